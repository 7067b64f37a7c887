#include "shell/aim_preview.h"

#include <cmath>
#include <cstring>

#include "shell/assists.h"
#include "shell/replay.h"
#include "tabledata/tables.h"

// Longer than any stroke rolls before it stops.
static const int previewMaxSteps = 120 * 60;
// The cue tip far from the ball: no stroke in the steps after the first.
static const float cueAway = 1000.0f;

float previewStrokeCounts()
{
    return lastStrokeCounts > 0.0f ? lastStrokeCounts : previewFirstSpeed / 0.14285715f;
}

static void addPoint(PreviewPath* out, const Vec3& p)
{
    if (out->pointCount < previewMaxPoints) {
        out->points[out->pointCount++] = p;
    }
}

// The cue ball's centre at the first contact within one step from before:
// the longest part of the step with no contact, found by halving.
static Vec3 contactCentre(const WorldCopy* before, float cueOffsetValue, float counts,
                          float* touchingSeconds)
{
    float clear = 0.0f;
    float touching = previewFrameSeconds;
    Vec3 centre = before->balls[0].position;
    for (int i = 0; i < 30; i++) {
        const float mid = 0.5f * (clear + touching);
        WorldCopy trial = *before;
        CopyStepEvents events = {};
        stepWorldCopy(&trial, mid, cueOffsetValue, counts, &events);
        if (events.clicks > 0) {
            touching = mid;
        } else {
            clear = mid;
            centre = trial.balls[0].position;
        }
    }
    *touchingSeconds = touching;
    return centre;
}

void computeAimPreview(const WorldCopy* start, float strokeCounts, PreviewPath* out)
{
    out->pointCount = 0;
    out->hasContact = 0;
    out->objectBall = -1;
    WorldCopy copy = *start;
    addPoint(out, copy.balls[0].position);
    int cushions = 0;
    for (int step = 0; step < previewMaxSteps; step++) {
        const WorldCopy before = copy;
        const float offset = step == 0 ? 0.0f : cueAway;
        const float counts = step == 0 ? strokeCounts : 0.0f;
        CopyStepEvents events = {};
        stepWorldCopy(&copy, previewFrameSeconds, offset, counts, &events);
        if (events.clicks > 0) {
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
                WorldCopy pair = before;
                for (int k = 1; k < ballCount; k++) {
                    pair.balls[k].inPlay = k == out->objectBall;
                }
                stepWorldCopy(&pair, touching, offset, counts, nullptr);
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
        cushions += events.bounces;
        // A point at each rebound and every few steps keeps the line smooth
        // within the room there is.
        if (events.bounces > 0 || step % 6 == 5 || cushions >= previewCushions ||
            !cue.inPlay || cue.falling || cue.speed <= 0.0f) {
            addPoint(out, cue.position);
        }
        if (cushions >= previewCushions || !cue.inPlay || cue.falling || cue.speed <= 0.0f) {
            return;
        }
    }
}

// What the last preview was worked out from.
static WorldCopy previewFrom;
static float previewCounts = -1.0f;

void updateAimPreview()
{
    if (!aimPreviewOn || !tableAtRest || replayActive || !balls[0].inPlay) {
        previewPath.pointCount = 0;
        previewCounts = -1.0f;
        return;
    }
    WorldCopy now;
    std::memset(&now, 0, sizeof now);  // padding too, for the comparison
    saveWorld(&now);
    const float counts = previewStrokeCounts();
    if (counts == previewCounts && std::memcmp(&now, &previewFrom, sizeof now) == 0) {
        return;
    }
    std::memcpy(&previewFrom, &now, sizeof now);
    previewCounts = counts;
    computeAimPreview(&now, counts, &previewPath);
    // Drawn on the cloth, under the balls' centres.
    const float cloth = table.tableHeight + 0.002f;
    for (int i = 0; i < previewPath.pointCount; i++) {
        previewPath.points[i].y = cloth;
    }
    previewPath.objectFrom.y = cloth;
    previewPath.objectTo.y = cloth;
}
