/*
 * Plays clips that carry events through an Animation component and compares, as text, the calls
 * the receiving scripts logged. EventClip builds a clip, EventRig an object that plays it,
 * RunFrame moves the time on and Calls takes the EventReceiver log. That log is reached by class
 * name and so is shared between rigs, which is why a new rig empties it before its test starts. A
 * rig destroys its object but not the clip, so each test destroys its own clip at the end.
 */
#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Adds the events one by one in the order of the list, which matters for events of equal time. The
// caller owns the clip. With the default length an event at 0.5 lies in the middle of a pass.
AnimationClip* EventClip(std::initializer_list<AnimationEvent> events, float length = 1.0f)
{
    AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateInstanceOfClass(AnimationClip::kClassID, 0, kMemAnimation, kCreateObjectDefault));
    clip->ResetToDefaults();
    clip->SetName("Events");
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    // A flat curve gives the clip its length.
    AnimationCurve flat;
    const Keyframe keys[] = {Keyframe(0.0f, 0.0f), Keyframe(length, 0.0f)};
    flat.Assign(keys, keys + 2);
    clip->SetCurve("", 4, 0, "m_LocalPosition.x", &flat);
    for (const AnimationEvent& event : events)
        clip->AddEvent(event);
    return clip;
}

// The defaults let a test fill in just the parameter its handler reads; an earlier one is passed
// as 0 to reach a later one, as in Event(0.5f, "OnInt", 0, 7).
AnimationEvent Event(float time, const char* function, float floatParameter = 0.0f, int intParameter = 0, const char* data = "")
{
    AnimationEvent event;
    event.time = time;
    event.functionName = function;
    event.floatParameter = floatParameter;
    event.intParameter = intParameter;
    event.data = data;
    return event;
}

struct EventRig
{
    GameObject* root;
    Animation* animation;
    explicit EventRig(AnimationClip* clip, int wrapMode)
    {
        root = CreateTestGameObject("Receiver");
        animation = static_cast<Animation*>(AddComponentUnchecked(*root, Animation::kClassID, nullptr));
        // Switched off before the object is activated, so that playing starts with the test's own
        // Play call.
        animation->SetPlayAutomatically(false);
        animation->SetClips({PPtr<AnimationClip>(clip)});
        AddScript(*root, CreateTestScript("EventReceiver"));
        root->Activate();
        animation->SetWrapMode(wrapMode);
        // Throws away what an earlier rig's calls may have left in the log.
        CallTestScriptString("EventReceiver", "TakeCalls");
    }
    ~EventRig() { DestroyObjectImmediate(root); }
};

// Taking the log also empties it: a second call gives "" unless more events fired in between.
std::string Calls() { return CallTestScriptString("EventReceiver", "TakeCalls"); }
}

TEST(AnimationEvents, ArgumentKindsReachTheHandlers)
{
    // The events share the time 0.5, so the order of the calls shows the order in the clip.
    // "Nobody" names a function without a handler and adds nothing to the log.
    AnimationClip* clip = EventClip({Event(0.5f, "Hit"), Event(0.5f, "OnFloat", 2.5f), Event(0.5f, "OnInt", 0, 7),
                                     Event(0.5f, "OnString", 0, 0, "ball"), Event(0.5f, "OnEnum", 0, 1), Event(0.5f, "OnObject"),
                                     Event(0.5f, "Nobody")});
    EventRig rig(clip, kWrapModeOnce);
    rig.animation->Play("Events", kStopSameLayer);
    // Ends at 0.4, short of the events; the next frame covers 0.4 to 0.6 and so passes 0.5.
    RunFrame(0.4);
    EXPECT_EQ(Calls(), "");
    RunFrame(0.2);
    // Added in order: each event goes before those of the same time added earlier.
    EXPECT_EQ(Calls(), "OnObject(null);OnEnum(1);OnString(ball);OnInt(7);OnFloat(2.5);Hit();");
    RunFrame(0.2);
    EXPECT_EQ(Calls(), "") << "each event fires once per pass";
    DestroyObjectImmediate(clip);
}

