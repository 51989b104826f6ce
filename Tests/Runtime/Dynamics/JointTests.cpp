// The joints against closed-form motion (pendulum and spring periods, a spring's sag) and the
// kit descriptors they build.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <utility>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitJoint.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// The tests put joint components on game objects, step the physics scene, and compare the motion
// with closed formulas or the kit joint's descriptor with the component's settings. A kit joint
// exists only while its object is active, so deactivating and activating an object is how the
// tests have it rebuilt from the stored values. DescOf reads the kit's side, while the component's
// getters read the stored side, and the two may differ on purpose. Values that setters refuse are
// brought in through the serialized form, by StoreDamaged or by bytes packed in Python.
constexpr float kPi = 3.14159265f;

// Writes the object's stored form with each marked value replaced, as a damaged file holds it, and
// reads it back.
void StoreDamaged(Object& object, std::initializer_list<std::pair<float, float>> replacements)
{
    DynamicArray<UInt8> bytes(kMemDefault);
    WriteObjectToVector(object, bytes, 0);
    for (auto [marked, damaged] : replacements)
    {
        int found = 0;
        // The search moves in steps of four bytes, the alignment of the stored floats, and
        // compares bit patterns. A marked value must therefore occur exactly once in the object's
        // stored form, which is why callers mark with unusual numbers such as 11.5 or 0.8125; a
        // second match would damage another field and fails the count below.
        for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
            if (std::memcmp(&bytes[at], &marked, 4) == 0)
            {
                std::memcpy(&bytes[at], &damaged, 4);
                ++found;
            }
        EXPECT_EQ(found, 1) << marked;
    }
    // Reading the bytes back goes round the setters, so the object ends up holding values that
    // they would have turned away.
    ReadObjectFromVector(object, bytes, 0);
}

// Fills a descriptor from the live kit joint, not from the component, so angles come out in
// radians and limits in the order the kit received them. The joint must have a kit joint: callers
// check for null first where that is in doubt.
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
    // A crossing needs a sample below zero followed by one at or above it, so the divisor is below
    // zero and never zero itself. Samples of -0.1 at index 4 and 0.3 at index 5 give 4 + (-0.1 /
    // -0.4) = 4.25, times dt. Samples must be taken one step apart for this to be a time.
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0.0 && samples[i] >= 0.0)
            crossings.push_back((double(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i])) * dt);
    std::vector<double> periods;
    // One period fewer than there are crossings; with none or one the result is empty, so callers
    // assert a minimum count before they trust the loop over it.
    for (size_t i = 1; i < crossings.size(); ++i)
        periods.push_back(crossings[i] - crossings[i - 1]);
    return periods;
}
}

// Fixture with two ready-made hinges: one swinging under gravity and one driven by a motor without
// it. Both clear the angular drag, since drag would damp the swing and pull the spin off the
// values the tests expect.
class JointTest : public PhysicsTest
{
protected:
    // A sphere of radius 0.5 and mass 1 on a hinge about z, length below its pivot.
    GameObject& Pendulum(float length)
    {
        // The bob is made at the origin and the anchor is given in its own space, so the pivot
        // lies at (0, length, 0) in the world and the bob hangs at rest straight below it.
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
    // A weightless sphere on a hinge about y with a motor of ample force.
    HingeJoint& Wheel(float degreesPerSecond, bool freeSpin)
    {
        GameObject& wheel = Make("Wheel", {"SphereCollider", "Rigidbody", "HingeJoint"});
        Get<Rigidbody>(wheel).SetUseGravity(false);
        Get<Rigidbody>(wheel).SetAngularDrag(0.0f);
        HingeJoint& hinge = Get<HingeJoint>(wheel);
        hinge.SetAxis(Vector3f(0, 1, 0));
        // SetMotor hands over speed and force, and SetUseMotor switches the motor on; the two are
        // separate settings. The speed is in degrees per second here and becomes radians only on
        // its way to the kit.
        JointMotor motor;
        motor.targetVelocity = degreesPerSecond;
        motor.force = 100.0f;
        motor.freeSpin = freeSpin ? 1 : 0;
        hinge.SetMotor(motor);
        hinge.SetUseMotor(true);
        return hinge;
    }
};

TEST_F(JointTest, HingeSettingsReachTheKitInRadians)
{
    GameObject& bob = Pendulum(1.0f);
    HingeJoint& hinge = Get<HingeJoint>(bob);
    ASSERT_NE(hinge.GetKitJoint(), nullptr);

    // The bounds are given the wrong way round on purpose. The kit needs the smaller angle as its
    // low limit, so the -30 of max goes there together with max's bounce of 0.75, while min's 30
    // degrees, 0.25 bounce and 0.5 hardness become the high limit.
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
    // Both bounds are out of range, so the error comes twice, once for each. The kit receives them
    // cut to -360 and 360 degrees, which is -2 pi and 2 pi, while the component goes on returning
    // -400 and 500 as written.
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
    // An empty motor is written into the kit behind the component's back. Only if SetLimits sends
    // the stored motor again can the kit return to 180 degrees per second, which is pi, and a
    // force of 7.
    hinge.GetKitJoint()->setMotor(kit::KitMotorDesc{});
    hinge.SetLimits(limits);
    EXPECT_NEAR(DescOf(hinge).revolute.motor.velTarget, kPi, 1e-6f);
    EXPECT_FLOAT_EQ(DescOf(hinge).revolute.motor.maxForce, 7.0f);

    hinge.SetUseLimits(true);
    hinge.SetUseSpring(true);
    // Limits and spring together make 5 and the motor adds 2. Turning the motor off again has to
    // leave the other two switches alone, so the value returns to 5.
    EXPECT_EQ(hinge.GetKitJoint()->getFlags(), 5u);
    hinge.SetUseMotor(true);
    EXPECT_EQ(hinge.GetKitJoint()->getFlags(), 7u);
    hinge.SetUseMotor(false);
    EXPECT_EQ(hinge.GetKitJoint()->getFlags(), 5u);
}

// A NaN bound is out of range: reported like any other, and its own side is left open (the lower
// at -360, the upper at 360) rather than NaN reaching the solver. The component keeps the NaN.
TEST_F(JointTest, NaNHingeLimitsOpenTheirSideWithTheRangeError)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float min, max;
        float low, high;  // expected kit values, in degrees
        int errors;
    };
    // The last case mixes both kinds of error: the NaN lower bound opens to -360 and the upper
    // bound of -400 is cut to -360, so the two limits meet at the same angle and two errors are
    // reported.
    const Case cases[] = {
        {nan, 30.0f, -360.0f, 30.0f, 1},
        {-30.0f, nan, -30.0f, 360.0f, 1},
        {nan, nan, -360.0f, 360.0f, 2},
        {nan, -400.0f, -360.0f, -360.0f, 2},
    };
    GameObject& bob = Pendulum(1.0f);
    HingeJoint& hinge = Get<HingeJoint>(bob);
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
        // Made anew for each case, so the error count starts from zero every time round.
        TestLogCapture log;
        JointLimits limits;
        limits.min = c.min;
        limits.max = c.max;
        hinge.SetLimits(limits);
        EXPECT_EQ(log.Count("Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees."), c.errors);
        const kit::KitJointDesc desc = DescOf(hinge);
        EXPECT_NEAR(desc.revolute.limit.low.value, c.low * kPi / 180.0f, 1e-5f);
        EXPECT_NEAR(desc.revolute.limit.high.value, c.high * kPi / 180.0f, 1e-5f);
        // NaN is unequal to itself, so the stored bounds are compared by whether they are NaN and
        // not by value.
        EXPECT_EQ(std::isnan(hinge.GetLimits().min), std::isnan(c.min));
        EXPECT_EQ(std::isnan(hinge.GetLimits().max), std::isnan(c.max));
    }

    // The kit joint made afresh from the stored NaN converts it the same way.
    JointLimits limits;
    limits.min = nan;
    limits.max = 45.0f;
    hinge.SetLimits(limits);
    // Deactivating drops the kit joint and activating builds one from the stored limits. That path
    // does not pass through SetLimits, so it has to convert the NaN on its own account.
    bob.Deactivate(0);
    bob.Activate();
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    EXPECT_NEAR(DescOf(hinge).revolute.limit.low.value, -2.0f * kPi, 1e-5f);
    EXPECT_NEAR(DescOf(hinge).revolute.limit.high.value, 45.0f * kPi / 180.0f, 1e-5f);
}

