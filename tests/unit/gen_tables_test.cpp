// The generated table models and room, read back with the game's own .x
// reader: cloth where the physics has its bed, holes where it has pockets,
// cushions along the chains, a clear view of the balls out of play.
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/status.h"
#include "formats/xfile.h"
#include "tabledata/table_read.h"
#include "tabledata/tables.h"
#include "tools/gen/gen.h"
#include "tools/gen/scene_model.h"
#include "tools/gen/tables_model.h"

namespace fs = std::filesystem;

namespace {

constexpr int tableModelCount = 3;

struct Generated {
    bool ok = false;
    std::string failure;
    TableDef defs[tableModelCount];
    float radius = 0.0f;
    MeshData tables[tableModelCount];
    MeshData scene;
};

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies the shipped text files into dir and runs the table and room
// builders there, as the generator does.
bool generateInto(const fs::path& dir, std::string* failure)
{
    const fs::path data = fs::path(BAIZE_FIXTURES) / ".." / ".." / "data";
    fs::remove_all(dir);
    for (const char* sub : {"tables", "balls", "cues"}) {
        fs::create_directories(dir / sub);
    }
    for (const auto& entry : fs::directory_iterator(data / "tables")) {
        if (entry.path().extension() == ".txt") {
            fs::copy_file(entry.path(), dir / "tables" / entry.path().filename());
        }
    }
    fs::copy_file(data / "balls" / "balls.txt", dir / "balls" / "balls.txt");
    fs::copy_file(data / "cues" / "cues.txt", dir / "cues" / "cues.txt");
    fs::copy_file(data / "21game.txt", dir / "21game.txt");
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    bool ok = genTables(dir.c_str()) && genScene(dir.c_str());
    fs::current_path(old);
    if (!ok) {
        *failure = "generation failed in " + dir.string();
    }
    return ok;
}

const Generated& generated()
{
    static Generated g;
    static bool done = false;
    if (done) {
        return g;
    }
    done = true;
    const fs::path dir = fs::temp_directory_path() / ("baize_gen_tables_" + std::to_string(getpid()));
    if (!generateInto(dir, &g.failure)) {
        return g;
    }
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    char error[512];
    g.ok = true;
    TableValues values = {};
    Equipment equipment = {};
    for (int t = 0; t < tableModelCount && g.ok; ++t) {
        g.ok = readTableFiles(t, &values) == 0 && readEquipment(&equipment) == 0;
        g.defs[t] = values.table;
        g.radius = equipment.ballRadius;
        std::string path = "tables/table" + std::to_string(t) + ".x";
        if (g.ok && readXFile(path.c_str(), &g.tables[t], error, sizeof error) != 0) {
            g.failure = error;
            g.ok = false;
        }
    }
    if (g.ok && readXFile("scenes/scene.x", &g.scene, error, sizeof error) != 0) {
        g.failure = error;
        g.ok = false;
    }
    fs::current_path(old);
    fs::remove_all(dir);
    return g;
}

Vec3 sub(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(Vec3 a, Vec3 b) { return (double)a.x * b.x + (double)a.y * b.y + (double)a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Where segment p..q crosses triangle a, b, c (either side), as a point.
bool segmentHits(Vec3 p, Vec3 q, Vec3 a, Vec3 b, Vec3 c, Vec3* hit)
{
    Vec3 d = sub(q, p), e1 = sub(b, a), e2 = sub(c, a);
    Vec3 h = cross(d, e2);
    double det = dot(e1, h);
    if (std::fabs(det) < 1e-12) {
        return false;
    }
    Vec3 s = sub(p, a);
    double u = dot(s, h) / det;
    if (u < 0.0 || u > 1.0) {
        return false;
    }
    Vec3 qv = cross(s, e1);
    double v = dot(d, qv) / det;
    if (v < 0.0 || u + v > 1.0) {
        return false;
    }
    double t = dot(e2, qv) / det;
    if (t < 0.0 || t > 1.0) {
        return false;
    }
    *hit = Vec3{(float)(p.x + t * d.x), (float)(p.y + t * d.y), (float)(p.z + t * d.z)};
    return true;
}

// Materials whose triangles segment p..q crosses, with the highest hit of each.
struct Hit {
    int material;
    float y;
};
std::vector<Hit> hits(const MeshData& mesh, Vec3 p, Vec3 q)
{
    std::vector<Hit> out;
    for (size_t m = 0; m < mesh.subsets.size(); ++m) {
        const MeshSubset& s = mesh.subsets[m];
        bool found = false;
        float best = -1e9f;
        for (uint32_t i = s.firstIndex; i < s.firstIndex + s.indexCount; i += 3) {
            Vec3 hit;
            if (segmentHits(p, q, mesh.vertices[mesh.indices[i]].position,
                            mesh.vertices[mesh.indices[i + 1]].position,
                            mesh.vertices[mesh.indices[i + 2]].position, &hit)) {
                found = true;
                best = std::max(best, hit.y);
            }
        }
        if (found) {
            out.push_back(Hit{(int)m, best});
        }
    }
    return out;
}

std::vector<int> clothMaterials(const MeshData& mesh)
{
    std::vector<int> out;
    for (size_t m = 0; m < mesh.materials.size(); ++m) {
        if (std::strcmp(mesh.materials[m].textureName, "cloth1.jpg") == 0) {
            out.push_back((int)m);
        }
    }
    return out;
}

class GenTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Generated& g = generated();
        ASSERT_TRUE(g.ok) << g.failure;
    }
};

// The bed is the first cloth material, the cushions the second.
TEST_F(GenTablesTest, ClothAndCushionsAreTheOnlyClothMaterials)
{
    const Generated& g = generated();
    for (int t = 0; t < tableModelCount; ++t) {
        SCOPED_TRACE(t);
        const MeshData& mesh = g.tables[t];
        const TableDef& def = g.defs[t];
        ASSERT_LE(mesh.materials.size(), 20u);
        std::vector<int> cloth = clothMaterials(mesh);
        ASSERT_EQ(cloth.size(), 2u);
        for (int which = 0; which < 2; ++which) {
            const MeshSubset& s = mesh.subsets[cloth[which]];
            ASSERT_GT(s.indexCount, 0u);
            float lo = 1e9f, hi = -1e9f, xMax = 0.0f;
            for (uint32_t i = s.firstIndex; i < s.firstIndex + s.indexCount; ++i) {
                const Vec3& p = mesh.vertices[mesh.indices[i]].position;
                lo = std::min(lo, p.y);
                hi = std::max(hi, p.y);
                xMax = std::max(xMax, std::fabs(p.x));
            }
            EXPECT_NEAR(lo, def.tableHeight, 1e-5f);
            if (which == 0) {
                // The shadow along the noses lies on it, less than a millimetre up.
                EXPECT_GE(hi, def.tableHeight - 1e-5f);
                EXPECT_LT(hi, def.tableHeight + 0.001f);
                EXPECT_GT(xMax, 0.5f * def.tableExtentX + g.radius);
            } else {
                EXPECT_GT(hi, def.tableHeight + 0.03f);
                EXPECT_LT(hi, def.tableHeight + 0.05f);
            }
        }
        // Other materials exist and none of them is cloth-textured.
        EXPECT_GE(mesh.materials.size(), 4u);
    }
}

// Front faces by winding, (b - a) x (c - a), and the stored normals agree.
TEST_F(GenTablesTest, WindingAgreesWithNormals)
{
    const Generated& g = generated();
    const MeshData* meshes[] = {&g.tables[0], &g.tables[1], &g.tables[2], &g.scene};
    for (const MeshData* mesh : meshes) {
        int wrong = 0;
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const MeshVertex& a = mesh->vertices[mesh->indices[i]];
            const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
            const MeshVertex& c = mesh->vertices[mesh->indices[i + 2]];
            Vec3 front = cross(sub(b.position, a.position), sub(c.position, a.position));
            for (const MeshVertex* v : {&a, &b, &c}) {
                if (dot(front, v->normal) <= 0.0) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(GenTablesTest, PocketsAreOpenHolesWithACupBelow)
{
    const Generated& g = generated();
    for (int t = 0; t < tableModelCount; ++t) {
        SCOPED_TRACE(t);
        const MeshData& mesh = g.tables[t];
        const TableDef& def = g.defs[t];
        const int bed = clothMaterials(mesh)[0];
        const float h = def.tableHeight;
        auto bedHit = [&](float x, float z) {
            for (const Hit& hit : hits(mesh, Vec3{x, h + 1.0f, z}, Vec3{x, h - 1.0f, z})) {
                if (hit.material == bed) {
                    return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(bedHit(0.0f, 0.0f));
        EXPECT_TRUE(bedHit(0.3f * def.tableExtentX, -0.3f * def.tableExtentZ));
        ASSERT_GT(def.pocketCount, 0);
        for (int i = 0; i < def.pocketCount; ++i) {
            const Pocket& p = def.pockets[i];
            SCOPED_TRACE(i);
            // Nothing where a ball is caught, and a dark cup below the hole.
            for (int k = 0; k < 9; ++k) {
                float r = k == 0 ? 0.0f : 0.95f * def.pocketRadius;
                float a = 0.785398f * k;
                EXPECT_FALSE(bedHit(p.x + r * std::cos(a), p.z + r * std::sin(a))) << k;
            }
            // And cloth just past the catch circle on the table's rectangle: a
            // ball left at rest there never looks as if it sat in the hole.
            for (int k = 0; k < 16; ++k) {
                const float r = 1.03f * def.pocketRadius;
                const float x = p.x + r * std::cos(0.392699f * k);
                const float z = p.z + r * std::sin(0.392699f * k);
                if (std::fabs(x) <= 0.5f * def.tableExtentX &&
                    std::fabs(z) <= 0.5f * def.tableExtentZ) {
                    EXPECT_TRUE(bedHit(x, z)) << "at " << x << ", " << z;
                }
            }
            std::vector<Hit> down = hits(mesh, Vec3{p.x, h + 1.0f, p.z}, Vec3{p.x, 0.0f, p.z});
            ASSERT_FALSE(down.empty());
            float top = -1.0f;
            for (const Hit& hit : down) {
                top = std::max(top, hit.y);
            }
            EXPECT_LT(top, h - 0.05f);
        }
    }
}

// Nothing stands up inside a pocket: above the cloth, no face lies within
// the hole's circle, and where the hole only grazes the rails (the corner
// pockets) none stands on its rim either, where cut walls once showed as
// posts from a low camera.
TEST_F(GenTablesTest, NothingStandsInAHole)
{
    const Generated& g = generated();
    for (int t = 0; t < tableModelCount; ++t) {
        SCOPED_TRACE(t);
        const MeshData& mesh = g.tables[t];
        const TableDef& def = g.defs[t];
        const float r = def.pocketRadius, top = def.tableHeight + 0.001f;
        int inside = 0, onRim = 0;
        for (int i = 0; i < def.pocketCount; ++i) {
            const Pocket& p = def.pockets[i];
            // The corner pockets of the shipped tables reach no further than
            // the rails' faces behind the cushions' ends.
            const bool corner = std::fabs(p.x) > 0.5f * def.tableExtentX;
            for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
                bool above = false;
                float most = 0.0f, least = 1e9f;
                Vec3 mid{0, 0, 0};
                for (int j = 0; j < 3; ++j) {
                    const Vec3& v = mesh.vertices[mesh.indices[k + j]].position;
                    above = above || v.y > top;
                    const float d = std::hypot(v.x - p.x, v.z - p.z);
                    most = std::max(most, d);
                    least = std::min(least, d);
                    mid = Vec3{mid.x + v.x / 3, mid.y + v.y / 3, mid.z + v.z / 3};
                }
                if (!above) {
                    continue;
                }
                inside += std::hypot(mid.x - p.x, mid.z - p.z) < 0.98f * r;
                onRim += corner && most < r + 1e-4f && least > r - 1e-3f;
            }
        }
        EXPECT_EQ(inside, 0);
        EXPECT_EQ(onRim, 0);
    }
}

// Balls roll on bare cloth up to the cushion noses, and every chain has a
// cushion just behind it.
TEST_F(GenTablesTest, PlayingAreaIsClearAndCushionsLineIt)
{
    const Generated& g = generated();
    for (int t = 0; t < tableModelCount; ++t) {
        SCOPED_TRACE(t);
        const MeshData& mesh = g.tables[t];
        const TableDef& def = g.defs[t];
        const int cushion = clothMaterials(mesh)[1];
        const float h = def.tableHeight;
        // The rectangle, but no nearer a long straight nose than half a
        // radius: it may reach past the noses into the pocket mouths.
        float limit[2] = {0.5f * def.tableExtentX, 0.5f * def.tableExtentZ};
        for (int c = 0; c < def.cushionChainCount; ++c) {
            const CushionChain& chain = def.cushionChains[c];
            for (int j = 0; j + 1 < chain.pointCount; ++j) {
                Vec3 a = chain.points[j], b = chain.points[j + 1];
                if (std::hypot(b.x - a.x, b.z - a.z) < 0.5f) {
                    continue;
                }
                const int axis = a.x == b.x ? 0 : a.z == b.z ? 1 : -1;
                if (axis >= 0) {
                    const float nose = std::fabs(axis == 0 ? a.x : a.z);
                    limit[axis] = std::min(limit[axis], nose - 0.5f * g.radius);
                }
            }
        }
        for (int i = 0; i <= 10; ++i) {
            for (int j = 0; j <= 6; ++j) {
                float x = 2.0f * limit[0] * (i / 10.0f - 0.5f);
                float z = 2.0f * limit[1] * (j / 6.0f - 0.5f);
                for (const Hit& hit : hits(mesh, Vec3{x, h + 1.0f, z}, Vec3{x, h - 1.0f, z})) {
                    EXPECT_LE(hit.y, h + 0.0015f) << x << "," << z << " material " << hit.material;
                }
            }
        }
        ASSERT_GT(def.cushionChainCount, 0);
        for (int c = 0; c < def.cushionChainCount; ++c) {
            const CushionChain& chain = def.cushionChains[c];
            for (int j = 0; j + 1 < chain.pointCount; ++j) {
                Vec3 a = chain.points[j], b = chain.points[j + 1];
                float len = std::hypot(b.x - a.x, b.z - a.z);
                // Into the cushion along the segment's normal.
                float nx = -(b.z - a.z) / len, nz = (b.x - a.x) / len;
                float x = 0.5f * (a.x + b.x) + 0.02f * nx, z = 0.5f * (a.z + b.z) + 0.02f * nz;
                bool found = false;
                for (const Hit& hit : hits(mesh, Vec3{x, h + 1.0f, z}, Vec3{x, h, z})) {
                    found = found || (hit.material == cushion && hit.y > h + 0.03f);
                }
                EXPECT_TRUE(found) << "chain " << c << " segment " << j;
            }
        }
    }
}

// The game shows the balls out of play in a row inside the +z side.
TEST_F(GenTablesTest, BallTrayShowsTheRowFromThePlayersSide)
{
    const Generated& g = generated();
    for (int t = 0; t < tableModelCount; ++t) {
        SCOPED_TRACE(t);
        const MeshData& mesh = g.tables[t];
        const TableDef& def = g.defs[t];
        const float d = 2.0f * g.radius;
        for (int k = 0; k <= 22; ++k) {
            Vec3 ball{k * d - 0.25f * def.tableExtentX, def.tableHeight - 0.37f,
                      0.5f * def.tableExtentZ};
            // Level, and from a standing player's eye a metre out.
            EXPECT_TRUE(hits(mesh, ball, Vec3{ball.x, ball.y, ball.z + 1.0f}).empty()) << k;
            EXPECT_TRUE(hits(mesh, ball, Vec3{ball.x, ball.y + 0.6f, ball.z + 1.0f}).empty()) << k;
            // Resting on the tray.
            std::vector<Hit> below =
                hits(mesh, ball, Vec3{ball.x, ball.y - g.radius - 0.01f, ball.z});
            ASSERT_EQ(below.size(), 1u) << k;
            EXPECT_NEAR(below[0].y, ball.y - g.radius, 1e-4f) << k;
        }
    }
}

TEST_F(GenTablesTest, RoomSurroundsTheTableFacingIn)
{
    const MeshData& scene = generated().scene;
    ASSERT_GE(scene.subsets.size(), 4u);
    // Floor, walls and ceiling come first and face the middle of the room.
    const Vec3 middle{0.0f, 0.5f * sceneRoomHeight, 0.0f};
    for (int m = 0; m < 3; ++m) {
        const MeshSubset& s = scene.subsets[m];
        ASSERT_GT(s.indexCount, 0u);
        for (uint32_t i = s.firstIndex; i < s.firstIndex + s.indexCount; i += 3) {
            Vec3 a = scene.vertices[scene.indices[i]].position;
            Vec3 b = scene.vertices[scene.indices[i + 1]].position;
            Vec3 c = scene.vertices[scene.indices[i + 2]].position;
            ASSERT_GT(dot(cross(sub(b, a), sub(c, a)), sub(middle, a)), 0.0) << m;
        }
    }
    float reach = 0.0f, lowest = 1.0f;
    for (const MeshVertex& v : scene.vertices) {
        reach = std::max(reach, std::sqrt((float)dot(v.position, v.position)));
        lowest = std::min(lowest, v.position.y);
    }
    EXPECT_LT(reach, 50.0f);
    EXPECT_GT(reach, 4.0f);
    EXPECT_FLOAT_EQ(lowest, 0.0f);
    // A lit lamp over the table: something emissive that faces down there.
    bool lamp = false;
    for (size_t m = 0; m < scene.materials.size(); ++m) {
        if (scene.materials[m].material.emissive.r < 0.5f) {
            continue;
        }
        for (const Hit& hit : hits(scene, Vec3{0.0f, 1.0f, 0.0f},
                                         Vec3{0.0f, sceneRoomHeight - 0.01f, 0.0f})) {
            lamp = lamp || hit.material == (int)m;
        }
    }
    EXPECT_TRUE(lamp);
}

// The lamp hangs low enough to be seen from a low camera, yet no face of
// its shade that the device draws (front faces) stands between any allowed
// camera and the cloth: eyes from the lowest to the highest camera, out to
// the longest zoom from any place on the table.
TEST_F(GenTablesTest, LampNeverHidesTheCloth)
{
    const Generated& g = generated();
    const MeshData& scene = g.scene;
    const float maxZoom = 3.0f;  // cues.txt
    std::vector<std::array<Vec3, 3>> shade;
    for (size_t i = 0; i + 2 < scene.indices.size(); i += 3) {
        std::array<Vec3, 3> t;
        bool low = true;
        for (int k = 0; k < 3; ++k) {
            t[k] = scene.vertices[scene.indices[i + k]].position;
            low = low && t[k].y > 1.2f && t[k].y < sceneLampBottom + 0.2f &&
                  std::fabs(t[k].x) < 2.0f;
        }
        if (low) {
            shade.push_back(t);
        }
    }
    ASSERT_FALSE(shade.empty());
    // Below the highest camera of the smallest table: it is in view from low.
    EXPECT_LT(sceneLampBottom + 0.2f, g.defs[0].cameraHeightMax);
    for (int t = 0; t < tableModelCount; ++t) {
        SCOPED_TRACE(t);
        const TableDef& def = g.defs[t];
        const float hx = 0.5f * def.tableExtentX, hz = 0.5f * def.tableExtentZ;
        int blocked = 0;
        for (int h = 0; h <= 4; ++h) {
            const float y =
                def.cameraHeightMin + (def.cameraHeightMax - def.cameraHeightMin) * h / 4;
            for (int i = 0; i <= 12; ++i) {
                for (int j = 0; j <= 8; ++j) {
                    const Vec3 eye{(hx + maxZoom) * (i / 6.0f - 1.0f), y,
                                   (hz + maxZoom) * (j / 4.0f - 1.0f)};
                    for (int a = 0; a <= 6; ++a) {
                        for (int b = 0; b <= 4; ++b) {
                            const Vec3 spot{hx * (a / 3.0f - 1.0f), def.tableHeight,
                                            hz * (b / 2.0f - 1.0f)};
                            for (const auto& tri : shade) {
                                Vec3 hit;
                                const Vec3 front =
                                    cross(sub(tri[1], tri[0]), sub(tri[2], tri[0]));
                                if (dot(front, sub(eye, tri[0])) > 0.0 &&
                                    segmentHits(eye, spot, tri[0], tri[1], tri[2], &hit)) {
                                    ++blocked;
                                }
                            }
                        }
                    }
                }
            }
        }
        EXPECT_EQ(blocked, 0);
    }
}

TEST(GenTables, SameBytesOnEveryRun)
{
    const fs::path a = fs::temp_directory_path() / ("baize_gen_tables_a_" + std::to_string(getpid()));
    const fs::path b = fs::temp_directory_path() / ("baize_gen_tables_b_" + std::to_string(getpid()));
    std::string failure;
    ASSERT_TRUE(generateInto(a, &failure)) << failure;
    ASSERT_TRUE(generateInto(b, &failure)) << failure;
    int compared = 0;
    for (const char* sub : {"tables", "scenes"}) {
        for (const auto& entry : fs::directory_iterator(a / sub)) {
            if (entry.path().extension() == ".txt") {
                continue;
            }
            fs::path other = b / sub / entry.path().filename();
            ASSERT_TRUE(fs::exists(other)) << other;
            EXPECT_EQ(readBytes(entry.path()), readBytes(other)) << entry.path().filename();
            ++compared;
        }
    }
    EXPECT_GE(compared, 3 + 3 + 1);
    fs::remove_all(a);
    fs::remove_all(b);
}

// Values no table can be made of are refused by name; odd but harmless
// ones (no pockets, one-point chains, repeated points) still build.
// Along a long cushion the lamp lights the nose above a shadow on the
// cloth: the bevel brighter than the cloth where the shadow has faded out,
// the cloth at the nose darker.
TEST_F(GenTablesTest, CushionNoseIsLitOverItsShadow)
{
    const Generated& g = generated();
    for (int t = 0; t < tableModelCount; ++t) {
        SCOPED_TRACE(t);
        const MeshData& mesh = g.tables[t];
        const TableDef& def = g.defs[t];
        ASSERT_EQ(mesh.colors.size(), mesh.vertices.size());
        const std::vector<int> cloth = clothMaterials(mesh);
        // The +z cushions' nose line: their longest straight run.
        float nose = 0.0f, longest = 0.0f;
        for (int c = 0; c < def.cushionChainCount; ++c) {
            const CushionChain& chain = def.cushionChains[c];
            for (int j = 0; j + 1 < chain.pointCount; ++j) {
                const Vec3& a = chain.points[j];
                const Vec3& b = chain.points[j + 1];
                if (a.z > 0.0f && a.z == b.z && std::fabs(b.x - a.x) > longest) {
                    longest = std::fabs(b.x - a.x);
                    nose = a.z;
                }
            }
        }
        ASSERT_GT(nose, 0.0f);
        float bevel = 0.0f, shadow = 1.0f, open = 0.0f;
        int bevels = 0, opens = 0;
        for (int which = 0; which < 2; ++which) {
            const MeshSubset& s = mesh.subsets[cloth[which]];
            for (uint32_t i = s.firstIndex; i < s.firstIndex + s.indexCount; ++i) {
                const uint32_t v = mesh.indices[i];
                const Vec3& p = mesh.vertices[v].position;
                // What the device's light makes of the colour, as the normals differ.
                const Vec3 toLight = sub(Vec3{0.0f, 5.0f, 0.0f}, p);
                const float light = mesh.colors[v].g *
                                    (float)(dot(mesh.vertices[v].normal, toLight) /
                                            std::sqrt(dot(toLight, toLight)));
                if (std::fabs(p.x) > 0.3f || p.z < 0.0f) {
                    continue;
                }
                if (which == 1 && p.y > def.tableHeight + 0.02f && p.z < nose + 0.01f) {
                    bevel += light;
                    ++bevels;
                } else if (which == 0 && std::fabs(p.z - nose) < 0.005f) {
                    shadow = std::min(shadow, light);
                } else if (which == 0 && p.y > def.tableHeight + 0.0005f &&
                           p.z < nose - 0.01f) {
                    open += light;
                    ++opens;
                }
            }
        }
        ASSERT_GT(bevels, 0);
        ASSERT_GT(opens, 0);
        EXPECT_GT(bevel / bevels, 1.3f * open / opens);
        EXPECT_LT(shadow, 0.8f * open / opens);
    }
}

// The pool tables' spots follow the table file's marks: a modder who moves
// the foot spot sees it drawn where the rules now rack.
TEST_F(GenTablesTest, PoolSpotsFollowTheMarks)
{
    const Generated& g = generated();
    TableDef def = g.defs[1];
    const Vec3 was = def.marks.footSpot;
    def.marks.footSpot = Vec3{0.4f * def.tableExtentX, 0.0f, 0.1f};
    def.marks.headStringX = -0.3f * def.tableExtentX;
    GenMesh mesh;
    ASSERT_TRUE(tabBuildTable(1, &def, 2.0f * g.radius, &mesh, nullptr));
    auto spotAt = [&](float x, float z) {
        for (const GenVertex& v : mesh.vertices) {
            if (std::fabs(v.position.y - def.tableHeight - 0.001f) < 1e-4f &&
                std::hypot(v.position.x - x, v.position.z - z) < 0.01f) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(spotAt(def.marks.footSpot.x, def.marks.footSpot.z));
    EXPECT_TRUE(spotAt(def.marks.headStringX, 0.0f));
    EXPECT_FALSE(spotAt(was.x, was.z));
}

TEST(GenTables, ValuesAreCheckedBeforeBuilding)
{
    TableDef good{};
    good.tableHeight = 0.8f;
    good.tableExtentX = 2.0f;
    good.tableExtentZ = 1.0f;
    good.pocketCount = 1;
    good.pocketRadius = 0.06f;
    good.pockets[0] = Vec3{1.0f, 0.0f, 0.5f};
    const float diameter = 0.057f;
    setReportsQuiet(1);

    struct Case {
        const char* name;
        void (*spoil)(TableDef*);
    };
    const Case bad[] = {
        {"nan height", [](TableDef* d) { d->tableHeight = std::nanf(""); }},
        {"zero extent", [](TableDef* d) { d->tableExtentX = 0.0f; }},
        {"too many pockets", [](TableDef* d) { d->pocketCount = maxPockets + 1; }},
        {"no pocket radius", [](TableDef* d) { d->pocketRadius = 0.0f; }},
        {"pocket far away", [](TableDef* d) { d->pockets[0].x = 1e30f; }},
        {"negative chains", [](TableDef* d) { d->cushionChainCount = -1; }},
        {"chain point nan",
         [](TableDef* d) {
             d->cushionChainCount = 1;
             d->cushionChains[0].pointCount = 2;
             d->cushionChains[0].points[1].x = std::nanf("");
         }},
    };
    for (const Case& c : bad) {
        TableDef def = good;
        c.spoil(&def);
        GenMesh mesh;
        int before = reportCount();
        EXPECT_FALSE(tabBuildTable(0, &def, diameter, &mesh, nullptr)) << c.name;
        EXPECT_GT(reportCount(), before) << c.name;
    }

    TableDef odd = good;
    odd.pocketCount = 0;
    odd.cushionChainCount = 3;
    odd.cushionChains[0].pointCount = 1;  // no segment
    odd.cushionChains[1].pointCount = 3;  // a repeated point
    odd.cushionChains[1].points[0] = Vec3{-0.9f, 0.0f, 0.53f};
    odd.cushionChains[1].points[1] = Vec3{-0.9f, 0.0f, 0.53f};
    odd.cushionChains[1].points[2] = Vec3{0.9f, 0.0f, 0.53f};
    odd.cushionChains[2].pointCount = 0;
    GenMesh mesh;
    TableFrame frame{};
    EXPECT_TRUE(tabBuildTable(1, &odd, diameter, &mesh, &frame));
    EXPECT_FALSE(mesh.indices.empty());
    EXPECT_FLOAT_EQ(frame.clothY, 0.8f);
    EXPECT_GT(frame.railInZ, 0.53f);
    for (size_t i = 0; i < mesh.faceMaterials.size(); ++i) {
        ASSERT_LT(mesh.faceMaterials[i], mesh.materials.size());
    }

    setReportsQuiet(0);
}

}  // namespace
