// Skinned cloth: particles that follow a skinned mesh renderer's vertices within their limits,
// simulated in the physics manager's cloth scenes, and the fading of those limits.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

#include "Platform/PhysicsKit/KitCloth.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
constexpr float kStep = 0.02f;

// What the renderer's cloth pass hands over: position and normal of each vertex.
struct SkinVertex
{
    Vector3f position;
    Vector3f normal;
};

struct Rig
{
    GameObject* object = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    SkinnedCloth* cloth = nullptr;
    std::vector<SkinVertex> skinned;  // this frame's skinned vertices, then the simulated ones
};
}

class SkinnedClothTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        time->SetFixedDeltaTime(kStep);
    }
    void TearDown() override
    {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DestroyObjectImmediate(*it);
        objects.clear();
        // The cloth scenes the cloths left empty go at the next frame.
        manager->PrepareRendering();
        PhysicsTest::TearDown();
        for (Mesh* mesh : meshes)
            DestroyObjectImmediate(mesh);
        meshes.clear();
    }

    // A flat square grid of side x side vertices, spacing apart, in the xz plane, normals up.
    Mesh& Grid(int side, float spacing = 0.1f, GfxPrimitiveType topology = kPrimitiveTriangles)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->ResetToDefaults();
        std::vector<Vector3f> positions, normals;
        std::vector<UInt32> triangles;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i)
            {
                positions.push_back(Vector3f(float(i) * spacing, 0, float(j) * spacing));
                normals.push_back(Vector3f(0, 1, 0));
            }
        for (int j = 0; j + 1 < side; ++j)
            for (int i = 0; i + 1 < side; ++i)
            {
                const UInt32 a = UInt32(j * side + i), b = a + 1, c = a + UInt32(side), d = c + 1;
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        mesh->SetVertices(positions.data(), int(positions.size()));
        mesh->SetNormals(normals.data(), int(normals.size()));
        mesh->SetTriangles(triangles.data(), int(triangles.size()), 0, topology, 0);
        mesh->AwakeFromLoad(0);
        meshes.push_back(mesh);
        return *mesh;
    }

    Rig MakeRig(int side, const Vector3f& position = Vector3f(0, 0, 0), GfxPrimitiveType topology = kPrimitiveTriangles)
    {
        Rig rig;
        rig.object = &Make("Skinned", {"SkinnedMeshRenderer", "SkinnedCloth"}, position);
        rig.renderer = &Get<SkinnedMeshRenderer>(*rig.object);
        rig.cloth = &Get<SkinnedCloth>(*rig.object);
        Mesh& mesh = Grid(side, 0.1f, topology);
        rig.renderer->SetSharedMesh(PPtr<Mesh>(&mesh));
        rig.cloth->Create();
        std::vector<Vector3f> positions(size_t(mesh.GetVertexCount()));
        mesh.ExtractVertexArray(positions.data());
        for (const Vector3f& p : positions)
            rig.skinned.push_back(SkinVertex{p, Vector3f(0, 1, 0)});
        return rig;
    }

    // One frame: late updates, the cloth pass handing over the rigs' vertices, the cloth jobs.
    void Frame(std::initializer_list<Rig*> rigs, float dt = kStep)
    {
        now += dt;
        time->SetTime(now);
        for (Rig* rig : rigs)
            if (rig->cloth->GetEnabled())
                rig->cloth->LateUpdate();
        for (Rig* rig : rigs)
            rig->cloth->SetUpSkinnedBuffers(&rig->skinned[0].position, &rig->skinned[0].normal, nullptr, int(sizeof(SkinVertex)),
                                            int(rig->skinned.size()));
        manager->PrepareRendering();
    }

    // Fades the rig's limits fully in.
    void FadeIn(Rig& rig)
    {
        for (int i = 0; i < 8; ++i)
            Frame({&rig});
        ASSERT_EQ(rig.cloth->GetFadeWeight(), 1.0f);
    }

    std::vector<Mesh*> meshes;
    double now = 0.0;
};

