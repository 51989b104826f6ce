// Internal calls of KorvaEngine.TerrainData (height map, users, trees, details, ground texturing),
// TerrainCollider, WindZone and Tree.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The entry point of nearly every TerrainData call. The throwing conversion raises when the
// wrapper has no native object behind it, so callers can use the reference without a null test.
// Calling it first also means a bad self is reported ahead of bad arguments.
TerrainData& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<TerrainData>(self);
}

Heightmap& Map(MonoObject* self)
{
    // The height map belongs to the terrain data, so the reference is good only as long as that
    // object; it is fetched again in each call and never stored.
    return Self(self).GetHeightmap();
}

// Looks the class up by name at each call. A null result would otherwise reach Mono's field and
// array functions, so a missing class becomes a managed exception that names it.
MonoClass* TerrainClass(const char* name)
{
    MonoClass* klass = GetScriptingManager().GetTypeRegistry().FindClass("KorvaEngine", name);
    if (klass == nullptr)
        RaiseManagedException("System", "MissingMemberException", "KorvaEngine.%s is missing from the engine module.", name);
    return klass;
}

// Tree instances cross as raw memory, so the managed record must be the engine's.
MonoClass* TreeInstanceClass()
{
    MonoClass* klass = TerrainClass("TreeInstance");
    // mono_class_value_size gives the unboxed size, without an object header, which is the stride
    // of elements in a managed array. Only the total size is compared: swapping two fields of
    // equal size would pass, so the field order has to be kept equal on both sides by hand.
    if (mono_class_value_size(klass, nullptr) != int(sizeof(TreeInstance)))
        RaiseManagedException("System", "InvalidOperationException", "KorvaEngine.TreeInstance does not match the engine's layout.");
    return klass;
}

// Raising a managed exception leaves the native frames without running their destructors: a
// raise must come before anything here owns heap memory (records are checked before any list of
// prototypes is made), or that memory is lost at each refused call.

// A managed prototype record's fields, by name, in the order asked.
constexpr size_t kMaxRecordFields = 12;
// Holds the class together with its field handles so that one lookup serves a whole array of
// records. Handles are found by position: the index used by a reader or writer is the place of the
// name in the list given to FieldsOf.
struct RecordFields
{
    MonoClass* klass;
    // A fixed array rather than a vector, so the struct owns no heap memory and a raise while it
    // is alive loses nothing.
    MonoClassField* fields[kMaxRecordFields];
    MonoClassField* operator[](size_t i) const { return fields[i]; }
};

// Resolves the names in order and raises at the first one the class lacks, so a returned record
// has a non-null handle for each name asked.
RecordFields FieldsOf(const char* className, std::initializer_list<const char*> names)
{
    RecordFields record{TerrainClass(className), {}};
    size_t count = 0;
    for (const char* name : names)
    {
        // The count is tested before the lookup, so a name past the twelfth is treated as missing
        // and raises instead of being written beyond the array. DetailPrototype already uses all
        // twelve places; one more field there needs a larger kMaxRecordFields.
        MonoClassField* field = count < kMaxRecordFields ? mono_class_get_field_from_name(record.klass, name) : nullptr;
        if (field == nullptr)
            RaiseManagedException("System", "MissingMemberException", "KorvaEngine.%s lacks %s.", className, name);
        record.fields[count++] = field;
    }
    return record;
}

// Mono copies as many bytes as the managed field occupies into the local, without knowing T. T
// must therefore have the size and layout of the managed field; too small a T would be overrun.
template <class T>
T GetField(MonoObject* record, MonoClassField* field)
{
    T value{};
    mono_field_get_value(record, field, &value);
    return value;
}

template <class T>
void SetField(MonoObject* record, MonoClassField* field, T value)
{
    // For a value field Mono expects the address of the value. T is deduced from the argument, so
    // the type of the native member decides what is written and must match the managed field.
    mono_field_set_value(record, field, &value);
}

// Reads a managed object reference and turns it into an engine reference by instance ID. A field
// with no native object behind it becomes ID 0, the empty reference, rather than an error.
template <class T>
PPtr<T> ReferenceField(MonoObject* record, MonoClassField* field)
{
    T* object = ManagedWrapperToNative<T>(GetField<MonoObject*>(record, field));
    return PPtr<T>::FromInstanceID(object != nullptr ? object->GetInstanceID() : 0);
}

template <class T>
void SetReferenceField(MonoObject* record, MonoClassField* field, const PPtr<T>& reference)
{
    // For a reference field Mono expects the object itself, not the address of a variable holding
    // it, which is why this does not go through SetField.
    mono_field_set_value(record, field, GetManagedWrapper(reference.Get()));
}

