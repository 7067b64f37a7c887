// Input files: one line per frame, "DT DX DY [+KEY|-KEY ...] [!plan] [*N]",
// with '#' comments. A line's key-downs are handled first, then the mouse
// reading, then its key-ups, then the frame. *N repeats the line N times.
// !plan: the computer took the plan it was thinking about on that frame.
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
    int32_t planTaken;
};

struct Script {
    std::vector<ScriptLine> lines;
    std::vector<int64_t> planFrames;  // the frames marked !plan, from 0, in order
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
// The computer took its plan in the frame being run: the frame's line says so.
void recordPlanTaken();
void closeRecording();
