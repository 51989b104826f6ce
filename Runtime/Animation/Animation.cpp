/*
 * Plays legacy animation clips on a game object by mixing the curves of several weighted states
 * into the properties they animate. Clips become states lazily, play and fade calls only change
 * those states and a queue of clones, and UpdateAnimation then advances time, runs events, starts
 * queued clones and samples. Sampling goes through SampleInternal, which repairs what
 * m_RebuildFlags marks as stale (bindings, state order) before it blends normal states by layer
 * and then adds the additive ones on top. Visibility, taken from renderers or from bounds, decides
 * whether the component is linked into the AnimationManager lists. Since event handlers can change
 * the state list during an update, removed states are parked and deleted later.
 */
#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Filters/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(Animation, false)
IMPLEMENT_OBJECT_SERIALIZE(Animation)

namespace
{
// Bits of m_RebuildFlags. They are set wherever states or clips change, also from each state's
// dirty mask, and are cleared only by RebuildBindings and SortStates, so the work is put off until
// something is really sampled.
enum RebuildFlags : UInt32
{
    kRebuildBindings = 1,
    kResortStates = 2,
};

// Weights at or below this count as zero, both when choosing states and when dividing by a weight
// sum, which keeps the division away from tiny totals.
constexpr float kWeightEpsilon = 0.0001f;
constexpr char kQueuedCloneSuffix[] = " - Queued Clone";

// The one test for taking part in a blend. The update, Sample and the blend passes all use it, so
// a state that asks for a sample is also one that gets blended.
bool Contributes(const AnimationState& state)
{
    return state.GetClip() != nullptr && state.IsEnabled() && state.GetWeight() > kWeightEpsilon;
}

double ActiveTime()
{
    return GetTimeManager().GetCurTime();
}

float QuaternionDot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Dividing the conjugate by the squared length gives the true inverse even for a quaternion that
// is not of unit length. A zero quaternion has no inverse and yields the identity instead of a
// division by zero.
Quaternionf InverseRotation(const Quaternionf& q)
{
    const float lengthSquared = QuaternionDot(q, q);
    return lengthSquared > 0.0f ? Conjugate(q) / lengthSquared : Quaternionf(0, 0, 0, 1);
}

}

// Weighted sums of quaternions are not of unit length, and opposite ones can cancel to nearly
// zero. Below a length of 0.00001 the direction is meaningless, so the identity is returned rather
// than infinities.
Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    const float length = std::sqrt(QuaternionDot(q, q));
    if (length < 0.00001f)
        return Quaternionf(0, 0, 0, 1);
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}

// The order and names of these calls form the stored layout, so a field that is added, moved or
// renamed here changes what existing data loads into.
template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", 2048);
    transfer.Transfer(m_Animations, "m_Animations", 2048);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", 2048);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    // The bools before this leave the stream at an odd offset, so it is padded before the next
    // integer.
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    transfer.Transfer(m_UserAABB, "m_UserAABB");
}

Animation::Animation(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_ManagerNode(this), m_CullingNode(this) {}

Animation::~Animation()
{
    // The renderers hold this object as the user data of their callback, so the callbacks go
    // first. Both state lists are owned here, and m_QueuedStates only points at clones that
    // m_States owns.
    RemoveRendererCallbacks();
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    for (AnimationState* state : m_RetiredStates)
        delete state;
    m_RetiredStates.clear();
    m_QueuedStates.clear();
    m_CullingNode.RemoveFromList();
    m_ManagerNode.RemoveFromList();
}

// Hooks the class into global callbacks. The two culling hooks belong together: one marks
// components as seen during culling, the other clears the marks at the end of the frame and hides
// the components nobody saw.
void Animation::InitializeClass()
{
    AnimationClip::SetDidModifyClipCallback(&AnimationState::ClipUsersChanged);
    BoundsCullingHooks& culling = GetBoundsCullingHooks();
    culling.cull = &Animation::CullBoundsCulledAnimations;
    culling.endFrame = &Animation::ResetBoundsCullingVisibility;
    RegisterFieldRenames();
}

void Animation::RegisterFieldRenames()
{
    RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldRename("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

// One list shared by all components that are culled by bounds. It is a local static, so it exists
// from its first use and does not depend on the order in which globals are constructed.
List<Animation>& Animation::GetBoundsCullingList()
{
    static List<Animation> list;
    return list;
}

// --- life cycle ---

void Animation::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Awake can run again on a component that is already set up. Dropping the old callbacks and
    // the list link first keeps it from being registered twice.
    RemoveRendererCallbacks();
    m_CullingNode.RemoveFromList();
    if (m_CullingType == kCulling_BasedOnClipBounds)
        m_ClipBounds = ComputeClipBounds();
    if (m_CullingType == kCulling_BasedOnClipBounds || m_CullingType == kCulling_BasedOnUserBounds)
    {
        m_SeenThisFrame = false;
        GetBoundsCullingList().push_back(m_CullingNode);
    }
    // Without states the setup is left to BuildStates, which does it as soon as the states exist.
    if (m_CullingType == kCulling_BasedOnRenderers && !m_States.empty())
        SetupRendererCulling();
    const int playModes = kDidLoadFromDisk | kDefaultAwakeFromLoad | kActivateAwakeFromLoad;
    GameObject* gameObject = GetGameObjectPtr();
    // Automatic play needs one of the three awake modes above, so waking the component for another
    // reason does not restart the default clip.
    if (m_PlayAutomatically && (awakeMode & playModes) != 0 && gameObject != nullptr && gameObject->IsActive())
        PlayDefaultAnimation(kStopAll);
}

void Animation::Deactivate(int deactivateMode)
{
    Super::Deactivate(deactivateMode);
    // Mode 1 ends here, with the states still playing and the bindings kept.
    if (deactivateMode == 1)
        return;
    StopAll();
    if (!m_CurveBindings.empty())
        ClearBindings();
}

// The bindings hold raw pointers into other objects. Dropping them must also raise the rebuild
// flag, or the next sample would find an empty list and write nothing.
void Animation::ClearBindings()
{
    m_CurveBindings.clear();
    m_MaterialSlots.clear();
    m_RebuildFlags |= kRebuildBindings;
}

// Puts the component into the manager list that fits its settings, or takes it out. The node is
// unlinked first and linked again only if every condition holds, so calling this after a change of
// visibility also serves as leaving.
void Animation::JoinManager()
{
    m_ManagerNode.RemoveFromList();
    GameObject* gameObject = GetGameObjectPtr();
    // A component needs at least one state to be linked, which is why BuildStates calls this again
    // once it has made some.
    if (!GetEnabled() || !(m_IsVisible || m_CullingType == kCulling_AlwaysAnimate) || gameObject == nullptr ||
        !gameObject->IsActive() || m_States.empty())
        return;
    AnimationManager* manager = GetAnimationManagerIfExists();
    if (manager == nullptr)
        return;
    if (m_AnimatePhysics)
        manager->AddFixedAnimation(m_ManagerNode);
    else
        manager->AddFrameAnimation(m_ManagerNode);
}

void Animation::LeaveManager()
{
    m_ManagerNode.RemoveFromList();
}

// --- states ---

bool Animation::CheckClipIsLegacy(AnimationClip& clip)
{
    if (clip.GetAnimationType() == AnimationClip::kLegacyAnimationType)
        return true;
    WarningStringObject(FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                                     clip.GetName(), GetName()),
                        clip.GetInstanceID());
    return false;
}

// Makes one state per usable clip the first time states are needed. Null references and clips that
// are not legacy are skipped. If none is usable the list stays empty, and the next call goes
// through the clips again.
void Animation::BuildStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    m_States.reserve(m_Animations.size());
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = reference.Get();
        if (clip == nullptr || !CheckClipIsLegacy(*clip))
            continue;
        AnimationState* state = new AnimationState();
        m_States.push_back(state);
        state->Init(clip->GetName(), clip, ActiveTime(), WrapModeFor(*clip), false);
    }
    if (m_CullingType == kCulling_BasedOnRenderers)
        SetupRendererCulling();
    // The new states have no curve tables yet, so the bindings must be rebuilt before they can be
    // sampled.
    m_RebuildFlags |= kRebuildBindings;
    JoinManager();
}

