// Internal calls of KorvaEngine.Mesh, MeshFilter and CombineInstance.
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Filters/Mesh/TriangleStripper.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// KorvaEngine.CombineInstance as the array holds it.
struct ManagedCombineInstance
{
    // CombineMeshes reads managed array elements directly through this struct, so the order and
    // size of the fields must match the managed one: two 4-byte integers and a 64-byte matrix, 72
    // bytes per element. An ID of 0 means that no mesh is set.
    int32_t meshInstanceID;
    int32_t subMeshIndex;
    Matrix4x4f transform;
};

// The result is dereferenced at once, so the bindings rely on the lookup throwing, not returning
// null, when the wrapper has no native object behind it.
Mesh& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<Mesh>(self);
}

// The mesh of a call that scripts may make only on a readable mesh; null (after the message,
// "Not allowed to <what> on mesh '<name>'") when it is not.
Mesh* Readable(MonoObject* self, const char* what)
{
    Mesh& mesh = Self(self);
    if (mesh.GetIsReadable())
        return &mesh;
    // The script call still returns normally after this message: array getters answer with an
    // empty array and setters leave the mesh as it was.
    ErrorStringObject(FormatString("Not allowed to %s on mesh '%s'", what, mesh.GetName()), mesh.GetInstanceID());
    return nullptr;
}

const CommonScriptingClasses& Common()
{
    return GetScriptingManager().GetCommonClasses();
}

// A new array of one channel, vertex count long; empty when the channel is absent.
template <class T>
MonoArray* ChannelArray(const Mesh& mesh, int channel, MonoClass* elementClass)
{
    // The iterator steps over the vertex layout's stride, while the managed array is tightly
    // packed, hence the element-by-element copy. T has to match both the stored channel format and
    // elementClass, since nothing is converted on the way.
    StrideIterator<T> it = mesh.GetVertexData().MakeStrideIterator<T>(channel);
    // A missing channel gives an array of length 0, not null, so scripts can read its length
    // without a null check.
    if (it.IsNull())
        return NewManagedArray(elementClass, 0);
    const int count = mesh.GetVertexCount();
    MonoArray* array = NewManagedArray(elementClass, size_t(count));
    // This is a raw pointer into the managed array; keep managed allocations out of the stretch
    // between here and the end of the loop.
    T* elements = ManagedArrayElements<T>(array);
    for (int i = 0; i < count; ++i)
        elements[i] = it[i];
    return array;
}

// Copies the indices into a new int array. The cast changes only the signedness, as both types are
// 32 bits wide; an empty vector gives an empty array.
MonoArray* IntArray(const std::vector<UInt32>& values)
{
    return NewManagedArrayCopy(mono_get_int32_class(), reinterpret_cast<const int32_t*>(values.data()), values.size());
}

// --- Mesh ---
void Internal_Create(MonoObject* self)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The order matters: defaults are set first, then the wrapper is attached, and the mesh is
    // woken last, when it has both its initial state and its managed side.
    mesh->ResetToDefaults();
    AttachManagedWrapper(self, mesh);
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
}

// Goes through Self instead of Readable, so this binding does not turn away a mesh that is not
// readable.
void Clear(MonoObject* self, mono_bool keepVertexLayout) { Self(self).Clear(keepVertexLayout); }
mono_bool get_isReadable(MonoObject* self) { return Self(self).GetIsReadable(); }
// Gives the same answer as get_isReadable; the two names share one condition.
mono_bool get_canAccess(MonoObject* self) { return Self(self).GetIsReadable(); }

// Scripts receive a fresh copy. Changing its elements does not touch the mesh until the array is
// passed to set_vertices, and reading the property inside a loop allocates a new array every time.
// The other channel getters behave the same way.
MonoArray* get_vertices(MonoObject* self)
{
    Mesh* mesh = Readable(self, "access vertices");
    return mesh != nullptr ? ChannelArray<Vector3f>(*mesh, kShaderChannelVertex, Common().vector3)
                           : NewManagedArray(Common().vector3, 0);
}

