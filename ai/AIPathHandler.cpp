/*
 * Turns a set of joined splines into places for racers to drive to, and turns world positions into
 * race progress. A destination request travels a step along the racer's current spline, may change
 * spline at junctions on the way, then is scattered across the track width and snapped to the
 * navmesh. Progress queries project a position on a spline and, for a branch, map the result onto
 * the stretch of the main spline that it bypasses. The route comes from SetRoute or is read from
 * the container on first use, so public queries that need it call EnsureRoute first.
 */
#include "ai/AIPathHandler.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/spline/SplineContainer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Karvex {

using engine::SplineHandle;
using engine::SplineJunction;
using engine::Vector3;

namespace {

// Percents and shares are kept in 0..1 with this.
float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Percent of `point` projected on `spline`.
float ProjectionPercent(const SplineHandle& spline, const Vector3& point) {
    return spline.GetNearestPoint(point).t;
}

// A junction at or beyond this percent of a joined spline leaves too little of it to drive on.
constexpr float kContinuingBelow = 0.98f;
// Added to the percent after a hop, so the next junction search starts beyond the node just taken.
constexpr float kPastNode = 0.01f;
// World distance; a spline this far away or farther is not picked by ComputePathCorrection.
constexpr float kCorrectionRange = 100.f;
// Lengths and percent spans up to this count as zero, which keeps them out of divisions.
constexpr float kTinyLength = 0.0001f;

} // namespace

// With a container assigned, a route given earlier through SetRoute is replaced here; without one
// it stays.
void AIPathHandler::Awake() {
    KXBehaviour::Awake();
    // The route is read from this instance's own container, whatever a copied original had resolved.
    if (_splineContainer)
        _routeResolved = false;
    EnsureRoute();
}

// Marks the route as resolved, so EnsureRoute leaves the given splines alone.
void AIPathHandler::SetRoute(SplineHandle main, std::vector<SplineHandle> splines) {
    _mainSpline = main;
    _splines = std::move(splines);
    _routeResolved = true;
}

void AIPathHandler::EnsureRoute() {
    if (_routeResolved)
        return;
    engine::SplineContainer* container = _splineContainer.Get();
    // The flag stays unset here, so a later call tries again once a container is assigned.
    if (!container)
        return;
    // Set before the indices are checked, so a bad index is logged once and not on every query.
    _routeResolved = true;
    _splines.clear();
    if (_mainSplineIndex >= 0 && _mainSplineIndex < container->splineCount())
        _mainSpline = container->GetHandle(_mainSplineIndex);
    else
        engine::Log::Error("AIPathHandler: main spline " + std::to_string(_mainSplineIndex) + " is not in '" +
                               container->gameObject().name() + "'",
                           this);
    // An empty index list means the whole container; otherwise only the listed splines are used,
    // in list order, and bad indices are skipped.
    if (_splineIndices.empty()) {
        for (int i = 0; i < container->splineCount(); ++i)
            _splines.push_back(container->GetHandle(i));
        return;
    }
    for (int index : _splineIndices) {
        if (index >= 0 && index < container->splineCount())
            _splines.push_back(container->GetHandle(index));
        else
            engine::Log::Error("AIPathHandler: route spline " + std::to_string(index) + " is not in '" +
                                   container->gameObject().name() + "'",
                               this);
    }
}

SplineHandle AIPathHandler::mainSpline() {
    EnsureRoute();
    return _mainSpline;
}

// The reference points at the member itself, so a later SetRoute changes what the caller sees.
const std::vector<SplineHandle>& AIPathHandler::splines() {
    EnsureRoute();
    return _splines;
}

// Begins at percent 0 of the main spline. A navmesh hit near the racer then moves both position
// and percent; without a hit, currentPos and 0 are kept.
AIDestinationInfo AIPathHandler::GetStartProgress(const Vector3& currentPos) {
    EnsureRoute();
    AIDestinationInfo destination(_mainSpline, currentPos, 0.f, false);
    FindNavmeshDestination(destination, currentPos);
    return destination;
}