// Returns the first state with exactly this name, building the states if needed. Queued clones
// carry a suffix in their name, so asking for the source name does not find them.
AnimationState* Animation::GetState(const std::string& name)
{
    BuildStates();
    for (AnimationState* state : m_States)
        if (state->GetName() == name)
            return state;
    return nullptr;
}

AnimationState* Animation::GetStateForClip(const AnimationClip* clip)
{
    BuildStates();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip)
            return state;
    return nullptr;
}

// Takes the state out of the list and frees it, at once or later. While UpdateAnimationState is on
// the call stack an event handler may be removing the very state that is running, so the pointer
// is parked in m_RetiredStates instead.
void Animation::DeleteState(size_t index)
{
    AnimationState* state = m_States[index];
    // A queue entry never outlives its clone.
    for (size_t i = m_QueuedStates.size(); i-- > 0;)
        if (m_QueuedStates[i].state == state)
            m_QueuedStates.erase(m_QueuedStates.begin() + long(i));
    m_States.erase(m_States.begin() + long(index));
    if (m_StateUpdates > 0)
        m_RetiredStates.push_back(state);
    else
        delete state;
    m_RebuildFlags |= kResortStates;
    // m_BlendingStates holds raw pointers. Setting the count to zero makes BuildBlendingStates
    // collect them anew, even if a later state happens to be allocated at the freed address.
    m_BlendingStateCount = 0;
}

// The swap empties the member before the first delete, so the list being walked is a local one
// that nothing else can change.
void Animation::DeleteRetiredStates()
{
    States retired;
    retired.swap(m_RetiredStates);
    for (AnimationState* state : retired)
        delete state;
}

void Animation::ReportNotAttached(const std::string& name)
{
    ErrorStringObject(FormatString("The animation state %s could not be played because it is not attached to the animation component!\nYou have to provide an animation state that is attached to the same animation component.",
                                   name.c_str()),
                      GetInstanceID());
}

void Animation::ReportNotFound(const std::string& name)
{
    ErrorStringObject(FormatString("The animation state %s could not be played because it couldn't be found!\nPlease attach an animation clip with the name '%s' or call this function only for existing animations.",
                                   name.c_str(), name.c_str()),
                      GetInstanceID());
}

// --- playing ---

bool Animation::Play(const std::string& name, int playMode)
{
    // Play is a cross fade of length zero. Mode 1 puts a clone in the queue to wait for what is
    // playing, and other modes switch over at once.
    if (playMode == 1)
        CrossFadeQueued(name, 0.0f, 0, 0);
    else
        CrossFade(name, 0.0f, playMode);
    return true;
}

void Animation::Play(AnimationState& state, int playMode)
{
    if (playMode == 1)
        CrossFadeQueued(state, 0.0f, 0, 0);
    else
        CrossFade(state, 0.0f, playMode, true);
}

bool Animation::PlayDefaultAnimation(int playMode)
{
    AnimationClip* clip = m_Animation.Get();
    if (clip == nullptr)
        return false;
    // The default clip is looked up by pointer among the states, so a default that is not also in
    // the clip list is reported and not played.
    AnimationState* state = GetStateForClip(clip);
    if (state == nullptr)
    {
        LogMessage("Default clip could not be found in attached animations list.", 0, "", __LINE__, kLogPlain, GetInstanceID(), 0);
        return false;
    }
    Play(*state, playMode);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, int playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ReportNotFound(name);
        return;
    }
    CrossFade(*state, fadeLength, playMode, true);
}

// Fades the target in and the other states out, in the target's layer only or in all layers when
// playMode has the kStopAll bit. States outside that scope keep playing untouched. Queued clones
// in scope are dropped as well if clearQueue is set. ProcessQueue passes false, because starting
// one queued clone must not throw away those behind it.
void Animation::CrossFade(AnimationState& target, float fadeLength, int playMode, bool clearQueue)
{
    const bool allLayers = (playMode & kStopAll) != 0;
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!allLayers && state->GetLayer() != target.GetLayer())
            continue;
        if (state == &target)
        {
            state->SetEnabled(true);
            // A length of 0.001 or less is a hard cut: the target gets its full weight now, and
            // the others are stopped with weight zero.
            if (fadeLength > 0.001f)
                state->Fade(1.0f, fadeLength, false);
            else
                state->SetWeightImmediate(1.0f, false);
            state->SetAutoFadeOutLength(fadeLength);
            found = true;
        }
        else if (fadeLength > 0.001f)
            state->Fade(0.0f, fadeLength, true);
        else
        {
            state->Stop();
            state->SetWeight(0.0f);
        }
    }
    if (clearQueue)
    {
        // The index moves on only when nothing was removed, since RemoveQueuedClone shifts the
        // next entry into the current slot.
        for (size_t i = 0; i < m_QueuedStates.size();)
        {
            AnimationState* clone = m_QueuedStates[i].state;
            if (allLayers || clone->GetLayer() == target.GetLayer())
                RemoveQueuedClone(i);
            else
                ++i;
        }
    }
    if (!found)
        ReportNotAttached(target.GetName());
}

// Drops the queue entry and marks the clone, but leaves the clone in m_States. UpdateAnimation
// deletes it there once it reports itself finished, so callers that are walking m_States are not
// disturbed.
void Animation::RemoveQueuedClone(size_t index)
{
    AnimationState* clone = m_QueuedStates[index].state;
    m_QueuedStates.erase(m_QueuedStates.begin() + long(index));
    clone->Stop();
    clone->MarkForDestruction();
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ReportNotFound(name);
        return;
    }
    Blend(*state, targetWeight, fadeLength);
}

// Fades one state towards a weight and leaves all others alone, unlike CrossFade. The state must
// be in this component's list, as a caller could pass one that belongs to another component.
void Animation::Blend(AnimationState& state, float targetWeight, float fadeLength)
{
    if (std::find(m_States.begin(), m_States.end(), &state) == m_States.end())
    {
        ReportNotAttached(state.GetName());
        return;
    }
    state.SetEnabled(true);
    state.Fade(targetWeight, fadeLength, false);
    state.SetAutoFadeOutLength(fadeLength);
}

