/*
 * Simulates particle systems and drives them through the frame. BeginUpdateAll prepares the listed
 * systems with PreUpdate, then runs Update for them as jobs; CompleteThreadedUpdate waits for the
 * jobs and runs FinishUpdate, which emits the sub-emissions they queued; EndUpdateAll sends
 * collision messages and unlists systems that ran dry. Update cuts time into steps, and a step
 * moves the living particles before new ones are emitted. Simulate takes the same path
 * synchronously and can replace the stepping by recorded emissions that ProceduralCatchUp
 * evaluates in closed form. Mesh callbacks, loading and deactivation complete the jobs first,
 * since jobs read what they change.
 */
#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(ParticleSystem, false)
IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)

namespace
{
// The systems that need per-frame work, and the frame's two job groups (raycasting systems
// first, the others after).
struct UpdateList
{
    // The order is not stable: removal moves the last system into the gap.
    std::vector<ParticleSystem*> systems;
    // -1 means there is no group to wait for.
    int groups[2] = {-1, -1};
    bool threadedUpdatePending = false;
};
// Null before InitializeClass and after CleanupClass, so the functions that can run outside that
// span test it.
UpdateList* gUpdateList = nullptr;

// The most sub-emissions one system can queue during a threaded update; what exceeds the reserved
// room is dropped.
constexpr int kMaxPendingSubEmissions = 1024;

float LengthOf(const Vector3f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float FixedDeltaTime()
{
    return GetTimeManager().GetFixedDeltaTime();
}

// Splits a long frame into equal steps of at most 0.03: a dt of 0.1 needs ceil(3.33) = 4 steps of
// 0.025. A shorter dt is one step, and the fixed step ignores dt altogether.
float GetTimeStep(float dt, bool fixedStep)
{
    if (fixedStep)
        return FixedDeltaTime();
    if (dt <= 0.03f)
        return dt;
    return dt / std::ceil(dt / 0.03f);
}

// A looping clock wraps when it passes the length: with length 5, going from 4.99 by 0.02 gives
// 0.01 and one more loop. At most one length is taken off per call. A clock that does not loop
// stops at the length.
void AdvanceClock(float& time, int& numLoops, float h, const ParticleSystemReadOnlyState& settings)
{
    time += h;
    if (settings.looping && time > settings.lengthInSec)
    {
        time -= settings.lengthInSec;
        ++numLoops;
    }
    else if (!settings.looping)
        time = std::min(time, settings.lengthInSec);
}

// Constants are answered directly; other curve states go through the search of FindMinMax.
float MaxOfCurve(const MinMaxCurve& curve)
{
    if (curve.minMaxState == kMMConstant)
        return curve.scalar;
    if (curve.minMaxState == kMMRandomConstants)
        return std::max(curve.ConstantOf(curve.minCurve), curve.ConstantOf(curve.maxCurve));
    return curve.FindMinMax().second;
}

float MinOfCurve(const MinMaxCurve& curve)
{
    if (curve.minMaxState == kMMConstant)
        return curve.scalar;
    if (curve.minMaxState == kMMRandomConstants)
        return std::min(curve.ConstantOf(curve.minCurve), curve.ConstantOf(curve.maxCurve));
    return curve.FindMinMax().first;
}

bool FitsAnalyticForm(const MinMaxCurve& curve)
{
    return curve.fitsQuickCurve || curve.IsPiecewiseCompatible();
}
}

void ParticleSystem::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyMesh, &ForwardMessage<ParticleSystem, &ParticleSystem::OnMeshChanged>, 0);
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &ForwardMessage<ParticleSystem, &ParticleSystem::OnMeshDestroyed>, 0);
    if (gUpdateList == nullptr)
    {
        gUpdateList = new UpdateList;
        gUpdateList->systems.reserve(32);
    }
    SetCompleteBeforeRendering(&ParticleSystem::CompleteThreadedUpdate);
}

void ParticleSystem::CleanupClass()
{
    // The callback is withdrawn before the list it works on is deleted.
    SetCompleteBeforeRendering(nullptr);
    delete gUpdateList;
    gUpdateList = nullptr;
}

int ParticleSystem::GetUpdateListCount()
{
    return gUpdateList != nullptr ? int(gUpdateList->systems.size()) : 0;
}

ParticleSystem::ParticleSystem(MemLabelId label, ObjectCreationMode mode) : Component(label, mode)
{
}

ParticleSystem::~ParticleSystem()
{
    // A job may still be working on this object, so it is waited for before the memory goes away.
    // A system outside the list has no job.
    if (gUpdateList != nullptr && gUpdateList->threadedUpdatePending && m_UpdateListIndex >= 0)
        CompleteThreadedUpdate();
    RemoveFromUpdateList();
}

void ParticleSystem::OnMeshChanged()
{
    // Jobs read the shape's mesh cache, so they must be finished before it is rebuilt.
    CompleteThreadedUpdate();
    shape.UpdateMeshCache();
}

void ParticleSystem::OnMeshDestroyed()
{
    CompleteThreadedUpdate();
    // The node leaves the mesh's list of users before the shape lets go of the mesh.
    m_MeshUserNode.RemoveFromList();
    shape.OnMeshDestroyed();
}

// --- the update list ---

void ParticleSystem::AddToUpdateList()
{
    // The index doubles as the membership flag, so adding a listed system again does nothing.
    if (m_UpdateListIndex >= 0 || gUpdateList == nullptr)
        return;
    m_UpdateListIndex = int(gUpdateList->systems.size());
    gUpdateList->systems.push_back(this);
}

void ParticleSystem::RemoveFromUpdateList()
{
    if (m_UpdateListIndex < 0 || gUpdateList == nullptr)
        return;
    // Removal in constant time: from A, B, C, removing A leaves C, B. A loop that removes the
    // system at its index must look at that index again. The own index is cleared last, because
    // this system may itself be the last one.
    std::vector<ParticleSystem*>& list = gUpdateList->systems;
    const int index = m_UpdateListIndex;
    ParticleSystem* last = list.back();
    list[index] = last;
    last->m_UpdateListIndex = index;
    list.pop_back();
    m_UpdateListIndex = -1;
}

// --- life cycle ---

void ParticleSystem::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    initial.ResetSeed(m_Settings);
    // The shape's mesh caches are read by the jobs.
    CompleteThreadedUpdate();
    shape.AwakeFromLoad(m_MeshUserNode, m_Settings);
    m_State.supportsProcedural = CanUseProcedural();
    GameObject* gameObject = GetGameObjectPtr();
    // An inactive object, or an awake mode of 0, gets its caches refreshed but does not start
    // playing.
    if (gameObject == nullptr || !gameObject->IsActive() || awakeMode == 0)
        return;
    // The matrices come before Play, since a prewarm emits particles with them.
    UpdateTransformMatrices();
    m_State.maxScriptSize = 0.0f;
    m_State.scriptControlled = false;
    if (m_Settings.playOnAwake)
        Play(true);
    // Particles that are already present need updates even when the system does not play on awake.
    if (m_Particles.GetCount() > 0 || m_State.playing)
        AddToUpdateList();
}

void ParticleSystem::ResetFromOwner()
{
    Super::ResetFromOwner();
    GameObject* gameObject = GetGameObjectPtr();
    // A system without a renderer is given one, with an empty material in slot 0; if that fails,
    // the error is logged and the system stays.
    if (gameObject == nullptr || gameObject->QueryComponent<ParticleSystemRenderer>() != nullptr)
        return;
    std::string error;
    Component* added = AddComponentWithChecks(*gameObject, ParticleSystemRenderer::kClassID, nullptr, &error);
    if (added == nullptr)
        ErrorString(error.c_str());
    else
        static_cast<ParticleSystemRenderer*>(added)->SetMaterial(PPtr<Object>(), 0);
}

void ParticleSystem::Deactivate(int deactivateMode)
{
    // The jobs are completed before the unlisting, because CompleteThreadedUpdate finishes just
    // the systems it finds in the list.
    CompleteThreadedUpdate();
    RemoveFromUpdateList();
}

