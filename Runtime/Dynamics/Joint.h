#pragma once
// The joint base: ties the rigid body of its game object to a connected body, or to the world,
// through a kit joint. It keeps the anchor and axis in the own object's local space, the break
// limits and the connected body, creates, reloads and releases the kit joint, and derives the
// kit's per-body frames from the two transforms. The kinds build their own descriptors.
#include <limits>

#include "Platform/PhysicsKit/KitJoint.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Dynamics/JointRecords.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Utilities/NaNRefusal.h"


class Joint : public Component
{
    REGISTER_DERIVED_CLASS(Joint, Component, 57)
    DECLARE_OBJECT_SERIALIZE()

public:
    Joint(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Joint() override;

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    // Axis (1, 0, 0); the anchor at the top of the object's local box (zero without one).
    void ResetToDefaults() override;
    void ResetFromOwner() override;
    void Deactivate(int deactivateMode) override;

    // Store; with a kit joint on an active object its frames are derived again.
    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    // World anchor, axis and normal.
    virtual void GetGlobalJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal);
    // Builds the kit joint, or reloads the existing one, from the settings.
    virtual void CreateJoint() = 0;

    const Vector3f& GetAxis() const { return m_Axis; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    // Rebuilds the kit joint when the game object is active.
    void SetConnectedBody(PPtr<Rigidbody> body);
    float GetBreakForce() const { return m_BreakForce; }
    void SetBreakForce(float force);
    float GetBreakTorque() const { return m_BreakTorque; }
    void SetBreakTorque(float torque);

    kit::KitJoint* GetKitJoint() const { return m_Joint; }
    // Releases the kit joint.
    void Cleanup();
    // The kit released the joint after it broke.
    void ForgetBrokenKitJoint() { m_Joint = nullptr; }
    // A body's actor is going: the joints on it are released first and, when their objects are
    // active, built again without that body.
    static void ReleaseJointsOfActor(kit::KitActor& actor, Rigidbody& body);

protected:
    // A setting the kit would refuse (it keeps its own) is refused here too, with an error, so the
    // stored value never differs from the kit's and a later rebuild of the kit joint succeeds.
    bool Refused(const char* property, std::initializer_list<float> values, std::initializer_list<float> mayBeInfinite = {}) const
    {
        return RefusedNonFinite(values, property, GetInstanceID(), false, mayBeInfinite);
    }
    bool Refused(const char* property, float value) const { return Refused(property, {value}); }
    bool Refused(const char* property, const Vector3f& v) const { return Refused(property, {v.x, v.y, v.z}); }
    bool Refused(const char* property, const JointMotor& m) const { return Refused(property, {m.targetVelocity, m.force}); }
    bool Refused(const char* property, const JointSpring& s) const { return Refused(property, {s.spring, s.damper, s.targetPosition}); }
    bool Refused(const char* property, const SoftJointLimit& l) const { return Refused(property, {l.limit, l.bounciness, l.spring, l.damper}); }
    // A drive's force limit may be infinite (no limit).
    bool Refused(const char* property, const JointDrive& d) const
    {
        return Refused(property, {d.positionSpring, d.positionDamper}, {d.maximumForce});
    }
    // A break limit may be infinite (never breaks) but neither NaN nor negative.
    bool RefusedBreakLimit(const char* property, float limit) const;

    // Fills the local frames: flag 1 axes, 2 anchors. The own body's frames go to ownSlot.
    void SetupAxes(kit::KitJointDesc& desc, int flags, int ownSlot = 0);
    // Bodies, break limits and (when the kit joint is new) frames; a body change releases the kit
    // joint. False when the own body has no actor to join.
    bool FinalizeJointDesc(kit::KitJointDesc& desc, int ownSlot);
    // Reloads the existing kit joint, or creates one in the dynamics scene.
    void LoadOrCreate(const kit::KitJointDesc& desc);
    // A fresh descriptor of the kind, holding the kit joint's when one is simulating.
    kit::KitJointDesc SavedOrDefaultDesc(kit::KitJointType type) const;
    // Saves the kit joint, applies change and loads it back; nothing without a kit joint.
    template <class Change>
    void Reload(Change change)
    {
        if (m_Joint == nullptr)
            return;
        kit::KitJointDesc desc(m_Joint->getType());
        m_Joint->saveToDesc(desc);
        change(desc);
        m_Joint->loadFromDesc(desc);
    }
    // The connected body when it is a live rigid body on an active object; else none (the world).
    Rigidbody* ResolveConnectedBody() const;

    template <class TransferFunction>
    void TransferConnectedBody(TransferFunction& transfer)
    {
        transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", 2048);
    }
    template <class TransferFunction>
    void TransferAnchorAndAxis(TransferFunction& transfer)
    {
        transfer.Transfer(m_Anchor, "m_Anchor", 2048);
        transfer.Transfer(m_Axis, "m_Axis", 2048);
    }
    template <class TransferFunction>
    void TransferBreakLimits(TransferFunction& transfer)
    {
        transfer.Transfer(m_BreakForce, "m_BreakForce");
        transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    }

    kit::KitJoint* m_Joint = nullptr;
    Vector3f m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_Axis = Vector3f(1.0f, 0.0f, 0.0f);
    bool m_FramesDerived = false;
    float m_BreakForce = std::numeric_limits<float>::infinity();
    float m_BreakTorque = std::numeric_limits<float>::infinity();
    PPtr<Rigidbody> m_ConnectedBody;
    // Set while a body's actor goes, so that rebuilding skips it.
    static const Rigidbody* s_BodyBeingReleased;
};

// The kinds transfer the shared fields in their own orders.
template <class TransferFunction>
void Joint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

// The kit's form of a break limit: +infinity is the largest float.
float KitBreakLimit(float limit);
// Degrees to the kit's radians.
inline float DegreesToKit(float degrees)
{
    return degrees / 360.0f * 2.0f * 3.14159265f;
}
