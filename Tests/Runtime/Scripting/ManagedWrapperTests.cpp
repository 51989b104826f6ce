#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <latch>
#include <thread>
#include <vector>

#include <mono/metadata/class.h>

#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"

namespace
{
void Keep(MonoObject* wrapper)
{
    void* arguments[] = {wrapper};
    CallTestScript("ObjectProbe", "Keep", arguments);
}
}

TEST(ManagedWrappers, ADestroyedEngineObjectComparesEqualToNullInManagedCode)
{
    GameObject* gameObject = CreateTestGameObject("Probe");
    MonoObject* wrapper = GetManagedWrapper(gameObject);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(GetManagedWrapper(gameObject), wrapper);
    Keep(wrapper);
    EXPECT_EQ(CallTestScriptString("ObjectProbe", "Describe"), "!=null true not-equals-null");
    EXPECT_EQ(CallTestScriptString("ObjectProbe", "KeptName"), "Probe");
    void* rename[] = {CreateManagedString("Renamed")};
    CallTestScript("ObjectProbe", "Rename", rename);
    EXPECT_STREQ(gameObject->GetName(), "Renamed");

    const int instanceID = gameObject->GetInstanceID();
    DestroyObjectImmediate(gameObject);
    EXPECT_EQ(ManagedWrapperToObject(wrapper), nullptr);
    EXPECT_EQ(GetManagedObjectInstanceID(wrapper), instanceID);
    EXPECT_EQ(CallTestScriptString("ObjectProbe", "Describe"), "==null false equals-null");
    EXPECT_EQ(CallTestScriptString("ObjectProbe", "KeptName"), "NullReferenceException");
    Keep(nullptr);
}

TEST(ManagedWrappers, ATagReadsAsOneStringAndAsItsNewNameOnceTheTagsAreRegisteredAgain)
{
    // Scripts read a tag in every contact: its name's string is made once. Loading a project's
    // tags again may give a number another name, which the next read then shows.
    GameObject* gameObject = CreateTestGameObject("Tagged");
    RegisterTag(kFirstUserTag + 40, "Lane");
    gameObject->SetTag(kFirstUserTag + 40);
    Keep(GetManagedWrapper(gameObject));
    EXPECT_EQ(CallTestScriptString("ObjectProbe", "KeptTag"), "Lane one");
    gameObject->SetTag(kUntagged);
    EXPECT_EQ(CallTestScriptString("ObjectProbe", "KeptTag"), "Untagged one");

    RegisterDefaultTagsAndLayers();
    RegisterTag(kFirstUserTag + 40, "Gutter");
    gameObject->SetTag(kFirstUserTag + 40);
    EXPECT_EQ(CallTestScriptString("ObjectProbe", "KeptTag"), "Gutter one");
    // A number without a name raises, as before.
    RegisterDefaultTagsAndLayers();
    EXPECT_EQ(CallTestScriptString("ObjectProbe", "KeptTag"), "GameObject has undefined tag!");
    Keep(nullptr);
    DestroyObjectImmediate(gameObject);
}

// The tag strings are the main thread's table; a script's own thread may read a tag too (the
// bindings do not refuse it), and gets its name without touching the table.
TEST(ManagedWrappers, ATagReadOnAScriptsOwnThreadLeavesTheMainThreadsStringAsItWas)
{
    GameObject* gameObject = CreateTestGameObject("Tagged");
    RegisterTag(kFirstUserTag + 41, "Pinsetter");
    gameObject->SetTag(kFirstUserTag + 41);
    Keep(GetManagedWrapper(gameObject));
    EXPECT_EQ(CallTestScriptString("ObjectProbe", "KeptTagOnAThread"), "Pinsetter own one");
    EXPECT_EQ(CallTestScriptString("ObjectProbe", "KeptTagOnAThread"), "Pinsetter own one");
    Keep(nullptr);
    RegisterDefaultTagsAndLayers();
    DestroyObjectImmediate(gameObject);
}

TEST(ManagedWrappers, DestroyFromAScriptDisablesAtOnceAndDestroysAtTheNextDelayedCallPoint)
{
    GameObject* gameObject = CreateTestGameObject("Doomed");
    AddScript(*gameObject, CreateTestScript("MessageRecorder"));
    gameObject->Activate();
    RunFrame(0.005);
    TakeCalls();
    Keep(GetManagedWrapper(gameObject));
    CallTestScript("ObjectProbe", "DestroyKept", nullptr);
    EXPECT_EQ(TakeCalls(), "OnDisable");
    EXPECT_EQ(CallTestScriptString("ObjectProbe", "Describe"), "!=null true not-equals-null");
    RunFrame(0.005);
    EXPECT_EQ(TakeCalls(), "OnDestroy");
    EXPECT_EQ(CallTestScriptString("ObjectProbe", "Describe"), "==null false equals-null");
    Keep(nullptr);
}

