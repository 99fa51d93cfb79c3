/*
 * Moves one agent along a Detour path corridor in two steps per frame. SimulateSteer picks the
 * next corner, works out a velocity and stores a predicted position; SimulateMove adds the
 * avoidance push, slides the corridor along the mesh and writes the transform, so it has to run
 * second. Both share AgentRuntime, where Place puts the agent on a polygon and Replan fills the
 * corridor toward the destination. Code that moves the agent also marks the cached remaining
 * distance stale. During a link crossing the corridor already stands at the landing point while
 * pos travels there alone.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/detail/FieldChecks.h"
#include "engine/navigation/detail/NavWorld.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace detail {

// Corners looked up ahead while steering. The first gives the direction; the others let braking
// notice a near path end without measuring the whole path.
constexpr int kMaxCorners = 4;

// Simulation state of one agent, rebuilt rather than copied when an agent is cloned.
struct AgentRuntime {
    // Polygon chain from the agent to its target, with a position of its own. While the agent is
    // on the mesh and not on a link, that position equals pos; on a link it is the landing point.
    dtPathCorridor corridor;
    bool onMesh = false;
    Vector3 pos; // on the mesh, without base offset
    Vector3 velocity;
    Vector3 desired;
    // Where this frame's step would end before any push; SimulateSteer writes it and SimulateMove
    // starts from it.
    Vector3 predicted;
    bool hasPath = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathComplete;
    // The point as requested, not the end actually reached, so replanning after a partial path
    // aims at the real target again.
    Vector3 destination;
    // False until the agent first writes its transform after being enabled or after
    // SetUpdatePosition. Until then lastWritten means nothing and SyncFromTransform does not
    // compare against it.
    bool wroteTransform = false;
    Vector3 lastWritten; // transform position the agent last wrote or saw
    bool onLink = false;
    bool replanAfterLink = false; // a destination arrived during the crossing
    OffMeshLinkData link;
    mutable bool remainingDirty = true;
    mutable float remaining = 0.f;
    // The last corner search, reused while the corridor is the same and the first corner is
    // still ahead: walking straight at a corner keeps the same corners.
    bool cornersValid = false;
    int cornerCount = 0;
    float corners[kMaxCorners * 3] = {};
    unsigned char cornerFlags[kMaxCorners] = {};
    dtPolyRef cornerRefs[kMaxCorners] = {};
    // First polygon, path length and mesh generation at the time of the search. If one of them
    // differs later, the corridor or the mesh has changed and the stored corners must not be
    // reused.
    dtPolyRef cornerFirstPoly = 0;
    int cornerPathCount = 0;
    uint64_t cornerGeneration = 0;
};

} // namespace detail

namespace {

constexpr int kMaxPathPolys = 1024;
using detail::kMaxCorners;

Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

float Horizontal(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// Keeps a finite value of zero or more and otherwise returns the fallback. The setters pass the
// current field as fallback, so NaN, infinity or a negative number changes nothing: SetSpeed(-1)
// on a speed of 3.5 leaves 3.5.
float NonNegative(float value, float fallback) {
    return std::isfinite(value) && value >= 0.f ? value : fallback;
}

} // namespace

NavMeshAgent::NavMeshAgent() : rt_(std::make_unique<detail::AgentRuntime>()) {
    // The corridor allocates its polygon buffer here; reset and setCorridor write into that
    // buffer, so this must come before any placement.
    rt_->corridor.init(kMaxPathPolys);
}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::SetAgentTypeID(int id) {
    if (id == agentTypeID_)
        return;
    agentTypeID_ = id;
    // Another type means another mesh, so a live agent has to be placed again. A disabled one just
    // keeps the id until OnEnable places it.
    if (isActiveAndEnabled())
        OnMeshChanged();
}
void NavMeshAgent::SetSpeed(float speed) {
    speed_ = NonNegative(speed, speed_);
}
void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    angularSpeed_ = NonNegative(degreesPerSecond, angularSpeed_);
}
void NavMeshAgent::SetAcceleration(float acceleration) {
    acceleration_ = NonNegative(acceleration, acceleration_);
}
void NavMeshAgent::SetStoppingDistance(float distance) {
    stoppingDistance_ = NonNegative(distance, stoppingDistance_);
}
void NavMeshAgent::SetRadius(float radius) {
    radius_ = NonNegative(radius, radius_);
}
void NavMeshAgent::SetHeight(float height) {
    height_ = NonNegative(height, height_);
}
void NavMeshAgent::SetAvoidancePriority(int priority) {
    // Out-of-range input is clamped, not refused: 150 becomes 99.
    avoidancePriority_ = std::clamp(priority, 0, 99);
}
void NavMeshAgent::SetAreaMask(int mask) {
    areaMask_ = mask;
    // The current path may cross areas that the new mask excludes, so it is not kept.
    if (rt_->hasPath)
        Replan();
}
void NavMeshAgent::SetUpdatePosition(bool on) {
    updatePosition_ = on;
    // The transform may have been moved freely while updates were off. Forgetting the last write
    // keeps that from being taken for a relocation when they are switched on again.
    rt_->wroteTransform = false;
}

void NavMeshAgent::Refresh() const {
    if (NavigationSystem* nav = NavigationSystem::Existing())
        nav->Flush();
}

bool NavMeshAgent::isOnNavMesh() const {
    Refresh();
    return isActiveAndEnabled() && rt_->onMesh;
}

// Stops dead instead of braking. Path and corridor stay, so clearing the flag resumes the same
// path from rest.
void NavMeshAgent::SetIsStopped(bool stopped) {
    stopped_ = stopped;
    if (stopped) {
        rt_->velocity = Vector3::Zero();
        rt_->desired = Vector3::Zero();
    }
}

bool NavMeshAgent::hasPath() const {
    Refresh();
    return rt_->hasPath;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    Refresh();
    return rt_->hasPath ? rt_->status : NavMeshPathStatus::PathComplete;
}

Vector3 NavMeshAgent::destination() const {
    // The fallback is the mesh position, without base offset.
    return rt_->hasPath ? rt_->destination : rt_->pos;
}

// Adds up the corner-to-corner lengths of the straightened path and keeps the total until it is
// marked dirty. From (0,0,0) through (3,0,0) to (3,0,4) the result is 3 + 4 = 7.
float NavMeshAgent::remainingDistance() const {
    Refresh();
    detail::AgentRuntime& r = *rt_;
    if (!r.hasPath || !r.onMesh)
        return 0.f;
    if (!r.remainingDirty)
        return r.remaining;
    NavigationSystem* nav = NavigationSystem::Existing();
    detail::NavWorld* world = nav ? nav->World(agentTypeID_) : nullptr;
    if (!world)
        return 0.f;
    std::vector<Vector3> corners;
    // On a link the corridor begins at the landing point, so the path is measured from there and
    // the stretch still to cross is added to the total separately.
    const Vector3 from = r.onLink ? V(r.corridor.getPos()) : r.pos;
    const bool whole = world->StraightPath(from, V(r.corridor.getTarget()), r.corridor.getPath(),
                                           r.corridor.getPathCount(), corners);
    float total = r.onLink ? Vector3::Distance(r.pos, from) : 0.f;
    Vector3 prev = from;
    for (const Vector3& c : corners) {
        total += Vector3::Distance(prev, c);
        prev = c;
    }
    // Within Detour's 1 cm corner tolerance counts as there, so a zero stopping distance is met.
    r.remaining = !whole ? Mathf::Infinity : total < 0.01f ? 0.f : total;
    r.remainingDirty = false;
    return r.remaining;
}

// Gives the true length when the last corner is the path end, a lower bound when that already
// allows full speed, and otherwise the full measurement. n must be at least 1 because flags[n - 1]
// is read; SimulateSteer returns earlier when it has no corners.
float NavMeshAgent::BrakingDistance(const float* verts, const unsigned char* flags, int n) const {
    const detail::AgentRuntime& r = *rt_;
    float along = 0.f;
    Vector3 prev = r.pos;
    for (int i = 0; i < n; ++i) {
        const Vector3 c = V(&verts[i * 3]);
        along += Vector3::Distance(prev, c);
        prev = c;
    }
    if ((flags[n - 1] & DT_STRAIGHTPATH_END) != 0)
        return along < 0.01f ? 0.f : along; // the same 1 cm rule as remainingDistance
    // The end lies beyond these corners, so the path is at least this long: when that is already
    // too far to slow down for, the whole path need not be measured.
    const bool brakes = autoBraking_ && acceleration_ > 0.f;
    // Asks whether the braking curve at this length still permits full speed. With speed 3.5,
    // acceleration 8 and stopping distance 0, sqrt(16 * along) reaches 3.5 at about 0.77 m, so
    // longer corner runs skip the full measurement. Without braking it is enough to be beyond the
    // stopping distance.
    if (along > stoppingDistance_ &&
        (!brakes || std::sqrt(2.f * acceleration_ * (along - stoppingDistance_)) >= speed_))
        return along;
    return remainingDistance();
}

// Puts the agent on the nearest mesh point within the placement extents and starts a corridor of
// one polygon there. On failure the mesh state, path and velocity are cleared. On success hasPath
// is left as it was although the corridor no longer holds a route, so callers must either clear it
// beforehand or call Replan afterwards.
bool NavMeshAgent::Place(const Vector3& position) {
    detail::AgentRuntime& r = *rt_;
    NavigationSystem* nav = NavigationSystem::Existing();
    detail::NavWorld* world = nav ? nav->World(agentTypeID_) : nullptr;
    dtPolyRef ref = 0;
    Vector3 nearest;
    // Placing abandons a crossing in progress, together with a destination that was waiting for
    // the landing.
    r.onLink = false;
    r.replanAfterLink = false;
    r.link = {};
    r.remainingDirty = true;
    r.cornersValid = false;
    if (!world || !world->FindNearest(position, world->PlacementExtents(), nav->Filter(*world, areaMask_),
                                      ref, nearest)) {
        r.onMesh = false;
        r.hasPath = false;
        r.velocity = r.desired = Vector3::Zero();
        return false;
    }
    const float p[3] = {nearest.x, nearest.y, nearest.z};
    r.corridor.reset(ref, p);
    r.pos = nearest;
    r.onMesh = true;
    return true;
}

// Plans from pos to destination and loads the result into the corridor. A failure drops the path
// but not the placement, so the agent stays on the mesh and can be given another target.
bool NavMeshAgent::Replan() {
    detail::AgentRuntime& r = *rt_;
    r.remainingDirty = true;
    r.cornersValid = false;
    NavigationSystem* nav = NavigationSystem::Existing();
    detail::NavWorld* world = nav ? nav->World(agentTypeID_) : nullptr;
    if (!world || !r.onMesh) {
        r.hasPath = false;
        return false;
    }
    detail::PathResult p = world->FindPath(r.pos, r.destination, nav->Filter(*world, areaMask_));
    if (p.status == NavMeshPathStatus::PathInvalid) {
        r.hasPath = false;
        return false;
    }
    const float s[3] = {p.start.x, p.start.y, p.start.z};
    const float e[3] = {p.end.x, p.end.y, p.end.z};
    // Both calls are needed, in this order: reset sets the corridor's position and first polygon,
    // then setCorridor sets the target and the polygon chain without touching the position.
    r.corridor.reset(p.startRef, s);
    r.corridor.setCorridor(e, p.polys.data(), std::min(static_cast<int>(p.polys.size()), kMaxPathPolys));
    // The planned start can differ slightly from the old pos; taking it over keeps agent and
    // corridor at the same point.
    r.pos = p.start;
    r.hasPath = true;
    r.status = p.status;
    return true;
}

// Detects that something else moved the transform since the last write. A small shift slides along
// the mesh and keeps the path; a larger one places the agent anew. With radius 0.5 and height 2,
// 0.3 m sideways is a nudge, while 0.6 m sideways or 1.5 m up is a relocation.
void NavMeshAgent::SyncFromTransform() {
    detail::AgentRuntime& r = *rt_;
    if (!updatePosition_ || !r.wroteTransform || !isActiveAndEnabled())
        return;
    const Vector3 now = transform().position();
    if (now == r.lastWritten)
        return;
    // Recorded before acting, so one outside move is handled once even when the placement fails.
    r.lastWritten = now;
    const Vector3 wanted = now - Vector3::Up() * baseOffset_;
    const Vector3 delta = wanted - r.pos;
    NavigationSystem* nav = NavigationSystem::Existing();
    detail::NavWorld* world = nav ? nav->World(agentTypeID_) : nullptr;
    if (world && r.onMesh && !r.onLink && Horizontal(delta) <= radius_ &&
        std::fabs(delta.y) <= 0.5f * height_) {
        // A nudge (physics pushing the body): slide along the mesh and keep the path.
        const float p[3] = {wanted.x, wanted.y, wanted.z};
        const dtQueryFilter& filter = nav->Filter(*world, areaMask_);
        // movePosition walks the surface from the old corridor position and fixes up the polygons
        // at the start of the path. Walls can stop it short, which is why pos is read back rather
        // than set to the wanted point.
        r.corridor.movePosition(p, world->query(), &filter);
        r.pos = V(r.corridor.getPos());
        r.remainingDirty = true;
        r.cornersValid = false;
        return;
    }
    // Moved by code (respawn, flee): go where it was put, keeping the destination.
    const bool hadPath = r.hasPath;
    if (Place(wanted) && hadPath)
        Replan();
}

void NavMeshAgent::WriteTransform() {
    detail::AgentRuntime& r = *rt_;
    if (!updatePosition_)
        return;
    const Vector3 p = r.pos + Vector3::Up() * baseOffset_;
    transform().SetPosition(p);
    // Read back instead of storing p: if the transform returns a slightly rounded value, comparing
    // it with p later would look like an outside move.
    r.lastWritten = transform().position();
    r.wroteTransform = true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    Refresh();
    // Comes before the checks so that an agent just moved by code is placed first and plans from
    // where it now stands.
    SyncFromTransform();
    if (!isActiveAndEnabled() || !rt_->onMesh) {
        Log::Warning(
            "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.",
            this);
        return false;
    }
    // Checked before destination is stored, so a refused target leaves the current path and
    // destination intact.
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        Log::Error("NavMeshAgent: SetDestination refused a non-finite target", this);
        return false;
    }
    if (rt_->onLink) {
        // Finish the crossing first; the path is planned from the landing point.
        rt_->destination = target;
        rt_->replanAfterLink = true;
        return true;
    }
    // Must be set before Replan, which reads its target from here.
    rt_->destination = target;
    return Replan();
}

// Only the last corner matters. The route is planned afresh from the agent, so it need not follow
// the other corners. An invalid or empty argument also drops the path being followed.
bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (path.status() == NavMeshPathStatus::PathInvalid || path.corners().empty()) {
        ResetPath();
        return false;
    }
    return SetDestination(path.corners().back());
}

void NavMeshAgent::ResetPath() {
    detail::AgentRuntime& r = *rt_;
    r.hasPath = false;
    r.remainingDirty = true;
    r.cornersValid = false;
    // On a link the corridor position is the landing point that CompleteOffMeshLink will need, so
    // it is left alone. Elsewhere the corridor shrinks to the polygon underfoot.
    if (r.onMesh && !r.onLink) {
        const float p[3] = {r.pos.x, r.pos.y, r.pos.z};
        r.corridor.reset(r.corridor.getFirstPoly(), p);
    }
}

Vector3 NavMeshAgent::steeringTarget() const {
    Refresh();
    detail::AgentRuntime& r = *rt_;
    if (r.onLink)
        return r.link.endPos;
    if (!r.hasPath || !r.onMesh)
        return r.pos;
    NavigationSystem* nav = NavigationSystem::Existing();
    detail::NavWorld* world = nav ? nav->World(agentTypeID_) : nullptr;
    if (!world)
        return r.pos;
    float verts[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    const dtQueryFilter& filter = nav->Filter(*world, areaMask_);
    // Searches into local arrays, so a query from a script leaves the corners cached for steering
    // untouched. No corners means the rest of the path is too short to count, and the target
    // itself is returned.
    const int n = r.corridor.findCorners(verts, flags, refs, kMaxCorners, world->query(), &filter);
    return n > 0 ? V(verts) : V(r.corridor.getTarget());
}

Vector3 NavMeshAgent::velocity() const {
    return rt_->velocity;
}
void NavMeshAgent::SetVelocity(const Vector3& velocity) {
    rt_->velocity = velocity;
}
Vector3 NavMeshAgent::desiredVelocity() const {
    return rt_->desired;
}
Vector3 NavMeshAgent::nextPosition() const {
    return rt_->pos + Vector3::Up() * baseOffset_;
}

// Takes a position with base offset, removes the offset and slides the corridor toward the result.
// It does nothing on a link, where moving the corridor would shift the landing point.
void NavMeshAgent::SetNextPosition(const Vector3& position) {
    detail::AgentRuntime& r = *rt_;
    NavigationSystem* nav = NavigationSystem::Existing();
    detail::NavWorld* world = nav ? nav->World(agentTypeID_) : nullptr;
    if (!world || !r.onMesh || r.onLink)
        return;
    const Vector3 target = position - Vector3::Up() * baseOffset_;
    const float p[3] = {target.x, target.y, target.z};
    const dtQueryFilter& filter = nav->Filter(*world, areaMask_);
    r.corridor.movePosition(p, world->query(), &filter);
    r.pos = V(r.corridor.getPos());
    r.remainingDirty = true;
    r.cornersValid = false;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    Refresh();
    if (!isActiveAndEnabled())
        return false;
    detail::AgentRuntime& r = *rt_;
    // Cleared here because a successful Place would leave the flag set with no route behind it.
    r.hasPath = false;
    r.velocity = r.desired = Vector3::Zero();
    if (!Place(position - Vector3::Up() * baseOffset_))
        return false;
    // Writing at once brings the transform and lastWritten to the new place, so the next sync sees
    // no outside move.
    WriteTransform();
    return true;
}

void NavMeshAgent::Move(const Vector3& offset) {
    Refresh();
    // Picks up an outside move first; otherwise WriteTransform below would overwrite it.
    SyncFromTransform();
    if (!isActiveAndEnabled() || !rt_->onMesh || rt_->onLink)
        return;
    // nextPosition adds the base offset and SetNextPosition takes it off again, so the offset
    // applies to the mesh position.
    SetNextPosition(nextPosition() + offset);
    WriteTransform();
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    Refresh();
    path.ClearCorners();
    const detail::AgentRuntime& r = *rt_;
    NavigationSystem* nav = NavigationSystem::Existing();
    detail::NavWorld* world = nav ? nav->World(agentTypeID_) : nullptr;
    if (!world || !r.onMesh || !isActiveAndEnabled())
        return false;
    // The result goes only into the caller's path; corridor, destination and caches stay as they
    // are.
    detail::PathResult p = world->FindPath(r.pos, target, nav->Filter(*world, areaMask_));
    if (p.status == NavMeshPathStatus::PathInvalid)
        return false;
    std::vector<Vector3> corners;
    world->StraightPath(p.start, p.end, p.polys.data(), static_cast<int>(p.polys.size()), corners);
    path.Assign(p.status, std::move(corners));
    return true;
}

NavMeshPath NavMeshAgent::path() const {
    Refresh();
    NavMeshPath result;
    const detail::AgentRuntime& r = *rt_;
    NavigationSystem* nav = NavigationSystem::Existing();
    detail::NavWorld* world = nav ? nav->World(agentTypeID_) : nullptr;
    if (!world || !r.hasPath || !r.onMesh)
        return result;
    std::vector<Vector3> corners;
    // On a link the corners start at the landing point, so the agent's own position is put in
    // front of them below.
    const Vector3 from = r.onLink ? V(r.corridor.getPos()) : r.pos;
    world->StraightPath(from, V(r.corridor.getTarget()), r.corridor.getPath(), r.corridor.getPathCount(),
                        corners);
    if (r.onLink)
        corners.insert(corners.begin(), r.pos);
    result.Assign(r.status, std::move(corners));
    return result;
}

bool NavMeshAgent::isOnOffMeshLink() const {
    return rt_->onLink;
}

OffMeshLinkData NavMeshAgent::currentOffMeshLinkData() const {
    return rt_->onLink ? rt_->link : OffMeshLinkData{};
}

// Lands the agent by taking over the corridor position, wherever pos was at that moment.
// SimulateSteer calls it when an automatic crossing arrives; otherwise the game does.
void NavMeshAgent::CompleteOffMeshLink() {
    detail::AgentRuntime& r = *rt_;
    if (!r.onLink)
        return;
    r.onLink = false;
    r.link = {};
    r.pos = V(r.corridor.getPos());
    r.remainingDirty = true;
    r.cornersValid = false;
    WriteTransform();
    // A destination given during the crossing is planned from the landing point.
    if (r.replanAfterLink) {
        r.replanAfterLink = false;
        Replan();
    }
}

// Placement may fail and leave the agent enabled but off the mesh; OnMeshChanged then tries again
// from the transform's position.
void NavMeshAgent::OnEnable() {
    if (NavigationSystem* nav = NavigationSystem::Current())
        nav->AddAgent(*this);
    rt_->wroteTransform = false;
    Place(transform().position() - Vector3::Up() * baseOffset_);
}

void NavMeshAgent::OnDisable() {
    if (NavigationSystem* nav = NavigationSystem::Existing())
        nav->RemoveAgent(*this);
    // Settings survive, but the path does not: enabling the agent again starts it without one. The
    // old corridor contents are unused until Place resets them.
    detail::AgentRuntime& r = *rt_;
    r.onMesh = false;
    r.hasPath = false;
    r.onLink = false;
    r.link = {};
    r.velocity = r.desired = Vector3::Zero();
}

void NavMeshAgent::OnMeshChanged() {
    detail::AgentRuntime& r = *rt_;
    // A crossing agent is left alone, as placing it would abort the crossing.
    if (!isActiveAndEnabled() || r.onLink)
        return;
    const bool hadPath = r.hasPath;
    // A placed agent is looked up where it was simulated. One off the mesh has no valid pos, so
    // its transform decides.
    const Vector3 at = r.onMesh ? r.pos : transform().position() - Vector3::Up() * baseOffset_;
    if (Place(at) && hadPath)
        Replan();
}

Vector3 NavMeshAgent::PredictedPosition() const {
    return rt_->predicted;
}

bool NavMeshAgent::InAvoidance() const {
    return rt_->onMesh && !rt_->onLink;
}

// Narrower than InAvoidance: an agent that is stopped or has avoidance turned off still takes
// part, but is not moved itself.
bool NavMeshAgent::CanBePushed() const {
    return InAvoidance() && !stopped_ && avoidanceType_ != ObstacleAvoidanceType::NoObstacleAvoidance;
}

// First half of the frame: sets desired, velocity and predicted, and leaves the walking step to
// SimulateMove. Only a link crossing advances pos directly here, because it leaves the mesh
// surface and the corridor cannot slide along it.
void NavMeshAgent::SimulateSteer(float dt) {
    detail::AgentRuntime& r = *rt_;
    SyncFromTransform();
    // Default for the early returns below: no step of its own this frame.
    r.predicted = r.pos;
    if (!r.onMesh) {
        r.velocity = r.desired = Vector3::Zero();
        return;
    }
    NavigationSystem* nav = NavigationSystem::Existing();
    detail::NavWorld* world = nav ? nav->World(agentTypeID_) : nullptr;
    if (!world)
        return;
    const dtQueryFilter& filter = nav->Filter(*world, areaMask_);

    if (r.onLink) {
        r.desired = Vector3::Zero();
        if (!autoTraverse_ || stopped_) {
            r.velocity = Vector3::Zero();
            return;
        }
        const Vector3 end = V(r.corridor.getPos());
        // MoveTowards never overshoots, so the last step gives exactly end and the equality test
        // below can succeed. At 3.5 m/s and dt 0.02 a step is 0.07 m, so a 2 m link takes 29
        // frames.
        const Vector3 next = Vector3::MoveTowards(r.pos, end, speed_ * dt);
        r.velocity = dt > 0.f ? (next - r.pos) / dt : Vector3::Zero();
        r.desired = r.velocity;
        r.pos = next;
        r.predicted = next;
        r.remainingDirty = true;
        if (next == end)
            CompleteOffMeshLink();
        return;
    }

    Vector3 desired = Vector3::Zero();
    bool towardEnd = false;
    Vector3 steer = r.pos;
    if (r.hasPath && !stopped_) {
        // Near the first corner the search runs every frame, so the agent never walks past it.
        const float reach = std::max(0.1f, 2.f * speed_ * dt);
        // Searches again when the corridor or mesh has changed or the first corner is within
        // reach. At 3.5 m/s and dt 0.02 reach is two steps, 0.14 m; the 0.1 m floor covers slow
        // agents and tiny time steps.
        if (!r.cornersValid || r.cornerCount == 0 || r.cornerFirstPoly != r.corridor.getFirstPoly() ||
            r.cornerPathCount != r.corridor.getPathCount() || r.cornerGeneration != world->generation() ||
            Horizontal(V(r.corners) - r.pos) <= reach) {
            r.cornerCount = r.corridor.findCorners(r.corners, r.cornerFlags, r.cornerRefs, kMaxCorners,
                                                   world->query(), &filter);
            r.cornerFirstPoly = r.corridor.getFirstPoly();
            r.cornerPathCount = r.corridor.getPathCount();
            r.cornerGeneration = world->generation();
            r.cornersValid = true;
        }
        const float* verts = r.corners;
        const unsigned char* flags = r.cornerFlags;
        const dtPolyRef* refs = r.cornerRefs;
        const int n = r.cornerCount;
        if (n == 0) {
            // Detour drops corners within 1 cm: the end is reached.
            r.velocity = r.desired = Vector3::Zero();
            return;
        }
        {
            steer = V(verts);
            // True only when the very next corner is the end. The step may then be cut short
            // there; at other corners it may not.
            towardEnd = (flags[0] & DT_STRAIGHTPATH_END) != 0;
            const Vector3 last = V(&verts[(n - 1) * 3]);
            const bool linkNext = (flags[n - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0;
            // Detour ends the corner list at the start of a link, so a link can only be the last
            // corner. n == 1 means no turn is left before it, and the agent enters within one step
            // or 0.1 m.
            if (linkNext && n == 1 && Horizontal(last - r.pos) <= std::max(0.1f, speed_ * dt)) {
                dtPolyRef ends[2];
                float start[3], end[3];
                const dtPolyRef linkRef = refs[n - 1];
                // Advances the corridor past the link and puts its position at the far end before
                // the agent has moved. The crossing code relies on this when it reads getPos as
                // the landing point. start and end come in travel direction.
                if (r.corridor.moveOverOffmeshConnection(linkRef, ends, start, end, world->query())) {
                    r.onLink = true;
                    r.link.valid = true;
                    r.link.activated = true;
                    r.link.startPos = V(start);
                    r.link.endPos = V(end);
                    const dtOffMeshConnection* con = world->mesh()->getOffMeshConnectionByRef(linkRef);
                    r.link.ownerInstanceID = con ? static_cast<int>(con->userId) : 0;
                    r.remainingDirty = true;
                    r.cornersValid = false;
                    r.velocity = r.desired = Vector3::Zero();
                    return;
                }
                // The link could not be entered, so the corridor no longer leads anywhere usable.
                // A new path is planned and steering continues next frame.
                Replan();
                return;
            }
            // sqrt(2 * a * d) is the highest speed from which acceleration a can stop within
            // distance d. With a = 8 and 0.5 m left that is about 2.83 m/s, below a top speed of
            // 3.5. Inside the stopping distance the wanted speed is 0.
            const float remaining = BrakingDistance(verts, flags, n);
            float wanted = speed_;
            if (remaining <= stoppingDistance_)
                wanted = 0.f;
            else if (autoBraking_ && acceleration_ > 0.f)
                wanted = std::min(wanted, std::sqrt(2.f * acceleration_ * (remaining - stoppingDistance_)));
            Vector3 dir = steer - r.pos;
            // Steering is horizontal; movePosition puts the agent back at surface height. A
            // direction of almost no length is not normalized and leaves desired at zero.
            dir.y = 0.f;
            if (dir.SqrMagnitude() > 1e-10f)
                desired = dir.Normalized() * wanted;
        }
    }
    r.desired = desired;
    if (stopped_) {
        r.velocity = Vector3::Zero();
        return;
    }
    // Limits the change per frame: with acceleration 8 and dt 0.02 it is 0.16 m/s, so going from
    // rest to 3.5 m/s takes 22 frames.
    r.velocity = Vector3::MoveTowards(r.velocity, desired, acceleration_ * dt);
    Vector3 step = r.velocity * dt;
    // Never run past the end of the path.
    if (towardEnd && Horizontal(step) > Horizontal(steer - r.pos))
        step = steer - r.pos;
    r.predicted = r.pos + step;
}

void NavMeshAgent::TurnTowards(const Vector3& look, float maxDegrees) {
    Transform& t = transform();
    const Quaternion q = t.rotation();
    // A tilted object straightens up on the full turn; an upright one turns about the vertical only.
    if (std::fabs(q.x) > 1e-5f || std::fabs(q.z) > 1e-5f) {
        t.SetRotation(Quaternion::RotateTowards(q, Quaternion::LookRotation(look), maxDegrees));
        return;
    }
    // A turn about the vertical is stored as (0, sin(yaw/2), 0, cos(yaw/2)), so yaw is twice the
    // angle of y and w. look measures from +z toward +x: (1, 0, 0) gives 90 degrees.
    const float yaw = 2.f * std::atan2(q.y, q.w) * Mathf::Rad2Deg;
    const float wanted = std::atan2(look.x, look.z) * Mathf::Rad2Deg;
    // DeltaAngle wraps around, so 350 and -10 count as equal. An aligned agent does not write its
    // rotation.
    if (std::fabs(Mathf::DeltaAngle(yaw, wanted)) < 1e-3f)
        return;
    // The quaternion needs half the new angle. From 0 toward 90 with a limit of 2.4 degrees, the
    // yaw becomes 2.4 and half is 1.2 degrees in radians.
    const float half = Mathf::MoveTowardsAngle(yaw, wanted, maxDegrees) * 0.5f * Mathf::Deg2Rad;
    t.SetRotation({0.f, std::sin(half), 0.f, std::cos(half)});
}

// Second half of the frame: carries out the predicted step plus the push from avoidance, then
// updates the transform. It uses predicted as SimulateSteer left it, with the same dt.
void NavMeshAgent::SimulateMove(float dt, const Vector3& push) {
    detail::AgentRuntime& r = *rt_;
    if (r.onMesh && !r.onLink && !stopped_) {
        NavigationSystem* nav = NavigationSystem::Existing();
        detail::NavWorld* world = nav ? nav->World(agentTypeID_) : nullptr;
        const Vector3 target = r.predicted + push;
        if (world && target != r.pos) {
            const dtQueryFilter& filter = nav->Filter(*world, areaMask_);
            const float p[3] = {target.x, target.y, target.z};
            r.corridor.movePosition(p, world->query(), &filter);
            const Vector3 moved = V(r.corridor.getPos());
            // Velocity is taken from the distance really covered, so a wall or a push changes the
            // speed that the next frame's steering starts from. A zero dt would divide by zero.
            r.velocity = dt > 0.f ? (moved - r.pos) / dt : Vector3::Zero();
            r.pos = moved;
            r.remainingDirty = true;
            // A push takes the agent off its straight line to the corner.
            if (push != Vector3::Zero())
                r.cornersValid = false;
        } else {
            r.velocity = Vector3::Zero();
        }
    }
    if (!r.onMesh)
        return;
    // Also runs for stopped and crossing agents, so the transform follows a pos that SimulateSteer
    // moved along a link.
    WriteTransform();
    if (updateRotation_) {
        Vector3 look = r.velocity;
        look.y = 0.f;
        // Below 1 mm/s the direction means little, so the agent keeps its facing.
        if (look.SqrMagnitude() > 1e-6f)
            TurnTowards(look, angularSpeed_ * dt);
    }
}

void NavMeshAgent::Register(TypeRegistry& r) {
    // Plain fields: the setters re-plan a live agent, which a fresh clone is not yet.
    using A = NavMeshAgent;
    // updatePosition, updateRotation and the stopped flag are not declared, and neither is the
    // runtime state, so serialised data does not carry them.
    r.Component<A>("NavMeshAgent")
        .Field("agentTypeID", &A::agentTypeID_)
        .Field("speed", &A::speed_)
        .Check(detail::NotNegative)
        .Field("angularSpeed", &A::angularSpeed_)
        .Check(detail::NotNegative)
        .Field("acceleration", &A::acceleration_)
        .Check(detail::NotNegative)
        .Field("stoppingDistance", &A::stoppingDistance_)
        .Check(detail::NotNegative)
        .Field("autoBraking", &A::autoBraking_)
        .Field("radius", &A::radius_)
        .Check(detail::NotNegative)
        .Field("height", &A::height_)
        .Check(detail::NotNegative)
        .Field("baseOffset", &A::baseOffset_)
        .Field("avoidancePriority", &A::avoidancePriority_)
        .Check([](int p) {
            return p >= 0 && p <= 99 ? std::string() : "must be 0..99, got " + std::to_string(p);
        })
        .Field("obstacleAvoidanceType", &A::avoidanceType_)
        .Field("areaMask", &A::areaMask_)
        .Field("autoTraverseOffMeshLink", &A::autoTraverse_);
}

} // namespace engine
