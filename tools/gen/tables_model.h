// The table models, built from a table's values and the ball size, so the
// cloth, pockets and cushions sit where the physics puts them.
#pragma once

#include "tabledata/tables.h"
#include "tools/gen/gen.h"

// Geometry the model and its checks agree on, derived from the table's
// values, the ball size and the table's look.
struct TableFrame {
    float clothY;        // tableHeight
    float topY;          // cushion and rail tops
    float railInX, railInZ;    // inner edge of the rails = outer edge of the bed
    float railOutX, railOutZ;
    float holeRadius;    // radius of the cut around each pocket centre
    float rowY;          // centre height of the balls out of play
    float rowX0, rowX1;  // ends of the ball-return window
    float trayTopY;      // top of the tray under that row
    float windowTopY;
};

// Builds table model t (0 pool bar table, 1 pool, 2 snooker) from its values
// and the ball diameter. false after reporting values no table can be built
// from.
bool tabBuildTable(int t, const TableDef* def, float diameter, GenMesh* mesh, TableFrame* frame);

// Writes the wood, leather and sight textures of the tables into tables/.
bool tabWriteTableTextures(const char* outDir);
