#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace engine
{
/// Column-major 4x4 matrix; m[col * 4 + row]. Points are column vectors.
struct Matrix4x4
{
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 Rotate(Quaternion q);
    /// Left-handed perspective projection to OpenGL clip space (camera looks along +Z).
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    Vector3 MultiplyPoint(Vector3 p) const;    // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const; // affine
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
};
} // namespace engine
