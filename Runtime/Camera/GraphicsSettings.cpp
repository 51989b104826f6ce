/*
 * Ties the render manager's lifetime to this class's initialize and cleanup calls, and serializes
 * the list of shader references after the base class's data.
 */
#include "Runtime/Camera/GraphicsSettings.h"

#include "Runtime/Camera/RenderManager.h"

IMPLEMENT_CLASS(GraphicsSettings, false)
IMPLEMENT_OBJECT_SERIALIZE(GraphicsSettings)

void GraphicsSettings::InitializeClass()
{
    InitializeRenderManager();
}

void GraphicsSettings::CleanupClass()
{
    CleanupRenderManager();
}

template <class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
}
