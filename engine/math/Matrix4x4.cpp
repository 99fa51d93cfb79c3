/*
 * Builds, splits, inverts and multiplies 4x4 transforms. The builders write into an identity or
 * zero matrix through (row, col) or directly into the column-major array, where m[12] to m[14]
 * hold the translation. TRS starts from Rotate, and LookAt goes through TRS. Rotation and
 * LossyScale take such a matrix apart again, while Determinant and Inverse share one cofactor
 * routine.
 */
#include "engine/math/Matrix4x4.h"

#include <ostream>

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
    Matrix4x4 r = Rotate(rot);
    // Scaling the columns of the rotation equals multiplying by a scale matrix on the right, so
    // scale acts along the object's own axes before it is turned. The translation is written
    // afterwards and stays unscaled.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r = Identity();
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // The formulas below hold only for a unit quaternion. Normalising also turns a near-zero one
    // into the identity.
    q.Normalize();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r = Identity();
    r(0, 0) = 1.f - 2.f * (yy + zz);
    r(0, 1) = 2.f * (xy - wz);
    r(0, 2) = 2.f * (xz + wy);
    r(1, 0) = 2.f * (xy + wz);
    r(1, 1) = 1.f - 2.f * (xx + zz);
    r(1, 2) = 2.f * (yz - wx);
    r(2, 0) = 2.f * (xz - wy);
    r(2, 1) = 2.f * (yz + wx);
    r(2, 2) = 1.f - 2.f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 r = Identity();
    r.m[0] = v.x;
    r.m[5] = v.y;
    r.m[10] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    float f = 1.f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With zNear 1 and zFar 3 these two entries are -2 and -3. A point at z = -1 gets clip z -1
    // and w 1, so depth -1; one at z = -3 gets 3 and 3, so depth 1. zNear and zFar must differ,
    // and aspect must not be 0.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.f * zFar * zNear / (zNear - zFar);
    // Copies -z into w, so the later divide shrinks things with distance.
    r(3, 2) = -1.f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = Identity();
    r(0, 0) = 2.f / (right - left);
    r(1, 1) = 2.f / (top - bottom);
    r(2, 2) = -2.f / (zFar - zNear);
    // Moves the centre of the box to 0: for left 0 and right 10 the scale is 0.2 and the offset
    // -1, so x = 0 maps to -1 and x = 10 to 1. Opposite sides must differ.
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    // When from equals to, the direction is zero and LookRotation gives the identity, leaving a
    // pure translation.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

Quaternion Matrix4x4::Rotation() const {
    // LookRotation normalises its axes, so positive scale drops out. Column 0 is not read; a
    // mirrored matrix still gives a proper rotation, and LossyScale carries the mirroring in x.
    Vector3 f = GetColumn(2), u = GetColumn(1);
    return Quaternion::LookRotation(f, u);
}

Vector3 Matrix4x4::LossyScale() const {
    Vector3 s{Vector3(GetColumn(0)).Magnitude(), Vector3(GetColumn(1)).Magnitude(),
              Vector3(GetColumn(2)).Magnitude()};
    // Column lengths lose their signs, and a negative determinant only tells that an odd number of
    // axes is flipped. The flip is put on x by convention: a scale of (2, -3, 4) comes back as
    // (-2, 3, 4), and two negative axes come back positive.
    if (Determinant() < 0.f)
        s.x = -s.x;
    return s;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(row, col) = (*this)(col, row);
    return r;
}

namespace {

// Cofactor expansion; inv receives the adjugate, the return value is the determinant.
float Adjugate(const float* a, float* inv) {
    // inv must not overlap a, because the elements of a are read again after the first writes. The
    // same index layout is used for input and output, so the result is column-major like the
    // source.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of the adjugate times column 0 of the matrix gives the determinant, reusing cofactors
    // already computed.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

} // namespace

float Matrix4x4::Determinant() const {
    float inv[16];
    return Adjugate(m, inv);
}

Matrix4x4 Matrix4x4::Inverse() const {
    Matrix4x4 r;
    float det = Adjugate(m, r.m);
    // Only an exact zero or a non-finite determinant is treated as singular; a nearly singular
    // matrix still goes through and yields very large elements.
    if (det == 0.f || !std::isfinite(det))
        return Zero();
    // Inverse is adjugate over determinant: for a uniform scale of 2 the first element is 4 and
    // the determinant 8, giving 0.5.
    float invDet = 1.f / det;
    for (float& v : r.m)
        v *= invDet;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 v = *this * Vector4(p.x, p.y, p.z, 1.f);
    // A w of 0 has no finite point, so the coordinates are returned undivided. For an affine
    // matrix w is 1 and the divide changes nothing.
    float w = v.w != 0.f ? 1.f / v.w : 1.f;
    return {v.x * w, v.y * w, v.z * w};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            // Sums go into a separate result, so a and b may be the same matrix.
            float s = 0.f;
            for (int k = 0; k < 4; ++k)
                s += a(row, k) * b(k, col);
            r(row, col) = s;
        }
    return r;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    // No tolerance is applied, and a NaN element makes a matrix unequal even to itself.
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i])
            return false;
    return true;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat) {
    for (int row = 0; row < 4; ++row)
        os << mat(row, 0) << '\t' << mat(row, 1) << '\t' << mat(row, 2) << '\t' << mat(row, 3) << '\n';
    return os;
}

} // namespace engine
