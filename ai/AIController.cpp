/*
 * Drives one bot racer through a race with a state held as a member function pointer. Awake
 * gathers the parts and waits, Init adds the path, the difficulty profile and the game
 * subscription, and the Playing state starts navigation. Update runs the state while the agent
 * moves the racer; FixedUpdate runs it while physics does. Contacts lead to a climb, a respawn, a
 * death or the finish. Death and finish clear _isActive, after which state changes are refused, so
 * both enter the waiting state first.
 */
#include "ai/AIController.h"

#include "ai/AIAnimationHandler.h"
#include "ai/AICharacter.h"
#include "ai/AIPathHandler.h"
#include "ai/RacerRules.h"
#include "ai/RioterDifficultyProfile.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/KillCounter.h"
#include "game/Map.h"
#include "game/MenuGame.h"
#include "game/RichSoundSample.h"
#include "game/Unit.h"
#include "level/FinishPositionUtility.h"
#include "player/Character.h"
#include "player/Climbable.h"
#include "player/Player.h"
#include "player/RagdollBehaviour.h"
#include "player/SoundConfigSO.h"
#include "sdk/core/KXManager.h"
#include "sdk/sound/SoundManager.h"
#include "tournament/manager/TournamentManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Karvex {

using engine::Vector3;

namespace {

// The racer's unit or the nearest one among an object and its parents.
Unit* NearestUnit(engine::Transform* t) {
    return t ? t->gameObject().GetComponentInParent<Unit>(true) : nullptr;
}

} // namespace

std::string AIController::Label() const {
    const engine::Transform* parent = transform().parent();
    return (parent ? parent->gameObject().name() + "/" : std::string()) + gameObject().name();
}

Vector3 AIController::Position() const {
    return transform().position();
}

Vector3 AIController::Facing() const {
    return transform().forward();
}

float AIController::AgentRadius() const {
    return _agent ? _agent->radius() : 0.f;
}

float AIController::AgentStoppingDistance() const {
    return _agent ? _agent->stoppingDistance() : 0.f;
}

// Without a profile the multiplier is 1, which leaves the speed unchanged.
float AIController::ProfileSpeedMultiplier() const {
    return _difficultyProfile ? _difficultyProfile->speedMultiplier : 1.f;
}

float AIController::ProfileExtraRotationMultiplier() const {
    return _difficultyProfile ? _difficultyProfile->extraRotationMultiplier : 1.f;
}

AICharacter* AIController::GetAICharacter() {
    // Looked up on first use and kept, so callers may ask before this racer's own Awake has run.
    if (!_aiCharacter)
        _aiCharacter = GetComponentInChildren<AICharacter>(true);
    return _aiCharacter.Get();
}

void AIController::Awake() {
    KXBehaviour::Awake();
    // Template references left unset fall back to the racer's own parts.
    if (!_agent)
        _agent = GetComponent<engine::NavMeshAgent>();
    if (!_rigBody)
        _rigBody = GetComponent<engine::Rigidbody>();
    if (!_unit)
        _unit = GetComponent<Unit>();
    if (!_animHandler)
        _animHandler = GetComponentInChildren<AIAnimationHandler>(true);
    if (!_ragdoll)
        _ragdoll = GetComponentInChildren<RagdollBehaviour>(true);

    if (_unit)
        _unit->SetIsAlive(true);
    _groundLayerMask = engine::LayerMask::GetMask({"Ground"});

    const engine::RenderSettings& settings = engine::RenderSettings::Current();
    // The base interval is kept apart from the one in use, so that a profile can be applied again
    // without multiplying the earlier result.
    _baseNavigationUpdateInterval = RacerRules::NavigationInterval(
        static_cast<int>(settings.qualityNames.size()), settings.qualityLevel, _navigationUpdateIntervalLow,
        _navigationUpdateIntervalMedium, _navigationUpdateIntervalHigh);
    _navigationUpdateInterval = _baseNavigationUpdateInterval;

    _configuredSpeed = _speed;
    if (_agent) {
        // The racer turns itself toward the steering target (NavigationStateUpdate).
        _agent->SetUpdateRotation(false);
        _agent->SetSpeed(_speed);
        _agent->SetAvoidancePriority(engine::Random::Range(0, 99));
    }
    _previousPosition = Position();
    // Comes after the lookups because the reset inside it switches off the agent and makes the
    // body kinematic.
    SetStateWait();
}

