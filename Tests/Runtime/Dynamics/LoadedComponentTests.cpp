// What a load hands to the awake queue from damaged files: a rigidbody on a game object that has
// no Transform is refused with an error instead of being awakened onto a null Transform, and
// scripts never reach it; values a damaged file holds are checked before they reach the kit.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>

#include "Platform/PhysicsKit/KitJoint.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

TEST_F(PhysicsTest, ALoadedComponentWhoseGameObjectHasNoTransformIsNotAwakenedNorHandedToScripts)
{
    GameObject& gameObject = CreateGameObject("Loose", {});
    objects.push_back(&gameObject);
    Rigidbody* body =
        static_cast<Rigidbody*>(Object::CreateInstanceOfClass(Rigidbody::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    body->ResetToDefaults();
    gameObject.AppendComponentNoAwake(body);
    ASSERT_EQ(gameObject.GetTransformPtr(), nullptr);

    AwakeFromLoadQueue queue(kMemSerializationTemp);
    queue.Add(gameObject);
    queue.Add(*body);
    TestLogCapture log;
    queue.AwakeAll(kDidLoadFromDisk);
    EXPECT_EQ(log.Count("A component whose game object has no Transform is not loaded"), 1u);
    EXPECT_TRUE(body->IsRefusedByLoad());

    // A script's field naming it, or a wrapper made for it before, gives null: an internal call
    // on it raises the managed null reference instead of reading the absent game object (a
    // damaged lane level crashed a script reading Rigidbody.position).
    EXPECT_EQ(GetManagedWrapper(body), nullptr);
    ManagedObjectRecord wrapper;
    std::memset(&wrapper, 0, sizeof(wrapper));
    wrapper.instanceID = body->GetInstanceID();
    MonoObject* named = &wrapper.header;
    EXPECT_EQ(ManagedWrapperToNative<Rigidbody>(named), nullptr);
    EXPECT_EQ(ResolveManagedWrapper(named), nullptr);
    wrapper.cachedPtr = body;
    EXPECT_EQ(ManagedWrapperToNative<Rigidbody>(named), nullptr);
    EXPECT_EQ(ResolveManagedWrapper(named), nullptr);
    EXPECT_TRUE(CompareBaseObjects(named, nullptr));
    wrapper.cachedPtr = nullptr;
}

// Rigid bodies wake before transforms; one whose transform's fathers form a cycle read its world
// pose up that cycle for ever. The queue breaks the cycle before any awake.
TEST_F(PhysicsTest, ALoadedParentCycleIsBrokenBeforeARigidbodyReadsItsPose)
{
    GameObject& ball = CreateGameObject("Ball", {"Transform", "Rigidbody"});
    objects.push_back(&ball);
    GameObject& holder = CreateGameObject("Holder", {"Transform"});
    objects.push_back(&holder);
    Transform& ballTransform = *ball.GetTransformPtr();
    Transform& holderTransform = *holder.GetTransformPtr();
    // As a damaged file links them: each the other's father, neither in the other's children.
    ballTransform.SetParentInternal(&holderTransform);
    holderTransform.SetParentInternal(&ballTransform);

    AwakeFromLoadQueue queue(kMemSerializationTemp);
    for (GameObject* gameObject : {&ball, &holder})
    {
        queue.Add(*gameObject);
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            queue.Add(gameObject->GetComponentAtIndex(i));
    }
    TestLogCapture log;
    queue.AwakeAll(kDidLoadFromDisk);
    EXPECT_EQ(log.Count("Transform hierarchy is cyclic"), 1u);
    EXPECT_NE(ballTransform.GetParent() == nullptr, holderTransform.GetParent() == nullptr);
    Transform& child = ballTransform.GetParent() != nullptr ? ballTransform : holderTransform;
    EXPECT_EQ(child.GetParent()->GetChildCount(), 1);
    // The child goes with its parent.
    objects.erase(std::find(objects.begin(), objects.end(), child.GetGameObjectPtr()));
}

namespace
{
// A fixture script lists (class name, bytes) in `fixtures`, packed by Python's struct from the
// classes' field orders, with nan, inf and ref (a persistent reference) at hand.
const char* const kFixturePrologue = R"(import struct
nan, inf = float('nan'), float('inf')
ref = lambda i: struct.pack('<ii', i, 0)
)";
const char* const kFixtureEpilogue = R"(
for cls, data in fixtures:
    print(cls, data.hex())
)";

// Each object a fixture script packs, read (null for a class that could not be read).
std::map<std::string, Object*> ReadFixtures(const char* fixtures)
{
    std::istringstream lines(RunPython(std::string(kFixturePrologue) + fixtures + kFixtureEpilogue));
    std::map<std::string, Object*> read;
    for (std::string className, hex; lines >> className >> hex;)
        read[className] = ReadAndRewrite(className, HexBytes(hex));
    return read;
}

// Damaged stored components: each starts with m_GameObject (none: the test attaches the
// component); joints go on with m_ConnectedBody.
const char* const kDamagedComponents = R"(flag = lambda b: struct.pack('<B3x', b)
fixtures = [
    # mass, drag, angular drag, gravity, kinematic, interpolate, align, constraints, detection
    ('Rigidbody', ref(0) + struct.pack('<3fBBBx2i', -3, -5, nan, 0, 0, 0, 0, 0)),
    # anchor, axis; spring (spring, damper, target); motor (velocity, force, free spin);
    # limits (min, max, min bounce, max bounce); break force and torque
    ('HingeJoint', ref(0) + ref(0) + struct.pack('<3f3f', 0, 0, 0, 1, 0, 0) + flag(1) + struct.pack('<3f', nan, 1, inf)
        + flag(1) + struct.pack('<ffi', inf, 10, 0) + flag(1) + struct.pack('<4f', nan, 30, nan, 0) + struct.pack('<ff', nan, inf)),
    # anchor; spring, damper, min distance, max distance; break force and torque
    ('SpringJoint', ref(0) + ref(0) + struct.pack('<3f', 0, 0, 0) + struct.pack('<4f', nan, -inf, 0, inf) + struct.pack('<ff', inf, nan)),
    # enabled; bending, stretching, damping, thickness, gravity, self collision, align, external
    # and random accelerations; mesh; friction, density, pressure, collision response, attachment
    # tear factor, attachment response, tear factor; no attachments
    ('InteractiveCloth', ref(0) + flag(1) + struct.pack('<4fBB2x3f3f', 5, 0, nan, -1, 1, 0, 0, nan, 0, inf, 0, 0)
        + ref(0) + struct.pack('<7f', 2, 0, -1, nan, 0.5, 0.2, 0) + struct.pack('<i', 0)),
    # name; dynamic and static friction, bounciness, friction and bounce combine, friction
    # direction 2, dynamic and static friction 2
    ('PhysicMaterial', struct.pack('<i3sx', 3, b'Ice') + struct.pack('<3f2i3f2f', nan, inf, 0, 0, 0, nan, 1, 0, -inf, nan)),
])";
}

