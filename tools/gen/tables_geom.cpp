/*
 * Builds mesh pieces from flat polygons, holed planes, walls and lathes; every piece ends in
 * tabAddPolygonUv or tabAddSmoothQuad, which snap positions to six decimals, drop degenerate
 * corners and triangles, and pick the winding from a facing direction or the corner normals. Round
 * holes are the shared polygon from tabHoleCorner: planes subtract them cell by cell with
 * half-plane clipping against each hole edge, and walls leave out the parameter ranges
 * tabSegmentInHole finds, so floors and walls meet on the same hole edges.
 */
#include "tools/gen/tables_geom.h"

#include <algorithm>
#include <cmath>
#include <vector>

// A zero-length input yields straight up instead of a division by zero.
Vec3 tvNormalize(Vec3 v)
{
    float len = std::sqrt(tvDot(v, v));
    if (len <= 0.0f) {
        return Vec3{0.0f, 1.0f, 0.0f};
    }
    return tvScale(v, 1.0f / len);
}

// The up normal is a placeholder: tabAddPolygon takes only u and v from the result, and
// tabAddPolygonUv computes the face normal itself.
GenVertex tabVertex(Vec3 p, const PlanarUv& uv)
{
    GenVertex v;
    v.position = p;
    v.normal = Vec3{0.0f, 1.0f, 0.0f};
    v.u = tvDot(p, uv.uAxis) + uv.u0;
    v.v = tvDot(p, uv.vAxis) + uv.v0;
    return v;
}

// Area vector of a convex polygon fanned from its first point.
static Vec3 polygonAreaVector(const Vec3* points, int count)
{
    Vec3 sum{0.0f, 0.0f, 0.0f};
    // Each fan triangle adds its cross product, so the sum is twice the area along the normal; the
    // unit square (0,0,0), (1,0,0), (1,0,1), (0,0,1) gives (0, -2, 0).
    for (int i = 1; i + 1 < count; ++i) {
        sum = tvAdd(sum, tvCross(tvSub(points[i], points[0]), tvSub(points[i + 1], points[0])));
    }
    return sum;
}

// The .x writer keeps six decimals; snapping first means what we test here
// is what the file holds.
static Vec3 snap(Vec3 p)
{
    // Rounds each coordinate to a multiple of 1e-6, e.g. 0.12345678 becomes 0.123457.
    return Vec3{(float)(std::round(p.x * 1e6) / 1e6), (float)(std::round(p.y * 1e6) / 1e6),
                (float)(std::round(p.z * 1e6) / 1e6)};
}

// Twice the area of triangle a, b, c, worked in double so results near the 1e-11 thresholds are
// not lost to float rounding.
static double crossLength(Vec3 a, Vec3 b, Vec3 c)
{
    double ux = (double)b.x - a.x, uy = (double)b.y - a.y, uz = (double)b.z - a.z;
    double vx = (double)c.x - a.x, vy = (double)c.y - a.y, vz = (double)c.z - a.z;
    double x = uy * vz - uz * vy, y = uz * vx - ux * vz, z = ux * vy - uy * vx;
    return std::sqrt(x * x + y * y + z * z);
}

