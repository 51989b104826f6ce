// Internal calls of KorvaEngine.TreeRenderer: a handle whose first field holds the native
// renderer, made by its constructor and destroyed by Cleanup.
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace
{
// A cleaned-up handle holds null: calls on it raise instead of reaching freed memory.
TreeRenderer& Self(MonoObject* self)
{
    // Reads the pointer anew on each call, so a Cleanup takes effect for the very next one.
    TreeRenderer* renderer = GetWrappedNativeValue<TreeRenderer>(self);
    if (renderer == nullptr)
        RaiseNullReferenceException("The tree renderer has been cleaned up.");
    return *renderer;
}

void TreeRenderer_INTERNAL_CALL_TreeRenderer(MonoObject* self, MonoObject* terrainData, const Vector3f* position, int lightmapIndex)
{
    // Self can't be used here: it raises on an empty handle, which is just what a handle is before
    // its first construction.
    if (self == nullptr)
        RaiseNullReferenceException("(null)");
    // A reference to the handle's own field, so assigning to slot below stores the new renderer in
    // the managed object.
    TreeRenderer*& slot = reinterpret_cast<ManagedValueWrapper<TreeRenderer>*>(self)->m_Ptr;
    // Looked up before the delete: if it raises, the handle still has its previous renderer
    // intact.
    TerrainData* data = ManagedWrapperToNativeOrThrow<TerrainData>(terrainData);
    // Does nothing for a new handle. If the constructor runs again on the same one, this frees the
    // earlier renderer.
    delete slot;
    slot = new TreeRenderer(data, *position, lightmapIndex);
}

void TreeRenderer_Cleanup(MonoObject* self)
{
    // A second Cleanup raises here and never reaches the delete.
    TreeRenderer* renderer = &Self(self);
    // Emptied before the delete, so the handle at no time points to a destroyed renderer.
    reinterpret_cast<ManagedValueWrapper<TreeRenderer>*>(self)->m_Ptr = nullptr;
    delete renderer;
}

void TreeRenderer_ReloadTrees(MonoObject* self)
{
    Self(self).ReloadTrees();
}

void TreeRenderer_Render(MonoObject* self, MonoObject* camera, MonoArray* lights, const TreeRenderArguments* arguments)
{
    TreeRenderer& renderer = Self(self);
    Camera* target = ManagedWrapperToNativeOrThrow<Camera>(camera);
    // Only the first lights are used: more would not be read.
    const size_t count = std::min<size_t>(lights != nullptr ? mono_array_length(lights) : 0, TreeRenderer::kMaxLights);
    // Keeps the order of the managed array, without filtering. A null array counts as empty, and
    // Render then gets a count of 0. The vector ends with this function, so the pointer passed is
    // good only during the call.
    std::vector<const Light*> natives;
    for (size_t i = 0; i < count; ++i)
        natives.push_back(ManagedWrapperToNative<Light>(mono_array_get(lights, MonoObject*, i)));
    renderer.Render(*target, natives.data(), int(natives.size()), *arguments);
}

void TreeRenderer_RenderShadowCasters(MonoObject* self, MonoObject* light, MonoObject* camera, float distance, int maxCount, int layer)
{
    // Renderer, light and camera are all required and looked up in this order, before any drawing
    // begins.
    TreeRenderer& renderer = Self(self);
    Light* source = ManagedWrapperToNativeOrThrow<Light>(light);
    Camera* target = ManagedWrapperToNativeOrThrow<Camera>(camera);
    renderer.RenderShadowCasters(*source, *target, distance, maxCount, layer);
}

void TreeRenderer_INTERNAL_CALL_InjectTree(MonoObject* self, const TreeInstance* tree)
{
    Self(self).InjectTree(*tree);
}

void TreeRenderer_INTERNAL_CALL_RemoveTrees(MonoObject* self, const Vector3f*, float, int)
{
    // The data removed the trees already: the grouping is rebuilt from what is left.
    Self(self).ReloadTrees();
}

void TreeRenderer_InvalidateImposters(MonoObject* self)
{
    Self(self).InvalidateImposters();
}

int TreeRenderer_get_lightmapIndex(MonoObject* self)
{
    return Self(self).GetLightmapIndex();
}

void TreeRenderer_set_lightmapIndex(MonoObject* self, int index)
{
    Self(self).SetLightmapIndex(index);
}
}

void RegisterTreeRendererInternalCalls()
{
// Builds the managed name and the native function name from one word: Cleanup pairs
// KorvaEngine.TreeRenderer::Cleanup with TreeRenderer_Cleanup. A function must keep that prefix to
// be listed.
#define TREE_RENDERER_CALL(name) KORVA_ICALL("KorvaEngine.TreeRenderer::" #name, TreeRenderer_##name)
    // Static, so the table remains valid after this function returns.
    static const InternalCall calls[] = {
        TREE_RENDERER_CALL(INTERNAL_CALL_TreeRenderer),
        TREE_RENDERER_CALL(Cleanup),
        TREE_RENDERER_CALL(ReloadTrees),
        TREE_RENDERER_CALL(Render),
        TREE_RENDERER_CALL(RenderShadowCasters),
        TREE_RENDERER_CALL(INTERNAL_CALL_InjectTree),
        TREE_RENDERER_CALL(INTERNAL_CALL_RemoveTrees),
        TREE_RENDERER_CALL(InvalidateImposters),
        TREE_RENDERER_CALL(get_lightmapIndex),
        TREE_RENDERER_CALL(set_lightmapIndex),
    };
#undef TREE_RENDERER_CALL
    RegisterInternalCalls(calls);
}
