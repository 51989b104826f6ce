#pragma once
// The free-standing cloth of the main physics scene, built from its own mesh in world space.
#include "Runtime/Dynamics/Cloth.h"

class InteractiveCloth : public Cloth
{
    REGISTER_DERIVED_CLASS(InteractiveCloth, Cloth, 160)
    DECLARE_OBJECT_SERIALIZE()

public:
    InteractiveCloth(MemLabelId label, ObjectCreationMode mode) : Cloth(label, mode) {}

    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;
    void PauseSimulation() override;
    void ResumeSimulation() override;
    // Rebuilds the kit cloth from the mesh; false (and no kit cloth) without one that makes a cloth.
    bool Create() override;

    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    // A different mesh rebuilds the cloth.
    void SetMesh(PPtr<Mesh> mesh);
    float GetFriction() const { return m_Friction; }
    void SetFriction(float value);
    float GetDensity() const { return m_Density; }
    // A density other than the kit cloth's rebuilds it.
    void SetDensity(float value);

private:
    PPtr<Mesh> m_Mesh;
    float m_Friction = 0.5f;
    float m_Density = 1.0f;
    int m_CreatedMesh = 0;
};

template <class TransferFunction>
void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
}