// The number of records in a prototype array, every one checked: a null array is empty, a null
// element or one of another class raises.
int CheckedRecordCount(MonoArray* array, MonoClass* klass, const char* otherClassMessage)
{
    // Every record is visited before the count is returned, so a setter either raises with nothing
    // changed or goes on with an array it can read throughout. With three records and a null in
    // the last place, the first two are not applied either.
    const int count = GetManagedArrayLength(array);
    for (int i = 0; i < count; ++i)
    {
        MonoObject* record = mono_array_get(array, MonoObject*, i);
        if (record == nullptr)
            RaiseNullReferenceException("(null)");
        // The field handles belong to klass, so reading them from an object of an unrelated class
        // would copy from the wrong offsets.
        if (!IsManagedSubclassOf(GetManagedObjectClass(record), klass))
            RaiseManagedException("System", "ArgumentException", "%s", otherClassMessage);
    }
    return count;
}

// Does no checking of its own: call it only with an index below the count that CheckedRecordCount
// returned for the same array.
MonoObject* RecordAt(MonoArray* array, int index)
{
    return mono_array_get(array, MonoObject*, index);
}

// Builds the native half of a managed TerrainData that has just been constructed. The defaults are
// set before the wrapper is attached, and AwakeFromLoad comes last, when the object is both filled
// in and reachable from its wrapper.
void Internal_Create(MonoObject* self)
{
    TerrainData* data = static_cast<TerrainData*>(Object::CreateInstanceOfClass(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    data->ResetToDefaults();
    AttachManagedWrapper(self, data);
    data->AwakeFromLoad(kDefaultAwakeFromLoad);
}

// In these three only self is converted by the throwing function; the user goes through the plain
// conversion, and what comes of it is handed to the terrain data.
mono_bool HasUser(MonoObject* self, MonoObject* user) { return Self(self).HasUser(ManagedWrapperToNative<GameObject>(user)); }
void AddUser(MonoObject* self, MonoObject* user) { Self(self).AddUser(ManagedWrapperToNative<GameObject>(user)); }
void RemoveUser(MonoObject* self, MonoObject* user) { Self(self).RemoveUser(ManagedWrapperToNative<GameObject>(user)); }

int get_heightmapWidth(MonoObject* self) { return Map(self).GetWidth(); }
int get_heightmapHeight(MonoObject* self) { return Map(self).GetHeight(); }
// The resolution is the width of the map, so get_heightmapWidth and this always agree.
int get_heightmapResolution(MonoObject* self) { return Map(self).GetWidth(); }
void set_heightmapResolution(MonoObject* self, int value) { Map(self).SetResolution(value); }
Vector3f get_heightmapScale(MonoObject* self) { return Map(self).GetScale(); }
// The size travels through a pointer to the caller's struct in both directions, so the managed
// declarations must pass it by reference.
void INTERNAL_get_size(MonoObject* self, Vector3f* value) { *value = Map(self).GetSize(); }
void INTERNAL_set_size(MonoObject* self, const Vector3f* value) { Map(self).SetSize(*value); }
float GetHeight(MonoObject* self, int x, int y) { return Map(self).GetHeight(x, y); }
float GetInterpolatedHeight(MonoObject* self, float x, float y) { return Map(self).GetInterpolatedHeight(x, y); }
float GetSteepness(MonoObject* self, float x, float y) { return Map(self).GetSteepness(x, y); }
Vector3f GetInterpolatedNormal(MonoObject* self, float x, float y) { return Map(self).GetInterpolatedNormal(x, y); }
int GetAdjustedSize(MonoObject* self, int size)
{
    // Called only for its check: the calculation is static and needs no object, but a wrapper
    // without a native object should still raise as it does in the other calls.
    Self(self);
    return Heightmap::GetAdjustedSize(size);
}

MonoArray* GetHeights(MonoObject* self, int xBase, int yBase, int width, int height)
{
    const Heightmap& map = Map(self);
    // The upper limits are tested by subtraction because xBase + width could overflow an int; the
    // negative tests come first so that the subtraction cannot. On a map 513 wide, xBase 500 with
    // width 20 gives 500 > 493 and raises, while xBase 493 reads exactly to the edge.
    if (xBase < 0 || yBase < 0 || width < 0 || height < 0 || xBase > map.GetWidth() - width || yBase > map.GetHeight() - height)
        RaiseKorvaException("Trying to access out-of-bounds terrain height information.");
    // Rows come first, so scripts index the result as [y, x], and the block of floats is laid out
    // in the order that the height map fills it.
    MonoArray* heights = CreateManagedArray2D(height, width, mono_get_single_class());
    map.GetHeights(xBase, yBase, width, height, ManagedArrayElements<float>(heights));
    return heights;
}

// [y, x] arrays are x fastest, as the height map takes them.
bool SetHeightsFrom(MonoObject* self, int xBase, int yBase, int width, int height, MonoArray* heights, bool delay)
{
    Heightmap& map = Map(self);
    // Tested here because the element pointer and the length are both taken from the array on the
    // next line.
    if (heights == nullptr)
        RaiseNullReferenceException("(null)");
    // The rectangle is not tested here; the array's length goes along with it so that the height
    // map can compare the two. The result tells the caller whether to follow up.
    return map.SetHeights(xBase, yBase, width, height, ManagedArrayElements<float>(heights), size_t(GetManagedArrayLength(heights)), delay);
}

void Internal_SetHeights(MonoObject* self, int xBase, int yBase, int width, int height, MonoArray* heights)
{
    // Trees stand on the ground, so their positions are worked out again after a change of height,
    // but only when SetHeights reports true.
    if (SetHeightsFrom(self, xBase, yBase, width, height, heights, false))
        Self(self).GetTreeDatabase().RecalculateTreePositions();
}

// The cheap variant for repeated edits: delay is true and the result is ignored, so tree positions
// are not recalculated here. A script that wants them updated calls RecalculateTreePositions
// itself, and ComputeDelayedLod deals with the patches left invalid.
void Internal_SetHeightsDelayLOD(MonoObject* self, int xBase, int yBase, int width, int height, MonoArray* heights)
{
    SetHeightsFrom(self, xBase, yBase, width, height, heights, true);
}

// Completes what Internal_SetHeightsDelayLOD put off and returns the indices of the patches
// concerned as an int array.
MonoArray* ComputeDelayedLod(MonoObject* self)
{
    const std::vector<int> patches = Map(self).RecomputeInvalidPatches();
    return NewManagedArrayCopy(mono_get_int32_class(), patches.data(), patches.size());
}

MonoArray* get_treeInstances(MonoObject* self)
{
    // A reference to the database's own list, not a copy, so nothing is owned here if
    // TreeInstanceClass raises on the next line.
    const std::vector<TreeInstance>& trees = Self(self).GetTreeDatabase().GetInstances();
    return NewManagedArrayCopy(TreeInstanceClass(), trees.data(), trees.size());
}

void set_treeInstances(MonoObject* self, MonoArray* trees)
{
    TreeDatabase& database = Self(self).GetTreeDatabase();
    if (trees == nullptr)
        RaiseNullReferenceException("(null)");
    // The elements are about to be read as native TreeInstance values, so the element class must
    // be exactly that one. TreeInstanceClass also compares the sizes, which covers the pointer
    // arithmetic two lines below.
    if (mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(trees))) != TreeInstanceClass())
        RaiseManagedException("System", "ArgumentException", "The array does not hold tree instances.");
    const TreeInstance* first = ManagedArrayElements<TreeInstance>(trees);
    // Replaces the whole list by copying, so later changes to the managed array do not reach the
    // terrain. An empty array removes all trees.
    database.GetInstances().assign(first, first + GetManagedArrayLength(trees));
    // The list was replaced directly through its reference, without the database taking part, so
    // the database has to be told to bring itself up to date.
    database.UpdateTreeInstances();
}

