#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/KXBehaviour.h"
#include "player/CopLeash.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
class ColorGrading;
class Composer;
class GameObject;
class PerlinNoise;
class PostProcessVolume;
class Transform;
class Transposer;
class Vignette;
class VirtualCamera;
} // namespace engine

namespace Karvex {

class CameraSpeedFeedbackSettings;

// The gameplay camera: drives one virtual camera that the output camera `kxCamera` shows. On
// rioter maps it follows the character from behind at the map's offset (classic mode); on cop maps
// it chases him on a soft leash moved in the physics step (cop mode). It also owns the base field
// of view, the perfect-dodge kick, the death look, the finish-jump freeze and the speed feedback.
//
// Rules:
// - Without its settings asset it disables itself and every public operation does nothing.
// - Every frame: ease the speed feedback, write the lens, the follow offset and damping, the shake,
//   then the look-at pitch (the target sits 10 degrees below the view centre at any lens).
// - The death look holds a time-scale request of 0.5 until the next Reset releases it; a pause
//   (a request of 0) wins over it meanwhile.
// - The kick runs on real time; its end clears the kick only, so a base change made meanwhile stays.
// - A target carrying a Player is followed through its character, the object that moves.
class Cam : public KXBehaviour {
public:
    // Pitch between the view centre and the look-at target (degrees; negative: the view is above).
    static constexpr float LOOK_AT_PITCH_OFFSET = -10.f;
    // The classic base offset in the camera object's frame.
    static constexpr float DEFAULT_CAMERA_LOCAL_Y = -0.5f;
    static constexpr float DEFAULT_CAMERA_LOCAL_Z = 3.f;

    // The virtual camera driven (this object's when unset).
    engine::Ref<engine::VirtualCamera> _virtualCamera;
    // Required amounts of the speed feedback and the field-of-view bounds.
    std::shared_ptr<CameraSpeedFeedbackSettings> _speedFeedbackSettings;
    // Size (degrees), rise and fall (seconds, real time) of the perfect-dodge kick.
    float _perfectDodgeFovKickAmount = 3.5f;
    float _perfectDodgeFovRiseTime = 0.15f;
    float _perfectDodgeFovFallTime = 1.5f;
    // The cop leash: anchor height, leash length (m), smoothing time (s), dead zone and its half-angle.
    float _copFollowHeightOffset = 8.f;
    float _copLeashLength = 10.f;
    float _copCatchTime = 0.2f;
    bool _copHasDeadZone = true;
    float _copDeadZoneAngle = 10.f;
    // Shown by the death look; optional.
    engine::Ref<engine::GameObject> wastedText;
    // The output camera; others read it for input directions, screen shake and in-scene ads.
    engine::Ref<engine::Camera> kxCamera;

    // Undoes the death look, the freeze and all feedback, then applies the map's offset at once.
    void Reset(const engine::Vector3& mapCameraOffset);
    // New follow and look-at target (the player, or the ragdoll's hips at death).
    void Follow(engine::Transform* target);
    // Stores the map's offset and applies it, eased over `timing` seconds in classic mode.
    void SetOffset(const engine::Vector3& offset, float timing);
    // Switches between classic and cop mode.
    void SetCameraMode(bool isCop);
    // Sets (timing <= 0) or eases the classic base follow offset.
    void SetFollowOffset(const engine::Vector3& offset, float timing);
    // The classic follow offset for a map offset: map offset + the classic base offset.
    engine::Vector3 GetCivilianCameraOffset(const engine::Vector3& mapOffset) const;
    // True when the game's current map is a cop map.
    bool IsCopMap() const;
    // Freezes the camera where it is while it keeps looking at `target` (the finish jump).
    void BeginFinishJumpFollow(engine::Transform* target);
    // Ends that freeze.
    void ClearFinishJumpFollow();
    // The freeze on the current follow target.
    void FreezeFollowTarget();
    // The death look: slow motion, grey grading, vignette, the wasted text and a frozen ragdoll.
    void Wasted();
    // The base field of view (degrees).
    float GetBaseFieldOfView() const { return _baseFieldOfView; }
    // Stops a base animation and sets the clamped value.
    void SetBaseFieldOfView(float value);
    // Eases the base field of view linearly to `value` (clamped) over `duration` seconds.
    void TweenBaseFieldOfView(float value, float duration);
    // The short lens widening of a perfect dodge, on real time.
    void PlayPerfectDodgeFovKick();
    // True while the kick runs.
    bool IsPerfectDodgeFovKickActive() const;
    // The character's effective speed, normal speed and movement direction, every physics step.
    void SetSpeedFeedback(float effectiveSpeed, float normalSpeed, const engine::Vector3& direction);
    // Degrees the speed feedback adds to the base field of view.
    float GetSpeedFeedbackFieldOfViewOffset() const;
    // What the speed feedback adds to the base follow offset (a pull-back on the ground plane).
    engine::Vector3 GetSpeedFeedbackOffset() const;
    // How much `direction` on the ground points away from / toward the output camera's view (0..1).
    float GetAwayFromCameraFeedback(const engine::Vector3& direction) const;
    float GetTowardsCameraFeedback(const engine::Vector3& direction) const;
    // The per-frame steps, in the order the frame runs them.
    void UpdateSpeedFeedback();
    void SyncLensWithOutputCamera();
    void ApplySpeedFeedbackToFollowOffset();
    void ApplySpeedFeedbackDamping(float amount);
    void ApplySpeedFeedbackNoise();
    // A field of view clamped to the settings' range.
    float ClampFieldOfView(float value) const;
    // The transform whose frame the joystick is read in (the output camera's, else this object's).
    engine::Transform& cameraTransform() const;

