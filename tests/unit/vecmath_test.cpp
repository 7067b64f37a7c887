#include "math/vecmath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float pi = 3.14159265f;

void expectMatNear(const Mat4& a, const Mat4& b, float tolerance = 1e-6f)
{
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << "m" << r + 1 << c + 1;
        }
    }
}

Mat4 sampleMatrix(float seed)
{
    Mat4 m;
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            m.m[r][c] = seed + r * 1.5f - c * 0.25f + r * c * 0.125f;
        }
    }
    return m;
}

TEST(VecMath, NormalizeZeroAndInPlace)
{
    Vec3 zero{0, 0, 0}, out{9, 9, 9};
    vec3Normalize(&out, &zero);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(out.z, 0.0f);
    vec3Normalize(&zero, &zero);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);

    const Vec3 v{3, -4, 12};
    Vec3 separate, inPlace = v;
    vec3Normalize(&separate, &v);
    vec3Normalize(&inPlace, &inPlace);
    EXPECT_EQ(separate.x, inPlace.x);
    EXPECT_EQ(separate.y, inPlace.y);
    EXPECT_EQ(separate.z, inPlace.z);
    EXPECT_NEAR(vec3Length(&separate), 1.0f, 1e-6f);
    EXPECT_NEAR(separate.y, -4.0f / 13.0f, 1e-6f);
}

TEST(VecMath, MultiplyAliasedOutputs)
{
    const Mat4 a = sampleMatrix(1.0f), b = sampleMatrix(-2.0f);
    Mat4 expected;
    matMultiply(&expected, &a, &b);
    Mat4 left = a;
    matMultiply(&left, &left, &b);
    Mat4 right = b;
    matMultiply(&right, &a, &right);
    expectMatNear(left, expected, 0.0f);
    expectMatNear(right, expected, 0.0f);
    // Row vectors: p * (A * B) = (p * A) * B, A first.
    Mat4 rotate, move, both;
    matRotationY(&rotate, pi / 2);
    matTranslation(&move, 1, 2, 3);
    matMultiply(&both, &rotate, &move);
    const Vec3 p{1, 0, 0};
    Vec3 q;
    vec3TransformCoord(&q, &p, &both);
    EXPECT_NEAR(q.x, 1.0f, 1e-6f);
    EXPECT_NEAR(q.y, 2.0f, 1e-6f);
    EXPECT_NEAR(q.z, 2.0f, 1e-6f);
}

TEST(VecMath, RotationSense)
{
    struct Case {
        Vec3 in;
        Vec3 out;
    } cases[] = {
        {{0, 0, -1}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 0, -1}},
        {{0, 1, 0}, {0, 1, 0}},
    };
    Mat4 r;
    matRotationY(&r, pi / 2);
    for (const Case& c : cases) {
        Vec3 v;
        vec3TransformCoord(&v, &c.in, &r);
        EXPECT_NEAR(v.x, c.out.x, 1e-6f);
        EXPECT_NEAR(v.y, c.out.y, 1e-6f);
        EXPECT_NEAR(v.z, c.out.z, 1e-6f);
    }
}

TEST(VecMath, RotationAxisMatchesNamedRotations)
{
    for (float angle : {0.0f, 0.3f, -1.2f, pi}) {
        const Vec3 longY{0, 2, 0};
        Mat4 fromAxis, ofY, ypr;
        matRotationAxis(&fromAxis, &longY, angle);
        matRotationY(&ofY, angle);
        expectMatNear(fromAxis, ofY);
        matRotationYawPitchRoll(&ypr, angle, 0, 0);
        expectMatNear(ypr, ofY);

        const Vec3 xAxis{1, 0, 0};
        Mat4 rx;
        matRotationAxis(&rx, &xAxis, angle);
        const float c = std::cos(angle), s = std::sin(angle);
        const Mat4 expectedX{{{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}};
        expectMatNear(rx, expectedX);
        Mat4 pitchOnly;
        matRotationYawPitchRoll(&pitchOnly, 0, angle, 0);
        expectMatNear(pitchOnly, expectedX);
    }
    const Vec3 zero{0, 0, 0};
    Mat4 r, identity;
    matRotationAxis(&r, &zero, 0.0f);
    expectMatNear(r, *matIdentity(&identity), 0.0f);
    // The caller's axis is left as it was.
    Vec3 axis{0, 3, 4};
    matRotationAxis(&r, &axis, 1.0f);
    EXPECT_EQ(axis.y, 3.0f);
}

TEST(VecMath, YawPitchRollOrder)
{
    // Roll acts first, yaw last.
    const float yaw = 0.7f, pitch = -0.4f, roll = 1.1f;
    const Vec3 xAxis{1, 0, 0}, zAxis{0, 0, 1};
    Mat4 rz, rx, ry, product, ypr;
    matRotationAxis(&rz, &zAxis, roll);
    matRotationAxis(&rx, &xAxis, pitch);
    matRotationY(&ry, yaw);
    matMultiply(&product, &rz, &rx);
    matMultiply(&product, &product, &ry);
    matRotationYawPitchRoll(&ypr, yaw, pitch, roll);
    expectMatNear(ypr, product);
}

TEST(VecMath, PerspectiveAndLookAt)
{
    Mat4 p;
    matPerspectiveFovLH(&p, pi / 3, 1.25f, 0.01f, 100.0f);
    EXPECT_EQ(p.m[3][3], 0.0f);
    EXPECT_EQ(p.m[2][3], 1.0f);
    EXPECT_NEAR(p.m[1][1], 1.0f / std::tan(pi / 6), 1e-5f);
    EXPECT_NEAR(p.m[0][0], p.m[1][1] / 1.25f, 1e-5f);
    EXPECT_NEAR(p.m[3][2], -0.01f * 100.0f / 99.99f, 1e-7f);

    // Looking along +x from (-2, 1, 0): the target lands on the view's +z.
    const Vec3 eye{-2, 1, 0}, target{3, 1, 0}, up{0, 1, 0};
    Mat4 v;
    matLookAtLH(&v, &eye, &target, &up);
    Vec3 t;
    vec3TransformCoord(&t, &target, &v);
    EXPECT_NEAR(t.x, 0.0f, 1e-6f);
    EXPECT_NEAR(t.y, 0.0f, 1e-6f);
    EXPECT_NEAR(t.z, 5.0f, 1e-6f);
    // Left-handed: -z is to the viewer's right when looking along +x.
    const Vec3 right{0, 1, -1};
    vec3TransformCoord(&t, &right, &v);
    EXPECT_GT(t.x, 0.0f);
}

TEST(VecMath, ArcCos)
{
    EXPECT_EQ(arcCos(1.0), 0.0);
    EXPECT_NEAR(arcCos(-1.0), 3.14159265358979, 1e-12);
    EXPECT_NEAR(arcCos(0.0), 3.14159265358979 / 2, 1e-12);
    EXPECT_TRUE(std::isnan(arcCos(1.0000001)));
    EXPECT_TRUE(std::isnan(arcCos(-1.5)));
    EXPECT_EQ(arcCosClamped(1.0000001), 0.0);
    EXPECT_NEAR(arcCosClamped(-1.0000001), 3.14159265358979, 1e-12);
}

}  // namespace
