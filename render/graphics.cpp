#include "common/status.h"
#include "platform/device.h"
#include "render/render.h"

GraphicsDevice* graphicsDevice = nullptr;

void setupLight()
{
    Light light = {};
    light.type = lightPoint;
    light.diffuse = Color4{1.0f, 1.0f, 1.0f, 0.0f};
    light.position = Vec3{0.0f, 5.0f, 0.0f};
    light.range = 100.0f;
    light.attenuation0 = 1.0f;
    graphicsDevice->setLight(0, &light);
    graphicsDevice->lightEnable(0, 1);
    graphicsDevice->setRenderState(renderStateAmbient, 0x00707070u);
}

// The results are not examined: a state the device refuses only changes
// the look, never the game.
static void restoreDeviceStates()
{
    graphicsDevice->setRenderState(renderStateZEnable, 1);
    graphicsDevice->setTextureStageState(0, stageMagFilter, filterLinear);
    graphicsDevice->setTextureStageState(0, stageMinFilter, filterLinear);
    setupLight();
}

int initGraphics()
{
    if (!graphicsDevice) {
        reportError("no graphics device to set up");
        return E_FAIL;
    }
    restoreDeviceStates();
    return 0;
}

// The fill mode is left to the device's default: after a reset the scene is
// drawn solid again until the next W press.
int resetDevice()
{
    const int status = graphicsDevice->reset();
    if (status < 0) {
        return status;
    }
    restoreDeviceStates();
    return 0;
}