// Each class checks what it read before its kit object is made of it: a body's mass is repaired as
// its check says and a negative drag no longer speeds it up; a joint's values that are not finite
// (which the kit refused, leaving the joint undone, or spread through its solver) become sound;
// a cloth's go through its setters' checks with their messages.
TEST_F(PhysicsTest, DamagedStoredValuesAreCheckedBeforeTheyReachTheKit)
{
    std::map<std::string, Object*> read = ReadFixtures(kDamagedComponents);
    ASSERT_EQ(read.size(), 5u) << "python3 did not run";
    for (const auto& [className, object] : read)
        ASSERT_NE(object, nullptr) << className;

    GameObject& ball = Make("Ball", {"SphereCollider"}, Vector3f(0, 10, 0));
    Rigidbody& body = *static_cast<Rigidbody*>(read["Rigidbody"]);
    ball.AppendComponentNoAwake(&body);
    GameObject& door = Make("Door", {"BoxCollider", "Rigidbody"}, Vector3f(5, 0, 0));
    HingeJoint& hinge = *static_cast<HingeJoint*>(read["HingeJoint"]);
    door.AppendComponentNoAwake(&hinge);
    GameObject& weight = Make("Weight", {"BoxCollider", "Rigidbody"}, Vector3f(-5, 0, 0));
    SpringJoint& spring = *static_cast<SpringJoint*>(read["SpringJoint"]);
    weight.AppendComponentNoAwake(&spring);
    GameObject& sheet = Make("Sheet", {});
    InteractiveCloth& cloth = *static_cast<InteractiveCloth*>(read["InteractiveCloth"]);
    sheet.AppendComponentNoAwake(&cloth);

    AwakeFromLoadQueue queue(kMemSerializationTemp);
    for (Object* object : {static_cast<Object*>(&body), static_cast<Object*>(&hinge), static_cast<Object*>(&spring),
                           static_cast<Object*>(&cloth), read["PhysicMaterial"]})
        queue.Add(*object);
    TestLogCapture log;
    queue.AwakeAll(kDidLoadFromDisk);

    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(body.GetMass(), 1e-7f);
    EXPECT_EQ(body.GetDrag(), 0.0f);
    EXPECT_EQ(body.GetAngularDrag(), 0.0f);
    body.SetUseGravity(false);
    body.SetVelocity(Vector3f(1, 0, 0));
    Steps(10);
    EXPECT_LE(Magnitude(body.GetVelocity()), 1.0f) << "no step may speed the body up";

    EXPECT_EQ(hinge.GetSpring().spring, 0.0f);
    EXPECT_EQ(hinge.GetSpring().damper, 1.0f);
    EXPECT_EQ(hinge.GetSpring().targetPosition, 0.0f);
    EXPECT_EQ(hinge.GetMotor().targetVelocity, 0.0f);
    EXPECT_EQ(hinge.GetMotor().force, 10.0f);
    // A limit that is not a number opens its side, as a script's does.
    EXPECT_TRUE(std::isnan(hinge.GetLimits().min));
    EXPECT_EQ(hinge.GetLimits().minBounce, 0.0f);
    EXPECT_EQ(hinge.GetBreakForce(), infinity);
    EXPECT_EQ(hinge.GetBreakTorque(), infinity);
    ASSERT_NE(hinge.GetKitJoint(), nullptr) << "a break force that is not a number refused the joint";
    kit::KitJointDesc desc;
    hinge.GetKitJoint()->saveToDesc(desc);
    EXPECT_NEAR(desc.revolute.limit.low.value, -2.0f * 3.14159265f, 1e-5f);
    EXPECT_NEAR(desc.revolute.limit.high.value, 30.0f * 3.14159265f / 180.0f, 1e-5f);
    EXPECT_EQ(desc.revolute.limit.low.restitution, 0.0f);

    EXPECT_EQ(spring.GetSpring(), 2.0f);
    EXPECT_EQ(spring.GetDamper(), 0.2f);
    EXPECT_EQ(spring.GetMinDistance(), 0.0f);
    EXPECT_EQ(spring.GetMaxDistance(), 0.5f);
    EXPECT_EQ(spring.GetBreakTorque(), infinity);
    EXPECT_NE(spring.GetKitJoint(), nullptr) << "an infinite distance refused the joint";
    Steps(20);
    for (GameObject* gameObject : {&door, &weight})
        EXPECT_TRUE(IsFinite(Get<Rigidbody>(*gameObject).GetVelocity())) << gameObject->GetName();

    EXPECT_EQ(cloth.GetBendingStiffness(), 1.0f);
    EXPECT_EQ(cloth.GetStretchingStiffness(), 0.0f);
    EXPECT_EQ(cloth.GetDamping(), 0.0f);
    EXPECT_EQ(cloth.GetThickness(), 0.0f);
    EXPECT_EQ(cloth.GetExternalAcceleration(), Vector3f(0, 0, 0));
    EXPECT_EQ(cloth.GetRandomAcceleration(), Vector3f(0, 0, 0));
    EXPECT_EQ(cloth.GetDensity(), 0.0f);
    EXPECT_EQ(cloth.GetPressure(), 0.0f);
    EXPECT_EQ(cloth.GetCollisionResponse(), 0.0f);
    EXPECT_EQ(cloth.GetFriction(), 1.0f);
    // Thickness, stretching stiffness and density; bending stiffness and friction; damping,
    // pressure and collision response.
    EXPECT_EQ(log.Count("value must be greater than 0"), 3);
    EXPECT_EQ(log.Count("value must be smaller than or equal to 1"), 2);
    EXPECT_EQ(log.Count("value must be greater than or equal to 0"), 3);

    // Friction that is not finite takes the default it was read over; a direction that is not
    // finite is none (the kit used a NaN friction as none, an infinite one as a surface that holds).
    PhysicMaterial& ice = *static_cast<PhysicMaterial*>(read["PhysicMaterial"]);
    EXPECT_EQ(ice.GetDynamicFriction(), 0.4f);
    EXPECT_EQ(ice.GetStaticFriction(), 0.4f);
    EXPECT_EQ(ice.GetFrictionDirection2(), Vector3f(0, 0, 0));
    EXPECT_EQ(ice.GetDynamicFriction2(), 0.0f);
    EXPECT_EQ(ice.GetStaticFriction2(), 0.0f);
    ASSERT_NE(ice.GetKitMaterial(), nullptr);
    const kit::KitMaterialDesc& material = ice.GetKitMaterial()->desc;
    for (float value : {material.dynamicFriction, material.staticFriction, material.dynamicFrictionV, material.staticFrictionV,
                        material.dirOfAnisotropy.x, material.dirOfAnisotropy.y, material.dirOfAnisotropy.z})
        EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(material.flags & kit::kMaterialAnisotropic, 0u);
    DestroyObjectImmediate(&ice);
}

