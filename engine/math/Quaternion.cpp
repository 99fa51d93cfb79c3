/*
 * Creates, blends, compares and decomposes rotations. Most builders end in AngleAxis or a
 * normalising step, and zero-length input falls back to the identity. LookRotation builds an
 * orthonormal basis and hands it to FromBasis, or to FromToRotation when up gives no usable side
 * axis. Since q and -q are the same rotation, the blending and angle functions allow for either
 * sign.
 */
#include "engine/math/Quaternion.h"

#include <ostream>

namespace engine {
namespace {

// Rotation from an orthonormal basis given as the matrix columns right, up, forward.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // For a unit quaternion the trace is 4w² - 1, so s below is 4|w|. When w is small, the other
    // branches divide by four times the largest of x, y and z instead. A half turn about Y has
    // trace -1 and takes the m11 branch: s is 4 and y is 1.
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.f) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float WrapDegrees(float deg) {
    float r = Mathf::Repeat(deg, 360.f);
    // Repeat can return 360 itself: -0.000001 + 360 rounds to 360 in float. That is folded to 0 to
    // keep the range half-open.
    return r >= 360.f ? 0.f : r;
}

} // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
           AngleAxis(zDeg, Vector3::Forward());
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n == Vector3::Zero())
        return Identity();
    // A quaternion holds half the turn, so 90 degrees about Up gives (0, 0.7071, 0, 0.7071).
    float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::Zero())
        return Identity();
    Vector3 r = Vector3::Cross(up, f);
    // up is not normalised, so a zero or tiny up lands here as well as one parallel to forward.
    if (r.SqrMagnitude() < 1e-12f)
        return FromToRotation(Vector3::Forward(), f);
    r.Normalize();
    // Recomputed because the given up need not be perpendicular to forward, while FromBasis needs
    // three perpendicular unit axes.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero())
        return Identity();
    float d = Vector3::Dot(a, b);
    // Here both the cross product and 1 + d are close to zero, so the general formula at the end
    // would have no direction to normalise.
    if (d < -1.f + 1e-6f) {
        // Opposite: half turn about any axis perpendicular to from.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        // The cross product with Right vanishes when from lies along X; Up is then perpendicular
        // to it.
        if (axis.SqrMagnitude() < 1e-6f)
            axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which is in the ratio of
    // the half-angle sine and cosine. Perpendicular inputs give w = 1 and a unit vector part,
    // which is 90 degrees once normalised.
    return Quaternion{c.x, c.y, c.z, 1.f + d}.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0.f) {
        // Negating b keeps its rotation but makes the blend take the shorter arc.
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Below about 3.6 degrees of rotation sin(theta) nears zero and the division loses precision,
    // while a normalised linear blend is practically the same.
    if (d > 0.9995f)
        return LerpUnclamped(a, b, t);
    float theta = std::acos(Mathf::Clamp(d, -1.f, 1.f));
    float s = std::sin(theta);
    float wa = std::sin((1.f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    float sign = Dot(a, b) < 0.f ? -1.f : 1.f;
    float ta = 1.f - t, tb = t * sign;
    return Quaternion{a.x * ta + b.x * tb, a.y * ta + b.y * tb, a.z * ta + b.z * tb, a.w * ta + b.w * tb}
        .Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero. Angle reports 0 for turns under about 0.16 degrees, so the last
    // small step lands exactly on to.
    if (angle == 0.f)
        return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshoot; a
    // negative limit turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.f, maxDegreesDelta / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // For unit input the dot is the cosine of half the angle. Abs makes q and -q count as equal,
    // and Min keeps rounding from pushing acos out of its domain.
    float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.f);
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n < 1e-20f)
        return Identity();
    // Dividing by the squared length also inverts non-unit input: (0, 0, 0, 2) gives w = 0.5.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float n = std::sqrt(Dot(q, q));
    if (n < 1e-10f)
        return Identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

bool Quaternion::Approximately(Quaternion a, Quaternion b, float toleranceDeg) {
    // Unlike Angle, this has no cut-off to 0 near a dot of 1, and it normalises its inputs first.
    float d = Mathf::Min(Mathf::Abs(Dot(a.Normalized(), b.Normalized())), 1.f);
    return std::acos(d) * 2.f * Mathf::Rad2Deg <= toleranceDeg;
}

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    // Matrix elements needed for the Y * X * Z decomposition.
    float m02 = 2.f * (q.x * q.z + q.w * q.y);
    float m22 = 1.f - 2.f * (q.x * q.x + q.y * q.y);
    float m12 = 2.f * (q.y * q.z - q.w * q.x);
    float m10 = 2.f * (q.x * q.y + q.w * q.z);
    float m11 = 1.f - 2.f * (q.x * q.x + q.z * q.z);
    float m00 = 1.f - 2.f * (q.y * q.y + q.z * q.z);
    float m20 = 2.f * (q.x * q.z - q.w * q.y);
    // m12 is -sin(x); rounding may take it just past 1, where asin would return NaN.
    float sx = Mathf::Clamp(-m12, -1.f, 1.f);
    float ex = std::asin(sx);
    float ey, ez;
    if (Mathf::Abs(sx) < 0.99999f) {
        // Both arguments carry the factor cos(x), which cancels in atan2. X stays within 90
        // degrees of level, so Euler(100, 0, 0) comes back as (80, 180, 180), the same rotation.
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: Y and Z turn about the same axis; put it all in Y.
        ey = std::atan2(-m20, m00);
        ez = 0.f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = Normalized();
    // With w at least 0 the angle is at most 180: 270 degrees about Up is reported as 90 about the
    // opposite axis.
    if (q.w < 0.f)
        q = {-q.x, -q.y, -q.z, -q.w};
    float s = std::sqrt(Mathf::Max(0.f, 1.f - q.w * q.w));
    angleDeg = 2.f * std::acos(Mathf::Clamp(q.w, -1.f, 1.f)) * Mathf::Rad2Deg;
    // With almost no turn the axis is undefined, so Right is returned rather than dividing by a
    // near-zero sine.
    axis = s < 1e-6f ? Vector3::Right() : Vector3{q.x / s, q.y / s, q.z / s};
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

} // namespace engine
