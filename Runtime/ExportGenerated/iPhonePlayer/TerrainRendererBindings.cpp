// Internal calls of KorvaEngine.TerrainRenderer: a handle whose first field holds the native
// renderer, made by its constructor and destroyed by Dispose.
#include <mono/metadata/object.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"

namespace
{
// A disposed handle holds null: calls on it raise instead of reaching freed memory.
TerrainRenderer& Self(MonoObject* self)
{
    TerrainRenderer* renderer = GetWrappedNativeValue<TerrainRenderer>(self);
    if (renderer == nullptr)
        RaiseNullReferenceException("The terrain renderer has been disposed.");
    // Returning a reference lets the calls below use the renderer without a null test of their
    // own.
    return *renderer;
}

PPtr<TerrainData> DataReference(MonoObject* data)
{
    // Missing terrain data becomes instance ID 0. The reference is built from the ID alone, so the
    // constructor and the terrainData setter treat null the same way.
    return PPtr<TerrainData>::FromInstanceID(data != nullptr ? GetManagedObjectInstanceID(data) : 0);
}

void TerrainRenderer_INTERNAL_CALL_TerrainRenderer(MonoObject* self, int, MonoObject* terrainData, const Vector3f* position,
                                                   int lightmapIndex)
{
    // Self cannot be used here: a handle under construction still holds null, which Self would
    // report as disposed. Only the handle itself is tested.
    if (self == nullptr)
        RaiseNullReferenceException("(null)");
    TerrainRenderer*& slot = reinterpret_cast<ManagedValueWrapper<TerrainRenderer>*>(self)->m_Ptr;
    // Deleting null does nothing, so a first construction passes straight through. If the
    // constructor runs again on the same handle, the earlier renderer is freed before its pointer
    // is overwritten.
    delete slot;
    slot = new TerrainRenderer(DataReference(terrainData), *position, lightmapIndex);
}

void TerrainRenderer_Dispose(MonoObject* self)
{
    // Going through Self makes a second Dispose raise, because the first one left null in the
    // slot, so the renderer is not deleted twice.
    TerrainRenderer* renderer = &Self(self);
    // The slot is cleared before the delete, so the handle does not hold the address of a renderer
    // that is being torn down.
    reinterpret_cast<ManagedValueWrapper<TerrainRenderer>*>(self)->m_Ptr = nullptr;
    delete renderer;
}

void TerrainRenderer_ReloadPrecomputedError(MonoObject* self)
{
    Self(self).ReloadPrecomputedError();
}

void TerrainRenderer_ReloadBounds(MonoObject* self)
{
    Self(self).ReloadBounds();
}

void TerrainRenderer_ReloadAll(MonoObject* self)
{
    Self(self).ReloadAll();
}

void TerrainRenderer_Internal_RenderStep1(MonoObject* self, MonoObject* camera, int maxLodLevel, float pixelError, float baseMapDistance)
{
    Self(self).RenderStep1(ManagedWrapperToNative<Camera>(camera), maxLodLevel, pixelError, baseMapDistance);
}

void TerrainRenderer_RenderStep2(MonoObject* self)
{
    Self(self).RenderStep2();
}

void TerrainRenderer_RenderStep3(MonoObject* self, MonoObject* camera, int layer, mono_bool castShadows, MonoObject* templateMaterial)
{
    Self(self).RenderStep3(ManagedWrapperToNative<Camera>(camera), layer, castShadows != 0, ManagedWrapperToNative<Material>(templateMaterial));
}

void TerrainRenderer_SetNeighbors(MonoObject* self, MonoObject* left, MonoObject* top, MonoObject* right, MonoObject* bottom)
{
    // Neighbours are read without Self, so a disposed neighbour is passed on as null and does not
    // raise. Only the handle being called has to be live.
    Self(self).SetNeighbors(GetWrappedNativeValue<TerrainRenderer>(left), GetWrappedNativeValue<TerrainRenderer>(top),
                            GetWrappedNativeValue<TerrainRenderer>(right), GetWrappedNativeValue<TerrainRenderer>(bottom));
}

MonoObject* TerrainRenderer_get_terrainData(MonoObject* self)
{
    return GetManagedWrapper(Self(self).GetTerrainData());
}

void TerrainRenderer_set_terrainData(MonoObject* self, MonoObject* terrainData)
{
    Self(self).SetTerrainData(DataReference(terrainData));
}

int TerrainRenderer_get_lightmapIndex(MonoObject* self)
{
    return Self(self).GetLightmapIndex();
}

void TerrainRenderer_set_lightmapIndex(MonoObject* self, int index)
{
    Self(self).SetLightmapIndex(index);
}

void TerrainRenderer_SetLightmapSize(MonoObject* self, int)
{
    // The size has no effect here. Resolving the handle still makes a disposed one raise, as in
    // the other calls.
    Self(self);
}
}

void RegisterTerrainRendererInternalCalls()
{
// One name yields both halves of an entry: Dispose becomes the string
// "KorvaEngine.TerrainRenderer::Dispose" and the function TerrainRenderer_Dispose. Renaming a
// function therefore also changes the script name it is bound to.
#define TERRAIN_RENDERER_CALL(name) KORVA_ICALL("KorvaEngine.TerrainRenderer::" #name, TerrainRenderer_##name)
    static const InternalCall calls[] = {
        TERRAIN_RENDERER_CALL(INTERNAL_CALL_TerrainRenderer),
        TERRAIN_RENDERER_CALL(Dispose),
        TERRAIN_RENDERER_CALL(ReloadPrecomputedError),
        TERRAIN_RENDERER_CALL(ReloadBounds),
        TERRAIN_RENDERER_CALL(ReloadAll),
        TERRAIN_RENDERER_CALL(Internal_RenderStep1),
        TERRAIN_RENDERER_CALL(RenderStep2),
        TERRAIN_RENDERER_CALL(RenderStep3),
        TERRAIN_RENDERER_CALL(SetNeighbors),
        TERRAIN_RENDERER_CALL(get_terrainData),
        TERRAIN_RENDERER_CALL(set_terrainData),
        TERRAIN_RENDERER_CALL(get_lightmapIndex),
        TERRAIN_RENDERER_CALL(set_lightmapIndex),
        TERRAIN_RENDERER_CALL(SetLightmapSize),
    };
#undef TERRAIN_RENDERER_CALL
    RegisterInternalCalls(calls);
}
