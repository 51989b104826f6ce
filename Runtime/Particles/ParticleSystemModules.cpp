/*
 * Evaluates the emitter's modules over index ranges of the parallel particle arrays: how many
 * particles a step emits, where and with what values they start, and how velocity, spin, size,
 * colour, sheet frame and contacts follow from age or speed. The initial module writes a new
 * particle's values first; the shape module then adds an offset to that position and redirects
 * that velocity. In a step the initial module's update must run before the velocity and rotation
 * modules, because it zeroes the sums they add to. Per-particle random blends are redrawn from the
 * stored seed plus a module's own constant, so a particle keeps its blend from frame to frame
 * without storage. The UpdateProcedural forms apply the effect gathered since birth in one
 * evaluation, through integrated curves.
 */
#include "Runtime/Particles/ParticleSystemModules.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/SegmentBounds.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Terrain/WindZone.h"

namespace
{
constexpr float kTwoPi = 6.28318530718f;

float Length(const Vector3f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A vector no longer than 0.00001 becomes zero instead of being divided by its length, so callers
// must cope with a direction of zero length; a speed multiplied by it gives no motion.
Vector3f NormalizeSafe(const Vector3f& v)
{
    const float length = Length(v);
    if (length <= 0.00001f)
        return Vector3f(0, 0, 0);
    return Vector3f(v.x / length, v.y / length, v.z / length);
}

// A module value given in the other space than the simulation's is turned into it (rotation only);
// back turns the other way, from the simulation's space into the module's.
Vector3f TurnIntoSimulationSpace(bool inWorldSpace, const ParticleSystemReadOnlyState& settings,
                                 const ParticleSystemState& state, const Vector3f& v, bool back = false)
{
    const bool localSimulation = settings.moveWithTransform;
    // The value needs turning when the flags are equal: a world value in a local simulation, or a
    // local value in a world one. With both true and back false, worldToLocal is used; with back
    // true, localToWorld.
    if (inWorldSpace == localSimulation)
        return ((inWorldSpace != back) ? state.worldToLocal : state.localToWorld).MultiplyVector3(v);
    return v;
}

// The box of per-axis ranges times scale, bounded again once turned into the simulation's space.
void DisplacementBox(Vector3f& boxMin, Vector3f& boxMax, const std::pair<float, float> ranges[3], float scale,
                     bool inWorldSpace, const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state)
{
    // The scale must not be negative, or the minima and maxima would change places.
    boxMin = Vector3f(ranges[0].first * scale, ranges[1].first * scale, ranges[2].first * scale);
    boxMax = Vector3f(ranges[0].second * scale, ranges[1].second * scale, ranges[2].second * scale);
    // Spaces that already agree need no turning, so the plain scaled box is the answer.
    if (inWorldSpace != settings.moveWithTransform)
        return;
    Vector3f lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    const Matrix4x4f& turn = inWorldSpace ? state.worldToLocal : state.localToWorld;
    // A turned box has its extremes at its corners, so the eight corners are turned and bounded
    // anew. The bits of c pick the ends: c = 5 takes the largest x, the smallest y and the largest
    // z.
    for (int c = 0; c < 8; ++c)
    {
        const Vector3f corner((c & 1) ? boxMax.x : boxMin.x, (c & 2) ? boxMax.y : boxMin.y, (c & 4) ? boxMax.z : boxMin.z);
        const Vector3f turned = turn.MultiplyVector3(corner);
        for (int a = 0; a < 3; ++a)
        {
            lo[a] = std::min(lo[a], turned[a]);
            hi[a] = std::max(hi[a], turned[a]);
        }
    }
    boxMin = lo;
    boxMax = hi;
}

// The test is written in the negative so that NaN, which fails every comparison, ends up as 0 and
// not as a curve position.
float Clamp01OrZero(float t)
{
    if (!(t > 0.0f))
        return 0.0f;
    return t > 1.0f ? 1.0f : t;
}

// Maps the total speed, own plus animated velocity, linearly from range onto 0 to 1. For a range
// of 2 to 6, a speed of 3 gives k = 0.25 and o = -0.5, so 0.25; speeds outside are clamped. A
// range of 2 to 2 makes the factors infinite and their sum NaN, which comes out as 0.
float SpeedInput(const ParticleSystemParticles& ps, int i, const Vector2f& range)
{
    const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
    const float k = 1.0f / (range.y - range.x);
    const float o = -range.x * k;
    return Clamp01OrZero(o + k * Length(v));
}

// Shared by the two colour modules: bySpeed chooses between speed and age as the gradient
// position. The gradient's colour is multiplied into what colors already holds, so several modules
// can be applied one after another.
void MultiplyColors(const MinMaxGradient& gradient, const ParticleSystemParticles& ps, ColorRGBA32* colors, int first,
                    int end, std::uint32_t offset, bool bySpeed, const Vector2f& range)
{
    GradientKeyTable tables[2];
    gradient.BuildKeyTables(tables);
    for (int i = first; i < end; ++i)
    {
        const float t = bySpeed ? SpeedInput(ps, i, range) : NormalizedAge(ps, i);
        // A fresh generator per particle, seeded from its own seed, makes the result independent
        // of the range being processed and of earlier calls.
        ParticleRandom random(ps.randomSeed[i] + offset);
        const std::uint8_t b = ParticleRandom::ToByte(random.Get());
        std::uint32_t colour;
        // States 1 and 3 read the key tables built once above the loop; the others go through the
        // gradient's general evaluation.
        if (gradient.minMaxState == 1)
            colour = EvaluateKeyTable(tables[0], t);
        else if (gradient.minMaxState == 3)
            colour = LerpColorPacked(EvaluateKeyTable(tables[1], t), EvaluateKeyTable(tables[0], t), b);
        else
            colour = gradient.Evaluate(t, b).GetUInt32();
        const ColorRGBA32 c = ColorRGBA32::FromUInt32(colour);
        ColorRGBA32& out = colors[i];
        // Adding 1 before the shift lets a factor of 255 leave the value unchanged: 256 * 200 >> 8
        // is 200, while 127 gives 128 * 200 >> 8 = 100. The largest product, 256 * 255, still
        // shifts down to 255, so the byte cannot overflow.
        out.r = std::uint8_t(((c.r + 1) * out.r) >> 8);
        out.g = std::uint8_t(((c.g + 1) * out.g) >> 8);
        out.b = std::uint8_t(((c.b + 1) * out.b) >> 8);
        out.a = std::uint8_t(((c.a + 1) * out.a) >> 8);
    }
}

// The rotation modules' rate at t (state 3 takes state 1's path here).
float RotationRate(const MinMaxCurve& curve, float t, float r)
{
    if (curve.minMaxState == kMMConstant)
        return curve.scalar;
    // The raw curves need the scalar multiplied in here, whereas the quick curves below are used
    // as they are. A blend of r = 1 is the maximum curve alone.
    if (!curve.fitsQuickCurve)
    {
        const float v = curve.scalar * curve.maxCurve.EvaluateUncached(t);
        if (curve.minMaxState == kMMRandomCurves)
            return r * v + (1.0f - r) * curve.scalar * curve.minCurve.EvaluateUncached(t);
        return v;
    }
    if (curve.minMaxState == kMMCurve)
        return curve.quickMax.Evaluate(t);
    return (1.0f - r) * curve.quickMin.Evaluate(t) + r * curve.quickMax.Evaluate(t);
}

// Both integrated forms of a curve (QuickCurve pair or piecewise pair), blended by r at t.
// A curve's integral (or, twice, its double integral) from 0, blended like the curve.
struct IntegratedCurve
{
    bool quick = false;
    bool twice = false;
    QuickCurve qMax, qMin;
    PiecewiseCubic pMax, pMin;

    // Integrates copies in place, leaving the module's own curves untouched. The work is costly
    // enough to belong outside the particle loop, so callers build one per axis and then ask At
    // for each particle.
    explicit IntegratedCurve(const MinMaxCurve& curve, bool doubly = false) : twice(doubly)
    {
        quick = curve.fitsQuickCurve;
        if (quick)
        {
            qMax = curve.quickMax;
            qMin = curve.quickMin;
            for (QuickCurve* q : {&qMax, &qMin})
                twice ? q->DoubleIntegrate() : q->Integrate();
        }
        else
        {
            curve.BuildPiecewiseCubics(pMax, pMin);
            for (PiecewiseCubic* p : {&pMax, &pMin})
                twice ? p->DoubleIntegrate() : p->Integrate();
        }
    }
    // Since t is a normalised age, the result is in units of the lifetime: callers multiply a
    // single integral by the start lifetime and a double one by its square. A flat curve of 2 at t
    // = 0.5 integrates to 1, and a lifetime of 3 turns that into 3, the same as 2 for 1.5 seconds.
    float At(float t, float r) const
    {
        if (quick)
            return twice ? (1.0f - r) * qMin.EvaluateDoubleIntegrated(t) + r * qMax.EvaluateDoubleIntegrated(t)
                         : (1.0f - r) * qMin.EvaluateIntegrated(t) + r * qMax.EvaluateIntegrated(t);
        return twice ? (1.0f - r) * pMin.EvaluateDoubleIntegrated(t) + r * pMax.EvaluateDoubleIntegrated(t)
                     : (1.0f - r) * pMin.EvaluateIntegrated(t) + r * pMax.EvaluateIntegrated(t);
    }
};

}

// --- settings ---

void ParticleSystemReadOnlyState::CheckConsistency()
{
    // The length is a divisor when start values are evaluated over the system's time, so it must
    // stay above zero.
    lengthInSec = std::max(lengthInSec, 0.1f);
    startDelay = std::max(startDelay, 0.0f);
    speed = std::max(speed, 0.0f);
}

// --- emission ---

int EmissionModule::CountBursts(float from, float to) const
{
    // The interval is half open: a burst at 1.0 belongs to the step from 1.0 to 1.1 and not to the
    // one from 0.9 to 1.0, so adjoining steps count it once.
    int count = 0;
    // The stored count can exceed the arrays' capacity, so it is capped before it is used as an
    // index bound.
    const int used = std::min<int>(burstCount, kMaxBursts);
    for (int i = 0; i < used; ++i)
        if (from <= burstTimes[i] && burstTimes[i] < to)
            count += burstCounts[i];
    return count;
}

// Works out a step's emission from t0 to t1 within a loop of length L, where t1 below t0 means
// that the loop wrapped. rateOnly receives the evenly spaced particles, total those plus the
// bursts; state carries the unfinished fraction to the next call.
void EmissionModule::Emit(const EmissionModule& settings, EmissionState& state, const Vector3f& emitterVelocity,
                          float t0, float t1, float dt, float L, int& total, int& rateOnly)
{
    float amount;
    const float a = t1 > 0.0f ? t1 : 0.0f; // NaN counts as 0
    const float b = t0 > 0.0f ? t0 : 0.0f;
    // Type 0 emits over time; otherwise the rate is per unit of distance, and dt times the
    // emitter's speed is the distance covered. Negative rates count as 0 in both.
    if (settings.type == 0)
    {
        // A wrapped step has two parts. With L = 5, t0 = 4.9 and t1 = 0.1, the first 0.1 of the
        // new loop uses the rate at its own end and the last 0.1 of the old loop uses the rate at
        // position 1.
        if (a >= b)
            amount = std::max(settings.rate.Evaluate(a / L, 1.0f), 0.0f) * (a - b);
        else
            amount = std::max(settings.rate.Evaluate(a / L, 1.0f), 0.0f) * a +
                     std::max(settings.rate.Evaluate(1.0f, 1.0f), 0.0f) * (L - b);
    }
    else
        amount = std::max(settings.rate.Evaluate(t1 / L, 1.0f), 0.0f) * dt * Length(emitterVelocity);
    // The gap between two evenly emitted particles as a fraction of the step: an amount of 4 gives
    // 0.25. Almost no emission gives 1 instead of a huge quotient.
    state.spacing = amount >= 0.0001f ? 1.0f / amount : 1.0f;
    // The phase carries the fraction over: 0.3 left plus 2.5 new makes 2.8, so 2 particles are
    // emitted and 0.8 is kept. Without it, low rates would emit nothing at small steps.
    state.phase += amount;
    const int n = SaturatingFloatToInt(state.phase);
    state.phase -= float(n);
    rateOnly = n;
    total = n;
    // Bursts are tied to times in the loop, so emission over distance leaves them out.
    if (settings.type == 0)
    {
        // The same split as for the rate applies to a wrapped step. The small addition to L brings
        // in a burst set exactly at the loop's end, which the half-open interval would otherwise
        // miss.
        if (a >= b)
            total += settings.CountBursts(b, a);
        else
            total += settings.CountBursts(0.0f, a) + settings.CountBursts(b, L + 0.0001f);
    }
}

void EmissionModule::CheckConsistency()
{
    if (rate.scalar < 0.0f)
        rate.SetScalar(0.0f);
    else
        rate.BuildQuickCurves();
    const int used = std::min<int>(burstCount, kMaxBursts);
    // A negative time would lie before any step; moved to 0, the burst is found by a step that
    // starts at 0.
    for (int i = 0; i < used; ++i)
        burstTimes[i] = std::max(burstTimes[i], 0.0f);
}

// --- initial ---

InitialModule::InitialModule() : ParticleSystemModule(true)
{
    // A fixed state to begin with; ResetSeed replaces it.
    random.SetSeed(0);
}

void InitialModule::CheckConsistency()
{
    // The scalars are bounded before BuildQuickCurves runs, so that no curve is rebuilt while its
    // scalar is out of range.
    startLifetime.scalar = std::min(std::max(startLifetime.scalar, 0.05f), 100000000.0f);
    startSize.scalar = std::max(startSize.scalar, 0.0f);
    startLifetime.BuildQuickCurves();
    startSize.BuildQuickCurves();
    if (maxNumParticles < 1)
        maxNumParticles = 0;
}

// A nonzero seed in the settings makes the start values repeatable from one restart to the next; 0
// asks for a new seed each time.
void InitialModule::ResetSeed(const ParticleSystemReadOnlyState& settings)
{
    random.SetSeed(settings.randomSeed != 0 ? settings.randomSeed : NextParticleSeed());
}

// Gravity in the simulation's own space, scaled by the modifier. Without a physics manager it is
// zero, and a local simulation needs the world vector turned by worldToLocal.
Vector3f InitialModule::GetGravity(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state) const
{
    Vector3f gravity(0, 0, 0);
    if (PhysicsManager* physics = GetPhysicsManagerIfExists())
        gravity = physics->GetGravity();
    gravity = gravity * gravityModifier;
    if (settings.moveWithTransform)
        gravity = state.worldToLocal.MultiplyVector3(gravity);
    return gravity;
}

// A single draw drives colour, size, lifetime and rotation, so they vary together: a particle near
// its largest size is also near its longest lifetime. Drawing once more here would shift the
// sequence and change the look of systems with a fixed seed.
void InitialModule::StartOne(const ParticleSystemParticles&, float t, ColorRGBA32& colour, float& size, float& life,
                             float& rot)
{
    const std::uint32_t r = random.Get();
    colour = startColor.Evaluate(t, ParticleRandom::ToByte(r));
    const float f = ParticleRandom::ToFloat(r);
    size = startSize.Evaluate(t, f);
    life = startLifetime.Evaluate(t, f);
    rot = startRotation.Evaluate(t, f);
}

// Writes a particle's slot from scratch, with the optional arrays touched when they are in use.
// lifetime is the time remaining and startLifetime the full span; they differ for particles that
// are created part way through their life.
void InitialModule::SetStartValues(ParticleSystemParticles& ps, int i, const Vector3f& origin, const Vector3f& forward,
                                   ColorRGBA32 colour, float size, float rot, float lifetime, float startLifetime)
{
    ps.position[i] = origin;
    ps.velocity[i] = forward;
    ps.animatedVelocity[i] = Vector3f(0, 0, 0);
    ps.lifetime[i] = lifetime;
    ps.startLifetime[i] = startLifetime;
    ps.size[i] = size > 0.0f ? size : 0.0f; // NaN too
    ps.rotation[i] = rot;
    if (ps.usesRotationalSpeed)
        ps.angularVelocity[i] = 0.0f;
    ps.color[i] = colour;
    // The source of the particle's later random blends: other modules add their own constants to
    // it. It is a second draw, separate from the one in StartOne.
    ps.randomSeed[i] = random.Get();
    if (ps.usesAxisOfRotation)
        ps.axisOfRotation[i] = Vector3f(0, 0, 1);
    // The accumulators start empty, so that nothing the slot held before counts towards this
    // particle's emissions.
    for (int k = 0; k < ps.numEmitAccumulators; ++k)
        ps.emitAccumulator[k][i] = 0.0f;
}

// Fills the slots from first to the end, which the caller must already have made. The shape module
// runs on these values afterwards, taking the position as origin and the velocity's length as
// speed.
void InitialModule::Start(const ParticleSystemReadOnlyState& settings, const ParticleSystemState&,
                          ParticleSystemParticles& ps, const Matrix4x4f& matrix, int first, float time)
{
    // Start curves are read at the system's time within its length, not at a particle's age.
    const float t = time / settings.lengthInSec;
    const Vector3f origin = matrix.GetPosition();
    const Vector3f forward = matrix.MultiplyVector3(Vector3f(0, 0, 1));
    for (int i = first; i < ps.GetCount(); ++i)
    {
        ColorRGBA32 colour;
        float size, life, rot;
        StartOne(ps, t, colour, size, life, rot);
        const float L = std::max(life, 0.0f);
        SetStartValues(ps, i, origin, forward, colour, size, rot, L, L);
    }
}

// Recreates the survivors of a recorded emission as they are now, appending them to the arrays.
// Positions are still those at birth; the procedural updates of other modules add the displacement
// since.
void InitialModule::StartProcedural(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                    ParticleSystemParticles& ps, const ProceduralEmission& emission)
{
    const float t = emission.emitTime / settings.lengthInSec;
    // A local simulation starts at its own origin, hence the identity; a world one starts at the
    // emitter's place.
    Matrix4x4f matrix;
    matrix.SetIdentity();
    if (!settings.moveWithTransform)
        matrix = state.localToWorld;
    const Vector3f origin = matrix.GetPosition();
    const Vector3f forward = matrix.MultiplyVector3(Vector3f(0, 0, 1));
    for (int k = 0; k < emission.count; ++k)
    {
        ColorRGBA32 colour;
        float size, life, rot;
        StartOne(ps, t, colour, size, life, rot);
        const float L = std::max(life, 0.0f);
        // The first evenCount particles were spread over the step and so differ in age; the rest
        // share the record's age. With L = 5, age 2, spacing 0.1 and phase 0.5, particle 3 has 5 -
        // 2 - 0.35 = 2.65 left.
        const float remaining = L - emission.age - (k < emission.evenCount ? emission.spacing * (emission.phase + k) : 0.0f);
        // Already dead by now. The lifetime has to be drawn before this is known, and no slot is
        // spent on the particle.
        if (remaining < 0.0f)
            continue;
        const int i = ps.GetCount();
        ps.Resize(i + 1);
        SetStartValues(ps, i, origin, forward, colour, size, rot, remaining, L);
    }
}

// Opens a step for the range: gravity is added to the lasting velocity, while the animated
// velocity and spin are reset for the modules that sum into them.
void InitialModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                           ParticleSystemParticles& ps, int first, int end, float dt) const
{
    const Vector3f dv = GetGravity(settings, state) * dt;
    // The squared length is compared, so changes shorter than 0.0001 are skipped and the loop is
    // saved when there is no gravity.
    if (dv.x * dv.x + dv.y * dv.y + dv.z * dv.z >= 1e-8f)
        for (int i = first; i < end; ++i)
            ps.velocity[i] += dv;
    // The animated velocity is rebuilt from curves each step. Left standing, it would pile up with
    // every call of the velocity module.
    for (int i = first; i < end; ++i)
        ps.animatedVelocity[i] = Vector3f(0, 0, 0);
    if (ps.usesRotationalSpeed)
        for (int i = first; i < end; ++i)
            ps.angularVelocity[i] = 0.0f;
}

