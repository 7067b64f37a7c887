// Input files: one line per frame, "DT DX DY [+KEY|-KEY ...] [*N]", with '#'
// comments. A line's key-downs are handled first, then the mouse reading,
// then its key-ups, then the frame. *N repeats the line N times.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

constexpr int maxScriptKeys = 64;

struct ScriptLine {
    float dt;
    int32_t dx, dy;
    int64_t repeat;
    int keyCount;
    int keys[maxScriptKeys];  // virtual-key code, negative for a key-up
};

struct Script {
    std::vector<ScriptLine> lines;
};

// 0, or E_FAIL after reporting "file:line: message".
int loadScript(const char* path, Script* out);

// Virtual-key code of a key name (A..Z, Escape, LShift, F1..F12, Left, Right,
// Up, Down, Comma, Period), 0 if unknown.
int keyCodeFromName(const char* name, size_t length);
// Name of a virtual-key code, or null when input files cannot name it.
const char* keyNameFromCode(int code);

// Writing a session as an input file.
// firstLine, when given, is written first (a comment naming the setup).
int openRecording(const char* path, const char* firstLine);
void recordKeyEvent(int key, int down);
void recordFrame(float dt, int dx, int dy);
void closeRecording();
