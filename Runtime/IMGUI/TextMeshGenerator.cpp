/*
 * Turns a text with its font and layout settings into a mesh with one quad per character, and
 * caches the result so that a repeated label is not laid out again. Get finds a matching generator
 * or builds and lists a new one, which the cache owns until GarbageCollect finds it stale or
 * FlushCache empties everything. Generate leaves three results: the mesh, the caret positions and
 * the text rectangle, all relative to the anchor. Drawing and the caret queries work from those,
 * with GetAlignmentOffset placing them in a rectangle.
 */
#include "Runtime/IMGUI/TextMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Shaders/VBO.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The generators in the order made, and by the hash of what a lookup must match besides the
// anchor and alignment (a lookup may take any anchor): a frame of many labels finds each in
// constant time. A bucket keeps the order made, so the first match is the one a walk would find.
struct GeneratorCache
{
    std::vector<TextMeshGenerator*> all;
    std::unordered_map<size_t, std::vector<TextMeshGenerator*>> byKey;
};

GeneratorCache& Cache()
{
    static GeneratorCache cache;
    return cache;
}

void Mix(size_t& hash, size_t value)
{
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
}

// Equal floats (0 and -0 among them) hash alike.
size_t FloatKey(float value)
{
    return value == 0.0f ? 0 : std::hash<float>()(value);
}

// Anchor and alignment are left out, so layouts differing only in them share a bucket and Matches
// tells them apart. Matches is also needed because different settings can hash alike.
size_t CacheKey(const UTF16String& text, int fontID, float wrapWidth, float tabSize, float lineSpacing, bool richText,
                bool pixelCorrect, ColorRGBA32 color, int fontSize, int fontStyle)
{
    size_t hash = std::hash<std::u16string_view>()(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.text()), size_t(text.length())));
    Mix(hash, size_t(unsigned(fontID)));
    Mix(hash, FloatKey(wrapWidth));
    Mix(hash, FloatKey(tabSize));
    Mix(hash, FloatKey(lineSpacing));
    Mix(hash, size_t(color.GetUInt32()));
    Mix(hash, size_t(unsigned(fontSize)) << 8 | size_t(unsigned(fontStyle)) << 2 | size_t(richText) << 1 | size_t(pixelCorrect));
    return hash;
}

// The generator must be in the bucket its key names, since erase may not be given end(). Emptied
// buckets are dropped so the map does not keep growing with changing texts.
void RemoveFromBucket(GeneratorCache& cache, TextMeshGenerator* generator, size_t key)
{
    auto bucket = cache.byKey.find(key);
    if (bucket == cache.byKey.end())
        return;
    std::vector<TextMeshGenerator*>& generators = bucket->second;
    generators.erase(std::find(generators.begin(), generators.end(), generator));
    if (generators.empty())
        cache.byKey.erase(bucket);
}

// Anchors run row by row from the top left, three to a row, so the column is the alignment: anchor
// 5 ends the middle row and gives 2, right.
constexpr int kAlignmentOfAnchor[] = {0, 1, 2, 0, 1, 2, 0, 1, 2};

// Layouts age by rendered frames.
int CurrentFrame()
{
    Object* time = GetManagerByIndex(kTimeManagerSlot);
    return time != nullptr ? static_cast<TimeManager*>(time)->GetRenderedFrameCount() : 0;
}
}

