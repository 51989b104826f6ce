/*
 * Ties a game object to an actor in the physics kit. Create builds the actor in the dynamics or
 * the inactive scene from the stored fields, or from the old actor's saved state on a move between
 * the two, and ReleaseActor takes it down. The setters store a value where a field exists and pass
 * it to the actor when there is one; many getters ask the actor first. Poses flow both ways:
 * TransformChanged pushes the transform to the actor, WriteBackPose brings simulated poses back,
 * and m_KinematicFollowsTransform and m_WritingOwnPose stop the two from answering each other.
 */
#include "Runtime/Dynamics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/NaNRefusal.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(Rigidbody, false)
IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

namespace
{
// Shared by Create, WakeUp and SetUseGravity, so a new body and a woken one start with the same
// counter.
constexpr float kWakeCounter = 0.39999998f;
// Bits 2 to 64. They are handed to the kit unchanged as body flags, so their values must stay
// equal to the kit's freeze bits; 2, 4 and 8 are kept by SetFreezeRotation, 16, 32 and 64 are
// switched by it.
constexpr int kConstraintMask = 0x7E;

// Compares with the class ID that RaycastCollider registers, 140. An exact match: a class derived
// from it with its own ID would count towards the mass.
bool IsRaycastCollider(const Collider* collider)
{
    return collider != nullptr && collider->GetClassID() == 140;
}

// Compares exactly, without a tolerance, so even the smallest movement is written back. A pose
// holding NaN never equals itself, and a negated quaternion counts as different although it is the
// same rotation; both only cost another write.
bool SamePose(const kit::Pose& a, const kit::Pose& b)
{
    return a.position.x == b.position.x && a.position.y == b.position.y && a.position.z == b.position.z &&
           a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y && a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w;
}
}

template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", 2048);
    transfer.Transfer(m_Drag, "m_Drag", 2048);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", 2048);
    transfer.Transfer(m_UseGravity, "m_UseGravity", 2048);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    // Pads the stream after the narrow fields, so that m_Constraints starts aligned.
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", 0x400001);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

// Both callbacks are static and registered under this class's ID, which is why they may cast the
// receiver to Rigidbody without a check.
void Rigidbody::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &TransformChangedMessage, kIntMessageParameter);
    RegisterMessageCallback(kClassID, kOnAnimatorMoveBuiltin, &AnimatorMoveMessage, kAnimatorMoveMessageParameter);
}

void Rigidbody::AnimatorMoveMessage(Object* receiver, int, MessageData& data)
{
    // The message carries a pointer to the sender's struct, so the handled mark set by
    // AnimatorMove is seen by the sender and by later receivers.
    static_cast<Rigidbody*>(receiver)->AnimatorMove(*data.GetPointer<AnimatorMoveData>());
}

// Applies an animator's motion to the body: a kinematic one is placed directly, a dynamic one gets
// a velocity that covers the same distance in one frame. Without an actor the move stays
// unhandled, left for another receiver.
void Rigidbody::AnimatorMove(AnimatorMoveData& move)
{
    if (m_Actor == nullptr || move.handled)
        return;
    if (m_IsKinematic)
    {
        SetPosition(GetPosition() + move.deltaPosition);
        // The value is taken as the whole target orientation, not multiplied onto the current one;
        // the dynamic branch does the same through MoveRotation.
        SetRotation(move.deltaRotation);
    }
    else
    {
        const float deltaTime = GetTimeManager().GetDeltaTime();
        // Turns a displacement into a velocity: 0.1 units over a frame of 0.02 s gives 5 units per
        // second. A frame time of zero, as while paused, would divide by zero, so the factor is
        // then 1.
        const float inverse = deltaTime > 1e-5f ? 1.0f / deltaTime : 1.0f;
        const float gravityWeight = move.gravityWeight;
        if (m_UseGravity)
            AddForce(-(1.0f - gravityWeight) * GetPhysicsManager().GetGravity(), 0);
        Matrix3x3f rotation, inverseRotation;
        QuaternionToMatrix3x3(GetRotation(), rotation);
        // The conjugate of a unit quaternion is its inverse, so this matrix takes world vectors
        // into the body's own axes.
        QuaternionToMatrix3x3(Conjugate(GetRotation()), inverseRotation);
        const Vector3f velocity = inverseRotation.MultiplyVector3(GetVelocity());
        const Vector3f motion = inverseRotation.MultiplyVector3(move.deltaPosition * inverse);
        // Mixed in the body's axes, then turned back to world space. Sideways and forward motion
        // come from the animation alone; only y is blended. With gravityWeight 0.25, a falling
        // speed of -4 and an animated 2, y becomes 0.25 * -4 + 0.75 * 2 = 0.5.
        SetVelocity(rotation.MultiplyVector3(
            Vector3f(motion.x, gravityWeight * velocity.y + (1.0f - gravityWeight) * motion.y, motion.z)));
        MoveRotation(move.deltaRotation);
    }
    move.handled = true;
}

