/*
 * Stores how strongly each terrain texture shows at each point, and bakes all of them into one
 * base map. Four splats share an alphamap texture, splat k being channel k % 4 of texture k / 4,
 * and the list of textures is kept long enough for the splat count. Changes to the splats or to a
 * resolution bake at once, while weight edits and loading only set m_BaseMapDirty, which
 * RecalculateBasemapIfDirty acts on. A bake steps a fixed-point sampler through each splat
 * texture, mixes by the collected weights, and is then uploaded, or left for UploadBasemap when it
 * runs on the loading thread.
 */
#include "Runtime/Terrain/SplatDatabase.h"

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureSettings.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTextures.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The first alphamap starts with splat 0 at full weight and the others start at zero, so new
// terrain shows its first splat alone.
const ColorRGBAf kFirstSplat(1, 0, 0, 0);
const ColorRGBAf kNoSplat(0, 0, 0, 0);
// Objects the terrain makes for itself are neither shown nor saved.
int TexturesFor(size_t splats)
{
    // Rounds up: 4 splats need one texture, 5 need two, none need none.
    return int((splats + 3) / 4);
}

Texture2D* Resolve(const PPtr<Texture2D>& texture)
{
    // Also on the loading thread, so through the thread-safe lookup.
    return dynamic_cast<Texture2D*>(InstanceIDToObjectThreadSafe(texture.GetInstanceID()));
}

bool Fill(Texture2D& texture, const ColorRGBAf& color)
{
    ImageReference image;
    // The reference is not used further; asking for it tells whether the texture can be written
    // before a buffer is filled.
    if (!texture.GetWriteImageReference(&image))
    {
        ErrorStringObject("Unable to retrieve image reference", texture.GetInstanceID());
        return false;
    }
    const int count = texture.GetDataWidth() * texture.GetDataHeight();
    std::vector<ColorRGBAf> colors(size_t(count), color);
    texture.SetPixels(0, 0, texture.GetDataWidth(), texture.GetDataHeight(), count, colors.data(), 0);
    texture.Apply(true, false);
    return true;
}

// Positive remainder: the wrap of a sampler position over a texture of any width.
int64_t Wrap(int64_t value, int64_t period)
{
    // C++ gives the remainder the sign of the dividend: -1 % 4 is -1, which becomes 3. The period
    // must be positive.
    const int64_t r = value % period;
    return r < 0 ? r + period : r;
}

// A splat texture read at the level nearest its density in the base map, stepped in 16.16 fixed
// point.
struct Sampler
{
    // A splat whose texture is missing keeps this single white texel and zero steps, so it still
    // takes part in the mix as plain white.
    std::vector<ColorRGBA32> texels = std::vector<ColorRGBA32>(1, ColorRGBA32(255, 255, 255, 255));
    int width = 1, height = 1;
    // A period is the texture's size in 16.16. column and row are kept below it by Wrap, so
    // shifting them right by 16 gives an index inside texels.
    int64_t xperiod = 65536, yperiod = 65536;
    int64_t xstep = 0, ystep = 0, xstart = 0;
    int64_t column = 0, row = 0;
};
}

SplatDatabase::~SplatDatabase()
{
    // The base map alone is destroyed here; the alphamap textures are left alone.
    DestroyTerrainTexture(m_BaseMap);
    m_BaseMap = nullptr;
}

Texture2D* SplatDatabase::CreateAlphamapTexture(const ColorRGBAf& fill)
{
    // Without a device (a headless process) there are no textures to make.
    if (!IsGfxDeviceCreated())
        return nullptr;
    Texture2D* texture = CreateTexture2D(kMemTexture, kDefaultAwakeFromLoad);
    if (texture == nullptr)
        return nullptr;
    texture->Resize(m_AlphamapResolution, m_AlphamapResolution, kTexFormatARGB32, true);
    texture->SetWrapMode(kTexWrapClamp);
    // Comes after Resize, because Fill takes its texel count from the texture.
    Fill(*texture, fill);
    texture->SetName(FormatString("SplatAlpha %u", unsigned(m_AlphaTextures.size())).c_str());
    return texture;
}

