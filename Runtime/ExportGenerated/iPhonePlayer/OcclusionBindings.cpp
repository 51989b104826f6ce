// Internal calls of KorvaEngine.OcclusionArea and KorvaEngine.OcclusionPortal.
#include <mono/metadata/object.h>

#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// Exposes the native occlusion area and portal components to managed scripts. A call turns its
// managed wrapper into the native component, or raises, then forwards one property to it; vectors
// travel through pointers, the open flag by value. The table at the end pairs managed method names
// with these functions, and it takes effect when the register function hands it over.
OcclusionArea& Area(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<OcclusionArea>(self);
}

OcclusionPortal& Portal(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<OcclusionPortal>(self);
}

void INTERNAL_get_center(MonoObject* self, Vector3f* center) { *center = Area(self).GetCenter(); }
void INTERNAL_set_center(MonoObject* self, const Vector3f* center) { Area(self).SetCenter(*center); }
void INTERNAL_get_size(MonoObject* self, Vector3f* size) { *size = Area(self).GetSize(); }
void INTERNAL_set_size(MonoObject* self, const Vector3f* size) { Area(self).SetSize(*size); }
mono_bool get_open(MonoObject* self) { return Portal(self).GetOpen(); }
// The comparison turns a non-zero mono_bool, which is wider than a bool, into true.
void set_open(MonoObject* self, mono_bool open) { Portal(self).SetOpen(open != 0); }

// The name is both stringised and used as the function, so both must stay spelled alike.
#define AREA_CALL(name) KORVA_ICALL("KorvaEngine.OcclusionArea::" #name, name)
#define PORTAL_CALL(name) KORVA_ICALL("KorvaEngine.OcclusionPortal::" #name, name)
const InternalCall kOcclusionCalls[] = {
    AREA_CALL(INTERNAL_get_center),
    AREA_CALL(INTERNAL_set_center),
    AREA_CALL(INTERNAL_get_size),
    AREA_CALL(INTERNAL_set_size),
    PORTAL_CALL(get_open),
    PORTAL_CALL(set_open),
};
#undef AREA_CALL
#undef PORTAL_CALL
}  // namespace

void RegisterOcclusionInternalCalls()
{
    RegisterInternalCalls(kOcclusionCalls);
}
