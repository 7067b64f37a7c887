// Gamepads mapped onto the mouse and keys. The pad holds at most one of the
// mode keys at a time (S over E over A over Z) and its sticks add counts to the
// relative mouse sum, so the game sees nothing it does not already handle
// and a recording of a pad session replays without the pad.
#include "platform/platform.h"
#include "platform/sdl_gamepad.h"
#include "platform/sdl_internal.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int maxPads = 4;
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

enum ModeKey { modeNone, modeZoom, modeElevate, modeStroke, modeTip, modeCount };
const int modeVirtualKey[] = {0, vkZ, vkA, vkS, vkE};

// Lives from platformInit to platformShutdown.
struct Gamepads {
    SDL_GameController* pads[maxPads];
    int subsystem;          // the game-controller subsystem is up
    int mode;               // the ModeKey the pads hold
    int keyboardHeld[modeCount];  // per ModeKey: held on the keyboard
    float remainderX, remainderY;  // fractions of a count carried over
    int virtualIndex;       // device index of the virtual pad, -1 none
    SDL_Joystick* virtualJoystick;
    float readingSeconds;   // 0: counts per reading, else the reading's length
};

Gamepads gamepads = {{}, 0, modeNone, {}, 0.0f, 0.0f, -1, nullptr, 0.0f};

float axis(SDL_GameControllerAxis which)
{
    float sum = 0.0f;
    for (SDL_GameController* pad : gamepads.pads) {
        if (pad) {
            sum += SDL_GameControllerGetAxis(pad, which) / 32767.0f;
        }
    }
    return sum < -1.0f ? -1.0f : sum > 1.0f ? 1.0f : sum;
}

float stick(SDL_GameControllerAxis which)
{
    const float v = axis(which);
    const float magnitude = std::fabs(v);
    if (magnitude <= deadZone) {
        return 0.0f;
    }
    return (v < 0.0f ? -1.0f : 1.0f) * (magnitude - deadZone) / (1.0f - deadZone);
}

int button(SDL_GameControllerButton which)
{
    for (SDL_GameController* pad : gamepads.pads) {
        if (pad && SDL_GameControllerGetButton(pad, which)) {
            return 1;
        }
    }
    return 0;
}

int wantedMode()
{
    if (axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > triggerDown) {
        return modeStroke;
    }
    if (axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > triggerDown) {
        return modeTip;
    }
    if (button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) || button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)) {
        return modeElevate;
    }
    if (stick(SDL_CONTROLLER_AXIS_RIGHTY) != 0.0f) {
        return modeZoom;
    }
    return modeNone;
}

int modeOfKey(int key)
{
    for (int m = modeZoom; m < modeCount; m++) {
        if (modeVirtualKey[m] == key) {
            return m;
        }
    }
    return modeNone;
}

int keyOfButton(int which)
{
    switch (which) {
    case SDL_CONTROLLER_BUTTON_BACK: return vkEscape;
    case SDL_CONTROLLER_BUTTON_Y: return vkT;
    case SDL_CONTROLLER_BUTTON_X: return vkC;
    case SDL_CONTROLLER_BUTTON_B: return vkQ;
    case SDL_CONTROLLER_BUTTON_A: return vkB;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return vkF1;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return vkF2;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return vkF3;
    default: return 0;
    }
}

void openPad(int deviceIndex)
{
    // Off screen, only the virtual pad: a real one must not steer a test.
    if (!SDL_IsGameController(deviceIndex) ||
        (sdlPlatform.headless && !SDL_JoystickIsVirtual(deviceIndex))) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : gamepads.pads) {
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) {
            return;
        }
    }
    for (SDL_GameController*& pad : gamepads.pads) {
        if (!pad) {
            pad = SDL_GameControllerOpen(deviceIndex);
            return;
        }
    }
}

void closePad(SDL_JoystickID id)
{
    for (SDL_GameController*& pad : gamepads.pads) {
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
    }
}

// Adds value * gain counts to *counts, carrying the fraction to the next frame.
void addCounts(float value, float gain, float* remainder, int* counts)
{
    const float exact = value * gain + *remainder;
    const float whole = std::trunc(exact);
    *remainder = exact - whole;
    *counts += static_cast<int>(whole);
}

}  // namespace

void sdlGamepadInit()
{
    gamepads = Gamepads{{}, 0, modeNone, {}, 0.0f, 0.0f, -1, nullptr, 0.0f};
    // SDL drops pad input while none of its windows has the keyboard focus,
    // and an off-screen window never gets it.
    if (sdlPlatform.headless) {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    // Without the subsystem the game simply has no pads.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        gamepads.subsystem = 1;
    }
}

void sdlGamepadShutdown()
{
    for (SDL_GameController*& pad : gamepads.pads) {
        if (pad) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
    }
    platformDetachVirtualPad();
    if (gamepads.subsystem) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    gamepads = Gamepads{{}, 0, modeNone, {}, 0.0f, 0.0f, -1, nullptr, 0.0f};
}

int sdlGamepadTranslate(const SDL_Event* e, PlatformEvent* event)
{
    switch (e->type) {
    case SDL_CONTROLLERDEVICEADDED:
        openPad(e->cdevice.which);
        return 0;
    case SDL_CONTROLLERDEVICEREMOVED:
        closePad(e->cdevice.which);
        return 0;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const int key = keyOfButton(e->cbutton.button);
        if (!key) {
            return 0;
        }
        *event = PlatformEvent{};
        event->type = e->type == SDL_CONTROLLERBUTTONDOWN ? platformEventKeyDown : platformEventKeyUp;
        event->key = key;
        return 1;
    }
    default:
        return 0;
    }
}