// Alphamaps are added or removed only at the end of the list, and the remaining ones keep their
// weights. Weights belong to an index, so a splat moved to another place in the list takes over
// the weights stored there.
void SplatDatabase::SetSplatPrototypes(const std::vector<SplatPrototype>& splats)
{
    const size_t needed = size_t(TexturesFor(splats.size()));
    while (m_AlphaTextures.size() < needed)
    {
        Texture2D* texture = CreateAlphamapTexture(m_AlphaTextures.empty() ? kFirstSplat : kNoSplat);
        // A texture that could not be made still takes a slot, with ID 0. Otherwise the list would
        // never reach the needed length and the loop would not end.
        m_AlphaTextures.push_back(PPtr<Texture2D>::FromInstanceID(texture != nullptr ? texture->GetInstanceID() : 0));
    }
    while (m_AlphaTextures.size() > needed)
    {
        if (Texture2D* surplus = Resolve(m_AlphaTextures.back()))
            DeleteObject(surplus);
        m_AlphaTextures.pop_back();
    }
    m_Splats = splats;
    RecalculateBasemap(true);
}

Texture2D* SplatDatabase::GetAlphamapTexture(int index) const
{
    if (index < 0 || index >= int(m_AlphaTextures.size()))
    {
        ErrorStringObject(FormatString("Alphamap texture index %d is out of range (%d textures)", index,
                                       int(m_AlphaTextures.size())),
                          m_Owner.GetInstanceID());
        return nullptr;
    }
    return Resolve(m_AlphaTextures[size_t(index)]);
}

// Existing weights are not resampled: each alphamap is refilled, and the terrain goes back to its
// first splat. A caller that wants to keep them must read them before this call.
void SplatDatabase::SetAlphamapResolution(int resolution)
{
    m_AlphamapResolution = std::clamp(resolution, 16, 2048);
    for (size_t t = 0; t < m_AlphaTextures.size(); ++t)
        if (Texture2D* texture = Resolve(m_AlphaTextures[t]))
        {
            texture->Resize(m_AlphamapResolution, m_AlphamapResolution, kTexFormatARGB32, true);
            Fill(*texture, t == 0 ? kFirstSplat : kNoSplat);
        }
    RecalculateBasemap(true);
}

void SplatDatabase::SetBaseMapResolution(int resolution)
{
    m_BaseMapResolution = std::clamp(resolution, 16, 2048);
    RecalculateBasemap(true);
}

bool SplatDatabase::RegionInside(int x, int y, int width, int height) const
{
    const int r = m_AlphamapResolution;
    // Compared against r - width because x + width could overflow for large arguments.
    if (x < 0 || y < 0 || width < 0 || height < 0 || x > r - width || y > r - height)
    {
        ErrorStringObject(FormatString("Alphamap region (%d, %d, %d, %d) is outside the %d x %d alphamaps", x, y, width,
                                       height, r, r),
                          m_Owner.GetInstanceID());
        return false;
    }
    return true;
}

// Writes one float per splat for each cell, cells x fastest: splat k of a cell is at cell * n + k.
// The buffer must hold width * height * n floats.
bool SplatDatabase::GetAlphamaps(int x, int y, int width, int height, float* out) const
{
    if (!RegionInside(x, y, width, height))
        return false;
    const size_t n = m_Splats.size();
    const size_t cells = size_t(width) * size_t(height);
    // Splats whose alphamap is missing, too small or unreadable are skipped below and so read as
    // 0.
    std::fill(out, out + cells * n, 0.0f);
    std::vector<ColorRGBAf> block(cells);
    for (size_t t = 0; t < m_AlphaTextures.size() && 4 * t < n; ++t)
    {
        Texture2D* texture = Resolve(m_AlphaTextures[t]);
        if (texture == nullptr)
        {
            ErrorStringObject(FormatString("splatdatabase alphamap %d is null", int(t)), m_Owner.GetInstanceID());
            continue;
        }
        // A texture of another size than the setting is not read past its edge.
        if (texture->GetDataWidth() < x + width || texture->GetDataHeight() < y + height ||
            !texture->GetPixels(x, y, width, height, 0, block.data()))
            continue;
        // The last alphamap may be partly used: with 5 splats, only the red channel of the second
        // is copied.
        for (size_t cell = 0; cell < cells; ++cell)
            for (size_t c = 0; c < 4 && 4 * t + c < n; ++c)
                out[cell * n + 4 * t + c] = (&block[cell].r)[c];
    }
    return true;
}

