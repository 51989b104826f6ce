#pragma once
// The component that drives a game object's transform hierarchy from an avatar (its skeleton)
// and a controller (layers of state machines playing clips). It binds the two assets to the
// hierarchy, owns the per-animator kinetra records, and is advanced by the animator passes of
// the player loop as one job per animator.
#include <memory>
#include <string>
#include <vector>

#include "External/kinetra/layers/GenericLayers.h"
#include "External/kinetra/layers/HumanLayers.h"
#include "Runtime/Animation/AnimatorRecorder.h"
#include "Runtime/Animation/KinetraAllocator.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class Avatar;
struct ClipMuscleConstant;
class RuntimeAnimatorController;
class Transform;
namespace kinetra
{
struct AvatarMemory;
}
class Renderer;
struct AnimatorClipView;

enum AnimatorCullingMode
{
    kAnimatorAlwaysAnimate = 0,
    kAnimatorCullBasedOnRenderers = 1,
};

// Results of the parameter operations.
enum AnimatorParameterResult
{
    kParameterOK = 0,
    kParameterTypeMismatch = 1,
    kParameterNotFound = 2,
    kParameterNotBound = 3,
    kParameterDrivenByCurve = 4,
    kParameterRefusedInPlayback = 5,
};

class Animator : public Behaviour
{
    REGISTER_DERIVED_CLASS(Animator, Behaviour, 95)
    DECLARE_OBJECT_SERIALIZE()

public:
    Animator(MemLabelId label, ObjectCreationMode mode);
    ~Animator() override;

    static void InitializeClass();
    static void CleanupClass();

    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;
    void JoinManager() override;
    void LeaveManager() override;

