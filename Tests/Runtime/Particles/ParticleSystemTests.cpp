// The particle system's life cycle, simulation step, frame driver, culling with the analytic
// fast-forward, the raycast budget, sub-emitters and determinism across worker counts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"

// Reads a system's m_RaycastBudget directly, so the budget test can check the share each system
// holds after a frame instead of inferring it from collisions.
struct ParticleSystemTestAccess
{
    static int RaycastBudget(const ParticleSystem& system) { return system.m_RaycastBudget; }
};

namespace
{
// Builds a particle of age 0: age is startLifetime minus lifetime, and both get the same value.
// The velocity stays zero unless a test sets it, and a negative lifetime makes a record that is
// already dead.
ParticleSystemScriptParticle Record(const Vector3f& position, float lifetime, float size = 1.0f)
{
    ParticleSystemScriptParticle record{};
    record.position = position;
    record.size = size;
    record.lifetime = record.startLifetime = lifetime;
    record.color = ColorRGBA32(255, 255, 255, 255);
    return record;
}

}

// The 3 particles live 0.5 s: the 5 paused frames must not age them, and the 40 frames (0.8 s)
// after Stop outlast them. Once the last one has died, the system counts as stopped and has left
// the update list.
TEST_F(ParticleTest, LifeCycleStates)
{
    ParticleSystem& system = MakeSystem("States", [](ParticleSystem& s) {
        QuietSystem(s);
        s.initial.startLifetime.SetScalar(0.5f);
        s.GetSettings().looping = true;
    });
    EXPECT_TRUE(system.IsPlaying());
    system.Emit(3);
    EXPECT_EQ(system.GetParticleCount(), 3);
    system.Pause();
    EXPECT_TRUE(system.IsPaused());
    EXPECT_TRUE(system.IsAlive());
    Frames(5, 0.02f);
    EXPECT_EQ(system.GetParticleCount(), 3) << "paused particles freeze";
    system.Play();
    EXPECT_TRUE(system.IsPlaying());
    system.Stop();
    EXPECT_TRUE(system.IsPlaying()) << "stopping keeps playing while particles live";
    EXPECT_TRUE(system.IsAlive());
    Frames(40, 0.02f);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsStopped());
    EXPECT_FALSE(system.IsAlive());
    EXPECT_EQ(ParticleSystem::GetUpdateListCount(), 0);

    // Play restarts the clock each time.
    system.Play();
    Frames(3, 0.02f);
    EXPECT_GT(system.GetState().time, 0.0f);
    system.Play();
    EXPECT_EQ(system.GetState().time, 0.0f);
    // Simulate without restart leaves it paused.
    system.Simulate(0.1f, false);
    EXPECT_TRUE(system.IsPaused());
}

TEST_F(ParticleTest, EmissionRateBurstsAndTheCap)
{
    // Rate 10 at 0.016 s frames: 0.16 a step, the first particle on the seventh.
    ParticleSystem& rate = MakeSystem("Rate", [](ParticleSystem& s) {
        QuietSystem(s);
        s.emission.rate.SetScalar(10.0f);
    });
    for (int step = 1; step <= 7; ++step)
    {
        Frame(0.016f);
        EXPECT_EQ(rate.GetParticleCount(), step < 7 ? 0 : 1) << "step " << step;
    }

    // A burst of 30 at 0 of a looping system of 1 s fires on the first step and on the wrap.
    ParticleSystem& burst = MakeSystem("Burst", [](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().lengthInSec = 1.0f;
        s.emission.burstCount = 1;
        s.emission.burstTimes[0] = 0.0f;
        s.emission.burstCounts[0] = 30;
    });
    Frame(0.02f);
    EXPECT_EQ(burst.GetParticleCount(), 30);
    // After 1 + 45 frames the clock stands at 0.92 s, short of the wrap. Ten more bring it to 1.12
    // s, and as the particles live 100 s, the second 30 join the first.
    Frames(45, 0.02f);
    EXPECT_EQ(burst.GetParticleCount(), 30);
    Frames(10, 0.02f);
    EXPECT_EQ(burst.GetParticleCount(), 60);
    EXPECT_EQ(burst.GetState().numLoops, 1);

    // Never past maxNumParticles.
    ParticleSystem& capped = MakeSystem("Capped", [](ParticleSystem& s) {
        QuietSystem(s);
        // At 1000 a second a 0.05 s frame asks for 50 particles, five times the cap, so the first
        // frame already fills it and the later ones may add nothing.
        s.emission.rate.SetScalar(1000.0f);
        s.initial.maxNumParticles = 10;
    });
    for (int i = 0; i < 5; ++i)
    {
        Frame(0.05f);
        EXPECT_EQ(capped.GetParticleCount(), 10);
    }

    // The edges of the burst interval.
    EmissionModule bursts;
    // With the rate at 0, whatever total reports comes from the burst, whose count is left at its
    // default of 30.
    bursts.rate.SetScalar(0.0f);
    bursts.burstCount = 1;
    bursts.burstTimes[0] = 5.0f;
    EmissionState state;
    int total = 0, rateOnly = 0;
    // The interval excludes its end: a step from 4.99 to 5.0 does not yet fire a burst at exactly
    // 5.0.
    EmissionModule::Emit(bursts, state, Vector3f(0, 0, 0), 4.99f, 5.0f, 0.01f, 5.0f, total, rateOnly);
    EXPECT_EQ(total, 0);
    // This step wraps from 4.99 to 0.01 in a 5 s loop and so passes 5.0. The burst counts in total
    // but not in rateOnly, and spacing is 1 because the rate emits nothing.
    EmissionModule::Emit(bursts, state, Vector3f(0, 0, 0), 4.99f, 0.01f, 0.02f, 5.0f, total, rateOnly);
    EXPECT_EQ(total, 30);
    EXPECT_EQ(rateOnly, 0);
    EXPECT_EQ(state.spacing, 1.0f);
}

