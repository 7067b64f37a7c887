// Sound output over SDL audio: one effect at a time, a new one replacing the
// one still sounding.
#pragma once

#include <cstddef>

struct PlatformSound;

// Opens the audio device. 0, or negative when there is none.
int platformAudioOpen(char* error, size_t errorSize);
// Loads a WAV converted once to the device format. Null on failure, with an
// error that begins with the path.
PlatformSound* platformLoadSound(const char* path, char* error, size_t errorSize);
void platformPlaySound(PlatformSound* sound);
// The same at a share of the full level, 0 to 1.
void platformPlaySoundAt(PlatformSound* sound, float volume);
void platformStopSounds();
void platformReleaseSound(PlatformSound* sound);
void platformAudioClose();
