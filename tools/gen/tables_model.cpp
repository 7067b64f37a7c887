#include "tools/gen/tables_model.h"
#include "tools/gen/light_bake.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/status.h"
#include "tabledata/tables.h"
#include "tools/gen/tables_geom.h"

namespace {

// What distinguishes the three tables beyond their files.
struct TableLook {
    int wood;             // texture table_wood<wood>.jpg
    float cushionWidth;   // nose to rail, metres
    float railWidth;
    float woodDiffuse;
    int legsPerSide;      // 2 at the corners, 3 adds a middle pair
    bool turnedLegs;
    float legScale;
    bool sights;
    bool snookerLines;
};

const TableLook looks[3] = {
    {0, 0.045f, 0.11f, 0.46f, 2, false, 1.0f, true, false},
    {1, 0.050f, 0.13f, 0.52f, 2, true, 1.0f, true, false},
    {2, 0.050f, 0.15f, 0.58f, 3, true, 1.3f, false, true},
};

enum {
    matCloth,
    matCushion,
    matWood,
    matBody,
    matLeather,
    matTray,
    matSight,
    matBrass,
    matLine,
    matRim,
    matCount
};

struct Builder {
    GenMesh* mesh;
    const TableLook* look;
    const TableDef* def;  // the table's values
    float ballDiameter;
    float ballRadius;
    TableFrame f;
    float noseY;
    float railBottomY, bodyBottomY;
    float apronX, apronZ;
    std::vector<TabHole> holes;
    // The holes that bite into the rails. One that only grazes a rail's
    // face leaves the rail whole: cut, it would leave posts of wall and
    // rim standing in the pocket.
    std::vector<TabHole> railHoles;
    int mat[matCount];
    // Changes to the baked light of the vertices before these sizes:
    // colour * mul + add, for the shadow and lit lines the lamp alone
    // would not give per vertex.
    std::vector<float> lightMul, lightAdd;
};

}  // namespace

static GenMaterial material(float diffuse, const char* texture)
{
    GenMaterial m{};
    m.r = m.g = m.b = diffuse;
    m.a = 1.0f;
    m.power = 0.0f;
    m.texture = texture ? texture : "";
    return m;
}

static PlanarUv uvFlat(float metresU, float metresV)
{
    return PlanarUv{{1.0f / metresU, 0, 0}, 0.0f, {0, 0, 1.0f / metresV}, 0.0f};
}

// Grain along x on faces of constant z, and along z on faces of constant x.
static PlanarUv uvWallX() { return PlanarUv{{1.0f, 0, 0}, 0.0f, {0, -2.0f, 0}, 0.0f}; }
static PlanarUv uvWallZ() { return PlanarUv{{0, 0, 1.0f}, 0.0f, {0, -2.0f, 0}, 0.0f}; }

static bool checkValues(int t, const TableDef& def, float radius)
{
    const char* problem = nullptr;
    if (!(radius > 0.001f && radius < 0.5f)) {
        problem = "ball diameter out of range in balls/balls.txt";
    } else if (!(def.tableHeight > 0.2f && def.tableHeight < 5.0f)) {
        problem = "cloth height out of range";
    } else if (!(def.tableExtentX > 0.1f && def.tableExtentX < 50.0f &&
                 def.tableExtentZ > 0.1f && def.tableExtentZ < 50.0f)) {
        problem = "table extents out of range";
    } else if (def.pocketCount < 0 || def.pocketCount > maxPockets) {
        problem = "pocket count out of range";
    } else if (def.pocketCount > 0 && !(def.pocketRadius > 0.0f && def.pocketRadius < 1.0f)) {
        problem = "pocket radius out of range";
    } else if (def.cushionChainCount < 0 || def.cushionChainCount > maxCushionChains) {
        problem = "cushion chain count out of range";
    }
    for (int i = 0; !problem && i < def.pocketCount; ++i) {
        const Pocket& p = def.pockets[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.z) || std::fabs(p.x) > 50.0f ||
            std::fabs(p.z) > 50.0f) {
            problem = "pocket position out of range";
        }
    }
    for (int c = 0; !problem && c < def.cushionChainCount; ++c) {
        const CushionChain& chain = def.cushionChains[c];
        for (int j = 0; j < std::min(chain.pointCount, maxChainPoints); ++j) {
            const Vec3& p = chain.points[j];
            if (!std::isfinite(p.x) || !std::isfinite(p.z) || std::fabs(p.x) > 50.0f ||
                std::fabs(p.z) > 50.0f) {
                problem = "cushion point out of range";
            }
        }
    }
    if (problem) {
        reportError("tables/table%d.txt, tables/cush%d.txt: %s; table model not built", t, t,
                    problem);
        return false;
    }
    return true;
}

// Points of a chain with repeated points dropped.
static int chainPoints(const CushionChain& chain, P2* out)
{
    int n = 0;
    for (int j = 0; j < std::min(chain.pointCount, maxChainPoints); ++j) {
        P2 p{chain.points[j].x, chain.points[j].z};
        if (n > 0 && std::fabs(p.x - out[n - 1].x) + std::fabs(p.z - out[n - 1].z) < 1e-5f) {
            continue;
        }
        out[n++] = p;
    }
    return n;
}

// Unit normal of the segment a -> b pointing into the cushion.
static P2 segmentNormal(P2 a, P2 b)
{
    float nx = -(b.z - a.z), nz = b.x - a.x;
    float len = std::sqrt(nx * nx + nz * nz);
    return P2{nx / len, nz / len};
}

// The rail a chain backs onto: axis 0 for x = const rails, 1 for z = const,
// sign of the side. Decided by its longest segment.
static void chainSide(const P2* p, int n, int* axis, float* sign)
{
    float best = -1.0f;
    *axis = 1;
    *sign = 1.0f;
    for (int i = 0; i + 1 < n; ++i) {
        float dx = p[i + 1].x - p[i].x, dz = p[i + 1].z - p[i].z;
        float len = dx * dx + dz * dz;
        if (len > best) {
            best = len;
            P2 nrm = segmentNormal(p[i], p[i + 1]);
            *axis = std::fabs(nrm.x) > std::fabs(nrm.z) ? 0 : 1;
            *sign = (*axis == 0 ? nrm.x : nrm.z) >= 0.0f ? 1.0f : -1.0f;
        }
    }
}