void Rigidbody::TransformChangedMessage(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->TransformChanged(data.GetInt());
}

Rigidbody::~Rigidbody()
{
    // No reattaching: the colliders give up their shapes and must not be built again around a body
    // that is going away.
    ReleaseActor(false);
    if (PhysicsManager* manager = GetPhysicsManagerIfExists(); manager != nullptr && m_InDepthList)
        manager->RemoveFromDepthList(*this);
}

void Rigidbody::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Mass = 1.0f;
    m_Drag = 0.0f;
    m_AngularDrag = 0.05f;
    m_UseGravity = true;
    m_IsKinematic = false;
    m_Constraints = 0;
    m_Interpolate = 0;
    m_CollisionDetection = 0;
    // The fields alone do not reach an actor that already exists, so the defaults are pushed
    // through the setters as well.
    if (m_Actor != nullptr)
    {
        SetIsKinematic(false);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(true);
        SetConstraints(0);
    }
}

// Repairs the stored fields before Create copies them into a body. The comparisons are negated on
// purpose: NaN fails every comparison, so it is replaced together with the values out of range. A
// drag of -0.5 or NaN becomes 0, a mass of 0 becomes 1e-7.
void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // A mass that is not a positive finite number (NaN too) would reach the kit as it was stored.
    if (!(m_Mass > 1e-7f) || !std::isfinite(m_Mass))
        m_Mass = 1e-7f;
    // The kit takes no negative damping from its setters: a stored one sped the body up every step.
    for (float* drag : {&m_Drag, &m_AngularDrag})
        if (!(*drag >= 0.0f))
            *drag = 0.0f;
}

// Puts the body into the dynamics scene (active) or the inactive one. An actor already in the
// wanted scene is left as it is, so changed fields do not reach it from here; AwakeFromLoad sends
// them separately. For a move the old actor is released and a new one made from its saved state,
// colliders included.
void Rigidbody::Create(bool active)
{
    kit::KitScene* scene = active ? GetDynamicsScene() : GetInactiveScene();
    if (scene == nullptr)
        return;
    if (m_Actor != nullptr && m_InDynamicsScene == active)
        return;
    kit::KitBodyDesc body;
    std::vector<Collider*> colliders;
    if (m_Actor != nullptr)
    {
        // Both the body state and the collider list must be taken before ReleaseActor, which
        // destroys the shapes and then the actor they are read from.
        m_Actor->saveBodyToDesc(body);
        for (int i = 0; i < m_Actor->getNbShapes(); ++i)
            colliders.push_back(static_cast<Collider*>(m_Actor->getShapes()[i]->userData));
        // The colliders come back below, on the new actor, with the saved body state.
        ReleaseActor(false);
    }
    else
    {
        // A first actor has no earlier state, so everything comes from the stored fields; the
        // iteration count comes from the manager, or is 6 without one.
        body.mass = m_Mass;
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        body.wakeUpCounter = kWakeCounter;
        const PhysicsManager* manager = GetPhysicsManagerIfExists();
        body.solverIterationCount = manager != nullptr ? manager->GetSolverIterationCount() : 6;
        body.flags = (m_UseGravity ? 0u : unsigned(kit::kBodyDisableGravity)) | (m_IsKinematic ? unsigned(kit::kBodyKinematic) : 0u) |
                     unsigned(m_Constraints & kConstraintMask);
    }
    kit::KitActorDesc desc;
    desc.body = &body;
    desc.userData = this;
    // The id given by the dynamics scene is kept through a stay in the inactive scene and offered
    // again on the return, so that the body can come back under the same id.
    if (active)
        desc.bodyId = m_BodyId;
    // The scene of inactive bodies is neither stepped nor asked: a body there only keeps its state.
    desc.parked = !active;
    m_Actor = scene->createActor(desc);
    m_InDynamicsScene = active;
    if (active && m_Actor != nullptr)
        m_BodyId = m_Actor->getBodyId();
    // The report group belongs to the actor, not to a field here, so each new actor in the
    // dynamics scene has to be told it again from the object's message mask.
    if (active && GetGameObjectPtr() != nullptr)
        HandledMessagesChanged(GetGameObject().GetSupportedMessages());
    UpdateInterpolationNode();
    // Only after m_Actor points to the new actor, since the colliders attach their shapes to this
    // body again. A shape without a collider in userData is not carried over.
    for (Collider* collider : colliders)
        if (collider != nullptr)
            collider->ReattachToRigidbody(this);
}