TEST_F(SkinnedClothTest, EveryParticleGetsTheDefaultLimitsAndTheFadeScalesWhatReachesTheKit)
{
    Rig rig = MakeRig(10);
    ASSERT_NE(rig.cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(rig.renderer->GetCloth(), rig.cloth);
    EXPECT_EQ(rig.cloth->GetKitCloth()->getNumberOfParticles(), 100u);
    ASSERT_EQ(rig.cloth->GetCoefficients().size(), 100u);
    for (const ClothConstrainCoefficients& c : rig.cloth->GetCoefficients())
    {
        EXPECT_EQ(c.maxDistance, 0.05f);
        EXPECT_EQ(c.maxDistanceBias, 0.0f);
        EXPECT_EQ(c.collisionSphereRadius, 0.5f);
        EXPECT_EQ(c.collisionSphereDistance, 0.0f);
    }

    // Halfway through a fade of 0.2 s: a limit of 0.2 reaches the kit as 0.1 and is kept as 0.2.
    rig.cloth->SetEnabledFading(true, 0.2f);
    Frame({&rig}, 0.1f);
    ASSERT_EQ(rig.cloth->GetFadeWeight(), 0.5f);
    std::vector<ClothConstrainCoefficients> given(100);
    for (ClothConstrainCoefficients& c : given)
        c.maxDistance = 0.2f;
    rig.cloth->SetCoefficients(given.data());
    EXPECT_EQ(rig.cloth->GetCoefficients()[7].maxDistance, 0.2f);
    const std::vector<kit::KitClothConstrainCoefficients>& kit = rig.cloth->GetKitCloth()->getConstrainCoefficients();
    ASSERT_EQ(kit.size(), 100u);
    EXPECT_FLOAT_EQ(kit[7].maxDistance, 0.1f);
    EXPECT_FLOAT_EQ(kit[7].collisionSphereRadius, 0.5f);
    Frame({&rig}, 0.1f);
    EXPECT_EQ(rig.cloth->GetFadeWeight(), 1.0f);
    EXPECT_FLOAT_EQ(kit[7].maxDistance, 0.2f);
}

TEST_F(SkinnedClothTest, FadingOutDisablesTheClothAndFadingInReplacesTheEnablingTime)
{
    Rig rig = MakeRig(4);
    FadeIn(rig);
    rig.cloth->SetEnabledFading(false, 0.0f);
    EXPECT_TRUE(rig.cloth->GetEnabled());
    rig.cloth->LateUpdate();
    EXPECT_EQ(rig.cloth->GetFadeWeight(), 0.0f);
    EXPECT_FALSE(rig.cloth->GetEnabled()) << "disabled in the same update";
    EXPECT_EQ(rig.renderer->GetCloth(), nullptr) << "the renderer draws its plain skin again";
    EXPECT_TRUE(rig.cloth->GetKitCloth()->isSleeping());

    // Enabling fades in over 0.1 s; fading in enables at once with its own time instead.
    rig.cloth->SetEnabledFading(true, 2.0f);
    EXPECT_TRUE(rig.cloth->GetEnabled());
    EXPECT_EQ(rig.renderer->GetCloth(), rig.cloth);
    EXPECT_FALSE(rig.cloth->GetKitCloth()->isSleeping());
    Frame({&rig}, 0.5f);
    EXPECT_FLOAT_EQ(rig.cloth->GetFadeWeight(), 0.25f);

    rig.cloth->SetEnabled(false);
    rig.cloth->SetEnabled(true);
    EXPECT_EQ(rig.cloth->GetFadeWeight(), 0.0f);
    for (int i = 0; i < 4; ++i)
        Frame({&rig}, 0.025f);
    EXPECT_EQ(rig.cloth->GetFadeWeight(), 1.0f) << "0.1 s of frames";

    // Faded out before it faded in at all: its weight is at the target already, and it still goes.
    rig.cloth->SetEnabled(false);
    rig.cloth->SetEnabled(true);
    rig.cloth->SetEnabledFading(false, 0.5f);
    rig.cloth->LateUpdate();
    EXPECT_FALSE(rig.cloth->GetEnabled());
}

// A fade time below 0 moved the weight away from its target for ever (the limits grew without
// bound and a fading-out cloth never went), a NaN one made the weight and every limit the kit got
// NaN. Such a time is refused with an error and the fade goes on over the time it had; the target
// is still taken.
TEST_F(SkinnedClothTest, AFadeTimeBelowZeroOrNaNIsRefusedAndTheFadeStillEnds)
{
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        Rig rig = MakeRig(4);
        FadeIn(rig);
        TestLogCapture log;
        rig.cloth->SetEnabledFading(false, bad);
        EXPECT_EQ(log.Count(std::string("Attempt to set SkinnedCloth.fadeTime to ") + (std::isnan(bad) ? "NaN" : "negative") + " value ignored!"), 1)
            << bad;
        // Over the enabling's 0.1 s.
        Frame({&rig}, 0.05f);
        EXPECT_FLOAT_EQ(rig.cloth->GetFadeWeight(), 0.5f) << bad;
        for (const kit::KitClothConstrainCoefficients& c : rig.cloth->GetKitCloth()->getConstrainCoefficients())
            ASSERT_FLOAT_EQ(c.maxDistance, 0.025f) << bad;
        Frame({&rig}, 0.05f);
        EXPECT_EQ(rig.cloth->GetFadeWeight(), 0.0f) << bad;
        EXPECT_FALSE(rig.cloth->GetEnabled()) << bad;
    }
}

