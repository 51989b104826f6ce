/*
 * Lays out one string and either measures it in window pixels or draws it. Both paths pick a font,
 * falling back to a built-in one whose instance ID sits in state shared by all texts, then get a
 * text mesh and shift it by the anchor. Pixel-correct texts are placed from a rounded pixel
 * position, while the others are scaled by the transform in viewport units. The two branches of
 * GetScreenRect mirror those of RenderGUIElement, so a change to one placement formula needs the
 * same change in the other.
 */
#include "Runtime/Camera/GUIText.h"

#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/DeviceMatricesState.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/TextMeshGenerator.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(GUIText, false)
IMPLEMENT_OBJECT_SERIALIZE(GUIText)

namespace
{
// The built-in default font (an instance ID) once looked up; the lookup and its messages happen once.
int gDefaultFont = 0;
// Kept apart from the ID so that a failed lookup, which leaves the ID at 0, is not tried again on
// the next draw.
bool gDefaultFontLookedUp = false;

float RoundPixel(float value)
{
    // Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
    return std::floor(value + 0.5f);
}

Vector3f WorldPosition(const GUIText& text)
{
    const Transform* transform = text.GetGameObject().GetTransformPtr();
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

Vector3f LossyScale(const GUIText& text)
{
    const Transform* transform = text.GetGameObject().GetTransformPtr();
    // A scale of one keeps the size of a text without a transform; zero would collapse it.
    return transform != nullptr ? transform->GetLossyScale() : Vector3f(1, 1, 1);
}
}

void GUIText::CleanupClass()
{
    ForgetDefaultFont();
}

void GUIText::ForgetDefaultFont()
{
    gDefaultFont = 0;
    // Must be cleared with the ID: left set, the lookup would be skipped and the ID would stay 0.
    gDefaultFontLookedUp = false;
}

// Text, font, material, colour, font size, font style and rich text keep their values.
void GUIText::ResetToDefaults()
{
    GUIElement::ResetToDefaults();
    m_PixelCorrect = true;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = Vector2f(0.0f, 0.0f);
}

std::pair<Font*, Material*> GUIText::GetFontAndMaterial()
{
    Font* font = m_Font.Get();
    Material* material = m_Material.Get();
    if (font != nullptr && material == nullptr)
        material = font->GetMaterial().Get();
    // A complete pair returns here, so such a text never triggers the built-in font lookup.
    if (font != nullptr && material != nullptr)
        return {font, material};
    if (!gDefaultFontLookedUp)
    {
        gDefaultFontLookedUp = true;
        Font* builtin = static_cast<Font*>(GetBuiltinResources().GetResource(Font::kClassID, "Arial.ttf"));
        if (builtin == nullptr)
        {
            LogString("Couldn't load default font!");
            return {nullptr, nullptr};
        }
        gDefaultFont = builtin->GetInstanceID();
        if (builtin->GetMaterial().Get() == nullptr)
        {
            LogString("Couldn't load default font material!");
            return {nullptr, nullptr};
        }
    }
    Font* defaultFont = PPtr<Font>::FromInstanceID(gDefaultFont).Get();
    if (font == nullptr)
        font = defaultFont;
    // Font and material fall back separately: a text with its own material but no font keeps that
    // material and borrows only the default font.
    if (material == nullptr && defaultFont != nullptr)
        material = defaultFont->GetMaterial().Get();
    return {font, material};
}

Font* GUIText::GetFont()
{
    if (Font* font = m_Font.Get())
        return font;
    if (!gDefaultFontLookedUp)
    {
        gDefaultFontLookedUp = true;
        if (Font* builtin = static_cast<Font*>(GetBuiltinResources().GetResource(Font::kClassID, "Arial.ttf")))
            gDefaultFont = builtin->GetInstanceID();
    }
    return PPtr<Font>::FromInstanceID(gDefaultFont).Get();
}

void GUIText::SetFont(Font* font)
{
    // Null is stored as ID 0, after which the getters fall back to the default font.
    m_Font = PPtr<Font>::FromInstanceID(font != nullptr ? font->GetInstanceID() : 0);
}

void GUIText::SetMaterial(Material* material)
{
    m_Material = PPtr<Material>::FromInstanceID(material != nullptr ? material->GetInstanceID() : 0);
}

TextMeshGenerator* GUIText::GetTextMeshGenerator(Font* font) const
{
    return TextMeshGenerator::Get(UTF16String(m_Text.c_str()), font, m_Anchor, m_Alignment, 0.0f, m_TabSize,
                                  m_LineSpacing, m_RichText, m_PixelCorrect, m_Color, m_FontSize, m_FontStyle);
}

Vector2f GUIText::GetAnchorOffset(const TextMeshGenerator& generator) const
{
    const Rectf& text = generator.GetTextRect();
    return generator.GetAlignmentOffset(Rectf(0.0f, 0.0f, -text.width, 2.0f * text.height));
}

Rectf GUIText::GetScreenRect(const Rectf&)
{
    if (m_Text.empty())
        return Rectf(0, 0, 0, 0);
    Font* font = GetFontAndMaterial().first;
    if (font == nullptr)
        return Rectf(0, 0, 0, 0);
    const TextMeshGenerator& generator = *GetTextMeshGenerator(font);
    const float w = generator.GetTextRect().width, h = generator.GetTextRect().height;
    const Vector2f anchor = GetAnchorOffset(generator);
    // The window's size, not the camera's: texts are placed on the whole screen.
    const Rectf window = GetRenderManager().GetWindowRect();
    const Vector3f p = WorldPosition(*this);
    Rectf r;
    if (m_PixelCorrect)
    {
        // The position is rounded before the anchor is added. In an 800 x 600 window, position
        // (0.5, 0.5), no offset, anchor offset (0, 0) and a 100 x 20 block give (400, 280, 100,
        // 20): y runs up, so the block hangs below its point.
        const float x = RoundPixel(window.width * p.x + m_PixelOffset.x);
        const float y = RoundPixel(window.height * p.y + m_PixelOffset.y);
        r = Rectf(x + anchor.x, y + anchor.y - h, w, h);
    }
    else
    {
        const float k = font->GetPixelScale() * 0.05f;
        const Vector3f s = LossyScale(*this);
        const float sx = k * s.x, sy = k * s.y;
        r = Rectf((p.x + sx * anchor.x) * window.width, (p.y + sy * anchor.y - sy * h) * window.height,
                  w * sx * window.width, h * sy * window.height);
    }
    // A negative y scale turns the height negative: y 300 with height -20 becomes y 280 with
    // height 20.
    if (r.height < 0.0f)
    {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    if (m_Text.empty())
        return;
    const auto [font, material] = GetFontAndMaterial();
    if (font == nullptr || material == nullptr)
        return;
    TextMeshGenerator& generator = *GetTextMeshGenerator(font);
    GfxDevice& device = GetGfxDevice();
    DeviceMVPMatricesState saved;
    const float w = generator.GetTextRect().width;
    Vector2f anchor = GetAnchorOffset(generator);
    // The mesh of a centred or right-aligned text starts left of its block.
    if (m_Alignment == 1)
        anchor.x += m_PixelCorrect ? RoundPixel(w * 0.5f) : w * 0.5f;
    else if (m_Alignment == 2)
        anchor.x += w;
    const Vector3f p = WorldPosition(*this);
    Matrix4x4f view;
    if (m_PixelCorrect)
    {
        LoadPixelMatrix(Rectf(0, 0, cameraRect.width, cameraRect.height), true, false);
        const float x = RoundPixel(cameraRect.width * p.x + m_PixelOffset.x);
        const float y = RoundPixel(cameraRect.height * p.y + m_PixelOffset.y);
        view.SetTranslate(Vector3f(x, y, 0.0f));
        view.Scale(Vector3f(1.0f, -1.0f, 1.0f));
        // The scale above flips y, so the anchor is negated to cancel the flip. With y 300 and
        // anchor.y 20, the mesh origin goes to -20, then 20, then 320, the top edge that
        // GetScreenRect arrives at.
        view.Translate(Vector3f(anchor.x, -anchor.y, 0.0f));
    }
    else
    {
        Matrix4x4f projection;
        projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        device.SetProjectionMatrix(projection);
        const float k = font->GetPixelScale() * 0.05f;
        const Vector3f s = LossyScale(*this);
        // The flip is folded into sy, so subtracting sy * anchor.y below still moves the text up
        // for a positive anchor.
        const float sx = k * s.x, sy = -k * s.y;
        view.SetTranslate(Vector3f(p.x + sx * anchor.x, p.y - sy * anchor.y, 0.0f));
        view.Scale(Vector3f(sx, sy, 1.0f));
    }
    device.SetViewMatrix(view.GetPtr());
    // The scene's last object matrix must not move the text.
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity.GetPtr());
    const int passCount = material->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
    {
        if (const ChannelAssigns* channels = material->SetPass(pass, 0))
            generator.Render(*channels);
    }
}
