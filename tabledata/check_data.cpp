#include "tabledata/check_data.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tabledata/racks.h"
#include "tabledata/table_files.h"
#include "tabledata/text_scanner.h"

constexpr int checkedTables = 3;
constexpr int maxInstructionBytes = 1999;

struct CheckedTable {
    int loaded;
    TableDef def;
    TableLines lines;
};

static float clampTo(float v, float lo, float hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

static void checkPockets(const char* path, int index, const CheckedTable& c)
{
    const TableDef& t = c.def;
    if (c.lines.pocketCount > 0 && t.pocketCount < 0) {
        reportDataProblem(path, c.lines.pocketCount, "pocket count %d is below 0", t.pocketCount);
    }
    if (c.lines.pocketCount > 0 && t.pocketCount > 0 && !(t.pocketRadius > 0.0f)) {
        reportDataProblem(path, c.lines.pocketCount, "pocket radius %g is not positive",
                          t.pocketRadius);
    }
    if (c.lines.extent > 0 && !(t.tableExtentX > 0.0f && t.tableExtentZ > 0.0f)) {
        reportDataProblem(path, c.lines.extent, "rectangle %g x %g is empty", t.tableExtentX,
                          t.tableExtentZ);
    }
    if (c.lines.cameraLimits > 0 && t.cameraHeightMin > t.cameraHeightMax) {
        reportDataProblem(path, c.lines.cameraLimits, "camera height limits %g,%g are reversed",
                          t.cameraHeightMin, t.cameraHeightMax);
    }
    if (c.lines.extent == 0) {
        return;
    }
    const int count = t.pocketCount < maxPockets ? t.pocketCount : maxPockets;
    for (int i = 0; i < count; i++) {
        if (c.lines.pockets[i] == 0) {
            continue;
        }
        const Pocket& p = t.pockets[i];
        const float nx = clampTo(p.x, t.tableExtentX * -0.5f, t.tableExtentX * 0.5f);
        const float nz = clampTo(p.z, tableLowerZ(index, t), t.tableExtentZ * 0.5f);
        const float gap = std::sqrt((p.x - nx) * (p.x - nx) + (p.z - nz) * (p.z - nz));
        if (!(gap <= t.pocketRadius)) {
            reportDataProblem(path, c.lines.pockets[i],
                              "pocket %d cannot be reached: the nearest ball centre stays %g "
                              "away, the pocket radius is %g",
                              i, gap, t.pocketRadius);
        }
    }
}

// A segment is the wrong way round when its normal points back into the
// playing area. The table centre alone misleads at jaws, whose lines pass
// beside it, and jaws may reach into the ball rectangle where it runs on
// into a pocket mouth; so the side is taken from the nearest point of the
// rectangle drawn in by a quarter of its width, and from the centre only for
// segments inside that. The symmetric rectangle stands for the cloth here,
// even on table 2 whose lower clamp reaches far past its bottom cushion.
static bool facesInward(const TableDef& t, const Vec3& a, const Vec3& b)
{
    const float nx = -(b.z - a.z), nz = b.x - a.x;
    const float mx = (a.x + b.x) * 0.5f, mz = (a.z + b.z) * 0.5f;
    const float inset = 0.25f * std::fmin(t.tableExtentX, t.tableExtentZ);
    const float hx = t.tableExtentX * 0.5f - inset, hz = t.tableExtentZ * 0.5f - inset;
    float vx = mx - clampTo(mx, -hx, hx);
    float vz = mz - clampTo(mz, -hz, hz);
    if (vx == 0.0f && vz == 0.0f) {
        vx = mx;
        vz = mz;
    }
    return nx * vx + nz * vz < 0.0f;
}

static void checkCushions(const char* path, const CheckedTable& c)
{
    const TableDef& t = c.def;
    if (c.lines.chainCount == 0) {
        return;
    }
    if (t.cushionChainCount < 0) {
        reportDataProblem(path, c.lines.chainCount, "cushion chain count %d is below 0",
                          t.cushionChainCount);
    }
    const int chains = t.cushionChainCount < maxCushionChains ? t.cushionChainCount
                                                              : maxCushionChains;
    for (int k = 0; k < chains; k++) {
        const CushionChain& chain = t.cushionChains[k];
        if (c.lines.chains[k] == 0) {
            continue;
        }
        if (chain.pointCount < 2) {
            reportDataProblem(path, c.lines.chains[k], "chain %d has %d points and no segment", k,
                              chain.pointCount);
            continue;
        }
        const int points = chain.pointCount < maxChainPoints ? chain.pointCount : maxChainPoints;
        for (int j = 0; j + 1 < points; j++) {
            const int line = c.lines.points[k][j];
            if (line == 0 || c.lines.points[k][j + 1] == 0) {
                continue;
            }
            const Vec3& a = chain.points[j];
            const Vec3& b = chain.points[j + 1];
            if (a.x == b.x && a.z == b.z) {
                reportDataProblem(path, line, "segment %d of chain %d has no length", j, k);
            } else if (facesInward(t, a, b)) {
                reportDataProblem(path, line,
                                  "segment %d of chain %d is listed the wrong way round: its "
                                  "normal points into the playing area",
                                  j, k);
            }
        }
    }
}

static void checkEquipment(float* diameter, int* diameterLine)
{
    int& line = *diameterLine;
    if (readBallFile("balls/balls.txt", diameter, &line, nullptr) == 0 && line > 0 && !(*diameter > 0.0f)) {
        reportDataProblem("balls/balls.txt", line, "ball diameter %g is not positive", *diameter);
    }
    CueValues cue = {};
    if (readCueFile("cues/cues.txt", &cue) != 0) {
        return;
    }
    if (cue.pullLine > 0 && cue.restOffset > cue.pullLimit) {
        reportDataProblem("cues/cues.txt", cue.pullLine,
                          "cue rest gap %g is beyond the pull limit %g", cue.restOffset,
                          cue.pullLimit);
    }
    if (cue.distanceLine > 0 && cue.distanceMin > cue.distanceMax) {
        reportDataProblem("cues/cues.txt", cue.distanceLine,
                          "camera distance limits %g,%g are reversed", cue.distanceMin,
                          cue.distanceMax);
    }
}

// A few touching pairs name the rack line at fault; many only repeat it.
constexpr int touchesShown = 3;

// Returns the distance of the closest two balls, huge when none were read.
static float checkRack(int type, const CheckedTable* tables, float diameter)
{
    int touching = 0;
    float closest = 1e30f;
    char path[32];
    rackFilePath(path, sizeof path, type);
    const int count = type + 1;
    Vec3 spots[rackRecordCount] = {};
    int lines[rackRecordCount] = {};
    if (readRackFile(path, count, spots, lines) != 0) {
        return closest;
    }
    for (int i = 0; i < count; i++) {
        if (lines[i] == 0) {
            continue;
        }
        const float x = spots[i].x, z = spots[i].z;
        for (int n = 0; n < checkedTables; n++) {
            const TableDef& t = tables[n].def;
            if (!tables[n].loaded || tables[n].lines.extent == 0) {
                continue;
            }
            if (!(std::fabs(x) <= t.tableExtentX * 0.5f && z <= t.tableExtentZ * 0.5f &&
                  z >= tableLowerZ(n, t))) {
                reportDataProblem(path, lines[i], "ball %d lies outside the rectangle of table %d",
                                  i, n);
                continue;
            }
            const int pockets = t.pocketCount < maxPockets ? t.pocketCount : maxPockets;
            for (int p = 0; p < pockets; p++) {
                const float dx = t.pockets[p].x - x, dz = t.pockets[p].z - z;
                if (tables[n].lines.pockets[p] > 0 &&
                    std::sqrt(dx * dx + dz * dz) <= t.pocketRadius) {
                    reportDataProblem(path, lines[i], "ball %d lies in pocket %d of table %d", i,
                                      p, n);
                }
            }
        }
        for (int j = 0; j < i; j++) {
            const float dx = spots[j].x - x, dz = spots[j].z - z;
            const float apart = std::sqrt(dx * dx + dz * dz);
            if (lines[j] > 0 && apart < closest) {
                closest = apart;
            }
            // Balls that already touch never collide: they must start apart.
            if (lines[j] > 0 && apart <= diameter &&
                ++touching <= touchesShown) {
                reportDataProblem(path, lines[i], "ball %d touches or overlaps ball %d (line %d)",
                                  i, j, lines[j]);
            }
        }
    }
    if (touching > touchesShown) {
        reportDataProblem(path, 0, "and %d more pairs of balls touch or overlap",
                          touching - touchesShown);
    }
    return closest;
}

static void checkInstructions()
{
    const char* path = "instructions.txt";
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        reportDataProblem(path, 0, "cannot open: %s", std::strerror(errno));
        return;
    }
    long bytes = 0;
    int line = 1, badLine = 0, c;
    while ((c = std::fgetc(f)) != EOF) {
        bytes++;
        if (c == '\n') {
            line++;
        } else if (!badLine && (c >= 127 || (c < ' ' && c != '\t' && c != '\r'))) {
            badLine = line;
        }
    }
    std::fclose(f);
    if (badLine) {
        reportDataProblem(path, badLine, "not plain ASCII text");
    }
    if (bytes > maxInstructionBytes) {
        reportDataProblem(path, 0, "%ld bytes; at most %d are shown", bytes, maxInstructionBytes);
    }
}