// The same idea as RecordFields, with named handles for a record that has only two fields.
struct TreePrototypeFields
{
    MonoClass* klass;
    MonoClassField* prefab;
    MonoClassField* bendFactor;
};

TreePrototypeFields PrototypeFields()
{
    MonoClass* klass = TerrainClass("TreePrototype");
    // Both lookups are made before either is tested, so the one message below covers both names.
    TreePrototypeFields fields{klass, mono_class_get_field_from_name(klass, "m_Prefab"), mono_class_get_field_from_name(klass, "m_BendFactor")};
    if (fields.prefab == nullptr || fields.bendFactor == nullptr)
        RaiseManagedException("System", "MissingMemberException", "KorvaEngine.TreePrototype lacks m_Prefab or m_BendFactor.");
    return fields;
}

MonoArray* get_treePrototypes(MonoObject* self)
{
    const std::vector<TreePrototype>& prototypes = Self(self).GetTreeDatabase().GetTreePrototypes();
    const TreePrototypeFields fields = PrototypeFields();
    // The array starts out with null elements and is filled record by record. A terrain without
    // prototypes gives an empty array, not null.
    MonoArray* array = NewManagedArray(fields.klass, prototypes.size());
    for (size_t i = 0; i < prototypes.size(); ++i)
    {
        MonoObject* record = NewManagedObject(fields.klass);
        MonoObject* prefab = GetManagedWrapper(prototypes[i].prefab.Get());
        float bendFactor = prototypes[i].bendFactor;
        // The prefab is passed as the object itself and the bend factor by address, as Mono
        // requires for reference fields and value fields.
        mono_field_set_value(record, fields.prefab, prefab);
        mono_field_set_value(record, fields.bendFactor, &bendFactor);
        // Storing a reference in a managed array goes through this macro so that the garbage
        // collector's write barrier is told of it; a plain assignment into the element would
        // bypass that.
        mono_array_setref(array, i, record);
    }
    return array;
}

