#include "Runtime/Filters/Misc/GetFonts.h"

#include <algorithm>
#include <set>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The lists live from the Font class's initialisation to its cleanup.
struct FontLookupLists
{
    FcConfig* config = nullptr;         // fontconfig's configuration, loaded on first use
    std::vector<std::string> searchFolders;
    std::vector<std::string> fallbackNames;
};
FontLookupLists* gLookupLists = nullptr;

FontLookupLists& GetLists()
{
    // Creating the lists on demand lets the other functions run without an earlier
    // InitializeFontLookupLists. A call after cleanup starts a new set, which then needs its own
    // cleanup.
    if (gLookupLists == nullptr)
        gLookupLists = new FontLookupLists();
    return *gLookupLists;
}

FcConfig* GetFontconfig()
{
    FontLookupLists& lists = GetLists();
    // A failed load leaves the pointer null, so the next call tries again; callers have to check
    // for null.
    if (lists.config == nullptr)
        lists.config = FcInitLoadConfigAndFonts();
    return lists.config;
}

// The device's families this system does not have, with the language fontconfig should pick a
// stand-in for (empty: any).
struct StandInHint
{
    const char* family;
    const char* language;
};
constexpr StandInHint kStandInLanguages[] = {
    {"Microsoft YaHei", "zh-cn"}, {"Gulim", "ko"}, {"MS Gothic", "ja"}, {"Hiragino Kaku Gothic ProN", "ja"},
    {"Heiti TC", "zh-tw"},        {"AppleGothic", "ko"},
};

const char* StandInLanguage(const std::string& family)
{
    for (const StandInHint& hint : kStandInLanguages)
    {
        // The comparison is exact, including case. A family outside the table, such as "Arial",
        // gives null, and no language is then added to the pattern.
        if (family == hint.family)
            return hint.language;
    }
    return nullptr;
}

// The face fontconfig matches for the family in that style, when the face it finds has that
// style.
bool MatchStandIn(FcConfig* config, const std::string& family, int style, OSFontFile& file)
{
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & kFontStyleBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & kFontStyleItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (const char* language = StandInLanguage(family))
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    // Both substitutions have to run before FcFontMatch: they apply the user's configuration rules
    // and fill in the properties left unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Fontconfig answers with the nearest font it has, even one of another style, so a match alone
    // proves little and its properties are checked below.
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    bool found = false;
    FcChar8* path = nullptr;
    int index = 0;
    // These values stand when the match lacks a property: it then counts as regular and upright,
    // but as not scalable, which rejects it.
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcBool scalable = FcFalse;
    if (result == FcResultMatch && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
    {
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        FcPatternGetBool(match, FC_SCALABLE, 0, &scalable);
        // Weights below bold count as plain, and any slant but roman counts as italic. Asked for
        // style 1 (bold), a semi-bold upright match gives 0 and is refused, while a bold upright
        // one gives 1 and is taken.
        const int matchedStyle = (weight >= FC_WEIGHT_BOLD ? kFontStyleBold : 0) |
                                 (slant != FC_SLANT_ROMAN ? kFontStyleItalic : 0);
        if (scalable && matchedStyle == style)
        {
            // The path belongs to the match, so it is copied before the pattern is destroyed.
            file.path = reinterpret_cast<const char*>(path);
            file.faceIndex = index;
            found = true;
        }
    }
    FcPatternDestroy(match);
    return found;
}
}

const char* GetCanonicalStyleName(int style)
{
    static const char* const kNames[] = {"Regular", "Bold", "Italic", "Bold Italic"};
    // The style bits are the index: 1 bold, 2 italic, 3 both. The mask drops higher bits, which
    // would otherwise index past the four names.
    return kNames[style & 3];
}

bool IsCanonicalStyleName(const std::string& styleName, int style)
{
    if (styleName == GetCanonicalStyleName(style))
        return true;
    // The free faces here name their plain weight "Book" and their slanted styles "Oblique".
    switch (style & 3)
    {
        case 0:
            return styleName == "Book";
        case kFontStyleItalic:
            return styleName == "Oblique";
        case kFontStyleBold | kFontStyleItalic:
            return styleName == "Bold Oblique";
        // Bold has no second name, so only "Bold" itself passes for it.
        default:
            return false;
    }
}

int StyleFromFreeTypeFlags(int styleFlags)
{
    // The two sides number the bits the other way round, so each is translated by itself; copying
    // the value would turn bold into italic.
    return ((styleFlags & FT_STYLE_FLAG_BOLD) ? kFontStyleBold : 0) |
           ((styleFlags & FT_STYLE_FLAG_ITALIC) ? kFontStyleItalic : 0);
}

void InitializeFontLookupLists()
{
    GetLists();
}

void CleanupFontLookupLists()
{
    // A second cleanup, or one with no lists made, does nothing.
    if (gLookupLists == nullptr)
        return;
    if (gLookupLists->config != nullptr)
        FcConfigDestroy(gLookupLists->config);
    delete gLookupLists;
    gLookupLists = nullptr;
}

