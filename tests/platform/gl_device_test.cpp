// The OpenGL device, off screen: pictures read back from the frame.
#include "platform/device.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const int side = 64;
const uint32_t background = 0xFFC8C8FA;

struct Rgb {
    int r, g, b;
};

// One device for the whole suite: contexts are slow to make under llvmpipe.
class GlDeviceTest : public ::testing::Test {
protected:
    static GraphicsDevice* device;

    static void SetUpTestSuite()
    {
        char error[256] = "";
        ASSERT_EQ(platformInit(1, error, sizeof error), 0) << error;
        ASSERT_EQ(platformCreateMainWindow("test", 0, 0, side, side, error, sizeof error), 0)
            << error;
        device = platformCreateDevice(1, 0, 0, error, sizeof error);
        ASSERT_NE(device, nullptr) << error;
        device->setFrameCapture(1);
    }

    static void TearDownTestSuite()
    {
        platformReleaseDevice(device);
        device = nullptr;
        platformShutdown();
    }

    void SetUp() override
    {
        ASSERT_NE(device, nullptr);
        Mat4 identity;
        matIdentity(&identity);
        device->setTransform(transformWorld, &identity);
        device->setTransform(transformView, &identity);
        device->setTransform(transformProjection, &identity);
        device->setRenderState(renderStateFillMode, fillSolid);
        device->setRenderState(renderStateZEnable, 1);
        device->setRenderState(renderStateAmbient, 0);
        device->lightEnable(0, 0);
        device->setTexture(0, nullptr);
        device->clear(background, 1.0f, 0);
    }

    void TearDown() override
    {
        for (GpuMesh* mesh : meshes) {
            device->releaseMesh(mesh);
        }
    }

    // A flat-coloured material: emissive only, so lighting adds nothing.
    static void setFlatColor(float r, float g, float b)
    {
        Material m = {};
        m.diffuse.a = 1.0f;
        m.emissive = Color4{r, g, b, 1.0f};
        device->setMaterial(&m);
    }

    // Vertices in clip space (identity transforms), one subset.
    GpuMesh* makeMesh(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices)
    {
        MeshData data;
        data.vertices = vertices;
        data.indices = indices;
        data.subsets.push_back(MeshSubset{0, static_cast<uint32_t>(indices.size())});
        data.materials.resize(1);
        GpuMesh* mesh = nullptr;
        EXPECT_EQ(device->createMesh(&data, &mesh), 0);
        meshes.push_back(mesh);
        return mesh;
    }

    // A quad facing the viewer (normal -z), wound clockwise on screen, with
    // v = 0 along its top edge.
    GpuMesh* makeQuad(float x0, float y0, float x1, float y1, float z)
    {
        const Vec3 n = {0.0f, 0.0f, -1.0f};
        return makeMesh({{{x0, y1, z}, n, 0.0f, 0.0f},
                         {{x1, y1, z}, n, 1.0f, 0.0f},
                         {{x1, y0, z}, n, 1.0f, 1.0f},
                         {{x0, y0, z}, n, 0.0f, 1.0f}},
                        {0, 1, 2, 0, 2, 3});
    }

    static Image frame()
    {
        device->present();
        Image image = {};
        EXPECT_EQ(device->readFrame(&image), 0);
        return image;
    }

    // x to the right, y down from the top row.
    static Rgb pixel(const Image& image, int x, int y)
    {
        const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    }

    std::vector<GpuMesh*> meshes;
};

GraphicsDevice* GlDeviceTest::device = nullptr;

void expectColor(const Rgb& got, const Rgb& want, const char* where)
{
    EXPECT_NEAR(got.r, want.r, 2) << where;
    EXPECT_NEAR(got.g, want.g, 2) << where;
    EXPECT_NEAR(got.b, want.b, 2) << where;
}

TEST_F(GlDeviceTest, ClearFillsTheWholeFrameOpaque)
{
    const Image image = frame();
    ASSERT_EQ(image.width, side);
    ASSERT_EQ(image.height, side);
    for (int y = 0; y < side; y++) {
        for (int x = 0; x < side; x++) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * side + x) * 4];
            ASSERT_EQ(p[0], 0xC8);
            ASSERT_EQ(p[1], 0xC8);
            ASSERT_EQ(p[2], 0xFA);
            ASSERT_EQ(p[3], 0xFF);
        }
    }
}

