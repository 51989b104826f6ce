/*
 * Serializes two test classes by passing their fields to a transfer in a fixed order, base class
 * first, and registers both with the object system. The same Transfer code serves reading, writing
 * and describing alike, so the order of its calls is the byte layout.
 */
#include "Tests/Runtime/Serialize/TransferTestObject.h"

#include "Runtime/BaseClasses/ClassRegistration.h"

IMPLEMENT_CLASS(TransferTestObject, false)
IMPLEMENT_OBJECT_SERIALIZE(TransferTestObject)

template <class TransferFunction>
void TransferTestObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Int, "m_Int");
    transfer.Transfer(m_Bool, "m_Bool");
    transfer.Align();
    transfer.Transfer(m_Float, "m_Float");
    transfer.Transfer(m_String, "m_String");
    transfer.Transfer(m_Shorts, "m_Shorts");
    transfer.Align();
    transfer.Transfer(m_Strings, "m_Strings");
    transfer.Transfer(m_Map, "m_Map");
    transfer.Transfer(m_Position, "m_Position");
    transfer.Transfer(m_Path, "m_Path");
    transfer.Transfer(m_Strong, "m_Strong", kStrongPPtrMask);
    transfer.Transfer(m_Weak, "m_Weak");
    transfer.Transfer(m_StrongList, "m_StrongList", kStrongPPtrMask);
    transfer.Transfer(m_Lookup, "m_Lookup");
    transfer.Transfer(m_Set, "m_Set");
    // Hands the image to the reader right before m_Samples, whose data may lie there; transfers
    // that don't read skip this at compile time.
    if constexpr (TransferFunction::IsReading())
        transfer.SetPendingResourceImage(transfer.GetResourceImage(kResourceImage));
    transfer.Transfer(m_Samples, "m_Samples");
}

IMPLEMENT_CLASS(AlignedPairObject, false)
IMPLEMENT_OBJECT_SERIALIZE(AlignedPairObject)

template <class TransferFunction>
void AlignedPairObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Count, "m_Count");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}

void RegisterTransferTestClasses()
{
    // Looking up one class is enough because both are registered together. Initialization comes
    // last so that it covers both.
    if (Object::ClassIDToClassInfo(TransferTestObject::kClassID) != nullptr)
        return;
    RegisterClassCallbacks(TransferTestObject::kClassID, &TransferTestObject::RegisterClass);
    RegisterClassCallbacks(AlignedPairObject::kClassID, &AlignedPairObject::RegisterClass);
    Object::InitializeAllClasses();
}
