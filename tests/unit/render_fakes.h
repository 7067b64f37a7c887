// Shared set-up of the renderer tests: a recording device as graphicsDevice,
// fake models with one mesh each, and the game state a frame reads put back
// to known values.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/recording_device.h"
#include "render/render.h"
#include "shell/app.h"
#include "shell/game_frame.h"
#include "shell/mouse.h"
#include "simulation/balls.h"
#include "simulation/simulation.h"
#include "tabledata/tables.h"

// One model drawn by mesh: materials get distinct diffuse reds so a recorded
// setMaterial tells which material it was.
struct FakeModel {
    std::vector<Material> materials;
    std::vector<GpuTexture*> textures;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphicsDevice = &device;
        clearModels();
        resetGameState();
        // The recorded sequences are the classic look's unless a test says.
        savedLook = renderLook;
        renderLook = lookClassic;
    }

    void TearDown() override
    {
        clearModels();
        graphicsDevice = nullptr;
        frameTimeOverride = -1.0f;
        renderLook = savedLook;
    }

    int32_t savedLook = lookEnhanced;

    // A frame drawn with the shell's camera and cue values, as play draws it.
    int renderCurrentFrame()
    {
        const FrameView view = currentFrameView();
        return renderFrame(&view);
    }

    // Fills model with a fresh mesh of materialCount subsets; textures are
    // left empty for the caller to set.
    void makeModel(Model* model, uint32_t materialCount)
    {
        fakes.emplace_back();
        FakeModel& fake = fakes.back();
        fake.materials.resize(materialCount);
        fake.textures.assign(materialCount, nullptr);
        for (uint32_t i = 0; i < materialCount; i++) {
            std::memset(&fake.materials[i], 0, sizeof(Material));
            fake.materials[i].diffuse.r = static_cast<float>(i + 1);
        }
        model->mesh = device.makeMesh(materialCount);
        model->materials = fake.materials.data();
        model->textures = fake.textures.data();
        model->materialCount = materialCount;
    }

    // Every model the frame draws, one subset each (the table two).
    void makeAllModels()
    {
        fakes.reserve(64);
        makeModel(&tableModels[0], 2);
        makeModel(&tableModels[1], 2);
        makeModel(&tableModels[2], 2);
        makeModel(&sceneModel, 1);
        makeModel(&shadowModel, 1);
        for (int c = 0; c < cueModelCount; c++) {
            makeModel(&cueModels[c], 1);
        }
        for (int m = 0; m < ballCount; m++) {
            makeModel(&ballModels[m], 1);
        }
    }

    // The models point into fakes, which the fixture owns: forget them
    // without releasing through the device.
    static void clearModels()
    {
        std::memset(&shadowModel, 0, sizeof shadowModel);
        std::memset(&sceneModel, 0, sizeof sceneModel);
        std::memset(tableModels, 0, sizeof tableModels);
        std::memset(cueModels, 0, sizeof cueModels);
        std::memset(clothTextures, 0, sizeof clothTextures);
        std::memset(clothMaterialFlags, 0, sizeof clothMaterialFlags);
        std::memset(ballModels, 0, sizeof ballModels);
        tableCount = 0;
        cueCount = 0;
    }

    // Everything a frame reads but the models.
    static void resetGameState()
    {
        std::memset(&world, 0, sizeof world);
        for (Ball& ball : world.balls) {
            matIdentity(&ball.orientation);
        }
        std::memset(&table, 0, sizeof table);
        table.tableHeight = 0.8f;
        table.tableExtentX = 2.0f;
        table.tableExtentZ = 1.0f;
        table.cameraHeightMin = 0.9f;
        table.cameraHeightMax = 3.0f;
        tableIndex = 0;
        ballDiameter = 0.05f;
        ballRadius = 0.025f;
        cameraHeight = 1.5f;
        cameraDistance = 1.0f;
        cameraYaw = 0.0f;
        cameraYawDelta = 0.0f;
        cameraHeightDelta = 0.0f;
        cueOffset = 0.1f;  // beyond the ball: no stroke
        cueElevation = 0.2f;
        strokeSpeed = 0.0f;
        world.gameType = 9;
        world.tableAtRest = 1;
        ballScheme = 0;
        clothIndex = 1;
        cueIndex = 0;
        frameSeconds = 0.0f;
        frameTimeOverride = 0.0f;  // the simulation leaves resting balls alone
    }

    RecordingDevice device;
    std::vector<FakeModel> fakes;
};

// What one drawSubset drew: the mesh, its subset, the world transform and
// the texture in force at the time.
struct DrawnSubset {
    GpuMesh* mesh;
    uint32_t subset;
    Mat4 world;
    GpuTexture* texture;
};

inline std::vector<DrawnSubset> drawnSubsets(const RecordingDevice& device)
{
    std::vector<DrawnSubset> drawn;
    Mat4 world;
    matIdentity(&world);
    GpuTexture* texture = nullptr;
    for (const RecordedCall& call : device.calls) {
        if (call.kind == callSetTransform && call.index == transformWorld) {
            world = call.matrix;
        } else if (call.kind == callSetTexture) {
            texture = call.texture;
        } else if (call.kind == callDrawSubset) {
            drawn.push_back(DrawnSubset{call.mesh, call.value, world, texture});
        }
    }
    return drawn;
}

inline bool isFiniteMatrix(const Mat4& m)
{
    for (const auto& row : m.m) {
        for (float v : row) {
            if (!std::isfinite(v)) {
                return false;
            }
        }
    }
    return true;
}
