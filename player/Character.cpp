/*
 * Drives one running character from stored input to motion, animation and effects. Awake gathers
 * the components and subscribes to the game state, Reset returns the character to a resting start,
 * and Launch reacts to the run beginning or ending. The input methods mainly store a heading and
 * flags; FixedUpdate turns them into movement through stages whose order matters, because later
 * stages use the ground, speed and slope results of earlier ones. Update handles frame-time work
 * such as the buff fade, idle variations and progress log. The buff, the boost, the dash and the
 * base speed combine into one effective speed.
 */
#include "player/Character.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/DataManager.h"
#include "game/KillCounter.h"
#include "game/Map.h"
#include "game/MenuGame.h"
#include "game/ResourcesManager.h"
#include "player/Cam.h"
#include "player/CharacterStat.h"
#include "player/ClimbBehaviour.h"
#include "player/ComboCollider.h"
#include "player/ComboMeter.h"
#include "player/DashEffect.h"
#include "player/FlyingBehaviour.h"
#include "player/Joystick.h"
#include "player/ObstacleCollision.h"
#include "player/OcclusionRevealSphere.h"
#include "player/Player.h"
#include "player/SoundConfigSO.h"
#include "sdk/core/KXManager.h"
#include "sdk/haptics/VibrationManager.h"
#include "tournament/manager/TournamentManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace Karvex {

// The hash covers the full path, layer name included, and is made once, so SlideState can look the
// state up in each physics step without hashing text.
const int Character::PREPARE_SLIDING_STATE = engine::Animator::StringToHash("Base Layer.PrepareSliding");

namespace {

using engine::Vector3;
using PT = engine::AnimatorControllerParameterType;

bool TournamentActive() {
    return TournamentManager::Instance && TournamentManager::Instance->IsActive();
}

// Eases in and out: 0.25 gives 0.0625 * 2.5 = 0.156, 0.5 gives 0.5, and 1 gives 1. The input has
// to be within 0 to 1 already, since 2 would give -4.
float Smoothstep01(float t) {
    return t * t * (3.f - 2.f * t);
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go)
        go->SetActive(shown);
}

std::string Lower(std::string s) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

// ---- queries and small helpers

engine::Animator* Character::animator() const {
    return _animator.Get();
}

engine::Rigidbody* Character::body() const {
    return _rb.Get();
}

bool Character::IsPlaying() const {
    return GAME && GAME->state() == Game::States::Playing;
}

bool Character::IsCopMap() const {
    return GAME && GAME->map() && GAME->map()->IsCop();
}

bool Character::VideoMode() const {
    return GAME && GAME->videoMode;
}

bool Character::IsBusy() const {
    return _characterStat && _characterStat->IsBusy();
}

bool Character::isDriving() const {
    return _characterStat && _characterStat->IsDriving();
}

// Gives the direction asked for by the input, not the one faced: a heading of 0 is +z and 90 is
// +x. The body may still be turning toward it.
Vector3 Character::GetTargetMovementDirection() const {
    const float yaw = _rotationY * engine::Mathf::Deg2Rad;
    return {std::sin(yaw), 0.f, std::cos(yaw)};
}

// Gives up quietly when the managers or the prefab are absent. The instance goes under
// GAME->trash() when that exists, which keeps effects out of the character's own hierarchy.
void Character::SpawnEffect(const char* name, const Vector3& at, const engine::Quaternion& rotation) const {
    if (!RESOURCESMANAGER || !GAME)
        return;
    std::shared_ptr<engine::Prefab> prefab = RESOURCESMANAGER->GetPrefab(name);
    if (!prefab || !prefab->root())
        return;
    engine::GameObject* fx = engine::Instantiate(*prefab->root(), at, rotation);
    if (fx && GAME->trash())
        fx->transform().SetParent(GAME->trash(), true);
}

// Prefers the animator under the player's control avatar and falls back to this object's children.
// The two flags record what the found controller supports; SlideState does nothing unless both
// slide parameters exist.
void Character::ReadAnimator() {
    _animator = nullptr;
    if (PLAYER && PLAYER->controlAvatar)
        _animator = PLAYER->controlAvatar->GetComponentInChildren<engine::Animator>(true);
    if (!_animator)
        _animator = GetComponentInChildren<engine::Animator>(true);
    if (_animator) {
        _hasSlideAnimation =
            _animator->HasParameter("Sliding", PT::Bool) && _animator->HasParameter("SlideBlend", PT::Float);
        _hasFinishJumpAnimation = _animator->HasParameter("FinishJump", PT::Bool);
    }
}

// ---- lifecycle

void Character::Awake() {
    KXBehaviour::Awake();
    _rb = GetComponent<engine::Rigidbody>();
    _collider = GetComponent<engine::Collider>();
    ReadAnimator();
    _characterStat = GetComponent<CharacterStat>();
    _obstacleCollision = GetComponent<ObstacleCollision>();
    // A missing layer gives a negative index, and shifting by it would be undefined, hence the
    // check. The bit is added to the mask set in the data: layer 8, for example, adds 256.
    const int ground = engine::LayerMask::NameToLayer("Ground");
    if (ground >= 0)
        _whatIsGround |= 1 << ground;
    if (GAME) {
        // Remembers which Game holds the handler, so destruction unsubscribes from that one even
        // if GAME points elsewhere by then.
        _subscribedTo = GAME;
        _launchHandler = GAME->onStateChanged.Add(this, &Character::Launch);
    }
}

// Looks for the animator a second time because the control avatar may not have been available
// during Awake. Reset goes through InvokeCallback with a zero delay rather than being called
// directly.
void Character::Start() {
    ReadAnimator();
    SetIsAlive(true);
    ApplyEquippedCustomHat();
    InvokeCallback(0.f, [this] { Reset(); });
}

void Character::OnDestroyNotQuitting() {
    // Without this removal the Game would keep a handler that points at a destroyed character. The
    // other events belong to this object, so their listeners are simply dropped.
    if (_subscribedTo)
        _subscribedTo->onStateChanged.Remove(_launchHandler);
    OnJump.RemoveAll();
    OnProtectionBreak.RemoveAll();
    OnGroundedUpdate.RemoveAll();
    OnRollersBonusUpdate.RemoveAll();
    OnDeath.RemoveAll();
    OnBump.RemoveAll();
    OnSpeedBoost.RemoveAll();
    OnDriveUpdate.RemoveAll();
    OnSlideUpdate.RemoveAll();
}

// Handles the four states that matter to the character; other states leave it as it is. The
// bonuses are read again on both Home and Playing, so what was chosen in between takes effect for
// the run.
void Character::Launch(Game::States state) {
    switch (state) {
    case Game::States::Playing:
        RunAnimation(true);
        _isMoving = true;
        // Reset left the body kinematic, and a kinematic body ignores gravity and forces, so jumps
        // would do nothing without this.
        if (_rb) {
            _rb->SetUseGravity(true);
            _rb->SetIsKinematic(false);
        }
        // The tag depends on the map: during a cop-map run this object does not answer to
        // "Player".
        gameObject().SetTag(IsCopMap() ? "Obstacle" : "Player");
        InvokeCallback(0.f, [this] { CheckBonuses(); });
        break;
    case Game::States::Home:
        InvokeCallback(0.f, [this] { CheckBonuses(); });
        break;
    case Game::States::Lose:
        RunAnimation(false);
        if (_animator) {
            _animator->SetBool("Sliding", false);
            // Set before the trigger so the random value is in place when the Lose transition is
            // taken.
            _animator->SetFloat("FearAnim", engine::Random::Value());
            _animator->SetTrigger("Lose");
        }
        SetWindRate(0.f);
        break;
    case Game::States::Win:
        RunAnimation(false);
        if (_animator) {
            _animator->SetBool("Sliding", false);
            _animator->SetTrigger("Win");
        }
        SetWindRate(0.f);
        break;
    default:
        break;
    }
}

