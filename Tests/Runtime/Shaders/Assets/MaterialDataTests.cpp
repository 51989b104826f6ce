/*
 * Follows a material's saved properties through their life: read from and written to a stream,
 * filled up from a shader's defaults, copied into the property sheet used for drawing, and
 * duplicated for an owner. Saved properties and property sheets are separate stores, and the tests
 * pin down which names may pass between them and which value wins when both have one. The active
 * colour space is shared by the process and affects how colours are passed on, so the tests that
 * depend on it set it for their own scope.
 */
#include <cmath>
#include <string>

#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Shaders/Assets/ShaderAssetTestSupport.h"

namespace
{
// The serialization functions work on the engine's own array type, so the fixture's bytes are
// copied into one.
DynamicArray<UInt8> ToStream(const std::vector<uint8_t>& bytes)
{
    DynamicArray<UInt8> stream;
    stream.assign(bytes.begin(), bytes.end());
    return stream;
}

// Restores the colour space of the run.
class ColorSpaceScope
{
public:
    // The initializer saves the old setting before the body replaces it. Since the destructor
    // restores it, a test that returns early on a failed assertion does not leak its colour space
    // into the next.
    explicit ColorSpaceScope(int colorSpace) : m_Saved(GetActiveColorSpace()) { SetActiveColorSpace(colorSpace); }
    ~ColorSpaceScope() { SetActiveColorSpace(m_Saved); }

private:
    int m_Saved;
};

using MaterialDataTest = ShaderAssetTest;
}

TEST_F(MaterialDataTest, ReadingKeepsTheFirstOfRepeatedNames)
{
    const std::vector<uint8_t> bytes = RunFixtureScript("material-duplicates");
    ASSERT_FALSE(bytes.empty()) << "python3 is needed for the fixture";
    Material* material = Make<Material>();
    ReadObjectFromVector(*material, ToStream(bytes), 0);

    const KorvaPropertySheet& saved = material->GetSavedProperties();
    // Exactly one entry shows that the repeats were merged; the values below must then be those of
    // the first occurrence, not the last.
    ASSERT_EQ(saved.m_Floats.size(), 1u);
    EXPECT_EQ(saved.m_Floats.at(FastPropertyName("_DupGloss")), 0.25f);
    ASSERT_EQ(saved.m_Colors.size(), 1u);
    EXPECT_EQ(saved.m_Colors.at(FastPropertyName("_DupColor")).r, 0.5f);
    ASSERT_EQ(saved.m_TexEnvs.size(), 1u);
    const KorvaTexEnv& texEnv = saved.m_TexEnvs.at(FastPropertyName("_DupTex"));
    EXPECT_EQ(texEnv.m_Scale, Vector2f(2.0f, 3.0f));
    EXPECT_EQ(texEnv.m_Offset, Vector2f(0.5f, 0.25f));
    EXPECT_STREQ(material->GetName(), "Dup");
    EXPECT_EQ(material->GetShaderKeywords(), std::vector<std::string>{"LIGHTMAP_ON"});
}

TEST_F(MaterialDataTest, WritingGivesBackTheStoredForm)
{
    const std::vector<uint8_t> bytes = RunFixtureScript("material-plain");
    ASSERT_FALSE(bytes.empty()) << "python3 is needed for the fixture";
    // Maps are written in the order of the names' identifiers: make them in the file's order.
    for (const char* name : {"_PlainTex", "_PlainGloss", "_PlainUndeclared", "_PlainColor"})
        FastPropertyName{name};
    Material* material = Make<Material>();
    ReadObjectFromVector(*material, ToStream(bytes), 0);
    // A property no shader declares stays with the saved ones.
    EXPECT_EQ(material->GetSavedProperties().m_Floats.at(FastPropertyName("_PlainUndeclared")), 4.5f);

    DynamicArray<UInt8> written;
    WriteObjectToVector(*material, written, 0);
    // Compared byte for byte, so order, padding and the undeclared property must all survive the
    // round trip.
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), bytes);

    // Our writer, read back by our reader, keeps the values too.
    Material* copy = Make<Material>();
    ReadObjectFromVector(*copy, written, 0);
    EXPECT_EQ(copy->GetSavedProperties().m_Colors.at(FastPropertyName("_PlainColor")).g, 0.25f);
}

