// Particles colliding with planes placed by transforms and with the physics world: the contact,
// the mirrored and damped response, the life each hit takes and the kill, against a Python port
// of the bounce; the ray budget of reduced qualities and the voxel cache that serves the rest.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Filters/Mesh/SegmentBounds.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"

namespace
{
ParticleSystemScriptParticle Moving(const Vector3f& position, const Vector3f& velocity, float lifetime = 100.0f,
                                    float startLifetime = 100.0f)
{
    ParticleSystemScriptParticle record{};
    record.position = position;
    record.velocity = velocity;
    record.size = 0.1f;
    record.lifetime = lifetime;
    record.startLifetime = startLifetime;
    record.color = ColorRGBA32(255, 255, 255, 255);
    record.randomSeed = 99u;
    return record;
}

// One step of dt, then the bounce on the plane through q with up axis n (radius 0.01), in numpy.
const char* const kBounce = R"(
def step(p, v, q, n, bounce, dampen, dt=0.02, r=0.01):
    p = np.array(p, float); v = np.array(v, float); q = np.array(q, float); n = np.array(n, float)
    n = n / np.linalg.norm(n); d = -n.dot(q)
    p = p + v * dt
    g = n.dot(p) + d
    if g <= r and n.dot(v) != 0:
        c = p + v * (-(g - r) / n.dot(v))
        f = ((p - c) - 2 * n * n.dot(p - c)) * (1 - dampen); p = c + f - (1 - bounce) * n * n.dot(f)
        f = (v - 2 * n * n.dot(v)) * (1 - dampen); v = f - (1 - bounce) * n * n.dot(f)
    print(*p, *v)
)";
}

class ParticleCollisionTest : public ParticleTest
{
protected:
    Transform& Plane(const Vector3f& position, const Quaternionf& rotation = Quaternionf(0, 0, 0, 1))
    {
        Transform& transform = *Make("Plane", {}, position).GetTransformPtr();
        transform.SetRotation(rotation);
        return transform;
    }
    // A box 8 wide whose top is at y 0.5, at z along, and a system colliding with the world at
    // a reduced quality within a budget of rays a frame.
    ParticleSystem& OverABox(const char* name, float along, int collisionQuality, int budget, bool local = false,
                             const Vector3f& position = Vector3f(0, 0, 0))
    {
        GameObject& box = Make(name, {"BoxCollider"}, Vector3f(0, 0, along));
        box.QueryComponent<BoxCollider>()->SetSize(Vector3f(8, 1, 8));
        quality->GetCurrentForEdit().particleRaycastBudget = budget;
        return MakeSystem(name, [&](ParticleSystem& s) {
            QuietSystem(s);
            s.GetSettings().moveWithTransform = local;
            s.collision.enabled = true;
            s.collision.type = 1;
            s.collision.quality = collisionQuality;
        }, position);
    }
    ParticleSystem& Colliding(const char* name, Transform& plane, float bounce, float dampen, int field = 0)
    {
        return MakeSystem(name, [&](ParticleSystem& s) {
            QuietSystem(s);
            s.GetSettings().moveWithTransform = false;
            s.collision.enabled = true;
            s.collision.planes[field] = PPtr<Transform>(&plane);
            s.collision.bounce = bounce;
            s.collision.dampen = dampen;
        });
    }
};

