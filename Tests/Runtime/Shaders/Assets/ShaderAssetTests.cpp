#include <GLES2/gl2.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/intshader.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Runtime/Graphics/TextureTestSupport.h"
#include "Tests/Runtime/Shaders/Assets/ShaderAssetTestSupport.h"

namespace
{
using Pixel = std::array<int, 4>;

std::vector<std::string>& ConsoleLines()
{
    static std::vector<std::string> lines;
    return lines;
}

void RecordConsole(int, const char* format, va_list args)
{
    char text[2048];
    std::vsnprintf(text, sizeof(text), format, args);
    ConsoleLines().push_back(text);
}

// Every console line (log entries included) written while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        ConsoleLines().clear();
        SetConsoleHook(&RecordConsole);
    }
    ~ConsoleCapture() { SetConsoleHook(nullptr); }
    // The index of the first line containing the text, -1 when none does.
    int Find(const std::string& text) const
    {
        for (size_t i = 0; i < ConsoleLines().size(); ++i)
        {
            if (ConsoleLines()[i].find(text) != std::string::npos)
                return int(i);
        }
        return -1;
    }
};

class ShaderAssetDeviceTest : public ShaderDeviceTest
{
protected:
    void SetUp() override
    {
        ShaderDeviceTest::SetUp();
        m_SavedMapper = GetManagerByIndexOrNull(kScriptMapperSlot);
    }
    void TearDown() override
    {
        SetManagerByIndex(kScriptMapperSlot, m_SavedMapper);
        ShaderDeviceTest::TearDown();
    }

    Shader* NewShader(const std::string& text)
    {
        Shader* shader = Make<Shader>();
        shader->SetScript(text);
        return shader;
    }
    Material* NewMaterial(Shader& shader)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        return material;
    }
    // A mapper naming the shaders, made the manager of its slot for the test.
    void InstallMapper(const std::vector<std::pair<Shader*, const char*>>& shaders)
    {
        ScriptMapper* mapper = Make<ScriptMapper>();
        for (const auto& [shader, name] : shaders)
            mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(shader)] = name;
        mapper->m_Shaders.RebuildNameToObject();
        SetManagerByIndex(kScriptMapperSlot, mapper);
    }
    // Clears to the colour, applies the material's pass and draws a quad over the whole target.
    Pixel DrawQuad(Material& material, int pass = 0)
    {
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, kSize, kSize);
        const float background[4] = {0, 0, 1, 1};
        device.Clear(kGfxClearAll, background, 1.0f, 0);
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetProjectionMatrix(identity);
        device.SetViewMatrix(identity.GetPtr());
        device.SetWorldMatrix(identity.GetPtr());
        if (material.SetPass(pass) != nullptr)
        {
            device.ImmediateBegin(kPrimitiveQuads);
            const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}; // clockwise: the front
            for (const auto& corner : corners)
            {
                device.ImmediateTexCoordAll((corner[0] + 1) * 0.5f, (corner[1] + 1) * 0.5f, 0);
                device.ImmediateVertex(corner[0], corner[1], 0.5f);
            }
            device.ImmediateEnd();
        }
        uint8_t rgba[4] = {};
        glReadPixels(kSize / 2, kSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    Object* m_SavedMapper = nullptr;
};

const Pixel kMagenta = {255, 0, 255, 255};

// A shader whose pass outputs a constant colour and has a name for UsePass.
std::string ConstantShader(const std::string& name, const char* color, const std::string& extra = std::string())
{
    return "Shader \"" + name + "\" { SubShader { Pass { Name \"MAIN\" Cull Off SetTexture [_Dummy] { constantColor " +
           color + " combine constant } } } " + extra + " }";
}
}

TEST_F(ShaderAssetDeviceTest, TheDefaultTextAndBrokenTextsDrawMagenta)
{
    Shader* builtin = NewShader(kDefaultShaderText);
    EXPECT_TRUE(builtin->IsSupported());
    EXPECT_STREQ(builtin->GetName(), "Default");
    EXPECT_EQ(DrawQuad(*NewMaterial(*builtin)), kMagenta);

    ConsoleCapture console;
    Shader* broken = Make<Shader>();
    EXPECT_FALSE(broken->SetScript("Shader \"Broken\" {\n  SubShader {\n    Pass { Cull Sideways }\n  }\n}"));
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(broken->GetParsedShader(), GetErrorShader());
    EXPECT_STREQ(broken->GetName(), "Broken");
    // Whoever wrote it sees what failed and where, then the verdict.
    const int error = console.Find("Shader error in 'Broken'");
    const int verdict = console.Find("Unsupported: Broken");
    ASSERT_NE(error, -1);
    ASSERT_NE(verdict, -1);
    EXPECT_LT(error, verdict);
    EXPECT_NE(ConsoleLines()[size_t(error)].find("(line 3)"), std::string::npos) << ConsoleLines()[size_t(error)];
    EXPECT_EQ(DrawQuad(*NewMaterial(*broken)), kMagenta);

    // A material without a shader draws with the default shader.
    Material* plain = Make<Material>();
    EXPECT_EQ(plain->GetShader(), Shader::GetDefault());
    EXPECT_EQ(DrawQuad(*plain), kMagenta);
}