// Where the noses of the cushions along axis 0 (x = const) or 1 stand: the
// farthest of their longest segments. Without such cushions, half a radius
// past the ball rectangle, where a ball at the clamp still touches them.
static float cushionNose(const TableDef& def, float ballRadius, int axis)
{
    float nose = 0.5f * (axis == 0 ? def.tableExtentX : def.tableExtentZ) + 0.5f * ballRadius;
    bool found = false;
    for (int c = 0; c < std::min(def.cushionChainCount, maxCushionChains); ++c) {
        P2 p[maxChainPoints];
        int n = chainPoints(def.cushionChains[c], p);
        if (n < 2) {
            continue;
        }
        int chainAxis;
        float sign;
        chainSide(p, n, &chainAxis, &sign);
        if (chainAxis != axis) {
            continue;
        }
        int longest = 0;
        float best = -1.0f;
        for (int i = 0; i + 1 < n; ++i) {
            float len = std::hypot(p[i + 1].x - p[i].x, p[i + 1].z - p[i].z);
            if (len > best) {
                best = len;
                longest = i;
            }
        }
        float along = (axis == 0 ? p[longest].x : p[longest].z) * sign;
        nose = found ? std::max(nose, along) : along;
        found = true;
    }
    return nose;
}

static void frameTable(Builder* b)
{
    const TableDef& def = *b->def;
    const TableLook& look = *b->look;
    TableFrame& f = b->f;
    f.clothY = def.tableHeight;
    float noseHeight = std::min(0.030f, 0.55f * b->ballDiameter);
    b->noseY = f.clothY + noseHeight;
    f.topY = f.clothY + std::max(0.036f, noseHeight + 0.006f);
    f.holeRadius = tableHoleRadius(def);

    // The bed reaches under the cushions to the rails, and past every chain.
    f.railInX = cushionNose(def, b->ballRadius, 0) + 0.5f * b->ballRadius + look.cushionWidth;
    f.railInZ = cushionNose(def, b->ballRadius, 1) + 0.5f * b->ballRadius + look.cushionWidth;
    for (int c = 0; c < def.cushionChainCount; ++c) {
        P2 p[maxChainPoints];
        int n = chainPoints(def.cushionChains[c], p);
        if (n < 2) {
            continue;
        }
        int axis;
        float sign;
        chainSide(p, n, &axis, &sign);
        for (int j = 0; j < n; ++j) {
            float along = (axis == 0 ? p[j].x : p[j].z) * sign;
            float& rail = axis == 0 ? f.railInX : f.railInZ;
            rail = std::max(rail, along + 0.02f);
        }
    }
    f.railOutX = f.railInX + look.railWidth;
    f.railOutZ = f.railInZ + look.railWidth;
    for (int i = 0; i < def.pocketCount; ++i) {
        const Pocket& p = def.pockets[i];
        b->holes.push_back(TabHole{{p.x, p.z}, f.holeRadius});
        const float bite = std::max(std::fabs(p.x) + f.holeRadius - f.railInX,
                                    std::fabs(p.z) + f.holeRadius - f.railInZ);
        if (bite > 0.01f) {
            b->railHoles.push_back(b->holes.back());
        }
        f.railOutX = std::max(f.railOutX, std::fabs(p.x) + f.holeRadius + 0.04f);
        f.railOutZ = std::max(f.railOutZ, std::fabs(p.z) + f.holeRadius + 0.04f);
    }
    b->railBottomY = f.topY - 0.05f;
    b->apronX = f.railOutX - 0.025f;
    b->apronZ = f.railOutZ - 0.025f;

    // The game lines up the balls out of play at these places.
    const Vec3 first = outOfPlaySpot(def, b->ballDiameter, 0);
    const Vec3 last = outOfPlaySpot(def, b->ballDiameter, 22);
    f.rowY = first.y;
    f.trayTopY = f.rowY - b->ballRadius;
    f.windowTopY = f.clothY - 0.10f;
    f.rowX0 = first.x - b->ballRadius - 0.02f;
    f.rowX1 = last.x + b->ballRadius + 0.02f;
    f.rowX0 = std::max(f.rowX0, -b->apronX + 0.05f);
    f.rowX1 = std::min(f.rowX1, b->apronX - 0.05f);
    b->bodyBottomY = std::max(0.12f, f.trayTopY - 0.06f);
}

// Leans the normals of the vertices from `first` on toward the lamp above,
// so faces that stand edge-on to it still catch its light.
static void leanToLamp(GenMesh* mesh, size_t first, float amount)
{
    for (size_t i = first; i < mesh->vertices.size(); ++i) {
        Vec3& n = mesh->vertices[i].normal;
        n = tvNormalize(tvAdd(n, Vec3{0.0f, amount, 0.0f}));
    }
}

// The pool of lamp light on the bed, as normals tilted away from the lamp
// more and more toward the rails: the light per vertex then falls off with
// no cost per frame.
static void bakeLightPool(Builder* b, size_t first)
{
    const TableFrame& f = b->f;
    for (size_t i = first; i < b->mesh->vertices.size(); ++i) {
        GenVertex& v = b->mesh->vertices[i];
        const float ex = v.position.x / f.railInX, ez = v.position.z / f.railInZ;
        const float r2 = std::min(1.0f, 0.5f * (ex * ex + ez * ez));
        const float up = 1.0f - 0.12f * r2;
        const float side = std::sqrt(1.0f - up * up);
        const float len = std::hypot(v.position.x, v.position.z);
        if (len < 1e-4f) {
            continue;
        }
        v.normal = Vec3{side * v.position.x / len, up, side * v.position.z / len};
    }
}

