// Gamepads through the browser's Gamepad API ("standard" mapping), mapped as
// on the desktop: buttons as keys, the held modes (zoom, cue height, stroke)
// as Z, A and S held, the sticks as mouse counts. The virtual pad of the
// tests writes the same state the browser's pads are read into.
#include "platform/platform.h"
#include "platform/web_internal.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float deadZone = 0.15f;
constexpr float triggerDown = 0.5f;
// Counts per frame at full deflection, as on the desktop.
constexpr float yawGain = 2.0f;
constexpr float heightGain = 1.5f;
constexpr float zoomGain = 2.0f;
constexpr float elevateGain = 1.0f;
constexpr float strokeGain = 40.0f;

enum ModeKey { modeNone, modeZoom, modeElevate, modeStroke };
const int modeVirtualKey[] = {0, vkZ, vkA, vkS};

// The standard mapping's button numbers for ours.
const int standardButton[padButtonCount] = {0, 1, 2, 3, 8, 16, 9, 10, 11, 4, 5, 12, 13, 14, 15};

struct PadState {
    float axes[padAxisCount];
    int buttons[padButtonCount];
};

PadState pads = {};      // all pads together
PadState virtualPad = {};
int virtualAttached = 0;
int previousButtons[padButtonCount] = {};
int mode = modeNone;
float remainderX = 0.0f, remainderY = 0.0f;

float stick(int which)
{
    const float v = pads.axes[which];
    const float magnitude = std::fabs(v);
    if (magnitude <= deadZone) {
        return 0.0f;
    }
    return (v < 0.0f ? -1.0f : 1.0f) * (magnitude - deadZone) / (1.0f - deadZone);
}

int wantedMode()
{
    if (pads.axes[padAxisRightTrigger] > triggerDown) {
        return modeStroke;
    }
    if (pads.buttons[padButtonLeftShoulder] || pads.buttons[padButtonRightShoulder]) {
        return modeElevate;
    }
    return stick(padAxisRightY) != 0.0f ? modeZoom : modeNone;
}

// Back would quit the desktop game; a page is left by its tab.
int keyOfButton(int which)
{
    switch (which) {
    case padButtonY: return vkT;
    case padButtonX: return vkC;
    case padButtonB: return vkQ;
    case padButtonA: return vkB;
    case padButtonLeft: return vkF1;
    case padButtonUp: return vkF2;
    case padButtonRight: return vkF3;
    default: return 0;
    }
}

void queueKey(int key, int down)
{
    PlatformEvent e{};
    e.type = down ? platformEventKeyDown : platformEventKeyUp;
    e.key = key;
    webQueueEvent(e);
}

void addCounts(float value, float gain, float* remainder, double* counts)
{
    const float exact = value * gain + *remainder;
    const float whole = std::trunc(exact);
    *remainder = exact - whole;
    *counts += whole;
}

void readBrowserPads()
{
    pads = virtualAttached ? virtualPad : PadState{};
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; i++) {
        EmscriptenGamepadEvent g;
        if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected ||
            std::strcmp(g.mapping, "standard") != 0) {
            continue;
        }
        for (int a = 0; a < 4 && a < g.numAxes; a++) {
            pads.axes[a] += static_cast<float>(g.axis[a]);
        }
        if (g.numButtons > 7) {
            pads.axes[padAxisLeftTrigger] += static_cast<float>(g.analogButton[6]);
            pads.axes[padAxisRightTrigger] += static_cast<float>(g.analogButton[7]);
        }
        for (int b = 0; b < padButtonCount; b++) {
            const int at = standardButton[b];
            pads.buttons[b] |= at < g.numButtons && g.digitalButton[at];
        }
    }
    for (float& a : pads.axes) {
        a = a < -1.0f ? -1.0f : a > 1.0f ? 1.0f : a;
    }
}

}  // namespace

void webPollGamepads()
{
    readBrowserPads();
    for (int b = 0; b < padButtonCount; b++) {
        const int key = keyOfButton(b);
        if (key && pads.buttons[b] != previousButtons[b]) {
            queueKey(key, pads.buttons[b]);
        }
        previousButtons[b] = pads.buttons[b];
    }
    const int wanted = wantedMode();
    if (wanted != mode) {
        if (mode != modeNone) {
            queueKey(modeVirtualKey[mode], 0);
        }
        if (wanted != modeNone) {
            queueKey(modeVirtualKey[wanted], 1);
        }
        mode = wanted;
        remainderX = remainderY = 0.0f;
    }
    float x = 0.0f, y = 0.0f, yGain = heightGain;
    switch (mode) {
    case modeStroke:
        y = stick(padAxisRightY);
        yGain = strokeGain;
        break;
    case modeElevate:
        y = static_cast<float>(pads.buttons[padButtonRightShoulder] -
                               pads.buttons[padButtonLeftShoulder]);
        yGain = elevateGain;
        break;
    case modeZoom:
        y = stick(padAxisRightY);
        yGain = zoomGain;
        break;
    default:
        x = stick(padAxisLeftX);
        y = stick(padAxisLeftY);
        break;
    }
    addCounts(x, yawGain, &remainderX, &webPlatform.mouseDx);
    addCounts(y, yGain, &remainderY, &webPlatform.mouseDy);
}

int platformAttachVirtualPad(char*, size_t)
{
    virtualAttached = 1;
    virtualPad = PadState{};
    return 0;
}

void platformDetachVirtualPad()
{
    virtualAttached = 0;
}

void platformSetVirtualPadAxis(int which, float value)
{
    if (virtualAttached && which >= 0 && which < padAxisCount) {
        virtualPad.axes[which] = value < -1.0f ? -1.0f : value > 1.0f ? 1.0f : value;
    }
}

void platformSetVirtualPadButton(int which, int down)
{
    if (virtualAttached && which >= 0 && which < padButtonCount) {
        virtualPad.buttons[which] = down ? 1 : 0;
    }
}