TEST_F(ShaderAssetDeviceTest, DependenciesResolveThroughTheScriptMapperOnce)
{
    Shader* base = NewShader(ConstantShader("Base", "(0,1,0,1)"));
    InstallMapper({{base, "Base"}});
    ConsoleCapture console;
    Shader* user = NewShader("Shader \"User\" { SubShader { UsePass \"Base/MAIN\" } Fallback \"Base\" }");
    ASSERT_TRUE(user->IsSupported());
    EXPECT_EQ(user->m_Dependencies, std::vector<PPtr<Shader>>{PPtr<Shader>(base)}) << "recorded once for two uses";
    const IntShader& parsed = *user->GetParsedShader();
    ASSERT_EQ(parsed.GetSubShaderCount(), 2) << "its own and the fallback's";
    EXPECT_EQ(parsed.GetSubShader(0).GetPasses().at(0), base->GetParsedShader()->GetSubShader(0).GetPasses().at(0));
    EXPECT_EQ(DrawQuad(*NewMaterial(*user)), (Pixel{0, 255, 0, 255}));

    Shader* missing = NewShader(ConstantShader("Lonely", "(1,1,1,1)", "Fallback \"Nope\""));
    EXPECT_TRUE(missing->IsSupported());
    EXPECT_NE(console.Find("Shader 'Lonely': fallback shader 'Nope' not found"), -1);
    EXPECT_TRUE(missing->m_Dependencies.empty());
}

TEST_F(ShaderAssetDeviceTest, BakedShadersResolveOnlyAmongTheirDependencies)
{
    Shader* bumped = NewShader(ConstantShader("Bumped Diffuse", "(1,0,0,1)"));
    InstallMapper({{bumped, "Diffuse"}}); // the mapper is not asked when baked
    std::vector<PPtr<Shader>> dependencies = {PPtr<Shader>(bumped)};
    EXPECT_EQ(ResolveShaderDependency(" Bumped", dependencies, true), bumped->GetParsedShader()) << "old built-in name";
    EXPECT_EQ(ResolveShaderDependency("Bumped Diffuse", dependencies, true), bumped->GetParsedShader());
    EXPECT_EQ(ResolveShaderDependency("Diffuse", dependencies, true), nullptr);
    EXPECT_EQ(dependencies.size(), 1u);

    std::vector<PPtr<Shader>> unbaked;
    EXPECT_EQ(ResolveShaderDependency("Diffuse", unbaked, false), bumped->GetParsedShader());
    EXPECT_EQ(ResolveShaderDependency("Diffuse", unbaked, false), bumped->GetParsedShader());
    EXPECT_EQ(unbaked.size(), 1u) << "appended once";
}

TEST_F(ShaderAssetDeviceTest, ShadowPassesAreFoundInAnySubShader)
{
    Shader* shader = NewShader(
        "Shader \"Shadowed\" { SubShader { Pass { } } "
        "SubShader { Pass { Tags { \"LightMode\" = \"shadowcaster\" } } Pass { Tags { \"LightMode\" = \"ShadowCollector\" } } } }");
    ASSERT_TRUE(shader->IsSupported());
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0);
    const IntShader& parsed = *shader->GetParsedShader();
    EXPECT_EQ(shader->GetShadowCasterPass(), parsed.GetSubShader(1).GetPasses().at(0));
    EXPECT_EQ(shader->GetShadowCollectorPass(), parsed.GetSubShader(1).GetPasses().at(1));
    EXPECT_TRUE(shader->HasShadowCasterPass(0)) << "the shader's pass serves every subshader";

    Shader* none = NewShader("Shader \"NoShadows\" { SubShader { Tags { \"ForceNoShadowCasting\" = \"True\" } Pass { } } Fallback \"Shadowed\" }");
    EXPECT_EQ(none->GetShadowCasterPass(), nullptr) << "no mapper: the fallback is not found";
    EXPECT_FALSE(none->HasShadowCasterPass(0));
}