TEST_F(JointTest, PendulumSwingsWithThePhysicalPendulumsPeriod)
{
    const float length = 2.0f;
    GameObject& bob = Pendulum(length);
    Rigidbody& body = Get<Rigidbody>(bob);
    // Turning about a pivot 2 m above, the centre moves at 2 times the angular speed, so 0.3 m/s
    // goes with 0.15 rad/s. Setting both to match lets the hinge start without a correcting jolt.
    // The swing stays near 4 degrees, small enough for the small-angle period formula used below.
    const float speed = 0.3f;
    body.SetVelocity(Vector3f(speed, 0, 0));
    body.SetAngularVelocity(Vector3f(0, 0, speed / length));
    const double dt = time->GetFixedDeltaTime();
    HingeJoint& hinge = Get<HingeJoint>(bob);
    // Swinging towards +x turns it positively about the axis.
    Steps(5);
    EXPECT_GT(hinge.GetAngle(), 0.0f);
    std::vector<double> x;
    // One sample after each single step, so that neighbouring samples lie exactly the fixed time
    // step apart, as Periods assumes.
    for (int i = 0; i < 600; ++i)
    {
        Steps(1);
        x.push_back(bob.GetTransformPtr()->GetPosition().x);
    }
    // A solid sphere of radius 0.5 swinging about a pivot 2 above its centre.
    const std::vector<double> expected = RunNumpy("m, r, L, g = 1.0, 0.5, 2.0, 9.81\n"
                                                  "I = 0.4 * m * r * r + m * L * L\n"
                                                  "print(2 * np.pi * np.sqrt(I / (m * g * L)))\n");
    // The moment of inertia is 0.4 x 0.25 + 4 = 4.1 and m g L is 19.62, so the expected period is
    // about 2.87 s. Three measured periods need at least four upward crossings.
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
    // With the pivot 1 m up, 5 rad/s matches 5 m/s. The swing starts with 0.5 x 1.1 x 25 = 13.75
    // J, while lifting the bob to 90 degrees takes 9.81 J.
    Get<Rigidbody>(bob).SetAngularVelocity(Vector3f(0, 0, 5));
    float largest = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        Steps(1);
        largest = std::max(largest, std::fabs(hinge.GetAngle()));
    }
    // The upper bound grants the limit one degree of give. The lower bound shows that the bob
    // really got there and was stopped by the limit, not by lack of speed.
    EXPECT_LE(largest, 31.0f);
    EXPECT_GE(largest, 29.0f);
}

TEST_F(JointTest, MotorSpinsTheBodyAtItsTargetAndInactiveHingesReadZero)
{
    HingeJoint& hinge = Wheel(180.0f, false);
    GameObject& wheel = hinge.GetGameObject();
    Steps(50);
    // Within five percent of the target. The hinge reports degrees per second, the body radians
    // per second, so the same spin is checked once as 180 and once as pi.
    EXPECT_NEAR(hinge.GetVelocity(), 180.0f, 9.0f);
    // Positive about the axis.
    EXPECT_NEAR(Get<Rigidbody>(wheel).GetAngularVelocity().y, kPi, 0.05f * kPi);
    EXPECT_NE(hinge.GetAngle(), 0.0f);

    // With the object inactive there is no kit joint to ask, and the getters have to answer zero
    // instead of reading through a null pointer.
    wheel.Deactivate(0);
    EXPECT_EQ(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(hinge.GetVelocity(), 0.0f);
    EXPECT_EQ(hinge.GetAngle(), 0.0f);
}

// A script's value that is not finite never reaches the solver, where it spread to every body the
// joint held: the kit keeps what it had and reports the refusal.
TEST_F(JointTest, SettingsThatAreNotFiniteAreRefusedByTheKit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    HingeJoint& hinge = Wheel(180.0f, false);
    GameObject& slider = Make("Slider", {"BoxCollider", "Rigidbody", "ConfigurableJoint"}, Vector3f(3, 0, 0));
    ConfigurableJoint& configurable = Get<ConfigurableJoint>(slider);
    configurable.SetAngularXMotion(2);
    // The components refuse such values before they reach the kit; the kit's own refusal is for
    // every other caller of its joints.
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    ASSERT_NE(configurable.GetKitJoint(), nullptr);
    TestLogCapture log;
    // These calls go straight to the kit joints and so pass by the checks in the components. Each
    // descriptor has a single value that is not finite, and each refusal must be reported once.
    hinge.GetKitJoint()->setMotor(kit::KitMotorDesc{nan, 100.0f, false});
    hinge.GetKitJoint()->setSpring(kit::KitSpringDesc{infinity, 0.0f, 0.0f});
    configurable.GetKitJoint()->setDriveOrientation(kit::Quat{nan, 0.0f, 0.0f, 1.0f});
    configurable.GetKitJoint()->setDriveLinearVelocity(kit::Vec3{infinity, 0.0f, 0.0f});
    EXPECT_EQ(log.Count("Joint::setMotor: a value is not finite!"), 1);
    EXPECT_EQ(log.Count("Joint::setSpring: a value is not finite!"), 1);
    EXPECT_EQ(log.Count("Joint::setDriveOrientation: a value is not finite!"), 1);
    EXPECT_EQ(log.Count("Joint::setDriveLinearVelocity: a value is not finite!"), 1);
    // Both kit joints still hold what they had: the motor its 180 degrees per second and the drive
    // orientation its w of 1.
    EXPECT_NEAR(DescOf(hinge).revolute.motor.velTarget, kPi, 1e-5f);
    EXPECT_EQ(DescOf(configurable).d6.driveOrientation.w, 1.0f);
    // A NaN taken into the solver would show in the bodies only after some steps, so the scene
    // runs on before velocities and positions are tested, and the hinge must still turn at the
    // speed of its motor.
    Steps(20);
    for (GameObject* gameObject : {&hinge.GetGameObject(), &slider})
    {
        EXPECT_TRUE(IsFinite(Get<Rigidbody>(*gameObject).GetAngularVelocity())) << gameObject->GetName();
        EXPECT_TRUE(IsFinite(gameObject->GetTransformPtr()->GetPosition())) << gameObject->GetName();
    }
    EXPECT_NEAR(hinge.GetVelocity(), 180.0f, 9.0f);
}

// A script's value the kit would refuse was stored by the component while the kit kept its own;
// the kit joint built again from the stored values (the object deactivated and activated) was
// refused without a word and the joint was gone. Each kind refuses the value and keeps its own.
TEST_F(JointTest, ValuesThatAreNotFiniteAreRefusedSoTheJointIsBuiltAgain)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    // A case ties a component class to one of its setters. The lambdas capture nothing, so they
    // convert to plain function pointers, and each one casts to the class named in its own row: a
    // changed component name needs the matching cast, or the cast is undefined.
    struct Case
    {
        const char* component;
        const char* message;
        void (*set)(Joint&, float bad);
    };
    // Each row puts the bad value into one field and leaves finite values in the others, so the
    // refusal can only be due to that field. The message column is the name of the setting as it
    // appears in the log, which is not always prefixed by the component's own class: the anchor is
    // reported under Joint.
    const Case cases[] = {
        {"HingeJoint", "HingeJoint.motor", [](Joint& j, float bad) { static_cast<HingeJoint&>(j).SetMotor(JointMotor{bad, 10.0f, 0}); }},
        {"HingeJoint", "HingeJoint.spring", [](Joint& j, float bad) { static_cast<HingeJoint&>(j).SetSpring(JointSpring{1.0f, bad, 0.0f}); }},
        {"HingeJoint", "HingeJoint.limits", [](Joint& j, float bad) { static_cast<HingeJoint&>(j).SetLimits(JointLimits{-10.0f, bad, 0.0f, 10.0f, 0.0f, 0.0f}); }},
        {"HingeJoint", "Joint.anchor", [](Joint& j, float bad) { j.SetAnchor(Vector3f(0.0f, bad, 0.0f)); }},
        {"CharacterJoint", "CharacterJoint.swing1Limit", [](Joint& j, float bad) { static_cast<CharacterJoint&>(j).SetSwing1Limit(SoftJointLimit{bad, 0.0f, 0.0f, 0.0f}); }},
        {"CharacterJoint", "CharacterJoint.rotationDrive", [](Joint& j, float bad) { static_cast<CharacterJoint&>(j).SetRotationDrive(JointDrive{3, bad, 1.0f, 5.0f}); }},
        {"CharacterJoint", "CharacterJoint.swingAxis", [](Joint& j, float bad) { static_cast<CharacterJoint&>(j).SetSwingAxis(Vector3f(bad, 1.0f, 0.0f)); }},
        {"ConfigurableJoint", "ConfigurableJoint.linearLimit", [](Joint& j, float bad) { static_cast<ConfigurableJoint&>(j).SetLinearLimit(SoftJointLimit{1.0f, 0.0f, bad, 0.0f}); }},
        {"ConfigurableJoint", "ConfigurableJoint.slerpDrive", [](Joint& j, float bad) { static_cast<ConfigurableJoint&>(j).SetSlerpDrive(JointDrive{1, 1.0f, bad, 5.0f}); }},
        {"ConfigurableJoint", "ConfigurableJoint.projectionAngle", [](Joint& j, float bad) { static_cast<ConfigurableJoint&>(j).SetProjectionAngle(bad); }},
        {"ConfigurableJoint", "ConfigurableJoint.targetPosition", [](Joint& j, float bad) { static_cast<ConfigurableJoint&>(j).SetTargetPosition(Vector3f(0.0f, 0.0f, bad)); }},
    };
    for (const Case& c : cases)
        for (float bad : {nan, infinity, -infinity})
        {
            // Both infinities are reported with the same word, so the expected text depends only
            // on whether the value is NaN.
            const std::string name = std::string(c.message) + (std::isnan(bad) ? " NaN" : " infinite");
            GameObject& gameObject = Make(c.component, {"BoxCollider", "Rigidbody", c.component});
            Joint& joint = *gameObject.QueryComponent<Joint>();
            TestLogCapture log;
            c.set(joint, bad);
            EXPECT_EQ(log.Count(std::string("Attempt to set ") + c.message + " to " + (std::isnan(bad) ? "NaN" : "infinite") + " value ignored!"), 1) << name;
            // The kit's own message must stay away. It would mean that the component had passed
            // the value on and left the refusal to the kit.
            EXPECT_EQ(log.Count("a value is not finite"), 0) << name;
            // Refusing the value is only half of it. The joint is now rebuilt from what the
            // component stored, and a bad value kept there would leave the object without a kit
            // joint.
            gameObject.Deactivate(kNormalDeactivate);
            gameObject.Activate();
            EXPECT_NE(joint.GetKitJoint(), nullptr) << name << ": the stored value refused the rebuilt joint";
        }
    // A drive without a force limit, and a joint that never breaks, stay what they are.
    GameObject& free = Make("Free", {"BoxCollider", "Rigidbody", "ConfigurableJoint"});
    ConfigurableJoint& configurable = Get<ConfigurableJoint>(free);
    TestLogCapture log;
    // Infinity is a proper value in these two places, since it stands for having no limit, so it
    // is stored and read back unchanged. NaN is refused for a break limit all the same.
    configurable.SetXDrive(JointDrive{1, 1.0f, 0.0f, infinity});
    configurable.SetBreakForce(infinity);
    configurable.SetBreakTorque(nan);
    EXPECT_EQ(configurable.GetXDrive().maximumForce, infinity);
    EXPECT_EQ(configurable.GetBreakForce(), infinity);
    EXPECT_EQ(log.Count("Attempt to set Joint.breakTorque to NaN value ignored!"), 1);
    free.Deactivate(kNormalDeactivate);
    free.Activate();
    EXPECT_NE(configurable.GetKitJoint(), nullptr);
}

