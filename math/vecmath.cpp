#include "math/vecmath.h"

#include <cmath>
#include <cstring>

Vec3* vec3Set(Vec3* out, float x, float y, float z)
{
    out->x = x;
    out->y = y;
    out->z = z;
    return out;
}

float vec3Length(const Vec3* v)
{
    return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
}

Vec3* vec3Normalize(Vec3* out, const Vec3* v)
{
    const float s = v->x * v->x + v->y * v->y + v->z * v->z;
    if (s == 0.0f) {
        return vec3Set(out, 0.0f, 0.0f, 0.0f);
    }
    const float inv = 1.0f / std::sqrt(s);
    return vec3Set(out, v->x * inv, v->y * inv, v->z * inv);
}

Vec3* vec3TransformCoord(Vec3* out, const Vec3* v, const Mat4* m)
{
    const float x = v->x, y = v->y, z = v->z;
    const float rx = x * m->m[0][0] + y * m->m[1][0] + z * m->m[2][0] + m->m[3][0];
    const float ry = x * m->m[0][1] + y * m->m[1][1] + z * m->m[2][1] + m->m[3][1];
    const float rz = x * m->m[0][2] + y * m->m[1][2] + z * m->m[2][2] + m->m[3][2];
    const float rw = x * m->m[0][3] + y * m->m[1][3] + z * m->m[2][3] + m->m[3][3];
    return vec3Set(out, rx / rw, ry / rw, rz / rw);
}

Mat4* matIdentity(Mat4* out)
{
    std::memset(out, 0, sizeof *out);
    out->m[0][0] = out->m[1][1] = out->m[2][2] = out->m[3][3] = 1.0f;
    return out;
}

Mat4* matMultiply(Mat4* out, const Mat4* a, const Mat4* b)
{
    Mat4 r;
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++) {
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] +
                        a->m[i][2] * b->m[2][j] + a->m[i][3] * b->m[3][j];
        }
    }
    *out = r;
    return out;
}

Mat4* matTranslation(Mat4* out, float x, float y, float z)
{
    matIdentity(out);
    out->m[3][0] = x;
    out->m[3][1] = y;
    out->m[3][2] = z;
    return out;
}

Mat4* matRotationY(Mat4* out, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    matIdentity(out);
    out->m[0][0] = c;
    out->m[0][2] = -s;
    out->m[2][0] = s;
    out->m[2][2] = c;
    return out;
}

Mat4* matRotationAxis(Mat4* out, const Vec3* axis, float angle)
{
    Vec3 a;
    vec3Normalize(&a, axis);
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    matIdentity(out);
    out->m[0][0] = t * a.x * a.x + c;
    out->m[0][1] = t * a.x * a.y + s * a.z;
    out->m[0][2] = t * a.x * a.z - s * a.y;
    out->m[1][0] = t * a.x * a.y - s * a.z;
    out->m[1][1] = t * a.y * a.y + c;
    out->m[1][2] = t * a.y * a.z + s * a.x;
    out->m[2][0] = t * a.x * a.z + s * a.y;
    out->m[2][1] = t * a.y * a.z - s * a.x;
    out->m[2][2] = t * a.z * a.z + c;
    return out;
}

Mat4* matRotationYawPitchRoll(Mat4* out, float yaw, float pitch, float roll)
{
    const float cy = std::cos(yaw), sy = std::sin(yaw);
    const float cp = std::cos(pitch), sp = std::sin(pitch);
    const float cr = std::cos(roll), sr = std::sin(roll);
    matIdentity(out);
    out->m[0][0] = cr * cy + sr * sp * sy;
    out->m[0][1] = sr * cp;
    out->m[0][2] = -cr * sy + sr * sp * cy;
    out->m[1][0] = -sr * cy + cr * sp * sy;
    out->m[1][1] = cr * cp;
    out->m[1][2] = sr * sy + cr * sp * cy;
    out->m[2][0] = cp * sy;
    out->m[2][1] = -sp;
    out->m[2][2] = cp * cy;
    return out;
}

static Vec3 cross(const Vec3& a, const Vec3& b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

static float dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Mat4* matLookAtLH(Mat4* out, const Vec3* eye, const Vec3* target, const Vec3* up)
{
    Vec3 zAxis{target->x - eye->x, target->y - eye->y, target->z - eye->z};
    vec3Normalize(&zAxis, &zAxis);
    Vec3 xAxis = cross(*up, zAxis);
    vec3Normalize(&xAxis, &xAxis);
    const Vec3 yAxis = cross(zAxis, xAxis);
    const Vec3 e = *eye;
    matIdentity(out);
    out->m[0][0] = xAxis.x;
    out->m[1][0] = xAxis.y;
    out->m[2][0] = xAxis.z;
    out->m[0][1] = yAxis.x;
    out->m[1][1] = yAxis.y;
    out->m[2][1] = yAxis.z;
    out->m[0][2] = zAxis.x;
    out->m[1][2] = zAxis.y;
    out->m[2][2] = zAxis.z;
    out->m[3][0] = -dot(xAxis, e);
    out->m[3][1] = -dot(yAxis, e);
    out->m[3][2] = -dot(zAxis, e);
    return out;
}

Mat4* matPerspectiveFovLH(Mat4* out, float fovY, float aspect, float zNear, float zFar)
{
    const float yScale = std::cos(fovY / 2) / std::sin(fovY / 2);
    const float xScale = yScale / aspect;
    std::memset(out, 0, sizeof *out);
    out->m[0][0] = xScale;
    out->m[1][1] = yScale;
    out->m[2][2] = zFar / (zFar - zNear);
    out->m[2][3] = 1.0f;
    out->m[3][2] = -zNear * zFar / (zFar - zNear);
    return out;
}

double arcCos(double x)
{
    if (x > 1.0 || x < -1.0) {
        return std::nan("");
    }
    return std::atan2(std::sqrt((1.0 + x) * (1.0 - x)), x);
}

double arcCosClamped(double x)
{
    if (x > 1.0) {
        x = 1.0;
    } else if (x < -1.0) {
        x = -1.0;
    }
    return arcCos(x);
}
