// Reading ahead: every model file parsed and every texture decoded on a
// second thread while the main one makes the window and the device. Files
// and memory only; the device is touched by the loaders alone.
#pragma once

#include <vector>

#include "formats/image.h"
#include "formats/xfile.h"

// Starts the reading in the working directory; once per run.
void startPreload();
// Waits until the reading is over. The loaders call it before they look.
void finishPreload();
// Moves the mesh read ahead for modelPath into out: 1, or 0 when there is
// none (never read ahead, or it failed: the loader reads it and reports).
int takePreloadedMesh(const char* modelPath, MeshData* out);
// The same for the mip chain of the image at path.
int takePreloadedTexture(const char* path, std::vector<Image>* levels);
// Frees whatever was not taken.
void releasePreload();