// --- shape ---

void ShapeModule::CheckConsistency()
{
    // Keeps the type within the cases that Start handles.
    type = std::min(std::max(type, 0), 9);
    placementMode = std::min(std::max(placementMode, 0), 2);
    angle = std::min(std::max(angle, 0.0f), 90.0f);
    // Written in the negative so that NaN is replaced as well, here and for the lengths below.
    if (!(radius > 0.01f))
        radius = 0.01f;
    for (float* value : {&length, &boxX, &boxY, &boxZ})
        if (!(*value > 0.0f))
            *value = 0.0f;
}

// Uses the same rule as the initial module, but on this module's own generator, so the shape's
// draws do not disturb the start values' sequence.
void ShapeModule::ResetSeed(const ParticleSystemReadOnlyState& settings)
{
    random.SetSeed(settings.randomSeed != 0 ? settings.randomSeed : NextParticleSeed());
}

// Ties the system to its mesh and rebuilds everything derived from it.
void ShapeModule::AwakeFromLoad(ListNode<Object>& meshUser, const ParticleSystemReadOnlyState& settings)
{
    // The node may still be in a previous mesh's list and can be in one list at a time, so it
    // leaves that one before joining another.
    meshUser.RemoveFromList();
    cachedMesh = mesh;
    if (cachedMesh != nullptr)
        cachedMesh->GetUsers().push_back(meshUser);
    UpdateMeshCache();
    ResetSeed(settings);
}

