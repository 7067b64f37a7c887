// Pieces shared by the .x reader's files: one token stream over the text or
// binary encoding, and the object tree the parser builds before the mesh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/xfile.h"

enum XTokenKind {
    XTokEnd,
    XTokWord,       // identifier or (text only) number
    XTokString,     // text without its quotes
    XTokGuid,
    XTokOpen,
    XTokClose,
    XTokTemplate,
    XTokInt,        // binary only
    XTokIntList,    // binary only: the numbers follow, see XLexer::listLeft
    XTokFloatList,  // binary only
    XTokOther,      // binary template syntax we never interpret
};

struct XToken {
    XTokenKind kind;
    const char* text;  // points into the input; not terminated
    size_t length;
    uint32_t value;  // of XTokInt
};

// Reads one encoding of one buffer. Nothing here allocates; tokens point
// into data, which must outlive the parse.
struct XLexer {
    const uint8_t* data;
    size_t size;
    size_t pos;
    int binary;
    int floatBytes;    // 4 or 8, binary only
    int line;          // text only, of the next character
    // Binary number list being consumed: its kind and the numbers left.
    XTokenKind listKind;
    uint32_t listLeft;
    // Where the token being handled started, for messages.
    size_t tokenOffset;
    int tokenLine;
    size_t baseOffset;  // of data in the file, for messages
    const char* name;
    char* error;
    size_t errorSize;
    int failed;
};

void xLexerInit(XLexer* lx, const uint8_t* data, size_t size, int binary, int floatBytes,
                const char* name, char* error, size_t errorSize);
// Records the first failure as "NAME:LINE: what" or "NAME: offset N: what".
void xFail(XLexer* lx, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Structural tokens. Fails when numbers of a binary list are still unread.
bool xNextToken(XLexer* lx, XToken* token);
// Drops the rest of a binary number list (used when skipping objects).
void xDiscardList(XLexer* lx);
bool xReadUint(XLexer* lx, uint32_t* value);
bool xReadFloat(XLexer* lx, float* value);
// Bytes not yet read: the ceiling on how many numbers can still follow.
size_t xRemaining(const XLexer* lx);

bool xTextNextToken(XLexer* lx, XToken* token);
bool xTextReadUint(XLexer* lx, uint32_t* value);
bool xTextReadFloat(XLexer* lx, float* value);
bool xBinaryNextToken(XLexer* lx, XToken* token);
bool xBinaryReadUint(XLexer* lx, uint32_t* value);
bool xBinaryReadFloat(XLexer* lx, float* value);

// Inflates the MSZIP body that follows the 16-byte header of a compressed
// file (data points at the body, bodyOffset is its place in the file).
bool xInflateMszip(const uint8_t* data, size_t size, size_t bodyOffset, const char* name,
                   std::vector<uint8_t>* out, char* error, size_t errorSize);

struct XFrame {
    int parent;  // -1 at the top
    Mat4 local;
};

// One Mesh object as the file gives it, before merging.
struct XMeshPart {
    int frame;                           // -1 for a top-level mesh
    std::vector<Vec3> positions;
    std::vector<uint32_t> faceStart;     // face f is faceIndices[faceStart[f] .. faceStart[f + 1])
    std::vector<uint32_t> faceIndices;
    std::vector<Vec3> normals;
    std::vector<uint32_t> normalIndices;  // parallel to faceIndices; empty without normals
    std::vector<float> uvs;              // two per position; empty without coordinates
    std::vector<Color4> colors;          // one per position; empty without MeshVertexColors
    std::vector<uint32_t> faceMaterials;  // one per face; empty without a material list
    std::vector<MaterialEntry> materials;
};

struct XNamedMaterial {
    std::string name;
    MaterialEntry entry;
};

struct XScene {
    std::vector<XFrame> frames;  // a parent always precedes its children
    std::vector<XMeshPart> meshes;
    std::vector<XNamedMaterial> namedMaterials;
};

bool xParseScene(XLexer* lx, XScene* scene);
// Merges every mesh into out. Fails only for a file without triangles.
bool xBuildMesh(const XScene* scene, MeshData* out);