TEST(AnimationEvents, SkippedAndLoopedPassesFireOncePerPass)
{
    AnimationClip* clip = EventClip({Event(0.5f, "Hit")});
    EventRig rig(clip, kWrapModeLoop);
    rig.animation->Play("Events", kStopSameLayer);
    RunFrame(0.1);
    // One frame that jumps from 0.1 past 0.5 (the time manager steps at most 0.333 s a frame).
    RunFrame(0.3);
    // Goes from 0.4 to 0.7, so the event time lies strictly inside this step and no frame ends on
    // it.
    RunFrame(0.3);
    EXPECT_EQ(Calls(), "Hit();") << "a frame that skips past the event fires it";
    // Ten steps lead from 0.7 to 1.7, which is 0.7 into the second loop: 0.5 is passed once more,
    // at 1.5, and the third loop is not reached.
    for (int i = 0; i < 10; ++i)
        RunFrame(0.1);
    EXPECT_EQ(Calls(), "Hit();") << "the next loop passes it once more";
    DestroyObjectImmediate(clip);
}

// A handler that removes its own state (RemoveClip, or AddClip under the same name) while the
// state runs its events: the state goes once its events are done.
TEST(AnimationEvents, AHandlerMayRemoveTheStateThatCallsIt)
{
    struct Case
    {
        // The event's function name, which is also the handler the script runs.
        const char* function;
        const char* calls;
        bool stateAfterwards;
    };
    for (const Case& c : {Case{"RemoveOwnClip", "Remove;", false}, Case{"ReplaceOwnClip", "Replace;", true}})
    {
        AnimationClip* clip = EventClip({Event(0.5f, c.function)});
        EventRig rig(clip, kWrapModeLoop);
        rig.animation->Play("Events", kStopSameLayer);
        RunFrame(0.4);
        RunFrame(0.2);
        EXPECT_EQ(Calls(), c.calls) << c.function;
        // The state is looked up by name, so a replacing clip's new state counts as present
        // although the calling one is gone.
        EXPECT_EQ(rig.animation->GetState("Events") != nullptr, c.stateAfterwards) << c.function;
        // One more frame after the removal, to show that the component goes on without the state
        // that went.
        RunFrame(0.2);
        DestroyObjectImmediate(clip);
    }
}

TEST(AnimationEvents, TheEventObjectIsLentForTheCall)
{
    // Both events fall into the second frame, which runs from 0.3 to 0.7.
    AnimationClip* clip = EventClip({Event(0.5f, "OnEvent", 0, 3), Event(0.6f, "Bad")});
    EventRig rig(clip, kWrapModeOnce);
    AddScript(*rig.root, CreateTestScript("OtherReceiver"));
    CallTestScriptString("OtherReceiver", "TakeCalls");
    rig.animation->Play("Events", kStopSameLayer);
    // Capturing starts after the set-up, so the messages searched below come from the frames and
    // the script calls after them.
    TestLogCapture log;
    RunFrame(0.3);
    RunFrame(0.4);
    EXPECT_EQ(Calls(), "OnEvent(0.5,3);");
    // The script noted the name while it was called; it is asked for it here, after the frame.
    EXPECT_EQ(CallTestScriptString("EventReceiver", "StateName"), "Events") << "the firing state, during the call";
    EXPECT_EQ(CallTestScriptString("EventReceiver", "WriteError"),
              "AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data");
    EXPECT_EQ(CallTestScriptString("EventReceiver", "ReadKeptAfterwards"), "NullReferenceException:Animation Event is out of scope");
    EXPECT_TRUE(log.Contains("Failed to call AnimationEvent Bad of class EventReceiver.\nThe function must have either 0 or 1 parameters"));
    EXPECT_EQ(CallTestScriptString("OtherReceiver", "TakeCalls"), "Other.Bad();") << "the other script still gets the call";
    DestroyObjectImmediate(clip);
}
