/*
 * A fake graphics device that draws nothing: each device call appends a zeroed RecordedCall to a
 * fixed-capacity list, and the create and release calls hand out pointers to FakeMesh and
 * FakeTexture slots in two reserved arrays. findMesh and findTexture map those pointers back to
 * their slots, so later calls can check them and raise misuseCount on a stale, unknown or unfilled
 * object. Tests steer results through the public status fields and read the calls, counters and
 * lastOverlay afterwards.
 */
#include "platform/recording_device.h"

#include <cstring>

#include "common/status.h"

// GpuMesh and GpuTexture stay incomplete here: the OpenGL device defines
// them, and the fakes are handed out as opaque pointers into our arrays.
static GpuMesh* asMesh(FakeMesh* fake) { return reinterpret_cast<GpuMesh*>(fake); }
static GpuTexture* asTexture(FakeTexture* fake) { return reinterpret_cast<GpuTexture*>(fake); }

// Every status starts at 0, so each call succeeds until a test sets a negative status.
// currentTexture starts null, so a draw before any setTexture skips the texture check.
RecordingDevice::RecordingDevice(size_t callCapacity_, size_t objectCapacity_)
    : lastOverlay(),
      droppedCalls(0),
      cooperativeLevelStatus(0),
      resetStatus(0),
      beginSceneStatus(0),
      createMeshStatus(0),
      createTextureStatus(0),
      fillTextureStatus(0),
      meshesCreated(0),
      meshesReleased(0),
      texturesCreated(0),
      texturesReleased(0),
      texturesFilled(0),
      misuseCount(0),
      callCapacity(callCapacity_),
      objectCapacity(objectCapacity_),
      currentTexture(nullptr)
{
    // With this reservation, push_back in record never reallocates, because record refuses to grow
    // calls past callCapacity.
    calls.reserve(callCapacity);
    // Reserved once so the pointers handed out never move.
    meshes.reserve(objectCapacity);
    textures.reserve(objectCapacity);
}

// Returns the new call for the caller to fill in, or null when the list is full. Callers must
// therefore test the result before writing fields; the device's own result does not depend on
// whether the call was kept.
RecordedCall* RecordingDevice::record(int kind)
{
    if (calls.size() >= callCapacity) {
        droppedCalls++;
        return nullptr;
    }
    RecordedCall call;
    // Zeroing the whole struct keeps the rule that fields outside the call's kind read as zero,
    // padding included.
    std::memset(&call, 0, sizeof call);
    call.kind = kind;
    calls.push_back(call);
    return &calls.back();
}

void RecordingDevice::clearCalls()
{
    // Also zeroes droppedCalls so the capacity check and the drop count start afresh; the fake
    // objects, currentTexture and the other counters stay.
    calls.clear();
    droppedCalls = 0;
}

// Dropped calls are not counted, so compare with droppedCalls when the list may have filled.
int RecordingDevice::countCalls(int kind) const
{
    int n = 0;
    for (const RecordedCall& call : calls) {
        n += call.kind == kind;
    }
    return n;
}

// Linear search by address. A released mesh is still found, with released set, because its slot is
// never removed; null or a foreign pointer gives null.
const FakeMesh* RecordingDevice::findMesh(const GpuMesh* mesh) const
{
    for (const FakeMesh& fake : meshes) {
        if (reinterpret_cast<const GpuMesh*>(&fake) == mesh) {
            return &fake;
        }
    }
    return nullptr;
}

const FakeTexture* RecordingDevice::findTexture(const GpuTexture* texture) const
{
    for (const FakeTexture& fake : textures) {
        if (reinterpret_cast<const GpuTexture*>(&fake) == texture) {
            return &fake;
        }
    }
    return nullptr;
}

GpuMesh* RecordingDevice::makeMesh(uint32_t subsetCount)
{
    // Slots are never freed on release, so objectCapacity caps the total number of creations, not
    // the number alive.
    if (meshes.size() >= objectCapacity) {
        return nullptr;
    }
    meshes.push_back(FakeMesh{subsetCount, 0, 0});
    meshesCreated++;
    return asMesh(&meshes.back());
}

