#pragma once
// The font asset. It maps character codes to CharacterInfo records: where a character's image
// lies in the font texture, where its quad sits relative to the pen and how far the pen moves.
// A static font carries a fixed table loaded with it; a dynamic font (m_ConvertCase -2) renders
// characters on demand with FreeType, at any size and style, and packs them into its alpha
// texture (DynamicFontFreeType.cpp, DynamicFontTexture.cpp).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/SerializeUtility.h"

class Material;
class Texture;
class Texture2D;
struct RichTextTag;
typedef struct FT_FaceRec_* FT_Face;

enum FontStyleBits
{
    kFontStyleNormal = 0,
    kFontStyleBold = 1,
    kFontStyleItalic = 2,
};

struct CharacterInfo
{
    DECLARE_SERIALIZE_NO_PPTR(CharacterInfo)

    unsigned int index = 0xFFFFFFFF; // code after case conversion minus the start offset; -1: unset
    Rectf uv;                        // in texture coordinates
    Rectf vert;                      // quad relative to the pen; negative height runs downward
    float width = 0.0f;              // pen advance in pixels
    int size = 0;                    // 0: the font's default size
    int style = 0;                   // FontStyleBits
    int lastUsedFrame = 0;
    bool flipped = false;            // image stored reflected across its anti-diagonal
};

// A (family, style) pair naming one face of the system or of a font's cache.
struct FontFaceKey
{
    std::string family;
    int style = 0;

    bool operator<(const FontFaceKey& other) const
    {
        const int order = family.compare(other.family);
        return order < 0 || (order == 0 && style < other.style);
    }
    bool operator==(const FontFaceKey& other) const { return style == other.style && family == other.family; }
};
// Faces by key; a null face remembers a file that failed to open.
using FontFaceCache = std::map<FontFaceKey, FT_Face>;

// One rendered glyph as Font::RenderGlyph answers it.
struct RenderedGlyph
{
    int width = 0;
    int rows = 0;
    int pitch = 0;
    Rectf vert;
    float advance = 0.0f;
};

class Font : public NamedObject
{
    REGISTER_DERIVED_CLASS(Font, NamedObject, 128)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kDynamicFont = -2;
    using KerningValues = std::vector<std::pair<std::pair<UInt16, UInt16>, float>>;
    // Told once a dynamic font's texture was rebuilt (scripts hear of it through it); the
    // scripting layer fills it, so that rendering knows no managed runtime.
    using TextureRebuiltHook = void (*)(Font& font);
    static void SetTextureRebuiltHook(TextureRebuiltHook hook);
    static TextureRebuiltHook GetTextureRebuiltHook();

    Font(MemLabelId label, ObjectCreationMode mode);
    ~Font() override;

    void AwakeFromLoad(int awakeMode) override;
    void ResetToDefaults() override;

    // --- character lookups (code: a 16-bit unit widened to int; size in pixels; style bits) ---
    int GetCharacterIndex(int code) const;
    // A missing character gives two zero rectangles and false.
    void GetCharacterRects(int code, int size, int style, Rectf& vert, Rectf& uv, bool& flipped) const;
    // True when present; stamps the character as used in this frame.
    bool HasCharacterInTexture(int code, int size, int style);
    bool HasCharacter(int code);
    float GetCharacterWidth(int code, int size, int style) const;
    float GetLineSpacing(int size) const;
    static bool CanRenderCharacter(int code) { return code >= 32; }

