// Internal calls of KorvaEngine.DetailRenderer: a handle whose first field holds the native
// renderer, made by its constructor and destroyed by Dispose.
#include <mono/metadata/object.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
// A disposed handle holds null: calls on it raise instead of reaching freed memory.
DetailRenderer& Self(MonoObject* self)
{
    DetailRenderer* renderer = GetWrappedNativeValue<DetailRenderer>(self);
    if (renderer == nullptr)
        RaiseNullReferenceException("The detail renderer has been disposed.");
    return *renderer;
}

void DetailRenderer_INTERNAL_CALL_DetailRenderer(MonoObject* self, MonoObject* terrainData, const Vector3f* position, int lightmapIndex)
{
    if (self == nullptr)
        RaiseNullReferenceException("(null)");
    DetailRenderer*& slot = reinterpret_cast<ManagedValueWrapper<DetailRenderer>*>(self)->m_Ptr;
    delete slot;
    slot = new DetailRenderer(PPtr<TerrainData>::FromInstanceID(terrainData != nullptr ? GetManagedObjectInstanceID(terrainData) : 0),
                              *position, lightmapIndex);
}

void DetailRenderer_Dispose(MonoObject* self)
{
    DetailRenderer* renderer = &Self(self);
    reinterpret_cast<ManagedValueWrapper<DetailRenderer>*>(self)->m_Ptr = nullptr;
    delete renderer;
}

void DetailRenderer_Render(MonoObject* self, MonoObject* camera, float viewDistance, int layer, float detailDensity)
{
    Self(self).Render(ManagedWrapperToNative<Camera>(camera), viewDistance, layer, detailDensity);
}

void DetailRenderer_ReloadAllDetails(MonoObject* self)
{
    Self(self).ReloadAllDetails();
}

void DetailRenderer_ReloadDirtyDetails(MonoObject* self)
{
    Self(self).ReloadDirtyDetails();
}

int DetailRenderer_get_lightmapIndex(MonoObject* self)
{
    return Self(self).GetLightmapIndex();
}

void DetailRenderer_set_lightmapIndex(MonoObject* self, int index)
{
    Self(self).SetLightmapIndex(index);
}
}

void RegisterDetailRendererInternalCalls()
{
#define DETAIL_RENDERER_CALL(name) KORVA_ICALL("KorvaEngine.DetailRenderer::" #name, DetailRenderer_##name)
    static const InternalCall calls[] = {
        DETAIL_RENDERER_CALL(INTERNAL_CALL_DetailRenderer),
        DETAIL_RENDERER_CALL(Dispose),
        DETAIL_RENDERER_CALL(Render),
        DETAIL_RENDERER_CALL(ReloadAllDetails),
        DETAIL_RENDERER_CALL(ReloadDirtyDetails),
        DETAIL_RENDERER_CALL(get_lightmapIndex),
        DETAIL_RENDERER_CALL(set_lightmapIndex),
    };
#undef DETAIL_RENDERER_CALL
    RegisterInternalCalls(calls);
}
