/*
 * Builds a kit cloth from a mesh and keeps the stored settings in step with it. Create is the
 * build path: it drops the old cloth, sets up the mesh data, fills a descriptor and then attaches
 * the listed colliders. The setters bring a value into range, store it and update the live kit
 * cloth, but a new density, or tearing going on or off, leads back to Create. CheckTearing runs in
 * the fixed step and before rendering, and ends pressure once the cloth has torn.
 */
#include "Runtime/Dynamics/InteractiveCloth.h"

#include <cmath>

#include "Platform/PhysicsKit/KitCloth.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/NaNRefusal.h"

IMPLEMENT_CLASS(InteractiveCloth, false)
IMPLEMENT_OBJECT_SERIALIZE(InteractiveCloth)

namespace
{
// Negative values (and NaN) become 0 with the error naming the component.
float AtLeastZero(float value, int instanceID)
{
    if (!(value >= 0.0f))
    {
        ErrorStringObject("value must be greater than or equal to 0", instanceID);
        return 0.0f;
    }
    return value;
}

// The lower bound is applied first, so NaN is already 0 when the upper test runs. 1.5 becomes 1
// and -0.2 becomes 0, each with its error.
float ClampToUnit(float value, int instanceID)
{
    value = AtLeastZero(value, instanceID);
    if (value > 1.0f)
    {
        ErrorStringObject("value must be smaller than or equal to 1", instanceID);
        return 1.0f;
    }
    return value;
}

// Writes the whole flag word back with one bit changed, so the static and no-collision flags of a
// paused cloth survive a setter call.
void SetKitFlag(kit::KitCloth& cloth, unsigned flag, bool on)
{
    const unsigned flags = cloth.getFlags();
    cloth.setFlags(on ? flags | flag : flags & ~flag);
}
}

// Writes the fields directly instead of through the setters, so these assignments do not reach a
// live kit cloth; AwakeFromLoad or a rebuild passes them on.
void InteractiveCloth::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Friction = 0.5f;
    m_Density = 1.0f;
    m_Pressure = 0.0f;
    m_CollisionResponse = 0.0f;
    m_TearFactor = 0.0f;
    m_AttachmentTearFactor = 0.5f;
    m_AttachmentResponse = 0.2f;
    m_AttachedColliders.clear();
}

void InteractiveCloth::CheckConsistency()
{
    Super::CheckConsistency();
    // Giving a field to its own setter brings a stored value into range in place: a loaded
    // friction of 3 becomes 1, with the error.
    SetFriction(m_Friction);
    SetDensity(m_Density);
    // The setter refuses an infinite pressure and keeps what it has, which here is that infinity
    // (a closed cloth's particles went NaN): a stored one is none, as stored accelerations are.
    if (std::isinf(m_Pressure))
        m_Pressure = 0.0f;
    SetPressure(m_Pressure);
    SetCollisionResponse(m_CollisionResponse);
    SetAttachmentTearFactor(m_AttachmentTearFactor);
    SetAttachmentResponse(m_AttachmentResponse);
    SetTearFactor(m_TearFactor);
}

void InteractiveCloth::AwakeFromLoad(int awakeMode)
{
    if (m_KitCloth != nullptr)
    {
        // A changed mesh is rebuilt first so that the setters below act on the new cloth. Create
        // may leave no kit cloth, and then they only store.
        if (m_Mesh.GetInstanceID() != m_CreatedMesh)
            Create();
        SetFriction(m_Friction);
        SetPressure(m_Pressure);
        SetCollisionResponse(m_CollisionResponse);
        SetAttachmentTearFactor(m_AttachmentTearFactor);
        SetAttachmentResponse(m_AttachmentResponse);
        SetTearFactor(m_TearFactor);
        SetDensity(m_Density);
    }
    Super::AwakeFromLoad(awakeMode);
}

void InteractiveCloth::FixedUpdate()
{
    Super::FixedUpdate();
    CheckTearing();
}

void InteractiveCloth::ProcessMeshForRenderer()
{
    CheckTearing();
    Super::ProcessMeshForRenderer();
}

void InteractiveCloth::CheckTearing()
{
    // More vertices in the kit than were simulated means that tearing has added some: 101 against
    // 100 sets m_Torn. It stays set until the next Create, which keeps SetPressure from switching
    // pressure back on.
    if (GetKitVertexCount() <= GetSimulatedVertexCount())
        return;
    m_Torn = true;
    if (m_KitCloth != nullptr)
        SetKitFlag(*m_KitCloth, kit::kClothPressure, false);
}

