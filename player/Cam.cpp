#include "player/Cam.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/Vignette.h"
#include "engine/tween/Tweens.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/Composer.h"
#include "engine/vcam/PerlinNoise.h"
#include "engine/vcam/Transposer.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/Game.h"
#include "game/Map.h"
#include "player/CameraSpeedFeedbackSettings.h"
#include "player/Character.h"
#include "player/Player.h"
#include "player/RagdollBehaviour.h"

#include <algorithm>
#include <cmath>

namespace Karvex {

using engine::Vector3;

namespace {
// The follow point of a target: a Player moves through its character.
engine::Transform* FollowPointOf(engine::Transform* target) {
    if (target == nullptr)
        return nullptr;
    if (const Player* p = target->GetComponent<Player>(); p && p->character)
        return &p->character->transform();
    return target;
}
} // namespace

bool Cam::Usable() const {
    return _speedFeedbackSettings != nullptr;
}

engine::VirtualCamera* Cam::VirtualCam() const {
    return _virtualCamera ? _virtualCamera.Get() : GetComponent<engine::VirtualCamera>();
}

engine::Transposer* Cam::Body() const {
    engine::VirtualCamera* v = VirtualCam();
    return v ? v->GetStage<engine::Transposer>() : nullptr;
}

engine::Composer* Cam::Aim() const {
    engine::VirtualCamera* v = VirtualCam();
    return v ? v->GetStage<engine::Composer>() : nullptr;
}

engine::PerlinNoise* Cam::Noise() const {
    engine::VirtualCamera* v = VirtualCam();
    return v ? v->GetStage<engine::PerlinNoise>() : nullptr;
}

void Cam::Awake() {
    KXBehaviour::Awake();
    if (!_speedFeedbackSettings) {
        engine::Log::Error("Cam requires a CameraSpeedFeedbackSettings asset.", this);
        SetEnabled(false);
        return;
    }
    _classicBaseOffset =
        transform().rotation() * Vector3{0.f, DEFAULT_CAMERA_LOCAL_Y, DEFAULT_CAMERA_LOCAL_Z};
    ConfigureVirtualCamera();
}

void Cam::ConfigureVirtualCamera() {
    engine::VirtualCamera* v = VirtualCam();
    if (v == nullptr) {
        engine::Log::Error("Cam requires a virtual camera (_virtualCamera, or one on its own object).", this);
        return;
    }
    auto* body = v->GetOrAddStage<engine::Transposer>();
    _baseFollowOffset = body->followOffset;
    auto* aim = v->GetOrAddStage<engine::Composer>();
    auto* noise = v->GetOrAddStage<engine::PerlinNoise>();
    body->bindingMode = engine::BindingMode::WorldSpace;
    body->xDamping = body->yDamping = body->zDamping = 0.f;
    aim->horizontalDamping = aim->verticalDamping = 0.f;
    aim->deadZoneWidth = aim->deadZoneHeight = 0.f;
    aim->softZoneWidth = aim->softZoneHeight = 0.f;
    aim->screenX = 0.5f;
    aim->centerOnActivate = true;
    noise->amplitudeGain = 0.f;
    noise->frequencyGain = _speedFeedbackSettings->NoiseFrequency();
    if (kxCamera) {
        engine::CameraBrain* brain = kxCamera->GetComponent<engine::CameraBrain>();
        if (brain == nullptr)
            brain = kxCamera->gameObject().AddComponent<engine::CameraBrain>();
        brain->defaultBlend = {};
        brain->updateMethod = engine::UpdateMethod::SmartUpdate;
        brain->blendUpdateMethod = engine::UpdateMethod::LateUpdate;
        _baseFieldOfView = ClampFieldOfView(kxCamera->fieldOfView);
        if (const float aspect = kxCamera->aspect(); aspect > 0.f)
            v->lens.aspect = aspect;
        v->lens.fieldOfView = _baseFieldOfView;
    }
    ApplyLookAtPitch();
}

void Cam::Start() {
    // The normal look; the death look changes it and Reset restores it.
    _vignette = std::make_shared<engine::Vignette>();
    _vignette->smoothness = 0.f;
    _vignette->intensity = 0.f;
    _colorGrading = std::make_shared<engine::ColorGrading>();
    _colorGrading->contrast = 0.f;
    _colorGrading->saturation = 25.f;
    const int layer = gameObject().layer();
    engine::PostProcessVolume::QuickVolume(layer, 100.f, {_vignette});
    _volume = engine::PostProcessVolume::QuickVolume(layer, 100.f, {_colorGrading});
}

float Cam::ClampFieldOfView(float value) const {
    if (!_speedFeedbackSettings)
        return value;
    const float a = _speedFeedbackSettings->MinimumFieldOfView(),
                b = _speedFeedbackSettings->MaximumFieldOfView();
    return engine::Mathf::Clamp(value, std::min(a, b), std::max(a, b));
}

void Cam::ApplyLookAtPitch() {
    engine::VirtualCamera* v = VirtualCam();
    engine::Composer* aim = Aim();
    if (v == nullptr || aim == nullptr)
        return;
    const float f = std::max(v->lens.fieldOfView, 1.f);
    const float pitch = -LOOK_AT_PITCH_OFFSET * engine::Mathf::Deg2Rad;
    aim->screenY =
        engine::Mathf::Clamp01(0.5f + std::tan(pitch) / (2.f * std::tan(f * 0.5f * engine::Mathf::Deg2Rad)));
}

void Cam::LateUpdate() {
    if (!Usable())
        return;
    UpdateSpeedFeedback();
    SyncLensWithOutputCamera();
    ApplySpeedFeedbackToFollowOffset();
    ApplySpeedFeedbackNoise();
    ApplyLookAtPitch();
}

void Cam::Reset(const Vector3& mapCameraOffset) {
    if (!Usable())
        return;
    ClearFinishJumpFollow();
    RestoreNormalLook();
    ClearSpeedFeedback();
    _perfectDodgeFovSequence.Kill();
    _perfectDodgeFovSequence = {};
    _perfectDodgeFovKick = 0.f;
    _baseFieldOfViewTween.Kill();
    if (engine::PerlinNoise* noise = Noise())
        noise->amplitudeGain = 0.f;
    SetOffset(mapCameraOffset, 0.f);
}

void Cam::RestoreNormalLook() {
    ++_deathLookStamp;
    KillDeathLookTweens();
    engine::Time::ReleaseTimeScale(this);
    if (!_vignette || !_colorGrading)
        return;
    _vignette->intensity = 0.f;
    _vignette->smoothness = 0.f;
    _colorGrading->saturation = 25.f;
    _colorGrading->contrast = 0.f;
    _colorGrading->postExposure = 0.f;
    if (wastedText)
        wastedText->SetActive(false);
}

void Cam::KillDeathLookTweens() {
    for (engine::Tween& t : _deathLookTweens)
        t.Kill();
    _deathLookTweens.clear();
}

void Cam::SetOffset(const Vector3& offset, float timing) {
    if (!Usable())
        return;
    _mapCameraOffset = offset;
    SetCameraMode(IsCopMap());
    if (!_isCopMode) {
        SetFollowOffset(offset + _classicBaseOffset, timing);
    } else if (_followTarget) {
        ResetLeashPosition();
    } else if (engine::Transposer* body = Body()) {
        _baseFollowOffset = offset;
        body->followOffset = offset;
    }
}

void Cam::SetCameraMode(bool isCop) {
    if (!Usable())
        return;
    if (isCop == _isCopMode && (!isCop || _copPositionInitialized))
        return;
    _isCopMode = isCop;
    _copPositionInitialized = false;
    _copVelocity = Vector3::Zero();
    _offsetTween.Kill();
    if (_isCopMode) {
        if (_followTarget)
            ResetLeashPosition();
    } else {
        SetFollowOffset(_mapCameraOffset + _classicBaseOffset, 0.f);
    }
}

void Cam::SetFollowOffset(const Vector3& offset, float timing) {
    if (!Usable() || Body() == nullptr)
        return;
    _offsetTween.Kill();
    if (timing <= 0.f) {
        _baseFollowOffset = offset;
        Body()->followOffset = offset + GetSpeedFeedbackOffset();
        return;
    }
    _offsetTween = engine::Tweens::To<Vector3>([this] { return _baseFollowOffset; },
                                               [this](Vector3 value) {
                                                   _baseFollowOffset = value;
                                                   if (engine::Transposer* body = Body())
                                                       body->followOffset = value + GetSpeedFeedbackOffset();
                                               },
                                               offset, timing)
                       .SetTarget(this);
}

Vector3 Cam::GetCivilianCameraOffset(const Vector3& mapOffset) const {
    return mapOffset + _classicBaseOffset;
}

bool Cam::IsCopMap() const {
    return GAME && GAME->map() && GAME->map()->IsCop();
}

void Cam::Follow(engine::Transform* target) {
    if (!Usable())
        return;
    ClearFinishJumpFollow();
    _followTarget = FollowPointOf(target);
    engine::VirtualCamera* v = VirtualCam();
    if (v == nullptr)
        return;
    v->follow = _followTarget.Get();
    v->lookAt = _followTarget.Get();
    if (IsCopMap()) {
        SetCameraMode(true);
        ResetLeashPosition();
    } else {
        SetCameraMode(false);
        SetFollowOffset(_mapCameraOffset + _classicBaseOffset, 0.f);
    }
}

CopLeash Cam::Leash() const {
    CopLeash leash;
    leash.height = _copFollowHeightOffset;
    leash.length = _copLeashLength;
    leash.catchTime = _copCatchTime;
    leash.hasDeadZone = _copHasDeadZone;
    leash.deadZoneAngle = _copDeadZoneAngle;
    leash.fallBackBehindTarget = true;
    return leash;
}

CopLeash::Target Cam::LeashTarget() const {
    const engine::Transform& t = *_followTarget;
    return {t.position(), t.forward(), t.right()};
}

void Cam::ResetLeashPosition() {
    engine::Transposer* body = Body();
    if (!_followTarget || body == nullptr)
        return;
    const CopLeash::Target target = LeashTarget();
    _copCameraPosition = Leash().BehindTarget(target);
    _copVelocity = Vector3::Zero();
    _copPositionInitialized = true;
    body->followOffset = _copCameraPosition - target.position;
}

void Cam::FixedUpdate() {
    if (Usable())
        StepLeash(engine::Time::DeltaTime());
}

void Cam::StepLeash(float deltaTime) {
    engine::Transposer* body = Body();
    if (!_isCopMode || _isFinishJumpFollow || !_followTarget || body == nullptr)
        return;
    if (!_copPositionInitialized)
        ResetLeashPosition();
    else
        _copCameraPosition = Leash().Step(LeashTarget(), _copCameraPosition, _copVelocity, deltaTime);
    body->followOffset = _copCameraPosition - _followTarget->position();
}

void Cam::BeginFinishJumpFollow(engine::Transform* target) {
    if (!Usable())
        return;
    engine::VirtualCamera* v = VirtualCam();
    engine::Transposer* body = Body();
    if (target == nullptr || v == nullptr || body == nullptr)
        return;
    _offsetTween.Kill();
    _followTarget = target;
    _isFinishJumpFollow = true;
    ClearSpeedFeedback();
    if (!_finishCameraAnchor)
        _finishCameraAnchor =
            &engine::GameObject::Create(gameObject().name() + "_FinishCameraAnchor")->transform();
    const engine::Transform& from = kxCamera ? kxCamera->transform() : transform();
    const Vector3 p = from.position();
    const engine::Quaternion q = from.rotation();
    _finishCameraAnchor->SetPositionAndRotation(target->position(), target->rotation());
    v->follow = _finishCameraAnchor.Get();
    v->lookAt = target;
    body->bindingMode = engine::BindingMode::WorldSpace;
    _baseFollowOffset = p - _finishCameraAnchor->position();
    body->followOffset = _baseFollowOffset;
    body->xDamping = body->yDamping = body->zDamping = 0.f;
    v->transform().SetPositionAndRotation(p, q);
}

void Cam::ClearFinishJumpFollow() {
    if (!Usable() || !_isFinishJumpFollow)
        return;
    _isFinishJumpFollow = false;
    if (engine::VirtualCamera* v = VirtualCam()) {
        v->follow = _followTarget.Get();
        v->lookAt = _followTarget.Get();
    }
    DestroyFinishAnchor(true);
}

void Cam::DestroyFinishAnchor(bool now) {
    if (_finishCameraAnchor) {
        if (now)
            engine::DestroyImmediate(&_finishCameraAnchor->gameObject());
        else
            engine::Destroy(&_finishCameraAnchor->gameObject());
    }
    _finishCameraAnchor = nullptr;
}

void Cam::FreezeFollowTarget() {
    if (Usable() && _followTarget)
        BeginFinishJumpFollow(_followTarget.Get());
}

void Cam::Wasted() {
    if (!Usable())
        return;
    engine::Time::RequestTimeScale(this, 0.5f);
    const int stamp = ++_deathLookStamp;
    // A Reset before the delay ends undoes the look; the late step must not bring it back.
    InvokeCallback(0.5f, [this, stamp] {
        if (stamp != _deathLookStamp || !_vignette || !_colorGrading)
            return;
        std::shared_ptr<engine::Vignette> vignette = _vignette;
        vignette->intensity = 0.75f;
        vignette->smoothness = 1.f;
        _deathLookTweens.push_back(engine::Tweens::To<float>([vignette] { return vignette->intensity; },
                                                             [vignette](float x) { vignette->intensity = x; },
                                                             0.5f, 0.25f)
                                       .SetTarget(this));
        _deathLookTweens.push_back(
            engine::Tweens::To<float>([vignette] { return vignette->smoothness; },
                                      [vignette](float x) { vignette->smoothness = x; }, 0.75f, 0.25f)
                .SetTarget(this));
        _colorGrading->saturation = -100.f;
        if (wastedText)
            wastedText->SetActive(true);
    });
    if (std::shared_ptr<engine::ColorGrading> grading = _colorGrading) {
        grading->saturation = -50.f;
        grading->postExposure = -3.f;
        grading->contrast = 15.f;
        _deathLookTweens.push_back(engine::Tweens::To<float>([grading] { return grading->contrast; },
                                                             [grading](float x) { grading->contrast = x; },
                                                             30.f, 0.5f)
                                       .SetTarget(this));
    }
    if (PLAYER)
        if (auto* ragdoll = PLAYER->GetComponentInChildren<RagdollBehaviour>(true))
            ragdoll->FreezeRagdoll();
    FreezeFollowTarget();
}

void Cam::SetBaseFieldOfView(float value) {
    if (!Usable())
        return;
    _baseFieldOfViewTween.Kill();
    _baseFieldOfView = ClampFieldOfView(value);
}

void Cam::TweenBaseFieldOfView(float value, float duration) {
    if (!Usable())
        return;
    const float end = ClampFieldOfView(value);
    _baseFieldOfViewTween.Kill();
    if (duration <= 0.f) {
        _baseFieldOfView = end;
        return;
    }
    _baseFieldOfViewTween =
        engine::Tweens::To<float>([this] { return _baseFieldOfView; },
                                  [this](float x) { _baseFieldOfView = ClampFieldOfView(x); }, end, duration)
            .SetEase(engine::Ease::Linear)
            .SetTarget(this);
}

void Cam::PlayPerfectDodgeFovKick() {
    if (!Usable() || VirtualCam() == nullptr || _perfectDodgeFovKickAmount <= 0.f)
        return;
    if (_perfectDodgeFovSequence.IsActive())
        return;
    _perfectDodgeFovSequence = {};
    _perfectDodgeBaseFieldOfView = _baseFieldOfView;
    _perfectDodgeFovKick = 0.f;
    auto get = [this] { return _perfectDodgeFovKick; };
    auto set = [this](float x) { _perfectDodgeFovKick = x; };
    _perfectDodgeFovSequence =
        engine::Tweens::NewSequence()
            .Append(engine::Tweens::To<float>(get, set, _perfectDodgeFovKickAmount, _perfectDodgeFovRiseTime)
                        .SetEase(engine::Ease::OutCubic))
            .Append(engine::Tweens::To<float>(get, set, 0.f, _perfectDodgeFovFallTime)
                        .SetEase(engine::Ease::InCubic))
            .SetUpdate(true)
            .SetTarget(this)
            .OnComplete([this] {
                // Only the kick ends here: the base field of view may have changed meanwhile (a win).
                _perfectDodgeFovKick = 0.f;
                WriteLens(ClampFieldOfView(_baseFieldOfView + GetSpeedFeedbackFieldOfViewOffset()), true);
                _perfectDodgeFovSequence = {};
            });
}

bool Cam::IsPerfectDodgeFovKickActive() const {
    return _perfectDodgeFovSequence.IsActive();
}

void Cam::WriteLens(float fieldOfView, bool toOutputCamera) {
    if (engine::VirtualCamera* v = VirtualCam())
        v->lens.fieldOfView = fieldOfView;
    if (toOutputCamera && kxCamera)
        kxCamera->fieldOfView = fieldOfView;
}

engine::Transform& Cam::cameraTransform() const {
    return kxCamera ? kxCamera->transform() : transform();
}

void Cam::OnDestroy() {
    // The scene may be tearing down around it: leave the anchor to the end of the frame.
    DestroyFinishAnchor(false);
    _offsetTween.Kill();
    _baseFieldOfViewTween.Kill();
    _perfectDodgeFovSequence.Kill();
    KillDeathLookTweens();
    KXBehaviour::OnDestroy();
}

void Cam::Register(engine::TypeRegistry& r) {
    r.Component<Cam>("Cam")
        .Field("_virtualCamera", &Cam::_virtualCamera)
        .Field("_speedFeedbackSettings", &Cam::_speedFeedbackSettings)
        .Field("_perfectDodgeFovKickAmount", &Cam::_perfectDodgeFovKickAmount)
        .Field("_perfectDodgeFovRiseTime", &Cam::_perfectDodgeFovRiseTime)
        .Field("_perfectDodgeFovFallTime", &Cam::_perfectDodgeFovFallTime)
        .Field("_copFollowHeightOffset", &Cam::_copFollowHeightOffset)
        .Field("_copLeashLength", &Cam::_copLeashLength)
        .Field("_copCatchTime", &Cam::_copCatchTime)
        .Field("_copHasDeadZone", &Cam::_copHasDeadZone)
        .Field("_copDeadZoneAngle", &Cam::_copDeadZoneAngle)
        .Field("wastedText", &Cam::wastedText)
        .Field("kxCamera", &Cam::kxCamera);
}

} // namespace Karvex
