#pragma once
// A box collider: centre and full size in the game object's local space, scaled by the world scale.
#include "Runtime/Dynamics/Collider.h"

class BoxCollider : public Collider
{
    REGISTER_DERIVED_CLASS(BoxCollider, Collider, 65)
    DECLARE_OBJECT_SERIALIZE()

public:
    // What a new collider holds and what the load check restores.
    static inline const Vector3f kDefaultSize{1.0f, 1.0f, 1.0f};
    static inline const Vector3f kDefaultCenter{0.0f, 0.0f, 0.0f};

    BoxCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}

    void ResetToDefaults() override;
    // Fits the collider to the game object's renderer or mesh bounds.
    void ResetFromOwner() override;
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // Half extents in world units.
    Vector3f GetGlobalExtents() const;
    void TransformChanged(int changeMask) override;

protected:
    void CreateShape(Rigidbody* ignore) override;
    void UpdateShapeSize() override;
    bool GetShapePose(const Transform& body, kit::Pose& pose) override;
    void SyncGlobalPose() override;
    float CreateCCDSkeletonRadius(float factor) override;

private:
    Vector3f m_Size = kDefaultSize;
    Vector3f m_Center = kDefaultCenter;
};
