#pragma once
// The modular particle emitter. It owns its particles, settings, run-time state and modules;
// listed systems are simulated each frame as one job each on the job scheduler (between the
// Update and the LateUpdate passes up to the end of the particle step), completed on the main
// thread, culled while unseen when they can be fast-forwarded analytically, and hand particles to
// their sub-emitter systems.
#include <memory>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Particles/ParticleSystemModules.h"

class ParticleSystemRenderer;

// Per-particle render values, filled for the renderer.
struct ParticleRenderArrays
{
    std::vector<ColorRGBA32> color;
    std::vector<float> size;
    std::vector<float> frame; // empty unless the texture sheet module is on
};

class ParticleSystem : public Component
{
    REGISTER_DERIVED_CLASS(ParticleSystem, Component, 198)
    DECLARE_OBJECT_SERIALIZE()

public:
    ParticleSystem(MemLabelId label, ObjectCreationMode mode);
    ~ParticleSystem() override;
    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;
    void ResetFromOwner() override;

    // --- life cycle ---
    void Play(bool allowPrewarm = true);
    void Stop();
    void Pause();
    void Clear(bool refresh = true);
    void Simulate(float t, bool restart);
    void Emit(int count);
    void EmitParticle(ParticleSystemScriptParticle record);
    bool IsAlive() const;
    bool IsPlaying() const { return m_State.playing; }
    bool IsStopped() const { return !m_State.playing && m_State.needRestart; }
    bool IsPaused() const { return !m_State.playing && !m_State.needRestart; }
    int GetParticleCount() const { return m_Particles.GetCount(); }
    // Clamps each record's lifetime to its start lifetime (in place) and makes them the particles.
    void SetParticles(ParticleSystemScriptParticle* records, int count);
    // Copies at most count particles out; returns how many.
    int GetParticles(ParticleSystemScriptParticle* records, int count);

    // --- the frame driver ---
    static void BeginUpdateAll();
    static void EndUpdateAll();
    // Finishes the frame's particle jobs before particles are read or changed.
    static void CompleteThreadedUpdate();
    // The listed systems, for tests and the benchmark.
    static int GetUpdateListCount();

    void OnBecameVisible();
    void OnBecameInvisible();
    void GetTextureSheetTiles(int& x, int& y) const;
    void UpdateModulesNonIncremental(const ParticleSystemParticles& ps, ParticleRenderArrays& arrays, int first, int end) const;
    bool CanCullNow() const;

    const ParticleSystemParticles& GetParticles() const { return m_Particles; }
    ParticleSystemParticles& GetParticlesForEditing() { return m_Particles; }
    void EnsureAxisOfRotation() { m_Particles.UseAxisOfRotation(); }
    ParticleSystemReadOnlyState& GetSettings() { return m_Settings; }
    const ParticleSystemReadOnlyState& GetSettings() const { return m_Settings; }
    ParticleSystemState& GetState() { return m_State; }
    const ParticleSystemState& GetState() const { return m_State; }
    void SetScriptControlled() { m_State.scriptControlled = true; }

    InitialModule initial;
    ShapeModule shape;
    EmissionModule emission;
    SizeModule size;
    RotationModule rotation;
    ColorModule color;
    UVModule uv;
    VelocityModule velocity;
    ForceModule force;
    ExternalForcesModule externalForces;
    ClampVelocityModule clampVelocity;
    SizeBySpeedModule sizeBySpeed;
    RotationBySpeedModule rotationBySpeed;
    ColorBySpeedModule colorBySpeed;
    CollisionModule collision;
    SubModule sub;

private:
    friend struct ParticleSystemTestAccess;
    // Update-list membership.
    void AddToUpdateList();
    void RemoveFromUpdateList();
    static int UpdateJob(void* system);

