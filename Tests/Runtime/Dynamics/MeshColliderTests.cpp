// Mesh and raycast colliders, the cooking stream and the cooked format, against geometry known in
// closed form and streams packed by Python.
#include <cmath>
#include <cstdio>
#include <cstring>

#include <sys/mman.h>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitMesh.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/Dynamics/CollisionMeshCooker.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Support/AddressSpaceCap.h"
#include "Tests/Support/TestLogCapture.h"
#include "tools/PrimitiveMeshes/PrimitiveMeshes.h"

namespace
{
Mesh* NewCubeMesh()
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    FillPrimitiveMesh(kPrimitiveCube, *mesh);
    mesh->AwakeFromLoad(0);
    return mesh;
}

Vector3f Vec(const kit::Vec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}

struct CookedCube
{
    std::vector<UInt8> triangles, convex;
};

CookedCube CookCube()
{
    Mesh* mesh = NewCubeMesh();
    Matrix4x4f identity;
    identity.SetIdentity();
    CookedCube cooked;
    EXPECT_TRUE(CookCollisionMesh(*mesh, false, identity, 0, cooked.triangles));
    EXPECT_TRUE(CookCollisionMesh(*mesh, true, identity, 0, cooked.convex));
    DestroyObjectImmediate(mesh);
    return cooked;
}
}

class MeshColliderTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // Meshes other tests leave alive (the built-in primitives) keep their cooked data.
        s_MeshesBefore = GetPhysicsSDK()->getNbTriangleMeshes();
    }
    void TearDown() override
    {
        PhysicsTest::TearDown();
        for (Mesh* mesh : meshes)
            DestroyObjectImmediate(mesh);
        meshes.clear();
    }
    Mesh& Cube()
    {
        meshes.push_back(NewCubeMesh());
        return *meshes.back();
    }
    MeshCollider& AddMeshCollider(GameObject& gameObject, Mesh& mesh, bool convex = false)
    {
        AddComponentsByName(gameObject, {"MeshCollider"});
        MeshCollider& collider = Get<MeshCollider>(gameObject);
        collider.SetConvex(convex);
        collider.SetSharedMesh(&mesh);
        return collider;
    }
    // The triangle meshes this test cooked and has not released.
    static int TriangleMeshes() { return GetPhysicsSDK()->getNbTriangleMeshes() - s_MeshesBefore; }
    static inline int s_MeshesBefore = 0;
    std::vector<Mesh*> meshes;
};

TEST(MemoryStreamTest, GrowsInStepsAndReadsOnlyWhatWasWritten)
{
    MemoryStream stream(nullptr, 0);
    const std::vector<UInt8> ten(10, 7), more(5000, 9);
    stream.storeBuffer(ten.data(), 10);
    EXPECT_EQ(stream.GetCapacity(), 4096u);
    stream.storeBuffer(more.data(), 5000);
    EXPECT_EQ(stream.GetCapacity(), 4096u + 10000u);
    EXPECT_EQ(stream.GetWritePosition(), 5010u);
    std::vector<UInt8> back(5010);
    ASSERT_TRUE(stream.readBuffer(back.data(), 5010));
    EXPECT_EQ(back[9], 7);
    EXPECT_EQ(back[5009], 9);
    // The capacity beyond the written bytes is not data: a read there gives nothing, typed reads 0.
    EXPECT_FALSE(stream.readBuffer(back.data(), 1));
    EXPECT_EQ(stream.GetReadPosition(), 5010u);
    EXPECT_EQ(stream.readDword(), 0u);

    MemoryStream values(nullptr, 64);
    values.storeByte(0xAB).storeWord(0x1234).storeDword(0xDEADBEEFu).storeFloat(1.5f).storeDouble(-2.25);
    EXPECT_EQ(values.GetCapacity(), 64u);
    EXPECT_EQ(values.readByte(), 0xAB);
    EXPECT_EQ(values.readWord(), 0x1234);
    EXPECT_EQ(values.readDword(), 0xDEADBEEFu);
    EXPECT_EQ(values.readFloat(), 1.5f);
    EXPECT_EQ(values.readDouble(), -2.25);
    EXPECT_EQ(values.readDouble(), 0.0);

    // A stream over caller data is read, never written.
    const UInt8 data[4] = {1, 2, 3, 4};
    MemoryStream wrapped(data, 4);
    TestLogCapture log;
    wrapped.storeDword(0xFFFFFFFFu);
    EXPECT_EQ(log.Count("cannot be written"), 1);
    EXPECT_EQ(wrapped.readDword(), 0x04030201u);
    EXPECT_EQ(data[0], 1);
}

