#include "common/status.h"
#include "tabledata/table_read.h"
#include "tabledata/tables.h"

int loadTableFiles()
{
    // Failed conversions keep the live values, table and camera alike.
    TableValues values = {table, {cameraHeight, cameraDistance, cameraYaw}};
    const int status = readTableFiles(tableIndex, &values);
    table = values.table;
    cameraHeight = values.camera.height;
    cameraDistance = values.camera.distance;
    cameraYaw = values.camera.yaw;
    return status;
}

int loadEquipmentFiles()
{
    if (loadTableFiles() != 0) {
        return E_FAIL;
    }
    Equipment equipment = {ballDiameter,      ballRadius,        cueRestOffset, cuePullLimit,
                           cameraDistanceMin, cameraDistanceMax, ballPhysics,   cuePhysics};
    const int status = readEquipment(&equipment);
    ballDiameter = equipment.ballDiameter;
    ballRadius = equipment.ballRadius;
    cueRestOffset = equipment.cueRestOffset;
    cuePullLimit = equipment.cuePullLimit;
    cameraDistanceMin = equipment.cameraDistanceMin;
    cameraDistanceMax = equipment.cameraDistanceMax;
    ballPhysics = equipment.ball;
    cuePhysics = equipment.cue;
    return status;
}
