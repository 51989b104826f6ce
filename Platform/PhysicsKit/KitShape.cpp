#include "Platform/PhysicsKit/KitShape.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitConvert.h"
#include "Platform/PhysicsKit/KitScene.h"

namespace kit
{
namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr float kDefaultMargin = 0.04f;
}

KitShape::KitShape(KitActor& actor, const KitShapeDesc& desc) : userData(desc.userData), m_Actor(actor), m_Desc(desc)
{
    rebuildGeometry();
}

KitShape::~KitShape()
{
    delete m_Shape;
}

void KitShape::rebuildGeometry()
{
    delete m_Shape;
    m_Shape = nullptr;
    switch (m_Desc.type)
    {
        case kShapeBox:
        {
            const Vec3& half = m_Desc.dimensions;
            btBoxShape* box = new btBoxShape(btVector3(half.x, half.y, half.z));
            // Bullet keeps the margin inside the box: a thin box needs a thinner margin.
            const float smallest = std::min({half.x, half.y, half.z});
            box->setMargin(std::min(kDefaultMargin, std::max(smallest * 0.5f, 1e-4f)));
            m_Shape = box;
            break;
        }
        case kShapeSphere:
            m_Shape = new btSphereShape(m_Desc.radius);
            break;
        case kShapeCapsule:
            m_Shape = new btCapsuleShape(m_Desc.radius, m_Desc.height);
            break;
        default:
            m_Shape = new btEmptyShape();
            break;
    }
    m_Shape->setUserPointer(this);
}

void KitShape::setGroup(unsigned group)
{
    if (group > 31 || group == m_Desc.group)
        return;
    m_Desc.group = group;
    m_Actor.refreshFiltering();
}

void KitShape::setFlag(unsigned flag, bool value)
{
    const unsigned before = m_Desc.flags;
    m_Desc.flags = value ? (before | flag) : (before & ~flag);
    if (((before ^ m_Desc.flags) & kShapeTriggerFlags) != 0 && ((before & kShapeTriggerFlags) == 0 || (m_Desc.flags & kShapeTriggerFlags) == 0))
        m_Actor.shapeTriggerStateChanged(*this);
    else if (before != m_Desc.flags)
        m_Actor.refreshFiltering();
}

void KitShape::setLocalPose(const Pose& pose)
{
    m_Desc.localPose = pose;
    m_Actor.shapeGeometryChanged(*this);
}

Pose KitShape::getGlobalPose() const
{
    return FromBt(ToBt(m_Actor.getGlobalPose()) * ToBt(m_Desc.localPose));
}

void KitShape::setGlobalPose(const Pose& pose)
{
    m_Actor.setGlobalPose(FromBt(ToBt(pose) * ToBt(m_Desc.localPose).inverse()));
}

Bounds3 KitShape::getWorldBounds() const
{
    btVector3 min, max;
    m_Shape->getAabb(ToBt(getGlobalPose()), min, max);
    return Bounds3{FromBt(min), FromBt(max)};
}

void KitShape::setDimensions(const Vec3& halfExtents)
{
    m_Desc.dimensions = halfExtents;
    rebuildGeometry();
    m_Actor.shapeGeometryChanged(*this);
}

void KitShape::setRadius(float radius)
{
    m_Desc.radius = radius;
    rebuildGeometry();
    m_Actor.shapeGeometryChanged(*this);
}

void KitShape::setHeight(float height)
{
    m_Desc.height = height;
    rebuildGeometry();
    m_Actor.shapeGeometryChanged(*this);
}

bool KitShape::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, KitRaycastHit& hit) const
{
    const btVector3 from = ToBt(origin);
    // The largest float as a distance would overflow the end point.
    const float length = std::min(maxDistance, 1e18f);
    const btVector3 to = from + ToBt(direction) * length;
    btCollisionObject object;
    object.setCollisionShape(m_Shape);
    object.setWorldTransform(ToBt(getGlobalPose()));
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                    &object, m_Shape, object.getWorldTransform(), result);
    if (!result.hasHit())
        return false;
    hit.shape = const_cast<KitShape*>(this);
    hit.worldImpact = FromBt(result.m_hitPointWorld);
    hit.worldNormal = FromBt(result.m_hitNormalWorld.normalized());
    hit.distance = float(result.m_closestHitFraction) * length;
    hit.faceID = 0;
    hit.u = hit.v = 0.0f;
    return true;
}

float KitShape::computeVolume() const
{
    const float r = m_Desc.radius;
    switch (m_Desc.type)
    {
        case kShapeBox:
            return 8.0f * m_Desc.dimensions.x * m_Desc.dimensions.y * m_Desc.dimensions.z;
        case kShapeSphere:
            return 4.0f / 3.0f * kPi * r * r * r;
        case kShapeCapsule:
            return kPi * r * r * m_Desc.height + 4.0f / 3.0f * kPi * r * r * r;
        default:
            return 0.0f;
    }
}

Vec3 KitShape::computeUnitInertia() const
{
    const float r = m_Desc.radius;
    const float volume = computeVolume();
    switch (m_Desc.type)
    {
        case kShapeBox:
        {
            const Vec3& h = m_Desc.dimensions;
            return Vec3{volume / 3.0f * (h.y * h.y + h.z * h.z), volume / 3.0f * (h.x * h.x + h.z * h.z),
                        volume / 3.0f * (h.x * h.x + h.y * h.y)};
        }
        case kShapeSphere:
        {
            const float i = 0.4f * volume * r * r;
            return Vec3{i, i, i};
        }
        case kShapeCapsule:
        {
            const float h = m_Desc.height;
            const float cylinder = kPi * r * r * h;
            const float caps = 4.0f / 3.0f * kPi * r * r * r;
            const float axial = cylinder * r * r * 0.5f + caps * 0.4f * r * r;
            const float across = cylinder * (h * h / 12.0f + r * r / 4.0f) + caps * (0.4f * r * r + h * h / 4.0f + 3.0f * h * r / 8.0f);
            return Vec3{across, axial, across};
        }
        default:
            return Vec3{0.0f, 0.0f, 0.0f};
    }
}
}