TEST_F(ParticleTest, EmissionByDistanceAtTheRateMaximumWithStoredValuesClamped)
{
    // Inputs of one Emit call and its expected outputs. The clock goes from t0 to t1 over dt
    // seconds; spacing is the fraction of the step between two particles emitted by rate, 1 /
    // count, or 1 when there are none.
    struct Case
    {
        const char* name;
        int type;
        Vector3f velocity;
        float t0, t1, dt;
        int total, rateOnly;
        float spacing;
    };
    // Rate 5..20 between two constants, loop 5 s: the max side, 20 per second or per unit.
    const Case cases[] = {
        {"by time, one second", 0, Vector3f(0, 0, 0), 1.0f, 2.0f, 1.0f, 20, 20, 0.05f},
        {"by distance, resting", 1, Vector3f(0, 0, 0), 1.0f, 2.0f, 1.0f, 0, 0, 1.0f},
        {"by distance, 3-4-0 units a second for half a second", 1, Vector3f(3, 4, 0), 1.0f, 1.5f, 0.5f, 50, 50, 0.02f},
    };
    // In the third case the speed is 5 units a second, so half a second covers 2.5 units; at 20 a
    // unit that makes 50 particles with a spacing of 1 / 50 = 0.02.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EmissionModule emission;
        emission.type = c.type;
        emission.rate.minMaxState = kMMRandomConstants;
        emission.rate.minCurve.SetKey(0, Keyframe(0, 5.0f));
        emission.rate.maxCurve.SetKey(0, Keyframe(0, 20.0f));
        // The curves are scaled by the scalar, so 1 leaves the keys' 5 and 20 as the rates
        // themselves.
        emission.rate.SetScalar(1.0f);
        EmissionState state;
        // Both start at -1, so the zeros expected of the resting case also prove that Emit wrote
        // its outputs.
        int total = -1, rateOnly = -1;
        EmissionModule::Emit(emission, state, c.velocity, c.t0, c.t1, c.dt, 5.0f, total, rateOnly);
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(rateOnly, c.rateOnly);
        EXPECT_FLOAT_EQ(state.spacing, c.spacing);
    }

    // Stored data: a negative rate emits nothing, a burst before the loop's start fires at it,
    // and a burst count past the four slots counts the four.
    EmissionModule stored;
    stored.rate.SetScalar(1.0f);
    // Written past the setter, as loaded data would be, so that CheckConsistency has something to
    // clamp before Emit runs.
    stored.rate.scalar = -3.0f;
    stored.burstCount = 200;
    // Distinct powers of two let the sum tell which slots fired: 15 = 1 + 2 + 4 + 8 means all
    // four.
    const std::uint16_t counts[] = {1, 2, 4, 8};
    for (int i = 0; i < EmissionModule::kMaxBursts; ++i)
        stored.burstCounts[i] = counts[i];
    stored.burstTimes[0] = -1.0f;
    stored.CheckConsistency();
    EXPECT_EQ(stored.rate.scalar, 0.0f);
    EXPECT_EQ(stored.burstTimes[0], 0.0f);
    EmissionState state;
    int total = -1, rateOnly = -1;
    EmissionModule::Emit(stored, state, Vector3f(0, 0, 0), 0.0f, 1.0f, 1.0f, 5.0f, total, rateOnly);
    EXPECT_EQ(rateOnly, 0);
    EXPECT_EQ(total, 15);
}

