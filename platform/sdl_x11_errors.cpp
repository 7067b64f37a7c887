// A window closed from outside (xdotool windowclose, a killed client) is
// destroyed before the game hears of it; the next buffer swap then draws to
// a window that is gone, and Xlib's default handler ends the process with
// status 1. Errors about vanished windows become a close request instead.
#include "platform/sdl_internal.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstring>

using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
using SetErrorHandlerFn = XErrorHandlerFn (*)(XErrorHandlerFn);
using SyncFn = int (*)(Display*, Bool);

static XErrorHandlerFn previousHandler = nullptr;
static SyncFn syncDisplay = nullptr;
static volatile int windowGone = 0;

static int onXError(Display* display, XErrorEvent* event)
{
    if (event->error_code == BadDrawable || event->error_code == BadWindow) {
        windowGone = 1;
        return 0;
    }
    return previousHandler ? previousHandler(display, event) : 0;
}

void sdlWatchX11Errors()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) {
        return;
    }
    // SDL loads Xlib itself; take the same library rather than linking it.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!xlib) {
        return;
    }
    const SetErrorHandlerFn setHandler =
        reinterpret_cast<SetErrorHandlerFn>(dlsym(xlib, "XSetErrorHandler"));
    syncDisplay = reinterpret_cast<SyncFn>(dlsym(xlib, "XSync"));
    if (setHandler) {
        const XErrorHandlerFn old = setHandler(onXError);
        if (old != onXError) {
            previousHandler = old;
        }
    }
}

int sdlTakeWindowGone()
{
    const int gone = windowGone;
    windowGone = 0;
    return gone;
}

// Destroying a window that is already gone sends requests whose errors come
// back later; SDL_Quit puts Xlib's default handler back before it closes the
// display, and that handler would end the process on them. Taking them in
// here, while this handler is still the one installed, keeps them harmless.
void sdlDestroyWindowQuietly(SDL_Window* window)
{
    Display* display = nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (syncDisplay && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        display = info.info.x11.display;
    }
    SDL_DestroyWindow(window);
    if (display) {
        syncDisplay(display, False);
    }
}