// While a shader parses, its own runtime shader is gone: a fallback that leads back to it reads
// the error shader instead of a freed or missing one.
TEST_F(ShaderAssetDeviceTest, AFallbackCycleThroughDeferredParsesReadsTheErrorShader)
{
    Shader* first = Make<Shader>();
    Shader* second = Make<Shader>();
    first->AssignScriptText(ConstantShader("First", "(1,0,0,1)", "Fallback \"Second\""));
    second->AssignScriptText(ConstantShader("Second", "(0,1,0,1)", "Fallback \"First\""));
    // As after a read on the loading thread: parsed on demand.
    first->AwakeOnLoadingThread();
    second->AwakeOnLoadingThread();
    ASSERT_TRUE(first->NeedsParsing());
    InstallMapper({{first, "First"}, {second, "Second"}});

    first->ParseIfNeeded();
    EXPECT_FALSE(second->NeedsParsing()) << "parsed as the first one's fallback";
    ASSERT_TRUE(first->IsSupported());
    ASSERT_TRUE(second->IsSupported());
    // Second: its own subshader and the error shader's (what First was while it parsed);
    // First: its own and Second's two.
    const IntShader& secondParsed = *second->GetParsedShader();
    ASSERT_EQ(secondParsed.GetSubShaderCount(), 2);
    EXPECT_EQ(secondParsed.GetSubShader(1).GetPasses().at(0), GetErrorShader()->GetSubShader(0).GetPasses().at(0));
    EXPECT_EQ(first->GetParsedShader()->GetSubShaderCount(), 3);
    EXPECT_EQ(DrawQuad(*NewMaterial(*first)), (Pixel{255, 0, 0, 255}));
}

// A long chain of shaders waiting to be parsed is cut off with an error instead of nesting
// without limit.
TEST_F(ShaderAssetDeviceTest, DeferredDependencyChainsNestABoundedDepth)
{
    const int kChain = 40;
    std::vector<std::pair<Shader*, const char*>> named;
    std::vector<std::string> names;
    for (int i = 0; i < kChain; ++i)
        names.push_back("Chain" + std::to_string(i));
    std::vector<Shader*> chain;
    for (int i = 0; i < kChain; ++i)
    {
        Shader* shader = Make<Shader>();
        const std::string fallback = i + 1 < kChain ? "Fallback \"" + names[size_t(i + 1)] + "\"" : std::string();
        shader->AssignScriptText(ConstantShader(names[size_t(i)], "(1,1,0,1)", fallback));
        shader->AwakeOnLoadingThread();
        chain.push_back(shader);
        named.push_back({shader, names[size_t(i)].c_str()});
    }
    InstallMapper(named);
    TestLogCapture log;
    chain[0]->ParseIfNeeded();
    // Chain0 to Chain31 parse, the 32nd nested; Chain31's fallback is left for later.
    EXPECT_TRUE(log.Contains("Shader 'Chain31': its dependencies nest more than 32 deep"));
    EXPECT_TRUE(chain[0]->IsSupported());
    EXPECT_FALSE(chain[31]->NeedsParsing());
    EXPECT_TRUE(chain[32]->NeedsParsing());
    chain[32]->ParseIfNeeded();
    EXPECT_FALSE(chain[kChain - 1]->NeedsParsing());
}

namespace
{
const char* const kPropertiesShader =
    "Shader \"Props\" { Properties { _Color (\"C\", Color) = (1,1,1,1) _Bright (\"B\", Color) = (1,1,1,1) "
    "_Tint (\"T\", Vector) = (0,0,0,0) _Gloss (\"G\", Float) = 0.5 } "
    "SubShader { Tags { \"Queue\" = \"Geometry\" \"RenderType\" = \"Opaque\" } Pass { } Pass { } } }";

// The colour space of the run is put back when the test ends.
class LinearSpaceScope
{
public:
    LinearSpaceScope() : m_Saved(GetActiveColorSpace()) { SetActiveColorSpace(kLinearColorSpace); }
    ~LinearSpaceScope() { SetActiveColorSpace(m_Saved); }

private:
    int m_Saved;
};
}

