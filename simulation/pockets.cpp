#include "simulation/simulation.h"

#include <cmath>

#include "simulation/balls.h"
#include "tabledata/tables.h"

static void clampToTable(Vec3* p)
{
    const float maxX = table.tableExtentX * 0.5f;
    const float minX = table.tableExtentX * -0.5f;
    if (p->x > maxX) {
        p->x = maxX;
    }
    if (p->x < minX) {
        p->x = minX;
    }
    const float maxZ = table.tableExtentZ * 0.5f;
    const float minZ = tableLowerZ(tableIndex, table);
    if (p->z > maxZ) {
        p->z = maxZ;
    }
    if (p->z < minZ) {
        p->z = minZ;
    }
}

// Turns a caught ball's direction toward the fall, pi radians per second.
static void bendTowardFall(Ball& ball, int32_t reverseFall, float frameSeconds)
{
    const Vec3 u{0.0f, reverseFall ? -1.0f : 1.0f, 0.0f};
    const Vec3 d = ball.direction;
    Vec3 axis{u.y * d.z - u.z * d.y, u.z * d.x - u.x * d.z, u.x * d.y - u.y * d.x};
    if (axis.x == 0.0f && axis.y == 0.0f && axis.z == 0.0f) {
        // Without this a ball with no direction would hang in the pocket for
        // ever, gaining speed and keeping the table from rest, and a vertical
        // direction would be scaled by the cosine instead of turned.
        if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) {
            ball.direction = Vec3{0.0f, -u.y, 0.0f};
            return;
        }
        if (d.y * u.y < 0.0f) {
            return;  // already pointing along the fall
        }
        axis = Vec3{1.0f, 0.0f, 0.0f};
    }
    Mat4 r;
    matRotationAxis(&r, &axis, frameSeconds * 3.1415927f);
    vec3TransformCoord(&ball.direction, &ball.direction, &r);
}

// The pocket a dropping ball went down: the one nearest its centre, which
// has barely moved across the table since the pocket caught it.
static int nearestPocket(const Vec3& p)
{
    const int pocketCount = table.pocketCount < maxPockets ? table.pocketCount : maxPockets;
    int nearest = noPocket;
    float best = 0.0f;
    for (int i = 0; i < pocketCount; i++) {
        const float dx = table.pockets[i].x - p.x;
        const float dz = table.pockets[i].z - p.z;
        const float d = dx * dx + dz * dz;
        if (nearest == noPocket || d < best) {
            nearest = i;
            best = d;
        }
    }
    return nearest;
}

void handlePocketsAndFalling(World* w, float frameSeconds, int k, StepEvents* events)
{
    Ball& ball = w->balls[k];
    const int32_t reverseFall = w->reverseFall;
    clampToTable(&ball.position);

    const int pocketCount = table.pocketCount < maxPockets ? table.pocketCount : maxPockets;
    for (int i = 0; i < pocketCount; i++) {
        const float dx = table.pockets[i].x - ball.position.x;
        const float dz = table.pockets[i].z - ball.position.z;
        if (std::sqrt(dx * dx + dz * dz) <= table.pocketRadius) {
            ball.falling = 1;
        }
    }
    if (!ball.falling) {
        return;
    }

    bendTowardFall(ball, reverseFall, frameSeconds);
    ball.speed = ball.speed + frameSeconds * 9.8f;
    // A ball thrown up by G ends its flight as dropped, whatever the cloth's
    // height; one that somehow left every bound is dropped too, so no ball
    // falls for ever.
    int dropped = !std::isfinite(ball.position.y) || ball.position.y < -100.0f;
    if (ball.position.y > 10.0f && reverseFall) {
        ball.speed = 0.0f;
        ball.position.y = table.tableHeight * 0.5f;
        dropped = 1;
    }

    if (!dropped && !(ball.position.y < table.tableHeight - ballDiameter)) {
        return;
    }
    const int pocket = nearestPocket(ball.position);
    if (w->rulesPlaceBalls) {
        // The cue ball waits in its pocket, where the camera stays on it,
        // until the rules give it back.
        ball.inPlay = 0;
        if (k != 0) {
            ball.position = Vec3{2.0f * table.tableExtentX, 0.0f, 0.0f};
        }
    } else if (k == 0) {
        respotCueBall(w);
        if (ball.falling) {
            // The table is full: it waits at rest in the pocket for a spot.
            ball.speed = 0.0f;
            ball.position.y = table.tableHeight - ballDiameter;
            return;
        }
    } else if ((k == 8 && w->gameType == 15) || (k == 9 && w->gameType == 9)) {
        rackBalls(w);
        addStepEvent(events, stepRerack, k, k);
    } else {
        ball.inPlay = 0;
        ball.position = Vec3{2.0f * table.tableExtentX, 0.0f, 0.0f};
    }
    addStepEvent(events, stepPot, k, pocket);
}

// Along the line on the table's long axis, from a fifth to two fifths of
// its length left of the centre, the first spot a diameter clear of every
// ball; 1 when one was found.
static int respotOnLine(World* w, float z)
{
    float s = table.tableExtentX * 0.2f;
    const float end = table.tableExtentX * 0.4f;
    const float h = ballRadius + table.tableHeight;
    while (s < end) {
        float nearest = ballDiameter;
        for (int i = 1; i < ballCount; i++) {
            const Vec3& p = w->balls[i].position;
            const float dx = p.x + s, dy = p.y - h, dz = p.z - z;
            const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (dist < nearest) {
                nearest = dist;
            }
        }
        if (!(nearest < ballDiameter)) {
            Ball& cue = w->balls[0];
            cue.position = Vec3{-s, h, z};
            cue.speed = 0.0f;
            cue.falling = 0;
            return 1;
        }
        const float next = s + 0.01f;
        if (next == s) {
            return 0;  // a table so large that the step no longer moves the spot
        }
        s = next;
    }
    return 0;
}

void respotCueBall(World* w)
{
    if (respotOnLine(w, 0.0f)) {
        return;
    }
    // That line blocked: lines a diameter apart to either side, nearest
    // first, as far as the table's rectangle reaches.
    const float half = table.tableExtentZ * 0.5f - ballRadius;
    for (float off = ballDiameter; off <= half; off += ballDiameter) {
        if (respotOnLine(w, off) || respotOnLine(w, -off)) {
            return;
        }
    }
}
