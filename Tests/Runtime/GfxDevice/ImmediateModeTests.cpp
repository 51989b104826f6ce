#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
struct Vertex { float x, y; };
}

class ImmediateModeTest : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        RasterState noCulling;
        noCulling.cullMode = kCullOff;
        m_Device->SetRasterState(m_Device->CreateRasterState(noCulling));
        ClearTo(0, 0, 0, 1);
    }

    void Draw(GfxPrimitiveType type, const std::vector<Vertex>& vertices)
    {
        m_Device->ImmediateBegin(type);
        for (const Vertex& v : vertices)
            m_Device->ImmediateVertex(v.x, v.y, 0.0f);
        m_Device->ImmediateEnd();
    }

    DeviceDepthState* LessOrEqualDepth(bool write)
    {
        DepthState state;
        state.depthFunc = kFuncLEqual;
        state.depthWrite = write ? 1 : 0;
        return m_Device->CreateDepthState(state);
    }

    void Square(float z, float r, float g, float b)
    {
        m_Device->ImmediateColor(r, g, b, 1);
        m_Device->ImmediateBegin(kPrimitiveQuads);
        m_Device->ImmediateVertex(-0.5f, -0.5f, z);
        m_Device->ImmediateVertex(0.5f, -0.5f, z);
        m_Device->ImmediateVertex(0.5f, 0.5f, z);
        m_Device->ImmediateVertex(-0.5f, 0.5f, z);
        m_Device->ImmediateEnd();
    }

    static bool DisablesTheDepthTest(const GLCallRecorder& gl)
    {
        bool disabled = false;
        for (const auto& call : gl.Find("glDisable"))
            disabled |= call.args[0] == GL_DEPTH_TEST;
        return disabled;
    }

    static constexpr Pixel kBlack = {0, 0, 0, 255};
    static constexpr Pixel kWhite = {255, 255, 255, 255};
    static constexpr Pixel kRed = {255, 0, 0, 255};
    static constexpr Pixel kGreen = {0, 255, 0, 255};
    static constexpr Pixel kBlue = {0, 0, 255, 255};
};

TEST_F(ImmediateModeTest, EachPrimitiveKindDraws)
{
    struct Case
    {
        GfxPrimitiveType type;
        std::vector<Vertex> vertices;
        Vertex inside, outside;
        int triangles;
        const char* what;
    };
    const Case cases[] = {
        {kPrimitiveTriangles, {{-1, -1}, {1, -1}, {-1, 1}}, {-0.5f, -0.5f}, {0.5f, 0.5f}, 1, "triangle, lower left"},
        {kPrimitiveTriangleStrip, {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}}, {0.4f, 0.4f},
         {0.8f, 0.8f}, 2, "strip of two triangles"},
        {kPrimitiveQuads, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0.5f, 0.5f}, {-0.5f, 0.5f}, 2, "quad, upper right"},
        {kPrimitiveLines, {{-1, 0.0f + 1.0f / kSize}, {1, 0.0f + 1.0f / kSize}}, {0.3f, 0.0f}, {0.3f, 0.5f}, 1,
         "horizontal line through row 32"},
    };
    for (const Case& c : cases)
    {
        ClearTo(0, 0, 0, 1);
        m_Device->ResetFrameStats();
        m_Device->ImmediateColor(1, 1, 1, 1);
        Draw(c.type, c.vertices);
        EXPECT_EQ(ReadAt(c.inside.x, c.inside.y), kWhite) << c.what;
        EXPECT_EQ(ReadAt(c.outside.x, c.outside.y), kBlack) << c.what;
        const GfxDeviceStats::Counters& stats = m_Device->GetFrameStats().counters;
        EXPECT_EQ(stats.drawCalls, 1) << c.what;
        EXPECT_EQ(stats.triangles, c.triangles) << c.what;
        EXPECT_EQ(stats.vertices, int(c.vertices.size())) << c.what;
    }
}

