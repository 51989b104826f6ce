// Internal calls of KorvaEngine.StaticBatchingUtility: the combined vertices and submeshes of a
// static batch.
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// KorvaEngine.MeshSubsetCombineUtility.MeshInstance and SubMeshInstance.
struct ManagedMeshInstance
{
    // The managed array's elements are read in place as these records, so the order, types and
    // total size of the fields must stay those of the managed struct.
    int32_t meshInstanceID;
    Matrix4x4f transform;
    Vector4f lightmapTilingOffset;
};

struct ManagedSubMeshInstance
{
    int32_t meshInstanceID;
    int32_t vertexOffset;
    // Not read below, but it holds its place: without it subMeshIndex would be read from offset 8
    // instead of 12.
    int32_t gameObjectInstanceID;
    int32_t subMeshIndex;
    Matrix4x4f transform;
};

MonoObject* InternalCombineVertices(MonoArray* meshes, MonoString* name)
{
    const ManagedMeshInstance* records = ManagedArrayElements<ManagedMeshInstance>(meshes);
    // Each record is copied to the instance at the same index, so the combiner sees the meshes in
    // the script's order.
    std::vector<CombineInstance> instances(size_t(GetManagedArrayLength(meshes)));
    for (size_t i = 0; i < instances.size(); ++i)
    {
        instances[i].mesh = PPtr<Mesh>::FromInstanceID(records[i].meshInstanceID).Get();
        instances[i].transform = records[i].transform;
        instances[i].lightmapScaleOffset = records[i].lightmapTilingOffset;
    }
    // The new mesh gets its defaults and is awakened before the combiner writes vertices into it.
    // No state is kept here between the two calls: the script receives the wrapper and hands it to
    // InternalCombineIndices.
    Mesh* combined = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    combined->ResetToDefaults();
    combined->AwakeFromLoad(kDefaultAwakeFromLoad);
    CombineMeshVertices(instances, ManagedStringToUtf8(name).c_str(), *combined, true, true);
    return GetManagedWrapper(combined);
}

// The combined mesh is the one InternalCombineVertices made; without one there is nothing to
// write into.
void InternalCombineIndices(MonoArray* submeshes, MonoObject* meshObject)
{
    Mesh* combined = ManagedWrapperToNative<Mesh>(meshObject);
    if (combined == nullptr)
    {
        // Logged rather than raised, so the calling script carries on without combined indices.
        ErrorString("StaticBatchingUtility: the combined mesh is missing");
        return;
    }
    const ManagedSubMeshInstance* records = ManagedArrayElements<ManagedSubMeshInstance>(submeshes);
    std::vector<CombineInstance> instances(size_t(GetManagedArrayLength(submeshes)));
    for (size_t i = 0; i < instances.size(); ++i)
    {
        // Unlike in the vertex step, lightmapScaleOffset is left as constructed; here the vertex
        // offset and submesh index are filled in instead.
        instances[i].mesh = PPtr<Mesh>::FromInstanceID(records[i].meshInstanceID).Get();
        instances[i].vertexOffset = records[i].vertexOffset;
        instances[i].subMeshIndex = records[i].subMeshIndex;
        instances[i].transform = records[i].transform;
    }
    CombineMeshIndices(instances, *combined, false, true);
    // Both flags are set after the indices are written and before AwakeFromLoad, so that the mesh
    // wakes with its final data and flags. Moving the awake call up would run it on the earlier
    // state.
    combined->SetIsReadable(false);
    combined->SetKeepIndices(true);
    combined->AwakeFromLoad(kDefaultAwakeFromLoad);
}

// The registered name is the function's own, so these two functions must be named exactly as the
// managed methods.
#define BATCH_CALL(name) KORVA_ICALL("KorvaEngine.StaticBatchingUtility::" #name, name)
const InternalCall kStaticBatchingCalls[] = {
    BATCH_CALL(InternalCombineVertices),
    BATCH_CALL(InternalCombineIndices),
};
#undef BATCH_CALL
}  // namespace

void RegisterStaticBatchingInternalCalls()
{
    RegisterInternalCalls(kStaticBatchingCalls);
}
