/*
 * Stores a text asset's content, dropping bytes above 126 when the scripting runtime cannot make a
 * string of it.
 */
#include "Runtime/Scripting/TextAsset.h"

#include <mono/metadata/object.h>

#include "Runtime/Mono/ScriptingRuntime.h"

IMPLEMENT_CLASS(TextAsset, false)
IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

bool TextAsset::SetScriptData(const std::string& text, bool containsBinary)
{
    m_Script = text;
    // Without a runtime (the bundle tools) there is no managed string to test against.
    if (containsBinary || !IsScriptingRuntimeInitialized() || mono_string_new_wrapper(text.c_str()) != nullptr)
        return true;
    m_Script.clear();
    for (char byte : text)
    {
        // The cast matters where char is signed: byte 0xE9 would be -23 there and pass the test.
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
