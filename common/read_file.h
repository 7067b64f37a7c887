// Reading a whole file into memory, for the loaders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// 0, or E_FAIL with "PATH: reason" in error. Files over 1 GB are refused.
int readWholeFile(const char* path, std::vector<uint8_t>* bytes, char* error, size_t errorSize);
