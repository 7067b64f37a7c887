#include "common/status.h"
#include "simulation/balls.h"
#include "tabledata/racks.h"
#include "tabledata/tables.h"

int placeRack(World* w, const Rack* rack)
{
    for (int k = 0; k < ballCount; k++) {
        Ball& b = w->balls[k];
        b.inPlay = 0;
        b.falling = 0;
        vec3Set(&b.position, -5.0f, 0.0f, 0.0f);
        vec3Set(&b.direction, 0.0f, 0.0f, -1.0f);
        matIdentity(&b.orientation);
        b.speed = 0.0f;
        b.spin = Vec3{0.0f, 0.0f, 0.0f};
        b.motion = motionRest;
        b.turn = Vec3{0.0f, 0.0f, 0.0f};
    }
    if (!rack || !rack->loaded) {
        return E_FAIL;
    }
    const int count = rack->count < ballCount ? rack->count : ballCount;
    for (int i = 0; i < count; i++) {
        Ball& b = w->balls[i];
        b.position.x = rack->spots[i].x;
        b.position.z = rack->spots[i].z;
        b.position.y = ballRadius + table.tableHeight;
        b.inPlay = 1;
    }
    return 0;
}

int rackBalls(World* w)
{
    return placeRack(w, findRack(w->gameType));
}
