// Dynamic fonts' faces and glyphs on FreeType: the process's library and system font map, each
// font's face cache, the choice of a face for a character, size and style, and one glyph
// rendered into 8-bit coverage rows.
#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/GetFonts.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Created by the Font class's initialisation, destroyed by its cleanup; main thread only.
struct DynamicFontState
{
    // This can be non-null while initialized is still false, during the building of the system
    // font map; GetLibrary hands it out only once initialized is set.
    FT_Library library = nullptr;
    bool initialized = false;
    OSFontMap osFonts;
    // Shared by all fonts and created when the first glyph needs conversion; conversionCreated
    // tells the cleanup whether there is anything to release.
    FT_Bitmap conversion;
    bool conversionCreated = false;
};
DynamicFontState* gDynamicFonts = nullptr;

// Glyphs larger than the largest font texture can never be placed; FreeType is not asked for them.
constexpr int kMaxGlyphSize = 4096;

FT_Library GetLibrary()
{
    return gDynamicFonts != nullptr && gDynamicFonts->initialized ? gDynamicFonts->library : nullptr;
}

// Removes the first occurrence of part; true when there was one.
bool RemoveFirst(std::string& text, const char* part)
{
    const size_t found = text.find(part);
    if (found == std::string::npos)
        return false;
    text.erase(found, std::strlen(part));
    return true;
}
}

const OSFontMap& GetOSFontMap()
{
    static const OSFontMap kEmpty;
    return gDynamicFonts != nullptr ? gDynamicFonts->osFonts : kEmpty;
}

void InitializeDynamicFonts()
{
    InitializeFontLookupLists();
    gDynamicFonts = new DynamicFontState();
    if (FT_Init_FreeType(&gDynamicFonts->library) != 0)
    {
        ErrorString("Could not initialize FreeType");
        gDynamicFonts->library = nullptr;
    }
    BuildOSFontMap(gDynamicFonts->library, gDynamicFonts->osFonts);
    gDynamicFonts->initialized = gDynamicFonts->library != nullptr;
}

void CleanupDynamicFonts()
{
    if (gDynamicFonts == nullptr)
        return;
    // The bitmap is released first because that call needs a living library. Destroying the
    // library also closes every face opened from it, so cached faces must not be used or closed
    // after this point.
    if (gDynamicFonts->conversionCreated)
        FT_Bitmap_Done(gDynamicFonts->library, &gDynamicFonts->conversion);
    if (gDynamicFonts->initialized)
        FT_Done_FreeType(gDynamicFonts->library);
    delete gDynamicFonts;
    gDynamicFonts = nullptr;
    CleanupFontLookupLists();
}

// The flags also carry the render mode in bits 16 to 19, which RenderGlyph extracts. Only mode 2
// sets them, for one-bit output; the others give 0, normal antialiasing.
int GetFreeTypeLoadFlags(int renderingMode)
{
    switch (renderingMode)
    {
        case 0:
            return FT_LOAD_NO_HINTING;
        case 1:
            return FT_LOAD_DEFAULT;
        case 2:
            return FT_LOAD_TARGET_MONO;
        case 3:
            return FT_LOAD_NO_HINTING;
        default:
            ErrorString("Unknown font rendering mode.");
            return FT_LOAD_NO_HINTING;
    }
}

void Font::SetFontData(const std::vector<UInt8>& data)
{
    // FreeType reads a memory face straight from the buffer it was given, so the faces have to be
    // closed before m_FontData is replaced.
    CloseFaces();
    m_FontData = data;
}

