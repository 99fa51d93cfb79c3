#pragma once

#include "ai/AIDestinationInfo.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplineHandle.h"
#include "engine/spline/SplineJunction.h"
#include "game/KXBehaviour.h"

#include <optional>
#include <vector>

namespace engine {
class SplineContainer;
}

namespace Karvex {

// A map's racer route: the main spline from start to finish and the branches joined to it at
// junctions (linked knots of one SplineContainer).
//
// Rules:
// - Spline percents are uniform per segment, not arc length; progress divides arc lengths.
// - A step follows at most `_maxNodeCheck` junction hops; past that, or at a junction where no
//   joined spline continues, it warns and goes on along the main route from the projected point.
// - Destinations are snapped onto the navigation mesh when one lies within the search radius,
//   otherwise they keep their place on the spline.
// - The route is read from `_splineContainer` when the component wakes (or the first query), or
//   given by SetRoute.
class AIPathHandler : public KXBehaviour {
public:
    // Logged when a step needs more junction hops than allowed or a junction leads nowhere.
    static constexpr const char* kPathError = "AIPathHandler - PATH ERROR, AI IS CHECKING TOO MANY NODES, "
                                              "PLS CHECK IF YOUR SPLINES JUNCTIONS ARE CORRECT";

    // The container holding the route splines and their junctions.
    engine::Ref<engine::SplineContainer> _splineContainer;
    // Index of the main spline in the container.
    int _mainSplineIndex = 0;
    // Indices of the route splines (the main one included); empty: every spline of the container.
    std::vector<int> _splineIndices;
    // How far ahead along the route a destination lies, in world units.
    float _stepDistance = 8.f;
    // Extra share of the step; also added, in units, to the mesh search radius.
    float _stepDistanceVariance = 0.25f;
    // Sideways spread as a share of the route's half width.
    float _widthSpreadPercent = 0.8f;
    // Upper bound of the navigation-mesh search radius.
    float _maxNavMeshSearchDist = 50.f;
    // Junction hops allowed in one step.
    int _maxNodeCheck = 3;

    void Awake() override;

    // Replaces the route: `main` and every route spline (main included).
    void SetRoute(engine::SplineHandle main, std::vector<engine::SplineHandle> splines);
    // The main spline (invalid without a route).
    engine::SplineHandle mainSpline();
    // Every route spline, the main one included.
    const std::vector<engine::SplineHandle>& splines();

    // A racer's first destination: on the main spline at `currentPos`, snapped onto the mesh.
    AIDestinationInfo GetStartProgress(const engine::Vector3& currentPos);
    // A destination one step ahead of `lastDestination`, branch chosen, spread sideways, snapped.
    AIDestinationInfo GetNextDestination(const AIDestinationInfo& lastDestination,
                                         float destinationStepMultiplier, float trajectorySpreadMultiplier,
                                         float branchRandomness);
    // `destination` moved onto the route spline nearest `currentPosition` (within 100 units).
    AIDestinationInfo ComputePathCorrection(AIDestinationInfo destination,
                                            const engine::Vector3& currentPosition);
    // Race progress 0..1 of a position, on the nearest route spline (main first on ties).
    float GetRaceProgressAtPosition(const engine::Vector3& currentPos);
    // Race progress 0..1 of a position on `spline` (the main one when invalid).
    float GetRaceProgressAtPosition(const engine::SplineHandle& spline, const engine::Vector3& currentPos);
    // Percent of the position projected on `spline`; 0 without a spline.
    float GetProgressAtPosition(const engine::SplineHandle& spline, const engine::Vector3& currentPos);
    // Percent of the position on the main spline, clamped to 0..1; 0 without a main spline.
    float GetProgressAtPosition(const engine::Vector3& currentPos);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    struct MainInterval {
        float localStart = 0.f, localEnd = 0.f, mainStart = 0.f, mainEnd = 0.f;
    };
    void EnsureRoute();
    AIDestinationInfo GetDestinationAtDistance(engine::SplineHandle spline, float fromPercent, float distance,
                                               float branchRandomness);
    std::optional<engine::SplineJunction> GetClosestNodeBetween(const engine::SplineHandle& spline,
                                                                float from, float to) const;
    // The spline to continue on past `node`; invalid when none continues.
    engine::SplineHandle GetNextValideNodePath(const engine::SplineJunction& node,
                                               float branchRandomness) const;
    void SpreadDestinationOnSpline(AIDestinationInfo& destination, float trajectorySpreadMultiplier);
    void FindNavmeshDestination(AIDestinationInfo& destination, const engine::Vector3& wanted) const;
    float GetRaceProgress(const engine::SplineHandle& spline, float localPercent);
    float GetMainRaceProgress(float percent) const;
    std::optional<MainInterval> TryGetMainRouteInterval(const engine::SplineHandle& branch) const;
    static float GetProjectionDistanceSquared(const engine::SplineHandle& spline,
                                              const engine::Vector3& position);

    engine::SplineHandle _mainSpline;
    std::vector<engine::SplineHandle> _splines;
    bool _routeResolved = false;
    // Hops left in the step being computed.
    int _nodeChecks = 0;
};

} // namespace Karvex
