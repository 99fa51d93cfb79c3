/*
 * Answers world-space queries about one spline by looking it up again in its container on each
 * call. The container reference and the index range are checked first, and the curve queries then
 * go to the container's world spline. When the check fails, callers get a neutral value and the
 * container is not touched.
 */
#include "engine/spline/SplineHandle.h"

#include "engine/spline/SplineContainer.h"

namespace engine {

namespace {
// Lets name() return a reference that outlives the call when there is no spline to ask.
const std::string kNoName;
}

SplineHandle::SplineHandle(SplineContainer* container, int index) : container_(container), index_(index) {}

SplineContainer* SplineHandle::container() const {
    return container_.Get();
}

bool SplineHandle::IsValid() const {
    const SplineContainer* c = container_.Get();
    return c != nullptr && index_ >= 0 && index_ < c->splineCount();
}

const std::string& SplineHandle::name() const {
    return IsValid() ? container_->GetSpline(index_).name() : kNoName;
}

const Spline* SplineHandle::world() const {
    return IsValid() ? container_->GetWorldSpline(index_) : nullptr;
}

Vector3 SplineHandle::EvaluatePosition(float t) const {
    const Spline* s = world();
    return s ? s->EvaluatePosition(t) : Vector3::Zero();
}

SplineSample SplineHandle::Evaluate(float t) const {
    const Spline* s = world();
    return s ? s->Evaluate(t) : SplineSample{};
}

SplineNearest SplineHandle::GetNearestPoint(const Vector3& worldPoint) const {
    const Spline* s = world();
    return s ? s->GetNearestPoint(worldPoint) : SplineNearest{};
}

float SplineHandle::Travel(float fromT, float distance) const {
    const Spline* s = world();
    // An invalid handle cannot move, so the caller keeps its start parameter instead of jumping to
    // 0.
    return s ? s->Travel(fromT, distance) : fromT;
}

float SplineHandle::CalculateLength(float fromT, float toT) const {
    const Spline* s = world();
    return s ? s->CalculateLength(fromT, toT) : 0.f;
}

float SplineHandle::GetLength() const {
    const Spline* s = world();
    return s ? s->GetLength() : 0.f;
}

std::vector<SplineJunction> SplineHandle::GetJunctionsBetween(float fromT, float toT) const {
    return IsValid() ? container_->GetJunctionsBetween(index_, fromT, toT) : std::vector<SplineJunction>{};
}

} // namespace engine