void ParticleSystem::Play(bool allowPrewarm)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || m_State.isSubEmitter)
        return;
    m_State.stopEmitting = false;
    m_State.playing = true;
    // needRestart tells a fresh start from resuming after Pause: a resumed system keeps its clock,
    // loop count and emission phase.
    if (m_State.needRestart)
    {
        if (!m_Settings.prewarm)
            m_State.delayRemaining = m_Settings.startDelay;
        else if (allowPrewarm)
            Prewarm();
        // Prewarm goes through Simulate, which ends paused with its clock advanced. The play state
        // is therefore set again, and the clock and the emission start from zero while the
        // prewarmed particles stay.
        m_State.playing = true;
        m_State.time = 0.0f;
        m_State.numLoops = 0;
        m_State.scriptControlled = false;
        m_State.accumulatedDeltaTime = 0.0f;
        m_State.emissionState = EmissionState();
    }
    // A system that is still culled stays without particles, with a new cull time; OnBecameVisible
    // brings it up to date later.
    if (m_State.culled && CanCullNow())
        Cull();
    else
        AddToUpdateList();
}

void ParticleSystem::Prewarm()
{
    // Simulating 0 seconds is enough: with prewarm on, ComputeFastForward adds the longest
    // lifetime to the time asked for.
    if (m_Settings.prewarm && m_Settings.looping)
        Simulate(0.0f, true);
}

void ParticleSystem::Stop()
{
    // Living particles are kept and play on; EndUpdateAll ends the playing once the last one is
    // gone.
    m_State.needRestart = true;
    m_State.stopEmitting = true;
}

void ParticleSystem::Pause()
{
    m_State.playing = false;
    // With this cleared, the next Play resumes instead of restarting.
    m_State.needRestart = false;
    RemoveFromUpdateList();
}

void ParticleSystem::Clear(bool refresh)
{
    m_Particles.Clear();
    m_StagingParticles.Clear();
    m_State.proceduralEmissions.clear();
    // With emission stopped and the particles gone nothing is left to simulate, so the system also
    // stops playing and leaves the list.
    if (m_State.stopEmitting)
    {
        m_State.playing = false;
        RemoveFromUpdateList();
    }
    // Without the refresh the old bounds stay in place, which Cull relies on: an empty box would
    // replace the one used for visibility.
    if (refresh)
    {
        CacheRendererSettings();
        UpdateBounds();
        FinishUpdate();
    }
}

bool ParticleSystem::IsAlive() const
{
    if (m_State.playing)
        return true;
    // A paused system counts as alive even with no particles, as it can be resumed.
    if (!m_State.needRestart)
        return true;
    return m_Particles.GetCount() > 0;
}

void ParticleSystem::UpdateSynchronous(float dt, bool fixedStep, bool procedural)
{
    // With this off, sub-emissions go straight into their targets instead of the queue that jobs
    // use. The update runs with a raycast budget of 0.
    m_State.threadedUpdate = false;
    PreUpdate(dt, fixedStep);
    Update(dt, fixedStep, procedural, 0);
    FinishUpdate();
}

void ParticleSystem::Simulate(float t, bool restart)
{
    if (!restart)
    {
        // Advances from the present state in fixed steps and ends paused. A remainder shorter than
        // a step stays in the accumulated time for the next call.
        m_State.playing = true;
        UpdateSynchronous(t, true, false);
        m_State.playing = false;
        m_State.needRestart = false;
        RemoveFromUpdateList();
        return;
    }
    initial.ResetSeed(m_Settings);
    shape.ResetSeed(m_Settings);
    // Marked as stopped before Clear, so that Clear also ends the playing and unlists the system,
    // and as needing a restart, so that Play resets the clock.
    m_State.needRestart = true;
    m_State.stopEmitting = true;
    Clear(true);
    // Prewarming must be off here: Play would call Prewarm, which calls Simulate again without
    // end.
    Play(false);
    float time = t;
    if (m_State.delayRemaining > 0.0f)
    {
        const float old = m_State.delayRemaining;
        // The start delay uses up time first. With a delay of 2, t = 5 leaves 3 to simulate and no
        // delay; t = 1 leaves a delay of 1 and nothing to simulate.
        const float r = old - t;
        m_State.delayRemaining = std::max(0.0f, r);
        time = r > 0.0f ? 0.0f : t - old;
    }
    const float simulated = ComputeFastForward(time);
    // A negative result means that the last particle has died by then, so the system ends empty
    // and stopped.
    if (simulated < 0.0f)
    {
        m_State.needRestart = true;
        m_State.stopEmitting = true;
        Clear(true);
        return;
    }
    // A system that may be culled takes the closed form, whose cost does not grow with steps times
    // particles.
    UpdateSynchronous(simulated, true, CanCullNow());
    m_State.playing = false;
    m_State.needRestart = false;
    RemoveFromUpdateList();
}

float ParticleSystem::GetMaxSubEmitterLifetime(float lifetime) const
{
    // The longest chain of sub-emitter lifetimes; a system met again on the chain ends it, so
    // cycles of sub-emitters terminate.
    float best = lifetime;
    struct Entry
    {
        const ParticleSystem* system;
        float total;
        std::set<const ParticleSystem*> visited;
    };
    std::vector<Entry> stack;
    stack.push_back({this, lifetime, {this}});
    while (!stack.empty())
    {
        Entry entry = std::move(stack.back());
        stack.pop_back();
        best = std::max(best, entry.total);
        if (!entry.system->sub.enabled)
            continue;
        // The visited set belongs to the chain and not to the whole search, so a system reached
        // along two paths is counted on both. Lifetimes of 5, 2 and 3 along one chain add up to
        // 10.
        for (const PPtr<ParticleSystem>& reference : entry.system->sub.subEmitters)
        {
            const ParticleSystem* child = reference.Get();
            if (child == nullptr || entry.visited.count(child) != 0)
                continue;
            Entry next{child, entry.total + MaxOfCurve(child->initial.startLifetime), entry.visited};
            next.visited.insert(child);
            stack.push_back(std::move(next));
        }
    }
    return best;
}

float ParticleSystem::ComputeFastForward(float t)
{
    // Returns how many seconds to simulate and sets the clock to where they begin. Particles
    // emitted more than the longest lifetime before t are dead at t, so earlier time is skipped.
    // With a fixed step of 0.5, lifetime 5, length 10, no prewarm and t = 100.25, m is 0.25, 5.25
    // seconds are simulated, and the clock starts at 95 mod 10 = 5.
    const float f = FixedDeltaTime();
    const float D = m_Settings.lengthInSec;
    const float L = MaxOfCurve(initial.startLifetime);
    if (!m_Settings.looping && L + D < t)
        return -1.0f;
    const float Lp = sub.enabled ? GetMaxSubEmitterLifetime(L) : L;
    const float m = f > 0.0f ? std::fmod(t, f) : 0.0f;
    const float simulated = m_Settings.prewarm ? Lp + m : std::min(t, Lp + m);
    float s = t - Lp - m;
    float k;
    float sign = 1.0f;
    if (!m_Settings.prewarm)
    {
        s = std::max(s, 0.0f);
        k = s;
    }
    else
    {
        // With prewarm the start may lie before zero; it is raised by whole lengths until it does
        // not. At t = 0 with lifetime 5 and length 2, s goes from -5 to 1, and five seconds later
        // the clock is back at the loop's start.
        k = std::fabs(s);
        sign = s >= 0.0f ? 1.0f : -1.0f;
        while (s < 0.0f)
            s += D;
    }
    m_State.time = std::fmod(s, D);
    EmissionState accumulator;
    bool stepped = false;
    if (f > 0.0001f)
    {
        // Runs the emission alone for k seconds to find the phase it arrives at. The counts are
        // discarded and no particle is created.
        for (float start = s; start + 0.0001f < s + k; start += f)
        {
            int total, rateOnly;
            EmissionModule::Emit(emission, accumulator, Vector3f(0, 0, 0), std::fmod(start, D), std::fmod(start + f, D), f,
                                 D, total, rateOnly);
            stepped = true;
        }
    }
    float p = stepped ? accumulator.phase : 0.0f;
    if (sign < 0.0f)
        p = 1.0f - p;
    m_State.emissionState.phase = p + 0.0001f;
    return simulated;
}