static void buildBed(Builder* b)
{
    const TableFrame& f = b->f;
    const size_t first = b->mesh->vertices.size();
    tabAddPlaneWithHoles(b->mesh, b->mat[matCloth], -f.railInX, -f.railInZ, f.railInX, f.railInZ,
                         f.clothY, true, 0.06f, b->holes.data(), (int)b->holes.size(),
                         uvFlat(0.5f, 0.5f));
    bakeLightPool(b, first);
}


// Marks the vertices from `first` on for colour * mul + add after the bake;
// mul and add come from each vertex's place.
template <typename F>
static void relight(Builder* b, size_t first, F change)
{
    const size_t count = b->mesh->vertices.size();
    b->lightMul.resize(count, 1.0f);
    b->lightAdd.resize(count, 0.0f);
    for (size_t i = first; i < count; ++i) {
        change(b->mesh->vertices[i].position, &b->lightMul[i], &b->lightAdd[i]);
    }
}

static void applyRelight(const Builder& b)
{
    for (size_t i = 0; i < b.lightMul.size() && i < b.mesh->colors.size(); ++i) {
        Color4& c = b.mesh->colors[i];
        c.r = std::clamp(c.r * b.lightMul[i] + b.lightAdd[i], 0.0f, 1.0f);
        c.g = std::clamp(c.g * b.lightMul[i] + b.lightAdd[i], 0.0f, 1.0f);
        c.b = std::clamp(c.b * b.lightMul[i] + 0.8f * b.lightAdd[i], 0.0f, 1.0f);
    }
}

static bool nearHole(const Builder& b, P2 q, float margin)
{
    for (const TabHole& h : b.holes) {
        if (std::hypot(q.x - h.centre.x, q.z - h.centre.z) < h.radius + margin) {
            return true;
        }
    }
    return false;
}

// A soft shadow on the cloth along a cushion's nose: darkest under the
// undercut, gone a little way out on the bed. Left out near the pockets,
// where it would lie over the hole.
static void addNoseShadow(Builder* b, P2 a, P2 c, Vec3 baseA, Vec3 baseC, Vec3 noseA, Vec3 noseC)
{
    const float width = 0.018f, y = b->f.clothY + 0.0008f;
    const P2 nrm = segmentNormal(a, c);
    auto onBed = [&](Vec3 q, float out) {
        return Vec3{q.x - nrm.x * out, y, q.z - nrm.z * out};
    };
    const Vec3 outer[2] = {onBed(noseA, width), onBed(noseC, width)};
    for (const Vec3& q : {baseA, baseC, outer[0], outer[1]}) {
        if (nearHole(*b, P2{q.x, q.z}, 0.004f)) {
            return;
        }
    }
    const size_t first = b->mesh->vertices.size();
    const Vec3 under[4] = {onBed(baseA, 0.0f), onBed(baseC, 0.0f), onBed(noseC, 0.0f),
                           onBed(noseA, 0.0f)};
    tabAddPolygon(b->mesh, b->mat[matCloth], under, 4, Vec3{0, 1, 0}, uvFlat(0.5f, 0.5f));
    const Vec3 fade[4] = {onBed(noseA, 0.0f), onBed(noseC, 0.0f), outer[1], outer[0]};
    tabAddPolygon(b->mesh, b->mat[matCloth], fade, 4, Vec3{0, 1, 0}, uvFlat(0.5f, 0.5f));
    bakeLightPool(b, first);
    relight(b, first, [a, nrm, width](Vec3 q, float* mul, float*) {
        const float behind = (q.x - a.x) * nrm.x + (q.z - a.z) * nrm.z;
        *mul = behind > 0.004f ? 0.5f : behind > -0.5f * width ? 0.62f : 1.0f;
    });
}

// The chain as drawn: each end that meets the pocket turns in a round from
// its jaw line back to the rail, so the cushion's facing rounds into the
// pocket instead of ending in a cut. Ends that already reach the rail, or
// turn too sharply for a round, are kept as they are.
static std::vector<P2> roundJaws(const P2* p, int n, P2 railNormal, float rail, int axis,
                                 bool* rounded)
{
    std::vector<P2> out(p, p + n);
    for (int end = 0; end < 2; ++end) {
        rounded[end] = false;
        const int i = end ? n - 1 : 0, j = end ? n - 2 : 1;
        const P2 P = p[i];
        float len = std::hypot(P.x - p[j].x, P.z - p[j].z);
        const P2 d{(P.x - p[j].x) / len, (P.z - p[j].z) / len};
        const P2 e = railNormal;
        const float toRail = rail - (axis == 0 ? P.x : P.z) * (axis == 0 ? e.x : e.z);
        const float cosTurn = d.x * e.x + d.z * e.z;
        const float cross = d.x * e.z - d.z * e.x;
        if (toRail < 0.006f || cosTurn < -0.3f || std::fabs(cross) < 0.05f) {
            continue;
        }
        const float t = std::min({0.010f, 0.45f * len, 0.5f * toRail});
        const P2 t1{P.x - d.x * t, P.z - d.z * t}, t2{P.x + e.x * t, P.z + e.z * t};
        std::vector<P2> arc;
        for (int k = 0; k <= 4; ++k) {
            const float u = k / 4.0f;
            arc.push_back(P2{(1 - u) * (1 - u) * t1.x + 2 * u * (1 - u) * P.x + u * u * t2.x,
                             (1 - u) * (1 - u) * t1.z + 2 * u * (1 - u) * P.z + u * u * t2.z});
        }
        arc.push_back(P2{P.x + e.x * toRail, P.z + e.z * toRail});
        if (end) {
            out.pop_back();
            out.insert(out.end(), arc.begin(), arc.end());
        } else {
            out.erase(out.begin());
            out.insert(out.begin(), arc.rbegin(), arc.rend());
        }
        rounded[end] = true;
    }
    return out;
}

