#pragma once
// A ray-like feeler: a capsule of tiny radius swept from its centre down the transform's y axis
// for its length. It never counts towards a body's mass.
#include "Runtime/Dynamics/Collider.h"

class RaycastCollider : public Collider
{
    REGISTER_DERIVED_CLASS(RaycastCollider, Collider, 140)
    DECLARE_OBJECT_SERIALIZE()

public:
    RaycastCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}

    void ResetToDefaults() override;
    // Fits the collider to the game object's renderer or mesh bounds.
    void ResetFromOwner() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int awakeMode) override;

    float GetLength() const { return m_Length; }
    void SetLength(float length);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetScaledLength() const;
    // The capsule's world centre and orientation (its axis along the transform's -y).
    void GetWorldPose(Vector3f& position, Quaternionf& rotation) const;
    void TransformChanged(int changeMask) override;

protected:
    void CreateShape(Rigidbody* ignore) override;
    void UpdateShapeSize() override;
    bool GetShapePose(const Transform& body, kit::Pose& pose) override;
    void SyncGlobalPose() override;

private:
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    float m_Length = 1.0f;
};
