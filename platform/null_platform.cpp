// A platform without window, mouse or sound, for tests and tools. Its clock
// is a counter that tests can set.
#include "platform/platform.h"

#include <cstdio>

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
int platformCreateMainWindow(const char*, int, int, int, int, char*, size_t) { return 0; }
void platformShowMainWindow() {}
int platformHasMainWindow() { return 0; }
GraphicsDevice* platformCreateDevice(int, int, int, char* error, size_t errorSize)
{
    std::snprintf(error, errorSize, "no graphics device on the null platform");
    return nullptr;
}
void platformReleaseDevice(GraphicsDevice*) {}
void platformDestroyMainWindow() {}
int platformPollEvent(PlatformEvent*) { return 0; }
int platformWaitEvent(PlatformEvent*) { return 0; }
uint64_t platformCounter() { return nullCounter; }
uint64_t platformCounterFrequency() { return 1000000; }
int platformSetRelativeMouse(int) { return 0; }
int platformReadMouse(int* dx, int* dy)
{
    *dx = 0;
    *dy = 0;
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
