#pragma once

#include "ai/AIDestinationInfo.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/physics/RaycastHit.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"
#include "tournament/TournamentAISkill.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class CapsuleCollider;
class Collider;
class GameObject;
class NavMeshAgent;
class Rigidbody;
class Transform;
} // namespace engine

namespace Karvex {

class AIAnimationHandler;
class AICharacter;
class AIPathHandler;
class RagdollBehaviour;
class Unit;
struct RioterDifficultyProfile;
struct SoundConfigSO;

// A racer: an AI rioter that runs the map's route to the finish line on the navigation mesh,
// leaves it for rigid-body physics in the air, climbs walls, and dies on obstacles and police hits.
//
// Rules:
// - Four states, each an update operation with a name: wait and climb run every frame,
//   navigation in the frame update at most once per interval chosen from the quality level (and
//   stretched by the difficulty profile), physics in the physics step. Every state entry first
//   leaves the previous one (kinematic body, agent off, edge-jump flags cleared).
// - Who writes the pose: in navigation the agent (updatePosition on; the NavigationSystem moves
//   agents in PreUpdate, before Update) with the body kinematic, so writing it teleports; in
//   physics the dynamic rigid body with the agent off; in climb the code rises the transform and a
//   rigid-body tween eases it onto the top; at the finish a jump tween on the transform with the
//   body kinematic; in wait nothing.
// - Paths are computed at once (pathPending is always false); remainingDistance is infinite for a
//   path with too many corners, which the blocked-edge jump then ignores.
// - A kinematic racer gets no collision from static or kinematic bodies, so "Obstacle" and
//   "Climbable" reach it as triggers (its trigger capsule) or from dynamic bodies.
// - Probe hits come nearest first (the order the buffered queries report them).
// - Death and finish clear the active flag for good: state writes and contacts are ignored after.
// - A pit on a map without respawn points kills the racer (warned), as for the player.
// - Per-frame work allocates nothing; probe hits go to two buffers owned by the racer.
class AIController : public KXBehaviour {
public:
    // A speed pad's boost: full for a while, then eased back to the configured speed.
    struct SpeedBoost {
        float initialSpeedBuff = 0.f;
        float speedBuffDuration = 0.f;
        float speedBuffSlow = 0.f;
        float slowingElapsedTime = 0.f;
        bool isSpeedBuffed = false;
        bool isSlowing = false;
    };
    // One state: its update operation and its name.
    using StateOperation = void (AIController::*)();

    static constexpr float SLIDE_MIN_SPEED_RATIO = 0.5f;
    static constexpr float SLIDE_BLEND_SMOOTH_TIME = 0.12f;
    static constexpr float SLIDE_DOWNHILL_ANGLE_THRESHOLD = 0.f;
    static constexpr float MIN_GROUND_NORMAL_Y = 0.5f;
    static constexpr float MAX_GROUND_DROP_WITHOUT_JUMP = 0.3f;
    static constexpr float EDGE_JUMP_HEIGHT_TOLERANCE = 0.5f;
    static constexpr int EDGE_JUMP_RANDOM_POSITION_ATTEMPTS = 8;
    static constexpr float TOURNAMENT_PROTECTION_POLICE_HIT_LOCK_DURATION = 0.35f;
    // Game seconds between the race-progress lines of the log.
    static constexpr float kProgressLogInterval = 1.f;

    // Editor settings (lengths in world units, times in seconds).
    float _speed = 6.f;
    engine::Ref<engine::Transform> _jumpRaycastPos;
    float _jumpRaycastLength = 1.f;
    engine::Ref<engine::Transform> _fallRaycastPos;
    float _fallRaycastLength = 0.2f;
    engine::Ref<engine::Transform> _wallRayCastPos;
    float _checkGroundDelay = 0.2f;
    float _groundCheckInterval = 0.04f;
    float _airGroundCheckInterval = 0.02f;
    float _groundedGroundMissGraceTime = 0.04f;
    float _groundProbeRadius = 0.15f;
    float _groundProbeExtraDistance = 0.15f;
    float _physicsRecoveryDelay = 0.5f;
    float _physicsRecoveryMaxVerticalOffset = 0.75f;
    float _navigationUpdateIntervalLow = 0.04f;
    float _navigationUpdateIntervalMedium = 0.02f;
    float _navigationUpdateIntervalHigh = 0.f;
    float _edgeJumpTriggerDistance = 0.15f;
    float _edgeJumpScanStep = 0.25f;
    float _edgeJumpLateralInset = 0.25f;
    float _edgeJumpForwardInset = 0.1f;
    float _edgeJumpMaxScanDistance = 50.f;
    float _edgeJumpLandingBias = 0.75f;
    float _jumpForce = 5.f;
    float _extraRotation = 10.f;
    float _climbSpeed = 3.f;
    float _climbStopHeight = 0.5f;
    float _climbMaxHeight = 6.f;
    int _climbObjectLimit = 4;
    float _climbMaxGapSize = 0.5f;
    float _climbMinCeilingHeight = 2.f;
    float _maxFallSpeed = 20.f;
    // References.
    engine::Ref<AIAnimationHandler> _animHandler;
    engine::Ref<engine::CapsuleCollider> _capsuleCollider;
    engine::Ref<engine::CapsuleCollider> _capsuleTrigger;
    engine::Ref<engine::Rigidbody> _rigBody;
    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<RagdollBehaviour> _ragdoll;
    engine::Ref<Unit> _unit;
    std::shared_ptr<SoundConfigSO> soundConfig;

