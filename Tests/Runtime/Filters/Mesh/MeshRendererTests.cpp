/*
 * Tests how a mesh set on a filter reaches the renderer of the same game object, and what that
 * renderer then draws and reports as its bounds. NewBoxMesh supplies the geometry, and
 * NewGameObject builds the object with its Transform and the listed components. Data runs from
 * mesh to filter to renderer, with the Transform adding scale and position. Each test owns its
 * mesh and its object and destroys both, because neither is freed by the other here.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Filters/Renderer/LocalBounds.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"

namespace
{
// Four vertices and two triangles, not a closed box. The fourth vertex alone lies at z = 1, so the
// points span -1..1 on every axis and the bounds have centre 0 and extent 1, which the expected
// values below build on. The caller must destroy the mesh.
Mesh* NewBoxMesh()
{
    return NewMesh({{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, 1}}, {0, 1, 2, 0, 2, 3});
}
}

TEST(MeshFilter, HandsItsMeshToTheMeshRenderer)
{
    Mesh* mesh = NewBoxMesh();
    GameObject* object = NewGameObject("filtered", {MeshFilter::kClassID});
    MeshFilter* filter = object->QueryComponent<MeshFilter>();
    // Set while the object has no renderer yet, so the renderer added below has to fetch the mesh
    // itself instead of being told by this call.
    filter->SetSharedMesh(PPtr<Mesh>(mesh));
    EXPECT_EQ(filter->GetSharedMesh(), PPtr<Mesh>(mesh));

    // A renderer added later picks the mesh up.
    AddComponentUnchecked(*object, MeshRenderer::kClassID, nullptr);
    MeshRenderer* renderer = object->QueryComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetCachedMesh(), mesh);
    EXPECT_EQ(renderer->GetMeshSortKey(), mesh->GetMeshID());
    EXPECT_NE(mesh->GetMeshID(), 0u);

    // Bounds follow the mesh.
    EXPECT_EQ(renderer->GetWorldAABB().GetExtent(), Vector3f(1, 1, 1));
    const std::vector<Vector3f> bigger = {{-2, -1, -1}, {2, -1, -1}, {1, 1, -1}, {-1, 1, 1}};
    mesh->SetVertices(bigger.data(), 4);
    // Needed because SetVertices keeps the old bounds when the vertex count stays the same, here
    // 4.
    mesh->RecalculateBounds();
    EXPECT_EQ(renderer->GetWorldAABB().GetExtent(), Vector3f(2, 1, 1));

    // The mesh goes before the object so that the renderer is still alive to be asked about it.
    DestroyMesh(mesh);
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr) << "the mesh's deletion reaches its users";
    EXPECT_EQ(renderer->GetMeshUsedForRendering(), nullptr);
    DestroyGameObject(object);
}

TEST(MeshRenderer, NonUniformScaleDrawsAScaledCopy)
{
    Mesh* mesh = NewBoxMesh();
    GameObject* object = NewGameObject("scaled", {MeshFilter::kClassID, MeshRenderer::kClassID});
    object->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
    MeshRenderer* renderer = object->QueryComponent<MeshRenderer>();
    Transform* transform = object->GetTransformPtr();
    // The steps run in order on one renderer, so sameCopy depends on the row before it.
    struct Step
    {
        Vector3f scale;
        bool copy;
        bool sameCopy; // the copy of the step before is kept
    };
    // A uniform scale such as (2, 2, 2) draws the shared mesh itself; only unequal axes need a
    // copy. Going from 2 to 2.000001 counts as unchanged and keeps the copy, while 2.1 does not.
    // The last row is uniform again, so no copy may be left after the loop.
    const Step steps[] = {{{1, 1, 1}, false, false},   {{2, 2, 2}, false, false},      {{1, 2, 1}, true, false},
                          {{1, 2.000001f, 1}, true, true}, {{1, 2.1f, 1}, true, false}, {{1, 1, 1}, false, false}};
    Mesh* previous = nullptr;
    for (const Step& step : steps)
    {
        transform->SetLocalScale(step.scale);
        renderer->OnTransformScaleChanged();
        Mesh* drawn = renderer->GetMeshUsedForRendering();
        EXPECT_EQ(drawn != mesh, step.copy) << step.scale.y;
        if (step.copy)
        {
            std::vector<Vector3f> positions(4);
            drawn->ExtractVertexArray(positions.data());
            // Vertex 2 is (1, 1, -1) in the shared mesh, so its y in the copy equals the y scale.
            EXPECT_FLOAT_EQ(positions[2].y, step.scale.y);
            // Pointers are compared only where the copy must be kept, since a rebuilt copy could
            // land at the same address.
            if (step.sameCopy)
            {
                EXPECT_EQ(drawn, previous);
            }
        }
        previous = drawn;
    }
    EXPECT_FALSE(renderer->HasScaledMesh());

    // Deactivation frees the copy; reactivated, the renderer bakes its scale in again.
    transform->SetLocalScale(Vector3f(1, 3, 1));
    ASSERT_NE(renderer->GetMeshUsedForRendering(), mesh);
    object->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(renderer->HasScaledMesh());
    object->Activate();
    Mesh* again = renderer->GetMeshUsedForRendering();
    ASSERT_NE(again, mesh);
    std::vector<Vector3f> positions(4);
    again->ExtractVertexArray(positions.data());
    EXPECT_FLOAT_EQ(positions[2].y, 3);
    DestroyGameObject(object);
    DestroyMesh(mesh);
}

TEST(MeshRenderer, SubsetsAndBounds)
{
    Mesh* mesh = NewBoxMesh();
    mesh->SetSubMeshCount(2);
    const UInt32 second[3] = {1, 2, 3};
    ASSERT_TRUE(mesh->SetTriangles(second, 3, 1, kPrimitiveTriangles, 0));
    EXPECT_EQ(GetSubMeshForSubset(*mesh, 0), &mesh->GetSubMesh(0));
    // Both 2, past the end, and -1 resolve to submesh 1, the last of two.
    EXPECT_EQ(GetSubMeshForSubset(*mesh, 2), &mesh->GetSubMesh(1)) << "extra materials draw the last submesh";
    EXPECT_EQ(GetSubMeshForSubset(*mesh, -1), &mesh->GetSubMesh(1));

    GameObject* object = NewGameObject("batched", {MeshFilter::kClassID, MeshRenderer::kClassID});
    object->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
    MeshRenderer* renderer = object->QueryComponent<MeshRenderer>();
    renderer->SetMaterialCount(1);
    // Material 0 now draws submesh 1. With a subset index set, the static batch index is the
    // mesh's instance ID.
    renderer->SetSubsetIndex(0, 1);
    EXPECT_EQ(renderer->GetStaticBatchIndex(), mesh->GetInstanceID());
    renderer->UpdateLocalAABB();
    EXPECT_EQ(renderer->GetLocalAABB().GetCenter(), mesh->GetSubMesh(1).localAABB.GetCenter());
    renderer->SetMaterialCount(2);
    // Materials 0 and 1 now draw submeshes 1 and 0, so the local box has to cover both.
    renderer->SetSubsetIndex(1, 0);
    renderer->UpdateLocalAABB();
    EXPECT_EQ(renderer->GetLocalAABB().GetExtent(), Vector3f(1, 1, 1));

    mesh->SetSubMeshCount(0);
    EXPECT_EQ(GetSubMeshForSubset(*mesh, 0), nullptr) << "a mesh without submeshes draws nothing";
    // No result is checked: the update only has to cope with subset indices whose submeshes are
    // gone.
    renderer->UpdateLocalAABB();
    DestroyGameObject(object);
    DestroyMesh(mesh);
}

// A game object's world box: its drawing renderer's, else its mesh's through its transform, else
// nothing.
TEST(RendererOrMeshBounds, WorldBoxFromTheRendererOrTheMesh)
{
    Mesh* mesh = NewBoxMesh(); // -1..1 on every axis
    GameObject* object = NewGameObject("bounded", {MeshFilter::kClassID, MeshRenderer::kClassID});
    object->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
    Transform* transform = object->GetTransformPtr();
    transform->SetLocalScale(Vector3f(2, 1, 1));
    transform->SetLocalPosition(Vector3f(10, 0, 0));
    MeshRenderer* renderer = object->QueryComponent<MeshRenderer>();

    // Both rows expect the same box, x = 10 ± 2 from scale 2 and position 10; only its source
    // differs.
    struct Case { bool rendererEnabled; const char* what; };
    const Case cases[] = {{true, "the renderer's world bounds"}, {false, "the mesh's bounds moved to world space"}};
    for (const Case& c : cases)
    {
        renderer->SetEnabled(c.rendererEnabled);
        // Starts with values that match no expected result, so the checks pass only if the call
        // writes the box.
        AABB box(Vector3f(5, 5, 5), Vector3f(5, 5, 5));
        EXPECT_TRUE(GetWorldAABBFromRendererOrMesh(*object, box)) << c.what;
        EXPECT_EQ(box.GetCenter(), Vector3f(10, 0, 0)) << c.what;
        EXPECT_EQ(box.GetExtent(), Vector3f(2, 1, 1)) << c.what;
    }
    renderer->SetEnabled(true);
    object->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>());
    renderer->SetEnabled(false);
    AABB box(Vector3f(5, 5, 5), Vector3f(5, 5, 5));
    EXPECT_FALSE(CalculateWorldAABB(box, *object)) << "neither a drawing renderer nor a mesh";
    // On failure the box is still written: the fives are replaced by zeros.
    EXPECT_EQ(box.GetCenter(), Vector3f(0, 0, 0));
    EXPECT_EQ(box.GetExtent(), Vector3f(0, 0, 0));

    DestroyGameObject(object);
    DestroyMesh(mesh);
}