void ParticleSystem::EnsurePlayingForEmit()
{
    // Emission by call needs the system listed, so that its particles move and age. stopEmitting
    // keeps the steps from adding timed emission, and lets EndUpdateAll end the playing when the
    // last particle is gone.
    if (!IsActive())
        return;
    m_State.playing = true;
    m_State.stopEmitting = true;
    AddToUpdateList();
}

void ParticleSystem::Emit(int count)
{
    if (count <= 0)
        return;
    EnsurePlayingForEmit();
    // The matrices are refreshed for this emission and then put back: PreUpdate takes the
    // emitter's velocity from the change in position since the last update, and a refreshed
    // position would hide part of that movement.
    const Matrix4x4f localToWorld = m_State.localToWorld, worldToLocal = m_State.worldToLocal;
    const Vector3f scale = m_State.emitterScale;
    UpdateTransformMatrices();
    // A step of 0 gives the new particles no head start: they begin at full lifetime and at the
    // emitter's present position.
    EmitParticles(m_Particles, 0.0f, m_State.time, count, 0, 0);
    m_State.localToWorld = localToWorld;
    m_State.worldToLocal = worldToLocal;
    m_State.emitterScale = scale;
}

void ParticleSystem::EmitParticle(ParticleSystemScriptParticle record)
{
    // From here on the system is not culled, since particles set by a script cannot be recreated
    // from the settings.
    m_State.scriptControlled = true;
    record.lifetime = std::min(record.lifetime, record.startLifetime);
    m_State.maxScriptSize = std::max(m_State.maxScriptSize, record.size);
    // The negation also refuses a lifetime of NaN.
    if (!(record.lifetime > 0.0f))
        return;
    EnsurePlayingForEmit();
    m_Particles.AddParticle(record);
    if (!m_State.playing)
        UpdateBounds();
}

void ParticleSystem::SetParticles(ParticleSystemScriptParticle* records, int count)
{
    m_State.scriptControlled = true;
    for (int i = 0; i < count; ++i)
    {
        // The caller's records are changed too: a lifetime above the start lifetime would give a
        // negative age.
        records[i].lifetime = std::min(records[i].lifetime, records[i].startLifetime);
        m_State.maxScriptSize = std::max(m_State.maxScriptSize, records[i].size);
    }
    // The axis and two emission accumulators are switched on before the conversion, as in
    // GetParticles, so that both directions work on the same channels.
    m_Particles.UseAxisOfRotation();
    m_Particles.SetNumEmitAccumulators(2);
    m_Particles.Resize(count);
    for (int i = 0; i < count; ++i)
        m_Particles.FromScriptRecord(i, records[i]);
    // Records with a negative lifetime die here, death sub-emissions included.
    RemoveDeadParticles();
    if (!m_State.playing)
        UpdateBounds();
}

int ParticleSystem::GetParticles(ParticleSystemScriptParticle* records, int count)
{
    m_Particles.UseAxisOfRotation();
    m_Particles.SetNumEmitAccumulators(2);
    const int n = std::min(count, m_Particles.GetCount());
    for (int i = 0; i < n; ++i)
        m_Particles.ToScriptRecord(i, records[i]);
    return n;
}

// --- the frame driver ---

void ParticleSystem::DistributeRaycastBudget()
{
    // Gives each listed system the number of rays it may cast this frame. Colliding systems of
    // quality below 1 get one per particle, outside the budget; the others share the budget of the
    // quality settings in two rounds.
    std::vector<ParticleSystem*>& list = gUpdateList->systems;
    int budgeted = 0;
    for (ParticleSystem* system : list)
    {
        const int q = system->collision.quality;
        if (q != system->m_LastCollisionQuality)
        {
            // At quality 2 the countdown runs 4, 3, 2, 1, 0 and rays are cast at 0, so in one
            // frame out of five. Other qualities stay at 0 and cast every frame.
            system->m_RaycastInterval = system->m_RaycastCountdown = q == 2 ? 4 : 0;
            system->m_LastCollisionQuality = q;
        }
        system->m_RaycastBudget = 0;
        const bool raycasting = system->IsActive() && system->collision.enabled && system->collision.type == 1 &&
                                system->m_RaycastCountdown == 0;
        if (!raycasting)
            continue;
        if (q < 1)
            system->m_RaycastBudget = system->m_Particles.GetCount();
        else
            ++budgeted;
    }
    int B = 0;
    if (budgeted > 0)
    {
        if (QualitySettings* quality = GetQualitySettingsIfExists())
            B = quality->GetCurrent().particleRaycastBudget;
        // With a budget of 100 and systems of 10, 80 and 200 particles, the share is 33. The first
        // round gives 10, 33 and 33 and leaves 24.
        int share = B / budgeted;
        if (share < 1)
            share = 0;
        auto casting = [](ParticleSystem* s) {
            return s->IsActive() && s->collision.enabled && s->collision.type == 1 && s->m_RaycastCountdown == 0 &&
                   s->collision.quality >= 1;
        };
        for (ParticleSystem* system : list)
        {
            if (!casting(system))
                continue;
            const int take = std::min(system->m_Particles.GetCount(), share);
            system->m_RaycastBudget = take;
            B = std::max(0, B - take);
        }
        // The second round hands what is left to systems that still want rays, in list order: in
        // the example above the 80-particle system takes the 24, ending at 57.
        for (ParticleSystem* system : list)
        {
            if (!casting(system))
                continue;
            const int take = std::min(system->m_Particles.GetCount() - system->m_RaycastBudget, B);
            system->m_RaycastBudget += take;
            B = std::max(0, B - take);
        }
    }
    // The countdowns move every frame: a quality-2 system alone would otherwise never cast again.
    for (ParticleSystem* system : list)
    {
        if (system->m_RaycastCountdown == 0)
            system->m_RaycastCountdown = system->m_RaycastInterval;
        else
            --system->m_RaycastCountdown;
    }
}

int ParticleSystem::UpdateJob(void* userData)
{
    // Runs on a worker thread or, as a fallback, on the calling one. Its input is the delta time
    // and the budget that BeginUpdateAll stored in the system before submitting it.
    ParticleSystem* system = static_cast<ParticleSystem*>(userData);
    system->Update(system->m_JobDeltaTime, false, false, system->m_RaycastBudget);
    return 0;
}

void ParticleSystem::BeginUpdateAll()
{
    if (gUpdateList == nullptr)
        return;
    const float dt = GetTimeManager().GetDeltaTime();
    // Nothing has been prepared yet at this point, so a frame with almost no time leaves no update
    // pending.
    if (dt < 0.0001f)
        return;
    std::vector<ParticleSystem*>& list = gUpdateList->systems;
    // Every system is prepared before the first job starts, because PreUpdate can write to other
    // systems: PrepareSubEmitters marks the targets of birth emission. Removing a system puts
    // another in its slot, so the index stays.
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem* system = list[i];
        GameObject* gameObject = system->GetGameObjectPtr();
        if (gameObject == nullptr || !gameObject->IsActive())
        {
            system->RemoveFromUpdateList();
            continue;
        }
        system->m_State.threadedUpdate = true;
        system->PreUpdate(dt, false);
        ++i;
    }
    gUpdateList->threadedUpdatePending = true;
    DistributeRaycastBudget();

    int raycasting = 0;
    // Counted with the same test that picks the group below, so that a group's size matches the
    // number of jobs meant for it.
    for (ParticleSystem* system : list)
        raycasting += system->m_RaycastBudget > 0 ? 1 : 0;
    const bool haveScheduler = IsJobSchedulerCreated();
    for (int g = 0; g < 2; ++g)
    {
        const int size = list.empty() ? 0 : (g == 0 ? raycasting : int(list.size()) - raycasting);
        gUpdateList->groups[g] = haveScheduler ? GetJobScheduler().BeginGroup(size) : -1;
    }
    for (ParticleSystem* system : list)
    {
        system->m_JobDeltaTime = dt;
        const int group = gUpdateList->groups[system->m_RaycastBudget > 0 ? 0 : 1];
        // Without a scheduler, or when a job is not accepted, the update runs here and now.
        if (group < 0 || !GetJobScheduler().SubmitJob(group, &UpdateJob, system, nullptr))
            UpdateJob(system);
    }
    // Systems with a ray budget are finished before this returns; the others may run on until
    // CompleteThreadedUpdate.
    if (gUpdateList->groups[0] >= 0)
        GetJobScheduler().WaitForGroup(gUpdateList->groups[0]);
    gUpdateList->groups[0] = -1;
}

