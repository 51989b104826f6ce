#include "Runtime/Graphics/GraphicsClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"

namespace
{
// A lost context takes every texture and render-texture surface with it: the device's release
// of its resources has the textures uploaded again and the render textures made anew on use.
void InstallTextureReloadHooks()
{
    GfxResourceReloadHooks& hooks = GetGfxResourceReloadHooks();
    hooks.reloadTextures = [] { Texture::ReloadAll(true, true, false); };
    hooks.releaseRenderTextures = &RenderTexture::ReleaseAll;
}
}

void RegisterGraphicsClasses()
{
    // The built-in textures are made once the device exists, at graphics start-up.
    RegisterClassCallbacks(Texture::kClassID, &Texture::RegisterClass, &InstallTextureReloadHooks, &CreateBuiltinTextures);
    RegisterClassCallbacks(Texture2D::kClassID, &Texture2D::RegisterClass);
    RegisterClassCallbacks(RenderTexture::kClassID, &RenderTexture::RegisterClass);
    RegisterClassCallbacks(Cubemap::kClassID, &Cubemap::RegisterClass);
    RegisterClassCallbacks(Texture3D::kClassID, &Texture3D::RegisterClass);
}
