/*
 * Makes and refreshes the materials that draw a terrain, on demand at each query. A query first
 * settles the shaders for the given template, then creates the materials still missing and writes
 * the terrain's current textures, tiling and weights into them. Materials and shader pointers are
 * kept between calls and belong to one template at a time; asking with another template throws
 * them all away. The materials are owned here and destroyed by Release, while the shaders and the
 * template are only pointed to.
 */
#include "Runtime/Terrain/SplatMaterials.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTextures.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Numbered at first use: made by static initializers they would take the first numbers
// before the engine starts, in whatever order the program's files are initialized.
struct PropertyNames
{
    FastPropertyName mainTex{"_MainTex"};
    FastPropertyName control{"_Control"};
    // The array index is the splat's channel within its pass, 0 to 3, so splat 6 is channel 2 of
    // pass 1 and goes to _Splat2.
    FastPropertyName splats[4] = {
        FastPropertyName("_Splat0"),
        FastPropertyName("_Splat1"),
        FastPropertyName("_Splat2"),
        FastPropertyName("_Splat3"),
    };
    FastPropertyName normals[4] = {
        FastPropertyName("_Normal0"),
        FastPropertyName("_Normal1"),
        FastPropertyName("_Normal2"),
        FastPropertyName("_Normal3"),
    };
};

const PropertyNames& Names()
{
    static const PropertyNames names;
    return names;
}

// Null when there is no script mapper yet or it has no shader of that name; EnsureShaders treats
// both as a missing shader.
Shader* FindBuiltinShader(const char* name)
{
    ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

// Takes the pointer by reference so that the owner's slot is cleared with the material; a null
// slot is what makes the getters build a new one.
void DestroyMaterial(Material*& material)
{
    if (material != nullptr)
        DeleteObject(material);
    material = nullptr;
}
}

SplatMaterials::SplatMaterials(PPtr<TerrainData> terrainData) : m_TerrainData(terrainData)
{
}

SplatMaterials::~SplatMaterials()
{
    Release();
}

void SplatMaterials::Release()
{
    m_BaseMapShader = m_FirstPassShader = m_AddPassShader = nullptr;
    m_Template = nullptr;
    // The loop variable is a reference into the table, so each slot ends up null and a second
    // Release does nothing.
    for (Material*& material : m_PassMaterials)
        DestroyMaterial(material);
    DestroyMaterial(m_BaseMapMaterial);
}

