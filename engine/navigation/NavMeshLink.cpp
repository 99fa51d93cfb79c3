/*
 * Turns a link's two local end points into world-space Detour connections and signals the
 * navigation system when they go stale. OnEnable hands the link over and sets registered_; until
 * then the setters only store values, because Changed does nothing while that flag is false.
 * AppendConnections works from the current fields and transform on each call, so no derived
 * geometry is kept here. OnDisable clears the flag and takes the link out again.
 */
#include "engine/navigation/NavMeshLink.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/detail/FieldChecks.h"
#include "engine/navigation/detail/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
constexpr int kMaxParallelConnections = 8;
}

NavMeshLink::~NavMeshLink() = default;

float NavMeshLink::MaxSpan(const NavMeshBuildSettings& settings) {
    return static_cast<float>(settings.tileSize) * settings.CellSize();
}

void NavMeshLink::SetAgentTypeID(int id) {
    agentTypeID_ = id;
    Changed();
}
void NavMeshLink::SetStartPoint(const Vector3& point) {
    start_ = point;
    Changed();
}
void NavMeshLink::SetEndPoint(const Vector3& point) {
    end_ = point;
    Changed();
}
// NaN and infinity become 0, a single line, as do negative widths; the later division and cast to
// int therefore start from a finite width.
void NavMeshLink::SetWidth(float width) {
    width_ = std::isfinite(width) ? std::max(0.f, width) : 0.f;
    Changed();
}
// A non-finite cost falls back to -1, which means the area's own cost applies.
void NavMeshLink::SetCostModifier(float cost) {
    costModifier_ = std::isfinite(cost) ? cost : -1.f;
    Changed();
}
void NavMeshLink::SetBidirectional(bool bidirectional) {
    bidirectional_ = bidirectional;
    Changed();
}
// An index outside the range leaves the old area in place and signals no change. AppendConnections
// shifts a bit by this value, so it must stay a valid index.
void NavMeshLink::SetArea(int area) {
    if (area < 0 || area >= detail::kAreaCount) {
        Log::Error("NavMeshLink: area " + std::to_string(area) + " is outside 0.." +
                       std::to_string(detail::kAreaCount - 1) + "; keeping " + std::to_string(area_),
                   this);
        return;
    }
    area_ = area;
    Changed();
}
void NavMeshLink::UpdateLink() {
    Changed();
}

void NavMeshLink::Changed() {
    if (registered_)
        if (NavigationSystem* nav = NavigationSystem::Existing())
            nav->DynamicChanged();
}

void NavMeshLink::AppendConnections(detail::NavWorld& world,
                                    std::vector<detail::OffMeshConnection>& out) const {
    // Position and rotation are applied by hand rather than through a full point transform, which
    // keeps the object's scale from stretching the link.
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Quaternion rotation = t.rotation();
    const Vector3 a = origin + rotation * start_;
    const Vector3 b = origin + rotation * end_;
    const float radius = world.settings().agentRadius;

    const float span = MaxSpan(world.settings());
    const float dx = std::abs(b.x - a.x), dz = std::abs(b.z - a.z);
    // The limit holds for each axis separately, not for the straight distance: with a span of
    // 10.67 m, ends 10 m apart on both x and z pass although they are about 14.1 m apart. Height
    // does not count.
    if (dx > span || dz > span) {
        if (!refusedLogged_)
            Log::Error("NavMeshLink on '" + gameObject().name() + "': its ends lie " +
                           std::to_string(std::max(dx, dz)) + " m apart, more than one navigation tile (" +
                           std::to_string(span) + " m); the link is left out",
                       this);
        refusedLogged_ = true;
        return;
    }
    // A link that fits again re-arms the error, so stretching it too far later is reported once
    // more.
    refusedLogged_ = false;

    // Spread across the width, perpendicular to the link on the ground plane.
    Vector3 side = Vector3::Cross(Vector3::Up(), b - a);
    // The cross product with up is horizontal, and it vanishes when one end is straight above the
    // other; the object's right axis then gives the spread a direction.
    side = side.SqrMagnitude() > 1e-8f ? side.Normalized() : rotation * Vector3::Right();
    int count = 1;
    if (width_ > 0.f)
        count =
            std::clamp(static_cast<int>(std::floor(width_ / (2.f * radius))) + 1, 1, kMaxParallelConnections);
    detail::OffMeshConnection c;
    c.radius = radius * 2.f;
    c.bidirectional = bidirectional_;
    c.detourArea = world.LinkArea(area_, costModifier_);
    c.flags = static_cast<uint16_t>(1u << area_);
    c.userId = static_cast<uint32_t>(GetInstanceID());
    for (int i = 0; i < count; ++i) {
        // Each connection sits in the middle of an equal slice of the width. Width 2 and radius
        // 0.5 give floor(2 / 1) + 1 = 3 connections, at offsets -0.67, 0 and 0.67.
        const float offset = count == 1 ? 0.f : width_ * ((static_cast<float>(i) + 0.5f) / count - 0.5f);
        c.start = a + side * offset;
        c.end = b + side * offset;
        out.push_back(c);
    }
}

void NavMeshLink::OnEnable() {
    if (NavigationSystem* nav = NavigationSystem::Current()) {
        nav->AddLink(*this);
        registered_ = true;
    }
}

void NavMeshLink::OnDisable() {
    if (!registered_)
        return;
    registered_ = false;
    if (NavigationSystem* nav = NavigationSystem::Existing())
        nav->RemoveLink(*this);
}

void NavMeshLink::Register(TypeRegistry& r) {
    using L = NavMeshLink;
    r.Component<L>("NavMeshLink")
        .Property("agentTypeID", &L::agentTypeID, &L::SetAgentTypeID)
        .Property("startPoint", &L::startPoint, &L::SetStartPoint)
        .Property("endPoint", &L::endPoint, &L::SetEndPoint)
        .Property("width", &L::width, &L::SetWidth)
        .Check(detail::NotNegative)
        .Property("costModifier", &L::costModifier, &L::SetCostModifier)
        .Property("bidirectional", &L::bidirectional, &L::SetBidirectional)
        .Property("area", &L::area, &L::SetArea)
        .Check(detail::AreaIndex);
}

} // namespace engine
