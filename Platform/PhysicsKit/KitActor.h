#pragma once
// An actor of a scene: static (no body) or dynamic (a rigid body, possibly kinematic), with its
// shapes. One non-trigger shape whose pose is the mass frame is Bullet's object shape directly;
// more, or an offset one, go into a compound. The actor's pose is its own frame; Bullet's body
// sits at the centre of mass. Bullet names a triangle of a mesh in a compound by the triangle
// alone, so the contacts and ray hits of a triangle mesh that shares its actor with other shapes
// may be reported on another of the actor's shapes.
#include <memory>
#include <vector>

#include "Platform/PhysicsKit/KitTypes.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;
class btCollisionObject;
class btTransform;

namespace kit
{
class KitScene;
class KitKinematicMotionState;

class KitActor
{
public:
    void* userData = nullptr;
    KitScene& getScene() const { return m_Scene; }
    bool isDynamic() const { return m_Dynamic; }

    KitShape* createShape(const KitShapeDesc& desc);
    void releaseShape(KitShape& shape);
    int getNbShapes() const { return int(m_Shapes.size()); }
    bool hasTriggerShapes() const { return m_TriggerShapes > 0; }
    KitShape* const* getShapes() const { return m_Shapes.data(); }

    // Report group (0..2 in the engine's use).
    unsigned getGroup() const { return m_Group; }
    void setGroup(unsigned group);

    Pose getGlobalPose() const;
    void setGlobalPose(const Pose& pose);
    void setGlobalPosition(const Vec3& position);
    void setGlobalOrientation(const Quat& rotation);
    // Kinematic targets, reached during the next step (the contacts see the move's velocity).
    void moveGlobalPose(const Pose& pose);
    void moveGlobalPosition(const Vec3& position);
    void moveGlobalOrientation(const Quat& rotation);

    // Body flags (kBody...) and actor flags (kActor...).
    void raiseBodyFlag(unsigned flag);
    void clearBodyFlag(unsigned flag);
    bool readBodyFlag(unsigned flag) const { return (m_BodyFlags & flag) != 0; }
    void raiseActorFlag(unsigned flag);
    void clearActorFlag(unsigned flag);
    bool readActorFlag(unsigned flag) const { return (m_ActorFlags & flag) != 0; }

    // Mass properties. updateMassFromShapes: from the non-trigger shapes, at the density, or for
    // the total mass when it is > 0. False (nothing changes) without such shapes.
    bool updateMassFromShapes(float density, float totalMass);
    float getMass() const { return m_Mass; }
    void setMass(float mass);
    Pose getCMassLocalPose() const;
    void setCMassOffsetLocalPosition(const Vec3& position);
    void setCMassOffsetLocalOrientation(const Quat& rotation);
    Vec3 getCMassGlobalPosition() const;
    Vec3 getMassSpaceInertiaTensor() const { return m_Inertia; }
    void setMassSpaceInertiaTensor(const Vec3& inertia);

    Vec3 getLinearVelocity() const;
    void setLinearVelocity(const Vec3& velocity);
    Vec3 getAngularVelocity() const;
    void setAngularVelocity(const Vec3& velocity);
    float getLinearDamping() const { return m_LinearDamping; }
    void setLinearDamping(float damping);
    float getAngularDamping() const { return m_AngularDamping; }
    void setAngularDamping(float damping);
    // -1: the kit-wide parameter.
    float getMaxAngularVelocity() const;
    void setMaxAngularVelocity(float value) { m_MaxAngularVelocity = value; }
    float getSleepLinearVelocity() const;
    void setSleepLinearVelocity(float value) { m_SleepLinearVelocity = value; }
    float getSleepAngularVelocity() const;
    void setSleepAngularVelocity(float value) { m_SleepAngularVelocity = value; }
    int getSolverIterationCount() const { return m_SolverIterations; }
    void setSolverIterationCount(int count);

    void addForce(const Vec3& force, int mode, bool wakeUp = true);
    void addLocalForce(const Vec3& force, int mode, bool wakeUp = true);
    void addTorque(const Vec3& torque, int mode, bool wakeUp = true);
    void addLocalTorque(const Vec3& torque, int mode, bool wakeUp = true);
    void addForceAtPos(const Vec3& force, const Vec3& position, int mode, bool wakeUp = true);
    Vec3 getPointVelocity(const Vec3& worldPoint) const;
    Vec3 getLocalPointVelocity(const Vec3& localPoint) const;

