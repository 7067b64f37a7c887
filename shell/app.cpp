#include "shell/app.h"

#include "platform/platform.h"

int32_t windowed = 1;
int32_t fullscreenWidth = 0;
int32_t fullscreenHeight = 0;
int32_t quitRequested = 0;
int32_t appActive = 0;

int32_t perfCounterAvailable = 0;
int64_t lastCounter = 0;
float secondsPerTick = 0.0f;
float frameSeconds = 0.0f;
float frameTimeOverride = -1.0f;
uint64_t processStartCounter = 0;
uint64_t deviceReadyCounter = 0;
uint64_t modelsLoadedCounter = 0;

void initFrameClock()
{
    const uint64_t frequency = platformCounterFrequency();
    secondsPerTick = frequency ? 1.0f / static_cast<float>(frequency) : 0.001f;
    lastCounter = static_cast<int64_t>(platformCounter());
    perfCounterAvailable = 1;
}

void measureFrame()
{
    const int64_t reading = static_cast<int64_t>(platformCounter());
    const int64_t elapsed = reading - lastCounter;
    lastCounter = reading;
    if (frameTimeOverride >= 0.0f) {
        frameSeconds = frameTimeOverride;
        return;
    }
    // A clock that steps back would give a negative frame; count it as none.
    frameSeconds = elapsed > 0 ? static_cast<float>(elapsed) * secondsPerTick : 0.0f;
}