void InteractiveCloth::PauseSimulation()
{
    Super::PauseSimulation();
    if (m_KitCloth != nullptr)
        m_KitCloth->setFlags(m_KitCloth->getFlags() | kit::kClothStatic | kit::kClothDisableCollision);
}

void InteractiveCloth::ResumeSimulation()
{
    // The kit keeps a static cloth asleep: clear the flags before waking it.
    if (m_KitCloth != nullptr)
        m_KitCloth->setFlags(m_KitCloth->getFlags() & ~unsigned(kit::kClothStatic | kit::kClothDisableCollision));
    Super::ResumeSimulation();
}

bool InteractiveCloth::Create()
{
    Cleanup();
    // Recorded before the early returns, so SetMesh with the same mesh returns at once even when
    // this build fails.
    m_CreatedMesh = m_Mesh.GetInstanceID();
    Mesh* mesh = m_Mesh;
    kit::KitScene* scene = GetDynamicsScene();
    if (mesh == nullptr || scene == nullptr)
        return false;
    m_Torn = false;
    // The last argument is 2 for a tearable cloth and 1 otherwise. It is settled here for the life
    // of the kit cloth, so switching tearing on or off needs a rebuild.
    if (!SetupMeshData(*mesh, true, false, m_TearFactor > 0.0f ? 2 : 1))
        return false;
    kit::KitClothDesc desc;
    // Without a kit cloth the mesh data would be drawn and read back as a cloth frozen where it
    // was made.
    if (!SetupClothDesc(desc, true))
    {
        Cleanup();
        return false;
    }
    desc.friction = m_Friction;
    desc.density = m_Density;
    desc.pressure = m_Pressure;
    // The kit's tear factors are the stored ones plus 1, so 0.5 is sent as 1.5. A stored 0 means
    // no tearing: the descriptor keeps its own factor and the tearable flag stays off.
    if (m_TearFactor > 0.0f)
        desc.tearFactor = m_TearFactor + 1.0f;
    desc.collisionResponseCoefficient = m_CollisionResponse;
    desc.attachmentTearFactor = m_AttachmentTearFactor + 1.0f;
    desc.attachmentResponseCoefficient = m_AttachmentResponse;
    if (m_Pressure > 0.0f)
        desc.flags |= kit::kClothPressure;
    if (m_CollisionResponse > 0.0f)
        desc.flags |= kit::kClothTwoWay;
    if (m_TearFactor > 0.0f)
        desc.flags |= kit::kClothTearable;
    if (!CreateKitCloth(*scene, desc))
    {
        // Only chooses the message: a density of 0, NaN or infinity is named as the cause, and
        // with any other density the mesh is.
        const bool massless = !(m_Density > 0.0f) || !std::isfinite(m_Density);
        ErrorStringObject(massless ? "Could not create cloth: its density must be greater than 0 and finite"
                                   : "Could not create cloth: the mesh has no triangles of any area",
                          GetInstanceID());
        Cleanup();
        return false;
    }
    // Comes last because AttachToCollider does nothing without a kit cloth. Only listed colliders
    // are attached again, so attachments made by calling AttachToCollider directly do not carry
    // over a rebuild.
    for (const ClothAttachment& attachment : m_AttachedColliders)
        AttachToCollider(attachment.m_Collider, attachment.m_Tearable, attachment.m_TwoWayInteraction);
    return true;
}

void InteractiveCloth::SetMesh(PPtr<Mesh> mesh)
{
    if (mesh.GetInstanceID() == m_CreatedMesh)
        return;
    m_Mesh = mesh;
    Create();
}

void InteractiveCloth::SetFriction(float value)
{
    value = ClampToUnit(value, GetInstanceID());
    // Compared before the store, since afterwards the two would be equal and a change would go
    // unnoticed.
    SetDirty(value != m_Friction);
    m_Friction = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setFriction(value);
}

void InteractiveCloth::SetDensity(float value)
{
    if (!(value > 0.0f))
    {
        ErrorStringObject("value must be greater than 0", GetInstanceID());
        value = 0.0f;
    }
    SetDirty(value != m_Density);
    m_Density = value;
    // Compares with the kit's density, not the old field: AwakeFromLoad passes m_Density itself,
    // and a loaded change would otherwise look like none.
    if (m_KitCloth != nullptr && m_KitCloth->getDensity() != value)
        Create();
}

