/*
 * Turns joint descriptors into Bullet constraints and keeps the two in step: a distance joint gets
 * a one-row constraint, the other types a 6-dof spring constraint. The stored descriptor is the
 * source of truth; setters change it and applySettings pushes it to the live constraint. preStep
 * belongs before the world's step, since it refreshes frames and applies spring forces, and
 * postStep after it, since it reads the forces the solver recorded. A broken joint has no
 * constraint but keeps its descriptor, and loading a descriptor builds it anew.
 */
#include "Platform/PhysicsKit/KitJoint.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitConvert.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Platform/PhysicsKit/KitScene.h"

namespace kit
{
namespace
{
constexpr float kPi = 3.14159265f;
// The middle angle of Bullet's XYZ order is limited to a quarter turn.
constexpr float kMaxSwing1 = kPi * 0.5f - 1e-3f;

// An infinity fails as a NaN does, so a setting meant as "no limit" has to be tested apart, as a
// drive's force limit is.
bool AllFinite(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); });
}
bool IsFinite(const KitSoftLimitDesc& l) { return AllFinite({l.value, l.restitution, l.spring, l.damping}); }
bool IsFinite(const KitJointLimitDesc& l) { return AllFinite({l.value, l.restitution, l.hardness}); }
bool IsFinite(const KitSpringDesc& s) { return AllFinite({s.spring, s.damper, s.targetValue}); }
// A drive's force limit may be infinite (no limit), not NaN.
bool IsFinite(const KitJointDriveDesc& d) { return AllFinite({d.spring, d.damping}) && !std::isnan(d.forceLimit); }

// The settings a joint of the descriptor's type simulates with.
bool HasFiniteSettings(const KitJointDesc& desc)
{
    // Only the section that belongs to the type is looked at; a type without a case here passes.
    switch (desc.type)
    {
    case kJointRevolute:
    {
        const KitRevoluteJointDesc& r = desc.revolute;
        return IsFinite(r.limit.low) && IsFinite(r.limit.high) && AllFinite({r.motor.velTarget, r.motor.maxForce}) && IsFinite(r.spring);
    }
    case kJointDistance:
        return AllFinite({desc.distance.minDistance, desc.distance.maxDistance}) && IsFinite(desc.distance.spring);
    case kJointD6:
    {
        const KitD6JointDesc& d = desc.d6;
        // Limits and drives are checked even where their axis is locked or free, because
        // applySettings still reads them.
        for (const KitSoftLimitDesc* limit : {&d.linearLimit, &d.swing1Limit, &d.swing2Limit, &d.twistLimit.low, &d.twistLimit.high})
            if (!IsFinite(*limit))
                return false;
        for (const KitJointDriveDesc* drive : {&d.xDrive, &d.yDrive, &d.zDrive, &d.swingDrive, &d.twistDrive, &d.slerpDrive})
            if (!IsFinite(*drive))
                return false;
        return IsFinite(d.drivePosition) && IsFinite(d.driveOrientation) && IsFinite(d.driveLinearVelocity) &&
               IsFinite(d.driveAngularVelocity) && AllFinite({d.projectionDistance, d.projectionAngle});
    }
    }
    return true;
}


// The joint frame (x axis, y normal, z their cross product) at the anchor.
btTransform JointFrame(const Vec3& anchor, const Vec3& axisIn, const Vec3& normalIn)
{
    // An axis too short to normalise becomes x, so the frame is always a proper rotation for
    // finite input of ordinary size.
    btVector3 axis = ToBt(axisIn);
    if (axis.length2() < 1e-10f)
        axis = btVector3(1, 0, 0);
    axis.normalize();
    btVector3 normal = ToBt(normalIn);
    // Takes the part along the axis out of the normal: with axis (1, 0, 0), normal (1, 1, 0)
    // becomes (0, 1, 0). A normal parallel to the axis leaves nothing, and any perpendicular then
    // serves.
    normal -= axis * axis.dot(normal);
    if (normal.length2() < 1e-10f)
    {
        btVector3 unused;
        btPlaneSpace1(axis, normal, unused);
    }
    normal.normalize();
    const btVector3 binormal = axis.cross(normal);
    // The constructor takes its values row by row, so listing the x parts first puts axis, normal
    // and binormal in the columns.
    const btMatrix3x3 basis(axis.x(), normal.x(), binormal.x(), axis.y(), normal.y(), binormal.y(), axis.z(), normal.z(), binormal.z());
    return btTransform(basis, ToBt(anchor));
}

