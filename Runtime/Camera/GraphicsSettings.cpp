#include "Runtime/Camera/GraphicsSettings.h"

IMPLEMENT_CLASS(GraphicsSettings, false)
IMPLEMENT_OBJECT_SERIALIZE(GraphicsSettings)

template <class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
}
