/*
 * Checks when coroutines start, resume, stop and give up their native records. A test starts
 * coroutines on a probe script, runs frames and compares the text of the recorded calls, so the
 * order of the words is the order in which the loop made the calls. Taking the calls empties the
 * record; a test that does not take them after a start finds the first step at the front of the
 * next frame's text. Static fields of the scripts pass values in, such as what to start in Update
 * or which operation to yield. They outlast a test, as does the count of live records, so tests
 * clear the references they set and compare counts with one taken beforehand.
 */
#include <malloc.h>
#include <thread>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/AsyncOperationBindings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"
#include "Tests/Runtime/Scripting/DelayedScriptCallFixture.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Frames without a fixed step under the long fixed step.
constexpr double kShortFrame = 0.005;
// From the clocks aligned with the default fixed step: one fixed step, then none, then two.
constexpr double kOneFixedStep = 0.03;
constexpr double kNoFixedStep = 0.005;
// With a step of 0.02 s the game time runs 0.03, 0.035, 0.065: the step at 0.02 falls in the first
// frame, none in the second, and those at 0.04 and 0.06 in the third. The same 0.03 s thus gives
// one step or two depending on what came before, so the three must be used in this order.
constexpr double kTwoFixedSteps = 0.03;

MonoObject* Boxed(int value)
{
    return mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
}

MonoObject* Boxed(float value)
{
    return mono_value_box(mono_domain_get(), mono_get_single_class(), &value);
}

MonoObject* Boxed(double value)
{
    return mono_value_box(mono_domain_get(), mono_get_double_class(), &value);
}

// Starts each test with a new probe under the long fixed step, so that the expected texts of short
// frames hold no FixedUpdate. Tests about fixed steps or other scripts replace the probe
// themselves.
class CoroutineTest : public DelayedScriptCallTest
{
protected:
    void SetUp() override { StartProbe("CoroutineProbe", kLongFixedStep); }

    // Needs a live gameObject: a test whose script has already destroyed it must not come through
    // here.
    void RestartProbe(float fixedStep)
    {
        DestroyObjectImmediate(gameObject);
        StartProbe("CoroutineProbe", fixedStep);
    }

    static void SetProbeStatic(const char* field, void* value) { SetScriptStatic("CoroutineProbe", field, value); }

    // A null value means a start without an argument, which is not the same as passing one: a
    // method that requires a parameter is then reported. The result is the managed handle, or null
    // if nothing was left running or the start was refused.
    MonoObject* Start(const char* method, MonoObject* value = nullptr)
    {
        return behaviour->StartCoroutineManaged(method, value);
    }

    // The live records once earlier tests' unreachable handles are finalized and their holds given
    // back: a collection in this test's frames would otherwise give them back mid-test. The
    // runtime's wait for pending finalizers returns at once when the finalizer thread has already
    // taken them, though it may still be running them: finalizable objects dropped and collected
    // after give the wait something to wait for, behind what that thread had taken.
    static int SettledLiveRecordCount()
    {
        MonoClass* gc = mono_class_from_name(mono_get_corlib(), "System", "GC");
        MonoMethod* wait = gc != nullptr ? mono_class_get_method_from_name(gc, "WaitForPendingFinalizers", 0) : nullptr;
        // The first pass collects what earlier tests dropped. The second drops new finalizable
        // objects first, so its wait cannot return before the finalizer thread has got through the
        // earlier ones.
        for (const bool barrier : {false, true})
        {
            if (barrier)
                CallTestScript("FinalizerBarrier", "Drop", nullptr);
            CollectManagedGarbage();
            MonoObject* exception = nullptr;
            if (wait != nullptr)
                mono_runtime_invoke(wait, nullptr, nullptr, &exception);
        }
        // Finalizers only queue their releases, so the queue has to be emptied here, on the main
        // thread, before the count means anything.
        Coroutine::ProcessPendingWrapperReleases();
        return Coroutine::GetLiveRecordCount();
    }
};
}

