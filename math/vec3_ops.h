// Vector arithmetic by value, for the equations of motion.
#pragma once

#include <cmath>

#include "math/vecmath.h"

inline Vec3 vec3Add(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vec3 vec3Sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vec3 vec3Scale(const Vec3& a, float s)
{
    return Vec3{a.x * s, a.y * s, a.z * s};
}

inline float vec3Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The component formula; in this left-handed world it still gives
// consistent mechanics, as every law here is written with it.
inline Vec3 vec3Cross(const Vec3& a, const Vec3& b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float vec3Norm(const Vec3& a)
{
    return std::sqrt(vec3Dot(a, a));
}
