// Where a world point lands on a headless screenshot: the pose the game logged for the shot.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace shot {

// The output camera of a 1248 x 2688 shot (rows from the bottom).
struct Projector {
    engine::Vector3 position;
    engine::Quaternion rotation;
    float fov = 60.f;
    static constexpr int kW = 1248, kH = 2688;

    // Reads the "[riot] screenshot camera at" line; false when the run logged none.
    bool Read(const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            const auto at = line.find("[riot] screenshot camera at (");
            if (at == std::string::npos)
                continue;
            return std::sscanf(line.c_str() + at,
                               "[riot] screenshot camera at (%f, %f, %f) rotation (%f, %f, %f, %f) fov %f",
                               &position.x, &position.y, &position.z, &rotation.x, &rotation.y, &rotation.z,
                               &rotation.w, &fov) == 8;
        }
        return false;
    }
    // Pixel column and row (from the bottom) of `world`.
    std::array<int, 2> operator()(engine::Vector3 world) const {
        const engine::Vector3 local = engine::Quaternion::Inverse(rotation) * (world - position);
        const float t = std::tan(fov * 0.5f * 3.14159265f / 180.f);
        const float aspect = static_cast<float>(kW) / static_cast<float>(kH);
        const float x = local.x / (local.z * t * aspect), y = local.y / (local.z * t);
        return {static_cast<int>((x + 1.f) * 0.5f * kW), static_cast<int>((y + 1.f) * 0.5f * kH)};
    }
    // Distance of `world` along the view.
    float Depth(engine::Vector3 world) const {
        return (engine::Quaternion::Inverse(rotation) * (world - position)).z;
    }
};

} // namespace shot