// The first step runs inside the start call, and the second between Update and LateUpdate of the
// next frame. A yielded value with no meaning to the engine, here a boxed one, waits just as null
// does.
TEST_F(CoroutineTest, NullAndOtherValuesResumeAfterTheUpdateBehavioursOfTheNextFrame)
{
    for (const char* method : {"YieldNull", "YieldBoxed"})
    {
        EXPECT_NE(Start(method), nullptr) << method;
        const std::string step = method == std::string("YieldNull") ? "null" : "boxed";
        EXPECT_EQ(TakeCalls(), step + ":0");
        EXPECT_EQ(Frame(kShortFrame), "Update " + step + ":1 LateUpdate") << method;
    }
    // Started by Update: not in the pass after LateUpdate of the same frame.
    SetProbeStatic("StartInUpdate", CreateManagedString("YieldNull"));
    // The probe starts the named coroutine in a single Update: the next frame shows null:1 but no
    // second null:0.
    EXPECT_EQ(Frame(kShortFrame), "Update null:0 LateUpdate");
    EXPECT_EQ(Frame(kShortFrame), "Update null:1 LateUpdate");
}

// The method destroys the game object and still returns an enumerator. The start has to notice
// this after the call and drop the enumerator without creating a record.
TEST_F(CoroutineTest, AMethodThatDestroysItsBehaviourStartsNoCoroutine)
{
    const int gameObjectID = gameObject->GetInstanceID();
    const int liveRecords = Coroutine::GetLiveRecordCount();
    EXPECT_EQ(Start("DestroyingBeforeItsCoroutine"), nullptr);
    EXPECT_EQ(Object::IDToPointer(gameObjectID), nullptr);
    // The object is already gone, so the fixture must not keep a pointer to it.
    gameObject = nullptr;
    // The returned enumerator never ran: no step of a destroyed behaviour.
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_EQ(Coroutine::GetLiveRecordCount(), liveRecords);
}

TEST_F(CoroutineTest, WaitForSecondsResumesInTheFirstFrameWhoseGameTimeReachedTheWait)
{
    struct Case
    {
        float seconds;
        int resumingFrame;  // frames of 5 ms
    };
    // With frames of 5 ms the game time after the start reaches 5, 10 and 15 ms, so a wait of 12
    // ms ends in the third frame. Zero and negative waits still take one frame; they do not
    // continue inside the start call.
    const Case cases[] = {{0.0f, 1}, {-1.0f, 1}, {0.012f, 3}};
    for (const Case& c : cases)
    {
        RestartProbe(kLongFixedStep);
        Start("YieldSeconds", Boxed(c.seconds));
        EXPECT_EQ(TakeCalls(), "seconds:0");
        for (int frame = 1; frame <= c.resumingFrame; ++frame)
        {
            const std::string expected = frame == c.resumingFrame ? "Update seconds:1 LateUpdate" : "Update LateUpdate";
            EXPECT_EQ(Frame(kShortFrame), expected) << c.seconds << " s, frame " << frame;
        }
    }
}

TEST_F(CoroutineTest, WaitForFixedUpdateResumesOncePerFixedStepAfterTheFixedBehaviours)
{
    RestartProbe(kDefaultFixedStep);
    Start("YieldFixedUpdate");
    EXPECT_EQ(TakeCalls(), "fixed:0");
    EXPECT_EQ(Frame(kOneFixedStep), "FixedUpdate fixed:1 Update LateUpdate");
    EXPECT_EQ(Frame(kNoFixedStep), "Update LateUpdate");
    // The coroutine resumes after the first of the two steps and has ended by the second, which is
    // why only one fixed:2 stands between them.
    EXPECT_EQ(Frame(kTwoFixedSteps), "FixedUpdate fixed:2 FixedUpdate Update LateUpdate");
}

