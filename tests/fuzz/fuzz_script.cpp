// Feeds one input to the input-file reader as the file it reads.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/status.h"
#include "shell/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static char path[] = "/tmp/baize-fuzz-script-XXXXXX";

// The fuzzer ends its runs through exit(): the scratch file goes with it.
static void removeScratchFile()
{
    unlink(path);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int fd = -1;
    if (fd < 0) {
        fd = mkstemp(path);
        if (fd < 0) {
            std::abort();
        }
        std::atexit(removeScratchFile);
        setReportsQuiet(1);
    }
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        std::abort();
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    Script script;
    if (loadScript(path, &script) == 0) {
        for (const ScriptLine& line : script.lines) {
            if (line.keyCount < 0 || line.keyCount > maxScriptKeys || line.repeat < 1 ||
                !(line.dt >= 0.0f)) {
                std::abort();
            }
        }
    }
    return 0;
}
