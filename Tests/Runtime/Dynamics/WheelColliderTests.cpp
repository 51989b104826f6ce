// The wheel collider: settings and what reaches the kit wheel, and the wheel simulation against
// closed forms (a body at rest on four springs, a free axle spun by its motor).
#include <cmath>
#include <limits>
#include <string>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Platform/PhysicsKit/KitWheel.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
constexpr float kGravity = 9.81f;
}

class WheelColliderTest : public PhysicsTest
{
protected:
    // A wheel on a child of the body at a local offset.
    WheelCollider& AddWheel(GameObject& body, const Vector3f& offset)
    {
        GameObject& child = Make("Wheel", {});
        child.GetTransformPtr()->SetParent(body.GetTransformPtr(), 1);
        child.GetTransformPtr()->SetLocalPosition(offset);
        AddComponentsByName(child, {"WheelCollider"});
        return Get<WheelCollider>(child);
    }
    GameObject& Floor()
    {
        GameObject& floor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
        Get<BoxCollider>(floor).SetSize(Vector3f(40, 1, 40));
        return floor;
    }
    // A body of the mass on four wheels of radius 0.5 and travel 0.1 at (+-1, 0, +-1), with the
    // inertia of a car (each wheel's point carries about a quarter of the mass).
    GameObject& Car(float mass, const JointSpring& spring, float height)
    {
        GameObject& car = Make("Car", {"Rigidbody"}, Vector3f(0, height, 0));
        Get<Rigidbody>(car).SetMass(mass);
        Get<Rigidbody>(car).SetInertiaTensor(Vector3f(mass, mass, mass));
        for (float x : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f})
            {
                WheelCollider& wheel = AddWheel(car, Vector3f(x, 0, z));
                wheel.SetRadius(0.5f);
                wheel.SetSuspensionDistance(0.1f);
                wheel.SetSuspensionSpring(spring);
                wheels.push_back(&wheel);
            }
        return car;
    }
    std::vector<WheelCollider*> wheels;
};

TEST_F(WheelColliderTest, DefaultsAndAddedWithoutRendererOrMesh)
{
    GameObject& car = Make("Car", {"Rigidbody", "WheelCollider"});
    const WheelCollider& wheel = Get<WheelCollider>(car);
    EXPECT_EQ(wheel.GetCenter(), Vector3f(0, 0, 0));
    EXPECT_FLOAT_EQ(wheel.GetRadius(), 1.0f);
    EXPECT_FLOAT_EQ(wheel.GetSuspensionDistance(), 0.1f);
    EXPECT_FLOAT_EQ(wheel.GetMass(), 1.0f);
    EXPECT_FLOAT_EQ(wheel.GetSuspensionSpring().spring, 1.0f);
    EXPECT_FLOAT_EQ(wheel.GetSuspensionSpring().damper, 0.0f);
    const WheelFrictionCurve expected{1, 20000, 2, 10000, 1};
    EXPECT_EQ(wheel.GetForwardFriction(), expected);
    EXPECT_EQ(wheel.GetSidewaysFriction(), expected);
    // The kit wheel got the same, on the frictionless scene material, never as a trigger.
    ASSERT_NE(wheel.GetShape(), nullptr);
    const kit::KitWheel& kitWheel = *wheel.GetShape()->getWheel();
    EXPECT_FLOAT_EQ(wheel.GetShape()->getRadius(), 1.0f);
    EXPECT_FLOAT_EQ(kitWheel.getSuspensionTravel(), 0.1f);
    EXPECT_FLOAT_EQ(kitWheel.getLateralTireForceFunction().asymptoteValue, 10000.0f);
    EXPECT_EQ(kitWheel.getWheelFlags(), 6u);
    EXPECT_EQ(wheel.GetShape()->getMaterial(), 2);
    EXPECT_FALSE(wheel.GetShape()->isTrigger());
    // A wheel adds no collision geometry and no mass to its body.
    EXPECT_FLOAT_EQ(Get<Rigidbody>(car).GetMass(), 1.0f);
}

TEST_F(WheelColliderTest, MassIsNeverBelowItsFloorAndReachesTheKitInverted)
{
    GameObject& car = Make("Car", {"Rigidbody", "WheelCollider"});
    WheelCollider& wheel = Get<WheelCollider>(car);
    const kit::KitWheel& kitWheel = *wheel.GetShape()->getWheel();
    struct Case
    {
        float set, stored, inverse;
    };
    const Case cases[] = {{0.0f, 1e-5f, 100000.0f}, {-3.0f, 1e-5f, 100000.0f}, {4.0f, 4.0f, 0.25f}, {4.0f, 4.0f, 0.25f}};
    for (const Case& c : cases)
    {
        wheel.SetMass(c.set);
        EXPECT_FLOAT_EQ(wheel.GetMass(), c.stored) << c.set;
        EXPECT_FLOAT_EQ(kitWheel.getInverseWheelMass(), c.inverse) << c.set;
    }
}

