// The kit's prediction pass against Bullet's own per body, on twin sets of bodies.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "Platform/PhysicsKit/KitRestingPrediction.h"

using kit::KitRestingPrediction;

namespace
{
struct Bodies
{
    Bodies()
    {
        for (int i = 0; i < 5; ++i)
        {
            owned.push_back(std::make_unique<btRigidBody>(1.0f, nullptr, &sphere, btVector3(0.4f, 0.4f, 0.4f)));
            btRigidBody* body = owned.back().get();
            body->setWorldTransform(btTransform(btQuaternion(btVector3(1.0f, 2.0f, 0.5f).normalized(), 0.3f * float(i)),
                                                btVector3(float(i), 0.5f, -0.0f)));
            body->setInterpolationWorldTransform(body->getWorldTransform());
            body->setDamping(i == 2 ? 0.3f : 0.0f, i == 2 ? 0.6f : 0.0f);
            array.push_back(body);
        }
        // One moving, one at rest on negative zeros, one kinematic (left to Bullet's motion state).
        array[1]->setLinearVelocity(btVector3(1.0f, 0.0f, -2.0f));
        array[1]->setAngularVelocity(btVector3(0.0f, 3.0f, 0.0f));
        array[3]->setLinearVelocity(btVector3(-0.0f, 0.0f, -0.0f));
        array[4]->setCollisionFlags(array[4]->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    btSphereShape sphere{0.5f};
    std::vector<std::unique_ptr<btRigidBody>> owned;
    btAlignedObjectArray<btRigidBody*> array;
};

// btDiscreteDynamicsWorld::predictUnconstraintMotion's loop.
void PredictAsBullet(btAlignedObjectArray<btRigidBody*>& bodies, float dt)
{
    for (int i = 0; i < bodies.size(); ++i)
        if (!bodies[i]->isStaticOrKinematicObject())
        {
            bodies[i]->applyDamping(dt);
            bodies[i]->predictIntegratedTransform(dt, bodies[i]->getInterpolationWorldTransform());
        }
}

template <class T>
bool Same(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}

// Every body ends each pass as Bullet's own pass leaves it, while bodies are set in motion, put
// elsewhere, given another prediction from outside or come to rest; only the resting ones are
// left as they are.
TEST(KitRestingPredictionTest, LeavesEveryBodyAsBulletsOwnPassAndPredictsOnlyWhatMoves)
{
    Bodies bullet, kit;
    KitRestingPrediction prediction;
    std::vector<int> predicted;
    for (int pass = 0; pass < 12; ++pass)
    {
        for (Bodies* set : {&bullet, &kit})
        {
            btAlignedObjectArray<btRigidBody*>& b = set->array;
            // The moving body integrated as the step would.
            b[1]->setWorldTransform(b[1]->getInterpolationWorldTransform());
            if (pass == 3)
                b[0]->setWorldTransform(btTransform(b[0]->getWorldTransform().getRotation(), btVector3(0.0f, 0.75f, 0.0f)));
            if (pass == 5)
                b[3]->setInterpolationWorldTransform(btTransform::getIdentity());
            if (pass == 7)
                b[2]->setLinearVelocity(btVector3(0.0f, -1.0f, 0.0f));
            if (pass == 9)
                b[1]->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f)), b[1]->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        }
        PredictAsBullet(bullet.array, 0.01f);
        prediction.predict(kit.array, 0.01f);
        predicted.push_back(prediction.bodiesPredicted());
        for (int i = 0; i < bullet.array.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "pass " << pass << " body " << i);
            EXPECT_TRUE(Same(bullet.array[i]->getInterpolationWorldTransform(), kit.array[i]->getInterpolationWorldTransform()));
            EXPECT_TRUE(Same(bullet.array[i]->getLinearVelocity(), kit.array[i]->getLinearVelocity()));
            EXPECT_TRUE(Same(bullet.array[i]->getAngularVelocity(), kit.array[i]->getAngularVelocity()));
        }
    }
    // All four at first; then the moving one alone and what was changed for a pass; from pass 7
    // the falling one too, and the stopped one, whose pose the test keeps setting to its prediction.
    const std::vector<int> expected = {4, 1, 1, 2, 1, 2, 1, 2, 2, 2, 2, 2};
    EXPECT_EQ(predicted, expected);
    EXPECT_EQ(prediction.bodiesLeft(), 2);
}
