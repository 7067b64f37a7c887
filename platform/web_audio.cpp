// Sound in a browser through Emscripten's OpenAL (Web Audio underneath): one
// source, so a new effect replaces the one still sounding. Browsers start
// audio only after a user gesture; the page resumes it on the first one.
#include "platform/audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/read_file.h"

struct PlatformSound {
    ALuint buffer;
};

namespace {

ALCdevice* device = nullptr;
ALCcontext* context = nullptr;
ALuint source = 0;

// Reads a little-endian number of the given byte count, from the last byte to the first: bytes 44
// AC 00 00 give 0xAC44, that is 44100.
uint32_t readLe(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) {
        v = (v << 8) | p[i];
    }
    return v;
}

// The PCM data of a RIFF WAVE file: 8 or 16 bits, mono or stereo.
int parseWave(const std::vector<uint8_t>& file, ALenum* format, ALsizei* rate,
              const uint8_t** data, ALsizei* size, const char** why)
{
    // The 12-byte header is "RIFF", a four-byte size that is not checked, then "WAVE"; the chunks
    // follow it.
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        *why = "not a RIFF WAVE file";
        return -1;
    }
    int channels = 0, bits = 0;
    *rate = 0;
    *data = nullptr;
    size_t at = 12;
    while (at + 8 <= file.size()) {
        const uint8_t* chunk = file.data() + at;
        const size_t length = readLe(chunk + 4, 4);
        // Comparing against the bytes left, rather than adding at + 8 + length, keeps a huge
        // length from wrapping size_t.
        if (length > file.size() - at - 8) {
            *why = "a chunk runs past the end of the file";
            return -1;
        }
        // The offsets count from the chunk's 8-byte header: format tag at 8, channels at 10, rate
        // at 12, bits per sample at 22. A fmt chunk shorter than 16 bytes is skipped.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
            if (readLe(chunk + 8, 2) != 1) {
                *why = "not PCM";
                return -1;
            }
            channels = static_cast<int>(readLe(chunk + 10, 2));
            *rate = static_cast<ALsizei>(readLe(chunk + 12, 4));
            bits = static_cast<int>(readLe(chunk + 22, 2));
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            *data = chunk + 8;
            *size = static_cast<ALsizei>(length);
        }
        // Chunks are padded to an even length, so a 5-byte chunk moves at on by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    // Chunks may come in any order, and a later fmt or data chunk replaces an earlier one; a data
    // chunk with no fmt chunk leaves rate at 0.
    if (!*data || *rate <= 0) {
        *why = "no format or no data chunk";
        return -1;
    }
    if (channels == 1 && bits == 8) {
        *format = AL_FORMAT_MONO8;
    } else if (channels == 1 && bits == 16) {
        *format = AL_FORMAT_MONO16;
    } else if (channels == 2 && bits == 8) {
        *format = AL_FORMAT_STEREO8;
    } else if (channels == 2 && bits == 16) {
        *format = AL_FORMAT_STEREO16;
    } else {
        *why = "only 8 or 16 bits, mono or stereo";
        return -1;
    }
    return 0;
}

}  // namespace

int platformAudioOpen(char* error, size_t errorSize)
{
    // The context marks the audio as open, so a second call succeeds without opening again.
    if (context) {
        return 0;
    }
    device = alcOpenDevice(nullptr);
    if (!device) {
        std::snprintf(error, errorSize, "no audio: the page has no Web Audio");
        return -1;
    }
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        std::snprintf(error, errorSize, "no audio: cannot start Web Audio");
        // Close also copes with a device that is open but has no context, and clears the globals.
        platformAudioClose();
        return -1;
    }
    // The one source that every sound plays through; 0 means audio is not open, and the play and
    // stop calls then do nothing.
    alGenSources(1, &source);
    return 0;
}

PlatformSound* platformLoadSound(const char* path, char* error, size_t errorSize)
{
    std::vector<uint8_t> file;
    if (readWholeFile(path, &file, error, errorSize) != 0) {
        return nullptr;
    }
    ALenum format = 0;
    ALsizei rate = 0, size = 0;
    const uint8_t* data = nullptr;
    const char* why = "";
    if (parseWave(file, &format, &rate, &data, &size, &why) != 0) {
        std::snprintf(error, errorSize, "%s: %s", path, why);
        return nullptr;
    }
    // data points into file, which is freed on return, so the samples have to go into the buffer
    // here.
    PlatformSound* sound = new PlatformSound{0};
    alGenBuffers(1, &sound->buffer);
    alBufferData(sound->buffer, format, data, size, rate);
    if (alGetError() != AL_NO_ERROR) {
        std::snprintf(error, errorSize, "%s: Web Audio refused the samples", path);
        platformReleaseSound(sound);
        return nullptr;
    }
    return sound;
}

void platformPlaySound(PlatformSound* sound)
{
    if (!sound || !source) {
        return;
    }
    // Stopping first lets the buffer be swapped, and the gain goes back to 1 in case
    // platformPlaySoundAt lowered it.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sound->buffer));
    alSourcef(source, AL_GAIN, 1.0f);
    alSourcePlay(source);
}

void platformPlaySoundAt(PlatformSound* sound, float volume)
{
    platformPlaySound(sound);
    // Volumes of 1 or more keep the full gain and negatives become 0: 0.5 plays at half gain, 1.5
    // at 1.
    if (sound && source && volume < 1.0f) {
        alSourcef(source, AL_GAIN, volume > 0.0f ? volume : 0.0f);
    }
}

void platformStopSounds()
{
    if (source) {
        alSourceStop(source);
    }
}

void platformReleaseSound(PlatformSound* sound)
{
    if (!sound) {
        return;
    }
    // The buffer is taken off the source before it is deleted, since OpenAL will not delete a
    // buffer still attached to a source.
    if (source) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    alDeleteBuffers(1, &sound->buffer);
    delete sound;
}

void platformAudioClose()
{
    if (source) {
        alDeleteSources(1, &source);
        source = 0;
    }
    // The context is made not current before it is destroyed.
    alcMakeContextCurrent(nullptr);
    if (context) {
        alcDestroyContext(context);
        context = nullptr;
    }
    if (device) {
        alcCloseDevice(device);
        device = nullptr;
    }
}
