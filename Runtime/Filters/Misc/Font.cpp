/*
 * Stores a font's character records and answers lookups of rectangles, advances and line spacing
 * by code, size and style. The records sit in m_CharacterRects, and two indexes hold positions
 * into it: a direct table for low indices at default size and style, and a sorted list for the
 * rest. A query turns the code into an index, normalizes size and style, then searches one of the
 * two. After a read, AwakeFromLoad repairs the stored values before it builds the indexes and, for
 * dynamic fonts, resets the texture. Whatever removes or replaces records must rebuild the
 * indexes, or their positions go stale.
 */
#include "Runtime/Filters/Misc/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(Font, false)
IMPLEMENT_OBJECT_SERIALIZE(Font)

namespace
{
// Counts indices after m_AsciiStartOffset is subtracted, not character codes.
constexpr unsigned kAsciiTableSize = 256;
// Cells of a packed character grow by the spacing and twice the padding; larger values than
// this in stored data cannot be meant and would overflow the packing arithmetic.
constexpr int kMaxCharacterSpacing = 1024;

// Orders by index, then size, then style, with negative styles last because they compare as
// unsigned. Insertion and search must share this order, or the binary search misses records.
bool KeyLess(const CharacterInfo& info, unsigned index, int size, int style)
{
    if (info.index != index)
        return info.index < index;
    if (info.size != size)
        return info.size < size;
    return unsigned(info.style) < unsigned(style);
}

bool IsFiniteRect(const Rectf& rect)
{
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
}
}

// Stamps written to lastUsedFrame are compared with this value during a rebuild, so both sides
// must read the same counter.
int GetFontFrameCount()
{
    return GetFontFrameCounter();
}

Font::Font(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    // -1 means no record. Zero would be a valid position, and lookups before loading would then
    // index an empty vector.
    m_AsciiTable.assign(kAsciiTableSize, -1);
}

Font::~Font()
{
    CloseFaces();
}

// The cache may hold null entries, which are skipped. Clearing it afterwards lets this be called
// repeatedly without releasing a face twice.
void Font::CloseFaces()
{
    for (auto& entry : m_FaceCache)
    {
        if (entry.second != nullptr)
            FT_Done_Face(entry.second);
    }
    m_FaceCache.clear();
}

void Font::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    // Faces opened over m_FontData must not outlive the bytes a read replaces; awake reopens them.
    if constexpr (TransferFunction::IsReading())
        CloseFaces();
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");

    // A dynamic font's characters exist only at run time: never saved, never loaded.
    if constexpr (TransferFunction::IsWriting())
    {
        if (IsDynamic())
        {
            // An empty list is written instead of leaving the field out, so the field is present
            // for both kinds of font.
            std::vector<CharacterInfo> none;
            transfer.Transfer(none, "m_CharacterRects");
        }
        else
            transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    }
    else if constexpr (TransferFunction::IsReading())
    {
        if (IsDynamic())
        {
            // The stored list is still read, into a throwaway, so that the fields after it are
            // read from the right place.
            std::vector<CharacterInfo> discarded;
            transfer.Transfer(discarded, "m_CharacterRects");
            m_CharacterRects.clear();
        }
        else
            transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    }
    else
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");

    transfer.Transfer(m_Texture, "m_Texture", kHideInEditorMask);
    transfer.TransferWithTypeString(m_KerningValues, "m_KerningValues", "map", kHideInEditorMask);
    transfer.Transfer(m_PixelScale, "m_PixelScale", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", kHideInEditorMask);
    transfer.Align();
    // The size is an int in memory but a float in stored data, so a local carries it. Reading 12.7
    // gives 12. The bound tested below is the largest float under 2^31, and values of that
    // magnitude or more, like NaN, give 0.
    float fontSize = float(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kHideInEditorMask);
    if constexpr (TransferFunction::IsReading())
    {
        // Truncated toward zero; a value no int holds is refused rather than converted.
        if (std::isfinite(fontSize) && std::fabs(fontSize) < 2147483520.0f)
            m_FontSize = int(fontSize);
        else
        {
            ErrorStringObject("Font size is not a valid number; using 0.", GetInstanceID());
            m_FontSize = 0;
        }
    }
    transfer.Transfer(m_Ascent, "m_Ascent", kHideInEditorMask);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kHideInEditorMask);
    transfer.Transfer(m_FontNames, "m_FontNames", kHideInEditorMask);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kHideInEditorMask);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

