// Figures to compare the game with, run by hand (they assert nothing about
// time): --gtest_also_run_disabled_tests --gtest_filter='GlMeasure.*'
#include "platform/device.h"
#include "platform/platform.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// Seconds since this process started, from the kernel's record of it.
double secondsSinceProcessStart()
{
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) {
        return -1.0;
    }
    char line[1024] = "";
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    const char* afterName = read ? std::strrchr(line, ')') : nullptr;
    if (!afterName) {
        return -1.0;
    }
    unsigned long long startTicks = 0;
    // Field 22 is the start time; the scan starts at field 3.
    if (std::sscanf(afterName + 2,
                    "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d "
                    "%*d %llu",
                    &startTicks) != 1) {
        return -1.0;
    }
    timespec now;
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec + now.tv_nsec * 1e-9 - double(startTicks) / sysconf(_SC_CLK_TCK);
}

GraphicsDevice* openDevice(int width, int height)
{
    char error[256] = "";
    EXPECT_EQ(platformInit(1, error, sizeof error), 0) << error;
    EXPECT_EQ(platformCreateMainWindow("measure", 0, 0, width, height, error, sizeof error), 0)
        << error;
    GraphicsDevice* device = platformCreateDevice(1, 0, 0, error, sizeof error);
    EXPECT_NE(device, nullptr) << error;
    return device;
}

TEST(GlMeasure, DISABLED_FirstFrame)
{
    GraphicsDevice* device = openDevice(1024, 768);
    ASSERT_NE(device, nullptr);
    device->clear(0xFFC8C8FA, 1.0f, 0);
    device->present();
    std::printf("first frame presented %.0f ms after process start (10 ms resolution)\n",
                secondsSinceProcessStart() * 1000.0);
    platformReleaseDevice(device);
    platformShutdown();
}

TEST(GlMeasure, DISABLED_ClearQuadPresentAt1024x768)
{
    GraphicsDevice* device = openDevice(1024, 768);
    ASSERT_NE(device, nullptr);
    const Vec3 n = {0.0f, 0.0f, -1.0f};
    MeshData quad;
    quad.vertices = {{{-1, 1, 0.5f}, n, 0, 0}, {{1, 1, 0.5f}, n, 4, 0},
                     {{1, -1, 0.5f}, n, 4, 4}, {{-1, -1, 0.5f}, n, 0, 4}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    quad.subsets = {{0, 6}};
    GpuMesh* mesh = nullptr;
    ASSERT_EQ(device->createMesh(&quad, &mesh), 0);
    // A full chain, as the game uploads, with a pattern the filter must mix.
    std::vector<Image> levels;
    for (int size = 256; size >= 1; size /= 2) {
        Image level = {};
        level.width = size;
        level.height = size;
        level.rgba.resize(size_t(size) * size * 4);
        for (size_t i = 0; i < level.rgba.size(); i++) {
            level.rgba[i] = static_cast<uint8_t>(i * 7);
        }
        levels.push_back(level);
    }
    GpuTexture* texture = nullptr;
    ASSERT_EQ(device->createTexture(levels.data(), int(levels.size()), &texture), 0);
    device->setTextureStageState(0, stageMagFilter, filterLinear);
    device->setTextureStageState(0, stageMinFilter, filterLinear);
    device->setRenderState(renderStateAmbient, 0x00707070);
    device->lightEnable(0, 1);
    Material m = {};
    m.diffuse = Color4{0.8f, 0.8f, 0.8f, 1.0f};
    m.ambient = m.diffuse;
    device->setMaterial(&m);
    device->setTexture(0, texture);

    const int frames = 300;
    const uint64_t start = platformCounter();
    for (int i = 0; i < frames; i++) {
        device->clear(0xFFC8C8FA, 1.0f, 0);
        device->beginScene();
        device->drawSubset(mesh, 0);
        device->endScene();
        device->present();
    }
    glFinish();
    const double seconds = double(platformCounter() - start) / platformCounterFrequency();
    std::printf("clear + textured lit quad + present at 1024x768: %.1f frames per second\n",
                frames / seconds);
    device->releaseMesh(mesh);
    device->releaseTexture(texture);
    platformReleaseDevice(device);
    platformShutdown();
}

} // namespace
