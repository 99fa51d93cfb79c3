/*
 * Drives one bot, either as a chaser that hunts civilians or as a crowd member that walks the
 * map's path while police push it away, depending on canChase. Activation, when the game enters
 * Playing, loads the difficulty profiles, puts the agent on the navigation mesh and picks a state.
 * After that the physics step leads: it validates the target, refreshes the route, swings and
 * turns, while a slower timer frees bots that stand still. Tournament jumps take over the step
 * before ordinary chasing. Path queries share the _path buffer, so a result lasts only until the
 * next query, and a claimed target stays flagged until ReleaseTarget runs.
 */
#include "ai/IAPlayer.h"

#include "ai/Bot.h"
#include "ai/PoliceDifficultyProfile.h"
#include "ai/RioterDifficultyProfile.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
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
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/Map.h"
#include "game/RichSoundSample.h"
#include "game/Unit.h"
#include "player/Character.h"
#include "player/DisposableAudio.h"
#include "player/ObstacleCollision.h"
#include "player/Player.h"
#include "player/Police.h"
#include "player/SoundConfigSO.h"
#include "sdk/core/KXManager.h"
#include "tournament/manager/TournamentManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Karvex {

using engine::Vector3;

namespace {

// The argument is a copy, so the caller's vector keeps its height. Facing tests use the flat
// result so that slopes and steps do not affect the angle.
Vector3 Flat(Vector3 v) {
    v.y = 0.f;
    return v;
}

float Now() {
    return engine::Time::TimeSinceStart();
}

} // namespace

Bot* IAPlayer::character() const {
    return _character.Get();
}

Unit* IAPlayer::target() const {
    return _target.Get();
}

// --- Waking, activation and destruction ---------------------------------------------------------

void IAPlayer::Awake() {
    KXBehaviour::Awake();
    _character = GetComponent<Bot>();
    _navMeshAgent = GetComponent<engine::NavMeshAgent>();
    _rigidbody = GetComponent<engine::Rigidbody>();
    const int ground = engine::LayerMask::NameToLayer("Ground");
    // A negative layer index would make the shift undefined, so it becomes an empty mask. Layer 8
    // would give 256.
    _groundLayerMask = ground >= 0 ? 1 << ground : 0;
    _tournamentManager = TournamentManager::Instance.Get();
    if (_navMeshAgent) {
        // This base speed stays free of difficulty multipliers, which are applied on each use and
        // so cannot compound. Crowd bots draw their own factor, which spreads a group that starts
        // together.
        _defaultAgentSpeed = Bot::SPEED * (canChase ? 2.f : engine::Random::Range(1.75f, 2.25f));
        _navMeshAgent->SetSpeed(_defaultAgentSpeed);
    }
    if (GAME) {
        // OnDestroy must unsubscribe from this same game, even if GAME refers to another one by
        // then.
        _subscribedGame = GAME.Get();
        _gameHandler = GAME->onStateChanged.Add(this, &IAPlayer::OnGameState);
    }
    if (_tournamentManager)
        _phaseHandler = _tournamentManager->PhaseChanged.Add(this, &IAPlayer::OnPhaseChanged);
    // The map and its police are in place one frame later.
    InvokeCallback(0.f, [this] {
        // The list is built once and not refreshed, which is why Flee tests every entry for being
        // gone or inactive.
        _cops.clear();
        if (Map* map = GAME ? GAME->map() : nullptr)
            for (Police* cop : map->GetComponentsInChildren<Police>(true))
                _cops.emplace_back(cop);
    });
}

void IAPlayer::Start() {
    Map* map = GAME ? GAME->map() : nullptr;
    if (map == nullptr || map->isCop || !canChase)
        return;
    // The weapon's hit zone reaches a little higher on rioter maps; crowd bots carry none.
    for (engine::Transform* t : GetComponentsInChildren<engine::Transform>(true))
        if (t != &transform() && t->gameObject().CompareTag("Obstacle")) {
            Vector3 s = t->localScale();
            // Start applies this once, since repeating it would compound: 1 becomes 1.2, then
            // 1.44. The return below limits it to the first tagged child.
            s.y *= 1.2f;
            t->SetLocalScale(s);
            return;
        }
}

// Covers a bot enabled after the change to Playing was announced. One enabled earlier is activated
// by OnGameState instead.
void IAPlayer::OnEnable() {
    if (GAME && GAME->state() == Game::States::Playing)
        Activate();
}

