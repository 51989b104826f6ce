/*
 * Ties a collider component to one kit shape: creates it, releases it, and passes changes of
 * layer, material, trigger state and transform on to it. FinishCreateShape decides where the shape
 * lives: on the actor of the nearest active Rigidbody, or on a static actor made for this collider
 * alone. The actor's userData records that choice, null meaning static, and release, group and
 * pose updates branch on it. m_Shape is null while the collider is disabled, inactive or failed to
 * build, so most methods test it first. The bounds and raycast queries at the end read the live
 * shape.
 */
#include "Runtime/Dynamics/Collider.h"

#include <cfloat>
#include <cmath>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(Collider, true)
IMPLEMENT_OBJECT_SERIALIZE(Collider)

int Collider::ReportGroupForMask(int mask)
{
    // Bit 0 wins over bit 1: masks 1 and 3 give group 2, mask 2 gives 1, and mask 4 gives 0.
    return (mask & 1) ? 2 : (mask & 2) ? 1 : 0;
}

Collider::~Collider()
{
    // Derived parts are already destroyed at this point, so the release that runs is this class's
    // own.
    Collider::ReleaseShape();
}

void Collider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnLayersChanged, &OnLayersChangedMessage, 0);
    RegisterMessageCallback(kClassID, kForceRecreateCollider, &ForceRecreateMessage, 0);
    // The int parameter type has to match the GetInt call in TransformChangedMessage, which reads
    // the change mask from it.
    RegisterMessageCallback(kClassID, kOnTransformChanged, &TransformChangedMessage, kIntMessageParameter);
}

void Collider::OnLayersChangedMessage(Object* receiver, int, MessageData&)
{
    Collider& collider = *static_cast<Collider*>(receiver);
    if (collider.m_Shape != nullptr)
        collider.m_Shape->setGroup(collider.GetGameObject().GetLayer());
}

void Collider::ForceRecreateMessage(Object* receiver, int, MessageData&)
{
    Collider& collider = *static_cast<Collider*>(receiver);
    // Unlike CreateShapeIfNeeded, this reaches CreateShape even when a shape exists.
    // FinishCreateShape overwrites m_Shape without releasing it, so the old shape must be gone by
    // then.
    if (collider.GetGameObjectPtr() != nullptr && collider.GetGameObject().IsActive() && collider.m_Enabled)
        collider.CreateShape(nullptr);
}

void Collider::TransformChangedMessage(Object* receiver, int, MessageData& data)
{
    static_cast<Collider*>(receiver)->TransformChanged(data.GetInt());
}

void Collider::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && m_Enabled)
    {
        // A shape that survived the load still has the old settings. Passing the fields through
        // their own setters pushes the loaded values to it, and CreateShapeIfNeeded then leaves it
        // in place.
        if (m_Shape != nullptr)
        {
            SetMaterial(m_Material);
            SetIsTrigger(m_IsTrigger);
        }
        CreateShapeIfNeeded();
    }
    else
        ReleaseShape();
}

void Collider::Deactivate(int deactivateMode)
{
    ReleaseShape();
    Super::Deactivate(deactivateMode);
}

void Collider::HandledMessagesChanged(int newMask)
{
    // An actor with userData belongs to a Rigidbody, so its group is left alone here.
    if (m_Shape != nullptr && m_Shape->getActor().userData == nullptr)
        m_Shape->getActor().setGroup(unsigned(ReportGroupForMask(newMask)));
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    // The flag must change before CreateShapeIfNeeded, which tests it: when disabling, the shape
    // is released and none is made.
    m_Enabled = enabled;
    ReleaseShape();
    CreateShapeIfNeeded();
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    m_Shape->setFlag(kit::kShapeTriggerFlags, trigger);
    const PhysicsManager* manager = GetPhysicsManagerIfExists();
    const bool hitsTriggers = manager == nullptr || manager->GetRaycastsHitTriggers();
    // Cleared for a non-trigger whatever the manager says. Without a manager, triggers stay
    // visible to raycasts, the same default as in FinishCreateShape.
    m_Shape->setFlag(kit::kShapeDisableRaycasting, trigger && !hitsTriggers);
    NotifyMassDistributionChanged();
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    m_Material = material;
    if (m_Shape != nullptr)
        m_Shape->setMaterial(uint16_t(GetMaterialIndex()));
}

