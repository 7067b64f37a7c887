#include "render/overlay.h"

#include <cmath>

#include "tabledata/tables.h"

Overlay overlay;
PreviewPath previewPath;

struct ClipPoint {
    float x, y, z, w;
};

static ClipPoint toClip(const Vec3& p, const Mat4* m)
{
    // Row vector on the left, translation in the fourth row.
    ClipPoint c;
    c.x = p.x * m->m[0][0] + p.y * m->m[1][0] + p.z * m->m[2][0] + m->m[3][0];
    c.y = p.x * m->m[0][1] + p.y * m->m[1][1] + p.z * m->m[2][1] + m->m[3][1];
    c.z = p.x * m->m[0][2] + p.y * m->m[1][2] + p.z * m->m[2][2] + m->m[3][2];
    c.w = p.x * m->m[0][3] + p.y * m->m[1][3] + p.z * m->m[2][3] + m->m[3][3];
    return c;
}

// Window fractions: x to the right, y down, 0 .. 1 across the window.
static void toWindow(const ClipPoint& c, float* x, float* y)
{
    *x = (c.x / c.w) * 0.5f + 0.5f;
    *y = 0.5f - (c.y / c.w) * 0.5f;
}

// The near plane of the left-handed projection is z = 0 in clip space.
static int clipSegment(ClipPoint* a, ClipPoint* b)
{
    const float nearZ = 1e-4f;
    if (a->z < nearZ && b->z < nearZ) {
        return 0;
    }
    if (a->z < nearZ || b->z < nearZ) {
        ClipPoint* out = a->z < nearZ ? a : b;
        const ClipPoint* in = a->z < nearZ ? b : a;
        const float t = (nearZ - in->z) / (out->z - in->z);
        out->x = in->x + (out->x - in->x) * t;
        out->y = in->y + (out->y - in->y) * t;
        out->z = nearZ;
        out->w = in->w + (out->w - in->w) * t;
    }
    return a->w > 0.0f && b->w > 0.0f;
}

static void addPathPoint(OverlayPreview* out, const ClipPoint& c)
{
    if (out->pathCount >= overlayPathPoints) {
        return;
    }
    toWindow(c, &out->path[out->pathCount][0], &out->path[out->pathCount][1]);
    out->pathCount++;
}

int projectToWindow(const Vec3& p, const Mat4* view, const Mat4* projection, float* x, float* y)
{
    Mat4 viewProjection;
    matMultiply(&viewProjection, view, projection);
    const ClipPoint c = toClip(p, &viewProjection);
    if (c.w <= 1e-6f || c.z < 0.0f) {
        return 0;
    }
    toWindow(c, x, y);
    return 1;
}

void projectPreview(const Mat4* view, const Mat4* projection)
{
    OverlayPreview* out = &overlay.preview;
    out->pathCount = 0;
    out->ghostShown = 0;
    out->objectLineShown = 0;
    if (previewPath.pointCount < 2) {
        return;
    }
    Mat4 viewProjection;
    matMultiply(&viewProjection, view, projection);
    // The longest visible run of the path: the path leaves the eye, so once
    // visible it stays visible.
    for (int i = 0; i + 1 < previewPath.pointCount && i + 1 < previewMaxPoints; i++) {
        ClipPoint a = toClip(previewPath.points[i], &viewProjection);
        ClipPoint b = toClip(previewPath.points[i + 1], &viewProjection);
        if (!clipSegment(&a, &b)) {
            continue;
        }
        if (out->pathCount == 0) {
            addPathPoint(out, a);
        }
        addPathPoint(out, b);
    }
    if (previewPath.hasContact) {
        const Vec3 centre = previewPath.contactCentre;
        const ClipPoint c = toClip(centre, &viewProjection);
        if (c.z > 0.0f && c.w > 0.0f) {
            // The ball's radius seen across the window, from a point beside
            // the centre at the same depth: along the camera's right, so
            // the two differ in x only.
            Vec3 side = centre;
            side.x += ballRadius * view->m[0][0];
            side.y += ballRadius * view->m[1][0];
            side.z += ballRadius * view->m[2][0];
            const ClipPoint s = toClip(side, &viewProjection);
            float cx, cy, sx, sy;
            toWindow(c, &cx, &cy);
            toWindow(s, &sx, &sy);
            out->ghostShown = 1;
            out->ghostX = cx;
            out->ghostY = cy;
            out->ghostRadius = std::fabs(sx - cx);
        }
        ClipPoint a = toClip(previewPath.objectFrom, &viewProjection);
        ClipPoint b = toClip(previewPath.objectTo, &viewProjection);
        if (clipSegment(&a, &b)) {
            toWindow(a, &out->objectLine[0], &out->objectLine[1]);
            toWindow(b, &out->objectLine[2], &out->objectLine[3]);
            out->objectLineShown = 1;
        }
    }
}
