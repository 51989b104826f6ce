#pragma once
// A sphere collider: local centre and radius, the radius scaled by the largest world-scale axis.
#include "Runtime/Dynamics/Collider.h"

class SphereCollider : public Collider
{
    REGISTER_DERIVED_CLASS(SphereCollider, Collider, 135)
    DECLARE_OBJECT_SERIALIZE()

public:
    // What a new collider holds and what the load check restores.
    static constexpr float kDefaultRadius = 0.5f;
    static inline const Vector3f kDefaultCenter{0.0f, 0.0f, 0.0f};
    SphereCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}

    void ResetToDefaults() override;
    // Fits the collider to the game object's renderer or mesh bounds.
    void ResetFromOwner() override;
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetScaledRadius() const;
    ColliderBounds GetBounds() override;
    void TransformChanged(int changeMask) override;

protected:
    void CreateShape(Rigidbody* ignore) override;
    void UpdateShapeSize() override;
    bool GetShapePose(const Transform& body, kit::Pose& pose) override;
    void SyncGlobalPose() override;
    float CreateCCDSkeletonRadius(float factor) override { return GetScaledRadius() * factor; }

private:
    float m_Radius = kDefaultRadius;
    Vector3f m_Center = kDefaultCenter;
};
