// Start-up in order, and the shutdown that releases what start-up made.
#pragma once

// Runs the whole program after the command line; returns the exit code.
int runGame();
// Releases everything start-up created, each object once, only if it exists.
void releaseAll();
// Writes the remembered settings as they are now (nothing when not in use).
void saveRememberedSettings();
