/*
 * Turns contact with a Climbable wall into a timed climb to its top. OnCollisionStay filters
 * contacts and TryClimb checks the wall and picks a short or a full climb; BeginClimbing then
 * takes the body out of normal physics while MoveUp tweens its height. The climb ends in
 * StopClimbing on the top, in CutClimb when the player steers away, or in Reset. Delayed callbacks
 * carry the value _climbGeneration had when they were made and do nothing once it has moved on.
 */
#include "player/ClimbBehaviour.h"

#include "ai/IAPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/Tweens.h"
#include "player/Character.h"
#include "player/CharacterStat.h"
#include "player/Climbable.h"
#include "player/ObstacleCollision.h"

#include <algorithm>
#include <array>

namespace Karvex {

using engine::Vector3;

void ClimbBehaviour::Awake() {
    KXBehaviour::Awake();
    _rb = GetComponent<engine::Rigidbody>();
    _collider = GetComponent<engine::Collider>();
    _characterStat = GetComponent<CharacterStat>();
    _ai = GetComponent<IAPlayer>();
    _character = GetComponent<Character>();
    _obstacle = GetComponentInChildren<ObstacleCollision>(true);
}

engine::Animator* ClimbBehaviour::Animator() const {
    if (_character && _character->animator())
        return _character->animator();
    return GetComponentInChildren<engine::Animator>(true);
}

// The stat also counts driving, so a driver does not start to climb; without a stat, the unit's
// own climb is all that is known.
bool ClimbBehaviour::IsBusy() const {
    return _characterStat ? _characterStat->IsBusy() : _isClimbing;
}

// Runs for as long as the contact lasts, so a wall refused at first, for instance because the unit
// was not facing it, is tried again on later steps.
void ClimbBehaviour::OnCollisionStay(const engine::Collision& collision) {
    if (collision.contactCount() == 0 || IsBusy())
        return;
    const engine::GameObject* other = collision.gameObject();
    if (!other || !other->GetComponent<Climbable>())
        return;
    TryClimb(collision);
}

// Leaves the unit as it was until all the checks on wall, angle and height have passed. From there
// on a bot has been stopped, so each way out must lead to RelaunchBot, directly or through the end
// of the climb.
void ClimbBehaviour::TryClimb(const engine::Collision& collision) {
    const engine::Collider* wall = collision.collider();
    if (!wall || !_collider || !_rb)
        return;
    const Vector3 normal = collision.GetContact(0).normal;

    // 1. The wall's top above the nearest point, with room above it.
    Vector3 top = wall->ClosestPoint(transform().position());
    // Only the height is replaced: x and z stay at the wall's point nearest to the unit, so the
    // clearance is tested above the place where it would arrive.
    top.y = wall->bounds().max().y;
    std::array<engine::RaycastHit, 8> hits{};
    // The ray starts 0.01 above the top so that it does not begin on the wall's own surface.
    // Triggers are ignored because they do not block the way.
    const int count = engine::Physics::RaycastNonAlloc(top + Vector3::Up() * 0.01f, Vector3::Up(), hits,
                                                       TOP_CLEARANCE, engine::Physics::kDefaultRaycastLayers,
                                                       engine::QueryTriggerInteraction::Ignore);
    _isTopClimbable = true;
    for (int i = 0; i < count; ++i) {
        const engine::Collider* hit = hits[static_cast<size_t>(i)].collider.Get();
        // The wall itself and the unit's own colliders may lie on the ray and do not count as
        // obstructions.
        if (hit && hit != wall && !hit->transform().IsChildOf(transform()))
            _isTopClimbable = false;
    }
    if (!_isTopClimbable)
        return;

    // 2. Faced within the angle, and the top high enough above the feet.
    const engine::Bounds own = _collider->bounds();
    // The contact normal points out of the wall, so its negative is the direction a climber should
    // face.
    if (Vector3::Angle(transform().forward(), -normal) > MAX_ANGLE_TO_CLIMB)
        return;
    // The rise is measured from the feet. A negative minimum counts as zero, and a top level with
    // the feet is refused either way.
    if (top.y <= own.min().y || top.y - own.min().y < std::max(_minimumClimbHeight, 0.f))
        return;

    // 3.-4.
    if (_ai)
        _ai->Stop();
    // A quarter unit into the wall. StopClimbing adds it to land on the top, CutClimb subtracts it
    // to back off, and Update uses it as the direction of the climb.
    _moveOffset = normal * -0.25f;
    const float d = std::abs(top.y - transform().position().y);
    _positionY = top.y;

    // 5. The player's short climb over a top near the head.
    const float h = top.y - own.max().y;
    if (!_ai && _character && h <= NEAR_TOP_DISTANCE && top.y > own.min().y) {
        // Scales with how far the top is above the head: at or below the head gives the minimum,
        // half a unit gives the midpoint of the two durations, and one unit or more gives the
        // maximum.
        const float duration =
            _nearTopClimbMinDuration +
            engine::Mathf::Clamp01(h / 1.f) * (_nearTopClimbMaxDuration - _nearTopClimbMinDuration);
        BeginClimbing();
        FaceWall(normal);
        // Starts the unit one unit below the top, so the tween has just that last stretch to
        // cover. Body and transform are both set so that they agree at once.
        Vector3 p = _rb->position();
        p.y = top.y - 1.f;
        _rb->SetPosition(p);
        transform().SetPosition(p);
        // BeginClimbing has just raised the flag, but this short climb is all pull-up and plays
        // its own animation.
        SetClimbingFlag(false);
        if (engine::Animator* a = Animator())
            a->Play("ClimbingUpWall", 0, 0.f);
        MoveUp(std::max(duration, 0.01f));
        return;
    }
    // 6. The full climb; its last END_HEIGHT plays the pull-up.
    if (d > END_HEIGHT) {
        BeginClimbing();
        FaceWall(normal);
        MoveUp(d / CLIMB_SPEED);
        const int generation = _climbGeneration;
        // Lowers the flag when END_HEIGHT is left to climb. For example, with d at 6, END_HEIGHT
        // at 2 and a speed of 4, that is 1 s into a climb of 1.5 s. The generation check keeps a
        // climb that was cut or reset from lowering the flag of the next one.
        InvokeCallback((d - END_HEIGHT) / CLIMB_SPEED, [this, generation] {
            if (generation == _climbGeneration)
                SetClimbingFlag(false);
        });
        return;
    }
    // 7. A low wall: the player runs on; a bot goes back to its path.
    RelaunchBot();
}

// Needs a body and a collider, which TryClimb has checked. The new generation disarms callbacks
// left from an earlier climb. Gravity goes off so that the tween alone sets the height, and the
// collider becomes a trigger so that the wall cannot push the unit back.
void ClimbBehaviour::BeginClimbing() {
    ++_climbGeneration;
    _isClimbing = true;
    _rb->SetUseGravity(false);
    _rb->SetVelocity(Vector3::Zero());
    _collider->SetIsTrigger(true);
    SetObstacleClimbing(true);
    SetClimbingFlag(true);
}

// Drops the vertical part of the normal so that the unit stays upright. A normal that is almost
// vertical gives no heading, and the rotation is then kept.
void ClimbBehaviour::FaceWall(const Vector3& normal) {
    const Vector3 into{-normal.x, 0.f, -normal.z};
    if (into.SqrMagnitude() < 1e-6f)
        return;
    const engine::Quaternion q = engine::Quaternion::LookRotation(into.Normalized());
    _rb->SetRotation(q);
    transform().SetRotation(q);
}

// Call after BeginClimbing, because the completion remembers the current generation. Older tweens
// of the body are killed first so that two do not fight over its height. The setter changes y
// alone and leaves x and z to the body.
void ClimbBehaviour::MoveUp(float duration) {
    engine::Tweens::KillTweensOf(_rb.Get());
    const int generation = _climbGeneration;
    engine::TweenProperty<float>(
        *_rb, [](engine::Rigidbody& b) { return b.position().y; },
        [](engine::Rigidbody& b, float y) {
            Vector3 p = b.position();
            p.y = y;
            b.MovePosition(p);
        },
        _positionY, duration)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this, generation] {
            if (generation == _climbGeneration && _isClimbing)
                StopClimbing();
        });
}

