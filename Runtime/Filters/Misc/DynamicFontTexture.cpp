// The dynamic font texture: characters of requested texts rendered and packed into the font's
// alpha texture block by block, the rebuild with the characters of the current frame when the
// texture is full, growth when that is not enough, and the notice to scripts afterwards.
#include <algorithm>
#include <cstring>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/RichTextTags.h"
#include "Runtime/IMGUI/TextMeshGenerator.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Upper bound for either side of the texture; ResetCachedTexture takes the smaller of this and the
// device's own limit.
constexpr unsigned kLargestFontTexture = 4096;

// Requests nest (a mesh refresh after a rebuild makes further requests); scripts hear of a
// rebuild once, when the outermost rebuilding request ends.
int gRebuildNesting = 0;

// Gives the smallest power of two not below value: 160 becomes 256, 256 stays 256 and 0 becomes 1.
// The result stops at 2^31 so it fits the cast, and the 64-bit parameter lets callers multiply a
// size by 4 or 8 without wrapping.
unsigned NextPowerOfTwo(unsigned long long value)
{
    unsigned long long power = 1;
    while (power < value && power < (1ull << 31))
        power <<= 1;
    return unsigned(power);
}

// A single slot: setting a hook replaces the previous one, and null means no call is made.
Font::TextureRebuiltHook gTextureRebuiltHook = nullptr;
}

void Font::SetTextureRebuiltHook(TextureRebuiltHook hook)
{
    gTextureRebuiltHook = hook;
}

Font::TextureRebuiltHook Font::GetTextureRebuiltHook()
{
    return gTextureRebuiltHook;
}

// m_Texture can refer to another texture class, so the class is checked before the cast. Null
// stands for both a missing texture and one of the wrong kind.
Texture2D* Font::GetTexture2D() const
{
    Texture* texture = m_Texture;
    if (texture == nullptr || !Object::IsDerivedFromClassID(texture->GetClassID(), Texture2D::kClassID))
        return nullptr;
    return static_cast<Texture2D*>(texture);
}

// Expects tightly packed rows of one byte per pixel. Without a device it returns quietly, so
// callers need no check of their own.
void Font::UploadToTexture(Texture2D& texture, const UInt8* data, int x, int y, int width, int height) const
{
    if (!IsGfxDeviceCreated())
        return;
    const int colorSpace = GetActiveColorSpace() == 1 ? texture.GetStoredColorSpace() : 0;
    GetGfxDevice().UploadTextureSubData2D(texture.GetTextureID(), data, width * height, 0, x, y, width, height,
                                          kTexFormatAlpha8, colorSpace);
}

// Coordinates are relative to the current block, and only that block's cells are in m_PlacedRects.
// The comparisons are strict, so touching cells do not collide: a cell at x 0 with width 10 leaves
// x 10 free.
bool Font::IsRectFree(int x, int y, int w, int h) const
{
    if (x < 0 || y < 0)
        return false;
    if (unsigned(x + w) > m_BlockSize || unsigned(y + h) > m_BlockSize)
        return false;
    for (const PackedRect& placed : m_PlacedRects)
    {
        if (placed.x + placed.w > x && placed.y + placed.h > y && placed.x < x + w && placed.y < y + h)
            return false;
    }
    return true;
}

// Leaves one corner, the block's origin, as the place for the first cell. m_BlockIndex is not
// touched; the caller sets it.
void Font::ResetPacking()
{
    m_Corners.clear();
    m_PlacedRects.clear();
    m_Corners.push_back(Corner{0, 0});
    m_NextCorner = 0;
}

// Changes only the planned dimensions; ResetCachedTexture must follow to check them against the
// limit and apply them. The height doubles first when the sides are equal: 256x256 becomes
// 256x512, then 512x512.
void Font::GrowTexture(int largestSize)
{
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    // A block must hold the largest requested glyph with room to spare: size 100 asks for 400,
    // rounded up to 512, but never more than the texture's width.
    m_BlockSize = std::min(m_TexWidth, std::max(m_BlockSize, NextPowerOfTwo(4ull * unsigned(std::max(largestSize, 0)))));
}

