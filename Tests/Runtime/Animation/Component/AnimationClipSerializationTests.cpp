/*
 * Writes animation clips to a byte vector, reads them into fresh clips and checks the outcome.
 * FilledClip builds a clip with rotation, position, scale and float curves and an event, with a
 * chosen time for the first keys. The first test demands that a second write gives identical bytes
 * and uses Find to look for the muscle data inside the stream. The second turns on compression and
 * starts the curves at a negative time, which brings a warning and shifted rotation keys.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// A clip with a curve of every kind and an event.
AnimationClip* FilledClip(const char* name, float firstTime)
{
    AnimationClip* clip = NewClip(name);
    // The w and y curves share their key times and merge into one rotation record, whose last key
    // is (0, 0.5, 0, 0.5).
    const AnimationCurve w = MakeCurve({Keyframe(firstTime, 1.0f), Keyframe(1.0f, 0.5f)});
    const AnimationCurve y = MakeCurve({Keyframe(firstTime, 0.0f), Keyframe(1.0f, 0.5f)});
    clip->SetCurve("Arm", 4, 0, "m_LocalRotation.w", &w);
    clip->SetCurve("Arm", 4, 0, "m_LocalRotation.y", &y);
    clip->SetCurve("Arm/Hand", 4, 0, "m_LocalPosition.z", &y);
    clip->SetCurve("", 4, 0, "m_LocalScale.x", &w);
    clip->SetCurve("Lamp", 108, 0, "m_Intensity", &w);
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "Hit";
    event.data = "ball";
    clip->AddEvent(event);
    clip->SetSampleRate(30.0f);
    clip->SetWrapMode(2);
    return clip;
}

// Tries each byte offset in turn and returns the first match, or npos. Adding size to i, not
// subtracting it from the length, keeps a pattern longer than the data from wrapping the unsigned
// bound.
size_t Find(const DynamicArray<UInt8>& bytes, const void* pattern, size_t size)
{
    for (size_t i = 0; i + size <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, pattern, size) == 0)
            return i;
    return std::string::npos;
}
}

TEST(AnimationClipSerialization, AClipWrittenAndReadBackIsByteIdentical)
{
    AnimationClip* clip = FilledClip("Full", 0.0f);
    DynamicArray<UInt8> written(kMemDefault);
    WriteObjectToVector(*clip, written, 0);
    AnimationClip* copy = NewClip("");
    ReadObjectFromVector(*copy, written, 0);
    EXPECT_STREQ(copy->GetName(), "Full");
    ASSERT_EQ(copy->GetRotationCurves().size(), 1u);
    EXPECT_EQ(copy->GetRotationCurves()[0].curve.GetKey(1).value, Quaternionf(0, 0.5f, 0, 0.5f));
    ASSERT_EQ(copy->GetEvents().size(), 1u);
    EXPECT_EQ(copy->GetEvents()[0].data, "ball");
    EXPECT_EQ(copy->GetSampleRate(), 30.0f);
    DynamicArray<UInt8> rewritten(kMemDefault);
    WriteObjectToVector(*copy, rewritten, 0);
    // Equal lengths must be established first, since std::equal takes its length from the first
    // stream alone.
    ASSERT_EQ(rewritten.size(), written.size());
    EXPECT_TRUE(std::equal(written.begin(), written.end(), rewritten.begin()));

    // The muscle data a clip gains when written: stop time 1, then the 134 indices of -1.
    const float muscleTimes[] = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const SInt32 indexCount = 134;
    EXPECT_NE(Find(written, muscleTimes, sizeof(muscleTimes)), std::string::npos);
    // An index of -1 is four 0xFF bytes, so the 4 + 134 * 4 = 540 byte pattern is filled with 0xFF
    // and its first word is then overwritten with the count.
    std::vector<UInt8> indices(4 + 134 * 4, 0xFF);
    std::memcpy(indices.data(), &indexCount, 4);
    EXPECT_NE(Find(written, indices.data(), indices.size()), std::string::npos);
    DestroyObjectImmediate(clip);
    DestroyObjectImmediate(copy);
}

TEST(AnimationClipSerialization, CompressedRotationsAndTheNegativeTimeWarning)
{
    AnimationClip* clip = FilledClip("Packed", -0.5f);
    clip->SetCompressed(true);
    // The capture has to exist before the write, because the warning is logged while writing.
    TestLogCapture log;
    DynamicArray<UInt8> written(kMemDefault);
    WriteObjectToVector(*clip, written, 0);
    // The curves in this clip all start at -0.5, yet the warning is expected once for the clip,
    // not once per curve.
    EXPECT_EQ(log.Count("Animation Clip Packed contains negative time keys."), 1);
    AnimationClip* copy = NewClip("");
    ReadObjectFromVector(*copy, written, 0);
    EXPECT_TRUE(copy->GetCompressed());
    ASSERT_EQ(copy->GetRotationCurves().size(), 1u);
    const AnimationCurveQuat& curve = copy->GetRotationCurves()[0].curve;
    ASSERT_EQ(curve.GetKeyCount(), 2);
    EXPECT_EQ(curve.GetKey(0).time, 0.0f) << "times relative to the earliest key";
    // The earliest key is at -0.5, so the key at 1.0 comes back at 1.0 + 0.5 = 1.5.
    EXPECT_EQ(curve.GetKey(1).time, 1.5f);
    EXPECT_NEAR(curve.GetKey(1).value.w, 0.5f, 0.003f) << "the stored components come back within their step";
    EXPECT_EQ(copy->GetPositionCurves().size(), 1u) << "only rotations are compressed";
    DestroyObjectImmediate(clip);
    DestroyObjectImmediate(copy);
}