void set_treePrototypes(MonoObject* self, MonoArray* array)
{
    TreeDatabase& database = Self(self).GetTreeDatabase();
    // Still empty while the class lookup and the record checks below can raise; it takes heap
    // memory only inside the loop, after the last check.
    std::vector<TreePrototype> prototypes;
    // A null array skips the lookup and the checks and leaves the list empty, so assigning null
    // clears the prototypes.
    if (array != nullptr)
    {
        const TreePrototypeFields fields = PrototypeFields();
        const int count = CheckedRecordCount(array, fields.klass, "The array does not hold tree prototypes.");
        for (int i = 0; i < count; ++i)
        {
            MonoObject* record = RecordAt(array, i);
            MonoObject* prefab = nullptr;
            TreePrototype prototype;
            mono_field_get_value(record, fields.prefab, &prefab);
            mono_field_get_value(record, fields.bendFactor, &prototype.bendFactor);
            GameObject* prefabObject = ManagedWrapperToNative<GameObject>(prefab);
            // The prefab is kept as an instance ID, not as a pointer. A null prefab gives ID 0,
            // and the prototype stays in the list, so the indices of those after it do not shift.
            prototype.prefab = PPtr<GameObject>::FromInstanceID(prefabObject != nullptr ? prefabObject->GetInstanceID() : 0);
            prototypes.push_back(prototype);
        }
    }
    database.SetTreePrototypes(prototypes);
}

void RemoveTreePrototype(MonoObject* self, int index) { Self(self).GetTreeDatabase().RemoveTreePrototype(index); }
void RecalculateTreePositions(MonoObject* self) { Self(self).GetTreeDatabase().RecalculateTreePositions(); }
mono_bool HasTreeInstances(MonoObject* self) { return Self(self).GetTreeDatabase().HasTreeInstances(); }
void AddTree(MonoObject* self, const TreeInstance* tree) { Self(self).GetTreeDatabase().AddTree(*tree); }
int INTERNAL_CALL_RemoveTrees(MonoObject* self, const Vector2f* position, float radius, int prototypeIndex)
{
    return Self(self).GetTreeDatabase().RemoveTrees(*position, radius, prototypeIndex);
}

// Shorthand for the grass and detail calls, with the same check of self as Self makes.
DetailDatabase& Details(MonoObject* self)
{
    return Self(self).GetDetailDatabase();
}

// The waving grass values are read and written straight in the database's fields: nothing is
// clamped, and no refresh is triggered from here.
float get_wavingGrassStrength(MonoObject* self) { return Details(self).m_WavingGrassStrength; }
void set_wavingGrassStrength(MonoObject* self, float value) { Details(self).m_WavingGrassStrength = value; }
float get_wavingGrassAmount(MonoObject* self) { return Details(self).m_WavingGrassAmount; }
void set_wavingGrassAmount(MonoObject* self, float value) { Details(self).m_WavingGrassAmount = value; }
float get_wavingGrassSpeed(MonoObject* self) { return Details(self).m_WavingGrassSpeed; }
void set_wavingGrassSpeed(MonoObject* self, float value) { Details(self).m_WavingGrassSpeed = value; }
void INTERNAL_get_wavingGrassTint(MonoObject* self, ColorRGBAf* value) { *value = Details(self).m_WavingGrassTint; }
void INTERNAL_set_wavingGrassTint(MonoObject* self, const ColorRGBAf* value) { Details(self).m_WavingGrassTint = *value; }
int get_detailResolution(MonoObject* self) { return Details(self).GetResolution(); }
int get_detailResolutionPerPatch(MonoObject* self) { return Details(self).GetResolutionPerPatch(); }
void SetDetailResolution(MonoObject* self, int resolution, int perPatch) { Details(self).SetDetailResolution(resolution, perPatch); }
void ResetDirtyDetails(MonoObject* self) { Details(self).ResetDirtyDetails(); }
void RemoveDetailPrototype(MonoObject* self, int index) { Details(self).RemoveDetailPrototype(index); }

// Details and trees hold separate prototype lists, so one managed call refreshes both.
void RefreshPrototypes(MonoObject* self)
{
    TerrainData& data = Self(self);
    data.GetDetailDatabase().RefreshPrototypes();
    data.GetTreeDatabase().RefreshPrototypes();
}

MonoArray* GetSupportedLayers(MonoObject* self, int xBase, int yBase, int width, int height)
{
    const DetailDatabase& details = Details(self);
    // Sized for the largest possible answer, one entry for each detail prototype, since
    // GetSupportedLayers writes through a bare pointer. The next line cuts the list to the number
    // it reports: with 5 prototypes and 2 layers present, the script gets an array of 2.
    std::vector<int> layers(details.GetDetailPrototypes().size());
    layers.resize(size_t(details.GetSupportedLayers(xBase, yBase, width, height, layers.data())));
    return NewManagedArrayCopy(mono_get_int32_class(), layers.data(), layers.size());
}