// Empties the dynamic texture and applies m_TexWidth and m_TexHeight to it. The character records
// go first, so after a failure none is left pointing at pixels that are no longer valid. Static
// fonts are left as they are and report success.
bool Font::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    m_CharacterRects.clear();
    RebuildCharacterLookup();

    const unsigned maximum = std::min<unsigned>(unsigned(std::max(gGraphicsCaps.maxTextureSize, 1)), kLargestFontTexture);
    if (m_TexWidth > maximum || m_TexHeight > maximum)
    {
        ErrorStringObject("Failed to generate dynamic font texture, because all the needed characters do not fit onto a "
                          "single texture. Try using less text or a smaller font size.",
                          GetInstanceID());
        // Back to the limit, so that later requests do not start from dimensions that can only
        // fail this check.
        m_TexWidth = maximum;
        m_TexHeight = maximum;
        return false;
    }
    Texture2D* texture = GetTexture2D();
    if (texture == nullptr)
        return false;
    // The pixels live only on the device.
    texture->SetIsUnreloadable(true);
    // Storage is made anew only when the dimensions changed or nothing is uploaded yet; otherwise
    // the existing texture is just cleared below.
    if (unsigned(texture->GetDataWidth()) != m_TexWidth || unsigned(texture->GetDataHeight()) != m_TexHeight ||
        !texture->IsUploaded())
    {
        if (!texture->InitTexture(int(m_TexWidth), int(m_TexHeight), kTexFormatAlpha8, 0, 1, 0))
            return false;
        texture->UpdateImageData();
    }
    // Glyph uploads write only the image itself, so the padding and spacing around it depend on
    // these zeros. Without them, remains of earlier glyphs would show at the edges.
    const std::vector<UInt8> cleared(size_t(m_TexWidth) * m_TexHeight, 0);
    UploadToTexture(*texture, cleared.data(), 0, 0, int(m_TexWidth), int(m_TexHeight));

    ResetPacking();
    m_BlockIndex = 0;
    // Size 20 asks for 160 and gets a block of 256, limited by the texture's width. A block
    // already enlarged by GrowTexture is not shrunk to the font's own size.
    m_BlockSize = std::min(m_TexWidth, std::max(m_BlockSize, NextPowerOfTwo(8ull * unsigned(std::max(m_FontSize, 0)))));
    return true;
}

void Font::AddCharacterInfo(const CharacterInfo& info)
{
    m_CharacterRects.push_back(info);
    AddCharacterToLookup(int(m_CharacterRects.size() - 1));
}

