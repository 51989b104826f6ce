// The OpenGL ES 1.x device: texture combiners and generation, immediate mode, vertex buffers,
// render surfaces, texture upload and read-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/TexEnv.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/opengles11/VBOGLES.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GLES11TestSupport.h"
#include "Tests/Support/TestConsoleCapture.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// A vertex of the buffer tests: position, normal and colour (r in the lowest byte).
struct LitVertex
{
    // MakeVertexData names these fields by fixed byte offsets: position at 0, normal at 12 and
    // colour at 24, for a stride of 28. Reordering or inserting a field means changing those
    // offsets too.
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
};

// Describes the vertices as one interleaved stream. The result points into the vector's own
// storage, so the vector must stay alive and unresized for as long as the description is read.
VertexBufferData MakeVertexData(const std::vector<LitVertex>& vertices, bool withColor)
{
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
    // Without colour the four bytes still lie in each vertex and count in the stride, but neither
    // a channel nor the stream's mask mentions them. A test can so store red and check that it is
    // not used.
    if (withColor)
        data.channels[kShaderChannelColor] = {0, 24, kChannelFormatColor, 1};
    data.streams[0].channelMask =
        kShaderChannelsVertex | kShaderChannelsNormal | (withColor ? kShaderChannelsColor : 0);
    data.streams[0].stride = sizeof(LitVertex);
    data.buffer = reinterpret_cast<const uint8_t*>(vertices.data());
    data.bufferSize = vertices.size() * sizeof(LitVertex);
    data.vertexCount = int(vertices.size());
    return data;
}

// The corners run round the square from the lower left, so the same four vertices serve as one
// quad in order, or as two triangles through the indices 0, 1, 2, 0, 2, 3.
std::vector<LitVertex> Square(float minX, float minY, float maxX, float maxY, uint32_t color)
{
    return {{minX, minY, 0, 0, 0, 1, color},
            {maxX, minY, 0, 0, 0, 1, color},
            {maxX, maxY, 0, 0, 0, 1, color},
            {minX, maxY, 0, 0, 0, 1, color}};
}

// Colour is bound whether or not the buffer holds it. Together with MakeVertexData's withColor set
// to false, this gives a draw that asks for a channel the buffer lacks.
ChannelAssigns PositionNormalColor()
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexInputPosition);
    channels.Bind(kShaderChannelNormal, kVertexInputNormal);
    channels.Bind(kShaderChannelColor, kVertexInputColor);
    return channels;
}

// Compares whole call descriptions as text, so an expected call has to be built with
// GLCallRecorder::Format, with all its arguments in order, to match.
bool HasCall(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

constexpr uint32_t kRed = 0xFF0000FF;
}

// Texture units, combiners and generation -------------------------------------------------------------

class GLES11TextureTest : public GLES11DeviceTest
{
protected:
    // Takes four bytes for each pixel, so a 2 x 2 texture needs 16, and uploads a single level.
    // The caller deletes the returned texture.
    TextureID MakeTexture(const std::vector<uint8_t>& rgba, int width, int height)
    {
        const TextureID texture = m_Device->CreateTextureID();
        m_Device->UploadTexture2D(texture, kTexDim2D, rgba.data(), int(rgba.size()), width, height, kTexFormatRGBA32,
                                  1, 0, 0, 0, 0);
        m_Device->SetTextureParams(texture, kTexDim2D, 0, 1, 1, false, 0);
        return texture;
    }

    // Stages without a texture property: only their combiner words act.
    std::vector<TextureStage> Stages(int count, uint32_t colorWord, uint32_t alphaWord)
    {
        std::vector<TextureStage> stages(static_cast<size_t>(count));
        for (TextureStage& stage : stages)
        {
            stage.colorCombiner = colorWord;
            stage.alphaCombiner = alphaWord;
        }
        return stages;
    }
};

TEST_F(GLES11TextureTest, CombinerWordsBecomeTheTextureEnvironment)
{
    // Interpolation by one minus the texture's alpha: GL argument 2.
    std::vector<TextureStage> stages = Stages(1, 0x01018903, 0x01000605);
    TextureCombiners* combiners = m_Device->CreateTextureCombiners(1, stages.data(), nullptr, false, false);
    ASSERT_NE(combiners, nullptr);
    // Recording begins after the combiners are created, so the calls checked below are the ones
    // made by applying them.
    GLCallRecorder gl;
    m_Device->SetTextureCombiners(combiners, nullptr);
    const std::vector<std::string> calls = gl.Describe();
    EXPECT_TRUE(HasCall(calls, GLCallRecorder::Format("glTexEnvi", {GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE})));
    EXPECT_TRUE(HasCall(calls, GLCallRecorder::Format("glTexEnvi", {GL_TEXTURE_ENV, GL_SRC2_RGB, GL_TEXTURE})));
    EXPECT_TRUE(
        HasCall(calls, GLCallRecorder::Format("glTexEnvi", {GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_ONE_MINUS_SRC_ALPHA})));
    // An alpha dot3 has no alpha form: replace.
    EXPECT_TRUE(HasCall(calls, GLCallRecorder::Format("glTexEnvi", {GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE})));
    // Deletion takes the caller's pointer by reference and sets it to null, which the next line
    // checks.
    m_Device->DeleteTextureCombiners(combiners);
    EXPECT_EQ(combiners, nullptr);

    // Creation returns null for a combiner word it cannot turn into a texture environment, and for
    // nine stages. Callers have to test the result before they apply it.
    std::vector<TextureStage> threeOperand = Stages(1, 0x0101A903, 0x01000005);
    EXPECT_EQ(m_Device->CreateTextureCombiners(1, threeOperand.data(), nullptr, false, false), nullptr);
    std::vector<TextureStage> tooMany = Stages(9, 0x01010000, 0x01000005);
    EXPECT_EQ(m_Device->CreateTextureCombiners(9, tooMany.data(), nullptr, false, false), nullptr);
}

