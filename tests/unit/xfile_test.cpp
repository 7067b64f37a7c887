#include "formats/xfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/read_file.h"
#include "common/status.h"

namespace {

std::string fixture(const char* name)
{
    return std::string(BAIZE_FIXTURES) + "/x/" + name;
}

std::vector<uint8_t> fixtureBytes(const char* name)
{
    std::vector<uint8_t> bytes;
    char error[512];
    if (readWholeFile(fixture(name).c_str(), &bytes, error, sizeof error) != 0) {
        ADD_FAILURE() << "missing fixture " << error;
    }
    return bytes;
}

MeshData loadFixture(const char* name)
{
    MeshData mesh;
    char error[512];
    EXPECT_EQ(readXFile(fixture(name).c_str(), &mesh, error, sizeof error), S_OK_STATUS) << error;
    return mesh;
}

int parseText(const std::string& text, MeshData* mesh, char* error, size_t errorSize)
{
    return readXFileMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "case.x",
                           mesh, error, errorSize);
}

void expectVec(const Vec3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

// Positions of triangle t of a subset, in index order.
const Vec3& corner(const MeshData& m, const MeshSubset& s, int t, int k)
{
    return m.vertices[m.indices[s.firstIndex + 3 * t + k]].position;
}

void expectSameMesh(const MeshData& a, const MeshData& b)
{
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    ASSERT_EQ(a.indices, b.indices);
    ASSERT_EQ(a.subsets.size(), b.subsets.size());
    ASSERT_EQ(a.materials.size(), b.materials.size());
    EXPECT_EQ(std::memcmp(a.vertices.data(), b.vertices.data(),
                          a.vertices.size() * sizeof(MeshVertex)), 0);
    for (size_t i = 0; i < a.subsets.size(); i++) {
        EXPECT_EQ(a.subsets[i].firstIndex, b.subsets[i].firstIndex);
        EXPECT_EQ(a.subsets[i].indexCount, b.subsets[i].indexCount);
        EXPECT_EQ(std::memcmp(&a.materials[i].material, &b.materials[i].material,
                              sizeof(Material)), 0);
        EXPECT_STREQ(a.materials[i].textureName, b.materials[i].textureName);
    }
}

TEST(XFile, NestedFramesTransformAndMaterialListsConcatenate)
{
    const MeshData m = loadFixture("frames.x");
    ASSERT_EQ(m.materials.size(), 3u);
    ASSERT_EQ(m.subsets.size(), 3u);
    EXPECT_EQ(m.materials[0].material.diffuse.r, 1.0f);  // Red, first mesh
    EXPECT_EQ(m.materials[0].material.power, 5.0f);
    EXPECT_EQ(m.materials[1].material.diffuse.g, 1.0f);  // Green
    EXPECT_EQ(m.materials[2].material.diffuse.b, 1.0f);  // Blue
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(m.subsets[i].firstIndex, 3u * i);
        EXPECT_EQ(m.subsets[i].indexCount, 3u);
    }
    // 3 corners of the flat-shaded triangle, 4 quad corners sharing one normal.
    EXPECT_EQ(m.vertices.size(), 7u);

    // First mesh: outer translation only; its computed normal faces +z.
    const MeshSubset& red = m.subsets[0];
    expectVec(corner(m, red, 0, 0), 10, 0, 0);
    expectVec(corner(m, red, 0, 1), 11, 0, 0);
    expectVec(corner(m, red, 0, 2), 10, 1, 0);
    expectVec(m.vertices[m.indices[0]].normal, 0, 0, 1);

    // Second mesh: inner transform first, then the outer one. Its face 1
    // (corners 0, 2, 3) uses material 0 of its list, which is Green.
    const MeshSubset& green = m.subsets[1];
    expectVec(corner(m, green, 0, 0), 10, 5, 2);
    expectVec(corner(m, green, 0, 1), 10, 5, -2);
    expectVec(corner(m, green, 0, 2), 10, 3, 0);
    // (0, 0, -1) through the scaled turn, renormalised.
    expectVec(m.vertices[m.indices[green.firstIndex]].normal, 1, 0, 0);
    expectVec(corner(m, m.subsets[2], 0, 1), 10, 7, 0);
}