TEST_F(CoroutineTest, WaitForEndOfFrameResumesAfterTheFrameIsRendered)
{
    // Frames that render nothing have no end-of-frame pass.
    Start("YieldEndOfFrame");
    EXPECT_EQ(TakeCalls(), "end:0");
    EXPECT_EQ(Frame(kShortFrame), "Update LateUpdate");

    // Everything below needs a real context to render into. The check above needs none, so it has
    // already run when the test is skipped.
    EGLTestContext context;
    if (!context.Create(16, 16))
        GTEST_SKIP() << "no headless OpenGL ES context";
    GfxDevicePlatform& platform = GetGfxDevicePlatform();
    // The platform callbacks are shared by the whole process, so the previous one is kept and put
    // back at the end.
    const auto shellContext = platform.describeContext;
    platform.describeContext = [](int& apiVersion, int& width, int& height) {
        apiVersion = 2;
        width = height = 16;
        return true;
    };
    ASSERT_TRUE(InitializeGfxDevice());
    PlayerLoop(nullptr, true, nullptr);
    // This is the coroutine started before the context existed: the frame without rendering left
    // it waiting rather than dropping it.
    EXPECT_EQ(TakeCalls(), "Update LateUpdate end:1");

    // Started by Update, it resumes after the same frame's rendering.
    SetProbeStatic("StartInUpdate", CreateManagedString("YieldEndOfFrame"));
    PlayerLoop(nullptr, true, nullptr);
    // A wait for the end of the frame can finish in the frame that began it, unlike a null yield,
    // because its pass comes after rendering.
    EXPECT_EQ(TakeCalls(), "Update end:0 LateUpdate end:1");
    // The device goes first, while the context it draws with still exists; that context is
    // released only when the test returns.
    DestroyGfxDevice();
    platform.describeContext = shellContext;
}

// The waiter is continued directly by the end of the inner coroutine, so both steps fall in one
// pass and the waiter loses no frame.
TEST_F(CoroutineTest, AWaiterResumesInTheStepInWhichTheAwaitedCoroutineEnds)
{
    Start("Outer");
    EXPECT_EQ(TakeCalls(), "outer:0 inner:0");
    EXPECT_EQ(Frame(kShortFrame), "Update inner:1 outer:1 LateUpdate");

    // Yielding a coroutine that has ended continues at once.
    Start("YieldFinished");
    EXPECT_EQ(TakeCalls(), "finished:0 null:0");
    // The end of the awaited coroutine gives finished:1. Yielding the same ended coroutine again
    // leads straight to finished:2, with no frame between them.
    EXPECT_EQ(Frame(kShortFrame), "Update null:1 finished:1 finished:2 LateUpdate");
}

// All 150000 continuations happen in one resume, so continuing after an ended coroutine has to be
// a loop and not a call from within the previous step.
TEST_F(CoroutineTest, YieldingAFinishedCoroutineOverAndOverNeedsNoDeeperStack)
{
    // Far more continuations in one step than nested calls would fit on the stack.
    Start("YieldFinishedOften", Boxed(150000));
    EXPECT_EQ(TakeCalls(), "null:0");
    EXPECT_EQ(Frame(kShortFrame), "Update null:1 often:150000 LateUpdate");
}

// Both waiters run their first step, since the refusal comes only when the second one yields. It
// is then left with nothing to wake it, while the first waiter is not disturbed.
TEST_F(CoroutineTest, ASecondWaiterForTheSameCoroutineIsRefusedAndNeverResumed)
{
    TestLogCapture log;
    CallProbe("StartAwaited");
    Start("Waiter", reinterpret_cast<MonoObject*>(CreateManagedString("first")));
    Start("Waiter", reinterpret_cast<MonoObject*>(CreateManagedString("second")));
    EXPECT_EQ(TakeCalls(), "inner:0 first:0 second:0");
    EXPECT_EQ(log.Count("Another coroutine is already waiting for this coroutine!\n"
                        "Currently only one coroutine can wait for another coroutine!"),
              1);
    EXPECT_EQ(Frame(kShortFrame), "Update inner:1 first:1 LateUpdate");
    EXPECT_EQ(Frame(kShortFrame), "Update LateUpdate");
    // A static field is a root for the collector, so what it refers to would stay alive into later
    // tests.
    SetProbeStatic("Awaited", nullptr);
}

TEST_F(CoroutineTest, ACoroutineThatNeverYieldsRunsInsideTheStartAndReturnsNull)
{
    EXPECT_EQ(Start("NeverYields"), nullptr);
    EXPECT_EQ(TakeCalls(), "never");
    SetProbeStatic("StartInUpdate", CreateManagedString("NeverYields"));
    EXPECT_EQ(Frame(kShortFrame), "Update never LateUpdate");
    MonoClass* klass = ScriptClass("CoroutineProbe");
    bool returnedNull = false;
    // The runtime writes a managed bool as one byte, which fits the C++ bool passed here.
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass),
                                mono_class_get_field_from_name(klass, "LastStartReturnedNull"), &returnedNull);
    EXPECT_TRUE(returnedNull);
}