TEST_F(GLES11TextureTest, TextureTimesPrimaryDoubleMatchesNumpy)
{
    // All four texels are alike, so the colour that reaches a pixel does not depend on filtering
    // or on where the quad is sampled.
    const TextureID texture = MakeTexture(std::vector<uint8_t>{102, 51, 25, 255, 102, 51, 25, 255, 102, 51, 25, 255,
                                                               102, 51, 25, 255},
                                          2, 2);
    // Double: texture modulated by the primary colour, scale 2.
    std::vector<TextureStage> stages = Stages(1, 0x02010103, 0x01000001);
    TextureCombiners* combiners = m_Device->CreateTextureCombiners(1, stages.data(), nullptr, true, false);
    ASSERT_NE(combiners, nullptr);
    ClearTo(0, 0, 0, 1);
    const float primary[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    m_Device->SetColor(primary);
    m_Device->SetTextureCombiners(combiners, nullptr);
    DrawScreenQuad(0);
    // The expected colour comes from the same formula worked out apart from the device. A primary
    // of 0.5 counts as 127, so red is 2 * 102 * 127 / 255 = 101.6, rounded to 102. Green is 50.8,
    // rounded to 51, and blue is 2 * 25 = 50. The tolerance of 2 below leaves room for the
    // rounding of the GL pipeline.
    const std::vector<double> expected =
        RunNumpy("t = np.array([102, 51, 25]) / 255.0; p = np.array([127, 127, 255]) / 255.0\n"
                 "print(*np.round(np.clip(2 * t * p, 0, 1) * 255).astype(int))\n");
    // An assertion rather than an expectation, because the next line indexes three elements and
    // must not run on a shorter result.
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_TRUE(PixelNear(ReadPixel(32, 32), {int(expected[0]), int(expected[1]), int(expected[2]), 255}, 2));
    m_Device->DeleteTextureCombiners(combiners);
    m_Device->DeleteTexture(texture);
}

// While the vertex-lit loop draws its items, the combiners and sheet applied last are not applied
// again; otherwise, and after the cached state is forgotten, they are.
TEST_F(GLES11TextureTest, TheVertexLitLoopsItemsKeepAnUnchangedTextureState)
{
    std::vector<TextureStage> stages = Stages(1, 0x01010000, 0x01000005);
    stages[0].hasConstantColor = true;  // its colour is sent at every application
    TextureCombiners* combiners = m_Device->CreateTextureCombiners(1, stages.data(), nullptr, false, false);
    ASSERT_NE(combiners, nullptr);
    // Applies the combiners once so that they count as the last ones applied, optionally makes the
    // device forget that, then records a second application. The result is how often that second
    // one sent the constant colour: 1 if it reached GL, 0 if it was skipped.
    const auto applications = [&](bool vertexLit, bool forget) {
        if (vertexLit)
            m_Device->SetTextureStateReusable();
        m_Device->SetTextureCombiners(combiners, nullptr);
        if (forget)
            m_Device->InvalidateCachedTextureState();
        GLCallRecorder gl;
        m_Device->SetTextureCombiners(combiners, nullptr);
        // The reusable mark stays on the device until it is cleared. Left set, it would carry over
        // into the next call of this lambda and make the run without the vertex-lit loop skip its
        // application as well.
        m_Device->ClearTextureStateReusable();
        int count = 0;
        // A glTexEnvfv call may set other things, so its second argument is checked as well. The
        // comparison adds 1 for a match and 0 otherwise.
        for (const GLCallRecorder::Call& call : gl.GetCalls())
            count += call.name == "glTexEnvfv" && call.args.size() >= 2 && call.args[1] == GL_TEXTURE_ENV_COLOR;
        return count;
    };
    EXPECT_EQ(applications(true, false), 0);
    EXPECT_EQ(applications(false, false), 1);
    EXPECT_EQ(applications(true, true), 1);
    m_Device->DeleteTextureCombiners(combiners);
}

// A texture bound between two items (an upload binds to unit 0) takes the place of the one the
// applied combiners bound: the next item applies them again rather than draw with it.
TEST_F(GLES11TextureTest, ATextureBoundBetweenTheVertexLitLoopsItemsIsReplacedByTheItemsOwn)
{
    const auto solid = [&](uint8_t r, uint8_t g, uint8_t b) {
        return MakeTexture(std::vector<uint8_t>{r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255}, 2, 2);
    };
    const TextureID red = solid(255, 0, 0);
    const FastPropertyName mainTex("_MainTex");
    PropertySheet sheet;
    sheet.SetTextureFromID(mainTex, red, 2, 2, 0.5f, 0.5f, 1, 1);
    // The texture modulated by the primary colour, white here.
    std::vector<TextureStage> stages = Stages(1, 0x01010103, 0x01000001);
    // Naming the property ties the stage to the sheet's red texture, so applying the combiners
    // also binds that texture. The stages of the earlier tests had no texture to bind.
    stages[0].textureName = mainTex;
    TextureCombiners* combiners = m_Device->CreateTextureCombiners(1, stages.data(), &sheet, false, false);
    ASSERT_NE(combiners, nullptr);
    const float white[4] = {1, 1, 1, 1};
    m_Device->SetColor(white);
    // The stages' texture environments bind through the process's device.
    SetGfxDevice(m_Device.get());

    // The mark is set once and holds over both items. The second application below uses the same
    // combiners and the same sheet, which is just the case that may be skipped when nothing has
    // disturbed the bindings.
    m_Device->SetTextureStateReusable();
    ClearTo(0, 0, 0, 1);
    m_Device->SetTextureCombiners(combiners, &sheet);
    DrawScreenQuad(0);
    EXPECT_TRUE(PixelNear(ReadPixel(32, 32), {255, 0, 0, 255}, 1)) << "the first item";
    // Creating the green texture here leaves it bound to unit 0. If the next application were
    // skipped, the quad would come out green instead of red.
    const TextureID green = solid(0, 255, 0);
    ClearTo(0, 0, 0, 1);
    m_Device->SetTextureCombiners(combiners, &sheet);
    DrawScreenQuad(0);
    EXPECT_TRUE(PixelNear(ReadPixel(32, 32), {255, 0, 0, 255}, 1)) << "the item after an upload";
    m_Device->ClearTextureStateReusable();
    // The process's device is a raw pointer to the one the fixture owns, so it is cleared before
    // the test ends. The checks since it was set are expectations, which do not return early, so
    // this line is reached even when one of them fails.
    SetGfxDevice(nullptr);

    m_Device->DeleteTextureCombiners(combiners);
    m_Device->DeleteTexture(green);
    m_Device->DeleteTexture(red);
}

TEST_F(GLES11TextureTest, FewerStagesSwitchTheRemainingUnitsOff)
{
    const TextureID texture = MakeTexture(std::vector<uint8_t>(16, 255), 2, 2);
    // Three units get a texture first, so that units 1 and 2 have something to be switched off
    // when a single stage follows.
    for (int unit = 0; unit < 3; ++unit)
        m_Device->SetTexture(0, unit, unit, texture, kTexDim2D, 0.0f);
    std::vector<TextureStage> three = Stages(3, 0x01010000, 0x01000005);
    TextureCombiners* threeStages = m_Device->CreateTextureCombiners(3, three.data(), nullptr, false, false);
    // Made from the same array with a count of 1, so only the first of the three stages goes into
    // it.
    TextureCombiners* oneStage = m_Device->CreateTextureCombiners(1, three.data(), nullptr, false, false);
    m_Device->SetTextureCombiners(threeStages, nullptr);
    GLCallRecorder gl;
    m_Device->SetTextureCombiners(oneStage, nullptr);
    std::vector<std::string> disabled;
    const std::vector<GLCallRecorder::Call>& calls = gl.GetCalls();
    // glDisable acts on whichever unit is active, so the loop follows glActiveTexture to tell
    // which unit each call switches off. A disable recorded before any unit was selected would be
    // listed as -1 and fail the comparison.
    int activeUnit = -1;
    for (const GLCallRecorder::Call& call : calls)
    {
        if (call.name == "glActiveTexture")
            activeUnit = int(call.args[0]) - GL_TEXTURE0;
        if (call.name == "glDisable" && call.args[0] == GL_TEXTURE_2D)
            disabled.push_back(std::to_string(activeUnit));
    }
    // The list has to match exactly: units 1 and 2 are each switched off once, in that order, and
    // unit 0 stays on for the remaining stage.
    EXPECT_EQ(disabled, (std::vector<std::string>{"1", "2"}));
    m_Device->DeleteTextureCombiners(threeStages);
    m_Device->DeleteTextureCombiners(oneStage);
    m_Device->DeleteTexture(texture);
}

TEST_F(GLES11TextureTest, SphereMapOnAScaledObjectStaysInsideTheTexture)
{
    const TextureID texture = MakeTexture(std::vector<uint8_t>(16, 255), 2, 2);
    m_Device->SetTexture(0, 0, 0, texture, kTexDim2D, 0.0f);
    m_Device->SetTextureTransform(0, kTexDim2D, kTexGenSphereMap, true, nullptr);
    Matrix4x4f world;
    world.SetScale(Vector3f(2, 2, 2));
    // The world matrix is set after the texture transform, and the texture matrix is read only
    // after BeforeDrawCall. The result must therefore reflect the scale, whichever of the two was
    // set first.
    m_Device->SetWorldMatrix(world.GetPtr());
    EXPECT_TRUE(m_Device->IsNormalRequiredForTexGen(0));
    EXPECT_TRUE(m_Device->IsNormalRequiredForTexGenAny());
    m_Device->BeforeDrawCall(false);
    float matrix[16];
    // glGetFloatv returns the texture matrix of the active unit. The matrix mode is set back to
    // modelview afterwards, so that later matrix calls do not change the texture matrix.
    gGLES.glMatrixMode(GL_TEXTURE);
    gGLES.glGetFloatv(GL_TEXTURE_MATRIX, matrix);
    gGLES.glMatrixMode(GL_MODELVIEW);
    // s = 0.5 / 2 = 0.25 on a scale of 2: normals map to 0.5 + 0.5 n.
    EXPECT_FLOAT_EQ(matrix[0], 0.5f);
    EXPECT_FLOAT_EQ(matrix[5], 0.5f);
    EXPECT_FLOAT_EQ(matrix[10], 0.0f);
    EXPECT_FLOAT_EQ(matrix[12], 0.5f);
    EXPECT_FLOAT_EQ(matrix[13], 0.5f);
    m_Device->DeleteTexture(texture);
}

TEST_F(GLES11TextureTest, BoundTextureKeepsItsBias)
{
    gGraphicsCaps.hasMipLevelBias = true;
    const TextureID texture = MakeTexture(std::vector<uint8_t>(16, 255), 2, 2);
    m_Device->SetTexture(0, 1, 1, texture, kTexDim2D, 0.5f);
    GLCallRecorder gl;
    // The same texture on the same unit is already bound, so the call sends no bias even though
    // the value differs. A new bias for a texture that stays bound does not reach GL this way.
    m_Device->SetTexture(0, 1, 1, texture, kTexDim2D, 1.5f);
    EXPECT_EQ(gl.Count("glTexEnvf"), 0);
    // The native pointer is the GL name that TextureIDMap holds for the texture. Once the texture
    // is deleted, the same question is answered with 0.
    EXPECT_EQ(m_Device->GetNativeTexturePointer(texture), intptr_t(*TextureIDMap::Find(texture)));
    m_Device->DeleteTexture(texture);
    EXPECT_EQ(m_Device->GetNativeTexturePointer(texture), 0);
}

// Immediate mode -------------------------------------------------------------------------------------

using GLES11ImmediateTest = GLES11DeviceTest;

TEST_F(GLES11ImmediateTest, BatchesFlushAt252Vertices)
{
    GLCallRecorder gl;
    m_Device->GetFrameStats().counters = {};
    // 252 is divisible by 3, so a flush never cuts a triangle in two. 300 vertices go out as 252
    // and 48, which is 84 + 16 = 100 triangles, and the last 48 are sent by ImmediateEnd.
    m_Device->ImmediateBegin(kPrimitiveTriangles);
    for (int vertex = 0; vertex < 300; ++vertex)
        m_Device->ImmediateVertex(0, 0, 0);
    m_Device->ImmediateEnd();
    const std::vector<GLCallRecorder::Call> draws = gl.Find("glDrawArrays");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args[2], 252);
    EXPECT_EQ(draws[1].args[2], 48);
    EXPECT_EQ(m_Device->GetFrameStats().counters.triangles, 100);
}

