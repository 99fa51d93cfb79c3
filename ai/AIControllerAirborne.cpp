// The racer off the plain navigation walk: leaving and touching the ground, the physics state,
// jumps, edge jumps, climbing, stuck recovery and the tournament protection.

#include "ai/AIAnimationHandler.h"
#include "ai/AICharacter.h"
#include "ai/AIController.h"
#include "ai/AIPathHandler.h"
#include "ai/Bot.h"
#include "ai/IAPlayer.h"
#include "ai/RacerRules.h"
#include "ai/TournamentProtectionBreakContext.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyTweens.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "game/MenuGame.h"
#include "game/ResourcesManager.h"
#include "game/Unit.h"
#include "player/Climbable.h"
#include "tournament/manager/TournamentManager.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Karvex {

using engine::Vector3;

namespace {

// Used by the ground and edge probes, so a trigger volume is never taken for floor. The climb rays
// leave this argument out and follow the engine's default for triggers.
constexpr auto kIgnoreTriggers = engine::QueryTriggerInteraction::Ignore;

// Reads as false while no manager exists, so the short overloads below act as if no tournament
// were on.
bool TournamentRunning() {
    return TournamentManager::Instance && TournamentManager::Instance->IsActive();
}

} // namespace

// Only a change of value has an effect, so a probe repeating the same answer costs nothing. While
// climbing, the value is stored without landing or taking off. The flag is written last, so Land,
// SetStatePhysics and Jump all run with the old value still in place.
void AIController::SetIsGrounded(bool grounded) {
    if (grounded != _isGrounded && !_isClimbing) {
        if (grounded) {
            Land();
        } else {
            // The state comes first: it makes the body dynamic and overwrites its velocity with a
            // vertical speed of 0. An impulse given before it would be lost.
            SetStatePhysics();
            Jump();
        }
    }
    _isGrounded = grounded;
}

void AIController::SetStatePhysics() {
    if (!_isActive)
        return;
    if (_animHandler)
        _animHandler->ResetAnimSlide();
    // Facing and speed are read before ResetState leaves the previous state and switches the agent
    // off.
    const Vector3 facing = Facing();
    // The agent's speed setting (buff included): a racer stopped at an edge still jumps forward.
    const float s = _agent ? _agent->speed() : _configuredSpeed;
    ResetState();
    _isUsingPhysics = true;
    if (_capsuleCollider)
        _capsuleCollider->SetEnabled(true);
    if (_rigBody) {
        _rigBody->SetIsKinematic(false);
        // Only the horizontal part is set, so the height of a jump comes from the impulse alone.
        // Facing (0, 0, 1) at speed 6 gives (0, 0, 6).
        _rigBody->SetVelocity({facing.x * s, 0.f, facing.z * s});
    }
    _groundedGroundMissTimer = 0.f;
    _physicsRecoveryTimer = 0.f;
    _groundCastWait = 0.f;
    _groundCheckTimer = 0.f;
    // Reference point of the stuck check. With the timer at zero, the recovery delay starts
    // counting from take-off.
    _physicsRecoveryPosition = Position();
    // A target left over from this take-off would make the next PrepareEdgeJumpApproach return at
    // once with the old edge.
    _isWaitingForEdgeJump = false;
    _hasEdgeJumpTarget = false;
    _hasEdgeJumpDirection = false;
    SetStateAction(&AIController::PhysicStateUpdate, "PhysicStateUpdate");
}

void AIController::SpawnJumpEffect() {
    if (!RESOURCESMANAGER || !GAME)
        return;
    std::shared_ptr<engine::Prefab> prefab = RESOURCESMANAGER->GetPrefab(ResourcesManager::JUMP_EFFECT);
    if (!prefab || !prefab->root())
        return;
    engine::GameObject* fx =
        engine::Instantiate(*prefab->root(), Position(), engine::Quaternion::Euler(-90.f, 0.f, 0.f));
    // Parented under the trash object rather than the racer, so the effect stays at the take-off
    // point while the racer flies on.
    if (fx && GAME->trash())
        fx->transform().SetParent(GAME->trash(), true);
}

