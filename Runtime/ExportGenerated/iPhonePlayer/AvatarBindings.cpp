// Internal calls of KorvaEngine.AvatarBuilder, KorvaEngine.Avatar and KorvaEngine.HumanTrait:
// run-time avatar building from managed descriptions, and the human model's facts.
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <string>

#include "External/kinetra/human/HumanModel.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/AvatarBuilder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Managed value records are read by the runtime's own field offsets: references are pointer
// sized, so the layout differs from a 32-bit one. A value type's field offset counts the object
// header that an unboxed value does not have.
constexpr int kObjectHeaderSize = static_cast<int>(2 * sizeof(void*));

// Finds fields by name in the runtime's class metadata, so the readers below need no native struct
// that mirrors each managed record. Only the class pointer is held and no offset is remembered:
// each Offset call is a fresh look-up by name, and the record converters repeat theirs for every
// array element.
class FieldLayout
{
public:
    explicit FieldLayout(MonoClass* klass) : m_Class(klass) {}
    // Offset of the field inside an unboxed value, or -1 when the class lacks it.
    int Offset(const char* name) const
    {
        // A null class ends in the same -1 as a missing field, so the result of a class look-up
        // can be passed in without a check.
        MonoClassField* field = m_Class != nullptr ? mono_class_get_field_from_name(m_Class, name) : nullptr;
        // With 8-byte pointers the header is 16 bytes, so a field reported at 24 lies at byte 8 of
        // the unboxed value. The first field is reported at 16 and gives 0, which is why a missing
        // field has to be -1 and not 0.
        return field != nullptr ? static_cast<int>(mono_field_get_offset(field)) - kObjectHeaderSize : -1;
    }

private:
    MonoClass* m_Class;
};

// Copies raw bytes, so T must be trivially copyable and exactly as wide as the managed field;
// nothing here checks either. memcpy also spares the source from having to be aligned for T.
template <class T>
T ReadField(const char* value, int offset)
{
    // Value initialisation decides what a missing field reads as: a null pointer, 0 or 0.0f.
    T result{};
    if (offset >= 0)
        std::memcpy(&result, value + offset, sizeof(T));
    return result;
}

// An absent field reads as a null reference, so the conversion sees the same input for it as for a
// string the script left unset.
std::string ReadString(const char* value, int offset)
{
    return ManagedStringToUtf8(ReadField<MonoString*>(value, offset));
}

// Takes 12 bytes as x, y, z. A missing field gives the zero vector.
Vector3f ReadVector3(const char* value, int offset)
{
    float v[3] = {};
    if (offset >= 0)
        std::memcpy(v, value + offset, sizeof(v));
    return Vector3f(v[0], v[1], v[2]);
}

Quaternionf ReadQuaternion(const char* value, int offset)
{
    // The default is the identity with w last, since four zeros would be no rotation. It applies
    // only when the field is missing: a field that is present is copied as it is, even if it holds
    // zeros.
    float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (offset >= 0)
        std::memcpy(q, value + offset, sizeof(q));
    return Quaternionf(q[0], q[1], q[2], q[3]);
}

// The native records of an array of managed value records, converted element by element in
// order; a null array gives none.
template <class Record, class Convert>
void ReadRecords(MonoArray* array, std::vector<Record>& records, Convert convert)
{
    // Clearing comes before the null test, so a null array also empties a vector that already held
    // records.
    records.clear();
    if (array == nullptr)
        return;
    MonoClass* arrayClass = mono_object_get_class(reinterpret_cast<MonoObject*>(array));
    // The layout comes from the array's own element class, so this template never has to name the
    // managed type.
    const FieldLayout layout(mono_class_get_element_class(arrayClass));
    // The stride is asked of the runtime because it depends on pointer size and padding. With a
    // stride of 32, element 2 starts 64 bytes after element 0.
    const int elementSize = mono_array_element_size(arrayClass);
    const int length = GetManagedArrayLengthUnchecked(array);
    records.reserve(length);
    // Elements of a value type lie inline in the array with no object header of their own, which
    // is the form that FieldLayout's offsets expect.
    for (int i = 0; i < length; ++i)
        records.push_back(convert(static_cast<const char*>(mono_array_addr_with_size(array, elementSize, i)), layout));
}