// A material read from its stored form (written by a Python script) builds its sheet from the
// shader's declared defaults and the saved values of declared properties, converted to linear.
TEST_F(ShaderAssetDeviceTest, MaterialsBuildTheirSheetFromDeclaredAndSavedValues)
{
    LinearSpaceScope linear;
    // Maps are written in the order of the names' identifiers: make them in the file's order.
    for (const char* name : {"_Gloss", "_Undeclared", "_Color", "_Bright", "_Tint"})
        FastPropertyName{name};
    Shader* shader = NewShader(kPropertiesShader);
    const std::vector<uint8_t> bytes = RunFixtureScript("material-colors " + std::to_string(shader->GetInstanceID()));
    ASSERT_FALSE(bytes.empty()) << "python3 is needed for the fixture";
    Material* material = Make<Material>();
    DynamicArray<UInt8> stream;
    stream.assign(bytes.begin(), bytes.end());
    ReadObjectFromVector(*material, stream, 0);
    material->AwakeFromLoad(kDefaultAwakeFromLoad);

    const PropertySheet* sheet = material->GetProperties();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(*sheet->GetFloat(FastPropertyName("_Gloss")), 0.75f);
    EXPECT_EQ(sheet->GetFloat(FastPropertyName("_Undeclared")), nullptr) << "saved, but not the shader's";
    // Python: ((c + 0.055) / 1.055) ** 2.4 below 1, c ** 2.4 from 1 on, c / 12.92 at or below 0.04045.
    const float* color = sheet->GetVector(FastPropertyName("_Color"));
    EXPECT_NEAR(color[0], 0.21404114, 1e-6);
    EXPECT_EQ(color[3], 0.5f);
    const float* bright = sheet->GetVector(FastPropertyName("_Bright"));
    EXPECT_NEAR(bright[0], 5.278031643, 1e-5);
    EXPECT_NEAR(bright[2], 0.0030959752, 1e-7);
    EXPECT_EQ(sheet->GetVector(FastPropertyName("_Tint"))[0], 0.5f) << "a vector, not a colour";
    // Scripts read the colour back as it was given.
    EXPECT_NEAR(material->GetColor(FastPropertyName("_Color")).r, 0.5f, 1e-5);

    // Nothing was added to or lost from the stored form.
    DynamicArray<UInt8> written;
    WriteObjectToVector(*material, written, 0);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), bytes);

    // A write to a name the shader does not declare reaches the sheet only.
    material->SetFloat(FastPropertyName("_Unsaved"), 3.0f);
    EXPECT_EQ(material->GetFloat(FastPropertyName("_Unsaved")), 3.0f);
    EXPECT_EQ(material->GetSavedProperties().m_Floats.count(FastPropertyName("_Unsaved")), 0u);
    EXPECT_EQ(material->GetPassCount(), 2);
    EXPECT_EQ(material->GetTag("RenderType", true, "none"), "Opaque");
    EXPECT_EQ(material->GetTag("Missing", false, "none"), "none");
}

TEST_F(ShaderAssetDeviceTest, AFixedQueueStaysAndLODChangesFixTheShadersQueue)
{
    Shader* shader = NewShader(
        "Shader \"Levels\" { SubShader { LOD 300 Tags { \"Queue\" = \"Transparent\" } Pass { } } "
        "SubShader { LOD 100 Pass { } } }");
    Material* fixed = NewMaterial(*shader);
    fixed->SetCustomRenderQueue(3000);
    Material* follows = NewMaterial(*shader);
    EXPECT_EQ(follows->GetActualRenderQueue(), 3000) << "the shader's";

    Shader* geometry = NewShader(ConstantShader("Geometry", "(1,1,1,1)"));
    fixed->SetShader(geometry);
    EXPECT_EQ(fixed->GetActualRenderQueue(), 3000) << "a fixed queue stays";
    EXPECT_EQ(NewMaterial(*geometry)->GetActualRenderQueue(), 2000);

    shader->SetMaximumLOD(200);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 1);
    EXPECT_EQ(follows->GetActualRenderQueue(), 2000);
    EXPECT_EQ(follows->GetCustomRenderQueue(), 2000 | Material::kCustomQueueBit) << "fixed from now on";
    shader->SetMaximumLOD(-1);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0);
    EXPECT_EQ(follows->GetActualRenderQueue(), 2000);
}

namespace
{
// A pass whose program variants draw red without keywords, green with LIGHTMAP_ON, blue with
// LIGHTMAP_ON and SHADOWS_OFF.
std::string KeyedVariant(const char* keywords, const char* color)
{
    return std::string("SubProgram \"gles \" { Keywords { ") + keywords +
           " } \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef FRAGMENT\n"
           "void main() { gl_FragColor = vec4" + color + "; }\n#endif\n\" }";
}
}