// Angles (x, y, z) with R = Rx Ry Rz, the order the constraint measures in.
btVector3 EulerXYZ(const Quat& q)
{
    // A quaternion near zero has no direction to normalise and counts as no rotation.
    btQuaternion rotation = ToBt(q);
    if (rotation.length2() < 1e-10f)
        return btVector3(0, 0, 0);
    rotation.normalize();
    const btMatrix3x3 r(rotation);
    // In this order r[0][2] is the sine of the middle angle. Rounding can push it just past 1,
    // where asin would give NaN, hence the clamp.
    const float sy = std::clamp(float(r[0][2]), -1.0f, 1.0f);
    return btVector3(std::atan2(-r[1][2], r[2][2]), std::asin(sy), std::atan2(-r[0][1], r[0][0]));
}
}

// One row along the line between the two anchors, active while the distance lies outside its
// enabled bounds. With the spring enabled the bounds give: KitJoint::preStep pulls with the
// spring and damper instead.
class KitDistanceConstraint : public btTypedConstraint
{
public:
    KitDistanceConstraint(btRigidBody& a, btRigidBody& b) : btTypedConstraint(CONTACT_CONSTRAINT_TYPE, a, b) {}
    btVector3 pivotInA{0, 0, 0}, pivotInB{0, 0, 0};
    float minDistance = 0.0f, maxDistance = 0.0f;
    unsigned flags = 0;

    // Anchors in the world, relative to the centres of mass, and the distance.
    void measure(btVector3& relA, btVector3& relB, btVector3& direction, float& distance) const
    {
        // Only the rotation is applied, which leaves lever arms from the centres of mass, as the
        // Jacobian and applyForce need them.
        relA = m_rbA.getCenterOfMassTransform().getBasis() * pivotInA;
        relB = m_rbB.getCenterOfMassTransform().getBasis() * pivotInB;
        const btVector3 delta = (m_rbB.getCenterOfMassPosition() + relB) - (m_rbA.getCenterOfMassPosition() + relA);
        distance = delta.length();
        // Anchors that coincide give no direction; a fixed one avoids dividing by zero and keeps
        // the row well formed.
        direction = distance > 1e-6f ? delta / distance : btVector3(0, 1, 0);
    }
    // The bound the distance violates (0: none, 1: above the maximum, -1: below the minimum).
    int violated(float distance) const
    {
        // A bound whose flag is off is never violated, and a distance equal to a bound lies inside
        // it.
        if ((flags & kDistanceMaxEnabled) && distance > maxDistance)
            return 1;
        if ((flags & kDistanceMinEnabled) && distance < minDistance)
            return -1;
        return 0;
    }
    void getInfo1(btConstraintInfo1* info) override
    {
        btVector3 relA, relB, direction;
        float distance;
        measure(relA, relB, direction, distance);
        // Bullet asks for getInfo2 only where a row was announced, so inside the bounds, or with
        // the spring enabled, the constraint costs the solver nothing.
        const bool row = (flags & kDistanceSpringEnabled) == 0 && violated(distance) != 0;
        info->m_numConstraintRows = row ? 1 : 0;
        info->nub = row ? 5 : 6;
    }
    void getInfo2(btConstraintInfo2* info) override
    {
        btVector3 relA, relB, n;
        float distance;
        measure(relA, relB, n, distance);
        // With a row announced, this is 1 or -1, and the choices below need only those two cases.
        const int side = violated(distance);
        const btVector3 angularA = relA.cross(n);
        const btVector3 angularB = relB.cross(n);
        // The row measures how fast the anchors separate along n, B's anchor speed less A's. The
        // angular parts come from n.(w x r) = w.(r x n).
        for (int i = 0; i < 3; ++i)
        {
            info->m_J1linearAxis[i] = -n[i];
            info->m_J1angularAxis[i] = -angularA[i];
            info->m_J2linearAxis[i] = n[i];
            info->m_J2angularAxis[i] = angularB[i];
        }
        const float target = side > 0 ? maxDistance : minDistance;
        // The speed that corrects the error: with a maximum of 2, a distance of 2.5, 60 steps a
        // second and an erp of 0.2 it is 60 * 0.2 * -0.5 = -6, so the anchors close in.
        info->m_constraintError[0] = info->fps * info->erp * (target - distance);
        // Above the maximum the row may only pull together, below the minimum only push apart.
        info->m_lowerLimit[0] = side > 0 ? -SIMD_INFINITY : 0.0f;
        info->m_upperLimit[0] = side > 0 ? 0.0f : SIMD_INFINITY;
    }
    // The base class leaves both of these pure virtual. The row has no tunable parameters, so a
    // set is ignored and a get gives 0.
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0.0f; }
};

