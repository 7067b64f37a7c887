// A graphics device that draws nothing and records every call in order, so
// tests can check what a frame or a loader asked of the device. It hands out
// fake meshes and textures and counts their creations and releases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/device.h"

enum RecordedCallKind {
    callTestCooperativeLevel,
    callReset,
    callSetRenderState,
    callSetTextureStageState,
    callSetLight,
    callLightEnable,
    callClear,
    callBeginScene,
    callEndScene,
    callPresent,
    callSetTransform,
    callSetMaterial,
    callSetTexture,
    callDrawSubset,
    callCreateMesh,
    callCreateTexture,
    callReleaseMesh,
    callReleaseTexture,
    callDrawOverlay,
    callCreateEmptyTexture,
    callFillTexture,
};

// Only the fields of the call's kind are meaningful; the rest are zero.
struct RecordedCall {
    int kind;
    int index;       // render state, stage, light index or transform kind
    int state;       // texture stage state
    uint32_t value;  // state value, enable flag, clear colour, subset, level count
    float depth;     // clear
    Mat4 matrix;     // setTransform
    Material material;
    Light light;
    GpuTexture* texture;
    GpuMesh* mesh;
};

struct FakeMesh {
    uint32_t subsetCount;
    uint32_t vertexCount;
    int released;
};

struct FakeTexture {
    int width, height;  // of the top level
    int levelCount;
    int released;
    int filled;  // has its pixels: made whole, or empty and filled since
};

class RecordingDevice : public GraphicsDevice {
public:
    // Calls past callCapacity are dropped and counted in droppedCalls, so a
    // frame never makes the recorder allocate.
    explicit RecordingDevice(size_t callCapacity = 8192, size_t objectCapacity = 256);

    int testCooperativeLevel() override;
    int reset() override;
    int setRenderState(int state, uint32_t value) override;
    int setTextureStageState(int stage, int state, uint32_t value) override;
    int setLight(int index, const Light* light) override;
    int lightEnable(int index, int enable) override;
    int clear(uint32_t argb, float depth, uint32_t stencil) override;
    int beginScene() override;
    int endScene() override;
    int present() override;
    int setTransform(int kind, const Mat4* matrix) override;
    int setMaterial(const Material* material) override;
    int setTexture(int stage, GpuTexture* texture) override;
    int drawSubset(GpuMesh* mesh, uint32_t subset) override;
    int createMesh(const MeshData* data, GpuMesh** out) override;
    int createTexture(const Image* levels, int levelCount, GpuTexture** out) override;
    int createEmptyTexture(int width, int height, int levelCount, GpuTexture** out) override;
    int fillTexture(GpuTexture* texture, const Image* levels, int levelCount) override;
    void releaseMesh(GpuMesh* mesh) override;
    void releaseTexture(GpuTexture* texture) override;
    int drawOverlay(const Overlay* overlay) override;
    void setFrameCapture(int on) override;
    int readFrame(Image* out) override;

    // Forgets the recorded calls (not the objects or the counters).
    void clearCalls();
    // The fake behind a pointer this device handed out, or null.
    const FakeMesh* findMesh(const GpuMesh* mesh) const;
    const FakeTexture* findTexture(const GpuTexture* texture) const;
    // A mesh with subsetCount subsets, as if it had been loaded (for tests
    // that build models without files). Not recorded as a call.
    GpuMesh* makeMesh(uint32_t subsetCount);
    GpuTexture* makeTexture();
    // Number of recorded calls of one kind.
    int countCalls(int kind) const;

    std::vector<RecordedCall> calls;
    // A copy of the overlay of the latest drawOverlay call.
    Overlay lastOverlay;
    size_t droppedCalls;

    // Statuses the next calls return; 0 by default.
    int cooperativeLevelStatus;
    int resetStatus;
    int beginSceneStatus;
    int createMeshStatus;
    int createTextureStatus;
    int fillTextureStatus;

    int meshesCreated, meshesReleased;
    int texturesCreated, texturesReleased;
    int texturesFilled;
    // Faults of the caller: a second release, a pointer never handed out, a
    // subset the mesh does not have, a released object used, a texture
    // filled twice or drawn with before it was filled.
    int misuseCount;

private:
    RecordedCall* record(int kind);

    size_t callCapacity;
    size_t objectCapacity;
    std::vector<FakeMesh> meshes;
    std::vector<FakeTexture> textures;
    GpuTexture* currentTexture;
};
