#include "shell/main_loop.h"

#include "platform/platform.h"
#include "render/render.h"
#include "shell/app.h"
#include "shell/assists.h"
#include "shell/keys.h"
#include "shell/mouse.h"
#include "shell/replay.h"
#include "shell/script.h"
#include "shell/state_dump.h"

static int quitFlag = 0;

void postQuit()
{
    quitFlag = 1;
}

int quitPosted()
{
    return quitFlag;
}

void handleEvent(const PlatformEvent* event)
{
    switch (event->type) {
    case platformEventSize:
        appActive = event->value ? 0 : 1;
        break;
    case platformEventActivate:
        appActive = event->value;
        updateMouseAcquisition();
        break;
    case platformEventClose:
        postQuit();
        break;
    case platformEventMouseButton:
        endReplay();
        break;
    case platformEventKeyDown:
        // Alt combinations are system keys, which the game leaves alone.
        // A held switch of an assist switches once.
        if (!event->alt && !(event->repeat && isAssistToggleKey(event->key))) {
            recordKeyEvent(event->key, 1);
            handleKeyDown(event->key);
        }
        break;
    case platformEventKeyUp:
        if (!event->alt) {
            recordKeyEvent(event->key, 0);
            handleKeyUp(event->key);
        }
        break;
    default:
        break;
    }
}

static void runFrame()
{
    assistsBeforeFrame();
    renderFrame();
    assistsAfterFrame();
    frameCount++;
}

void runMainLoop(long long maxFrames)
{
    PlatformEvent event;
    while (!quitFlag && (maxFrames < 0 || frameCount < maxFrames)) {
        if (platformPollEvent(&event)) {
            handleEvent(&event);
        } else if (appActive) {
            int dx = 0, dy = 0;
            const int read = platformReadMouse(&dx, &dy) >= 0;
            if (read) {
                applyMouseReading(static_cast<float>(dx), static_cast<float>(dy));
            }
            runFrame();
            recordFrame(frameSeconds, read ? dx : 0, read ? dy : 0);
        } else if (platformWaitEvent(&event)) {
            // Nothing runs while inactive, so sleep until something happens.
            handleEvent(&event);
        }
    }
}

void runScriptedLoop(const Script* script, long long maxFrames)
{
    PlatformEvent event;
    for (const ScriptLine& line : script->lines) {
        for (int64_t r = 0; r < line.repeat; r++) {
            while (platformPollEvent(&event)) {
                handleEvent(&event);
            }
            for (int i = 0; i < line.keyCount && !quitFlag; i++) {
                const int key = line.keys[i];
                recordKeyEvent(key > 0 ? key : -key, key > 0);
                if (key > 0) {
                    handleKeyDown(key);
                } else {
                    handleKeyUp(-key);
                }
            }
            if (quitFlag || (maxFrames >= 0 && frameCount >= maxFrames)) {
                return;
            }
            applyMouseReading(static_cast<float>(line.dx), static_cast<float>(line.dy));
            frameTimeOverride = line.dt;
            runFrame();
            recordFrame(frameSeconds, line.dx, line.dy);
        }
    }
}
