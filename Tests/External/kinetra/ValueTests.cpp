#include <gtest/gtest.h>

#include "External/kinetra/values/ValueArray.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"

namespace kinetra
{
namespace
{
// zlib.crc32 of each name, from Python.
const std::uint32_t kPythonIDs[kValueNameCount] = {
    0xBE047A60, 0xCE6E8EEF, 0x2060EFC3, 0xD3D99E8B, 0x4AD0CF31, 0x3DD7FFA7, 0xA3B36A04, 0xD4B45A92, 0xB7B2364B, 0xC0B506DD, 0x59BC5767, 0x270D2BDA, 0x14C6C425, 0x99365B30, 0xA53B6469, 0xDCB67730, 0x2BA8AF3F, 0x17A59066, 0x6EAAECBD, 0x52A7D3E4, 0xCA68AAEC, 0x81A72B79, 0xDBE6E5D3, 0x42EFB469, 0x35E884FF, 0xAB8C115C, 0xDC8B21CA, 0x1DB81B44, 0x84B14AFE, 0xF3B67A68, 0x6DD2EFCB, 0x1AD5DF5D, 0xFA81F038, 0x6388A182, 0x148F9114, 0x8AEB04B7, 0xFDEC3421, 0xE40EE98E, 0x3A522FB3, 0xBBF0A1CB, 0x466E4003, 0x6B6937A6, 0xC422241B, 0x7D7FBE84, 0x6E265606, 0xD5C36C71, 0x426DA22A, 0xE41F2F4C, 0x7B635B8A, 0x1D3D4ED6, 0x3CBB3C97, 0xD5D899A2, 0x3F270AE0, 0x878EEEAB, 0x487C2BFF, 0x97C5AD78, 0xD05EE4E2, 0x621E14E3, 0xCD8A472D, 0xF1C71E74, 0x50567A25, 0x02A4E799, 0x6E296A2B, 0x33B71A7C, 0x7E56B730, 0xF5704349, 0x8ADC65CA, 0x8A28AAFD, 0x634B0FC8, 0x3F2C3E21, 0xD64F9B14, 0x9AB8B76D, 0x4BF783DD, 0xE7EFDFFF, 0x85F14E9E, 0x7D964E50, 0x0DFCBADF, 0x9D4B1133, 0xED21E5BC, 0xEE9A37BF, 0x9EF0C330, 0x3AC1DA02, 0x4AAB2E8D, 0x90E6997B, 0xE08C6DF4, 0x42CBBE28, 0x32A14AA7, 0xD673C638, 0xDEC5BB32, 0xBFF3ABB5, 0x5B3663D9, 0x53801ED3, 0xF8D29E9F, 0x8FD5AE09, 0x16DCFFB3, 0x83D85A86, 0xF4DF6A10, 0x6DD63BAA, 0x13674717, 0x5A273261, 0x2D2002F7, 0xB429534D};

TEST(KinetraValues, NameTableIDsAreTheCrc32OfTheNames)
{
    const ValueNameEntry* table = GetValueNameTable();
    for (int i = 0; i < kValueNameCount; ++i)
        EXPECT_EQ(table[i].id, kPythonIDs[i]) << table[i].name;
    EXPECT_EQ(GetValueNameID(0), 0xBE047A60u);
    EXPECT_STREQ(table[43].name, "GravityWeight");
    EXPECT_EQ(GetValueNameTable(), table);
}

struct Values
{
    ValueConstant entries[4];
    ValueArrayConstant constant;
    explicit Values(std::initializer_list<ValueConstant> list)
    {
        std::uint32_t i = 0;
        for (const ValueConstant& entry : list)
            entries[i++] = entry;
        constant.m_Count = i;
        constant.m_ValueArray.Set(entries);
    }
};

TEST(KinetraValues, FindValueIndexFindsTheLowerDuplicate)
{
    Values values({{7, 0, kFloatType, 0}, {9, 0, kIntType, 0}, {7, 0, kBoolType, 0}});
    EXPECT_EQ(FindValueIndex(&values.constant, 7), 0);
    EXPECT_EQ(FindValueIndex(&values.constant, 9), 1);
    EXPECT_EQ(FindValueIndex(&values.constant, 8), -1);
    EXPECT_EQ(FindValueIndex(nullptr, 7), -1);
}

TEST(KinetraValues, CreatedArraysHaveOneSlotPerTypedEntry)
{
    test::CountingAllocator heap;
    Values values({{1, 0, kFloatType, 0}, {2, 0, 2, 0}, {3, 0, kFloatType, 1}, {4, 0, kVectorType, 0}});
    ValueArray* array = CreateValueArray(&values.constant, heap);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->m_FloatCount, 2u);
    EXPECT_EQ(array->m_VectorCount, 1u);
    EXPECT_EQ(array->m_BoolCount, 0u);
    EXPECT_EQ(array->m_IntCount, 0u);
    EXPECT_EQ(array->m_FloatValues[1], 0.0f);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array->m_VectorValues.Get()) % 16, 0u);
    DestroyValueArray(array, heap);
    EXPECT_TRUE(heap.live.empty());
}