// The regular end of a climb. The unit is moved onto the top before its collider turns solid
// again; in the other order it would be solid while still against the wall.
void ClimbBehaviour::StopClimbing() {
    _isClimbing = false;
    if (_rb) {
        _rb->SetUseGravity(true);
        _rb->SetVelocity(Vector3::Zero());
        const Vector3 p = transform().position();
        const Vector3 to{p.x + _moveOffset.x, _positionY, p.z + _moveOffset.z};
        _rb->SetPosition(to);
        transform().SetPosition(to);
        engine::Physics::SyncTransforms();
    }
    if (_collider)
        _collider->SetIsTrigger(false);
    SetObstacleClimbing(false);
    RelaunchBot();
}

void ClimbBehaviour::Update() {
    // Bots are never cut. The length check keeps a zero offset from being normalised.
    if (!_isClimbing || _ai || !_character || _moveOffset.SqrMagnitude() < 1e-8f)
        return;
    if (Vector3::Angle(_moveOffset.Normalized(), _character->GetTargetMovementDirection()) > CUT_ANGLE)
        CutClimb();
}

// Reached from Update, which has checked _character. Raising the generation first disarms the
// pending pull-up and completion callbacks, so StopClimbing cannot lift the unit onto the top
// after the cut.
void ClimbBehaviour::CutClimb() {
    ++_climbGeneration;
    _isClimbing = false;
    if (_rb) {
        _rb->SetUseGravity(true);
        _rb->SetVelocity(Vector3::Zero());
    }
    if (_collider)
        _collider->SetIsTrigger(false);
    SetObstacleClimbing(false);
    SetClimbingFlag(false);
    if (engine::Animator* a = Animator())
        a->Play("Jumps", 0, 0.f);
    engine::Tweens::KillTweensOf(_rb.Get());
    _character->JumpBack();
    // Away from the wall, by the offset the climb would have moved in.
    const Vector3 back = transform().position() - _moveOffset;
    if (_rb)
        _rb->SetPosition(back);
    transform().SetPosition(back);
}

