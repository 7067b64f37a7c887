#include <string>
#include <vector>

#include "data_dir.h"
#include "tabledata/check_data.h"
#include "tabledata/tables.h"

namespace {

using CheckData = DataDirTest;

static std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST_F(CheckData, ShippedDataHasNoProblem)
{
    enter(std::string(BAIZE_FIXTURES) + "/../../data");
    table.tableHeight = 5.0f;
    tableIndex = 1;
    testing::internal::CaptureStderr();
    const int problems = checkTextData();
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(problems, 0);
    EXPECT_EQ(out, "");
    // The game's own values are not touched.
    EXPECT_EQ(table.tableHeight, 5.0f);
    EXPECT_EQ(tableIndex, 1);
}

TEST_F(CheckData, NamesEachProblemWithFileAndLine)
{
    enter("check");
    testing::internal::CaptureStderr();
    const int problems = checkTextData();
    const std::vector<std::string> lines = splitLines(testing::internal::GetCapturedStderr());
    const std::vector<std::string> expected = {
        "tables/table0.txt:11: camera height limits 2.8,0.85 are reversed",
        "tables/table0.txt:4: pocket 1 cannot be reached",
        "tables/cush0.txt:7: segment 0 of chain 1 is listed the wrong way round",
        "tables/cush0.txt:10: segment 0 of chain 2 has no length",
        "tables/table1.txt: cannot open",
        "tables/cush1.txt: cannot open",
        "tables/table2.txt: cannot open",
        "tables/cush2.txt: cannot open",
        "cues/cues.txt:1: cue rest gap 0.3 is beyond the pull limit 0.02",
        "cues/cues.txt:2: camera distance limits 3,0.3 are reversed",
        "9game.txt:1: ball 0 lies outside the rectangle of table 0",
        "9game.txt:3: ball 2 touches or overlaps ball 1 (line 2)",
        "9game.txt:10: ball 9 lies in pocket 2 of table 0",
        "15game.txt: cannot open",
        "21game.txt: cannot open",
        "instructions.txt: 2000 bytes",
    };
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_EQ(problems, static_cast<int>(expected.size()));
    for (size_t i = 0; i < lines.size(); i++) {
        EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
    }
}

TEST_F(CheckData, ReportsReadingFaultsOfTheTableFiles)
{
    struct Case {
        const char* dir;
        const char* message;
    };
    const Case cases[] = {
        {"tables/badcomma", "tables/table0.txt:3: expected ',', found white space"},
        {"tables/badcomma", "tables/cush0.txt:4: expected ',', found white space"},
        {"tables/surplus", "tables/table0.txt:13: more than 10 pockets"},
        {"tables/surplus", "tables/cush0.txt:15: more than 12 points in a chain"},
        {"tables/surplus", "tables/cush0.txt:44: more than 10 cushion chains"},
        {"tables/counts", "tables/table0.txt:1: pocket count -2 is below 0"},
        {"tables/counts", "tables/cush0.txt:2: chain 0 has -3 points and no segment"},
    };
    for (const Case& c : cases) {
        enter(c.dir);
        testing::internal::CaptureStderr();
        checkTextData();
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_NE(("\n" + out).find(std::string("\n") + c.message), std::string::npos)
            << c.dir << "\n" << out;
    }
}

}  // namespace