int Collider::GetMaterialIndex() const
{
    // Anything but a physic material counts as none.
    const PhysicMaterial* material = m_Material.Get();
    // A material whose index is still negative falls back to 0 as well; the callers' cast to
    // uint16_t would turn -1 into 65535.
    return material != nullptr && material->GetMaterialIndex() >= 0 ? material->GetMaterialIndex() : 0;
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    return m_Shape != nullptr ? static_cast<Rigidbody*>(m_Shape->getActor().userData) : nullptr;
}

// Looks on the collider's own object first, then up through the parents, and returns the nearest
// body that qualifies. A body that is inactive or equal to ignore does not end the search, so one
// further up can still be found.
Rigidbody* Collider::FindAttachedRigidbody(const Rigidbody* ignore) const
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    const auto qualifies = [&](Rigidbody* body) {
        return body != nullptr && body != ignore && body->GetGameObjectPtr() != nullptr && body->GetGameObject().IsActive();
    };
    Rigidbody* own = gameObject->QueryComponent<Rigidbody>();
    if (qualifies(own))
        return own;
    for (Transform* parent = gameObject->GetTransformPtr()->GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        GameObject* parentObject = parent->GetGameObjectPtr();
        if (parentObject == nullptr)
            continue;
        Rigidbody* body = parentObject->QueryComponent<Rigidbody>();
        if (qualifies(body))
            return body;
    }
    return nullptr;
}

kit::KitShape* Collider::CreateShapeIfNeeded()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Shape == nullptr && gameObject != nullptr && gameObject->IsActive() && m_Enabled)
        CreateShape(nullptr);
    return m_Shape;
}

void Collider::CreateShapeIgnoringRigidbody(Rigidbody* ignore)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && m_Enabled)
        CreateShape(ignore);
}

void Collider::ReattachToRigidbody(Rigidbody*)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && m_Enabled)
        CreateShape(nullptr);
}

void Collider::ReleaseShape()
{
    if (m_Shape == nullptr)
        return;
    kit::KitShape* shape = m_Shape;
    // Cleared before the body recomputes its mass, so anything that asks this collider for its
    // shape meanwhile finds none.
    m_Shape = nullptr;
    kit::KitActor& actor = shape->getActor();
    if (Rigidbody* body = static_cast<Rigidbody*>(actor.userData))
    {
        actor.releaseShape(*shape);
        // The body keeps its actor: its mass must no longer count the removed shape.
        body->UpdateMassDistribution();
    }
    else
        actor.getScene().releaseActor(actor);
}

void Collider::RecreateShape()
{
    if (m_Shape == nullptr)
        return;
    ReleaseShape();
    CreateShape(nullptr);
}

void Collider::NotifyMassDistributionChanged()
{
    if (Rigidbody* body = GetAttachedRigidbody())
        body->UpdateMassDistribution();
}

