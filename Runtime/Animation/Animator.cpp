/*
 * Plays an animator controller on a transform hierarchy through an avatar skeleton. Binding
 * matches skeleton nodes to transforms by name, builds a clip table per layer and packs the avatar
 * and controller memory into one block, which the parameter setters, the evaluation and the
 * recorder share. UpdateAnimators runs a pass: inputs are prepared on the main thread, controllers
 * evaluate in jobs, root motion is applied on the main thread, then retargeting, IK and the
 * writing of local transforms run as further job groups. The hooks near the end call it over the
 * manager's physics or normal list, once to evaluate and once to output. A changed avatar or
 * controller clears the binding, and the next pass builds it again.
 */
#include "Runtime/Animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "External/kinetra/clips/HumanClip.h"
#include "External/kinetra/evaluation/StateMachine.h"
#include "External/kinetra/human/FootGoals.h"
#include "External/kinetra/human/HumanIK.h"
#include "External/kinetra/human/HumanRetarget.h"
#include "External/kinetra/human/HumanWriteBack.h"
#include "External/kinetra/records/AvatarRecords.h"
#include "External/kinetra/poses/PoseBlend.h"
#include "External/kinetra/records/AvatarMemory.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(Animator, false)
IMPLEMENT_OBJECT_SERIALIZE(Animator)

using KFloat4 = kinetra::math::float4;
using KXform = kinetra::math::xform;

// A compiled clip seen by kinetra: views of the clip asset's arrays, its root curves and the
// records of its one use on a layer.
struct Animator::BoundClip
{
    // The members point at one another and the layer's clip slot points at constant and values, so
    // an instance must keep its address while bound. That is why BindClips creates it on the heap
    // and m_BoundClips holds unique pointers: growing that vector moves the pointers, not the
    // objects.
    kinetra::Clip clip;
    kinetra::ClipMuscleConstant constant;
    // Backing store for values, sized once to the clip's curve count. Resizing it after the view
    // is set would leave values pointing at freed memory.
    std::vector<float> valueStorage;
    kinetra::ValueArray values;
    // The clip's curves that drive controller parameters.
    std::vector<kinetra::ValueConstant> parameterCurveEntries;
    // A view over parameterCurveEntries, set by BindParameterCurves after the last entry is added.
    kinetra::ValueArrayConstant parameterCurves;
};

namespace
{
// Exists from the first InitializeClass until CleanupClass and is null outside that span, so the
// code that joins, leaves or walks the lists tests it first.
AnimatorManager* gManager = nullptr;

// CopyMuscleConstant hands the delta array to kinetra as plain floats, which works only while a
// ValueDelta is exactly two floats with no padding.
static_assert(sizeof(ValueDelta) == 2 * sizeof(float));
// The index table is passed over whole and then checked slot by slot up to kinetra's count, so
// both sides must agree on its length.
static_assert(::ClipMuscleConstant::kIndexCount == size_t(kinetra::kClipIndexCount));

Vector3f ToVector3(const KFloat4& v) { return Vector3f(v.x, v.y, v.z); }
Quaternionf ToQuaternion(const KFloat4& q) { return Quaternionf(q.x, q.y, q.z, q.w); }
KFloat4 FromVector3(const Vector3f& v) { return {v.x, v.y, v.z, 0.0f}; }
KFloat4 FromQuaternion(const Quaternionf& q) { return {q.x, q.y, q.z, q.w}; }

// The stored clip's settings, poses and whole index table as the library reads them (the clip
// and value views are the caller's).
void CopyMuscleConstant(const ::ClipMuscleConstant& data, kinetra::ClipMuscleConstant& muscle)
{
    muscle.m_DeltaPose = data.m_DeltaPose;
    muscle.m_StartX = data.m_StartX;
    muscle.m_LeftFootStartX = data.m_LeftFootStartX;
    muscle.m_RightFootStartX = data.m_RightFootStartX;
    muscle.m_MotionStartX = data.m_MotionStartX;
    muscle.m_MotionStopX = data.m_MotionStopX;
    muscle.m_StartTime = data.m_StartTime;
    muscle.m_StopTime = data.m_StopTime;
    muscle.m_OrientationOffsetY = data.m_OrientationOffsetY;
    muscle.m_Level = data.m_Level;
    muscle.m_CycleOffset = data.m_CycleOffset;
    muscle.m_IndexArray = data.m_IndexArray;
    // The count is in deltas, not floats: 3 deltas give a count of 3 and a pointer to 6 floats.
    // The pointer is borrowed from the clip asset, so the asset's array must stay in place while
    // the clip is bound.
    muscle.m_ValueDeltaCount = UInt32(data.m_ValueArrayDelta.size());
    muscle.m_ValueArrayDelta = reinterpret_cast<const float*>(data.m_ValueArrayDelta.data());
    muscle.m_LoopBlend = data.m_LoopBlend;
    muscle.m_LoopBlendOrientation = data.m_LoopBlendOrientation;
    muscle.m_LoopBlendPositionY = data.m_LoopBlendPositionY;
    muscle.m_LoopBlendPositionXZ = data.m_LoopBlendPositionXZ;
    muscle.m_KeepOriginalOrientation = data.m_KeepOriginalOrientation;
    muscle.m_KeepOriginalPositionY = data.m_KeepOriginalPositionY;
    muscle.m_KeepOriginalPositionXZ = data.m_KeepOriginalPositionXZ;
    muscle.m_Mirror = data.m_Mirror;
    muscle.m_HeightFromFeet = data.m_HeightFromFeet;
}

// The channel a transform curve's attribute drives inside a node's twelve floats, or -1.
int ChannelOfAttribute(UInt32 attribute)
{
    // Position, rotation and scale start at channels 0, 4 and 8, four floats apart. Position and
    // scale use three of their four, so channels 3 and 11 have no attribute and are never
    // returned.
    static const struct
    {
        const char* name;
        int channel;
    } kChannels[] = {{"PositionX", 0},   {"PositionY", 1},   {"PositionZ", 2},   {"QuaternionX", 4},
                     {"QuaternionY", 5}, {"QuaternionZ", 6}, {"QuaternionW", 7}, {"ScaleX", 8},
                     {"ScaleY", 9},      {"ScaleZ", 10}};
    // Curves carry the ID of the attribute name, not its text, so each name is turned into an ID
    // and compared. This costs up to ten conversions per curve, paid while binding and not per
    // frame.
    for (const auto& entry : kChannels)
        if (kinetra::ValueIDFromName(entry.name) == attribute)
            return entry.channel;
    return -1;
}

// Depth first, children in order, a child before its own subtree; subtrees under another
// animator belong to that animator and are searched only when includeNested is set.
Transform* FindDescendant(Transform& root, const std::string& name, bool includeNested)
{
    // Children are pushed last to first so that the first child is popped first. With children A
    // and B the stack holds B, A; A is popped and its own children go above B, so A's subtree is
    // finished before B is looked at. The root itself is never compared. When several objects
    // share the name, the first in this order wins.
    std::vector<Transform*> stack;
    for (int i = root.GetChildCount() - 1; i >= 0; --i)
        stack.push_back(&root.GetChild(i));
    while (!stack.empty())
    {
        Transform* transform = stack.back();
        stack.pop_back();
        GameObject* gameObject = transform->GetGameObjectPtr();
        if (gameObject == nullptr)
            continue;
        // This test comes before the name test, so the object that carries the nested animator is
        // left out along with its children.
        if (!includeNested && gameObject->QueryComponent<Animator>() != nullptr)
            continue;
        if (name == gameObject->GetName())
            return transform;
        for (int i = transform->GetChildCount() - 1; i >= 0; --i)
            stack.push_back(&transform->GetChild(i));
    }
    return nullptr;
}

// The receiver cast relies on the callback being registered for the Animator class ID. The integer
// carries the change bits that OnTransformChanged reads.
void TransformChangedMessage(Object* receiver, int, MessageData& data)
{
    static_cast<Animator*>(receiver)->OnTransformChanged(data.GetInt());
}

// Serves both the controller and the avatar message. It only drops the binding; EnsureBound builds
// it again when the animator is next updated, so several changes in a row cost one rebind.
void ModifiedMessage(Object* receiver, int, MessageData&)
{
    static_cast<Animator*>(receiver)->ClearBindings();
}

// A new renderer can change whether the animator counts as visible, so the whole list is collected
// again. Other components, and a null pointer, are ignored.
void AddedComponentMessage(Object* receiver, int, MessageData& data)
{
    Object* added = data.GetPointer<Object>();
    if (added != nullptr && added->IsDerivedFrom<Renderer>())
        static_cast<Animator*>(receiver)->CollectRenderers();
}
}

// Adapters from the scheduler's int(void*) signature to Animator methods, plus the code that
// spreads a set of animators over worker threads. The request flags tested here are set between
// job groups on the main thread, so a job can be handed an animator that has nothing to do in this
// round.
struct AnimatorJobs
{
    static int Evaluate(void* userData)
    {
        static_cast<Animator*>(userData)->EvaluateController();
        return 0;
    }
    static int WriteBack(void* userData)
    {
        Animator* animator = static_cast<Animator*>(userData);
        if (animator->m_WriteBackRequest)
            animator->WriteBack();
        return 0;
    }
    static int Retarget(void* userData)
    {
        static_cast<Animator*>(userData)->RetargetHuman();
        return 0;
    }
    static int IK(void* userData)
    {
        Animator* animator = static_cast<Animator*>(userData);
        // RetargetHuman sets the flag, so the first IK round of a pass runs for each retargeted
        // animator. Later rounds run only for those whose current layer has an IK pass.
        if (animator->m_IKRequest)
            animator->RunHumanIK();
        return 0;
    }
    // Waking a worker costs about as much as evaluating one animator: a job carries a run of at
    // least this many, and there are no more runs than threads to take them.
    static constexpr size_t kAnimatorsPerJob = 8;

    // A slice of the caller's animator array. It owns nothing, so both the array and the Run must
    // outlive the job; RunGroup ensures that by waiting before it returns.
    struct Run
    {
        Animator* const* first;
        size_t count;
        int (*job)(void*);
    };
    static int RunAnimators(void* userData)
    {
        const Run& run = *static_cast<const Run*>(userData);
        for (size_t i = 0; i < run.count; ++i)
            run.job(run.first[i]);
        return 0;
    }

    // The animators in runs, one job each in one group, waited for; run here when there are too
    // few for a second run or no group can be had. Each animator writes only its own records.
    static void RunGroup(const std::vector<Animator*>& animators, int (*job)(void*))
    {
        const size_t workers = IsJobSchedulerCreated() ? size_t(GetJobScheduler().GetWorkerThreadCount()) : 0;
        // The calling thread counts as one more taker. With 3 workers and 40 animators this is
        // min(4, 5) = 4 runs of 10; with 15 animators it is 1, which is run here without a group.
        // Fewer than 8 give 0, and then the loop below, which divides by count, does not execute.
        // Without a scheduler count is at most 1, so the scheduler is not asked for.
        const size_t count = std::min(workers + 1, animators.size() / kAnimatorsPerJob);
        std::vector<Run> runs;
        for (size_t r = 0; r < count; ++r)
        {
            // Integer rounding spreads the remainder, and each run ends where the next begins: 23
            // animators in 2 runs give 0 to 11 and 11 to 23, so none is skipped or run twice.
            const size_t begin = animators.size() * r / count, end = animators.size() * (r + 1) / count;
            runs.push_back({animators.data() + begin, end - begin, job});
        }
        const int group = runs.size() > 1 ? GetJobScheduler().BeginGroup(int(runs.size())) : -1;
        if (group < 0)
        {
            for (Animator* animator : animators)
                job(animator);
            return;
        }
        // Jobs receive the address of an element of runs, so the vector must be complete before
        // the first is submitted. A run the scheduler refuses is done on this thread at once.
        for (Run& run : runs)
            if (!GetJobScheduler().SubmitJob(group, &RunAnimators, &run, nullptr))
                RunAnimators(&run);
        // The jobs read runs and the caller's vector, both of which go away after the return, and
        // the next stage of the pass needs their results.
        GetJobScheduler().WaitForGroup(group);
    }
};

AnimatorManager* GetAnimatorManagerIfExists()
{
    return gManager;
}

Animator::Animator(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Allocator(label), m_Recorder(label), m_AvatarUser(this), m_ControllerUser(this)
{
}

// ClearBindings leaves the transform callbacks in place, so they are taken off separately.
// Transforms and renderers hold this object's raw pointer as callback data and would otherwise
// call into a destroyed animator.
Animator::~Animator()
{
    ClearBindings();
    UnwatchBoundTransforms();
    for (Renderer* renderer : m_Renderers)
        renderer->RemoveEvent(&Animator::OnRendererEvent, this);
    m_Renderers.clear();
}

void Animator::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &TransformChangedMessage, kIntMessageParameter);
    RegisterMessageCallback(kClassID, kOnDidModifyAnimatorController, &ModifiedMessage, kNoMessageParameter);
    RegisterMessageCallback(kClassID, kOnDidModifyAvatar, &ModifiedMessage, kNoMessageParameter);
    RegisterMessageCallback(kClassID, kOnDidAddComponent, &AddedComponentMessage, 2);
    // The manager is made once, even if the class is initialised again before CleanupClass.
    if (gManager == nullptr)
        gManager = new AnimatorManager();
}

