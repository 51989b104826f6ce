/*
 * Runs float, vector and rotation curves through the binary and type tree transfers. The binary
 * tests start from bytes packed by Python, not by the writer under test, so a mistake shared by
 * reading and writing cannot cancel itself out. Read fills a curve from such bytes, Write turns it
 * back into bytes to compare, and Describe flattens a type tree into text. Streams that promise
 * more keys than their source holds must leave the curve empty and log an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TemporaryResourceImage.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Bytes packed by Python's struct from a format and its values (little-endian).
DynamicArray<UInt8> Pack(const std::string& format, const std::string& values)
{
    const std::vector<unsigned char> packed = PackWithPythonStruct(format, values);
    DynamicArray<UInt8> bytes(kMemDefault);
    bytes.assign(packed.begin(), packed.end());
    return bytes;
}

// Returns the position at which the reader stopped. Callers compare it with the stream's size,
// which shows that the curve consumed the whole stream and nothing beyond it.
template <class Curve>
size_t Read(Curve& curve, const DynamicArray<UInt8>& bytes, ResourceImage* image = nullptr)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(0);
    if (image != nullptr)
        transfer.SetResourceImage(kResourceImage, image);
    transfer.GetCachedReader().Init(reader, 0, bytes.size());
    curve.Transfer(transfer);
    return transfer.GetCachedReader().End();
}

template <class Curve>
DynamicArray<UInt8> Write(Curve& curve)
{
    DynamicArray<UInt8> bytes(kMemDefault);
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(writer);
    curve.Transfer(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// Writes one line per node, parents before children, indented by two spaces per level. A version
// is shown only when it is not 1, as in "AnimationCurve curve v2".
std::string Describe(const TypeTree& node, int depth = 0)
{
    std::string text = std::string(depth * 2, ' ') + node.m_Type.c_str() + " " + node.m_Name.c_str() +
                       (node.m_Version != 1 ? " v" + std::to_string(node.m_Version) : std::string()) + "\n";
    for (const TypeTree& child : node.m_Children)
        text += Describe(child, depth + 1);
    return text;
}
}

TEST(AnimationCurveSerialization, FloatCurveReadsFromIndependentBytesAndWritesThemBack)
{
    // The layout is a key count, then time, value, in slope and out slope for each key, then the
    // two infinity modes: 4 + 2 * 16 + 8 = 44 bytes.
    const DynamicArray<UInt8> bytes = Pack("i ffff ffff ii", "2, 0.0, 1.0, 0.0, float('inf'), 1.5, -2.0, 0.25, 0.5, 1, 0");
    ASSERT_EQ(bytes.size(), 4u + 32u + 8u);
    AnimationCurve curve;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.0f);  // fills the cache: reading must drop it
    EXPECT_EQ(Read(curve, bytes), bytes.size());
    ASSERT_EQ(curve.GetKeyCount(), 2);
    EXPECT_EQ(curve.GetKey(1).time, 1.5f);
    EXPECT_EQ(curve.GetKey(1).value, -2.0f);
    EXPECT_EQ(curve.GetKey(0).outSlope, std::numeric_limits<float>::infinity());
    EXPECT_EQ(curve.GetPreInfinityInternal(), kInternalRepeat);
    EXPECT_EQ(curve.GetPostInfinityInternal(), kInternalPingPong);
    // The empty curve gave 0 at this same time, so a cache that survived the read would show up
    // here.
    EXPECT_EQ(curve.Evaluate(0.5f), 1.0f) << "the stepped first key holds";

    const DynamicArray<UInt8> written = Write(curve);
    ASSERT_EQ(written.size(), bytes.size());
    EXPECT_TRUE(std::equal(written.begin(), written.end(), bytes.begin()));
}

TEST(AnimationCurveSerialization, RotationCurveKeysAreFiftyTwoBytes)
{
    const DynamicArray<UInt8> bytes =
        Pack("i f4f4f4f f4f4f4f ii", "2, 0.0, 0,0,0,1, 0,0,0,0, 0,0,0,0, 2.0, 0,1,0,0, 0,0,0,0, 0,0,0,0, 2, 2");
    // Each key is a 4-byte time and three quaternions of 16 bytes, the value and both slopes: 4 +
    // 3 * 16 = 52.
    ASSERT_EQ(bytes.size(), 4u + 2 * 52u + 8u);
    AnimationCurveQuat curve;
    EXPECT_EQ(Read(curve, bytes), bytes.size());
    ASSERT_EQ(curve.GetKeyCount(), 2);
    EXPECT_EQ(curve.GetKey(0).value, Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(curve.GetKey(1).value, Quaternionf(0, 1, 0, 0));
    EXPECT_EQ(curve.EvaluateClamp(5.0f), Quaternionf(0, 1, 0, 0));
    const DynamicArray<UInt8> written = Write(curve);
    EXPECT_TRUE(written.size() == bytes.size() && std::equal(written.begin(), written.end(), bytes.begin()));
}

TEST(AnimationCurveSerialization, KeyCountBeyondTheStreamIsRefused)
{
    // The count promises a million keys, 16 million bytes, while the stream is 28 bytes long and
    // holds a single key. The whole array is refused; the one key present is not kept.
    const DynamicArray<UInt8> bytes = Pack("i ffff ii", "1000000, 0.0, 1.0, 0.0, 0.0, 2, 2");
    AnimationCurve curve;
    TestLogCapture log;
    Read(curve, bytes);
    EXPECT_EQ(curve.GetKeyCount(), 0);
    EXPECT_GE(log.ErrorCount(), 1);
}

TEST(AnimationCurveSerialization, KeysFromTheResourceImage)
{
    // The image holds 8 bytes of something else, then two keys; the stream names count and offset.
    const DynamicArray<UInt8> imageBytes = Pack("8x ffff ffff", "0.0, 3.0, 0.0, 0.0, 2.0, 5.0, 0.0, 0.0");
    const std::unique_ptr<ResourceImage> owned = NewResourceImageOfBytes(imageBytes.data(), imageBytes.size());
    ASSERT_NE(owned, nullptr);
    ResourceImage& image = *owned;

    AnimationCurve curve;
    // Two keys of 16 bytes from offset 8 end at byte 40, exactly the image's size, so this is the
    // last range that still fits.
    const DynamicArray<UInt8> stream = Pack("II ii", "2, 8, 2, 2");
    EXPECT_EQ(Read(curve, stream, &image), stream.size());
    ASSERT_EQ(curve.GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 4.0f);

    // A range past the image's end is reported and gives no keys.
    TestLogCapture log;
    // From offset 24 the two keys would end at byte 56 of 40. The curve still holds the keys of
    // the read before, so a count of 0 also shows that those are dropped.
    const DynamicArray<UInt8> outside = Pack("II ii", "2, 24, 2, 2");
    Read(curve, outside, &image);
    EXPECT_EQ(curve.GetKeyCount(), 0);
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(AnimationCurveSerialization, TypeTreeOfFloatAndVectorCurves)
{
    TypeTree root;
    AnimationCurve floatCurve;
    {
        TypeTreeTransfer transfer(root, 0, &floatCurve, sizeof(floatCurve));
        transfer.Transfer(floatCurve, "curve");
    }
    const std::string floatTree = Describe(root);
    EXPECT_EQ(floatTree,
              "AnimationCurve curve v2\n"
              "  vector m_Curve\n"
              "    Array Array\n"
              "      SInt32 size\n"
              "      Keyframe data\n"
              "        float time\n"
              "        float value\n"
              "        float inSlope\n"
              "        float outSlope\n"
              "  int m_PreInfinity\n"
              "  int m_PostInfinity\n");

    TypeTree vectorRoot;
    AnimationCurveVec3 vectorCurve;
    {
        TypeTreeTransfer transfer(vectorRoot, 0, &vectorCurve, sizeof(vectorCurve));
        transfer.Transfer(vectorCurve, "curve");
    }
    const std::string vectorTree = Describe(vectorRoot);
    // Eight spaces put the value at depth 4, below curve, m_Curve, Array and data, with its three
    // floats one level deeper.
    EXPECT_NE(vectorTree.find("        Vector3f value\n          float x\n          float y\n          float z\n"), std::string::npos)
        << vectorTree;
}