namespace
{
// Stored colliders, a character controller and a joint with values no setter stores: a collider
// starts with m_GameObject, m_Material, trigger and enabled flags.
const char* const kDamagedShapes = R"(collider = ref(0) + ref(0) + struct.pack('<BB2x', 0, 1)
fixtures = [
    # size, centre
    ('BoxCollider', collider + struct.pack('<3f3f', nan, 2, inf, 0, -inf, 4)),
    # radius, centre
    ('SphereCollider', collider + struct.pack('<f3f', nan, nan, 1, 0)),
    # radius, height, direction, centre
    ('CapsuleCollider', collider + struct.pack('<ffi3f', inf, nan, 1, 0, 0, inf)),
    # height, radius, slope limit, step offset, skin width, min move distance, centre
    ('CharacterController', ref(0) + struct.pack('<6f3f', nan, inf, nan, -inf, nan, inf, nan, 0, 0)),
    # connected body; break force and torque
    ('FixedJoint', ref(0) + ref(0) + struct.pack('<ff', -5, -inf)),
])";
}

// A stored size, radius, height or centre that is not finite made the kit refuse the shape ("illegal
// parameters") and the object had no collider, or gave it the smallest capsule; a controller's
// centre left no kit controller. Each takes its default on load, the sound values are kept. A
// negative break limit, refused by the kit, left the joint unmade: it never breaks, as the default.
TEST_F(PhysicsTest, DamagedStoredShapesAreRepairedBeforeTheKitMakesThem)
{
    std::map<std::string, Object*> read = ReadFixtures(kDamagedShapes);
    ASSERT_EQ(read.size(), 5u) << "python3 did not run";
    for (const auto& [className, object] : read)
        ASSERT_NE(object, nullptr) << className;

    AwakeFromLoadQueue queue(kMemSerializationTemp);
    float x = 0.0f;
    for (const char* className : {"BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterController"})
    {
        GameObject& owner = Make(className, {}, Vector3f(x += 10.0f, 0, 0));
        owner.AppendComponentNoAwake(static_cast<Component*>(read[className]));
        queue.Add(*read[className]);
    }
    GameObject& hanging = Make("Hanging", {"BoxCollider", "Rigidbody", "MessageRecorder"}, Vector3f(-10, 0, 0));
    FixedJoint& joint = *static_cast<FixedJoint*>(read["FixedJoint"]);
    hanging.AppendComponentNoAwake(&joint);
    queue.Add(joint);
    TestLogCapture log;
    queue.AwakeAll(kDidLoadFromDisk);
    EXPECT_EQ(log.Count("illegal parameters"), 0);

    BoxCollider& box = *static_cast<BoxCollider*>(read["BoxCollider"]);
    EXPECT_EQ(box.GetSize(), Vector3f(1, 2, 1));
    EXPECT_EQ(box.GetCenter(), Vector3f(0, 0, 4));
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_FLOAT_EQ(box.GetShape()->getDimensions().y, 1.0f);

    SphereCollider& sphere = *static_cast<SphereCollider*>(read["SphereCollider"]);
    EXPECT_EQ(sphere.GetRadius(), 0.5f);
    EXPECT_EQ(sphere.GetCenter(), Vector3f(0, 1, 0));
    ASSERT_NE(sphere.GetShape(), nullptr);
    EXPECT_FLOAT_EQ(sphere.GetShape()->getRadius(), 0.5f);

    CapsuleCollider& capsule = *static_cast<CapsuleCollider*>(read["CapsuleCollider"]);
    EXPECT_EQ(capsule.GetRadius(), 0.5f);
    EXPECT_EQ(capsule.GetHeight(), 1.0f);
    EXPECT_EQ(capsule.GetCenter(), Vector3f(0, 0, 0));
    ASSERT_NE(capsule.GetShape(), nullptr);
    EXPECT_FLOAT_EQ(capsule.GetShape()->getRadius(), 0.5f);

    CharacterController& controller = *static_cast<CharacterController*>(read["CharacterController"]);
    EXPECT_EQ(controller.GetHeight(), 2.0f);
    EXPECT_EQ(controller.GetRadius(), 0.3f);
    EXPECT_EQ(controller.GetSlopeLimit(), 45.0f);
    EXPECT_EQ(controller.GetStepOffset(), 0.3f);
    EXPECT_EQ(controller.GetCenter(), Vector3f(0, 0, 0));
    ASSERT_NE(controller.GetKitController(), nullptr) << "a centre that is not finite left no kit controller";
    controller.Move(Vector3f(0, -1, 0));
    EXPECT_TRUE(IsFinite(controller.GetGameObject().GetTransformPtr()->GetPosition()));

    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(joint.GetBreakForce(), infinity);
    EXPECT_EQ(joint.GetBreakTorque(), infinity);
    ASSERT_NE(joint.GetKitJoint(), nullptr) << "a negative break limit refused the joint";
    Steps(5);
    EXPECT_TRUE(Recorder(hanging).messages.empty());
}