void IAPlayer::OnDestroy() {
    StopChaseSounds();
    // Other bots skip targeted units in their first pass: a removed brain lets its target go.
    ReleaseTarget();
    KXBehaviour::OnDestroy();
    // Pending timers hold lambdas that capture this object, so they must not outlive it.
    CancelInvoke();
    if (_subscribedGame)
        _subscribedGame->onStateChanged.Remove(_gameHandler);
    if (_tournamentManager)
        _tournamentManager->PhaseChanged.Remove(_phaseHandler);
}

// The physics step checks the game state itself, but the unblock timer does not, so the end of a
// game has to cancel it or it would go on choosing targets.
void IAPlayer::OnGameState(Game::States value) {
    if (value == Game::States::Playing) {
        Activate();
    } else if (value == Game::States::Lose || value == Game::States::Win) {
        CancelInvoke("UnblockWhenSteady");
        StopChaseSounds();
    }
}

// Leaving the phase silences sounds at once instead of at the routine's next wake-up. They start
// again only when ApplyChaseSpeed next runs.
void IAPlayer::OnPhaseChanged(TournamentPhase phase) {
    if (phase != TournamentPhase::Playing)
        StopChaseSounds();
}

// The order matters. Profiles come first because the speed and the unblock interval read them, and
// Launch precedes ChangeState because a Move state gets a destination only while the agent is
// enabled and on the mesh.
void IAPlayer::Activate() {
    if (!isActiveAndEnabled())
        return;
    Map* map = GAME ? GAME->map() : nullptr;
    _winLine = map != nullptr ? map->winLine.Get() : nullptr;
    ResolveProfiles();
    _isActivated = true;
    if (_navMeshAgent)
        _navMeshAgent->SetSpeed(_defaultAgentSpeed * SpeedMultiplier());
    ResetTournamentEdgeJumpState();
    Launch(0.25f);
    ChangeState();
    StartUnblockCheck();
}

// Without a game both profiles are cleared, and the methods that read them fall back to neutral
// factors. A configured tournament skill takes precedence over the game's default profile.
void IAPlayer::ResolveProfiles() {
    if (!GAME) {
        _rioterDifficultyProfile.reset();
        _policeDifficultyProfile.reset();
        return;
    }
    _rioterDifficultyProfile = _hasTournamentSkill ? GAME->GetRioterDifficultyProfile(_tournamentSkill)
                                                   : GAME->GetRioterDifficultyProfile();
    _policeDifficultyProfile = _hasTournamentSkill ? GAME->GetPoliceDifficultyProfile(_tournamentSkill)
                                                   : GAME->GetPoliceDifficultyProfile();
}

// Cancelling first keeps a single repeating timer however often this is called. The period is 1
// second without a profile and at least 0.1 with one, so a multiplier of 0.02 still gives 0.1.
void IAPlayer::StartUnblockCheck() {
    CancelInvoke("UnblockWhenSteady");
    const float u = _policeDifficultyProfile
                        ? std::max(0.1f, _policeDifficultyProfile->unblockCheckIntervalMultiplier)
                        : 1.f;
    InvokeRepeating("UnblockWhenSteady", u, u, [this] { UnblockWhenSteady(); });
}

// Before activation the skill is only stored, and Activate picks it up. On a running bot the
// profiles, the speed and the timer period were derived from the old skill and must be rebuilt
// here.
void IAPlayer::ConfigureTournamentSkill(TournamentAISkill skill) {
    _tournamentSkill = skill;
    _hasTournamentSkill = true;
    if (!_isActivated)
        return;
    ResolveProfiles();
    if (_navMeshAgent)
        _navMeshAgent->SetSpeed(_defaultAgentSpeed * SpeedMultiplier());
    StartUnblockCheck();
}

// Chasers read the police profile and the others the rioter profile. Negative multipliers become
// 0, which halts the bot instead of giving the agent a negative speed.
float IAPlayer::SpeedMultiplier() const {
    if (canChase)
        return _policeDifficultyProfile ? std::max(0.f, _policeDifficultyProfile->movementSpeedMultiplier)
                                        : 1.f;
    return _rioterDifficultyProfile ? std::max(0.f, _rioterDifficultyProfile->speedMultiplier) : 1.f;
}

float IAPlayer::ChaseRefreshInterval() const {
    if (!_policeDifficultyProfile)
        return REFRESH_TIMER;
    return std::max(0.05f,
                    std::max(0.1f, _policeDifficultyProfile->chaseRefreshIntervalMultiplier) * REFRESH_TIMER);
}

// This is a factor, not a time. HitEnemy scales both of its delays by it, so 0.5 turns 0.5 and 2
// seconds into 0.25 and 1.
float IAPlayer::AttackCooldown() const {
    return _policeDifficultyProfile ? std::max(0.1f, _policeDifficultyProfile->attackCooldownMultiplier)
                                    : 1.f;
}

