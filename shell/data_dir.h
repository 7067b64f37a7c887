// Where the game data lives: --data, the working directory, beside the
// program (a build tree or an install prefix), or the compiled-in folder.
#pragma once

#include <cstddef>

// The folder that holds the program, from /proc/self/exe; 0 on success.
int programDirectory(char* out, size_t outSize);

// Picks the data folder. dataOption is --data (empty when not given), the
// one folder tried when given; programDir may be empty. Writes the chosen
// folder to out ("" means the working directory) and returns 1; returns 0
// when no candidate holds the data, with the folders tried listed in tried,
// separated by ", " (a --data folder with what is wrong with it).
int findDataDirectory(const char* dataOption, const char* programDir, const char* installedDir,
                      char* out, size_t outSize, char* tried, size_t triedSize);
