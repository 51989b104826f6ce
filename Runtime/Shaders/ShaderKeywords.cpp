/*
 * Maps keyword names to small fixed indices and holds the global set of enabled ones. The table is
 * made on first use and filled with the built-ins, and single names are not removed, so an index
 * holds until the whole table is cleaned up.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include <functional>
#include <map>
#include <set>
#include <string>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
using KeywordMap = std::map<std::string, int, std::less<std::string>,
                            LabelledStlAllocator<std::pair<const std::string, int>, kMemShader>>;
KeywordMap* gKeywords = nullptr;
// Names refused for want of room, each reported once (scripts may ask for one every frame).
std::set<std::string>* gRefusedKeywords = nullptr;

// The position in this list becomes the index, so the order must match BuiltinShaderKeyword:
// "SPOT" gets 0, "POINT_COOKIE" 4 and the last one 18.
const char* const kBuiltinKeywords[kBuiltinKeywordCount] = {
    "SPOT",           "DIRECTIONAL",    "DIRECTIONAL_COOKIE",    "POINT",          "POINT_COOKIE",
    "SHADOWS_OFF",    "SHADOWS_DEPTH",  "SHADOWS_SCREEN",        "SHADOWS_CUBE",   "SHADOWS_SOFT",
    "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "LIGHTMAP_OFF",   "LIGHTMAP_ON",    "DIRLIGHTMAP_OFF",
    "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON",      "HDR_LIGHT_PREPASS_ON"};
}

void InitializeShaderKeywords()
{
    if (gKeywords != nullptr)
        return;
    // Stored first, so the nested creations below do not start a second initialisation.
    gKeywords = new KeywordMap();
    for (const char* name : kBuiltinKeywords)
        ShaderKeyword::Create(name);
}

// Indices handed out earlier lose their meaning here, except the built-in ones, which come back
// the same.
void CleanupShaderKeywords()
{
    delete gKeywords;
    gKeywords = nullptr;
    delete gRefusedKeywords;
    gRefusedKeywords = nullptr;
}

int GetShaderKeywordCount()
{
    return gKeywords != nullptr ? static_cast<int>(gKeywords->size()) : 0;
}

int ShaderKeyword::Create(const char* name)
{
    if (gKeywords == nullptr)
        InitializeShaderKeywords();
    // Looked up before the size check, so known names still resolve when the table is full.
    auto found = gKeywords->find(name);
    if (found != gKeywords->end())
        return found->second;
    if (gKeywords->size() >= kMaxShaderKeywords)
    {
        // A refused keyword is never on; say so rather than leave a variant silently unused.
        if (gRefusedKeywords == nullptr)
            gRefusedKeywords = new std::set<std::string>();
        if (gRefusedKeywords->insert(name).second)
            WarningString(FormatString("Shader keyword '%s' is ignored: at most %d keywords can be used", name,
                                       kMaxShaderKeywords));
        return kMaxShaderKeywords;
    }
    // The next index is the current size: with the 19 built-ins in place the first new name gets
    // 19, and the last one that fits gets 63.
    const int index = static_cast<int>(gKeywords->size());
    gKeywords->emplace(name, index);
    return index;
}

ShaderKeywordSet& GlobalShaderKeywords()
{
    static ShaderKeywordSet keywords;
    return keywords;
}

void EnableGlobalShaderKeyword(const char* name)
{
    GlobalShaderKeywords().Enable(ShaderKeyword::Create(name));
}

// Also goes through Create, so disabling an unknown name uses up one of the 64 places.
void DisableGlobalShaderKeyword(const char* name)
{
    GlobalShaderKeywords().Disable(ShaderKeyword::Create(name));
}
