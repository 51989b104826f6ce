#pragma once
// The compiled state graph of a controller: layers, state machines with states, transitions and
// conditions, blend trees, the parameter table and its defaults. A read-only relocatable blob:
// an array is a count followed by an offset pointer; an array of records holds offset pointers
// to records allocated one by one.
#include <cstdint>

#include "External/kinetra/memory/OffsetPtr.h"
#include "External/kinetra/values/ValueArray.h"

namespace kinetra
{
struct HumanPoseMask
{
    std::uint32_t word0 = 0;
    std::uint32_t word1 = 0;
};

struct SkeletonMaskElement
{
    std::uint32_t m_Index = 0;
    float m_Weight = 0.0f;
};

struct SkeletonMask
{
    std::uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;
};

struct HumanLayerConstant
{
    std::uint32_t m_StateMachineIndex = 0;
    std::uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    std::uint32_t m_Binding = 0;
    std::int32_t m_LayerBlendingMode = 0;
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;
};

// 0 overrides the layers below; any other blending mode adds to them.
inline bool IsAdditiveLayer(const HumanLayerConstant& layer) { return layer.m_LayerBlendingMode != 0; }

struct ConditionConstant
{
    std::uint32_t m_ConditionMode = 1;
    std::uint32_t m_EventID = 0;
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f;
};

struct TransitionConstant
{
    std::uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    std::uint32_t m_DestinationState = 0;
    std::uint32_t m_ID = 0;
    std::uint32_t m_UserID = 0;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_Atomic = true;
};

struct LeafInfoConstant
{
    std::uint32_t m_Count = 0;
    OffsetPtr<std::uint32_t> m_IDArray;
    std::uint32_t m_IndexOffset = 0;
};
static_assert(sizeof(LeafInfoConstant) == 16);

struct Vector2f
{
    float x = 0.0f;
    float y = 0.0f;
};

struct MotionNeighborList
{
    std::uint32_t m_Count = 0;
    OffsetPtr<std::uint32_t> m_NeighborArray;
};
static_assert(sizeof(MotionNeighborList) == 12);

struct Blend1dDataConstant
{
    std::uint32_t m_ChildCount = 0;
    OffsetPtr<float> m_ChildThresholdArray;
};

struct Blend2dDataConstant
{
    std::uint32_t m_ChildPositionCount = 0;
    OffsetPtr<Vector2f> m_ChildPositionArray;
    std::uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    std::uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<Vector2f> m_ChildPairVectorArray;
    std::uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    std::uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;
};

constexpr std::uint32_t kNoClipID = 0xFFFFFFFFu;

enum BlendType : std::uint32_t
{
    kBlend1D = 0,
    kBlendSimpleDirectional2D = 1,
    kBlendFreeformDirectional2D = 2,
    kBlendFreeformCartesian2D = 3,
};

struct BlendTreeNodeConstant
{
    std::uint32_t m_BlendType = 0;
    std::uint32_t m_BlendEventID = 0xFFFFFFFFu;
    std::uint32_t m_BlendEventYID = 0xFFFFFFFFu;
    std::uint32_t m_ChildCount = 0;
    OffsetPtr<std::uint32_t> m_ChildIndices;
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    std::uint32_t m_ClipID = kNoClipID;
    float m_Duration = 0.0f;
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;
};

struct BlendTreeConstant
{
    std::uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;
    OffsetPtr<ValueArrayConstant> m_BlendEventArrayConstant;
};

struct StateConstant
{
    std::uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    // The motion-set count, shared by the two arrays after it.
    std::uint32_t m_MotionSetCount = 0;
    OffsetPtr<std::int32_t> m_BlendTreeConstantIndexArray;
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    std::uint32_t m_BlendTreeConstantCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    std::uint32_t m_ID = 0;
    std::uint32_t m_TagID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_Loop = false;
    bool m_Mirror = false;
};

struct StateMachineConstant
{
    std::uint32_t m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    std::uint32_t m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    std::uint32_t m_DefaultState = 0;
    std::uint32_t m_MotionSetCount = 0;
};

struct ControllerConstant
{
    std::uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<HumanLayerConstant>> m_HumanLayerArray;
    std::uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;
};

// Element i of an array of records (the records themselves are never null once read).
template <class T>
T& RecordAt(const OffsetPtr<OffsetPtr<T>>& array, std::uint32_t i)
{
    return *array[i].Get();
}

// The largest number of leaves a tree can list at once (walks the nodes without recursion).
std::uint32_t GetBlendTreeMaxLeafCount(const BlendTreeConstant& tree);
}