TEST_F(JointTest, FreeSpinningMotorNeverBrakes)
{
    // The body already turns at 2 pi rad/s, which is 360 degrees per second and four times the
    // motor's target. A motor that brakes would pull it down to 90; with free spin it has to be
    // left at 360.
    HingeJoint& hinge = Wheel(90.0f, true);
    Get<Rigidbody>(hinge.GetGameObject()).SetAngularVelocity(Vector3f(0, 2 * kPi, 0));
    Steps(20);
    EXPECT_NEAR(hinge.GetVelocity(), 360.0f, 1.0f);
}

TEST_F(JointTest, FixedJointHoldsTheRelativePose)
{
    GameObject& a = Make("A", {"BoxCollider", "Rigidbody", "FixedJoint"}, Vector3f(0, 0, 0));
    GameObject& b = Make("B", {"BoxCollider", "Rigidbody"}, Vector3f(1.5f, 0.5f, 0));
    for (GameObject* body : {&a, &b})
        Get<Rigidbody>(*body).SetUseGravity(false);
    // The bodies are connected when both stand where they should, because the pose held from then
    // on is the one they have at that moment. Until this call the joint ties the first body to the
    // world.
    Get<FixedJoint>(a).SetConnectedBody(&Get<Rigidbody>(b));
    ASSERT_NE(Get<FixedJoint>(a).GetKitJoint(), nullptr);
    EXPECT_EQ(Get<FixedJoint>(a).GetKitJoint()->getActor(1), Get<Rigidbody>(b).GetActor());
    Get<Rigidbody>(a).SetAngularVelocity(Vector3f(0.5f, 1.0f, 0.0f));
    Get<Rigidbody>(a).SetVelocity(Vector3f(0, 0, 1));
    const Transform& ta = *a.GetTransformPtr();
    const Transform& tb = *b.GetTransformPtr();
    // The second body's position seen from the first stays constant for a rigid pair, however the
    // pair moves and turns. Comparing world positions would measure the motion itself and not the
    // joint's error.
    const Vector3f localBefore = ta.InverseTransformPoint(tb.GetPosition());
    float drift = 0.0f;
    for (int i = 0; i < 500; ++i)
    {
        Steps(1);
        // Keeps the largest deviation of all steps, so a joint that gives way for a moment and
        // recovers is caught too.
        drift = std::max(drift, Magnitude(ta.InverseTransformPoint(tb.GetPosition()) - localBefore));
    }
    EXPECT_LT(drift, 1e-3f);
    // Only the first body was given a spin, so a turning second body shows that the joint passes
    // rotation on.
    EXPECT_GT(Magnitude(FromKit(Get<Rigidbody>(b).GetActor()->getAngularVelocity())), 0.1f);
}

TEST_F(JointTest, JointsBreakAboveTheirLimitsAndTellTheirObject)
{
    const float mass = 2.0f, g = 9.81f;
    GameObject& weak = Make("Weak", {"BoxCollider", "Rigidbody", "FixedJoint", "MessageRecorder"}, Vector3f(0, 0, 0));
    GameObject& strong = Make("Strong", {"BoxCollider", "Rigidbody", "FixedJoint", "MessageRecorder"}, Vector3f(5, 0, 0));
    Get<Rigidbody>(weak).SetMass(mass);
    Get<Rigidbody>(strong).SetMass(mass);
    // The weight is 2 x 9.81 = 19.62 N and the limit 90 percent of that, about 17.66 N, so merely
    // holding the body for one step is too much. The other joint gets an infinite limit, which
    // reaches the kit as the largest float, as does the torque limit that was never set.
    Get<FixedJoint>(weak).SetBreakForce(0.9f * mass * g);
    Get<FixedJoint>(strong).SetBreakForce(std::numeric_limits<float>::infinity());
    float force = 0, torque = 0;
    Get<FixedJoint>(strong).GetKitJoint()->getBreakable(force, torque);
    EXPECT_EQ(force, FLT_MAX);
    EXPECT_EQ(torque, FLT_MAX);

    Steps(1);
    EXPECT_EQ(weak.QueryComponent<Joint>(), nullptr);
    // The break is told to the object once, and the joint component is gone by the end of the
    // step.
    ASSERT_EQ(Recorder(weak).messages.size(), 1u);
    const std::string& message = Recorder(weak).messages[0];
    ASSERT_EQ(message.rfind("JointBreak ", 0), 0u) << message;
    // The prefix with its blank is 11 characters long, so the number starts at index 11. It is the
    // force at the break, expected within five percent of the weight.
    EXPECT_NEAR(std::stof(message.substr(11)), mass * g, 0.05f * mass * g);
    // Free of its joint, it falls.
    Steps(10);
    EXPECT_LT(weak.GetTransformPtr()->GetPosition().y, -0.1f);

    Steps(100);
    EXPECT_NE(strong.QueryComponent<Joint>(), nullptr);
    EXPECT_TRUE(Recorder(strong).messages.empty());
    EXPECT_NEAR(strong.GetTransformPtr()->GetPosition().y, 0.0f, 1e-2f);
    // The broken joint has left the kit scene as well, and the one that held is all that remains.
    EXPECT_EQ(GetDynamicsScene()->getNbJoints(), 1);
}

