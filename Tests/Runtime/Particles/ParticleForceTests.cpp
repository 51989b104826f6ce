// Forces on particles: the force module's acceleration, the scene's wind zones through the
// external forces module and the velocity limits, against numpy's integration of the same steps.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "Runtime/Scene/Transform.h"
#include "Runtime/Terrain/WindZone.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"

namespace
{
// Builds a particle by hand, so that a test picks its position and velocity exactly. The record is
// zeroed first, so a field not set here is 0. The lifetime of 100 s outlasts the runs it is used
// in, the longest being 25 steps of 0.02, half a second.
ParticleSystemScriptParticle Still(const Vector3f& position, const Vector3f& velocity = Vector3f(0, 0, 0))
{
    ParticleSystemScriptParticle record{};
    record.position = position;
    record.velocity = velocity;
    record.size = 0.1f;
    record.lifetime = record.startLifetime = 100.0f;
    record.color = ColorRGBA32(255, 255, 255, 255);
    record.randomSeed = 12345u;
    return record;
}

// Compares axis by axis, so a failure shows which component is off. A tolerance of 0 demands exact
// equality; the tests pass it where no force at all may have acted.
void ExpectVector(const Vector3f& actual, double x, double y, double z, double tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, x, tolerance) << what;
    EXPECT_NEAR(actual.y, y, tolerance) << what;
    EXPECT_NEAR(actual.z, z, tolerance) << what;
}
}

class ParticleForceTest : public ParticleTest
{
protected:
    // Mode 0 is used for a directional zone and mode 1 for a spherical one. The zone is returned
    // so that a test can turn it or switch it off later.
    WindZone& Zone(const Vector3f& position, int mode, float main, float radius = 20.0f)
    {
        GameObject& object = Make("Wind", {"WindZone"}, position);
        WindZone& zone = *object.QueryComponent<WindZone>();
        zone.SetMode(mode);
        zone.SetWindMain(main);
        // Without a pulse the wind is windMain alone, the one strength the expected values are
        // worked out from.
        zone.SetWindPulseMagnitude(0.0f);
        zone.SetRadius(radius);
        return zone;
    }
};

TEST_F(ParticleForceTest, ForceAcceleratesEveryStepAsNumpyIntegrates)
{
    ParticleSystem& system = MakeSystem("Force", [](ParticleSystem& s) {
        QuietSystem(s);
        s.force.enabled = true;
        s.force.x.SetScalar(0.0f);
        s.force.y.SetScalar(10.0f);
        s.force.z.SetScalar(-2.0f);
    });
    system.EmitParticle(Still(Vector3f(0, 0, 0)));
    Frame(0.02f);
    // A reference to the system's own arrays, so the later checks read the state after the further
    // frames.
    const ParticleSystemParticles& ps = system.GetParticles();
    ASSERT_EQ(ps.GetCount(), 1);
    ExpectVector(ps.velocity[0], 0, 0.2, -0.04, 1e-5, "one step of (0, 10, -2) at 0.02");
    // With the step above this makes the 25 that numpy's loop runs.
    Frames(24, 0.02f);
    // Velocity is advanced before position, and the order shows in the result: y ends at 10 x
    // 0.0004 x (1 + ... + 25) = 1.3, whereas moving first would give 10 x 0.0004 x (0 + ... + 24)
    // = 1.2.
    const std::vector<double> expected = RunNumpy(
        "f = np.array([0, 10.0, -2.0]); v = np.zeros(3); p = np.zeros(3)\n"
        "for _ in range(25):\n    v = v + f * 0.02; p = p + v * 0.02\n"
        "print(*p, *v)\n");
    ASSERT_EQ(expected.size(), 6u);
    ExpectVector(ps.position[0], expected[0], expected[1], expected[2], 1e-4, "position after 25 steps");
    ExpectVector(ps.velocity[0], expected[3], expected[4], expected[5], 1e-4, "velocity after 25 steps");
}

