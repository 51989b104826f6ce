/*
 * Checks how a property lookup walks from a material's own sheet to the global sheet and on to a
 * built-in default, and that the location output names the step that supplied the value. The
 * fixture sets up the process-wide state before each test and tears it down after, so what one
 * test puts into the global sheet does not reach the next. Values are added from the far end of
 * the chain towards the material or the reverse, and the returned address or number shows which
 * source won. The last two tests turn to the shader tag ids and to the state that a cleanup
 * followed by a new initialisation leaves behind.
 */
#include <gtest/gtest.h>

#include "External/facetry/Library/FacetryGlobals.h"

class PropertyLookup : public ::testing::Test
{
protected:
    void SetUp() override { InitializeFacetryGlobals(); }
    void TearDown() override { CleanupFacetryGlobals(); }

    // A bound environment without a texture object (render surfaces bind that way).
    static TexEnv& Bind(PropertySheet& sheet, const char* name, TextureID id, int dimension)
    {
        // The tests compare addresses with what a lookup returns, so this has to be a reference to
        // the environment inside the sheet and not a copy of it.
        TexEnv& texEnv = *sheet.GetOrCreateTexEnv(FastPropertyName(name)).texEnv;
        // The id decides whether the environment counts as bound: 0 means no texture and sends a
        // lookup onwards, a nonzero id is enough even though the texture pointer is null.
        texEnv.SetTexture(id, dimension, nullptr, nullptr);
        return texEnv;
    }

    PropertySheet m_Material;
};

TEST_F(PropertyLookup, TexturesFallFromTheSheetToTheGlobalSheetToTheDefaults)
{
    PropertySheet& global = *GetGlobalProperties();
    int location = -1;

    // Nothing anywhere: the default environment of the dimension.
    EXPECT_EQ(FindTexEnvProperty(&m_Material, FastPropertyName("_Nowhere"), kTexDim2D, &location),
              GetDefaultTexEnv(kTexDim2D));
    EXPECT_EQ(location, kPropertyDefault);

    // A material property with no texture follows its default name into the global sheet.
    TexEnv& own = Bind(m_Material, "_DetailTex", 0, kTexDim2D);
    own.SetDefaultTextureName(FastPropertyName("_GlobalDetail"));
    // The trace is _DetailTex with id 0 in the material, then its default name _GlobalDetail with
    // id 5 in the global sheet, whose environment is returned.
    TexEnv& globalDetail = Bind(global, "_GlobalDetail", 5, kTexDim2D);
    EXPECT_EQ(FindTexEnvProperty(&m_Material, FastPropertyName("_DetailTex"), kTexDim2D, &location), &globalDetail);
    EXPECT_EQ(location, kPropertyInGlobalSheet);

    // Without a default name it goes straight on to the global sheet's property of its own name.
    Bind(m_Material, "_Shared", 0, kTexDim2D);
    TexEnv& globalShared = Bind(global, "_Shared", 6, kTexDim2D);
    EXPECT_EQ(FindTexEnvProperty(&m_Material, FastPropertyName("_Shared"), kTexDim2D, &location), &globalShared);
    EXPECT_EQ(location, kPropertyInGlobalSheet);

    // Id 7 is nonzero, so the search ends at the first step and the global sheet is not needed.
    TexEnv& bound = Bind(m_Material, "_MainTex", 7, kTexDim2D);
    EXPECT_EQ(FindTexEnvProperty(&m_Material, FastPropertyName("_MainTex"), kTexDim2D, &location), &bound);
    EXPECT_EQ(location, kPropertyInSheet);
}

TEST_F(PropertyLookup, RequestedDimensionDecidesWhetherAnEnvironmentIsUsable)
{
    TexEnv& cube = Bind(m_Material, "_Cube", 9, kTexDimCUBE);
    int location = -1;
    EXPECT_EQ(FindTexEnvProperty(&m_Material, FastPropertyName("_Cube"), kTexDimAny, &location), &cube);
    EXPECT_EQ(location, kPropertyInSheet);
    // The same cube environment is passed over when a 2D texture is asked for. The global sheet
    // has no _Cube either, so the lookup ends at the 2D default instead of handing out a texture
    // of the wrong kind.
    EXPECT_EQ(FindTexEnvProperty(&m_Material, FastPropertyName("_Cube"), kTexDim2D, &location),
              GetDefaultTexEnv(kTexDim2D));
    EXPECT_EQ(location, kPropertyDefault);

    int dimension = 0, texGen = 0;
    GetTexEnvPropertyInfo(&m_Material, FastPropertyName("_Cube"), &dimension, &texGen);
    EXPECT_EQ(dimension, kTexDimCUBE);
    EXPECT_EQ(texGen, kTexGenDisabled);
    // A miss overwrites both outputs with -1, so the values left from the call before cannot be
    // mistaken for an answer.
    GetTexEnvPropertyInfo(&m_Material, FastPropertyName("_NoCube"), &dimension, &texGen);
    EXPECT_EQ(dimension, -1);
    EXPECT_EQ(texGen, -1);
}