TEST_F(ParticleTest, FrameSplitsIntoSubStepsOfAtMostThirtyMilliseconds)
{
    // One particle at rest under gravity: its drop tells how many steps a 0.1 s frame took.
    ParticleSystem& system = MakeSystem("Steps", [](ParticleSystem& s) {
        QuietSystem(s);
        s.initial.gravityModifier = 1.0f;
    });
    system.EmitParticle(Record(Vector3f(0, 0, 0), 50.0f));
    Frame(0.1f);
    // The reference repeats the integration in 32-bit floats, velocity first, then position with
    // the new velocity. Three steps of 0.03 s do not cover 0.1 s, so it takes four of 0.025 s: a
    // drop of 9.81 * 0.025^2 * (1 + 2 + 3 + 4) = 0.0613. One undivided step would drop 0.0981.
    const std::vector<double> expected = RunNumpy(R"(
f = np.float32
for steps, h in ((4, f(0.1) / f(4)), (1, f(0.03))):
    p = f(0); v = f(0)
    for _ in range(steps):
        v = f(v + f(f(-9.81) * h)); p = f(p + f(v * h))
    print(p)
)");
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_NEAR(system.GetParticles().position[0].y, expected[0], 1e-6);
    // Putting the particle back to rest makes the second drop, 9.81 * 0.03^2 = 0.0088, depend on
    // the next frame alone: exactly 0.03 s is still a single step.
    system.GetParticlesForEditing().position[0] = Vector3f(0, 0, 0);
    system.GetParticlesForEditing().velocity[0] = Vector3f(0, 0, 0);
    Frame(0.03f);
    EXPECT_NEAR(system.GetParticles().position[0].y, expected[1], 1e-6);

    // Speed 0: nothing moves, nothing is emitted.
    system.GetSettings().speed = 0.0f;
    // The rate is raised too, so a clock that still ran would show up as new particles and not
    // just as a further fall.
    system.emission.rate.SetScalar(100.0f);
    const std::string before = Dump(system);
    Frames(3, 0.05f);
    EXPECT_EQ(Dump(system), before);
}

TEST_F(ParticleTest, StartDelayAndNonLoopingEnd)
{
    ParticleSystem& delayed = MakeSystem("Delayed", [](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().startDelay = 0.5f;
    });
    // Two frames use up 0.4 s of the 0.5 s delay, so the clock must still read exactly 0. The
    // third reaches 0.6 s and passes the delay.
    Frames(2, 0.2f);
    EXPECT_EQ(delayed.GetState().time, 0.0f);
    Frame(0.2f);
    // 0.1 s remains to simulate: whole sub-steps of it, the rest carried.
    EXPECT_GT(delayed.GetState().time, 0.0f);
    EXPECT_NEAR(delayed.GetState().time + delayed.GetState().accumulatedDeltaTime, 0.1f, 1e-5f);

    ParticleSystem& once = MakeSystem("Once", [](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().looping = false;
        s.GetSettings().lengthInSec = 1.0f;
        s.emission.rate.SetScalar(10.0f);
    });
    // 60 frames make 1.2 s, past the 1 s length: the clock must stop at exactly 1.0 instead of
    // wrapping.
    Frames(60, 0.02f);
    EXPECT_EQ(once.GetState().time, 1.0f);
    EXPECT_TRUE(once.GetState().stopEmitting);
    const int count = once.GetParticleCount();
    // One second at 10 a second nominally gives 10, but rounding in the summed fractions may hold
    // back the last one.
    EXPECT_GE(count, 9);
    EXPECT_LE(count, 10);
}