GpuTexture* RecordingDevice::makeTexture()
{
    if (textures.size() >= objectCapacity) {
        return nullptr;
    }
    // A 1 by 1, single-level texture that counts as already filled, so drawing with it is not
    // misuse.
    textures.push_back(FakeTexture{1, 1, 1, 0, 1});
    texturesCreated++;
    return asTexture(&textures.back());
}

int RecordingDevice::testCooperativeLevel()
{
    record(callTestCooperativeLevel);
    return cooperativeLevelStatus;
}

int RecordingDevice::reset()
{
    record(callReset);
    return resetStatus;
}

int RecordingDevice::setRenderState(int state, uint32_t value)
{
    if (RecordedCall* call = record(callSetRenderState)) {
        call->index = state;
        call->value = value;
    }
    return 0;
}

int RecordingDevice::setTextureStageState(int stage, int state, uint32_t value)
{
    if (RecordedCall* call = record(callSetTextureStageState)) {
        call->index = stage;
        call->state = state;
        call->value = value;
    }
    return 0;
}

int RecordingDevice::setLight(int index, const Light* light)
{
    if (RecordedCall* call = record(callSetLight)) {
        call->index = index;
        call->light = *light;
    }
    return 0;
}

int RecordingDevice::lightEnable(int index, int enable)
{
    if (RecordedCall* call = record(callLightEnable)) {
        call->index = index;
        call->value = static_cast<uint32_t>(enable);
    }
    return 0;
}

int RecordingDevice::clear(uint32_t argb, float depth, uint32_t stencil)
{
    if (RecordedCall* call = record(callClear)) {
        call->value = argb;
        call->depth = depth;
        call->state = static_cast<int>(stencil);
    }
    return 0;
}

int RecordingDevice::beginScene()
{
    record(callBeginScene);
    return beginSceneStatus;
}

int RecordingDevice::endScene()
{
    record(callEndScene);
    return 0;
}

int RecordingDevice::present()
{
    record(callPresent);
    return 0;
}

int RecordingDevice::setTransform(int kind, const Mat4* matrix)
{
    if (RecordedCall* call = record(callSetTransform)) {
        call->index = kind;
        call->matrix = *matrix;
    }
    return 0;
}

int RecordingDevice::setMaterial(const Material* material)
{
    if (RecordedCall* call = record(callSetMaterial)) {
        call->material = *material;
    }
    return 0;
}

int RecordingDevice::setTexture(int stage, GpuTexture* texture)
{
    // A null texture unbinds the stage and is not counted as misuse.
    if (texture) {
        const FakeTexture* fake = findTexture(texture);
        if (!fake || fake->released) {
            misuseCount++;
        }
    }
    // The binding changes even when the texture was misuse, so a later drawSubset checks whatever
    // was bound last.
    currentTexture = texture;
    if (RecordedCall* call = record(callSetTexture)) {
        call->index = stage;
        call->texture = texture;
    }
    return 0;
}

int RecordingDevice::drawSubset(GpuMesh* mesh, uint32_t subset)
{
    const FakeMesh* fake = findMesh(mesh);
    // A null mesh is never found, so it counts as misuse too. Example: a mesh made with 3 subsets
    // accepts subsets 0 to 2; subset 3 counts.
    if (!fake || fake->released || subset >= fake->subsetCount) {
        misuseCount++;
    }
    const FakeTexture* texture = currentTexture ? findTexture(currentTexture) : nullptr;
    if (texture && !texture->filled) {
        misuseCount++;
    }
    if (RecordedCall* call = record(callDrawSubset)) {
        call->mesh = mesh;
        call->value = subset;
    }
    return 0;
}

int RecordingDevice::createMesh(const MeshData* data, GpuMesh** out)
{
    *out = nullptr;
    // The call is recorded before any failure, so a failed create still shows in calls with a null
    // mesh and a zero value.
    RecordedCall* call = record(callCreateMesh);
    // Only a negative injected status is returned; a positive one is ignored and the create goes
    // ahead.
    if (createMeshStatus < 0) {
        return createMeshStatus;
    }
    if (meshes.size() >= objectCapacity) {
        return E_FAIL;
    }
    meshes.push_back(FakeMesh{static_cast<uint32_t>(data->subsets.size()),
                              static_cast<uint32_t>(data->vertices.size()), 0});
    meshesCreated++;
    *out = asMesh(&meshes.back());
    if (call) {
        call->mesh = *out;
        call->value = meshes.back().subsetCount;
    }
    return 0;
}