// Last step of building a shape from a filled-in description. Every failure before the createShape
// calls returns without touching m_Shape, so callers learn the outcome from that pointer.
void Collider::FinishCreateShape(kit::KitShapeDesc& desc, bool setMaterial, Rigidbody* ignore)
{
    kit::KitScene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    if (m_IsTrigger)
    {
        desc.flags |= kit::kShapeTriggerFlags;
        const PhysicsManager* manager = GetPhysicsManagerIfExists();
        if (manager != nullptr && !manager->GetRaycastsHitTriggers())
            desc.flags |= kit::kShapeDisableRaycasting;
    }
    Rigidbody* body = FindAttachedRigidbody(ignore);
    desc.userData = this;
    if (setMaterial)
        desc.materialIndex = uint16_t(GetMaterialIndex());
    // Keeps the low five bits, so the group is always 0 to 31.
    desc.group = GetGameObject().GetLayer() & 31u;
    // Radius, height and dimensions are checked for every shape type, so fields a type does not
    // use must still hold finite values of zero or more. The wheel data counts for wheels alone.
    const bool valid = std::isfinite(desc.radius) && std::isfinite(desc.height) && desc.radius >= 0.0f && desc.height >= 0.0f &&
                       kit::IsFinite(desc.dimensions) &&
                       desc.dimensions.x >= 0.0f && desc.dimensions.y >= 0.0f && desc.dimensions.z >= 0.0f &&
                       (desc.type != kit::kShapeWheel || desc.wheel.isValid());
    if (!valid)
    {
        ErrorStringObject("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.", GetInstanceID());
        return;
    }
    if (body != nullptr)
    {
        const int mode = body->GetCollisionDetectionMode();
        // Mode 0 adds nothing, any other mode adds a skeleton, and mode 2 also sets the
        // dynamic-dynamic flag.
        if (mode != 0)
        {
            if (mode == 2)
                desc.flags |= kit::kShapeDynamicDynamicCCD;
            desc.ccdSkeletonRadius = CreateCCDSkeletonRadius(0.5f);
        }
        // Must come before GetActor, since the body may not have its actor yet.
        body->Create(true);
        kit::KitActor* actor = body->GetActor();
        if (actor == nullptr)
        {
            ErrorStringObject("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?", GetInstanceID());
            return;
        }
        kit::Pose pose;
        if (!GetShapePose(*body->GetGameObject().GetTransformPtr(), pose))
            return;
        desc.localPose = pose;
        m_Shape = actor->createShape(desc);
        if (m_Shape != nullptr && !m_IsTrigger)
            body->UpdateMassDistribution();
        return;
    }
    kit::KitActorDesc actorDesc;
    // The id of the previous static actor is handed in and the resulting one stored below, so it
    // carries over when the shape is recreated.
    actorDesc.bodyId = m_StaticBodyId;
    kit::KitActor* actor = scene->createActor(actorDesc);
    if (actor == nullptr)
    {
        ErrorStringObject("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?", GetInstanceID());
        return;
    }
    m_StaticBodyId = actor->getBodyId();
    m_Shape = actor->createShape(desc);
    if (m_Shape == nullptr)
    {
        // ReleaseShape reaches the actor through m_Shape, so an actor left without a shape could
        // never be released later.
        scene->releaseActor(*actor);
        return;
    }
    // The actor was created without a pose or group. Both are set now because
    // HandledMessagesChanged and the pose helpers do nothing while m_Shape is null.
    SyncGlobalPose();
    HandledMessagesChanged(GetGameObject().GetSupportedMessages());
}

bool Collider::GetShapePoseWithCenter(const Transform& body, const Vector3f& center, kit::Pose& pose)
{
    const Transform& own = *GetGameObject().GetTransformPtr();
    // The center is in the collider's local space, so its scale applies. With no rotation, a body
    // at x = 10, a collider at x = 12 with scale 2 and a center of x = 1 give world x = 14, hence
    // 4 relative to the body.
    return GetShapePoseFromWorld(body, own.TransformPoint(center), own.GetRotation(), pose);
}

bool Collider::GetShapePoseFromWorld(const Transform& body, const Vector3f& position, const Quaternionf& rotation,
                                     kit::Pose& pose)
{
    pose = RelativeKitPose(body.GetPosition(), body.GetRotation(), position, rotation);
    // The pose has been written even when this returns false, so callers must check the result
    // before using it.
    if (!kit::IsFinite(pose))
    {
        ErrorString("Invalid parameter because it was infinity or nan.");
        return false;
    }
    return true;
}

void Collider::SyncActorGlobalPose(const Vector3f& position, const Quaternionf& rotation)
{
    if (m_Shape != nullptr)
        m_Shape->getActor().setGlobalPose(MakeKitPose(position, rotation));
}

void Collider::SyncGlobalPoseWithCenter(const Vector3f& center)
{
    if (m_Shape == nullptr)
        return;
    const Transform& own = *GetGameObject().GetTransformPtr();
    m_Shape->setGlobalPose(MakeKitPose(own.TransformPoint(center), own.GetRotation()));
}

