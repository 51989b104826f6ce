#pragma once
// A controller asset: the compiled state graph (a kinetra ControllerConstant held in the
// asset's own chained allocator), the clips its leaves play and the names of its identifiers.
// Its users (animators) hear "OnDidModifyAnimatorController" when it loads, when one of its
// clips changes and when it goes away.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "External/kinetra/constants/ControllerConstant.h"
#include "External/kinetra/memory/ChainedAllocator.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"

class AnimationClip;

class RuntimeAnimatorController : public NamedObject
{
    REGISTER_DERIVED_CLASS(RuntimeAnimatorController, NamedObject, 93)
    DECLARE_OBJECT_SERIALIZE()

public:
    using UserList = List<Object>;

    RuntimeAnimatorController(MemLabelId label, ObjectCreationMode mode);
    ~RuntimeAnimatorController() override;
    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;

    // Replaces the constant by a copy laid out from the stream form of another one (the animator
    // compiler's result), with its names and clips; false with the reason when it is invalid.
    bool SetController(const std::vector<UInt8>& constantStream, UInt32 controllerSize,
                       const std::map<UInt32, std::string>& names, const std::vector<PPtr<AnimationClip>>& clips,
                       std::string& error);
    const std::vector<PPtr<AnimationClip>>& GetAnimationClips() const { return m_AnimationClips; }
    // The name of an identifier, or the empty string.
    std::string StringFromID(UInt32 id) const;
    UInt32 GetControllerSize() const { return m_ControllerSize; }
    UserList& GetUsers() { return m_Users; }
    // Links the clip-use list to every clip that resolves, once per reference.
    void LinkClips();
    void NotifyUsers();

protected:
    const kinetra::ControllerConstant* GetConstant() const { return m_Controller; }

private:
    template <class TransferFunction>
    void TransferConstant(TransferFunction& transfer);
    void ReadConstant(BinaryReadTransfer& transfer);

    UInt32 m_ControllerSize = 0;
    kinetra::ControllerConstant* m_Controller = nullptr;
    std::map<UInt32, std::string> m_TOS;
    std::vector<PPtr<AnimationClip>> m_AnimationClips;
    kinetra::memory::ChainedAllocator m_Allocator;
    std::vector<std::unique_ptr<ListNode<Object>>> m_ClipUses;
    UserList m_Users;
};
