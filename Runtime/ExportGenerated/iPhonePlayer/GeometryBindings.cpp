// Internal calls of KorvaEngine.GeometryUtility, LightmapSettings, LightProbes and ComputeShader.
#include <algorithm>
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/GfxDevice/Plane.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ComputeShader.h"

namespace
{
// --- GeometryUtility ---
// The six planes go into the array's first six entries: a shorter array would be written past.
void INTERNAL_CALL_Internal_ExtractPlanes(MonoArray* planes, const Matrix4x4f* worldToProjection)
{
    // The check must come before the native call, which writes straight into the managed array's
    // memory. A longer array is accepted, and its entries from the seventh on are left alone.
    if (GetManagedArrayLength(planes) < 6)
        RaiseArgumentException("Planes array must have at least 6 elements");
    ExtractProjectionPlanes(*worldToProjection, ManagedArrayElements<Plane>(planes));
}

// Every plane of the array is tested, however many there are.
mono_bool INTERNAL_CALL_TestPlanesAABB(MonoArray* planes, const AABB* bounds)
{
    // The planes are read in place, without a copy, so the managed Plane must have the same memory
    // layout as the native one.
    return IntersectAABBPlaneBounds(*bounds, ManagedArrayElements<Plane>(planes), GetManagedArrayLength(planes));
}

// --- LightmapSettings ---
LightmapSettings& Lightmaps()
{
    // The settings are looked up again on each call and no pointer is kept, so a replaced settings
    // object is picked up by the next call.
    LightmapSettings* settings = GetLightmapSettingsIfExists();
    if (settings == nullptr)
        RaiseKorvaException("No lightmap settings are loaded");
    return *settings;
}

MonoClass* LightmapDataClass()
{
    // Looked up by name, so the managed class has to keep this name and namespace.
    return GetScriptingManager().FindClass("KorvaEngine", "LightmapData");
}

MonoClassField* LightmapDataField(const char* name)
{
    // Mono returns null for a field that does not exist, so the names passed in must match the
    // managed fields letter by letter.
    return mono_class_get_field_from_name(LightmapDataClass(), name);
}

MonoArray* get_lightmaps()
{
    const std::vector<LightmapData>& lightmaps = Lightmaps().GetLightmaps();
    MonoClass* klass = LightmapDataClass();
    // The fields are looked up once before the loop, since they are the same for every entry.
    MonoClassField* first = LightmapDataField("m_Lightmap");
    MonoClassField* second = LightmapDataField("m_IndirectLightmap");
    MonoArray* array = NewManagedArray(klass, lightmaps.size());
    for (size_t i = 0; i < lightmaps.size(); ++i)
    {
        // Each read builds new managed objects. Changing an entry of the returned array therefore
        // does nothing to the settings until the array is given to set_lightmaps.
        MonoObject* data = NewManagedObject(klass);
        // The list holds general object references, so the texture is fetched through a Texture2D
        // pointer made from the same instance ID.
        mono_field_set_value(data, first, GetManagedWrapper(PPtr<Texture2D>::FromInstanceID(lightmaps[i].m_Lightmap.GetInstanceID()).Get()));
        mono_field_set_value(data, second,
                             GetManagedWrapper(PPtr<Texture2D>::FromInstanceID(lightmaps[i].m_IndirectLightmap.GetInstanceID()).Get()));
        // Storing through this macro tells Mono's garbage collector about the reference; a plain
        // write into the array would bypass that.
        mono_array_setref(array, i, data);
    }
    return array;
}

int TextureInstanceID(MonoObject* data, MonoClassField* field)
{
    // For a field of reference type Mono writes the object pointer itself, hence the address of a
    // pointer. It starts as null.
    MonoObject* texture = nullptr;
    mono_field_get_value(data, field, &texture);
    const Texture2D* native = ManagedWrapperToNative<Texture2D>(texture);
    // An entry without a texture becomes instance ID 0, so it is allowed and keeps its place in
    // the list.
    return native != nullptr ? native->GetInstanceID() : 0;
}

// The list is replaced whole or not at all; the settings keep at most 254 entries.
void set_lightmaps(MonoArray* array)
{
    MonoClassField* first = LightmapDataField("m_Lightmap");
    MonoClassField* second = LightmapDataField("m_IndirectLightmap");
    // Sized up front so that entry i of the array lands at index i.
    std::vector<LightmapData> lightmaps(size_t(GetManagedArrayLength(array)));
    for (size_t i = 0; i < lightmaps.size(); ++i)
    {
        MonoObject* data = mono_array_get(array, MonoObject*, i);
        if (data == nullptr)
            RaiseNullReferenceException("(null)");
        lightmaps[i].m_Lightmap = PPtr<Object>::FromInstanceID(TextureInstanceID(data, first));
        lightmaps[i].m_IndirectLightmap = PPtr<Object>::FromInstanceID(TextureInstanceID(data, second));
    }
    // The settings are touched here for the first time, after every entry has been converted.
    // Moving this into the loop could leave a half-replaced list when an entry raises.
    Lightmaps().SetLightmaps(lightmaps);
}

int get_lightmapsMode() { return Lightmaps().GetLightmapsMode(); }
void set_lightmapsMode(int mode) { Lightmaps().SetLightmapsMode(mode); }
int get_bakedColorSpace() { return Lightmaps().GetBakedColorSpace(); }
// The colour space of a bake cannot change after it.
void set_bakedColorSpace(int) {}

MonoObject* get_lightProbes()
{
    // The settings store an instance ID and not a pointer, so the object is looked up on each
    // read.
    return GetManagedWrapper(PPtr<LightProbes>::FromInstanceID(Lightmaps().GetLightProbesID()).Get());
}

void set_lightProbes(MonoObject* probes)
{
    // The conversion that does not throw is used on purpose of null: passing null stores ID 0 and
    // so clears the probes.
    const LightProbes* native = ManagedWrapperToNative<LightProbes>(probes);
    Lightmaps().SetLightProbesID(native != nullptr ? native->GetInstanceID() : 0);
}

// --- LightProbes ---
LightProbes& Probes(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<LightProbes>(self);
}

void LightProbes_INTERNAL_CALL_GetInterpolatedLightProbe(MonoObject* self, const Vector3f* position, MonoObject* renderer,
                                                         MonoArray* coefficients)
{
    const LightProbes& probes = Probes(self);
    // The length must match exactly, 9*3 = 27 floats, because the result is written directly into
    // the managed array.
    if (GetManagedArrayLength(coefficients) != kSHCoefficientCount)
        RaiseArgumentException("Coefficients array must have 9*3 elements");
    // The call needs these three as places for its extra results. They are dropped afterwards and
    // start afresh each time, so no search state passes from one call to the next.
    int tetrahedron = -1;
    Vector4f weights;
    float t = 0.0f;
    probes.GetInterpolatedLightProbe(*position, ManagedWrapperToNative<Renderer>(renderer),
                                     ManagedArrayElements<float>(coefficients), tetrahedron, weights, t);
}

MonoArray* LightProbes_get_positions(MonoObject* self)
{
    const std::vector<Vector3f>& positions = Probes(self).GetPositions();
    // The positions are copied as one block, which needs the native and managed vectors to have
    // the same layout. The script gets a copy and cannot change the probes through it.
    return NewManagedArrayCopy(GetScriptingManager().GetCommonClasses().vector3, positions.data(), positions.size());
}

MonoArray* LightProbes_get_coefficients(MonoObject* self)
{
    const std::vector<ProbeCoefficients>& sets = Probes(self).GetCoefficients();
    // The sets are laid end to end in one flat array. With 27 values per probe, two probes give 54
    // floats and the second set begins at index 27.
    MonoArray* array = NewManagedArray(mono_get_single_class(), sets.size() * kSHCoefficientCount);
    float* values = ManagedArrayElements<float>(array);
    for (const ProbeCoefficients& set : sets)
        values = std::copy(set.sh, set.sh + kSHCoefficientCount, values);
    return array;
}

void LightProbes_set_coefficients(MonoObject* self, MonoArray* coefficients)
{
    LightProbes& probes = Probes(self);
    const int length = GetManagedArrayLength(coefficients);
    // The length must fit the present probe count, so two probes need exactly 54 values.
    // Coefficients can be replaced this way, but probes cannot be added or removed.
    if (coefficients == nullptr || length != probes.GetProbeCount() * kSHCoefficientCount)
        RaiseArgumentException("Coefficients array must have probeCount*9*3 elements");
    probes.SetCoefficients(ManagedArrayElements<float>(coefficients), length);
}

int LightProbes_get_count(MonoObject* self) { return Probes(self).GetProbeCount(); }
int LightProbes_get_cellCount(MonoObject* self) { return Probes(self).GetCellCount(); }

// --- ComputeShader ---
ComputeShader& Compute(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<ComputeShader>(self);
}

int FindKernel(MonoObject* self, MonoString* name) { return Compute(self).FindKernel(ManagedStringToPropertyName(name)); }
// SetValueParam takes raw bytes and their number: 4 for one float here, and likewise 4 for one int
// in SetInt.
void SetFloat(MonoObject* self, MonoString* name, float value) { Compute(self).SetValueParam(ManagedStringToPropertyName(name), &value, 4); }
void SetInt(MonoObject* self, MonoString* name, int value) { Compute(self).SetValueParam(ManagedStringToPropertyName(name), &value, 4); }

void INTERNAL_CALL_SetVector(MonoObject* self, MonoString* name, const Vector4f* value)
{
    // 16 bytes are the four floats of the vector.
    Compute(self).SetValueParam(ManagedStringToPropertyName(name), value, 16);
}

// The factor 4 below is the element size in bytes, so T has to be a 4-byte type. An array of three
// floats is passed as 12 bytes.
template <class T>
void SetValues(MonoObject* self, MonoString* name, MonoArray* values)
{
    ComputeShader& shader = Compute(self);
    shader.SetValueParam(ManagedStringToPropertyName(name), ManagedArrayElements<T>(values), 4 * GetManagedArrayLength(values));
}

void Internal_SetFloats(MonoObject* self, MonoString* name, MonoArray* values) { SetValues<float>(self, name, values); }
void Internal_SetInts(MonoObject* self, MonoString* name, MonoArray* values) { SetValues<int32_t>(self, name, values); }

void SetTexture(MonoObject* self, int kernel, MonoString* name, MonoObject* texture)
{
    ComputeShader& shader = Compute(self);
    // A null texture raises in the conversion, before the shader is changed. What the shader
    // receives is the texture's ID, not the object.
    shader.SetTextureParam(kernel, ManagedStringToPropertyName(name), ManagedWrapperToNativeOrThrow<Texture>(texture)->GetTextureID());
}

// The managed ComputeBuffer: the object header, then the native buffer's address.
struct ManagedComputeBufferRecord
{
    MonoObject header;
    // Read by its position right after the header, so the managed class must keep this as its
    // first field. Another field before it would be taken for the address.
    ComputeBuffer* buffer;
};

void SetBuffer(MonoObject* self, int kernel, MonoString* name, MonoObject* buffer)
{
    ComputeShader& shader = Compute(self);
    // The managed buffer is read by a cast to the record above, not through the wrapper helpers. A
    // null object and an object whose address is null both end in the same exception below.
    const ComputeBuffer* native = buffer != nullptr ? reinterpret_cast<ManagedComputeBufferRecord*>(buffer)->buffer : nullptr;
    if (native == nullptr)
        RaiseBareNullReferenceException();
    shader.SetBufferParam(kernel, ManagedStringToPropertyName(name), native->GetHandle());
}

void Dispatch(MonoObject* self, int kernel, int x, int y, int z) { Compute(self).DispatchComputeShader(kernel, x, y, z); }

// Here the managed name and the C++ function name are the same word, so a function cannot be
// renamed without breaking its binding.
#define GEOMETRY_CALL(name) KORVA_ICALL("KorvaEngine.GeometryUtility::" #name, name)
#define LIGHTMAP_CALL(name) KORVA_ICALL("KorvaEngine.LightmapSettings::" #name, name)
// The prefix keeps the probe functions apart from the others here, while the managed name stays
// without it: get_count binds to LightProbes_get_count.
#define PROBES_CALL(name) KORVA_ICALL("KorvaEngine.LightProbes::" #name, LightProbes_##name)
#define COMPUTE_CALL(name) KORVA_ICALL("KorvaEngine.ComputeShader::" #name, name)
const InternalCall kGeometryCalls[] = {
    GEOMETRY_CALL(INTERNAL_CALL_Internal_ExtractPlanes),
    GEOMETRY_CALL(INTERNAL_CALL_TestPlanesAABB),
    LIGHTMAP_CALL(get_lightmaps),
    LIGHTMAP_CALL(set_lightmaps),
    LIGHTMAP_CALL(get_lightmapsMode),
    LIGHTMAP_CALL(set_lightmapsMode),
    LIGHTMAP_CALL(get_bakedColorSpace),
    LIGHTMAP_CALL(set_bakedColorSpace),
    LIGHTMAP_CALL(get_lightProbes),
    LIGHTMAP_CALL(set_lightProbes),
    PROBES_CALL(INTERNAL_CALL_GetInterpolatedLightProbe),
    PROBES_CALL(get_positions),
    PROBES_CALL(get_coefficients),
    PROBES_CALL(set_coefficients),
    PROBES_CALL(get_count),
    PROBES_CALL(get_cellCount),
    COMPUTE_CALL(FindKernel),
    COMPUTE_CALL(SetFloat),
    COMPUTE_CALL(SetInt),
    COMPUTE_CALL(INTERNAL_CALL_SetVector),
    COMPUTE_CALL(Internal_SetFloats),
    COMPUTE_CALL(Internal_SetInts),
    COMPUTE_CALL(SetTexture),
    COMPUTE_CALL(SetBuffer),
    COMPUTE_CALL(Dispatch),
};
#undef GEOMETRY_CALL
#undef LIGHTMAP_CALL
#undef PROBES_CALL
#undef COMPUTE_CALL
}  // namespace

// Registers the calls of all four managed classes at once, as they share one table.
void RegisterGeometryInternalCalls()
{
    RegisterInternalCalls(kGeometryCalls);
}
