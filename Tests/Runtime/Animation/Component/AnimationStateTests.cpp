// An animation state's own rules: time wrapping, stopping and the end fade-out, fades, enabling,
// backward play, an unknown wrap mode and the mixing set. The expected values are the worked
// examples of the wrap, fade and stop formulas on a clip of range [0, 2].
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// A clip of range [0, 2] and an animation component for the updates to name.
struct StateFixture
{
    GameObject* object = CreateTestGameObject("Stated");
    Animation* animation = static_cast<Animation*>(AddComponentUnchecked(*object, Animation::kClassID, nullptr));
    AnimationClip* clip = NewClip("Range");
    AnimationState state;

    explicit StateFixture(int wrapMode)
    {
        const AnimationCurve x = MakeCurve({Key(0, 0), Key(2, 1)});
        clip->SetCurve("", Transform::kClassID, 0, "m_LocalPosition.x", &x);
        state.Init("Range", clip, 0.0, wrapMode, false);
        state.SetEnabled(true);
        state.SetWeightImmediate(1.0f, false);
    }
    ~StateFixture()
    {
        state.Init("", nullptr, 0.0, 0, false);
        DestroyObjectImmediate(object);
        DestroyObjectImmediate(clip);
    }
    // The state's update at global time g (its clock started where SetEnabled put it).
    bool UpdateAt(double g) { return state.UpdateAnimationState(start + g, *animation); }
    double start = GetTimeManager().GetCurTime();
};
}  // namespace