// Takes the layout that GetAlphamaps writes. Weights are stored as given, without making them add
// up to 1, so that is up to the caller.
bool SplatDatabase::SetAlphamaps(int x, int y, int width, int height, const float* in)
{
    if (!RegionInside(x, y, width, height))
        return false;
    const size_t n = m_Splats.size();
    const size_t cells = size_t(width) * size_t(height);
    std::vector<ColorRGBAf> block(cells);
    for (size_t t = 0; t < m_AlphaTextures.size() && 4 * t < n; ++t)
    {
        Texture2D* texture = Resolve(m_AlphaTextures[t]);
        if (texture == nullptr)
        {
            ErrorStringObject(FormatString("splatdatabase alphamap %d is null", int(t)), m_Owner.GetInstanceID());
            continue;
        }
        if (texture->GetDataWidth() < x + width || texture->GetDataHeight() < y + height)
            continue;
        for (size_t cell = 0; cell < cells; ++cell)
        {
            // Clears the channels beyond the last splat, which would otherwise keep the previous
            // texture's values, since block is reused.
            block[cell] = kNoSplat;
            for (size_t c = 0; c < 4 && 4 * t + c < n; ++c)
                (&block[cell].r)[c] = in[cell * n + 4 * t + c];
        }
        texture->SetPixels(x, y, width, height, int(cells), block.data(), 0);
        texture->UpdateImageData();
    }
    // Only marked, so a series of edits costs one bake when RecalculateBasemapIfDirty is next
    // called.
    m_BaseMapDirty = true;
    return true;
}

void SplatDatabase::AwakeFromLoad(int awakeMode)
{
    if ((awakeMode & 2) != 0)
        return;
    // A short slot list (a damaged asset) grows to the splat count instead of being read past.
    const size_t needed = size_t(TexturesFor(m_Splats.size()));
    if (m_AlphaTextures.size() < needed)
        m_AlphaTextures.resize(needed);
    // Slots whose texture can't be found get a fresh one with the starting weights. Textures that
    // are found are left as they are, whatever their size; CollectWeights deals with a mismatch.
    for (size_t t = 0; t < needed; ++t)
        if (Resolve(m_AlphaTextures[t]) == nullptr)
        {
            Texture2D* texture = CreateAlphamapTexture(t == 0 ? kFirstSplat : kNoSplat);
            m_AlphaTextures[t] = PPtr<Texture2D>::FromInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
        }
    m_BaseMapDirty = true;
}

// Gathers all alphamaps into one array of bytes, n per cell, so that the bake reads a cell's
// weights side by side. resolution goes in as the setting and comes out as the size in use, which
// the caller must index with.
std::vector<UInt8> SplatDatabase::CollectWeights(int& resolution) const
{
    const int owner = m_Owner.GetInstanceID();
    const size_t n = m_Splats.size();
    std::vector<const Texture2D*> textures(m_AlphaTextures.size(), nullptr);
    for (size_t t = 0; t < m_AlphaTextures.size(); ++t)
    {
        const Texture2D* texture = Resolve(m_AlphaTextures[t]);
        textures[t] = texture;
        if (texture == nullptr)
            ErrorStringObject(FormatString("splatdatabase alphamap %d is null", int(t)), owner);
        else if (texture->GetDataWidth() != resolution)
        {
            if (t == 0)
            {
                WarningStringObject(FormatString("splatdatabase alphamap %d texture size doesn't match alphamap resolution "
                                                 "setting: please resave the terrain asset.",
                                                 int(t)),
                                    owner);
                // The first alphamap's real size wins over the setting, so a mismatch costs a
                // warning and not the weights. The later ones are compared with this new value.
                resolution = texture->GetDataWidth();
            }
            else
                ErrorStringObject(FormatString("splatdatabase alphamap %d texture size doesn't match to other alphamap "
                                               "textures.",
                                               int(t)),
                                  owner);
        }
    }
    const size_t r = size_t(std::max(resolution, 0));
    std::vector<UInt8> weights(r * r * n, 0);
    std::vector<ColorRGBA32> texels(r * r);
    for (size_t t = 0; t < textures.size() && 4 * t < n; ++t)
    {
        const Texture2D* texture = textures[t];
        if (texture == nullptr)
            continue;
        // Only a square texture of the agreed size fits the r × r buffer. One that fails leaves
        // its four splats at weight 0.
        if (texture->GetDataWidth() != int(r) || texture->GetDataHeight() != int(r) || !texture->GetPixels32(0, texels.data()))
        {
            ErrorStringObject(FormatString("splatdatabase alphamap %d is invalid", int(t)), owner);
            continue;
        }
        for (size_t cell = 0; cell < r * r; ++cell)
        {
            const UInt8 bytes[4] = {texels[cell].r, texels[cell].g, texels[cell].b, texels[cell].a};
            for (size_t c = 0; c < 4 && 4 * t + c < n; ++c)
                weights[cell * n + 4 * t + c] = bytes[c];
        }
    }
    return weights;
}

