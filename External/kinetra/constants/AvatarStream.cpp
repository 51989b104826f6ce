/*
 * Reads an avatar's constant from a stream, writes it back, and checks the indices that tie its
 * records together. The read and write helpers form pairs that visit the same fields in the same
 * order, so a change on one side needs the same change on the other. One StreamReadContext runs
 * through a whole read and ignores further values after the first failure, which lets the helpers
 * chain calls without testing each one. ReadAvatarConstant tests it once at the end and then
 * validates, because the checks compare indices with counts from other sections.
 */
#include "External/kinetra/constants/AvatarStream.h"

#include <string>

namespace kinetra
{
namespace
{
using memory::AllocateArray;
using memory::Construct;

// Indexed by body bone slot. The last three slots weigh nothing by default.
const float kDefaultBoneMass[kBodyBoneCount] = {12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f,
                                                24.0f, 1.0f,  4.0f,  0.5f, 0.5f, 2.0f, 2.0f, 1.5f,
                                                1.5f,  0.5f,  0.5f,  0.2f, 0.2f, 0.0f, 0.0f, 0.0f};

void ReadFloat4(StreamReadContext& context, math::float4& v)
{
    context.Value(v.x);
    context.Value(v.y);
    context.Value(v.z);
    context.Value(v.w);
}

// Takes 48 bytes of the stream: twelve floats in the order t, q, s.
void ReadXform(StreamReadContext& context, math::xform& x)
{
    ReadFloat4(context, x.t);
    ReadFloat4(context, x.q);
    ReadFloat4(context, x.s);
}

// Reads a count and allocates that many elements. streamSize is the size of one element in the
// stream, which need not equal sizeof(T); it lets the count be checked before memory is requested.
// Null means there is nothing to loop over, either because the array is empty or because the read
// failed, and only context.ok tells these apart.
template <class T>
T* ReadArrayHead(StreamReadContext& context, std::uint32_t& count, OffsetPtr<T>& array, std::size_t streamSize,
                 std::size_t alignment)
{
    count = context.Count(streamSize);
    if (!context.ok || count == 0)
        return nullptr;
    T* elements = AllocateArray<T>(context.allocator, count, alignment);
    if (elements == nullptr)
    {
        context.Fail("out of memory");
        // Keeps the record consistent: no count without elements behind it.
        count = 0;
        return nullptr;
    }
    array.Set(elements);
    return elements;
}

// Builds the record even if the context has already failed; the reads that follow then leave its
// values alone. After a successful read the pointer is therefore set even for an empty sub-record.
template <class T>
T* ConstructSub(StreamReadContext& context, OffsetPtr<T>& pointer, std::size_t alignment)
{
    T* record = Construct<T>(context.allocator, alignment);
    if (record == nullptr)
        context.Fail("out of memory");
    else
        pointer.Set(record);
    return record;
}

// A fixed array stored with its count: values past its capacity are read and dropped, so the
// stream stays in step.
template <class T, int N>
void ReadFixedArray(StreamReadContext& context, T (&values)[N])
{
    // With fewer stored values than slots, the remaining slots keep what the constructor gave
    // them: 20 stored body masses leave slots 20 to 23 at their defaults.
    const std::uint32_t count = context.Count(4);
    for (std::uint32_t i = 0; i < count && context.ok; ++i)
    {
        // With 26 stored values for 24 slots, values 24 and 25 land here. The condition is tested
        // before values[i] is formed, so the array is not indexed past its end.
        T dropped{};
        context.Value(i < static_cast<std::uint32_t>(N) ? values[i] : dropped);
    }
}

// The stream stores one count for the nodes and another for the identifiers, while Skeleton has a
// single m_Count for both. Both are read into locals and compared before m_Count is trusted to
// size the two arrays.
void ReadSkeleton(StreamReadContext& context, Skeleton& skeleton)
{
    std::uint32_t nodeCount = 0;
    if (Node* nodes = ReadArrayHead(context, nodeCount, skeleton.m_Node, 8, 4))
        for (std::uint32_t i = 0; i < nodeCount && context.ok; ++i)
        {
            context.Value(nodes[i].m_ParentId);
            context.Value(nodes[i].m_AxesId);
        }
    std::uint32_t idCount = 0;
    if (std::uint32_t* ids = ReadArrayHead(context, idCount, skeleton.m_ID, 4, 4))
        for (std::uint32_t i = 0; i < idCount && context.ok; ++i)
            context.Value(ids[i]);
    // Later loops run over m_ID with the node count, so a shorter identifier array would be read
    // past its end.
    if (context.ok && idCount != nodeCount)
        context.Fail("a skeleton's identifiers do not match its nodes");
    skeleton.m_Count = nodeCount;
    // 88 bytes in the stream: five float4 of 16 bytes, then the length and the type at 4 each.
    if (Axes* axes = ReadArrayHead(context, skeleton.m_AxesCount, skeleton.m_AxesArray, 88, 16))
        for (std::uint32_t i = 0; i < skeleton.m_AxesCount && context.ok; ++i)
        {
            ReadFloat4(context, axes[i].m_PreQ);
            ReadFloat4(context, axes[i].m_PostQ);
            ReadFloat4(context, axes[i].m_Sgn);
            ReadFloat4(context, axes[i].m_Limit.m_Min);
            ReadFloat4(context, axes[i].m_Limit.m_Max);
            context.Value(axes[i].m_Length);
            context.Value(axes[i].m_Type);
        }
}

void ReadPose(StreamReadContext& context, SkeletonPose& pose)
{
    if (math::xform* x = ReadArrayHead(context, pose.m_Count, pose.m_X, 48, 16))
        for (std::uint32_t i = 0; i < pose.m_Count && context.ok; ++i)
            ReadXform(context, x[i]);
}

// Expects the field order that WriteHuman produces. Sub-records lie inline, so a section that took
// too many or too few bytes would shift everything after it.
void ReadHuman(StreamReadContext& context, Human& human)
{
    ReadXform(context, human.m_RootX);
    if (Skeleton* skeleton = ConstructSub(context, human.m_Skeleton, 4))
        ReadSkeleton(context, *skeleton);
    if (SkeletonPose* pose = ConstructSub(context, human.m_SkeletonPose, 16))
        ReadPose(context, *pose);
    if (Hand* hand = ConstructSub(context, human.m_LeftHand, 4))
        ReadFixedArray(context, hand->m_HandBoneIndex);
    if (Hand* hand = ConstructSub(context, human.m_RightHand, 4))
        ReadFixedArray(context, hand->m_HandBoneIndex);
    // 56 bytes in the stream: a 48-byte transform and two 4-byte values.
    if (Handle* handles = ReadArrayHead(context, human.m_HandlesCount, human.m_Handles, 56, 16))
        for (std::uint32_t i = 0; i < human.m_HandlesCount && context.ok; ++i)
        {
            ReadXform(context, handles[i].m_X);
            context.Value(handles[i].m_ParentHumanIndex);
            context.Value(handles[i].m_ID);
        }
    // 80 bytes in the stream: a 48-byte transform, four 4-byte integers and four floats.
    if (Collider* colliders = ReadArrayHead(context, human.m_ColliderCount, human.m_ColliderArray, 80, 16))
        for (std::uint32_t i = 0; i < human.m_ColliderCount && context.ok; ++i)
        {
            Collider& c = colliders[i];
            ReadXform(context, c.m_X);
            context.Value(c.m_Type);
            context.Value(c.m_XMotionType);
            context.Value(c.m_YMotionType);
            context.Value(c.m_ZMotionType);
            context.Value(c.m_MinLimitX);
            context.Value(c.m_MaxLimitX);
            context.Value(c.m_MaxLimitY);
            context.Value(c.m_MaxLimitZ);
        }
    ReadFixedArray(context, human.m_HumanBoneIndex);
    ReadFixedArray(context, human.m_HumanBoneMass);
    ReadFixedArray(context, human.m_ColliderIndex);
    for (float* value : {&human.m_Scale, &human.m_ArmTwist, &human.m_ForeArmTwist, &human.m_UpperLegTwist,
                         &human.m_LegTwist, &human.m_ArmStretch, &human.m_LegStretch, &human.m_FeetSpacing})
        context.Value(*value);
    context.Bool(human.m_HasLeftHand);
    context.Bool(human.m_HasRightHand);
    // The two bools take one byte each, so from a 4-byte boundary this skips two more bytes to
    // reach the next count.
    context.Align();
}

void WriteFloat4(StreamWriteContext& context, const math::float4& v)
{
    context.Value(v.x);
    context.Value(v.y);
    context.Value(v.z);
    context.Value(v.w);
}

void WriteXform(StreamWriteContext& context, const math::xform& x)
{
    WriteFloat4(context, x.t);
    WriteFloat4(context, x.q);
    WriteFloat4(context, x.s);
}

// A null skeleton is written as three zero counts, which ReadSkeleton turns into an empty record.
// A skeleton with 3 nodes and no axes takes 48 bytes: 4 + 24 for the nodes, 4 + 12 for the
// identifiers and 4 for the axes count.
void WriteSkeleton(StreamWriteContext& context, const Skeleton* skeletonOrNull)
{
    const Skeleton empty;
    const Skeleton& skeleton = skeletonOrNull != nullptr ? *skeletonOrNull : empty;
    context.Count(skeleton.m_Count);
    for (std::uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        context.Value(skeleton.m_Node[i].m_ParentId);
        context.Value(skeleton.m_Node[i].m_AxesId);
    }
    // The node count is written again because the identifiers form an array of their own in the
    // stream.
    context.Count(skeleton.m_Count);
    for (std::uint32_t i = 0; i < skeleton.m_Count; ++i)
        context.Value(skeleton.m_ID[i]);
    context.Count(skeleton.m_AxesCount);
    for (std::uint32_t i = 0; i < skeleton.m_AxesCount; ++i)
    {
        const Axes& axes = skeleton.m_AxesArray[i];
        WriteFloat4(context, axes.m_PreQ);
        WriteFloat4(context, axes.m_PostQ);
        WriteFloat4(context, axes.m_Sgn);
        WriteFloat4(context, axes.m_Limit.m_Min);
        WriteFloat4(context, axes.m_Limit.m_Max);
        context.Value(axes.m_Length);
        context.Value(axes.m_Type);
    }
}

void WritePose(StreamWriteContext& context, const SkeletonPose* poseOrNull)
{
    // A null pose gives zero here, so the loop below does not touch the pointer.
    const std::uint32_t count = poseOrNull != nullptr ? poseOrNull->m_Count : 0;
    context.Count(count);
    for (std::uint32_t i = 0; i < count; ++i)
        WriteXform(context, poseOrNull->m_X[i]);
}

// Writes every slot, used or not, so the count is the array's capacity: a hand takes 4 + 15 * 4 =
// 64 bytes.
template <class T, int N>
void WriteFixedArray(StreamWriteContext& context, const T (&values)[N])
{
    context.Count(N);
    for (const T& value : values)
        context.Value(value);
}

void WriteHuman(StreamWriteContext& context, const Human* humanOrNull)
{
    // The Human constructor supplies what is written for a null human: -1 for the indices and the
    // default bone masses.
    const Human defaults;
    const Human& human = humanOrNull != nullptr ? *humanOrNull : defaults;
    WriteXform(context, human.m_RootX);
    WriteSkeleton(context, human.m_Skeleton.GetOrNull());
    WritePose(context, human.m_SkeletonPose.GetOrNull());
    // Stands in for a missing hand as fifteen -1 entries. Reading this back gives a Hand record
    // with no bones, not a null pointer.
    const Hand noHand;
    WriteFixedArray(context, human.m_LeftHand.IsNull() ? noHand.m_HandBoneIndex : human.m_LeftHand->m_HandBoneIndex);
    WriteFixedArray(context, human.m_RightHand.IsNull() ? noHand.m_HandBoneIndex : human.m_RightHand->m_HandBoneIndex);
    context.Count(human.m_HandlesCount);
    for (std::uint32_t i = 0; i < human.m_HandlesCount; ++i)
    {
        WriteXform(context, human.m_Handles[i].m_X);
        context.Value(human.m_Handles[i].m_ParentHumanIndex);
        context.Value(human.m_Handles[i].m_ID);
    }
    context.Count(human.m_ColliderCount);
    for (std::uint32_t i = 0; i < human.m_ColliderCount; ++i)
    {
        const Collider& c = human.m_ColliderArray[i];
        WriteXform(context, c.m_X);
        context.Value(c.m_Type);
        context.Value(c.m_XMotionType);
        context.Value(c.m_YMotionType);
        context.Value(c.m_ZMotionType);
        context.Value(c.m_MinLimitX);
        context.Value(c.m_MaxLimitX);
        context.Value(c.m_MaxLimitY);
        context.Value(c.m_MaxLimitZ);
    }
    WriteFixedArray(context, human.m_HumanBoneIndex);
    WriteFixedArray(context, human.m_HumanBoneMass);
    WriteFixedArray(context, human.m_ColliderIndex);
    for (float value : {human.m_Scale, human.m_ArmTwist, human.m_ForeArmTwist, human.m_UpperLegTwist, human.m_LegTwist,
                        human.m_ArmStretch, human.m_LegStretch, human.m_FeetSpacing})
        context.Value(value);
    context.Bool(human.m_HasLeftHand);
    context.Bool(human.m_HasRightHand);
    context.Align();
}

// what starts the error text and names the kind of node. The failing returns use the comma
// operator: they assign the message, then yield false.
bool ValidateSkeleton(const Skeleton& skeleton, const char* what, std::string& error)
{
    for (std::uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        const Node& node = skeleton.m_Node[i];
        // Parents precede their children: every walk up a chain ends at a root.
        if (node.m_ParentId < -1 || node.m_ParentId >= static_cast<std::int32_t>(i))
            return (error = std::string(what) + "'s parent index is out of order", false);
        // With no axes in the skeleton, -1 is the only value that passes.
        if (node.m_AxesId < -1 || node.m_AxesId >= static_cast<std::int32_t>(skeleton.m_AxesCount))
            return (error = std::string(what) + "'s axes index is out of range", false);
    }
    return true;
}

// Accepts -1 for none, or 0 to count - 1. The count is cast to signed because otherwise -1 would
// be converted to 4294967295 and rejected. This needs a count below 2^31, which
// StreamReadContext::Count ensures for counts it reads.
bool ValidIndex(std::int32_t index, std::uint32_t count)
{
    return index >= -1 && index < static_cast<std::int32_t>(count);
}
}

// The three arrays have no initializers in the struct, so they are filled here. Index 0 is a real
// node or collider, hence -1 for unassigned slots.
Human::Human()
{
    for (int i = 0; i < kBodyBoneCount; ++i)
    {
        m_HumanBoneIndex[i] = -1;
        m_HumanBoneMass[i] = DefaultHumanBoneMass(i);
        m_ColliderIndex[i] = -1;
    }
}

// bone indexes the table directly and must lie from 0 to 23. Slot 8, for example, gives 24 / 82.5,
// about 0.291.
float DefaultHumanBoneMass(int bone)
{
    return kDefaultBoneMass[bone] / 82.5f;
}

// Builds the root first and then fills it section by section in stream order. The records live in
// the allocator's memory; on failure the function returns null and frees none of them itself.
AvatarConstant* ReadAvatarConstant(ByteReader& reader, memory::Allocator& allocator, std::string& error)
{
    StreamReadContext context(reader, allocator);
    AvatarConstant* avatar = Construct<AvatarConstant>(allocator, 16);
    if (avatar == nullptr)
    {
        error = "out of memory";
        return nullptr;
    }
    if (Skeleton* skeleton = ConstructSub(context, avatar->m_Skeleton, 4))
        ReadSkeleton(context, *skeleton);
    if (SkeletonPose* pose = ConstructSub(context, avatar->m_SkeletonPose, 16))
        ReadPose(context, *pose);
    if (Human* human = ConstructSub(context, avatar->m_Human, 16))
        ReadHuman(context, *human);
    if (std::int32_t* indices = ReadArrayHead(context, avatar->m_HumanSkeletonIndexCount, avatar->m_HumanSkeletonIndexArray, 4, 4))
        for (std::uint32_t i = 0; i < avatar->m_HumanSkeletonIndexCount && context.ok; ++i)
            context.Value(indices[i]);
    context.Value(avatar->m_RootMotionBoneIndex);
    ReadXform(context, avatar->m_RootMotionBoneX);
    // One test covers all the sections above, since the context keeps the first failure and its
    // message.
    if (!context.ok)
    {
        error = context.error;
        return nullptr;
    }
    // Indices can be judged only now, when all the counts they refer to are known.
    if (!ValidateAvatarConstant(*avatar, error))
        return nullptr;
    return avatar;
}

// Nothing needs aligning after WriteHuman, which ends with its own Align: the rest consists of
// 4-byte values.
void WriteAvatarConstant(ByteWriter& writer, const AvatarConstant* avatarOrNull)
{
    StreamWriteContext context(writer);
    const AvatarConstant empty;
    const AvatarConstant& avatar = avatarOrNull != nullptr ? *avatarOrNull : empty;
    WriteSkeleton(context, avatar.m_Skeleton.GetOrNull());
    WritePose(context, avatar.m_SkeletonPose.GetOrNull());
    WriteHuman(context, avatar.m_Human.GetOrNull());
    context.Count(avatar.m_HumanSkeletonIndexCount);
    for (std::uint32_t i = 0; i < avatar.m_HumanSkeletonIndexCount; ++i)
        context.Value(avatar.m_HumanSkeletonIndexArray[i]);
    context.Value(avatar.m_RootMotionBoneIndex);
    WriteXform(context, avatar.m_RootMotionBoneX);
}

// Checks the main skeleton before the indices into it, then does the same for the human part. A
// missing skeleton or pose counts as one with no nodes, so a constant without either still passes.
bool ValidateAvatarConstant(const AvatarConstant& avatar, std::string& error)
{
    const Skeleton* skeleton = avatar.m_Skeleton.GetOrNull();
    const std::uint32_t nodeCount = skeleton != nullptr ? skeleton->m_Count : 0;
    if (skeleton != nullptr && !ValidateSkeleton(*skeleton, "a skeleton node", error))
        return false;
    const SkeletonPose* pose = avatar.m_SkeletonPose.GetOrNull();
    if ((pose != nullptr ? pose->m_Count : 0) != nodeCount)
        return (error = "the default pose does not match the skeleton", false);
    if (!ValidIndex(avatar.m_RootMotionBoneIndex, nodeCount))
        return (error = "the root motion bone index is out of range", false);
    for (std::uint32_t i = 0; i < avatar.m_HumanSkeletonIndexCount; ++i)
        if (!ValidIndex(avatar.m_HumanSkeletonIndexArray[i], nodeCount))
            return (error = "the human skeleton index array points outside the skeleton", false);
    // Without a human, the checks on the avatar's own records are enough.
    const Human* human = avatar.m_Human.GetOrNull();
    if (human == nullptr)
        return true;
    const Skeleton* humanSkeleton = human->m_Skeleton.GetOrNull();
    const std::uint32_t humanCount = humanSkeleton != nullptr ? humanSkeleton->m_Count : 0;
    if (humanSkeleton != nullptr && !ValidateSkeleton(*humanSkeleton, "a human skeleton node", error))
        return false;
    const SkeletonPose* humanPose = human->m_SkeletonPose.GetOrNull();
    if ((humanPose != nullptr ? humanPose->m_Count : 0) != humanCount)
        return (error = "the human pose does not match the human skeleton", false);
    // The two index arrays share the slot number but not the target: bones are checked against the
    // human skeleton's nodes, colliders against the collider array.
    for (int b = 0; b < kBodyBoneCount; ++b)
    {
        if (!ValidIndex(human->m_HumanBoneIndex[b], humanCount))
            return (error = "a human bone index is out of range", false);
        if (!ValidIndex(human->m_ColliderIndex[b], human->m_ColliderCount))
            return (error = "a collider index is out of range", false);
    }
    // Goes through the addresses of the two fields, so the offset pointers themselves are not
    // copied. Either hand may be null.
    for (const OffsetPtr<Hand>* hand : {&human->m_LeftHand, &human->m_RightHand})
        if (!hand->IsNull())
            for (std::int32_t index : (*hand)->m_HandBoneIndex)
                if (!ValidIndex(index, humanCount))
                    return (error = "a hand bone index is out of range", false);
    // This index is unsigned, so its "none" is 0xFFFFFFFF and ValidIndex does not fit. Slots 0 to
    // 23 pass, 24 fails.
    for (std::uint32_t i = 0; i < human->m_HandlesCount; ++i)
        if (human->m_Handles[i].m_ParentHumanIndex >= static_cast<std::uint32_t>(kBodyBoneCount) &&
            human->m_Handles[i].m_ParentHumanIndex != 0xFFFFFFFFu)
            return (error = "a handle's body bone is out of range", false);
    return true;
}
}
