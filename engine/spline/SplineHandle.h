#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/spline/SplineNearest.h"
#include "engine/spline/SplineSample.h"

#include <string>
#include <vector>

namespace engine {

class Spline;
class SplineContainer;
struct SplineJunction;

// One spline of a container, queried in world space. A value that is safe to keep across frames:
// it reads as invalid once the container is destroyed or the spline removed, and then answers
// every query with an empty result instead of failing.
class SplineHandle {
public:
    SplineHandle() = default;
    // The spline at `index` of `container`.
    SplineHandle(SplineContainer* container, int index);

    // The container (nullptr once destroyed).
    SplineContainer* container() const;
    // Index of the spline in its container.
    int index() const { return index_; }
    // True while the container exists and holds the spline.
    bool IsValid() const;
    explicit operator bool() const { return IsValid(); }
    // The spline's name (empty when invalid).
    const std::string& name() const;
    // The spline in world space (nullptr when invalid).
    const Spline* world() const;

    // World position at t.
    Vector3 EvaluatePosition(float t) const;
    // World position, tangent, up and size at t.
    SplineSample Evaluate(float t) const;
    // Nearest world point and its t (infinite distance when invalid).
    SplineNearest GetNearestPoint(const Vector3& worldPoint) const;
    // t reached by moving a world distance from `fromT` (clamped at the ends of open splines).
    float Travel(float fromT, float distance) const;
    // World arc length between two parameters.
    float CalculateLength(float fromT, float toT) const;
    // Whole world length.
    float GetLength() const;
    // Junctions whose knot on this spline lies in [fromT, toT] (either order), by t then link order.
    std::vector<SplineJunction> GetJunctionsBetween(float fromT, float toT) const;

    friend bool operator==(const SplineHandle& a, const SplineHandle& b) {
        return a.container() == b.container() && (a.container() == nullptr || a.index_ == b.index_);
    }

private:
    Ref<SplineContainer> container_;
    int index_ = -1;
};

} // namespace engine
