#pragma once
// The owner of a legacy particle effect: it holds the particles, creates them at a rate or in one
// burst, and once a frame drives the animator, world collider and particle renderer of its game
// object. The two shapes (ellipsoid, mesh) decide where new particles start.
#include <vector>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Particles/ParticleCurves.h"

struct EmitterParticle
{
    Vector3f position;   // world space, or the emitter's space without scale
    Vector3f velocity;   // units per second, same space
    float size;          // quad edge length
    float rotation;      // radians
    float angularVelocity;  // radians per second
    float energy;        // remaining life; dead when not above 0
    float startEnergy;   // life at birth
    ColorRGBA32 color;
};
static_assert(sizeof(EmitterParticle) == 48, "a legacy particle is 48 bytes");

// Charged to "Particles"; the memory manager aligns every block to 16 bytes.
using ParticleArray = std::vector<EmitterParticle, LabelledStlAllocator<EmitterParticle, kMemParticles>>;

// What the emitter hands its animator, collider and renderer each frame.
struct ParticleEmitterState
{
    MinMaxAABB aabb;          // particle positions in simulation space
    float maxSize = 0.0f;
    float maxParticleSize = 0.0f;  // largest size a particle reaches (the animator raises it)
    float maxEnergy = 0.0f;
    bool useWorldSpace = false;
    bool hasEmitted = false;  // emitted at some time since the object was last activated
    bool isEmitting = false;
};

// The record scripts read and write (angles in degrees, colour as floats).
struct ScriptParticle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    ColorRGBAf color;
};
static_assert(sizeof(ScriptParticle) == 60, "the script particle record is 60 bytes");

// The process-wide generators of the legacy components; a level load restarts them.
enum LegacyParticleRandomSeed
{
    kAnimatorRandomSeed = 2,
    kEllipsoidEmitterRandomSeed = 3,
    kMeshEmitterRandomSeed = 4,
    kEmitterRandomSeed = 5,
};
ParticleRandom& GetLegacyParticleRandom(LegacyParticleRandomSeed which);
void ReseedLegacyParticleRandom();
// r × min + (1 − r) × max with r the generator's next float.
float DrawBetween(ParticleRandom& random, float min, float max);

class ParticleEmitter : public Component
{
    REGISTER_DERIVED_CLASS(ParticleEmitter, Component, 88)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kMaxParticles = 16250;

    ParticleEmitter(MemLabelId label, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;

    // One frame of every listed emitter by the frame's delta time.
    static void UpdateAllParticleSystems();
    void UpdateParticleSystem(float deltaTime);
    void EmitParticles(int count, float inverseDeltaTime);
    // rotation and angularVelocity in degrees.
    void Emit(const Vector3f& position, const Vector3f& velocity, float size, float energy, ColorRGBA32 color,
              float rotation, float angularVelocity);
    void ClearParticles();
    // False (with an error logged) when the range lies outside the particles.
    bool GetParticles(ScriptParticle* destination, int first, int count) const;
    void SetParticles(const ScriptParticle* source, int count);
    void SetEmit(bool emit);
    bool GetEmit() const { return m_Emit; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool GetEnabled() const { return m_Enabled; }
    void ResetEmitterPos();
    void UpdateManagerState(bool active);
    // The energy draw every shape makes first for each new particle.
    void InitParticleEnergy(ParticleRandom& random, EmitterParticle& particle, float deltaTime) const;
    // The shape sets up particles first .. end and grows the state's box by their positions.
    virtual void SetupParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                                int first) = 0;

    int GetParticleCount() const { return int(m_Particles.size()); }
    ParticleArray& GetParticles() { return m_Particles; }
    ParticleEmitterState& GetState() { return m_State; }
    static int GetListedEmitterCount();

    float minSize = 0.1f, maxSize = 0.1f;
    float minEnergy = 3.0f, maxEnergy = 3.0f;
    float minEmission = 50.0f, maxEmission = 50.0f;
    float emitterVelocityScale = 0.05f;
    Vector3f worldVelocity = Vector3f(0, 0, 0);
    Vector3f localVelocity = Vector3f(0, 0, 0);
    Vector3f tangentVelocity = Vector3f(0, 0, 0);
    Vector3f rndVelocity = Vector3f(0, 0, 0);
    bool useWorldSpace = true;
    bool rndRotation = false;
    float rndAngularVelocity = 0.0f;  // degrees per second
    float angularVelocity = 0.0f;     // degrees per second
    bool oneShot = false;

protected:
    Vector3f m_EmitterPosition = Vector3f(0, 0, 0);
    Vector3f m_PreviousEmitterPosition = Vector3f(0, 0, 0);
    ParticleArray m_Particles;
    ParticleEmitterState m_State;

private:
    void TimedEmit(float deltaTime);
    void CalcBaseVelocity(float inverseDeltaTime, Vector3f& velocity, Matrix3x3f& rotation);
    void Link();
    void Unlink();

    float m_EmissionAccumulator = 0.0f;
    bool m_Enabled = true;
    bool m_Emit = true;
    bool m_FirstEmissionPending = true;
    ParticleEmitter* m_ListPrevious = nullptr;
    ParticleEmitter* m_ListNext = nullptr;
};

template <class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Transfer(m_Emit, "m_Emit", 2048);
    transfer.Align();
    transfer.Transfer(minSize, "minSize", 2048);
    transfer.Transfer(maxSize, "maxSize", 2048);
    transfer.Transfer(minEnergy, "minEnergy", 2048);
    transfer.Transfer(maxEnergy, "maxEnergy", 2048);
    transfer.Transfer(minEmission, "minEmission", 2048);
    transfer.Transfer(maxEmission, "maxEmission", 2048);
    transfer.Transfer(worldVelocity, "worldVelocity", 2048);
    transfer.Transfer(localVelocity, "localVelocity", 2048);
    transfer.Transfer(rndVelocity, "rndVelocity", 2048);
    transfer.Transfer(emitterVelocityScale, "emitterVelocityScale");
    transfer.Transfer(tangentVelocity, "tangentVelocity");
    transfer.Transfer(angularVelocity, "angularVelocity", 2048);
    transfer.Transfer(rndAngularVelocity, "rndAngularVelocity", 2048);
    transfer.Transfer(rndRotation, "rndRotation", 2048);
    transfer.Transfer(useWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(oneShot, "m_OneShot");
}