// The pointer is dropped before the rebuild, which then returns with an empty cache; mesh emission
// leaves particles unplaced after that.
void ShapeModule::OnMeshDestroyed()
{
    cachedMesh = nullptr;
    UpdateMeshCache();
}

// Copies positions, normals, colours and weighted triangles out of the mesh's first submesh, so
// that Start works from the module's own arrays. Must be called again whenever the mesh changes.
void ShapeModule::UpdateMeshCache()
{
    // Everything is emptied first, so each early return below leaves a consistent empty cache.
    meshVertices.clear();
    meshTriangles.clear();
    meshTotalArea = 0.0f;
    meshBoundsMin = meshBoundsMax = Vector3f(0, 0, 0);
    if (cachedMesh == nullptr)
        return;
    const Mesh& source = *cachedMesh;
    std::vector<UInt32> indices;
    if (source.GetSubMeshCount() > 0)
    {
        const int topology = source.GetSubMesh(0).topology;
        // Points and lines have no area to emit from, so such a mesh is treated as none.
        if (topology != kPrimitiveTriangles && topology != kPrimitiveTriangleStrip)
        {
            cachedMesh = nullptr;
            return;
        }
        source.GetSubMeshTriangles(0, indices);
    }
    const int vertexCount = source.GetVertexCount();
    // Normals are prefilled with zero and colours with white, which remain wherever the extraction
    // writes nothing; white leaves a particle's colour as it is.
    std::vector<Vector3f> positions(vertexCount), normals(vertexCount, Vector3f(0, 0, 0));
    std::vector<ColorRGBA32> colors(vertexCount, ColorRGBA32(255, 255, 255, 255));
    source.ExtractVertexArray(positions.data());
    source.ExtractNormalArray(normals.data());
    source.ExtractColorArray(colors.data());
    meshVertices.resize(vertexCount);
    for (int i = 0; i < vertexCount; ++i)
        meshVertices[i] = {positions[i], normals[i], colors[i]};
    // Takes whole triples; one or two left-over indices are ignored.
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        MeshShapeTriangle triangle;
        bool inside = true;
        for (int k = 0; k < 3; ++k)
        {
            triangle.index[k] = int(indices[t + k]);
            inside = inside && indices[t + k] < UInt32(vertexCount);
        }
        // A stored index past the vertices makes no triangle.
        if (!inside)
            continue;
        const Vector3f& a = positions[triangle.index[0]];
        // Half the length of the edges' cross product is the area, which later serves as the
        // triangle's chance of being chosen.
        triangle.area = 0.5f * Length(Cross(positions[triangle.index[1]] - a, positions[triangle.index[2]] - a));
        meshTotalArea += triangle.area;
        meshTriangles.push_back(triangle);
    }
    // Largest first, so the linear search in Start usually ends early: with areas 6, 3 and 1, six
    // picks in ten stop at the first. The stable sort keeps equal areas in mesh order, and with it
    // the choice for a given seed.
    std::stable_sort(meshTriangles.begin(), meshTriangles.end(),
                     [](const MeshShapeTriangle& x, const MeshShapeTriangle& y) { return x.area > y.area; });
    // The box stands in for the shape when CalculateProceduralBounds handles a mesh.
    const AABB& bounds = source.GetBounds();
    meshBoundsMin = bounds.GetCenter() - bounds.GetExtent();
    meshBoundsMax = bounds.GetCenter() + bounds.GetExtent();
}

