#include "platform/pad_mapping.h"

#include <cmath>

namespace {

constexpr float deadZone = 0.15f;
constexpr float triggerDown = 0.5f;
// Counts per frame at full deflection. The game scales counts by the frame
// time, so a fixed count per frame is a fixed rate whatever the frame rate:
// radians per second of camera turn, units per second of height, zoom and
// cue height, and cue speed (which is also the stroke's strength).
constexpr float yawGain = 2.0f;
constexpr float heightGain = 1.5f;
constexpr float zoomGain = 2.0f;
constexpr float elevateGain = 1.0f;
constexpr float strokeGain = 40.0f;
constexpr float tipGain = 2.0f;
// Counts per second at full deflection when a count is a fixed step: about
// the same turns, rises and strokes per second as the counts per frame above.
constexpr float steadyYawGain = 1300.0f;
constexpr float steadyHeightGain = 750.0f;
constexpr float steadyZoomGain = 650.0f;
constexpr float steadyElevateGain = 500.0f;
constexpr float steadyStrokeGain = 15000.0f;
constexpr float steadyTipGain = 120.0f;

const int modeVirtualKey[] = {0, vkZ, vkA, vkS, vkE};

float stick(const PadState* pads, int which)
{
    const float v = pads->axes[which];
    const float magnitude = std::fabs(v);
    if (magnitude <= deadZone) {
        return 0.0f;
    }
    return (v < 0.0f ? -1.0f : 1.0f) * (magnitude - deadZone) / (1.0f - deadZone);
}

void addCounts(float value, float gain, float* remainder, int* counts)
{
    const float exact = value * gain + *remainder;
    const float whole = std::trunc(exact);
    *remainder = exact - whole;
    *counts += static_cast<int>(whole);
}

}  // namespace

int padKeyOfButton(int button)
{
    switch (button) {
    case padButtonBack: return vkEscape;
    case padButtonY: return vkT;
    case padButtonX: return vkC;
    case padButtonB: return vkQ;
    case padButtonA: return vkB;
    case padButtonLeft: return vkF1;
    case padButtonUp: return vkF2;
    case padButtonRight: return vkF3;
    case padButtonDown: return 'D';  // a match's cue ball in hand: move it
    case padButtonStart: return 13;  // and place it (Enter)
    case padButtonRightStick: return vkF1 + 4;  // the coach
    default: return 0;
    }
}

int padModeKey(int mode)
{
    return mode >= padModeNone && mode < padModeCount ? modeVirtualKey[mode] : 0;
}

int padModeOfKey(int key)
{
    for (int m = padModeZoom; m < padModeCount; m++) {
        if (modeVirtualKey[m] == key) {
            return m;
        }
    }
    return padModeNone;
}

int padWantedMode(const PadState* pads)
{
    if (pads->axes[padAxisRightTrigger] > triggerDown) {
        return padModeStroke;
    }
    if (pads->axes[padAxisLeftTrigger] > triggerDown) {
        return padModeTip;
    }
    if (pads->buttons[padButtonLeftShoulder] || pads->buttons[padButtonRightShoulder]) {
        return padModeElevate;
    }
    return stick(pads, padAxisRightY) != 0.0f ? padModeZoom : padModeNone;
}

void padAddMotion(const PadState* pads, int mode, float readingSeconds, float* remainderX,
                  float* remainderY, int* dx, int* dy)
{
    const int steady = readingSeconds > 0.0f;
    const float per = steady ? readingSeconds : 1.0f;
    float x = 0.0f, y = 0.0f;
    float xGain = steady ? steadyYawGain : yawGain;
    float yGain = 0.0f;
    switch (mode) {
    case padModeStroke:
        y = stick(pads, padAxisRightY);
        yGain = steady ? steadyStrokeGain : strokeGain;
        break;
    case padModeElevate:
        y = static_cast<float>(pads->buttons[padButtonRightShoulder] -
                               pads->buttons[padButtonLeftShoulder]);
        yGain = steady ? steadyElevateGain : elevateGain;
        break;
    case padModeZoom:
        y = stick(pads, padAxisRightY);
        yGain = steady ? steadyZoomGain : zoomGain;
        break;
    case padModeTip:
        x = stick(pads, padAxisLeftX);
        y = stick(pads, padAxisLeftY);
        xGain = yGain = steady ? steadyTipGain : tipGain;
        break;
    default:
        x = stick(pads, padAxisLeftX);
        y = stick(pads, padAxisLeftY);
        yGain = steady ? steadyHeightGain : heightGain;
        break;
    }
    addCounts(x, xGain * per, remainderX, dx);
    addCounts(y, yGain * per, remainderY, dy);
}

void padClamp(PadState* pads)
{
    for (float& a : pads->axes) {
        a = a < -1.0f ? -1.0f : a > 1.0f ? 1.0f : a;
    }
}
