// Finding the data folder from the working directory and the program's place.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "shell/data_dir.h"

namespace {

// A scratch tree, entered while the test runs: root/cwd is the working
// directory, the rest is made to order.
struct ScratchTree {
    std::string root;
    char previous[4096] = "";
    ScratchTree()
    {
        char pattern[] = "/tmp/baize-lookup-XXXXXX";
        root = mkdtemp(pattern);
        if (!getcwd(previous, sizeof previous)) {
            previous[0] = '\0';
        }
        makeDir("cwd");
        EXPECT_EQ(chdir((root + "/cwd").c_str()), 0);
    }
    ~ScratchTree()
    {
        if (previous[0] && chdir(previous) != 0) {
            std::perror("chdir");
        }
        run("rm -rf '" + root + "'");
    }
    static void run(const std::string& command) { EXPECT_EQ(std::system(command.c_str()), 0); }
    void makeDir(const std::string& rel) { run("mkdir -p '" + root + "/" + rel + "'"); }
    // Puts the text files the lookup checks for into root/rel, but one.
    void putData(const std::string& rel, const std::string& except = "")
    {
        makeDir(rel + "/tables");
        makeDir(rel + "/balls");
        makeDir(rel + "/cues");
        for (const char* file : {"tables/table0.txt", "tables/table1.txt", "tables/table2.txt",
                                 "tables/cush0.txt", "tables/cush1.txt", "tables/cush2.txt",
                                 "balls/balls.txt", "cues/cues.txt"}) {
            if (except != file) {
                FILE* f = std::fopen((root + "/" + rel + "/" + file).c_str(), "w");
                ASSERT_NE(f, nullptr);
                std::fclose(f);
            }
        }
    }
};

}  // namespace

TEST(DataLookup, PicksTheFirstFolderThatHoldsTheData)
{
    struct Case {
        const char* holder;    // folder under the scratch root given the data
        const char* expected;  // chosen folder relative to the root, "" = working directory
    };
    const Case cases[] = {
        {"cwd", ""},
        {"prefix/bin/data", "prefix/bin/data"},
        {"prefix/share/baize", "prefix/bin/../share/baize"},
        {"prefix/share/games/baize", "prefix/bin/../share/games/baize"},
        {"installed", "installed"},
    };
    for (const Case& c : cases) {
        ScratchTree tree;
        tree.makeDir("prefix/bin");
        tree.putData(c.holder);
        char out[4096] = "x";
        char tried[2048] = "";
        const std::string program = tree.root + "/prefix/bin";
        const std::string installed = tree.root + "/installed";
        ASSERT_EQ(findDataDirectory("", program.c_str(), installed.c_str(), out, sizeof out, tried,
                                    sizeof tried),
                  1)
            << c.holder;
        const std::string expected = c.expected[0] ? tree.root + "/" + c.expected : "";
        EXPECT_EQ(out, expected) << c.holder;
    }
}

TEST(DataLookup, DataOptionWinsAndNothingFoundListsEveryFolderTried)
{
    ScratchTree tree;
    tree.putData("cwd");
    tree.putData("chosen");
    char out[4096];
    char tried[2048];
    const std::string chosen = tree.root + "/chosen";
    ASSERT_EQ(findDataDirectory(chosen.c_str(), "/p/bin", "/inst", out, sizeof out, tried,
                                sizeof tried), 1);
    EXPECT_EQ(out, chosen);

    ScratchTree empty;
    EXPECT_EQ(findDataDirectory("", "/p/bin", "/inst", out, sizeof out, tried, sizeof tried), 0);
    EXPECT_STREQ(tried, "the working directory, /p/bin/data, /p/bin/../share/baize, "
                        "/p/bin/../share/games/baize, /inst");
    // A short list buffer is cut, never overrun.
    char shortTried[12];
    EXPECT_EQ(findDataDirectory("", "/p/bin", "/inst", out, sizeof out, shortTried,
                                sizeof shortTried), 0);
    EXPECT_EQ(std::string(shortTried), "the working");
}

// A --data folder that cannot be used is the only one tried, and says why,
// even when the working directory holds the data.
TEST(DataLookup, DataOptionWithoutTheDataSaysWhy)
{
    ScratchTree tree;
    tree.putData("cwd");
    tree.makeDir("empty");
    tree.putData("nocues", "cues/cues.txt");
    tree.putData("notable2", "tables/table2.txt");
    ScratchTree::run("touch '" + tree.root + "/file'");
    struct Case {
        const char* dir;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", "no such folder"},   {"file", "not a folder"},
        {"empty", "no tables/table0.txt"}, {"nocues", "no cues/cues.txt"},
        {"notable2", "no tables/table2.txt"},
    };
    for (const Case& c : cases) {
        const std::string dir = tree.root + "/" + c.dir;
        char out[4096] = "x";
        char tried[2048] = "";
        EXPECT_EQ(findDataDirectory(dir.c_str(), "/p/bin", "/inst", out, sizeof out, tried,
                                    sizeof tried), 0) << c.dir;
        EXPECT_EQ(std::string(tried), dir + " (" + c.reason + ")");
        EXPECT_STREQ(out, "");
    }
}

TEST(DataLookup, ProgramDirectoryIsTheFolderOfThisBinary)
{
    char dir[4096];
    ASSERT_EQ(programDirectory(dir, sizeof dir), 0);
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    EXPECT_EQ(std::string(exe), std::string(dir) + "/baize_tests");
    char tiny[4];
    EXPECT_NE(programDirectory(tiny, sizeof tiny), 0);
}
