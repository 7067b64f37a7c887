// The settings dialog, off screen, driven by queued key and window events.
#include "platform/dialog.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

namespace {

SDL_Event key(SDL_Scancode scancode)
{
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = scancode;
    return e;
}

SDL_Event windowClose()
{
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return e;
}

TEST(SettingsDialog, KeysEndItAndACloseRequestDoesNot)
{
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        int startScreen, startGame;
        int outcome, screen, game;
    };
    const Case cases[] = {
        {"Enter plays with the choices given", {key(SDL_SCANCODE_RETURN)}, 1005, 1010,
         dialogPlay, 1005, 1010},
        {"Enter from nonsense starts at the defaults", {key(SDL_SCANCODE_RETURN)}, 0, 1009,
         dialogPlay, 1001, 1008},
        {"Escape quits, choices untouched", {key(SDL_SCANCODE_ESCAPE)}, 1003, 1007, dialogQuit,
         1003, 1007},
        {"close request ignored", {windowClose(), key(SDL_SCANCODE_RETURN)}, 1002, 1008,
         dialogPlay, 1002, 1008},
    };
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (const Case& c : cases) {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (SDL_Event e : c.events) {
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        int screen = c.startScreen;
        int game = c.startGame;
        char error[256] = "";
        const int outcome =
            platformRunSettingsDialog("Baize", &screen, &game, nullptr, nullptr, error,
                                      sizeof error);
        EXPECT_STREQ(error, "") << c.name;
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(screen, c.screen) << c.name;
        EXPECT_EQ(game, c.game) << c.name;
    }
    SDL_Quit();
}

} // namespace
