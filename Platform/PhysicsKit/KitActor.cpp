/*
 * Implements an actor on top of one Bullet rigid body, whose world transform is the centre-of-mass
 * frame and not the actor's own pose. Poses are converted on the way in through bodyTransformFor
 * and on the way out through the cached inverse of the mass frame. Shape changes funnel into
 * rebuildCollisionShape, which picks the body's collision shape and refreshes the counts; triggers
 * live beside the body as separate collision objects moved by syncTriggerObjects. Body flags
 * switch the body between simulated and kinematic, and the mass, gravity and activation state must
 * follow each switch.
 */
#include "Platform/PhysicsKit/KitActor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletCollisionCommon.h>

#include "Platform/PhysicsKit/KitConvert.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Platform/PhysicsKit/KitWheel.h"

namespace kit
{
// A kinematic body's target: Bullet reads it at the start of each step and derives the body's
// velocity from the move.
class KitKinematicMotionState : public btMotionState
{
public:
    explicit KitKinematicMotionState(const btTransform& target) : target(target) {}
    void getWorldTransform(btTransform& out) const override { out = target; }
    // The target changes only through the actor's own calls, so whatever Bullet writes back is
    // dropped.
    void setWorldTransform(const btTransform&) override {}
    // Held in the body's centre-of-mass frame, like the body's world transform, so an actor pose
    // must pass through bodyTransformFor before it is stored here.
    btTransform target;
};

namespace
{
// The user index tells what an object's user pointer holds: a KitActor for a body, a KitShape for
// a trigger object. The two must be told apart before the pointer is cast.
constexpr int kActorObject = 0;
constexpr int kTriggerObject = 1;

// A non-finite value handed to a body would spread through the solver to every body it touches:
// the kit refuses it with a report, as it refuses a mass that is not positive.
bool RefuseNonFinite(bool finite, const char* message)
{
    if (!finite)
        KitReportError(kKitErrorInvalidParameter, message, __FILE__, __LINE__);
    return !finite;
}

// Identity within a tolerance: an origin closer than 1e-6 and practically no turn. The absolute
// value of w is compared because a quaternion and its negation are the same rotation, so w = -1
// counts as unturned too.
bool IsIdentity(const btTransform& t)
{
    return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().w()) - 1.0f) < 1e-7f;
}

// The identity to the bit (no negative zeros): taking such a frame off a transform changes
// nothing in it, so it need not be done.
bool IsExactIdentity(const Pose& pose)
{
    static const Pose identity{};
    return std::memcmp(&pose, &identity, sizeof(Pose)) == 0;
}
}

// The body starts with zero mass and an empty shape, as shapes only arrive later through
// createShape. The mass frame is set before the pose, since bodyTransformFor depends on it, and
// its inverse is allocated in the initializer list because setMassLocal writes through that
// pointer.
KitActor::KitActor(KitScene& scene, const KitActorDesc& desc)
    : userData(desc.userData), m_Dynamic(desc.body != nullptr), m_Parked(desc.parked), m_Scene(scene),
      m_MassLocalInverse(std::make_unique<btTransform>(btTransform::getIdentity()))
{
    m_Group = desc.group;
    // A body id means something only within the scene that issued it; one from another scene is
    // ignored and m_BodyId keeps its initial value.
    if (desc.bodyId.scene == scene.getSerial())
        m_BodyId = desc.bodyId.id;
    // Stands in whenever the actor has no solid shape, so the body's shape pointer is never null.
    // It lives as long as the actor and is reused by rebuildCollisionShape.
    m_EmptyShape = new btEmptyShape();
    if (m_Dynamic)
    {
        const KitBodyDesc& body = *desc.body;
        setMassLocal(body.massLocalPose);
        m_Mass = body.mass;
        m_Inertia = body.massSpaceInertia;
        m_BodyFlags = body.flags;
        m_LinearDamping = body.linearDamping;
        m_AngularDamping = body.angularDamping;
        m_MaxAngularVelocity = body.maxAngularVelocity;
        m_SleepLinearVelocity = body.sleepLinearVelocity;
        m_SleepAngularVelocity = body.sleepAngularVelocity;
        m_SolverIterations = std::clamp(body.solverIterationCount, 1, 255);
    }
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, m_EmptyShape, btVector3(0, 0, 0));
    info.m_friction = 0.5f;
    info.m_restitution = 0.0f;
    m_Body = new btRigidBody(info);
    m_Body->setUserPointer(this);
    m_Body->setUserIndex(kActorObject);
    // The reports read the group from the object.
    m_Body->setUserIndex2(int(m_Group));
    m_Body->setWorldTransform(bodyTransformFor(desc.globalPose));
    m_Body->setInterpolationWorldTransform(m_Body->getWorldTransform());
    // Bullet calls its contact-added callback only for pairs in which at least one object carries
    // this flag.
    m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (m_Dynamic)
    {
        // Built with zero mass, the body was marked static by Bullet; a dynamic one has to lose
        // that mark.
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        const KitBodyDesc& body = *desc.body;
        const unsigned flags = m_BodyFlags;
        // raiseBodyFlag acts only on flags that were not yet set. Clearing them first makes each
        // saved flag take effect on the new body; left in place, a kinematic body would get no
        // motion state.
        m_BodyFlags = 0;
        applyMassProperties();
        raiseBodyFlag(flags);
        // Raising the kinematic flag has just zeroed the velocities, and a kinematic body takes
        // its velocity from its target's move, so the saved ones are applied only to a simulated
        // body.
        if ((flags & kBodyKinematic) == 0)
        {
            m_Body->setLinearVelocity(ToBt(body.linearVelocity));
            m_Body->setAngularVelocity(ToBt(body.angularVelocity));
        }
        // A counter of 0 is a sleeping body's saved state (a body moved to the other scene as its
        // object is hidden or shown): it goes on sleeping, with its velocities, until woken.
        if (body.wakeUpCounter <= 0.0f && !readBodyFlag(kBodyKinematic))
            m_Body->setActivationState(ISLAND_SLEEPING);
        else
            wakeUp(body.wakeUpCounter);
    }
    else
    {
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    }
    // Comes last so that the world receives the body with its pose, mass and flags in place. A
    // parked actor stays out.
    addToWorld();
}

