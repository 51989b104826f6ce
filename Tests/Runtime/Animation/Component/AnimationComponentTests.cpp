/*
 * Drives the Animation component through whole frames or single samples and reads the pose back
 * from a small object hierarchy. Rig builds the root, the arm and the component; Line and MoveClip
 * supply curves whose value at a given time is easy to work out; Advance runs the frames. The
 * tests cover clip editing, playback, fading, layers, queued clones, script fields, materials and
 * the culling modes. Time moves through frames, while Sample applies the current state without
 * moving it, so a test that sets a time or weight by hand calls Sample afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// A straight line from (t0, v0) to (t1, v1): its value at t is v0 + (v1 - v0) (t - t0) / (t1 - t0).
AnimationCurve Line(float t0, float v0, float t1, float v1)
{
    // Using the chord's slope as both tangents makes the cubic segment a straight line. The two
    // times must differ, or this divides by zero. Line(0, 0, 1, 5) has slope 5 and gives 2.5 at
    // time 0.5.
    const float slope = (v1 - v0) / (t1 - t0);
    AnimationCurve curve;
    const Keyframe keys[] = {Key(t0, v0, slope, slope), Key(t1, v1, slope, slope)};
    curve.Assign(keys, keys + 2);
    return curve;
}

// A root with a child "Arm" and an Animation holding the clips, active.
struct Rig
{
    GameObject* root = nullptr;
    GameObject* arm = nullptr;
    Animation* animation = nullptr;

    explicit Rig(std::initializer_list<AnimationClip*> clips)
    {
        root = CreateTestGameObject("Rig");
        arm = CreateTestGameObject("Arm");
        // The clips address the arm by the path "Arm", which is looked up below the object that
        // carries the Animation, so the arm must be a child of the root.
        arm->GetTransformPtr()->SetParent(root->GetTransformPtr(), 0);
        animation = static_cast<Animation*>(AddComponentUnchecked(*root, Animation::kClassID, nullptr));
        // Turned off before activation, so that nothing starts until the test asks for it.
        animation->SetPlayAutomatically(false);
        Animation::Animations references;
        for (AnimationClip* clip : clips)
            references.push_back(PPtr<AnimationClip>(clip));
        animation->SetClips(references);
        root->Activate();
        arm->Activate();
    }
    ~Rig()
    {
        // Destroying the root takes the arm and the components with it. The clips are not the
        // rig's: each test destroys its own, and does so in its body, before this destructor runs
        // at the end of the scope.
        DestroyObjectImmediate(root);
    }
    Transform& Arm() const { return *arm->GetTransformPtr(); }
};

// The clip "Move": the arm's x position from 0 to 2 over 2 seconds.
AnimationClip* MoveClip(const char* name = "Move", float to = 2.0f)
{
    AnimationClip* clip = NewClip(name);
    // With the default end value the slope is 1, so the arm's x equals the state's time in
    // seconds. An end value of 4 makes x twice the time.
    const AnimationCurve x = Line(0, 0, 2, to);
    clip->SetCurve("Arm", Transform::kClassID, 0, "m_LocalPosition.x", &x);
    return clip;
}

// Splits the requested time into frames; 0.5 becomes five of them. The small threshold on the loop
// keeps a rounding remainder from running one more, nearly empty frame, which would matter to
// tests that count frames.
void Advance(double seconds)
{
    // Frames of at most 0.1 s so that the time manager's step limit never clips them.
    while (seconds > 1e-9)
    {
        const double step = std::min(seconds, 0.1);
        RunFrame(step);
        seconds -= step;
    }
}
}

TEST(AnimationClip, RangeCoversCurvesAndEvents)
{
    AnimationClip* empty = NewClip("Empty");
    // With neither curves nor events there is nothing to measure, and the range falls back to 0 to
    // 1.
    EXPECT_EQ(empty->GetRange(), std::make_pair(0.0f, 1.0f));

    AnimationClip* clip = NewClip("Turn");
    const AnimationCurve w = Line(0.5f, 1, 2, 1);
    clip->SetCurve("Arm", Transform::kClassID, 0, "m_LocalRotation.w", &w);
    ASSERT_EQ(clip->GetRotationCurves().size(), 1u);
    EXPECT_EQ(clip->GetRotationCurves()[0].curve.GetKey(0).value, Quaternionf(0, 0, 0, 1)) << "x, y and z stay 0";
    AnimationEvent event;
    event.time = 3.0f;
    clip->AddEvent(event);
    // The start comes from the first curve key at 0.5 and the end from the event at 3, which lies
    // beyond the last key at 2.
    EXPECT_EQ(clip->GetRange(), std::make_pair(0.5f, 3.0f));

    const AnimationCurve x = Line(0.5f, 0, 2, 0.5f);
    clip->SetCurve("Arm", Transform::kClassID, 0, "m_LocalRotation.x", &x);
    EXPECT_EQ(clip->GetRotationCurves().size(), 1u) << "the x component merges into the same record";
    // The merged key is kept as entered, not normalised: (0.5, 0, 0, 1) has a length above 1.
    EXPECT_EQ(clip->GetRotationCurves()[0].curve.GetKey(1).value, Quaternionf(0.5f, 0, 0, 1));
    DestroyObjectImmediate(empty);
    DestroyObjectImmediate(clip);
}

TEST(AnimationClip, CurveEditingRules)
{
    AnimationClip* clip = NewClip("Edit");
    const AnimationCurve curve = Line(0, 0, 1, 1);
    TestLogCapture log;
    // One row is one rejected SetCurve call. With remove set the curve pointer is null, which is
    // how SetCurve is told to delete.
    struct Case { const char* attribute; int classID; bool remove; const char* message; };
    const Case cases[] = {
        {"localPosition.q", 4, false, "Can't assign curve because localPosition.q is not a valid Transform property."},
        {"m_LocalPositionX", 4, false, "Can't assign curve because m_LocalPositionX is not a valid Transform property."},
        {"m_LocalScale.x", 4, true, "Can't remove individual scale animation curve m_LocalScale.x you must remove the entire animation curve with m_LocalScale."},
        {"m_Intensity", -1, false, "Can't assign curve because the type does not inherit from Component."},
    };
    for (const Case& c : cases)
    {
        clip->SetCurve("Lamp", c.classID, 0, c.attribute, c.remove ? nullptr : &curve);
        // The log keeps the messages of earlier rows too, but each row expects a different text,
        // so one row cannot pass on another's message.
        EXPECT_TRUE(log.Contains(c.message)) << c.attribute;
    }
    ASSERT_EQ(clip->GetPositionCurves().size(), 1u) << "the invalid component left an empty record";
    EXPECT_EQ(clip->GetPositionCurves()[0].curve.GetKeyCount(), 0);

    // A scale curve added through one component is removed by naming the whole property; the table
    // above shows that naming one component is refused.
    clip->SetCurve("Lamp", Transform::kClassID, 0, "m_LocalScale.y", &curve);
    ASSERT_EQ(clip->GetScaleCurves().size(), 1u);
    clip->SetCurve("Lamp", Transform::kClassID, 0, "m_LocalScale", nullptr);
    EXPECT_TRUE(clip->GetScaleCurves().empty());

    clip->SetCurve("Lamp", 108, 0, "m_Intensity", &curve);
    clip->SetCurve("Lamp", 109, 0, "m_Intensity", &curve);
    // Same path, class and attribute as the first call, so it replaces that record, and the three
    // calls leave two.
    clip->SetCurve("Lamp", 108, 0, "m_Intensity", &curve);
    EXPECT_EQ(clip->GetFloatCurves().size(), 2u) << "records differ by class; the same key replaces";

    AnimationEvent first, second;
    first.time = 1.0f;
    first.functionName = "A";
    second.time = 1.0f;
    second.functionName = "B";
    clip->AddEvent(first);
    clip->AddEvent(second);
    EXPECT_EQ(clip->GetEvents()[0].functionName, "B") << "an equal time goes before";
    DestroyObjectImmediate(clip);
}

TEST(AnimationComponent, PlayMovesTheArmAndStopsAtTheEnd)
{
    AnimationClip* clip = MoveClip();
    Rig rig({clip});
    rig.animation->SetWrapMode(kWrapModeOnce);
    EXPECT_TRUE(rig.animation->Play("Move", kStopSameLayer));
    EXPECT_TRUE(rig.animation->IsPlaying());
    struct Frame { double advance; float x; };
    // The advances add up to 0.5, 1.0 and 1.7 seconds, and x follows the time one for one.
    const Frame frames[] = {{0.5, 0.5f}, {0.5, 1.0f}, {0.7, 1.7f}};
    for (const Frame& frame : frames)
    {
        Advance(frame.advance);
        EXPECT_NEAR(rig.Arm().GetLocalPosition().x, frame.x, 1e-4f);
    }
    // Brings the total to 2.2 seconds, past the clip's end at 2, so the stop happens within this
    // step.
    Advance(0.5);
    EXPECT_FALSE(rig.animation->IsPlaying()) << "wrap mode once stops after the end";
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 2.0f, 1e-4f) << "the last frame is written at the end";
    AnimationState* state = rig.animation->GetState("Move");
    ASSERT_NE(state, nullptr);
    // The state's time goes back to 0 while the arm stays at 2: the rewind by itself does not pose
    // the object again.
    EXPECT_EQ(state->GetTime(), 0.0) << "stopping rewinds";
    DestroyObjectImmediate(clip);
}

TEST(AnimationComponent, CrossFadeBlendsTheTwoStatesByWeight)
{
    AnimationClip* low = MoveClip("Low", 2.0f);
    AnimationClip* high = NewClip("High");
    // A constant curve, so the time High has been playing has no effect on the blend and the
    // weights alone decide its share.
    const AnimationCurve x = Line(0, 10, 2, 10);
    high->SetCurve("Arm", Transform::kClassID, 0, "m_LocalPosition.x", &x);
    Rig rig({low, high});
    rig.animation->SetWrapMode(kWrapModeLoop);
    rig.animation->Play("Low", kStopSameLayer);
    Advance(0.5);
    rig.animation->CrossFade("High", 0.3f, kStopSameLayer);
    // Each 0.1 s frame moves High's weight up by 1/3 and Low's down by 1/3.
    for (int frame = 1; frame <= 2; ++frame)
    {
        Advance(0.1);
        const float w = frame / 3.0f;
        // Low keeps playing while it fades, from x = 0.5 at the start of the fade. In the first
        // frame x is 0.6 with weight 2/3, and High adds 10 * 1/3, giving about 3.73.
        const float lowX = float(0.5 + 0.1 * frame);
        EXPECT_NEAR(rig.Arm().GetLocalPosition().x, (1 - w) * lowX + w * 10.0f, 2e-3f) << frame;
    }
    // Together with the two frames above this makes 0.4 seconds, longer than the 0.3 second fade,
    // so High has the full weight.
    Advance(0.2);
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 10.0f, 1e-4f);
    EXPECT_FALSE(rig.animation->GetState("Low")->IsEnabled()) << "the faded-out state stopped";
    DestroyObjectImmediate(low);
    DestroyObjectImmediate(high);
}

TEST(AnimationComponent, LayerWeights)
{
    // Clips A and B move x to constant values; their layers and weights decide the result.
    struct Case { int layerA; float weightA; int layerB; float weightB; float expected; };
    // The expected values are 4, 6 and 5.6. In the second row the weights add up to 1.2, more than
    // a full layer, so each counts as a half. In the third, layer 1 takes 0.4 and leaves 0.6 to
    // layer 0.
    const Case cases[] = {
        {0, 0.3f, 0, 0.0f, 4.0f},                 // one state of weight 0.3 animates fully
        {1, 0.6f, 1, 0.6f, 0.5f * 4 + 0.5f * 8},  // a full layer shares equally
        {0, 1.0f, 1, 0.4f, 0.6f * 4 + 0.4f * 8},  // the higher layer takes its weight first
    };
    for (const Case& c : cases)
    {
        AnimationClip* a = NewClip("A");
        AnimationClip* b = NewClip("B");
        const AnimationCurve four = Line(0, 4, 1, 4);
        const AnimationCurve eight = Line(0, 8, 1, 8);
        a->SetCurve("Arm", Transform::kClassID, 0, "m_LocalPosition.x", &four);
        b->SetCurve("Arm", Transform::kClassID, 0, "m_LocalPosition.x", &eight);
        Rig rig({a, b});
        AnimationState* stateA = rig.animation->GetState("A");
        AnimationState* stateB = rig.animation->GetState("B");
        stateA->SetLayer(c.layerA);
        stateB->SetLayer(c.layerB);
        // The states are enabled directly and sampled without a frame in between, so no fade or
        // time step can alter the weights under test.
        stateA->SetEnabled(true);
        stateA->SetWeight(c.weightA);
        // A weight of zero stands for a state that is switched off, which leaves A alone in its
        // layer.
        stateB->SetEnabled(c.weightB > 0.0f);
        stateB->SetWeight(c.weightB);
        rig.animation->Sample();
        EXPECT_NEAR(rig.Arm().GetLocalPosition().x, c.expected, 1e-4f) << c.layerA << " " << c.weightA << " / " << c.layerB << " " << c.weightB;
        DestroyObjectImmediate(a);
        DestroyObjectImmediate(b);
    }
}

TEST(AnimationComponent, QueuedCloneStartsWhenTheOthersComplete)
{
    AnimationClip* walk = MoveClip("Walk");
    AnimationClip* run = MoveClip("Run", 4.0f);
    Rig rig({walk, run});
    rig.animation->SetWrapMode(kWrapModeOnce);
    rig.animation->Play("Walk", kStopSameLayer);
    // Queues a separate state and returns it, disabled, at once. It waits for Walk, which is 2
    // seconds long with wrap mode once.
    AnimationState* clone = rig.animation->CrossFadeQueued("Run", 0.0f, 0, kStopSameLayer);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetName(), "Run - Queued Clone");
    EXPECT_TRUE(rig.animation->GetState("Run - Queued Clone") == clone);
    EXPECT_FALSE(clone->IsEnabled());
    Advance(1.0);
    EXPECT_FALSE(rig.animation->IsPlayingByName("Run"));
    // The total of 2.2 seconds passes Walk's end. IsPlayingByName now answers for the clone under
    // the clip's plain name, although GetState with that name returns the original state.
    Advance(1.2);
    EXPECT_TRUE(rig.animation->IsPlayingByName("Run")) << "the clone plays once Walk completed";
    AnimationState* original = rig.animation->GetState("Run");
    ASSERT_NE(original, nullptr);
    EXPECT_NE(original, clone) << "the clone is found only under its full name";
    EXPECT_EQ(original->GetName(), "Run");
    EXPECT_EQ(rig.animation->GetState("Run - Queued Clone"), clone);
    // Stopping by the plain name reaches the clone as well. After the next frame the clone is
    // deleted, so the local pointer must not be used from there on.
    rig.animation->Stop("Run");
    Advance(0.1);
    EXPECT_EQ(rig.animation->GetState("Run - Queued Clone"), nullptr) << "a stopped clone is deleted at the next update";
    DestroyObjectImmediate(walk);
    DestroyObjectImmediate(run);
}

TEST(AnimationComponent, MissingNamesAreReported)
{
    AnimationClip* clip = MoveClip();
    Rig rig({clip});
    TestLogCapture log;
    // Play returns true even for a name it cannot find; the log is the sole sign of the failure.
    EXPECT_TRUE(rig.animation->Play("Nothing", kStopSameLayer));
    EXPECT_TRUE(log.Contains("The animation state Nothing could not be played because it couldn't be found!\nPlease attach an animation clip with the name 'Nothing'"));
    EXPECT_FALSE(rig.animation->PlayDefaultAnimation(kStopSameLayer)) << "no default clip";
    // Still the one error from Play: a missing default clip is answered with false and logs
    // nothing.
    EXPECT_EQ(log.ErrorCount(), 1);
    // Sets the default clip, which SetClips in the rig did not do.
    rig.animation->SetClip(PPtr<AnimationClip>(clip));
    EXPECT_TRUE(rig.animation->PlayDefaultAnimation(kStopSameLayer));
    DestroyObjectImmediate(clip);
}

// A script component without a managed instance (its script's class is abstract) is passed over:
// the curve binds the next one whose instance is of the script's class or derives from it.
TEST(AnimationComponent, AScriptCurveBindsTheFirstComponentWithAnInstanceOfItsClass)
{
    AnimationClip* clip = NewClip("Inherited");
    MonoScript* base = CreateTestScript("BaseFields");
    MonoScript* derived = CreateTestScript("DerivedFields");
    const AnimationCurve speed = Line(0, 0, 1, 5);
    // The curve names its target by class 114, the instance ID of the base script and a field
    // name, so the component on the arm is matched through its script.
    clip->SetCurve("Arm", 114, base->GetInstanceID(), "speed", &speed);
    Rig rig({clip});
    TestLogCapture log;
    // The order matters: the component without an instance comes first on the arm, so the binding
    // has to pass over it to reach the derived one.
    AddScript(*rig.arm, base);
    EXPECT_TRUE(log.Contains("The class in script file named 'BaseFields' is abstract. Change script to be not abstract!"));
    MonoBehaviour* fields = AddScript(*rig.arm, derived);
    ASSERT_NE(fields->GetInstance(), nullptr);
    rig.animation->Play("Inherited", kStopSameLayer);
    rig.animation->GetState("Inherited")->SetTime(0.5f);
    rig.animation->Sample();
    EXPECT_EQ(rig.animation->GetCurveBindings().size(), 1u);
    // The managed method takes the instance as its single argument and returns a boxed float,
    // which must be unboxed to a pointer before it is read. At time 0.5 the line from 0 to 5 gives
    // 2.5.
    void* arguments[] = {fields->GetInstance()};
    EXPECT_FLOAT_EQ(*static_cast<float*>(mono_object_unbox(CallTestScript("BaseFields", "Speed", arguments))), 2.5f);
    DestroyObjectImmediate(clip);
}

TEST(AnimationComponent, ScriptFieldsAndRotationAreAnimated)
{
    AnimationClip* clip = NewClip("Fields");
    MonoScript* script = CreateTestScript("AnimatedFields");
    const AnimationCurve speed = Line(0, 0, 1, 5);
    const AnimationCurve lit = Line(0, 0, 1, 1);
    const AnimationCurve count = Line(0, 0, 1, 9);
    clip->SetCurve("Arm", 114, script->GetInstanceID(), "speed", &speed);
    clip->SetCurve("Arm", 114, script->GetInstanceID(), "lit", &lit);
    clip->SetCurve("Arm", 114, script->GetInstanceID(), "count", &count);  // an int field: not bound
    clip->SetCurve("Arm", 114, script->GetInstanceID(), "missing", &count);
    // No object lies at this path, so the curve finds no target and is skipped without disturbing
    // the others.
    clip->SetCurve("Nowhere", Transform::kClassID, 0, "m_LocalPosition.x", &count);
    // Halfway through, w and y are both 0.5. That quaternion has length sqrt(0.5), and dividing by
    // it gives about 0.707 for each.
    const AnimationCurve w = Line(0, 1, 1, 0);
    const AnimationCurve y = Line(0, 0, 1, 1);
    clip->SetCurve("Arm", Transform::kClassID, 0, "m_LocalRotation.w", &w);
    clip->SetCurve("Arm", Transform::kClassID, 0, "m_LocalRotation.y", &y);
    const AnimationCurve scale = Line(0, 1, 1, 3);
    clip->SetCurve("Arm", Transform::kClassID, 0, "m_LocalScale.z", &scale);
    Rig rig({clip});
    // The script has to be on the arm before the sample, since its curves can bind only to a
    // component that is there.
    MonoBehaviour* fields = AddScript(*rig.arm, script);
    rig.animation->Play("Fields", kStopSameLayer);
    AnimationState* state = rig.animation->GetState("Fields");
    state->SetTime(0.5f);
    rig.animation->Sample();
    EXPECT_EQ(rig.animation->GetCurveBindings().size(), 4u) << "rotation, scale, speed, lit; the rest was skipped";
    void* arguments[] = {fields->GetInstance()};
    EXPECT_FLOAT_EQ(*static_cast<float*>(mono_object_unbox(CallTestScript("AnimatedFields", "Speed", arguments))), 2.5f);
    // At time 0.5 the curve's value is 0.5, and the bool field reads as true at that value.
    EXPECT_TRUE(*static_cast<bool*>(mono_object_unbox(CallTestScript("AnimatedFields", "Lit", arguments))));
    const Quaternionf rotation = rig.Arm().GetLocalRotation();
    EXPECT_NEAR(rotation.y, std::sqrt(0.5f), 1e-5f) << "(0, 0.5, 0, 0.5) normalised";
    EXPECT_NEAR(rotation.w, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(rig.Arm().GetLocalScale().z, 2.0f, 1e-5f);
    EXPECT_EQ(rig.Arm().GetLocalScale().x, 0.0f) << "the other scale components of the merged curve are 0";
    DestroyObjectImmediate(clip);
}

TEST(AnimationComponent, SpeedRewindAndTheFixedStep)
{
    AnimationClip* clip = MoveClip();
    Rig rig({clip});
    rig.animation->SetWrapMode(kWrapModeLoop);
    rig.animation->Play("Move", kStopSameLayer);
    AnimationState* state = rig.animation->GetState("Move");
    state->SetSpeed(2.0f);
    Advance(0.5);
    // Half a second at speed 2 moves the state to time 1, and x equals the state's time.
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 1.0f, 1e-4f);
    // Rewind changes the state's time; the Sample after it brings the arm back to 0.
    rig.animation->Rewind("Move");
    rig.animation->Sample();
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 0.0f, 1e-4f);

    // With animatePhysics the frame pass leaves it alone: no fixed step falls in these frames.
    TimeManager& time = GetTimeManager();
    // The time manager is shared by the whole process, so the fixed step is saved here and put
    // back before the test ends, or later tests would run with a 10 second step.
    const float fixedStep = time.GetFixedDeltaTime();
    time.SetFixedDeltaTime(10.0f);
    rig.animation->SetAnimatePhysics(true);
    // The component stays registered with the manager even though the frame pass no longer moves
    // it, so membership alone does not mean it is animated each frame.
    EXPECT_TRUE(rig.animation->IsInManager());
    Advance(0.3);
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 0.0f, 1e-4f);
    time.SetFixedDeltaTime(fixedStep);
    rig.animation->SetAnimatePhysics(false);
    Advance(0.2);
    // At speed 2, the 0.2 seconds of frames move x by 0.4; the check asks for more than 0.3.
    EXPECT_GT(rig.Arm().GetLocalPosition().x, 0.3f) << "back in the frame pass";
    DestroyObjectImmediate(clip);
}

TEST(AnimationComponent, MaterialColourGoesIntoTheRenderersOwnCopy)
{
    AnimationClip* clip = NewClip("Glow");
    const AnimationCurve alpha = Line(0, 0.25f, 1, 0.25f);
    clip->SetCurve("Arm", 21, 0, "_Color.a", &alpha);
    clip->SetCurve("Arm", 21, 0, "[1]._Color.r", &alpha);  // no second material: dropped when written
    clip->SetCurve("Arm", 21, 0, "_Color.rgb", &alpha);    // 'r' not last: not bound
    Rig rig({clip});
    Renderer* renderer = static_cast<Renderer*>(AddComponentUnchecked(*rig.arm, MeshRenderer::kClassID, nullptr));
    Material* shared = Material::NewMaterialObject(kDefaultAwakeFromLoad, kMemBaseObject);
    ASSERT_NE(shared, nullptr);
    shared->SetName("Paint");
    // A material without a shader keeps its values only as saved properties.
    const FastPropertyName color("_Color");
    // White, so that alpha falling to 0.25 while red stays at 1 shows that a single channel was
    // written.
    shared->GetSavedProperties().m_Colors[color] = ColorRGBAf(1, 1, 1, 1);
    // The slot has to exist before a material can be put into it. One slot also means that index 1
    // has no material.
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(PPtr<Object>(shared), 0);
    rig.animation->Play("Glow", kStopSameLayer);
    rig.animation->Sample();
    // The curve for the second material counts as bound, since its missing slot matters only at
    // writing time; the "rgb" curve does not.
    EXPECT_EQ(rig.animation->GetCurveBindings().size(), 2u);
    // Fetched after the sample, because writing the animated colour is what gives the renderer its
    // own copy.
    Material* owned = dynamic_cast<Material*>(renderer->GetMaterial(0).Get());
    ASSERT_NE(owned, nullptr);
    EXPECT_NE(owned, shared) << "the shared material is left alone";
    EXPECT_FLOAT_EQ(owned->GetSavedProperties().m_Colors[color].a, 0.25f);
    EXPECT_FLOAT_EQ(owned->GetSavedProperties().m_Colors[color].r, 1.0f);
    // The shared material keeps alpha 1, so other users of it would not see the animation.
    EXPECT_FLOAT_EQ(shared->GetSavedProperties().m_Colors[color].a, 1.0f);
    DestroyObjectImmediate(clip);
    DestroyObjectImmediate(owned);
    DestroyObjectImmediate(shared);
}

TEST(AnimationComponent, CullingFollowsRendererVisibilityAndBounds)
{
    AnimationClip* clip = MoveClip();
    Rig rig({clip});
    Renderer* renderer = static_cast<Renderer*>(AddComponentUnchecked(*rig.arm, MeshRenderer::kClassID, nullptr));
    rig.animation->SetWrapMode(kWrapModeLoop);
    rig.animation->Play("Move", kStopSameLayer);
    ASSERT_TRUE(rig.animation->IsInManager());

    rig.animation->SetCullingType(kCulling_BasedOnRenderers);
    // Leaving the manager is how culling takes effect: the frame pass then no longer reaches this
    // component.
    EXPECT_FALSE(rig.animation->IsInManager()) << "no renderer has been seen";
    Advance(0.5);
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 0.0f, 1e-4f) << "a culled component does not animate";
    // Sends the event directly, in place of a camera. The half second spent culled still counts,
    // so the arm jumps to 0.5 without another frame.
    renderer->InvokeEvent(kBecameVisibleEvent);
    EXPECT_TRUE(rig.animation->IsInManager());
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 0.5f, 1e-4f) << "posed at once, the culled time included";
    renderer->InvokeEvent(kBecameInvisibleEvent);
    EXPECT_FALSE(rig.animation->IsInManager());

    rig.animation->SetCullingType(kCulling_AlwaysAnimate);
    EXPECT_TRUE(rig.animation->IsInManager()) << "type 0 joins at once";
    rig.animation->SetCullingType(kCulling_BasedOnUserBounds);
    EXPECT_FALSE(rig.animation->IsInManager()) << "bounds culling waits for a camera";
    // What a camera does when it sees the bounds.
    rig.animation->SetVisibleByCulling(true);
    // Two separate marks: visible keeps the component in the manager, and seen records a sighting
    // since the last reset.
    rig.animation->SetSeenThisFrame(true);
    EXPECT_TRUE(rig.animation->IsInManager());
    // The first reset finds the seen mark, uses it up and keeps the component; the second finds
    // none and culls it. So it takes a full frame without a sighting to stop the animation.
    Animation::ResetBoundsCullingVisibility();
    EXPECT_TRUE(rig.animation->IsInManager()) << "seen during the last frame";
    Animation::ResetBoundsCullingVisibility();
    EXPECT_FALSE(rig.animation->IsInManager()) << "not seen during the frame: culled";
    DestroyObjectImmediate(clip);
}

// Renderer culling asks the watched renderers whether they are in view: one already in view when
// culling is set up sends no became-visible event, and a destroyed one leaves the others to say.
TEST(AnimationComponent, RendererCullingAsksTheRenderersWhetherTheyAreInView)
{
    AnimationClip* clip = MoveClip();
    Rig rig({clip});
    Renderer* arm = static_cast<Renderer*>(AddComponentUnchecked(*rig.arm, MeshRenderer::kClassID, nullptr));
    Renderer* root = static_cast<Renderer*>(AddComponentUnchecked(*rig.root, MeshRenderer::kClassID, nullptr));
    rig.animation->SetWrapMode(kWrapModeLoop);
    rig.animation->Play("Move", kStopSameLayer);
    // Made visible before culling is set up, so the component cannot rely on an event and has to
    // ask the renderer.
    arm->RendererBecameVisible();
    rig.animation->SetCullingType(kCulling_BasedOnRenderers);
    EXPECT_TRUE(rig.animation->IsInManager()) << "the arm was in view before culling began";
    root->RendererBecameVisible();
    // The arm disappears while visible and without sending a became-invisible event. The root, in
    // view since the line before, must be enough to keep the animation running.
    DestroyObjectImmediate(arm);
    EXPECT_TRUE(rig.animation->IsInManager()) << "the root is still in view";
    root->RendererBecameInvisible();
    // With the arm gone and the root out of view, no watched renderer is visible and the component
    // leaves the manager.
    EXPECT_FALSE(rig.animation->IsInManager());
    DestroyObjectImmediate(clip);
}

// Bounds culling through a camera's cull: the camera that sees the bounds makes the animation
// play; once it looks away, the end of the next frame culls it and its time stops.
TEST(AnimationComponent, BoundsCulledAnimationPlaysWhileACameraSeesItsBounds)
{
    AnimationClip* clip = MoveClip();
    Rig rig({clip});
    rig.animation->SetWrapMode(kWrapModeLoop);
    rig.animation->Play("Move", kStopSameLayer);
    // Bounds of half a unit to each side of the origin, set before this culling type is chosen
    // because they are what the camera tests.
    rig.animation->SetUserAABB(AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    rig.animation->SetCullingType(kCulling_BasedOnUserBounds);
    ASSERT_FALSE(rig.animation->IsInManager()) << "no camera has seen the bounds";

    GameObject* eye = CreateTestGameObject("Eye");
    AddComponentUnchecked(*eye, Camera::kClassID, nullptr);
    eye->Activate();
    // Unrotated, the camera looks along positive z, so from z = -10 the origin lies straight
    // ahead.
    eye->GetTransformPtr()->SetPosition(Vector3f(0, 0, -10));
    Camera& camera = *eye->QueryComponent<Camera>();

    camera.Cull();
    EXPECT_TRUE(rig.animation->IsInManager());
    // EndFrame performs the reset that the previous culling test called by hand; a sighting in
    // this frame lets the component through it.
    GetScene().EndFrame();
    EXPECT_TRUE(rig.animation->IsInManager()) << "seen during the frame";
    Advance(0.5);
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 0.5f, 1e-3f);

    // Turned half round, the camera looks away from the bounds.
    eye->GetTransformPtr()->SetRotation(Quaternionf(0, 1, 0, 0));
    camera.Cull();
    GetScene().EndFrame();
    EXPECT_FALSE(rig.animation->IsInManager());
    // Compared exactly afterwards, because a culled component writes nothing to the arm, not even
    // the same pose again.
    const float stopped = rig.Arm().GetLocalPosition().x;
    Advance(0.5);
    EXPECT_EQ(rig.Arm().GetLocalPosition().x, stopped) << "a culled animation does not advance";

    // A camera whose mask leaves out the animation's layer does not see it either.
    eye->GetTransformPtr()->SetRotation(Quaternionf(0, 0, 0, 1));
    // Clears bit 0, which is layer 0, and keeps the other layers. The camera faces the bounds
    // again, so the mask is the only thing that can keep them out of view.
    camera.SetCullingMask(~1u);
    camera.Cull();
    // Checked straight after the cull: a sighting would have brought the component back at once,
    // as the first Cull did.
    EXPECT_FALSE(rig.animation->IsInManager());
    // The camera object is not part of the rig's hierarchy, so it has to be destroyed separately.
    DestroyObjectImmediate(eye);
    DestroyObjectImmediate(clip);
}
