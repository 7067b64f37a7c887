#include "shell/bench.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "formats/image.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "render/render.h"
#include "shell/app.h"
#include "shell/game_frame.h"
#include "shell/keys.h"
#include "shell/mouse.h"
#include "simulation/balls.h"
#include "simulation/simulation.h"

namespace {

const int benchFrames = 600;
const float benchDt = 1.0f / 60.0f;

double secondsSince(uint64_t start)
{
    return static_cast<double>(platformCounter() - start) /
           static_cast<double>(platformCounterFrequency());
}

// The fixed shot: aim from the start position, push the cue through the
// cue ball, let go, and watch the balls run.
void shotInput(int frame, float* dx, float* dy)
{
    *dx = 0.0f;
    *dy = 0.0f;
    if (frame == 10) {
        handleKeyDown(vkS);
        *dy = -28.0f;
    } else if (frame == 12) {
        handleKeyUp(vkS);
    }
}

void startShot()
{
    rackBalls(&world);
    strokeKeyHeld = elevateKeyHeld = zoomKeyHeld = 0;
    frameTimeOverride = benchDt;
}

// Peak resident memory of the process so far, in MB.
double peakMemoryMb()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) {
        return 0;
    }
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) {
            break;
        }
    }
    std::fclose(f);
    return kb / 1024;
}

void printTimes(const char* what, std::vector<double>* times)
{
    std::vector<double>& t = *times;
    double total = 0;
    for (double s : t) {
        total += s;
    }
    std::sort(t.begin(), t.end());
    const double median = t[t.size() / 2];
    const double p99 = t[std::min(t.size() - 1, t.size() * 99 / 100)];
    std::printf("bench: %s: %zu frames, %.1f fps, median %.3f ms, 99th percentile %.3f ms\n",
                what, t.size(), t.size() / total, median * 1000, p99 * 1000);
}

double simulationOnly()
{
    startShot();
    frameSeconds = benchDt;
    double total = 0;
    for (int f = 0; f < benchFrames; f++) {
        float dx, dy;
        shotInput(f, &dx, &dy);
        applyMouseReading(dx, dy);
        const uint64_t start = platformCounter();
        stepWorld();
        total += secondsSince(start);
        // The cue's aim is written by the drawing; keep the one it would give.
        if (world.tableAtRest) {
            vec3Set(&world.cueTipOffset, -cueOffset, 0, 0);
        }
    }
    return total;
}

int ceilingFrames(std::vector<double>* times)
{
    MeshData quad;
    const Vec3 n{0, 0, -1};
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& c : corners) {
        quad.vertices.push_back(MeshVertex{{c[0], c[1], 0.5f}, n, (c[0] + 1) * 2, (1 - c[1]) * 2});
    }
    quad.indices = {0, 1, 2, 0, 2, 3};
    quad.subsets.push_back(MeshSubset{0, 6});
    Image image;
    image.width = image.height = 256;
    image.rgba.resize(256 * 256 * 4);
    for (size_t i = 0; i < image.rgba.size(); i++) {
        image.rgba[i] = static_cast<uint8_t>((i * 37) ^ (i >> 9));
    }
    std::vector<Image> levels;
    buildMipChain(&image, &levels);
    GpuMesh* mesh = nullptr;
    GpuTexture* texture = nullptr;
    if (graphicsDevice->createMesh(&quad, &mesh) != 0 ||
        graphicsDevice->createTexture(levels.data(), static_cast<int>(levels.size()), &texture) != 0) {
        return -1;
    }
    Mat4 identity;
    matIdentity(&identity);
    const Material material{{0.6f, 0.6f, 0.6f, 1}, {0.6f, 0.6f, 0.6f, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
    for (int f = 0; f < benchFrames; f++) {
        const uint64_t start = platformCounter();
        graphicsDevice->clear(0xFFC8C8FA, 1.0f, 0);
        graphicsDevice->beginScene();
        graphicsDevice->setTransform(transformWorld, &identity);
        graphicsDevice->setTransform(transformView, &identity);
        graphicsDevice->setTransform(transformProjection, &identity);
        graphicsDevice->setMaterial(&material);
        graphicsDevice->setTexture(0, texture);
        graphicsDevice->drawSubset(mesh, 0);
        graphicsDevice->endScene();
        graphicsDevice->present();
        times->push_back(secondsSince(start));
    }
    graphicsDevice->releaseMesh(mesh);
    graphicsDevice->releaseTexture(texture);
    return 0;
}

}  // namespace

int runBench()
{
    std::vector<double> times;
    times.reserve(benchFrames);
    startShot();
    double frameTotal = 0;
    for (int f = 0; f < benchFrames; f++) {
        float dx, dy;
        shotInput(f, &dx, &dy);
        applyMouseReading(dx, dy);
        const uint64_t start = platformCounter();
        playFrame();
        const double s = secondsSince(start);
        frameTotal += s;
        times.push_back(s);
        if (f == 0) {
            const double tick = 1000.0 / static_cast<double>(platformCounterFrequency());
            std::printf("bench: start-up: %.0f ms from process start to the first frame shown "
                        "(window and device %.0f ms, models and textures %.0f ms)\n",
                        secondsSince(processStartCounter) * 1000,
                        static_cast<double>(deviceReadyCounter - processStartCounter) * tick,
                        static_cast<double>(modelsLoadedCounter - deviceReadyCounter) * tick);
        }
    }
    int moving = 0;
    for (const Ball& b : world.balls) {
        moving += b.inPlay && b.speed > 0;
    }
    printTimes("game frame", &times);
    const double simulation = simulationOnly();
    std::printf("bench: simulation step: %.1f%% of the frame time (%.2f us a step); %d balls "
                "still moving at the end\n",
                100.0 * simulation / frameTotal, simulation / benchFrames * 1e6, moving);

    std::vector<double> ceiling;
    ceiling.reserve(benchFrames);
    if (ceilingFrames(&ceiling) != 0) {
        std::fprintf(stderr, "baize: bench: cannot build the ceiling frame\n");
        return 1;
    }
    printTimes("ceiling (clear, one textured lit quad, present)", &ceiling);
    std::printf("bench: peak memory %.1f MB\n", peakMemoryMb());
    return 0;
}