    // --- assets and settings ---
    Avatar* GetAvatar() const;
    void SetAvatar(Avatar* avatar);
    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    // Only controllers derived from AnimatorController are taken; others are ignored.
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);
    int GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int mode);
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool animatePhysics);
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    bool GetLogWarnings() const { return m_LogWarnings; }
    void SetLogWarnings(bool log) { m_LogWarnings = log; }
    bool IsInManagerList() const { return m_NormalIndex != -1 || m_PhysicsIndex != -1; }
    bool IsBound() const { return m_AvatarMemory != nullptr && m_ControllerMemory != nullptr && m_Workspace != nullptr; }
    bool IsVisible() const { return m_Visible; }
    // Bound to an avatar with a human skeleton: its layers play in muscle space.
    bool IsHuman() const { return m_HumanWorkspace != nullptr; }
    // Whether a skeleton mask limits the layer (a mask of every node at full weight is none).
    bool IsLayerMasked(int layer) const
    {
        return layer >= 0 && UInt32(layer) < m_Clips.m_LayerCount && m_Clips.m_Masks != nullptr && m_Clips.m_Masks[layer] != nullptr;
    }

    // --- binding ---
    void BindAvatarAndController();
    void ClearBindings();
    void UpdateManagerMembership();
    void CollectRenderers();
    void OnTransformChanged(int changeBits);
    // Node index bound to each transform instance ID, in binding order (node 0 first).
    const std::vector<int>& GetBoundTransforms() const { return m_BoundTransforms; }
    const std::vector<int>& GetBoundNodes() const { return m_BoundNodes; }

    // --- results ---
    Vector3f GetDeltaPosition() const { return m_DeltaPosition; }
    Quaternionf GetDeltaRotation() const { return m_DeltaRotation; }
    float GetGravityWeight() const { return m_Output.m_GravityWeight; }
    int GetLayerCount() const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // --- parameters (identifiers are CRC-32 of the names) ---
    int SetFloat(UInt32 id, float value);
    int GetFloat(UInt32 id, float& value) const;
    int SetInteger(UInt32 id, int value);
    int GetInteger(UInt32 id, int& value) const;
    int SetBool(UInt32 id, bool value);
    int GetBool(UInt32 id, bool& value) const;
    int SetVector(UInt32 id, const Vector4f& value);
    int GetVector(UInt32 id, Vector4f& value) const;
    int SetQuaternion(UInt32 id, const Quaternionf& value);
    // A failed query gives the identity: the zero value it starts from has no direction.
    int GetQuaternion(UInt32 id, Quaternionf& value) const;
    // kParameterDrivenByCurve when a clip curve drives the parameter, else kParameterOK (or why not).
    int IsParameterControlledByCurve(UInt32 id) const;
    // Moves the float parameter towards value with the damper's time constant.
    int SetFloatDamped(UInt32 id, float value, float dampTime, float deltaTime);
    // The warning of a failed access (through ReportWarning), naming the parameter or its hash.
    void ReportParameterError(int result, const std::string& name) const;
    void ReportParameterErrorByID(int result, UInt32 id) const;

    // --- state queries ---
    struct StateInfo
    {
        int name = 0;
        float normalizedTime = 0.0f;
        float length = 0.0f;
        int tag = 0;
        int loop = 0;
    };
    struct TransitionInfo
    {
        int name = 0;
        int userName = 0;
        float normalizedTime = 0.0f;
    };
    struct ClipWeight
    {
        int clipInstanceID = 0;
        float weight = 0.0f;
    };
    std::string GetLayerName(int layer) const;
    bool IsInTransition(int layer) const;
    // The current state, or the next one while in transition; false when there is none.
    bool GetAnimatorStateInfo(int layer, bool current, StateInfo& info) const;
    // The clips of the current or the next state with their weights (none for the next state
    // outside a transition).
    bool GetAnimationClipState(int layer, bool current, std::vector<ClipWeight>& clips) const;
    // The running transition of the layer's state machine; false outside a transition.
    bool GetAnimatorTransitionInfo(int layer, TransitionInfo& info) const;

    // --- the avatar's root in world space, pivot and match target ---
    Vector3f GetRootPosition() const;
    void SetRootPosition(const Vector3f& position);
    Quaternionf GetRootRotation() const;
    void SetRootRotation(const Quaternionf& rotation);
    float GetPivotWeight() const;
    // 1 for a generic or unbound animator.
    float GetHumanScale() const;
    // A human's body root in the pose the IK reads; a generic avatar's (get only) the mean of its
    // animated nodes near the root and its root node's world rotation.
    Vector3f GetBodyPosition();
    void SetBodyPosition(const Vector3f& position);
    Quaternionf GetBodyRotation() const;
    void SetBodyRotation(const Quaternionf& rotation);
    // The height of the foot bone above the sole; 0 for a generic or unbound animator.
    float GetFeetBottomHeight(bool left) const;
    // The transform bound to a human bone (the scripts' bone numbering); null when the bone is
    // unmapped or its node has no bound transform.
    Transform* GetBoneTransform(int humanBone) const;
    // The human passes' settings, kept in the avatar input: a generic or unbound animator answers
    // 0 and false and ignores the setters (a new binding starts from the input's defaults).
    float GetFeetPivotActive() const;
    void SetFeetPivotActive(float weight);
    bool GetStabilizeFeet() const;
    void SetStabilizeFeet(bool stabilize);
    bool GetLayersAffectMassCenter() const;
    void SetLayersAffectMassCenter(bool affect);
    Vector3f GetPivotPosition() const { return m_PivotPosition; }
    Vector3f GetTargetPosition() const { return m_TargetPosition; }
    Quaternionf GetTargetRotation() const { return m_TargetRotation; }
    // The next evaluation starts the first state machine's current state at this normalized time.
    void ForceStateNormalizedTime(float time);
    // Whether the transform is one the animator writes (or its own).
    bool IsControlled(const Transform& transform) const;

    // --- IK goals (0 left foot, 1 right foot, 2 left hand, 3 right hand) and look-at ---
    void SetIKPosition(int goal, const Vector3f& position);
    Vector3f GetIKPosition(int goal) const;
    void SetIKRotation(int goal, const Quaternionf& rotation);
    Quaternionf GetIKRotation(int goal) const;
    void SetIKPositionWeight(int goal, float weight);
    float GetIKPositionWeight(int goal) const;
    void SetIKRotationWeight(int goal, float weight);
    float GetIKRotationWeight(int goal) const;
    void SetLookAtPosition(const Vector3f& position);
    // Clamp, body, head and eyes weights, in the order the IK pass keeps them.
    void SetLookAtWeights(float clamp, float body, float head, float eyes);
    Vector4f GetLookAtWeights() const;

    // --- target matching (targets: 0 root, 1 body, 2 to 5 feet and hands) ---
    void MatchTarget(const Vector3f& position, const Quaternionf& rotation, int target, const Vector4f& weightMask,
                     float startNormalizedTime, float targetNormalizedTime);
    void SetTarget(int target, float targetNormalizedTime);
    void InterruptMatchTarget(bool completeMatch);
    bool IsMatchingTarget() const { return m_MatchStartTime >= 0.0f; }
    float GetMatchStartTime() const { return m_MatchStartTime; }
    int GetTargetIndex() const { return m_TargetIndex; }
    float GetTargetTime() const { return m_TargetTime; }

    // --- recorder (mode 0 none, 1 playback, 2 record) ---
    enum RecorderMode
    {
        kRecorderNone = 0,
        kRecorderPlayback = 1,
        kRecorderRecord = 2,
    };
    int GetRecorderMode() const { return m_RecorderMode; }
    void StartRecording(int frameCount);
    void StopRecording();
    void StartPlayback();
    void StopPlayback();
    float GetPlaybackTime() const;
    void SetPlaybackTime(float time);
    float GetRecorderStartTime() const { return m_Recorder.GetStartTime(); }
    float GetRecorderStopTime() const { return m_Recorder.GetStopTime(); }
    const AnimatorRecorder& GetRecorder() const { return m_Recorder; }
    // Replaces the animator's lasting state with the recorded frame found for the time; the next
    // evaluation advances by what lies between the frame and the time.
    void PlaybackAt(float time);

    // When logWarnings is set, logs the text as a warning naming this animator.
    void ReportWarning(const std::string& text) const;

    // Both passes (or either) over the given animators: evaluation as one job group, root motion
    // on this thread, then write-back as another job group.
    static void UpdateAnimators(Animator* const* animators, size_t count, float deltaTime, bool evaluate, bool output);
    void Update(float deltaTime) { Animator* self = this; UpdateAnimators(&self, 1, deltaTime, true, true); }

