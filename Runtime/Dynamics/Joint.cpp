/*
 * Manages the kit joint behind each joint component. A kind's CreateJoint starts from
 * SavedOrDefaultDesc, adds its settings, and calls FinalizeJointDesc and then LoadOrCreate.
 * FinalizeJointDesc releases the kit joint when a body's actor has changed, which turns the
 * following load into a creation. The anchor and axis setters skip that path and reload the live
 * joint with new frames. All joints share s_BodyBeingReleased, which hides a body while
 * ReleaseJointsOfActor rebuilds the joints that used it.
 */
#include "Runtime/Dynamics/Joint.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/Renderer/LocalBounds.h"
#include "Runtime/Scene/Transform.h"

IMPLEMENT_CLASS(Joint, true)
IMPLEMENT_OBJECT_SERIALIZE(Joint)

const Rigidbody* Joint::s_BodyBeingReleased = nullptr;

float KitBreakLimit(float limit)
{
    // Only positive infinity is replaced. NaN and negative limits pass through unchanged, so
    // CheckConsistency and RefusedBreakLimit have to keep them out of the fields.
    return std::isinf(limit) && limit > 0.0f ? FLT_MAX : limit;
}

Joint::~Joint()
{
    // The kit joint's userData points at this object, so it must not outlive it.
    Cleanup();
}

void Joint::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // CreateJoint reloads an existing kit joint, so a repeated awake updates it instead of adding
    // a second.
    if (IsActive())
        CreateJoint();
    else
        Cleanup();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    GameObject* gameObject = GetGameObjectPtr();
    Rigidbody* connected = m_ConnectedBody.Get();
    // A joint cannot tie a body to itself; dropping the reference leaves it joined to the world.
    if (gameObject != nullptr && connected != nullptr && connected == gameObject->QueryComponent<Rigidbody>())
        m_ConnectedBody = PPtr<Rigidbody>();
    // A limit that is not a number, or a negative one, never breaks, as the default does (the kit
    // refuses both and the joint was never made).
    for (float* limit : {&m_BreakForce, &m_BreakTorque})
        if (std::isnan(*limit) || *limit < 0.0f)
            *limit = std::numeric_limits<float>::infinity();
}

bool Joint::RefusedBreakLimit(const char* property, float limit) const
{
    // Infinity is the default, a joint that never breaks. A negative limit broke a live joint at
    // its first step, and one made with it was refused by the kit without a word.
    if (Refused(property, {}, {limit}))
        return true;
    // NaN is gone by now and positive infinity passes, while negative infinity is caught here as a
    // negative limit.
    if (!(limit < 0.0f))
        return false;
    ErrorStringObject(FormatString("Attempt to set %s to negative value ignored!", property), GetInstanceID());
    return true;
}

void Joint::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Axis = Vector3f(1.0f, 0.0f, 0.0f);
    m_Anchor = Vector3f(0.0f, 0.0f, 0.0f);
    ResetFromOwner();
    // A kit joint made before the reset (the awake of a joint just attached) takes the new anchor
    // and axis at its next build, not the frames it was made with.
    m_FramesDerived = false;
}

void Joint::ResetFromOwner()
{
    AABB box;
    // The anchor goes to the middle of the box's top: centre y 0.5 and extent y 0.5 give (0, 1,
    // 0). Without a box it is left alone, so ResetToDefaults zeroes it beforehand.
    if (GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && GetLocalAABBFromRendererOrMesh(*gameObject, box))
        m_Anchor = Vector3f(0.0f, box.GetCenter().y + box.GetExtent().y, 0.0f);
}

void Joint::Deactivate(int deactivateMode)
{
    Cleanup();
    Super::Deactivate(deactivateMode);
}

void Joint::Cleanup()
{
    if (m_Joint == nullptr)
        return;
    m_Joint->getScene().releaseJoint(*m_Joint);
    // Clearing the pointer makes a second Cleanup do nothing and sends the next LoadOrCreate down
    // the create path.
    m_Joint = nullptr;
}

