/*
 * Moves a capsule through the scene by convex sweeps and keeps a kinematic actor at the same place
 * for other bodies to hit. A move runs up to three passes of one sliding routine, rise, sideways
 * and fall, first with the step offset added and, where that lands on too steep a floor, again
 * from the start without it. The passes share the position, the touched list and the hit list,
 * which are reset at the start of each attempt. The actor and the callbacks are brought up to date
 * after the last attempt. The manager at the end owns the controllers' memory.
 */
#include "Platform/PhysicsKit/KitController.h"

#include <algorithm>
#include <cmath>
#include <new>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitConvert.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Platform/PhysicsKit/KitShape.h"

namespace kit
{
namespace
{
// Bounds the sweeps of one pass; whatever motion is left after the eighth is dropped.
constexpr int kMaxSlideIterations = 8;
constexpr int kMaxSweepHits = 64;

// Tells slide which result flag a touch raises, and whether the pass slides on or stops there.
enum Pass
{
    kPassUp,
    kPassSide,
    kPassDown
};

float Length(const Vec3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vec3 Scale(const Vec3& v, float s)
{
    return Vec3{v.x * s, v.y * s, v.z * s};
}

Vec3 Add(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x + b.x, a.y + b.y, a.z + b.z};
}

float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
}

// The position is kept in double here and handed to the actor in float. The scene is told of the
// controller last, when its actor and shape exist.
KitController::KitController(KitScene& scene, const KitCapsuleControllerDesc& desc)
    : userData(desc.userData), m_Scene(scene), m_Desc(desc), m_Position{desc.position[0], desc.position[1], desc.position[2]}
{
    KitBodyDesc body;
    body.flags = kBodyKinematic | kBodyDisableGravity;
    KitActorDesc actorDesc;
    actorDesc.body = &body;
    actorDesc.globalPose.position = Vec3{float(m_Position[0]), float(m_Position[1]), float(m_Position[2])};
    m_Actor = scene.createActor(actorDesc);
    KitShapeDesc shape;
    shape.type = kShapeCapsule;
    shape.radius = desc.radius;
    shape.height = desc.height;
    shape.group = desc.group;
    // This has to stay the actor's first shape, since setRadius and setHeight reach it as
    // getShapes()[0].
    m_Actor->createShape(shape);
    scene.addController(*this);
}

// Undoes the constructor in reverse: the controller leaves the scene's list while its actor still
// exists.
KitController::~KitController()
{
    m_Scene.removeController(*this);
    m_Scene.releaseActor(*m_Actor);
}

void KitController::syncActor()
{
    m_Actor->setGlobalPosition(Vec3{float(m_Position[0]), float(m_Position[1]), float(m_Position[2])});
}

void KitController::setPosition(const double position[3])
{
    // A position that is not finite would hold the capsule there through every later move.
    if (!std::isfinite(position[0]) || !std::isfinite(position[1]) || !std::isfinite(position[2]))
    {
        KitReportError(kKitErrorInvalidParameter, "Controller::setPosition: position is not finite!", __FILE__, __LINE__);
        return;
    }
    // No sweep is made, so the capsule may land overlapping something.
    std::copy(position, position + 3, m_Position);
    syncActor();
}

void KitController::getPosition(double position[3]) const
{
    std::copy(m_Position, m_Position + 3, position);
}

// The descriptor's radius shapes the sweeps and the actor's shape is what others hit, so both
// change together. The same goes for the height.
void KitController::setRadius(float radius)
{
    m_Desc.radius = radius;
    m_Actor->getShapes()[0]->setRadius(radius);
}

void KitController::setHeight(float height)
{
    m_Desc.height = height;
    m_Actor->getShapes()[0]->setHeight(height);
}

// The flag also lets other controllers through, as slide passes over shapes whose actor has it
// raised.
void KitController::setCollision(bool enabled)
{
    if (enabled)
        m_Actor->clearActorFlag(kActorDisableCollision);
    else
        m_Actor->raiseActorFlag(kActorDisableCollision);
}

// Sweeps, advances to just short of the nearest blocking shape, and in the side pass turns what is
// left along the surface and sweeps again. It moves m_Position directly and adds to flags and
// steepFloor without clearing them, so the caller resets all three.
float KitController::slide(const Vec3& motion, unsigned groups, float minDistance, int pass, unsigned& flags, bool& steepFloor)
{
    const float skin = std::max(0.0f, m_Desc.skinWidth);
    const btCapsuleShape capsule(m_Desc.radius, m_Desc.height);
    KitSweepHit hits[kMaxSweepHits];
    Vec3 remaining = motion;
    float travelled = 0.0f;
    for (int iteration = 0; iteration < kMaxSlideIterations; ++iteration)
    {
        // The floor of 1e-6 keeps the division by length sound when minDistance is zero.
        const float length = Length(remaining);
        if (length < std::max(minDistance, 1e-6f))
            break;
        const Vec3 direction = Scale(remaining, 1.0f / length);
        const Pose from{Vec3{float(m_Position[0]), float(m_Position[1]), float(m_Position[2])}, Quat{}};
        // The sweep reaches a skin further, so that what lies within the skin is touched.
        const int count = m_Scene.sweepConvex(capsule, from, Scale(direction, length + skin), groups, m_Actor, false, hits, kMaxSweepHits);
        // Triggers and shapes of actors with collision disabled do not block. Of equal fractions
        // the earlier hit wins.
        const KitSweepHit* nearest = nullptr;
        for (int i = 0; i < count; ++i)
            if (!hits[i].shape->isTrigger() && !hits[i].shape->getActor().readActorFlag(kActorDisableCollision) &&
                (nearest == nullptr || hits[i].fraction < nearest->fraction))
                nearest = &hits[i];
        // Stops a skin short of the touch. With length 1, skin 0.1 and fraction 0.5, the touch is
        // at 0.55 and the advance 0.45. A touch nearer than the skin would give a negative
        // advance; the clamp makes it 0, so the capsule is not pushed back.
        const float advance = nearest == nullptr ? length : std::clamp(nearest->fraction * (length + skin) - skin, 0.0f, length);
        for (int axis = 0; axis < 3; ++axis)
            m_Position[axis] += double((&direction.x)[axis]) * advance;
        travelled += advance;
        if (nearest == nullptr)
            break;

        Vec3 normal = nearest->normal;
        // The list spans all passes of an attempt, so a shape touched by both the side and the
        // down pass is reported once, with the details of its first touch.
        if (std::find(m_Touched.begin(), m_Touched.end(), nearest->shape) == m_Touched.end())
        {
            m_Touched.push_back(nearest->shape);
            KitControllerShapeHit hit;
            hit.controller = this;
            hit.shape = nearest->shape;
            hit.worldPos[0] = nearest->point.x;
            hit.worldPos[1] = nearest->point.y;
            hit.worldPos[2] = nearest->point.z;
            hit.worldNormal = normal;
            hit.dir = direction;
            hit.length = length;
            m_Hits.push_back(hit);
        }
        // With a limit of 0.707, a normal.y of 0.8 (about 37 degrees) is walkable and 0.6 (about
        // 53) is not. The second test keeps walls and ceilings unwalkable when the limit is 0.
        const bool walkable = normal.y >= m_Desc.slopeLimit && normal.y > 0.0f;
        if (pass == kPassUp)
            flags |= kControllerCollisionUp;
        else if (pass == kPassDown)
        {
            flags |= kControllerCollisionDown;
            steepFloor = steepFloor || !walkable;
        }
        else
            flags |= kControllerCollisionSides;
        // The vertical passes stop where they touch; the side pass slides along what it touched,
        // up a walkable slope but never up a steeper one.
        if (pass != kPassSide)
            break;
        // A steep surface is treated as an upright wall, so removing the motion into it cannot
        // turn into climbing. A normal with no horizontal part leaves no wall to slide along.
        if (!walkable)
        {
            normal.y = 0.0f;
            const float horizontal = Length(normal);
            if (horizontal < 1e-6f)
                break;
            normal = Scale(normal, 1.0f / horizontal);
        }
        remaining = Scale(direction, length - advance);
        // Removes the part of the motion that goes into the surface. Motion (1, 0, 0) on the
        // normal (-0.6, 0.8, 0) has into = -0.6 and becomes (0.64, 0.48, 0), up the slope.
        const float into = Dot(remaining, normal);
        if (into < 0.0f)
            remaining = Add(remaining, Scale(normal, -into));
    }
    return travelled;
}

unsigned KitController::move(const Vec3& displacement, unsigned activeGroups, float minDistance, float)
{
    // A displacement that is not finite would slide the capsule to NaN, and its owner's transform
    // with it: refused with a report, as the actors refuse theirs.
    if (!IsFinite(displacement))
    {
        KitReportError(kKitErrorInvalidParameter, "Controller::move: displacement is not finite!", __FILE__, __LINE__);
        return 0;
    }
    // Both attempts begin here, so the plain one undoes whatever the stepped one moved.
    const double start[3] = {m_Position[0], m_Position[1], m_Position[2]};
    const Vec3 side{displacement.x, 0.0f, displacement.z};
    const float up = std::max(displacement.y, 0.0f);
    const float down = std::max(-displacement.y, 0.0f);
    const bool moving = Length(side) > 1e-6f;
    unsigned flags = 0;
    // With a step, the capsule rises by the step offset, moves, and comes down as far again.
    for (bool step : {true, false})
    {
        // Without sideways motion or a step offset there is nothing to climb, and only the plain
        // attempt runs.
        if (step && !(moving && m_Desc.stepOffset > 0.0f))
            continue;
        std::copy(start, start + 3, m_Position);
        m_Touched.clear();
        m_Hits.clear();
        flags = 0;
        bool steepFloor = false;
        const float lift = step ? m_Desc.stepOffset : 0.0f;
        const float risen = up + lift > 0.0f ? slide(Vec3{0.0f, up + lift, 0.0f}, activeGroups, minDistance, kPassUp, flags, steepFloor) : 0.0f;
        slide(side, activeGroups, minDistance, kPassSide, flags, steepFloor);
        // Takes back the lift actually gained, not the one asked for, then adds the downward
        // motion. With a displacement.y of -0.1 and a step of 0.5 that a ceiling cut to 0.3, the
        // fall is 0.3 + 0.1 = 0.4.
        const float fall = std::max(0.0f, risen - up) + down;
        if (fall > 0.0f)
            slide(Vec3{0.0f, -fall, 0.0f}, activeGroups, minDistance, kPassDown, flags, steepFloor);
        // A step that lands on a slope too steep to walk is not taken.
        if (!(step && steepFloor && m_Desc.slopeLimit > 0.0f))
            break;
    }
    // Done once after the attempts, so the actor is not placed where an abandoned step ended.
    syncActor();
    std::vector<KitControllerShapeHit> hits;
    // The hits are taken out first, since a callback that moves this controller again would clear
    // m_Hits during the loop.
    hits.swap(m_Hits);
    if (m_Desc.callback != nullptr)
        for (const KitControllerShapeHit& hit : hits)
        {
            if (KitController* other = m_Scene.controllerOfActor(&hit.shape->getActor()))
                m_Desc.callback->onControllerHit(*this, *other);
            else
                m_Desc.callback->onShapeHit(hit);
        }
    return flags;
}

KitControllerManager::~KitControllerManager()
{
    // Each release erases its entry from the list, which is what ends the loop.
    while (!m_Controllers.empty())
        releaseController(*m_Controllers.back());
}

KitController* KitControllerManager::createController(KitScene& scene, const KitCapsuleControllerDesc& desc)
{
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
    if (!(desc.radius > 0.0f) || !(desc.height > 0.0f) || !std::isfinite(desc.position[0]) || !std::isfinite(desc.position[1]) ||
        !std::isfinite(desc.position[2]))
        return nullptr;
    // The memory is raw, which is why releaseController calls the destructor by hand before giving
    // it back.
    void* memory = m_Allocator.allocate(sizeof(KitController), alignof(KitController));
    if (memory == nullptr)
        return nullptr;
    KitController* controller = new (memory) KitController(scene, desc);
    m_Controllers.push_back(controller);
    return controller;
}

void KitControllerManager::releaseController(KitController& controller)
{
    // Looked up by address, so a controller that is not in this manager's list is left alone.
    auto found = std::find(m_Controllers.begin(), m_Controllers.end(), &controller);
    if (found == m_Controllers.end())
        return;
    m_Controllers.erase(found);
    controller.~KitController();
    m_Allocator.deallocate(&controller);
}

void KitControllerManager::releaseControllersOf(const KitScene& scene)
{
    // Runs backwards because a release erases entry i, and the entries still to be visited keep
    // their indices.
    for (size_t i = m_Controllers.size(); i-- > 0;)
        if (&m_Controllers[i]->getScene() == &scene)
            releaseController(*m_Controllers[i]);
}
}