// No frame runs in this test: waking a prewarmed system already simulates its past. The loop lasts
// 1 s but the particles live 2 s, so the prewarm has to reach back further than one loop.
TEST_F(ParticleTest, PrewarmFillsEveryAge)
{
    ParticleSystem& system = MakeSystem("Prewarm", [](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().prewarm = true;
        s.GetSettings().lengthInSec = 1.0f;
        s.initial.startLifetime.SetScalar(2.0f);
        s.emission.rate.SetScalar(20.0f);
    });
    const ParticleSystemParticles& ps = system.GetParticles();
    // The steady state is 20 a second * 2 s = 40 particles; the bound allows for two missing at
    // the ends.
    ASSERT_GE(ps.GetCount(), 38);
    float youngest = 10.0f, oldest = 0.0f;
    for (int i = 0; i < ps.GetCount(); ++i)
    {
        const float age = ps.startLifetime[i] - ps.lifetime[i];
        youngest = std::min(youngest, age);
        oldest = std::max(oldest, age);
    }
    EXPECT_LT(youngest, 0.1f);
    EXPECT_GT(oldest, 1.9f);
    EXPECT_EQ(system.GetState().time, 0.0f) << "the enclosing Play resets the clock";
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleTest, UnseenSystemReturnsAtTheAnalyticPositions)
{
    // Constant speed, lifetime and gravity give the motion a closed form, so a particle's state
    // follows from its age without replaying the missed frames.
    ParticleSystem& system = MakeSystem("Procedural", [](ParticleSystem& s) {
        QuietSystem(s);
        s.initial.startLifetime.SetScalar(3.0f);
        s.initial.startSpeed.SetScalar(2.0f);
        s.initial.gravityModifier = 0.5f;
        s.emission.rate.SetScalar(5.0f);
    });
    // Script particles forbid culling, so the flag is cleared before asking.
    system.GetState().scriptControlled = false;
    ASSERT_TRUE(system.CanCullNow());
    Frames(10, 0.02f);
    // Going invisible drops the particles and takes the system off the update list. The 50 frames
    // that follow do not step it, and that second has to be made up when it becomes visible.
    system.OnBecameInvisible();
    EXPECT_TRUE(system.GetState().culled);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_EQ(ParticleSystem::GetUpdateListCount(), 0);
    Frames(50, 0.02f);
    system.OnBecameVisible();
    ASSERT_FALSE(system.GetState().culled);
    const ParticleSystemParticles& ps = system.GetParticles();
    // 1.2 s at 5 a second gives about 6 particles; the bound keeps the comparison loop from
    // running over next to nothing.
    ASSERT_GT(ps.GetCount(), 3);
    // Each particle's age goes into the script, which evaluates v * a + g * a^2 / 2 and v + g * a.
    // Six numbers come back per particle, position before velocity, hence the offsets i * 6 and i
    // * 6 + 3 below.
    std::ostringstream script;
    script << "g = np.array([0, -9.81 * 0.5, 0]); v = np.array([0, 0, 2.0])\n";
    for (int i = 0; i < ps.GetCount(); ++i)
        script << "a = " << (ps.startLifetime[i] - ps.lifetime[i]) << "; print(*(v * a + 0.5 * g * a * a), *(v + g * a))\n";
    const std::vector<double> expected = RunNumpy(script.str());
    ASSERT_EQ(expected.size(), size_t(ps.GetCount()) * 6);
    for (int i = 0; i < ps.GetCount(); ++i)
        for (int a = 0; a < 3; ++a)
        {
            EXPECT_NEAR(ps.position[i][a], expected[i * 6 + a], 1e-3) << i;
            EXPECT_NEAR(ps.velocity[i][a], expected[i * 6 + 3 + a], 1e-3) << i;
        }
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleTest, RaycastBudgetIsSharedThenTopped)
{
    // This edits the settings object that SetUp installed, so the budget is gone again after
    // TearDown.
    quality->GetCurrentForEdit().particleRaycastBudget = 100;
    auto world = [](ParticleSystem& s) {
        QuietSystem(s);
        s.collision.enabled = true;
        s.collision.type = 1;
        s.collision.quality = 1;
    };
    ParticleSystem& a = MakeSystem("A", world);
    ParticleSystem& b = MakeSystem("B", world);
    // The demand of 80 + 10 fits into 100, but an even split gives only 50 each. B leaves 40 of
    // its half unused, and A is topped up with 30 of them.
    a.Emit(80);
    b.Emit(10);
    Frame(0.02f);
    EXPECT_EQ(ParticleSystemTestAccess::RaycastBudget(a), 80);
    EXPECT_EQ(ParticleSystemTestAccess::RaycastBudget(b), 10);

    // A lone quality-2 system casts every fifth frame: its countdown moves every frame.
    ParticleSystem& slow = MakeSystem("Slow", [&](ParticleSystem& s) {
        world(s);
        s.collision.quality = 2;
    });
    // Stopped and emptied, these two have no particles left that could claim rays, so the slow
    // system really is alone.
    a.Stop();
    b.Stop();
    a.Clear(true);
    b.Clear(true);
    slow.Emit(5);
    int casting = 0;
    for (int i = 0; i < 10; ++i)
    {
        Frame(0.02f);
        // Counts the frames in which rays were granted. Ten frames in a row hold two multiples of
        // five wherever the countdown starts.
        casting += ParticleSystemTestAccess::RaycastBudget(slow) > 0 ? 1 : 0;
    }
    EXPECT_EQ(casting, 2);
}

namespace
{
// A sub-emitter that starts count particles for every particle handed over to it.
std::function<void(ParticleSystem&)> BurstOnHandOver(int count)
{
    // count is captured by value because the returned function outlives this call. playOnAwake is
    // off so that the bursts come from particles handed over and not from the system's own start.
    return [count](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().playOnAwake = false;
        s.emission.burstCount = 1;
        s.emission.burstCounts[0] = count;
    };
}
}

