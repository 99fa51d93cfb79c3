#pragma once

#include <memory>
#include <string>

namespace engine {
class Prefab;
}

namespace Karvex {

// One entry of the template table: a name and the object template it names.
struct Dictionary {
    std::string name;
    std::shared_ptr<engine::Prefab> prefab;
};

} // namespace Karvex
