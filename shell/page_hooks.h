// What a browser page calls in the running game. A page can be closed at any
// moment without the game's shutdown, so it saves the settings as it goes.
#pragma once

extern "C" {
// Saves the remembered settings now, once the game is playing.
void baizeSaveSettings();
}
