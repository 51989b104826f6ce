#pragma once
// The animator's compiled form of a clip, which legacy animation only stores, reads and writes.
// Offset pointers of the stored form are targets held by value here: every transfer creates the
// target when it is missing, so after the first transfer they always exist.
#include <cstddef>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/SerializeTraits.h"

#define KORVA_MUSCLE_RECORD(TypeName)                              \
    static const char* GetTypeString() { return #TypeName; }       \
    static constexpr bool kMightContainPPtr = false;               \
    template <class TransferFunction>                              \
    void Transfer(TransferFunction& transfer)

struct float4
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    KORVA_MUSCLE_RECORD(float4)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

struct xform
{
    float4 t;
    float4 q{0.0f, 0.0f, 0.0f, 1.0f};
    float4 s{1.0f, 1.0f, 1.0f, 1.0f};
    KORVA_MUSCLE_RECORD(xform)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};

// An array of fixed capacity stored as its full count and elements. Reading takes the first
// min(count, capacity) elements; elements beyond the stored count keep their values and stored
// elements beyond the capacity are read and dropped.
template <class T, size_t N>
class StaticArray
{
public:
    using value_type = T;
    T elements[N] = {};

    size_t size() const { return N; }
    T* begin() { return elements; }
    T* end() { return elements + N; }
    const T* begin() const { return elements; }
    const T* end() const { return elements + N; }
    T& operator[](size_t i) { return elements[i]; }
    const T& operator[](size_t i) const { return elements[i]; }
    // The reading protocol of the transfer passes: clear, then one push_back per stored element.
    void clear() { m_ReadCount = 0; }
    void push_back(const T& value)
    {
        if (m_ReadCount < N)
            elements[m_ReadCount] = value;
        ++m_ReadCount;
    }

private:
    size_t m_ReadCount = 0;
};

template <class T, size_t N>
struct SerializeTraits<StaticArray<T, N>>
{
    using value_type = T;
    static const char* GetTypeString() { return "staticvector"; }
    template <class TransferFunction>
    static void Transfer(StaticArray<T, N>& data, TransferFunction& transfer) { transfer.TransferSTLStyleArray(data, kNoTransferFlags); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = 4;
};

// The target of an offset pointer, stored in place of the pointer.
template <class T>
struct OffsetPtr
{
    T data;
};

template <class T>
struct SerializeTraits<OffsetPtr<T>>
{
    static const char* GetTypeString() { return "OffsetPtr"; }
    template <class TransferFunction>
    static void Transfer(OffsetPtr<T>& pointer, TransferFunction& transfer) { transfer.Transfer(pointer.data, "data"); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = 1;
};

struct HumanGoal
{
    xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
    KORVA_MUSCLE_RECORD(HumanGoal)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_WeightT, "m_WeightT");
        transfer.Transfer(m_WeightR, "m_WeightR");
    }
};

struct HandPose
{
    xform m_GrabX;
    StaticArray<float, 20> m_DoFArray;
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;
    KORVA_MUSCLE_RECORD(HandPose)
    {
        transfer.Transfer(m_GrabX, "m_GrabX");
        transfer.Transfer(m_DoFArray, "m_DoFArray");
        transfer.Transfer(m_Override, "m_Override");
        transfer.Transfer(m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(m_InOut, "m_InOut");
        transfer.Transfer(m_Grab, "m_Grab");
    }
};

struct HumanPose
{
    xform m_RootX;
    float4 m_LookAtPosition;
    float4 m_LookAtWeight;
    StaticArray<HumanGoal, 4> m_GoalArray;
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    StaticArray<float, 52> m_DoFArray;
    KORVA_MUSCLE_RECORD(HumanPose)
    {
        transfer.Transfer(m_RootX, "m_RootX");
        transfer.Transfer(m_LookAtPosition, "m_LookAtPosition");
        transfer.Transfer(m_LookAtWeight, "m_LookAtWeight");
        transfer.Transfer(m_GoalArray, "m_GoalArray");
        transfer.Transfer(m_LeftHandPose, "m_LeftHandPose");
        transfer.Transfer(m_RightHandPose, "m_RightHandPose");
        transfer.Transfer(m_DoFArray, "m_DoFArray");
    }
};

struct StreamedClip
{
    DynamicArray<UInt32> data{kMemAnimation};  // the animator's key stream
    UInt32 curveCount = 0;
    KORVA_MUSCLE_RECORD(StreamedClip)
    {
        transfer.Transfer(data, "data");
        transfer.Transfer(curveCount, "curveCount");
    }
};

struct DenseClip
{
    SInt32 m_FrameCount = 0;
    UInt32 m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    DynamicArray<float> m_SampleArray{kMemAnimation};
    KORVA_MUSCLE_RECORD(DenseClip)
    {
        transfer.Transfer(m_FrameCount, "m_FrameCount");
        transfer.Transfer(m_CurveCount, "m_CurveCount");
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_BeginTime, "m_BeginTime");
        transfer.Transfer(m_SampleArray, "m_SampleArray");
    }
};

struct ValueConstant
{
    UInt32 m_ID = 0;
    UInt32 m_TypeID = 0;
    UInt32 m_Type = 6;
    UInt32 m_Index = 0;
    KORVA_MUSCLE_RECORD(ValueConstant)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_TypeID, "m_TypeID");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Index, "m_Index");
    }
};