    void UpdateSynchronous(float dt, bool fixedStep, bool procedural);
    void PreUpdate(float dt, bool fixedStep);
    void Update(float dt, bool fixedStep, bool procedural, int raycastBudget);
    void FinishUpdate();
    void UpdateSteps(float h, bool procedural);
    void Step(int from, float h);
    void UpdateModulesPreSimulation(ParticleSystemParticles& ps, int first, int end, float dt);
    void Integrate(int from, float h);
    void EmitParticles(ParticleSystemParticles& ps, float h, float t, int n, int m, int stepsRemaining);
    void StartParticles(ParticleSystemParticles& ps, const Matrix4x4f& matrix, const Vector3f& u, int first, float h,
                        float t, const EmissionState& emissionState, int m, int stepsRemaining);
    void MergeStaging();
    void RecordProceduralEmission(float t, float h, int n, int m);
    void ProceduralCatchUp();
    void Prewarm();
    // The time to simulate after a restart at t, or a negative value when the system is over.
    float ComputeFastForward(float t);
    float GetMaxSubEmitterLifetime(float lifetime) const;
    void Cull();
    void EnsurePlayingForEmit();
    void UpdateBounds();
    void UpdateTransformMatrices();
    bool CanUseProcedural() const;
    int PrepareSubEmitters();
    void FreeSubEmitterData();
    int EstimateEmissionThisFrame(float dt, bool fixedStep) const;
    void ProcessPendingSubEmissions();
    void EmitFromSubEmission(ParticleSystem& target, const PendingSubEmission& record);
    // Counts with the sub-system's emission settings and hands the particles over (or queues them).
    int EmitSubEmitterAtParticle(EmissionState& emissionState, const SubEmitterEmissionData& data, int kind, int slot,
                                 int particle, float t0, float dt, float L);
    void UpdateBirthSubEmitters(int first, int end, float dt);
    // Death sub-emissions, then the particle removed.
    void KillParticle(int index);
    // Contacts of the particles from from on after a step of h, and their response.
    void UpdateCollisions(int from, float h);
    void RemoveDeadParticles();
    ParticleSystemRenderer* GetRenderer() const;
    static void DistributeRaycastBudget();

    ParticleSystemParticles m_Particles;
    ParticleSystemParticles m_StagingParticles;
    ParticleSystemReadOnlyState m_Settings;
    ParticleSystemState m_State;
    float m_JobDeltaTime = 1.0f;
    int m_LastCollisionQuality = 0;
    int m_RaycastInterval = 0;
    int m_RaycastCountdown = 0;
    int m_RaycastBudget = 0;
    int m_UpdateListIndex = -1;
    // In the shape module's mesh's list of users.
    ListNode<Object> m_MeshUserNode{this};
    void OnMeshChanged();
    void OnMeshDestroyed();
    // The renderer's settings the simulation needs, taken on the main thread: jobs do not look
    // at the game object.
    int m_RendererMode = -1;
    float m_RendererVelocityScale = 0.0f;
    float m_RendererLengthScale = 0.0f;
    void CacheRendererSettings();
    bool CanCullWithRendererMode(int mode) const;
};

template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    m_Settings.Transfer(transfer);
    m_Settings.CheckConsistency();
    transfer.Transfer(initial, "InitialModule");
    transfer.Transfer(shape, "ShapeModule");
    transfer.Transfer(emission, "EmissionModule");
    transfer.Transfer(size, "SizeModule");
    transfer.Transfer(rotation, "RotationModule");
    transfer.Transfer(color, "ColorModule");
    transfer.Transfer(uv, "UVModule");
    transfer.Transfer(velocity, "VelocityModule");
    transfer.Transfer(force, "ForceModule");
    transfer.Transfer(externalForces, "ExternalForcesModule");
    transfer.Transfer(clampVelocity, "ClampVelocityModule");
    transfer.Transfer(sizeBySpeed, "SizeBySpeedModule");
    transfer.Transfer(rotationBySpeed, "RotationBySpeedModule");
    transfer.Transfer(colorBySpeed, "ColorBySpeedModule");
    transfer.Transfer(collision, "CollisionModule");
    transfer.Transfer(sub, "SubModule");
    if constexpr (TransferFunction::IsReading())
    {
        m_State.supportsProcedural = CanUseProcedural();
        m_State.scriptControlled = true;
    }
}
