#include "simulation/balls.h"

#include "shell/app.h"
#include "tabledata/tables.h"

Ball balls[ballCount];
GameType gameType = 0;
int32_t tableAtRest = 1;

void advanceBall(int k, float fraction)
{
    Ball& b = balls[k];
    const float sx = b.direction.x * b.speed, sy = b.direction.y * b.speed,
                sz = b.direction.z * b.speed;
    b.position.x += sx * frameSeconds * fraction;
    b.position.y += sy * frameSeconds * fraction;
    b.position.z += sz * frameSeconds * fraction;
}

float restHeight()
{
    return ballRadius + table.tableHeight;
}