TEST(XFile, NoMaterialsGivesOneGreySubsetAndPolygonsFan)
{
    const MeshData m = loadFixture("plain.x");
    ASSERT_EQ(m.materials.size(), 1u);
    ASSERT_EQ(m.subsets.size(), 1u);
    const MaterialEntry& e = m.materials[0];
    EXPECT_EQ(e.material.diffuse.r, 0.5f);
    EXPECT_EQ(e.material.diffuse.g, 0.5f);
    EXPECT_EQ(e.material.diffuse.b, 0.5f);
    EXPECT_EQ(e.material.diffuse.a, 0.0f);
    EXPECT_EQ(std::memcmp(&e.material.specular, &e.material.diffuse, sizeof(Color4)), 0);
    const Color4 zero{0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&e.material.ambient, &zero, sizeof zero), 0);
    EXPECT_EQ(std::memcmp(&e.material.emissive, &zero, sizeof zero), 0);
    EXPECT_EQ(e.material.power, 0.0f);
    EXPECT_STREQ(e.textureName, "");

    // Pentagon 0..4 as the fan (0 1 2) (0 2 3) (0 3 4), winding kept.
    const MeshSubset& s = m.subsets[0];
    EXPECT_EQ(s.firstIndex, 0u);
    ASSERT_EQ(s.indexCount, 9u);
    const float xs[5] = {0, 2, 1, -1, -2};
    const int fan[3][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}};
    for (int t = 0; t < 3; t++) {
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(corner(m, s, t, k).x, xs[fan[t][k]]) << "triangle " << t << " corner " << k;
        }
    }
    // Clockwise seen from -z, so the computed normal points to -z; the
    // shared face normal lets the five corners stay five vertices.
    EXPECT_EQ(m.vertices.size(), 5u);
    for (const MeshVertex& v : m.vertices) {
        expectVec(v.normal, 0, 0, -1);
    }
}

TEST(XFile, TextureNamesReferencesAndOneFaceIndexForAll)
{
    const MeshData m = loadFixture("textured.x");
    ASSERT_EQ(m.materials.size(), 3u);
    EXPECT_STREQ(m.materials[0].textureName, "cloth1.jpg");
    EXPECT_STREQ(m.materials[1].textureName, "wood.png");
    EXPECT_STREQ(m.materials[2].textureName, "wood.png");
    EXPECT_EQ(m.materials[1].material.diffuse.r, 0.6f);
    EXPECT_EQ(m.materials[2].material.power, 12.0f);
    // The single face index 2 applies to both faces.
    EXPECT_EQ(m.subsets[0].indexCount, 0u);
    EXPECT_EQ(m.subsets[1].indexCount, 0u);
    EXPECT_EQ(m.subsets[2].indexCount, 6u);
    EXPECT_EQ(m.subsets[2].firstIndex, 0u);
    // Texture coordinates follow the position.
    const MeshVertex& v = m.vertices[m.indices[1]];
    expectVec(v.position, 0, 0, 1);
    EXPECT_EQ(v.u, 0.0f);
    EXPECT_EQ(v.v, 1.0f);
}

TEST(XFile, EveryEncodingReadsTheSameMesh)
{
    const MeshData text = loadFixture("quad_txt.x");
    ASSERT_EQ(text.materials.size(), 2u);
    EXPECT_STREQ(text.materials[0].textureName, "felt.jpg");
    EXPECT_EQ(text.materials[0].material.specular.g, 0.2f);
    EXPECT_EQ(text.materials[0].material.emissive.b, 0.5f);
    EXPECT_EQ(text.materials[1].material.power, 2.5f);
    EXPECT_EQ(text.subsets[0].indexCount, 3u);
    EXPECT_EQ(text.subsets[1].indexCount, 3u);
    // Two faces with opposite normals share positions 0 and 2.
    ASSERT_EQ(text.vertices.size(), 6u);
    const MeshVertex& v = text.vertices[text.indices[0]];
    expectVec(v.position, 1, 0, -4);  // (-1, 0, -1) moved by the frame's (2, 0, -3)
    expectVec(v.normal, 0, 1, 0);
    EXPECT_EQ(v.v, 1.0f);
    expectVec(text.vertices[text.indices[3]].normal, 0, -1, 0);

    for (const char* name : {"quad_bin.x", "quad_bin64.x", "quad_tzip.x", "quad_bzip.x"}) {
        SCOPED_TRACE(name);
        expectSameMesh(loadFixture(name), text);
    }
}

