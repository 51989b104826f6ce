/*
 * Converts managed content into one static GUIContent, borrowing both strings and keeping the
 * image as an instance ID that GetImage resolves on each call.
 */
#include "Runtime/IMGUI/GUIContent.h"

#include <mono/metadata/object.h>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

Texture* GUIContent::GetImage() const
{
    return imageInstanceID != 0 ? PPtr<Texture>::FromInstanceID(imageInstanceID).Get() : nullptr;
}

void BorrowManagedString(UTF16String& target, MonoString* text)
{
    // Mono's string accessors need an actual string object, so null has to be handled first.
    if (text == nullptr)
        target.Borrow(nullptr, 0);
    else
        target.Borrow(reinterpret_cast<const uint16_t*>(mono_string_chars(text)), int(mono_string_length(text)));
}

GUIContent& ManagedGUIContentToNative(MonoObject* content)
{
    static GUIContent shared;
    if (content == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        // Every field is reset, because the shared object still holds the previous conversion's
        // values.
        shared.text.Borrow(nullptr, 0);
        shared.tooltip.Borrow(nullptr, 0);
        shared.imageInstanceID = 0;
        return shared;
    }
    const ManagedGUIContent& managed = *reinterpret_cast<const ManagedGUIContent*>(content);
    BorrowManagedString(shared.text, managed.text);
    BorrowManagedString(shared.tooltip, managed.tooltip);
    shared.imageInstanceID = managed.image != nullptr ? GetManagedObjectInstanceID(managed.image) : 0;
    return shared;
}