TEST_F(ImmediateModeTest, ColourComponentsAreClampedAndPacked)
{
    m_Device->ImmediateColor(1.5f, -0.2f, 0.5f, 1.0f);
    Draw(kPrimitiveQuads, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    EXPECT_EQ(ReadPixel(32, 32), (Pixel{255, 0, 127, 255}));
}

TEST_F(ImmediateModeTest, EndWithoutVerticesCallsNoGL)
{
    GLCallRecorder gl;
    m_Device->ImmediateBegin(kPrimitiveTriangles);
    m_Device->ImmediateEnd();
    EXPECT_TRUE(gl.GetCalls().empty());
}

TEST_F(ImmediateModeTest, LongBatchesAreSplitAtWholePrimitives)
{
    GLCallRecorder gl;
    std::vector<Vertex> triangleVertices(2100, Vertex{0, 0});
    Draw(kPrimitiveTriangles, triangleVertices);
    const std::vector<GLCallRecorder::Call> arrays = gl.Find("glDrawArrays");
    ASSERT_EQ(arrays.size(), 2u);
    EXPECT_EQ(arrays[0].args[2], 2046);
    EXPECT_EQ(arrays[1].args[2], 54);

    gl.Clear();
    std::vector<Vertex> quadVertices(2400, Vertex{0, 0});
    Draw(kPrimitiveQuads, quadVertices);
    const std::vector<GLCallRecorder::Call> elements = gl.Find("glDrawElements");
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].args[1], 511 * 6);
    EXPECT_EQ(elements[1].args[1], 89 * 6);
}

TEST_F(ImmediateModeTest, SplitStripKeepsItsJoiningTriangles)
{
    // 2042 vertices collapsed in one corner, then a square made of vertices 2042 to 2045. The
    // batch is flushed when vertex 2044 arrives: the square lies across the split.
    std::vector<Vertex> strip(2042, Vertex{-0.5f, -0.5f});
    strip.insert(strip.end(), {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}});
    m_Device->ImmediateColor(1, 1, 1, 1);
    GLCallRecorder gl;
    Draw(kPrimitiveTriangleStrip, strip);
    const std::vector<GLCallRecorder::Call> draws = gl.Find("glDrawArrays");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args[2], 2044);
    EXPECT_EQ(draws[1].args[2], 4) << "the second batch starts from the last two vertices";
    EXPECT_EQ(ReadPixel(32, 32), kWhite);
    EXPECT_EQ(ReadPixel(20, 40), kWhite);
}

TEST_F(ImmediateModeTest, PartialQuadIsNotDrawn)
{
    GLCallRecorder gl;
    Draw(kPrimitiveQuads, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, -1}, {0, -1}});
    const std::vector<GLCallRecorder::Call> elements = gl.Find("glDrawElements");
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].args[1], 6) << "only indices of whole quads";
    EXPECT_EQ(ReadAt(-0.5f, -0.9f), kBlack);
}

TEST_F(ImmediateModeTest, QuadIndexBufferIsMadeOnceUntilInvalidated)
{
    GLCallRecorder gl;
    const std::vector<Vertex> quad = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Draw(kPrimitiveQuads, quad);
    Draw(kPrimitiveQuads, quad);
    auto indexUploads = [&] {
        int count = 0;
        for (const GLCallRecorder::Call& call : gl.Find("glBufferData"))
            count += call.args[0] == GL_ELEMENT_ARRAY_BUFFER;
        return count;
    };
    EXPECT_EQ(indexUploads(), 1);
    EXPECT_EQ(gl.Find("glBufferData")[0].args[1], 1024 * 6 * 2) << "1024 quads of indices";

    m_Device->InvalidateState();
    EXPECT_EQ(gl.Count("glDeleteBuffers"), 1);
    m_Device->UseGLProgram(m_Program);
    Draw(kPrimitiveQuads, quad);
    EXPECT_EQ(indexUploads(), 2);
}

