#include "sound/sound.h"

#include "common/status.h"
#include "platform/audio.h"
#include "simulation/simulation.h"
#include "tabledata/content_files.h"

int32_t soundAvailable = 0;
int32_t soundRequests[soundKindCount] = {};

// Lifetime: from a successful initSound to releaseSound.
static PlatformSound* effects[soundKindCount] = {};

static_assert(soundKindCount == soundFileCount, "one file per kind of sound");

static void releaseEffects()
{
    for (int i = 0; i < soundKindCount; i++) {
        if (effects[i]) {
            platformReleaseSound(effects[i]);
            effects[i] = nullptr;
        }
    }
}

int initSound()
{
    char error[256] = "";
    if (platformAudioOpen(error, sizeof error) < 0) {
        reportError("no audio device: %s", error);
        return E_FAIL;
    }
    for (int i = 0; i < soundKindCount; i++) {
        error[0] = '\0';
        effects[i] = platformLoadSound(soundFiles[i], error, sizeof error);
        if (!effects[i]) {
            reportError("%s", error);
            // All or nothing: what loaded before is never played.
            releaseEffects();
            platformAudioClose();
            return E_FAIL;
        }
    }
    soundAvailable = 1;
    return 0;
}

static void playEffect(SoundKind kind)
{
    // Wraps instead of overflowing on a game left running for days.
    soundRequests[kind] = static_cast<int32_t>(static_cast<uint32_t>(soundRequests[kind]) + 1u);
    if (soundAvailable) {
        platformPlaySound(effects[kind]);
    }
}

void playClickSound() { playEffect(soundClick); }
void playStrikeSound() { playEffect(soundStrike); }
void playPotSound() { playEffect(soundPot); }
void playBounceSound() { playEffect(soundBounce); }

void playStepEvents(const StepEvents* events)
{
    for (int i = 0; i < events->count; i++) {
        switch (events->list[i].kind) {
        case stepClick:
            playClickSound();
            break;
        case stepStrike:
            playStrikeSound();
            break;
        case stepPot:
            playPotSound();
            break;
        case stepBounce:
            playBounceSound();
            break;
        default:
            break;
        }
    }
}

void releaseSound()
{
    if (!soundAvailable) {
        return;
    }
    platformStopSounds();
    releaseEffects();
    platformAudioClose();
    soundAvailable = 0;
}