TEST_F(ParticleCollisionTest, BouncesMatchThePythonPort)
{
    struct Case
    {
        const char* name;
        Vector3f planeAt;
        float angle; // about z, degrees
        Vector3f position, velocity;
        float bounce, dampen;
        int field;
    };
    const Case cases[] = {
        {"mirrored", Vector3f(0, 0, 0), 0, Vector3f(0, 0.025f, 0), Vector3f(0, -1, 0), 1, 0, 0},
        {"slides", Vector3f(0, 0, 0), 0, Vector3f(0, 0.025f, 0), Vector3f(0.5f, -1, 0), 0, 0, 1},
        {"doubled", Vector3f(0, 0, 0), 0, Vector3f(0, 0.025f, 0), Vector3f(0, -1, 0.25f), 2, 0, 2},
        {"damped", Vector3f(0, 0, 0), 0, Vector3f(0, 0.03f, 0), Vector3f(0.3f, -2, 0), 1, 0.5f, 3},
        {"tilted", Vector3f(1, 2, 0), 30, Vector3f(1, 2.05f, 0), Vector3f(0.4f, -3, 0.2f), 1, 0.25f, 5},
        {"missed", Vector3f(0, 0, 0), 0, Vector3f(0, 0.5f, 0), Vector3f(0, -1, 0), 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        const float half = c.angle * 3.14159265f / 360.0f;
        Transform& plane = Plane(c.planeAt, Quaternionf(0, 0, std::sin(half), std::cos(half)));
        ParticleSystem& system = Colliding(c.name, plane, c.bounce, c.dampen, c.field);
        system.EmitParticle(Moving(c.position, c.velocity));
        Frame(0.02f);
        const Vector3f up = plane.TransformDirection(Vector3f(0, 1, 0));
        std::ostringstream script;
        script << kBounce << "step([" << c.position.x << "," << c.position.y << "," << c.position.z << "], ["
               << c.velocity.x << "," << c.velocity.y << "," << c.velocity.z << "], [" << c.planeAt.x << ","
               << c.planeAt.y << "," << c.planeAt.z << "], [" << up.x << "," << up.y << "," << up.z << "], " << c.bounce
               << ", " << c.dampen << ")\n";
        const std::vector<double> expected = RunNumpy(script.str());
        ASSERT_EQ(expected.size(), 6u) << c.name;
        const ParticleSystemParticles& ps = system.GetParticles();
        ASSERT_EQ(ps.GetCount(), 1) << c.name;
        for (int a = 0; a < 3; ++a)
        {
            EXPECT_NEAR(ps.position[0][a], expected[a], 2e-5) << c.name << " position " << a;
            EXPECT_NEAR(ps.velocity[0][a], expected[3 + a], 2e-5) << c.name << " velocity " << a;
        }
    }
}

TEST_F(ParticleCollisionTest, TheWorkedBounceOfAFallingParticle)
{
    ParticleSystem& system = Colliding("Worked", Plane(Vector3f(0, 0, 0)), 1, 0);
    // After the step it is at 0.005, within the radius 0.01 of the ground.
    system.EmitParticle(Moving(Vector3f(0, 0.025f, 0), Vector3f(0, -1, 0)));
    Frame(0.02f);
    const ParticleSystemParticles& ps = system.GetParticles();
    EXPECT_NEAR(ps.position[0].y, 0.015f, 1e-5);
    EXPECT_NEAR(ps.velocity[0].y, 1.0f, 1e-6);
    EXPECT_TRUE(system.GetState().collisionPlanes.empty()) << "the planes are freed after the update";
}

TEST_F(ParticleCollisionTest, HitsTakeLifeAndSlowParticlesDie)
{
    // Between a floor and a ceiling 0.1 above it a particle at speed 5 hits one every 0.02 s.
    Transform& floor = Plane(Vector3f(0, 0, 0));
    Transform& ceiling = Plane(Vector3f(0, 0.1f, 0), Quaternionf(1, 0, 0, 0));
    ParticleSystem& system = MakeSystem("Loss", [&](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().moveWithTransform = false;
        s.collision.enabled = true;
        s.collision.planes[1] = PPtr<Transform>(&floor);
        s.collision.planes[4] = PPtr<Transform>(&ceiling);
        s.collision.energyLossOnCollision = 0.5f;
    });
    system.EmitParticle(Moving(Vector3f(0, 0.09f, 0), Vector3f(0, -5, 0), 3.0f, 4.0f));
    int frames = 0;
    std::vector<float> lives;
    while (system.GetParticleCount() > 0 && frames < 20)
    {
        lives.push_back(system.GetParticles().lifetime[0]);
        Frame(0.02f);
        ++frames;
    }
    ASSERT_EQ(system.GetParticleCount(), 0) << "killed by its hits";
    // The floor in the first step, the ceiling in the second: each hit takes 2 s of the 3 left
    // (and each step its 0.02), so the first leaves 0.98 and the second kills.
    ASSERT_EQ(frames, 2);
    EXPECT_NEAR(lives[1], 0.98f, 1e-5f);

    // Dampen 1 stops a particle on the contact; a kill speed takes it.
    ParticleSystem& stopped = Colliding("Stopped", floor, 1, 1);
    stopped.collision.minKillSpeed = 0.1f;
    stopped.EmitParticle(Moving(Vector3f(0, 0.025f, 0), Vector3f(0, -1, 0)));
    Frame(0.02f);
    EXPECT_EQ(stopped.GetParticleCount(), 0);
    ParticleSystem& resting = Colliding("Resting", floor, 1, 1);
    resting.EmitParticle(Moving(Vector3f(0, 0.025f, 0), Vector3f(0, -1, 0)));
    Frame(0.02f);
    ASSERT_EQ(resting.GetParticleCount(), 1);
    EXPECT_NEAR(resting.GetParticles().position[0].y, 0.01f, 1e-6) << "on the contact point";
    EXPECT_EQ(resting.GetParticles().velocity[0], Vector3f(0, 0, 0));
}

TEST_F(ParticleCollisionTest, PlanesAreTakenIntoALocalSimulation)
{
    // The emitter stands 5 above a world floor: in its space the floor is at y -5.
    Transform& floor = Plane(Vector3f(0, 0, 0));
    ParticleSystem& system = MakeSystem("Local", [&](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().moveWithTransform = true;
        s.collision.enabled = true;
        s.collision.planes[2] = PPtr<Transform>(&floor);
    }, Vector3f(3, 5, 0));
    system.EmitParticle(Moving(Vector3f(0, -4.975f, 0), Vector3f(0, -1, 0)));
    Frame(0.02f);
    const ParticleSystemParticles& ps = system.GetParticles();
    EXPECT_NEAR(ps.position[0].y, -4.985f, 1e-4);
    EXPECT_NEAR(ps.velocity[0].y, 1.0f, 1e-5);
}

TEST_F(ParticleCollisionTest, WorldHitsOnABoxReflectAnalyticallyAndEqualSingleRays)
{
    // A box whose top is the plane y 0.5, tilted in the second case by 20 degrees about z.
    struct Case
    {
        const char* name;
        float degrees;
        bool local;
        Vector3f position, velocity; // after the step, with the particle inside the box
    };
    const Case cases[] = {
        {"flat", 0, false, Vector3f(0.1f, 0.4f, 0), Vector3f(0.5f, -10, 0)},
        {"tilted", 20, false, Vector3f(0, 0.35f, 0.1f), Vector3f(-1, -20, 0.5f)},
        {"local", 0, true, Vector3f(0.1f, 0.4f, 0), Vector3f(0.5f, -10, 0)},
    };
    float along = 0.0f;
    for (Case c : cases)
    {
        // Each case's box well apart from the others (they stay until the end of the test).
        along += 20.0f;
        c.position.z += along;
        GameObject& box = Make(c.name, {"BoxCollider"}, Vector3f(0, 0, along));
        const float half = c.degrees * 3.14159265f / 360.0f;
        box.GetTransformPtr()->SetRotation(Quaternionf(0, 0, std::sin(half), std::cos(half)));
        box.QueryComponent<BoxCollider>()->SetSize(Vector3f(4, 1, 4));
        // A local system 2 along x: its particles are given in its space.
        const Vector3f offset = c.local ? Vector3f(2, 0, along) : Vector3f(0, 0, 0);
        ParticleSystem& system = MakeSystem(c.name, [&](ParticleSystem& s) {
            QuietSystem(s);
            s.GetSettings().moveWithTransform = c.local;
            s.collision.enabled = true;
            s.collision.type = 1;
        }, offset);
        const Vector3f before = c.position - c.velocity * 0.02f;
        system.EmitParticle(Moving(before - offset, c.velocity));
        Frame(0.02f);
        // The same ray cast alone.
        NativeRaycastHit single;
        const Vector3f motion = c.velocity * 0.02f;
        const float length = std::sqrt(Dot(motion, motion));
        ASSERT_TRUE(manager->Raycast(before, motion / length, length, single, 0xFFFFFFFFu)) << c.name;
        const Vector3f up(-std::sin(2 * half), std::cos(2 * half), 0);
        EXPECT_NEAR(Dot(single.normal, up), 1.0f, 1e-4) << c.name;
        EXPECT_NEAR(Dot(single.point - Vector3f(0, 0, along), up), 0.5f, 1e-4) << c.name << " the top face";
        std::ostringstream script;
        // The batch gives the same hit, naming the box's collider; a too short ray finds nothing.
        IRaycast* batch = GetRaycastInterface();
        ASSERT_NE(batch, nullptr);
        const RaycastSegment segments[2] = {{7u, before, c.position}, {8u, before, before + Vector3f(0, -1e-7f, 0)}};
        std::vector<RaycastBatchHit> hits;
        batch->RaycastBatch(segments, 2, 0xFFFFFFFFu, hits);
        ASSERT_EQ(hits.size(), 1u) << c.name;
        EXPECT_EQ(hits[0].segment, 7u);
        EXPECT_EQ(hits[0].point, single.point);
        EXPECT_EQ(hits[0].normal, single.normal);
        EXPECT_EQ(hits[0].colliderInstanceID, box.QueryComponent<BoxCollider>()->GetInstanceID());
        // The response reflects about the plane of the single ray's hit.
        script.precision(9);
        script << "n = np.array([" << single.normal.x << "," << single.normal.y << "," << single.normal.z << "])\n"
               << "d = -n.dot([" << single.point.x << "," << single.point.y << "," << single.point.z << "])\n"
               << "p = np.array([" << c.position.x << "," << c.position.y << "," << c.position.z << "])\n"
               << "v = np.array([" << c.velocity.x << "," << c.velocity.y << "," << c.velocity.z << "])\n"
               << "s = v * 0.02; J = n.dot(s); t = -(d + n.dot(p - s)) / J; cp = (p - s) + s * t + n * 1e-5\n"
               << "r = (p - cp) - 2 * n * n.dot(p - cp); print(*(cp + r), *(v - 2 * n * n.dot(v)))\n";
        const std::vector<double> expected = RunNumpy(script.str());
        ASSERT_EQ(expected.size(), 6u) << c.name;
        const ParticleSystemParticles& ps = system.GetParticles();
        ASSERT_EQ(ps.GetCount(), 1) << c.name;
        for (int a = 0; a < 3; ++a)
        {
            EXPECT_NEAR(ps.position[0][a] + offset[a], expected[a], 1e-4) << c.name << " position " << a;
            EXPECT_NEAR(ps.velocity[0][a], expected[3 + a], 1e-4) << c.name << " velocity " << a;
        }
    }
}

TEST_F(ParticleCollisionTest, WorldHitsBecomeEventsReadAfterTheFrameEnds)
{
    // Three particles hit box A and two box B; the events are sorted by receiver and readable
    // once the frame has ended.
    GameObject& a = Make("EventsA", {"BoxCollider"}, Vector3f(0, 0, -60));
    GameObject& b = Make("EventsB", {"BoxCollider"}, Vector3f(10, 0, -60));
    for (GameObject* box : {&a, &b})
        box->QueryComponent<BoxCollider>()->SetSize(Vector3f(4, 1, 4));
    ParticleSystem& system = MakeSystem("Events", [&](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().moveWithTransform = false;
        s.collision.enabled = true;
        s.collision.type = 1;
        s.collision.collisionMessages = true;
    });
    const Vector3f velocity(0, -10, 0);
    const float xs[5] = {10.0f, 0.0f, 10.5f, 0.5f, -0.5f};
    for (float x : xs)
        system.EmitParticle(Moving(Vector3f(x, 0.6f, -60), velocity));
    Frame(0.02f);
    const ParticleCollisionEvents& events = system.GetParticles().collisionEvents;
    ASSERT_EQ(events.ReadableCount(), 5);
    const int idA = a.QueryComponent<BoxCollider>()->GetInstanceID(), idB = b.QueryComponent<BoxCollider>()->GetInstanceID();
    int fromA = 0;
    for (int i = 0; i < 5; ++i)
    {
        const ParticleCollisionEvent& e = events.Readable()[size_t(i)];
        EXPECT_EQ(e.colliderInstanceID, e.receiverInstanceID);
        EXPECT_TRUE(e.receiverInstanceID == idA || e.receiverInstanceID == idB);
        if (i > 0)
        {
            EXPECT_LE(events.Readable()[size_t(i - 1)].receiverInstanceID, e.receiverInstanceID) << "sorted";
        }
        fromA += e.receiverInstanceID == idA ? 1 : 0;
        EXPECT_NEAR(e.intersection.y, 0.5f, 1e-4);
        EXPECT_NEAR(e.normal.y, 1.0f, 1e-5);
        EXPECT_EQ(e.velocity, velocity) << "the velocity before the bounce";
    }
    EXPECT_EQ(fromA, 3);
    ParticleCollisionScriptEvent out[5];
    EXPECT_EQ(events.GetEvents(a.GetInstanceID(), out, 5), 3);
    EXPECT_EQ(events.GetEvents(b.GetInstanceID(), out, 5), 2);
    EXPECT_EQ(events.GetEvents(b.GetInstanceID(), out, 1), 1);
    EXPECT_EQ(out[0].colliderInstanceID, idB);
    EXPECT_EQ(events.GetEvents(system.GetGameObject().GetInstanceID(), out, 5), 0);

    // The next frame finds no contact (the particles rise): the readable buffer empties.
    Frame(0.02f);
    EXPECT_EQ(events.ReadableCount(), 0);

    // A destroyed receiver matches nothing.
    for (float x : xs)
        system.EmitParticle(Moving(Vector3f(x, 0.6f, -60), velocity));
    Frame(0.02f);
    ASSERT_EQ(events.ReadableCount(), 5);
    DestroyObjectImmediate(b.QueryComponent<BoxCollider>());
    EXPECT_EQ(events.GetEvents(a.GetInstanceID(), out, 5), 3);
    EXPECT_EQ(events.GetEvents(b.GetInstanceID(), out, 5), 0);
    EXPECT_EQ(events.ReadableCount(), 5);

    // Switched off, the events go and none are recorded.
    system.collision.collisionMessages = false;
    system.EmitParticle(Moving(Vector3f(0, 0.6f, -60), velocity));
    Frame(0.02f);
    EXPECT_EQ(events.ReadableCount(), 0);
    EXPECT_EQ(events.WriteCount(), 0);
}

namespace
{
// The published MurmurHash64A over the voxel's three little-endian int32s, and the face.
const char* const kVoxelKey = R"(
import math, struct
M = 0xC6A4A7935BD1E995; MASK = (1 << 64) - 1
def murmur64a(data, seed):
    h = (seed ^ (len(data) * M)) & MASK
    n = len(data) // 8
    for i in range(n):
        k = int.from_bytes(data[8 * i:8 * i + 8], 'little')
        k = (k * M) & MASK; k ^= k >> 47; k = (k * M) & MASK
        h ^= k; h = (h * M) & MASK
    tail = data[8 * n:]
    if tail:
        for i, b in enumerate(tail):
            h ^= b << (8 * i)
        h = (h * M) & MASK
    h ^= h >> 47; h = (h * M) & MASK; h ^= h >> 47
    return h
def key(s, d, v):
    voxel = struct.pack('<iii', math.floor(s[0] / v), math.floor(s[1] / (4 * v)), math.floor(s[2] / v))
    h = murmur64a(voxel, 0xDEADBEEF186726FE)
    ax, ay, az = map(abs, d)
    if ax >= ay and ax >= az: face = 0 if d[0] > 0 else 1
    elif ay >= az: face = 2 if d[1] > 0 else 3
    else: face = 4 if d[2] > 0 else 5
    print(h ^ face)
)";
}