// Takes down the joints, the shapes, the actor, the interpolation node and the depth list entry,
// in that order. With reattach the colliders then get new shapes that pass over this body;
// otherwise the caller sees to them. Works without an actor too, and may be called repeatedly.
void Rigidbody::ReleaseActor(bool reattach)
{
    std::vector<Collider*> colliders;
    if (m_Actor != nullptr)
    {
        // The joints go while the actor still exists, since they are found through it.
        Joint::ReleaseJointsOfActor(*m_Actor, *this);
        // Out of the world first (the same removals, in the same order, as the first shape's
        // release makes), so that no shape's release below puts it back in the world and takes it
        // out again, each time making and dropping its broadphase pairs, nor builds a compound of
        // the shapes left: the actor goes with its last shape. The mass is not kept up meanwhile
        // (it was saved before, where a move to the other scene needs it).
        m_Actor->beginRelease();
        // Makes UpdateMassDistribution return at once while shapes go away one by one; otherwise a
        // collider's release could recompute the mass from those remaining.
        m_ReleasingActor = true;
        // Takes the first shape each time instead of counting an index up, because every release
        // shortens the list.
        while (m_Actor->getNbShapes() > 0)
        {
            const int before = m_Actor->getNbShapes();
            Collider* collider = static_cast<Collider*>(m_Actor->getShapes()[0]->userData);
            colliders.push_back(collider);
            if (collider != nullptr)
                collider->ReleaseShape();
            // Guarantees progress: when the shape has no collider, or its collider did not remove
            // it, the count is unchanged and the shape is released directly. Without this the loop
            // would never end.
            if (m_Actor->getNbShapes() == before)
                m_Actor->releaseShape(*m_Actor->getShapes()[0]);
        }
        m_ReleasingActor = false;
        m_Actor->getScene().releaseActor(*m_Actor);
        m_Actor = nullptr;
    }
    // Must wait until m_Actor is null, and works from the collected list, since the actor's own
    // list went with it.
    if (reattach)
        for (Collider* collider : colliders)
            if (collider != nullptr)
                collider->CreateShapeIgnoringRigidbody(this);
    if (m_InterpolationNode != nullptr)
    {
        // The manager holds a reference to the node while this object owns it, so it has to be
        // taken off there before the reset frees it.
        if (PhysicsManager* manager = GetPhysicsManagerIfExists())
            manager->RemoveInterpolationNode(*m_InterpolationNode);
        m_InterpolationNode.reset();
    }
    // No shape built for the old mode is left, so the wanted mode counts as applied and setting
    // the same mode again rebuilds nothing.
    m_AppliedCollisionDetection = m_CollisionDetection;
    if (PhysicsManager* manager = GetPhysicsManagerIfExists(); manager != nullptr && m_InDepthList)
        manager->RemoveFromDepthList(*this);
    m_InDepthList = false;
}

// Brings the actor in line with freshly loaded fields. Create comes first because the setters need
// an actor to reach, then the settings, then the pose, and the depth list last, since it depends
// on the scene the body ended up in.
void Rigidbody::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    const bool active = GetGameObjectPtr() != nullptr && GetGameObject().IsActive();
    Create(active);
    // Create leaves an existing actor's settings alone, and a moved one carries its old saved
    // state, so the stored fields are sent again here.
    if ((awakeMode & 1) == 0 && m_Actor != nullptr)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationNode();
    // After SetIsKinematic, which clears the follow mark; this call sets it again for a kinematic
    // body.
    if (active)
        SetActorPoseFromTransform();
    // A body that is simulated must not keep the mark, or WriteBackPose would skip it and the
    // transform would stay behind.
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(kit::kBodyKinematic))
        m_KinematicFollowsTransform = 0;
    if (awakeMode & 8)
    {
        MessageData none;
        GetGameObject().GetTransformPtr()->SendMessageToHierarchy(kForceRecreateCollider, none);
    }
    UpdateDepthListEntry();
}

void Rigidbody::Deactivate(int deactivateMode)
{
    // Moves the body to the inactive scene, where it keeps its state until the object is active
    // again; in mode 3 it is left where it is.
    if (deactivateMode != 3)
        Create(false);
    // ReleaseActor has already done this when Create moved the body. It still matters where no
    // move took place, as in mode 3 or without an inactive scene.
    if (PhysicsManager* manager = GetPhysicsManagerIfExists(); manager != nullptr && m_InDepthList)
        manager->RemoveFromDepthList(*this);
    m_InDepthList = false;
    Super::Deactivate(deactivateMode);
}

// Files the body under its transform's depth in the hierarchy. The old entry always goes first, so
// a changed depth never leaves the body listed twice; a body outside the dynamics scene ends up in
// no list.
void Rigidbody::UpdateDepthListEntry()
{
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    if (manager == nullptr)
        return;
    if (m_InDepthList)
        manager->RemoveFromDepthList(*this);
    m_InDepthList = false;
    if (m_InDynamicsScene && m_Actor != nullptr)
    {
        manager->AddToDepthList(GetGameObject().GetTransformPtr()->GetDepth(), *this);
        m_InDepthList = true;
    }
}