AIDestinationInfo AIPathHandler::GetNextDestination(const AIDestinationInfo& lastDestination,
                                                    float destinationStepMultiplier,
                                                    float trajectorySpreadMultiplier,
                                                    float branchRandomness) {
    EnsureRoute();
    // The budget is shared by all hops of one request, so it has to be refilled before
    // GetDestinationAtDistance runs.
    _nodeChecks = _maxNodeCheck;
    const float step =
        std::max(0.1f, destinationStepMultiplier) * _stepDistance * (1.f + _stepDistanceVariance);
    // A default-constructed destination has no spline and progress 0, which starts the racer on
    // the main spline.
    const SplineHandle from = lastDestination.Spline.IsValid() ? lastDestination.Spline : _mainSpline;
    AIDestinationInfo destination =
        GetDestinationAtDistance(from, lastDestination.Progress, step, branchRandomness);
    SpreadDestinationOnSpline(destination, trajectorySpreadMultiplier);
    return destination;
}

AIDestinationInfo AIPathHandler::GetDestinationAtDistance(SplineHandle spline, float fromPercent,
                                                          float distance, float branchRandomness) {
    // Each hop continues on the joined spline with what is left of the distance.
    while (true) {
        float p1 = Clamp01(spline.Travel(fromPercent, distance));
        std::optional<SplineJunction> node = GetClosestNodeBetween(spline, fromPercent, p1);
        // Each hop spends one check, so splines that join in a circle cannot keep the loop
        // running.
        if (node && _nodeChecks > 0) {
            --_nodeChecks;
            const float nodePercent = ProjectionPercent(spline, node->position);
            const float before = spline.CalculateLength(fromPercent, nodePercent);
            SplineHandle next = GetNextValideNodePath(*node, branchRandomness);
            if (!next.IsValid()) {
                // A junction that leads nowhere: go on along the main route.
                engine::Log::Warning(kPathError, this);
                next = _mainSpline;
            }
            fromPercent = ProjectionPercent(next, node->position) + kPastNode;
            // Only the part driven before the junction is used up: with a distance of 10 and a
            // node 4 ahead, 6 are left for the joined spline.
            distance = std::max(0.f, distance - before);
            spline = next;
            continue;
        }
        if (_nodeChecks <= 0) {
            engine::Log::Warning(kPathError, this);
            // The point must be read before the spline is swapped, since p1 belongs to the old
            // one; it is then projected to get the matching percent on the main spline.
            const Vector3 reached = spline.EvaluatePosition(p1);
            spline = _mainSpline;
            p1 = ProjectionPercent(_mainSpline, reached);
        }
        return AIDestinationInfo(spline, spline.EvaluatePosition(p1), p1, p1 >= 1.f);
    }
}

std::optional<SplineJunction> AIPathHandler::GetClosestNodeBetween(const SplineHandle& spline, float from,
                                                                   float to) const {
    std::vector<SplineJunction> nodes = spline.GetJunctionsBetween(from, to);
    if (nodes.empty())
        return std::nullopt;
    // Relies on the junctions being returned in order of travel, so the first is the closest to
    // `from`.
    return std::move(nodes.front());
}

// Returns an invalid handle when no connection leads on, which the caller must handle.
SplineHandle AIPathHandler::GetNextValideNodePath(const SplineJunction& node, float branchRandomness) const {
    std::vector<SplineHandle> candidates;
    for (const engine::SplineConnection& c : node.connections)
        if (c.spline.IsValid() && ProjectionPercent(c.spline, node.position) < kContinuingBelow)
            candidates.push_back(c.spline);
    if (candidates.empty())
        return {};
    const int drawn = engine::Random::Range(0, static_cast<int>(candidates.size()));
    const float v = engine::Random::Value();
    // branchRandomness is the chance of using the drawn candidate instead of the first. At 0.3, a
    // value of 0.5 gives the first and 0.2 gives the drawn one, which may itself be the first.
    return Clamp01(branchRandomness) < v ? candidates.front() : candidates[static_cast<size_t>(drawn)];
}

