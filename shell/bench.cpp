#include "shell/bench.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "formats/image.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "render/render.h"
#include "shell/app.h"
#include "shell/game_frame.h"
#include "shell/keys.h"
#include "shell/mouse.h"
#include "shell/overlay_bench.h"
#include "shell/physics_bench.h"
#include "shell/think_bench.h"
#include "simulation/balls.h"
#include "simulation/simulation.h"

namespace {

const int benchFrames = 600;
const float benchDt = 1.0f / 60.0f;

// Processor time of the whole process, the renderer's threads included:
// what a frame costs, whatever else the machine is doing.
double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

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

struct FrameTimes {
    double fps;
    double median;  // seconds
    double p99;
};

FrameTimes summarise(std::vector<double>* times)
{
    std::vector<double>& t = *times;
    double total = 0;
    for (double s : t) {
        total += s;
    }
    std::sort(t.begin(), t.end());
    return FrameTimes{t.size() / total, t[t.size() / 2],
                      t[std::min(t.size() - 1, t.size() * 99 / 100)]};
}

void printFrameLine(const char* what, const FrameTimes& f, const FrameTimes* ceiling)
{
    std::printf("bench: %-9s %6.1f fps, median %7.3f ms, 99th percentile %7.3f ms", what, f.fps,
                f.median * 1000, f.p99 * 1000);
    if (ceiling) {
        std::printf(", %3.0f%% of the ceiling", 100.0 * f.fps / ceiling->fps);
    }
    std::printf("\n");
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

// The full model: one whole break to rest, and a frame with 22 balls in
// motion, each the median of many runs on copies of the world.
void printFullPhysicsBench()
{
    static World copy;
    std::vector<double> breaks;
    int settled = 0;
    for (int i = 0; i < 101; i++) {
        copy = world;
        breakScene(&copy);
        const uint64_t start = platformCounter();
        settled += playBreakToRest(&copy) == 0;
        breaks.push_back(secondsSince(start));
    }
    std::vector<double> steps;
    for (int round = 0; round < 20; round++) {
        copy = world;
        movingScene(&copy);
        for (int f = 0; f < 30; f++) {
            const StepInput input{benchDt, 1.0f, 0.0f};
            const uint64_t start = platformCounter();
            simulationStep(&copy, &input, nullptr);
            steps.push_back(secondsSince(start));
        }
    }
    std::sort(breaks.begin(), breaks.end());
    std::sort(steps.begin(), steps.end());
    std::printf("bench: full physics: break at %.1f m/s to rest %.3f ms (median of %zu, %d came "
                "to rest); 1/60 s step with 22 balls moving %.2f us (median)\n",
                benchBreakSpeed, breaks[breaks.size() / 2] * 1000, breaks.size(), settled,
                steps[steps.size() / 2] * 1e6);
}

// The looks the game can draw in, each measured over the same shot.
const int benchLooks[] = {lookClassic, lookEnhanced};
const char* const benchLookNames[] = {"classic", "enhanced"};
constexpr int benchLookCount = 2;

// The two views a player sees: aiming, with the cue and the balls at rest,
// and the balls rolling after the stroke.
struct ViewTimes {
    std::vector<double> aiming, rolling;
    std::vector<double> aimingCpu, rollingCpu;
};

// Aiming from the rack, the camera turning slowly round the cue ball.
void aimingFrames(ViewTimes* views)
{
    startShot();
    for (int f = 0; f < benchFrames / 2; f++) {
        applyMouseReading(2.0f, 0.0f);
        const uint64_t start = platformCounter();
        const double cpu = processSeconds();
        playFrame();
        views->aimingCpu.push_back(processSeconds() - cpu);
        views->aiming.push_back(secondsSince(start));
    }
}

// The shot from the rack in one look, every frame timed; firstShown gets the
// clock at the end of the first frame; views, when given, gets the aiming
// frames and the shot's frames while the balls roll.
double gameFrames(int look, std::vector<double>* times, uint64_t* firstShown, ViewTimes* views)
{
    renderLook = look;
    applyLook();
    times->clear();
    startShot();
    double total = 0;
    for (int f = 0; f < benchFrames; f++) {
        float dx, dy;
        shotInput(f, &dx, &dy);
        applyMouseReading(dx, dy);
        const uint64_t start = platformCounter();
        const double cpu = processSeconds();
        playFrame();
        const double s = secondsSince(start);
        const double cpuSeconds = processSeconds() - cpu;
        total += s;
        times->push_back(s);
        if (f == 0) {
            *firstShown = platformCounter();
        }
        if (views && !world.tableAtRest) {
            views->rolling.push_back(s);
            views->rollingCpu.push_back(cpuSeconds);
        }
    }
    if (views) {
        aimingFrames(views);
    }
    return total;
}

}  // namespace

int runBench()
{
    const double tick = 1000.0 / static_cast<double>(platformCounterFrequency());
    const auto ms = [tick](uint64_t from, uint64_t to) {
        return static_cast<double>(to - from) * tick;
    };
    std::vector<double> times;
    times.reserve(benchFrames);
    const int chosenLook = renderLook;
    // Each look twice, alternating, so a busy machine weighs on both alike;
    // the second round is the one reported. The very first frame is the
    // first one shown after start-up.
    FrameTimes looks[benchLookCount] = {};
    ViewTimes views[benchLookCount];
    double classicTotal = 0;
    uint64_t firstShown = 0;
    for (int round = 0; round < 2; round++) {
        for (int l = 0; l < benchLookCount; l++) {
            uint64_t shown = 0;
            const double total =
                gameFrames(benchLooks[l], &times, &shown, round == 1 ? &views[l] : nullptr);
            if (round == 0 && l == 0) {
                firstShown = shown;
            }
            if (round == 1) {
                looks[l] = summarise(&times);
                if (benchLooks[l] == lookClassic) {
                    classicTotal = total;
                }
            }
        }
    }
    renderLook = chosenLook;
    applyLook();
    std::printf("bench: start-up %.0f ms to the first frame shown: window and device %.0f ms, "
                "models and textures %.0f ms, first frame %.0f ms\n",
                ms(processStartCounter, firstShown),
                ms(processStartCounter, deviceReadyCounter),
                ms(deviceReadyCounter, modelsLoadedCounter),
                ms(modelsLoadedCounter, firstShown));
    int moving = 0;
    for (const Ball& b : world.balls) {
        moving += b.inPlay && b.speed > 0;
    }
    const double simulation = simulationOnly();
    std::printf("bench: simulation step %.2f us (%.1f%% of the classic frame); %d balls still "
                "moving at the end\n",
                simulation / benchFrames * 1e6, 100.0 * simulation / classicTotal, moving);
    printFullPhysicsBench();

    std::vector<double> ceilingTimes;
    ceilingTimes.reserve(benchFrames);
    if (ceilingFrames(&ceilingTimes) != 0) {
        std::fprintf(stderr, "baize: bench: cannot build the ceiling frame\n");
        return 1;
    }
    const FrameTimes ceiling = summarise(&ceilingTimes);
    std::printf("bench: frame at %d frames of the same shot; the ceiling is a clear, one "
                "textured lit quad and a present\n", benchFrames);
    for (int l = 0; l < benchLookCount; l++) {
        printFrameLine(benchLookNames[l], looks[l], &ceiling);
    }
    printFrameLine("ceiling", ceiling, nullptr);
    for (int l = 0; l < benchLookCount; l++) {
        if (views[l].aiming.empty() || views[l].rolling.empty()) {
            continue;
        }
        const FrameTimes aiming = summarise(&views[l].aiming);
        const FrameTimes rolling = summarise(&views[l].rolling);
        const FrameTimes aimingCpu = summarise(&views[l].aimingCpu);
        const FrameTimes rollingCpu = summarise(&views[l].rollingCpu);
        std::printf("bench: %-9s aiming %6.1f fps, rolling %6.1f fps (median %.3f ms against "
                    "%.3f ms; processor time %.3f ms against %.3f ms)\n",
                    benchLookNames[l], aiming.fps, rolling.fps, aiming.median * 1000,
                    rolling.median * 1000, aimingCpu.median * 1000, rollingCpu.median * 1000);
    }
    std::printf("bench: enhanced look median frame time %+.1f%% of the classic look's\n",
                100.0 * (looks[1].median / looks[0].median - 1.0));
    printOverlayBench();
    printThinkingBench();
    std::printf("bench: peak memory %.1f MB\n", peakMemoryMb());
    return 0;
}