static void addCushion(Builder* b, const P2* chain, int chainCount)
{
    const TableFrame& f = b->f;
    int axis;
    float sign;
    chainSide(chain, chainCount, &axis, &sign);
    float rail = sign * (axis == 0 ? f.railInX : f.railInZ);
    P2 railNormal = axis == 0 ? P2{sign, 0.0f} : P2{0.0f, sign};
    bool rounded[2];
    const std::vector<P2> drawn =
        roundJaws(chain, chainCount, railNormal, sign * rail, axis, rounded);
    const P2* p = drawn.data();
    const int n = (int)drawn.size();

    // Offset direction per point: mitred inside, straight back to the rail
    // at the ends so the end faces are flat.
    std::vector<P2> m(n);
    std::vector<float> s(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        if ((i == 0 && rounded[0]) || (i == n - 1 && rounded[1])) {
            m[i] = i == 0 ? segmentNormal(p[0], p[1]) : segmentNormal(p[n - 2], p[n - 1]);
        } else if (i == 0 || i == n - 1) {
            m[i] = railNormal;
        } else {
            P2 n0 = segmentNormal(p[i - 1], p[i]);
            P2 n1 = segmentNormal(p[i], p[i + 1]);
            P2 sum{n0.x + n1.x, n0.z + n1.z};
            float len = std::sqrt(sum.x * sum.x + sum.z * sum.z);
            float scale = 1.0f;
            if (len > 1e-4f) {
                sum = P2{sum.x / len, sum.z / len};
                float cosHalf = sum.x * n1.x + sum.z * n1.z;
                scale = 1.0f / std::max(cosHalf, 0.35f);
            } else {
                sum = n1;
            }
            m[i] = P2{sum.x * scale, sum.z * scale};
        }
        if (i > 0) {
            s[i] = s[i - 1] + std::hypot(p[i].x - p[i - 1].x, p[i].z - p[i - 1].z);
        }
    }
    const float setBack = 0.012f, edgeBack = 0.006f;
    auto at = [&](int i, float back, float y) {
        return Vec3{p[i].x + m[i].x * back, y, p[i].z + m[i].z * back};
    };
    auto onRail = [&](Vec3 v) {
        if (axis == 0) {
            v.x = rail;
        } else {
            v.z = rail;
        }
        return v;
    };
    const float rep = 2.0f;  // texture repeats per metre
    float noseRise = b->noseY - f.clothY, bevel = f.topY - b->noseY;
    for (int i = 0; i + 1 < n; ++i) {
        P2 nrm = segmentNormal(p[i], p[i + 1]);
        Vec3 out{-nrm.x, 0.0f, -nrm.z};
        // Undercut below the nose, facing the bed and down.
        Vec3 lower[4] = {at(i, setBack, f.clothY), at(i + 1, setBack, f.clothY),
                         at(i + 1, 0.0f, b->noseY), at(i, 0.0f, b->noseY)};
        float lowerUv[8] = {s[i] * rep, 0.0f, s[i + 1] * rep, 0.0f,
                            s[i + 1] * rep, -noseRise * rep, s[i] * rep, -noseRise * rep};
        size_t first = b->mesh->vertices.size();
        tabAddPolygonUv(b->mesh, b->mat[matCushion], lower, lowerUv, 4,
                        Vec3{out.x, -0.5f, out.z});
        leanToLamp(b->mesh, first, 2.5f);
        // The nose shades its own undercut towards the cloth.
        const float clothY = f.clothY;
        relight(b, first, [clothY](Vec3 q, float* mul, float*) {
            *mul = q.y < clothY + 0.001f ? 0.6f : 1.0f;
        });
        // Rubber nose rounding up to the top.
        Vec3 upper[4] = {at(i, 0.0f, b->noseY), at(i + 1, 0.0f, b->noseY),
                         at(i + 1, edgeBack, f.topY), at(i, edgeBack, f.topY)};
        float v0 = -noseRise * rep, v1 = -(noseRise + bevel) * rep;
        float upperUv[8] = {s[i] * rep, v0, s[i + 1] * rep, v0, s[i + 1] * rep, v1, s[i] * rep, v1};
        first = b->mesh->vertices.size();
        tabAddPolygonUv(b->mesh, b->mat[matCushion], upper, upperUv, 4, Vec3{out.x, 1.0f, out.z});
        leanToLamp(b->mesh, first, 1.0f);
        // The lamp catches the rounded nose: a lit line that reads on every cloth.
        relight(b, first, [](Vec3, float* mul, float* add) {
            *mul = 1.1f;
            *add = 0.10f;
        });
        addNoseShadow(b, p[i], p[i + 1], at(i, setBack, 0.0f), at(i + 1, setBack, 0.0f),
                      at(i, 0.0f, 0.0f), at(i + 1, 0.0f, 0.0f));
        // Flat top back to the rail, mapped like the bed.
        Vec3 top[4] = {at(i, edgeBack, f.topY), at(i + 1, edgeBack, f.topY),
                       onRail(at(i + 1, edgeBack, f.topY)), onRail(at(i, edgeBack, f.topY))};
        tabAddPolygon(b->mesh, b->mat[matCushion], top, 4, Vec3{0, 1, 0}, uvFlat(0.5f, 0.5f));
    }
    // End faces towards the pockets, where the jaw is not rounded.
    for (int end = 0; end < 2; ++end) {
        if (rounded[end]) {
            continue;
        }
        int i = end ? n - 1 : 0;
        int j = end ? n - 2 : 1;
        Vec3 facing{p[i].x - p[j].x, 0.0f, p[i].z - p[j].z};
        Vec3 cap[5] = {at(i, setBack, f.clothY), at(i, 0.0f, b->noseY),
                       at(i, edgeBack, f.topY), onRail(at(i, edgeBack, f.topY)),
                       onRail(at(i, edgeBack, f.clothY))};
        PlanarUv uv = axis == 0 ? uvWallZ() : uvWallX();
        uv.vAxis = Vec3{0, -rep, 0};
        if (axis == 0) {
            uv.uAxis = Vec3{rep, 0, 0};
        } else {
            uv.uAxis = Vec3{0, 0, rep};
        }
        const size_t first = b->mesh->vertices.size();
        tabAddPolygon(b->mesh, b->mat[matCushion], cap, 5, facing, uv);
        leanToLamp(b->mesh, first, 1.5f);
    }
}

