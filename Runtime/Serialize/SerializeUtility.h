#pragma once

// Wiring of a persistent class's field routine into the four transfer passes.
//
// In the class body:      DECLARE_OBJECT_SERIALIZE()
// In the source file:     template <class TransferFunction>
//                         void MyClass::Transfer(TransferFunction& transfer)
//                         {
//                             Super::Transfer(transfer);
//                             transfer.Transfer(m_Field, "m_Field");
//                         }
//                         IMPLEMENT_OBJECT_SERIALIZE(MyClass)
// The type-tree pass wraps the fields in a root "Base" node whose type is the class name.

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

#define DECLARE_OBJECT_SERIALIZE()                                                  \
public:                                                                             \
    template <class TransferFunction>                                               \
    void Transfer(TransferFunction& transfer);                                      \
    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override;              \
    void VirtualTransferRead(BinaryReadTransfer& transfer) override;                \
    void VirtualTransferRemap(PPtrRemapTransfer& transfer) override;                \
    void VirtualTransferTypeTree(TypeTreeTransfer& transfer) override;

#define IMPLEMENT_OBJECT_SERIALIZE(ClassName)                                                        \
    void ClassName::VirtualTransferWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); }      \
    void ClassName::VirtualTransferRead(BinaryReadTransfer& transfer) { Transfer(transfer); }        \
    void ClassName::VirtualTransferRemap(PPtrRemapTransfer& transfer) { Transfer(transfer); }        \
    void ClassName::VirtualTransferTypeTree(TypeTreeTransfer& transfer)                              \
    {                                                                                                \
        transfer.BeginTransfer("Base", ClassName::GetClassStringStatic(), reinterpret_cast<char*>(this), kNoTransferFlags); \
        Transfer(transfer);                                                                          \
        transfer.EndTransfer();                                                                      \
    }
