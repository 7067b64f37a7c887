// The calls and choices as buttons on the page, beside the table: a finger
// or a free pointer presses them, and each presses the key it stands for,
// so a recording holds the key and replays it.
#include "platform/web_internal.h"

#include <emscripten.h>

#include <cstdio>

// clang-format off
// One line per button: key, chosen, label. The page is rebuilt only when
// the list changes, so a button under a finger stays the same element.
EM_JS(void, webActionsShow, (const char* text), {
    var bar = document.getElementById("actions");
    if (!bar) return;
    var list = UTF8ToString(text);
    if (bar.dataset.list === list) return;
    bar.dataset.list = list;
    bar.textContent = "";
    list.split("\n").forEach(function (line) {
        var parts = line.split("\t");
        if (parts.length < 3) return;
        var b = document.createElement("button");
        b.type = "button";
        b.textContent = parts.slice(2).join("\t");
        b.dataset.key = parts[0];
        if (parts[1] === "1") b.className = "chosen";
        // The keyboard stays with the game: a focused button would take
        // Space and Enter for itself.
        b.onmousedown = function (e) { e.preventDefault(); };
        b.onclick = function () { Module._baizePressKey(Number(parts[0])); };
        bar.appendChild(b);
    });
    bar.hidden = list.length === 0;
});
// clang-format on

void webShowActions(const OverlayActions* actions)
{
    static char text[overlayActionMax * (overlayActionLabel + 16)];
    int at = 0;
    const int count = actions && actions->count < overlayActionMax ? actions->count
                      : actions                                  ? overlayActionMax
                                                                 : 0;
    for (int i = 0; i < count; i++) {
        const OverlayAction& a = actions->list[i];
        const int n = std::snprintf(text + at, sizeof text - at, "%s%d\t%d\t%.*s", i ? "\n" : "",
                                    static_cast<int>(a.key), a.chosen ? 1 : 0,
                                    overlayActionLabel - 1, a.label);
        if (n < 0 || at + n >= static_cast<int>(sizeof text)) {
            break;
        }
        at += n;
    }
    text[at] = '\0';
    webActionsShow(text);
}

// A button pressed on the page: the key down and up, as if typed.
extern "C" EMSCRIPTEN_KEEPALIVE void baizePressKey(int key)
{
    if (key <= 0 || key > 255) {
        return;
    }
    PlatformEvent event{};
    event.type = platformEventKeyDown;
    event.key = key;
    webQueueEvent(event);
    event.type = platformEventKeyUp;
    webQueueEvent(event);
}