void tabAddPolygonUv(GenMesh* mesh, int material, const Vec3* rawPoints, const float* rawUvs,
                     int rawCount, Vec3 facing)
{
    // Clipping leaves repeated and collinear corners; they would make
    // slivers that round to nothing in the file.
    std::vector<Vec3> pts;
    std::vector<float> uvList;
    for (int i = 0; i < rawCount; ++i) {
        pts.push_back(snap(rawPoints[i]));
        uvList.push_back(rawUvs[2 * i]);
        uvList.push_back(rawUvs[2 * i + 1]);
    }
    bool changed = true;
    // Removes one degenerate corner per pass and rescans from the start, since each removal gives
    // the neighbouring corners new neighbours; stops when a pass removes nothing or fewer than
    // three points remain.
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const Vec3& prev = pts[(i + pts.size() - 1) % pts.size()];
            const Vec3& next = pts[(i + 1) % pts.size()];
            // A corner that makes a near-zero triangle with its neighbours is repeated or lies on
            // a straight run: the midpoint of a square's edge is dropped, leaving the four
            // corners.
            if (crossLength(prev, pts[i], next) < 1e-11) {
                pts.erase(pts.begin() + i);
                uvList.erase(uvList.begin() + 2 * i, uvList.begin() + 2 * i + 2);
                changed = true;
                break;
            }
        }
    }
    const int count = (int)pts.size();
    const Vec3* points = pts.data();
    const float* uvs = uvList.data();
    if (count < 3) {
        return;
    }
    Vec3 area = polygonAreaVector(points, count);
    // A polygon that still has almost no area is skipped as well.
    if (tvDot(area, area) < 1e-16f) {
        return;
    }
    // When the area points away from facing, the points are emitted in reverse, which reverses the
    // winding, and the normal is negated to match.
    bool flip = tvDot(area, facing) < 0.0f;
    Vec3 normal = tvNormalize(flip ? tvScale(area, -1.0f) : area);
    uint32_t first = 0;
    for (int i = 0; i < count; ++i) {
        int k = flip ? count - 1 - i : i;
        GenVertex v;
        v.position = points[k];
        v.normal = normal;
        v.u = uvs[2 * k];
        v.v = uvs[2 * k + 1];
        uint32_t index = genAddVertex(mesh, v);
        if (i == 0) {
            first = index;
        }
    }
    // Block index i holds point k = count - 1 - i when flipped, so a, b and c re-read the same
    // three points to test for a sliver before each fan triangle is added.
    for (int i = 1; i + 1 < count; ++i) {
        int a = flip ? count - 1 : 0, b = flip ? count - 1 - i : i;
        int c = flip ? count - 2 - i : i + 1;
        if (crossLength(points[a], points[b], points[c]) >= 1e-11) {
            genAddTriangle(mesh, material, first, first + i, first + i + 1);
        }
    }
}

void tabAddPolygon(GenMesh* mesh, int material, const Vec3* points, int count, Vec3 facing,
                   const PlanarUv& uv)
{
    std::vector<float> uvs(2 * count);
    for (int i = 0; i < count; ++i) {
        GenVertex v = tabVertex(points[i], uv);
        uvs[2 * i] = v.u;
        uvs[2 * i + 1] = v.v;
    }
    tabAddPolygonUv(mesh, material, points, uvs.data(), count, facing);
}

void tabHoleCorner(const TabHole& hole, int k, P2* out)
{
    // k is taken modulo the side count, so the last corner's k + 1 wraps to corner 0; with 40
    // sides corner 10 sits at (centre.x, centre.z + radius).
    double a = 2.0 * M_PI * (k % tabHoleSides) / tabHoleSides;
    out->x = hole.centre.x + hole.radius * (float)std::cos(a);
    out->z = hole.centre.z + hole.radius * (float)std::sin(a);
}

// Signed distance-like value of p from hole edge k: positive outside.
static float edgeSide(const TabHole& hole, int k, P2 p)
{
    P2 a, b;
    tabHoleCorner(hole, k, &a);
    tabHoleCorner(hole, k + 1, &b);
    // Outward normal of the edge: corners run counter-clockwise in (x, z).
    float nx = b.z - a.z;
    float nz = -(b.x - a.x);
    // The normal is scaled by the edge length, not unit, so only the sign and the ratio between
    // two points' values are meaningful; zero means on the edge's line.
    return nx * (p.x - a.x) + nz * (p.z - a.z);
}

using Poly = std::vector<P2>;

// Keeps the part of poly where sign * edgeSide >= 0.
static Poly clipByEdge(const Poly& poly, const TabHole& hole, int k, float sign)
{
    // Walks each edge a to b, keeping a when it is on the wanted side or on the line, and adding
    // the crossing point when a and b lie on opposite sides.
    Poly out;
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        P2 a = poly[i];
        P2 b = poly[(i + 1) % n];
        float da = sign * edgeSide(hole, k, a);
        float db = sign * edgeSide(hole, k, b);
        if (da >= 0.0f) {
            out.push_back(a);
        }
        if ((da >= 0.0f) != (db >= 0.0f)) {
            // da and db differ in sign here, so the denominator is never zero.
            float t = da / (da - db);
            out.push_back(P2{a.x + t * (b.x - a.x), a.z + t * (b.z - a.z)});
        }
    }
    // Fewer than three points have no area; callers test for empty.
    if (out.size() < 3) {
        out.clear();
    }
    return out;
}

