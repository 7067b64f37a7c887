// The page's keyboard, mouse, touch and focus as game events. The browser
// calls back between frames; the events wait in a queue for the game loop.
#include "platform/platform.h"
#include "platform/web_internal.h"

#include <cstring>

namespace {

constexpr int queueSize = 256;
PlatformEvent queue[queueSize];
int queueHead = 0;
int queueCount = 0;
int listening = 0;

// Touch: the first finger turns the camera, a second one strokes (S held).
struct Finger {
    int id;
    double x, y;
};
Finger fingers[2];
int fingerCount = 0;
int touchStroke = 0;

void queueKey(int type, int key, int repeat, int alt)
{
    PlatformEvent e{};
    e.type = type;
    e.key = key;
    e.repeat = repeat;
    e.alt = alt;
    webQueueEvent(e);
}

void queueValue(int type, int value)
{
    PlatformEvent e{};
    e.type = type;
    e.value = value;
    webQueueEvent(e);
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*)
{
    const int key = webVirtualKey(e->code);
    if (!key) {
        // Escape is the browser's: it leaves pointer lock, and a page must
        // not be closed by a key.
        return EM_FALSE;
    }
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        queueKey(platformEventKeyDown, key, e->repeat, e->altKey);
    } else {
        queueKey(platformEventKeyUp, key, 0, e->altKey);
    }
    // The game's keys do nothing else on the page (F1 opens no help).
    return EM_TRUE;
}

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* e, void*)
{
    if (e->button == 2) {
        // The right button gives the pointer back, to press the page's
        // buttons; a left click on the table takes it again.
        emscripten_exit_pointerlock();
        return EM_TRUE;
    }
    queueValue(platformEventMouseButton, 1);
    if (webPlatform.relativeMouse) {
        // Browsers grant pointer lock only inside a click's handler.
        emscripten_request_pointerlock(webCanvas, 1);
    }
    return EM_FALSE;
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* e, void*)
{
    EmscriptenPointerlockChangeEvent lock;
    if (webPlatform.relativeMouse &&
        emscripten_get_pointerlock_status(&lock) == EMSCRIPTEN_RESULT_SUCCESS && lock.isActive) {
        webPlatform.mouseDx += e->movementX;
        webPlatform.mouseDy += e->movementY;
    }
    return EM_FALSE;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void*)
{
    queueValue(platformEventActivate, type == EMSCRIPTEN_EVENT_FOCUS ? 1 : 0);
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*)
{
    queueValue(platformEventSize, e->hidden ? 1 : 0);
    return EM_FALSE;
}

int fingerIndex(int id)
{
    for (int i = 0; i < fingerCount; i++) {
        if (fingers[i].id == id) {
            return i;
        }
    }
    return -1;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*)
{
    for (int t = 0; t < e->numTouches; t++) {
        const EmscriptenTouchPoint& p = e->touches[t];
        if (!p.isChanged) {
            continue;
        }
        int i = fingerIndex(p.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (i < 0 && fingerCount < 2) {
                fingers[fingerCount++] = Finger{p.identifier, double(p.clientX), double(p.clientY)};
                if (fingerCount == 1) {
                    queueValue(platformEventMouseButton, 1);
                } else if (!touchStroke) {
                    touchStroke = 1;
                    queueKey(platformEventKeyDown, vkS, 0, 0);
                }
            }
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            // Each finger moves the cue or camera only while it is the one
            // in charge: the stroking finger once there are two.
            if (i >= 0 && (fingerCount == 1 || i == 1)) {
                webPlatform.mouseDx += p.clientX - fingers[i].x;
                webPlatform.mouseDy += p.clientY - fingers[i].y;
            }
            if (i >= 0) {
                fingers[i].x = p.clientX;
                fingers[i].y = p.clientY;
            }
        } else if (i >= 0) {
            fingers[i] = fingers[fingerCount - 1];
            fingerCount--;
            if (touchStroke && fingerCount < 2) {
                touchStroke = 0;
                queueKey(platformEventKeyUp, vkS, 0, 0);
            }
        }
    }
    // No scrolling or zooming of the page under the game.
    return EM_TRUE;
}

}  // namespace

