/*
 * Adds creation checks, device upload, mip rebuilding and edge smoothing for six-faced textures on
 * top of Texture2D, which holds the pixels. Upload, rebuilding and smoothing go ahead only when
 * there are six images. SmoothEdges takes each mip level through float buffers and
 * FixupCubemapEdges, so that texels meeting at a cube corner or edge get equal values. Changes to
 * the pixels belong before UploadTexture, which frees them when the texture isn't readable.
 */
#include "Runtime/Graphics/CubemapTexture.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/ImagePixelAccess.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(Cubemap, false)
IMPLEMENT_OBJECT_SERIALIZE(Cubemap)

namespace
{
// The cube corner of each face corner (first row first column, first row last column, last row
// first column, last row last column).
const int kFaceCorners[6][4] = {{7, 6, 5, 4}, {2, 3, 0, 1}, {2, 6, 3, 7}, {1, 5, 0, 4}, {3, 7, 1, 5}, {6, 2, 4, 0}};

// Each of the twelve edges is listed once, from one of its two faces; a second entry would blend
// the same texels twice.
struct CubeEdge
{
    int face, side, neighbour, neighbourSide;
};
// Sides: 0 first column, 1 last column, 2 first row, 3 last row.
const CubeEdge kCubeEdges[12] = {
    {0, 0, 4, 1}, {0, 1, 5, 0}, {0, 2, 2, 1}, {0, 3, 3, 1}, {1, 0, 5, 1}, {1, 1, 4, 0},
    {1, 2, 2, 0}, {1, 3, 3, 0}, {4, 2, 2, 3}, {4, 3, 3, 2}, {5, 2, 2, 2}, {5, 3, 3, 3},
};

// The texel k steps along a side and `inward` steps into the face.
int SideTexel(int side, int k, int inward, int size)
{
    // k counts from the first row or column on every side, and inward 0 is the border itself. For
    // size 4, side 1, k 2 and inward 0, the index is 2 * 4 + 3 = 11.
    switch (side)
    {
        case 0: return k * size + inward;
        case 1: return k * size + (size - 1 - inward);
        case 2: return inward * size + k;
        default: return (size - 1 - inward) * size + k;
    }
}
}

// Works in place on square faces with channelCount floats per texel. width is the depth of the
// blend in texels, border included.
void FixupCubemapEdges(float* faces[6], int size, int channelCount, int width)
{
    if (width == 0)
        return;
    // A single texel is all four corners of its face, so the six faces simply share one average.
    if (size == 1)
    {
        for (int c = 0; c < channelCount; ++c)
        {
            float sum = 0.0f;
            for (int f = 0; f < 6; ++f)
                sum += faces[f][c];
            for (int f = 0; f < 6; ++f)
                faces[f][c] = sum / 6.0f;
        }
        return;
    }
    const int cornerTexels[4] = {0, size - 1, (size - 1) * size, size * size - 1};
    for (int corner = 0; corner < 8; ++corner)
    {
        float* members[3];
        int count = 0;
        // Each corner number occurs on exactly three faces, which is why three members can be read
        // below. Corner 7 is the first texel of face 0, the last of face 2 and the end of the
        // first row of face 4.
        for (int f = 0; f < 6; ++f)
            for (int i = 0; i < 4; ++i)
                if (kFaceCorners[f][i] == corner && count < 3)
                    members[count++] = faces[f] + cornerTexels[i] * channelCount;
        for (int c = 0; c < channelCount; ++c)
        {
            const float average = (members[0][c] + members[1][c] + members[2][c]) * 0.33333334f;
            for (int m = 0; m < count; ++m)
                members[m][c] = average;
        }
    }
    // At most half the face, so that bands from opposite sides don't overlap: size 8 reaches
    // inward 3 at most.
    const int band = std::min(size / 2, width);
    for (const CubeEdge& edge : kCubeEdges)
    {
        // Some neighbours run along the shared edge in the opposite direction. The first row of
        // face 0 meets the last column of face 2, and 2 + 1 = 3, so with size 4 its k 1 pairs with
        // k 2 there.
        const bool reverse = edge.side == edge.neighbourSide || edge.side + edge.neighbourSide == 3;
        // The ends are left out because they are corners, already averaged over three faces.
        for (int k = 1; k <= size - 2; ++k)
        {
            const int neighbourK = reverse ? size - 1 - k : k;
            float* a = faces[edge.face] + SideTexel(edge.side, k, 0, size) * channelCount;
            float* b = faces[edge.neighbour] + SideTexel(edge.neighbourSide, neighbourK, 0, size) * channelCount;
            float average[4] = {};
            for (int c = 0; c < channelCount && c < 4; ++c)
            {
                average[c] = (a[c] + b[c]) * 0.5f;
                a[c] = b[c] = average[c];
            }
            for (int i = 1; i < band; ++i)
            {
                // A smoothstep that fades the pull towards the border colour. With band 4 the
                // weights for i = 1, 2, 3 are about 0.84, 0.5 and 0.16.
                const float t = float(band - i) / float(band);
                const float weight = float(double(t) * double(t) * (3.0 - 2.0 * double(t)));
                float* inwardA = faces[edge.face] + SideTexel(edge.side, k, i, size) * channelCount;
                float* inwardB = faces[edge.neighbour] + SideTexel(edge.neighbourSide, neighbourK, i, size) * channelCount;
                for (int c = 0; c < channelCount && c < 4; ++c)
                {
                    inwardA[c] -= weight * (inwardA[c] - average[c]);
                    inwardB[c] -= weight * (inwardB[c] - average[c]);
                }
            }
        }
    }
}

