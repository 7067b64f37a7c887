// The styled overlay: the font files and their reader, the short help, the
// tray of balls and the scoreboard the shell fills for it.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data_dir.h"
#include "formats/png_write.h"
#include "platform/platform.h"
#include "render/overlay.h"
#include "render/overlay_font.h"
#include "render/render.h"
#include "render_fakes.h"
#include "shell/assists.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/overlay_parts.h"
#include "shell/script.h"
#include "simulation/balls.h"
#include "tools/gen/gen.h"

namespace {

void writeText(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A font folder in a scratch directory: a 64x32 atlas and metrics text.
class FontFiles : public DataDirTest {
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        char pattern[] = "/tmp/baize-font-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        enter(dir);
        ASSERT_EQ(mkdir("fonts", 0755), 0);
        Image atlas;
        atlas.width = 64;
        atlas.height = 32;
        atlas.rgba.assign(64 * 32 * 4, 255);
        std::vector<uint8_t> png;
        ASSERT_TRUE(encodePng(atlas, false, &png));
        writeText("fonts/atlas.png", std::string(png.begin(), png.end()));
    }
    void TearDown() override
    {
        overlayFont = OverlayFont{};
        DataDirTest::TearDown();
        std::system(("rm -rf " + dir).c_str());
    }
    std::string dir;
};

const char goodFont[] = "# a test font\n"
                        "atlas atlas.png\n"
                        "metrics 10 12 8 2\n"
                        "glyph 32 0 0 0 0 0 0 3\n"
                        "glyph 105 0 0 4 20 0.5 -8 3  # i\n"
                        "glyph 87 4 0 20 20 0 -8 11   # W\n";

TEST_F(FontFiles, GoodFileGivesProportionalGlyphsAtTheirScreenSize)
{
    writeText("fonts/f.txt", goodFont);
    ASSERT_EQ(loadOverlayFont("fonts/f.txt"), 0);
    ASSERT_NE(overlayFont.atlas, nullptr);
    EXPECT_EQ(overlayFont.atlas->width, 64);
    const OverlayGlyph& w = overlayFont.glyphs['W' - overlayFirstGlyph];
    // The atlas holds the glyph at twice its screen size.
    EXPECT_FLOAT_EQ(w.x1 - w.x0, 10.0f);
    EXPECT_FLOAT_EQ(w.u0, 4.0f / 64.0f);
    EXPECT_FLOAT_EQ(w.v1, 20.0f / 32.0f);
    // At twice the size the widths double; an unknown letter is a space.
    EXPECT_FLOAT_EQ(overlayTextWidth(&overlayFont, "Wi", 20.0f), 28.0f);
    EXPECT_FLOAT_EQ(overlayTextWidth(&overlayFont, "x", 10.0f), 3.0f);
    const int first = overlayFont.generation;
    ASSERT_EQ(loadOverlayFont("fonts/f.txt"), 0);
    EXPECT_NE(overlayFont.generation, first) << "a reloaded atlas must be uploaded again";
}

TEST_F(FontFiles, BadFilesAreNamedByLineAndLeaveTheBuiltInFont)
{
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"atlas atlas.png\nmetrics 10 12 8\n", "f.txt:2:"},
        {"atlas atlas.png\nmetrics 10 12 20 1\n", "f.txt:2:"},
        {"atlas atlas.png\nmetrics 10 12 8 9\n", "f.txt:2:"},
        {"atlas missing.png\n", "f.txt:1:"},
        {"metrics 10 12 8 1\nglyph 32 0 0 0 0 0 0 3\n", "f.txt:2:"},
        {"atlas atlas.png\nmetrics 10 12 8 1\nglyph 32 0 0 0 0 0 0 3\nglyph 65 60 0 8 8 0 0 5\n",
         "f.txt:4:"},
        {"atlas atlas.png\nmetrics 10 12 8 1\nglyph 32 0 0 0 0 0 0 3\nglyph 200 0 0 1 1 0 0 5\n",
         "f.txt:4:"},
        {"atlas atlas.png\nmetrics 10 12 8 1\nglyph 32 0 0 0 0 0 0 3\nglyph 32 0 0 0 0 0 0 3\n",
         "f.txt:4:"},
        {"atlas atlas.png\nmetrics 10 12 8 1\nglyph 32 0 0 0 0 0 0 3 7\n", "f.txt:3:"},
        {"atlas atlas.png\nmetrics 10 12 8 1\nglyph 32 0 0 0 0 0 0 nan\n", "f.txt:3:"},
        {"atlas atlas.png\nmetrics 10 12 8 1\nglyph 65 0 0 1 1 0 0 5\n", "f.txt:3:"},
        {"atlas atlas.png\nmetrics 10 12 8 1\nkerning 1 2\n", "f.txt:3:"},
        {"", "f.txt:0:"},
    };
    for (const Case& c : cases) {
        writeText("fonts/f.txt", goodFont);
        ASSERT_EQ(loadOverlayFont("fonts/f.txt"), 0);
        writeText("fonts/f.txt", c.text);
        char error[600] = "";
        EXPECT_NE(checkOverlayFont("fonts/f.txt", error, sizeof error), 0) << c.text;
        EXPECT_NE(std::string(error).find(c.where), std::string::npos) << c.text << error;
        const int reports = reportCount();
        EXPECT_NE(loadOverlayFont("fonts/f.txt"), 0) << c.text;
        EXPECT_EQ(reportCount(), reports + 1) << "one warning: " << c.text;
        EXPECT_EQ(overlayFont.atlas, nullptr) << "a bad file leaves no half font: " << c.text;
    }
    char error[600] = "";
    EXPECT_NE(checkOverlayFont("fonts/none.txt", error, sizeof error), 0);
    EXPECT_NE(std::string(error).find("fonts/none.txt: cannot open"), std::string::npos) << error;
}

