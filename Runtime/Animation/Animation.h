#pragma once
// The legacy animation component: the clips of a game object, one state per clip, and the
// playing, cross-fading, queueing, blending and sampling of them into the hierarchy.
#include <set>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Scene/Behaviour.h"

class Renderer;
class Material;
struct CullingParameters;

// The renderer's own copy of the material in the slot (made on first use), or null when the slot
// is outside the renderer's materials or holds none.
Material* GetBoundMaterial(int materialIndex, Renderer& renderer);
// A float, bool (true beyond +-0.001) or blend-shape binding's value.
void WriteFieldValue(const CurveBinding& binding, float value);
// A material binding's value: a float property, or one component of a colour or of a texture's
// scale and offset.
void WriteMaterialValue(const CurveBinding& binding, Material& material, float value);
// A sampled rotation made unit length; a near-zero one becomes the identity.
Quaternionf NormalizeOrIdentity(const Quaternionf& q);

enum PlayMode
{
    kStopSameLayer = 0,
    kStopAll = 4,
};

enum AnimationCullingType
{
    kCulling_AlwaysAnimate = 0,
    kCulling_BasedOnRenderers = 1,
    kCulling_BasedOnClipBounds = 2,
    kCulling_BasedOnUserBounds = 3,
};

enum AnimationBlendMode
{
    kBlendModeBlend = 0,
    kBlendModeAdditive = 1,
};

class Animation : public Behaviour
{
    REGISTER_DERIVED_CLASS(Animation, Behaviour, 111)
    DECLARE_OBJECT_SERIALIZE()

public:
    using States = std::vector<AnimationState*>;
    using Animations = std::vector<PPtr<AnimationClip>>;
    using ManagerNode = ListNode<Animation>;
    static constexpr int kMaxBlendingStates = 32;

    struct QueuedState
    {
        int playMode = 0;
        float fadeLength = 0.0f;
        AnimationState* state = nullptr;
    };

    Animation(MemLabelId label, ObjectCreationMode mode);
    ~Animation() override;

    static void InitializeClass();
    static void RegisterFieldRenames();

    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;
    void JoinManager() override;
    void LeaveManager() override;

    // --- playing ---
    bool Play(const std::string& name, int playMode);
    void Play(AnimationState& state, int playMode);
    bool PlayDefaultAnimation(int playMode);
    void CrossFade(const std::string& name, float fadeLength, int playMode);
    void CrossFade(AnimationState& state, float fadeLength, int playMode, bool clearQueue);
    void Blend(const std::string& name, float targetWeight, float fadeLength);
    void Blend(AnimationState& state, float targetWeight, float fadeLength);
    AnimationState* CrossFadeQueued(const std::string& name, float fadeLength, int queueMode, int playMode);
    AnimationState* CrossFadeQueued(AnimationState& state, float fadeLength, int queueMode, int playMode);
    void Stop(const std::string& name);
    void StopAll();
    void Rewind(const std::string& name);
    void RewindAll();
    // Samples the enabled states at their current times; nothing advances, no event fires.
    void Sample();
    bool IsPlaying() const;
    bool IsPlayingByName(const std::string& name) const;

