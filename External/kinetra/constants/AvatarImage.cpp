/*
 * Flattens an avatar's records into one byte vector. Each helper copies a record, links the
 * pointer that leads to it, and then links the arrays that the copied record owns. Places in the
 * image are passed as byte positions, not addresses, so they stay valid when the vector grows and
 * moves. A new offset pointer in any of these records needs its own link step here.
 */
#include "External/kinetra/constants/AvatarImage.h"

#include "External/kinetra/memory/BlobImageWriter.h"

namespace kinetra
{
namespace
{
using memory::BlobImageWriter;

// pointerAt is where the pointer to this skeleton sits in the image. The copy's own pointers are
// linked afterwards, at positions based on the copy.
void WriteSkeleton(BlobImageWriter& writer, std::size_t pointerAt, const OffsetPtr<Skeleton>& pointer)
{
    if (pointer.IsNull())
        return writer.Link(pointerAt, 0, true);
    const Skeleton& skeleton = *pointer.Get();
    const std::size_t at = writer.CopyRecord(skeleton);
    writer.Link(pointerAt, at, false);
    writer.LinkArray(at, skeleton, skeleton.m_Node, skeleton.m_Count);
    writer.LinkArray(at, skeleton, skeleton.m_ID, skeleton.m_Count);
    writer.LinkArray(at, skeleton, skeleton.m_AxesArray, skeleton.m_AxesCount);
}

void WritePose(BlobImageWriter& writer, std::size_t pointerAt, const OffsetPtr<SkeletonPose>& pointer)
{
    if (pointer.IsNull())
        return writer.Link(pointerAt, 0, true);
    const SkeletonPose& pose = *pointer.Get();
    const std::size_t at = writer.CopyRecord(pose);
    writer.Link(pointerAt, at, false);
    writer.LinkArray(at, pose, pose.m_X, pose.m_Count);
}

// Only for a T without offset pointers, such as Hand: nothing inside the copied record is linked.
template <class T>
void WriteSingle(BlobImageWriter& writer, std::size_t pointerAt, const OffsetPtr<T>& pointer)
{
    if (pointer.IsNull())
        return writer.Link(pointerAt, 0, true);
    writer.Link(pointerAt, writer.CopyRecord(*pointer.Get()), false);
}
}

void WriteAvatarImage(const AvatarConstant& avatar, std::vector<std::uint8_t>& image)
{
    // The vector must be empty before the root is copied, or the AvatarConstant would not start at
    // offset 0.
    image.clear();
    BlobImageWriter writer(image);
    const std::size_t at = writer.CopyRecord(avatar);
    WriteSkeleton(writer, BlobImageWriter::FieldAt(at, avatar, avatar.m_Skeleton), avatar.m_Skeleton);
    WritePose(writer, BlobImageWriter::FieldAt(at, avatar, avatar.m_SkeletonPose), avatar.m_SkeletonPose);
    const std::size_t humanPointerAt = BlobImageWriter::FieldAt(at, avatar, avatar.m_Human);
    if (avatar.m_Human.IsNull())
        writer.Link(humanPointerAt, 0, true);
    else
    {
        const Human& human = *avatar.m_Human.Get();
        // The human's fields are located from humanAt, not from the root's position, because their
        // pointers belong to the copied Human.
        const std::size_t humanAt = writer.CopyRecord(human);
        writer.Link(humanPointerAt, humanAt, false);
        WriteSkeleton(writer, BlobImageWriter::FieldAt(humanAt, human, human.m_Skeleton), human.m_Skeleton);
        WritePose(writer, BlobImageWriter::FieldAt(humanAt, human, human.m_SkeletonPose), human.m_SkeletonPose);
        WriteSingle(writer, BlobImageWriter::FieldAt(humanAt, human, human.m_LeftHand), human.m_LeftHand);
        WriteSingle(writer, BlobImageWriter::FieldAt(humanAt, human, human.m_RightHand), human.m_RightHand);
        writer.LinkArray(humanAt, human, human.m_Handles, human.m_HandlesCount);
        writer.LinkArray(humanAt, human, human.m_ColliderArray, human.m_ColliderCount);
    }
    writer.LinkArray(at, avatar, avatar.m_HumanSkeletonIndexArray, avatar.m_HumanSkeletonIndexCount);
}
}
