// The main window and the graphics device made on it.
#include "platform/gl_device.h"
#include "platform/platform.h"
#include "platform/sdl_internal.h"

#include <cstdio>

static GlAntialias antialias = {};

void platformSetMultisample(int samples)
{
    antialias.samples = samples > 1 ? samples : 0;
}

void platformSetEdgeSmoothing(int on)
{
    antialias.edgeSmoothing = on ? 1 : 0;
}

void sdlSetGlAttributes()
{
    // The device draws into a multisampled target of its own.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// No point of the window acts as title bar or border.
static SDL_HitTestResult hitTestNormal(SDL_Window*, const SDL_Point*, void*)
{
    return SDL_HITTEST_NORMAL;
}

int platformCreateMainWindow(const char* title, int x, int y, int width, int height,
                             char* error, size_t errorSize)
{
    if (!sdlPlatform.initialised) {
        std::snprintf(error, errorSize, "cannot create the window: platform not started");
        return -1;
    }
    if (sdlPlatform.window) {
        return 0;
    }
    if (width <= 0 || height <= 0) {
        std::snprintf(error, errorSize, "cannot create a window of %d x %d", width, height);
        return -1;
    }
    sdlSetGlAttributes();
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP;
    SDL_Window* window = SDL_CreateWindow(title, x, y, width, height, flags);
    if (!window) {
        // A 24-bit depth buffer is what we ask for; 16 bits is enough.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        window = SDL_CreateWindow(title, x, y, width, height, flags);
    }
    if (!window) {
        std::snprintf(error, errorSize, "cannot create the window: %s", SDL_GetError());
        return -1;
    }
    SDL_SetWindowHitTest(window, hitTestNormal, nullptr);
    // Refuses the monitor power-down while the game runs.
    SDL_DisableScreenSaver();
    sdlPlatform.window = window;
    return 0;
}

void platformShowMainWindow()
{
    if (!sdlPlatform.window || sdlPlatform.headless) {
        return;
    }
    SDL_ShowWindow(sdlPlatform.window);
    SDL_RaiseWindow(sdlPlatform.window);
    // Raising asks a window manager; with none (Xvfb) take the focus directly.
    SDL_SetWindowInputFocus(sdlPlatform.window);
}

void platformSetWindowIcon(const uint8_t* rgba, int width, int height)
{
    if (!sdlPlatform.window || width <= 0 || height <= 0) {
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return;
    }
    SDL_SetWindowIcon(sdlPlatform.window, surface);
    SDL_FreeSurface(surface);
}

int platformHasMainWindow()
{
    return sdlPlatform.window != nullptr;
}

void platformDestroyMainWindow()
{
    if (!sdlPlatform.window) {
        return;
    }
    if (sdlPlatform.device) {
        platformReleaseDevice(sdlPlatform.device);
    }
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
    sdlDestroyWindowQuietly(sdlPlatform.window);
    sdlPlatform.window = nullptr;
    SDL_EnableScreenSaver();
}

// Full screen at the desktop mode, or at the mode closest to the size asked
// for in the desktop's pixel format. A mode other than the one asked for is
// told once, as a notice.
static void enterFullscreen(SDL_Window* window, int width, int height)
{
    if (width > 0 && height > 0) {
        SDL_DisplayMode desktop;
        SDL_DisplayMode want;
        SDL_DisplayMode closest;
        const int display = SDL_GetWindowDisplayIndex(window);
        if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) == 0) {
            want = desktop;
            want.w = width;
            want.h = height;
            want.refresh_rate = 0;
            if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &want, &closest) &&
                SDL_SetWindowDisplayMode(window, &closest) == 0 &&
                SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0) {
                if (closest.w != width || closest.h != height) {
                    std::snprintf(sdlPlatform.notice, sizeof sdlPlatform.notice,
                                  "the display cannot show %d x %d; using %d x %d", width,
                                  height, closest.w, closest.h);
                }
                return;
            }
        }
        std::snprintf(sdlPlatform.notice, sizeof sdlPlatform.notice,
                      "the display cannot show %d x %d (%s); using the desktop mode", width,
                      height, SDL_GetError());
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "baize: warning: cannot go full screen: %s\n", SDL_GetError());
    }
}

int platformBackBufferSize(int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (!sdlPlatform.window || !sdlPlatform.device) {
        return -1;
    }
    SDL_GL_GetDrawableSize(sdlPlatform.window, width, height);
    return *width > 0 && *height > 0 ? 0 : -1;
}

const char* platformLastNotice()
{
    return sdlPlatform.notice;
}

GraphicsDevice* platformCreateDevice(int windowed, int fullscreenWidth, int fullscreenHeight,
                                     char* error, size_t errorSize)
{
    if (!sdlPlatform.window) {
        std::snprintf(error, errorSize, "cannot create the graphics device: no window");
        return nullptr;
    }
    if (sdlPlatform.device) {
        std::snprintf(error, errorSize, "the graphics device already exists");
        return nullptr;
    }
    SDL_Window* window = sdlPlatform.window;
    if (!windowed && !sdlPlatform.headless) {
        // The full-screen device takes the window over: it was not shown yet.
        // Cover the display first, for window systems where no window
        // manager carries out the full-screen request.
        SDL_Rect bounds;
        const int display = SDL_GetWindowDisplayIndex(window);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
        }
        SDL_ShowWindow(window);
        enterFullscreen(window, fullscreenWidth, fullscreenHeight);
        SDL_RaiseWindow(window);
    }
    sdlSetGlAttributes();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::snprintf(error, errorSize, "cannot create an OpenGL 3.3 context: %s",
                      SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // vsync, like the original's default presentation interval; off screen
    // there is nothing to wait for.
    SDL_GL_SetSwapInterval(sdlPlatform.headless ? 0 : 1);
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    GraphicsDevice* device =
        glCreateDevice(window, width, height, &antialias, error, errorSize);
    if (!device) {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    sdlPlatform.glContext = context;
    sdlPlatform.device = device;
    return device;
}

void platformReleaseDevice(GraphicsDevice* device)
{
    if (!device) {
        return;
    }
    // The context must be current for the GL objects to go with it.
    if (sdlPlatform.window && sdlPlatform.glContext) {
        SDL_GL_MakeCurrent(sdlPlatform.window, sdlPlatform.glContext);
    }
    delete device;
    if (device == sdlPlatform.device) {
        sdlPlatform.device = nullptr;
        if (sdlPlatform.glContext) {
            SDL_GL_MakeCurrent(sdlPlatform.window, nullptr);
            SDL_GL_DeleteContext(sdlPlatform.glContext);
            sdlPlatform.glContext = nullptr;
        }
        if (sdlPlatform.window) {
            SDL_SetWindowFullscreen(sdlPlatform.window, 0);
        }
    }
}

void glSwapSurface(void* surface)
{
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(surface));
}
