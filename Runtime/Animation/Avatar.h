#pragma once
// The asset that tells the animator a character's skeleton: one kinetra AvatarConstant kept as a
// single contiguous image in the avatar's own allocator, and the names of its nodes. Users hear
// "OnDidModifyAvatar" whenever the constant changes or goes away.
#include <map>
#include <string>
#include <vector>

#include "External/kinetra/constants/AvatarConstant.h"
#include "External/kinetra/memory/ChainedAllocator.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/NamedObject.h"

class Avatar : public NamedObject
{
    REGISTER_DERIVED_CLASS(Avatar, NamedObject, 90)
    DECLARE_OBJECT_SERIALIZE()

public:
    using UserList = List<Object>;

    Avatar(MemLabelId label, ObjectCreationMode mode);
    ~Avatar() override;

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;

    // Copies the constant (from any allocator) in as one image and replaces the names.
    void SetAsset(const kinetra::AvatarConstant& constant, const std::map<UInt32, std::string>& names);
    // The constant when the avatar is valid, else null.
    const kinetra::AvatarConstant* GetAsset() const { return IsValid() ? m_Avatar : nullptr; }
    // A constant whose skeleton has a node.
    bool IsValid() const { return m_Avatar != nullptr && kinetra::AvatarSkeleton(*m_Avatar) != nullptr; }
    bool IsHuman() const { return m_Avatar != nullptr && kinetra::AvatarIsHuman(*m_Avatar); }
    const std::map<UInt32, std::string>& GetTOS() const { return m_TOS; }
    UInt32 GetAvatarSize() const { return m_AvatarSize; }
    UserList& GetUsers() { return m_Users; }

    // The human model on this avatar; nothing, -1 or false without a human.
    // The human-skeleton node of a human bone 0 to 53.
    int GetHumanBoneSkeletonIndex(int bone) const;
    // 0 arm twist, 1 forearm twist, 2 upper-leg twist, 3 leg twist, 4 arm stretch, 5 leg
    // stretch, 6 feet spacing.
    void SetParameter(int id, float value);
    // Degrees on the muscle's axis of its bone's joint.
    void SetMuscleMinMax(int muscle, float min, float max);
    bool HasCollider(int bone) const;

private:
    template <class TransferFunction>
    void TransferConstant(TransferFunction& transfer);
    void NotifyUsers();

    kinetra::memory::ChainedAllocator m_Allocator;
    kinetra::AvatarConstant* m_Avatar = nullptr;
    std::map<UInt32, std::string> m_TOS;
    UInt32 m_AvatarSize = 0;
    UserList m_Users;
};