// Passes the array's storage and length straight to the mesh, which takes the elements as packed
// Vector3f values.
void set_vertices(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = Readable(self, "access vertices"))
        mesh->SetVertices(ManagedArrayElements<Vector3f>(values), GetManagedArrayLength(values));
}

MonoArray* get_normals(MonoObject* self)
{
    Mesh* mesh = Readable(self, "access normals");
    return mesh != nullptr ? ChannelArray<Vector3f>(*mesh, kShaderChannelNormal, Common().vector3)
                           : NewManagedArray(Common().vector3, 0);
}

void set_normals(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = Readable(self, "access normals"))
        mesh->SetNormals(ManagedArrayElements<Vector3f>(values), GetManagedArrayLength(values));
}

MonoArray* get_tangents(MonoObject* self)
{
    Mesh* mesh = Readable(self, "access tangents");
    return mesh != nullptr ? ChannelArray<Vector4f>(*mesh, kShaderChannelTangent, Common().vector4)
                           : NewManagedArray(Common().vector4, 0);
}

void set_tangents(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = Readable(self, "access tangents"))
        mesh->SetTangents(ManagedArrayElements<Vector4f>(values), GetManagedArrayLength(values));
}

MonoArray* get_uv(MonoObject* self)
{
    Mesh* mesh = Readable(self, "access uv");
    return mesh != nullptr ? ChannelArray<Vector2f>(*mesh, kShaderChannelTexCoord0, Common().vector2)
                           : NewManagedArray(Common().vector2, 0);
}

void set_uv(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = Readable(self, "access uv"))
        mesh->SetUV(0, ManagedArrayElements<Vector2f>(values), GetManagedArrayLength(values));
}

MonoArray* get_uv2(MonoObject* self)
{
    Mesh* mesh = Readable(self, "access uv2");
    return mesh != nullptr ? ChannelArray<Vector2f>(*mesh, kShaderChannelTexCoord1, Common().vector2)
                           : NewManagedArray(Common().vector2, 0);
}

void set_uv2(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = Readable(self, "access uv2"))
        mesh->SetUV(1, ManagedArrayElements<Vector2f>(values), GetManagedArrayLength(values));
}

// The bounds can be read and replaced without a readable mesh, unlike the vertex channels.
void INTERNAL_get_bounds(MonoObject* self, AABB* bounds) { *bounds = Self(self).GetBounds(); }
void INTERNAL_set_bounds(MonoObject* self, const AABB* bounds) { Self(self).SetBounds(*bounds); }

// Cannot use ChannelArray, because the colours are converted to four floats per vertex.
// get_colors32 reads the same channel without conversion.
MonoArray* get_colors(MonoObject* self)
{
    Mesh* mesh = Readable(self, "access colors");
    // The null test must come first, as Readable may have refused the mesh. The channel test keeps
    // a mesh without colours from returning an array of vertex count length.
    if (mesh == nullptr || !mesh->GetVertexData().HasChannel(kShaderChannelColor))
        return NewManagedArray(Common().color, 0);
    // The extraction gets a bare pointer and no length, so the array must already hold one element
    // per vertex.
    MonoArray* array = NewManagedArray(Common().color, size_t(mesh->GetVertexCount()));
    mesh->ExtractColorArrayConverted(ManagedArrayElements<ColorRGBAf>(array));
    return array;
}

void set_colors(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = Readable(self, "access colors"))
        mesh->SetColors(ManagedArrayElements<ColorRGBAf>(values), GetManagedArrayLength(values));
}

// Copies the colour channel as it is stored, four bytes per vertex, so it avoids the float
// conversion and the larger array of get_colors.
MonoArray* get_colors32(MonoObject* self)
{
    Mesh* mesh = Readable(self, "access colors");
    return mesh != nullptr ? ChannelArray<ColorRGBA32>(*mesh, kShaderChannelColor, Common().color32)
                           : NewManagedArray(Common().color32, 0);
}

void set_colors32(MonoObject* self, MonoArray* values)
{
    if (Mesh* mesh = Readable(self, "access colors"))
        mesh->SetColors32(ManagedArrayElements<ColorRGBA32>(values), GetManagedArrayLength(values));
}