// Each break setter sends its own value (+infinity as the largest float) with the other limit as
// stored, not as the kit last had it.
TEST_F(JointTest, BreakSettersSendTheOtherLimitAsStored)
{
    GameObject& body = Make("Body", {"BoxCollider", "Rigidbody", "FixedJoint"});
    FixedJoint& joint = Get<FixedJoint>(body);
    ASSERT_NE(joint.GetKitJoint(), nullptr);
    const float inf = std::numeric_limits<float>::infinity();
    struct Step
    {
        bool force;
        float value, kitForce, kitTorque;
    };
    // The rows build on each other, so their order matters. After the first, force is still
    // unlimited and torque 50; the second sets force to infinity and must leave the 50 alone; the
    // third makes it 30 and 50; the last lifts the torque limit and must keep the 30.
    const Step steps[] = {{false, 50.0f, FLT_MAX, 50.0f}, {true, inf, FLT_MAX, 50.0f}, {true, 30.0f, 30.0f, 50.0f},
                          {false, inf, 30.0f, FLT_MAX}};
    for (const Step& step : steps)
    {
        if (step.force)
            joint.SetBreakForce(step.value);
        else
            joint.SetBreakTorque(step.value);
        float force = 0, torque = 0;
        joint.GetKitJoint()->getBreakable(force, torque);
        EXPECT_EQ(force, step.kitForce) << step.value;
        EXPECT_EQ(torque, step.kitTorque) << step.value;
    }
}

// A negative break limit broke a live joint at its first step (every force is above it), while a
// joint made with it was refused by the kit without a word: the setters refuse it and keep theirs.
TEST_F(JointTest, NegativeBreakLimitsAreRefusedAndTheJointHolds)
{
    const float inf = std::numeric_limits<float>::infinity();
    float x = 0.0f;
    for (bool force : {true, false})
        for (float bad : {-1.0f, -inf})
        {
            const std::string name = std::string(force ? "force " : "torque ") + std::to_string(bad);
            // The position moves on by 10 for each of the four bodies, so that they hang well
            // apart and do not touch each other.
            GameObject& hanging = Make("Hanging", {"BoxCollider", "Rigidbody", "FixedJoint", "MessageRecorder"}, Vector3f(x += 10.0f, 0, 0));
            FixedJoint& joint = Get<FixedJoint>(hanging);
            // Limits that the hanging body's load does not reach are set first. They are what a
            // refused value must leave in place, both in the component and in the kit.
            joint.SetBreakForce(500.0f);
            joint.SetBreakTorque(500.0f);
            TestLogCapture log;
            if (force)
                joint.SetBreakForce(bad);
            else
                joint.SetBreakTorque(bad);
            EXPECT_EQ(log.Count(std::string("Attempt to set Joint.") + (force ? "breakForce" : "breakTorque") + " to negative value ignored!"), 1)
                << name;
            EXPECT_EQ(joint.GetBreakForce(), 500.0f) << name;
            EXPECT_EQ(joint.GetBreakTorque(), 500.0f) << name;
            // If the negative limit had reached the live joint, any load at all would exceed it,
            // and the steps would bring a break message and remove the component.
            Steps(5);
            EXPECT_TRUE(Recorder(hanging).messages.empty()) << name << ": the joint broke";
            ASSERT_EQ(hanging.QueryComponent<Joint>(), &joint) << name;
            // The second way to fail: a negative limit that was stored would do no harm until the
            // joint is made again, when the kit would turn it down.
            hanging.Deactivate(kNormalDeactivate);
            hanging.Activate();
            EXPECT_NE(joint.GetKitJoint(), nullptr) << name << ": the rebuilt joint was refused";
        }
}

TEST_F(JointTest, AJointBreakHandlerMayNotDestroyImmediatelyButTheJointGoesAllTheSame)
{
    GameObject& weak = Make("Weak", {"BoxCollider", "Rigidbody", "FixedJoint", "MessageRecorder"});
    GameObject& bystander = Make("Bystander", {"BoxCollider"}, Vector3f(20, 0, 0));
    // A limit of 1 N is far below what holding the body takes, so the joint breaks in the first
    // step. The recorder then tries to destroy the other object from inside the break message.
    Get<FixedJoint>(weak).SetBreakForce(1.0f);
    Recorder(weak).destroyOnJointBreak = bystander.GetInstanceID();
    TestLogCapture log;
    Steps(1);
    ASSERT_EQ(Recorder(weak).messages.size(), 1u);
    EXPECT_EQ(log.Count("immediately is not permitted during physics trigger/contact"), 1);
    // The ID still leads to the same object, so the attempt was turned down and not merely
    // reported. The ban on immediate destruction also has to be lifted once the step is over, or
    // later clean-up would be refused.
    EXPECT_EQ(Object::IDToPointer(bystander.GetInstanceID()), &bystander);
    EXPECT_EQ(weak.QueryComponent<Joint>(), nullptr);
    EXPECT_FALSE(IsImmediateDestructionDisabled());
}

TEST_F(JointTest, RefusedDescriptorsLeaveNoKitJoint)
{
    GameObject& body = Make("Body", {"BoxCollider", "Rigidbody", "FixedJoint"});
    FixedJoint& joint = Get<FixedJoint>(body);
    // Zero passes the setter, which turns away negative values, but the kit accepts no joint with
    // it. The joint is taken down and made by hand here, and CreateJoint leaves a null pointer
    // instead of a joint. After the limit is raised the same call succeeds.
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
    // A null second actor stands for the world and is allowed, so here the NaN anchor alone is the
    // reason for the refusal. It is set back to zero before the first actor is cleared, which
    // keeps the causes apart.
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
    // Kinematic, so the body stays at its place while the hinge hangs from it and does not fall
    // along.
    Get<Rigidbody>(b).SetIsKinematic(true);
    HingeJoint& hinge = Get<HingeJoint>(a);
    hinge.SetConnectedBody(&Get<Rigidbody>(b));
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(hinge.GetKitJoint()->getActor(1), Get<Rigidbody>(b).GetActor());

    // The kit joint must not go on pointing at an actor that is leaving the scene. Slot 1 falls
    // back to null, the world, while the hinge keeps a live kit joint, and the steps that follow
    // run on it.
    b.Deactivate(0);
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(hinge.GetKitJoint()->getActor(1), nullptr);
    Steps(5);
    b.Activate();
    hinge.SetConnectedBody(&Get<Rigidbody>(b));
    EXPECT_EQ(hinge.GetKitJoint()->getActor(1), Get<Rigidbody>(b).GetActor());

    // Taken off the fixture's list before it is destroyed, so that the list keeps no pointer to a
    // dead object.
    objects.erase(std::find(objects.begin(), objects.end(), &b));
    DestroyObjectImmediate(&b);
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(hinge.GetKitJoint()->getActor(1), nullptr);
    Steps(5);
    // The reference holds an ID and not a bare pointer, so after the destruction it resolves to
    // null.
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
    // The stored minimum of 0.8 is now above the maximum of 0.5. The kit gets the smaller one as
    // its minimum, so the order of the two setter calls does not matter to it.
    EXPECT_EQ(DescOf(spring).distance.minDistance, 0.5f);
    EXPECT_EQ(DescOf(spring).distance.maxDistance, 0.8f);

    // Undamped, without gravity: the period of a mass on a spring.
    const float mass = 1.0f, k = 40.0f;
    Get<Rigidbody>(bob).SetUseGravity(false);
    Get<Rigidbody>(bob).SetMass(mass);
    spring.SetSpring(k);
    spring.SetDamper(0.0f);
    // With both distances at zero the spring pulls at any stretch. A gap between them would leave
    // a stretch without force, and the motion would no longer have the period of a simple spring.
    spring.SetMinDistance(0.0f);
    spring.SetMaxDistance(0.0f);
    // Let go 0.3 below the anchor, the bob swings through zero and back, and its height is the
    // signal that Periods reads. The expected period is 2 pi x sqrt(1 / 40), about 0.99 s.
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
    // This is critical damping, 2 x sqrt(40 x 1), about 12.65, so the bob settles without swinging
    // past its resting point.
    spring.SetDamper(2.0f * std::sqrt(k * mass));
    spring.SetMinDistance(d);
    spring.SetMaxDistance(d);
    // Position and velocity are reset so that nothing of the swing above is carried into this
    // part. It then sags by 9.81 / 40, about 0.245, and comes to rest near -0.745.
    bob.GetTransformPtr()->SetPosition(Vector3f(0, -d, 0));
    Get<Rigidbody>(bob).SetVelocity(Vector3f(0, 0, 0));
    Steps(500);
    EXPECT_NEAR(bob.GetTransformPtr()->GetPosition().y, -(d + mass * 9.81f / k), 2e-3f);
}

