/*
 * Ties the font's and the text mesh's start-up work to their class registration; only the font
 * also passes a cleanup callback.
 */
#include "Runtime/Filters/Misc/FontClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"

void RegisterFontClasses()
{
    RegisterClassCallbacks(Font::kClassID, &Font::RegisterClass, &InitializeDynamicFonts, nullptr, &CleanupDynamicFonts);
    RegisterClassCallbacks(TextMesh::kClassID, &TextMesh::RegisterClass, &TextMesh::InitializeClass);
}
