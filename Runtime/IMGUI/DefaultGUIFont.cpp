#include "Runtime/IMGUI/DefaultGUIFont.h"

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Utilities/Log.h"

namespace
{
PPtr<Font> gDefaultFont;
PPtr<Font> gBuiltinFont;

Font* LoadBuiltinFont()
{
    return static_cast<Font*>(GetBuiltinResources().GetResource(Font::kClassID, "Arial.ttf"));
}
}

// No font is the built-in one, loaded only when the GUI first asks for it: a program that never
// draws the GUI (the content builder, whose data has no built-in resources) must not report it
// missing.
void SetDefaultGUIFont(Font* font)
{
    gDefaultFont = font;
}

Font* GetDefaultGUIFont()
{
    if (Font* font = gDefaultFont.Get())
        return font;
    return GetBuiltinGUIFont();
}

Font* GetBuiltinGUIFont()
{
    if (Font* font = gBuiltinFont.Get())
        return font;
    Font* font = LoadBuiltinFont();
    gBuiltinFont = font;
    if (font == nullptr)
        LogMessage("Couldn't load default font or font material!", 0, __FILE__, __LINE__, 4, 0, 0);
    return font;
}