int RecordingDevice::createTexture(const Image* levels, int levelCount, GpuTexture** out)
{
    *out = nullptr;
    RecordedCall* call = record(callCreateTexture);
    if (createTextureStatus < 0) {
        return createTextureStatus;
    }
    // Checked before levels is read, so a level count below 1 never touches the array.
    if (levelCount < 1 || textures.size() >= objectCapacity) {
        return E_FAIL;
    }
    // The texture takes the size of its top level and is filled at once.
    textures.push_back(FakeTexture{levels[0].width, levels[0].height, levelCount, 0, 1});
    texturesCreated++;
    *out = asTexture(&textures.back());
    if (call) {
        call->texture = *out;
        call->value = static_cast<uint32_t>(levelCount);
    }
    return 0;
}

int RecordingDevice::createEmptyTexture(int width, int height, int levelCount, GpuTexture** out)
{
    *out = nullptr;
    RecordedCall* call = record(callCreateEmptyTexture);
    if (createTextureStatus < 0) {
        return createTextureStatus;
    }
    if (width < 1 || height < 1 || levelCount < 1 || textures.size() >= objectCapacity) {
        return E_FAIL;
    }
    // Made unfilled: drawing with it counts as misuse until fillTexture succeeds on it.
    textures.push_back(FakeTexture{width, height, levelCount, 0, 0});
    texturesCreated++;
    *out = asTexture(&textures.back());
    if (call) {
        call->texture = *out;
        call->value = static_cast<uint32_t>(levelCount);
    }
    return 0;
}

int RecordingDevice::fillTexture(GpuTexture* texture, const Image* levels, int levelCount)
{
    // Recorded before validation, so every fill attempt shows, including misuse.
    if (RecordedCall* call = record(callFillTexture)) {
        call->texture = texture;
        call->value = static_cast<uint32_t>(levelCount);
    }
    FakeTexture* fake = const_cast<FakeTexture*>(findTexture(texture));
    // Misuse is checked before the injected status, so a second fill is counted even while
    // fillTextureStatus forces failure.
    if (!fake || fake->released || fake->filled) {
        misuseCount++;
        return E_FAIL;
    }
    if (fillTextureStatus < 0) {
        return fillTextureStatus;
    }
    // A shape mismatch fails without counting misuse and leaves the texture unfilled, so the fill
    // can be tried again. Example: an empty 64 by 32 texture with 3 levels accepts only 3 levels
    // whose first is 64 by 32.
    if (levelCount != fake->levelCount || levels[0].width != fake->width ||
        levels[0].height != fake->height) {
        return E_FAIL;
    }
    fake->filled = 1;
    texturesFilled++;
    return 0;
}

void RecordingDevice::releaseMesh(GpuMesh* mesh)
{
    if (RecordedCall* call = record(callReleaseMesh)) {
        call->mesh = mesh;
    }
    // The const_cast is sound because the slot lives in the non-const textures or meshes array of
    // this object.
    FakeMesh* fake = const_cast<FakeMesh*>(findMesh(mesh));
    // A second release counts as misuse and leaves meshesReleased unchanged.
    if (!fake || fake->released) {
        misuseCount++;
        return;
    }
    fake->released = 1;
    meshesReleased++;
}

void RecordingDevice::releaseTexture(GpuTexture* texture)
{
    if (RecordedCall* call = record(callReleaseTexture)) {
        call->texture = texture;
    }
    FakeTexture* fake = const_cast<FakeTexture*>(findTexture(texture));
    if (!fake || fake->released) {
        misuseCount++;
        return;
    }
    fake->released = 1;
    texturesReleased++;
}

int RecordingDevice::drawOverlay(const Overlay* overlay)
{
    record(callDrawOverlay);
    // The overlay is copied even when the call itself was dropped.
    lastOverlay = *overlay;
    return 0;
}

void RecordingDevice::setFrameCapture(int) {}

// Always reports failure and leaves out untouched.
int RecordingDevice::readFrame(Image*)
{
    return E_FAIL;
}