namespace
{
// A weighted sum of three vertex colours, each channel as a fraction of 255, back to a byte.
ColorRGBA32 WeightedColor(const MeshShapeVertex* const vertices[3], const float weights[3])
{
    // The weights are expected to add up to 1, so the sums stay fractions of full brightness.
    float channels[4] = {0, 0, 0, 0};
    for (int k = 0; k < 3; ++k)
    {
        const ColorRGBA32& c = vertices[k]->color;
        channels[0] += weights[k] * float(c.r) / 255.0f;
        channels[1] += weights[k] * float(c.g) / 255.0f;
        channels[2] += weights[k] * float(c.b) / 255.0f;
        channels[3] += weights[k] * float(c.a) / 255.0f;
    }
    return ColorRGBA32(ParticleColorChannelToByte(channels[0]), ParticleColorChannelToByte(channels[1]),
                       ParticleColorChannelToByte(channels[2]), ParticleColorChannelToByte(channels[3]));
}

// Multiplies two bytes as fractions, with 255 in the mesh colour leaving the particle's value as
// it is: 127 and 100 give 128 * 100 >> 8 = 50.
std::uint8_t TintChannel(std::uint8_t c, std::uint8_t colour)
{
    return std::uint8_t(((unsigned(c) + 1u) * unsigned(colour)) >> 8);
}
}

// Places particles from first to the end on the chosen shape. Each gets an offset p and a
// direction d in the shape's space; the tail of the loop scales, turns and applies them. The
// number and order of draws per shape decide what a fixed seed produces, so reordering them
// changes existing effects.
void ShapeModule::Start(const ParticleSystemState& state, ParticleSystemParticles& ps, const Matrix4x4f& matrix, int first)
{
    const float A = angle / 360.0f * kTwoPi;
    const float sinA = std::sin(A), cosA = std::cos(A);
    auto phi = [](float r) { return (1.0f - r) * kTwoPi; };
    // The square root spreads points evenly by area: the inner half of the radius must hold a
    // quarter of the points, and a plain draw would crowd the centre.
    auto disc = [&](float& qx, float& qy) {
        const float p = phi(random.GetFloat());
        const float rho = std::sqrt(1.0f - random.GetFloat());
        qx = rho * std::cos(p);
        qy = rho * std::sin(p);
    };
    auto rim = [&](float& qx, float& qy) {
        const float p = phi(random.GetFloat());
        const Vector3f n = NormalizeSafe(Vector3f(std::cos(p), std::sin(p), 0));
        qx = n.x;
        qy = n.y;
    };
    // An even z with an even angle covers the sphere's surface evenly. The cube root does for
    // volume what the square root does for the disc. A shell takes two draws, a filled sphere
    // three.
    auto sphere = [&](bool shell) {
        const float z = 1.0f - 2.0f * random.GetFloat();
        const float p = phi(random.GetFloat());
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float k = shell ? 1.0f : std::cbrt(random.GetFloat());
        return Vector3f(s * std::cos(p), s * std::sin(p), z) * (radius * k);
    };
    for (int i = first; i < ps.GetCount(); ++i)
    {
        Vector3f p(0, 0, 0), d(0, 0, 1);
        bool directionDone = false;
        bool tint = false;
        ColorRGBA32 meshColour;
        switch (type)
        {
        case 0:
        case 1:
        case 2:
        case 3:
            p = sphere(type == 1 || type == 3);
            // A hemisphere is the full sphere with its lower half folded up.
            if (type >= 2)
                p.z = std::fabs(p.z);
            d = p;
            break;
        case 4:
        case 7:
        {
            // q is the place on the base and r the point that sets the lean. When they are equal,
            // particles fan out: the centre goes straight up, and the rim at 30 degrees goes along
            // (0.5, 0, 0.866).
            float qx, qy, rx, ry;
            if (type == 4)
                disc(qx, qy);
            else
                rim(qx, qy);
            // A random direction here means a second point on the disc, so the particle still
            // leaves within the cone's angle.
            if (randomDirection)
                disc(rx, ry);
            else
            {
                rx = qx;
                ry = qy;
            }
            p = Vector3f(qx * radius, qy * radius, 0);
            d = Vector3f(rx * sinA, ry * sinA, cosA);
            // Stops the general random direction below from replacing the one kept within the
            // cone.
            directionDone = true;
            break;
        }
        case 5:
        {
            const float r1 = random.GetFloat(), r2 = random.GetFloat(), r3 = random.GetFloat();
            // Each draw maps 0 to 1 onto the half extent down to its negative, so the box is
            // centred on the origin.
            p = Vector3f((1 - 2 * r1) * boxX / 2, (1 - 2 * r2) * boxY / 2, (1 - 2 * r3) * boxZ / 2);
            d = Vector3f(0, 0, 1);
            break;
        }
        case 8:
        case 9:
        {
            float qx, qy;
            if (type == 8)
                disc(qx, qy);
            else
                rim(qx, qy);
            d = Vector3f(qx * sinA, qy * sinA, cosA);
            // The direction is normalised so that h is a true distance along the cone's side,
            // anywhere up to length.
            const Vector3f n = NormalizeSafe(d);
            const float h = length * random.GetFloat();
            p = Vector3f(qx * radius, qy * radius, 0) + n * h;
            break;
        }
        case 6:
        {
            // Without a usable mesh the particle keeps the position and velocity that it came
            // with. Triangles are required even for placement on vertices.
            if (cachedMesh == nullptr || meshVertices.empty() || meshTriangles.empty())
                continue;
            if (placementMode == 0)
            {
                const MeshShapeVertex& vertex = meshVertices[random.Get() % std::uint32_t(meshVertices.size())];
                p = vertex.position;
                d = vertex.normal;
                meshColour = vertex.color;
            }
            else
            {
                // Picks a triangle in proportion to its area by walking the running sum. For areas
                // 6, 3 and 1 a target of 7 passes 6 and stops at 9, the second triangle.
                const float target = (1.0f - random.GetFloat()) * meshTotalArea;
                // Preset to the first triangle, so a sum that rounding leaves just below the
                // target still yields a valid choice.
                const MeshShapeTriangle* chosen = &meshTriangles[0];
                float sum = 0.0f;
                for (const MeshShapeTriangle& triangle : meshTriangles)
                {
                    sum += triangle.area;
                    if (sum >= target)
                    {
                        chosen = &triangle;
                        break;
                    }
                }
                float u = random.GetFloat(), v = random.GetFloat();
                // Two free draws cover a parallelogram; a point in its far half is folded back
                // into the triangle. For example 0.8 and 0.7 become 0.2 and 0.3.
                if (u + v > 1.0f)
                {
                    u = 1.0f - u;
                    v = 1.0f - v;
                }
                float weights[3] = {u, v, 1.0f - u - v};
                if (placementMode == 1)
                {
                    // The edge opposite vertex k takes k's weight, half to each of its ends.
                    const int k = std::min(int(random.GetFloat() * 3.0f), 2);
                    // The weights still add up to 1: with 0.2, 0.3, 0.5 and k = 2 they become
                    // 0.45, 0.55 and 0, a point on the edge.
                    weights[(k + 1) % 3] += weights[k] * 0.5f;
                    weights[(k + 2) % 3] += weights[k] * 0.5f;
                    weights[k] = 0.0f;
                }
                const MeshShapeVertex* const corners[3] = {&meshVertices[chosen->index[0]], &meshVertices[chosen->index[1]],
                                                           &meshVertices[chosen->index[2]]};
                // Position, normal and colour use the same weights, so they describe one point of
                // the surface.
                p = corners[0]->position * weights[0] + corners[1]->position * weights[1] + corners[2]->position * weights[2];
                d = corners[0]->normal * weights[0] + corners[1]->normal * weights[1] + corners[2]->normal * weights[2];
                meshColour = WeightedColor(corners, weights);
            }
            tint = true;
            break;
        }
        default:
            continue;
        }
        if (randomDirection && !directionDone)
        {
            const float z = 1.0f - 2.0f * random.GetFloat();
            const float a = phi(random.GetFloat());
            const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
            d = Vector3f(s * std::cos(a), s * std::sin(a), z);
        }
        // Needed for the speed to survive below. A direction of zero length, such as a missing
        // normal, leaves the particle without velocity.
        d = NormalizeSafe(d);
        if (tint)
        {
            ColorRGBA32& colour = ps.color[i];
            colour = ColorRGBA32(TintChannel(meshColour.r, colour.r), TintChannel(meshColour.g, colour.g),
                                 TintChannel(meshColour.b, colour.b), TintChannel(meshColour.a, colour.a));
        }
        // The emitter's scale stretches the place on the shape but not the direction.
        const Vector3f scaled(p.x * state.emitterScale.x, p.y * state.emitterScale.y, p.z * state.emitterScale.z);
        // Turned as a vector, without translation, because the particle's position already holds
        // the emitter's origin.
        const Vector3f moved = matrix.MultiplyVector3(scaled);
        ps.position[i] += moved;
        // The velocity so far contributes its length alone; the shape supplies the direction.
        ps.velocity[i] = matrix.MultiplyVector3(d * Length(ps.velocity[i]));
        if (ps.usesAxisOfRotation)
        {
            // The axis stands at right angles to z and the direction. When those nearly line up
            // (sine of 0.1 or less), the offset is tried instead of the direction, and y is the
            // last resort, so the axis has a usable length.
            Vector3f axis = Cross(Vector3f(0, 0, 1), d);
            if (axis.x * axis.x + axis.y * axis.y + axis.z * axis.z <= 0.01f)
                axis = Cross(Vector3f(0, 0, 1), moved);
            ps.axisOfRotation[i] = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z <= 0.01f ? Vector3f(0, 1, 0)
                                                                                              : NormalizeSafe(axis);
        }
    }
}

