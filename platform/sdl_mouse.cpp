// Relative mouse: the motion summed between two readings.
#include "platform/platform.h"
#include "platform/sdl_gamepad.h"
#include "platform/sdl_internal.h"

int platformSetRelativeMouse(int on)
{
    if (!sdlPlatform.initialised) {
        return -1;
    }
    sdlPlatform.relativeMouse = on ? 1 : 0;
    if (sdlPlatform.headless) {
        return 0;
    }
    const int result = SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    if (on) {
        // Motion from before activation (or the warp into relative mode)
        // must not turn the camera.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_MOUSEMOTION);
        int ignoredX = 0;
        int ignoredY = 0;
        SDL_GetRelativeMouseState(&ignoredX, &ignoredY);
        sdlPlatform.mouseDx = 0;
        sdlPlatform.mouseDy = 0;
        SDL_ShowCursor(SDL_DISABLE);
    } else {
        SDL_ShowCursor(SDL_ENABLE);
    }
    return result == 0 ? 0 : -1;
}

int platformReadMouse(int* dx, int* dy)
{
    *dx = 0;
    *dy = 0;
    if (!sdlPlatform.initialised) {
        return -1;
    }
    if (!sdlPlatform.headless) {
        *dx = sdlPlatform.mouseDx;
        *dy = sdlPlatform.mouseDy;
        sdlPlatform.mouseDx = 0;
        sdlPlatform.mouseDy = 0;
    }
    sdlGamepadAddMotion(dx, dy);
    return 0;
}