// Expects a dynamic body, as forces do not move a kinematic one; both callers here enter the
// physics state first. The force is an impulse, so the speed gained is force divided by mass: 5 on
// a mass of 1 adds 5 units per second.
void AIController::Jump(std::optional<float> force) {
    if (_rigBody)
        _rigBody->AddForce({0.f, force.value_or(_jumpForce), 0.f}, engine::ForceMode::Impulse);
    if (_animHandler)
        _animHandler->SetAnimJump();
    SpawnJumpEffect();
}

// Ends the physics state by going back to navigation. During a climb only the animation plays,
// because ClimbStateUpdate hands over to navigation itself.
void AIController::Land() {
    if (_animHandler)
        _animHandler->SetAnimLanding();
    if (_isClimbing)
        return;
    // Done before SetStateNavigation, so that navigation starts from a destination corrected for
    // where the racer actually came down.
    if (_pathHandler && _hasDestination)
        _aIDestinationInfo = _pathHandler->ComputePathCorrection(_aIDestinationInfo, Position());
    SetStateNavigation();
}

void AIController::ForcedJump(float jumpForce, const Vector3& overrideDirection) {
    // Written directly because SetIsGrounded(false) would also call Jump with the default force,
    // adding a second impulse to the pad's own.
    _isGrounded = false;
    SetStatePhysics();
    if (overrideDirection.SqrMagnitude() > 0.f)
        transform().SetRotation(engine::Quaternion::LookRotation(overrideDirection, Vector3::Up()));
    Jump(RacerRules::ForcedJumpImpulse(jumpForce));
}

// The two directions are treated differently. In the air, one accepted landing hit is enough to
// land. On the ground, a miss must persist for the grace time, and even then the racer does not
// jump yet: it only picks an edge to walk to.
void AIController::GroundCheck() {
    if (!_isGrounded) {
        _groundedGroundMissTimer = 0.f;
        SetIsGrounded(ProbeLanding());
        return;
    }
    if (ProbeGroundAhead()) {
        _groundedGroundMissTimer = 0.f;
        return;
    }
    // Any hit resets the timer, so only misses in a row add up. With a delta of 0.016 and a grace
    // time of 0.04, the third miss (0.048) starts the approach.
    _groundedGroundMissTimer += engine::Time::DeltaTime();
    if (_groundedGroundMissTimer >= _groundedGroundMissGraceTime) {
        _groundedGroundMissTimer = 0.f;
        PrepareEdgeJumpApproach();
    }
}

bool AIController::AcceptProbeHit(const engine::RaycastHit& hit) const {
    const engine::Collider* c = hit.collider.Get();
    // The minimum of 0.5 is the cosine of 60 degrees, so slopes steeper than that, walls and
    // undersides are not ground.
    if (!c || hit.normal.y < MIN_GROUND_NORMAL_Y)
        return false;
    // Runners are no ground: racers, bot bodies and bot brains.
    const engine::GameObject& go = c->gameObject();
    return !go.GetComponentInParent<AIController>(true) && !go.GetComponentInParent<Bot>(true) &&
           !go.GetComponentInParent<IAPlayer>(true);
}

// Casts down from the jump point and measures the drop against the height of the feet, not against
// the ray's origin. With the feet at y 10, ground at 9.8 counts as walkable, while 9.6 is more
// than 0.3 lower and counts as a miss.
bool AIController::ProbeGroundAhead() {
    const Vector3 origin = _jumpRaycastPos ? _jumpRaycastPos->position() : Position() + Vector3::Up() * 0.5f;
    const float floorY = (_fallRaycastPos ? _fallRaycastPos->position() : Position()).y;
    const int n = engine::Physics::RaycastNonAlloc(origin, Vector3::Down(), std::span(_jumpProbeHits),
                                                   _jumpRaycastLength, _groundLayerMask, kIgnoreTriggers);
    // All hits are tried, because the nearest one may be another runner with real ground beneath
    // it.
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit& hit = _jumpProbeHits[static_cast<size_t>(i)];
        if (AcceptProbeHit(hit) && hit.point.y >= floorY - MAX_GROUND_DROP_WITHOUT_JUMP)
            return true;
    }
    return false;
}

