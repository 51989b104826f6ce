#pragma once
// Level markup for precomputed occlusion: a box the occlusion data treats as a view volume, a
// target volume or both. At run time the component only keeps its values.
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

class OcclusionArea : public Component
{
    REGISTER_DERIVED_CLASS(OcclusionArea, Component, 192)
    DECLARE_OBJECT_SERIALIZE()

public:
    OcclusionArea(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    // The old name of the target resolution.
    static void InitializeClass();
    void ResetToDefaults() override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size) { m_Size = size; }
    int GetTargetResolution() const { return m_TargetResolution; }
    bool IsViewVolume() const { return m_IsViewVolume; }
    bool IsTargetVolume() const { return m_IsTargetVolume; }

private:
    Vector3f m_Size{0, 0, 0};
    Vector3f m_Center{0, 0, 0};
    int m_TargetResolution = 0;
    bool m_IsViewVolume = true;
    bool m_IsTargetVolume = true;
};

template <class TransferFunction>
void OcclusionArea::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size", 0x200000);
    transfer.Transfer(m_Center, "m_Center", 0x200000);
    transfer.Transfer(m_IsViewVolume, "m_IsViewVolume");
    transfer.Transfer(m_IsTargetVolume, "m_IsTargetVolume");
    transfer.Align();
    transfer.Transfer(m_TargetResolution, "m_TargetResolution");
}