TEST_F(GLES11ImmediateTest, SplitStripsKeepTheirJoiningTriangles)
{
    GLCallRecorder gl;
    m_Device->GetFrameStats().counters = {};
    // The first strip of 252 vertices holds 250 triangles. The next repeats its last two vertices
    // before the remaining 48, giving 50 vertices and 48 triangles, so the total is 298. Without
    // the repeat, the two triangles spanning the cut would be missing. The second strip starts at
    // vertex 250, an even position, so its triangles keep their winding.
    m_Device->ImmediateBegin(kPrimitiveTriangleStrip);
    for (int vertex = 0; vertex < 300; ++vertex)
        m_Device->ImmediateVertex(float(vertex % 2), float(vertex / 2), 0);
    m_Device->ImmediateEnd();
    const std::vector<GLCallRecorder::Call> draws = gl.Find("glDrawArrays");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args[2], 252);
    EXPECT_EQ(draws[1].args[2], 50) << "the last two vertices go on into the next strip";
    EXPECT_EQ(m_Device->GetFrameStats().counters.triangles, 298) << "a strip of 300 has 298 triangles";
}

TEST_F(GLES11ImmediateTest, QuadsDrawWholeQuadsOnly)
{
    struct Case { int vertices; int indices; int primitives; };
    // Quads are drawn as indexed triangles, six indices and two triangles each. Eight vertices
    // make two quads. Six make one, and the two left over are dropped. Three make none, and then
    // no draw call may be issued at all.
    for (const Case& c : {Case{8, 12, 4}, Case{6, 6, 2}, Case{3, 0, 0}})
    {
        GLCallRecorder gl;
        m_Device->GetFrameStats().counters = {};
        m_Device->ImmediateBegin(kPrimitiveQuads);
        for (int vertex = 0; vertex < c.vertices; ++vertex)
            m_Device->ImmediateVertex(0, 0, 0);
        m_Device->ImmediateEnd();
        const std::vector<GLCallRecorder::Call> draws = gl.Find("glDrawElements");
        ASSERT_EQ(draws.size(), c.indices ? 1u : 0u) << c.vertices;
        if (c.indices)
        {
            EXPECT_EQ(draws[0].args[1], c.indices);
        }
        EXPECT_EQ(m_Device->GetFrameStats().counters.primitives, c.primitives);
    }
}