// With m_ConvertCase 1 and offset 32, 'a' (97) becomes 'A' (65) and then index 33. A code below
// the offset wraps to a huge unsigned value, which callers look up in the sorted list instead of
// the table.
int Font::GetCharacterIndex(int code) const
{
    // Case conversion touches ASCII letters only; every other code stays whole.
    if (m_ConvertCase == 1 && code >= 'a' && code <= 'z')
        code &= ~0x20;
    else if (m_ConvertCase == 2 && code >= 'A' && code <= 'Z')
        code |= 0x20;
    // Unsigned arithmetic: any stored offset gives a defined index.
    return int(unsigned(code) - unsigned(m_AsciiStartOffset));
}

// Brings a request into the form records are stored in, so each lookup by code calls this first.
// With font size 16, a request for 16 becomes 0; since that is done before the check, a static
// font asked for its own size reports no error.
void Font::NormalizeSizeAndStyle(int& size, int& style) const
{
    if (size == m_FontSize)
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorStringObject("Font size and style overrides are only supported for dynamic fonts.", GetInstanceID());
        size = 0;
        style = 0;
    }
}

// Expects size and style already normalized. The pointer is good only until m_CharacterRects
// changes, since adding a record can move the whole vector.
const CharacterInfo* Font::FindCharacter(unsigned index, int size, int style) const
{
    // This condition must match the one in AddCharacterToLookup; otherwise a record is filed in
    // one index and searched for in the other.
    if (index < kAsciiTableSize && size == 0 && style == 0)
    {
        const int position = m_AsciiTable[index];
        return position >= 0 ? &m_CharacterRects[position] : nullptr;
    }
    // The 0 is a placeholder that the lambda ignores; the key being searched for comes from the
    // captured arguments.
    auto found = std::lower_bound(m_SortedCharacters.begin(), m_SortedCharacters.end(), 0, [&](int position, int) {
        return KeyLess(m_CharacterRects[position], index, size, style);
    });
    if (found == m_SortedCharacters.end())
        return nullptr;
    const CharacterInfo& info = m_CharacterRects[*found];
    // lower_bound stops at the first record not below the key, which may be a different character.
    if (info.index != index || info.size != size || info.style != style)
        return nullptr;
    return &info;
}

CharacterInfo* Font::FindCharacter(unsigned index, int size, int style)
{
    return const_cast<CharacterInfo*>(static_cast<const Font*>(this)->FindCharacter(index, size, style));
}

// Only reads what is already there. In a dynamic font the character must have been requested
// through CacheFontForText first; a missing one gives empty rectangles.
void Font::GetCharacterRects(int code, int size, int style, Rectf& vert, Rectf& uv, bool& flipped) const
{
    NormalizeSizeAndStyle(size, style);
    const CharacterInfo* info = FindCharacter(unsigned(GetCharacterIndex(code)), size, style);
    if (info == nullptr)
    {
        vert = Rectf();
        uv = Rectf();
        flipped = false;
        return;
    }
    vert = info->vert;
    uv = info->uv;
    flipped = info->flipped;
}

// Finding a character also marks it as used in this frame, which GetCharacterRects and
// GetCharacterWidth do not do. Characters without a current mark are dropped when a full texture
// is rebuilt, unless the text being cached needs them.
bool Font::HasCharacterInTexture(int code, int size, int style)
{
    NormalizeSizeAndStyle(size, style);
    const unsigned index = unsigned(GetCharacterIndex(code));
    CharacterInfo* info = FindCharacter(index, size, style);
    if (info == nullptr)
        return false;
    // An ASCII record without advance counts as absent in a static font's table. A dynamic font
    // made that record itself and keeps it, so such a glyph is not rendered again on every request.
    if (index < kAsciiTableSize && size == 0 && style == 0 && info->width == 0.0f && !IsDynamic())
        return false;
    info->lastUsedFrame = GetFontFrameCount();
    return true;
}