// Two ForEver coroutines run, but only the one started by name carries a name to match. One of
// them therefore goes on after the stop and records the single "forever" below.
TEST_F(CoroutineTest, StopCoroutineStopsOnlyQueuedCoroutinesStartedByThatName)
{
    Start("ForEver");
    CallProbe("StartForEverFromEnumerator");
    Start("Outer");
    EXPECT_EQ(TakeCalls(), "forever forever outer:0 inner:0");

    CallProbe("StopByName", {"ForEver"});
    CallProbe("StopByName", {"Outer"});  // waiting for Inner: not in the queue
    EXPECT_EQ(Frame(kShortFrame), "Update forever inner:1 outer:1 LateUpdate");

    CallProbe("StopAll");
    EXPECT_EQ(Frame(kShortFrame), "Update LateUpdate");
}

// A disabled behaviour gets no Update, yet its coroutine still steps, so the frame's text is just
// "forever". Deactivation ends the coroutine for good: after activating again Update returns but
// "forever" does not.
TEST_F(CoroutineTest, DisablingKeepsCoroutinesRunningAndDeactivatingStopsThem)
{
    Start("ForEver");
    TakeCalls();
    behaviour->SetEnabled(false);
    EXPECT_EQ(Frame(kShortFrame), "forever");
    behaviour->SetEnabled(true);
    gameObject->Deactivate(kNormalDeactivate);
    EXPECT_EQ(Frame(kShortFrame), "");
    gameObject->Activate();
    EXPECT_EQ(Frame(kShortFrame), "Update LateUpdate");
}

// The second frame shows that the coroutine was removed and not resumed again, as the log count
// stays at 1.
TEST_F(CoroutineTest, AnExceptionEndsTheCoroutineAndIsLoggedAgainstTheBehaviour)
{
    TestLogCapture log;
    Start("Throws");
    EXPECT_EQ(TakeCalls(), "throws:0");
    EXPECT_EQ(Frame(kShortFrame), "Update LateUpdate");
    EXPECT_EQ(log.Count("InvalidOperationException: thrown in a coroutine"), 1);
    EXPECT_EQ(Frame(kShortFrame), "Update LateUpdate");
    EXPECT_EQ(log.Count("thrown in a coroutine"), 1);
}

TEST_F(CoroutineTest, StartingByNameConvertsTheArgumentOrReportsTheParameterCount)
{
    struct Case
    {
        const char* method;
        MonoObject* value;
        const char* calls;
        const char* error;  // "" for none
    };
    // The third column is what the method records and the last is the one error expected. A
    // surplus argument is dropped for a method without parameters, but a missing one is an error,
    // as is one argument for two parameters.
    const Case cases[] = {
        {"TakesSingle", Boxed(5), "single:5", ""},
        {"TakesInt", Boxed(2.0f), "int:2", ""},
        // Numbers past the parameter's range saturate, and NaN is 0.
        {"TakesInt", Boxed(std::nan("")), "int:0", ""},
        {"TakesInt", Boxed(1e300), "int:2147483647", ""},
        {"TakesInt", Boxed(-1e300), "int:-2147483648", ""},
        {"TakesSingle", Boxed(1e300), "single:Infinity", ""},
        {"TakesNothing", Boxed(5), "nothing", ""},
        {"TakesLong", Boxed(5), "long:5", ""},  // widened by reflection
        {"NotACoroutine", nullptr, "plain", ""},
        {"NotAnIEnumerator", nullptr, "", ""},  // called (its body is lazy), never started
        {"TakesTwo", Boxed(5), "",
         "Failed to call function TakesTwo of class CoroutineProbe\n"
         "Calling function TakesTwo with 1 parameter but the function requires 2."},
        {"TakesSingle", nullptr, "",
         "Failed to call function TakesSingle of class CoroutineProbe\n"
         "Calling function TakesSingle with no parameters but the function requires 1."},
        {"Missing", nullptr, "", "Coroutine 'Missing' couldn't be started!"},
    };
    for (const Case& c : cases)
    {
        TestLogCapture log;
        Start(c.method, c.value);
        EXPECT_EQ(TakeCalls(), c.calls) << c.method;
        // Counting all errors as well as the expected text catches a case that logs its own
        // message and another one besides.
        EXPECT_EQ(log.ErrorCount(), c.error[0] == '\0' ? 0 : 1) << c.method;
        if (c.error[0] != '\0')
        {
            EXPECT_EQ(log.Count(c.error), 1) << c.method;
        }
    }
    // Some of the methods yield, so their coroutines may still be queued when the table is done.
    CallProbe("StopAll");
}