static void buildCushions(Builder* b)
{
    const TableDef& def = *b->def;
    for (int c = 0; c < def.cushionChainCount; ++c) {
        P2 p[maxChainPoints];
        int n = chainPoints(def.cushionChains[c], p);
        if (n >= 2) {
            addCushion(b, p, n);
        }
    }
}

// Part of segment a..b outside the bed rectangle, as parameter ranges.
static int outsideBed(const TableFrame& f, P2 a, P2 b, float ranges[4])
{
    float lo = 0.0f, hi = 1.0f;
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float pk[4] = {-dx, dx, -dz, dz};
    const float qk[4] = {a.x + f.railInX, f.railInX - a.x, a.z + f.railInZ, f.railInZ - a.z};
    bool inside = true;
    for (int k = 0; k < 4 && inside; ++k) {
        if (pk[k] == 0.0f) {
            inside = qk[k] >= 0.0f;
        } else {
            float t = qk[k] / pk[k];
            if (pk[k] < 0.0f) {
                lo = std::max(lo, t);
            } else {
                hi = std::min(hi, t);
            }
        }
    }
    if (!inside || lo >= hi) {
        ranges[0] = 0.0f;
        ranges[1] = 1.0f;
        return 1;
    }
    int count = 0;
    if (lo > 1e-5f) {
        ranges[2 * count] = 0.0f;
        ranges[2 * count + 1] = lo;
        ++count;
    }
    if (hi < 1.0f - 1e-5f) {
        ranges[2 * count] = hi;
        ranges[2 * count + 1] = 1.0f;
        ++count;
    }
    return count;
}

static bool bitesRail(const Builder& b, const TabHole& hole)
{
    for (const TabHole& h : b.railHoles) {
        if (h.centre.x == hole.centre.x && h.centre.z == hole.centre.z) {
            return true;
        }
    }
    return false;
}

// A leather cup under every hole, walled up to the rail where the hole
// bites into it.
static void buildPockets(Builder* b)
{
    const TableFrame& f = b->f;
    const float depth = 0.085f;
    const float bottomY = f.clothY - depth;
    for (const TabHole& hole : b->holes) {
        for (int k = 0; k < tabHoleSides; ++k) {
            P2 a, c;
            tabHoleCorner(hole, k, &a);
            tabHoleCorner(hole, k + 1, &c);
            Vec3 na{hole.centre.x - a.x, 0, hole.centre.z - a.z};
            Vec3 nc{hole.centre.x - c.x, 0, hole.centre.z - c.z};
            na = tvNormalize(na);
            nc = tvNormalize(nc);
            float u0 = 4.0f * k / tabHoleSides, u1 = 4.0f * (k + 1) / tabHoleSides;
            GenVertex v[4] = {{{a.x, bottomY, a.z}, na, u0, 1.0f},
                              {{c.x, bottomY, c.z}, nc, u1, 1.0f},
                              {{c.x, f.clothY, c.z}, nc, u1, 0.0f},
                              {{a.x, f.clothY, a.z}, na, u0, 0.0f}};
            tabAddSmoothQuad(b->mesh, b->mat[matLeather], v);
            float ranges[4];
            int count = bitesRail(*b, hole) ? outsideBed(f, a, c, ranges) : 0;
            for (int r = 0; r < count; ++r) {
                float t0 = ranges[2 * r], t1 = ranges[2 * r + 1];
                P2 p{a.x + t0 * (c.x - a.x), a.z + t0 * (c.z - a.z)};
                P2 q{a.x + t1 * (c.x - a.x), a.z + t1 * (c.z - a.z)};
                Vec3 wall[4] = {{p.x, f.clothY, p.z}, {q.x, f.clothY, q.z}, {q.x, f.topY, q.z},
                                {p.x, f.topY, p.z}};
                Vec3 facing = tvAdd(na, nc);
                tabAddPolygon(b->mesh, b->mat[matLeather], wall, 4, facing, uvFlat(0.25f, 0.25f));
            }
        }
        // The bottom sags into a bag, as a drop pocket's does.
        const float sag = 0.025f, inner = 0.55f;
        const float dr = (1.0f - inner) * hole.radius;
        std::vector<Vec3> floor(tabHoleSides);
        for (int k = 0; k < tabHoleSides; ++k) {
            P2 a, c;
            tabHoleCorner(hole, k, &a);
            tabHoleCorner(hole, k + 1, &c);
            auto in = [&](P2 q) {
                return Vec3{hole.centre.x + inner * (q.x - hole.centre.x), bottomY - sag,
                            hole.centre.z + inner * (q.z - hole.centre.z)};
            };
            auto slope = [&](P2 q) {
                const Vec3 inward = tvNormalize(Vec3{hole.centre.x - q.x, 0, hole.centre.z - q.z});
                return tvNormalize(Vec3{inward.x * sag, dr, inward.z * sag});
            };
            float u0 = 4.0f * k / tabHoleSides, u1 = 4.0f * (k + 1) / tabHoleSides;
            GenVertex v[4] = {{in(a), slope(a), u0, 1.3f},
                              {in(c), slope(c), u1, 1.3f},
                              {{c.x, bottomY, c.z}, slope(c), u1, 1.0f},
                              {{a.x, bottomY, a.z}, slope(a), u0, 1.0f}};
            tabAddSmoothQuad(b->mesh, b->mat[matLeather], v);
            floor[k] = in(a);
        }
        tabAddPolygon(b->mesh, b->mat[matLeather], floor.data(), tabHoleSides, Vec3{0, 1, 0},
                      uvFlat(0.25f, 0.25f));
    }
}