// Keeps one rule: a node exists only while interpolation is on and the actor is in the dynamics
// scene with a manager present. Callers run it after changing any of these, and calling it again
// without a change does nothing.
void Rigidbody::UpdateInterpolationNode()
{
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    if (m_Interpolate == 0 || !m_InDynamicsScene || m_Actor == nullptr || manager == nullptr)
    {
        if (m_InterpolationNode != nullptr && manager != nullptr)
            manager->RemoveInterpolationNode(*m_InterpolationNode);
        m_InterpolationNode.reset();
        return;
    }
    if (m_InterpolationNode == nullptr)
    {
        m_InterpolationNode = std::make_unique<RigidbodyInterpolationNode>();
        m_InterpolationNode->owner = this;
        manager->AddInterpolationNode(*m_InterpolationNode);
    }
}

// Notes on the node that the pose jumped instead of moving through a step. SetPosition,
// SetRotation and outside transform changes call it for dynamic bodies; MovePosition and
// MoveRotation do not, which is how they differ there.
void Rigidbody::MarkTeleported()
{
    if (m_InterpolationNode != nullptr)
        m_InterpolationNode->teleported = 1;
}

void Rigidbody::HandledMessagesChanged(int newMask)
{
    if (m_Actor != nullptr)
        m_Actor->setGroup(unsigned(Collider::ReportGroupForMask(newMask)));
}

void Rigidbody::SetActorPoseFromTransform()
{
    if (m_Actor == nullptr)
        return;
    const Transform& transform = *GetGameObject().GetTransformPtr();
    const kit::Pose pose = MakeKitPose(transform.GetPosition(), transform.GetRotation());
    m_Actor->setGlobalPose(pose);
    if (m_Actor->readBodyFlag(kit::kBodyKinematic))
    {
        // The kinematic target is set to the same pose, so no earlier target is left to pull the
        // body away. The mark then makes the transform the leading side, and WriteBackPose leaves
        // it alone.
        m_Actor->moveGlobalPose(pose);
        m_KinematicFollowsTransform = 1;
    }
}

// Passes a transform change made from outside on to the actor. changeMask tells which parts
// changed, and only those replace the actor's own.
void Rigidbody::TransformChanged(int changeMask)
{
    if (m_Actor == nullptr || m_WritingOwnPose)
        return;
    const PhysicsManager* manager = GetPhysicsManagerIfExists();
    const bool kinematic = m_Actor->readBodyFlag(kit::kBodyKinematic);
    // While the colliders do not listen, an awake dynamic body ignores the change: the simulation
    // leads, and the next write-back overwrites the transform. Kinematic and sleeping bodies still
    // take it.
    if (manager != nullptr && !manager->GetCollidersListenToTransformChanges() && !kinematic && !m_Actor->isSleeping())
        return;
    const Transform& transform = *GetGameObject().GetTransformPtr();
    const bool position = (changeMask & kPositionChanged) != 0;
    const bool rotation = (changeMask & kRotationChanged) != 0;
    // Starting from the actor's pose keeps the part that did not change: moving only the position
    // does not reset a rotation the simulation has reached. A scale change takes both parts from
    // the transform.
    kit::Pose pose = m_Actor->getGlobalPose();
    if ((position && rotation) || (changeMask & kScaleChanged))
        pose = MakeKitPose(transform.GetPosition(), transform.GetRotation());
    else if (rotation)
        pose.rotation = ToKit(transform.GetRotation());
    else if (position)
        pose.position = ToKit(transform.GetPosition());
    else
        return;
    if (kinematic)
    {
        // With kAnimatePhysics set, the body gets only the target and travels there in the
        // simulation; otherwise it is also placed there at once.
        if ((changeMask & kAnimatePhysics) == 0)
            m_Actor->setGlobalPose(pose);
        m_Actor->moveGlobalPose(pose);
        m_KinematicFollowsTransform = 1;
    }
    else
    {
        m_Actor->setGlobalPose(pose);
        MarkTeleported();
    }
}

// Copies the simulated pose to the transform. Sleeping bodies have nothing new, and a kinematic
// body that follows its transform would only get its own input back.
void Rigidbody::WriteBackPose()
{
    if (m_Actor == nullptr || m_Actor->isSleeping() || m_KinematicFollowsTransform)
        return;
    const kit::Pose pose = m_Actor->getGlobalPose();
    GameObject& gameObject = GetGameObject();
    Transform& transform = *gameObject.GetTransformPtr();
    // A child's world pose also moves with its parent, so only a root's write-back may be skipped.
    const bool isRoot = transform.GetParent() == nullptr;
    // Comparing the pose alone is not enough: other code may have changed the transform since the
    // last write. If its local values differ from those remembered, the pose is written again.
    const bool unmoved = isRoot && m_HasWrittenPose && SamePose(pose, m_WrittenPose) &&
                         transform.GetLocalPosition() == m_WrittenPosition && transform.GetLocalRotation() == m_WrittenRotation;
    if (!unmoved)
    {
        // What TransformChanged would find of its own write-back: a body awake (tested above),
        // not kinematic, while the colliders are not listening returns at once. Other bodies
        // below this one still hear it.
        const PhysicsManager* manager = GetPhysicsManagerIfExists();
        m_WritingOwnPose = manager != nullptr && !manager->GetCollidersListenToTransformChanges() &&
                           !m_Actor->readBodyFlag(kit::kBodyKinematic);
        transform.SetPositionAndRotation(FromKit(pose.position), FromKit(pose.rotation));
        m_WritingOwnPose = false;
        m_HasWrittenPose = isRoot;
        m_WrittenPose = pose;
        // Read back from the transform instead of taken from the pose, since the later test is
        // exact and the transform need not hold the very same floats it was given.
        m_WrittenPosition = transform.GetLocalPosition();
        m_WrittenRotation = transform.GetLocalRotation();
    }
    // Sent for every awake body whose object handles the message, even when the pose was not
    // written. The data points to a local copy, valid only during the call, and changing it does
    // not change the body.
    if (gameObject.GetSupportedMessages() & 0x20)
    {
        Vector3f velocity = FromKit(m_Actor->getLinearVelocity());
        MessageData data(kVector3MessageParameter, reinterpret_cast<intptr_t>(&velocity));
        gameObject.SendMessageToComponents(kOnDidVelocityChange, data);
    }
}