TEST(KinetraValues, CopyByIDCopiesMatchingTypesAndMasksThem)
{
    test::CountingAllocator heap;
    Values source({{1, 0, kFloatType, 0}, {2, 0, kIntType, 0}, {3, 0, kFloatType, 1}, {5, 0, 2, 0}});
    Values destination({{3, 0, kFloatType, 0}, {2, 0, kFloatType, 1}, {5, 0, 2, 0}, {1, 0, kFloatType, 2}});
    ValueArray* from = CreateValueArray(&source.constant, heap);
    ValueArray* to = CreateValueArray(&destination.constant, heap);
    from->m_FloatValues[0] = 1.5f;
    from->m_FloatValues[1] = 3.5f;
    from->m_IntValues[0] = 4;
    to->m_FloatValues[1] = -1.0f;
    float mask[4] = {9, 9, 9, 9};
    CopyValueArrayByID(&source.constant, *from, nullptr, 4, &destination.constant, *to, mask);
    EXPECT_EQ(to->m_FloatValues[0], 3.5f);
    EXPECT_EQ(to->m_FloatValues[1], -1.0f);  // int into float: skipped
    EXPECT_EQ(to->m_FloatValues[2], 1.5f);
    const float expectedMask[4] = {1.0f, 0.0f, 1.0f, 1.0f};  // type 2 copies nothing but is marked
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(mask[i], expectedMask[i]) << i;
    DestroyValueArray(from, heap);
    DestroyValueArray(to, heap);
}

TEST(KinetraValues, BlendingFloatsTakesTheDefaultForAMissingValue)
{
    test::CountingAllocator heap;
    Values destination({{1, 0, kFloatType, 0}, {2, 0, kFloatType, 1}, {3, 0, kIntType, 0}});
    Values source({{1, 0, kFloatType, 0}});
    ValueArray* defaults = CreateValueArray(&destination.constant, heap);
    ValueArray* result = CreateValueArray(&destination.constant, heap);
    ValueArray* values = CreateValueArray(&source.constant, heap);
    defaults->m_FloatValues[0] = 10.0f;
    defaults->m_FloatValues[1] = 3.0f;
    values->m_FloatValues[0] = 4.0f;
    result->m_IntValues[0] = 6;
    const ValueArrayConstant* constants[1] = {&source.constant};
    const ValueArray* sources[1] = {values};
    const float weights[1] = {0.5f};
    float sums[3] = {7, 7, 7};
    BlendValueArrayFloats(constants, sources, weights, 1, destination.constant, *defaults, *result, sums);
    EXPECT_FLOAT_EQ(result->m_FloatValues[0], 2.0f);
    EXPECT_FLOAT_EQ(result->m_FloatValues[1], 1.5f);  // 0.5 x the default
    EXPECT_EQ(result->m_IntValues[0], 6);
    EXPECT_EQ(sums[0], 0.5f);
    EXPECT_EQ(sums[2], 0.0f);
    BlendValueArrayFloats(constants, sources, weights, 0, destination.constant, *defaults, *result, sums);
    EXPECT_EQ(result->m_FloatValues[0], 0.0f);
    EXPECT_EQ(sums[0], 0.0f);
    for (ValueArray* array : {defaults, result, values})
        DestroyValueArray(array, heap);
    EXPECT_TRUE(heap.live.empty());
}
}
}
