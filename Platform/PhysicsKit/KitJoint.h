#pragma once
// Joints of a scene: a revolute joint and a six-degree joint, both Bullet generic 6-dof spring
// constraints framed by each body's local anchor, axis and normal, and a distance joint of our
// own (one row along the anchor line). The kit keeps each joint's descriptor, so that a joint can
// be saved and loaded again behind the same handle, and checks the break limits itself after
// each step: Bullet's single impulse threshold cannot tell force from torque.
//
// Frame of a joint: x = the axis, y = the normal, z = axis x normal. Twist turns about x, swing 1
// about y, swing 2 about z. Angles are in radians. Slot 0 is the first body; slot 1 the second,
// or none for the world, whose "local" frames are then world frames. Angles and velocities read
// back are those of body 0 relative to body 1.
#include <cfloat>

#include "Platform/PhysicsKit/KitTypes.h"

namespace kit
{
class KitActor;
class KitScene;
class KitJoint;

enum KitJointType
{
    kJointD6,
    kJointRevolute,
    kJointDistance
};

enum KitJointState
{
    kJointUnbound = 0,
    kJointSimulating = 1,
    kJointBroken = 2
};

// A limit of the revolute joint.
struct KitJointLimitDesc
{
    float value = 0.0f;
    float restitution = 0.0f;
    float hardness = 1.0f;  // kept, not simulated
};

struct KitJointLimitPairDesc
{
    KitJointLimitDesc low, high;
};

struct KitMotorDesc
{
    float velTarget = 0.0f;
    float maxForce = 0.0f;
    bool freeSpin = false;  // the motor only ever speeds the joint up
};

// Revolute flags.
enum KitRevoluteFlag
{
    kRevoluteLimitEnabled = 1,
    kRevoluteMotorEnabled = 2,
    kRevoluteSpringEnabled = 4
};

// Distance flags.
enum KitDistanceFlag
{
    kDistanceMaxEnabled = 1,
    kDistanceMinEnabled = 2,
    kDistanceSpringEnabled = 4
};

enum KitD6Motion
{
    kD6MotionLocked = 0,
    kD6MotionLimited = 1,
    kD6MotionFree = 2
};

// A soft limit: spring > 0 lets the limit give.
struct KitSoftLimitDesc
{
    float value = 0.0f;
    float restitution = 0.0f;
    float spring = 0.0f;
    float damping = 0.0f;
};

struct KitSoftLimitPairDesc
{
    KitSoftLimitDesc low, high;
};

// Drive type bits.
enum KitDriveType
{
    kDrivePosition = 1,  // a spring to the drive position or orientation
    kDriveVelocity = 2   // a motor to the drive velocity
};

struct KitJointDriveDesc
{
    int driveType = 0;
    float spring = 0.0f;
    float damping = 0.0f;
    float forceLimit = FLT_MAX;
};

enum KitD6Flag
{
    kD6SlerpDrive = 1  // the slerp drive acts on all three angular axes
};

enum KitProjectionMode
{
    kProjectionNone = 0,
    kProjectionPointDistance = 1,   // position and rotation
    kProjectionLinearDistance = 2   // position only
};

struct KitD6JointDesc
{
    int xMotion = kD6MotionFree, yMotion = kD6MotionFree, zMotion = kD6MotionFree;
    int swing1Motion = kD6MotionFree, swing2Motion = kD6MotionFree, twistMotion = kD6MotionFree;
    KitSoftLimitDesc linearLimit, swing1Limit, swing2Limit;
    KitSoftLimitPairDesc twistLimit;
    KitJointDriveDesc xDrive, yDrive, zDrive, swingDrive, twistDrive, slerpDrive;
    Vec3 drivePosition;
    Quat driveOrientation;
    Vec3 driveLinearVelocity, driveAngularVelocity;
    int projectionMode = kProjectionNone;
    float projectionDistance = 0.1f;
    float projectionAngle = 0.0872665f;
    unsigned flags = 0;
};

struct KitRevoluteJointDesc
{
    KitJointLimitPairDesc limit;
    KitMotorDesc motor;
    KitSpringDesc spring;
    unsigned flags = 0;
};

struct KitDistanceJointDesc
{
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    KitSpringDesc spring;
    unsigned flags = 0;
};

struct KitJointDesc
{
    explicit KitJointDesc(KitJointType jointType = kJointD6) : type(jointType) {}
    KitJointType type;
    KitActor* actor[2] = {nullptr, nullptr};
    Vec3 localNormal[2] = {{0, 1, 0}, {0, 1, 0}};
    Vec3 localAxis[2] = {{1, 0, 0}, {1, 0, 0}};
    Vec3 localAnchor[2];
    float maxForce = FLT_MAX;
    float maxTorque = FLT_MAX;
    void* userData = nullptr;
    KitD6JointDesc d6;
    KitRevoluteJointDesc revolute;
    KitDistanceJointDesc distance;
};

// Told after the step of each joint whose force (N) or torque (N m) passed its limits; the joint
// is released when the answer is true, else it stays broken.
class KitJointNotify
{
public:
    virtual ~KitJointNotify() = default;
    virtual bool onJointBreak(float breakingForce, KitJoint& joint) = 0;
};

class KitJoint
{
public:
    void* userData = nullptr;
    KitJointType getType() const { return m_Desc.type; }
    KitScene& getScene() const { return m_Scene; }
    int getState() const { return m_State; }
    KitActor* getActor(int slot) const { return m_Desc.actor[slot & 1]; }

    void saveToDesc(KitJointDesc& desc) const;
    // False (the joint unchanged) when the descriptor is invalid or of another type.
    bool loadFromDesc(const KitJointDesc& desc);

    void setBreakable(float maxForce, float maxTorque);
    void getBreakable(float& maxForce, float& maxTorque) const;

    // The setters below refuse a value that is not finite with a report (it would spread through
    // the solver to every body the joint touches) and keep what the joint had.

    // Revolute joints.
    void setLimits(const KitJointLimitPairDesc& limits);
    void setMotor(const KitMotorDesc& motor);
    void setSpring(const KitSpringDesc& spring);
    unsigned getFlags() const { return m_Desc.revolute.flags; }
    void setFlags(unsigned flags);
    float getAngle() const;
    float getVelocity() const;

    // Six-degree joints.
    void setDrivePosition(const Vec3& position);
    void setDriveOrientation(const Quat& orientation);
    void setDriveLinearVelocity(const Vec3& velocity);
    void setDriveAngularVelocity(const Vec3& velocity);

    // Kit internals.
    KitJoint(KitScene& scene, const KitJointDesc& desc);
    ~KitJoint();
    // Whether the scene accepts the descriptor; the settings of its type must be finite.
    static bool IsValid(const KitJointDesc& desc);
    // Forces and frames before Bullet's tick.
    void preStep(float dt);
    // After the tick: projection, then whether the limits were passed (the force goes to force).
    bool postStep(float dt, float& force);
    void markBroken();
    bool uses(const KitActor& actor) const { return m_Desc.actor[0] == &actor || m_Desc.actor[1] == &actor; }

private:
    class Constraint;
    void build();
    void destroyConstraint();
    void applySettings();
    // Applies the change to a copy of the settings and takes it only when every one is finite.
    template <class Change>
    void changeSettings(const char* refusal, Change change);
    void project();

    KitScene& m_Scene;
    KitJointDesc m_Desc;
    int m_State = kJointSimulating;
    Constraint* m_Constraint = nullptr;
};
}