void AIController::Init(AIPathHandler* path) {
    _pathHandler = path;
    // A skill configured before Init was only stored, and this is where it selects the profile.
    // Without one the game's default profile is used.
    if (GAME)
        _difficultyProfile = _hasTournamentSkill ? GAME->GetRioterDifficultyProfile(_tournamentSkill)
                                                 : GAME->GetRioterDifficultyProfile();
    ApplyProfile();
    if (path) {
        // Progress is read from where the racer stands now, so it has to be in its starting place
        // before Init.
        _aIDestinationInfo = path->GetStartProgress(Position());
        _hasDestination = true;
    }
    // Forgets the progress frozen by a death, or GetRaceProgress would go on returning it.
    _hasRaceProgressAtDeath = false;
    _isInitialized = true;
    // A repeated Init must not add a second handler, since just one handle is kept for removal.
    if (GAME && !_subscribedTo) {
        _subscribedTo = GAME.Get();
        _stateHandler = GAME->onStateChanged.Add(this, &AIController::OnGameStateChanged);
    }
}

void AIController::OnDestroyNotQuitting() {
    // Removes the handler from the game it was added to, whatever GAME refers to by now.
    if (_subscribedTo)
        _subscribedTo->onStateChanged.Remove(_stateHandler);
}

void AIController::ApplyProfile() {
    const RioterDifficultyProfile* p = _difficultyProfile.get();
    // Computed from the untouched _speed, so repeated calls do not compound: speed 5 with
    // multiplier 1.2 gives 6 each time. A negative multiplier gives 0. Pauses and buffs later
    // return to this value.
    _configuredSpeed = std::max(0.f, p ? p->speedMultiplier : 1.f) * _speed;
    if (_agent) {
        _agent->SetSpeed(_configuredSpeed);
        _agent->SetAvoidancePriority(RacerRules::AvoidancePriority(
            GetInstanceID(), engine::Random::Range(0, 99), p ? p->avoidancePriorityRandomness : 1.f));
    }
    // The floor of 0.1 keeps a zero or negative multiplier from cancelling the interval, which
    // would make navigation run every frame.
    _navigationUpdateInterval =
        std::max(0.1f, p ? p->navigationUpdateMultiplier : 1.f) * _baseNavigationUpdateInterval;
}

void AIController::ConfigureTournamentSkill(TournamentAISkill skill) {
    _tournamentSkill = skill;
    _hasTournamentSkill = true;
    // Before Init there is no profile to replace; Init will read the stored skill.
    if (!_isInitialized)
        return;
    if (GAME)
        _difficultyProfile = GAME->GetRioterDifficultyProfile(skill);
    ApplyProfile();
}

void AIController::OnGameStateChanged(Game::States state) {
    // Playing starts every racer that is still active. A win stops the racers on cop maps alone,
    // and other states change nothing here.
    if (state == Game::States::Playing)
        SetStateNavigation();
    else if (state == Game::States::Win && GAME && GAME->map() && GAME->map()->isCop)
        SetStateWait();
}

void AIController::SetStateAction(StateOperation action, const char* name) {
    // A dead or finished racer keeps its last state, so a late game event cannot set it running
    // again. The name is changed together with the action because the progress log prints it.
    if (!_isActive)
        return;
    _stateAction = action;
    CurrentState = name;
}

bool AIController::NavigationTickDue() {
    // Only the navigation state is throttled; any other state runs each frame, as does navigation
    // with an interval of 0 or less.
    if (_stateAction != &AIController::NavigationStateUpdate || _navigationUpdateInterval <= 0.f)
        return true;
    _navigationUpdateTimer -= engine::Time::DeltaTime();
    if (_navigationUpdateTimer > 0.f)
        return false;
    // The timer restarts from the full interval and drops the overshoot. With an interval of 0.1
    // and frames of 0.04 it falls to 0.06, 0.02 and -0.02, so a tick comes every third frame.
    _navigationUpdateTimer = _navigationUpdateInterval;
    return true;
}

bool AIController::GroundCheckDue() {
    // After leaving the ground the probes hold off until the wait exceeds _checkGroundDelay, so
    // the ground just left is not taken for a landing.
    if (!_isGrounded && _groundCastWait <= _checkGroundDelay) {
        _groundCastWait += engine::Time::FixedDeltaTime();
        return false;
    }
    _groundCheckTimer -= engine::Time::DeltaTime();
    if (_groundCheckTimer > 0.f)
        return false;
    // The next wait depends on the state before the coming probe: grounded and airborne racers
    // have their own intervals.
    _groundCheckTimer = _isGrounded ? _groundCheckInterval : _airGroundCheckInterval;
    return true;
}