// What a joint owns in Bullet while it simulates. Once built, just one of the two constraint
// pointers is set, and which one also tells the code below which body is Bullet's A.
class KitJoint::Constraint
{
public:
    btGeneric6DofSpring2Constraint* six = nullptr;
    KitDistanceConstraint* distance = nullptr;
    btTypedConstraint* typed() const { return six != nullptr ? static_cast<btTypedConstraint*>(six) : distance; }
    // Bullet keeps a pointer to this and the solver writes to it, so it has to live as long as the
    // constraint is in the world.
    btJointFeedback feedback;
    // The distance spring's force on Bullet's B in this step. It is applied outside the solver, so
    // the feedback does not hold it.
    btVector3 springForceOnB{0, 0, 0};
};

bool KitJoint::IsValid(const KitJointDesc& desc)
{
    // This also turns away two null slots, a joint between the world and itself.
    if (desc.actor[0] == desc.actor[1])
        return false;
    const bool dynamic0 = desc.actor[0] != nullptr && desc.actor[0]->isDynamic();
    const bool dynamic1 = desc.actor[1] != nullptr && desc.actor[1]->isDynamic();
    if (!dynamic0 && !dynamic1)
        return false;
    // Written as a negated test so that NaN is refused too; infinity passes and means unbreakable.
    if (!(desc.maxForce > 0.0f) || !(desc.maxTorque > 0.0f))
        return false;
    // An empty slot is checked as well, since its anchor and axes are still used, relative to the
    // scene's fixed body.
    for (int slot = 0; slot < 2; ++slot)
        if (!IsFinite(desc.localAnchor[slot]) || !IsFinite(desc.localAxis[slot]) || !IsFinite(desc.localNormal[slot]))
            return false;
    return HasFiniteSettings(desc);
}

KitJoint::KitJoint(KitScene& scene, const KitJointDesc& desc) : userData(desc.userData), m_Scene(scene), m_Desc(desc)
{
    // Expects a descriptor that IsValid accepts; nothing is checked again from here on.
    build();
}

KitJoint::~KitJoint()
{
    destroyConstraint();
}

void KitJoint::destroyConstraint()
{
    if (m_Constraint == nullptr)
        return;
    // The world has to let go of the constraint before it is deleted, and the holder goes last
    // because its feedback is still pointed to. One of the two deletes below gets null, which does
    // nothing.
    m_Scene.getWorld().removeConstraint(m_Constraint->typed());
    delete m_Constraint->six;
    delete m_Constraint->distance;
    delete m_Constraint;
    m_Constraint = nullptr;
}

void KitJoint::build()
{
    destroyConstraint();
    // An empty slot stands for the world and is held by the scene's fixed body, as Bullet's
    // constraints need two bodies.
    btRigidBody& body0 = m_Desc.actor[0] != nullptr ? *m_Desc.actor[0]->getBody() : m_Scene.getFixedBody();
    btRigidBody& body1 = m_Desc.actor[1] != nullptr ? *m_Desc.actor[1]->getBody() : m_Scene.getFixedBody();
    m_Constraint = new Constraint();
    // The 6-dof constraint measures its body A relative to B: A is slot 0.
    if (m_Desc.type == kJointDistance)
        m_Constraint->distance = new KitDistanceConstraint(body1, body0);
    else
        m_Constraint->six = new btGeneric6DofSpring2Constraint(body0, body1, btTransform::getIdentity(), btTransform::getIdentity(), RO_XYZ);
    btTypedConstraint* constraint = m_Constraint->typed();
    // Without this the solver records no forces, and postStep would have nothing to compare with
    // the breaking limits.
    constraint->setJointFeedback(&m_Constraint->feedback);
    constraint->setUserConstraintPtr(this);
    // Both constraints start with blank frames and bounds, so the settings go in before the world
    // gets to see them.
    applySettings();
    // The second argument turns off collisions between the two joined bodies.
    m_Scene.getWorld().addConstraint(constraint, true);
    // Sleeping bodies would not react to a new or changed joint until something else woke them.
    for (KitActor* actor : m_Desc.actor)
        if (actor != nullptr && actor->isDynamic())
            actor->getBody()->activate(true);
    // Rebuilding through loadFromDesc therefore brings a broken joint back to life.
    m_State = kJointSimulating;
}

