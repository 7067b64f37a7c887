#include "simulation/simulation.h"

#include "shell/mouse.h"
#include "simulation/balls.h"
#include "sound/sound.h"
#include "tabledata/tables.h"

Vec3 cueTipOffset = {0.0f, 0.0f, 0.0f};

void cueStroke()
{
    if (cueOffset < ballRadius && tableAtRest) {
        balls[0].speed = strokeSpeed * 0.14285715f;
        const Vec3 towardBall{-cueTipOffset.x, -cueTipOffset.y, -cueTipOffset.z};
        vec3Normalize(&balls[0].direction, &towardBall);
        playStrikeSound();
    }
    if (!tableAtRest) {
        cueElevation = 0.1f;
    }
}