// Brings the character back to a motionless start for a new level. The body stays kinematic until
// Launch sees Playing. SPEED is not set here: SetCop picks SPEED_NORMAL, and CheckBonuses later
// derives SPEED from it.
void Character::Reset() {
    _speed = 0.f;
    SetIsAlive(true);
    if (_collider)
        _collider->SetEnabled(true);
    _isTouching = _isJoystick = _isCountdownPanHandoff = _hasCountdownPanDirection = false;
    _tournamentPoliceCompletionPending = _isFinishing = _isMoving = false;
    _slideStateRequested = _isSliding = false;
    ResetAnimationToIdle();
    _dashing = 0.f;
    StopMovementVfx();
    _speedBuffDuration = 0.f;
    _boost = 1.f;
    _currentSpeedBuff = 1.f;
    // Infinity stands for no ground measured yet; GroundCheck replaces it with the hit distance.
    _groundDistance = std::numeric_limits<float>::infinity();
    _groundMissedFrames = 0;
    _isFalling = false;
    _recoilDistance = _recoilElapsed = _recoilAppliedDistance = 0.f;
    _progressLogElapsed = _runTime = 0.f;
    _crossedWinLine = false;
    // A change-back scheduled before this level build must not swap bodies on the next map.
    ++_disguiseGeneration;
    // Passing false swaps the bodies back without restarting the run animation or alerting the
    // cops.
    if (_disguised)
        RestoreFromDisguise(false);
    if (_aiCollider)
        _aiCollider->SetActive(IsCopMap());
    if (CAM)
        CAM->SetBaseFieldOfView(_default_fov_value);
    // Comes before the move to the start, so ResetPositionToStart finds a kinematic body and
    // leaves its angular velocity alone.
    if (_rb)
        _rb->SetIsKinematic(true);
    if (PLAYER && PLAYER->character.Get() == this)
        ResetPositionToStart();
    // Read after the character was placed, so the stored heading matches the start rotation. An
    // older heading would make the turn stage swing the body away as soon as it moves. Repeat maps
    // -90 to 270.
    _rotationY = engine::Mathf::Repeat(transform().eulerAngles().y, 360.f);
    // A climb cut short by the level build must not finish on the next map.
    if (auto* climb = GetComponent<ClimbBehaviour>())
        climb->Reset();
    if (_obstacleCollision)
        _obstacleCollision->Reset();
    // Follows ResetAnimationToIdle, which leaves the IsCop parameter untouched; this call sets it
    // for the current map.
    SetCop();
    SetColor();
    if (_characterStat)
        _characterStat->DestroyCar(false);
    // The feedback re-arms with the run.
    if (comboCollider)
        if (auto* sensor = comboCollider->GetComponent<ComboCollider>())
            sensor->dodgeObjects.clear();
    if (auto* reveal = GetComponentInChildren<OcclusionRevealSphere>(true))
        reveal->ResetForRun();
}

// Applies to the player's own character alone. When the map has no starting position, the error is
// logged and the character stays where it is.
void Character::ResetPositionToStart() {
    if (!GAME || !GAME->map() || !PLAYER || PLAYER->character.Get() != this)
        return;
    Map* map = GAME->map();
    engine::Transform* start = map->GetStartingPos();
    if (!start) {
        engine::Log::Error("Missing starting position on map '" + map->gameObject().name() + "'.", this);
        return;
    }
    const Vector3 p = start->position();
    const engine::Quaternion q = start->rotation();
    // Body and transform are both written and then synchronised, so a physics query made right
    // afterwards finds the character at the start rather than at its previous place.
    if (_rb) {
        _rb->SetPosition(p);
        _rb->SetRotation(q);
        _rb->SetVelocity(Vector3::Zero());
        if (!_rb->isKinematic())
            _rb->SetAngularVelocity(Vector3::Zero());
    }
    transform().SetPositionAndRotation(p, q);
    engine::Physics::SyncTransforms();
}

// Sets the role from the map, along with the SPEED_NORMAL that the bonus and car code read later.
// On a cop map it also clears the helmet bonus, which CheckBonuses can switch on again.
void Character::SetCop() {
    if (IsCopMap()) {
        type = UnitTypes::Cop;
        SetHelmetBonus(false);
        SetShown(copSet, true);
        if (_animator)
            _animator->SetBool("IsCop", true);
        SPEED_NORMAL = SPEED_NORMAL_COP;
    } else {
        type = UnitTypes::Civilian;
        SetShown(copSet, false);
        if (_animator)
            _animator->SetBool("IsCop", false);
        SPEED_NORMAL = SPEED_NORMAL_CIV;
    }
}

// The roller call has to come before the giant call: SetRollerBonus assigns SPEED outright, while
// SetGiantBonus adds to it. In the other order the giant part would be overwritten. Because the
// roller call starts SPEED afresh, running this on Home and again on Playing does not add the
// giant part twice.
void Character::CheckBonuses() {
    const auto bonus = [this](Game::Bonus b) { return GAME && GAME->GetBonus(b); };
    if (auto* fly = GetComponent<FlyingBehaviour>())
        fly->SetEnabled(bonus(Game::Bonus::DeltaPlane));
    SetHelmetBonus(bonus(Game::Bonus::Armor));
    SetRollerBonus(bonus(Game::Bonus::Roller));
    SetGiantBonus(bonus(Game::Bonus::Giant));
}

// One bonus has two looks, spikes on a cop map and a helmet elsewhere. The look that does not fit
// is hidden each time, so a change of map cannot leave both showing.
void Character::SetHelmetBonus(bool on) {
    _helmetBonus = on;
    if (IsCopMap()) {
        SetShown(batSpikes, on);
        SetShown(helmetSet, false);
    } else {
        SetShown(batSpikes, false);
        SetShown(helmetSet, on);
    }
}

void Character::SetRollerBonus(bool on) {
    _rollerBonus = on;
    SetShown(rollerSet, on);
    SPEED = on ? SPEED_ROLLERS * 1.5f : SPEED_NORMAL;
    OnRollersBonusUpdate.Raise(on);
}

// Expects SPEED to come fresh from SetRollerBonus. Without rollers the sum is SPEED_NORMAL +
// SPEED_GIANT * 1.5 - SPEED_NORMAL, which is SPEED_GIANT * 1.5; with rollers the same difference
// is added on top of the roller speed. Switching off leaves SPEED alone, as the roller call has
// set it by then.
void Character::SetGiantBonus(bool on) {
    _giantBonus = on;
    if (on) {
        SPEED += SPEED_GIANT * 1.5f - SPEED_NORMAL;
        transform().SetLocalScale({3.f, 3.f, 3.f});
        if (_rb)
            _rb->SetMass(30.f);
        if (_animator)
            _animator->SetSpeed(0.6f);
        // The probe length changes with the body scale, since both GroundCheck and SlopeCheck use
        // it to reach the floor.
        CHECK_FLOOR_DISTANCE = CHECK_FLOOR_DISTANCE_GIANT;
        if (CAM)
            CAM->SetBaseFieldOfView(_default_fov_value + 20.f);
    } else {
        transform().SetLocalScale(Vector3::One());
        if (_rb)
            _rb->SetMass(1.f);
        if (_animator)
            _animator->SetSpeed(1.f);
        CHECK_FLOOR_DISTANCE = CHECK_FLOOR_DISTANCE_NORMAL;
        if (CAM)
            CAM->SetBaseFieldOfView(_default_fov_value);
    }
}

