// The joints against closed-form motion (pendulum and spring periods, a spring's sag) and the
// kit descriptors they build.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitJoint.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
constexpr float kPi = 3.14159265f;

kit::KitJointDesc DescOf(const Joint& joint)
{
    kit::KitJointDesc desc;
    joint.GetKitJoint()->saveToDesc(desc);
    return desc;
}

// Times between successive upward zero crossings of a sampled signal, interpolated.
std::vector<double> Periods(const std::vector<double>& samples, double dt)
{
    std::vector<double> crossings;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0.0 && samples[i] >= 0.0)
            crossings.push_back((double(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i])) * dt);
    std::vector<double> periods;
    for (size_t i = 1; i < crossings.size(); ++i)
        periods.push_back(crossings[i] - crossings[i - 1]);
    return periods;
}
}

class JointTest : public PhysicsTest
{
protected:
    // A sphere of radius 0.5 and mass 1 on a hinge about z, length below its pivot.
    GameObject& Pendulum(float length)
    {
        GameObject& bob = Make("Bob", {"SphereCollider", "Rigidbody", "HingeJoint"});
        Get<Rigidbody>(bob).SetAngularDrag(0.0f);
        // Slow near the turning points, it would fall asleep.
        Get<Rigidbody>(bob).SetSleepVelocity(0.0f);
        Get<Rigidbody>(bob).SetSleepAngularVelocity(0.0f);
        HingeJoint& hinge = Get<HingeJoint>(bob);
        hinge.SetAxis(Vector3f(0, 0, 1));
        hinge.SetAnchor(Vector3f(0, length, 0));
        return bob;
    }
};

TEST_F(JointTest, HingeSettingsReachTheKitInRadians)
{
    GameObject& bob = Pendulum(1.0f);
    HingeJoint& hinge = Get<HingeJoint>(bob);
    ASSERT_NE(hinge.GetKitJoint(), nullptr);

    JointLimits limits;
    limits.min = 30.0f;
    limits.minBounce = 0.25f;
    limits.minHardness = 0.5f;
    limits.max = -30.0f;
    limits.maxBounce = 0.75f;
    hinge.SetLimits(limits);
    kit::KitJointDesc desc = DescOf(hinge);
    EXPECT_NEAR(desc.revolute.limit.low.value, -30.0f * kPi / 180.0f, 1e-6f);
    EXPECT_FLOAT_EQ(desc.revolute.limit.low.restitution, 0.75f);
    EXPECT_NEAR(desc.revolute.limit.high.value, 30.0f * kPi / 180.0f, 1e-6f);
    EXPECT_FLOAT_EQ(desc.revolute.limit.high.restitution, 0.25f);
    EXPECT_FLOAT_EQ(desc.revolute.limit.high.hardness, 0.5f);

    TestLogCapture log;
    limits.min = -400.0f;
    limits.max = 500.0f;
    hinge.SetLimits(limits);
    EXPECT_EQ(log.Count("Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees."), 2);
    desc = DescOf(hinge);
    EXPECT_NEAR(desc.revolute.limit.low.value, -2.0f * kPi, 1e-5f);
    EXPECT_NEAR(desc.revolute.limit.high.value, 2.0f * kPi, 1e-5f);
    EXPECT_EQ(hinge.GetLimits().min, -400.0f);
    EXPECT_EQ(hinge.GetLimits().max, 500.0f);

    // The limits send the stored motor again.
    JointMotor motor;
    motor.targetVelocity = 180.0f;
    motor.force = 7.0f;
    hinge.SetMotor(motor);
    EXPECT_NEAR(DescOf(hinge).revolute.motor.velTarget, kPi, 1e-6f);
    hinge.GetKitJoint()->setMotor(kit::KitMotorDesc{});
    hinge.SetLimits(limits);
    EXPECT_NEAR(DescOf(hinge).revolute.motor.velTarget, kPi, 1e-6f);
    EXPECT_FLOAT_EQ(DescOf(hinge).revolute.motor.maxForce, 7.0f);

    hinge.SetUseLimits(true);
    hinge.SetUseSpring(true);
    EXPECT_EQ(hinge.GetKitJoint()->getFlags(), 5u);
    hinge.SetUseMotor(true);
    EXPECT_EQ(hinge.GetKitJoint()->getFlags(), 7u);
    hinge.SetUseMotor(false);
    EXPECT_EQ(hinge.GetKitJoint()->getFlags(), 5u);
}

