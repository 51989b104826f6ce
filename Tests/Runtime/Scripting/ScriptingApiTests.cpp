// The native rules behind the scripting API's object calls: component requirements, immediate
// and delayed destruction, unloading, placed cloning and script objects without a game object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Misc/GameObjectMessages.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Seconds of real time per frame where a test only needs one pass of the player loop. The delay
// test uses quarter-second frames instead, as it has to cross two whole seconds.
constexpr double kFrame = 0.005;

int ClassID(const char* name)
{
    return Object::StringToClassID(name);
}

// Asks by instance ID and not through a pointer, so it can be called for an object that may
// already be freed. Tests therefore read the ID before the destruction they check.
bool IsAlive(int instanceID)
{
    return Object::IDToPointer(instanceID) != nullptr;
}
}

TEST(ComponentRequirements, RulesHoldForDerivedClassesAndListTheirClassesInOrder)
{
    struct Case
    {
        const char* className;
        std::vector<const char*> required;
    };
    // An entry names the class a rule is written for, which can be a base class:
    // AudioLowPassFilter asks for AudioBehaviour, and the refusal text in the next test spells
    // that out as AudioListener or AudioSource. An empty list means that nothing is required.
    const Case cases[] = {
        {"HingeJoint", {"Rigidbody"}},          // through Joint
        {"BoxCollider", {"Transform"}},         // through Collider
        {"TextMesh", {"Transform", "MeshRenderer"}},
        {"AudioLowPassFilter", {"AudioBehaviour"}},
        {"GUILayer", {"Camera"}},
        {"Transform", {}},
        {"MonoBehaviour", {}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> expected;
        for (const char* name : c.required)
            expected.push_back(ClassID(name));
        // The table lists names in reading order while the vectors are compared element by
        // element, so the expected IDs are sorted. GetRequiredComponents has to return its class
        // IDs in ascending order to match.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(GetRequiredComponents(ClassID(c.className)), expected) << c.className;
    }
    EXPECT_TRUE(CanAddMultiple(ClassID("HingeJoint")));
    EXPECT_TRUE(CanAddMultiple(ClassID("MonoBehaviour")));
    // The single-instance rule for Transform is the one behind the "already added" refusal in the
    // next test.
    EXPECT_FALSE(CanAddMultiple(ClassID("Rigidbody")));
    EXPECT_FALSE(CanAddMultiple(ClassID("Transform")));
}

TEST(ComponentRequirements, AddingRefusesWithTheRulesTexts)
{
    // The name is part of two expected texts below, so renaming the object means changing them
    // too. Its lone Transform also matters: it makes the second Transform a duplicate and leaves
    // the audio filter without a listener or source.
    GameObject& gameObject = CreateGameObject("Rules", {"Transform"});
    struct Case
    {
        const char* className;
        std::string expected;
    };
    // Each row reaches a different refusal. The fifth one also shows that the namespace is dropped
    // from the message: "KorvaEngine.NoSuchThing" is reported as 'NoSuchThing'.
    const Case cases[] = {
        {"AudioLowPassFilter",
         "Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game object "
         "'Rules' first."},
        {"Transform", "Can't add component 'Transform' to Rules because such a component is already added to the game object!"},
        {"Behaviour", "Cannot add component of type 'Behaviour' because it is abstract. Add component of type that is "
                      "derived from 'Behaviour' instead."},
        {"GameObject", "Can't add component because 'GameObject' is not derived from Component."},
        {"KorvaEngine.NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!"},
        {"MonoBehaviour", "Can't add script behaviour because the script couldn't be found."},
    };
    for (const Case& c : cases)
    {
        // A fresh string for each case, so that text left by an earlier refusal can't pass for
        // this one's.
        std::string error;
        EXPECT_EQ(AddComponentByName(gameObject, c.className, &error), nullptr) << c.className;
        EXPECT_EQ(error, c.expected) << c.className;
    }
    // Only the Transform is there: a refused add leaves no component behind.
    EXPECT_EQ(gameObject.GetComponentCount(), 1);

    // The same namespace prefix works for a class that exists, so the NoSuchThing refusal above is
    // due to the class and not to the prefix.
    std::string error;
    Component* camera = AddComponentByName(gameObject, "KorvaEngine.Camera", &error);
    ASSERT_NE(camera, nullptr) << error;
    EXPECT_EQ(camera->GetClassID(), ClassID("Camera"));
    DestroyObjectImmediate(&gameObject);
}

// An add by a managed name remembers what the last few names resolved to: the answers stay those
// of the add by a native name through more names than it keeps and repeats of each, and a script
// destroyed after an add is never handed out again.
TEST(ComponentRequirements, AnAddByManagedNameAnswersAsTheAddByNameThroughRepeatsAndScriptChanges)
{
    // One name for both: the refusals name the game object.
    GameObject& byName = CreateGameObject("Added", {"Transform"});
    GameObject& byManagedName = CreateGameObject("Added", {"Transform"});
    // Twelve names that mix test scripts, engine classes with and without the namespace, and names
    // that are refused. Both game objects get the same adds in the same order, so even an answer
    // that changes in a later round, because the component is already there, has to change for
    // both alike.
    const char* const names[] = {"MessageRecorder", "KorvaEngine.BoxCollider", "RpcReceiver", "Camera",
                                 "PluginReceiver", "SecondPluginReceiver", "KorvaEngine.SphereCollider",
                                 "NoSuchClassAtAll", "GameObject", "Behaviour", "HingeJoint", "KorvaEngine.Light"};
    // Makes a new managed string for each call, so repeats of a name arrive as different string
    // objects with equal text.
    auto managedAdd = [](GameObject& gameObject, const char* name, std::string* error) {
        return AddComponentByManagedName(gameObject, mono_string_new(mono_domain_get(), name), error);
    };
    // Gives null for a refused add and for an engine component, so the script comparison below
    // says something only for MonoBehaviours and holds trivially for the rest.
    auto scriptOf = [](Component* component) {
        return component != nullptr && component->GetClassID() == MonoBehaviour::kClassID
                   ? static_cast<MonoBehaviour*>(component)->GetScript()
                   : nullptr;
    };
    for (int round = 0; round < 3; ++round)
    {
        for (const char* name : names)
        {
            std::string error, managedError;
            Component* added = AddComponentByName(byName, name, &error);
            Component* managedAdded = managedAdd(byManagedName, name, &managedError);
            // An assertion and not an expectation: the lines after the refusal check read both
            // components, so one of them being null while the other isn't has to end the test
            // here.
            ASSERT_EQ(added == nullptr, managedAdded == nullptr) << name << " " << error << " " << managedError;
            EXPECT_EQ(managedError, error) << name;
            if (added == nullptr)
                continue;
            EXPECT_EQ(managedAdded->GetClassID(), added->GetClassID()) << name;
            EXPECT_EQ(scriptOf(managedAdded), scriptOf(added)) << name;
            // The component must sit on the game object that was asked for. What is remembered for
            // a name may be its class and script, but not the component an earlier add made.
            EXPECT_EQ(managedAdded->GetGameObjectPtr(), &byManagedName) << name;
        }
    }
    DestroyObjectImmediate(&byName);
    DestroyObjectImmediate(&byManagedName);

    // Every script of the name goes, after an add by that name found one.
    GameObject& before = CreateGameObject("BeforeTheScriptsGo", {"Transform"});
    ASSERT_NE(managedAdd(before, "RpcReceiver", nullptr), nullptr);
    DestroyObjectImmediate(&before);
    // Holds IDs and not pointers, as the scripts are gone by the time the list is searched.
    std::vector<int> destroyed;
    for (MonoScript* script : MonoScript::GetMappedScripts())
    {
        if (script->GetScriptClassName() != "RpcReceiver")
            continue;
        destroyed.push_back(script->GetInstanceID());
        DestroyObjectImmediate(script);
    }
    // Without a destroyed script the checks below would pass without proving anything.
    ASSERT_FALSE(destroyed.empty());
    GameObject& after = CreateGameObject("AfterTheScriptsWent", {"Transform"});
    MonoScript* script = scriptOf(managedAdd(after, "RpcReceiver", nullptr));
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(IsAlive(script->GetInstanceID()));
    // The script found now must be a different one from those destroyed, although the name was
    // resolved just before they went.
    EXPECT_EQ(std::find(destroyed.begin(), destroyed.end(), script->GetInstanceID()), destroyed.end());
    EXPECT_EQ(script->GetScriptClassName(), "RpcReceiver");
    // A second add by the name settles on the same new script. It also shows that one game object
    // can carry the same script twice.
    EXPECT_EQ(scriptOf(managedAdd(after, "RpcReceiver", nullptr)), script);
    DestroyObjectImmediate(&after);
    // The probes' messages are recorded for every test: the next one must not read these.
    TakeCalls();
}

// Both classes have a script, so it is the base class that gets them refused. SampleData can be
// created as a ScriptableObject, as a later test does, and is still no component. The error string
// is reused, but each text names its own class, so a stale one would fail the comparison.
TEST(ComponentRequirements, AScriptThatIsNoBehaviourIsRefused)
{
    GameObject& gameObject = CreateGameObject("Scripts", {"Transform"});
    std::string error;
    EXPECT_EQ(AddComponentWithChecks(gameObject, ClassID("MonoBehaviour"), CreateTestScript("NotABehaviour"), &error), nullptr);
    EXPECT_EQ(error, "Can't add script behaviour NotABehaviour. The script needs to derive from MonoBehaviour!");
    EXPECT_EQ(AddComponentWithChecks(gameObject, ClassID("MonoBehaviour"), CreateTestScript("SampleData"), &error), nullptr);
    EXPECT_EQ(error, "Can't add script behaviour SampleData. The script needs to derive from MonoBehaviour!");
    DestroyObjectImmediate(&gameObject);
}

TEST(DestroyRules, RefusalsAreLoggedAndLeaveTheObject)
{
    GameObject& gameObject = CreateGameObject("Kept", {"Transform"});
    Transform* transform = gameObject.GetTransformPtr();
    {
        // Each refusal gets its own log capture, so a message from one block can't satisfy the
        // check in the other.
        TestLogCapture log;
        EXPECT_FALSE(DestroyObjectImmediate(transform));
        EXPECT_TRUE(log.Contains("Can't destroy Transform component."));
    }
    {
        TestLogCapture log;
        // The switch takes no object and so isn't tied to this one. It has to be turned off again
        // here, or the destruction that ends the test would be refused as well.
        SetImmediateDestructionDisabled(true);
        EXPECT_FALSE(DestroyObjectImmediate(&gameObject));
        SetImmediateDestructionDisabled(false);
        EXPECT_TRUE(log.Contains("Destroying GameObjects immediately is not permitted during physics trigger/contact"));
    }
    EXPECT_EQ(gameObject.GetTransformPtr(), transform);
    // Null is refused with false and is no crash. The last line then shows that the earlier
    // refusals left the game object destroyable, and that its Transform goes with it.
    EXPECT_FALSE(DestroyObjectImmediate(nullptr));
    EXPECT_TRUE(DestroyObjectImmediate(&gameObject));
}

TEST(DestroyRules, AComponentAnotherRequiresIsKeptUntilTheOtherGoes)
{
    GameObject& gameObject = CreateGameObject("Required", {"Transform", "Camera", "FlareLayer"});
    Component* camera = gameObject.QueryComponentByClassID(ClassID("Camera"));
    Component* flareLayer = gameObject.QueryComponentByClassID(ClassID("FlareLayer"));
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(flareLayer, nullptr);
    {
        TestLogCapture log;
        EXPECT_FALSE(DestroyObjectImmediate(camera));
        EXPECT_TRUE(log.Contains("Can't remove Camera because FlareLayer depends on it"));
    }
    // Three components are still there after the refusal: Transform, Camera and FlareLayer. The
    // FlareLayer has to go first; then nothing requires the Camera and the same call that failed
    // above succeeds, which leaves the Transform alone.
    EXPECT_EQ(gameObject.GetComponentCount(), 3);
    EXPECT_TRUE(DestroyObjectImmediate(flareLayer));
    EXPECT_TRUE(DestroyObjectImmediate(camera));
    EXPECT_EQ(gameObject.GetComponentCount(), 1);
    DestroyObjectImmediate(&gameObject);
}

TEST(DestroyRules, DestroyingTheOwnGameObjectInOnDestroyIsRefused)
{
    GameObject& gameObject = CreateGameObject("Twice", {"Transform"});
    MonoBehaviour* behaviour = AddScript(gameObject, CreateTestScript("DestroyingOnDestroy"));
    // Both IDs are read now because the references dangle after the destruction.
    const int gameObjectID = gameObject.GetInstanceID();
    const int behaviourID = behaviour->GetInstanceID();
    TestLogCapture log;
    EXPECT_TRUE(DestroyObjectImmediate(&gameObject));
    // The nested request made from OnDestroy is logged once and ignored, while the outer
    // destruction carries on to the end and returns true.
    EXPECT_EQ(log.Count("Destroying object multiple times."), 1);
    EXPECT_FALSE(IsAlive(gameObjectID));
    EXPECT_FALSE(IsAlive(behaviourID));
}

// A script's OnDisable inside its own immediate destruction destroys its game object at once
// (the script with it): the outer destruction stops there, refused, and nothing is told or
// deleted twice (the address sanitizer sees any touch of the freed objects).
TEST(DestroyRules, AnOnDisableThatDestroysTheGameObjectEndsTheScriptsDestruction)
{
    GameObject& root = CreateGameObject("Root", {"Transform"});
    GameObject& child = CreateGameObject("Child", {"Transform"});
    child.GetTransformPtr()->SetParent(root.GetTransformPtr(), 0);
    MonoBehaviour* destroying = AddScript(root, CreateTestScript("DestroyingOnDisable"));
    AddScript(child, CreateTestScript("MessageRecorder"));
    // One frame gets the scripts running, and taking the calls drops their start-up messages, so
    // the record below holds only what the destruction caused.
    RunFrame(kFrame);
    TakeCalls();
    const int rootID = root.GetInstanceID();
    const int childID = child.GetInstanceID();
    const int scriptID = destroying->GetInstanceID();

    TestLogCapture log;
    // False although the script is gone afterwards: it was the nested destruction of the game
    // object that deleted it, not this call.
    EXPECT_FALSE(DestroyObjectImmediate(destroying));
    EXPECT_FALSE(IsAlive(rootID));
    EXPECT_FALSE(IsAlive(childID));
    EXPECT_FALSE(IsAlive(scriptID));
    // One pair of messages from the child's MessageRecorder, the only recorder in the hierarchy. A
    // second pair would mean that the child was told twice.
    EXPECT_EQ(TakeCalls(), "OnDisable OnDestroy");
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(ScriptDestroy, StopsTheObjectAndItsChildrenAtOnceAndDestroysAtTheNextDelayedCallPoint)
{
    GameObject& root = CreateGameObject("Root", {"Transform"});
    GameObject& child = CreateGameObject("Child", {"Transform"});
    GameObject& grandchild = CreateGameObject("Grandchild", {"Transform"});
    child.GetTransformPtr()->SetParent(root.GetTransformPtr(), 0);
    grandchild.GetTransformPtr()->SetParent(child.GetTransformPtr(), 0);
    MonoBehaviour* rootScript = AddScript(root, CreateTestScript("MessageRecorder"));
    MonoBehaviour* childScript = AddScript(child, CreateTestScript("MessageRecorder"));
    MonoBehaviour* grandchildScript = AddScript(grandchild, CreateTestScript("MessageRecorder"));
    RunFrame(kFrame);
    TakeCalls();
    const int rootID = root.GetInstanceID();

    // The object argument is passed as the managed reference itself, the float by its address, so
    // `delay` has to live until the call returns.
    void* arguments[] = {GetManagedWrapper(&root), nullptr};
    float delay = 0.0f;
    arguments[1] = &delay;
    CallTestScript("ScriptingApiProbe", "Destroy", arguments);
    EXPECT_FALSE(rootScript->GetEnabled());
    EXPECT_FALSE(childScript->GetEnabled());
    // The immediate stop reaches the game object and its direct children but goes no deeper: the
    // grandchild stays enabled. That is why two OnDisable messages are recorded next, not three.
    EXPECT_TRUE(grandchildScript->GetEnabled());
    EXPECT_TRUE(IsAlive(rootID));
    EXPECT_EQ(TakeCalls(), "OnDisable OnDisable");
    RunFrame(kFrame);
    EXPECT_FALSE(IsAlive(rootID));
    // The grandchild ran until the delayed-call point destroyed the hierarchy.
    const std::string calls = TakeCalls();
    EXPECT_NE(calls.find("Update"), std::string::npos) << calls;
    // Root and child had their OnDisable during the call, so only the grandchild's is left,
    // followed by one OnDestroy for each of the three scripts.
    const std::string ending = "OnDisable OnDestroy OnDestroy OnDestroy";
    // Compares the tail only, as the frame's other messages come before it. The minimum keeps the
    // start from wrapping below zero: with only "Update" recorded, 6 - min(6, 39) is 0, and the
    // comparison fails with readable text.
    EXPECT_EQ(calls.substr(calls.size() - std::min(calls.size(), ending.size())), ending) << calls;
}

TEST(ScriptDestroy, AnOnDisableThatDestroysTheGameObjectEndsTheCall)
{
    GameObject& root = CreateGameObject("Root", {"Transform"});
    GameObject& child = CreateGameObject("Child", {"Transform"});
    child.GetTransformPtr()->SetParent(root.GetTransformPtr(), 0);
    AddScript(root, CreateTestScript("DestroyingOnDisable"));
    AddScript(root, CreateTestScript("MessageRecorder"));
    AddScript(child, CreateTestScript("MessageRecorder"));
    RunFrame(kFrame);
    TakeCalls();
    const int rootID = root.GetInstanceID();
    const int childID = child.GetInstanceID();

    TestLogCapture log;
    void* arguments[] = {GetManagedWrapper(&root), nullptr};
    float delay = 0.0f;
    arguments[1] = &delay;
    CallTestScript("ScriptingApiProbe", "Destroy", arguments);
    // Already gone when the call returns, without a frame in between: OnDisable destroyed the
    // object at once instead of leaving it to the delayed-call point.
    EXPECT_FALSE(IsAlive(rootID));
    EXPECT_FALSE(IsAlive(childID));
    // Two recorders, one on the root and one on the child, each with one OnDisable and one
    // OnDestroy.
    EXPECT_EQ(TakeCalls(), "OnDisable OnDisable OnDestroy OnDestroy");
    // Passes the next delayed-call point with the hierarchy already deleted, where a destruction
    // still waiting for it must not log an error.
    RunFrame(kFrame);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(ScriptDestroy, ADelayKeepsBehavioursRunningUntilItHasPassed)
{
    GameObject& gameObject = CreateGameObject("Later", {"Transform"});
    MonoBehaviour* script = AddScript(gameObject, CreateTestScript("MessageRecorder"));
    RunFrame(kFrame);
    TakeCalls();
    const int instanceID = gameObject.GetInstanceID();
    void* arguments[] = {GetManagedWrapper(&gameObject), nullptr};
    float delay = 2.0f;
    arguments[1] = &delay;
    CallTestScript("ScriptingApiProbe", "Destroy", arguments);
    // Unlike a delay of zero, a positive one doesn't disable the behaviours during the call.
    EXPECT_TRUE(script->GetEnabled());
    // Frames of a quarter second, below the longest step the time manager allows.
    for (int frame = 0; frame < 6; ++frame)
        RunFrame(0.25);
    // Six frames of 0.25 make 1.5 seconds, short of the delay of 2.
    EXPECT_TRUE(IsAlive(instanceID));
    EXPECT_TRUE(script->GetEnabled());
    // Five more frames bring the time to 2.75 seconds, past the delay with room to spare, so the
    // test doesn't depend on the exact frame in which the object goes.
    for (int frame = 0; frame < 5; ++frame)
        RunFrame(0.25);
    EXPECT_FALSE(IsAlive(instanceID));
    // Drops what the recorder noted during these frames, so the next test starts with an empty
    // record.
    TakeCalls();
}

TEST(ScriptUnloadAsset, RefusesSceneObjectsAndDeletesAssets)
{
    GameObject& gameObject = CreateGameObject("Scene", {"Transform"});
    const int gameObjectID = gameObject.GetInstanceID();
    const int transformID = gameObject.GetTransformPtr()->GetInstanceID();
    // Covers a game object and a component. The casts give both elements the one type that the
    // braced list needs.
    for (Object* sceneObject : {static_cast<Object*>(&gameObject), static_cast<Object*>(gameObject.GetTransformPtr())})
    {
        TestLogCapture log;
        void* arguments[] = {GetManagedWrapper(sceneObject)};
        CallTestScript("ScriptingApiProbe", "UnloadAsset", arguments);
        EXPECT_EQ(log.Count("UnloadAsset only unloads assets"), 1) << sceneObject->GetClassName();
        // The refusal is the only error logged; nothing else may complain on the way.
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    EXPECT_TRUE(IsAlive(gameObjectID));
    EXPECT_TRUE(IsAlive(transformID));
    EXPECT_EQ(&gameObject.GetComponentAtIndex(0), gameObject.GetTransformPtr());

    // An object that belongs to no game object counts as an asset here. It is deleted within the
    // call, with no frame run before the check, so its ID is read first.
    Object* asset = Object::CreateInstanceOfClass(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    const int assetID = asset->GetInstanceID();
    void* arguments[] = {GetManagedWrapper(asset)};
    CallTestScript("ScriptingApiProbe", "UnloadAsset", arguments);
    EXPECT_FALSE(IsAlive(assetID));
    DestroyObjectImmediate(&gameObject);
}

TEST(ScriptInstantiate, ClonesAwakeAtTheirPlace)
{
    GameObject& gameObject = CreateGameObject("Probe", {"Transform"});
    // The script is added while the game object is inactive, so Awake comes with Activate and
    // reports the position then.
    gameObject.Deactivate(kNormalDeactivate);
    AddScript(gameObject, CreateTestScript("PositionProbe"));
    gameObject.Activate();
    EXPECT_EQ(TakeCalls(), "Awake@0,0,0");
    float x = 1.0f, y = 2.0f, z = 3.0f;
    void* arguments[] = {GetManagedWrapper(&gameObject), &x, &y, &z};
    MonoObject* clone = CallTestScript("ScriptingApiProbe", "InstantiateAt", arguments);
    ASSERT_NE(clone, nullptr);
    // Awake itself must read 1,2,3. If the clone were moved only after it had awakened, this would
    // be "Awake@0,0,0" again.
    EXPECT_EQ(TakeCalls(), "Awake@1,2,3");
    DestroyObjectImmediate(ManagedWrapperToObject(clone));
    DestroyObjectImmediate(&gameObject);
}

TEST(ScriptableObjects, AreCreatedByNameAwakenAndAreFoundWithoutAGameObject)
{
    // Creation by name needs a MonoScript for the class. NoSuchScript below gets none, which gives
    // a different refusal from MessageRecorder, whose script exists but has the wrong base class.
    CreateTestScript("SampleData");
    CreateTestScript("MessageRecorder");
    void* sample[] = {CreateManagedString("SampleData")};
    MonoObject* created = CallTestScript("ScriptingApiProbe", "CreateByName", sample);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(TakeCalls(), "SampleData.Awake SampleData.OnEnable");
    // CountFound takes the type name together with its assembly, while CreateByName takes the bare
    // class name. The result is a boxed int. The count of one also relies on no other test leaving
    // a SampleData object alive.
    void* found[] = {CreateManagedString("SampleData, ScriptingTestScripts")};
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(CallTestScript("ScriptingApiProbe", "CountFound", found))), 1);

    TestLogCapture log;
    void* behaviour[] = {CreateManagedString("MessageRecorder")};
    EXPECT_EQ(CallTestScript("ScriptingApiProbe", "CreateByName", behaviour), nullptr);
    EXPECT_TRUE(log.Contains(
        "Instance of MessageRecorder couldn't be created. The the script class needs to derive from ScriptableObject."));
    void* missing[] = {CreateManagedString("NoSuchScript")};
    EXPECT_EQ(CallTestScript("ScriptingApiProbe", "CreateByName", missing), nullptr);
    EXPECT_TRUE(log.Contains("Instance of NoSuchScript couldn't be created because there is no script with that name."));
    DestroyObjectImmediate(ManagedWrapperToObject(created));
}

TEST(EngineMessages, GoToActiveGameObjectsInInstanceIDOrderSkippingOnesDestroyedOnTheWay)
{
    // Run-time instance IDs count down: the object made last has the lowest ID.
    GameObject& victim = CreateGameObject("Victim", {"Transform"});
    GameObject& inactive = CreateGameObject("Inactive", {"Transform"});
    GameObject& first = CreateGameObject("First", {"Transform"});
    MonoScript* script = CreateTestScript("PauseReceiver");
    for (GameObject* gameObject : {&victim, &inactive, &first})
        AddScript(*gameObject, script);
    inactive.Deactivate(kNormalDeactivate);
    TakeCalls();
    // Names the object to be destroyed while the message is under way.
    void* arguments[] = {GetManagedWrapper(&victim)};
    CallTestScript("PauseReceiver", "SetVictim", arguments);

    const int victimID = victim.GetInstanceID();
    MessageData data = MessageData::FromBool(true);
    SendMessageToAllActiveGameObjects(kOnApplicationPause, data);
    // The order by ID is First, Inactive, Victim. First gets the message and the victim is
    // destroyed during its handling; Inactive is passed over; Victim is gone before its turn, so
    // it records nothing.
    EXPECT_EQ(TakeCalls(), "Pause:First");
    EXPECT_FALSE(IsAlive(victimID));
    // Only two are left to destroy, as the `victim` reference dangles by now.
    DestroyObjectImmediate(&first);
    DestroyObjectImmediate(&inactive);
}
