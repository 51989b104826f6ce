/*
 * Checks the shader texts that ship with the runtime in three stages of growing depth. The texts
 * are first parsed into syntax trees for two renderer numbers, then built into runtime shaders on
 * the fixture's live device, and a few are finally drawn and judged by the pixels they leave. One
 * table of file and shader names drives the first two stages, and one reader supplies the text to
 * each stage. The drawing tests share the device's viewport, matrices and built-in vectors, so
 * these are set before a pass is applied, and pixels are read back after the quad is finished.
 */
#include <GLES2/gl2.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "External/facetry/Library/FacetryParser.h"
#include "External/facetry/Library/ShaderParser.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Graphics/TextureTestSupport.h"
#include "Tests/Runtime/Shaders/Assets/ShaderAssetTestSupport.h"

namespace
{
// Pairs a file below KORVA_BUILTIN_SHADERS with the name its text must declare. The parse test
// compares the two exactly, so renaming a shader means changing its entry here as well.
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

// A file that cannot be opened gives an empty string, not an exception, so a caller that must tell
// a missing file from a bad shader has to check for emptiness itself, as the parse test does.
std::string ReadBuiltinShader(const char* file)
{
    // Binary mode keeps line endings as stored, so the parser sees the file's exact bytes on every
    // platform.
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
        // Errors and tree are created anew for each number, so a diagnostic from one parse cannot
        // be counted against the next.
        for (int rendererKind : {8, 7})
        {
            ShaderErrors errors;
            std::unique_ptr<Facetry::ParserShader> tree(ParseShaderSource(text.c_str(), text.size(), rendererKind, errors));
            // This has to stop the test, because the name check below dereferences the tree. The
            // error check merely records a failure, so the remaining shaders are still examined.
            ASSERT_NE(tree, nullptr) << shader.file << " for renderer " << rendererKind;
            EXPECT_TRUE(errors.empty()) << shader.file << ": " << (errors.empty() ? "" : errors.begin()->message);
            EXPECT_EQ(tree->name, shader.name);
        }
    }
}

TEST(BuiltinShaderTexts, TheDefaultTextIsTheBuiltInOneAndParses)
{
    EnsureShaderTestClasses();
    // The adjacent literals join into one string, and each escape such as \t or \n counts as a
    // single character; that is how the total comes to 150. The whitespace is part of the
    // comparison, so reformatting the default text fails here.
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
        // The parser hands its tree back through this pointer, and the caller owns it. Starting
        // from null keeps the delete below valid even when no tree is produced.
        Facetry::ParserShader* tree = nullptr;
        // Here the renderer is asked of the running device instead of being listed, because the
        // result is built for that device and not just parsed.
        std::unique_ptr<IntShader> shader(ParseShader(text.c_str(), text.size(), dependencies, false, &tree, errors,
                                                      GetGfxDevice().GetRenderer()));
        delete tree;
        EXPECT_NE(shader, nullptr) << builtin.file;
        EXPECT_TRUE(errors.empty()) << builtin.file << ": " << (errors.empty() ? "" : errors.begin()->message);
    }
}

