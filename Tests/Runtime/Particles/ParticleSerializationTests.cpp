// The stored forms of the particle system (settings and sixteen modules) and of its renderer,
// from fixtures packed by Python's struct module, with the clamps after reading.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "Runtime/Particles/ParticleRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// Packs a ParticleSystem record; the keyword arguments change single fields.
const char* const kSystemFixture = R"(import struct, sys
P = lambda fmt, *v: struct.pack('<' + fmt, *v)
ref = lambda i=0: P('ii', i, 0)
def curve(keys, pre=2, post=2):
    return P('i', len(keys)) + b''.join(P('4f', *k) for k in keys) + P('ii', pre, post)
def mmc(scalar=1.0, state=0, maxk=((0, 1, 0, 0), (1, 1, 0, 0)), mink=((0, 0, 0, 0), (1, 0, 0, 0))):
    return P('f', scalar) + curve(maxk) + curve(mink) + P('h2x', state)
def gradient(rgba=0xFFFFFFFF):
    return P('8I', rgba, rgba, *([0] * 6)) + P('8H', 0, 65535, *([0] * 6)) + P('8H', 0, 65535, *([0] * 6)) + P('BB2x', 2, 2)
def mmg(state=0, minc=0xFFFFFFFF, maxc=0xFFFFFFFF):
    return gradient() + gradient(0xFF0000FF) + P('II', minc, maxc) + P('h2x', state)
def base(on):
    return P('B3x', on)
def build(length=3.0, maxn=500, angle=30.0, cbs_range=(0.5, 4.0), rbs_range=(1.0, 2.0), cycles=2.0, burst_count=2,
          lifetime=2.0, tilesx=4, radius=0.5, dampen=0.5):
    d = ref(0) + P('3fI4B', length, 0.25, 1.5, 42, 1, 0, 1, 1)
    d += base(1) + mmc(lifetime, 3, ((0, 2, 0, 0),), ((0, 1, 0, 0),)) + mmc(5.0) + mmg(2, 0xFF00FF00, 0xFFFF0000) + mmc(0.3) + mmc(0.0) + P('ffi', 0.5, 0.25, maxn)
    d += base(1) + P('i6fi', 4, radius, angle, 2.0, 1.0, 2.0, 3.0, 0) + ref(0) + P('B3x', 1)
    d += base(1) + P('i', 0) + mmc(12.0) + P('4H', 30, 5, 7, 9) + P('4f', 0.0, 1.5, 2.0, 2.5) + P('B3x', burst_count)
    d += base(1) + mmc(1.0, 1, ((0, 0.5, 0, 1), (1, 1.5, 1, 0)))                    # size
    d += base(0) + mmc(2.0)                                                          # rotation
    d += base(1) + mmg(1)                                                            # colour
    d += base(1) + mmc(0.75) + P('4ifB3x', tilesx, 2, 0, 0, cycles, 1)               # uv
    d += base(0) + mmc(1.0) + mmc(2.0) + mmc(3.0) + P('B3x', 1)                      # velocity
    d += base(0) + mmc(0.0) + mmc(-9.0) + mmc(0.0) + P('BB2x', 1, 0)                 # force
    d += base(0) + P('f', 2.0)                                                       # external forces
    d += base(0) + mmc(1.0) + mmc(1.0) + mmc(1.0) + mmc(3.0) + P('BB2x', 1, 0) + P('f', dampen)  # clamp velocity
    d += base(0) + mmc(1.0) + P('2f', 0.0, 10.0)                                     # size by speed
    d += base(0) + mmc(1.0) + P('2f', *rbs_range)                                    # rotation by speed
    d += base(0) + mmg(0) + P('2f', *cbs_range)                                      # colour by speed
    d += base(0) + P('i', 1) + b''.join(ref() for _ in range(6)) + P('5f', 0.1, 1.0, 0.2, 0.0, 0.05) + P('Iif', 0xFFFFFFFF, 1, 0.5) + P('B3x', 1)
    d += base(1) + b''.join(ref() for _ in range(6))                                 # sub
    return d
args = dict(a.split('=') for a in sys.argv[1:])
print(build(**{k: (tuple(float(x) for x in v.split(',')) if ',' in v else float(v) if '.' in v else int(v)) for k, v in args.items()}).hex())
)";