TEST_F(WheelColliderTest, KitSizesFollowTheAbsoluteYScale)
{
    GameObject& car = Make("Car", {"Rigidbody", "WheelCollider"});
    car.GetTransformPtr()->SetLocalScale(Vector3f(1, -2, 1));
    WheelCollider& wheel = Get<WheelCollider>(car);
    wheel.SetRadius(0.3f);
    wheel.SetSuspensionDistance(0.25f);
    EXPECT_FLOAT_EQ(wheel.GetShape()->getRadius(), 0.6f);
    EXPECT_FLOAT_EQ(wheel.GetShape()->getWheel()->getSuspensionTravel(), 0.5f);
    // A zero radius still gives the kit 1e-5.
    wheel.SetRadius(0.0f);
    EXPECT_FLOAT_EQ(wheel.GetShape()->getRadius(), 1e-5f);
    // A scale change alone reaches the shape.
    wheel.SetRadius(0.5f);
    car.GetTransformPtr()->SetLocalScale(Vector3f(1, 3, 1));
    EXPECT_FLOAT_EQ(wheel.GetShape()->getRadius(), 1.5f);
    EXPECT_FLOAT_EQ(wheel.GetShape()->getWheel()->getSuspensionTravel(), 0.75f);
}

TEST_F(WheelColliderTest, WithoutARigidbodyThereIsNoShapeAndSettersOnlyStore)
{
    TestLogCapture log;
    GameObject& lonely = Make("Lonely", {"WheelCollider"});
    WheelCollider& wheel = Get<WheelCollider>(lonely);
    EXPECT_TRUE(log.Contains("WheelCollider requires an attached Rigidbody to function."));
    EXPECT_EQ(wheel.GetShape(), nullptr);
    EXPECT_FALSE(wheel.IsGrounded());
    wheel.SetMotorTorque(5.0f);
    wheel.SetSteerAngle(30.0f);
    EXPECT_FLOAT_EQ(wheel.GetMotorTorque(), 0.0f);
    EXPECT_FLOAT_EQ(wheel.GetSteerAngle(), 0.0f);
    EXPECT_FLOAT_EQ(wheel.GetRpm(), 0.0f);
    wheel.SetRadius(2.0f);
    EXPECT_FLOAT_EQ(wheel.GetRadius(), 2.0f);
    WheelHit hit;
    EXPECT_FALSE(wheel.GetGroundHit(hit));
}

TEST_F(WheelColliderTest, DrivingInputsLiveInTheKitWheel)
{
    GameObject& car = Make("Car", {"Rigidbody", "WheelCollider"});
    WheelCollider& wheel = Get<WheelCollider>(car);
    wheel.SetSteerAngle(90.0f);
    EXPECT_NEAR(wheel.GetSteerAngle(), 90.0f, 1e-4f);
    EXPECT_NEAR(wheel.GetShape()->getWheel()->getSteerAngle(), 1.5707964f, 1e-6f);
    wheel.SetMotorTorque(12.0f);
    wheel.SetBrakeTorque(3.0f);
    EXPECT_FLOAT_EQ(wheel.GetMotorTorque(), 12.0f);
    EXPECT_FLOAT_EQ(wheel.GetBrakeTorque(), 3.0f);
    // A trigger flag does not last: the recreated shape is no trigger, and the inputs are gone.
    wheel.SetIsTrigger(true);
    wheel.RecreateShape();
    EXPECT_FALSE(wheel.GetIsTrigger());
    ASSERT_NE(wheel.GetShape(), nullptr);
    EXPECT_FALSE(wheel.GetShape()->isTrigger());
    EXPECT_FLOAT_EQ(wheel.GetMotorTorque(), 0.0f);
    EXPECT_FLOAT_EQ(wheel.GetSteerAngle(), 0.0f);
}