// A leather rim round each pocket where it cuts into the rail.
static void buildPocketRims(Builder* b)
{
    const TableFrame& f = b->f;
    const float width = 0.016f, y = f.topY + 0.0008f;
    for (const TabHole& hole : b->railHoles) {
        for (int k = 0; k < tabHoleSides; ++k) {
            P2 a, c;
            tabHoleCorner(hole, k, &a);
            tabHoleCorner(hole, k + 1, &c);
            const float mx = 0.5f * (a.x + c.x), mz = 0.5f * (a.z + c.z);
            if (std::fabs(mx) < f.railInX && std::fabs(mz) < f.railInZ) {
                continue;  // over the bed, where the cushions end
            }
            const float sa = width / hole.radius, sc = width / hole.radius;
            Vec3 q[4] = {{a.x, y, a.z}, {c.x, y, c.z},
                         {c.x + (c.x - hole.centre.x) * sc, y, c.z + (c.z - hole.centre.z) * sc},
                         {a.x + (a.x - hole.centre.x) * sa, y, a.z + (a.z - hole.centre.z) * sa}};
            tabAddPolygon(b->mesh, b->mat[matRim], q, 4, Vec3{0, 1, 0}, uvFlat(0.25f, 0.25f));
        }
    }
}

static void buildRails(Builder* b)
{
    const TableFrame& f = b->f;
    const TabHole* h = b->railHoles.data();
    int hc = (int)b->railHoles.size();
    int wood = b->mat[matWood];
    // Tops: the long rails run the full length, the short ones fit between.
    PlanarUv alongX{{1.0f, 0, 0}, 0.0f, {0, 0, 2.0f}, 0.0f};
    PlanarUv alongZ{{0, 0, 1.0f}, 0.0f, {2.0f, 0, 0}, 0.0f};
    const size_t firstTop = b->mesh->vertices.size();
    for (int side = -1; side <= 1; side += 2) {
        float z0 = side > 0 ? f.railInZ : -f.railOutZ;
        float z1 = side > 0 ? f.railOutZ : -f.railInZ;
        tabAddPlaneWithHoles(b->mesh, wood, -f.railOutX, z0, f.railOutX, z1, f.topY, true, 0.1f, h,
                             hc, alongX);
        float x0 = side > 0 ? f.railInX : -f.railOutX;
        float x1 = side > 0 ? f.railOutX : -f.railInX;
        tabAddPlaneWithHoles(b->mesh, wood, x0, -f.railInZ, x1, f.railInZ, f.topY, true, 0.1f, h,
                             hc, alongZ);
    }
    // The varnish shows the lamp as a sheen along the rails beside it.
    const GenLamp lamp = genTableLamp(f.railInX, f.clothY);
    relight(b, firstTop, [&lamp](Vec3 q, float*, float* add) {
        *add = 0.28f * genLampSheen(lamp, q, Vec3{0, 1, 0}, 24.0f);
    });
    // Inner faces, seen between the cushions at the pockets.
    P2 c00{-f.railInX, -f.railInZ}, c10{f.railInX, -f.railInZ};
    P2 c11{f.railInX, f.railInZ}, c01{-f.railInX, f.railInZ};
    const size_t first = b->mesh->vertices.size();
    tabAddWallWithHoles(b->mesh, wood, c00, c10, f.clothY, f.topY, Vec3{0, 0, 1}, h, hc, uvWallX());
    tabAddWallWithHoles(b->mesh, wood, c01, c11, f.clothY, f.topY, Vec3{0, 0, -1}, h, hc, uvWallX());
    tabAddWallWithHoles(b->mesh, wood, c00, c01, f.clothY, f.topY, Vec3{1, 0, 0}, h, hc, uvWallZ());
    tabAddWallWithHoles(b->mesh, wood, c10, c11, f.clothY, f.topY, Vec3{-1, 0, 0}, h, hc, uvWallZ());
    leanToLamp(b->mesh, first, 1.5f);
    // Outer edge and its underside over the apron.
    wood = b->mat[matBody];
    tabAddBox(b->mesh, wood, Vec3{-f.railOutX, b->railBottomY, -f.railOutZ},
              Vec3{f.railOutX, f.topY, f.railOutZ}, 1 | 2 | 16 | 32, false, 0.5f);
    Vec3 lo{-f.railOutX, b->railBottomY, -f.railOutZ}, hi{f.railOutX, b->railBottomY, f.railOutZ};
    const float ax = b->apronX, az = b->apronZ;
    Vec3 strips[4][4] = {
        {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, -az}, {lo.x, lo.y, -az}},
        {{lo.x, lo.y, az}, {hi.x, lo.y, az}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}},
        {{lo.x, lo.y, -az}, {-ax, lo.y, -az}, {-ax, lo.y, az}, {lo.x, lo.y, az}},
        {{ax, lo.y, -az}, {hi.x, lo.y, -az}, {hi.x, lo.y, az}, {ax, lo.y, az}},
    };
    for (auto& strip : strips) {
        tabAddPolygon(b->mesh, wood, strip, 4, Vec3{0, -1, 0}, uvFlat(1.0f, 0.5f));
    }
}

