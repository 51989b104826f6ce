#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"

namespace
{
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

std::vector<UInt8> Words(std::initializer_list<UInt32> words)
{
    std::vector<UInt8> bytes;
    for (UInt32 word : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(UInt8(word >> (8 * i)));
    return bytes;
}

UInt32 Bits(float value)
{
    UInt32 bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}
}

TEST(ClipMuscleConstant, FixedArraysReadTheStoredCountWithinTheirCapacity)
{
    StaticArray<float, 4> fewer;
    for (float& value : fewer)
        value = 9.0f;
    EXPECT_EQ(Read(fewer, Words({2, Bits(1.0f), Bits(2.0f)})), 12u);
    EXPECT_EQ(fewer[0], 1.0f);
    EXPECT_EQ(fewer[1], 2.0f);
    EXPECT_EQ(fewer[2], 9.0f) << "elements beyond the stored count keep their values";

    StaticArray<float, 2> more;
    const std::vector<UInt8> stream = Words({3, Bits(1.0f), Bits(2.0f), Bits(3.0f), 77});
    EXPECT_EQ(Read(more, stream), 16u) << "the surplus element is read and dropped";
    EXPECT_EQ(more[1], 2.0f);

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
    ASSERT_GE(bytes.size(), identity.size());
    EXPECT_TRUE(std::equal(identity.begin(), identity.end(), bytes.begin())) << "the delta pose's root first";
    // The last word: the nine flags, KeepOriginalPositionY (the seventh) set, then padding.
    ASSERT_EQ(bytes.size() % 4, 0u);
    const std::vector<UInt8> flags(bytes.end() - 12, bytes.end());
    const std::vector<UInt8> expectedFlags = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(flags, expectedFlags);

    ClipMuscleConstant copy;
    copy.m_StopTime = 5.0f;
    std::vector<UInt8> stream(bytes.begin(), bytes.end());
    EXPECT_EQ(Read(copy, stream), bytes.size());
    EXPECT_EQ(copy.m_StopTime, 1.0f);
    EXPECT_EQ(copy.m_IndexArray[133], -1);
    copy.m_Clip.data.m_DenseClip.m_CurveCount = 2;
    EXPECT_TRUE(copy.HasCurves());
}
