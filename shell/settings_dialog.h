// The settings dialog: screen mode and game type before play, and the
// instructions.
#pragma once

constexpr int instructionsSize = 2000;

// The bytes of instructions.txt, zero-terminated: at most 1999 are kept.
extern char instructionsText[instructionsSize];

// Radio button ids.
enum DialogId {
    idFullscreenCurrent = 1001,
    idFullscreen640 = 1002,
    idFullscreen800 = 1003,
    idFullscreen1024 = 1004,
    idWindowed = 1005,
    idNineBall = 1007,
    idFifteenBall = 1008,
    idSnooker = 1010,
};

void readInstructions();
// Applies the selected buttons to windowed, the full-screen size and gameType.
void applyDialogPlay(int screenChoice, int gameChoice);
// Shows the dialog; Quit sets quitRequested. E_FAIL when it cannot be shown.
int runSettingsDialog();