struct ValueArrayConstant
{
    DynamicArray<ValueConstant> m_ValueArray{kMemAnimation};
    KORVA_MUSCLE_RECORD(ValueArrayConstant) { transfer.Transfer(m_ValueArray, "m_ValueArray"); }
};

struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    OffsetPtr<ValueArrayConstant> m_Binding;
    KORVA_MUSCLE_RECORD(Clip)
    {
        transfer.Transfer(m_StreamedClip, "m_StreamedClip");
        transfer.Transfer(m_DenseClip, "m_DenseClip");
        transfer.Transfer(m_Binding, "m_Binding");
    }
};

struct ValueDelta
{
    float m_Start = 0.0f;
    float m_Stop = 0.0f;
    KORVA_MUSCLE_RECORD(ValueDelta)
    {
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Stop, "m_Stop");
    }
};

struct ClipMuscleConstant
{
    static constexpr size_t kIndexCount = 134;

    ClipMuscleConstant()
    {
        for (SInt32& index : m_IndexArray)
            index = -1;
    }

    HumanPose m_DeltaPose;
    xform m_StartX;
    xform m_LeftFootStartX;
    xform m_RightFootStartX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    StaticArray<SInt32, kIndexCount> m_IndexArray;
    DynamicArray<SInt32> m_AdditionalCurveIndexArray{kMemAnimation};
    DynamicArray<ValueDelta> m_ValueArrayDelta{kMemAnimation};
    bool m_Mirror = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    // The compiled clip holds curves for the animator.
    bool HasCurves() const { return m_Clip.data.m_StreamedClip.curveCount + m_Clip.data.m_DenseClip.m_CurveCount != 0; }

    KORVA_MUSCLE_RECORD(ClipMuscleConstant)
    {
        transfer.Transfer(m_DeltaPose, "m_DeltaPose");
        transfer.Transfer(m_StartX, "m_StartX");
        transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
        transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
        transfer.Transfer(m_MotionStartX, "m_MotionStartX");
        transfer.Transfer(m_MotionStopX, "m_MotionStopX");
        transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
        transfer.Transfer(m_Clip, "m_Clip");
        transfer.Transfer(m_StartTime, "m_StartTime");
        transfer.Transfer(m_StopTime, "m_StopTime");
        transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
        transfer.Transfer(m_Level, "m_Level");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
        transfer.Transfer(m_IndexArray, "m_IndexArray");
        transfer.Transfer(m_AdditionalCurveIndexArray, "m_AdditionalCurveIndexArray");
        transfer.Transfer(m_ValueArrayDelta, "m_ValueArrayDelta");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Transfer(m_LoopBlend, "m_LoopBlend");
        transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
        transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
        transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
        transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
        transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
        transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
        transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
        transfer.Align();
    }
};

#undef KORVA_MUSCLE_RECORD
