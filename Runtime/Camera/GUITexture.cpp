/*
 * Draws textured rectangles, either as a scene element or immediately for a caller. The element
 * keeps its own property sheet with the texture and its scale, rebuilt when the texture is set or
 * found to have changed size at render time; it then sets pixel matrices and draws a 16-vertex
 * grid. The immediate functions leave the matrices to the caller and write the texture into the
 * sheet of the material they draw with. Both paths get a chunk of the device's dynamic vertex
 * buffer, fill it, release it with the counts used, and only then draw it once per usable pass.
 */
#include "Runtime/Camera/GUITexture.h"

#include <algorithm>

#include "External/facetry/Library/PropertySheet.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/BuiltinMaterial.h"
#include "Runtime/Camera/DeviceMatricesState.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VBO.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(GUITexture, false)
IMPLEMENT_OBJECT_SERIALIZE(GUITexture)

const UInt16 kNineSliceIndices[54] = {
    0, 4, 1, 1, 4, 5,  1, 5, 2,   2, 5, 6,   2, 6, 3,   3, 6, 7,
    4, 8, 5, 5, 8, 9,  5, 9, 6,   6, 9, 10,  6, 10, 7,  7, 10, 11,
    8, 12, 9, 9, 12, 13, 9, 13, 10, 10, 13, 14, 10, 14, 11, 11, 14, 15,
};

namespace
{
constexpr UInt32 kQuadChannels = kShaderChannelsVertex | kShaderChannelsColor | kShaderChannelsTexCoord0;
// Both triangles share the edge 1-2 and wind like the grid's cells: bottom left, top left, bottom
// right.
const UInt16 kQuadIndices[6] = {0, 2, 1, 1, 2, 3};

// Vertices are written straight into the buffer, so the struct must be packed as the channels are:
// 12 bytes of position, 4 of colour and 8 of texture coordinate.
static_assert(sizeof(GUIQuadVertex) == 24);

// The shared material of the GUI texture shader (an instance ID; 0 until first use).
int gGUITextureMaterial = 0;

const FastPropertyName& MainTexName()
{
    static const FastPropertyName name("_MainTex");
    return name;
}

bool IsPowerOfTwoOrZero(int value)
{
    // Clearing the lowest set bit leaves nothing for a power of two: 64 & 63 is 0, but 96 & 95 is
    // 64. Zero passes, so sizes not cached yet count as needing no padding.
    return value <= 0 || (value & (value - 1)) == 0;
}

int MipReduction(const Texture& texture)
{
    // Textures without mip maps report 0, so a change of the limit does not make their sheets
    // rebuild.
    return texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0;
}

// Data size over the padded device size, both reduced by the master texture limit for mip-mapped textures.
Vector2f PaddedScale(const Texture& texture)
{
    // The mask and the cap keep the shift within 0 to 31, the valid range for a 32-bit int.
    const int shift = std::min(texture.HasMipMap() ? (Texture::GetMasterTextureLimit() & 0xFF) : 0, 31);
    auto axis = [shift](int data, int gl) {
        // Both sizes are shifted before dividing because the reduced sizes are whole numbers: 101
        // in 128 with a shift of 1 is 50 / 64 = 0.78125, not 101 / 128. A device size shifted down
        // to nothing gives 1 instead of a division by zero.
        return (gl >> shift) < 1 ? 1.0f : float(data >> shift) / float(gl >> shift);
    };
    return Vector2f(axis(texture.GetDataWidth(), texture.GetGLWidth()), axis(texture.GetDataHeight(), texture.GetGLHeight()));
}

void WriteGrid(GUIQuadVertex* out, const float xs[4], const float us[4], const float ys[4], const float vs[4],
               ColorRGBA32 color)
{
    // Row-major order is what kNineSliceIndices relies on: row 1, column 2 is vertex 6, and the
    // first cell joins vertices 0, 1, 4 and 5.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out[row * 4 + column] = GUIQuadVertex{xs[column], ys[row], 0.0f, color, us[column], vs[row]};
}
}

