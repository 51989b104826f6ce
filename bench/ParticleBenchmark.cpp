// 100,000 particles a frame: ten particle systems of 10,000 (a sphere emitter, gravity, colour
// and size over lifetime), updated from BeginUpdateAll to EndUpdateAll with every worker of the
// job scheduler and with none, against a plain loop over structs doing the same work (age,
// gravity, motion, a two-key colour and a linear size over the normalized age, removal and
// re-emission of the dead). Then the billboard quads of 100,000 particles against the same
// vertices computed and written out directly. Microseconds per frame (or per pass) and their ratios.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "bench/ParticleBenchmarkEngine.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Misc/GlobalManagers.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/EngineRuntime.h"

namespace
{
// The systems and the plain loop share these numbers: 10 systems of 10,000 make kParticles
// 100,000. The printed titles and the grid of the quad test spell out 100,000 and its layout as
// literals, so a change here has to be carried there by hand.
constexpr int kSystems = 10;
constexpr int kPerSystem = 10000;
constexpr int kParticles = kSystems * kPerSystem;
constexpr float kLifetime = 1.0f;
constexpr int kFrameRate = 60;
// 90 frames at 60 a second are 1.5 s, longer than the 1 s lifetime, so timing starts with a full
// population in which deaths and births go on in every frame.
constexpr int kWarmFrames = 90;
constexpr int kTimedFrames = 120;
constexpr int kQuadPasses = 30;

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// A straight line as a cubic curve over times 0 to 1. The key distance is 1, so the slope is
// simply to - from; with the same slope at both keys the cubic collapses to a line. From 0.5 to
// 1.5 the slope is 1 and the middle is 1.0.
AnimationCurve Line(float from, float to)
{
    AnimationCurve curve;
    Keyframe keys[2];
    keys[0].time = 0.0f;
    keys[0].value = from;
    keys[0].inSlope = keys[0].outSlope = to - from;
    keys[1].time = 1.0f;
    keys[1].value = to;
    keys[1].inSlope = keys[1].outSlope = to - from;
    curve.Assign(keys, keys + 2);
    return curve;
}

// The reference stays owned by its game object; main keeps its address and destroys the object at
// the end. The values set here are repeated as literals in the plain loop, and the two must agree
// for the ratio to mean anything.
ParticleSystem& MakeSystem(int index)
{
    GameObject& gameObject = CreateGameObject("Benchmark", {"Transform"});
    gameObject.GetTransformPtr()->SetPosition(Vector3f(float(index) * 3.0f, 0, 10));
    AddComponentsByName(gameObject, {"ParticleSystem"});
    ParticleSystem& system = *gameObject.QueryComponent<ParticleSystem>();
    // Stopped and emptied before anything is set, so no particle born under the default settings
    // is left in the run.
    system.Stop();
    system.Clear(true);
    // Seeds 42 to 51: fixed, so runs repeat, and different, so the ten systems do not emit the
    // same particles.
    system.GetSettings().randomSeed = 42 + index;
    system.GetSettings().lengthInSec = 5.0f;
    system.initial.maxNumParticles = kPerSystem;
    system.initial.startLifetime.SetScalar(kLifetime);
    system.initial.startSpeed.SetScalar(2.0f);
    system.initial.startSize.SetScalar(0.5f);
    system.initial.gravityModifier = 1.0f;
    system.shape.enabled = true;
    system.shape.type = 0;
    system.shape.radius = 0.5f;
    // 10,000 a second at a lifetime of 1 s holds the population near the cap of 10,000, with about
    // 167 births a frame in each system.
    system.emission.rate.SetScalar(kPerSystem / kLifetime);
    system.color.enabled = true;
    system.size.enabled = true;
    system.size.curve.minMaxState = kMMCurve;
    system.size.curve.maxCurve = Line(0.5f, 1.5f);
    // Comes after the curve is assigned, since the quick form is built from it.
    system.size.curve.BuildQuickCurves();
    system.GetState().needRestart = true;
    system.GetState().playing = false;
    // Called last, so that the system wakes with its finished settings and the restart flag
    // already in place.
    system.AwakeFromLoad(2);
    return system;
}

// Warms up, then times whole frames, the time manager's update included. The systems keep their
// particles between calls, so a second call with another worker count starts from a full
// population.
double EngineMicrosecondsPerFrame(TimeManager& time, int workers, int& count, const std::vector<ParticleSystem*>& systems)
{
    // The worker count is given at creation, so the old scheduler goes first. No update is in
    // flight here, because the frames below each finish with EndUpdateAll.
    DestroyJobScheduler();
    CreateJobScheduler(workers);
    for (int frame = 0; frame < kWarmFrames; ++frame)
    {
        // The capture frame rate makes this a fixed step of 1/60 s, so the simulated work does not
        // depend on how fast the machine runs.
        time.Update();
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }
    const Clock::time_point start = Clock::now();
    for (int frame = 0; frame < kTimedFrames; ++frame)
    {
        time.Update();
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }
    // The clock is read before the particles are counted, which keeps the counting out of the
    // result.
    const double elapsed = Microseconds(Clock::now() - start) / kTimedFrames;
    count = 0;
    for (ParticleSystem* system : systems)
        count += system->GetParticleCount();
    return elapsed;
}

struct PlainParticle
{
    float position[3];
    float velocity[3];
    float lifetime;
    float startLifetime;
    float size;
    unsigned color;
};

// Blends the four 8-bit channels separately and truncates. White to 0x00FFFFFF at t 0.5 gives
// 127.5, cut to 127, in the top byte: 0x7FFFFFFF. t must lie in 0 to 1, or a channel could leave
// its byte and spill into its neighbours.
unsigned Lerp(unsigned a, unsigned b, float t)
{
    unsigned result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        // Floats let cb - ca go negative; in unsigned arithmetic a falling channel would wrap.
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        result |= unsigned(ca + (cb - ca) * t) << shift;
    }
    return result;
}

