#include "tabledata/table_files.h"

#include <cstdio>

#include "common/status.h"
#include "tabledata/named_values.h"
#include "tabledata/table_marks.h"
#include "tabledata/tables.h"
#include "tabledata/text_scanner.h"

static void noteLine(int* where, int line)
{
    if (where) {
        *where = line;
    }
}

int readTableFile(const char* path, TableDef* t, CameraStart* camera, TableLines* lines)
{
    TextScanner s;
    if (scannerOpen(&s, path) != 0) {
        return E_FAIL;
    }
    // Files that do not name the cloth and cushion constants get these.
    t->physics = defaultTablePhysics(false);
    int line = scannerLine(&s);
    int got = scanText(&s, "%d\n%f\n", &t->pocketCount, &t->pocketRadius);
    noteLine(lines ? &lines->pocketCount : nullptr, got == 2 ? line : 0);
    for (int i = 0; i < t->pocketCount; i++) {
        if (i >= maxPockets) {
            if (scannerExhausted(&s)) {
                break;
            }
            if (i == maxPockets) {
                reportDataProblem(path, scannerLine(&s),
                                  "more than %d pockets; the rest are dropped", maxPockets);
            }
            // Once a conversion fails every later one fails at the same
            // place, so a huge count must not keep the reader spinning.
            float x, z;
            if (scanText(&s, "%f,%f\n", &x, &z) != 2) {
                break;
            }
            continue;
        }
        const int line = scannerLine(&s);
        const int got = scanText(&s, "%f,%f\n", &t->pockets[i].x, &t->pockets[i].z);
        noteLine(lines ? &lines->pockets[i] : nullptr, got == 2 ? line : 0);
        t->pockets[i].y = 0.0f;
    }
    scanText(&s, "%f\n", &t->tableHeight);
    scanText(&s, "%f\n", &camera->height);
    scanText(&s, "%f\n", &camera->distance);
    line = scannerLine(&s);
    got = scanText(&s, "%f,%f\n", &t->tableExtentX, &t->tableExtentZ);
    noteLine(lines ? &lines->extent : nullptr, got == 2 ? line : 0);
    scanText(&s, "%f\n", &camera->yaw);
    line = scannerLine(&s);
    got = scanText(&s, "%f,%f\n", &t->cameraHeightMin, &t->cameraHeightMax);
    noteLine(lines ? &lines->cameraLimits : nullptr, got == 2 ? line : 0);
    TablePhysics& p = t->physics;
    const NamedValue values[] = {
        {"slideFriction", &p.slideFriction, 0.0f, 1.0f},
        {"rollFriction", &p.rollFriction, 0.0f, 0.5f},
        {"spinFriction", &p.spinFriction, 0.0f, 1.0f},
        {"cushionRestitution", &p.cushionRestitution, 0.0f, 1.0f},
        {"cushionFriction", &p.cushionFriction, 0.0f, 1.0f},
        {"cushionNose", &p.cushionNose, 1.0f, 1.95f},
    };
    MarkReading marks = {t, lines ? lines->marks : nullptr};
    beginTableMarks(&marks);
    if (got == 2) {
        readNamedValues(&s, values, sizeof values / sizeof values[0], readTableMark, &marks);
    }
    completeTableMarks(t);
    return 0;
}

// Points of one chain; a chain beyond storage passes chain = null.
static void readChainPoints(TextScanner* s, CushionChain* chain, int count, int* pointLines)
{
    float x, z;
    for (int j = 0; j < count; j++) {
        if (chain && j < maxChainPoints) {
            const int line = scannerLine(s);
            chain->points[j].y = 0.0f;
            const int got = scanText(s, "%f,%f;\n", &chain->points[j].x, &chain->points[j].z);
            noteLine(pointLines ? &pointLines[j] : nullptr, got == 2 ? line : 0);
            continue;
        }
        if (scannerExhausted(s)) {
            return;
        }
        if (chain && j == maxChainPoints) {
            reportDataProblem(s->path.c_str(), scannerLine(s),
                              "more than %d points in a chain; the rest are dropped",
                              maxChainPoints);
        }
        if (scanText(s, "%f,%f;\n", &x, &z) != 2) {
            return;
        }
    }
}