bool IAPlayer::TournamentRoundActive() const {
    TournamentManager* t = TournamentManager::Instance.Get();
    return t != nullptr && t->IsActive();
}

// --- Navigation -----------------------------------------------------------------------------------

bool IAPlayer::AgentOnActiveMesh() const {
    // Path queries and destinations need an agent that is enabled and standing on the mesh.
    // Callers test this again after anything that may have switched the agent off.
    return _navMeshAgent && _navMeshAgent->isActiveAndEnabled() && _navMeshAgent->isOnNavMesh();
}

void IAPlayer::Launch(float distance) {
    // A launch also ends any running attack cooldown, so a bot that has just landed can swing at
    // once.
    _canAttack = true;
    // One retry chain per bot: a new launch replaces a pending retry.
    CancelInvoke("LaunchRetry");
    _launchRetryPending = false;
    // Returning here also ends the retry chain, because no new retry gets scheduled for a dead bot
    // or one without an agent.
    if (!_character || !_character->isAlive() || !_navMeshAgent)
        return;
    if (_navMeshAgent->isOnNavMesh()) {
        _navMeshAgent->SetEnabled(true);
        _navMeshAgent->SetIsStopped(false);
        return;
    }
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(transform().position(), hit, distance, engine::NavMesh::AllAreas)) {
        // The body moves onto the mesh before the agent is enabled, because an agent enabled away
        // from the mesh cannot attach to it.
        transform().SetPosition(hit.position);
        _navMeshAgent->SetEnabled(true);
        _navMeshAgent->Warp(hit.position);
        _navMeshAgent->SetIsStopped(false);
        _launchCapWarned = false;
        return;
    }
    LaunchRetry(distance);
}

// Widens the search by 0.25 every quarter second, so 0.25 is followed by 0.5 and 0.75. At the cap
// it keeps retrying with the same radius, and the warning appears once until a launch succeeds.
void IAPlayer::LaunchRetry(float distance) {
    float next = distance + 0.25f;
    if (next >= kMaxLaunchSearchDistance) {
        next = kMaxLaunchSearchDistance;
        if (!_launchCapWarned) {
            _launchCapWarned = true;
            engine::Log::Warning(
                "[IAPlayer] \"" + gameObject().name() + "\" finds no navigation mesh within " +
                    std::to_string(static_cast<int>(kMaxLaunchSearchDistance)) + ": its search stops growing",
                this);
        }
    }
    _launchRetryPending = true;
    Invoke("LaunchRetry", 0.25f, [this, next] { Launch(next); });
}

// Hands the body over from navigation, as the edge jump needs; Launch is the way back. The stop
// flag may only be set while the agent is enabled and on the mesh, so disabling comes last.
void IAPlayer::Stop() {
    if (!_navMeshAgent)
        return;
    if (_navMeshAgent->enabled() && _navMeshAgent->isOnNavMesh())
        _navMeshAgent->SetIsStopped(true);
    _navMeshAgent->SetEnabled(false);
}

void IAPlayer::SetDestination(const Vector3& position) {
    if (!AgentOnActiveMesh())
        return;
    engine::NavMeshAgent& agent = *_navMeshAgent;
    agent.CalculatePath(position, _path);
    // A partial path with at least two corners is accepted too, so the bot gets as close as the
    // mesh allows even when the goal is cut off.
    if (_path.status() == engine::NavMeshPathStatus::PathComplete || _path.corners().size() > 1) {
        agent.SetPath(_path);
        return;
    }
    engine::NavMeshHit hit;
    const engine::NavMeshQueryFilter filter{agent.agentTypeID(), agent.areaMask()};
    // The search radius grows with the agent: radius 0.3 gives the minimum of 2, radius 0.75 gives
    // 3. If nothing is found, the old route is dropped so that the bot does not follow it to an
    // outdated place.
    if (engine::NavMesh::SamplePosition(position, hit, std::max(2.f, 4.f * agent.radius()), filter))
        agent.SetDestination(hit.position);
    else
        agent.ResetPath();
}

bool IAPlayer::SpotReached() const {
    if (!_navMeshAgent || !_navMeshAgent->isActiveAndEnabled())
        return false;
    const engine::NavMeshAgent& a = *_navMeshAgent;
    // While a path is pending, the remaining distance does not yet describe the new goal, so it
    // counts only once the path is ready or the agent is stopped. An agent that still has a path
    // must also be standing still.
    return (!a.pathPending() || a.isStopped()) && a.remainingDistance() <= a.stoppingDistance() &&
           (!a.hasPath() || a.velocity().SqrMagnitude() == 0.f);
}