// A world velocity or acceleration scale that is not finite made the acceleration the kit cloth
// got, and so every particle, NaN; so did a limit record's value. Each setter refuses such a value
// with an error and keeps what it had (a record array is refused whole).
TEST_F(SkinnedClothTest, ScalesAndLimitsThatAreNotFiniteAreRefusedAndTheParticlesStaySound)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* property;
        void (*set)(SkinnedCloth&, float bad);
        bool (*kept)(const SkinnedCloth&);
    };
    const Case cases[] = {
        {"worldVelocityScale", [](SkinnedCloth& c, float bad) { c.SetWorldVelocityScale(bad); },
         [](const SkinnedCloth& c) { return c.GetWorldVelocityScale() == 0.5f; }},
        {"worldAccelerationScale", [](SkinnedCloth& c, float bad) { c.SetWorldAccelerationScale(bad); },
         [](const SkinnedCloth& c) { return c.GetWorldAccelerationScale() == 1.0f; }},
        {"coefficients",
         [](SkinnedCloth& c, float bad) {
             std::vector<ClothConstrainCoefficients> limits(c.GetCoefficients().size(), ClothConstrainCoefficients{0.2f, 0.0f, 0.5f, 0.0f});
             limits[3].collisionSphereDistance = bad;
             c.SetCoefficients(limits.data());
         },
         [](const SkinnedCloth& c) { return c.GetCoefficients()[0].maxDistance == 0.05f && c.GetCoefficients()[3].collisionSphereDistance == 0.0f; }},
    };
    for (const Case& c : cases)
        for (float bad : {nan, infinity})
        {
            const std::string name = std::string(c.property) + (std::isnan(bad) ? " NaN" : " infinite");
            Rig rig = MakeRig(4);
            FadeIn(rig);
            TestLogCapture log;
            c.set(*rig.cloth, bad);
            EXPECT_EQ(log.Count(std::string("Attempt to set SkinnedCloth.") + c.property + " to " + (std::isnan(bad) ? "NaN" : "infinite") +
                                " value ignored!"),
                      1)
                << name;
            EXPECT_TRUE(c.kept(*rig.cloth)) << name;
            const std::vector<SkinVertex> skinned = rig.skinned;
            for (int frame = 0; frame < 5; ++frame)
            {
                rig.object->GetTransformPtr()->SetPosition(Vector3f(0.1f * float(frame), 0, 0));
                rig.skinned = skinned;
                Frame({&rig});
            }
            const kit::Vec3 a = rig.cloth->GetKitCloth()->getExternalAcceleration();
            EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z)) << name;
            for (const SkinVertex& v : rig.skinned)
                ASSERT_TRUE(IsFinite(v.position)) << name;
            DestroyObjectImmediate(rig.object);
            objects.pop_back();
        }
}