MonoArray* GetDetailLayer(MonoObject* self, int xBase, int yBase, int width, int height, int layer)
{
    const DetailDatabase& details = Details(self);
    const int64_t r = details.GetResolution();
    // The sums are made in 64 bits so that a huge base cannot wrap: 2147483647 + 1 stays above r
    // and raises. With r at 1024, base 1000 and width 24 is accepted and width 25 is refused.
    if (xBase < 0 || yBase < 0 || width < 0 || height < 0 || xBase + int64_t(width) > r || yBase + int64_t(height) > r)
        RaiseKorvaException("Trying to access out-of-bounds terrain detail information.");
    MonoArray* map = CreateManagedArray2D(height, width, mono_get_int32_class());
    details.GetLayer(xBase, yBase, width, height, layer, ManagedArrayElements<int>(map));
    return map;
}

void Internal_SetDetailLayer(MonoObject* self, int xBase, int yBase, int width, int height, int layer, MonoArray* map)
{
    DetailDatabase& details = Details(self);
    if (map == nullptr)
        RaiseNullReferenceException("(null)");
    // The array must hold at least width x height numbers; a larger one is accepted and the rest
    // ignored by this test. The product is made in 64 bits because 50000 x 50000 does not fit an
    // int. Negative sizes are refused first, as two of them would give a positive product.
    if (width < 0 || height < 0 || int64_t(GetManagedArrayLength(map)) < int64_t(width) * height)
        RaiseManagedException("System", "ArgumentException", "The detail array is smaller than %d x %d.", width, height);
    details.SetLayers(xBase, yBase, width, height, layer, ManagedArrayElements<int>(map));
}

// The order of this list is a contract with get_detailPrototypes and set_detailPrototypes, which
// use bare indices: 0 and 1 are references, 2 and 3 colours, 4 to 9 floats, 10 and 11 ints. A name
// inserted in the middle shifts all those after it.
RecordFields DetailFields()
{
    return FieldsOf("DetailPrototype", {"m_Prototype", "m_PrototypeTexture", "m_HealthyColor", "m_DryColor", "m_MinWidth",
                                        "m_MaxWidth", "m_MinHeight", "m_MaxHeight", "m_NoiseSpread", "m_BendFactor",
                                        "m_RenderMode", "m_UsePrototypeMesh"});
}

MonoArray* get_detailPrototypes(MonoObject* self)
{
    const std::vector<DetailPrototype>& prototypes = Details(self).GetDetailPrototypes();
    const RecordFields f = DetailFields();
    MonoArray* array = NewManagedArray(f.klass, prototypes.size());
    for (size_t i = 0; i < prototypes.size(); ++i)
    {
        const DetailPrototype& p = prototypes[i];
        MonoObject* record = NewManagedObject(f.klass);
        SetReferenceField(record, f[0], p.prototype);
        SetReferenceField(record, f[1], p.prototypeTexture);
        SetField(record, f[2], p.healthyColor);
        SetField(record, f[3], p.dryColor);
        // These six stand in the same order as names 4 to 9 in DetailFields, so entry k belongs to
        // field 4 + k: noiseSpread is k = 4 and goes to f[8].
        const float sizes[6] = {p.minWidth, p.maxWidth, p.minHeight, p.maxHeight, p.noiseSpread, p.bendFactor};
        for (size_t k = 0; k < 6; ++k)
            SetField(record, f[4 + k], sizes[k]);
        SetField(record, f[10], p.renderMode);
        SetField(record, f[11], p.usePrototypeMesh);
        mono_array_setref(array, i, record);
    }
    return array;
}

void set_detailPrototypes(MonoObject* self, MonoArray* array)
{
    DetailDatabase& details = Details(self);
    const RecordFields f = DetailFields();
    // Comes before the vector is made because it can raise. A null array counts as 0 records, so
    // assigning null clears the detail prototypes.
    const int count = CheckedRecordCount(array, f.klass, "The array holds an object of another class.");
    std::vector<DetailPrototype> prototypes;
    for (int i = 0; i < count; ++i)
    {
        MonoObject* record = RecordAt(array, i);
        // Fields the record lacks (the lightmap factor) keep their defaults.
        DetailPrototype p;
        p.prototype = ReferenceField<GameObject>(record, f[0]);
        p.prototypeTexture = ReferenceField<Texture2D>(record, f[1]);
        p.healthyColor = GetField<ColorRGBAf>(record, f[2]);
        p.dryColor = GetField<ColorRGBAf>(record, f[3]);
        // Pointers to the members, in the same order as the array in get_detailPrototypes; the two
        // must be changed together or values would swap places on a round trip.
        float* sizes[6] = {&p.minWidth, &p.maxWidth, &p.minHeight, &p.maxHeight, &p.noiseSpread, &p.bendFactor};
        for (size_t k = 0; k < 6; ++k)
            *sizes[k] = GetField<float>(record, f[4 + k]);
        p.renderMode = GetField<int>(record, f[10]);
        p.usePrototypeMesh = GetField<int>(record, f[11]);
        prototypes.push_back(p);
    }
    // The database is touched only now, with the complete list, so a refused array leaves the old
    // prototypes in place.
    details.SetDetailPrototypes(prototypes);
}

SplatDatabase& Splats(MonoObject* self)
{
    return Self(self).GetSplatDatabase();
}

