/*
 * Creates and destroys meshes and game objects for the tests, and turns a mesh into bytes and
 * back. Whatever creates an object goes through EnsureMeshRuntime first, so the classes are
 * registered before the first instance exists.
 */
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/MeshClasses.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"

void EnsureMeshRuntime()
{
    static bool started = false;
    if (started)
        return;
    // Set before the work starts, so a repeated call returns at once.
    started = true;
    RegisterMeshClasses();
    // The settings the renderers read (dynamic batching, bones per vertex).
    RegisterClassCallbacks(BuildSettings::kClassID, &BuildSettings::RegisterClass);
    RegisterClassCallbacks(QualitySettings::kClassID, &QualitySettings::RegisterClass);
    // Runs after the callbacks above are handed over and before the initialization; a further
    // class needed by tests belongs above this call.
    RegisterAllClasses();
    InitializeRegisteredClasses();
}

Mesh* NewMesh()
{
    EnsureMeshRuntime();
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    return mesh;
}

void DestroyMesh(Mesh* mesh)
{
    DeleteObject(mesh);
}

Mesh* NewMesh(const std::vector<Vector3f>& positions, const std::vector<UInt32>& indices, int topology)
{
    Mesh* mesh = NewMesh();
    mesh->SetVertices(positions.data(), int(positions.size()));
    // The vertices go in first because SetTriangles refuses indices beyond the current vertex
    // count. Its result is not passed on to the caller.
    mesh->SetTriangles(indices.data(), int(indices.size()), 0, topology, 0);
    return mesh;
}

std::vector<UInt8> WriteMesh(Mesh& mesh, UInt32 flags)
{
    // The transfer functions work on DynamicArray, so the bytes are copied to and from the
    // std::vector used by callers.
    DynamicArray<UInt8> data;
    WriteObjectToVector(mesh, data, flags);
    return std::vector<UInt8>(data.begin(), data.end());
}

void ReadMesh(Mesh& mesh, const std::vector<UInt8>& bytes, UInt32 flags)
{
    DynamicArray<UInt8> data;
    data.assign(bytes.begin(), bytes.end());
    ReadObjectFromVector(mesh, data, flags);
}

GameObject* NewGameObject(const char* name, std::initializer_list<int> componentClassIDs)
{
    EnsureMeshRuntime();
    return NewGameObjectWithTransform(name, true, componentClassIDs);
}

void DestroyGameObject(GameObject* gameObject)
{
    DestroyGameObjectAndComponents(gameObject);
}