// Spreads m_Mass over the attached shapes. One shape that is neither a trigger nor a raycast
// collider is enough to let the kit derive centre and inertia; with none, or if the kit fails, the
// body gets its mass at its origin with a unit inertia tensor. Does nothing once centre or inertia
// were set by hand.
void Rigidbody::UpdateMassDistribution()
{
    if (!m_AutomaticMassDistribution || m_Actor == nullptr || m_ReleasingActor)
        return;
    for (int i = 0; i < m_Actor->getNbShapes(); ++i)
    {
        const kit::KitShape* shape = m_Actor->getShapes()[i];
        if (!shape->isTrigger() && !IsRaycastCollider(static_cast<const Collider*>(shape->userData)))
        {
            // A density of 0 with a total mass makes the mass the given quantity; SetDensity
            // passes the two the other way round.
            if (m_Actor->updateMassFromShapes(0.0f, m_Mass))
                return;
            break;
        }
    }
    m_Actor->setMass(m_Mass);
    m_Actor->setCMassOffsetLocalPosition(kit::Vec3{});
    m_Actor->setCMassOffsetLocalOrientation(kit::Quat{});
    m_Actor->setMassSpaceInertiaTensor(kit::Vec3{1.0f, 1.0f, 1.0f});
}

float Rigidbody::GetMass() const
{
    // The actor comes first because SetDensity changes its mass without touching m_Mass.
    return m_Actor != nullptr ? m_Actor->getMass() : m_Mass;
}

void Rigidbody::SetMass(float mass)
{
    // The kit takes an infinite mass, and its inertia then turns every later step's pose to NaN;
    // a NaN one it refuses while this would keep it for the next actor.
    if (RefusedNonFinite({mass}, "Rigidbody.mass", GetInstanceID(), false))
        return;
    // The kit refuses a mass of 0 or below with this report and keeps its own; stored, it would
    // reach a copy of the body and every actor made later (repaired on load to 1e-7).
    if (!(mass > 0.0f))
    {
        ErrorStringObject(FormatString("Body::setMass: mass is %f, should be positive!", mass), GetInstanceID());
        return;
    }
    // Stored before UpdateMassDistribution, which reads the field. After a centre or tensor set by
    // hand only the mass changes, and those values stay.
    m_Mass = mass;
    if (m_Actor == nullptr)
        return;
    if (m_AutomaticMassDistribution)
        UpdateMassDistribution();
    else
        m_Actor->setMass(mass);
}

void Rigidbody::SetDensity(float density)
{
    if (m_Actor != nullptr)
        m_Actor->updateMassFromShapes(density, 0.0f);
}

float Rigidbody::GetDrag() const
{
    return m_Actor != nullptr ? m_Actor->getLinearDamping() : m_Drag;
}

