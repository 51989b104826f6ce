/*
 * Pins down the integer that a property name is turned into and the way back from it to a name.
 * The top two bits select a table of built-in vectors, matrices or texture environments and the
 * rest is the position in that table, while other names get a running number below 0x40000000.
 * That counter is shared by the whole process, so the tests on numbering use either a child
 * process or differences between ids. Per-draw matrices stand apart: as plain names they are
 * ordinary, and a program records them through functions of their own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "External/facetry/Library/FastPropertyName.h"

namespace
{
// The index is a signed int, so values with the top bit set come out negative; range checks on the
// result have to cast it to uint32_t first.
int Id(const char* name)
{
    return FastPropertyName(name).index;
}
}

TEST(PropertyNames, BuiltinNamesCarryTheirTableAndIndex)
{
    struct Case
    {
        const char* name;
        uint32_t expected;
    };
    // Several spellings may share one entry, as the first two do with 0x4000000A. A numbered name
    // counts on from its base: korva_World2Shadow is matrix 5, so korva_World2Shadow3 is 5 + 3 =
    // 8.
    const Case cases[] = {
        {"glstate_light2_position", 0x40000000u | 10}, {"korva_LightPosition2", 0x40000000u | 10},
        {"_glesFogParams", 0x40000000u | 117},         {"glstate_light3_attenuation", 0x40000000u | 27},
        {"_World2Shadow", 0x80000000u | 5},            {"korva_World2Shadow", 0x80000000u | 5},
        {"korva_World2Shadow0", 0x80000000u | 5},      {"korva_World2Shadow3", 0x80000000u | 8},
        {"_LightMatrix0", 0x80000000u | 14},           {"white", 0xC0000000u | 0},
        {"korva_RandomRotation16", 0xC0000000u | 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uint32_t(Id(c.name)), c.expected) << c.name;
}

TEST(PropertyNames, CaseVariantsAndPerDrawMatricesAreOrdinary)
{
    // Per-draw names are built-in only inside a program's parameters.
    for (const char* name : {"White", "_glesfogparams", "glstate_matrix_mvp", "_Object2World", "korva_Scale"})
        EXPECT_LT(uint32_t(Id(name)), 0x40000000u) << name;

    // A value no table position can have, so the three failed searches below would show any write
    // to it.
    int index = -1;
    EXPECT_FALSE(GetBuiltinVectorParamIndex("glstate_matrix_mvp", index));
    EXPECT_FALSE(GetBuiltinMatrixParamIndex("glstate_matrix_mvp", index));
    EXPECT_FALSE(GetBuiltinTexEnvParamIndex("glstate_matrix_mvp", index));
    EXPECT_EQ(index, -1) << "a miss leaves the output untouched";
    EXPECT_TRUE(GetPerDrawMatrixParamIndex("glstate_matrix_mvp", index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(GetPerDrawMatrixParamIndex("_glesNormalMatrix", index));
    EXPECT_EQ(index, 14);
}

TEST(PropertyNames, OrdinaryNamesCountUpInOrderOfFirstUse)
{
    // A fresh process (the death-test child runs the program again for this test alone): the
    // first names of the run get 0 and 1, a repeat advances nothing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code, because the parent sees that and not the child's
    // variables.
    EXPECT_EXIT(
        {
            const int first = Id("_MainTex");
            const int second = Id("_Color");
            const int again = Id("_MainTex");
            const int third = Id("_BumpMap");
            std::exit(first == 0 && second == 1 && again == 0 && third == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    // In this process other tests may have used up numbers already, so the ids are compared with
    // one another and not with fixed values.
    const int a = Id("CountingTestA");
    const int b = Id("CountingTestB");
    EXPECT_EQ(Id("CountingTestA"), a);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(Id("CountingTestC"), b + 1);
}

TEST(PropertyNames, NamesComeBackFromValues)
{
    EXPECT_STREQ(FastPropertyName(-1).GetName(), "<noninit>");
    // This value lies in the range of ordinary names but far above any number handed out here, so
    // it reads as uninitialised like -1.
    EXPECT_STREQ(FastPropertyName(0x3FFFFFF0).GetName(), "<noninit>");
    // An alias does not survive the round trip: glstate_light2_position also maps to entry 10 and
    // comes back under this spelling.
    EXPECT_STREQ(FastPropertyName(int(0x40000000u | 10)).GetName(), "korva_LightPosition2");
    EXPECT_STREQ(FastPropertyName(int(0x80000000u | 5)).GetName(), "_World2Shadow");
    EXPECT_STREQ(FastPropertyName(int(0xC0000000u | 7)).GetName(), "bump");
    EXPECT_STREQ(FastPropertyName(Id("_RoundTrip")).GetName(), "_RoundTrip");
    EXPECT_STREQ(FastPropertyName(Id("")).GetName(), "") << "the empty string is a name too";
}

TEST(PropertyNames, MapsSortMatrixAndTextureBuiltinsBeforeOrdinaryNames)
{
    // The keys are inserted in an order that differs from the sorted one, and each carries its
    // insertion number, so the string built below shows the map's ordering alone.
    std::map<FastPropertyName, int> sheet;
    sheet[FastPropertyName("_SortOrdinary")] = 0;
    sheet[FastPropertyName("_Time")] = 1;
    sheet[FastPropertyName("_LightMatrix0")] = 2;
    sheet[FastPropertyName("bump")] = 3;
    std::string order;
    for (const auto& [name, tag] : sheet)
        order += char('0' + tag);
    // Signed order: matrices (0x8...), texture environments (0xC...), ordinary names, vectors (0x4...).
    EXPECT_EQ(order, "2301");
}

TEST(PropertyNames, ProgramsRecordTheirPerDrawParameters)
{
    BuiltinShaderParamIndices indices;
    EXPECT_TRUE(RecordPerDrawMatrixParam(indices, "_World2Object", 7, 4, 4));
    EXPECT_EQ(indices.mat[kShaderInstanceMatInvM].gpuIndex, 7);
    EXPECT_EQ(indices.mat[kShaderInstanceMatInvM].rows, 4);
    EXPECT_FALSE(RecordPerDrawMatrixParam(indices, "_Color", 3, 1, 4));
    // The two recorders keep separate names: a per-draw matrix is refused here, just as an
    // ordinary property is refused by the matrix recorder above.
    EXPECT_FALSE(RecordPerDrawScaleParam(indices, "_Object2World", 3, 4));
    EXPECT_TRUE(RecordPerDrawScaleParam(indices, "korva_Scale", 9, 4));
    // The scale shares the slot array with the matrices and is told apart by its slot index.
    EXPECT_EQ(indices.mat[kShaderInstanceScale].gpuIndex, 9);
    EXPECT_EQ(indices.mat[kShaderInstanceScale].rows, 4);
    // No call recorded this parameter, so its slot must still read as unused after the others were
    // filled.
    EXPECT_FALSE(indices.IsUsed(kShaderInstanceMatMVP));
}