// Shows the cop body for two seconds and then changes back. The visible body takes the name "Body"
// and the hidden one "Body2" before Rebind, because animation bindings find their targets by path
// and name.
void Character::PickDisguise(engine::GameObject& pickup) {
    SpawnEffect("PuffEffect", pickup.transform().position(), engine::Quaternion::Identity());
    if (copBody) {
        copBody->SetActive(true);
        copBody->SetName("Body");
    }
    if (playerBody) {
        playerBody->SetActive(false);
        playerBody->SetName("Body2");
    }
    _disguised = true;
    if (_animator)
        _animator->Rebind();
    RunAnimation(true);
    engine::Destroy(&pickup);
    // The callback keeps the generation it was made in. If Reset raises the counter from 3 to 4 in
    // the meantime, the late callback still holds 3 and returns without touching the bodies.
    const int generation = _disguiseGeneration;
    InvokeCallback(2.f, [this, generation] {
        if (generation != _disguiseGeneration)
            return;
        SpawnEffect("PuffEffect", transform().position(), engine::Quaternion::Identity());
        // The cops are alerted only if the run is still going and the character is alive;
        // otherwise just the bodies are swapped.
        RestoreFromDisguise(IsPlaying() && isAlive());
    });
}

// Reverses the body and name swap of PickDisguise and rebinds the animator to match. With
// focusPolice set it also resumes the run animation and turns the map's cops on the player.
void Character::RestoreFromDisguise(bool focusPolice) {
    _disguised = false;
    if (copBody) {
        copBody->SetActive(false);
        copBody->SetName("Body2");
    }
    if (playerBody) {
        playerBody->SetActive(true);
        playerBody->SetName("Body");
    }
    if (_animator)
        _animator->Rebind();
    if (!focusPolice)
        return;
    RunAnimation(true);
    if (GAME && GAME->map())
        GAME->map()->AllCopsFocusPlayer();
}

void Character::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("CopsDisguise"))
        PickDisguise(other.gameObject());
}

void Character::SetColor() {
    // Before a map exists it is unknown which colour applies, so the call repeats itself after 0.1
    // s for as long as the object is active in the hierarchy.
    if (!GAME || !GAME->map()) {
        if (gameObject().activeInHierarchy())
            InvokeCallback(0.1f, [this] { SetColor(); });
        return;
    }
    // The cop colour wins over the video colour, and that one over the character's own.
    const engine::Color c = IsCopMap() ? colorCop : VideoMode() ? videoColor : color;
    for (const auto& mesh : meshes)
        if (mesh)
            if (auto m = mesh->material())
                m->SetColor(c);
}

// Replaces the character's own colour. On a cop map or in video mode the change does not show at
// once, but it is kept for the next time the own colour applies.
void Character::SetColor(const engine::Color& c) {
    color = c;
    SetColor();
}

void Character::SetColor(const engine::Color& c, std::shared_ptr<engine::Material> material) {
    color = c;
    _currentRiotMaterial = std::move(material);
    SetColor();
}

// Turns a stored hat id into the text to look for among the hat objects:
// "CustomizableHat_Unicorne" loses its prefix and becomes "Unicorn", while an empty id or
// "CustomizableHat_NONE" gives an empty name. An id without the prefix is used as it stands.
std::string Character::GetCustomHatObjectName(const std::string& equippedHatId) {
    static const std::string prefix = "CustomizableHat_";
    if (equippedHatId.empty() || equippedHatId == "CustomizableHat_NONE")
        return "";
    std::string name = equippedHatId;
    if (name.compare(0, prefix.size(), prefix) == 0)
        name = name.substr(prefix.size());
    if (name == "Unicorne")
        name = "Unicorn";
    return name;
}

void Character::ApplyEquippedCustomHat() {
    if (!PLAYER || PLAYER->character.Get() != this || !DATAMANAGER || !CustomHatContainer)
        return;
    const std::string name = Lower(GetCustomHatObjectName(DATAMANAGER->GetEquipedCustomHat()));
    // Matching ignores case and accepts the name anywhere in the object's name, so two objects
    // that contain it would both show. The test for an empty name is needed because an empty
    // string is found in every string, which would turn on the whole container instead of hiding
    // it.
    for (engine::Transform* child : CustomHatContainer->children())
        child->gameObject().SetActive(!name.empty() &&
                                      Lower(child->gameObject().name()).find(name) != std::string::npos);
}

// Takes the character out of play before telling listeners, so OnDeath handlers already see it
// dead, motionless and without a collider. Disabling the animator holds the last pose until
// ResetAnimationToIdle enables it again.
void Character::Die() {
    SetIsAlive(false);
    if (_rb) {
        // The velocities are cleared while the body is still dynamic, ahead of the switch to
        // kinematic.
        _rb->SetVelocity(Vector3::Zero());
        _rb->SetAngularVelocity(Vector3::Zero());
        _rb->SetIsKinematic(true);
        _rb->SetUseGravity(false);
    }
    if (_animator)
        _animator->SetEnabled(false);
    StopMovementVfx();
    if (_collider)
        _collider->SetEnabled(false);
    OnDeath.Raise();
    SpawnEffect(ResourcesManager::DEATH_EFFECT, transform().position(), engine::Quaternion::Identity());
    Vibrate(true);
}

// The parameter is also read back by IdleVariations, which keeps idle animations from playing
// while it is true.
void Character::RunAnimation(bool mode) {
    if (_animator)
        _animator->SetBool("Moving", mode);
}

void Character::Vibrate(bool heavy) {
    Corevane::KXManager* kx = kxManager();
    if (!kx || !kx->vibrationManager)
        return;
    if (heavy)
        kx->vibrationManager->HeavyImpact(0.03f, "");
    else
        kx->vibrationManager->MediumImpact(0.03f, "");
}

// The bonus is cleared first, so listeners of the event find the armour already gone.
void Character::ArmorBreak() {
    SetHelmetBonus(false);
    OnProtectionBreak.Raise();
}

void Character::DestroyCar() {
    if (_characterStat)
        _characterStat->DestroyCar(true);
    OnDriveUpdate.Raise(false);
}

// Walks through the controller's own parameter list, so a newly added parameter is cleared without
// a change here. Triggers are reset too, since one left pending from the last run could fire in
// the new one. IsCop is spared because SetCop owns it.
void Character::ResetAnimationToIdle() {
    if (!_animator)
        return;
    _animator->SetEnabled(true);
    for (const auto& p : _animator->parameters()) {
        switch (p.type) {
        case PT::Float:
            _animator->SetFloat(p.name, 0.f);
            break;
        case PT::Int:
            _animator->SetInteger(p.name, 0);
            break;
        case PT::Bool:
            if (p.name != "IsCop")
                _animator->SetBool(p.name, false);
            break;
        case PT::Trigger:
            _animator->ResetTrigger(p.name);
            break;
        }
    }
    // Playing the idle state and evaluating with zero time applies the pose at once instead of at
    // the next animator update.
    _animator->Play("Idles", 0, 0.f);
    _animator->Evaluate(0.f);
    ResetIdleCycle();
}

