/*
 * Draws visible renderers with another shader in place of their own. Both entry points take the
 * current camera's view matrix, turn renderer-material pairs into entries through
 * AddReplacementEntry, and hand the list to RenderReplacementEntries, which sorts it and draws it
 * pass by pass. They differ in their source: one walks the material slots of the nodes, the other
 * takes the pairs and sort distances of existing render items. Entries point at the nodes, so
 * these must stay in place until the drawing is done.
 */
#include "Runtime/Camera/ReplacementShaderRendering.h"

#include <algorithm>

#include "External/facetry/Library/ShaderTags.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightmapKeywords.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderShaderAccess.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Without a current camera the identity matrix makes view space equal world space, so distances
// and drawing still agree.
Matrix4x4f CurrentViewMatrix()
{
    const Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera != nullptr)
        return camera->GetWorldToCameraMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

Material* ResolveMaterial(const BaseRenderer& renderer, int materialIndex)
{
    // The instance ID carries the reference over to a PPtr typed as Material. A null result is
    // left for AddReplacementEntry to handle.
    return PPtr<Material>::FromInstanceID(renderer.GetMaterial(materialIndex).GetInstanceID()).Get();
}
}

void AddReplacementEntry(ReplacementEntries& entries, Material* material, Shader& replacementShader, bool tagIsEmpty,
                         int tagID, const VisibleNode& node, int materialIndex, float distance)
{
    if (material == nullptr)
        material = Material::GetDefaultMaterial();
    if (material == nullptr)
        return;
    // An empty tag skips the matching, so even a material without a shader gets an entry, with
    // subshader 0.
    int subShader = 0;
    if (!tagIsEmpty)
    {
        const Shader* shader = material->GetShader();
        const IntShader* replacement = replacementShader.GetParsedShader();
        if (shader == nullptr || replacement == nullptr)
            return;
        subShader = FindReplacementSubShader(shader->GetParsedShader(), *replacement, tagID);
        if (subShader == -1)
            return;
    }
    ReplacementEntry entry;
    entry.distance = distance;
    entry.subShaderIndex = subShader;
    entry.material = material;
    entry.node = &node;
    entry.replacementShader = &replacementShader;
    entry.materialIndex = materialIndex;
    entries.push_back(entry);
}

void SortReplacementEntries(ReplacementEntries& entries)
{
    std::sort(entries.begin(), entries.end(), [](const ReplacementEntry& a, const ReplacementEntry& b) {
        if (a.subShaderIndex != b.subShaderIndex)
            return a.subShaderIndex < b.subShaderIndex;
        // View-space z is negative in front of the camera, so greater is nearer: -2 goes before
        // -10. Equal entries come out in no fixed order, as std::sort is not stable.
        return a.distance > b.distance;
    });
}

void RenderReplacementEntries(const Matrix4x4f& viewMatrix, ReplacementEntries& entries)
{
    SortReplacementEntries(entries);
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(viewMatrix.GetPtr());
    RenderShaderAccess* access = GetRenderShaderAccess();
    if (access == nullptr)
        return;
    for (const ReplacementEntry& entry : entries)
    {
        device.SetInverseScale(1.0f);
        BaseRenderer& renderer = *entry.node->renderer;
        const Shader& shader = *entry.replacementShader;
        const int passCount = access->GetPassCount(shader, entry.subShaderIndex);
        for (int pass = 0; pass < passCount; ++pass)
        {
            const ChannelAssigns* channels = access->ApplyPass(*entry.material, shader, entry.subShaderIndex, pass);
            // A pass that cannot be applied is skipped alone; the entry's other passes still draw.
            if (channels == nullptr)
                continue;
            // The device spends a block on one draw: each pass's draw is given it.
            if (const MaterialPropertyBlock* properties = renderer.GetCustomProperties())
                device.SetMaterialProperties(*properties);
            ApplyWorldMatrixAndType(entry.node->worldMatrix, entry.node->transformType);
            renderer.Render(renderer.GetSubsetIndex(entry.materialIndex), *channels);
        }
    }
}

void RenderNodesWithReplacement(const VisibleNodes& nodes, Shader& replacementShader, const std::string& tag)
{
    const bool tagIsEmpty = tag.empty();
    // The -1 is a filler: AddReplacementEntry does not read the ID when the tag is empty.
    const int tagID = tagIsEmpty ? -1 : GetShaderTagID(tag);
    const Matrix4x4f view = CurrentViewMatrix();
    ReplacementEntries entries;
    entries.reserve(nodes.size() / 4);
    for (const VisibleNode& node : nodes)
    {
        const Vector3f centre = node.worldAABB.GetCenter();
        // Only the third row of the view matrix is needed for z: with the row 0, 0, 1, -5 a centre
        // at z = -3 gives -8.
        const float distance = view.Get(2, 0) * centre.x + view.Get(2, 1) * centre.y + view.Get(2, 2) * centre.z +
                               view.Get(2, 3);
        const int materialCount = node.renderer->GetMaterialCount();
        for (int i = 0; i < materialCount; ++i)
            AddReplacementEntry(entries, ResolveMaterial(*node.renderer, i), replacementShader, tagIsEmpty, tagID, node, i,
                                distance);
    }
    RenderReplacementEntries(view, entries);
}

void RenderItemsWithReplacement(const RenderItems& items, Shader& replacementShader, const std::string& tag)
{
    const bool tagIsEmpty = tag.empty();
    const int tagID = tagIsEmpty ? -1 : GetShaderTagID(tag);
    const Matrix4x4f view = CurrentViewMatrix();
    ReplacementEntries entries;
    entries.reserve(items.size() / 4);
    for (const RenderItem& item : items)
    {
        const BaseRenderer& renderer = *item.node->renderer;
        AddReplacementEntry(entries, ResolveMaterial(renderer, item.materialIndex), replacementShader, tagIsEmpty, tagID,
                            *item.node, item.materialIndex, item.sortDistance);
    }
    RenderReplacementEntries(view, entries);
}
