// Ball numbers and the overlay's font through stb_truetype, kept file-local
// (STBTT_STATIC) so its functions need no declarations and its warnings stay
// in this file.
#include <cmath>
#include <cstdio>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-declarations"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include "common/status.h"
#include "tools/gen/gen.h"
#include "tools/gen/gen_util.h"

// Both fonts are read from fixed system paths: genRenderText uses the bold face through readFont's
// default argument, and genOverlayFont passes the regular one.
static const char fontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
static const char overlayFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Appends the whole file to data in 64 KiB chunks without clearing data first. It returns false,
// after reporting, only when the file cannot be opened; a short read simply ends the loop.
static bool readFont(std::vector<unsigned char>* data, const char* path = fontPath)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        reportError("%s: cannot open the font (package fonts-dejavu-core)", path);
        return false;
    }
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        data->insert(data->end(), chunk, chunk + n);
    std::fclose(f);
    return true;
}

// Draws text on one line at pixelHeight and returns its coverage cropped to the inked pixels, 0 to
// 1 per pixel. The font file is read and initialised again on every call.
bool genRenderText(const char* text, float pixelHeight, GenTextBitmap* out)
{
    std::vector<unsigned char> data;
    if (!readFont(&data))
        return false;
    stbtt_fontinfo font;
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font, data.data(), offset)) {
        reportError("%s: not a usable TrueType font", fontPath);
        return false;
    }
    // scale converts font units to pixels so that ascent minus descent spans pixelHeight.
    const float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    // The canvas leaves 2 pixels above the ascent and 4 below the descent, so glyphs that
    // overshoot the font's metrics still land inside. For example, an ascent of 15.2 px gives a
    // baseline at row 18.
    const int baseline = static_cast<int>(std::ceil(ascent * scale)) + 2;
    const int canvasHeight = baseline + static_cast<int>(std::ceil(-descent * scale)) + 4;

    size_t length = std::strlen(text);
    // This first pass only measures the width: each glyph's advance plus its kerning with the next
    // one. The drawing loop below must add exactly the same advances and kerning, or glyphs would
    // be placed past the measured width.
    float penWidth = 4;
    for (size_t i = 0; i < length; i++) {
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&font, text[i], &advance, &bearing);
        penWidth += advance * scale;
        if (i + 1 < length)
            penWidth += stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1]) * scale;
    }
    // Margins total 8 pixels across, and the pen starts at 2, so a glyph whose left bearing is
    // slightly negative still fits.
    const int canvasWidth = static_cast<int>(std::ceil(penWidth)) + 4;
    std::vector<unsigned char> canvas(static_cast<size_t>(canvasWidth) * canvasHeight, 0);

    float pen = 2;
    for (size_t i = 0; i < length; i++) {
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&font, text[i], scale, scale, &x0, &y0, &x1, &y1);
        const int gx = static_cast<int>(std::floor(pen)) + x0;
        const int gy = baseline + y0;
        const int gw = x1 - x0, gh = y1 - y0;
        // Glyphs with an empty box (a space) or a box reaching outside the canvas are not drawn,
        // but they still advance the pen.
        if (gw > 0 && gh > 0 && gx >= 0 && gy >= 0 && gx + gw <= canvasWidth && gy + gh <= canvasHeight) {
            std::vector<unsigned char> glyph(static_cast<size_t>(gw) * gh);
            stbtt_MakeCodepointBitmap(&font, glyph.data(), gw, gh, gw, scale, scale, text[i]);
            for (int y = 0; y < gh; y++)
                for (int x = 0; x < gw; x++) {
                    unsigned char& dst = canvas[static_cast<size_t>(gy + y) * canvasWidth + gx + x];
                    const unsigned char src = glyph[static_cast<size_t>(y) * gw + x];
                    // Overlapping glyph boxes from kerned pairs combine by keeping the larger
                    // coverage rather than adding, so a pixel never exceeds 255.
                    if (src > dst)
                        dst = src;
                }
        }
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&font, text[i], &advance, &bearing);
        pen += advance * scale;
        if (i + 1 < length)
            pen += stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1]) * scale;
    }

    // Crop to the ink so callers can centre the number exactly.
    int minX = canvasWidth, minY = canvasHeight, maxX = -1, maxY = -1;
    // This computes the bounding box of every non-zero pixel; maxX stays -1 when nothing was
    // drawn.
    for (int y = 0; y < canvasHeight; y++)
        for (int x = 0; x < canvasWidth; x++)
            if (canvas[static_cast<size_t>(y) * canvasWidth + x]) {
                minX = x < minX ? x : minX;
                maxX = x > maxX ? x : maxX;
                minY = y < minY ? y : minY;
                maxY = y > maxY ? y : maxY;
            }
    // Empty text, only spaces, or every glyph skipped all count as an error rather than producing
    // a zero-sized bitmap.
    if (maxX < 0) {
        reportError("%s: no ink for \"%s\"", fontPath, text);
        return false;
    }
    // Coverage is scaled from 0..255 to 0..1 and stored row by row, width times height.
    out->width = maxX - minX + 1;
    out->height = maxY - minY + 1;
    out->coverage.assign(static_cast<size_t>(out->width) * out->height, 0);
    for (int y = 0; y < out->height; y++)
        for (int x = 0; x < out->width; x++)
            out->coverage[static_cast<size_t>(y) * out->width + x] =
                canvas[static_cast<size_t>(minY + y) * canvasWidth + minX + x] / 255.0f;
    return true;
}