// Picks the steering up again when a finger, the joystick or a direction chosen in the countdown
// is still in effect. Unlike the turn stage, it snaps the body to the stored heading in one go.
void Character::ResumePanInput() {
    if (!_isTouching && !_isJoystick && !_hasCountdownPanDirection)
        return;
    _isJoystick = true;
    RunAnimation(true);
    const engine::Quaternion q = engine::Quaternion::Euler(0.f, _rotationY, 0.f);
    if (_rb)
        _rb->SetRotation(q);
    transform().SetRotation(q);
    engine::Physics::SyncTransforms();
}

void Character::Dodge(bool left) {
    if (!_animator)
        return;
    // Hashes the bare state name and plays it on the first layer that has it, from the beginning.
    // If no layer has the state, nothing happens.
    const int hash = engine::Animator::StringToHash(left ? "DodgeLeft" : "DodgeRight");
    for (int layer = 0; layer < _animator->layerCount(); ++layer)
        if (_animator->HasState(layer, hash)) {
            _animator->Play(hash, layer, 0.f);
            return;
        }
}

// ---- jumps and forces

void Character::Jump() {
    // The giant bonus has its own force because SetGiantBonus also raises the mass from 1 to 30,
    // which divides the speed gained from a given force.
    const float force = GAME && GAME->GetBonus(Game::Bonus::Giant) ? JUMP_FORCE_GIANT : JUMP_FORCE;
    if (checkFall)
        SpawnEffect(ResourcesManager::JUMP_EFFECT, checkFall->position(),
                    engine::Quaternion::Euler(-90.f, 0.f, 0.f));
    if (_rb) {
        // Clearing the velocity first makes the jump the same whether the body was falling or
        // rising. The force acts for one physics step: 300 on a mass of 1 with a 0.02 s step would
        // add 6 m/s.
        _rb->SetVelocity(Vector3::Zero());
        _rb->AddRelativeForce({0.f, force, 0.f}, engine::ForceMode::Force);
    }
    JumpAnimation();
    OnJump.Raise();
}

void Character::JumpBack() {
    // Only the upward part grows with the giant bonus; the backward part uses JUMP_FORCE in both
    // cases. Without the bonus the push is two parts up to one part back. OnJump is not raised.
    const float force = GAME && GAME->GetBonus(Game::Bonus::Giant) ? JUMP_FORCE_GIANT : JUMP_FORCE;
    if (_rb) {
        _rb->SetVelocity(Vector3::Zero());
        _rb->AddForce(Vector3::Up() * (force / 5.f) - transform().forward() * (JUMP_FORCE / 10.f),
                      engine::ForceMode::Force);
    }
    JumpAnimation();
}

void Character::ForcedJump(float jump) {
    if (checkFall)
        SpawnEffect(ResourcesManager::JUMP_EFFECT, checkFall->position(),
                    engine::Quaternion::Euler(-90.f, 0.f, 0.f));
    if (_rb) {
        _rb->SetVelocity(Vector3::Zero());
        _rb->AddForce(Vector3::Up() * jump, engine::ForceMode::Force);
    }
    JumpAnimation();
    OnBump.Raise();
    // Holds GroundCheck off for half a second, as the floor is still within reach right after the
    // push and would count as a landing. _isFalling is set so that the later real contact goes
    // through the landing branch.
    _forcedBumpDelay = 0.5f;
    _isFalling = true;
}

void Character::JumpAnimation(int overrideIndex) {
    if (!_animator)
        return;
    // An index other than -1 is used as given, while -1 asks for a random value. The value is
    // written before the trigger so that the jump transition reads it.
    float value = static_cast<float>(overrideIndex);
    if (overrideIndex == -1)
        value = std::floor(engine::Random::Range(0.f, static_cast<float>(NB_JUMP_ANIM)) *
                           (1.f / static_cast<float>(NB_JUMP_ANIM - 1)));
    _animator->SetFloat("JumpAnim", value);
    _animator->SetTrigger("Jump");
}

void Character::ApplyForce(const Vector3& force, engine::ForceMode mode) {
    if (_rb)
        _rb->AddForce(force, mode);
}

// Limits vertical speed in both directions and keeps the horizontal part. With a limit of 10, a
// fall of -30 becomes -10.
void Character::SlowFall() {
    if (!_rb)
        return;
    Vector3 v = _rb->velocity();
    v.y = engine::Mathf::Clamp(v.y, -MAX_FALL_SPEED, MAX_FALL_SPEED);
    _rb->SetVelocity(v);
}

// Starts a horizontal push that RecoilStep spreads over the duration, replacing one already
// running. While it lasts, FixedUpdate holds the running speed and skips the forward move. A
// direction with almost no horizontal part is refused because it could not be normalised.
void Character::ApplyRecoil(const Vector3& direction, float distance, float duration) {
    const Vector3 flat{direction.x, 0.f, direction.z};
    if (distance <= 0.f || flat.SqrMagnitude() <= 0.0001f)
        return;
    _recoilDirection = flat.Normalized();
    _recoilDistance = distance;
    _recoilElapsed = 0.f;
    _recoilAppliedDistance = 0.f;
    // The lower bound keeps RecoilStep from dividing by zero.
    _recoilDuration = std::max(duration, 0.01f);
}

// Stops physics from moving the body until Unfreeze; scripted moves still work on a kinematic
// body.
void Character::Freeze() {
    if (!_rb)
        return;
    _rb->SetIsKinematic(true);
    _rb->SetUseGravity(false);
}

void Character::Unfreeze() {
    if (!_rb)
        return;
    _rb->SetIsKinematic(false);
    _rb->SetUseGravity(true);
}

void Character::DriveCar() {
    // This is a turn limit in degrees per physics step. A 90 degree turn takes 36 steps at 2.5,
    // against 4 steps at the 25 that StopDrivingCar restores.
    SPEED_ROTATION = 2.5f;
    if (_rb) {
        _rb->SetMass(100.f);
        _rb->SetDrag(1.f);
    }
    SPEED = SPEED_CAR;
    OnDriveUpdate.Raise(true);
}

void Character::StopDrivingCar() {
    // The mass goes back to 1 before Jump, since the jump force would barely lift a mass of 100.
    if (_rb) {
        _rb->SetMass(1.f);
        _rb->SetDrag(0.f);
    }
    if (_animator)
        _animator->SetBool("Drive", false);
    Jump();
    SPEED_ROTATION = 25.f;
    SPEED = SPEED_NORMAL;
    engine::Log::Info("SET CAR SPEED", this);
    OnDriveUpdate.Raise(false);
}

void Character::SetPushMode(bool push) {
    if (_animator)
        _animator->SetBool("isPushing", push);
}

void Character::FlyAnimation(bool fly) {
    if (_animator)
        _animator->SetBool("Flying", fly);
}

void Character::FallAnimation() {
    if (_animator)
        _animator->SetBool("Falling", true);
}

// ---- speed changes

void Character::SetSpeedBuff(float speedbuff, float duration, float slowDuration) {
    // Holds the multiplier for the duration, after which Update fades it back to 1 over
    // slowDuration. A new call replaces a running buff or fade. The fade is triggered by the
    // duration running out, so a duration of 0 leaves the multiplier in place until another buff
    // or Reset.
    _initialSpeedBuff = _currentSpeedBuff = speedbuff;
    _speedBuffDuration = duration;
    _speedBuffSlow = slowDuration;
    _isSlowing = false;
    _slowingElapsedTime = 0.f;
}

void Character::SpeedBoostStart() {
    OnSpeedBoost.Raise();
}