namespace
{
// A raycast collider (collider fields, centre, length) and a wheel (m_GameObject; centre, radius,
// suspension distance, spring (spring, damper, target), mass, forward and sideways curves
// (extremum slip and value, asymptote slip and value, stiffness), enabled) with values no setter
// stores.
const char* const kDamagedFeelers = R"(collider = ref(0) + ref(0) + struct.pack('<BB2x', 0, 1)
fixtures = [
    ('RaycastCollider', collider + struct.pack('<3ff', 0, nan, 0, inf)),
    ('WheelCollider', ref(0) + struct.pack('<3fff', nan, 0, 0, 0.4, inf) + struct.pack('<3ff', 1000, nan, 0, inf)
        + struct.pack('<5f', 1, nan, 2, 10000, 1) + struct.pack('<5f', 1, 20000, inf, 10000, 1) + struct.pack('<B3x', 1)),
])";
}

// A stored raycast collider's length or centre that is not finite made the kit refuse its capsule,
// a wheel's the wheel. Each takes its default on load; the sound values are kept.
TEST_F(PhysicsTest, DamagedStoredRaycastAndWheelCollidersAreRepairedBeforeTheKitMakesThem)
{
    std::map<std::string, Object*> read = ReadFixtures(kDamagedFeelers);
    ASSERT_EQ(read.size(), 2u) << "python3 did not run";
    for (const auto& [className, object] : read)
        ASSERT_NE(object, nullptr) << className;

    GameObject& feeler = Make("Feeler", {"Rigidbody"}, Vector3f(-10, 5, 0));
    GameObject& car = Make("Car", {"Rigidbody"}, Vector3f(10, 5, 0));
    AwakeFromLoadQueue queue(kMemSerializationTemp);
    feeler.AppendComponentNoAwake(static_cast<Component*>(read["RaycastCollider"]));
    car.AppendComponentNoAwake(static_cast<Component*>(read["WheelCollider"]));
    queue.Add(*read["RaycastCollider"]);
    queue.Add(*read["WheelCollider"]);
    TestLogCapture log;
    queue.AwakeAll(kDidLoadFromDisk);
    EXPECT_EQ(log.Count("illegal parameters"), 0);

    RaycastCollider& ray = *static_cast<RaycastCollider*>(read["RaycastCollider"]);
    EXPECT_EQ(ray.GetLength(), 1.0f);
    EXPECT_EQ(ray.GetCenter(), Vector3f(0, 0, 0));
    EXPECT_NE(ray.GetShape(), nullptr);

    WheelCollider& wheel = *static_cast<WheelCollider*>(read["WheelCollider"]);
    EXPECT_EQ(wheel.GetCenter(), Vector3f(0, 0, 0));
    EXPECT_EQ(wheel.GetRadius(), 0.4f);
    EXPECT_EQ(wheel.GetSuspensionDistance(), 0.1f);
    EXPECT_EQ(wheel.GetSuspensionSpring().spring, 1000.0f);
    EXPECT_EQ(wheel.GetSuspensionSpring().damper, 0.0f);
    EXPECT_EQ(wheel.GetMass(), 1.0f);
    EXPECT_EQ(wheel.GetForwardFriction(), (WheelFrictionCurve{1, 20000, 2, 10000, 1}));
    EXPECT_EQ(wheel.GetSidewaysFriction(), (WheelFrictionCurve{1, 20000, 2, 10000, 1}));
    ASSERT_NE(wheel.GetShape(), nullptr) << "the kit refused the wheel";
    Steps(5);
    EXPECT_TRUE(IsFinite(car.GetTransformPtr()->GetPosition()));
    EXPECT_TRUE(IsFinite(feeler.GetTransformPtr()->GetPosition()));
}

