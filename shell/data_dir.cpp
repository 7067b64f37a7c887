#include "shell/data_dir.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// The first file start-up reads; a folder holding it is taken to hold the data.
static const char* const markerFile = "tables/table0.txt";

static int holdsData(const char* dir)
{
    char path[4200];
    if (std::snprintf(path, sizeof path, "%s%s%s", dir, dir[0] ? "/" : "", markerFile) >=
        static_cast<int>(sizeof path)) {
        return 0;
    }
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

int programDirectory(char* out, size_t outSize)
{
    if (outSize == 0) {
        return -1;
    }
    const ssize_t n = readlink("/proc/self/exe", out, outSize - 1);
    if (n <= 0 || static_cast<size_t>(n) >= outSize - 1) {
        out[0] = '\0';
        return -1;
    }
    out[n] = '\0';
    char* slash = std::strrchr(out, '/');
    if (!slash) {
        out[0] = '\0';
        return -1;
    }
    slash[slash == out ? 1 : 0] = '\0';
    return 0;
}

static void appendTried(char* tried, size_t triedSize, const char* dir)
{
    const size_t used = std::strlen(tried);
    if (used + 1 < triedSize) {
        std::snprintf(tried + used, triedSize - used, "%s%s", used ? ", " : "",
                      dir[0] ? dir : "the working directory");
    }
}

int findDataDirectory(const char* dataOption, const char* programDir, const char* installedDir,
                      char* out, size_t outSize, char* tried, size_t triedSize)
{
    tried[0] = '\0';
    // --data is taken as given: a wrong one is reported by the first file
    // read, which names what is missing.
    if (dataOption[0]) {
        return std::snprintf(out, outSize, "%s", dataOption) < static_cast<int>(outSize);
    }
    // Beside the program: the build tree keeps data/ next to the binary; an
    // install puts it in <prefix>/share/baize, a Debian package in
    // /usr/share/games/baize for /usr/games/baize.
    char candidates[4][4200];
    int count = 0;
    candidates[count++][0] = '\0';
    if (programDir[0]) {
        std::snprintf(candidates[count++], sizeof candidates[0], "%s/data", programDir);
        std::snprintf(candidates[count++], sizeof candidates[0], "%s/../share/baize", programDir);
        std::snprintf(candidates[count++], sizeof candidates[0], "%s/../share/games/baize",
                      programDir);
    }
    for (int i = 0; i < count; i++) {
        appendTried(tried, triedSize, candidates[i]);
        if (holdsData(candidates[i])) {
            return std::snprintf(out, outSize, "%s", candidates[i]) < static_cast<int>(outSize);
        }
    }
    appendTried(tried, triedSize, installedDir);
    if (holdsData(installedDir)) {
        return std::snprintf(out, outSize, "%s", installedDir) < static_cast<int>(outSize);
    }
    out[0] = '\0';
    return 0;
}
