// Writing an RGBA image as a PNG file (screenshots).
#pragma once

#include "formats/image.h"

// 0, or E_FAIL after reporting the file and the reason.
int writePngFile(const char* path, const Image* image);