    // --- states and clips ---
    AnimationState* GetState(const std::string& name);
    AnimationState* GetStateForClip(const AnimationClip* clip);
    void BuildStates();
    States& GetStates() { return m_States; }
    void AddClip(AnimationClip& clip, const std::string& newName, int firstFrame, int lastFrame, bool addLoopFrame);
    void RemoveClip(AnimationClip& clip);
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return int(m_Animations.size()); }
    const Animations& GetClips() const { return m_Animations; }
    void SetClips(const Animations& clips) { m_Animations = clips; }
    void SyncLayer(int layer) { m_SyncedLayers.insert(layer); }

    // --- settings ---
    PPtr<AnimationClip> GetClip() const { return m_Animation; }
    void SetClip(PPtr<AnimationClip> clip) { m_Animation = clip; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int wrapMode);
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool animatePhysics);
    int GetCullingType() const { return m_CullingType; }
    void SetCullingType(int cullingType);
    const AABB& GetUserAABB() const { return m_UserAABB; }
    void SetUserAABB(const AABB& bounds) { m_UserAABB = bounds; }
    const AABB& GetClipBounds() const { return m_ClipBounds; }

    // --- driven by the manager and the culling ---
    void UpdateAnimation(double time);
    void SetVisible(bool visible);
    void SetVisibleByCulling(bool visible) { SetVisible(visible); }
    bool IsVisible() const { return m_IsVisible; }
    AABB GetWorldCullingBounds() const;
    AABB ComputeClipBounds() const;
    void SetupRendererCulling();
    void RecheckVisibility();
    static void OnRendererEvent(void* userData, void* sender, int eventType);
    // The components culled by bounds; the cameras' culling marks the ones they see.
    static List<Animation>& GetBoundsCullingList();
    bool GetSeenThisFrame() const { return m_SeenThisFrame; }
    void SetSeenThisFrame(bool seen) { m_SeenThisFrame = seen; }
    // Hides every listed component no camera saw since the last call; clears the marks.
    static void ResetBoundsCullingVisibility();
    // A camera's cull: each listed animation not seen yet this frame whose bounds it sees becomes
    // visible and is marked seen.
    static void CullBoundsCulledAnimations(const CullingParameters& parameters);
    bool IsInManager() const { return m_ManagerNode.IsInList(); }

    // --- sampling ---
    void SampleInternal();
    const std::vector<CurveBinding>& GetCurveBindings() const { return m_CurveBindings; }

private:
    bool CheckClipIsLegacy(AnimationClip& clip);
    int WrapModeFor(const AnimationClip& clip) const { return clip.GetWrapMode() != 0 ? clip.GetWrapMode() : m_WrapMode; }
    AnimationState* CloneState(AnimationState& state);
    void ProcessQueue(bool& sampleNeeded);
    void GetQueueRemainingTimes(int layer, float& allLayers, float& sameLayer) const;
    void RemoveQueuedClone(size_t index);
    void SyncLayerStates(int layer);
    void DeleteState(size_t index);
    void DeleteRetiredStates();
    void ReportNotAttached(const std::string& name);
    void ReportNotFound(const std::string& name);
    void RemoveRendererCallbacks();
    void ClearBindings();

    void ValidateBindings();
    void RebuildBindings();
    void SortStates();
    bool BuildBlendingStates();
    void BlendMasked();
    void BlendGeneric();
    void BlendAdditive();
    void SendTransformChanged();
    // Writes a blended value; float-kind targets are awakened when the writer moves on.
    void WriteFloat(const CurveBinding& binding, float value, Object*& pendingAwake);
    void WriteRotation(const CurveBinding& binding, Quaternionf value);
    void WriteVector(const CurveBinding& binding, const Vector3f& value);

    // persistent
    PPtr<AnimationClip> m_Animation;
    Animations m_Animations;
    int m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    int m_CullingType = kCulling_AlwaysAnimate;
    AABB m_UserAABB{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};

    // run time
    bool m_IsVisible = false;
    std::vector<Transform*> m_TopAnimatedTransforms;
    int m_AnimatedChannelMask = 0;
    std::vector<Renderer*> m_CullingRenderers;
    std::vector<CurveBinding> m_CurveBindings;
    std::vector<MaterialSlotBinding> m_MaterialSlots;
    States m_States;
    // States removed while the update runs their events (a handler's RemoveClip or AddClip of
    // the same name): deleted once the update is done with them.
    States m_RetiredStates;
    int m_StateUpdates = 0;
    AnimationState* m_BlendingStates[kMaxBlendingStates] = {};
    int m_BlendingStateCount = 0;
    UInt32 m_RebuildFlags = 0;
    ManagerNode m_ManagerNode;
    std::set<int> m_SyncedLayers;
    std::vector<QueuedState> m_QueuedStates;
    AABB m_ClipBounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    ManagerNode m_CullingNode;
    bool m_SeenThisFrame = false;
};