void Animator::CleanupClass()
{
    delete gManager;
    gManager = nullptr;
}

template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion");
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
}

void Animator::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_CullingMode = kAnimatorCullBasedOnRenderers;
    m_ApplyRootMotion = true;
    m_AnimatePhysics = false;
}

// An inactive object is not bound here; EnsureBound does it when the animator is first updated.
// Joining the manager is tried in both cases and depends on its own conditions.
void Animator::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive())
    {
        BindAvatarAndController();
        CollectRenderers();
    }
    UpdateManagerMembership();
}

Avatar* Animator::GetAvatar() const
{
    return m_Avatar;
}

RuntimeAnimatorController* Animator::GetRuntimeAnimatorController() const
{
    return m_Controller;
}

// IDs are compared, not objects, so setting the same avatar again costs nothing. With null the ID
// becomes 0: the animator leaves the manager's list, and the bind call clears the old binding and
// stops there.
void Animator::SetAvatar(Avatar* avatar)
{
    const int id = avatar != nullptr ? avatar->GetInstanceID() : 0;
    if (m_Avatar.GetInstanceID() == id)
        return;
    m_Avatar.SetInstanceID(id);
    UpdateManagerMembership();
    BindAvatarAndController();
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller)
{
    if (controller != nullptr && !controller->IsDerivedFrom<AnimatorController>())
        return;
    const int id = controller != nullptr ? controller->GetInstanceID() : 0;
    if (m_Controller.GetInstanceID() == id)
        return;
    m_Controller.SetInstanceID(id);
    UpdateManagerMembership();
    BindAvatarAndController();
}

void Animator::SetCullingMode(int mode)
{
    if (m_CullingMode == mode)
        return;
    m_CullingMode = mode;
    GameObject* gameObject = GetGameObjectPtr();
    // CollectRenderers both rebuilds the callbacks and sets m_Visible. Leaving the renderer-based
    // mode therefore drops the callbacks and makes the animator visible at once.
    if (gameObject != nullptr && gameObject->IsActive())
        CollectRenderers();
}

void Animator::SetAnimatePhysics(bool animatePhysics)
{
    if (m_AnimatePhysics == animatePhysics)
        return;
    const bool listed = IsInManagerList();
    m_AnimatePhysics = animatePhysics;
    if (listed)
    {
        // The list the animator is in follows the flag; its binding stays.
        const bool physics = m_PhysicsIndex != -1;
        m_AnimatePhysics = physics;
        LeaveManager();
        // JoinManager picks the list by this flag, so the new value has to be in place before it
        // is called.
        m_AnimatePhysics = animatePhysics;
        JoinManager();
    }
}

void Animator::JoinManager()
{
    GameObject* gameObject = GetGameObjectPtr();
    // Both references must be set, but only their IDs are looked at: a controller that fails to
    // load still gets the animator listed, and EnsureBound then leaves it out of each pass.
    if (gManager == nullptr || IsInManagerList() || !GetEnabled() || gameObject == nullptr || !gameObject->IsActive() ||
        m_Controller.GetInstanceID() == 0 || m_Avatar.GetInstanceID() == 0)
        return;
    // The index is taken before the push, so it equals the entry's position. LeaveManager depends
    // on list[index] being this animator.
    std::vector<Animator*>& list = m_AnimatePhysics ? gManager->physics : gManager->normal;
    (m_AnimatePhysics ? m_PhysicsIndex : m_NormalIndex) = int(list.size());
    list.push_back(this);
}

void Animator::LeaveManager()
{
    if (gManager == nullptr)
        return;
    // The list's last entry takes the leaving one's place.
    for (int Animator::*index : {&Animator::m_NormalIndex, &Animator::m_PhysicsIndex})
    {
        // Removal takes constant time and does not keep order. If A at index 0 leaves [A, B, C], C
        // moves to slot 0, its stored index becomes 0 and the list is [C, B].
        std::vector<Animator*>& list = index == &Animator::m_NormalIndex ? gManager->normal : gManager->physics;
        const int at = this->*index;
        if (at == -1)
            continue;
        Animator* last = list.back();
        list[at] = last;
        last->*index = at;
        list.pop_back();
        // This has to come after the moved entry's index is written: when the animator is itself
        // the last entry, that write goes to its own index and would leave it marked as listed.
        this->*index = -1;
    }
}

void Animator::UpdateManagerMembership()
{
    // JoinManager applies its conditions again, so a true result here asks for joining but does
    // not force it.
    const bool should = m_Controller.GetInstanceID() != 0 && m_Avatar.GetInstanceID() != 0 && IsAddedToManager();
    if (IsInManagerList() && !should)
        LeaveManager();
    else if (!IsInManagerList() && should)
        JoinManager();
}

void Animator::ReportWarning(const std::string& text) const
{
    if (m_LogWarnings)
        WarningStringObject(text, GetInstanceID());
}

void Animator::ClearClipBindings()
{
    // Frees the table layer by layer. The layer count, the row array and the mask array are each
    // tested before use, so an empty table passes through without effect. Poses and clip memory
    // come from m_Allocator while the rows come from new[], and each must go back the way it came.
    for (UInt32 layer = 0; layer < m_Clips.m_LayerCount; ++layer)
    {
        for (UInt32 k = 0; m_Clips.m_Clips != nullptr && k < m_Clips.m_ClipCounts[layer]; ++k)
        {
            kinetra::LayerClip& clip = m_Clips.m_Clips[layer][k];
            kinetra::DestroyClipMemory(clip.m_Memory, m_Allocator);
            kinetra::DestroySkeletonPose(clip.m_ReferencePose, m_Allocator);
            kinetra::memory::Free(m_Allocator, clip.m_ReferenceHumanPose);
        }
        if (m_Clips.m_Clips != nullptr)
            delete[] m_Clips.m_Clips[layer];
        if (m_Clips.m_Masks != nullptr)
            kinetra::DestroySkeletonMask(m_Clips.m_Masks[layer], m_Allocator);
    }
    delete[] m_Clips.m_Clips;
    delete[] m_Clips.m_ClipCounts;
    delete[] m_Clips.m_Masks;
    // Resetting the table makes a second call harmless, which matters because BindController calls
    // this again after ClearBindings already has.
    m_Clips = kinetra::LayerClipTable();
    m_BoundClips.clear();
}

void Animator::ClearBindings()
{
    // Every pointer goes with what it points to: a bind retried after a failure finds nothing
    // left to free twice.
    ClearClipBindings();
    // The controller memory lies inside the avatar memory's block: only the block is freed.
    kinetra::memory::Free(m_Allocator, m_AvatarMemory);
    m_AvatarMemory = nullptr;
    m_AvatarMemorySize = 0;
    m_ControllerMemory = nullptr;
    // Frames of the old layout cannot be placed over the next binding's memory.
    m_Recorder.DropFrames();
    kinetra::DestroyControllerWorkspace(m_ControllerWorkspace, m_Allocator);
    m_ControllerWorkspace = nullptr;
    kinetra::DestroyGenericWorkspace(m_Workspace, m_Allocator);
    m_Workspace = nullptr;
    DestroyHumanRecords();
    kinetra::DestroySkeletonPose(m_OutputPose, m_Allocator);
    m_OutputPose = nullptr;
    m_Output = kinetra::GenericOutput();
    // Null constants, memories and workspaces together mark the animator as unbound. The transform
    // lists and their callbacks are not touched here: BindSkeleton replaces them on the next bind,
    // and the destructor removes the callbacks.
    m_AvatarConstant = nullptr;
    m_ControllerConstant = nullptr;
    m_AvatarUser.RemoveFromList();
    m_ControllerUser.RemoveFromList();
}

// Fills m_BoundTransforms and m_BoundNodes side by side: entry i is a transform's ID and the
// skeleton node that drives it. Entry 0 is the animator's own object with node 0. A node whose
// transform cannot be found is left out and logged, so a slot is not a node number: with node 2 of
// 4 missing, m_BoundNodes is 0, 1, 3. A node without a name in the avatar's table fails the whole
// bind instead.
bool Animator::BindSkeleton(const kinetra::AvatarConstant& avatar, const Avatar& asset)
{
    // The old callbacks are removed through m_WriteBackTransforms before the lists are refilled;
    // afterwards nothing would remember which transforms carried them.
    UnwatchBoundTransforms();
    m_BoundTransforms.clear();
    m_BoundNodes.clear();
    const kinetra::Skeleton* skeleton = avatar.m_Skeleton.GetOrNull();
    GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    if (skeleton == nullptr || root == nullptr)
    {
        ErrorStringObject("Avatar binding is not valid", GetInstanceID());
        return false;
    }
    m_BoundTransforms.push_back(root->GetInstanceID());
    m_BoundNodes.push_back(0);
    const std::map<UInt32, std::string>& names = asset.GetTOS();
    for (UInt32 i = 1; i < skeleton->m_Count; ++i)
    {
        const auto found = names.find(skeleton->m_ID[i]);
        if (found == names.end() || found->second.empty())
        {
            ErrorStringObject("Binding Skeleton to Avatar failed", GetInstanceID());
            m_BoundTransforms.clear();
            m_BoundNodes.clear();
            return false;
        }
        // The first search stops at nested animators. The second looks inside them only to choose
        // which message to log; what it finds is never bound.
        if (Transform* transform = FindDescendant(*root, found->second, false))
        {
            m_BoundTransforms.push_back(transform->GetInstanceID());
            m_BoundNodes.push_back(int(i));
        }
        else if (Transform* nested = FindDescendant(*root, found->second, true))
        {
            // Two animators writing one transform from parallel jobs would race: the nested
            // animator's subtree is its own.
            (void)nested;
            LogString(FormatString("[kinetra]: BindSkeleton: Transform '%s' is driven by a nested Animator and is not bound to '%s'",
                                   found->second.c_str(), gameObject->GetName()));
        }
        else
            LogString(FormatString("[kinetra]: BindSkeleton: cannot find Transform '%s'", found->second.c_str()));
    }
    WatchBoundTransforms();
    return true;
}

// Turns the bound IDs into pointers once, on binding, because the jobs write to transforms without
// looking up IDs. A transform that cannot be resolved keeps a null slot, so the array stays in
// step with m_BoundTransforms and m_BoundNodes.
void Animator::WatchBoundTransforms()
{
    m_WriteBackTransforms.resize(m_BoundTransforms.size());
    for (size_t i = 0; i < m_BoundTransforms.size(); ++i)
    {
        Object* object = Object::IDToPointer(m_BoundTransforms[i]);
        Transform* transform = object != nullptr && object->IsDerivedFrom<Transform>() ? static_cast<Transform*>(object) : nullptr;
        m_WriteBackTransforms[i] = transform;
        if (transform != nullptr)
            transform->AddEvent(&Animator::OnBoundTransformEvent, this);
    }
}

void Animator::UnwatchBoundTransforms()
{
    for (Transform* transform : m_WriteBackTransforms)
        if (transform != nullptr)
            transform->RemoveEvent(&Animator::OnBoundTransformEvent, this);
    m_WriteBackTransforms.clear();
}

// A destroyed transform has its slot set to null and not erased, which keeps the other slots
// matched to their nodes; WriteBack skips it. The loop goes on after a hit because two nodes with
// the same name resolve to the same transform.
void Animator::OnBoundTransformEvent(void* userData, void* sender, int eventType)
{
    if (eventType != kWillDestroyEvent)
        return;
    for (Transform*& transform : static_cast<Animator*>(userData)->m_WriteBackTransforms)
        if (transform == sender)
            transform = nullptr;
}

