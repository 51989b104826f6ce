#include "Runtime/Graphics/ProceduralMaterial/ProceduralClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceArchive.h"
#include "Runtime/Graphics/Texture.h"

namespace
{
void DoNothing()
{
}

void InstallProceduralReload()
{
    Texture::SetProceduralReloadHook(&ProceduralMaterial::ReloadAll);
}
}

void RegisterProceduralClasses()
{
    RegisterClassCallbacks(SubstanceArchive::kClassID, &SubstanceArchive::RegisterClass, &DoNothing,
                           &SubstanceArchive::PostInitializeClass, &SubstanceArchive::CleanupClass);
    RegisterClassCallbacks(ProceduralMaterial::kClassID, &ProceduralMaterial::RegisterClass);
    InstallProceduralReload();
    RegisterClassCallbacks(ProceduralTexture::kClassID, &ProceduralTexture::RegisterClass);
}
