#pragma once
// A capsule collider: radius, total height (caps included), axis and local centre. The kit's
// capsule height is the cylinder between the two cap centres.
#include "Runtime/Dynamics/Collider.h"

class CapsuleCollider : public Collider
{
    REGISTER_DERIVED_CLASS(CapsuleCollider, Collider, 136)
    DECLARE_OBJECT_SERIALIZE()

public:
    // What a new collider holds and what the load check restores.
    static constexpr float kDefaultRadius = 0.5f;
    static constexpr float kDefaultHeight = 1.0f;
    static inline const Vector3f kDefaultCenter{0.0f, 0.0f, 0.0f};
    CapsuleCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}

    void ResetToDefaults() override;
    // Fits the collider to the game object's renderer or mesh bounds.
    void ResetFromOwner() override;
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int GetDirection() const { return m_Direction; }
    void SetDirection(int direction);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // (kit radius, kit height) in world units.
    void GetGlobalExtents(float& radius, float& height) const;
    // World position of the centre and world orientation of the capsule's axis.
    void GetWorldPose(Vector3f& position, Quaternionf& rotation) const;
    ColliderBounds GetBounds() override;
    void TransformChanged(int changeMask) override;

protected:
    void CreateShape(Rigidbody* ignore) override;
    void UpdateShapeSize() override;
    bool GetShapePose(const Transform& body, kit::Pose& pose) override;
    void SyncGlobalPose() override;
    float CreateCCDSkeletonRadius(float factor) override;

private:
    float m_Radius = kDefaultRadius;
    float m_Height = kDefaultHeight;
    int m_Direction = 1;
    Vector3f m_Center = kDefaultCenter;
};
