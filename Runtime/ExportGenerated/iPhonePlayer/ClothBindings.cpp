// Internal calls of KorvaEngine.Cloth (also serving the cloths derived from it) and of
// KorvaEngine.ClothRenderer.
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Filters/Renderer/ClothRenderer.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// Exposes a native cloth's settings, its simulated vertices and normals, and one setting of its
// renderer to managed code. Each call converts the managed wrapper to its native object and
// forwards to a single getter or setter, keeping nothing between calls. Floats pass by value,
// vectors through an address, and flags through IsTrue on their way in. Geometry goes out as
// managed arrays built by Vector3Array. The functions become callable once
// RegisterClothInternalCalls has handed its table to the runtime.
Cloth& Self(MonoObject* self)
{
    // As the result is dereferenced at once, the conversion must not return null for any wrapper
    // that reaches the Cloth calls.
    return *ManagedWrapperToNativeOrThrow<Cloth>(self);
}

// Managed booleans arrive in a register whose upper half may hold anything.
bool IsTrue(mono_bool value)
{
    // Only the low 16 bits decide: 0xABCD0000 gives false, 0xABCD0001 gives true. Setters must use
    // this instead of relying on the implicit conversion, which would read both as true.
    return (value & 0xFFFF) != 0;
}

// Taking the vector by const reference works whether the cloth's getter returns a reference or a
// temporary, since a temporary lives until the calling expression ends.
MonoArray* Vector3Array(const std::vector<Vector3f>& values)
{
    // An empty vector passes a size of zero, and its data() may then be null, so the pointer means
    // something only together with the size.
    return NewManagedArrayCopy(GetScriptingManager().GetCommonClasses().vector3, values.data(), values.size());
}

float Cloth_get_bendingStiffness(MonoObject* self) { return Self(self).GetBendingStiffness(); }
void Cloth_set_bendingStiffness(MonoObject* self, float value) { Self(self).SetBendingStiffness(value); }
float Cloth_get_stretchingStiffness(MonoObject* self) { return Self(self).GetStretchingStiffness(); }
void Cloth_set_stretchingStiffness(MonoObject* self, float value) { Self(self).SetStretchingStiffness(value); }
float Cloth_get_damping(MonoObject* self) { return Self(self).GetDamping(); }
void Cloth_set_damping(MonoObject* self, float value) { Self(self).SetDamping(value); }
float Cloth_get_thickness(MonoObject* self) { return Self(self).GetThickness(); }
void Cloth_set_thickness(MonoObject* self, float value) { Self(self).SetThickness(value); }
// The managed caller owns the storage behind value; the getter only fills it in. The setter below
// reads its vector through an address in the same way.
void Cloth_INTERNAL_get_externalAcceleration(MonoObject* self, Vector3f* value) { *value = Self(self).GetExternalAcceleration(); }
void Cloth_INTERNAL_set_externalAcceleration(MonoObject* self, const Vector3f* value) { Self(self).SetExternalAcceleration(*value); }
void Cloth_INTERNAL_get_randomAcceleration(MonoObject* self, Vector3f* value) { *value = Self(self).GetRandomAcceleration(); }
void Cloth_INTERNAL_set_randomAcceleration(MonoObject* self, const Vector3f* value) { Self(self).SetRandomAcceleration(*value); }
mono_bool Cloth_get_useGravity(MonoObject* self) { return Self(self).GetUseGravity(); }
// Without IsTrue, a managed false with leftover upper bits would switch gravity on. The other flag
// setters follow the same pattern.
void Cloth_set_useGravity(MonoObject* self, mono_bool value) { Self(self).SetUseGravity(IsTrue(value)); }
mono_bool Cloth_get_selfCollision(MonoObject* self) { return Self(self).GetSelfCollision(); }
void Cloth_set_selfCollision(MonoObject* self, mono_bool value) { Self(self).SetSelfCollision(IsTrue(value)); }
mono_bool Cloth_get_enabled(MonoObject* self) { return Self(self).GetEnabled(); }
void Cloth_set_enabled(MonoObject* self, mono_bool value) { Self(self).SetEnabled(IsTrue(value)); }
// A managed array has its own storage on the garbage-collected heap, so a script that edits the
// returned elements does not move the cloth. No setter is registered for vertices or normals, and
// each read goes through Vector3Array again, so a script that loops over the elements does better
// to read the property once.
MonoArray* Cloth_get_vertices(MonoObject* self) { return Vector3Array(Self(self).GetVertices()); }
MonoArray* Cloth_get_normals(MonoObject* self) { return Vector3Array(Self(self).GetNormals()); }