namespace
{
// Reads from the currently bound framebuffer. OpenGL counts y from the bottom, which is why index
// 0 in the tests means the lower left quarter. The bytes are widened to int so that failures print
// numbers instead of characters.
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
    // Texel i lies in column i % 2 and row i / 2, with the bottom row first. The four colours
    // differ from each other and between their channels, so a flipped image or swapped channels
    // cannot pass.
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
        // Clearing for each shader matters: the previous one drew the same picture, so its
        // leftovers would hide a shader that draws nothing. Black matches none of the texels.
        device.Clear(kGfxClearAll, black, 1.0f, 0);
        // With all three matrices set to identity, the corner positions from -1 to 1 are already
        // clip coordinates and span the whole viewport.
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
            // The white colour leaves the texture unchanged in a shader that multiplies by the
            // vertex colour. Colour and texture coordinate are given before the position of the
            // corner they belong to.
            device.ImmediateColor(1, 1, 1, 1);
            // Maps a position to a texture coordinate: -1 becomes 0 and 1 becomes 1, so the
            // texture covers the target exactly once.
            device.ImmediateTexCoordAll((corner[0] + 1) * 0.5f, (corner[1] + 1) * 0.5f, 0);
            device.ImmediateVertex(corner[0], corner[1], 0.5f);
        }
        device.ImmediateEnd();
        for (int i = 0; i < 4; ++i)
        {
            const std::array<int, 4> expected = {texels[size_t(i)][0], texels[size_t(i)][1], texels[size_t(i)][2],
                                                 texels[size_t(i)][3]};
            // Samples the middle of each quarter, away from the edges between texels. With a kSize
            // of 64, for example, texel 1 is read at (48, 16) and texel 2 at (16, 48). The
            // comparison is exact because a plain copy has nothing to round.
            EXPECT_EQ(ReadPixelAt(kSize / 4 + (i % 2) * kSize / 2, kSize / 4 + (i / 2) * kSize / 2), expected)
                << file << " texel " << i;
        }
    }
}

namespace
{
// Resolves the name to an index and writes into the parameter values held by the device, so the
// value stays for later draws. The assertion returns from this helper alone: with an unknown name
// nothing is written, the failure is recorded and the calling test goes on.
void SetBuiltinVectorByName(const char* name, const Vector4f& value)
{
    int index = -1;
    ASSERT_TRUE(GetBuiltinVectorParamIndex(name, index)) << name;
    GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, value);
}

// Four equal texels make the sampled colour independent of the texture coordinates, so any tiling
// a shader applies to its splats cannot affect the result.
Texture2D* NewUniformTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    const std::array<uint8_t, 4> texel = {r, g, b, a};
    return NewNearestTexture(Texels2x2{{texel, texel, texel, texel}});
}

// One quad over the whole target, texture coordinates 0 to 1 across it, its normal up.
void DrawTerrainQuad(Material& material)
{
    // Viewport and clearing are left to the caller, so that a second call can blend over what the
    // first one drew.
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity.GetPtr());
    device.SetWorldMatrix(identity.GetPtr());
    ASSERT_NE(material.SetPass(0), nullptr);
    device.ImmediateBegin(kPrimitiveQuads);
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& corner : corners)
    {
        device.ImmediateNormal(0, 1, 0);
        device.ImmediateTexCoordAll((corner[0] + 1) * 0.5f, (corner[1] + 1) * 0.5f, 0);
        device.ImmediateVertex(corner[0], corner[1], 0.5f);
    }
    device.ImmediateEnd();
}
}