// The boost needs no timer: FixedUpdate takes BOOST_SLOW off it per step until it is back at 1.
// The first step uses the value as given, and after that it is capped at 5. The shortest cooldown
// makes the ghost trail start at its densest.
void Character::DecayingSpeedBoost(float speedMultiplier) {
    _boost = speedMultiplier;
    if (_dashEffect)
        _dashEffect->coolDown = GHOST_MIN_COOLDOWN;
}

// Hands the character over to the finish jump. _isFinishing makes FixedUpdate leave early and
// blocks idle variations, so nothing here fights the movement of the jump. The flag stays set
// until Reset.
void Character::PrepareForFinishJump() {
    _isJoystick = false;
    _isFinishing = true;
    _isMoving = false;
    _speed = 0.f;
    _dashing = 0.f;
    StopDashAndWindTweens();
    if (_animator) {
        _animator->SetBool("Moving", false);
        if (_hasFinishJumpAnimation)
            _animator->SetBool("FinishJump", true);
        _animator->SetBool("Sliding", false);
    }
    _isSliding = false;
    JumpAnimation();
    _isFalling = true;
    FallAnimation();
    StopMovementVfx();
}

// Ends the falling pose but leaves _isFinishing set, so normal movement does not resume after the
// landing.
void Character::CompleteFinishJump() {
    _isFalling = false;
    if (_animator) {
        _animator->SetBool("Falling", false);
        _animator->SetBool("Moving", false);
    }
}

// ---- frame update

void Character::Update() {
    const float dt = engine::Time::DeltaTime();
    if (_speedBuffDuration > 0.f) {
        _speedBuffDuration -= dt;
        // Reaching exactly 0 counts: otherwise such a buff would never fade.
        if (_speedBuffDuration <= 0.f)
            _isSlowing = true;
    }
    if (_isSlowing) {
        // Blends from the initial buff to 1. A buff of 3 with a fade of 2 s gives t = 0.25 after
        // 0.5 s, so 3 + 0.25 * (1 - 3) = 2.5. A fade time of 0 counts as finished rather than
        // dividing by zero.
        if (_slowingElapsedTime <= _speedBuffSlow) {
            const float t =
                _speedBuffSlow > 0.f ? engine::Mathf::Clamp01(_slowingElapsedTime / _speedBuffSlow) : 1.f;
            _currentSpeedBuff = _initialSpeedBuff + t * (1.f - _initialSpeedBuff);
        }
        _slowingElapsedTime += dt;
        // Ends the fade at exactly 1, even when a long frame jumps past the last blended value.
        if (_slowingElapsedTime > _speedBuffSlow) {
            _isSlowing = false;
            _currentSpeedBuff = 1.f;
        }
    }
    if (_forcedBumpDelay > 0.f)
        _forcedBumpDelay -= dt;
    // A finger held since the countdown may rest without sending new moves. Repeating the stored
    // heading builds the dash up as if the finger were still steering.
    if (IsPlaying() && _isCountdownPanHandoff && _isTouching && _isJoystick)
        Move(_rotationY);
    IdleVariations();
    LogProgress();
}

void Character::LogProgress() {
    if (!IsPlaying() || !PLAYER || PLAYER->character.Get() != this || !GAME->map() || !GAME->map()->winLine)
        return;
    const Map& map = *GAME->map();
    const Vector3 p = transform().position();
    const Vector3 line = map.winLine->position();
    // The axis points from the start to the line, with height ignored, so sideways drift does not
    // count. With the start at z = 0, the line at z = 100 and the character at x = 5, z = 40, the
    // distance left is 60. If start and line coincide, the forward axis stands in.
    Vector3 axis = line - (map.playerPos ? map.playerPos->position() : Vector3::Zero());
    axis.y = 0.f;
    axis = axis.SqrMagnitude() > 1e-6f ? axis.Normalized() : Vector3::Forward();
    const float distance = Vector3::Dot(line - p, axis);
    char text[160];
    _runTime += engine::Time::DeltaTime();
    _progressLogElapsed += engine::Time::DeltaTime();
    if (_progressLogElapsed >= 1.f) {
        // Subtracting the second instead of zeroing carries the remainder over, so the log keeps
        // its pace of one line per second.
        _progressLogElapsed -= 1.f;
        std::snprintf(text, sizeof text, "[Character] at (%.2f, %.2f, %.2f), winLine in %.2f",
                      static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
                      static_cast<double>(distance));
        engine::Log::Info(text, this);
    }
    // Zero or less means the line was reached or passed. The flag limits the message to once per
    // run, and Reset clears it.
    if (!_crossedWinLine && distance <= 0.f) {
        _crossedWinLine = true;
        std::snprintf(text, sizeof text, "[Character] crossed the winLine at (%.2f, %.2f, %.2f) after %.2f s",
                      static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
                      static_cast<double>(_runTime));
        engine::Log::Info(text, this);
    }
}

void Character::ResetIdleCycle() {
    _idleAnimationPhase = IdleAnimationPhase::Waiting;
    _idleAnimationElapsed = 0.f;
    _idleAnimationDuration = 0.f;
    if (_animator && _animator->HasParameter("IdleBlend", PT::Float))
        _animator->SetFloat("IdleBlend", 0.f);
}

// Cycles through waiting, blending in, playing and blending out, with the timer restarted at each
// change of phase. Movement, falling, a busy state or the end of the run sends it back to waiting.
void Character::IdleVariations() {
    const bool moving =
        _animator && _animator->HasParameter("Moving", PT::Bool) && _animator->GetBool("Moving");
    if (!IsPlaying() || !isAlive() || moving || IsBusy() || _isFalling || _isFinishing || !_animator) {
        // Resets only when a cycle has begun, so a moving character does not rewrite the blend
        // parameter in each frame.
        if (_idleAnimationPhase != IdleAnimationPhase::Waiting || _idleAnimationElapsed != 0.f)
            ResetIdleCycle();
        return;
    }
    _idleAnimationElapsed += engine::Time::DeltaTime();
    const float t = engine::Mathf::Clamp01(_idleAnimationElapsed / IDLE_ANIMATION_BLEND_DURATION);
    switch (_idleAnimationPhase) {
    case IdleAnimationPhase::Waiting:
        if (_idleAnimationElapsed >= IDLE_ANIMATION_DELAY) {
            // One index picks both the duration and the state, so the two tables have to keep the
            // same order and hold at least IDLE_ANIMATION_VARIATIONS entries. The state is started
            // while IdleBlend is 0, and the next phase then brings it in.
            const int k = engine::Random::Range(0, IDLE_ANIMATION_VARIATIONS);
            _idleAnimationElapsed = 0.f;
            _idleAnimationDuration = IDLE_ANIMATION_DURATIONS[static_cast<size_t>(k)];
            _animator->SetFloat("IdleBlend", 0.f);
            _animator->Play(IDLE_ANIMATION_STATES[static_cast<size_t>(k)], 0, 0.f);
            _idleAnimationPhase = IdleAnimationPhase::BlendingIn;
        }
        break;
    case IdleAnimationPhase::BlendingIn:
        _animator->SetFloat("IdleBlend", Smoothstep01(t));
        if (t >= 1.f) {
            _idleAnimationElapsed = 0.f;
            _idleAnimationPhase = IdleAnimationPhase::Playing;
        }
        break;
    case IdleAnimationPhase::Playing:
        if (_idleAnimationElapsed >= _idleAnimationDuration) {
            _idleAnimationElapsed = 0.f;
            _idleAnimationPhase = IdleAnimationPhase::BlendingOut;
        }
        break;
    case IdleAnimationPhase::BlendingOut:
        // Mirrors the blend-in, running from 1 down to 0 before the plain idle state is played
        // again and the wait starts over.
        _animator->SetFloat("IdleBlend", 1.f - Smoothstep01(t));
        if (t >= 1.f) {
            _animator->Play("Idles", 0, 0.f);
            ResetIdleCycle();
        }
        break;
    }
}