// Casts a small sphere, which still finds a ledge that a thin ray would slip past. hitOut is
// written only on success and then holds the first accepted hit.
bool AIController::ProbeLanding(engine::RaycastHit* hitOut) {
    const float r = std::max(0.01f, _groundProbeRadius);
    const Vector3 feet = _fallRaycastPos ? _fallRaycastPos->position() : Position();
    // The sphere starts 0.02 clear of the feet, since a sphere cast does not report colliders it
    // already overlaps at the start. With the default radius 0.15 and length 0.15 + 0.2, its
    // underside reaches 0.33 below the feet.
    const Vector3 origin = feet + Vector3::Up() * (r + 0.02f);
    const int n = engine::Physics::SphereCastNonAlloc(
        origin, r, Vector3::Down(), std::span(_groundProbeHits),
        _groundProbeExtraDistance + std::max(0.f, _fallRaycastLength), _groundLayerMask, kIgnoreTriggers);
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit& hit = _groundProbeHits[static_cast<size_t>(i)];
        if (AcceptProbeHit(hit)) {
            if (hitOut)
                *hitOut = hit;
            return true;
        }
    }
    return false;
}

void AIController::PhysicStateUpdate() {
    if (!_rigBody)
        return;
    Vector3 v = _rigBody->velocity();
    // Only falling is capped; upward speed from jumps and pads is left alone.
    if (v.y < -_maxFallSpeed) {
        v.y = -_maxFallSpeed;
        _rigBody->SetVelocity(v);
    }
    // After a recovery the racer is in navigation with a kinematic body, so the boost code must
    // not write a velocity in the same step.
    if (TryRecoverFromStuck())
        return;
    UpdateBodySpeedBuff();
}

// Counts in fixed steps, so it belongs to the physics step. The boost has two phases: a hold,
// where only the duration runs down, and an easing phase, where the horizontal velocity is
// rewritten along the facing each step.
void AIController::UpdateBodySpeedBuff() {
    SpeedBoost& b = _speedBoost;
    if (!b.isSpeedBuffed || !_rigBody)
        return;
    const float step = engine::Time::FixedDeltaTime();
    if (!b.isSlowing) {
        b.speedBuffDuration -= step;
        if (b.speedBuffDuration <= 0.f)
            b.isSlowing = true;
        return;
    }
    // The vertical speed is carried over unchanged, so easing the boost does not disturb the jump
    // arc or the fall.
    const float vy = _rigBody->velocity().y;
    const Vector3 facing = Facing();
    if (b.slowingElapsedTime <= b.speedBuffSlow) {
        const Vector3 v = facing * RacerRules::SpeedBuffEase(b.initialSpeedBuff, _configuredSpeed,
                                                             b.slowingElapsedTime, b.speedBuffSlow) +
                          Vector3::Up() * vy;
        if (v.SqrMagnitude() > 0.f)
            _rigBody->SetVelocity(v);
        // Falls through to the end in the same step once the time is used up. With a slow time of
        // 0.05 and steps of 0.02, the eased speed is set at 0, 0.02 and 0.04; the clock then reads
        // 0.06 and the boost ends.
        b.slowingElapsedTime += step;
        if (b.slowingElapsedTime <= b.speedBuffSlow)
            return;
    }
    b.isSlowing = false;
    b.isSpeedBuffed = false;
    _rigBody->SetVelocity(facing * _configuredSpeed + Vector3::Up() * vy);
    // The agent is reset too, because SetStatePhysics takes the next take-off speed from it.
    if (_agent)
        _agent->SetSpeed(_configuredSpeed);
}

// Covers a racer that hangs on geometry without the landing probe finding ground. It must stay
// almost still for the whole recovery delay before it is moved onto the navigation mesh.
bool AIController::TryRecoverFromStuck() {
    if (!_isUsingPhysics || !_isActive || _isClimbing || !_pathHandler || !_hasDestination || !_rigBody)
        return false;
    const Vector3 here = Position();
    // The limits are squared: a speed of 0.2 units per second and a distance of 0.02 units. The
    // reference point stays put while the timer runs, so even a slow creep adds up and restarts
    // the wait.
    if (_rigBody->velocity().SqrMagnitude() <= 0.04f &&
        (here - _physicsRecoveryPosition).SqrMagnitude() <= 0.0004f) {
        _physicsRecoveryTimer += engine::Time::FixedDeltaTime();
        if (_physicsRecoveryTimer < _physicsRecoveryDelay)
            return false;
        engine::NavMeshHit hit;
        // If no mesh lies within 0.75, or it is too far above or below, control drops to the reset
        // below and the next attempt waits a full delay again.
        if (engine::NavMesh::SamplePosition(here, hit, 0.75f, engine::NavMesh::AllAreas) &&
            std::abs(hit.position.y - here.y) <= _physicsRecoveryMaxVerticalOffset) {
            // Motion is cleared while the body is still dynamic, before navigation makes it
            // kinematic.
            _rigBody->SetVelocity(Vector3::Zero());
            _rigBody->SetAngularVelocity(Vector3::Zero());
            _rigBody->SetPosition(hit.position);
            engine::Physics::SyncTransforms();
            SetStateNavigation();
            engine::Log::Info("[AIController] " + Label() + " was stuck in the air and is back on the mesh",
                              this);
            return true;
        }
    }
    _physicsRecoveryTimer = 0.f;
    _physicsRecoveryPosition = here;
    return false;
}

