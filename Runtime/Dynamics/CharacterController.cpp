/*
 * Moves a kit capsule controller on request and writes the place it reached back to the transform.
 * SimpleMove and OnAnimatorMoveBuiltin add gravity to m_VerticalSpeed and hand a motion to Move,
 * which runs the kit's move, sends the collected hits as messages, then stores flags and velocity
 * and places the transform. A transform changed from elsewhere goes the other way, through
 * TransformChanged into the kit. Setters either update the live controller or build a new one with
 * CreateShape. The hit list is shared by all controllers, so Move has to empty it before any
 * message can start another move.
 */
#include "Runtime/Dynamics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitController.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Dynamics/PhysicsKitGlue.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Renderer/LocalBounds.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/NaNRefusal.h"

IMPLEMENT_CLASS(CharacterController, false)
IMPLEMENT_OBJECT_SERIALIZE(CharacterController)

namespace
{
// Builds the script-side object for a hit. While it is null, the messages go out with a null
// script parameter.
CharacterController::HitObjectFactory gHitObjectFactory = nullptr;

// The callback of every controller: it collects the touched shapes of the move under way into
// one list, which the move takes before it sends the messages.
class ControllerHitReport : public kit::KitControllerHitReport
{
public:
    int onShapeHit(const kit::KitControllerShapeHit& hit) override
    {
        CharacterController* controller = static_cast<CharacterController*>(hit.controller->userData);
        GameObject* gameObject = controller != nullptr ? controller->GetGameObjectPtr() : nullptr;
        // Hits are recorded only if something on the object handles the message, so other
        // controllers pay nothing for them. The user data read here is what CreateShape stored.
        if (gameObject != nullptr && gameObject->WillHandleMessage(kOnControllerColliderHit))
        {
            ControllerHit record;
            record.collider = static_cast<Collider*>(hit.shape->userData);
            record.point = Vector3f(float(hit.worldPos[0]), float(hit.worldPos[1]), float(hit.worldPos[2]));
            record.normal = FromKit(hit.worldNormal);
            record.moveDirection = FromKit(hit.dir);
            record.moveLength = hit.length;
            hits.push_back(record);
        }
        return 0;
    }
    // Contacts between two controllers add nothing to the list.
    int onControllerHit(kit::KitController&, kit::KitController&) override { return 0; }
    std::vector<ControllerHit> hits;
};

ControllerHitReport& HitReport()
{
    static ControllerHitReport report;
    return report;
}

void AnimatorMoveMessage(Object* receiver, int, MessageData& data)
{
    // The data is passed by pointer, so what the handler writes into it, such as the handled flag,
    // is seen by the sender.
    static_cast<CharacterController*>(receiver)->OnAnimatorMoveBuiltin(*data.GetPointer<AnimatorMoveData>());
}
}

template <class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    // The collider's own fields are not saved for a controller.
    Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", 2048);
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 2048);
    transfer.Transfer(m_StepOffset, "m_StepOffset", 2048);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", 2048);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
}

void CharacterController::SetHitObjectFactory(HitObjectFactory factory)
{
    gHitObjectFactory = factory;
}

void CharacterController::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnAnimatorMoveBuiltin, &AnimatorMoveMessage, kAnimatorMoveMessageParameter);
}

CharacterController::~CharacterController()
{
    // Hands the kit controller back, since its user data points at this object and must not
    // outlive it.
    CharacterController::ReleaseShape();
}

void CharacterController::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_MinMoveDistance = kDefaultMinMoveDistance;
    m_SkinWidth = kDefaultSkinWidth;
    m_SlopeLimit = kDefaultSlopeLimit;
    m_StepOffset = kDefaultStepOffset;
    m_Height = kDefaultHeight;
    m_Radius = kDefaultRadius;
    m_Center = kDefaultCenter;
}

void CharacterController::ResetFromOwner()
{
    AABB box;
    if (GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && GetLocalAABBFromRendererOrMesh(*gameObject, box))
    {
        // The centre is not changed here, so sizes are measured from the object's origin to the
        // far side of the bounds. Centre (0, 0.5, 0) with extents 0.5 gives radius 0.5 and height
        // 2.
        const Vector3f centre = box.GetCenter(), extents = box.GetExtent();
        SetRadius(std::max(centre.x + extents.x, centre.z + extents.z));
        SetHeight(2.0f * (centre.y + extents.y));
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(2.0f);
    }
}

