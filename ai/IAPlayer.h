#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/physics/RaycastHit.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"
#include "tournament/TournamentAISkill.h"
#include "tournament/TournamentPhase.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class NavMeshAgent;
class Prefab;
class Rigidbody;
class Transform;
} // namespace engine

namespace Karvex {

class Bot;
class DisposableAudio;
class Police;
class TournamentManager;
class Unit;
struct PoliceDifficultyProfile;
struct RioterDifficultyProfile;
struct SoundConfigSO;

// The brain of police bots (chase and hit a runner) and crowd bots (walk ahead, flee police).
//
// Rules:
// - It decides in the physics step while Playing; agents move once per frame in
//   NavigationSystem::PreUpdate, before Update, so a destination set here takes effect at the next
//   frame's agent move.
// - Paths are synchronous: pathPending is always false, hasPath stays true after arriving and
//   remainingDistance is infinity on paths with too many corners; the spot-reached test allows
//   for all three.
// - Every state choice passes through None so the state setter runs again.
// - The tournament arrest is reported by the contact paths when a hit lands, never by the swing.
// - The unblock check and the launch retry are timed calls (they run while the object is
//   inactive); one launch retry chain per bot, its radius capped at kMaxLaunchSearchDistance.
// - In an active tournament round police bots target anyone at any range, jump across gaps from
//   the edge of their support and reroute around physical obstacles the mesh does not know.
// - Per-step work reuses the component's buffers (paths, probe hits).
class IAPlayer : public KXBehaviour {
public:
    // Brain states.
    enum class States : int32_t { None = 0, Idle = 1, Move = 2, Chase = 3, Focus = 4 };

    static constexpr float REFRESH_TIMER = 0.25f;
    static constexpr float EXTRA_ROTATION = 5.f;
    static constexpr float ATTACK_DISTANCE = 3.5f;
    static constexpr float UNBLOCK_DISTANCE = 0.5f;
    static constexpr float STABLE_PURSUIT_DOT = -0.35f;
    static constexpr float MIN_GROUND_NORMAL_Y = 0.5f;
    static constexpr float EDGE_JUMP_HEIGHT_TOLERANCE = 0.5f;
    static constexpr float GROUND_PROBE_RADIUS = 0.15f;
    static constexpr float GROUND_PROBE_EXTRA_DISTANCE = 0.15f;
    static constexpr float MAX_SUPPORT_HEIGHT_ABOVE_BODY = 0.35f;
    static constexpr int EDGE_JUMP_RANDOM_POSITION_ATTEMPTS = 8;
    // Launch retries stop growing their search radius here (a map's size).
    static constexpr float kMaxLaunchSearchDistance = 200.f;

    // Police behaviour (chase, hit) instead of crowd behaviour (move, flee).
    bool canChase = false;
    // A target farther than this from the finish line is swapped for a random candidate.
    float distanceToWinLine = 70.f;
    // Detection range of targets.
    float minDistanceToReact = 30.f;
    // Crowd bots are pushed away from police closer than this.
    float fleeDistance = 10.f;
    // Chase sounds.
    std::shared_ptr<SoundConfigSO> soundConfig;
    std::shared_ptr<engine::Prefab> disposableAudioPrefab;
    // Which of the map's spot paths the bot follows (written by the map).
    int FollowPathNum = 0;

    // Tournament police edge jumps (see the class comment).
    float _edgeJumpTriggerDistance = 0.15f;
    float _edgeJumpScanStep = 0.25f;
    float _edgeJumpLateralInset = 0.25f;
    float _edgeJumpForwardInset = 0.1f;
    float _edgeJumpMaxScanDistance = 50.f;
    float _edgeJumpGroundCheckDistance = 1.2f;
    float _edgeJumpMinimumGap = 0.35f;
    float _edgeJumpLandingSearchDistance = 8.f;
    float _edgeJumpVerticalImpulse = 6.f;
    float _edgeJumpHorizontalSpeedMultiplier = 1.f;
    // 0 keeps the edge selection fully random. 1 aligns it with the chased target.
    float _edgeJumpLandingBias = 0.75f;
    // Writes "[TournamentPoliceJump] " lines.
    bool _debugTournamentEdgeJumps = false;
    float _edgeJumpDebugInterval = 0.5f;

