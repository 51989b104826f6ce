#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/IntrusiveList.h"

class Behaviour;
using BehaviourListNode = ListNode<Behaviour>;

// A component with an enabled flag. While it is enabled and its game object is active in the
// hierarchy it is registered with the update lists that drive it (JoinManager), otherwise not.
class Behaviour : public Component
{
    REGISTER_DERIVED_CLASS(Behaviour, Component, 8)
    DECLARE_OBJECT_SERIALIZE()

public:
    Behaviour(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

    // The calls made by the update lists.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // Joins or leaves the lists when the registration state changes.
    virtual void SetEnabled(bool enabled);
    // Registration with the lists this class uses (nothing here).
    virtual void JoinManager() {}
    virtual void LeaveManager() {}

    bool GetEnabled() const { return m_Enabled != 0; }
    // Registered through JoinManager.
    bool IsAddedToManager() const { return m_IsAdded != 0; }

    // Joins when active and enabled, leaves otherwise; the added flag changes before the call.
    void UpdateEnabledState(bool active);

    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;

private:
    UInt8 m_Enabled = 1;
    UInt8 m_IsAdded = 0;
};

template <class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}