KitActor::~KitActor()
{
    // Takes back what rebuildCollisionShape has added to the scene's totals: with 2 triggers and 1
    // wheel it passes -2 and -1.
    m_Scene.countActorShapes(-m_TriggerShapes, -m_WheelShapes);
    // Must precede the deletions below, as the world would otherwise hold pointers to freed
    // objects. It also clears m_InWorld, so destroyTriggerObject does not try to remove the
    // triggers a second time.
    removeFromWorld();
    for (KitShape* shape : m_Shapes)
    {
        destroyTriggerObject(*shape);
        delete shape;
    }
    // The body goes before the motion state and the shapes it points to.
    delete m_Body;
    delete m_MotionState;
    delete m_Compound;
    delete m_EmptyShape;
}

// Setting the group it already has is a cheap no-op; only a real change reaches the body's index
// and the scene.
void KitActor::setGroup(unsigned group)
{
    if (group == m_Group)
        return;
    m_Group = group;
    m_Body->setUserIndex2(int(group));
    m_Scene.rememberTouchingPairs();
}

// Every pose given to the body goes through this product: world body = actor pose * mass frame.
// With the actor at (5, 0, 0) unturned and the centre of mass at (0, 1, 0), the body sits at (5,
// 1, 0); getGlobalPose multiplies by the inverse to get (5, 0, 0) back.
btTransform KitActor::bodyTransformFor(const Pose& actorPose) const
{
    return ToBt(actorPose) * ToBt(m_MassLocal);
}

// Safe to call repeatedly: m_InWorld makes a second call do nothing. An actor being released or
// parked is refused, so rebuilds and filter refreshes cannot bring it back.
void KitActor::addToWorld()
{
    if (m_InWorld || m_Releasing || m_Parked)
        return;
    m_Scene.addBodyToWorld(*m_Body, m_BodyId);
    for (KitShape* shape : m_Shapes)
        if (btCollisionObject* trigger = shape->getTriggerObject())
            m_Scene.getWorld().addCollisionObject(trigger);
    m_InWorld = true;
}

void KitActor::removeFromWorld()
{
    if (!m_InWorld)
        return;
    // Triggers are collision objects of their own, and removing the body would leave them in the
    // world.
    for (KitShape* shape : m_Shapes)
        if (btCollisionObject* trigger = shape->getTriggerObject())
            m_Scene.getWorld().removeCollisionObject(trigger);
    m_Scene.removeBodyFromWorld(*m_Body, m_BodyId);
    m_InWorld = false;
}

// The order matters: the actor leaves the world first, then m_Releasing blocks any later
// addToWorld and makes rebuildCollisionShape take its short path while the shapes are released.
void KitActor::beginRelease()
{
    removeFromWorld();
    m_Releasing = true;
}

KitBodyId KitActor::getBodyId() const
{
    return KitBodyId{m_Scene.getSerial(), m_BodyId};
}

// Bullet settles which pairs may collide when an object enters the broadphase, so a changed flag
// takes effect by taking the body out and adding it again. Outside the world nothing is needed, as
// the next add reads the current state.
void KitActor::refreshFiltering()
{
    if (!m_InWorld)
        return;
    removeFromWorld();
    addToWorld();
}

// The actor owns the shape it returns, until releaseShape or the actor's destructor deletes it. A
// mesh type without its mesh is reported and gives null, leaving the actor as it was.
KitShape* KitActor::createShape(const KitShapeDesc& desc)
{
    if ((desc.type == kShapeConvex && desc.convexMesh == nullptr) || (desc.type == kShapeTriangleMesh && desc.triangleMesh == nullptr))
    {
        KitReportError(kKitErrorInvalidParameter, "createShape: a mesh shape needs its mesh.", __FILE__, __LINE__);
        return nullptr;
    }
    KitShape* shape = new KitShape(*this, desc);
    m_Shapes.push_back(shape);
    // The trigger object is made before the rebuild, because the rebuild counts triggers by the
    // objects it finds.
    if (shape->isTrigger())
        createTriggerObject(*shape);
    rebuildCollisionShape();
    return shape;
}

// A shape that is not in this actor's list is ignored. The shape is deleted only at the end: until
// the rebuild has run, the body or its compound may still point to the shape's Bullet shape.
void KitActor::releaseShape(KitShape& shape)
{
    auto found = std::find(m_Shapes.begin(), m_Shapes.end(), &shape);
    if (found == m_Shapes.end())
        return;
    m_Scene.forgetShape(shape);
    destroyTriggerObject(shape);
    m_Shapes.erase(found);
    rebuildCollisionShape();
    delete &shape;
}

// Gives the shape a collision object of its own that detects overlaps without pushing anything.
// For a dynamic actor it is kinematic, since syncTriggerObjects moves it along with the body; for
// a static actor it is static.
void KitActor::createTriggerObject(KitShape& shape)
{
    btCollisionObject* object = new btCollisionObject();
    object->setCollisionShape(shape.getBulletShape());
    object->setUserPointer(&shape);
    object->setUserIndex(kTriggerObject);
    int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= m_Dynamic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object->setCollisionFlags(flags);
    object->setActivationState(DISABLE_DEACTIVATION);
    object->setWorldTransform(shape.bulletGlobalTransform());
    shape.setTriggerObject(object);
    // With the actor outside the world, addToWorld adds the object later together with the body.
    if (m_InWorld)
        m_Scene.getWorld().addCollisionObject(object);
}