void Joint::SetAxis(const Vector3f& axis)
{
    if (Refused("Joint.axis", axis))
        return;
    m_Axis = axis;
    if (IsActive())
        Reload([&](kit::KitJointDesc& desc) { SetupAxes(desc, 1); });
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    if (Refused("Joint.anchor", anchor))
        return;
    m_Anchor = anchor;
    if (IsActive())
        Reload([&](kit::KitJointDesc& desc) { SetupAxes(desc, 2); });
}

void Joint::SetConnectedBody(PPtr<Rigidbody> body)
{
    if (body.GetInstanceID() != m_ConnectedBody.GetInstanceID())
        m_ConnectedBody = body;
    // Runs for an unchanged body too; FinalizeJointDesc finds out whether an actor really differs.
    if (IsActive())
        CreateJoint();
}

void Joint::SetBreakForce(float force)
{
    if (RefusedBreakLimit("Joint.breakForce", force))
        return;
    m_BreakForce = force;
    // The kit takes both limits in one call, so the unchanged one is sent again.
    if (m_Joint != nullptr)
        m_Joint->setBreakable(KitBreakLimit(m_BreakForce), KitBreakLimit(m_BreakTorque));
}

void Joint::SetBreakTorque(float torque)
{
    if (RefusedBreakLimit("Joint.breakTorque", torque))
        return;
    m_BreakTorque = torque;
    if (m_Joint != nullptr)
        m_Joint->setBreakable(KitBreakLimit(m_BreakForce), KitBreakLimit(m_BreakTorque));
}

void Joint::GetGlobalJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    const Transform& transform = *GetGameObject().GetTransformPtr();
    // An axis of almost no length has no direction, so x stands in. The normal is the cross
    // product with the anchor: axis (1, 0, 0) and anchor (0, 1, 0) give (0, 0, 1). An anchor at
    // zero or along the axis makes that product zero, and the normal is then whatever
    // OrthoNormalize returns.
    Vector3f localAxis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    anchor = transform.TransformPoint(m_Anchor);
    Vector3f localNormal = Cross(localAxis, m_Anchor);
    OrthoNormalize(localAxis, localNormal);
    axis = transform.TransformDirection(localAxis);
    normal = transform.TransformDirection(localNormal);
}

Rigidbody* Joint::ResolveConnectedBody() const
{
    Rigidbody* body = m_ConnectedBody.Get();
    if (body == nullptr || body == s_BodyBeingReleased || body->GetGameObjectPtr() == nullptr || !body->GetGameObject().IsActive())
        return nullptr;
    return body;
}

void Joint::SetupAxes(kit::KitJointDesc& desc, int flags, int ownSlot)
{
    Vector3f anchor, axis, normal;
    GetGlobalJointFrame(anchor, axis, normal);
    const int otherSlot = 1 - ownSlot;
    const Transform& own = *GetGameObject().GetTransformPtr();
    // The anchor is an offset from the body's position turned into its axes: unrotated at (10, 0,
    // 0), a world anchor of (10, 2, 0) becomes (0, 2, 0).
    if (flags & 2)
        desc.localAnchor[ownSlot] = ToKit(own.InverseTransformDirection(anchor - own.GetPosition()));
    if (flags & 1)
    {
        desc.localNormal[ownSlot] = ToKit(own.InverseTransformDirection(normal));
        desc.localAxis[ownSlot] = ToKit(own.InverseTransformDirection(axis));
    }
    if (Rigidbody* connected = ResolveConnectedBody())
    {
        const Transform& other = *connected->GetGameObject().GetTransformPtr();
        if (flags & 2)
            desc.localAnchor[otherSlot] = ToKit(other.InverseTransformDirection(anchor - other.GetPosition()));
        if (flags & 1)
        {
            desc.localNormal[otherSlot] = ToKit(other.InverseTransformDirection(normal));
            desc.localAxis[otherSlot] = ToKit(other.InverseTransformDirection(axis));
        }
    }
    else
    {
        // With no connected body the other slot is the world, so world values go in unconverted.
        if (flags & 2)
            desc.localAnchor[otherSlot] = ToKit(anchor);
        if (flags & 1)
        {
            desc.localNormal[otherSlot] = ToKit(normal);
            desc.localAxis[otherSlot] = ToKit(axis);
        }
    }
}