// Builds the whole binding or leaves the animator unbound. The order is fixed by dependencies: the
// skeleton first, then workspaces and human records, then the controller's clips, which use those
// workspaces, and last the packing of the memory that the clip binding has written to.
void Animator::BindAvatarAndController()
{
    ClearBindings();
    Avatar* avatar = m_Avatar;
    if (avatar == nullptr)
        return;
    const kinetra::AvatarConstant* avatarConstant = avatar->GetAsset();
    if (avatarConstant == nullptr || !BindSkeleton(*avatarConstant, *avatar))
        return;
    avatar->GetUsers().push_back(m_AvatarUser);
    m_AvatarConstant = avatarConstant;
    const UInt32 nodeCount = avatarConstant->m_Skeleton->m_Count;

    RuntimeAnimatorController* controller = m_Controller;
    AnimatorController* animatorController = dynamic_cast<AnimatorController*>(controller);
    const kinetra::ControllerConstant* constant =
        animatorController != nullptr ? animatorController->GetControllerConstant() : nullptr;
    if (constant == nullptr)
    {
        // Without a usable controller the avatar's part is taken back too, so a half-made binding
        // is not mistaken for a complete one.
        m_AvatarConstant = nullptr;
        m_AvatarUser.RemoveFromList();
        return;
    }
    // A clip without compiled data gives a warning and does not stop the bind. BindClips leaves
    // its slot empty.
    for (const PPtr<AnimationClip>& reference : controller->GetAnimationClips())
    {
        AnimationClip* clip = reference;
        if (clip != nullptr && clip->GetCompiledClipData() == nullptr)
            ReportWarning(FormatString("Animatorcontroller failed to load AnimationClip %s", clip->GetName()));
    }
    controller->GetUsers().push_back(m_ControllerUser);
    m_ControllerConstant = constant;
    m_ControllerWorkspace = kinetra::CreateControllerWorkspace(*constant, m_Allocator);
    m_Workspace = kinetra::CreateGenericWorkspace(nodeCount, kinetra::GetClipCapacity(*constant) * 2, constant->m_Values.GetOrNull(),
                                                  m_Allocator);
    m_OutputPose = kinetra::CreateSkeletonPose(nodeCount, m_Allocator);
    // The output pose starts from the avatar's own pose, so nodes that no clip drives have
    // sensible values from the beginning.
    if (m_OutputPose != nullptr && avatarConstant->m_SkeletonPose.GetOrNull() != nullptr)
        kinetra::CopySkeletonPose(*avatarConstant->m_SkeletonPose, *m_OutputPose);
    m_Output.m_SkeletonPoseOutput = m_OutputPose;
    if (kinetra::IsHumanAvatar(*avatarConstant))
        CreateHumanRecords(*avatarConstant, *constant);
    // This needs m_Workspace as scratch for additive reference poses and m_HumanWorkspace to
    // decide whether a human reference pose is wanted, so both exist by now.
    BindController(*constant);

    Transform* transform = GetGameObject().GetTransformPtr();
    // Packing comes last because BindParameterCurves marks curve-driven parameters in the separate
    // controller memory. Marks made after the copy would be lost with the original.
    MakeMemoryContiguous(transform->GetPosition(), transform->GetRotation());
}

void Animator::CreateHumanRecords(const kinetra::AvatarConstant& avatar, const kinetra::ControllerConstant& constant)
{
    m_AvatarInput = kinetra::CreateAvatarInput(avatar, m_Allocator);
    m_AvatarWorkspace = kinetra::CreateAvatarWorkspace(avatar, m_Allocator);
    m_AvatarOutput = kinetra::CreateAvatarOutput(avatar, m_Allocator);
    m_HumanWorkspace = kinetra::CreateHumanWorkspace(kinetra::GetClipCapacity(constant) * 2, m_Allocator);
    // The four human records exist together or not at all, since the human path uses them without
    // testing each one. On failure DestroyHumanRecords is called with some of them still null.
    if (m_AvatarInput == nullptr || m_AvatarWorkspace == nullptr || m_AvatarOutput == nullptr || m_HumanWorkspace == nullptr)
    {
        DestroyHumanRecords();
        ErrorStringObject("Could not allocate the Animator's human records", GetInstanceID());
        return;
    }
    // The avatar workspace borrows the controller workspace instead of having its own, so the
    // human blend reads the state machine outputs that UpdateStateMachines has just written.
    m_AvatarWorkspace->m_ControllerWorkspace = m_ControllerWorkspace;
}

void Animator::DestroyHumanRecords()
{
    kinetra::DestroyHumanWorkspace(m_HumanWorkspace, m_Allocator);
    m_HumanWorkspace = nullptr;
    kinetra::DestroyAvatarOutput(m_AvatarOutput, m_Allocator);
    m_AvatarOutput = nullptr;
    kinetra::DestroyAvatarWorkspace(m_AvatarWorkspace, m_Allocator);
    m_AvatarWorkspace = nullptr;
    kinetra::DestroyAvatarInput(m_AvatarInput, m_Allocator);
    m_AvatarInput = nullptr;
}

// Joins avatar and controller memory into one block. A temporary avatar record is linked to the
// controller memory, both are written out as an image, and the image is placed into a single
// allocation. The recorder can then store and restore the animator's running state as one piece of
// a known size.
void Animator::MakeMemoryContiguous(const Vector3f& position, const Quaternionf& rotation)
{
    kinetra::AvatarMemory* memory = kinetra::CreateAvatarMemory(m_Allocator);
    if (memory == nullptr || m_ControllerMemory == nullptr)
    {
        kinetra::DestroyAvatarMemory(memory, m_Allocator);
        return;
    }
    memory->m_AvatarX.t = FromVector3(position);
    memory->m_AvatarX.q = FromQuaternion(rotation);
    // Marks the pose as new. UpdateAnimators clears the mark after the first output with a
    // non-zero time step.
    memory->m_FirstEval = true;
    memory->m_ControllerMemory.Set(m_ControllerMemory);
    std::vector<UInt8> image;
    kinetra::WriteAvatarMemoryImage(*memory, image);
    // Evaluation and the setters use the copy; the scattered originals go now, so that a
    // parameter set on the animator is the one its evaluation reads.
    kinetra::DestroyAvatarMemory(memory, m_Allocator);
    kinetra::DestroyControllerMemory(m_ControllerMemory, m_Allocator);
    m_ControllerMemory = nullptr;
    void* block = m_Allocator.Allocate(image.size(), alignof(kinetra::AvatarMemory));
    m_AvatarMemory = kinetra::PlaceAvatarMemoryImage(image.data(), image.size(), block, image.size());
    // If placing fails, both memory pointers stay null, so layer queries and weight setters find
    // no bound memory to work on.
    if (m_AvatarMemory == nullptr)
    {
        kinetra::memory::Free(m_Allocator, block);
        ErrorStringObject("Could not allocate the Animator's memory", GetInstanceID());
        return;
    }
    // PlaybackAt compares this with a frame's size before it copies the frame over the block.
    m_AvatarMemorySize = image.size();
    m_ControllerMemory = m_AvatarMemory->m_ControllerMemory.GetOrNull();
}

void Animator::BindController(const kinetra::ControllerConstant& constant)
{
    ClearClipBindings();
    // Created before the clips are bound, because BindParameterCurves writes into its table of
    // curve-driven parameters.
    m_ControllerMemory = kinetra::CreateControllerMemory(constant, m_AvatarConstant->m_Skeleton->m_Count, m_Allocator);
    const UInt32 layers = constant.m_LayerCount;
    m_Clips.m_LayerCount = layers;
    // The trailing parentheses zero the arrays. BindClips counts up from 0, and a null mask means
    // the layer has no mask.
    m_Clips.m_ClipCounts = new UInt32[layers]();
    m_Clips.m_Clips = new kinetra::LayerClip*[layers]();
    m_Clips.m_Masks = new kinetra::SkeletonMask*[layers]();
    const kinetra::Skeleton& skeleton = *m_AvatarConstant->m_Skeleton;
    for (UInt32 layer = 0; layer < layers; ++layer)
    {
        // Each row has room for one slot per leaf of the layer's states, which is the number
        // BindClips fills at most. A layer without leaves still gets a row of one.
        m_Clips.m_Clips[layer] = new kinetra::LayerClip[std::max<UInt32>(1, kinetra::GetLayerLeafCount(constant, layer))];
        const kinetra::SkeletonMask* mask = constant.m_HumanLayerArray[layer]->m_SkeletonMask.GetOrNull();
        if (mask == nullptr)
            continue;
        std::vector<kinetra::SkeletonMaskElement> elements;
        bool full = true;
        for (UInt32 e = 0; e < mask->m_Count; ++e)
        {
            // Mask elements name nodes by ID and are translated to node numbers of this avatar.
            // The search starts at node 1, so the root is recognised separately, as a first
            // element with index 0.
            const kinetra::SkeletonMaskElement& element = mask->m_Data[e];
            UInt32 node = UInt32(-1);
            if (e == 0 && element.m_Index == 0)
                node = 0;
            else
                for (UInt32 n = 1; n < skeleton.m_Count; ++n)
                    if (skeleton.m_ID[n] == element.m_Index)
                    {
                        node = n;
                        break;
                    }
            // A mask may name nodes that this avatar does not have; those elements are dropped.
            // The full-mask test below counts what was matched, not what the mask lists.
            if (node == UInt32(-1))
                continue;
            elements.push_back({node, element.m_Weight});
            full = full && element.m_Weight >= 1.0f;
        }
        // A mask listing every node at full weight is no mask.
        if (full && elements.size() == skeleton.m_Count)
            continue;
        m_Clips.m_Masks[layer] = kinetra::CreateSkeletonMask(UInt32(elements.size()), elements.data(), m_Allocator);
    }
    BindClips(constant);
}

