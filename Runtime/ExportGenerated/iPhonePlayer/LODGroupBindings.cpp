// Internal calls of KorvaEngine.LODGroup.
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Camera/LODGroup.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Binds the managed LODGroup class to the native component. Most calls resolve the wrapper through
// Self and forward directly; SetLODS does the real work, decoding an array of managed structs into
// native LOD records. It first asks GetManagedLODLayout where the struct's fields lie, then
// validates and copies each level before handing the whole list to the group. The function names
// double as the managed method names in the registration table.
LODGroup& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<LODGroup>(self);
}

// KorvaEngine.LOD's fields, found by name: the runtime decides where a struct holding a
// reference keeps it.
struct ManagedLODLayout
{
    // Distance in bytes from one array element to the next.
    int elementSize = 0;
    // Offsets are counted from the start of an unboxed array element, not from a boxed object.
    int heightOffset = 0;
    int renderersOffset = 0;
};

// Reads the element class from the array itself and looks its fields up by name. If either is
// missing it logs an error and returns false with the layout still unset, so callers must not use
// it then.
bool GetManagedLODLayout(MonoArray* array, ManagedLODLayout& layout)
{
    MonoClass* element = mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
    MonoClassField* height = mono_class_get_field_from_name(element, "screenRelativeHeight");
    MonoClassField* renderers = mono_class_get_field_from_name(element, "renderers");
    if (height == nullptr || renderers == nullptr)
    {
        ErrorString("SetLODs: KorvaEngine.LOD lacks its fields");
        return false;
    }
    // Field offsets of a value type count the object header it has when boxed.
    const int header = int(sizeof(MonoObject));
    layout.elementSize = mono_class_array_element_size(element);
    // Array elements are stored unboxed and have no header. With an 8-byte header, a reported
    // offset of 8 becomes 0 and one of 12 becomes 4.
    layout.heightOffset = int(mono_field_get_offset(height)) - header;
    layout.renderersOffset = int(mono_field_get_offset(renderers)) - header;
    return true;
}

void INTERNAL_get_localReferencePoint(MonoObject* self, Vector3f* point) { *point = Self(self).GetLocalReferencePoint(); }
void INTERNAL_set_localReferencePoint(MonoObject* self, const Vector3f* point) { Self(self).SetLocalReferencePoint(*point); }
float get_size(MonoObject* self) { return Self(self).GetSize(); }
void set_size(MonoObject* self, float size) { Self(self).SetSize(size); }
int get_lodCount(MonoObject* self) { return Self(self).GetLODCount(); }
mono_bool get_enabled(MonoObject* self) { return Self(self).GetEnabled(); }
void set_enabled(MonoObject* self, mono_bool enabled) { Self(self).SetEnabled(enabled != 0); }
void RecalculateBounds(MonoObject* self) { Self(self).RecalculateBounds(); }
void ForceLOD(MonoObject* self, int index) { Self(self).ForceLOD(index); }

// Everything is collected in a local list and reaches the group only after all levels pass, so an
// error part way leaves the group as it was.
void SetLODS(MonoObject* self, MonoArray* scriptingLODs)
{
    LODGroup& group = Self(self);
    int count = GetManagedArrayLength(scriptingLODs);
    if (count > kMaximumLODLevels)
    {
        WarningString(FormatString("SetLODs: Attempting to set more then the maximum number of LODS (%i) clamping",
                                   kMaximumLODLevels));
        // Levels beyond the maximum are dropped from the end and the rest are still applied.
        count = kMaximumLODLevels;
    }
    ManagedLODLayout layout;
    // An empty array needs no layout, so it skips the lookup and sets an empty list of levels.
    if (count > 0 && !GetManagedLODLayout(scriptingLODs, layout))
        return;
    std::vector<LOD> lods(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const char* element = mono_array_addr_with_size(scriptingLODs, layout.elementSize, size_t(i));
        const float height = *reinterpret_cast<const float*>(element + layout.heightOffset);
        // Into 0 .. 1; NaN counts as 0.
        lods[size_t(i)].screenRelativeHeight = height > 0.0f ? (height < 1.0f ? height : 1.0f) : 0.0f;
        // Heights must fall strictly, and the clamped values are compared: 0.6, 0.3, 0.1 passes,
        // while 1.5 followed by 1.2 fails because both became 1.
        if (i > 0 && !(lods[size_t(i)].screenRelativeHeight < lods[size_t(i - 1)].screenRelativeHeight))
        {
            ErrorString("SetLODs: Attempting to set LOD where the screen relative size is greater then or equal to a "
                        "higher detail LOD level.");
            return;
        }
        MonoArray* renderers = *reinterpret_cast<MonoArray* const*>(element + layout.renderersOffset);
        const int rendererCount = GetManagedArrayLength(renderers);
        for (int r = 0; r < rendererCount; ++r)
        {
            Renderer* renderer = ManagedWrapperToNative<Renderer>(mono_array_get(renderers, MonoObject*, r));
            LODRenderer entry;
            // A null renderer keeps its slot as an entry with ID 0, so the native list has as many
            // entries as the managed array.
            entry.renderer = PPtr<Renderer>::FromInstanceID(renderer != nullptr ? renderer->GetInstanceID() : 0);
            lods[size_t(i)].renderers.push_back(entry);
        }
    }
    group.SetLODs(lods);
    // Must follow SetLODs so that the bounds are computed from the new levels.
    group.RecalculateBounds();
}

// The function's name is also the registered method name, so renaming a function here changes
// which managed method it serves.
#define LODGROUP_CALL(name) KORVA_ICALL("KorvaEngine.LODGroup::" #name, name)
const InternalCall kLODGroupCalls[] = {
    LODGROUP_CALL(INTERNAL_get_localReferencePoint),
    LODGROUP_CALL(INTERNAL_set_localReferencePoint),
    LODGROUP_CALL(get_size),
    LODGROUP_CALL(set_size),
    LODGROUP_CALL(get_lodCount),
    LODGROUP_CALL(get_enabled),
    LODGROUP_CALL(set_enabled),
    LODGROUP_CALL(RecalculateBounds),
    LODGROUP_CALL(SetLODS),
    LODGROUP_CALL(ForceLOD),
};
#undef LODGROUP_CALL
}  // namespace

void RegisterLODGroupInternalCalls()
{
    RegisterInternalCalls(kLODGroupCalls);
}