namespace
{
// Run in a child: the address space is capped a little above what the process already maps, so
// the stream's allocations of a gigabyte and more are refused by the system itself. Returns the
// child's exit code, 0 when every check holds.

int StoreIntoRefusedAllocations()
{
    // The child is a fresh start of this program, whose runtime threads may not have made their
    // first allocations yet on a loaded machine: under the cap those would fail on their threads.
    // With them joined, the only allocations under the cap are the ones checked here.
    DestroyJobScheduler();
    DestroySubstanceSystem();
    if (CountThreadsOfThisProcess() != 1)
        return 8;
    // A source as long as the store that cannot be made room for, never touched.
    const size_t huge = size_t(1) << 30;
    void* source = mmap(nullptr, huge, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (source == MAP_FAILED)
        return 2;
    if (!CapAddressSpace(size_t(64) << 20))
        return 3;

    TestLogCapture log;
    const UInt8 ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // A buffer that could not be made leaves an empty stream, which grows on its first store.
    MemoryStream empty(nullptr, 1u << 31);
    if (empty.GetCapacity() != 0 || empty.GetBuffer() != nullptr)
        return 4;
    empty.storeBuffer(ten, 10);
    UInt8 back[10] = {};
    if (empty.GetCapacity() != 4096 || !empty.readBuffer(back, 10) || back[9] != 10)
        return 5;

    // A growth that cannot be made writes nothing and keeps what was written.
    MemoryStream stream(nullptr, 0);
    stream.storeBuffer(ten, 10);
    stream.storeBuffer(source, uint32_t(huge));
    stream.storeByte(11);
    UInt8 kept[11] = {};
    if (stream.GetWritePosition() != 11 || stream.GetCapacity() != 4096 || !stream.readBuffer(kept, 11) || kept[0] != 1 ||
        kept[9] != 10 || kept[10] != 11)
        return 6;
    if (log.Count("Could not allocate memory") != 2 ||
        log.Count("out of memory while growing the stream; the bytes were not written") != 1)
        return 7;
    return 0;
}
}

TEST(MemoryStreamTest, AnAllocationThatFailsLosesNothingAndDoesNotCrash)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators abort on a refused allocation";
#endif
    ExpectFreshChildExitsWithZero(&StoreIntoRefusedAllocations);
}

TEST_F(MeshColliderTest, CookedMeshesReadBackWholeOrNotAtAll)
{
    const CookedCube cooked = CookCube();
    kit::KitSDK& sdk = *GetPhysicsSDK();
    struct Case
    {
        const std::vector<UInt8>* bytes;
        bool convex;
    };
    for (const Case& c : {Case{&cooked.triangles, false}, Case{&cooked.convex, true}})
    {
        TestLogCapture log;
        // Every prefix of the stream is refused.
        for (size_t length = 0; length < c.bytes->size(); length += 7)
        {
            MemoryStream stream(c.bytes->data(), uint32_t(length));
            EXPECT_EQ(c.convex ? (void*)sdk.createConvexMesh(stream) : (void*)sdk.createTriangleMesh(stream), nullptr) << length;
        }
        EXPECT_GT(log.Count("the stream holds no cooked"), 0);
        MemoryStream whole(c.bytes->data(), uint32_t(c.bytes->size()));
        if (c.convex)
        {
            kit::KitConvexMesh* mesh = sdk.createConvexMesh(whole);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->getPoints().size(), 8u);
            // A unit cube: volume 1, centred, inertia 1/6 about each axis.
            EXPECT_NEAR(mesh->getVolume(), 1.0f, 1e-5f);
            EXPECT_NEAR(mesh->getInertia().m[0][0], 1.0f / 6.0f, 1e-5f);
            EXPECT_NEAR(mesh->getInertia().m[0][1], 0.0f, 1e-5f);
            sdk.releaseConvexMesh(*mesh);
        }
        else
        {
            kit::KitTriangleMesh* mesh = sdk.createTriangleMesh(whole);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->getNbTriangles(), 12);
            // Welded: the cube's 24 vertices are its 8 corners.
            EXPECT_EQ(mesh->getVertices().size(), 8u);
            sdk.releaseTriangleMesh(*mesh);
        }
    }
    // A vertex count far beyond the stream allocates nothing it cannot fill.
    std::vector<UInt8> corrupt = cooked.triangles;
    const uint32_t huge = 0x7FFFFFFFu;
    std::memcpy(corrupt.data() + 12, &huge, 4);
    MemoryStream stream(corrupt.data(), uint32_t(corrupt.size()));
    TestLogCapture log;
    EXPECT_EQ(sdk.createTriangleMesh(stream), nullptr);
    EXPECT_EQ(TriangleMeshes(), 0);
}

