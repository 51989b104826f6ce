#pragma once
// A text asset of its own class; its two further texts start empty and are not stored.
#include <string>

#include "Runtime/Scripting/TextAsset.h"

class CGProgram : public TextAsset
{
    REGISTER_DERIVED_CLASS(CGProgram, TextAsset, 109)
    DECLARE_OBJECT_SERIALIZE()

public:
    CGProgram(MemLabelId label, ObjectCreationMode mode) : TextAsset(label, mode) {}

    // The second of the two run-time texts.
    const std::string& GetScriptClassName() const override { return m_ClassName; }

private:
    std::string m_ProgramText;
    std::string m_ClassName;
};

template <class TransferFunction>
void CGProgram::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
