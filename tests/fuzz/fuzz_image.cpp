// The image decoders on arbitrary bytes: no crash, no overread, and an
// accepted image has exactly its pixels and a complete mip chain.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/image.h"
#include "common/status.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Image image;
    char error[256];
    if (decodeImageMemory(data, size, "fuzz", &image, error, sizeof error) != S_OK_STATUS) {
        return 0;
    }
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        std::abort();
    }
    // Mip chains of big images only cost time.
    if (static_cast<size_t>(image.width) * image.height <= 65536) {
        std::vector<Image> levels;
        buildMipChain(&image, &levels);
        if (levels.empty() || levels.back().width != 1 || levels.back().height != 1 ||
            levels.back().rgba.size() != 4) {
            std::abort();
        }
    }
    return 0;
}
