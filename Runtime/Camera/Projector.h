#pragma once
// A projector casts its material onto the renderers inside its frustum, like a slide projector:
// a camera renderable at its material's queue that draws every receiver again with the material
// and the matrices into the projector's texture space.
#include "Runtime/Camera/BitField.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class Material;

class Projector : public Behaviour, public Renderable
{
    REGISTER_DERIVED_CLASS(Projector, Behaviour, 119)
    DECLARE_OBJECT_SERIALIZE()

public:
    Projector(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Projector() override;
    // The renames of older files' fields.
    static void InitializeClass();

    void ResetToDefaults() override;
    void CheckConsistency() override;
    void JoinManager() override;
    void LeaveManager() override;
    void RenderRenderable(bool replacementShader) override;

    // The queue taken when joining: the material's, with 2000 drawn after the opaque queues.
    static int QueueOfMaterial(Material* material);

    Matrix4x4f GetProjectionMatrix() const;
    // The inverse of the projector's world position and rotation (no scale).
    Matrix4x4f GetWorldToProjectorMatrix() const;
    // "_Projector", "_ProjectorDistance" and "_ProjectorClip" without an object's world matrix.
    void CalculateMaterialMatrices(Matrix4x4f& projector, Matrix4x4f& distance, Matrix4x4f& clip) const;

    float GetNearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float value) { m_NearClipPlane = value; }
    float GetFarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float value) { m_FarClipPlane = value; }
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float value) { m_FieldOfView = value; }
    float GetAspectRatio() const { return m_AspectRatio; }
    void SetAspectRatio(float value) { m_AspectRatio = value; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value) { m_Orthographic = value; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value) { m_OrthographicSize = value; }
    UInt32 GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(UInt32 layers) { m_IgnoreLayers.m_Bits = layers; }
    Material* GetMaterial() const;
    int GetMaterialID() const { return m_Material.GetInstanceID(); }
    void SetMaterial(Material* material);
    void SetMaterialID(int material) { m_Material = PPtr<Material>::FromInstanceID(material); }

private:
    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    BitField m_IgnoreLayers{0};
    PPtr<Material> m_Material;
    bool m_IsRenderable = false;
};

template <class TransferFunction>
void Projector::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", 2048);
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", 2048);
    transfer.Transfer(m_FieldOfView, "m_FieldOfView", 2048);
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    transfer.Transfer(m_Material, "m_Material", 2048);
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
}