double PlainMicrosecondsPerFrame(int& count)
{
    std::vector<PlainParticle> particles;
    // Room for the full population up front, and emission stops at the same number, so push_back
    // never reallocates during a timed frame.
    particles.reserve(kParticles);
    unsigned random = 42;
    auto next = [&random]() {
        // Unsigned overflow wraps by definition, which the generator relies on. The upper 24 bits
        // fit a float exactly, so the result covers 0 up to but not including 1.
        random = random * 1664525u + 1013904223u;
        return float(random >> 8) * (1.0f / 16777216.0f);
    };
    const float dt = 1.0f / kFrameRate;
    const float perSystem = kPerSystem / kLifetime * dt;
    // The fraction of a particle carried to the next frame. At 166.67 a frame the first emits 166
    // and keeps 0.67, the second has 167.33, emits 167 and keeps 0.33. Without it each system
    // would lose some 40 births a second.
    float owed = 0.0f;
    auto frame = [&]() {
        // The index moves on only past a survivor, because a removal puts an unvisited particle
        // into the same slot.
        for (size_t i = 0; i < particles.size();)
        {
            PlainParticle& p = particles[i];
            p.lifetime -= dt;
            if (p.lifetime < 0.0f)
            {
                // The last particle fills the gap, so removal costs the same at any index but does
                // not keep the order. p must not be used after pop_back, as it may have been the
                // last one; hence the continue.
                p = particles.back();
                particles.pop_back();
                continue;
            }
            // Velocity changes before position, so the motion below already uses this frame's
            // gravity.
            p.velocity[1] -= 9.81f * dt;
            for (int k = 0; k < 3; ++k)
                p.position[k] += p.velocity[k] * dt;
            // The dead are gone by now, so the lifetime lies between 0 and its start and age
            // between 0 and 1, as Lerp needs. With 0.25 s left of 1 s, age is 0.75 and the size
            // 0.5 * 1.25 = 0.625.
            const float age = 1.0f - p.lifetime / p.startLifetime;
            p.color = Lerp(0xFFFFFFFFu, 0x00FFFFFFu, age);
            p.size = 0.5f * (0.5f + age);
            ++i;
        }
        // Emission follows removal, so the slots freed in this frame can be filled again at once.
        owed += perSystem;
        const int emit = int(owed);
        owed -= float(emit);
        for (int s = 0; s < kSystems; ++s)
        {
            for (int e = 0; e < emit && particles.size() < size_t(kParticles); ++e)
            {
                float d[3] = {next() * 2.0f - 1.0f, next() * 2.0f - 1.0f, next() * 2.0f - 1.0f};
                // The small term keeps the division finite when all three draws are exactly 0.5
                // and the direction is zero.
                const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) + 1e-6f;
                PlainParticle p;
                for (int k = 0; k < 3; ++k)
                {
                    // Each axis draws its own factor, so the offset stays within radius 0.5. The
                    // added 3 * s and 10 are the transform positions that MakeSystem gives.
                    p.position[k] = d[k] / length * 0.5f * next() + (k == 0 ? float(s) * 3.0f : k == 2 ? 10.0f : 0.0f);
                    p.velocity[k] = d[k] / length * 2.0f;
                }
                p.lifetime = p.startLifetime = kLifetime;
                p.size = 0.25f;
                p.color = 0xFFFFFFFFu;
                particles.push_back(p);
            }
        }
    };
    for (int i = 0; i < kWarmFrames; ++i)
        frame();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kTimedFrames; ++i)
        frame();
    const double elapsed = Microseconds(Clock::now() - start) / kTimedFrames;
    count = int(particles.size());
    return elapsed;
}