// Does nothing for a shape without a trigger object, so callers need not check. The object leaves
// the world before it is deleted.
void KitActor::destroyTriggerObject(KitShape& shape)
{
    btCollisionObject* object = shape.getTriggerObject();
    if (object == nullptr)
        return;
    if (m_InWorld)
        m_Scene.getWorld().removeCollisionObject(object);
    shape.setTriggerObject(nullptr);
    delete object;
}

// A trigger's geometry is not part of the body's shape, so only its own object is updated; any
// other shape needs the body's shape rebuilt.
void KitActor::shapeGeometryChanged(KitShape& shape)
{
    if (btCollisionObject* trigger = shape.getTriggerObject())
    {
        trigger->setCollisionShape(shape.getBulletShape());
        trigger->setWorldTransform(shape.bulletGlobalTransform());
        if (m_InWorld)
        {
            // Leaving and re-entering the world gives the object a new broadphase box and drops
            // the pairs computed from the old geometry.
            m_Scene.getWorld().removeCollisionObject(trigger);
            m_Scene.getWorld().addCollisionObject(trigger);
        }
        return;
    }
    rebuildCollisionShape();
}

// To be called after the shape's trigger state has flipped, as it reads the new state. The trigger
// object is made or destroyed first, because the rebuild then moves the shape in or out of the
// solid list and recounts.
void KitActor::shapeTriggerStateChanged(KitShape& shape)
{
    m_Scene.forgetShape(shape);
    if (shape.isTrigger())
        createTriggerObject(shape);
    else
        destroyTriggerObject(shape);
    rebuildCollisionShape();
}

// Derives everything that depends on the shape list: the solid list, the trigger and wheel counts,
// the body's Bullet shape and its continuous collision settings. Adding, releasing or changing a
// shape and moving the mass frame all end here.
void KitActor::rebuildCollisionShape()
{
    m_CollisionShapes.clear();
    const int triggersBefore = m_TriggerShapes;
    const int wheelsBefore = m_WheelShapes;
    m_TriggerShapes = 0;
    m_WheelShapes = 0;
    for (KitShape* shape : m_Shapes)
    {
        // Triggers and wheels take no part in the body's solid shape: triggers have their own
        // objects and wheels are stepped by stepWheels.
        if (!shape->isTrigger() && shape->getType() != kShapeWheel)
            m_CollisionShapes.push_back(shape);
        m_TriggerShapes += shape->getTriggerObject() != nullptr ? 1 : 0;
        m_WheelShapes += shape->getWheel() != nullptr ? 1 : 0;
    }
    // The scene keeps totals over its actors, so only the change is reported: going from 1 trigger
    // to 3 passes 2.
    m_Scene.countActorShapes(m_TriggerShapes - triggersBefore, m_WheelShapes - wheelsBefore);
    btCompoundShape* oldCompound = m_Compound;
    m_Compound = nullptr;
    if (m_Releasing)
    {
        // Out of the world and going with its last shape: a compound of the shapes left would be
        // deleted unused.
        m_Body->setCollisionShape(m_EmptyShape);
        delete oldCompound;
        return;
    }
    // The body's origin is the centre of mass, so each shape's local pose, given relative to the
    // actor, is re-expressed in the mass frame.
    const btTransform toMassFrame = *m_MassLocalInverse;
    btCollisionShape* objectShape = m_EmptyShape;
    // A lone shape that sits on the mass frame is used directly, without a compound around it. If
    // it is offset or turned, it needs a compound, because a body's shape has no local transform
    // of its own.
    if (m_CollisionShapes.size() == 1 && IsIdentity(toMassFrame * m_CollisionShapes[0]->bulletLocalTransform()))
        objectShape = m_CollisionShapes[0]->getBulletShape();
    else if (!m_CollisionShapes.empty())
    {
        // The children are added in the order of m_CollisionShapes, and shapeAtIndex relies on a
        // child's index being its index in that list.
        m_Compound = new btCompoundShape(true, int(m_CollisionShapes.size()));
        for (KitShape* shape : m_CollisionShapes)
            m_Compound->addChildShape(toMassFrame * shape->bulletLocalTransform(), shape->getBulletShape());
        objectShape = m_Compound;
    }
    const bool inWorld = m_InWorld;
    // The body is out of the world while its shape changes, so no pair or cached contact refers to
    // the old shape. The old compound is deleted only after the body has let go of it.
    removeFromWorld();
    m_Body->setCollisionShape(objectShape);
    delete oldCompound;
    syncTriggerObjects();
    updateContinuousCollision();
    // A body that was outside before the rebuild stays outside.
    if (inWorld)
        addToWorld();
    keepFilterGroup();
}

// Stores the group of the one non-trigger shape in the body's third user index, or -1 when there
// is none or more than one. Wheels count here: a box with a trigger gives the box's group, a box
// with a wheel gives -1.
void KitActor::keepFilterGroup()
{
    const KitShape* solid = nullptr;
    int solids = 0;
    for (const KitShape* shape : m_Shapes)
        if (!shape->isTrigger())
        {
            solid = shape;
            ++solids;
        }
    m_Body->setUserIndex3(solids == 1 ? int(solid->getGroup()) : -1);
}

void KitActor::updateContinuousCollision()
{
    float radius = 0.0f;
    for (KitShape* shape : m_CollisionShapes)
    {
        const float r = shape->getCCDSkeletonRadius();
        if (r > 0.0f && (radius == 0.0f || r < radius))
            radius = r;
    }
    const bool enabled = m_Dynamic && radius > 0.0f && m_Scene.getSDK().getParameter(kParamContinuousCD) != 0.0f;
    m_Body->setCcdMotionThreshold(enabled ? radius : 0.0f);
    m_Body->setCcdSweptSphereRadius(enabled ? radius : 0.0f);
}

