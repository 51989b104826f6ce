#include "Runtime/Graphics/ProceduralMaterial/ProceduralClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceArchive.h"

namespace
{
void DoNothing()
{
}
}

void RegisterProceduralClasses()
{
    RegisterClassCallbacks(SubstanceArchive::kClassID, &SubstanceArchive::RegisterClass, &DoNothing,
                           &SubstanceArchive::PostInitializeClass, &SubstanceArchive::CleanupClass);
    RegisterClassCallbacks(ProceduralMaterial::kClassID, &ProceduralMaterial::RegisterClass);
    RegisterClassCallbacks(ProceduralTexture::kClassID, &ProceduralTexture::RegisterClass);
}
