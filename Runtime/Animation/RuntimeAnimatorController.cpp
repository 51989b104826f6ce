/*
 * Keeps a controller's constant, its names and its links to clips in step while the asset is
 * loaded, replaced or destroyed. The constant lives in the asset's own allocator, so dropping it
 * means clearing the pointer and releasing the allocator. A clip reaches the controller through
 * nodes placed in the clip's user list, and the controller passes the news to its own users. Those
 * users are told before the old memory is released and again once new content is in place.
 */
#include "Runtime/Animation/RuntimeAnimatorController.h"

#include <algorithm>

#include "External/kinetra/constants/ControllerStream.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/KinetraAllocator.h"
#include "Runtime/Animation/KinetraTransfer.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(RuntimeAnimatorController, false)
IMPLEMENT_CLASS(AnimatorController, false)

namespace
{
constexpr UInt32 kControllerBlockSize = 4096;

// The cast relies on InitializeClass registering this handler for the controller's class ID.
void OnClipModified(Object* receiver, int, MessageData&)
{
    static_cast<RuntimeAnimatorController*>(receiver)->NotifyUsers();
}
}

RuntimeAnimatorController::RuntimeAnimatorController(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Allocator(kControllerBlockSize, kinetra::memory::GetAnimationBlockAllocator())
{
}

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    // The users drop their pointers into the constant before it goes.
    NotifyUsers();
    m_Users.clear();
    // The nodes sit in the clips' user lists but are owned here, so they are destroyed before the
    // controller they name as owner.
    m_ClipUses.clear();
    m_Controller = nullptr;
    m_Allocator.Release();
}

void RuntimeAnimatorController::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyMotion, &OnClipModified, 0);
}

void RuntimeAnimatorController::NotifyUsers()
{
    NotifyObjectUsers(m_Users, kOnDidModifyAnimatorController);
}

void RuntimeAnimatorController::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // A constant that failed to read leaves the pointer null; the clips are then not linked, yet
    // the users are still told.
    if (m_Controller != nullptr)
        LinkClips();
    NotifyUsers();
}

void RuntimeAnimatorController::LinkClips()
{
    m_ClipUses.clear();
    m_ClipUses.reserve(m_AnimationClips.size());
    for (const PPtr<AnimationClip>& reference : m_AnimationClips)
    {
        AnimationClip* clip = reference.Get();
        if (clip == nullptr)
            continue;
        // The node names this controller as owner, which is where the clip's message arrives. It
        // is allocated separately so that its address stays fixed when m_ClipUses is moved. A clip
        // referenced twice gets two nodes and so notifies twice.
        auto node = std::make_unique<ListNode<Object>>(this);
        clip->GetUsers().push_back(*node);
        m_ClipUses.push_back(std::move(node));
    }
}

std::string RuntimeAnimatorController::StringFromID(UInt32 id) const
{
    const auto found = m_TOS.find(id);
    return found != m_TOS.end() ? found->second : std::string();
}

bool RuntimeAnimatorController::SetController(const std::vector<UInt8>& constantStream, UInt32 controllerSize,
                                              const std::map<UInt32, std::string>& names,
                                              const std::vector<PPtr<AnimationClip>>& clips, std::string& error)
{
    kinetra::MemoryByteReader reader(constantStream.data(), constantStream.size());
    // Sent while the old constant still exists, so users can let go of it before Release takes its
    // memory.
    NotifyUsers();
    m_ClipUses.clear();
    m_Controller = nullptr;
    m_Allocator.Release();
    m_Allocator.Reserve(controllerSize);
    m_Controller = kinetra::ReadControllerConstant(reader, m_Allocator, error);
    // The stream must be used up exactly; a readable constant with bytes left over is rejected
    // too.
    if (m_Controller != nullptr && reader.Remaining() != 0)
    {
        error = "the constant is followed by other bytes";
        m_Controller = nullptr;
    }
    // On failure the size becomes 0, but the names and clips below are replaced all the same.
    m_ControllerSize = m_Controller != nullptr ? controllerSize : 0;
    m_TOS = names;
    m_AnimationClips = clips;
    if (m_Controller != nullptr)
        LinkClips();
    NotifyUsers();
    return m_Controller != nullptr;
}

void RuntimeAnimatorController::ReadConstant(BinaryReadTransfer& transfer)
{
    CachedKinetraReader reader(transfer.GetCachedReader());
    // The stored size reserves the first block, but never more than the stream could fill.
    const size_t bound = reader.Remaining() * 8 + kControllerBlockSize;
    // A stored size of 1000000 with 1000 bytes left in the stream reserves 1000 * 8 + 4096 = 12096
    // bytes.
    if (m_Controller == nullptr)
        m_Allocator.Reserve(std::min<size_t>(m_ControllerSize, bound));
    std::string error;
    m_Controller = kinetra::ReadControllerConstant(reader, m_Allocator, error);
    if (m_Controller == nullptr)
        ErrorStringObject("The animator controller '" + std::string(GetName()) + "' is invalid: " + error, GetInstanceID());
}

// The branch is chosen at compile time from the transfer type.
template <class TransferFunction>
void RuntimeAnimatorController::TransferConstant(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        ReadConstant(transfer);
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
    {
        CachedKinetraWriter writer(transfer.GetCachedWriter());
        kinetra::WriteControllerConstant(writer, m_Controller);
    }
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer("m_Controller", "ControllerConstant", nullptr, kNoTransferFlags);
        DescribeControllerConstant(transfer);
        transfer.EndTransfer();
    }
    // The constant refers to no object: the remap pass has nothing to visit in it.
}

template <class TransferFunction>
void RuntimeAnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The size goes ahead of the constant because ReadConstant uses it to reserve memory.
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    TransferConstant(transfer);
    transfer.Transfer(m_TOS, "m_TOS");
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
}

IMPLEMENT_OBJECT_SERIALIZE(RuntimeAnimatorController)
IMPLEMENT_OBJECT_SERIALIZE(AnimatorController)