// Both ways of starting are refused. Only a start by name can put the coroutine's name in the
// message, so the two texts differ.
TEST_F(CoroutineTest, StartingOnAnInactiveGameObjectIsRefused)
{
    gameObject->Deactivate(kNormalDeactivate);
    TestLogCapture log;
    EXPECT_EQ(Start("YieldNull"), nullptr);
    CallProbe("StartForEverFromEnumerator");
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_EQ(log.Count("Coroutine 'YieldNull' couldn't be started because the the game object 'Probe' is inactive!"), 1);
    EXPECT_EQ(log.Count("Coroutine couldn't be started because the the game object 'Probe' is inactive!"), 1);
}

// A script starting a coroutine by name on a destroyed behaviour gets the null-reference
// exception; the refusal unwinds without destructors, so the name must not be copied yet. The
// engine's operator new takes its blocks from the C heap, which counts them.
TEST_F(CoroutineTest, StartingByNameOnADestroyedBehaviourLeavesNoCopyOfTheName)
{
    MonoObject* wrapper = behaviour->GetInstance();
    // The handle is pinned: the wrapper stays alive and at this address after its behaviour is
    // destroyed, so the raw pointer can be used for all the calls below.
    const uint32_t hold = mono_gchandle_new(wrapper, 1);
    DestroyObjectImmediate(gameObject);
    gameObject = nullptr;
    MonoClass* monoBehaviour =
        mono_class_from_name(GetMonoManager().GetAssemblyImage(MonoManager::kEngineAssemblySlot), "KorvaEngine", "MonoBehaviour");
    ASSERT_NE(monoBehaviour, nullptr);
    // The 2 selects the overload that takes a name and a value.
    MonoMethod* startByName = mono_class_get_method_from_name(monoBehaviour, "StartCoroutine", 2);
    ASSERT_NE(startByName, nullptr);
    // At 300 characters a copy cannot fit inside a string object itself, so each lost copy would
    // show up in the heap count.
    MonoString* name = mono_string_new(mono_domain_get(), std::string(300, 'q').c_str());
    const auto start = [&] {
        void* arguments[] = {name, nullptr};
        MonoObject* exception = nullptr;
        // Given a place for the exception, the runtime returns it there instead of letting it pass
        // through the native caller.
        mono_runtime_invoke(startByName, wrapper, arguments, &exception);
        return exception != nullptr ? std::string(mono_class_get_name(mono_object_get_class(exception))) : std::string();
    };
    // The first calls may allocate memory that is kept for good, such as compiled code and caches.
    // They are made before measuring so that this is not counted as growth.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(start(), "NullReferenceException");
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(start(), "NullReferenceException");
    const size_t after = mallinfo2().uordblks;
    mono_gchandle_free(hold);
    // 2000 lost copies would be 600 KB and more.
    EXPECT_LT(after, before + 128 * 1024) << "grew by " << after - before << " bytes";
}

