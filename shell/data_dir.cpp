#include "shell/data_dir.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// The text files start-up cannot do without; a folder holding them is taken
// to hold the data. The first is looked for first.
static const char* const requiredFiles[] = {
    "tables/table0.txt", "tables/table1.txt", "tables/table2.txt", "tables/cush0.txt",
    "tables/cush1.txt",  "tables/cush2.txt",  "balls/balls.txt",   "cues/cues.txt",
};

// 1 when dir holds the data; else 0 with why not in reason.
static int holdsData(const char* dir, char* reason, size_t reasonSize)
{
    struct stat st;
    if (dir[0] && stat(dir, &st) != 0) {
        std::snprintf(reason, reasonSize, "no such folder");
        return 0;
    }
    if (dir[0] && !S_ISDIR(st.st_mode)) {
        std::snprintf(reason, reasonSize, "not a folder");
        return 0;
    }
    for (const char* file : requiredFiles) {
        char path[4200];
        if (std::snprintf(path, sizeof path, "%s%s%s", dir, dir[0] ? "/" : "", file) >=
            static_cast<int>(sizeof path)) {
            std::snprintf(reason, reasonSize, "path too long");
            return 0;
        }
        if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
            std::snprintf(reason, reasonSize, "no %s", file);
            return 0;
        }
    }
    return 1;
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
    char reason[128];
    // --data is the only folder tried; what is wrong with it is told with it.
    if (dataOption[0]) {
        if (holdsData(dataOption, reason, sizeof reason)) {
            return std::snprintf(out, outSize, "%s", dataOption) < static_cast<int>(outSize);
        }
        std::snprintf(tried, triedSize, "%s (%s)", dataOption, reason);
        out[0] = '\0';
        return 0;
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
        if (holdsData(candidates[i], reason, sizeof reason)) {
            return std::snprintf(out, outSize, "%s", candidates[i]) < static_cast<int>(outSize);
        }
    }
    appendTried(tried, triedSize, installedDir);
    if (holdsData(installedDir, reason, sizeof reason)) {
        return std::snprintf(out, outSize, "%s", installedDir) < static_cast<int>(outSize);
    }
    out[0] = '\0';
    return 0;
}
