#pragma once
// A moving cylinder the crowd's agents avoid: one obstacle slot of the crowd following the game
// object's Transform and rigid-body velocity.
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Scene/Behaviour.h"

class NavMeshObstacle : public Behaviour
{
    REGISTER_DERIVED_CLASS(NavMeshObstacle, Behaviour, 208)
    DECLARE_OBJECT_SERIALIZE()

public:
    NavMeshObstacle(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~NavMeshObstacle() override;

    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void ResetFromOwner() override;
    int GetHandledMessageMask() override { return 32; }
    void JoinManager() override;
    void LeaveManager() override;

    // Takes a crowd slot (silently none without crowd); the manager calls it again after it
    // rebuilt the crowd, and ForgetCrowdSlot when it purges it.
    void AddToCrowd();
    void ForgetCrowdSlot() { m_Handle = -1; }
    void SetManagerIndex(int index) { m_ManagerIndex = index; }
    void OnTransformChanged(int changeMask);

    float GetRadius() const { return m_Radius; }
    void SetRadius(float value);
    float GetHeight() const { return m_Height; }
    void SetHeight(float value);
    const Vector3f& GetVelocity() const { return m_Velocity; }
    void SetVelocity(const Vector3f& velocity);
    // (r, height × |s.y|, r) with r = radius × max(|s.x|, |s.z|) of the lossy scale.
    Vector3f GetScaledExtents() const;

private:
    void PushPose();

    int m_Handle = -1;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    Vector3f m_Velocity = Vector3f(0, 0, 0);
    int m_ManagerIndex = -1;
};

template <class TransferFunction>
void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
}