void Collider::TransformChanged(int changeMask)
{
    // A parenting change rebuilds the shape just when it leads to a different body; moving between
    // two children of the same body keeps it.
    if (m_Shape != nullptr && (changeMask & kParentingChanged) && GetAttachedRigidbody() != FindAttachedRigidbody(nullptr))
        RecreateShape();
}

void Collider::UpdatePoseAfterTransformChange(int changeMask, bool countsForMass)
{
    // Runs first because it may replace the shape or leave none, hence the null test after it. The
    // qualified name keeps the call from going to an override.
    Collider::TransformChanged(changeMask);
    if (m_Shape == nullptr)
        return;
    if (Rigidbody* body = GetAttachedRigidbody())
    {
        kit::Pose pose;
        if (GetShapePose(*body->GetGameObject().GetTransformPtr(), pose))
            m_Shape->setLocalPose(pose);
        // A collider on the body's own object moves along with it, so the mass changes there just
        // for a new scale or an edit of the collider. On another object any transform change can
        // shift it relative to the body.
        if (countsForMass && (body->GetGameObjectPtr() != GetGameObjectPtr() || (changeMask & kScaleChanged) || (changeMask & kColliderChangedItself)))
            NotifyMassDistributionChanged();
    }
    else
        SyncGlobalPose();
    if (changeMask & kScaleChanged)
        UpdateShapeSize();
}

ColliderBounds Collider::GetBounds()
{
    if (m_Shape == nullptr)
        return ColliderBounds{GetGameObject().GetTransformPtr()->GetPosition(), Vector3f(0.0f, 0.0f, 0.0f)};
    const kit::Bounds3 bounds = m_Shape->getWorldBounds();
    const Vector3f min = FromKit(bounds.min);
    const Vector3f max = FromKit(bounds.max);
    // Extents are half sizes: min (0, 0, 0) and max (2, 4, 6) give center and extents (1, 2, 3).
    return ColliderBounds{(min + max) * 0.5f, (max - min) * 0.5f};
}

Vector3f Collider::ClosestPointOnBounds(const Vector3f& point, float& squaredDistance)
{
    if (m_Shape == nullptr)
    {
        const Vector3f position = GetGameObject().GetTransformPtr()->GetPosition();
        squaredDistance = SqrMagnitude(point - position);
        return position;
    }
    const ColliderBounds bounds = GetBounds();
    Vector3f offset = point - bounds.center;
    float outside = 0.0f;
    // Clamps each axis to the box and sums the squared overshoot. With center 0, extents 1 and
    // point (3, 0.5, -2), the sum is 4 + 0 + 1 = 5 and the closest point is (1, 0.5, -1).
    for (int axis = 0; axis < 3; ++axis)
    {
        const float extent = bounds.extents[axis];
        if (offset[axis] < -extent)
        {
            outside += (offset[axis] + extent) * (offset[axis] + extent);
            offset[axis] = -extent;
        }
        else if (offset[axis] > extent)
        {
            outside += (offset[axis] - extent) * (offset[axis] - extent);
            offset[axis] = extent;
        }
    }
    squaredDistance = outside;
    // A point inside or on the box is returned unchanged with distance 0.
    return outside != 0.0f ? bounds.center + offset : point;
}

bool Collider::Raycast(const Vector3f& origin, const Vector3f& direction, float distance, NativeRaycastHit& hit)
{
    if (m_Shape == nullptr)
        return false;
    const float length = Magnitude(direction);
    // A negative distance (or no number) hits nothing, instead of casting backwards.
    if (!(length > 0.0f) || !(distance >= 0.0f))
        return false;
    kit::KitRaycastHit kitHit;
    // The direction is normalized so that distance is measured in world units, and an infinite
    // distance becomes the largest finite float. On a miss, hit is left untouched.
    if (!m_Shape->raycast(ToKit(origin), ToKit(direction / length), std::isinf(distance) ? FLT_MAX : distance, kitHit))
        return false;
    FillHitGeometry(kitHit, hit);
    hit.collider = this;
    return true;
}