Vector3 AIController::GetHorizontalDirection(const Vector3& from, const Vector3& to) {
    return RacerRules::HorizontalDirection(from, to);
}

// Returns a horizontal unit vector, or zero when no source gives one; callers treat zero as "no
// jump". A destination 3 to the side and 4 ahead gives (0.6, 0, 0.8).
Vector3 AIController::GetJumpDirectionToDestination() const {
    const Vector3 here = Position();
    Vector3 v = Vector3::Zero();
    if (_hasDestination)
        v = {_aIDestinationInfo.Position.x - here.x, 0.f, _aIDestinationInfo.Position.z - here.z};
    // Under 0.2 units (0.04 squared) the destination is too close to give a steady direction, so
    // the agent's desired velocity is used, and after that the facing.
    if (v.SqrMagnitude() < 0.04f && _agent && _agent->isActiveAndEnabled()) {
        const Vector3 d = _agent->desiredVelocity();
        v = {d.x, 0.f, d.z};
    }
    if (v.SqrMagnitude() < 0.04f) {
        const Vector3 f = Facing();
        v = {f.x, 0.f, f.z};
    }
    return v.SqrMagnitude() < 0.0001f ? Vector3::Zero() : v.Normalized();
}

// Chooses a point on the rim of the ground underfoot and sends the agent there;
// TryJumpFromBlockedEdge makes the jump on arrival. Returns true when a target is set, whether new
// or already chosen.
bool AIController::PrepareEdgeJumpApproach(std::optional<Vector3> direction) {
    if (!direction) {
        if (_hasEdgeJumpTarget)
            return true;
        return PrepareEdgeJumpApproach(GetJumpDirectionToDestination());
    }
    // An existing target is kept: picking again would draw a new random edge and make the racer
    // weave.
    if (!_isGrounded || _isClimbing || !AgentOnActiveMesh() || _hasEdgeJumpTarget)
        return _hasEdgeJumpTarget;
    const Vector3 d = RacerRules::Flatten(*direction);
    if (d.SqrMagnitude() == 0.f)
        return false;
    // Stored before the steps that can fail, so StartEdgeJump can use this direction even when no
    // edge was found.
    _edgeJumpDirection = d;
    _hasEdgeJumpDirection = true;
    engine::RaycastHit hit;
    // The landing probe serves here to identify the collider being stood on and its surface
    // height.
    if (!ProbeLanding(&hit))
        return false;
    engine::Collider* support = hit.collider.Get();
    const float h = hit.point.y;
    Vector3 edge;
    if (!TryGetRandomEdgeJumpPosition(support, h, d, edge))
        return false;
    engine::NavMeshHit onMesh;
    // A navigation mesh stops about one agent radius short of a real edge, so the search must
    // reach at least that far back. An agent radius of 0.5 gives a search radius of at least 0.6.
    const float radius = std::max(_edgeJumpTriggerDistance + AgentStoppingDistance(), AgentRadius() + 0.1f);
    // The height test rejects mesh belonging to another level above or below the support.
    if (!engine::NavMesh::SamplePosition(edge, onMesh, radius, _agent->areaMask()) ||
        std::abs(onMesh.position.y - h) > EDGE_JUMP_HEIGHT_TOLERANCE)
        return false;
    // Aimed again from the chosen edge point, since the sideways shift changes the angle to the
    // destination. Without a destination the approach direction is kept.
    const Vector3 toward =
        _hasDestination ? _aIDestinationInfo.Position : onMesh.position + _edgeJumpDirection;
    const Vector3 jump = GetHorizontalDirection(onMesh.position, toward);
    if (jump.SqrMagnitude() > 0.f)
        _edgeJumpDirection = jump;
    _isWaitingForEdgeJump = true;
    _hasEdgeJumpTarget = true;
    _edgeJumpTargetPosition = onMesh.position;
    _agent->SetDestination(onMesh.position);
    return true;
}

