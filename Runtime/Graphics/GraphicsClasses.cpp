#include "Runtime/Graphics/GraphicsClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"

void RegisterGraphicsClasses()
{
    RegisterClassCallbacks(Texture::kClassID, &Texture::RegisterClass);
    RegisterClassCallbacks(Texture2D::kClassID, &Texture2D::RegisterClass);
    RegisterClassCallbacks(RenderTexture::kClassID, &RenderTexture::RegisterClass);
}