void SplatDatabase::RecalculateBasemap(bool awake)
{
    // b is a divisor throughout the bake, so it must be at least 1.
    const int b = std::clamp(m_BaseMapResolution, 1, 2048);
    // Like the other early returns here, this leaves m_BaseMapDirty as it was, so a pending bake
    // is not forgotten.
    if (!IsGfxDeviceCreated())
        return;
    if (m_BaseMap == nullptr)
    {
        // Made without an instance ID: on the loading thread it must stay unregistered.
        const ClassInfo* info = Object::ClassIDToClassInfo(Texture2D::kClassID);
        m_BaseMap = info != nullptr && info->factory != nullptr
                        ? static_cast<Texture2D*>(info->factory(kMemTexture, kCreateObjectFromNonMainThread))
                        : nullptr;
        if (m_BaseMap == nullptr)
            return;
        m_BaseMap->ResetToDefaults();
        m_BaseMap->InitTexture(b, b, kTexFormatRGBA32, kTextureCreateMipMap | 4);
    }
    else if (m_BaseMap->GetDataWidth() != b || m_BaseMap->GetDataHeight() != b ||
             m_BaseMap->GetTextureFormat() != kTexFormatRGBA32 || !m_BaseMap->HasMipMap())
        m_BaseMap->Resize(b, b, kTexFormatRGBA32, true);
    // The bake writes level 0 straight into the image bytes, 4 per texel. The smaller levels are
    // stale until RebuildMipMap.
    UInt8* out = m_BaseMap->GetRawImageData();
    if (out == nullptr)
        return;

    const Vector3f size = m_Owner.GetHeightmap().GetSize();
    const size_t n = m_Splats.size();
    std::vector<Sampler> samplers(n);
    // The mix is sampled as its splats are: in linear space when any of them is.
    int colorSpace = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const SplatPrototype& splat = m_Splats[i];
        Sampler& s = samplers[i];
        const Texture2D* texture = Resolve(splat.texture);
        if (texture == nullptr)
        {
            ErrorStringObject(FormatString("Terrain splat %d is null.", int(i)), m_Owner.GetInstanceID());
            continue;
        }
        if (texture->GetStoredColorSpace() != 0)
            colorSpace = 1;
        // How often the tile repeats across the terrain: 200 units with a tile of 12.5 make 16
        // repeats. A tile size of 0 makes this infinite, which the checks below turn into level 0
        // and zero steps.
        const double nx = size.x / splat.tileSize.x, nz = size.z / splat.tileSize.y;
        const int w = texture->GetDataWidth(), h = texture->GetDataHeight();
        // In doubles: a tile far larger than the terrain makes counts past any integer's range.
        const double perTexel =
            double(w) * double(h) / (std::max(1.0, std::trunc(b / nx)) * std::max(1.0, std::trunc(b / nz)));
        // Half the log2 of the source texels per base map texel is the level at which the two
        // match. A 512 × 512 texture repeated 16 times over 1024 texels has 64 of them per tile,
        // so 512² / 64² = 64, log2 is 6 and level 3 is read, 64 texels wide.
        const double wanted = std::isfinite(perTexel) && perTexel > 0 ? std::trunc(std::log2(perTexel) * 0.5) : 0.0;
        const int mip = int(std::clamp(wanted, 0.0, double(std::max(texture->CountDataMipmaps() - 1, 0))));
        // For compressed formats the sides are held to the minimum decode size, so a very small
        // level gets a larger buffer and is stepped through at that width.
        const int minimum = IsCompressedTextureFormat(texture->GetTextureFormat()) ? GetMinimumDecodeSize(texture->GetTextureFormat()) : 1;
        s.width = std::max(std::max(w >> mip, 1), minimum);
        s.height = std::max(std::max(h >> mip, 1), minimum);
        s.texels.assign(size_t(s.width) * size_t(s.height), ColorRGBA32(0, 0, 0, 0));
        if (!texture->GetPixels32(mip, s.texels.data()))
        {
            ErrorString("Failed to get pixels of splat texture");
            // A failed read may have filled part of the buffer, so it is cleared and the splat
            // adds black.
            std::fill(s.texels.begin(), s.texels.end(), ColorRGBA32(0, 0, 0, 0));
        }
        // Each splat steps through its texture in 16.16 fixed point; non-finite tiling steps 0.
        auto fixed = [](double v) { return std::isfinite(v) && std::fabs(v) < 9e15 ? int64_t(v) : int64_t(0); };
        s.xperiod = int64_t(s.width) * 65536;
        s.yperiod = int64_t(s.height) * 65536;
        // Source texels per base map texel: 16 repeats of 64 texels over 1024 give exactly 1,
        // stored as 65536.
        s.xstep = fixed(nx * s.width / b * 65536.0);
        s.ystep = fixed(nz * s.height / b * 65536.0);
        // The terrain size cancels out, leaving the offset in tiles times the width: half a tile
        // on 64 texels starts at 32.
        s.xstart = fixed((splat.tileOffset.x / size.x) * nx * s.width * 65536.0);
        // Half a step is added, here and for the columns, so that the sample is taken at the
        // middle of a base map texel.
        s.row = Wrap(fixed((splat.tileOffset.y / size.z) * nz * s.height * 65536.0) + s.ystep / 2, s.yperiod);
    }

    int r = m_AlphamapResolution;
    const std::vector<UInt8> weights = CollectWeights(r);
    // Alphamap texels per base map texel in 16.16. At 512 over 1024 the step is 32768, so base
    // texel 3 reads alphamap texel 1, without blending. Rounding down keeps the last index below
    // r.
    const int64_t astep = (int64_t(std::max(r, 0)) * 65536) / b;
    for (int j = 0; j < b; ++j)
    {
        const int64_t arow = (j * astep) >> 16;
        // Each row starts again from the left edge; only s.row carries over between rows.
        for (Sampler& s : samplers)
            s.column = Wrap(s.xstart + s.xstep / 2, s.xperiod);
        UInt8* texel = out + size_t(j) * size_t(b) * 4;
        for (int i = 0; i < b; ++i, texel += 4)
        {
            // Without splats the base map is plain white with alpha 255, whereas mixed texels get
            // alpha 0.
            if (n == 0)
            {
                texel[0] = texel[1] = texel[2] = texel[3] = 255;
                continue;
            }
            // The array is empty when the alphamaps have no size; each weight then counts as 0 and
            // the texel comes out black.
            const UInt8* weight = weights.empty() ? nullptr : &weights[(size_t(arow) * size_t(r) + size_t((i * astep) >> 16)) * n];
            int sum[3] = {0, 0, 0};
            for (size_t k = 0; k < n; ++k)
            {
                Sampler& s = samplers[k];
                const ColorRGBA32& c = s.texels[size_t(s.row >> 16) * size_t(s.width) + size_t(s.column >> 16)];
                const int w = weight != nullptr ? weight[k] : 0;
                // Shifting by 8 divides by 256, so a white texel at full weight gives 255 * 255 >>
                // 8 = 254.
                sum[0] += (c.r * w) >> 8;
                sum[1] += (c.g * w) >> 8;
                sum[2] += (c.b * w) >> 8;
                // Advances even at weight 0, or the splat's pattern would shift wherever it is not
                // visible.
                s.column = Wrap(s.column + s.xstep, s.xperiod);
            }
            // Weights over 255 in all would carry into the next channel: each saturates instead.
            texel[0] = UInt8(std::min(sum[0], 255));
            texel[1] = UInt8(std::min(sum[1], 255));
            texel[2] = UInt8(std::min(sum[2], 255));
            texel[3] = 0;
        }
        for (Sampler& s : samplers)
            s.row = Wrap(s.row + s.ystep, s.yperiod);
    }
    // Set before the upload: on the loading thread the base map is not registered yet.
    m_BaseMap->SetStoredColorSpaceNoApply(colorSpace);
    m_BaseMap->RebuildMipMap();
    // With awake false the pixels are ready but not uploaded, and the caller must run
    // UploadBasemap later.
    if (awake)
        UploadBasemap();
    m_BaseMapDirty = false;
}

// True means that a bake was tried. If it had to return early the flag is still set, and the next
// call tries again.
bool SplatDatabase::RecalculateBasemapIfDirty()
{
    if (!m_BaseMapDirty)
        return false;
    RecalculateBasemap(true);
    return true;
}

void SplatDatabase::UploadBasemap()
{
    if (m_BaseMap == nullptr)
        return;
    // Runs on the first upload only: the base map is made without an ID and is registered here,
    // before AwakeFromLoad. Later bakes reuse the same object and its settings.
    if (m_BaseMap->GetInstanceID() == 0)
    {
        Object::AllocateInstanceID(m_BaseMap);
        m_BaseMap->SetHideFlags(kTerrainHideFlags);
        m_BaseMap->SetWrapMode(kTexWrapClamp);
    }
    m_BaseMap->AwakeFromLoad(kAwakeFromLoadInactive);
}