TEST_F(ShaderAssetDeviceTest, MaterialKeywordsAreOnDuringItsPassOnly)
{
    Shader* shader = NewShader("Shader \"Keyed\" { SubShader { Pass { Cull Off Program \"vp\" { " +
                               KeyedVariant("\"LIGHTMAP_OFF\"", "(1.0, 0.0, 0.0, 1.0)") +
                               KeyedVariant("\"LIGHTMAP_ON\"", "(0.0, 1.0, 0.0, 1.0)") +
                               KeyedVariant("\"LIGHTMAP_ON\" \"SHADOWS_OFF\"", "(0.0, 0.0, 1.0, 1.0)") + " } } } }");
    ASSERT_TRUE(shader->IsSupported());
    const ShaderKeywordSet savedGlobal = GlobalShaderKeywords();
    GlobalShaderKeywords().Reset();

    Material* plain = NewMaterial(*shader);
    Material* lightmapped = NewMaterial(*shader);
    lightmapped->SetShaderKeywords({"LIGHTMAP_ON"});
    EXPECT_EQ(DrawQuad(*plain), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(DrawQuad(*lightmapped), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(GlobalShaderKeywords(), ShaderKeywordSet()) << "nothing outlives the pass";

    // A global keyword stays on through a material that does not list it.
    EnableGlobalShaderKeyword("SHADOWS_OFF");
    const ShaderKeywordSet global = GlobalShaderKeywords();
    EXPECT_EQ(DrawQuad(*lightmapped), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(GlobalShaderKeywords(), global);
    GlobalShaderKeywords() = savedGlobal;
}

// The device lost its programs: every shader parses again, its materials are no longer marked
// changed, and the default shader keeps the error shader.
TEST_F(ShaderAssetDeviceTest, ReloadingParsesEveryShaderAgain)
{
    Shader* shader = NewShader(ConstantShader("Reloaded", "(0,1,0,1)"));
    Material* material = NewMaterial(*shader);
    material->SetFloat(FastPropertyName("_Changed"), 1.0f);
    ASSERT_TRUE(material->IsChanged());
    Shader* broken = NewShader("Shader \"StillBroken\" { SubShader { Pass { Cull Sideways } } }");
    ConsoleCapture console;

    GetGfxDevice().ReloadResources(2);

    EXPECT_NE(shader->GetParsedShader(), nullptr);
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_FALSE(material->IsChanged());
    EXPECT_EQ(broken->GetParsedShader(), GetErrorShader());
    EXPECT_NE(console.Find("Unsupported: StillBroken"), -1);
    EXPECT_EQ(Shader::GetDefault()->GetParsedShader(), GetErrorShader());
    EXPECT_EQ(DrawQuad(*material), (Pixel{0, 255, 0, 255}));
}

TEST_F(ShaderAssetDeviceTest, TheGlobalLODLimitReselectsEveryShader)
{
    Shader* shader = NewShader(
        "Shader \"Tiers\" { SubShader { LOD 300 Tags { \"Queue\" = \"Transparent\" } Pass { } } "
        "SubShader { LOD 100 Pass { } } }");
    Material* material = NewMaterial(*shader);
    EXPECT_EQ(material->GetActualRenderQueue(), 3000);
    const int saved = Shader::GetGlobalMaximumLOD();
    Shader::SetGlobalMaximumLOD(150);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 1);
    EXPECT_EQ(material->GetActualRenderQueue(), 2000);
    Shader::SetGlobalMaximumLOD(saved);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0);
    EXPECT_EQ(material->GetActualRenderQueue(), 2000) << "the queue was fixed by the change";
}

// Named dependencies ("BaseMapShader" of a terrain shader) resolve through the script mapper.
TEST_F(ShaderAssetDeviceTest, NamedDependenciesAreFoundByTheirName)
{
    Shader* base = NewShader(ConstantShader("Terrain/Base", "(1,1,1,1)"));
    InstallMapper({{base, "Terrain/Base"}});
    Shader* terrain = NewShader(ConstantShader("Terrain/First", "(1,1,1,1)",
                                               "Dependency \"BaseMapShader\" = \"Terrain/Base\" "
                                               "Dependency \"Empty\" = \"\""));
    EXPECT_EQ(terrain->GetDependency("BaseMapShader"), base);
    EXPECT_EQ(terrain->GetDependency("Empty"), nullptr);
    EXPECT_EQ(terrain->GetDependency("Missing"), nullptr);
    EXPECT_EQ(terrain->m_Dependencies, std::vector<PPtr<Shader>>{PPtr<Shader>(base)});
}

// Materials whose shadow-caster pass reads equal values share its state hash; a change of a
// property the pass reads changes it.
TEST_F(ShaderAssetDeviceTest, ShadowHashesFollowThePropertiesTheShadowPassReads)
{
    Shader* shader = NewShader(
        "Shader \"Caster\" { Properties { _Color (\"C\", Color) = (1,1,1,1) _Other (\"O\", Float) = 0 } "
        "SubShader { Pass { } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } Program \"vp\" { SubProgram \"gles \" { "
        "\"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef FRAGMENT\n"
        "uniform lowp vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n#endif\n\" } } } } }");
    ASSERT_NE(shader->GetShadowCasterPass(), nullptr);
    Material* first = NewMaterial(*shader);
    Material* second = NewMaterial(*shader);
    EXPECT_NE(first->GetShadowCasterHash(), 0);
    EXPECT_EQ(first->GetShadowCasterHash(), second->GetShadowCasterHash());
    EXPECT_EQ(first->GetShadowCollectorHash(), 0) << "no collector pass";
    const int hash = first->GetShadowCasterHash();
    first->SetFloat(FastPropertyName("_Other"), 2.0f);
    EXPECT_EQ(first->GetShadowCasterHash(), hash) << "not read by the pass";
    first->SetColor(FastPropertyName("_Color"), ColorRGBAf(0.5f, 0, 0, 1));
    EXPECT_NE(first->GetShadowCasterHash(), hash);
}

TEST_F(ShaderAssetDeviceTest, TheDefaultDiffuseMaterialUsesTheMappersDiffuse)
{
    Shader* diffuse = NewShader(ConstantShader("Diffuse", "(1,1,1,1)"));
    InstallMapper({{diffuse, "Diffuse"}});
    Material* material = Material::GetDefaultDiffuseMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader(), diffuse);
    EXPECT_EQ(material->GetHideFlags(), 13);
    DeleteObject(material); // made again for the next user

    Material* fromText = Material::CreateMaterialFromShaderText(ConstantShader("FromText", "(0,1,0,1)"), 0);
    ASSERT_NE(fromText, nullptr);
    m_Objects.push_back(fromText->GetShader()->GetInstanceID());
    m_Objects.push_back(fromText->GetInstanceID());
    EXPECT_STREQ(fromText->GetName(), "FromText");
    EXPECT_EQ(DrawQuad(*fromText), (Pixel{0, 255, 0, 255}));
}

