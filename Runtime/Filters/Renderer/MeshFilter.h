#pragma once
// Holds the mesh a game object shows and hands it to the MeshRenderer and the MeshParticleEmitter
// of the same game object.
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Serialize/SerializeUtility.h"

class Mesh;

class MeshFilter : public Component
{
    REGISTER_DERIVED_CLASS(MeshFilter, Component, 33)
    DECLARE_OBJECT_SERIALIZE()

public:
    MeshFilter(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // Stores the mesh and pushes it to the game object's MeshRenderer and MeshParticleEmitter.
    void SetSharedMesh(PPtr<Mesh> mesh);
    // The mesh owned by this filter (a copy of the shared mesh on first use), made the shared one.
    Mesh* GetInstantiatedMesh();
    // Pushes the mesh to the MeshRenderer and the MeshParticleEmitter when they hold another one.
    void AssignMeshToRenderer();

private:
    PPtr<Mesh> m_Mesh;
};

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 0x800);
}