void AIController::Update() {
    // The physics test comes first, so the navigation timer stands still while FixedUpdate runs
    // the state.
    if (!_isUsingPhysics && NavigationTickDue())
        (this->*_stateAction)();
    // A dead or finished racer stands still: its probes would find nothing to do.
    if (_isActive && GroundCheckDue())
        GroundCheck();
    // On squid maps the racer alternates between moving and frozen. Pause sets the next countdown,
    // or clears canChangeState to end the cycle.
    if (GAME && GAME->state() == Game::States::Playing && GAME->map() && GAME->map()->IsSquidMap() &&
        canChangeState) {
        timeToPause -= engine::Time::DeltaTime();
        if (timeToPause <= 0.f)
            Pause(!isPaused);
    }
    LogProgress();
}

void AIController::LogProgress() {
    if (!_isActive || !_isInitialized || !GAME || GAME->state() != Game::States::Playing)
        return;
    _progressLogElapsed += engine::Time::DeltaTime();
    if (_progressLogElapsed < kProgressLogInterval)
        return;
    _progressLogElapsed = 0.f;
    char text[64];
    const Vector3 at = Position();
    std::snprintf(text, sizeof text, " progress %.3f at (%.1f, %.1f, %.1f) ",
                  static_cast<double>(GetRaceProgress()), static_cast<double>(at.x),
                  static_cast<double>(at.y), static_cast<double>(at.z));
    engine::Log::Info("[AIController] " + Label() + text + CurrentState + " on " + CurrentSpline, this);
}

void AIController::FixedUpdate() {
    // The slope must be probed first, because the slide decision reads _isOnSlope and _slopeNormal
    // from this same step.
    SlopeCheck();
    SlideDecision();
    if (_isUsingPhysics)
        (this->*_stateAction)();
}

void AIController::ResetState() {
    // Puts the racer in a neutral condition, with neither physics nor the agent moving it. Each
    // state then switches on what it needs, so no state has to know which one came before.
    if (_rigBody)
        _rigBody->SetIsKinematic(true);
    if (_agent)
        _agent->SetEnabled(false);
    _isUsingPhysics = false;
    _isWaitingForEdgeJump = false;
    _hasEdgeJumpTarget = false;
    _hasEdgeJumpDirection = false;
    // Without this, a move made before the reset would look like one step's travel and give
    // SlideDecision a false burst of speed.
    _previousPosition = Position();
}

void AIController::SetStateWait() {
    ResetState();
    if (_animHandler)
        _animHandler->ResetAnimSlide();
    SetStateAction(&AIController::WaitStateUpdate, "WaitStateUpdate");
    if (_animHandler)
        _animHandler->SetAnimIdle();
}

void AIController::SetStateNavigation() {
    if (!_isActive)
        return;
    ResetState();
    // Navigation begins as grounded, with the miss and recovery timers cleared, so time gathered
    // in an earlier state does not count against it.
    _isGrounded = true;
    _groundedGroundMissTimer = 0.f;
    _physicsRecoveryTimer = 0.f;
    // The agent must be enabled before SetNewDestination, which gives up when the agent is not
    // active on the mesh.
    if (_agent)
        _agent->SetEnabled(true);
    SetStateAction(&AIController::NavigationStateUpdate, "NavigationStateUpdate");
    // An expired timer makes the first navigation tick due on the next update instead of a full
    // interval later.
    _navigationUpdateTimer = 0.f;
    SetNewDestination();
    if (_animHandler) {
        // Clears "Falling" before the run starts, since the racer may arrive here from a jump.
        _animHandler->SetAnimLanding();
        _animHandler->SetAnimRun();
    }
}

bool AIController::AgentOnActiveMesh() const {
    return _agent && _agent->isActiveAndEnabled() && _agent->isOnNavMesh();
}

