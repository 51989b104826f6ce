#pragma once
// The base of the simulated cloths: the mesh prepared for the kit (welded positions, triangles and
// the receive buffers the kit writes after each step), the simulation parameters pushed to the
// live kit cloth, and the external and random acceleration applied every fixed step.
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

class Mesh;
namespace kit
{
class KitCloth;
class KitScene;
struct KitClothDesc;
}

class Cloth : public Behaviour
{
    REGISTER_DERIVED_CLASS(Cloth, Behaviour, 183)
    DECLARE_OBJECT_SERIALIZE()

public:
    Cloth(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~Cloth() override;

    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;
    void SetEnabled(bool enabled) override;
    void FixedUpdate() override;
    void JoinManager() override;
    void LeaveManager() override;

    virtual void PauseSimulation();
    virtual void ResumeSimulation();
    virtual bool Create() = 0;
    // Releases the kit cloth and forgets every count.
    virtual void Cleanup();

    float GetThickness() const { return m_Thickness; }
    void SetThickness(float value);
    float GetBendingStiffness() const { return m_BendingStiffness; }
    void SetBendingStiffness(float value);
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    void SetStretchingStiffness(float value);
    float GetDamping() const { return m_Damping; }
    void SetDamping(float value);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool value);
    bool GetSelfCollision() const { return m_SelfCollision; }
    void SetSelfCollision(bool value);
    const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
    void SetExternalAcceleration(const Vector3f& value) { m_ExternalAcceleration = value; }
    const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }
    void SetRandomAcceleration(const Vector3f& value) { m_RandomAcceleration = value; }

    // The simulated positions and normals, as many as the kit has written (none before a build).
    std::vector<Vector3f> GetVertices() const;
    std::vector<Vector3f> GetNormals() const;
    const std::vector<UInt16>& GetIndices() const { return m_Indices; }
    unsigned GetKitIndexCount() const { return m_KitIndexCount; }
    kit::KitCloth* GetKitCloth() const { return m_KitCloth; }
    int GetSuspendCount() const { return m_SuspendCount; }
    bool IsPaused() const { return m_Paused; }
    bool IsDirty() const { return m_Dirty; }

protected:
    // Welds the mesh's positions, takes its triangles and normals, sizes the receive buffers for
    // the tear multiplier and, when asked, moves everything to world space.
    bool SetupMeshData(Mesh& mesh, bool toWorld, unsigned multiplier);
    // Receive buffers, parameters and flags shared by every cloth.
    void SetupClothDesc(kit::KitClothDesc& desc);
    void WakeUp();
    void SetSuspended(bool suspend);
    void SetDirty(bool changed) { m_Dirty = m_Dirty || changed; }

    kit::KitCloth* m_KitCloth = nullptr;
    kit::KitScene* m_KitScene = nullptr;
    float m_BendingStiffness = 0.0f;
    float m_StretchingStiffness = 1.0f;
    float m_Damping = 0.0f;
    float m_Thickness = 0.2f;
    bool m_UseGravity = true;
    bool m_SelfCollision = false;
    Vector3f m_ExternalAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_RandomAcceleration = Vector3f(0.0f, 0.0f, 0.0f);

private:
    int m_SuspendCount = 0;
    bool m_Paused = false;
    bool m_Dirty = false;
    unsigned m_SimulatedVertexCount = 0;
    unsigned m_KitVertexCount = 0;
    unsigned m_IndexCount = 0;
    unsigned m_KitIndexCount = 0;
    std::vector<Vector3f> m_Positions;
    std::vector<Vector3f> m_NormalsBuffer;
    std::vector<UInt16> m_Indices;
    BehaviourListNode m_FixedUpdateNode{this};
};

template <class TransferFunction>
void Cloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BendingStiffness, "m_BendingStiffness");
    transfer.Transfer(m_StretchingStiffness, "m_StretchingStiffness");
    transfer.Transfer(m_Damping, "m_Damping");
    transfer.Transfer(m_Thickness, "m_Thickness");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_SelfCollision, "m_SelfCollision");
    transfer.Align();
    transfer.Transfer(m_ExternalAcceleration, "m_ExternalAcceleration");
    transfer.Transfer(m_RandomAcceleration, "m_RandomAcceleration");
}
