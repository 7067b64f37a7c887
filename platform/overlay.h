// What is drawn over the game's frame: text panels, the strength meter and
// the aim preview's lines. Places are fractions of the window, x to the
// right and y down from the top left corner, so the record does not depend
// on the back buffer's size. The game fills it; the device draws it after
// the scene, before presenting.
#pragma once

constexpr int overlayTextLength = 128;
constexpr int overlayHelpLines = 40;
constexpr int overlayPathPoints = 512;

struct OverlayMeter {
    int shown;
    float speed;      // the speed shown, m/s
    float mark;       // the last stroke's speed, m/s; negative: no mark
    float fullScale;  // the speed of a full bar
};

struct OverlayPreview {
    int pathCount;                   // 0: no preview
    float path[overlayPathPoints][2];
    int ghostShown;                  // a circle where the cue ball meets a ball
    float ghostX, ghostY, ghostRadius;  // radius as a fraction of the width
    int objectLineShown;             // the object ball's way after contact
    float objectLine[4];             // x0, y0, x1, y1
};

// The cue ball seen from the cue, with where the tip meets it, and the cue's
// pitch beside it.
struct OverlayTip {
    int shown;
    float side, height;  // the tip, fractions of the radius (+ right, + up)
    float slipLimit;     // beyond this the cue may slip, the same fraction
    float elevation;     // the cue's pitch, radians
};

// The coach's advice: its words, and where it says the cue ball stops.
struct OverlayCoach {
    int shown;
    char text[overlayTextLength];
    int stopShown;
    float stopX, stopY, stopRadius;  // radius as a fraction of the width
};

struct Overlay {
    int helpLineCount;  // 0: no help panel
    char help[overlayHelpLines][overlayTextLength];
    char hint[overlayTextLength];    // empty: none
    char status[overlayTextLength];  // empty: none
    OverlayMeter meter;
    OverlayPreview preview;
    OverlayTip tip;
    OverlayCoach coach;
};

// 1 when anything is to be drawn; with nothing the frame is left untouched.
inline int overlayHasContent(const Overlay* overlay)
{
    return overlay->helpLineCount > 0 || overlay->hint[0] || overlay->status[0] ||
           overlay->meter.shown || overlay->preview.pathCount > 0 || overlay->tip.shown ||
           overlay->coach.shown;
}
