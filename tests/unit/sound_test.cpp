#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "common/status.h"
#include "platform/null_platform.h"
#include "simulation/simulation.h"
#include "sound/sound.h"

namespace {

const char* const names[] = {"click", "strike", "pot", "bounce"};

// A scratch game directory with sounds/<name>.wav, entered for the test and
// left afterwards, so the relative paths resolve the same from anywhere.
class Sound : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/baize-sound-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(mkdir((dir + "/sounds").c_str(), 0700), 0);
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        std::memset(soundRequests, 0, sizeof soundRequests);
        nullAudioSetOpenFails(0);
        setReportsQuiet(1);
    }
    void TearDown() override
    {
        releaseSound();
        setReportsQuiet(0);
        nullAudioSetOpenFails(0);
        ASSERT_EQ(chdir(previous), 0);
        const std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void writeWav(const char* name, const char* content = "RIFF....WAVEfmt ")
    {
        const std::string path = "sounds/" + std::string(name) + ".wav";
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(content, f);
        std::fclose(f);
    }
    void playAll()
    {
        playClickSound();
        playStrikeSound();
        playPotSound();
        playBounceSound();
    }
    std::string dir;
    char previous[4096];
};

TEST_F(Sound, AllFourLoadAndEachPlaysItsOwn)
{
    for (const char* n : names) {
        writeWav(n);
    }
    ASSERT_EQ(initSound(), 0);
    EXPECT_EQ(soundAvailable, 1);
    EXPECT_EQ(nullAudioLiveSounds(), 4);
    const int before = nullAudioPlayCount();
    playPotSound();
    EXPECT_STREQ(nullAudioLastPlayed(), "sounds/pot.wav");
    playBounceSound();
    EXPECT_STREQ(nullAudioLastPlayed(), "sounds/bounce.wav");
    playClickSound();
    EXPECT_STREQ(nullAudioLastPlayed(), "sounds/click.wav");
    playStrikeSound();
    EXPECT_STREQ(nullAudioLastPlayed(), "sounds/strike.wav");
    EXPECT_EQ(nullAudioPlayCount(), before + 4);
    for (int kind = 0; kind < soundKindCount; kind++) {
        EXPECT_EQ(soundRequests[kind], 1);
    }

    releaseSound();
    EXPECT_EQ(soundAvailable, 0);
    EXPECT_EQ(nullAudioLiveSounds(), 0);
    EXPECT_EQ(nullAudioIsOpen(), 0);
}

TEST_F(Sound, OneBadFileMeansNoSoundAtAll)
{
    struct Case {
        const char* bad;
        const char* content;  // null: missing
    } cases[] = {
        {"bounce", nullptr},
        {"click", nullptr},
        {"pot", "OggS not a wave"},
        {"strike", ""},
    };
    for (const Case& c : cases) {
        for (const char* n : names) {
            const std::string path = "sounds/" + std::string(n) + ".wav";
            std::remove(path.c_str());
            if (std::strcmp(n, c.bad) != 0) {
                writeWav(n);
            } else if (c.content) {
                writeWav(n, c.content);
            }
        }
        const int reports = reportCount();
        EXPECT_EQ(initSound(), E_FAIL) << c.bad;
        EXPECT_EQ(reportCount(), reports + 1) << c.bad;
        EXPECT_EQ(soundAvailable, 0) << c.bad;
        EXPECT_EQ(nullAudioLiveSounds(), 0) << c.bad;
        EXPECT_EQ(nullAudioIsOpen(), 0) << c.bad;

        // Requests are still counted, but nothing reaches the device.
        const int played = nullAudioPlayCount();
        std::memset(soundRequests, 0, sizeof soundRequests);
        playAll();
        playClickSound();
        EXPECT_EQ(nullAudioPlayCount(), played) << c.bad;
        EXPECT_EQ(soundRequests[soundClick], 2);
        EXPECT_EQ(soundRequests[soundBounce], 1);
        releaseSound();  // nothing to release: must not touch the device
        EXPECT_EQ(nullAudioLiveSounds(), 0);
    }
}

TEST_F(Sound, NoDevice)
{
    for (const char* n : names) {
        writeWav(n);
    }
    nullAudioSetOpenFails(1);
    EXPECT_EQ(initSound(), E_FAIL);
    EXPECT_EQ(soundAvailable, 0);
    EXPECT_EQ(nullAudioLiveSounds(), 0);
}

}  // namespace

namespace {

// The full model's impacts sound louder the harder they are; the classic
// model's events (no speed) stay at the one level.
TEST_F(Sound, ImpactsOfTheFullModelGrowLouderWithSpeed)
{
    for (const char* name : names) {
        writeWav(name);
    }
    ASSERT_EQ(initSound(), 0);
    static StepEvents events;
    const auto levelOf = [](int kind, float speed) {
        events.count = 0;
        events.dropped = 0;
        addImpactEvent(&events, kind, 1, 2, speed);
        playStepEvents(&events);
        return nullAudioLastVolume();
    };
    for (int kind : {stepClick, stepBounce, stepPot, stepStrike}) {
        const float soft = levelOf(kind, 0.2f);
        const float medium = levelOf(kind, 1.5f);
        const float hard = levelOf(kind, 9.0f);
        EXPECT_GT(soft, 0.0f) << kind;
        EXPECT_LT(soft, medium) << kind;
        EXPECT_LT(medium, hard) << kind;
        EXPECT_EQ(hard, 1.0f) << kind;
        EXPECT_EQ(levelOf(kind, 0.0f), 1.0f) << kind;
    }
    EXPECT_EQ(soundRequests[soundClick], 4);
    EXPECT_EQ(soundRequests[soundBounce], 4);

    // A miscue is its own request: the strike's sound, faint.
    const int strikes = soundRequests[soundStrike];
    const int misses = miscueSoundRequests;
    EXPECT_LT(levelOf(stepMiscue, 3.0f), 0.5f);
    EXPECT_STREQ(nullAudioLastPlayed(), "sounds/strike.wav");
    EXPECT_EQ(miscueSoundRequests, misses + 1);
    EXPECT_EQ(soundRequests[soundStrike], strikes);
}

}  // namespace
