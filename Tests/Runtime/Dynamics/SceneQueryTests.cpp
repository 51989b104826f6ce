// Scene queries at their edges: with raycastsHitTriggers off only rays and sweeps leave triggers
// out (overlaps and checks find them), and a negative cast distance hits nothing.
#include <cmath>

#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

// The trigger box lies straight ahead on the z axis, so the ray and the sweep would both meet it
// if triggers counted.
TEST_F(PhysicsTest, OverlapsFindTriggersThatRaysAndSweepsLeaveOut)
{
    manager->SetRaycastsHitTriggers(false);
    GameObject& zone = Make("Zone", {"BoxCollider"}, Vector3f(0, 0, 5));
    Get<BoxCollider>(zone).SetIsTrigger(true);
    NativeRaycastHit hit;
    EXPECT_FALSE(manager->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100.0f, hit, UInt32(-1)));
    // Both capsule ends coincide, which makes this the sweep of a sphere of radius 0.25.
    // UInt32(-1) sets all mask bits, so the layer mask cannot be the reason for a miss.
    EXPECT_FALSE(manager->CapsuleCast(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.25f, Vector3f(0, 0, 1), 100.0f, hit, UInt32(-1)));
    const std::vector<Collider*>& found = manager->OverlapSphere(Vector3f(0, 0, 5), 0.25f, UInt32(-1));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &Get<BoxCollider>(zone));
    EXPECT_TRUE(manager->CheckSphere(Vector3f(0, 0, 5), 0.25f, UInt32(-1)));
    EXPECT_TRUE(manager->CheckCapsule(Vector3f(0, -1, 5), Vector3f(0, 1, 5), 0.25f, UInt32(-1)));
}

// NaN is tried as well because it compares false with everything: a plain distance < 0 check would
// let it through.
TEST_F(PhysicsTest, ANegativeCastDistanceHitsNothing)
{
    // Behind the origin: a cast backwards would reach it.
    GameObject& behind = Make("Behind", {"BoxCollider"}, Vector3f(0, 0, -5));
    // The mover supplies the body for the sweep tests. Its sphere also surrounds the origin of the
    // rays, and it must not be reported either.
    GameObject& mover = Make("Mover", {"SphereCollider", "Rigidbody"}, Vector3f(0, 0, 0));
    const Vector3f forward(0, 0, 1);
    for (float distance : {-10.0f, std::nanf("")})
    {
        NativeRaycastHit hit;
        EXPECT_FALSE(manager->Raycast(Vector3f(0, 0, 0), forward, distance, hit, UInt32(-1))) << distance;
        EXPECT_FALSE(manager->RaycastTest(Vector3f(0, 0, 0), forward, distance, UInt32(-1))) << distance;
        EXPECT_TRUE(manager->RaycastAll(Vector3f(0, 0, 0), forward, distance, UInt32(-1)).empty()) << distance;
        EXPECT_FALSE(manager->CapsuleCast(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.25f, forward, distance, hit, UInt32(-1)))
            << distance;
        EXPECT_TRUE(manager->CapsuleCastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.25f, forward, distance, UInt32(-1)).empty())
            << distance;
        // The collider's and the body's own queries are entered separately from the manager's, so
        // they get the same distances.
        EXPECT_FALSE(Get<BoxCollider>(behind).Raycast(Vector3f(0, 0, 0), forward, distance, hit)) << distance;
        EXPECT_FALSE(Get<Rigidbody>(mover).SweepTest(forward, distance, hit)) << distance;
        EXPECT_TRUE(Get<Rigidbody>(mover).SweepTestAll(forward, distance).empty()) << distance;
    }
}