TEST(ManagedWrappers, AComponentsGameObjectIsTheGameObjectsOneWrapper)
{
    GameObject* gameObject = CreateTestGameObject("Owner");
    MonoBehaviour* behaviour = AddScript(*gameObject, CreateTestScript("MessageRecorder"));
    ASSERT_NE(behaviour->GetInstance(), nullptr);
    void* component[] = {behaviour->GetInstance()};
    MonoObject* owner = CallTestScript("ObjectProbe", "GameObjectOf", component);
    EXPECT_EQ(owner, GetManagedWrapper(gameObject));
    void* pair[] = {owner, GetManagedWrapper(gameObject)};
    MonoObject* same = CallTestScript("ObjectProbe", "SameObject", pair);
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(*static_cast<bool*>(mono_object_unbox(same)));
    DestroyObjectImmediate(gameObject);
    TakeCalls();
}

TEST(ManagedWrappers, ABehaviourWithoutScriptInstanceGetsNoWrapper)
{
    GameObject* gameObject = CreateTestGameObject("Empty");
    Component* behaviour = AddComponentUnchecked(*gameObject, MonoBehaviour::kClassID, nullptr);
    EXPECT_EQ(GetManagedWrapper(behaviour), nullptr);
    EXPECT_EQ(behaviour->GetCachedScriptingObject(), nullptr);
    DestroyObjectImmediate(gameObject);
}

namespace
{
constexpr int kHeldObjects = 256;

// Takes the collector's free blocks of a wrapper's size and kind (wrappers of no object) so that
// the memory of any wrapper it freed is written over.
[[gnu::noinline]] void AllocateOverFreedWrappers()
{
    MonoClass* klass = GetScriptingManager().ClassForClassID(GameObject::kClassID);
    for (int i = 0; i < 20000; ++i)
        mono_object_new(mono_domain_get(), klass);
}

// Weak references to the wrappers of new game objects; no managed reference is left on the stack.
[[gnu::noinline]] void MakeWrappers(std::vector<GameObject*>& objects, std::vector<uint32_t>& weak)
{
    for (int i = 0; i < kHeldObjects; ++i)
    {
        GameObject* gameObject = CreateTestGameObject("Held");
        objects.push_back(gameObject);
        weak.push_back(mono_gchandle_new_weakref(GetManagedWrapper(gameObject), false));
    }
}
}

// Native memory is no root: the object's own hold on its cached wrapper is all that keeps it
// through collections, and destroying the object lets it go.
TEST(ManagedWrappers, AnObjectsWrapperLivesThroughCollectionsUntilTheObjectGoes)
{
    std::vector<GameObject*> objects;
    std::vector<uint32_t> weak;
    MakeWrappers(objects, weak);
    for (int round = 0; round < 3; ++round)
    {
        CollectManagedGarbage();
        AllocateOverFreedWrappers();
    }
    for (int i = 0; i < kHeldObjects; ++i)
    {
        MonoObject* wrapper = static_cast<MonoObject*>(objects[i]->GetCachedScriptingObject());
        ASSERT_EQ(mono_gchandle_get_target(weak[i]), wrapper) << i;
        ASSERT_EQ(GetManagedObjectClass(wrapper), GetScriptingManager().ClassForClassID(GameObject::kClassID)) << i;
        ASSERT_EQ(ManagedWrapperToObject(wrapper), objects[i]) << i;
        ASSERT_EQ(GetManagedObjectInstanceID(wrapper), objects[i]->GetInstanceID()) << i;
    }

    for (GameObject* gameObject : objects)
        DestroyObjectImmediate(gameObject);
    for (int round = 0; round < 3; ++round)
        CollectManagedGarbage();
    // The collector scans stacks conservatively, so a stale copy of a pointer may keep one
    // wrapper or another; still held by their objects' slots, none would go.
    int collected = 0;
    for (uint32_t handle : weak)
    {
        collected += mono_gchandle_get_target(handle) == nullptr ? 1 : 0;
        mono_gchandle_free(handle);
    }
    EXPECT_GE(collected, kHeldObjects * 3 / 4);
}