// Makes a second state for the same clip so that it can be queued or faded while the source is
// still playing. The parent name links the two, which lets Stop and IsPlayingByName treat the
// clone as its source. Returns null when the source is not in the list.
AnimationState* Animation::CloneState(AnimationState& source)
{
    BuildStates();
    if (std::find(m_States.begin(), m_States.end(), &source) == m_States.end())
        return nullptr;
    AnimationState* clone = new AnimationState();
    clone->Init(source.GetName() + kQueuedCloneSuffix, source.GetClip(), ActiveTime(), source.GetWrapMode(), true);
    clone->SetParentName(source.GetName());
    clone->SetLayer(source.GetLayer());
    // With the source's curve table and a cleared dirty mask the clone needs no new bindings. Only
    // the sort order is marked stale, which is far cheaper than a rebuild.
    clone->ShareCurveTable(source);
    clone->ClearDirtyMask();
    m_States.push_back(clone);
    m_RebuildFlags |= kResortStates;
    return clone;
}

AnimationState* Animation::CrossFadeQueued(const std::string& name, float fadeLength, int queueMode, int playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ReportNotFound(name);
        return nullptr;
    }
    return CrossFadeQueued(*state, fadeLength, queueMode, playMode);
}

AnimationState* Animation::CrossFadeQueued(AnimationState& state, float fadeLength, int queueMode, int playMode)
{
    AnimationState* clone = CloneState(state);
    if (clone == nullptr)
    {
        ReportNotAttached(state.GetName());
        return nullptr;
    }
    // Nobody but this component owns the clone, so it has to go away by itself when it has
    // finished playing.
    clone->SetDestroyWhenStopped();
    if (queueMode != 0)
        CrossFade(*clone, fadeLength, playMode, true);
    else
        m_QueuedStates.push_back(QueuedState{playMode, fadeLength, clone});
    return clone;
}

// Finds how long the enabled states will still run, over all layers and within one layer. Both
// results are at least zero, so ProcessQueue can use negative numbers for "not computed".
void Animation::GetQueueRemainingTimes(int layer, float& allLayers, float& sameLayer) const
{
    allLayers = 0.0f;
    sameLayer = 0.0f;
    constexpr float kForever = std::numeric_limits<float>::infinity();
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled())
            continue;
        // Wrap modes from kWrapModeLoop upwards have no end, so the time left is infinite and an
        // entry waiting for such a state does not start while it is enabled.
        if (state->GetWrapMode() >= kWrapModeLoop)
        {
            allLayers = kForever;
            if (state->GetLayer() == layer)
                sameLayer = kForever;
            continue;
        }
        const float remaining = float(double(state->GetRangeStop()) - state->GetTime());
        allLayers = std::max(allLayers, remaining);
        if (state->GetLayer() == layer)
            sameLayer = std::max(sameLayer, remaining);
    }
}

// Starts each queued clone whose fade is at least as long as the time left in what it waits for.
// With a clip that ends at 2.0 and stands at 1.8, 0.2 is left: an entry with a fade of 0.3 starts
// now, one with 0.1 waits. A fade of zero waits for the very end.
void Animation::ProcessQueue(bool& sampleNeeded)
{
    float allLayers = -1.0f;
    float sameLayer = -1.0f;
    int computedLayer = 0;
    for (size_t i = 0; i < m_QueuedStates.size();)
    {
        // Copied by value, because the entry is erased from the vector before its fields are used.
        const QueuedState entry = m_QueuedStates[i];
        const int layer = entry.state->GetLayer();
        const bool everyLayer = entry.playMode == kStopAll;
        // The times are reused from one entry to the next. They are computed again when still
        // negative, or when an entry that waits for its own layer has another layer than the one
        // they were computed for.
        if ((everyLayer ? allLayers : sameLayer) < 0.0f || (!everyLayer && computedLayer != layer))
        {
            GetQueueRemainingTimes(layer, allLayers, sameLayer);
            computedLayer = layer;
        }
        const float remaining = everyLayer ? allLayers : sameLayer;
        if (entry.fadeLength >= remaining)
        {
            m_QueuedStates.erase(m_QueuedStates.begin() + long(i));
            CrossFade(*entry.state, entry.fadeLength, entry.playMode, false);
            sampleNeeded = true;
            // The clone that has just started now has time left too. Forgetting the old times
            // makes later entries wait for it, so queued clips play one after the other.
            allLayers = sameLayer = -1.0f;
        }
        else
            ++i;
    }
}

// Stops the state and every clone made from it, matching clones by their parent name. Clones still
// waiting in the queue are removed, or they would start later in spite of the stop.
void Animation::Stop(const std::string& name)
{
    for (AnimationState* state : m_States)
    {
        const std::string& stateName = state->HasParentName() ? state->GetParentName() : state->GetName();
        if (stateName == name)
            state->Stop();
    }
    for (size_t i = 0; i < m_QueuedStates.size();)
    {
        if (m_QueuedStates[i].state->GetParentName() == name)
            RemoveQueuedClone(i);
        else
            ++i;
    }
}

void Animation::StopAll()
{
    for (AnimationState* state : m_States)
        state->Stop();
    while (!m_QueuedStates.empty())
        RemoveQueuedClone(0);
}

void Animation::Rewind(const std::string& name)
{
    // Without states there is nothing to rewind, and leaving here avoids GetState building them
    // all just for that.
    if (m_States.empty())
        return;
    if (AnimationState* state = GetState(name))
        state->SetTime(0.0f);
}

void Animation::RewindAll()
{
    for (AnimationState* state : m_States)
        state->SetTime(0.0f);
}

bool Animation::IsPlaying() const
{
    return std::any_of(m_States.begin(), m_States.end(), [](const AnimationState* state) { return state->IsEnabled(); });
}

// Looks at the state of that name first. If it is not enabled, an enabled clone with that parent
// name still counts as playing.
bool Animation::IsPlayingByName(const std::string& name) const
{
    for (const AnimationState* state : m_States)
        if (state->GetName() == name)
        {
            if (state->IsEnabled())
                return true;
            break;
        }
    return std::any_of(m_States.begin(), m_States.end(), [&](const AnimationState* state) {
        return state->IsEnabled() && state->HasParentName() && state->GetParentName() == name;
    });
}

void Animation::SetWrapMode(int wrapMode)
{
    m_WrapMode = wrapMode;
    for (AnimationState* state : m_States)
        state->SetWrapMode(wrapMode);
}

void Animation::SetAnimatePhysics(bool animatePhysics)
{
    m_AnimatePhysics = animatePhysics;
    // A component that is not linked only stores the setting, and JoinManager reads it later. A
    // linked one has to change lists at once.
    if (!m_ManagerNode.IsInList())
        return;
    m_ManagerNode.RemoveFromList();
    if (AnimationManager* manager = GetAnimationManagerIfExists())
    {
        if (animatePhysics)
            manager->AddFixedAnimation(m_ManagerNode);
        else
            manager->AddFrameAnimation(m_ManagerNode);
    }
}

// Brings the enabled states of a layer to one common phase by averaging time and speed as
// fractions of each clip's length, weighted by state weight. Take lengths 2 and 4, both at time 1
// with speed 1 and equal weights: the fractions 0.5 and 0.25 average to 0.375 for both time and
// speed. The states then get times 0.75 and 1.5 and speeds 0.75 and 1.5, and so reach their ends
// together.
void Animation::SyncLayerStates(int layer)
{
    float weightSum = 0.0f;
    float timeSum = 0.0f;
    float speedSum = 0.0f;
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        // Negative weights are cut to zero, so they cannot pull the average outside the range of
        // the phases or bring the sum to zero.
        const float w = std::max(state->GetWeight(), 0.0f);
        const float length = state->GetRangeStop();
        if (length == 0.0f)
            continue;  // a clip of no length has no normalised time
        weightSum += w;
        timeSum += w * float(state->GetTime() / double(length));
        speedSum += w * (state->GetSpeed() / length);
    }
    if (weightSum <= kWeightEpsilon)
        return;
    const float normalizedTime = timeSum / weightSum;
    const float normalizedSpeed = speedSum / weightSum;
    for (AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const float length = state->GetRangeStop();
        state->SetEffectiveSpeed(length * normalizedSpeed);
        state->SetTime(length * normalizedTime);
    }
}