int checkTextData()
{
    setDataCheckMode(1);
    // Read into records of our own: the game's values stay untouched.
    static CheckedTable tables[checkedTables];
    for (int n = 0; n < checkedTables; n++) {
        CheckedTable& c = tables[n];
        std::memset(&c, 0, sizeof c);
        char path[64];
        CameraStart camera = {};
        tableFilePath(path, sizeof path, n);
        c.loaded = readTableFile(path, &c.def, &camera, &c.lines) == 0;
        if (c.loaded) {
            checkPockets(path, n, c);
            checkTableMarks(path, n, c.def, c.lines.marks);
        }
        cushionFilePath(path, sizeof path, n);
        if (readCushionFile(path, &c.def, &c.lines) == 0 && c.loaded) {
            checkCushions(path, c);
        }
    }
    float diameter = 0.0f;
    int diameterLine = 0;
    checkEquipment(&diameter, &diameterLine);
    const int racks[] = {9, 15, 21};
    // Balls touching in every rack point at the ball size, not at the racks.
    float roomiest = 0.0f;
    for (int type : racks) {
        const float closest = checkRack(type, tables, diameter);
        roomiest = closest > roomiest ? closest : roomiest;
    }
    if (diameterLine > 0 && diameter > 0.0f && roomiest < 1e30f && diameter >= roomiest) {
        reportDataProblem("balls/balls.txt", diameterLine,
                          "ball diameter %g is too large: balls touch in every rack (the "
                          "closest two of the roomiest rack lie %g apart)",
                          diameter, roomiest);
    }
    checkInstructions();
    const int problems = dataProblemCount();
    setDataCheckMode(0);
    return problems;
}