void KitJoint::applySettings()
{
    // Frames relative to each Bullet body: an actor's body sits at its centre of mass.
    btTransform frames[2];
    // With the centre of mass at (0, 0.5, 0) and unrotated in the actor, an anchor at (0, 2, 0)
    // becomes (0, 1.5, 0) relative to the body. An empty slot's frame is taken as it stands.
    for (int slot = 0; slot < 2; ++slot)
    {
        frames[slot] = JointFrame(m_Desc.localAnchor[slot], m_Desc.localAxis[slot], m_Desc.localNormal[slot]);
        if (const KitActor* actor = m_Desc.actor[slot])
            frames[slot] = ToBt(actor->getCMassLocalPose()).inverse() * frames[slot];
    }
    if (KitDistanceConstraint* distance = m_Constraint->distance)
    {
        // The pivots are crossed over because build makes slot 1 this constraint's A and slot 0
        // its B. The frames' rotations play no part here.
        distance->pivotInA = frames[1].getOrigin();
        distance->pivotInB = frames[0].getOrigin();
        distance->minDistance = m_Desc.distance.minDistance;
        distance->maxDistance = m_Desc.distance.maxDistance;
        distance->flags = m_Desc.distance.flags;
        return;
    }
    btGeneric6DofSpring2Constraint& six = *m_Constraint->six;
    six.setFrames(frames[0], frames[1]);
    // This runs again and again on a live constraint, so motors and springs are cleared first; one
    // whose flag has since been dropped would otherwise stay on.
    for (int axis = 0; axis < 6; ++axis)
    {
        six.enableMotor(axis, false);
        six.enableSpring(axis, false);
    }
    if (m_Desc.type == kJointRevolute)
    {
        const KitRevoluteJointDesc& revolute = m_Desc.revolute;
        // Axes 0 to 2 are linear and 3 to 5 angular. All are locked but 3, the turn about the
        // joint's x axis.
        for (int axis : {0, 1, 2, 4, 5})
            six.setLimit(axis, 0.0f, 0.0f);
        const float low = revolute.limit.low.value, high = revolute.limit.high.value;
        // A range of a full turn limits nothing: -3.2 to 3.2 spans 6.4, more than 2 pi, and leaves
        // the axis free. Bullet reads a lower limit above the upper as free, hence the 1 and -1
        // used for that throughout.
        if ((revolute.flags & kRevoluteLimitEnabled) && high - low < 2.0f * kPi - 1e-4f)
        {
            six.setLimit(3, std::clamp(low, -kPi, kPi), std::clamp(high, -kPi, kPi));
            // The axis has one bounce value for both of its stops, so the larger restitution
            // serves.
            six.setBounce(3, std::max(revolute.limit.low.restitution, revolute.limit.high.restitution));
        }
        else
            six.setLimit(3, 1.0f, -1.0f);
        if (revolute.flags & kRevoluteMotorEnabled)
        {
            six.enableMotor(3, true);
            six.setTargetVelocity(3, revolute.motor.velTarget);
            six.setMaxMotorForce(3, revolute.motor.maxForce);
        }
        if (revolute.flags & kRevoluteSpringEnabled)
        {
            six.enableSpring(3, true);
            six.setStiffness(3, revolute.spring.spring);
            six.setDamping(3, revolute.spring.damper);
            six.setEquilibriumPoint(3, revolute.spring.targetValue);
        }
        return;
    }
    const KitD6JointDesc& d6 = m_Desc.d6;
    const int linear[3] = {d6.xMotion, d6.yMotion, d6.zMotion};
    for (int axis = 0; axis < 3; ++axis)
    {
        // One limit serves all three linear axes, symmetric about the anchor; a negative value
        // counts by its size.
        const float extent = std::fabs(d6.linearLimit.value);
        if (linear[axis] == kD6MotionLocked)
            six.setLimit(axis, 0.0f, 0.0f);
        else if (linear[axis] == kD6MotionLimited)
            six.setLimit(axis, -extent, extent);
        else
            six.setLimit(axis, 1.0f, -1.0f);
        six.setBounce(axis, d6.linearLimit.restitution);
    }
    // Any motion value other than locked or limited leaves the axis free.
    const auto angular = [&](int axis, int motion, float low, float high, float restitution) {
        if (motion == kD6MotionLocked)
            six.setLimit(axis, 0.0f, 0.0f);
        else if (motion == kD6MotionLimited)
            six.setLimit(axis, low, high);
        else
            six.setLimit(axis, 1.0f, -1.0f);
        six.setBounce(axis, restitution);
    };
    angular(3, d6.twistMotion, std::clamp(d6.twistLimit.low.value, -kPi, kPi), std::clamp(d6.twistLimit.high.value, -kPi, kPi),
            std::max(d6.twistLimit.low.restitution, d6.twistLimit.high.restitution));
    // Swing 1 turns about axis 4, the middle angle, so a limit of half a turn is cut to about
    // 1.57. Swing 2 may use the full half turn each way.
    const float swing1 = std::min(std::fabs(d6.swing1Limit.value), kMaxSwing1);
    const float swing2 = std::min(std::fabs(d6.swing2Limit.value), kPi);
    angular(4, d6.swing1Motion, -swing1, swing1, d6.swing1Limit.restitution);
    angular(5, d6.swing2Motion, -swing2, swing2, d6.swing2Limit.restitution);

    const btVector3 orientation = EulerXYZ(d6.driveOrientation);
    const bool slerp = (d6.flags & kD6SlerpDrive) != 0;
    // The slerp drive replaces both twist and swing on the three angular axes; without it swing
    // serves axes 4 and 5 alike.
    const KitJointDriveDesc* drives[6] = {&d6.xDrive, &d6.yDrive, &d6.zDrive, slerp ? &d6.slerpDrive : &d6.twistDrive,
                                          slerp ? &d6.slerpDrive : &d6.swingDrive, slerp ? &d6.slerpDrive : &d6.swingDrive};
    const float positions[6] = {d6.drivePosition.x, d6.drivePosition.y, d6.drivePosition.z, float(orientation.x()), float(orientation.y()),
                                float(orientation.z())};
    const float velocities[6] = {d6.driveLinearVelocity.x, d6.driveLinearVelocity.y, d6.driveLinearVelocity.z,
                                 d6.driveAngularVelocity.x, d6.driveAngularVelocity.y, d6.driveAngularVelocity.z};
    for (int axis = 0; axis < 6; ++axis)
    {
        const KitJointDriveDesc& drive = *drives[axis];
        // The two bits are independent: an axis may have a spring towards its target position, a
        // motor towards its target velocity, both or neither. The force limit goes to the motor
        // alone.
        if (drive.driveType & kDrivePosition)
        {
            six.enableSpring(axis, true);
            six.setStiffness(axis, drive.spring);
            six.setDamping(axis, drive.damping);
            six.setEquilibriumPoint(axis, positions[axis]);
        }
        if (drive.driveType & kDriveVelocity)
        {
            six.enableMotor(axis, true);
            six.setTargetVelocity(axis, velocities[axis]);
            six.setMaxMotorForce(axis, drive.forceLimit);
        }
    }
}