// Spreads racers along the edge instead of sending them all to one spot. It measures how far the
// support extends to both sides, picks a sideways offset pulled towards the destination, then
// walks forward to the rim. Up to 8 tries are made, and edgePosition is written only on success.
bool AIController::TryGetRandomEdgeJumpPosition(engine::Collider* support, float supportHeight,
                                                const Vector3& direction, Vector3& edgePosition) {
    if (!support)
        return false;
    const Vector3 lateral = RacerRules::Flatten(Vector3::Cross(Vector3::Up(), direction));
    if (lateral.SqrMagnitude() == 0.f)
        return false;
    const Vector3 o = Position();
    const float step = std::max(0.05f, _edgeJumpScanStep);
    const float left = FindSupportReach(o, lateral * -1.f, support, supportHeight, step);
    const float right = FindSupportReach(o, lateral, support, supportHeight, step);
    const float inset = std::max({_edgeJumpLateralInset, AgentRadius(), 0.f});
    // Offsets along lateral, negative to the left. A reach of 3 left and 2 right with an inset of
    // 0.5 gives -2.5 to 1.5. On a support narrower than two insets, lo ends up above hi.
    const float lo = inset - left, hi = right - inset;
    const Vector3 destination = _hasDestination ? _aIDestinationInfo.Position : o + direction;
    // The destination's sideways offset, limited to the usable range: 4 becomes 1.5 in a range of
    // -2.5 to 1.5. The min and max pair also stays defined when lo exceeds hi, where std::clamp
    // would not be; the result is then hi.
    const float preferred = std::min(std::max(Vector3::Dot(lateral, destination - o), lo), hi);
    const float bias = engine::Mathf::Clamp01(_edgeJumpLandingBias);
    for (int attempt = 0; attempt < EDGE_JUMP_RANDOM_POSITION_ATTEMPTS; ++attempt) {
        float s = lo <= hi ? engine::Random::Range(lo, hi) : 0.f;
        // With a bias of 0.75, a random -1.5 and a preferred 1.5 give -1.5 + 0.75 * 3 = 0.75. A
        // bias of 1 sends every try to the preferred offset, 0 leaves it fully random.
        s += bias * (preferred - s);
        const Vector3 candidate = o + lateral * s;
        if (!TryGetSupportOnCollider(candidate, support, supportHeight))
            continue;
        const float forward =
            std::max(0.f, FindSupportReach(candidate, direction, support, supportHeight, step) -
                              _edgeJumpForwardInset);
        Vector3 edge = candidate + direction * forward;
        edge.y = o.y;
        // Pulling back by the inset can land between two probed points, so the final spot is
        // tested itself.
        if (TryGetSupportOnCollider(edge, support, supportHeight)) {
            edgePosition = edge;
            return true;
        }
    }
    return false;
}

// Distance that can be covered from origin before the support first ends. The walk stops at the
// first miss, so ground beyond a gap does not count, and a miss on the first probe gives 0. The
// step must be above zero; the caller keeps it at 0.05 or more.
float AIController::FindSupportReach(const Vector3& origin, const Vector3& direction,
                                     engine::Collider* support, float supportHeight, float step) {
    const float scan = GetSupportScanDistance(origin, direction, support, step);
    const int probes = static_cast<int>(std::ceil(scan / step));
    float reach = 0.f;
    for (int i = 1; i <= probes; ++i) {
        // The last probe is cut to the scan distance: a scan of 1.1 with step 0.25 makes 5 probes,
        // the last at 1.1 instead of 1.25.
        const float distance = std::min(static_cast<float>(i) * step, scan);
        if (!TryGetSupportOnCollider(origin + direction * distance, support, supportHeight))
            break;
        reach = distance;
    }
    return reach;
}

