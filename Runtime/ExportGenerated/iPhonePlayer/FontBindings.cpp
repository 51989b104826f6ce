// Internal calls of KorvaEngine.Font and TextMesh.
#include <string>
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/IMGUI/RichTextTags.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// KorvaEngine.CharacterInfo as scripts lay it out.
struct ManagedCharacterInfo
{
    int32_t index;
    Rectf uv;
    Rectf vert;
    float width;
    int32_t size;
    int32_t style;
    uint8_t flipped;
    uint8_t padding[3];
};
static_assert(sizeof(ManagedCharacterInfo) == 52, "the managed CharacterInfo is 52 bytes");

Font& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<Font>(self);
}

void Internal_CreateFont(MonoObject* self, MonoString* name)
{
    Font* font = static_cast<Font*>(Object::CreateInstanceOfClass(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    font->ResetToDefaults();
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    font->SetName(ManagedStringArgToStdString(name).c_str());
    AttachManagedWrapper(self, font);
}

MonoObject* get_material(MonoObject* self) { return GetManagedWrapper(Self(self).GetMaterial().Get()); }

void set_material(MonoObject* self, MonoObject* material)
{
    Self(self).SetMaterial(PPtr<Material>::FromInstanceID(GetManagedObjectInstanceID(material)));
}

mono_bool HasCharacter(MonoObject* self, mono_unichar2 character) { return Self(self).HasCharacter(character); }

MonoArray* get_fontNames(MonoObject* self) { return StringVectorToManagedArray(Self(self).GetFontNames()); }

void set_fontNames(MonoObject* self, MonoArray* names)
{
    Font& font = Self(self);
    std::vector<std::string> converted;
    for (int i = 0; i < GetManagedArrayLength(names); ++i)
        converted.push_back(ManagedStringArgToStdString(mono_array_get(names, MonoString*, i)));
    font.SetFontNames(converted);
}

MonoArray* get_characterInfo(MonoObject* self)
{
    const std::vector<CharacterInfo>& infos = Self(self).GetCharacterInfos();
    MonoArray* array = NewManagedArray(GetScriptingManager().FindClass("KorvaEngine", "CharacterInfo"), infos.size());
    ManagedCharacterInfo* out = ManagedArrayElements<ManagedCharacterInfo>(array);
    for (size_t i = 0; i < infos.size(); ++i)
        out[i] = ManagedCharacterInfo{int32_t(infos[i].index), infos[i].uv, infos[i].vert, infos[i].width,
                                      infos[i].size, infos[i].style, infos[i].flipped, {}};
    return array;
}

void set_characterInfo(MonoObject* self, MonoArray* infos)
{
    Font& font = Self(self);
    const ManagedCharacterInfo* in = ManagedArrayElements<ManagedCharacterInfo>(infos);
    std::vector<CharacterInfo> converted(size_t(GetManagedArrayLength(infos)));
    for (size_t i = 0; i < converted.size(); ++i)
    {
        converted[i].index = unsigned(in[i].index);
        converted[i].uv = in[i].uv;
        converted[i].vert = in[i].vert;
        converted[i].width = in[i].width;
        converted[i].size = in[i].size;
        converted[i].style = in[i].style;
        converted[i].flipped = in[i].flipped != 0;
    }
    font.SetCharacterInfos(converted);
}

void RequestCharactersInTexture(MonoObject* self, MonoString* characters, int size, int style)
{
    Font& font = Self(self);
    if (characters == nullptr || !font.IsDynamic())
        return;
    font.CacheFontForText(mono_string_chars(characters), int(mono_string_length(characters)), size, style, {});
}

// An absent character leaves the record as it was.
mono_bool GetCharacterInfo(MonoObject* self, mono_unichar2 character, ManagedCharacterInfo* info, int size, int style)
{
    Font& font = Self(self);
    if (!font.HasCharacterInTexture(character, size, style))
        return false;
    Rectf vert, uv;
    bool flipped = false;
    font.GetCharacterRects(character, size, style, vert, uv, flipped);
    *info = ManagedCharacterInfo{int32_t(character), uv, vert, font.GetCharacterWidth(character, size, style), size, style,
                                 flipped, {}};
    return true;
}

// --- TextMesh ---
TextMesh& Text(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<TextMesh>(self);
}

MonoString* TextMesh_get_text(MonoObject* self) { return CreateManagedStringFromStd(Text(self).GetText()); }
void TextMesh_set_text(MonoObject* self, MonoString* text) { Text(self).SetText(ManagedStringArgToStdString(text)); }
MonoObject* TextMesh_get_font(MonoObject* self) { return GetManagedWrapper(Text(self).GetFont()); }

void TextMesh_set_font(MonoObject* self, MonoObject* font)
{
    Text(self).SetFont(PPtr<Font>::FromInstanceID(GetManagedObjectInstanceID(font)));
}

int TextMesh_get_fontSize(MonoObject* self) { return Text(self).GetFontSize(); }
void TextMesh_set_fontSize(MonoObject* self, int size) { Text(self).SetFontSize(size); }
int TextMesh_get_fontStyle(MonoObject* self) { return Text(self).GetFontStyle(); }
void TextMesh_set_fontStyle(MonoObject* self, int style) { Text(self).SetFontStyle(style); }
float TextMesh_get_offsetZ(MonoObject* self) { return Text(self).GetOffsetZ(); }
void TextMesh_set_offsetZ(MonoObject* self, float offset) { Text(self).SetOffsetZ(offset); }
int TextMesh_get_alignment(MonoObject* self) { return Text(self).GetAlignment(); }
void TextMesh_set_alignment(MonoObject* self, int alignment) { Text(self).SetAlignment(int16_t(alignment)); }
int TextMesh_get_anchor(MonoObject* self) { return Text(self).GetAnchor(); }
void TextMesh_set_anchor(MonoObject* self, int anchor) { Text(self).SetAnchor(int16_t(anchor)); }
float TextMesh_get_characterSize(MonoObject* self) { return Text(self).GetCharacterSize(); }
void TextMesh_set_characterSize(MonoObject* self, float size) { Text(self).SetCharacterSize(size); }
float TextMesh_get_lineSpacing(MonoObject* self) { return Text(self).GetLineSpacing(); }
void TextMesh_set_lineSpacing(MonoObject* self, float spacing) { Text(self).SetLineSpacing(spacing); }
float TextMesh_get_tabSize(MonoObject* self) { return Text(self).GetTabSize(); }
void TextMesh_set_tabSize(MonoObject* self, float size) { Text(self).SetTabSize(size); }
mono_bool TextMesh_get_richText(MonoObject* self) { return Text(self).GetRichText(); }
void TextMesh_set_richText(MonoObject* self, mono_bool richText) { Text(self).SetRichText(richText); }
void TextMesh_INTERNAL_get_color(MonoObject* self, ColorRGBAf* color) { *color = Text(self).GetColorFloat(); }
void TextMesh_INTERNAL_set_color(MonoObject* self, const ColorRGBAf* color) { Text(self).SetColorFloat(*color); }

#define FONT_CALL(name) KORVA_ICALL("KorvaEngine.Font::" #name, name)
#define TEXT_CALL(name) KORVA_ICALL("KorvaEngine.TextMesh::" #name, TextMesh_##name)
const InternalCall kFontCalls[] = {
    FONT_CALL(Internal_CreateFont),
    FONT_CALL(get_material),
    FONT_CALL(set_material),
    FONT_CALL(HasCharacter),
    FONT_CALL(get_fontNames),
    FONT_CALL(set_fontNames),
    FONT_CALL(get_characterInfo),
    FONT_CALL(set_characterInfo),
    FONT_CALL(RequestCharactersInTexture),
    FONT_CALL(GetCharacterInfo),
    TEXT_CALL(get_text),
    TEXT_CALL(set_text),
    TEXT_CALL(get_font),
    TEXT_CALL(set_font),
    TEXT_CALL(get_fontSize),
    TEXT_CALL(set_fontSize),
    TEXT_CALL(get_fontStyle),
    TEXT_CALL(set_fontStyle),
    TEXT_CALL(get_offsetZ),
    TEXT_CALL(set_offsetZ),
    TEXT_CALL(get_alignment),
    TEXT_CALL(set_alignment),
    TEXT_CALL(get_anchor),
    TEXT_CALL(set_anchor),
    TEXT_CALL(get_characterSize),
    TEXT_CALL(set_characterSize),
    TEXT_CALL(get_lineSpacing),
    TEXT_CALL(set_lineSpacing),
    TEXT_CALL(get_tabSize),
    TEXT_CALL(set_tabSize),
    TEXT_CALL(get_richText),
    TEXT_CALL(set_richText),
    TEXT_CALL(INTERNAL_get_color),
    TEXT_CALL(INTERNAL_set_color),
};
#undef FONT_CALL
#undef TEXT_CALL

// A rebuilt dynamic font texture raises the managed font's event.
void InvokeTextureRebuildCallback(Font& font)
{
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    if (scripting == nullptr)
        return;
    MonoObject* wrapper = GetManagedWrapper(&font);
    if (wrapper == nullptr)
        return;
    MonoClass* klass = scripting->GetTypeRegistry().FindClass("KorvaEngine", "Font");
    if (klass == nullptr)
        return;
    ScriptingMethod* method = scripting->GetMethodRegistry().GetMethod(klass, "InvokeFontTextureRebuildCallback_Internal", 0);
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.target = wrapper;
    invocation.logContext = &font;
    invocation.Invoke();
}
}  // namespace

void RegisterFontInternalCalls()
{
    RegisterInternalCalls(kFontCalls);
    Font::SetTextureRebuiltHook(&InvokeTextureRebuildCallback);
}