    // Red-light schedule, written by the red-light mode.
    bool isPaused = false;
    bool canChangeState = false;
    float timeToPause = 0.f;
    float timeToAddPause = 0.f;
    // Raised by Pause and at the finish on the red-light map, with the racer.
    engine::Event<AIController*> onPause;
    engine::Event<AIController*> onEnd;
    // Name of the current state and of the destination's spline (inspection only).
    std::string CurrentState;
    std::string CurrentSpline;

    // Starts the racer on the map's route (right after the racer is created).
    void Init(AIPathHandler* path);
    // The tournament's skill; re-applies the profile once initialised.
    void ConfigureTournamentSkill(TournamentAISkill skill);
    // Gives the one-hit protection against police with probability `chance` (tournaments only).
    void ConfigureTournamentProtection(float chance);
    // The same with the tournament's running state given.
    void ConfigureTournamentProtection(float chance, bool tournamentActive);
    bool HasTournamentProtection() const { return _hasTournamentProtection; }
    // A speed pad: `speedbuff` x 6 for `duration`, eased back over `slowDuration`.
    void SetSpeedBuff(float speedbuff, float duration, float slowDuration);
    // A bump pad: leaves the ground with an upward impulse of jumpForce / 55, facing
    // `overrideDirection` unless it is zero.
    void ForcedJump(float jumpForce, const engine::Vector3& overrideDirection);
    // Kills the racer unless its protection absorbs the hit.
    void SetDeath(engine::GameObject* deathSource, engine::Transform* attacker,
                  std::optional<engine::Vector3> impactPoint = std::nullopt);
    // Race progress 0..1 (1 once finished; the value at death once dead).
    float GetRaceProgress();
    // Red-light pause or resume.
    void Pause(bool pause);
    // Enters the wait state.
    void StopNavigation() { SetStateWait(); }
    // The agent's speed without a buff.
    float GetConfiguredSpeed() const { return _configuredSpeed; }
    // The looks in the children (found on first use).
    AICharacter* GetAICharacter();
    // True when a police hit is absorbed by the protection (or its lock after a break).
    bool TryAbsorbTournamentPoliceHit(engine::GameObject* deathSource, engine::Transform* attacker);
    // The same with the tournament's running state given.
    bool TryAbsorbTournamentPoliceHit(engine::GameObject* deathSource, engine::Transform* attacker,
                                      bool tournamentActive);

    // On the ground; setting it lands or takes off (see IsGrounded's setter rules).
    bool IsGrounded() const { return _isGrounded; }
    void SetIsGrounded(bool grounded);

    // States.
    void SetStateWait();
    void SetStateNavigation();
    void SetStatePhysics();
    void SetStateClimb();
    void WaitStateUpdate() {}
    void NavigationStateUpdate();
    void PhysicStateUpdate();
    void ClimbStateUpdate();
    StateOperation StateAction() const { return _stateAction; }
    void SetStateAction(StateOperation action, const char* name);

    // Jumps and landing.
    void Jump(std::optional<float> force = std::nullopt);
    void Land();
    // Probes: ground ahead (grounded) and landing (airborne).
    bool ProbeGroundAhead();
    bool ProbeLanding(engine::RaycastHit* hit = nullptr);
    // Runs the ground check now.
    void GroundCheck();
    // The stuck recovery of the physics state; true when it warped the racer.
    bool TryRecoverFromStuck();
    // Edge jumps.
    engine::Vector3 GetJumpDirectionToDestination() const;
    static engine::Vector3 GetHorizontalDirection(const engine::Vector3& from, const engine::Vector3& to);
    bool PrepareEdgeJumpApproach(std::optional<engine::Vector3> direction = std::nullopt);
    bool TryGetRandomEdgeJumpPosition(engine::Collider* support, float supportHeight,
                                      const engine::Vector3& direction, engine::Vector3& edgePosition);
    float FindSupportReach(const engine::Vector3& origin, const engine::Vector3& direction,
                           engine::Collider* support, float supportHeight, float step);
    float GetSupportScanDistance(const engine::Vector3& origin, const engine::Vector3& direction,
                                 engine::Collider* support, float step) const;
    bool TryGetSupportOnCollider(const engine::Vector3& point, engine::Collider* support,
                                 float supportHeight);
    bool TryJumpFromBlockedEdge();
    bool StartEdgeJump();
    // Climbing.
    bool CheckClimb(engine::Collider* wall);
    bool GetTopSpot(engine::Collider* wall, engine::Vector3& topSpot);