TEST(ParticleCollisionCacheTest, KeysMatchThePublishedHashAndShareVoxelsAsDescribed)
{
    struct Case
    {
        Vector3f start, direction;
    };
    const Case cases[] = {
        {Vector3f(0.1f, 0.1f, 0.1f), Vector3f(1, 0, 0)},   {Vector3f(0.1f, 0.1f, 0.1f), Vector3f(-1, 0, 0)},
        {Vector3f(0.1f, 1.9f, 0.1f), Vector3f(1, 0.5f, 0)}, {Vector3f(0.6f, 0.1f, 0.1f), Vector3f(1, 0, 0)},
        {Vector3f(-3.2f, -7.5f, 12.25f), Vector3f(0.1f, 0.2f, -0.9f)}, {Vector3f(0, 0, 0), Vector3f(0, 1, 0)},
    };
    std::ostringstream script;
    script << kVoxelKey;
    for (const Case& c : cases)
        script << "key((" << c.start.x << "," << c.start.y << "," << c.start.z << "), (" << c.direction.x << ","
               << c.direction.y << "," << c.direction.z << "), 0.5)\n";
    std::istringstream printed(RunPython(script.str()));
    std::vector<std::uint64_t> keys;
    for (const Case& c : cases)
    {
        std::uint64_t expected = 0;
        ASSERT_TRUE(printed >> expected);
        keys.push_back(CollisionCache::Key(c.start, c.direction, 0.5f));
        EXPECT_EQ(keys.back(), expected);
    }
    EXPECT_NE(keys[0], keys[1]) << "+x and -x differ";
    EXPECT_EQ(keys[0], keys[2]) << "y 0.1 and 1.9 share a row of height 2";
    EXPECT_NE(keys[0], keys[3]) << "x 0.1 and 0.6 are neighbours";

    // The same voxel and face share an entry, the newest hit wins; a key equal to the empty
    // marker is stored too.
    CollisionCache cache;
    EXPECT_TRUE(cache.Insert(Vector3f(0.1f, 0.1f, 0.1f), Vector3f(1, 0, 0), Vector4f(1, 0, 0, 2), 5, 6, 0.5f));
    EXPECT_FALSE(cache.Insert(Vector3f(0.2f, 1.8f, 0.3f), Vector3f(2, 1, 0), Vector4f(-1, 0, 0, 3), 7, 8, 0.5f));
    const CollisionCacheEntry* entry = cache.Find(Vector3f(0.4f, 0.0f, 0.0f), Vector3f(1, 0, 0), 0.5f);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->plane, Vector4f(-1, 0, 0, 3));
    EXPECT_EQ(entry->colliders[1], 8);
    EXPECT_EQ(cache.Find(Vector3f(0.4f, 0.0f, 0.0f), Vector3f(-1, 0, 0), 0.5f), nullptr);
    EXPECT_EQ(cache.Size(), 1u);
}

