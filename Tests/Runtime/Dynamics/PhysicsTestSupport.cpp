/*
 * Runs physics tests on a fresh pair of managers and turns the messages that game objects receive
 * into strings a test can compare. The recorder's callbacks append to its own message list while
 * the physics manager steps. A test creates its objects through the fixture, which remembers them
 * and destroys them before the managers they rely on. Separate helpers run Python scripts and
 * check that serialized bytes survive a read and a write, so expected values can come from outside
 * the engine.
 */
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Runtime/Misc/EngineTestSupport.h"
#include "Tests/Support/ProcessRun.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <utility>

IMPLEMENT_CLASS(MessageRecorder, false)

namespace
{
// Primitive objects take their meshes from a built-in file: with a persistent manager.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new EngineTestEnvironment(true, &EngineTestEnvironment::RegisterTestClass<MessageRecorder>));

// Appends one entry such as "Enter Crate". The cast is unchecked, so this may be called only from
// callbacks registered under MessageRecorder's class ID.
void Record(Object* receiver, const char* what, const std::string& other)
{
    static_cast<MessageRecorder*>(receiver)->messages.push_back(std::string(what) + " " + other);
}

// The message data must hold a ContactRecord pointer, so this fits only the three collision
// messages. A record without a collider on the other side yields "null" instead of being
// dereferenced.
std::string NameOfCollisionPartner(MessageData& data)
{
    const ContactRecord& record = *data.GetPointer<ContactRecord>();
    // The receiver is told about the other side.
    Collider* other = record.flipped ? record.collider0 : record.collider1;
    return other != nullptr ? other->GetGameObject().GetName() : "null";
}
}

void MessageRecorder::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnCollisionEnter,
                            [](Object* o, int, MessageData& d) { Record(o, "Enter", NameOfCollisionPartner(d)); }, kCollisionMessageParameter);
    RegisterMessageCallback(kClassID, kOnCollisionStay,
                            [](Object* o, int, MessageData& d) { Record(o, "Stay", NameOfCollisionPartner(d)); }, kCollisionMessageParameter);
    RegisterMessageCallback(kClassID, kOnCollisionExit,
                            [](Object* o, int, MessageData& d) { Record(o, "Exit", NameOfCollisionPartner(d)); }, kCollisionMessageParameter);
    const auto other = [](MessageData& d) { return std::string(d.GetPointer<Collider>()->GetGameObject().GetName()); };
    RegisterMessageCallback(kClassID, kOnTriggerEnter, [](Object* o, int, MessageData& d) {
        Record(o, "TriggerEnter", d.GetPointer<Collider>()->GetGameObject().GetName());
    }, Collider::kClassID);
    RegisterMessageCallback(kClassID, kOnTriggerStay, [](Object* o, int, MessageData& d) {
        Record(o, "TriggerStay", d.GetPointer<Collider>()->GetGameObject().GetName());
    }, Collider::kClassID);
    RegisterMessageCallback(kClassID, kOnTriggerExit, [](Object* o, int, MessageData& d) {
        Record(o, "TriggerExit", d.GetPointer<Collider>()->GetGameObject().GetName());
    }, Collider::kClassID);
    RegisterMessageCallback(kClassID, kOnControllerColliderHit, [](Object* o, int, MessageData& d) {
        const Collider* collider = d.GetPointer<ControllerHit>()->collider;
        Record(o, "ControllerHit", collider != nullptr ? collider->GetGameObject().GetName() : "null");
    }, kManagedObjectMessageParameter);
    RegisterMessageCallback(kClassID, kOnJointBreak,
                            [](Object* o, int, MessageData& d) {
                                // std::to_string writes a float with six decimals, so a force of
                                // 2.5 is recorded as "JointBreak 2.500000".
                                Record(o, "JointBreak", std::to_string(d.GetFloat()));
                                MessageRecorder& recorder = *static_cast<MessageRecorder*>(o);
                                // std::exchange zeroes the stored ID before the destruction
                                // starts, so a further message, even one arriving during it, does
                                // not destroy the same object again. An ID of 0 means nothing is
                                // to be destroyed.
                                if (recorder.destroyOnJointBreak != 0)
                                    DestroyObjectImmediate(Object::IDToPointer(std::exchange(recorder.destroyOnJointBreak, 0)));
                            },
                            kFloatMessageParameter);
    RegisterMessageCallback(kClassID, kOnTerrainChanged,
                            [](Object* o, int, MessageData& d) { Record(o, "TerrainChanged", std::to_string(d.GetInt())); },
                            kIntMessageParameter);
    RegisterMessageCallback(kClassID, kOnParticleCollision, [](Object* o, int, MessageData& d) {
        // The data here is the other GameObject itself, not a Collider as in the trigger messages.
        Record(o, "ParticleCollision", d.GetPointer<GameObject>()->GetName());
        MessageRecorder& recorder = *static_cast<MessageRecorder*>(o);
        if (recorder.destroyOnParticleCollision != 0)
            DestroyObjectImmediate(Object::IDToPointer(std::exchange(recorder.destroyOnParticleCollision, 0)));
    }, GameObject::kClassID);
    (void)other;
}