// Renders one glyph, finds it a cell and records it. False means that no remaining block has room,
// and then no record is added. A glyph without an image still gets a cell and a record, so later
// requests find it.
bool Font::AddCharacterToTexture(int code, int size, int style)
{
    RenderedGlyph glyph;
    const UInt8* rendered = RenderGlyph(code, size, style | int(m_DefaultStyle), glyph);

    // Tightly packed rows, turned when wider than tall so every stored image is at least as tall
    // as wide.
    std::vector<UInt8> image;
    int width = 0;
    int rows = 0;
    bool flipped = false;
    if (rendered != nullptr)
    {
        image.resize(size_t(glyph.width) * glyph.rows);
        if (glyph.width > glyph.rows)
        {
            width = glyph.rows;
            rows = glyph.width;
            flipped = true;
            // Source pixel (i, j) goes to row glyph.width-1-i, column glyph.rows-1-j. For a 3x2
            // glyph, pixel (0, 0) lands at index 2*2+1 = 5, the last byte, and pixel (2, 1) at
            // index 0.
            for (int j = 0; j < glyph.rows; ++j)
            {
                const UInt8* sourceRow = rendered + ptrdiff_t(j) * glyph.pitch;
                for (int i = 0; i < glyph.width; ++i)
                    image[size_t(glyph.width - 1 - i) * width + (glyph.rows - 1 - j)] = sourceRow[i];
            }
        }
        else
        {
            width = glyph.width;
            rows = glyph.rows;
            for (int j = 0; j < glyph.rows; ++j)
                std::memcpy(&image[size_t(j) * width], rendered + ptrdiff_t(j) * glyph.pitch, size_t(width));
        }
    }

    // The quad grows by the padding on each side to match the padded area the uv covers. Its
    // height is negative, hence the opposite signs: with padding 2, a height of -10 becomes -14
    // and y rises by 2.
    const int padding = m_CharacterPadding;
    Rectf vert = glyph.vert;
    vert.x -= float(padding);
    vert.y += float(padding);
    vert.width += float(2 * padding);
    vert.height -= float(2 * padding);

    // The spacing belongs to the cell but not to the uv: width 10, padding 2 and spacing 1 reserve
    // 15 pixels, of which 14 are shown.
    const int cellWidth = width + m_CharacterSpacing + 2 * padding;
    const int cellHeight = rows + m_CharacterSpacing + 2 * padding;

    PackedRect placed{0, 0, cellWidth, cellHeight};
    bool found = false;
    while (!found)
    {
        // The search resumes at the saved corner. If nothing fits from there on, it runs once more
        // from corner 0 before the block is given up.
        const size_t startCorner = m_NextCorner;
        for (size_t c = m_NextCorner; c < m_Corners.size(); ++c)
        {
            const Corner corner = m_Corners[c];
            if (!IsRectFree(corner.x, corner.y, cellWidth, cellHeight))
                continue;
            placed.x = corner.x;
            placed.y = corner.y;
            // Slide left, then down, but never onto the block's edges.
            while (placed.x - 1 >= 1 && IsRectFree(placed.x - 1, placed.y, cellWidth, cellHeight))
                --placed.x;
            while (placed.y - 1 >= 1 && IsRectFree(placed.x, placed.y - 1, cellWidth, cellHeight))
                --placed.y;
            m_PlacedRects.push_back(placed);
            m_Corners.erase(m_Corners.begin() + ptrdiff_t(c));
            // After the erase, index c names the corner that followed the used one.
            m_NextCorner = c;
            // The cell offers its right and lower ends as new corners: 15x20 at the origin adds
            // (15, 0) and (0, 20). They are inserted in order because lower_bound needs m_Corners
            // sorted; duplicates are skipped.
            for (const Corner added : {Corner{placed.x + cellWidth, placed.y}, Corner{placed.x, placed.y + cellHeight}})
            {
                auto slot = std::lower_bound(m_Corners.begin(), m_Corners.end(), added);
                if (slot != m_Corners.end() && slot->x == added.x && slot->y == added.y)
                    continue;
                // The saved position stays on the corner after the used one.
                if (size_t(slot - m_Corners.begin()) <= m_NextCorner)
                    ++m_NextCorner;
                m_Corners.insert(slot, added);
            }
            found = true;
            break;
        }
        if (found)
            break;
        if (startCorner != 0)
        {
            m_NextCorner = 0;
            continue;
        }
        // Blocks are used in sequence, and one left behind is not tried again until
        // ResetCachedTexture starts over at block 0.
        const unsigned blocks = (m_TexHeight / m_BlockSize) * (m_TexWidth / m_BlockSize);
        if (m_BlockIndex + 1 < blocks)
        {
            ++m_BlockIndex;
            ResetPacking();
            continue;
        }
        return false;
    }

    // Blocks run left to right, then down. With width 1024 and block size 256, block 5 starts at
    // 1280, which gives x 256 and y 256.
    const unsigned long long blockStart = (unsigned long long)m_BlockIndex * m_BlockSize;
    const int px = placed.x + int(blockStart % m_TexWidth);
    const int py = placed.y + int(m_BlockSize * (blockStart / m_TexWidth));

    if (!image.empty())
    {
        if (Texture2D* texture = GetTexture2D())
            UploadToTexture(*texture, image.data(), px + padding, py + padding, width, rows);
    }

    CharacterInfo info;
    info.index = unsigned(code) - unsigned(m_AsciiStartOffset);
    // The uv starts at the far edge of the padded rows and has a negative height, the same
    // direction as vert.
    info.uv = Rectf(float(px) / float(m_TexWidth), float(py + rows + 2 * padding) / float(m_TexHeight),
                    float(width + 2 * padding) / float(m_TexWidth), -float(rows + 2 * padding) / float(m_TexHeight));
    info.vert = vert;
    info.width = glyph.advance;
    // The font's own size is stored as 0, the form NormalizeSizeAndStyle gives to lookups. Any
    // other value here would make the record impossible to find.
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.lastUsedFrame = GetFontFrameCount();
    info.flipped = flipped;
    AddCharacterInfo(info);
    return true;
}

