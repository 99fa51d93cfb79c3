#pragma once

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/Tween.h"
#include "game/Game.h"
#include "game/Unit.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Collider;
class GameObject;
class Material;
class ParticleSystem;
class Renderer;
class Rigidbody;
class Transform;
} // namespace engine

namespace Karvex {

class CharacterStat;
class DashEffect;
class FlyingBehaviour;
class ObstacleCollision;
struct SoundConfigSO;

// The player's unit and controller: heading and dash from the joystick, physics movement, round
// life (reset, role, bonuses, death, the cop's win check) and the events its sounds follow.
//
// Rules:
// - Movement runs in FixedUpdate, before the physics world steps (engine/physics/PhysicsWorld.h),
//   in this order: inactive check, ground, speed, slope, camera feedback, slide, position with
//   recoil, turn, "Dashing", ghost trail, wind, boost decay, the cop's win check.
// - Tuning assumes the fixed step of 0.02 s: a one-step force changes velocity by F x step / mass,
//   so a jump of 300 on mass 1 gives 6 units/s. The forward step is a MovePosition of the dynamic
//   body: collisions resolve during the next step and the velocity is kept.
// - The tuning values are class-wide: role, bonuses and cars rewrite SPEED, SPEED_NORMAL,
//   SPEED_ROTATION and CHECK_FLOOR_DISTANCE; police bots read SPEED.
// - The speed-pad fade starts once the remaining duration reaches 0 (not only below it), so a
//   duration that lands exactly on 0 still fades.
// - While Playing the player's character logs its position and its distance to the winLine once a
//   second, and one line when it crosses the winLine, so a headless run's log shows the run.
// - Reset cancels a pending disguise change-back (the player's body comes back at once); a
//   change-back sends the police after the player only while Playing and alive.
class Character : public Unit {
public:
    // Phases of the idle-variation cycle.
    enum class IdleAnimationPhase : int32_t { Waiting = 0, BlendingIn = 1, Playing = 2, BlendingOut = 3 };

    static inline float SPEED_ROTATION = 25.f;
    static constexpr float JUMP_FORCE = 300.f;
    static constexpr float JUMP_FORCE_GIANT = 8000.f;
    static constexpr float CHECK_FLOOR_DISTANCE_NORMAL = 1.f;
    static constexpr float CHECK_FLOOR_DISTANCE_GIANT = 2.4f;
    static inline float CHECK_FLOOR_DISTANCE = 1.f;
    static constexpr float GROUND_CHECK_RADIUS = 0.18f;
    static constexpr float GROUND_CHECK_ORIGIN_HEIGHT = 0.5f;
    static constexpr float GROUND_CHECK_EXTRA_DISTANCE = 0.2f;
    static constexpr int GROUND_MISSED_FRAMES_BEFORE_JUMP = 2;
    static constexpr float MAX_FALL_SPEED = 70.f;
    static constexpr int NB_JUMP_ANIM = 3;
    static constexpr float SPEED_ACCELERATION = 0.5f;
    static constexpr float DASH_DELTA = 0.035f;
    static constexpr float GHOST_DELTA = 0.005f;
    static constexpr float GHOST_MIN_COOLDOWN = 0.1f;
    static constexpr float GHOST_MAX_COOLDOWN = 0.5f;
    static constexpr float BOOST_SLOW = 0.02f;
    static constexpr float SLIDE_MIN_SPEED_RATIO = 0.5f;
    static constexpr float SLIDE_BLEND_SMOOTH_TIME = 0.12f;
    static constexpr float SLIDE_DOWNHILL_DOT_THRESHOLD = 0.f;
    static const int PREPARE_SLIDING_STATE;
    static inline std::array<engine::RaycastHit, 16> SLOPE_RAYCAST_HITS{};
    static inline float SPEED = 4.f;
    static constexpr float SPEED_CAR = 8.f;
    static inline float SPEED_NORMAL = 4.f;
    static constexpr float SPEED_NORMAL_COP = 4.75f;
    static constexpr float SPEED_NORMAL_CIV = 4.f;
    static constexpr float SPEED_ROLLERS = 6.f;
    static constexpr float SPEED_GIANT = 5.f;
    static constexpr float WIND_MAX_RATE = 15.f;
    static constexpr float WIND_TRANSITION_DURATION = 3.f;
    static constexpr float WIND_STOP_SPEED_THRESHOLD = 0.01f;
    static constexpr float TOURNAMENT_POLICE_RESULT_DELAY = 1.5f;
    static constexpr float IDLE_ANIMATION_DELAY = 2.f;
    static constexpr float IDLE_ANIMATION_BLEND_DURATION = 0.75f;
    static constexpr int IDLE_ANIMATION_VARIATIONS = 4;
    static constexpr std::array<const char*, 4> IDLE_ANIMATION_STATES = {"IdleVariation0", "IdleVariation1",
                                                                         "IdleVariation2", "IdleVariation3"};
    static constexpr std::array<float, 4> IDLE_ANIMATION_DURATIONS = {4.1833334f, 3.2500002f, 5.7500005f,
                                                                      2.4666667f};

