// Gamepads inside the SDL platform layer. Private to platform/.
#pragma once

#include <SDL2/SDL.h>

struct PlatformEvent;

void sdlGamepadInit();
void sdlGamepadShutdown();
// Pads plugged in or out, and buttons as key events: 1 when event is filled.
int sdlGamepadTranslate(const SDL_Event* e, PlatformEvent* event);
// A keyboard press or release of a mode key (Z, A, S, E): 1 when the game is
// to see it, 0 while a pad holds that key.
int sdlGamepadFilterKey(int key, int down);
// When the pads' mode changed: 1 and its key-up or key-down in event.
int sdlGamepadModeEvent(PlatformEvent* event);
// Adds this frame's stick or shoulder counts for the pads' mode.
void sdlGamepadAddMotion(int* dx, int* dy);
