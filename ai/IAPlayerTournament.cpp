// The police bot's tournament chase: long-range refocus, edge jumps across gaps between platforms
// and short reroutes around physical obstacles the navigation mesh does not know.

#include "ai/Bot.h"
#include "ai/IAPlayer.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ResourcesManager.h"
#include "game/Unit.h"
#include "tournament/manager/TournamentManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

namespace Karvex {

using engine::RaycastHit;
using engine::Vector3;

namespace {

// Scans and jumps work with horizontal directions, so a target on a higher platform does not tilt
// them. The argument is a copy.
Vector3 Flat(Vector3 v) {
    v.y = 0.f;
    return v;
}

float Now() {
    return engine::Time::TimeSinceStart();
}

// The text is cut off at the buffer size instead of running past it, so very large coordinates
// merely lose their end.
std::string Fmt(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

std::string Fmt(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(f));
    return buf;
}

const char* Bool(bool b) {
    return b ? "true" : "false";
}

// Looks up through the parents, so a collider on a limb or on carried equipment counts as part of
// the unit.
bool BelongsToUnit(const engine::Collider* c) {
    return c != nullptr && c->GetComponentInParent<Unit>(true) != nullptr;
}

// Trigger volumes have no solid surface, so counting them would create false ground and false
// walls.
constexpr auto kIgnoreTriggers = engine::QueryTriggerInteraction::Ignore;

} // namespace

// Gates the tournament behaviour. Being able to chase is not enough: the bot must also be a cop,
// in an active tournament, while the game is being played.
bool IAPlayer::IsTournamentPoliceChase() const {
    return canChase && _character && _character->type == Unit::UnitTypes::Cop && TournamentRoundActive() &&
           GAME && GAME->state() == Game::States::Playing;
}

// Clears only the bookkeeping; the body's physics and the agent are left as they are. A cooldown
// of 0 lies in the past, so the next jump may start at once.
void IAPlayer::ResetTournamentEdgeJumpState() {
    _isTournamentEdgeJumping = false;
    _isWaitingForEdgeJump = false;
    _hasEdgeJumpTarget = false;
    _edgeJumpCooldownUntil = 0.f;
    _edgeJumpTargetPosition = Vector3::Zero();
}

// Drops every trace of the old pursuit before choosing again. A refresh time of 0 makes the next
// step set a route immediately, and passing through None lets SetState enter Chase again, where
// the whole map is in range.
void IAPlayer::RelocalizeTournamentPoliceFocus() {
    ReleaseTarget();
    ResetTournamentEdgeJumpState();
    _refreshChase = 0.f;
    if (AgentOnActiveMesh()) {
        _navMeshAgent->SetIsStopped(false);
        _navMeshAgent->ResetPath();
    }
    SetState(States::None);
    SetState(States::Chase);
}

// While a jump lasts, this returns true and so keeps the rest of the physics step from using the
// disabled agent. Landing needs ground below, no upward motion and a place on the navigation mesh.
bool IAPlayer::UpdateTournamentEdgeJump() {
    if (!_isTournamentEdgeJumping)
        return false;
    const Vector3 here = transform().position();
    RaycastHit ground;
    const bool found = TryGetGroundBelow(false, ground);
    // Ground more than 0.15 above the bot's position means that the body is still beside or below
    // the platform, so snapping to it now would pull the bot up through its edge.
    const bool above = found && ground.point.y > here.y + 0.15f;
    const Vector3 velocity = _rigidbody ? _rigidbody->velocity() : Vector3::Zero();
    // Just after take-off the starting platform is still within reach of the probe. Waiting until
    // the body stops rising keeps the jump from ending where it began.
    const bool rising = velocity.y > 0.f;
    if (found && !rising && !above) {
        engine::NavMeshHit hit;
        // Without an agent, type 0 and a mask with every bit set let the query accept all areas.
        const engine::NavMeshQueryFilter filter{_navMeshAgent ? _navMeshAgent->agentTypeID() : 0,
                                                _navMeshAgent ? _navMeshAgent->areaMask() : -1};
        // Touching ground where there is no mesh would leave the agent unable to restart, so the
        // bot remains in its jump state and tries again on the next step.
        if (!engine::NavMesh::SamplePosition(here, hit, 1.5f, filter)) {
            DebugEdgeJump(false, "LAND_WAIT reason=landing_position_not_on_navmesh");
            return true;
        }
        if (_rigidbody) {
            _rigidbody->SetVelocity(Vector3::Zero());
            _rigidbody->SetAngularVelocity(Vector3::Zero());
            // From here on the agent moves the body again, so physics must let go of it. The
            // velocities are cleared beforehand, while the body is still dynamic.
            _rigidbody->SetIsKinematic(true);
            _rigidbody->SetUseGravity(false);
        }
        transform().SetPosition(hit.position);
        _isTournamentEdgeJumping = false;
        _edgeJumpCooldownUntil = Now() + 0.25f;
        // Launch switches the agent back on and releases its stop. The landing point was just
        // sampled from the mesh, so a search within 1.5 normally succeeds at once.
        Launch(1.5f);
        _refreshChase = 0.f;
        DebugEdgeJump(true, "LAND_SUCCESS");
        return true;
    }
    // The flag is tested before the text is built, so the string work costs nothing in normal
    // play. The same pattern appears at the other detailed messages.
    if (_debugTournamentEdgeJumps)
        DebugEdgeJump(false, std::string("LAND_WAIT rising=") + Bool(rising) + " found=" + Bool(found) +
                                 " aboveBody=" + Bool(above) + " velocity=" + Fmt(velocity) +
                                 " ground=" + (found ? Fmt(ground.point) : std::string("none")));
    return true;
}

// Turns a prepared edge into a jump once the bot is near enough and the cooldown is over.
// Returning false leaves the step to ContinueTournamentEdgeJumpPreparation, which keeps the bot
// walking towards the edge.
bool IAPlayer::TryStartTournamentEdgeJump() {
    if (!_isWaitingForEdgeJump || _isTournamentEdgeJumping)
        return false;
    const bool chasing = _state == States::Chase || _state == States::Focus;
    // The target may have been caught or have finished during the approach. The preparation is
    // then discarded, and the ordinary chase continues in the same step.
    if (!IsTournamentPoliceChase() || !_target || !_target->isAlive() || _target->isDone || !chasing) {
        DebugEdgeJump(true, "JUMP_CANCEL reason=invalid_chase_state_or_target");
        ResetTournamentEdgeJumpState();
        return false;
    }
    const float stopping = _navMeshAgent ? _navMeshAgent->stoppingDistance() : 0.f;
    // The agent halts at its stopping distance, so a smaller trigger would never be reached. With
    // a stopping distance of 0.5 and a trigger of 0.3, the jump starts within 0.5.
    const float trigger = std::max(stopping, _edgeJumpTriggerDistance);
    const float distance = Vector3::Distance(transform().position(), _edgeJumpTargetPosition);
    const float now = Now();
    if (now >= _edgeJumpCooldownUntil && _hasEdgeJumpTarget && distance <= trigger) {
        // The direction is taken now and not at preparation, because the target has moved since
        // then. If it lies exactly above or below, the waiting state remains and the next step
        // tries again.
        const Vector3 d = Flat(ChaseDestination() - transform().position());
        if (d.SqrMagnitude() == 0.f) {
            DebugEdgeJump(true, "JUMP_CANCEL reason=no_horizontal_direction_at_start");
            return false;
        }
        return StartTournamentPhysicsJump(d, _edgeJumpTargetPosition, "edge_target");
    }
    if (_debugTournamentEdgeJumps)
        DebugEdgeJump(false, "JUMP_WAIT cooldown=" + Fmt(std::max(0.f, _edgeJumpCooldownUntil - now)) +
                                 " edgeTarget=" + Bool(_hasEdgeJumpTarget) +
                                 " edgeDistance=" + Fmt(distance) + " trigger=" + Fmt(trigger));
    return false;
}

// Owns the step during the approach, so that the regular chase refresh cannot replace the edge
// with the target's position.
bool IAPlayer::ContinueTournamentEdgeJumpPreparation() {
    if (!_isWaitingForEdgeJump)
        return false;
    if (!_hasEdgeJumpTarget) {
        DebugEdgeJump(true, "JUMP_CANCEL reason=waiting_without_edge_target");
        ResetTournamentEdgeJumpState();
        return false;
    }
    if (!AgentOnActiveMesh()) {
        DebugEdgeJump(false, "JUMP_WAIT reason=navmesh_not_active_while_approaching_edge");
        return true;
    }
    // An agent already heading for the edge is left alone, since setting the same destination
    // again would restart its path calculation on every step.
    if (Vector3::Distance(_navMeshAgent->destination(), _edgeJumpTargetPosition) <= 0.05f &&
        _navMeshAgent->hasPath())
        return true;
    _navMeshAgent->SetDestination(_edgeJumpTargetPosition);
    DebugEdgeJump(false, "EDGE_DESTINATION_PRIORITY reasserted=true");
    return true;
}

// Notices a platform's end before the route fails. It identifies the collider under the bot and
// asks whether that same collider continues at the same height a little further towards the
// target.
bool IAPlayer::TryPrepareTournamentEdgeJumpAtGroundEdge() {
    if (!IsTournamentPoliceChase() || !_target || _isTournamentEdgeJumping || _isWaitingForEdgeJump)
        return false;
    RaycastHit support;
    if (!TryGetGroundBelow(true, support))
        return false;
    const Vector3 destination = ChaseDestination();
    const Vector3 d = Flat(destination - transform().position());
    if (d.SqrMagnitude() == 0.f)
        return false;
    const float step = std::max(0.05f, _edgeJumpScanStep);
    // The look-ahead is at least one scan step, so a configured distance of 0 still tests a point
    // in front of the bot and not the ground it stands on.
    const Vector3 check =
        transform().position() + d.Normalized() * std::max(_edgeJumpGroundCheckDistance, step);
    RaycastHit ahead;
    // A neighbouring collider does not count as a continuation, so a seam between two floor pieces
    // looks like an edge here. The air gap test in the landing search then rejects it.
    if (TryGetSupportOnCollider(check, support.collider.Get(), support.point.y, ahead)) {
        DebugEdgeJump(false, "NO_JUMP reason=support_continues_ahead");
        return false;
    }
    DebugEdgeJump(false, "EDGE_DETECTED supportEndsAhead=true");
    return TryPrepareTournamentEdgeJump(destination);
}

// Goes from the support below to an edge, a landing and a mesh point near the edge. State changes
// only after all of them succeed, so a failure leaves the current chase as it was.
bool IAPlayer::TryPrepareTournamentEdgeJump(const Vector3& targetPosition) {
    const char* skip = nullptr;
    const Vector3 d = Flat(targetPosition - transform().position());
    if (!IsTournamentPoliceChase())
        skip = "not_tournament_police_chase";
    else if (!_target)
        skip = "no_target";
    else if (_isTournamentEdgeJumping)
        skip = "already_jumping";
    else if (_isWaitingForEdgeJump)
        skip = "already_waiting_for_edge";
    else if (!AgentOnActiveMesh())
        skip = "navmesh_not_active";
    else if (d.SqrMagnitude() == 0.f)
        skip = "no_horizontal_direction";
    // These are ordinary conditions rather than failures, so the method leaves quietly. The agent
    // test also guarantees that the pointer can be dereferenced further down.
    if (skip != nullptr) {
        if (_debugTournamentEdgeJumps)
            DebugEdgeJump(false, std::string("PREPARE_SKIP reason=") + skip);
        return false;
    }
    const Vector3 dir = d.Normalized();
    RaycastHit support;
    if (!TryGetGroundBelow(true, support)) {
        if (_debugTournamentEdgeJumps)
            DebugEdgeJump(
                false, "PREPARE_FAIL SUPPORT_BELOW=MISSING hits=" + std::to_string(_lastGroundProbeHitCount) +
                           " rejectedNormal=" + std::to_string(_lastGroundProbeRejectedNormalCount) +
                           " rejectedAboveBody=" + std::to_string(_lastGroundProbeRejectedAboveBodyCount));
        return false;
    }
    const engine::Collider* s = support.collider.Get();
    const float h = support.point.y;
    Vector3 edge;
    // The collider scan comes first because it finds real edges and varies the spot between bots.
    // The mesh is consulted only if every attempt fails.
    if (!TryGetRandomEdgeJumpPosition(s, h, dir, targetPosition, edge) &&
        !TryGetNavMeshEdgeJumpPosition(targetPosition, dir, h, edge)) {
        DebugEdgeJump(false, "PREPARE_FAIL reason=no_valid_edge_candidate");
        return false;
    }
    RaycastHit landing;
    // The landing proves only that a platform lies beyond the gap. Its point is not stored, since
    // the jump itself is aimed at the target's position at take-off.
    if (!TryFindTournamentLandingPlatform(s, h, edge, dir, landing)) {
        DebugEdgeJump(false, "PREPARE_FAIL reason=no_platform_landing");
        return false;
    }
    engine::NavMeshAgent& agent = *_navMeshAgent;
    const engine::NavMeshQueryFilter filter{agent.agentTypeID(), agent.areaMask()};
    engine::NavMeshHit hit;
    // The search reaches as far as the jump can trigger, or just past the agent's own radius if
    // that is larger. A trigger of 0.5, stopping distance of 0.2 and radius of 0.5 give 0.7.
    const float radius = std::max(_edgeJumpTriggerDistance + agent.stoppingDistance(), agent.radius() + 0.1f);
    if (!engine::NavMesh::SamplePosition(edge, hit, radius, filter)) {
        DebugEdgeJump(false, "PREPARE_FAIL reason=edge_candidate_not_on_navmesh");
        return false;
    }
    // A nearby mesh point may belong to another floor. Accepting it would send the bot to a place
    // from which this gap cannot be jumped.
    if (std::abs(hit.position.y - h) > EDGE_JUMP_HEIGHT_TOLERANCE) {
        DebugEdgeJump(false, "PREPARE_FAIL reason=edge_height_mismatch");
        return false;
    }
    // From here the physics step treats the edge as the goal, until the jump starts or the
    // preparation is cancelled.
    _isWaitingForEdgeJump = true;
    _hasEdgeJumpTarget = true;
    _edgeJumpTargetPosition = hit.position;
    agent.SetDestination(hit.position);
    if (_debugTournamentEdgeJumps)
        DebugEdgeJump(true, "JUMP_READY edge=" + Fmt(hit.position) + " landing=" + Fmt(landing.point));
    return true;
}

namespace {

// Bounds-based cap of a support scan from `origin` along `u`.
float ScanDistance(const Vector3& origin, const Vector3& u, const engine::Collider& s, float step,
                   float cap) {
    const engine::Bounds b = s.bounds();
    const Vector3 c = b.center, e = b.extents;
    // Adds the distance to the collider's centre along the direction, its half-size in that
    // direction and one step. Starting at the centre of a box with a half-width of 5, with a step
    // of 0.25, this gives 5.25, just past the side.
    const float d = std::abs(Vector3::Dot(u, c - origin)) + std::abs(u.x) * e.x + std::abs(u.y) * e.y +
                    std::abs(u.z) * e.z + step;
    // The cap limits the number of raycasts on huge platforms. The result is never below one step,
    // so a scan tests at least one point.
    return std::min(std::max(step, d), std::max(cap, step));
}

} // namespace

// Measures how far the platform extends to both sides, picks a lane in that width and follows it
// forward to the end. Each bot draws its own lane, so a group does not queue at one point.
bool IAPlayer::TryGetRandomEdgeJumpPosition(const engine::Collider* support, float height,
                                            const Vector3& direction, const Vector3& targetPosition,
                                            Vector3& edge) {
    if (support == nullptr) {
        DebugEdgeJump(false, "EDGE_COLLIDER_SCAN_FAIL reason=support_collider_null");
        return false;
    }
    const Vector3 lateral = Vector3::Cross(Vector3::Up(), direction);
    // A vertical direction has no sideways axis, so the cross product vanishes and cannot be
    // normalised.
    if (lateral.SqrMagnitude() < 1e-8f) {
        DebugEdgeJump(false, "EDGE_COLLIDER_SCAN_FAIL reason=lateral_direction_invalid");
        return false;
    }
    const Vector3 l = lateral.Normalized();
    const float step = std::max(0.05f, _edgeJumpScanStep);
    const Vector3 o = transform().position();
    RaycastHit probe;
    // Walks outwards step by step and returns the last distance that still had support. The first
    // miss ends the walk, so a hole counts as an edge. A distance of 1.1 with a step of 0.5 tests
    // 0.5, 1.0 and 1.1.
    auto reach = [&](const Vector3& from, const Vector3& u) {
        const float distance = ScanDistance(from, u, *support, step, _edgeJumpMaxScanDistance);
        const int n = static_cast<int>(std::ceil(distance / step));
        float r = 0.f;
        for (int i = 1; i <= n; ++i) {
            const float at = std::min(static_cast<float>(i) * step, distance);
            if (!TryGetSupportOnCollider(from + u * at, support, height, probe))
                break;
            r = at;
        }
        return r;
    };
    const float left = reach(o, -l), right = reach(o, l);
    const float inset = std::max(_edgeJumpLateralInset, _navMeshAgent ? _navMeshAgent->radius() : 0.f);
    // Offsets to the left are negative. With 3 units of support on the left, 2 on the right and an
    // inset of 0.5, lanes run from -2.5 to 1.5. On a very narrow platform lo exceeds hi, and no
    // range remains.
    const float lo = inset - left, hi = right - inset;
    float preferred = Vector3::Dot(l, targetPosition - o);
    // The target's sideways offset is pulled into the lane range, so 4 becomes 1.5 in that case.
    // The nested calls still give a defined result when lo exceeds hi, where std::clamp would not.
    preferred = std::min(std::max(preferred, lo), hi);
    const float bias = engine::Mathf::Clamp01(_edgeJumpLandingBias);
    int laneMisses = 0, forwardMisses = 0;
    for (int attempt = 0; attempt < EDGE_JUMP_RANDOM_POSITION_ATTEMPTS; ++attempt) {
        float s = lo <= hi ? engine::Random::Range(lo, hi) : 0.f;
        // A bias of 0 keeps the random lane, and 1 always takes the one closest to the target. A
        // draw of -1 with a preferred lane of 1.5 and a bias of 0.4 gives 0.
        s += bias * (preferred - s);
        const Vector3 candidate = o + l * s;
        if (!TryGetSupportOnCollider(candidate, support, height, probe)) {
            ++laneMisses;
            continue;
        }
        // Stepping back from the last supported sample keeps the take-off point on the platform.
        // On a very short platform the result stops at 0, so the point never falls behind its
        // lane.
        const float forward = std::max(0.f, reach(candidate, direction) - _edgeJumpForwardInset);
        Vector3 e = candidate + direction * forward;
        e.y = o.y;
        // The new point lies between samples that were tested, so it is probed once more before it
        // is accepted.
        if (!TryGetSupportOnCollider(e, support, height, probe)) {
            ++forwardMisses;
            continue;
        }
        edge = e;
        if (_debugTournamentEdgeJumps)
            DebugEdgeJump(true, "EDGE_CANDIDATE_SUCCESS edge=" + Fmt(e) +
                                    " attempt=" + std::to_string(attempt + 1));
        return true;
    }
    if (_debugTournamentEdgeJumps)
        DebugEdgeJump(false,
                      "EDGE_COLLIDER_SCAN_FAIL reason=no_candidate laneMisses=" + std::to_string(laneMisses) +
                          " forwardMisses=" + std::to_string(forwardMisses));
    return false;
}

// Used when the collider scan finds nothing. It takes a point the agent can probably walk to and
// requires it to be level with the current support.
bool IAPlayer::TryGetNavMeshEdgeJumpPosition(const Vector3& targetPosition, const Vector3& direction,
                                             float height, Vector3& edge) {
    if (!_navMeshAgent)
        return false;
    engine::NavMeshAgent& agent = *_navMeshAgent;
    Vector3 approach =
        transform().position() + direction * std::max(agent.stoppingDistance(), agent.radius() + 0.1f);
    // A partial path ends where the mesh runs out on the way to the target, which makes its last
    // corner a likely edge. Otherwise the point just ahead of the bot is used.
    if (agent.CalculatePath(targetPosition, _path) &&
        _path.status() == engine::NavMeshPathStatus::PathPartial && _path.corners().size() > 1)
        approach = _path.corners().back();
    const engine::NavMeshQueryFilter filter{agent.agentTypeID(), agent.areaMask()};
    engine::NavMeshHit hit;
    const float radius = std::max(_edgeJumpTriggerDistance + agent.stoppingDistance(), agent.radius() + 0.1f);
    if (!engine::NavMesh::SamplePosition(approach, hit, radius, filter)) {
        DebugEdgeJump(false, "NAVMESH_FALLBACK_FAIL reason=sample_miss");
        return false;
    }
    if (std::abs(hit.position.y - height) > EDGE_JUMP_HEIGHT_TOLERANCE) {
        DebugEdgeJump(false, "NAVMESH_FALLBACK_FAIL reason=height_mismatch");
        return false;
    }
    edge = hit.position;
    return true;
}

// Searches outwards from the edge for the nearest platform that is wide enough to stand on. Its
// height is not compared with the start, so it may be higher or lower within the reach of the
// surface probe.
bool IAPlayer::TryFindTournamentLandingPlatform(const engine::Collider* support, float height,
                                                const Vector3& edge, const Vector3& direction,
                                                RaycastHit& landing) {
    Vector3 d = Flat(direction);
    if (support == nullptr || d.SqrMagnitude() == 0.f)
        return false;
    d = d.Normalized();
    const float radius = _navMeshAgent ? _navMeshAgent->radius() : 0.f;
    const float step = std::max(0.05f, _edgeJumpScanStep);
    const float gap = std::max(_edgeJumpMinimumGap, 0.75f * radius);
    RaycastHit probe;
    const Vector3 middle = edge + d * (gap * 0.5f);
    // The middle of the required gap must be open. A floor far below does not matter, but a
    // surface about level with the edge or higher means that the bot could walk on or would meet a
    // step, so no jump is needed.
    if (TryGetSupportOnCollider(middle, support, height, probe) ||
        (TryGetWalkableSurfaceAt(middle, probe) && probe.point.y >= height - EDGE_JUMP_HEIGHT_TOLERANCE)) {
        DebugEdgeJump(false, "LANDING_REJECT reason=no_air_gap");
        return false;
    }
    const float farthest = std::max(_edgeJumpLandingSearchDistance, step + gap);
    const float width = std::max(1.5f * radius, 0.5f);
    const engine::NavMeshQueryFilter filter{_navMeshAgent ? _navMeshAgent->agentTypeID() : 0,
                                            _navMeshAgent ? _navMeshAgent->areaMask() : -1};
    // Starting at the gap, the samples advance by one step, for example 0.6, 0.85 and 1.1. The
    // small addition keeps rounding errors from dropping the last one.
    for (float x = gap; x <= farthest + 1e-4f; x += step) {
        RaycastHit first;
        if (!TryGetWalkableSurfaceAt(edge + d * x, first) || first.collider.Get() == support)
            continue;
        engine::NavMeshHit hit;
        // A surface without mesh nearby is useless as a landing, because UpdateTournamentEdgeJump
        // could not finish the jump there.
        if (!engine::NavMesh::SamplePosition(first.point, hit, std::max(2.f * radius, 0.5f), filter))
            continue;
        // A second probe further on must hit the same collider at nearly the same height. This
        // rules out thin walls and narrow ledges: with an agent radius of 0.5, the platform must
        // continue for another 0.75.
        RaycastHit second;
        if (TryGetWalkableSurfaceAt(edge + d * (x + width), second) && second.collider == first.collider &&
            std::abs(second.point.y - first.point.y) <= EDGE_JUMP_HEIGHT_TOLERANCE) {
            landing = first;
            DebugEdgeJump(false, "LANDING_PLATFORM_SUCCESS");
            return true;
        }
    }
    DebugEdgeJump(false, "LANDING_REJECT reason=search_exhausted");
    return false;
}

// Hands the bot from the agent to the physics body. The direction is validated before anything
// changes, so a false result leaves the preparation intact.
bool IAPlayer::StartTournamentPhysicsJump(const Vector3& direction, const Vector3& jumpPoint,
                                          const char* reason) {
    Vector3 d = Flat(direction);
    if (d.SqrMagnitude() == 0.f)
        return false;
    d = d.Normalized();
    transform().SetRotation(engine::Quaternion::LookRotation(d));
    _hasEdgeJumpTarget = false;
    _edgeJumpTargetPosition = jumpPoint;
    _isTournamentEdgeJumping = true;
    _isWaitingForEdgeJump = false;
    _edgeJumpCooldownUntil = Now() + 0.25f;
    // Stop disables the agent below, so its speed is read while it is still running.
    const float agentSpeed = _navMeshAgent ? _navMeshAgent->speed() : 0.f;
    // Agent and physics would both move the transform, so the agent has to be off before the body
    // becomes dynamic.
    Stop();
    if (_rigidbody) {
        _rigidbody->SetVelocity(Vector3::Zero());
        _rigidbody->SetAngularVelocity(Vector3::Zero());
        // A kinematic body ignores forces and gravity, so this must come before the launch
        // velocity and the impulse.
        _rigidbody->SetIsKinematic(false);
        _rigidbody->SetUseGravity(true);
        _rigidbody->SetVelocity(
            d * (std::max(0.f, agentSpeed) * std::max(0.f, _edgeJumpHorizontalSpeedMultiplier)));
        // The impulse adds to the horizontal velocity just set, and the body's mass divides it: 5
        // on a mass of 2 gives 2.5 upwards.
        _rigidbody->AddForce(Vector3::Up() * std::max(0.f, _edgeJumpVerticalImpulse),
                             engine::ForceMode::Impulse);
    }
    if (_debugTournamentEdgeJumps)
        DebugEdgeJump(true, std::string("JUMP_START reason=") + reason + " from=" + Fmt(jumpPoint));
    // The effect is decoration only. If a manager, the prefab or its root is absent, the jump goes
    // ahead without it.
    if (RESOURCESMANAGER && GAME && _character) {
        if (std::shared_ptr<engine::Prefab> fx = RESOURCESMANAGER->GetPrefab(ResourcesManager::JUMP_EFFECT);
            fx && fx->root()) {
            const Vector3 at =
                _character->checkFall ? _character->checkFall->position() : transform().position();
            if (engine::GameObject* o =
                    engine::Instantiate(*fx->root(), at, engine::Quaternion::Euler(-90.f, 0.f, 0.f)))
                if (GAME->trash())
                    o->transform().SetParent(GAME->trash(), true);
        }
    }
    if (_character)
        _character->JumpAnimation(-1);
    return true;
}

// Handles obstacles that the mesh does not include, where the agent would keep pushing along a
// path it considers clear. It returns false when nothing blocks the way, so callers can try
// something else.
bool IAPlayer::TryRerouteTournamentPoliceAroundObstacle(const Vector3& targetPosition) {
    if (!IsTournamentPoliceChase() || !AgentOnActiveMesh() || !IsValidTarget(_target.Get()))
        return false;
    const Vector3 d = Flat(targetPosition - transform().position());
    if (d.SqrMagnitude() == 0.f)
        return false;
    const Vector3 dir = d.Normalized();
    RaycastHit obstacle;
    if (!TryGetPhysicalObstacleAhead(dir, obstacle))
        return false;
    engine::NavMeshAgent& agent = *_navMeshAgent;
    const Vector3 side = Vector3::Cross(Vector3::Up(), dir).Normalized();
    const float r = std::max(3.f * agent.radius(), 0.75f);
    const Vector3 here = transform().position();
    // The near sides come before the wider ones. An agent radius of 0.25 gives offsets of 0.75 to
    // either side, then 1.125, and the first one with a complete path wins.
    const Vector3 candidates[] = {here + side * r, here - side * r, here + side * (1.5f * r),
                                  here - side * (1.5f * r)};
    const engine::NavMeshQueryFilter filter{agent.agentTypeID(), agent.areaMask()};
    for (const Vector3& c : candidates) {
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(c, hit, r, filter))
            continue;
        if (!agent.CalculatePath(hit.position, _path) ||
            _path.status() != engine::NavMeshPathStatus::PathComplete || _path.corners().size() <= 1)
            continue;
        agent.SetPath(_path);
        // Postponing the refresh gives the detour time to work. Otherwise the next step could set
        // the blocked route again.
        _refreshChase = Now() + ChaseRefreshInterval();
        if (_debugTournamentEdgeJumps)
            DebugEdgeJump(
                true, "OBSTACLE_REROUTE collider=" +
                          (obstacle.collider ? obstacle.collider->gameObject().name() : std::string("none")) +
                          " point=" + Fmt(obstacle.point) + " destination=" + Fmt(hit.position));
        return true;
    }
    return false;
}

