// Status values and the one-line error report shared by every subsystem.
// Operations that can fail return 0 for success and a negative value
// (E_FAIL unless a device status is passed on) for failure.
#pragma once

#include <cstdint>

constexpr int32_t S_OK_STATUS = 0;
constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);

// Prints "baize: <message>" on stderr.
void reportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints "baize: warning: <message>" on stderr.
void reportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Counts and silences reports, for tests that provoke them on purpose.
void setReportsQuiet(int quiet);
int reportCount();
