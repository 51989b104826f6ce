#include "Runtime/Graphics/PackTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
constexpr int kMaxShrinkPasses = 100;

enum AtlasCompression
{
    kAtlasUncompressed = 0,
    kAtlasDXT1 = 1,
    kAtlasDXT5 = 2,
};

struct PackSize
{
    int width;
    int height;
};

int NextPowerOfTwo(int64_t value)
{
    int result = 1;
    while (result < value && result < (1 << 30))
        result *= 2;
    return result;
}

void ReportUnreadable(const Texture2D& texture)
{
    ErrorStringObject(FormatString("Could not read texture data for texture '%s'. Make sure that Read/Write access is "
                                   "enabled in the texture importer advanced settings\n",
                                   texture.GetName()),
                      texture.GetInstanceID());
}

// Level by level, each source is blitted into its place (clipped to its node less the padding);
// an unreadable source is expanded to 32-bit colours first.
void CopyUncompressed(Texture2D& atlas, const std::vector<Texture2D*>& textures, const std::vector<int>& order,
                      const std::vector<PackSize>& sizes, const std::vector<const AtlasNode*>& leaves, int padding)
{
    Image temporary;
    const int atlasLevels = atlas.CountDataMipmaps();
    for (int index : order)
    {
        Texture2D& texture = *textures[size_t(index)];
        const AtlasNode& node = *leaves[size_t(index)];
        int x = int(node.rect.x), y = int(node.rect.y);
        int width = std::min(texture.GetDataWidth(), std::max(int(node.rect.width) - padding, 1));
        int height = std::min(texture.GetDataHeight(), std::max(int(node.rect.height) - padding, 1));
        width = std::min(width, sizes[size_t(index)].width);
        height = std::min(height, sizes[size_t(index)].height);
        int sourceWidth = texture.GetDataWidth(), sourceHeight = texture.GetDataHeight();
        const int levels = std::min(atlasLevels, texture.CountDataMipmaps());
        for (int level = 0; level < levels; ++level)
        {
            ImageReference atlasLevel;
            if (!atlas.GetImageReference(&atlasLevel, 0, level))
                break;
            const ImageReference destination = atlasLevel.ClipImage(x, y, width, height);
            ImageReference source;
            if (!texture.GetIsReadable() || !texture.GetImageReference(&source, 0, level))
            {
                temporary.SetImage(sourceWidth, sourceHeight, kTexFormatRGBA32, false);
                if (!texture.ExtractImage(temporary))
                {
                    // The area stays cleared, as for unreadable compressed sources.
                    ReportUnreadable(texture);
                    break;
                }
                source = temporary;
            }
            const bool sameSize = source.width == destination.width && source.height == destination.height;
            if (!destination.IsEmpty())
                BlitImage(destination, source, sameSize ? kBlitScaleNone : kBlitScaleBilinear);
            x /= 2;
            y /= 2;
            width /= 2;
            height /= 2;
            sourceWidth = std::max(sourceWidth / 2, 1);
            sourceHeight = std::max(sourceHeight / 2, 1);
            if (width == 0 || height == 0)
                break;
        }
    }
}

// Block rows copied into place; DXT1 blocks in a DXT5 atlas get an opaque alpha block.
void CopyCompressed(Texture2D& atlas, const std::vector<Texture2D*>& textures, const std::vector<int>& order,
                    const std::vector<const AtlasNode*>& leaves)
{
    const int atlasFormat = atlas.GetTextureFormat();
    const int atlasBlockBytes = atlasFormat == kTexFormatDXT1 ? 8 : 16;
    const int atlasLevels = atlas.CountDataMipmaps();
    uint8_t* atlasData = atlas.GetRawImageData();
    for (int index : order)
    {
        const Texture2D& texture = *textures[size_t(index)];
        const uint8_t* sourceData = texture.GetRawImageData();
        if (sourceData == nullptr)
        {
            ReportUnreadable(texture);
            continue;
        }
        const int sourceFormat = texture.GetTextureFormat();
        const int sourceBlockBytes = sourceFormat == kTexFormatDXT1 ? 8 : 16;
        const AtlasNode& node = *leaves[size_t(index)];
        int x = int(node.rect.x), y = int(node.rect.y);
        int width = texture.GetDataWidth(), height = texture.GetDataHeight();
        const int levels = std::min(atlasLevels, texture.CountDataMipmaps());
        for (int level = 0; level < levels; ++level)
        {
            const int atlasWidth = std::max(atlas.GetDataWidth() >> level, 1);
            const int atlasHeight = std::max(atlas.GetDataHeight() >> level, 1);
            const uint8_t* source = sourceData + CalculateMipChainSize(texture.GetDataWidth(), texture.GetDataHeight(),
                                                                       sourceFormat, level);
            uint8_t* destination =
                atlasData + CalculateMipChainSize(atlas.GetDataWidth(), atlas.GetDataHeight(), atlasFormat, level);
            const int blocksAcross = std::min(width / 4, (atlasWidth - x) / 4);
            const int blocksDown = std::min(height / 4, (atlasHeight - y) / 4);
            for (int row = 0; row < blocksDown; ++row)
            {
                const uint8_t* sourceRow = source + size_t(row) * size_t(width / 4) * sourceBlockBytes;
                uint8_t* atlasRow =
                    destination + (size_t(y / 4 + row) * size_t(atlasWidth / 4) + size_t(x / 4)) * atlasBlockBytes;
                if (sourceBlockBytes == atlasBlockBytes)
                {
                    std::memcpy(atlasRow, sourceRow, size_t(blocksAcross) * size_t(atlasBlockBytes));
                    continue;
                }
                for (int block = 0; block < blocksAcross; ++block)
                {
                    std::memset(atlasRow + block * 16, 0xFF, 8);
                    std::memcpy(atlasRow + block * 16 + 8, sourceRow + block * 8, 8);
                }
            }
            if (width < 8 || height < 8)
                break;
            x /= 2;
            y /= 2;
            width = std::max(width / 2, 4);
            height = std::max(height / 2, 4);
            if (x % 4 != 0 || y % 4 != 0)
                break;
        }
    }
}
}

