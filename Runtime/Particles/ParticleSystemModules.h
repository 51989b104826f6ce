#pragma once
// The serialized settings of a particle system, its run-time state and its sixteen modules. Each
// module holds its settings (stored as a record named after its class), clamps them after every
// transfer and works on a particle range.
#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Camera/BitField.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Particles/ParticleCollisionCache.h"
#include "Runtime/Particles/ParticleCurves.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"

class Mesh;
class Object;
class ParticleSystem;
class Transform;

struct ParticleSystemReadOnlyState
{
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    std::uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true;

    void CheckConsistency();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lengthInSec, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(randomSeed, "randomSeed");
        transfer.Transfer(looping, "looping");
        transfer.Transfer(prewarm, "prewarm");
        transfer.Transfer(playOnAwake, "playOnAwake");
        transfer.Transfer(moveWithTransform, "moveWithTransform");
    }
};

// The even spacing of the continuously emitted particles of the last step and the carried phase.
struct EmissionState
{
    float spacing = 0.0f;
    float phase = 0.0f;
};

struct ProceduralEmission
{
    float emitTime;
    float age;
    float phase;
    float spacing;
    int count;
    int evenCount;
    int zero;
};

struct PendingSubEmission
{
    EmissionState emission;
    Vector3f position;
    Vector3f velocity;
    int kind;
    int slot;
    int count;
    int evenCount;
    float step;
    float time;
    float age;
};

class EmissionModule;

class ParticleSystemModule
{
public:
    // Every pass visits the modules: their clamps run after each.
    static constexpr bool kMightContainPPtr = true;
    explicit ParticleSystemModule(bool on) : enabled(on) {}
    virtual ~ParticleSystemModule() = default;
    bool enabled;

protected:
    template <class TransferFunction>
    void TransferBase(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }
};

class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;
    EmissionModule() : ParticleSystemModule(true) {}

    int type = 0; // 0 rate per second, otherwise per unit of distance
    MinMaxCurve rate;
    float burstTimes[kMaxBursts] = {0, 0, 0, 0};
    std::uint16_t burstCounts[kMaxBursts] = {30, 30, 30, 30};
    std::uint8_t burstCount = 0;

    // (total, rate-only) particles for one step from t0 to t1 of a loop of length L.
    static void Emit(const EmissionModule& settings, EmissionState& state, const Vector3f& emitterVelocity, float t0,
                     float t1, float dt, float L, int& total, int& rateOnly);
    int CountBursts(float from, float to) const;
    void CheckConsistency();

    static const char* GetTypeString() { return "EmissionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(type, "m_Type");
        transfer.Transfer(rate, "rate");
        transfer.Transfer(burstCounts[0], "cnt0");
        transfer.Transfer(burstCounts[1], "cnt1");
        transfer.Transfer(burstCounts[2], "cnt2");
        transfer.Transfer(burstCounts[3], "cnt3");
        transfer.Transfer(burstTimes[0], "time0");
        transfer.Transfer(burstTimes[1], "time1");
        transfer.Transfer(burstTimes[2], "time2");
        transfer.Transfer(burstTimes[3], "time3");
        transfer.Transfer(burstCount, "m_BurstCount");
        transfer.Align();
        CheckConsistency();
    }
};

// A sub-system's emission settings and start data, taken before its parent's update.
struct SubEmitterEmissionData
{
    EmissionModule emission;
    float startLifetime = 0.0f;
    float startDelay = 0.0f;
    float duration = 0.0f;
    ParticleSystem* system = nullptr;
};

// An active wind zone as the external forces see it during one update (world space).
struct ParticleWindZone
{
    Vector3f position = Vector3f(0, 0, 0);
    Vector3f direction = Vector3f(0, 0, 1);
    int mode = 0; // 0 directional, 1 spherical
    float radius = 0.0f;
    float strength = 0.0f;
};