void KitJoint::saveToDesc(KitJointDesc& desc) const
{
    desc = m_Desc;
    // userData is a member of its own, set apart from the stored descriptor, so the current value
    // is put over the stored one.
    desc.userData = userData;
}

bool KitJoint::loadFromDesc(const KitJointDesc& desc)
{
    // Every check comes before the first change, so a refused descriptor leaves the joint as it
    // was. The type is fixed for the joint's life.
    if (desc.type != m_Desc.type || !IsValid(desc))
        return false;
    // The constraint is added to this scene's world, so both bodies have to belong to it.
    for (KitActor* actor : desc.actor)
        if (actor != nullptr && &actor->getScene() != &m_Scene)
            return false;
    m_Desc = desc;
    userData = desc.userData;
    // A rebuild rather than applySettings, since the actors may differ and a Bullet constraint is
    // tied to its bodies.
    build();
    return true;
}

void KitJoint::setBreakable(float maxForce, float maxTorque)
{
    // The constraint needs no update: postStep reads both limits from the descriptor after each
    // step.
    m_Desc.maxForce = maxForce;
    m_Desc.maxTorque = maxTorque;
}

void KitJoint::getBreakable(float& maxForce, float& maxTorque) const
{
    maxForce = m_Desc.maxForce;
    maxTorque = m_Desc.maxTorque;
}

