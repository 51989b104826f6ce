/*
 * Turns a flare's elements into camera-space quads and draws them in one chunk of the dynamic
 * vertex buffer. Draw dims the brightness by fog, reserves four vertices per element and lets
 * BuildVertices fill them, which takes each element's texture rectangle from GetImageRect. The
 * half-texel insets are cached, with -1 meaning not yet computed; changing the texture or loading
 * the asset resets them.
 */
#include "Runtime/Camera/Flare.h"

#include <cmath>
#include <cstdint>

#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/VBO.h"

IMPLEMENT_CLASS(Flare, false)
IMPLEMENT_OBJECT_SERIALIZE(Flare)

namespace
{
constexpr UInt32 kQuadChannels = kShaderChannelsVertex | kShaderChannelsColor | kShaderChannelsTexCoord0;

// Pulling every edge in by half a texel keeps bilinear filtering from blending in the neighbouring
// image.
FlareImageRect Inset(float u0, float u1, float t0, float t1, float hx, float hy)
{
    return FlareImageRect{u0 + hx, u1 - hx, t0 + hy, t1 - hy};
}

ColorRGBAf Scale(const ColorRGBAf& c, float s)
{
    return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s);
}
}

void Flare::ResetToDefaults()
{
    m_Elements.assign(1, FlareElement());
    m_TextureLayout = 0;
    m_UseFog = true;
}

void Flare::AwakeFromLoad(int awakeMode)
{
    NamedObject::AwakeFromLoad(awakeMode);
    m_HalfTexelX = m_HalfTexelY = -1.0f;
}

Texture* Flare::GetTexture() const
{
    return m_FlareTexture.Get();
}

void Flare::SetTexture(Texture* texture)
{
    m_FlareTexture = PPtr<Texture>(texture);
    m_HalfTexelX = m_HalfTexelY = -1.0f;
}

void Flare::ComputeHalfTexel()
{
    const Texture* texture = m_FlareTexture.Get();
    // Without a texture the insets become 0, which differs from the -1 marker and so counts as
    // computed.
    m_HalfTexelX = texture != nullptr ? texture->GetTexelSizeX() * 0.5f : 0.0f;
    m_HalfTexelY = texture != nullptr ? texture->GetTexelSizeY() * 0.5f : 0.0f;
}

FlareImageRect Flare::GetImageRect(int layout, UInt32 index, float hx, float hy)
{
    // 64-bit arithmetic: the index comes from files and scripts.
    const std::int64_t j = index;
    if (layout == 0)
    {
        if (j == 0)
            return Inset(0, 1, 0, 0.5f, hx, hy);
        // Below the large image lie two columns of quarter-height images: index 3 gives c = 0, r =
        // 1, so u 0 to 0.5 and t 0.75 to 1.
        const float c = float((j - 1) % 2), r = float((j - 1) / 2);
        return Inset(0.5f * c, 0.5f * (c + 1), 0.5f + 0.25f * r, 0.5f + 0.25f * (r + 1), hx, hy);
    }
    if (layout == 1)
    {
        // The first three images are inset only on their right and lower edges.
        if (j == 0)
            return FlareImageRect{0, 1 - hx, 0, 0.5f - hy};
        if (j == 1)
            return FlareImageRect{0, 0.5f - hx, 0.5f, 0.75f - hy};
        if (j == 2)
            return FlareImageRect{0, 0.5f - hx, 0.75f, 1 - hy};
        // The small images fill the lower right quarter in two columns: index 6 gives c = 1, r =
        // 1, so u 0.75 to 1 and t 0.625 to 0.75.
        const float c = float((j - 3) % 2), r = float((j - 3) / 2);
        return Inset(0.5f + 0.25f * c, 0.5f + 0.25f * (c + 1), 0.5f + 0.125f * r, 0.5f + 0.125f * (r + 1), hx, hy);
    }
    // Layouts from 2 are square grids of n x n images; a negative layout has no images and
    // gives the same formula's rectangles outside the texture.
    const std::int64_t n = layout - 1;
    // n is not zero here, as layout 1 has returned above. Layout 4 has n = 3, so index 5 is column
    // 2 of row 1.
    const float c = float(j % n), r = float(j / n), size = 1.0f / float(n);
    return Inset(c * size, (c + 1) * size, r * size, (r + 1) * size, hx, hy);
}

