#pragma once
// The project's 32 navigation layers (areas): names, traversal costs and edit rights (manager
// slot 16). Agents and the asset's path queries take their costs from here.
#include <cstdio>
#include <string>

#include "Runtime/BaseClasses/GameManager.h"

class NavMeshLayers : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(NavMeshLayers, GlobalGameManager, 126)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kLayerCount = 32;

    struct NavMeshLayerData
    {
        std::string name;
        float cost = 1.0f;
        int editType = 0;  // bit 0: the name may be edited; bit 1: the cost may be edited

        DECLARE_SERIALIZE_NO_PPTR(NavMeshLayerData)
    };

    NavMeshLayers(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    void ResetToDefaults() override;
    // Outside 0..31: the error "Index out of bounds" and nothing changes.
    void SetLayerCost(unsigned int index, float cost);
    // Outside 0..31: the error "Index out of bounds" and 0.
    float GetLayerCost(unsigned int index) const;
    float GetLayerCostUnchecked(int index) const { return m_Layers[index].cost; }
    // The first layer with exactly that name, -1 when none.
    int GetNavMeshLayerFromName(const std::string& name) const;

private:
    NavMeshLayerData m_Layers[kLayerCount];
};

// Null before the global managers are loaded.
NavMeshLayers* GetNavMeshLayersIfExists();

template <class TransferFunction>
void NavMeshLayers::NavMeshLayerData::Transfer(TransferFunction& transfer)
{
    // 0x10 marks a field that may not be edited.
    transfer.Transfer(name, "name", ((editType << 4) & 0x10) ^ 0x10);
    transfer.Transfer(cost, "cost", ((editType << 3) & 0x10) ^ 0x10);
    transfer.Transfer(editType, "editType", 0x11);
}

template <class TransferFunction>
void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    for (int i = 0; i < kLayerCount; ++i)
    {
        char label[32];
        if (i < 3)
            std::snprintf(label, sizeof(label), "Built-in Layer %d", i);
        else
            std::snprintf(label, sizeof(label), "User Layer %d", i - 3);
        transfer.Transfer(m_Layers[i], label);
    }
}