int webVirtualKey(const char* code)
{
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && !code[4]) {
        return code[3];
    }
    if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        const int n = code[2] ? (code[1] - '0') * 10 + (code[2] - '0') : code[1] - '0';
        return n >= 1 && n <= 12 && (!code[2] || !code[3]) ? vkF1 + n - 1 : 0;
    }
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && !code[6]) {
        return code[5];
    }
    // The game's keys beyond letters and digits; Escape and Tab stay the
    // page's.
    static const struct {
        const char* code;
        int key;
    } named[] = {
        {"ShiftLeft", vkShift},  {"ShiftRight", vkShift}, {"Enter", 13},
        {"NumpadEnter", 13},     {"ArrowLeft", vkLeft},   {"ArrowUp", vkUp},
        {"ArrowRight", vkRight}, {"ArrowDown", vkDown},   {"Comma", vkComma},
        {"Period", vkPeriod},
    };
    for (const auto& n : named) {
        if (std::strcmp(code, n.code) == 0) {
            return n.key;
        }
    }
    return 0;
}

void webQueueEvent(const PlatformEvent& event)
{
    if (queueCount == queueSize) {
        queueHead = (queueHead + 1) % queueSize;
        queueCount--;
    }
    queue[(queueHead + queueCount) % queueSize] = event;
    queueCount++;
}

void webListen()
{
    if (listening) {
        return;
    }
    listening = 1;
    queueHead = queueCount = 0;
    fingerCount = touchStroke = 0;
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, 1, onKey);
    emscripten_set_keyup_callback(window, nullptr, 1, onKey);
    emscripten_set_mousedown_callback(webCanvas, nullptr, 1, onMouseDown);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, 1, onMouseMove);
    emscripten_set_focus_callback(window, nullptr, 1, onFocus);
    emscripten_set_blur_callback(window, nullptr, 1, onFocus);
    emscripten_set_visibilitychange_callback(nullptr, 1, onVisibility);
    emscripten_set_touchstart_callback(webCanvas, nullptr, 1, onTouch);
    emscripten_set_touchmove_callback(webCanvas, nullptr, 1, onTouch);
    emscripten_set_touchend_callback(webCanvas, nullptr, 1, onTouch);
    emscripten_set_touchcancel_callback(webCanvas, nullptr, 1, onTouch);
}

void webStopListening()
{
    if (!listening) {
        return;
    }
    listening = 0;
    emscripten_html5_remove_all_event_listeners();
    if (webPlatform.relativeMouse) {
        emscripten_exit_pointerlock();
    }
}

int platformPollEvent(PlatformEvent* event)
{
    if (queueCount == 0) {
        return 0;
    }
    *event = queue[queueHead];
    queueHead = (queueHead + 1) % queueSize;
    queueCount--;
    return 1;
}

int platformWaitEvent(PlatformEvent* event)
{
    // Giving the page its frames is what lets events arrive.
    while (listening && queueCount == 0) {
        webWaitAnimationFrame();
        webPollGamepads();
    }
    return platformPollEvent(event);
}

int platformSetRelativeMouse(int on)
{
    if (!webPlatform.initialised) {
        return -1;
    }
    webPlatform.relativeMouse = on ? 1 : 0;
    webPlatform.mouseDx = 0;
    webPlatform.mouseDy = 0;
    if (!on) {
        emscripten_exit_pointerlock();
    }
    // On: the lock itself waits for the player's first click.
    return 0;
}

int platformReadMouse(int* dx, int* dy)
{
    *dx = 0;
    *dy = 0;
    if (!webPlatform.initialised) {
        return -1;
    }
    // Whole counts are handed out; the fractions of a high-density screen
    // wait for the next reading.
    *dx = static_cast<int>(webPlatform.mouseDx);
    *dy = static_cast<int>(webPlatform.mouseDy);
    webPlatform.mouseDx -= *dx;
    webPlatform.mouseDy -= *dy;
    return 0;
}