TEST(KorvaPropertySheetTest, AssignsOnlyDeclaredPropertiesAndConvertsColoursInLinearSpace)
{
    ColorSpaceScope linear(kLinearColorSpace);
    const FastPropertyName color("_AssignColor"), vector("_AssignVector"), bright("_AssignBright"),
        gloss("_AssignGloss"), undeclared("_AssignUndeclared");

    // The sheet is reference counted: it is given up through Release at the end, not deleted.
    PropertySheet* sheet = new PropertySheet();
    // Registering a name as a colour is what makes it subject to conversion. "_AssignVector" is
    // deliberately not registered, although it is also saved among the colours.
    sheet->AddColorName(color);
    sheet->AddColorName(bright);
    // Setting a first value is what declares a property in the sheet. These values differ from the
    // saved ones, so an assignment that did not happen is noticed.
    sheet->SetVector(color, 1, 1, 1, 1);
    sheet->SetVector(bright, 1, 1, 1, 1);
    sheet->SetVector(vector, 0, 0, 0, 0);
    sheet->SetFloat(gloss, 0.0f);

    KorvaPropertySheet saved;
    saved.m_Colors[color] = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    // Each channel takes another branch: 2.0 uses the plain power and gives about 5.278, 0.04 is
    // below the threshold and gives 0.04 / 12.92, or about 0.0031, and -1.0 goes through the same
    // division to about -0.0774. Alpha is passed on unconverted, so it stays 2.0 even though it
    // exceeds 1.
    saved.m_Colors[bright] = ColorRGBAf(2.0f, 0.04f, -1.0f, 2.0f);
    saved.m_Colors[vector] = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    saved.m_Floats[gloss] = 0.75f;
    saved.m_Floats[undeclared] = 4.5f;
    saved.AssignDefinedPropertiesTo(*sheet);

    // Expected values from Python: ((c + 0.055) / 1.055) ** 2.4 below 1, c ** 2.4 from 1 on,
    // c / 12.92 at or below 0.04045.
    const float* colorValue = sheet->GetVector(color);
    EXPECT_NEAR(colorValue[0], 0.21404114, 1e-6);
    EXPECT_NEAR(colorValue[2], 0.21404114, 1e-6);
    EXPECT_EQ(colorValue[3], 0.5f);
    const float* brightValue = sheet->GetVector(bright);
    EXPECT_NEAR(brightValue[0], 5.278031643, 1e-5);
    EXPECT_NEAR(brightValue[1], 0.0030959752, 1e-7);
    EXPECT_NEAR(brightValue[2], -0.0773993808, 1e-7);
    EXPECT_EQ(brightValue[3], 2.0f);
    const float* vectorValue = sheet->GetVector(vector);
    EXPECT_EQ(vectorValue[0], 0.5f); // not a colour: unchanged
    EXPECT_EQ(*sheet->GetFloat(gloss), 0.75f);
    // A null pointer means the sheet has no such property: a saved value alone must not create
    // one.
    EXPECT_EQ(sheet->GetFloat(undeclared), nullptr);
    sheet->Release();
}

// The counterpart of the linear test: the name is registered as a colour here too, yet 0.5 must
// arrive as 0.5.
TEST(KorvaPropertySheetTest, GammaSpaceAssignsColoursAsSaved)
{
    ColorSpaceScope gamma(kGammaColorSpace);
    const FastPropertyName color("_GammaColor");
    PropertySheet* sheet = new PropertySheet();
    sheet->AddColorName(color);
    sheet->SetVector(color, 1, 1, 1, 1);
    KorvaPropertySheet saved;
    saved.m_Colors[color] = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    saved.AssignDefinedPropertiesTo(*sheet);
    EXPECT_EQ(sheet->GetVector(color)[0], 0.5f);
    sheet->Release();
}