TEST_F(ParticleTest, DeathAndBirthSubEmitters)
{
    // A death burst of 10 at time 0 gives 10 particles per death.
    ParticleSystem& child = MakeSystem("DeathChild", BurstOnHandOver(10));
    ParticleSystem& parent = MakeSystem("DeathParent", [&](ParticleSystem& s) {
        QuietSystem(s);
        s.sub.enabled = true;
        // Slot 4 takes a death sub-emitter; slot 0, used further down, takes a birth one.
        s.sub.subEmitters[4] = PPtr<ParticleSystem>(&child);
    });
    // The two die in different frames, the third (0.06 s) and the fourth (0.08 s), so a hand-over
    // that worked only once would leave 10 in the child instead of 20.
    parent.EmitParticle(Record(Vector3f(1, 2, 3), 0.05f));
    parent.EmitParticle(Record(Vector3f(1, 2, 3), 0.07f));
    Frames(5, 0.02f);
    EXPECT_EQ(parent.GetParticleCount(), 0);
    EXPECT_EQ(child.GetParticleCount(), 20);
    // A script's record without life dies at once, between updates, and fires the death burst.
    ParticleSystemScriptParticle records[2] = {Record(Vector3f(1, 2, 3), -1.0f), Record(Vector3f(0, 0, 0), 1.0f)};
    parent.SetParticles(records, 2);
    EXPECT_EQ(parent.GetParticleCount(), 1);
    EXPECT_EQ(child.GetParticleCount(), 30);
    EXPECT_TRUE(parent.GetState().subEmitters[2].empty()) << "the listing was for those deaths only";

    // A birth sub-emitter with start delay 1 and duration 2 emits while its parent is 1 to 3 s old.
    ParticleSystem& births = MakeSystem("BirthChild", [](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().playOnAwake = false;
        s.GetSettings().startDelay = 1.0f;
        s.GetSettings().lengthInSec = 2.0f;
        s.GetSettings().looping = false;
        s.emission.rate.SetScalar(10.0f);
    });
    ParticleSystem& mother = MakeSystem("BirthParent", [&](ParticleSystem& s) {
        QuietSystem(s);
        s.sub.enabled = true;
        s.sub.subEmitters[0] = PPtr<ParticleSystem>(&births);
    });
    // A life of 5 s outlasts the 200 frames (4 s), so the emission ends because the child's
    // duration is over and not because the parent particle died.
    mother.EmitParticle(Record(Vector3f(0, 0, 0), 5.0f));
    std::vector<int> counts;
    for (int frame = 0; frame < 200; ++frame)
    {
        Frame(0.02f);
        // counts[f] is taken at parent age (f + 1) * 0.02 s, so index 44 is 0.9 s, 144 is 2.9 s
        // and 155 is 3.12 s.
        counts.push_back(births.GetParticleCount());
    }
    // Age 0.9 s: nothing; 1.3 s: emitting (10 a second); 2.9 s: more; 3.1 s onwards: no more.
    EXPECT_EQ(counts[44], 0);
    EXPECT_GT(counts[64], 0);
    EXPECT_GT(counts[144], counts[64]);
    // 2.9 s less the 1 s delay leaves 1.9 s of emission at 10 a second: 19, with room for rounding
    // at the steps. The child's particles live 100 s, so none drop out of the count.
    EXPECT_NEAR(counts[144], 19, 2);
    EXPECT_EQ(counts[199], counts[155]);
    EXPECT_TRUE(births.GetState().isSubEmitter);
}

TEST_F(ParticleTest, AParticleDeadWithinItsSpawnFractionFiresItsDeathSubEmitter)
{
    // 1000 a second, spread over each step, living 0.1 ms: nearly all die before the step ends.
    ParticleSystem& child = MakeSystem("FractionChild", BurstOnHandOver(3));
    auto briefRate = [](ParticleSystem& s, float lifetime) {
        QuietSystem(s);
        s.emission.rate.SetScalar(1000.0f);
        s.initial.startLifetime.SetScalar(lifetime);
    };
    ParticleSystem& parent = MakeSystem("FractionParent", [&](ParticleSystem& s) {
        briefRate(s, 0.0001f);
        s.sub.enabled = true;
        s.sub.subEmitters[4] = PPtr<ParticleSystem>(&child);
    });
    // The same emission living long: how many the parent started.
    ParticleSystem& twin = MakeSystem("FractionTwin", [&](ParticleSystem& s) { briefRate(s, 100.0f); });
    Frames(2, 0.02f);
    parent.Stop();
    twin.Stop();
    // Nothing starts after Stop; this frame ages the last survivors, born within 0.1 ms of a
    // step's end, past their lifetime.
    Frame(0.02f);
    EXPECT_EQ(parent.GetParticleCount(), 0);
    // One frame's worth is 1000 * 0.02 = 20. Without this bound the comparison below could pass as
    // 0 == 0.
    ASSERT_GE(twin.GetParticleCount(), 20);
    EXPECT_EQ(child.GetParticleCount(), 3 * twin.GetParticleCount()) << "three for every death";
}

TEST_F(ParticleTest, SubEmitterCyclesTerminate)
{
    ParticleSystem& a = MakeSystem("CycleA", [](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().prewarm = true;
    });
    ParticleSystem& b = MakeSystem("CycleB", QuietSystem);
    // The links are made after both systems exist, since each needs the other's address.
    a.sub.enabled = b.sub.enabled = true;
    a.sub.subEmitters[4] = PPtr<ParticleSystem>(&b);
    b.sub.subEmitters[4] = PPtr<ParticleSystem>(&a);
    a.Simulate(0.0f, true); // the lifetime chain walks a -> b -> (a: visited)
    // Getting here at all is the main check: a walk that forgot which systems it had visited would
    // go round the cycle without end.
    EXPECT_TRUE(a.IsPaused());
}

