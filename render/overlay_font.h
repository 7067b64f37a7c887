// The overlay's proportional font, made by the generator: an atlas picture
// and a text file of glyph metrics beside it.
#pragma once

#include <cstddef>

#include "platform/overlay.h"

constexpr char overlayFontFile[] = "fonts/overlay.txt";

// Lifetime: whole run. overlayFont.atlas is null while the built-in font is
// in use.
extern OverlayFont overlayFont;

// Reads the metrics file and the atlas it names (relative to the metrics
// file's folder). 0; or -1 after a warning naming the file and line, with
// the built-in font left in use.
int loadOverlayFont(const char* metricsPath);
// Gives a styled overlay the font, read the first time one is drawn; the
// plain panels keep the built-in font.
void prepareOverlayFont(Overlay* overlay);
// The same checks without keeping anything; problems as "file:line: ...".
int checkOverlayFont(const char* metricsPath, char* error, size_t errorSize);