Cubemap::Cubemap(MemLabelId label, ObjectCreationMode mode) : Texture2D(label, mode), m_SourceTextures(6)
{
}

bool Cubemap::InitCubemapTexture(int width, int height, int format, int flags)
{
    // The signed comparisons reject zero and negative sizes, which the unsigned casts would hide.
    if (!IsPowerOfTwo(uint32_t(width)) || !IsPowerOfTwo(uint32_t(height)) || width <= 0 || height <= 0)
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return InitTexture(width, width, format, flags, 6, 0);
}

void Cubemap::UploadTexture(bool force)
{
    if (!gGraphicsCaps.hasCubeMaps)
        return;
    // Six square faces or nothing: the device would read six faces from the storage.
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != 6 || m_Data == nullptr)
    {
        ErrorStringObject("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", GetInstanceID());
        return;
    }
    // The data size covers all six faces, and the single face size tells the device where the next
    // one starts. The first upload counts as forced.
    GetGfxDevice().UploadTextureCube(m_TexID, m_Data, 6 * m_CompleteImageSize, m_CompleteImageSize, GetGLWidth(),
                                     m_TextureFormat, CountMipmaps(), force || !m_TextureUploaded ? 1 : 0,
                                     GetActiveTextureColorSpace());
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    m_TextureUploaded = true;
    // After this m_Data is gone, so another upload would stop at the check above, and
    // RebuildMipMap and SmoothEdges would return without doing anything.
    if (!m_IsReadable)
    {
        FreePixelStorage();
        m_CompleteImageSize = 0;
    }
}

// Missing pixels or a texture without mips is no error and returns quietly; a compressed format or
// a wrong face count is reported.
void Cubemap::RebuildMipMap()
{
    if (m_Data == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_ImageCount != 6)
    {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    Texture2D::RebuildMipMap();
}

// Changes only the pixels in memory and uploads nothing itself. If an image can't be written, the
// levels already done stay smoothed.
void Cubemap::SmoothEdges(int width)
{
    if (m_Data == nullptr || !m_MipMap || m_ImageCount != 6)
        return;
    // The buffers are sized for the largest level and reused for the smaller ones, which pack
    // their rows by their own size.
    const int baseSize = m_Width;
    std::vector<float> buffers[6];
    for (std::vector<float>& buffer : buffers)
        buffer.resize(size_t(baseSize) * baseSize * 4);
    int size = baseSize;
    for (int level = 0; level < CountMipmaps(); ++level)
    {
        ImageReference images[6];
        for (int face = 0; face < 6; ++face)
        {
            if (!GetWriteImageReference(&images[face], face, level))
            {
                ErrorStringObject("Can't draw into cubemap", GetInstanceID());
                return;
            }
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    const ColorRGBA32 c = GetImagePixel(images[face].data, size, size, m_TextureFormat, true, x, y);
                    float* texel = buffers[face].data() + (size_t(y) * size + x) * 4;
                    texel[0] = c.r / 255.0f;
                    texel[1] = c.g / 255.0f;
                    texel[2] = c.b / 255.0f;
                    texel[3] = c.a / 255.0f;
                }
        }
        float* faces[6];
        for (int face = 0; face < 6; ++face)
            faces[face] = buffers[face].data();
        // width is the same number of texels at each level, so the blend covers a growing share of
        // the smaller ones, up to half a face.
        FixupCubemapEdges(faces, size, 4, width);
        for (int face = 0; face < 6; ++face)
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    const float* texel = buffers[face].data() + (size_t(y) * size + x) * 4;
                    SetImagePixel(images[face], x, y, true, ColorRGBAf(texel[0], texel[1], texel[2], texel[3]));
                }
        // Halves in step with the mip chain; the floor of 1 keeps the last level valid.
        size = std::max(size / 2, 1);
    }
}

// The order of these calls is the serialized layout: the base data, then the source textures, then
// the alignment.
template <class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}
