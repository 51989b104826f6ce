/*
 * Walks the overlapping pairs once, handing each to the dispatcher's near callback unless that is
 * Bullet's default and both objects are inactive, and returns the number skipped.
 */
#include "Platform/PhysicsKit/KitSleepingPairs.h"

#include <btBulletCollisionCommon.h>

namespace kit
{
namespace
{
class AwakePairs : public btOverlapCallback
{
public:
    AwakePairs(btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
        : m_Dispatcher(dispatcher), m_Info(info), m_Near(dispatcher.getNearCallback()),
          m_Default(m_Near == &btCollisionDispatcher::defaultNearCallback)
    {
    }
    bool processOverlap(btBroadphasePair& pair) override
    {
        const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // isActive is false for a sleeping object and for one whose simulation is disabled; one
        // active side is enough to send the pair on. Another near callback may act on inactive
        // pairs, so it gets them too.
        if (m_Default && !object0->isActive() && !object1->isActive())
            ++passedOver;
        else
            m_Near(pair, m_Dispatcher, m_Info);
        // The pair stays, as Bullet's own callback leaves it.
        return false;
    }
    int passedOver = 0;

private:
    btCollisionDispatcher& m_Dispatcher;
    const btDispatcherInfo& m_Info;
    btNearCallback m_Near;
    bool m_Default;
};
}

int DispatchPairsOfAwakeObjects(btCollisionDispatcher& dispatcher, btOverlappingPairCache& pairs, const btDispatcherInfo& info,
                                btDispatcher* pairDispatcher)
{
    // Built anew for each call, so the count starts at zero and a near callback replaced between
    // calls is picked up.
    AwakePairs callback(dispatcher, info);
    pairs.processAllOverlappingPairs(&callback, pairDispatcher, info);
    return callback.passedOver;
}
}
