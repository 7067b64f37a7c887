// The graphics device the game draws through: the operations of the original
// fixed-function device that the game uses. One OpenGL implementation for
// play and a recording one for tests.
#pragma once

#include <cstdint>

#include "formats/image.h"
#include "math/vecmath.h"
#include "formats/xfile.h"
#include "platform/overlay.h"

struct GpuMesh;
struct GpuTexture;

enum TransformKind { transformView = 2, transformProjection = 3, transformWorld = 256 };
enum RenderStateKind {
    renderStateZEnable = 7,
    renderStateFillMode = 8,
    renderStateZWriteEnable = 14,
    // On: source alpha over the target, one minus source alpha kept.
    renderStateAlphaBlendEnable = 27,
    // On: the light per pixel with the material's specular highlight and a
    // faint reflection of the room; meant for small objects such as the balls.
    renderStateSpecularEnable = 29,
    renderStateAmbient = 139,
};
enum TextureStageStateKind { stageMagFilter = 16, stageMinFilter = 17, stageMipFilter = 18 };
enum FillMode { fillWireframe = 2, fillSolid = 3 };
constexpr uint32_t filterNone = 0;
constexpr uint32_t filterPoint = 1;
constexpr uint32_t filterLinear = 2;
constexpr int lightPoint = 1;

struct Light {
    int32_t type;
    Color4 diffuse;
    Color4 specular;
    Color4 ambient;
    Vec3 position;
    Vec3 direction;
    float range;
    float falloff;
    float attenuation0, attenuation1, attenuation2;
    float theta, phi;
};

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() {}
    // 0 when the device can draw. OpenGL never loses its device.
    virtual int testCooperativeLevel() = 0;
    virtual int reset() = 0;
    virtual int setRenderState(int state, uint32_t value) = 0;
    virtual int setTextureStageState(int stage, int state, uint32_t value) = 0;
    virtual int setLight(int index, const Light* light) = 0;
    virtual int lightEnable(int index, int enable) = 0;
    virtual int clear(uint32_t argb, float depth, uint32_t stencil) = 0;
    virtual int beginScene() = 0;
    virtual int endScene() = 0;
    virtual int present() = 0;
    virtual int setTransform(int kind, const Mat4* matrix) = 0;
    virtual int setMaterial(const Material* material) = 0;
    // texture may be null: the following subsets are drawn untextured.
    virtual int setTexture(int stage, GpuTexture* texture) = 0;
    virtual int drawSubset(GpuMesh* mesh, uint32_t subset) = 0;

    // Uploads once; a frame uploads nothing but uniforms.
    virtual int createMesh(const MeshData* data, GpuMesh** out) = 0;
    // levels[0] is the top level; the chain goes down to 1x1.
    virtual int createTexture(const Image* levels, int levelCount, GpuTexture** out) = 0;
    // A texture whose pixels come later, once, through fillTexture: it costs
    // no texture memory until then and must not be drawn with.
    virtual int createEmptyTexture(int width, int height, int levelCount, GpuTexture** out) = 0;
    // levels as for createTexture, matching the size the texture was made with.
    virtual int fillTexture(GpuTexture* texture, const Image* levels, int levelCount) = 0;
    virtual void releaseMesh(GpuMesh* mesh) = 0;
    virtual void releaseTexture(GpuTexture* texture) = 0;

    // Draws the overlay over the frame so far; nothing when it is empty.
    virtual int drawOverlay(const Overlay* overlay) = 0;

    // While on, every present keeps a copy of the frame it shows.
    virtual void setFrameCapture(int on) = 0;
    // The last frame presented while capture was on, RGBA, top row first.
    virtual int readFrame(Image* out) = 0;
};
