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

const char kFilledDescription[] = "[(0,1,0,2)(1,3,2,0) ClampForever/Loop] {[(0,0,0,0.5)(2,1,0.5,0) ClampForever/ClampForever][ ClampForever/ClampForever]} 42";
}

TEST(ManagedCurveFields, CurvesAreStoredWithTheirKeysAndWrapModesAndReadBack)
{
    MonoBehaviour* behaviour = CreateFieldBehaviour("CurveFields");
    ASSERT_NE(behaviour, nullptr);
    CallFieldScript("CurveFields", "Fill", {behaviour->GetInstance()});

    ExpectedBytes expected;
    Curve(expected, {{0, 1, 0, 2}, {1, 3, 2, 0}}, 2, 1);      // curve: post wrap loop is stored as repeat
    expected.Int(2);                                           // curves
    Curve(expected, {{0, 0, 0, 0.5f}, {2, 1, 0.5f, 0}}, 2, 2);
    Curve(expected, {}, 2, 2);                                 // the null element, written as a new curve
    expected.Int(42);                                          // after
    EXPECT_EQ(DescribeByteDifference(ManagedFieldBytes(*behaviour), expected.Bytes()), "");

    DynamicArray<UInt8> bytes(kMemDefault);
    WriteObjectToVector(*behaviour, bytes, 0);
    CallFieldScript("CurveFields", "Clear", {behaviour->GetInstance()});
    ReadObjectFromVector(*behaviour, bytes, 0);
    EXPECT_EQ(CallFieldScriptString("CurveFields", "Describe", {behaviour->GetInstance()}), kFilledDescription);

    TypeTree root;
    GenerateTypeTree(*behaviour, root, 0);
    const TypeTree* curve = FindTypeTreeNode(root, "curve");
    ASSERT_NE(curve, nullptr);
    EXPECT_STREQ(curve->m_Type.c_str(), "AnimationCurve");
    EXPECT_EQ(curve->m_Version, 2);
    const TypeTree* time = FindTypeTreeNode(root, "curves.Array.data.m_Curve.Array.data.time");
    ASSERT_NE(time, nullptr);
    EXPECT_STREQ(time->m_Type.c_str(), "float");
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