void AIController::SetNewDestination() {
    if (!AgentOnActiveMesh() || !_pathHandler)
        return;
    _isWaitingForEdgeJump = false;
    _hasEdgeJumpTarget = false;
    const Vector3 here = Position();
    // Progress is measured again from the real position, so a racer that was pushed or respawned
    // gets its next point from where it is and not from the old target.
    _aIDestinationInfo.Progress = _pathHandler->GetProgressAtPosition(_aIDestinationInfo.Spline, here);
    const RioterDifficultyProfile* p = _difficultyProfile.get();
    _aIDestinationInfo = _pathHandler->GetNextDestination(
        _aIDestinationInfo, p ? p->destinationStepMultiplier : 1.f, p ? p->trajectorySpreadMultiplier : 1.f,
        p ? p->branchRandomness : 1.f);
    _hasDestination = true;
    if (CurrentSpline != _aIDestinationInfo.Spline.name())
        CurrentSpline = _aIDestinationInfo.Spline.name();
    _agent->SetDestination(_aIDestinationInfo.Position);
    // A complete path needs nothing more. Otherwise the target lies beyond a gap or edge, and the
    // code below sends the racer as far as the mesh allows.
    if (engine::NavMesh::CalculatePath(here, _aIDestinationInfo.Position, _agent->areaMask(), _path) &&
        _path.status() == engine::NavMeshPathStatus::PathComplete)
        return;
    _isWaitingForEdgeJump = true;
    if (_agent->CalculatePath(_aIDestinationInfo.Position, _path) && !_path.corners().empty()) {
        // The last corner of the partial path is the closest the agent can walk. The jump
        // direction still points at the real destination, flattened to the horizontal.
        _agent->SetDestination(_path.corners().back());
        PrepareEdgeJumpApproach(GetHorizontalDirection(here, _aIDestinationInfo.Position));
    }
}

// Being within the stopping distance is not enough: the agent must also have dropped its path or
// come to a full stop. This keeps a racer that is still moving from being given a new target too
// soon.
bool AIController::AgentReached() const {
    // Paths are computed at once, so pathPending never holds a racer back.
    return !_agent->pathPending() && _agent->remainingDistance() <= _agent->stoppingDistance() &&
           (!_agent->hasPath() || _agent->velocity().SqrMagnitude() == 0.f);
}

void AIController::NavigationStateUpdate() {
    ++_navigationTicks;
    // A jump takes over the racer, so the rest of the tick, which steers the agent, must not run.
    if (TryJumpFromBlockedEdge())
        return;
    if (AgentOnActiveMesh() && AgentReached()) {
        // The last destination ends in waiting; any other leads straight to the next one.
        if (_aIDestinationInfo.IsEnd)
            SetStateWait();
        else
            SetNewDestination();
    }
    const float dt = engine::Time::DeltaTime();
    if (_agent) {
        const Vector3 d = _agent->steeringTarget() - Position();
        // A zero vector has no direction to look in, so a racer standing on its steering target
        // keeps its rotation.
        if (d.SqrMagnitude() > 0.f)
            transform().SetRotation(engine::Quaternion::Slerp(
                transform().rotation(), engine::Quaternion::LookRotation(d, Vector3::Up()),
                std::max(0.f, ProfileExtraRotationMultiplier()) * _extraRotation * dt));
    }
    UpdateAgentSpeedBuff();
    if (_agent && _agent->isOnOffMeshLink()) {
        const engine::OffMeshLinkData link = _agent->currentOffMeshLinkData();
        // On a link the racer faces straight along it, which replaces the gradual turn above. The
        // height difference is dropped so that it does not tilt, and a purely vertical link leaves
        // the rotation as it was.
        Vector3 along = link.endPos - link.startPos;
        along.y = 0.f;
        if (along.SqrMagnitude() > 0.f)
            transform().SetRotation(engine::Quaternion::LookRotation(along, Vector3::Up()));
    }
}

void AIController::UpdateAgentSpeedBuff() {
    SpeedBoost& b = _speedBoost;
    if (!b.isSpeedBuffed)
        return;
    const float dt = engine::Time::DeltaTime();
    // The buff has two phases: full speed until the duration runs out, then an ease back to the
    // configured speed. The call that ends the first phase returns, so easing begins on the next
    // call with an elapsed time of 0.
    if (!b.isSlowing) {
        b.speedBuffDuration -= dt;
        // A duration landing exactly on 0 fades too, or the buff would stay for good.
        if (b.speedBuffDuration <= 0.f)
            b.isSlowing = true;
        return;
    }
    if (b.slowingElapsedTime <= b.speedBuffSlow) {
        if (_agent)
            _agent->SetSpeed(RacerRules::SpeedBuffEase(b.initialSpeedBuff, _configuredSpeed,
                                                       b.slowingElapsedTime, b.speedBuffSlow));
        // The time is advanced after the speed is set. Once it passes speedBuffSlow the code falls
        // through and sets the exact configured speed, so no remainder of the ease is left.
        b.slowingElapsedTime += dt;
        if (b.slowingElapsedTime <= b.speedBuffSlow)
            return;
    }
    b.isSlowing = false;
    b.isSpeedBuffed = false;
    if (_agent)
        _agent->SetSpeed(_configuredSpeed);
}