// The caller must provide room for four vertices per element in out.
void Flare::BuildVertices(const Vector3f& position, float brightness, const ColorRGBAf& lightColor, GUIQuadVertex* out)
{
    if (m_HalfTexelX == -1.0f || m_HalfTexelY == -1.0f)
        ComputeHalfTexel();
    float nx = 1.0f, ny = 0.0f;
    const float lengthSquared = position.x * position.x + position.y * position.y;
    // Close to the view centre the direction is undefined, so rotated elements keep the x axis.
    if (lengthSquared > 1e-5f)
    {
        const float length = std::sqrt(lengthSquared);
        nx = position.x / length;
        ny = position.y / length;
    }
    for (const FlareElement& element : m_Elements)
    {
        // Growing with depth cancels the perspective shrinking, so the size on screen does not
        // depend on distance. Size 0.5 at depth 200 gives a half side of 0.5 * 200 * 0.01 = 1.
        float k = element.m_Size * position.z * 0.01f;
        if (element.m_Zoom)
            k *= brightness;
        // With x = 10, an m_Position of 1.5 gives -5, on the far side of the view centre.
        const float cx = position.x * (1.0f - element.m_Position);
        const float cy = position.y * (1.0f - element.m_Position);
        float a = k, b = k;
        if (element.m_Rotate)
        {
            // The corners are (a, b) turned in quarter steps, so this points one corner along the
            // line to the centre. An unrotated corner lies about 1.414 * k from the middle; 1.4
            // keeps nearly the same size.
            const float m = 1.4f * k;
            a = nx * m;
            b = ny * m;
        }
        const FlareImageRect image = GetImageRect(m_TextureLayout, element.m_ImageIndex, m_HalfTexelX, m_HalfTexelY);
        ColorRGBAf color = Scale(element.m_Color, brightness);
        // m_Fade matters only with the light's colour; an element using its own colour is always
        // scaled by brightness.
        if (element.m_UseLightColor)
        {
            color = ColorRGBAf(element.m_Color.r * lightColor.r, element.m_Color.g * lightColor.g,
                               element.m_Color.b * lightColor.b, element.m_Color.a * lightColor.a);
            if (element.m_Fade)
                color = Scale(color, brightness);
        }
        const ColorRGBA32 bytes(color);
        // The rectangle counts t from the top while texture coordinates start at the bottom, hence
        // 1 - t in the vertices.
        const float z = position.z;
        *out++ = GUIQuadVertex{cx - a, cy - b, z, bytes, image.u1, 1 - image.t0};
        *out++ = GUIQuadVertex{cx + b, cy - a, z, bytes, image.u0, 1 - image.t0};
        *out++ = GUIQuadVertex{cx + a, cy + b, z, bytes, image.u0, 1 - image.t1};
        *out++ = GUIQuadVertex{cx - b, cy + a, z, bytes, image.u1, 1 - image.t1};
    }
}

void Flare::Draw(const Vector3f& position, float brightness, const ColorRGBAf& lightColor, const ChannelAssigns& channels)
{
    if (m_UseFog)
    {
        // Fog lowers the brightness itself, so it also shrinks elements with m_Zoom. Without
        // render settings there is no fog.
        if (const RenderSettings* settings = GetRenderSettingsIfExists())
            brightness *= 1.0f - settings->CalcFogFactor(position.z);
    }
    DynamicVBO* vbo = GetGfxDevice().GetDynamicVBO();
    const int vertexCount = int(m_Elements.size()) * 4;
    void* vertices = nullptr;
    if (vertexCount == 0 || vbo == nullptr || !vbo->GetChunk(kQuadChannels, vertexCount, 0, kDrawQuads, &vertices, nullptr))
        return;
    BuildVertices(position, brightness, lightColor, static_cast<GUIQuadVertex*>(vertices));
    vbo->ReleaseChunk(vertexCount, 0);
    vbo->DrawChunk(channels);
}
