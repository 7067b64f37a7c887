#include "opponent/geometry.h"

#include <cmath>

bool onTable(const World& w, int k)
{
    return w.balls[k].inPlay && !w.balls[k].falling;
}

static bool inGroup(int k, int group)
{
    return group == groupSolids ? k >= 1 && k <= 7 : k >= 9 && k <= 15;
}

int legalTargets(const Match& m, const World& w, int* out)
{
    int n = 0;
    const int last = m.rules == rulesNineBall ? 9 : m.rules == rulesEightBall ? 15 : 21;
    for (int k = 1; k <= last && k < ballCount; k++) {
        if (!onTable(w, k)) {
            continue;
        }
        bool legal = false;
        if (m.rules == rulesNineBall) {
            legal = m.shotInRack == 0 ? k == m.ballOn : k == m.ballOn;
        } else if (m.rules == rulesEightBall) {
            const int group = m.groups[m.turn];
            legal = group == groupNone ? k != 8 : inGroup(k, group);
        } else if (m.rules == rulesSnooker) {
            legal = m.ballOn == ballOnRed      ? snookerIsRed(k) != 0
                    : m.ballOn == ballOnColour ? !snookerIsRed(k)
                                               : k == m.ballOn;
            // A free ball: any colour stands in for the ball on.
            legal = legal || (m.freeBall && !snookerIsRed(k));
        }
        if (legal) {
            out[n++] = k;
        }
    }
    if (n == 0 && m.rules == rulesEightBall && onTable(w, 8)) {
        out[n++] = 8;  // the group is down
    }
    if (n == 0 && m.rules == rulesNineBall) {
        for (int k = 1; k <= 9; k++) {  // the lowest ball left, whatever ballOn says
            if (onTable(w, k)) {
                out[n++] = k;
                break;
            }
        }
    }
    return n;
}

bool lineClear(const World& w, Vec3 p, Vec3 q, int a, int b)
{
    const float dx = q.x - p.x, dz = q.z - p.z;
    const float length2 = dx * dx + dz * dz;
    const float width = 2.0f * ballRadius * 0.98f;
    for (int k = 0; k < ballCount; k++) {
        if (k == a || k == b || !onTable(w, k)) {
            continue;
        }
        const Vec3& c = w.balls[k].position;
        float s = length2 > 0.0f ? ((c.x - p.x) * dx + (c.z - p.z) * dz) / length2 : 0.0f;
        s = s < 0.0f ? 0.0f : s > 1.0f ? 1.0f : s;
        const float ex = p.x + s * dx - c.x, ez = p.z + s * dz - c.z;
        if (ex * ex + ez * ez < width * width) {
            return false;
        }
    }
    return true;
}

int pocketCount(const TableDef& t)
{
    return t.pocketCount < maxPockets ? t.pocketCount : maxPockets;
}

float headingDegrees(Vec3 from, Vec3 to)
{
    return std::atan2(to.z - from.z, to.x - from.x) * 180.0f / 3.14159265f;
}

float potEase(const World& w, const TableDef& t, int k, int p, Vec3* ghost)
{
    const Vec3 c = w.balls[0].position;
    const Vec3 o = w.balls[k].position;
    const Vec3 pocket{t.pockets[p].x, o.y, t.pockets[p].z};
    float ox = pocket.x - o.x, oz = pocket.z - o.z;
    const float d2 = std::sqrt(ox * ox + oz * oz);
    if (d2 < 1e-4f) {
        return 0.0f;
    }
    ox /= d2;
    oz /= d2;
    const Vec3 g{o.x - ox * 2.0f * ballRadius, o.y, o.z - oz * 2.0f * ballRadius};
    *ghost = g;
    float cx = g.x - c.x, cz = g.z - c.z;
    const float d1 = std::sqrt(cx * cx + cz * cz);
    if (d1 < 1e-4f) {
        return 0.0f;
    }
    const float cosCut = (cx * ox + cz * oz) / d1;
    if (cosCut < 0.2f || !lineClear(w, c, g, 0, k) || !lineClear(w, o, pocket, 0, k)) {
        return 0.0f;
    }
    // A pot gets harder with both distances and as the cut thins.
    const float hardness = d1 * d2 / cosCut;
    return cosCut / (1.0f + 1.5f * hardness);
}

float bestEase(const World& w, const Match& m, const TableDef& t)
{
    if (m.ballInHand != handNone) {
        return 1.0f;
    }
    int targets[maxTargets];
    const int n = legalTargets(m, w, targets);
    float best = 0.0f;
    Vec3 ghost;
    for (int i = 0; i < n; i++) {
        for (int p = 0; p < pocketCount(t); p++) {
            best = std::fmax(best, potEase(w, t, targets[i], p, &ghost));
        }
    }
    return best;
}

void railHalves(const TableDef& t, float* halfX, float* halfZ)
{
    *halfX = 0.0f;
    *halfZ = 0.0f;
    // The corner pockets sit where the cushion lines meet; the middle ones
    // lie out beyond theirs.
    for (int p = 0; p < pocketCount(t); p++) {
        if (std::fabs(t.pockets[p].x) > *halfX) {
            *halfX = std::fabs(t.pockets[p].x);
            *halfZ = std::fabs(t.pockets[p].z);
        }
    }
    if (*halfX == 0.0f || *halfZ == 0.0f) {
        *halfX = 0.5f * t.tableExtentX;
        *halfZ = 0.5f * t.tableExtentZ;
    }
}

bool insideRails(const TableDef& t, float x, float z)
{
    float halfX, halfZ;
    railHalves(t, &halfX, &halfZ);
    const float margin = 1.05f * ballRadius;
    return std::fabs(x) <= halfX - margin && std::fabs(z) <= halfZ - margin;
}

float positionEase(const World& w, const Match& m, const TableDef& t)
{
    if (m.ballInHand != handNone) {
        return 1.0f;
    }
    int targets[maxTargets];
    const int n = legalTargets(m, w, targets);
    float first = 0.0f, second = 0.0f;
    Vec3 ghost;
    for (int i = 0; i < n; i++) {
        float ball = 0.0f;
        for (int p = 0; p < pocketCount(t); p++) {
            ball = std::fmax(ball, potEase(w, t, targets[i], p, &ghost));
        }
        if (ball > first) {
            second = first;
            first = ball;
        } else if (ball > second) {
            second = ball;
        }
    }
    return first + secondShotShare * second;
}