// The process ID in the script's name keeps test processes running side by side apart. Calls
// within one process reuse the same file, so they must not overlap. A nonzero exit status gives an
// empty string, which callers have to tell from real output.
std::string RunPython(const std::string& script)
{
    const std::string path = std::string(::testing::TempDir()) + "/korva_physics_reference_" + std::to_string(getpid()) + ".py";
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the interpreter starts.
    std::ofstream(path) << script;
    const ProcessRun run = RunProcess("/usr/bin/python3 " + path);
    std::remove(path.c_str());
    return run.status == 0 ? run.output : std::string();
}

// Reading stops at the first token that does not parse as a number: "1.5 2 [3" gives 1.5 and 2. A
// failed script gives an empty vector, so check the size before indexing.
std::vector<double> RunNumpy(const std::string& script)
{
    std::istringstream printed(RunPython("import numpy as np\n" + script));
    std::vector<double> numbers;
    for (double value; printed >> value;)
        numbers.push_back(value);
    return numbers;
}

// Takes two digits per byte: "3f80" becomes 0x3f, 0x80. The bound i + 1 < size() also holds for
// empty text, where size() - 1 would wrap around, and it leaves out an unpaired last digit.
std::vector<UInt8> HexBytes(const std::string& hex)
{
    std::vector<UInt8> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(UInt8(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

Object* ReadAndRewrite(const std::string& className, const std::vector<UInt8>& bytes)
{
    Object* object = Object::CreateInstanceOfClass(Object::StringToClassID(className), 0, kMemBaseObject, kCreateObjectDefault);
    // EXPECT with an explicit return, because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    EXPECT_NE(object, nullptr) << className;
    if (object == nullptr)
        return nullptr;
    DynamicArray<UInt8> input(kMemDefault), output(kMemDefault);
    input.assign(bytes.begin(), bytes.end());
    ReadObjectFromVector(*object, input, 0);
    WriteObjectToVector(*object, output, 0);
    // A mismatch is reported without ending the test, and the object is still returned so that the
    // caller can check its fields and delete it.
    EXPECT_EQ(std::vector<UInt8>(output.begin(), output.end()), bytes) << className;
    return object;
}

ManualTimeManager* ManualTimeManager::Create()
{
    ManualTimeManager* time = NewObjectWithLabel<ManualTimeManager>(kMemBaseObject, kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceID(time);
    time->ResetTime();
    return time;
}

// The time manager takes its slot first, so it is already in place when the physics manager is
// installed and awakened.
void PhysicsTest::SetUp()
{
    time = ManualTimeManager::Create();
    SetManagerByIndex(kTimeManagerSlot, time);
    manager = InstallNewManager<PhysicsManager>(kPhysicsManagerSlot);
    manager->AwakeFromLoad(0);
}

// Objects go newest first, while both managers still exist. Every pointer in the list must still
// be valid here, so a test that destroys one of these objects itself has to take it off the list.
void PhysicsTest::TearDown()
{
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        DestroyObjectImmediate(*it);
    objects.clear();
    DeleteObject(manager);
    DeleteObject(time);
}

// The Transform is created and positioned before the other components are added, so they start out
// at the requested place. The returned object belongs to the fixture, which destroys it in
// TearDown.
GameObject& PhysicsTest::Make(const std::string& name, std::initializer_list<const char*> components, const Vector3f& position)
{
    GameObject& gameObject = CreateGameObject(name, {"Transform"});
    gameObject.GetTransformPtr()->SetPosition(position);
    for (const char* component : components)
    {
        // The test class is not among the classes that can be added by name.
        if (std::string(component) == "MessageRecorder")
            AddComponentUnchecked(gameObject, MessageRecorder::kClassID, nullptr);
        else
            AddComponentsByName(gameObject, {component});
    }
    objects.push_back(&gameObject);
    return gameObject;
}

// Steps the physics manager directly and leaves the fixture's time manager alone; a count of 0 or
// less does nothing.
void PhysicsTest::Steps(int count)
{
    for (int i = 0; i < count; ++i)
        manager->FixedStep();
}
