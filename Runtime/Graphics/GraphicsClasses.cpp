#include "Runtime/Graphics/GraphicsClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"

void RegisterGraphicsClasses()
{
    // The built-in textures are made once the device exists, at graphics start-up.
    RegisterClassCallbacks(Texture::kClassID, &Texture::RegisterClass, nullptr, &CreateBuiltinTextures);
    RegisterClassCallbacks(Texture2D::kClassID, &Texture2D::RegisterClass);
    RegisterClassCallbacks(RenderTexture::kClassID, &RenderTexture::RegisterClass);
    RegisterClassCallbacks(Cubemap::kClassID, &Cubemap::RegisterClass);
    RegisterClassCallbacks(Texture3D::kClassID, &Texture3D::RegisterClass);
}