void GetOSFontFiles(std::vector<std::string>& paths)
{
    paths.clear();
    // The folders fontconfig scans (its configured folders and their subfolders), in byte order
    // so that path order decides between files across folders too.
    FontLookupLists& lists = GetLists();
    lists.searchFolders.clear();
    // Without a configuration the folder list stays empty and no paths are returned.
    if (FcConfig* config = GetFontconfig())
    {
        FcStrList* folders = FcConfigGetFontDirs(config);
        if (folders != nullptr)
        {
            while (FcChar8* folder = FcStrListNext(folders))
                lists.searchFolders.push_back(reinterpret_cast<const char*>(folder));
            FcStrListDone(folders);
        }
    }
    std::sort(lists.searchFolders.begin(), lists.searchFolders.end());
    // Unique removes only neighbouring duplicates, so it depends on the sort above. A folder named
    // twice would otherwise have its files read twice.
    lists.searchFolders.erase(std::unique(lists.searchFolders.begin(), lists.searchFolders.end()),
                              lists.searchFolders.end());

    for (const std::string& folder : lists.searchFolders)
    {
        // The set keeps the entries in byte order, and BuildOSFontMap relies on that order when
        // two files claim the same key. A folder that cannot be listed is skipped.
        std::set<std::string> entries;
        if (!ListDirectory(folder, entries))
            continue;
        for (const std::string& entry : entries)
        {
            const std::string extension = ToLower(GetPathExtension(entry));
            if (extension == "ttf" || extension == "ttc" || extension == "otf" || extension == "dfont")
                paths.push_back(entry);
        }
    }
}

bool ReadFontFileInfo(FT_Library library, const std::string& path, std::string& family, std::string& styleName,
                      int& styleFlags, int& faceFlags, int& faceIndex)
{
    if (library == nullptr)
        return false;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), faceIndex, &face) != 0)
        return false;
    // The parameter goes in as the face to open and comes out as the file's face count: called
    // with 0 on a collection of three faces, it returns 3.
    faceIndex = int(face->num_faces);
    bool result = false;
    if (face->family_name != nullptr)
    {
        // The names belong to the face, so they are copied before FT_Done_Face. A missing style
        // name is tolerated; a missing family name is not, since the map is keyed by family.
        family = face->family_name;
        styleName = face->style_name != nullptr ? face->style_name : "";
        styleFlags = int(face->style_flags);
        faceFlags = int(face->face_flags);
        result = true;
    }
    FT_Done_Face(face);
    return result;
}

void BuildOSFontMap(FT_Library library, OSFontMap& map)
{
    // The map is not cleared first; entries already in it are treated like those of earlier files.
    std::vector<std::string> paths;
    GetOSFontFiles(paths);
    for (const std::string& path : paths)
    {
        // The loop starts with one face to reach index 0, and the count read there extends it. A
        // collection of three sets this to 3, so indices 1 and 2 follow.
        int faceCount = 1;
        for (int faceIndex = 0; faceIndex < faceCount; ++faceIndex)
        {
            std::string family;
            std::string styleName;
            int styleFlags = 0;
            int faceFlags = 0;
            // A copy is passed because the call overwrites it with the face count; passing the
            // loop counter would end the loop early.
            int count = faceIndex;
            if (!ReadFontFileInfo(library, path, family, styleName, styleFlags, faceFlags, count))
                continue;
            faceCount = count;
            // Faces with only fixed-size bitmaps are left out, as dynamic fonts render at any
            // size. The test follows the count update so that the file's later faces are still
            // visited.
            if ((faceFlags & FT_FACE_FLAG_SCALABLE) == 0)
                continue;
            const FontFaceKey key{family, StyleFromFreeTypeFlags(styleFlags)};
            const OSFontFile value{path, faceIndex};
            // Say three files give the same family with style 0, named "Light", "Regular" and
            // "Medium" in path order. "Light" enters first, "Regular" replaces it and "Medium"
            // changes nothing. Of several canonical faces the last one stays.
            auto found = map.find(key);
            if (found == map.end())
                map.emplace(key, value);
            else if (!(found->second == value) && IsCanonicalStyleName(styleName, key.style))
                found->second = value;
        }
    }

    FcConfig* config = GetFontconfig();
    if (config == nullptr)
        return;
    for (const std::string& name : GetFallbackFontNames())
    {
        // Styles 0 to 3 cover each combination of bold and italic.
        for (int style = 0; style < 4; ++style)
        {
            const FontFaceKey key{name, style};
            OSFontFile file;
            if (map.find(key) == map.end() && MatchStandIn(config, name, style, file))
                map.emplace(key, file);
        }
    }
}

const std::vector<std::string>& GetFallbackFontNames()
{
    std::vector<std::string>& names = GetLists().fallbackNames;
    if (names.empty())
    {
        names = {"Arial",     "Arial Unicode MS", "Microsoft Sans Serif",      "Microsoft YaHei",
                 "Gulim",     "MS Gothic",        "Hiragino Kaku Gothic ProN", "Heiti TC",
                 "AppleGothic", ".LastResort",    "LastResort"};
    }
    return names;
}
