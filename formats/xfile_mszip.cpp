// MSZIP body of "tzip"/"bzip" files: a 32-bit total size, then blocks of
// (16-bit inflated size, 16-bit compressed size counting the "CK" signature,
// "CK", raw deflate data). Each block may refer back into the previous
// block's output, so that output primes the next block's dictionary.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <zlib.h>

#include "formats/bytes.h"
#include "formats/xfile_internal.h"

// Largest inflated size a block may declare; the output buffer below holds one byte more than
// this.
static const uint32_t maxBlock = 32768;

static bool fail(char* error, size_t errorSize, const char* name, size_t offset,
                 const char* format, ...) __attribute__((format(printf, 5, 6)));

// Writes "name: offset N: " followed by the formatted message into error, and always returns false
// so callers can write "return fail(...)" or "ok = fail(...)". Nothing is written when errorSize
// is zero, and the message is dropped when the prefix alone fills the buffer.
static bool fail(char* error, size_t errorSize, const char* name, size_t offset,
                 const char* format, ...)
{
    if (errorSize == 0) {
        return false;
    }
    const int used = std::snprintf(error, errorSize, "%s: offset %zu: ", name, offset);
    if (used >= 0 && static_cast<size_t>(used) < errorSize) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(error + used, errorSize - used, format, args);
        va_end(args);
    }
    return false;
}

bool xInflateMszip(const uint8_t* data, size_t size, size_t bodyOffset, const char* name,
                   std::vector<uint8_t>* out, char* error, size_t errorSize)
{
    if (size < 4) {
        return fail(error, errorSize, name, bodyOffset, "truncated compressed size");
    }
    // The total is built from two 16-bit halves, low half first.
    const uint32_t total = get16(data) | get16(data + 2) << 16;
    z_stream z;
    std::memset(&z, 0, sizeof z);
    // Negative window bits select raw deflate data with no zlib header and a 32 KB window.
    if (inflateInit2(&z, -15) != Z_OK) {
        return fail(error, errorSize, name, bodyOffset, "cannot start inflating");
    }
    // One spare byte tells a block that inflates to more than it declares.
    uint8_t block[maxBlock + 1];
    out->clear();
    size_t pos = 4;
    // Offset and length within out of the last block's output, which becomes the next block's
    // dictionary.
    size_t previousStart = 0, previousSize = 0;
    bool ok = true;
    while (ok && pos < size) {
        const size_t at = bodyOffset + pos;
        // Six header bytes: the two 16-bit sizes and the two signature bytes.
        if (size - pos < 6) {
            ok = fail(error, errorSize, name, at, "truncated block header");
            break;
        }
        const uint32_t inflatedSize = get16(data + pos);
        const uint32_t packedSize = get16(data + pos + 2);
        if (inflatedSize == 0 || inflatedSize > maxBlock) {
            ok = fail(error, errorSize, name, at, "block size %u out of range", inflatedSize);
            break;
        }
        // packedSize includes the two "CK" bytes, so it is at least 2, and it must fit in what
        // follows the four size bytes.
        if (packedSize < 2 || packedSize > size - pos - 4) {
            ok = fail(error, errorSize, name, at, "compressed block size %u runs past the end",
                      packedSize);
            break;
        }
        if (data[pos + 4] != 'C' || data[pos + 5] != 'K') {
            ok = fail(error, errorSize, name, at + 4, "missing CK block signature");
            break;
        }
        // Each block is a separate deflate stream, so the stream is reset, and the dictionary is
        // set after the reset.
        inflateReset(&z);
        if (previousSize > 0 &&
            inflateSetDictionary(&z, out->data() + previousStart,
                                 static_cast<uInt>(previousSize)) != Z_OK) {
            ok = fail(error, errorSize, name, at, "cannot set the block dictionary");
            break;
        }
        z.next_in = const_cast<Bytef*>(data + pos + 6);
        z.avail_in = packedSize - 2;
        z.next_out = block;
        z.avail_out = sizeof block;
        // One call is enough because a valid block inflates to at most maxBlock bytes and the
        // buffer holds one more.
        const int status = inflate(&z, Z_SYNC_FLUSH);
        const size_t produced = sizeof block - z.avail_out;
        // A block counts as complete when the stream ends, or when all its input was consumed
        // without error. A block yielding 32769 bytes fills the spare byte and fails the size
        // comparison.
        const bool ended = status == Z_STREAM_END || (status == Z_OK && z.avail_in == 0);
        if (!ended || produced != inflatedSize) {
            ok = fail(error, errorSize, name, at, "corrupt compressed block (%zu bytes, %u declared)",
                      produced, inflatedSize);
            break;
        }
        // Recorded before the append, so previousStart is where this block's bytes begin in out.
        previousStart = out->size();
        previousSize = produced;
        out->insert(out->end(), block, block + produced);
        // Skip the four size bytes plus packedSize, which already includes "CK".
        pos += 4 + packedSize;
    }
    // Reached on every path after a successful inflateInit2, so the stream is always released.
    inflateEnd(&z);
    if (!ok) {
        return false;
    }
    // Writers differ on whether the total counts the 16-byte header.
    if (out->size() != total && out->size() + 16 != total) {
        return fail(error, errorSize, name, bodyOffset, "inflated size %zu does not match %u",
                    out->size(), total);
    }
    return true;
}