// Lit colour per the fixed-function formula, times a two-row texture whose
// top row must land at the top of the screen.
TEST_F(GlDeviceTest, LitTexturedQuadMatchesTheLightingFormula)
{
    const Rgb top = {255, 128, 0};
    const Rgb bottom = {64, 255, 255};
    Image texel = {};
    texel.width = 1;
    texel.height = 2;
    texel.rgba = {uint8_t(top.r), uint8_t(top.g), uint8_t(top.b), 255,
                  uint8_t(bottom.r), uint8_t(bottom.g), uint8_t(bottom.b), 255};
    Image tiny = {};
    tiny.width = 1;
    tiny.height = 1;
    tiny.rgba = {0, 0, 0, 255};
    const Image levels[2] = {texel, tiny};
    GpuTexture* texture = nullptr;
    ASSERT_EQ(device->createTexture(levels, 2, &texture), 0);

    struct Case {
        const char* name;
        Vec3 light;
        float range;
        int textured;
    };
    const Case cases[] = {
        {"light in front", {0.0f, 0.0f, -5.0f}, 100.0f, 1},
        {"light in front, untextured", {0.0f, 0.0f, -5.0f}, 100.0f, 0},
        {"light behind the face", {0.0f, 0.0f, 5.0f}, 100.0f, 1},
        {"light out of range", {0.0f, 0.0f, -5.0f}, 2.0f, 1},
    };
    Material material = {};
    material.diffuse = Color4{0.6f, 0.4f, 0.2f, 1.0f};
    material.ambient = Color4{0.5f, 0.5f, 0.5f, 1.0f};
    material.emissive = Color4{0.1f, 0.0f, 0.0f, 0.0f};
    GpuMesh* quad = makeQuad(-1.0f, -1.0f, 1.0f, 1.0f, 0.5f);
    for (const Case& c : cases) {
        device->clear(background, 1.0f, 0);
        Light light = {};
        light.type = lightPoint;
        light.diffuse = Color4{1.0f, 1.0f, 1.0f, 0.0f};
        light.position = c.light;
        light.range = c.range;
        light.attenuation0 = 1.0f;
        device->setLight(0, &light);
        device->lightEnable(0, 1);
        device->setRenderState(renderStateAmbient, 0x00707070);
        device->setMaterial(&material);
        device->setTexture(0, c.textured ? texture : nullptr);
        ASSERT_EQ(device->drawSubset(quad, 0), 0);
        const Image image = frame();

        // Every corner is the same distance from the light, so the
        // interpolated value is the corners' value.
        const float dz = 0.5f - c.light.z;
        const float distance = std::sqrt(1.0f + 1.0f + dz * dz);
        float lambert = std::fmax(dz / distance, 0.0f);
        if (distance > c.range) {
            lambert = 0.0f;
        }
        const float ambient = 112.0f / 255.0f;
        const float lit[3] = {
            std::fmin(0.1f + 0.5f * ambient + 0.6f * lambert, 1.0f),
            std::fmin(0.5f * ambient + 0.4f * lambert, 1.0f),
            std::fmin(0.5f * ambient + 0.2f * lambert, 1.0f),
        };
        auto expected = [&](const Rgb& t) {
            const Rgb tex = c.textured ? t : Rgb{255, 255, 255};
            return Rgb{int(std::lround(lit[0] * tex.r)), int(std::lround(lit[1] * tex.g)),
                       int(std::lround(lit[2] * tex.b))};
        };
        expectColor(pixel(image, side / 2, side / 4), expected(top), c.name);
        expectColor(pixel(image, side / 2, 3 * side / 4), expected(bottom), c.name);
    }
    device->setTexture(0, nullptr);
    device->releaseTexture(texture);
}

TEST_F(GlDeviceTest, CounterClockwiseTrianglesAreCulled)
{
    const Vec3 n = {0.0f, 0.0f, -1.0f};
    setFlatColor(1.0f, 0.0f, 0.0f);
    GpuMesh* ccw = makeMesh({{{-1, 1, 0.5f}, n, 0, 0}, {{-1, -1, 0.5f}, n, 0, 0},
                             {{1, -1, 0.5f}, n, 0, 0}}, {0, 1, 2});
    GpuMesh* cw = makeMesh({{{-1, 1, 0.5f}, n, 0, 0}, {{1, -1, 0.5f}, n, 0, 0},
                            {{-1, -1, 0.5f}, n, 0, 0}}, {0, 1, 2});
    device->drawSubset(ccw, 0);
    expectColor(pixel(frame(), 8, 56), Rgb{200, 200, 250}, "counter-clockwise");
    device->clear(background, 1.0f, 0);
    device->drawSubset(cw, 0);
    expectColor(pixel(frame(), 8, 56), Rgb{255, 0, 0}, "clockwise");
}

