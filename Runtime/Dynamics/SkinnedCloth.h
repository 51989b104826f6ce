#pragma once
// A cloth whose particles follow the vertices of the skinned mesh renderer on the same game
// object, each within its own limits. The renderer hands the freshly skinned vertices over every
// frame; the cloth simulates in one of the physics manager's cloth scenes on a worker thread and
// writes its particles back into the renderer's buffer before the upload. Its influence can fade
// in and out.
#include <vector>

#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Filters/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Serialize/SerializeTraits.h"

class SkinnedMeshRenderer;

// The limits of one particle (the kit's meaning): how far it may leave its skinned position, the
// bias of that distance along the normal, and the sphere behind the position it may not enter.
struct ClothConstrainCoefficients
{
    DECLARE_SERIALIZE_NO_PPTR(ClothConstrainCoefficients)
public:
    float maxDistance = 0.05f;
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.5f;
    float collisionSphereDistance = 0.0f;
};

template <class TransferFunction>
void ClothConstrainCoefficients::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(maxDistance, "maxDistance");
    transfer.Transfer(maxDistanceBias, "maxDistanceBias");
    transfer.Transfer(collisionSphereRadius, "collisionSphereRadius");
    transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
}

class SkinnedCloth : public Cloth, public SkinnedMeshCloth
{
    REGISTER_DERIVED_CLASS(SkinnedCloth, Cloth, 163)
    DECLARE_OBJECT_SERIALIZE()

public:
    SkinnedCloth(MemLabelId label, ObjectCreationMode mode) : Cloth(label, mode) {}
    ~SkinnedCloth() override;

    void ResetToDefaults() override;
    void CheckConsistency() override;
    void LateUpdate() override;
    void SetEnabled(bool enabled) override;
    void JoinManager() override;
    void LeaveManager() override;
    // Builds the kit cloth from the renderer's mesh in a cloth scene; false (and no kit cloth)
    // without a renderer, a mesh or a cloth the mesh makes.
    bool Create() override;
    void Cleanup() override;

    const std::vector<ClothConstrainCoefficients>& GetCoefficients() const { return m_Coefficients; }
    // As many records as the cloth has particles; refused whole when a value is not finite.
    void SetCoefficients(const ClothConstrainCoefficients* coefficients);
    float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    void SetWorldVelocityScale(float value);
    float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
    void SetWorldAccelerationScale(float value);
    // Fades the limits' influence to full (enabling a disabled cloth at once) or to none, after
    // which the cloth disables itself, over time seconds.
    void SetEnabledFading(bool enabled, float time);
    float GetFadeWeight() const { return m_FadeWeight; }

    // The renderer's cloth pass.
    void SetUpSkinnedBuffers(void* vertices, void* normals, void* tangents, int stride, int vertexCount) override;
    void SetPausedByRenderer(bool paused) override { Cloth::SetPausedByRenderer(paused); }
    int GetPauseCount() const override { return GetRendererPauseCount(); }
    // In the cloth scene's job after its step: the particles, back in the root's space, into the
    // buffers of the last skinning pass (which are then forgotten: they are the renderer's).
    // Run again after the jobs for a pass no job read back (no step, no kit cloth), it turns the
    // skin itself into the root's space.
    void ReadBackSimulation();

private:
    SkinnedMeshRenderer* GetRenderer() const;
    Transform& GetRoot() const;
    // Whether the kit cloth takes this pass's vertices.
    bool HoldsPass() const;
    void AttachToRenderer(SkinnedMeshRenderer& renderer);
    void DetachFromRenderer();
    // Sizes the records to the particles and gives them, faded, to the kit cloth.
    void ApplyCoefficients();

    float m_FadeWeight = 0.0f;
    float m_FadeTarget = 1.0f;
    float m_FadeTime = 0.1f;
    bool m_FirstFrame = true;
    UInt8* m_VertexDestination = nullptr;
    UInt8* m_NormalDestination = nullptr;
    UInt8* m_TangentDestination = nullptr;
    int m_Stride = 0;
    int m_PassVertexCount = 0;
    Matrix3x3f m_InverseRootRotation = Matrix3x3f().SetIdentity();
    Vector3f m_PreviousRootPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_PreviousRootVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    float m_WorldVelocityScale = 0.5f;
    float m_WorldAccelerationScale = 1.0f;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    BehaviourListNode m_LateUpdateNode{this};

    PPtr<Mesh> m_Mesh;
    int m_MeshVertexCount = 0;
    int m_RendererID = 0;  // the renderer this cloth drives
};

template <class TransferFunction>
void SkinnedCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    transfer.Transfer(m_Coefficients, "m_Coefficients", kHideInEditorMask);
}