private:
    friend struct AnimatorJobs;
    struct BoundClip;

    bool EnsureBound();
    bool BindSkeleton(const kinetra::AvatarConstant& avatar, const Avatar& asset);
    void BindController(const kinetra::ControllerConstant& constant);
    void BindClips(const kinetra::ControllerConstant& constant);
    // The clip's curves named by its additional-curve list that match a float parameter: the
    // parameter is then driven by the clip.
    void BindParameterCurves(const ClipMuscleConstant& data, const kinetra::ControllerConstant& constant, BoundClip& bound);
    void ClearClipBindings();
    void MakeMemoryContiguous(const Vector3f& position, const Quaternionf& rotation);
    // Playback, or recording with a negative speed: the recording drives the animator.
    bool IsDrivenByRecording() const
    {
        return m_RecorderMode == kRecorderPlayback || (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f);
    }
    void RecordFrame(float deltaTime);
    void PrepareInput(float deltaTime);
    void EvaluateController();
    void ApplyRootMotion();
    // The bound transforms' objects, found once a binding is made and each one's entry cleared by
    // its destruction event: the write-back jobs read them without the ID map.
    void WatchBoundTransforms();
    void UnwatchBoundTransforms();
    static void OnBoundTransformEvent(void* userData, void* sender, int eventType);
    void WriteBack();
    // Human avatars' output steps: the pose onto the human skeleton (and the foot goals), the IK
    // pass and the skeleton onto the avatar's nodes, and the call of the scripts' IK for a layer.
    void CreateHumanRecords(const kinetra::AvatarConstant& avatar, const kinetra::ControllerConstant& constant);
    void DestroyHumanRecords();
    // Human avatars, in the evaluation job: moves the avatar toward the match target.
    void MatchTargetStep();
    // The world-space target and pivot of the last evaluation, kept for the scripts.
    void CacheHumanTargets();
    void RetargetHuman();
    void RunHumanIK();
    void CallAnimatorIK(int layer);
    void NotifyTransformsChanged();
    static void OnRendererEvent(void* userData, void* sender, int eventType);
    void OnVisibilityChanged(bool visible);
    const kinetra::ValueConstant* FindParameter(UInt32 id, int& position) const;
    // type 0 float, 1 int, 2 bool, 3 vector; the slot when the result is kParameterOK.
    int AccessParameter(UInt32 id, int type, bool write, void*& slot) const;
    bool ValidateLayerIndex(int layer) const;
    bool ValidateGoalIndex(int goal) const;
    const kinetra::StateMachineMemory* LayerMachine(int layer, const kinetra::StateMachineConstant** constant) const;
    // The same without the error of a bad index (null then).
    const kinetra::StateMachineMemory* LayerMachineMemory(int layer) const;

    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    int m_CullingMode = kAnimatorCullBasedOnRenderers;
    bool m_ApplyRootMotion = true;
    bool m_AnimatePhysics = false;

    int m_NormalIndex = -1;
    int m_PhysicsIndex = -1;
    bool m_Visible = false;
    float m_Speed = 1.0f;
    bool m_LogWarnings = true;
    float m_DeltaTime = 0.0f;

    kinetra::memory::KinetraAllocator m_Allocator;
    const kinetra::AvatarConstant* m_AvatarConstant = nullptr;
    const kinetra::ControllerConstant* m_ControllerConstant = nullptr;
    kinetra::ControllerMemory* m_ControllerMemory = nullptr;
    kinetra::ControllerWorkspace* m_ControllerWorkspace = nullptr;
    kinetra::GenericWorkspace* m_Workspace = nullptr;
    kinetra::SkeletonPose* m_OutputPose = nullptr;
    kinetra::GenericOutput m_Output;
    // Human avatars: the layers' scratch and the records of the retarget, IK and write-back
    // (all or none).
    kinetra::HumanWorkspace* m_HumanWorkspace = nullptr;
    kinetra::AvatarInput* m_AvatarInput = nullptr;
    kinetra::AvatarWorkspace* m_AvatarWorkspace = nullptr;
    kinetra::AvatarOutput* m_AvatarOutput = nullptr;
    // Within one output pass: whether the next IK job runs, and whether the next write-back does.
    bool m_IKRequest = false;
    bool m_WriteBackRequest = false;
    kinetra::LayerClipTable m_Clips;
    std::vector<std::unique_ptr<BoundClip>> m_BoundClips;
    // One block: the avatar memory followed by the controller memory it points at.
    kinetra::AvatarMemory* m_AvatarMemory = nullptr;
    size_t m_AvatarMemorySize = 0;

    AnimatorRecorder m_Recorder;
    int m_RecorderMode = kRecorderNone;
    float m_PlaybackDelta = 0.0f;
    float m_PlaybackTime = 0.0f;

    struct Goal
    {
        Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
        Quaternionf rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    Goal m_Goals[4];
    Vector3f m_LookAtPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector4f m_LookAtWeights = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    float m_MatchStartTime = -1.0f;
    Vector3f m_MatchPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_MatchRotation;
    Vector4f m_MatchWeightMask = Vector4f(1.0f, 1.0f, 1.0f, 0.0f);
    bool m_CompleteMatch = false;
    int m_TargetIndex = 0;
    float m_TargetTime = 1.0f;

    bool m_ForceStateTime = false;
    float m_ForceStateTimeValue = 0.0f;
    bool m_InputForceStateTime = false;
    float m_InputStateTime = 0.0f;
    // World-space caches of the last evaluation; a generic avatar has no pivot or match target.
    Vector3f m_PivotPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_TargetPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_TargetRotation;

    Vector3f m_DeltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_DeltaRotation;

    std::vector<int> m_BoundTransforms;
    std::vector<int> m_BoundNodes;
    // m_BoundTransforms' objects (null once destroyed): the jobs may not read the ID map, which
    // another thread may be changing under its mutex.
    std::vector<Transform*> m_WriteBackTransforms;
    std::vector<Renderer*> m_Renderers;
    ListNode<Object> m_AvatarUser;
    ListNode<Object> m_ControllerUser;
};

// The two update lists the player loop walks; they exist between the class's initialisation and
// its cleanup.
struct AnimatorManager
{
    std::vector<Animator*> normal;
    std::vector<Animator*> physics;
};
AnimatorManager* GetAnimatorManagerIfExists();

// The player loop's hooks: each does nothing for an empty list or a zero delta time.
void AnimatorFixedEvaluation(float fixedDeltaTime);
void AnimatorFixedOutput(float fixedDeltaTime);
void AnimatorFrameEvaluation(float deltaTime);
void AnimatorFrameOutput(float deltaTime);
