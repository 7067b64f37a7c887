// Readers of the single data files, into caller-given records. The game's
// loaders and --check-data share them. Each returns 0, or E_FAIL when the
// file cannot be opened (then nothing is written). Values that cannot be read
// keep what the destinations held before. Surplus entries beyond the fixed
// storage are read and dropped with a warning, so the rest of the file keeps
// its meaning.
#pragma once

#include "math/vecmath.h"
#include "tabledata/tables.h"

struct CameraStart {
    float height;
    float distance;
    float yaw;
};

// Line numbers of the entries, for --check-data; 0 where an entry could not
// be read whole.
struct TableLines {
    int pocketCount;
    int pockets[maxPockets];
    int extent;
    int cameraLimits;
    int marks[4];  // head, foot, baulk, spots
    int chainCount;
    int chains[maxCushionChains];
    int points[maxCushionChains][maxChainPoints];
};

struct CueValues {
    float restOffset;
    float pullLimit;
    float distanceMin;
    float distanceMax;
    int pullLine;       // 0 when the line could not be read whole
    int distanceLine;
    CuePhysics physics;  // the defaults unless the file names them
};

// lines may be null.
int readTableFile(const char* path, TableDef* t, CameraStart* camera, TableLines* lines);
int readCushionFile(const char* path, TableDef* t, TableLines* lines);
// physics (may be null) gets the defaults and then what the file names.
int readBallFile(const char* path, float* diameter, int* line, BallPhysics* physics);
int readCueFile(const char* path, CueValues* cue);
// count entries "%f,%f\n" into x and z of positions[0 .. count - 1] (count at
// most ballCount; y untouched); lines may be null and get 0 for an entry
// that could not be read whole.
int readRackFile(const char* path, int count, Vec3* positions, int* lines);

// "tables/table%d.txt" and friends; false when the name does not fit.
bool tableFilePath(char* out, int size, int index);
bool cushionFilePath(char* out, int size, int index);
bool rackFilePath(char* out, int size, int type);
