// The screenshot key: the next frame shown goes to a time-stamped PNG in the
// player's pictures folder.
#pragma once

#include <cstddef>

#include "shell/options.h"

// Where the player started the game, before the data directory was entered.
extern char launchDirectory[maxPathLength];
// 1 while --screenshot keeps every frame captured anyway.
extern int captureAlwaysOn;

// `xdg-user-dir PICTURES`'s answer when it is a folder, else ~/Pictures when
// it is one, else launchDirectory. 0, or -1 when none fits in size.
int picturesDirectory(char* out, size_t size);
// A free name "baize-YYYYMMDD-HHMMSS[-N].png" under directory for the local
// time now. 0, or -1.
int screenshotName(const char* directory, char* out, size_t size);

void requestScreenshot();
// After a frame: writes the frame a request asked for and says where.
void takePendingScreenshot();