void RecalculateBounds(MonoObject* self)
{
    if (Mesh* mesh = Readable(self, "call RecalculateBounds()"))
        mesh->RecalculateBounds();
}

void RecalculateNormals(MonoObject* self)
{
    if (Mesh* mesh = Readable(self, "call RecalculateNormals()"))
        mesh->RecalculateNormals();
}

// The vertex and index order is already what the device draws fastest.
void Optimize(MonoObject* self)
{
    // Called for its check alone: a wrapper without a native mesh still throws, as in the other
    // bindings.
    Self(self);
}

MonoArray* get_triangles(MonoObject* self)
{
    // Stays empty when the mesh is not readable, so the common return below then yields an array
    // of length 0. GetTriangles and GetIndices follow the same pattern.
    std::vector<UInt32> triangles;
    if (Mesh* mesh = Readable(self, "access triangles"))
        mesh->GetTriangles(triangles);
    return IntArray(triangles);
}

void set_triangles(MonoObject* self, MonoArray* triangles)
{
    if (Mesh* mesh = Readable(self, "access triangles"))
    {
        // Reduces the mesh to one submesh before its indices are written, so submesh 0 exists and
        // any others are gone. A mesh with three submeshes has one afterwards; SetTriangles is the
        // call that replaces one submesh and keeps the count.
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(ManagedArrayElements<int32_t>(triangles), GetManagedArrayLength(triangles), 0,
                           kPrimitiveTriangles, 0);
    }
}

MonoArray* GetTriangles(MonoObject* self, int submesh)
{
    std::vector<UInt32> triangles;
    if (Mesh* mesh = Readable(self, "call GetTriangles()"))
        mesh->GetSubMeshTriangles(submesh, triangles);
    return IntArray(triangles);
}

void SetTriangles(MonoObject* self, MonoArray* triangles, int submesh)
{
    if (Mesh* mesh = Readable(self, "call SetTriangles()"))
        mesh->SetTriangles(ManagedArrayElements<int32_t>(triangles), GetManagedArrayLength(triangles), submesh,
                           kPrimitiveTriangles, 0);
}

MonoArray* GetIndices(MonoObject* self, int submesh)
{
    std::vector<UInt32> indices;
    if (Mesh* mesh = Readable(self, "call GetIndices()"))
        mesh->GetIndices(submesh, indices);
    return IntArray(indices);
}

// The one index setter here that lets the caller choose the topology; the others pass
// kPrimitiveTriangles. The number goes through unconverted, so the managed and native values have
// to agree.
void SetIndices(MonoObject* self, MonoArray* indices, int topology, int submesh)
{
    if (Mesh* mesh = Readable(self, "call SetIndices()"))
        mesh->SetTriangles(ManagedArrayElements<int32_t>(indices), GetManagedArrayLength(indices), submesh, topology, 0);
}

int GetTopology(MonoObject* self, int submesh)
{
    Mesh& mesh = Self(self);
    // The unsigned comparison covers both ends in one test: -1 turns into 4294967295 and fails
    // just like an index equal to the count.
    if (unsigned(submesh) < unsigned(mesh.GetSubMeshCount()))
        return mesh.GetSubMesh(submesh).topology;
    ErrorStringObject("Failed getting topology. Submesh index is out of bounds.", mesh.GetInstanceID());
    // A filler value after the error; the message is what tells the failure apart from a real
    // topology.
    return 0;
}

int get_vertexCount(MonoObject* self) { return Self(self).GetVertexCount(); }
int get_subMeshCount(MonoObject* self) { return Self(self).GetSubMeshCount(); }

void set_subMeshCount(MonoObject* self, int count)
{
    Mesh& mesh = Self(self);
    // A negative count is reported and the mesh is left unchanged. Zero passes this test.
    if (count < 0)
    {
        ErrorStringObject("subMeshCount can't be set to negative value", mesh.GetInstanceID());
        return;
    }
    mesh.SetSubMeshCount(count);
}