    bool isSleeping() const;
    void putToSleep();
    // The body sleeps after `counter` seconds below its sleep speeds.
    void wakeUp(float counter = 0.4f);

    void saveBodyToDesc(KitBodyDesc& desc) const;
    // The body's place in the scene's order, to hand to the actor that replaces this one.
    KitBodyId getBodyId() const;

    // Sweeps every box, sphere, capsule and convex shape of the actor along the motion; hits in kit
    // order (at most maxHits), closest first only when closestOnly.
    int linearSweep(const Vec3& motion, bool closestOnly, KitSweepHit* hits, int maxHits) const;

    // Kit internals.
    KitActor(KitScene& scene, const KitActorDesc& desc);
    ~KitActor();
    btRigidBody* getBody() const { return m_Body; }
    // The shape of a Bullet object at a child index (-1 or a triangle for a direct shape).
    KitShape* shapeAtIndex(int index) const;
    bool usesCompound() const { return m_Compound != nullptr; }
    // Per-step work before Bullet's tick: damping, speed cap, sleep thresholds; then the linear
    // velocity after it is kept as the step's start velocity.
    void preStep(float dt);
    Vec3 getStepStartVelocity() const { return m_StepStartVelocity; }
    // Runs the wheel shapes: their forces only on an awake, non-kinematic body.
    void stepWheels(float dt);
    void syncTriggerObjects();
    void addToWorld();
    void removeFromWorld();
    // The actor leaves the world for good and goes once its shapes are released: from here on a
    // shape's release gives the object the empty shape instead of building a compound of the
    // shapes left (the object keeps nothing of a released shape meanwhile).
    void beginRelease();
    // Re-adds the object so that Bullet forgets its pairs and filters them again.
    void refreshFiltering();
    bool isInWorld() const { return m_InWorld; }
    void updateContinuousCollision();
    void shapeGeometryChanged(KitShape& shape);
    void shapeTriggerStateChanged(KitShape& shape);
    // The group of the actor's one shape that is no trigger (-1: none, or more) kept on its
    // object, which decides the broadphase's pairs without the shapes' memory. Called whenever
    // the shapes, their trigger states or their groups change.
    void keepFilterGroup();
    // A Bullet world transform for a pose of the actor's frame.
    btTransform bodyTransformFor(const Pose& actorPose) const;

private:
    void rebuildCollisionShape();
    void applyMassProperties();
    void setMassFrame(const btTransform& massLocal);
    void setMassLocal(const Pose& massLocal);
    void applyFreezeFactors();
    void createTriggerObject(KitShape& shape);
    void destroyTriggerObject(KitShape& shape);

    // What the passes of every step read of each actor, asleep or not, comes first (with the
    // public userData): a frame's first step finds the actors gone from the cache, and these
    // fields lay over four lines of each.
    btRigidBody* m_Body = nullptr;
    bool m_Dynamic;
    bool m_InWorld = false;
    bool m_Releasing = false;
    bool m_Parked = false;  // never added to the world (KitActorDesc::parked)
    unsigned m_BodyFlags = 0;
    unsigned m_Group = 0;
    // Of m_Shapes, as of the last rebuild of the collision shape (every change of the list,
    // and of a shape's trigger state, rebuilds it).
    int m_TriggerShapes = 0;
    int m_WheelShapes = 0;
    Vec3 m_StepStartVelocity;
    float m_LinearDamping = 0.0f;
    float m_AngularDamping = 0.0f;
    float m_MaxAngularVelocity = -1.0f;
    float m_SleepLinearVelocity = -1.0f;
    float m_SleepAngularVelocity = -1.0f;
    KitScene& m_Scene;
    // The body's broadphase id, kept over every removal from the world; 0 until first added.
    int m_BodyId = 0;
    KitKinematicMotionState* m_MotionState = nullptr;
    btCompoundShape* m_Compound = nullptr;
    btCollisionShape* m_EmptyShape = nullptr;
    std::vector<KitShape*> m_Shapes;
    std::vector<KitShape*> m_CollisionShapes;  // the non-trigger shapes in compound order
    Pose m_MassLocal;
    std::unique_ptr<btTransform> m_MassLocalInverse;  // of m_MassLocal, set with it
    float m_Mass = 0.0f;
    Vec3 m_Inertia{1.0f, 1.0f, 1.0f};
    unsigned m_ActorFlags = 0;
    int m_SolverIterations = 4;
};
}
