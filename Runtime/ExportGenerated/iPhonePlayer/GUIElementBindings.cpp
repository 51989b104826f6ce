// Internal calls of KorvaEngine.GUIElement, GUITexture, GUIText and GUILayer.
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUIText.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// The camera's pixel rectangle without the window offset; the whole window without a camera.
Rectf CameraRect(MonoObject* camera)
{
    if (Camera* native = ManagedWrapperToNative<Camera>(camera))
        return native->GetPixelRect(true);
    const Rectf window = GetRenderManager().GetWindowRect();
    return Rectf(0, 0, window.width, window.height);
}

// --- GUIElement, GUILayer ---
mono_bool GUIElement_HitTest(MonoObject* self, const Vector3f* position, MonoObject* camera)
{
    GUIElement& element = *ManagedWrapperToNativeOrThrow<GUIElement>(self);
    return element.HitTest(Vector2f(position->x, position->y), CameraRect(camera));
}

Rectf GUIElement_GetScreenRect(MonoObject* self, MonoObject* camera)
{
    return ManagedWrapperToNativeOrThrow<GUIElement>(self)->GetScreenRect(CameraRect(camera));
}

MonoObject* GUILayer_HitTest(MonoObject* self, const Vector3f* position)
{
    GUILayer& layer = *ManagedWrapperToNativeOrThrow<GUILayer>(self);
    return GetManagedWrapper(layer.HitTest(Vector2f(position->x, position->y)));
}

// --- GUITexture ---
GUITexture& Texture(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<GUITexture>(self);
}

void GUITexture_INTERNAL_get_color(MonoObject* self, ColorRGBAf* color) { *color = Texture(self).GetColor(); }
void GUITexture_INTERNAL_set_color(MonoObject* self, const ColorRGBAf* color) { Texture(self).SetColor(*color); }
MonoObject* GUITexture_get_texture(MonoObject* self) { return GetManagedWrapper(Texture(self).GetTexture()); }
void GUITexture_set_texture(MonoObject* self, MonoObject* texture)
{
    GUITexture& element = Texture(self);
    element.SetTexture(ManagedWrapperToNative<::Texture>(texture));
}
void GUITexture_INTERNAL_get_pixelInset(MonoObject* self, Rectf* inset) { *inset = Texture(self).GetPixelInset(); }
void GUITexture_INTERNAL_set_pixelInset(MonoObject* self, const Rectf* inset) { Texture(self).SetPixelInset(*inset); }

MonoObject* GUITexture_get_border(MonoObject* self)
{
    GUITexture& element = Texture(self);
    MonoObject* border = NewManagedObject(GetScriptingManager().GetCommonClasses().rectOffset);
    if (border == nullptr)
        return nullptr;
    RectOffset* offset = new RectOffset();
    offset->m_Left = element.GetLeftBorder();
    offset->m_Right = element.GetRightBorder();
    offset->m_Top = element.GetTopBorder();
    offset->m_Bottom = element.GetBottomBorder();
    reinterpret_cast<ManagedValueWrapper<RectOffset>*>(border)->m_Ptr = AdoptManagedOwnedValue(offset);
    return border;
}

void GUITexture_set_border(MonoObject* self, MonoObject* border)
{
    GUITexture& element = Texture(self);
    const RectOffset* offset = GetWrappedNativeValue<RectOffset>(border);
    if (offset == nullptr)
        RaiseBareNullReferenceException();
    element.SetBorders(offset->m_Left, offset->m_Right, offset->m_Top, offset->m_Bottom);
}

// --- GUIText ---
GUIText& Text(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<GUIText>(self);
}

MonoString* GUIText_get_text(MonoObject* self) { return CreateManagedStringFromStd(Text(self).GetText()); }
void GUIText_set_text(MonoObject* self, MonoString* text) { Text(self).SetText(ManagedStringArgToStdString(text)); }

// The text's own copy of what it draws with, kept as its material so that changes to it touch
// this text alone.
MonoObject* GUIText_get_material(MonoObject* self)
{
    GUIText& text = Text(self);
    Material* material = text.GetMaterial();
    if (material == nullptr)
        material = static_cast<Material*>(GetBuiltinResources().GetResource(Material::kClassID, "Font.mat"));
    if (material == nullptr)
        return nullptr;
    Material* own = Material::GetInstantiatedMaterial(material, &text);
    if (own != nullptr && own->GetInstanceID() != text.GetMaterialInstanceID())
        text.SetMaterial(own);
    return GetManagedWrapper(own);
}

void GUIText_set_material(MonoObject* self, MonoObject* material)
{
    GUIText& text = Text(self);
    text.SetMaterial(ManagedWrapperToNative<Material>(material));
}