    // The current state.
    States state() const { return _state; }
    // Switches the state (setting the current one does nothing).
    void SetState(States value);
    // Restarts navigation, placing the bot on the mesh within `distance` (retrying while none).
    void Launch(float distance);
    // Stops and disables the agent.
    void Stop();
    // Gives the tournament skill of the bot's participant.
    void ConfigureTournamentSkill(TournamentAISkill skill);
    // A speed pad: runs at speedbuff x 6 for `duration`, then eases back over `slowDuration`.
    void SetSpeedBuff(float speedbuff, float duration, float slowDuration);
    // Chooses the state from the bot's role.
    void ChangeState();

    // The body.
    Bot* character() const;
    // The chase target, or nullptr.
    Unit* target() const;
    // The police avatars the crowd bot flees from.
    const std::vector<engine::Ref<Police>>& cops() const { return _cops; }
    // Whether the next swing is allowed.
    bool canAttack() const { return _canAttack; }
    // Speed multiplier from the difficulty profile (1 without one).
    float SpeedMultiplier() const;
    // The bot's own base speed.
    float defaultAgentSpeed() const { return _defaultAgentSpeed; }
    // The position chased this step (the target's, predicted when the profile asks).
    engine::Vector3 ChaseDestination() const;

    // An active tournament round makes this police bot chase anyone and jump gaps.
    bool IsTournamentPoliceChase() const;
    bool IsTournamentPoliceNavigation() const { return IsTournamentPoliceChase(); }
    bool isTournamentEdgeJumping() const { return _isTournamentEdgeJumping; }
    bool isWaitingForEdgeJump() const { return _isWaitingForEdgeJump; }
    engine::Vector3 edgeJumpTargetPosition() const { return _edgeJumpTargetPosition; }
    float edgeJumpCooldownUntil() const { return _edgeJumpCooldownUntil; }

    // Tournament steps (used by the physics step, the target choice and the unblock check).
    void RelocalizeTournamentPoliceFocus();
    bool UpdateTournamentEdgeJump();
    bool TryStartTournamentEdgeJump();
    bool ContinueTournamentEdgeJumpPreparation();
    bool TryPrepareTournamentEdgeJumpAtGroundEdge();
    bool TryPrepareTournamentEdgeJump(const engine::Vector3& targetPosition);
    bool TryRerouteTournamentPoliceAroundObstacle(const engine::Vector3& targetPosition);
    void ResetTournamentEdgeJumpState();
    // Probes: support below, support on a collider, walkable surface, obstacle ahead.
    bool TryGetGroundBelow(bool rejectAboveBody, engine::RaycastHit& ground);
    bool TryGetSupportOnCollider(const engine::Vector3& point, const engine::Collider* support, float height,
                                 engine::RaycastHit& hit);
    bool TryGetWalkableSurfaceAt(const engine::Vector3& point, engine::RaycastHit& hit);
    bool TryGetPhysicalObstacleAhead(const engine::Vector3& direction, engine::RaycastHit& hit);
    bool TryGetRandomEdgeJumpPosition(const engine::Collider* support, float height,
                                      const engine::Vector3& direction, const engine::Vector3& targetPosition,
                                      engine::Vector3& edge);
    bool TryGetNavMeshEdgeJumpPosition(const engine::Vector3& targetPosition,
                                       const engine::Vector3& direction, float height, engine::Vector3& edge);
    bool TryFindTournamentLandingPlatform(const engine::Collider* support, float height,
                                          const engine::Vector3& edge, const engine::Vector3& direction,
                                          engine::RaycastHit& landing);
    bool StartTournamentPhysicsJump(const engine::Vector3& direction, const engine::Vector3& jumpPoint,
                                    const char* reason);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

protected:
    // Whether a tournament manager exists and runs (tests stand in for the manager here).
    virtual bool TournamentRoundActive() const;

private:
    void OnGameState(Game::States state);
    void OnPhaseChanged(TournamentPhase phase);
    void Activate();
    void ResolveProfiles();
    void StartUnblockCheck();
    void UnblockWhenSteady();
    void LaunchRetry(float distance);
    bool IsValidTarget(const Unit* unit) const;
    bool ContinueState();
    bool SpotReached() const;
    void SaveTarget();
    void ReleaseTarget();
    bool InRange(const Unit& unit) const;
    bool StablePursuit(const Unit& unit);
    bool Reachable(const engine::Vector3& position);
    void SetDestination(const engine::Vector3& position);
    void TurnTowardSteeringTarget();
    void HitEnemy();
    void Flee();
    bool AgentOnActiveMesh() const;
    float ChaseRefreshInterval() const;
    float AttackCooldown() const;
    void ApplyChaseSpeed();
    // Chase sounds.
    bool ChaseSoundsMayPlay() const;
    void StartChaseSounds();
    void StopChaseSounds();
    engine::Routine ChaseSoundsRoutine();
    void PlayOneChaseSound();
    // Diagnostics.
    void DebugEdgeJump(bool decision, const std::string& event);

