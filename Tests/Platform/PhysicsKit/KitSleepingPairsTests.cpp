// The kit's pair dispatch against Bullet's own, on twin collision worlds.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include "Platform/PhysicsKit/KitSleepingPairs.h"
#include "Tests/Platform/PhysicsKit/KitWorldState.h"

namespace
{
// Dispatches its pairs as the kit's dispatcher does.
class KitPairsDispatcher : public btCollisionDispatcher
{
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info, btDispatcher* dispatcher) override
    {
        passedOver = kit::DispatchPairsOfAwakeObjects(*this, *pairs, info, dispatcher);
    }
    int passedOver = -1;
};

// A static floor with four balls sunk 1 cm into it, the last two also into each other.
template <class Dispatcher>
struct World
{
    World() : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration)
    {
        add(floorShape, btVector3(0.0f, -0.5f, 0.0f), true);
        for (float x : {-3.0f, -1.5f, 1.0f, 1.58f})
            balls.push_back(add(ballShape, btVector3(x, 0.29f, 0.0f), false));
    }
    ~World()
    {
        for (auto& object : objects)
            world.removeCollisionObject(object.get());
    }
    btCollisionObject* add(btCollisionShape& shape, const btVector3& at, bool isStatic)
    {
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject* object = objects.back().get();
        object->setCollisionShape(&shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        if (isStatic)
        {
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object->setActivationState(ISLAND_SLEEPING);
        }
        world.addCollisionObject(object);
        return object;
    }
    // Each manifold's points, in the dispatcher's order.
    std::vector<float> manifolds() const
    {
        std::vector<float> out;
        AppendManifoldStates(out, dispatcher);
        return out;
    }

    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btBoxShape floorShape{btVector3(5.0f, 0.5f, 5.0f)};
    btSphereShape ballShape{0.3f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> balls;
};

void SetStates(std::vector<btCollisionObject*>& balls, std::initializer_list<int> states)
{
    size_t i = 0;
    for (int state : states)
        balls[i++]->forceActivationState(state);
}
}

// The same manifolds with the same points as Bullet's dispatch, pass after pass, while the balls
// fall asleep and wake; only the pairs of two sleeping objects are passed over.
TEST(KitSleepingPairsTest, DispatchesAsBulletAndPassesOverOnlyPairsOfTwoSleepingObjects)
{
    World<btCollisionDispatcher> bullet;
    World<KitPairsDispatcher> kit;
    struct Pass
    {
        std::initializer_list<int> states;
        int passedOver;
    };
    // Five pairs: each ball on the floor, and the last two balls.
    const Pass passes[] = {
        {{ACTIVE_TAG, ACTIVE_TAG, ACTIVE_TAG, ACTIVE_TAG}, 0},
        {{ISLAND_SLEEPING, ACTIVE_TAG, ACTIVE_TAG, ACTIVE_TAG}, 1},
        {{ISLAND_SLEEPING, ISLAND_SLEEPING, ISLAND_SLEEPING, ACTIVE_TAG}, 3},
        {{ISLAND_SLEEPING, ISLAND_SLEEPING, ISLAND_SLEEPING, ISLAND_SLEEPING}, 5},
        {{ISLAND_SLEEPING, ISLAND_SLEEPING, WANTS_DEACTIVATION, ISLAND_SLEEPING}, 3},
        {{DISABLE_DEACTIVATION, ACTIVE_TAG, ISLAND_SLEEPING, ISLAND_SLEEPING}, 3},
        {{DISABLE_SIMULATION, ACTIVE_TAG, ISLAND_SLEEPING, ACTIVE_TAG}, 2},
    };
    int index = 0;
    for (const Pass& pass : passes)
    {
        SCOPED_TRACE(index++);
        SetStates(bullet.balls, pass.states);
        SetStates(kit.balls, pass.states);
        bullet.world.performDiscreteCollisionDetection();
        kit.world.performDiscreteCollisionDetection();
        EXPECT_EQ(bullet.world.getPairCache()->getNumOverlappingPairs(), 5);
        EXPECT_EQ(kit.dispatcher.passedOver, pass.passedOver);
        EXPECT_EQ(bullet.manifolds(), kit.manifolds());
    }

    // Another near callback is handed every pair.
    int handed = 0;
    static int* counter = nullptr;
    counter = &handed;
    kit.dispatcher.setNearCallback([](btBroadphasePair&, btCollisionDispatcher&, const btDispatcherInfo&) { ++*counter; });
    kit.world.performDiscreteCollisionDetection();
    EXPECT_EQ(kit.dispatcher.passedOver, 0);
    EXPECT_EQ(handed, 5);
}