// Runs the fixture script and returns the packed record as hex. The arguments are space-separated
// name=value pairs matching build()'s keywords. A value with a comma becomes a tuple of floats,
// one with a dot a float, and anything else an int, so "maxn=-5" must stay without a dot because
// struct packs it with 'i'.
std::string SystemFixture(const std::string& arguments = "")
{
    // The 12 is the length of "sys.argv[1:]", which is swapped for a quoted literal and split().
    // With no arguments this gives ''.split(), an empty list, so build() runs on its defaults. The
    // position comes from a second copy of the same text and is therefore valid in the first. A
    // single quote in the arguments would end the Python literal early.
    const std::string script = std::string(kSystemFixture).replace(std::string(kSystemFixture).find("sys.argv[1:]"), 12,
                                                                   "'" + arguments + "'.split()");
    return RunPython(script);
}
}

// Uses the default record, whose values lie inside the limits that the clamping test below probes.
// A clamped field would be written back with other bytes, so out-of-range values can't be tested
// this way.
TEST(ParticleSerializationTest, SystemRecordReadsAndRewritesByteIdentical)
{
    const std::string hex = SystemFixture();
    ASSERT_FALSE(hex.empty());
    Object* object = ReadAndRewrite("ParticleSystem", HexBytes(hex));
    ASSERT_NE(object, nullptr);
    // The expected values below repeat build()'s defaults and the constants in its body, so a
    // change to either has to be made in both places.
    ParticleSystem& system = *static_cast<ParticleSystem*>(object);
    EXPECT_FLOAT_EQ(system.GetSettings().lengthInSec, 3.0f);
    EXPECT_FLOAT_EQ(system.GetSettings().startDelay, 0.25f);
    EXPECT_FLOAT_EQ(system.GetSettings().speed, 1.5f);
    EXPECT_EQ(system.GetSettings().randomSeed, 42u);
    // Of the four flag bytes packed after the seed (1, 0, 1, 1), only the second is zero, so a
    // shift by one byte would show here.
    EXPECT_FALSE(system.GetSettings().prewarm);
    EXPECT_EQ(system.initial.startLifetime.minMaxState, kMMRandomConstants);
    // The lifetime is packed with scalar 2, a maximum curve of constant 2 and a minimum curve of
    // constant 1. A random factor of 1 picks the maximum end, giving 2 * 2 = 4; the minimum end
    // would give 2 * 1 = 2.
    EXPECT_FLOAT_EQ(system.initial.startLifetime.Evaluate(0.5f, 1.0f), 4.0f);
    EXPECT_FLOAT_EQ(system.initial.startSpeed.scalar, 5.0f);
    // The packed word is 0xFF00FF00; in little-endian order its bytes are 00 FF 00 FF, which read
    // as red 0, green 255, blue 0, alpha 255.
    EXPECT_EQ(system.initial.startColor.minColor, ColorRGBA32(0, 255, 0, 255));
    EXPECT_EQ(system.initial.maxNumParticles, 500);
    EXPECT_FLOAT_EQ(system.shape.radius, 0.5f);
    EXPECT_TRUE(system.shape.randomDirection);
    EXPECT_EQ(system.emission.burstCount, 2);
    // The record stores four counts followed by four times whatever the burst count is. Checking
    // the second entry of each array also checks the element size: 16-bit counts, then floats.
    EXPECT_EQ(system.emission.burstCounts[1], 5);
    EXPECT_FLOAT_EQ(system.emission.burstTimes[1], 1.5f);
    EXPECT_TRUE(system.size.enabled);
    // The record has no field for this flag. The curve it describes has just two keys, at times 0
    // and 1.
    EXPECT_TRUE(system.size.curve.fitsQuickCurve);
    EXPECT_TRUE(system.color.enabled);
    EXPECT_EQ(system.uv.tilesX, 4);
    EXPECT_FLOAT_EQ(system.uv.cycles, 2.0f);
    // Velocity, force, external forces, clamp velocity and collision are packed as disabled, yet
    // their values must still be read. Skipping a disabled module's data would misplace everything
    // after it.
    EXPECT_FLOAT_EQ(system.velocity.z.scalar, 3.0f);
    EXPECT_FLOAT_EQ(system.force.y.scalar, -9.0f);
    EXPECT_FLOAT_EQ(system.externalForces.multiplier, 2.0f);
    EXPECT_FLOAT_EQ(system.clampVelocity.dampen, 0.5f);
    EXPECT_TRUE(system.clampVelocity.separateAxis);
    EXPECT_EQ(system.collision.type, 1);
    EXPECT_TRUE(system.collision.collisionMessages);
    EXPECT_TRUE(system.sub.enabled);
    DeleteObject(object);
}