TEST_F(GlDeviceTest, WireFrameLeavesTheInsideOfAFaceEmpty)
{
    setFlatColor(0.0f, 1.0f, 0.0f);
    GpuMesh* quad = makeQuad(-0.8f, -0.8f, 0.8f, 0.8f, 0.5f);
    device->setRenderState(renderStateFillMode, fillWireframe);
    device->drawSubset(quad, 0);
    const Image wire = frame();
    expectColor(pixel(wire, 44, 20), Rgb{200, 200, 250}, "inside, wire frame");
    int edgePixels = 0;
    for (int y = 0; y < side; y++) {
        edgePixels += pixel(wire, 6, y).g == 255 && pixel(wire, 6, y).r == 0;
    }
    EXPECT_GT(edgePixels, side / 2) << "the left edge is drawn";

    device->clear(background, 1.0f, 0);
    device->setRenderState(renderStateFillMode, fillSolid);
    device->drawSubset(quad, 0);
    expectColor(pixel(frame(), 44, 20), Rgb{0, 255, 0}, "inside, solid");
}

// Depth in [0, 1] as the left-handed projection gives it; the nearer face
// wins whatever the order.
TEST_F(GlDeviceTest, DepthTestKeepsTheNearerFace)
{
    GpuMesh* nearQuad = makeQuad(-1, -1, 1, 1, 0.3f);
    GpuMesh* farQuad = makeQuad(-1, -1, 1, 1, 0.7f);
    for (int nearFirst = 0; nearFirst < 2; nearFirst++) {
        device->clear(background, 1.0f, 0);
        for (int i = 0; i < 2; i++) {
            const bool drawNear = (i == 0) == (nearFirst == 1);
            setFlatColor(drawNear ? 0.0f : 1.0f, drawNear ? 1.0f : 0.0f, 0.0f);
            device->drawSubset(drawNear ? nearQuad : farQuad, 0);
        }
        expectColor(pixel(frame(), 32, 32), Rgb{0, 255, 0},
                    nearFirst ? "near drawn first" : "far drawn first");
    }
}

TEST_F(GlDeviceTest, DepthOutsideZeroToOneIsClipped)
{
    struct Case {
        float z;
        bool visible;
    };
    const Case cases[] = {{0.05f, true}, {0.95f, true}, {-0.05f, false}, {1.05f, false}};
    setFlatColor(1.0f, 0.0f, 1.0f);
    for (const Case& c : cases) {
        device->clear(background, 1.0f, 0);
        device->drawSubset(makeQuad(-1, -1, 1, 1, c.z), 0);
        const Rgb want = c.visible ? Rgb{255, 0, 255} : Rgb{200, 200, 250};
        expectColor(pixel(frame(), 32, 32), want, c.visible ? "inside" : "outside");
    }
}

// The fourth row of a row-vector world matrix is its translation.
TEST_F(GlDeviceTest, WorldMatrixRowsAreUsedAsGiven)
{
    setFlatColor(0.0f, 0.0f, 1.0f);
    GpuMesh* quad = makeQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
    Mat4 world;
    matTranslation(&world, 0.5f, 0.0f, 0.0f);
    device->setTransform(transformWorld, &world);
    device->drawSubset(quad, 0);
    const Image image = frame();
    expectColor(pixel(image, 48, 32), Rgb{0, 0, 255}, "right of centre");
    expectColor(pixel(image, 12, 32), Rgb{200, 200, 250}, "left of centre");
}

// A model wholly outside the view is skipped, but one that reaches into it
// by a sliver, only once its world matrix has scaled it, or only by a corner
// its world matrix has turned towards the view, is drawn.
TEST_F(GlDeviceTest, OnlyModelsWhollyOutsideTheViewAreLeftOut)
{
    struct Case {
        const char* what;
        float scale, x;
        float turn;  // about the view axis, radians
        int column;  // a column the quad covers when it is drawn
        bool visible;
    };
    const Case cases[] = {
        {"a sliver inside the right edge", 1.0f, 1.4f, 0.0f, 62, true},
        {"just beyond the right edge", 1.0f, 1.6f, 0.0f, 62, false},
        {"reaching in only by its scale", 4.0f, 2.4f, 0.0f, 50, true},
        {"beyond the left edge, scaled", 4.0f, -3.2f, 0.0f, 1, false},
        {"reaching in only by a turned corner", 1.0f, 1.6f, 0.7853982f, 62, true},
        {"turned, but beyond the right edge", 1.0f, 1.75f, 0.7853982f, 62, false},
    };
    setFlatColor(1.0f, 1.0f, 0.0f);
    GpuMesh* quad = makeQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
    for (const Case& c : cases) {
        device->clear(background, 1.0f, 0);
        Mat4 world;
        matIdentity(&world);
        world.m[0][0] = world.m[1][1] = c.scale * std::cos(c.turn);
        world.m[0][1] = c.scale * std::sin(c.turn);
        world.m[1][0] = -world.m[0][1];
        world.m[3][0] = c.x;
        device->setTransform(transformWorld, &world);
        device->drawSubset(quad, 0);
        const Rgb want = c.visible ? Rgb{255, 255, 0} : Rgb{200, 200, 250};
        expectColor(pixel(frame(), c.column, 32), want, c.what);
    }
}

