// The content generator: .x writer against the game's reader, image and WAV
// encoders against the decoders, and the shape of what it generates.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/image.h"
#include "common/status.h"
#include "formats/xfile.h"
#include "formats/png_write.h"
#include "tools/gen/gen.h"

namespace fs = std::filesystem;

namespace {

// A scratch directory of the test's own, removed afterwards.
class GenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory name carries the process id and the test's name, so separate tests and
        // concurrent runs of the suite each get their own directory.
        dir = fs::temp_directory_path() /
              ("baize_gen_test_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing first clears anything left by an earlier run with the same process id and test
        // name, so each test starts from an empty directory.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // Some tests call setReportsQuiet(1); setting it back to 0 here keeps that setting from
        // carrying into the next test.
        setReportsQuiet(0);
        fs::remove_all(dir);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

// A missing or unreadable file leaves the stream failed, so the iterator range is empty and the
// result is an empty vector.
std::vector<uint8_t> fileBytes(const std::string& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The normal is fixed at +y because the tests that use this helper compare only positions and uv.
GenVertex vertex(float x, float y, float z, float u, float v)
{
    return GenVertex{Vec3{x, y, z}, Vec3{0, 1, 0}, u, v};
}

float dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// One triangle as text: its corners' position and uv (GenVertex and
// MeshVertex share that layout), started at the smallest so a rotation of
// the same winding compares equal and a reversed one does not.
std::string corners(const void* vertices, size_t stride, const uint32_t* tri)
{
    // The float offsets below depend on this layout: position in floats 0 to 2, normal in 3 to 5,
    // u and v in 6 and 7.
    static_assert(sizeof(GenVertex) == 8 * sizeof(float) && sizeof(MeshVertex) == 8 * sizeof(float),
                  "position, normal, u, v");
    std::string c[3];
    for (int k = 0; k < 3; k++) {
        // The byte stride lets one function walk either vertex array, and tri[k] selects the
        // vertex.
        const float* f = reinterpret_cast<const float*>(static_cast<const char*>(vertices) + stride * tri[k]);
        char buf[128];
        // Rounding to five and four decimals lets corners that differ only by tiny float changes
        // through the round trip print the same, e.g. y = 0.123456f prints as 0.12346.
        std::snprintf(buf, sizeof buf, "(%.5f %.5f %.5f %.4f %.4f)", f[0], f[1], f[2], f[6], f[7]);
        c[k] = buf;
    }
    // This picks the lexicographically smallest corner, taking the earlier one on a tie, and
    // rotates the triangle to start there. For corners B, A, C with A smallest, first is 1 and the
    // text is A C B, while the reversed winding B, C, A becomes A B C.
    const int first = c[0] <= c[1] && c[0] <= c[2] ? 0 : c[1] <= c[2] ? 1 : 2;
    return c[first] + c[(first + 1) % 3] + c[(first + 2) % 3];
}

TEST_F(GenTest, XFileReadsBackWithSubsetsMaterialsAndTextures)
{
    GenMesh mesh;
    // The cloth material is added first and the plain one second, so they have indices 0 and 1.
    // The reads below expect that order to survive the round trip.
    const int cloth = genAddMaterial(&mesh, {0.65f, 0.5f, 0.25f, 1, 8, {0.1f, 0.2f, 0.3f}, {0, 0, 0}, "cloth1.jpg"});
    const int plain = genAddMaterial(&mesh, {0.2f, 0.3f, 0.4f, 1, 0, {0, 0, 0}, {0.5f, 0, 0}, ""});
    genAddVertex(&mesh, vertex(-1, 0.8f, -0.5f, 0, 0));
    genAddVertex(&mesh, vertex(1, 0.8f, -0.5f, 1, 0));
    genAddVertex(&mesh, vertex(1, 0.8f, 0.5f, 1, 1));
    genAddVertex(&mesh, vertex(-1, 0.8f, 0.5f, 0.25f, 0.75f));
    genAddVertex(&mesh, vertex(0, 0.123456f, -0.000001f, 0.5f, 0.5f));
    // Faces listed out of material order: the reader groups them.
    genAddTriangle(&mesh, plain, 0, 1, 4);
    genAddQuad(&mesh, cloth, 0, 3, 2, 1);
    const std::string file = path("quad.x");
    ASSERT_TRUE(genWriteXFile(file.c_str(), mesh));

    MeshData read;
    char error[256] = "";
    // The reader returns 0 on success, and on failure the message placed in error is streamed into
    // the assertion output.
    ASSERT_EQ(readXFile(file.c_str(), &read, error, sizeof error), 0) << error;
    EXPECT_EQ(read.vertices.size(), 5u);
    ASSERT_EQ(read.subsets.size(), 2u);
    ASSERT_EQ(read.materials.size(), 2u);
    EXPECT_STREQ(read.materials[0].textureName, "cloth1.jpg");
    EXPECT_STREQ(read.materials[1].textureName, "");
    EXPECT_FLOAT_EQ(read.materials[0].material.diffuse.g, 0.5f);
    EXPECT_FLOAT_EQ(read.materials[0].material.power, 8);
    EXPECT_FLOAT_EQ(read.materials[0].material.specular.b, 0.3f);
    EXPECT_FLOAT_EQ(read.materials[1].material.emissive.r, 0.5f);
    // The reader may reorder vertices, so compare each subset's triangles by
    // what their corners hold, in winding order.
    for (int m = 0; m < 2; m++) {
        std::vector<std::string> written, back;
        // faceMaterials holds one entry per triangle, so face f's corners start at indices[f * 3].
        for (size_t f = 0; f < mesh.faceMaterials.size(); f++)
            if (mesh.faceMaterials[f] == static_cast<uint32_t>(m))
                written.push_back(corners(&mesh.vertices[0], sizeof(GenVertex), &mesh.indices[f * 3]));
        const MeshSubset& sub = read.subsets[m];
        // A subset covers indexCount indices starting at firstIndex, three per triangle.
        for (uint32_t i = 0; i < sub.indexCount; i += 3)
            back.push_back(corners(&read.vertices[0], sizeof(MeshVertex), &read.indices[sub.firstIndex + i]));
        // Sorting makes the comparison ignore triangle order within a subset. The
        // rotation-normalised strings still catch a flipped winding or a moved corner.
        std::sort(written.begin(), written.end());
        std::sort(back.begin(), back.end());
        EXPECT_EQ(back, written) << "material " << m;
    }
}

TEST_F(GenTest, XFileWriterRefusesBrokenMeshes)
{
    struct Case {
        const char* name;
        void (*breakIt)(GenMesh*);
    };
    // Each case breaks one thing in an otherwise valid one-triangle, one-material mesh. Index 7
    // exceeds the three vertices, and material 1 exceeds the single material.
    const Case cases[] = {
        {"index past the vertices", [](GenMesh* m) { m->indices[2] = 7; }},
        {"material past the list", [](GenMesh* m) { m->faceMaterials[0] = 1; }},
        {"no materials", [](GenMesh* m) { m->materials.clear(); }},
        {"no faces", [](GenMesh* m) { m->indices.clear(), m->faceMaterials.clear(); }},
        {"quote in texture name", [](GenMesh* m) { m->materials[0].texture = "a\"b.png"; }},
    };
    setReportsQuiet(1);
    for (const Case& c : cases) {
        // A fresh mesh for each case keeps one case's damage from affecting the next.
        GenMesh mesh;
        const int m = genAddMaterial(&mesh, {1, 1, 1, 1, 0, {0, 0, 0}, {0, 0, 0}, "t.png"});
        genAddVertex(&mesh, vertex(0, 0, 0, 0, 0));
        genAddVertex(&mesh, vertex(1, 0, 0, 0, 0));
        genAddVertex(&mesh, vertex(0, 0, 1, 0, 0));
        genAddTriangle(&mesh, m, 0, 2, 1);
        c.breakIt(&mesh);
        const std::string file = path("broken.x");
        // Counting reports before and after checks that each refusal is reported and not just
        // returned as false.
        const int before = reportCount();
        EXPECT_FALSE(genWriteXFile(file.c_str(), mesh)) << c.name;
        EXPECT_GT(reportCount(), before) << c.name;
        // The same file name is used for every case, so a file left by any refused write would
        // show up here.
        EXPECT_FALSE(fs::exists(file)) << c.name;
    }
}

TEST_F(GenTest, BallTrianglesAllFaceOutward)
{
    GenMesh mesh;
    genBallMesh(&mesh, 0.028575f, 32, 24, {0.7f, 0.7f, 0.7f, 1, 0, {0, 0, 0}, {0, 0, 0}, "0ball.png"});
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // With 32 and 24 the expected count is 1408 + 64 = 1472, i.e. two triangles per cell over 32
    // columns and 22 bands, plus 32 more at each of the two ends.
    ASSERT_EQ(mesh.indices.size() / 3, static_cast<size_t>(32 * 22 * 2 + 32 * 2));
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3& a = mesh.vertices[mesh.indices[t]].position;
        const Vec3& b = mesh.vertices[mesh.indices[t + 1]].position;
        const Vec3& c = mesh.vertices[mesh.indices[t + 2]].position;
        const Vec3 n = genFaceNormal(a, b, c);
        const Vec3 centroid = {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
        // The sphere is centred at the origin, so the centroid points outward. A face normal with
        // a positive dot against it faces out, and a zero-area triangle gives a zero dot, which
        // fails.
        ASSERT_GT(dot(n, centroid), 0) << "triangle " << t / 3 << " faces inward or has no area";
    }
    for (const GenVertex& v : mesh.vertices) {
        // Every vertex lies on the sphere of radius 0.028575.
        EXPECT_NEAR(vec3Length(&v.position), 0.028575f, 1e-6);
        // Dividing by the radius makes a unit-length radial normal give exactly 1.
        EXPECT_NEAR(dot(v.normal, v.position) / 0.028575f, 1.0f, 1e-5);
    }
}

// Every generated surface is wound to face where its normals point.
TEST_F(GenTest, CueAndShadowFacesAgreeWithTheirNormals)
{
    // The cue meshes fill indices 0 to genCueCount - 1, and the one extra slot at the end holds
    // the shadow.
    std::vector<GenMesh> meshes(genCueCount + 1);
    for (int c = 0; c < genCueCount; c++)
        genCueMesh(c, &meshes[c]);
    genShadowMesh(0.05715f, &meshes[genCueCount]);
    for (size_t k = 0; k < meshes.size(); k++) {
        const GenMesh& mesh = meshes[k];
        ASSERT_FALSE(mesh.indices.empty());
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const GenVertex& a = mesh.vertices[mesh.indices[t]];
            const GenVertex& b = mesh.vertices[mesh.indices[t + 1]];
            const GenVertex& c = mesh.vertices[mesh.indices[t + 2]];
            const Vec3 n = genFaceNormal(a.position, b.position, c.position);
            // The corner normals are summed without normalising, because only the sign of the dot
            // with the face normal matters.
            const Vec3 avg = {a.normal.x + b.normal.x + c.normal.x, a.normal.y + b.normal.y + c.normal.y,
                              a.normal.z + b.normal.z + c.normal.z};
            ASSERT_GT(dot(n, avg), 0) << "mesh " << k << " triangle " << t / 3;
        }
    }
    // The shadow lies flat at y = 0, facing up, as wide as a ball.
    float widest = 0;
    for (const GenVertex& v : meshes[genCueCount].vertices) {
        // Exact comparisons hold only because the shadow's vertices are generated exactly at y = 0
        // with a normal of exactly +y.
        EXPECT_EQ(v.position.y, 0.0f);
        EXPECT_EQ(v.normal.y, 1.0f);
        widest = std::fmax(widest, std::hypot(v.position.x, v.position.z));
    }
    // The widest vertex's distance from the y axis, doubled, should equal the ball diameter of
    // 0.05715 passed in.
    EXPECT_NEAR(widest * 2, 0.05715f, 1e-4);
}

TEST_F(GenTest, CueRunsFromTheTipAtTheOriginAlongMinusZ)
{
    for (int c = 0; c < genCueCount; c++) {
        GenMesh mesh;
        genCueMesh(c, &mesh);
        // maxZ starts below any vertex, so it ends as the largest z actually present. minZ starts
        // at 0, which the tip is expected to reach anyway.
        float minZ = 0, maxZ = -10, tipRadius = 0, buttRadius = 0;
        for (const GenVertex& v : mesh.vertices) {
            minZ = std::fmin(minZ, v.position.z);
            maxZ = std::fmax(maxZ, v.position.z);
            const float r = std::hypot(v.position.x, v.position.y);
            // Radii are sampled within 1 cm of the tip and, below, within 5 cm of the butt end at
            // -1.45.
            if (v.position.z > -0.01f)
                tipRadius = std::fmax(tipRadius, r);
            if (v.position.z < -1.40f)
                buttRadius = std::fmax(buttRadius, r);
        }
        EXPECT_EQ(maxZ, 0.0f) << "cue " << c;
        EXPECT_NEAR(minZ, -1.45f, 1e-4) << "cue " << c;
        // The tip diameter should be 12 mm within 2.5 mm, and the butt diameter 30 mm within 2 mm.
        EXPECT_NEAR(tipRadius * 2, 0.012f, 0.0025f) << "cue " << c;
        EXPECT_NEAR(buttRadius * 2, 0.030f, 0.002f) << "cue " << c;
    }
}

struct Rgb8 {
    int r, g, b;
};

Rgb8 texel(const Image& im, float u, float v)
{
    // u and v in [0, 1] map to a pixel, and the min clamps u = 1 to the last column. For example,
    // with width 256, u = 0.505 gives 129.28, which becomes column 129.
    const int x = std::min(im.width - 1, static_cast<int>(u * im.width));
    const int y = std::min(im.height - 1, static_cast<int>(v * im.height));
    // Pixels are stored row by row as four bytes each, RGBA.
    const uint8_t* p = &im.rgba[(static_cast<size_t>(y) * im.width + x) * 4];
    return Rgb8{p[0], p[1], p[2]};
}

// Markings land where the sphere's mesh puts them: u = 0.5 and 0 on the
// equator face -x and +x, v = 0 and 1 are the poles.
TEST_F(GenTest, BallTexturesCarryTheirMarkings)
{
    enum Expect { white, dark, colour };
    struct Case {
        int model;
        float u, v;
        Expect expect;
    };
    const Case cases[] = {
        {0, 0.25f, 0.5f, white},   // cue ball
        {0, 0.5f, 0.1f, white},
        {0, 0.5f, 0.5f, colour},   // its red spot
        {8, 0.25f, 0.5f, dark},    // the black 8 ...
        {8, 0.55f, 0.5f, white},   // ... with its number circle on both sides
        {8, 0.05f, 0.5f, white},
        {8, 0.505f, 0.5f, dark},   // the "8" in the circle
        {3, 0.25f, 0.5f, colour},  // solid red
        {3, 0.5f, 0.02f, colour},
        {11, 0.25f, 0.5f, colour}, // stripe: coloured band, white caps
        {11, 0.5f, 0.02f, white},
        {11, 0.5f, 0.98f, white},
        {11, 0.95f, 0.5f, white},
        {16, 0.5f, 0.5f, dark},    // snooker black: no circle
        {22, 0.0f, 0.5f, colour},
    };
    // Textures are generated lazily, at most once per model, on the first case that needs that
    // model, and then reused.
    std::vector<Image> images(genBallModelCount);
    for (const Case& c : cases) {
        Image& im = images[c.model];
        if (im.rgba.empty()) {
            ASSERT_TRUE(genBallTexture(c.model, 256, 128, &im));
        }
        const Rgb8 p = texel(im, c.u, c.v);
        // White means every channel is above 200, dark means every channel is below 60, and colour
        // means the channels spread by more than 100.
        const int lo = std::min({p.r, p.g, p.b}), hi = std::max({p.r, p.g, p.b});
        const char* what = c.expect == white ? "white" : c.expect == dark ? "dark" : "colour";
        if (c.expect == white)
            EXPECT_GT(lo, 200) << "model " << c.model << " at " << c.u << "," << c.v << " not " << what;
        else if (c.expect == dark)
            EXPECT_LT(hi, 60) << "model " << c.model << " at " << c.u << "," << c.v << " not " << what;
        else
            EXPECT_GT(hi - lo, 100) << "model " << c.model << " at " << c.u << "," << c.v << " not " << what;
    }
}

// 16 doubles as the black 8 and 21 as the yellow group: one flat colour.
TEST_F(GenTest, SnookerBallsArePlain)
{
    // Comparing each byte to the same channel of the first pixel requires every pixel to be
    // identical.
    for (int model = 16; model < genBallModelCount; model++) {
        Image im;
        ASSERT_TRUE(genBallTexture(model, 64, 32, &im));
        for (size_t i = 0; i < im.rgba.size(); i++)
            ASSERT_EQ(im.rgba[i], im.rgba[i % 4]) << "model " << model;
    }
}

TEST_F(GenTest, GeneratingTwiceGivesTheSameBytes)
{
    Image a, b;
    // Two generations with the same arguments are compared after PNG encoding, so both the texture
    // and the encoder must be deterministic.
    ASSERT_TRUE(genBallTexture(13, 128, 64, &a));
    ASSERT_TRUE(genBallTexture(13, 128, 64, &b));
    std::vector<uint8_t> pngA, pngB;
    ASSERT_TRUE(encodePng(a, true, &pngA));
    ASSERT_TRUE(encodePng(b, true, &pngB));
    EXPECT_EQ(pngA, pngB);

    std::vector<int16_t> soundA, soundB;
    genSynthSound(genSoundPot, &soundA);
    genSynthSound(genSoundPot, &soundB);
    EXPECT_EQ(soundA, soundB);
}

TEST_F(GenTest, PngRoundTripKeepsSizeAndPixels)
{
    for (bool withAlpha : {false, true}) {
        // Width 5 and height 3 give 15 pixels. With i up to 14 the channels reach 238, 255, 196
        // and 140, all within a byte.
        Image im = {5, 3, {}};
        for (int i = 0; i < 15; i++) {
            const uint8_t px[4] = {static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i),
                                   static_cast<uint8_t>(i * i), static_cast<uint8_t>(withAlpha ? i * 10 : 255)};
            im.rgba.insert(im.rgba.end(), px, px + 4);
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(encodePng(im, true, &bytes));
        Image back;
        char error[256] = "";
        ASSERT_EQ(decodeImageMemory(bytes.data(), bytes.size(), "t.png", &back, error, sizeof error), 0)
            << error;
        EXPECT_EQ(back.width, 5);
        EXPECT_EQ(back.height, 3);
        // An exact byte comparison is possible because PNG is lossless, including the varying
        // alpha when withAlpha is set.
        EXPECT_EQ(back.rgba, im.rgba) << (withAlpha ? "with alpha" : "opaque");
    }
}

TEST_F(GenTest, JpegFileDecodesToItsSizeAndColour)
{
    // The buffer starts at 255 everywhere, so alpha stays opaque while the loop sets the colour
    // channels.
    Image im = {48, 16, std::vector<uint8_t>(48 * 16 * 4, 255)};
    for (size_t p = 0; p < im.rgba.size(); p += 4)
        im.rgba[p] = 30, im.rgba[p + 1] = 120, im.rgba[p + 2] = 60;
    const std::string file = path("flat.jpg");
    ASSERT_TRUE(genWriteJpeg(file.c_str(), im, 90));
    Image back;
    char error[256] = "";
    ASSERT_EQ(decodeImageFile(file.c_str(), &back, error, sizeof error), 0) << error;
    EXPECT_EQ(back.width, 48);
    EXPECT_EQ(back.height, 16);
    // Pixel 100 is row 2, column 4. JPEG is lossy, so only a tolerance of 4 is asked of the flat
    // green and blue.
    EXPECT_NEAR(back.rgba[4 * 100 + 1], 120, 4);
    EXPECT_NEAR(back.rgba[4 * 100 + 2], 60, 4);
}

TEST_F(GenTest, ImageWritersRefuseAnInconsistentImage)
{
    setReportsQuiet(1);
    // A 4 by 4 image needs 64 bytes, so 10 is inconsistent.
    const Image bad = {4, 4, std::vector<uint8_t>(10)};
    EXPECT_FALSE(genWritePng(path("bad.png").c_str(), bad));
    EXPECT_FALSE(genWriteJpeg(path("bad.jpg").c_str(), bad, 90));
    EXPECT_FALSE(fs::exists(path("bad.png")));
    const Image ok = {1, 1, {1, 2, 3, 255}};
    // A consistent image still fails when the target directory does not exist.
    EXPECT_FALSE(genWritePng(path("no/such/dir/x.png").c_str(), ok));
}

TEST_F(GenTest, WavHeaderDescribes16BitMonoPcm)
{
    const std::vector<int16_t> samples = {0, -2, 32767};
    const std::string file = path("s.wav");
    ASSERT_TRUE(genWriteWav(file.c_str(), samples, 44100));
    const std::vector<uint8_t> b = fileBytes(file);
    // The file should be a 44-byte header plus three 16-bit samples.
    ASSERT_EQ(b.size(), 44u + 6u);
    // The top byte is widened to uint32_t before shifting by 24, so bytes of 128 or more don't
    // shift into an int's sign bit.
    auto u32 = [&](size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24; };
    auto u16 = [&](size_t at) { return b[at] | b[at + 1] << 8; };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size counts everything after its own 8 bytes: 50 - 8 = 42.
    EXPECT_EQ(u32(4), 42u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 44100u);
    // The byte rate is 44100 samples times 1 channel times 2 bytes, which is 88200. The block
    // align at 32 is 2 bytes per frame.
    EXPECT_EQ(u32(28), 88200u);
    EXPECT_EQ(u16(32), 2);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(u32(40), 6u);
    // The samples start at byte 44, with 0 at 44, -2 at 46 and 32767 at 48.
    EXPECT_EQ(u16(46), 0xFFFE);  // -2, little-endian two's complement
    EXPECT_EQ(u16(48), 0x7FFF);
}

TEST_F(GenTest, SoundsAreShortNormalisedAndFadeToSilence)
{
    for (int k = 0; k < genSoundCount; k++) {
        std::vector<int16_t> s;
        genSynthSound(static_cast<GenSound>(k), &s);
        const char* name = soundFiles[k];
        ASSERT_GT(s.size(), 1000u) << name;
        // Each sound must be longer than 1000 samples but shorter than half a second at
        // genSampleRate.
        EXPECT_LT(s.size(), static_cast<size_t>(genSampleRate / 2)) << name;
        int peak = 0;
        for (int16_t v : s)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        // -1 dBFS give or take a little.
        EXPECT_NEAR(20 * std::log10(peak / 32768.0), -1.0, 0.1) << name;
        // The first sample must be near silence, and the last sample must be closer still.
        EXPECT_LT(std::abs(s.front()), 200) << name;
        EXPECT_LT(std::abs(s.back()), 50) << name;
    }
}

// A cloth tiles without a seam: across the wrap the texture changes no more
// than between neighbouring columns or rows inside it.
TEST_F(GenTest, ClothTilesWithoutSeams)
{
    for (int c = 0; c < genClothCount; c++) {
        Image im;
        genClothTexture(c, 128, &im);
        // Indexing assumes the texture is 128 by 128 pixels with four bytes each.
        auto at = [&](int x, int y, int k) { return static_cast<int>(im.rgba[(y * 128 + x) * 4 + k]); };
        double inside = 0, wrapX = 0, wrapY = 0;
        for (int i = 0; i < 128; i++) {
            for (int k = 0; k < 3; k++) {
                for (int j = 0; j < 127; j++)
                    inside += std::abs(at(j, i, k) - at(j + 1, i, k)) + std::abs(at(i, j, k) - at(i, j + 1, k));
                // The wrap sums compare the last column with the first, and below the last row
                // with the first, in the same shape as one inside pair.
                wrapX += std::abs(at(127, i, k) - at(0, i, k));
                wrapY += std::abs(at(i, 127, k) - at(i, 0, k));
            }
        }
        const double typical = inside / (2 * 127);  // one column or row pair
        EXPECT_LT(wrapX, typical * 1.5) << "cloth " << c;
        EXPECT_LT(wrapY, typical * 1.5) << "cloth " << c;
        // Requiring some grain keeps a flat texture from passing the seam checks trivially.
        EXPECT_GT(typical, 0) << "cloth " << c << " has no grain";
    }
}

TEST_F(GenTest, BallDiameterIsReadOrRefusedWithTheFileNamed)
{
    struct Case {
        const char* content;  // nullptr: no file
        bool ok;
        float diameter;
    };
    const Case cases[] = {
        {"0.05715\n", true, 0.05715f}, {"0.0525 trailing words\n", true, 0.0525f},
        {nullptr, false, 0},            {"diameter\n", false, 0},
        {"-1\n", false, 0},             {"nan\n", false, 0},
    };
    setReportsQuiet(1);
    for (const Case& c : cases) {
        // Recreating the directory for each case keeps one case's balls.txt from being read in the
        // missing-file case.
        fs::remove_all(dir / "balls");
        fs::create_directories(dir / "balls");
        if (c.content)
            std::ofstream(dir / "balls" / "balls.txt") << c.content;
        // -5 is a sentinel: a refused read must leave the output untouched.
        float d = -5;
        // The cases cover a plain number, a number followed by words, a missing file, a
        // non-number, a negative value and nan. Only the first two succeed.
        EXPECT_EQ(genReadBallDiameter(dir.c_str(), &d), c.ok) << (c.content ? c.content : "missing");
        if (c.ok) {
            EXPECT_FLOAT_EQ(d, c.diameter);
        } else {
            EXPECT_EQ(d, -5.0f);
        }
    }
}

}  // namespace