// The terrain's splat passes lit by an ambient of 1 alone: the first pass gives each quarter the
// splat its control texel weighs fully, the add pass adds its own splat at half weight over it.
TEST_F(ShaderDeviceTest, SplatPassesWeighTheirSplatsAndTheAddPassAddsOverTheFirst)
{
    // A last component of 1 with the others at 0 supplies the ambient of 1, so splat colours are
    // expected back unscaled: 200 stays 200.
    for (const char* name : {"korva_SHAr", "korva_SHAg", "korva_SHAb"})
        SetBuiltinVectorByName(name, Vector4f(0, 0, 0, 1));
    // The remaining lighting terms are zeroed explicitly because they live in the device, and a
    // leftover value would brighten the result.
    for (const char* name : {"korva_SHBr", "korva_SHBg", "korva_SHBb", "korva_SHC", "_LightColor0"})
        SetBuiltinVectorByName(name, Vector4f(0, 0, 0, 0));
    // Points along the quad's normal, but with a black light colour it contributes nothing.
    SetBuiltinVectorByName("_WorldSpaceLightPos0", Vector4f(0, 1, 0, 0));

    Shader* first = Make<Shader>();
    Shader* add = Make<Shader>();
    ASSERT_TRUE(first->SetScript(ReadBuiltinShader("Nature-Terrain-Diffuse.shader")));
    ASSERT_TRUE(add->SetScript(ReadBuiltinShader("TerrainEngine-Splatmap-AddPass.shader")));
    Material* firstPass = Material::CreateMaterial(*first, 0);
    Material* addPass = Material::CreateMaterial(*add, 0);
    m_Objects.push_back(firstPass->GetInstanceID());
    m_Objects.push_back(addPass->GetInstanceID());

    // Quarter i (bottom row first) is weighed fully by channel i of the first control texture.
    Texture2D* control = NewNearestTexture(Texels2x2{{{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 255}}});
    // The add pass's control weighs only its first splat, at 128/255.
    Texture2D* halfRed = NewUniformTexture(128, 0, 0, 0);
    // The values leave headroom for the second pass: the largest green is 100, and 100 + 40 = 140
    // stays well below the limit of 255, so clamping cannot hide a wrong sum.
    const std::array<std::array<uint8_t, 3>, 4> splats = {{{200, 0, 0}, {0, 100, 0}, {0, 0, 60}, {40, 40, 40}}};
    std::vector<Texture2D*> textures = {control, halfRed};
    for (int k = 0; k < 4; ++k)
    {
        textures.push_back(NewUniformTexture(splats[size_t(k)][0], splats[size_t(k)][1], splats[size_t(k)][2]));
        firstPass->SetTexture(FastPropertyName(("_Splat" + std::to_string(k)).c_str()), textures.back());
    }
    Texture2D* addSplat = NewUniformTexture(0, 80, 0);
    textures.push_back(addSplat);
    // Gathering the textures in one vector lets a single loop check each of them and register it
    // with the fixture.
    for (Texture2D* texture : textures)
    {
        ASSERT_NE(texture, nullptr);
        m_Objects.push_back(texture->GetInstanceID());
    }
    firstPass->SetTexture(FastPropertyName("_Control"), control);
    addPass->SetTexture(FastPropertyName("_Control"), halfRed);
    // The other splats of the add pass are left unset; its control texture is zero in their
    // channels, so they carry no weight.
    addPass->SetTexture(FastPropertyName("_Splat0"), addSplat);

    GfxDevice& device = GetGfxDevice();
    device.SetViewport(0, 0, kSize, kSize);
    const float black[4] = {0, 0, 0, 1};
    device.Clear(kGfxClearAll, black, 1.0f, 0);
    DrawTerrainQuad(*firstPass);
    for (int i = 0; i < 4; ++i)
    {
        const std::array<int, 4> pixel = ReadPixelAt(kSize / 4 + (i % 2) * kSize / 2, kSize / 4 + (i / 2) * kSize / 2);
        // A tolerance of 1 absorbs rounding when the shader's result is stored as 8-bit channels.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[size_t(c)], splats[size_t(i)][size_t(c)], 1) << "first pass, quarter " << i << " channel " << c;
        // Screenshots keep the framebuffer's alpha: the ground must not come out transparent.
        EXPECT_EQ(pixel[3], 255) << "first pass, quarter " << i;
    }
    // 128/255 of 80 green lands on every quarter.
    DrawTerrainQuad(*addPass);
    // The target is not cleared between the passes, so each quarter must still show its first
    // splat underneath.
    for (int i = 0; i < 4; ++i)
    {
        const std::array<int, 4> pixel = ReadPixelAt(kSize / 4 + (i % 2) * kSize / 2, kSize / 4 + (i / 2) * kSize / 2);
        EXPECT_NEAR(pixel[0], splats[size_t(i)][0], 1) << "quarter " << i;
        // 80 * 128 / 255 is about 40.2, stored as 40. Quarter 1 therefore goes from 100 to 140,
        // and quarter 0 from 0 to 40.
        EXPECT_NEAR(pixel[1], splats[size_t(i)][1] + 40, 1) << "quarter " << i;
        EXPECT_NEAR(pixel[2], splats[size_t(i)][2], 1) << "quarter " << i;
        EXPECT_EQ(pixel[3], 255) << "quarter " << i;
    }
}