// ---- physics step

void Character::FixedUpdate() {
    // Lists the stages reached in this step; it stays empty when the step ends early.
    _stages.clear();
    // Driving counts as busy but still needs movement, so it is let through. The check on _rb is
    // what allows SlopeCheck and the stages below to use the body without testing it.
    if (_isFinishing || !IsPlaying() || !isAlive() || (IsBusy() && !isDriving()) || !_rb) {
        if (!_movementVfxBlocked)
            StopMovementVfx();
        // Reports zero speed so the camera feedback can settle. The floor of 0.01 keeps the
        // reference speed above zero.
        if (CAM && PLAYER && PLAYER->character.Get() == this)
            CAM->SetSpeedFeedback(0.f, std::max(SPEED, 0.01f), Vector3::Zero());
        return;
    }
    const float step = engine::Time::FixedDeltaTime();

    _stages.push_back("ground");
    // Skipped in a car and for the half second after a forced jump.
    if (!isDriving() && _forcedBumpDelay <= 0.f)
        GroundCheck();

    _stages.push_back("speed");
    // The change is per physics step and not scaled by time, so altering the fixed step alters how
    // quickly the character gains speed. Braking is three times as strong: with an acceleration of
    // 0.5, a speed of 6 is gone after four steps. During a recoil the speed is held.
    if (_recoilDistance <= 0.f)
        _speed += _isMoving && _isJoystick ? SPEED_ACCELERATION : -SPEED_ACCELERATION * 3.f;
    _speed = engine::Mathf::Clamp(_speed, 0.f, SPEED);

    _stages.push_back("slope");
    SlopeCheck();

    Vector3 d = transform().forward();
    // Follows the surface instead of pushing into it or off it. If the facing is almost along the
    // normal, nothing usable is left and the direction becomes zero.
    if (_isOnSlope && _slopeNormal.SqrMagnitude() > 0.00001f) {
        const Vector3 projected = Vector3::ProjectOnPlane(d, _slopeNormal);
        d = projected.Magnitude() < 0.00001f ? Vector3::Zero() : projected.Normalized();
    }
    // Combines the speed sources. A buff of 1.5, a boost of 2, a speed of 5 and a full dash of 1
    // give 1.5 * 2 * (5 + 2) = 21. SPEED caps the base part alone, so the result can exceed it.
    const float e = _currentSpeedBuff * _boost * (_speed + 2.f * _dashing);

    _stages.push_back("camera");
    // Sends 0 when standing or recoiling, because a dash that is still fading would otherwise
    // report speed without forward movement.
    if (CAM && PLAYER && PLAYER->character.Get() == this)
        CAM->SetSpeedFeedback(_recoilDistance > 0.f || _speed == 0.f ? 0.f : e, std::max(SPEED, 0.01f), d);

    _stages.push_back("slide");
    SlideState(e, d);

    _stages.push_back("position");
    Vector3 move = Vector3::Zero();
    if (_recoilDistance <= 0.f && _speed != 0.f) {
        move = d * (e * step);
        // The body's own velocity acts in addition to the scripted move, so on a slope its length
        // is cut to the effective speed while its direction is kept.
        if (_isOnSlope && _rb->velocity().Magnitude() > e)
            _rb->SetVelocity(_rb->velocity().Normalized() * e);
    }
    // Added outside the speed test, so a recoil also moves a character that stands still.
    move += RecoilStep();
    if (move.SqrMagnitude() > 0.f)
        _rb->MovePosition(_rb->position() + move);

    _stages.push_back("turn");
    // A character at rest keeps its facing; the new heading is applied once it moves. The turn
    // advances by at most SPEED_ROTATION degrees per step.
    if (_speed != 0.f) {
        const engine::Quaternion target = engine::Quaternion::Euler(0.f, _rotationY, 0.f);
        _rb->SetRotation(engine::Quaternion::RotateTowards(_rb->rotation(), target, SPEED_ROTATION));
    }

    _stages.push_back("dashing");
    if (_animator)
        _animator->SetFloat("Dashing", _rollerBonus ? 1.f : _dashing * 0.5f);

    _stages.push_back("ghost");
    if (!_giantBonus && !VideoMode())
        DriveGhostTrail(_boost > 1.f && _speed > 0.01f);

    _stages.push_back("wind");
    WindStep();

    _stages.push_back("boost");
    // Runs after the movement and trail stages, so they have used this step's boost before it
    // shrinks.
    _boost = engine::Mathf::Clamp(_boost - BOOST_SLOW, 1.f, 5.f);

    _stages.push_back("copWin");
    // Comes last because it can end the round, and the stages above work on a running one.
    CopWinCheck();
}

// Finds the floor with a sphere cast and keeps the falling state. Landing effects run once, on the
// first contact after a fall. The origin is raised so that the sphere starts above the floor, as a
// cast does not report colliders it already overlaps.
void Character::GroundCheck() {
    if (!checkFall)
        return;
    const Vector3 origin = checkFall->position() + Vector3::Up() * GROUND_CHECK_ORIGIN_HEIGHT;
    engine::RaycastHit hit;
    const bool grounded = engine::Physics::SphereCast(origin, GROUND_CHECK_RADIUS, Vector3::Down(), hit,
                                                      CHECK_FLOOR_DISTANCE + GROUND_CHECK_EXTRA_DISTANCE,
                                                      _whatIsGround, engine::QueryTriggerInteraction::Ignore);
    if (grounded) {
        _groundDistance = hit.distance;
        _groundMissedFrames = 0;
        if (_isFalling) {
            SpawnEffect(ResourcesManager::JUMP_IMPACT_EFFECT, transform().position(),
                        engine::Quaternion::Euler(90.f, 0.f, 0.f));
            // Time in the air above 2 s feeds the combo meter at a quarter per second: 2.4 s gives
            // 0.6, and 4 s or more gives the full 1.
            if (_jumpDuration > 2.f && GAME && GAME->menuGame && GAME->menuGame->comboMeter)
                GAME->menuGame->comboMeter->FillMeter(ComboMeter::Causes::BigJump,
                                                      engine::Mathf::Clamp01(_jumpDuration * 0.25f));
            _jumpDuration = 0.f;
            _isFalling = false;
            OnGroundedUpdate.Raise(true);
        }
        if (_animator)
            _animator->SetBool("Falling", false);
        return;
    }
    // Already airborne, so the step adds to the air time and ends here, without counting missed
    // contacts or starting another jump.
    if (_isFalling) {
        _jumpDuration += engine::Time::FixedDeltaTime();
        OnGroundedUpdate.Raise(false);
        if (_animator)
            _animator->SetBool("Falling", true);
        return;
    }
    _groundDistance = std::numeric_limits<float>::infinity();
    ++_groundMissedFrames;
    // A few missed steps are tolerated so that small gaps and bumps do not launch the character.
    // Once the limit is reached, as when running off a ledge, it jumps by itself.
    if (_groundMissedFrames >= GROUND_MISSED_FRAMES_BEFORE_JUMP) {
        Jump();
        _isFalling = true;
        if (_animator)
            _animator->SetBool("Falling", true);
    }
}

