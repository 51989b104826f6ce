// Primitive objects, with a built-in resource file of the primitive meshes written here.
#include <cstdlib>
#include <string>

#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Misc/PrimitiveObjects.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "tools/PrimitiveMeshes/PrimitiveMeshes.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// Gives each test its own temporary resource file holding one mesh per primitive shape, and
// redirects the built-in resource path to it. CreatePrimitive and GetResource can then find the
// meshes without an installed resource file.
class PrimitiveObjectTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        std::string pattern = TemporaryPattern("korva-primitives");
        // mkdtemp replaces the placeholder characters inside the string's own buffer, so pattern
        // holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SerializedFileWriter writer;
        std::vector<Object*> meshes;
        // Each shape is matched to the built-in name table by class and mesh name, and its mesh is
        // stored under the local identifier given there. Lookups by name later depend on the file
        // using these same identifiers.
        for (int shape = 0; shape < kPrimitiveShapeCount; ++shape)
            for (const BuiltinResourceName& entry : GetBuiltinResourceNames())
                if (std::string(entry.className) == "Mesh" && std::string(entry.name) == GetPrimitiveMeshName(PrimitiveShape(shape)))
                {
                    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
                    mesh->ResetToDefaults();
                    FillPrimitiveMesh(PrimitiveShape(shape), *mesh);
                    EXPECT_TRUE(writer.AddObject(*mesh, entry.localIdentifier));
                    meshes.push_back(mesh);
                }
        // A shape whose mesh name has no entry in the table leaves the count short and stops the
        // setup here.
        ASSERT_EQ(meshes.size(), size_t(kPrimitiveShapeCount));
        path = JoinPath(folder, "builtin");
        ASSERT_TRUE(writer.WriteToFile(path));
        // The source meshes are kept until the file has been written, then deleted, so the tests
        // work with meshes loaded from the file and not with these.
        for (Object* mesh : meshes)
            DeleteObject(mesh);
        // The redirection is set before the resource table is filled, so that lookups through the
        // table lead to the temporary file.
        GetPersistentManager().SetPathRemap(BuiltinResources::kResourcePath, path);
        GetBuiltinResources().Fill();
    }
    void TearDown() override
    {
        // The order matters: the objects using the loaded meshes go first, then the stream on the
        // file is unloaded, and only then is the folder deleted.
        PhysicsTest::TearDown();
        GetPersistentManager().UnloadStream(path);
        DeleteRecursive(folder);
    }
    std::string folder, path;
};
}

