#include <GLES2/gl2.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "External/facetry/Library/FacetryParser.h"
#include "External/facetry/Library/ShaderParser.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Graphics/TextureTestSupport.h"
#include "Tests/Runtime/Shaders/Assets/ShaderAssetTestSupport.h"

namespace
{
struct BuiltinShader
{
    const char* file;
    const char* name;
};

// The table of tools/BundleBuilder/BuiltinShaders/README.md.
const BuiltinShader kBuiltinShaders[] = {
    {"Diffuse.shader", "Diffuse"},
    {"VertexLit.shader", "VertexLit"},
    {"Transparent-Diffuse.shader", "Transparent/Diffuse"},
    {"Transparent-VertexLit.shader", "Transparent/VertexLit"},
    {"Unlit-Texture.shader", "Unlit/Texture"},
    {"Unlit-Transparent.shader", "Unlit/Transparent"},
    {"Internal-GUITexture.shader", "Hidden/Internal-GUITexture"},
    {"Internal-BlitCopy.shader", "Hidden/BlitCopy"},
    {"Shadow-ScreenBlur.shader", "Hidden/Shadow-ScreenBlur"},
    {"Shadow-ScreenBlurRotated.shader", "Hidden/Shadow-ScreenBlurRotated"},
    {"Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture"},
    {"Camera-DepthNormalTexture.shader", "Hidden/Camera-DepthNormalTexture"},
    {"Internal-Halo.shader", "Hidden/Internal-Halo"},
    {"Internal-Flare.shader", "Hidden/Internal-Flare"},
    {"Internal-PrePassLighting.shader", "Hidden/Internal-PrePassLighting"},
    {"Internal-PrePassCollectShadows.shader", "Hidden/Internal-PrePassCollectShadows"},
    {"Internal-CombineDepthNormals.shader", "Hidden/Internal-CombineDepthNormals"},
    {"Nature-Terrain-Diffuse.shader", "Nature/Terrain/Diffuse"},
    {"TerrainEngine-Splatmap-AddPass.shader", "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"},
    {"TerrainEngine-Details-BillboardWavingDoublePass.shader", "Hidden/TerrainEngine/Details/BillboardWavingDoublePass"},
    {"TerrainEngine-Details-Vertexlit.shader", "Hidden/TerrainEngine/Details/Vertexlit"},
    {"TerrainEngine-Details-WavingDoublePass.shader", "Hidden/TerrainEngine/Details/WavingDoublePass"},
    {"TerrainEngine-BillboardTree.shader", "Hidden/TerrainEngine/BillboardTree"},
    {"Nature-SoftOcclusion.shader", "Nature/Soft Occlusion"},
    {"Nature-SoftOcclusion-Rendertex.shader", "Hidden/Nature/Soft Occlusion Rendertex"},
};

std::string ReadBuiltinShader(const char* file)
{
    std::ifstream stream(std::string(KORVA_BUILTIN_SHADERS) + "/" + file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}
}

TEST(BuiltinShaderTexts, ParseWithoutErrorsForBothDevices)
{
    EnsureShaderTestClasses();
    for (const BuiltinShader& shader : kBuiltinShaders)
    {
        const std::string text = ReadBuiltinShader(shader.file);
        ASSERT_FALSE(text.empty()) << shader.file;
        for (int rendererKind : {8, 7})
        {
            ShaderErrors errors;
            std::unique_ptr<Facetry::ParserShader> tree(ParseShaderSource(text.c_str(), text.size(), rendererKind, errors));
            ASSERT_NE(tree, nullptr) << shader.file << " for renderer " << rendererKind;
            EXPECT_TRUE(errors.empty()) << shader.file << ": " << (errors.empty() ? "" : errors.begin()->message);
            EXPECT_EQ(tree->name, shader.name);
        }
    }
}

TEST(BuiltinShaderTexts, TheDefaultTextIsTheBuiltInOneAndParses)
{
    EnsureShaderTestClasses();
    const std::string expected = "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off "
                                 "SetTexture[_Dummy] { constantColor (1,0,1,1) combine constant }}}\t \n}";
    const std::string text(kDefaultShaderText);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.size(), 150u);
    for (int rendererKind : {8, 7})
    {
        ShaderErrors errors;
        std::unique_ptr<Facetry::ParserShader> tree(ParseShaderSource(text.c_str(), text.size(), rendererKind, errors));
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(tree->name, "Default");
    }
}

// The runtime shader is built too: programs, render states, texture stages and fallbacks give
// no diagnostic on the OpenGL ES 2.0 device.
TEST_F(ShaderDeviceTest, BuiltinShadersBuildWithoutDiagnostics)
{
    for (const BuiltinShader& builtin : kBuiltinShaders)
    {
        const std::string text = ReadBuiltinShader(builtin.file);
        std::vector<PPtr<Shader>> dependencies;
        ShaderErrors errors;
        Facetry::ParserShader* tree = nullptr;
        std::unique_ptr<IntShader> shader(ParseShader(text.c_str(), text.size(), dependencies, false, &tree, errors,
                                                      GetGfxDevice().GetRenderer()));
        delete tree;
        EXPECT_NE(shader, nullptr) << builtin.file;
        EXPECT_TRUE(errors.empty()) << builtin.file << ": " << (errors.empty() ? "" : errors.begin()->message);
    }
}

namespace
{
std::array<int, 4> ReadPixelAt(int x, int y)
{
    uint8_t rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}
}

// The texture shaders copy a texture's texels to the screen: drawn over the whole target, each
// quarter shows one texel (the GUI shader with a white vertex colour).
TEST_F(ShaderDeviceTest, TextureShadersReproduceTheTexels)
{
    const Texels2x2 texels = {{{200, 10, 30, 255}, {20, 180, 40, 255}, {60, 70, 220, 255}, {250, 240, 5, 255}}};
    Texture2D* texture = NewNearestTexture(texels);
    ASSERT_NE(texture, nullptr);
    m_Objects.push_back(texture->GetInstanceID());
    for (const char* file : {"Internal-BlitCopy.shader", "Internal-GUITexture.shader", "Unlit-Texture.shader"})
    {
        Shader* shader = Make<Shader>();
        ASSERT_TRUE(shader->SetScript(ReadBuiltinShader(file))) << file;
        Material* material = Material::CreateMaterial(*shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        material->SetTexture(FastPropertyName("_MainTex"), texture);

        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, kSize, kSize);
        const float black[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearAll, black, 1.0f, 0);
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetProjectionMatrix(identity);
        device.SetViewMatrix(identity.GetPtr());
        device.SetWorldMatrix(identity.GetPtr());
        ASSERT_NE(material->SetPass(0), nullptr) << file;
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}; // clockwise: the front
        for (const auto& corner : corners)
        {
            device.ImmediateColor(1, 1, 1, 1);
            device.ImmediateTexCoordAll((corner[0] + 1) * 0.5f, (corner[1] + 1) * 0.5f, 0);
            device.ImmediateVertex(corner[0], corner[1], 0.5f);
        }
        device.ImmediateEnd();
        for (int i = 0; i < 4; ++i)
        {
            const std::array<int, 4> expected = {texels[size_t(i)][0], texels[size_t(i)][1], texels[size_t(i)][2],
                                                 texels[size_t(i)][3]};
            EXPECT_EQ(ReadPixelAt(kSize / 4 + (i % 2) * kSize / 2, kSize / 4 + (i / 2) * kSize / 2), expected)
                << file << " texel " << i;
        }
    }
}