// The cache owns the result: callers must not delete it, nor hold it across a FlushCache or a
// GarbageCollect that may drop it.
TextMeshGenerator* TextMeshGenerator::Get(const UTF16String& text, Font* font, int anchor, int alignment,
                                          float wrapWidth, float tabSize, float lineSpacing, bool richText,
                                          bool pixelCorrect, ColorRGBA32 color, int fontSize, int fontStyle)
{
    if (font == nullptr)
        font = GetBuiltinFont();
    bool overridesDropped = false;
    // Clearing these before the key is computed lets all sizes and styles asked of such a font
    // share one layout. The warning waits until a layout is built, so a cache hit does not log on
    // every draw.
    if (font != nullptr && !font->IsDynamic() && (fontSize != 0 || fontStyle != 0))
    {
        fontSize = 0;
        fontStyle = 0;
        overridesDropped = true;
    }
    if (alignment == 3)
        alignment = anchor >= 0 && anchor < 9 ? kAlignmentOfAnchor[anchor] : 0;

    GeneratorCache& cache = Cache();
    const size_t key = CacheKey(text, font != nullptr ? font->GetInstanceID() : 0, wrapWidth, tabSize, lineSpacing,
                                richText, pixelCorrect, color, fontSize, fontStyle);
    auto bucket = cache.byKey.find(key);
    if (bucket != cache.byKey.end())
    {
        for (TextMeshGenerator* generator : bucket->second)
        {
            if (generator->Matches(text, font, anchor, alignment, wrapWidth, tabSize, lineSpacing, richText,
                                   pixelCorrect, color, fontSize, fontStyle))
            {
                generator->MarkUsed();
                return generator;
            }
        }
    }
    if (overridesDropped)
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    // The key is stored because GarbageCollect needs it to find the bucket again. A request for
    // any anchor is laid out with anchor 0.
    TextMeshGenerator* generator = new TextMeshGenerator(text, font, anchor == kAnyAnchor ? 0 : anchor, alignment,
                                                         wrapWidth, tabSize, lineSpacing, richText, pixelCorrect,
                                                         color, fontSize, fontStyle);
    generator->Generate();
    generator->m_CacheKey = key;
    cache.all.push_back(generator);
    cache.byKey[key].push_back(generator);
    return generator;
}

void TextMeshGenerator::FlushCache()
{
    // Taken first: destroying a generator must not meet a cache it is still listed in.
    std::vector<TextMeshGenerator*> generators;
    generators.swap(Cache().all);
    Cache().byKey.clear();
    for (TextMeshGenerator* generator : generators)
        delete generator;
}

// Drops layouts unused for more than five rendered frames: at frame 100, one last used at 95 stays
// and one from 94 goes. The stable partition keeps survivors in the order made. The bucket entry
// goes before the delete, as it is found through the generator's own key.
void TextMeshGenerator::GarbageCollect()
{
    GeneratorCache& cache = Cache();
    const int frame = CurrentFrame();
    auto unused = std::stable_partition(cache.all.begin(), cache.all.end(), [frame](const TextMeshGenerator* generator) {
        return generator->m_LastUsedFrame >= frame - 5;
    });
    for (auto it = unused; it != cache.all.end(); ++it)
    {
        RemoveFromBucket(cache, *it, (*it)->m_CacheKey);
        delete *it;
    }
    cache.all.erase(unused, cache.all.end());
}

int TextMeshGenerator::GetCacheSize()
{
    return int(Cache().all.size());
}

TextMeshGenerator::TextMeshGenerator(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth,
                                     float tabSize, float lineSpacing, bool richText, bool pixelCorrect,
                                     ColorRGBA32 color, int fontSize, int fontStyle)
    : m_WrapWidth(wrapWidth), m_Anchor(anchor), m_Alignment(alignment), m_LineSpacing(lineSpacing),
      m_TabSize(tabSize), m_RichText(richText), m_Font(font), m_FontSize(fontSize), m_FontStyle(fontStyle),
      m_Color(color), m_PixelCorrect(pixelCorrect), m_Text(text)
{
}

TextMeshGenerator::~TextMeshGenerator()
{
    if (m_Mesh != nullptr)
        DeleteObject(m_Mesh);
}

// Fonts compare by instance ID, 0 meaning none. With kAnyAnchor the alignment is ignored too, so
// the match may be aligned in any way.
bool TextMeshGenerator::Matches(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth,
                                float tabSize, float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color,
                                int fontSize, int fontStyle) const
{
    if (m_Font.GetInstanceID() != (font != nullptr ? font->GetInstanceID() : 0))
        return false;
    if (anchor != kAnyAnchor && (anchor != m_Anchor || alignment != m_Alignment))
        return false;
    if (wrapWidth != m_WrapWidth || tabSize != m_TabSize || lineSpacing != m_LineSpacing)
        return false;
    if (!(m_Text == text))
        return false;
    return fontSize == m_FontSize && fontStyle == m_FontStyle && richText == m_RichText &&
           pixelCorrect == m_PixelCorrect && color == m_Color;
}

void TextMeshGenerator::MarkUsed()
{
    m_LastUsedFrame = CurrentFrame();
}

