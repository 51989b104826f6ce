#pragma once
// The shared native copy of a managed KorvaEngine.GUIContent that every native drawing and
// measuring call takes. Its texts borrow the managed strings' characters: valid only until the
// internal call that converted it returns; the next conversion replaces it.
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/IMGUI/UTF16String.h"

class Texture;

struct GUIContent
{
    UTF16String text;
    UTF16String tooltip;
    SInt32 imageInstanceID = 0;

    // The image's texture, or null.
    Texture* GetImage() const;
};

// The managed content's fields in declaration order (the managed class is sequential).
struct ManagedGUIContent
{
    MonoObject header;
    MonoString* text;
    MonoObject* image;
    MonoString* tooltip;
};

// target becomes a view of the managed string's characters; empty for null or "".
void BorrowManagedString(UTF16String& target, MonoString* text);
// Null logs "GUIContent is null. Use GUIContent.none." and gives an empty content.
GUIContent& ManagedGUIContentToNative(MonoObject* content);
