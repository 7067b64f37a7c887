// The billiards hall around the table: floor, panelled walls, ceiling, a
// long lamp over the table and a cue rack. Every surface faces into the room.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "common/status.h"
#include "tools/gen/gen.h"
#include "tools/gen/light_bake.h"
#include "tools/gen/scene_model.h"
#include "tools/gen/tables_geom.h"
#include "tools/gen/tables_tex.h"

namespace {

enum { matFloor, matWall, matCeiling, matShade, matDiffuser, matBrass, matRack, matCount };

struct Room {
    GenMesh* mesh;
    int mat[matCount];
};

}  // namespace

static GenMaterial sceneMaterial(float r, float g, float b, const char* texture)
{
    GenMaterial m{};
    m.r = r;
    m.g = g;
    m.b = b;
    m.a = 1.0f;
    m.texture = texture ? texture : "";
    return m;
}

// A wall split into cells so the per-vertex light falls off smoothly.
static void addWall(Room* room, P2 a, P2 b, Vec3 facing)
{
    const float cell = 0.5f;
    float length = std::hypot(b.x - a.x, b.z - a.z);
    int nu = std::max(1, (int)std::ceil(length / cell));
    int nv = (int)std::ceil(sceneRoomHeight / cell);
    for (int i = 0; i < nu; ++i) {
        float t0 = (float)i / nu, t1 = (float)(i + 1) / nu;
        for (int j = 0; j < nv; ++j) {
            float y0 = sceneRoomHeight * j / nv, y1 = sceneRoomHeight * (j + 1) / nv;
            Vec3 q[4] = {{a.x + t0 * (b.x - a.x), y0, a.z + t0 * (b.z - a.z)},
                         {a.x + t1 * (b.x - a.x), y0, a.z + t1 * (b.z - a.z)},
                         {a.x + t1 * (b.x - a.x), y1, a.z + t1 * (b.z - a.z)},
                         {a.x + t0 * (b.x - a.x), y1, a.z + t0 * (b.z - a.z)}};
            // The texture spans the full height, 1.5 m along the wall.
            float u0 = t0 * length / 1.5f, u1 = t1 * length / 1.5f;
            float v0 = 1.0f - y0 / sceneRoomHeight, v1 = 1.0f - y1 / sceneRoomHeight;
            float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
            tabAddPolygonUv(room->mesh, room->mat[matWall], q, uv, 4, facing);
        }
    }
}

// A long, flat shade over the table, flaring out from its diffuser. Every
// face of it looks down and out: from any camera over the lamp the faces
// are culled or edge-on, so the lamp never hides the table, while from
// below it shows its glow and its shade.
static void addLamp(Room* room)
{
    // Half sizes of the diffuser, the ring round it and the shade's rim,
    // rising 20 degrees from the horizontal.
    const float hx[3] = {0.90f, 0.95f, 1.08f};
    const float hz[3] = {0.16f, 0.21f, 0.34f};
    const float slope = 0.364f;  // tan 20 degrees
    const float y[3] = {sceneLampBottom, sceneLampBottom + 0.05f * slope,
                        sceneLampBottom + 0.18f * slope};
    PlanarUv uv{{1, 0, 0}, 0.0f, {0, 0, 1}, 0.0f};
    auto corner = [&](int ring, int k) {
        const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
        return Vec3{sx[k] * hx[ring], y[ring], sz[k] * hz[ring]};
    };
    for (int ring = 0; ring < 2; ++ring) {
        const int material = ring == 0 ? room->mat[matBrass] : room->mat[matShade];
        for (int k = 0; k < 4; ++k) {
            int n = (k + 1) % 4;
            // Sides run -z, +x, +z, -x starting from corner k.
            const Vec3 out[4] = {{0, -2.75f, -1}, {1, -2.75f, 0}, {0, -2.75f, 1}, {-1, -2.75f, 0}};
            Vec3 q[4] = {corner(ring, k), corner(ring, n), corner(ring + 1, n),
                         corner(ring + 1, k)};
            tabAddPolygon(room->mesh, material, q, 4, out[k], uv);
        }
    }
    Vec3 glow[4] = {corner(0, 0), corner(0, 1), corner(0, 2), corner(0, 3)};
    tabAddPolygon(room->mesh, room->mat[matDiffuser], glow, 4, Vec3{0, -1, 0}, uv);
    // Two thin rods up to the ceiling.
    const float topY = y[2];
    for (int side = -1; side <= 1; side += 2) {
        float x = side * 0.6f;
        const float r = 0.004f;
        tabAddBox(room->mesh, room->mat[matBrass], Vec3{x - r, topY, -r},
                  Vec3{x + r, sceneRoomHeight, r}, 1 | 2 | 16 | 32, false, 1.0f);
        tabAddBox(room->mesh, room->mat[matBrass],
                  Vec3{x - 0.04f, sceneRoomHeight - 0.02f, -0.04f},
                  Vec3{x + 0.04f, sceneRoomHeight, 0.04f}, 1 | 2 | 4 | 16 | 32, false, 1.0f);
    }
}

