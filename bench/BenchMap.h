#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cmath>
#include <vector>

namespace bench {

// The map-sized static scene the physics and navigation benchmarks share.
inline constexpr float kFloorWidth = 20.f;
inline constexpr float kFloorLength = 200.f;

// One static box of the map.
struct Block {
    engine::Vector3 center;
    engine::Vector3 size;
    engine::Quaternion rotation = engine::Quaternion::Identity();
};

// A floor, side walls, walls across part of the lanes and ramps up to a ledge; `withCrates` adds
// a turned crate beside each wall.
inline std::vector<Block> MapBlocks(bool withCrates) {
    using engine::Quaternion;
    std::vector<Block> blocks;
    blocks.push_back({{0.f, -0.5f, 0.f}, {kFloorWidth, 1.f, kFloorLength}});
    for (float side : {-1.f, 1.f})
        blocks.push_back({{side * (kFloorWidth * 0.5f + 0.25f), 1.f, 0.f}, {0.5f, 2.f, kFloorLength}});
    const float angle = 12.f;
    const float s = std::sin(angle * engine::Mathf::Deg2Rad), c = std::cos(angle * engine::Mathf::Deg2Rad);
    for (int i = 0; i < 9; ++i) {
        const float side = i % 2 == 0 ? 1.f : -1.f;
        const float z = -80.f + 20.f * static_cast<float>(i);
        blocks.push_back({{side * 5.f, 0.75f, z}, {4.f, 1.5f, 0.5f}});
        // Low end flush with the floor, rising along +z.
        blocks.push_back({{-side * 4.f, 4.f * s - 0.25f * c, z + 10.f},
                          {4.f, 0.5f, 8.f},
                          Quaternion::Euler(-angle, 0.f, 0.f)});
        if (withCrates)
            blocks.push_back(
                {{side * 1.5f, 0.5f, z + 4.f}, {1.f, 1.f, 1.f}, Quaternion::Euler(0.f, 30.f, 0.f)});
    }
    return blocks;
}

} // namespace bench