int InsertAtlasNode(std::vector<AtlasNode>& nodes, float width, float height, float padding, bool alignToFour)
{
    // Depth first, left before right, without native recursion (the tree grows with the input).
    std::vector<int> pending = {0};
    while (!pending.empty())
    {
        const int index = pending.back();
        pending.pop_back();
        if (nodes[size_t(index)].left != -1)
        {
            pending.push_back(nodes[size_t(index)].right);
            pending.push_back(nodes[size_t(index)].left);
            continue;
        }
        const AtlasNode node = nodes[size_t(index)];
        if (node.used || node.rect.width - padding + 0.5f < width || node.rect.height - padding + 0.5f < height)
            continue;
        const float spareWidth = node.rect.width - width, spareHeight = node.rect.height - height;
        if ((spareWidth <= 2 * padding && spareHeight <= 2 * padding) ||
            (alignToFour && spareWidth < 4 && spareHeight < 4))
        {
            nodes[size_t(index)].used = true;
            return index;
        }
        const auto cut = [&](float extent) {
            int step = int(extent + padding);
            if (alignToFour)
                step = (step + 3) & ~3;
            return float(step);
        };
        AtlasNode first, second;
        if (spareWidth > spareHeight)
        {
            const float step = cut(width);
            first.rect = Rectf(node.rect.x, node.rect.y, width + padding, node.rect.height);
            second.rect = Rectf(node.rect.x + step, node.rect.y, node.rect.width - step, node.rect.height);
        }
        else
        {
            const float step = cut(height);
            first.rect = Rectf(node.rect.x, node.rect.y, node.rect.width, height + padding);
            second.rect = Rectf(node.rect.x, node.rect.y + step, node.rect.width, node.rect.height - step);
        }
        nodes[size_t(index)].left = int(nodes.size());
        nodes.push_back(first);
        nodes[size_t(index)].right = int(nodes.size());
        nodes.push_back(second);
        pending.push_back(nodes[size_t(index)].left);
    }
    return -1;
}

