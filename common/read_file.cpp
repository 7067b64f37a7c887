#include "common/read_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/status.h"

int readWholeFile(const char* path, std::vector<uint8_t>* bytes, char* error, size_t errorSize)
{
    bytes->clear();
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::snprintf(error, errorSize, "%s: cannot open: %s", path, std::strerror(errno));
        return E_FAIL;
    }
    // One read into a buffer of the file's size; a file that changes
    // length meanwhile is still read whole.
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        length = std::ftell(file);
        std::rewind(file);
    }
    if (length > (1L << 30)) {
        std::fclose(file);
        std::snprintf(error, errorSize, "%s: not a readable file of sensible size", path);
        return E_FAIL;
    }
    bytes->resize(length > 0 ? static_cast<size_t>(length) : 0);
    size_t got = bytes->empty() ? 0 : std::fread(bytes->data(), 1, bytes->size(), file);
    bytes->resize(got);
    uint8_t chunk[4096];
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    const int readError = std::ferror(file);
    std::fclose(file);
    if (readError) {
        std::snprintf(error, errorSize, "%s: read error", path);
        return E_FAIL;
    }
    return 0;
}