TEST_F(MeshColliderTest, ATriangleMeshPackedByPythonIsRead)
{
    // A tetrahedron in the cooked layout: "KTRI", version 1, flags 0, 4 vertices, 4 triangles,
    // the vertices as floats, the triangles as 16-bit indices, "KEND".
    const std::string hex = RunPython(
        "import struct,sys\n"
        "v=[(0,0,0),(1,0,0),(0,1,0),(0,0,1)]\n"
        "t=[(0,2,1),(0,1,3),(0,3,2),(1,2,3)]\n"
        "b=b'KTRI'+struct.pack('<IIII',1,0,len(v),len(t))\n"
        "b+=b''.join(struct.pack('<3f',*p) for p in v)+b''.join(struct.pack('<3H',*i) for i in t)+b'KEND'\n"
        "sys.stdout.write(b.hex())\n");
    const std::vector<UInt8> bytes = HexBytes(hex);
    ASSERT_FALSE(bytes.empty());
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()));
    kit::KitTriangleMesh* mesh = GetPhysicsSDK()->createTriangleMesh(stream);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getNbTriangles(), 4);
    EXPECT_EQ(mesh->getIndices()[11], 3);
    EXPECT_EQ(mesh->getVertices()[3].z, 1.0f);
    GetPhysicsSDK()->releaseTriangleMesh(*mesh);
}

