#pragma once
// The level-of-detail component: for one object, levels with a screen-relative height each and
// the renderers that draw that level. While enabled and active it is registered with the LOD
// manager, and the renderers it lists carry its index and their level bits in their scene nodes.
#include <vector>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/SerializeUtility.h"

constexpr int kMaximumLODLevels = 8;

struct LODRenderer
{
    PPtr<Renderer> renderer;

    static const char* GetTypeString() { return "LODRenderer"; }
    static constexpr bool kMightContainPPtr = true;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(renderer, "renderer");
    }
};

struct LOD
{
    float screenRelativeHeight = 0.0f;
    std::vector<LODRenderer> renderers;

    static const char* GetTypeString() { return "LOD"; }
    static constexpr bool kMightContainPPtr = true;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
        transfer.Transfer(renderers, "renderers");
    }
};

class LODGroup : public Component
{
    REGISTER_DERIVED_CLASS(LODGroup, Component, 205)
    DECLARE_OBJECT_SERIALIZE()

public:
    LODGroup(MemLabelId label, ObjectCreationMode mode);
    ~LODGroup() override;
    // The transform-changed message; the LOD manager lives from here to CleanupClass.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    // Three levels at 0.6, 0.3 and 0.1 without renderers.
    void ResetFromOwner() override;
    void Deactivate(int deactivateMode) override;

    // Each setter stores and registers the group again.
    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& point);
    float GetSize() const { return m_Size; }
    void SetSize(float size);
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float height);
    const std::vector<LOD>& GetLODs() const { return m_LODs; }
    void SetLODs(const std::vector<LOD>& lods);
    int GetLODCount() const { return int(m_LODs.size()); }
    const LOD& GetLOD(int index) const { return m_LODs[size_t(index)]; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);

    // Reference point and size from the bounds of every level's renderers, in the group's space.
    void RecalculateBounds();
    // Forces level index (a negative index clears it); warns for an index beyond the levels.
    void ForceLOD(int index);

    // -1 not registered, 0 registered while disabled, from 1 the LOD manager's record.
    int GetLODGroupIndex() const { return m_LODGroupIndex; }
    // The LOD manager moved this group's record.
    void NotifyLODGroupIndexChange(int index);
    // Bits of the levels that list the renderer.
    UInt32 GetLODMask(const Renderer& renderer) const;
    // A registered renderer is going away.
    void RemoveRenderer(Renderer& renderer);

    Vector3f GetWorldReferencePoint() const;
    float GetWorldSize() const;
    void TransformChanged(int changeMask);

private:
    void Register();
    void Unregister();
    void Reregister();
    void SetRenderersLODIndex(int index);

    Vector3f m_LocalReferencePoint = Vector3f(0, 0, 0);
    float m_Size = 1.0f;
    float m_ScreenRelativeTransitionHeight = 0.0f;
    std::vector<LOD> m_LODs;
    bool m_Enabled = true;
    int m_LODGroupIndex = -1;
    std::vector<Renderer*> m_Renderers;
};

template <class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_ScreenRelativeTransitionHeight, "m_ScreenRelativeTransitionHeight");
    transfer.Transfer(m_LODs, "m_LODs");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}
