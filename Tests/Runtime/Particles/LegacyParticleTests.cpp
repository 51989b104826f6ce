// The legacy particle components: rate and burst emission, the animator's colours against
// Python's integer maths, bounces off a Bullet floor, the generators a level load restarts and
// the stored forms of classes 15, 87, 12, 26 and 76 from Python struct fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "Runtime/Camera/Scene.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Particles/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/MeshParticleEmitter.h"
#include "Runtime/Particles/ParticleAnimator.h"
#include "Runtime/Particles/ParticleRenderer.h"
#include "Runtime/Particles/WorldParticleCollider.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// The fixture adds to ParticleTest only what the tests below repeat: finding an object's emitter,
// running one frame over the listed emitters, and building a script record with chosen life
// values.
class LegacyParticleTest : public ParticleTest
{
protected:
    // The lookup is by the base class, so it finds an ellipsoid or a mesh emitter alike. The
    // result is dereferenced unchecked: an object without an emitter must not be passed in.
    ParticleEmitter& Emitter(GameObject& gameObject) { return *gameObject.QueryComponent<ParticleEmitter>(); }
    // One frame of dt through the legacy step of the player loop.
    void LegacyFrame(float dt)
    {
        // The real clock is moved by hand before Update, so that the frame Update works out is dt
        // and the test doesn't depend on how fast it runs.
        time->realTime += dt;
        time->Update();
        // This steps the listed emitters, not just the one under test. Objects made earlier in the
        // same test go on emitting, so a count is only predictable if each of them is accounted
        // for or switched off.
        ParticleEmitter::UpdateAllParticleSystems();
    }
    static ScriptParticle Record(const Vector3f& position, const Vector3f& velocity, float size, float energy,
                                 float startEnergy)
    {
        // The braces zero the whole record first, so the fields not set here, such as rotation,
        // hold 0 and not stack rubbish.
        ScriptParticle p{};
        p.position = position;
        p.velocity = velocity;
        p.size = size;
        p.energy = energy;
        p.startEnergy = startEnergy;
        p.color = ColorRGBAf(1, 1, 1, 1);
        return p;
    }
};
}

TEST_F(LegacyParticleTest, RateCarriesFractionsAndOneShotBurstsOnlyWhenEmpty)
{
    GameObject& rated = Make("Rated", {"EllipsoidParticleEmitter"});
    ParticleEmitter& emitter = Emitter(rated);
    // With minimum and maximum equal the random range has no width, which makes the particle count
    // exact. The other tests use the same trick wherever they compare counts.
    emitter.minEmission = emitter.maxEmission = 10.0f;
    // Rate 10 at 0.05 s frames: half a particle a frame, so one every second frame.
    const int expected[6] = {0, 1, 1, 2, 2, 3};
    // The fraction left over must survive from frame to frame: 0.5 gives 0 and carries 0.5, then
    // 0.5 + 0.5 gives 1 and carries nothing. If the remainder were dropped, 10 × 0.05 would give 0
    // for ever.
    for (int frame = 0; frame < 6; ++frame)
    {
        LegacyFrame(0.05f);
        EXPECT_EQ(emitter.GetParticleCount(), expected[frame]) << "frame " << frame;
    }
    // Without an animator nothing ages: the first particle keeps its life plus the frame and 0.001.
    EXPECT_FLOAT_EQ(emitter.GetParticles()[0].energy, 3.0f + 0.05f + 0.001f);
    // The frame and the 0.001 are added to the remaining energy only. The start energy stays at
    // the plain life of 3, so a new particle briefly has more energy than it started with.
    EXPECT_FLOAT_EQ(emitter.GetParticles()[0].startEnergy, 3.0f);

    GameObject& burst = Make("Burst", {"EllipsoidParticleEmitter"});
    ParticleEmitter& oneShot = Emitter(burst);
    oneShot.oneShot = true;
    // The burst size is rounded, not carried: 7.4 + 0.5 = 7.9 becomes 7, whatever the frame time
    // is.
    oneShot.minEmission = oneShot.maxEmission = 7.4f;
    LegacyFrame(0.05f);
    EXPECT_EQ(oneShot.GetParticleCount(), 7) << "(unsigned)(rate + 0.5)";
    LegacyFrame(0.05f);
    EXPECT_EQ(oneShot.GetParticleCount(), 7) << "only while the array is empty";
    // Nothing ages here, so the seven particles would stay for good and block another burst.
    // Emptying the array by hand is what lets the next frame burst again.
    oneShot.ClearParticles();
    LegacyFrame(0.05f);
    EXPECT_EQ(oneShot.GetParticleCount(), 7);
}

// maxEmission 100 and maxEnergy 2 reserve the steady count, 200: at rate 100 and 1 s steps
// without an animator the emitter stops there (100, 200, 200).
TEST_F(LegacyParticleTest, TimedEmissionStopsAtTheSteadyCount)
{
    GameObject& gameObject = Make("Steady", {"EllipsoidParticleEmitter"});
    ParticleEmitter& emitter = Emitter(gameObject);
    // Nothing dies without an animator, so the halt at 100 × 2 = 200 can only come from the steady
    // count and not from deaths balancing births.
    emitter.minEmission = emitter.maxEmission = 100.0f;
    emitter.minEnergy = emitter.maxEnergy = 2.0f;
    const int expected[3] = {100, 200, 200};
    for (int step = 0; step < 3; ++step)
    {
        // The emitter is stepped directly, so dt is exactly 1 s without the clock or the other
        // listed emitters having a part in it.
        emitter.UpdateParticleSystem(1.0f);
        EXPECT_EQ(emitter.GetParticleCount(), expected[step]) << "step " << step;
    }
    // A one-shot burst of 7.5 (7.5 + 0.5 = 8) likewise.
    GameObject& burst = Make("Burst", {"EllipsoidParticleEmitter"});
    ParticleEmitter& oneShot = Emitter(burst);
    oneShot.oneShot = true;
    oneShot.minEmission = oneShot.maxEmission = 7.5f;
    oneShot.UpdateParticleSystem(1.0f);
    EXPECT_EQ(oneShot.GetParticleCount(), 8);
}

// A frame below 0.0001 s steps no emitter; a negative life range gives new particles only the
// frame and 0.001 and the state's largest energy 0; the first burst inherits no emitter motion.
TEST_F(LegacyParticleTest, ShortFramesNegativeLivesAndTheFirstBurst)
{
    GameObject& gameObject = Make("Edges", {"EllipsoidParticleEmitter"});
    ParticleEmitter& emitter = Emitter(gameObject);
    // A burst, which any step would emit; and a continuous emitter's steady count would be 0 below.
    emitter.oneShot = true;
    // A one-shot burst doesn't scale with the frame time, so any step at all would give 1000
    // particles. A count of 0 therefore means the step was skipped, not that it rounded down to
    // nothing.
    emitter.minEmission = emitter.maxEmission = 1000.0f;
    LegacyFrame(0.00005f);
    EXPECT_EQ(emitter.GetParticleCount(), 0) << "a frame below 0.0001 s";

    // The life of −1 is set only after the short frame. It is raised to 0 before the extras are
    // added, so the energy is 0 + 0.02 + 0.001 = 0.021 and not −0.979.
    emitter.minEnergy = emitter.maxEnergy = -1.0f;
    LegacyFrame(0.02f);
    ASSERT_GT(emitter.GetParticleCount(), 0);
    EXPECT_FLOAT_EQ(emitter.GetState().maxEnergy, 0.0f);
    EXPECT_FLOAT_EQ(emitter.GetParticles()[0].energy, 0.02f + 0.001f);
    EXPECT_FLOAT_EQ(emitter.GetParticles()[0].startEnergy, 0.0f);

    // Moved 10 before its first emission and 1 after: only the second step's motion is inherited.
    GameObject& moving = Make("Moving", {"EllipsoidParticleEmitter"});
    ParticleEmitter& mover = Emitter(moving);
    // Automatic emission is off, so the array holds just what the two explicit calls make and
    // index 1 is surely the second call's particle.
    mover.SetEmit(false);
    // At scale 1 the particle takes over the emitter's full speed, which is the distance moved
    // divided by the step's length.
    mover.emitterVelocityScale = 1.0f;
    moving.GetTransformPtr()->SetPosition(Vector3f(10, 0, 0));
    mover.EmitParticles(1, 1.0f);
    EXPECT_FLOAT_EQ(mover.GetParticles()[0].velocity.x, 0.0f);
    // The second motion has to be measured from x = 10: (11 − 10) / 1 s = 1. Measured from the
    // origin, the same step would give 11.
    mover.ResetEmitterPos();
    moving.GetTransformPtr()->SetPosition(Vector3f(11, 0, 0));
    mover.EmitParticles(1, 1.0f);
    EXPECT_FLOAT_EQ(mover.GetParticles()[1].velocity.x, 1.0f);
}