void Character::SlopeCheck() {
    const Vector3 origin =
        (checkFall ? checkFall->position() : transform().position()) + Vector3::Up() * 0.5f;
    // The cast covers the default layers rather than the ground mask, so it can hit the
    // character's own colliders; those are filtered out below. Results come in no promised order,
    // hence the search for the nearest.
    const int count = engine::Physics::RaycastNonAlloc(
        origin, Vector3::Down(), SLOPE_RAYCAST_HITS, CHECK_FLOOR_DISTANCE + 0.5f,
        engine::Physics::kDefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore);
    const engine::RaycastHit* best = nullptr;
    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit& hit = SLOPE_RAYCAST_HITS[static_cast<size_t>(i)];
        if (!hit.collider || hit.collider->transform().IsChildOf(transform()))
            continue;
        const float angle = Vector3::Angle(Vector3::Up(), hit.normal);
        // Surfaces within half a degree of level count as flat, and those of 50 degrees or more as
        // too steep, so neither sets a slope.
        if (angle <= 0.5f || angle >= 50.f)
            continue;
        if (!best || hit.distance < best->distance)
            best = &hit;
    }
    if (best) {
        _isOnSlope = true;
        _slopeNormal = best->normal;
        // Gravity is off on a slope so that it does not drag the body downhill. A body moving
        // upward is pushed down to keep it from lifting off the surface.
        _rb->SetUseGravity(false);
        if (_rb->velocity().y > 0.f)
            _rb->AddForce(Vector3::Down() * 50.f, engine::ForceMode::Force);
    } else {
        _rb->SetUseGravity(true);
        _isOnSlope = false;
    }
}

void Character::SlideState(float effective, const Vector3& /*direction*/) {
    if (!_hasSlideAnimation || !_animator)
        return;
    bool downhill = false;
    if (_isOnSlope) {
        // Both directions are laid into the slope plane, so their dot product is 1 when facing
        // straight downhill, 0 across and -1 uphill.
        const Vector3 h = Vector3::ProjectOnPlane(transform().forward(), _slopeNormal);
        const Vector3 down = Vector3::ProjectOnPlane(Vector3::Down(), _slopeNormal);
        downhill = h.SqrMagnitude() >= 0.0001f && down.SqrMagnitude() >= 0.0001f &&
                   Vector3::Dot(h.Normalized(), down.Normalized()) > SLIDE_DOWNHILL_DOT_THRESHOLD;
    }
    // Measured against the larger of the two speeds, so a bonus that raises SPEED also raises the
    // speed needed to slide.
    _isSliding = downhill && effective >= SLIDE_MIN_SPEED_RATIO * std::max(SPEED_NORMAL, SPEED);
    _animator->SetBool("Sliding", _isSliding);
    _animator->SetFloat("SlideBlend", _isSliding ? 1.f : 0.f, SLIDE_BLEND_SMOOTH_TIME,
                        engine::Time::FixedDeltaTime());
    if (!_isSliding) {
        // The request flag lets the cross-fade start once per slide; repeating it in each step
        // would keep restarting the entry animation.
        _slideStateRequested = false;
    } else if (!_slideStateRequested && _animator->HasState(0, PREPARE_SLIDING_STATE)) {
        _animator->CrossFadeInFixedTime(PREPARE_SLIDING_STATE, 0.1f, 0);
        _slideStateRequested = true;
    }
    // Raised in each step that gets here, not just on a change, so listeners have to accept
    // repeated values.
    OnSlideUpdate.Raise(_isSliding);
}

Vector3 Character::RecoilStep() {
    if (_recoilDistance <= 0.f)
        return Vector3::Zero();
    // Each step moves by the difference between the eased total and what was applied before. For 2
    // m over 0.4 s in steps of 0.1 s, the totals are 0.31, 1.0, 1.69 and 2, so the second step
    // moves 0.69. Capping the time at the duration makes the parts add up to the full distance.
    _recoilElapsed = std::min(_recoilElapsed + engine::Time::FixedDeltaTime(), _recoilDuration);
    const float s = Smoothstep01(engine::Mathf::Clamp01(_recoilElapsed / _recoilDuration));
    const float applied = _recoilDistance * s;
    const Vector3 move = _recoilDirection * (applied - _recoilAppliedDistance);
    _recoilAppliedDistance = applied;
    // A distance of zero marks the recoil as over, which gives normal movement back from the next
    // step.
    if (_recoilElapsed >= _recoilDuration)
        _recoilDistance = _recoilElapsed = _recoilAppliedDistance = 0.f;
    return move;
}

void Character::CopWinCheck() {
    if (!IsCopMap())
        return;
    if (TournamentActive()) {
        Map* map = GAME->map();
        // The pending flag stops the following physics steps from scheduling a further callback
        // while the first is waiting.
        if (!map->AreAllRiotersResolved() || _tournamentPoliceCompletionPending)
            return;
        _tournamentPoliceCompletionPending = true;
        // The callback holds a reference instead of the raw pointer and tests it, then checks
        // again that the same map is being played and still resolved. A level change during the
        // delay therefore does not win the new round.
        engine::Ref<Map> sameMap = map;
        InvokeCallback(TOURNAMENT_POLICE_RESULT_DELAY, [this, sameMap] {
            _tournamentPoliceCompletionPending = false;
            if (IsPlaying() && sameMap && GAME->map() == sameMap.Get() && TournamentActive() &&
                sameMap->AreAllRiotersResolved())
                GAME->Win();
        });
        return;
    }
    // The last arrest's feedback needs its moment before the win changes the state.
    KillCounter* counter = GAME->menuGame ? GAME->menuGame->killCounter.Get() : nullptr;
    // Without a counter the win depends on the remaining enemies alone.
    if (KillCounter::currentEnemies <= 0 && (counter == nullptr || counter->CanCompletePoliceRound())) {
        GAME->Win();
        StopDashAndWindTweens();
    }
}

// ---- steering and effects

void Character::Move(float angle) {
    // The fade started by ReleasePan has to stop first, or it would pull the dash back to 0 while
    // this builds it up. The heading is merely stored; the turn stage rotates the body.
    _dashTween.Kill();
    _rotationY = angle;
    _dashing = engine::Mathf::Clamp01(_dashing + DASH_DELTA);
}

void Character::SetPan(const Vector3& pan) {
    _panVector = pan;
    _isJoystick = true;
    RunAnimation(true);
}

void Character::PressPan() {
    if (!IsPlaying() || !isAlive() || IsBusy())
        return;
    StopDashAndWindTweens();
    // A character already moving gets its wind straight away. From a standstill the effects are
    // cleared, and WindStep starts them once the speed is high enough.
    if (!VideoMode() && _speed > 0.01f)
        StartWind();
    else
        StopMovementVfx();
}

void Character::ReleasePan() {
    // Cleared ahead of the guard so that a release during a busy state or outside the run still
    // counts; otherwise the character would go on accelerating later.
    _isJoystick = false;
    RunAnimation(false);
    if (!IsPlaying() || !isAlive() || IsBusy())
        return;
    StopDashAndWindTweens();
    // Lets the dash run out over half a second instead of dropping its extra speed at once.
    _dashTween =
        engine::Tweens::To<float>([this] { return _dashing; }, [this](float v) { _dashing = v; }, 0.f, 0.5f)
            .SetEase(engine::Ease::Linear)
            .SetTarget(this);
    if (!VideoMode() && wind) {
        // The lambdas hold their own reference and test it at each call, because the particle
        // system can be destroyed while the tween is running.
        engine::Ref<engine::ParticleSystem> ps = wind;
        _windTween = engine::Tweens::To<float>([ps] { return ps ? ps->rateOverTime : 0.f; },
                                               [ps](float v) {
                                                   if (ps)
                                                       ps->rateOverTime = v;
                                               },
                                               0.f, WIND_TRANSITION_DURATION)
                         .SetEase(engine::Ease::Linear)
                         .SetTarget(wind.Get());
    }
    if (GAME && GAME->menuGame && GAME->menuGame->joystick)
        GAME->menuGame->joystick->Released();
}