TEST_F(JointTest, NaNSpringValuesAreRefusedAndTheKitKeepsItsOwn)
{
    GameObject& bob = Make("Bob", {"SphereCollider", "Rigidbody", "SpringJoint"});
    SpringJoint& spring = Get<SpringJoint>(bob);
    ASSERT_NE(spring.GetKitJoint(), nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TestLogCapture log;
    spring.SetSpring(nan);
    spring.SetDamper(nan);
    spring.SetMinDistance(nan);
    spring.SetMaxDistance(nan);
    // The component still returns its defaults, and the descriptor below shows the same numbers in
    // the kit. Both sides are checked because a setter could refuse to store a value and yet pass
    // it on.
    EXPECT_EQ(spring.GetSpring(), 2.0f);
    EXPECT_EQ(spring.GetDamper(), 0.2f);
    EXPECT_EQ(spring.GetMinDistance(), 0.0f);
    EXPECT_EQ(spring.GetMaxDistance(), 0.5f);
    const kit::KitJointDesc desc = DescOf(spring);
    EXPECT_EQ(desc.distance.spring.spring, 2.0f);
    EXPECT_EQ(desc.distance.spring.damper, 0.2f);
    EXPECT_EQ(desc.distance.minDistance, 0.0f);
    EXPECT_EQ(desc.distance.maxDistance, 0.5f);
    for (const char* property : {"spring", "damper", "minDistance", "maxDistance"})
        EXPECT_EQ(log.Count(std::string("Attempt to set SpringJoint.") + property + " to NaN value ignored!"), 1) << property;
}

TEST_F(JointTest, SettersOnInactiveJointsOnlyStore)
{
    GameObject& bob = Make("Bob", {"SphereCollider", "Rigidbody", "SpringJoint"});
    GameObject& other = Make("Other", {"SphereCollider", "Rigidbody"}, Vector3f(0, 3, 0));
    bob.Deactivate(0);
    SpringJoint& spring = Get<SpringJoint>(bob);
    // There is no kit joint at this point, so the setters have nothing to pass their values to.
    // Activating builds one, and it must pick up all three settings from the component.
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
    // The pivot is at the bob's origin, and the other body stands 3 higher, so from there the
    // anchor lies at -3.
    EXPECT_NEAR(desc.localAnchor[1].y, -3.0f, 1e-6f);
}

// What a load awakes is checked first: a hinge stored joined to its own body joins it to the world
// (the kit refuses a joint of one body with itself), and a character joint's limits are clamped
// (twist -200 to -180, swing -10 to 0) before they reach the kit.
TEST_F(JointTest, LoadedJointsAreCheckedBeforeTheirKitJointIsMade)
{
    GameObject& body = Make("Body", {"BoxCollider", "Rigidbody", "HingeJoint"});
    HingeJoint& hinge = Get<HingeJoint>(body);
    // The setter stores the reference although the kit will not join a body to itself, so the
    // hinge is left without a kit joint until the load check clears the reference.
    hinge.SetConnectedBody(&Get<Rigidbody>(body));
    EXPECT_EQ(hinge.GetKitJoint(), nullptr);
    GameObject& limb = Make("Limb", {"BoxCollider", "Rigidbody", "CharacterJoint"}, Vector3f(3, 0, 0));
    CharacterJoint& character = Get<CharacterJoint>(limb);
    // The setters take these limits as they are, finite but out of range. The clamping is done by
    // the check that runs on load.
    character.SetLowTwistLimit(SoftJointLimit{-200.0f, 0.0f, 0.0f, 0.0f});
    character.SetSwing1Limit(SoftJointLimit{-10.0f, 0.0f, 0.0f, 0.0f});
    // Values that are not finite become 0 (a drive's force limit that is not a number none). The
    // setters refuse them, so they are written into the stored form, in place of marked values.
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    character.SetSwing2Limit(SoftJointLimit{11.5f, 0.8125f, 0.0f, 0.0f});
    StoreDamaged(character, {{11.5f, nan}, {0.8125f, infinity}});
    GameObject& slider = Make("Slider", {"BoxCollider", "Rigidbody", "ConfigurableJoint"}, Vector3f(-3, 0, 0));
    ConfigurableJoint& configurable = Get<ConfigurableJoint>(slider);
    // The marks are numbers that occur nowhere else in the stored form, so that StoreDamaged finds
    // one place for each.
    configurable.SetLinearLimit(SoftJointLimit{21.5f, 0.0f, 22.5f, 0.0f});
    configurable.SetXDrive(JointDrive{1, 23.5f, 24.5f, 25.5f});
    configurable.SetTargetRotation(Quaternionf(0.3125f, 0.0f, 0.0f, 1.0f));
    configurable.SetTargetVelocity(Vector3f(1.0f, 26.5f, 0.0f));
    StoreDamaged(configurable, {{21.5f, infinity}, {22.5f, nan}, {23.5f, nan}, {24.5f, -infinity}, {25.5f, nan}, {0.3125f, nan}, {26.5f, nan}});
    // Confirms that the damage arrived in the component; otherwise the checks after the load could
    // pass on values that had never been bad.
    ASSERT_TRUE(std::isnan(configurable.GetXDrive().maximumForce));

    // The queue wakes the three objects as a load from disk would, and this is where the check and
    // the making of the kit joint happen, in that order.
    AwakeFromLoadQueue queue(kMemSerializationTemp);
    queue.Add(hinge);
    queue.Add(character);
    queue.Add(configurable);
    queue.AwakeAll(kDidLoadFromDisk);

    EXPECT_EQ(character.GetSwing2Limit().limit, 0.0f);
    EXPECT_EQ(character.GetSwing2Limit().bounciness, 0.0f);
    EXPECT_EQ(configurable.GetLinearLimit().limit, 0.0f);
    EXPECT_EQ(configurable.GetLinearLimit().spring, 0.0f);
    EXPECT_EQ(configurable.GetXDrive().positionSpring, 0.0f);
    EXPECT_EQ(configurable.GetXDrive().positionDamper, 0.0f);
    // A force limit that is not a number becomes the largest float, that is no limit. Zero, which
    // the other damaged values turn into, would leave the drive without any force.
    EXPECT_EQ(configurable.GetXDrive().maximumForce, FLT_MAX);
    // Only the damaged part is replaced: the NaN in x becomes 0 and the w of 1 stays. The velocity
    // below likewise keeps its 1 in x while y turns to 0.
    EXPECT_EQ(configurable.GetTargetRotation(), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(configurable.GetTargetVelocity(), Vector3f(1.0f, 0.0f, 0.0f));

    EXPECT_EQ(hinge.GetConnectedBody().GetInstanceID(), 0);
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(DescOf(hinge).actor[1], nullptr);
    EXPECT_EQ(character.GetLowTwistLimit().limit, -180.0f);
    EXPECT_EQ(character.GetSwing1Limit().limit, 0.0f);
    ASSERT_NE(character.GetKitJoint(), nullptr);
    EXPECT_NEAR(DescOf(character).d6.twistLimit.low.value, -kPi, 1e-5f);
    EXPECT_NEAR(DescOf(character).d6.swing1Limit.value, 0.0f, 1e-6f);
}

TEST_F(JointTest, CharacterJointLimitsAndTargetsReachTheKit)
{
    GameObject& limb = Make("Limb", {"CapsuleCollider", "Rigidbody", "CharacterJoint"});
    CharacterJoint& joint = Get<CharacterJoint>(limb);
    EXPECT_EQ(joint.GetLowTwistLimit().limit, -20.0f);
    EXPECT_EQ(joint.GetHighTwistLimit().limit, 70.0f);
    EXPECT_EQ(joint.GetSwing1Limit().limit, 40.0f);
    EXPECT_EQ(joint.GetSwing2Limit().limit, 0.0f);
    EXPECT_EQ(joint.GetSwingAxis(), Vector3f(0, 1, 0));
    EXPECT_EQ(joint.GetRotationDrive().positionSpring, 50.0f);
    EXPECT_EQ(joint.GetRotationDrive().positionDamper, 5.0f);
    EXPECT_EQ(joint.GetRotationDrive().maximumForce, 20.0f);
    ASSERT_NE(joint.GetKitJoint(), nullptr);
    kit::KitJointDesc desc = DescOf(joint);
    EXPECT_EQ(desc.d6.xMotion, kit::kD6MotionLocked);
    EXPECT_EQ(desc.d6.twistMotion, kit::kD6MotionLimited);
    EXPECT_EQ(desc.d6.flags, unsigned(kit::kD6SlerpDrive));

    // The low limit is set above the high one. As with the hinge, the kit receives them in
    // ascending order, and bounce, spring and damper travel with their own angle: -30 keeps 0.4
    // and 5, and 60 keeps the damper of 3.
    joint.SetLowTwistLimit(SoftJointLimit{60.0f, 0.1f, 2.0f, 3.0f});
    joint.SetHighTwistLimit(SoftJointLimit{-30.0f, 0.4f, 5.0f, 6.0f});
    desc = DescOf(joint);
    EXPECT_NEAR(desc.d6.twistLimit.low.value, -30.0f * kPi / 180.0f, 1e-6f);
    EXPECT_FLOAT_EQ(desc.d6.twistLimit.low.restitution, 0.4f);
    EXPECT_FLOAT_EQ(desc.d6.twistLimit.low.spring, 5.0f);
    EXPECT_NEAR(desc.d6.twistLimit.high.value, 60.0f * kPi / 180.0f, 1e-6f);
    EXPECT_FLOAT_EQ(desc.d6.twistLimit.high.damping, 3.0f);

    // The drive reaches the kit with its mode.
    joint.SetRotationDrive(JointDrive{1, 10.0f, 1.0f, 30.0f});
    EXPECT_EQ(DescOf(joint).d6.slerpDrive.driveType, 1);
    // The single rotation drive of the component is handed to the swing drive as well as to the
    // slerp drive.
    EXPECT_EQ(DescOf(joint).d6.swingDrive.spring, 10.0f);

    struct Case
    {
        Quaternionf written, stored;
    };
    // A target rotation is stored at unit length. (0, 0, 3, 4) has length 5 and becomes (0, 0,
    // 0.6, 0.8). The zero quaternion has no direction to scale, so it turns into the identity.
    const Case cases[] = {{Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, 0, 1)},
                          {Quaternionf(0, 0, 0, 2), Quaternionf(0, 0, 0, 1)},
                          {Quaternionf(0, 0, 3, 4), Quaternionf(0, 0, 0.6f, 0.8f)}};
    for (const Case& c : cases)
    {
        joint.SetTargetRotation(c.written);
        EXPECT_NEAR(joint.GetTargetRotation().z, c.stored.z, 1e-6f);
        EXPECT_NEAR(joint.GetTargetRotation().w, c.stored.w, 1e-6f);
    }
    // Without a kit joint the target is dropped.
    limb.Deactivate(0);
    joint.SetTargetRotation(Quaternionf(1, 0, 0, 0));
    // The 0.6 comes from the last case above and shows that the call on the inactive object
    // changed nothing. This differs from the other settings, which are stored for the next
    // activation.
    EXPECT_NEAR(joint.GetTargetRotation().z, 0.6f, 1e-6f);
}

TEST_F(JointTest, ConfigurableJointSettingsReachTheKit)
{
    GameObject& body = Make("Body", {"BoxCollider", "Rigidbody", "ConfigurableJoint"});
    ConfigurableJoint& joint = Get<ConfigurableJoint>(body);
    ASSERT_NE(joint.GetKitJoint(), nullptr);
    kit::KitJointDesc desc = DescOf(joint);
    // The angle is 5 degrees, in radians.
    EXPECT_NEAR(desc.d6.projectionAngle, 0.0872665f, 1e-7f);
    EXPECT_FLOAT_EQ(desc.d6.projectionDistance, 0.1f);
    EXPECT_EQ(desc.d6.xDrive.forceLimit, FLT_MAX);
    EXPECT_EQ(desc.d6.swing2Motion, kit::kD6MotionFree);
    EXPECT_EQ(desc.d6.flags, 0u);
    // A mode of 7 sets the slerp flag and no other.
    joint.SetRotationDriveMode(7);
    EXPECT_EQ(DescOf(joint).d6.flags, unsigned(kit::kD6SlerpDrive));

    // Swapped bodies put the own body in slot 1; on an inactive object the flag is only stored.
    joint.SetSwapBodies(true);
    EXPECT_EQ(joint.GetKitJoint()->getActor(1), Get<Rigidbody>(body).GetActor());
    EXPECT_EQ(joint.GetKitJoint()->getActor(0), nullptr);
    body.Deactivate(0);
    // Both settings are changed while there is no kit joint, so the order of the actors and the
    // locked motion seen after activation must come from the stored values.
    joint.SetSwapBodies(false);
    joint.SetXMotion(0);
    EXPECT_EQ(joint.GetKitJoint(), nullptr);
    EXPECT_EQ(joint.GetXMotion(), 0);
    body.Activate();
    ASSERT_NE(joint.GetKitJoint(), nullptr);
    EXPECT_EQ(joint.GetKitJoint()->getActor(0), Get<Rigidbody>(body).GetActor());
    EXPECT_EQ(DescOf(joint).d6.xMotion, kit::kD6MotionLocked);
}

// A body turned 90 degrees about y (x goes to -z): its joint frames are derived locally or taken as
// world directions, and swapped bodies put the own body's frames in slot 1. Expected frames by hand.
TEST_F(JointTest, ConfigurableJointFramesFollowTheirSpaceAndSlotAndTargetsReachTheKit)
{
    GameObject& body = Make("Body", {"BoxCollider", "Rigidbody", "ConfigurableJoint"});
    ConfigurableJoint& joint = Get<ConfigurableJoint>(body);
    // The quaternion (0, sqrt(1/2), 0, sqrt(1/2)) is a turn of 90 degrees about y, since sine and
    // cosine of 45 degrees are both sqrt(1/2).
    const float half = std::sqrt(0.5f);
    body.GetTransformPtr()->SetRotation(Quaternionf(0.0f, half, 0.0f, half));
    joint.SetAxis(Vector3f(1.0f, 0.0f, 0.0f));
    joint.SetSecondaryAxis(Vector3f(0.0f, 1.0f, 0.0f));
    joint.SetAnchor(Vector3f(0.5f, 0.0f, 0.0f));
    ASSERT_NE(joint.GetKitJoint(), nullptr);
    const auto expectVector = [](const kit::Vec3& v, float x, float y, float z) {
        EXPECT_NEAR(v.x, x, 1e-5f);
        EXPECT_NEAR(v.y, y, 1e-5f);
        EXPECT_NEAR(v.z, z, 1e-5f);
    };
    struct Case
    {
        bool worldSpace, swap;
        float ownAxis[3], worldAxis[3];
    };
    // The axis is (1, 0, 0) throughout. Read in the body's space, the body sees it unchanged and
    // the world sees it turned to (0, 0, -1). Read in world space, the world sees it unchanged and
    // the body, turned back by 90 degrees, sees (0, 0, 1). Swapping changes the slots and not
    // these directions.
    const Case cases[] = {
        {false, false, {1, 0, 0}, {0, 0, -1}},
        {true, false, {0, 0, 1}, {1, 0, 0}},
        {true, true, {0, 0, 1}, {1, 0, 0}},
        {false, true, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "world space " << c.worldSpace << ", swapped " << c.swap);
        joint.SetConfiguredInWorldSpace(c.worldSpace);
        joint.SetSwapBodies(c.swap);
        ASSERT_NE(joint.GetKitJoint(), nullptr);
        const kit::KitJointDesc desc = DescOf(joint);
        // The expected values are listed by role, own body or world, and the slot for each role
        // follows from the swap flag, so the same comparisons serve all four cases.
        const int own = c.swap ? 1 : 0, world = 1 - own;
        EXPECT_EQ(desc.actor[own], Get<Rigidbody>(body).GetActor());
        EXPECT_EQ(desc.actor[world], nullptr);
        expectVector(desc.localAxis[own], c.ownAxis[0], c.ownAxis[1], c.ownAxis[2]);
        expectVector(desc.localAxis[world], c.worldAxis[0], c.worldAxis[1], c.worldAxis[2]);
        // The secondary axis lies along the axis of the turn, so it reads (0, 1, 0) from both
        // sides.
        expectVector(desc.localNormal[own], 0, 1, 0);
        expectVector(desc.localNormal[world], 0, 1, 0);
        // The anchor is always placed through the transform.
        expectVector(desc.localAnchor[own], 0.5f, 0, 0);
        // The local anchor (0.5, 0, 0) goes through the same turn as the axis and comes out as (0,
        // 0, -0.5) in the world, whichever space the axes are given in.
        expectVector(desc.localAnchor[world], 0, 0, -0.5f);
    }

    // Targets go to the kit as they are: the rotation is not normalised.
    joint.SetTargetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // A w of 2 must arrive as 2. The character joint would have scaled it to 1, so the two kinds
    // do not treat target rotations alike.
    joint.SetTargetRotation(Quaternionf(0.0f, 0.0f, 0.0f, 2.0f));
    joint.SetTargetVelocity(Vector3f(-1.0f, 0.0f, 4.0f));
    joint.SetTargetAngularVelocity(Vector3f(0.0f, 5.0f, 0.0f));
    SoftJointLimit low{60.0f, 0.25f, 1.0f, 2.0f}, high{-30.0f, 0.75f, 3.0f, 4.0f};
    joint.SetLowAngularXLimit(low);
    joint.SetHighAngularXLimit(high);
    const kit::KitJointDesc desc = DescOf(joint);
    expectVector(desc.d6.drivePosition, 1, 2, 3);
    EXPECT_EQ(desc.d6.driveOrientation.w, 2.0f);
    expectVector(desc.d6.driveLinearVelocity, -1, 0, 4);
    expectVector(desc.d6.driveAngularVelocity, 0, 5, 0);
    // The lower angle goes first, each with its own bounce, spring and damper.
    EXPECT_NEAR(desc.d6.twistLimit.low.value, -30.0f * kPi / 180.0f, 1e-6f);
    EXPECT_FLOAT_EQ(desc.d6.twistLimit.low.restitution, 0.75f);
    EXPECT_FLOAT_EQ(desc.d6.twistLimit.low.damping, 4.0f);
    EXPECT_NEAR(desc.d6.twistLimit.high.value, 60.0f * kPi / 180.0f, 1e-6f);
    EXPECT_FLOAT_EQ(desc.d6.twistLimit.high.spring, 1.0f);
}

TEST_F(JointTest, ConfigurableJointHangsAtItsLinearLimit)
{
    GameObject& body = Make("Body", {"SphereCollider", "Rigidbody", "ConfigurableJoint"});
    ConfigurableJoint& joint = Get<ConfigurableJoint>(body);
    // The setters share one signature, so their member pointers fit in one list. These five
    // motions are locked with 0, and y alone is left to move within the linear limit, so gravity
    // can only pull the body down to 0.5 below its start.
    for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetZMotion, &ConfigurableJoint::SetAngularXMotion,
                     &ConfigurableJoint::SetAngularYMotion, &ConfigurableJoint::SetAngularZMotion})
        (joint.*set)(0);
    joint.SetYMotion(1);
    joint.SetLinearLimit(SoftJointLimit{0.5f, 0.0f, 0.0f, 0.0f});
    Steps(100);
    // Hanging at -0.5 shows that the limit both let the body fall and caught it.
    EXPECT_NEAR(body.GetTransformPtr()->GetPosition().y, -0.5f, 0.01f);
    EXPECT_NEAR(body.GetTransformPtr()->GetPosition().x, 0.0f, 1e-3f);
}