// A dynamic font answers whether it could render the character, even if it is not in the texture
// yet.
bool Font::HasCharacter(int code)
{
    if (IsDynamic())
        return CanRenderCharacter(code);
    return HasCharacterInTexture(code, 0, 0);
}

// The advance is scaled by m_Kerning, so 10 with a factor of 1.5 gives 15. An unknown character
// has width 0.
float Font::GetCharacterWidth(int code, int size, int style) const
{
    NormalizeSizeAndStyle(size, style);
    const CharacterInfo* info = FindCharacter(unsigned(GetCharacterIndex(code)), size, style);
    return info != nullptr ? m_Kerning * info->width : 0.0f;
}

// m_LineSpacing applies to the font's own size and scales in proportion: 20 at size 16 gives 40 at
// size 32. A size of 0 on either side returns it unscaled, which also avoids dividing by zero.
float Font::GetLineSpacing(int size) const
{
    if (size != 0 && m_FontSize != 0)
        return m_LineSpacing * float(size) / float(m_FontSize);
    return m_LineSpacing;
}

// The record must already be in m_CharacterRects. The two indexes treat duplicates differently: in
// the table the later record wins, in the sorted list the earlier one stays.
void Font::AddCharacterToLookup(int position)
{
    const CharacterInfo& info = m_CharacterRects[position];
    if (info.index < kAsciiTableSize && info.size == 0 && info.style == 0)
    {
        m_AsciiTable[info.index] = position;
        return;
    }
    auto slot = std::lower_bound(m_SortedCharacters.begin(), m_SortedCharacters.end(), 0, [&](int existing, int) {
        return KeyLess(m_CharacterRects[existing], info.index, info.size, info.style);
    });
    if (slot != m_SortedCharacters.end())
    {
        const CharacterInfo& existing = m_CharacterRects[*slot];
        if (existing.index == info.index && existing.size == info.size && existing.style == info.style)
            return;
    }
    m_SortedCharacters.insert(slot, position);
}

// Needed after records are removed or replaced, because both indexes store positions.
void Font::RebuildCharacterLookup()
{
    m_AsciiTable.assign(kAsciiTableSize, -1);
    m_SortedCharacters.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        CharacterInfo& info = m_CharacterRects[i];
        // This value marks a record without an index of its own, which takes its position: the
        // record at position 5 gets index 5. The result is written back, so another rebuild does
        // not renumber it.
        if (info.index == 0xFFFFFFFF)
            info.index = unsigned(i);
        AddCharacterToLookup(int(i));
    }
}

void Font::SetCharacterInfos(const std::vector<CharacterInfo>& infos)
{
    m_CharacterRects = infos;
    RebuildCharacterLookup();
}

void Font::SetFontNames(const std::vector<std::string>& names)
{
    if (!IsDynamic())
    {
        ErrorStringObject("Font.names can only be set for dynamic fonts.", GetInstanceID());
        return;
    }
    // Leaves early for an equal list, because the reset below discards each cached character and
    // texts would have to request them again.
    if (names == m_FontNames)
        return;
    m_FontNames = names;
    ResetCachedTexture();
}

