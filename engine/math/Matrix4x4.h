#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <iosfwd>

namespace engine {

// 4x4 matrix, column-major storage: element (row, col) is m[col * 4 + row]. Points are columns,
// so M * v transforms v and (A * B) applies B first. Perspective/Ortho use the GL clip
// convention (camera looks down -Z, clip z in [-1, 1]).
struct Matrix4x4 {
    float m[16] = {}; // column-major elements

    // Zero matrix.
    constexpr Matrix4x4() = default;

    // Identity matrix.
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.f;
        return r;
    }
    // Zero matrix.
    static constexpr Matrix4x4 Zero() { return {}; }
    // Translation, then rotation, then scale, as one local-to-parent matrix (scale applied first).
    static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    // Translation only.
    static Matrix4x4 Translate(Vector3 v);
    // Rotation only.
    static Matrix4x4 Rotate(Quaternion q);
    // Scale only.
    static Matrix4x4 Scale(Vector3 v);
    // Perspective projection: fovDeg vertical field of view in degrees.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    // Orthographic projection of the given box.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Local-to-world matrix of an object at from whose forward points at to (not a view matrix).
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

    // Element at (row, col).
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    // Element at (row, col).
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    // Column i (0..3).
    constexpr Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    // Row i (0..3).
    constexpr Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
    // Sets column i (0..3).
    constexpr void SetColumn(int i, Vector4 c) {
        m[i * 4] = c.x;
        m[i * 4 + 1] = c.y;
        m[i * 4 + 2] = c.z;
        m[i * 4 + 3] = c.w;
    }
    // Sets row i (0..3).
    constexpr void SetRow(int i, Vector4 r) {
        m[i] = r.x;
        m[4 + i] = r.y;
        m[8 + i] = r.z;
        m[12 + i] = r.w;
    }
    // Translation part (column 3).
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation part of a TRS matrix (from its forward and up columns).
    Quaternion Rotation() const;
    // Scale part of a TRS matrix without shear (column lengths, sign from the determinant).
    Vector3 LossyScale() const;

    // General inverse; the zero matrix when singular.
    Matrix4x4 Inverse() const;
    // Transposed copy.
    Matrix4x4 Transpose() const;
    // Determinant.
    float Determinant() const;
    // Transforms a point with the projective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Transforms a point by the affine 3x4 part (faster, no divide).
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Transforms a direction (no translation).
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    // Matrix product (b applied first).
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    // Matrix times column vector.
    friend constexpr Vector4 operator*(const Matrix4x4& a, Vector4 v) {
        return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
    }
    // Exact element-wise comparison.
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
    friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
};

// Prints the four rows (test failure messages).
std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat);

} // namespace engine