// A wrapper converts to the class asked for, or to a base of its object's class, and to nothing
// else: the game object's wrapper is no Transform, though its object is cached in it.
TEST(ManagedWrappers, AWrapperConvertsOnlyToItsObjectsClassOrABase)
{
    GameObject* gameObject = CreateTestGameObject("Holder");
    Transform* transform = gameObject->GetTransformPtr();
    MonoObject* gameObjectWrapper = GetManagedWrapper(gameObject);
    MonoObject* transformWrapper = GetManagedWrapper(transform);
    ASSERT_NE(gameObjectWrapper, nullptr);
    ASSERT_NE(transformWrapper, nullptr);
    ASSERT_EQ(ManagedWrapperToObject(gameObjectWrapper), gameObject);

    EXPECT_EQ(ManagedWrapperToNative<GameObject>(gameObjectWrapper), gameObject);
    EXPECT_EQ(ManagedWrapperToNative<Transform>(gameObjectWrapper), nullptr);
    EXPECT_EQ(ManagedWrapperToNative<Component>(gameObjectWrapper), nullptr);
    EXPECT_EQ(ManagedWrapperToNative<Transform>(transformWrapper), transform);
    EXPECT_EQ(ManagedWrapperToNative<Component>(transformWrapper), transform);
    EXPECT_EQ(ManagedWrapperToNative<Object>(transformWrapper), transform);
    EXPECT_EQ(ManagedWrapperToNative<GameObject>(transformWrapper), nullptr);
    DestroyObjectImmediate(gameObject);
}

TEST(ManagedWrappers, TheRecordLayoutMatchesTheManagedFields)
{
    MonoObject* size = CallTestScript("ObjectProbe", "WrapperFieldsSize", nullptr);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size_t(*static_cast<int*>(mono_object_unbox(size))), sizeof(ManagedObjectRecord) - sizeof(MonoObject));
    MonoClass* engineObject = GetScriptingManager().GetCommonClasses().engineObject;
    ASSERT_NE(engineObject, nullptr);
    EXPECT_EQ(size_t(mono_field_get_offset(mono_class_get_field_from_name(engineObject, "instanceID"))),
              offsetof(ManagedObjectRecord, instanceID));
    EXPECT_EQ(size_t(mono_field_get_offset(mono_class_get_field_from_name(engineObject, "cachedPtr"))),
              offsetof(ManagedObjectRecord, cachedPtr));
}

TEST(ScriptingManager, NativeClassesMapToTheirOwnOrTheirNearestBasesManagedClass)
{
    ScriptingManager& manager = GetScriptingManager();
    ScriptingTypeRegistry& types = manager.GetTypeRegistry();
    MonoClass* component = types.FindClass("KorvaEngine", "Component");
    EXPECT_EQ(manager.ClassForClassID(GameObject::kClassID), types.FindClass("KorvaEngine", "GameObject"));
    EXPECT_EQ(manager.ClassForClassID(MonoBehaviour::kClassID), types.FindClass("KorvaEngine", "MonoBehaviour"));
    // The audio sources' common base has no managed class: its nearest base's stands for it, and
    // that class still maps back to its own native class.
    MonoClass* behaviour = types.FindClass("KorvaEngine", "Behaviour");
    EXPECT_EQ(manager.ClassForClassID(Object::StringToClassID("AudioBehaviour")), behaviour);
    EXPECT_EQ(manager.ClassForClassID(Object::StringToClassID("Camera")), types.FindClass("KorvaEngine", "Camera"));
    EXPECT_EQ(manager.ClassIDForScriptingClass(behaviour), Behaviour::kClassID);
    EXPECT_EQ(manager.ClassIDForScriptingClass(component), Component::kClassID);
    EXPECT_EQ(manager.ClassIDForScriptingClass(types.FindClass("KorvaEngine", "KorvaException")), -1);
    // The animation clips' abstract base has a managed class of its own, paired by its name.
    const int motionID = Object::StringToClassID("Motion");
    MonoClass* motion = types.FindClass("KorvaEngine", "Motion");
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(manager.ClassForClassID(motionID), motion);
    EXPECT_EQ(manager.ClassIDForScriptingClass(motion), motionID);
    EXPECT_EQ(GetManagedClassParent(motion), types.FindClass("KorvaEngine", "Object"));
}