TEST_F(FontFiles, GeneratedFontCoversPrintableAsciiAndIsProportional)
{
    ASSERT_TRUE(genOverlayFont(dir.c_str()));
    ASSERT_EQ(loadOverlayFont(overlayFontFile), 0);
    for (int c = 0; c < overlayGlyphCount; c++) {
        EXPECT_TRUE(overlayFont.glyphs[c].shown) << c + overlayFirstGlyph;
    }
    EXPECT_GT(overlayTextWidth(&overlayFont, "W", 16.0f),
              2.0f * overlayTextWidth(&overlayFont, "i", 16.0f));
}

class StyledOverlayTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        makeAllModels();
        helpShown = hintOn = aimPreviewOn = strengthMeterOn = 0;
        renderLook = lookEnhanced;
        ballScheme = 0;
        world.gameType = 9;
        for (int k = 0; k < ballCount; k++) {
            world.balls[k].inPlay = k <= 9;
            world.balls[k].position = Vec3{0.1f * static_cast<float>(k), restHeight(), 0.0f};
        }
    }
    void TearDown() override
    {
        helpShown = 0;
        ballScheme = 0;
        RenderTest::TearDown();
    }
    void pressH()
    {
        Script script;
        ScriptLine line = {};
        line.dt = 1.0f / 60.0f;
        line.repeat = 1;
        line.keys[line.keyCount++] = -vkH;
        line.keys[line.keyCount++] = vkH;
        script.lines.push_back(line);
        runScriptedLoop(&script, -1);
    }
    const Overlay& shown() const { return device.lastOverlay; }
};

TEST_F(StyledOverlayTest, HelpPagesShortThenEveryKeyThenOff)
{
    pressH();
    ASSERT_EQ(helpShown, 1);
    EXPECT_TRUE(shown().styled);
    const int shortLines = shown().helpLineCount;
    EXPECT_GT(shortLines, 8);
    std::string keys;
    for (int i = 0; i < shortLines; i++) {
        const char* tab = std::strchr(shown().help[i], '\t');
        ASSERT_NE(tab, nullptr) << "every line is a key and its action: " << shown().help[i];
        keys += std::string(shown().help[i], tab) + " ";
    }
    for (const char* key : {"S held", "P", "M", "R / U", "H", "Esc"}) {
        EXPECT_NE(keys.find(key), std::string::npos) << key;
    }
    pressH();
    EXPECT_EQ(helpShown, 2);
    EXPECT_GT(shown().helpLineCount, shortLines);
    std::string every;
    for (int i = 0; i < shown().helpLineCount; i++) {
        EXPECT_NE(std::strchr(shown().help[i], '\t'), nullptr) << shown().help[i];
        every += std::string(shown().help[i]) + "\n";
    }
    for (const char* key : {"Z held", "A held", "S held", "Shift", "\nP\t", "\nR\t", "\nU\t",
                            "F12", "F1", "T  C  Q", "\nB\t", "\nG\t", "W  L", "\nM\t", "Escape",
                            "LT held", "RT held", "D-pad", "Back", "\nV\t", "\nE held"}) {
        EXPECT_NE(every.find(key), std::string::npos) << "the second page has every key: " << key;
    }
    pressH();
    EXPECT_EQ(helpShown, 0);

    renderLook = lookClassic;
    pressH();
    EXPECT_EQ(shown().styled, 0);
    EXPECT_EQ(shown().tray.count, 0) << "the classic look keeps its text panels only";
    pressH();
    EXPECT_EQ(helpShown, 0) << "the classic look's H still switches one panel";
}