int get_alphamapLayers(MonoObject* self) { return Splats(self).GetAlphamapLayers(); }
int get_alphamapResolution(MonoObject* self) { return Splats(self).GetAlphamapResolution(); }
void set_alphamapResolution(MonoObject* self, int value) { Splats(self).SetAlphamapResolution(value); }
int get_baseMapResolution(MonoObject* self) { return Splats(self).GetBaseMapResolution(); }
void set_baseMapResolution(MonoObject* self, int value) { Splats(self).SetBaseMapResolution(value); }
void RecalculateBasemapIfDirty(MonoObject* self) { Splats(self).RecalculateBasemapIfDirty(); }
// A mono_bool is an integer, so any value other than 0 is made true.
void SetBasemapDirty(MonoObject* self, mono_bool dirty) { Splats(self).SetBasemapDirty(dirty != 0); }
int get_alphamapTextureCount(MonoObject* self) { return Splats(self).GetAlphamapTextureCount(); }
MonoObject* GetAlphamapTexture(MonoObject* self, int index) { return GetManagedWrapper(Splats(self).GetAlphamapTexture(index)); }

MonoArray* GetAlphamaps(MonoObject* self, int x, int y, int width, int height)
{
    const SplatDatabase& splats = Splats(self);
    const int r = splats.GetAlphamapResolution();
    // The same form of test as in GetHeights: negatives first, then subtraction, so no sum can
    // overflow. A width greater than r makes r - width negative and is refused even at x = 0.
    if (x < 0 || y < 0 || width < 0 || height < 0 || x > r - width || y > r - height)
        RaiseKorvaException("Trying to access out-of-bounds alphamap information.");
    // Indexed [y, x, layer], with the layer running fastest: an area 3 wide and 2 high with 4
    // layers gives 2 x 3 x 4 = 24 floats.
    MonoArray* map = CreateManagedArray3D(height, width, splats.GetAlphamapLayers(), mono_get_single_class());
    splats.GetAlphamaps(x, y, width, height, ManagedArrayElements<float>(map));
    return map;
}

void Internal_SetAlphamaps(MonoObject* self, int x, int y, int width, int height, MonoArray* map)
{
    SplatDatabase& splats = Splats(self);
    if (map == nullptr)
        RaiseNullReferenceException("(null)");
    // The sizes come from the caller: never read past the array.
    const int64_t needed = int64_t(std::max(width, 0)) * std::max(height, 0) * splats.GetAlphamapLayers();
    // Negative sizes counted as 0 in the product, so they need their own test here. An area of 2 x
    // 2 with 4 layers needs 16 floats; an array of 15 raises and one of 16 passes.
    if (width < 0 || height < 0 || int64_t(GetManagedArrayLength(map)) < needed)
        RaiseManagedException("System", "ArgumentException", "The alphamap array is smaller than %d x %d x %d.", width,
                              height, splats.GetAlphamapLayers());
    splats.SetAlphamaps(x, y, width, height, ManagedArrayElements<float>(map));
}

RecordFields SplatFields()
{
    // Positions 0 and 1 are texture references, 2 and 3 are Vector2f values; both splat prototype
    // functions below rely on this order.
    return FieldsOf("SplatPrototype", {"m_Texture", "m_NormalMap", "m_TileSize", "m_TileOffset"});
}

MonoArray* get_splatPrototypes(MonoObject* self)
{
    const std::vector<SplatPrototype>& splats = Splats(self).GetSplatPrototypes();
    const RecordFields f = SplatFields();
    MonoArray* array = NewManagedArray(f.klass, splats.size());
    for (size_t i = 0; i < splats.size(); ++i)
    {
        MonoObject* record = NewManagedObject(f.klass);
        SetReferenceField(record, f[0], splats[i].texture);
        SetReferenceField(record, f[1], splats[i].normalMap);
        SetField(record, f[2], splats[i].tileSize);
        SetField(record, f[3], splats[i].tileOffset);
        mono_array_setref(array, i, record);
    }
    return array;
}

void set_splatPrototypes(MonoObject* self, MonoArray* array)
{
    SplatDatabase& splats = Splats(self);
    const RecordFields f = SplatFields();
    // As with the detail prototypes, all records are checked before the vector exists, and null
    // means an empty list.
    const int count = CheckedRecordCount(array, f.klass, "The array holds an object of another class.");
    std::vector<SplatPrototype> prototypes;
    for (int i = 0; i < count; ++i)
    {
        MonoObject* record = RecordAt(array, i);
        SplatPrototype splat;
        splat.texture = ReferenceField<Texture2D>(record, f[0]);
        splat.normalMap = ReferenceField<Texture2D>(record, f[1]);
        splat.tileSize = GetField<Vector2f>(record, f[2]);
        splat.tileOffset = GetField<Vector2f>(record, f[3]);
        prototypes.push_back(splat);
    }
    // Hands over the finished list in one step, in the order of the managed array.
    splats.SetSplatPrototypes(prototypes);
}