    States _state = States::Idle;
    engine::Ref<Bot> _character;
    engine::Ref<engine::Transform> _winLine;
    bool _canAttack = false;
    float _refreshChase = 0.f;
    engine::Vector3 _lastPos;
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<Unit> _target;
    // Logged when a choice changes it.
    engine::Ref<Unit> _lastChosen;
    std::vector<engine::Ref<Police>> _cops;
    std::shared_ptr<const RioterDifficultyProfile> _rioterDifficultyProfile;
    std::shared_ptr<const PoliceDifficultyProfile> _policeDifficultyProfile;
    TournamentAISkill _tournamentSkill = TournamentAISkill::Average;
    bool _hasTournamentSkill = false;
    bool _isActivated = false;
    engine::Ref<TournamentManager> _tournamentManager;
    float _defaultAgentSpeed = 0.f;
    float _defaultSpeed = 0.f;
    float _initialSpeedBuff = 0.f;
    float _speedBuffDuration = 0.f;
    float _speedBuffSlow = 0.f;
    float _slowingElapsedTime = 0.f;
    bool _isSlowing = false;
    bool _hasSpeedBuff = false;
    int _groundLayerMask = 0;
    bool _launchRetryPending = false;
    bool _launchCapWarned = false;
    // Tournament edge jumps.
    bool _isTournamentEdgeJumping = false;
    bool _isWaitingForEdgeJump = false;
    bool _hasEdgeJumpTarget = false;
    engine::Vector3 _edgeJumpTargetPosition;
    float _edgeJumpCooldownUntil = 0.f;
    float _nextEdgeJumpDebugTime = 0.f;
    std::array<engine::RaycastHit, 16> _edgeJumpProbeHits{};
    int _lastGroundProbeHitCount = 0;
    int _lastGroundProbeRejectedNormalCount = 0;
    int _lastGroundProbeRejectedAboveBodyCount = 0;
    float _lastGroundProbeHighestRejectedY = 0.f;
    std::string _lastGroundProbeRejectedCollider;
    // Chase sounds.
    engine::RoutineHandle _chaseSoundsRoutine{};
    bool _chaseSoundsRunning = false;
    std::vector<engine::Ref<DisposableAudio>> _activeChaseSounds;
    // Reused per step.
    engine::NavMeshPath _path;
    std::vector<Unit*> _candidates;
    std::vector<Unit*> _reachable;
    // Subscriptions.
    engine::Ref<Game> _subscribedGame;
    engine::HandlerId _gameHandler = 0;
    engine::HandlerId _phaseHandler = 0;
};

} // namespace Karvex