void ParticleSystem::CompleteThreadedUpdate()
{
    // With nothing pending this returns at once, so it can be called ahead of any change to data
    // the jobs read.
    if (gUpdateList == nullptr || !gUpdateList->threadedUpdatePending)
        return;
    if (gUpdateList->groups[1] >= 0)
    {
        GetJobScheduler().WaitForGroup(gUpdateList->groups[1]);
        gUpdateList->groups[1] = -1;
    }
    // Finished whatever the frame's delta: the jobs are done, and their systems must not stay
    // half-updated (pending sub-emissions, staging, bounds).
    gUpdateList->threadedUpdatePending = false;
    // Walked by index with the size read anew: FinishUpdate may emit into a sub-emitter and list
    // it, and the growing vector would invalidate iterators.
    std::vector<ParticleSystem*>& list = gUpdateList->systems;
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->FinishUpdate();
}

void ParticleSystem::EndUpdateAll()
{
    if (gUpdateList == nullptr)
        return;
    CompleteThreadedUpdate();
    std::vector<ParticleSystem*>& list = gUpdateList->systems;
    // Copied: a message handler may destroy systems, which unlists them.
    std::vector<PPtr<ParticleSystem>> telling;
    for (ParticleSystem* system : list)
        if (system->collision.collisionMessages && system->GetGameObjectPtr() != nullptr && system->GetGameObject().IsActive())
            telling.push_back(PPtr<ParticleSystem>(system));
    // The handles are resolved one at a time, so a system destroyed by an earlier message is
    // passed over.
    for (const PPtr<ParticleSystem>& handle : telling)
        if (ParticleSystem* system = handle.Get())
            if (GameObject* gameObject = system->GetGameObjectPtr())
            {
                system->m_Particles.collisionEvents.Swap();
                system->m_Particles.collisionEvents.SendMessages(*gameObject);
            }
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem* system = list[i];
        // Systems that may still emit stay listed even when empty; one that has stopped emitting
        // leaves with its last particle.
        if (system->m_Particles.GetCount() == 0 && system->m_State.playing && system->m_State.stopEmitting)
        {
            system->m_State.playing = false;
            system->RemoveFromUpdateList();
            continue;
        }
        ++i;
    }
}

void ParticleSystem::UpdateTransformMatrices()
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return;
    // The matrix holds no scale; it is kept apart in emitterScale for the shape and the bounds.
    m_State.localToWorld.SetTR(transform->GetPosition(), transform->GetRotation());
    InvertMatrix4x4Affine(m_State.localToWorld, m_State.worldToLocal);
    m_State.emitterScale = transform->GetLossyScale();
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystemRenderer>() : nullptr;
}

void ParticleSystem::PreUpdate(float dt, bool fixedStep)
{
    // Read before the matrices are refreshed, as the velocity is the distance moved since the last
    // update: 0.5 units in 0.02 seconds are 25 per second. Particles simulated in local space move
    // with the emitter anyway, so their emitter velocity is 0.
    const Vector3f oldPosition = m_State.localToWorld.GetPosition();
    UpdateTransformMatrices();
    if (m_State.playing && dt > 0.0001f)
        m_State.emitterVelocity = m_Settings.moveWithTransform
            ? Vector3f(0, 0, 0)
            : (m_State.localToWorld.GetPosition() - oldPosition) / dt;
    MergeStaging();
    // Jobs use these copies and need not reach for the renderer component.
    CacheRendererSettings();
    if (m_RendererMode == kParticleMesh)
        ParticleSystemRenderer::KeepAxesOfRotation(*this);
    if (rotation.enabled || rotationBySpeed.enabled)
    {
        // Both buffers get the channel, so that particles merged from staging bring the same data
        // as those in the main one.
        m_Particles.UseRotationalSpeed();
        m_StagingParticles.UseRotationalSpeed();
    }
    if (externalForces.enabled)
        ExternalForcesModule::CollectWindZones(m_State);
    if (collision.enabled)
        collision.BuildPlanes(m_Settings, m_State);
    const int subEmitterCount = PrepareSubEmitters();
    if (sub.enabled)
    {
        const int births = int(m_State.subEmitters[0].size());
        if (births > 0)
        {
            // A particle carries one accumulator for each birth sub-emitter, by which fractions of
            // an emission carry over between steps.
            m_Particles.SetNumEmitAccumulators(births);
            m_StagingParticles.SetNumEmitAccumulators(births);
        }
    }
    m_State.pendingSubEmissions.clear();
    m_State.pendingCapacity = 0;
    if (m_State.threadedUpdate && subEmitterCount > 0)
    {
        // Multiplied in 64 bits and capped. The room is reserved before the job runs, and the job
        // adds records just while they fit, so the queue does not allocate during the job.
        const long long estimate = (long long)subEmitterCount * EstimateEmissionThisFrame(dt, fixedStep);
        m_State.pendingCapacity = size_t(std::min<long long>(estimate, kMaxPendingSubEmissions));
        m_State.pendingSubEmissions.reserve(m_State.pendingCapacity);
    }
}

int ParticleSystem::EstimateEmissionThisFrame(float dt, bool fixedStep) const
{
    // Runs the frame's emission on copies of the clock and the accumulator, leaving the system
    // unchanged. With 10 particles and two steps emitting 3 each, n goes 13, 16 and a goes 13, 29,
    // so the estimate is 16 + 29 + 5 = 50: about one sub-emission per particle and step.
    const float d = std::max(0.0f, m_Settings.speed) * dt;
    const float h = GetTimeStep(d, fixedStep);
    if (h < 0.00001f)
        return 5;
    EmissionState accumulator = m_State.emissionState;
    float time = m_State.time;
    int numLoops = m_State.numLoops;
    long long n = m_Particles.GetCount();
    long long a = 0;
    // The cap bounds the work of the loop, however small the step is.
    const int steps = std::min(SaturatingFloatToInt((m_State.accumulatedDeltaTime + d) / h), 10000);
    for (int i = 0; i < steps; ++i)
    {
        const float t0 = time;
        AdvanceClock(time, numLoops, h, m_Settings);
        int total = 0, rateOnly = 0;
        if (emission.enabled)
            EmissionModule::Emit(emission, accumulator, m_State.emitterVelocity, t0, time, h, m_Settings.lengthInSec, total,
                                 rateOnly);
        n += total;
        a += n;
    }
    return int(std::min<long long>(n + a + 5, std::numeric_limits<int>::max()));
}

int ParticleSystem::PrepareSubEmitters()
{
    // Rebuilt for each update with copies of the targets' emission settings, which the jobs then
    // read instead of the targets. Kind 0 is used at birth, 1 at collision and 2 at death.
    for (std::vector<SubEmitterEmissionData>& list : m_State.subEmitters)
        list.clear();
    if (!sub.enabled)
        return 0;
    int total = 0;
    for (int kind = 0; kind < 3; ++kind)
    {
        ParticleSystem* systems[2];
        const int count = sub.GetSubEmitters(kind, systems);
        for (int k = 0; k < count; ++k)
        {
            ParticleSystem& target = *systems[k];
            SubEmitterEmissionData data;
            data.emission = target.emission;
            data.startLifetime = target.initial.startLifetime.scalar;
            data.startDelay = target.m_Settings.startDelay;
            // A looping target emits for as long as the parent particle lives.
            data.duration = target.m_Settings.looping ? std::numeric_limits<float>::max() : target.m_Settings.lengthInSec;
            data.system = &target;
            m_State.subEmitters[kind].push_back(data);
            if (kind == 0)
            {
                // A birth target emits just through its parent: Play refuses it from now on, and
                // scriptControlled keeps it from being culled.
                target.m_State.stopEmitting = true;
                target.m_State.scriptControlled = true;
                target.m_State.isSubEmitter = true;
            }
            ++total;
        }
    }
    return total;
}

