// The camera render loop's shared services: replacement subshaders by tag, the borrowed
// textures of one render, and the shader warm-up.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/ShaderParser.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/ShaderWarmup.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
std::string gConsole;

void RecordConsole(int, const char* format, va_list args)
{
    char line[512];
    vsnprintf(line, sizeof(line), format, args);
    gConsole += line;
}

// Runtime shaders parsed from text on the device, deleted with the fixture.
class ParsedShaders
{
public:
    IntShader* Parse(const std::string& text)
    {
        Facetry::ParserShader* tree = nullptr;
        ShaderErrors errors;
        IntShader* shader = ParseShader(text.data(), text.size(), m_Dependencies, false, &tree, errors, 8);
        delete tree;
        EXPECT_NE(shader, nullptr) << text;
        if (shader != nullptr)
            m_Shaders.emplace_back(shader);
        return shader;
    }

private:
    ShaderDependencies m_Dependencies;
    std::vector<std::unique_ptr<IntShader>> m_Shaders;
};

std::string ShaderWithTags(const char* name, std::initializer_list<const char*> subShaderTags)
{
    std::string text = std::string("Shader \"") + name + "\" { ";
    for (const char* tags : subShaderTags)
        text += std::string("SubShader { ") + (*tags != '\0' ? std::string("Tags { ") + tags + " } " : "") + "Pass { } } ";
    return text + "}";
}
}

// The material shader's active subshader gives the tag's value; the first replacement subshader
// carrying the same value is used, and a shader without the tag or an unmatched value is skipped.
TEST(ReplacementShaders, SubShaderChosenByTheActiveSubShadersTagValue)
{
    MesaDevice device(16, 16);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    InitializeFacetryGlobals();
    ParsedShaders shaders;
    IntShader* replacement = shaders.Parse(ShaderWithTags(
        "Replacement", {"\"RenderType\"=\"Transparent\"", "\"RenderType\"=\"Opaque\"", "\"RenderType\"=\"Opaque\" \"Other\"=\"1\""}));
    ASSERT_NE(replacement, nullptr);
    ASSERT_EQ(replacement->GetSubShaderCount(), 3);
    const int renderType = GetShaderTagID("RenderType");

    struct Case
    {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"\"RenderType\"=\"Opaque\"", 1},
        {"\"RenderType\"=\"transparent\"", 0},
        {"\"RenderType\"=\"Sky\"", -1},
        {"\"Queue\"=\"Geometry\"", -1},
        {"", -1},
    };
    for (const Case& c : cases)
    {
        IntShader* material = shaders.Parse(ShaderWithTags("Material", {c.text}));
        ASSERT_NE(material, nullptr) << c.text;
        EXPECT_EQ(FindReplacementSubShader(material, *replacement, renderType), c.expected) << c.text;
    }
    EXPECT_EQ(FindReplacementSubShader(nullptr, *replacement, renderType), -1) << "a shader that was never parsed";
}

TEST(CameraRenderLoopTest, ANinthTemporaryTextureIsRefused)
{
    GameObject* object = NewGameObject("camera", {Camera::kClassID});
    CameraRenderLoop& loop = object->QueryComponent<Camera>()->GetRenderLoop();
    for (int i = 0; i < CameraRenderLoop::kMaxTemporaryTextures; ++i)
        EXPECT_TRUE(loop.RegisterTemporaryTexture(nullptr)) << i;
    {
        TestLogCapture log;
        EXPECT_FALSE(loop.RegisterTemporaryTexture(nullptr));
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    EXPECT_EQ(loop.GetTemporaryTextureCount(), CameraRenderLoop::kMaxTemporaryTextures);
    loop.ReleaseTemporaryTextures();
    EXPECT_EQ(loop.GetTemporaryTextureCount(), 0);
    EXPECT_TRUE(loop.RegisterTemporaryTexture(nullptr)) << "a released list takes textures again";
    loop.ReleaseTemporaryTextures();
    DestroyGameObject(object);
}

// Shader assets that were never parsed are neither warmed nor counted.
TEST(ShaderWarmupTest, WithoutParsedShadersNothingIsCounted)
{
    MesaDevice device(16, 16);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    Object* unparsed = Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    // Without the error shader every shader left on it (this one, the default shader) is unparsed.
    UnloadErrorShader();
    gConsole.clear();
    SetConsoleHook(&RecordConsole);
    WarmupAllShaders();
    SetConsoleHook(nullptr);
    DeleteObject(unparsed);
    EXPECT_EQ(gConsole.rfind("Shader warmup: 0 shaders 0 combinations ", 0), 0u) << gConsole;
    EXPECT_EQ(gConsole.back(), '\n');
}

// Each keyword variant of a pass's program is drawn once with its keywords on, a pass without
// programs once; the global keywords come back as they were.
TEST(ShaderWarmupTest, EveryVariantOfEveryParsedShaderIsCounted)
{
    MesaDevice device(16, 16);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    auto variant = [](const char* keyword) {
        return std::string("SubProgram \"gles \" { Keywords { \"") + keyword +
               "\" } \"!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef FRAGMENT\n"
               "void main() { gl_FragColor = vec4(1.0); }\n#endif\n\" }";
    };
    const std::string texts[] = {
        "Shader \"Keyed\" { SubShader { Pass { Program \"vp\" { " + variant("LIGHTMAP_OFF") + variant("LIGHTMAP_ON") +
            variant("SHADOWS_OFF") + " } } } }",
        "Shader \"Fixed\" { SubShader { Pass { Color (1,0,0,1) } Pass { Color (0,1,0,1) } } }",
    };
    // Shaders that other tests or the parse itself left loaded are counted too: compare with a
    // warm-up after ours are gone.
    auto warmup = [](int& shaders, int& combinations) {
        gConsole.clear();
        SetConsoleHook(&RecordConsole);
        WarmupAllShaders();
        SetConsoleHook(nullptr);
        return std::sscanf(gConsole.c_str(), "Shader warmup: %d shaders %d combinations ", &shaders, &combinations) == 2;
    };
    std::vector<Shader*> shaders;
    for (const std::string& text : texts)
    {
        Shader* shader = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        shader->ResetToDefaults();
        EXPECT_TRUE(shader->SetScript(text)) << text;
        shaders.push_back(shader);
    }
    EnableGlobalShaderKeyword("SHADOWS_OFF");
    const ShaderKeywordSet saved = GlobalShaderKeywords();
    int shadersWith = 0, combinationsWith = 0;
    EXPECT_TRUE(warmup(shadersWith, combinationsWith)) << gConsole;
    EXPECT_EQ(GlobalShaderKeywords(), saved);
    DisableGlobalShaderKeyword("SHADOWS_OFF");
    for (Shader* shader : shaders)
        DeleteObject(shader);
    int shadersWithout = 0, combinationsWithout = 0;
    ASSERT_TRUE(warmup(shadersWithout, combinationsWithout)) << gConsole;
    EXPECT_EQ(shadersWith - shadersWithout, 2);
    EXPECT_EQ(combinationsWith - combinationsWithout, 5) << "three variants and two passes without programs";
}
