// World collision of 10,000 particles a frame falling onto and bouncing off a physics box: the
// particle system's collision step at quality 0 (every particle casts its last step, all in one
// batch) and at quality 1 (a budget of 1,000 rays a frame, the rest from the voxel cache), against
// the same rays of quality 0 cast one by one through the kit's single rayTest
// (PhysicsManager::Raycast). Microseconds per frame and their ratios to the single casts.
// Then a batch of segments spread far wider than the box, one batch against one by one.
// Then a legacy emitter with its animator at its cap of 16,250 particles (ageing, the colour keys,
// damping, force and the random force's draws, movement, growth, turning, bounds) against the same
// arithmetic written plainly over an array of the same records.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "bench/ParticleBenchmarkEngine.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/SegmentBounds.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Misc/GlobalManagers.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Particles/ParticleAnimator.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/EngineRuntime.h"

namespace
{
// Fill and the spread segments lay this number out as 100 rows of 100, so another count changes
// the area they cover.
constexpr int kParticles = 10000;
constexpr int kFrameRate = 60;
constexpr int kWarmFrames = 30;
constexpr int kTimedFrames = 120;
// A tenth of the particles may cast in a frame at quality 1.
constexpr int kBudget = 1000;

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// A 100 x 100 grid over the box top (y 0), at heights 0.02 to 2, falling at 1 to 3.
void Fill(ParticleSystem& system)
{
    // Emptied first, so every measurement starts from the same 10,000 particles whatever the last
    // one left.
    system.Clear(true);
    for (int i = 0; i < kParticles; ++i)
    {
        ParticleSystemScriptParticle p{};
        // x and z run from -5 to 4.9, inside the box's 6 either way. As 7 and 100 share no factor,
        // each row of 100 holds every height once, in mixed order: i = 1 gives 0.16, i = 15 gives
        // 105 % 100 = 5 and 0.12.
        p.position = Vector3f(float(i % 100) * 0.1f - 5.0f, 0.02f + float(i * 7 % 100) * 0.02f, float(i / 100) * 0.1f - 5.0f);
        p.velocity = Vector3f(0.0f, -1.0f - float(i % 3), 0.0f);
        p.size = 0.1f;
        // A whole measurement is 150 frames, or 2.5 s, so no particle dies of age and the load
        // stays even.
        p.lifetime = p.startLifetime = 1000.0f;
        p.color = ColorRGBA32(255, 255, 255, 255);
        p.randomSeed = UInt32(i);
        system.EmitParticle(p);
    }
}

double SystemMicrosecondsPerFrame(TimeManager& time, ParticleSystem& system, int quality, int& count)
{
    // Set before the refill and left in place afterwards; each call chooses its own quality.
    system.collision.quality = quality;
    Fill(system);
    for (int frame = 0; frame < kWarmFrames; ++frame)
    {
        // The fixed capture step of 1/60 s gives both qualities the same simulated time.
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
    count = system.GetParticleCount();
    return Microseconds(Clock::now() - start) / kTimedFrames;
}

// The rays of a quality-0 step of the same particles, each cast alone.
double SingleRaysMicrosecondsPerFrame(PhysicsManager& physics, const ParticleSystem& system, int& hits)
{
    // A reference to the live particles. Nothing steps the system while these rays are cast, so
    // every frame repeats the same rays.
    const ParticleSystemParticles& ps = system.GetParticles();
    const float dt = 1.0f / kFrameRate;
    hits = 0;
    auto frame = [&]() {
        int found = 0;
        for (int i = 0; i < ps.GetCount(); ++i)
        {
            // The ray runs from where the particle was one step ago to where it is now. At speed 3
            // that is 0.05 long; a particle at y 0.02 falling at 1 is cast from about y 0.037.
            const Vector3f motion = ps.velocity[i] * dt;
            const float length = std::sqrt(Dot(motion, motion));
            NativeRaycastHit hit;
            // The length test comes first because it guards the division: a particle at rest has
            // no direction and casts nothing. The mask has every bit set, so no layer is left out.
            if (length > 0.000001f && physics.Raycast(ps.position[i] - motion, motion / length, length, hit, 0xFFFFFFFFu))
                ++found;
        }
        return found;
    };
    for (int i = 0; i < kWarmFrames; ++i)
        hits = frame();
    const Clock::time_point start = Clock::now();
    // Each frame overwrites hits, so the caller gets the count of one frame and not a sum.
    for (int i = 0; i < kTimedFrames; ++i)
        hits = frame();
    return Microseconds(Clock::now() - start) / kTimedFrames;
}

// A batch of short falling segments spread over 100 x 100 around the 12 x 12 box (about one in
// seventy over it), cast as one batch and one by one: microseconds a batch and the hits.
void SpreadSegmentsMicroseconds(PhysicsManager& physics, double& batched, double& singles, int& batchHits, int& singleHits)
{
    // Just above the box's top as the kit sees it.
    NativeRaycastHit top;
    // A ray straight down onto the box finds the height that physics reports for its top, which
    // the segments are then placed against. Without a hit, 0 is used, the top by construction.
    const float floor = physics.Raycast(Vector3f(0.5f, 10.0f, 0.5f), Vector3f(0, -1, 0), 20.0f, top, 0xFFFFFFFFu) ? top.point.y : 0.0f;
    std::vector<RaycastSegment> segments;
    for (int i = 0; i < kParticles; ++i)
    {
        // Starts lie 1 apart from -49.5 to 49.5, so 12 x 12 = 144 of them are over the box. The
        // heights step from 0.02 to 0.08 above it while a segment is 0.05 long: those from 0.02 to
        // 0.04 cross the top, those from 0.06 up end short of it.
        const Vector3f start(float(i % 100) - 49.5f, floor + 0.02f + float(i % 7) * 0.01f, float(i / 100) - 49.5f);
        segments.push_back({UInt32(i), start, start - Vector3f(0, 0.05f, 0)});
    }
    IRaycast& raycast = *GetRaycastInterface();
    std::vector<RaycastBatchHit> hits;
    const auto batch = [&]() {
        // Cleared for each pass, so hits ends up holding a single batch; the vector keeps its
        // capacity, so later passes need not allocate again.
        hits.clear();
        raycast.RaycastBatch(segments.data(), int(segments.size()), 0xFFFFFFFFu, hits);
    };
    const auto each = [&]() {
        int found = 0;
        for (const RaycastSegment& segment : segments)
        {
            NativeRaycastHit hit;
            // The same segment as start, direction and length. The 0.05 must match the segments
            // built above, or the two hit counts stop being comparable.
            if (physics.Raycast(segment.start, Vector3f(0, -1, 0), 0.05f, hit, 0xFFFFFFFFu))
                ++found;
        }
        return found;
    };
    // Both ways are warmed up before either is timed, so the one measured first has no colder
    // start.
    for (int i = 0; i < kWarmFrames; ++i)
    {
        batch();
        singleHits = each();
    }
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kTimedFrames; ++i)
        batch();
    batched = Microseconds(Clock::now() - start) / kTimedFrames;
    batchHits = int(hits.size());
    start = Clock::now();
    for (int i = 0; i < kTimedFrames; ++i)
        singleHits = each();
    singles = Microseconds(Clock::now() - start) / kTimedFrames;
}

// The animator's step without the components: the same records, keys and draws.
void PlainAnimatorStep(std::vector<EmitterParticle>& particles, const ColorRGBA32 keys[5], ParticleRandom& random,
                       float dt, MinMaxAABB& box)
{
    // The power makes damping a rate per second that does not depend on the step: 0.9 a second is
    // about 0.99825 for 1/60 s. The 0.9 and the force below repeat what LegacyMicrosecondsPerFrame
    // sets on the animator.
    const float damp = std::pow(0.9f, dt);
    // Always 1, so sizes stay as they are; it is computed and multiplied in because the measured
    // arithmetic includes growth.
    const float grow = std::pow(1.0f, dt);
    const Vector3f push = Vector3f(0, -1, 0) * dt;
    box = MinMaxAABB();
    for (size_t i = 0; i < particles.size();)
    {
        EmitterParticle& p = particles[i];
        p.energy -= dt;
        // Written as a negation so that a NaN energy also removes the particle, which a plain <= 0
        // would let through.
        if (!(p.energy > 0.0f))
        {
            // The last particle takes the slot and is visited next at the same index, so i does
            // not move.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        // Remaining life on a scale of 4 down to 0 across five keys. With 0.625 left, t is 2.5, k
        // is 2 and f is 128, halfway between keys 2 and 1. The limit just under 4 matters at full
        // energy, where k = 4 would read keys[-1].
        const float t = std::min(p.energy * 4.0f / p.startEnergy, 3.99999f);
        const unsigned k = unsigned(t);
        const int f = int((t - float(k)) * 255.0f + 0.5f);
        const ColorRGBA32 a = keys[4 - k], b = keys[3 - k];
        // Integer blend with f from 0 to 255 and a shift in place of a division by 255. The shift
        // rounds down: 255 to 0 at f 128 gives 127. At f 255 a falling channel reaches its target,
        // while a rising one stops one short (0 to 255 gives 254).
        auto blend = [f](int from, int to) { return std::uint8_t(from + ((to - from) * f >> 8)); };
        p.color = ColorRGBA32(blend(a.r, b.r), blend(a.g, b.g), blend(a.b, b.b), blend(a.a, b.a));
        p.velocity = p.velocity * damp + push;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float r = random.GetFloat();
            // Both ends of the random force are zero, so the velocity keeps its value. What counts
            // is the work: one draw per axis, three per particle.
            p.velocity[axis] += r * -0.0f + (1.0f - r) * 0.0f;
        }
        p.position += p.velocity * dt;
        p.size *= grow;
        // Taken after the move, so the bounds hold the positions the frame ends with.
        box.Encapsulate(p.position);
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
}

std::vector<ScriptParticle> LegacyRecords()
{
    std::vector<ScriptParticle> records(size_t(ParticleEmitter::kMaxParticles));
    for (size_t i = 0; i < records.size(); ++i)
    {
        ScriptParticle& p = records[i];
        p = ScriptParticle{};
        // Rows of 128: particle 300 sits at x 4.4, y 0.2.
        p.position = Vector3f(float(i % 128) * 0.1f, float(i / 128) * 0.1f, 0.0f);
        p.velocity = Vector3f(0.0f, 1.0f + float(i % 5), 0.0f);
        p.size = 0.2f;
        // Far more than the 5 s the two measurements simulate together, so no particle runs out
        // and both sides work on the full cap.
        p.energy = p.startEnergy = 1000.0f;
        p.color = ColorRGBAf(1, 1, 1, 1);
    }
    return records;
}

// Microseconds a frame of the emitter's own step and of the plain loop over the same particles.
void LegacyMicrosecondsPerFrame(double& component, double& plain, int& count)
{
    GameObject& holder = CreateGameObject("Legacy", {"Transform"});
    AddComponentsByName(holder, {"EllipsoidParticleEmitter", "ParticleAnimator"});
    ParticleEmitter& emitter = *holder.QueryComponent<ParticleEmitter>();
    ParticleAnimator& animator = *holder.QueryComponent<ParticleAnimator>();
    // No births, so the set handed over below is the whole load.
    emitter.SetEmit(false);
    animator.damping = 0.9f;
    animator.force = Vector3f(0, -1, 0);
    const std::vector<ScriptParticle> records = LegacyRecords();
    emitter.SetParticles(records.data(), int(records.size()));
    const float dt = 1.0f / kFrameRate;
    // The emitter is stepped directly with dt, without the time manager or the job scheduler's
    // frame calls.
    for (int frame = 0; frame < kWarmFrames; ++frame)
        emitter.UpdateParticleSystem(dt);
    Clock::time_point start = Clock::now();
    for (int frame = 0; frame < kTimedFrames; ++frame)
        emitter.UpdateParticleSystem(dt);
    component = Microseconds(Clock::now() - start) / kTimedFrames;
    count = emitter.GetParticleCount();

    // A copy taken after the emitter's frames: the plain loop goes on from that state with the
    // same record layout and leaves the emitter's own particles alone.
    std::vector<EmitterParticle> particles(emitter.GetParticles().begin(), emitter.GetParticles().end());
    ParticleRandom random(2);
    MinMaxAABB box;
    // The keys are read from the live animator, which is why the holder is destroyed only at the
    // end.
    for (int frame = 0; frame < kWarmFrames; ++frame)
        PlainAnimatorStep(particles, animator.colorAnimation, random, dt, box);
    start = Clock::now();
    for (int frame = 0; frame < kTimedFrames; ++frame)
        PlainAnimatorStep(particles, animator.colorAnimation, random, dt, box);
    plain = Microseconds(Clock::now() - start) / kTimedFrames;
    // Both sides must have carried the same number of particles; an inverted box would mean that
    // nothing was encapsulated.
    if (int(particles.size()) != count || box.m_Min.x > box.m_Max.x)
        std::printf("the plain loop lost particles: %d of %d\n", int(particles.size()), count);
    DestroyGameObjectHierarchy(holder);
}
}

int main()
{
    ParticleBenchmarkEngine engine;
    if (!engine.Start(kFrameRate))
        return 1;
    TimeManager* time = engine.time;
    PhysicsManager* physics = engine.physics;
    // ParticleBenchmarkEngine does not set up this manager, so it is created, registered and later
    // removed here. The ray budget is written after the defaults and the awakening, so neither can
    // overwrite it.
    QualitySettings* quality =
        static_cast<QualitySettings*>(Object::CreateInstanceOfClass(QualitySettings::kClassID, 0, kMemManager, kCreateObjectDefault));
    quality->ResetToDefaults();
    SetManagerByIndex(kQualitySettingsSlot, quality);
    quality->AwakeFromLoad(0);
    quality->GetCurrentForEdit().particleRaycastBudget = kBudget;
    if (!IsJobSchedulerCreated())
        CreateJobScheduler();

    GameObject& box = CreateGameObject("Floor", {"Transform", "BoxCollider"});
    // A box 1 high centred at -0.5 has its top at y 0, the level that the heights in Fill count
    // from.
    box.GetTransformPtr()->SetPosition(Vector3f(0, -0.5f, 0));
    box.QueryComponent<BoxCollider>()->SetSize(Vector3f(12, 1, 12));
    GameObject& holder = CreateGameObject("Falling", {"Transform"});
    AddComponentsByName(holder, {"ParticleSystem"});
    ParticleSystem& system = *holder.QueryComponent<ParticleSystem>();
    system.Stop();
    system.Clear(true);
    // With emission off, the particles come from Fill alone, and without gravity they keep the
    // speeds it gives them until they hit.
    system.emission.enabled = false;
    system.shape.enabled = false;
    system.initial.gravityModifier = 0.0f;
    // Must be in place before the first Fill, which emits exactly this many.
    system.initial.maxNumParticles = kParticles;
    // The holder stays at the origin and the particles do not follow it, so
    // SingleRaysMicrosecondsPerFrame can use their positions as world coordinates.
    system.GetSettings().moveWithTransform = false;
    system.collision.enabled = true;
    system.collision.type = 1;
    system.GetState().playing = true;

    int exactCount = 0, cachedCount = 0, hits = 0;
    const double exact = SystemMicrosecondsPerFrame(*time, system, 0, exactCount);
    // The step has moved the particles for 150 frames; refilling gives the single casts the
    // starting layout again. The quality 1 run refills by itself.
    Fill(system);
    const double singles = SingleRaysMicrosecondsPerFrame(*physics, system, hits);
    const double cached = SystemMicrosecondsPerFrame(*time, system, 1, cachedCount);

    std::printf("%d particles bouncing on a box, %d frames a second\n", kParticles, kFrameRate);
    std::printf("%-56s %12s %10s %10s\n", "world collision", "us/frame", "vs single", "particles");
    // Ratios are to the single casts, so below 1 is faster than they are, although this figure
    // also includes the rest of the particle step.
    std::printf("%-56s %12.1f %9.2fx %10d\n", "particle step, quality 0 (one batch of every ray)", exact, exact / singles, exactCount);
    std::printf("%-56s %12.1f %9.2fx %10d\n", "particle step, quality 1 (1,000 rays, the rest cached)", cached, cached / singles, cachedCount);
    // The last column shows ray hits in this row, not particles.
    std::printf("%-56s %12.1f %9.2fx %10d\n", "the same rays one by one through rayTest (no step)", singles, 1.0, hits);

    double spreadBatch = 0.0, spreadSingles = 0.0;
    int spreadBatchHits = 0, spreadSingleHits = 0;
    SpreadSegmentsMicroseconds(*physics, spreadBatch, spreadSingles, spreadBatchHits, spreadSingleHits);
    std::printf("%-56s %12s %10s %10s\n", "10,000 segments spread over 100 x 100", "us/batch", "vs single", "hits");
    std::printf("%-56s %12.1f %9.2fx %10d\n", "one batch (only segments near a collider cast)", spreadBatch, spreadBatch / spreadSingles, spreadBatchHits);
    std::printf("%-56s %12.1f %9.2fx %10d\n", "the same segments one by one through rayTest", spreadSingles, 1.0, spreadSingleHits);

    double legacy = 0.0, plain = 0.0;
    int legacyCount = 0;
    LegacyMicrosecondsPerFrame(legacy, plain, legacyCount);
    std::printf("%-56s %12s %10s %10s\n", "legacy emitter at its cap", "us/frame", "vs plain", "particles");
    std::printf("%-56s %12.1f %9.2fx %10d\n", "emitter step with its animator", legacy, legacy / plain, legacyCount);
    std::printf("%-56s %12.1f %9.2fx %10d\n", "the same arithmetic over a plain array", plain, 1.0, legacyCount);

    // No update may still be running when the system and the box it collides with are destroyed.
    ParticleSystem::CompleteThreadedUpdate();
    DestroyGameObjectHierarchy(holder);
    DestroyGameObjectHierarchy(box);
    DestroyJobScheduler();
    // The slot is emptied before the object is deleted, so the manager table never points to freed
    // memory.
    SetManagerByIndex(kQualitySettingsSlot, nullptr);
    DeleteObject(quality);
    engine.Stop();
    return 0;
}
