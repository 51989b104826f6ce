#pragma once
// The legacy animation clip: keyframed curves for transforms' local rotation, position and scale
// and for float properties of components and scripts, time-ordered events, a sample rate, a wrap
// mode, local bounds and the animator's compiled data. The states that play a clip are linked
// into its state list and hear of its changes through the clip-changed hook.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Filters/Mesh/MeshTypes.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Serialize/PPtr.h"

class AnimationState;
class MonoScript;
class CompressedAnimationCurve;

struct QuaternionCurve
{
    std::string path;
    AnimationCurveQuat curve;
    int hash = 0;  // the binding key's hash once computed; never stored

    static const char* GetTypeString() { return "QuaternionCurve"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

struct Vector3Curve
{
    std::string path;
    AnimationCurveVec3 curve;
    int hash = 0;

    static const char* GetTypeString() { return "Vector3Curve"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

struct FloatCurve
{
    std::string path;
    std::string attribute;   // the property path inside the component
    int classID = 0;         // the animated component's class; 114 for scripts
    PPtr<MonoScript> script; // the animated script's class, for class 114
    AnimationCurve curve;
    int hash = 0;

    static const char* GetTypeString() { return "FloatCurve"; }
    static constexpr bool kMightContainPPtr = true;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
    std::string data;  // the string parameter
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    int messageOptions = 0;
    AnimationState* stateSender = nullptr;  // the state firing the event, during its delivery only

    static const char* GetTypeString() { return "AnimationEvent"; }
    static constexpr bool kMightContainPPtr = true;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

class AnimationClip : public Motion
{
    REGISTER_DERIVED_CLASS(AnimationClip, Motion, 74)
    DECLARE_OBJECT_SERIALIZE()

public:
    using QuaternionCurves = std::vector<QuaternionCurve>;
    using Vector3Curves = std::vector<Vector3Curve>;
    using FloatCurves = std::vector<FloatCurve>;
    using Events = std::vector<AnimationEvent>;
    using StateNode = ListNode<AnimationState>;
    using StateList = List<AnimationState>;
    // Told of every change of a clip (null while the clip is destroyed) with its state list.
    using DidModifyClipCallback = void (*)(AnimationClip* clip, StateList& states);

    static constexpr int kLegacyAnimationType = 1;
    static constexpr int kHumanoidAnimationType = 3;

    AnimationClip(MemLabelId label, ObjectCreationMode mode);
    ~AnimationClip() override;

    static void RegisterFieldRenames();
    static void SetDidModifyClipCallback(DidModifyClipCallback callback) { s_DidModifyClipCallback = callback; }

    void AwakeFromLoad(int awakeMode) override;

    // (first, last) time over every curve and event; (0, 1) for a clip with neither.
    std::pair<float, float> GetRange();
    // Adds, merges into or (with a null curve) removes the curve of one property. script is the
    // instance ID of the animated MonoScript for class 114, else 0.
    void SetCurve(const std::string& relativePath, int classID, int script, const std::string& attribute,
                  const AnimationCurve* curve);
    void ClearCurves();
    void EnsureQuaternionContinuity();
    // Stores a copy in time order, before events of the same time.
    void AddEvent(const AnimationEvent& event);
    // The compiled data when it holds curves, else null.
    const ClipMuscleConstant* GetCompiledClipData() const;
    UInt32 GetMuscleClipSize() const { return m_MuscleClipSize; }
    // Replaces the compiled data (the animator compiler's form of the clip) and tells the users.
    void SetCompiledClipData(std::unique_ptr<ClipMuscleConstant> data);
    bool IsHumanClip() const { return m_AnimationType == kHumanoidAnimationType; }
    // Tells the users, drops the cached range and calls the clip-changed hook.
    void ReportChange();

    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int wrapMode) { m_WrapMode = wrapMode; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    int GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int type) { m_AnimationType = type; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }
    Events& GetEvents() { return m_Events; }
    const Events& GetEvents() const { return m_Events; }
    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    StateList& GetStateList() { return m_States; }

private:
    // The muscle data exists from the first transfer on.
    ClipMuscleConstant& PrepareMuscleClip();
    void CompressRotationCurves(std::vector<CompressedAnimationCurve>& compressed);
    void DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed);
    // Merges or removes one component curve of a transform channel; false when nothing changed.
    template <class Curves>
    bool SetTransformCurve(Curves& curves, const std::string& path, const std::string& attribute, const char* channel,
                           int componentCount, const char* removalMessage, const AnimationCurve* curve);

    static DidModifyClipCallback s_DidModifyClipCallback;

    StateList m_States;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    int m_WrapMode = 0;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    Events m_Events;
    int m_AnimationType = kLegacyAnimationType;
    std::unique_ptr<ClipMuscleConstant> m_MuscleClip;
    UInt32 m_MuscleClipSize = 0;
    std::pair<float, float> m_CachedRange;
    AABB m_Bounds{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
};

// Copies the curves of source between times a and b into destination (records that copy
// nothing are left out), adding a loop frame one sample after the range's end when asked.
void CopyClipCurvesInRange(AnimationClip& source, AnimationClip& destination, float a, float b, bool addLoopFrame);