float AIController::GetSupportScanDistance(const Vector3& origin, const Vector3& direction,
                                           engine::Collider* support, float step) const {
    if (!support)
        return step;
    const engine::Bounds b = support->bounds();
    return RacerRules::SupportScanDistance(origin, direction, b.center, b.extents, step,
                                           _edgeJumpMaxScanDistance);
}

// Tells whether this very collider has standable ground at the point, near the given height. It
// reuses _jumpProbeHits, so hits from an earlier probe are gone after the call.
bool AIController::TryGetSupportOnCollider(const Vector3& point, engine::Collider* support,
                                           float supportHeight) {
    if (!support)
        return false;
    const engine::Bounds b = support->bounds();
    // Starts above the collider's top and ends below its bottom, wherever the racer stands. With
    // the racer at y 5 and bounds from 0 to 6, the ray starts at 7 and runs 7.5, down to -0.5.
    const float startY = std::max(Position().y + 2.f, b.max().y + 0.1f);
    const float length = std::max(_jumpRaycastLength + 1.f, startY - b.min().y + 0.5f);
    const int n = engine::Physics::RaycastNonAlloc({point.x, startY, point.z}, Vector3::Down(),
                                                   std::span(_jumpProbeHits), length, _groundLayerMask,
                                                   kIgnoreTriggers);
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit& hit = _jumpProbeHits[static_cast<size_t>(i)];
        // Other colliders in the way are skipped rather than ending the search. The height limit
        // keeps a lower or higher tier of the same collider from passing as the same floor.
        if (hit.collider.Get() == support && hit.normal.y >= MIN_GROUND_NORMAL_Y &&
            std::abs(hit.point.y - supportHeight) <= 0.5f)
            return true;
    }
    return false;
}

bool AIController::TryJumpFromBlockedEdge() {
    if (!_isGrounded || _isClimbing || !AgentOnActiveMesh() || _agent->pathPending() ||
        !_isWaitingForEdgeJump)
        return false;
    // A chosen edge is measured in a straight line; without one, the remaining path length stands
    // in.
    float distance = 0.f;
    if (_hasEdgeJumpTarget)
        distance = Vector3::Distance(Position(), _edgeJumpTargetPosition);
    else if (_agent->hasPath() && std::isfinite(_agent->remainingDistance()))
        distance = _agent->remainingDistance();
    else
        return false; // a path with too many corners measures infinite: wait for a better one
    // The agent may halt at its stopping distance, so a shorter trigger distance alone might never
    // be reached.
    if (distance > std::max(AgentStoppingDistance(), _edgeJumpTriggerDistance))
        return false;
    return StartEdgeJump();
}

bool AIController::StartEdgeJump() {
    if (!_isGrounded || _isClimbing)
        return false;
    const Vector3 d = _hasEdgeJumpDirection ? _edgeJumpDirection : GetJumpDirectionToDestination();
    if (d.SqrMagnitude() == 0.f)
        return false;
    // Turned before leaving the ground, because SetStatePhysics builds the launch velocity from
    // the facing.
    transform().SetRotation(engine::Quaternion::LookRotation(d, Vector3::Up()));
    _isWaitingForEdgeJump = false;
    _hasEdgeJumpTarget = false;
    _hasEdgeJumpDirection = false;
    SetIsGrounded(false);
    return true;
}

// Decides whether the wall can be climbed and, if so, turns the racer to it and stores _climbTop.
// It does not start the climb. A refusal leaves rotation and _climbTop as they were.
bool AIController::CheckClimb(engine::Collider* wall) {
    if (!wall)
        return false;
    const Vector3 origin = _wallRayCastPos ? _wallRayCastPos->position() : Position() + Vector3::Up();
    const Vector3 toward = wall->ClosestPoint(origin) - origin;
    engine::RaycastHit hit;
    // The vector is zero when the origin lies inside the collider, as its closest point is then
    // the origin itself.
    if (toward.SqrMagnitude() == 0.f ||
        !engine::Physics::Raycast(origin, toward.Normalized(), hit, 1.5f, _groundLayerMask))
        return false;
    // Compares the facing with the direction into the wall, so a racer running along the wall or
    // away from it does not start climbing.
    if (Vector3::Angle(Facing(), hit.normal * -1.f) >= 85.f)
        return false;
    Vector3 top;
    if (!GetTopSpot(wall, top))
        return false;
    // One unit above the top must be free, or the racer would be pulled up into a ceiling.
    if (engine::Physics::Raycast(top, Vector3::Up(), 1.f, _groundLayerMask))
        return false;
    transform().SetRotation(engine::Quaternion::LookRotation(hit.normal * -1.f, Vector3::Up()));
    _climbTop = top;
    return true;
}

