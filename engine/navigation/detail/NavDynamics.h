#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine::detail {

// One off-mesh connection as Detour stores it (a wide link becomes several of these).
struct OffMeshConnection {
    Vector3 start;      // world start point
    Vector3 end;        // world end point
    float radius = 0.f; // end snapping radius
    bool bidirectional = false;
    uint8_t detourArea = 0; // area id in the mesh (may be a cost slot, see NavWorld)
    uint16_t flags = 0;     // area bit used by query filters
    uint32_t userId = 0;    // instance id of the owning link

    bool operator==(const OffMeshConnection&) const = default;
};

// A carving obstacle's footprint: an oriented box or an upright cylinder.
struct CarveShape {
    bool box = true;
    Vector3 corners[8]; // box: convex footprint (x, z used), clockwise or not
    int cornerCount = 0;
    Vector3 center;     // cylinder: bottom centre
    float radius = 0.f; // cylinder radius
    float minY = 0.f;   // vertical range carved
    float maxY = 0.f;
    float minX = 0.f, minZ = 0.f, maxX = 0.f, maxZ = 0.f; // footprint bounds

    bool operator==(const CarveShape& o) const {
        if (cornerCount != o.cornerCount)
            return false;
        for (int i = 0; i < cornerCount; ++i)
            if (corners[i] != o.corners[i])
                return false;
        return box == o.box && center == o.center && radius == o.radius && minY == o.minY && maxY == o.maxY;
    }
};

} // namespace engine::detail