// --- Probes ---------------------------------------------------------------------------------------

bool IAPlayer::TryGetGroundBelow(bool rejectAboveBody, RaycastHit& ground) {
    const Vector3 body = transform().position();
    // A wide sphere still finds the platform when the bot's centre already hangs slightly over its
    // edge, where a thin ray would miss.
    const float radius =
        std::max(GROUND_PROBE_RADIUS, 0.75f * (_navMeshAgent ? _navMeshAgent->radius() : 0.f));
    const float length = 3.f + GROUND_PROBE_EXTRA_DISTANCE;
    // The counters add up over both casts of this call and explain a failed probe in the debug
    // text. They do not affect the result.
    _lastGroundProbeHitCount = 0;
    _lastGroundProbeRejectedNormalCount = 0;
    _lastGroundProbeRejectedAboveBodyCount = 0;
    _lastGroundProbeHighestRejectedY = -engine::Mathf::Infinity;
    _lastGroundProbeRejectedCollider.clear();
    auto cast = [&](const Vector3& origin) {
        // The hit buffer is shared by the ground and surface probes, so a result must be copied
        // out before the next one runs. Hits beyond its capacity are not reported.
        const int n = engine::Physics::SphereCastNonAlloc(origin, radius, Vector3::Down(),
                                                          std::span(_edgeJumpProbeHits), length,
                                                          _groundLayerMask, kIgnoreTriggers);
        _lastGroundProbeHitCount += n;
        bool found = false;
        for (int i = 0; i < n; ++i) {
            const RaycastHit& h = _edgeJumpProbeHits[static_cast<size_t>(i)];
            if (h.normal.y < MIN_GROUND_NORMAL_Y) {
                ++_lastGroundProbeRejectedNormalCount;
                continue;
            }
            // Surfaces well above the body, such as an upper platform the bot is passing under,
            // cannot be what carries it. The landing check turns this off and makes its own height
            // test.
            if (rejectAboveBody && h.point.y > body.y + MAX_SUPPORT_HEIGHT_ABOVE_BODY) {
                ++_lastGroundProbeRejectedAboveBodyCount;
                if (h.point.y > _lastGroundProbeHighestRejectedY) {
                    _lastGroundProbeHighestRejectedY = h.point.y;
                    if (_debugTournamentEdgeJumps && h.collider)
                        _lastGroundProbeRejectedCollider = h.collider->gameObject().name();
                }
                continue;
            }
            // Hits arrive in no guaranteed order, so the nearest is sought explicitly. The found
            // flag comes first because the caller's hit holds no meaningful distance yet.
            if (!found || h.distance < ground.distance) {
                ground = h;
                found = true;
            }
        }
        return found;
    };
    // The cast starts half a unit up so that ground at foot level lies below its origin. The
    // marker used for fall checks is preferred, with the body's own position as the second try.
    const Vector3 first = (_character && _character->checkFall ? _character->checkFall->position() : body) +
                          Vector3::Up() * 0.5f;
    if (cast(first))
        return true;
    const Vector3 second = body + Vector3::Up() * 0.5f;
    // If both origins are practically the same point, the second cast would only repeat the first,
    // so it is skipped.
    return Vector3::Distance(first, second) > 0.01f && cast(second);
}