TEST_F(GlDeviceTest, BadMeshesTexturesAndSubsetsAreRefused)
{
    const Vec3 n = {0, 0, -1};
    MeshData badIndex;
    badIndex.vertices = {{{0, 0, 0}, n, 0, 0}};
    badIndex.indices = {0, 0, 1};
    badIndex.subsets = {{0, 3}};
    MeshData badSubset;
    badSubset.vertices = badIndex.vertices;
    badSubset.indices = {0, 0, 0};
    badSubset.subsets = {{0, 3}, {2, 3}};
    GpuMesh* mesh = reinterpret_cast<GpuMesh*>(&badIndex);
    EXPECT_NE(device->createMesh(&badIndex, &mesh), 0);
    EXPECT_EQ(mesh, nullptr);
    EXPECT_NE(device->createMesh(&badSubset, &mesh), 0);
    EXPECT_EQ(mesh, nullptr);

    badSubset.subsets.pop_back();
    ASSERT_EQ(device->createMesh(&badSubset, &mesh), 0);
    EXPECT_EQ(device->drawSubset(mesh, 0), 0);
    EXPECT_NE(device->drawSubset(mesh, 1), 0);
    EXPECT_NE(device->drawSubset(nullptr, 0), 0);
    device->releaseMesh(mesh);

    Image shortImage = {};
    shortImage.width = 4;
    shortImage.height = 4;
    shortImage.rgba.assign(4 * 4 * 4 - 1, 0);
    Image empty = {};
    GpuTexture* texture = nullptr;
    EXPECT_NE(device->createTexture(&shortImage, 1, &texture), 0);
    EXPECT_NE(device->createTexture(&empty, 1, &texture), 0);
    EXPECT_NE(device->createTexture(&shortImage, 0, &texture), 0);
    EXPECT_EQ(texture, nullptr);
}

} // namespace

namespace {

// The styled overlay uploads its font the first time it draws: the device's
// own texture must still be the one bound for the next frame's models.
TEST_F(GlDeviceTest, StyledOverlayLeavesTheDevicesTextureBound)
{
    Image red = {};
    red.width = red.height = 1;
    red.rgba = {255, 0, 0, 255};
    GpuTexture* texture = nullptr;
    ASSERT_EQ(device->createTexture(&red, 1, &texture), 0);
    GpuMesh* quad = makeQuad(-1.0f, -1.0f, 1.0f, 1.0f, 0.5f);
    setFlatColor(1.0f, 1.0f, 1.0f);
    device->setTexture(0, texture);
    ASSERT_EQ(device->drawSubset(quad, 0), 0);
    expectColor(pixel(frame(), side / 2, side / 4), Rgb{255, 0, 0}, "before the overlay");

    Image atlas = {};
    atlas.width = atlas.height = 8;
    atlas.rgba.assign(8 * 8 * 4, 255);
    OverlayFont font = {};
    font.atlas = &atlas;
    font.generation = 1;
    font.size = font.lineHeight = 8.0f;
    font.ascent = 6.0f;
    for (OverlayGlyph& g : font.glyphs) {
        g = OverlayGlyph{1, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, -6.0f, 4.0f, 2.0f, 5.0f};
    }
    Overlay overlay = {};
    overlay.styled = 1;
    overlay.font = &font;
    std::snprintf(overlay.status, sizeof overlay.status, "AAAA");
    device->clear(background, 1.0f, 0);
    ASSERT_EQ(device->drawSubset(quad, 0), 0);
    ASSERT_EQ(device->drawOverlay(&overlay), 0);
    const Image withOverlay = frame();
    const Rgb corner = pixel(withOverlay, 12, side - 14);
    EXPECT_FALSE(corner.r == 255 && corner.g == 0 && corner.b == 0) << "no status panel drawn";

    device->clear(background, 1.0f, 0);
    device->setTexture(0, texture);
    ASSERT_EQ(device->drawSubset(quad, 0), 0);
    expectColor(pixel(frame(), side / 2, side / 4), Rgb{255, 0, 0}, "after the overlay");
    device->setTexture(0, nullptr);
    device->releaseTexture(texture);
}

}  // namespace