// Creates every shape by number and checks its name, component order, mesh, fitted collider and
// material. The cylinder is the odd one: it has its own mesh but shares the capsule's collider
// class.
TEST_F(PrimitiveObjectTest, EachShapeGetsItsMeshColliderAndTheSharedMaterial)
{
    struct Case
    {
        int type;
        const char* name;
        const char* mesh;
        int colliderClass;
    };
    const Case cases[] = {{0, "Sphere", "New-Sphere.fbx", SphereCollider::kClassID},
                          {1, "Capsule", "New-Capsule.fbx", CapsuleCollider::kClassID},
                          {2, "Cylinder", "New-Cylinder.fbx", CapsuleCollider::kClassID},
                          {3, "Cube", "Cube.fbx", BoxCollider::kClassID},
                          {4, "Plane", "New-Plane.fbx", MeshCollider::kClassID},
                          {5, "Quad", "Quad.fbx", MeshCollider::kClassID}};
    Object* sharedMaterial = nullptr;
    for (const Case& c : cases)
    {
        GameObject* made = CreatePrimitive(c.type);
        ASSERT_NE(made, nullptr) << c.name;
        // Handed to the fixture at once, so TearDown destroys the object even if a later ASSERT
        // leaves the test early.
        objects.push_back(made);
        EXPECT_STREQ(made->GetName(), c.name);
        // The order is part of the check: mesh filter at index 1, collider at 2, renderer at 3.
        ASSERT_EQ(made->GetComponentCount(), 4) << c.name;
        EXPECT_EQ(made->GetComponentClassIDAtIndex(1), MeshFilter::kClassID);
        EXPECT_EQ(made->GetComponentClassIDAtIndex(2), c.colliderClass) << c.name;
        EXPECT_EQ(made->GetComponentClassIDAtIndex(3), 23) << c.name;  // MeshRenderer
        const Mesh* mesh = made->QueryComponent<MeshFilter>()->GetSharedMesh();
        ASSERT_NE(mesh, nullptr) << c.name;
        EXPECT_STREQ(mesh->GetName(), c.mesh);
        Collider& collider = *made->QueryComponent<Collider>();
        EXPECT_NE(collider.GetShape(), nullptr) << c.name;
        Renderer& renderer = *made->QueryComponent<Renderer>();
        ASSERT_EQ(renderer.GetMaterialCount(), 1) << c.name;
        Object* material = renderer.GetMaterial(0);
        // The first material found becomes the reference, and later shapes must return the same
        // pointer, not merely an equal material.
        if (sharedMaterial == nullptr)
            sharedMaterial = material;
        EXPECT_EQ(material, sharedMaterial) << c.name;

        // The expected sizes follow from the meshes. A capsule or cylinder 2 high and 1 wide gives
        // height 2 and radius 0.5, while the plane and quad are compared by the instance ID of
        // their mesh.
        if (c.colliderClass == CapsuleCollider::kClassID)
        {
            EXPECT_FLOAT_EQ(static_cast<CapsuleCollider&>(collider).GetHeight(), 2.0f) << c.name;
            EXPECT_FLOAT_EQ(static_cast<CapsuleCollider&>(collider).GetRadius(), 0.5f) << c.name;
        }
        else if (c.colliderClass == BoxCollider::kClassID)
            EXPECT_EQ(static_cast<BoxCollider&>(collider).GetSize(), Vector3f(1, 1, 1));
        else if (c.colliderClass == SphereCollider::kClassID)
            EXPECT_FLOAT_EQ(static_cast<SphereCollider&>(collider).GetRadius(), 0.5f);
        else
            EXPECT_EQ(static_cast<MeshCollider&>(collider).GetSharedMesh().GetInstanceID(), mesh->GetInstanceID()) << c.name;
    }
    // If every renderer had returned a null material, the comparisons in the loop would all have
    // passed; this catches that case.
    ASSERT_NE(sharedMaterial, nullptr);
    // Valid types run from 0 to 5, so 6 and -1 are the nearest values outside on either side, and
    // both must give null.
    EXPECT_EQ(CreatePrimitive(6), nullptr);
    EXPECT_EQ(CreatePrimitive(-1), nullptr);
}

TEST_F(PrimitiveObjectTest, CollidersFitTheBoundsOfTheRendererOrMesh)
{
    // Colliders added next to a mesh without a renderer take the mesh's bounds.
    GameObject& fitted = Make("Fitted", {"MeshFilter"});
    // The mesh has to be assigned before the colliders are added, because they take their size
    // from it when they are added.
    Mesh* capsuleMesh = static_cast<Mesh*>(GetBuiltinResources().GetResource(Mesh::kClassID, "New-Capsule.fbx"));
    ASSERT_NE(capsuleMesh, nullptr);
    Get<MeshFilter>(fitted).SetSharedMesh(capsuleMesh);
    AddComponentsByName(fitted, {"BoxCollider", "SphereCollider", "CapsuleCollider", "RaycastCollider"});
    // The capsule mesh spans (-0.5, -1, -0.5) to (0.5, 1, 0.5).
    EXPECT_EQ(Get<BoxCollider>(fitted).GetSize(), Vector3f(1, 2, 1));
    // The mesh's half extents are (0.5, 1, 0.5). The sphere takes the largest, 1, while the
    // capsule takes 0.5 across and the full height of 2.
    EXPECT_FLOAT_EQ(Get<SphereCollider>(fitted).GetRadius(), 1.0f);
    EXPECT_FLOAT_EQ(Get<CapsuleCollider>(fitted).GetRadius(), 0.5f);
    EXPECT_FLOAT_EQ(Get<CapsuleCollider>(fitted).GetHeight(), 2.0f);
    EXPECT_FLOAT_EQ(Get<RaycastCollider>(fitted).GetLength(), 1.0f);
}
