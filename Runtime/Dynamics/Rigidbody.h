#pragma once
// The rigid body component: one dynamic kit actor that the colliders of its game object and of
// descendants without their own body attach their shapes to. The fixed step writes the actor's
// pose back into the transform; transform changes made by others reach the actor.
#include <memory>

#include "Platform/PhysicsKit/KitTypes.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

namespace kit
{
class KitActor;
}

class Rigidbody : public Component
{
    REGISTER_DERIVED_CLASS(Rigidbody, Component, 54)
    DECLARE_OBJECT_SERIALIZE()

public:
    Rigidbody(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Rigidbody() override;
    static void InitializeClass();

    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;
    void CheckConsistency() override;
    void HandledMessagesChanged(int newMask) override;

    // Makes sure the actor exists in the dynamics scene (active) or the inactive scene.
    void Create(bool active);
    // Destroys the actor; with reattach the colliders find a new home.
    void ReleaseActor(bool reattach);
    kit::KitActor* GetActor() const { return m_Actor; }
    void SetActorPoseFromTransform();
    void TransformChanged(int changeMask);
    // The fixed step's writeback of the actor pose (skipped while asleep or transform-driven).
    void WriteBackPose();
    void UpdateMassDistribution();

    // Accessors: without an actor the getters answer the stored values (or zero) and the
    // setters only store.
    float GetMass() const;
    void SetMass(float mass);
    void SetDensity(float density);
    float GetDrag() const;
    void SetDrag(float drag);
    float GetAngularDrag() const;
    void SetAngularDrag(float drag);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    int GetConstraints() const;
    void SetConstraints(int constraints);
    bool GetFreezeRotation() const { return (GetConstraints() & 0x70) == 0x70; }
    void SetFreezeRotation(bool freeze);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(int mode);
    int GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int mode);

    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float value);
    int GetSolverIterationCount() const;
    void SetSolverIterationCount(int count);
    float GetSleepVelocity() const;
    void SetSleepVelocity(float value);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float value);
    Vector3f GetCenterOfMass() const;
    void SetCenterOfMass(const Vector3f& center);
    Vector3f GetWorldCenterOfMass() const;
    Vector3f GetInertiaTensor() const;
    void SetInertiaTensor(const Vector3f& tensor);
    Quaternionf GetInertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    bool GetDetectCollisions() const;
    void SetDetectCollisions(bool detect);
    bool GetUseConeFriction() const;
    void SetUseConeFriction(bool use);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    Vector3f GetPosition() const;
    void SetPosition(const Vector3f& position);
    Quaternionf GetRotation() const;
    void SetRotation(const Quaternionf& rotation);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);

    // Forces do nothing on a kinematic body and wake the body.
    void AddForce(const Vector3f& force, int mode);
    // An animator's root motion: a kinematic body moves there, a dynamic one takes the motion as
    // its velocity, keeping the share of its vertical velocity that the gravity weight leaves.
    void AnimatorMove(struct AnimatorMoveData& move);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode);
    Vector3f GetPointVelocity(const Vector3f& worldPoint) const;
    Vector3f GetRelativePointVelocity(const Vector3f& localPoint) const;
    Vector3f ClosestPointOnBounds(const Vector3f& position, float& squaredDistance) const;

    // The direction is a unit vector; an infinite distance sweeps 1,000,000.
    bool SweepTest(const Vector3f& direction, float distance, NativeRaycastHit& hit) const;
    const std::vector<NativeRaycastHit>& SweepTestAll(const Vector3f& direction, float distance) const;

private:
    static void TransformChangedMessage(Object* receiver, int messageIndex, struct MessageData& data);
    static void AnimatorMoveMessage(Object* receiver, int messageIndex, struct MessageData& data);
    void UpdateInterpolationNode();
    void UpdateDepthListEntry();
    void MarkTeleported();

    kit::KitActor* m_Actor = nullptr;
    // The body's place among the dynamics scene's, given back to it when the object is shown again.
    kit::KitBodyId m_BodyId;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_InDynamicsScene = false;
    bool m_AutomaticMassDistribution = true;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int m_Constraints = 0;
    int m_CollisionDetection = 0;
    int m_AppliedCollisionDetection = 0;
    UInt8 m_Interpolate = 0;
    int m_KinematicFollowsTransform = 0;
    bool m_InDepthList = false;
    // While ReleaseActor takes the actor's shapes off: its mass is not kept up for the shapes left.
    bool m_ReleasingActor = false;
    // What the last write-back gave a root transform: the body's pose and the transform's values
    // it made. A body that has not moved since, on a transform nobody changed since, is not
    // written again.
    bool m_HasWrittenPose = false;
    // While the write-back sets this body's own transform and its colliders do not listen: the
    // body would only hear its own pose again, which it leaves as it is.
    bool m_WritingOwnPose = false;
    kit::Pose m_WrittenPose;
    Vector3f m_WrittenPosition;
    Quaternionf m_WrittenRotation;
    std::unique_ptr<RigidbodyInterpolationNode> m_InterpolationNode;
};