TEST(XFile, MaterialNamedInsideAFrameIsFoundFromANestedMesh)
{
    const MeshData m = loadFixture("frame_material_bin.x");
    ASSERT_EQ(m.materials.size(), 1u);
    EXPECT_EQ(m.materials[0].material.diffuse.r, 1.0f);
    EXPECT_EQ(m.materials[0].material.diffuse.g, 0.0f);
    EXPECT_EQ(m.materials[0].material.power, 4.0f);
    ASSERT_EQ(m.subsets.size(), 1u);
    EXPECT_EQ(m.subsets[0].indexCount, 3u);
}

#define HEAD "xof 0303txt 0032\n"
#define TRI_START "Mesh {\n3;\n0;0;0;, 1;0;0;, 0;1;0;;\n"

TEST(XFile, NumbersReadAsTheCLibraryRoundsThem)
{
    // Short decimals take a fast path, the rest strtod; both must agree.
    const char* numbers[] = {"0.1",        "-2.5e-3", "1",    "+7",       "3.4e38",      "1e30",
                             "0.30000001", "-0",      "1E-7", "123456789012345678", ".5",
                             "5.",         "1e-45",   "0.000000000000000000000000123"};
    const size_t n = sizeof numbers / sizeof numbers[0];
    std::string text = HEAD "Mesh {\n" + std::to_string(n) + ";\n";
    for (const char* number : numbers) {
        text += std::string(number) + ";0;0;,\n";
    }
    text += "1;\n" + std::to_string(n) + ";";
    for (size_t i = 0; i < n; i++) {
        text += std::to_string(i) + (i + 1 < n ? "," : ";;\n}\n");
    }
    MeshData mesh;
    char error[512];
    ASSERT_EQ(parseText(text, &mesh, error, sizeof error), S_OK_STATUS) << error;
    ASSERT_EQ(mesh.vertices.size(), n);  // collinear corners share one (zero) normal
    for (size_t i = 0; i < n; i++) {
        EXPECT_EQ(mesh.vertices[i].position.x, static_cast<float>(std::strtod(numbers[i], nullptr)))
            << numbers[i];
    }
}

struct BrokenText {
    const char* what;
    const char* text;
    const char* where;    // expected start of the message
    const char* message;  // expected part of it
};

const BrokenText brokenTexts[] = {
    {"bad header", "xof 0303abc 0032\n", "case.x: offset 8:", "unknown format"},
    {"not a .x file", "hello, world, this is text", "case.x: offset 0:", "bad header"},
    {"bad float size", "xof 0303txt 0016\n", "case.x: offset 12:", "float size"},
    {"truncated", HEAD TRI_START "1;\n3;0,1", "case.x:6:", "unexpected end of file"},
    {"index out of range", HEAD TRI_START "1;\n3;0,1,3;;\n}\n", "case.x:6:",
     "vertex index 3 out of range"},
    {"face count past the end", HEAD TRI_START "400;\n3;0,1,2;;\n}\n", "case.x:5:",
     "face count 400 is more than the file holds"},
    {"absurd vertex count", HEAD "Mesh {\n4000000000;\n", "case.x:3:",
     "vertex count 4000000000"},
    {"two-cornered face", HEAD TRI_START "1;\n2;0,1;;\n}\n", "case.x:6:", "needs at least 3"},
    {"missing '}'", HEAD TRI_START "1;\n3;0,1,2;;\n", "case.x:7:", "missing '}'"},
    {"extra '}'", HEAD TRI_START "1;\n3;0,1,2;;\n}\n}\n", "case.x:8:", "without a matching"},
    {"bad number", HEAD "Mesh {\n3;\n0;0;0x;", "case.x:4:", "expected a number, found '0x'"},
    {"negative count", HEAD "Mesh {\n-3;\n", "case.x:3:", "expected an integer"},
    {"number beyond float", HEAD "Mesh {\n1;\n1e39;", "case.x:4:", "found '1e39'"},
    {"dangling exponent", HEAD "Mesh {\n1;\n1e;", "case.x:4:", "found '1e'"},
    {"unterminated string", HEAD "Material M { 1;1;1;1;; 1; 0;0;0;; 0;0;0;;\n"
                            "TextureFilename { \"a.png; } }\n",
     "case.x:3:", "unterminated string"},
    {"unknown material", HEAD TRI_START "1;\n3;0,1,2;;\nMeshMaterialList { 1; 1; 0;; { Nope } }\n}\n",
     "case.x:7:", "unknown material 'Nope'"},
    {"material index out of range",
     HEAD TRI_START "1;\n3;0,1,2;;\nMeshMaterialList { 1; 1; 1;; }\n}\n", "case.x:7:",
     "material index 1 out of range"},
    {"fewer materials than declared",
     HEAD TRI_START "1;\n3;0,1,2;;\nMeshMaterialList { 2; 1; 0;;\n"
                    "Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; } }\n}\n",
     "case.x:8:", "declares 2 materials but holds 1"},
    {"normal faces disagree",
     HEAD TRI_START "1;\n3;0,1,2;;\nMeshNormals { 1; 0;1;0;; 2; 3;0,0,0;, 3;0,0,0;; }\n}\n",
     "case.x:7:", "normals give 2 faces"},
    {"normal index out of range",
     HEAD TRI_START "1;\n3;0,1,2;;\nMeshNormals { 1; 0;1;0;; 1; 3;0,0,1;; }\n}\n", "case.x:7:",
     "normal index 1 out of range"},
    {"texture coordinates short",
     HEAD TRI_START "1;\n3;0,1,2;;\nMeshTextureCoords { 2; 0;0;, 1;1;; }\n}\n", "case.x:7:",
     "2 texture coordinates for 3 vertices"},
    {"no geometry", HEAD "Header { 1; 0; 1; }\nMaterial M { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; }\n",
     "case.x:", "no geometry"},
    {"empty mesh only", HEAD "Mesh { 0;; 0;; }\n", "case.x:", "no geometry"},
};

