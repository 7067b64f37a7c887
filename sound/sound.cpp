#include "sound/sound.h"

#include "common/status.h"
#include "platform/audio.h"
#include "simulation/simulation.h"
#include "tabledata/content_files.h"

int32_t soundAvailable = 0;
int32_t soundRequests[soundKindCount] = {};
int32_t miscueSoundRequests = 0;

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

// Wraps instead of overflowing on a game left running for days.
static void count(int32_t* requests)
{
    *requests = static_cast<int32_t>(static_cast<uint32_t>(*requests) + 1u);
}

static void playEffect(SoundKind kind)
{
    count(&soundRequests[kind]);
    if (soundAvailable) {
        platformPlaySound(effects[kind]);
    }
}

static void playEffectAt(SoundKind kind, float volume)
{
    count(&soundRequests[kind]);
    if (soundAvailable) {
        platformPlaySoundAt(effects[kind], volume);
    }
}

// Full level at about a hard shot's speed for each kind (m/s); the softest
// touch stays audible.
float impactVolume(int stepEventKind, float speed)
{
    const float loudAt = stepEventKind == stepClick    ? 4.0f
                         : stepEventKind == stepBounce ? 3.0f
                         : stepEventKind == stepPot    ? 3.0f
                                                       : 6.0f;
    const float v = speed / loudAt;
    return v < 0.08f ? 0.08f : (v > 1.0f ? 1.0f : v);
}

void playClickSound() { playEffect(soundClick); }
void playStrikeSound() { playEffect(soundStrike); }
void playPotSound() { playEffect(soundPot); }
void playBounceSound() { playEffect(soundBounce); }

void playStepEvents(const StepEvents* events)
{
    for (int i = 0; i < events->count; i++) {
        const StepEvent& e = events->list[i];
        if (e.kind == stepMiscue) {
            count(&miscueSoundRequests);
            if (soundAvailable) {
                platformPlaySoundAt(effects[soundStrike], 0.15f);
            }
            continue;
        }
        if (e.speed > 0.0f) {
            const SoundKind kinds[] = {soundClick, soundStrike, soundPot, soundBounce};
            if (e.kind <= stepBounce) {
                playEffectAt(kinds[e.kind], impactVolume(e.kind, e.speed));
            }
            continue;
        }
        switch (e.kind) {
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
