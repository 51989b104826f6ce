#include "Runtime/Graphics/GraphicsClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/Texture.h"

void RegisterGraphicsClasses()
{
    RegisterClassCallbacks(Texture::kClassID, &Texture::RegisterClass);
}
