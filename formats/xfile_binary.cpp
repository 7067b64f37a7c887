// Tokens of the binary encoding: 16-bit little-endian token codes, some
// followed by a count and data. Numbers come in integer and float lists that
// may split an object's values anywhere, so the reader takes numbers one at
// a time from whatever list is open.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "formats/bytes.h"
#include "formats/xfile_internal.h"

enum {
    tokenName = 1,
    tokenString = 2,
    tokenInteger = 3,
    tokenGuid = 5,
    tokenIntegerList = 6,
    tokenFloatList = 7,
    tokenOpenBrace = 10,
    tokenCloseBrace = 11,
    tokenComma = 19,
    tokenSemicolon = 20,
    tokenTemplate = 31,
};

// Takes n bytes at the read position, or fails naming what was cut short.
static const uint8_t* take(XLexer* lx, size_t n, const char* what)
{
    if (xRemaining(lx) < n) {
        xFail(lx, "truncated %s", what);
        return nullptr;
    }
    const uint8_t* p = lx->data + lx->pos;
    lx->pos += n;
    return p;
}

static bool rawToken(XLexer* lx, XToken* token)
{
    token->text = nullptr;
    token->length = 0;
    token->value = 0;
    for (;;) {
        lx->tokenOffset = lx->pos;
        if (xRemaining(lx) == 0) {
            token->kind = XTokEnd;
            return true;
        }
        const uint8_t* p = take(lx, 2, "token");
        if (!p) {
            return false;
        }
        const uint32_t code = get16(p);
        switch (code) {
        case tokenName:
        case tokenString: {
            const uint8_t* countBytes = take(lx, 4, "name length");
            if (!countBytes) {
                return false;
            }
            const uint32_t count = get32(countBytes);
            const uint8_t* text = take(lx, count, code == tokenName ? "name" : "string");
            if (!text) {
                return false;
            }
            token->kind = code == tokenName ? XTokWord : XTokString;
            token->text = reinterpret_cast<const char*>(text);
            token->length = count;
            if (code == tokenString) {
                // The terminator is documented as a DWORD but written as a
                // WORD by most tools: take either.
                if (xRemaining(lx) >= 2) {
                    const uint32_t t = get16(lx->data + lx->pos);
                    if (t == tokenComma || t == tokenSemicolon) {
                        lx->pos += 2;
                        if (xRemaining(lx) >= 2 && get16(lx->data + lx->pos) == 0) {
                            lx->pos += 2;
                        }
                    }
                }
            }
            return true;
        }
        case tokenInteger: {
            const uint8_t* v = take(lx, 4, "integer");
            if (!v) {
                return false;
            }
            token->kind = XTokInt;
            token->value = get32(v);
            return true;
        }
        case tokenGuid:
            if (!take(lx, 16, "GUID")) {
                return false;
            }
            token->kind = XTokGuid;
            return true;
        case tokenIntegerList:
        case tokenFloatList: {
            const uint8_t* countBytes = take(lx, 4, "list length");
            if (!countBytes) {
                return false;
            }
            const uint32_t count = get32(countBytes);
            const size_t bytes = code == tokenFloatList ? lx->floatBytes : 4;
            if (count > xRemaining(lx) / bytes) {
                xFail(lx, "list of %u numbers runs past the end of the file", count);
                return false;
            }
            token->kind = code == tokenFloatList ? XTokFloatList : XTokIntList;
            lx->listKind = token->kind;
            lx->listLeft = count;
            return true;
        }
        case tokenOpenBrace:
            token->kind = XTokOpen;
            return true;
        case tokenCloseBrace:
            token->kind = XTokClose;
            return true;
        case tokenComma:
        case tokenSemicolon:
            continue;
        case tokenTemplate:
            token->kind = XTokTemplate;
            return true;
        default:
            // Template syntax: brackets, dots, type keywords, "array".
            if ((code >= 12 && code <= 18) || (code >= 40 && code <= 53)) {
                token->kind = XTokOther;
                return true;
            }
            xFail(lx, "unknown token %u", code);
            return false;
        }
    }
}

bool xBinaryNextToken(XLexer* lx, XToken* token)
{
    if (lx->listLeft > 0) {
        lx->tokenOffset = lx->pos;
        xFail(lx, "more numbers than the object holds");
        return false;
    }
    return rawToken(lx, token);
}

// Opens the next number source when the current list is used up; a lone
// integer token is handed back in loneInteger.
static bool openNumbers(XLexer* lx, uint32_t* loneInteger, bool* isLone)
{
    *isLone = false;
    while (lx->listLeft == 0) {
        XToken token;
        if (!rawToken(lx, &token)) {
            return false;
        }
        if (token.kind == XTokInt) {
            *loneInteger = token.value;
            *isLone = true;
            return true;
        }
        if (token.kind != XTokIntList && token.kind != XTokFloatList) {
            xFail(lx, token.kind == XTokEnd ? "unexpected end of file, expected a number"
                                            : "expected a number");
            return false;
        }
    }
    return true;
}

bool xBinaryReadUint(XLexer* lx, uint32_t* value)
{
    uint32_t lone;
    bool isLone;
    if (!openNumbers(lx, &lone, &isLone)) {
        return false;
    }
    if (isLone) {
        *value = lone;
        return true;
    }
    lx->tokenOffset = lx->pos;
    if (lx->listKind != XTokIntList) {
        xFail(lx, "expected an integer, found a float");
        return false;
    }
    *value = get32(lx->data + lx->pos);
    lx->pos += 4;
    lx->listLeft--;
    return true;
}

bool xBinaryReadFloat(XLexer* lx, float* value)
{
    uint32_t lone;
    bool isLone;
    if (!openNumbers(lx, &lone, &isLone)) {
        return false;
    }
    if (isLone) {
        *value = static_cast<float>(lone);
        return true;
    }
    lx->tokenOffset = lx->pos;
    const uint8_t* p = lx->data + lx->pos;
    if (lx->listKind == XTokIntList) {
        // Integers are accepted where floats are expected, as in text.
        *value = static_cast<float>(get32(p));
        lx->pos += 4;
    } else if (lx->floatBytes == 8) {
        uint64_t bits = static_cast<uint64_t>(get32(p)) | static_cast<uint64_t>(get32(p + 4)) << 32;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::fabs(d) > FLT_MAX && !std::isnan(d)) {
            d = d > 0 ? HUGE_VAL : -HUGE_VAL;
        }
        *value = static_cast<float>(d);
        lx->pos += 8;
    } else {
        const uint32_t bits = get32(p);
        std::memcpy(value, &bits, sizeof *value);
        lx->pos += 4;
    }
    lx->listLeft--;
    return true;
}