// Looks for the standing spot by casting up from just inside the wall and measuring the free space
// under each surface met. When nothing settles it on the way up, a cast from above finds the top.
// topSpot is written only on success.
bool AIController::GetTopSpot(engine::Collider* wall, Vector3& topSpot) {
    const Vector3 origin = _wallRayCastPos ? _wallRayCastPos->position() : Position() + Vector3::Up();
    const Vector3 toward = wall->ClosestPoint(origin) - origin;
    engine::RaycastHit hit;
    if (toward.SqrMagnitude() == 0.f || !engine::Physics::Raycast(origin, toward.Normalized(), hit,
                                                                  engine::Mathf::Infinity, _groundLayerMask))
        return false;
    // A quarter unit behind the face, so the vertical rays run through the wall's body and not
    // along its surface.
    const Vector3 inside = hit.point - hit.normal * 0.25f;
    // Caps how many stacked objects are examined, and never exceeds the hit buffer.
    const size_t limit =
        static_cast<size_t>(std::clamp(_climbObjectLimit, 0, static_cast<int>(_jumpProbeHits.size())));
    const int n = engine::Physics::RaycastNonAlloc(
        inside, Vector3::Up(), std::span(_jumpProbeHits).first(limit), _climbMaxHeight, _groundLayerMask);
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit& above = _jumpProbeHits[static_cast<size_t>(i)];
        if (!above.collider)
            continue;
        engine::RaycastHit below;
        if (!engine::Physics::Raycast(above.point + Vector3::Up() * 0.1f, Vector3::Down(), below,
                                      _climbMaxHeight, _groundLayerMask))
            return false;
        const float gap = Vector3::Distance(above.point, below.point);
        // With the defaults, a gap of 2.5 is room to stand and gives the spot, 1.2 is too low and
        // refuses the climb, and 0.2 counts as stacked objects, so the search goes on upwards.
        if (gap > _climbMinCeilingHeight) {
            topSpot = below.point;
            return true;
        }
        if (gap > _climbMaxGapSize || (i == 0 && above.collider->GetComponent<Climbable>()))
            return false;
    }
    engine::RaycastHit top;
    // The cast ends 0.05 above the inner point, so the top found lies between that and the maximum
    // climb height plus 0.05.
    if (!engine::Physics::Raycast(inside + Vector3::Up() * (_climbMaxHeight + 0.05f), Vector3::Down(), top,
                                  _climbMaxHeight, _groundLayerMask))
        return false;
    topSpot = top.point;
    return true;
}

// Needs a successful CheckClimb beforehand, since ClimbStateUpdate rises towards the _climbTop
// stored there.
void AIController::SetStateClimb() {
    if (!_isActive)
        return;
    ResetState();
    _isClimbing = true;
    // _isClimbing is already true, so SetIsGrounded would only store the flag; the landing
    // animation is therefore played here.
    if (!_isGrounded) {
        _isGrounded = true;
        if (_animHandler)
            _animHandler->SetAnimLanding();
    }
    if (_animHandler)
        _animHandler->SetAnimCliming(true, true);
    SetStateAction(&AIController::ClimbStateUpdate, "ClimbStateUpdate");
    _hasReachTop = false;
}

