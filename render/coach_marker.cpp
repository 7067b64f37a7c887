#include "render/coach_marker.h"

#include <cmath>

#include "render/overlay.h"
#include "tabledata/tables.h"

int32_t coachStopShown = 0;
Vec3 coachStop;

void projectCoachStop(const Mat4* view, const Mat4* projection)
{
    OverlayCoach* out = &overlay.coach;
    out->stopShown = 0;
    if (!coachStopShown) {
        return;
    }
    Vec3 eye;
    vec3TransformCoord(&eye, &coachStop, view);
    if (eye.z < 0.02f) {
        return;
    }
    // A ball's width beside it at the same depth gives the mark's size.
    const Vec3 beside{eye.x + ballRadius, eye.y, eye.z};
    Vec3 c, s;
    vec3TransformCoord(&c, &eye, projection);
    vec3TransformCoord(&s, &beside, projection);
    out->stopShown = 1;
    out->stopX = c.x * 0.5f + 0.5f;
    out->stopY = 0.5f - c.y * 0.5f;
    out->stopRadius = std::fabs(s.x - c.x) * 0.5f;
}