TEST_F(JointTest, PendulumSwingsWithThePhysicalPendulumsPeriod)
{
    const float length = 2.0f;
    GameObject& bob = Pendulum(length);
    Rigidbody& body = Get<Rigidbody>(bob);
    const float speed = 0.3f;
    body.SetVelocity(Vector3f(speed, 0, 0));
    body.SetAngularVelocity(Vector3f(0, 0, speed / length));
    const double dt = time->GetFixedDeltaTime();
    HingeJoint& hinge = Get<HingeJoint>(bob);
    // Swinging towards +x turns it positively about the axis.
    Steps(5);
    EXPECT_GT(hinge.GetAngle(), 0.0f);
    std::vector<double> x;
    for (int i = 0; i < 600; ++i)
    {
        Steps(1);
        x.push_back(bob.GetTransformPtr()->GetPosition().x);
    }
    // A solid sphere of radius 0.5 swinging about a pivot 2 above its centre.
    const std::vector<double> expected = RunNumpy("m, r, L, g = 1.0, 0.5, 2.0, 9.81\n"
                                                  "I = 0.4 * m * r * r + m * L * L\n"
                                                  "print(2 * np.pi * np.sqrt(I / (m * g * L)))\n");
    ASSERT_EQ(expected.size(), 1u);
    const std::vector<double> periods = Periods(x, dt);
    ASSERT_GE(periods.size(), 3u);
    for (double period : periods)
        EXPECT_NEAR(period, expected[0], 0.02 * expected[0]);
    // The bob stays at its distance from the pivot.
    const Vector3f offset = bob.GetTransformPtr()->GetPosition() - Vector3f(0, length, 0);
    EXPECT_NEAR(Magnitude(offset), length, 1e-3f);
}

TEST_F(JointTest, LimitedPendulumStopsAtItsLimit)
{
    GameObject& bob = Pendulum(1.0f);
    HingeJoint& hinge = Get<HingeJoint>(bob);
    JointLimits limits;
    limits.min = -30.0f;
    limits.max = 30.0f;
    hinge.SetLimits(limits);
    hinge.SetUseLimits(true);
    // Enough speed to swing past 90 degrees without the limit.
    Get<Rigidbody>(bob).SetVelocity(Vector3f(5, 0, 0));
    Get<Rigidbody>(bob).SetAngularVelocity(Vector3f(0, 0, 5));
    float largest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        Steps(1);
        largest = std::max(largest, std::fabs(hinge.GetAngle()));
    }
    EXPECT_LE(largest, 31.0f);
    EXPECT_GE(largest, 29.0f);
}