namespace
{
// Twenty systems, with death and birth sub-emitters among them, after 40 frames.
std::string RunTwentySystems(ParticleTest& test, const std::function<ParticleSystem&(const std::string&,
                                                                                      const std::function<void(ParticleSystem&)>&)>& make,
                             const std::function<void()>& frame)
{
    // Creation order is also the order of the dump, so two runs can be compared as whole strings.
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 20; ++i)
    {
        systems.push_back(&make("Sys" + std::to_string(i), [i](ParticleSystem& s) {
            // Each system gets its own nonzero seed; seed 0 would draw from the process-wide
            // counter and make the runs differ.
            s.GetSettings().randomSeed = 42 + i;
            // Lifetimes between 0.1 and 0.6 s are well inside the run, 40 frames of 0.033 s or
            // 1.32 s, so particles die and fire the death sub-emitters on the way.
            s.initial.startLifetime.minMaxState = kMMRandomConstants;
            s.initial.startLifetime.minCurve.SetKey(0, Keyframe(0, 0.1f));
            s.initial.startLifetime.maxCurve.SetKey(0, Keyframe(0, 0.6f));
            s.initial.startSpeed.SetScalar(1.0f + i);
            s.initial.gravityModifier = 0.3f;
            s.emission.rate.SetScalar(50.0f);
            s.shape.type = i % 6;
            s.rotation.enabled = i % 2 == 0;
            s.rotation.curve.SetScalar(1.5f);
            s.velocity.enabled = i % 3 == 0;
        }));
    }
    // Works in groups of four: system i takes i + 1 as its death child and i + 2 as its birth
    // child, while i + 3 stays on its own. The last group starts at 16 and reaches index 18,
    // within the twenty.
    for (int i = 0; i + 1 < 20; i += 4)
    {
        systems[i]->sub.enabled = true;
        systems[i]->sub.subEmitters[4] = PPtr<ParticleSystem>(systems[i + 1]);
        systems[i]->sub.subEmitters[0] = PPtr<ParticleSystem>(systems[i + 2]);
    }
    for (int f = 0; f < 40; ++f)
        frame();
    std::string dump;
    for (ParticleSystem* system : systems)
        dump += ParticleTest::Dump(*system) + "|";
    (void)test;
    return dump;
}
}

TEST_F(ParticleTest, ResultsDoNotDependOnTheWorkerCount)
{
    auto make = [this](const std::string& name, const std::function<void(ParticleSystem&)>& configure) -> ParticleSystem& {
        return MakeSystem(name, configure);
    };
    auto frame = [this]() { Frame(0.033f); };
    // Kept so that the last lines can restore the scheduler, which is shared by the process, with
    // the worker count it had.
    const int workers = IsJobSchedulerCreated() ? GetJobScheduler().GetWorkerThreadCount() : 0;
    DestroyJobScheduler();
    CreateJobScheduler(0);
    const std::string inline0 = RunTwentySystems(*this, make, frame);
    // Rebuilding the fixture inside the test gives the next run an empty scene and a reset clock.
    // TearDown also completes any pending particle update before the scheduler is destroyed.
    TearDown();
    SetUp();
    DestroyJobScheduler();
    // At least 3 workers, even where there were fewer before, so that particle jobs can overlap.
    CreateJobScheduler(std::max(workers, 3));
    const std::string threaded = RunTwentySystems(*this, make, frame);
    // A difference in size means different particle counts; equal sizes with unequal bytes mean
    // different values. Comparing the dumps through EXPECT_TRUE keeps their raw bytes out of the
    // failure message.
    EXPECT_EQ(inline0.size(), threaded.size());
    EXPECT_TRUE(inline0 == threaded);
    TearDown();
    SetUp();
    const std::string again = RunTwentySystems(*this, make, frame);
    EXPECT_TRUE(again == threaded) << "seeded systems repeat over two runs";
    DestroyJobScheduler();
    CreateJobScheduler(workers);
}

TEST_F(ParticleTest, SimulateWithRestartRepeatsBitwise)
{
    ParticleSystem& system = MakeSystem("Seeded", [](ParticleSystem& s) {
        s.GetSettings().randomSeed = 42;
        s.initial.startSpeed.minMaxState = kMMRandomConstants;
        s.initial.startSpeed.minCurve.SetKey(0, Keyframe(0, 1.0f));
        s.initial.startSpeed.maxCurve.SetKey(0, Keyframe(0, 4.0f));
        s.emission.rate.SetScalar(30.0f);
        s.initial.gravityModifier = 1.0f;
    });
    // The restart reseeds from 42, so both runs draw the same start speeds between 1 and 4.
    system.Simulate(2.0f, true);
    const std::string first = Dump(system);
    // Guards the comparison below, since two empty dumps would be equal too.
    EXPECT_GT(system.GetParticleCount(), 20);
    system.Simulate(2.0f, true);
    EXPECT_TRUE(Dump(system) == first);
    // Past the end of a non-looping system: cleared, nothing simulated.
    system.GetSettings().looping = false;
    system.Simulate(100.0f, true);
    EXPECT_EQ(system.GetParticleCount(), 0);
    EXPECT_TRUE(system.GetState().needRestart);
}