void CharacterController::CheckConsistency()
{
    Super::CheckConsistency();
    // A centre that is not finite left no kit controller; a radius or height that is not a number
    // gave the smallest capsule; the others reach every move.
    RestoreIfNotFinite(m_Height, kDefaultHeight);
    RestoreIfNotFinite(m_Radius, kDefaultRadius);
    RestoreIfNotFinite(m_SlopeLimit, kDefaultSlopeLimit);
    RestoreIfNotFinite(m_StepOffset, kDefaultStepOffset);
    RestoreIfNotFinite(m_SkinWidth, kDefaultSkinWidth);
    RestoreIfNotFinite(m_MinMoveDistance, kDefaultMinMoveDistance);
    RestoreIfNotFinite(m_Center, kDefaultCenter);
}

void CharacterController::AwakeFromLoad(int awakeMode)
{
    // Any earlier controller is replaced, because slope, skin width and centre reach the kit only
    // at creation. An inactive object gets none.
    if (GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && gameObject->IsActive())
        CreateShape(nullptr);
    Super::AwakeFromLoad(awakeMode);
}

void CharacterController::GetScaledRadiusAndHeight(float& radius, float& height) const
{
    const Vector3f scale = GetGameObject().GetTransformPtr()->GetLossyScale();
    const float horizontal = std::max(std::fabs(scale.x), std::fabs(scale.z));
    radius = std::max(1e-05f, m_Radius * horizontal);
    // The kit height is the cylinder between the cap centres: height 2 and radius 0.5 at scale 1
    // leave 1. With a horizontal scale of 2 the caps use up all of the height and the floor of
    // 1e-05 remains.
    height = std::max(1e-05f, std::max(1e-05f, std::fabs(scale.y * m_Height)) - 2.0f * m_Radius * horizontal);
}

void CharacterController::CreateShape(Rigidbody*)
{
    kit::KitControllerManager* manager = GetControllerManager();
    kit::KitScene* scene = GetDynamicsScene();
    if (manager == nullptr || scene == nullptr)
        return;
    kit::KitCapsuleControllerDesc desc;
    const Vector3f centre = GetGameObject().GetTransformPtr()->TransformPoint(m_Center);
    desc.position[0] = centre.x;
    desc.position[1] = centre.y;
    desc.position[2] = centre.z;
    // The kit takes the cosine of the steepest slope, not the angle: 60 degrees becomes 0.5. Past
    // 90 degrees the cosine is negative and is held at 0.
    desc.slopeLimit = std::max(0.0f, std::cos(m_SlopeLimit / 360.0f * 2.0f * 3.14159265f));
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.callback = &HitReport();
    desc.userData = this;
    GetScaledRadiusAndHeight(desc.radius, desc.height);
    desc.group = unsigned(GetGameObject().GetLayer());
    // The old controller goes only once the manager and scene are known to exist; the early return
    // above leaves it in place.
    ReleaseShape();
    m_Controller = manager->createController(*scene, desc);
    if (m_Controller == nullptr)
        return;
    kit::KitShape* shape = m_Controller->getActor()->getShapes()[0];
    // The kit makes the shape itself, so the links that other colliders get when their shape is
    // created are set by hand: user data for hit reports, the layer as group, and the shape
    // pointer for the base class.
    shape->userData = this;
    shape->setGroup(unsigned(GetGameObject().GetLayer()));
    SetShapePointer(shape);
    // A new controller knows nothing of an earlier SetDetectCollisions, so the stored choice is
    // applied again.
    m_Controller->setCollision(m_DetectCollisions);
}

void CharacterController::ReleaseShape()
{
    if (m_Controller == nullptr)
        return;
    // Both pointers are cleared before the kit call, so nothing reached from it finds a controller
    // that is going away, and a repeated call returns at once.
    kit::KitController* controller = m_Controller;
    m_Controller = nullptr;
    SetShapePointer(nullptr);
    if (kit::KitControllerManager* manager = GetControllerManager())
        manager->releaseController(*controller);
}

void CharacterController::UpdateKitSize()
{
    if (m_Controller == nullptr)
        return;
    // Radius and height go together because the cylinder height depends on the radius. Without a
    // controller the fields simply wait for CreateShape.
    float radius, height;
    GetScaledRadiusAndHeight(radius, height);
    m_Controller->setRadius(radius);
    m_Controller->setHeight(height);
}

void CharacterController::UpdateShapeSize()
{
    UpdateKitSize();
}

bool CharacterController::GetShapePose(const Transform&, kit::Pose&)
{
    // The capsule belongs to the kit controller, not to a body.
    return false;
}

// Nothing to do: the capsule is placed by TransformChanged and by its own moves.
void CharacterController::SyncGlobalPose()
{
}