// A flat cloth at rest under gravity sinks to where its limits stop it: as far as the maximum
// distance allows (less along the normal with a negative bias) or down to its collision sphere.
TEST_F(SkinnedClothTest, ParticlesSinkToTheirLimits)
{
    struct Case
    {
        const char* name;
        ClothConstrainCoefficients limits;
        float sink;
    };
    const Case cases[] = {
        {"distance", {0.05f, 0.0f, 0.0f, 0.0f}, 0.05f},
        {"bias sideways", {0.05f, 0.5f, 0.0f, 0.0f}, 0.05f},
        {"bias along", {0.05f, -0.5f, 0.0f, 0.0f}, 0.025f},
        {"bias flat", {0.05f, -1.0f, 0.0f, 0.0f}, 0.0f},
        {"sphere below", {0.05f, 0.0f, 0.5f, 0.02f}, 0.02f},
        {"default sphere at the vertex", {0.05f, 0.0f, 0.5f, 0.0f}, 0.0f},
        {"pinned", {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases)
    {
        Rig rig = MakeRig(5, Vector3f(1, 2, 3));
        for (SkinVertex& v : rig.skinned)
            v.position.y += 1.0f;
        FadeIn(rig);
        std::vector<ClothConstrainCoefficients> limits(rig.cloth->GetCoefficients().size(), c.limits);
        rig.cloth->SetCoefficients(limits.data());
        const std::vector<SkinVertex> skinned = rig.skinned;
        for (int frame = 0; frame < 30; ++frame)
        {
            rig.skinned = skinned;
            Frame({&rig});
        }
        for (size_t i = 0; i < skinned.size(); ++i)
        {
            EXPECT_NEAR(rig.skinned[i].position.y, skinned[i].position.y - c.sink, 1e-4f) << c.name << " vertex " << i;
            EXPECT_NEAR(rig.skinned[i].position.x, skinned[i].position.x, 1e-4f) << c.name << " vertex " << i;
            EXPECT_NEAR(rig.skinned[i].position.z, skinned[i].position.z, 1e-4f) << c.name << " vertex " << i;
        }
        DestroyObjectImmediate(rig.object);
        objects.pop_back();
    }
}

// Skinned positions that jump about every frame, with random limits per particle: after every
// step each particle lies within its maximum distance and, where the two can hold together,
// outside its collision sphere.
TEST_F(SkinnedClothTest, NoParticleEndsBeyondItsMaximumDistance)
{
    Rig rig = MakeRig(8);
    FadeIn(rig);
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<ClothConstrainCoefficients> limits(rig.cloth->GetCoefficients().size());
    for (size_t i = 0; i < limits.size(); ++i)
    {
        ClothConstrainCoefficients& c = limits[i];
        c.maxDistance = 0.2f * unit(random);
        c.maxDistanceBias = i % 3 == 0 ? 2.0f * unit(random) - 1.0f : 0.0f;
        c.collisionSphereRadius = i % 2 == 0 ? 0.3f * unit(random) : 0.0f;
        c.collisionSphereDistance = 0.1f * unit(random) - 0.02f;
    }
    rig.cloth->SetCoefficients(limits.data());
    rig.cloth->SetRandomAcceleration(Vector3f(30, 30, 30));
    const std::vector<SkinVertex> rest = rig.skinned;
    int spheresChecked = 0;
    for (int frame = 0; frame < 40; ++frame)
    {
        const float t = float(frame) * 0.7f;
        const Vector3f offset(0.3f * std::sin(t), 0.2f * std::cos(1.3f * t), 0.1f * std::sin(2.1f * t));
        const Vector3f normal = Normalize(Vector3f(0.4f * std::sin(t), 1.0f, 0.3f * std::cos(t)));
        std::vector<SkinVertex> target = rest;
        for (SkinVertex& v : target)
        {
            v.position += offset;
            v.normal = normal;
        }
        rig.skinned = target;
        Frame({&rig});
        for (size_t i = 0; i < target.size(); ++i)
        {
            const ClothConstrainCoefficients& c = limits[i];
            const float distance = Magnitude(rig.skinned[i].position - target[i].position);
            ASSERT_LE(distance, c.maxDistance * (1.0f + 1e-5f) + 1e-6f) << "frame " << frame << " vertex " << i;
            // The sphere's surface passes collisionSphereDistance behind the vertex; it can be
            // kept out of when that distance is not negative (exactly so for an unbiased distance).
            if (c.collisionSphereRadius > 0.0f && c.collisionSphereDistance >= 0.0f && c.maxDistanceBias == 0.0f)
            {
                const Vector3f centre = target[i].position - normal * (c.collisionSphereDistance + c.collisionSphereRadius);
                ASSERT_GE(Magnitude(rig.skinned[i].position - centre), c.collisionSphereRadius * (1.0f - 1e-4f))
                    << "frame " << frame << " vertex " << i;
                ++spheresChecked;
            }
        }
    }
    EXPECT_GT(spheresChecked, 100);
}

TEST_F(SkinnedClothTest, TheRootsMotionReachesTheExternalAcceleration)
{
    Rig rig = MakeRig(4);
    FadeIn(rig);
    rig.cloth->SetExternalAcceleration(Vector3f(0, 1, 0));
    const kit::KitCloth& kit = *rig.cloth->GetKitCloth();
    auto lateUpdate = [&](const Vector3f& rootPosition) {
        rig.object->GetTransformPtr()->SetPosition(rootPosition);
        now += kStep;
        time->SetTime(now);
        rig.cloth->LateUpdate();
        const kit::Vec3 a = kit.getExternalAcceleration();
        return Vector3f(a.x, a.y, a.z);
    };
    struct Expected
    {
        Vector3f root;
        Vector3f acceleration;
    };
    // The root moves at 5 m/s along x for two frames, then stops: v = -5 x, a = (v_prev - v) / dt
    // and the acceleration is c + v |v| 0.5 - a.
    const Expected expected[] = {
        {{0, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {0, 1, 0}},
        {{0.1f, 0, 0}, {-12.5f - 250.0f, 1, 0}},
        {{0.2f, 0, 0}, {-12.5f, 1, 0}},
        {{0.2f, 0, 0}, {250.0f, 1, 0}},
        {{0.2f, 0, 0}, {0, 1, 0}},
    };
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const Vector3f a = lateUpdate(expected[i].root);
        EXPECT_NEAR(a.x, expected[i].acceleration.x, 0.05f) << i;
        EXPECT_NEAR(a.y, expected[i].acceleration.y, 1e-4f) << i;
        EXPECT_NEAR(a.z, expected[i].acceleration.z, 1e-4f) << i;
    }
}

// Three draws of the shared generator per late update while a kit cloth exists (the draws
// themselves are checked against a Python port with the cloth base), none without one.
TEST_F(SkinnedClothTest, TheRandomPartTakesThreeDrawsPerUpdateOnlyWithAKitCloth)
{
    Rig rig = MakeRig(4);
    FadeIn(rig);
    rig.cloth->SetRandomAcceleration(Vector3f(2, 0, -4));
    Cloth::Random expected = Cloth::GetRandom();
    const float u[3] = {expected.Draw(), expected.Draw(), expected.Draw()};
    now += kStep;
    time->SetTime(now);
    rig.cloth->LateUpdate();
    EXPECT_EQ(Cloth::GetRandom().w, expected.w);
    EXPECT_EQ(Cloth::GetRandom().x, expected.x);
    const kit::Vec3 a = rig.cloth->GetKitCloth()->getExternalAcceleration();
    EXPECT_FLOAT_EQ(a.x, 2.0f * (1.0f - 2.0f * u[0]));
    EXPECT_EQ(a.y, 0.0f);
    EXPECT_FLOAT_EQ(a.z, -4.0f * (1.0f - 2.0f * u[2]));
    (void)u[1];

    GameObject& alone = Make("Alone", {"SkinnedCloth"});
    const Cloth::Random before = Cloth::GetRandom();
    Get<SkinnedCloth>(alone).LateUpdate();
    EXPECT_EQ(Cloth::GetRandom().w, before.w) << "no kit cloth, no draw";
}

TEST_F(SkinnedClothTest, ClothScenesAreFilledByFewestParticlesAndReleasedWhenEmpty)
{
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    const size_t slots = processors < 2 ? 1u : size_t(std::min(4 * processors, 32L));
    ASSERT_EQ(GetClothScenes().size(), slots);
    // Every scene a cloth of 9 particles, except one of 4; two more cloths go to the small one.
    const size_t small = slots / 2;
    std::vector<Rig> rigs;
    for (size_t i = 0; i < slots; ++i)
    {
        rigs.push_back(MakeRig(i == small ? 2 : 3));
        ASSERT_NE(rigs.back().cloth->GetKitCloth(), nullptr);
        EXPECT_EQ(GetClothScenes()[i]->getNbCloths(), 1) << i;
        EXPECT_TRUE(GetClothScenes()[i]->isClothOnly());
    }
    const int scenesBefore = GetPhysicsSDK()->getNbScenes();
    Rig extra = MakeRig(2);
    EXPECT_EQ(GetClothScenes()[small]->getNbCloths(), 2);
    Rig another = MakeRig(2);
    EXPECT_EQ(GetClothScenes()[small]->getNbCloths(), 3) << "8 particles against 9 elsewhere";
    EXPECT_EQ(GetPhysicsSDK()->getNbScenes(), scenesBefore);

    // A cloth scene holds no actors.
    kit::KitActorDesc actor;
    EXPECT_EQ(GetClothScenes()[0]->createActor(actor), nullptr);

    // A scene left without cloths goes at the next frame; the slot is made again when asked.
    rigs[0].object->Deactivate(kNormalDeactivate);
    EXPECT_EQ(GetClothScenes()[0]->getNbCloths(), 0);
    Frame({});
    EXPECT_EQ(GetClothScenes()[0], nullptr);
    EXPECT_EQ(GetPhysicsSDK()->getNbScenes(), scenesBefore - 1);
    rigs[0].object->Activate();
    EXPECT_NE(GetClothScenes()[0], nullptr);
    EXPECT_EQ(GetClothScenes()[0]->getNbCloths(), 1);
}

TEST_F(SkinnedClothTest, TheRendererPausesItsClothWhileInvisible)
{
    Rig rig = MakeRig(4);
    ASSERT_EQ(rig.cloth->GetPauseCount(), 0);
    rig.renderer->BecameVisibleNotification();
    EXPECT_EQ(rig.cloth->GetPauseCount(), 0) << "a count of 0 is not lowered";
    rig.renderer->BecameInvisibleNotification();
    EXPECT_EQ(rig.cloth->GetPauseCount(), 1);
    EXPECT_TRUE(rig.cloth->GetKitCloth()->isSleeping());
    rig.renderer->BecameVisibleNotification();
    EXPECT_EQ(rig.cloth->GetPauseCount(), 0);
    EXPECT_FALSE(rig.cloth->GetKitCloth()->isSleeping());
}

// The simulated vertices go back only into the buffers of the same frame's pass: they belong to
// the renderer, which may have freed them by the next frame.
TEST_F(SkinnedClothTest, TheBuffersOfAPassAreNotWrittenInALaterFrame)
{
    Rig rig = MakeRig(4);
    FadeIn(rig);
    std::vector<SkinVertex> left = rig.skinned;
    rig.cloth->SetUpSkinnedBuffers(&left[0].position, &left[0].normal, nullptr, int(sizeof(SkinVertex)), int(left.size()));
    for (SkinVertex& v : left)
        v.position = Vector3f(100, 100, 100);
    now += kStep;
    time->SetTime(now);
    manager->PrepareRendering();
    EXPECT_NE(left[0].position.x, 100.0f) << "written by the frame's job";
    for (SkinVertex& v : left)
        v.position = Vector3f(100, 100, 100);
    now += kStep;
    time->SetTime(now);
    manager->PrepareRendering();
    for (const SkinVertex& v : left)
        ASSERT_EQ(v.position.x, 100.0f);
}

TEST_F(SkinnedClothTest, WithoutASkinnedMeshRendererNothingHappens)
{
    GameObject& object = Make("Alone", {"SkinnedCloth"});
    SkinnedCloth& cloth = Get<SkinnedCloth>(object);
    TestLogCapture log;
    EXPECT_FALSE(cloth.Create());
    EXPECT_EQ(cloth.GetKitCloth(), nullptr);
    for (kit::KitScene* scene : GetClothScenes())
        EXPECT_EQ(scene, nullptr) << "no scene asked for";
    cloth.SetEnabledFading(false, 0.0f);
    now += kStep;
    time->SetTime(now);
    cloth.LateUpdate();
    EXPECT_FALSE(cloth.GetEnabled());
    cloth.SetEnabled(true);
    manager->PrepareRendering();
    EXPECT_TRUE(cloth.GetCoefficients().empty());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SkinnedClothTest, AMeshSwapRebuildsTheClothAtTheNextPass)
{
    Rig rig = MakeRig(4);
    ASSERT_EQ(rig.cloth->GetKitCloth()->getNumberOfParticles(), 16u);
    Mesh& bigger = Grid(6);
    rig.renderer->SetSharedMesh(PPtr<Mesh>(&bigger));
    std::vector<Vector3f> positions(36);
    bigger.ExtractVertexArray(positions.data());
    rig.skinned.clear();
    for (const Vector3f& p : positions)
        rig.skinned.push_back(SkinVertex{p, Vector3f(0, 1, 0)});
    Frame({&rig});
    ASSERT_NE(rig.cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(rig.cloth->GetKitCloth()->getNumberOfParticles(), 36u);
    EXPECT_EQ(rig.cloth->GetCoefficients().size(), 36u);
}

// The whole frame on the engine's device (headless Mesa): the renderer's cloth pass skins into
// its CPU buffer in cloth space, the cloth job simulates, and what reaches the buffer for the
// upload is in the space of the turned root.
class SkinnedClothRenderingTest : public SkinnedClothTest
{
protected:
    void SetUp() override
    {
        SkinnedClothTest::SetUp();
        ASSERT_TRUE(m_Context.Create(16, 16)) << "no headless EGL context";
        GetGfxDevicePlatform().describeContext = [](int& apiVersion, int& width, int& height) {
            apiVersion = 2;
            width = height = 16;
            return true;
        };
        ASSERT_TRUE(InitializeGfxDevice());
    }
    void TearDown() override
    {
        SkinnedClothTest::TearDown();
        DestroyGfxDevice();
        GetGfxDevicePlatform().describeContext = nullptr;
        m_Context.Destroy();
    }
    // One bone, the renderer's own transform, turned a quarter about z: world -y is root -x.
    void SkinToTurnedRoot(Rig& rig)
    {
        Transform& root = *rig.object->GetTransformPtr();
        root.SetRotation(EulerToQuaternion(Vector3f(0, 0, float(M_PI / 2))));
        Mesh& mesh = *rig.renderer->GetMesh();
        const std::vector<BoneInfluence> skin(size_t(mesh.GetVertexCount()), BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
        mesh.SetBoneWeights(skin.data(), int(skin.size()));
        Matrix4x4f bindpose;
        bindpose.SetIdentity();
        mesh.SetBindposes(&bindpose, 1);
        rig.renderer->SetBones({PPtr<Transform>(&root)});
        rig.renderer->BecameVisibleNotification();
        ASSERT_TRUE(rig.renderer->IsInSkinList());
    }

    EGLTestContext m_Context;
};

TEST_F(SkinnedClothRenderingTest, TheSimulatedVerticesReachTheRenderersBufferInTheRootsSpace)
{
    Rig rig = MakeRig(5, Vector3f(2, 1, 0));
    SkinToTurnedRoot(rig);
    Mesh& mesh = *rig.renderer->GetMesh();

    std::vector<ClothConstrainCoefficients> limits(25, ClothConstrainCoefficients{0.05f, 0.0f, 0.0f, 0.0f});
    rig.cloth->SetCoefficients(limits.data());
    const VertexData& data = mesh.GetVertexData();
    const size_t stride = data.GetStream(0).stride;
    std::vector<Vector3f> local(25);
    mesh.ExtractVertexArray(local.data());
    auto position = [&](size_t i) {
        Vector3f p;
        std::memcpy(&p, &rig.renderer->GetClothSkinBuffer()[i * stride], sizeof(p));
        return p;
    };

    // A first frame takes no time, so nothing steps: the skin still leaves cloth space.
    time->SetTime(now);
    manager->PrepareRendering();
    ASSERT_EQ(rig.renderer->GetClothSkinBuffer().size(), stride * 25u);
    for (size_t i = 0; i < 25; ++i)
    {
        EXPECT_NEAR(position(i).x, local[i].x, 1e-5f) << i;
        EXPECT_NEAR(position(i).y, local[i].y, 1e-5f) << i;
        EXPECT_NEAR(position(i).z, local[i].z, 1e-5f) << i;
    }

    for (int frame = 0; frame < 40; ++frame)
    {
        now += kStep;
        time->SetTime(now);
        rig.cloth->LateUpdate();
        manager->PrepareRendering();
    }
    ASSERT_EQ(rig.cloth->GetFadeWeight(), 1.0f);
    const std::vector<UInt8>& buffer = rig.renderer->GetClothSkinBuffer();
    ASSERT_EQ(buffer.size(), stride * 25u);
    for (size_t i = 0; i < 25; ++i)
    {
        Vector3f p, n;
        std::memcpy(&p, &buffer[i * stride], sizeof(p));
        std::memcpy(&n, &buffer[i * stride + data.GetChannel(kShaderChannelNormal).offset], sizeof(n));
        // Sunk by the maximum distance along world -y, which is the root's -x.
        EXPECT_NEAR(p.x, local[i].x - 0.05f, 1e-4f) << i;
        EXPECT_NEAR(p.y, local[i].y, 1e-4f) << i;
        EXPECT_NEAR(p.z, local[i].z, 1e-4f) << i;
        // A flat cloth's normal is the root's y axis again.
        EXPECT_NEAR(std::fabs(n.y), 1.0f, 1e-4f) << i;
    }
}

// A mesh of lines makes no kit cloth, yet the renderer still hands its skin to the cloth: the
// frames draw that skin, in the root's space, never the mesh's rest vertices nor the skin turned
// twice.
TEST_F(SkinnedClothRenderingTest, AMeshThatMakesNoClothIsDrawnAsItsSkin)
{
    TestLogCapture log;
    Rig rig = MakeRig(5, Vector3f(2, 1, 0), kPrimitiveLines);
    ASSERT_EQ(rig.cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(rig.renderer->GetCloth(), rig.cloth);
    SkinToTurnedRoot(rig);
    Mesh& mesh = *rig.renderer->GetMesh();
    const size_t stride = mesh.GetVertexData().GetStream(0).stride;
    std::vector<Vector3f> local(25);
    mesh.ExtractVertexArray(local.data());
    for (int frame = 0; frame < 3; ++frame)
    {
        now += kStep;
        time->SetTime(now);
        rig.cloth->LateUpdate();
        manager->PrepareRendering();
        const std::vector<UInt8>& buffer = rig.renderer->GetClothSkinBuffer();
        ASSERT_EQ(buffer.size(), stride * 25u);
        for (size_t i = 0; i < 25; ++i)
        {
            Vector3f p;
            std::memcpy(&p, &buffer[i * stride], sizeof(p));
            EXPECT_NEAR(Magnitude(p - local[i]), 0.0f, 1e-5f) << frame << " " << i;
        }
    }
}

// The saved form, packed by Python's struct from the documented field order: the behaviour
// (m_GameObject, m_Enabled), the cloth's parameters, the two world scales and the coefficients.
TEST_F(SkinnedClothTest, SavedFormReadsAndRewritesByteIdentical)
{
    const std::string hex = RunPython(R"(import struct
data = struct.pack('<iiB3x', 0, 0, 1)
data += struct.pack('<ffffBB2x3f3f', 0.5, 0.75, 0.125, 0.3, 1, 0, 1, -2, 3, 0.5, 0, 0.25)
data += struct.pack('<ff', 0.8, 2.5)
coefficients = [(0.1, 0.5, 0.2, 0.05), (0.0, -1.0, 0.0, 0.0), (0.3, 0.0, 1.5, -0.25)]
data += struct.pack('<i', len(coefficients)) + b''.join(struct.pack('<4f', *c) for c in coefficients)
print(data.hex())
)");
    ASSERT_FALSE(hex.empty());
    Object* object = ReadAndRewrite("SkinnedCloth", HexBytes(hex.substr(0, hex.find('\n'))));
    ASSERT_NE(object, nullptr);
    const SkinnedCloth& cloth = *static_cast<SkinnedCloth*>(object);
    EXPECT_FLOAT_EQ(cloth.GetStretchingStiffness(), 0.75f);
    EXPECT_FLOAT_EQ(cloth.GetThickness(), 0.3f);
    EXPECT_EQ(cloth.GetExternalAcceleration(), Vector3f(1, -2, 3));
    EXPECT_FLOAT_EQ(cloth.GetWorldVelocityScale(), 0.8f);
    EXPECT_FLOAT_EQ(cloth.GetWorldAccelerationScale(), 2.5f);
    ASSERT_EQ(cloth.GetCoefficients().size(), 3u);
    EXPECT_FLOAT_EQ(cloth.GetCoefficients()[0].collisionSphereDistance, 0.05f);
    EXPECT_FLOAT_EQ(cloth.GetCoefficients()[1].maxDistanceBias, -1.0f);
    EXPECT_FLOAT_EQ(cloth.GetCoefficients()[2].collisionSphereRadius, 1.5f);
    DeleteObject(object);
}