// The particle array is charged to "Particles" and its storage aligned to 16 bytes.
TEST_F(LegacyParticleTest, TheParticlesAreHeldUnderTheirOwnLabel)
{
    GameObject& gameObject = Make("Labelled", {"EllipsoidParticleEmitter"});
    ParticleEmitter& emitter = Emitter(gameObject);
    emitter.SetEmit(false);
    MemoryManager& memory = GetMemoryManager();
    // The label's total is taken before the emission because others in the process may already
    // have memory charged to it. Only differences from a reading mean anything here.
    const size_t before = memory.GetAllocatedMemoryForLabel(kMemParticles);
    emitter.EmitParticles(1000, 1.0f);
    ASSERT_EQ(emitter.GetParticleCount(), 1000);
    const size_t held = memory.GetAllocatedMemoryForLabel(kMemParticles);
    // At least, not exactly: an array may reserve more room than its 1000 elements need.
    EXPECT_GE(held, before + 1000 * sizeof(EmitterParticle));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(emitter.GetParticles().data()) % 16, 0u);
    emitter.ClearParticles();
    // Emptying the array need not give its storage back. Swapping with an empty temporary hands
    // the storage to an object that dies at the end of this statement, so the bytes leave the
    // label before the next reading.
    ParticleArray().swap(emitter.GetParticles());
    // The label is the process's: other work may charge a few bytes to it meanwhile (about 1 run in
    // 800 did), so the check is that the array's own bytes leave it.
    EXPECT_LE(memory.GetAllocatedMemoryForLabel(kMemParticles) + 1000 * sizeof(EmitterParticle), held);
}

TEST_F(LegacyParticleTest, ExplicitParticlesKeepToTheCap)
{
    GameObject& gameObject = Make("Capped", {"EllipsoidParticleEmitter"});
    ParticleEmitter& emitter = Emitter(gameObject);
    emitter.SetEmit(false);
    // The start energy of 1 is deliberately below the energy of 2: a particle that began with less
    // life than it has left would get a life fraction above 1, so the larger of the two is stored
    // as its start.
    std::vector<ScriptParticle> records(20000, Record(Vector3f(1, 2, 3), Vector3f(0, 0, 0), 1, 2, 1));
    records[1].energy = 0.0f;  // dropped: records without energy are overwritten
    emitter.SetParticles(records.data(), int(records.size()));
    // The dropped record leaves a gap at the end of the array. Records beyond the cap are not used
    // to fill it, hence one less than the cap.
    EXPECT_EQ(emitter.GetParticleCount(), ParticleEmitter::kMaxParticles - 1);
    EXPECT_FLOAT_EQ(emitter.GetParticles()[0].startEnergy, 2.0f) << "the larger of energy and startEnergy";
    // Five are asked for but one place is free, so the request is shortened to 1 and not refused
    // as a whole.
    emitter.EmitParticles(5, 0.0f);
    EXPECT_EQ(emitter.GetParticleCount(), ParticleEmitter::kMaxParticles);
    emitter.Emit(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1, 1, ColorRGBA32(1, 2, 3, 4), 0, 0);
    EXPECT_EQ(emitter.GetParticleCount(), ParticleEmitter::kMaxParticles) << "a single emit past the cap is dropped";
    ScriptParticle out[2];
    // The range must lie wholly within the live particles. Starting at the last one and asking for
    // two would end one past the count, so the call fails instead of returning a partial copy.
    EXPECT_FALSE(emitter.GetParticles(out, ParticleEmitter::kMaxParticles - 1, 2));
    EXPECT_TRUE(emitter.GetParticles(out, 0, 2));
    emitter.EmitParticles(-3, 0.0f);
    emitter.ClearParticles();
    EXPECT_EQ(emitter.GetParticleCount(), 0);
}