int readCushionFile(const char* path, TableDef* t, TableLines* lines)
{
    TextScanner s;
    if (scannerOpen(&s, path) != 0) {
        return E_FAIL;
    }
    const int line = scannerLine(&s);
    const int got = scanText(&s, "%d;\n", &t->cushionChainCount);
    noteLine(lines ? &lines->chainCount : nullptr, got == 1 ? line : 0);
    for (int c = 0; c < t->cushionChainCount; c++) {
        if (c < maxCushionChains) {
            CushionChain* chain = &t->cushionChains[c];
            const int chainLine = scannerLine(&s);
            const int gotCount = scanText(&s, "%d;\n", &chain->pointCount);
            noteLine(lines ? &lines->chains[c] : nullptr, gotCount == 1 ? chainLine : 0);
            readChainPoints(&s, chain, chain->pointCount, lines ? lines->points[c] : nullptr);
            continue;
        }
        if (scannerExhausted(&s)) {
            break;
        }
        if (c == maxCushionChains) {
            reportDataProblem(path, scannerLine(&s),
                              "more than %d cushion chains; the rest are dropped",
                              maxCushionChains);
        }
        int32_t pointCount = 0;
        if (scanText(&s, "%d;\n", &pointCount) != 1) {
            break;
        }
        readChainPoints(&s, nullptr, pointCount, nullptr);
    }
    return 0;
}

int readBallFile(const char* path, float* diameter, int* line, BallPhysics* physics)
{
    TextScanner s;
    if (scannerOpen(&s, path) != 0) {
        return E_FAIL;
    }
    const int first = scannerLine(&s);
    const bool read = scanText(&s, "%f", diameter) == 1;
    noteLine(line, read ? first : 0);
    BallPhysics scratch;
    BallPhysics* p = physics ? physics : &scratch;
    *p = defaultBallPhysics();
    if (read) {
        const NamedValue values[] = {
            {"mass", &p->mass, 0.01f, 10.0f},
            {"restitution", &p->restitution, 0.0f, 1.0f},
            {"frictionMin", &p->frictionMin, 0.0f, 1.0f},
            {"frictionAdd", &p->frictionAdd, 0.0f, 1.0f},
            {"frictionDecay", &p->frictionDecay, 0.0f, 100.0f},
        };
        readNamedValues(&s, values, sizeof values / sizeof values[0]);
    }
    return 0;
}

int readCueFile(const char* path, CueValues* cue)
{
    TextScanner s;
    if (scannerOpen(&s, path) != 0) {
        return E_FAIL;
    }
    int line = scannerLine(&s);
    cue->pullLine = scanText(&s, "%f,%f\n", &cue->restOffset, &cue->pullLimit) == 2 ? line : 0;
    line = scannerLine(&s);
    cue->distanceLine =
        scanText(&s, "%f,%f\n", &cue->distanceMin, &cue->distanceMax) == 2 ? line : 0;
    cue->physics = defaultCuePhysics();
    if (cue->pullLine > 0 && cue->distanceLine > 0) {
        const NamedValue values[] = {
            {"mass", &cue->physics.mass, 0.05f, 5.0f},
            {"endMass", &cue->physics.endMass, 0.0f, 0.2f},
        };
        readNamedValues(&s, values, sizeof values / sizeof values[0]);
    }
    return 0;
}

int readRackFile(const char* path, int count, Vec3* positions, int* lines)
{
    TextScanner s;
    if (scannerOpen(&s, path) != 0) {
        return E_FAIL;
    }
    for (int i = 0; i < count; i++) {
        const int line = scannerLine(&s);
        const int got = scanText(&s, "%f,%f\n", &positions[i].x, &positions[i].z);
        noteLine(lines ? &lines[i] : nullptr, got == 2 ? line : 0);
    }
    return 0;
}

static bool formatPath(char* out, int size, const char* format, int value)
{
    const int n = std::snprintf(out, static_cast<size_t>(size), format, value);
    return n >= 0 && n < size;
}

bool tableFilePath(char* out, int size, int index)
{
    return formatPath(out, size, "tables/table%d.txt", index);
}

bool cushionFilePath(char* out, int size, int index)
{
    return formatPath(out, size, "tables/cush%d.txt", index);
}

bool rackFilePath(char* out, int size, int type)
{
    return formatPath(out, size, "%dgame.txt", type);
}
