// Controls and observations of the null platform, for tests.
#pragma once

struct PlatformEvent;

// Queues an event for platformPollEvent, with the mouse motion that arrives
// just before it (read by platformReadMouse once the event is polled).
void nullQueueEvent(const PlatformEvent* event, int dxBefore, int dyBefore);
// Motion that is already waiting.
void nullQueueMotion(int dx, int dy);

// When set, platformAudioOpen reports that there is no device.
void nullAudioSetOpenFails(int fails);
// 1 while the audio device is open.
int nullAudioIsOpen();
// Sounds loaded and not yet released.
int nullAudioLiveSounds();
// platformPlaySound calls since the start, and the path of the latest one.
int nullAudioPlayCount();
const char* nullAudioLastPlayed();
// The level of the latest sound played, 0 to 1.
float nullAudioLastVolume();
