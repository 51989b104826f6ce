/*
 * Drives a native level-loading operation through the managed wrapper that scripts hold, and
 * checks that reads, writes and the final release agree on both sides. Describe and Set hand the
 * wrapper to a script probe, and the test compares the outcome with the native object's own
 * getters. Two references are held, one given back through the wrapper and one by the test, so the
 * operation can still be inspected after the wrapper has let go.
 */
#include <string>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>
#include <mono/utils/mono-publib.h>

#include "Runtime/ExportGenerated/iPhonePlayer/AsyncOperationBindings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
std::string Describe(MonoObject* wrapper)
{
    void* arguments[] = {wrapper};
    MonoString* text = reinterpret_cast<MonoString*>(CallProbe("AsyncOperationProbe", "Describe", arguments));
    if (text == nullptr)
        return "(no result)";
    // Mono allocates this buffer for the caller, so it is copied into the result before being
    // freed.
    char* utf8 = mono_string_to_utf8(text);
    const std::string result = utf8;
    mono_free(utf8);
    return result;
}

void Set(MonoObject* wrapper, int priority, bool allowSceneActivation)
{
    MonoBoolean allow = allowSceneActivation ? 1 : 0;
    void* arguments[] = {wrapper, &priority, &allow};
    CallProbe("AsyncOperationProbe", "Set", arguments);
}
}

TEST(AsyncOperationBindings, ScriptsReadAndSetTheNativeOperationUntilTheWrapperLetsGo)
{
    PreloadLevelOperation* operation =
        new PreloadLevelOperation("level1", "", 1, PreloadLevelOperation::kLoadLevel, false);
    operation->Retain();  // the test's own; the wrapper takes over the first
    MonoObject* wrapper = CreateManagedAsyncOperation(operation);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(Describe(wrapper), "False 0 0 True");

    {
        TestLogCapture log;
        Set(wrapper, -3, false);
        EXPECT_EQ(log.Count("Priority can't be set to negative value"), 1);
    }
    // The refused -3 leaves the priority at 0, while the activation flag sent in the same call
    // still takes effect.
    EXPECT_EQ(operation->GetPriority(), 0);
    EXPECT_FALSE(operation->GetAllowSceneActivation());
    Set(wrapper, 7, true);
    operation->MarkCompleted();
    EXPECT_EQ(Describe(wrapper), "True 1 7 True");

    void* arguments[] = {wrapper};
    CallProbe("AsyncOperationProbe", "Destroy", arguments);
    EXPECT_EQ(operation->GetRetainCount(), 1);
    EXPECT_EQ(Describe(wrapper), "null reference");
    // A second release here would drop the test's own reference and leave the next check reading a
    // deleted operation.
    CallProbe("AsyncOperationProbe", "Destroy", arguments);
    EXPECT_EQ(operation->GetRetainCount(), 1) << "given back once";
    operation->Release();
}