void InteractiveCloth::SetPressure(float value)
{
    // An infinite pressure would make a closed cloth's particles NaN: refused, the cloth keeps its
    // own (a NaN takes the lower bound with the range error below).
    if (std::isinf(value) && RefusedNonFinite({value}, "InteractiveCloth.pressure", GetInstanceID(), false))
        return;
    value = AtLeastZero(value, GetInstanceID());
    SetDirty(value != m_Pressure);
    m_Pressure = value;
    if (m_KitCloth == nullptr)
        return;
    // On a torn cloth the value is stored but not applied; the next Create clears m_Torn and uses
    // it.
    if (value > 0.0f && !m_Torn)
    {
        m_KitCloth->setPressure(value);
        SetKitFlag(*m_KitCloth, kit::kClothPressure, true);
    }
    else
        SetKitFlag(*m_KitCloth, kit::kClothPressure, false);
}

void InteractiveCloth::SetCollisionResponse(float value)
{
    value = AtLeastZero(value, GetInstanceID());
    SetDirty(value != m_CollisionResponse);
    m_CollisionResponse = value;
    if (m_KitCloth == nullptr)
        return;
    // A zero coefficient is not sent; clearing the two-way flag is what turns the response off.
    if (value > 0.0f)
        m_KitCloth->setCollisionResponseCoefficient(value);
    SetKitFlag(*m_KitCloth, kit::kClothTwoWay, value > 0.0f);
}

void InteractiveCloth::SetTearFactor(float value)
{
    value = AtLeastZero(value, GetInstanceID());
    SetDirty(value != m_TearFactor);
    m_TearFactor = value;
    if (m_KitCloth == nullptr)
        return;
    // Tearing needs room for new vertices, made only when the cloth is built.
    if ((value > 0.0f) != ((m_KitCloth->getFlags() & kit::kClothTearable) != 0))
        Create();
    else if (value > 0.0f)
        m_KitCloth->setTearFactor(value + 1.0f);
}

void InteractiveCloth::SetAttachmentTearFactor(float value)
{
    value = AtLeastZero(value, GetInstanceID());
    SetDirty(value != m_AttachmentTearFactor);
    m_AttachmentTearFactor = value;
    if (m_KitCloth != nullptr && value > 0.0f)
        m_KitCloth->setAttachmentTearFactor(value + 1.0f);
}

void InteractiveCloth::SetAttachmentResponse(float value)
{
    value = ClampToUnit(value, GetInstanceID());
    SetDirty(value != m_AttachmentResponse);
    m_AttachmentResponse = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setAttachmentResponseCoefficient(value);
}

void InteractiveCloth::AddForceAtPosition(const Vector3f& force, const Vector3f& position, float radius, int forceMode)
{
    if (m_KitCloth == nullptr)
        return;
    // A paused cloth is not woken, so the pause holds; the force is passed to the kit either way.
    if (!IsPaused())
        WakeUp();
    m_KitCloth->addDirectedForceAtPos(kit::Vec3{position.x, position.y, position.z}, kit::Vec3{force.x, force.y, force.z}, radius,
                                      kit::KitForceMode(forceMode));
}

void InteractiveCloth::AttachToCollider(Collider* collider, bool tearable, bool twoWayInteraction)
{
    if (m_KitCloth == nullptr || collider == nullptr)
        return;
    kit::KitShape* shape = collider->CreateShapeIfNeeded();
    if (shape == nullptr)
        return;
    m_KitCloth->attachToShape(*shape, (twoWayInteraction ? unsigned(kit::kClothAttachmentTwoWay) : 0u) |
                                          (tearable ? unsigned(kit::kClothAttachmentTearable) : 0u));
    SetDirty(true);
}

void InteractiveCloth::DetachFromCollider(Collider* collider)
{
    if (m_KitCloth == nullptr || collider == nullptr)
        return;
    GameObject* gameObject = collider->GetGameObjectPtr();
    // Detaching uses the shape the collider already has and never creates one, unlike attaching.
    if (gameObject == nullptr || !gameObject->IsActive() || collider->GetShape() == nullptr)
        return;
    m_KitCloth->detachFromShape(*collider->GetShape());
    SetDirty(true);
}
