#pragma once
// A string as a mesh in the world: laid out with a font by the text layout, scaled and anchored
// into a private mesh that the MeshRenderer of the same game object draws with the font's
// material. Every effective property change rebuilds the mesh at once; nothing is rebuilt per
// frame.
#include <string>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/SerializeUtility.h"

class Font;
class Mesh;

class TextMesh : public Component
{
    REGISTER_DERIVED_CLASS(TextMesh, Component, 102)
    DECLARE_OBJECT_SERIALIZE()

public:
    TextMesh(MemLabelId label, ObjectCreationMode mode);
    ~TextMesh() override;
    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void ResetToDefaults() override;

    // The private mesh, made on first use.
    Mesh* GetMesh();
    // m_Font when it resolves, else the built-in "Arial.ttf"; null when neither exists.
    Font* GetFont() const;
    PPtr<Font> GetFontReference() const { return m_Font; }

    const std::string& GetText() const { return m_Text; }
    int GetFontSize() const { return m_FontSize; }
    int GetFontStyle() const { return m_FontStyle; }
    int GetAlignment() const { return m_Alignment; }
    float GetOffsetZ() const { return m_OffsetZ; }
    int GetAnchor() const { return m_Anchor; }
    float GetCharacterSize() const { return m_CharacterSize; }
    float GetLineSpacing() const { return m_LineSpacing; }
    float GetTabSize() const { return m_TabSize; }
    bool GetRichText() const { return m_RichText; }
    ColorRGBA32 GetColor() const { return m_Color; }

    // Each stores the value and rebuilds only when it differs from the stored one.
    void SetText(const std::string& text);
    void SetFont(PPtr<Font> font);
    void SetFontSize(int size);
    void SetFontStyle(int style);
    void SetAlignment(int alignment);
    void SetOffsetZ(float offset);
    void SetAnchor(int anchor);
    void SetCharacterSize(float size);
    void SetLineSpacing(float spacing);
    void SetTabSize(float size);
    void SetRichText(bool richText);
    void SetColor(ColorRGBA32 color);
    // The colour as scripts see it: each byte / 255; written clamped into 0..1 (negative and
    // not-a-number give 0) and stored as value x 255 + 0.5, truncated.
    ColorRGBAf GetColorFloat() const;
    void SetColorFloat(const ColorRGBAf& color);

    // Lays the text out again into the private mesh and hands it to the MeshRenderer.
    void ApplyToMesh();
    // Hands the private mesh to a MeshRenderer of the game object (load, OnDidAddComponent).
    void SetupMeshRenderer();
    void DidAddComponent();

private:
    std::string m_Text;
    PPtr<Font> m_Font;
    float m_OffsetZ = 0.0f;
    short m_Alignment = 0;
    short m_Anchor = 0;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);
    bool m_RichText = true;
    Mesh* m_Mesh = nullptr;
};

template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Align();
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_Font, "m_Font");
    // A "ColorRGBA" of one UInt32 "rgba" holding the four bytes.
    UInt32 rgba = m_Color.GetUInt32();
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer("m_Color", "ColorRGBA", reinterpret_cast<char*>(&m_Color), kHideInEditorMask);
        transfer.TransferWithTypeString(rgba, "rgba", "UInt32", kHideInEditorMask);
        transfer.EndTransfer();
    }
    else
        transfer.Transfer(rgba, "m_Color");
    if constexpr (TransferFunction::IsReading())
        m_Color = ColorRGBA32::FromUInt32(rgba);
}
