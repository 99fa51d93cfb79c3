/*
 * Runs a bot's body by joining game state, ground physics and animation around its navigation
 * agent. Waking caches the components and subscribes to the game's state changes; Playing then
 * activates the body and Win shuts its steering down. In between, each physics step probes the
 * floor, classifies the slope and picks the slide pose, and each stage reads what the one before
 * left in the shared falling and slope fields. Leaving the floor stops the brain and hops, landing
 * relaunches it. Nearly every component is optional, so calls are guarded by null checks.
 */
#include "ai/Bot.h"

#include "ai/BotColorPalette.h"
#include "ai/IAPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/Map.h"
#include "game/ResourcesManager.h"
#include "game/RichSoundSample.h"
#include "player/Cam.h"
#include "player/ClimbBehaviour.h"
#include "player/Police.h"
#include "player/RagdollBehaviour.h"
#include "player/SoundConfigSO.h"
#include "sdk/core/KXManager.h"
#include "sdk/sound/SoundManager.h"
#include "tournament/manager/TournamentManager.h"

#include <algorithm>
#include <cmath>

namespace Karvex {

using engine::AnimatorControllerParameterType;
using engine::Vector3;

namespace {} // namespace

// Null until waking has found an animator, or for good when the bot has none; callers must check.
// The same goes for the brain.
engine::Animator* Bot::animator() const {
    return _animator.Get();
}

IAPlayer* Bot::brain() const {
    return _ai.Get();
}

void Bot::Awake() {
    Unit::Awake();
    if (avatarBase)
        avatarBase->SetActive(true);
    _rigidbody = GetComponent<engine::Rigidbody>();
    _animator = GetComponentInChildren<engine::Animator>(true);
    // Both parameters must exist with the right types. Otherwise the slide code stays off, so it
    // never writes a parameter the controller lacks.
    _hasSlideAnimation = _animator &&
                         _animator->HasParameter("Sliding", AnimatorControllerParameterType::Bool) &&
                         _animator->HasParameter("SlideBlend", AnimatorControllerParameterType::Float);
    _cop = GetComponentInChildren<Police>(true);
    _climbBehaviour = GetComponent<ClimbBehaviour>();
    _ai = GetComponent<IAPlayer>();
    _agent = GetComponent<engine::NavMeshAgent>();
    _collider = GetComponent<engine::Collider>();
    _previousPosition = transform().position();
    _canJump = true;
    // An unknown layer name gives a negative index, which must not be used as a shift count. The
    // bit is added to the mask set in the editor, not put in its place.
    const int ground = engine::LayerMask::NameToLayer("Ground");
    if (ground >= 0)
        _whatIsGround |= 1 << ground;
    if (GAME) {
        // Remembers which game holds the handler, so that destruction unsubscribes from that one
        // even if the global has changed or gone by then.
        _subscribedTo = GAME.Get();
        _launchHandler = GAME->onStateChanged.Add(this, &Bot::Launch);
    }
    if (_animator) {
        // Armed bots get the fixed idle value 2; the others draw a random one so that a crowd does
        // not idle in step.
        _animator->SetFloat("IdleAnim", hasGun ? 2.f : engine::Random::Value());
        if (type == UnitTypes::Civilian)
            _animator->SetFloat("RunAnim", engine::Random::Value());
    }
    SetColor();
}

void Bot::OnDestroyNotQuitting() {
    if (_subscribedTo)
        _subscribedTo->onStateChanged.Remove(_launchHandler);
}

// The state event fires on changes only, so a bot enabled while the game is already Playing has to
// activate itself here.
void Bot::OnEnable() {
    if (GAME && GAME->state() == Game::States::Playing)
        ActivateBot();
}

void Bot::SetColor() {
    const bool video = GAME && GAME->videoMode;
    if (!video) {
        color = BotColorPalette::GetRandomColor();
        // The null check keeps indices intact: if the first slot is empty, the remaining meshes
        // are still grey and none takes the body colour.
        for (size_t i = 0; i < meshes.size(); ++i)
            if (meshes[i])
                if (auto m = meshes[i]->material())
                    m->SetColor(i == 0 ? color
                                       : engine::Color(SECONDARY_GREY, SECONDARY_GREY, SECONDARY_GREY, 1.f));
        return;
    }
    // Each later mesh is darker; alpha and the editor value stay as they are.
    engine::Color c = videoColor;
    for (const auto& mesh : meshes) {
        if (mesh)
            if (auto m = mesh->material())
                m->SetColor(c);
        // Runs for empty slots too, so the shade depends on the position in the list. A channel at
        // 1.0 goes 1.0, 0.7, 0.4, 0.1 and then stays at 0.
        c.r = std::max(0.f, c.r - 0.3f);
        c.g = std::max(0.f, c.g - 0.3f);
        c.b = std::max(0.f, c.b - 0.3f);
    }
}

// Playing starts the body and Win ends it; other states change nothing here. On a Win, civilians
// on a cop map also play a random fear pose and are frozen in place.
void Bot::Launch(Game::States state) {
    if (state == Game::States::Playing) {
        ActivateBot();
        return;
    }
    if (state != Game::States::Win)
        return;
    if (_agent)
        _agent->SetEnabled(false);
    if (_ai)
        _ai->SetEnabled(false);
    if (_animator)
        _animator->SetBool("Moving", false);
    Map* map = GAME ? GAME->map() : nullptr;
    if (map != nullptr && map->isCop && type == UnitTypes::Civilian) {
        if (_animator) {
            _animator->SetTrigger("Fear");
            _animator->SetFloat("FearAnim", engine::Random::Value());
        }
        if (_rigidbody)
            _rigidbody->SetIsKinematic(true);
    }
}

// Reset comes first because it clears "Moving" and may make the body kinematic; the lines after it
// undo both for unarmed bots. An armed bot returns early and so keeps standing still.
void Bot::ActivateBot() {
    SetIsAlive(true);
    Reset();
    if (hasGun)
        return;
    if (_animator)
        _animator->SetBool("Moving", true);
    if (_rigidbody) {
        _rigidbody->SetUseGravity(true);
        _rigidbody->SetIsKinematic(false);
    }
}

void Bot::Reset() {
    speed = 0.f;
    SetIsAlive(true);
    if (_collider)
        _collider->SetEnabled(true);
    if (_animator) {
        _animator->SetEnabled(true);
        _animator->SetBool("Falling", false);
        _animator->SetBool("Moving", false);
    }
    _boost = 0.f;
    _isFalling = false;
    SetSlideAnimation(false);
    // Without this, a bot moved to a new spot between rounds would count the jump in position as
    // speed in its first step.
    _previousPosition = transform().position();
    if (canMove && _rigidbody)
        _rigidbody->SetIsKinematic(true);
}

// The order matters: the slope check needs this step's falling flag, and the slide needs this
// step's slope flag and normal.
void Bot::FixedUpdate() {
    if (!GAME || GAME->state() != Game::States::Playing || !isAlive() || IsBusy() || !canMove)
        return;
    CheckGround();
    CheckSlope();
    UpdateSlideAnimation();
    // Boost drains by 0.01 a step, so 1.0 lasts 100 steps. A value set above 5 is cut to 5 at the
    // next step.
    _boost = std::clamp(_boost - BOOST_SLOW, 0.f, 5.f);
}

// True only when a brain exists, which CheckSlope relies on when it uses the brain without a check
// of its own.
bool Bot::InTournamentPoliceChase() const {
    return type == UnitTypes::Cop && _ai && _ai->IsTournamentPoliceNavigation();
}

void Bot::CheckGround() {
    if (InTournamentPoliceChase())
        return;
    // The ray starts half a unit above the probe so that it does not begin inside the floor, and
    // is longer by the same amount. Floor up to 0.45 below the probe therefore counts as ground.
    const Vector3 origin =
        (checkFall ? checkFall->position() : transform().position()) + Vector3::Up() * 0.5f;
    const bool hit =
        engine::Physics::Raycast(origin, Vector3::Down(), CHECK_FLOOR_DISTANCE + 0.5f, _whatIsGround);
    // Compares the new probe with the flag from the previous step, so landing and leaving each act
    // once, on the change. The flag must be updated only after this.
    if (hit && _isFalling) {
        if (_ai)
            _ai->Launch(0.25f);
        SpawnEffect(ResourcesManager::JUMP_IMPACT_EFFECT, transform().position(), 90.f);
    } else if (!hit && !_isFalling && _canJump) {
        // A ledge left while the 0.15 s pause still runs becomes a plain fall: the flag below
        // turns true without a hop, and no hop follows until the floor has been found again.
        Jump();
        _canJump = false;
        Invoke("AllowJump", 0.15f, [this] { _canJump = true; });
    }
    _isFalling = !hit;
    if (_animator)
        _animator->SetBool("Falling", _isFalling);
}

void Bot::Jump() {
    if (_ai)
        _ai->Stop();
    SpawnEffect(ResourcesManager::JUMP_EFFECT, checkFall ? checkFall->position() : transform().position(),
                -90.f);
    // The forward push grows with the agent's speed: at 3 it is 275 * 3 / 10 = 82.5 against 300
    // upward. Without an agent the hop goes straight up.
    const float s = _agent ? _agent->speed() : 0.f;
    if (_rigidbody)
        _rigidbody->AddForce(transform().forward() * (FORWARD_FORCE * s / 10.f) +
                                 Vector3(0.f, JUMP_FORCE, 0.f),
                             engine::ForceMode::Force);
    JumpAnimation(-1);
}

void Bot::JumpAnimation(int overrideIndex) {
    if (!_animator)
        return;
    // The draw from 0 to 3 is halved and floored: 1.4 gives 0 and 2.6 gives 1, so 0 comes up about
    // twice as often. The cap below also limits an index passed in to 1.
    const float index =
        overrideIndex != -1
            ? static_cast<float>(overrideIndex)
            : std::floor(engine::Random::Range(0.f, static_cast<float>(NB_JUMP_ANIM)) / (NB_JUMP_ANIM - 1));
    _animator->SetFloat("JumpAnim", std::min(index, 1.f));
    _animator->SetTrigger("Jump");
}

void Bot::CheckSlope() {
    if (!_rigidbody)
        return;
    if (InTournamentPoliceChase()) {
        // While an edge jump runs, the body's flags are left alone so that the kinematic setting
        // does not cut the jump short.
        if (!_ai->isTournamentEdgeJumping()) {
            _isOnSlope = false;
            _rigidbody->SetIsKinematic(true);
            _rigidbody->SetUseGravity(false);
        }
        return;
    }
    // Starts 0.2 above the body and reaches 0.8 below it. No hit counts as angle 0 and takes the
    // same branch as flat ground, as do slopes of 50 degrees or more.
    engine::RaycastHit hit;
    const bool found = engine::Physics::Raycast(_rigidbody->position() + Vector3::Up() * 0.2f,
                                                Vector3::Down(), hit, 1.f, engine::Physics::kAllLayers);
    const float angle = found ? Vector3::Angle(hit.normal, Vector3::Up()) : 0.f;
    if (found && !_isFalling && angle > 0.5f && angle < 50.f) {
        _isOnSlope = true;
        _slopeNormal = hit.normal;
        _rigidbody->SetIsKinematic(true);
        _rigidbody->SetUseGravity(false);
    } else {
        // While the agent drives the body a dynamic body would gather fall speed under the agent's
        // writes and tunnel through the floor once the agent stops: gravity acts only in the air.
        const bool driven = _agent && _agent->isActiveAndEnabled() && _agent->isOnNavMesh();
        _isOnSlope = false;
        _rigidbody->SetIsKinematic(driven);
        _rigidbody->SetUseGravity(!driven);
    }
}

void Bot::UpdateSlideAnimation() {
    if (type == UnitTypes::Cop) {
        SetSlideAnimation(false);
        // Cops never slide, but the position is kept current so that the speed measurement does
        // not span many steps.
        _previousPosition = transform().position();
        return;
    }
    if (!_hasSlideAnimation)
        return;
    // Measured before the test rather than inside it, because the call also stores the position
    // and must run every step. The slide needs at least 3 * 0.5 = 1.5 units per second.
    const float effective = GetEffectiveMovementSpeed();
    SetSlideAnimation(effective >= SPEED * SLIDE_MIN_SPEED_RATIO && IsMovingDownhill());
}

void Bot::SetSlideAnimation(bool shouldSlide) {
    if (!_hasSlideAnimation || !_animator)
        return;
    _animator->SetBool("Sliding", shouldSlide);
    // The flag flips at once while the blend value eases over about 0.12 s, so it takes repeated
    // calls to reach its target.
    _animator->SetFloat("SlideBlend", shouldSlide ? 1.f : 0.f, SLIDE_BLEND_SMOOTH_TIME,
                        engine::Time::FixedDeltaTime());
}

// Call it once per physics step: it overwrites the stored position, so a second call in the same
// step would see no distance moved. That distance covers motion that neither agent nor body
// reports as velocity.
float Bot::GetEffectiveMovementSpeed() {
    float best = 0.f;
    if (_agent && _agent->enabled() && !_agent->isStopped() && _agent->isOnNavMesh())
        best = std::max({best, _agent->velocity().Magnitude(), _agent->desiredVelocity().Magnitude()});
    if (_rigidbody)
        best = std::max(best, _rigidbody->velocity().Magnitude());
    const Vector3 here = transform().position();
    best = std::max(best, Vector3::Distance(here, _previousPosition) /
                              std::max(engine::Time::FixedDeltaTime(), 0.0001f));
    _previousPosition = here;
    return best;
}

bool Bot::IsMovingDownhill() const {
    if (!_isOnSlope)
        return false;
    Vector3 f = transform().forward();
    f.y = 0.f;
    if (f.SqrMagnitude() < 0.0001f)
        return false;
    f = f.Normalized();
    // Lays the flat heading onto the slope and takes its signed pitch. Facing down a 30 degree
    // slope gives a height of -0.5 and a forward part of 0.87, so -30 and true; uphill gives +30,
    // and straight across gives 0, both false.
    Vector3 s = Vector3::ProjectOnPlane(f, _slopeNormal);
    if (s.SqrMagnitude() < 0.0001f)
        return false;
    s = s.Normalized();
    const float angle =
        std::atan2(Vector3::Dot(s, Vector3::Up()), Vector3::Dot(f, s)) * engine::Mathf::Rad2Deg;
    return angle < SLIDE_DOWNHILL_ANGLE_THRESHOLD;
}

// Clearing the alive flag stops the physics step from running, so nothing there switches the body
// back to dynamic.
void Bot::Die() {
    SetIsAlive(false);
    if (TournamentManager* t = TournamentManager::Instance.Get())
        t->CaptureRioterDeath(this);
    if (_animator)
        _animator->SetEnabled(false);
    if (_collider)
        _collider->SetEnabled(false);
    // With the collider off, a dynamic body would drop through the floor.
    if (_rigidbody)
        _rigidbody->SetIsKinematic(true);
    SpawnEffect(ResourcesManager::DEATH_EFFECT, transform().position(), 0.f);
    PlayDeathSound();
}

void Bot::PlayDeathSound() {
    // The sample check comes last, so it is only consulted when there is a clip to play.
    if (!soundConfig || !soundConfig->hit.clip || !RichSoundSample())
        return;
    Corevane::KXManager* kx = kxManager();
    Corevane::SoundManager* sound = kx ? kx->soundManager.Get() : nullptr;
    if (sound == nullptr)
        return;
    const SoundConfigSO::SoundInfo& hit = soundConfig->hit;
    sound->PlayEffect(hit.clip->name(), hit.volume * soundConfig->aiVolumeMultiplier,
                      engine::Random::Range(hit.pitchMin, hit.pitchMax), &transform(),
                      hit.spatializedMaxDistance, false, "", 0.03f);
}

// Physics and the agent let go of the root body before the ragdoll takes over, so that they do not
// pull against it.
void Bot::EnableRagdoll(engine::Transform* target) {
    if (_rigidbody)
        _rigidbody->SetIsKinematic(true);
    if (_agent)
        _agent->SetEnabled(false);
    if (RagdollBehaviour* ragdoll = GetComponentInChildren<RagdollBehaviour>(true))
        ragdoll->EnableRagdoll(true, target, true, 1.f, 1.f);
}

void Bot::RunAnimation(bool mode) {
    if (_animator)
        _animator->SetBool("Moving", mode);
}

void Bot::WinAnimation() {
    if (_animator)
        _animator->SetTrigger("Win");
}

void Bot::Attack() {
    if (_cop)
        _cop->AttackAnimation(-1);
}

bool Bot::IsVisibleOnScreen(float ratio) const {
    const engine::Camera* camera = CAM ? CAM->kxCamera.Get() : nullptr;
    if (camera == nullptr)
        camera = engine::Camera::main();
    if (camera == nullptr)
        return false;
    // Tests the body's position, not its outline. A ratio of 0.1 accepts -0.1 to 1.1 on both axes;
    // the depth test rejects points behind the camera, which can project into that range too.
    const Vector3 p = camera->WorldToViewportPoint(transform().position());
    return p.x > -ratio && p.x < 1.f + ratio && p.y > -ratio && p.y < 1.f + ratio && p.z > 0.f;
}

bool Bot::IsBusy() const {
    return _climbBehaviour && _climbBehaviour->IsClimbing();
}

void Bot::Stop() {
    if (_agent)
        _agent->SetEnabled(false);
    if (_ai)
        _ai->SetEnabled(false);
}

void Bot::SpawnEffect(const char* name, const Vector3& at, float xDegrees) const {
    if (!RESOURCESMANAGER || !GAME)
        return;
    std::shared_ptr<engine::Prefab> prefab = RESOURCESMANAGER->GetPrefab(name);
    if (!prefab || !prefab->root())
        return;
    // The pitch turns the effect: -90 for a hop, 90 for a landing, 0 for a death. Parenting to the
    // game's trash object keeps spawned effects together.
    engine::GameObject* fx =
        engine::Instantiate(*prefab->root(), at, engine::Quaternion::Euler(xDegrees, 0.f, 0.f));
    if (fx && GAME->trash())
        fx->transform().SetParent(GAME->trash(), true);
}

// The strings are the keys of the serialised data, so renaming one detaches values already saved.
// The body colour and speed are absent because they are set at run time.
void Bot::Register(engine::TypeRegistry& r) {
    using B = Bot;
    r.Component<B>("Bot")
        .Base<Unit>()
        .Field("_whatIsGround", &B::_whatIsGround)
        .Field("hasGun", &B::hasGun)
        .Field("videoColor", &B::videoColor)
        .Field("meshes", &B::meshes)
        .Field("checkFall", &B::checkFall)
        .Field("canMove", &B::canMove)
        .Field("soundConfig", &B::soundConfig)
        .Field("avatarBase", &B::avatarBase);
}

} // namespace Karvex
