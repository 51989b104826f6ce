/*
 * Limits GUI drawing to a rectangle by means of a texture, and issues the textured-rectangle and
 * text-mesh draws that rely on it. SetGUIClipRect turns the rectangle into a matrix and stores it
 * in the device's built-in parameters, so it has to run before the draws it should affect. The
 * draw functions fetch their material through GUIMaterial, which also makes sure the clip texture
 * exists and is registered as a global shader property. Texture and materials are remembered as
 * instance IDs and looked up again on each use.
 */
#include "Runtime/IMGUI/GUIClipTexture.h"

#include <cmath>
#include <limits>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/FastPropertyName.h"
#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/TexEnv.h"
#include "Runtime/Camera/BuiltinMaterial.h"
#include "Runtime/Camera/DeviceMatricesState.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/TextMeshGenerator.h"
#include "Runtime/Shaders/Material.h"

namespace
{
int gClipTextureID = 0;
int gBlendMaterialID = 0;
int gBlitMaterialID = 0;
int gTextMaterialID = 0;
// The last rectangle set, kept here so that it can be read back even when there is no device.
Rectf gClipRect(0.0f, 0.0f, 1.0f, 1.0f);

// With 16 x 16 texels, x or y equal to 0 or 15 gives 0 and the inner 14 x 14 give 255.
void FillClipTexel(Texture2D&, uint8_t* texel, int x, int y, int width, int height)
{
    *texel = (x == 0 || y == 0 || x == width - 1 || y == height - 1) ? 0 : 255;
}

Material* GUIMaterial(const char* shaderFile, int& materialID)
{
    Material* material = GetBuiltinShaderMaterial(shaderFile, materialID);
    if (material != nullptr)
        GetGUIClipTexture();
    return material;
}

// Clamps before scaling, because a channel of 1.5 would become 383 and not fit into 8 bits. Adding
// 0.5 before the floor rounds to nearest: 0.5 gives 127.5, then 128.
ColorRGBA32 ToColor32(const ColorRGBAf& color)
{
    auto channel = [](float value) {
        value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
        return UInt8(std::floor(value * 255.0f + 0.5f));
    };
    return ColorRGBA32(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
}
}

Texture2D* GetGUIClipTexture()
{
    if (Texture2D* texture = PPtr<Texture2D>::FromInstanceID(gClipTextureID).Get())
        return texture;
    // On failure the ID is not stored, so the next call tries again.
    Texture2D* texture = CreateBuiltinTexture2D(16, 16, kTexFormatAlpha8, &FillClipTexel, false);
    if (texture == nullptr)
        return nullptr;
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    gClipTextureID = texture->GetInstanceID();
    PropertySheet* globals = GetGlobalProperties();
    if (globals != nullptr)
    {
        const FastPropertyName name("_GUIClipTexture");
        globals->SetTexture(name, texture);
        if (TexEnv* environment = globals->GetTexEnv(name))
        {
            // Ties the texture's coordinates to the matrix that SetGUIClipRect updates; the
            // texture itself stays the same for every rectangle.
            environment->SetMatrixName(FastPropertyName("_GUIClipTextureMatrix"));
            environment->SetTexGen(3);
        }
    }
    return texture;
}

Material* GetGUIBlendMaterial()
{
    return GUIMaterial("Internal-GUITextureClip.shader", gBlendMaterialID);
}

Material* GetGUIBlitMaterial()
{
    return GUIMaterial("Internal-GUITextureBlit.shader", gBlitMaterialID);
}

Material* GetGUITextMaterial()
{
    return GUIMaterial("Internal-GUITextureClipText.shader", gTextMaterialID);
}

// Maps the rectangle onto the 14 opaque texels: they span 14/16 = 0.875 of the texture and start
// after one texel, 1/16 = 0.0625. For x = 100 and width = 200, sx is 0.004375 and the offset
// -0.375, so 100 maps to 0.0625 and 300 to 0.9375.
void CalculateGUIClipMatrix(const Rectf& rect, float matrix[16])
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float sx = rect.width > 0.0f ? 0.875f / rect.width : infinity;
    const float sy = rect.height > 0.0f ? 0.875f / rect.height : infinity;
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = sx;
    m.Get(1, 1) = sy;
    m.Get(0, 3) = 0.0625f - sx * rect.x;
    m.Get(1, 3) = 0.0625f - sy * rect.y;
    // The third output is 1 for a point with w = 1, whatever its z, so depth has no influence on
    // the clip.
    m.Get(2, 2) = 0.0f;
    m.Get(2, 3) = 1.0f;
    m.Get(3, 3) = 1.0f;
    for (int i = 0; i < 16; ++i)
        matrix[i] = m[i];
}

void SetGUIClipRect(const Rectf& rect)
{
    gClipRect = rect;
    if (!IsGfxDeviceCreated())
        return;
    Matrix4x4f matrix;
    CalculateGUIClipMatrix(rect, matrix.GetPtr());
    GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(kShaderMatGUIClipTextureMatrix, matrix);
}

const Rectf& GetGUIClipRect()
{
    return gClipRect;
}

// Borders are cut to whole pixels, so 7.9 becomes 7.
void DrawGUITextureWithBorders(const Rectf& rect, Texture* texture, const ColorRGBAf& color, float left, float right,
                               float top, float bottom)
{
    DrawGUITexture(rect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), int(left), int(right), int(top), int(bottom),
                   ToColor32(color), GetGUIBlendMaterial());
}

void DrawGUITextMesh(const GUIStyle& style, const Rectf& rect, TextMeshGenerator& generator)
{
    Font* font = style.GetCurrentFont();
    Material* material = GetGUITextMaterial();
    if (material == nullptr || !IsGfxDeviceCreated())
        return;
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    Texture* texture = nullptr;
    // The font's own texture comes first, then its material's main texture. With neither, null is
    // still set below, so the shared material does not keep the texture of an earlier text.
    if (font != nullptr)
    {
        texture = font->GetTexture();
        if (texture == nullptr)
        {
            if (Material* fontMaterial = font->GetMaterial())
                texture = fontMaterial->GetTexture(FastPropertyName("_MainTex"));
        }
    }
    material->SetTexture(FastPropertyName("_MainTex"), texture);
    GfxDevice& device = GetGfxDevice();
    DeviceViewWorldState saved;
    // Alignment goes into the view matrix, which leaves the generated vertices untouched and lets
    // one mesh be drawn in different rectangles.
    const Vector2f offset = generator.GetAlignmentOffset(rect);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
    device.SetViewMatrix(view.GetPtr());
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
