#pragma once
// One mesh from many: vertices of every instance transformed into one vertex buffer, and their
// triangles into one submesh (merged) or one submesh per instance.
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class Mesh;

struct CombineInstance
{
    Mesh* mesh = nullptr;             // null instances are skipped
    int subMeshIndex = 0;
    Matrix4x4f transform;
    Vector4f lightmapScaleOffset = Vector4f(1, 1, 0, 0); // applied to the second texture coordinates
    int vertexOffset = 0;             // where the instance's vertices start, for the index combine

    CombineInstance() { transform.SetIdentity(); }
};

// Checks, then combines vertices and indices into target; nothing changes after an error.
void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes, bool useMatrices);
// False (reported, target unchanged) when the combined vertices would not fit 16-bit indices.
// wholeMeshes: every mesh gives all its vertices whatever its submesh index (a static batch,
// whose callers count every mesh's vertices into the offsets); else an instance with an
// invalid submesh gives none, as its indices give none.
bool CombineMeshVertices(const std::vector<CombineInstance>& instances, const char* name, Mesh& target, bool useMatrices,
                         bool wholeMeshes = false);
// ownOffsets: each instance's vertexOffset places its indices, else they follow one another.
void CombineMeshIndices(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes, bool ownOffsets);
