#pragma once

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/NameString.h"
#include "Runtime/Serialize/SerializeUtility.h"

// The base of named assets: one persistent field, "m_Name".
class NamedObject : public EditorExtension
{
    REGISTER_DERIVED_CLASS(NamedObject, EditorExtension, 130)
    DECLARE_OBJECT_SERIALIZE()

public:
    NamedObject(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    const char* GetName() const override { return m_Name.c_str(); }
    // Replaces the name only when the text differs; a copy takes the object's memory label.
    void SetName(const char* name) override;

private:
    NameString m_Name;
};

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The name goes through the stream as a string; the type tree points at the name itself.
    std::string name;
    if constexpr (TransferFunction::IsWriting())
        name = m_Name.c_str();
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer("m_Name", SerializeTraits<std::string>::GetTypeString(), reinterpret_cast<char*>(&m_Name), kHideInEditorMask);
        SerializeTraits<std::string>::Transfer(name, transfer);
        transfer.EndTransfer();
    }
    else
        transfer.Transfer(name, "m_Name", kHideInEditorMask);
    if constexpr (TransferFunction::IsReading())
        m_Name.Assign(name.c_str(), GetMemoryLabel());
}
