// Tokens of the text encoding. Separators (';' and ',') carry no meaning the
// parser needs, since it knows how many numbers each object holds, so they
// are skipped like white space.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "formats/xfile_internal.h"

static bool isSpace(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' ||
           c == '\0' || c == ';' || c == ',';
}

static bool endsWord(const uint8_t* d, size_t p, size_t n)
{
    const uint8_t c = d[p];
    if (isSpace(c) || c == '{' || c == '}' || c == '"' || c == '<' || c == '#') {
        return true;
    }
    return c == '/' && p + 1 < n && d[p + 1] == '/';
}

static void skipBlanks(XLexer* lx)
{
    const uint8_t* d = lx->data;
    const size_t n = lx->size;
    size_t p = lx->pos;
    while (p < n) {
        const uint8_t c = d[p];
        if (c == '\n') {
            lx->line++;
            p++;
        } else if (isSpace(c)) {
            p++;
        } else if (c == '#' || (c == '/' && p + 1 < n && d[p + 1] == '/')) {
            while (p < n && d[p] != '\n') {
                p++;
            }
        } else {
            break;
        }
    }
    lx->pos = p;
}

bool xTextNextToken(XLexer* lx, XToken* token)
{
    skipBlanks(lx);
    const uint8_t* d = lx->data;
    const size_t n = lx->size;
    size_t p = lx->pos;
    lx->tokenLine = lx->line;
    lx->tokenOffset = p;
    token->text = reinterpret_cast<const char*>(d + p);
    token->length = 0;
    if (p >= n) {
        token->kind = XTokEnd;
        return true;
    }
    const uint8_t c = d[p];
    if (c == '{' || c == '}') {
        token->kind = c == '{' ? XTokOpen : XTokClose;
        token->length = 1;
        lx->pos = p + 1;
        return true;
    }
    if (c == '"' || c == '<') {
        const uint8_t close = c == '"' ? '"' : '>';
        size_t q = p + 1;
        int lines = 0;
        while (q < n && d[q] != close) {
            lines += d[q] == '\n';
            q++;
        }
        if (q >= n) {
            xFail(lx, c == '"' ? "unterminated string" : "unterminated GUID");
            return false;
        }
        token->kind = c == '"' ? XTokString : XTokGuid;
        token->text = reinterpret_cast<const char*>(d + p + 1);
        token->length = q - p - 1;
        lx->line += lines;
        lx->pos = q + 1;
        return true;
    }
    size_t q = p;
    while (q < n && !endsWord(d, q, n)) {
        q++;
    }
    token->kind = XTokWord;
    token->length = q - p;
    lx->pos = q;
    if (token->length == 8 && std::memcmp(token->text, "template", 8) == 0) {
        token->kind = XTokTemplate;
    }
    return true;
}

static bool nextNumberWord(XLexer* lx, XToken* token, const char* what)
{
    if (!xTextNextToken(lx, token)) {
        return false;
    }
    if (token->kind != XTokWord) {
        if (token->kind == XTokEnd) {
            xFail(lx, "unexpected end of file, expected %s", what);
        } else {
            xFail(lx, "expected %s, found '%.*s'", what, static_cast<int>(token->length),
                  token->text);
        }
        return false;
    }
    return true;
}

bool xTextReadUint(XLexer* lx, uint32_t* value)
{
    XToken token;
    if (!nextNumberWord(lx, &token, "an integer")) {
        return false;
    }
    const char* s = token.text;
    size_t i = s[0] == '+' ? 1 : 0;
    uint64_t v = 0;
    bool ok = i < token.length;
    for (; ok && i < token.length; i++) {
        if (s[i] < '0' || s[i] > '9') {
            ok = false;
            break;
        }
        v = v * 10 + static_cast<uint64_t>(s[i] - '0');
        if (v > 0xffffffffu) {
            ok = false;
        }
    }
    if (!ok) {
        xFail(lx, "expected an integer, found '%.*s'", static_cast<int>(token.length < 40 ? token.length : 40),
              s);
        return false;
    }
    *value = static_cast<uint32_t>(v);
    return true;
}

// Clinger's fast path: when the digits and the power of ten are both exact
// doubles, one multiplication or division rounds once, exactly as strtod
// would. Anything else (long mantissas, big exponents) is left to strtod.
static bool fastDecimal(const char* s, size_t n, double* out)
{
    static const double powers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const uint64_t exactLimit = (uint64_t{1} << 53) / 10 - 1;
    size_t i = 0;
    const bool negative = n > 0 && s[0] == '-';
    if (n > 0 && (s[0] == '-' || s[0] == '+')) {
        i++;
    }
    uint64_t digits = 0;
    int scale = 0;
    bool any = false;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; i++) {
        if (digits > exactLimit) {
            return false;
        }
        digits = digits * 10 + static_cast<uint64_t>(s[i] - '0');
        any = true;
    }
    if (i < n && s[i] == '.') {
        for (i++; i < n && s[i] >= '0' && s[i] <= '9'; i++) {
            if (digits > exactLimit) {
                return false;
            }
            digits = digits * 10 + static_cast<uint64_t>(s[i] - '0');
            scale--;
            any = true;
        }
    }
    if (!any) {
        return false;
    }
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        i++;
        const bool exponentNegative = i < n && s[i] == '-';
        if (i < n && (s[i] == '-' || s[i] == '+')) {
            i++;
        }
        int exponent = 0;
        bool exponentDigits = false;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; i++) {
            exponent = exponent < 1000 ? exponent * 10 + (s[i] - '0') : exponent;
            exponentDigits = true;
        }
        if (!exponentDigits) {
            return false;
        }
        scale += exponentNegative ? -exponent : exponent;
    }
    if (i != n || scale < -22 || scale > 22) {
        return false;
    }
    double v = static_cast<double>(digits);
    v = scale < 0 ? v / powers[-scale] : v * powers[scale];
    *out = negative ? -v : v;
    return true;
}

bool xTextReadFloat(XLexer* lx, float* value)
{
    XToken token;
    if (!nextNumberWord(lx, &token, "a number")) {
        return false;
    }
    double fast;
    if (fastDecimal(token.text, token.length, &fast)) {
        *value = static_cast<float>(fast);
        return true;
    }
    // strtod needs a terminated copy and would take "nan", "inf" and hex.
    char buffer[64];
    bool ok = token.length > 0 && token.length < sizeof buffer;
    for (size_t i = 0; ok && i < token.length; i++) {
        const char c = token.text[i];
        ok = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    }
    double v = 0;
    if (ok) {
        std::memcpy(buffer, token.text, token.length);
        buffer[token.length] = '\0';
        char* end = nullptr;
        v = std::strtod(buffer, &end);
        ok = end == buffer + token.length && std::fabs(v) <= FLT_MAX;
    }
    if (!ok) {
        xFail(lx, "expected a number, found '%.*s'",
              static_cast<int>(token.length < 40 ? token.length : 40), token.text);
        return false;
    }
    *value = static_cast<float>(v);
    return true;
}
