/*
 * Checks the shaders that carry out fixed-function state, from the generated text to the drawn
 * pixel. A FixedFunctionStateGLES20 key describes the state. The generator tests turn keys into
 * vertex and fragment text and compare strings, the cache test checks which keys count as equal
 * for each shader stage, and the device tests validate, compile and link the results. The draw
 * tests set up a ShaderPass instead, let the device arrive at the key itself, and compare the
 * pixel read back with hand-worked numbers or a NumPy reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/ShaderPass.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
// Combiner words: scale << 24 | first operand << 16 | operation << 8 | second operand.
constexpr uint32_t kReplaceTexture = 0x01010000;
constexpr uint32_t kReplaceTextureAlpha = 0x01050004;
// By the layout above: scale 2, first operand 0x01 (texture), operation 0x01 (multiply), second
// operand 0x03 (primary colour).
constexpr uint32_t kTextureTimesPrimaryDouble = 0x02010103;
constexpr uint32_t kLerpTexturePreviousByConstant = 0x01018200;
// Only the operation byte differs from the lerp: 0xA2 instead of 0x82.
constexpr uint32_t kTextureTimesConstantPlusPrevious = 0x0101A200; // a * b + c: texture, constant, previous
constexpr uint32_t kDot3TexturePrimary = 0x01010603;
// First operand 0x09 is one minus the texture, where 0x01 is the texture itself.
constexpr uint32_t kAddSignedOneMinusTexture = 0x01090303;

// Adds one texture unit per word, with textureUnits serving both as write index and as count.
// Colour and alpha get the same word; tests that want them to differ overwrite alphaCombiners
// afterwards. The list must not be longer than the key's combiner arrays.
FixedFunctionStateGLES20 UnitKey(std::initializer_list<uint32_t> combiners)
{
    FixedFunctionStateGLES20 key;
    for (uint32_t combiner : combiners)
    {
        key.colorCombiners[key.textureUnits] = int32_t(combiner);
        key.alphaCombiners[key.textureUnits] = int32_t(combiner);
        ++key.textureUnits;
    }
    return key;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}

TEST(FixedFunctionGenerator, TheEmptyKeyPassesTheVertexColourThrough)
{
    const FixedFunctionStateGLES20 key;
    // The whole text is compared, so a change of precision, order or spacing in the generator
    // needs the same change here. The normal is declared even though this main does not read it.
    EXPECT_EQ(GenerateFixedFunctionVertexShader(key),
              "uniform highp mat4 glstate_matrix_mvp;\n"
              "attribute highp vec4 _glesVertex;\n"
              "attribute mediump vec3 _glesNormal;\n"
              "attribute lowp vec4 _glesColor;\n"
              "varying lowp vec4 v_color;\n"
              "\nvoid main()\n{\n"
              "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
              "    vec4 vertexColor = _glesColor;\n"
              "    v_color = vertexColor;\n"
              "}\n");
    EXPECT_EQ(GenerateFixedFunctionFragmentShader(key),
              "varying lowp vec4 v_color;\n"
              "\nvoid main()\n{\n"
              "    lowp vec4 color = v_color;\n"
              "    gl_FragColor = color;\n"
              "}\n");
}

TEST(FixedFunctionGenerator, CombinerStatements)
{
    struct Case
    {
        uint32_t combiner;
        CombinerPart part;
        const char* statement;
    };
    // The two dot3 rows belong together: the RGB statement already assigns all four components,
    // with alpha taken from the texture, so the alpha part has to be empty. In the lerp and
    // multiply-add rows the constant supplies only its alpha, which is spread to .aaa where three
    // components are needed.
    const Case cases[] = {
        {kReplaceTexture, kCombinerPartRGB, "        color.rgb = (texture).rgb;\n"},
        {kReplaceTextureAlpha, kCombinerPartAlpha, "        color.a = (texture).a;\n"},
        {kTextureTimesPrimaryDouble, kCombinerPartAll, "        color = (texture).rgba * (v_color).rgba * float(2.0);\n"},
        {kLerpTexturePreviousByConstant, kCombinerPartAll,
         "        color = mix((prev).rgba, (texture).rgba, (_glesTextureEnvColor0).a);\n"},
        {kTextureTimesConstantPlusPrevious, kCombinerPartRGB,
         "        color.rgb = ((texture).rgb * (_glesTextureEnvColor0).aaa + (prev).rgb);\n"},
        {kDot3TexturePrimary, kCombinerPartRGB,
         "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (v_color).rgb - vec3(0.5))), (texture).a);\n"},
        {kDot3TexturePrimary, kCombinerPartAlpha, ""},
        {kAddSignedOneMinusTexture, kCombinerPartAlpha, "        color.a = ((vec4(1.0) - texture).a + (v_color).a - float(0.5));\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GenerateCombinerStatement(c.combiner, 0, c.part), c.statement) << std::hex << c.combiner;

    TestLogCapture log;
    // An unknown operation does not stop generation. Operation byte 0x05 yields opaque white,
    // which keeps the shader valid, and the problem goes to the log.
    EXPECT_EQ(GenerateCombinerStatement(0x01010503, 2, kCombinerPartAll), "        color = vec4(1.0);\n");
    EXPECT_TRUE(log.Contains("Error: Unsupported combiner operation 5"));
    // Operation byte 0xC2 falls back to the very statement that the lerp byte 0x82 produces, with
    // a log entry of its own.
    EXPECT_EQ(GenerateCombinerStatement(0x0101C200, 0, kCombinerPartAll),
              "        color = mix((prev).rgba, (texture).rgba, (_glesTextureEnvColor0).a);\n");
    EXPECT_TRUE(log.Contains("Combiner function not supported by OpenGLES, defaulting to LERP!"));
}

TEST(FixedFunctionGenerator, UnitsAlphaTestsLightsAndCubeMaps)
{
    // The default colour and alpha words differ only in the operand: one statement each.
    FixedFunctionStateGLES20 key = UnitKey({kReplaceTexture});
    key.alphaCombiners[0] = int32_t(kReplaceTextureAlpha);
    const std::string fragment = GenerateFixedFunctionFragmentShader(key);
    EXPECT_TRUE(Contains(fragment, "        color.rgb = (texture).rgb;\n        color.a = (texture).a;\n")) << fragment;
    EXPECT_TRUE(Contains(fragment, "uniform sampler2D u_sampler0;\n"));
    // The first unit has no unit before it, so its previous value is the vertex colour.
    EXPECT_TRUE(Contains(fragment, "        lowp vec4 prev = v_color;\n"));

    // The shader holds the inverse of the test: Greater keeps alpha above the reference, so alpha
    // <= reference is discarded.
    key.alphaTest = kFuncGreater;
    EXPECT_TRUE(Contains(GenerateFixedFunctionFragmentShader(key),
                         "    if (color.a <=_glesAlphaTestReference)\n        discard;\n"));
    // Never needs no comparison, so the discard stands without a condition.
    key.alphaTest = kFuncNever;
    const std::string never = GenerateFixedFunctionFragmentShader(key);
    EXPECT_TRUE(Contains(never, "    gl_FragColor = color;\n        discard;\n}\n")) << never;
    // Always cannot fail, so not even the reference uniform may appear in the text.
    key.alphaTest = kFuncAlways;
    EXPECT_FALSE(Contains(GenerateFixedFunctionFragmentShader(key), "_glesAlphaTestReference"));

    FixedFunctionStateGLES20 lit;
    lit.lighting = true;
    lit.lightCount = 2;
    // Each light takes four bits, light 0 the lowest, so the type of light 1 is shifted by 4.
    lit.lightTypes = (kLightDirectional << 0) | (kLightSpot << 4);
    const std::string vertex = GenerateFixedFunctionVertexShader(lit);
    EXPECT_TRUE(Contains(vertex, "    color += computeDirLight(light0, eyeNormal, vertexColor);\n"));
    EXPECT_TRUE(Contains(vertex, "    color += computeSpotLight(light1, eyePosition, eyeNormal, vertexColor);\n"));
    // The spot light call takes the eye-space position, which needs the modelview matrix; the
    // directional call takes only the normal.
    EXPECT_TRUE(Contains(vertex, "uniform highp mat4 glstate_matrix_modelview0;\n"));
    EXPECT_TRUE(Contains(vertex, "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n"));

    // A cube unit whose matrix is the identity still reads it: it has to be declared.
    FixedFunctionStateGLES20 cube = UnitKey({kReplaceTexture});
    cube.cubeMap[0] = 1;
    const std::string cubeVertex = GenerateFixedFunctionVertexShader(cube);
    EXPECT_TRUE(Contains(cubeVertex, "uniform highp mat4 glstate_matrix_texture0;\n")) << cubeVertex;
    // Validation catches a uniform that is used but not declared, which a search for single lines
    // could miss.
    EXPECT_TRUE(ValidatesAsGLSLES100(cubeVertex, "vert")) << cubeVertex;
}

TEST(FixedFunctionGenerator, CachesShareWhatTheirGeneratorReads)
{
    FixedFunctionStateGLES20 a = UnitKey({kReplaceTexture});
    FixedFunctionStateGLES20 b = UnitKey({kTextureTimesPrimaryDouble});
    // Two keys are the same to an ordering when neither is less than the other. Ordered containers
    // use this rule to find equal keys, so such keys would share one entry.
    const auto same = [](auto less, const FixedFunctionStateGLES20& x, const FixedFunctionStateGLES20& y) {
        return !less(x, y) && !less(y, x);
    };
    EXPECT_TRUE(same(VertexShaderKeyLess(), a, b)) << "combiners do not change the vertex text";
    EXPECT_FALSE(same(FragmentShaderKeyLess(), a, b));
    // A program joins both stages, so its ordering has to tell keys apart as soon as one stage
    // differs.
    EXPECT_FALSE(same(ProgramKeyLess(), a, b));
    // Going back to a before each change keeps the keys one field apart, so a result can be laid
    // to that field.
    b = a;
    b.alphaTest = kFuncLess;
    EXPECT_TRUE(same(VertexShaderKeyLess(), a, b));
    EXPECT_FALSE(same(FragmentShaderKeyLess(), a, b));
    b = a;
    // Lighting is worked out per vertex and changes the vertex text, while the fragment text stays
    // the same.
    b.lighting = true;
    EXPECT_FALSE(same(VertexShaderKeyLess(), a, b));
    EXPECT_TRUE(same(FragmentShaderKeyLess(), a, b));
    EXPECT_FALSE(same(ProgramKeyLess(), a, b));
    // Units beyond the count do not matter.
    b = a;
    // textureUnits is 1, so only index 0 counts. Comparing the rest would let leftover values
    // split the cache.
    b.colorCombiners[3] = 7;
    EXPECT_TRUE(same(ProgramKeyLess(), a, b));
}

using FixedFunctionDeviceTest = GlobalDeviceTest;

// Gathers the keys first, then takes each through the whole chain: generate both texts, validate
// them as GLSL ES 1.00, compile and link. Some cases share a name, so a validation failure prints
// the text as well.
TEST_F(FixedFunctionDeviceTest, GeneratedTextsValidateAndLink)
{
    struct Case
    {
        const char* name;
        FixedFunctionStateGLES20 key;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", FixedFunctionStateGLES20()});
    {
        FixedFunctionStateGLES20 key = UnitKey({kReplaceTexture, kLerpTexturePreviousByConstant});
        key.alphaCombiners[0] = int32_t(kReplaceTextureAlpha);
        key.noVertexColor = true;
        cases.push_back({"two units, no vertex colour", key});
    }
    for (uint8_t fog = 1; fog <= 3; ++fog)
    {
        FixedFunctionStateGLES20 key = UnitKey({kTextureTimesPrimaryDouble});
        key.fogMode = fog;
        cases.push_back({"fog", key});
    }
    // This loop relies on the comparison functions being numbered without gaps from kFuncNever to
    // kFuncAlways.
    for (uint8_t function = kFuncNever; function <= kFuncAlways; ++function)
    {
        FixedFunctionStateGLES20 key = UnitKey({kDot3TexturePrimary});
        key.alphaTest = function;
        cases.push_back({"alpha test", key});
    }
    {
        FixedFunctionStateGLES20 key = UnitKey({kTextureTimesConstantPlusPrevious, kAddSignedOneMinusTexture, kReplaceTexture});
        key.cubeMap[0] = 1;
        key.texGen[0] = kTexGenCubeReflect;
        key.texGen[1] = kTexGenObject;
        key.texGen[2] = kTexGenEyeLinear;
        // Two bits per unit, unit 0 the lowest: 0x1 is the low bit of unit 0, 0x4 the low bit of
        // unit 1, and 0x30 both bits of unit 2.
        key.textureMatrixBits = 0x1 | 0x4 | 0x30; // unit 2 projected
        cases.push_back({"generation modes", key});
    }
    // The colour material flags are set in opposition, so the two rounds cover one flag each,
    // along with specular off and on.
    for (bool separateSpecular : {false, true})
    {
        FixedFunctionStateGLES20 key = UnitKey({kTextureTimesPrimaryDouble});
        key.lighting = true;
        key.separateSpecular = separateSpecular;
        key.lightCount = 3;
        key.lightTypes = kLightPoint | (kLightSpot << 4) | (kLightDirectional << 8);
        key.colorMaterial2 = separateSpecular;
        key.colorMaterial1 = !separateSpecular;
        key.fogMode = 1;
        cases.push_back({"lights", key});
    }
    {
        // No light is set, so the lighting code has to stay valid text with nothing to add up.
        FixedFunctionStateGLES20 key;
        key.lighting = true;
        key.allLightsDirectional = true;
        cases.push_back({"lighting without lights", key});
    }

    for (const Case& c : cases)
    {
        const std::string vertex = GenerateFixedFunctionVertexShader(c.key);
        const std::string fragment = GenerateFixedFunctionFragmentShader(c.key);
        EXPECT_TRUE(ValidatesAsGLSLES100(vertex, "vert")) << c.name << "\n" << vertex;
        EXPECT_TRUE(ValidatesAsGLSLES100(fragment, "frag")) << c.name << "\n" << fragment;
        const GLuint vs = CompileGLSLShader(GL_VERTEX_SHADER, vertex, "%s");
        const GLuint fs = CompileGLSLShader(GL_FRAGMENT_SHADER, fragment, "%s");
        {
            // The block ends the program's lifetime before the shaders are deleted. The test made
            // the shaders and deletes them itself.
            FixedFunctionProgramGLES20 program(vs, fs, vertex, fragment);
            EXPECT_NE(program.GetGLProgram(), 0u) << c.name;
        }
        glDeleteShader(vs);
        glDeleteShader(fs);
    }
}

TEST_F(FixedFunctionDeviceTest, AFailedLinkIsReportedOnceAndNeverDrawn)
{
    TestLogCapture log;
    // Name 0 is not a shader, so the link has to fail. The result is program name 0 and a log
    // entry holding both texts, from which the failing state can be recognised.
    FixedFunctionProgramGLES20 program(0, 0, "vertex text", "fragment text");
    EXPECT_EQ(program.GetGLProgram(), 0u);
    EXPECT_TRUE(log.Contains("GLES20: failed to link fixed function program:\nvertex text\nfragment text"));
}

namespace
{
// The channel table in MakeLitVertexData repeats this layout: position at byte 0, normal at 12,
// colour at 24, coordinates at 28, 36 bytes in all. A change to a field needs a change there too.
struct LitVertex
{
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
    float u, v;
};

// Describes the vertices in place and copies nothing: buffer points into the vector, which has to
// stay alive and unresized for as long as the result is used.
VertexBufferData MakeLitVertexData(const std::vector<LitVertex>& vertices)
{
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = {0, 24, kChannelFormatColor, 1};
    data.channels[kShaderChannelTexCoord0] = {0, 28, kChannelFormatFloat, 2};
    data.streams[0].channelMask =
        kShaderChannelsVertex | kShaderChannelsNormal | kShaderChannelsColor | kShaderChannelsTexCoord0;
    data.streams[0].stride = sizeof(LitVertex);
    data.buffer = reinterpret_cast<const uint8_t*>(vertices.data());
    data.bufferSize = vertices.size() * sizeof(LitVertex);
    data.vertexCount = int(vertices.size());
    return data;
}

// A square of half size h in the plane z, facing +z, in quad order.
std::vector<LitVertex> LitSquare(float h, float z)
{
    return {{-h, -h, z, 0, 0, 1, kOpaqueWhite, 0, 0},
            {h, -h, z, 0, 0, 1, kOpaqueWhite, 1, 0},
            {h, h, z, 0, 0, 1, kOpaqueWhite, 1, 1},
            {-h, h, z, 0, 0, 1, kOpaqueWhite, 0, 1}};
}

void SetConstantVector(Facetry::ParserVector& vector, float x, float y, float z, float w)
{
    SetConstantValue(vector.x, x);
    SetConstantValue(vector.y, y);
    SetConstantValue(vector.z, z);
    SetConstantValue(vector.w, w);
}

// The size check comes first because a failed reference may hold fewer than four numbers, and the
// loop would read past its end. ASSERT leaves only this helper; the calling test goes on.
void ExpectNear(const Pixel& pixel, const std::vector<double>& expected, int tolerance, const char* what)
{
    ASSERT_EQ(expected.size(), 4u) << what << ": the reference failed";
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(pixel[i], expected[i], tolerance) << what << " component " << i;
}
}

// Gives each test a pass and a vertex buffer. Both are made after the base SetUp, which the device
// has to come from, and given back before the base TearDown.
class FixedFunctionDrawTest : public FixedFunctionDeviceTest
{
protected:
    void SetUp() override
    {
        FixedFunctionDeviceTest::SetUp();
        m_Pass = new ShaderPass(kPassNormal);
        m_VBO = m_Device->CreateVBO();
    }
    void TearDown() override
    {
        m_Device->DeleteVBO(m_VBO);
        m_Pass->Release();
        FixedFunctionDeviceTest::TearDown();
    }
    // Takes the steps in the order a draw needs: upload, support check, GetChannels, Apply, then
    // the draw with the channels Apply returned. A failed ASSERT returns from this method only, so
    // the test would go on to read a pixel that was not drawn.
    void Draw(const std::vector<LitVertex>& vertices, const PropertySheet* sheet)
    {
        // Keep a copy, as callers pass temporaries and the upload description only points at the
        // vertices.
        m_Vertices = vertices;
        m_VBO->UploadVertices(MakeLitVertexData(m_Vertices));
        m_VBO->UploadIndices({m_Indices, 6, 1u << kPrimitiveTriangles});
        ASSERT_TRUE(m_Pass->IsSupported(sheet));
        m_Pass->GetChannels(sheet);
        const ChannelAssigns* channels = m_Pass->Apply(sheet);
        ASSERT_NE(channels, nullptr);
        m_VBO->Draw(*channels, 0, 6, kPrimitiveTriangles, 0, 4);
    }

    ShaderPass* m_Pass = nullptr;
    VBO* m_VBO = nullptr;
    std::vector<LitVertex> m_Vertices;
    // Two triangles that share the diagonal from corner 0 to corner 2 of a square in quad order.
    const uint16_t m_Indices[6] = {0, 1, 2, 0, 2, 3};
};

TEST_F(FixedFunctionDrawTest, TextureTimesPrimaryDoubled)
{
    const TextureID texture = m_Device->CreateTextureID();
    const uint8_t texel[4] = {128, 200, 255, 255};
    // 2 x 2 texels of 4 bytes each, filled with one colour, so neither filtering nor the
    // coordinates can affect the result.
    std::vector<uint8_t> pixels(16);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = texel[i % 4];
    m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), int(pixels.size()), 2, 2, kTexFormatRGBA32, 1, 0, 0,
                              0, 0);
    m_Device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false, 0);
    PropertySheet sheet;
    const FastPropertyName mainTex("_MainTex");
    sheet.SetTextureFromID(mainTex, texture, 2, 2, 0.5f, 0.5f, 1, 1);

    std::vector<TextureStage> stages(1);
    stages[0].textureName = mainTex;
    stages[0].colorCombiner = stages[0].alphaCombiner = kTextureTimesPrimaryDouble;
    m_Pass->SetTextureStages(stages);
    // The vertices are white, so the factors 0.6, 0.4 and 0.2 expected below can only come from
    // this colour.
    SetConstantVector(m_Pass->GetState().color, 0.6f, 0.4f, 0.2f, 1.0f);
    ClearTo(0, 0, 0, 0);
    Draw(LitSquare(1, 0), &sheet);
    // texel * colour * 2, clamped: 128/255 * 0.6 * 2, 200/255 * 0.4 * 2, 1 * 0.2 * 2, 1 (clamped).
    const Pixel pixel = ReadAt(0.1f, 0.1f);
    // On the 0 to 255 scale the colours are 153.6, 160 and 102, and alpha would be 510 before the
    // clamp. The tolerance covers rounding to 8 bits.
    EXPECT_NEAR(pixel[0], 128 * 0.6 * 2, 1.5);
    EXPECT_NEAR(pixel[1], 200 * 0.4 * 2, 1.5);
    EXPECT_NEAR(pixel[2], 255 * 0.2 * 2, 1.5);
    EXPECT_EQ(pixel[3], 255);

    // The same state again: the generated program is reused, nothing is compiled or linked.
    GLCallRecorder recorder;
    // The recorder was made after the first draw, so it counts this one alone. The single
    // glDrawElements shows that it was recording, which gives the two zeros their meaning.
    Draw(LitSquare(1, 0), &sheet);
    EXPECT_EQ(recorder.Count("glCreateShader"), 0);
    EXPECT_EQ(recorder.Count("glCreateProgram"), 0);
    EXPECT_EQ(recorder.Count("glDrawElements"), 1);
    m_Device->DeleteTexture(texture);
}

TEST_F(FixedFunctionDrawTest, DirectionalAndSpotLightsMatchNumpy)
{
    // Directional: a square turned 40 degrees about y, lit from the forward direction (1, -2, -3).
    const float angle = 40.0f * 3.14159265f / 180.0f;
    Matrix4x4f world;
    world.SetIdentity();
    // Column-major: index 8 is row 0, column 2. These four entries form the matrix R of the script
    // below.
    world[0] = std::cos(angle);
    world[2] = -std::sin(angle);
    world[8] = std::sin(angle);
    world[10] = std::cos(angle);
    ShaderState& state = m_Pass->GetState();
    state.lighting = true;
    SetConstantVector(state.diffuse, 0.8f, 0.6f, 0.4f, 0.9f);

    GfxVertexLight sun;
    sun.type = kLightDirectional;
    // Callers hand directional lights a unit direction.
    const float length = std::sqrt(14.0f);
    sun.position[0] = 1 / length;
    sun.position[1] = -2 / length;
    sun.position[2] = -3 / length;
    const float sunColor[4] = {1.0f, 0.9f, 0.7f, 1.0f};
    std::copy(sunColor, sunColor + 4, sun.color);
    m_Device->SetLight(0, sun);
    // Only light 0 may contribute, as the reference adds up a single light.
    m_Device->DisableLights(1);
    m_Device->SetWorldMatrix(world.GetPtr());
    ClearTo(0, 0, 0, 0);
    Draw(LitSquare(0.5f, 0), nullptr);
    // In numbers: normal (0.643, 0, 0.766), direction to the light (-0.267, 0.535, 0.802), dot
    // product 0.442. That gives about 90, 61 and 32 of 255. Alpha is the diffuse alpha 0.9 and is
    // not lit.
    ExpectNear(ReadAt(0.0f, 0.0f), RunNumpy(R"(
a = np.radians(40.0)
R = np.array([[np.cos(a), 0, np.sin(a)], [0, 1, 0], [-np.sin(a), 0, np.cos(a)]])
n = R @ np.array([0.0, 0, 1]); n /= np.linalg.norm(n)
l = -np.array([1.0, -2, -3]); l /= np.linalg.norm(l)
c = np.clip(max(n @ l, 0) * np.array([0.8, 0.6, 0.4]) * np.array([1.0, 0.9, 0.7]), 0, 1)
print(*np.round(np.append(c, 0.9) * 255))
)"), 2, "directional");

    // Spot: at the eye, pointing down -z at a square one unit away whose corners sit 30 degrees
    // off the axis, so every vertex gets the same light.
    Matrix4x4f projection;
    projection.SetOrtho(-1, 1, -1, 1, 0.1f, 10.0f);
    m_Device->SetProjectionMatrix(projection);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Setting the view also resets the world matrix, which removes the 40 degree turn of the first
    // half.
    m_Device->SetViewMatrix(identity.GetPtr());
    GfxVertexLight spot;
    spot.type = kLightSpot;
    spot.spotDirection[2] = -1;
    spot.spotAngle = 90.0f;
    spot.quadAtten = 0.5f;
    spot.range = 10.0f;
    std::copy(sunColor, sunColor + 4, spot.color);
    m_Device->SetLight(0, spot);
    m_Device->DisableLights(1);
    SetConstantVector(state.diffuse, 1, 1, 1, 1);
    // A corner at (h, h) lies h * sqrt(2) from the axis. At distance 1 that has to be tan 30 =
    // 0.577, so h = 0.408.
    const float half = std::tan(30.0f * 3.14159265f / 180.0f) / std::sqrt(2.0f);
    ClearTo(0, 0, 0, 0);
    Draw(LitSquare(half, -1), nullptr);
    // In numbers: squared distance 1.333, attenuation 1 / (1 + 0.667) = 0.6, cone (0.866 - 0.707)
    // / (0.924 - 0.707) = 0.733, surface cosine 0.866. The product 0.381 gives about 97, 87 and 68
    // of 255.
    ExpectNear(ReadAt(0.0f, 0.0f), RunNumpy(R"(
h = np.tan(np.radians(30.0)) / np.sqrt(2)
p = np.array([h, h, -1.0])
d = -p; dist2 = d @ d; d /= np.sqrt(dist2)
cos_outer, cos_inner = np.cos(np.radians(45.0)), np.cos(np.radians(22.5))
spot = np.clip((d @ np.array([0, 0, 1.0]) - cos_outer) / (cos_inner - cos_outer), 0, 1)
att = 1 / (1 + 0.5 * dist2)
c = np.clip(att * spot * max(d @ np.array([0, 0, 1.0]), 0) * np.array([1.0, 0.9, 0.7]), 0, 1)
print(*np.round(np.append(c, 1.0) * 255))
)"), 2, "spot");
}

// The shininess comes from a material float a script may set to NaN: it is drawn as the lowest
// shininess (0, a specular term of 1 everywhere), not as NaN in every lit pixel.
TEST_F(FixedFunctionDrawTest, ANaNShininessIsDrawnAsZero)
{
    ShaderState& state = m_Pass->GetState();
    state.lighting = true;
    state.separateSpecular = true;
    SetConstantVector(state.diffuse, 0.25f, 0.25f, 0.25f, 1.0f);
    SetConstantVector(state.specular, 0.5f, 0.25f, 0.0f, 1.0f);
    const FastPropertyName shininessName("_Shininess");
    // With a property id the shininess is looked up in the sheet at draw time, so each round below
    // can supply its own value.
    state.shininess.propertyId = shininessName.index;

    GfxVertexLight sun;
    sun.type = kLightDirectional;
    const float length = std::sqrt(6.0f);
    sun.position[0] = 1 / length;
    sun.position[1] = 1 / length;
    sun.position[2] = -2 / length;
    const float white[4] = {1, 1, 1, 1};
    std::copy(white, white + 4, sun.color);
    m_Device->SetLight(0, sun);
    m_Device->DisableLights(1);
    Matrix4x4f identity;
    identity.SetIdentity();
    m_Device->SetWorldMatrix(identity.GetPtr());
    // The full specular colour is added to the diffuse part 0.816 * 0.25 = 0.204, giving 0.704,
    // 0.454 and 0.204, or about 180, 116 and 52 of 255. None of them reaches 1, so the clamp
    // cannot hide a wrong term.
    const std::vector<double> expected = RunNumpy(R"(
l = -np.array([1.0, 1, -2]); l /= np.linalg.norm(l)
ndotl = max(l @ np.array([0, 0, 1.0]), 0)
c = np.clip(ndotl * 0.25 + np.array([0.5, 0.25, 0.0]), 0, 1)
print(*np.round(np.append(c, 1.0) * 255))
)");
    // NaN fails every ordered comparison, so a clamp that only asks whether the value is below 0
    // would catch -1 and let NaN through. Both have to give the same picture.
    for (const float shininess : {std::nanf(""), -1.0f})
    {
        SCOPED_TRACE(shininess);
        PropertySheet sheet;
        sheet.SetFloat(shininessName, shininess);
        ClearTo(0, 0, 0, 0);
        Draw(LitSquare(0.5f, 0), &sheet);
        ExpectNear(ReadAt(0.0f, 0.0f), expected, 2, "specular at shininess 0");
    }
}

TEST_F(FixedFunctionDrawTest, AlphaTestNeverDiscardsEverything)
{
    BlendState blend;
    blend.alphaTest = kFuncNever;
    // The alpha test travels in the blend state and reaches the generated shader through the key.
    m_Pass->GetState().blendState = m_Device->CreateBlendState(blend);
    SetConstantVector(m_Pass->GetState().color, 1, 1, 1, 1);
    ClearTo(0, 0, 1, 1);
    Draw(LitSquare(1, 0), nullptr);
    // Looking at the key as well tells a state that was not picked up from a shader that does not
    // discard.
    EXPECT_EQ(m_Device->BuildFixedFunctionState().alphaTest, kFuncNever);
    EXPECT_EQ(ReadAt(0, 0), (Pixel{0, 0, 255, 255})) << "nothing passes a Never test";

    // The counter-check: the same square over the same blue now shows white, so the first result
    // was due to the test and not to a draw that did not happen.
    blend.alphaTest = kFuncAlways;
    m_Pass->GetState().blendState = m_Device->CreateBlendState(blend);
    Draw(LitSquare(1, 0), nullptr);
    EXPECT_EQ(ReadAt(0, 0), (Pixel{255, 255, 255, 255}));
}

// Sphere mapping works from normals, so the device has to send them to the shader through the
// texture coordinate attribute of the unit that generates.
TEST_F(FixedFunctionDrawTest, GeneratedCoordinatesReadNormalsThroughTheUnitsAttribute)
{
    const TextureID texture = m_Device->CreateTextureID();
    const uint8_t pixels[4] = {255, 255, 255, 255};
    m_Device->UploadTexture2D(texture, kTexDim2D, pixels, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    PropertySheet sheet;
    const FastPropertyName envMap("_EnvMap");
    sheet.SetTextureFromID(envMap, texture, 1, 1, 1, 1, 1, 1);
    sheet.GetTexEnv(envMap)->SetTexGen(kTexGenSphereMap);
    std::vector<TextureStage> stages(1);
    stages[0].textureName = envMap;
    m_Pass->SetTextureStages(stages);

    GLCallRecorder recorder;
    Draw(LitSquare(1, 0), &sheet);
    EXPECT_TRUE(m_Device->IsNormalRequiredForTexGen(0));
    bool normalsOnUnit0 = false;
    // The arguments follow glVertexAttribPointer: index, size, type, normalized, stride. The
    // coordinates in LitVertex have two floats, so three floats at location 3 mean that another
    // channel was bound there.
    for (const GLCallRecorder::Call& call : recorder.Find("glVertexAttribPointer"))
    {
        // Location 3 is texture coordinate 0: three floats at the normal's offset stride.
        if (call.args[0] == 3 && call.args[1] == 3 && call.args[2] == GL_FLOAT && call.args[4] == sizeof(LitVertex))
            normalsOnUnit0 = true;
    }
    EXPECT_TRUE(normalsOnUnit0);
    m_Device->DeleteTexture(texture);
}
