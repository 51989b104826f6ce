// Fuzzed text as a Wavefront OBJ file the content builder imports into a mesh: read or refused
// with its reason; a mesh that reads holds only triangles whose indices name its vertices. The
// engine's classes start once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "tools/ContentBuilder/MeshImport.h"

namespace
{
[[noreturn]] void Fail(const char* what)
{
    fprintf(stderr, "OBJ mesh fuzzer: %s\n", what);
    std::abort();
}

void StartOnce()
{
    EngineStaticInitialize();
    CreatePersistentManager();
    InitializeEngine();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (StartOnce(), true);
    (void)started;
    static bool first = true;
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    std::string error;
    const bool read = ReadObjMesh(std::string(reinterpret_cast<const char*>(data), size), *mesh, error);
    if (!read && error.empty())
        Fail("a refusal without its reason");
    // The unchanged seed must read: when it does not, the cases test nothing.
    if (first && !read)
        Fail("the unchanged OBJ file does not read");
    first = false;
    if (read)
    {
        std::vector<UInt32> triangles;
        mesh->GetTriangles(triangles);
        if (triangles.size() % 3 != 0)
            Fail("a triangle list of a count not divisible by three");
        for (UInt32 index : triangles)
        {
            if (index >= UInt32(mesh->GetVertexCount()))
                Fail("a triangle names a vertex the mesh does not have");
        }
    }
    DeleteObject(mesh);
    return 0;
}
