#include "shell/screenshot_key.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "formats/png_write.h"
#include "platform/device.h"
#include "render/render.h"
#include "shell/assists.h"

char launchDirectory[maxPathLength] = ".";
int captureAlwaysOn = 0;

static int screenshotPending = 0;

static int isDirectory(const char* path)
{
    struct stat st;
    return path[0] && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

static int copyIfFits(char* out, size_t size, const char* text)
{
    return std::snprintf(out, size, "%s", text) < static_cast<int>(size) ? 0 : -1;
}

int picturesDirectory(char* out, size_t size)
{
    char answer[maxPathLength] = "";
    if (FILE* pipe = popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
        if (!std::fgets(answer, sizeof answer, pipe)) {
            answer[0] = '\0';
        }
        pclose(pipe);
        answer[std::strcspn(answer, "\n")] = '\0';
    }
    // Where no pictures folder is set, xdg-user-dir answers the home folder
    // itself: that is no answer.
    const char* home = std::getenv("HOME");
    if (isDirectory(answer) && !(home && !std::strcmp(answer, home))) {
        return copyIfFits(out, size, answer);
    }
    char pictures[maxPathLength];
    if (home && home[0] &&
        std::snprintf(pictures, sizeof pictures, "%s/Pictures", home) <
            static_cast<int>(sizeof pictures) &&
        isDirectory(pictures)) {
        return copyIfFits(out, size, pictures);
    }
    return copyIfFits(out, size, launchDirectory);
}

int screenshotName(const char* directory, char* out, size_t size)
{
    const time_t now = std::time(nullptr);
    struct tm local;
    char stamp[32];
    if (!localtime_r(&now, &local) || !std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local)) {
        return -1;
    }
    // Several shots in one second get -2, -3, ...
    for (int n = 1; n < 1000; n++) {
        const int length = n == 1
            ? std::snprintf(out, size, "%s/baize-%s.png", directory, stamp)
            : std::snprintf(out, size, "%s/baize-%s-%d.png", directory, stamp, n);
        if (length >= static_cast<int>(size)) {
            return -1;
        }
        struct stat st;
        if (stat(out, &st) != 0) {
            return 0;
        }
    }
    return -1;
}

void requestScreenshot()
{
    if (!graphicsDevice) {
        return;
    }
    graphicsDevice->setFrameCapture(1);
    screenshotPending = 1;
}

void takePendingScreenshot()
{
    if (!screenshotPending || !graphicsDevice) {
        return;
    }
    screenshotPending = 0;
    Image frame;
    const int read = graphicsDevice->readFrame(&frame);
    if (!captureAlwaysOn) {
        graphicsDevice->setFrameCapture(0);
    }
    char directory[maxPathLength];
    char path[maxPathLength];
    char note[maxPathLength + 64];
    if (read != 0) {
        showStatusNote("Screenshot failed: no frame was shown");
    } else if (picturesDirectory(directory, sizeof directory) != 0 ||
               screenshotName(directory, path, sizeof path) != 0) {
        showStatusNote("Screenshot failed: no place to save it");
    } else if (writePngFile(path, &frame) != 0) {
        std::snprintf(note, sizeof note, "Screenshot failed: cannot write %s", path);
        showStatusNote(note);
    } else {
        std::snprintf(note, sizeof note, "Saved %s", path);
        showStatusNote(note);
    }
}
