// Names of the sound and model files, relative to the data folder: the game
// reads them, --check-data checks them and the generator writes them.
#pragma once

#include <cstddef>

constexpr int soundFileCount = 4;
// In the order of the step's events: click, strike, pot, bounce.
extern const char* const soundFiles[soundFileCount];

// The window's icon; a game without it runs with the desktop's default.
extern const char* const windowIconFile;
constexpr int windowIconSize = 64;

constexpr int tableModelCount = 3;
constexpr int cueModelCount = 3;
constexpr int ballModelCount = 23;

enum ModelKind { modelShadow, modelTable, modelScene, modelCue, modelBall };

// The folder a model's textures sit in ("tables").
const char* modelFolder(ModelKind kind);
// Path of model `index` of a kind ("tables/table1.x"); the shadow and the
// scene ignore the index. 0, or -1 if it does not fit in `size`.
int modelPath(char* out, size_t size, ModelKind kind, int index);
