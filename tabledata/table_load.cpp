#include <cstdio>

#include "common/status.h"
#include "tabledata/table_files.h"
#include "tabledata/tables.h"

int loadTableFiles()
{
    char path[64];
    if (!tableFilePath(path, sizeof path, tableIndex)) {
        reportError("table file name for table %d is too long", tableIndex);
        return E_FAIL;
    }
    // Failed conversions keep the live camera values, as they keep the table's.
    CameraStart camera = {cameraHeight, cameraDistance, cameraYaw};
    if (readTableFile(path, &table, &camera, nullptr) != 0) {
        return E_FAIL;
    }
    cameraHeight = camera.height;
    cameraDistance = camera.distance;
    cameraYaw = camera.yaw;

    if (!cushionFilePath(path, sizeof path, tableIndex)) {
        reportError("cushion file name for table %d is too long", tableIndex);
        return E_FAIL;
    }
    return readCushionFile(path, &table, nullptr);
}

int loadEquipmentFiles()
{
    if (loadTableFiles() != 0) {
        return E_FAIL;
    }
    float diameter = ballDiameter;
    if (readBallFile("balls/balls.txt", &diameter, nullptr) != 0) {
        return E_FAIL;
    }
    ballDiameter = diameter;
    ballRadius = ballDiameter * 0.5f;

    CueValues cue = {cueRestOffset, cuePullLimit, cameraDistanceMin, cameraDistanceMax, 0, 0};
    if (readCueFile("cues/cues.txt", &cue) != 0) {
        return E_FAIL;
    }
    cueRestOffset = cue.restOffset;
    cuePullLimit = cue.pullLimit;
    cameraDistanceMin = cue.distanceMin;
    cameraDistanceMax = cue.distanceMax;
    return 0;
}
