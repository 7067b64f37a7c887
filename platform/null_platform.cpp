// A platform without window, mouse or sound, for tests and tools. Its clock
// is a counter that tests can set.
#include "platform/platform.h"

#include <cstdio>

#include "platform/null_platform.h"

static uint64_t nullCounter = 0;

int platformInit(int, char*, size_t) { return 0; }
void platformShutdown() {}
int platformIsHeadless() { return 1; }
int platformUsableBounds(int* x, int* y, int* width, int* height)
{
    *x = 0;
    *y = 0;
    *width = 1024;
    *height = 768;
    return 0;
}
void platformSetMultisample(int) {}
int platformCreateMainWindow(const char*, int, int, int, int, char*, size_t) { return 0; }
void platformShowMainWindow() {}
int platformHasMainWindow() { return 0; }
GraphicsDevice* platformCreateDevice(int, int, int, char* error, size_t errorSize)
{
    std::snprintf(error, errorSize, "no graphics device on the null platform");
    return nullptr;
}
void platformReleaseDevice(GraphicsDevice*) {}
int platformBackBufferSize(int*, int*) { return -1; }
const char* platformLastNotice() { return ""; }
void platformDestroyMainWindow() {}
// Events queued by tests, each after some mouse motion.
static PlatformEvent queuedEvents[16];
static int queuedMotion[16][2];
static int queuedCount = 0;
static int pendingDx = 0, pendingDy = 0;

void nullQueueEvent(const PlatformEvent* event, int dxBefore, int dyBefore)
{
    if (queuedCount < 16) {
        queuedEvents[queuedCount] = *event;
        queuedMotion[queuedCount][0] = dxBefore;
        queuedMotion[queuedCount][1] = dyBefore;
        queuedCount++;
    }
}

void nullQueueMotion(int dx, int dy)
{
    pendingDx += dx;
    pendingDy += dy;
}

int platformPollEvent(PlatformEvent* event)
{
    if (queuedCount == 0) {
        return 0;
    }
    *event = queuedEvents[0];
    pendingDx += queuedMotion[0][0];
    pendingDy += queuedMotion[0][1];
    queuedCount--;
    for (int i = 0; i < queuedCount; i++) {
        queuedEvents[i] = queuedEvents[i + 1];
        queuedMotion[i][0] = queuedMotion[i + 1][0];
        queuedMotion[i][1] = queuedMotion[i + 1][1];
    }
    return 1;
}
int platformWaitEvent(PlatformEvent*) { return 0; }
uint64_t platformCounter() { return nullCounter; }
uint64_t platformCounterFrequency() { return 1000000; }
int platformSetRelativeMouse(int) { return 0; }
int platformReadMouse(int* dx, int* dy)
{
    *dx = pendingDx;
    *dy = pendingDy;
    pendingDx = 0;
    pendingDy = 0;
    return 0;
}
void platformMessageBox(const char* caption, const char* text, int)
{
    std::fprintf(stderr, "%s%s%s\n", caption, caption[0] ? ": " : "", text);
}

#include "platform/dialog.h"

int platformRunSettingsDialog(const char*, int*, int*, DialogExtras*, void (*)(), char* error,
                              unsigned errorSize)
{
    std::snprintf(error, errorSize, "no windows on the null platform");
    return dialogQuit;
}
void platformDialogMessageBox(const char* caption, const char* text)
{
    platformMessageBox(caption, text, 0);
}

int platformAttachVirtualPad(char* error, size_t errorSize)
{
    std::snprintf(error, errorSize, "no gamepads on the null platform");
    return -1;
}
void platformDetachVirtualPad() {}
void platformSetVirtualPadAxis(int, float) {}
void platformSetVirtualPadButton(int, int) {}
void platformSetPadReadingSeconds(float) {}