void CharacterController::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    if (m_Controller == nullptr)
        return;
    if (changeMask & kScaleChanged)
        UpdateKitSize();
    if (changeMask & kPositionChanged)
    {
        // A position set from outside is a teleport: the kit is told where the capsule now stands,
        // without a sweep, and the fall speed built up before it is dropped.
        const Vector3f centre = GetGameObject().GetTransformPtr()->TransformPoint(m_Center);
        const double position[3] = {centre.x, centre.y, centre.z};
        m_Controller->setPosition(position);
        m_VerticalSpeed = 0.0f;
    }
}

ColliderBounds CharacterController::GetBounds()
{
    if (GetShape() == nullptr)
        return Collider::GetBounds();
    float radius, height;
    GetScaledRadiusAndHeight(radius, height);
    const Vector3f centre = GetGameObject().GetTransformPtr()->TransformPoint(m_Center);
    // The extents ignore the object's rotation, since the controller's capsule stays upright.
    // Cylinder 1 and radius 0.5 give a half height of 1.
    return ColliderBounds{centre, Vector3f(radius, height * 0.5f + radius, radius)};
}

int CharacterController::Move(const Vector3f& motion)
{
    if (m_Controller == nullptr)
        return 0;
    double before[3];
    m_Controller->getDebugPosition(before);
    const int layer = GetGameObject().GetLayer();
    const std::vector<UInt32>& matrix = GetPhysicsManager().GetLayerCollisionMatrix();
    // The row of the collision matrix for this layer is the mask of layers that can stop the move.
    // A layer outside the matrix collides with everything.
    const unsigned groups = layer >= 0 && layer < int(matrix.size()) ? matrix[size_t(layer)] : 0xFFFFFFFFu;
    const unsigned flags = m_Controller->move(ToKit(motion), groups, m_MinMoveDistance, 1.0f);
    // The kit refuses a motion that is not finite, with a report: no move was made, so the last
    // move's flags (the grounded state), velocity and position stand.
    if (!IsFinite(motion))
        return int(m_CollisionFlags);

    // Moves made from inside a message collect their own hits.
    std::vector<ControllerHit> hits;
    // Swapping leaves the shared list empty, so a move started by a receiver can neither grow the
    // list being walked here nor send these hits a second time.
    hits.swap(HitReport().hits);
    // The former state is kept rather than assumed off, because this move may itself run inside a
    // message of another one that still needs destruction held back.
    const bool destructionWasDisabled = IsImmediateDestructionDisabled();
    SetImmediateDestructionDisabled(true);
    bool delivered = true;
    for (const ControllerHit& hit : hits)
    {
        // The message carries the address of the local record, so a receiver must not keep it
        // after the send.
        MessageData data(kManagedObjectMessageParameter, reinterpret_cast<intptr_t>(&hit));
        data.scriptParameter = gHitObjectFactory != nullptr ? gHitObjectFactory(*this, hit) : nullptr;
        SendMessageToGameObject(kOnControllerColliderHit, data);
        // A receiver can release the controller, for example by getting the object deactivated.
        // The steps below would then read a null pointer, so the remaining hits are dropped and
        // flags, velocity and transform stay as they were.
        if (m_Controller == nullptr)
        {
            delivered = false;
            break;
        }
    }
    SetImmediateDestructionDisabled(destructionWasDisabled);
    if (!delivered)
        return int(flags);

    // Stored only after the messages, so a receiver asking for the collision flags does not see
    // this move's flags yet.
    m_CollisionFlags = flags;
    // Landing ends the fall; otherwise gravity would pile up while standing and the next step off
    // a ledge would start at high speed. An upward speed is kept.
    if ((flags & kit::kControllerCollisionDown) && m_VerticalSpeed < 0.0f)
        m_VerticalSpeed = 0.0f;
    double after[3];
    m_Controller->getPosition(after);
    // The time manager's inverse step is 1 at and below the minimum step: dividing by such a step
    // here would make a tiny move a huge velocity.
    m_Velocity = Vector3f(float(after[0] - before[0]), float(after[1] - before[1]), float(after[2] - before[2])) *
                 GetTimeManager().GetInvDeltaTime();
    // The controller does not react to its own move.
    MessageHandler& handler = GetMessageHandler();
    // TransformChanged would set the kit's position again and clear m_VerticalSpeed, so a fall
    // could not gain speed from one move to the next. The callback must be switched on again on
    // every path out of here.
    handler.SetMessageCallbackEnabled(kClassID, kOnTransformChanged, false);
    Transform& transform = *GetGameObject().GetTransformPtr();
    const Vector3f centre(static_cast<float>(after[0]), static_cast<float>(after[1]), static_cast<float>(after[2]));
    if (IsFinite(transform.GetPosition()))
        transform.SetPositionWithLocalOffset(centre, m_Center);
    else
        // A script's position the kit refused: the offset cannot be taken from it, and the
        // capsule's sound position brings the transform back.
        transform.SetPosition(centre - transform.GetWorldRotationAndScale().MultiplyVector3(m_Center));
    handler.SetMessageCallbackEnabled(kClassID, kOnTransformChanged, true);
    return int(flags);
}

