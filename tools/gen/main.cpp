// baize-gen: writes the complete data directory, the hand-written text files
// copied from --source and every model, texture and sound made here.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "common/status.h"
#include "formats/xfile.h"
#include "tools/gen/gen.h"

namespace fs = std::filesystem;

// The usage error exits with 2, apart from the 1 used for failed work.
static int usage()
{
    std::fprintf(stderr, "usage: baize-gen --source DIR --out DIR\n"
                         "       baize-gen --icons DIR\n");
    return 2;
}

static bool readBytes(const fs::path& path, std::vector<uint8_t>* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Reads the whole file; an empty file gives an empty vector and still succeeds.
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end sets eofbit and failbit, so only badbit counts as a read error.
    return !in.bad();
}

// Copies every file under source to the same place under out, rewriting
// only what changed so unchanged files keep their timestamps.
static bool copySource(const fs::path& source, const fs::path& out, int* copied, int* total)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(source, ec), end;
    if (ec) {
        reportError("%s: cannot read: %s", source.c_str(), ec.message().c_str());
        return false;
    }
    // Increment reports through ec instead of throwing, and the next pass checks it before using
    // the entry.
    for (; it != end; it.increment(ec)) {
        if (ec) {
            reportError("%s: cannot read: %s", source.c_str(), ec.message().c_str());
            return false;
        }
        // Each path is rebuilt under out, so the source's layout is kept.
        const fs::path relative = it->path().lexically_relative(source);
        const fs::path target = out / relative;
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
            if (ec) {
                reportError("%s: cannot create: %s", target.c_str(), ec.message().c_str());
                return false;
            }
            continue;
        }
        // Entries that are neither directories nor regular files are skipped and not counted.
        if (!it->is_regular_file(ec))
            continue;
        std::vector<uint8_t> bytes, existing;
        if (!readBytes(it->path(), &bytes)) {
            reportError("%s: cannot read", it->path().c_str());
            return false;
        }
        (*total)++;
        // A target that is missing or unreadable fails readBytes and so gets written. The total
        // counts every source file, but copied counts only rewritten ones.
        if (readBytes(target, &existing) && existing == bytes)
            continue;
        if (!genWriteFile(target.c_str(), bytes))
            return false;
        (*copied)++;
    }
    return true;
}

// Loads every model back with the game's own reader; counts every file.
static bool checkModels(const fs::path& out, int* models, int* files)
{
    std::error_code ec;
    std::vector<fs::path> paths;
    // The walk stops at its first error, and that error is reported after the loop.
    for (fs::recursive_directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        (*files)++;
        if (it->path().extension() == ".x")
            paths.push_back(it->path());
    }
    if (ec) {
        reportError("%s: cannot read: %s", out.c_str(), ec.message().c_str());
        return false;
    }
    for (const fs::path& p : paths) {
        MeshData mesh;
        char error[512] = "";
        // A nonzero return is a failure whose message is in error, and the first model that fails
        // stops the check.
        if (readXFile(p.c_str(), &mesh, error, sizeof error) != 0) {
            reportError("generated model does not load: %s", error);
            return false;
        }
        (*models)++;
    }
    return true;
}

int main(int argc, char** argv)
{
    const char* source = nullptr;
    const char* outArg = nullptr;
    for (int i = 1; i < argc; i++) {
        // Each flag takes the next argument, so a flag given last or an unknown argument ends in
        // usage. --icons runs at once and ignores whatever follows it.
        if (!std::strcmp(argv[i], "--source") && i + 1 < argc)
            source = argv[++i];
        else if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            outArg = argv[++i];
        else if (!std::strcmp(argv[i], "--icons") && i + 1 < argc)
            return genIcons(argv[++i]) ? 0 : 1;
        else
            return usage();
    }
    if (!source || !outArg)
        return usage();
    const auto start = std::chrono::steady_clock::now();

    std::error_code ec;
    // An absolute path still names the output after the chdir below, and the steps receive it.
    const fs::path out = fs::absolute(outArg, ec);
    if (ec) {
        reportError("%s: %s", outArg, ec.message().c_str());
        return 1;
    }
    if (!fs::is_directory(source, ec)) {
        reportError("%s: not a directory", source);
        return 1;
    }
    // The empty name creates out itself.
    for (const char* sub : {"", "balls", "cues", "tables", "scenes", "sounds", "fonts"}) {
        fs::create_directories(out / sub, ec);
        if (ec) {
            reportError("%s: cannot create: %s", (out / sub).c_str(), ec.message().c_str());
            return 1;
        }
    }
    int copied = 0, total = 0;
    // The copy comes first because steps read copied data from the output directory; the shadow,
    // for one, reads the ball diameter there.
    if (!copySource(fs::path(source), out, &copied, &total))
        return 1;
    // The game's readers take paths relative to the data directory.
    if (chdir(out.c_str()) != 0) {
        reportError("%s: cannot enter: %s", out.c_str(), std::strerror(errno));
        return 1;
    }
    // dir must outlive d, which points into it.
    const std::string dir = out.string();
    const char* d = dir.c_str();
    struct Step {
        const char* name;
        bool (*run)(const char*);
    };
    const Step steps[] = {{"balls", genBalls}, {"shadow", genShadow}, {"cues", genCues},
                          {"cloths", genCloths}, {"sounds", genSounds}, {"tables", genTables},
                          {"scene", genScene}, {"icon", genWindowIcon}, {"font", genOverlayFont}};
    // Steps run in order, and the first failure stops the program.
    for (const Step& step : steps) {
        if (!step.run(d)) {
            reportError("generating the %s failed", step.name);
            return 1;
        }
    }
    int models = 0, files = 0;
    // This runs after generation, so files counts both copied and generated files.
    if (!checkModels(out, &models, &files))
        return 1;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("baize-gen: %s: %d files (%d of %d text files updated), %d models loaded back, %.2f s\n",
                d, files, copied, total, models, seconds);
    return 0;
}