void AIController::SetSpeedBuff(float speedbuff, float duration, float slowDuration) {
    if (_agent)
        _agent->SetSpeed(_configuredSpeed);
    // The buffed speed does not depend on _speed: a buff of 1.5 with a profile multiplier of 1.2
    // gives 1.5 * 6 * 1.2 = 10.8.
    _speedBoost.initialSpeedBuff = speedbuff * 6.f * ProfileSpeedMultiplier();
    if (_agent)
        _agent->SetSpeed(_speedBoost.initialSpeedBuff);
    _speedBoost.speedBuffDuration = duration;
    _speedBoost.speedBuffSlow = slowDuration;
    // A new buff replaces a running one completely, even one that is already fading; durations do
    // not add up.
    _speedBoost.slowingElapsedTime = 0.f;
    _speedBoost.isSpeedBuffed = true;
    _speedBoost.isSlowing = false;
}

void AIController::SlopeCheck() {
    // Starting 0.2 above the racer keeps the origin out of the surface it stands on. With a length
    // of 1 the ray reaches 0.8 below the position.
    const Vector3 from = (_rigBody ? _rigBody->position() : Position()) + Vector3::Up() * 0.2f;
    engine::RaycastHit hit;
    _isOnSlope = false;
    if (engine::Physics::Raycast(from, Vector3::Down(), hit, 1.f, engine::Physics::kAllLayers) &&
        RacerRules::IsSlopeNormal(hit.normal)) {
        _isOnSlope = true;
        // Written only on a hit that counts as a slope, so the normal is meaningful only while
        // _isOnSlope is true.
        _slopeNormal = hit.normal;
    }
}

void AIController::SlideDecision() {
    const float step = engine::Time::FixedDeltaTime();
    float speed = 0.f;
    // Takes the largest of several speeds, because the agent and the body each report little while
    // the other one moves the racer. The distance covered since the last step catches movement
    // that neither reports: 0.1 in a step of 0.02 is 5.
    if (AgentOnActiveMesh())
        speed = std::max(_agent->velocity().Magnitude(), _agent->desiredVelocity().Magnitude());
    if (_rigBody)
        speed = std::max(speed, _rigBody->velocity().Magnitude());
    const Vector3 here = Position();
    speed = std::max(speed, Vector3::Distance(here, _previousPosition) / std::max(step, 0.0001f));
    _previousPosition = here;
    const float agentSpeed = _agent ? _agent->speed() : 0.f;
    const bool downhill =
        _isOnSlope && RacerRules::IsMovingDownhill(Facing(), _slopeNormal, SLIDE_DOWNHILL_ANGLE_THRESHOLD);
    // The threshold follows the faster of the base and current agent speed, so a buffed racer must
    // also move faster before it slides.
    const bool slide = speed >= SLIDE_MIN_SPEED_RATIO * std::max(_speed, agentSpeed) && downhill;
    // Called on every step, also with false, because the blend needs repeated calls to fade out.
    if (_animHandler)
        _animHandler->SetAnimSlide(slide, SLIDE_BLEND_SMOOTH_TIME, step);
}

void AIController::Pause(bool pause) {
    if (_agent)
        _agent->SetSpeed(pause ? 0.f : _configuredSpeed);
    isPaused = pause;
    // Raised before timeToAddPause is read, so a value that a listener sets there still counts for
    // this call.
    onPause.Raise(this);
    if (_animHandler)
        _animHandler->Pause(pause);
    // The added time is used up by one toggle. If it is 3, the next toggle comes after 3 seconds,
    // and unless it is set again that toggle ends the cycle.
    if (timeToAddPause > 0.f) {
        timeToPause = timeToAddPause;
        timeToAddPause = 0.f;
    } else {
        canChangeState = false;
    }
}

bool AIController::IsClimbableObject(const engine::GameObject& go) const {
    return go.CompareTag("Climbable") || go.GetComponent<Climbable>() != nullptr;
}