TEST_F(ParticleCollisionTest, ReducedQualityCastsItsBudgetInARotatingWindowAndTheRestUseTheCache)
{
    // Four particles falling onto a box top at y 0.5, two per voxel column; two rays a frame.
    ParticleSystem& system = OverABox("Cached", 80, 1, 2);
    const float xs[4] = {0.1f, 0.2f, 1.1f, 1.2f};
    for (float x : xs)
        system.EmitParticle(Moving(Vector3f(x, 1.45f, 80.1f), Vector3f(0, -10, 0)));
    // Rays of four voxels (2 long) reach the box from the first frame; each window's hit fills
    // its column's entry. The windows: 0-1, 2-3, then from 0 again.
    Frame(0.02f);
    EXPECT_EQ(system.collision.cache->Size(), 1u);
    EXPECT_EQ(system.GetState().nextRaycastIndex, 2);
    Frame(0.02f);
    EXPECT_EQ(system.collision.cache->Size(), 2u);
    EXPECT_EQ(system.GetState().nextRaycastIndex, 4);
    Frame(0.02f);
    EXPECT_EQ(system.GetState().nextRaycastIndex, 2);
    Frames(2, 0.02f);
    // In the fifth frame the particles cross the top: 0 and 1 by their rays, 2 and 3 by the cache.
    const ParticleSystemParticles& ps = system.GetParticles();
    ASSERT_EQ(ps.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(ps.velocity[i].y, 10.0f, 1e-4) << i;
        // The kit's hit on a ray 2 long is good to a few 1e-4.
        EXPECT_NEAR(ps.position[i].y, 0.55f, 1e-3) << i << " mirrored about the top";
    }
}