// Converter for ReadRecords. The limit is a value record nested inside the bone, so it needs a
// second layout, measured from its own start. If the bone class has no limit field, m_Limit stays
// as it was constructed.
HumanBoneDescription ReadHumanBone(const char* element, const FieldLayout& bone)
{
    HumanBoneDescription native;
    native.m_TransformName = ReadString(element, bone.Offset("boneName"));
    native.m_HumanName = ReadString(element, bone.Offset("humanName"));
    const int limitAt = bone.Offset("limit");
    if (limitAt >= 0)
    {
        const FieldLayout limit(FindEngineClass("HumanLimit"));
        // Nested offsets add up: a limit at byte 16 with m_Max at byte 12 is read from byte 28 of
        // the element.
        const char* value = element + limitAt;
        native.m_Limit.m_Min = ReadVector3(value, limit.Offset("m_Min"));
        native.m_Limit.m_Max = ReadVector3(value, limit.Offset("m_Max"));
        native.m_Limit.m_Center = ReadVector3(value, limit.Offset("m_Center"));
        native.m_Limit.m_AxisLength = ReadField<float>(value, limit.Offset("m_AxisLength"));
        // The flag is inverted on the way in: 1 means not modified, while 0 and any other number
        // mean modified. A missing field reads as 0 and so counts as modified.
        native.m_Limit.m_Modified = ReadField<SInt32>(value, limit.Offset("m_UseDefaultValues")) != 1;
    }
    return native;
}

SkeletonBoneDescription ReadSkeletonBone(const char* element, const FieldLayout& bone)
{
    SkeletonBoneDescription native;
    native.m_Name = ReadString(element, bone.Offset("name"));
    native.m_Position = ReadVector3(element, bone.Offset("position"));
    native.m_Rotation = ReadQuaternion(element, bone.Offset("rotation"));
    native.m_Scale = ReadVector3(element, bone.Offset("scale"));
    // Any nonzero flag becomes exactly 1, so a managed 4 is stored as 1.
    native.m_Word = ReadField<SInt32>(element, bone.Offset("flag")) != 0 ? 1u : 0u;
    return native;
}

// The downcast is unchecked and rests on the class ID being Avatar's own. Both build calls use
// this only after their root has been resolved, and the defaults are set before the builder fills
// the avatar.
Avatar* NewAvatar()
{
    Avatar* avatar = static_cast<Avatar*>(Object::CreateInstanceOfClass(Avatar::kClassID, 0, kMemAnimation, kCreateObjectDefault));
    avatar->ResetToDefaults();
    return avatar;
}

// Shared last step of both build calls. A builder error is logged, not raised, and the avatar is
// still returned, so a script learns of the failure by asking isValid.
MonoObject* Build(Avatar& avatar, GameObject& root, const HumanDescription& description, int kind, UInt32 options)
{
    std::string error;
    AvatarBuilder::BuildAvatar(error, avatar, root, description, kind, options);
    if (!error.empty())
        ErrorString(error);
    // Has to follow BuildAvatar so that it runs on the built data; it runs after a reported error
    // too.
    avatar.AwakeFromLoad(kDefaultAwakeFromLoad);
    return GetManagedWrapper(&avatar);
}