void Rigidbody::SetDrag(float drag)
{
    if (RefusedNonFinite({drag}, "Rigidbody.drag", GetInstanceID(), false))
        return;
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

float Rigidbody::GetAngularDrag() const
{
    return m_Actor != nullptr ? m_Actor->getAngularDamping() : m_AngularDrag;
}

void Rigidbody::SetAngularDrag(float drag)
{
    if (RefusedNonFinite({drag}, "Rigidbody.angularDrag", GetInstanceID(), false))
        return;
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

void Rigidbody::SetUseGravity(bool use)
{
    m_UseGravity = use;
    if (m_Actor == nullptr)
        return;
    // Turning gravity on also wakes the body, since a sleeping one would go on hanging where it
    // is. Turning it off wakes nothing.
    if (use)
    {
        m_Actor->clearBodyFlag(kit::kBodyDisableGravity);
        m_Actor->wakeUp(kWakeCounter);
    }
    else
        m_Actor->raiseBodyFlag(kit::kBodyDisableGravity);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor != nullptr)
    {
        if (kinematic)
            m_Actor->raiseBodyFlag(kit::kBodyKinematic);
        else
            m_Actor->clearBodyFlag(kit::kBodyKinematic);
    }
    UpdateInterpolationNode();
    // Ends the following, so the body's pose is written back until the next transform change or
    // SetActorPoseFromTransform sets the mark again.
    m_KinematicFollowsTransform = 0;
}

int Rigidbody::GetConstraints() const
{
    if (m_Actor == nullptr)
        return m_Constraints;
    // Collects the six freeze flags from the actor bit by bit, 2, 4, 8, 16, 32 and 64, leaving its
    // other body flags out.
    int constraints = 0;
    for (int bit = 2; bit <= 64; bit <<= 1)
        if (m_Actor->readBodyFlag(unsigned(bit)))
            constraints |= bit;
    return constraints;
}

void Rigidbody::SetConstraints(int constraints)
{
    m_Constraints = constraints & kConstraintMask;
    if (m_Actor == nullptr)
        return;
    // Raising only adds flags, so the old ones are cleared first; otherwise going from 6 to 2
    // would leave 4 frozen.
    m_Actor->clearBodyFlag(kit::kBodyFrozenMask);
    if (m_Constraints != 0)
        m_Actor->raiseBodyFlag(unsigned(m_Constraints));
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    // Keeps the position bits and replaces all three rotation bits: 0x14 becomes 0x74 when
    // freezing and 0x04 when releasing.
    SetConstraints((GetConstraints() & 0x0E) | (freeze ? 0x70 : 0));
}

// The mode takes effect when shapes are built, so a real change rebuilds every collider's shape,
// and a repeated one only stores the value.
void Rigidbody::SetCollisionDetectionMode(int mode)
{
    if (mode == m_AppliedCollisionDetection)
    {
        m_CollisionDetection = mode;
        return;
    }
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    if (m_Actor == nullptr)
        return;
    // Copied out first, because RecreateShape changes the very list being walked.
    std::vector<Collider*> colliders;
    for (int i = 0; i < m_Actor->getNbShapes(); ++i)
        colliders.push_back(static_cast<Collider*>(m_Actor->getShapes()[i]->userData));
    for (Collider* collider : colliders)
        if (collider != nullptr)
            collider->RecreateShape();
}

void Rigidbody::SetInterpolation(int mode)
{
    m_Interpolate = UInt8(mode);
    UpdateInterpolationNode();
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getLinearVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    // There is no stored velocity: without an actor the value is dropped, and GetVelocity then
    // answers zero.
    if (m_Actor != nullptr)
        m_Actor->setLinearVelocity(ToKit(velocity));
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getAngularVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr)
        m_Actor->setAngularVelocity(ToKit(velocity));
}

float Rigidbody::GetMaxAngularVelocity() const
{
    return m_Actor != nullptr ? m_Actor->getMaxAngularVelocity() : 0.0f;
}

void Rigidbody::SetMaxAngularVelocity(float value)
{
    if (m_Actor != nullptr)
        m_Actor->setMaxAngularVelocity(value);
}

int Rigidbody::GetSolverIterationCount() const
{
    return m_Actor != nullptr ? m_Actor->getSolverIterationCount() : 0;
}

void Rigidbody::SetSolverIterationCount(int count)
{
    if (m_Actor != nullptr)
        m_Actor->setSolverIterationCount(count);
}

float Rigidbody::GetSleepVelocity() const
{
    return m_Actor != nullptr ? m_Actor->getSleepLinearVelocity() : 0.0f;
}

void Rigidbody::SetSleepVelocity(float value)
{
    if (m_Actor != nullptr)
        m_Actor->setSleepLinearVelocity(value);
}

float Rigidbody::GetSleepAngularVelocity() const
{
    return m_Actor != nullptr ? m_Actor->getSleepAngularVelocity() : 0.0f;
}

void Rigidbody::SetSleepAngularVelocity(float value)
{
    if (m_Actor != nullptr)
        m_Actor->setSleepAngularVelocity(value);
}

Vector3f Rigidbody::GetCenterOfMass() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getCMassLocalPose().position) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
    // From now on UpdateMassDistribution leaves the body alone, so adding or removing colliders no
    // longer moves the centre set here.
    m_AutomaticMassDistribution = false;
    if (m_Actor != nullptr)
        m_Actor->setCMassOffsetLocalPosition(ToKit(center));
}

Vector3f Rigidbody::GetWorldCenterOfMass() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getCMassGlobalPosition()) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Rigidbody::GetInertiaTensor() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getMassSpaceInertiaTensor()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    m_AutomaticMassDistribution = false;
    // The limit is the float epsilon, and each component must exceed it: (1, 0, 1) is refused. The
    // negated test also refuses NaN.
    if (!(tensor.x > 1.1920929e-7f && tensor.y > 1.1920929e-7f && tensor.z > 1.1920929e-7f))
    {
        ErrorStringObject("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
        return;
    }
    if (m_Actor != nullptr)
        m_Actor->setMassSpaceInertiaTensor(ToKit(tensor));
}