void GUIText_Internal_GetPixelOffset(MonoObject* self, Vector2f* offset) { *offset = Text(self).GetPixelOffset(); }
void GUIText_INTERNAL_CALL_Internal_SetPixelOffset(MonoObject* self, const Vector2f* offset)
{
    Text(self).SetPixelOffset(*offset);
}
MonoObject* GUIText_get_font(MonoObject* self) { return GetManagedWrapper(Text(self).GetFont()); }
// Stored as the instance ID the script hands over, unchecked.
void GUIText_set_font(MonoObject* self, MonoObject* font)
{
    Text(self).SetFontInstanceID(GetManagedObjectInstanceID(font));
}
int GUIText_get_alignment(MonoObject* self) { return Text(self).GetAlignment(); }
void GUIText_set_alignment(MonoObject* self, int alignment) { Text(self).SetAlignment(alignment); }
int GUIText_get_anchor(MonoObject* self) { return Text(self).GetAnchor(); }
void GUIText_set_anchor(MonoObject* self, int anchor) { Text(self).SetAnchor(anchor); }
float GUIText_get_lineSpacing(MonoObject* self) { return Text(self).GetLineSpacing(); }
void GUIText_set_lineSpacing(MonoObject* self, float spacing) { Text(self).SetLineSpacing(spacing); }
float GUIText_get_tabSize(MonoObject* self) { return Text(self).GetTabSize(); }
void GUIText_set_tabSize(MonoObject* self, float size) { Text(self).SetTabSize(size); }
int GUIText_get_fontSize(MonoObject* self) { return Text(self).GetFontSize(); }
void GUIText_set_fontSize(MonoObject* self, int size) { Text(self).SetFontSize(size); }
int GUIText_get_fontStyle(MonoObject* self) { return Text(self).GetFontStyle(); }
void GUIText_set_fontStyle(MonoObject* self, int style) { Text(self).SetFontStyle(style); }
mono_bool GUIText_get_richText(MonoObject* self) { return Text(self).GetRichText(); }
void GUIText_set_richText(MonoObject* self, mono_bool richText) { Text(self).SetRichText(richText); }

void GUIText_INTERNAL_get_color(MonoObject* self, ColorRGBAf* color)
{
    const ColorRGBA32 stored = Text(self).GetColor();
    *color = ColorRGBAf(stored.r / 255.0f, stored.g / 255.0f, stored.b / 255.0f, stored.a / 255.0f);
}

// Clamped into 0..1 (NaN to 0) and rounded to bytes.
void GUIText_INTERNAL_set_color(MonoObject* self, const ColorRGBAf* color) { Text(self).SetColor(ColorRGBA32(*color)); }

#define GUITEXTURE_CALL(name) KORVA_ICALL("KorvaEngine.GUITexture::" #name, GUITexture_##name)
#define GUITEXT_CALL(name) KORVA_ICALL("KorvaEngine.GUIText::" #name, GUIText_##name)
const InternalCall kGUIElementCalls[] = {
    KORVA_ICALL("KorvaEngine.GUIElement::INTERNAL_CALL_HitTest", GUIElement_HitTest),
    KORVA_ICALL("KorvaEngine.GUIElement::GetScreenRect", GUIElement_GetScreenRect),
    KORVA_ICALL("KorvaEngine.GUILayer::INTERNAL_CALL_HitTest", GUILayer_HitTest),
    GUITEXTURE_CALL(INTERNAL_get_color),
    GUITEXTURE_CALL(INTERNAL_set_color),
    GUITEXTURE_CALL(get_texture),
    GUITEXTURE_CALL(set_texture),
    GUITEXTURE_CALL(INTERNAL_get_pixelInset),
    GUITEXTURE_CALL(INTERNAL_set_pixelInset),
    GUITEXTURE_CALL(get_border),
    GUITEXTURE_CALL(set_border),
    GUITEXT_CALL(get_text),
    GUITEXT_CALL(set_text),
    GUITEXT_CALL(get_material),
    GUITEXT_CALL(set_material),
    GUITEXT_CALL(Internal_GetPixelOffset),
    GUITEXT_CALL(INTERNAL_CALL_Internal_SetPixelOffset),
    GUITEXT_CALL(get_font),
    GUITEXT_CALL(set_font),
    GUITEXT_CALL(get_alignment),
    GUITEXT_CALL(set_alignment),
    GUITEXT_CALL(get_anchor),
    GUITEXT_CALL(set_anchor),
    GUITEXT_CALL(get_lineSpacing),
    GUITEXT_CALL(set_lineSpacing),
    GUITEXT_CALL(get_tabSize),
    GUITEXT_CALL(set_tabSize),
    GUITEXT_CALL(get_fontSize),
    GUITEXT_CALL(set_fontSize),
    GUITEXT_CALL(get_fontStyle),
    GUITEXT_CALL(set_fontStyle),
    GUITEXT_CALL(get_richText),
    GUITEXT_CALL(set_richText),
    GUITEXT_CALL(INTERNAL_get_color),
    GUITEXT_CALL(INTERNAL_set_color),
};
#undef GUITEXTURE_CALL
#undef GUITEXT_CALL
}  // namespace

void RegisterGUIElementInternalCalls()
{
    RegisterInternalCalls(kGUIElementCalls);
}