// Bounds the start places together with the travel along the possible directions. First comes the
// box of places, then a box of directions, and the two are combined per axis with n and f.
void ShapeModule::CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax, const Vector3f& scale, float n,
                                            float f) const
{
    const float R = radius;
    const float A = angle / 360.0f * kTwoPi;
    const float sinA = std::sin(A);
    Vector3f pMin = boxMin, pMax = boxMax;
    switch (type)
    {
    case 0:
    case 1:
        pMin = Vector3f(-R, -R, -R);
        pMax = Vector3f(R, R, R);
        break;
    case 2:
    case 3:
        pMin = Vector3f(-R, -R, 0);
        pMax = Vector3f(R, R, R);
        break;
    case 4:
    case 7:
        pMin = Vector3f(-R, -R, 0);
        pMax = Vector3f(R, R, 0);
        break;
    case 5:
        pMin = Vector3f(-boxX / 2, -boxY / 2, -boxZ / 2);
        pMax = Vector3f(boxX / 2, boxY / 2, boxZ / 2);
        break;
    case 6:
        pMin = meshBoundsMin;
        pMax = meshBoundsMax;
        break;
    default:
    {
        // The side leans outwards, so the far end is wider than the base by length * sinA and lies
        // length * cos(A) up.
        const float r2 = R + length * sinA;
        pMin = Vector3f(-r2, -r2, 0);
        pMax = Vector3f(r2, r2, length * std::cos(A));
        break;
    }
    }
    pMin = Vector3f(pMin.x * scale.x, pMin.y * scale.y, pMin.z * scale.z);
    pMax = Vector3f(pMax.x * scale.x, pMax.y * scale.y, pMax.z * scale.z);
    Vector3f dMin, dMax;
    // Random directions can point anywhere, so signs no longer matter and both distances are taken
    // as positive. Types 4 and 7 are left out because Start keeps their random directions inside
    // the cone.
    if (randomDirection && type != 4 && type != 7)
    {
        dMin = Vector3f(-1, -1, -1);
        dMax = Vector3f(1, 1, 1);
        n = std::fabs(n);
        f = std::fabs(f);
    }
    else if (type == 0 || type == 1 || type == 6)
    {
        dMin = Vector3f(-1, -1, -1);
        dMax = Vector3f(1, 1, 1);
    }
    else if (type == 2 || type == 3)
    {
        dMin = Vector3f(-1, -1, 0);
        dMax = Vector3f(1, 1, 1);
    }
    else if (type == 5)
    {
        dMin = Vector3f(0, 0, 0);
        dMax = Vector3f(0, 0, 1);
    }
    else
    {
        dMin = Vector3f(-sinA, -sinA, 0);
        dMax = Vector3f(sinA, sinA, 1);
    }
    for (int a = 0; a < 3; ++a)
    {
        // f extends the box of places, while n counts from the origin. For a box of half depth 1
        // with n = -2 and f = 3, z runs from min(-2, 0, -1) = -2 to max(1 + 3, 1, 0, -2) = 4.
        // Taking the places themselves too keeps the box valid for either sign.
        const float lo = std::min({dMax[a] * n, dMin[a] * n, pMin[a] + dMin[a] * f, pMin[a]});
        const float hi = std::max({pMax[a] + dMax[a] * f, pMax[a], dMin[a] * n, dMax[a] * n});
        boxMin[a] = lo;
        boxMax[a] = hi;
    }
}

// --- size, rotation, colour ---

void SizeModule::Update(const ParticleSystemParticles& ps, float* sizes, int first, int end) const
{
    for (int i = first; i < end; ++i)
    {
        // A constant skips the age and the random draw, which could not change the result.
        const float value = curve.minMaxState == kMMConstant
            ? curve.scalar
            : curve.Evaluate(NormalizedAge(ps, i), ParticleRandomFloat(ps.randomSeed[i], 0x8D2C8431u));
        // Multiplies into the caller's array, leaving the particles' stored start sizes alone.
        // Negative curve values shrink to nothing instead of flipping the particle.
        sizes[i] *= std::max(value, 0.0f);
    }
}

// The counterpart of SizeModule::Update with the speed, mapped through range, as the curve
// position and a seed constant of its own.
void SizeBySpeedModule::Update(const ParticleSystemParticles& ps, float* sizes, int first, int end) const
{
    for (int i = first; i < end; ++i)
    {
        const float value = curve.minMaxState == kMMConstant
            ? curve.scalar
            : curve.Evaluate(SpeedInput(ps, i, range), ParticleRandomFloat(ps.randomSeed[i], 0xF3857F6Fu));
        sizes[i] *= std::max(value, 0.0f);
    }
}

void RotationModule::Update(ParticleSystemParticles& ps, int first, int end) const
{
    // Without the rotational speed array there is nothing to add to, so this check has to come
    // before any access.
    if (!ps.usesRotationalSpeed)
        return;
    for (int i = first; i < end; ++i)
        ps.angularVelocity[i] += RotationRate(curve, NormalizedAge(ps, i), ParticleRandomFloat(ps.randomSeed[i], 0x6AED452Eu));
}

// Rotation since birth in one go: the rate's integral times the start lifetime. The seed constant
// must be the one used in Update, or a particle would turn at another rate here than when it is
// stepped.
void RotationModule::UpdateProcedural(ParticleSystemParticles& ps) const
{
    const IntegratedCurve integral(curve);
    for (int i = 0; i < ps.GetCount(); ++i)
        ps.rotation[i] += ps.startLifetime[i] *
                          integral.At(NormalizedAge(ps, i), ParticleRandomFloat(ps.randomSeed[i], 0x6AED452Eu));
}

void RotationBySpeedModule::Update(ParticleSystemParticles& ps, int first, int end) const
{
    // As in RotationModule::Update, the array exists when the flag is set.
    if (!ps.usesRotationalSpeed)
        return;
    for (int i = first; i < end; ++i)
        ps.angularVelocity[i] += RotationRate(curve, SpeedInput(ps, i, range), ParticleRandomFloat(ps.randomSeed[i], 0xDEC4AEA1u));
}

void ColorModule::Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, int first, int end) const
{
    // The range passed here goes unread, since the gradient position is the age.
    MultiplyColors(gradient, ps, colors, first, end, 0x591BC05Cu, false, Vector2f(0, 1));
}