// The offset is at most half the width times the two factors: size 8, _widthSpreadPercent 0.5 and
// multiplier 1 give up to 2 units. It points in any direction, height included, and the navmesh
// search brings the point back to drivable ground.
void AIPathHandler::SpreadDestinationOnSpline(AIDestinationInfo& destination,
                                              float trajectorySpreadMultiplier) {
    const float halfWidth = 0.5f * destination.Spline.Evaluate(destination.Progress).size;
    const float m = std::max(0.f, trajectorySpreadMultiplier);
    const Vector3 r = engine::Random::InsideUnitSphere();
    FindNavmeshDestination(destination, destination.Position + r * (halfWidth * _widthSpreadPercent * m));
}

void AIPathHandler::FindNavmeshDestination(AIDestinationInfo& destination, const Vector3& wanted) const {
    const float radius = std::min(_stepDistance + _stepDistanceVariance, _maxNavMeshSearchDist);
    engine::NavMeshHit hit;
    // On a miss the destination stays as it was, so a failed spread falls back to the unspread
    // point on the spline.
    if (!engine::NavMesh::SamplePosition(wanted, hit, radius, engine::NavMesh::AllAreas))
        return;
    destination.Position = hit.position;
    // Projected again so that Progress agrees with the moved position.
    if (destination.Spline.IsValid())
        destination.Progress = ProjectionPercent(destination.Spline, hit.position);
}

AIDestinationInfo AIPathHandler::ComputePathCorrection(AIDestinationInfo destination,
                                                       const Vector3& currentPosition) {
    EnsureRoute();
    // With one spline there is nothing to switch to.
    if (_splines.size() == 1)
        return destination;
    float best = kCorrectionRange;
    for (const SplineHandle& s : _splines) {
        if (!s.IsValid())
            continue;
        const float d = s.GetNearestPoint(currentPosition).distance;
        if (d < best) {
            best = d;
            destination.Spline = s;
        }
    }
    return destination;
}

float AIPathHandler::GetRaceProgressAtPosition(const Vector3& currentPos) {
    EnsureRoute();
    if (!_mainSpline.IsValid())
        return 0.f;
    SplineHandle pick = _mainSpline;
    // The main spline is the first best and the comparison is strict, so it wins ties against
    // branches.
    float best = GetProjectionDistanceSquared(_mainSpline, currentPos);
    for (const SplineHandle& s : _splines) {
        if (!s.IsValid())
            continue;
        const float d = GetProjectionDistanceSquared(s, currentPos);
        if (d < best) {
            best = d;
            pick = s;
        }
    }
    return GetRaceProgressAtPosition(pick, currentPos);
}

float AIPathHandler::GetRaceProgressAtPosition(const SplineHandle& spline, const Vector3& currentPos) {
    EnsureRoute();
    if (!_mainSpline.IsValid())
        return 0.f;
    const SplineHandle s = spline.IsValid() ? spline : _mainSpline;
    return GetRaceProgress(s, Clamp01(ProjectionPercent(s, currentPos)));
}

// Gives the spline's own percent, not a share of the race; GetRaceProgressAtPosition does that
// conversion.
float AIPathHandler::GetProgressAtPosition(const SplineHandle& spline, const Vector3& currentPos) {
    return spline.IsValid() ? ProjectionPercent(spline, currentPos) : 0.f;
}

float AIPathHandler::GetProgressAtPosition(const Vector3& currentPos) {
    EnsureRoute();
    return _mainSpline.IsValid() ? Clamp01(ProjectionPercent(_mainSpline, currentPos)) : 0.f;
}