bool IAPlayer::TryGetSupportOnCollider(const Vector3& point, const engine::Collider* support, float height,
                                       RaycastHit& hit) {
    if (support == nullptr)
        return false;
    const engine::Bounds b = support->bounds();
    // The ray starts above the bot and the collider's top and reaches past its underside. With the
    // bot at height 1 and a collider from 0 to 1, it starts at 3 and is 3.5 long. The height of
    // the given point is not used.
    const float startY = std::max(transform().position().y + 2.f, b.max().y + 0.1f);
    const float length = std::max(3.f, startY - b.min().y + 0.5f);
    const int n = engine::Physics::RaycastNonAlloc(Vector3(point.x, startY, point.z), Vector3::Down(),
                                                   std::span(_edgeJumpProbeHits), length, _groundLayerMask,
                                                   kIgnoreTriggers);
    bool found = false;
    for (int i = 0; i < n; ++i) {
        const RaycastHit& h = _edgeJumpProbeHits[static_cast<size_t>(i)];
        // All three tests are needed: the collider must be the same, the surface flat enough, and
        // the height close to the reference. The last one rejects another storey of the same mesh.
        if (h.collider.Get() != support || h.normal.y < MIN_GROUND_NORMAL_Y ||
            std::abs(h.point.y - height) > EDGE_JUMP_HEIGHT_TOLERANCE)
            continue;
        if (!found || h.distance < hit.distance) {
            hit = h;
            found = true;
        }
    }
    return found;
}