void SplatMaterials::EnsureShaders(Material* templateMaterial)
{
    // The base map shader stands for a finished lookup. If not even Diffuse was found it stays
    // null, and the next call searches again.
    if (templateMaterial == m_Template && m_BaseMapShader != nullptr)
        return;
    // The existing materials were made from the old template's shaders, so they go before new
    // shaders are picked. Release also nulls the template, hence the assignment after it.
    if (templateMaterial != m_Template)
    {
        Release();
        m_Template = templateMaterial;
    }
    if (templateMaterial != nullptr)
    {
        m_FirstPassShader = templateMaterial->GetShader();
        if (m_FirstPassShader != nullptr)
        {
            // A template's shader can name its own companions for the later passes and the far
            // ground; whichever it does not name stays null and is filled from the built-in
            // shaders below.
            m_AddPassShader = m_FirstPassShader->GetDependency("AddPassShader");
            m_BaseMapShader = m_FirstPassShader->GetDependency("BaseMapShader");
        }
    }
    if (m_BaseMapShader == nullptr)
        m_BaseMapShader = FindBuiltinShader("Diffuse");
    if (m_FirstPassShader == nullptr)
        m_FirstPassShader = FindBuiltinShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    if (m_AddPassShader == nullptr)
        m_AddPassShader = FindBuiltinShader("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    // The error is logged even when Diffuse steps in, since Diffuse is not a splat shader. Either
    // pointer can still be null afterwards if Diffuse is missing too.
    if (m_FirstPassShader == nullptr || m_AddPassShader == nullptr)
    {
        Shader* fallback = FindBuiltinShader("Diffuse");
        if (m_FirstPassShader == nullptr)
            m_FirstPassShader = fallback;
        if (m_AddPassShader == nullptr)
            m_AddPassShader = fallback;
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics settings.");
    }
}

Material* SplatMaterials::GetBaseMapMaterial(Material* templateMaterial)
{
    EnsureShaders(templateMaterial);
    TerrainData* data = m_TerrainData;
    Texture2D* baseMap = data != nullptr ? data->GetSplatDatabase().GetBasemap() : nullptr;
    // Without a template the texture is assigned only at creation, so a material whose main
    // texture now reads null is rebuilt to pick up the current base map.
    if (m_BaseMapMaterial != nullptr && m_BaseMapMaterial->GetTexture(Names().mainTex) == nullptr)
        DestroyMaterial(m_BaseMapMaterial);
    if (m_BaseMapMaterial == nullptr && m_BaseMapShader != nullptr)
    {
        m_BaseMapMaterial = Material::CreateMaterial(*m_BaseMapShader, kTerrainHideFlags);
        if (m_BaseMapMaterial == nullptr)
            return nullptr;
        m_BaseMapMaterial->SetTexture(Names().mainTex, baseMap);
    }
    if (m_BaseMapMaterial != nullptr && templateMaterial != nullptr)
    {
        m_BaseMapMaterial->CopyPropertiesFromMaterial(*templateMaterial);
        // Comes after the copy, which may bring the template's own _MainTex along; the base map
        // has to win.
        m_BaseMapMaterial->SetTexture(Names().mainTex, baseMap);
    }
    return m_BaseMapMaterial;
}

// Walks the splats in order and starts a new pass at every fourth one: 6 splats give passes 0 and
// 1, the second filling channels 0 and 1. The returned table is the member array itself, and slots
// past passCount may hold materials from an earlier call, so callers must go by passCount.
Material** SplatMaterials::GetSplatMaterials(Material* templateMaterial, int& passCount)
{
    EnsureShaders(templateMaterial);
    passCount = 0;
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return m_PassMaterials;
    SplatDatabase& splats = data->GetSplatDatabase();
    const int splatCount = splats.GetAlphamapLayers();
    // A terrain with no splats still gets one pass, so that its ground is drawn at all.
    int visited = std::max(splatCount, 1);
    // The fixed pass table holds 4 × kMaxPasses splats; more are left undrawn rather than written past it.
    if (visited > 4 * kMaxPasses)
    {
        ErrorString("A terrain draws at most " + std::to_string(4 * kMaxPasses) + " splats; it has " + std::to_string(splatCount) + ".");
        visited = 4 * kMaxPasses;
    }
    for (int s = 0; s < visited; ++s)
    {
        const int pass = s / 4;
        Material*& material = m_PassMaterials[pass];
        if (s % 4 == 0)
        {
            if (material == nullptr)
            {
                Shader* shader = pass == 0 ? m_FirstPassShader : m_AddPassShader;
                // Without a shader there is no pass to draw: the passes so far are the list.
                if (shader == nullptr || (material = Material::CreateMaterial(*shader, kTerrainHideFlags)) == nullptr)
                    return m_PassMaterials;
                // Done once, at creation, so the offset does not pile up over calls. Later passes
                // must draw after the earlier ones they add to: a shader at queue 2000 gives 2002
                // for pass 2.
                material->SetCustomRenderQueue(material->GetActualRenderQueue() + pass);
            }
            passCount = pass + 1;
            if (templateMaterial != nullptr)
                material->CopyPropertiesFromMaterial(*templateMaterial);
            if (material->HasProperty(Names().mainTex))
                material->SetTexture(Names().mainTex, splats.GetBasemap());
            // A shader that does not take four splats a pass draws the whole terrain in this one.
            if (material->GetTag("SplatCount", false, "") != "4")
                return m_PassMaterials;
        }
        // The first test fails only when there are no splats: pass 0 then gets a null control
        // texture. The second avoids asking for an alphamap outside the list, which would log an
        // error.
        const bool hasAlphamap = pass < splatCount && pass < splats.GetAlphamapTextureCount();
        material->SetTexture(Names().control, hasAlphamap ? splats.GetAlphamapTexture(pass) : nullptr);
        SetSplatTextures(*material, s - 4 * pass, s, true);
    }
    return m_PassMaterials;
}

// Fills one channel of a pass material with one splat, or clears it when the splat does not exist.
// Properties the shader lacks are skipped. The channel must be 0 to 3, as it indexes the name
// arrays unchecked.
void SplatMaterials::SetSplatTextures(Material& material, int channel, int splat, bool withNormal)
{
    TerrainData* data = m_TerrainData;
    if (data == nullptr)
        return;
    const std::vector<SplatPrototype>& splats = data->GetSplatDatabase().GetSplatPrototypes();
    const bool exists = splat >= 0 && splat < int(splats.size());
    const FastPropertyName& texture = Names().splats[channel];
    const FastPropertyName& normal = Names().normals[channel];
    if (!exists)
    {
        if (material.HasProperty(texture))
            material.SetTexture(texture, nullptr);
        if (withNormal && material.HasProperty(normal))
            material.SetTexture(normal, nullptr);
        return;
    }
    const SplatPrototype& prototype = splats[size_t(splat)];
    const Vector3f size = data->GetHeightmap().GetSize();
    if (material.HasProperty(texture))
    {
        // A stored tile size of 0 or NaN tiles without end: like the base map's non-finite steps,
        // it takes 0 rather than handing the shader an infinity or NaN.
        auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
        // The scale is the number of tiles across the terrain: 3000 units with a tile size of 15
        // repeat 200 times. The tile's y runs along the terrain's z.
        const Vector2f scale(finite(size.x / prototype.tileSize.x), finite(size.z / prototype.tileSize.y));
        material.SetTexture(texture, prototype.texture);
        material.SetTextureScale(texture, scale);
        // Turns an offset in world units into one in tiles: 30 units on that terrain are 30 / 3000
        // * 200 = 2 tiles.
        material.SetTextureOffset(texture, Vector2f(finite(prototype.tileOffset.x / size.x * scale.x),
                                                    finite(prototype.tileOffset.y / size.z * scale.y)));
    }
    if (withNormal && material.HasProperty(normal))
        material.SetTexture(normal, prototype.normalMap);
}