// Maps a percent on a branch to race progress by the length covered between its joins with the
// main spline. If those joins lie at race progress 0.3 and 0.5, halfway along the branch gives
// 0.4.
float AIPathHandler::GetRaceProgress(const SplineHandle& spline, float localPercent) {
    if (spline == _mainSpline)
        return GetMainRaceProgress(localPercent);
    const std::optional<MainInterval> interval = TryGetMainRouteInterval(spline);
    // Without two separate joins there is no main stretch to map to, so the percent is returned
    // unchanged.
    if (!interval)
        return localPercent;
    // Positions before the first join or after the last count as being at that join.
    const float clamped = std::clamp(localPercent, interval->localStart, interval->localEnd);
    const float whole = spline.CalculateLength(interval->localStart, interval->localEnd);
    const float t =
        whole <= kTinyLength ? 0.f : Clamp01(spline.CalculateLength(interval->localStart, clamped) / whole);
    return Clamp01(interval->mainStart + (interval->mainEnd - interval->mainStart) * t);
}

// Converts a spline percent, which need not grow evenly with distance, to a share of length: 50
// units covered out of 200 give 0.25.
float AIPathHandler::GetMainRaceProgress(float percent) const {
    if (!_mainSpline.IsValid())
        return 0.f;
    const float p = Clamp01(percent);
    const float length = _mainSpline.GetLength();
    if (length <= kTinyLength)
        return p;
    return Clamp01(_mainSpline.CalculateLength(0.f, p) / length);
}

// Finds the outermost joins of a branch with the main spline, each as branch percent and race
// progress. mainStart may exceed mainEnd when the branch runs against the main direction; the
// interpolation then counts down.
std::optional<AIPathHandler::MainInterval>
AIPathHandler::TryGetMainRouteInterval(const SplineHandle& branch) const {
    if (!branch.IsValid() || branch == _mainSpline || !_mainSpline.IsValid())
        return std::nullopt;
    std::optional<MainInterval> found;
    for (const SplineJunction& node : branch.GetJunctionsBetween(0.f, 1.f)) {
        const bool joinsMain =
            std::any_of(node.connections.begin(), node.connections.end(),
                        [&](const engine::SplineConnection& c) { return c.spline == _mainSpline; });
        if (!joinsMain)
            continue;
        const float local = Clamp01(ProjectionPercent(branch, node.position));
        const float main = GetMainRaceProgress(Clamp01(ProjectionPercent(_mainSpline, node.position)));
        // The first join sets both ends and later ones widen the span: joins at 0.5, 0.2 and 0.9
        // end as 0.2 to 0.9. The main value moves together with its local one, so the pairs stay
        // matched.
        if (!found) {
            found = MainInterval{local, local, main, main};
        } else if (local < found->localStart) {
            found->localStart = local;
            found->mainStart = main;
        } else if (local > found->localEnd) {
            found->localEnd = local;
            found->mainEnd = main;
        }
    }
    // A single join leaves a span of zero, which cannot be interpolated over.
    if (!found || std::abs(found->localEnd - found->localStart) <= kTinyLength)
        return std::nullopt;
    return found;
}

float AIPathHandler::GetProjectionDistanceSquared(const SplineHandle& spline, const Vector3& position) {
    // Infinity loses every `<` comparison, so an invalid spline is never chosen as nearest.
    if (!spline.IsValid())
        return std::numeric_limits<float>::infinity();
    const float d = spline.GetNearestPoint(position).distance;
    return d * d;
}

// Lists the settings only; the resolved splines, the resolved flag and the check budget are
// working state, filled at run time.
void AIPathHandler::Register(engine::TypeRegistry& r) {
    r.Component<AIPathHandler>("AIPathHandler")
        .Field("_splineContainer", &AIPathHandler::_splineContainer)
        .Field("_mainSplineIndex", &AIPathHandler::_mainSplineIndex)
        .Field("_splineIndices", &AIPathHandler::_splineIndices)
        .Field("_stepDistance", &AIPathHandler::_stepDistance)
        .Field("_stepDistanceVariance", &AIPathHandler::_stepDistanceVariance)
        .Field("_widthSpreadPercent", &AIPathHandler::_widthSpreadPercent)
        .Field("_maxNavMeshSearchDist", &AIPathHandler::_maxNavMeshSearchDist)
        .Field("_maxNodeCheck", &AIPathHandler::_maxNodeCheck);
}

} // namespace Karvex
