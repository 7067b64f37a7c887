// Formatted reading of the small text data files, with line numbers.
//
// The patterns follow the scanf rules the data files were written for:
// %d and %f skip leading white space; a white-space character in a pattern
// matches any run of white space, including none; any other character must
// be the next character of the file. A conversion that fails leaves its
// destination alone and ends the call; the next call starts where this one
// stopped. %d is an optionally signed decimal integer (saturated to 32 bits),
// %f an optionally signed decimal number with optional fraction and exponent,
// or inf, infinity, nan, nan(...) as scanf has them; no hexadecimal floats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TextScanner {
    std::string path;   // as opened, for messages
    std::string text;   // the whole file
    size_t pos;         // next unread character
    int failedOnce;     // the first failure of the file has been reported
};

// Reads the whole file. 0, or E_FAIL (reported with the path and reason).
int scannerOpen(TextScanner* s, const char* path);

// Applies one pattern; returns how many conversions were stored.
// Only %d (int32_t*), %f (float*) and %% are understood.
int scanText(TextScanner* s, const char* pattern, ...) __attribute__((format(scanf, 2, 3)));

// Line (from 1) of the next character that is not white space.
int scannerLine(const TextScanner* s);

// True when no conversion can succeed any more: the rest of the file is white
// space, or its next character cannot begin a number. Every later pattern of
// these files starts with a conversion, so loops over counts may stop here.
bool scannerExhausted(const TextScanner* s);

// Problems found while reading. The game warns on stderr
// ("baize: warning: file:line: message"); --check-data lists them as
// "file:line: message" and counts them. A line below 1 leaves it out.
void reportDataProblem(const char* path, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Switches to the --check-data form and clears the count.
void setDataCheckMode(int on);
int dataProblemCount();