void ParticleSystem::FreeSubEmitterData()
{
    for (std::vector<SubEmitterEmissionData>& list : m_State.subEmitters)
        list.clear();
    m_State.pendingSubEmissions.clear();
    m_State.pendingCapacity = 0;
}

void ParticleSystem::FinishUpdate()
{
    // The queue is processed before FreeSubEmitterData clears it, and staging is merged before the
    // renderer takes over the bounds.
    if (!m_State.pendingSubEmissions.empty())
        ProcessPendingSubEmissions();
    FreeSubEmitterData();
    ExternalForcesModule::ClearWindZones(m_State);
    CollisionModule::FreePlanes(m_State);
    MergeStaging();
    if (ParticleSystemRenderer* renderer = GetRenderer())
        renderer->UpdateBoundsFromSystem(*this);
}

void ParticleSystem::ProcessPendingSubEmissions()
{
    // Taken out of the state first: a target may be this very system, and its emission could queue
    // further records while the loop runs.
    std::vector<PendingSubEmission> pending;
    pending.swap(m_State.pendingSubEmissions);
    for (const PendingSubEmission& record : pending)
    {
        if (record.kind < 0 || record.kind > 2)
            continue;
        ParticleSystem* systems[2];
        const int count = sub.GetSubEmitters(record.kind, systems);
        // The slot was chosen when the record was queued, so it is checked against the
        // sub-emitters present now.
        if (record.slot < 0 || record.slot >= count)
            continue;
        EmitFromSubEmission(*systems[record.slot], record);
    }
}

void ParticleSystem::EmitFromSubEmission(ParticleSystem& target, const PendingSubEmission& record)
{
    const int n = record.count;
    if (n <= 0)
        return;
    const Vector3f d = LengthOf(record.velocity) > 0.00001f ? record.velocity / LengthOf(record.velocity) : Vector3f(0, 0, 0);
    const float a = std::fabs(d.z);
    // Blends the up vector so that it is not parallel to the direction: a direction along z gets y
    // as its up vector, and one along y gets z.
    const Vector3f up = Vector3f(0, 1, 0) * a + Vector3f(0, 0, 1) * (1.0f - a);
    Quaternionf look;
    if (!LookRotationToQuaternion(d, up, look))
        look = Quaternionf();
    Matrix4x4f matrix;
    matrix.SetTR(record.position, look);
    Vector3f velocity = record.velocity;
    // The record is in world space; a target that simulates in local space needs both the matrix
    // and the velocity in its own.
    if (target.m_Settings.moveWithTransform)
    {
        Matrix4x4f local;
        MultiplyMatrices3x4(target.m_State.worldToLocal, matrix, local);
        matrix = local;
        velocity = target.m_State.worldToLocal.MultiplyVector3(velocity);
    }
    float time = record.time;
    if (target.m_Settings.looping)
        time = std::fmod(time, target.m_Settings.lengthInSec);
    // Jobs only ever queue (threaded updates defer their sub-emissions), so this runs on the
    // main thread, into the target's main buffer.
    ParticleSystemParticles& destination = target.m_Particles;
    const bool wasEmpty = destination.GetCount() == 0;
    const int first = destination.GetCount();
    // The target's own limit applies. A target that is already full gets nothing.
    const int newCount = std::min(first + n, target.initial.maxNumParticles);
    if (newCount > first)
    {
        destination.Resize(newCount);
        target.StartParticles(destination, matrix, velocity, first, record.step, time, record.emission, record.evenCount, 0);
    }
    // A target that held no particles may have left the update list, so it is set playing again.
    if (wasEmpty)
        target.EnsurePlayingForEmit();
    const float f = FixedDeltaTime();
    if (f > 0.0001f && destination.GetCount() > first)
    {
        // Time went on after the record was queued, so the new particles, and no older ones, are
        // stepped to catch up. At age 0.05 with a fixed step of 0.02 that is two steps; the last
        // 0.01 is dropped.
        for (float age = record.age; age >= f; age -= f)
            target.Step(first, f);
    }
}

int ParticleSystem::EmitSubEmitterAtParticle(EmissionState& emissionState, const SubEmitterEmissionData& data, int kind,
                                             int slot, int particle, float t0, float dt, float L)
{
    // Position and velocity are handed on in world space, as the target may simulate in another
    // space than its parent.
    Vector3f p = m_Particles.position[particle];
    Vector3f v = m_Particles.velocity[particle] + m_Particles.animatedVelocity[particle];
    if (m_Settings.moveWithTransform)
    {
        p = m_State.localToWorld.MultiplyPoint3(p);
        v = m_State.localToWorld.MultiplyVector3(v);
    }
    int n = 0, rateOnly = 0;
    EmissionModule::Emit(data.emission, emissionState, v, t0, std::min(t0 + dt, L), dt, L, n, rateOnly);
    if (n == 0)
        return 0;
    PendingSubEmission record{emissionState, p, v, kind, slot, n, rateOnly, dt, t0, 0.0f};
    // During a threaded update the target may be in use by another job, so the emission is queued.
    // A record beyond the reserved room is dropped, though its count is still returned.
    if (!m_State.threadedUpdate)
        EmitFromSubEmission(*data.system, record);
    else if (m_State.pendingSubEmissions.size() < m_State.pendingCapacity)
        m_State.pendingSubEmissions.push_back(record);
    return n;
}

void ParticleSystem::KillParticle(int index)
{
    // Death emissions come before the removal, since they read the particle's position and
    // velocity. The last particle then takes over the index, so callers look at the same index
    // again.
    const std::vector<SubEmitterEmissionData>& deaths = m_State.subEmitters[2];
    for (size_t i = 0; i < deaths.size(); ++i)
    {
        EmissionState fresh;
        EmitSubEmitterAtParticle(fresh, deaths[i], 2, int(i), index, 0.0f, 0.0001f, 1.0f);
    }
    m_Particles.RemoveParticle(index);
}

void ParticleSystem::RemoveDeadParticles()
{
    // Outside an update the sub-emitters are not listed: list them for these deaths, and emit
    // at once, as a synchronous update does.
    const bool listed = !m_State.subEmitters[2].empty();
    const bool threaded = m_State.threadedUpdate;
    if (!listed && sub.enabled)
    {
        m_State.threadedUpdate = false;
        PrepareSubEmitters();
    }
    for (int i = 0; i < m_Particles.GetCount();)
    {
        // A lifetime of exactly 0 still counts as alive.
        if (m_Particles.lifetime[i] < 0.0f)
            KillParticle(i);
        else
            ++i;
    }
    if (!listed && sub.enabled)
    {
        FreeSubEmitterData();
        m_State.threadedUpdate = threaded;
    }
}

void ParticleSystem::UpdateBirthSubEmitters(int first, int end, float dt)
{
    const std::vector<SubEmitterEmissionData>& births = m_State.subEmitters[0];
    for (size_t s = 0; s < births.size() && int(s) < m_Particles.numEmitAccumulators; ++s)
    {
        const SubEmitterEmissionData& data = births[s];
        for (int k = first; k < end && k < m_Particles.GetCount(); ++k)
        {
            // The age at the start of the step, less the target's delay. With a start lifetime of
            // 5, 3.9 left and a step of 0.1 the age is 1.0; a delay of 0.4 makes it 0.6. Outside 0
            // to duration nothing is emitted.
            const float age = std::max(m_Particles.startLifetime[k] - m_Particles.lifetime[k] - dt, 0.0f) - data.startDelay;
            if (!(age >= 0.0f && age < data.duration))
                continue;
            // The phase is loaded from the particle and stored back, so low rates add up over
            // several steps instead of being lost.
            EmissionState state{0.0f, m_Particles.emitAccumulator[s][k]};
            EmitSubEmitterAtParticle(state, data, 0, int(s), k, age, dt, data.duration);
            m_Particles.emitAccumulator[s][k] = state.phase;
        }
    }
}

// --- the simulation step ---

