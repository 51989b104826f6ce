#pragma once
// A textured screen rectangle with optional unscaled borders (a nine-slice), placed by its
// transform in viewport units plus a pixel inset, and the immediate draw of the same rectangle
// that Graphics.DrawTexture and the immediate-mode GUI use.
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"

class Material;
class PropertySheet;
class Shader;
class Texture;

class GUITexture : public GUIElement
{
    REGISTER_DERIVED_CLASS(GUITexture, GUIElement, 131)
    DECLARE_OBJECT_SERIALIZE()

public:
    GUITexture(MemLabelId label, ObjectCreationMode mode);
    ~GUITexture() override;
    static void CleanupClass();

    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override { return CalculateScreenRect(cameraRect); }
    Rectf CalculateScreenRect(const Rectf& cameraRect) const;
    // Draws the nine-slice grid over the rectangle in the current matrices.
    void DrawTexture(const Rectf& screenRect);

    void SetTexture(Texture* texture);
    Texture* GetTexture() const;
    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    int GetLeftBorder() const { return m_LeftBorder; }
    int GetRightBorder() const { return m_RightBorder; }
    int GetTopBorder() const { return m_TopBorder; }
    int GetBottomBorder() const { return m_BottomBorder; }
    void SetBorders(int left, int right, int top, int bottom);
    // The element's own sheet holding _MainTex; null until a texture was set.
    PropertySheet* GetPropertySheet() const { return m_Sheet; }

    // The shared material of the built-in GUI texture shader, made on first use; null when the
    // shader is not among the built-in resources.
    static Material* GetGUITextureMaterial();

private:
    void BuildPropertySheet();

    int m_LeftBorder = 0;
    int m_RightBorder = 0;
    int m_TopBorder = 0;
    int m_BottomBorder = 0;
    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color{0.5f, 0.5f, 0.5f, 0.5f};
    Rectf m_PixelInset{0, 0, 0, 0};
    PropertySheet* m_Sheet = nullptr;  // one reference
    int m_CachedWidth = 0;
    int m_CachedHeight = 0;
    int m_CachedMipReduction = 0;
};

// Immediate rectangle in GUI coordinates (y down) with the caller's matrices: four vertices
// without borders, a nine-slice with them. material null: the shared GUI texture material.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder,
                    int rightBorder, int topBorder, int bottomBorder, ColorRGBA32 color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
                    int bottomBorder, ColorRGBA32 color, Material* material);
// Sets _MainTex of the sheet to the texture, with the scale that maps its data into a padded
// non-power-of-two texture where the device needs one.
void SetupGUITextureSheet(PropertySheet& sheet, Texture& texture);

// The 54 indices of the nine-slice grid of 16 vertices.
extern const UInt16 kNineSliceIndices[54];

// The vertex of both GUI rectangles: position, colour, one texture coordinate (channel mask 13).
struct GUIQuadVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};

// A GUITexture's nine-slice grid, rows bottom to top (y up), for a texture of tw x th texels.
void BuildGUITextureGrid(const Rectf& screenRect, float tw, float th, int left, int right, int top, int bottom,
                         ColorRGBA32 color, GUIQuadVertex out[16]);
// DrawGUITexture's vertices (rectangle y down): 4 without borders, else the 16 of the grid
// from the rectangle's bottom edge up. Answers the count.
int BuildDrawGUITextureVertices(const Rectf& screenRect, float tw, float th, const Rectf& sourceRect, int left,
                                int right, int top, int bottom, ColorRGBA32 color, GUIQuadVertex out[16]);

template <class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", 2048);
    transfer.Transfer(m_Color, "m_Color", 2048 | 0x200000);
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}