// managedDescription points at the bytes of an unboxed HumanDescription. When it is null the
// native description keeps its constructed state and the build still goes ahead.
MonoObject* AvatarBuilder_CUSTOM_BuildHumanAvatar(MonoObject* go, const char* managedDescription)
{
    // The root is checked before anything is made: a raised exception leaves nothing behind.
    GameObject* root = ManagedWrapperToNativeOrThrow<GameObject>(go);
    Avatar* avatar = NewAvatar();
    HumanDescription description;
    if (managedDescription != nullptr)
    {
        const FieldLayout layout(FindEngineClass("HumanDescription"));
        // The struct holds only a reference to the array, so the field is read as a pointer. A
        // missing field reads as null, which ReadRecords turns into an empty list.
        ReadRecords(ReadField<MonoArray*>(managedDescription, layout.Offset("m_Skeleton")), description.m_Skeleton,
                    ReadSkeletonBone);
        ReadRecords(ReadField<MonoArray*>(managedDescription, layout.Offset("m_Human")), description.m_Human,
                    ReadHumanBone);
        // Each of these reads replaces the value the description was constructed with, giving 0
        // where the managed class lacks the field.
        description.m_ArmTwist = ReadField<float>(managedDescription, layout.Offset("m_ArmTwist"));
        description.m_ForeArmTwist = ReadField<float>(managedDescription, layout.Offset("m_ForeArmTwist"));
        description.m_UpperLegTwist = ReadField<float>(managedDescription, layout.Offset("m_UpperLegTwist"));
        description.m_LegTwist = ReadField<float>(managedDescription, layout.Offset("m_LegTwist"));
        description.m_ArmStretch = ReadField<float>(managedDescription, layout.Offset("m_ArmStretch"));
        description.m_LegStretch = ReadField<float>(managedDescription, layout.Offset("m_LegStretch"));
        description.m_FeetSpacing = ReadField<float>(managedDescription, layout.Offset("m_FeetSpacing"));
    }
    // Filtering by skeleton bones is asked for here because this description carries a skeleton
    // list; the generic build fills none and leaves the flag out.
    return Build(*avatar, *root, description, AvatarBuilder::kHuman,
                 AvatarBuilder::kKeepTransformList | AvatarBuilder::kFilterBySkeletonBones);
}

// Only the root motion bone name is filled in; the skeleton and human lists keep their constructed
// state.
MonoObject* AvatarBuilder_CUSTOM_BuildGenericAvatar(MonoObject* go, MonoString* rootMotionTransformName)
{
    GameObject* root = ManagedWrapperToNativeOrThrow<GameObject>(go);
    Avatar* avatar = NewAvatar();
    HumanDescription description;
    description.m_RootMotionBoneName = ManagedStringToUtf8(rootMotionTransformName);
    return Build(*avatar, *root, description, AvatarBuilder::kGeneric, AvatarBuilder::kKeepTransformList);
}

// The throwing look-up raises before the dereference when the wrapper has no native object, so
// callers can use the reference without a test.
Avatar& Self(MonoObject* self) { return *ManagedWrapperToNativeOrThrow<Avatar>(self); }

mono_bool Avatar_Get_IsValid(MonoObject* self) { return Self(self).IsValid() ? 1 : 0; }
mono_bool Avatar_Get_IsHuman(MonoObject* self)
{
    const Avatar& avatar = Self(self);
    // Validity is asked first, so IsHuman is not called on an avatar that failed to build. The
    // conditional binds last: it applies to the whole conjunction.
    return avatar.IsValid() && avatar.IsHuman() ? 1 : 0;
}
void Avatar_CUSTOM_SetMuscleMinMax(MonoObject* self, int muscle, float min, float max)
{
    Self(self).SetMuscleMinMax(muscle, min, max);
}
void Avatar_CUSTOM_SetParameter(MonoObject* self, int parameter, float value) { Self(self).SetParameter(parameter, value); }

