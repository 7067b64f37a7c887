#include "shell/aim_preview.h"

#include <cmath>
#include <cstring>

#include "shell/assists.h"
#include "shell/replay.h"
#include "simulation/simulation.h"
#include "tabledata/tables.h"

// Longer than any stroke rolls before it stops.
static const int previewMaxSteps = 120 * 60;
// The cue tip far from the ball: no stroke in the steps after the first.
static const float cueAway = 1000.0f;

float previewStrokeCounts()
{
    return lastStrokeCounts > 0.0f ? lastStrokeCounts : previewFirstSpeed / 0.14285715f;
}

// One step of the copy; nothing is played. Counts the ball contacts and
// cushion rebounds it made.
static void stepCopy(World* copy, float dt, float cueOffsetValue, float counts, int* clicks,
                     int* bounces)
{
    static StepEvents events;  // large for the stack of every halving step
    events.count = 0;
    events.dropped = 0;
    const StepInput input{dt, cueOffsetValue, counts};
    simulationStep(copy, &input, &events);
    *clicks = 0;
    *bounces = 0;
    for (int i = 0; i < events.count; i++) {
        *clicks += events.list[i].kind == stepClick;
        *bounces += events.list[i].kind == stepBounce;
    }
}

static void addPoint(PreviewPath* out, const Vec3& p)
{
    if (out->pointCount < previewMaxPoints) {
        out->points[out->pointCount++] = p;
    }
}

// The cue ball's centre at the first contact within one step from before:
// the longest part of the step with no contact, found by halving.
static Vec3 contactCentre(const World* before, float cueOffsetValue, float counts,
                          float* touchingSeconds)
{
    float clear = 0.0f;
    float touching = previewFrameSeconds;
    Vec3 centre = before->balls[0].position;
    for (int i = 0; i < 30; i++) {
        const float mid = 0.5f * (clear + touching);
        World trial = *before;
        int clicks = 0;
        int bounces = 0;
        stepCopy(&trial, mid, cueOffsetValue, counts, &clicks, &bounces);
        if (clicks > 0) {
            touching = mid;
        } else {
            clear = mid;
            centre = trial.balls[0].position;
        }
    }
    *touchingSeconds = touching;
    return centre;
}

void computeAimPreview(const World* start, float strokeCounts, PreviewPath* out)
{
    out->pointCount = 0;
    out->hasContact = 0;
    out->objectBall = -1;
    World copy = *start;
    addPoint(out, copy.balls[0].position);
    int cushions = 0;
    for (int step = 0; step < previewMaxSteps; step++) {
        const World before = copy;
        const float offset = step == 0 ? 0.0f : cueAway;
        const float counts = step == 0 ? strokeCounts : 0.0f;
        int clicks = 0;
        int bounces = 0;
        stepCopy(&copy, previewFrameSeconds, offset, counts, &clicks, &bounces);
        if (clicks > 0) {
            // The ball it met is the one it set moving nearest to it.
            float nearest = 1e30f;
            for (int k = 1; k < ballCount; k++) {
                const Ball& b = copy.balls[k];
                if (!b.inPlay || b.speed <= 0.0f || before.balls[k].speed > 0.0f) {
                    continue;
                }
                const float dx = before.balls[k].position.x - before.balls[0].position.x;
                const float dz = before.balls[k].position.z - before.balls[0].position.z;
                if (dx * dx + dz * dz < nearest) {
                    nearest = dx * dx + dz * dz;
                    out->objectBall = k;
                }
            }
            float touching = 0.0f;
            const Vec3 centre = contactCentre(&before, offset, counts, &touching);
            addPoint(out, centre);
            out->hasContact = 1;
            out->contactCentre = centre;
            if (out->objectBall >= 0) {
                // The object ball's way from this contact alone: the same
                // step on the two balls, without the balls it may go on to
                // touch in the same instant (a rack).
                World pair = before;
                for (int k = 1; k < ballCount; k++) {
                    pair.balls[k].inPlay = k == out->objectBall;
                }
                int pairClicks = 0;
                int pairBounces = 0;
                stepCopy(&pair, touching, offset, counts, &pairClicks, &pairBounces);
                const Ball& object = pair.balls[out->objectBall];
                const float length = 6.0f * ballDiameter;
                out->objectFrom = before.balls[out->objectBall].position;
                out->objectTo = Vec3{out->objectFrom.x + object.direction.x * length,
                                     out->objectFrom.y,
                                     out->objectFrom.z + object.direction.z * length};
            }
            return;
        }
        const Ball& cue = copy.balls[0];
        cushions += bounces;
        // A point at each rebound and every few steps keeps the line smooth
        // within the room there is.
        if (bounces > 0 || step % 6 == 5 || cushions >= previewCushions ||
            !cue.inPlay || cue.falling || cue.speed <= 0.0f) {
            addPoint(out, cue.position);
        }
        if (cushions >= previewCushions || !cue.inPlay || cue.falling || cue.speed <= 0.0f) {
            return;
        }
    }
}

// What the last preview was worked out from.
static World previewFrom;
static float previewCounts = -1.0f;

void updateAimPreview()
{
    if (!aimPreviewOn || !world.tableAtRest || replayActive || !world.balls[0].inPlay) {
        previewPath.pointCount = 0;
        previewCounts = -1.0f;
        return;
    }
    const float counts = previewStrokeCounts();
    if (counts == previewCounts && std::memcmp(&world, &previewFrom, sizeof world) == 0) {
        return;
    }
    std::memcpy(&previewFrom, &world, sizeof world);
    previewCounts = counts;
    computeAimPreview(&world, counts, &previewPath);
    // Drawn on the cloth, under the balls' centres.
    const float cloth = table.tableHeight + 0.002f;
    for (int i = 0; i < previewPath.pointCount; i++) {
        previewPath.points[i].y = cloth;
    }
    previewPath.objectFrom.y = cloth;
    previewPath.objectTo.y = cloth;
}