TEST_F(MeshColliderTest, UnscaledCollidersShareOneCookAndScaledOnesCookTheirOwn)
{
    Mesh& cube = Cube();
    GameObject& first = Make("First", {}, Vector3f(0, 0, 0));
    GameObject& second = Make("Second", {}, Vector3f(5, 0, 0));
    MeshCollider& a = AddMeshCollider(first, cube);
    MeshCollider& b = AddMeshCollider(second, cube);
    ASSERT_NE(a.GetShape(), nullptr);
    ASSERT_NE(b.GetShape(), nullptr);
    EXPECT_TRUE(a.UsesSharedMesh());
    EXPECT_EQ(a.GetShape()->getTriangleMesh(), b.GetShape()->getTriangleMesh());
    EXPECT_EQ(TriangleMeshes(), 1);
    // Releasing a shared shape leaves the mesh's cooked data alone.
    b.SetEnabled(false);
    EXPECT_EQ(TriangleMeshes(), 1);

    GameObject& scaled = Make("Scaled", {}, Vector3f(-5, 0, 0));
    scaled.GetTransformPtr()->SetLocalScale(Vector3f(2, 2, 2));
    MeshCollider& c = AddMeshCollider(scaled, cube);
    ASSERT_NE(c.GetShape(), nullptr);
    EXPECT_FALSE(c.UsesSharedMesh());
    EXPECT_EQ(TriangleMeshes(), 2);
    // A ray from the centre meets the scaled cube twice as far out.
    struct Case
    {
        MeshCollider* collider;
        Vector3f origin;
        float distance;
    };
    for (const Case& k : {Case{&a, Vector3f(0, 0, 0), 0.5f}, Case{&c, Vector3f(-5, 0, 0), 1.0f}})
    {
        NativeRaycastHit hit;
        ASSERT_TRUE(k.collider->Raycast(k.origin, Vector3f(0, 0, 1), INFINITY, hit));
        EXPECT_NEAR(hit.distance, k.distance, 1e-5f);
    }
    // A new scale cooks again; the old private mesh goes.
    scaled.GetTransformPtr()->SetLocalScale(Vector3f(3, 3, 3));
    EXPECT_EQ(TriangleMeshes(), 2);
    NativeRaycastHit hit;
    ASSERT_TRUE(c.Raycast(Vector3f(-5, 0, 0), Vector3f(0, 0, 1), INFINITY, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);

    // Destroying the mesh frees every shape built from it and its cooked data.
    DestroyObjectImmediate(&cube);
    meshes.clear();
    EXPECT_EQ(a.GetShape(), nullptr);
    EXPECT_EQ(c.GetShape(), nullptr);
    EXPECT_EQ(TriangleMeshes(), 0);
}

TEST_F(MeshColliderTest, MirroredScaleKeepsTheFacesOutward)
{
    Mesh& cube = Cube();
    for (const Vector3f& scale : {Vector3f(1, 1, 1), Vector3f(-1, 1, 1), Vector3f(-1, -2, 1)})
    {
        GameObject& gameObject = Make("Mirrored", {});
        gameObject.GetTransformPtr()->SetLocalScale(scale);
        MeshCollider& collider = AddMeshCollider(gameObject, cube);
        ASSERT_NE(collider.GetShape(), nullptr);
        const kit::KitTriangleMesh& mesh = *collider.GetShape()->getTriangleMesh();
        for (int t = 0; t < mesh.getNbTriangles(); ++t)
        {
            const Vector3f p0 = Vec(mesh.getVertices()[mesh.getIndices()[t * 3]]);
            const Vector3f p1 = Vec(mesh.getVertices()[mesh.getIndices()[t * 3 + 1]]);
            const Vector3f p2 = Vec(mesh.getVertices()[mesh.getIndices()[t * 3 + 2]]);
            // The cube sits around the origin: an outward face points away from it.
            EXPECT_GT(Dot(Cross(p1 - p0, p2 - p0), p0 + p1 + p2), 0.0f) << scale.x << " " << t;
        }
        DestroyObjectImmediate(&gameObject);
        objects.pop_back();
    }
}

TEST_F(MeshColliderTest, AssignmentsAreStoredAndDisabledCollidersStayUnbuilt)
{
    Mesh& meshA = Cube();
    Mesh& meshB = Cube();
    GameObject& gameObject = Make("Switching", {});
    MeshCollider& collider = AddMeshCollider(gameObject, meshA);
    ASSERT_NE(collider.GetShape(), nullptr);
    collider.SetEnabled(false);
    collider.SetSharedMesh(&meshB);
    gameObject.GetTransformPtr()->SetPosition(Vector3f(1, 0, 0));
    EXPECT_EQ(collider.GetShape(), nullptr);
    // Back to the mesh last built: it is stored, so enabling builds A, not B.
    collider.SetSharedMesh(&meshA);
    EXPECT_EQ(collider.GetSharedMesh().GetInstanceID(), meshA.GetInstanceID());
    collider.SetEnabled(true);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->getTriangleMesh(), meshA.GetSharedTriangleCollisionMesh());
    // Convex on a shape rebuilds; without a shape it is only stored.
    collider.SetConvex(true);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->getType(), kit::kShapeConvex);
}

TEST_F(MeshColliderTest, ConvexMeshesMeetTheMeshSurfaceAndCarryMass)
{
    Mesh& cube = Cube();
    GameObject& wall = Make("Wall", {}, Vector3f(0, 0, 5));
    AddMeshCollider(wall, cube, true);
    NativeRaycastHit hit;
    ASSERT_TRUE(manager->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), INFINITY, hit, UInt32(-5)));
    // Without the hull shrunk by Bullet's margin the ray would stop 0.04 short.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    // A convex body: the unit cube's inertia for mass 2 is 2/6 about each axis; it comes to rest
    // on the floor with its bottom face on it.
    GameObject& floor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 20));
    Get<BoxCollider>(floor).SetSize(Vector3f(10, 1, 10));
    GameObject& block = Make("Block", {"Rigidbody"}, Vector3f(0, 1, 20));
    Get<Rigidbody>(block).SetMass(2.0f);
    AddMeshCollider(block, cube, true);
    const Vector3f inertia = Get<Rigidbody>(block).GetInertiaTensor();
    EXPECT_NEAR(inertia.x, 2.0f / 6.0f, 1e-4f);
    EXPECT_NEAR(inertia.y, 2.0f / 6.0f, 1e-4f);
    Steps(150);
    EXPECT_NEAR(block.GetTransformPtr()->GetPosition().y, 0.5f, manager->GetMinPenetrationForPenalty() + 2e-3f);
}