    // Looks (editor).
    engine::Color color{0.7058824f, 0.f, 0.f, 1.f};
    engine::Color videoColor{0.f, 0.8f, 0.f, 1.f};
    engine::Color colorCop{0.7058824f, 0.f, 0.f, 1.f};
    // Renderers tinted with the chosen colour.
    std::vector<engine::Ref<engine::Renderer>> meshes;
    // Alternate bodies of the disguise.
    engine::Ref<engine::GameObject> copBody;
    engine::Ref<engine::GameObject> playerBody;
    // Outfit objects shown by role and bonuses.
    engine::Ref<engine::GameObject> helmetSet;
    engine::Ref<engine::GameObject> rollerSet;
    engine::Ref<engine::GameObject> copSet;
    engine::Ref<engine::GameObject> batSpikes;
    // One child per hat.
    engine::Ref<engine::Transform> CustomHatContainer;
    // Base field of view of the camera.
    float _default_fov_value = 70.f;
    // Active exactly on cop maps.
    engine::Ref<engine::GameObject> _aiCollider;
    // The combo sensor's collider.
    engine::Ref<engine::GameObject> comboCollider;
    // Sounds (car crash).
    std::shared_ptr<SoundConfigSO> soundConfig;
    // Speed particles whose emission rate is animated.
    engine::Ref<engine::ParticleSystem> wind;
    // The ghost trail.
    engine::Ref<DashEffect> _dashEffect;
    // The feet point.
    engine::Ref<engine::Transform> checkFall;
    // Layers of the ground cast; "Ground" is added on waking.
    int32_t _whatIsGround = 0;

    // Events (cleared on destruction).
    engine::Event<> OnJump;
    engine::Event<> OnProtectionBreak;
    engine::Event<bool> OnGroundedUpdate;
    engine::Event<bool> OnRollersBonusUpdate;
    engine::Event<> OnDeath;
    engine::Event<> OnBump;
    engine::Event<> OnSpeedBoost;
    engine::Event<bool> OnDriveUpdate;
    engine::Event<bool> OnSlideUpdate;

    // Round life.
    void Reset();
    // Puts the player's character on the map's start position.
    void ResetPositionToStart();
    // Applies the run's bonuses (glider, helmet, rollers, giant).
    void CheckBonuses();
    // Paints the meshes and step particles in the role's colour (retries while no map exists).
    void SetColor();
    // Stores the chosen colour (and material), then paints.
    void SetColor(const engine::Color& c);
    void SetColor(const engine::Color& c, std::shared_ptr<engine::Material> material);
    // Shows the equipped hat.
    void ApplyEquippedCustomHat();
    // The hat object name of an id ("" for none).
    static std::string GetCustomHatObjectName(const std::string& equippedHatId);
    void Die() override;
    void RunAnimation(bool mode) override;
    // Heavy or medium haptic tick.
    void Vibrate(bool heavy);
    // The helmet absorbed a hit.
    void ArmorBreak();
    // Ends driving with the car exploding.
    void DestroyCar();
    // Animator back to idle; every parameter reset but "IsCop".
    void ResetAnimationToIdle();
    // Turns to the chosen heading at a round's start when steering is held.
    void ResumePanInput();
    // Plays the dodge state.
    void Dodge(bool left);
    // The role of the current map.
    void SetCop();
    // The game state changed.
    void Launch(Game::States state);
    // Picks up the cop disguise at `pickup`.
    void PickDisguise(engine::GameObject& pickup);

    // Bonus flags with their side effects.
    bool helmetBonus() const { return _helmetBonus; }
    void SetHelmetBonus(bool on);
    bool rollerBonus() const { return _rollerBonus; }
    void SetRollerBonus(bool on);
    bool giantBonus() const { return _giantBonus; }
    void SetGiantBonus(bool on);

    // Jumps and forces.
    void Jump();
    void JumpBack();
    void ForcedJump(float jump);
    void JumpAnimation(int overrideIndex = -1);
    void ApplyForce(const engine::Vector3& force, engine::ForceMode mode);
    void SlowFall();
    void ApplyRecoil(const engine::Vector3& direction, float distance, float duration);
    void Freeze();
    void Unfreeze();
    void DriveCar();
    void StopDrivingCar();
    void SetPushMode(bool push);
    void FlyAnimation(bool fly);
    void FallAnimation();

    // Speed changes.
    void SetSpeedBuff(float speedbuff, float duration, float slowDuration);
    void SpeedBoostStart();
    void Boost(float boost) { _boost = boost; }
    void DecayingSpeedBoost(float speedMultiplier);

    // Finish jump.
    void PrepareForFinishJump();
    void CompleteFinishJump();

    // Steering.
    void Move(float angle);
    void SetPan(const engine::Vector3& pan);
    void PressPan();
    void ReleasePan();
    void SetPanDirectionFromInput(engine::Vector2 input);
    void StopMovementVfx();
    void GesturePanDown() override;
    void GesturePanUp() override;
    void GesturePanDistance(float distanceX, float distanceY) override;
    // World yaw (degrees, 0 = +z, positive toward +x) and steering vector of a screen direction.
    static float HeadingFromScreen(engine::Vector2 input, const engine::Transform* camera,
                                   engine::Vector3& panVector);
    void Climb() { _isJoystick = false; }