    // The eased speed-feedback values and their targets (0..1).
    struct SpeedFeedbackValues {
        float targetNormalSpeed, normalSpeed, targetSpeed, speed, targetAway, away, targetTowards, towards;
    };
    SpeedFeedbackValues speedFeedbackValues() const;
    // True in cop mode.
    bool isCopMode() const { return _isCopMode; }
    // True while the camera is frozen on the finish anchor.
    bool isFinishJumpFollow() const { return _isFinishJumpFollow; }
    // The classic base offset: the camera object's rotation applied to (0, -0.5, 3).
    engine::Vector3 classicBaseOffset() const { return _classicBaseOffset; }
    // The normal look's effects (null before the first frame).
    engine::Vignette* vignette() const { return _vignette.get(); }
    engine::ColorGrading* colorGrading() const { return _colorGrading.get(); }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    bool Usable() const;
    engine::VirtualCamera* VirtualCam() const;
    engine::Transposer* Body() const;
    engine::Composer* Aim() const;
    engine::PerlinNoise* Noise() const;
    void ConfigureVirtualCamera();
    void ApplyLookAtPitch();
    void ResetLeashPosition();
    void StepLeash(float deltaTime);
    CopLeash Leash() const;
    CopLeash::Target LeashTarget() const;
    void ClearSpeedFeedback();
    void RestoreNormalLook();
    void KillDeathLookTweens();
    void DestroyFinishAnchor(bool now);
    void WriteLens(float fieldOfView, bool toOutputCamera);

    std::shared_ptr<engine::Vignette> _vignette;
    std::shared_ptr<engine::ColorGrading> _colorGrading;
    engine::Ref<engine::PostProcessVolume> _volume;
    engine::Tween _offsetTween;
    engine::Tween _baseFieldOfViewTween;
    std::vector<engine::Tween> _deathLookTweens;
    engine::Ref<engine::Transform> _followTarget;
    engine::Vector3 _classicBaseOffset;
    engine::Vector3 _mapCameraOffset;
    engine::Vector3 _copCameraPosition;
    engine::Vector3 _copVelocity;
    engine::Vector3 _baseFollowOffset;
    float _baseFieldOfView = 70.f;
    float _perfectDodgeBaseFieldOfView = 70.f;
    float _perfectDodgeFovKick = 0.f;
    float _targetNormalSpeedFeedback = 0.f;
    float _normalSpeedFeedback = 0.f;
    float _normalSpeedFeedbackVelocity = 0.f;
    float _targetSpeedFeedback = 0.f;
    float _speedFeedback = 0.f;
    float _speedFeedbackVelocity = 0.f;
    float _targetAwayFromCameraFeedback = 0.f;
    float _awayFromCameraFeedback = 0.f;
    float _awayFromCameraFeedbackVelocity = 0.f;
    float _targetTowardsCameraFeedback = 0.f;
    float _towardsCameraFeedback = 0.f;
    float _towardsCameraFeedbackVelocity = 0.f;
    engine::Sequence _perfectDodgeFovSequence;
    engine::Ref<engine::Transform> _finishCameraAnchor;
    bool _isCopMode = false;
    bool _copPositionInitialized = false;
    bool _isFinishJumpFollow = false;
    // Bumped by each death look and each Reset, so a delayed step of an undone look never lands.
    int _deathLookStamp = 0;
};

} // namespace Karvex
