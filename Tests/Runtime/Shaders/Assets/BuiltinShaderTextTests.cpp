#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "External/facetry/Library/FacetryParser.h"
#include "Runtime/Shaders/Shader.h"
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
