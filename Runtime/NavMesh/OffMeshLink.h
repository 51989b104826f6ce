#pragma once
// Stands for one baked off-mesh connection: remembers its polygon and pushes its owner, activated
// flag and cost override into the scene's mesh.
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/NavMeshCore/NavTypes.h"
#include "Runtime/Serialize/PPtr.h"

class Transform;

class OffMeshLink : public Component
{
    REGISTER_DERIVED_CLASS(OffMeshLink, Component, 191)
    DECLARE_OBJECT_SERIALIZE()

public:
    OffMeshLink(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

    void AwakeFromLoad(int awakeMode) override;

    bool GetActivated() const { return m_Activated; }
    void SetActivated(bool activated);
    float GetCostOverride() const { return m_CostOverride; }
    void SetCostOverride(float cost);
    // The occupied bit of the connection in the crowd's mesh; false when it is none.
    bool GetOccupied() const;
    NavPolyRef GetNavPolyRef() const { return m_NavPolyRef; }
    void SetNavPolyRef(NavPolyRef ref) { m_NavPolyRef = ref; }

private:
    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    UInt32 m_NavMeshLayer = 0;
    UInt32 m_NavPolyRef = 0;
    float m_CostOverride = -1.0f;
    bool m_BiDirectional = true;
    bool m_Activated = true;
};

template <class TransferFunction>
void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.TransferWithTypeString(m_NavMeshLayer, "m_NavMeshLayer", "UInt32");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_NavPolyRef, "m_NavPolyRef", 1);
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
}
