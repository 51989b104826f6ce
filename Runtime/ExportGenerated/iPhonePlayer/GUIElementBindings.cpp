// Internal calls of KorvaEngine.GUIElement, GUITexture and GUILayer.
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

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
    reinterpret_cast<ManagedValueWrapper<RectOffset>*>(border)->m_Ptr = offset;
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

#define GUITEXTURE_CALL(name) KORVA_ICALL("KorvaEngine.GUITexture::" #name, GUITexture_##name)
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
};
#undef GUITEXTURE_CALL
}  // namespace

void RegisterGUIElementInternalCalls()
{
    RegisterInternalCalls(kGUIElementCalls);
}