TEST_F(ParticleTest, SeedZeroDrawsAFreshSeedAtEveryStart)
{
    // A restart seeds the initial module, then the shape module; seed 0 takes each from the one
    // process-wide counter, so two unseeded systems never share their start values.
    auto unseeded = [](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().randomSeed = 0;
    };
    ParticleSystem& first = MakeSystem("First", unseeded);
    ParticleSystem& second = MakeSystem("Second", unseeded);
    ParticleSystem& fixed = MakeSystem("Fixed", [](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().randomSeed = 42;
    });
    // Zero seconds restart a system without stepping it. The order of these calls fixes who gets
    // which seed: the first system takes two from the counter, then the second takes two.
    first.Simulate(0.0f, true);
    second.Simulate(0.0f, true);
    fixed.Simulate(0.0f, true);
    ASSERT_EQ(first.GetParticleCount(), 0) << "nothing drew from the generators after the reseed";
    // The counter's value depends on what ran earlier in the process, so the first draw serves as
    // the base for the others.
    const std::uint32_t seed = first.initial.random.x;
    EXPECT_EQ(first.shape.random.x, seed + 1);
    EXPECT_EQ(second.initial.random.x, seed + 2);
    EXPECT_EQ(second.shape.random.x, seed + 3);
    // The generator's words from a seed s: s, s*1812433253 + 1, s*88293849 + 1812433254,
    // s*1790253981 + 1900727103 (32-bit wrap-around).
    const ParticleRandom& words = second.initial.random;
    // Each word is the one before times 1812433253 plus 1, modulo 2^32. So z's factor 88293849 is
    // that multiplier squared, and z's addend is 1812433253 * 1 + 1.
    EXPECT_EQ(words.y, (seed + 2) * 1812433253u + 1u);
    EXPECT_EQ(words.z, (seed + 2) * 88293849u + 1812433254u);
    EXPECT_EQ(words.w, (seed + 2) * 1790253981u + 1900727103u);
    first.Simulate(0.0f, true);
    EXPECT_EQ(first.initial.random.x, seed + 4) << "a restart draws anew; the fixed seed took none";
    // Each pass checks before it restarts: the first looks at the restart above, the second at one
    // more.
    for (int restart = 0; restart < 2; ++restart)
    {
        EXPECT_EQ(fixed.initial.random.x, 42u);
        EXPECT_EQ(fixed.shape.random.x, 42u);
        fixed.Simulate(0.0f, true);
    }
}

TEST_F(ParticleTest, ScriptParticlesAreClampedAndRemoved)
{
    ParticleSystem& system = MakeSystem("Script", QuietSystem);
    // The first record, with its start lifetime cut to 2 below, has more life left than it began
    // with; the second is dead on arrival; the third is valid.
    ParticleSystemScriptParticle records[3] = {Record(Vector3f(0, 0, 0), 5.0f), Record(Vector3f(1, 0, 0), -1.0f),
                                               Record(Vector3f(2, 0, 0), 1.0f)};
    records[0].startLifetime = 2.0f;
    system.SetParticles(records, 3);
    EXPECT_EQ(records[0].lifetime, 2.0f) << "clamped in the caller's records";
    ASSERT_EQ(system.GetParticleCount(), 2);
    EXPECT_FALSE(system.CanCullNow()) << "script particles forbid culling";
    ParticleSystemScriptParticle out[5] = {};
    EXPECT_EQ(system.GetParticles(out, 5), 2);
    EXPECT_EQ(out[1].position, Vector3f(2, 0, 0)) << "the last particle moved into the freed slot";
    // A start lifetime of 0 set by script counts as fully aged.
    system.size.enabled = true;
    system.size.curve.minMaxState = kMMCurve;
    system.size.curve.maxCurve.SetKey(1, Keyframe(1, 3.0f));
    // The quick curves are built from the keys, so they are rebuilt after the key at age 1 has
    // changed.
    system.size.curve.fitsQuickCurve = system.size.curve.BuildQuickCurves();
    system.GetParticlesForEditing().startLifetime[0] = 0.0f;
    ParticleRenderArrays arrays;
    // The caller sizes the arrays for the particle range 0 to 2 before the modules write into
    // them.
    arrays.color.resize(2);
    arrays.size.resize(2);
    system.UpdateModulesNonIncremental(system.GetParticles(), arrays, 0, 2);
    // The record's size 1 times 3, the curve's value at its end.
    EXPECT_FLOAT_EQ(arrays.size[0], 3.0f);
}