mono_bool ClothRenderer_get_pauseWhenNotVisible(MonoObject* self)
{
    // Self converts to Cloth, so the renderer calls do their own conversion to ClothRenderer.
    // Using Self here would treat the wrapper's native object as the wrong type.
    return ManagedWrapperToNativeOrThrow<ClothRenderer>(self)->GetPauseWhenNotVisible();
}
void ClothRenderer_set_pauseWhenNotVisible(MonoObject* self, mono_bool value)
{
    // The argument follows the same boolean rule as the Cloth setters, although the target object
    // is of another type.
    ManagedWrapperToNativeOrThrow<ClothRenderer>(self)->SetPauseWhenNotVisible(IsTrue(value));
}
}

void RegisterClothInternalCalls()
{
    // Each row ties a managed name to a function. Rows for both managed classes share the table,
    // so the class part of the string decides which one a function serves. A changed parameter
    // list has to change on the managed side too, because binding by name does not compare
    // signatures.
    static const InternalCall calls[] = {
        KORVA_ICALL("KorvaEngine.Cloth::get_bendingStiffness", Cloth_get_bendingStiffness),
        KORVA_ICALL("KorvaEngine.Cloth::set_bendingStiffness", Cloth_set_bendingStiffness),
        KORVA_ICALL("KorvaEngine.Cloth::get_stretchingStiffness", Cloth_get_stretchingStiffness),
        KORVA_ICALL("KorvaEngine.Cloth::set_stretchingStiffness", Cloth_set_stretchingStiffness),
        KORVA_ICALL("KorvaEngine.Cloth::get_damping", Cloth_get_damping),
        KORVA_ICALL("KorvaEngine.Cloth::set_damping", Cloth_set_damping),
        KORVA_ICALL("KorvaEngine.Cloth::get_thickness", Cloth_get_thickness),
        KORVA_ICALL("KorvaEngine.Cloth::set_thickness", Cloth_set_thickness),
        KORVA_ICALL("KorvaEngine.Cloth::INTERNAL_get_externalAcceleration", Cloth_INTERNAL_get_externalAcceleration),
        KORVA_ICALL("KorvaEngine.Cloth::INTERNAL_set_externalAcceleration", Cloth_INTERNAL_set_externalAcceleration),
        KORVA_ICALL("KorvaEngine.Cloth::INTERNAL_get_randomAcceleration", Cloth_INTERNAL_get_randomAcceleration),
        KORVA_ICALL("KorvaEngine.Cloth::INTERNAL_set_randomAcceleration", Cloth_INTERNAL_set_randomAcceleration),
        KORVA_ICALL("KorvaEngine.Cloth::get_useGravity", Cloth_get_useGravity),
        KORVA_ICALL("KorvaEngine.Cloth::set_useGravity", Cloth_set_useGravity),
        KORVA_ICALL("KorvaEngine.Cloth::get_selfCollision", Cloth_get_selfCollision),
        KORVA_ICALL("KorvaEngine.Cloth::set_selfCollision", Cloth_set_selfCollision),
        KORVA_ICALL("KorvaEngine.Cloth::get_enabled", Cloth_get_enabled),
        KORVA_ICALL("KorvaEngine.Cloth::set_enabled", Cloth_set_enabled),
        KORVA_ICALL("KorvaEngine.Cloth::get_vertices", Cloth_get_vertices),
        KORVA_ICALL("KorvaEngine.Cloth::get_normals", Cloth_get_normals),
        KORVA_ICALL("KorvaEngine.ClothRenderer::get_pauseWhenNotVisible", ClothRenderer_get_pauseWhenNotVisible),
        KORVA_ICALL("KorvaEngine.ClothRenderer::set_pauseWhenNotVisible", ClothRenderer_set_pauseWhenNotVisible),
    };
    // No count is passed and the table has no end marker, so the length comes from the array type.
    // Passing a plain pointer instead would lose it.
    RegisterInternalCalls(calls);
}
