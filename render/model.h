// A loaded model: one mesh with one subset per material.
#pragma once

#include <cstdint>

#include "formats/xfile.h"

struct GpuMesh;
struct GpuTexture;

struct Model {
    GpuMesh* mesh;           // owned; empty until loaded
    Material* materials;     // owned array of materialCount
    GpuTexture** textures;   // owned array of materialCount; entries may be empty
    uint32_t materialCount;
};