TEST_F(ParticleCollisionTest, QualityTwoCastsInOneFrameOfFiveAndTheCacheServesTheOthers)
{
    // Four particles falling at 10 onto a box top at y 0.5, crossing it in the seventh frame;
    // two columns of voxels, a budget of two rays.
    ParticleSystem& system = OverABox("Rare", 120, 2, 2);
    const float xs[4] = {0.1f, 0.2f, 1.1f, 1.2f};
    for (float x : xs)
        system.EmitParticle(Moving(Vector3f(x, 1.85f, 120.1f), Vector3f(0, -10, 0)));
    // Rays only in frames 5 and 10: the first window (particles 0 and 1), then the second.
    const int windows[10] = {0, 0, 0, 0, 2, 2, 2, 2, 2, 4};
    const size_t entries[10] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    const ParticleSystemParticles& ps = system.GetParticles();
    for (int frame = 0; frame < 10; ++frame)
    {
        Frame(0.02f);
        EXPECT_EQ(system.GetState().nextRaycastIndex, windows[frame]) << "frame " << frame + 1;
        EXPECT_EQ(system.collision.cache->Size(), entries[frame]) << "frame " << frame + 1;
        if (frame != 6)
            continue;
        // Frame 7 casts nothing: the first column bounces on the plane its rays stored in frame 5,
        // the second has no entry yet and falls into the box.
        ASSERT_EQ(ps.GetCount(), 4);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(ps.velocity[i].y, i < 2 ? 10.0f : -10.0f, 1e-4) << i;
            EXPECT_NEAR(ps.position[i].y, i < 2 ? 0.55f : 0.45f, 1e-3) << i;
        }
    }
}

