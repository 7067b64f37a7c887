#include <cstdio>

#include "math/status.h"
#include "simulation/balls.h"
#include "tabledata/table_files.h"
#include "tabledata/tables.h"

int rackBalls()
{
    for (int k = 0; k < ballCount; k++) {
        Ball& b = balls[k];
        b.inPlay = 0;
        b.falling = 0;
        vec3Set(&b.position, -5.0f, 0.0f, 0.0f);
        vec3Set(&b.direction, 0.0f, 0.0f, -1.0f);
        matIdentity(&b.orientation);
        b.speed = 0.0f;
    }

    char path[32];
    if (!rackFilePath(path, sizeof path, gameType)) {
        reportError("rack file name for game type %d is too long", gameType);
        return E_FAIL;
    }
    // Only the three known game types fit the records; anything larger
    // would rack past the last one.
    int last = gameType;
    if (last > ballCount - 1) {
        reportWarning("game type %d has more balls than the %d records; racking %d", gameType,
                      ballCount, ballCount);
        last = ballCount - 1;
    }
    Vec3 spots[ballCount];
    for (int i = 0; i < ballCount; i++) {
        spots[i] = balls[i].position;
    }
    if (readRackFile(path, last + 1, spots, nullptr) != 0) {
        return E_FAIL;
    }
    for (int i = 0; i <= last; i++) {
        balls[i].position.x = spots[i].x;
        balls[i].position.z = spots[i].z;
        balls[i].position.y = ballRadius + table.tableHeight;
        balls[i].inPlay = 1;
    }
    return 0;
}