TEST(ScriptingManager, MethodLookupsFollowTheBaseClassesUnlessTold)
{
    ScriptingManager& manager = GetScriptingManager();
    MonoClass* recorder = GetMonoManager().FindClassInAssembly("ScriptingTestScripts.dll", "", "MessageRecorder");
    ScriptingMethodRegistry& methods = manager.GetMethodRegistry();
    ScriptingMethod* inBase = methods.GetMethod(recorder, "get_enabled", kScriptingMethodInstanceOnly);
    ASSERT_NE(inBase, nullptr);
    EXPECT_STREQ(inBase->GetName(), "get_enabled");
    EXPECT_EQ(methods.GetMethod(recorder, "get_enabled", kScriptingMethodNoBaseClasses), nullptr);
    EXPECT_EQ(methods.GetMethod(recorder, "Update", kScriptingMethodStaticOnly), nullptr);
    EXPECT_EQ(methods.GetMethod(recorder, "NoSuchMethod", 0), nullptr);
    EXPECT_EQ(methods.GetMethod(recorder, "NoSuchMethod", 0), nullptr);
}

// A lookup's answer, a miss too, holds for its own filter: the same name asked with another
// filter is looked up again (a static-only miss of Update, an instance method, once answered
// every later lookup of Update with none; a base's method found for a parameterless lookup of a
// class answered its lookups of any parameters before the class's own).
TEST(ScriptingManager, AMethodLookupsAnswerHoldsForItsOwnFilterOnly)
{
    ScriptingMethodRegistry& methods = GetScriptingManager().GetMethodRegistry();
    MonoClass* recorder = GetMonoManager().FindClassInAssembly("ScriptingTestScripts.dll", "", "MessageRecorder");
    ASSERT_NE(recorder, nullptr);
    MonoMethod* update = mono_class_get_method_from_name(recorder, "Update", 0);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(methods.GetMethod(recorder, "Update", kScriptingMethodStaticOnly), nullptr);
    ScriptingMethod* instance = methods.GetMethod(recorder, "Update", kScriptingMethodInstanceOnly);
    EXPECT_TRUE(instance != nullptr && instance->monoMethod == update) << "the static-only miss answered the instance lookup";
    EXPECT_EQ(methods.GetMethod(recorder, "Update", kScriptingMethodStaticOnly), nullptr);

    MonoClass* derived = GetMonoManager().FindClassInAssembly("ScriptingTestScripts.dll", "", "OverloadShadowing");
    ASSERT_NE(derived, nullptr);
    MonoMethod* own = mono_class_get_method_from_name(derived, "Greet", 1);
    MonoMethod* inBase = mono_class_get_method_from_name(mono_class_get_parent(derived), "Greet", 0);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(inBase, nullptr);
    ScriptingMethod* parameterless = methods.GetMethod(derived, "Greet", kScriptingMethodNoParameters);
    ASSERT_NE(parameterless, nullptr);
    EXPECT_EQ(parameterless->monoMethod, inBase);
    ScriptingMethod* any = methods.GetMethod(derived, "Greet", 0);
    EXPECT_TRUE(any != nullptr && any->monoMethod == own) << "the base's parameterless Greet answered before the class's own";
}

TEST(ScriptingInvocation, TheCheckRefusesMismatchedCallsAndReportsMisuse)
{
    TestLogCapture log;
    ScriptingInvocation nothing(static_cast<ScriptingMethod*>(nullptr));
    EXPECT_FALSE(nothing.Check());
    EXPECT_EQ(log.Count("Failed to call function because it was null"), 1);

    GameObject* gameObject = CreateTestGameObject("Argument");
    ScriptingInvocation sameObject("", "ObjectProbe", "SameObject");
    ASSERT_NE(sameObject.method, nullptr);
    sameObject.arguments.AddObject(GetManagedWrapper(gameObject));
    EXPECT_FALSE(sameObject.Check());  // one argument for two parameters: silently refused
    sameObject.arguments.AddObject(nullptr);
    EXPECT_TRUE(sameObject.Check());
    EXPECT_FALSE(sameObject.InvokeBool());
    sameObject.arguments.count = 1;
    sameObject.arguments.AddObject(GetManagedWrapper(gameObject));
    EXPECT_TRUE(sameObject.InvokeBool());

    sameObject.target = GetManagedWrapper(gameObject);
    EXPECT_FALSE(sameObject.Check());
    EXPECT_EQ(log.Count("Failed to call static function SameObject because an object was provided"), 1);
    DestroyObjectImmediate(gameObject);
}