namespace
{
// A skinned cloth: the cloth's fields (enabled; bending, stretching, damping, thickness, gravity,
// self collision, align, external and random accelerations), then the world velocity and
// acceleration scales and the limit records (maximum distance and its bias, collision sphere
// radius and distance).
const char* const kDamagedSkinnedCloth = R"(flag = lambda b: struct.pack('<B3x', b)
fixtures = [
    ('SkinnedCloth', ref(0) + flag(1) + struct.pack('<4fBB2x3f3f', 0, 1, 0, 0.01, 1, 0, 0, 0, 0, 0, 0, 0)
        + struct.pack('<ff', nan, inf) + struct.pack('<i4f4f', 2, 0.2, nan, 0.5, 0, inf, 0, 0.3, -inf)),
])";
}

// A skinned cloth's scale or limit that is not finite made its particles NaN once simulated; read
// from a file, each takes its default, the sound values are kept.
TEST_F(PhysicsTest, ADamagedStoredSkinnedClothTakesItsDefaultsForValuesThatAreNotFinite)
{
    std::map<std::string, Object*> read = ReadFixtures(kDamagedSkinnedCloth);
    ASSERT_EQ(read.size(), 1u) << "python3 did not run";
    SkinnedCloth* cloth = static_cast<SkinnedCloth*>(read["SkinnedCloth"]);
    ASSERT_NE(cloth, nullptr);
    GameObject& owner = Make("Skinned", {});
    owner.AppendComponentNoAwake(cloth);
    AwakeFromLoadQueue queue(kMemSerializationTemp);
    queue.Add(*cloth);
    queue.AwakeAll(kDidLoadFromDisk);
    EXPECT_EQ(cloth->GetWorldVelocityScale(), 0.5f);
    EXPECT_EQ(cloth->GetWorldAccelerationScale(), 1.0f);
    const std::vector<ClothConstrainCoefficients>& limits = cloth->GetCoefficients();
    ASSERT_EQ(limits.size(), 2u);
    EXPECT_EQ(limits[0].maxDistance, 0.2f);
    EXPECT_EQ(limits[0].maxDistanceBias, 0.0f);
    EXPECT_EQ(limits[0].collisionSphereRadius, 0.5f);
    EXPECT_EQ(limits[1].maxDistance, 0.05f);
    EXPECT_EQ(limits[1].collisionSphereRadius, 0.3f);
    EXPECT_EQ(limits[1].collisionSphereDistance, 0.0f);
}
