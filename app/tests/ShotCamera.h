// Where a world point lands on a headless screenshot (the pose the game logged for the shot), and
// where the UI widgets lie on it (the rectangles it logged).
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

// A widget's rectangle on the shot, in pixels from the bottom-left.
struct UiRect {
    std::string path;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    float cx() const { return (x0 + x1) * 0.5f; }
    float cy() const { return (y0 + y1) * 0.5f; }
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The "[riot] screenshot ui" lines of a run, in drawing order.
inline std::vector<UiRect> ReadLayout(const std::vector<std::string>& lines) {
    std::vector<UiRect> out;
    const std::string tag = "[riot] screenshot ui \"";
    for (const auto& line : lines) {
        const auto at = line.find(tag);
        if (at == std::string::npos)
            continue;
        const auto start = at + tag.size(), end = line.find('"', start);
        if (end == std::string::npos)
            continue;
        UiRect r;
        r.path = line.substr(start, end - start);
        if (std::sscanf(line.c_str() + end + 1, " rect (%f, %f, %f, %f)", &r.x0, &r.y0, &r.x1, &r.y1) == 4)
            out.push_back(r);
    }
    return out;
}

// The first rectangle whose path ends with `suffix`, or none.
inline const UiRect* FindUi(const std::vector<UiRect>& layout, const std::string& suffix) {
    for (const UiRect& r : layout)
        if (r.path.size() >= suffix.size() &&
            r.path.compare(r.path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return &r;
    return nullptr;
}

} // namespace shot