// Walks layers, states and leaves in a fixed order and hands out the controller's flat clip list
// along the way, one entry per leaf. GetAnimationClipState finds clips by the same order, so the
// two must change together. Layers and states with an index out of range are passed over and take
// no clip from the list.
void Animator::BindClips(const kinetra::ControllerConstant& constant)
{
    RuntimeAnimatorController* controller = m_Controller;
    const std::vector<PPtr<AnimationClip>>& clips = controller->GetAnimationClips();
    size_t cursor = 0;
    const kinetra::Skeleton& skeleton = *m_AvatarConstant->m_Skeleton;
    // The nodes the human pose writes: a generic clip's curves on them are overwritten.
    const bool human = kinetra::IsHumanAvatar(*m_AvatarConstant);
    // Used only for the warning about generic clips that animate nodes of the human skeleton; the
    // curves are bound all the same.
    std::vector<bool> humanNodes(skeleton.m_Count, false);
    if (human)
        for (UInt32 h = 0; h < m_AvatarConstant->m_HumanSkeletonIndexCount; ++h)
        {
            const SInt32 node = m_AvatarConstant->m_HumanSkeletonIndexArray[h];
            if (node >= 0 && UInt32(node) < skeleton.m_Count)
                humanNodes[size_t(node)] = true;
        }
    for (UInt32 layer = 0; layer < constant.m_LayerCount && cursor < clips.size(); ++layer)
    {
        const kinetra::HumanLayerConstant& layerConstant = *constant.m_HumanLayerArray[layer];
        if (layerConstant.m_StateMachineIndex >= constant.m_StateMachineCount)
            continue;
        const kinetra::StateMachineConstant& machine = *constant.m_StateMachineArray[layerConstant.m_StateMachineIndex];
        const UInt32 motionSet = layerConstant.m_StateMachineMotionSetIndex;
        for (UInt32 s = 0; s < machine.m_StateConstantCount && cursor < clips.size(); ++s)
        {
            const kinetra::StateConstant& state = *machine.m_StateConstantArray[s];
            if (motionSet >= state.m_MotionSetCount)
                continue;
            for (UInt32 q = 0; q < state.m_LeafInfoArray[motionSet].m_Count && cursor < clips.size(); ++q)
            {
                AnimationClip* clip = clips[cursor++];
                // The slot is taken before the clip is checked. If the second of three clips is
                // missing, the leaves still get slots 0, 1 and 2 with slot 1 left empty, so the
                // third motion does not slide onto the wrong clip.
                const UInt32 k = m_Clips.m_ClipCounts[layer]++;
                const ClipMuscleConstant* data = clip != nullptr ? clip->GetCompiledClipData() : nullptr;
                if (data == nullptr)
                    continue;
                if (clip->IsHumanClip() && !human)
                    ReportWarning(FormatString("Generic Animator [%s] has a human AnimationClip [%s] that cannot be applied on non-human Animator",
                                               GetGameObject().GetName(), clip->GetName()));
                auto bound = std::make_unique<BoundClip>();
                const ::Clip& source = *data->m_Clip;
                // These are views of the asset's sample arrays, not copies. They hold only while
                // the asset keeps the arrays, and the messages about a changed controller clear
                // the binding.
                bound->clip.m_StreamedClip = {UInt32(source.m_StreamedClip.data.size()), source.m_StreamedClip.data.data(),
                                              source.m_StreamedClip.curveCount};
                bound->clip.m_DenseClip = {source.m_DenseClip.m_FrameCount, source.m_DenseClip.m_CurveCount,
                                           source.m_DenseClip.m_SampleRate, source.m_DenseClip.m_BeginTime,
                                           UInt32(source.m_DenseClip.m_SampleArray.size()),
                                           source.m_DenseClip.m_SampleArray.data()};
                const DynamicArray<kinetra::ValueConstant>& binding = source.m_Binding->m_ValueArray;
                bound->clip.m_BindingCount = UInt32(binding.size());
                bound->clip.m_Binding = binding.data();
                const kinetra::ClipCheck check = kinetra::CheckClip(bound->clip);
                const UInt32 curves = bound->clip.GetCurveCount();
                // Every slot of the file's index table is read by the evaluation: root, goals and muscles.
                bool slotsValid = true;
                // A slot of -1 means that the clip has no such curve. With 10 curves the accepted
                // values are -1 to 9; anything else would make the evaluation read outside the
                // curve values.
                for (int i = 0; i < kinetra::kClipIndexCount; ++i)
                    slotsValid = slotsValid && data->m_IndexArray[i] >= -1 && data->m_IndexArray[i] < SInt32(curves);
                // The delta table is either empty or has one entry per curve. A clip that fails
                // any of these tests is reported and its slot stays empty, while the rest of the
                // controller is still bound.
                if (check != kinetra::kClipValid || !slotsValid ||
                    (data->m_ValueArrayDelta.size() != 0 && data->m_ValueArrayDelta.size() != curves))
                {
                    ErrorStringObject(FormatString("The AnimationClip '%s' cannot be played: %s", clip->GetName(),
                                                   check != kinetra::kClipValid ? kinetra::DescribeClipCheck(check)
                                                                                : "its root or value tables do not match its curves"),
                                      GetInstanceID());
                    continue;
                }
                kinetra::ClipMuscleConstant& muscle = bound->constant;
                CopyMuscleConstant(*data, muscle);
                muscle.m_Clip = &bound->clip;
                bound->valueStorage.assign(curves, 0.0f);
                bound->values.m_FloatCount = curves;
                bound->values.m_FloatValues.Set(bound->valueStorage.data());

                kinetra::LayerClip& slot = m_Clips.m_Clips[layer][k];
                slot.m_Constant = &bound->constant;
                slot.m_Values = &bound->values;
                slot.m_Memory = kinetra::CreateClipMemory(bound->clip, m_Allocator);
                bool onHumanNodes = false;
                // Connects each transform curve to a node and one of its channels. Curves for
                // other attributes, and for nodes the avatar lacks, are left unconnected. The loop
                // does not run when the clip memory could not be created.
                for (UInt32 i = 0; i < curves && slot.m_Memory != nullptr; ++i)
                {
                    const int channel = ChannelOfAttribute(binding[i].m_TypeID);
                    if (channel < 0)
                        continue;
                    // ID 0 stands for the root node, so the search covers nodes from 1 upwards and
                    // stops as soon as a node is known.
                    int node = binding[i].m_ID == 0 ? 0 : -1;
                    for (UInt32 n = 1; node < 0 && n < skeleton.m_Count; ++n)
                        if (skeleton.m_ID[n] == binding[i].m_ID)
                            node = int(n);
                    if (node < 0)
                        continue;
                    slot.m_Memory->m_CurveBindings[i] = {node, channel};
                    onHumanNodes = onHumanNodes || humanNodes[size_t(node)];
                }
                if (onHumanNodes && !clip->IsHumanClip())
                    ReportWarning(FormatString("Human Animator [%s], has a generic AnimationClip [%s],  with animation on human "
                                               "transforms, animation on those transforms will be discarded",
                                               GetGameObject().GetName(), clip->GetName()));
                BindParameterCurves(*data, constant, *bound);
                if (!bound->parameterCurveEntries.empty())
                    slot.m_ParameterCurves = &bound->parameterCurves;
                // Moves the pointer, not the clip, so the addresses stored in slot stay right. The
                // local bound is empty after this, so the rest of the body works through slot.
                m_BoundClips.push_back(std::move(bound));
                if (kinetra::IsAdditiveLayer(layerConstant) && m_HumanWorkspace != nullptr)
                {
                    // An additive human layer is measured against the clip's pose at its start.
                    slot.m_ReferenceHumanPose = kinetra::memory::Construct<kinetra::HumanPose>(m_Allocator, 16);
                    // The default input is evaluated once at bind time, and only the resulting
                    // human pose is kept, to be the zero point of the layer.
                    kinetra::ClipOutput output;
                    output.m_Values = slot.m_Values;
                    kinetra::ClipInput input;
                    kinetra::EvaluateClip(*slot.m_Constant, input, output, *slot.m_Memory);
                    if (slot.m_ReferenceHumanPose != nullptr)
                        *slot.m_ReferenceHumanPose = output.m_HumanPose;
                }
                // The nodes its transform curves drive, human or not, against their start.
                if (kinetra::IsAdditiveLayer(layerConstant))
                {
                    slot.m_ReferencePose = kinetra::CreateSkeletonPose(skeleton.m_Count, m_Allocator);
                    // The additive layer is measured against the clip's pose at its start.
                    kinetra::ClipOutput output;
                    output.m_Values = slot.m_Values;
                    kinetra::ClipInput input;
                    kinetra::EvaluateGenericClip(*slot.m_Constant, input, output, *slot.m_Memory);
                    // The workspace is borrowed as scratch for one clip after another, so the node
                    // flags are cleared for each and marks from an earlier clip cannot count for
                    // this one.
                    for (UInt32 n = 0; n < m_Workspace->m_NodeCount; ++n)
                        m_Workspace->m_NodeFlags[n] = 0;
                    kinetra::ClipValuesToSkeletonPose(*m_AvatarConstant, *slot.m_ReferencePose, *m_Workspace->m_GlobalPose,
                                                      m_Workspace->m_NodeFlags, *m_Workspace->m_StartPose,
                                                      *m_Workspace->m_StopPose, *m_AvatarConstant->m_SkeletonPose,
                                                      *slot.m_Constant, output, *slot.m_Memory);
                }
            }
        }
    }
}

// Finds the clip's curves that carry the same ID as a controller parameter and marks those
// parameters as driven, after which AccessParameter refuses to write them. Both the curve and the
// parameter must be floats, and the parameter must lie inside the driven table. The marks stay for
// the whole binding, whether or not the clip is playing.
void Animator::BindParameterCurves(const ClipMuscleConstant& data, const kinetra::ControllerConstant& constant, BoundClip& bound)
{
    const DynamicArray<kinetra::ValueConstant>& binding = data.m_Clip->m_Binding->m_ValueArray;
    const kinetra::ValueArrayConstant* parameters = constant.m_Values.GetOrNull();
    bool* driven = m_ControllerMemory != nullptr ? m_ControllerMemory->m_IsAdditionalArray.GetOrNull() : nullptr;
    if (parameters == nullptr || driven == nullptr)
        return;
    for (const SInt32 curve : data.m_AdditionalCurveIndexArray)
    {
        // The index comes from the clip file: a curve outside the clip drives nothing.
        if (curve < 0 || size_t(curve) >= binding.size() || UInt32(curve) >= bound.values.m_FloatCount)
            continue;
        const kinetra::ValueConstant& entry = binding[size_t(curve)];
        const SInt32 position = kinetra::FindValueIndex(parameters, entry.m_ID);
        if (position < 0 || UInt32(position) >= m_ControllerMemory->m_AdditionalCount ||
            parameters->m_ValueArray[position].m_Type != kinetra::kFloatType || entry.m_Type != kinetra::kFloatType)
            continue;
        driven[position] = true;
        kinetra::ValueConstant value;
        value.m_ID = entry.m_ID;
        value.m_TypeID = entry.m_TypeID;
        value.m_Type = kinetra::kFloatType;
        // The index is the curve's place among the clip's values, not the parameter's place in the
        // controller; the parameter is found again through the ID.
        value.m_Index = UInt32(curve);
        bound.parameterCurveEntries.push_back(value);
    }
    bound.parameterCurves.m_Count = UInt32(bound.parameterCurveEntries.size());
    // The pointer is taken after the loop because adding entries can move the vector's storage.
    bound.parameterCurves.m_ValueArray.Set(bound.parameterCurveEntries.data());
}

// Rebuilds the list of renderers that decide visibility. The old callbacks go first, or a renderer
// still in the hierarchy would report each event twice. In the other culling modes no renderer is
// watched and the animator counts as visible.
void Animator::CollectRenderers()
{
    for (Renderer* renderer : m_Renderers)
        renderer->RemoveEvent(&Animator::OnRendererEvent, this);
    m_Renderers.clear();
    GameObject* gameObject = GetGameObjectPtr();
    if (m_CullingMode != kAnimatorCullBasedOnRenderers || gameObject == nullptr)
    {
        m_Visible = true;
        return;
    }
    // The walk includes the animator's own object and goes into nested animators as well, unlike
    // the search used for binding.
    std::vector<Transform*> stack{gameObject->GetTransformPtr()};
    while (!stack.empty())
    {
        Transform* transform = stack.back();
        stack.pop_back();
        if (transform == nullptr)
            continue;
        if (GameObject* owner = transform->GetGameObjectPtr())
            if (Renderer* renderer = owner->QueryComponent<Renderer>())
            {
                m_Renderers.push_back(renderer);
                renderer->AddEvent(&Animator::OnRendererEvent, this);
            }
        for (int i = transform->GetChildCount() - 1; i >= 0; --i)
            stack.push_back(&transform->GetChild(i));
    }
    // With no renderers the result is false, so in this mode an animator with nothing to draw is
    // evaluated but its pose is not written.
    m_Visible = std::any_of(m_Renderers.begin(), m_Renderers.end(), [](Renderer* r) { return r->IsVisibleInScene(); });
}

// One renderer becoming visible settles the answer. When one is hidden or destroyed the others
// decide, so they are asked again; a destroyed one is first removed by moving the last entry into
// its place, since order does not matter here.
void Animator::OnRendererEvent(void* userData, void* sender, int eventType)
{
    Animator* animator = static_cast<Animator*>(userData);
    std::vector<Renderer*>& renderers = animator->m_Renderers;
    if (eventType == kBecameVisibleEvent)
    {
        animator->OnVisibilityChanged(true);
        return;
    }
    if (eventType == kWillDestroyEvent)
    {
        const auto found = std::find(renderers.begin(), renderers.end(), static_cast<Renderer*>(sender));
        if (found != renderers.end())
        {
            *found = renderers.back();
            renderers.pop_back();
        }
    }
    else if (eventType != kBecameInvisibleEvent)
        return;
    animator->OnVisibilityChanged(
        std::any_of(renderers.begin(), renderers.end(), [](Renderer* r) { return r->IsVisibleInScene(); }));
}

void Animator::OnVisibilityChanged(bool visible)
{
    const bool was = m_Visible;
    m_Visible = visible;
    // Acts only on the change from hidden to visible. Hidden animators go on being evaluated by
    // the regular hooks and miss only the output, so the pose has to be written now or the object
    // would be drawn in an old one.
    if (was || !visible || !IsPlayMode() || !IsInManagerList())
        return;
    const float deltaTime = GetTimeManager().GetDeltaTime();
    if (deltaTime == 0.0f || !EnsureBound())
        return;
    // A pose first evaluated now is evaluated before it is written; a running one is written.
    // Either way the pose written is new after the cull: the feet are not stabilized toward
    // where they were before it.
    const bool firstEval = m_AvatarMemory->m_FirstEval;
    m_AvatarMemory->m_FirstEval = true;
    Animator* self = this;
    // With evaluate false the pass writes the pose that the last evaluation left, without
    // advancing time again.
    UpdateAnimators(&self, 1, deltaTime, firstEval, true);
}

// Keeps the avatar's world position and rotation equal to the object's when something else moves
// it, so that the next root motion starts from the new place. Nothing is lost while unbound,
// because binding reads the transform afresh.
void Animator::OnTransformChanged(int changeBits)
{
    if (!IsBound())
        return;
    Transform* transform = GetGameObject().GetTransformPtr();
    if (changeBits & kPositionChanged)
        m_AvatarMemory->m_AvatarX.t = FromVector3(transform->GetPosition());
    if (changeBits & kRotationChanged)
        m_AvatarMemory->m_AvatarX.q = FromQuaternion(transform->GetRotation());
}

// A failed bind is tried again at each call, so an animator whose avatar or controller arrives
// late starts working without further notice.
bool Animator::EnsureBound()
{
    if (!IsBound())
        BindAvatarAndController();
    return IsBound();
}

int Animator::GetLayerCount() const
{
    return m_ControllerMemory != nullptr ? int(m_ControllerMemory->m_HumanLayerCount) : 0;
}

// An unbound animator gives false without an error, as there are no layers to check against. Only
// a bad index on a bound one is logged.
bool Animator::ValidateLayerIndex(int layer) const
{
    if (!IsBound())
        return false;
    if (layer >= 0 && layer < GetLayerCount())
        return true;
    ErrorString("Invalid Layer Index");
    return false;
}

float Animator::GetLayerWeight(int layer) const
{
    // For a failed check the base layer reports full weight and other layers none.
    if (!ValidateLayerIndex(layer))
        return layer == 0 ? 1.0f : 0.0f;
    return m_ControllerMemory->m_LayerWeights[layer];
}

void Animator::SetLayerWeight(int layer, float weight)
{
    if (ValidateLayerIndex(layer))
        m_ControllerMemory->m_LayerWeights[layer] = weight;
}

// Two numbers are involved. The position is the parameter's place in the controller's list and
// indexes the curve-driven table; the entry's m_Index is its place among the values of its own
// type. The parameter at position 2 may, for example, be float number 1.
const kinetra::ValueConstant* Animator::FindParameter(UInt32 id, int& position) const
{
    position = -1;
    if (m_ControllerConstant == nullptr)
        return nullptr;
    const kinetra::ValueArrayConstant* values = m_ControllerConstant->m_Values.GetOrNull();
    position = kinetra::FindValueIndex(values, id);
    return position >= 0 ? &values->m_ValueArray[position] : nullptr;
}

