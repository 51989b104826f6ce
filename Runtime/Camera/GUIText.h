#pragma once
// The text element of the screen-space GUI: one string laid out by the shared text layout, placed
// by its transform in viewport units (plus a pixel offset when pixel-correct) and anchored at one
// of nine points of the text block.
#include <string>
#include <utility>

#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeUtility.h"

class Font;
class Material;
class TextMeshGenerator;

class GUIText : public GUIElement
{
    REGISTER_DERIVED_CLASS(GUIText, GUIElement, 132)
    DECLARE_OBJECT_SERIALIZE()

public:
    GUIText(MemLabelId label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    static void CleanupClass();

    void ResetToDefaults() override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // The font and material drawn with: their own, the font's default material, else the built-in
    // "Arial.ttf" and its material; both null when the default font or its material is missing.
    std::pair<Font*, Material*> GetFontAndMaterial();
    Font* GetFont();
    void SetFont(Font* font);
    // Scripts store a font's instance ID unchecked.
    void SetFontInstanceID(int instanceID) { m_Font = PPtr<Font>::FromInstanceID(instanceID); }
    Material* GetMaterial() { return GetFontAndMaterial().second; }
    void SetMaterial(Material* material);
    int GetMaterialInstanceID() const { return m_Material.GetInstanceID(); }

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    int GetAlignment() const { return m_Alignment; }
    void SetAlignment(int alignment) { m_Alignment = SInt16(alignment); }
    int GetAnchor() const { return m_Anchor; }
    void SetAnchor(int anchor) { m_Anchor = SInt16(anchor); }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size) { m_TabSize = size; }
    bool GetPixelCorrect() const { return m_PixelCorrect; }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect; }
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText) { m_RichText = richText; }
    const Vector2f& GetPixelOffset() const { return m_PixelOffset; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    int GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int style) { m_FontStyle = style; }
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }

    // The built-in default font is looked up again after this (class cleanup).
    static void ForgetDefaultFont();

private:
    TextMeshGenerator* GetTextMeshGenerator(Font* font) const;
    // The anchor's offset of the laid-out block (w x h): x 0, -w/2, -w; y 0, h/2, h.
    Vector2f GetAnchorOffset(const TextMeshGenerator& generator) const;

    std::string m_Text;
    SInt16 m_Alignment = 0;
    SInt16 m_Anchor = 0;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    bool m_PixelCorrect = true;
    bool m_RichText = true;
    Vector2f m_PixelOffset{0.0f, 0.0f};
    int m_FontSize = 0;
    int m_FontStyle = 0;
    ColorRGBA32 m_Color{255, 255, 255, 255};
    PPtr<Font> m_Font;
    PPtr<Material> m_Material;
};

template <class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", 2048);
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor", 2048);
    transfer.Transfer(m_Alignment, "m_Alignment", 2048);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset", 0x200000);
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    // A "ColorRGBA" of one UInt32 "rgba" holding the four bytes.
    UInt32 rgba = m_Color.GetUInt32();
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer("m_Color", "ColorRGBA", reinterpret_cast<char*>(&m_Color), 0);
        transfer.TransferWithTypeString(rgba, "rgba", "UInt32", 0);
        transfer.EndTransfer();
    }
    else
        transfer.Transfer(rgba, "m_Color");
    if constexpr (TransferFunction::IsReading())
        m_Color = ColorRGBA32::FromUInt32(rgba);
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
}