// The WindZone counterpart of Self: it raises when the wrapper has no native zone, so the
// accessors below need no test of their own.
WindZone& Zone(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<WindZone>(self);
}

int WindZone_get_mode(MonoObject* self) { return Zone(self).GetMode(); }
// The mode crosses as a plain int and is not range checked here; the float setters likewise pass
// their values on as they come.
void WindZone_set_mode(MonoObject* self, int value) { Zone(self).SetMode(value); }
float WindZone_get_radius(MonoObject* self) { return Zone(self).GetRadius(); }
void WindZone_set_radius(MonoObject* self, float value) { Zone(self).SetRadius(value); }
float WindZone_get_windMain(MonoObject* self) { return Zone(self).GetWindMain(); }
void WindZone_set_windMain(MonoObject* self, float value) { Zone(self).SetWindMain(value); }
float WindZone_get_windTurbulence(MonoObject* self) { return Zone(self).GetWindTurbulence(); }
void WindZone_set_windTurbulence(MonoObject* self, float value) { Zone(self).SetWindTurbulence(value); }
float WindZone_get_windPulseMagnitude(MonoObject* self) { return Zone(self).GetWindPulseMagnitude(); }
void WindZone_set_windPulseMagnitude(MonoObject* self, float value) { Zone(self).SetWindPulseMagnitude(value); }
float WindZone_get_windPulseFrequency(MonoObject* self) { return Zone(self).GetWindPulseFrequency(); }
void WindZone_set_windPulseFrequency(MonoObject* self, float value) { Zone(self).SetWindPulseFrequency(value); }

// A tree keeps no data object: reads give null, writes are ignored.
MonoObject* Tree_get_data(MonoObject* self)
{
    // The result is dropped on purpose: the call is there so that a wrapper without a native tree
    // raises instead of quietly giving null.
    ManagedWrapperToNativeOrThrow<Tree>(self);
    return nullptr;
}

void Tree_set_data(MonoObject* self, MonoObject*)
{
    ManagedWrapperToNativeOrThrow<Tree>(self);
}

MonoObject* TerrainCollider_get_terrainData(MonoObject* self)
{
    return GetManagedWrapper(ManagedWrapperToNativeOrThrow<TerrainCollider>(self)->GetTerrainData().Get());
}

void TerrainCollider_set_terrainData(MonoObject* self, MonoObject* data)
{
    TerrainCollider& collider = *ManagedWrapperToNativeOrThrow<TerrainCollider>(self);
    // The collider refers to its terrain data by instance ID and does not own it. Null gives ID 0,
    // which clears the reference.
    collider.SetTerrainData(PPtr<TerrainData>::FromInstanceID(data != nullptr ? GetManagedObjectInstanceID(data) : 0));
}
}