Quaternionf Rigidbody::GetInertiaTensorRotation() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getCMassLocalPose().rotation) : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_AutomaticMassDistribution = false;
    if (m_Actor != nullptr)
        m_Actor->setCMassOffsetLocalOrientation(ToKit(Normalize(rotation)));
}

bool Rigidbody::GetDetectCollisions() const
{
    // The kit's flag means the opposite, hence the negation. Without an actor the answer is true,
    // and SetDetectCollisions stores nothing.
    return m_Actor == nullptr || !m_Actor->readActorFlag(kit::kActorDisableCollision);
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (m_Actor == nullptr)
        return;
    if (detect)
        m_Actor->clearActorFlag(kit::kActorDisableCollision);
    else
        m_Actor->raiseActorFlag(kit::kActorDisableCollision);
}

bool Rigidbody::GetUseConeFriction() const
{
    return m_Actor == nullptr || !m_Actor->readActorFlag(kit::kActorForceConeFriction);
}

void Rigidbody::SetUseConeFriction(bool use)
{
    if (m_Actor == nullptr)
        return;
    if (use)
        m_Actor->clearActorFlag(kit::kActorForceConeFriction);
    else
        m_Actor->raiseActorFlag(kit::kActorForceConeFriction);
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor != nullptr && m_Actor->isSleeping();
}

void Rigidbody::Sleep()
{
    if (m_Actor != nullptr)
        m_Actor->putToSleep();
}

void Rigidbody::WakeUp()
{
    if (m_Actor != nullptr)
        m_Actor->wakeUp(kWakeCounter);
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getGlobalPose().position) : GetGameObject().GetTransformPtr()->GetPosition();
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getGlobalPose().rotation) : GetGameObject().GetTransformPtr()->GetRotation();
}

// Places the body at once. For a kinematic one the move target goes along, so an older target does
// not outlive the jump, and clearing the mark lets WriteBackPose carry the new position to the
// transform.
void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (m_Actor->readBodyFlag(kit::kBodyKinematic))
    {
        m_Actor->setGlobalPosition(ToKit(position));
        m_Actor->moveGlobalPosition(ToKit(position));
        m_KinematicFollowsTransform = 0;
    }
    else
    {
        MarkTeleported();
        m_Actor->setGlobalPosition(ToKit(position));
    }
}

void Rigidbody::SetRotation(const Quaternionf& value)
{
    if (m_Actor == nullptr)
        return;
    // As a transform's rotation: the body's basis is built from it, and one without length would
    // make the body NaN.
    const Quaternionf rotation = NormalizeSafe(value);
    if (m_Actor->readBodyFlag(kit::kBodyKinematic))
    {
        m_Actor->setGlobalOrientation(ToKit(rotation));
        m_Actor->moveGlobalOrientation(ToKit(rotation));
        m_KinematicFollowsTransform = 0;
    }
    else
    {
        MarkTeleported();
        m_Actor->setGlobalOrientation(ToKit(rotation));
    }
}

// A kinematic body only gets a target for the simulation to move it to; a dynamic one is placed at
// once, without being marked as teleported.
void Rigidbody::MovePosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (m_Actor->readBodyFlag(kit::kBodyKinematic))
    {
        m_Actor->moveGlobalPosition(ToKit(position));
        m_KinematicFollowsTransform = 0;
    }
    else
        m_Actor->setGlobalPosition(ToKit(position));
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    // One without length is no rotation, as for SetRotation (normalising it gave the kit NaN).
    const Quaternionf target = NormalizeSafe(rotation);
    if (m_Actor->readBodyFlag(kit::kBodyKinematic))
    {
        m_Actor->moveGlobalOrientation(ToKit(target));
        m_KinematicFollowsTransform = 0;
    }
    else
        m_Actor->setGlobalOrientation(ToKit(target));
}

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    // Kinematic bodies take no forces; the call is dropped without a message. The same holds for
    // the other force and torque methods.
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(kit::kBodyKinematic))
        m_Actor->addForce(ToKit(force), mode, true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(kit::kBodyKinematic))
        m_Actor->addLocalForce(ToKit(force), mode, true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(kit::kBodyKinematic))
        m_Actor->addTorque(ToKit(torque), mode, true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(kit::kBodyKinematic))
        m_Actor->addLocalTorque(ToKit(torque), mode, true);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode)
{
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(kit::kBodyKinematic))
        m_Actor->addForceAtPos(ToKit(force), ToKit(position), mode, true);
}