Font* TextMeshGenerator::GetFont() const
{
    if (Font* font = m_Font)
        return font;
    return GetBuiltinFont();
}

// A layout drawn every frame but looked up only once per frame must not age out; only the
// font's submesh is drawn, as the other materials' images are not in the font texture.
void TextMeshGenerator::Render(const ChannelAssigns& channels)
{
    MarkUsed();
    VBO* vbo = m_Mesh != nullptr && m_Mesh->GetSubMeshCount() > 0 ? m_Mesh->GetSharedVBO(channels.GetSourceMap())
                                                                  : nullptr;
    if (vbo == nullptr)
        return;
    const SubMesh& submesh = m_Mesh->GetSubMesh(0);
    // Text of nothing but whitespace has vertices but no indices, and so nothing to draw.
    if (submesh.indexCount > 0)
        vbo->Draw(channels, submesh.firstByte, int(submesh.indexCount), submesh.topology, int(submesh.firstVertex),
                  int(submesh.vertexCount));
}

// Lines are already shifted around x = 0 by their alignment, so x is just an edge or the middle of
// the rectangle, while y needs the text's height. Rectangle (10, 20, 100, 40), text 16 high and
// anchor 4 give x = 10 + 50 = 60 and y = (20 + 20 + 40 - 16) / 2 = 32.
Vector2f TextMeshGenerator::GetAlignmentOffset(const Rectf& rect) const
{
    float x = 0.0f;
    float y = 0.0f;
    if (m_Anchor < 0 || m_Anchor > 8)
        return Vector2f(0.0f, 0.0f);
    switch (m_Anchor % 3)
    {
        case 0: x = rect.x; break;
        case 1: x = rect.x + rect.width * 0.5f; break;
        default: x = rect.x + rect.width; break;
    }
    switch (m_Anchor / 3)
    {
        case 0: y = rect.y; break;
        case 1: y = (rect.y + rect.y + rect.height - m_TextRect.height) * 0.5f; break;
        default: y = rect.y + rect.height - m_TextRect.height; break;
    }
    if (m_PixelCorrect)
    {
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    }
    return Vector2f(x, y);
}

Vector2f TextMeshGenerator::GetCursorPosition(const Rectf& rect, int index) const
{
    // There is one caret more than there are laid-out characters, so an index equal to the length
    // is valid and means the end. The lower bound is applied last because an empty list makes the
    // upper one -1.
    index = std::max(0, std::min({index, m_Text.length(), kMaxCharacters, int(m_CursorPositions.size()) - 1}));
    const Vector2f origin = GetAlignmentOffset(rect);
    if (m_CursorPositions.empty())
        return origin;
    return Vector2f(origin.x + m_CursorPositions[index].x, origin.y + m_CursorPositions[index].y);
}

// A binary search that relies on carets running downwards by line and rightwards within a line.
// Carets on other lines steer it by y alone, those on the point's line by x. A point before the
// first caret ends with hi = -1 and gives 0; one past the last gives the last index.
int TextMeshGenerator::GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const
{
    if (m_CursorPositions.empty())
        return 0;
    const Vector2f origin = GetAlignmentOffset(rect);
    const Vector2f q(point.x - origin.x, point.y - origin.y);
    Font* font = GetFont();
    float lineHeight = font != nullptr ? font->GetLineSpacing(m_FontSize) : 0.0f;
    if (m_PixelCorrect)
        lineHeight = std::floor(lineHeight + 0.5f);
    const std::vector<Vector2f>& cursors = m_CursorPositions;
    const int last = int(cursors.size()) - 1;
    int lo = 0;
    int hi = last;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const Vector2f& at = cursors[size_t(mid)];
        if (at.y <= q.y - lineHeight)
        {
            lo = mid + 1;
            continue;
        }
        if (at.y > q.y)
        {
            hi = mid - 1;
            continue;
        }
        // A caret's span reaches halfway to its neighbours: with carets at 0, 10 and 20 the middle
        // one covers 5 to 15, so x = 12 gives index 1. Where the neighbour is on another line,
        // 10000 stretches the span far outwards. The first and last carets stand in for their own
        // missing neighbour.
        const Vector2f& next = cursors[size_t(mid == last ? mid : mid + 1)];
        const Vector2f& previous = cursors[size_t(mid == 0 ? mid : mid - 1)];
        const float right = (at.x + (next.y == at.y ? next.x : 10000.0f)) * 0.5f;
        const float left = (at.x + (previous.y == at.y ? previous.x : -10000.0f)) * 0.5f;
        if (right < q.x)
            lo = mid + 1;
        else if (left > q.x)
            hi = mid - 1;
        else
            return mid;
    }
    return std::max(hi, 0);
}

