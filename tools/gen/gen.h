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

#include "formats/image.h"
#include "formats/xfile.h"
#include "math/vecmath.h"
#include "tabledata/content_files.h"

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
    std::vector<Color4> colors;           // empty, or one per vertex (MeshVertexColors)
};

// Returns the material's index.
int genAddMaterial(GenMesh* mesh, const GenMaterial& material);
// Adds a vertex, returns its index.
uint32_t genAddVertex(GenMesh* mesh, const GenVertex& vertex);
// a, b, c clockwise seen from the front.
void genAddTriangle(GenMesh* mesh, int material, uint32_t a, uint32_t b, uint32_t c);
// a, b, c, d clockwise seen from the front; two triangles.
void genAddQuad(GenMesh* mesh, int material, uint32_t a, uint32_t b, uint32_t c, uint32_t d);

// Writes the mesh as a binary .x file (Mesh, MeshNormals, MeshTextureCoords,
// MeshVertexColors when it has colours, MeshMaterialList with
// TextureFilename). false after reporting on stderr.
bool genWriteXFile(const char* path, const GenMesh& mesh);

bool genWritePng(const char* path, const Image& image);
bool genWriteJpeg(const char* path, const Image& image, int quality);
bool genWriteWav(const char* path, const std::vector<int16_t>& samples, int sampleRate);

// Table models with their textures, and the room around them. Written by the
// tables and scene part of the generator; run with the data directory as the
// working directory.
bool genTables(const char* outDir);
bool genScene(const char* outDir);

// Helpers shared by the generator's parts.

// Face normal of the triangle a, b, c: points out of its front face.
Vec3 genFaceNormal(const Vec3& a, const Vec3& b, const Vec3& c);
// Appends a surface of revolution about the z axis: ring k has radius
// radii[k] at depth zs[k]; sides segments around, v running from v0 at ring 0
// to v1 at the last ring, u = angle / 2pi measured from +x towards +y. Each
// band between two rings gets its own vertices and normals (flat along the
// profile, smooth around it), so steps and tapers both shade correctly. Faces
// point away from the axis where the radius grows outwards.
void genAddLathe(GenMesh* mesh, int material, const float* zs, const float* radii, int ringCount,
                 int sides, float v0, float v1);

// Writes files under outDir (the data directory); false after reporting.
bool genBalls(const char* outDir);
bool genCues(const char* outDir);
bool genShadow(const char* outDir);
// fonts/overlay.png and fonts/overlay.txt: the overlay's font.
bool genOverlayFont(const char* outDir);
bool genCloths(const char* outDir);
bool genSounds(const char* outDir);

// Pieces of the above, for tests and previews.
// Reads the first number of balls/balls.txt under dataDir.
bool genReadBallDiameter(const char* dataDir, float* diameter);
// UV sphere centred on the origin, equirectangular u, v = 0 at the top pole.
void genBallMesh(GenMesh* mesh, float radius, int segments, int rings, const GenMaterial& material);
// Texture of ball model 0 to 22.
bool genBallTexture(int model, int width, int height, Image* out);
constexpr int genBallModelCount = ballModelCount;
// The six cloths: colour index 0 to 5, seamless when tiled.
void genClothTexture(int index, int size, Image* out);
constexpr int genClothCount = 6;
// Cue model 0 to 2 with its texture.
void genCueMesh(int cue, GenMesh* mesh);
void genCueTexture(int cue, Image* out);
constexpr int genCueCount = cueModelCount;
void genShadowMesh(float ballDiameter, GenMesh* mesh);

// In the order of soundFiles.
enum GenSound { genSoundClick, genSoundStrike, genSoundPot, genSoundBounce, genSoundCount };
static_assert(genSoundCount == soundFileCount, "one sound per file");
constexpr int genSampleRate = 44100;
void genSynthSound(GenSound sound, std::vector<int16_t>* samples);

// Encoders behind the writers, to memory.
bool genEncodeJpeg(const Image& image, int quality, std::vector<uint8_t>* out);
void genEncodeWav(const std::vector<int16_t>& samples, int sampleRate, std::vector<uint8_t>* out);
// Writes bytes to path; false after reporting.
bool genWriteFile(const char* path, const std::vector<uint8_t>& bytes);

// The application icon at the sizes desktops look for, written as
// outDir/NxN/apps/baize.png (the hicolor theme's layout).
constexpr int genIconSizes[] = {16, 32, 48, 64, 128, 256};
void genIconImage(int size, Image* out);
bool genIcons(const char* outDir);
// The window's icon, into the data folder.
bool genWindowIcon(const char* outDir);