template <class Change>
void KitJoint::changeSettings(const char* refusal, Change change)
{
    // The change is made on a copy, so one bad value refuses the whole change, reports it and
    // leaves descriptor and constraint alone. A broken joint only stores the new settings. Unlike
    // build, this activates neither body.
    KitJointDesc desc = m_Desc;
    change(desc);
    if (!HasFiniteSettings(desc))
    {
        KitReportError(kKitErrorInvalidParameter, refusal, __FILE__, __LINE__);
        return;
    }
    m_Desc = desc;
    if (m_Constraint != nullptr)
        applySettings();
}

void KitJoint::setLimits(const KitJointLimitPairDesc& limits)
{
    changeSettings("Joint::setLimits: a value is not finite!", [&](KitJointDesc& desc) { desc.revolute.limit = limits; });
}

void KitJoint::setMotor(const KitMotorDesc& motor)
{
    changeSettings("Joint::setMotor: a value is not finite!", [&](KitJointDesc& desc) { desc.revolute.motor = motor; });
}

void KitJoint::setSpring(const KitSpringDesc& spring)
{
    changeSettings("Joint::setSpring: a value is not finite!", [&](KitJointDesc& desc) { desc.revolute.spring = spring; });
}

void KitJoint::setFlags(unsigned flags)
{
    // Flags cannot be non-finite, so this skips the check that changeSettings makes.
    m_Desc.revolute.flags = flags;
    if (m_Constraint != nullptr)
        applySettings();
}

float KitJoint::getAngle() const
{
    if (m_Constraint == nullptr || m_Constraint->six == nullptr)
        return 0.0f;
    // Works the angles out from the bodies' present poses; otherwise the result would date from
    // the last time the constraint was set up. Distance joints and broken ones give 0.
    m_Constraint->six->calculateTransforms();
    return m_Constraint->six->getAngle(0);
}

float KitJoint::getVelocity() const
{
    if (m_Constraint == nullptr || m_Constraint->six == nullptr)
        return 0.0f;
    const btGeneric6DofSpring2Constraint& six = *m_Constraint->six;
    // The joint's x axis as slot 0's body carries it, turned into the world. If that body spins
    // about it at 3 and the other at 1, the result is 2.
    const btVector3 axis = six.getRigidBodyA().getCenterOfMassTransform().getBasis() * six.getFrameOffsetA().getBasis().getColumn(0);
    return float((six.getRigidBodyA().getAngularVelocity() - six.getRigidBodyB().getAngularVelocity()).dot(axis));
}

void KitJoint::setDrivePosition(const Vec3& position)
{
    changeSettings("Joint::setDrivePosition: a value is not finite!", [&](KitJointDesc& desc) { desc.d6.drivePosition = position; });
}

void KitJoint::setDriveOrientation(const Quat& orientation)
{
    // The quaternion need not be of unit length, as EulerXYZ normalises it before taking the
    // spring targets.
    changeSettings("Joint::setDriveOrientation: a value is not finite!", [&](KitJointDesc& desc) { desc.d6.driveOrientation = orientation; });
}

void KitJoint::setDriveLinearVelocity(const Vec3& velocity)
{
    changeSettings("Joint::setDriveLinearVelocity: a value is not finite!", [&](KitJointDesc& desc) { desc.d6.driveLinearVelocity = velocity; });
}

void KitJoint::setDriveAngularVelocity(const Vec3& velocity)
{
    changeSettings("Joint::setDriveAngularVelocity: a value is not finite!", [&](KitJointDesc& desc) { desc.d6.driveAngularVelocity = velocity; });
}

void KitJoint::markBroken()
{
    // The object and its descriptor outlive the constraint, which is why the other methods test
    // for a null m_Constraint.
    destroyConstraint();
    m_State = kJointBroken;
}

