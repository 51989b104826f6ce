/*
 * Pins the numbers and names of a sample of memory labels, and the fallback name for numbers
 * outside the table.
 */
#include <gtest/gtest.h>

#include "Runtime/Memory/MemoryLabels.h"

TEST(MemoryLabelsTest, NumbersAndNamesOfTheLabels)
{
    struct Case
    {
        MemLabelId label;
        int number;
        const char* name;
    };
    // A plain label and its Temp twin sit 89 apart: Default 0 and DefaultTemp 89, WinRTTLS 87 and
    // WinRTTLSTemp 176.
    const Case cases[] = {
        {kMemDefault, 0, "Default"},
        {kMemNewDelete, 2, "NewDelete"},
        {kMemGfxThread, 17, "GfxThread"},
        {kMemBaseObject, 35, "BaseObject"},
        {kMemTempOverflow, 40, "TempOverflow"},
        {kMemMemoryProfiler, 44, "MemoryProfiler"},
        {kMemStaticString, 51, "StaticString"},
        {kMemDynamicArray, 52, "DynamicArray"},
        {kMemPoolAlloc, 56, "PoolAlloc"},
        {kMemWinRTTLS, 87, "WinRTTLS"},
        {kMemLabelSeparator, 88, "MemLabelSeperator"},
        {kMemDefaultTemp, 89, "DefaultTemp"},
        {kMemPermanentTemp, 90, "PermanentTemp"},
        {kMemMemoryProfilerStringTemp, 134, "MemoryProfilerStringTemp"},
        {kMemWinRTTLSTemp, 176, "WinRTTLSTemp"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.label, c.number) << c.name;
        EXPECT_STREQ(GetMemLabelName(c.label), c.name) << c.number;
    }
    // One past the highest label, 176, so a label added or removed must change this too.
    EXPECT_EQ(kMemLabelCount, 177);
}

TEST(MemoryLabelsTest, NumbersOutsideTheTableAreCustom)
{
    // 177 equals kMemLabelCount, the first number past the end.
    EXPECT_STREQ(GetMemLabelName(177), "Custom");
    EXPECT_STREQ(GetMemLabelName(500), "Custom");
    // A negative number must not index before the table.
    EXPECT_STREQ(GetMemLabelName(-1), "Custom");
}
