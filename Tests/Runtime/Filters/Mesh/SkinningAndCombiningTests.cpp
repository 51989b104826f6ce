/*
 * Checks skinning and mesh combining against positions worked out separately from the engine. The
 * skinning tests share a rig of three vertices and two bones, whose weights each test chooses, and
 * read back baked vertices, bounds or transform flags. The combining tests feed lists of instances
 * to CombineMeshes and read the target's vertices, indices and submeshes. Refused input is
 * recognised by its logged message together with a target that stayed empty or unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Get takes row, then column, so the offset goes into the fourth column, as for matrices that
// multiply column vectors.
Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 3) = x;
    m.Get(1, 3) = y;
    m.Get(2, 3) = z;
    return m;
}

// Owns a skinned object, its two bones and its mesh for the length of a scope. Bone 1 is posed
// away from its bind pose, so vertices weighted to it move while those of bone 0 stay put.
struct TwoBoneRig
{
    GameObject* object;
    GameObject* bones[2];
    Mesh* mesh;
    SkinnedMeshRenderer* renderer;

    // Takes one influence per vertex, four weights and then four bone indices, so callers pass
    // three entries.
    explicit TwoBoneRig(std::vector<BoneInfluence> skin)
    {
        mesh = NewMesh({{0, 0, 0}, {1.5f, 0, 0}, {2, 0, 0}}, {0, 1, 2});
        mesh->SetBoneWeights(skin.data(), int(skin.size()));
        // A bind pose takes a vertex from mesh space into its bone's space: the vertex at x 1.5 is
        // at 0.5 for bone 1.
        const Matrix4x4f bindposes[2] = {Translation(0, 0, 0), Translation(-1, 0, 0)};
        mesh->SetBindposes(bindposes, 2);
        object = NewGameObject("skinned", {SkinnedMeshRenderer::kClassID});
        renderer = object->QueryComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(PPtr<Mesh>(mesh));
        bones[0] = NewGameObject("bone0");
        bones[1] = NewGameObject("bone1");
        bones[1]->GetTransformPtr()->SetPosition(Vector3f(1, 0, 0));
        // The angle is in radians. After this quarter turn a point (x, 0, 0) in bone 1's space
        // lands at (1, x, 0) in the world.
        bones[1]->GetTransformPtr()->SetRotation(EulerToQuaternion(Vector3f(0, 0, float(M_PI / 2))));
        renderer->SetBones({PPtr<Transform>(bones[0]->GetTransformPtr()), PPtr<Transform>(bones[1]->GetTransformPtr())});
    }
    // The skinned object goes first, while the bones and the mesh its renderer refers to still
    // exist.
    ~TwoBoneRig()
    {
        DestroyGameObject(object);
        DestroyGameObject(bones[0]);
        DestroyGameObject(bones[1]);
        DestroyMesh(mesh);
    }
};
}

TEST(SkinnedMeshRenderer, TwoBonesBendAsComputedIndependently)
{
    TwoBoneRig rig({{{1, 0, 0, 0}, {0, 1, 0, 0}}, {{0.25f, 0.75f, 0, 0}, {0, 1, 0, 0}}, {{0, 1, 0, 0}, {0, 1, 0, 0}}});
    Mesh* baked = NewMesh();
    rig.renderer->BakeMesh(*baked);
    ASSERT_EQ(baked->GetVertexCount(), 3);
    std::vector<Vector3f> positions(3);
    baked->ExtractVertexArray(positions.data());
    // skinning_bend.py
    const Vector3f expected[3] = {{0, 0, 0}, {1.125f, 0.375f, 0}, {1, 1, 0}};
    // Vertex 1 blends both bones: 0.25 * (1.5, 0, 0) + 0.75 * (1, 0.5, 0) = (1.125, 0.375, 0).
    // Vertex 2 belongs to bone 1 alone, where its x is 2 - 1 = 1, which the turn carries to (1, 1,
    // 0).
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(positions[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(positions[i].y, expected[i].y, 1e-5f) << i;
        EXPECT_NEAR(positions[i].z, expected[i].z, 1e-5f) << i;
    }
    std::vector<UInt32> triangles;
    baked->GetTriangles(triangles);
    EXPECT_EQ(triangles, (std::vector<UInt32>{0, 1, 2}));
    // The bounds are the bones' boxes (see the bounds test below), not the baked vertices' own
    // (0..1.125, 0..1).
    EXPECT_NEAR(baked->GetBounds().GetMax().x, 1.5f, 1e-5f);
    EXPECT_NEAR(baked->GetBounds().GetMax().y, 1.0f, 1e-5f);
    EXPECT_NEAR(baked->GetBounds().GetMin().x, 0.0f, 1e-5f);
    DestroyMesh(baked);
}

TEST(SkinnedMeshRenderer, BoneIndicesOutsideTheBonesAreRefused)
{
    // With two bones the valid indices are 0 and 1, so these are the nearest values past either
    // end. One bad vertex is enough to leave the whole bake empty.
    for (int badIndex : {2, -1})
    {
        TestLogCapture log;
        TwoBoneRig rig({{{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {badIndex, 0, 0, 0}}, {{1, 0, 0, 0}, {1, 0, 0, 0}}});
        Mesh* baked = NewMesh();
        rig.renderer->BakeMesh(*baked);
        EXPECT_EQ(baked->GetVertexCount(), 0) << badIndex;
        EXPECT_EQ(log.Count("Number of bind poses doesn't match number of bones in skinned mesh."), 1) << badIndex;
        DestroyMesh(baked);
    }
    TestLogCapture log;
    TwoBoneRig rig({{{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}}});
    // The rig's mesh was given no blend shapes, so even index 0 is out of range and must be
    // reported.
    rig.renderer->SetBlendShapeWeight(0, 1.0f);
    EXPECT_EQ(log.Count("Array index (0) is out of bounds (size=0)"), 1);
}

namespace
{
void ExpectBox(const AABB& box, Vector3f minimum, Vector3f maximum, const char* what)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(box.GetMin()[axis], minimum[axis], 1e-5f) << what << " min " << axis;
        EXPECT_NEAR(box.GetMax()[axis], maximum[axis], 1e-5f) << what << " max " << axis;
    }
}
}

TEST(SkinnedMeshRenderer, BoundsComeFromTheBonesAndFollowThemOnlyWhenAsked)
{
    // Bone 0 moves vertices 0 and 1 ((0..1.5, 0, 0) in its space), bone 1 (bind pose x - 1) moves
    // vertices 1 and 2 ((0.5..1, 0, 0)); bone 1 sits at (1, 0, 0) turned 90 degrees about z, so its
    // box lies at x 1, y 0.5..1. The union is (0, 0, 0)..(1.5, 1, 0).
    TwoBoneRig rig({{{1, 0, 0, 0}, {0, 1, 0, 0}}, {{0.25f, 0.75f, 0, 0}, {0, 1, 0, 0}}, {{0, 1, 0, 0}, {0, 1, 0, 0}}});
    // The rig never sets a box itself, so the first one comes from the bones as they stand at this
    // point.
    ExpectBox(rig.renderer->GetTransformInfo().worldAABB, {0, 0, 0}, {1.5f, 1, 0}, "bones' bounds");
    ExpectBox(rig.renderer->GetLocalBounds(), {0, 0, 0}, {1.5f, 1, 0}, "stored box");

    // The stored box moves with the renderer (the root), not with the bones.
    rig.object->GetTransformPtr()->SetPosition(Vector3f(5, 0, 0));
    // The identity rotation unturns bone 1. The box checked next still reaches y 1, which shows
    // that the bones are not consulted.
    rig.bones[1]->GetTransformPtr()->SetRotation(Quaternionf(0, 0, 0, 1));
    ExpectBox(rig.renderer->GetTransformInfo().worldAABB, {5, 0, 0}, {6.5f, 1, 0}, "stored box moved");

    // Following the bones: bone 1 unturned puts its box at x 1.5..2.
    rig.renderer->SetUpdateWhenOffscreen(true);
    // Bone 0 gives x 0..1.5 and bone 1 gives 1 + 0.5 to 1 + 1, so the union is 0..2. The
    // renderer's own move to x 5 has no part in it.
    ExpectBox(rig.renderer->GetTransformInfo().worldAABB, {0, 0, 0}, {2, 0, 0}, "bones followed");
    // The same box seen from the root at x 5: 0 - 5 = -5 and 2 - 5 = -3.
    ExpectBox(rig.renderer->GetLocalBounds(), {-5, 0, 0}, {-3, 0, 0}, "bones followed, root space");
    // Only bone 0's box drops to y -1; bone 1's stays at y 0, so the union spans -1..0.
    rig.bones[0]->GetTransformPtr()->SetPosition(Vector3f(0, -1, 0));
    rig.renderer->TransformChanged();
    ExpectBox(rig.renderer->GetTransformInfo().worldAABB, {0, -1, 0}, {2, 0, 0}, "bone 0 moved");
}

// A weighted sum of normals turned by different bones gets shorter: two unit normals 90 degrees
// apart, at half weight each, sum to a length of about 0.71. The non-uniform scale flag is
// therefore expected with two or four bones, but not with one.
TEST(SkinnedMeshRenderer, BlendedBonesRenormaliseNormals)
{
    EnsureMeshRuntime();
    QualitySettings* quality = static_cast<QualitySettings*>(
        Object::CreateInstanceOfClass(QualitySettings::kClassID, 0, kMemManager, kCreateObjectDefault));
    SetManagerByIndex(kQualitySettingsSlot, quality);
    // Renderer quality 0 takes its bone count from here, hence the 2 in the first case; qualities
    // 1 and 4 override it.
    quality->GetCurrentForEdit().blendWeights = 2;
    TwoBoneRig rig({{{1, 0, 0, 0}, {0, 1, 0, 0}}, {{0.25f, 0.75f, 0, 0}, {0, 1, 0, 0}}, {{0, 1, 0, 0}, {0, 1, 0, 0}}});
    struct Case { int quality; int bones; bool renormalised; };
    for (const Case& c : {Case{0, 2, true}, Case{1, 1, false}, Case{4, 4, true}})
    {
        rig.renderer->SetQuality(c.quality);
        rig.renderer->TransformChanged();
        EXPECT_EQ(rig.renderer->GetBonesPerVertex(), c.bones) << c.quality;
        EXPECT_EQ((rig.renderer->GetTransformInfo().transformType & kNonUniformScaleTransform) != 0, c.renormalised)
            << c.quality;
    }
    // The slot is emptied before the object is deleted, because rig's destructor runs only after
    // this and must not meet a dangling manager.
    SetManagerByIndex(kQualitySettingsSlot, nullptr);
    DeleteObject(quality);
}

TEST(CombineMeshes, HundredMeshesGiveTheTransformedVertices)
{
    std::vector<Mesh*> sources;
    std::vector<CombineInstance> instances;
    for (int i = 0; i < 100; ++i)
    {
        const float f = float(i);
        Mesh* mesh = NewMesh({{f, 0, 0}, {0, f, 1}, {1, 1, -f}}, {0, 1, 2});
        sources.push_back(mesh);
        CombineInstance instance;
        instance.mesh = mesh;
        // Scale by s and move by (i, -i, 2): expected positions are p * s + t.
        const float s = 1.0f + 0.5f * float(i % 3);
        instance.transform = Translation(f, -f, 2);
        // Instance 7 alone gets a negative x scale. Mirroring turns triangles inside out, so the
        // combiner has to reverse its indices to keep them facing the same way.
        for (int axis = 0; axis < 3; ++axis)
            instance.transform.Get(axis, axis) = (i == 7 && axis == 0) ? -s : s;
        instances.push_back(instance);
    }
    Mesh* target = NewMesh();
    // The first flag merges everything into one submesh, the second applies the instance matrices.
    CombineMeshes(instances, *target, true, true);
    ASSERT_EQ(target->GetVertexCount(), 300);
    std::vector<Vector3f> positions(300);
    target->ExtractVertexArray(positions.data());
    for (int i = 0; i < 100; ++i)
    {
        const float f = float(i), s = 1.0f + 0.5f * float(i % 3), sx = i == 7 ? -s : s;
        const Vector3f inputs[3] = {{f, 0, 0}, {0, f, 1}, {1, 1, -f}};
        for (int v = 0; v < 3; ++v)
        {
            const Vector3f want(inputs[v].x * sx + f, inputs[v].y * s - f, inputs[v].z * s + 2);
            // Exact comparison works because the inputs are whole numbers and the scales multiples
            // of a half, which floats hold without rounding.
            EXPECT_EQ(positions[3 * i + v], want) << i << " " << v;
        }
    }
    std::vector<UInt32> triangles;
    target->GetTriangles(triangles);
    ASSERT_EQ(triangles.size(), 300u);
    // Each source adds three vertices, so instance 5 starts at vertex 15 and its second index is
    // 16. Instance 7 owns 21..23, stored as 23, 22, 21.
    EXPECT_EQ(triangles[3 * 5 + 1], 16u);
    EXPECT_EQ(triangles[3 * 7], 23u) << "a mirrored instance's indices come reversed";
    EXPECT_EQ(triangles[3 * 7 + 2], 21u);
    EXPECT_EQ(target->GetSubMeshCount(), 1);

    // Refilling the same target replaces its contents: the vertex count stays 300, which the
    // positions buffer relies on.
    CombineMeshes(instances, *target, false, false);
    EXPECT_EQ(target->GetSubMeshCount(), 100);
    target->ExtractVertexArray(positions.data());
    EXPECT_EQ(positions[3 * 9 + 2], Vector3f(1, 1, -9)) << "without matrices the vertices are copied";
    for (Mesh* mesh : sources)
        DestroyMesh(mesh);
    DestroyMesh(target);
}

TEST(CombineMeshes, FillsMissingChannelsAndRefusesBadInput)
{
    Mesh* plain = NewMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    Mesh* lit = NewMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    const Vector3f normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    lit->SetNormals(normals, 3);
    const Vector2f uvs[3] = {{0, 0}, {1, 0}, {0, 1}};
    plain->SetUV(0, uvs, 3);
    // Entry 1 is left without a mesh on purpose, between two usable ones.
    std::vector<CombineInstance> instances(3);
    instances[0].mesh = plain;
    // Scale in x and y, offset in z and w: a first UV of (1, 0) becomes (1 * 0.5 + 0.25, 0) =
    // (0.75, 0).
    instances[0].lightmapScaleOffset = Vector4f(0.5f, 0.5f, 0.25f, 0);
    instances[2].mesh = lit;
    Mesh* target = NewMesh();
    {
        TestLogCapture log;
        CombineMeshes(instances, *target, false, true);
        EXPECT_EQ(log.Count("Combine mesh instance 1 is null."), 1);
    }
    ASSERT_EQ(target->GetVertexCount(), 6);
    EXPECT_EQ(target->GetSubMeshCount(), 3);
    // The null instance keeps an empty submesh, so the mesh after it is still submesh 2.
    EXPECT_EQ(target->GetSubMesh(1).indexCount, 0u);
    std::vector<Vector3f> combinedNormals(6);
    target->ExtractNormalArray(combinedNormals.data());
    // Vertices 0..2 come from the mesh without normals and get (0, 1, 0); 3..5 come from the lit
    // one and keep theirs.
    EXPECT_EQ(combinedNormals[0], Vector3f(0, 1, 0));
    EXPECT_EQ(combinedNormals[4], Vector3f(0, 0, 1));
    std::vector<Vector2f> uv2(6);
    target->ExtractUvArray(1, uv2.data());
    EXPECT_EQ(uv2[1], Vector2f(0.75f, 0)) << "second UVs from the first, scaled and offset";

    TestLogCapture log;
    instances[1].mesh = target;
    // Merging would have left one submesh, so the count of 3 below shows that the target was
    // refused before being touched.
    CombineMeshes(instances, *target, true, true);
    EXPECT_EQ(log.Count("Cannot combine into a mesh that is also in the CombineInstances input"), 1);
    EXPECT_EQ(target->GetSubMeshCount(), 3) << "nothing changed";

    // 16-bit indices cannot address more than 65535 vertices.
    std::vector<Vector3f> many(40000, Vector3f(1, 1, 1));
    // Either copy fits by itself; only the sum, 80000 vertices, is past the limit.
    Mesh* big = NewMesh(many, {0, 1, 2});
    std::vector<CombineInstance> twoBig(2);
    twoBig[0].mesh = big;
    twoBig[1].mesh = big;
    Mesh* bigTarget = NewMesh();
    CombineMeshes(twoBig, *bigTarget, true, false);
    EXPECT_EQ(log.Count("more than 65535"), 1);
    EXPECT_EQ(bigTarget->GetVertexCount(), 0);
    // The big mesh served two instances but is one object, so it is listed once.
    for (Mesh* mesh : {plain, lit, target, big, bigTarget})
        DestroyMesh(mesh);
}
