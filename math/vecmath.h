// Vectors and 4x4 matrices shared by the simulation and the drawing.
//
// Conventions:
// - World is left-handed, y up; the cloth is the plane y = tableHeight.
// - Mat4 is stored row by row (m[row][col]); points are row vectors
//   multiplied on the left: p' = (x, y, z, 1) * M. Translation lives in
//   the fourth row. In a * b, a acts first.
// - Angles are radians. All values are 32-bit floats.
// - Every operation writes into a caller-supplied output and returns it;
//   the output may alias an input.
#pragma once

struct Vec3 {
    float x, y, z;
};

struct Mat4 {
    float m[4][4];
};

Vec3* vec3Set(Vec3* out, float x, float y, float z);
float vec3Length(const Vec3* v);
Vec3* vec3Normalize(Vec3* out, const Vec3* v);
Vec3* vec3TransformCoord(Vec3* out, const Vec3* v, const Mat4* m);

Mat4* matIdentity(Mat4* out);
Mat4* matMultiply(Mat4* out, const Mat4* a, const Mat4* b);
Mat4* matTranslation(Mat4* out, float x, float y, float z);
Mat4* matRotationY(Mat4* out, float angle);
Mat4* matRotationAxis(Mat4* out, const Vec3* axis, float angle);
Mat4* matRotationYawPitchRoll(Mat4* out, float yaw, float pitch, float roll);
Mat4* matLookAtLH(Mat4* out, const Vec3* eye, const Vec3* target, const Vec3* up);
Mat4* matPerspectiveFovLH(Mat4* out, float fovY, float aspect, float zNear, float zFar);

// Angle in [0, pi] whose cosine is x; NaN for |x| > 1.
double arcCos(double x);
// arcCos with the argument limited to [-1, 1], for values that rounding
// has pushed just outside.
double arcCosClamped(double x);