    // --- maintenance ---
    void RebuildCharacterLookup();
    // Files the record at that position of the character list into the lookup.
    void AddCharacterToLookup(int position);
    const std::vector<CharacterInfo>& GetCharacterInfos() const { return m_CharacterRects; }
    // Replaces the static characters and rebuilds the lookup.
    void SetCharacterInfos(const std::vector<CharacterInfo>& infos);
    const std::vector<std::string>& GetFontNames() const { return m_FontNames; }
    void SetFontNames(const std::vector<std::string>& names);

    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }
    PPtr<Material> GetMaterial() const { return m_DefaultMaterial; }
    void SetMaterial(PPtr<Material> material) { m_DefaultMaterial = material; }
    PPtr<Texture> GetTexture() const { return m_Texture; }
    void SetTexture(PPtr<Texture> texture) { m_Texture = texture; }
    int GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int offset) { m_AsciiStartOffset = offset; }
    int GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int convertCase) { m_ConvertCase = convertCase; }
    float GetKerning() const { return m_Kerning; }
    void SetKerning(float kerning) { m_Kerning = kerning; }
    float GetLineSpacingValue() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    int GetCharacterSpacing() const { return m_CharacterSpacing; }
    void SetCharacterSpacing(int spacing) { m_CharacterSpacing = spacing; }
    int GetCharacterPadding() const { return m_CharacterPadding; }
    void SetCharacterPadding(int padding) { m_CharacterPadding = padding; }
    float GetPixelScale() const { return m_PixelScale; }
    void SetPixelScale(float scale) { m_PixelScale = scale; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    float GetAscent() const { return m_Ascent; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    unsigned GetDefaultStyle() const { return m_DefaultStyle; }
    void SetDefaultStyle(unsigned style) { m_DefaultStyle = style; }
    int GetFontRenderingMode() const { return m_FontRenderingMode; }
    void SetFontRenderingMode(int mode) { m_FontRenderingMode = mode; }
    const KerningValues& GetKerningValues() const { return m_KerningValues; }
    void SetKerningValues(const KerningValues& values) { m_KerningValues = values; }
    const std::vector<UInt8>& GetFontData() const { return m_FontData; }
    // Closes the faces opened over the old bytes; LoadFontData opens the new ones.
    void SetFontData(const std::vector<UInt8>& data);
    const std::vector<PPtr<Font>>& GetFallbackFonts() const { return m_FallbackFonts; }
    void SetFallbackFonts(const std::vector<PPtr<Font>>& fonts) { m_FallbackFonts = fonts; }

    // --- dynamic fonts: faces and glyphs (DynamicFontFreeType.cpp) ---
    // Opens m_FontData as the font's own face.
    void LoadFontData();
    // 8-bit coverage rows of one glyph (null when nothing renders) and its metrics. The rows
    // stay valid until the next render.
    const UInt8* RenderGlyph(int code, int size, int style, RenderedGlyph& glyph);
    FT_Face FindFaceForCharacter(FontFaceCache& cache, const std::vector<std::string>& names,
                                 const std::vector<PPtr<Font>>& fallbacks, int style, int code);
    FT_Face GetFaceForCharacter(FontFaceCache& cache, const std::vector<PPtr<Font>>& fallbacks,
                                const FontFaceKey& key, int code);
    FT_Face GetFace(FontFaceCache& cache, const std::vector<PPtr<Font>>& fallbacks, const FontFaceKey& key);
    FontFaceCache& GetFaceCache() { return m_FaceCache; }

    // --- dynamic fonts: the texture (DynamicFontTexture.cpp) ---
    // Drops every character and clears the texture; false when it cannot be (re)made.
    bool ResetCachedTexture();
    // Makes sure every character of the text exists at the size and style (0: the font's own),
    // with the markup changes applied; false when they could not be placed.
    bool CacheFontForText(const UInt16* text, int length, int size, int style, const std::vector<RichTextTag>& changes);
    bool AddCharacterToTexture(int code, int size, int style);
    unsigned GetTexWidth() const { return m_TexWidth; }
    unsigned GetTexHeight() const { return m_TexHeight; }
    unsigned GetBlockSize() const { return m_BlockSize; }
    unsigned GetBlockIndex() const { return m_BlockIndex; }

private:
    struct PackedRect
    {
        int x, y, w, h;
    };
    struct Corner
    {
        int x, y;
        bool operator<(const Corner& other) const
        {
            const int sum = x + y;
            const int otherSum = other.x + other.y;
            return sum < otherSum || (sum == otherSum && x < other.x);
        }
    };

    // Size 0 for the default size; drops overrides a static font cannot honour.
    void NormalizeSizeAndStyle(int& size, int& style) const;
    // The record for the key: the ASCII table for indices 0..255 at size 0 and style 0 (an empty
    // entry gives null), else the sorted list.
    const CharacterInfo* FindCharacter(unsigned index, int size, int style) const;
    CharacterInfo* FindCharacter(unsigned index, int size, int style);
    void CloseFaces();

    bool IsRectFree(int x, int y, int w, int h) const;
    void ResetPacking();
    void GrowTexture(int largestSize);
    void AddCharacterInfo(const CharacterInfo& info);
    Texture2D* GetTexture2D() const;
    void UploadToTexture(Texture2D& texture, const UInt8* data, int x, int y, int width, int height) const;

    int m_AsciiStartOffset = 0;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    int m_CharacterSpacing = 1;
    int m_CharacterPadding = 0;
    int m_ConvertCase = 0; // 0 none, 1 upper, 2 lower, -2 dynamic
    PPtr<Material> m_DefaultMaterial;
    std::vector<CharacterInfo> m_CharacterRects;
    PPtr<Texture> m_Texture;
    KerningValues m_KerningValues; // in file order
    float m_PixelScale = 0.1f;
    std::vector<UInt8> m_FontData;
    int m_FontSize = 0;
    float m_Ascent = 0.0f;
    unsigned m_DefaultStyle = 0;
    std::vector<std::string> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    int m_FontRenderingMode = 0;

    // The lookup holds positions in m_CharacterRects, so a use stamped through it reaches the
    // record a rebuild reads.
    std::vector<int> m_AsciiTable;       // 256 entries for index 0..255 at size 0, style 0; -1 empty
    std::vector<int> m_SortedCharacters; // by (index unsigned, size, style unsigned)

    FontFaceCache m_FaceCache;
    unsigned m_TexWidth = 256;
    unsigned m_TexHeight = 256;
    unsigned m_BlockSize = 1;
    unsigned m_BlockIndex = 0;
    std::vector<PackedRect> m_PlacedRects;
    std::vector<Corner> m_Corners; // sorted, without duplicates
    size_t m_NextCorner = 0;
};

template <class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(index, "index");
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    transfer.Transfer(width, "width");
    transfer.Transfer(flipped, "flipped");
    transfer.Align();
}

// The Font class's initialisation and cleanup: the FreeType library and the system font map.
void InitializeDynamicFonts();
void CleanupDynamicFonts();
// FreeType load flags for a font rendering mode (0 and 3 unhinted, 1 default, 2 monochrome).
int GetFreeTypeLoadFlags(int renderingMode);

// The built-in resource "Arial.ttf", looked up once and kept (looked up again once destroyed);
// null when the built-in resources have none.
Font* GetBuiltinFont();

// Regenerates the mesh of every loaded TextMesh after a font changed.
void RefreshAllTextMeshes();
// The frame number characters are stamped with: the player loop's counter of passes.
int GetFontFrameCount();