// --- clips ---

void Animation::AddClip(AnimationClip& clip, const std::string& newName, int firstFrame, int lastFrame, bool addLoopFrame)
{
    if (!CheckClipIsLegacy(clip))
        return;
    // The smallest and largest int stand for "from the start" and "to the end". Asking for a loop
    // frame also counts as a cut, since it changes the curves.
    const bool wholeClip = firstFrame == std::numeric_limits<int>::min() && lastFrame == std::numeric_limits<int>::max() && !addLoopFrame;
    AnimationClip* used = &clip;
    if (!(wholeClip && newName == clip.GetName()))
    {
        used = static_cast<AnimationClip*>(Object::CreateInstanceOfClass(AnimationClip::kClassID, 0, kMemAnimation, kCreateObjectDefault));
        used->ResetToDefaults();
        CopySerialized(clip, *used);
        used->SetName(newName.c_str());
        if (!wholeClip)
        {
            used->ClearCurves();
            // A clip without a sample rate has no frames: its range is taken in seconds.
            const float rate = clip.GetSampleRate() > 0.0f ? clip.GetSampleRate() : 1.0f;
            // Frames are turned into seconds by the sample rate: at 30 frames per second, frames
            // 15 to 45 give the range from 0.5 to 1.5.
            CopyClipCurvesInRange(clip, *used, float(firstFrame) / rate, float(lastFrame) / rate, addLoopFrame);
            used->ReportChange();
        }
    }
    // Clip names act as keys here, so an entry of the same name is replaced in its place and the
    // list does not grow. Entries that resolve to null are passed over.
    auto sameName = std::find_if(m_Animations.begin(), m_Animations.end(), [&](const PPtr<AnimationClip>& entry) {
        AnimationClip* resolved = entry.Get();
        return resolved != nullptr && newName == resolved->GetName();
    });
    if (sameName != m_Animations.end())
        *sameName = PPtr<AnimationClip>(used);
    else
        m_Animations.push_back(PPtr<AnimationClip>(used));

    // If no states exist yet, BuildStates will make one from the clip list later. Otherwise the
    // state of that name is replaced, as it still plays the old clip.
    if (!m_States.empty())
    {
        m_RebuildFlags |= kRebuildBindings;
        for (size_t i = 0; i < m_States.size(); ++i)
            if (m_States[i]->GetName() == newName)
            {
                DeleteState(i);
                break;
            }
        AnimationState* state = new AnimationState();
        state->Init(newName, used, ActiveTime(), WrapModeFor(*used), false);
        m_States.push_back(state);
        m_RebuildFlags |= kResortStates;
    }
    if (m_CullingType == kCulling_BasedOnClipBounds)
        m_ClipBounds = ComputeClipBounds();
}

void Animation::RemoveClip(AnimationClip& clip)
{
    bool removed = false;
    // Walking backwards keeps the indices still to be visited valid while entries are erased. The
    // same holds for the loop over the states below.
    for (size_t i = m_Animations.size(); i-- > 0;)
        if (m_Animations[i].Get() == &clip)
        {
            m_Animations.erase(m_Animations.begin() + long(i));
            removed = true;
        }
    if (!removed)
        return;
    for (size_t i = m_States.size(); i-- > 0;)
        if (m_States[i]->GetClip() == &clip)
            DeleteState(i);
    // The stored bounds are a union over the clip list, so they have to be computed again after
    // every change to that list.
    if (m_CullingType == kCulling_BasedOnClipBounds)
        m_ClipBounds = ComputeClipBounds();
    m_RebuildFlags |= kRebuildBindings;
}

// Works like the overload above, but compares names: the clip's own name in the clip list, then
// the state's name in the state list.
void Animation::RemoveClip(const std::string& name)
{
    bool removed = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
    {
        AnimationClip* clip = m_Animations[i].Get();
        if (clip != nullptr && name == clip->GetName())
        {
            m_Animations.erase(m_Animations.begin() + long(i));
            removed = true;
        }
    }
    if (!removed)
        return;
    for (size_t i = m_States.size(); i-- > 0;)
        if (m_States[i]->GetName() == name)
            DeleteState(i);
    if (m_CullingType == kCulling_BasedOnClipBounds)
        m_ClipBounds = ComputeClipBounds();
    m_RebuildFlags |= kRebuildBindings;
}

// --- the update ---

void Animation::UpdateAnimation(double time)
{
    // Layers are aligned before time moves on, so that the states advance from a common phase with
    // matched speeds.
    for (int layer : m_SyncedLayers)
        SyncLayerStates(layer);

    bool sampleNeeded = false;
    std::vector<AnimationState*> stopped;
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (state->IsEnabled())
        {
            // Event handlers may change the states: the list is read anew after the call, and
            // a state they remove lives until its own events are done.
            ++m_StateUpdates;
            const bool ended = state->UpdateAnimationState(time, *this);
            --m_StateUpdates;
            // A state that has just ended is remembered for one last sample. A finished one is
            // left out because it is deleted further down.
            if (ended && !state->IsFinished())
                stopped.push_back(state);
            // An event handler can lead to a nested update of the same component, for example by
            // changing visibility. Parked states are freed only when the outermost call is done,
            // as an outer one may still be running inside them.
            if (m_StateUpdates == 0)
                DeleteRetiredStates();
            // If the slot now holds another state, the same index is examined again. Only the
            // pointer is compared here, since the state it points to may already be gone.
            if (i >= m_States.size() || m_States[i] != state)
                continue;
        }
        if (Contributes(*state))
            sampleNeeded = true;
        m_RebuildFlags |= state->TakeDirtyMask();
        if (state->IsFinished())
        {
            // DeleteState frees the object, so it must leave the stopped list first or the last
            // sample would use a dead pointer.
            stopped.erase(std::remove(stopped.begin(), stopped.end(), state), stopped.end());
            DeleteState(i);
        }
        else
            ++i;
    }
    // Runs after the states have advanced, so the times left are current, and before sampling, so
    // a clone started now is already part of this frame's pose.
    ProcessQueue(sampleNeeded);
    // Stopped states are sampled once more at their end so that the last frame is written.
    stopped.erase(std::remove_if(stopped.begin(), stopped.end(), [&](AnimationState* state) {
                      return std::find(m_States.begin(), m_States.end(), state) == m_States.end();
                  }),
                  stopped.end());
    if (!stopped.empty())
    {
        // The begin and end calls bracket exactly one sample. States that are still playing are
        // blended in that same sample, so a second one is not needed.
        for (AnimationState* state : stopped)
            state->BeginStopSample();
        SampleInternal();
        for (AnimationState* state : stopped)
            state->EndStopSample();
    }
    else if (sampleNeeded)
        SampleInternal();
}

// Writes the current pose without advancing time, running events or touching the queue. The dirty
// masks are collected here as well, because changes made since the last update would otherwise be
// missed.
void Animation::Sample()
{
    bool any = false;
    for (AnimationState* state : m_States)
    {
        if (Contributes(*state))
            any = true;
        m_RebuildFlags |= state->TakeDirtyMask();
    }
    if (any)
        SampleInternal();
}

