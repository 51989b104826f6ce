/*
 * Finds shaders by name, accepting outdated names as well as current ones. The lookup map is
 * derived from the object-to-name map, so it has to be rebuilt before it reflects changes there. A
 * search tries the name as given, then translates it through a fixed table and searches once more.
 * Several shaders may share a name, and the engine's internal ones give way to others.
 */
#include "Runtime/Shaders/ScriptMapper.h"

#include <cstring>

#include "Runtime/BaseClasses/ManagerContext.h"

IMPLEMENT_CLASS(ScriptMapper, false)
IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)

namespace
{
// The flags of objects the engine makes for itself.
const int kInternalObjectHideFlags = 13;

// Both pointers refer to string literals, so a returned name stays valid for the whole run.
struct LegacyShaderName
{
    const char* oldName;
    const char* newName;
};

// Searched in order; a leading blank is part of the name.
const LegacyShaderName kLegacyShaderNames[] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
};
}

// The last live shader that is not internal wins. An internal one is returned only when no other
// matches, and then it is the first of them: internal A, plain B, plain C gives C.
Shader* NameToObjectMap::Find(const std::string& name) const
{
    Shader* candidate = nullptr;
    const auto range = m_NameToObject.equal_range(name);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        // A reference that no longer resolves is skipped, so a stale entry cannot hide a live
        // shader.
        Shader* shader = entry->second.Get();
        if (shader == nullptr)
            continue;
        // All bits of the mask must be set: flags 13 or 15 count as internal, 12 does not.
        const bool internal = (shader->GetHideFlags() & kInternalObjectHideFlags) == kInternalObjectHideFlags;
        if (candidate != nullptr && internal)
            continue;
        candidate = shader;
    }
    return candidate;
}

void NameToObjectMap::RebuildNameToObject()
{
    m_NameToObject.clear();
    for (const auto& [reference, name] : m_ObjectToName)
        m_NameToObject.emplace(name, reference);
}

// A shader registered under an old name takes precedence over the translation. "Alpha/Glossy" is
// looked up as such first, then as "Transparent/Specular"; null if neither resolves.
Shader* ScriptMapper::FindShader(const std::string& name) const
{
    if (Shader* shader = m_Shaders.Find(name))
        return shader;
    if (const char* newName = TranslateLegacyShaderName(name))
        return m_Shaders.Find(newName);
    return nullptr;
}

// The match is exact, including case and blanks: " Glossy" gives "Specular", while "Glossy" gives
// null.
const char* TranslateLegacyShaderName(const std::string& name)
{
    for (const LegacyShaderName& entry : kLegacyShaderNames)
    {
        if (name == entry.oldName)
            return entry.newName;
    }
    return nullptr;
}

ScriptMapper* GetScriptMapper()
{
    // The cast is unchecked, so this slot must hold nothing but a ScriptMapper; an empty slot
    // gives null, which callers must handle.
    return static_cast<ScriptMapper*>(GetManagerByIndexIfExists(kScriptMapperSlot));
}