TEST(ScriptingInvocation, TheFileAndLineComeFromTheFirstFrameInTheProject)
{
    struct Case
    {
        const char* stackTrace;
        bool found;
        const char* file;
        int line;
    };
    const Case cases[] = {
        {"Recorder.Update () (at Assets/Recorder.cs:12)\n", false, "Assets/Recorder.cs", 12},
        {"Lib.Throw () (at /elsewhere/Lib.cs:3)\nRecorder.Update () (at Assets/Recorder.cs:40)\n", true,
         "Assets/Recorder.cs", 40},
        {"Lib.Throw () (at \\lib\\Lib.cs:3)\n", true, "/lib/Lib.cs", 3},
        {"Recorder.Update ()\n", false, "", -1},
    };
    for (const Case& c : cases)
    {
        std::string file;
        int line = -1;
        EXPECT_EQ(ExtractFileAndLineFromStackTrace(c.stackTrace, line, file), c.found) << c.stackTrace;
        EXPECT_EQ(file, c.file) << c.stackTrace;
        EXPECT_EQ(line, c.line) << c.stackTrace;
    }
}

TEST(GameObjectApi, ScriptsCreateActivateQueryAndDestroyGameObjects)
{
    EXPECT_EQ(CallTestScriptString("SceneProbe", "MakeAndDestroy"), "Made True True False False True True");

    GameObject* gameObject = CreateTestGameObject("Queried");
    AddScript(*gameObject, CreateTestScript("MessageRecorder"));
    void* owner[] = {GetManagedWrapper(gameObject)};
    MonoObject* report = CallTestScript("SceneProbe", "QueryRecorder", owner);
    EXPECT_EQ(ManagedStringToUtf8(reinterpret_cast<MonoString*>(report)), "True True True True");
    DestroyObjectImmediate(gameObject);
    TakeCalls();
}

TEST(ManagedArrays, StringVectorsAndRectangularArrays)
{
    const std::vector<std::string> strings = {"lane", "\xc3\xa9pingle", ""};
    MonoArray* array = StringVectorToManagedArray(strings);
    ASSERT_EQ(GetManagedArrayLength(array), 3);
    for (size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(ManagedStringToUtf8(mono_array_get(array, MonoString*, i)), strings[i]);
    EXPECT_EQ(GetManagedArrayLength(nullptr), 0);

    MonoClass* single = GetScriptingManager().GetTypeRegistry().FindClass("System", "Single");
    MonoArray* grid = CreateManagedArray2D(2, 3, single);
    EXPECT_EQ(mono_class_get_rank(mono_object_get_class(reinterpret_cast<MonoObject*>(grid))), 2);
    EXPECT_EQ(GetManagedArrayLengthUnchecked(grid), 6);
    EXPECT_EQ(GetManagedArrayLength(CreateManagedArray3D(2, 3, 4, single)), 24);
}

// The runtime joins a script's own thread without telling its collector, which keeps the thread's
// record. The C library gives a later thread the ended one's stack, and with it its id: a native
// thread attaching there must still allocate and have its stack scanned. Several rounds, as the
// runtime's join may return the stack a little after the script's Join.
TEST(AttachedThreads, ANativeThreadOnTheStackOfAnEndedScriptThreadAttachesAndAllocates)
{
    for (int round = 0; round < 8; ++round)
    {
        // Leaves a stack of the native threads' size for the script's thread to take.
        std::thread([] {}).join();
        EXPECT_EQ(CallTestScriptString("ObjectProbe", "RunAThread"), "xxx");
        std::thread attached([] {
            ASSERT_NE(AttachThreadToScripting(mono_get_root_domain()), ThreadID());
            MonoString* held = CreateManagedString("on a reused stack");
            CollectManagedGarbage();
            EXPECT_EQ(ManagedStringToUtf8(held), "on a reused stack");
            EXPECT_TRUE(ReleaseThreadScriptingAttachment());
        });
        attached.join();
    }
}

TEST(AttachedThreads, NestedAttachmentsShareASlotAndAFifthThreadIsRefused)
{
    // Nested on one thread: two attachments, two releases, then nothing left to release.
    std::thread nested([] {
        EXPECT_NE(AttachThreadToScripting(mono_get_root_domain()), ThreadID());
        EXPECT_NE(AttachThreadToScripting(mono_get_root_domain()), ThreadID());
        EXPECT_EQ(ManagedStringToUtf8(CreateManagedString("attached")), "attached");
        EXPECT_TRUE(ReleaseThreadScriptingAttachment());
        EXPECT_TRUE(ReleaseThreadScriptingAttachment());
        EXPECT_FALSE(ReleaseThreadScriptingAttachment());
    });
    nested.join();

    // Five threads at once: four slots.
    constexpr int kThreads = 5;
    std::latch attached(kThreads);
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
    {
        threads.emplace_back([&] {
            const bool got = AttachThreadToScripting(mono_get_root_domain()) != ThreadID();
            if (!got)
                ++refused;
            attached.arrive_and_wait();
            EXPECT_EQ(ReleaseThreadScriptingAttachment(), got);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(refused.load(), 1);
}
