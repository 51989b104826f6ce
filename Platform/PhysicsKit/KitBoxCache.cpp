#include "Platform/PhysicsKit/KitBoxCache.h"

#include <cstring>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "Platform/PhysicsKit/KitConvert.h"

namespace kit
{
namespace
{
// What btDbvtBroadphase::setAabb does with a box its proxy's leaf holds already: it counts the
// call and marks the proxy as set in the present stage, first in that stage's list. False, with
// nothing done, where setAabb would do more (a resting proxy, a box outside the leaf). The box is
// the proxy's own unless something set another since (a pose set and set back).
bool MarkUnchangedBox(btDbvtBroadphase& broadphase, btDbvtProxy& proxy, const btVector3& min, const btVector3& max)
{
    if (proxy.stage == btDbvtBroadphase::STAGECOUNT)
        return false;
    const btDbvtVolume& leaf = proxy.leaf->volume;
    const btVector3& leafMin = leaf.Mins();
    const btVector3& leafMax = leaf.Maxs();
    // The leaf holds the box (so they meet as well), compared as btDbvtAabbMm::Contain does.
    if (!(leafMin.x() <= min.x() && leafMin.y() <= min.y() && leafMin.z() <= min.z() && leafMax.x() >= max.x() &&
          leafMax.y() >= max.y() && leafMax.z() >= max.z()))
        return false;
    if (!(leafMin.x() <= max.x() && leafMax.x() >= min.x() && leafMin.y() <= max.y() && leafMax.y() >= min.y() &&
          leafMin.z() <= max.z() && leafMax.z() >= min.z()))
        return false;
    ++broadphase.m_updates_call;
    proxy.m_aabbMin = min;
    proxy.m_aabbMax = max;
    btDbvtProxy*& from = broadphase.m_stageRoots[proxy.stage];
    if (proxy.links[0] != nullptr)
        proxy.links[0]->links[1] = proxy.links[1];
    else
        from = proxy.links[1];
    if (proxy.links[1] != nullptr)
        proxy.links[1]->links[0] = proxy.links[0];
    btDbvtProxy*& to = broadphase.m_stageRoots[broadphase.m_stageCurrent];
    proxy.stage = broadphase.m_stageCurrent;
    proxy.links[0] = nullptr;
    proxy.links[1] = to;
    if (to != nullptr)
        to->links[0] = &proxy;
    to = &proxy;
    return true;
}
}

void KitBoxCache::updateAabbs(btCollisionWorld& world, btDbvtBroadphase& broadphase)
{
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    const bool all = world.getForceUpdateAllAabbs();
    const bool continuous = world.getDispatchInfo().m_useContinuous;
    const float threshold = gContactBreakingThreshold;
    if (m_Entries.size() < size_t(objects.size()))
        m_Entries.resize(size_t(objects.size()));
    m_WorkedOut = 0;
    m_Marked = 0;
    for (int i = 0; i < objects.size(); ++i)
    {
        btCollisionObject* object = objects[i];
        if (!all && !object->isActive())
            continue;
        Entry& entry = m_Entries[size_t(i)];
        // Bullet widens a moving body's box by its pose at the step's start as well.
        const bool swept = continuous && object->getInternalType() == btCollisionObject::CO_RIGID_BODY && !object->isStaticOrKinematicObject();
        btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (entry.epoch == m_Epoch && entry.object == object && entry.shape == object->getCollisionShape() && entry.threshold == threshold &&
            entry.swept == swept && proxy != nullptr && SameBits(entry.pose, object->getWorldTransform()) &&
            (!swept || SameBits(entry.interpolation, object->getInterpolationWorldTransform())) &&
            MarkUnchangedBox(broadphase, *static_cast<btDbvtProxy*>(proxy), entry.min, entry.max))
        {
            ++m_Marked;
            continue;
        }
        world.updateSingleAabb(object);
        ++m_WorkedOut;
        remember(entry, *object, swept, threshold);
    }
}

void KitBoxCache::remember(Entry& entry, const btCollisionObject& object, bool swept, float threshold)
{
    entry.epoch = 0;
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy == nullptr || object.getInternalType() == btCollisionObject::CO_SOFT_BODY)
        return;
    // Bullet leaves out the box of a moving object too large to be sound, marking it disabled (or
    // leaving its state where it cannot change): the proxy's box is then an older one.
    const int state = object.getActivationState();
    if (!object.isStaticObject() && (state == DISABLE_SIMULATION || state == DISABLE_DEACTIVATION))
        return;
    entry.object = &object;
    entry.shape = object.getCollisionShape();
    entry.epoch = m_Epoch;
    entry.threshold = threshold;
    entry.swept = swept;
    entry.pose = object.getWorldTransform();
    if (swept)
        entry.interpolation = object.getInterpolationWorldTransform();
    entry.min = proxy->m_aabbMin;
    entry.max = proxy->m_aabbMax;
}
}