void AIController::OnTriggerEnter(engine::Collider& other) {
    if (!_isActive)
        return;
    engine::GameObject& go = other.gameObject();
    // Climbables are handled first and always return, so a climbable that is also tagged
    // "Obstacle" does not kill.
    if (IsClimbableObject(go)) {
        if (!_isClimbing && CheckClimb(&other))
            SetStateClimb();
        return;
    }
    if (go.CompareTag("Obstacle"))
        SetDeath(&go, nullptr);
    else if (go.CompareTag("FinishLine"))
        Finish(other);
    else if (go.CompareTag("ObstacleFall"))
        FallIntoPit(other);
}

void AIController::OnTriggerStay(engine::Collider& other) {
    // Tests again while the racer stays inside, so an obstacle whose first hit was absorbed can
    // still kill it.
    if (_isActive && other.gameObject().CompareTag("Obstacle"))
        SetDeath(&other.gameObject(), nullptr);
}

void AIController::OnCollisionEnter(const engine::Collision& collision) {
    OnContact(collision);
}

void AIController::OnContact(const engine::Collision& collision) {
    if (!_isActive || !collision.gameObject())
        return;
    engine::GameObject& go = *collision.gameObject();
    if (IsClimbableObject(go)) {
        // A solid contact starts a climb only in the air, unlike the trigger, so a grounded racer
        // can brush against a climbable without climbing.
        if (!_isGrounded && !_isClimbing && CheckClimb(collision.collider()))
            SetStateClimb();
        return;
    }
    if (go.CompareTag("Obstacle"))
        SetDeath(&go, nullptr);
}

void AIController::OnCollisionStay(const engine::Collision& collision) {
    OnContact(collision);
}

void AIController::FallIntoPit(engine::Collider& pit) {
    Map* map = GAME ? GAME->map() : nullptr;
    // Without a respawn point the pit counts as a deadly obstacle, so the racer does not fall on
    // without end.
    engine::Transform* respawn = map ? map->GetClosestRespawnPoint(Position()) : nullptr;
    if (!respawn) {
        engine::Log::Warning("[AIController] " + Label() + " fell into a pit on a map without respawn points",
                             this);
        SetDeath(&pit.gameObject(), nullptr);
        return;
    }
    // Warp moves the agent with the transform; without an agent the body is moved.
    if (_agent && _agent->isActiveAndEnabled())
        _agent->Warp(respawn->position());
    if (_rigBody) {
        _rigBody->SetPosition(respawn->position());
        // Clears the falling speed, which would otherwise carry on at the respawn point.
        _rigBody->SetVelocity(Vector3::Zero());
    } else {
        transform().SetPosition(respawn->position());
    }
}

void AIController::Finish(engine::Collider& finishLine) {
    // The spot is worked out before the racer is stopped or moved, from its position at the line.
    const Vector3 spot = FinishPositionUtility::GetFinishSpot(&finishLine, &transform());
    // Must come before _isActive is cleared, because SetStateAction refuses to change the state of
    // an inactive racer.
    SetStateWait();
    _isActive = false;
    if (_rigBody) {
        _rigBody->SetVelocity(Vector3::Zero());
        _rigBody->SetAngularVelocity(Vector3::Zero());
        _rigBody->SetPosition(Position());
        _rigBody->SetRotation(transform().rotation());
        _rigBody->SetIsKinematic(true);
    }
    if (_agent)
        _agent->SetEnabled(false);
    // Tweens still running on the transform or the body would compete with the jump to the finish
    // spot.
    engine::Tweens::KillTweensOf(&transform());
    if (_rigBody)
        engine::Tweens::KillTweensOf(_rigBody.Get());
    engine::Physics::SyncTransforms();
    if (_animHandler)
        _animHandler->SetAnimJump();
    // Set before the tournament is told, so that GetRaceProgress already answers 1 for this racer.
    if (_unit)
        _unit->isDone = true;
    Map* map = GAME ? GAME->map() : nullptr;
    if (TournamentManager::Instance)
        TournamentManager::Instance->CaptureRioterFinish(_unit.Get(), map);
    // A map can only have come from GAME, so a non-null map also means GAME is set.
    if (map && map->isCop) {
        if (GAME->menuGame && GAME->menuGame->killCounter)
            GAME->menuGame->killCounter->Escape();
    } else if (map && map->IsSquidMap()) {
        onEnd.Raise(this);
    }
    engine::Log::Info("[AIController] " + Label() + " finished, progress 1", this);
    // The body is kinematic during the arc: the tween writes the transform, which teleports it.
    engine::Ref<AIAnimationHandler> anim = _animHandler;
    // The callback holds its own reference to the handler and tests it, because the racer may be
    // gone when the arc ends.
    engine::TweenJump(transform(), spot, 1.5f, 1, 0.75f).OnComplete([anim] {
        if (anim)
            anim->SetAnimWin();
    });
}