    // Inspection.
    bool isActive() const { return _isActive; }
    bool isUsingPhysics() const { return _isUsingPhysics; }
    bool isClimbing() const { return _isClimbing; }
    bool hasReachTop() const { return _hasReachTop; }
    bool isWaitingForEdgeJump() const { return _isWaitingForEdgeJump; }
    bool hasEdgeJumpTarget() const { return _hasEdgeJumpTarget; }
    const engine::Vector3& edgeJumpTargetPosition() const { return _edgeJumpTargetPosition; }
    const engine::Vector3& climbTop() const { return _climbTop; }
    bool isOnSlope() const { return _isOnSlope; }
    float navigationUpdateInterval() const { return _navigationUpdateInterval; }
    const AIDestinationInfo& destination() const { return _aIDestinationInfo; }
    const SpeedBoost& speedBoost() const { return _speedBoost; }
    int GetGroundLayerMask() const { return _groundLayerMask; }
    // Times the navigation state's tick ran (for checks of the pacing).
    int navigationTicks() const { return _navigationTicks; }
    // "<spawn point>/<name>": how the log names the racer.
    std::string Label() const;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnDestroyNotQuitting() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void ResetState();
    void ApplyProfile();
    void SetNewDestination();
    bool AgentOnActiveMesh() const;
    bool AgentReached() const;
    bool NavigationTickDue();
    bool GroundCheckDue();
    void OnGameStateChanged(Game::States state);
    void SlopeCheck();
    void SlideDecision();
    void UpdateAgentSpeedBuff();
    void UpdateBodySpeedBuff();
    void Finish(engine::Collider& finishLine);
    void FallIntoPit(engine::Collider& pit);
    // A touching contact, first or lasting: climb a climbable wall, die on an obstacle.
    void OnContact(const engine::Collision& collision);
    void PlayHitSound(engine::GameObject* deathSource);
    void LogProgress();
    bool IsClimbableObject(const engine::GameObject& go) const;
    bool AcceptProbeHit(const engine::RaycastHit& hit) const;
    engine::Vector3 Facing() const;
    engine::Vector3 Position() const;
    float AgentRadius() const;
    float AgentStoppingDistance() const;
    float ProfileSpeedMultiplier() const;
    float ProfileExtraRotationMultiplier() const;
    void SpawnJumpEffect();

    StateOperation _stateAction = &AIController::WaitStateUpdate;
    engine::Ref<AIPathHandler> _pathHandler;
    AIDestinationInfo _aIDestinationInfo;
    bool _hasDestination = false;
    std::shared_ptr<const RioterDifficultyProfile> _difficultyProfile;
    TournamentAISkill _tournamentSkill = TournamentAISkill::Average;
    bool _hasTournamentSkill = false;
    bool _hasTournamentProtection = false;
    float _tournamentProtectionPoliceHitLockUntil = 0.f;
    engine::Ref<AICharacter> _aiCharacter;
    bool _isInitialized = false;
    float _raceProgressAtDeath = 0.f;
    bool _hasRaceProgressAtDeath = false;
    bool _isUsingPhysics = false;
    bool _isGrounded = true;
    bool _isOnSlope = false;
    engine::Vector3 _slopeNormal = engine::Vector3::Up();
    engine::Vector3 _previousPosition = engine::Vector3::Zero();
    float _groundCastWait = 0.f;
    float _groundCheckTimer = 0.f;
    float _groundedGroundMissTimer = 0.f;
    float _physicsRecoveryTimer = 0.f;
    engine::Vector3 _physicsRecoveryPosition = engine::Vector3::Zero();
    std::array<engine::RaycastHit, 8> _groundProbeHits{};
    std::array<engine::RaycastHit, 16> _jumpProbeHits{};
    float _navigationUpdateInterval = 0.02f;
    float _baseNavigationUpdateInterval = 0.02f;
    float _navigationUpdateTimer = 0.f;
    bool _isWaitingForEdgeJump = false;
    bool _hasEdgeJumpTarget = false;
    engine::Vector3 _edgeJumpTargetPosition = engine::Vector3::Zero();
    bool _hasEdgeJumpDirection = false;
    engine::Vector3 _edgeJumpDirection = engine::Vector3::Zero();
    int _groundLayerMask = 0;
    engine::Vector3 _climbTop = engine::Vector3::Zero();
    bool _hasReachTop = false;
    bool _isClimbing = false;
    bool _isActive = true;
    SpeedBoost _speedBoost;
    float _configuredSpeed = 6.f;
    engine::NavMeshPath _path;
    engine::Ref<Game> _subscribedTo;
    engine::HandlerId _stateHandler = 0;
    int _navigationTicks = 0;
    float _progressLogElapsed = 0.f;
};

} // namespace Karvex