bool CharacterController::SimpleMove(const Vector3f& speed)
{
    const float dt = GetTimeManager().GetDeltaTime();
    // Gravity is added in every call, also on the ground, where the small push down lets the kit
    // report ground contact again. With gravity -10 and a step of 0.02 the speed becomes -0.2 and
    // the motion -0.004, and Move then resets the speed to 0.
    m_VerticalSpeed += GetPhysicsManager().GetGravity().y * dt;
    Vector3f velocity;
    // This is the state left by the previous move. The y of the given speed is ignored, and in the
    // air the whole argument is: the capsule keeps the horizontal velocity it left the ground
    // with.
    if (IsGrounded())
    {
        velocity = Vector3f(speed.x, m_VerticalSpeed, speed.z);
        m_LastGroundedVelocity = velocity;
    }
    else
        velocity = Vector3f(m_LastGroundedVelocity.x, m_VerticalSpeed, m_LastGroundedVelocity.z);
    Move(velocity * dt);
    return IsGrounded();
}

void CharacterController::OnAnimatorMoveBuiltin(AnimatorMoveData& data)
{
    if (!GetEnabled())
        return;
    const float dt = GetTimeManager().GetDeltaTime();
    m_VerticalSpeed += GetPhysicsManager().GetGravity().y * dt;
    const float weight = std::clamp(data.gravityWeight, 0.0f, 1.0f);
    Vector3f motion = data.deltaPosition;
    // The weight blends the fall with the animation's own vertical motion. With weight 0.25, a
    // fall of -0.02 and an animated rise of 0.04, y is -0.005 + 0.03 = 0.025.
    motion.y = weight * (m_VerticalSpeed * dt) + (1.0f - weight) * data.deltaPosition.y;
    Move(motion);
    // Despite its name, deltaRotation is written as the rotation itself, not multiplied onto the
    // current one.
    GetGameObject().GetTransformPtr()->SetRotationUnnormalized(data.deltaRotation);
    data.handled = true;
}

void CharacterController::SetRadius(float radius)
{
    // A size, slope, step or centre that is not finite gives the kit its smallest capsule, or no
    // controller at all (a NaN centre): refused, as the colliders refuse theirs.
    if (RefusedNonFinite({radius}, "CharacterController.radius", GetInstanceID(), false))
        return;
    m_Radius = radius;
    UpdateKitSize();
}

void CharacterController::SetHeight(float height)
{
    if (RefusedNonFinite({height}, "CharacterController.height", GetInstanceID(), false))
        return;
    m_Height = height;
    UpdateKitSize();
}

void CharacterController::SetSlopeLimit(float degrees)
{
    if (RefusedNonFinite({degrees}, "CharacterController.slopeLimit", GetInstanceID(), false))
        return;
    m_SlopeLimit = degrees;
    // The slope limit is handed over only in the creation description, so a live controller is
    // rebuilt. Without one the value waits for CreateShape.
    if (m_Controller != nullptr)
        CreateShape(nullptr);
}

void CharacterController::SetCenter(const Vector3f& center)
{
    if (RefusedNonFinite({center.x, center.y, center.z}, "CharacterController.center", GetInstanceID(), false))
        return;
    m_Center = center;
    // Rebuilding puts the capsule at the new centre, computed from the transform's current
    // position.
    if (m_Controller != nullptr)
        CreateShape(nullptr);
}

void CharacterController::SetStepOffset(float offset)
{
    if (RefusedNonFinite({offset}, "CharacterController.stepOffset", GetInstanceID(), false))
        return;
    m_StepOffset = offset;
    // The kit can change the step on a live controller, so no rebuild is needed and its state is
    // kept.
    if (m_Controller != nullptr)
        m_Controller->setStepOffset(offset);
}

void CharacterController::SetDetectCollisions(bool detect)
{
    // Kept in the field as well, so the choice outlives the rebuilds made by other setters.
    m_DetectCollisions = detect;
    if (m_Controller != nullptr)
        m_Controller->setCollision(detect);
}