// The body under the rails, with the window of the ball tray on the +z side.
static void buildBody(Builder* b)
{
    const TableDef& def = *b->def;
    const TableFrame& f = b->f;
    int wood = b->mat[matBody];
    const float ax = b->apronX, az = b->apronZ;
    const float y0 = b->bodyBottomY, y1 = b->railBottomY;
    tabAddBox(b->mesh, wood, Vec3{-ax, y0, -az}, Vec3{ax, y1, az}, 1 | 2 | 4 | 16, false, 0.5f);
    // +z face around the window.
    const float x0 = f.rowX0, x1 = f.rowX1;
    const float wy0 = f.trayTopY, wy1 = f.windowTopY;
    Vec3 front[4][4] = {
        {{-ax, y0, az}, {x0, y0, az}, {x0, y1, az}, {-ax, y1, az}},
        {{x1, y0, az}, {ax, y0, az}, {ax, y1, az}, {x1, y1, az}},
        {{x0, wy1, az}, {x1, wy1, az}, {x1, y1, az}, {x0, y1, az}},
        {{x0, y0, az}, {x1, y0, az}, {x1, wy0, az}, {x0, wy0, az}},
    };
    for (auto& q : front) {
        tabAddPolygon(b->mesh, wood, q, 4, Vec3{0, 0, 1}, uvWallX());
    }
    // The tray: a lined recess reaching in behind the row of balls.
    float backZ = outOfPlaySpot(def, b->ballDiameter, 0).z - b->ballRadius - 0.03f;
    backZ = std::min(backZ, az - 2.0f * b->ballDiameter);
    tabAddBox(b->mesh, b->mat[matTray], Vec3{x0, wy0, backZ}, Vec3{x1, wy1, az},
              1 | 2 | 4 | 8 | 16, true, 0.25f);
    // A low lip at the front edge so the balls sit in a trough.
    float lipTop = wy0 + 0.35f * b->ballRadius;
    tabAddBox(b->mesh, wood, Vec3{x0, wy0, az - 0.02f}, Vec3{x1, lipTop, az}, 8 | 16 | 32, false,
              0.5f);
}

static void buildLegs(Builder* b)
{
    const TableLook& look = *b->look;
    int wood = b->mat[matBody];
    const float s = look.legScale;
    const float h = b->bodyBottomY;
    const float inset = 0.10f * s;
    std::vector<float> xs;
    xs.push_back(-b->apronX + inset);
    if (look.legsPerSide == 3) {
        xs.push_back(0.0f);
    }
    xs.push_back(b->apronX - inset);
    for (float x : xs) {
        for (int side = -1; side <= 1; side += 2) {
            float z = side * (b->apronZ - inset);
            if (!look.turnedLegs) {
                float w = 0.045f * s;
                tabAddBox(b->mesh, wood, Vec3{x - w, 0.0f, z - w}, Vec3{x + w, h, z + w},
                          1 | 2 | 16 | 32, false, 0.5f);
                continue;
            }
            // Foot, bulb, neck and collar of a turned leg, scaled to the height.
            const float ys[] = {0.0f, 0.04f, 0.05f, 0.16f, 0.28f, 0.42f, 0.80f, 0.86f, 0.94f, 1.0f,
                                1.0f};
            const float rs[] = {0.060f, 0.060f, 0.048f, 0.066f, 0.070f, 0.052f, 0.040f, 0.056f,
                                0.056f, 0.060f, 0.0f};
            float yy[11], rr[11];
            for (int k = 0; k < 11; ++k) {
                yy[k] = ys[k] * h;
                rr[k] = rs[k] * s;
            }
            tabAddLatheY(b->mesh, wood, Vec3{x, 0.0f, z}, yy, rr, 11, 20, 0.5f);
        }
    }
}

// Mother-of-pearl diamonds: three per half long rail, three per short rail.
static void buildSights(Builder* b)
{
    const TableDef& def = *b->def;
    const TableFrame& f = b->f;
    float noseX = cushionNose(def, b->ballRadius, 0) + 0.5f * b->ballRadius;
    float noseZ = cushionNose(def, b->ballRadius, 1) + 0.5f * b->ballRadius;
    float midX = 0.5f * (f.railInX + f.railOutX), midZ = 0.5f * (f.railInZ + f.railOutZ);
    float y = f.topY + 0.0004f;  // inlaid, just clear of the rail top
    auto diamond = [&](float x, float z, bool alongX) {
        float a = 0.013f, c = 0.007f;
        float dx = alongX ? a : c, dz = alongX ? c : a;
        Vec3 q[4] = {{x - dx, y, z}, {x, y, z + dz}, {x + dx, y, z}, {x, y, z - dz}};
        PlanarUv uv{{20.0f, 0, 0}, 0.5f - 20.0f * x, {0, 0, 20.0f}, 0.5f - 20.0f * z};
        tabAddPolygon(b->mesh, b->mat[matSight], q, 4, Vec3{0, 1, 0}, uv);
        // Set in a brass surround, so the pearl reads against the wood.
        const float ry = y - 0.0002f, ra = dx + 0.004f, rc = dz + 0.004f;
        Vec3 rim[4] = {{x - ra, ry, z}, {x, ry, z + rc}, {x + ra, ry, z}, {x, ry, z - rc}};
        tabAddPolygon(b->mesh, b->mat[matBrass], rim, 4, Vec3{0, 1, 0}, uv);
    };
    for (int k = 1; k <= 7; ++k) {
        if (k == 4) {
            continue;  // the middle pocket
        }
        float x = -noseX + 2.0f * noseX * k / 8.0f;
        diamond(x, midZ, true);
        diamond(x, -midZ, true);
    }
    for (int k = 1; k <= 3; ++k) {
        float z = -noseZ + 2.0f * noseZ * k / 4.0f;
        diamond(midX, z, false);
        diamond(-midX, z, false);
    }
}

// The snooker rack file puts brown, green and yellow on the baulk line, green
// and yellow at the ends of the D. Returns false when it cannot be used.
static bool readSnookerSpots(P2 spots[22])
{
    FILE* file = std::fopen("21game.txt", "r");
    if (!file) {
        return false;
    }
    int n = 0;
    while (n < 22 && std::fscanf(file, " %f , %f", &spots[n].x, &spots[n].z) == 2) {
        ++n;
    }
    std::fclose(file);
    return n == 22;
}

static void addSpot(Builder* b, float x, float z, float y, float radius)
{
    Vec3 ring[12];
    for (int k = 0; k < 12; ++k) {
        double a = 2.0 * M_PI * k / 12;
        ring[k] = Vec3{x + radius * (float)std::cos(a), y, z + radius * (float)std::sin(a)};
    }
    tabAddPolygon(b->mesh, b->mat[matLine], ring, 12, Vec3{0, 1, 0}, uvFlat(1.0f, 1.0f));
}