TEST_F(StyledOverlayTest, TrayListsTheBallsStillOnTheTable)
{
    struct Case {
        int gameType, scheme;
        std::vector<int> potted;
        std::vector<int> numbers;  // as the tray shows them, in order
        std::vector<int> striped;
    };
    const Case cases[] = {
        {9, 0, {3, 7}, {1, 2, 4, 5, 6, 8, 9}, {0, 0, 0, 0, 0, 0, 1}},
        {15, 0, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14}, {8, 15}, {0, 1}},
        // The two-colour look prints only the 8.
        {15, 1, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13}, {8, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        world.gameType = c.gameType;
        ballScheme = c.scheme;
        for (int k = 0; k < ballCount; k++) {
            world.balls[k].inPlay = k <= c.gameType;
        }
        for (int k : c.potted) {
            world.balls[k].inPlay = 0;
        }
        OverlayTray tray;
        fillBallTray(&tray, 1);
        ASSERT_EQ(tray.count, static_cast<int>(c.numbers.size())) << c.gameType;
        for (int i = 0; i < tray.count; i++) {
            EXPECT_EQ(tray.balls[i].number, c.numbers[i]) << c.gameType << " at " << i;
            EXPECT_EQ(tray.balls[i].striped, c.striped[i]) << c.gameType << " at " << i;
        }
        fillBallTray(&tray, 0);
        EXPECT_EQ(tray.count, 0);
    }

    // Snooker: the reds left, then the colours from yellow to black.
    world.gameType = 21;
    for (int k = 0; k < ballCount; k++) {
        world.balls[k].inPlay = k == 0 || k == 2 || k >= 16;
    }
    world.balls[19].inPlay = 0;  // the brown
    OverlayTray tray;
    fillBallTray(&tray, 1);
    ASSERT_EQ(tray.count, 6);
    const unsigned char red = tray.balls[0].colour[0];
    EXPECT_GT(red, 150);
    EXPECT_GT(tray.balls[1].colour[1], 150) << "yellow follows the reds";
    EXPECT_LT(tray.balls[5].colour[0] + tray.balls[5].colour[1] + tray.balls[5].colour[2], 60)
        << "black comes last";
    for (int i = 0; i < tray.count; i++) {
        EXPECT_EQ(tray.balls[i].number, 0);
    }
}

TEST_F(StyledOverlayTest, ScoreboardRowsFollowTheMatch)
{
    Match m;
    startMatch(&m, rulesEightBall, "Ann", "Bob", 5);
    m.racksWon[0] = 2;
    m.racksWon[1] = 3;
    m.groups[1] = groupStripes;
    m.turn = 1;
    OverlayScore score;
    fillScoreboard(&score, m);
    EXPECT_TRUE(score.shown);
    EXPECT_EQ(score.turn, 1);
    EXPECT_STREQ(score.names[0], "Ann");
    EXPECT_STREQ(score.scores[1], "3");
    EXPECT_STREQ(score.notes[1], "stripes");
    EXPECT_STREQ(score.footer, "race to 5");

    startMatch(&m, rulesSnooker, "Ann", "Bob", 3);
    m.scores[0] = 41;
    m.racksWon[0] = 1;
    m.currentBreak = 17;
    m.winner = 0;
    fillScoreboard(&score, m);
    EXPECT_EQ(score.turn, -1) << "nobody's turn once the match is won";
    EXPECT_STREQ(score.scores[0], "41");
    EXPECT_STREQ(score.notes[0], "wins");
    EXPECT_STREQ(score.notes[1], "frames 0");
    EXPECT_STREQ(score.footer, "break 17  |  race to 3");
}

} // namespace