// The strip is not kept: it is expanded to a triangle list and stored like any other submesh. A
// strip of four indices with two proper triangles becomes six indices.
void SetTriangleStrip(MonoObject* self, MonoArray* strip, int submesh)
{
    Mesh& mesh = Self(self);
    std::vector<UInt32> triangles;
    AppendDestripified(ManagedArrayElements<UInt32>(strip), GetManagedArrayLength(strip), triangles);
    mesh.SetTriangles(triangles.data(), int(triangles.size()), submesh, kPrimitiveTriangles, 0);
}

// Builds a new strip from the submesh's triangle list on every call, so the indices can differ
// from those once given to SetTriangleStrip, even when they describe the same triangles.
MonoArray* GetTriangleStrip(MonoObject* self, int submesh)
{
    Mesh& mesh = Self(self);
    std::vector<UInt32> triangles, strip;
    mesh.GetSubMeshTriangles(submesh, triangles);
    BuildTriangleStrip(triangles.data(), int(triangles.size()), strip);
    return IntArray(strip);
}

// Translates the managed records into native instances and hands them to the engine's combiner.
// The leading :: on the last call names that global function, not this binding of the same name.
void CombineMeshes(MonoObject* self, MonoArray* combine, mono_bool mergeSubMeshes, mono_bool useMatrices)
{
    Mesh& mesh = Self(self);
    const ManagedCombineInstance* records = ManagedArrayElements<ManagedCombineInstance>(combine);
    std::vector<CombineInstance> instances(size_t(GetManagedArrayLength(combine)));
    for (size_t i = 0; i < instances.size(); ++i)
    {
        // An ID of 0 skips the lookup and leaves a null mesh. The entry is still kept, so instance
        // i always corresponds to element i of the managed array.
        instances[i].mesh = records[i].meshInstanceID != 0 ? PPtr<Mesh>::FromInstanceID(records[i].meshInstanceID).Get() : nullptr;
        instances[i].subMeshIndex = records[i].subMeshIndex;
        instances[i].transform = records[i].transform;
    }
    ::CombineMeshes(instances, mesh, mergeSubMeshes, useMatrices);
}

// The weights are copied as raw memory, so BoneInfluence must have the layout of the managed
// BoneWeight. That class is not taken from the common classes but looked up by name on each call.
MonoArray* get_boneWeights(MonoObject* self)
{
    const Mesh& mesh = Self(self);
    MonoClass* boneWeightClass = GetScriptingManager().FindClass("KorvaEngine", "BoneWeight");
    const std::vector<BoneInfluence>& skin = mesh.GetBoneWeights();
    return NewManagedArrayCopy(boneWeightClass, skin.data(), skin.size());
}

void set_boneWeights(MonoObject* self, MonoArray* weights)
{
    Self(self).SetBoneWeights(ManagedArrayElements<BoneInfluence>(weights), GetManagedArrayLength(weights));
}

// Returns a copy, so an edited matrix takes effect only after the array is assigned back through
// set_bindposes.
MonoArray* get_bindposes(MonoObject* self)
{
    const std::vector<Matrix4x4f>& poses = Self(self).GetBindposes();
    return NewManagedArrayCopy(Common().matrix4x4, poses.data(), poses.size());
}

void set_bindposes(MonoObject* self, MonoArray* poses)
{
    Self(self).SetBindposes(ManagedArrayElements<Matrix4x4f>(poses), GetManagedArrayLength(poses));
}

void MarkDynamic(MonoObject* self)
{
    Mesh& mesh = Self(self);
    // A mesh that is not readable is skipped without a message, which is why Readable is not used
    // here.
    if (mesh.GetIsReadable())
        mesh.MarkDynamic();
}

// --- MeshFilter ---
MeshFilter& Filter(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<MeshFilter>(self);
}

// Goes through GetInstantiatedMesh, whereas get_sharedMesh returns the mesh the filter refers to,
// so the two properties need not yield the same object.
MonoObject* MeshFilter_get_mesh(MonoObject* self)
{
    return GetManagedWrapper(Filter(self).GetInstantiatedMesh());
}