// Baulk line, D and colour spots, where the snooker rack places the colours;
// full-size proportions when the rack file is missing or odd.
static void buildSnookerLines(Builder* b)
{
    const TableDef& def = *b->def;
    const TableFrame& f = b->f;
    float noseX = cushionNose(def, b->ballRadius, 0) + 0.5f * b->ballRadius;
    float noseZ = cushionNose(def, b->ballRadius, 1) + 0.5f * b->ballRadius;
    float length = 2.0f * noseX;
    float x = -noseX + length * (0.737f / 3.569f);
    float radius = length * (0.292f / 3.569f);
    float y = f.clothY + 0.001f;
    P2 spots[22];
    bool haveSpots = readSnookerSpots(spots);
    if (haveSpots) {
        float bx = spots[19].x, r = std::fabs(spots[20].z);
        haveSpots = std::fabs(bx) < noseX && r > 2.0f * b->ballRadius && r < noseZ;
        if (haveSpots) {
            x = bx;
            radius = r;
        }
    }
    // Wider than the real line: thinner ones vanish between pixels at a glance.
    const float w = 0.003f;
    PlanarUv uv = uvFlat(1.0f, 1.0f);
    Vec3 line[4] = {{x - w, y, -noseZ}, {x + w, y, -noseZ}, {x + w, y, noseZ}, {x - w, y, noseZ}};
    tabAddPolygon(b->mesh, b->mat[matLine], line, 4, Vec3{0, 1, 0}, uv);
    const int steps = 32;
    for (int k = 0; k < steps; ++k) {
        // Half circle on the baulk side, from +z round to -z.
        double a0 = M_PI * 0.5 + M_PI * k / steps, a1 = M_PI * 0.5 + M_PI * (k + 1) / steps;
        float c0 = (float)std::cos(a0), s0 = (float)std::sin(a0);
        float c1 = (float)std::cos(a1), s1 = (float)std::sin(a1);
        Vec3 q[4] = {{x + (radius - w) * c0, y, (radius - w) * s0},
                     {x + (radius + w) * c0, y, (radius + w) * s0},
                     {x + (radius + w) * c1, y, (radius + w) * s1},
                     {x + (radius - w) * c1, y, (radius - w) * s1}};
        tabAddPolygon(b->mesh, b->mat[matLine], q, 4, Vec3{0, 1, 0}, uv);
    }
    if (haveSpots) {
        // Black, pink and blue; brown, green and yellow sit on the line.
        for (int k = 16; k <= 18; ++k) {
            addSpot(b, spots[k].x, spots[k].z, y, 0.005f);
        }
    }
}

// The head and foot spots where the table file's marks put them, so a
// table whose marks move shows them where the rules rack and re-spot.
static void buildPoolSpots(Builder* b)
{
    const TableMarks& marks = b->def->marks;
    const float y = b->f.clothY + 0.001f;
    const size_t first = b->mesh->vertices.size();
    addSpot(b, marks.headStringX, 0.0f, y, 0.005f);
    addSpot(b, marks.footSpot.x, marks.footSpot.z, y, 0.005f);
    // Worn paper, not a glare on the cloth.
    relight(b, first, [](Vec3, float* mul, float*) { *mul = 0.7f; });
}

bool tabBuildTable(int t, const TableDef* def, float diameter, GenMesh* mesh, TableFrame* frame)
{
    // Half the diameter, as the equipment reader gives it.
    const float radius = diameter * 0.5f;
    if (!checkValues(t, *def, radius)) {
        return false;
    }
    Builder b{};
    b.mesh = mesh;
    b.def = def;
    b.ballDiameter = diameter;
    b.ballRadius = radius;
    b.look = &looks[((t % 3) + 3) % 3];
    char wood[32];
    std::snprintf(wood, sizeof wood, "table_wood%d.jpg", b.look->wood);
    // The cloth materials name cloth1.jpg: the game swaps in the chosen cloth.
    b.mat[matCloth] = genAddMaterial(mesh, material(0.62f, "cloth1.jpg"));
    b.mat[matCushion] = genAddMaterial(mesh, material(0.62f, "cloth1.jpg"));
    b.mat[matWood] = genAddMaterial(mesh, material(b.look->woodDiffuse, wood));
    // The light hangs over the middle, so the outside of the body only ever
    // gets the ambient share: full diffuse and a little glow keep it wooden.
    GenMaterial body = material(1.0f, wood);
    body.emissive[0] = body.emissive[1] = body.emissive[2] = 0.10f;
    b.mat[matBody] = genAddMaterial(mesh, body);
    b.mat[matLeather] = genAddMaterial(mesh, material(0.8f, "table_leather.jpg"));
    GenMaterial tray = material(0.9f, wood);
    tray.emissive[0] = tray.emissive[1] = tray.emissive[2] = 0.12f;
    b.mat[matTray] = genAddMaterial(mesh, tray);
    b.mat[matSight] =
        b.look->sights ? genAddMaterial(mesh, material(0.68f, "table_pearl.jpg")) : -1;
    GenMaterial brass = material(0.0f, nullptr);
    brass.r = 0.78f;
    brass.g = 0.60f;
    brass.b = 0.26f;
    b.mat[matBrass] = b.look->sights ? genAddMaterial(mesh, brass) : -1;
    b.mat[matLine] = genAddMaterial(mesh, material(0.62f, nullptr));
    b.mat[matRim] = genAddMaterial(mesh, material(0.45f, "table_leather.jpg"));
    frameTable(&b);
    buildBed(&b);
    buildCushions(&b);
    buildPockets(&b);
    buildRails(&b);
    buildPocketRims(&b);
    buildBody(&b);
    buildLegs(&b);
    if (b.look->sights) {
        buildSights(&b);
    }
    if (b.look->snookerLines) {
        buildSnookerLines(&b);
    } else {
        buildPoolSpots(&b);
    }
    if (frame) {
        *frame = b.f;
    }
    genBakeLamp(mesh, genTableLamp(b.f.railInX, b.f.clothY),
                std::vector<bool>(mesh->materials.size(), true));
    applyRelight(b);
    return true;
}
