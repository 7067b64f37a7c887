// Reader of DirectX .x model files: text, binary and MSZIP-compressed
// encodings, 32- and 64-bit floats. Every mesh of every frame is merged into
// one mesh with the frame transforms applied; polygons are triangulated and
// grouped into one subset per material, in material-list order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/vecmath.h"

struct Color4 {
    float r, g, b, a;
};

// The device's material record, in its field order.
struct Material {
    Color4 diffuse;
    Color4 ambient;
    Color4 specular;
    Color4 emissive;
    float power;
};

constexpr int maxTextureName = 260;

// One material as the mesh loader returns it.
struct MaterialEntry {
    Material material;
    char textureName[maxTextureName];  // empty when the material has none
};

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    float u, v;  // v = 0 is the image's top row
};

// Subset i is the triangles drawn with material i.
struct MeshSubset {
    uint32_t firstIndex;
    uint32_t indexCount;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangle list, clockwise front faces
    std::vector<MeshSubset> subsets;
    std::vector<MaterialEntry> materials;  // same count as subsets
    // Empty, or one per vertex: the file's vertex colours, which light in
    // place of the material's diffuse colour (the device's default source).
    std::vector<Color4> colors;
};

// Reads the .x file at path. Returns 0, or E_FAIL with a message naming the
// file and the line (text) or byte offset (binary) in error.
int readXFile(const char* path, MeshData* out, char* error, size_t errorSize);

// The same on bytes already in memory; name is used in messages only.
int readXFileMemory(const uint8_t* data, size_t size, const char* name, MeshData* out,
                    char* error, size_t errorSize);