bool IAPlayer::TryGetWalkableSurfaceAt(const Vector3& point, RaycastHit& hit) {
    // The ray starts 4 above the higher of the bot and the point and is 12 long. With both at
    // height 0 it covers 4 down to -8, which also limits how deep a landing can be.
    const float startY = std::max(transform().position().y + 4.f, point.y + 4.f);
    const int n = engine::Physics::RaycastNonAlloc(Vector3(point.x, startY, point.z), Vector3::Down(),
                                                   std::span(_edgeJumpProbeHits), 12.f, _groundLayerMask,
                                                   kIgnoreTriggers);
    bool found = false;
    for (int i = 0; i < n; ++i) {
        const RaycastHit& h = _edgeJumpProbeHits[static_cast<size_t>(i)];
        // Units are left out so that somebody's head is never mistaken for a platform.
        if (h.normal.y < MIN_GROUND_NORMAL_Y || BelongsToUnit(h.collider.Get()))
            continue;
        if (!found || h.distance < hit.distance) {
            hit = h;
            found = true;
        }
    }
    return found;
}

bool IAPlayer::TryGetPhysicalObstacleAhead(const Vector3& direction, RaycastHit& hit) {
    const engine::NavMeshAgent* agent = _navMeshAgent.Get();
    const float r = agent ? std::max(0.05f, 0.9f * agent->radius()) : 0.15f;
    // Builds a capsule slightly smaller than the agent that stands on the bot's position. With a
    // radius of 0.5 and a height of 2, it is 0.45 wide in radius, reaches 1.6 high and is swept
    // 1.5 forward.
    const float halfHeight = std::max(agent ? 0.8f * agent->height() : 1.2f, 2.f * r) * 0.5f;
    const Vector3 centre = transform().position() + Vector3::Up() * halfHeight;
    const Vector3 offset = Vector3::Up() * std::max(0.f, halfHeight - r);
    const float distance = agent ? std::max(0.75f, 3.f * agent->radius()) : 1.f;
    const auto hits =
        engine::Physics::CapsuleCastAll(centre + offset, centre - offset, r, direction, distance,
                                        engine::Physics::kDefaultRaycastLayers, kIgnoreTriggers);
    bool found = false;
    for (const RaycastHit& h : hits) {
        const engine::Collider* c = h.collider.Get();
        // Surfaces whose normal points up by 0.65 or more, tilted by less than about 49 degrees,
        // are treated as slopes and not as walls. Units are skipped because the target itself must
        // not trigger a detour.
        if (c == nullptr || h.normal.y >= 0.65f || BelongsToUnit(c))
            continue;
        if (c->transform().IsChildOf(transform()))
            continue;
        if (!found || h.distance < hit.distance) {
            hit = h;
            found = true;
        }
    }
    return found;
}

