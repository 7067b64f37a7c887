// What the SDL audio file shows its tests. Private to platform/.
#pragma once

// Bytes still waiting in the device's queue; 0 when the device is closed.
unsigned sdlQueuedAudioBytes();