// --- culling ---

void Animation::SetVisible(bool visible)
{
    m_IsVisible = visible;
    // Must be read before JoinManager, which unlinks the node first in every case.
    const bool wasLinked = m_ManagerNode.IsInList();
    JoinManager();
    if (m_ManagerNode.IsInList() && !wasLinked)
        UpdateAnimation(ActiveTime());
}

void Animation::RemoveRendererCallbacks()
{
    for (Renderer* renderer : m_CullingRenderers)
        renderer->RemoveEvent(&Animation::OnRendererEvent, this);
    m_CullingRenderers.clear();
}

// Listens to the renderers on this object and on all its descendants. Old callbacks are removed
// first, so the setup can be repeated after changes.
void Animation::SetupRendererCulling()
{
    RemoveRendererCallbacks();
    GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    std::vector<Transform*> pending;
    if (root != nullptr)
        pending.push_back(root);
    // Depth first without recursion: a transform, then its children in order.
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (GameObject* owner = transform->GetGameObjectPtr())
            if (Renderer* renderer = static_cast<Renderer*>(owner->QueryComponentByClassID(Renderer::kClassID)))
            {
                m_CullingRenderers.push_back(renderer);
                renderer->AddEvent(&Animation::OnRendererEvent, this);
            }
        // Children are pushed last to first, so that the first child is on top of the stack and is
        // visited next.
        for (int child = transform->GetChildCount(); child-- > 0;)
            pending.push_back(&transform->GetChild(child));
    }
    // No event tells the state of things at this moment, so the starting visibility is asked for
    // directly.
    RecheckVisibility();
}

void Animation::RecheckVisibility()
{
    // Asked of the renderers themselves: one already in view when culling is set up sends no
    // became-visible event until it has left the view first.
    SetVisible(std::any_of(m_CullingRenderers.begin(), m_CullingRenderers.end(),
                           [](const Renderer* renderer) { return renderer->IsVisibleInScene(); }));
}

// A renderer coming into view is enough to show the component, but one leaving it is not enough to
// hide it, so the others are asked again.
void Animation::OnRendererEvent(void* userData, void* sender, int eventType)
{
    Animation& animation = *static_cast<Animation*>(userData);
    // The sender is converted back to Object first and only then to Renderer, because a void
    // pointer must be cast to the type it was made from before going down the hierarchy.
    Renderer* renderer = static_cast<Renderer*>(static_cast<Object*>(sender));
    if (eventType == kBecameVisibleEvent)
        animation.SetVisible(true);
    else if (eventType == kBecameInvisibleEvent)
        animation.RecheckVisibility();
    else if (eventType == kWillDestroyEvent)
    {
        // The renderer being destroyed has to leave the list before visibility is checked, or it
        // would be called while dying. The last entry takes its slot, as the order does not
        // matter.
        std::vector<Renderer*>& renderers = animation.m_CullingRenderers;
        auto found = std::find(renderers.begin(), renderers.end(), renderer);
        if (found != renderers.end())
        {
            *found = renderers.back();
            renderers.pop_back();
        }
        animation.RecheckVisibility();
    }
}

// Joins the boxes of all clips into one. On one axis, centre 0 with extent 1 and centre 3 with
// extent 1 cover -1 to 1 and 2 to 4, so the result covers -1 to 4: centre 1.5, extent 2.5.
AABB Animation::ComputeClipBounds() const
{
    Vector3f minimum(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());
    Vector3f maximum = -minimum;
    bool any = false;
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        const AnimationClip* clip = reference.Get();
        if (clip == nullptr)
            continue;
        const AABB& box = clip->GetBounds();
        for (int c = 0; c < 3; ++c)
        {
            minimum[c] = std::min(minimum[c], box.m_Center[c] - box.m_Extent[c]);
            maximum[c] = std::max(maximum[c], box.m_Center[c] + box.m_Extent[c]);
        }
        any = true;
    }
    // Without any clip the limits are still infinite with opposite signs, and their sum would not
    // be a number. An empty box at the origin is returned instead.
    if (!any)
        return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