// A wall rack of cues on the far (+x) wall.
static void addCueRack(Room* room)
{
    const float wallX = sceneRoomHalfX;
    const float x = wallX - 0.04f;
    tabAddBox(room->mesh, room->mat[matRack], Vec3{x, 1.35f, -0.5f}, Vec3{wallX, 1.45f, 0.5f},
              1 | 4 | 8 | 16 | 32, false, 0.5f);
    tabAddBox(room->mesh, room->mat[matRack], Vec3{x, 0.10f, -0.5f}, Vec3{wallX, 0.18f, 0.5f},
              1 | 4 | 8 | 16 | 32, false, 0.5f);
    for (int k = 0; k < 7; ++k) {
        float z = -0.42f + 0.14f * k;
        const float ys[] = {0.14f, 0.15f, 0.85f, 1.55f, 1.56f};
        const float rs[] = {0.0f, 0.016f, 0.013f, 0.0065f, 0.0f};
        tabAddLatheY(room->mesh, room->mat[matRack], Vec3{wallX - 0.06f, 0.0f, z}, ys, rs, 5, 8,
                     0.5f);
    }
}

bool sceneBuild(GenMesh* mesh)
{
    Room room{};
    room.mesh = mesh;
    // The room stays in the lamp's shadow: darker than the table it frames.
    room.mat[matFloor] = genAddMaterial(mesh, sceneMaterial(0.50f, 0.47f, 0.44f, "scene_floor.jpg"));
    room.mat[matWall] = genAddMaterial(mesh, sceneMaterial(0.62f, 0.58f, 0.54f, "scene_wall.jpg"));
    room.mat[matCeiling] = genAddMaterial(mesh, sceneMaterial(0.30f, 0.30f, 0.30f, "scene_ceiling.jpg"));
    GenMaterial shade = sceneMaterial(0.05f, 0.16f, 0.08f, nullptr);
    shade.emissive[0] = 0.04f;
    shade.emissive[1] = 0.16f;
    shade.emissive[2] = 0.08f;
    room.mat[matShade] = genAddMaterial(mesh, shade);
    GenMaterial diffuser = sceneMaterial(0.0f, 0.0f, 0.0f, nullptr);
    diffuser.emissive[0] = 0.95f;
    diffuser.emissive[1] = 0.88f;
    diffuser.emissive[2] = 0.70f;
    room.mat[matDiffuser] = genAddMaterial(mesh, diffuser);
    room.mat[matBrass] = genAddMaterial(mesh, sceneMaterial(0.62f, 0.48f, 0.20f, nullptr));
    room.mat[matRack] = genAddMaterial(mesh, sceneMaterial(0.7f, 0.7f, 0.7f, "scene_rack.jpg"));

    const float hx = sceneRoomHalfX, hz = sceneRoomHalfZ, h = sceneRoomHeight;
    tabAddPlaneWithHoles(mesh, room.mat[matFloor], -hx, -hz, hx, hz, 0.0f, true, 0.5f, nullptr, 0,
                         PlanarUv{{0.5f, 0, 0}, 0.0f, {0, 0, 0.5f}, 0.0f});
    tabAddPlaneWithHoles(mesh, room.mat[matCeiling], -hx, -hz, hx, hz, h, false, 0.5f, nullptr, 0,
                         PlanarUv{{0.5f, 0, 0}, 0.0f, {0, 0, 0.5f}, 0.0f});
    addWall(&room, P2{-hx, -hz}, P2{hx, -hz}, Vec3{0, 0, 1});
    addWall(&room, P2{hx, hz}, P2{-hx, hz}, Vec3{0, 0, -1});
    addWall(&room, P2{hx, -hz}, P2{hx, hz}, Vec3{-1, 0, 0});
    addWall(&room, P2{-hx, hz}, P2{-hx, -hz}, Vec3{1, 0, 0});
    addLamp(&room);
    addCueRack(&room);
    // The lamp of the middle table; the shade and its glow keep their own light.
    std::vector<bool> bake(mesh->materials.size(), true);
    bake[room.mat[matShade]] = false;
    bake[room.mat[matDiffuser]] = false;
    genBakeLamp(mesh, genTableLamp(1.3f, 0.8f), bake);
    return true;
}

bool genScene(const char* outDir)
{
    std::string dir = std::string(outDir) + "/scenes/";
    struct stat st;
    if (mkdir(dir.c_str(), 0755) != 0 && !(stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        reportError("%s: cannot create directory", dir.c_str());
        return false;
    }
    Image image;
    tabFloorTexture(512, &image);
    if (!genWriteJpeg((dir + "scene_floor.jpg").c_str(), image, 90)) {
        return false;
    }
    tabWallTexture(256, 512, &image);
    if (!genWriteJpeg((dir + "scene_wall.jpg").c_str(), image, 90)) {
        return false;
    }
    tabCeilingTexture(256, &image);
    if (!genWriteJpeg((dir + "scene_ceiling.jpg").c_str(), image, 90)) {
        return false;
    }
    tabWoodTexture(1, 256, 128, &image);
    if (!genWriteJpeg((dir + "scene_rack.jpg").c_str(), image, 90)) {
        return false;
    }
    GenMesh mesh;
    char name[64];
    modelPath(name, sizeof name, modelScene, 0);
    return sceneBuild(&mesh) && genWriteXFile((std::string(outDir) + "/" + name).c_str(), mesh);
}
