#include "tabledata/racks.h"

#include "common/status.h"
#include "tabledata/table_files.h"

Rack racks[rackTypeCount];

static const int32_t rackTypes[rackTypeCount] = {9, 15, 21};

int readRack(int32_t type, Rack* out)
{
    out->type = type;
    out->loaded = 0;
    out->count = 0;
    for (Vec3& s : out->spots) {
        vec3Set(&s, -5.0f, 0.0f, 0.0f);
    }
    char path[32];
    if (!rackFilePath(path, sizeof path, type)) {
        reportError("rack file name for game type %d is too long", type);
        return E_FAIL;
    }
    // Only the known game types fit the records; anything larger would rack
    // past the last one.
    int last = type;
    if (last > rackRecordCount - 1) {
        reportWarning("game type %d has more balls than the %d records; racking %d", type,
                      rackRecordCount, rackRecordCount);
        last = rackRecordCount - 1;
    }
    if (last < 0) {
        last = -1;
    }
    if (readRackFile(path, last + 1, out->spots, nullptr) != 0) {
        return E_FAIL;
    }
    out->loaded = 1;
    out->count = last + 1;
    return 0;
}

int loadRacks()
{
    int status = 0;
    for (int i = 0; i < rackTypeCount; i++) {
        if (readRack(rackTypes[i], &racks[i]) != 0) {
            status = E_FAIL;
        }
    }
    return status;
}

const Rack* findRack(int32_t type)
{
    for (const Rack& r : racks) {
        if (r.loaded && r.type == type) {
            return &r;
        }
    }
    return nullptr;
}