void ParticleSystem::Update(float dt, bool fixedStep, bool procedural, int raycastBudget)
{
    m_State.frameRaycastBudget = raycastBudget;
    // A negative speed counts as standing still: time does not run backwards.
    const float d = std::max(0.0f, m_Settings.speed) * dt;
    const float h = GetTimeStep(d, fixedStep);
    if (h < 0.00001f)
        return;
    if (m_State.playing)
    {
        m_State.accumulatedDeltaTime += d;
        // Emission of a type other than 0 happens once per update, over the whole of d, and not in
        // the single steps.
        if (emission.enabled && emission.type != 0)
        {
            float e = m_State.time + m_State.accumulatedDeltaTime;
            e = m_Settings.looping ? std::fmod(e, m_Settings.lengthInSec) : std::min(e, m_Settings.lengthInSec);
            int total = 0, rateOnly = 0;
            EmissionModule::Emit(emission, m_State.emissionState, m_State.emitterVelocity, m_State.time, e, d,
                                 m_Settings.lengthInSec, total, rateOnly);
            EmitParticles(m_Particles, d, e, total, rateOnly, 0);
        }
        UpdateSteps(h, procedural);
        if (procedural)
            ProceduralCatchUp();
    }
    UpdateBounds();
}

void ParticleSystem::UpdateSteps(float h, bool procedural)
{
    if (m_State.delayRemaining > 0.0f)
    {
        // The start delay is paid from the accumulated time: a delay of 0.5 with 0.2 accumulated
        // leaves 0.3 and no time, while a delay of 0.1 leaves 0.1 of time to simulate.
        const float r = m_State.delayRemaining - m_State.accumulatedDeltaTime;
        m_State.delayRemaining = std::max(0.0f, r);
        m_State.accumulatedDeltaTime = r > 0.0f ? 0.0f : -r;
    }
    // The number of steps ahead, by which EmitParticles learns how many follow the one a particle
    // is born in.
    const int N = SaturatingFloatToInt(m_State.accumulatedDeltaTime / h);
    for (int i = 0; m_State.accumulatedDeltaTime >= h; ++i)
    {
        const float t0 = m_State.time;
        AdvanceClock(m_State.time, m_State.numLoops, h, m_Settings);
        // Aged before this step queues its own records, so a record's age covers just the steps
        // after the one it was made in.
        for (PendingSubEmission& pending : m_State.pendingSubEmissions)
            pending.age += h;
        const float t1 = m_State.time;
        if (!m_Settings.looping && t1 >= m_Settings.lengthInSec)
        {
            // The end of a single run stops emission, and the next Play will start from the
            // beginning.
            m_State.needRestart = true;
            m_State.stopEmitting = true;
        }
        // In procedural mode no particles exist yet; the records grow older, and ProceduralCatchUp
        // turns them into particles after the last step.
        if (procedural)
            for (ProceduralEmission& recorded : m_State.proceduralEmissions)
                recorded.age += h;
        else
            Step(0, h);
        // Emission follows Step, so new particles are not moved by a full step; StartParticles
        // moves them by their own fraction of it.
        if (emission.enabled && emission.type == 0 && !m_State.stopEmitting)
        {
            int total = 0, rateOnly = 0;
            EmissionModule::Emit(emission, m_State.emissionState, m_State.emitterVelocity, t0, t1, h,
                                 m_Settings.lengthInSec, total, rateOnly);
            if (procedural)
                RecordProceduralEmission(t1, h, total, rateOnly);
            else
                EmitParticles(m_Particles, h, t1, total, rateOnly, N - 1 - i);
        }
        // What is left below a full step is kept for the next update.
        m_State.accumulatedDeltaTime -= h;
        MergeStaging();
        // The spherical wind zones test the bounds the particles have now.
        if (!procedural && externalForces.enabled && m_State.accumulatedDeltaTime >= h)
            UpdateBounds();
    }
}

void ParticleSystem::UpdateModulesPreSimulation(ParticleSystemParticles& ps, int first, int end, float dt)
{
    // The order matters: the limit on velocity comes after the forces that change it, and rotation
    // by speed comes last, to see the final speed.
    initial.Update(m_Settings, m_State, ps, first, end, dt);
    if (rotation.enabled)
        rotation.Update(ps, first, end);
    if (velocity.enabled)
        velocity.Update(m_Settings, m_State, ps, first, end);
    if (force.enabled)
        force.Update(m_Settings, m_State, ps, first, end, dt);
    if (externalForces.enabled)
        externalForces.Update(m_Settings, m_State, ps, first, end, dt);
    if (clampVelocity.enabled)
        clampVelocity.Update(m_Settings, m_State, ps, first, end);
    if (rotationBySpeed.enabled)
        rotationBySpeed.Update(ps, first, end);
}

void ParticleSystem::Step(int from, float h)
{
    // Starting at from lets a sub-emission catch up its new particles without moving the older
    // ones again.
    UpdateModulesPreSimulation(m_Particles, from, m_Particles.GetCount(), h);
    Integrate(from, h);
    if (sub.enabled)
        UpdateBirthSubEmitters(from, m_Particles.GetCount(), h);
    if (collision.enabled)
        UpdateCollisions(from, h);
}

void ParticleSystem::UpdateCollisions(int from, float h)
{
    ParticleSystemParticles& ps = m_Particles;
    if (from >= ps.GetCount())
        return;
    ps.SetUsesCollisionEvents(collision.collisionMessages);
    std::vector<CollisionModule::Contact> contacts;
    // The casting window moves on by the budget each step and starts again once past the end.
    const int next = m_State.nextRaycastIndex;
    // With 100 particles, a budget of 30 and one step a frame, casting starts at particles 0, 30,
    // 60 and 90, then at 0 again, so that each gets its turn.
    const int firstCast = next < ps.GetCount() && next >= from ? next : from;
    const int cast = collision.FindContacts(m_Settings, m_State, ps, from, h, contacts, firstCast, m_State.frameRaycastBudget);
    m_State.nextRaycastIndex = int(std::min<long long>((long long)firstCast + m_State.frameRaycastBudget, INT32_MAX));
    // The budget is for the frame: later steps get what this one did not use.
    m_State.frameRaycastBudget = std::max(m_State.frameRaycastBudget - cast, 0);
    const float squaredKillSpeed = collision.minKillSpeed * collision.minKillSpeed;
    const bool local = m_Settings.moveWithTransform;
    bool recorded = false;
    // A sub-emitter naming this system adds particles while the contacts are walked: they were
    // born at a contact and find none of their own in this step.
    const auto coverAll = [&] {
        if (contacts.size() < size_t(ps.GetCount()))
            contacts.resize(size_t(ps.GetCount()));
    };
    for (int i = from; i < ps.GetCount();)
    {
        coverAll();
        // Copied, since sub-emissions can make the vector grow while this contact is in use.
        const CollisionModule::Contact contact = contacts[size_t(i)];
        // The velocity before the response, which changes it; the event reports this one.
        const Vector3f before = ps.velocity[i] + ps.animatedVelocity[i];
        Vector3f point;
        if (contact.distance == CollisionModule::kNoContact || !collision.Respond(ps, i, contact, h, point))
        {
            ++i;
            continue;
        }
        const std::vector<SubEmitterEmissionData>& hits = m_State.subEmitters[1];
        for (size_t s = 0; s < hits.size(); ++s)
        {
            EmissionState fresh;
            EmitSubEmitterAtParticle(fresh, hits[s], 1, int(s), i, 0.0f, 0.0001f, 1.0f);
        }
        // A hit costs a share of the start lifetime, not of what is left: with 4 seconds and a
        // loss of 0.25, one second per hit.
        ps.lifetime[i] -= ps.startLifetime[i] * collision.energyLossOnCollision;
        // Planes name no collider and are never told.
        if (ps.usesCollisionEvents && contact.colliders[0] != 0)
        {
            ParticleCollisionEvent event;
            // Events are reported in world space, whichever space the system simulates in.
            event.intersection = local ? m_State.localToWorld.MultiplyPoint3(point) : point;
            event.normal = local ? m_State.localToWorld.MultiplyVector3(contact.normal) : contact.normal;
            event.velocity = local ? m_State.localToWorld.MultiplyVector3(before) : before;
            event.colliderInstanceID = contact.colliders[0];
            event.receiverInstanceID = contact.colliders[1];
            ps.collisionEvents.Add(event);
            recorded = true;
        }
        // The speed after the bounce decides, compared as squares to avoid the root.
        const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
        if (ps.lifetime[i] < 0.0f || Dot(v, v) < squaredKillSpeed)
        {
            // The last particle (after any the death adds) moves into this slot with its
            // contact, and is looked at next.
            KillParticle(i);
            coverAll();
            if (i < ps.GetCount())
                contacts[size_t(i)] = size_t(ps.GetCount()) < contacts.size() ? contacts[size_t(ps.GetCount())] : CollisionModule::Contact();
            continue;
        }
        ++i;
    }
    if (recorded)
        ps.collisionEvents.Sort();
}