TEST_F(LegacyParticleTest, AnimatorColoursFollowIntegerBlendOfTheKeys)
{
    GameObject& gameObject = Make("Animated", {"EllipsoidParticleEmitter", "ParticleAnimator"});
    ParticleEmitter& emitter = Emitter(gameObject);
    ParticleAnimator& animator = *gameObject.QueryComponent<ParticleAnimator>();
    emitter.SetEmit(false);
    // Neighbouring keys both rise and fall in their channels, so the blend meets negative
    // differences, where rounding down and rounding towards zero part ways. The stored order is
    // the reverse of the order by remaining life: key 0 belongs to full energy and key 4 to the
    // end.
    const ColorRGBA32 keys[5] = {ColorRGBA32(250, 0, 10, 255), ColorRGBA32(10, 200, 30, 128), ColorRGBA32(0, 17, 255, 64),
                                 ColorRGBA32(99, 3, 40, 200), ColorRGBA32(255, 255, 0, 1)};
    for (int i = 0; i < 5; ++i)
        animator.colorAnimation[i] = keys[i];
    // The step takes 0.05 off before the colour is chosen. 2.0 becomes 1.95 and 1.01 becomes 0.96,
    // so both move into the next pair of keys; a colour taken before the ageing would miss on
    // these two.
    const float energies[6] = {4.0f, 3.3f, 2.0f, 1.01f, 0.43f, 0.1f};
    std::vector<ScriptParticle> records;
    for (float e : energies)
        records.push_back(Record(Vector3f(0, 0, 0), Vector3f(0, 8, 0), 1, e, 4.0f));
    // A script's particle whose start energy is not a number reads as full energy, as a start
    // energy of 0 does (t = 3.99999).
    records.push_back(Record(Vector3f(0, 0, 0), Vector3f(0, 8, 0), 1, 2.0f, std::numeric_limits<float>::quiet_NaN()));
    emitter.SetParticles(records.data(), int(records.size()));
    const float dt = 0.05f;
    emitter.UpdateParticleSystem(dt);
    // The first particle by hand: t = 3.95, so k = 3 and frac = int(0.95 × 255 + 0.5) = 242. Green
    // goes from 200 to 0: −200 × 242 / 256 = −189.06, rounded down to −190, giving 10; rounding
    // towards zero would give 11. The limit of 3.99999 keeps k at 3, so k + 1 is still one of the
    // five keys.
    const std::string reference = RunPython(R"(import numpy as np
f = np.float32
keys = [(250, 0, 10, 255), (10, 200, 30, 128), (0, 17, 255, 64), (99, 3, 40, 200), (255, 255, 0, 1)]
rev = keys[::-1]
for e0 in [4.0, 3.3, 2.0, 1.01, 0.43, 0.1]:
    e = f(f(e0) - f(0.05))
    t = min(f(f(e * f(4)) / f(4)), f(3.99999))
    k = int(t)
    frac = int(f(f(t - f(k)) * f(255) + f(0.5)))
    a, b = rev[k], rev[k + 1]
    print(' '.join(str(a[c] + ((b[c] - a[c]) * frac) // 256) for c in range(4)))
for t in (f(3.99999),):
    k = int(t)
    frac = int(f(f(t - f(k)) * f(255) + f(0.5)))
    a, b = rev[k], rev[k + 1]
    print(' '.join(str(a[c] + ((b[c] - a[c]) * frac) // 256) for c in range(4)))
)");
    std::istringstream lines(reference);
    // The count is asserted before the loop because it indexes seven particles. It also shows that
    // 0.1 − 0.05 still leaves the shortest-lived one alive.
    ASSERT_EQ(emitter.GetParticleCount(), 7);
    for (int i = 0; i < 7; ++i)
    {
        int r = -1, g = -1, b = -1, a = -1;
        lines >> r >> g >> b >> a;
        const ColorRGBA32 c = emitter.GetParticles()[size_t(i)].color;
        EXPECT_EQ(ColorRGBA32(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)), c) << "particle " << i;
    }
    // damping 1 and no force: the particles moved by their velocity only.
    EXPECT_FLOAT_EQ(emitter.GetParticles()[0].position.y, 8.0f * dt);

    // damping 0.5 halves the velocity over a second whatever the frame rate.
    animator.damping = 0.5f;
    // Ten steps of 0.1 s make the one second. A factor of 0.5 to the power dt per step multiplies
    // up to 0.5, so 8 becomes 4, while a plain 0.5 per step would leave about 0.008. Particle 0
    // still has 3.95 − 1 = 2.95 energy and outlives the loop.
    for (int i = 0; i < 10; ++i)
        emitter.UpdateParticleSystem(0.1f);
    EXPECT_NEAR(emitter.GetParticles()[0].velocity.y, 4.0f, 1e-4);
    // All dead: the box is empty, and the colours of the last step are gone with them.
    emitter.UpdateParticleSystem(5.0f);
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    // The empty box is inverted, its minimum above its maximum. It is not a zero-sized box at the
    // origin, so its centre and extents mean nothing while there are no particles.
    EXPECT_GT(emitter.GetState().aabb.m_Min.x, emitter.GetState().aabb.m_Max.x);
}

TEST_F(LegacyParticleTest, ColliderBouncesOffABulletFloorAndKillsSlowOrSpentParticles)
{
    GameObject& floor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
    // The box is 1 high and centred at y −0.5, which puts its top at y 0. It reaches 10 to either
    // side, wide enough for the x values used below, −5 to 6.
    floor.QueryComponent<BoxCollider>()->SetSize(Vector3f(20, 1, 20));
    struct Case
    {
        const char* name;
        float minKillVelocity;
        float energyLoss;
        bool survives;
    };
    // A particle arrives at speed 4 and leaves at 2. The limit of 3 kills it and the limit of 1
    // does not, so the limit is compared with the speed after the bounce: 4 would have passed
    // both. In the last case 3 energy less a loss of 5 is below 0.
    const Case cases[] = {{"Bounces", 0.0f, 0.0f, true}, {"FastEnough", 1.0f, 0.0f, true},
                          {"TooSlow", 3.0f, 0.0f, false}, {"Spent", 0.0f, 5.0f, false}};
    float x = -8.0f;
    for (const Case& c : cases)
    {
        x += 3.0f;
        GameObject& gameObject = Make(c.name, {"EllipsoidParticleEmitter", "WorldParticleCollider"});
        ParticleEmitter& emitter = Emitter(gameObject);
        WorldParticleCollider& collider = *gameObject.QueryComponent<WorldParticleCollider>();
        collider.m_MinKillVelocity = c.minKillVelocity;
        collider.m_CollisionEnergyLoss = c.energyLoss;
        emitter.SetEmit(false);
        // Falling at 4 and just above the floor's top (y 0): the last 0.02 s step crossed it.
        const ScriptParticle falling = Record(Vector3f(x, -0.02f, 0), Vector3f(0, -4, 0), 0.2f, 3, 3);
        // There is no animator, so nothing moves the particle in this step. The collider works out
        // where it came from by its velocity: −0.02 + 4 × 0.02 = 0.06, so the path from 0.06 to
        // −0.02 crosses the floor's top at 0.
        emitter.SetParticles(&falling, 1);
        emitter.UpdateParticleSystem(0.02f);
        ASSERT_EQ(emitter.GetParticleCount(), c.survives ? 1 : 0) << c.name;
        if (!c.survives)
            continue;
        const EmitterParticle& p = emitter.GetParticles()[0];
        // The speed 4 is halved and turned upwards: 4 × 0.5 = 2, with the collider's bounce factor
        // left at its default.
        EXPECT_NEAR(p.velocity.y, 2.0f, 1e-5) << c.name;
        EXPECT_NEAR(p.position.y, 0.51f * 0.2f, 1e-4) << c.name << ": 0.51 × size above the contact";
        EXPECT_NEAR(p.position.x, x, 1e-5) << c.name;
    }
    // No layer tested: nothing bounces.
    GameObject& blind = Make("Blind", {"EllipsoidParticleEmitter", "WorldParticleCollider"});
    // An empty layer mask leaves the collider running but with nothing to hit, so the same falling
    // particle keeps its velocity of −4.
    blind.QueryComponent<WorldParticleCollider>()->m_CollidesWith = BitField(0);
    ParticleEmitter& emitter = Emitter(blind);
    emitter.SetEmit(false);
    const ScriptParticle falling = Record(Vector3f(6, -0.02f, 0), Vector3f(0, -4, 0), 0.2f, 3, 3);
    emitter.SetParticles(&falling, 1);
    emitter.UpdateParticleSystem(0.02f);
    EXPECT_FLOAT_EQ(emitter.GetParticles()[0].velocity.y, -4.0f);
}

TEST_F(LegacyParticleTest, LevelLoadsRestartTheGeneratorsAtSeedsTwoToFive)
{
    // The script expands a seed into four 32-bit words and prints the generator's first output.
    // Python's integers don't wrap, so each product and shift is reduced modulo 2**32 by hand, as
    // unsigned arithmetic would do by itself.
    const std::string reference = RunPython(R"(M = 2**32
for seed in (2, 3, 4, 5):
    x = seed; y = (x * 1812433253 + 1) % M; z = (y * 1812433253 + 1) % M; w = (z * 1812433253 + 1) % M
    t = (x ^ (x << 11)) % M
    print((w ^ (w >> 19) ^ t ^ (t >> 8)) % M)
)");
    std::istringstream lines(reference);
    // The order must match the script's seeds 2, 3, 4 and 5, because the expected values are read
    // back line by line.
    const LegacyParticleRandomSeed seeds[4] = {kAnimatorRandomSeed, kEllipsoidEmitterRandomSeed, kMeshEmitterRandomSeed,
                                               kEmitterRandomSeed};
    // The generators are first driven 17 draws away from their start. Without this a reseed that
    // did nothing could pass on generators that were still fresh.
    for (LegacyParticleRandomSeed seed : seeds)
        for (int i = 0; i < 17; ++i)
            GetLegacyParticleRandom(seed).Get();
    ReseedLegacyParticleRandom();
    for (LegacyParticleRandomSeed seed : seeds)
    {
        std::uint64_t first = 0;
        lines >> first;
        EXPECT_EQ(GetLegacyParticleRandom(seed).Get(), first) << "seed " << int(seed);
    }
}

TEST_F(LegacyParticleTest, MeshEmitterWalksVerticesSystematicallyAndFallsBackWithoutTriangles)
{
    GameObject& gameObject = Make("MeshShape", {"MeshParticleEmitter"});
    MeshParticleEmitter& emitter = *gameObject.QueryComponent<MeshParticleEmitter>();
    // Without a mesh every particle starts at the emitter.
    emitter.EmitParticles(3, 0.0f);
    ASSERT_EQ(emitter.GetParticleCount(), 3);
    EXPECT_EQ(emitter.GetParticles()[2].position, Vector3f(0, 0, 0));

    // A mesh made by hand needs these steps in order: creation, default values, then the awake
    // call, and only then its data. The fixture did not make it, so the test destroys it at the
    // end.
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    const Vector3f vertices[3] = {Vector3f(1, 0, 0), Vector3f(0, 2, 0), Vector3f(0, 0, 3)};
    mesh->SetVertices(vertices, 3);
    // A strip of degenerate joints only: triangle emission takes the vertices instead of searching forever.
    const UInt32 indices[4] = {0, 0, 1, 1};
    // The strip's two triangles are (0, 0, 1) and (0, 1, 1). Each repeats an index and has no
    // area, so a search for a usable triangle would find none.
    ASSERT_TRUE(mesh->SetTriangles(indices, 4, 0, kPrimitiveTriangleStrip, 0));
    emitter.SetMesh(PPtr<Mesh>(mesh));
    emitter.ClearParticles();
    emitter.m_Systematic = true;
    // Five particles over three vertices wrap round: 0, 1, 2, 0, 1.
    emitter.EmitParticles(5, 0.0f);
    ASSERT_EQ(emitter.GetParticleCount(), 5);
    const int order[5] = {0, 1, 2, 0, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(emitter.GetParticles()[size_t(i)].position, vertices[order[i]]) << i;
    // The position in the walk is kept after the call: the next systematic particle would start on
    // vertex 2, so successive small emissions continue the walk instead of restarting at vertex 0.
    EXPECT_EQ(emitter.GetSystematicVertex(), 2);
    emitter.m_Systematic = false;
    emitter.m_InterpolateTriangles = true;
    // The array was not cleared, so the four new particles are at 5 to 8. Their vertices are drawn
    // at random, which is why the check accepts any of the three.
    emitter.EmitParticles(4, 0.0f);
    for (int i = 5; i < 9; ++i)
    {
        const Vector3f p = emitter.GetParticles()[size_t(i)].position;
        EXPECT_TRUE(p == vertices[0] || p == vertices[1] || p == vertices[2]) << i;
    }
    DestroyObjectImmediate(mesh);
}

TEST_F(LegacyParticleTest, ALevelLoadShowsAndHidesEveryRendererItsStepQueued)
{
    // Three fires that will have particles after the load's step, and one that loses its own.
    std::vector<ParticleRenderer*> burning;
    for (int i = 0; i < 3; ++i)
    {
        GameObject& gameObject = Make("Burning" + std::to_string(i), {"EllipsoidParticleEmitter", "ParticleRenderer"},
                                      Vector3f(float(4 * i), 0, 0));
        Emitter(gameObject).minEmission = Emitter(gameObject).maxEmission = 100.0f;
        // The rate is set but emission is off, so the coming frame leaves these three empty and
        // their renderers out of the scene. That is the state the level load has to change.
        Emitter(gameObject).SetEmit(false);
        burning.push_back(gameObject.QueryComponent<ParticleRenderer>());
    }
    GameObject& spent = Make("Spent", {"EllipsoidParticleEmitter", "ParticleRenderer"});
    ParticleEmitter& spentEmitter = Emitter(spent);
    ParticleRenderer& spentRenderer = *spent.QueryComponent<ParticleRenderer>();
    spentEmitter.SetEmit(false);
    // One explicit particle is enough to put this renderer into the scene, so that the load then
    // has one to take out as well as three to bring in.
    spentEmitter.Emit(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1, 1, ColorRGBA32(255, 255, 255, 255), 0, 0);
    LegacyFrame(0.05f);
    Renderer::UpdateAllRenderers();
    Renderer::UpdateAllRenderers();
    ASSERT_TRUE(spentRenderer.IsInScene());
    for (ParticleRenderer* renderer : burning)
        ASSERT_FALSE(renderer->IsInScene()) << "no particles yet";

    for (ParticleRenderer* renderer : burning)
        Emitter(renderer->GetGameObject()).SetEmit(true);
    // Clearing just before the load means the same pass sees one renderer leave and three enter. A
    // queue that lost its place when an entry was removed would leave some of the three unshown.
    spentEmitter.ClearParticles();
    PostLevelLoad();
    // Without a render in between: the load itself updated each of them.
    EXPECT_FALSE(spentRenderer.IsInScene());
    for (ParticleRenderer* renderer : burning)
    {
        ParticleEmitter& emitter = Emitter(renderer->GetGameObject());
        ASSERT_GT(emitter.GetParticleCount(), 0);
        ASSERT_TRUE(renderer->IsInScene()) << renderer->GetGameObject().GetName();
        // The scene's own copy of the bounds is read, not the renderer's. If the node had been
        // added with a box from before the emission, some particles would lie outside it.
        const AABB& bounds = GetScene().GetNodeBounds(renderer->GetSceneHandle());
        for (const EmitterParticle& p : emitter.GetParticles())
        {
            const Vector3f offset = p.position - bounds.GetCenter();
            EXPECT_LE(std::abs(offset.x), bounds.GetExtent().x + 1e-5f);
            EXPECT_LE(std::abs(offset.y), bounds.GetExtent().y + 1e-5f);
            EXPECT_LE(std::abs(offset.z), bounds.GetExtent().z + 1e-5f);
        }
    }
}

TEST_F(LegacyParticleTest, AMeshEmitterFollowsItsMeshFilter)
{
    // The three corners share one point, so a particle starts exactly there whichever vertex or
    // spot of the triangle is chosen, and its position tells which mesh was used. The caller must
    // destroy the mesh.
    auto makeMesh = [](const Vector3f& vertex) {
        Mesh* mesh =
            static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->ResetToDefaults();
        mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
        const Vector3f vertices[3] = {vertex, vertex, vertex};
        mesh->SetVertices(vertices, 3);
        const UInt32 indices[3] = {0, 1, 2};
        mesh->SetTriangles(indices, 3, 0, kPrimitiveTriangles, 0);
        return mesh;
    };
    Mesh* first = makeMesh(Vector3f(1, 2, 3));
    Mesh* second = makeMesh(Vector3f(-4, 5, 6));

    // The filter's mesh reaches an emitter added after it.
    GameObject& gameObject = Make("Shaped", {"MeshFilter"});
    MeshFilter& filter = *gameObject.QueryComponent<MeshFilter>();
    filter.SetSharedMesh(PPtr<Mesh>(first));
    // The emitter comes after the filter already has its mesh, so it can't have been told by
    // SetSharedMesh and must be given the mesh when it is added.
    AddComponentsByName(gameObject, {"MeshParticleEmitter"});
    MeshParticleEmitter& emitter = *gameObject.QueryComponent<MeshParticleEmitter>();
    EXPECT_EQ(emitter.GetMesh(), PPtr<Mesh>(first));
    emitter.EmitParticles(1, 0.0f);
    ASSERT_EQ(emitter.GetParticleCount(), 1);
    EXPECT_EQ(emitter.GetParticles()[0].position, Vector3f(1, 2, 3));

    // A new mesh on the filter is the emitter's next source.
    filter.SetSharedMesh(PPtr<Mesh>(second));
    EXPECT_EQ(emitter.GetMesh(), PPtr<Mesh>(second));
    emitter.EmitParticles(1, 0.0f);
    ASSERT_EQ(emitter.GetParticleCount(), 2);
    EXPECT_EQ(emitter.GetParticles()[1].position, Vector3f(-4, 5, 6));

    // Woken up again, the filter hands its mesh over once more.
    emitter.SetMesh(PPtr<Mesh>(first));
    filter.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(emitter.GetMesh(), PPtr<Mesh>(second));
    DestroyObjectImmediate(first);
    DestroyObjectImmediate(second);
}

namespace
{
// The stretched quads of a turned, moved view, as numpy works them out from the drawing rules:
// tail ahead of (1) or behind (3) the particle by its velocity less the camera's share, the
// width across the screen (1) or across the plane of the view ray and the streak (3).
const char* const kStretchReference = R"(import numpy as np
f = np.float32
a = np.radians(30.0)
mv = np.array([[np.cos(a), 0, np.sin(a), 0.5], [0, 1, 0, -0.2], [-np.sin(a), 0, np.cos(a), -6], [0, 0, 0, 1]], dtype=f)
particles = [((1, 0.5, 0), (0, 2, 1), 0.4), ((-1, 0, 1), (3, 0, 0), 0.2), ((0, 1, 0), (0, 0, 0), 0.5),
             ((0.5, -0.5, -1), (0, 0, 4), 3.0)]
camera = np.array([0.5, 0, 0], dtype=f)
length_scale, velocity_scale, camera_scale, size_factor = f(2), f(0.1), f(0.5), f(0.3)
point = lambda p: (mv @ np.append(np.array(p, dtype=f), f(1)))[:3]
for mode in (1, 3):
    for position, velocity, size in particles:
        p = np.array(position, dtype=f)
        v = np.array(velocity, dtype=f) - camera * camera_scale
        speed2 = float(v @ v)
        k = velocity_scale + length_scale * f(size) / f(np.sqrt(speed2)) if speed2 > 1e-5 else f(0)
        tail = p + v * k if mode == 1 else p - v * k
        H, T = point(p), point(tail)
        h = min(f(size), -T[2] * size_factor) / 2
        if mode == 1:
            d = (T - H)[:2]
            if d @ d < 1e-5:
                d = np.array([1, 0], dtype=f)
            n = np.array([-d[1], d[0]]) / np.linalg.norm(d)
        else:
            c = np.cross(T, H)[:2]
            n = c / np.linalg.norm(c) if np.linalg.norm(c) > 0 else np.zeros(2)
        n = np.append(n * h, 0)
        for corner in (H + n, T + n, T - n, H - n):
            print(' '.join('%.9g' % x for x in corner))
)";

// The '<' format packs without padding, so alignment is written out by x codes. The common emitter
// part ends in three single bytes: the ellipsoid adds one x to reach four, while the mesh emitter
// first adds two flags of its own and then three x to reach eight. The damping test below relies
// on the variable animator, on its last six bytes and on five lines being printed.
const char* const kLegacyFixtures = R"(import struct
P = lambda fmt, *v: struct.pack('<' + fmt, *v)
ref = lambda i=0: P('ii', i, 0)
v3 = lambda *v: P('3f', *v)
emitter = ref(0) + P('BB2x', 1, 0) + P('6f', 0.2, 0.4, 1.5, 2.5, 12, 20) + v3(1, 2, 3) + v3(0, 0.5, 0) + v3(0.1, 0.2, 0.3)
emitter += P('f', 0.25) + v3(0, 1, 0) + P('ff', 45, 10) + P('3B', 1, 0, 1)
ellipsoid = emitter + P('x') + v3(2, 1, 0.5) + P('f', 0.75)
mesh = emitter + P('BB3x', 1, 0) + P('ff', 0.5, 1.5) + ref(0)
rgba = lambda r, g, b, a: P('4B', r, g, b, a)
animator = ref(0) + P('B3x', 1) + b''.join(rgba(10 * i, 20 * i, 30 * i, 255 - i) for i in range(5))
animator += v3(0, 1, 0) + v3(0, 0, 2) + P('f', -0.5) + v3(1, 1, 1) + v3(0, -9.8, 0) + P('f', 0.75) + P('BB', 0, 1)
base = ref(0) + P('4B', 1, 1, 1, 255) + P('4f', 1, 1, 0, 0) + P('i', 1) + ref(0) + P('i', 0) + ref(0) + P('B3x', 0) + ref(0)
renderer = base + P('fifff', 0.5, 3, 2.5, 0.1, 0.4) + P('iif', 2, 3, 1.5)
collider = ref(0) + P('ff', 0.25, 0.5) + P('I', 0xF0) + P('B3x', 1) + P('f', 0.125)
for record in (ellipsoid, mesh, animator, renderer, collider):
    print(record.hex())
)";
}

TEST_F(LegacyParticleTest, StoredFormsReadAndRewriteByteIdentical)
{
    std::istringstream lines(RunPython(kLegacyFixtures));
    std::string ellipsoid, mesh, animator, renderer, collider;
    std::getline(lines, ellipsoid);
    std::getline(lines, mesh);
    std::getline(lines, animator);
    std::getline(lines, renderer);
    std::getline(lines, collider);
    // The collider's record is printed last, so a script that stopped early leaves this string
    // empty and the test ends before any bytes are parsed.
    ASSERT_FALSE(collider.empty());

    Object* object = ReadAndRewrite("EllipsoidParticleEmitter", HexBytes(ellipsoid));
    ASSERT_NE(object, nullptr);
    EllipsoidParticleEmitter& e = *static_cast<EllipsoidParticleEmitter*>(object);
    // The fixture's first two flags are 1 and then 0, and emission is the second. Had the reader
    // taken the first flag, this would be true.
    EXPECT_FALSE(e.GetEmit());
    EXPECT_FLOAT_EQ(e.maxEmission, 20.0f);
    EXPECT_EQ(e.rndVelocity, Vector3f(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(e.rndAngularVelocity, 10.0f);
    // The three flags are stored as 1, 0, 1, so reading them one place too early or too late shows
    // up in at least one of these checks.
    EXPECT_TRUE(e.rndRotation);
    EXPECT_FALSE(e.useWorldSpace);
    EXPECT_TRUE(e.oneShot);
    EXPECT_EQ(e.m_Ellipsoid, Vector3f(2, 1, 0.5f));
    EXPECT_FLOAT_EQ(e.m_MinEmitterRange, 0.75f);
    DeleteObject(object);

    object = ReadAndRewrite("MeshParticleEmitter", HexBytes(mesh));
    ASSERT_NE(object, nullptr);
    MeshParticleEmitter& m = *static_cast<MeshParticleEmitter*>(object);
    EXPECT_TRUE(m.m_InterpolateTriangles);
    EXPECT_FALSE(m.m_Systematic);
    EXPECT_FLOAT_EQ(m.m_MaxNormalVelocity, 1.5f);
    DeleteObject(object);

    object = ReadAndRewrite("ParticleAnimator", HexBytes(animator));
    ASSERT_NE(object, nullptr);
    ParticleAnimator& a = *static_cast<ParticleAnimator*>(object);
    // Key i is stored as (10i, 20i, 30i, 255 − i), so the four channels of key 3 are 30, 60, 90
    // and 252. They all differ, which exposes swapped channels as well as a shifted key.
    EXPECT_EQ(a.colorAnimation[3], ColorRGBA32(30, 60, 90, 252));
    EXPECT_EQ(a.force, Vector3f(0, -9.8f, 0));
    EXPECT_FLOAT_EQ(a.sizeGrow, -0.5f);
    EXPECT_FLOAT_EQ(a.damping, 0.75f);
    // The last two bytes are 0 and 1: stopSimulation comes first and autodestruct second.
    EXPECT_TRUE(a.GetAutodestruct());
    EXPECT_FALSE(a.stopSimulation);
    DeleteObject(object);

    object = ReadAndRewrite("ParticleRenderer", HexBytes(renderer));
    ASSERT_NE(object, nullptr);
    ParticleRenderer& r = *static_cast<ParticleRenderer*>(object);
    // The integer mode sits between floats of the same width. Reading the fields in another order
    // would not change the record's length, so the values themselves must be checked.
    EXPECT_EQ(r.m_StretchParticles, 3);
    EXPECT_FLOAT_EQ(r.m_CameraVelocityScale, 0.5f);
    EXPECT_FLOAT_EQ(r.m_MaxParticleSize, 0.4f);
    EXPECT_EQ(r.GetUVAnimationYTile(), 3);
    EXPECT_FLOAT_EQ(r.GetUVAnimationCycles(), 1.5f);
    DeleteObject(object);

    object = ReadAndRewrite("WorldParticleCollider", HexBytes(collider));
    ASSERT_NE(object, nullptr);
    WorldParticleCollider& c = *static_cast<WorldParticleCollider*>(object);
    EXPECT_FLOAT_EQ(c.m_BounceFactor, 0.25f);
    EXPECT_EQ(c.m_CollidesWith.m_Bits, 0xF0u);
    EXPECT_TRUE(c.m_SendCollisionMessage);
    EXPECT_FLOAT_EQ(c.m_MinKillVelocity, 0.125f);
    // The layer mask is a version 2 node of one UInt32 with meta flags 0x400001.
    TypeTree tree;
    // The tree is generated from the live object, so the object may only be deleted after this
    // call.
    GenerateTypeTree(*object, tree, 0);
    const TypeTree* mask = FindTypeTreeNode(tree, "m_CollidesWith");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->m_Type, "BitField");
    EXPECT_EQ(mask->m_Version, 2);
    const TypeTree* bits = FindTypeTreeNode(tree, "m_CollidesWith.m_Bits");
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits->m_Type, "UInt32");
    EXPECT_EQ(bits->m_MetaFlag, 0x400001u);
    DeleteObject(object);
}

TEST_F(LegacyParticleTest, StoredDampingIsKeptWithinZeroAndOne)
{
    // The stored animator above with its damping replaced (the last six bytes: damping, two bools).
    std::istringstream lines(RunPython(std::string(kLegacyFixtures) +
                                       "for d in (2, -1, float('nan'), 0.25):\n"
                                       "    print((animator[:-6] + P('f', d) + P('BB', 0, 1)).hex())\n"));
    std::string line;
    // The shared script prints its five ordinary records first. They are read and thrown away, so
    // the next line is the first altered animator.
    for (int i = 0; i < 5; ++i)
        std::getline(lines, line);
    // The results pair with the stored 2, −1, NaN and 0.25. The first two are clamped to the
    // nearer end, NaN becomes 1, which means no damping, and a value within the range is kept
    // exactly.
    for (float expected : {1.0f, 0.0f, 1.0f, 0.25f})
    {
        ASSERT_TRUE(std::getline(lines, line));
        SCOPED_TRACE(line);
        const std::vector<UInt8> bytes = HexBytes(line);
        DynamicArray<UInt8> input(kMemDefault);
        input.assign(bytes.begin(), bytes.end());
        // ReadAndRewrite compares the bytes written with the bytes read, which can't agree once a
        // value has been clamped, so the object is created and read by hand here.
        Object* object = Object::CreateInstanceOfClass(Object::StringToClassID("ParticleAnimator"), 0, kMemBaseObject, kCreateObjectDefault);
        ASSERT_NE(object, nullptr);
        ReadObjectFromVector(*object, input, 0);
        EXPECT_EQ(static_cast<ParticleAnimator*>(object)->damping, expected);
        DeleteObject(object);
    }
}

TEST_F(LegacyParticleTest, RendererFramesRunLeftToRightThenDown)
{
    GameObject& gameObject = Make("Frames", {"EllipsoidParticleEmitter", "ParticleRenderer"});
    ParticleRenderer& renderer = *gameObject.QueryComponent<ParticleRenderer>();
    EXPECT_TRUE(renderer.GetUVFrames().empty()) << "1 × 1 tiles: the whole texture";
    renderer.SetUVAnimationXTile(2);
    renderer.SetUVAnimationYTile(2);
    // Texture v grows upwards, so the upper row has y 0.5 and comes first: frames 0 and 1 are the
    // top left and top right, 2 and 3 the bottom left and bottom right.
    const Rectf expected[4] = {Rectf(0, 0.5f, 0.5f, 0.5f), Rectf(0.5f, 0.5f, 0.5f, 0.5f), Rectf(0, 0, 0.5f, 0.5f),
                               Rectf(0.5f, 0, 0.5f, 0.5f)};
    ASSERT_EQ(renderer.GetUVFrames().size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(renderer.GetUVFrames()[size_t(i)].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(renderer.GetUVFrames()[size_t(i)].y, expected[i].y) << i;
    }
    // A tile count below 1 is raised to 1, so the size of a frame, 1 divided by the count, never
    // divides by zero.
    renderer.SetUVAnimationXTile(0);
    EXPECT_EQ(renderer.GetUVAnimationXTile(), 1);
    for (const float cycles : {-2.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        renderer.SetUVAnimationCycles(cycles);
        EXPECT_EQ(renderer.GetUVAnimationCycles(), 0.0f) << cycles;
    }
    renderer.SetUVAnimationCycles(1.0f);

    // A particle of size 1 at view depth −7 with the largest size 0.25 and w / far = 0.4 is drawn 0.7 wide;
    // at half its life it shows frame (unsigned)(0.5 × 4) mod 4 = 2.
    renderer.SetUVAnimationXTile(2);
    EmitterParticle p{};
    p.position = Vector3f(0, 0, -7);
    p.size = 1.0f;
    p.energy = 1.0f;
    p.startEnergy = 2.0f;
    LegacyParticleView view;
    view.modelView.SetIdentity();
    // The limit grows with the distance: 0.4 × 0.25 = 0.1 per unit of depth, so 0.7 at depth 7.
    // The particle's size of 1 is above that and is cut down to it.
    view.sizeFactor = 0.4f * 0.25f;
    LegacyParticleVertex quad[4];
    renderer.GenerateQuads(view, &p, 1, quad);
    EXPECT_NEAR(quad[1].position.x - quad[0].position.x, 0.7f, 1e-5);
    EXPECT_NEAR(quad[0].position.y - quad[3].position.y, 0.7f, 1e-5);
    // Corner 3 is the quad's lower left, so it carries the frame's own origin. Frame 2 starts at
    // (0, 0), while frames 0, 1 and 3 each differ from that in u or v.
    EXPECT_FLOAT_EQ(quad[3].u, 0.0f);
    EXPECT_FLOAT_EQ(quad[3].v, 0.0f);
    // A horizontal billboard turned by 90°: its corners turn about the centre, its size stays.
    renderer.m_StretchParticles = kLegacyHorizontalBillboard;
    p.position = Vector3f(0, 0, 0);
    p.rotation = 1.5707964f;
    view.sizeFactor = 0.0f;
    // The limit is now the constant 2 at any depth. The particle sits at depth 0, where a limit by
    // distance alone would shrink it to nothing.
    view.sizeOffset = 2.0f;
    renderer.GenerateQuads(view, &p, 1, quad);
    EXPECT_NEAR(quad[0].position.x, -0.5f, 1e-5);
    EXPECT_NEAR(quad[0].position.z, -0.5f, 1e-5);
    EXPECT_NEAR(quad[1].position.x, -0.5f, 1e-5);
    EXPECT_NEAR(quad[1].position.z, 0.5f, 1e-5);
}

// Three frames run 1000000064 times: 3 × cycles is 3000000256 as a float, past the int range. The
// frames of particles at 0, 1, 2 and 3 of 4 energy are (unsigned)((1 − t) × 3000000256) mod 3,
// worked in numpy float32: 1, 2, 2, 1. Infinite cycles show the first frame.
TEST_F(LegacyParticleTest, CyclesPastTheIntegerRangeStillPickTheirFrame)
{
    GameObject& gameObject = Make("ManyCycles", {"EllipsoidParticleEmitter", "ParticleRenderer"});
    ParticleRenderer& renderer = *gameObject.QueryComponent<ParticleRenderer>();
    renderer.SetUVAnimationXTile(3);
    // Three frames must exist before the cycles are set to work, since the expected u values below
    // are thirds of the texture.
    ASSERT_EQ(renderer.GetUVFrames().size(), 3u);
    LegacyParticleView view;
    view.modelView.SetIdentity();
    // A constant limit of 1 lets the particle at the view's origin keep its size of 1.
    view.sizeOffset = 1.0f;
    const struct
    {
        float cycles;
        int frames[4];
    } cases[] = {{1000000064.0f, {1, 2, 2, 1}}, {std::numeric_limits<float>::infinity(), {0, 0, 0, 0}}};
    for (const auto& c : cases)
    {
        renderer.SetUVAnimationCycles(c.cycles);
        // Float rounding decides the answer. At energy 1 of 4 the product 0.75 × 3000000256 =
        // 2250000192 is no float and becomes 2250000128, which is 2 modulo 3, whereas the exact
        // product would give 0. The product must also be converted as unsigned, as it lies above
        // 2147483647.
        for (int energy = 0; energy < 4; ++energy)
        {
            EmitterParticle p{};
            p.size = 1.0f;
            p.energy = float(energy);
            p.startEnergy = 4.0f;
            LegacyParticleVertex quad[4];
            renderer.GenerateQuads(view, &p, 1, quad);
            EXPECT_FLOAT_EQ(quad[3].u, float(c.frames[energy]) / 3.0f) << c.cycles << " cycles, energy " << energy;
        }
    }

    // A frame table whose bytes overflow 32 bits is refused before anything is read from it.
    const Rectf one(0, 0, 1, 1);
    // The capture is in place before the call, so the error that is expected can be counted.
    TestLogCapture log;
    // A rectangle is four floats, 16 bytes, so 0x10000000 of them come to 2^32 bytes, which wraps
    // to 0 in 32 bits. The pointer leads to one rectangle only, so the count has to be refused
    // before anything is copied.
    renderer.SetUVFrames(&one, 0x10000000);
    EXPECT_TRUE(renderer.GetUVFrames().empty());
    EXPECT_EQ(log.ErrorCount(), 1);
    // The refusal leaves the renderer usable: a proper table is accepted afterwards.
    renderer.SetUVFrames(&one, 1);
    EXPECT_EQ(renderer.GetUVFrames().size(), 1u);
}

TEST_F(LegacyParticleTest, StretchedQuadsRunAheadOrBehindAlongTheVelocity)
{
    GameObject& gameObject = Make("Stretched", {"EllipsoidParticleEmitter", "ParticleRenderer"});
    ParticleRenderer& renderer = *gameObject.QueryComponent<ParticleRenderer>();
    renderer.m_LengthScale = 2.0f;
    renderer.m_VelocityScale = 0.1f;
    renderer.m_CameraVelocityScale = 0.5f;
    // The matrix repeats the script's mv entry by entry: a turn of 30 degrees about y followed by
    // a shift. A change to one of them must be made in the other too.
    const float angle = 30.0f * 0.017453292f;
    LegacyParticleView view;
    view.modelView.SetIdentity();
    view.modelView.Get(0, 0) = std::cos(angle);
    view.modelView.Get(0, 2) = std::sin(angle);
    view.modelView.Get(2, 0) = -std::sin(angle);
    view.modelView.Get(2, 2) = std::cos(angle);
    view.modelView.Get(0, 3) = 0.5f;
    view.modelView.Get(1, 3) = -0.2f;
    view.modelView.Get(2, 3) = -6.0f;
    view.cameraVelocity = Vector3f(0.5f, 0, 0);
    view.sizeFactor = 0.3f;
    EmitterParticle particles[4] = {};
    const Vector3f positions[4] = {Vector3f(1, 0.5f, 0), Vector3f(-1, 0, 1), Vector3f(0, 1, 0), Vector3f(0.5f, -0.5f, -1)};
    // The third particle stands still but is not unstretched: less half the camera's velocity it
    // moves at (−0.25, 0, 0), well above the threshold. Its streak is 0.25 × (0.1 + 2 × 0.5 /
    // 0.25) = 1.025 long.
    const Vector3f velocities[4] = {Vector3f(0, 2, 1), Vector3f(3, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 4)};
    // In the forward mode the fourth particle's tail comes to a view depth of about 1.38, so its
    // size of 3 is limited to about 0.42. In the backward mode the tail is about 12.8 away and the
    // limit, about 3.9, leaves the size alone.
    const float sizes[4] = {0.4f, 0.2f, 0.5f, 3.0f};  // the last one limited at its tail's depth
    for (int i = 0; i < 4; ++i)
    {
        particles[i].position = positions[i];
        particles[i].velocity = velocities[i];
        particles[i].size = sizes[i];
        particles[i].rotation = 0.7f;  // stretched quads ignore it
        particles[i].energy = particles[i].startEnergy = 1.0f;
    }
    std::istringstream reference(RunPython(kStretchReference));
    // Both modes read from one stream, so they must run in the script's order, forward before
    // backward. Each takes 4 particles × 4 corners × 3 numbers from it.
    for (int mode : {kLegacyStretchedForward, kLegacyStretchedBackward})
    {
        renderer.m_StretchParticles = mode;
        LegacyParticleVertex quads[16];
        renderer.GenerateQuads(view, particles, 4, quads);
        // Corners go round the quad: head, tail, tail, head, with the first two on one side of the
        // streak and the last two on the other. A quad with its corners exchanged would fail even
        // if it covered the same area.
        for (int k = 0; k < 16; ++k)
        {
            Vector3f expected;
            reference >> expected.x >> expected.y >> expected.z;
            ASSERT_FALSE(reference.fail());
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(quads[k].position[a], expected[a], 2e-5f) << "mode " << mode << " corner " << k;
        }
    }
}

// The bounds: the particle box widened by the largest size × 0.70710677 (2 × 0.70710677 here);
// in mode 3 each moving particle's tail joins it, (1, 2, 3) − (0, 0, 2) × (0.5 + 2 × 1 / 2) =
// (1, 2, 0). An unknown mode draws every corner at the origin.
TEST_F(LegacyParticleTest, BoundsTakeTheLargestSizeAndTheBackwardTails)
{
    GameObject& gameObject = Make("Bounded", {"EllipsoidParticleEmitter", "ParticleRenderer"});
    ParticleEmitter& emitter = Emitter(gameObject);
    ParticleRenderer& renderer = *gameObject.QueryComponent<ParticleRenderer>();
    emitter.SetEmit(false);
    // The emitter's largest size is 2 while the particle emitted below has size 1. The bounds must
    // go by the 2, so they also hold for the largest particle the emitter may make.
    emitter.maxSize = 2.0f;
    emitter.UpdateParticleSystem(0.02f);
    emitter.Emit(Vector3f(1, 2, 3), Vector3f(0, 0, 2), 1, 1, ColorRGBA32(255, 255, 255, 255), 0, 0);
    renderer.m_VelocityScale = 0.5f;
    renderer.m_LengthScale = 2.0f;
    // Half the diagonal of a square of side 2 is 2 × 0.70710677, about 1.414. A quad turned to any
    // angle about its particle stays within this distance.
    const float e = 2.0f * 0.70710677f;
    const struct
    {
        int mode;
        Vector3f centre, extents;
    } cases[] = {{kLegacyBillboard, Vector3f(1, 2, 3), Vector3f(e, e, e)},
                 {kLegacyStretchedBackward, Vector3f(1, 2, 1.5f), Vector3f(e, e, 1.5f + e)}};
    for (const auto& c : cases)
    {
        renderer.m_StretchParticles = c.mode;
        // The mode was changed by writing a field, which tells the renderer nothing, so it has to
        // be told that its bounds are out of date before they are read.
        renderer.BoundsChanged();
        const AABB bounds = renderer.GetWorldAABB();
        for (int a = 0; a < 3; ++a)
        {
            EXPECT_NEAR(bounds.GetCenter()[a], c.centre[a], 1e-5f) << "mode " << c.mode << " axis " << a;
            EXPECT_NEAR(bounds.GetExtent()[a], c.extents[a], 1e-5f) << "mode " << c.mode << " axis " << a;
        }
    }

    renderer.m_StretchParticles = 6;
    LegacyParticleView view;
    view.modelView.SetIdentity();
    // The size limit is 1, not 0, so corners at the origin show what the unknown mode draws and
    // are not just a quad shrunk to a point. The particle itself is at (1, 2, 3).
    view.sizeOffset = 1.0f;
    LegacyParticleVertex quad[4];
    renderer.GenerateQuads(view, emitter.GetParticles().data(), 1, quad);
    for (const LegacyParticleVertex& corner : quad)
        EXPECT_EQ(corner.position, Vector3f(0, 0, 0));
}

TEST_F(LegacyParticleTest, SortedBillboardsReorderTheEmittersParticlesFarthestFirst)
{
    GameObject& gameObject = Make("Sorted", {"EllipsoidParticleEmitter", "ParticleRenderer"});
    ParticleEmitter& emitter = Emitter(gameObject);
    ParticleRenderer& renderer = *gameObject.QueryComponent<ParticleRenderer>();
    renderer.m_StretchParticles = kLegacySortedBillboard;
    emitter.SetEmit(false);
    // Depth along a view turned 90° about y: the key is −x, so the largest x is drawn first.
    const float xs[6] = {0.5f, -2.0f, 3.0f, 1.0f, -0.25f, 2.0f};
    std::vector<ScriptParticle> records;
    // The y coordinate holds the record's original index. It plays no part in the depth and
    // survives the sort, so it tells afterwards which particle ended up where.
    for (int i = 0; i < 6; ++i)
        records.push_back(Record(Vector3f(xs[i], float(i), 0), Vector3f(0, 0, 0), 1, 1, 1));
    emitter.SetParticles(records.data(), int(records.size()));
    LegacyParticleView view;
    view.modelView.SetIdentity();
    // With these entries view x is the world's z and view z is −x − 10. The particle at x = 3 gets
    // −13, the farthest, and the one at x = −2 gets −8, the nearest.
    view.modelView.Get(0, 0) = view.modelView.Get(2, 2) = 0.0f;
    view.modelView.Get(0, 2) = 1.0f;
    view.modelView.Get(2, 0) = -1.0f;
    view.modelView.Get(2, 3) = -10.0f;
    view.sizeOffset = 100.0f;
    std::vector<LegacyParticleVertex> quads(24);
    // The renderer is given the emitter's own array and reorders it in place, so the order
    // outlasts the draw and shows in the script records read below.
    renderer.GenerateQuads(view, emitter.GetParticles().data(), emitter.GetParticleCount(), quads.data());
    // Sorting by −x gives the indices 2, 5, 3, 0, 4, 1, for x = 3, 2, 1, 0.5, −0.25 and −2.
    std::istringstream order(RunPython("xs = [0.5, -2.0, 3.0, 1.0, -0.25, 2.0]\n"
                                       "print(' '.join(str(i) for i in sorted(range(6), key=lambda i: -xs[i])))\n"));
    std::vector<ScriptParticle> after(6);
    ASSERT_TRUE(emitter.GetParticles(after.data(), 0, 6));
    for (int k = 0; k < 6; ++k)
    {
        int index = -1;
        order >> index;
        ASSERT_GE(index, 0);
        EXPECT_FLOAT_EQ(after[size_t(k)].position.y, float(index)) << "scripts read the sorted order, place " << k;
        // Drawn as billboards in that order: the quad's centre is the particle's view position.
        EXPECT_NEAR((quads[size_t(4 * k)].position.x + quads[size_t(4 * k + 2)].position.x) * 0.5f, 0.0f, 1e-5f);
        // The first corner is half the size of 1 above the centre, so taking 0.5 off gives the
        // particle's y and with it its index.
        EXPECT_NEAR(quads[size_t(4 * k)].position.y - 0.5f, float(index), 1e-5f);
        EXPECT_NEAR(quads[size_t(4 * k)].position.z, -xs[index] - 10.0f, 1e-5f);
    }
}

TEST_F(LegacyParticleTest, MeshEmitterPlacesParticlesInsideItsTrianglesAndPushesThemAlongTheirNormals)
{
    // Two triangles far apart on a transform stretched twice along x: normals turn by the
    // inverse transpose of the stretch.
    GameObject& gameObject = Make("Triangles", {"MeshParticleEmitter"}, Vector3f(0, 0, 5));
    // The scale differs between the axes, which is the case where normals can't be turned by the
    // same matrix as positions. Under an even scale both ways would give the same direction.
    gameObject.GetTransformPtr()->SetLocalScale(Vector3f(2, 1, 1));
    MeshParticleEmitter& emitter = *gameObject.QueryComponent<MeshParticleEmitter>();
    emitter.SetEmit(false);
    emitter.m_InterpolateTriangles = true;
    emitter.m_MinNormalVelocity = emitter.m_MaxNormalVelocity = 2.0f;
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    const Vector3f vertices[6] = {Vector3f(0, 0, 0),  Vector3f(1, 0, 0),  Vector3f(0, 1, 0),
                                  Vector3f(10, 0, 0), Vector3f(11, 0, 0), Vector3f(10, 0, 1)};
    const float diagonal = 0.70710678f;
    // The first triangle's normals lean over by 45 degrees and are not the face's own. This shows
    // that the stored normals are used, and the lean is what makes the stretch change their
    // direction.
    const Vector3f normals[6] = {Vector3f(diagonal, diagonal, 0), Vector3f(diagonal, diagonal, 0),
                                 Vector3f(diagonal, diagonal, 0), Vector3f(0, 1, 0),
                                 Vector3f(0, 1, 0),               Vector3f(0, 1, 0)};
    mesh->SetVertices(vertices, 6);
    mesh->SetNormals(normals, 6);
    const UInt32 indices[6] = {0, 1, 2, 3, 4, 5};
    ASSERT_TRUE(mesh->SetTriangles(indices, 6, 0, kPrimitiveTriangles, 0));
    emitter.SetMesh(PPtr<Mesh>(mesh));
    emitter.EmitParticles(400, 0.0f);
    ASSERT_EQ(emitter.GetParticleCount(), 400);

    // diag(1/2, 1, 1) × (1, 1, 0), made unit and scaled by the normal speed 2.
    const Vector3f slanted = Vector3f(0.5f, 1, 0) * (2.0f / std::sqrt(1.25f));
    // The expected direction (0.5, 1, 0) has length 1.118, so at speed 2 the velocity is about
    // (0.894, 1.789, 0). Turning the normal like a position would favour x instead and give about
    // (1.789, 0.894, 0).
    int inFirst = 0, inSecond = 0, inside = 0;
    for (const EmitterParticle& p : emitter.GetParticles())
    {
        // Back through the stretch into the mesh's space.
        const Vector3f q(p.position.x / 2.0f, p.position.y, p.position.z - 5);
        const float e = 1e-5f;
        // On the first triangle z is 0, x and y are not negative and their sum is at most 1. The
        // other test is the same with y and z exchanged and x starting at 10, so no particle can
        // satisfy both.
        if (std::abs(q.z) < e && q.x >= -e && q.y >= -e && q.x + q.y <= 1 + e)
        {
            ++inFirst;
            EXPECT_NEAR(Magnitude(p.velocity - slanted), 0.0f, 1e-5f);
        }
        else if (std::abs(q.y) < e && q.x >= 10 - e && q.z >= -e && (q.x - 10) + q.z <= 1 + e)
        {
            ++inSecond;
            EXPECT_NEAR(Magnitude(p.velocity - Vector3f(0, 2, 0)), 0.0f, 1e-5f);
        }
        else
            ADD_FAILURE() << "(" << q.x << ", " << q.y << ", " << q.z << ") is on neither triangle";
        // Spread over the face, not only at its corners.
        const Vector3f local = q.x >= 5 ? q - Vector3f(10, 0, 0) : q;
        // The second triangle is moved back to x = 0. One of y and z is 0 on either face, so y + z
        // is the second coordinate for both. A true result adds 1 to the count.
        inside += local.x > 0.05f && local.y + local.z > 0.05f && local.x + local.y + local.z < 0.95f;
    }
    // An even choice would put about 200 of the 400 on each triangle, so 150 leaves wide room for
    // chance.
    EXPECT_GT(inFirst, 150);
    EXPECT_GT(inSecond, 150);
    // The region with its margins has legs of 0.85, so it covers 0.85 × 0.85 = 0.7225 of a face,
    // about 289 of 400 particles if they are spread evenly. Particles placed only on corners or
    // edges would count 0.
    EXPECT_GT(inside, 200);
    DestroyObjectImmediate(mesh);
}

TEST_F(LegacyParticleTest, AStripTooShortForATriangleEmitsFromTheVertices)
{
    // Two strip indices make no triangle: emission on triangles would divide by zero and read
    // past the indices, so the particles start on the vertices instead.
    GameObject& gameObject = Make("ShortStrip", {"MeshParticleEmitter"});
    MeshParticleEmitter& emitter = *gameObject.QueryComponent<MeshParticleEmitter>();
    emitter.SetEmit(false);
    emitter.m_InterpolateTriangles = true;
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    const Vector3f vertices[3] = {Vector3f(1, 0, 0), Vector3f(0, 2, 0), Vector3f(0, 0, 3)};
    mesh->SetVertices(vertices, 3);
    const UInt32 indices[2] = {0, 1};
    // The mesh itself accepts the short strip: n indices make n − 2 triangles, here 0. The emitter
    // therefore has to check the count for itself.
    ASSERT_TRUE(mesh->SetTriangles(indices, 2, 0, kPrimitiveTriangleStrip, 0));
    emitter.SetMesh(PPtr<Mesh>(mesh));
    // Thirty random draws make it very unlikely that a vertex is missed by chance: (2/3)^30 is
    // about 5 in a million for a given one.
    emitter.EmitParticles(30, 0.0f);
    ASSERT_EQ(emitter.GetParticleCount(), 30);
    int seen[3] = {0, 0, 0};
    for (const EmitterParticle& p : emitter.GetParticles())
    {
        bool onVertex = false;
        for (int v = 0; v < 3; ++v)
            if (p.position == vertices[v])
            {
                ++seen[v];
                onVertex = true;
            }
        EXPECT_TRUE(onVertex) << p.position.x << " " << p.position.y << " " << p.position.z;
        EXPECT_GT(p.energy, 0.0f) << "set up, not left zero-filled";
    }
    // Every vertex, including the one the strip leaves out.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    DestroyObjectImmediate(mesh);
}

TEST_F(LegacyParticleTest, ACollisionHandlerMayDestroyEmittersAtOnce)
{
    GameObject& floor = Make("Floor", {"BoxCollider", "MessageRecorder"}, Vector3f(0, -0.5f, 0));
    // The floor has a recorder too, since a hit is reported both to the object that owns the
    // particles and to the one they struck.
    floor.QueryComponent<BoxCollider>()->SetSize(Vector3f(20, 1, 20));
    // Who destroys what, immediately, in its OnParticleCollision: the first emitter's object or
    // the floor, and the next emitter in the frame's list or the colliding particles' own.
    struct Case
    {
        const char* name;
        bool floorDestroys;
        int victim;  // 0 the colliding emitter, 1 the next one
        const char* victimClass;
        // The counts show the order of the reports. When the emitter destroys itself on its first
        // message, it has heard 1 and the floor 0 from it, so the particles' own object is told
        // first. When the floor does it, both have heard 1. The further 3 + 3 come from the two
        // emitters left untouched.
        size_t firstMessages, floorMessages;
    };
    // Once its particles' emitter or the collider itself is gone the collider stops: the floor
    // hears nothing more of the first emitter; the next one, destroyed, sends nothing. With its
    // whole game object the emitter's own step stops too (its recorder went with it).
    const Case cases[] = {
        {"NextEmitter", false, 1, "EllipsoidParticleEmitter", 3, 3 + 3},
        {"OwnEmitter", false, 0, "EllipsoidParticleEmitter", 1, 3 + 3},
        {"OwnEmitterByTheFloor", true, 0, "EllipsoidParticleEmitter", 1, 1 + 3 + 3},
        {"OwnCollider", false, 0, "WorldParticleCollider", 1, 3 + 3},
        {"OwnGameObject", false, 0, "GameObject", 0, 3 + 3},
        {"OwnGameObjectByTheFloor", true, 0, "GameObject", 0, 1 + 3 + 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The floor is shared by the cases, so the messages of the case before must go before this
        // one counts its own.
        Recorder(floor).messages.clear();
        GameObject* made[3];
        for (int e = 0; e < 3; ++e)
        {
            GameObject& gameObject =
                Make(std::string(c.name) + std::to_string(e), {"EllipsoidParticleEmitter", "WorldParticleCollider", "MessageRecorder"});
            gameObject.QueryComponent<WorldParticleCollider>()->m_SendCollisionMessage = true;
            ParticleEmitter& emitter = Emitter(gameObject);
            emitter.SetEmit(false);
            // Three particles falling at 4 that crossed the floor's top (y 0) in the last step.
            std::vector<ScriptParticle> falling;
            // The particles stand at x −1, 0 and 1, and each emitter has its own row in z, all of
            // them over the floor.
            for (int p = 0; p < 3; ++p)
                falling.push_back(Record(Vector3f(float(p) - 1.0f, -0.02f, float(e) * 2.0f), Vector3f(0, -4, 0), 0.2f, 3, 3));
            emitter.SetParticles(falling.data(), int(falling.size()));
            made[e] = &gameObject;
        }
        // Exactly three listed emitters also proves that the previous case left none behind. The
        // order of the list matters too, as victim 1 is meant to be stepped after emitter 0.
        ASSERT_EQ(ParticleEmitter::GetListedEmitterCount(), 3);
        const bool wholeObject = c.victimClass == std::string("GameObject");
        Object* victim = wholeObject ? static_cast<Object*>(made[c.victim])
                                     : made[c.victim]->QueryComponentByClassID(Object::StringToClassID(c.victimClass));
        ASSERT_NE(victim, nullptr);
        // The identifier is taken while the victim is alive. After the frame its pointer leads to
        // freed memory and may be compared but not followed, while the identifier can still be
        // looked up.
        const int victimID = victim->GetInstanceID();
        (c.floorDestroys ? Recorder(floor) : Recorder(*made[0])).destroyOnParticleCollision = victimID;

        // The destruction happens inside this call, while the list of emitters is being walked and
        // a collider is still going through its particles.
        LegacyFrame(0.02f);

        EXPECT_EQ(Object::IDToPointer(victimID), nullptr);
        // When the whole object was the victim its recorder went with it, so made[0] must not be
        // touched.
        if (!wholeObject)
        {
            EXPECT_EQ(Recorder(*made[0]).messages.size(), c.firstMessages);
        }
        EXPECT_EQ(Recorder(floor).messages.size(), c.floorMessages);
        // The list goes on past the destroyed emitter: the last one's particles all bounced.
        ParticleEmitter& last = Emitter(*made[2]);
        ASSERT_EQ(last.GetParticleCount(), 3);
        for (const EmitterParticle& p : last.GetParticles())
            EXPECT_NEAR(p.velocity.y, 2.0f, 1e-5);
        EXPECT_EQ(Recorder(*made[2]).messages, std::vector<std::string>(3, "ParticleCollision Floor"));
        // Destroying only the collider leaves its emitter in the list, so 3 remain. In the other
        // cases an emitter went, alone or with its object, and 2 remain.
        EXPECT_EQ(ParticleEmitter::GetListedEmitterCount(), c.victimClass == std::string("WorldParticleCollider") ? 3 : 2);
        for (GameObject* gameObject : made)
        {
            // The fixture's list must drop the pointer, the victim's included, so that no
            // destroyed object is left in it. The objects are destroyed here and not at the end of
            // the test, because the next case expects to find only its own three emitters.
            objects.erase(std::find(objects.begin(), objects.end(), gameObject));
            if (gameObject != victim)
                DestroyObjectImmediate(gameObject);
        }
    }
}