TEST_F(JointTest, MotorSpinsTheBodyAtItsTargetAndInactiveHingesReadZero)
{
    GameObject& wheel = Make("Wheel", {"SphereCollider", "Rigidbody", "HingeJoint"});
    Get<Rigidbody>(wheel).SetUseGravity(false);
    Get<Rigidbody>(wheel).SetAngularDrag(0.0f);
    HingeJoint& hinge = Get<HingeJoint>(wheel);
    hinge.SetAxis(Vector3f(0, 1, 0));
    JointMotor motor;
    motor.targetVelocity = 180.0f;
    motor.force = 100.0f;
    hinge.SetMotor(motor);
    hinge.SetUseMotor(true);
    Steps(50);
    EXPECT_NEAR(hinge.GetVelocity(), 180.0f, 9.0f);
    // Positive about the axis.
    EXPECT_NEAR(Get<Rigidbody>(wheel).GetAngularVelocity().y, kPi, 0.05f * kPi);
    EXPECT_NE(hinge.GetAngle(), 0.0f);

    wheel.Deactivate(0);
    EXPECT_EQ(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(hinge.GetVelocity(), 0.0f);
    EXPECT_EQ(hinge.GetAngle(), 0.0f);
}

TEST_F(JointTest, FreeSpinningMotorNeverBrakes)
{
    GameObject& wheel = Make("Wheel", {"SphereCollider", "Rigidbody", "HingeJoint"});
    Get<Rigidbody>(wheel).SetUseGravity(false);
    Get<Rigidbody>(wheel).SetAngularDrag(0.0f);
    HingeJoint& hinge = Get<HingeJoint>(wheel);
    hinge.SetAxis(Vector3f(0, 1, 0));
    JointMotor motor;
    motor.targetVelocity = 90.0f;
    motor.force = 100.0f;
    motor.freeSpin = 1;
    hinge.SetMotor(motor);
    hinge.SetUseMotor(true);
    Get<Rigidbody>(wheel).SetAngularVelocity(Vector3f(0, 2 * kPi, 0));
    Steps(20);
    EXPECT_NEAR(hinge.GetVelocity(), 360.0f, 1.0f);
}

TEST_F(JointTest, FixedJointHoldsTheRelativePose)
{
    GameObject& a = Make("A", {"BoxCollider", "Rigidbody", "FixedJoint"}, Vector3f(0, 0, 0));
    GameObject& b = Make("B", {"BoxCollider", "Rigidbody"}, Vector3f(1.5f, 0.5f, 0));
    for (GameObject* body : {&a, &b})
        Get<Rigidbody>(*body).SetUseGravity(false);
    Get<FixedJoint>(a).SetConnectedBody(&Get<Rigidbody>(b));
    ASSERT_NE(Get<FixedJoint>(a).GetKitJoint(), nullptr);
    EXPECT_EQ(Get<FixedJoint>(a).GetKitJoint()->getActor(1), Get<Rigidbody>(b).GetActor());
    Get<Rigidbody>(a).SetAngularVelocity(Vector3f(0.5f, 1.0f, 0.0f));
    Get<Rigidbody>(a).SetVelocity(Vector3f(0, 0, 1));
    const Transform& ta = *a.GetTransformPtr();
    const Transform& tb = *b.GetTransformPtr();
    const Vector3f localBefore = ta.InverseTransformPoint(tb.GetPosition());
    float drift = 0.0f;
    for (int i = 0; i < 500; ++i)
    {
        Steps(1);
        drift = std::max(drift, Magnitude(ta.InverseTransformPoint(tb.GetPosition()) - localBefore));
    }
    EXPECT_LT(drift, 1e-3f);
    EXPECT_GT(Magnitude(FromKit(Get<Rigidbody>(b).GetActor()->getAngularVelocity())), 0.1f);
}

TEST_F(JointTest, JointsBreakAboveTheirLimitsAndTellTheirObject)
{
    const float mass = 2.0f, g = 9.81f;
    GameObject& weak = Make("Weak", {"BoxCollider", "Rigidbody", "FixedJoint", "MessageRecorder"}, Vector3f(0, 0, 0));
    GameObject& strong = Make("Strong", {"BoxCollider", "Rigidbody", "FixedJoint", "MessageRecorder"}, Vector3f(5, 0, 0));
    Get<Rigidbody>(weak).SetMass(mass);
    Get<Rigidbody>(strong).SetMass(mass);
    Get<FixedJoint>(weak).SetBreakForce(0.9f * mass * g);
    Get<FixedJoint>(strong).SetBreakForce(std::numeric_limits<float>::infinity());
    float force = 0, torque = 0;
    Get<FixedJoint>(strong).GetKitJoint()->getBreakable(force, torque);
    EXPECT_EQ(force, FLT_MAX);
    EXPECT_EQ(torque, FLT_MAX);

    Steps(1);
    EXPECT_EQ(weak.QueryComponent<Joint>(), nullptr);
    ASSERT_EQ(Recorder(weak).messages.size(), 1u);
    const std::string& message = Recorder(weak).messages[0];
    ASSERT_EQ(message.rfind("JointBreak ", 0), 0u) << message;
    EXPECT_NEAR(std::stof(message.substr(11)), mass * g, 0.05f * mass * g);
    // Free of its joint, it falls.
    Steps(10);
    EXPECT_LT(weak.GetTransformPtr()->GetPosition().y, -0.1f);

    Steps(100);
    EXPECT_NE(strong.QueryComponent<Joint>(), nullptr);
    EXPECT_TRUE(Recorder(strong).messages.empty());
    EXPECT_NEAR(strong.GetTransformPtr()->GetPosition().y, 0.0f, 1e-2f);
    EXPECT_EQ(GetDynamicsScene()->getNbJoints(), 1);
}

TEST_F(JointTest, RefusedDescriptorsLeaveNoKitJoint)
{
    GameObject& body = Make("Body", {"BoxCollider", "Rigidbody", "FixedJoint"});
    FixedJoint& joint = Get<FixedJoint>(body);
    joint.SetBreakForce(0.0f);
    joint.Cleanup();
    joint.CreateJoint();
    EXPECT_EQ(joint.GetKitJoint(), nullptr);
    joint.SetBreakForce(10.0f);
    joint.CreateJoint();
    EXPECT_NE(joint.GetKitJoint(), nullptr);

    // The kit refuses equal bodies and a joint without a dynamic body.
    kit::KitJointDesc desc = DescOf(joint);
    desc.actor[1] = desc.actor[0];
    EXPECT_EQ(GetDynamicsScene()->createJoint(desc), nullptr);
    desc.actor[1] = nullptr;
    desc.localAnchor[0].x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(GetDynamicsScene()->createJoint(desc), nullptr);
    desc.localAnchor[0].x = 0.0f;
    desc.actor[0] = nullptr;
    EXPECT_EQ(GetDynamicsScene()->createJoint(desc), nullptr);
}

TEST_F(JointTest, ConnectedBodyGoingAwayLeavesTheJointOnTheWorld)
{
    GameObject& a = Make("A", {"SphereCollider", "Rigidbody", "HingeJoint"}, Vector3f(0, 0, 0));
    GameObject& b = Make("B", {"SphereCollider", "Rigidbody"}, Vector3f(0, 2, 0));
    Get<Rigidbody>(b).SetIsKinematic(true);
    HingeJoint& hinge = Get<HingeJoint>(a);
    hinge.SetConnectedBody(&Get<Rigidbody>(b));
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(hinge.GetKitJoint()->getActor(1), Get<Rigidbody>(b).GetActor());

    b.Deactivate(0);
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(hinge.GetKitJoint()->getActor(1), nullptr);
    Steps(5);
    b.Activate();
    hinge.SetConnectedBody(&Get<Rigidbody>(b));
    EXPECT_EQ(hinge.GetKitJoint()->getActor(1), Get<Rigidbody>(b).GetActor());

    objects.erase(std::find(objects.begin(), objects.end(), &b));
    DestroyObjectImmediate(&b);
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(hinge.GetKitJoint()->getActor(1), nullptr);
    Steps(5);
    EXPECT_EQ(hinge.GetConnectedBody().Get(), nullptr);
    // Anything but a rigid body counts as none.
    hinge.SetConnectedBody(PPtr<Rigidbody>::FromInstanceID(a.GetTransformPtr()->GetInstanceID()));
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(hinge.GetKitJoint()->getActor(1), nullptr);
}

TEST_F(JointTest, SpringJointSagsAndOscillatesAsAMassOnASpring)
{
    GameObject& bob = Make("Bob", {"SphereCollider", "Rigidbody", "SpringJoint"});
    SpringJoint& spring = Get<SpringJoint>(bob);
    EXPECT_EQ(spring.GetMinDistance(), 0.0f);
    EXPECT_EQ(spring.GetMaxDistance(), 0.5f);
    EXPECT_EQ(spring.GetSpring(), 2.0f);
    EXPECT_EQ(spring.GetDamper(), 0.2f);
    kit::KitJointDesc desc = DescOf(spring);
    EXPECT_EQ(desc.distance.maxDistance, 0.5f);
    EXPECT_EQ(desc.distance.flags, 7u);

    // Distances reach the kit in ascending order.
    spring.SetMinDistance(0.8f);
    EXPECT_EQ(DescOf(spring).distance.minDistance, 0.5f);
    EXPECT_EQ(DescOf(spring).distance.maxDistance, 0.8f);

    // Undamped, without gravity: the period of a mass on a spring.
    const float mass = 1.0f, k = 40.0f;
    Get<Rigidbody>(bob).SetUseGravity(false);
    Get<Rigidbody>(bob).SetMass(mass);
    spring.SetSpring(k);
    spring.SetDamper(0.0f);
    spring.SetMinDistance(0.0f);
    spring.SetMaxDistance(0.0f);
    bob.GetTransformPtr()->SetPosition(Vector3f(0, -0.3f, 0));
    std::vector<double> y;
    for (int i = 0; i < 300; ++i)
    {
        Steps(1);
        y.push_back(bob.GetTransformPtr()->GetPosition().y);
    }
    const std::vector<double> expected = RunNumpy("print(2 * np.pi * np.sqrt(1.0 / 40.0))\n");
    ASSERT_EQ(expected.size(), 1u);
    const std::vector<double> periods = Periods(y, time->GetFixedDeltaTime());
    ASSERT_GE(periods.size(), 3u);
    for (double period : periods)
        EXPECT_NEAR(period, expected[0], 0.02 * expected[0]);

    // Hanging, damped: it settles at d + m g / k below the anchor.
    const float d = 0.5f;
    Get<Rigidbody>(bob).SetUseGravity(true);
    spring.SetDamper(2.0f * std::sqrt(k * mass));
    spring.SetMinDistance(d);
    spring.SetMaxDistance(d);
    bob.GetTransformPtr()->SetPosition(Vector3f(0, -d, 0));
    Get<Rigidbody>(bob).SetVelocity(Vector3f(0, 0, 0));
    Steps(500);
    EXPECT_NEAR(bob.GetTransformPtr()->GetPosition().y, -(d + mass * 9.81f / k), 2e-3f);
}

TEST_F(JointTest, SettersOnInactiveJointsOnlyStore)
{
    GameObject& bob = Make("Bob", {"SphereCollider", "Rigidbody", "SpringJoint"});
    GameObject& other = Make("Other", {"SphereCollider", "Rigidbody"}, Vector3f(0, 3, 0));
    bob.Deactivate(0);
    SpringJoint& spring = Get<SpringJoint>(bob);
    spring.SetSpring(9.0f);
    spring.SetAxis(Vector3f(0, 0, 0));
    spring.SetConnectedBody(&Get<Rigidbody>(other));
    EXPECT_EQ(spring.GetKitJoint(), nullptr);
    bob.Activate();
    ASSERT_NE(spring.GetKitJoint(), nullptr);
    const kit::KitJointDesc desc = DescOf(spring);
    EXPECT_EQ(desc.distance.spring.spring, 9.0f);
    EXPECT_EQ(desc.actor[1], Get<Rigidbody>(other).GetActor());
    // A zero axis acts as (1, 0, 0); the anchor of the connected body is the joint's, seen from it.
    EXPECT_NEAR(desc.localAxis[0].x, 1.0f, 1e-6f);
    EXPECT_NEAR(desc.localAnchor[1].y, -3.0f, 1e-6f);
}
