#include "simulation/simulation.h"

#include "tabledata/tables.h"

void cueStroke(World* w, const StepInput* input, StepEvents* events)
{
    if (input->cueOffset < ballRadius && w->tableAtRest) {
        Ball& cue = w->balls[0];
        cue.speed = input->strokeSpeed * 0.14285715f;
        const Vec3 towardBall{-w->cueTipOffset.x, -w->cueTipOffset.y, -w->cueTipOffset.z};
        vec3Normalize(&cue.direction, &towardBall);
        addStepEvent(events, stepStrike, 0, 0);
    }
}