void TextMeshGenerator::Generate()
{
    const int count = std::min(m_Text.length(), kMaxCharacters);
    // Filled before the font check, so a text without any font still answers caret queries.
    m_CursorPositions.assign(size_t(count) + 1, Vector2f(0.0f, 0.0f));
    m_TextRect = Rectf();
    Font* font = GetFont();
    // Without any font there is nothing to lay out: no text is built.
    if (font == nullptr)
        return;
    auto snap = [this](float value) { return m_PixelCorrect ? std::floor(value + 0.5f) : value; };

    // 1. Preparation.
    std::vector<RichTextTag> tags;
    if (m_RichText)
        ParseRichTextTags(m_Text, tags);
    const int fontBaseSize = font->GetFontSize();
    // The largest size in the text sets the height of all its lines. Size 0 stands for the font's
    // own: base size 16 and a size tag of 24 give 24.
    int largestSize = m_FontSize != 0 ? m_FontSize : fontBaseSize;
    int materialCount = 1;
    for (RichTextTag& tag : tags)
    {
        if (tag.flags & RichTextTag::kClosing)
            continue;
        if (tag.flags & RichTextTag::kSize)
            largestSize = std::max(largestSize, tag.size != 0 ? tag.size : fontBaseSize);
        // The submesh count is the highest material number plus one. A number out of range is
        // corrected in the record itself, because the format stack later copies it from there.
        if (tag.flags & (RichTextTag::kMaterial | RichTextTag::kQuad))
        {
            if (tag.material < 0 || tag.material >= kMaxMaterials)
            {
                WarningString(FormatString("Only %d materials are allowed per TextMesh.", kMaxMaterials));
                tag.material = 0;
            }
            materialCount = std::max(materialCount, tag.material + 1);
        }
    }
    font->CacheFontForText(m_Text.text(), count, m_FontSize, m_FontStyle, tags);
    float yOffset = 0.0f;
    // Lowers the first line to fit the largest size: ascent 12, base 16 and largest 24 give 12 *
    // (1.5 - 1) = 6. Caret positions have it taken off again and start at y = 0.
    if (font->IsDynamic() && fontBaseSize != 0)
        yOffset = snap(font->GetAscent() * (float(largestSize) / float(fontBaseSize) - 1.0f));
    const float lineHeight = snap(font->GetLineSpacing(largestSize) * m_LineSpacing);
    const Font::KerningValues& kerning = font->GetKerningValues();
    const bool wrap = m_WrapWidth != 0.0f;

    // 2. Mesh preparation: character i owns vertices 4i to 4i + 3, the last four are spare.
    const size_t vertexCount = size_t(count) * 4 + 4;
    std::vector<Vector3f> positions(vertexCount, Vector3f(0.0f, 0.0f, 0.0f));
    std::vector<ColorRGBA32> colors(vertexCount, m_Color);
    std::vector<Vector2f> uvs(vertexCount, Vector2f(0.0f, 0.0f));
    // Indices are 16 bits wide, so 4i + 3 must stay within 65535; kMaxCharacters may not exceed
    // 16384.
    std::vector<std::vector<UInt16>> indices(static_cast<size_t>(materialCount));
    indices[0].reserve(size_t(count) * 6);

    // 3. The characters.
    TextFormatStack formats(m_Color, m_FontSize, m_FontStyle);
    float penX = 0.0f;
    float penY = yOffset;
    // State of the line being filled. lineWidth leaves out trailing spaces, which wait in
    // pendingWhitespace until a glyph follows. whitespaceStartX is where the line ends if it
    // breaks at the last gap; wordStart and wordStartX tell which characters then move down and
    // how far left.
    int lineStart = 0;
    int wordStart = 0;
    float lineWidth = 0.0f;
    float wordWidth = 0.0f;
    float wordStartX = 0.0f;
    float whitespaceStartX = 0.0f;
    float pendingWhitespace = 0.0f;
    float widest = 0.0f;
    int previous = -1;
    size_t nextTag = 0;

    // Four equal vertices and no indices: nothing is drawn, but character i keeps its place in the
    // vertex array.
    auto emptyQuad = [&](int character) {
        for (int k = 0; k < 4; ++k)
        {
            positions[size_t(character) * 4 + k] = Vector3f(penX, penY, 0.0f);
            colors[size_t(character) * 4 + k] = formats.Top().color;
        }
    };
    auto moveCharacters = [&](int first, int last, float dx, float dy) {
        for (int c = first; c <= last && c < count + 1; ++c)
        {
            for (int k = 0; k < 4; ++k)
            {
                positions[size_t(c) * 4 + k].x += dx;
                positions[size_t(c) * 4 + k].y += dy;
            }
        }
    };
    auto moveCursors = [&](int first, int last, float dx, float dy) {
        for (int c = first; c <= last && c <= count; ++c)
        {
            m_CursorPositions[size_t(c)].x += dx;
            m_CursorPositions[size_t(c)].y += dy;
        }
    };
    // May run only once for a line, when its width is known, as the shift is added to stored
    // positions. A width of 100 shifts by -50 when centred and by -100 when right aligned.
    auto alignLine = [&](int first, int last, float width) {
        float shift = 0.0f;
        if (m_Alignment == 1)
            shift = m_PixelCorrect ? std::floor(-width / 2.0f + 0.5f) : -width / 2.0f;
        else if (m_Alignment == 2)
            shift = -width;
        if (shift != 0.0f)
        {
            moveCharacters(first, last, shift, 0.0f);
            moveCursors(first, last, shift, 0.0f);
        }
    };

    // The step at count acts as a newline and closes the last line, so empty text is one line
    // high.
    for (int i = 0; i <= count; ++i)
    {
        // Consumes the tags starting here, adjacent ones included. Their units get empty quads and
        // carets at the pen, and i moves behind them, clamped to count. A quad's closing record
        // comes up on the next turn, after its image is placed with the quad's own format.
        while (nextTag < tags.size() && tags[nextTag].start <= i)
        {
            const RichTextTag& tag = tags[nextTag++];
            const int end = std::min(std::max(tag.start + tag.length, i), count);
            for (int k = i; k < end; ++k)
            {
                emptyQuad(k);
                m_CursorPositions[size_t(k)] = Vector2f(penX, penY - yOffset);
            }
            i = end;
            formats.Apply(tag);
            // The image uses the vertices of the tag's last unit. It is a square whose lower edge
            // is one ascent below the pen: in a dynamic font with ascent 12 and base size 16, size
            // 32 gives a side of 24, from penY - 12 to penY + 12.
            if ((tag.flags & RichTextTag::kQuad) && !(tag.flags & RichTextTag::kClosing) && end > 0)
            {
                const int quad = end - 1;
                const int formatSize = formats.Top().size != 0 ? formats.Top().size : fontBaseSize;
                const float ascent = font->GetAscent();
                const float h = !font->IsDynamic() || fontBaseSize == 0 ? ascent
                                                                        : ascent * float(formatSize) / float(fontBaseSize);
                const size_t v = size_t(quad) * 4;
                positions[v + 0] = Vector3f(penX, penY + ascent - h, 0.0f);
                positions[v + 1] = Vector3f(penX + h, penY + ascent - h, 0.0f);
                positions[v + 2] = Vector3f(penX + h, penY + ascent, 0.0f);
                positions[v + 3] = Vector3f(penX, penY + ascent, 0.0f);
                uvs[v + 0] = Vector2f(tag.x, tag.y + tag.height);
                uvs[v + 1] = Vector2f(tag.x + tag.width, tag.y + tag.height);
                uvs[v + 2] = Vector2f(tag.x + tag.width, tag.y);
                uvs[v + 3] = Vector2f(tag.x, tag.y);
                for (int k = 0; k < 4; ++k)
                    colors[v + k] = formats.Top().color;
                std::vector<UInt16>& list = indices[size_t(std::min(formats.Top().material, materialCount - 1))];
                const UInt16 base = UInt16(v);
                list.insert(list.end(), {UInt16(base + 1), UInt16(base + 2), base, UInt16(base + 2), UInt16(base + 3), base});
                penX += snap(h);
            }
        }

        // A caret stands in front of its character, so it is stored before the pen moves.
        m_CursorPositions[size_t(i)] = Vector2f(penX, penY - yOffset);
        const TextFormat& format = formats.Top();
        const int character = i < count ? m_Text[i] : '\n';
        if (character == '\t')
        {
            if (pendingWhitespace == 0.0f)
                whitespaceStartX = penX;
            pendingWhitespace = 0.0f;
            // The next stop lies strictly right of the pen: with stops every 40, a pen at 40 or at
            // 50 goes to 80. A tab size of 0 leaves the pen in place.
            const float stop = m_TabSize > 0.0f ? m_TabSize * (std::floor(penX / m_TabSize) + 1.0f) : penX;
            if (wrap && stop > m_WrapWidth)
            {
                alignLine(lineStart, i - 1, lineWidth);
                widest = std::max(widest, lineWidth);
                penY += lineHeight;
                penX = lineWidth = m_TabSize;
                lineStart = i + 1;
            }
            else
                penX = lineWidth = stop;
            emptyQuad(i);
            wordStart = i + 1;
            wordWidth = 0.0f;
            wordStartX = penX;
        }
        else if (character == ' ')
        {
            emptyQuad(i);
            const float advance = font->GetCharacterWidth(' ', format.size, format.style);
            // Spaces do not break a line, they only mark where a later glyph may. The first space
            // of a run sets the line's end, so a break after several spaces counts none of them
            // when aligning.
            if (pendingWhitespace == 0.0f)
                whitespaceStartX = penX;
            pendingWhitespace += advance;
            wordStart = i + 1;
            wordWidth = 0.0f;
            penX += advance;
            wordStartX = penX;
        }
        else if (character == '\n')
        {
            emptyQuad(i);
            // i is included so that the caret before the newline shifts with its line.
            alignLine(lineStart, i, lineWidth);
            widest = std::max(widest, lineWidth);
            penX = 0.0f;
            penY += lineHeight;
            lineWidth = 0.0f;
            pendingWhitespace = 0.0f;
            lineStart = wordStart = i + 1;
            wordWidth = 0.0f;
            wordStartX = 0.0f;
        }
        else
        {
            Rectf vert;
            Rectf uv;
            bool flipped = false;
            font->GetCharacterRects(character, format.size, format.style, vert, uv, flipped);
            float advance = font->GetCharacterWidth(character, format.size, format.style);
            if (m_PixelCorrect)
            {
                advance = snap(advance);
                vert = Rectf(snap(vert.x), snap(vert.y), snap(vert.width), snap(vert.height));
            }
            if (!kerning.empty() && previous != -1)
            {
                // Pairs are matched by the low bytes of their characters.
                const SInt8 first = SInt8(previous & 0xFF);
                const SInt8 second = SInt8(character & 0xFF);
                // The first matching pair wins. Its value is scaled to m_FontSize: -2 at base size
                // 16 becomes -4 at 32.
                for (const auto& pair : kerning)
                {
                    if (SInt8(pair.first.first & 0xFF) != first || SInt8(pair.first.second & 0xFF) != second)
                        continue;
                    float value = pair.second;
                    if (m_FontSize != 0 && fontBaseSize != 0)
                        value *= float(m_FontSize) / float(fontBaseSize);
                    penX += snap(value);
                    break;
                }
            }
            // Moves the current word to a new line. At width 100 with glyphs and spaces 10 wide,
            // six letters, a space and a longer word overflow on that word's fourth letter: the
            // line ends at 60, the three letters already placed move left by 70 and down, and the
            // pen goes from 100 to 30. The test runs once per glyph, so one wider than the wrap
            // width is still placed.
            if (wrap && penX + advance > m_WrapWidth)
            {
                float lineEndX = whitespaceStartX;
                // The word began the line, so there is no gap to break at and the break falls
                // right before this glyph. At width 100, glyphs 30 wide break after the third,
                // with the pen at 90.
                if (wordStart == lineStart)
                {
                    wordStart = i;
                    wordWidth = 0.0f;
                    whitespaceStartX = wordStartX = penX;
                    lineEndX = penX;
                }
                alignLine(lineStart, wordStart - 1, lineEndX);
                moveCharacters(wordStart, i - 1, -wordStartX, lineHeight);
                // Carets move up to i, one further than the characters, as this glyph's caret is
                // already stored but its vertices are not.
                moveCursors(wordStart, i, -wordStartX, lineHeight);
                widest = std::max(widest, lineWidth);
                penX -= wordStartX;
                lineWidth = wordWidth;
                penY += lineHeight;
                lineStart = wordStart;
                wordStartX = 0.0f;
                pendingWhitespace = 0.0f;
            }
            const size_t v = size_t(i) * 4;
            positions[v + 0] = Vector3f(penX + vert.x, penY - vert.y, 0.0f);
            positions[v + 1] = Vector3f(penX + vert.x + vert.width, penY - vert.y, 0.0f);
            positions[v + 2] = Vector3f(penX + vert.x + vert.width, penY - vert.y - vert.height, 0.0f);
            positions[v + 3] = Vector3f(penX + vert.x, penY - vert.y - vert.height, 0.0f);
            if (!flipped)
            {
                uvs[v + 0] = Vector2f(uv.x, uv.y + uv.height);
                uvs[v + 1] = Vector2f(uv.x + uv.width, uv.y + uv.height);
                uvs[v + 2] = Vector2f(uv.x + uv.width, uv.y);
                uvs[v + 3] = Vector2f(uv.x, uv.y);
            }
            else
            {
                // For a flipped glyph, corners 0 and 2 trade texture coordinates while 1 and 3
                // keep theirs, which transposes the image.
                uvs[v + 0] = Vector2f(uv.x + uv.width, uv.y);
                uvs[v + 1] = Vector2f(uv.x + uv.width, uv.y + uv.height);
                uvs[v + 2] = Vector2f(uv.x, uv.y + uv.height);
                uvs[v + 3] = Vector2f(uv.x, uv.y);
            }
            for (int k = 0; k < 4; ++k)
                colors[v + k] = format.color;
            std::vector<UInt16>& list = indices[size_t(std::min(std::max(format.material, 0), materialCount - 1))];
            const UInt16 base = UInt16(v);
            list.insert(list.end(), {UInt16(base + 1), UInt16(base + 2), base, UInt16(base + 2), UInt16(base + 3), base});
            wordWidth += advance;
            penX += advance;
            lineWidth += advance + pendingWhitespace;
            pendingWhitespace = 0.0f;
            previous = character;
        }
    }

    // 4. The text's rectangle.
    const float width = snap(widest);
    // The closing newline left the pen below the last line, so the height is lines times line
    // height: three lines of 20 give 60.
    m_TextRect.y = yOffset;
    m_TextRect.height = penY - yOffset;
    m_TextRect.width = width;
    m_TextRect.x = m_Alignment == 1 ? -snap(widest / 2.0f) : (m_Alignment == 2 ? -width : 0.0f);

    // 5. The mesh: one submesh per material.
    if (m_Mesh == nullptr)
    {
        m_Mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Mesh->ResetToDefaults();
        m_Mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_Mesh->SetHideFlags(13);
    }
    else
        m_Mesh->Clear(false);
    m_Mesh->SetVertices(positions.data(), int(vertexCount));
    m_Mesh->SetColors32(colors.data(), int(vertexCount));
    m_Mesh->SetUV(0, uvs.data(), int(vertexCount));
    m_Mesh->SetSubMeshCount(materialCount);
    // A material no character uses still gets an empty submesh, so submesh and material numbers
    // stay equal. The 16-bit flag has to match the UInt16 lists.
    for (int m = 0; m < materialCount; ++m)
        m_Mesh->SetTriangles(indices[size_t(m)].data(), int(indices[size_t(m)].size()), m, kPrimitiveTriangles,
                             kSetTriangles16Bit);
    const Vector3f boundsMin(m_TextRect.x, m_TextRect.y, 0.0f);
    const Vector3f boundsMax(m_TextRect.x + m_TextRect.width, m_TextRect.y + m_TextRect.height, 0.0f);
    // The bounds come from the layout rectangle, not the vertices, as centre and half size: x from
    // 0 to 100 gives 50 and 50.
    m_Mesh->SetBounds(AABB((boundsMin + boundsMax) * 0.5f, (boundsMax - boundsMin) * 0.5f));
}