void RegisterTerrainInternalCalls()
{
// The one argument serves as both the managed method name and the native function, so GetHeight
// expands to "KorvaEngine.TerrainData::GetHeight" paired with GetHeight. Renaming such a function
// here also changes the name that Mono looks for. Calls whose two names differ, such as
// get_detailWidth and get_alphamapWidth, are written out with KORVA_ICALL; width and height share
// one function there because those maps are square.
#define TERRAIN_DATA_CALL(name) KORVA_ICALL("KorvaEngine.TerrainData::" #name, name)
    // Static, so the table outlives this call.
    static const InternalCall calls[] = {
        TERRAIN_DATA_CALL(Internal_Create),
        TERRAIN_DATA_CALL(HasUser),
        TERRAIN_DATA_CALL(AddUser),
        TERRAIN_DATA_CALL(RemoveUser),
        TERRAIN_DATA_CALL(get_heightmapWidth),
        TERRAIN_DATA_CALL(get_heightmapHeight),
        TERRAIN_DATA_CALL(get_heightmapResolution),
        TERRAIN_DATA_CALL(set_heightmapResolution),
        TERRAIN_DATA_CALL(get_heightmapScale),
        TERRAIN_DATA_CALL(INTERNAL_get_size),
        TERRAIN_DATA_CALL(INTERNAL_set_size),
        TERRAIN_DATA_CALL(GetHeight),
        TERRAIN_DATA_CALL(GetInterpolatedHeight),
        TERRAIN_DATA_CALL(GetHeights),
        TERRAIN_DATA_CALL(Internal_SetHeights),
        TERRAIN_DATA_CALL(Internal_SetHeightsDelayLOD),
        TERRAIN_DATA_CALL(ComputeDelayedLod),
        TERRAIN_DATA_CALL(GetSteepness),
        TERRAIN_DATA_CALL(GetInterpolatedNormal),
        TERRAIN_DATA_CALL(GetAdjustedSize),
        TERRAIN_DATA_CALL(get_treeInstances),
        TERRAIN_DATA_CALL(set_treeInstances),
        TERRAIN_DATA_CALL(get_treePrototypes),
        TERRAIN_DATA_CALL(set_treePrototypes),
        TERRAIN_DATA_CALL(RemoveTreePrototype),
        TERRAIN_DATA_CALL(RecalculateTreePositions),
        TERRAIN_DATA_CALL(HasTreeInstances),
        TERRAIN_DATA_CALL(AddTree),
        TERRAIN_DATA_CALL(INTERNAL_CALL_RemoveTrees),
        TERRAIN_DATA_CALL(get_wavingGrassStrength),
        TERRAIN_DATA_CALL(set_wavingGrassStrength),
        TERRAIN_DATA_CALL(get_wavingGrassAmount),
        TERRAIN_DATA_CALL(set_wavingGrassAmount),
        TERRAIN_DATA_CALL(get_wavingGrassSpeed),
        TERRAIN_DATA_CALL(set_wavingGrassSpeed),
        TERRAIN_DATA_CALL(INTERNAL_get_wavingGrassTint),
        TERRAIN_DATA_CALL(INTERNAL_set_wavingGrassTint),
        KORVA_ICALL("KorvaEngine.TerrainData::get_detailWidth", get_detailResolution),
        KORVA_ICALL("KorvaEngine.TerrainData::get_detailHeight", get_detailResolution),
        TERRAIN_DATA_CALL(get_detailResolution),
        TERRAIN_DATA_CALL(get_detailResolutionPerPatch),
        TERRAIN_DATA_CALL(SetDetailResolution),
        TERRAIN_DATA_CALL(ResetDirtyDetails),
        TERRAIN_DATA_CALL(RefreshPrototypes),
        TERRAIN_DATA_CALL(get_detailPrototypes),
        TERRAIN_DATA_CALL(set_detailPrototypes),
        TERRAIN_DATA_CALL(GetSupportedLayers),
        TERRAIN_DATA_CALL(GetDetailLayer),
        TERRAIN_DATA_CALL(Internal_SetDetailLayer),
        TERRAIN_DATA_CALL(RemoveDetailPrototype),
        TERRAIN_DATA_CALL(get_alphamapLayers),
        TERRAIN_DATA_CALL(GetAlphamaps),
        TERRAIN_DATA_CALL(get_alphamapResolution),
        KORVA_ICALL("KorvaEngine.TerrainData::get_alphamapWidth", get_alphamapResolution),
        KORVA_ICALL("KorvaEngine.TerrainData::get_alphamapHeight", get_alphamapResolution),
        TERRAIN_DATA_CALL(set_alphamapResolution),
        TERRAIN_DATA_CALL(get_baseMapResolution),
        TERRAIN_DATA_CALL(set_baseMapResolution),
        TERRAIN_DATA_CALL(Internal_SetAlphamaps),
        TERRAIN_DATA_CALL(RecalculateBasemapIfDirty),
        TERRAIN_DATA_CALL(SetBasemapDirty),
        TERRAIN_DATA_CALL(GetAlphamapTexture),
        TERRAIN_DATA_CALL(get_alphamapTextureCount),
        TERRAIN_DATA_CALL(get_splatPrototypes),
        TERRAIN_DATA_CALL(set_splatPrototypes),
        KORVA_ICALL("KorvaEngine.TerrainCollider::get_terrainData", TerrainCollider_get_terrainData),
        KORVA_ICALL("KorvaEngine.TerrainCollider::set_terrainData", TerrainCollider_set_terrainData),
        KORVA_ICALL("KorvaEngine.WindZone::get_mode", WindZone_get_mode),
        KORVA_ICALL("KorvaEngine.WindZone::set_mode", WindZone_set_mode),
        KORVA_ICALL("KorvaEngine.WindZone::get_radius", WindZone_get_radius),
        KORVA_ICALL("KorvaEngine.WindZone::set_radius", WindZone_set_radius),
        KORVA_ICALL("KorvaEngine.WindZone::get_windMain", WindZone_get_windMain),
        KORVA_ICALL("KorvaEngine.WindZone::set_windMain", WindZone_set_windMain),
        KORVA_ICALL("KorvaEngine.WindZone::get_windTurbulence", WindZone_get_windTurbulence),
        KORVA_ICALL("KorvaEngine.WindZone::set_windTurbulence", WindZone_set_windTurbulence),
        KORVA_ICALL("KorvaEngine.WindZone::get_windPulseMagnitude", WindZone_get_windPulseMagnitude),
        KORVA_ICALL("KorvaEngine.WindZone::set_windPulseMagnitude", WindZone_set_windPulseMagnitude),
        KORVA_ICALL("KorvaEngine.WindZone::get_windPulseFrequency", WindZone_get_windPulseFrequency),
        KORVA_ICALL("KorvaEngine.WindZone::set_windPulseFrequency", WindZone_set_windPulseFrequency),
        KORVA_ICALL("KorvaEngine.Tree::get_data", Tree_get_data),
        KORVA_ICALL("KorvaEngine.Tree::set_data", Tree_set_data),
    };
#undef TERRAIN_DATA_CALL
    RegisterInternalCalls(calls);
}