// Makes the characters of a text available before their rectangles are read. A pass that runs out
// of room resets the texture and starts again; false means a reset failed, for instance because
// the texture would exceed its limit.
bool Font::CacheFontForText(const UInt16* text, int length, int size, int style, const std::vector<RichTextTag>& changes)
{
    if (!IsDynamic())
        return true;
    if (GetTexture2D() == nullptr && !ResetCachedTexture())
        return false;

    // After a first overflow the request also carries every character used in this frame, each
    // with its own size and style.
    std::vector<UInt16> requestText;
    std::vector<int> sizes;
    std::vector<int> styles;
    bool rebuilt = false;
    const UInt16* units = text;
    int count = length;
    int largestSize = 0;

    bool passDone = false;
    while (!passDone)
    {
        TextFormatStack stack(ColorRGBA32(255, 255, 255, 255), size, style);
        size_t nextChange = 0;
        bool restart = false;
        for (int p = 0; p < count; ++p)
        {
            // Steps over tag text while applying it. In "<b>x</b>" the first tag moves p from 0 to
            // 3, x is requested in the new style, and the second tag moves p from 4 to 8, the end.
            while (nextChange < changes.size() && changes[nextChange].start <= p)
            {
                stack.Apply(changes[nextChange]);
                p += std::max(changes[nextChange].length, 0);
                ++nextChange;
            }
            if (p >= count)
                break;
            int characterSize = stack.Top().size;
            int characterStyle = stack.Top().style;
            // Entries of -1 mark the original text, which follows its tags; the appended
            // characters carry their own values.
            if (rebuilt && sizes[p] != -1)
            {
                characterSize = sizes[p];
                characterStyle = styles[p];
            }
            if (characterSize == 0)
                characterSize = m_FontSize;
            largestSize = std::max(largestSize, characterSize);

            const int code = units[p];
            // The lookup also stamps a found character with the current frame, which keeps it
            // through a rebuild later in the same frame.
            if (!CanRenderCharacter(code) || HasCharacterInTexture(code, characterSize, characterStyle))
                continue;
            if (AddCharacterToTexture(code, characterSize, characterStyle))
                continue;
            // The first overflow only discards characters of earlier frames and keeps the
            // dimensions; the texture grows from the second overflow on.
            if (!rebuilt)
            {
                // The rebuild keeps the characters this frame uses, requested by their codes.
                requestText.assign(units, units + count);
                sizes.assign(size_t(count), -1);
                styles.assign(size_t(count), -1);
                const int frame = GetFontFrameCount();
                // This must run before ResetCachedTexture, which clears the records being
                // collected.
                for (const CharacterInfo& info : m_CharacterRects)
                {
                    if (info.lastUsedFrame != frame)
                        continue;
                    // Adds back the offset subtracted when the record was made: with offset 32,
                    // index 33 is code 65 again.
                    requestText.push_back(UInt16(info.index + unsigned(m_AsciiStartOffset)));
                    sizes.push_back(info.size);
                    styles.push_back(info.style);
                }
                // The pointer stays valid because requestText is not changed after this.
                units = requestText.data();
                count = int(requestText.size());
                rebuilt = true;
            }
            else
                GrowTexture(largestSize);
            if (!ResetCachedTexture())
                return false;
            restart = true;
            break;
        }
        passDone = !restart;
    }

    // A rebuild moves characters, so texture coordinates handed out earlier are stale and text
    // meshes must be made again. If a refresh triggers a nested rebuild, the counter goes 1, 2, 1,
    // 0 and the hook runs only at 0.
    if (rebuilt)
    {
        ++gRebuildNesting;
        TextMeshGenerator::FlushCache();
        RefreshAllTextMeshes();
        --gRebuildNesting;
        if (gRebuildNesting == 0 && gTextureRebuiltHook != nullptr)
            gTextureRebuiltHook(*this);
    }
    return true;
}
