#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Scripting/ManagedFieldTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// A curve as written: the key count, four floats a key, then the two stored wrap modes.
void Curve(ExpectedBytes& e, std::initializer_list<std::initializer_list<float>> keys, SInt32 pre, SInt32 post)
{
    e.Int(SInt32(keys.size()));
    for (const auto& key : keys)
        e.Floats(key);
    e.Int(pre);
    e.Int(post);
}

// The script's description after its fields were written, cleared by its Clear and read back.
std::string DescribeAfterRoundTrip(MonoBehaviour& behaviour, const char* script)
{
    DynamicArray<UInt8> bytes(kMemDefault);
    WriteObjectToVector(behaviour, bytes, 0);
    CallFieldScript(script, "Clear", {behaviour.GetInstance()});
    ReadObjectFromVector(behaviour, bytes, 0);
    return CallFieldScriptString(script, "Describe", {behaviour.GetInstance()});
}

// The curve array is not stored: cleared before the read, it stays null.
const char kFilledDescription[] = "[(0,1,0,2)(1,3,2,0) ClampForever/Loop] {null} 42";
}

TEST(ManagedCurveFields, CurveFieldsAreStoredWithTheirKeysAndWrapModesAndCurveArraysAreNot)
{
    MonoBehaviour* behaviour = CreateFieldBehaviour("CurveFields");
    ASSERT_NE(behaviour, nullptr);
    CallFieldScript("CurveFields", "Fill", {behaviour->GetInstance()});

    ExpectedBytes expected;
    Curve(expected, {{0, 1, 0, 2}, {1, 3, 2, 0}}, 2, 1);      // curve: post wrap loop is stored as repeat
    expected.Int(42);                                          // after; curves has no stored form
    EXPECT_EQ(DescribeByteDifference(ManagedFieldBytes(*behaviour), expected.Bytes()), "");

    EXPECT_EQ(DescribeAfterRoundTrip(*behaviour, "CurveFields"), kFilledDescription);

    TypeTree root;
    GenerateTypeTree(*behaviour, root, 0);
    const TypeTree* curve = FindTypeTreeNode(root, "curve");
    ASSERT_NE(curve, nullptr);
    EXPECT_STREQ(curve->m_Type.c_str(), "AnimationCurve");
    EXPECT_EQ(curve->m_Version, 2);
    const TypeTree* time = FindTypeTreeNode(root, "curve.m_Curve.Array.data.time");
    ASSERT_NE(time, nullptr);
    EXPECT_STREQ(time->m_Type.c_str(), "float");
    EXPECT_EQ(FindTypeTreeNode(root, "curves"), nullptr);
    ASSERT_NE(FindTypeTreeNode(root, "curve.m_PostInfinity"), nullptr);
    DestroyObjectImmediate(&behaviour->GetGameObject());
}

TEST(ManagedCurveFields, ACutOffCurveIsReportedAndTheBehaviourStaysUsable)
{
    MonoBehaviour* behaviour = CreateFieldBehaviour("CurveFields");
    ASSERT_NE(behaviour, nullptr);
    CallFieldScript("CurveFields", "Fill", {behaviour->GetInstance()});
    DynamicArray<UInt8> bytes(kMemDefault);
    WriteObjectToVector(*behaviour, bytes, 0);
    // A key count far beyond the data.
    const SInt32 huge = 1 << 28;
    std::memcpy(bytes.data() + kBehaviourNativeBytes, &huge, sizeof(huge));
    TestLogCapture log;
    ReadObjectFromVector(*behaviour, bytes, 0);
    EXPECT_GE(log.ErrorCount(), 1);
    const std::string description = CallFieldScriptString("CurveFields", "Describe", {behaviour->GetInstance()});
    EXPECT_EQ(description.rfind("[ ", 0), 0u) << "the curve read no keys: " << description;
    DestroyObjectImmediate(&behaviour->GetGameObject());
}

TEST(ManagedGradientFields, GradientFieldsAreStoredWithTheirKeysAndGradientArraysAreNot)
{
    MonoBehaviour* behaviour = CreateFieldBehaviour("GradientFields");
    ASSERT_NE(behaviour, nullptr);
    CallFieldScript("GradientFields", "Fill", {behaviour->GetInstance()});

    // Red at 0 and blue at 1, opaque at 0 and clear at 1: eight key slots of four bytes (the
    // colour key's red, green, blue, the alpha key's alpha), eight colour times and eight alpha
    // times of 16 bits (1 is 65535), the two key counts, padding.
    ExpectedBytes expected;
    const UInt8 keys[8][4] = {{255, 0, 0, 255}, {0, 0, 255, 0}};
    for (const auto& key : keys)
        for (UInt8 channel : key)
            expected.Byte(channel);
    for (int kind = 0; kind < 2; ++kind)
        for (int i = 0; i < 8; ++i)
            expected.Append(UInt16(i == 1 ? 65535 : 0));
    expected.Byte(2);
    expected.Byte(2);
    expected.Align();
    expected.Int(42);  // after; gradients has no stored form
    EXPECT_EQ(DescribeByteDifference(ManagedFieldBytes(*behaviour), expected.Bytes()), "");

    EXPECT_EQ(DescribeAfterRoundTrip(*behaviour, "GradientFields"), "c(1,0,0@0)c(0,0,1@1)a(1@0)a(0@1) no array 42");

    TypeTree root;
    GenerateTypeTree(*behaviour, root, 0);
    const TypeTree* gradient = FindTypeTreeNode(root, "gradient");
    ASSERT_NE(gradient, nullptr);
    EXPECT_STREQ(gradient->m_Type.c_str(), "GradientNEW");
    const TypeTree* count = FindTypeTreeNode(root, "gradient.m_NumAlphaKeys");
    ASSERT_NE(count, nullptr);
    EXPECT_STREQ(count->m_Type.c_str(), "UInt8");
    EXPECT_EQ(FindTypeTreeNode(root, "gradients"), nullptr);
    DestroyObjectImmediate(&behaviour->GetGameObject());
}