void AIController::ClimbStateUpdate() {
    if (_hasReachTop)
        return;
    const Vector3 here = Position();
    // Rises straight up to just below the top and leaves the rest to the tween. With a top at y 4
    // and a stop height of 0.5, the rise ends at 3.5.
    if (here.y < _climbTop.y - _climbStopHeight) {
        transform().SetPosition(here + Vector3::Up() * (_climbSpeed * engine::Time::DeltaTime()));
        return;
    }
    // Guards the part below, so the tween and the callback are started once per climb.
    _hasReachTop = true;
    if (_animHandler)
        _animHandler->SetAnimCliming(false, true);
    const Vector3 probe =
        (_wallRayCastPos ? _wallRayCastPos->position() : here + Vector3::Up()) + Vector3::Up();
    engine::NavMeshHit edge;
    // Prefers the nearest edge of the navigation mesh, where the agent can take over; the measured
    // top is the fallback.
    const Vector3 target =
        engine::NavMesh::FindClosestEdge(probe, edge, engine::NavMesh::AllAreas) ? edge.position : _climbTop;
    if (_rigBody)
        engine::TweenMove(*_rigBody, target, 0.7f).SetEase(engine::Ease::OutQuad);
    else
        engine::TweenMove(transform(), target, 0.7f).SetEase(engine::Ease::OutQuad);
    // Slightly longer than the 0.7 second tween, so the move is over before the agent takes the
    // pose. _isClimbing stays set until then, which keeps ground checks from landing the racer or
    // launching it.
    InvokeCallback(0.75f, [this] {
        _isClimbing = false;
        SetStateNavigation();
    });
}

void AIController::ConfigureTournamentProtection(float chance) {
    ConfigureTournamentProtection(chance, TournamentRunning());
}

// Outside a tournament, or for a unit that is not a civilian, nothing changes, including
// protection given earlier.
void AIController::ConfigureTournamentProtection(float chance, bool tournamentActive) {
    if (!tournamentActive || !_unit || _unit->type != Unit::UnitTypes::Civilian)
        return;
    const float c = engine::Mathf::Clamp01(chance);
    // The limits are decided without a draw: 0 never protects and 1 always does. A chance of 0.3
    // protects when the draw is below 0.3.
    _hasTournamentProtection = c >= 1.f || (c > 0.f && engine::Random::Value() < c);
    _tournamentProtectionPoliceHitLockUntil = 0.f;
    if (AICharacter* looks = GetAICharacter())
        looks->SetTournamentProtectionVisual(_hasTournamentProtection);
}

bool AIController::TryAbsorbTournamentPoliceHit(engine::GameObject* deathSource,
                                                engine::Transform* attacker) {
    return TryAbsorbTournamentPoliceHit(deathSource, attacker, TournamentRunning());
}

// Returning true means the hit must not kill. Only hits from a unit of type Cop qualify; anything
// else returns false and leaves the protection unspent.
bool AIController::TryAbsorbTournamentPoliceHit(engine::GameObject* deathSource, engine::Transform* attacker,
                                                bool tournamentActive) {
    if (!tournamentActive || !_unit || _unit->type != Unit::UnitTypes::Civilian)
        return false;
    // The attacker takes precedence, and the death source stands in when there is none. The unit
    // is searched in the parents, so a hit by a child object still counts.
    engine::Transform* hitter = attacker ? attacker : deathSource ? &deathSource->transform() : nullptr;
    const Unit* police = hitter ? hitter->gameObject().GetComponentInParent<Unit>(true) : nullptr;
    if (!police || police->type != Unit::UnitTypes::Cop)
        return false;
    const float now = engine::Time::TimeSinceStart();
    // Checked before the protection flag, which is already spent by now. One blow can report
    // several contacts: after a break at 10.0, a hit at 10.2 is still absorbed, while one at 10.4
    // is not.
    if (now < _tournamentProtectionPoliceHitLockUntil)
        return true;
    if (!_hasTournamentProtection)
        return false;
    _hasTournamentProtection = false;
    _tournamentProtectionPoliceHitLockUntil = now + TOURNAMENT_PROTECTION_POLICE_HIT_LOCK_DURATION;
    if (AICharacter* looks = GetAICharacter())
        looks->SetTournamentProtectionVisual(false);
    const Vector3 chest = Position() + Vector3::Up();
    const engine::Collider* sourceCollider =
        deathSource ? deathSource->GetComponent<engine::Collider>() : nullptr;
    TournamentProtectionBreakContext context;
    context.Rioter = this;
    context.Victim = _unit;
    context.Attacker = hitter;
    // The point on the hitting collider nearest the chest, or the chest itself when the source has
    // no collider.
    context.ImpactPoint = sourceCollider ? sourceCollider->ClosestPoint(chest) : chest;
    // Feedback only: the hit is absorbed even when there is no menu to show it.
    if (GAME && GAME->menuGame)
        GAME->menuGame->PlayTournamentProtectionBreakFeedback(context);
    return true;
}

} // namespace Karvex