void ColorBySpeedModule::Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, int first, int end) const
{
    MultiplyColors(gradient, ps, colors, first, end, 0x40EB95E4u, true, range);
}

// --- texture sheet ---

void UVModule::CheckConsistency()
{
    frameOverTime.scalar = std::min(std::max(frameOverTime.scalar, 0.0f), 1.0f);
    frameOverTime.BuildQuickCurves();
    if (tilesX < 2)
        tilesX = 1;
    if (tilesY < 2)
        tilesY = 1;
    animationType = std::min(std::max(animationType, 0), 1);
    // The row's limit depends on tilesY, so this must follow the tile counts' correction.
    rowIndex = std::min(std::max(rowIndex, 0), tilesY - 1);
    // Whole cycles, and at least one.
    cycles = float(SaturatingFloatToInt(cycles));
    if (cycles < 2.0f)
        cycles = 1.0f;
}

void UVModule::Update(const ParticleSystemParticles& ps, float* frames, int first, int end) const
{
    // One row's share of the whole sheet: 4 by 2 tiles give 4 / 8 = 0.5.
    const float c = float(tilesX) * (1.0f / (float(tilesX) * float(tilesY)));
    for (int i = first; i < end; ++i)
    {
        const float x = cycles * frameOverTime.Evaluate(NormalizedAge(ps, i), ParticleRandomFloat(ps.randomSeed[i], 0x13740583u));
        // Keeps the fraction, so the animation repeats: 3 cycles at a curve value of 0.5 make 1.5,
        // which is position 0.5 in the sheet.
        const float f = x - std::floor(x);
        if (animationType == 0)
        {
            frames[i] = f;
            continue;
        }
        // A random row comes from the particle's seed, so it stays on one row for life.
        const float row = randomRow ? std::floor(float(tilesY) * ParticleRandomFloat(ps.randomSeed[i], 0xAF502044u))
                                    : float(rowIndex);
        const float m = c * row;
        // Runs from the row's start to its end: with two rows, row 1 and f = 0.5 give 0.5 * 0.5 +
        // 1 * 0.5 = 0.75.
        frames[i] = m * (1.0f - f) + (c + m) * f;
    }
}

// --- velocity ---

Vector3f VelocityModule::Turn(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state, const Vector3f& v) const
{
    return TurnIntoSimulationSpace(inWorldSpace, settings, state, v);
}

// Adds to the animated velocity, not the lasting one, because the curves give a velocity for the
// present age and not a change to it.
void VelocityModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                            ParticleSystemParticles& ps, int first, int end) const
{
    for (int i = first; i < end; ++i)
    {
        ParticleRandom random(ps.randomSeed[i] + 0xE0FBD834u);
        const float rx = random.GetFloat(), ry = random.GetFloat(), rz = random.GetFloat();
        const float t = NormalizedAge(ps, i);
        const Vector3f v(x.Evaluate(t, rx), y.Evaluate(t, ry), z.Evaluate(t, rz));
        ps.animatedVelocity[i] += Turn(settings, state, v);
    }
}

// Adds the displacement since birth, then the present curve velocity. The seed constant and the
// order of the x, y and z draws must match Update, so that both ways follow the same path.
void VelocityModule::UpdateProcedural(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                      ParticleSystemParticles& ps) const
{
    const IntegratedCurve ix(x), iy(y), iz(z);
    for (int i = 0; i < ps.GetCount(); ++i)
    {
        ParticleRandom random(ps.randomSeed[i] + 0xE0FBD834u);
        const float rx = random.GetFloat(), ry = random.GetFloat(), rz = random.GetFloat();
        const float t = NormalizedAge(ps, i);
        const Vector3f offset(ix.At(t, rx), iy.At(t, ry), iz.At(t, rz));
        // The integral is over normalised age; the start lifetime turns it into a distance.
        ps.position[i] += Turn(settings, state, offset * ps.startLifetime[i]);
        ps.animatedVelocity[i] += Turn(settings, state, Vector3f(x.Evaluate(t, rx), y.Evaluate(t, ry), z.Evaluate(t, rz)));
    }
}

// Takes the extremes of the integrated curves, not of the velocity itself, since what matters for
// the box is how far a particle gets.
void VelocityModule::GetVelocityBounds(Vector3f& boxMin, Vector3f& boxMax, const ParticleSystemReadOnlyState& settings,
                                       const ParticleSystemState& state, float time) const
{
    const std::pair<float, float> ranges[3] = {x.FindMinMaxIntegrated(), y.FindMinMaxIntegrated(), z.FindMinMaxIntegrated()};
    DisplacementBox(boxMin, boxMax, ranges, time, inWorldSpace, settings, state);
}

// --- forces ---

void ForceModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                         ParticleSystemParticles& ps, int first, int end, float dt)
{
    for (int i = first; i < end; ++i)
    {
        float rx, ry, rz;
        // Per-frame draws come from the module's own generator and so depend on how many particles
        // and steps came before. The other branch depends on the particle alone, which is what
        // UpdateProcedural can repeat.
        if (randomizePerFrame)
        {
            rx = random.GetFloat();
            ry = random.GetFloat();
            rz = random.GetFloat();
        }
        else
        {
            ParticleRandom draws(ps.randomSeed[i] + 0x12460F3Bu);
            rx = draws.GetFloat();
            ry = draws.GetFloat();
            rz = draws.GetFloat();
        }
        const float t = NormalizedAge(ps, i);
        const Vector3f f(x.Evaluate(t, rx), y.Evaluate(t, ry), z.Evaluate(t, rz));
        // A force changes the lasting velocity, so its effect adds up over the steps and has to be
        // scaled by dt.
        ps.velocity[i] += TurnIntoSimulationSpace(inWorldSpace, settings, state, f) * dt;
    }
}

// The single integral times L is the velocity gained, the double one times L squared the distance.
// For a flat force of 2 and L = 3 at the end of life these are 2 * 3 = 6 and 1 * 9 = 9, as half of
// 2 times 3 squared.
void ForceModule::UpdateProcedural(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                   ParticleSystemParticles& ps) const
{
    const IntegratedCurve sx(x), sy(y), sz(z);
    const IntegratedCurve dx(x, true), dy(y, true), dz(z, true);
    for (int i = 0; i < ps.GetCount(); ++i)
    {
        ParticleRandom draws(ps.randomSeed[i] + 0x12460F3Bu);
        const float rx = draws.GetFloat(), ry = draws.GetFloat(), rz = draws.GetFloat();
        const float t = NormalizedAge(ps, i);
        const float L = ps.startLifetime[i];
        const Vector3f single(sx.At(t, rx), sy.At(t, ry), sz.At(t, rz));
        const Vector3f twice(dx.At(t, rx), dy.At(t, ry), dz.At(t, rz));
        ps.velocity[i] += TurnIntoSimulationSpace(inWorldSpace, settings, state, single * L);
        ps.position[i] += TurnIntoSimulationSpace(inWorldSpace, settings, state, twice * (L * L));
    }
}

// Distance under a force grows with the square of time, hence the squared lifetime as the scale.
void ForceModule::CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax, const ParticleSystemReadOnlyState& settings,
                                            const ParticleSystemState& state, float longestLifetime) const
{
    const std::pair<float, float> ranges[3] = {x.FindMinMaxDoubleIntegrated(), y.FindMinMaxDoubleIntegrated(),
                                               z.FindMinMaxDoubleIntegrated()};
    DisplacementBox(boxMin, boxMax, ranges, longestLifetime * longestLifetime, inWorldSpace, settings, state);
}

