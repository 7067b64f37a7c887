#include "shell/tip.h"

#include <cmath>

#include "platform/platform.h"
#include "shell/assists.h"

float tipSide = 0.0f;
float tipHeight = 0.0f;
int32_t tipKeyHeld = 0;

void moveTip(float side, float height)
{
    float a = tipSide + side;
    float b = tipHeight + height;
    if (!std::isfinite(a) || !std::isfinite(b)) {
        return;
    }
    // Pulled back toward the centre along its own line, so the direction the
    // player pushed in is kept at the rim.
    const float reach = std::sqrt(a * a + b * b);
    if (reach > tipReach) {
        a *= tipReach / reach;
        b *= tipReach / reach;
    }
    tipSide = a;
    tipHeight = b;
}

int handleTipKey(int key)
{
    const float step = fineAimHeld ? tipFineKeyStep : tipKeyStep;
    switch (key) {
    case vkLeft: moveTip(-step, 0.0f); return 1;
    case vkRight: moveTip(step, 0.0f); return 1;
    case vkUp: moveTip(0.0f, step); return 1;
    case vkDown: moveTip(0.0f, -step); return 1;
    default: return 0;
    }
}
