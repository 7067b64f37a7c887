// SDL events to the game's messages; key codes independent of layout.
#include "platform/platform.h"
#include "platform/sdl_internal.h"

#include <gtest/gtest.h>

namespace {

SDL_Event keyEvent(Uint32 type, SDL_Scancode scancode, Uint16 mod, Uint8 repeat)
{
    SDL_Event e = {};
    e.type = type;
    e.key.keysym.scancode = scancode;
    // What a French or German layout would report: the key code must not matter.
    e.key.keysym.sym = SDLK_UNKNOWN;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlKeys, ScancodesMapToVirtualKeys)
{
    struct Case {
        SDL_Scancode scancode;
        int key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, vkA}, {SDL_SCANCODE_Z, vkZ}, {SDL_SCANCODE_S, vkS},
        {SDL_SCANCODE_W, vkW}, {SDL_SCANCODE_ESCAPE, vkEscape}, {SDL_SCANCODE_F1, vkF1},
        {SDL_SCANCODE_F3, vkF3}, {SDL_SCANCODE_F12, vkF12}, {SDL_SCANCODE_1, '1'},
        {SDL_SCANCODE_9, '9'}, {SDL_SCANCODE_0, '0'}, {SDL_SCANCODE_LSHIFT, vkShift},
        {SDL_SCANCODE_RSHIFT, vkShift}, {SDL_SCANCODE_P, vkP}, {SDL_SCANCODE_LCTRL, 0},
        {SDL_SCANCODE_LALT, 0}, {SDL_SCANCODE_HOME, 0}, {SDL_SCANCODE_UP, vkUp},
        {SDL_SCANCODE_DOWN, vkDown}, {SDL_SCANCODE_LEFT, vkLeft}, {SDL_SCANCODE_RIGHT, vkRight},
        {SDL_SCANCODE_COMMA, vkComma}, {SDL_SCANCODE_PERIOD, vkPeriod},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdlVirtualKey(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
    }
}

TEST(SdlKeys, KeyEventsCarryCodeRepeatAndAlt)
{
    struct Case {
        Uint32 type;
        SDL_Scancode scancode;
        Uint16 mod;
        Uint8 repeat;
        PlatformEvent want;
    };
    const Case cases[] = {
        {SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_NONE, 0, {platformEventKeyDown, vkQ, 0, 0, 0, 0.0f, 0.0f}},
        {SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_LSHIFT, 0, {platformEventKeyDown, vkQ, 0, 0, 0, 0.0f, 0.0f}},
        {SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_CAPS, 1, {platformEventKeyDown, vkQ, 1, 0, 0, 0.0f, 0.0f}},
        {SDL_KEYDOWN, SDL_SCANCODE_F2, KMOD_RALT, 0, {platformEventKeyDown, vkF2, 0, 1, 0, 0.0f, 0.0f}},
        {SDL_KEYUP, SDL_SCANCODE_S, KMOD_SHIFT, 0, {platformEventKeyUp, vkS, 0, 0, 0, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const SDL_Event e = keyEvent(c.type, c.scancode, c.mod, c.repeat);
        PlatformEvent got = {};
        ASSERT_EQ(sdlTranslateEvent(&e, &got), 1);
        EXPECT_EQ(got.type, c.want.type);
        EXPECT_EQ(got.key, c.want.key);
        EXPECT_EQ(got.repeat, c.want.repeat);
        EXPECT_EQ(got.alt, c.want.alt);
    }
    const SDL_Event ignored = keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LCTRL, 0);
    PlatformEvent got = {};
    EXPECT_EQ(sdlTranslateEvent(&ignored, &got), 0);
}

TEST(SdlEvents, WindowEventsBecomeActivationSizeAndClose)
{
    struct Case {
        Uint8 windowEvent;
        int type;
        int value;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_MINIMIZED, platformEventSize, 1},
        {SDL_WINDOWEVENT_HIDDEN, platformEventSize, 1},
        {SDL_WINDOWEVENT_RESTORED, platformEventSize, 0},
        {SDL_WINDOWEVENT_SHOWN, platformEventSize, 0},
        {SDL_WINDOWEVENT_MAXIMIZED, platformEventSize, 0},
        {SDL_WINDOWEVENT_FOCUS_GAINED, platformEventActivate, 1},
        {SDL_WINDOWEVENT_FOCUS_LOST, platformEventActivate, 0},
        {SDL_WINDOWEVENT_CLOSE, platformEventClose, 0},
        {SDL_WINDOWEVENT_MOVED, platformEventNone, 0},
    };
    for (const Case& c : cases) {
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.event = c.windowEvent;
        PlatformEvent got = {};
        EXPECT_EQ(sdlTranslateEvent(&e, &got), c.type != platformEventNone) << int(c.windowEvent);
        if (c.type != platformEventNone) {
            EXPECT_EQ(got.type, c.type) << int(c.windowEvent);
            EXPECT_EQ(got.value, c.value) << int(c.windowEvent);
        }
    }
}

// Relative motion is no event: it is summed, every event of it, for the
// next reading. Without relative mode it is also where the pointer is.
TEST(SdlEvents, MouseMotionIsSummedUntilRead)
{
    char error[256] = "";
    ASSERT_EQ(platformInit(1, error, sizeof error), 0) << error;
    sdlPlatform.headless = 0;  // the reading is what is under test, not the display
    sdlPlatform.relativeMouse = 1;
    const int moves[][2] = {{3, -1}, {-10, 4}, {2, 2}};
    for (const auto& m : moves) {
        SDL_Event e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = m[0];
        e.motion.yrel = m[1];
        PlatformEvent got = {};
        EXPECT_EQ(sdlTranslateEvent(&e, &got), 0);
    }
    int dx = 0;
    int dy = 0;
    EXPECT_EQ(platformReadMouse(&dx, &dy), 0);
    EXPECT_EQ(dx, -5);
    EXPECT_EQ(dy, 5);
    EXPECT_EQ(platformReadMouse(&dx, &dy), 0);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);

    sdlPlatform.relativeMouse = 0;
    SDL_Event pointer = {};
    pointer.type = SDL_MOUSEMOTION;
    pointer.motion.xrel = 2;
    PlatformEvent moved = {};
    EXPECT_EQ(sdlTranslateEvent(&pointer, &moved), 1);
    EXPECT_EQ(moved.type, platformEventPointer);
    pointer.type = SDL_MOUSEBUTTONDOWN;
    pointer.button.button = SDL_BUTTON_RIGHT;
    EXPECT_EQ(sdlTranslateEvent(&pointer, &moved), 1);
    EXPECT_EQ(moved.type, platformEventMouseButton);
    EXPECT_EQ(moved.value, mouseButtonRight);

    // A real SDL_QUIT through the queue comes out as a close.
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    PlatformEvent got = {};
    ASSERT_EQ(platformPollEvent(&got), 1);
    EXPECT_EQ(got.type, platformEventClose);
    platformShutdown();
}

} // namespace