TEST_F(ParticleCollisionTest, ALocalSystemThatMovedStillMeetsTheWorldPlanesItsCacheHolds)
{
    // A box top at world y 0.5; a local system 3 above the ground with two particles in
    // different voxel columns, one ray a frame.
    ParticleSystem& system = OverABox("Carried", 160, 1, 1, true, Vector3f(0, 3, 160));
    system.EmitParticle(Moving(Vector3f(0.1f, -1.7f, 0.1f), Vector3f(0, -10, 0)));
    system.EmitParticle(Moving(Vector3f(1.1f, -1.7f, 0.1f), Vector3f(0, -10, 0)));
    // Frame 1: particle 0's ray (world 1.3 down to -0.7) stores the top for its voxel.
    Frame(0.02f);
    ASSERT_EQ(system.collision.cache->Size(), 1u);
    const ParticleSystemParticles& ps = system.GetParticles();
    EXPECT_NEAR(ps.position[0].y, -1.9f, 1e-5) << "no contact yet";
    // The system comes down 0.5: in frame 2 particle 0 goes from world 0.6 to 0.4 without a
    // ray of its own, its motion in the same voxel row as the stored ray's start.
    system.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(0, 2.5f, 160));
    Frame(0.02f);
    ASSERT_EQ(ps.GetCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        // Mirrored about the world top: 0.6 in the world, 0.6 − 2.5 in the system's space.
        EXPECT_NEAR(ps.velocity[i].y, 10.0f, 1e-4) << i << (i == 0 ? " by the cache" : " by its ray");
        EXPECT_NEAR(ps.position[i].y + 2.5f, 0.6f, 1e-3) << i;
    }
}