TEST_F(GLES11ImmediateTest, ColorsAreClampedToBytesAndBadUnitsRefused)
{
    ClearTo(0, 0, 0, 0);
    m_Device->ImmediateBegin(kPrimitiveQuads);
    // Out-of-range values are clamped, so 1.5 becomes 255 and -0.2 becomes 0. 0.5 * 255 = 127.5 is
    // cut to 127, not rounded to 128, and the pixel below is compared without tolerance.
    m_Device->ImmediateColor(1.5f, -0.2f, 0.5f, 1);
    for (const auto& corner : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
        m_Device->ImmediateVertex(corner.first, corner.second, 0);
    m_Device->ImmediateEnd();
    EXPECT_EQ(ReadPixel(10, 10), (Pixel11{255, 0, 127, 255}));
    TestLogCapture log;
    m_Device->ImmediateTexCoord(8, 0, 0, 0);
    EXPECT_TRUE(log.Contains("Invalid unit for texcoord"));
}

// Vertex buffers -----------------------------------------------------------------------------------------

using GLES11BufferTest = GLES11DeviceTest;

TEST_F(GLES11BufferTest, DynamicStreamsDrawFromMemoryExceptOnAdreno)
{
    const std::vector<LitVertex> vertices = Square(-1, -1, 1, 1, kRed);
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
    for (bool adreno : {false, true})
    {
        // The capability flags are set before the buffer is created and filled, because they
        // decide whether a dynamic stream gets a GL buffer or is drawn from memory.
        gGraphicsCaps.gles1IsPowerVR = !adreno;
        gGraphicsCaps.gles1IsAdreno = adreno;
        GLESVBO* vbo = static_cast<GLESVBO*>(m_Device->CreateVBO());
        vbo->SetVertexStreamUsage(0, kStreamModeDynamic);
        GLCallRecorder gl;
        vbo->UploadVertices(MakeVertexData(vertices, true));
        vbo->UploadIndices({indices.data(), int(indices.size()), 1});
        EXPECT_EQ(vbo->GetGLBuffer() != 0, adreno);
        // Holds in both rounds: a stream drawn from memory has no GL buffer name, yet it does not
        // count as lost.
        EXPECT_FALSE(vbo->IsVertexBufferLost());
        const std::vector<GLCallRecorder::Call> uploads = gl.Find("glBufferData");
        // The recorder spans the vertex and the index upload, so on Adreno exactly one
        // glBufferData is made for both together, and otherwise none.
        ASSERT_EQ(uploads.size(), adreno ? 1u : 0u);
        if (adreno)
        {
            // The buffer is created with static usage although the stream was declared dynamic.
            EXPECT_EQ(uploads[0].args[3], GL_STATIC_DRAW);
        }
        ClearTo(0, 0, 0, 1);
        vbo->Draw(PositionNormalColor(), 0, 6, kPrimitiveTriangles, 0, 4);
        EXPECT_EQ(ReadPixel(32, 32), (Pixel11{255, 0, 0, 255})) << "adreno " << adreno;
        m_Device->DeleteVBO(vbo);
    }
    // The capabilities are global and outlive this test's device, so both flags are cleared after
    // the loop.
    gGraphicsCaps.gles1IsPowerVR = gGraphicsCaps.gles1IsAdreno = false;
}

TEST_F(GLES11BufferTest, QuadsAreDrawnAsTrianglesAndRangesChecked)
{
    std::vector<LitVertex> vertices;
    std::vector<uint16_t> indices;
    for (int quad = 0; quad < 6; ++quad)
    {
        // Six quads, each a third of a unit wide, stand side by side from x = -1 to 1. The indices
        // simply count upwards: quad 1 uses 4 to 7.
        const float x = -1 + quad / 3.0f;
        for (const LitVertex& v : Square(x, -1, x + 1 / 3.0f, 1, kRed))
            vertices.push_back(v);
        for (int corner = 0; corner < 4; ++corner)
            indices.push_back(uint16_t(quad * 4 + corner));
    }
    VBO* vbo = m_Device->CreateVBO();
    vbo->UploadVertices(MakeVertexData(vertices, true));
    // The last value is a mask of primitive types with the bit for quads set. It tells the buffer
    // at upload that these indices describe quads.
    vbo->UploadIndices({indices.data(), int(indices.size()), 1u << kPrimitiveQuads});
    ClearTo(0, 0, 0, 1);
    m_Device->GetFrameStats().counters = {};
    {
        // The block ends this recorder before another one is started further down.
        GLCallRecorder gl;
        vbo->Draw(PositionNormalColor(), 0, 24, kPrimitiveQuads, 0, 24);
        const std::vector<GLCallRecorder::Call> draws = gl.Find("glDrawElements");
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].args[0], GL_TRIANGLES);
        // 24 quad indices are 6 quads, and each becomes two triangles with six indices: 36 indices
        // and 12 triangles in one call. The pixels read below lie towards the left and right
        // sides, so quads at both ends have to be drawn.
        EXPECT_EQ(draws[0].args[1], 36);
    }
    EXPECT_EQ(m_Device->GetFrameStats().counters.triangles, 12);
    EXPECT_EQ(ReadPixel(5, 32), (Pixel11{255, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(60, 32), (Pixel11{255, 0, 0, 255}));

    TestLogCapture log;
    GLCallRecorder gl;
    // The first range starts at 8 and still asks for all 24 indices, so it runs past the end. The
    // second asks for only four but starts at 1, which is not the start of a quad. Each is refused
    // with one message and no draw call.
    vbo->Draw(PositionNormalColor(), 8, 24, kPrimitiveQuads, 0, 24);
    vbo->Draw(PositionNormalColor(), 1, 4, kPrimitiveQuads, 0, 24);
    EXPECT_EQ(gl.Count("glDrawElements"), 0);
    EXPECT_EQ(log.Count("Draw range is outside the vertex buffer's indices"), 2);
    m_Device->DeleteVBO(vbo);
}

TEST_F(GLES11BufferTest, MissingColorsLeaveTheCurrentColorAndReleasedBuffersAreLost)
{
    const std::vector<LitVertex> vertices = Square(-1, -1, 1, 1, kRed);
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
    GLESVBO* vbo = static_cast<GLESVBO*>(m_Device->CreateVBO());
    vbo->UploadVertices(MakeVertexData(vertices, false));
    vbo->UploadIndices({indices.data(), 6, 1});
    const float green[4] = {0, 1, 0, 1};
    // The vertices hold red, but the description leaves their colour out. A green pixel therefore
    // shows that the draw took the device's current colour and did not read the stored bytes.
    m_Device->SetColor(green);
    ClearTo(0, 0, 0, 1);
    vbo->Draw(PositionNormalColor(), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(ReadPixel(32, 32), (Pixel11{0, 255, 0, 255}));
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    vbo->ReleaseBuffers();
    // After its buffers are released the object still exists but reports itself lost, which tells
    // its owner that the vertices have to be uploaded again before drawing.
    EXPECT_TRUE(vbo->IsVertexBufferLost());
    m_Device->DeleteVBO(vbo);
}

TEST_F(GLES11BufferTest, SphereMapFeedsNormalsWithoutAVertexArrayObject)
{
    const std::vector<LitVertex> vertices = Square(-1, -1, 1, 1, kRed);
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
    VBO* vbo = m_Device->CreateVBO();
    vbo->UploadVertices(MakeVertexData(vertices, true));
    vbo->UploadIndices({indices.data(), 6, 1});
    const TextureID texture = m_Device->CreateTextureID();
    const std::vector<uint8_t> white(16, 255);
    m_Device->UploadTexture2D(texture, kTexDim2D, white.data(), 16, 2, 2, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    m_Device->SetTextureTransform(0, kTexDim2D, kTexGenSphereMap, true, nullptr);
    GLCallRecorder gl;
    vbo->Draw(PositionNormalColor(), 0, 6, kPrimitiveTriangles, 0, 4);
    // Only binding 0, which means no vertex array object, is accepted. The loop also passes when
    // no such call is made.
    for (const GLCallRecorder::Call& call : gl.Find("glBindVertexArrayOES"))
        EXPECT_EQ(call.args[0], 0) << "no vertex array object while normals are generated coordinates";
    const std::vector<GLCallRecorder::Call> coordinates = gl.Find("glTexCoordPointer");
    ASSERT_EQ(coordinates.size(), 1u);
    // The normals are passed to GL as texture coordinates, so they have three components and step
    // by the stride of the whole vertex. One pointer call is expected, since only one unit
    // generates coordinates.
    EXPECT_EQ(coordinates[0].args[0], 3);
    EXPECT_EQ(coordinates[0].args[2], sizeof(LitVertex));
    m_Device->DeleteVBO(vbo);
    m_Device->DeleteTexture(texture);
}

TEST_F(GLES11BufferTest, DynamicChunksDrawFromClientMemory)
{
    // Five vertices of 12 bytes take 60 bytes, rounded up to 64. A count of 0 does not give an
    // empty chunk: the result is 96 bytes, as much as eight such vertices.
    EXPECT_EQ(DynamicGLESVBO::ChunkVertexBytes(12, 5), 64u);
    EXPECT_EQ(DynamicGLESVBO::ChunkVertexBytes(12, 0), 96u);
    DynamicVBO& chunk = *m_Device->GetDynamicVBO();
    const uint32_t mask = kShaderChannelsVertex | kShaderChannelsColor;
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexInputPosition);
    channels.Bind(kShaderChannelColor, kVertexInputColor);

    // Indexed triangles with vertices and no indices draw nothing.
    void* vertices = nullptr;
    void* indexMemory = nullptr;
    // A chunk goes through GetChunk, writing, ReleaseChunk and DrawChunk in that order. GetChunk
    // states the largest counts and ReleaseChunk the counts really used, here 4 vertices and 0
    // indices.
    ASSERT_TRUE(chunk.GetChunk(mask, 4, 6, kDrawIndexedTriangles, &vertices, &indexMemory));
    chunk.ReleaseChunk(4, 0);
    {
        GLCallRecorder gl;
        chunk.DrawChunk(channels);
        EXPECT_EQ(gl.Count("glDrawElements"), 0);
    }

    // A quad of red vertices.
    ASSERT_TRUE(chunk.GetChunk(mask, 4, 0, kDrawQuads, &vertices, &indexMemory));
    // The layout has to follow the channel mask: 12 bytes of position, then 4 of colour. The same
    // 16 bytes for each vertex are used below to size the memset.
    struct ChunkVertex { float x, y, z; uint32_t color; };
    ChunkVertex* written = static_cast<ChunkVertex*>(vertices);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int v = 0; v < 4; ++v)
        written[v] = {corners[v][0], corners[v][1], 0, kRed};
    chunk.ReleaseChunk(4, 0);
    ClearTo(0, 0, 0, 1);
    chunk.DrawChunk(channels);
    EXPECT_EQ(ReadPixel(32, 32), (Pixel11{255, 0, 0, 255}));

    // The quad table covers 65520 vertices; more are refused.
    for (int count : {65520, 65524})
    {
        ASSERT_TRUE(chunk.GetChunk(mask, count, 0, kDrawQuads, &vertices, &indexMemory));
        // Zeroed vertices collapse every quad to a point, so nothing shows on screen, but the draw
        // call and its index count are still recorded.
        std::memset(vertices, 0, size_t(count) * 16);
        chunk.ReleaseChunk(count, 0);
        TestLogCapture log;
        GLCallRecorder gl;
        chunk.DrawChunk(channels);
        const std::vector<GLCallRecorder::Call> draws = gl.Find("glDrawElements");
        if (count == 65520)
        {
            ASSERT_EQ(draws.size(), 1u);
            EXPECT_EQ(draws[0].args[1], 98280);
        }
        else
        {
            EXPECT_TRUE(draws.empty());
            EXPECT_TRUE(log.Contains("Quad chunk has more vertices than the quad indices cover"));
        }
    }
}

// Render surfaces ----------------------------------------------------------------------------------------

using GLES11SurfaceTest = GLES11DeviceTest;

TEST_F(GLES11SurfaceTest, BindingTwiceChangesOnceAndMipmapsAreMadeOnLeaving)
{
    const TextureID texture = m_Device->CreateTextureID();
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(texture, 16, 16, 1, 0, kTexDim2D, kRTFormatARGB32,
                                                                   kSurfaceCreateMipmap);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(0, 16, 16, 1, kTexDim2D, kDepthFormat24, 0);
    ASSERT_TRUE(color.IsValid());
    ASSERT_TRUE(depth.IsValid());
    m_Device->GetFrameStats().counters = {};
    GLCallRecorder gl;
    m_Device->SetRenderTargets(1, &color, depth, 0, 0);
    const size_t firstCalls = gl.GetCalls().size();
    EXPECT_GT(firstCalls, 0u);
    // Binding the surfaces that are already bound must cost no GL call, so the total stays where
    // the first binding left it, and the device counts one change.
    m_Device->SetRenderTargets(1, &color, depth, 0, 0);
    EXPECT_EQ(gl.GetCalls().size(), firstCalls);
    EXPECT_EQ(m_Device->GetRenderTargetChanges(), 1);

    m_Device->SetViewport(0, 0, 16, 16);
    ClearTo(0, 1, 0, 1);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), color);
    gl.Clear();
    // Handles that were never filled in stand for the main context. Setting them leaves the
    // texture.
    RenderSurfaceHandle none;
    m_Device->SetRenderTargets(1, &none, none, 0, 0);
    m_Device->SetRenderTargets(1, &none, none, 0, 0);
    // The mipmaps are generated when the surface is left, after its contents are complete. The
    // second switch finds the main context already active and must not generate them again.
    EXPECT_EQ(gl.Count("glGenerateMipmapOES"), 1);
    const std::vector<uint8_t> pixels = ReadGLES11Texture(*m_Device, texture, 16, 16);
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{0, 255, 0, 255}));

    TestLogCapture log;
    m_Device->SetRenderTargets(1, &color, depth, 0, 0);
    // Destroying the bound colour surface first switches the device to the main context, with a
    // warning. The caller's handle is passed by reference and becomes invalid, and the depth
    // surface can then be destroyed without being active.
    m_Device->DestroyRenderSurface(color);
    EXPECT_TRUE(log.Contains("RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_FALSE(color.IsValid());
    EXPECT_FALSE(m_Device->GetActiveRenderColorSurface(0).IsValid());
    m_Device->DestroyRenderSurface(depth);
}

// The device keeps one framebuffer object: a state reset (each destroyed surface, a level load,
// a script's GL.InvalidateState) must not drop its name and make another.
TEST_F(GLES11SurfaceTest, StateResetsKeepTheDevicesOneFramebuffer)
{
    GLCallRecorder gl;
    RenderSurfaceHandle none;
    for (int round = 0; round < 3; ++round)
    {
        const TextureID texture = m_Device->CreateTextureID();
        RenderSurfaceHandle color =
            m_Device->CreateRenderColorSurface(texture, 16, 16, 1, 0, kTexDim2D, kRTFormatARGB32, 0);
        RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(0, 16, 16, 1, kTexDim2D, kDepthFormat16, 0);
        ASSERT_TRUE(color.IsValid());
        m_Device->SetRenderTargets(1, &color, depth, 0, 0);
        m_Device->SetViewport(0, 0, 16, 16);
        ClearTo(0, 0, 1, 1);
        // The targets are switched back before they are destroyed, so each round goes through the
        // ordinary teardown and not through the path for destroying an active surface.
        m_Device->SetRenderTargets(1, &none, none, 0, 0);
        m_Device->DestroyRenderSurface(color);
        m_Device->DestroyRenderSurface(depth);
        m_Device->InvalidateState();
    }
    // The count covers all three rounds, so the name made in the first one has to survive six
    // destroyed surfaces and three calls of InvalidateState.
    EXPECT_EQ(gl.Count("glGenFramebuffersOES"), 1);
    EXPECT_EQ(gl.Count("glDeleteFramebuffersOES"), 0);
}

TEST_F(GLES11SurfaceTest, DefaultFormatFollowsTheDisplaysBitDepths)
{
    EXPECT_EQ(m_Device->GetDefaultRTFormat(), kRTFormatARGB32) << "an 8/8/8/8 display";
    // From here on, queries of these values get the given answers in place of the real ones. The
    // expected format changes from one call to the next, so it is worked out anew each time and
    // not remembered.
    GLES11Overrides overrides;
    overrides.SetInteger(GL_RED_BITS, 5);
    overrides.SetInteger(GL_GREEN_BITS, 6);
    overrides.SetInteger(GL_BLUE_BITS, 5);
    overrides.SetInteger(GL_ALPHA_BITS, 0);
    ASSERT_TRUE(gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRGB565]);
    EXPECT_EQ(m_Device->GetDefaultRTFormat(), kRTFormatRGB565);
    // Bit depths of 5, 6, 5 and 0 lead to RGB565 only if that format is supported as a render
    // texture. Otherwise the answer falls back to ARGB32.
    gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRGB565] = false;
    EXPECT_EQ(m_Device->GetDefaultRTFormat(), kRTFormatARGB32);
}