TEST_F(JointTest, NewJointsAnchorAtTheTopOfTheirBox)
{
    Mesh& mesh = *static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The box runs from -1 to 1 in x and z and from 0 to 1 in y, so the middle of its top face is
    // (0, 1, 0), where the anchor is expected.
    const Vector3f corners[2] = {Vector3f(-1, 0, -1), Vector3f(1, 1, 1)};
    mesh.SetVertices(corners, 2);
    mesh.RecalculateBounds();
    GameObject& boxed = Make("Boxed", {"MeshFilter"});
    boxed.QueryComponent<MeshFilter>()->SetSharedMesh(&mesh);
    // The hinge is added after the mesh is set, since a new joint takes its anchor from the box
    // its object has at that time. The bare object below has no mesh, and its anchor stays at the
    // origin.
    AddComponentsByName(boxed, {"HingeJoint"});
    EXPECT_EQ(Get<HingeJoint>(boxed).GetAnchor(), Vector3f(0, 1, 0));
    // The kit's joint was made when the hinge was attached, before it knew its box: it pivots at
    // the fitted anchor too, on the body and on the world (the body stands at the origin).
    ASSERT_NE(Get<HingeJoint>(boxed).GetKitJoint(), nullptr);
    const kit::KitJointDesc desc = DescOf(Get<HingeJoint>(boxed));
    for (int slot : {0, 1})
    {
        EXPECT_FLOAT_EQ(desc.localAnchor[slot].x, 0.0f) << slot;
        EXPECT_FLOAT_EQ(desc.localAnchor[slot].y, 1.0f) << slot;
        EXPECT_FLOAT_EQ(desc.localAnchor[slot].z, 0.0f) << slot;
    }
    GameObject& bare = Make("Bare", {"HingeJoint"});
    EXPECT_EQ(Get<HingeJoint>(bare).GetAnchor(), Vector3f(0, 0, 0));
    EXPECT_EQ(Get<HingeJoint>(bare).GetAxis(), Vector3f(1, 0, 0));
    // The mesh was created by hand and never put on the fixture's list, so the test destroys it
    // itself.
    DestroyObjectImmediate(&mesh);
}

