// Internal calls of KorvaEngine.TerrainData (height map, users, trees) and TerrainCollider.
#include <string>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/Log.h"

namespace
{
TerrainData& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<TerrainData>(self);
}

Heightmap& Map(MonoObject* self)
{
    return Self(self).GetHeightmap();
}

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
    if (mono_class_value_size(klass, nullptr) != int(sizeof(TreeInstance)))
        RaiseManagedException("System", "InvalidOperationException", "KorvaEngine.TreeInstance does not match the engine's layout.");
    return klass;
}

void Internal_Create(MonoObject* self)
{
    TerrainData* data = static_cast<TerrainData*>(Object::CreateInstanceOfClass(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    data->ResetToDefaults();
    AttachManagedWrapper(self, data);
    data->AwakeFromLoad(kDefaultAwakeFromLoad);
}

mono_bool HasUser(MonoObject* self, MonoObject* user) { return Self(self).HasUser(ManagedWrapperToNative<GameObject>(user)); }
void AddUser(MonoObject* self, MonoObject* user) { Self(self).AddUser(ManagedWrapperToNative<GameObject>(user)); }
void RemoveUser(MonoObject* self, MonoObject* user) { Self(self).RemoveUser(ManagedWrapperToNative<GameObject>(user)); }

int get_heightmapWidth(MonoObject* self) { return Map(self).GetWidth(); }
int get_heightmapHeight(MonoObject* self) { return Map(self).GetHeight(); }
int get_heightmapResolution(MonoObject* self) { return Map(self).GetWidth(); }
void set_heightmapResolution(MonoObject* self, int value) { Map(self).SetResolution(value); }
Vector3f get_heightmapScale(MonoObject* self) { return Map(self).GetScale(); }
void INTERNAL_get_size(MonoObject* self, Vector3f* value) { *value = Map(self).GetSize(); }
void INTERNAL_set_size(MonoObject* self, const Vector3f* value) { Map(self).SetSize(*value); }
float GetHeight(MonoObject* self, int x, int y) { return Map(self).GetHeight(x, y); }
float GetInterpolatedHeight(MonoObject* self, float x, float y) { return Map(self).GetInterpolatedHeight(x, y); }
float GetSteepness(MonoObject* self, float x, float y) { return Map(self).GetSteepness(x, y); }
Vector3f GetInterpolatedNormal(MonoObject* self, float x, float y) { return Map(self).GetInterpolatedNormal(x, y); }
int GetAdjustedSize(MonoObject* self, int size)
{
    Self(self);
    return Heightmap::GetAdjustedSize(size);
}

MonoArray* GetHeights(MonoObject* self, int xBase, int yBase, int width, int height)
{
    const Heightmap& map = Map(self);
    if (xBase < 0 || yBase < 0 || width < 0 || height < 0 || xBase > map.GetWidth() - width || yBase > map.GetHeight() - height)
        RaiseKorvaException("Trying to access out-of-bounds terrain height information.");
    MonoArray* heights = CreateManagedArray2D(height, width, mono_get_single_class());
    map.GetHeights(xBase, yBase, width, height, ManagedArrayElements<float>(heights));
    return heights;
}

// [y, x] arrays are x fastest, as the height map takes them.
bool SetHeightsFrom(MonoObject* self, int xBase, int yBase, int width, int height, MonoArray* heights, bool delay)
{
    Heightmap& map = Map(self);
    if (heights == nullptr)
        RaiseNullReferenceException("(null)");
    return map.SetHeights(xBase, yBase, width, height, ManagedArrayElements<float>(heights), size_t(GetManagedArrayLength(heights)), delay);
}

void Internal_SetHeights(MonoObject* self, int xBase, int yBase, int width, int height, MonoArray* heights)
{
    if (SetHeightsFrom(self, xBase, yBase, width, height, heights, false))
        Self(self).GetTreeDatabase().RecalculateTreePositions();
}

void Internal_SetHeightsDelayLOD(MonoObject* self, int xBase, int yBase, int width, int height, MonoArray* heights)
{
    SetHeightsFrom(self, xBase, yBase, width, height, heights, true);
}

MonoArray* ComputeDelayedLod(MonoObject* self)
{
    const std::vector<int> patches = Map(self).RecomputeInvalidPatches();
    return NewManagedArrayCopy(mono_get_int32_class(), patches.data(), patches.size());
}

MonoArray* get_treeInstances(MonoObject* self)
{
    const std::vector<TreeInstance>& trees = Self(self).GetTreeDatabase().GetInstances();
    return NewManagedArrayCopy(TreeInstanceClass(), trees.data(), trees.size());
}

void set_treeInstances(MonoObject* self, MonoArray* trees)
{
    TreeDatabase& database = Self(self).GetTreeDatabase();
    if (trees == nullptr)
        RaiseNullReferenceException("(null)");
    if (mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(trees))) != TreeInstanceClass())
        RaiseManagedException("System", "ArgumentException", "The array does not hold tree instances.");
    const TreeInstance* first = ManagedArrayElements<TreeInstance>(trees);
    database.GetInstances().assign(first, first + GetManagedArrayLength(trees));
    database.UpdateTreeInstances();
}

