#include "formats/xfile.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/read_file.h"
#include "common/status.h"
#include "formats/xfile_internal.h"

static const size_t headerSize = 16;

void xLexerInit(XLexer* lx, const uint8_t* data, size_t size, int binary, int floatBytes,
                const char* name, char* error, size_t errorSize)
{
    std::memset(lx, 0, sizeof *lx);
    lx->data = data;
    lx->size = size;
    lx->binary = binary;
    lx->floatBytes = floatBytes;
    lx->line = 1;
    lx->tokenLine = 1;
    lx->listKind = XTokEnd;
    lx->name = name;
    lx->error = error;
    lx->errorSize = errorSize;
}

void xFail(XLexer* lx, const char* format, ...)
{
    if (lx->failed) {
        return;
    }
    lx->failed = 1;
    if (lx->errorSize == 0) {
        return;
    }
    int used;
    if (lx->binary) {
        used = std::snprintf(lx->error, lx->errorSize, "%s: offset %zu: ", lx->name,
                             lx->baseOffset + lx->tokenOffset);
    } else {
        used = std::snprintf(lx->error, lx->errorSize, "%s:%d: ", lx->name, lx->tokenLine);
    }
    if (used < 0 || static_cast<size_t>(used) >= lx->errorSize) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(lx->error + used, lx->errorSize - used, format, args);
    va_end(args);
}

bool xNextToken(XLexer* lx, XToken* token)
{
    if (lx->failed) {
        return false;
    }
    return lx->binary ? xBinaryNextToken(lx, token) : xTextNextToken(lx, token);
}

void xDiscardList(XLexer* lx)
{
    const size_t bytes = lx->listKind == XTokFloatList ? lx->floatBytes : 4;
    // The lexer checked that the whole list lies inside the data.
    lx->pos += static_cast<size_t>(lx->listLeft) * bytes;
    lx->listLeft = 0;
}

bool xReadUint(XLexer* lx, uint32_t* value)
{
    if (lx->failed) {
        return false;
    }
    return lx->binary ? xBinaryReadUint(lx, value) : xTextReadUint(lx, value);
}

bool xReadFloat(XLexer* lx, float* value)
{
    if (lx->failed) {
        return false;
    }
    return lx->binary ? xBinaryReadFloat(lx, value) : xTextReadFloat(lx, value);
}

size_t xRemaining(const XLexer* lx)
{
    return lx->size - lx->pos;
}

static void setError(char* error, size_t errorSize, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

static void setError(char* error, size_t errorSize, const char* format, ...)
{
    if (errorSize == 0) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(error, errorSize, format, args);
    va_end(args);
}

static bool headerField(const uint8_t* field, const char* text)
{
    return std::memcmp(field, text, 4) == 0;
}

static int parseBody(const uint8_t* body, size_t size, size_t bodyOffset, int binary,
                     int floatBytes, const char* name, MeshData* out, char* error,
                     size_t errorSize)
{
    XLexer lx;
    xLexerInit(&lx, body, size, binary, floatBytes, name, error, errorSize);
    lx.baseOffset = bodyOffset;
    XScene scene;
    if (!xParseScene(&lx, &scene)) {
        return E_FAIL;
    }
    MeshData mesh;
    if (!xBuildMesh(&scene, &mesh)) {
        setError(error, errorSize, "%s: no geometry", name);
        return E_FAIL;
    }
    *out = std::move(mesh);
    return S_OK_STATUS;
}

int readXFileMemory(const uint8_t* data, size_t size, const char* name, MeshData* out,
                    char* error, size_t errorSize)
{
    if (errorSize > 0) {
        error[0] = '\0';
    }
    if (size < headerSize || !headerField(data, "xof ") || data[4] != '0' || data[5] != '3') {
        setError(error, errorSize, "%s: offset 0: not a .x file (bad header)", name);
        return E_FAIL;
    }
    int floatBytes;
    if (headerField(data + 12, "0032")) {
        floatBytes = 4;
    } else if (headerField(data + 12, "0064")) {
        floatBytes = 8;
    } else {
        setError(error, errorSize, "%s: offset 12: float size is neither 0032 nor 0064", name);
        return E_FAIL;
    }
    const uint8_t* format = data + 8;
    const int compressed = headerField(format, "tzip") || headerField(format, "bzip");
    const int binary = headerField(format, "bin ") || headerField(format, "bzip");
    if (!compressed && !binary && !headerField(format, "txt ")) {
        setError(error, errorSize, "%s: offset 8: unknown format '%.4s'", name,
                 reinterpret_cast<const char*>(format));
        return E_FAIL;
    }
    if (!compressed) {
        return parseBody(data + headerSize, size - headerSize, headerSize, binary, floatBytes,
                         name, out, error, errorSize);
    }
    std::vector<uint8_t> inflated;
    if (!xInflateMszip(data + headerSize, size - headerSize, headerSize, name, &inflated, error,
                       errorSize)) {
        return E_FAIL;
    }
    // Offsets and lines in messages then count in the inflated data.
    size_t skip = 0;
    if (inflated.size() >= headerSize && headerField(inflated.data(), "xof ")) {
        skip = headerSize;  // some writers compress the header too
    }
    return parseBody(inflated.data() + skip, inflated.size() - skip, 0, binary, floatBytes, name,
                     out, error, errorSize);
}

int readXFile(const char* path, MeshData* out, char* error, size_t errorSize)
{
    std::vector<uint8_t> bytes;
    if (readWholeFile(path, &bytes, error, errorSize) != 0) {
        return E_FAIL;
    }
    return readXFileMemory(bytes.data(), bytes.size(), path, out, error, errorSize);
}
