#include "Runtime/Scripting/TextAsset.h"

#include <mono/metadata/object.h>

IMPLEMENT_CLASS(TextAsset, false)
IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

bool TextAsset::SetScriptData(const std::string& text, bool containsBinary)
{
    m_Script = text;
    if (containsBinary || mono_string_new_wrapper(text.c_str()) != nullptr)
        return true;
    m_Script.clear();
    for (char byte : text)
    {
        if (static_cast<unsigned char>(byte) <= 126)
            m_Script += byte;
    }
    return true;
}

const std::string& TextAsset::GetScriptClassName() const
{
    static const std::string kNoClassName;
    return kNoClassName;
}
