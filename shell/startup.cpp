#include "shell/startup.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "math/png_write.h"
#include "math/status.h"
#include "platform/device.h"
#include "platform/platform.h"
#include "render/render.h"
#include "shell/app.h"
#include "shell/assists.h"
#include "shell/bench.h"
#include "shell/check.h"
#include "shell/main_loop.h"
#include "shell/mouse.h"
#include "shell/options.h"
#include "shell/screenshot_key.h"
#include "shell/script.h"
#include "shell/settings.h"
#include "shell/settings_dialog.h"
#include "shell/state_dump.h"
#include "simulation/balls.h"
#include "sound/sound.h"
#include "tabledata/tables.h"

static int fileExists(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

// Output and input files named on the command line are relative to where the
// player started the game, not to the data directory it then works in.
static int makeAbsolute(char* path)
{
    if (!path[0] || path[0] == '/') {
        return 1;
    }
    char cwd[maxPathLength];
    char joined[maxPathLength];
    if (!getcwd(cwd, sizeof cwd) ||
        std::snprintf(joined, sizeof joined, "%s/%s", cwd, path) >= static_cast<int>(sizeof joined)) {
        reportError("path too long: %s", path);
        return 0;
    }
    std::strcpy(path, joined);
    return 1;
}

// The data directory: --data, else the working directory when it holds the
// data, else the installed data.
static int enterDataDirectory()
{
    const char* dir = options.dataDir;
    if (!dir[0]) {
        if (fileExists("tables/table0.txt") || !fileExists(BAIZE_INSTALLED_DATA_DIR "/tables/table0.txt")) {
            return 1;
        }
        dir = BAIZE_INSTALLED_DATA_DIR;
    }
    // Model and texture paths are built under the data directory in fixed
    // buffers; refuse a directory that would not leave room for them.
    if (std::strlen(dir) > 200) {
        reportError("data directory path too long (over 200 characters): %s", dir);
        return 0;
    }
    if (chdir(dir) != 0) {
        reportError("cannot use data directory %s: %s", dir, std::strerror(errno));
        return 0;
    }
    return 1;
}

static void applyCommandLineChoices()
{
    // Without a choice, what the dialog's defaults give: full screen in the
    // current mode, fifteen-ball.
    windowed = options.windowedChoice == 1 ? 1 : 0;
    fullscreenWidth = options.fullscreenWidth;
    fullscreenHeight = options.fullscreenHeight;
    gameType = options.gameChoice ? options.gameChoice
               : settings.gameChoice == idNineBall ? 9
               : settings.gameChoice == idSnooker  ? 21
                                                   : 15;
    if (options.headless) {
        windowed = 1;
    }
}

static int createMainWindow()
{
    int x = 0, y = 0, w = 0, h = 0;
    if (platformUsableBounds(&x, &y, &w, &h) != 0) {
        reportError("cannot read the display's size");
        return 0;
    }
    // The tenth is truncated before it is multiplied.
    int left = x + w / 10, top = y + h / 10;
    int width = 8 * (w / 10), height = 8 * (h / 10);
    if (options.width) {
        width = options.width;
        height = options.height;
    } else if (options.bench) {
        width = 1024;
        height = 768;
    }
    char error[256] = "";
    if (platformCreateMainWindow("Baize " BAIZE_VERSION, left, top, width, height, error,
                                 sizeof error) != 0) {
        reportError("cannot create the main window: %s", error);
        return 0;
    }
    return 1;
}

static int initDevices()
{
    char error[256] = "";
    graphicsDevice = platformCreateDevice(windowed, fullscreenWidth, fullscreenHeight, error,
                                          sizeof error);
    if (!graphicsDevice) {
        reportError("cannot create the graphics device: %s", error);
        return E_FAIL;
    }
    if (initGraphics() != 0) {
        reportError("cannot set up the graphics device");
        return E_FAIL;
    }
    if (initMouse() != 0) {
        reportError("cannot set up the mouse");
        return E_FAIL;
    }
    return 0;
}

static int runLoops()
{
    if (options.recordPath[0] && openRecording(options.recordPath) != 0) {
        return 0;
    }
    if (options.screenshotPath[0]) {
        graphicsDevice->setFrameCapture(1);
        captureAlwaysOn = 1;
    }
    frameTimeOverride = options.fixedDt;
    long long maxFrames = options.frames;
    if (options.inputPath[0]) {
        Script script;
        if (loadScript(options.inputPath, &script) != 0) {
            closeRecording();
            return 0;
        }
        runScriptedLoop(&script, maxFrames);
    } else {
        if (options.headless && maxFrames < 0) {
            maxFrames = 1;  // nothing would ever end a headless run
        }
        runMainLoop(maxFrames);
    }
    closeRecording();
    int ok = 1;
    if (options.statePath[0] && writeStateFile(options.statePath) != 0) {
        ok = 0;
    }
    if (options.screenshotPath[0]) {
        Image frame;
        if (graphicsDevice->readFrame(&frame) != 0) {
            reportError("cannot save %s: no frame was shown", options.screenshotPath);
            ok = 0;
        } else if (writePngFile(options.screenshotPath, &frame) != 0) {
            ok = 0;
        }
    }
    return ok;
}

void releaseAll()
{
    releaseModels();
    releaseMouse();
    if (graphicsDevice) {
        platformReleaseDevice(graphicsDevice);
        graphicsDevice = nullptr;
    }
    releaseSound();
    platformDestroyMainWindow();
}

// The remembered settings, except in headless runs: those are tests and
// pictures of the game as it is, independent of the machine, with every
// assist off unless --assist asks for one.
static void loadRememberedSettings()
{
    defaultSettings(&settings);
    settingsInUse = !options.noSettings && !options.headless;
    char path[maxPathLength];
    if (settingsInUse && settingsPath(path, sizeof path) == 0) {
        loadSettings(path, &settings);
    }
}

static void startAssists()
{
    if (!options.headless) {
        applySettings(&settings);
        tableIndex = settings.tableChoice;
        hintOn = 1;
        hintSecondsLeft = hintSeconds;
    }
    aimPreviewOn |= options.assistPreview;
    strengthMeterOn |= options.assistMeter;
    helpShown |= options.assistHelp;
}

static void saveRememberedSettings()
{
    char path[maxPathLength];
    if (settingsInUse && settingsPath(path, sizeof path) == 0) {
        collectSettings(&settings);
        saveSettings(path, &settings);
    }
}

int runGame()
{
    if (!getcwd(launchDirectory, sizeof launchDirectory)) {
        std::strcpy(launchDirectory, ".");
    }
    if (!makeAbsolute(options.inputPath) || !makeAbsolute(options.recordPath) ||
        !makeAbsolute(options.screenshotPath) || !makeAbsolute(options.statePath) ||
        !enterDataDirectory()) {
        return 1;
    }
    if (options.checkData) {
        return checkAllData() == 0 ? 0 : 1;
    }

    char error[256] = "";
    if (platformInit(options.headless, error, sizeof error) != 0) {
        reportError("cannot start: %s", error);
        return 1;
    }
    loadRememberedSettings();
    startAssists();
    if (options.skipDialog) {
        applyCommandLineChoices();
    } else if (runSettingsDialog() != 0) {
        platformShutdown();
        return 1;
    }
    if (quitRequested) {
        platformShutdown();
        return 0;
    }
    if (options.tableChoice >= 0) {
        tableIndex = options.tableChoice;
    }

    if (initSound() != 0) {
        platformMessageBox("", "Audio Media not found, no sound.", 1);
    }

    int ok = createMainWindow();
    if (ok && windowed) {
        platformShowMainWindow();
    }
    ok = ok && initDevices() == 0;
    deviceReadyCounter = platformCounter();
    ok = ok && loadAllModels() == 0;
    modelsLoadedCounter = platformCounter();
    if (ok) {
        rackBalls();
        initFrameClock();
        if (options.headless) {
            appActive = 1;  // an off-screen window never receives activation
            updateMouseAcquisition();
        }
        ok = options.bench ? runBench() == 0 : runLoops();
        saveRememberedSettings();
    }
    releaseAll();
    platformShutdown();
    return ok ? 0 : 1;
}
