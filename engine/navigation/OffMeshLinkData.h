#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// The link an agent is crossing or about to cross.
struct OffMeshLinkData {
    bool valid = false;      // whether the record describes a link
    bool activated = false;  // whether the link may be crossed
    Vector3 startPos;        // where the crossing begins (world)
    Vector3 endPos;          // where it lands (world)
    int ownerInstanceID = 0; // instance id of the NavMeshLink component, 0 when unknown
};

} // namespace engine