TEST_F(PropertyLookup, MatricesNeedEnoughFloats)
{
    const FastPropertyName name("_NineFloats");
    float values[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    m_Material.SetArray(name, 9, values);
    int usable = 0, location = -1;
    // Nine stored floats are fewer than the 16 asked for, so the default matrix, which starts 1,
    // 0, is returned. The usable count then describes that default (16) and not the stored array
    // (9).
    const float* matrix = FindMatrixProperty(&m_Material, name, 16, &usable, &location);
    EXPECT_EQ(location, kPropertyDefault) << "9 floats are no 4x4 matrix";
    EXPECT_FLOAT_EQ(matrix[0], 1.0f);
    EXPECT_FLOAT_EQ(matrix[1], 0.0f);
    EXPECT_EQ(usable, 16);
    matrix = FindMatrixProperty(&m_Material, name, 9, &usable, &location);
    EXPECT_EQ(location, kPropertyInSheet);
    EXPECT_EQ(usable, 9);
    EXPECT_FLOAT_EQ(matrix[8], 9.0f);

    float many[40] = {};
    GetGlobalProperties()->SetArray(FastPropertyName("_GlobalArray"), 40, many);
    // The request is for 64 floats and 40 are stored. The caller has to go by the usable count,
    // since reading 64 would run past the array.
    FindMatrixProperty(&m_Material, FastPropertyName("_GlobalArray"), 64, &usable, &location);
    EXPECT_EQ(location, kPropertyInGlobalSheet) << "above 16 floats any stored array is taken";
    EXPECT_EQ(usable, 40);

    // A default-constructed name stands for no property at all, which is reported as kPropertyNone
    // and is distinct from a real name that nobody has set.
    FindMatrixProperty(&m_Material, FastPropertyName(), 16, &usable, &location);
    EXPECT_EQ(location, kPropertyNone);
}

TEST_F(PropertyLookup, FloatsAndVectorsFallToTheGlobalSheet)
{
    const FastPropertyName shininess("_LookupShininess");
    int location = -1;
    // The order of steps matters here: the value is first set nowhere, then globally (0.7), then
    // in the material (0.2), so each lookup proves that the nearer source hides the farther one.
    EXPECT_FLOAT_EQ(*FindFloatProperty(&m_Material, shininess, &location), 0.0f);
    EXPECT_EQ(location, kPropertyDefault);
    GetGlobalProperties()->SetFloat(shininess, 0.7f);
    EXPECT_FLOAT_EQ(*FindFloatProperty(&m_Material, shininess, &location), 0.7f);
    EXPECT_EQ(location, kPropertyInGlobalSheet);
    m_Material.SetFloat(shininess, 0.2f);
    EXPECT_FLOAT_EQ(*FindFloatProperty(&m_Material, shininess, &location), 0.2f);
    EXPECT_EQ(location, kPropertyInSheet);
    FindFloatProperty(&m_Material, FastPropertyName(), &location);
    EXPECT_EQ(location, kPropertyNone);

    const FastPropertyName tint("_LookupTint");
    GetGlobalProperties()->SetVector(tint, 1, 0, 0, 1);
    EXPECT_FLOAT_EQ(FindVectorProperty(&m_Material, tint, &location)[0], 1.0f);
    EXPECT_EQ(location, kPropertyInGlobalSheet);

    const FastPropertyName buffer("_LookupBuffer");
    EXPECT_EQ(*FindBufferProperty(&m_Material, buffer, &location), 0);
    EXPECT_EQ(location, kPropertyDefault);
    // Storing handle 0 makes the property exist in the material without making it usable, so the
    // lookup still goes on to the global handle 12.
    m_Material.SetBuffer(buffer, 0);
    GetGlobalProperties()->SetBuffer(buffer, 12);
    EXPECT_EQ(*FindBufferProperty(&m_Material, buffer, &location), 12) << "a zero handle counts as none";
    EXPECT_EQ(location, kPropertyInGlobalSheet);
}

TEST_F(PropertyLookup, TagsIgnoreCaseAndKeepTheFirstSpelling)
{
    // Names no other test registers: the registry lives as long as the program.
    const int first = GetShaderTagID("LookupTestQueue");
    EXPECT_EQ(GetShaderTagID("lookuptestqueue"), first);
    EXPECT_EQ(GetShaderTagName(first), "LookupTestQueue");
    // Ids are handed out one after another, so this holds as long as no other new tag is
    // registered between the two calls. The lower-case repeat above must not have used up an id.
    EXPECT_EQ(GetShaderTagID("LookupTestRenderType"), first + 1);
    // An id that was not handed out gives a placeholder text, so callers can print a tag without
    // checking its range first.
    EXPECT_EQ(GetShaderTagName(first + 100), "<unknown tag>");
}

TEST_F(PropertyLookup, GlobalsStartOverAfterCleanup)
{
    // The largest 32-bit signed value, which no subshader LOD can exceed, so by default the limit
    // excludes nothing.
    EXPECT_EQ(GetGlobalMaximumLOD(), 2147483647);
    SetGlobalMaximumLOD(200);
    // Puts at least one tag into the registry before the cleanup; without it, id 0 for the next
    // tag would prove nothing.
    GetShaderTagID("LightMode");
    CleanupFacetryGlobals();
    EXPECT_EQ(GetGlobalProperties(), nullptr);
    // Needed before the globals are read again, and it also gives the fixture's TearDown a set-up
    // state to clean.
    InitializeFacetryGlobals();
    EXPECT_EQ(GetGlobalMaximumLOD(), 2147483647);
    EXPECT_EQ(GetShaderTagID("Other"), 0) << "tag ids start again at 0";
    // The bound is inclusive: kTexDimAny has a default environment of its own, too.
    for (int dimension = 0; dimension <= kTexDimAny; ++dimension)
    {
        EXPECT_EQ(GetDefaultTexEnv(dimension)->GetCurrentDimension(), dimension);
        EXPECT_EQ(GetDefaultTexEnv(dimension)->GetDeclaredDimension(), dimension);
    }
}