struct ParticleSystemState
{
    float accumulatedDeltaTime = 0.0f;
    float delayRemaining = 0.0f;
    bool playing = false;
    bool needRestart = true;
    bool stopEmitting = false;
    int frameRaycastBudget = 0;
    // Where the next window of casting particles starts (reduced collision qualities).
    int nextRaycastIndex = 0;
    bool isSubEmitter = false;
    bool threadedUpdate = false;
    bool supportsProcedural = true;
    bool scriptControlled = false;
    bool culled = false;
    double cullTime = 0.0;
    int numLoops = 0;
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f emitterVelocity = Vector3f(0, 0, 0);
    Vector3f emitterScale = Vector3f(1, 1, 1);
    Vector3f boundsMin = Vector3f(0, 0, 0);
    Vector3f boundsMax = Vector3f(0, 0, 0);
    float maxScriptSize = 0.0f;
    float time = 0.0f;
    std::vector<SubEmitterEmissionData> subEmitters[3]; // birth, collision, death
    std::vector<PendingSubEmission> pendingSubEmissions;
    size_t pendingCapacity = 0;
    std::vector<ProceduralEmission> proceduralEmissions;
    EmissionState emissionState;
    std::vector<ParticleWindZone> windZones;
    std::vector<Vector4f> collisionPlanes; // normal, distance; in simulation space, for one update

    ParticleSystemState()
    {
        localToWorld.SetIdentity();
        worldToLocal.SetIdentity();
    }
};

class InitialModule : public ParticleSystemModule
{
public:
    InitialModule();

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    int maxNumParticles = 1000;
    ParticleRandom random;

    void CheckConsistency();
    void ResetSeed(const ParticleSystemReadOnlyState& settings);
    void Start(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state, ParticleSystemParticles& ps,
               const Matrix4x4f& matrix, int first, float time);
    void StartProcedural(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                         ParticleSystemParticles& ps, const ProceduralEmission& emission);
    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state, ParticleSystemParticles& ps,
                int first, int end, float dt) const;
    Vector3f GetGravity(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state) const;

    static const char* GetTypeString() { return "InitialModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        enabled = true;
        TransferBase(transfer);
        transfer.Transfer(startLifetime, "startLifetime");
        transfer.Transfer(startSpeed, "startSpeed");
        transfer.Transfer(startColor, "startColor");
        transfer.Transfer(startSize, "startSize");
        transfer.Transfer(startRotation, "startRotation");
        transfer.Transfer(gravityModifier, "gravityModifier");
        transfer.Transfer(inheritVelocity, "inheritVelocity");
        transfer.Transfer(maxNumParticles, "maxNumParticles");
        CheckConsistency();
    }

private:
    // The arrays of new particle i; its random seed is the generator's next draw.
    void SetStartValues(ParticleSystemParticles& ps, int i, const Vector3f& origin, const Vector3f& forward,
                        ColorRGBA32 colour, float size, float rot, float lifetime, float startLifetime);
    void StartOne(const ParticleSystemParticles& ps, float t, ColorRGBA32& colour, float& size, float& lifetime,
                  float& rotation);
};

// A mesh vertex as the mesh shape places particles on it.
struct MeshShapeVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
};

struct MeshShapeTriangle
{
    float area;
    int index[3];
};

class ShapeModule : public ParticleSystemModule
{
public:
    ShapeModule() : ParticleSystemModule(true) {}

    int type = 4;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f, boxY = 1.0f, boxZ = 1.0f;
    int placementMode = 0;
    PPtr<Mesh> mesh;
    bool randomDirection = false;
    ParticleRandom random;
    // The resolved m_Mesh and what the mesh shape reads of it: every vertex, the triangles of
    // submesh 0 (largest area first) and their total area, the mesh's local bounds. Changed on
    // the main thread only, with no particle job running.
    Mesh* cachedMesh = nullptr;
    std::vector<MeshShapeVertex> meshVertices;
    std::vector<MeshShapeTriangle> meshTriangles;
    float meshTotalArea = 0.0f;
    Vector3f meshBoundsMin = Vector3f(0, 0, 0), meshBoundsMax = Vector3f(0, 0, 0);

