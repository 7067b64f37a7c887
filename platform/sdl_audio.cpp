// Sound over SDL audio: effects converted once to the device format and
// queued one at a time.
#include "platform/audio.h"
#include "platform/sdl_audio_internal.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct PlatformSound {
    Uint8* samples;  // in the device format
    Uint32 bytes;
};

// Lives from platformAudioOpen to platformAudioClose.
struct SdlAudio {
    SDL_AudioDeviceID device;  // 0 while closed
    SDL_AudioSpec deviceFormat;  // the device format
};

static SdlAudio sdlAudio;

// ALSA prints its own errors on stderr (a dozen lines when there is no sound
// card) before SDL reports the failure the game already explains. SDL loads
// the library itself, so reach its error handler the same way.
static void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

static void silenceAlsa()
{
    static int done = 0;
    if (done) {
        return;
    }
    done = 1;
    // Kept loaded for the whole run so the handler stays in place.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    const SetHandler setHandler =
        reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) {
        setHandler(ignoreAlsaError);
    }
}

int platformAudioOpen(char* error, size_t errorSize)
{
    if (sdlAudio.device) {
        return 0;
    }
    silenceAlsa();
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::snprintf(error, errorSize, "no audio: %s", SDL_GetError());
        return -1;
    }
    SDL_AudioSpec want = {};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have = {};
    // No changes allowed: SDL converts if the hardware differs, and the
    // effects are converted once to exactly this.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        std::snprintf(error, errorSize, "cannot open the audio device: %s", SDL_GetError());
        // Not quit here: with ALSA that waits out the device watch thread's
        // tenth of a second before the window is even made.
        // platformAudioClose or SDL_Quit at shutdown ends it.
        return -1;
    }
    sdlAudio.device = device;
    sdlAudio.deviceFormat = have;
    SDL_PauseAudioDevice(device, 0);
    return 0;
}

PlatformSound* platformLoadSound(const char* path, char* error, size_t errorSize)
{
    if (!sdlAudio.device) {
        std::snprintf(error, errorSize, "%s: the audio device is not open", path);
        return nullptr;
    }
    SDL_AudioSpec wavFormat = {};
    Uint8* data = nullptr;
    Uint32 length = 0;
    FILE* probe = std::fopen(path, "rb");
    if (!probe) {
        std::snprintf(error, errorSize, "%s: %s", path, std::strerror(errno));
        return nullptr;
    }
    std::fclose(probe);
    if (!SDL_LoadWAV(path, &wavFormat, &data, &length)) {
        std::snprintf(error, errorSize, "%s: cannot load the sound: %s", path, SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                       sdlAudio.deviceFormat.format, sdlAudio.deviceFormat.channels,
                                       sdlAudio.deviceFormat.freq);
    if (built < 0) {
        std::snprintf(error, errorSize, "%s: cannot convert the sound: %s", path,
                      SDL_GetError());
        SDL_FreeWAV(data);
        return nullptr;
    }
    const size_t capacity = static_cast<size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1);
    Uint8* samples = static_cast<Uint8*>(std::malloc(capacity > 0 ? capacity : 1));
    if (!samples) {
        std::snprintf(error, errorSize, "%s: out of memory", path);
        SDL_FreeWAV(data);
        return nullptr;
    }
    std::memcpy(samples, data, length);
    SDL_FreeWAV(data);
    Uint32 bytes = length;
    if (built > 0) {
        cvt.buf = samples;
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            std::snprintf(error, errorSize, "%s: cannot convert the sound: %s", path,
                          SDL_GetError());
            std::free(samples);
            return nullptr;
        }
        bytes = static_cast<Uint32>(cvt.len_cvt);
    }
    PlatformSound* sound = new PlatformSound{samples, bytes};
    return sound;
}

void platformPlaySound(PlatformSound* sound)
{
    if (!sdlAudio.device || !sound) {
        return;
    }
    // The newest effect replaces the one still sounding.
    SDL_ClearQueuedAudio(sdlAudio.device);
    SDL_QueueAudio(sdlAudio.device, sound->samples, sound->bytes);
}

void platformPlaySoundAt(PlatformSound* sound, float volume)
{
    if (!sdlAudio.device || !sound) {
        return;
    }
    if (!(volume < 1.0f)) {
        platformPlaySound(sound);
        return;
    }
    // Mixed into silence at the level asked for.
    static Uint8* scaled = nullptr;
    static Uint32 scaledBytes = 0;
    if (scaledBytes < sound->bytes) {
        Uint8* grown = static_cast<Uint8*>(std::realloc(scaled, sound->bytes));
        if (!grown) {
            return;
        }
        scaled = grown;
        scaledBytes = sound->bytes;
    }
    std::memset(scaled, 0, sound->bytes);
    const int level = volume > 0.0f ? static_cast<int>(volume * SDL_MIX_MAXVOLUME + 0.5f) : 0;
    SDL_MixAudioFormat(scaled, sound->samples, sdlAudio.deviceFormat.format, sound->bytes, level);
    SDL_ClearQueuedAudio(sdlAudio.device);
    SDL_QueueAudio(sdlAudio.device, scaled, sound->bytes);
}

void platformStopSounds()
{
    if (sdlAudio.device) {
        SDL_ClearQueuedAudio(sdlAudio.device);
    }
}

void platformReleaseSound(PlatformSound* sound)
{
    if (!sound) {
        return;
    }
    std::free(sound->samples);
    delete sound;
}

void platformAudioClose()
{
    if (sdlAudio.device) {
        SDL_CloseAudioDevice(sdlAudio.device);
    }
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    sdlAudio = SdlAudio{};
}

unsigned sdlQueuedAudioBytes()
{
    return sdlAudio.device ? SDL_GetQueuedAudioSize(sdlAudio.device) : 0;
}
