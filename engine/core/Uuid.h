#pragma once

#include <string>

namespace engine {

// Random identifiers.
class Uuid {
public:
    // A random version-4 UUID as 36 lower-case characters ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx").
    static std::string NewV4();
};

} // namespace engine