// poly minus the hole as disjoint convex pieces: the part outside edge 0,
// then the part inside edge 0 but outside edge 1, and so on.
static void subtractHole(const Poly& poly, const TabHole& hole, std::vector<Poly>* pieces)
{
    Poly rest = poly;
    for (int k = 0; k < tabHoleSides && !rest.empty(); ++k) {
        Poly outside = clipByEdge(rest, hole, k, 1.0f);
        if (!outside.empty()) {
            pieces->push_back(outside);
        }
        // The next edge works only on the part inside this one, so pieces never overlap; whatever
        // survives every edge lies inside the hole and is dropped.
        rest = clipByEdge(rest, hole, k, -1.0f);
    }
}

static bool overlapsHole(const Poly& poly, const TabHole& hole)
{
    // Compares the polygon's bounding box with the square around the hole; a false hit only splits
    // the polygon into pieces covering the same area, and strict comparisons ignore boxes that
    // merely touch.
    float x0 = poly[0].x, x1 = poly[0].x, z0 = poly[0].z, z1 = poly[0].z;
    for (const P2& p : poly) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        z0 = std::min(z0, p.z);
        z1 = std::max(z1, p.z);
    }
    float r = hole.radius;
    return x1 > hole.centre.x - r && x0 < hole.centre.x + r && z1 > hole.centre.z - r &&
           z0 < hole.centre.z + r;
}

void tabAddPlaneWithHoles(GenMesh* mesh, int material, float x0, float z0, float x1, float z1,
                          float y, bool facingUp, float cell, const TabHole* holes, int holeCount,
                          const PlanarUv& uv)
{
    // An empty or inverted rectangle adds nothing.
    if (x1 <= x0 || z1 <= z0) {
        return;
    }
    // Cell counts round up: a 1.0 m span with cell 0.06 gives ceil(16.67) = 17 cells of about
    // 0.0588 m.
    int nx = std::max(1, (int)std::ceil((x1 - x0) / cell));
    int nz = std::max(1, (int)std::ceil((z1 - z0) / cell));
    Vec3 facing{0.0f, facingUp ? 1.0f : -1.0f, 0.0f};
    std::vector<Poly> pieces, next;
    std::vector<Vec3> points;
    for (int i = 0; i < nx; ++i) {
        float xa = x0 + (x1 - x0) * i / nx;
        // The last cell takes x1 exactly, so rounding leaves no gap at the far edge.
        float xb = i + 1 == nx ? x1 : x0 + (x1 - x0) * (i + 1) / nx;
        for (int j = 0; j < nz; ++j) {
            float za = z0 + (z1 - z0) * j / nz;
            float zb = j + 1 == nz ? z1 : z0 + (z1 - z0) * (j + 1) / nz;
            pieces.assign(1, Poly{{xa, za}, {xb, za}, {xb, zb}, {xa, zb}});
            // Each hole replaces the piece list with what lies outside it, so pieces stay convex
            // and disjoint.
            for (int h = 0; h < holeCount; ++h) {
                next.clear();
                for (const Poly& piece : pieces) {
                    if (overlapsHole(piece, holes[h])) {
                        subtractHole(piece, holes[h], &next);
                    } else {
                        next.push_back(piece);
                    }
                }
                pieces.swap(next);
            }
            for (const Poly& piece : pieces) {
                points.clear();
                for (const P2& p : piece) {
                    points.push_back(Vec3{p.x, y, p.z});
                }
                tabAddPolygon(mesh, material, points.data(), (int)points.size(), facing, uv);
            }
        }
    }
}