namespace
{
// Indexed by the type argument of AccessParameter: 0 float, 1 integer, 2 bool, 3 vector. The
// setters and getters below pass these numbers, so the order must not change.
constexpr UInt32 kParameterTypes[] = {kinetra::kFloatType, kinetra::kIntType, kinetra::kBoolType, kinetra::kVectorType};

// The slot of a parameter of the type, or null when its slot lies outside the animator's values.
void* ParameterSlot(const kinetra::ValueArray& values, const kinetra::ValueConstant& parameter)
{
    switch (parameter.m_Type)
    {
    case kinetra::kFloatType:
        return parameter.m_Index < values.m_FloatCount ? &values.m_FloatValues[parameter.m_Index] : nullptr;
    case kinetra::kIntType:
        return parameter.m_Index < values.m_IntCount ? &values.m_IntValues[parameter.m_Index] : nullptr;
    case kinetra::kBoolType:
        return parameter.m_Index < values.m_BoolCount ? &values.m_BoolValues[parameter.m_Index] : nullptr;
    case kinetra::kVectorType:
        return parameter.m_Index < values.m_VectorCount ? &values.m_VectorValues[parameter.m_Index] : nullptr;
    default:
        return nullptr;
    }
}
}

// Common path of the parameter setters and getters. On success slot points straight into the
// shared memory block and holds until the next rebind, so callers use it at once. The order of
// tests decides which code is returned: writing an integer to a curve-driven float reports the
// curve, not the type. Reads skip the playback and curve tests.
int Animator::AccessParameter(UInt32 id, int type, bool write, void*& slot) const
{
    slot = nullptr;
    if (write && IsDrivenByRecording())
        return kParameterRefusedInPlayback;
    if (!IsBound())
        return kParameterNotBound;
    int position;
    const kinetra::ValueConstant* parameter = FindParameter(id, position);
    if (parameter == nullptr)
        return kParameterNotFound;
    if (write && m_ControllerMemory->m_IsAdditionalArray.GetOrNull() != nullptr &&
        position < int(m_ControllerMemory->m_AdditionalCount) && m_ControllerMemory->m_IsAdditionalArray[position])
        return kParameterDrivenByCurve;
    if (parameter->m_Type != kParameterTypes[type])
        return kParameterTypeMismatch;
    slot = ParameterSlot(*m_ControllerMemory->m_Values, *parameter);
    return slot != nullptr ? kParameterOK : kParameterNotFound;
}

int Animator::SetFloat(UInt32 id, float value)
{
    void* slot;
    const int result = AccessParameter(id, 0, true, slot);
    if (result == kParameterOK)
        *static_cast<float*>(slot) = value;
    return result;
}

int Animator::GetFloat(UInt32 id, float& value) const
{
    void* slot;
    const int result = AccessParameter(id, 0, false, slot);
    // A failed read gives 0 and not an untouched variable. The other getters follow the same
    // pattern with the zero value of their type.
    value = result == kParameterOK ? *static_cast<float*>(slot) : 0.0f;
    return result;
}

int Animator::SetInteger(UInt32 id, int value)
{
    void* slot;
    const int result = AccessParameter(id, 1, true, slot);
    if (result == kParameterOK)
        *static_cast<std::int32_t*>(slot) = value;
    return result;
}

int Animator::GetInteger(UInt32 id, int& value) const
{
    void* slot;
    const int result = AccessParameter(id, 1, false, slot);
    value = result == kParameterOK ? *static_cast<std::int32_t*>(slot) : 0;
    return result;
}

int Animator::SetBool(UInt32 id, bool value)
{
    void* slot;
    const int result = AccessParameter(id, 2, true, slot);
    if (result == kParameterOK)
        *static_cast<bool*>(slot) = value;
    return result;
}

int Animator::GetBool(UInt32 id, bool& value) const
{
    void* slot;
    const int result = AccessParameter(id, 2, false, slot);
    value = result == kParameterOK && *static_cast<bool*>(slot);
    return result;
}

int Animator::SetVector(UInt32 id, const Vector4f& value)
{
    void* slot;
    const int result = AccessParameter(id, 3, true, slot);
    if (result == kParameterOK)
        *static_cast<KFloat4*>(slot) = {value.x, value.y, value.z, value.w};
    return result;
}

int Animator::GetVector(UInt32 id, Vector4f& value) const
{
    void* slot;
    const int result = AccessParameter(id, 3, false, slot);
    const KFloat4 stored = result == kParameterOK ? *static_cast<KFloat4*>(slot) : KFloat4();
    value = Vector4f(stored.x, stored.y, stored.z, stored.w);
    return result;
}

// Quaternions have no parameter type of their own: they are stored unchanged as vectors and
// normalised when read, so GetVector on the same ID returns the raw values.
int Animator::SetQuaternion(UInt32 id, const Quaternionf& value)
{
    return SetVector(id, Vector4f(value.x, value.y, value.z, value.w));
}

int Animator::GetQuaternion(UInt32 id, Quaternionf& value) const
{
    Vector4f stored;
    const int result = GetVector(id, stored);
    value = ToQuaternion(kinetra::math::QuatNormalize({stored.x, stored.y, stored.z, stored.w}));
    return result;
}

// Answers with a result code and not a bool: the driven code when a curve controls the parameter,
// the OK code when it does not, and an error code when that cannot be told.
int Animator::IsParameterControlledByCurve(UInt32 id) const
{
    if (!IsBound())
        return kParameterNotBound;
    int position;
    if (FindParameter(id, position) == nullptr)
        return kParameterNotFound;
    const bool driven = m_ControllerMemory->m_IsAdditionalArray.GetOrNull() != nullptr &&
                        position < int(m_ControllerMemory->m_AdditionalCount) && m_ControllerMemory->m_IsAdditionalArray[position];
    return driven ? kParameterDrivenByCurve : kParameterOK;
}

int Animator::SetFloatDamped(UInt32 id, float value, float dampTime, float deltaTime)
{
    // With no damping time the value is set directly.
    if (dampTime <= 0.0f)
        return SetFloat(id, value);
    kinetra::ValueDamper damper;
    // The damper is new for each call, so the parameter itself carries the progress: it is read,
    // moved one step toward the target and written back. Calling this each frame gives the smooth
    // approach. If the read fails the damper starts at 0, and SetFloat then returns the error.
    GetFloat(id, damper.m_Value);
    damper.m_DampTime = dampTime;
    damper.SetValue(value, deltaTime);
    return SetFloat(id, damper.m_Value);
}

void Animator::ReportParameterError(int result, const std::string& name) const
{
    switch (result)
    {
    case kParameterTypeMismatch: ReportWarning(FormatString("Parameter type '%s' does not match.", name.c_str())); break;
    case kParameterNotFound: ReportWarning(FormatString("Parameter '%s' does not exist.", name.c_str())); break;
    case kParameterNotBound: ReportWarning("Animator has not been initialized."); break;
    case kParameterDrivenByCurve: ReportWarning(FormatString("Parameter '%s' is controlled by a curve.", name.c_str())); break;
    // Success is silent here, and so is a write refused during playback.
    default: break;
    }
}

void Animator::ReportParameterErrorByID(int result, UInt32 id) const
{
    // The ID is printed as a signed number, so IDs from 2147483648 up appear negative: 4294967295
    // is shown as -1.
    ReportParameterError(result, FormatString("Hash %d", int(id)));
}

// Fixes the inputs of this step on the main thread before the evaluation job reads them.
void Animator::PrepareInput(float deltaTime)
{
    // Recording with a negative speed runs backwards through the recorded frames. At recorder time
    // 2.0, with a step of 0.5 and speed -1, the state of time 1.5 is restored. This comes before
    // the delta is chosen because it sets m_PlaybackDelta.
    if (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f)
        PlaybackAt(m_Recorder.GetCurrentTime() + deltaTime * m_Speed);
    if (IsDrivenByRecording())
    {
        m_DeltaTime = m_PlaybackDelta;
        // The delta is used once. If the playback time is not moved again, the next step is 0 and
        // the pose stands still.
        m_PlaybackDelta = 0.0f;
    }
    else
        m_DeltaTime = deltaTime * m_Speed;
    m_InputForceStateTime = m_ForceStateTime;
    m_InputStateTime = m_ForceStateTimeValue;
    // A forced state time is a request for one evaluation. The job reads the copies above, so
    // clearing it here keeps it from being applied again.
    m_ForceStateTime = false;
}

