// The render loops draw materials, which the shader system provides: until it does, a camera
// render clears, draws its skybox and sends its messages, and the items are not drawn.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"

bool ResolveRenderItemMaterial(const BaseRenderer& renderer, int materialIndex, int replacementShaderID,
                               const std::string& replacementTag, RenderItem& item)
{
    return false;
}

void RenderOpaqueItems(CameraRenderLoop& loop, int renderingPath, bool linear)
{
    loop.GetCamera().ClearNoSkybox(false);
}

void RenderTransparentItems(CameraRenderLoop& loop, int renderingPath, bool linear)
{
}

#include "Runtime/Camera/RenderSettings.h"

void RenderSkybox(int materialID, Camera& camera)
{
}
