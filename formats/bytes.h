// Little-endian readers for the binary file formats.
#pragma once

#include <cstdint>

inline uint32_t get16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

inline uint32_t get32(const uint8_t* p)
{
    return get16(p) | get16(p + 2) << 16;
}
