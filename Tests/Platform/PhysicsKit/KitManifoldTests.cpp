// The kit's manifold refresh against Bullet's own, on twin manifolds.
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include "Platform/PhysicsKit/KitManifold.h"

namespace
{
// Every point's fields as bits, in the manifold's order.
std::vector<float> PointStates(const btPersistentManifold& manifold)
{
    std::vector<float> out;
    out.push_back(float(manifold.getNumContacts()));
    for (int i = 0; i < manifold.getNumContacts(); ++i)
    {
        const btManifoldPoint& p = manifold.getContactPoint(i);
        for (const btVector3& v : {p.m_localPointA, p.m_localPointB, p.m_positionWorldOnA, p.m_positionWorldOnB, p.m_normalWorldOnB})
            out.insert(out.end(), {v.x(), v.y(), v.z()});
        out.insert(out.end(), {p.m_distance1, p.m_appliedImpulse, p.m_appliedImpulseLateral1, float(p.m_lifeTime), float(p.m_contactPointFlags),
                               float(p.m_index0)});
    }
    return out;
}

int gProcessed = 0;
bool CountProcessed(btManifoldPoint&, void*, void*)
{
    ++gProcessed;
    return false;
}
}

// Two bodies drifting and turning apart by random steps, each manifold refreshed by Bullet and by
// the kit, then given new points: every point the same to the bit after each refresh, while points
// age, part along the normal or slide off sideways, and are dropped from the middle of the cache.
// With a callback set that the refresh calls, each kept point is handed to it as Bullet does.
TEST(KitManifoldTest, RefreshesThePointsAsBulletsManifold)
{
    for (const bool callback : {false, true})
    {
        SCOPED_TRACE(callback ? "a processed callback" : "no callback");
        btCollisionObject object0, object1;
        btPersistentManifold bullet(&object0, &object1, 0, 0.02f, 0.0f);
        btPersistentManifold kit(&object0, &object1, 0, 0.02f, 0.0f);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        btTransform trA(btQuaternion(btVector3(0.3f, 1.0f, 0.2f).normalized(), 0.4f), btVector3(0.1f, 0.25f, -0.3f));
        btTransform trB(btQuaternion(btVector3(1.0f, 0.1f, 0.5f).normalized(), 1.1f), btVector3(0.0f, -0.5f, 0.2f));
        int processed[2] = {0, 0};
        long long removed = 0;
        for (int round = 0; round < 4000; ++round)
        {
            // A new point now and then, the two manifolds given the same one.
            if (round % 3 == 0 && bullet.getNumContacts() < MANIFOLD_CACHE_SIZE)
            {
                const btVector3 onB(unit(random) * 0.2f, unit(random) * 0.2f, unit(random) * 0.2f);
                const btVector3 normal = btVector3(unit(random) * 0.2f, 1.0f, unit(random) * 0.2f).normalized();
                const float distance = unit(random) * 0.015f;
                const btVector3 onA = onB + normal * distance;
                btManifoldPoint point(trA.invXform(onA), trB.invXform(onB), normal, distance);
                point.m_positionWorldOnA = onA;
                point.m_positionWorldOnB = onB;
                point.m_appliedImpulse = unit(random);
                point.m_index0 = round;
                bullet.addManifoldPoint(point);
                kit.addManifoldPoint(point);
            }
            // Small drifts, now and then a larger one.
            const float scale = round % 17 == 0 ? 0.02f : 0.002f;
            trA.getOrigin() += btVector3(unit(random), unit(random), unit(random)) * scale;
            trA.setRotation(trA.getRotation() * btQuaternion(btVector3(unit(random), unit(random), 1.0f).normalized(), unit(random) * scale));
            trB.getOrigin() += btVector3(unit(random), unit(random), unit(random)) * scale * 0.5f;
            const int before = bullet.getNumContacts();
            gContactProcessedCallback = callback ? &CountProcessed : nullptr;
            gProcessed = 0;
            bullet.refreshContactPoints(trA, trB);
            processed[0] += gProcessed;
            gProcessed = 0;
            kit::RefreshContactPoints(kit, trA, trB);
            processed[1] += gProcessed;
            gContactProcessedCallback = nullptr;
            removed += before - bullet.getNumContacts();
            const std::vector<float> expected = PointStates(bullet), actual = PointStates(kit);
            ASSERT_EQ(expected.size(), actual.size()) << "round " << round;
            ASSERT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(float)), 0) << "round " << round;
        }
        EXPECT_GT(removed, 100);
        EXPECT_EQ(processed[1], processed[0]);
        EXPECT_EQ(processed[0] > 0, callback);
        bullet.clearManifold();
        kit.clearManifold();
    }
}