// Stricter than SetDestination: a partial path counts as unreachable. The query overwrites _path,
// so do not call this while a caller still needs an earlier result.
bool IAPlayer::Reachable(const Vector3& position) {
    if (!AgentOnActiveMesh())
        return false;
    return _navMeshAgent->CalculatePath(position, _path) &&
           _path.status() == engine::NavMeshPathStatus::PathComplete;
}

void IAPlayer::TurnTowardSteeringTarget() {
    if (!AgentOnActiveMesh())
        return;
    const engine::NavMeshAgent& a = *_navMeshAgent;
    if (!a.hasPath() || a.pathStatus() != engine::NavMeshPathStatus::PathComplete || a.pathPending() ||
        a.isStopped())
        return;
    const Vector3 d = Flat(a.steeringTarget() - transform().position());
    // A zero vector has no heading, so it must not reach LookRotation. Flattening above keeps the
    // bot upright on slopes.
    if (d.SqrMagnitude() == 0.f)
        return;
    const float m =
        _policeDifficultyProfile ? std::max(0.f, _policeDifficultyProfile->extraRotationMultiplier) : 1.f;
    transform().SetRotation(engine::Quaternion::Slerp(transform().rotation(),
                                                      engine::Quaternion::LookRotation(d),
                                                      m * EXTRA_ROTATION * engine::Time::FixedDeltaTime()));
}

// --- States ---------------------------------------------------------------------------------------

void IAPlayer::ChangeState() {
    // Restarts the behaviour from scratch, so it also serves as the retry when a target is lost, a
    // spot is reached or the bot is stuck. A chaser with a gun stands idle instead of pursuing.
    if (!_character)
        return;
    if (canChase) {
        if (_character->hasGun) {
            _character->RunAnimation(false);
            SetState(States::Idle);
            return;
        }
        _character->RunAnimation(true);
        // SetState ignores a change to the current state. Passing through None makes a bot that is
        // already chasing look at its target again.
        SetState(States::None);
        SetState(States::Chase);
        return;
    }
    _character->RunAnimation(true);
    SetState(States::None);
    SetState(States::Move);
}

void IAPlayer::SetState(States value) {
    if (value == _state)
        return;
    // The state is stored before SaveTarget runs, because SaveTarget reads it to decide whether
    // the player must be the target.
    _state = value;
    if (value == States::Chase || value == States::Focus) {
        Character* player = PLAYER ? PLAYER->character.Get() : nullptr;
        // A valid target survives re-entry, so a chaser does not switch victims needlessly. Focus
        // also replaces a valid target that is not the player's character.
        if ((value == States::Focus && _target.Get() != player) || !IsValidTarget(_target.Get()))
            SaveTarget();
        ApplyChaseSpeed();
        return;
    }
    if (value == States::Move) {
        Map* map = GAME ? GAME->map() : nullptr;
        if (map == nullptr || !_navMeshAgent || !_navMeshAgent->enabled() || !_navMeshAgent->isOnNavMesh())
            return;
        const Vector3 here = transform().position();
        // With no positions left on the path, the bot keeps its current destination instead of
        // asking for another one.
        if (map->PositionLeft(here, FollowPathNum))
            SetDestination(map->GetRandomForwardPosition(here, FollowPathNum, true));
    }
}

// Speed depends on who is hunted, so this runs after the target is settled. It also decides
// whether the chase sounds run, since they belong only to a pursuit of the player's character.
void IAPlayer::ApplyChaseSpeed() {
    if (!_navMeshAgent)
        return;
    const float m = SpeedMultiplier();
    Character* player = PLAYER ? PLAYER->character.Get() : nullptr;
    const bool chasesPlayer = player != nullptr && _target.Get() == player;
    float s = chasesPlayer ? Character::SPEED * 1.25f * m : Bot::SPEED * 2.f * m;
    if (GAME && GAME->GetBonus(Game::Bonus::SlowCops)) {
        Map* map = GAME->map();
        // The same bonus works in opposite directions: chasers run at half speed on ordinary maps
        // but at one and a half times on maps with isCop set.
        s *= map != nullptr && map->isCop ? 1.5f : 0.5f;
    }
    _navMeshAgent->SetSpeed(s);
    if (chasesPlayer && ChaseSoundsMayPlay())
        StartChaseSounds();
    else
        StopChaseSounds();
}

// Wider than the choice in SaveTarget, which takes civilians only. A target of another type, such
// as the player's character under Focus, stays valid as long as it is not a cop.
bool IAPlayer::IsValidTarget(const Unit* unit) const {
    return unit != nullptr && unit->isAlive() && !unit->isDone && unit->type != Unit::UnitTypes::Cop;
}