// Can be called whether or not a climb is running. The trigger setting is touched only during a
// climb, since otherwise it was not this class that set it. Position and bot are left alone.
void ClimbBehaviour::Reset() {
    ++_climbGeneration;
    if (_rb) {
        engine::Tweens::KillTweensOf(_rb.Get());
        _rb->SetUseGravity(true);
    }
    if (_isClimbing && _collider)
        _collider->SetIsTrigger(false);
    _isClimbing = false;
    SetObstacleClimbing(false);
    SetClimbingFlag(false);
}

void ClimbBehaviour::SetClimbingFlag(bool on) {
    engine::Animator* a = Animator();
    if (a && a->HasParameter("Climbing", engine::AnimatorControllerParameterType::Bool))
        a->SetBool("Climbing", on);
}

void ClimbBehaviour::SetObstacleClimbing(bool on) {
    if (!_obstacle)
        _obstacle = GetComponentInChildren<ObstacleCollision>(true);
    if (_obstacle)
        _obstacle->Climbing(on);
}

void ClimbBehaviour::RelaunchBot() {
    if (!_ai)
        return;
    // The callback holds the bot's reference rather than this object, and checks it because the
    // bot may be gone when the delay ends.
    engine::Ref<IAPlayer> ai = _ai;
    InvokeCallback(0.25f, [ai] {
        if (ai)
            ai->Launch(0.25f);
    });
}

void ClimbBehaviour::Register(engine::TypeRegistry& r) {
    r.Component<ClimbBehaviour>("ClimbBehaviour")
        .Field("_nearTopClimbMinDuration", &ClimbBehaviour::_nearTopClimbMinDuration)
        .Field("_nearTopClimbMaxDuration", &ClimbBehaviour::_nearTopClimbMaxDuration)
        .Field("_minimumClimbHeight", &ClimbBehaviour::_minimumClimbHeight);
}

} // namespace Karvex
