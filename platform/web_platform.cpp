// Start-up and shutdown in a browser page, the clock and message boxes.
#include "platform/platform.h"
#include "platform/web_internal.h"

#include <emscripten.h>

#include <cstdio>

WebPlatform webPlatform;

// clang-format off
EM_JS(void, webShowMessage, (const char* caption, const char* text, int warning), {
    if (Module.baizeMessage) {
        Module.baizeMessage(UTF8ToString(caption), UTF8ToString(text), warning);
    }
});
EM_JS(void, webNotifyShutdown, (), {
    if (Module.baizeStopped) {
        Module.baizeStopped();
    }
});
// clang-format on

int platformInit(int, char*, size_t)
{
    if (webPlatform.initialised) {
        return 0;
    }
    webPlatform = WebPlatform{};
    webPlatform.initialised = 1;
    webListen();
    return 0;
}

void platformShutdown()
{
    if (!webPlatform.initialised) {
        return;
    }
    if (webPlatform.device) {
        platformReleaseDevice(webPlatform.device);
    }
    webStopListening();
    webPlatform = WebPlatform{};
    webNotifyShutdown();
}

// The page is the window: a browser game is never headless.
int platformIsHeadless()
{
    return 0;
}

int platformUsableBounds(int* x, int* y, int* width, int* height)
{
    *x = 0;
    *y = 0;
    webCanvasPixels(width, height);
    return *width > 0 && *height > 0 ? 0 : -1;
}

uint64_t platformCounter()
{
    // Microseconds of the page's monotonic clock.
    return static_cast<uint64_t>(emscripten_get_now() * 1000.0);
}

uint64_t platformCounterFrequency()
{
    return 1000000;
}

void platformMessageBox(const char* caption, const char* text, int warning)
{
    std::fprintf(stderr, "%s%s%s\n", caption, caption[0] ? ": " : "", text);
    webShowMessage(caption, text, warning);
}
