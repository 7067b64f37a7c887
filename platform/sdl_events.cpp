// SDL events as the messages the game handles, and the key codes.
#include "platform/platform.h"
#include "platform/sdl_gamepad.h"
#include "platform/sdl_internal.h"

// Maps a scancode to the game's key code, or 0 for keys the game ignores. Letters give their
// upper-case ASCII code: C yields 'A' + 2, that is 'C'.
int sdlVirtualKey(SDL_Scancode scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'A' + (scancode - SDL_SCANCODE_A);
    }
    // SDL orders the digit row 1..9, 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_0) {
        return '0';
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        // F1 to F12 are taken as consecutive, so F3 yields vkF1 + 2.
        return vkF1 + (scancode - SDL_SCANCODE_F1);
    }
    switch (scancode) {
    case SDL_SCANCODE_ESCAPE: return vkEscape;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return vkShift;
    // Return, space, tab and backspace give their ASCII control codes.
    case SDL_SCANCODE_RETURN: return 13;
    case SDL_SCANCODE_SPACE: return 32;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_LEFT: return vkLeft;
    case SDL_SCANCODE_UP: return vkUp;
    case SDL_SCANCODE_RIGHT: return vkRight;
    case SDL_SCANCODE_DOWN: return vkDown;
    case SDL_SCANCODE_COMMA: return vkComma;
    case SDL_SCANCODE_PERIOD: return vkPeriod;
    default: return 0;
    }
}

static void setEvent(PlatformEvent* event, int type, int value)
{
    *event = PlatformEvent{};
    event->type = type;
    event->value = value;
}

// Window coordinates as fractions of the window, as the overlay places things.
static void windowFractions(int x, int y, PlatformEvent* event)
{
    int w = 0, h = 0;
    if (sdlPlatform.window) {
        SDL_GetWindowSize(sdlPlatform.window, &w, &h);
    }
    // Example: x = 320 in a window 640 wide gives 0.5. With no window or a zero size the fraction
    // is 0.
    event->x = w > 0 ? static_cast<float>(x) / static_cast<float>(w) : 0.0f;
    event->y = h > 0 ? static_cast<float>(y) / static_cast<float>(h) : 0.0f;
}

// Returns 1 when event was filled and should reach the game, 0 when the SDL event is to be
// skipped.
int sdlTranslateEvent(const SDL_Event* e, PlatformEvent* event)
{
    switch (e->type) {
    case SDL_QUIT:
        setEvent(event, platformEventClose, 0);
        return 1;
    case SDL_WINDOWEVENT:
        switch (e->window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Minimised or hidden reports a size event with value 1; restored, shown or maximised
            // report value 0.
            setEvent(event, platformEventSize, 1);
            return 1;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            setEvent(event, platformEventSize, 0);
            return 1;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // The pointer is invisible over the active window.
            SDL_ShowCursor(SDL_DISABLE);
            setEvent(event, platformEventActivate, 1);
            return 1;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SDL_ShowCursor(SDL_ENABLE);
            setEvent(event, platformEventActivate, 0);
            return 1;
        case SDL_WINDOWEVENT_CLOSE:
            setEvent(event, platformEventClose, 0);
            return 1;
        default:
            return 0;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int key = sdlVirtualKey(e->key.keysym.scancode);
        // Unmapped keys are dropped, as are mode keys the pad holds, whose keyboard presses
        // sdlGamepadFilterKey swallows.
        if (key == 0 || !sdlGamepadFilterKey(key, e->type == SDL_KEYDOWN)) {
            return 0;
        }
        setEvent(event, e->type == SDL_KEYDOWN ? platformEventKeyDown : platformEventKeyUp, 0);
        event->key = key;
        // Only a key down can be a repeat.
        event->repeat = e->type == SDL_KEYDOWN && e->key.repeat ? 1 : 0;
        event->alt = (e->key.keysym.mod & KMOD_ALT) ? 1 : 0;
        return 1;
    }
    case SDL_MOUSEBUTTONDOWN:
        // Only presses become events; button releases are ignored.
        setEvent(event, platformEventMouseButton, e->button.button);
        windowFractions(e->button.x, e->button.y, event);
        return 1;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        return sdlGamepadTranslate(e, event);
    case SDL_MOUSEMOTION:
        // Deltas always add to the relative sum; in relative mode no pointer event follows.
        sdlPlatform.mouseDx += e->motion.xrel;
        sdlPlatform.mouseDy += e->motion.yrel;
        if (sdlPlatform.relativeMouse) {
            return 0;
        }
        setEvent(event, platformEventPointer, 0);
        windowFractions(e->motion.x, e->motion.y, event);
        return 1;
    default:
        return 0;
    }
}

int platformPollEvent(PlatformEvent* event)
{
    if (!sdlPlatform.initialised) {
        return 0;
    }
    // A gone window is reported as a close before any queued event.
    if (sdlTakeWindowGone()) {
        *event = PlatformEvent{};
        event->type = platformEventClose;
        return 1;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Returns at the first translated event, leaving the rest in SDL's queue for the next
        // call.
        if (sdlTranslateEvent(&e, event)) {
            return 1;
        }
    }
    // The pads' held keys change only between frames, after their buttons.
    return sdlGamepadModeEvent(event);
}

int platformWaitEvent(PlatformEvent* event)
{
    if (!sdlPlatform.initialised) {
        return 0;
    }
    SDL_Event e;
    // Blocks until an event translates; unlike polling, it never yields gamepad mode-key events,
    // and it returns 0 only if SDL_WaitEvent fails.
    while (SDL_WaitEvent(&e)) {
        if (sdlTranslateEvent(&e, event)) {
            return 1;
        }
    }
    return 0;
}