// Each case puts one field out of its range and leaves the rest at their defaults, so a failure
// points to a single clamp.
TEST(ParticleSerializationTest, ReadingClampsTheSettings)
{
    struct Case
    {
        const char* arguments;
        std::function<void(ParticleSystem&)> check;
    };
    // Cycles drop to a whole number but not below 1, so 2.7 gives 2 and 0.5 gives 1. An empty
    // rotation range is widened at its upper end, from 3 to 3.001. In the burst case the times 0,
    // 1.5, 2 and 2.5 all fall between 0 and 10, so the sum is 51.
    const Case cases[] = {
        {"length=0.0", [](ParticleSystem& s) { EXPECT_FLOAT_EQ(s.GetSettings().lengthInSec, 0.1f); }},
        {"maxn=-5", [](ParticleSystem& s) { EXPECT_EQ(s.initial.maxNumParticles, 0); }},
        {"angle=120.0", [](ParticleSystem& s) { EXPECT_FLOAT_EQ(s.shape.angle, 90.0f); }},
        {"radius=0.0", [](ParticleSystem& s) { EXPECT_FLOAT_EQ(s.shape.radius, 0.01f); }},
        {"cbs_range=3.0,3.0", [](ParticleSystem& s) {
             // An empty colour range is widened at its lower end, 3 becoming 2.999 while the
             // maximum stays, the opposite of the rotation range below.
             EXPECT_FLOAT_EQ(s.colorBySpeed.range.x, 2.999f);
             EXPECT_FLOAT_EQ(s.colorBySpeed.range.y, 3.0f);
         }},
        {"rbs_range=3.0,3.0", [](ParticleSystem& s) { EXPECT_FLOAT_EQ(s.rotationBySpeed.range.y, 3.001f); }},
        {"cycles=2.7", [](ParticleSystem& s) { EXPECT_FLOAT_EQ(s.uv.cycles, 2.0f); }},
        {"cycles=0.5", [](ParticleSystem& s) { EXPECT_FLOAT_EQ(s.uv.cycles, 1.0f); }},
        {"tilesx=-3", [](ParticleSystem& s) { EXPECT_EQ(s.uv.tilesX, 1); }},
        {"lifetime=0.0", [](ParticleSystem& s) { EXPECT_FLOAT_EQ(s.initial.startLifetime.scalar, 0.05f); }},
        {"dampen=2.0", [](ParticleSystem& s) { EXPECT_FLOAT_EQ(s.clampVelocity.dampen, 1.0f); }},
        // A stored burst count above the four bursts fires only those four.
        {"burst_count=9", [](ParticleSystem& s) { EXPECT_EQ(s.emission.CountBursts(0.0f, 10.0f), 30 + 5 + 7 + 9); }},
    };
    for (const Case& c : cases)
    {
        const std::vector<UInt8> bytes = HexBytes(SystemFixture(c.arguments));
        ASSERT_FALSE(bytes.empty()) << c.arguments;
        Object* object = Object::CreateInstanceOfClass(ParticleSystem::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        DynamicArray<UInt8> input(kMemDefault);
        input.assign(bytes.begin(), bytes.end());
        // Reads without rewriting, since clamped values no longer match the input bytes. No
        // separate CheckConsistency call follows here, so the limits must already hold when this
        // returns.
        ReadObjectFromVector(*object, input, 0);
        SCOPED_TRACE(c.arguments);
        c.check(*static_cast<ParticleSystem*>(object));
        DeleteObject(object);
    }
}

TEST(ParticleSerializationTest, RendererRecordReadsRewritesAndClamps)
{
    // The renderer's fields after Renderer's (enabled, shadows, lightmap index, tiling, one
    // material, no subsets, static batch root, probes, anchor).
    const char* const fixture = R"(import struct
P = lambda fmt, *v: struct.pack('<' + fmt, *v)
ref = lambda i=0: P('ii', i, 0)
def record(max_size, normal):
    d = ref(0) + P('4B', 1, 1, 1, 255) + P('4f', 1, 1, 0, 0) + P('i', 1) + ref(0) + P('i', 0) + ref(0) + P('B3x', 0) + ref(0)
    d += P('i5f', 1, max_size, 0.25, 0.5, 3.0, 0.125) + P('f', normal) + P('i', 1) + ref() + ref() + ref() + ref()
    return d.hex()
print(record(0.5, 0.75))
print(record(-1.0, 1.5))
print(record(0.5, -0.2))
)";
    // The script prints three records, one per line, and they must be taken in the order they are
    // printed: in range, then size -1 with normal 1.5, then size 0.5 with normal -0.2.
    std::istringstream lines(RunPython(fixture));
    std::string good, negative, below;
    std::getline(lines, good);
    std::getline(lines, negative);
    std::getline(lines, below);
    Object* object = ReadAndRewrite("ParticleSystemRenderer", HexBytes(good));
    ASSERT_NE(object, nullptr);
    ParticleSystemRenderer& renderer = *static_cast<ParticleSystemRenderer*>(object);
    EXPECT_EQ(renderer.GetRenderMode(), 1);
    // The four floats checked here differ from one another, so two of them read in swapped order
    // would fail.
    EXPECT_FLOAT_EQ(renderer.GetCameraVelocityScale(), 0.25f);
    EXPECT_FLOAT_EQ(renderer.GetVelocityScale(), 0.5f);
    EXPECT_FLOAT_EQ(renderer.GetLengthScale(), 3.0f);
    EXPECT_FLOAT_EQ(renderer.GetSortingFudge(), 0.125f);
    DeleteObject(object);

    struct Clamped
    {
        std::string hex;
        float maxSize, normal;
    };
    // Together the two records cover both ends of the normal direction: 1.5 comes down to 1 and
    // -0.2 goes up to 0. The size of -1 is raised to 0, while the valid 0.5 in the second record
    // must pass unchanged.
    for (const Clamped& c : {Clamped{negative, 0.0f, 1.0f}, Clamped{below, 0.5f, 0.0f}})
    {
        const std::string& hex = c.hex;
        Object* clamped = Object::CreateInstanceOfClass(ParticleSystemRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        const std::vector<UInt8> bytes = HexBytes(hex);
        DynamicArray<UInt8> input(kMemDefault);
        input.assign(bytes.begin(), bytes.end());
        ReadObjectFromVector(*clamped, input, 0);
        // The getters are compared only after this call, so the test covers reading and checking
        // together and not the read alone.
        clamped->CheckConsistency();
        EXPECT_FLOAT_EQ(static_cast<ParticleSystemRenderer*>(clamped)->GetMaxParticleSize(), c.maxSize);
        EXPECT_FLOAT_EQ(static_cast<ParticleSystemRenderer*>(clamped)->GetNormalDirection(), c.normal);
        DeleteObject(clamped);
    }
}

// A legacy renderer stored in a file and loaded by the persistent manager, not by hand: the
// loader itself must check what the file holds.
TEST(ParticleSerializationTest, LoadingAStoredLegacyRendererChecksItsValues)
{
    // Creates a manager only if none exists, and remembers that so the end of the test destroys
    // just the one made here and leaves a shared one running.
    const bool ownManager = !IsPersistentManagerCreated();
    if (ownManager)
        CreatePersistentManager();
    const TemporaryFolder temporary("korva-particle-load");
    const std::string root = temporary.Path();
    ASSERT_FALSE(root.empty());
    // Kept so it can be restored at the end. The files are written by full path but looked up by
    // bare name, which relies on the temporary folder being the current directory.
    const std::string previousDirectory = GetCurrentDirectoryString();
    SetCurrentDirectoryString(root);

    struct Case
    {
        const char* file;
        float storedMaxSize;
        float maxSize;
    };
    // NaN needs its own case because every ordered comparison with it is false, so a plain "less
    // than zero" test would let it through. The 0.4 case shows that a valid size is kept and not
    // simply reset to 0.
    for (const Case& c : {Case{"negative.assets", -1.0f, 0.0f}, Case{"nan.assets", NAN, 0.0f}, Case{"kept.assets", 0.4f, 0.4f}})
    {
        SCOPED_TRACE(c.file);
        Object* stored = Object::CreateInstanceOfClass(ParticleRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        ParticleRenderer& written = *static_cast<ParticleRenderer*>(stored);
        // Assigned straight to the member so that the bad value reaches the file as it is.
        written.m_MaxParticleSize = c.storedMaxSize;
        {
            SerializedFileWriter writer;
            ASSERT_TRUE(writer.AddObject(written, 1));
            ASSERT_TRUE(writer.WriteToFile(JoinPath(root, c.file)));
        }
        // The source object is gone before the load, so the value checked below has to come from
        // the file.
        DeleteObject(stored);

        // The file ID 1 is the one given to AddObject. Path and ID are turned into an instance ID,
        // and resolving the PPtr makes the manager load the object. The test itself calls no check
        // on the result.
        ParticleRenderer* loaded = PPtr<ParticleRenderer>::FromInstanceID(GetPersistentManager().GetInstanceIDFromPathAndFileID(c.file, 1));
        ASSERT_NE(loaded, nullptr);
        EXPECT_FLOAT_EQ(loaded->m_MaxParticleSize, c.maxSize);
        DeleteObject(loaded);
        // Releases this case's file once its object is deleted, before the next case begins.
        GetPersistentManager().UnloadStream(c.file);
    }

    // Restored before the temporary folder object is destroyed at the end of the scope, so the
    // process is no longer inside that folder by then.
    SetCurrentDirectoryString(previousDirectory);
    if (ownManager)
        DestroyPersistentManager();
}