void Character::GesturePanDown() {
    _isTouching = true;
    // In a tournament, a press during the None state is remembered so the same finger can go on
    // steering when the run starts. PressPan returns early at that point, since the game is not
    // playing yet.
    if (GAME && GAME->state() == Game::States::None && TournamentActive())
        _isCountdownPanHandoff = true;
    PressPan();
}

void Character::GesturePanUp() {
    _isTouching = false;
    _isCountdownPanHandoff = false;
    ReleasePan();
}

void Character::GesturePanDistance(float distanceX, float distanceY) {
    if (!GAME || !TournamentActive())
        return;
    // Accepts drags before the run, and during it only from a finger carried over from the
    // countdown.
    if (GAME->state() != Game::States::None &&
        (GAME->state() != Game::States::Playing || !_isCountdownPanHandoff))
        return;
    const engine::Vector2 v{distanceX, distanceY};
    // Drags of 0.01 or less in length are ignored, as their direction would be mostly noise.
    if (v.SqrMagnitude() <= 0.0001f)
        return;
    SetPanDirectionFromInput(v.Normalized());
}

// Turns a screen direction into a world heading as the camera sees it. Without a camera, (0, 1)
// gives 0, (1, 0) gives 90 and (-1, 0) gives -90; with the camera turned 90 degrees, (0, 1) gives
// 90. Vector2::Angle has no sign, so the side is taken from w.x. Input too small to normalise
// gives 0.
float Character::HeadingFromScreen(engine::Vector2 input, const engine::Transform* camera,
                                   Vector3& panVector) {
    Vector3 v{input.x, 0.f, input.y};
    v = v.Magnitude() <= 0.00001f ? Vector3::Zero() : v.Normalized();
    const Vector3 w = camera ? camera->TransformDirection(v) : v;
    const engine::Vector2 flat{w.x, w.z};
    float angle = 0.f;
    if (flat.SqrMagnitude() * 1.f >= 1e-30f)
        angle = engine::Vector2::Angle(flat, {0.f, 1.f});
    if (w.x < 0.f)
        angle = -angle;
    panVector = {w.z > 0.f ? w.x : -w.x, w.z, 0.f};
    return angle;
}

void Character::SetPanDirectionFromInput(engine::Vector2 input) {
    const engine::Transform* camera = CAM ? &CAM->cameraTransform() : nullptr;
    _rotationY = HeadingFromScreen(input, camera, _panVector);
    // Lets ResumePanInput carry on in the chosen direction even after the finger was lifted.
    if (GAME && GAME->state() == Game::States::None && TournamentActive())
        _hasCountdownPanDirection = true;
    _isJoystick = true;
    RunAnimation(true);
}

void Character::StopDashAndWindTweens() {
    _dashTween.Kill();
    _windTween.Kill();
}

float Character::WindRate() const {
    return wind ? wind->rateOverTime : 0.f;
}

void Character::SetWindRate(float rate) {
    if (wind)
        wind->rateOverTime = rate;
}

void Character::StartWind() {
    if (VideoMode())
        return;
    _movementVfxBlocked = false;
    if (!wind)
        return;
    // WindStep calls this in each step with input, so a running tween must be left alone or the
    // ramp would keep starting over. A fade-out counts as running too, which is why PressPan kills
    // the tweens before calling here.
    if (_windTween.IsActive() && !_windTween.IsComplete())
        return;
    if (WindRate() >= WIND_MAX_RATE)
        return;
    engine::Ref<engine::ParticleSystem> ps = wind;
    _windTween = engine::Tweens::To<float>([ps] { return ps ? ps->rateOverTime : 0.f; },
                                           [ps](float v) {
                                               if (ps)
                                                   ps->rateOverTime = v;
                                           },
                                           WIND_MAX_RATE, WIND_TRANSITION_DURATION)
                     .SetEase(engine::Ease::Linear)
                     .SetTarget(wind.Get());
}

void Character::WindStep() {
    if (!IsPlaying() || !isAlive() || (IsBusy() && !isDriving()) || VideoMode() ||
        _speed <= WIND_STOP_SPEED_THRESHOLD) {
        // The flag makes the stop happen once instead of clearing the particles in each step spent
        // below the threshold.
        if (!_movementVfxBlocked)
            StopMovementVfx();
        return;
    }
    _movementVfxBlocked = false;
    if (_isJoystick)
        StartWind();
}

void Character::StopMovementVfx() {
    _movementVfxBlocked = true;
    // Killed before the rate is zeroed, since a live tween would write its next value over the 0.
    _windTween.Kill();
    SetWindRate(0.f);
    if (wind)
        wind->Clear(true);
    if (_dashEffect)
        _dashEffect->StopEmitting();
}

void Character::DriveGhostTrail(bool emit) {
    DashEffect* trail = _dashEffect.Get();
    if (!trail)
        return;
    // Busy includes driving, so a car shows no ghost trail even though the other stages run for
    // it.
    if (!IsPlaying() || !isAlive() || IsBusy()) {
        trail->emit = false;
        return;
    }
    // The trail keeps emitting after the boost and thins out until it stops by itself.
    if (emit && !trail->IsEmitting())
        trail->StartEmitting();
    // After the boost, the cooldown grows by GHOST_DELTA per step and the images get sparser until
    // the maximum is reached and the trail stops.
    if (trail->IsEmitting() && !emit) {
        if (trail->coolDown < GHOST_MAX_COOLDOWN)
            trail->coolDown += GHOST_DELTA;
        else
            trail->StopEmitting();
    }
    engine::Color tint = IsCopMap() ? colorCop : color;
    // The fixed low alpha keeps the ghosts fainter than the character, whatever the alpha of its
    // colour.
    tint.a = 0.2f;
    trail->SetColor(tint);
    if (emit)
        trail->coolDown =
            engine::Mathf::Clamp(trail->coolDown + GHOST_DELTA, GHOST_MIN_COOLDOWN, GHOST_MAX_COOLDOWN);
}

// ---- registration

void Character::Register(engine::TypeRegistry& r) {
    using C = Character;
    // The strings are what the registry knows the fields by, so renaming a member can leave its
    // string unchanged. Run state such as _speed, _boost and the recoil values is left out, as
    // Reset sets it up for each level.
    r.Component<C>("Character")
        .Base<Unit>()
        .Field("color", &C::color)
        .Field("videoColor", &C::videoColor)
        .Field("colorCop", &C::colorCop)
        .Field("meshes", &C::meshes)
        .Field("copBody", &C::copBody)
        .Field("playerBody", &C::playerBody)
        .Field("helmetSet", &C::helmetSet)
        .Field("rollerSet", &C::rollerSet)
        .Field("copSet", &C::copSet)
        .Field("batSpikes", &C::batSpikes)
        .Field("CustomHatContainer", &C::CustomHatContainer)
        .Field("_default_fov_value", &C::_default_fov_value)
        .Field("_aiCollider", &C::_aiCollider)
        .Field("comboCollider", &C::comboCollider)
        .Field("soundConfig", &C::soundConfig)
        .Field("wind", &C::wind)
        .Field("_dashEffect", &C::_dashEffect)
        .Field("checkFall", &C::checkFall)
        .Field("_whatIsGround", &C::_whatIsGround);
}

} // namespace Karvex