// Pushes the body away from a point, at the nearest point of its bounds, so that an off-centre hit
// can also turn it. The strength falls off linearly to zero at the radius.
void Rigidbody::AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, int mode)
{
    float squaredDistance = 0.0f;
    Vector3f closest = ClosestPointOnBounds(position, squaredDistance);
    Vector3f origin = position;
    // Lowering the origin tilts the push upwards: with a modifier of 2, a body level with the
    // explosion is pushed as if from 2 units below.
    origin.y -= upwardsModifier;
    if (upwardsModifier != 0.0f)
    {
        // The distance for this second point is thrown away, so the falloff still depends on the
        // real position of the explosion.
        float unused = 0.0f;
        closest = ClosestPointOnBounds(origin, unused);
    }
    // At distance 4 with radius 10 the scale is 1 - 0.4 = 0.6, and from 10 outwards it is 0. A
    // radius of 1e-5 or less switches the falloff off and the full force applies at any distance.
    float scale = 1.0f;
    if (radius > 1e-5f)
        scale = 1.0f - std::min(std::max(std::sqrt(squaredDistance) / radius, 0.0f), 1.0f);
    Vector3f direction = closest - origin;
    const float length = Magnitude(direction);
    // An origin inside the bounds is its own closest point, which leaves no direction to
    // normalise; the push then goes straight up.
    direction = length > 1e-5f ? direction / length : Vector3f(0.0f, 1.0f, 0.0f);
    AddForceAtPosition(direction * force * scale, closest, mode);
}

Vector3f Rigidbody::GetPointVelocity(const Vector3f& worldPoint) const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getPointVelocity(ToKit(worldPoint))) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Rigidbody::GetRelativePointVelocity(const Vector3f& localPoint) const
{
    return m_Actor != nullptr ? FromKit(m_Actor->getLocalPointVelocity(ToKit(localPoint))) : Vector3f(0.0f, 0.0f, 0.0f);
}

// Finds the nearest point on the shapes' world-aligned boxes, not on the shapes themselves. A
// position inside a box comes back unchanged with distance 0. Without shapes the centre of mass
// stands in, which is the world origin when there is no actor.
Vector3f Rigidbody::ClosestPointOnBounds(const Vector3f& position, float& squaredDistance) const
{
    if (m_Actor == nullptr || m_Actor->getNbShapes() == 0)
    {
        const Vector3f centre = GetWorldCenterOfMass();
        squaredDistance = SqrMagnitude(position - centre);
        return centre;
    }
    Vector3f best = position;
    squaredDistance = INFINITY;
    for (int i = 0; i < m_Actor->getNbShapes(); ++i)
    {
        const kit::Bounds3 bounds = m_Actor->getShapes()[i]->getWorldBounds();
        // Clamping each axis gives the nearest point of a box: for one from 0 to 1 on every axis,
        // (3, 0.5, 0.5) gives (1, 0.5, 0.5) and a squared distance of 4.
        const Vector3f point(std::clamp(position.x, bounds.min.x, bounds.max.x), std::clamp(position.y, bounds.min.y, bounds.max.y),
                             std::clamp(position.z, bounds.min.z, bounds.max.z));
        const float distance = SqrMagnitude(point - position);
        if (distance < squaredDistance)
        {
            squaredDistance = distance;
            best = point;
        }
    }
    return best;
}

bool Rigidbody::SweepTest(const Vector3f& direction, float distance, NativeRaycastHit& hit) const
{
    // A negative distance (or no number) hits nothing, instead of sweeping backwards.
    if (m_Actor == nullptr || !(distance >= 0.0f))
        return false;
    // An infinite length times a zero component of the direction would be NaN, so a long finite
    // sweep is used instead.
    const float length = std::isinf(distance) ? 1000000.0f : distance;
    kit::KitSweepHit sweep;
    if (m_Actor->linearSweep(ToKit(direction * length), true, &sweep, 1) == 0)
        return false;
    hit.point = FromKit(sweep.point);
    hit.normal = FromKit(sweep.normal);
    hit.faceIndex = sweep.faceID;
    // The kit reports a fraction of the sweep: 0.25 of a length of 8 is 2. Since the direction is
    // not normalised here, this is a true distance only for a direction of length 1.
    hit.distance = sweep.fraction * length;
    hit.uv[0] = hit.uv[1] = 0.0f;
    hit.collider = static_cast<Collider*>(sweep.shape->userData);
    return true;
}

const std::vector<NativeRaycastHit>& Rigidbody::SweepTestAll(const Vector3f& direction, float distance) const
{
    // One list shared by all bodies: the returned reference holds these hits only until the next
    // call, on whichever body, so a caller that needs them longer must copy them, and calls must
    // not overlap between threads.
    static std::vector<NativeRaycastHit> hits;
    hits.clear();
    if (m_Actor == nullptr || !(distance >= 0.0f))
        return hits;
    const float length = std::isinf(distance) ? 1000000.0f : distance;
    // At most 128 hits are returned.
    kit::KitSweepHit sweeps[128];
    const int count = m_Actor->linearSweep(ToKit(direction * length), false, sweeps, 128);
    // After the clear above, the resize makes every entry anew, so uv is zero without being set in
    // the loop.
    hits.resize(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        hits[i].point = FromKit(sweeps[i].point);
        hits[i].normal = FromKit(sweeps[i].normal);
        hits[i].faceIndex = sweeps[i].faceID;
        hits[i].distance = sweeps[i].fraction * length;
        hits[i].collider = static_cast<Collider*>(sweeps[i].shape->userData);
    }
    return hits;
}