namespace
{
// One line per joint: the class, then bytes packed from the documented field orders. Component
// fields start with m_GameObject (none here); the connected body is instance 14.
const char* const kJointFixtures = R"(import struct
ref = lambda i: struct.pack('<ii', i, 0)
inf = float('inf')
head = ref(0) + ref(14)
v3 = lambda *v: struct.pack('<3f', *v)
soft = lambda *v: struct.pack('<4f', *v)
drive = lambda m, s, d, f: struct.pack('<i3f', m, s, d, f)
brk = struct.pack('<ff', 250, inf)
fixtures = [
    ('FixedJoint', head + brk),
    ('HingeJoint', head + v3(0, 1, 0) + v3(0, 0, 1) + struct.pack('<B3x', 1) + struct.pack('<3f', 2, 0.5, 45)
        + struct.pack('<B3x', 0) + struct.pack('<ffi', 90, 10, 1) + struct.pack('<B3x', 1) + struct.pack('<4f', -30, 60, 0.25, 0.5) + brk),
    ('SpringJoint', head + v3(0, 0.5, 0) + struct.pack('<4f', 3, 0.4, 0.1, 0.9) + brk),
    ('CharacterJoint', head + v3(0, 1, 0) + v3(1, 0, 0) + v3(0, 0, 1) + soft(-200, 0.1, 0, 0) + soft(70, 0, 0, 0)
        + soft(-10, 0, 0, 0) + soft(200, 0, 0, 0) + brk),
    ('ConfigurableJoint', head + v3(0, 1, 0) + v3(1, 0, 0) + v3(0, 1, 0) + struct.pack('<6i', 0, 1, 2, 0, 1, 2)
        + soft(0.5, 0, 0, 0) + soft(-20, 0, 0, 0) + soft(30, 0, 0, 0) + soft(40, 0, 0, 0) + soft(50, 0, 0, 0)
        + v3(1, 2, 3) + v3(4, 5, 6) + drive(1, 10, 1, 100) + drive(2, 0, 0, 5) + drive(3, 1, 1, 1)
        + struct.pack('<4f', 0, 0, 0, 1) + v3(7, 8, 9) + struct.pack('<i', 1) + drive(0, 0, 0, 0) + drive(1, 2, 3, 4) + drive(2, 5, 6, 7)
        + struct.pack('<iff', 1, 0.2, 10) + struct.pack('<BB2x', 1, 0) + brk),
]
for cls, data in fixtures:
    print(cls, data.hex())
)";
}