// A force of 4 along x for 0.02 s gives a speed of 0.08, and only its direction differs between
// the cases. The velocity is read in simulation space, so when the force and the simulation share
// a space the turn cancels out and +x stays +x.
TEST_F(ParticleForceTest, ForceTurnsBetweenItsSpaceAndTheSimulations)
{
    struct Case
    {
        bool localSimulation, forceInWorld;
        Vector3f expected;
    };
    // A quarter turn about y takes the emitter's +x to the world -z (and the world +x to its +z).
    const Case cases[] = {
        {false, false, Vector3f(0, 0, -0.08f)},
        {false, true, Vector3f(0.08f, 0, 0)},
        {true, false, Vector3f(0.08f, 0, 0)},
        {true, true, Vector3f(0, 0, 0.08f)},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = MakeSystem("Turned", [&](ParticleSystem& s) {
            QuietSystem(s);
            // True simulates in the emitter's space, false in the world's.
            s.GetSettings().moveWithTransform = c.localSimulation;
            s.force.enabled = true;
            s.force.inWorldSpace = c.forceInWorld;
            s.force.x.SetScalar(4.0f);
            s.force.y.SetScalar(0.0f);
            s.force.z.SetScalar(0.0f);
        });
        // A quarter turn about y: both the sine and the cosine of half the angle are the root of
        // 0.5. It is set before the particle is emitted and stepped.
        system.GetGameObject().GetTransformPtr()->SetRotation(Quaternionf(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
        system.EmitParticle(Still(Vector3f(0, 0, 0)));
        Frame(0.02f);
        ExpectVector(system.GetParticles().velocity[0], c.expected.x, c.expected.y, c.expected.z, 1e-5,
                     c.localSimulation ? (c.forceInWorld ? "local, world force" : "local, local force")
                                       : (c.forceInWorld ? "world, world force" : "world, local force"));
    }
}

TEST_F(ParticleForceTest, RandomizedForceChangesEveryStep)
{
    ParticleSystem& system = MakeSystem("Random", [](ParticleSystem& s) {
        QuietSystem(s);
        s.force.enabled = true;
        s.force.randomizePerFrame = true;
        // The force along x is drawn between the two constants set below, -1 and 1.
        s.force.x.minMaxState = kMMRandomConstants;
        s.force.x.minCurve.SetKey(0, Keyframe(0, -1.0f));
        s.force.x.maxCurve.SetKey(0, Keyframe(0, 1.0f));
        s.force.x.SetScalar(1.0f);
        s.force.y.SetScalar(0.0f);
        s.force.z.SetScalar(0.0f);
    });
    system.EmitParticle(Still(Vector3f(0, 0, 0)));
    std::vector<float> pushes;
    float last = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        Frame(0.02f);
        const float now = system.GetParticles().velocity[0].x;
        // Dividing the gain in velocity by the step recovers the acceleration of that frame: a
        // gain of 0.01 is a push of 0.5.
        pushes.push_back((now - last) / 0.02f);
        last = now;
    }
    // The small margin over 1 takes up the rounding of the subtraction and division above.
    for (float push : pushes)
        EXPECT_LE(std::abs(push), 1.0001f);
    // A single draw kept for the particle's whole life would give the same push in each frame.
    EXPECT_NE(pushes[0], pushes[1]);
    EXPECT_NE(pushes[1], pushes[2]);
}

TEST_F(ParticleForceTest, DirectionalWindBlowsAlongTheZonesForward)
{
    // The particle at the origin is 30 away from a zone of radius 20, so the test also shows that
    // a directional zone reaches beyond its radius.
    WindZone& zone = Zone(Vector3f(30, 0, 0), 0, 2.0f);
    // Half a turn about y: the zone's forward is the world -z.
    zone.GetGameObject().GetTransformPtr()->SetRotation(Quaternionf(0, 1, 0, 0));
    ParticleSystem& system = MakeSystem("Wind", [](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().moveWithTransform = false;
        s.externalForces.enabled = true;
        s.externalForces.multiplier = 3.0f;
    });
    system.EmitParticle(Still(Vector3f(0, 0, 0)));
    Frame(0.02f);
    ExpectVector(system.GetParticles().velocity[0], 0, 0, -6.0 * 0.02, 1e-5, "windMain 2 x multiplier 3");
    EXPECT_TRUE(system.GetState().windZones.empty()) << "the zones are freed after the update";

    // Simulating in local space the wind is turned into the emitter's frame.
    system.GetSettings().moveWithTransform = true;
    system.GetGameObject().GetTransformPtr()->SetRotation(Quaternionf(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    // Zeroed so that the next frame shows one step of wind alone; otherwise the -0.12 along z from
    // the first frame would still be in it.
    system.GetParticlesForEditing().velocity[0] = Vector3f(0, 0, 0);
    Frame(0.02f);
    ExpectVector(system.GetParticles().velocity[0], 0.12, 0, 0, 1e-5, "world -z is local +x");

    // A disabled zone leaves the manager's list and blows no more.
    zone.SetEnabled(false);
    system.GetParticlesForEditing().velocity[0] = Vector3f(0, 0, 0);
    Frame(0.02f);
    // The tolerance is 0: without a zone the velocity must stay exactly zero.
    ExpectVector(system.GetParticles().velocity[0], 0, 0, 0, 0, "no zones");
}

TEST_F(ParticleForceTest, SphericalWindPullsTowardItsCentreWithinTheBounds)
{
    // The centre is about 1.58 from the particle, inside the radius of 3.
    Zone(Vector3f(1.5f, 0.5f, 0), 1, 4.0f, 3.0f);
    // No extent: nothing (and no NaN).
    Zone(Vector3f(0.2f, 0, 0), 1, 5.0f, 0.0f);
    ParticleSystem& system = MakeSystem("Sphere", [](ParticleSystem& s) {
        QuietSystem(s);
        s.GetSettings().moveWithTransform = false;
        s.externalForces.enabled = true;
        s.externalForces.multiplier = 0.5f;
    });
    system.EmitParticle(Still(Vector3f(0, 0, 0)));
    Frame(0.02f);
    const ParticleSystemParticles& ps = system.GetParticles();
    ASSERT_EQ(ps.GetCount(), 1);
    // The pull falls off as 1 - (d / radius) squared. Here d squared is 2.5, so the factor is 1 -
    // 2.5 / 9 = 0.722 and the speed gained is 4 x 0.5 x 0.722 x 0.02 = 0.0289, which is about
    // (0.0274, 0.0091, 0) toward the centre.
    const std::vector<double> expected = RunNumpy(
        "c = np.array([1.5, 0.5, 0]); w = c - np.zeros(3); d = np.linalg.norm(w)\n"
        "k = min(max(d / 3.0, 0), 1); print(*(w / d * 4.0 * 0.5 * (1 - k * k) * 0.02))\n");
    ASSERT_EQ(expected.size(), 3u);
    ExpectVector(ps.velocity[0], expected[0], expected[1], expected[2], 1e-5, "pulled toward the centre");

    // A zone whose sphere misses the bounds of the last update pulls nothing, not even a particle
    // that has just entered it.
    Zone(Vector3f(60, 0, 0), 1, 100.0f, 3.0f);
    // The precondition of this part: the new zone's sphere spans 57 to 63 along x, so bounds
    // ending below 50 cannot touch it.
    ASSERT_LT(system.GetState().boundsMax.x, 50.0f);
    // Inside the sphere, 1 past its centre, but the zones are chosen by bounds that do not include
    // this particle yet.
    system.EmitParticle(Still(Vector3f(61, 0, 0)));
    Frame(0.02f);
    ASSERT_EQ(ps.GetCount(), 2);
    ExpectVector(ps.velocity[1], 0, 0, 0, 0, "outside the bounds");
    // Now the bounds hold it, and it is pulled back toward the centre.
    Frame(0.02f);
    // At distance 1 of 3 the factor is 1 - 1/9, so one step adds 100 x 0.5 x 0.889 x 0.02 = 0.89
    // toward -x, well beyond the 0.5 asked for.
    EXPECT_LT(ps.velocity[1].x, -0.5f);
}

// Each case runs a start velocity against a limit of 1. The cases cover a limit per axis, a limit
// on the speed, a partial dampening over two steps, no dampening, and a speed of 0.5 that is
// already below the limit and must not change.
TEST_F(ParticleForceTest, ClampVelocityLimitsAndDampens)
{
    struct Case
    {
        bool separate;
        // The share of the excess over the limit that one step removes: 1 clamps at once and 0
        // leaves the velocity alone. At 0.5 a speed of 5 becomes 3 and then 2, so (3, 4, 0) ends
        // as (1.2, 1.6, 0) after two steps.
        float dampen;
        int steps;
        Vector3f start;
        const char* numpy; // prints the expected velocity
    };
    const Case cases[] = {
        {true, 1.0f, 1, Vector3f(3, -3, 0.5f),
         "v = np.array([3, -3, 0.5]); print(*np.where(np.abs(v) > 1, np.sign(v) * 1.0, v))"},
        {false, 1.0f, 1, Vector3f(3, 4, 0), "v = np.array([3.0, 4, 0]); print(*(v / np.linalg.norm(v) * 1.0))"},
        {false, 0.5f, 2, Vector3f(3, 4, 0),
         "v = np.array([3.0, 4, 0])\nfor _ in range(2):\n    s = np.linalg.norm(v); v = v / s * (0.5 * s + 0.5 * 1.0)\nprint(*v)"},
        {false, 0.0f, 3, Vector3f(3, 4, 0), "print(3, 4, 0)"},
        {false, 1.0f, 1, Vector3f(0.3f, 0.4f, 0), "print(0.3, 0.4, 0)"},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = MakeSystem("Clamp", [&](ParticleSystem& s) {
            QuietSystem(s);
            s.clampVelocity.enabled = true;
            s.clampVelocity.separateAxis = c.separate;
            s.clampVelocity.dampen = c.dampen;
            // All four limits are set to 1, so the same number applies whichever of them
            // separateAxis selects.
            for (MinMaxCurve* curve : {&s.clampVelocity.x, &s.clampVelocity.y, &s.clampVelocity.z, &s.clampVelocity.magnitude})
                curve->SetScalar(1.0f);
        });
        // Slowed to a stop, the particle would otherwise drift; its position is not checked.
        system.EmitParticle(Still(Vector3f(0, 0, 0), c.start));
        Frames(c.steps, 0.02f);
        const std::vector<double> expected = RunNumpy(c.numpy);
        ASSERT_EQ(expected.size(), 3u) << c.numpy;
        ExpectVector(system.GetParticles().velocity[0], expected[0], expected[1], expected[2], 1e-5, c.numpy);
    }
}

// The system is stepped in view, culled, and left for 50 frames. On its return the particles must
// be where a fine integration of the force over their age puts them, not where 0.02 steps would
// have led.
TEST_F(ParticleForceTest, AnUnseenSystemWithAForceCurveReturnsAtNumpysDoubleIntegral)
{
    ParticleSystem& system = MakeSystem("ForceCurve", [](ParticleSystem& s) {
        QuietSystem(s);
        s.initial.startLifetime.SetScalar(3.0f);
        s.initial.startSpeed.SetScalar(2.0f);
        s.emission.rate.SetScalar(5.0f);
        s.force.enabled = true;
        s.force.x.SetScalar(0.0f);
        s.force.z.SetScalar(0.0f);
        // A smooth fall from 4 to -4 over the particle's life (flat ends).
        MinMaxCurve& y = s.force.y;
        y.minMaxState = kMMCurve;
        const Keyframe keys[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, -1.0f)};
        y.maxCurve.Assign(keys, keys + 2);
        // The keys run from 1 to -1 and the scalar multiplies them, which gives the fall from 4 to
        // -4.
        y.scalar = 4.0f;
        // The keys were assigned straight into the curve, so its quick form is built here and the
        // flag records whether the curve fits it.
        y.fitsQuickCurve = y.BuildQuickCurves();
    });
    system.GetState().scriptControlled = false;
    ASSERT_TRUE(system.GetState().supportsProcedural);
    ASSERT_TRUE(system.CanCullNow());
    Frames(10, 0.02f);
    system.OnBecameInvisible();
    ASSERT_TRUE(system.GetState().culled);
    Frames(50, 0.02f);
    system.OnBecameVisible();
    const ParticleSystemParticles& ps = system.GetParticles();
    // In 60 frames of 0.02 a rate of 5 gives about 6 particles, and with a lifetime of 3 s none of
    // them has died after 1.2 s.
    ASSERT_GT(ps.GetCount(), 3);
    std::ostringstream script;
    // f is the smooth step between the two keys: 4 at birth, 0 at half the life and -4 at its end.
    // at(a) integrates it twice by the trapezoid rule up to age a and returns y, z, the y velocity
    // and the z velocity; z takes only the start speed of 2.
    script << "L = 3.0\n"
              "def f(u): return 4.0 * (1 - 2 * (3 * u * u - 2 * u ** 3))\n"
              "def at(a):\n"
              "    s = np.linspace(0, a, 20001); acc = f(s / L)\n"
              "    v = np.concatenate([[0], np.cumsum((acc[1:] + acc[:-1]) / 2 * np.diff(s))])\n"
              "    p = np.sum((v[1:] + v[:-1]) / 2 * np.diff(s))\n"
              "    return p, 2.0 * a, v[-1], 2.0\n";
    // The age is the lifetime already spent. One line is printed per particle, in the order of the
    // arrays.
    for (int i = 0; i < ps.GetCount(); ++i)
        script << "print(*at(" << (ps.startLifetime[i] - ps.lifetime[i]) << "))\n";
    const std::vector<double> expected = RunNumpy(script.str());
    // Four numbers per particle, so particle i starts at index 4 i.
    ASSERT_EQ(expected.size(), size_t(ps.GetCount()) * 4);
    for (int i = 0; i < ps.GetCount(); ++i)
    {
        EXPECT_NEAR(ps.position[i].x, 0.0, 1e-5) << i;
        EXPECT_NEAR(ps.position[i].y, expected[i * 4 + 0], 1e-3) << i;
        EXPECT_NEAR(ps.position[i].z, expected[i * 4 + 1], 1e-3) << i;
        EXPECT_NEAR(ps.velocity[i].y, expected[i * 4 + 2], 1e-3) << i;
        EXPECT_NEAR(ps.velocity[i].z, expected[i * 4 + 3], 1e-3) << i;
    }
    // The procedural bounds hold every particle.
    for (int i = 0; i < ps.GetCount(); ++i)
        for (int a = 0; a < 3; ++a)
        {
            EXPECT_GE(ps.position[i][a], system.GetState().boundsMin[a]) << i;
            EXPECT_LE(ps.position[i][a], system.GetState().boundsMax[a]) << i;
        }
}

// A script that switches a procedural system to world space: its particles are then left where
// they were born, 50 along x, and its bounds must follow them rather than the procedural box,
// which stands at the origin in the emitter's axes.
TEST_F(ParticleForceTest, ASystemSwitchedToWorldSpaceIsBoundedByItsParticles)
{
    ParticleSystem& system = MakeSystem("SwitchedToWorld", [](ParticleSystem& s) {
        QuietSystem(s);
        s.initial.startLifetime.SetScalar(3.0f);
        s.initial.startSpeed.SetScalar(2.0f);
        s.emission.rate.SetScalar(20.0f);
    }, Vector3f(50, 0, 0));
    system.GetState().scriptControlled = false;
    ASSERT_TRUE(system.CanCullNow());
    system.GetSettings().moveWithTransform = false;  // what simulationSpace = World does
    // The switch of space alone must rule out culling, since the same call succeeded just before
    // it.
    EXPECT_FALSE(system.CanCullNow());
    Frames(20, 0.02f);
    const ParticleSystemParticles& ps = system.GetParticles();
    ASSERT_GT(ps.GetCount(), 3);
    for (int i = 0; i < ps.GetCount(); ++i)
    {
        // The particles are born at the emitter's 50 and nothing moves them along x, so a box
        // around the origin would fail the checks below.
        EXPECT_NEAR(ps.position[i].x, 50.0f, 1e-3f) << i;
        for (int a = 0; a < 3; ++a)
        {
            EXPECT_GE(ps.position[i][a], system.GetState().boundsMin[a]) << i << " axis " << a;
            EXPECT_LE(ps.position[i][a], system.GetState().boundsMax[a]) << i << " axis " << a;
        }
    }
}
