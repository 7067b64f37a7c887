// Start-up and shutdown of SDL, the clock and message boxes.
#include "platform/platform.h"
#include "platform/sdl_gamepad.h"
#include "platform/sdl_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

SdlPlatform sdlPlatform;

namespace {

// Whether the video driver SDL chose shows a window, or was asked for by name.
int onScreenDriverChosen()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) {
        return 0;
    }
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) {
        return 1;
    }
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && std::strstr(asked, driver) != nullptr;
}

}  // namespace

int platformInit(int headless, char* error, size_t errorSize)
{
    if (sdlPlatform.initialised) {
        return 0;
    }
    if (headless) {
        // Override, not a default: a SDL_VIDEODRIVER in the environment must
        // not put a window on somebody's screen.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    // The desktop entry's name, so a desktop links our windows to it. SDL
    // reads the class from the environment at start; one already set wins.
    setenv("SDL_VIDEO_X11_WMCLASS", baizeWindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", baizeWindowClass, 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::snprintf(error, errorSize, "%s: %s",
                      headless ? "cannot start off-screen rendering" : "cannot open a display",
                      SDL_GetError());
        return -1;
    }
    // When no display answers, SDL falls back to a driver that draws nowhere,
    // and a game asked for a window would run on unseen.
    if (!headless && !onScreenDriverChosen()) {
        std::snprintf(error, errorSize, "cannot open a display: none answered (DISPLAY is %s)",
                      std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "not set");
        SDL_Quit();
        return -1;
    }
    sdlPlatform = SdlPlatform{};
    sdlPlatform.initialised = 1;
    sdlPlatform.headless = headless ? 1 : 0;
    sdlGamepadInit();
    sdlWatchX11Errors();
    return 0;
}

void platformShutdown()
{
    if (!sdlPlatform.initialised) {
        return;
    }
    if (sdlPlatform.device) {
        platformReleaseDevice(sdlPlatform.device);
    }
    platformDestroyMainWindow();
    sdlGamepadShutdown();
    SDL_Quit();
    sdlPlatform = SdlPlatform{};
}

int platformIsHeadless()
{
    return sdlPlatform.headless;
}

int platformUsableBounds(int* x, int* y, int* width, int* height)
{
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) {
        return -1;
    }
    *x = r.x;
    *y = r.y;
    *width = r.w;
    *height = r.h;
    return 0;
}

uint64_t platformCounter()
{
    return SDL_GetPerformanceCounter();
}

uint64_t platformCounterFrequency()
{
    return SDL_GetPerformanceFrequency();
}

static void printMessage(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s%s%s\n", caption, caption[0] ? ": " : "", text);
}

void platformMessageBox(const char* caption, const char* text, int warning)
{
    if (sdlPlatform.headless) {
        printMessage(caption, text);
        return;
    }
    // No parent: the box comes before the main window exists.
    const Uint32 flags = warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(flags, caption, text, nullptr) != 0) {
        printMessage(caption, text);
    }
}