void BuildGUITextureGrid(const Rectf& screenRect, float tw, float th, int left, int right, int top, int bottom,
                         ColorRGBA32 color, GUIQuadVertex out[16])
{
    // The two edges are rounded, not the width, so rectangles that meet at one coordinate still
    // meet after rounding.
    const float x0 = float(RoundGUIEdge(screenRect.x)), x1 = float(RoundGUIEdge(screenRect.x + screenRect.width));
    const float y0 = float(RoundGUIEdge(screenRect.y)), y1 = float(RoundGUIEdge(screenRect.y + screenRect.height));
    // Borders are not clamped: wider than the rectangle they fold the grid over.
    const float xs[4] = {x0, x0 + left, x1 - right, x1};
    // Dividing by the texture size gives a border one texel per pixel, and only the middle
    // stretches. With x from 10 to 110, borders of 8 and tw 64, xs is 10, 18, 102, 110 and us is
    // 0, 0.125, 0.875, 1. Both tw and th must be nonzero.
    const float us[4] = {0.0f, left / tw, 1.0f - right / tw, 1.0f};
    const float ys[4] = {y0, y0 + bottom, y1 - top, y1};
    const float vs[4] = {0.0f, bottom / th, 1.0f - top / th, 1.0f};
    WriteGrid(out, xs, us, ys, vs, color);
}

int BuildDrawGUITextureVertices(const Rectf& screenRect, float tw, float th, const Rectf& sourceRect, int left,
                                int right, int top, int bottom, ColorRGBA32 color, GUIQuadVertex out[16])
{
    const float x0 = float(RoundGUIEdge(screenRect.x)), x1 = float(RoundGUIEdge(screenRect.x + screenRect.width));
    const float y0 = float(RoundGUIEdge(screenRect.y)), y1 = float(RoundGUIEdge(screenRect.y + screenRect.height));
    const float su = sourceRect.x, sv = sourceRect.y, sw = sourceRect.width, sh = sourceRect.height;
    if (left == 0 && right == 0 && top == 0 && bottom == 0)
    {
        // With y down, y1 is the bottom edge and takes the source's lowest v. The order matches
        // kQuadIndices: bottom left, bottom right, top left, top right.
        out[0] = GUIQuadVertex{x0, y1, 0.0f, color, su, sv};
        out[1] = GUIQuadVertex{x1, y1, 0.0f, color, su + sw, sv};
        out[2] = GUIQuadVertex{x0, y0, 0.0f, color, su, sv + sh};
        out[3] = GUIQuadVertex{x1, y0, 0.0f, color, su + sw, sv + sh};
        return 4;
    }
    const float xs[4] = {x0, x0 + left, x1 - right, x1};
    // Borders are measured inward from the source rectangle's edges: su 0.5, sw 0.5, borders of 8
    // and tw 64 give 0.5, 0.625, 0.875, 1.
    const float us[4] = {su, su + left / tw, su + sw - right / tw, su + sw};
    const float ys[4] = {y1, y1 - bottom, y0 + top, y0};
    const float vs[4] = {sv, sv + bottom / th, sv + sh - top / th, sv + sh};
    WriteGrid(out, xs, us, ys, vs, color);
    return 16;
}

// The cached sizes start at 0, so the first render with a texture of real size sees a difference
// and rebuilds the sheet.
GUITexture::GUITexture(MemLabelId label, ObjectCreationMode mode)
    : GUIElement(label, mode), m_CachedMipReduction(Texture::GetMasterTextureLimit())
{
}

GUITexture::~GUITexture()
{
    if (m_Sheet != nullptr)
        m_Sheet->Release();
}

void GUITexture::CleanupClass()
{
    gGUITextureMaterial = 0;
}

Material* GUITexture::GetGUITextureMaterial()
{
    return GetBuiltinShaderMaterial("Internal-GUITexture.shader", gGUITextureMaterial);
}

// Colour, borders and inset are read at draw time, so the sheet needs no rebuild here.
void GUITexture::ResetToDefaults()
{
    GUIElement::ResetToDefaults();
    m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
    m_PixelInset = Rectf(0, 0, 0, 0);
}

void GUITexture::AwakeFromLoad(int awakeMode)
{
    GUIElement::AwakeFromLoad(awakeMode);
    // After a load the cached sizes may still be 0, which yields a scale of 1; RenderGUIElement
    // then notices the real size and builds the sheet again.
    BuildPropertySheet();
}

Texture* GUITexture::GetTexture() const
{
    return m_Texture.Get();
}

void GUITexture::SetTexture(Texture* texture)
{
    if (texture != nullptr)
    {
        m_Texture = PPtr<Texture>::FromInstanceID(texture->GetInstanceID());
        // The cache must be filled before BuildPropertySheet, which tests these sizes and not the
        // texture's.
        m_CachedWidth = texture->GetDataWidth();
        m_CachedHeight = texture->GetDataHeight();
        m_CachedMipReduction = MipReduction(*texture);
    }
    else
    {
        // The rebuild below returns early without a texture and keeps the old sheet; drawing stops
        // on the null texture instead.
        m_Texture = PPtr<Texture>();
        m_CachedMipReduction = Texture::GetMasterTextureLimit();
    }
    BuildPropertySheet();
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    BuildPropertySheet();
}