// A false result asks the physics step to call ChangeState. For a moving bot, arrival counts as
// finished, which is how it gets its next spot along the path.
bool IAPlayer::ContinueState() {
    if ((_state == States::Chase || _state == States::Focus) && !IsValidTarget(_target.Get()))
        return false;
    if (_target && !_target->isAlive())
        return false;
    return !(_state == States::Move && SpotReached());
}

// The flag is cleared while the pointer still leads to the unit. A flag left behind would keep
// other bots from choosing that unit in their first pass.
void IAPlayer::ReleaseTarget() {
    if (_target)
        _target->IsTargeted = false;
    _target = nullptr;
}

// Tournament police see the whole map. Others compare strictly: a distance of 10 with a multiplier
// of 1.5 accepts units closer than 15. They also need their agent on the mesh.
bool IAPlayer::InRange(const Unit& unit) const {
    if (IsTournamentPoliceChase())
        return true;
    float range = minDistanceToReact;
    if (canChase && _policeDifficultyProfile)
        range *= std::max(0.1f, _policeDifficultyProfile->detectionDistanceMultiplier);
    return Vector3::Distance(unit.transform().position(), transform().position()) < range && _navMeshAgent &&
           _navMeshAgent->isOnNavMesh();
}

// Tells whether pursuing this unit avoids a sharp turn. The straight line is tested first, then
// the first leg of the path, since a route around a wall may start ahead even when the unit is off
// to the side.
bool IAPlayer::StablePursuit(const Unit& unit) {
    const Vector3 here = transform().position();
    const Vector3 d = Flat(unit.transform().position() - here);
    if (d.SqrMagnitude() == 0.f)
        return true;
    const Vector3 f = Flat(transform().forward());
    if (f.SqrMagnitude() == 0.f)
        return false;
    const Vector3 fn = f.Normalized();
    if (Vector3::Dot(d.Normalized(), fn) >= STABLE_PURSUIT_DOT)
        return true;
    if (!AgentOnActiveMesh() || !_navMeshAgent->CalculatePath(unit.transform().position(), _path) ||
        _path.corners().size() < 2)
        return false;
    // Corner 0 is the start of the path, so corner 1 gives the direction of the first leg.
    const Vector3 c = Flat(_path.corners()[1] - here);
    return c.SqrMagnitude() == 0.f || Vector3::Dot(c.Normalized(), fn) >= STABLE_PURSUIT_DOT;
}

// Narrows the candidates in passes, each of which falls back to the previous list when it would
// leave nothing. The old claim is released first, or the bot's own flag would exclude its current
// target from the first pass.
void IAPlayer::SaveTarget() {
    ReleaseTarget();
    Map* map = GAME ? GAME->map() : nullptr;
    if (map == nullptr)
        return;
    auto eligible = [&](Unit& u) { return u.type == Unit::UnitTypes::Civilian && InRange(u); };
    _candidates.clear();
    for (const auto& ref : map->GetCharacters()) {
        Unit* u = ref.Get();
        if (u == nullptr || !u->isAlive() || u->isDone || !eligible(*u) || u->IsTargeted)
            continue;
        const ObstacleCollision* oc = u->GetComponentInChildren<ObstacleCollision>(true);
        if (oc == nullptr || oc->canDie)
            _candidates.push_back(u);
    }
    // The second pass ignores claims and the canDie test, so several chasers may share one unit
    // when too few free ones remain.
    if (_candidates.empty())
        for (const auto& ref : map->GetCharacters())
            if (Unit* u = ref.Get(); u != nullptr && u->isAlive() && !u->isDone && eligible(*u))
                _candidates.push_back(u);
    if (_candidates.empty()) {
        if (_character)
            _character->RunAnimation(false);
        return;
    }
    // Keeps units that need no sharp turn, but only if there are some. A single candidate needs no
    // comparison and saves the path query.
    if (canChase && _candidates.size() >= 2) {
        _reachable.clear();
        for (Unit* u : _candidates)
            if (StablePursuit(*u))
                _reachable.push_back(u);
        if (!_reachable.empty())
            _candidates.swap(_reachable);
    }
    _reachable.clear();
    for (Unit* u : _candidates)
        if (Reachable(u->transform().position()))
            _reachable.push_back(u);
    // If no candidate has a complete path, all of them stay in the pool, and the chase begins with
    // whatever route SetDestination can find.
    const std::vector<Unit*>& pool = _reachable.empty() ? _candidates : _reachable;
    auto toFinish = [&](const Unit* u) {
        // Without a finish line each distance is 0, so the first unit in the pool stays the
        // choice.
        return _winLine ? Vector3::Distance(u->transform().position(), _winLine->position()) : 0.f;
    };
    Unit* chosen = pool.front();
    float best = toFinish(chosen);
    for (Unit* u : pool)
        if (const float d = toFinish(u); d < best) {
            best = d;
            chosen = u;
        }
    if (_character)
        _character->RunAnimation(true);
    // Units near the finish take priority; otherwise the choice is random, which spreads the
    // chasers. With distanceToWinLine at 20, a best distance of 12 keeps that unit, while 35 leads
    // to a random pick.
    if (best > distanceToWinLine)
        chosen = pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
    if (_state == States::Focus && PLAYER && PLAYER->character)
        chosen = PLAYER->character.Get();
    if (chosen != _lastChosen.Get())
        engine::Log::Info("[IAPlayer] \"" + gameObject().name() + "\" chases \"" +
                              chosen->gameObject().name() + "\"",
                          this);
    // Remembered separately from the target, which is cleared on release, so choosing the same
    // unit again does not repeat the log line.
    _lastChosen = chosen;
    _target = chosen;
    chosen->IsTargeted = true;
}