TEST_F(ParticleTest, ALevelLoadGivesTheSystemsOneUpdate)
{
    ParticleSystem& system = MakeSystem("Loaded", [](ParticleSystem& s) { QuietSystem(s); });
    Frame(0.02f);
    // Time waiting for a sub-step sits in accumulatedDeltaTime, so it is the sum that grows by one
    // frame's delta, however much of it was simulated.
    const float before = system.GetState().time + system.GetState().accumulatedDeltaTime;
    // The frame's delta again (0.02 s), with no time update in between.
    PostLevelLoad();
    EXPECT_NEAR(system.GetState().time + system.GetState().accumulatedDeltaTime, before + 0.02f, 1e-6f);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleTest, RenderingDuringTheThreadedUpdateSeesItsBounds)
{
    // A camera rendered from LateUpdate comes while the frame's particle jobs are pending: its
    // renderers must be culled with the bounds of this frame's step, not the last one's.
    ParticleSystem& system = MakeSystem("Moving", [](ParticleSystem& s) { QuietSystem(s); });
    ParticleSystemScriptParticle record = Record(Vector3f(0, 0, 0), 50.0f);
    // At 10 units a second the lone particle moves 0.2 along x in each 0.02 s frame, and the
    // centre of the bounds moves with it.
    record.velocity = Vector3f(10, 0, 0);
    system.EmitParticle(record);
    ParticleSystemRenderer& renderer = *system.GetGameObject().QueryComponent<ParticleSystemRenderer>();
    Frame(0.02f);
    EXPECT_NEAR(renderer.GetWorldAABB().GetCenter().x, 0.2f, 1e-4f);

    // The steps of Frame are written out here so that rendering can fall between the beginning and
    // the end of the update.
    time->realTime += 0.02f;
    time->Update();
    ParticleSystem::BeginUpdateAll();
    UpdateRenderersBeforeRendering();
    // Bounds left from the previous step would still give 0.2.
    EXPECT_NEAR(renderer.GetWorldAABB().GetCenter().x, 0.4f, 1e-4f);
    ParticleSystem::EndUpdateAll();
    // Ending the update after rendering must not step the particles again, which would give 0.6.
    EXPECT_NEAR(renderer.GetWorldAABB().GetCenter().x, 0.4f, 1e-4f);
}

TEST_F(ParticleTest, AMeshRendererKeepsTheAxesOfItsRendererLessChildren)
{
    // The parent draws its child's particles as meshes: the child's cone starts each particle
    // turning about the axis square to z and to its direction.
    ParticleSystem& parent = MakeSystem("MeshParent", [](ParticleSystem& s) { QuietSystem(s); });
    parent.GetGameObject().QueryComponent<ParticleSystemRenderer>()->SetRenderMode(kParticleMesh);
    ParticleSystem& child = MakeSystem("MeshChild", [](ParticleSystem& s) {
        QuietSystem(s);
        s.shape.enabled = true;
        s.initial.startSpeed.SetScalar(5.0f);
    });
    child.GetGameObject().GetTransformPtr()->SetParent(parent.GetGameObject().GetTransformPtr(), 0);
    // Without a renderer of its own the child is drawn by its parent's, whose mesh mode is what
    // calls for rotation axes.
    DestroyObjectImmediate(child.GetGameObject().QueryComponent<ParticleSystemRenderer>());
    // An update passes between the renderer's removal and the emission, and the child must still
    // keep its axes after it.
    Frame(0.02f);
    child.Emit(8);
    const ParticleSystemParticles& ps = child.GetParticles();
    ASSERT_EQ(ps.GetCount(), 8);
    ASSERT_TRUE(ps.usesAxisOfRotation);
    for (int i = 0; i < 8; ++i)
    {
        const Vector3f d = ps.velocity[i] / std::sqrt(Dot(ps.velocity[i], ps.velocity[i]));
        // The cross product of z and d, normalised. For d = (0.6, 0, 0.8) it is (0, 0.6, 0) / 0.6
        // = (0, 1, 0).
        const Vector3f expected = Vector3f(-d.y, d.x, 0) / std::sqrt(d.x * d.x + d.y * d.y);
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(ps.axisOfRotation[i][a], expected[a], 1e-5) << i << " " << a;
    }
}

TEST(ParticleSystemParticlesTest, TheArraysAreHeldUnderTheParticlesLabel)
{
    MemoryManager& memory = GetMemoryManager();
    const size_t before = memory.GetAllocatedMemoryForLabel(kMemParticles);
    // position, velocity, animated velocity; rotation, size, lifetime, start lifetime; colour; seed.
    const size_t least = 1000 * (3 * sizeof(Vector3f) + 4 * sizeof(float) + sizeof(ColorRGBA32) + sizeof(std::uint32_t));
    // With 12-byte vectors and 4-byte floats, colours and seeds, least is 1000 * 60 = 60,000
    // bytes. It is a lower bound, as the arrays may reserve more.
    size_t held = 0;
    {
        // The inner scope destroys the arrays before the last check, while held keeps the reading
        // taken when they were full.
        ParticleSystemParticles particles;
        particles.Resize(1000);
        held = memory.GetAllocatedMemoryForLabel(kMemParticles);
        EXPECT_GE(held, before + least);
    }
    // The label is the process's, so other work may charge it meanwhile: the arrays' bytes leave it.
    EXPECT_LE(memory.GetAllocatedMemoryForLabel(kMemParticles) + least, held);
}
