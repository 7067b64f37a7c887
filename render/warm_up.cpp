#include "render/warm_up.h"

#include <vector>

#include "formats/image.h"
#include "platform/device.h"
#include "render/render.h"

// One small triangle in the middle of the back buffer, under identity
// transforms; the first frame's clear wipes it.
static void makeTriangle(MeshData* mesh)
{
    const Vec3 normal{0, 0, -1};
    mesh->vertices = {MeshVertex{{-0.01f, -0.01f, 0.5f}, normal, 0, 1},
                      MeshVertex{{0.0f, 0.01f, 0.5f}, normal, 0.5f, 0},
                      MeshVertex{{0.01f, -0.01f, 0.5f}, normal, 1, 1}};
    mesh->indices = {0, 1, 2};
    mesh->subsets = {MeshSubset{0, 3}};
}

void warmUpDrawing()
{
    if (!graphicsDevice) {
        return;
    }
    MeshData triangle;
    makeTriangle(&triangle);
    Image image;
    image.width = image.height = 2;
    image.rgba.assign(2 * 2 * 4, 255);
    std::vector<Image> levels;
    buildMipChain(&image, &levels);
    GpuMesh* mesh = nullptr;
    GpuTexture* texture = nullptr;
    if (graphicsDevice->createMesh(&triangle, &mesh) < 0 ||
        graphicsDevice->createTexture(levels.data(), static_cast<int>(levels.size()), &texture) <
            0) {
        if (mesh) {
            graphicsDevice->releaseMesh(mesh);
        }
        return;
    }
    Mat4 identity;
    matIdentity(&identity);
    graphicsDevice->setTransform(transformWorld, &identity);
    graphicsDevice->setTransform(transformView, &identity);
    graphicsDevice->setTransform(transformProjection, &identity);
    const Material material{{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 20};
    graphicsDevice->setMaterial(&material);
    // Textured and bare, as the models have both.
    graphicsDevice->setTexture(0, texture);
    graphicsDevice->drawSubset(mesh, 0);
    graphicsDevice->setTexture(0, nullptr);
    graphicsDevice->drawSubset(mesh, 0);
    if (renderLook == lookEnhanced) {
        graphicsDevice->setTexture(0, texture);
        // The balls' highlights, then the blended shadows.
        graphicsDevice->setRenderState(renderStateSpecularEnable, 1);
        graphicsDevice->drawSubset(mesh, 0);
        graphicsDevice->setRenderState(renderStateSpecularEnable, 0);
        graphicsDevice->setRenderState(renderStateAlphaBlendEnable, 1);
        graphicsDevice->setRenderState(renderStateZWriteEnable, 0);
        graphicsDevice->drawSubset(mesh, 0);
        graphicsDevice->setRenderState(renderStateZWriteEnable, 1);
        graphicsDevice->setRenderState(renderStateAlphaBlendEnable, 0);
        graphicsDevice->setTexture(0, nullptr);
    }
    graphicsDevice->releaseMesh(mesh);
    graphicsDevice->releaseTexture(texture);
}