// Aims ahead of a moving target: 3 units per second with a prediction time of 0.5 puts the goal
// 1.5 units in front. Without a target it returns the bot's own position, which gives callers a
// zero direction.
Vector3 IAPlayer::ChaseDestination() const {
    if (!_target)
        return transform().position();
    Vector3 p = _target->transform().position();
    if (canChase && _policeDifficultyProfile && _policeDifficultyProfile->targetPredictionTime > 0.f)
        if (const engine::Rigidbody* rb = _target->GetComponent<engine::Rigidbody>())
            p = p + rb->velocity() * _policeDifficultyProfile->targetPredictionTime;
    return p;
}

// --- The physics step -----------------------------------------------------------------------------

void IAPlayer::FixedUpdate() {
    if (!GAME || GAME->state() != Game::States::Playing)
        return;
    if (!_character || !_character->isAlive()) {
        // Only this component is destroyed, not the bot's object. OnDestroy then releases the
        // claimed target.
        engine::Destroy(this);
        return;
    }
    const bool tournament = IsTournamentPoliceChase();
    // Normal recovery needs an agent on the mesh, so a lost tournament target is handled before
    // that test. A jump in progress is left to land first, as the agent is off until then.
    if (tournament && !IsValidTarget(_target.Get()) && !_isTournamentEdgeJumping) {
        RelocalizeTournamentPoliceFocus();
        return;
    }
    // The order follows a jump: in the air, then ready at the edge, then still approaching it. The
    // first that returns true owns this step, so ordinary chasing cannot change the route or
    // switch targets.
    if (UpdateTournamentEdgeJump() || TryStartTournamentEdgeJump() || ContinueTournamentEdgeJumpPreparation())
        return;
    if (!AgentOnActiveMesh())
        return;
    if (TryPrepareTournamentEdgeJumpAtGroundEdge())
        return;
    if (!canChase)
        Flee();
    if (!ContinueState()) {
        ChangeState();
        return;
    }
    if ((_state != States::Chase && _state != States::Focus) || !_target)
        return;
    const Vector3 destination = ChaseDestination();
    if (tournament && TryRerouteTournamentPoliceAroundObstacle(destination))
        return;
    // Targets move constantly, so the route is renewed on a timer and not every step. Arriving
    // early also renews it, so the bot does not wait at an outdated point.
    if (SpotReached() || Now() >= _refreshChase) {
        SetDestination(destination);
        _refreshChase = Now() + ChaseRefreshInterval();
    }
    HitEnemy();
    if (!_target || !AgentOnActiveMesh())
        return;
    // This checks that the goal can still be reached, not the route being followed. An ordinary
    // bot gives up a cut-off target and chooses again on the next step, while tournament police
    // keep it and try a jump, then a detour.
    if (_navMeshAgent->CalculatePath(destination, _path) &&
        _path.status() == engine::NavMeshPathStatus::PathComplete) {
        TurnTowardSteeringTarget();
        return;
    }
    if (!tournament) {
        ReleaseTarget();
        return;
    }
    if (!TryPrepareTournamentEdgeJump(destination))
        TryRerouteTournamentPoliceAroundObstacle(destination);
}

void IAPlayer::HitEnemy() {
    if (!_canAttack || !_target || !_character)
        return;
    const float range =
        ATTACK_DISTANCE *
        (_policeDifficultyProfile ? std::max(0.1f, _policeDifficultyProfile->attackDistanceMultiplier) : 1.f);
    if (Vector3::Distance(_target->transform().position(), transform().position()) > range)
        return;
    // The arrest is reported by the contact paths once the weapon lands, not by the swing.
    engine::Log::Info("[IAPlayer] \"" + gameObject().name() + "\" swings at \"" +
                          _target->gameObject().name() + "\"",
                      this);
    _character->Attack();
    _canAttack = false;
    const float c = AttackCooldown();
    // With a cooldown factor of 1, the bot may swing again after 0.5 seconds and reconsiders its
    // target after 2. Focus skips the second part so that it stays on the player.
    InvokeCallback(0.5f * c, [this] { _canAttack = true; });
    InvokeCallback(2.f * c, [this] {
        if (_state != States::Focus)
            ChangeState();
    });
}