// Ends in the same SetSharedMesh call as set_sharedMesh; the difference is that the wrapper is
// resolved to a native pointer first.
void MeshFilter_set_mesh(MonoObject* self, MonoObject* mesh)
{
    MeshFilter& filter = Filter(self);
    Mesh* native = ManagedWrapperToNative<Mesh>(mesh);
    filter.SetSharedMesh(PPtr<Mesh>(native));
}

MonoObject* MeshFilter_get_sharedMesh(MonoObject* self)
{
    return GetManagedWrapper(Filter(self).GetSharedMesh().Get());
}

void MeshFilter_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    MeshFilter& filter = Filter(self);
    // Refers to the mesh by instance ID, so this binding does not need the native pointer.
    filter.SetSharedMesh(PPtr<Mesh>::FromInstanceID(GetManagedObjectInstanceID(mesh)));
}

// Turns the ID stored in a CombineInstance back into its managed mesh. As in CombineMeshes, 0
// stands for no mesh and gives null without a lookup.
MonoObject* CombineInstance_InternalGetMesh(int instanceID)
{
    return instanceID != 0 ? GetManagedWrapper(PPtr<Mesh>::FromInstanceID(instanceID).Get()) : nullptr;
}

// Uses one token as both the managed method name and the C++ function, so the functions listed
// with it must be spelled exactly like their managed counterparts. Renaming one here would change
// the registered name too. The MeshFilter and CombineInstance functions carry a prefix and are
// therefore listed with both names written out.
#define MESH_CALL(name) KORVA_ICALL("KorvaEngine.Mesh::" #name, name)
const InternalCall kMeshCalls[] = {
    MESH_CALL(Internal_Create),
    MESH_CALL(Clear),
    MESH_CALL(get_isReadable),
    MESH_CALL(get_canAccess),
    MESH_CALL(get_vertices),
    MESH_CALL(set_vertices),
    MESH_CALL(get_normals),
    MESH_CALL(set_normals),
    MESH_CALL(get_tangents),
    MESH_CALL(set_tangents),
    MESH_CALL(get_uv),
    MESH_CALL(set_uv),
    MESH_CALL(get_uv2),
    MESH_CALL(set_uv2),
    MESH_CALL(INTERNAL_get_bounds),
    MESH_CALL(INTERNAL_set_bounds),
    MESH_CALL(get_colors),
    MESH_CALL(set_colors),
    MESH_CALL(get_colors32),
    MESH_CALL(set_colors32),
    MESH_CALL(RecalculateBounds),
    MESH_CALL(RecalculateNormals),
    MESH_CALL(Optimize),
    MESH_CALL(get_triangles),
    MESH_CALL(set_triangles),
    MESH_CALL(GetTriangles),
    MESH_CALL(SetTriangles),
    MESH_CALL(GetIndices),
    MESH_CALL(SetIndices),
    MESH_CALL(GetTopology),
    MESH_CALL(get_vertexCount),
    MESH_CALL(get_subMeshCount),
    MESH_CALL(set_subMeshCount),
    MESH_CALL(SetTriangleStrip),
    MESH_CALL(GetTriangleStrip),
    MESH_CALL(CombineMeshes),
    MESH_CALL(get_boneWeights),
    MESH_CALL(set_boneWeights),
    MESH_CALL(get_bindposes),
    MESH_CALL(set_bindposes),
    MESH_CALL(MarkDynamic),
    KORVA_ICALL("KorvaEngine.MeshFilter::get_mesh", MeshFilter_get_mesh),
    KORVA_ICALL("KorvaEngine.MeshFilter::set_mesh", MeshFilter_set_mesh),
    KORVA_ICALL("KorvaEngine.MeshFilter::get_sharedMesh", MeshFilter_get_sharedMesh),
    KORVA_ICALL("KorvaEngine.MeshFilter::set_sharedMesh", MeshFilter_set_sharedMesh),
    KORVA_ICALL("KorvaEngine.CombineInstance::InternalGetMesh", CombineInstance_InternalGetMesh),
};
#undef MESH_CALL
}  // namespace

// Must run before scripts use these classes, since it hands over the table that links the managed
// names to the functions above.
void RegisterMeshInternalCalls()
{
    RegisterInternalCalls(kMeshCalls);
}