// A saved motor word other than 0 and 1 means free spin to the kit; a script reads the flag as the
// word's first byte, which for 256 is 0. Read, the word is 1 for both.
TEST_F(JointTest, ASavedNonzeroFreeSpinIsFreeSpinForScriptsToo)
{
    const std::string hex = RunPython(R"(import struct
ref = lambda i: struct.pack('<ii', i, 0)
data = (ref(0) + ref(14) + struct.pack('<3f', 0, 1, 0) + struct.pack('<3f', 0, 0, 1) + struct.pack('<B3x', 0)
        + struct.pack('<3f', 0, 0, 0) + struct.pack('<B3x', 1) + struct.pack('<ffi', 90, 10, 256)
        + struct.pack('<B3x', 0) + struct.pack('<4f', 0, 0, 0, 0) + struct.pack('<ff', 250, float('inf')))
print(data.hex())
)");
    // The motor word is 256, stored as the bytes 0, 1, 0, 0. It is nonzero as a whole, but its
    // first byte is zero, so a reader of that byte alone would see free spin switched off.
    const std::vector<UInt8> bytes = HexBytes(hex);
    ASSERT_FALSE(bytes.empty());
    HingeJoint* hinge =
        static_cast<HingeJoint*>(Object::CreateInstanceOfClass(HingeJoint::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    DynamicArray<UInt8> input(kMemDefault);
    input.assign(bytes.begin(), bytes.end());
    ReadObjectFromVector(*hinge, input, 0);
    EXPECT_TRUE(hinge->GetUseMotor());
    EXPECT_EQ(hinge->GetMotor().force, 10.0f);
    EXPECT_EQ(hinge->GetMotor().freeSpin, 1);
    UInt8 managedFlag = 0;
    // Copies the first byte alone, as a script reads the flag. It can be 1 only if the word was
    // brought to 1 on reading, which on a little-endian machine puts the 1 into this byte.
    std::memcpy(&managedFlag, &hinge->GetMotor().freeSpin, 1);
    EXPECT_EQ(managedFlag, 1);
    DeleteObject(hinge);
}

TEST_F(JointTest, SerializedFormsReadAndRewriteByteIdentical)
{
    // Each output line holds a class name and one unbroken run of hex digits, so two extractions
    // split on white space read one joint.
    std::istringstream lines(RunPython(kJointFixtures));
    int seen = 0;
    for (std::string className, hex; lines >> className >> hex; ++seen)
    {
        // The comparison of the bytes is done before the checks below, because CheckConsistency
        // changes the limits of the character joint and a form written after it would no longer
        // match.
        Object* object = ReadAndRewrite(className, HexBytes(hex));
        ASSERT_NE(object, nullptr);

        Joint& joint = *static_cast<Joint*>(object);
        EXPECT_EQ(joint.GetConnectedBody().GetInstanceID(), 14) << className;
        EXPECT_EQ(joint.GetBreakForce(), 250.0f) << className;
        // The largest float is what the kit is given for an unlimited torque; the stored form
        // keeps the infinity itself.
        EXPECT_TRUE(std::isinf(joint.GetBreakTorque())) << className;
        if (className == "FixedJoint")
        {
            // Anchor and axis are not saved for a fixed joint.
            EXPECT_EQ(joint.GetAnchor(), Vector3f(0, 0, 0));
            EXPECT_EQ(joint.GetAxis(), Vector3f(1, 0, 0));
        }
        else if (className == "HingeJoint")
        {
            HingeJoint& hinge = static_cast<HingeJoint&>(joint);
            EXPECT_TRUE(hinge.GetUseSpring());
            EXPECT_FALSE(hinge.GetUseMotor());
            EXPECT_EQ(hinge.GetMotor().freeSpin, 1);
            EXPECT_EQ(hinge.GetLimits().max, 60.0f);
            EXPECT_EQ(hinge.GetLimits().minBounce, 0.25f);
            EXPECT_EQ(hinge.GetAxis(), Vector3f(0, 0, 1));
        }
        else if (className == "SpringJoint")
        {
            SpringJoint& spring = static_cast<SpringJoint&>(joint);
            EXPECT_EQ(spring.GetSpring(), 3.0f);
            EXPECT_EQ(spring.GetMaxDistance(), 0.9f);
        }
        else if (className == "CharacterJoint")
        {
            CharacterJoint& character = static_cast<CharacterJoint&>(joint);
            EXPECT_EQ(character.GetSwingAxis(), Vector3f(0, 0, 1));
            // A loaded joint starts with the reset drive.
            EXPECT_EQ(character.GetRotationDrive().positionSpring, 50.0f);
            // The stored limits of -200, -10 and 200 are left alone by the reading and clamped
            // only by this call: twist to -180, the first swing to 0 and the second to 180.
            character.CheckConsistency();
            EXPECT_EQ(character.GetLowTwistLimit().limit, -180.0f);
            EXPECT_EQ(character.GetSwing1Limit().limit, 0.0f);
            EXPECT_EQ(character.GetSwing2Limit().limit, 180.0f);
        }
        else if (className == "ConfigurableJoint")
        {
            ConfigurableJoint& configurable = static_cast<ConfigurableJoint&>(joint);
            // The six motions are stored as 0, 1, 2, 0, 1, 2, so the last, the angular z motion,
            // is 2. Checking late fields such as this one, the slerp drive and the two flags would
            // show a slip in the field order before them.
            EXPECT_EQ(configurable.GetAngularZMotion(), 2);
            EXPECT_EQ(configurable.GetTargetVelocity(), Vector3f(4, 5, 6));
            EXPECT_EQ(configurable.GetYDrive().mode, 2);
            EXPECT_EQ(configurable.GetSlerpDrive().maximumForce, 7.0f);
            EXPECT_EQ(configurable.GetRotationDriveMode(), 1);
            EXPECT_EQ(configurable.GetProjectionAngle(), 10.0f);
            EXPECT_TRUE(configurable.GetConfiguredInWorldSpace());
            EXPECT_FALSE(configurable.GetSwapBodies());
        }
        DeleteObject(object);
    }
    // If the script printed nothing, the loop would not run and no check in it could fail, so the
    // number of joints read is checked too.
    EXPECT_EQ(seen, 5);
}
