// Internal calls of KorvaEngine.SkinnedCloth.
#include "Runtime/ExportGenerated/iPhonePlayer/SkinnedClothBindings.h"

#include <cstddef>
#include <string>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
SkinnedCloth& Self(MonoObject* self)
{
    // The accessors below use the reference untested, relying on the lookup to throw when there is
    // no native cloth behind the object.
    return *ManagedWrapperToNativeOrThrow<SkinnedCloth>(self);
}

bool IsTrue(mono_bool value)
{
    // Only the low 16 bits count: 0x10000 reads as false and 0x10001 as true.
    return (value & 0xFFFF) != 0;
}

MonoArray* SkinnedCloth_get_coefficients(MonoObject* self)
{
    // This refers to the cloth's own vector; the script gets a copy, so changing the array has no
    // effect until it is passed to the setter.
    const std::vector<ClothConstrainCoefficients>& coefficients = Self(self).GetCoefficients();
    MonoClass* klass = FindEngineClass("ClothSkinningCoefficient");
    return klass != nullptr ? NewManagedArrayCopy(klass, coefficients.data(), coefficients.size()) : nullptr;
}

void SkinnedCloth_set_coefficients(MonoObject* self, MonoArray* array)
{
    SkinnedCloth& cloth = Self(self);
    // A null array counts as length 0, so it is accepted for a cloth without coefficients and
    // reported as a mismatch for any other.
    const size_t length = array != nullptr ? mono_array_length(array) : 0;
    if (length != cloth.GetCoefficients().size())
    {
        ErrorStringObject("Number of coefficients must match number of vertices!", cloth.GetInstanceID());
        return;
    }
    // SetCoefficients gets a pointer but no count, which is why the lengths had to match above: 10
    // elements given for 12 vertices would be read past their end. The managed elements are taken
    // in place as native ones, so the layout CheckClothSkinningCoefficientLayout tests must hold.
    if (length != 0)
        cloth.SetCoefficients(ManagedArrayElements<ClothConstrainCoefficients>(array));
}

float SkinnedCloth_get_worldVelocityScale(MonoObject* self) { return Self(self).GetWorldVelocityScale(); }
void SkinnedCloth_set_worldVelocityScale(MonoObject* self, float value) { Self(self).SetWorldVelocityScale(value); }
float SkinnedCloth_get_worldAccelerationScale(MonoObject* self) { return Self(self).GetWorldAccelerationScale(); }
void SkinnedCloth_set_worldAccelerationScale(MonoObject* self, float value) { Self(self).SetWorldAccelerationScale(value); }
void SkinnedCloth_SetEnabledFading(MonoObject* self, mono_bool enabled, float time) { Self(self).SetEnabledFading(IsTrue(enabled), time); }
}

// Guards the coefficient getter and setter, which move whole elements between managed and native
// memory without converting fields. It stops at the first mismatch, so one run logs at most one
// error.
bool CheckClothSkinningCoefficientLayout()
{
    struct Expected
    {
        const char* field;
        size_t offset;
    };
    const Expected fields[] = {
        {"maxDistance", offsetof(ClothConstrainCoefficients, maxDistance)},
        {"maxDistanceBias", offsetof(ClothConstrainCoefficients, maxDistanceBias)},
        {"collisionSphereRadius", offsetof(ClothConstrainCoefficients, collisionSphereRadius)},
        {"collisionSphereDistance", offsetof(ClothConstrainCoefficients, collisionSphereDistance)},
    };
    MonoClass* klass = FindEngineClass("ClothSkinningCoefficient", true);
    // With a 16-byte object header, a field at native offset 4 must report 20.
    for (const Expected& expected : fields)
    {
        // A missing class gives a null field, so the first round logs and returns false; past the
        // loop the class is known to exist.
        MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, expected.field) : nullptr;
        // Value types report offsets as if boxed, after an object header.
        if (field == nullptr || size_t(mono_field_get_offset(field)) != expected.offset + sizeof(MonoObject))
        {
            ErrorString(std::string("The managed ClothSkinningCoefficient.") + expected.field +
                        " does not match the engine's layout.");
            return false;
        }
    }
    // Matching offsets are not enough: an extra managed field at the end would leave all four in
    // place yet space array elements further apart. This size excludes the object header, so
    // nothing is added here.
    if (size_t(mono_class_value_size(klass, nullptr)) != sizeof(ClothConstrainCoefficients))
    {
        ErrorString("The managed ClothSkinningCoefficient is not the engine's size.");
        return false;
    }
    return true;
}

void RegisterSkinnedClothInternalCalls()
{
    static const InternalCall calls[] = {
        KORVA_ICALL("KorvaEngine.SkinnedCloth::get_coefficients", SkinnedCloth_get_coefficients),
        KORVA_ICALL("KorvaEngine.SkinnedCloth::set_coefficients", SkinnedCloth_set_coefficients),
        KORVA_ICALL("KorvaEngine.SkinnedCloth::get_worldVelocityScale", SkinnedCloth_get_worldVelocityScale),
        KORVA_ICALL("KorvaEngine.SkinnedCloth::set_worldVelocityScale", SkinnedCloth_set_worldVelocityScale),
        KORVA_ICALL("KorvaEngine.SkinnedCloth::get_worldAccelerationScale", SkinnedCloth_get_worldAccelerationScale),
        KORVA_ICALL("KorvaEngine.SkinnedCloth::set_worldAccelerationScale", SkinnedCloth_set_worldAccelerationScale),
        KORVA_ICALL("KorvaEngine.SkinnedCloth::SetEnabledFading", SkinnedCloth_SetEnabledFading),
    };
    RegisterInternalCalls(calls);
}