// Maps the child index of a Bullet contact back to a shape. With three solid shapes, index 2 gives
// the third, while -1 or 3 gives null. Without a compound the index is ignored, and an actor with
// no solid shape gives null.
KitShape* KitActor::shapeAtIndex(int index) const
{
    // A compound of one (an offset shape) names its only child whatever index a triangle gives.
    if (m_Compound != nullptr && m_CollisionShapes.size() != 1)
        return index >= 0 && size_t(index) < m_CollisionShapes.size() ? m_CollisionShapes[index] : nullptr;
    return m_CollisionShapes.empty() ? nullptr : m_CollisionShapes[0];
}

void KitActor::syncTriggerObjects()
{
    // Most actors have no trigger: neither their shapes nor their pose are visited after every step.
    if (m_TriggerShapes == 0)
        return;
    btTransform actorPose;
    bool haveActorPose = false;
    for (KitShape* shape : m_Shapes)
    {
        btCollisionObject* trigger = shape->getTriggerObject();
        if (trigger == nullptr)
            continue;
        // The actor's pose is computed once, at the first trigger found, and shared by the rest.
        if (!haveActorPose)
        {
            actorPose = m_Body->getWorldTransform() * *m_MassLocalInverse;
            haveActorPose = true;
        }
        trigger->setWorldTransform(actorPose * shape->bulletLocalTransform());
        // Outside the world the object has no broadphase entry whose box could be updated.
        if (m_InWorld)
            m_Scene.getWorld().updateSingleAabb(trigger);
    }
}

Pose KitActor::getGlobalPose() const
{
    // Most bodies' centre of mass is their actor's origin, their inertia unturned.
    if (IsExactIdentity(m_MassLocal))
        return FromBt(m_Body->getWorldTransform());
    return FromBt(m_Body->getWorldTransform() * *m_MassLocalInverse);
}

// Teleports the actor: the body jumps with no velocity derived from the jump. A pose that is not
// finite is reported and changes nothing.
void KitActor::setGlobalPose(const Pose& pose)
{
    if (RefuseNonFinite(IsFinite(pose), "Actor::setGlobalPose: pose is not finite!"))
        return;
    const btTransform transform = bodyTransformFor(pose);
    m_Body->setWorldTransform(transform);
    // Bullet derives a kinematic body's velocity from the difference between this transform and
    // the world transform, so both must jump together.
    m_Body->setInterpolationWorldTransform(transform);
    // Without this, a kinematic body would be pulled back to its old target at the next step.
    if (m_MotionState != nullptr)
        m_MotionState->target = transform;
    if (m_InWorld)
        m_Scene.getWorld().updateSingleAabb(m_Body);
    syncTriggerObjects();
    if (m_Dynamic && !readBodyFlag(kBodyKinematic))
    {
        // A body put somewhere else starts afresh there: a full quiet time before it may sleep
        // again, and no contacts cached from where it was (their points and warm-started impulses
        // would be the previous pose's, so a teleported body's next steps would hang on how long it
        // had rested before).
        wakeUp(0.4f);
        if (m_InWorld && m_Body->getBroadphaseHandle() != nullptr)
        {
            btDiscreteDynamicsWorld& world = m_Scene.getWorld();
            world.getPairCache()->cleanProxyFromPairs(m_Body->getBroadphaseHandle(), world.getDispatcher());
        }
    }
}

// Rewrites the whole pose with one part replaced, so it has all the effects of setGlobalPose,
// waking the body included.
void KitActor::setGlobalPosition(const Vec3& position)
{
    Pose pose = getGlobalPose();
    pose.position = position;
    setGlobalPose(pose);
}

void KitActor::setGlobalOrientation(const Quat& rotation)
{
    Pose pose = getGlobalPose();
    pose.rotation = rotation;
    setGlobalPose(pose);
}

// Only sets where a kinematic body shall be by the next step; the body moves when Bullet reads the
// target. The motion state exists exactly while the kinematic flag is set, so its absence serves
// as the test.
void KitActor::moveGlobalPose(const Pose& pose)
{
    if (m_MotionState == nullptr)
    {
        KitReportError(kKitErrorInvalidOperation, "Actor::moveGlobalPose: Actor must be kinematic!", __FILE__, __LINE__);
        return;
    }
    if (RefuseNonFinite(IsFinite(pose), "Actor::moveGlobalPose: pose is not finite!"))
        return;
    m_MotionState->target = bodyTransformFor(pose);
}

void KitActor::moveGlobalPosition(const Vec3& position)
{
    // Without a motion state, moveGlobalPose is called only to report the error.
    if (m_MotionState == nullptr)
        return moveGlobalPose(Pose{position, getGlobalPose().rotation});
    // Starts from the pending target, not the current pose, so that moving the position and then
    // the orientation before the same step keeps both.
    Pose target = FromBt(m_MotionState->target * *m_MassLocalInverse);
    target.position = position;
    moveGlobalPose(target);
}

void KitActor::moveGlobalOrientation(const Quat& rotation)
{
    if (m_MotionState == nullptr)
        return moveGlobalPose(Pose{getGlobalPose().position, rotation});
    Pose target = FromBt(m_MotionState->target * *m_MassLocalInverse);
    target.rotation = rotation;
    moveGlobalPose(target);
}

void KitActor::applyFreezeFactors()
{
    const auto factor = [&](unsigned flag) { return (m_BodyFlags & flag) ? 0.0f : 1.0f; };
    m_Body->setLinearFactor(btVector3(factor(kBodyFrozenPosX), factor(kBodyFrozenPosY), factor(kBodyFrozenPosZ)));
    m_Body->setAngularFactor(btVector3(factor(kBodyFrozenRotX), factor(kBodyFrozenRotY), factor(kBodyFrozenRotZ)));
}

