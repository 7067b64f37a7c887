// Feeds one input, split at '|' into up to eight parts, to the table,
// cushion, ball, cue and rack readers and to the text data check, as the
// files of a scratch data directory. The check lists what it finds on
// stderr; run with -close_fd_mask=2 to keep the fuzzer's output readable.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/status.h"
#include "simulation/balls.h"
#include "tabledata/check_data.h"
#include "tabledata/racks.h"
#include "tabledata/tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static const char* const fileNames[] = {
    "tables/table0.txt", "tables/cush0.txt", "balls/balls.txt", "cues/cues.txt",
    "9game.txt",         "15game.txt",       "21game.txt",      "instructions.txt",
};
constexpr int fileCount = sizeof fileNames / sizeof fileNames[0];

static char scratchDir[] = "/tmp/baize-fuzz-XXXXXX";

static int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return std::remove(path);
}

// The fuzzer ends its runs through exit(): the scratch files go with it.
static void removeScratchDir()
{
    nftw(scratchDir, removeEntry, 8, FTW_DEPTH | FTW_PHYS);
}

static void enterScratchDir()
{
    static int ready = 0;
    if (ready) {
        return;
    }
    if (!mkdtemp(scratchDir) || chdir(scratchDir) != 0) {
        std::abort();
    }
    std::atexit(removeScratchDir);
    for (const char* sub : {"tables", "balls", "cues"}) {
        if (mkdir(sub, 0700) != 0) {
            std::abort();
        }
    }
    setReportsQuiet(1);
    ready = 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterScratchDir();
    size_t start = 0;
    for (int i = 0; i < fileCount; i++) {
        size_t end = start;
        while (end < size && data[end] != '|') {
            end++;
        }
        FILE* f = std::fopen(fileNames[i], "wb");
        if (!f) {
            std::abort();
        }
        if (end > start) {
            std::fwrite(data + start, 1, end - start, f);
        }
        std::fclose(f);
        start = end < size ? end + 1 : size;
    }
    std::memset(&table, 0, sizeof table);
    tableIndex = 0;
    loadEquipmentFiles();
    loadRacks();
    for (GameType type : {9, 15, 21}) {
        world.gameType = type;
        rackBalls(&world);
    }
    checkTextData();
    return 0;
}
