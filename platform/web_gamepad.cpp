// Gamepads through the browser's Gamepad API ("standard" mapping), mapped as
// on the desktop. The virtual pad of the tests writes the same state the
// browser's pads are read into.
#include "platform/pad_mapping.h"
#include "platform/platform.h"
#include "platform/web_internal.h"

#include <cstring>

namespace {

// The standard mapping's button numbers for ours.
const int standardButton[padButtonCount] = {0, 1, 2, 3, 8, 16, 9, 10, 11, 4, 5, 12, 13, 14, 15};

PadState pads = {};
PadState virtualPad = {};
int virtualAttached = 0;
int previousButtons[padButtonCount] = {};
int mode = padModeNone;
float remainderX = 0.0f, remainderY = 0.0f;
float readingSeconds = 0.0f;  // 0: counts per reading, else the reading's length

void queueKey(int key, int down)
{
    PlatformEvent e{};
    e.type = down ? platformEventKeyDown : platformEventKeyUp;
    e.key = key;
    webQueueEvent(e);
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
    padClamp(&pads);
}

}  // namespace

void webPollGamepads()
{
    readBrowserPads();
    for (int b = 0; b < padButtonCount; b++) {
        const int key = padKeyOfButton(b);
        // Back would quit the desktop game; a page is left by its tab.
        if (key && key != vkEscape && pads.buttons[b] != previousButtons[b]) {
            queueKey(key, pads.buttons[b]);
        }
        previousButtons[b] = pads.buttons[b];
    }
    const int wanted = padWantedMode(&pads);
    if (wanted != mode) {
        if (mode != padModeNone) {
            queueKey(padModeKey(mode), 0);
        }
        if (wanted != padModeNone) {
            queueKey(padModeKey(wanted), 1);
        }
        mode = wanted;
        remainderX = remainderY = 0.0f;
    }
    int dx = 0, dy = 0;
    padAddMotion(&pads, mode, readingSeconds, &remainderX, &remainderY, &dx, &dy);
    webPlatform.mouseDx += dx;
    webPlatform.mouseDy += dy;
}

void platformSetPadReadingSeconds(float seconds)
{
    readingSeconds = seconds > 0.0f && seconds < 1.0f ? seconds : 0.0f;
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
