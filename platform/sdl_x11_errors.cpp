// A window closed from outside (xdotool windowclose, a killed client) is
// destroyed before the game hears of it; the next buffer swap then draws to
// a window that is gone, and Xlib's default handler ends the process with
// status 1. Errors about vanished windows become a close request instead.
#include "platform/sdl_internal.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstring>

using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
using SetErrorHandlerFn = XErrorHandlerFn (*)(XErrorHandlerFn);

static XErrorHandlerFn previousHandler = nullptr;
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
