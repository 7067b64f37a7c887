#include "render/tip_diagram.h"

#include <cmath>

void fillTipDiagram(OverlayTip* out, int shown, float side, float height, float elevation)
{
    *out = OverlayTip{};
    if (!shown || !std::isfinite(side) || !std::isfinite(height) || !std::isfinite(elevation)) {
        return;
    }
    out->shown = 1;
    out->side = side;
    out->height = height;
    out->slipLimit = tipSlipLimit;
    out->elevation = elevation;
}