// The order matters: values are repaired first, then a negative pixel scale is converted, then the
// lookups are built, and text meshes are refreshed last so that they see the finished font.
void Font::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);

    // Stored data is checked before the lookups and the packing use it.
    const size_t storedCount = m_CharacterRects.size();
    // Removal shifts the positions of later records, so it has to come before
    // RebuildCharacterLookup.
    m_CharacterRects.erase(std::remove_if(m_CharacterRects.begin(), m_CharacterRects.end(),
                                          [](const CharacterInfo& info) {
                                              return !IsFiniteRect(info.uv) || !IsFiniteRect(info.vert) ||
                                                     !std::isfinite(info.width);
                                          }),
                           m_CharacterRects.end());
    if (m_CharacterRects.size() != storedCount)
        ErrorStringObject("Font characters with values that are not numbers were dropped.", GetInstanceID());
    const size_t kerningCount = m_KerningValues.size();
    m_KerningValues.erase(std::remove_if(m_KerningValues.begin(), m_KerningValues.end(),
                                         [](const auto& pair) { return !std::isfinite(pair.second); }),
                          m_KerningValues.end());
    if (m_KerningValues.size() != kerningCount)
        ErrorStringObject("Font kerning pairs with values that are not numbers were dropped.", GetInstanceID());
    // One bad value resets both: spacing 3 with padding 2000 becomes 1 and 0. Negative values
    // would make cells smaller than the image they hold.
    if (m_CharacterSpacing < 0 || m_CharacterSpacing > kMaxCharacterSpacing || m_CharacterPadding < 0 ||
        m_CharacterPadding > kMaxCharacterSpacing)
    {
        ErrorStringObject("Font character spacing or padding is out of range; using 1 and 0.", GetInstanceID());
        m_CharacterSpacing = 1;
        m_CharacterPadding = 0;
    }
    // Unlike spacing and padding, each metric is replaced on its own and valid ones are kept. This
    // precedes the conversion below, which divides by the scale.
    if (!std::isfinite(m_LineSpacing) || !std::isfinite(m_PixelScale) || !std::isfinite(m_Kerning) ||
        !std::isfinite(m_Ascent))
    {
        ErrorStringObject("Font metrics are not valid numbers; using the defaults.", GetInstanceID());
        if (!std::isfinite(m_LineSpacing))
            m_LineSpacing = 0.1f;
        if (!std::isfinite(m_PixelScale))
            m_PixelScale = 0.1f;
        if (!std::isfinite(m_Kerning))
            m_Kerning = 1.0f;
        if (!std::isfinite(m_Ascent))
            m_Ascent = 0.0f;
    }

    // A negative scale is a pixel count still to be divided by the texture's width. With -16 and a
    // width of 256 the scale becomes 0.0625, each vert becomes 16 by -16, and an advance of 1
    // becomes 16. The stored result is positive, so a second awake does not convert again.
    if (m_PixelScale < 0.0f)
    {
        Texture* reference = m_Texture;
        if (reference == nullptr)
        {
            if (Material* material = m_DefaultMaterial)
                reference = material->GetTexture(FastPropertyName("_MainTex"));
        }
        // A texture without pixels counts as none: the scale must stay a number.
        float scale = 1.0f;
        if (reference != nullptr && reference->GetDataWidth() > 0)
            scale = -m_PixelScale / float(reference->GetDataWidth());
        m_PixelScale = scale;
        for (CharacterInfo& info : m_CharacterRects)
        {
            info.vert = Rectf(0.0f, 0.0f, 1.0f / scale, -1.0f / scale);
            info.width /= scale;
        }
        m_LineSpacing /= scale;
    }

    RebuildCharacterLookup();

    if (IsDynamic())
    {
        // LoadFontData then has at least one name to work with.
        if (m_FontNames.empty())
        {
            ErrorStringObject("Font does not contain font names!", GetInstanceID());
            m_FontNames.push_back("Arial");
        }
        LoadFontData();
        // Drops the character records; they come back as texts request them.
        ResetCachedTexture();
    }

    // Bit 0 of awakeMode suppresses the refresh.
    if ((awakeMode & 1) == 0)
        RefreshAllTextMeshes();
}

// The stored reference is tested on each call, so if it no longer yields a font the resource is
// fetched again.
Font* GetBuiltinFont()
{
    static PPtr<Font> builtin;
    if (Font* font = builtin)
        return font;
    Font* font = static_cast<Font*>(GetBuiltinResources().GetResource(Font::kClassID, "Arial.ttf"));
    builtin = font;
    return font;
}

// Visits the text meshes found whatever font they use, so its cost grows with their number.
// Applying a mesh can request characters and lead back into CacheFontForText.
void RefreshAllTextMeshes()
{
    std::vector<Object*> meshes;
    Object::FindObjectsOfType(TextMesh::kClassID, &meshes, false);
    for (Object* object : meshes)
        static_cast<TextMesh*>(object)->ApplyToMesh();
}
