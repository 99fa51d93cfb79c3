/*
 * Builds tweens of a transform's position, rotation and scale. A public function picks the
 * accessors and the goal, MakeNode wraps them in a node tied to the transform by a handle, and
 * Adopt gives the node to the current TweenManager in return for a Tween. Motions that are not
 * plain interpolation also set the node's path, which turns eased progress into a value. Rotations
 * that work as offsets save the starting rotation in onStartup, and their setter builds on it, so
 * that hook must run before the first write. Both hooks are set before the node is adopted.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/detail/OffsetPath.h"
#include "engine/tween/detail/ValueTweener.h"

#include <cmath>
#include <memory>

namespace engine {

namespace {

using TransformRef = Ref<Transform>;

// Reads and writes one transform property through a handle: a destroyed transform reads as the
// default value and ignores writes.
template <class T, class Get, class Set>
std::shared_ptr<detail::ValueTweener<T>> MakeNode(Transform& transform, Get get, Set set, const T& end,
                                                  float duration) {
    auto node = std::make_shared<detail::ValueTweener<T>>();
    TransformRef ref(&transform);
    // The lambdas run in later frames, when the transform may be gone, so they hold the Ref and
    // look the object up on each call instead of keeping the reference.
    node->getter = [ref, get]() -> T {
        Transform* t = ref.Get();
        return t ? get(*t) : T{};
    };
    node->setter = [ref, set](T v) {
        if (Transform* t = ref.Get())
            set(*t, v);
    };
    node->end = end;
    // A negative duration becomes 0.
    node->duration = duration > 0.f ? duration : 0.f;
    node->hasTarget = true;
    node->target = Ref<Object>(&transform);
    // The ID is stored as a copy, so it can be read even after the transform is destroyed.
    node->targetId = transform.GetInstanceID();
    return node;
}

// Without a current manager the node is dropped and the caller gets an empty handle, so nothing
// will move.
template <class T> Tween Adopt(std::shared_ptr<detail::ValueTweener<T>> node) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Adopt(std::move(node)) : Tween();
}

template <class T, class Get, class Set>
Tween Make(Transform& transform, Get get, Set set, const T& end, float duration) {
    return Adopt(MakeNode<T>(transform, get, set, end, duration));
}

Vector3 WithAxis(Vector3 v, int axis, float value) {
    v[axis] = value;
    return v;
}

// Turn from `start` toward `end` along the shorter arc; an exact half turn goes positive about
// the axis whose largest component is positive, so it never depends on rounding.
Quaternion ShortestTurn(const Quaternion& start, const Quaternion& end, float eased) {
    // The turn that takes `start` to `end` when multiplied on the right, so that start * d = end.
    Quaternion d = Quaternion::Inverse(start) * end;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w);
    // A zero quaternion has no direction to normalise; staying at `start` avoids dividing by 0.
    if (len <= 0.f)
        return start;
    d = {d.x / len, d.y / len, d.z / len, d.w / len};
    // A quaternion and its negative are the same rotation, and a negative w means a turn of more
    // than 180 degrees. A turn of 270 degrees has w = -0.707; negated, it becomes 90 degrees the
    // other way.
    bool flip = d.w < 0.f;
    // Near w = 0 both arcs are equally long and the sign of w is mere rounding, so the axis
    // decides. A half turn stored as (0, -1, 0, 0) is flipped to (0, 1, 0, 0).
    if (std::fabs(d.w) < 1e-5f) {
        const float big = std::fabs(d.x) >= std::fabs(d.y) && std::fabs(d.x) >= std::fabs(d.z)
                              ? d.x
                              : (std::fabs(d.y) >= std::fabs(d.z) ? d.y : d.z);
        flip = big < 0.f;
    }
    if (flip)
        d = {-d.x, -d.y, -d.z, -d.w};
    // s is the sine of half the angle. Close to 0 there is no usable axis to divide out, and the
    // two rotations are practically equal.
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (s < 1e-7f)
        return start;
    // Half the angle comes from atan2 and is doubled and turned into degrees: s = w = 0.7071 gives
    // 90, so eased 0.5 turns 45 degrees. `eased` is not clamped, so an overshooting ease turns
    // past the end.
    const float angleDeg = 2.f * std::atan2(s, d.w) * 57.29577951f;
    return start * Quaternion::AngleAxis(angleDeg * eased, Vector3{d.x / s, d.y / s, d.z / s});
}

Tween RotateFast(Transform& transform, Quaternion end, float duration, bool local) {
    auto node = local ? MakeNode<Quaternion>(
                            transform, [](Transform& t) { return t.localRotation(); },
                            [](Transform& t, Quaternion q) { t.SetLocalRotation(q); }, end, duration)
                      : MakeNode<Quaternion>(
                            transform, [](Transform& t) { return t.rotation(); },
                            [](Transform& t, Quaternion q) { t.SetRotation(q); }, end, duration);
    // Replaces the node's own interpolation, so that the choice of arc is made by ShortestTurn in
    // both spaces.
    node->path = ShortestTurn;
    return Adopt(std::move(node));
}

// Adds Euler angles to the rotation the transform had at startup: about its own axes, or the
// world's.
Tween RotateAxisAdd(Transform& transform, Vector3 angles, float duration, bool localAxes) {
    // Shared by the startup hook, which fills it, and the setter, which reads it. The tweened
    // value is only the added angles, running from zero to `angles`.
    auto startRotation = std::make_shared<Quaternion>();
    auto node = MakeNode<Vector3>(
        transform, [](Transform&) { return Vector3::Zero(); },
        [startRotation, localAxes](Transform& t, Vector3 v) {
            // The order of the product chooses the axes: an offset on the right turns about the
            // object's own axes, one on the left about the world's.
            if (localAxes)
                t.SetLocalRotation(*startRotation * Quaternion::Euler(v));
            else
                t.SetRotation(Quaternion::Euler(v) * *startRotation);
        },
        angles, duration);
    TransformRef ref(&transform);
    // The rotation is read when the tween starts, not when it is created, so a tween that waits in
    // a sequence adds to whatever rotation the transform has by then.
    node->onStartup = [ref, startRotation, localAxes](Vector3& start, Vector3&) {
        start = Vector3::Zero();
        if (Transform* t = ref.Get())
            *startRotation = localAxes ? t->localRotation() : t->rotation();
    };
    return Adopt(std::move(node));
}

// `local` matters only to the two Fast modes. The AxisAdd modes choose the space themselves, so
// TweenRotate and TweenLocalRotate give the same tween for them.
Tween Rotate(Transform& transform, Vector3 end, float duration, RotateMode mode, bool local) {
    switch (mode) {
    case RotateMode::Fast:
        return RotateFast(transform, Quaternion::Euler(end), duration, local);
    case RotateMode::FastBeyond360:
        // The start is the Euler angles the transform reports, and the numbers are followed as
        // they are: from 350 to 10 the object turns back through 340 degrees.
        return local ? Make<Vector3>(
                           transform, [](Transform& t) { return t.localEulerAngles(); },
                           [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); }, end, duration)
                     : Make<Vector3>(
                           transform, [](Transform& t) { return t.eulerAngles(); },
                           [](Transform& t, Vector3 v) { t.SetEulerAngles(v); }, end, duration);
    case RotateMode::WorldAxisAdd:
        return RotateAxisAdd(transform, end, duration, false);
    case RotateMode::LocalAxisAdd:
        return RotateAxisAdd(transform, end, duration, true);
    }
    // Reached only by a value outside the enum; the caller gets an empty handle.
    return {};
}

// Moves a property along an offset added to its start value. The goal passed to the node is a zero
// placeholder that the path ignores, so where the motion ends depends on the offset alone.
Tween PathNode(Transform& transform, std::function<Vector3(Transform&)> get,
               std::function<void(Transform&, Vector3)> set, float duration, detail::OffsetPath path) {
    auto node = MakeNode<Vector3>(transform, std::move(get), std::move(set), Vector3::Zero(), duration);
    node->path = [p = std::move(path)](const Vector3& start, const Vector3&, float eased) {
        return start + p.At(eased);
    };
    return Adopt(std::move(node));
}

// Punch and shake of the rotation: the path is an Euler offset on the startup rotation.
Tween RotationPath(Transform& transform, float duration, detail::OffsetPath path) {
    auto startRotation = std::make_shared<Quaternion>();
    auto node = MakeNode<Vector3>(
        transform, [](Transform&) { return Vector3::Zero(); },
        [startRotation](Transform& t, Vector3 offset) {
            // Each write starts again from the saved rotation, so the offsets never pile up from
            // frame to frame.
            t.SetLocalRotation(*startRotation * Quaternion::Euler(offset));
        },
        Vector3::Zero(), duration);
    TransformRef ref(&transform);
    node->onStartup = [ref, startRotation](Vector3& start, Vector3&) {
        start = Vector3::Zero();
        if (Transform* t = ref.Get())
            *startRotation = t->localRotation();
    };
    // The start value is left out because the setter already applies the offset to the saved
    // rotation.
    node->path = [p = std::move(path)](const Vector3&, const Vector3&, float eased) { return p.At(eased); };
    return Adopt(std::move(node));
}

// Treats `vibrato` as shakes per second: 10 over 0.5 seconds gives 5. Rounding is to the nearest
// whole number, so 10 over 0.04 seconds gives 0.
int ShakeCount(int vibrato, float duration) {
    return static_cast<int>(std::lround(static_cast<float>(vibrato) * duration));
}

const auto kGetPosition = [](Transform& t) { return t.position(); };
const auto kSetPosition = [](Transform& t, Vector3 v) { t.SetPosition(v); };
const auto kGetLocalPosition = [](Transform& t) { return t.localPosition(); };
const auto kSetLocalPosition = [](Transform& t, Vector3 v) { t.SetLocalPosition(v); };
const auto kGetScale = [](Transform& t) { return t.localScale(); };
const auto kSetScale = [](Transform& t, Vector3 v) { t.SetLocalScale(v); };

// Tweens one component. The setter reads the whole vector again on each write and changes only its
// own axis, so tweens on the other axes of the same property can run at the same time without
// undoing each other.
template <class Get, class Set>
Tween AxisMove(Transform& transform, int axis, float end, float duration, Get get, Set set) {
    return Make<float>(
        transform, [axis, get](Transform& t) { return get(t)[axis]; },
        [axis, get, set](Transform& t, float v) { set(t, WithAxis(get(t), axis, v)); }, end, duration);
}

} // namespace

Tween TweenMove(Transform& transform, Vector3 end, float duration) {
    return Make<Vector3>(transform, kGetPosition, kSetPosition, end, duration);
}
Tween TweenMoveX(Transform& transform, float end, float duration) {
    return AxisMove(transform, 0, end, duration, kGetPosition, kSetPosition);
}
Tween TweenMoveY(Transform& transform, float end, float duration) {
    return AxisMove(transform, 1, end, duration, kGetPosition, kSetPosition);
}
Tween TweenMoveZ(Transform& transform, float end, float duration) {
    return AxisMove(transform, 2, end, duration, kGetPosition, kSetPosition);
}
Tween TweenLocalMove(Transform& transform, Vector3 end, float duration) {
    return Make<Vector3>(transform, kGetLocalPosition, kSetLocalPosition, end, duration);
}
Tween TweenLocalMoveX(Transform& transform, float end, float duration) {
    return AxisMove(transform, 0, end, duration, kGetLocalPosition, kSetLocalPosition);
}
Tween TweenLocalMoveY(Transform& transform, float end, float duration) {
    return AxisMove(transform, 1, end, duration, kGetLocalPosition, kSetLocalPosition);
}
Tween TweenLocalMoveZ(Transform& transform, float end, float duration) {
    return AxisMove(transform, 2, end, duration, kGetLocalPosition, kSetLocalPosition);
}

Tween TweenJump(Transform& transform, Vector3 end, float power, int jumps, float duration) {
    auto node = MakeNode<Vector3>(transform, kGetPosition, kSetPosition, end, duration);
    // Fewer than one jump counts as one.
    const float n = static_cast<float>(jumps < 1 ? 1 : jumps);
    node->path = [power, n](const Vector3& start, const Vector3& to, float eased) {
        // f is the progress within the current hop, and 4f(1 - f) is a parabola from 0 up to 1 and
        // back. With 2 jumps, eased 0.25 gives f = 0.5, so the height is the full `power`; at
        // eased 1, f is 0 and the jump lands exactly on the end.
        const float along = eased * n;
        const float f = along - std::floor(along);
        return Vector3::LerpUnclamped(start, to, eased) + Vector3::Up() * (power * 4.f * f * (1.f - f));
    };
    return Adopt(std::move(node));
}

Tween TweenRotate(Transform& transform, Vector3 end, float duration, RotateMode mode) {
    return Rotate(transform, end, duration, mode, false);
}
Tween TweenLocalRotate(Transform& transform, Vector3 end, float duration, RotateMode mode) {
    return Rotate(transform, end, duration, mode, true);
}
Tween TweenRotateQuaternion(Transform& transform, Quaternion end, float duration) {
    return RotateFast(transform, end, duration, false);
}
Tween TweenLocalRotateQuaternion(Transform& transform, Quaternion end, float duration) {
    return RotateFast(transform, end, duration, true);
}

Tween TweenScale(Transform& transform, Vector3 end, float duration) {
    return Make<Vector3>(transform, kGetScale, kSetScale, end, duration);
}
// One number scales all three axes to the same end value, whatever their starting proportions.
Tween TweenScale(Transform& transform, float end, float duration) {
    return TweenScale(transform, Vector3{end, end, end}, duration);
}
Tween TweenScaleX(Transform& transform, float end, float duration) {
    return AxisMove(transform, 0, end, duration, kGetScale, kSetScale);
}
Tween TweenScaleY(Transform& transform, float end, float duration) {
    return AxisMove(transform, 1, end, duration, kGetScale, kSetScale);
}
Tween TweenScaleZ(Transform& transform, float end, float duration) {
    return AxisMove(transform, 2, end, duration, kGetScale, kSetScale);
}

// Works on the local position, so a parent that moves during the punch still carries the object
// along.
Tween TweenPunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    return PathNode(transform, kGetLocalPosition, kSetLocalPosition, duration,
                    detail::OffsetPath::Punch(punch, vibrato, elasticity));
}
Tween TweenPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    return PathNode(transform, kGetScale, kSetScale, duration,
                    detail::OffsetPath::Punch(punch, vibrato, elasticity));
}
// `punch` is read as Euler angles about the object's own axes, added to the rotation at startup.
Tween TweenPunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    return RotationPath(transform, duration, detail::OffsetPath::Punch(punch, vibrato, elasticity));
}

// Unlike the punches, which pass `vibrato` on unchanged, the shakes first turn it into a total
// count for the whole duration.
Tween TweenShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    return PathNode(transform, kGetLocalPosition, kSetLocalPosition, duration,
                    detail::OffsetPath::Shake(strength, ShakeCount(vibrato, duration), randomness, fadeOut));
}
// `strength` is in Euler angles here, because RotationPath applies the offsets as a rotation.
Tween TweenShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    return RotationPath(
        transform, duration,
        detail::OffsetPath::Shake(strength, ShakeCount(vibrato, duration), randomness, fadeOut));
}
// The offsets are added to the starting scale rather than multiplied, so the same strength shows
// more on a small object than on a large one.
Tween TweenShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    return PathNode(transform, kGetScale, kSetScale, duration,
                    detail::OffsetPath::Shake(strength, ShakeCount(vibrato, duration), randomness, fadeOut));
}

} // namespace engine
