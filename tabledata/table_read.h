// The files of one table and the equipment, read into records the caller
// owns. The game fills its globals from these; the generator keeps its own.
#pragma once

#include "tabledata/table_files.h"
#include "tabledata/tables.h"

struct TableValues {
    TableDef table;
    CameraStart camera;
};

struct Equipment {
    float ballDiameter;
    float ballRadius;  // half the diameter
    float cueRestOffset;
    float cuePullLimit;
    float cameraDistanceMin;
    float cameraDistanceMax;
    BallPhysics ball;  // the defaults unless the files name them
    CuePhysics cue;
};

// Table and cushion file of table `index` into *values. Values that cannot be
// read keep what *values held. 0, or E_FAIL when a file cannot be opened
// (reported with the path and reason); what the table file gave before a
// failing cushion file stays written.
int readTableFiles(int index, TableValues* values);
// The ball file, then the cue file, into *equipment, each file's values only
// when that file could be read. 0, or E_FAIL.
int readEquipment(Equipment* equipment);