TEST_F(ImmediateModeTest, TexCoordUnitsAreChecked)
{
    TestLogCapture log;
    m_Device->ImmediateTexCoord(8, 1, 2, 3);
    m_Device->ImmediateTexCoord(-1, 1, 2, 3);
    EXPECT_TRUE(log.Contains("Invalid unit for texcoord"));
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(ImmediateModeTest, ImmediateShapes)
{
    m_Device->ImmediateColor(1, 1, 1, 1);
    DrawImmediateShape(*m_Device, 0, 0, 0, 0.5f, kImmediateShapeCube);
    EXPECT_EQ(ReadAt(0.25f, -0.25f), kWhite);
    EXPECT_EQ(ReadAt(0.75f, 0.0f), kBlack) << "outside the half-size";

    ClearTo(0, 0, 0, 1);
    DrawImmediateShape(*m_Device, 0, 0, 0, 0.5f, kImmediateShapeDodecahedron);
    EXPECT_EQ(ReadAt(0.0f, 0.0f), kWhite);
    EXPECT_EQ(ReadAt(0.9f, 0.9f), kBlack);

    TestLogCapture log;
    GLCallRecorder gl;
    DrawImmediateShape(*m_Device, 0, 0, 0, 0.5f, 2);
    EXPECT_TRUE(log.Contains("Unknown ImmediateShape"));
    EXPECT_TRUE(gl.GetCalls().empty());
}

TEST_F(ImmediateModeTest, ClientMemoryOnTileBasedGPUs)
{
    gGraphicsCaps.useClientMemoryForDynamicGeometry = true;
    GLCallRecorder gl;
    m_Device->ImmediateColor(1, 1, 1, 1);
    Draw(kPrimitiveTriangles, {{-1, -1}, {1, -1}, {-1, 1}});
    EXPECT_EQ(gl.Count("glBufferData"), 0) << "vertices come straight from client memory";
    EXPECT_EQ(ReadAt(-0.5f, -0.5f), kWhite);
}

// While the whole depth holds its clear to the far plane, a draw testing less-or-equal without
// writing passes everywhere: the test is left out (no depth reads). A draw that writes depth ends
// that, so a later farther draw is hidden again; a scissored clear never starts it.
TEST_F(ImmediateModeTest, TheDepthTestIsLeftOutOnlyWhileTheDepthHoldsItsClear)
{
    DeviceDepthState* testOnly = LessOrEqualDepth(false);
    DeviceDepthState* testAndWrite = LessOrEqualDepth(true);

    m_Device->DisableScissor();
    ClearTo(0, 0, 0, 1);
    m_Device->SetDepthState(testOnly);
    GLCallRecorder gl;
    Square(0.9f, 0, 0, 1);
    EXPECT_TRUE(DisablesTheDepthTest(gl)) << "the test left out over the cleared depth";
    EXPECT_EQ(ReadAt(0, 0), kBlue);

    m_Device->SetDepthState(testAndWrite);
    Square(-0.5f, 1, 0, 0);
    m_Device->SetDepthState(testOnly);
    gl.Clear();
    Square(0.5f, 0, 1, 0);
    EXPECT_FALSE(DisablesTheDepthTest(gl)) << "the test kept once a draw wrote depth";
    EXPECT_EQ(ReadAt(0, 0), kRed) << "the farther square hidden";

    // A scissored clear of the depth: the rest may hold what was written.
    m_Device->SetScissorRect(0, 0, kSize / 4, kSize / 4);
    ClearTo(0, 0, 0, 1);
    m_Device->DisableScissor();
    m_Device->SetDepthState(testOnly);
    Square(0.5f, 0, 1, 0);
    EXPECT_EQ(ReadAt(0, 0), kRed) << "still hidden outside the scissored clear";

    // A draw with no depth state keeps what the last one set, here a writing test.
    ClearTo(0, 0, 0, 1);
    m_Device->SetDepthState(testAndWrite);
    m_Device->SetDepthState(nullptr);
    Square(-0.5f, 1, 0, 0);
    m_Device->SetDepthState(testOnly);
    Square(0.5f, 0, 1, 0);
    EXPECT_EQ(ReadAt(0, 0), kRed) << "hidden behind the depth a draw without a depth state wrote";
}

// Before any scissor call (at the start, after the state is invalidated) the device's mirror does not
// know GL's scissor: a full clear holds the depth when GL's scissor is off, and not when it is on.
TEST_F(ImmediateModeTest, AClearBeforeAnyScissorCallHoldsTheDepthOnlyWhenGLsScissorIsOff)
{
    DeviceDepthState* testOnly = LessOrEqualDepth(false);
    DeviceDepthState* testAndWrite = LessOrEqualDepth(true);

    gGL.glDisable(GL_SCISSOR_TEST);
    m_Device->InvalidateState();
    ClearTo(0, 0, 0, 1);
    m_Device->SetDepthState(testOnly);
    GLCallRecorder gl;
    Square(0.9f, 0, 0, 1);
    EXPECT_TRUE(DisablesTheDepthTest(gl)) << "the test left out over the cleared depth";
    EXPECT_EQ(ReadAt(0, 0), kBlue);

    // The depth written near, then a clear that GL scissors to a corner the mirror does not know of.
    m_Device->SetDepthState(testAndWrite);
    Square(-0.5f, 1, 0, 0);
    gGL.glEnable(GL_SCISSOR_TEST);
    gGL.glScissor(0, 0, kSize / 4, kSize / 4);
    m_Device->InvalidateState();
    ClearTo(0, 0, 0, 1);
    gGL.glDisable(GL_SCISSOR_TEST);
    m_Device->SetDepthState(testOnly);
    gl.Clear();
    Square(0.5f, 0, 1, 0);
    EXPECT_FALSE(DisablesTheDepthTest(gl)) << "the test kept after a scissored clear";
    EXPECT_EQ(ReadAt(0, 0), kRed) << "the farther square hidden outside the scissored clear";
}

// A camera clears its rectangle with the scissor on it (even the whole surface) and draws into it as
// its viewport, unscissored: the depth holds its clear for a draw whose viewport or scissor lies in
// that rectangle, not for one reaching past it.
TEST_F(ImmediateModeTest, AScissoredClearHoldsTheDepthForDrawsInsideItsRectangle)
{
    DeviceDepthState* testOnly = LessOrEqualDepth(false);
    DeviceDepthState* testAndWrite = LessOrEqualDepth(true);

    m_Device->DisableScissor();
    m_Device->SetDepthState(testAndWrite);
    Square(-0.5f, 1, 0, 0);
    m_Device->SetScissorRect(0, 0, kSize, kSize);
    ClearTo(0, 0, 0, 1);
    m_Device->DisableScissor();
    m_Device->SetDepthState(testOnly);
    GLCallRecorder gl;
    Square(0.9f, 0, 0, 1);
    EXPECT_TRUE(DisablesTheDepthTest(gl)) << "left out after a clear scissored to the whole surface";
    EXPECT_EQ(ReadAt(0, 0), kBlue);

    // The depth written near, then the left half cleared: the right half still holds the red's depth.
    m_Device->SetDepthState(testAndWrite);
    Square(-0.5f, 1, 0, 0);
    m_Device->SetScissorRect(0, 0, kSize / 2, kSize);
    ClearTo(0, 0, 0, 1);
    m_Device->DisableScissor();
    m_Device->SetDepthState(testOnly);
    gl.Clear();
    Square(0.5f, 0, 1, 0);
    EXPECT_FALSE(DisablesTheDepthTest(gl)) << "kept for a viewport reaching past the cleared half";
    EXPECT_EQ(ReadAt(0.25f, 0), kRed) << "the farther square hidden where the clear did not reach";
    EXPECT_EQ(ReadAt(-0.25f, 0), kGreen);

    // Drawn into the cleared half by its viewport, then by a scissor inside it.
    m_Device->SetViewport(0, 0, kSize / 2, kSize);
    gl.Clear();
    Square(0.5f, 0, 0, 1);
    EXPECT_TRUE(DisablesTheDepthTest(gl)) << "left out for a viewport inside the cleared half";
    EXPECT_EQ(ReadAt(-0.5f, 0), kBlue);
    m_Device->SetViewport(0, 0, kSize, kSize);
    m_Device->SetDepthState(testAndWrite);
    m_Device->SetDepthState(testOnly);
    m_Device->SetScissorRect(0, 0, kSize / 4, kSize);
    gl.Clear();
    Square(0.5f, 1, 0, 0);
    EXPECT_TRUE(DisablesTheDepthTest(gl)) << "left out for a scissor inside the cleared half";
    m_Device->DisableScissor();
}

// A clear of depth and stencil alone (a camera drawing over another's picture) is held until a draw
// may read or write the depth: draws that leave the test out over it never need it, and a clear of
// the same buffers over its rectangle makes it needless. Made, it clears with its own scissor.
TEST_F(ImmediateModeTest, ADepthClearIsHeldUntilADrawMayUseTheDepth)
{
    DeviceDepthState* testOnly = LessOrEqualDepth(false);
    DeviceDepthState* testAndWrite = LessOrEqualDepth(true);
    const float black[4] = {0, 0, 0, 1};
    const auto clears = [](const GLCallRecorder& gl) { return gl.Count("glClear"); };

    m_Device->DisableScissor();
    m_Device->SetDepthState(testAndWrite);
    Square(-0.5f, 1, 0, 0);
    m_Device->SetScissorRect(0, 0, kSize, kSize);
    GLCallRecorder gl;
    m_Device->Clear(kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);
    m_Device->DisableScissor();
    m_Device->SetDepthState(testOnly);
    Square(0.5f, 0, 1, 0);
    EXPECT_EQ(clears(gl), 0) << "held over a draw that leaves the test out";
    EXPECT_TRUE(DisablesTheDepthTest(gl));
    EXPECT_EQ(ReadAt(0, 0), kGreen);

    // A writing draw: the clear first, so the red's near depth no longer hides a farther square.
    gl.Clear();
    m_Device->SetDepthState(testAndWrite);
    Square(0.9f, 0, 0, 1);
    ASSERT_EQ(clears(gl), 1) << "made before a draw writing depth";
    const std::vector<GLCallRecorder::Call>& calls = gl.GetCalls();
    const auto position = [&](const char* name) {
        return std::find_if(calls.begin(), calls.end(), [&](const auto& call) { return call.name == name; }) - calls.begin();
    };
    EXPECT_LT(position("glClear"), position("glDrawElements")) << "the clear before the draw";
    EXPECT_EQ(ReadAt(0, 0), kBlue);
    m_Device->SetDepthState(testOnly);
    gl.Clear();
    Square(0.95f, 1, 1, 1);
    EXPECT_FALSE(DisablesTheDepthTest(gl)) << "the depth the blue wrote is tested";
    EXPECT_EQ(ReadAt(0, 0), kBlue);

    // Held over the left half, then a draw testing the depth over the whole surface: cleared only
    // where the held clear's scissor was.
    m_Device->SetDepthState(testAndWrite);
    Square(-0.5f, 1, 0, 0);
    m_Device->SetScissorRect(0, 0, kSize / 2, kSize);
    gl.Clear();
    m_Device->Clear(kGfxClearDepth, black, 1.0f, 0);
    m_Device->DisableScissor();
    EXPECT_EQ(clears(gl), 0);
    m_Device->SetDepthState(testOnly);
    m_Device->ImmediateColor(0, 1, 0, 1);
    Draw(kPrimitiveQuads, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    EXPECT_EQ(clears(gl), 1);
    EXPECT_EQ(ReadAt(-0.25f, 0), kGreen) << "drawn where the clear reached";
    EXPECT_EQ(ReadAt(0.25f, 0), kRed) << "hidden where it did not";
    EXPECT_EQ(ReadAt(0.75f, 0), kGreen) << "the draw's own scissor put back after the clear";
    GLboolean writesDepth = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writesDepth);
    EXPECT_EQ(writesDepth, GL_FALSE) << "the draw's depth state put back after the clear";

    // A clear of colour and depth over the held one's rectangle: the held clear is never made.
    m_Device->Clear(kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);
    gl.Clear();
    ClearTo(0, 0, 0, 1);
    EXPECT_EQ(clears(gl), 1);
    m_Device->SetDepthState(testAndWrite);
    Square(0.5f, 0, 1, 0);
    EXPECT_EQ(clears(gl), 1);
    EXPECT_EQ(ReadAt(0, 0), kGreen);
}