bool PackTexturesInternal(Texture2D& atlas, int maximumSize, const std::vector<Texture2D*>& textures,
                          std::vector<Rectf>& rects, int padding, int creationFlags)
{
    maximumSize = std::max(maximumSize, 8);
    padding = std::max(padding, 0);
    const size_t count = textures.size();
    std::vector<PackSize> sizes(count);
    int compression = kAtlasDXT1;
    bool anyMipMaps = false, anyWithoutMipMaps = false;
    for (size_t i = 0; i < count; ++i)
    {
        const Texture2D& texture = *textures[i];
        PackSize size{texture.GetDataWidth(), texture.GetDataHeight()};
        bool reduced = false;
        for (int* side : {&size.width, &size.height})
        {
            while (*side > maximumSize && *side > 9)
            {
                *side /= 2;
                reduced = true;
            }
        }
        sizes[i] = size;
        const int format = texture.GetTextureFormat();
        if (reduced || (format != kTexFormatDXT1 && format != kTexFormatDXT5))
            compression = kAtlasUncompressed;
        else if (format == kTexFormatDXT5 && compression == kAtlasDXT1)
            compression = kAtlasDXT5;
        (texture.HasMipMap() ? anyMipMaps : anyWithoutMipMaps) = true;
    }
    if (anyMipMaps && anyWithoutMipMaps)
        compression = kAtlasUncompressed;

    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return int64_t(sizes[size_t(a)].width) * sizes[size_t(a)].height >
               int64_t(sizes[size_t(b)].width) * sizes[size_t(b)].height;
    });
    int64_t area = 0;
    for (const PackSize& size : sizes)
        area += int64_t(size.width) * size.height;
    int width = std::min(maximumSize, NextPowerOfTwo(int64_t(std::sqrt(double(area)))));
    int height = std::min(maximumSize, NextPowerOfTwo(area / width));

    std::vector<AtlasNode> nodes;
    std::vector<int> leaves(count, -1);
    int shrinkPasses = 0;
    for (;;)
    {
        nodes.assign(1, AtlasNode());
        nodes[0].rect = Rectf(0, 0, float(width), float(height));
        bool placedAll = true;
        for (int index : order)
        {
            leaves[size_t(index)] = InsertAtlasNode(nodes, float(sizes[size_t(index)].width),
                                                    float(sizes[size_t(index)].height), float(padding),
                                                    compression != kAtlasUncompressed);
            if (leaves[size_t(index)] == -1)
            {
                placedAll = false;
                break;
            }
        }
        if (placedAll)
            break;
        if (width == maximumSize && height == maximumSize)
        {
            if (++shrinkPasses >= kMaxShrinkPasses)
                return false;
            for (PackSize& size : sizes)
            {
                if (size.width > 4 && size.height > 4)
                {
                    size.width = size.width * 3 / 4;
                    size.height = size.height * 3 / 4;
                }
            }
            compression = kAtlasUncompressed;
        }
        else if (width == maximumSize || (height != maximumSize && height <= width))
            height *= 2;
        else
            width *= 2;
    }

    std::vector<const AtlasNode*> placed(count);
    rects.assign(count, Rectf(0, 0, 0, 0));
    for (size_t i = 0; i < count; ++i)
    {
        placed[i] = &nodes[size_t(leaves[i])];
        const float x = placed[i]->rect.x, y = placed[i]->rect.y;
        rects[i] = Rectf(x / float(width), y / float(height), (x + float(sizes[i].width)) / float(width) - x / float(width),
                         (y + float(sizes[i].height)) / float(height) - y / float(height));
    }

    const int format = compression == kAtlasDXT1 ? kTexFormatDXT1
                       : compression == kAtlasDXT5 ? kTexFormatDXT5
                                                   : kTexFormatARGB32;
    if (!atlas.InitTexture(width, height, format, (anyMipMaps ? kTextureCreateMipMap : 0) | creationFlags, 1))
        return false;
    std::memset(atlas.GetRawImageData(), 0, size_t(atlas.GetCompleteImageSize()));
    if (compression == kAtlasUncompressed)
        CopyUncompressed(atlas, textures, order, sizes, placed, padding);
    else
        CopyCompressed(atlas, textures, order, placed);
    return true;
}

bool PackTextures(Texture2D& atlas, int maximumSize, const std::vector<Texture2D*>& textures, std::vector<Rectf>& rects,
                  int padding, bool upload, bool makeNoLongerReadable)
{
    maximumSize = std::min(maximumSize, gGraphicsCaps.maxTextureSize);
    std::vector<Texture2D*> unique;
    std::vector<int> uniqueIndex(textures.size(), -1);
    for (size_t i = 0; i < textures.size(); ++i)
    {
        if (textures[i] == nullptr)
            continue;
        const auto found = std::find(unique.begin(), unique.end(), textures[i]);
        uniqueIndex[i] = int(found - unique.begin());
        if (found == unique.end())
            unique.push_back(textures[i]);
    }
    rects.assign(textures.size(), Rectf(0, 0, 0, 0));
    if (!unique.empty())
    {
        std::vector<Rectf> uniqueRects;
        if (!PackTexturesInternal(atlas, maximumSize, unique, uniqueRects, padding,
                                  upload ? 0 : kTextureCreateKeepStorage))
            return false;
        for (size_t i = 0; i < textures.size(); ++i)
        {
            if (uniqueIndex[i] != -1)
                rects[i] = uniqueRects[size_t(uniqueIndex[i])];
        }
    }
    if (upload)
    {
        if (!IsCompressedTextureFormat(atlas.GetTextureFormat()))
            atlas.RebuildMipMap();
        if (makeNoLongerReadable)
        {
            atlas.SetIsReadable(false);
            atlas.SetIsUnreloadable(true);
        }
        atlas.AwakeFromLoad(0);
    }
    return true;
}