void KitJoint::preStep(float dt)
{
    if (m_Constraint == nullptr)
        return;
    // Centres of mass move when shapes come and go: the frames follow.
    applySettings();
    // Cleared before any early return, so that postStep never counts a force from an earlier step.
    m_Constraint->springForceOnB.setZero();
    if (btGeneric6DofSpring2Constraint* six = m_Constraint->six)
    {
        if (m_Desc.type == kJointRevolute && (m_Desc.revolute.flags & kRevoluteMotorEnabled) && m_Desc.revolute.motor.freeSpin)
        {
            // A free-spinning motor may speed the joint up but not brake it. With a target of 5 it
            // is off at 7 and on at 3; for a target of -5 it is off at -7. applySettings has just
            // enabled it, so the choice is made afresh each step.
            const float velocity = getVelocity(), target = m_Desc.revolute.motor.velTarget;
            six->enableMotor(3, !(target >= 0.0f ? velocity > target : velocity < target));
        }
        if (m_Desc.type == kJointD6 && dt > 0.0f)
        {
            // An axis has one softness for both stops, and for the twist the low limit supplies
            // it.
            const KitSoftLimitDesc* limits[6] = {&m_Desc.d6.linearLimit, &m_Desc.d6.linearLimit, &m_Desc.d6.linearLimit,
                                                 &m_Desc.d6.twistLimit.low, &m_Desc.d6.swing1Limit, &m_Desc.d6.swing2Limit};
            for (int axis = 0; axis < 6; ++axis)
                if (limits[axis]->spring > 0.0f)
                {
                    // Turns spring and damper into the solver's terms. With dt 0.02, spring 1000
                    // and damping 20 the sum is 40, giving an ERP of 20 / 40 = 0.5 and a CFM of
                    // 0.025. The values depend on dt, so they are set before every step.
                    const float stiffness = dt * limits[axis]->spring + limits[axis]->damping;
                    six->setParam(BT_CONSTRAINT_STOP_ERP, dt * limits[axis]->spring / stiffness, axis);
                    six->setParam(BT_CONSTRAINT_STOP_CFM, 1.0f / stiffness, axis);
                }
        }
        return;
    }
    KitDistanceConstraint& distance = *m_Constraint->distance;
    if ((distance.flags & kDistanceSpringEnabled) == 0)
        return;
    btVector3 relA, relB, n;
    float length;
    distance.measure(relA, relB, n, length);
    const int side = distance.violated(length);
    if (side == 0)
        return;
    btRigidBody& a = distance.getRigidBodyA();
    btRigidBody& b = distance.getRigidBodyB();
    // Positive above the maximum and negative below the minimum, so one formula serves both sides.
    // With a spring of 100, 0.5 too long pulls B towards A with 50, and 0.2 too short pushes it
    // away with 20.
    const float stretch = length - (side > 0 ? distance.maxDistance : distance.minDistance);
    // Positive while the anchors separate, so the damper works against motion either way.
    const float rate = float(n.dot(b.getVelocityInLocalPoint(relB) - a.getVelocityInLocalPoint(relA)));
    const btVector3 force = -n * (m_Desc.distance.spring.spring * stretch + m_Desc.distance.spring.damper * rate);
    b.applyForce(force, relB);
    a.applyForce(-force, relA);
    // Applying a force does not wake a sleeping body in Bullet, so both are woken here.
    a.activate();
    b.activate();
    m_Constraint->springForceOnB = force;
}