TEST(AnimationState, TimesAreWrappedByTheirMode)
{
    struct Case
    {
        int mode;
        float time;
        float wrapped;
    };
    const Case cases[] = {
        {2, 1.0f, 1.0f},  {2, 2.3f, 0.3f},  {2, -0.5f, 1.5f}, {4, 2.5f, 1.5f}, {4, 4.5f, 0.5f},
        {4, -0.5f, 0.5f}, {1, 3.0f, 2.0f},  {1, -1.0f, 0.0f}, {8, 3.0f, 2.0f}, {0, 3.0f, 3.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AnimationState::WrapTime(c.time, {0.0f, 2.0f}, c.mode), c.wrapped, 1e-5f) << c.mode << " " << c.time;
    // A range of no length has nothing to repeat: its start, not a division by zero.
    EXPECT_EQ(AnimationState::WrapTime(3.0f, {1.0f, 1.0f}, 2), 1.0f);
    EXPECT_EQ(AnimationState::WrapTime(3.0f, {1.0f, 1.0f}, 4), 1.0f);
}

TEST(AnimationState, PlayingOnceStopsInTheUpdateThatPassesTheEndAndSamplesTheEnd)
{
    StateFixture f(1);
    EXPECT_FALSE(f.UpdateAt(1.9));
    EXPECT_TRUE(f.UpdateAt(2.1));
    EXPECT_EQ(f.state.GetWeight(), 0.0f);
    EXPECT_FALSE(f.state.IsEnabled());
    EXPECT_EQ(f.state.GetTime(), 0.0);
    f.state.BeginStopSample();
    EXPECT_EQ(f.state.GetWrappedTime(), 2.0f);
    EXPECT_TRUE(f.state.IsEnabled());
    f.state.EndStopSample();
    EXPECT_EQ(f.state.GetWeight(), 0.0f);
    EXPECT_FALSE(f.state.IsEnabled());
}

TEST(AnimationState, TheEndFadeOutStartsItsLengthBeforeTheEnd)
{
    StateFixture f(1);
    f.state.SetAutoFadeOutLength(0.5f);
    EXPECT_FALSE(f.UpdateAt(1.4));
    EXPECT_EQ(f.state.GetWeight(), 1.0f);
    // At a fade of 1 / 0.5 per second, the update that starts it fades by the 0.1 s past 1.5 and
    // then by its whole 0.2 s step; the next by its 0.1 s.
    EXPECT_FALSE(f.UpdateAt(1.6));
    EXPECT_NEAR(f.state.GetWeight(), 0.4f, 1e-5f);
    EXPECT_FALSE(f.UpdateAt(1.7));
    EXPECT_NEAR(f.state.GetWeight(), 0.2f, 1e-5f);
    EXPECT_TRUE(f.UpdateAt(2.1));
    EXPECT_EQ(f.state.GetWeight(), 0.0f);
    EXPECT_FALSE(f.state.IsEnabled());
}

TEST(AnimationState, AShortFadeCompletesAtOnceAndTheFasterFadeToOneTargetWins)
{
    StateFixture f(2);
    f.state.SetWeightImmediate(0.0f, false);
    f.state.Fade(1.0f, 0.0005f, false);
    f.UpdateAt(0.00001);
    EXPECT_EQ(f.state.GetWeight(), 1.0f) << "a fade under 0.001 s moves 100000 a second";

    f.state.SetWeightImmediate(0.0f, false);
    f.state.Fade(1.0f, 0.1f, false);
    f.state.Fade(1.0f, 1.0f, false);
    f.UpdateAt(0.05001);
    EXPECT_NEAR(f.state.GetWeight(), 0.5f, 1e-3f) << "the faster fade of the two";
    // A fade to another target takes its own speed: 0.5 a second down from 0.5.
    f.state.Fade(0.0f, 1.0f, false);
    f.UpdateAt(0.15001);
    EXPECT_NEAR(f.state.GetWeight(), 0.45f, 1e-3f);
}

TEST(AnimationState, EnablingAgainDoesNotCountTheTimeItWasOff)
{
    StateFixture f(2);
    f.state.SetEnabled(false);
    RunFrame(0.1);
    RunFrame(0.1);
    const double now = GetTimeManager().GetCurTime();
    ASSERT_GT(now, f.start + 0.15);
    f.state.SetEnabled(true);
    f.state.UpdateAnimationState(now + 0.25, *f.animation);
    EXPECT_NEAR(f.state.GetTime(), 0.25, 1e-6);
}

TEST(AnimationState, PlayingBackwardOnceStopsBelowTheStart)
{
    StateFixture f(1);
    f.state.SetTime(1.0f);
    f.state.SetSpeed(-1.0f);
    EXPECT_FALSE(f.UpdateAt(0.5));
    EXPECT_NEAR(f.state.GetTime(), 0.5, 1e-6);
    EXPECT_TRUE(f.UpdateAt(1.2));
    EXPECT_FALSE(f.state.IsEnabled());
}

TEST(AnimationState, AnUnknownWrapModeIsNamedAndNeverStops)
{
    StateFixture f(3);
    TestLogCapture log;
    EXPECT_FALSE(f.UpdateAt(2.5));
    EXPECT_FALSE(f.UpdateAt(3.0));
    EXPECT_EQ(log.Count("Unknown wrapMode"), 2);
    EXPECT_NEAR(f.state.GetWrappedTime(), 3.0f, 1e-5f);
    EXPECT_TRUE(f.state.IsEnabled());
}

TEST(AnimationState, TheMixingSetTakesARecursiveTransformWithItsDescendants)
{
    GameObject* root = CreateTestGameObject("Root");
    GameObject* arm = CreateTestGameObject("Arm");
    GameObject* hand = CreateTestGameObject("Hand");
    GameObject* leg = CreateTestGameObject("Leg");
    arm->GetTransformPtr()->SetParent(root->GetTransformPtr(), 0);
    hand->GetTransformPtr()->SetParent(arm->GetTransformPtr(), 0);
    leg->GetTransformPtr()->SetParent(root->GetTransformPtr(), 0);
    AnimationState state;
    EXPECT_TRUE(state.ShouldMixTransform(leg->GetTransformPtr())) << "an empty set mixes everything";
    state.AddMixingTransform(*arm->GetTransformPtr(), true);
    state.AddMixingTransform(*leg->GetTransformPtr(), false);
    // A second add keeps the first flag.
    state.AddMixingTransform(*arm->GetTransformPtr(), false);
    EXPECT_TRUE(state.ShouldMixTransform(arm->GetTransformPtr()));
    EXPECT_TRUE(state.ShouldMixTransform(hand->GetTransformPtr()));
    EXPECT_TRUE(state.ShouldMixTransform(leg->GetTransformPtr()));
    EXPECT_FALSE(state.ShouldMixTransform(root->GetTransformPtr()));
    {
        TestLogCapture log;
        state.RemoveMixingTransform(*hand->GetTransformPtr());
        EXPECT_EQ(log.Count("RemoveMixingTransform couldn't find transform 'Hand' in a list of mixing transforms. You can only "
                            "remove transforms that have been added through AddMixingTransform"),
                  1);
    }
    EXPECT_TRUE(state.ShouldMixTransform(hand->GetTransformPtr()));
    state.RemoveMixingTransform(*leg->GetTransformPtr());
    EXPECT_FALSE(state.ShouldMixTransform(leg->GetTransformPtr()));
    DestroyObjectImmediate(root);
}
