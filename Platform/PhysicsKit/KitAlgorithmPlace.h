#pragma once

#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btPoolAllocator.h>

namespace kit
{
// Puts Algorithm in the place of Bullet's for a pair of shape types, where the configuration gives
// Bullet's own (BulletsCreateFunc) for them and the dispatcher's pool has room for Algorithm: the
// kit's algorithms are drop-in subclasses, made from the pool as Bullet's. Whether it did.
template <class Algorithm, class BulletsCreateFunc>
bool TakeBulletsPlace(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration, int type0, int type1)
{
    struct Create : btCollisionAlgorithmCreateFunc
    {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                                                       const btCollisionObjectWrapper* body1Wrap) override
        {
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
            return new (memory) Algorithm(ci, body0Wrap, body1Wrap);
        }
    };
    if (configuration.getCollisionAlgorithmPool()->getElementSize() < int(sizeof(Algorithm)))
        return false;
    if (dynamic_cast<BulletsCreateFunc*>(configuration.getCollisionAlgorithmCreateFunc(type0, type1)) == nullptr)
        return false;
    static Create create;
    dispatcher.registerCollisionCreateFunc(type0, type1, &create);
    return true;
}
}
