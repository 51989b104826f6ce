/*
 * Defines the data of a compiled clip and the single field order used both to read and to write
 * it. Transfer on ClipMuscleConstant walks its fields and descends into the clip, whose streamed
 * and dense parts and binding are transferred in turn. Engine-side structs carry their own
 * Transfer member, while kinetra's records, fixed arrays and owned pointers are handled from
 * outside by SerializeTraits specializations. Because one function serves both directions,
 * reordering or renaming a transferred field changes the stored format as well as the code.
 */
#pragma once
// The animator's compiled form of a clip, which legacy animation only stores, reads and writes.
// It is made of kinetra's records (vectors, transforms, the human pose, offset pointers); the
// arrays of curves it owns live in engine arrays. The two offset pointers always point at targets
// the constant owns, so the stream holds each target in the pointer's place.
#include <array>
#include <cstddef>

#include "External/kinetra/human/HumanPose.h"
#include "External/kinetra/math/Math.h"
#include "External/kinetra/memory/OffsetPtr.h"
#include "External/kinetra/values/ValueArray.h"
#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/SerializeTraits.h"

// Ends in the signature of Transfer, so the braces written after each use are that function's
// body. It also declares that the record holds no object references, so a struct using it must not
// gain a PPtr field without changing that constant.
#define KORVA_MUSCLE_RECORD(TypeName)                              \
    static const char* GetTypeString() { return #TypeName; }       \
    static constexpr bool kMightContainPPtr = false;               \
    template <class TransferFunction>                              \
    void Transfer(TransferFunction& transfer)

// A fixed array seen as a container while it is transferred: stored as its full count and
// elements. Reading takes the first min(count, N) elements; elements beyond the stored count keep
// their values and stored elements beyond the capacity are read and dropped.
template <class T, size_t N>
class FixedArrayTransferView
{
public:
    // Holds a bare pointer and owns nothing; the array must outlive the view and have room for N
    // elements.
    explicit FixedArrayTransferView(T* elements) : m_Elements(elements) {}
    // The answer is the capacity, not the number read so far, so a write emits all N elements
    // whatever they hold.
    size_t size() const { return N; }
    T* begin() const { return m_Elements; }
    T* end() const { return m_Elements + N; }
    // Rewinds the write position only. The elements are not reset, which is what lets a short
    // stored array leave the tail at its earlier values.
    void clear() { m_ReadCount = 0; }
    void push_back(const T& value)
    {
        if (m_ReadCount < N)
            m_Elements[m_ReadCount] = value;
        // Counts dropped elements too. With N = 3 and five stored elements, the first three land
        // in slots 0 to 2 and the last two pass through without a write, so the stream is still
        // consumed to the array's end.
        ++m_ReadCount;
    }

private:
    T* m_Elements;
    size_t m_ReadCount = 0;
};

// Supplies just the element type; the view itself is handed to TransferSTLStyleArray and has no
// Transfer of its own.
template <class T, size_t N>
struct SerializeTraits<FixedArrayTransferView<T, N>>
{
    using value_type = T;
};

// Common base for the built-in array and std::array specializations below, which differ only in
// how they obtain the element pointer. Both therefore have the same stored form, and a field can
// change from one to the other without changing its data.
template <class T, size_t N>
struct FixedArraySerializeTraits
{
    using value_type = T;
    static const char* GetTypeString() { return "staticvector"; }
    template <class TransferFunction>
    static void TransferElements(T* elements, TransferFunction& transfer)
    {
        FixedArrayTransferView<T, N> view(elements);
        transfer.TransferSTLStyleArray(view, kNoTransferFlags);
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // The count alone: an array stored with no elements still takes these four bytes, so N must
    // not enter into it.
    static constexpr size_t kMinimumStreamSize = 4;
};

template <class T, size_t N>
struct SerializeTraits<T[N]> : FixedArraySerializeTraits<T, N>
{
    template <class TransferFunction>
    static void Transfer(T (&data)[N], TransferFunction& transfer) { FixedArraySerializeTraits<T, N>::TransferElements(data, transfer); }
};

template <class T, size_t N>
struct SerializeTraits<std::array<T, N>> : FixedArraySerializeTraits<T, N>
{
    template <class TransferFunction>
    static void Transfer(std::array<T, N>& data, TransferFunction& transfer) { FixedArraySerializeTraits<T, N>::TransferElements(data.data(), transfer); }
};

// Records of kinetra transferred field by field.
template <class T, size_t StreamSize>
struct KinetraRecordSerializeTraits
{
    // Shared constants for the specializations below. StreamSize is the least number of bytes one
    // record can take in the stream, so it has to be revised whenever a field is added to or
    // removed from a record.
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = StreamSize;
};

template <>
struct SerializeTraits<kinetra::math::float4> : KinetraRecordSerializeTraits<kinetra::math::float4, 16>
{
    static const char* GetTypeString() { return "float4"; }
    template <class TransferFunction>
    static void Transfer(kinetra::math::float4& v, TransferFunction& transfer)
    {
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
        transfer.Transfer(v.z, "z");
        transfer.Transfer(v.w, "w");
    }
};

// Translation, rotation and scale at 16 bytes each give the 48.
template <>
struct SerializeTraits<kinetra::math::xform> : KinetraRecordSerializeTraits<kinetra::math::xform, 48>
{
    static const char* GetTypeString() { return "xform"; }
    template <class TransferFunction>
    static void Transfer(kinetra::math::xform& x, TransferFunction& transfer)
    {
        transfer.Transfer(x.t, "t");
        transfer.Transfer(x.q, "q");
        transfer.Transfer(x.s, "s");
    }
};

// The 56 is a 48-byte transform plus two 4-byte weights.
template <>
struct SerializeTraits<kinetra::HumanGoal> : KinetraRecordSerializeTraits<kinetra::HumanGoal, 56>
{
    static const char* GetTypeString() { return "HumanGoal"; }
    template <class TransferFunction>
    static void Transfer(kinetra::HumanGoal& goal, TransferFunction& transfer)
    {
        transfer.Transfer(goal.m_X, "m_X");
        transfer.Transfer(goal.m_WeightT, "m_WeightT");
        transfer.Transfer(goal.m_WeightR, "m_WeightR");
    }
};

// The 68 is 48 for the transform, 4 for the count of m_DoFArray and 16 for the four single values.
// The array's elements are left out because a stored array may be shorter than its capacity.
template <>
struct SerializeTraits<kinetra::HandPose> : KinetraRecordSerializeTraits<kinetra::HandPose, 68>
{
    static const char* GetTypeString() { return "HandPose"; }
    template <class TransferFunction>
    static void Transfer(kinetra::HandPose& hand, TransferFunction& transfer)
    {
        transfer.Transfer(hand.m_GrabX, "m_GrabX");
        transfer.Transfer(hand.m_DoFArray, "m_DoFArray");
        transfer.Transfer(hand.m_Override, "m_Override");
        transfer.Transfer(hand.m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(hand.m_InOut, "m_InOut");
        transfer.Transfer(hand.m_Grab, "m_Grab");
    }
};

template <>
struct SerializeTraits<kinetra::HumanPose> : KinetraRecordSerializeTraits<kinetra::HumanPose, 228>
{
    static const char* GetTypeString() { return "HumanPose"; }
    template <class TransferFunction>
    static void Transfer(kinetra::HumanPose& pose, TransferFunction& transfer)
    {
        transfer.Transfer(pose.m_RootX, "m_RootX");
        transfer.Transfer(pose.m_LookAtPosition, "m_LookAtPosition");
        transfer.Transfer(pose.m_LookAtWeight, "m_LookAtWeight");
        // Goes through the fixed array traits, so a count precedes the goals and a stream with
        // fewer goals leaves the remaining ones as they were.
        transfer.Transfer(pose.m_GoalArray, "m_GoalArray");
        transfer.Transfer(pose.m_LeftHandPose, "m_LeftHandPose");
        transfer.Transfer(pose.m_RightHandPose, "m_RightHandPose");
        transfer.Transfer(pose.m_DoFArray, "m_DoFArray");
    }
};

template <>
struct SerializeTraits<kinetra::ValueConstant> : KinetraRecordSerializeTraits<kinetra::ValueConstant, 16>
{
    static const char* GetTypeString() { return "ValueConstant"; }
    template <class TransferFunction>
    static void Transfer(kinetra::ValueConstant& value, TransferFunction& transfer)
    {
        transfer.Transfer(value.m_ID, "m_ID");
        transfer.Transfer(value.m_TypeID, "m_TypeID");
        transfer.Transfer(value.m_Type, "m_Type");
        transfer.Transfer(value.m_Index, "m_Index");
    }
};

// Kinetra's offset pointer beside the target it points at, which it owns: a copy points at its
// own copy of the target. Stored as the target, under "data".
template <class T>
class OwnedOffsetPtr
{
public:
    // The pointer is bound to the member target from construction on, so the accessors below need
    // no null test.
    OwnedOffsetPtr() { m_Pointer.Set(&m_Target); }
    // Copies the target's value and then binds to this object's own target. Declaring the copy
    // operations also means there is no implicit move, so moving an object, for example when a
    // container grows, makes a full copy of the target.
    OwnedOffsetPtr(const OwnedOffsetPtr& other) : m_Target(other.m_Target) { m_Pointer.Set(&m_Target); }
    OwnedOffsetPtr& operator=(const OwnedOffsetPtr& other)
    {
        // Only the value is assigned. m_Pointer already points at this object's target and must
        // stay as it is.
        m_Target = other.m_Target;
        return *this;
    }
    // Constness stops at the pointer: a const OwnedOffsetPtr still hands out a mutable target, so
    // a const constant does not protect its clip from writes.
    T* operator->() const { return m_Pointer.Get(); }
    T& operator*() const { return *m_Pointer.Get(); }

private:
    kinetra::OffsetPtr<T> m_Pointer;
    T m_Target;
};

template <class T>
struct SerializeTraits<OwnedOffsetPtr<T>>
{
    static const char* GetTypeString() { return "OffsetPtr"; }
    // Reading fills the owned target in place and never touches the pointer. There is no stored
    // form for a null pointer.
    template <class TransferFunction>
    static void Transfer(OwnedOffsetPtr<T>& pointer, TransferFunction& transfer) { transfer.Transfer(*pointer, "data"); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // The real size depends on T, so this claims only a floor of one byte.
    static constexpr size_t kMinimumStreamSize = 1;
};

// The key words pass through uninterpreted. Code that fills data must also set curveCount, since
// HasCurves looks at the count and not at the words.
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

// As with the streamed part, m_CurveCount is what decides whether this part counts as having
// curves; m_SampleArray is not consulted.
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

struct ValueArrayConstant
{
    DynamicArray<kinetra::ValueConstant> m_ValueArray{kMemAnimation};
    KORVA_MUSCLE_RECORD(ValueArrayConstant) { transfer.Transfer(m_ValueArray, "m_ValueArray"); }
};

struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    // Held by value behind the pointer, so copying a Clip copies its binding array as well and the
    // two clips share nothing.
    OwnedOffsetPtr<ValueArrayConstant> m_Binding;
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

// Root of the stored data. HasCurves adds the streamed and dense counts, so a clip with curves in
// just one of them, say 0 and 3, still reports true, while a default one reports false.
struct ClipMuscleConstant
{
    // Capacity of m_IndexArray and the count written for it. On reading into a new constant, a
    // stream with 130 entries leaves slots 130 to 133 at -1, and one with more than 134 loses the
    // excess.
    static constexpr size_t kIndexCount = 134;

    // std::array leaves its integers uninitialized, so they are set here; -1 stands for no index,
    // as 0 would be a usable one.
    ClipMuscleConstant() { m_IndexArray.fill(-1); }

    kinetra::HumanPose m_DeltaPose;
    kinetra::math::xform m_StartX;
    kinetra::math::xform m_LeftFootStartX;
    kinetra::math::xform m_RightFootStartX;
    kinetra::math::xform m_MotionStartX;
    kinetra::math::xform m_MotionStopX;
    kinetra::math::float4 m_AverageSpeed{0.0f, 0.0f, 0.0f, 0.0f};
    // Never null, and copied in full with the constant, so a copy can be changed without affecting
    // the source.
    OwnedOffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    // A default constant spans 0 to 1 rather than an empty range.
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    std::array<SInt32, kIndexCount> m_IndexArray;
    // Unlike m_IndexArray this has no fixed capacity, so it takes its length from the stream.
    DynamicArray<SInt32> m_AdditionalCurveIndexArray{kMemAnimation};
    DynamicArray<ValueDelta> m_ValueArrayDelta{kMemAnimation};
    bool m_Mirror = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    // The only flag that starts out true. A constant filled by hand must clear it explicitly if
    // the original height is not to be kept.
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    // The compiled clip holds curves for the animator.
    bool HasCurves() const { return m_Clip->m_StreamedClip.curveCount + m_Clip->m_DenseClip.m_CurveCount != 0; }

    KORVA_MUSCLE_RECORD(ClipMuscleConstant)
    {
        transfer.Transfer(m_DeltaPose, "m_DeltaPose");
        transfer.Transfer(m_StartX, "m_StartX");
        transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
        transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
        transfer.Transfer(m_MotionStartX, "m_MotionStartX");
        transfer.Transfer(m_MotionStopX, "m_MotionStopX");
        transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
        // Stands inline at this point: the whole clip, with its nested binding, comes between the
        // average speed and the start time.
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
        // Pads after the run of nine flags so that whatever follows starts aligned. A new flag
        // belongs before this call, and reading and writing must both make it to stay in step.
        transfer.Align();
    }
};

#undef KORVA_MUSCLE_RECORD