bool tabSegmentInHole(P2 a, P2 b, const TabHole& hole, float* t0, float* t1)
{
    // Narrows the range 0..1 edge by edge: an endpoint outside an edge moves that end in to the
    // crossing.
    float lo = 0.0f, hi = 1.0f;
    for (int k = 0; k < tabHoleSides; ++k) {
        float fa = edgeSide(hole, k, a);
        float fb = edgeSide(hole, k, b);
        if (fa > 0.0f && fb > 0.0f) {
            return false;
        }
        // a outside means the segment enters here; b outside means it leaves. A hole at the origin
        // of radius 1 and the segment (-2, 0) to (2, 0) give t0 of about 0.25 and t1 of about
        // 0.75.
        if (fa > 0.0f) {
            lo = std::max(lo, fa / (fa - fb));
        } else if (fb > 0.0f) {
            hi = std::min(hi, fa / (fa - fb));
        }
    }
    // An empty or tangent range counts as no overlap.
    if (hi - lo <= 1e-6f) {
        return false;
    }
    *t0 = lo;
    *t1 = hi;
    return true;
}

void tabAddWallWithHoles(GenMesh* mesh, int material, P2 a, P2 b, float y0, float y1,
                         Vec3 facing, const TabHole* holes, int holeCount, const PlanarUv& uv)
{
    std::vector<std::pair<float, float>> cuts;
    for (int h = 0; h < holeCount; ++h) {
        float t0, t1;
        if (tabSegmentInHole(a, b, holes[h], &t0, &t1)) {
            cuts.push_back({t0, t1});
        }
    }
    // Sorted by start, so one walk from a to b emits the gaps between cuts.
    std::sort(cuts.begin(), cuts.end());
    float t = 0.0f;
    // The sentinel at 1 makes the walk emit the last stretch up to b.
    cuts.push_back({1.0f, 1.0f});
    for (const auto& cut : cuts) {
        if (cut.first > t + 1e-5f) {
            P2 p{a.x + t * (b.x - a.x), a.z + t * (b.z - a.z)};
            P2 q{a.x + cut.first * (b.x - a.x), a.z + cut.first * (b.z - a.z)};
            Vec3 quad[4] = {{p.x, y0, p.z}, {q.x, y0, q.z}, {q.x, y1, q.z}, {p.x, y1, p.z}};
            tabAddPolygon(mesh, material, quad, 4, facing, uv);
        }
        // max merges overlapping cuts: (0.2, 0.5) and (0.4, 0.6) leave walls on 0..0.2 and 0.6..1.
        t = std::max(t, cut.second);
    }
}

void tabAddBox(GenMesh* mesh, int material, Vec3 lo, Vec3 hi, int faces, bool inward,
               float metresPerRepeat)
{
    // The axes carry 1 / metresPerRepeat, so 0.5 gives two texture repeats per metre.
    float s = 1.0f / metresPerRepeat;
    // inward negates every facing, turning the box inside out for a recess.
    float sign = inward ? -1.0f : 1.0f;
    const Vec3 xAxis{s, 0, 0}, zAxis{0, 0, s}, yDown{0, -s, 0};
    if (faces & 3) {
        PlanarUv uv{zAxis, 0.0f, yDown, 0.0f};
        for (int side = 0; side < 2; ++side) {
            if (!(faces & (1 << side))) {
                continue;
            }
            float x = side ? hi.x : lo.x;
            Vec3 q[4] = {{x, lo.y, lo.z}, {x, lo.y, hi.z}, {x, hi.y, hi.z}, {x, hi.y, lo.z}};
            tabAddPolygon(mesh, material, q, 4, Vec3{sign * (side ? 1.0f : -1.0f), 0, 0}, uv);
        }
    }
    // Bits 4 and 8, the y faces, map u along x and v along z.
    if (faces & 12) {
        PlanarUv uv{xAxis, 0.0f, zAxis, 0.0f};
        for (int side = 0; side < 2; ++side) {
            if (!(faces & (4 << side))) {
                continue;
            }
            float y = side ? hi.y : lo.y;
            Vec3 q[4] = {{lo.x, y, lo.z}, {hi.x, y, lo.z}, {hi.x, y, hi.z}, {lo.x, y, hi.z}};
            tabAddPolygon(mesh, material, q, 4, Vec3{0, sign * (side ? 1.0f : -1.0f), 0}, uv);
        }
    }
    if (faces & 48) {
        PlanarUv uv{xAxis, 0.0f, yDown, 0.0f};
        for (int side = 0; side < 2; ++side) {
            if (!(faces & (16 << side))) {
                continue;
            }
            float z = side ? hi.z : lo.z;
            Vec3 q[4] = {{lo.x, lo.y, z}, {hi.x, lo.y, z}, {hi.x, hi.y, z}, {lo.x, hi.y, z}};
            tabAddPolygon(mesh, material, q, 4, Vec3{0, 0, sign * (side ? 1.0f : -1.0f)}, uv);
        }
    }
}