// Copies the scene's wind zones into plain records in state, which Update then reads without
// touching any scene object. The pulse is worked out once here for the current time, so all
// particles see the same strength.
void ExternalForcesModule::CollectWindZones(ParticleSystemState& state)
{
    state.windZones.clear();
    const float time = float(GetTimeManager().GetCurTime());
    List<WindZone>& zones = WindManager::Get().GetZones();
    for (ListNode<WindZone>* node = zones.first(); node != zones.end(); node = node->GetNext())
    {
        const WindZone& zone = *node->GetData();
        const GameObject* object = zone.GetGameObjectPtr();
        // A zone without a game object or transform has no place or direction and is passed over.
        const Transform* transform = object != nullptr ? object->GetTransformPtr() : nullptr;
        if (transform == nullptr)
            continue;
        ParticleWindZone record;
        Matrix4x4f matrix;
        transform->GetLocalToWorldMatrix(matrix);
        record.position = transform->GetPosition();
        // The third column of the matrix is the zone's forward axis in world space.
        record.direction = Vector3f(matrix.Get(0, 2), matrix.Get(1, 2), matrix.Get(2, 2));
        record.mode = zone.GetMode();
        record.radius = zone.GetRadius();
        // Three cosines of unlike speeds make the pulse look irregular. Their sum reaches 3, which
        // 0.333 brings back to about 1: a main strength of 2 with magnitude 0.5 peaks near 3.
        const float a = time * 3.1415927f * zone.GetWindPulseFrequency();
        record.strength = zone.GetWindMain() *
            (1.0f + zone.GetWindPulseMagnitude() * (std::cos(a) + std::cos(0.05f * a) + std::cos(0.375f * a)) * 0.333f);
        state.windZones.push_back(record);
    }
}

void ExternalForcesModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                  ParticleSystemParticles& ps, int first, int end, float dt) const
{
    Matrix4x4f m;
    m.SetIdentity();
    // Zones are recorded in world space, so a local simulation needs them turned into its own.
    if (settings.moveWithTransform)
        m = state.worldToLocal;
    // The particles' bounds as centre and half size, for ruling out distant zones.
    const Vector3f centre = (state.boundsMin + state.boundsMax) * 0.5f;
    const Vector3f half = (state.boundsMax - state.boundsMin) * 0.5f;
    for (const ParticleWindZone& zone : state.windZones)
    {
        const Vector3f p = m.MultiplyPoint3(zone.position);
        const float s = zone.strength * multiplier;
        // Mode 0 blows evenly everywhere, so one push serves the whole range.
        if (zone.mode == 0)
        {
            const Vector3f push = m.MultiplyVector3(zone.direction) * (dt * s);
            for (int i = first; i < end; ++i)
                ps.velocity[i] += push;
            continue;
        }
        // A sphere without extent (or a NaN radius) blows nothing rather than dividing by it.
        if (zone.mode != 1 || !(zone.radius > 0.0f))
            continue;
        float gap = 0.0f;
        // Squared distance from the zone's centre to the bounds, summed over the axes on which it
        // lies outside. A centre 5 away with a half size of 3 on one axis adds 4; a centre inside
        // gives 0. Zones that cannot reach the box skip the particle loop.
        for (int a = 0; a < 3; ++a)
        {
            const float outside = std::abs(p[a] - centre[a]) - half[a];
            if (outside > 0.0f)
                gap += outside * outside;
        }
        if (gap > zone.radius * zone.radius)
            continue;
        for (int i = first; i < end; ++i)
        {
            const Vector3f w = p - ps.position[i];
            // The strength falls with the square of the distance: full near the centre, 0.75 at
            // half the radius and nothing from the radius outwards. A particle right at the centre
            // has no direction and gets no push.
            const float k = Clamp01OrZero(Length(w) / zone.radius);
            ps.velocity[i] += NormalizeSafe(w) * (s * (1.0f - k * k) * dt);
        }
    }
}

// Limits the sum of own and animated velocity, either as a whole or per axis, and lets dampen say
// how much of the excess goes in one call.
void ClampVelocityModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                 ParticleSystemParticles& ps, int first, int end) const
{
    const float d = dampen;
    for (int i = first; i < end; ++i)
    {
        ParticleRandom draws(ps.randomSeed[i] + 0x13371337u);
        const float rx = draws.GetFloat(), ry = draws.GetFloat(), rz = draws.GetFloat();
        const float t = NormalizedAge(ps, i);
        const Vector3f animated = ps.animatedVelocity[i];
        if (!separateAxis)
        {
            const Vector3f v = ps.velocity[i] + animated;
            const float speed = Length(v);
            const float limit = magnitude.Evaluate(t, rx);
            // With a speed of 10, a limit of 4 and dampen 0.5 the result is 5 + 2 = 7; dampen 1
            // cuts to the limit at once, and 0 does nothing.
            const float clamped = limit < speed ? (1.0f - d) * speed + d * limit : speed;
            // The animated part is taken off again, because the integration's total is the sum of
            // both and that sum is what was limited.
            ps.velocity[i] = NormalizeSafe(v) * clamped - animated;
            continue;
        }
        Vector3f v = TurnIntoSimulationSpace(inWorldSpace, settings, state, ps.velocity[i] + animated);
        const float limits[3] = {x.Evaluate(t, rx), y.Evaluate(t, ry), z.Evaluate(t, rz)};
        for (int a = 0; a < 3; ++a)
        {
            // Sizes are compared without the sign, and the sign is put back: -10 with a limit of 4
            // and dampen 1 becomes -4.
            const float size = std::abs(v[a]);
            if (limits[a] < size)
                v[a] = std::copysign(limits[a] * d + size * (1.0f - d), v[a]);
        }
        // The limits were applied in the module's space; the rest goes back to the simulation's.
        ps.velocity[i] = TurnIntoSimulationSpace(inWorldSpace, settings, state, v, true) - animated;
    }
}

// --- stored-only modules ---

void ClampVelocityModule::CheckConsistency()
{
    dampen = std::min(std::max(dampen, 0.0f), 1.0f);
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
    {
        // NaN is caught along with negative scalars. The rebuild follows, so the quick curves are
        // made from the corrected scalar.
        if (!(curve->scalar > 0.0f))
            curve->scalar = 0.0f;
        curve->BuildQuickCurves();
    }
}

void CollisionModule::CheckConsistency()
{
    dampen = std::min(std::max(dampen, 0.0f), 1.0f);
    // 1 returns the whole normal speed and 0 none of it; up to 2 is allowed, where Respond sends
    // the particle off faster than it came.
    bounce = std::min(std::max(bounce, 0.0f), 2.0f);
    energyLossOnCollision = std::min(std::max(energyLossOnCollision, 0.0f), 1.0f);
    particleRadius = std::max(particleRadius, 0.01f);
}

// --- collisions ---

void CollisionModule::BuildPlanes(const ParticleSystemReadOnlyState& settings, ParticleSystemState& state) const
{
    // Cleared even for other collision types, so planes from an earlier setting do not linger.
    state.collisionPlanes.clear();
    if (type != 0)
        return;
    Matrix4x4f m;
    m.SetIdentity();
    if (settings.moveWithTransform)
        m = state.worldToLocal;
    for (const PPtr<Transform>& field : planes)
    {
        const Transform* transform = field.Get();
        if (transform == nullptr)
            continue;
        // The plane faces along the transform's y axis and passes through its position.
        const Vector3f n = m.MultiplyVector3(transform->TransformDirection(Vector3f(0, 1, 0)));
        // Chosen so that Dot(n, point) + d is 0 on the plane and positive in front of it: a plane
        // facing up at height 3 is stored as (0, 1, 0, -3).
        const float d = -Dot(n, m.MultiplyPoint3(transform->GetPosition()));
        // A scaled matrix can change the normal's length; dividing n and d alike keeps the same
        // plane and makes the sums in FindContacts real distances. A zero or NaN length is
        // dropped.
        const float length = Length(n);
        if (!(length > 0.0f))
            continue;
        state.collisionPlanes.push_back(Vector4f(n.x / length, n.y / length, n.z / length, d / length));
    }
}