Vector3f Animator::GetRootPosition() const
{
    return IsBound() ? ToVector3(m_AvatarMemory->m_AvatarX.t) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Animator::SetRootPosition(const Vector3f& position)
{
    if (IsBound())
        m_AvatarMemory->m_AvatarX.t = FromVector3(position);
}

Quaternionf Animator::GetRootRotation() const
{
    return IsBound() ? ToQuaternion(m_AvatarMemory->m_AvatarX.q) : Quaternionf();
}

void Animator::SetRootRotation(const Quaternionf& rotation)
{
    if (IsBound())
        m_AvatarMemory->m_AvatarX.q = FromQuaternion(rotation);
}

float Animator::GetHumanScale() const
{
    return IsBound() && IsHuman() ? m_AvatarConstant->m_Human->m_Scale : 1.0f;
}

// A human avatar has a body transform in its pose. For a generic one the body is estimated: node
// positions are brought into the avatar's frame, averaged by kinetra and moved into the world by
// the avatar's transform. That path allocates and frees a pose on each call.
Vector3f Animator::GetBodyPosition()
{
    if (!IsBound())
        return Vector3f(0.0f, 0.0f, 0.0f);
    if (IsHuman())
        return ToVector3(m_AvatarOutput->m_HumanPose.m_RootX.t);
    const kinetra::Skeleton* skeleton = kinetra::AvatarSkeleton(*m_AvatarConstant);
    if (skeleton == nullptr || m_OutputPose == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    kinetra::SkeletonPose* global = kinetra::CreateSkeletonPose(m_OutputPose->m_Count, m_Allocator);
    // Each node is composed along its chain of parents, since the output pose holds positions
    // relative to the parent.
    for (UInt32 node = 0; node < skeleton->m_Count && node < m_OutputPose->m_Count; ++node)
        kinetra::GlobalPoseAlongChain(*skeleton, *m_OutputPose, *global, std::int32_t(node), -1);
    // Nodes deep in the hierarchy (fingers, props) would pull the centre away from the body.
    const KFloat4 mean = kinetra::MeanAnimatedNodePosition(*skeleton, *global, m_Workspace->m_NodeFlags, 8);
    kinetra::DestroySkeletonPose(global, m_Allocator);
    KXform centre;
    centre.t = mean;
    return ToVector3(kinetra::math::Mul(m_AvatarMemory->m_AvatarX, centre).t);
}

void Animator::SetBodyPosition(const Vector3f& position)
{
    if (IsBound() && IsHuman())
        m_AvatarOutput->m_HumanPose.m_RootX.t = FromVector3(position);
}

Quaternionf Animator::GetBodyRotation() const
{
    if (!IsBound())
        return Quaternionf();
    if (IsHuman())
        return ToQuaternion(m_AvatarOutput->m_HumanPose.m_RootX.q);
    if (m_OutputPose == nullptr || m_OutputPose->m_Count == 0)
        return Quaternionf();
    // A generic avatar uses the rotation of node 0, turned by the avatar's world rotation.
    return ToQuaternion(kinetra::math::QuatNormalize(kinetra::math::QuatMul(m_AvatarMemory->m_AvatarX.q, m_OutputPose->m_X[0].q)));
}

void Animator::SetBodyRotation(const Quaternionf& rotation)
{
    if (IsBound() && IsHuman())
        m_AvatarOutput->m_HumanPose.m_RootX.q = FromQuaternion(rotation);
}

float Animator::GetFeetBottomHeight(bool left) const
{
    return IsBound() && IsHuman() ? kinetra::FootBottomHeight(*m_AvatarConstant->m_Human, left) : 0.0f;
}

// Goes through several index spaces: the bone gives a node of the human skeleton, that gives a
// node of the avatar skeleton, and its place in m_BoundNodes gives the slot of the transform. The
// result is null if a step has no match or if the transform has since been destroyed.
Transform* Animator::GetBoneTransform(int humanBone) const
{
    const Avatar* avatar = m_Avatar.Get();
    if (!IsBound() || !IsHuman() || avatar == nullptr)
        return nullptr;
    const int humanNode = avatar->GetHumanBoneSkeletonIndex(humanBone);
    if (humanNode < 0 || UInt32(humanNode) >= m_AvatarConstant->m_HumanSkeletonIndexCount)
        return nullptr;
    const int node = m_AvatarConstant->m_HumanSkeletonIndexArray[humanNode];
    const auto found = std::find(m_BoundNodes.begin(), m_BoundNodes.end(), node);
    if (node < 0 || found == m_BoundNodes.end())
        return nullptr;
    return m_WriteBackTransforms[size_t(found - m_BoundNodes.begin())];
}

float Animator::GetPivotWeight() const
{
    return IsBound() ? m_AvatarMemory->m_PivotWeight : 0.0f;
}

float Animator::GetFeetPivotActive() const
{
    return IsHuman() ? m_AvatarInput->m_FeetPivotActive : 0.0f;
}

void Animator::SetFeetPivotActive(float weight)
{
    if (IsHuman())
        m_AvatarInput->m_FeetPivotActive = weight;
}

bool Animator::GetStabilizeFeet() const
{
    return IsHuman() && m_AvatarInput->m_StabilizeFeet;
}

void Animator::SetStabilizeFeet(bool stabilize)
{
    if (IsHuman())
        m_AvatarInput->m_StabilizeFeet = stabilize;
}

bool Animator::GetLayersAffectMassCenter() const
{
    return IsHuman() && m_AvatarInput->m_LayersAffectMassCenter;
}

void Animator::SetLayersAffectMassCenter(bool affect)
{
    if (IsHuman())
        m_AvatarInput->m_LayersAffectMassCenter = affect;
}

// Stored until the next PrepareInput takes it. A second call before then replaces the first.
void Animator::ForceStateNormalizedTime(float time)
{
    m_ForceStateTime = true;
    m_ForceStateTimeValue = time;
}

// Compares IDs with the list made at binding, which holds the animator's own transform and leaves
// out those under nested animators.
bool Animator::IsControlled(const Transform& transform) const
{
    const int id = transform.GetInstanceID();
    return std::find(m_BoundTransforms.begin(), m_BoundTransforms.end(), id) != m_BoundTransforms.end();
}

// A step with negative speed adds no frame, since PrepareInput is then moving back through the
// ones already there.
void Animator::RecordFrame(float deltaTime)
{
    if (m_RecorderMode == kRecorderRecord && m_Speed >= 0.0f)
        m_Recorder.Record(deltaTime * m_Speed, *m_AvatarMemory);
}

void Animator::StartRecording(int frameCount)
{
    if (m_RecorderMode == kRecorderPlayback)
    {
        ReportWarning("Can't call StartRecording while in playback mode. You must call StopPlayback.");
        return;
    }
    m_Recorder.Start(frameCount);
    m_RecorderMode = kRecorderRecord;
}

// Only the mode changes. The frames stay in the recorder, so StartPlayback can follow.
void Animator::StopRecording()
{
    m_RecorderMode = kRecorderNone;
}

void Animator::StartPlayback()
{
    if (m_RecorderMode == kRecorderRecord)
    {
        ReportWarning("Can't call StartPlayback while in record mode. You must call StopRecording.");
        return;
    }
    m_RecorderMode = kRecorderPlayback;
}

void Animator::StopPlayback()
{
    m_RecorderMode = kRecorderNone;
}

float Animator::GetPlaybackTime() const
{
    if (m_RecorderMode == kRecorderPlayback)
        return m_PlaybackTime;
    ReportWarning("Can't call GetPlaybackTime while not in playback mode. You must call StartPlayback before.");
    return -1.0f;
}

void Animator::SetPlaybackTime(float time)
{
    if (m_RecorderMode == kRecorderPlayback)
        PlaybackAt(time);
    else
        ReportWarning("Can't call SetPlaybackTime while not in playback mode. You must call StartPlayback before.");
}

// Restores the last state the recorder offers for this time and leaves the rest to the next
// evaluation. If 1.02 is asked for and the frame found is from 1.00, the memory is set to 1.00 and
// a delta of 0.02 is evaluated on top.
void Animator::PlaybackAt(float time)
{
    const AnimatorRecorder::Frame* frame = m_Recorder.Find(time);
    // Frames are dropped at every rebind, so a found frame has this binding's layout; the size
    // check keeps a mismatch from writing past the block all the same.
    if (frame == nullptr || m_AvatarMemory == nullptr || frame->size != m_AvatarMemorySize)
    {
        ReportWarning("Can't playback from recorder, no recorded data found");
        m_PlaybackDelta = 0.0f;
        m_PlaybackTime = 0.0f;
        return;
    }
    m_PlaybackTime = time;
    m_AvatarMemory = kinetra::PlaceAvatarMemoryImage(frame->image, frame->size, m_AvatarMemory, m_AvatarMemorySize);
    // The frame was placed over the block, so the controller memory pointer is read from it again.
    m_ControllerMemory = m_AvatarMemory->m_ControllerMemory.GetOrNull();
    m_PlaybackDelta = time - frame->time;
}

// Runs inside a job, so it touches only this animator's records and no transform. The state
// machines advance first because the layer blend reads their outputs. The step's root motion is
// then taken in world axes and committed to the avatar's transform; ApplyRootMotion carries it to
// the object later.
void Animator::EvaluateController()
{
    m_DeltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_DeltaRotation = Quaternionf();
    kinetra::UpdateStateMachines(*m_ControllerConstant, *m_ControllerMemory, *m_ControllerWorkspace, m_DeltaTime,
                                 m_InputForceStateTime, m_InputStateTime);
    if (IsHuman())
    {
        kinetra::AvatarInput& input = *m_AvatarInput;
        input.m_DeltaTime = m_DeltaTime;
        input.m_TargetIndex = m_TargetIndex;
        input.m_TargetTime = m_TargetTime;
        input.m_ForceStateTime = m_InputForceStateTime;
        input.m_StateTime = m_InputStateTime;
        kinetra::AvatarOutput& output = *m_AvatarOutput;
        kinetra::BlendHumanLayers(*m_AvatarConstant, input, output, *m_AvatarMemory, *m_AvatarWorkspace, *m_ControllerConstant,
                                  m_Clips, *m_HumanWorkspace, m_Workspace);
        // The match may turn the avatar: the step's motion is taken in its turned frame.
        MatchTargetStep();
        // Human motion is stored for a body of scale 1. With a scale of 0.9, a step of 0.1 moves
        // the object 0.09.
        const float scale = m_AvatarConstant->m_Human->m_Scale;
        const KFloat4 moved =
            kinetra::math::QuatRotate(kinetra::math::QuatNormalize(m_AvatarMemory->m_AvatarX.q), output.m_DX.t * scale);
        m_DeltaPosition = ToVector3(moved);
        m_DeltaRotation = ToQuaternion(kinetra::math::QuatNormalize(output.m_DX.q));
        m_Output.m_GravityWeight = output.m_GravityWeight;
        // The commit comes after m_DeltaPosition is worked out, because it changes the rotation
        // that turned the step, and before CacheHumanTargets, which uses the avatar's new
        // transform.
        kinetra::CommitHumanRootMotion(*m_AvatarConstant, output, m_AvatarMemory->m_AvatarX);
        CacheHumanTargets();
        return;
    }
    kinetra::BlendGenericLayers(*m_AvatarConstant, *m_ControllerConstant, *m_ControllerMemory, *m_ControllerWorkspace,
                                m_Clips, *m_Workspace, m_Output);
    const KFloat4 moved = kinetra::math::QuatRotate(kinetra::math::QuatNormalize(m_AvatarMemory->m_AvatarX.q), m_Output.m_DX.t);
    m_DeltaPosition = ToVector3(moved);
    m_DeltaRotation = ToQuaternion(kinetra::math::QuatNormalize(m_Output.m_DX.q));
    kinetra::CommitGenericRootMotion(*m_AvatarConstant, m_Output, *m_Workspace, m_AvatarMemory->m_FirstEval, m_AvatarMemory->m_AvatarX);
}

// Gives the evaluated motion to the object in one of these ways: a recording sets the transform
// outright, a script that handles OnAnimatorMove decides for itself, and otherwise, if root motion
// is on, another component may take the move or the transform is set here. With root motion off
// and no script, the object stays where it is.
void Animator::ApplyRootMotion()
{
    GameObject& gameObject = GetGameObject();
    Transform* transform = gameObject.GetTransformPtr();
    if (IsDrivenByRecording())
    {
        transform->SetPositionAndRotation(ToVector3(m_AvatarMemory->m_AvatarX.t),
                                          ToQuaternion(kinetra::math::QuatNormalize(m_AvatarMemory->m_AvatarX.q)));
        return;
    }
    if (gameObject.WillHandleMessage(kOnAnimatorMove))
    {
        MessageData none;
        gameObject.SendMessageToComponents(kOnAnimatorMove, none);
    }
    else if (m_ApplyRootMotion)
    {
        AnimatorMoveData move;
        move.deltaPosition = m_DeltaPosition;
        // Unlike deltaPosition, which is this step's movement, deltaRotation carries the avatar's
        // whole rotation after the step. The same value goes to the transform when no component
        // takes the move.
        move.deltaRotation = ToQuaternion(kinetra::math::QuatNormalize(m_AvatarMemory->m_AvatarX.q));
        move.gravityWeight = m_Output.m_GravityWeight;
        move.handled = false;
        MessageData data(kAnimatorMoveMessageParameter, reinterpret_cast<intptr_t>(&move));
        // A component that moves the object itself, taking collisions into account for instance,
        // sets handled, and the transform is then left to it.
        gameObject.SendMessageToComponents(kOnAnimatorMoveBuiltin, data);
        if (!move.handled)
            transform->SetPositionAndRotation(ToVector3(m_AvatarMemory->m_AvatarX.t), move.deltaRotation);
    }
    // The next evaluation starts where the object really is.
    m_AvatarMemory->m_AvatarX.t = FromVector3(transform->GetPosition());
    // Root motion that was blocked, replaced or switched off is forgotten here, so it cannot pile
    // up in the avatar's transform and appear later as a jump.
    m_AvatarMemory->m_AvatarX.q = FromQuaternion(transform->GetRotation());
}

void Animator::WriteBack()
{
    // A human avatar's pose and flags are its avatar records'.
    const kinetra::SkeletonPose* pose = IsHuman() ? m_AvatarOutput->m_SkeletonPoseOutput : m_OutputPose;
    const UInt32* nodeFlags = IsHuman() ? m_AvatarWorkspace->m_NodeFlags : m_Workspace->m_NodeFlags;
    if (m_BoundTransforms.size() <= 1 || pose == nullptr)
        return;
    // Slot 0 is the animator's own object, which ApplyRootMotion moves, so the bones start at 1.
    for (size_t i = 1; i < m_BoundTransforms.size(); ++i)
    {
        const int node = m_BoundNodes[i];
        const UInt32 flags = nodeFlags[node];
        // A node that no clip or solver touched keeps whatever its transform has, so scripts can
        // move it freely.
        if ((flags & kinetra::kEvaluationChannelBits) == 0)
            continue;
        Transform* transform = m_WriteBackTransforms[i];
        if (transform == nullptr)
            continue;
        const KXform& x = pose->m_X[node];
        const Vector3f position = ToVector3(x.t);
        const Quaternionf rotation = ToQuaternion(kinetra::math::QuatNormalize(x.q));
        const Vector3f scale = ToVector3(x.s);
        // Bits 12 to 14 select position, 16 to 19 rotation and 20 to 22 scale, which are the
        // channel numbers 0 to 2, 4 to 7 and 8 to 10 moved up by 12. One set bit writes the whole
        // vector. No change message is sent from the job; NotifyTransformsChanged does that
        // afterwards on the main thread.
        transform->SetLocalValuesSilently((flags & 0x7000u) ? &position : nullptr, (flags & 0xF0000u) ? &rotation : nullptr,
                                          (flags & 0x700000u) ? &scale : nullptr);
    }
}

namespace
{
// The target's transform in the avatar's frame, its translation in world units.
KXform ScaledTarget(const KXform& target, float scale)
{
    KXform scaled = target;
    scaled.t = target.t * scale;
    return scaled;
}
}

// Bends the root motion so that a chosen body part arrives at the asked position and rotation at
// the target time. Each step corrects a share of the error that is left, and that share grows to 1
// as the time runs out. A negative m_MatchStartTime means that no match is going on.
void Animator::MatchTargetStep()
{
    if (m_MatchStartTime < 0.0f)
        return;
    float n = 0.0f, duration = 1.0f;
    if (const kinetra::StateMachineMemory* machine = LayerMachineMemory(0))
        if (machine->m_CurrentStateIndex < machine->m_StateMemoryCount)
        {
            const kinetra::StateMemory& state = *machine->m_StateMemoryArray[machine->m_CurrentStateIndex];
            n = state.m_PreviousTime;
            duration = state.m_Duration;
        }
    if (n < m_MatchStartTime)
        return;
    // The share of what is left that this step covers.
    const float remaining = m_TargetTime - n;
    // The step is turned into normalised time and divided by what remains. With the target at 0.8,
    // the state at 0.6, a length of 2 and a step of 0.1, it is 0.05 of 0.2, so w is 0.25. Once the
    // target time is reached or passed, the whole error is taken.
    float w = remaining <= 0.0f || duration <= 0.0f ? 1.0f : (m_DeltaTime / duration) / remaining;
    w = std::clamp(w, 0.0f, 1.0f);
    const float scale = m_AvatarConstant->m_Human->m_Scale;
    const kinetra::HumanPose& pose = m_AvatarOutput->m_HumanPose;
    KXform target = ScaledTarget(m_AvatarOutput->m_TargetX, scale);
    if (m_CompleteMatch)
    {
        // The body part where the pose has it now, reached at once.
        w = 1.0f;
        target = KXform();
        // Index 0 keeps the identity, the avatar's root; 1 is the body; from 2 on it is a goal,
        // numbered from 0.
        if (m_TargetIndex == 1)
            target = ScaledTarget(pose.m_RootX, scale);
        else if (m_TargetIndex >= 2)
        {
            const int goal = m_TargetIndex - 2;
            target = ScaledTarget(pose.m_GoalArray[goal].m_X, scale);
            target.q = kinetra::math::QuatNormalize(
                kinetra::math::QuatMul(target.q, kinetra::math::QuatConj(kinetra::GoalOrientationOffset(goal))));
        }
    }
    // Where the target lands after this step's root motion, turned first, then moved.
    KXform& avatarX = m_AvatarMemory->m_AvatarX;
    const KXform predicted = m_AvatarWorkspace->m_PredictedAvatarX;
    const KXform world = kinetra::math::Mul(predicted, target);
    KXform turn;
    // The rotation, in world axes, that would take the predicted rotation of the target to the
    // wanted one. The weights below then take only part of it.
    turn.q = kinetra::math::QuatNormalize(kinetra::math::QuatMul(FromQuaternion(m_MatchRotation), kinetra::math::QuatConj(world.q)));
    turn = kinetra::WeightXform(turn, w * m_MatchWeightMask.w);
    avatarX.q = kinetra::math::QuatNormalize(kinetra::math::QuatMul(turn.q, avatarX.q));
    KXform turned = predicted;
    turned.q = kinetra::math::QuatNormalize(kinetra::math::QuatMul(turn.q, predicted.q));
    // The turn happens about the avatar's present position, so the step's movement is swung round
    // with it.
    turned.t = avatarX.t + kinetra::math::QuatRotate(turn.q, predicted.t - avatarX.t);
    // The landing point is measured after the turn, so the position correction also makes up for
    // where the turn carried the target.
    const KFloat4 landed = kinetra::math::Mul(turned, target).t;
    const KFloat4 offset = FromVector3(m_MatchPosition) - landed;
    // Each axis has its own weight: a mask of (1, 0, 1) corrects the horizontal position and
    // leaves the height to the animation.
    avatarX.t = avatarX.t + KFloat4(offset.x * m_MatchWeightMask.x, offset.y * m_MatchWeightMask.y,
                                    offset.z * m_MatchWeightMask.z, 0.0f) * w;
    // The whole error was taken, so the match ends here and a new one can be started.
    if (w >= 1.0f)
    {
        m_MatchStartTime = -1.0f;
        m_CompleteMatch = false;
    }
}

void Animator::CacheHumanTargets()
{
    const float scale = m_AvatarConstant->m_Human->m_Scale;
    const KXform& avatarX = m_AvatarMemory->m_AvatarX;
    const KXform target = kinetra::math::Mul(avatarX, ScaledTarget(m_AvatarOutput->m_TargetX, scale));
    m_TargetPosition = ToVector3(target.t);
    KFloat4 rotation = target.q;
    // Targets 2 to 5 are the goals, whose rotations include a fixed turn. It is removed so that
    // callers get the rotation of the bone.
    if (m_TargetIndex >= 2 && m_TargetIndex <= 5)
        rotation = kinetra::math::QuatMul(rotation, kinetra::math::QuatConj(kinetra::GoalOrientationOffset(m_TargetIndex - 2)));
    m_TargetRotation = ToQuaternion(kinetra::math::QuatNormalize(rotation));
    KXform pivot;
    pivot.t = m_AvatarMemory->m_Pivot * scale;
    m_PivotPosition = ToVector3(kinetra::math::Mul(avatarX, pivot).t);
}

void Animator::RetargetHuman()
{
    // Asks for the IK job that follows in the same pass; without it a flag left at false by the
    // last layer round would skip the first solve.
    m_IKRequest = true;
    kinetra::RetargetToHumanSkeleton(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace,
                                     m_ControllerConstant);
}

// The body is solved first and then carried over to the avatar's skeleton, whose pose WriteBack
// reads. Changing goals without running both leaves the bones as they were.
void Animator::RunHumanIK()
{
    kinetra::RunBodyIKPass(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace,
                           m_ControllerConstant);
    kinetra::HumanPoseToAvatarSkeleton(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace,
                                       m_ControllerConstant);
}

void Animator::CallAnimatorIK(int layer)
{
    // The scripts see and set the goals of the pose the IK pass reads; their rotations carry
    // each goal's turn to its bone.
    kinetra::HumanPose& pose = m_AvatarOutput->m_HumanPose;
    for (int g = 0; g < kinetra::kHumanGoalCount; ++g)
    {
        const kinetra::HumanGoal& goal = pose.m_GoalArray[g];
        m_Goals[g].position = ToVector3(goal.m_X.t);
        m_Goals[g].rotation = ToQuaternion(kinetra::math::QuatNormalize(
            kinetra::math::QuatMul(goal.m_X.q, kinetra::math::QuatConj(kinetra::GoalOrientationOffset(g)))));
        m_Goals[g].positionWeight = goal.m_WeightT;
        m_Goals[g].rotationWeight = goal.m_WeightR;
    }
    m_LookAtPosition = ToVector3(pose.m_LookAtPosition);
    m_LookAtWeights = Vector4f(pose.m_LookAtWeight.x, pose.m_LookAtWeight.y, pose.m_LookAtWeight.z, pose.m_LookAtWeight.w);
    GameObject& gameObject = GetGameObject();
    // The ID is read before the message goes out, so that afterwards the check can be made without
    // touching an object that may be gone.
    const int id = GetInstanceID();
    MessageData data = MessageData::FromInt(layer);
    gameObject.SendMessageToComponents(kOnAnimatorIK, data);
    // A script may have destroyed the animator or unbound it.
    if (Object::IDToPointer(id) != this || !IsHuman())
        return;
    for (int g = 0; g < kinetra::kHumanGoalCount; ++g)
    {
        kinetra::HumanGoal& goal = pose.m_GoalArray[g];
        goal.m_X.t = FromVector3(m_Goals[g].position);
        // Puts back the turn that was removed above. For goals the script left alone the two
        // cancel out, so the pose keeps its rotation.
        goal.m_X.q = kinetra::math::QuatNormalize(kinetra::math::QuatMul(FromQuaternion(m_Goals[g].rotation),
                                                                         kinetra::GoalOrientationOffset(g)));
        goal.m_WeightT = m_Goals[g].positionWeight;
        goal.m_WeightR = m_Goals[g].rotationWeight;
    }
    pose.m_LookAtPosition = FromVector3(m_LookAtPosition);
    pose.m_LookAtWeight = {m_LookAtWeights.x, m_LookAtWeights.y, m_LookAtWeights.z, m_LookAtWeights.w};
}

// WriteBack changes local values without telling anyone, so the change is announced here. It
// starts at the root's children because the root is not written there.
void Animator::NotifyTransformsChanged()
{
    Transform* root = GetGameObject().GetTransformPtr();
    for (int i = 0; i < root->GetChildCount(); ++i)
        root->GetChild(i).SendTransformChanged(kPositionRotationAndScaleChanged);
}

// Runs one pass over a set of animators; evaluate and output select its halves. Work that touches
// one animator's records goes to jobs, while messages, ID look-ups and root motion stay on this
// thread between the groups. Animators that cannot be bound are left out.
void Animator::UpdateAnimators(Animator* const* animators, size_t count, float deltaTime, bool evaluate, bool output)
{
    // Scripts run between the job groups (OnAnimatorMove) may destroy animators of this pass:
    // each is looked up again by its instance ID before the main thread touches it.
    std::vector<Animator*> bound;
    // Runs parallel to bound. The IDs are taken while the objects are known to exist, since a
    // destroyed one could no longer be asked.
    std::vector<int> ids;
    for (size_t i = 0; i < count; ++i)
        if (animators[i]->EnsureBound())
        {
            bound.push_back(animators[i]);
            ids.push_back(animators[i]->GetInstanceID());
        }
    auto alive = [&](size_t i) { return Object::IDToPointer(ids[i]) == bound[i]; };
    if (evaluate)
    {
        for (Animator* animator : bound)
            animator->PrepareInput(deltaTime);
        // RunGroup returns when each job is done, so no job is reading an animator while root
        // motion calls scripts.
        AnimatorJobs::RunGroup(bound, &AnimatorJobs::Evaluate);
        for (size_t i = 0; i < bound.size(); ++i)
            if (alive(i))
                bound[i]->ApplyRootMotion();
    }
    if (!output)
        return;
    // Another thread (loading) may change the ID map while this pass's jobs run, under its mutex:
    // the look-ups between the job groups take it too, and the jobs write to the transforms found
    // when the binding was made.
    std::vector<Animator*> visible, human;
    std::vector<int> visibleIds, humanIds;
    int layers = 0;
    for (size_t i = 0; i < bound.size(); ++i)
        if (Object::IDToPointerLocked(ids[i]) == bound[i] && bound[i]->m_Visible && bound[i]->IsBound())
        {
            Animator* animator = bound[i];
            visible.push_back(animator);
            visibleIds.push_back(ids[i]);
            animator->m_WriteBackRequest = true;
            if (animator->IsHuman())
            {
                human.push_back(animator);
                humanIds.push_back(ids[i]);
                // The layer rounds below run up to the largest count among the human animators;
                // one with fewer layers gets its requests cleared in the surplus rounds.
                layers = std::max(layers, animator->GetLayerCount());
            }
        }
    // Scripts called for IK may destroy or unbind animators of this pass, or their transforms.
    auto usable = [](Animator* animator, int id) { return Object::IDToPointerLocked(id) == animator && animator->IsBound(); };
    // The list is filtered again before each group because scripts may have run since the last
    // one, and a job must not receive a destroyed or unbound animator.
    auto runHuman = [&](int (*job)(void*)) {
        std::vector<Animator*> live;
        for (size_t i = 0; i < human.size(); ++i)
            if (usable(human[i], humanIds[i]) && human[i]->IsHuman())
                live.push_back(human[i]);
        AnimatorJobs::RunGroup(live, job);
    };
    auto notifyHuman = [&] {
        for (size_t i = 0; i < human.size(); ++i)
            if (usable(human[i], humanIds[i]) && human[i]->m_WriteBackRequest)
            {
                human[i]->NotifyTransformsChanged();
                human[i]->m_WriteBackRequest = false;
            }
    };
    if (!human.empty())
    {
        // The full pose is solved, written and announced once before any script is called, so
        // OnAnimatorIK sees the bones where this step's animation puts them.
        runHuman(&AnimatorJobs::Retarget);
        runHuman(&AnimatorJobs::IK);
        runHuman(&AnimatorJobs::WriteBack);
        notifyHuman();
        for (int layer = 0; layer < layers; ++layer)
        {
            for (size_t i = 0; i < human.size(); ++i)
            {
                Animator* animator = human[i];
                if (!usable(animator, humanIds[i]) || !animator->IsHuman())
                    continue;
                const bool ik = layer < int(animator->m_ControllerConstant->m_LayerCount) &&
                                animator->m_ControllerConstant->m_HumanLayerArray[layer]->m_IKPass;
                if (ik && animator->GetGameObject().WillHandleMessage(kOnAnimatorIK))
                    animator->CallAnimatorIK(layer);
                // Only animators with an IK pass on this layer are solved and written again, even
                // when no script handled the message. The others keep the result of the previous
                // round.
                if (usable(animator, humanIds[i]))
                    animator->m_IKRequest = animator->m_WriteBackRequest = ik;
            }
            runHuman(&AnimatorJobs::IK);
            runHuman(&AnimatorJobs::WriteBack);
            notifyHuman();
        }
    }
    std::vector<Animator*> generic;
    // Human animators are in this list too. Their write request was already cleared by
    // notifyHuman, so the job skips them, but they still need the recording and the
    // first-evaluation mark handled below.
    for (size_t i = 0; i < visible.size(); ++i)
        if (usable(visible[i], visibleIds[i]))
            generic.push_back(visible[i]);
    AnimatorJobs::RunGroup(generic, &AnimatorJobs::WriteBack);
    for (Animator* animator : generic)
    {
        if (animator->m_WriteBackRequest)
            animator->NotifyTransformsChanged();
        animator->m_WriteBackRequest = false;
        // Recording happens after output and inside this list, so a pass in which the animator is
        // not visible adds no frame.
        animator->RecordFrame(deltaTime);
        // A step of zero time does not use up the mark: the next real step is still treated as the
        // first.
        animator->m_AvatarMemory->m_FirstEval = animator->m_AvatarMemory->m_FirstEval && deltaTime == 0.0f;
    }
}

namespace
{
void RunHook(bool physics, float deltaTime, bool evaluate, bool output)
{
    // A paused game, with a step of 0, skips the pass altogether.
    if (gManager == nullptr || deltaTime == 0.0f)
        return;
    // A script called from root motion may add or remove animators: walk a copy of the list.
    const std::vector<Animator*> list = physics ? gManager->physics : gManager->normal;
    if (!list.empty())
        Animator::UpdateAnimators(list.data(), list.size(), deltaTime, evaluate, output);
}
}

// The evaluation hooks move the roots and leave the bones alone. The output hooks write the pose
// that the latest evaluation left, so they are called after it.
void AnimatorFixedEvaluation(float fixedDeltaTime)
{
    RunHook(true, fixedDeltaTime, true, false);
}

void AnimatorFixedOutput(float fixedDeltaTime)
{
    RunHook(true, fixedDeltaTime, false, true);
}

void AnimatorFrameEvaluation(float deltaTime)
{
    RunHook(false, deltaTime, true, false);
}

void AnimatorFrameOutput(float deltaTime)
{
    RunHook(false, deltaTime, false, true);
}

// A negative index is refused like one past the last goal: it would index before the goals.
bool Animator::ValidateGoalIndex(int goal) const
{
    if (goal < 0 || goal > 3)
    {
        ErrorString("Invalid Goal Index");
        return false;
    }
    return IsBound();
}

// The goals here are the animator's copies. CallAnimatorIK fills them from the pose before the
// scripts run and reads them back afterwards, so a value set outside OnAnimatorIK is overwritten
// before it is used.
void Animator::SetIKPosition(int goal, const Vector3f& position)
{
    if (ValidateGoalIndex(goal))
        m_Goals[goal].position = position;
}

Vector3f Animator::GetIKPosition(int goal) const
{
    return ValidateGoalIndex(goal) ? m_Goals[goal].position : Vector3f(0.0f, 0.0f, 0.0f);
}

void Animator::SetIKRotation(int goal, const Quaternionf& rotation)
{
    if (ValidateGoalIndex(goal))
        m_Goals[goal].rotation = ToQuaternion(kinetra::math::QuatNormalize(FromQuaternion(rotation)));
}

Quaternionf Animator::GetIKRotation(int goal) const
{
    return ValidateGoalIndex(goal) ? m_Goals[goal].rotation : Quaternionf();
}

void Animator::SetIKPositionWeight(int goal, float weight)
{
    if (ValidateGoalIndex(goal))
        m_Goals[goal].positionWeight = weight;
}

float Animator::GetIKPositionWeight(int goal) const
{
    return ValidateGoalIndex(goal) ? m_Goals[goal].positionWeight : 0.0f;
}

void Animator::SetIKRotationWeight(int goal, float weight)
{
    if (ValidateGoalIndex(goal))
        m_Goals[goal].rotationWeight = weight;
}

float Animator::GetIKRotationWeight(int goal) const
{
    return ValidateGoalIndex(goal) ? m_Goals[goal].rotationWeight : 0.0f;
}

// Passed to the pose in the same way as the goals, so it takes effect when set inside
// OnAnimatorIK.
void Animator::SetLookAtPosition(const Vector3f& position)
{
    if (IsBound())
        m_LookAtPosition = position;
}

void Animator::SetLookAtWeights(float clamp, float body, float head, float eyes)
{
    if (IsBound())
        m_LookAtWeights = Vector4f(clamp, body, head, eyes);
}

Vector4f Animator::GetLookAtWeights() const
{
    return m_LookAtWeights;
}

// Sets up a match that MatchTargetStep carries out over the following evaluations. Times are
// normalised, and their whole part counts the loops of the state. A call during a running match is
// ignored and does not replace it.
void Animator::MatchTarget(const Vector3f& position, const Quaternionf& rotation, int target, const Vector4f& weightMask,
                           float startNormalizedTime, float targetNormalizedTime)
{
    if (target < 0 || target >= 6)
    {
        ErrorString("Invalid Target Index");
        return;
    }
    if (IsMatchingTarget() || !IsBound() || m_ControllerConstant->m_LayerCount == 0)
        return;
    const kinetra::HumanLayerConstant& layer = *m_ControllerConstant->m_HumanLayerArray[0];
    if (layer.m_StateMachineIndex >= m_ControllerMemory->m_StateMachineCount)
        return;
    const kinetra::StateMachineMemory& machine = *m_ControllerMemory->m_StateMachineMemory[layer.m_StateMachineIndex];
    const kinetra::StateMachineConstant& machineConstant = *m_ControllerConstant->m_StateMachineArray[layer.m_StateMachineIndex];
    if (machine.m_CurrentStateIndex >= machine.m_StateMemoryCount ||
        machine.m_CurrentStateIndex >= machineConstant.m_StateConstantCount)
        return;
    const float n = machine.m_StateMemoryArray[machine.m_CurrentStateIndex]->m_PreviousTime;
    const float whole = std::floor(n);
    const float fraction = n - whole;
    // A start that has already gone by in this loop becomes now. At 2.3 with a start of 0.1 this
    // gives 2 + 0.3 = 2.3.
    const float start = whole + std::max(startNormalizedTime, fraction);
    const bool loop = machineConstant.m_StateConstantArray[machine.m_CurrentStateIndex]->m_Loop;
    // A state that does not loop passes each time once, so a target before the start can no longer
    // be reached.
    if (!loop && targetNormalizedTime < start)
        return;
    m_MatchWeightMask = weightMask;
    m_MatchStartTime = start;
    m_MatchPosition = position;
    const float lengthSquared = rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
    // An all-zero rotation cannot be normalised, so the default rotation is used instead.
    m_MatchRotation = lengthSquared > 0.0f ? rotation : Quaternionf();
    m_TargetIndex = target;
    m_TargetTime = targetNormalizedTime + whole;
    // In a looping state a target that has gone by is taken in the next loop: at 2.3 a target of
    // 0.2 is first 2.2 and becomes 3.2.
    if (start > m_TargetTime)
        m_TargetTime += 1.0f;
}

// Chooses the body part whose place CacheHumanTargets reports, without steering toward it. It is
// refused during a match because both use the same index and time.
void Animator::SetTarget(int target, float targetNormalizedTime)
{
    if (target < 0 || target > 5)
    {
        ErrorString("Invalid Target Index");
        return;
    }
    if (!IsBound())
        return;
    if (IsMatchingTarget())
    {
        ErrorString("Calling Animator::SetTarget while already Matching Target does not have any effect");
        return;
    }
    m_TargetIndex = target;
    m_TargetTime = targetNormalizedTime;
}

// Completing is only asked for here. A MatchTargetStep at or after the start time then takes the
// whole error at once, aimed at where the body part is in the present pose. Without completion the
// match simply stops, keeping the corrections made so far.
void Animator::InterruptMatchTarget(bool completeMatch)
{
    if (completeMatch)
        m_CompleteMatch = true;
    else
        m_MatchStartTime = -1.0f;
}

// The version for callers from outside, which logs a bad layer index. The constant is written only
// when a machine is returned, so test the result before using it.
const kinetra::StateMachineMemory* Animator::LayerMachine(int layer, const kinetra::StateMachineConstant** constant) const
{
    if (!ValidateLayerIndex(layer))
        return nullptr;
    const kinetra::StateMachineMemory* machine = LayerMachineMemory(layer);
    if (machine != nullptr && constant != nullptr)
        *constant = m_ControllerConstant->m_StateMachineArray[m_ControllerConstant->m_HumanLayerArray[layer]->m_StateMachineIndex].Get();
    return machine;
}

// Gives null for anything out of range without logging, which suits the evaluation job that calls
// it through MatchTargetStep.
const kinetra::StateMachineMemory* Animator::LayerMachineMemory(int layer) const
{
    if (!IsBound() || layer < 0 || layer >= GetLayerCount() || UInt32(layer) >= m_ControllerConstant->m_LayerCount)
        return nullptr;
    const UInt32 index = m_ControllerConstant->m_HumanLayerArray[layer]->m_StateMachineIndex;
    if (index >= m_ControllerMemory->m_StateMachineCount || index >= m_ControllerConstant->m_StateMachineCount)
        return nullptr;
    return m_ControllerMemory->m_StateMachineMemory[index].Get();
}

std::string Animator::GetLayerName(int layer) const
{
    if (!ValidateLayerIndex(layer))
        return std::string();
    AnimatorController* controller = dynamic_cast<AnimatorController*>(GetRuntimeAnimatorController());
    return controller != nullptr ? controller->StringFromID(m_ControllerConstant->m_HumanLayerArray[layer]->m_Binding) : std::string();
}

bool Animator::IsInTransition(int layer) const
{
    const kinetra::StateMachineMemory* machine = LayerMachine(layer, nullptr);
    return machine != nullptr && machine->m_InTransition;
}

// The next state exists only during a transition, so asking for it at other times gives false and
// leaves info unchanged. The IDs are returned as signed integers, and the normalised time keeps
// counting past 1 when the state loops.
bool Animator::GetAnimatorStateInfo(int layer, bool current, StateInfo& info) const
{
    const kinetra::StateMachineConstant* constant = nullptr;
    const kinetra::StateMachineMemory* machine = LayerMachine(layer, &constant);
    if (machine == nullptr)
        return false;
    UInt32 state;
    if (current)
        state = machine->m_CurrentStateIndex;
    else if (machine->m_InTransition)
        state = machine->m_NextStateIndex;
    else
        return false;
    if (state >= machine->m_StateMemoryCount || state >= constant->m_StateConstantCount)
        return false;
    const kinetra::StateConstant& stateConstant = *constant->m_StateConstantArray[state];
    const kinetra::StateMemory& memory = *machine->m_StateMemoryArray[state];
    info.name = int(stateConstant.m_ID);
    info.normalizedTime = memory.m_PreviousTime;
    info.length = memory.m_Duration;
    info.tag = int(stateConstant.m_TagID);
    info.loop = stateConstant.m_Loop ? 1 : 0;
    return true;
}

bool Animator::GetAnimatorTransitionInfo(int layer, TransitionInfo& info) const
{
    const kinetra::StateMachineConstant* constant = nullptr;
    const kinetra::StateMachineMemory* machine = LayerMachine(layer, &constant);
    if (machine == nullptr || !machine->m_InTransition || machine->m_CurrentStateIndex >= constant->m_StateConstantCount)
        return false;
    // Transitions are looked up from the current state, the one being left; the next state becomes
    // current only when the transition ends.
    const kinetra::TransitionConstant* transition =
        kinetra::GetTransitionConstant(*constant, *constant->m_StateConstantArray[machine->m_CurrentStateIndex], machine->m_TransitionId);
    if (transition == nullptr)
        return false;
    info.name = int(transition->m_ID);
    info.userName = int(transition->m_UserID);
    info.normalizedTime = machine->m_TransitionTime;
    return true;
}

// Lists the clips that play in a state with their share of the layer, from the outputs of the last
// evaluation. False means the layer is not usable; true with an empty list means nothing is
// playing there, as for the next state outside a transition.
bool Animator::GetAnimationClipState(int layer, bool current, std::vector<ClipWeight>& clips) const
{
    clips.clear();
    const kinetra::StateMachineMemory* machine = LayerMachine(layer, nullptr);
    if (machine == nullptr)
        return false;
    if (!current && !machine->m_InTransition)
        return true;
    const kinetra::HumanLayerConstant& layerConstant = *m_ControllerConstant->m_HumanLayerArray[layer];
    const kinetra::StateMachineOutput& output = *m_ControllerWorkspace->m_StateMachineOutput[layerConstant.m_StateMachineIndex];
    const kinetra::StateOutput& state = current ? output.m_Current : output.m_Next;
    // At a blend factor of 0.25 the current state counts 0.75 and the next 0.25, so a motion of
    // weight 0.5 is reported as 0.375 or 0.125.
    const float factor = current ? 1.0f - output.m_BlendFactor : output.m_BlendFactor;
    if (state.m_MotionOutputs == nullptr || layerConstant.m_StateMachineMotionSetIndex >= output.m_MotionSetCount)
        return true;
    // Motion indices count from the start of their layer, while the clip list runs through the
    // layers in order. If layer 0 has 3 leaves, motion 1 of layer 1 is entry 4.
    UInt32 first = 0;
    for (int earlier = 0; earlier < layer; ++earlier)
        first += kinetra::GetLayerLeafCount(*m_ControllerConstant, UInt32(earlier));
    const std::vector<PPtr<AnimationClip>>& list = GetRuntimeAnimatorController()->GetAnimationClips();
    const kinetra::MotionOutput& motions = state.m_MotionOutputs[layerConstant.m_StateMachineMotionSetIndex];
    for (UInt32 i = 0; i < motions.m_ClipCount; ++i)
    {
        const UInt32 entry = first + UInt32(motions.m_MotionIndex[i]);
        ClipWeight clip;
        // An entry past the end of the list is still reported with its weight, but with ID 0 for
        // no clip.
        clip.clipInstanceID = entry < list.size() ? list[entry].GetInstanceID() : 0;
        clip.weight = factor * motions.m_Weight[i];
        clips.push_back(clip);
    }
    return true;
}
