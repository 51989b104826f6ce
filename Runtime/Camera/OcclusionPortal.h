#pragma once
// A gate of the level's occlusion data that scripts open and close. With a gate index (given when
// the culling scene loads occlusion data that lists the portal) the gate follows m_Open and the
// game object's active state; an inactive portal's gate stays open.
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

class OcclusionPortal : public Component
{
    REGISTER_DERIVED_CLASS(OcclusionPortal, Component, 41)
    DECLARE_OBJECT_SERIALIZE()

public:
    OcclusionPortal(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;

    // The state the gate should have: open without an active game object, else m_Open.
    bool IsPortalOpen() const;
    bool GetOpen() const { return m_Open; }
    void SetOpen(bool open);
    int GetGateIndex() const { return m_GateIndex; }
    // Given by the culling scene when its occlusion data lists the portal (which then sets the gate).
    void SetGateIndex(int gateIndex) { m_GateIndex = gateIndex; }

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetSize() const { return m_Size; }

private:
    Vector3f m_Center{0, 0, 0};
    Vector3f m_Size{1, 1, 1};
    int m_GateIndex = -1;
    bool m_Open = true;
};

template <class TransferFunction>
void OcclusionPortal::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Open, "m_Open");
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center", 0x200000);
    transfer.Transfer(m_Size, "m_Size", 0x200000);
}
