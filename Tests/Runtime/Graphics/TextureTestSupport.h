#pragma once
// Small textures of known texels for the drawing tests.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Texture2D.h"

// A width x height RGBA32 texture of the bytes (four a texel, bottom row first), sampled nearest
// and clamped, applied to the device; left without pixels when the size is refused.
inline Texture2D* NewNearestTexture(int width, int height, const std::vector<uint8_t>& rgba)
{
    Texture2D* texture = CreateTexture2D(kMemTexture, kDefaultAwakeFromLoad);
    if (texture == nullptr || !texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1))
        return texture;
    std::copy_n(rgba.begin(), std::min(rgba.size(), size_t(width) * size_t(height) * 4), texture->GetRawImageData());
    texture->UpdateImageDataDontTouchMipmap();
    texture->GetSettings().m_FilterMode = kTexFilterNearest;
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    texture->ApplySettings();
    return texture;
}

// The four texels of a 2 x 2 texture, bottom row first.
using Texels2x2 = std::array<std::array<uint8_t, 4>, 4>;

inline Texture2D* NewNearestTexture(const Texels2x2& texels)
{
    std::vector<uint8_t> rgba;
    for (const auto& texel : texels)
        rgba.insert(rgba.end(), texel.begin(), texel.end());
    return NewNearestTexture(2, 2, rgba);
}