void Font::LoadFontData()
{
    FT_Library library = GetLibrary();
    if (m_FontData.empty() || library == nullptr)
        return;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, m_FontData.data(), FT_Long(m_FontData.size()), 0, &face) != 0)
    {
        ErrorStringObject("Failed to load font from memory", GetInstanceID());
        return;
    }
    const std::string family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
    // At the front of the list the embedded family is tried before any other name. The comparison
    // keeps a repeated load from inserting it again.
    if (m_FontNames.empty() || m_FontNames.front() != family)
        m_FontNames.insert(m_FontNames.begin(), family);

    auto store = [this](const FontFaceKey& key, FT_Face opened) {
        // The cache owns its faces, so a face that is replaced is closed here; otherwise loading
        // again would leak it.
        FT_Face& slot = m_FaceCache[key];
        if (slot != nullptr && slot != opened)
            FT_Done_Face(slot);
        slot = opened;
    };
    const int style = StyleFromFreeTypeFlags(int(face->style_flags));
    store(FontFaceKey{family, style}, face);
    // The embedded face also serves the regular style.
    if (style != 0)
    {
        // A second face is opened instead of sharing the first, so that each cache entry can be
        // closed on its own.
        FT_Face regular = nullptr;
        if (FT_New_Memory_Face(library, m_FontData.data(), FT_Long(m_FontData.size()), 0, &regular) == 0)
            store(FontFaceKey{family, 0}, regular);
    }
}

// Looks in the font's own cache, then in the caches of its fallback fonts, and only then opens a
// system font file. A cached entry ends the search even when it is null. Faces found in a fallback
// stay owned by that font and are not entered in this cache.
FT_Face Font::GetFace(FontFaceCache& cache, const std::vector<PPtr<Font>>& fallbacks, const FontFaceKey& key)
{
    auto own = cache.find(key);
    if (own != cache.end())
        return own->second;
    for (const PPtr<Font>& reference : fallbacks)
    {
        Font* fallback = reference;
        if (fallback == nullptr)
            continue;
        auto found = fallback->m_FaceCache.find(key);
        if (found != fallback->m_FaceCache.end())
            return found->second;
    }
    FT_Library library = GetLibrary();
    if (library == nullptr)
        return nullptr;
    auto system = gDynamicFonts->osFonts.find(key);
    if (system == gDynamicFonts->osFonts.end() || system->second.path.empty())
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, system->second.path.c_str(), system->second.faceIndex, &face) != 0)
        face = nullptr;
    // A file that failed keeps its null entry: it is never tried again.
    cache[key] = face;
    return face;
}

// Glyph index 0 means that the face has no glyph for the character. The regular face is then an
// acceptable substitute, because RenderGlyph synthesises the missing bold or italic.
FT_Face Font::GetFaceForCharacter(FontFaceCache& cache, const std::vector<PPtr<Font>>& fallbacks,
                                  const FontFaceKey& key, int code)
{
    FT_Face face = GetFace(cache, fallbacks, key);
    if (face != nullptr && FT_Get_Char_Index(face, FT_ULong(code)) != 0)
        return face;
    if (key.style != 0)
    {
        face = GetFace(cache, fallbacks, FontFaceKey{key.family, 0});
        if (face != nullptr && FT_Get_Char_Index(face, FT_ULong(code)) != 0)
            return face;
    }
    return nullptr;
}

FT_Face Font::FindFaceForCharacter(FontFaceCache& cache, const std::vector<std::string>& names,
                                   const std::vector<PPtr<Font>>& fallbacks, int style, int code)
{
    for (const std::string& name : names)
    {
        if (FT_Face face = GetFaceForCharacter(cache, fallbacks, FontFaceKey{name, style}, code))
            return face;
        // Style words in a name are turned into style bits: "Name Bold Italic" with style 0 is
        // looked up again as "Name" with both bits set.
        std::string shortened = name;
        int shortenedStyle = style;
        if (RemoveFirst(shortened, " Bold"))
            shortenedStyle |= kFontStyleBold;
        if (RemoveFirst(shortened, " Italic"))
            shortenedStyle |= kFontStyleItalic;
        if (shortened == name)
            continue;
        if (FT_Face face = GetFaceForCharacter(cache, fallbacks, FontFaceKey{shortened, shortenedStyle}, code))
            return face;
    }
    for (const std::string& name : GetFallbackFontNames())
    {
        if (FT_Face face = GetFaceForCharacter(cache, fallbacks, FontFaceKey{name, style}, code))
            return face;
    }
    return nullptr;
}