// Coverage at an integer texel is 0 outside the bitmap, so filtering near the edges fades to
// nothing instead of clamping.
static float texel(const GenTextBitmap& b, int x, int y)
{
    if (x < 0 || y < 0 || x >= b.width || y >= b.height)
        return 0;
    return b.coverage[static_cast<size_t>(y) * b.width + x];
}

// Takes a bilinear sample at a point in bitmap pixels, where texel (i, j) is centred at (i + 0.5,
// j + 0.5). Points beyond a 2 pixel border return 0, and so does NaN, because the test is negated
// and every comparison with NaN is false.
float genSampleText(const GenTextBitmap& bitmap, float x, float y)
{
    if (!(x > -2 && y > -2 && x < bitmap.width + 2 && y < bitmap.height + 2))
        return 0;
    // The coordinates shift to texel centres. For example, x = 3.75 becomes 3.25, giving ix 3 and
    // tx 0.25, so texel 3 is weighted 0.75 and texel 4 is weighted 0.25.
    x -= 0.5f;
    y -= 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    const float top = texel(bitmap, ix, iy) * (1 - tx) + texel(bitmap, ix + 1, iy) * tx;
    const float bottom = texel(bitmap, ix, iy + 1) * (1 - tx) + texel(bitmap, ix + 1, iy + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

// The overlay's font: every printable ASCII glyph, drawn at twice the pixel
// size it is meant for so that the game samples it down smoothly.
bool genOverlayFont(const char* outDir)
{
    // Glyphs are rasterised at size times oversample pixels, 48, into one square single-channel
    // atlas.
    const float size = 24.0f;
    const int oversample = 2;
    const int atlasSize = 512;
    std::vector<unsigned char> data;
    if (!readFont(&data, overlayFontPath))
        return false;
    stbtt_fontinfo font;
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font, data.data(), offset)) {
        reportError("%s: not a usable TrueType font", overlayFontPath);
        return false;
    }
    std::vector<unsigned char> coverage(static_cast<size_t>(atlasSize) * atlasSize, 0);
    stbtt_pack_context pack;
    // There are 95 entries for codepoints 32 to 126, the printable ASCII range, matching the first
    // codepoint and count passed to the packer.
    stbtt_packedchar chars[95];
    // A stride of 0 means each row is atlasSize bytes. The padding of 2 pixels keeps neighbouring
    // glyphs from bleeding into each other when sampled with filtering.
    if (!stbtt_PackBegin(&pack, coverage.data(), atlasSize, atlasSize, 0, 2, nullptr)) {
        reportError("cannot start the overlay font's atlas");
        return false;
    }
    // Packed at the atlas's own scale: offsets and advances come out in
    // atlas pixels and are divided back below.
    const int packed =
        stbtt_PackFontRange(&pack, data.data(), offset, size * oversample, 32, 95, chars);
    // PackEnd runs before the result is checked, so the packer's allocations are freed on both
    // paths.
    stbtt_PackEnd(&pack);
    if (!packed) {
        reportError("the overlay font does not fit its %dx%d atlas", atlasSize, atlasSize);
        return false;
    }
    Image atlas;
    atlas.width = atlasSize;
    atlas.height = atlasSize;
    // Every pixel is white, and the glyph coverage goes into alpha only.
    atlas.rgba.assign(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); i++)
        atlas.rgba[i * 4 + 3] = coverage[i];
    // The fonts directory must already exist under outDir, because the writer only opens the file.
    const std::string dir = std::string(outDir) + "/fonts/";
    if (!genWritePng((dir + "overlay.png").c_str(), atlas))
        return false;

    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    // Line height and ascent are written at the target size of 24, not the atlas size. The
    // oversample value on the same line lets a reader relate them to the atlas boxes.
    const float scale = stbtt_ScaleForPixelHeight(&font, size);
    std::string text =
        "# The overlay's font, made by baize-gen from DejaVu Sans (fonts-dejavu-core).\n"
        "# glyph: code, its box in the atlas, the box's offset from the pen on the\n"
        "# baseline and the advance, in pixels at the size (the atlas is larger).\n"
        "atlas overlay.png\n";
    char line[160];
    std::snprintf(line, sizeof line, "metrics %.0f %.2f %.2f %d\n", size,
                  (ascent - descent + lineGap) * scale, ascent * scale, oversample);
    text += line;
    const float over = static_cast<float>(oversample);
    // Offsets and advances were packed at the doubled size and are halved back here. For example,
    // an xadvance of 27.0 atlas pixels is written as 13.50, while the box itself stays in atlas
    // pixels.
    for (int i = 0; i < 95; i++) {
        const stbtt_packedchar& c = chars[i];
        std::snprintf(line, sizeof line, "glyph %d %d %d %d %d %.2f %.2f %.2f\n", 32 + i, c.x0,
                      c.y0, c.x1 - c.x0, c.y1 - c.y0, c.xoff / over, c.yoff / over,
                      c.xadvance / over);
        text += line;
    }
    return genWriteFile((dir + "overlay.txt").c_str(),
                        std::vector<uint8_t>(text.begin(), text.end()));
}