// Takes a mask that may hold several flags. Gravity and kinematic react only to a flag that was
// clear before, so raising one twice neither repeats the work nor allocates a second motion state.
// Static actors ignore the call.
void KitActor::raiseBodyFlag(unsigned flag)
{
    if (!m_Dynamic)
        return;
    const unsigned before = m_BodyFlags;
    m_BodyFlags |= flag;
    if ((flag & kBodyDisableGravity) && !(before & kBodyDisableGravity))
    {
        // Bullet's world gives its own gravity to a body added without this flag, so zeroing the
        // gravity alone would not outlast a removal and re-adding.
        m_Body->setFlags(m_Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        m_Body->setGravity(btVector3(0, 0, 0));
    }
    if (flag & kBodyFrozenMask)
        applyFreezeFactors();
    if ((flag & kBodyKinematic) && !(before & kBodyKinematic))
    {
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        m_Body->setLinearVelocity(btVector3(0, 0, 0));
        m_Body->setAngularVelocity(btVector3(0, 0, 0));
        // Seeded with the present transform, so the body stays where it is until a move is
        // requested.
        m_MotionState = new KitKinematicMotionState(m_Body->getWorldTransform());
        m_Body->setMotionState(m_MotionState);
        m_Body->forceActivationState(DISABLE_DEACTIVATION);
        applyMassProperties();
        // Last, so that the body re-enters the world with its new collision flags and zero mass.
        refreshFiltering();
    }
}

// The mirror of raiseBodyFlag: only a flag that was set is undone. A body that stops being
// kinematic resumes at rest, awake, with its stored mass.
void KitActor::clearBodyFlag(unsigned flag)
{
    if (!m_Dynamic)
        return;
    const unsigned before = m_BodyFlags;
    m_BodyFlags &= ~flag;
    if ((flag & kBodyDisableGravity) && (before & kBodyDisableGravity))
    {
        m_Body->setFlags(m_Body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        m_Body->setGravity(ToBt(m_Scene.getGravity()));
    }
    if (flag & kBodyFrozenMask)
        applyFreezeFactors();
    if ((flag & kBodyKinematic) && (before & kBodyKinematic))
    {
        m_Body->setCollisionFlags(m_Body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Detached before it is deleted, as the body would otherwise keep a dangling pointer.
        m_Body->setMotionState(nullptr);
        delete m_MotionState;
        m_MotionState = nullptr;
        m_Body->setLinearVelocity(btVector3(0, 0, 0));
        m_Body->setAngularVelocity(btVector3(0, 0, 0));
        // The forced call is needed: Bullet's setActivationState does not leave
        // DISABLE_DEACTIVATION.
        m_Body->forceActivationState(ACTIVE_TAG);
        m_Body->setDeactivationTime(0.0f);
        applyMassProperties();
        refreshFiltering();
    }
}

// Only a real change of the collision flag takes the body out of the world and back; other bits
// are just stored.
void KitActor::raiseActorFlag(unsigned flag)
{
    const unsigned before = m_ActorFlags;
    m_ActorFlags |= flag;
    if ((flag & kActorDisableCollision) && !(before & kActorDisableCollision))
        refreshFiltering();
}

void KitActor::clearActorFlag(unsigned flag)
{
    const unsigned before = m_ActorFlags;
    m_ActorFlags &= ~flag;
    if ((flag & kActorDisableCollision) && (before & kActorDisableCollision))
        refreshFiltering();
}

// Pushes the stored mass and inertia to Bullet. The stored values survive a kinematic phase, so a
// mass set meanwhile takes effect when the flag is cleared.
void KitActor::applyMassProperties()
{
    if (!m_Dynamic)
        return;
    // Bullet treats a kinematic body as immovable only with zero mass.
    if (readBodyFlag(kBodyKinematic))
        m_Body->setMassProps(0.0f, btVector3(0, 0, 0));
    else
        m_Body->setMassProps(m_Mass, ToBt(m_Inertia));
    m_Body->updateInertiaTensor();
    // Follows the mass because Bullet keeps gravity as a force, acceleration times mass, computed
    // from the mass at that moment.
    if (m_BodyFlags & kBodyDisableGravity)
        m_Body->setGravity(btVector3(0, 0, 0));
    else
        m_Body->setGravity(ToBt(m_Scene.getGravity()));
}

void KitActor::setMass(float mass)
{
    if (!m_Dynamic)
        return;
    // Written as a negated comparison so that NaN is refused too; the previous mass then stays in
    // force.
    if (!(mass > 0.0f))
    {
        char message[96];
        std::snprintf(message, sizeof(message), "Body::setMass: mass is %f, should be positive!", mass);
        KitReportError(kKitErrorInvalidParameter, message, __FILE__, __LINE__);
        return;
    }
    m_Mass = mass;
    applyMassProperties();
}

// The mass frame and its inverse must change together, so the frame is written only here. The
// body's transform is left alone, which is why setMassFrame, used on a placed body, corrects it
// afterwards.
void KitActor::setMassLocal(const Pose& massLocal)
{
    m_MassLocal = massLocal;
    // Read back at every write-back of a moving body's pose: inverted once, not at each read.
    *m_MassLocalInverse = ToBt(massLocal).inverse();
}

// Moves the centre of mass without moving the actor: the actor's pose is read with the old frame
// and the body placed again with the new one. With the actor at the origin, a new centre of (0, 1,
// 0) puts the body at (0, 1, 0) while getGlobalPose still gives the origin.
void KitActor::setMassFrame(const btTransform& massLocal)
{
    const Pose actorPose = getGlobalPose();
    setMassLocal(FromBt(massLocal));
    const btTransform transform = bodyTransformFor(actorPose);
    m_Body->setWorldTransform(transform);
    m_Body->setInterpolationWorldTransform(transform);
    if (m_MotionState != nullptr)
        m_MotionState->target = transform;
    // The shapes' transforms inside the compound are relative to the mass frame and have to be
    // computed anew.
    rebuildCollisionShape();
    applyMassProperties();
}

// Computes mass, centre and inertia from the non-trigger shapes, assuming one density throughout.
// The first pass finds volume and centre, the second sums the inertia about that centre. A static
// actor or a total volume that is not positive returns false with nothing changed.
bool KitActor::updateMassFromShapes(float density, float totalMass)
{
    if (!m_Dynamic)
        return false;
    float volume = 0.0f;
    btVector3 centre(0, 0, 0);
    for (KitShape* shape : m_Shapes)
    {
        if (shape->isTrigger())
            continue;
        const float v = shape->computeVolume();
        volume += v;
        centre += ToBt(shape->getLocalPose()) * ToBt(shape->computeLocalCentroid()) * v;
    }
    if (!(volume > 0.0f))
        return false;
    // The centre is weighted by volume: volumes 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3.
    centre /= volume;
    // A positive total mass overrides the density: 8 spread over a volume of 4 gives 2 per unit of
    // volume.
    const float unitMass = totalMass > 0.0f ? totalMass / volume : density;
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (KitShape* shape : m_Shapes)
    {
        if (shape->isTrigger())
            continue;
        const Pose local = shape->getLocalPose();
        const btMatrix3x3 rotation(ToBt(local.rotation));
        const Mat33 inertia = shape->computeUnitInertia();
        const btMatrix3x3 own(inertia.m[0][0], inertia.m[0][1], inertia.m[0][2], inertia.m[1][0], inertia.m[1][1], inertia.m[1][2],
                              inertia.m[2][0], inertia.m[2][1], inertia.m[2][2]);
        // Turns the shape's own tensor from the shape's axes into the actor's, so that the tensors
        // can be added.
        const btMatrix3x3 shapeTensor = rotation * own * rotation.transpose();
        // Parallel axes: from the shape's centroid to the body's.
        const btVector3 d = ToBt(local) * ToBt(shape->computeLocalCentroid()) - centre;
        const float m = shape->computeVolume();
        const btMatrix3x3 offset(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), d.dot(d) - d.y() * d.y(),
                                 -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
        // The volume serves as the mass at density 1, and unitMass scales both terms. A shape of
        // volume 3 at d = (2, 0, 0) adds 0, 12 and 12 on the diagonal before that scaling.
        for (int r = 0; r < 3; ++r)
            tensor[r] += (shapeTensor[r] + offset[r] * m) * unitMass;
    }
    btMatrix3x3 principal;
    principal.setIdentity();
    btMatrix3x3 diagonalised = tensor;
    // Bullet's body takes only three inertia values along its own axes, so the tensor is
    // diagonalised and the principal axes become the rotation of the mass frame.
    diagonalised.diagonalize(principal, 1e-6f, 32);
    m_Mass = volume * unitMass;
    m_Inertia = Vec3{float(diagonalised[0][0]), float(diagonalised[1][1]), float(diagonalised[2][2])};
    btQuaternion frame;
    principal.getRotation(frame);
    // Comes after m_Mass and m_Inertia are stored, because setMassFrame ends by applying them to
    // the body.
    setMassFrame(btTransform(frame, centre));
    return true;
}

Pose KitActor::getCMassLocalPose() const
{
    return m_MassLocal;
}

void KitActor::setCMassOffsetLocalPosition(const Vec3& position)
{
    if (!m_Dynamic || RefuseNonFinite(IsFinite(position), "Actor::setCMassOffsetLocalPosition: position is not finite!"))
        return;
    // Replaces the origin alone; the direction of the inertia axes and the inertia values stay as
    // they are.
    btTransform frame = ToBt(m_MassLocal);
    frame.setOrigin(ToBt(position));
    setMassFrame(frame);
}

void KitActor::setCMassOffsetLocalOrientation(const Quat& rotation)
{
    if (!m_Dynamic || RefuseNonFinite(IsFinite(rotation), "Actor::setCMassOffsetLocalOrientation: rotation is not finite!"))
        return;
    btTransform frame = ToBt(m_MassLocal);
    frame.setRotation(ToBt(rotation));
    setMassFrame(frame);
}

Vec3 KitActor::getCMassGlobalPosition() const
{
    return FromBt(m_Body->getWorldTransform().getOrigin());
}

// The three values lie along the axes of the mass frame, not the actor's.
void KitActor::setMassSpaceInertiaTensor(const Vec3& inertia)
{
    if (!m_Dynamic)
        return;
    m_Inertia = inertia;
    applyMassProperties();
}

Vec3 KitActor::getLinearVelocity() const
{
    return FromBt(m_Body->getLinearVelocity());
}

// A static or kinematic actor is refused with a report. A zero velocity is applied but does not
// wake the body; any other wakes it for a full quiet time.
void KitActor::setLinearVelocity(const Vec3& velocity)
{
    if (!m_Dynamic || readBodyFlag(kBodyKinematic))
    {
        KitReportError(kKitErrorInvalidOperation, "Actor::setLinearVelocity: Actor must be (non-kinematic) dynamic!", __FILE__, __LINE__);
        return;
    }
    if (RefuseNonFinite(IsFinite(velocity), "Actor::setLinearVelocity: velocity is not finite!"))
        return;
    m_Body->setLinearVelocity(ToBt(velocity));
    if (ToBt(velocity).length2() > 0.0f)
        wakeUp(0.4f);
}

Vec3 KitActor::getAngularVelocity() const
{
    return FromBt(m_Body->getAngularVelocity());
}

void KitActor::setAngularVelocity(const Vec3& velocity)
{
    if (!m_Dynamic || readBodyFlag(kBodyKinematic))
    {
        KitReportError(kKitErrorInvalidOperation, "Actor::setAngularVelocity: Actor must be (non-kinematic) dynamic!", __FILE__, __LINE__);
        return;
    }
    if (RefuseNonFinite(IsFinite(velocity), "Actor::setAngularVelocity: velocity is not finite!"))
        return;
    m_Body->setAngularVelocity(ToBt(velocity));
    if (ToBt(velocity).length2() > 0.0f)
        wakeUp(0.4f);
}

// A negative damping would add speed at each step, so it is raised to 0. The value is kept here
// and applied by preStep, not by Bullet.
void KitActor::setLinearDamping(float damping)
{
    m_LinearDamping = std::max(0.0f, damping);
}

void KitActor::setAngularDamping(float damping)
{
    m_AngularDamping = std::max(0.0f, damping);
}

// A negative stored value means that the SDK's parameter applies. It is looked up at each call, so
// a later change of the parameter reaches such bodies.
float KitActor::getMaxAngularVelocity() const
{
    return m_MaxAngularVelocity < 0.0f ? m_Scene.getSDK().getParameter(kParamMaxAngularVelocity) : m_MaxAngularVelocity;
}

float KitActor::getSleepLinearVelocity() const
{
    // The SDK parameter holds the square of the speed: 0.0225 gives a threshold of 0.15.
    return m_SleepLinearVelocity < 0.0f ? std::sqrt(m_Scene.getSDK().getParameter(kParamDefaultSleepLinVelSquared))
                                        : m_SleepLinearVelocity;
}

float KitActor::getSleepAngularVelocity() const
{
    return m_SleepAngularVelocity < 0.0f ? std::sqrt(m_Scene.getSDK().getParameter(kParamDefaultSleepAngVelSquared))
                                         : m_SleepAngularVelocity;
}

void KitActor::setSolverIterationCount(int count)
{
    // Out-of-range counts are pulled in: 0 becomes 1 and 1000 becomes 255.
    m_SolverIterations = std::clamp(count, 1, 255);
}

// Static and kinematic actors are skipped without a report, since the finiteness check comes last
// in the condition. Forces gather until the step, impulses change the velocity at once. An unknown
// mode applies nothing and does not wake the body.
void KitActor::addForce(const Vec3& force, int mode, bool wake)
{
    if (!m_Dynamic || readBodyFlag(kBodyKinematic) || RefuseNonFinite(IsFinite(force), "Actor::addForce: force is not finite!"))
        return;
    const btVector3 f = ToBt(force);
    switch (mode)
    {
        case kForce: m_Body->applyCentralForce(f); break;
        // Multiplying by the mass cancels Bullet's division by it: an acceleration of 3 on a mass
        // of 2 becomes a force of 6, which again accelerates by 3.
        case kAcceleration: m_Body->applyCentralForce(f * m_Mass); break;
        case kImpulse: m_Body->applyCentralImpulse(f); break;
        case kVelocityChange: m_Body->applyCentralImpulse(f * m_Mass); break;
        default: return;
    }
    if (wake)
        wakeUp(0.4f);
}

// Turns the vector from the actor's axes into the world's, then leaves the checks and the mode to
// addForce.
void KitActor::addLocalForce(const Vec3& force, int mode, bool wake)
{
    addForce(FromBt(btMatrix3x3(ToBt(getGlobalPose().rotation)) * ToBt(force)), mode, wake);
}

void KitActor::addTorque(const Vec3& torque, int mode, bool wake)
{
    if (!m_Dynamic || readBodyFlag(kBodyKinematic) || RefuseNonFinite(IsFinite(torque), "Actor::addTorque: torque is not finite!"))
        return;
    const btVector3 t = ToBt(torque);
    const btMatrix3x3& basis = m_Body->getWorldTransform().getBasis();
    // The inertia is stored along the body's axes while the torque is given in the world's, so the
    // tensor is turned into world axes. It plays the part the mass plays in addForce, making the
    // two mass-independent modes cancel Bullet's inverse inertia.
    const btMatrix3x3 worldInertia = basis.scaled(ToBt(m_Inertia)) * basis.transpose();
    switch (mode)
    {
        case kForce: m_Body->applyTorque(t); break;
        case kAcceleration: m_Body->applyTorque(worldInertia * t); break;
        case kImpulse: m_Body->applyTorqueImpulse(t); break;
        case kVelocityChange: m_Body->applyTorqueImpulse(worldInertia * t); break;
        default: return;
    }
    if (wake)
        wakeUp(0.4f);
}

void KitActor::addLocalTorque(const Vec3& torque, int mode, bool wake)
{
    addTorque(FromBt(btMatrix3x3(ToBt(getGlobalPose().rotation)) * ToBt(torque)), mode, wake);
}

void KitActor::addForceAtPos(const Vec3& force, const Vec3& position, int mode, bool wake)
{
    if (!m_Dynamic || readBodyFlag(kBodyKinematic) ||
        RefuseNonFinite(IsFinite(force) && IsFinite(position), "Actor::addForceAtPos: force or position is not finite!"))
        return;
    const btVector3 f = ToBt(force);
    // The lever arm runs from the centre of mass, which is the body's origin, not from the actor's
    // origin. A force through the centre therefore gives no spin.
    const btVector3 arm = ToBt(position) - m_Body->getWorldTransform().getOrigin();
    switch (mode)
    {
        case kForce: m_Body->applyForce(f, arm); break;
        case kAcceleration: m_Body->applyForce(f * m_Mass, arm); break;
        case kImpulse: m_Body->applyImpulse(f, arm); break;
        case kVelocityChange: m_Body->applyImpulse(f * m_Mass, arm); break;
        default: return;
    }
    if (wake)
        wakeUp(0.4f);
}

Vec3 KitActor::getPointVelocity(const Vec3& worldPoint) const
{
    // Despite its name, the Bullet call takes an offset from the centre of mass in world axes, and
    // adds the spin's contribution there to the linear velocity.
    return FromBt(m_Body->getVelocityInLocalPoint(ToBt(worldPoint) - m_Body->getWorldTransform().getOrigin()));
}

Vec3 KitActor::getLocalPointVelocity(const Vec3& localPoint) const
{
    const btVector3 world = ToBt(getGlobalPose()) * ToBt(localPoint);
    return getPointVelocity(FromBt(world));
}

// Always false for a static actor, and for a kinematic one, whose activation state is held at
// DISABLE_DEACTIVATION.
bool KitActor::isSleeping() const
{
    return m_Dynamic && m_Body->getActivationState() == ISLAND_SLEEPING;
}

// Drops the velocities, unlike the constructor's restore of a sleeping body, which keeps them.
void KitActor::putToSleep()
{
    if (!m_Dynamic || readBodyFlag(kBodyKinematic))
        return;
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
    m_Body->setActivationState(ISLAND_SLEEPING);
}

void KitActor::wakeUp(float counter)
{
    if (!m_Dynamic || readBodyFlag(kBodyKinematic))
        return;
    m_Body->activate(true);
    // Bullet lets a body sleep once its quiet time passes gDeactivationTime (0.4 s).
    m_Body->setDeactivationTime(std::max(0.0f, gDeactivationTime - counter));
}

// Writes what the constructor reads back, so a body can be rebuilt from it. The limits are copied
// raw, not through their getters, so a negative one goes on following the SDK's parameter.
void KitActor::saveBodyToDesc(KitBodyDesc& desc) const
{
    desc.mass = m_Mass;
    desc.massSpaceInertia = m_Inertia;
    desc.massLocalPose = m_MassLocal;
    desc.linearVelocity = getLinearVelocity();
    desc.angularVelocity = getAngularVelocity();
    desc.linearDamping = m_LinearDamping;
    desc.angularDamping = m_AngularDamping;
    // 0 makes the constructor put the rebuilt body to sleep; 0.4 gives it a full quiet time.
    desc.wakeUpCounter = isSleeping() ? 0.0f : 0.4f;
    desc.solverIterationCount = m_SolverIterations;
    desc.maxAngularVelocity = m_MaxAngularVelocity;
    desc.sleepLinearVelocity = m_SleepLinearVelocity;
    desc.sleepAngularVelocity = m_SleepAngularVelocity;
    desc.flags = m_BodyFlags;
}

// Applies damping, the spin limit and the sleep thresholds before a step. Static, kinematic and
// sleeping bodies only have their velocity recorded.
void KitActor::preStep(float dt)
{
    if (!m_Dynamic || readBodyFlag(kBodyKinematic) || !m_Body->isActive())
    {
        m_StepStartVelocity = FromBt(m_Body->getLinearVelocity());
        return;
    }
    // Damping as a fraction of velocity per second (Bullet's own is limited to 0..1).
    const float linear = std::max(0.0f, 1.0f - m_LinearDamping * dt);
    const float angular = std::max(0.0f, 1.0f - m_AngularDamping * dt);
    m_Body->setLinearVelocity(m_Body->getLinearVelocity() * linear);
    btVector3 spin = m_Body->getAngularVelocity() * angular;
    const float cap = getMaxAngularVelocity();
    const float speed = spin.length();
    // Shortens the spin without turning its axis: a speed of 14 under a cap of 7 is halved. The
    // test against 0 keeps the division defined.
    if (speed > cap && speed > 0.0f)
        spin *= cap / speed;
    m_Body->setAngularVelocity(spin);
    m_Body->setSleepingThresholds(getSleepLinearVelocity(), getSleepAngularVelocity());
    // Recorded after the damping, so it is the velocity the step really begins with.
    m_StepStartVelocity = FromBt(m_Body->getLinearVelocity());
}

// Every wheel is stepped even when no forces may be applied, as with a zero dt or a sleeping or
// kinematic body; each is also told how many wheels the actor has.
void KitActor::stepWheels(float dt)
{
    if (!m_Dynamic || m_WheelShapes == 0)
        return;
    int wheels = 0;
    for (KitShape* shape : m_Shapes)
        wheels += shape->getWheel() != nullptr ? 1 : 0;
    if (wheels == 0)
        return;
    const bool applyForces = dt > 0.0f && !readBodyFlag(kBodyKinematic) && m_Body->isActive();
    for (KitShape* shape : m_Shapes)
        if (KitWheel* wheel = shape->getWheel())
            wheel->step(dt, applyForces, wheels);
}

// Sweeps the solid shapes one by one from their current poses and returns the number of hits
// written. Triangle meshes are reported and skipped while the others go on. With closestOnly,
// maxHits is not consulted, so hits must hold at least one entry.
int KitActor::linearSweep(const Vec3& motion, bool closestOnly, KitSweepHit* hits, int maxHits) const
{
    int count = 0;
    for (KitShape* shape : m_CollisionShapes)
    {
        if (shape->getType() == kShapeTriangleMesh)
        {
            KitReportError(kKitErrorInvalidOperation, "NxActor::linearSweep: only convex shapes are supported for actor sweeps!",
                           __FILE__, __LINE__);
            continue;
        }
        const btTransform from = ToBt(shape->getGlobalPose());
        KitSweepHit found[128];
        // At most 128 hits are taken per shape, fewer when less room is left: with maxHits 10 and
        // 7 already stored, the next shape may give 3. A full array ends the loop.
        const int room = closestOnly ? 1 : std::min(maxHits - count, 128);
        if (room <= 0)
            break;
        // The cast relies on every solid shape other than a triangle mesh being convex in Bullet.
        const int n = m_Scene.sweepConvex(*static_cast<const btConvexShape*>(shape->getBulletShape()), FromBt(from), motion, 0xFFFFFFFFu,
                                          this, closestOnly, found, room);
        for (int i = 0; i < n; ++i)
        {
            if (closestOnly)
            {
                // Keeps the earliest hit over all shapes: fractions of 0.6 and then 0.3 leave 0.3
                // in hits[0]. Otherwise hits are appended shape by shape and are not sorted across
                // shapes.
                if (count == 0 || found[i].fraction < hits[0].fraction)
                    hits[0] = found[i];
                count = 1;
            }
            else if (count < maxHits)
                hits[count++] = found[i];
        }
    }
    return count;
}
}