int sdlGamepadFilterKey(int key, int down)
{
    const int mode = modeOfKey(key);
    if (mode == modeNone) {
        return 1;
    }
    gamepads.keyboardHeld[mode] = down;
    // While the pad holds the key, the keyboard's press or release of it
    // changes nothing the game sees.
    return gamepads.mode != mode;
}

int sdlGamepadModeEvent(PlatformEvent* event)
{
    const int wanted = wantedMode();
    while (gamepads.mode != wanted) {
        int key = 0, down = 0, keyboard = 0;
        if (gamepads.mode != modeNone) {
            // Let go of the old mode before taking the new one.
            key = modeVirtualKey[gamepads.mode];
            keyboard = gamepads.keyboardHeld[gamepads.mode];
            gamepads.mode = modeNone;
        } else {
            key = modeVirtualKey[wanted];
            keyboard = gamepads.keyboardHeld[wanted];
            gamepads.mode = wanted;
            down = 1;
        }
        // A new mode starts from whole counts.
        gamepads.remainderX = 0.0f;
        gamepads.remainderY = 0.0f;
        if (keyboard) {
            continue;  // the game sees the key held on the keyboard throughout
        }
        *event = PlatformEvent{};
        event->type = down ? platformEventKeyDown : platformEventKeyUp;
        event->key = key;
        return 1;
    }
    return 0;
}

void platformSetPadReadingSeconds(float seconds)
{
    gamepads.readingSeconds = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

void sdlGamepadAddMotion(int* dx, int* dy)
{
    const int steady = gamepads.readingSeconds > 0.0f;
    const float per = steady ? gamepads.readingSeconds : 1.0f;
    float x = 0.0f, y = 0.0f;
    float xGain = steady ? steadyYawGain : yawGain;
    float yGain = 0.0f;
    switch (gamepads.mode) {
    case modeStroke:
        y = stick(SDL_CONTROLLER_AXIS_RIGHTY);
        yGain = steady ? steadyStrokeGain : strokeGain;
        break;
    case modeElevate:
        y = static_cast<float>(button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) -
                               button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
        yGain = steady ? steadyElevateGain : elevateGain;
        break;
    case modeZoom:
        y = stick(SDL_CONTROLLER_AXIS_RIGHTY);
        yGain = steady ? steadyZoomGain : zoomGain;
        break;
    case modeTip:
        x = stick(SDL_CONTROLLER_AXIS_LEFTX);
        y = stick(SDL_CONTROLLER_AXIS_LEFTY);
        xGain = yGain = steady ? steadyTipGain : tipGain;
        break;
    default:
        x = stick(SDL_CONTROLLER_AXIS_LEFTX);
        y = stick(SDL_CONTROLLER_AXIS_LEFTY);
        yGain = steady ? steadyHeightGain : heightGain;
        break;
    }
    addCounts(x, xGain * per, &gamepads.remainderX, dx);
    addCounts(y, yGain * per, &gamepads.remainderY, dy);
}

int platformAttachVirtualPad(char* error, size_t errorSize)
{
    if (!gamepads.subsystem) {
        std::snprintf(error, errorSize, "no game-controller support: %s", SDL_GetError());
        return -1;
    }
    if (gamepads.virtualIndex >= 0) {
        return 0;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Baize virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        std::snprintf(error, errorSize, "cannot attach a virtual pad: %s", SDL_GetError());
        return -1;
    }
    gamepads.virtualJoystick = SDL_JoystickOpen(index);
    if (!gamepads.virtualJoystick) {
        std::snprintf(error, errorSize, "cannot open the virtual pad: %s", SDL_GetError());
        SDL_JoystickDetachVirtual(index);
        return -1;
    }
    gamepads.virtualIndex = index;
    // Triggers rest at the bottom of the joystick range.
    platformSetVirtualPadAxis(padAxisLeftTrigger, 0.0f);
    platformSetVirtualPadAxis(padAxisRightTrigger, 0.0f);
    return 0;
}

void platformDetachVirtualPad()
{
    if (gamepads.virtualIndex < 0) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(gamepads.virtualJoystick);
    SDL_JoystickClose(gamepads.virtualJoystick);
    gamepads.virtualJoystick = nullptr;
    // The device index may have moved since it was attached.
    for (int i = 0; i < SDL_NumJoysticks(); i++) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    gamepads.virtualIndex = -1;
}

void platformSetVirtualPadAxis(int which, float value)
{
    if (!gamepads.virtualJoystick || which < 0 || which >= padAxisCount) {
        return;
    }
    value = value < -1.0f ? -1.0f : value > 1.0f ? 1.0f : value;
    // A trigger's 0 to 1 spans the whole joystick axis.
    const float raw = which >= padAxisLeftTrigger ? value * 65535.0f - 32768.0f : value * 32767.0f;
    SDL_JoystickSetVirtualAxis(gamepads.virtualJoystick, which,
                               static_cast<Sint16>(std::lround(raw < -32768.0f ? -32768.0f : raw)));
}

void platformSetVirtualPadButton(int which, int down)
{
    if (gamepads.virtualJoystick && which >= 0 && which < padButtonCount) {
        SDL_JoystickSetVirtualButton(gamepads.virtualJoystick, which, down ? 1 : 0);
    }
}