    // Queries.
    bool IsJoystick() const { return _isJoystick; }
    bool HasActivePanInput() const { return _isTouching && _isJoystick; }
    bool HasCountdownPanDirection() const { return _hasCountdownPanDirection; }
    float speed() const { return _speed; }
    void SetSpeed(float s) { _speed = s; }
    bool IsOnSlope() const { return _isOnSlope; }
    bool IsFalling() const { return _isFalling; }
    bool IsBusy() const;
    bool isDriving() const;
    float GetRotation() const { return _rotationY; }
    engine::Vector3 GetTargetMovementDirection() const;
    engine::Vector3 GetRealRotation() const { return _panVector; }
    bool GetTouching() const { return _isTouching; }
    bool CheckBlur() const { return _boost > 1.f && _speed > 0.01f; }
    float dashing() const { return _dashing; }
    float boost() const { return _boost; }
    float currentSpeedBuff() const { return _currentSpeedBuff; }
    bool isSliding() const { return _isSliding; }
    bool isFinishing() const { return _isFinishing; }
    bool isMoving() const { return _isMoving; }
    float groundDistance() const { return _groundDistance; }
    float jumpDuration() const { return _jumpDuration; }
    bool movementVfxBlocked() const { return _movementVfxBlocked; }
    IdleAnimationPhase idleAnimationPhase() const { return _idleAnimationPhase; }
    bool tournamentPoliceCompletionPending() const { return _tournamentPoliceCompletionPending; }
    engine::Animator* animator() const;
    engine::Rigidbody* body() const;

    // Names of the movement step's stages, in order, as the last active step ran them (tests).
    const std::vector<const char*>& lastStepStages() const { return _stages; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroyNotQuitting() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    bool IsPlaying() const;
    bool IsCopMap() const;
    bool VideoMode() const;
    void GroundCheck();
    void SlopeCheck();
    void SlideState(float effective, const engine::Vector3& direction);
    engine::Vector3 RecoilStep();
    void DriveGhostTrail(bool emit);
    void WindStep();
    void StartWind();
    void StopDashAndWindTweens();
    void CopWinCheck();
    void IdleVariations();
    void ResetIdleCycle();
    void SpawnEffect(const char* name, const engine::Vector3& at, const engine::Quaternion& rotation) const;
    void ReadAnimator();
    void RestoreFromDisguise(bool focusPolice);
    void LogProgress();
    void SetWindRate(float rate);
    float WindRate() const;

    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<CharacterStat> _characterStat;
    engine::Ref<ObstacleCollision> _obstacleCollision;
    engine::Ref<engine::Collider> _collider;
    std::shared_ptr<engine::Material> _currentRiotMaterial;

    float _speed = 0.f;
    float _rotationY = 0.f;
    float _dashing = 0.f;
    float _boost = 1.f;
    float _currentSpeedBuff = 1.f;
    float _initialSpeedBuff = 1.f;
    float _speedBuffDuration = 0.f;
    float _speedBuffSlow = 0.f;
    bool _isSlowing = false;
    float _slowingElapsedTime = 0.f;
    bool _isJoystick = false;
    bool _isMoving = false;
    bool _isTouching = false;
    bool _isCountdownPanHandoff = false;
    bool _hasCountdownPanDirection = false;
    engine::Vector3 _panVector;
    bool _isFalling = false;
    float _groundDistance = std::numeric_limits<float>::infinity();
    int _groundMissedFrames = 0;
    float _jumpDuration = 0.f;
    float _forcedBumpDelay = 0.f;
    bool _isOnSlope = false;
    engine::Vector3 _slopeNormal = engine::Vector3::Up();
    bool _isSliding = false;
    bool _slideStateRequested = false;
    bool _hasSlideAnimation = false;
    engine::Vector3 _recoilDirection;
    float _recoilDistance = 0.f;
    float _recoilDuration = 0.f;
    float _recoilElapsed = 0.f;
    float _recoilAppliedDistance = 0.f;
    bool _isFinishing = false;
    bool _hasFinishJumpAnimation = false;
    engine::Tween _windTween;
    engine::Tween _dashTween;
    bool _movementVfxBlocked = true;
    bool _helmetBonus = false;
    bool _rollerBonus = false;
    bool _giantBonus = false;
    bool _tournamentPoliceCompletionPending = false;
    IdleAnimationPhase _idleAnimationPhase = IdleAnimationPhase::Waiting;
    float _idleAnimationElapsed = 0.f;
    float _idleAnimationDuration = 0.f;
    int _disguiseGeneration = 0;
    bool _disguised = false;
    engine::Ref<Game> _subscribedTo;
    engine::HandlerId _launchHandler = 0;
    std::vector<const char*> _stages;
    float _progressLogElapsed = 0.f;
    float _runTime = 0.f;
    bool _crossedWinLine = false;
};

} // namespace Karvex
