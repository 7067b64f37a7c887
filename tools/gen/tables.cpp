// The three table models, each built from its own table and cushion files.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "common/status.h"
#include "tabledata/table_read.h"
#include "tools/gen/gen.h"
#include "tools/gen/tables_model.h"
#include "tools/gen/tables_tex.h"

static bool ensureDirectory(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) == 0) {
        return true;
    }
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return true;
    }
    reportError("%s: cannot create directory", path.c_str());
    return false;
}

bool tabWriteTableTextures(const char* outDir)
{
    std::string dir = std::string(outDir) + "/tables/";
    if (!ensureDirectory(dir)) {
        return false;
    }
    Image image;
    for (int style = 0; style < 3; ++style) {
        tabWoodTexture(style, 512, 256, &image);
        std::string path = dir + "table_wood" + std::to_string(style) + ".jpg";
        if (!genWriteJpeg(path.c_str(), image, 90)) {
            return false;
        }
    }
    tabLeatherTexture(256, &image);
    if (!genWriteJpeg((dir + "table_leather.jpg").c_str(), image, 90)) {
        return false;
    }
    tabPearlTexture(64, &image);
    return genWriteJpeg((dir + "table_pearl.jpg").c_str(), image, 92);
}

bool genTables(const char* outDir)
{
    if (!tabWriteTableTextures(outDir)) {
        return false;
    }
    // The readers open tables/table<t>.txt relative to the working directory,
    // which the caller has made the data directory. A value a file leaves
    // unread keeps the previous table's, as it does in the game.
    TableValues values = {};
    Equipment equipment = {};
    bool ok = true;
    for (int t = 0; t < tableModelCount && ok; ++t) {
        if (readTableFiles(t, &values) != 0 || readEquipment(&equipment) != 0) {
            reportError("tables/table%d.x: cannot read the table, cushion, ball or cue files", t);
            ok = false;
            break;
        }
        GenMesh mesh;
        if (!tabBuildTable(t, &values.table, equipment.ballDiameter, &mesh, nullptr)) {
            ok = false;
            break;
        }
        char name[64];
        modelPath(name, sizeof name, modelTable, t);
        ok = genWriteXFile((std::string(outDir) + "/" + name).c_str(), mesh);
    }
    return ok;
}
