// The starting spots of each rack, read once at start-up so that racking
// during play touches no file.
#pragma once

#include <cstdint>

#include "math/vecmath.h"

constexpr int rackRecordCount = 23;  // one spot per ball record

struct Rack {
    int32_t type;    // number of object balls: 9, 15, 21
    int32_t loaded;  // 0 when the file could not be read
    int32_t count;   // spots in use: the cue ball and type object balls
    Vec3 spots[rackRecordCount];  // x and z; entries the file lacks stay at x -5, z 0
};

constexpr int rackTypeCount = 3;

// The racks of the three game types. Lifetime: whole run.
extern Rack racks[rackTypeCount];

// Reads "<type>game.txt" into out. 0, or E_FAIL (reported) when it cannot be
// opened; out->loaded tells which.
int readRack(int32_t type, Rack* out);
// The three racks; 0, or E_FAIL when any is missing (the others still load).
int loadRacks();
// The loaded rack of a game type, or null.
const Rack* findRack(int32_t type);