bool Joint::FinalizeJointDesc(kit::KitJointDesc& desc, int ownSlot)
{
    desc.maxForce = KitBreakLimit(m_BreakForce);
    desc.maxTorque = KitBreakLimit(m_BreakTorque);
    desc.userData = this;
    const int otherSlot = 1 - ownSlot;

    Rigidbody* own = GetGameObject().QueryComponent<Rigidbody>();
    // A body whose actor is going must not get a new one through Create below; it counts as
    // missing, and the joint is released.
    if (own == s_BodyBeingReleased)
        own = nullptr;
    if (own != nullptr)
    {
        // The actor has to exist before it can be joined, and its pose has to match the transform
        // because SetupAxes derives the frames from transforms.
        own->Create(true);
        own->SetActorPoseFromTransform();
    }
    kit::KitActor* ownActor = own != nullptr ? own->GetActor() : nullptr;
    if (ownActor == nullptr)
    {
        Cleanup();
        return false;
    }
    // Taken before the overwrite: a descriptor saved from the running joint still names the actor
    // it was built on.
    kit::KitActor* previousOwn = desc.actor[ownSlot];
    desc.actor[ownSlot] = ownActor;

    kit::KitActor* connectedActor = nullptr;
    if (Rigidbody* connected = ResolveConnectedBody())
    {
        connected->Create(true);
        connected->SetActorPoseFromTransform();
        connectedActor = connected->GetActor();
    }
    // Null means the world. Cleanup clears m_Joint, so the test below derives the frames again.
    if (desc.actor[otherSlot] != connectedActor)
    {
        desc.actor[otherSlot] = connectedActor;
        Cleanup();
    }
    else if (previousOwn != ownActor)
        Cleanup();

    // Both sides' frames come from one world anchor, so deriving them makes the present pose the
    // rest pose. A live joint keeps its frames; otherwise every settings change would accept
    // whatever drift the bodies had at that moment.
    if (!m_FramesDerived || m_Joint == nullptr)
    {
        SetupAxes(desc, 3, ownSlot);
        m_FramesDerived = true;
    }
    return true;
}

kit::KitJointDesc Joint::SavedOrDefaultDesc(kit::KitJointType type) const
{
    kit::KitJointDesc desc(type);
    // The saved copy carries the actors and frames that FinalizeJointDesc compares and keeps.
    if (m_Joint != nullptr && m_Joint->getState() == kit::kJointSimulating)
        m_Joint->saveToDesc(desc);
    return desc;
}

void Joint::LoadOrCreate(const kit::KitJointDesc& desc)
{
    if (m_Joint != nullptr)
    {
        m_Joint->loadFromDesc(desc);
        return;
    }
    // Without a scene m_Joint stays null, and later setters only store.
    if (kit::KitScene* scene = GetDynamicsScene())
        m_Joint = scene->createJoint(desc);
}

void Joint::ReleaseJointsOfActor(kit::KitActor& actor, Rigidbody& body)
{
    kit::KitScene& scene = actor.getScene();
    std::vector<Joint*> joints;
    // Collected first, because releasing joints changes the scene's list while it is being walked.
    // The cast relies on FinalizeJointDesc having put the Joint in userData.
    for (int i = 0; i < scene.getNbJoints(); ++i)
        if (scene.getJoints()[i]->uses(actor))
            joints.push_back(static_cast<Joint*>(scene.getJoints()[i]->userData));
    for (Joint* joint : joints)
        joint->Cleanup();
    // The previous value is put back at the end, so a nested release does not unhide the outer
    // body.
    const Rigidbody* outer = s_BodyBeingReleased;
    s_BodyBeingReleased = &body;
    // A joint that only connects to the body is rebuilt against the world; one whose own body is
    // going gets no kit joint.
    for (Joint* joint : joints)
        if (joint->IsActive())
            joint->CreateJoint();
    s_BodyBeingReleased = outer;
}
