#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"

#include <vector>

namespace engine {

class TypeRegistry;

namespace detail {
class NavWorld;
struct OffMeshConnection;
} // namespace detail

// A connection across a gap the mesh does not cover (over a box, down a ledge), added at run time.
// End points are in the object's frame without its scale (position and rotation only). A wide
// link becomes several parallel Detour connections, one per two agent radii of width (at most 8),
// so agents cross anywhere along it rather than queueing at its middle. The tile holding each
// start point is rebuilt whenever the link is enabled, disabled, changed or moved.
//
// Length limit: Detour stores each connection in the tile of its start point and joins its end
// only within that tile or one of its eight neighbours. A link whose ends lie farther apart than
// one tile (NavMeshBuildSettings::tileSize cells, about 10.7 m at the default agent radius) on the
// x or z axis is therefore refused: it adds no connection and logs one error naming its object.
// Split longer crossings into several links.
class NavMeshLink : public Behaviour {
public:
    // Longest span, in metres on the x and on the z axis, of a link on a mesh built with `settings`.
    static float MaxSpan(const NavMeshBuildSettings& settings);

    NavMeshLink() = default;
    ~NavMeshLink() override;

    // Agent type whose mesh gets the link.
    int agentTypeID() const { return agentTypeID_; }
    void SetAgentTypeID(int id);
    // Start point in the object's frame.
    Vector3 startPoint() const { return start_; }
    void SetStartPoint(const Vector3& point);
    // End point in the object's frame.
    Vector3 endPoint() const { return end_; }
    void SetEndPoint(const Vector3& point);
    // Width across which it can be crossed (0: a single line).
    float width() const { return width_; }
    void SetWidth(float width);
    // Cost of crossing instead of the area's (negative: the area's cost).
    float costModifier() const { return costModifier_; }
    void SetCostModifier(float cost);
    // Whether agents may cross from end to start too.
    bool bidirectional() const { return bidirectional_; }
    void SetBidirectional(bool bidirectional);
    // Area of the link.
    int area() const { return area_; }
    void SetArea(int area);
    // Re-applies the link now (changes and moves are picked up anyway).
    void UpdateLink();

    // The Detour connections of the link for `world` (navigation internals).
    void AppendConnections(detail::NavWorld& world, std::vector<detail::OffMeshConnection>& out) const;

    void OnEnable() override;
    void OnDisable() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);

private:
    void Changed();

    int agentTypeID_ = 0;
    Vector3 start_{0.f, 0.f, -2.5f};
    Vector3 end_{0.f, 0.f, 2.5f};
    float width_ = 0.f;
    float costModifier_ = -1.f;
    bool bidirectional_ = true;
    int area_ = 0;
    bool registered_ = false;
    // The too-long error is logged once per link.
    mutable bool refusedLogged_ = false;
};

} // namespace engine