// The collector finalizes managed handles on its own thread; their records must stay until the
// main thread releases them, whether the coroutine has ended or still runs.
TEST_F(CoroutineTest, AHandleFinalizedOnAnotherThreadIsReleasedOnTheMainThread)
{
    // As the handle's finalizer does; the collector's own finalizer of the same handle later
    // finds no record to release again.
    auto releaseOnAnotherThread = [](MonoObject* handle) {
        std::thread finalizer([handle] { ReleaseManagedCoroutine(handle); });
        // Joining makes sure that the release has been requested before the counts are read.
        finalizer.join();
    };

    // Exact counts are compared below, so a late release from an earlier test would spoil them.
    const int before = SettledLiveRecordCount();
    MonoObject* ended = Start("YieldNull");
    ASSERT_NE(ended, nullptr);
    Frame(kShortFrame);  // the coroutine ends; its handle keeps the record
    EXPECT_EQ(Coroutine::GetLiveRecordCount(), before + 1);
    releaseOnAnotherThread(ended);
    // The other thread has only queued the release. The record goes in the next frame, when the
    // main thread handles the queue.
    EXPECT_EQ(Coroutine::GetLiveRecordCount(), before + 1);
    Frame(kShortFrame);
    EXPECT_EQ(Coroutine::GetLiveRecordCount(), before);

    MonoObject* running = Start("ForEver");
    TakeCalls();
    releaseOnAnotherThread(running);
    EXPECT_EQ(Frame(kShortFrame), "Update forever LateUpdate");
    // The handle has given up its hold, but the running coroutine has its own, so the record stays
    // until StopAll ends it.
    EXPECT_EQ(Coroutine::GetLiveRecordCount(), before + 1);
    CallProbe("StopAll");
    EXPECT_EQ(Coroutine::GetLiveRecordCount(), before);
}

// The engine reads these fields through a native struct, not by name. A field added before them in
// the script class would shift the offset and make it read the wrong memory.
TEST(CoroutineRecords, TheEngineReadsTheYieldRecordsFieldsRightAfterTheObjectHeader)
{
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    struct Case
    {
        MonoClass* klass;
        const char* field;
    };
    for (const Case& c : {Case{common.waitForSeconds, "seconds"}, Case{common.coroutine, "nativeCoroutine"}})
    {
        ASSERT_NE(c.klass, nullptr) << c.field;
        EXPECT_EQ(mono_field_get_offset(mono_class_get_field_from_name(c.klass, c.field)), sizeof(MonoObject)) << c.field;
    }
}

namespace
{
// An operation that is complete when the test says so. Setting done wakes nobody; the test must
// also call InvokeCoroutine, so it can separate being done from reporting it.
class TestOperation : public AsyncOperation
{
public:
    bool done = false;
    bool IsDone() override { return done; }
    float GetProgress() override { return done ? 1.0f : 0.0f; }
};

// Coroutines that yield the scripts' wrapper of an operation.
class OperationWaitTest : public CoroutineTest
{
protected:
    void SetUp() override
    {
        CoroutineTest::SetUp();
        for (TestOperation*& operation : operations)
        {
            operation = new TestOperation;
            // Creation gives the test one reference and this gives the wrapper another. The count
            // is therefore 2 at rest and 3 while a coroutine waits for the operation.
            operation->Retain();  // the wrapper's
            MonoObject* wrapper = CreateManagedAsyncOperation(operation);
            ASSERT_NE(wrapper, nullptr);
            // Native memory is no root: without the handle the collector may finalize the
            // wrapper mid-test, which gives its reference back.
            handles.push_back(mono_gchandle_new(wrapper, false));
            managedOperations.push_back(wrapper);
        }
    }

    void TearDown() override
    {
        // Waiting coroutines hold references too, so they are stopped before the counts are
        // checked.
        CallProbe("StopAll");
        SetProbeStatic("Yielded", nullptr);
        for (TestOperation* operation : operations)
        {
            EXPECT_EQ(operation->GetRetainCount(), 2) << "a coroutine kept its reference";
            // This gives back the test's own reference. The wrapper's goes when the wrapper is
            // finalized, which can happen once its handle is freed.
            operation->Release();
        }
        for (uint32_t handle : handles)
            mono_gchandle_free(handle);
        CoroutineTest::TearDown();
    }

    // Chooses what the next step of the probe's coroutines will yield. The script reads the field
    // at each step, so it must be set before the call or frame that resumes them.
    void Yield(int operation) { SetProbeStatic("Yielded", managedOperations[operation]); }
    MonoObject* StartNamed(const char* name) { return Start("YieldObject", reinterpret_cast<MonoObject*>(CreateManagedString(name))); }

    TestOperation* operations[2] = {};
    std::vector<MonoObject*> managedOperations;
    std::vector<uint32_t> handles;
};
}