// The billboard quads of 100,000 particles through the renderer's generator, and the same
// vertices computed and written directly: each corner p ± the rotated diagonal times half the
// (limited) size in view space, its bent normal, colour, uv and second uv, 52 bytes a vertex as
// the renderer's shaders read them. False when the two wrote different bytes.
bool QuadMicroseconds(double& engine, double& plain)
{
    ParticleSystemParticles ps;
    ps.Resize(kParticles);
    for (int i = 0; i < kParticles; ++i)
    {
        // Ten layers of 100 x 100. Particle 12345 lands at x 4.5, y 2.3, z 11.
        ps.position[i] = Vector3f(float(i % 100) * 0.1f, float(i / 100 % 100) * 0.1f, 10.0f + float(i / 10000));
        ps.size[i] = 0.5f;
        ps.rotation[i] = float(i) * 0.001f;
        ps.color[i] = ColorRGBA32(255, 255, 255, 255);
        ps.lifetime[i] = ps.startLifetime[i] = 1.0f;
    }
    ParticleRenderArrays arrays;
    // Final colours and sizes go in through these arrays, and the plain loop reads the same ones,
    // so neither side evaluates modules.
    arrays.color.assign(ps.color.begin(), ps.color.end());
    arrays.size.assign(ps.size.begin(), ps.size.end());
    ParticleQuadContext context;
    context.view.SetIdentity();
    context.viewInverse.SetIdentity();
    context.modelView.SetIdentity();
    context.mode = kParticleBillboard;
    // Comes after the matrices and the mode are set. Both sides then take their values from this
    // one context.
    context.PrepareAxes(1.0f);
    std::vector<ParticleQuadVertex> out(size_t(kParticles) * 4);

    // An untimed pass, so that cold caches do not count against the generator; write() gets the
    // same below.
    GenerateParticleQuads(context, ps, arrays, out.data(), 0, kParticles);
    Clock::time_point start = Clock::now();
    for (int pass = 0; pass < kQuadPasses; ++pass)
        GenerateParticleQuads(context, ps, arrays, out.data(), 0, kParticles);
    engine = Microseconds(Clock::now() - start) / kQuadPasses;

    std::vector<ParticleQuadVertex> corners(size_t(kParticles) * 4);
    static const float kU[4] = {0, 1, 1, 0}, kV[4] = {1, 1, 0, 0};
    auto write = [&]() {
        for (int i = 0; i < kParticles; ++i)
        {
            const Vector3f p = context.modelView.MultiplyPoint3(ps.position[i]);
            // The size is capped by a limit linear in view depth, then halved to scale the
            // diagonals below.
            const float h = std::min(arrays.size[i], p.z * context.sizeFactor + context.sizeOffset) * 0.5f;
            const float s = std::sin(ps.rotation[i]), c = std::cos(ps.rotation[i]);
            // Two diagonals of length √2. At rotation 0 they are (-1, 1) and (1, 1), so size 0.5
            // puts the corners 0.25 from the centre on each axis.
            const Vector3f d[2] = {Vector3f(s - c, s + c, 0), Vector3f(s + c, c - s, 0)};
            const Vector3f bend[2] = {context.viewInverse.MultiplyVector3(d[0]) * context.normalBend,
                                      context.viewInverse.MultiplyVector3(d[1]) * context.normalBend};
            const UInt32 colour = arrays.color[i].GetUInt32();
            for (int k = 0; k < 4; ++k)
            {
                ParticleQuadVertex& vertex = corners[size_t(i) * 4 + size_t(k)];
                // Corners 2 and 3 are 0 and 1 mirrored through the centre, so two diagonals serve
                // four corners.
                vertex.position = k < 2 ? p + d[k] * h : p - d[k - 2] * h;
                vertex.normal = k < 2 ? context.baseNormal + bend[k] : context.baseNormal - bend[k - 2];
                vertex.color = colour;
                vertex.u = vertex.tangent[0] = kU[k];
                vertex.v = vertex.tangent[1] = kV[k];
                // Written although zero, because the comparison below covers every byte of the
                // vertex.
                vertex.tangent[2] = vertex.tangent[3] = 0.0f;
            }
        }
    };
    write();
    start = Clock::now();
    for (int pass = 0; pass < kQuadPasses; ++pass)
        write();
    plain = Microseconds(Clock::now() - start) / kQuadPasses;
    // Compares bits, not values: 0.0 and -0.0 differ, and a reordered float expression in write()
    // may round differently and fail here.
    if (std::memcmp(out.data(), corners.data(), out.size() * sizeof(ParticleQuadVertex)) == 0)
        return true;
    std::fprintf(stderr, "the generator's quads differ from the plain vertices\n");
    return false;
}
}

