#include "shell/overlay_bench.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "render/render.h"
#include "shell/app.h"
#include "shell/assists.h"
#include "shell/game_frame.h"
#include "shell/mouse.h"
#include "simulation/balls.h"
#include "simulation/simulation.h"

static void showOverlays(int on)
{
    helpShown = on;
    strengthMeterOn = on;
    strokeSpeedShown = on;
    lastStrokeSpeed = on ? 4.0f : -1.0f;
}

static double median(std::vector<double>* times)
{
    std::sort(times->begin(), times->end());
    return (*times)[times->size() / 2];
}

// Frames with the help page, the meter (and in the enhanced look the tray)
// alternate with frames without, so a busy machine weighs on both alike.
static void overlayFrames(int look, double* with, double* without)
{
    const int pairs = 150;
    renderLook = look;
    applyLook();
    rackBalls(&world);
    frameTimeOverride = 1.0f / 60.0f;
    std::vector<double> on, off;
    for (int f = 0; f < 2 * pairs; f++) {
        showOverlays(f % 2);
        applyMouseReading(2.0f, 0.0f);
        const uint64_t start = platformCounter();
        playFrame();
        const double s = static_cast<double>(platformCounter() - start) /
                         static_cast<double>(platformCounterFrequency());
        (f % 2 ? on : off).push_back(s);
    }
    *with = median(&on);
    *without = median(&off);
}

void printOverlayBench()
{
    const int chosenLook = renderLook;
    const int help = helpShown, meter = strengthMeterOn;
    const int looks[] = {lookClassic, lookEnhanced};
    const char* const names[] = {"classic (text panels)", "enhanced (styled)"};
    for (int l = 0; l < 2; l++) {
        double with = 0, without = 0;
        overlayFrames(looks[l], &with, &without);
        std::printf("bench: overlays in the aiming view, %s: %+.3f ms a frame (median %.3f ms "
                    "with the help page and the meter shown against %.3f ms without)\n",
                    names[l], (with - without) * 1000, with * 1000, without * 1000);
    }
    showOverlays(0);
    helpShown = help;
    strengthMeterOn = meter;
    renderLook = chosenLook;
    applyLook();
}