// Finds for each particle from first on the surface that it may have met in the last step, without
// moving it; Respond does that. Returns the number of rays cast, which is 0 for planes.
int CollisionModule::FindContacts(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                  const ParticleSystemParticles& ps, int first, float dt, std::vector<Contact>& contacts,
                                  int firstCast, int budget) const
{
    // Sized for all particles, so a contact has its particle's index. Those that meet nothing keep
    // a default contact.
    contacts.assign(size_t(ps.GetCount()), Contact());
    const int n = ps.GetCount();
    if (type == 0)
    {
        for (int i = first; i < n; ++i)
            for (const Vector4f& plane : state.collisionPlanes)
            {
                const Vector3f normal(plane.x, plane.y, plane.z);
                // The particle's centre may come within its radius of the plane. The first such
                // plane in the list wins, even if a later one is nearer.
                if (Dot(normal, ps.position[i]) + plane.w <= particleRadius)
                {
                    contacts[i].normal = normal;
                    contacts[i].distance = plane.w;
                    contacts[i].colliders[0] = contacts[i].colliders[1] = 0;
                    break;
                }
            }
        return 0;
    }
    IRaycast* raycast = GetRaycastInterface();
    if (raycast == nullptr || first >= n)
        return 0;
    // Quality 0 casts a ray for each particle on every call. Otherwise a limited window of
    // particles casts, and the rest look in the voxel cache.
    const bool cached = quality != 0;
    const bool local = settings.moveWithTransform;
    auto toWorld = [&](const Vector3f& point) { return local ? state.localToWorld.MultiplyPoint3(point) : point; };
    const int castFrom = cached ? std::clamp(firstCast, first, n) : first;
    // The sum is widened so that a large budget cannot overflow. With 100 particles, a start of 90
    // and a budget of 20 the window is 90 to 100; a negative budget casts nothing.
    const int castTo = cached ? int(std::min<long long>(n, (long long)castFrom + std::max(budget, 0))) : n;
    std::vector<RaycastSegment> rays(size_t(castTo - castFrom));
    for (int i = castFrom; i < castTo; ++i)
    {
        const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
        RaycastSegment& ray = rays[size_t(i - castFrom)];
        ray.userData = UInt32(i);
        // Positions have already been advanced, so the step's path is found by going back along
        // the velocity.
        ray.start = ps.position[i] - v * dt;
        ray.end = ps.position[i];
        if (cached)
        {
            // A ray of four voxels along the motion, so that its hit serves the voxel's other
            // particles in later frames.
            const Vector3f motion = ray.end - ray.start;
            const float length = Magnitude(motion);
            if (length > 0.0f)
                ray.end = ray.start + motion * ((voxelSize > 0.0f ? 4.0f * voxelSize : voxelSize) / length);
            else
                ray.end = ray.start;
        }
        ray.start = toWorld(ray.start);
        ray.end = toWorld(ray.end);
        // Marks a hit as belonging to this very path, which lets Respond skip its check of where
        // along the step the plane was met.
        contacts[i].exact = !cached;
    }
    std::vector<RaycastBatchHit> hits;
    if (!rays.empty())
        raycast->RaycastBatch(rays.data(), int(rays.size()), collidesWith.m_Bits, hits);
    for (const RaycastBatchHit& hit : hits)
    {
        // Hits refer to particles by the index put into userData, and one outside the window would
        // index past the rays.
        if (hit.segment < UInt32(castFrom) || hit.segment >= UInt32(castTo))
            continue;
        Vector3f point = hit.point, normal = hit.normal;
        if (local)
        {
            point = state.worldToLocal.MultiplyPoint3(point);
            normal = state.worldToLocal.MultiplyVector3(normal);
        }
        Contact& contact = contacts[hit.segment];
        contact.normal = normal;
        // The surface is kept as a plane through the hit point, in the simulation's space.
        contact.distance = -Dot(normal, point);
        contact.colliders[0] = hit.colliderInstanceID;
        contact.colliders[1] = hit.receiverInstanceID;
        if (cached)
        {
            // Keyed and stored in world space, like the colliders: a local system may have moved
            // by the time another particle reads the entry.
            const RaycastSegment& ray = rays[hit.segment - UInt32(castFrom)];
            cache->Insert(ray.start, ray.end - ray.start,
                          Vector4f(hit.normal.x, hit.normal.y, hit.normal.z, -Dot(hit.normal, hit.point)),
                          hit.colliderInstanceID, hit.receiverInstanceID, voxelSize);
        }
    }
    if (cached)
    {
        // The others reuse what was found near them for their own motion.
        for (int i = first; i < n; ++i)
        {
            // Particles that cast a ray in this call have their answer already, hit or not.
            if (i >= castFrom && i < castTo)
                continue;
            const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
            const Vector3f start = toWorld(ps.position[i] - v * dt);
            const CollisionCacheEntry* entry = cache->Find(start, toWorld(ps.position[i]) - start, voxelSize);
            if (entry == nullptr)
                continue;
            Vector3f normal(entry->plane.x, entry->plane.y, entry->plane.z);
            float distance = entry->plane.w;
            if (local)
            {
                // Into the system's current space through a point of the plane, as hits are.
                const Vector3f point = state.worldToLocal.MultiplyPoint3(normal * -distance);
                normal = state.worldToLocal.MultiplyVector3(normal);
                distance = -Dot(normal, point);
            }
            contacts[i].normal = normal;
            contacts[i].distance = distance;
            contacts[i].colliders[0] = entry->colliders[0];
            contacts[i].colliders[1] = entry->colliders[1];
        }
    }
    return int(rays.size());
}

// Answers a contact by moving the particle and changing its velocity, with point receiving the
// place of contact. When it returns false, the particle and point are unchanged.
bool CollisionModule::Respond(ParticleSystemParticles& ps, int i, const Contact& contact, float dt, Vector3f& point) const
{
    const Vector3f& n = contact.normal;
    // A reference into the array: it changes once the new position is written, so whatever depends
    // on the old position must be computed first.
    const Vector3f& p = ps.position[i];
    const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
    Vector3f c;
    if (type != 0)
    {
        const Vector3f step = v * dt;
        const float J = Dot(n, step);
        // Moving along or away from the surface: no response, exact contacts too (J = 0 would
        // divide by zero).
        if (J >= 0.0f)
            return false;
        // The fraction of the step at which the path met the plane. For a floor at height 0, a
        // step of -2 and a present height of -0.5 the start was 1.5, so t = 1.5 / 2 = 0.75.
        const float t = -(contact.distance + Dot(n, p - step)) / J;
        // A cached plane was found for another particle or a longer ray, so it may lie outside
        // this step's motion.
        if (!contact.exact && (t < 0.0f || t > 1.0f))
            return false;
        // The tiny shift along the normal puts the contact on the outer side of the surface and
        // not exactly in it.
        c = (p - step) + step * t + n * 0.00001f;
    }
    else
    {
        const float g = Dot(n, p) + contact.distance;
        if (g > particleRadius)
            return false;
        // Motion along the plane gives no time of contact and would divide by zero. Otherwise,
        // with radius 0.5, a distance of 0.3 and a normal speed of -2, the particle goes back 0.1
        // seconds, which lifts it by 0.2.
        const float m = Dot(n, v);
        if (m == 0.0f)
            return false;
        // Back along the motion to where the particle's surface met the plane.
        c = p + v * (-(g - particleRadius) / m);
    }
    // Mirrored about the surface, damped, and the normal part kept by the bounce.
    const float keep = 1.0f - dampen, lose = 1.0f - bounce;
    // The part of the path beyond the contact, which is reflected like the velocity so that the
    // particle ends where the bounce would have taken it.
    const Vector3f behind = p - c;
    const Vector3f fp = (behind - n * (2.0f * Dot(n, behind))) * keep;
    ps.position[i] = c + fp - n * (lose * Dot(n, fp));
    // With a normal of (0, 1), a velocity of (3, -4), no damping and bounce 0.5, the mirror gives
    // (3, 4) and half the normal part is removed, leaving (3, 2).
    const Vector3f fv = (v - n * (2.0f * Dot(n, v))) * keep;
    // The stored velocity excludes the animated part, so that the two together make the response.
    ps.velocity[i] = fv - n * (lose * Dot(n, fv)) - ps.animatedVelocity[i];
    point = c;
    return true;
}

// --- sub-emitters ---

int SubModule::GetSubEmitters(int kind, ParticleSystem* out[2]) const
{
    // Both outputs are cleared first, so an unknown kind or an empty slot leaves null.
    out[0] = out[1] = nullptr;
    if (kind < 0 || kind > 2)
        return 0;
    int count = 0;
    // Each kind owns two neighbouring slots: kind 1 has 2 and 3. Found systems are packed to the
    // front, so with slot 2 empty the one in slot 3 comes out first, and an output index does not
    // tell the slot.
    for (int k = 0; k < 2; ++k)
        if (ParticleSystem* system = subEmitters[kind * 2 + k].Get())
            out[count++] = system;
    return count;
}