void AIController::PlayHitSound(engine::GameObject* deathSource) {
    Corevane::KXManager* kx = kxManager();
    if (!kx || !kx->soundManager || !soundConfig || !soundConfig->hit.clip)
        return;
    // Not every hit is heard: the sample may decline, and the sound is then skipped.
    if (!RichSoundSample())
        return;
    const SoundConfigSO::SoundInfo& hit = soundConfig->hit;
    Map* map = GAME ? GAME->map() : nullptr;
    const bool copSource =
        map && map->isCop && deathSource && deathSource->layer() == engine::LayerMask::NameToLayer("Cop");
    // A hit by an object on the "Cop" layer of a cop map plays at full volume; all others are
    // scaled by the AI multiplier.
    const float volume = hit.volume * (copSource ? 1.f : soundConfig->aiVolumeMultiplier);
    const float pitch = engine::Random::Range(hit.pitchMin, hit.pitchMax);
    const float maxDistance = hit.spatializedMaxDistance > 0.f ? hit.spatializedMaxDistance : 25.f;
    kx->soundManager->PlayEffect(hit.clip->name(), volume, pitch, &transform(), maxDistance, false, "",
                                 0.03f);
}

void AIController::SetDeath(engine::GameObject* deathSource, engine::Transform* attacker,
                            std::optional<Vector3> impactPoint) {
    // Comes before any change, so an absorbed hit leaves the racer running as if nothing had
    // touched it.
    if (TryAbsorbTournamentPoliceHit(deathSource, attacker))
        return;
    engine::Log::Info("[AIController] " + Label() + " killed by '" +
                          (deathSource ? deathSource->name() : std::string("nothing")) + "'",
                      this);
    SetStateWait();
    if (_capsuleCollider)
        _capsuleCollider->SetEnabled(false);
    if (_capsuleTrigger)
        _capsuleTrigger->SetEnabled(false);
    _isActive = false;
    if (_pathHandler) {
        // Progress is taken before the ragdoll can carry the racer away. The flag is set after the
        // call, because with the flag set GetRaceProgress would return the stored value instead of
        // measuring.
        _raceProgressAtDeath = GetRaceProgress();
        _hasRaceProgressAtDeath = true;
    }
    if (_unit)
        _unit->SetIsAlive(false);
    if (TournamentManager::Instance)
        TournamentManager::Instance->CaptureRioterDeath(_unit.Get());
    PlayHitSound(deathSource);

    engine::Transform* source = deathSource ? &deathSource->transform() : nullptr;
    // The attacker is preferred over the object that touched the racer, so a hit by something a
    // cop wields is credited to the cop.
    engine::Transform* hitter = attacker ? attacker : source;
    Unit* police = NearestUnit(hitter);
    Map* map = GAME ? GAME->map() : nullptr;
    const bool copMap = map && map->isCop;
    // An arrest needs a cop map, a civilian racer and a cop found on the hitter or its parents;
    // otherwise the death is an ordinary one.
    const bool arrest = copMap && _unit && _unit->type == Unit::UnitTypes::Civilian && police &&
                        police->type == Unit::UnitTypes::Cop;
    KillCounter* counter = GAME && GAME->menuGame ? GAME->menuGame->killCounter.Get() : nullptr;
    if (arrest) {
        if (TournamentManager::Instance)
            TournamentManager::Instance->RecordPoliceBotArrest(police, _unit.Get());
        // The impact is the given point if there is one, else the source's position, else the
        // racer's own.
        const Vector3 impact = impactPoint ? *impactPoint : source ? source->position() : Position();
        // When the counter accepts the arrest the ragdoll is not started here. Without a counter,
        // or when it declines, the racer falls as usual.
        if (!counter || !counter->RegisterArrest(_unit.Get(), hitter, impact))
            if (_ragdoll)
                _ragdoll->EnableRagdoll(true, hitter, true, 1.f, 1.f);
        // Leaves before the lines below, so an arrest is not also counted as a non-arrest death.
        return;
    }
    if (_ragdoll)
        _ragdoll->EnableRagdoll(true, source, true, 1.f, 1.f);
    if (deathSource) {
        const int layer = deathSource->layer();
        // "Cop" objects count on cop maps only, "Player" objects on every map.
        const bool vibrate = (copMap && layer == engine::LayerMask::NameToLayer("Cop")) ||
                             layer == engine::LayerMask::NameToLayer("Player");
        if (vibrate && PLAYER && PLAYER->character)
            PLAYER->character->Vibrate(false);
    }
    if (counter)
        counter->RegisterNonArrestDeath();
}

