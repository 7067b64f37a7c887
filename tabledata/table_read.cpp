#include "tabledata/table_read.h"

#include "common/status.h"

int readTableFiles(int index, TableValues* values)
{
    char path[64];
    if (!tableFilePath(path, sizeof path, index)) {
        reportError("table file name for table %d is too long", index);
        return E_FAIL;
    }
    // The camera is taken only from a table file that could be read.
    CameraStart camera = values->camera;
    if (readTableFile(path, &values->table, &camera, nullptr) != 0) {
        return E_FAIL;
    }
    values->camera = camera;

    if (!cushionFilePath(path, sizeof path, index)) {
        reportError("cushion file name for table %d is too long", index);
        return E_FAIL;
    }
    return readCushionFile(path, &values->table, nullptr);
}

int readEquipment(Equipment* equipment)
{
    float diameter = equipment->ballDiameter;
    BallPhysics ball;
    if (readBallFile("balls/balls.txt", &diameter, nullptr, &ball) != 0) {
        return E_FAIL;
    }
    equipment->ballDiameter = diameter;
    equipment->ballRadius = diameter * 0.5f;
    equipment->ball = ball;

    CueValues cue = {equipment->cueRestOffset, equipment->cuePullLimit,
                     equipment->cameraDistanceMin, equipment->cameraDistanceMax, 0, 0, {}};
    if (readCueFile("cues/cues.txt", &cue) != 0) {
        return E_FAIL;
    }
    equipment->cueRestOffset = cue.restOffset;
    equipment->cuePullLimit = cue.pullLimit;
    equipment->cameraDistanceMin = cue.distanceMin;
    equipment->cameraDistanceMax = cue.distanceMax;
    equipment->cue = cue.physics;
    return 0;
}
