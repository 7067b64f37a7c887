// State shared by the SDL files of the platform layer. Private to platform/.
#pragma once

#include <SDL2/SDL.h>

class GraphicsDevice;

// Lives from platformInit to platformShutdown.
struct SdlPlatform {
    int initialised;
    int headless;
    SDL_Window* window;       // the main window, null until created
    SDL_GLContext glContext;  // the device's context, null without a device
    GraphicsDevice* device;
    int relativeMouse;        // relative mode asked for
    int mouseDx, mouseDy;     // motion summed since the last reading, in counts
    char notice[256];         // see platformLastNotice
};

extern SdlPlatform sdlPlatform;

// The virtual-key code of a physical key, 0 for keys the game ignores.
// Letters follow the key's position, not the layout or Shift.
int sdlVirtualKey(SDL_Scancode scancode);

// Maps one SDL event to a game event. 1 when it is one the game handles,
// 0 when it is to be skipped. Mouse motion is summed here.
int sdlTranslateEvent(const SDL_Event* sdlEvent, struct PlatformEvent* event);

// GL attributes for every context the platform makes: 3.3 core, 24-bit
// depth, double buffered.
void sdlSetGlAttributes();

// Turns X errors about a vanished window into a close request (x11 only).
void sdlWatchX11Errors();
// 1 once after such an error.
int sdlTakeWindowGone();
