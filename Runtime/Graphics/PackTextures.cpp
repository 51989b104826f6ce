#include "Runtime/Graphics/PackTextures.h"

#include <algorithm>
#include <numeric>

#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
struct Placement
{
    int x = 0, y = 0;
};

// Shelves left to right, bottom to top, in the order given; false when a source does not fit.
bool ShelfPack(const std::vector<Texture2D*>& textures, const std::vector<size_t>& order, int width, int height,
               int padding, std::vector<Placement>& placements)
{
    int x = 0, y = 0, shelfHeight = 0;
    for (size_t index : order)
    {
        const Texture2D* texture = textures[index];
        if (texture == nullptr)
            continue;
        const int w = texture->GetDataWidth(), h = texture->GetDataHeight();
        if (w > width || h > height)
            return false;
        if (x + w > width)
        {
            x = 0;
            y += shelfHeight + padding;
            shelfHeight = 0;
        }
        if (y + h > height)
            return false;
        placements[index] = Placement{x, y};
        x += w + padding;
        shelfHeight = std::max(shelfHeight, h);
    }
    return true;
}
}

bool PackTextures(Texture2D& atlas, int maximumSize, const std::vector<Texture2D*>& textures, std::vector<Rectf>& rects,
                  int padding, bool makeNoLongerReadable)
{
    padding = std::max(padding, 0);
    std::vector<size_t> order(textures.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int ha = textures[a] != nullptr ? textures[a]->GetDataHeight() : 0;
        const int hb = textures[b] != nullptr ? textures[b]->GetDataHeight() : 0;
        return ha > hb;
    });

    std::vector<Placement> placements(textures.size());
    int width = 1, height = 1;
    bool packed = false;
    // Widen, then heighten, until the shelves fit.
    while (width <= maximumSize && height <= maximumSize)
    {
        if (ShelfPack(textures, order, width, height, padding, placements))
        {
            packed = true;
            break;
        }
        if (width <= height && width * 2 <= maximumSize)
            width *= 2;
        else if (height * 2 <= maximumSize)
            height *= 2;
        else
            break;
    }
    if (!packed || !atlas.Resize(width, height, kTexFormatARGB32, atlas.HasMipMap()))
        return false;

    std::vector<ColorRGBA32> clear(size_t(width) * size_t(height), ColorRGBA32(0, 0, 0, 0));
    atlas.SetPixels32(0, clear.data(), int(clear.size()));
    ImageReference atlasLevel;
    atlas.GetImageReference(&atlasLevel, 0, 0);
    rects.assign(textures.size(), Rectf(0, 0, 0, 0));
    std::vector<ColorRGBA32> pixels;
    for (size_t i = 0; i < textures.size(); ++i)
    {
        Texture2D* texture = textures[i];
        if (texture == nullptr)
            continue;
        const int w = texture->GetDataWidth(), h = texture->GetDataHeight();
        pixels.assign(size_t(w) * size_t(h), ColorRGBA32(0, 0, 0, 0));
        texture->GetPixels32(0, pixels.data());
        const ImageReference source(kTexFormatRGBA32, w, h, w * 4, reinterpret_cast<uint8_t*>(pixels.data()));
        BlitImage(atlasLevel.ClipImage(placements[i].x, placements[i].y, w, h), source, kBlitScaleNone);
        rects[i] = Rectf(float(placements[i].x) / float(width), float(placements[i].y) / float(height), float(w) / float(width),
                         float(h) / float(height));
    }
    atlas.Apply(true, makeNoLongerReadable);
    return true;
}