// The box is stored in the object's local space and is moved to world space on each call, so it
// follows the transform. Without a transform it is returned as it is.
AABB Animation::GetWorldCullingBounds() const
{
    AABB local(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (m_CullingType == kCulling_BasedOnUserBounds)
        local = m_UserAABB;
    else if (m_CullingType == kCulling_BasedOnClipBounds)
        local = m_ClipBounds;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return local;
    Matrix4x4f matrix;
    transform->CalculateLocalToWorldMatrix(matrix);
    return TransformAABBByMatrix(local, matrix);
}

// Only ever turns components on. Being outside one set of culling parameters says nothing about
// another in the same frame, so hiding is left to ResetBoundsCullingVisibility.
void Animation::CullBoundsCulledAnimations(const CullingParameters& parameters)
{
    // SetVisibleByCulling may update the animation at once; the list itself does not change.
    List<Animation>& list = GetBoundsCullingList();
    for (ManagerNode* node = list.first(); !list.IsHead(*node); node = node->GetNext())
    {
        Animation* animation = node->GetData();
        GameObject* gameObject = animation->GetGameObjectPtr();
        // A component already seen this frame skips the bounds test, which spares the matrix work
        // when several views are culled.
        if (animation->m_SeenThisFrame || gameObject == nullptr ||
            !IsBoundsVisible(parameters, gameObject->GetLayer(), animation->GetWorldCullingBounds()))
            continue;
        animation->SetVisibleByCulling(true);
        animation->m_SeenThisFrame = true;
    }
}

// Runs at the end of a frame: components that no culling pass saw are hidden, and all marks are
// cleared for the next frame. The unseen ones are collected first, so the walk over the list is
// over before any of them is called.
void Animation::ResetBoundsCullingVisibility()
{
    List<Animation>& list = GetBoundsCullingList();
    std::vector<Animation*> unseen;
    for (ManagerNode* node = list.first(); !list.IsHead(*node); node = node->GetNext())
    {
        Animation* animation = node->GetData();
        if (!animation->m_SeenThisFrame)
            unseen.push_back(animation);
        animation->m_SeenThisFrame = false;
    }
    for (Animation* animation : unseen)
        animation->SetVisibleByCulling(false);
}

void Animation::SetCullingType(int cullingType)
{
    if (cullingType == m_CullingType)
        return;
    // Each culling type has its own registration: renderer callbacks, the bounds list or a direct
    // link to the manager. The one for the old type is undone before m_CullingType changes.
    if (m_CullingType == kCulling_BasedOnRenderers)
        RemoveRendererCallbacks();
    else if (m_CullingType == kCulling_BasedOnClipBounds || m_CullingType == kCulling_BasedOnUserBounds)
        m_CullingNode.RemoveFromList();
    else
        LeaveManager();
    m_CullingType = cullingType;
    if (cullingType == kCulling_BasedOnClipBounds || cullingType == kCulling_BasedOnUserBounds)
    {
        if (cullingType == kCulling_BasedOnClipBounds)
            m_ClipBounds = ComputeClipBounds();
        // Starts as unseen, so a component that is out of view gets hidden at the end of the
        // frame.
        m_SeenThisFrame = false;
        GetBoundsCullingList().push_back(m_CullingNode);
    }
    else if (cullingType == kCulling_BasedOnRenderers)
    {
        if (!m_States.empty())
            SetupRendererCulling();
    }
    else if (!m_ManagerNode.IsInList())
        JoinManager();
}

// --- sampling ---

void Animation::SampleInternal()
{
    ValidateBindings();
    if ((m_RebuildFlags & kRebuildBindings) != 0)
        RebuildBindings();
    if ((m_RebuildFlags & kResortStates) != 0)
        SortStates();
    if (m_CurveBindings.empty())
        return;
    // The mask pass handles a limited number of states. Beyond that the generic pass does the same
    // blend without masks, at a higher cost per binding.
    if (!BuildBlendingStates())
        BlendGeneric();
    else if (m_BlendingStateCount > 0)
        BlendMasked();
    BlendAdditive();
    SendTransformChanged();
}

// Looks up each bound object by its instance ID and compares it with the stored pointer. One
// mismatch means the object was destroyed or replaced, so all bindings are dropped and
// SampleInternal rebuilds them.
void Animation::ValidateBindings()
{
    for (const CurveBinding& binding : m_CurveBindings)
    {
        if (InstanceIDToObject(binding.targetInstanceID) != binding.targetObject)
        {
            ClearBindings();
            return;
        }
    }
}

// Collects every distinct property that the clips animate, lets the binder find the targets, and
// gives each state a table of curves. One number ties it together: the index stored with a key is
// the index into m_CurveBindings and into each state's table.
void Animation::RebuildBindings()
{
    CurveBindingKeySet keys;
    keys.reserve(1024);
    GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryComponentExactClassID(Transform::kClassID)) : nullptr;
    auto insert = [&](CurveBindingKey&& key) {
        // The index is the set's size before the insertion. A key already present is not added
        // again, so indices have no gaps: two clips that rotate the same path share index 0, and
        // the next new property gets 1.
        const int next = int(keys.size());
        keys.emplace(std::move(key), next);
    };
    if (root != nullptr)
    {
        for (AnimationState* state : m_States)
        {
            AnimationClip* clip = state->GetClip();
            if (clip == nullptr)
                continue;
            for (QuaternionCurve& record : clip->GetRotationCurves())
            {
                // The hash is kept in the clip's curve record, with zero meaning not computed yet.
                // Further rebuilds and other states with the same clip reuse it, and the second
                // pass below relies on it being filled in.
                if (record.hash == 0)
                    record.hash = ComputeRotationBindingHash(record.path);
                insert(CurveBindingKey{record.path, Transform::kClassID, "m_LocalRotation", 0, record.hash});
            }
            for (Vector3Curve& record : clip->GetPositionCurves())
            {
                if (record.hash == 0)
                    record.hash = ComputePositionBindingHash(record.path);
                insert(CurveBindingKey{record.path, Transform::kClassID, "m_LocalPosition", 0, record.hash});
            }
            for (Vector3Curve& record : clip->GetScaleCurves())
            {
                if (record.hash == 0)
                    record.hash = ComputeScaleBindingHash(record.path);
                insert(CurveBindingKey{record.path, Transform::kClassID, "m_LocalScale", 0, record.hash});
            }
            for (FloatCurve& record : clip->GetFloatCurves())
            {
                if (record.hash == 0)
                    record.hash = ComputeFloatBindingHash(record.path, record.classID, record.attribute);
                insert(CurveBindingKey{record.path, record.classID, record.attribute, record.script.GetInstanceID(), record.hash});
            }
        }
        GetAnimationBinder()->BindCurves(keys, *root, m_CurveBindings, m_MaterialSlots, m_TopAnimatedTransforms, m_AnimatedChannelMask);
    }
    else
    {
        // With no transform there is nothing to bind. The key set is empty too, so the states get
        // tables of size zero.
        m_CurveBindings.clear();
        m_TopAnimatedTransforms.clear();
        m_AnimatedChannelMask = 0;
    }

    for (AnimationState* state : m_States)
    {
        // Every state gets its own table here, including clones that shared their source's table
        // until now. The old tables were indexed by the old bindings and cannot be kept.
        state->ReleaseCurveTable();
        state->AllocateCurveTable(keys.size());
        AnimationClip* clip = state->GetClip();
        if (clip == nullptr)
            continue;
        auto assign = [&](const CurveBindingKey& key, const void* curve, bool isTransform) {
            auto found = keys.find(key);
            if (found == keys.end())
                return;
            const CurveBinding& binding = m_CurveBindings[size_t(found->second)];
            // A state can be limited to part of the hierarchy. Leaving out the curve here means
            // the blend passes need no mixing test of their own.
            if (isTransform && !state->ShouldMixTransform(static_cast<Transform*>(binding.targetObject)))
                return;
            state->SetCurve(size_t(found->second), curve);
        };
        for (QuaternionCurve& record : clip->GetRotationCurves())
            if (record.curve.IsValid())
                assign(CurveBindingKey{record.path, Transform::kClassID, "m_LocalRotation", 0, record.hash}, &record.curve, true);
        for (Vector3Curve& record : clip->GetPositionCurves())
            if (record.curve.IsValid())
                assign(CurveBindingKey{record.path, Transform::kClassID, "m_LocalPosition", 0, record.hash}, &record.curve, true);
        for (Vector3Curve& record : clip->GetScaleCurves())
            if (record.curve.IsValid())
                assign(CurveBindingKey{record.path, Transform::kClassID, "m_LocalScale", 0, record.hash}, &record.curve, true);
        for (FloatCurve& record : clip->GetFloatCurves())
            if (record.curve.IsValid())
            {
                const CurveBindingKey key{record.path, record.classID, record.attribute, record.script.GetInstanceID(), record.hash};
                auto found = keys.find(key);
                // A float curve can also end up bound to a transform channel. It is then subject
                // to the same mixing limits as the rotation, position and scale curves.
                const bool isTransform = found != keys.end() && m_CurveBindings[size_t(found->second)].GetKind() >= kBindLocalRotation &&
                                         m_CurveBindings[size_t(found->second)].GetKind() <= kBindLocalScale;
                assign(key, &record.curve, isTransform);
            }
    }
    // The state masks belong to the old bindings, so the cached blend set must not be taken as
    // current.
    m_BlendingStateCount = 0;
    m_RebuildFlags &= ~UInt32(kRebuildBindings);
}

// Sorts higher layers first, and by descending name within a layer. ComputeLayerWeights needs the
// states of a layer side by side with the higher layers ahead, and the name keeps the order steady
// between sorts.
void Animation::SortStates()
{
    std::sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        return std::strcmp(a->GetName().c_str(), b->GetName().c_str()) > 0;
    });
    m_BlendingStateCount = 0;
    m_RebuildFlags &= ~UInt32(kResortStates);
}

// Collects the states for the mask pass and notes in each binding which of them have a curve for
// it. Returns false when there are too many for the array. Each state takes one bit of a 32-bit
// mask, so kMaxBlendingStates must not exceed 32.
bool Animation::BuildBlendingStates()
{
    AnimationState* collected[kMaxBlendingStates];
    int count = 0;
    for (AnimationState* state : m_States)
    {
        if (!Contributes(*state) || state->GetBlendMode() != kBlendModeBlend)
            continue;
        if (count == kMaxBlendingStates)
            return false;
        collected[count++] = state;
    }
    // The masks depend only on which states take part and in what order, not on their weights or
    // times. In most frames the set is the same and this skips the loop over all bindings.
    if (count == m_BlendingStateCount && std::equal(collected, collected + count, m_BlendingStates))
        return true;
    m_BlendingStateCount = count;
    std::copy(collected, collected + count, m_BlendingStates);
    for (size_t b = 0; b < m_CurveBindings.size(); ++b)
    {
        UInt32 mask = 0;
        for (int j = 0; j < count; ++j)
            if (m_BlendingStates[j]->GetCurve(b) != nullptr)
                mask |= 1u << j;
        m_CurveBindings[b].stateMask = mask;
    }
    return true;
}