TEST_F(MeshColliderTest, RaycastColliderIsAThinCapsuleDownItsAxis)
{
    GameObject& feeler = Make("Feeler", {"RaycastCollider"});
    RaycastCollider& ray = Get<RaycastCollider>(feeler);
    // A new length moves the capsule too: it still starts at the centre.
    ray.SetLength(2.0f);
    ASSERT_NE(ray.GetShape(), nullptr);
    const kit::KitShape& shape = *ray.GetShape();
    EXPECT_FLOAT_EQ(shape.getRadius(), 1e-5f);
    EXPECT_FLOAT_EQ(shape.getHeight(), 2.0f);
    // The capsule's axis ends: its centre plus and minus half its height along its own y.
    const kit::Pose pose = shape.getGlobalPose();
    const Quaternionf rotation(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w);
    const Vector3f half = RotateByQuaternion(rotation, Vector3f(0, 1, 0));
    const Vector3f top = Vec(pose.position) + half, bottom = Vec(pose.position) - half;
    const Vector3f upper = top.y > bottom.y ? top : bottom, lower = top.y > bottom.y ? bottom : top;
    EXPECT_NEAR(Magnitude(upper - Vector3f(0, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(Magnitude(lower - Vector3f(0, -2, 0)), 0.0f, 1e-5f);
    // A trigger feeler is thicker.
    ray.SetIsTrigger(true);
    ray.SetEnabled(false);
    ray.SetEnabled(true);
    EXPECT_FLOAT_EQ(ray.GetShape()->getRadius(), 0.05f);

    // On a body it adds no mass; reparenting a static feeler under a body moves it there.
    GameObject& body = Make("Body", {"BoxCollider", "Rigidbody"});
    GameObject& arm = Make("Arm", {"RaycastCollider"}, Vector3f(0, 0, 3));
    EXPECT_EQ(Get<RaycastCollider>(arm).GetAttachedRigidbody(), nullptr);
    arm.GetTransformPtr()->SetParent(body.GetTransformPtr(), 1);
    EXPECT_EQ(Get<RaycastCollider>(arm).GetAttachedRigidbody(), &Get<Rigidbody>(body));
    EXPECT_NEAR(Get<Rigidbody>(body).GetCenterOfMass().z, 0.0f, 1e-5f);
}

// The cookers' contract: flag value 4 asks the convex cooker for the hull of a point cloud, and the
// triangle cooker takes no fewer than three vertices.
TEST_F(MeshColliderTest, TheCookersTakeTheHullFlagAndRefuseMeshesOfTooFewVertices)
{
    // A unit cube's corners and its centre: the hull keeps the corners only.
    std::vector<Vector3f> cloud;
    for (int corner = 0; corner < 8; ++corner)
        cloud.push_back(Vector3f(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f));
    cloud.push_back(Vector3f(0, 0, 0));
    kit::KitConvexMeshDesc convex;
    convex.numVertices = uint32_t(cloud.size());
    convex.points = cloud.data();
    convex.flags = 4;
    MemoryStream cookedHull(nullptr, 0);
    ASSERT_TRUE(kit::KitCookConvexMesh(convex, cookedHull));
    MemoryStream hullBytes(cookedHull.GetBuffer(), cookedHull.GetWritePosition());
    kit::KitConvexMesh* hull = GetPhysicsSDK()->createConvexMesh(hullBytes);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->getPoints().size(), 8u);
    GetPhysicsSDK()->releaseConvexMesh(*hull);

    // Three vertices of which two share a place weld into two: a line, no triangle mesh.
    Mesh* sliver = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    sliver->ResetToDefaults();
    const Vector3f positions[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 0)};
    const UInt32 triangle[] = {0, 1, 2};
    sliver->SetVertices(positions, 3);
    sliver->SetTriangles(triangle, 3, 0, kPrimitiveTriangles, 0);
    sliver->AwakeFromLoad(0);
    meshes.push_back(sliver);
    const int before = TriangleMeshes();
    GameObject& gameObject = Make("Sliver", {});
    MeshCollider& collider = AddMeshCollider(gameObject, *sliver);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_EQ(TriangleMeshes(), before);
}

TEST_F(MeshColliderTest, HitTextureCoordinatesBlendTheTriangleUVs)
{
    // Two triangles of a unit square in the z = 0 plane with uv = (x * 2, y * 3 + 1), and a
    // second set; the expected coordinates come from numpy's intersection of the ray.
    Mesh* quad = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    quad->ResetToDefaults();
    const Vector3f positions[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
    const Vector2f uvs[] = {Vector2f(0, 1), Vector2f(2, 1), Vector2f(2, 4), Vector2f(0, 4)};
    const Vector2f second[] = {Vector2f(0, 0), Vector2f(-1, 0), Vector2f(-1, -1), Vector2f(0, -1)};
    const UInt32 triangles[] = {0, 1, 2, 0, 2, 3};
    quad->SetVertices(positions, 4);
    quad->SetUV(0, uvs, 4);
    quad->SetUV(1, second, 4);
    quad->SetTriangles(triangles, 6, 0, kPrimitiveTriangles, 0);
    quad->AwakeFromLoad(0);
    meshes.push_back(quad);
    GameObject& panel = Make("Panel", {});
    MeshCollider& collider = AddMeshCollider(panel, *quad);
    const std::vector<double> expected = RunNumpy(
        "P=np.array([[0,0,0],[1,0,0],[1,1,0],[0,1,0]],float)\n"
        "UV=[np.array([[0,1],[2,1],[2,4],[0,4]],float),np.array([[0,0],[-1,0],[-1,-1],[0,-1]],float)]\n"
        "T=[(0,1,2),(0,2,3)]\n"
        "for o in [(0.7,0.2,-1),(0.25,0.6,-2)]:\n"
        "  o=np.array(o,float); d=np.array([0,0,1.0])\n"
        "  for t in T:\n"
        "    a,b,c=P[list(t)]\n"
        "    M=np.column_stack([b-a,c-a,-d]); u,v,s=np.linalg.solve(M,o-a)\n"
        "    if u>=0 and v>=0 and u+v<=1:\n"
        "      for S in UV: print(*((1-u-v)*S[t[0]]+u*S[t[1]]+v*S[t[2]]))\n");
    ASSERT_EQ(expected.size(), 8u);
    const Vector3f origins[] = {Vector3f(0.7f, 0.2f, -1), Vector3f(0.25f, 0.6f, -2)};
    for (int i = 0; i < 2; ++i)
    {
        NativeRaycastHit hit;
        ASSERT_TRUE(collider.Raycast(origins[i], Vector3f(0, 0, 1), INFINITY, hit)) << i;
        for (int set = 0; set < 2; ++set)
        {
            const Vector2f uv = CalculateRaycastTexCoord(&collider, Vector2f(hit.uv[0], hit.uv[1]), hit.point, int(hit.faceIndex), set);
            EXPECT_NEAR(uv.x, expected[i * 4 + set * 2], 1e-4) << i << " " << set;
            EXPECT_NEAR(uv.y, expected[i * 4 + set * 2 + 1], 1e-4) << i << " " << set;
        }
        // The scene's ray reports the same face and coordinates.
        NativeRaycastHit sceneHit;
        ASSERT_TRUE(manager->Raycast(origins[i], Vector3f(0, 0, 1), INFINITY, sceneHit, UInt32(-1)));
        EXPECT_EQ(sceneHit.faceIndex, hit.faceIndex);
        EXPECT_NEAR(sceneHit.uv[0], hit.uv[0], 1e-5f);
    }
    // Other colliders and no collider: (0, 0).
    GameObject& box = Make("Box", {"BoxCollider"});
    for (const Collider* other : {static_cast<const Collider*>(&Get<BoxCollider>(box)), static_cast<const Collider*>(nullptr)})
    {
        const Vector2f uv = CalculateRaycastTexCoord(other, Vector2f(0.2f, 0.3f), Vector3f(0, 0, 0), 0, 0);
        EXPECT_EQ(uv.x, 0.0f);
        EXPECT_EQ(uv.y, 0.0f);
    }
}
