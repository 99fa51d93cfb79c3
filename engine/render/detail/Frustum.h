#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

namespace engine::detail {

// The six planes of a view-projection matrix (GL clip space), for box tests.
struct Frustum {
    float planes[6][4] = {};

    explicit Frustum(const Matrix4x4& viewProjection) {
        // Gribb-Hartmann: each plane is row 3 plus or minus row 0, 1 or 2.
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float* p = planes[i * 2 + s];
                const float sign = s == 0 ? 1.f : -1.f;
                for (int c = 0; c < 4; ++c)
                    p[c] = viewProjection(3, c) + sign * viewProjection(i, c);
            }
    }

    // True when some part of `b` may be inside.
    bool Intersects(const Bounds& b) const {
        const Vector3 c = b.center, e = b.extents;
        for (const auto& p : planes) {
            const float d = p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3];
            const float r = std::abs(p[0]) * e.x + std::abs(p[1]) * e.y + std::abs(p[2]) * e.z;
            if (d + r < 0.f)
                return false;
        }
        return true;
    }
};

} // namespace engine::detail
