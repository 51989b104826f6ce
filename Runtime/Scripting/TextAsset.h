#pragma once
// A text or a block of bytes loaded from a serialized file; also the base of script assets.
#include <string>

#include "Runtime/BaseClasses/NamedObject.h"

class TextAsset : public NamedObject
{
    REGISTER_DERIVED_CLASS(TextAsset, NamedObject, 49)
    DECLARE_OBJECT_SERIALIZE()

public:
    TextAsset(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    void AwakeFromLoad(int awakeMode) override {}

    // Stores the text; text that is neither marked binary nor valid as a managed UTF-8 string
    // keeps only its bytes up to 126.
    virtual bool SetScriptData(const std::string& text, bool containsBinary);
    virtual bool SetScript(const std::string& text) { return SetScriptData(text, false); }
    // Empty for a plain text asset; the same string object on every call.
    virtual const std::string& GetScriptClassName() const;

    // Stores the text with no check.
    void AssignScriptText(const std::string& text) { m_Script = text; }
    void AppendChar(char byte) { m_Script += byte; }
    const std::string& GetScript() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }

private:
    std::string m_PathName;  // what the asset was made from
    std::string m_Script;    // the text or bytes
};

template <class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", 1);
    transfer.Transfer(m_PathName, "m_PathName", 1);
}