    void CheckConsistency();
    void ResetSeed(const ParticleSystemReadOnlyState& settings);
    // Joins the mesh's users with the system's node (leaving the previous mesh's), rebuilds the
    // caches and reseeds.
    void AwakeFromLoad(ListNode<Object>& meshUser, const ParticleSystemReadOnlyState& settings);
    void UpdateMeshCache();
    void OnMeshDestroyed();
    void Start(const ParticleSystemState& state, ParticleSystemParticles& ps, const Matrix4x4f& matrix, int first);
    void CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax, const Vector3f& scale, float nearDistance,
                                   float farDistance) const;

    static const char* GetTypeString() { return "ShapeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        TransferBase(transfer);
        transfer.Transfer(type, "type");
        transfer.Transfer(radius, "radius");
        transfer.Transfer(angle, "angle");
        transfer.Transfer(length, "length");
        transfer.Transfer(boxX, "boxX");
        transfer.Transfer(boxY, "boxY");
        transfer.Transfer(boxZ, "boxZ");
        transfer.Transfer(placementMode, "placementMode");
        transfer.Transfer(mesh, "m_Mesh");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
        CheckConsistency();
    }
};

// A module of one MinMaxCurve named "curve" (size and rotation over lifetime).
class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}
    MinMaxCurve curve;
    void Update(const ParticleSystemParticles& ps, float* sizes, int first, int end) const;

    static const char* GetTypeString() { return "SizeModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
    }
};

class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() : ParticleSystemModule(false) {}
    MinMaxCurve curve;
    void Update(ParticleSystemParticles& ps, int first, int end) const;
    void UpdateProcedural(ParticleSystemParticles& ps) const;

    static const char* GetTypeString() { return "RotationModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
    }
};

class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}
    MinMaxGradient gradient;
    void Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, int first, int end) const;

    static const char* GetTypeString() { return "ColorModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(gradient, "gradient");
    }
};

class UVModule : public ParticleSystemModule
{
public:
    UVModule() : ParticleSystemModule(false) {}
    MinMaxCurve frameOverTime;
    int tilesX = 1;
    int tilesY = 1;
    int animationType = 0;
    int rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;

    void CheckConsistency();
    void Update(const ParticleSystemParticles& ps, float* frames, int first, int end) const;

    static const char* GetTypeString() { return "UVModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
        CheckConsistency();
    }
};

class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false) {}
    MinMaxCurve x, y, z;
    bool inWorldSpace = false;

    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state, ParticleSystemParticles& ps,
                int first, int end) const;
    void UpdateProcedural(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                          ParticleSystemParticles& ps) const;
    void GetVelocityBounds(Vector3f& boxMin, Vector3f& boxMax, const ParticleSystemReadOnlyState& settings,
                           const ParticleSystemState& state, float time) const;

    static const char* GetTypeString() { return "VelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }

private:
    Vector3f Turn(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state, const Vector3f& v) const;
};

class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false) {}
    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    // Draws the blend of every particle anew each step when randomizePerFrame is set.
    ParticleRandom random = ParticleRandom(0);

    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state, ParticleSystemParticles& ps,
                int first, int end, float dt);
    // Velocity and position reached at each particle's age, from the force's single and double integrals.
    void UpdateProcedural(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                          ParticleSystemParticles& ps) const;
    // The box of the force's displacement over a lifetime of longestLifetime, in simulation space.
    void CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax, const ParticleSystemReadOnlyState& settings,
                                   const ParticleSystemState& state, float longestLifetime) const;

    static const char* GetTypeString() { return "ForceModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }
};

// The scene's wind zones blowing on the particles.
class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}
    float multiplier = 1.0f;

    // The active zones at the current time, into the state for this update.
    static void CollectWindZones(ParticleSystemState& state);
    static void ClearWindZones(ParticleSystemState& state) { state.windZones.clear(); }
    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state, ParticleSystemParticles& ps,
                int first, int end, float dt) const;

    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(multiplier, "multiplier");
    }
};

class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false) {}
    MinMaxCurve x, y, z, magnitude;
    bool inWorldSpace = false;
    bool separateAxis = false;
    float dampen = 1.0f;

    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state, ParticleSystemParticles& ps,
                int first, int end) const;
    void CheckConsistency();
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
        CheckConsistency();
    }
};

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    SizeBySpeedModule() : ParticleSystemModule(false) {}
    MinMaxCurve curve;
    Vector2f range = Vector2f(0.0f, 1.0f);
    void Update(const ParticleSystemParticles& ps, float* sizes, int first, int end) const;

    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
        range.x = std::min(range.x, range.y - 0.001f);
    }
};

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    RotationBySpeedModule() : ParticleSystemModule(false) {}
    MinMaxCurve curve;
    Vector2f range = Vector2f(0.0f, 1.0f);
    void Update(ParticleSystemParticles& ps, int first, int end) const;

    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
        range.y = std::max(range.y, range.x + 0.001f);
    }
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false) {}
    MinMaxGradient gradient;
    Vector2f range = Vector2f(0.0f, 1.0f);
    void Update(const ParticleSystemParticles& ps, ColorRGBA32* colors, int first, int end) const;

    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(range, "range");
        range.x = std::min(range.x, range.y - 0.001f);
    }
};