// Copying a material's properties from itself rebuilds its sheet from its saved values, once.
TEST_F(ShaderAssetDeviceTest, CopyingPropertiesFromItselfKeepsOneSheet)
{
    Shader* shader = NewShader("Shader \"SelfCopy\" { Properties { _Gloss (\"G\", Float) = 0.25 "
                               "_MainTex (\"T\", 2D) = \"white\" {} } SubShader { Pass { Color (1,1,1,1) } } }");
    Material* material = NewMaterial(*shader);
    Texture2D* texture = NewNearestTexture(Texels2x2{});
    ASSERT_NE(texture, nullptr);
    m_Objects.push_back(texture->GetInstanceID());
    material->SetTexture(FastPropertyName("_MainTex"), texture);
    material->SetFloat(FastPropertyName("_Gloss"), 0.75f);
    material->CopyPropertiesFromMaterial(*material);
    ASSERT_NE(material->GetPropertiesBuilt(), nullptr);
    // Every live sheet that binds the texture is one of its users, so a sheet left behind stays
    // in the list (the process's heap figures move with other threads and cannot show it).
    const size_t before = texture->GetTexEnvUsers().size();
    EXPECT_EQ(before, 1u);
    for (int i = 0; i < 50; ++i)
        material->CopyPropertiesFromMaterial(*material);
    EXPECT_EQ(texture->GetTexEnvUsers().size(), before) << "no sheet is left behind";
    EXPECT_EQ(material->GetTexture(FastPropertyName("_MainTex")), texture);
    EXPECT_EQ(material->GetFloat(FastPropertyName("_Gloss")), 0.75f);
    EXPECT_EQ(material->GetSavedProperties().m_Floats.at(FastPropertyName("_Gloss")), 0.75f);
    EXPECT_EQ(material->GetPropertiesBuilt()->GetOwnerMaterial(), material);
}
