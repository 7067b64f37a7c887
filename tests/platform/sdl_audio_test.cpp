// Sound under SDL's dummy audio driver: load, play, replace, stop, release.
#include "platform/audio.h"
#include "platform/sdl_audio_internal.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string tempPath(const char* name)
{
    return std::string(::testing::TempDir()) + "baize_audio_" + std::to_string(getpid()) + "_" +
           name;
}

void put16(FILE* f, unsigned v) { std::fputc(v & 0xFF, f); std::fputc((v >> 8) & 0xFF, f); }
void put32(FILE* f, unsigned v) { put16(f, v & 0xFFFF); put16(f, v >> 16); }

// A mono 16-bit 22050 Hz tone: not the device format, so it is converted.
std::string writeWav(const char* name, unsigned frames)
{
    const std::string path = tempPath(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return path;
    }
    const unsigned dataBytes = frames * 2;
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);      // PCM
    put16(f, 1);      // mono
    put32(f, 22050);
    put32(f, 22050 * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (unsigned i = 0; i < frames; i++) {
        put16(f, (i / 25) % 2 ? 0x2000 : 0xE000);
    }
    std::fclose(f);
    return path;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char error[256] = "";
        ASSERT_EQ(platformAudioOpen(error, sizeof error), 0) << error;
    }
    void TearDown() override { platformAudioClose(); }
};

TEST_F(SdlAudioTest, NewestEffectReplacesTheOneSounding)
{
    const std::string longPath = writeWav("long.wav", 22050 * 2);
    const std::string shortPath = writeWav("short.wav", 2205);
    char error[256] = "";
    PlatformSound* longSound = platformLoadSound(longPath.c_str(), error, sizeof error);
    ASSERT_NE(longSound, nullptr) << error;
    PlatformSound* shortSound = platformLoadSound(shortPath.c_str(), error, sizeof error);
    ASSERT_NE(shortSound, nullptr) << error;

    // 0.1 s at 44100 Hz, stereo, 16 bits.
    const unsigned shortBytes = 4410 * 2 * 2;
    platformPlaySound(longSound);
    EXPECT_GT(sdlQueuedAudioBytes(), shortBytes) << "two seconds queued";
    platformPlaySound(shortSound);
    const unsigned queued = sdlQueuedAudioBytes();
    EXPECT_LE(queued, shortBytes) << "the long effect is gone from the queue";
    EXPECT_GT(queued, 0u);
    platformStopSounds();
    EXPECT_EQ(sdlQueuedAudioBytes(), 0u);

    platformReleaseSound(longSound);
    platformReleaseSound(shortSound);
    std::remove(longPath.c_str());
    std::remove(shortPath.c_str());
}

TEST_F(SdlAudioTest, UnloadableFilesAreNamedInTheError)
{
    const std::string garbage = tempPath("garbage.wav");
    FILE* f = std::fopen(garbage.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("RIFF this is not a wave file at all", f);
    std::fclose(f);
    const std::string missing = tempPath("missing.wav");
    for (const std::string& path : {missing, garbage}) {
        char error[512] = "";
        EXPECT_EQ(platformLoadSound(path.c_str(), error, sizeof error), nullptr);
        EXPECT_NE(std::strstr(error, path.c_str()), nullptr) << error;
    }
    std::remove(garbage.c_str());
}

TEST(SdlAudioClosed, NothingLoadsOrPlaysWithoutADevice)
{
    char error[256] = "";
    EXPECT_EQ(platformLoadSound("sounds/click.wav", error, sizeof error), nullptr);
    EXPECT_NE(std::strstr(error, "sounds/click.wav"), nullptr) << error;
    platformPlaySound(nullptr);
    platformStopSounds();
    EXPECT_EQ(sdlQueuedAudioBytes(), 0u);
}

// SDL's disk driver cannot open a device whose file cannot be made. The
// subsystem stays up after the failure (quitting it at once is slow with
// ALSA) until close, and a later open still works.
TEST(SdlAudioClosed, FailedOpenLeavesNothingBehindAfterClose)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/nonexistent-baize-dir/audio.raw", 1);
    char error[256] = "";
    EXPECT_LT(platformAudioOpen(error, sizeof error), 0);
    EXPECT_NE(std::strstr(error, "cannot open the audio device"), nullptr) << error;
    EXPECT_LT(platformAudioOpen(error, sizeof error), 0) << "a second try fails the same way";
    platformAudioClose();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    error[0] = '\0';
    EXPECT_EQ(platformAudioOpen(error, sizeof error), 0) << error;
    platformAudioClose();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

} // namespace