// --- Diagnostics ----------------------------------------------------------------------------------

void IAPlayer::DebugEdgeJump(bool decision, const std::string& event) {
    // Decisions are logged every time, while repeated status messages share one timer. Within an
    // interval only the first status event gets through, whichever method sent it.
    if (!_debugTournamentEdgeJumps)
        return;
    const float now = Now();
    if (!decision) {
        if (now < _nextEdgeJumpDebugTime)
            return;
        _nextEdgeJumpDebugTime = now + std::max(0.05f, _edgeJumpDebugInterval);
    }
    // Indexed by the numeric state, so the order must follow the States enum. A new state needs an
    // entry here, or the lookup runs past the end of the array.
    static const char* const kStates[] = {"None", "Idle", "Move", "Chase", "Focus"};
    std::string line =
        "[TournamentPoliceJump] " + gameObject().name() + "#" + std::to_string(GetInstanceID()) +
        " frame=" + std::to_string(engine::Time::FrameCount()) + " time=" + Fmt(now) +
        " state=" + kStates[static_cast<int>(_state)] + " position=" + Fmt(transform().position());
    line += std::string(" canChase=") + Bool(canChase);
    TournamentManager* t = TournamentManager::Instance.Get();
    line += t == nullptr ? std::string(" tournament=null")
                         : std::string(" tournamentActive=") + Bool(TournamentRoundActive());
    line += !GAME ? std::string(" game=null") : " gameState=" + std::string(GameStateName(GAME->state()));
    if (!_target) {
        line += " target=null";
    } else {
        const Vector3 tp = _target->transform().position();
        line += " target=" + _target->gameObject().name() + "#" + std::to_string(_target->GetInstanceID()) +
                " targetAlive=" + Bool(_target->isAlive()) + " targetPosition=" + Fmt(tp) +
                " targetDistance=" + Fmt(Vector3::Distance(tp, transform().position())) +
                " targetVerticalDelta=" + Fmt(tp.y - transform().position().y);
    }
    if (!_navMeshAgent) {
        line += " nav=null";
    } else {
        const engine::NavMeshAgent& a = *_navMeshAgent;
        // Path details have meaning only on the mesh, so the remaining distance and the path flag
        // are read only when this is true and otherwise appear as 0.00 and false.
        const bool on = a.isOnNavMesh();
        line += std::string(" navEnabled=") + Bool(a.enabled()) +
                " navActive=" + Bool(a.isActiveAndEnabled()) + " navOnMesh=" + Bool(on) +
                " navStopped=" + Bool(a.isStopped()) + " pathPending=" + Bool(a.pathPending()) +
                " hasPath=" + Bool(on && a.hasPath()) +
                " pathStatus=" + std::to_string(static_cast<int>(a.pathStatus())) +
                " remaining=" + Fmt(on ? a.remainingDistance() : 0.f) +
                " destination=" + Fmt(a.destination()) + " stopping=" + Fmt(a.stoppingDistance()) +
                " speed=" + Fmt(a.speed()) + " velocity=" + Fmt(a.velocity()) +
                " desiredVelocity=" + Fmt(a.desiredVelocity()) + " areaMask=" + std::to_string(a.areaMask());
    }
    line += " " + event;
    engine::Log::Info(line, this);
}

} // namespace Karvex
