// Geometry helpers for the table and room models: faces that orient
// themselves, flat regions with round holes, walls along lines, lathes
// about a vertical axis.
#pragma once

#include <cstdint>

#include "tools/gen/gen.h"

static inline Vec3 tv(float x, float y, float z) { return Vec3{x, y, z}; }
static inline Vec3 tvAdd(Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
static inline Vec3 tvSub(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
static inline Vec3 tvScale(Vec3 a, float s) { return Vec3{a.x * s, a.y * s, a.z * s}; }
static inline float tvDot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Left-handed convention: (b - a) x (c - a) points out of the front of a, b, c.
static inline Vec3 tvCross(Vec3 a, Vec3 b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 tvNormalize(Vec3 v);

// A point in the table plane (x, z).
struct P2 {
    float x, z;
};

// Texture mapping for a flat face: u = dot(p, uAxis) + u0, v likewise.
// Axes carry the scale (1 / metres per repeat).
struct PlanarUv {
    Vec3 uAxis;
    float u0;
    Vec3 vAxis;
    float v0;
};

GenVertex tabVertex(Vec3 p, const PlanarUv& uv);

// Convex polygon (fan from the first point) with one flat normal; the winding
// is chosen so the front faces towards facing.
void tabAddPolygon(GenMesh* mesh, int material, const Vec3* points, int count, Vec3 facing,
                   const PlanarUv& uv);
// Same with the texture coordinates given per point.
void tabAddPolygonUv(GenMesh* mesh, int material, const Vec3* points, const float* uvs,
                     int count, Vec3 facing);
// Quad v[0..3] as two triangles sharing four vertices, front towards the mean
// normal; a triangle that collapses (at a pole) is left out.
void tabAddSmoothQuad(GenMesh* mesh, int material, GenVertex* v);

// A round hole as the convex polygon the whole model shares, so that floors,
// walls and liners meet on the same edges.
constexpr int tabHoleSides = 40;
struct TabHole {
    P2 centre;
    float radius;  // of the polygon's corners
};
void tabHoleCorner(const TabHole& hole, int k, P2* out);

// Horizontal rectangle x0..x1, z0..z1 at height y minus the holes, facing up
// (or down), meshed on a grid of about cell metres.
void tabAddPlaneWithHoles(GenMesh* mesh, int material, float x0, float z0, float x1, float z1,
                          float y, bool facingUp, float cell, const TabHole* holes, int holeCount,
                          const PlanarUv& uv);
// Vertical wall along a to b from y0 to y1 minus the parts inside holes.
void tabAddWallWithHoles(GenMesh* mesh, int material, P2 a, P2 b, float y0, float y1,
                         Vec3 facing, const TabHole* holes, int holeCount, const PlanarUv& uv);
// Part of segment a..b inside the convex hole polygon as parameters, or false.
bool tabSegmentInHole(P2 a, P2 b, const TabHole& hole, float* t0, float* t1);

// Axis-aligned box; only the faces whose bit is set (1 -x, 2 +x, 4 -y, 8 +y,
// 16 -z, 32 +z), facing out, or in when inward.
void tabAddBox(GenMesh* mesh, int material, Vec3 lo, Vec3 hi, int faces, bool inward,
               float metresPerRepeat);

// Surface of revolution about the vertical line through centre: ring k has
// radius radii[k] at height ys[k] (rising). Faces point away from the axis;
// the texture's width runs up the piece.
void tabAddLatheY(GenMesh* mesh, int material, Vec3 centre, const float* ys, const float* radii,
                  int ringCount, int sides, float vRepeatMetres);