TEST(XFile, BrokenTextNamesFileAndLine)
{
    for (const BrokenText& c : brokenTexts) {
        SCOPED_TRACE(c.what);
        MeshData mesh;
        char error[512] = "untouched";
        EXPECT_EQ(parseText(c.text, &mesh, error, sizeof error), E_FAIL);
        EXPECT_EQ(std::strncmp(error, c.where, std::strlen(c.where)), 0) << error;
        EXPECT_NE(std::strstr(error, c.message), nullptr) << error;
    }
}

TEST(XFile, TextureNameLongerThanTheBufferIsRefused)
{
    const std::string name(maxTextureName, 'a');
    const std::string text = HEAD TRI_START "1;\n3;0,1,2;;\nMeshMaterialList { 1; 1; 0;;\n"
                                            "Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;;\n"
                                            "TextureFilename { \"" + name + "\"; } } }\n}\n";
    MeshData mesh;
    char error[512];
    EXPECT_EQ(parseText(text, &mesh, error, sizeof error), E_FAIL);
    EXPECT_NE(std::strstr(error, "case.x:9: texture file name of 260 characters is too long"),
              nullptr) << error;
    // One shorter fits, with its terminator.
    const std::string fits = HEAD TRI_START "1;\n3;0,1,2;;\nMeshMaterialList { 1; 1; 0;;\n"
                                            "Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;;\n"
                                            "TextureFilename { \"" + name.substr(1) + "\"; } } }\n}\n";
    ASSERT_EQ(parseText(fits, &mesh, error, sizeof error), S_OK_STATUS) << error;
    EXPECT_EQ(std::strlen(mesh.materials[0].textureName), size_t{maxTextureName - 1});
}

