#pragma once

#include <memory>
#include <utility>

namespace engine {
class Prefab;
}

namespace Karvex {

// One level of the map list: the map template and whether the level is played as a cop.
struct MapList {
    std::shared_ptr<engine::Prefab> map;
    bool isCop = false;

    MapList() = default;
    MapList(std::shared_ptr<engine::Prefab> map_, bool isCop_) : map(std::move(map_)), isCop(isCop_) {}
};

} // namespace Karvex