void IAPlayer::Flee() {
    // Each nearby cop adds a push of this fixed length, whatever its distance. With a multiplier
    // of 1 and a step of 0.02 seconds that is 0.03, and pushes from opposite sides cancel out.
    const float step = 1.5f * SpeedMultiplier() * engine::Time::FixedDeltaTime();
    const Vector3 here = transform().position();
    Vector3 push;
    for (const auto& cop : _cops) {
        if (!cop || !cop->gameObject().activeInHierarchy())
            continue;
        // Squared distances first: every crowd bot tests every police bot each step.
        const Vector3 away = here - cop->transform().position();
        const float d2 = away.SqrMagnitude();
        // Dividing by the distance turns the offset into a unit direction, so a cop at exactly the
        // same position is left out to avoid a division by zero.
        if (d2 < fleeDistance * fleeDistance && d2 > 0.f)
            push = push + away * (step / std::sqrt(d2));
    }
    if (push.SqrMagnitude() == 0.f)
        return;
    // Through the agent, so the push stays on the mesh and survives the agent's next move.
    if (AgentOnActiveMesh())
        _navMeshAgent->Move(push);
    else
        transform().SetPosition(here + push);
}

void IAPlayer::UnblockWhenSteady() {
    const Vector3 here = transform().position();
    const bool chasing = _state == States::Chase || _state == States::Focus;
    // Compares the position with the one from the previous check. A zero vector means that there
    // is no earlier sample, and waiting at an edge or jumping is excluded because the jump logic
    // controls movement then.
    if (!_isTournamentEdgeJumping && !_isWaitingForEdgeJump && chasing && IsValidTarget(_target.Get()) &&
        !(_navMeshAgent && _navMeshAgent->pathPending()) && _lastPos != Vector3::Zero() &&
        Vector3::Distance(here, _lastPos) < UNBLOCK_DISTANCE) {
        // An ordinary chaser only reassesses its state. Tournament police first look for an edge
        // to jump from and then for a way around an obstacle, so that they do not give up a target
        // that can still be reached.
        if (!IsTournamentPoliceChase())
            ChangeState();
        else if (!TryPrepareTournamentEdgeJumpAtGroundEdge() &&
                 !TryRerouteTournamentPoliceAroundObstacle(ChaseDestination()))
            ChangeState();
    }
    _lastPos = here;
}

// --- Speed buff -----------------------------------------------------------------------------------

void IAPlayer::SetSpeedBuff(float speedbuff, float duration, float slowDuration) {
    const float m = SpeedMultiplier();
    _defaultSpeed = _defaultAgentSpeed * m;
    // The buff sets an absolute speed instead of scaling the current one: 1.5 gives 9 when the
    // multiplier is 1. A second call replaces the first and restarts both phases.
    _initialSpeedBuff = speedbuff * 6.f * m;
    if (_navMeshAgent)
        _navMeshAgent->SetSpeed(_initialSpeedBuff);
    _speedBuffDuration = duration;
    _speedBuffSlow = slowDuration;
    _isSlowing = false;
    _slowingElapsedTime = 0.f;
    _hasSpeedBuff = true;
}

// The buff has two phases: a hold at full speed, then a slide back. The slide begins in the same
// frame in which the hold ends.
void IAPlayer::Update() {
    const float dt = engine::Time::DeltaTime();
    if (_hasSpeedBuff) {
        _speedBuffDuration -= dt;
        // Reaching exactly 0 ends the buff too.
        if (_speedBuffDuration <= 0.f) {
            _hasSpeedBuff = false;
            _isSlowing = true;
        }
    }
    if (!_isSlowing)
        return;
    if (_slowingElapsedTime <= _speedBuffSlow) {
        // Blends from the buffed speed to the normal one: from 9 to 5 over 2 seconds, the speed is
        // 7 after one. A slide of zero length goes straight to the normal speed and avoids a
        // division by zero.
        const float t =
            _speedBuffSlow > 0.f ? engine::Mathf::Clamp01(_slowingElapsedTime / _speedBuffSlow) : 1.f;
        if (_navMeshAgent)
            _navMeshAgent->SetSpeed(_initialSpeedBuff + t * (_defaultSpeed - _initialSpeedBuff));
        _slowingElapsedTime += dt;
    } else {
        _isSlowing = false;
        if (_navMeshAgent)
            _navMeshAgent->SetSpeed(_defaultSpeed);
    }
}