TEST_F(OperationWaitTest, TheCoroutineResumesWhenTheOperationCompletes)
{
    Yield(0);
    StartNamed("a");
    EXPECT_EQ(Frame(kShortFrame), "a:0 Update LateUpdate");
    EXPECT_EQ(operations[0]->GetRetainCount(), 3);
    // Completion on the main thread, as the preload manager reports it.
    operations[0]->done = true;
    // InvokeCoroutine resumes the coroutine inside the call, so the next operation has to be in
    // place before it.
    Yield(1);
    operations[0]->InvokeCoroutine();
    EXPECT_EQ(TakeCalls(), "a:1");
    // Waiting for a second operation gives the first one's reference back.
    EXPECT_EQ(operations[0]->GetRetainCount(), 2);
    EXPECT_EQ(Frame(kShortFrame), "Update LateUpdate");
    operations[1]->done = true;
    operations[1]->InvokeCoroutine();
    EXPECT_EQ(TakeCalls(), "a:2");
}

// The refused second waiter is treated as if it had yielded null and steps in the next frame.
// There it yields an operation that is already done, which again costs one frame. The first waiter
// stays with operation 0 and never steps again here.
TEST_F(OperationWaitTest, ADoneOrAlreadyAwaitedOperationResumesInTheNextFrame)
{
    TestLogCapture log;
    Yield(0);
    StartNamed("first");
    StartNamed("second");
    EXPECT_EQ(log.Count("This asynchronous operation is already being yielded from another coroutine. "
                        "An asynchronous operation can only be yielded once."),
              1);
    operations[1]->done = true;
    Yield(1);
    EXPECT_EQ(Frame(kShortFrame), "first:0 second:0 Update second:1 LateUpdate");
    EXPECT_EQ(Frame(kShortFrame), "Update second:2 LateUpdate");
}

// The stop must clear the operation's link to the coroutine, or the later completion would resume
// one that is gone. No a:1 in the text shows that it did not.
TEST_F(OperationWaitTest, StoppingAWaitingCoroutineDetachesItFromTheOperation)
{
    Yield(0);
    StartNamed("a");
    CallProbe("StopAll");
    EXPECT_FALSE(operations[0]->HasCoroutineCallback());
    operations[0]->done = true;
    operations[0]->InvokeCoroutine();
    EXPECT_EQ(Frame(kShortFrame), "a:0 Update LateUpdate");
}

TEST_F(OperationWaitTest, AStartResumedByAnOperationThatStopsItselfGivesBackOnlyItsOwnHolds)
{
    DestroyObjectImmediate(gameObject);
    const int liveRecords = SettledLiveRecordCount();
    // The script's Start reads this field in the first frame, so it is set before the behaviour
    // exists.
    SetScriptStatic("OperationStart", "Yielded", managedOperations[0]);
    StartProbe("OperationStart", kLongFixedStep);
    EXPECT_EQ(Frame(kShortFrame), "Start:0");
    operations[0]->done = true;
    TestLogCapture log;
    operations[0]->InvokeCoroutine();
    EXPECT_EQ(TakeCalls(), "Start:1");
    EXPECT_EQ(Frame(kShortFrame), "");
    // The coroutine is stopped from inside its own step, where both the stop and the end of the
    // step could give up holds. An equal count shows that no record was left behind and none was
    // released twice.
    EXPECT_EQ(Coroutine::GetLiveRecordCount(), liveRecords);
    EXPECT_EQ(log.Size(), 0u);
    // This field belongs to another class than the one TearDown clears.
    SetScriptStatic("OperationStart", "Yielded", nullptr);
}

// The first step is part of the Start call and so comes before Update. The rest waits like any
// null yield, after the Update of the next frame, and the third frame shows that nothing is left
// to run.
TEST_F(CoroutineTest, AStartReturningAnEnumeratorContinuesAsACoroutine)
{
    DestroyObjectImmediate(gameObject);
    StartProbe("EnumeratorStart", kLongFixedStep);
    EXPECT_EQ(Frame(kShortFrame), "Start:first Update");
    EXPECT_EQ(Frame(kShortFrame), "Update Start:second");
    EXPECT_EQ(Frame(kShortFrame), "Update");
}