void KitJoint::project()
{
    // Moves a body directly where the solver let a locked joint drift. postStep calls this for D6
    // joints alone, so the 6-dof constraint is there.
    const KitD6JointDesc& d6 = m_Desc.d6;
    const bool linearLocked = d6.xMotion == kD6MotionLocked && d6.yMotion == kD6MotionLocked && d6.zMotion == kD6MotionLocked;
    const bool angularLocked =
        d6.twistMotion == kD6MotionLocked && d6.swing1Motion == kD6MotionLocked && d6.swing2Motion == kD6MotionLocked;
    if (!linearLocked)
        return;
    // The second body goes back to where the joint holds it; with the world there, the first.
    const auto movable = [](const KitActor* actor) { return actor != nullptr && actor->isDynamic() && !actor->readBodyFlag(kBodyKinematic); };
    const int moved = movable(m_Desc.actor[1]) ? 1 : movable(m_Desc.actor[0]) ? 0 : -1;
    if (moved < 0)
        return;
    btGeneric6DofSpring2Constraint& six = *m_Constraint->six;
    // The step has moved the bodies, so the joint frames are worked out again before they are
    // compared.
    six.calculateTransforms();
    // Bullet's A is slot 0.
    const btTransform& movedFrame = moved == 0 ? six.getCalculatedTransformA() : six.getCalculatedTransformB();
    const btTransform& heldFrame = moved == 0 ? six.getCalculatedTransformB() : six.getCalculatedTransformA();
    const btTransform& movedLocal = moved == 0 ? six.getFrameOffsetA() : six.getFrameOffsetB();
    btRigidBody& body = *m_Desc.actor[moved]->getBody();
    const float error = float((movedFrame.getOrigin() - heldFrame.getOrigin()).length());
    const float angle = float(movedFrame.getRotation().angleShortestPath(heldFrame.getRotation()));
    // Turning the body back needs this projection mode and all three angles locked; otherwise only
    // the position is put right.
    const bool rotate = d6.projectionMode == kProjectionPointDistance && angularLocked && angle > d6.projectionAngle;
    // A joint frame is the body's pose times its local frame, so undoing the local frame on the
    // held side gives the pose that closes both the gap and the angle.
    if (rotate)
        body.setCenterOfMassTransform(heldFrame * movedLocal.inverse());
    else if (error > d6.projectionDistance)
    {
        // Past the threshold the whole gap is closed, not just the excess: with a distance of 0.1
        // and an error of 0.25 the body moves 0.25. Its rotation stays.
        btTransform transform = body.getCenterOfMassTransform();
        transform.setOrigin(transform.getOrigin() + (heldFrame.getOrigin() - movedFrame.getOrigin()));
        body.setCenterOfMassTransform(transform);
    }
}

bool KitJoint::postStep(float dt, float& force)
{
    if (m_Constraint == nullptr || m_State != kJointSimulating)
        return false;
    // Done before the breaking test can return, so that unbreakable joints are projected too.
    if (m_Desc.type == kJointD6 && m_Desc.d6.projectionMode != kProjectionNone)
        project();
    if (dt <= 0.0f || (m_Desc.maxForce >= FLT_MAX && m_Desc.maxTorque >= FLT_MAX))
        return false;
    // The force and torque on the body of slot 0 (of slot 1 with the world in slot 0), the torque
    // taken about the joint's anchor. The 6-dof constraint has slot 0 as Bullet's A, the distance
    // constraint as B.
    const btJointFeedback& feedback = m_Constraint->feedback;
    const int slot = m_Desc.actor[0] != nullptr ? 0 : 1;
    // Slot 0 is A in the 6-dof constraint and B in the distance one; slot 1 is the reverse. The
    // two conditions agree exactly where the wanted body is A.
    const bool onA = (slot == 0) == (m_Constraint->six != nullptr);
    btVector3 linear = onA ? feedback.m_appliedForceBodyA : feedback.m_appliedForceBodyB;
    btVector3 torque = onA ? feedback.m_appliedTorqueBodyA : feedback.m_appliedTorqueBodyB;
    // Adds the spring's share, which is stored for B and so is negated for A.
    linear += m_Constraint->springForceOnB * (onA ? -1.0f : 1.0f);
    const btTypedConstraint& constraint = *m_Constraint->typed();
    const btRigidBody& body = onA ? constraint.getRigidBodyA() : constraint.getRigidBodyB();
    const btTransform anchorFrame =
        ToBt(m_Desc.actor[slot]->getCMassLocalPose()).inverse() * btTransform(btQuaternion::getIdentity(), ToBt(m_Desc.localAnchor[slot]));
    const btVector3 lever = body.getCenterOfMassTransform().getBasis() * anchorFrame.getOrigin();
    // Moves the torque from the centre of mass to the anchor. With a lever of (1, 0, 0) and a
    // force of (0, 10, 0), a torque of (0, 0, 10) is all due to the lever and becomes zero.
    torque -= lever.cross(linear);
    const float forceMagnitude = float(linear.length());
    const float torqueMagnitude = float(torque.length());
    // Either limit alone breaks the joint, yet it is the force that is handed back even when the
    // torque was too large. The constraint stays in place until markBroken is called.
    if (forceMagnitude > m_Desc.maxForce || torqueMagnitude > m_Desc.maxTorque)
    {
        force = forceMagnitude;
        return true;
    }
    return false;
}
}
