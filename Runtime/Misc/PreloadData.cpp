/*
 * Transfers the base object's data first and then the list of asset references.
 */
#include "Runtime/Misc/PreloadData.h"

IMPLEMENT_CLASS(PreloadData, false)
IMPLEMENT_OBJECT_SERIALIZE(PreloadData)

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
}