// --- Chase sounds ---------------------------------------------------------------------------------

bool IAPlayer::ChaseSoundsMayPlay() const {
    if (!GAME || GAME->state() != Game::States::Playing)
        return false;
    // During an active tournament the game state alone is not enough, because the tournament's own
    // phase must be Playing too.
    if (TournamentRoundActive())
        if (TournamentManager* t = TournamentManager::Instance.Get())
            return t->phase() == TournamentPhase::Playing;
    return true;
}

void IAPlayer::StartChaseSounds() {
    // ApplyChaseSpeed calls this on every chase entry, so the flag prevents a second routine with
    // overlapping sounds.
    if (_chaseSoundsRunning || !gameObject().activeInHierarchy())
        return;
    _chaseSoundsRunning = true;
    _chaseSoundsRoutine = StartRoutine(ChaseSoundsRoutine());
}

void IAPlayer::StopChaseSounds() {
    if (_chaseSoundsRunning) {
        _chaseSoundsRunning = false;
        StopRoutine(_chaseSoundsRoutine);
    }
    // Sounds already playing are cut off as well. Entries whose object has gone by itself are
    // empty and are skipped.
    for (const auto& sound : _activeChaseSounds)
        if (sound)
            engine::Destroy(&sound->gameObject());
    _activeChaseSounds.clear();
}

engine::Routine IAPlayer::ChaseSoundsRoutine() {
    while (true) {
        if (!ChaseSoundsMayPlay()) {
            // The routine clears its own flag when it ends, otherwise StartChaseSounds would take
            // it for running and refuse to start another.
            _chaseSoundsRunning = false;
            co_return;
        }
        PlayOneChaseSound();
        co_await engine::WaitForSeconds(engine::Random::Range(4.f, 8.f));
    }
}

void IAPlayer::PlayOneChaseSound() {
    if (!soundConfig || !disposableAudioPrefab)
        return;
    if (!RichSoundSample())
        return;
    const SoundConfigSO::SoundInfo* entries[] = {&soundConfig->policeWhistle, &soundConfig->policeShout,
                                                 &soundConfig->policeHey};
    const SoundConfigSO::SoundInfo& entry = *entries[engine::Random::Range(0, 3)];
    // The sound is kept so that StopChaseSounds can end it early.
    if (DisposableAudio* sound =
            DisposableAudio::PlayNewSound(entry, &transform(), disposableAudioPrefab, 1.f))
        _activeChaseSounds.emplace_back(sound);
}

void IAPlayer::Register(engine::TypeRegistry& r) {
    using I = IAPlayer;
    // The strings are the keys of the serialised values, so renaming one here separates the field
    // from data stored under the old key.
    r.Component<I>("IAPlayer")
        .Field("canChase", &I::canChase)
        .Field("distanceToWinLine", &I::distanceToWinLine)
        .Field("minDistanceToReact", &I::minDistanceToReact)
        .Field("fleeDistance", &I::fleeDistance)
        .Field("soundConfig", &I::soundConfig)
        .Field("disposableAudioPrefab", &I::disposableAudioPrefab)
        .Field("FollowPathNum", &I::FollowPathNum)
        .Field("_edgeJumpTriggerDistance", &I::_edgeJumpTriggerDistance)
        .Field("_edgeJumpScanStep", &I::_edgeJumpScanStep)
        .Field("_edgeJumpLateralInset", &I::_edgeJumpLateralInset)
        .Field("_edgeJumpForwardInset", &I::_edgeJumpForwardInset)
        .Field("_edgeJumpMaxScanDistance", &I::_edgeJumpMaxScanDistance)
        .Field("_edgeJumpGroundCheckDistance", &I::_edgeJumpGroundCheckDistance)
        .Field("_edgeJumpMinimumGap", &I::_edgeJumpMinimumGap)
        .Field("_edgeJumpLandingSearchDistance", &I::_edgeJumpLandingSearchDistance)
        .Field("_edgeJumpVerticalImpulse", &I::_edgeJumpVerticalImpulse)
        .Field("_edgeJumpHorizontalSpeedMultiplier", &I::_edgeJumpHorizontalSpeedMultiplier)
        .Field("_edgeJumpLandingBias", &I::_edgeJumpLandingBias)
        .Field("_debugTournamentEdgeJumps", &I::_debugTournamentEdgeJumps)
        .Field("_edgeJumpDebugInterval", &I::_edgeJumpDebugInterval);
}

} // namespace Karvex
