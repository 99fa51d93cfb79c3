#pragma once

#include "engine/math/Vector3.h"
#include "engine/spline/SplineHandle.h"

namespace Karvex {

// Where a racer is sent next along the route.
struct AIDestinationInfo {
    // The spline the destination lies on: an engine::SplineHandle (one spline of a container, in
    // world space), not an engine::Spline.
    engine::SplineHandle Spline;
    // World position the racer's agent is sent to.
    engine::Vector3 Position = engine::Vector3::Zero();
    // Percent (spline parameter) of the destination on `Spline`.
    float Progress = 0.f;
    // Progress reached 1: the end of the route.
    bool IsEnd = false;

    AIDestinationInfo() = default;
    AIDestinationInfo(engine::SplineHandle spline, engine::Vector3 position, float progress, bool isEnd)
        : Spline(spline), Position(position), Progress(progress), IsEnd(isEnd) {}
};

} // namespace Karvex