struct TreePrototypeFields
{
    MonoClass* klass;
    MonoClassField* prefab;
    MonoClassField* bendFactor;
};

TreePrototypeFields PrototypeFields()
{
    MonoClass* klass = TerrainClass("TreePrototype");
    TreePrototypeFields fields{klass, mono_class_get_field_from_name(klass, "m_Prefab"), mono_class_get_field_from_name(klass, "m_BendFactor")};
    if (fields.prefab == nullptr || fields.bendFactor == nullptr)
        RaiseManagedException("System", "MissingMemberException", "KorvaEngine.TreePrototype lacks m_Prefab or m_BendFactor.");
    return fields;
}

MonoArray* get_treePrototypes(MonoObject* self)
{
    const std::vector<TreePrototype>& prototypes = Self(self).GetTreeDatabase().GetTreePrototypes();
    const TreePrototypeFields fields = PrototypeFields();
    MonoArray* array = NewManagedArray(fields.klass, prototypes.size());
    for (size_t i = 0; i < prototypes.size(); ++i)
    {
        MonoObject* record = NewManagedObject(fields.klass);
        MonoObject* prefab = GetManagedWrapper(prototypes[i].prefab.Get());
        float bendFactor = prototypes[i].bendFactor;
        mono_field_set_value(record, fields.prefab, prefab);
        mono_field_set_value(record, fields.bendFactor, &bendFactor);
        mono_array_setref(array, i, record);
    }
    return array;
}

void set_treePrototypes(MonoObject* self, MonoArray* array)
{
    TreeDatabase& database = Self(self).GetTreeDatabase();
    std::vector<TreePrototype> prototypes;
    if (array != nullptr)
    {
        const TreePrototypeFields fields = PrototypeFields();
        const int count = GetManagedArrayLength(array);
        for (int i = 0; i < count; ++i)
        {
            MonoObject* record = mono_array_get(array, MonoObject*, i);
            if (record == nullptr)
                RaiseNullReferenceException("(null)");
            if (!IsManagedSubclassOf(GetManagedObjectClass(record), fields.klass))
                RaiseManagedException("System", "ArgumentException", "The array does not hold tree prototypes.");
            MonoObject* prefab = nullptr;
            TreePrototype prototype;
            mono_field_get_value(record, fields.prefab, &prefab);
            mono_field_get_value(record, fields.bendFactor, &prototype.bendFactor);
            GameObject* prefabObject = ManagedWrapperToNative<GameObject>(prefab);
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

MonoObject* TerrainCollider_get_terrainData(MonoObject* self)
{
    return GetManagedWrapper(ManagedWrapperToNativeOrThrow<TerrainCollider>(self)->GetTerrainData().Get());
}

void TerrainCollider_set_terrainData(MonoObject* self, MonoObject* data)
{
    TerrainCollider& collider = *ManagedWrapperToNativeOrThrow<TerrainCollider>(self);
    collider.SetTerrainData(PPtr<TerrainData>::FromInstanceID(data != nullptr ? GetManagedObjectInstanceID(data) : 0));
}
}

void RegisterTerrainInternalCalls()
{
#define TERRAIN_DATA_CALL(name) KORVA_ICALL("KorvaEngine.TerrainData::" #name, name)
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
        KORVA_ICALL("KorvaEngine.TerrainCollider::get_terrainData", TerrainCollider_get_terrainData),
        KORVA_ICALL("KorvaEngine.TerrainCollider::set_terrainData", TerrainCollider_set_terrainData),
    };
#undef TERRAIN_DATA_CALL
    RegisterInternalCalls(calls);
}