float AIController::GetRaceProgress() {
    // The order matters: a finished racer reports 1, a dead one its frozen value, and only a live
    // one is measured, so the result does not drift with a body that is thrown about.
    if (_unit && _unit->isDone)
        return 1.f;
    if (_hasRaceProgressAtDeath)
        return _raceProgressAtDeath;
    if (!_pathHandler)
        return 0.f;
    // Measured on the spline being followed, which may be a branch. Before the first destination,
    // or with an invalid spline, the main spline is used.
    if (_hasDestination && _aIDestinationInfo.Spline.IsValid())
        return _pathHandler->GetRaceProgressAtPosition(_aIDestinationInfo.Spline, Position());
    return _pathHandler->GetRaceProgressAtPosition(_pathHandler->mainSpline(), Position());
}

void AIController::Register(engine::TypeRegistry& r) {
    using A = AIController;
    // The capsules and soundConfig get no fallback in Awake, so the code that uses them has to
    // allow for their being unset.
    r.Component<A>("AIController")
        .Field("_speed", &A::_speed)
        .Field("_jumpRaycastPos", &A::_jumpRaycastPos)
        .Field("_jumpRaycastLength", &A::_jumpRaycastLength)
        .Field("_fallRaycastPos", &A::_fallRaycastPos)
        .Field("_fallRaycastLength", &A::_fallRaycastLength)
        .Field("_wallRayCastPos", &A::_wallRayCastPos)
        .Field("_checkGroundDelay", &A::_checkGroundDelay)
        .Field("_groundCheckInterval", &A::_groundCheckInterval)
        .Field("_airGroundCheckInterval", &A::_airGroundCheckInterval)
        .Field("_groundedGroundMissGraceTime", &A::_groundedGroundMissGraceTime)
        .Field("_groundProbeRadius", &A::_groundProbeRadius)
        .Field("_groundProbeExtraDistance", &A::_groundProbeExtraDistance)
        .Field("_physicsRecoveryDelay", &A::_physicsRecoveryDelay)
        .Field("_physicsRecoveryMaxVerticalOffset", &A::_physicsRecoveryMaxVerticalOffset)
        .Field("_navigationUpdateIntervalLow", &A::_navigationUpdateIntervalLow)
        .Field("_navigationUpdateIntervalMedium", &A::_navigationUpdateIntervalMedium)
        .Field("_navigationUpdateIntervalHigh", &A::_navigationUpdateIntervalHigh)
        .Field("_edgeJumpTriggerDistance", &A::_edgeJumpTriggerDistance)
        .Field("_edgeJumpScanStep", &A::_edgeJumpScanStep)
        .Field("_edgeJumpLateralInset", &A::_edgeJumpLateralInset)
        .Field("_edgeJumpForwardInset", &A::_edgeJumpForwardInset)
        .Field("_edgeJumpMaxScanDistance", &A::_edgeJumpMaxScanDistance)
        .Field("_edgeJumpLandingBias", &A::_edgeJumpLandingBias)
        .Field("_jumpForce", &A::_jumpForce)
        .Field("_extraRotation", &A::_extraRotation)
        .Field("_climbSpeed", &A::_climbSpeed)
        .Field("_climbStopHeight", &A::_climbStopHeight)
        .Field("_climbMaxHeight", &A::_climbMaxHeight)
        .Field("_climbObjectLimit", &A::_climbObjectLimit)
        .Field("_climbMaxGapSize", &A::_climbMaxGapSize)
        .Field("_climbMinCeilingHeight", &A::_climbMinCeilingHeight)
        .Field("_maxFallSpeed", &A::_maxFallSpeed)
        .Field("_animHandler", &A::_animHandler)
        .Field("_capsuleCollider", &A::_capsuleCollider)
        .Field("_capsuleTrigger", &A::_capsuleTrigger)
        .Field("_rigBody", &A::_rigBody)
        .Field("_agent", &A::_agent)
        .Field("_ragdoll", &A::_ragdoll)
        .Field("_unit", &A::_unit)
        .Field("soundConfig", &A::soundConfig);
}

} // namespace Karvex
