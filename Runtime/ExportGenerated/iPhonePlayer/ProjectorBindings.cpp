// Internal calls of KorvaEngine.Projector: each getter reads the stored field, each setter only
// stores it.
#include <mono/metadata/object.h>

#include "Runtime/Camera/Projector.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Lets managed scripts read and change a projector's clip planes, field of view, aspect ratio,
// orthographic settings, ignored layers and material. Each call arrives with the managed wrapper,
// which is first turned into the native projector; a wrapper without a native object raises there
// instead of being dereferenced. Scripts can reach the functions once
// RegisterProjectorInternalCalls has handed the name table to the runtime, so that has to run
// before a script uses these properties.
Projector& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<Projector>(self);
}

float get_nearClipPlane(MonoObject* self) { return Self(self).GetNearClipPlane(); }
void set_nearClipPlane(MonoObject* self, float value) { Self(self).SetNearClipPlane(value); }
float get_farClipPlane(MonoObject* self) { return Self(self).GetFarClipPlane(); }
void set_farClipPlane(MonoObject* self, float value) { Self(self).SetFarClipPlane(value); }
float get_fieldOfView(MonoObject* self) { return Self(self).GetFieldOfView(); }
void set_fieldOfView(MonoObject* self, float value) { Self(self).SetFieldOfView(value); }
float get_aspectRatio(MonoObject* self) { return Self(self).GetAspectRatio(); }
void set_aspectRatio(MonoObject* self, float value) { Self(self).SetAspectRatio(value); }
mono_bool get_orthographic(MonoObject* self) { return Self(self).GetOrthographic(); }
// mono_bool is an integer type, so the comparison turns any nonzero value into true.
void set_orthographic(MonoObject* self, mono_bool value) { Self(self).SetOrthographic(value != 0); }
float get_orthographicSize(MonoObject* self) { return Self(self).GetOrthographicSize(); }
void set_orthographicSize(MonoObject* self, float value) { Self(self).SetOrthographicSize(value); }
// The layer mask crosses as a signed int and the casts keep its 32 bits: a mask with every bit set
// reads as -1 in the script.
int get_ignoreLayers(MonoObject* self) { return int(Self(self).GetIgnoreLayers()); }
void set_ignoreLayers(MonoObject* self, int layers) { Self(self).SetIgnoreLayers(UInt32(layers)); }
MonoObject* get_material(MonoObject* self) { return GetManagedWrapper(Self(self).GetMaterial()); }

// The argument's instance ID is stored as it is, also for a material not loaded yet.
void set_material(MonoObject* self, MonoObject* material)
{
    Projector& projector = Self(self);
    // A null argument clears the material by storing ID 0.
    projector.SetMaterialID(material != nullptr ? GetManagedObjectInstanceID(material) : 0);
}

#define PROJECTOR_CALL(name) KORVA_ICALL("KorvaEngine.Projector::" #name, name)
// The macro builds the managed name from the function's own name, so the two must stay spelled
// alike.
const InternalCall kProjectorCalls[] = {
    PROJECTOR_CALL(get_nearClipPlane),
    PROJECTOR_CALL(set_nearClipPlane),
    PROJECTOR_CALL(get_farClipPlane),
    PROJECTOR_CALL(set_farClipPlane),
    PROJECTOR_CALL(get_fieldOfView),
    PROJECTOR_CALL(set_fieldOfView),
    PROJECTOR_CALL(get_aspectRatio),
    PROJECTOR_CALL(set_aspectRatio),
    PROJECTOR_CALL(get_orthographic),
    PROJECTOR_CALL(set_orthographic),
    PROJECTOR_CALL(get_orthographicSize),
    PROJECTOR_CALL(set_orthographicSize),
    PROJECTOR_CALL(get_ignoreLayers),
    PROJECTOR_CALL(set_ignoreLayers),
    PROJECTOR_CALL(get_material),
    PROJECTOR_CALL(set_material),
};
#undef PROJECTOR_CALL
}  // namespace

void RegisterProjectorInternalCalls()
{
    RegisterInternalCalls(kProjectorCalls);
}