// Texture upload and read-back -----------------------------------------------------------------------

using GLES11UploadTest = GLES11DeviceTest;

TEST_F(GLES11UploadTest, CompressedFormatsMesaLacksAreDecodedWithTheirWarnings)
{
    // One DXT5 block made by hand: alpha 255 everywhere, colour 0 red (0xF800) at every index.
    const std::vector<uint8_t> dxt5 = {255, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    const TextureID texture = m_Device->CreateTextureID();
    {
        TestConsoleCapture console;
        GLCallRecorder gl;
        m_Device->UploadTexture2D(texture, kTexDim2D, dxt5.data(), 16, 4, 4, kTexFormatDXT5, 1, 0, 0, 0, 0);
        EXPECT_EQ(console.Count("WARNING: DXT texture format is not supported, decompressing texture\n"), 1);
        EXPECT_EQ(gl.Count("glCompressedTexImage2D"), 0);
    }
    std::vector<uint8_t> red;
    for (int pixel = 0; pixel < 16; ++pixel)
        red.insert(red.end(), {255, 0, 0, 255});
    EXPECT_EQ(ReadGLES11Texture(*m_Device, texture, 4, 4), red);

    // PVRTC: opaque white colours decode to white whatever the modulation.
    std::vector<uint8_t> pvrtc(CalculateImageSize(8, 8, kTexFormatPVRTC_RGBA4), 0);
    // The buffer consists of blocks of 8 bytes. The second half of each is filled and the first
    // half left at zero. The loop condition stops it from writing past the end.
    for (size_t block = 0; block + 8 <= pvrtc.size(); block += 8)
        std::fill(pvrtc.begin() + block + 4, pvrtc.begin() + block + 8, 0xFF);
    TestConsoleCapture console;
    GLCallRecorder gl;
    m_Device->UploadTexture2D(texture, kTexDim2D, pvrtc.data(), int(pvrtc.size()), 8, 8, kTexFormatPVRTC_RGBA4, 1, 0,
                              0, 0, 0);
    EXPECT_EQ(console.Count("WARNING: PVRTC texture format is not supported, decompressing texture\n"), 1);
    const std::vector<GLCallRecorder::Call> levels = gl.Find("glTexImage2D");
    ASSERT_EQ(levels.size(), 1u);
    // Arguments 2 and 7 of glTexImage2D are the internal format and the component type. Together
    // they show that decoded RGBA bytes were sent, not the compressed blocks.
    EXPECT_EQ(levels[0].args[2], GL_RGBA);
    EXPECT_EQ(levels[0].args[7], GL_UNSIGNED_BYTE);
    EXPECT_EQ(ReadGLES11Texture(*m_Device, texture, 8, 8), std::vector<uint8_t>(8 * 8 * 4, 255));
    m_Device->DeleteTexture(texture);
}

TEST_F(GLES11UploadTest, LevelsAboveTheMaximumSizeAreDropped)
{
    gGraphicsCaps.maxTextureSize = 1024;
    std::vector<uint8_t> pixels(CalculateMipChainSize(2048, 2048, kTexFormatAlpha8, 12), 0);
    const TextureID texture = m_Device->CreateTextureID();
    GLCallRecorder gl;
    m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), int(pixels.size()), 2048, 2048, kTexFormatAlpha8, 12,
                              0, 0, 0, 0);
    const std::vector<GLCallRecorder::Call> levels = gl.Find("glTexImage2D");
    // A 2048 texture has 12 levels, from 2048 down to 1. Level 0 exceeds the limit of 1024 and is
    // left out, so source level 1 becomes GL level 0 and the last is GL level 10, with 1024 >> 10
    // = 1. GL levels have to start at 0, so the rest are renumbered.
    ASSERT_EQ(levels.size(), 11u) << "source levels 1 to 11";
    for (size_t level = 0; level < levels.size(); ++level)
    {
        EXPECT_EQ(levels[level].args[1], double(level));
        EXPECT_EQ(levels[level].args[3], double(1024 >> level));
    }
    gl.Clear();
    // A skip of 2 on 256 x 256 with 9 levels: source levels 2 to 8 as GL levels 0 to 6.
    std::vector<uint8_t> small(CalculateMipChainSize(256, 256, kTexFormatAlpha8, 9), 0);
    m_Device->UploadTexture2D(texture, kTexDim2D, small.data(), int(small.size()), 256, 256, kTexFormatAlpha8, 9, 0, 2,
                              0, 0);
    const std::vector<GLCallRecorder::Call> skipped = gl.Find("glTexImage2D");
    // 9 - 2 = 7 levels remain. The first is 256 >> 2 = 64 wide, and the last is GL level 6, one
    // pixel wide.
    ASSERT_EQ(skipped.size(), 7u);
    EXPECT_EQ(skipped[0].args[3], 64);
    EXPECT_EQ(skipped[6].args[1], 6);
    m_Device->DeleteTexture(texture);
}