TEST(KorvaPropertySheetTest, ShaderPropertiesAreAddedWithTheirDefaultsOnce)
{
    const FastPropertyName texture("_AddTex"), color("_AddColor"), gloss("_AddGloss");
    PropertySheet* defaults = new PropertySheet();
    PropertySheet::TexEnvEntry& entry = defaults->GetOrCreateTexEnv(texture);
    // Scale sits on the diagonal at indices 0 and 5, and offset in the last group of four at 12
    // and 13. The saved entry must recover (2, 3) and (0.5, 0.25) from there.
    float matrix[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0.5f, 0.25f, 0, 1};
    entry.texEnv->SetMatrix(matrix);
    defaults->SetVector(color, 0.1f, 0.2f, 0.3f, 0.4f);
    defaults->SetFloat(gloss, 0.5f);

    KorvaPropertySheet saved;
    // Differs from the default of 0.5, so overwriting an existing entry would be visible.
    saved.m_Floats[gloss] = 0.9f;
    saved.AddNewShaderProperties(*defaults);

    EXPECT_EQ(saved.m_Floats.at(gloss), 0.9f); // existing entries stay
    ASSERT_EQ(saved.m_TexEnvs.count(texture), 1u);
    const KorvaTexEnv& texEnv = saved.m_TexEnvs.at(texture);
    EXPECT_EQ(texEnv.m_Scale, Vector2f(2.0f, 3.0f));
    EXPECT_EQ(texEnv.m_Offset, Vector2f(0.5f, 0.25f));
    // Scale and offset come from the defaults, but no texture is recorded for the new entry.
    EXPECT_TRUE(texEnv.m_Texture.IsNull());
    // The texture's "_ST" and "_TexelSize" companions are no colours.
    EXPECT_EQ(saved.m_Colors.size(), 1u);
    EXPECT_EQ(saved.m_Colors.at(color).b, 0.3f);
    defaults->Release();
}

TEST_F(MaterialDataTest, InstanceCopiesBelongToOneOwner)
{
    Material* shared = Make<Material>();
    shared->SetName("Lane");
    shared->SetShaderKeywords({"LIGHTMAP_ON"});
    shared->SetCustomRenderQueue(3000);
    shared->GetSavedProperties().m_Floats[FastPropertyName("_InstanceGloss")] = 0.5f;
    Material* firstOwner = Make<Material>();
    Material* secondOwner = Make<Material>();

    Material* copy = Material::GetInstantiatedMaterial(shared, firstOwner);
    // The copy was not created through the fixture's Make, so it is registered by hand.
    m_Objects.push_back(copy->GetInstanceID());
    ASSERT_NE(copy, shared);
    EXPECT_STREQ(copy->GetName(), "Lane (Instance)");
    EXPECT_EQ(copy->GetOwnerInstanceID(), firstOwner->GetInstanceID());
    EXPECT_EQ(copy->GetCustomRenderQueue(), shared->GetCustomRenderQueue());
    EXPECT_EQ(copy->GetShaderKeywords(), shared->GetShaderKeywords());
    EXPECT_EQ(copy->GetShaderKeywordSet(), shared->GetShaderKeywordSet());
    EXPECT_EQ(copy->GetSavedProperties().m_Floats.at(FastPropertyName("_InstanceGloss")), 0.5f);
    // Asking again for the same owner returns the copy itself, so repeated calls do not pile up
    // materials.
    EXPECT_EQ(Material::GetInstantiatedMaterial(copy, firstOwner), copy);

    // A different owner gets a copy of its own, even when the source is already a copy, and the
    // suffix is then added a second time.
    Material* copyOfCopy = Material::GetInstantiatedMaterial(copy, secondOwner);
    m_Objects.push_back(copyOfCopy->GetInstanceID());
    EXPECT_STREQ(copyOfCopy->GetName(), "Lane (Instance) (Instance)");
    // A shared material is its own copy for no owner.
    EXPECT_EQ(Material::GetInstantiatedMaterial(shared, nullptr), shared);
}

TEST_F(MaterialDataTest, SettersUpdateOnlySavedEntriesThatExist)
{
    Material* material = Make<Material>();
    const FastPropertyName saved("_SetterSaved"), unsaved("_SetterUnsaved");
    // Floats and colours are kept in separate maps, so the same name can stand in both.
    material->GetSavedProperties().m_Floats[saved] = 1.0f;
    material->GetSavedProperties().m_Colors[saved] = ColorRGBAf(0, 0, 0, 0);
    material->SetFloat(saved, 2.0f);
    material->SetFloat(unsaved, 3.0f);
    // Component 2 is blue; counting starts at red with 0.
    material->SetColorComponent(saved, 2, 0.5f);
    material->SetColorComponent(saved, 7, 0.5f); // no such component: ignored
    EXPECT_EQ(material->GetSavedProperties().m_Floats.at(saved), 2.0f);
    // Setting a value that has no saved entry must not add one, or a later write would store a
    // property the material never had.
    EXPECT_EQ(material->GetSavedProperties().m_Floats.count(unsaved), 0u);
    EXPECT_EQ(material->GetSavedProperties().m_Colors.at(saved).b, 0.5f);
    EXPECT_TRUE(material->IsChanged());
}
