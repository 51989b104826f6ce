#pragma once
// The free-standing cloth of the main physics scene, built from its own mesh in world space, with
// pressure, tearing and attachments to colliders.
#include <vector>

#include "Runtime/Dynamics/Cloth.h"

class Collider;

// An attachment made when the cloth is created.
struct ClothAttachment
{
    DECLARE_SERIALIZE(ClothAttachment)
    PPtr<Collider> m_Collider;
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;
};

template <class TransferFunction>
void ClothAttachment::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Collider, "m_Collider");
    transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
    transfer.Transfer(m_Tearable, "m_Tearable");
}

class InteractiveCloth : public Cloth
{
    REGISTER_DERIVED_CLASS(InteractiveCloth, Cloth, 160)
    DECLARE_OBJECT_SERIALIZE()

public:
    InteractiveCloth(MemLabelId label, ObjectCreationMode mode) : Cloth(label, mode) {}

    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void FixedUpdate() override;
    void ProcessMeshForRenderer() override;
    void PauseSimulation() override;
    void ResumeSimulation() override;
    // Rebuilds the kit cloth from the mesh; false (and no kit cloth) without one that makes a cloth.
    bool Create() override;

    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    // A mesh other than the one the cloth was built from rebuilds it.
    void SetMesh(PPtr<Mesh> mesh);
    float GetFriction() const { return m_Friction; }
    void SetFriction(float value);
    float GetDensity() const { return m_Density; }
    // A density other than the kit cloth's rebuilds it.
    void SetDensity(float value);
    float GetPressure() const { return m_Pressure; }
    void SetPressure(float value);
    float GetCollisionResponse() const { return m_CollisionResponse; }
    void SetCollisionResponse(float value);
    float GetTearFactor() const { return m_TearFactor; }
    // Between 0 and a positive value the cloth is rebuilt (tearable or not).
    void SetTearFactor(float value);
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    void SetAttachmentTearFactor(float value);
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    void SetAttachmentResponse(float value);
    std::vector<ClothAttachment>& GetAttachedColliders() { return m_AttachedColliders; }
    // Set once the kit has torn the cloth; a torn cloth keeps no pressure.
    bool GetIsTeared() const { return m_Torn; }

    // These act on the kit cloth and do nothing without one.
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, int forceMode);
    // Anchors the cloth's vertices inside the collider's shape to it; not recorded in the
    // attached colliders.
    void AttachToCollider(Collider* collider, bool tearable, bool twoWayInteraction);
    void DetachFromCollider(Collider* collider);

private:
    void CheckTearing();

    PPtr<Mesh> m_Mesh;
    float m_Friction = 0.5f;
    float m_Density = 1.0f;
    float m_Pressure = 0.0f;
    float m_CollisionResponse = 0.0f;
    float m_TearFactor = 0.0f;
    float m_AttachmentTearFactor = 0.5f;
    float m_AttachmentResponse = 0.2f;
    std::vector<ClothAttachment> m_AttachedColliders;
    bool m_Torn = false;
    int m_CreatedMesh = 0;
};

template <class TransferFunction>
void InteractiveCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Friction, "m_Friction");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_Pressure, "m_Pressure");
    transfer.Transfer(m_CollisionResponse, "m_CollisionResponse");
    transfer.Transfer(m_AttachmentTearFactor, "m_AttachmentTearFactor");
    transfer.Transfer(m_AttachmentResponse, "m_AttachmentResponse");
    transfer.Transfer(m_TearFactor, "m_TearFactor");
    transfer.Transfer(m_AttachedColliders, "m_AttachedColliders");
}
