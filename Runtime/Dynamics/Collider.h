#pragma once
// The abstract collider component: a shape in the dynamics scene, either on the kit actor of the
// nearest active Rigidbody (own game object or an ancestor) or alone on a static actor of its own.
// It follows the enabled flag, activity, layer, trigger flag, material and transform changes.
#include <cmath>

#include "Platform/PhysicsKit/KitTypes.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"

namespace kit
{
class KitShape;
}
class Rigidbody;
class Transform;

// Bit of a transform-change mask meaning that the collider itself asked.
constexpr int kColliderChangedItself = int(0x80000000u);

struct ColliderBounds
{
    Vector3f center;
    Vector3f extents;
};

class Collider : public Component
{
    REGISTER_DERIVED_CLASS(Collider, Component, 56)
    DECLARE_OBJECT_SERIALIZE()

public:
    Collider(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Collider() override;
    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;
    void HandledMessagesChanged(int newMask) override;
    // The kit actor group that selects which contacts the kit reports, from the game object's
    // handled-message mask (bit 1 gives group 2, else bit 2 group 1, else 0). Bodies use it too.
    static int ReportGroupForMask(int mask);

    bool GetEnabled() const { return m_Enabled; }
    virtual void SetEnabled(bool enabled);
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    // Kinds with shapes beyond the main one carry the change to them too.
    virtual void SetMaterial(PPtr<PhysicMaterial> material);
    // The kit material index of the resolved material, 0 (the default) without one.
    int GetMaterialIndex() const;

    virtual ColliderBounds GetBounds();
    // The closest point of the bounds (the point itself inside them) and its squared distance.
    Vector3f ClosestPointOnBounds(const Vector3f& point, float& squaredDistance);
    // A ray against this collider's shape only; the direction need not be unit length.
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float distance, NativeRaycastHit& hit);

    kit::KitShape* GetShape() const { return m_Shape; }
    // The rigid body whose actor carries the shape; null without a shape or for a static one.
    Rigidbody* GetAttachedRigidbody() const;
    // The nearest active rigid body on this game object or above, skipping the ignored one.
    Rigidbody* FindAttachedRigidbody(const Rigidbody* ignore) const;

    // Creates the shape when there is none and the collider is enabled and active.
    kit::KitShape* CreateShapeIfNeeded();
    void CreateShapeIgnoringRigidbody(Rigidbody* ignore);
    void ReattachToRigidbody(Rigidbody* body);
    virtual void ReleaseShape();
    virtual void RecreateShape();
    void NotifyMassDistributionChanged();
    virtual void TransformChanged(int changeMask);

protected:
    // For kinds whose shape the kit makes for them (the character controller's capsule).
    void SetShapePointer(kit::KitShape* shape) { m_Shape = shape; }
    // Each kind releases any shape, fills the description and calls FinishCreateShape.
    virtual void CreateShape(Rigidbody* ignore) = 0;
    virtual void UpdateShapeSize() = 0;
    // The shape's pose relative to the body's transform (false for a non-finite pose).
    virtual bool GetShapePose(const Transform& body, kit::Pose& pose) = 0;
    virtual void SyncGlobalPose() = 0;
    // Radius of the sphere the kit sweeps for continuous collision (0: none).
    virtual float CreateCCDSkeletonRadius(float factor) { return 0.0f; }

    void FinishCreateShape(kit::KitShapeDesc& desc, bool setMaterial, Rigidbody* ignore);
    bool GetShapePoseWithCenter(const Transform& body, const Vector3f& center, kit::Pose& pose);
    void SyncGlobalPoseWithCenter(const Vector3f& center);
    // For kinds whose shape has a world pose of its own (capsule, raycast): the pose relative to
    // the body, and the static actor placed at it.
    bool GetShapePoseFromWorld(const Transform& body, const Vector3f& position, const Quaternionf& rotation,
                               kit::Pose& pose);
    void SyncActorGlobalPose(const Vector3f& position, const Quaternionf& rotation);
    // The kinds' shared handling: re-pose the shape, update mass and size.
    void UpdatePoseAfterTransformChange(int changeMask, bool countsForMass);
    // For geometry read from a damaged file, before a shape is made of it: a value that is not
    // finite (each axis on its own) takes the default, as the setters would never have stored it.
    static void RestoreIfNotFinite(float& value, float fallback)
    {
        if (!std::isfinite(value))
            value = fallback;
    }
    static void RestoreIfNotFinite(Vector3f& value, const Vector3f& fallback)
    {
        for (int axis = 0; axis < 3; ++axis)
            RestoreIfNotFinite(value[axis], fallback[axis]);
    }
    bool m_IsTrigger = false;
    bool m_Enabled = true;

private:
    static void OnLayersChangedMessage(Object* receiver, int messageIndex, struct MessageData& data);
    static void ForceRecreateMessage(Object* receiver, int messageIndex, struct MessageData& data);
    static void TransformChangedMessage(Object* receiver, int messageIndex, struct MessageData& data);

    PPtr<PhysicMaterial> m_Material;
    kit::KitShape* m_Shape = nullptr;
    // The place of the static actor a collider without a body stands on, kept for its next one.
    kit::KitBodyId m_StaticBodyId;
};

template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Material, "m_Material", 2048);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", 2048);
    transfer.Transfer(m_Enabled, "m_Enabled", 257);
    transfer.Align();
}