void ParticleSystem::Integrate(int from, float h)
{
    ParticleSystemParticles& ps = m_Particles;
    for (int i = from; i < ps.GetCount();)
    {
        // Deaths come first, so a dying particle emits from its last position, and the loops below
        // move just those that remain. After a death the index stays, as another particle has
        // taken the slot.
        ps.lifetime[i] -= h;
        if (ps.lifetime[i] < 0.0f)
            KillParticle(i);
        else
            ++i;
    }
    // Read after the deaths, which shrink the count but may also add particles when a death
    // emission feeds this system.
    const int count = ps.GetCount();
    for (int i = from; i < count; ++i)
        ps.position[i] += (ps.velocity[i] + ps.animatedVelocity[i]) * h;
    if (ps.usesRotationalSpeed)
        for (int i = from; i < count; ++i)
            ps.rotation[i] += ps.angularVelocity[i] * h;
}

void ParticleSystem::EmitParticles(ParticleSystemParticles& ps, float h, float t, int n, int m, int stepsRemaining)
{
    if (n <= 0)
        return;
    const int oldCount = ps.GetCount();
    // Summed in 64 bits and held to the limit: with 990 particles and a limit of 1000, an emission
    // of 25 starts 10.
    const int newCount = int(std::min<long long>((long long)oldCount + n, initial.maxNumParticles));
    const int first = std::min(oldCount, newCount);
    if (newCount > oldCount)
        ps.Resize(newCount);
    else
        return;
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Particles simulated in local space start relative to the emitter; the others are placed in
    // the world at once.
    if (!m_Settings.moveWithTransform)
        matrix = m_State.localToWorld;
    StartParticles(ps, matrix, m_State.emitterVelocity, first, h, t, m_State.emissionState, m, stepsRemaining);
}

void ParticleSystem::StartParticles(ParticleSystemParticles& ps, const Matrix4x4f& matrix, const Vector3f& u, int first,
                                    float h, float t, const EmissionState& emissionState, int m, int stepsRemaining)
{
    // The order builds the velocity up: the initial module and the shape give a direction, and the
    // loop below scales it by the start speed and adds the inherited share of u.
    initial.Start(m_Settings, m_State, ps, matrix, first, t);
    if (shape.enabled)
        shape.Start(m_State, ps, matrix, first);
    const float normalizedTime = t / m_Settings.lengthInSec;
    for (int i = first; i < ps.GetCount(); ++i)
    {
        // Drawn from the particle's own seed, so ProceduralCatchUp, which uses the same constant,
        // arrives at the same speed.
        ps.velocity[i] *= initial.startSpeed.Evaluate(normalizedTime, ParticleRandomFloat(ps.randomSeed[i], 0x96AA4DE3u));
        ps.velocity[i] += u * initial.inheritVelocity;
    }
    for (int i = first; i < ps.GetCount();)
    {
        const int k = i - first;
        float f = 0.0f;
        // The first m particles are spread over the step: with phase 0.5 and spacing 0.25 they get
        // 0.125, 0.375 and so on. f is the part of the step already lived; the remaining particles
        // start at the step's end with 0.
        if (k < m)
            f = std::min(std::max((float(k) + emissionState.phase) * emissionState.spacing, 0.0f), 1.0f);
        const float dt = f * h;
        UpdateModulesPreSimulation(ps, i, i + 1, dt);
        // The matrix is the emitter's pose at the end of the frame, so the birth place is moved
        // back along its path. At velocity 10, step 0.02, f = 0.5 and two steps to come, that is
        // 10 × 2.5 × 0.02 = 0.5 units.
        ps.position[i] -= u * ((f + float(stepsRemaining)) * h);
        ps.lifetime[i] -= dt;
        if (ps.lifetime[i] < 0.0f && ps.GetCount() > 0)
        {
            // Dead before the step ended: it dies as any other, its death sub-emissions too
            // (a parent's hand-over into the staging buffer has none listed here).
            if (&ps == &m_Particles)
                KillParticle(i);
            else
                ps.RemoveParticle(i);
            continue;
        }
        ps.position[i] += (ps.velocity[i] + ps.animatedVelocity[i]) * dt;
        if (ps.usesRotationalSpeed)
            ps.rotation[i] += ps.angularVelocity[i] * dt;
        // The particle's birth sub-emitters also run for the part of the step it has lived.
        if (sub.enabled && &ps == &m_Particles)
            UpdateBirthSubEmitters(i, i + 1, dt);
        ++i;
    }
}

void ParticleSystem::MergeStaging()
{
    if (m_StagingParticles.GetCount() == 0)
        return;
    m_Particles.AppendRange(m_StagingParticles, m_Particles.usesAxisOfRotation, m_Particles.numEmitAccumulators > 0);
    m_StagingParticles.Clear();
}

void ParticleSystem::RecordProceduralEmission(float t, float h, int n, int m)
{
    long long P = 0;
    for (const ProceduralEmission& recorded : m_State.proceduralEmissions)
        P += recorded.count;
    // The limit applies to the records together: with 90 recorded and a limit of 100, an emission
    // of 25 is cut to 10.
    const long long allowed = std::min<long long>(P + n, initial.maxNumParticles) - P;
    if (allowed > 0)
        m_State.proceduralEmissions.push_back(
            {t, 0.0f, m_State.emissionState.phase, m_State.emissionState.spacing * h, int(allowed), m, 0});
}

void ParticleSystem::ProceduralCatchUp()
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    if (!m_Settings.moveWithTransform)
        matrix = m_State.localToWorld;
    std::vector<ProceduralEmission>& list = m_State.proceduralEmissions;
    for (size_t j = 0; j < list.size();)
    {
        // Copied, as the entry may be overwritten below.
        const ProceduralEmission recorded = list[j];
        const int first = m_Particles.GetCount();
        initial.StartProcedural(m_Settings, m_State, m_Particles, recorded);
        if (shape.enabled)
            shape.Start(m_State, m_Particles, matrix, first);
        const Vector3f g = initial.GetGravity(m_Settings, m_State);
        const float normalizedTime = recorded.emitTime / m_Settings.lengthInSec;
        for (int i = first; i < m_Particles.GetCount(); ++i)
        {
            const int k = i - first;
            m_Particles.velocity[i] *=
                initial.startSpeed.Evaluate(normalizedTime, ParticleRandomFloat(m_Particles.randomSeed[i], 0x96AA4DE3u));
            // The time since birth: the steps since the record was made, plus the particle's own
            // place within its step, with the spacing already in seconds.
            const float a = recorded.age + (k < recorded.evenCount ? (float(k) + recorded.phase) * recorded.spacing : 0.0f);
            // Constant acceleration in closed form: at age 2 with gravity -10 in y, the particle
            // has fallen 20 and gained a velocity of -20.
            m_Particles.position[i] += m_Particles.velocity[i] * a + g * (0.5f * a * a);
            m_Particles.velocity[i] += g * a;
        }
        if (m_Particles.GetCount() == first)
        {
            // A record that yields no particle is replaced by the last one, and the same index is
            // looked at again.
            list[j] = list.back();
            list.pop_back();
            continue;
        }
        ++j;
    }
    if (rotation.enabled)
        rotation.UpdateProcedural(m_Particles);
    if (velocity.enabled)
        velocity.UpdateProcedural(m_Settings, m_State, m_Particles);
    if (force.enabled)
        force.UpdateProcedural(m_Settings, m_State, m_Particles);
}

