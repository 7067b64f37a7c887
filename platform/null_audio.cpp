// Audio of the null platform: no output, but loading behaves like the real
// one, so the all-or-nothing start-up can be tested. A sound loads when its
// file exists and starts like a WAV file.
#include "platform/audio.h"
#include "platform/null_platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

struct PlatformSound {
    char path[260];
};

static int openFails = 0;
static int deviceOpen = 0;
static int liveSounds = 0;
static int playCount = 0;
static const char* lastPlayed = "";
static float lastVolume = 1.0f;

void nullAudioSetOpenFails(int fails) { openFails = fails; }
int nullAudioIsOpen() { return deviceOpen; }
int nullAudioLiveSounds() { return liveSounds; }
int nullAudioPlayCount() { return playCount; }
const char* nullAudioLastPlayed() { return lastPlayed; }
float nullAudioLastVolume() { return lastVolume; }

int platformAudioOpen(char* error, size_t errorSize)
{
    if (openFails) {
        std::snprintf(error, errorSize, "no audio device on the null platform");
        return -1;
    }
    deviceOpen = 1;
    return 0;
}

PlatformSound* platformLoadSound(const char* path, char* error, size_t errorSize)
{
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::snprintf(error, errorSize, "%s: %s", path, std::strerror(errno));
        return nullptr;
    }
    char magic[4] = {};
    const size_t got = std::fread(magic, 1, sizeof magic, file);
    std::fclose(file);
    if (got != sizeof magic || std::memcmp(magic, "RIFF", 4) != 0) {
        std::snprintf(error, errorSize, "%s: not a WAV file (no RIFF header)", path);
        return nullptr;
    }
    PlatformSound* sound = new PlatformSound;
    std::snprintf(sound->path, sizeof sound->path, "%s", path);
    liveSounds++;
    return sound;
}

void platformPlaySound(PlatformSound* sound)
{
    playCount++;
    lastPlayed = sound->path;
    lastVolume = 1.0f;
}

void platformPlaySoundAt(PlatformSound* sound, float volume)
{
    platformPlaySound(sound);
    lastVolume = volume;
}

void platformStopSounds() {}

void platformReleaseSound(PlatformSound* sound)
{
    liveSounds--;
    delete sound;
}

void platformAudioClose() { deviceOpen = 0; }