void GUITexture::SetBorders(int left, int right, int top, int bottom)
{
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

void GUITexture::BuildPropertySheet()
{
    Material* material = GetGUITextureMaterial();
    Texture* texture = m_Texture.Get();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (texture == nullptr || shader == nullptr)
        return;
    PropertySheet* sheet = shader->MakeProperties();
    if (sheet == nullptr)
        return;
    // The old sheet is released only once a new one exists, so the early returns above leave the
    // element with its previous sheet. The new sheet's reference is taken over without adding
    // another.
    if (m_Sheet != nullptr)
        m_Sheet->Release();
    m_Sheet = sheet;
    sheet->SetTexture(MainTexName(), texture);
    const PropertySheet::TexEnvEntry* entry = sheet->GetTexEnvEntry(MainTexName());
    if (entry == nullptr || entry->texEnv == nullptr || entry->stVector == nullptr)
        return;
    Vector2f scale(1.0f, 1.0f);
    const bool powerOfTwo = IsPowerOfTwoOrZero(m_CachedWidth) && IsPowerOfTwoOrZero(m_CachedHeight);
    // Only a 2D texture with a size that is no power of two, on a device that does not allow it,
    // is padded. 100 x 64 data in a 128 x 64 device texture has a padded scale of (0.78125, 1),
    // which keeps the coordinates off the padding.
    if (texture->GetDimension() == kTexDim2D && !powerOfTwo && !IsNPOTTextureAllowed(texture->HasMipMap()))
    {
        const Vector2f padded = PaddedScale(*texture);
        scale = Vector2f(padded.x * texture->GetUVScaleX(), padded.y * texture->GetUVScaleY());
        entry->texEnv->SetTextureID(texture->GetTextureID(), scale.x, scale.y);
    }
    entry->texEnv->SetScale(scale.x, scale.y);
    entry->texEnv->SetOffset(0.0f, 0.0f);
}

Rectf GUITexture::CalculateScreenRect(const Rectf& cameraRect) const
{
    const Transform* transform = GetGameObject().GetTransformPtr();
    const Vector3f p = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    const Vector3f s = transform != nullptr ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    const float w = cameraRect.width, h = cameraRect.height;
    const Rectf& inset = m_PixelInset;
    Rectf r;
    // The position is the rectangle's centre and the scale its size, both as fractions of the
    // camera rectangle. The inset's x and y move it and its width and height extend it: at 800
    // pixels wide, p.x 0.5, s.x 0 and an inset x of -32 with width 64 give x 368 and width 64.
    r.x = w * (p.x - s.x * 0.5f) + inset.x;
    r.width = w * (p.x + s.x * 0.5f) + inset.x + inset.width - r.x;
    r.y = h * (p.y - s.y * 0.5f) + inset.y;
    r.height = h * (p.y + s.y * 0.5f) + inset.y + inset.height - r.y;
    return r;
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect)
{
    Texture* texture = m_Texture.Get();
    if (texture == nullptr)
        return;
    // Texture size and mip limit can change without a call to this element, so they are compared
    // on each render; a stale sheet would keep the wrong padding scale.
    if (texture->GetDataWidth() != m_CachedWidth || texture->GetDataHeight() != m_CachedHeight ||
        MipReduction(*texture) != m_CachedMipReduction)
    {
        m_CachedWidth = texture->GetDataWidth();
        m_CachedHeight = texture->GetDataHeight();
        m_CachedMipReduction = MipReduction(*texture);
        BuildPropertySheet();
    }
    DeviceMVPMatricesState saved;
    LoadPixelMatrix(Rectf(0, 0, cameraRect.width, cameraRect.height), true, false);
    // The scene's last object matrix must not move the rectangle.
    Matrix4x4f identity;
    identity.SetIdentity();
    GetGfxDevice().SetWorldMatrix(identity.GetPtr());
    DrawTexture(CalculateScreenRect(cameraRect));
}

void GUITexture::DrawTexture(const Rectf& screenRect)
{
    Material* material = GetGUITextureMaterial();
    Texture* texture = m_Texture.Get();
    DynamicVBO* vbo = GetGfxDevice().GetDynamicVBO();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    // Everything is checked before a chunk is requested, so no chunk is left open by an early
    // return.
    if (shader == nullptr || texture == nullptr || vbo == nullptr || m_Sheet == nullptr)
        return;
    void* vertices = nullptr;
    void* indices = nullptr;
    // Nine cells of two triangles make 54 indices; the full grid is drawn even when the borders
    // are 0, and its border cells are then empty.
    if (!vbo->GetChunk(kQuadChannels, 16, 54, kDrawIndexedTriangles, &vertices, &indices))
        return;
    BuildGUITextureGrid(screenRect, float(texture->GetDataWidth()), float(texture->GetDataHeight()), m_LeftBorder,
                        m_RightBorder, m_TopBorder, m_BottomBorder, ColorRGBA32(m_Color),
                        static_cast<GUIQuadVertex*>(vertices));
    std::copy(kNineSliceIndices, kNineSliceIndices + 54, static_cast<UInt16*>(indices));
    vbo->ReleaseChunk(16, 54);
    const int passCount = material->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
    {
        // The element's own sheet is passed here, so elements can share one material without
        // overwriting each other's texture. A pass that yields no channels is skipped.
        if (const ChannelAssigns* channels = shader->SetPass(0, pass, m_Sheet))
            vbo->DrawChunk(*channels);
    }
}

void SetupGUITextureSheet(PropertySheet& sheet, Texture& texture)
{
    sheet.SetTexture(MainTexName(), &texture);
    const PropertySheet::TexEnvEntry* entry = sheet.GetTexEnvEntry(MainTexName());
    if (entry == nullptr || entry->texEnv == nullptr || entry->stVector == nullptr)
        return;
    // The texture's own UV scale applies here in all cases, and padding is multiplied in when
    // needed: 0.5 with 100 of 128 texels gives 0.390625.
    Vector2f scale(texture.GetUVScaleX(), texture.GetUVScaleY());
    const bool powerOfTwo = IsPowerOfTwoOrZero(texture.GetDataWidth()) && IsPowerOfTwoOrZero(texture.GetDataHeight());
    if (texture.GetDimension() == kTexDim2D && !powerOfTwo && !IsNPOTTextureAllowed(texture.HasMipMap()))
    {
        const Vector2f padded = PaddedScale(texture);
        scale = Vector2f(scale.x * padded.x, scale.y * padded.y);
        entry->texEnv->SetTextureID(texture.GetTextureID(), scale.x, scale.y);
    }
    entry->texEnv->SetScale(scale.x, scale.y);
    entry->texEnv->SetOffset(0.0f, 0.0f);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right, int top,
                    int bottom, ColorRGBA32 color, Material* material)
{
    Material* shared = GUITexture::GetGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    // The device is asked for only once it exists, so a call before that draws nothing.
    DynamicVBO* vbo = IsGfxDeviceCreated() ? GetGfxDevice().GetDynamicVBO() : nullptr;
    if (vbo == nullptr)
        return;
    // This must stay the same test as in BuildDrawGUITextureVertices, since it sets the chunk size
    // that function fills.
    const bool borders = left != 0 || right != 0 || top != 0 || bottom != 0;
    const int vertexCount = borders ? 16 : 4;
    const int indexCount = borders ? 54 : 6;
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo->GetChunk(kQuadChannels, vertexCount, indexCount, kDrawIndexedTriangles, &vertices, &indices))
        return;
    BuildDrawGUITextureVertices(screenRect, float(texture->GetDataWidth()), float(texture->GetDataHeight()), sourceRect,
                                left, right, top, bottom, color, static_cast<GUIQuadVertex*>(vertices));
    const UInt16* source = borders ? kNineSliceIndices : kQuadIndices;
    std::copy(source, source + indexCount, static_cast<UInt16*>(indices));
    vbo->ReleaseChunk(vertexCount, indexCount);
    if (material == nullptr)
        material = shared;
    // The chunk is already released at this point, so returning without a draw leaves none open.
    if (material == nullptr)
        return;
    PropertySheet* sheet = material->GetPropertiesBuilt();
    material->SetChanged(true);
    // The texture goes into the material's own sheet and remains there after the call, so it has
    // to be set before the passes of each draw.
    if (sheet != nullptr)
        SetupGUITextureSheet(*sheet, *texture);
    const int passCount = material->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
    {
        if (const ChannelAssigns* channels = material->SetPass(pass, 0))
            vbo->DrawChunk(*channels);
    }
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material)
{
    // The source rectangle (0, 0, 1, 1) covers the whole texture, and zero borders select the
    // four-vertex quad.
    DrawGUITexture(screenRect, texture, Rectf(0, 0, 1, 1), 0, 0, 0, 0, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int left, int right, int top, int bottom,
                    ColorRGBA32 color, Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0, 0, 1, 1), left, right, top, bottom, color, material);
}