TEST_F(ParticleCollisionTest, ACollisionSubEmitterNamingItsOwnSystemSimulatesOnTheMainThread)
{
    // Twenty particles hit the floor in the first step; the collision slot names the system
    // itself, whose burst of 30 at time 0 is emitted at each hit while the pass still walks the
    // contacts it found for twenty. The new particles start where the bounce left the particle,
    // at the system's start speed 0, and take no response of their own in that step.
    Transform& floor = Plane(Vector3f(0, 0, 0));
    ParticleSystem& system = MakeSystem("SelfHit", [&](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().playOnAwake = false;
        s.GetSettings().moveWithTransform = false;
        s.emission.enabled = false;
        s.emission.burstCount = 1;
        s.emission.burstCounts[0] = 30;
        s.collision.enabled = true;
        s.collision.planes[0] = PPtr<Transform>(&floor);
        s.sub.enabled = true;
    });
    system.sub.subEmitters[2] = PPtr<ParticleSystem>(&system);
    for (int i = 0; i < 20; ++i)
        system.EmitParticle(Moving(Vector3f(float(i), 0.025f, 0), Vector3f(0, -1, 0)));
    system.Simulate(0.02f, false);
    const ParticleSystemParticles& ps = system.GetParticles();
    ASSERT_EQ(ps.GetCount(), 20 + 20 * 30);
    for (int i = 0; i < ps.GetCount(); ++i)
    {
        EXPECT_NEAR(ps.velocity[i].y, i < 20 ? 1.0f : 0.0f, 1e-5) << i;
        EXPECT_NEAR(ps.position[i].y, 0.015f, 1e-5) << i;
    }
}

TEST_F(ParticleCollisionTest, WorldHitsPassTriggersAndNameTheBodyAsTheReceiver)
{
    // A kinematic body whose child holds a box with its top at y 0.5, under a trigger box from
    // 0.6 to 0.8 that scene queries see (they hit triggers by default): the particle's step from
    // 0.85 to 0.45 crosses both and meets the solid top, told to the body.
    ASSERT_TRUE(manager->GetRaycastsHitTriggers());
    GameObject& body = Make("Body", {"Rigidbody"}, Vector3f(0, 0, -90));
    body.QueryComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& child = Make("BodyBox", {"BoxCollider"}, Vector3f(0, 0, -90));
    child.GetTransformPtr()->SetParent(body.GetTransformPtr(), 1);
    child.QueryComponent<BoxCollider>()->SetSize(Vector3f(4, 1, 4));
    GameObject& trigger = Make("Trigger", {"BoxCollider"}, Vector3f(0, 0.7f, -90));
    trigger.QueryComponent<BoxCollider>()->SetSize(Vector3f(4, 0.2f, 4));
    trigger.QueryComponent<BoxCollider>()->SetIsTrigger(true);
    ParticleSystem& system = MakeSystem("ThroughTrigger", [&](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().moveWithTransform = false;
        s.collision.enabled = true;
        s.collision.type = 1;
        s.collision.collisionMessages = true;
    });
    system.EmitParticle(Moving(Vector3f(0.5f, 0.85f, -90), Vector3f(0, -20, 0)));
    Frame(0.02f);
    const ParticleCollisionEvents& events = system.GetParticles().collisionEvents;
    ASSERT_EQ(events.ReadableCount(), 1);
    const ParticleCollisionEvent& e = events.Readable()[0];
    EXPECT_NEAR(e.intersection.y, 0.5f, 1e-4);
    EXPECT_EQ(e.colliderInstanceID, child.QueryComponent<BoxCollider>()->GetInstanceID());
    EXPECT_EQ(e.receiverInstanceID, body.QueryComponent<Rigidbody>()->GetInstanceID());
    ParticleCollisionScriptEvent out[2];
    EXPECT_EQ(events.GetEvents(body.GetInstanceID(), out, 2), 1) << "the body's game object is told";
    EXPECT_EQ(events.GetEvents(child.GetInstanceID(), out, 2), 0);
    EXPECT_NEAR(system.GetParticles().velocity[0].y, 20.0f, 1e-3) << "bounced on the solid top";
}