// The returned rows belong to the face's glyph slot or to the shared conversion bitmap, so the
// caller must use or copy them before rendering another glyph. A null result means there is
// nothing to draw.
const UInt8* Font::RenderGlyph(int code, int size, int style, RenderedGlyph& glyph)
{
    glyph = RenderedGlyph();
    FT_Library library = GetLibrary();
    if (library == nullptr)
        return nullptr;
    if (size == 0)
        size = m_FontSize;
    if (size <= 0 || size > kMaxGlyphSize)
        return nullptr;

    FT_Face face = FindFaceForCharacter(m_FaceCache, m_FontNames, m_FallbackFonts, style, code);
    if (face == nullptr)
    {
        // The built-in font is searched with this font's names, but with its own cache and
        // fallbacks, so faces opened here belong to it.
        if (Font* builtin = GetBuiltinFont())
            face = builtin->FindFaceForCharacter(builtin->m_FaceCache, m_FontNames, builtin->m_FallbackFonts, style, code);
    }
    if (face == nullptr)
        return nullptr;

    // Styles the face lacks are synthesised: widened for bold, sheared for italic.
    FT_Matrix transform;
    // The matrix is 16.16 fixed point: 0x14000 widens by 1.25, and 0x4000 shifts x by a quarter of
    // the height. A face keeps its transform, so it is set for every glyph, even to the identity;
    // otherwise a bold request would affect later regular ones.
    transform.xx = (style & kFontStyleBold) && !(face->style_flags & FT_STYLE_FLAG_BOLD) ? 0x14000 : 0x10000;
    transform.xy = (style & kFontStyleItalic) && !(face->style_flags & FT_STYLE_FLAG_ITALIC) ? 0x4000 : 0;
    transform.yx = 0;
    transform.yy = 0x10000;
    FT_Set_Transform(face, &transform, nullptr);
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: size 16 is passed as 1024 and
    // gives 16 pixels per em.
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64.0), 72, 72) != 0)
        return nullptr;

    const FT_UInt glyphIndex = FT_Get_Char_Index(face, FT_ULong(code));
    if (glyphIndex == 0)
        return nullptr;
    const int loadFlags = GetFreeTypeLoadFlags(m_FontRenderingMode);
    if (FT_Load_Glyph(face, glyphIndex, loadFlags) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    // Glyphs that the font stores as bitmaps are already pixels and need no rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, FT_Render_Mode((loadFlags >> 16) & 15)) != 0)
        return nullptr;

    const FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        if (!gDynamicFonts->conversionCreated)
        {
            FT_Bitmap_New(&gDynamicFonts->conversion);
            gDynamicFonts->conversionCreated = true;
        }
        FT_Bitmap& converted = gDynamicFonts->conversion;
        if (FT_Bitmap_Convert(library, bitmap, &converted, 4) != 0)
            return nullptr;
        if (converted.num_grays != 256 && converted.num_grays > 1)
        {
            // Spreads the grey levels over 0 to 255. A one-bit glyph converts to two levels, so
            // scale is 1 and a set pixel changes from 1 to 255.
            const float scale = 1.0f / float(converted.num_grays - 1);
            const size_t byteCount = size_t(converted.rows) * size_t(std::abs(converted.pitch));
            for (size_t i = 0; i < byteCount; ++i)
                converted.buffer[i] = UInt8(float(converted.buffer[i]) * scale * 255.0f);
        }
        bitmap = &converted;
    }

    glyph.width = int(bitmap->width);
    glyph.rows = int(bitmap->rows);
    glyph.pitch = bitmap->pitch;
    // The height is negative because y points up and the rows run down from the top edge. With
    // bitmap_top 12, m_Ascent 14 and 10 rows, the top is -2 and the height -10.
    glyph.vert = Rectf(float(slot->bitmap_left), float(slot->bitmap_top) - m_Ascent, float(bitmap->width),
                       -float(bitmap->rows));
    // Rounds 1/64 pixels to whole ones: 600 is 9.375 and gives 9, 608 is 9.5 and gives 10. These
    // metrics ignore the transform, so synthesised bold keeps the regular advance.
    glyph.advance = float(std::floor(double(slot->metrics.horiAdvance) / 64.0 + 0.5));
    // A blank such as a space has no pixels and answers null, but its advance is already filled
    // in.
    if (glyph.width * glyph.rows == 0)
        return nullptr;
    return bitmap->buffer;
}
