/*
 * Steps, projects, measures, rotates and smooths 3D vectors. The operations build on each other:
 * RotateTowards measures with Angle and turns through Slerp, SignedAngle adds a sign to Angle, and
 * SmoothDamp limits its reach with ClampMagnitude. No state is kept here, so the spring's velocity
 * lives with the caller.
 */
#include "engine/math/Vector3.h"

#include <ostream>

namespace engine {

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sq = d.SqrMagnitude();
    // Returning on zero distance avoids dividing by zero below; a negative step skips the arrival
    // test and moves away from target.
    if (sq == 0.f || (maxDistanceDelta >= 0.f && sq <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon)
        return Zero();
    // Dividing by the squared length lets onNormal have other than unit length: (3, 4, 0) onto (2,
    // 0, 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f)
        return 0.f;
    // Rounding can push the ratio just past 1, where acos would give NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.f, 1.f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sq = v.SqrMagnitude();
    if (sq > maxLength * maxLength)
        return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.Magnitude(), lb = b.Magnitude();
    if (la < 1e-6f || lb < 1e-6f)
        return LerpUnclamped(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float length = Mathf::LerpUnclamped(la, lb, t);
    float dot = Mathf::Clamp(Dot(na, nb), -1.f, 1.f);
    float theta = std::acos(dot);
    if (theta < 1e-5f)
        return LerpUnclamped(na, nb, t).Normalized() * length;
    Vector3 axis = Cross(na, nb);
    if (axis.SqrMagnitude() < 1e-12f) {
        // Opposite directions: any perpendicular axis gives a valid half turn.
        axis = Cross(na, Right());
        // When na itself lies along Right, that product is zero as well, so Up takes over.
        if (axis.SqrMagnitude() < 1e-12f)
            axis = Cross(na, Up());
    }
    axis.Normalize();
    // Rodrigues rotation of na about axis by t * theta (axis is perpendicular to na).
    float angle = theta * t;
    Vector3 dir = na * std::cos(angle) + Cross(axis, na) * std::sin(angle);
    return dir * length;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float lc = current.Magnitude(), lt = target.Magnitude();
    if (lc < 1e-6f || lt < 1e-6f)
        return MoveTowards(current, target, maxMagnitudeDelta);
    float theta = Angle(current, target) * Mathf::Deg2Rad;
    float length = Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
    if (theta < 1e-6f)
        return target.Normalized() * length;
    // Fraction of the turn allowed: 0.5 rad of a 2 rad gap gives 0.25. Slerp clamps a negative
    // fraction to 0, so current never turns away.
    float t = Mathf::Min(1.f, maxRadiansDelta / theta);
    return Slerp(current / lc, target / lt, t).Normalized() * length;
}

// Pass the same currentVelocity back on each call, as it carries the motion between steps.
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Same spring as Mathf::SmoothDamp, with the speed cap on the vector's length.
    if (!(deltaTime > 0.f))
        return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling exp: x = 1 gives 1 / 2.715, about 0.368.
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = ClampMagnitude(change, maxChange);
    target = current - change;
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Never step past the target.
    if (Dot(originalTo - current, output - originalTo) > 0.f) {
        // Clearing the velocity too keeps the next call from carrying on beyond the target.
        output = originalTo;
        currentVelocity = Zero();
    }
    return output;
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

} // namespace engine
