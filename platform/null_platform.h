// Controls and observations of the null platform, for tests.
#pragma once

// When set, platformAudioOpen reports that there is no device.
void nullAudioSetOpenFails(int fails);
// 1 while the audio device is open.
int nullAudioIsOpen();
// Sounds loaded and not yet released.
int nullAudioLiveSounds();
// platformPlaySound calls since the start, and the path of the latest one.
int nullAudioPlayCount();
const char* nullAudioLastPlayed();
