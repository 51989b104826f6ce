/*
 * Checks that a muscle clip and its fixed-size arrays survive the binary transfer in both
 * directions. Each test turns words or hex text into a byte stream, loads a value from it with
 * Read, and compares fields and the number of bytes consumed; Write produces the opposite stream
 * for a byte comparison. The default-value test pins the layout at the two ends of the stream, and
 * the last test takes its stream and a list of expected field values from a Python script, so the
 * layout is also checked against bytes that the C++ writer did not make.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Tests/Support/ProcessRun.h"

namespace
{
// Copies the stream into the array type the memory reader takes, transfers one value from offset
// 0, and returns the reader's end position. Callers compare that position with a byte count, so a
// field read too short or too long shows up even when the values look right.
template <class T>
size_t Read(T& value, const std::vector<UInt8>& stream)
{
    DynamicArray<UInt8> bytes(kMemDefault);
    bytes.assign(stream.begin(), stream.end());
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().Init(reader, 0, bytes.size());
    transfer.Transfer(value, "value");
    return transfer.GetCachedReader().End();
}

// Runs the same Transfer call as Read but through a writer, so one description of the type's
// layout serves both directions. The cached writer has to be completed before the array is
// returned, because callers compare its size as well as its content.
template <class T>
DynamicArray<UInt8> Write(T& value)
{
    DynamicArray<UInt8> bytes(kMemDefault);
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(writer);
    transfer.Transfer(value, "value");
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Lays each word out with its lowest byte first, whatever the host's byte order: the word 2
// becomes 02 00 00 00. Floats go in through Bits, so counts and values can share one list.
std::vector<UInt8> Words(std::initializer_list<UInt32> words)
{
    std::vector<UInt8> bytes;
    for (UInt32 word : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(UInt8(word >> (8 * i)));
    return bytes;
}

// Copies the representation with memcpy, since reading a float through an integer pointer would
// break the aliasing rules. 1.0f gives 0x3F800000.
UInt32 Bits(float value)
{
    UInt32 bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}
}

TEST(ClipMuscleConstant, FixedArraysReadTheStoredCountWithinTheirCapacity)
{
    float fewer[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    // One count word and two floats make 3 * 4 = 12 bytes. The array has room for four, so the
    // 9.0f fill shows which elements the read touched.
    EXPECT_EQ(Read(fewer, Words({2, Bits(1.0f), Bits(2.0f)})), 12u);
    EXPECT_EQ(fewer[0], 1.0f);
    EXPECT_EQ(fewer[1], 2.0f);
    EXPECT_EQ(fewer[2], 9.0f) << "elements beyond the stored count keep their values";

    std::array<float, 2> more{};
    // The count of 3 exceeds the capacity of 2. The reader must still step over the third float,
    // or the next field would start in the wrong place; the trailing 77 stays unread, so 16 of the
    // 20 bytes are consumed.
    const std::vector<UInt8> stream = Words({3, Bits(1.0f), Bits(2.0f), Bits(3.0f), 77});
    EXPECT_EQ(Read(more, stream), 16u) << "the surplus element is read and dropped";
    EXPECT_EQ(more[1], 2.0f);

    // After the first read the array holds 1, 2, 9, 9, and the earlier stored count of 2 is not
    // remembered: the count written is 4.
    const DynamicArray<UInt8> written = Write(fewer);
    const std::vector<UInt8> expected = Words({4, Bits(1.0f), Bits(2.0f), Bits(9.0f), Bits(9.0f)});
    EXPECT_TRUE(written.size() == expected.size() && std::equal(written.begin(), written.end(), expected.begin()))
        << "written with the full capacity as count";
}

TEST(ClipMuscleConstant, DefaultsAsWritten)
{
    ClipMuscleConstant muscle;
    EXPECT_FALSE(muscle.HasCurves());
    const DynamicArray<UInt8> bytes = Write(muscle);
    // The identity xform: t (0,0,0,0), q (0,0,0,1), s (1,1,1,1).
    const std::vector<UInt8> identity = Words({0, 0, 0, 0, 0, 0, 0, Bits(1.0f), Bits(1.0f), Bits(1.0f), Bits(1.0f), Bits(1.0f)});
    // The length check has to be fatal, because std::equal walks the whole identity range and
    // would run past a shorter stream.
    ASSERT_GE(bytes.size(), identity.size());
    EXPECT_TRUE(std::equal(identity.begin(), identity.end(), bytes.begin())) << "the delta pose's root first";
    // The last word: the nine flags, KeepOriginalPositionY (the seventh) set, then padding.
    ASSERT_EQ(bytes.size() % 4, 0u);
    // Nine one-byte flags are padded to the next multiple of four, so the tail is 12 bytes and its
    // last three are zero.
    const std::vector<UInt8> flags(bytes.end() - 12, bytes.end());
    const std::vector<UInt8> expectedFlags = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(flags, expectedFlags);

    ClipMuscleConstant copy;
    // Moves the field away from its default first, so that finding 1.0f afterwards proves the read
    // stored it.
    copy.m_StopTime = 5.0f;
    std::vector<UInt8> stream(bytes.begin(), bytes.end());
    EXPECT_EQ(Read(copy, stream), bytes.size());
    EXPECT_EQ(copy.m_StopTime, 1.0f);
    EXPECT_EQ(copy.m_IndexArray[133], -1);
    // A curve count in the dense clip is enough for HasCurves to turn true; no samples are added
    // here.
    copy.m_Clip->m_DenseClip.m_CurveCount = 2;
    EXPECT_TRUE(copy.HasCurves());
}

TEST(ClipMuscleConstant, ReadsAndWritesBackBytesPackedByPython)
{
    // The script prints the packed clip as hex on its first line, then one field name and expected
    // value per line. The same stream object is read on further down, so the hex line has to be
    // taken first.
    std::istringstream lines(RunProcessOutput("/usr/bin/python3 " + std::string(KORVA_TEST_FIXTURES) + "/muscle_clip_fixture.py"));
    std::string hex;
    ASSERT_TRUE(std::getline(lines, hex));
    std::vector<UInt8> stream;
    // Two digits make one byte, so "0aff" becomes 0x0A, 0xFF. Writing the bound as i + 1 < size
    // keeps an empty line from wrapping below zero and ignores an odd last digit.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        stream.push_back(UInt8(std::stoi(hex.substr(i, 2), nullptr, 16)));
    ASSERT_GT(stream.size(), 1000u);

    ClipMuscleConstant muscle;
    EXPECT_EQ(Read(muscle, stream), stream.size());
    const ClipMuscleConstant& m = muscle;
    const kinetra::HumanPose& pose = m.m_DeltaPose;
    std::map<std::string, std::function<double()>> fields = {
        {"m_DeltaPose.m_LookAtPosition.y", [&] { return pose.m_LookAtPosition.y; }},
        {"m_DeltaPose.m_LookAtWeight.w", [&] { return pose.m_LookAtWeight.w; }},
        {"m_DeltaPose.m_LeftHandPose.m_DoFArray[19]", [&] { return pose.m_LeftHandPose.m_DoFArray[19]; }},
        {"m_DeltaPose.m_LeftHandPose.m_Grab", [&] { return pose.m_LeftHandPose.m_Grab; }},
        {"m_DeltaPose.m_RightHandPose.m_DoFArray[19]", [&] { return pose.m_RightHandPose.m_DoFArray[19]; }},
        {"m_DeltaPose.m_RightHandPose.m_Grab", [&] { return pose.m_RightHandPose.m_Grab; }},
        {"m_DeltaPose.m_DoFArray[0]", [&] { return pose.m_DoFArray[0]; }},
        {"m_DeltaPose.m_DoFArray[51]", [&] { return pose.m_DoFArray[51]; }},
        {"m_AverageSpeed.z", [&] { return m.m_AverageSpeed.z; }},
        {"m_Clip.m_StreamedClip.data[2]", [&] { return m.m_Clip->m_StreamedClip.data.size() == 3 ? m.m_Clip->m_StreamedClip.data[2] : -1.0; }},
        {"m_Clip.m_StreamedClip.curveCount", [&] { return m.m_Clip->m_StreamedClip.curveCount; }},
        {"m_Clip.m_DenseClip.m_SampleRate", [&] { return m.m_Clip->m_DenseClip.m_SampleRate; }},
        {"m_Clip.m_DenseClip.m_SampleArray[2]", [&] { return m.m_Clip->m_DenseClip.m_SampleArray.size() == 3 ? m.m_Clip->m_DenseClip.m_SampleArray[2] : -1.0; }},
        {"m_Clip.m_Binding.m_ValueArray[1].m_ID", [&] { return m.m_Clip->m_Binding->m_ValueArray.size() == 3 ? m.m_Clip->m_Binding->m_ValueArray[1].m_ID : -1.0; }},
        {"m_Clip.m_Binding.m_ValueArray[2].m_Type", [&] { return m.m_Clip->m_Binding->m_ValueArray.size() == 3 ? m.m_Clip->m_Binding->m_ValueArray[2].m_Type : -1.0; }},
        {"m_StopTime", [&] { return m.m_StopTime; }},
        {"m_AverageAngularSpeed", [&] { return m.m_AverageAngularSpeed; }},
        {"m_IndexArray[42]", [&] { return m.m_IndexArray[42]; }},
        {"m_IndexArray[133]", [&] { return m.m_IndexArray[133]; }},
        {"m_IndexArray[0]", [&] { return m.m_IndexArray[0]; }},
        {"m_AdditionalCurveIndexArray[0]", [&] { return m.m_AdditionalCurveIndexArray.size() == 2 ? m.m_AdditionalCurveIndexArray[0] : -9.0; }},
        {"m_ValueArrayDelta[0].m_Stop", [&] { return m.m_ValueArrayDelta.size() == 1 ? m.m_ValueArrayDelta[0].m_Stop : -1.0; }},
        {"m_Mirror", [&] { return m.m_Mirror; }},
        {"m_KeepOriginalPositionY", [&] { return m.m_KeepOriginalPositionY; }},
        {"m_HeightFromFeet", [&] { return m.m_HeightFromFeet; }},
    };
    // Adds three getters for one transform. They keep a reference to x after this lambda returns,
    // so the argument must be an object that outlives the comparison loop, as the members of
    // muscle do.
    const auto addXform = [&](const std::string& name, const kinetra::math::xform& x) {
        fields[name + ".t.x"] = [&x] { return x.t.x; };
        fields[name + ".q.w"] = [&x] { return x.q.w; };
        fields[name + ".s.w"] = [&x] { return x.s.w; };
    };
    addXform("m_DeltaPose.m_RootX", pose.m_RootX);
    for (int g = 0; g < kinetra::kHumanGoalCount; ++g)
    {
        const std::string goal = "m_DeltaPose.m_GoalArray[" + std::to_string(g) + "]";
        addXform(goal + ".m_X", pose.m_GoalArray[g].m_X);
        // The index is captured by value because the getter runs after the loop, when g no longer
        // exists.
        fields[goal + ".m_WeightR"] = [&pose, g] { return pose.m_GoalArray[g].m_WeightR; };
    }
    addXform("m_DeltaPose.m_LeftHandPose.m_GrabX", pose.m_LeftHandPose.m_GrabX);
    addXform("m_DeltaPose.m_RightHandPose.m_GrabX", pose.m_RightHandPose.m_GrabX);
    addXform("m_StartX", m.m_StartX);
    addXform("m_LeftFootStartX", m.m_LeftFootStartX);
    addXform("m_RightFootStartX", m.m_RightFootStartX);
    addXform("m_MotionStartX", m.m_MotionStartX);
    addXform("m_MotionStopX", m.m_MotionStopX);

    size_t checked = 0;
    std::string name;
    double expected = 0.0;
    // Extraction stops at the end of the output or at the first malformed pair. A list cut short
    // that way is caught by the count after the loop.
    while (lines >> name >> expected)
    {
        const auto field = fields.find(name);
        ASSERT_NE(field, fields.end()) << name;
        // The comparison is exact: the float is widened to double, so an expected value must be
        // one a float can hold. 0.5 passes, while 0.1 parsed as double would differ from 0.1f.
        EXPECT_EQ(field->second(), expected) << name;
        ++checked;
    }
    EXPECT_EQ(checked, fields.size());

    const DynamicArray<UInt8> written = Write(muscle);
    // The sizes are compared first, so std::equal runs over the stream only when the lengths
    // agree.
    EXPECT_TRUE(written.size() == stream.size() && std::equal(written.begin(), written.end(), stream.begin()))
        << "written back byte for byte";
}