// Builds binary-encoded files token by token.
struct BinaryWriter {
    std::vector<uint8_t> bytes;
    BinaryWriter() { append("xof 0303bin 0032", 16); }
    void append(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void u16(uint16_t v) { append(&v, 2); }
    void u32(uint32_t v) { append(&v, 4); }
    void name(const char* s)
    {
        u16(1);
        u32(static_cast<uint32_t>(std::strlen(s)));
        append(s, std::strlen(s));
    }
    void ints(std::initializer_list<uint32_t> v)
    {
        u16(6);
        u32(static_cast<uint32_t>(v.size()));
        for (uint32_t x : v) {
            u32(x);
        }
    }
    void floats(uint32_t declared, std::initializer_list<float> v)
    {
        u16(7);
        u32(declared);
        for (float x : v) {
            append(&x, 4);
        }
    }
};

int parseBytes(const std::vector<uint8_t>& b, const char* name, MeshData* mesh, char* error,
               size_t errorSize)
{
    return readXFileMemory(b.data(), b.size(), name, mesh, error, errorSize);
}

TEST(XFile, BrokenBinaryNamesFileAndOffset)
{
    MeshData mesh;
    char error[512];
    {
        BinaryWriter w;
        w.name("Mesh");
        w.u16(10);
        w.ints({3});
        const size_t listAt = w.bytes.size();
        w.floats(1000, {0, 0, 0});
        ASSERT_EQ(parseBytes(w.bytes, "list.x", &mesh, error, sizeof error), E_FAIL);
        const std::string expected =
            "list.x: offset " + std::to_string(listAt) + ": list of 1000 numbers runs past the end";
        EXPECT_NE(std::strstr(error, expected.c_str()), nullptr) << error;
    }
    {
        BinaryWriter w;
        w.name("Mesh");
        w.u16(10);
        w.ints({3});
        w.floats(9, {0, 0, 0, 1, 0, 0, 0, 1, 0});
        const size_t faceAt = w.bytes.size() + 2 + 4 + 4 * 3;  // the index 7
        w.ints({1, 3, 0, 7, 2});
        w.u16(11);
        ASSERT_EQ(parseBytes(w.bytes, "index.x", &mesh, error, sizeof error), E_FAIL);
        const std::string expected = "index.x: offset " + std::to_string(faceAt) +
                                     ": vertex index 7 out of range (3 vertices)";
        EXPECT_NE(std::strstr(error, expected.c_str()), nullptr) << error;
    }
    {
        BinaryWriter w;
        w.u16(99);
        ASSERT_EQ(parseBytes(w.bytes, "token.x", &mesh, error, sizeof error), E_FAIL);
        EXPECT_STREQ(error, "token.x: offset 16: unknown token 99");
    }
}

TEST(XFile, BrokenCompressedBodies)
{
    const std::vector<uint8_t> good = fixtureBytes("quad_tzip.x");
    ASSERT_GT(good.size(), 30u);
    MeshData mesh;
    char error[512];
    struct Patch {
        size_t at;
        uint8_t value;
        const char* message;
    } patches[] = {
        {16, 0x00, "inflated size"},                    // total size
        {21, 0x00, "offset 20: block size 0 out of range"},
        {24, 'X', "offset 24: missing CK"},
        {22, 0xff, "offset 20: compressed block size"},  // past the end
        {30, 0xff, "offset 20: corrupt compressed block"},
    };
    for (const Patch& p : patches) {
        SCOPED_TRACE(p.message);
        std::vector<uint8_t> bad = good;
        bad[p.at] = p.value;
        if (p.at == 22) {
            bad[23] = 0xff;
        }
        EXPECT_EQ(parseBytes(bad, "z.x", &mesh, error, sizeof error), E_FAIL);
        EXPECT_EQ(std::strncmp(error, "z.x: offset ", 12), 0) << error;
        EXPECT_NE(std::strstr(error, p.message), nullptr) << error;
    }
}

// Every cut of every encoding either fails with a located message or, for
// text that only lost trailing blanks, still loads; nothing reads past the
// cut (the sanitizer build checks that).
TEST(XFile, EveryTruncationFailsCleanly)
{
    for (const char* name : {"quad_txt.x", "quad_bin.x", "quad_bin64.x", "quad_tzip.x",
                             "quad_bzip.x", "frames.x"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> full = fixtureBytes(name);
        const bool text = std::strcmp(name, "quad_txt.x") == 0 || std::strcmp(name, "frames.x") == 0;
        for (size_t n = 0; n < full.size(); n++) {
            // A copy of exactly n bytes, so a read past it is caught.
            std::vector<uint8_t> cut(full.begin(), full.begin() + n);
            MeshData mesh;
            char error[512] = "";
            const int status = readXFileMemory(cut.data(), cut.size(), "cut.x", &mesh, error,
                                               sizeof error);
            if (text && n + 2 >= full.size()) {
                continue;  // only the last '}' or newline is missing
            }
            ASSERT_EQ(status, E_FAIL) << "cut at " << n;
            ASSERT_EQ(std::strncmp(error, "cut.x:", 6), 0) << error;
        }
    }
}

TEST(XFile, MissingFileNamesIt)
{
    MeshData mesh;
    char error[512];
    const std::string path = fixture("no_such_model.x");
    EXPECT_EQ(readXFile(path.c_str(), &mesh, error, sizeof error), E_FAIL);
    EXPECT_NE(std::strstr(error, path.c_str()), nullptr) << error;
}

TEST(XFile, SmallErrorBufferIsNotOverrun)
{
    char error[12];
    std::memset(error, '#', sizeof error);
    MeshData mesh;
    EXPECT_EQ(parseText(HEAD "Mesh {\n-3;\n", &mesh, error, 8), E_FAIL);
    EXPECT_EQ(std::strlen(error), 7u);
    EXPECT_EQ(error[8], '#');
}

}  // namespace