TEST_F(WheelColliderTest, NaNDrivingInputsAreRefusedAndTheKitKeepsItsOwn)
{
    GameObject& car = Make("Car", {"Rigidbody", "WheelCollider"});
    WheelCollider& wheel = Get<WheelCollider>(car);
    wheel.SetSteerAngle(90.0f);
    wheel.SetMotorTorque(12.0f);
    wheel.SetBrakeTorque(3.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TestLogCapture log;
    wheel.SetSteerAngle(nan);
    wheel.SetMotorTorque(nan);
    wheel.SetBrakeTorque(nan);
    const kit::KitWheel* kitWheel = wheel.GetShape()->getWheel();
    EXPECT_NEAR(kitWheel->getSteerAngle(), 1.5707964f, 1e-6f);
    EXPECT_FLOAT_EQ(kitWheel->getMotorTorque(), 12.0f);
    EXPECT_FLOAT_EQ(kitWheel->getBrakeTorque(), 3.0f);
    for (const char* property : {"steerAngle", "motorTorque", "brakeTorque"})
        EXPECT_EQ(log.Count(std::string("Attempt to set WheelCollider.") + property + " to NaN value ignored!"), 1) << property;
}

// The live kit wheel takes what it is given, but a wheel built again from a stored size, spring,
// curve or mass that is not finite (on reactivation) was refused, and the collider was gone. Each
// setter refuses such a value with an error and keeps what it had; the body stays sound.
TEST_F(WheelColliderTest, SettingsThatAreNotFiniteAreRefusedAndTheBodyStaysSound)
{
    Floor();
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* property;
        void (*set)(WheelCollider&, float bad);
        bool (*kept)(const WheelCollider&);
    };
    const Case cases[] = {
        {"center", [](WheelCollider& w, float bad) { w.SetCenter(Vector3f(0, bad, 0)); },
         [](const WheelCollider& w) { return w.GetCenter() == Vector3f(0, 0, 0); }},
        {"radius", [](WheelCollider& w, float bad) { w.SetRadius(bad); }, [](const WheelCollider& w) { return w.GetRadius() == 0.5f; }},
        {"suspensionDistance", [](WheelCollider& w, float bad) { w.SetSuspensionDistance(bad); },
         [](const WheelCollider& w) { return w.GetSuspensionDistance() == 0.1f; }},
        {"suspensionSpring", [](WheelCollider& w, float bad) { w.SetSuspensionSpring(JointSpring{bad, 15, 0}); },
         [](const WheelCollider& w) { return w.GetSuspensionSpring().spring == 1000.0f; }},
        {"suspensionSpring", [](WheelCollider& w, float bad) { w.SetSuspensionSpring(JointSpring{1000, 15, bad}); },
         [](const WheelCollider& w) { return w.GetSuspensionSpring().targetPosition == 0.0f; }},
        {"forwardFriction", [](WheelCollider& w, float bad) { w.SetForwardFriction(WheelFrictionCurve{1, bad, 2, 10000, 1}); },
         [](const WheelCollider& w) { return w.GetForwardFriction().extremumValue == 20000.0f; }},
        {"sidewaysFriction", [](WheelCollider& w, float bad) { w.SetSidewaysFriction(WheelFrictionCurve{1, 20000, 2, 10000, bad}); },
         [](const WheelCollider& w) { return w.GetSidewaysFriction().stiffnessFactor == 1.0f; }},
        {"mass", [](WheelCollider& w, float bad) { w.SetMass(bad); }, [](const WheelCollider& w) { return w.GetMass() == 1.0f; }},
    };
    float x = 0.0f;
    for (const Case& c : cases)
        for (float bad : {nan, infinity})
        {
            const std::string name = std::string(c.property) + (std::isnan(bad) ? " NaN" : " infinite");
            wheels.clear();
            GameObject& car = Car(4.0f, JointSpring{1000.0f, 15.0f, 0.0f}, 0.6f);
            car.GetTransformPtr()->SetPosition(Vector3f(x += 5.0f, 0.6f, 0.0f));
            WheelCollider& wheel = *wheels[0];
            Steps(2);
            TestLogCapture log;
            c.set(wheel, bad);
            EXPECT_EQ(log.Count(std::string("Attempt to set WheelCollider.") + c.property + " to " + (std::isnan(bad) ? "NaN" : "infinite") +
                                " value ignored!"),
                      1)
                << name;
            EXPECT_TRUE(c.kept(wheel)) << name;
            Steps(5);
            EXPECT_TRUE(IsFinite(car.GetTransformPtr()->GetPosition())) << name << ": the value reached the body";
            wheel.GetGameObject().Deactivate(kNormalDeactivate);
            wheel.GetGameObject().Activate();
            EXPECT_NE(wheel.GetShape(), nullptr) << name << ": the stored value made the rebuilt wheel illegal";
            EXPECT_EQ(log.Count("illegal parameters"), 0) << name;
        }
}

TEST_F(WheelColliderTest, InvalidCurveIsRefusedByTheCollider)
{
    GameObject& car = Make("Car", {"Rigidbody", "WheelCollider"});
    WheelCollider& wheel = Get<WheelCollider>(car);
    // The asymptote before the extremum.
    wheel.SetForwardFriction(WheelFrictionCurve{3, 20000, 2, 10000, 1});
    TestLogCapture log;
    wheel.RecreateShape();
    EXPECT_EQ(wheel.GetShape(), nullptr);
    EXPECT_TRUE(log.Contains("illegal parameters"));
}

