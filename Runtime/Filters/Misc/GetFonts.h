#pragma once
// The system's fonts for dynamic fonts: which font files exist, which family and style each face
// holds, the map from (family, style) to (file, face index), and the fallback family names every
// dynamic font tries after its own. The files come from the folders fontconfig scans; the
// device's family names that this system lacks (the fallback list) are given the faces
// fontconfig matches for them.
#include <map>
#include <string>
#include <vector>

#include "Runtime/Filters/Misc/Font.h"

typedef struct FT_LibraryRec_* FT_Library;

struct OSFontFile
{
    std::string path;
    int faceIndex = 0;
    bool operator==(const OSFontFile& other) const { return faceIndex == other.faceIndex && path == other.path; }
};
using OSFontMap = std::map<FontFaceKey, OSFontFile>;

void InitializeFontLookupLists();
void CleanupFontLookupLists();

// The font files (ttf, ttc, otf, dfont, in any case) directly inside the search folders, each
// folder's entries in byte order.
void GetOSFontFiles(std::vector<std::string>& paths);
// The family, style name and FreeType style and face flags of one face; faceIndex becomes the
// file's face count. False when the file cannot be opened or the face has no family name.
bool ReadFontFileInfo(FT_Library library, const std::string& path, std::string& family, std::string& styleName,
                      int& styleFlags, int& faceFlags, int& faceIndex);
// Fills the map: the first file in path order wins each (family, style), unless a later one
// carries the canonical style name. Then the fallback names the map lacks get the faces
// fontconfig matches for them.
void BuildOSFontMap(FT_Library library, OSFontMap& map);
const std::vector<std::string>& GetFallbackFontNames();
// The process's system font map (empty before the Font class is initialised).
const OSFontMap& GetOSFontMap();

// "Regular", "Bold", "Italic", "Bold Italic" for the engine's style bits.
const char* GetCanonicalStyleName(int style);
// The canonical name, or the name this system's free faces use for that style instead ("Book",
// "Oblique", "Bold Oblique").
bool IsCanonicalStyleName(const std::string& styleName, int style);
// Engine style bits (bold 1, italic 2) from FreeType's style flags (italic 1, bold 2).
int StyleFromFreeTypeFlags(int styleFlags);
