#include "tools/gen/light_bake.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

int parseText(const std::string& text, MeshData* mesh, char* error, size_t errorSize)
{
    return readXFileMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "case.x",
                           mesh, error, errorSize);
}

std::string triangleWithColors(const char* colors)
{
    return std::string("xof 0303txt 0032\nMesh {\n3;\n0;0;0;,\n1;0;0;,\n0;1;0;;\n1;\n3;0,1,2;;\n") +
           colors + "}\n";
}

// The lit share of each corner of a cell grid over the bed, material 0.
float lightAt(const GenMesh& mesh, float x, float z)
{
    for (size_t i = 0; i < mesh.vertices.size(); i++) {
        const Vec3& p = mesh.vertices[i].position;
        if (p.x == x && p.z == z) {
            return mesh.colors[i].g;
        }
    }
    ADD_FAILURE() << "no vertex at " << x << ", " << z;
    return 0;
}

}  // namespace

TEST(VertexColors, ReadPerVertexWhiteWhereUnlistedAndRefusedOutOfRange)
{
    MeshData mesh;
    char error[256] = "";
    ASSERT_EQ(parseText(triangleWithColors(
                            "MeshVertexColors {\n2;\n0;1.0;0.5;0.25;1.0;;,\n2;0.0;0.0;1.0;0.5;;;\n}\n"),
                        &mesh, error, sizeof error),
              0)
        << error;
    ASSERT_EQ(mesh.colors.size(), mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); i++) {
        const Vec3& p = mesh.vertices[i].position;
        const Color4& c = mesh.colors[i];
        if (p.x == 1.0f) {  // vertex 1, left out of the list
            EXPECT_EQ(c.r + c.g + c.b + c.a, 4.0f);
        } else if (p.y == 1.0f) {
            EXPECT_EQ(c.b, 1.0f);
            EXPECT_EQ(c.a, 0.5f);
        } else {
            EXPECT_EQ(c.g, 0.5f);
            EXPECT_EQ(c.b, 0.25f);
        }
    }
    EXPECT_NE(parseText(triangleWithColors("MeshVertexColors {\n1;\n3;1.0;1.0;1.0;1.0;;;\n}\n"),
                        &mesh, error, sizeof error),
              0);
    EXPECT_NE(std::string(error).find("out of range"), std::string::npos) << error;
    // Without the object the mesh has no colours and lights by its materials.
    ASSERT_EQ(parseText(triangleWithColors(""), &mesh, error, sizeof error), 0) << error;
    EXPECT_TRUE(mesh.colors.empty());
}

TEST(LampBake, PoolFallsOffSplitsSharedVerticesAndSurvivesTheFile)
{
    // A 2 x 1 m bed of 0.25 m cells at cloth height 0.8, and a rail face
    // sharing the bed's edge vertices under another material.
    GenMesh mesh;
    GenMaterial cloth{};
    cloth.r = cloth.g = cloth.b = 0.6f;
    cloth.a = 1;
    GenMaterial rail = cloth;
    rail.g = 0.3f;
    const int clothMat = genAddMaterial(&mesh, cloth);
    const int railMat = genAddMaterial(&mesh, rail);
    const int nx = 8, nz = 4;
    for (int j = 0; j <= nz; j++) {
        for (int i = 0; i <= nx; i++) {
            genAddVertex(&mesh, GenVertex{{-1.0f + 0.25f * i, 0.8f, -0.5f + 0.25f * j}, {0, 1, 0}, 0, 0});
        }
    }
    for (int j = 0; j < nz; j++) {
        for (int i = 0; i < nx; i++) {
            const uint32_t a = j * (nx + 1) + i;
            genAddQuad(&mesh, clothMat, a, a + nx + 1, a + nx + 2, a + 1);
        }
    }
    genAddTriangle(&mesh, railMat, 0, 1, 2);
    const size_t before = mesh.vertices.size();
    genBakeLamp(&mesh, genTableLamp(1.0f, 0.8f), {true, false});

    EXPECT_EQ(mesh.vertices.size(), before + 3) << "the rail's three corners get their own copies";
    ASSERT_EQ(mesh.colors.size(), mesh.vertices.size());
    for (size_t t = 0; t < mesh.faceMaterials.size(); t++) {
        for (int k = 0; k < 3; k++) {
            const Color4& c = mesh.colors[mesh.indices[t * 3 + k]];
            if (mesh.faceMaterials[t] == static_cast<uint32_t>(railMat)) {
                EXPECT_EQ(c.g, 0.3f) << "an unbaked material keeps its diffuse colour";
            } else {
                EXPECT_NE(c.g, 0.3f);
            }
        }
    }
    const float middle = lightAt(mesh, 0.0f, 0.0f);
    EXPECT_GT(middle, 1.3f * lightAt(mesh, -1.0f, -0.5f));
    EXPECT_GT(middle, 1.3f * lightAt(mesh, 1.0f, 0.5f));
    EXPECT_GT(lightAt(mesh, 0.0f, 0.0f), lightAt(mesh, 0.0f, 0.5f)) << "brighter under the lamp than at the rail";
    // Below the cloth, inside a pocket, the lamp barely reaches.
    const Vec3 up{0, 1, 0};
    const GenLamp lamp = genTableLamp(1.0f, 0.8f);
    EXPECT_LT(genLampLight(lamp, Vec3{0.9f, 0.70f, 0.45f}, up),
              0.25f * genLampLight(lamp, Vec3{0.9f, 0.8f, 0.45f}, up));

    const std::string file = "/tmp/baize_lamp_bake_" + std::to_string(getpid()) + ".x";
    ASSERT_TRUE(genWriteXFile(file.c_str(), mesh));
    MeshData read;
    char error[256] = "";
    ASSERT_EQ(readXFile(file.c_str(), &read, error, sizeof error), 0) << error;
    std::remove(file.c_str());
    ASSERT_EQ(read.colors.size(), read.vertices.size());
    for (size_t i = 0; i < read.vertices.size(); i++) {
        const Vec3& p = read.vertices[i].position;
        if (p.x == 0.0f && p.z == 0.0f) {
            EXPECT_NEAR(read.colors[i].g, middle, 1e-5f);
        }
    }
}
