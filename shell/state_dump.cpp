#include "shell/state_dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/status.h"
#include "shell/match_play.h"
#include "shell/mouse.h"
#include "simulation/balls.h"
#include "sound/sound.h"
#include "tabledata/tables.h"

int64_t frameCount = 0;

// %.9g prints every float so that it reads back to the same 32-bit value.
static void writeVec3(FILE* f, const Vec3& v)
{
    std::fprintf(f, "[%.9g, %.9g, %.9g]", static_cast<double>(v.x), static_cast<double>(v.y),
                 static_cast<double>(v.z));
}

int writeStateFile(const char* path)
{
    FILE* f = std::fopen(path, "w");
    if (!f) {
        reportError("cannot write %s: %s", path, std::strerror(errno));
        return E_FAIL;
    }
    std::fprintf(f, "{\n  \"frame\": %lld,\n  \"gameType\": %d,\n  \"tableIndex\": %d,\n",
                 static_cast<long long>(frameCount), world.gameType, tableIndex);
    std::fprintf(f, "  \"tableAtRest\": %d,\n  \"cueOffset\": %.9g,\n  \"cueElevation\": %.9g,\n",
                 world.tableAtRest, static_cast<double>(cueOffset), static_cast<double>(cueElevation));
    std::fprintf(f, "  \"camera\": {\"yaw\": %.9g, \"height\": %.9g, \"distance\": %.9g},\n",
                 static_cast<double>(cameraYaw), static_cast<double>(cameraHeight),
                 static_cast<double>(cameraDistance));
    std::fprintf(f, "  \"sounds\": {\"click\": %d, \"strike\": %d, \"pot\": %d, \"bounce\": %d},\n",
                 soundRequests[soundClick], soundRequests[soundStrike], soundRequests[soundPot],
                 soundRequests[soundBounce]);
    std::fprintf(f, "  \"balls\": [\n");
    for (int k = 0; k < ballCount; k++) {
        const Ball& b = world.balls[k];
        std::fprintf(f, "    {\"inPlay\": %d, \"falling\": %d, \"position\": ", b.inPlay, b.falling);
        writeVec3(f, b.position);
        std::fprintf(f, ", \"direction\": ");
        writeVec3(f, b.direction);
        std::fprintf(f, ", \"speed\": %.9g}%s\n", static_cast<double>(b.speed),
                     k + 1 < ballCount ? "," : "");
    }
    std::fprintf(f, "  ]");
    writeMatchState(f);
    std::fprintf(f, "\n}\n");
    const int ok = std::fflush(f) == 0 && !std::ferror(f);
    std::fclose(f);
    if (!ok) {
        reportError("cannot write %s: %s", path, std::strerror(errno));
        return E_FAIL;
    }
    return 0;
}