int main()
{
    ParticleBenchmarkEngine engine;
    if (!engine.Start(kFrameRate))
        return 1;
    TimeManager* time = engine.time;

    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < kSystems; ++i)
        systems.push_back(&MakeSystem(i));
    // The engine's own count: processor count - 1.
    if (!IsJobSchedulerCreated())
        CreateJobScheduler();
    // Read before the first measurement, which destroys this scheduler and creates another with
    // the same count.
    const int workers = GetJobScheduler().GetWorkerThreadCount();
    int countAll = 0, countNone = 0, countPlain = 0;
    const double all = EngineMicrosecondsPerFrame(*time, workers, countAll, systems);
    const double none = EngineMicrosecondsPerFrame(*time, 0, countNone, systems);
    const double plain = PlainMicrosecondsPerFrame(countPlain);
    double quads = 0, corners = 0;
    const bool sameQuads = QuadMicroseconds(quads, corners);

    std::printf("%d systems of %d particles at %d frames a second (gravity, colour, size over lifetime)\n", kSystems,
                kPerSystem, kFrameRate);
    std::printf("%-48s %12s %10s %12s\n", "update", "us/frame", "vs plain", "particles");
    std::printf("%-48s %12.1f %9.2fx %12d\n", "BeginUpdateAll..EndUpdateAll, all workers", all, all / plain, countAll);
    std::printf("%-48s %12.1f %9.2fx %12d\n", "BeginUpdateAll..EndUpdateAll, no workers", none, none / plain, countNone);
    std::printf("%-48s %12.1f %9.2fx %12d\n", "plain loop over structs", plain, 1.0, countPlain);
    std::printf("(all workers: %d)\n", workers);
    std::printf("%-48s %12s %10s\n", "billboard quads of 100,000 particles", "us/pass", "vs plain");
    std::printf("%-48s %12.1f %9.2fx\n", "GenerateParticleQuads", quads, quads / corners);
    std::printf("%-48s %12.1f %9.2fx\n", "plain vertices, the same 52 bytes", corners, 1.0);

    // Pending update work must finish before the systems it uses are destroyed. The scheduler
    // follows them, and the managers go last.
    ParticleSystem::CompleteThreadedUpdate();
    for (ParticleSystem* system : systems)
        DestroyGameObjectHierarchy(system->GetGameObject());
    DestroyJobScheduler();
    engine.Stop();
    // Fails only on differing quads (or above, when the engine does not start); the timings never
    // affect the exit code.
    return sameQuads ? 0 : 1;
}
