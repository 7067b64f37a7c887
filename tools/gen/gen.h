// Shared pieces of the content generator: a mesh under construction, the
// .x writer, the image writers.
//
// Geometry is in world units (metres), left-handed with y up. Triangles are
// wound clockwise when seen from their front (outside), as the game culls
// counter-clockwise faces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/image.h"
#include "math/vecmath.h"

struct GenMaterial {
    float r, g, b, a;        // diffuse; the game sets ambient equal to it
    float power;             // specular exponent
    float specular[3];
    float emissive[3];
    std::string texture;     // file name in the model's directory, or empty
};

struct GenVertex {
    Vec3 position;
    Vec3 normal;
    float u, v;              // v = 0 is the image's top row
};

struct GenMesh {
    std::vector<GenVertex> vertices;
    std::vector<uint32_t> indices;        // three per triangle
    std::vector<uint32_t> faceMaterials;  // one per triangle
    std::vector<GenMaterial> materials;
};

// Returns the material's index.
int genAddMaterial(GenMesh* mesh, const GenMaterial& material);
// Adds a vertex, returns its index.
uint32_t genAddVertex(GenMesh* mesh, const GenVertex& vertex);
// a, b, c clockwise seen from the front.
void genAddTriangle(GenMesh* mesh, int material, uint32_t a, uint32_t b, uint32_t c);
// a, b, c, d clockwise seen from the front; two triangles.
void genAddQuad(GenMesh* mesh, int material, uint32_t a, uint32_t b, uint32_t c, uint32_t d);

// Writes the mesh as a text .x file (Mesh, MeshNormals, MeshTextureCoords,
// MeshMaterialList with TextureFilename). false after reporting on stderr.
bool genWriteXFile(const char* path, const GenMesh& mesh);

bool genWritePng(const char* path, const Image& image);
bool genWriteJpeg(const char* path, const Image& image, int quality);
bool genWriteWav(const char* path, const std::vector<int16_t>& samples, int sampleRate);