TEST_F(ParticleCollisionTest, TheBatchGivesEverySegmentTheHitOfItsOwnRayNearAndFarFromTheOrigin)
{
    // Around each centre: a box with its top at y 0.5, a box turned 30 degrees about z and a ball
    // of radius 1; a grid of segments falling on them and beside them, some ending on the box top,
    // some slanting across two colliders, and some far away. The batch must give each segment what
    // its own ray gives, also where floats are coarse.
    IRaycast* batch = GetRaycastInterface();
    ASSERT_NE(batch, nullptr);
    const Vector3f centres[] = {Vector3f(0, 0, -150), Vector3f(3000, 40, 3000), Vector3f(-60000, 0, 60000)};
    for (const Vector3f& centre : centres)
    {
        GameObject& flat = Make("Flat", {"BoxCollider"}, centre);
        flat.QueryComponent<BoxCollider>()->SetSize(Vector3f(4, 1, 4));
        GameObject& turned = Make("Turned", {"BoxCollider"}, centre + Vector3f(6, 0, 0));
        turned.GetTransformPtr()->SetRotation(Quaternionf(0, 0, std::sin(0.2617994f), std::cos(0.2617994f)));
        GameObject& ball = Make("Ball", {"SphereCollider"}, centre + Vector3f(0, 0, 6));
        ball.QueryComponent<SphereCollider>()->SetRadius(1.0f);

        std::vector<RaycastSegment> segments;
        UInt32 index = 0;
        for (float x = -3.0f; x <= 9.0f; x += 0.75f)
            for (float z = -3.0f; z <= 8.0f; z += 0.75f)
            {
                const Vector3f above = centre + Vector3f(x, 2.0f, z);
                segments.push_back({index++, above, centre + Vector3f(x, 0.5f, z)});
                segments.push_back({index++, above, centre + Vector3f(x + 1.5f, -1.0f, z - 0.5f)});
            }
        // Level segments that end one float step inside the flat box's side face at x - 2: they
        // reach into its bounds by no more than that.
        for (float z = -1.5f; z <= 1.5f; z += 0.5f)
        {
            const float face = centre.x - 2.0f;
            const Vector3f start(face - 1.0f, centre.y + 0.25f, centre.z + z);
            segments.push_back({index++, start, Vector3f(std::nextafter(face, 1e9f), start.y, start.z)});
        }
        segments.push_back({index++, centre + Vector3f(-3, 0, 0), centre + Vector3f(9, 0.2f, 6)});
        segments.push_back({index++, centre + Vector3f(200, 5, 200), centre + Vector3f(200, -5, 200)});
        segments.push_back({index++, centre + Vector3f(-500, 0, 0), centre + Vector3f(-499, 0, 0)});

        std::vector<RaycastBatchHit> hits;
        batch->RaycastBatch(segments.data(), int(segments.size()), 0xFFFFFFFFu, hits);
        size_t next = 0;
        int expectedHits = 0;
        for (const RaycastSegment& segment : segments)
        {
            const Vector3f delta = segment.end - segment.start;
            const float length = std::sqrt(Dot(delta, delta));
            NativeRaycastHit single;
            if (!manager->Raycast(segment.start, delta / length, length, single, 0xFFFFFFFFu))
                continue;
            ++expectedHits;
            ASSERT_LT(next, hits.size()) << "segment " << segment.userData << " at " << centre.x;
            const RaycastBatchHit& hit = hits[next++];
            ASSERT_EQ(hit.segment, segment.userData) << centre.x;
            EXPECT_EQ(hit.colliderInstanceID, single.collider->GetInstanceID()) << segment.userData;
            EXPECT_NEAR(hit.point.x, single.point.x, 1e-3f) << segment.userData;
            EXPECT_NEAR(hit.point.y, single.point.y, 1e-3f) << segment.userData;
            EXPECT_NEAR(hit.point.z, single.point.z, 1e-3f) << segment.userData;
        }
        EXPECT_EQ(hits.size(), next) << centre.x;
        EXPECT_GT(expectedHits, 40) << centre.x;
    }
}
