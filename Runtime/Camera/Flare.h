#pragma once
// The lens-flare asset: sprites (elements) placed on the line from a bright point through the
// centre of the view, each taking one image of a shared texture divided by a layout.
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"

class ChannelAssigns;
class Texture;
struct GUIQuadVertex;

struct FlareElement
{
    UInt32 m_ImageIndex = 0;
    float m_Position = 0.0f;  // 0 at the flare, 1 at the view centre, beyond it past 1
    float m_Size = 0.5f;
    ColorRGBAf m_Color{1, 1, 1, 0};
    bool m_UseLightColor = true;
    bool m_Rotate = false;
    bool m_Zoom = true;
    bool m_Fade = true;

    static const char* GetTypeString() { return "FlareElement"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ImageIndex, "m_ImageIndex", 2048);
        transfer.Transfer(m_Position, "m_Position", 2048);
        transfer.Transfer(m_Size, "m_Size", 2048);
        transfer.Transfer(m_Color, "m_Color", 2048);
        transfer.Transfer(m_UseLightColor, "m_UseLightColor");
        transfer.Transfer(m_Rotate, "m_Rotate");
        transfer.Transfer(m_Zoom, "m_Zoom");
        transfer.Transfer(m_Fade, "m_Fade");
    }
};

// One image of a layout: u across, t down from the top of the texture.
struct FlareImageRect
{
    float u0, u1, t0, t1;
};

class Flare : public NamedObject
{
    REGISTER_DERIVED_CLASS(Flare, NamedObject, 121)
    DECLARE_OBJECT_SERIALIZE()

public:
    Flare(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), m_Elements(1) {}

    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;

    // The rectangle of image `index` in `layout`, inset by the half-texel values; an index the
    // layout does not have lies outside the texture.
    static FlareImageRect GetImageRect(int layout, UInt32 index, float halfTexelX, float halfTexelY);

    // The quads of every element (4 vertices each) for the flare at a camera-space position,
    // fog left aside.
    void BuildVertices(const Vector3f& position, float brightness, const ColorRGBAf& lightColor, GUIQuadVertex* out);
    // Draws the elements as one quad chunk with the pass already set up.
    void Draw(const Vector3f& position, float brightness, const ColorRGBAf& lightColor, const ChannelAssigns& channels);

    std::vector<FlareElement>& GetElements() { return m_Elements; }
    const std::vector<FlareElement>& GetElements() const { return m_Elements; }
    Texture* GetTexture() const;
    int GetTextureID() const { return m_FlareTexture.GetInstanceID(); }
    void SetTexture(Texture* texture);
    int GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int layout) { m_TextureLayout = layout; }
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool useFog) { m_UseFog = useFog; }

private:
    void ComputeHalfTexel();

    std::vector<FlareElement> m_Elements;
    PPtr<Texture> m_FlareTexture;
    int m_TextureLayout = 0;
    bool m_UseFog = true;
    float m_HalfTexelX = -1.0f;
    float m_HalfTexelY = -1.0f;
};

template <class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FlareTexture, "m_FlareTexture", 2048);
    transfer.Transfer(m_TextureLayout, "m_TextureLayout", 2048);
    transfer.Transfer(m_Elements, "m_Elements", 2048);
    transfer.Transfer(m_UseFog, "m_UseFog");
    transfer.Align();
}