TEST_F(WheelColliderTest, BodyRestsOnFourSpringsCompressedByItsWeightShare)
{
    Floor();
    const float mass = 4.0f, k = 1000.0f;
    GameObject& car = Car(mass, JointSpring{k, 15.0f, 0.0f}, 0.6f);
    // Awake until it has settled (asleep it would keep whatever it had).
    Get<Rigidbody>(car).SetSleepVelocity(0.0f);
    Get<Rigidbody>(car).SetSleepAngularVelocity(0.0f);
    Steps(250);
    // Each spring carries m g / 4 at a compression of m g / (4 k) below full extension.
    const float compression = mass * kGravity / (4.0f * k);
    EXPECT_NEAR(car.GetTransformPtr()->GetPosition().y, 0.5f + 0.1f - compression, 1e-3f);
    for (WheelCollider* wheel : wheels)
    {
        EXPECT_TRUE(wheel->IsGrounded());
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        // Rays against a box are exact to about 1e-4, k times that in force.
        EXPECT_NEAR(hit.force, mass * kGravity / 4.0f, 2.5e-4f * k);
        EXPECT_NEAR(hit.point.y, 0.0f, 2.5e-4f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
        EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-5f);
        EXPECT_NEAR(hit.sidewaysDir.x, 1.0f, 1e-5f);
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->GetGameObject().GetName(), std::string("Floor"));
    }
    // Level: the four wheels share the load evenly.
    const Vector3f up = car.GetTransformPtr()->TransformDirection(Vector3f(0, 1, 0));
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
}

TEST_F(WheelColliderTest, InTheAirTheGroundHitIsLeftAlone)
{
    Floor();
    GameObject& car = Car(4.0f, JointSpring{1000.0f, 40.0f, 0.0f}, 5.0f);
    Steps(1);
    WheelHit hit;
    hit.force = 7.0f;
    hit.point = Vector3f(1, 2, 3);
    for (WheelCollider* wheel : wheels)
    {
        EXPECT_FALSE(wheel->IsGrounded());
        EXPECT_FALSE(wheel->GetGroundHit(hit));
    }
    EXPECT_FLOAT_EQ(hit.force, 7.0f);
    EXPECT_EQ(hit.point, Vector3f(1, 2, 3));
    (void)car;
}

TEST_F(WheelColliderTest, FreeAxleSpinsUpAsADiscUnderItsMotor)
{
    GameObject& car = Make("Car", {"Rigidbody"}, Vector3f(0, 10, 0));
    Get<Rigidbody>(car).SetUseGravity(false);
    WheelCollider& wheel = AddWheel(car, Vector3f(0, 0, 0));
    wheel.SetRadius(0.5f);
    wheel.SetMass(2.0f);
    wheel.SetMotorTorque(1.0f);
    const int n = 10;
    Steps(n);
    // I = m r^2 / 2 = 0.25; w = T / I t; rpm = w / (2 pi) 60.
    const double dt = GetTimeManager().GetFixedDeltaTime();
    const double omega = 1.0 / 0.25 * dt * n;
    EXPECT_NEAR(wheel.GetRpm(), omega / (2.0 * M_PI) * 60.0, 1e-3);
    // The brake takes at most what it can stop, and never turns the axle back.
    wheel.SetMotorTorque(0.0f);
    wheel.SetBrakeTorque(1000.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(wheel.GetRpm(), 0.0f);
}

TEST_F(WheelColliderTest, MotorDrivesTheBodyForwardAndTiresHoldItSideways)
{
    Floor();
    GameObject& car = Car(4.0f, JointSpring{1000.0f, 15.0f, 0.0f}, 0.6f);
    Steps(100);
    for (WheelCollider* wheel : wheels)
        wheel->SetMotorTorque(2.0f);
    Steps(50);
    Rigidbody& body = Get<Rigidbody>(car);
    EXPECT_GT(body.GetVelocity().z, 0.5f);
    EXPECT_NEAR(body.GetVelocity().x, 0.0f, 1e-3f);
    EXPECT_GT(wheels[0]->GetRpm(), 0.0f);
    // Rolling free, the surface moves with the ground.
    for (WheelCollider* wheel : wheels)
        wheel->SetMotorTorque(0.0f);
    Steps(5);
    const float surface = wheels[0]->GetRpm() / 60.0f * 2.0f * float(M_PI) * 0.5f;
    EXPECT_NEAR(surface, body.GetVelocity().z, 0.01f * body.GetVelocity().z);
    // A sideways shove is taken up by the lateral tire force.
    body.SetVelocity(Vector3f(2.0f, 0.0f, body.GetVelocity().z));
    Steps(1);
    const float afterOne = body.GetVelocity().x;
    EXPECT_LT(afterOne, 2.0f);
    EXPECT_GT(afterOne, 0.0f);
    Steps(30);
    EXPECT_NEAR(body.GetVelocity().x, 0.0f, 0.02f);
}