int HumanTrait_Get_MuscleCount() { return kinetra::kHumanMuscleCount; }
MonoArray* HumanTrait_Get_MuscleName() { return StringVectorToManagedArray(kinetra::HumanMuscleNames()); }
int HumanTrait_Get_BoneCount() { return kinetra::kHumanBoneCount; }
MonoArray* HumanTrait_Get_BoneName() { return StringVectorToManagedArray(kinetra::HumanBoneNames()); }
// Bone, dof and muscle numbers go to the human model library as the script gave them, with no
// range check at this level.
int HumanTrait_CUSTOM_MuscleFromBone(int bone, int dof) { return kinetra::HumanMuscleFromBone(bone, dof); }
int HumanTrait_CUSTOM_BoneFromMuscle(int muscle) { return kinetra::HumanBoneFromMuscle(muscle); }
mono_bool HumanTrait_CUSTOM_RequiredBone(int bone) { return kinetra::HumanBoneRequired(bone) ? 1 : 0; }
int HumanTrait_Get_RequiredBoneCount() { return kinetra::kRequiredHumanBoneCount; }
// Unlike the other HumanTrait calls, this one needs an avatar, and it raises when the wrapper has
// no native object.
mono_bool HumanTrait_CUSTOM_HasCollider(MonoObject* avatar, int bone) { return Self(avatar).HasCollider(bone) ? 1 : 0; }
float HumanTrait_CUSTOM_GetMuscleDefaultMin(int muscle) { return kinetra::HumanMuscleDefaultMin(muscle); }
float HumanTrait_CUSTOM_GetMuscleDefaultMax(int muscle) { return kinetra::HumanMuscleDefaultMax(muscle); }
}

void RegisterAvatarInternalCalls()
{
    // The names carry no parameter list, so a changed native signature has to be matched by hand
    // in the managed declaration.
    static const InternalCall entries[] = {
        KORVA_ICALL("KorvaEngine.AvatarBuilder::BuildHumanAvatar", AvatarBuilder_CUSTOM_BuildHumanAvatar),
        KORVA_ICALL("KorvaEngine.AvatarBuilder::BuildGenericAvatar", AvatarBuilder_CUSTOM_BuildGenericAvatar),
        KORVA_ICALL("KorvaEngine.Avatar::get_isValid", Avatar_Get_IsValid),
        KORVA_ICALL("KorvaEngine.Avatar::get_isHuman", Avatar_Get_IsHuman),
        KORVA_ICALL("KorvaEngine.Avatar::SetMuscleMinMax", Avatar_CUSTOM_SetMuscleMinMax),
        KORVA_ICALL("KorvaEngine.Avatar::SetParameter", Avatar_CUSTOM_SetParameter),
        KORVA_ICALL("KorvaEngine.HumanTrait::get_MuscleCount", HumanTrait_Get_MuscleCount),
        KORVA_ICALL("KorvaEngine.HumanTrait::get_MuscleName", HumanTrait_Get_MuscleName),
        KORVA_ICALL("KorvaEngine.HumanTrait::get_BoneCount", HumanTrait_Get_BoneCount),
        KORVA_ICALL("KorvaEngine.HumanTrait::get_BoneName", HumanTrait_Get_BoneName),
        KORVA_ICALL("KorvaEngine.HumanTrait::MuscleFromBone", HumanTrait_CUSTOM_MuscleFromBone),
        KORVA_ICALL("KorvaEngine.HumanTrait::BoneFromMuscle", HumanTrait_CUSTOM_BoneFromMuscle),
        KORVA_ICALL("KorvaEngine.HumanTrait::RequiredBone", HumanTrait_CUSTOM_RequiredBone),
        KORVA_ICALL("KorvaEngine.HumanTrait::get_RequiredBoneCount", HumanTrait_Get_RequiredBoneCount),
        KORVA_ICALL("KorvaEngine.HumanTrait::HasCollider", HumanTrait_CUSTOM_HasCollider),
        KORVA_ICALL("KorvaEngine.HumanTrait::GetMuscleDefaultMin", HumanTrait_CUSTOM_GetMuscleDefaultMin),
        KORVA_ICALL("KorvaEngine.HumanTrait::GetMuscleDefaultMax", HumanTrait_CUSTOM_GetMuscleDefaultMax),
    };
    RegisterInternalCalls(entries);
}
