#include <string>

#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Shaders/Assets/ShaderAssetTestSupport.h"

namespace
{
const int kInternalHideFlags = 13;

class ScriptMapperTest : public ShaderAssetTest
{
protected:
    // Reads the mapper from the fixture script's stream of (instance ID, name) pairs.
    ScriptMapper* ReadMapper(const std::string& pairs)
    {
        const std::vector<uint8_t> bytes = RunFixtureScript("scriptmapper " + pairs);
        if (bytes.empty())
            return nullptr;
        ScriptMapper* mapper = Make<ScriptMapper>();
        DynamicArray<UInt8> stream;
        stream.assign(bytes.begin(), bytes.end());
        ReadObjectFromVector(*mapper, stream, 0);
        return mapper;
    }
    static std::string Pair(const Shader* shader, const char* name)
    {
        return std::string(1, '\'').append(std::to_string(shader->GetInstanceID())) + ":" + name + "' ";
    }
};
}

TEST_F(ScriptMapperTest, FindsByExactNameAndThroughTheLegacyTable)
{
    Shader* specular = Make<Shader>();
    Shader* oldName = Make<Shader>();
    Shader* diffuse = Make<Shader>();
    ScriptMapper* mapper = ReadMapper(Pair(specular, "Specular") + Pair(oldName, " Bumped") + Pair(diffuse, "Diffuse") +
                                      Pair(specular, "Second name of the same reference"));
    ASSERT_NE(mapper, nullptr) << "python3 is needed for the fixture";

    struct Case
    {
        const char* name;
        Shader* expected;
    };
    const Case cases[] = {
        {" Glossy", specular},   // old built-in name, leading blank included
        {"Glossy", nullptr},     // not in the table without the blank
        {"Specular", specular},
        {" Bumped", oldName},    // stored under the old name: found before the table is asked
        {"Diffuse", diffuse},
        {" Diffuse", diffuse},
        {"diffuse", nullptr},    // case-sensitive
        {"Second name of the same reference", nullptr}, // a reference's first pair wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapper->FindShader(c.name), c.expected) << "'" << c.name << "'";
    EXPECT_EQ(mapper->m_Shaders.m_ObjectToName.size(), 3u);
}

TEST_F(ScriptMapperTest, EqualNamesPreferTheLastVisibleResolvableShader)
{
    // Run-time instance IDs count down: the map orders the later shader first.
    Shader* first = Make<Shader>();
    Shader* second = Make<Shader>();
    ASSERT_LT(second->GetInstanceID(), first->GetInstanceID());

    struct Case
    {
        int firstFlags, secondFlags;
        Shader* expected;
    };
    const Case cases[] = {
        {0, 0, first},                                   // the larger instance ID wins
        {kInternalHideFlags, 0, second},                 // an internal shader does not replace a candidate
        {0, kInternalHideFlags, first},
        {kInternalHideFlags, kInternalHideFlags, second}, // all hidden: the first of them
        {5, 0, first},                                   // only all three bits of 13 count
    };
    ScriptMapper* mapper = ReadMapper(Pair(first, "Same") + Pair(second, "Same"));
    ASSERT_NE(mapper, nullptr) << "python3 is needed for the fixture";
    for (const Case& c : cases)
    {
        first->SetHideFlags(c.firstFlags);
        second->SetHideFlags(c.secondFlags);
        EXPECT_EQ(mapper->FindShader("Same"), c.expected) << c.firstFlags << " " << c.secondFlags;
    }
}

TEST_F(ScriptMapperTest, ReferencesThatNoLongerResolveAreSkipped)
{
    Shader* kept = Make<Shader>();
    Shader* destroyed = Make<Shader>();
    ScriptMapper* mapper = ReadMapper(Pair(kept, "Name") + Pair(destroyed, "Name"));
    ASSERT_NE(mapper, nullptr) << "python3 is needed for the fixture";
    EXPECT_EQ(mapper->FindShader("Name"), kept);
    DeleteObject(destroyed);
    EXPECT_EQ(mapper->FindShader("Name"), kept);
    DeleteObject(kept);
    EXPECT_EQ(mapper->FindShader("Name"), nullptr);
}

TEST_F(ScriptMapperTest, WritesThePairsInReferenceOrder)
{
    Shader* a = Make<Shader>();
    Shader* b = Make<Shader>();
    ScriptMapper* mapper = Make<ScriptMapper>();
    mapper->m_Shaders.m_ObjectToName = {{PPtr<Shader>(a), "A"}, {PPtr<Shader>(b), "Bee"}};
    DynamicArray<UInt8> written;
    WriteObjectToVector(*mapper, written, 0);
    // b was made after a and has the smaller ID.
    const std::vector<uint8_t> expected = RunFixtureScript("scriptmapper " + Pair(b, "Bee") + Pair(a, "A"));
    ASSERT_FALSE(expected.empty()) << "python3 is needed for the fixture";
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), expected);
}

TEST(LegacyShaderNames, TranslateExactlyAndInOrder)
{
    EXPECT_STREQ(TranslateLegacyShaderName(" Diffuse (fast)"), "Legacy Shaders/Diffuse Fast");
    EXPECT_STREQ(TranslateLegacyShaderName("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"), "Nature/Terrain/Diffuse");
    EXPECT_EQ(TranslateLegacyShaderName(" diffuse"), nullptr);
    EXPECT_EQ(TranslateLegacyShaderName("Diffuse"), nullptr);
}
