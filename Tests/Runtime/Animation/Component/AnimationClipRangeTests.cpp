/*
 * Copies a time range of a clip's curves into an empty clip and checks what arrives. SourceClip
 * supplies a usable two-key record and a one-key record for rotation, position, scale and float
 * curves, and ExpectClampedCopy verifies the parts common to the four kinds. The test copies once
 * with a closing loop frame and once without, and then looks at individual keys. The helper's
 * fatal check leaves only the helper, so the test asks HasFailure before it indexes into the
 * copied records.
 */
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

namespace
{
// Gives the curve loop and ping-pong ends, so the clamp modes expected on the copies cannot simply
// have been carried over from the source.
template <class T>
AnimationCurveOf<T> TwoKeys(float t0, const T& v0, float t1, const T& v1)
{
    KeyframeOf<T> keys[] = {KeyframeOf<T>(t0, v0), KeyframeOf<T>(t1, v1)};
    AnimationCurveOf<T> curve;
    curve.Assign(keys, keys + 2);
    curve.SetPreInfinity(kWrapModeLoop);
    curve.SetPostInfinity(kWrapModePingPong);
    return curve;
}

// A clip with two records of each kind over [0, 1]; the second of each has one key only.
AnimationClip* SourceClip()
{
    AnimationClip* clip = NewClip("Source");
    clip->SetSampleRate(4.0f);
    QuaternionCurve rotation;
    rotation.path = "Arm";
    rotation.hash = 11;
    // The two keys are the same orientation with opposite signs. That makes the sign handling of
    // the loop frame visible, which equal keys would hide.
    rotation.curve = TwoKeys(0.0f, Quaternionf(0, 0, 0, 1), 1.0f, Quaternionf(0, 0, 0, -1));
    clip->GetRotationCurves().push_back(rotation);
    Vector3Curve position;
    position.path = "Arm/Hand";
    position.hash = 22;
    position.curve = TwoKeys(0.0f, Vector3f(1, 2, 3), 1.0f, Vector3f(4, 5, 6));
    clip->GetPositionCurves().push_back(position);
    Vector3Curve scale;
    scale.path = "";
    scale.hash = 33;
    scale.curve = TwoKeys(0.0f, Vector3f(1, 1, 1), 1.0f, Vector3f(2, 2, 2));
    clip->GetScaleCurves().push_back(scale);
    FloatCurve light;
    light.path = "Lamp";
    light.attribute = "m_Intensity";
    light.classID = 108;
    light.script.SetInstanceID(1234);
    light.hash = 44;
    light.curve = TwoKeys(0.0f, 1.0f, 1.0f, 3.0f);
    clip->GetFloatCurves().push_back(light);

    // The local records are reused for the second set. The clip's first records were pushed by
    // value, so removing the key at time 1 here shortens just the new ones; each keeps its key at
    // time 0.
    rotation.path = "Lone";
    rotation.curve.RemoveKey(1);
    clip->GetRotationCurves().push_back(rotation);
    position.curve.RemoveKey(1);
    clip->GetPositionCurves().push_back(position);
    scale.curve.RemoveKey(1);
    clip->GetScaleCurves().push_back(scale);
    light.curve.RemoveKey(1);
    clip->GetFloatCurves().push_back(light);
    return clip;
}

// Checks one kind of curve: a single surviving record, its path and hash, the key count, and
// clamped ends. The size check is fatal because the lines after it read element 0.
template <class Record>
void ExpectClampedCopy(const std::vector<Record>& records, const char* path, int hash, int keyCount)
{
    ASSERT_EQ(records.size(), 1u) << path << ": the one-key record copies nothing and is left out";
    EXPECT_EQ(records[0].path, path);
    EXPECT_EQ(records[0].hash, hash);
    EXPECT_EQ(records[0].curve.GetKeyCount(), keyCount) << path;
    EXPECT_EQ(records[0].curve.GetPreInfinity(), kWrapModeClampForever) << path;
    EXPECT_EQ(records[0].curve.GetPostInfinity(), kWrapModeClampForever) << path;
}
}

TEST(AnimationClipRange, EachKindIsCopiedWithItsBindingAndClosedByALoopFrame)
{
    AnimationClip* source = SourceClip();
    AnimationClip* looped = NewClip("Looped");
    // Times in either order; the loop frame lies a sample (1/4 s) after the range's end.
    CopyClipCurvesInRange(*source, *looped, 1.0f, 0.0f, true);

    // Three keys are the two source keys inside the range plus the added loop frame.
    ExpectClampedCopy(looped->GetRotationCurves(), "Arm", 11, 3);
    ExpectClampedCopy(looped->GetPositionCurves(), "Arm/Hand", 22, 3);
    ExpectClampedCopy(looped->GetScaleCurves(), "", 33, 3);
    ExpectClampedCopy(looped->GetFloatCurves(), "Lamp", 44, 3);
    if (!HasFailure())
    {
        const AnimationCurveQuat& rotation = looped->GetRotationCurves()[0].curve;
        // The range ends at 1 and the sample rate is 4, so the extra key lies at 1 + 1/4 = 1.25.
        EXPECT_EQ(rotation.GetKey(2).time, 1.25f);
        // The loop frame repeats the first key, (0, 0, 0, 1), and is turned to the side of the
        // key before it, (0, 0, 0, -1).
        EXPECT_EQ(rotation.GetKey(2).value, Quaternionf(0, 0, 0, -1));
        const AnimationCurveVec3& position = looped->GetPositionCurves()[0].curve;
        EXPECT_EQ(position.GetKey(2).time, 1.25f);
        EXPECT_EQ(position.GetKey(2).value, Vector3f(1, 2, 3));
        EXPECT_EQ(looped->GetScaleCurves()[0].curve.GetKey(2).value, Vector3f(1, 1, 1));
        const FloatCurve& light = looped->GetFloatCurves()[0];
        EXPECT_EQ(light.attribute, "m_Intensity");
        EXPECT_EQ(light.classID, 108);
        EXPECT_EQ(light.script.GetInstanceID(), 1234);
        EXPECT_EQ(light.curve.GetKey(2).time, 1.25f);
        EXPECT_EQ(light.curve.GetKey(2).value, 1.0f);
    }

    AnimationClip* plain = NewClip("Plain");
    // Without the loop frame the two source keys are all that is copied, and the second rotation
    // keeps its negative sign.
    CopyClipCurvesInRange(*source, *plain, 0.0f, 1.0f, false);
    ExpectClampedCopy(plain->GetRotationCurves(), "Arm", 11, 2);
    ExpectClampedCopy(plain->GetFloatCurves(), "Lamp", 44, 2);
    // HasFailure covers the whole test so far, so a failure in the looped half also skips this
    // check.
    if (!HasFailure())
    {
        EXPECT_EQ(plain->GetRotationCurves()[0].curve.GetKey(1).value, Quaternionf(0, 0, 0, -1));
    }

    DestroyObjectImmediate(source);
    DestroyObjectImmediate(looped);
    DestroyObjectImmediate(plain);
}
