/*
 * Owns an avatar constant inside a chained allocator and carries it to and from serialized
 * streams. SetAsset replaces the constant with a flat copy, TransferConstant reads or writes it in
 * a stream, and CheckConsistency rebuilds the human index map when its length is off. The
 * constant's memory goes back only with a release of the whole allocator, so m_Avatar is cleared
 * before each release. Users are told before SetAsset or the destructor drops the constant, and
 * again once a new one is in place.
 */
#include "Runtime/Animation/Avatar.h"

#include <algorithm>
#include <cstring>

#include "External/kinetra/constants/AvatarImage.h"
#include "External/kinetra/constants/AvatarStream.h"
#include "Runtime/Animation/KinetraAllocator.h"
#include "Runtime/Animation/KinetraTransfer.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(Avatar, false)

namespace
{
constexpr UInt32 kAvatarBlockSize = 4096;
}

Avatar::Avatar(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Allocator(kAvatarBlockSize, kinetra::memory::GetAnimationBlockAllocator())
{
}

Avatar::~Avatar()
{
    // Users are told while the constant still exists, so they can let go of pointers into it
    // before Release frees the memory.
    NotifyUsers();
    m_Users.clear();
    m_Avatar = nullptr;
    m_Allocator.Release();
}

void Avatar::NotifyUsers()
{
    NotifyObjectUsers(m_Users, kOnDidModifyAvatar);
}

void Avatar::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    NotifyUsers();
}

void Avatar::CheckConsistency()
{
    // The map from human nodes to avatar nodes follows the skeletons: by identifier.
    if (m_Avatar == nullptr || !IsHuman())
        return;
    const kinetra::Skeleton& skeleton = *m_Avatar->m_Skeleton;
    const kinetra::Skeleton& humanSkeleton = *m_Avatar->m_Human->m_Skeleton;
    // Only the length is compared: a map that already has one entry per human node is kept as it
    // is.
    if (m_Avatar->m_HumanSkeletonIndexCount == humanSkeleton.m_Count)
        return;
    std::int32_t* indices = kinetra::memory::AllocateArray<std::int32_t>(m_Allocator, humanSkeleton.m_Count, 4);
    if (indices == nullptr)
        return;
    for (std::uint32_t i = 0; i < humanSkeleton.m_Count; ++i)
    {
        // -1 stays where no avatar node has the identifier, and the first match wins. Human
        // identifiers {7, 9} against avatar identifiers {9, 4, 7} give the map {2, 0}.
        indices[i] = -1;
        for (std::uint32_t j = 0; j < skeleton.m_Count; ++j)
            if (skeleton.m_ID[j] == humanSkeleton.m_ID[i])
            {
                indices[i] = static_cast<std::int32_t>(j);
                break;
            }
    }
    m_Avatar->m_HumanSkeletonIndexArray.Set(indices);
    m_Avatar->m_HumanSkeletonIndexCount = humanSkeleton.m_Count;
}

void Avatar::SetAsset(const kinetra::AvatarConstant& constant, const std::map<UInt32, std::string>& names)
{
    // The image is finished before anything is released, because the constant passed in may live
    // in this avatar's own allocator.
    std::vector<std::uint8_t> image;
    kinetra::WriteAvatarImage(constant, image);
    NotifyUsers();
    m_Avatar = nullptr;
    m_Allocator.Release();
    // The copied bytes are used in place as the constant, hence the alignment. If the allocation
    // fails, the avatar is left without a constant and with size 0, but still takes the new names.
    void* copy = m_Allocator.Allocate(image.size(), 16);
    if (copy != nullptr)
    {
        std::memcpy(copy, image.data(), image.size());
        m_Avatar = static_cast<kinetra::AvatarConstant*>(copy);
        m_AvatarSize = static_cast<UInt32>(image.size());
    }
    else
        m_AvatarSize = 0;
    m_TOS = names;
    NotifyUsers();
}

template <class TransferFunction>
void Avatar::TransferConstant(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        // With 100 bytes left in the stream, at most 100 * 8 + 4096 = 4896 bytes are reserved,
        // however large the stored size is.
        CachedKinetraReader reader(transfer.GetCachedReader());
        // The stored size reserves one block for the whole constant, bounded by what the stream holds.
        if (m_Avatar == nullptr)
            m_Allocator.Reserve(std::min<size_t>(m_AvatarSize, reader.Remaining() * 8 + kAvatarBlockSize));
        std::string error;
        m_Avatar = kinetra::ReadAvatarConstant(reader, m_Allocator, error);
        if (m_Avatar == nullptr)
            ErrorStringObject("The avatar '" + std::string(GetName()) + "' is invalid: " + error, GetInstanceID());
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        CachedKinetraWriter writer(transfer.GetCachedWriter());
        kinetra::WriteAvatarConstant(writer, m_Avatar);
    }
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer("m_Avatar", "AvatarConstant", nullptr, kNoTransferFlags);
        DescribeAvatarConstant(transfer);
        transfer.EndTransfer();
    }
}

template <class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The size must come before the constant, since reading the constant uses it to reserve
    // memory.
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    TransferConstant(transfer);
    transfer.Transfer(m_TOS, "m_TOS");
}

IMPLEMENT_OBJECT_SERIALIZE(Avatar)
