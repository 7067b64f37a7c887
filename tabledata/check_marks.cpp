#include <cmath>
#include <cstdio>

#include "tabledata/table_marks.h"
#include "tabledata/tables.h"
#include "tabledata/text_scanner.h"

static const char* const spotNames[colourSpotCount] = {"yellow", "green", "brown",
                                                       "blue",   "pink",  "black"};

static void checkSpot(const char* path, int index, const TableDef& t, int line, const char* what,
                      const Vec3& p)
{
    if (!(std::fabs(p.x) <= t.tableExtentX * 0.5f && p.z <= t.tableExtentZ * 0.5f &&
          p.z >= tableLowerZ(index, t))) {
        reportDataProblem(path, line, "%s (%g,%g) lies outside the table's rectangle", what, p.x,
                          p.z);
        return;
    }
    const int pockets = t.pocketCount < maxPockets ? t.pocketCount : maxPockets;
    for (int i = 0; i < pockets; i++) {
        const float dx = t.pockets[i].x - p.x, dz = t.pockets[i].z - p.z;
        if (std::sqrt(dx * dx + dz * dz) <= t.pocketRadius) {
            reportDataProblem(path, line, "%s (%g,%g) lies in pocket %d", what, p.x, p.z, i);
        }
    }
}

void checkTableMarks(const char* path, int index, const TableDef& t, const int* markLines)
{
    const TableMarks& m = t.marks;
    if (markLines[0] > 0 && !(std::fabs(m.headStringX) < t.tableExtentX * 0.5f)) {
        reportDataProblem(path, markLines[0], "head string x %g lies off the table",
                          m.headStringX);
    }
    if (markLines[1] > 0) {
        checkSpot(path, index, t, markLines[1], "foot spot", m.footSpot);
    }
    if (markLines[2] > 0) {
        if (!(std::fabs(m.baulkLineX) < t.tableExtentX * 0.5f)) {
            reportDataProblem(path, markLines[2], "baulk line x %g lies off the table",
                              m.baulkLineX);
        }
        if (!(m.dRadius > 0.0f && m.dRadius < t.tableExtentZ * 0.5f)) {
            reportDataProblem(path, markLines[2],
                              "D radius %g must be above 0 and below half the table's width",
                              m.dRadius);
        }
    }
    if (markLines[3] > 0) {
        for (int i = 0; i < colourSpotCount; i++) {
            char what[32];
            std::snprintf(what, sizeof what, "%s spot", spotNames[i]);
            checkSpot(path, index, t, markLines[3], what, m.colourSpots[i]);
        }
    }
}