TEST_F(GLES11UploadTest, ARGBIsConvertedAndBGRAKeepsItsChannels)
{
    const TextureID texture = m_Device->CreateTextureID();
    // ARGB32 bytes A, R, G, B.
    const std::vector<uint8_t> argb = {255, 10, 20, 30, 128, 40, 50, 60};
    m_Device->UploadTexture2D(texture, kTexDim2D, argb.data(), 8, 2, 1, kTexFormatARGB32, 1, 0, 0, 0, 0);
    EXPECT_EQ(ReadGLES11Texture(*m_Device, texture, 2, 1), (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 128}));

    // The same two colours as above, with blue first. Naming BGRA as both internal and source
    // format lets GL take the bytes in that order, so the read-back equals that of the converted
    // ARGB data.
    const std::vector<uint8_t> bgra = {30, 20, 10, 255, 60, 50, 40, 128};
    GLCallRecorder gl;
    m_Device->UploadTexture2D(texture, kTexDim2D, bgra.data(), 8, 2, 1, kTexFormatBGRA32, 1, 0, 0, 0, 0);
    const std::vector<GLCallRecorder::Call> levels = gl.Find("glTexImage2D");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].args[2], GL_BGRA_EXT);
    EXPECT_EQ(levels[0].args[6], GL_BGRA_EXT);
    EXPECT_EQ(ReadGLES11Texture(*m_Device, texture, 2, 1), (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 128}));
    m_Device->DeleteTexture(texture);
}