namespace
{
// Layer weights of the states in list order: higher layers (earlier in the list) take weight first.
template <class Included>
void ComputeLayerWeights(AnimationState* const* states, int count, Included included, float* weights)
{
    // One sum per run of equal layers. Only included states add to it, so a layer without a curve
    // for this binding takes no weight from those below.
    std::vector<float> sums;
    std::vector<int> groups(static_cast<size_t>(count));
    int group = 0;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0 && states[i]->GetLayer() != states[i - 1]->GetLayer())
            ++group;
        groups[size_t(i)] = group;
        if (sums.size() <= size_t(group))
            sums.resize(size_t(group) + 1, 0.0f);
        if (included(i))
        {
            weights[i] = states[i]->GetWeight();
            sums[size_t(group)] += states[i]->GetWeight();
        }
        else
            weights[i] = 0.0f;
    }
    std::vector<float> scales(sums.size());
    float remaining = 1.0f;
    for (size_t g = 0; g < sums.size(); ++g)
    {
        // Each layer gets what the higher ones left over. With weight 0.25 above and 1 below, the
        // upper scale is 1 and 0.75 remains, giving 0.25 and 0.75. Two upper states of weight 1
        // sum to 2, are scaled to 0.5 each and leave nothing below.
        scales[g] = remaining / std::max(sums[g], 1.0f);
        remaining = std::max(0.0f, remaining - remaining * sums[g]);
    }
    float total = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        weights[i] *= scales[size_t(groups[size_t(i)])];
        total += weights[i];
    }
    // The weights are brought to a sum of 1, so a single state of weight 0.5 still writes its full
    // value and does not shrink the property towards zero.
    for (int i = 0; i < count; ++i)
        weights[i] = total > kWeightEpsilon ? weights[i] / total : 0.0f;
}
}

void Animation::WriteRotation(const CurveBinding& binding, Quaternionf value)
{
    *static_cast<Quaternionf*>(binding.target) = NormalizeOrIdentity(value);
}

// Scale goes through the transform's setter, while position is written straight into its memory.
// For the latter the transform learns of the change only through SendTransformChanged.
void Animation::WriteVector(const CurveBinding& binding, const Vector3f& value)
{
    if (binding.GetKind() == kBindLocalScale)
        static_cast<Transform*>(binding.targetObject)->SetLocalScale(value);
    else
        *static_cast<Vector3f*>(binding.target) = value;
}

// Writes a float value and delays the awake call of the changed object. For bindings on objects A,
// A, B, object A is woken once, when B comes up. The last object stays in pendingAwake, so the
// caller has to wake it after its loop.
void Animation::WriteFloat(const CurveBinding& binding, float value, Object*& pendingAwake)
{
    const int kind = binding.GetKind();
    if (kind == kBindFloat || kind == kBindBool || kind == kBindBlendShape)
    {
        if (pendingAwake != nullptr && pendingAwake != binding.targetObject)
            pendingAwake->AwakeFromLoad(kAwakeFromLoadInactive);
        pendingAwake = binding.targetObject;
    }
    switch (kind)
    {
        case kBindFloat:
        case kBindBool:
        case kBindBlendShape:
            WriteFieldValue(binding, value);
            break;
        case kBindMaterialFloat:
        case kBindMaterialColor:
        case kBindMaterialScaleOffset:
        {
            // For material kinds the target field holds an index into m_MaterialSlots and not an
            // address, so it must not be dereferenced.
            const size_t slot = size_t(reinterpret_cast<intptr_t>(binding.target));
            if (slot >= m_MaterialSlots.size())
                break;
            if (Material* material = GetBoundMaterial(m_MaterialSlots[slot].materialIndex, *m_MaterialSlots[slot].renderer))
                WriteMaterialValue(binding, *material, value);
            break;
        }
        default:
            break;
    }
}

// A blended bool is a float, so anything further than 0.001 from zero counts as true: 0.5 gives 1
// and 0.0005 gives 0. For a blend shape the bits above the lowest four hold the shape index.
void WriteFieldValue(const CurveBinding& binding, float value)
{
    if (binding.GetKind() == kBindFloat)
        *static_cast<float*>(binding.target) = value;
    else if (binding.GetKind() == kBindBool)
        *static_cast<UInt8*>(binding.target) = (value > 0.001f || value < -0.001f) ? 1 : 0;
    else if (binding.GetKind() == kBindBlendShape)
        static_cast<SkinnedMeshRenderer*>(binding.targetObject)->SetBlendShapeWeight(int(binding.bindWord >> 4), value);
}

void WriteMaterialValue(const CurveBinding& binding, Material& material, float value)
{
    // Bits 4 to 27 hold the property and bits 28 and 29 the component. The word 0x20000050 thus
    // means property 5, component 2.
    const FastPropertyName property(int((binding.bindWord >> 4) & 0xFFFFFF));
    const int component = int((binding.bindWord >> 28) & 3);
    if (binding.GetKind() == kBindMaterialFloat)
        material.SetFloat(property, value);
    else if (binding.GetKind() == kBindMaterialColor)
        material.SetColorComponent(property, component, value);
    else
        material.SetTextureScaleOffsetComponent(property, component, value);
}

Material* GetBoundMaterial(int materialIndex, Renderer& renderer)
{
    // The index was taken when the curves were bound, and the renderer may have fewer materials by
    // now.
    if (materialIndex < 0 || materialIndex >= renderer.GetMaterialCount())
        return nullptr;
    Material* shared = dynamic_cast<Material*>(renderer.GetMaterial(materialIndex).Get());
    if (shared == nullptr)
        return nullptr;
    // Animated values go into the renderer's own copy, never into the shared material.
    Material* owned = Material::GetInstantiatedMaterial(shared, &renderer);
    // The slot is written only when the copy is not already in it, so later frames leave the
    // renderer alone.
    if (owned != nullptr && owned != shared)
        renderer.SetMaterial(PPtr<Object>(owned), materialIndex);
    return owned;
}