void tabAddSmoothQuad(GenMesh* mesh, int material, GenVertex* v)
{
    // Positions are snapped in the caller's array itself; the summed normals are not normalised,
    // as only the sign of their dot with the area is used.
    Vec3 mean{0, 0, 0};
    for (int c = 0; c < 4; ++c) {
        v[c].position = snap(v[c].position);
        mean = tvAdd(mean, v[c].normal);
    }
    const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
    bool keep[2];
    Vec3 area{0, 0, 0};
    for (int t = 0; t < 2; ++t) {
        const Vec3& a = v[tris[t][0]].position;
        const Vec3& b = v[tris[t][1]].position;
        const Vec3& c = v[tris[t][2]].position;
        // A triangle with no area is dropped, as at a lathe's axis where two corners coincide.
        keep[t] = crossLength(a, b, c) >= 1e-11;
        if (keep[t]) {
            area = tvAdd(area, tvCross(tvSub(b, a), tvSub(c, a)));
        }
    }
    if (!keep[0] && !keep[1]) {
        return;
    }
    // Flips the winding when the kept triangles face away from the corner normals; the vertices
    // keep their own smooth normals.
    bool flip = tvDot(area, mean) < 0.0f;
    // All four corners are added even when a triangle was dropped, so indices stay first + 0..3.
    uint32_t first = genAddVertex(mesh, v[0]);
    for (int c = 1; c < 4; ++c) {
        genAddVertex(mesh, v[c]);
    }
    for (int t = 0; t < 2; ++t) {
        if (!keep[t]) {
            continue;
        }
        uint32_t a = first + tris[t][0], b = first + tris[t][1], c = first + tris[t][2];
        if (flip) {
            genAddTriangle(mesh, material, a, c, b);
        } else {
            genAddTriangle(mesh, material, a, b, c);
        }
    }
}

void tabAddLatheY(GenMesh* mesh, int material, Vec3 centre, const float* ys, const float* radii,
                  int ringCount, int sides, float vRepeatMetres)
{
    for (int k = 0; k + 1 < ringCount; ++k) {
        // A band of zero length, such as a repeated ring, has no slope and is skipped.
        float dr = radii[k + 1] - radii[k];
        float dy = ys[k + 1] - ys[k];
        float len = std::sqrt(dr * dr + dy * dy);
        if (len <= 0.0f) {
            continue;
        }
        // The profile direction turned a quarter: a last ring of radius 0 at the previous ring's
        // height gives dy = 0, dr < 0 and so a normal straight up, a flat cap.
        float nr = dy / len, ny = -dr / len;
        for (int j = 0; j < sides; ++j) {
            GenVertex v[4];
            for (int c = 0; c < 4; ++c) {
                // Corners run ring k, ring k + 1, ring k + 1, ring k, with corners 2 and 3 one
                // side further round, so every band winds alike.
                int ring = k + (c == 1 || c == 2 ? 1 : 0);
                int step = j + (c >= 2 ? 1 : 0);
                double a = 2.0 * M_PI * step / sides;
                float ca = (float)std::cos(a), sa = (float)std::sin(a);
                v[c].position = Vec3{centre.x + radii[ring] * ca, centre.y + ys[ring],
                                     centre.z + radii[ring] * sa};
                v[c].normal = Vec3{nr * ca, ny, nr * sa};
                // Grain runs up the turned piece.
                v[c].u = ys[ring] / vRepeatMetres;
                // The last step gives v = 1 at step 0's position, a texture seam instead of a wrap
                // back to 0.
                v[c].v = (float)step / sides;
            }
            tabAddSmoothQuad(mesh, material, v);
        }
    }
}