TEST_F(GLES11UploadTest, ReadbackFillsImagesAndChecksTheirRegion)
{
    ClearTo(1, 0, 0, 1);
    std::vector<uint8_t> rgb(4 * 4 * 3, 0);
    ImageReference image(kTexFormatRGB24, 4, 4, 12, rgb.data());
    // Copies 2 x 2 pixels to position (1, 1) of the image. A row is 12 bytes and a pixel 3, so the
    // first one lands at byte 12 + 3 = 15, while the pixel at (0, 0) keeps its zeros.
    EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, 2, 2, 1, 1));
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin() + 12 + 3, rgb.begin() + 12 + 6), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 3), (std::vector<uint8_t>{0, 0, 0}));
    TestLogCapture log;
    // Four columns starting at column 1 would end at 5 in an image 4 wide. The next call has a
    // negative width. Both return false and log one error each.
    EXPECT_FALSE(m_Device->ReadbackImage(image, 0, 0, 4, 4, 1, 0));
    EXPECT_FALSE(m_Device->ReadbackImage(image, 0, 0, -1, 2, 0, 0));
    EXPECT_EQ(log.ErrorCount(), 2);

    std::vector<uint8_t> rgb565(4 * 2 * 2, 0);
    ImageReference narrow(kTexFormatRGB565, 4, 2, 8, rgb565.data());
    GLES11Overrides overrides;
    // The driver now names RGB with 5-6-5 shorts as its own read format, which is exactly the
    // layout of the narrow image. One glReadPixels with that pair is expected.
    overrides.SetInteger(GL_IMPLEMENTATION_COLOR_READ_FORMAT_OES, GL_RGB);
    overrides.SetInteger(GL_IMPLEMENTATION_COLOR_READ_TYPE_OES, GL_UNSIGNED_SHORT_5_6_5);
    GLCallRecorder gl;
    EXPECT_TRUE(m_Device->ReadbackImage(narrow, 0, 0, 4, 2, 0, 0));
    const std::vector<GLCallRecorder::Call> reads = gl.Find("glReadPixels");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].args[4], GL_RGB);
    EXPECT_EQ(reads[0].args[5], GL_UNSIGNED_SHORT_5_6_5);
}