// Blends all bindings with the masks from BuildBlendingStates, which must have returned true for
// the current states and bindings.
void Animation::BlendMasked()
{
    float weights[kMaxBlendingStates];
    UInt32 previousMask = 0;
    Object* pendingAwake = nullptr;
    for (size_t b = 0; b < m_CurveBindings.size(); ++b)
    {
        const CurveBinding& binding = m_CurveBindings[b];
        if (binding.stateMask == 0 || binding.GetKind() == kUnbound)
            continue;
        // Equal masks give equal weights, so these are computed again only when the mask changes
        // from one binding to the next. The start value of zero never matches, as bindings with an
        // empty mask are skipped.
        if (binding.stateMask != previousMask)
        {
            const UInt32 mask = binding.stateMask;
            ComputeLayerWeights(m_BlendingStates, m_BlendingStateCount, [mask](int j) { return (mask & (1u << j)) != 0; }, weights);
            previousMask = mask;
        }
        const int kind = binding.GetKind();
        if (kind == kBindLocalRotation)
        {
            Quaternionf sum(0, 0, 0, 0);
            for (int j = 0; j < m_BlendingStateCount; ++j)
            {
                if ((binding.stateMask & (1u << j)) == 0)
                    continue;
                const Quaternionf q = static_cast<const AnimationCurveQuat*>(m_BlendingStates[j]->GetCurve(b))->EvaluateClamp(m_BlendingStates[j]->GetWrappedTime());
                // A quaternion and its negative are the same rotation, but adding them would
                // cancel out. Each one is flipped to the side of the sum so far. For the first the
                // dot product is zero and the sign stays positive.
                const float sign = QuaternionDot(sum, q) < 0.0f ? -1.0f : 1.0f;
                sum = sum + q * (sign * weights[j]);
            }
            WriteRotation(binding, sum);
        }
        else if (kind == kBindLocalPosition || kind == kBindLocalScale)
        {
            Vector3f sum(0, 0, 0);
            for (int j = 0; j < m_BlendingStateCount; ++j)
                if ((binding.stateMask & (1u << j)) != 0)
                    sum += static_cast<const AnimationCurveVec3*>(m_BlendingStates[j]->GetCurve(b))->EvaluateClamp(m_BlendingStates[j]->GetWrappedTime()) * weights[j];
            WriteVector(binding, sum);
        }
        else
        {
            float sum = 0.0f;
            for (int j = 0; j < m_BlendingStateCount; ++j)
                if ((binding.stateMask & (1u << j)) != 0)
                    sum += static_cast<const AnimationCurve*>(m_BlendingStates[j]->GetCurve(b))->EvaluateClamp(m_BlendingStates[j]->GetWrappedTime()) * weights[j];
            WriteFloat(binding, sum, pendingAwake);
        }
    }
    if (pendingAwake != nullptr)
        pendingAwake->AwakeFromLoad(kAwakeFromLoadInactive);
}

// Computes the same blend for any number of states. It goes through the whole state list and works
// out the weights anew for every binding.
void Animation::BlendGeneric()
{
    const int count = int(m_States.size());
    std::vector<float> weights(static_cast<size_t>(count));
    Object* pendingAwake = nullptr;
    for (size_t b = 0; b < m_CurveBindings.size(); ++b)
    {
        const CurveBinding& binding = m_CurveBindings[b];
        if (binding.GetKind() == kUnbound)
            continue;
        auto included = [&](int i) {
            const AnimationState& state = *m_States[size_t(i)];
            return Contributes(state) && state.GetCurve(b) != nullptr && state.GetBlendMode() == kBlendModeBlend;
        };
        ComputeLayerWeights(m_States.data(), count, included, weights.data());
        const int kind = binding.GetKind();
        bool any = false;
        Quaternionf rotation(0, 0, 0, 0);
        Vector3f vector(0, 0, 0);
        float value = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            // States that were not included or are fully covered by higher layers have a weight of
            // zero. This also guards the curve access, since an excluded state may have no curve
            // here.
            if (weights[size_t(i)] <= kWeightEpsilon)
                continue;
            const AnimationState& state = *m_States[size_t(i)];
            any = true;
            if (kind == kBindLocalRotation)
            {
                const Quaternionf q = static_cast<const AnimationCurveQuat*>(state.GetCurve(b))->EvaluateClamp(state.GetWrappedTime());
                const float sign = QuaternionDot(rotation, q) < 0.0f ? -1.0f : 1.0f;
                rotation = rotation + q * (sign * weights[size_t(i)]);
            }
            else if (kind == kBindLocalPosition || kind == kBindLocalScale)
                vector += static_cast<const AnimationCurveVec3*>(state.GetCurve(b))->EvaluateClamp(state.GetWrappedTime()) * weights[size_t(i)];
            else
                value += static_cast<const AnimationCurve*>(state.GetCurve(b))->EvaluateClamp(state.GetWrappedTime()) * weights[size_t(i)];
        }
        // No state drives this property, so it keeps its value and is not overwritten with zero.
        if (!any)
            continue;
        if (kind == kBindLocalRotation)
            WriteRotation(binding, rotation);
        else if (kind == kBindLocalPosition || kind == kBindLocalScale)
            WriteVector(binding, vector);
        else
            WriteFloat(binding, value, pendingAwake);
    }
    if (pendingAwake != nullptr)
        pendingAwake->AwakeFromLoad(kAwakeFromLoadInactive);
}

// Adds the change of each additive state since its first key onto what is in the target. Only
// rotation, position and scale take part, and other curves of additive states have no effect.
void Animation::BlendAdditive()
{
    std::vector<AnimationState*> additive;
    for (AnimationState* state : m_States)
        if (state->GetBlendMode() == kBlendModeAdditive && Contributes(*state))
            additive.push_back(state);
    if (additive.empty())
        return;
    for (size_t b = 0; b < m_CurveBindings.size(); ++b)
    {
        const CurveBinding& binding = m_CurveBindings[b];
        const int kind = binding.GetKind();
        if (kind != kBindLocalRotation && kind != kBindLocalPosition && kind != kBindLocalScale)
            continue;
        bool any = false;
        if (kind == kBindLocalRotation)
        {
            Quaternionf value = *static_cast<Quaternionf*>(binding.target);
            for (AnimationState* state : additive)
            {
                const AnimationCurveQuat* curve = static_cast<const AnimationCurveQuat*>(state->GetCurve(b));
                if (curve == nullptr)
                    continue;
                any = true;
                const float a = std::clamp(state->GetWeight(), 0.0f, 1.0f);
                // The rotation from the first key to the current time. It is negated if w is
                // negative, so that the mix with the identity below goes the shorter way round.
                Quaternionf delta = InverseRotation(curve->GetKey(0).value) * curve->EvaluateClamp(state->GetWrappedTime());
                if (delta.w < 0.0f)
                    delta = -delta;
                const Quaternionf identity(0, 0, 0, 1);
                // Mixes linearly between no rotation and the full delta by weight, then
                // normalises. Weight 0 gives the identity and weight 1 the delta itself.
                const Quaternionf n = NormalizeOrIdentity(identity + (delta - identity) * a);
                value = value * n;
            }
            if (any)
                WriteRotation(binding, value);
        }
        else
        {
            Vector3f value = *static_cast<Vector3f*>(binding.target);
            for (AnimationState* state : additive)
            {
                const AnimationCurveVec3* curve = static_cast<const AnimationCurveVec3*>(state->GetCurve(b));
                if (curve == nullptr)
                    continue;
                any = true;
                const float a = std::clamp(state->GetWeight(), 0.0f, 1.0f);
                // With a first key of 2, a current value of 5 and weight 0.5 this adds 1.5. At its
                // first key an additive clip changes nothing.
                value += (curve->EvaluateClamp(state->GetWrappedTime()) - curve->GetKey(0).value) * a;
            }
            if (any)
                WriteVector(binding, value);
        }
    }
}

// Tells the transforms once, after all passes have written, because a message for each curve would
// repeat the work for every channel.
void Animation::SendTransformChanged()
{
    const int mask = m_AnimatedChannelMask | (m_AnimatePhysics ? 16 : 0);
    for (Transform* transform : m_TopAnimatedTransforms)
        transform->SendTransformChanged(mask);
}
