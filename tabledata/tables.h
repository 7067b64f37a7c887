// The table, cushion, ball and cue files and the values read from them.
// Lengths in world units (metres), angles in radians. All paths are relative
// to the working directory.
#pragma once

#include <cstdint>

#include "math/vecmath.h"
#include "tabledata/physics_constants.h"
#include "tabledata/table_marks.h"

constexpr int maxPockets = 10;
constexpr int maxCushionChains = 10;
constexpr int maxChainPoints = 12;  // room for rounded jaws at both ends

// Centre of one pocket; y is always 0.
using Pocket = Vec3;

struct CushionChain {
    int32_t pointCount;
    Vec3 points[maxChainPoints];  // y always 0
};

struct TableDef {
    int32_t pocketCount;
    float pocketRadius;
    Pocket pockets[maxPockets];
    float tableHeight;      // y of the cloth
    float tableExtentX;     // ball centres stay within +-tableExtentX / 2
    float tableExtentZ;     // and +-tableExtentZ / 2 (one table differs, see pockets)
    float cameraHeightMin;
    float cameraHeightMax;
    int32_t cushionChainCount;
    CushionChain cushionChains[maxCushionChains];
    TablePhysics physics;  // the full physics model's cloth and cushions
    TableMarks marks;  // read after the camera values, the rest laid out
};

// Lifetime: whole run. Replaced field by field by every table reading.
extern TableDef table;
extern int32_t tableIndex;

// Live camera state; every table reading puts it back to the file's values.
extern float cameraHeight;
extern float cameraDistance;
extern float cameraYaw;

// Equipment, read once at start-up.
extern float ballDiameter;
extern float ballRadius;
extern float cueRestOffset;
extern float cuePullLimit;
extern float cameraDistanceMin;
extern float cameraDistanceMax;

// Where potted ball k rests in the row under the table; the drawing of a
// frame and the generator's ball tray must agree on it.
inline Vec3 outOfPlaySpot(const TableDef& t, float diameter, int k)
{
    return Vec3{static_cast<float>(k) * diameter - t.tableExtentX * 0.25f, t.tableHeight - 0.37f,
                t.tableExtentZ * 0.5f};
}

// The radius of the hole the table model draws round a pocket: the step's
// catch circle, so a ball whose centre is over the hole falls, and one left
// beside it never looks as if it sat inside.
inline float tableHoleRadius(const TableDef& t)
{
    return t.pocketRadius;
}

// The least z a ball centre may take on table `index`: table 2 lets balls
// run far further toward -z than the others.
inline float tableLowerZ(int index, const TableDef& t)
{
    return index == 2 ? t.tableExtentZ * -2.0f : t.tableExtentZ * -0.5f;
}

// Table and cushion file of tableIndex. 0, or E_FAIL when a file cannot be
// opened (reported on stderr with the path and reason).
int loadTableFiles();
// loadTableFiles, then the ball file and the cue file.
int loadEquipmentFiles();