void ParticleSystem::UpdateModulesNonIncremental(const ParticleSystemParticles& ps, ParticleRenderArrays& arrays, int first,
                                                 int end) const
{
    // Starts from the particles' base colour and size on each call and writes to the render arrays
    // alone, so nothing builds up from frame to frame. The speed modules work on the result of the
    // lifetime ones.
    for (int i = first; i < end; ++i)
    {
        arrays.color[i] = ps.color[i];
        arrays.size[i] = ps.size[i];
    }
    if (color.enabled)
        color.Update(ps, arrays.color.data(), first, end);
    if (colorBySpeed.enabled)
        colorBySpeed.Update(ps, arrays.color.data(), first, end);
    if (size.enabled)
        size.Update(ps, arrays.size.data(), first, end);
    if (sizeBySpeed.enabled)
        sizeBySpeed.Update(ps, arrays.size.data(), first, end);
    if (uv.enabled)
    {
        // The frame array is sized on first use. Once it exists, turning the module off zeroes the
        // range, so no old frame is drawn.
        if (arrays.frame.size() < arrays.size.size())
            arrays.frame.resize(arrays.size.size(), 0.0f);
        uv.Update(ps, arrays.frame.data(), first, end);
    }
    else if (!arrays.frame.empty())
        std::fill(arrays.frame.begin() + first, arrays.frame.begin() + end, 0.0f);
}

void ParticleSystem::GetTextureSheetTiles(int& x, int& y) const
{
    x = uv.enabled ? uv.tilesX : 1;
    y = uv.enabled ? uv.tilesY : 1;
}

// --- bounds and culling ---

void ParticleSystem::UpdateBounds()
{
    // (Jobs use the renderer settings PreUpdate cached.)
    const ParticleSystemParticles& ps = m_Particles;
    const int count = ps.GetCount();
    if (count == 0)
    {
        m_State.boundsMin = m_State.boundsMax = Vector3f(0, 0, 0);
        return;
    }
    Vector3f lo, hi;
    const float L = MaxOfCurve(initial.startLifetime);
    // A system that may be culled gets a box for whatever its settings can produce, not for its
    // present particles, as it has none while culled. The box is in local space around the origin.
    if (CanCullWithRendererMode(m_RendererMode))
    {
        lo = hi = Vector3f(0, 0, 0);
        const float s0 = MinOfCurve(initial.startSpeed), s1 = MaxOfCurve(initial.startSpeed);
        // Without a shape the particles fly along z: speeds of -2 to 3 over 5 seconds reach from
        // -10 to 15.
        for (float s : {s0 * L, s1 * L})
        {
            lo.z = std::min(lo.z, s);
            hi.z = std::max(hi.z, s);
        }
        if (shape.enabled)
            shape.CalculateProceduralBounds(lo, hi, m_State.emitterScale, s0 * L, s1 * L);
        // The farthest gravity can carry a particle: -10 over 2 seconds gives -20. It widens the
        // box on one side only, since young particles are still near their start.
        const Vector3f g = initial.GetGravity(m_Settings, m_State) * (0.5f * L * L);
        for (int a = 0; a < 3; ++a)
        {
            if (g[a] > 0.0f)
                hi[a] += g[a];
            else
                lo[a] += g[a];
        }
        if (velocity.enabled)
        {
            Vector3f vLo, vHi;
            velocity.GetVelocityBounds(vLo, vHi, m_Settings, m_State, L);
            lo += vLo;
            hi += vHi;
        }
        if (force.enabled)
        {
            Vector3f fLo, fHi;
            force.CalculateProceduralBounds(fLo, fHi, m_Settings, m_State, L);
            lo += fLo;
            hi += fHi;
        }
    }
    else
    {
        lo = hi = ps.position[0];
        const bool stretched = m_RendererMode == kParticleStretch;
        for (int i = 0; i < count; ++i)
        {
            const Vector3f& p = ps.position[i];
            for (int a = 0; a < 3; ++a)
            {
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
            if (!stretched)
                continue;
            const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
            const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
            if (squared <= 0.00001f)
                continue;
            // The far end of the stretched quad, which lies behind the particle against its
            // velocity.
            const Vector3f tail = p - v * (m_RendererVelocityScale + m_RendererLengthScale * ps.size[i] / std::sqrt(squared));
            for (int a = 0; a < 3; ++a)
            {
                lo[a] = std::min(lo[a], tail[a]);
                hi[a] = std::max(hi[a], tail[a]);
            }
        }
    }
    // Slightly more than half the diagonal of a square of the largest size, so a quad turned to
    // any angle fits: size 2 adds 1.42.
    float grow = 0.71f * MaxOfCurve(initial.startSize);
    if (size.enabled)
        grow *= MaxOfCurve(size.curve);
    if (sizeBySpeed.enabled)
        grow *= MaxOfCurve(sizeBySpeed.curve);
    // Sizes set by a script are not covered by the start size curve.
    grow = std::max(grow, m_State.maxScriptSize);
    m_State.boundsMin = lo - Vector3f(grow, grow, grow);
    m_State.boundsMax = hi + Vector3f(grow, grow, grow);
}

bool ParticleSystem::CanUseProcedural() const
{
    // True when a particle's state follows from its age alone. World space ties it to the
    // emitter's path, and collisions, speed limits and wind depend on the way it has travelled, so
    // these rule it out.
    if (!m_Settings.moveWithTransform || initial.startLifetime.minMaxState > kMMCurve || emission.type != 0)
        return false;
    if (externalForces.enabled || clampVelocity.enabled || rotationBySpeed.enabled || collision.enabled || sub.enabled)
        return false;
    if (rotation.enabled && !FitsAnalyticForm(rotation.curve))
        return false;
    if (velocity.enabled && !(FitsAnalyticForm(velocity.x) && FitsAnalyticForm(velocity.y) && FitsAnalyticForm(velocity.z)))
        return false;
    // Forces drawn anew every step have no analytic form.
    if (force.enabled && (force.randomizePerFrame ||
                          !(FitsAnalyticForm(force.x) && FitsAnalyticForm(force.y) && FitsAnalyticForm(force.z))))
        return false;
    return true;
}

bool ParticleSystem::CanCullNow() const
{
    // Asks the renderer itself, for use outside the jobs; UpdateBounds uses the cached mode.
    // Without a renderer the mode is -1, which does not prevent culling.
    const ParticleSystemRenderer* renderer = GetRenderer();
    return CanCullWithRendererMode(renderer != nullptr ? renderer->GetRenderMode() : -1);
}

bool ParticleSystem::CanCullWithRendererMode(int mode) const
{
    // The procedural forms hold only in local space; a script may switch the space after the
    // read that judged the settings, and the origin-centred box would then be taken as world.
    return mode != kParticleStretch && m_State.supportsProcedural && !m_State.scriptControlled &&
           m_Settings.moveWithTransform;
}

void ParticleSystem::CacheRendererSettings()
{
    const ParticleSystemRenderer* renderer = GetRenderer();
    m_RendererMode = renderer != nullptr ? renderer->GetRenderMode() : -1;
    m_RendererVelocityScale = renderer != nullptr ? renderer->GetVelocityScale() : 0.0f;
    m_RendererLengthScale = renderer != nullptr ? renderer->GetLengthScale() : 0.0f;
}

void ParticleSystem::Cull()
{
    m_State.culled = true;
    // The particles are dropped without a refresh, so the last bounds stay and can still be found
    // visible. The time is noted for the catch-up.
    Clear(false);
    m_State.cullTime = GetTimeManager().GetCurTime();
    RemoveFromUpdateList();
}

void ParticleSystem::OnBecameInvisible()
{
    if (!m_State.culled && CanCullNow())
        Cull();
}

void ParticleSystem::OnBecameVisible()
{
    if (!m_State.culled)
        return;
    // Cleared before Simulate, whose call to Play would otherwise cull the system again.
    m_State.culled = false;
    if (!m_State.stopEmitting && m_State.playing && CanCullNow())
    {
        const double elapsed = GetTimeManager().GetCurTime() - m_State.cullTime;
        // The time played before culling plus the time away: clock 1, two loops of 5 seconds and
        // 10 seconds unseen make 21. Simulate ends paused, so Play follows to list the system
        // again.
        Simulate(float(m_State.time + m_State.numLoops * m_Settings.lengthInSec + elapsed), true);
        Play(true);
    }
}