// Particles collide with up to six planes or with the physics world; at reduced quality only a
// budgeted window of particles casts rays and the rest reuse the planes of the voxel cache.
class CollisionModule : public ParticleSystemModule
{
public:
    CollisionModule() : ParticleSystemModule(false) {}
    int type = 0;
    PPtr<Transform> planes[6];
    float dampen = 0.0f;
    float bounce = 1.0f;
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;
    float particleRadius = 0.01f;
    BitField collidesWith = BitField(0xFFFFFFFFu);
    int quality = 0;
    float voxelSize = 0.5f;
    bool collisionMessages = false;
    // Lives with the module, never cleared.
    std::unique_ptr<CollisionCache> cache = std::make_unique<CollisionCache>();

    // One contact per particle and step; distance kNoContact when there is none.
    struct Contact
    {
        Vector3f normal = Vector3f(0, 0, 0);
        float distance = kNoContact;
        bool exact = false;
        int colliders[2] = {-1, -1};
    };
    static constexpr float kNoContact = 3.4028235e38f;

    // The planes of the resolving plane fields for this update, into the state.
    void BuildPlanes(const ParticleSystemReadOnlyState& settings, ParticleSystemState& state) const;
    static void FreePlanes(ParticleSystemState& state) { state.collisionPlanes.clear(); }
    // Contacts of the particles from first on after a step of dt; returns the rays cast. At
    // quality 0 every particle casts; above, those from firstCast (budget of them) cast rays of
    // four voxels and the others look their motion up in the cache.
    int FindContacts(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                     const ParticleSystemParticles& ps, int first, float dt, std::vector<Contact>& contacts,
                     int firstCast = 0, int budget = 0) const;
    // Moves particle i onto its contact (point, the surface's contact point) and reflects it;
    // false when the contact gives no response.
    bool Respond(ParticleSystemParticles& ps, int i, const Contact& contact, float dt, Vector3f& point) const;

    void CheckConsistency();
    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kPlaneNames[6] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
        TransferBase(transfer);
        transfer.Transfer(type, "type");
        for (int i = 0; i < 6; ++i)
            transfer.Transfer(planes[i], kPlaneNames[i]);
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(minKillSpeed, "minKillSpeed");
        transfer.Transfer(particleRadius, "particleRadius");
        transfer.Align();
        transfer.Transfer(collidesWith, "collidesWith");
        transfer.Transfer(quality, "quality");
        transfer.Align();
        transfer.Transfer(voxelSize, "voxelSize");
        transfer.Transfer(collisionMessages, "collisionMessages");
        transfer.Align();
        CheckConsistency();
    }
};

class SubModule : public ParticleSystemModule
{
public:
    SubModule() : ParticleSystemModule(false) {}
    // birth, birth1, collision, collision1, death, death1
    PPtr<ParticleSystem> subEmitters[6];

    // The resolved systems of one kind (0 birth, 1 collision, 2 death), compacted; their count.
    int GetSubEmitters(int kind, ParticleSystem* out[2]) const;

    static const char* GetTypeString() { return "SubModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[6] = {"subEmitterBirth", "subEmitterBirth1", "subEmitterCollision",
                                              "subEmitterCollision1", "subEmitterDeath", "subEmitterDeath1"};
        TransferBase(transfer);
        for (int i = 0; i < 6; ++i)
            transfer.Transfer(subEmitters[i], kNames[i]);
    }
};

// Normalized age of particle i; a start lifetime of 0 (scripts can set one) counts as aged 1.
inline float NormalizedAge(const ParticleSystemParticles& ps, int i)
{
    const float start = ps.startLifetime[i];
    if (!(start > 0.0f))
        return 1.0f;
    return (start - ps.lifetime[i]) / start;
}
