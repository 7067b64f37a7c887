// The ball shadow: a flat dark disc. Its texture is one dark grey with an
// alpha that fades to the rim: drawn without blending it is a plain disc that
// sits on any cloth; blended it is a soft shadow.
#include <cmath>
#include <string>

#include "tools/gen/gen.h"

static const int shadowSides = 32;
static const int shadowTexture = 128;
static const float shadowDiffuse = 0.62f;  // what the table's cloth uses

void genShadowMesh(float ballDiameter, GenMesh* mesh)
{
    const float radius = 0.5f * ballDiameter;
    GenMaterial material = {shadowDiffuse, shadowDiffuse, shadowDiffuse, 1.0f, 0.0f, {0, 0, 0}, {0, 0, 0},
                            "shadow.png"};
    const int m = genAddMaterial(mesh, material);
    const Vec3 up = {0, 1, 0};
    const uint32_t centre = genAddVertex(mesh, GenVertex{Vec3{0, 0, 0}, up, 0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(mesh->vertices.size());
    for (int j = 0; j < shadowSides; j++) {
        const double a = 6.283185307179586 * j / shadowSides;
        const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
        genAddVertex(mesh, GenVertex{Vec3{radius * c, 0, radius * s}, up, 0.5f + 0.5f * c, 0.5f - 0.5f * s});
    }
    // Seen from above (+y) the angle runs counter-clockwise, so each fan
    // triangle takes the next rim point first.
    for (int j = 0; j < shadowSides; j++) {
        const uint32_t a = first + j;
        const uint32_t b = first + (j + 1) % shadowSides;
        genAddTriangle(mesh, m, centre, b, a);
    }
}

static void shadowImage(Image* out)
{
    const float grey = 0.10f;
    const int n = shadowTexture;
    out->width = n;
    out->height = n;
    out->rgba.assign(static_cast<size_t>(n) * n * 4, 255);
    for (int y = 0; y < n; y++) {
        for (int x = 0; x < n; x++) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // A dark core where the ball touches the cloth, then a soft
            // half shadow easing out to nothing at the rim.
            float t = (r - 0.3f) / 0.7f;
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            t = t * t * (3 - 2 * t);
            float core = (0.55f - r) / 0.25f;
            core = core < 0 ? 0 : core > 1 ? 1 : core;
            const float alpha = std::fmin(1.0f, 0.7f * (1.0f - t) + 0.3f * core);
            uint8_t* px = &out->rgba[(static_cast<size_t>(y) * n + x) * 4];
            px[0] = px[1] = px[2] = static_cast<uint8_t>(grey * (1.0f - core) * 255.0f + 0.5f);
            px[3] = static_cast<uint8_t>(alpha * 255.0f + 0.5f);
        }
    }
}

bool genShadow(const char* outDir)
{
    float diameter;
    if (!genReadBallDiameter(outDir, &diameter))
        return false;
    const std::string dir = std::string(outDir) + "/balls/";
    Image image;
    shadowImage(&image);
    if (!genWritePng((dir + "shadow.png").c_str(), image))
        return false;
    GenMesh mesh;
    genShadowMesh(diameter, &mesh);
    char name[64];
    modelPath(name, sizeof name, modelShadow, 0);
    return genWriteXFile((std::string(outDir) + "/" + name).c_str(), mesh);
}
