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

// Long shade over the table, open at the top and without inner faces so a
// camera above it looks straight through to the table.
static void addLamp(Room* room)
{
    const float bottomY = sceneLampBottom, topY = sceneLampBottom + 0.12f;
    const float bx = 0.95f, bz = 0.30f;  // half sizes at the bottom
    const float tx = 0.85f, tz = 0.20f;  // and at the top
    Vec3 lo[4] = {{-bx, bottomY, -bz}, {bx, bottomY, -bz}, {bx, bottomY, bz}, {-bx, bottomY, bz}};
    Vec3 hi[4] = {{-tx, topY, -tz}, {tx, topY, -tz}, {tx, topY, tz}, {-tx, topY, tz}};
    const Vec3 out[4] = {{0, 0.3f, -1}, {1, 0.3f, 0}, {0, 0.3f, 1}, {-1, 0.3f, 0}};
    PlanarUv uv{{1, 0, 0}, 0.0f, {0, -1, 0}, 0.0f};
    for (int k = 0; k < 4; ++k) {
        int n = (k + 1) % 4;
        // Sides run -z, +x, +z, -x starting from corner k.
        Vec3 side[4] = {lo[k], lo[n], hi[n], hi[k]};
        tabAddPolygon(room->mesh, room->mat[matShade], side, 4, out[k], uv);
        // A brass band round the rim.
        Vec3 rim[4] = {lo[k], lo[n], tvAdd(lo[n], Vec3{0, 0.025f, 0}),
                       tvAdd(lo[k], Vec3{0, 0.025f, 0})};
        rim[0] = tvAdd(rim[0], tvScale(tvNormalize(Vec3{out[k].x, 0, out[k].z}), 0.003f));
        rim[1] = tvAdd(rim[1], tvScale(tvNormalize(Vec3{out[k].x, 0, out[k].z}), 0.003f));
        rim[2] = tvAdd(rim[2], tvScale(tvNormalize(Vec3{out[k].x, 0, out[k].z}), 0.003f));
        rim[3] = tvAdd(rim[3], tvScale(tvNormalize(Vec3{out[k].x, 0, out[k].z}), 0.003f));
        tabAddPolygon(room->mesh, room->mat[matBrass], rim, 4, out[k], uv);
    }
    // The glowing diffuser, a little inside the rim.
    Vec3 glow[4] = {{-bx + 0.01f, bottomY + 0.01f, -bz + 0.01f},
                    {bx - 0.01f, bottomY + 0.01f, -bz + 0.01f},
                    {bx - 0.01f, bottomY + 0.01f, bz - 0.01f},
                    {-bx + 0.01f, bottomY + 0.01f, bz - 0.01f}};
    tabAddPolygon(room->mesh, room->mat[matDiffuser], glow, 4, Vec3{0, -1, 0}, uv);
    // Two rods up to the ceiling.
    for (int side = -1; side <= 1; side += 2) {
        float x = side * 0.6f;
        tabAddBox(room->mesh, room->mat[matBrass], Vec3{x - 0.008f, topY, -0.008f},
                  Vec3{x + 0.008f, sceneRoomHeight, 0.008f}, 1 | 2 | 16 | 32, false, 1.0f);
        tabAddBox(room->mesh, room->mat[matBrass], Vec3{x - 0.05f, sceneRoomHeight - 0.02f, -0.05f},
                  Vec3{x + 0.05f, sceneRoomHeight, 0.05f}, 1 | 2 | 4 | 16 | 32, false, 1.0f);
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
    room.mat[matShade] = genAddMaterial(mesh, sceneMaterial(0.10f, 0.32f, 0.16f, nullptr));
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
