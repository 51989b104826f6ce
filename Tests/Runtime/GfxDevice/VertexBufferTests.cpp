/*
 * Tests vertex buffers at three levels: the CPU copy alone, static and dynamic buffers drawn by a
 * GLES 2 device, and the dynamic buffer that lends out chunks of memory. The drawing tests upload
 * coloured squares, draw index ranges and read pixels back; others count recorded GL calls or look
 * for a logged message. Several tests rebuild the device under another renderer string, because
 * that string changes where dynamic data is kept. A chunk goes through a fixed order: get, fill,
 * release with the real counts, draw.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
// The CPU copy of a buffer, without any GL.
class PackingVBO : public BufferedVBO
{
public:
    // Keeps the verdict of BufferAllVertexData so a test can tell a refused upload from an
    // accepted one; UploadVertices itself returns nothing.
    void UploadVertices(const VertexBufferData& data) override { accepted = BufferAllVertexData(data); }
    void UploadIndices(const IndexBufferData&) override {}
    void Draw(const ChannelAssigns&, uint32_t, int, int, int, int) override {}
    void DrawWithIndices(const ChannelAssigns&, const uint16_t*, int, int, int, int, int) override {}
    bool IsVertexBufferLost() const override { return false; }
    // Byte offset inside the CPU copy, not in the caller's data: a stream at byte 100 of the
    // source can sit at 48 here.
    uint32_t StreamOffset(int stream) const { return m_BufferedStreams[stream].offset; }
    bool accepted = false;
};

// Alpha is 255 because the tests clear with ClearTo(0, 0, 0, 1), so an untouched pixel reads back
// as opaque black.
constexpr Pixel kBlack = {0, 0, 0, 255};
constexpr Pixel kWhite = {255, 255, 255, 255};
constexpr Pixel kRed = {255, 0, 0, 255};
}

TEST(BufferedVBOTest, StreamsArePackedOnSixteenByteBoundaries)
{
    struct Case
    {
        int vertexCount;
        int strides[2]; // stride 0: stream unused
        // The allocation is 16 bytes larger than the used size in both cases: 208 + 16 = 224 and
        // 64 + 16 = 80.
        size_t used, allocated;
        uint32_t secondOffset;
    };
    const Case cases[] = {
        {10, {20, 0}, 208, 224, 0}, // 200 raised to a multiple of 16
        {3, {12, 4}, 64, 80, 48},   // 36 → 48, then 12 → 16
    };
    for (const Case& c : cases)
    {
        // Neighbouring bytes differ by 7 modulo 256, so a stream copied from the wrong offset does
        // not compare equal to the right one.
        std::vector<uint8_t> source(1024);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = uint8_t(i * 7);
        VertexBufferData data;
        data.streams[0] = {kShaderChannelsVertex, 0, 0, uint8_t(c.strides[0]), 0};
        // The second stream starts at byte 100, well past the 36 bytes of the first. The gap must
        // vanish in the copy, where the stream moves to offset 48.
        if (c.strides[1])
            data.streams[1] = {kShaderChannelsColor, 100, 0, uint8_t(c.strides[1]), 0};
        data.buffer = source.data();
        data.bufferSize = source.size();
        data.vertexCount = c.vertexCount;

        PackingVBO vbo;
        vbo.UploadVertices(data);
        ASSERT_TRUE(vbo.accepted);
        EXPECT_EQ(vbo.GetVertexDataSize(), c.used);
        EXPECT_EQ(vbo.GetRuntimeMemorySize(), int(c.allocated));
        EXPECT_EQ(vbo.StreamOffset(0), 0u);
        const uint8_t* copy = vbo.GetVertexData();
        EXPECT_EQ(std::memcmp(copy, source.data(), size_t(c.vertexCount) * c.strides[0]), 0);
        if (c.strides[1])
        {
            EXPECT_EQ(vbo.StreamOffset(1), c.secondOffset);
            EXPECT_EQ(std::memcmp(copy + c.secondOffset, source.data() + 100, size_t(c.vertexCount) * c.strides[1]), 0);
        }
        // Uploads the same data again: the pointer taken before must still be the buffer's copy,
        // so an upload of unchanged size may not reallocate.
        vbo.UploadVertices(data);
        EXPECT_EQ(vbo.GetVertexData(), copy) << "the same size reuses the allocation";
    }
}

TEST(BufferedVBOTest, StreamPastTheCallersDataIsRefused)
{
    // Nine vertices of 12 bytes need 108 bytes and the source has 100; eight (96 bytes) would fit.
    // A refused upload into a new buffer leaves it without a copy, hence the null pointer below.
    std::vector<uint8_t> source(100);
    VertexBufferData data;
    data.streams[0] = {kShaderChannelsVertex, 0, 0, 12, 0};
    data.buffer = source.data();
    data.bufferSize = source.size();
    data.vertexCount = 9; // 108 bytes
    TestLogCapture log;
    PackingVBO vbo;
    vbo.UploadVertices(data);
    EXPECT_FALSE(vbo.accepted);
    EXPECT_TRUE(log.Contains("Vertex stream reaches past the vertex data"));
    EXPECT_EQ(vbo.GetVertexData(), nullptr);
}

TEST(BufferedVBOTest, OnlyDynamicStreamsLock)
{
    std::vector<uint8_t> source(120);
    VertexBufferData data;
    data.streams[0] = {kShaderChannelsVertex, 0, 0, 12, 0};
    data.buffer = source.data();
    data.bufferSize = source.size();
    data.vertexCount = 10;
    PackingVBO vbo;
    vbo.UploadVertices(data);
    VertexStreamData stream;
    // The stream has not been marked dynamic yet, so the lock fails and must not leave the stream
    // marked as locked. Changing the usage after the upload is enough to make the next lock
    // succeed, without uploading again.
    EXPECT_FALSE(vbo.LockVertexStream(stream, 0));
    EXPECT_FALSE(vbo.IsVertexStreamLocked(0));
    vbo.SetVertexStreamUsage(0, kStreamModeDynamic);
    ASSERT_TRUE(vbo.LockVertexStream(stream, 0));
    EXPECT_TRUE(vbo.IsVertexStreamLocked(0));
    // With no GL behind it, the lock hands out the CPU copy itself, so writes through the pointer
    // change the buffer's data directly.
    EXPECT_EQ(stream.buffer, vbo.GetVertexData());
    EXPECT_EQ(stream.stride, 12);
    EXPECT_EQ(stream.vertexCount, 10);
    vbo.UnlockVertexStream(0);
    EXPECT_FALSE(vbo.IsVertexStreamLocked(0));
}

TEST(VertexLayoutTest, QuadsToTrianglesAndChunkStrides)
{
    const uint16_t quads[8] = {4, 5, 6, 7, 8, 9, 10, 11};
    uint16_t triangles[12] = {};
    // The last argument is a size in bytes. A quad becomes six 16-bit indices, 12 bytes, so two
    // quads need 24 and 20 leave room for one. The return value points just past the last index
    // written, which is how a caller learns how much was converted.
    EXPECT_EQ(QuadsToTriangles(quads, 2, triangles, 20), triangles + 6) << "20 bytes hold one quad";
    EXPECT_EQ(std::vector<uint16_t>(triangles, triangles + 6), (std::vector<uint16_t>{4, 5, 6, 4, 6, 7}));

    struct Case
    {
        uint32_t mask;
        int stride;
    };
    // Position and colour take 16 bytes together and the first texture coordinate adds 8, giving
    // 24; an empty mask gives stride 0.
    const Case cases[] = {{kShaderChannelsVertex | kShaderChannelsColor | kShaderChannelsTexCoord0, 24},
                          {kShaderChannelsVertex | kShaderChannelsColor, 16},
                          {kShaderChannelsAll, 60},
                          {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GetDefaultVertexStride(c.mask), c.stride) << c.mask;
}

// Fixture for tests that draw on a real device. Coordinates passed to MakeSquare and ReadAt share
// the -1 to 1 range of clip space, so (-0.5, -0.5) lies inside the lower left square and (0, 0) in
// the gap between the two.
class GLES2VBOTest : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        // The base class must run first, since DisableCulling needs m_Device.
        GLES20DeviceTest::SetUp();
        DisableCulling();
    }

    // The raster state belongs to one device, so a test has to call this again after
    // RecreateDevice or a lost context. With culling off, the squares show whatever their winding.
    void DisableCulling()
    {
        RasterState noCulling;
        noCulling.cullMode = kCullOff;
        m_Device->SetRasterState(m_Device->CreateRasterState(noCulling));
    }

    // Two squares: white in the lower left, red in the upper right; indices as triangles and
    // as quads.
    void UploadTwoSquares(VBO& vbo)
    {
        // Stored in members so the data outlives this call: it can be uploaded again later, and it
        // is still there for a buffer that uses its source vertices.
        m_Vertices = MakeSquare(-0.9f, -0.9f, -0.1f, -0.1f, kOpaqueWhite);
        const std::vector<ColorVertex> second = MakeSquare(0.1f, 0.1f, 0.9f, 0.9f, kOpaqueRed);
        m_Vertices.insert(m_Vertices.end(), second.begin(), second.end());
        vbo.UploadVertices(MakeColorVertexData(m_Vertices));
        // Twenty indices, 40 bytes. The triangles fill bytes 0 to 23, with the second square
        // starting at index 6, byte 12; the quads fill bytes 24 to 39. The draw calls in the tests
        // depend on these offsets.
        m_Indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, /* quads: */ 0, 1, 2, 3, 4, 5, 6, 7};
        // The last value is a mask with one bit per topology that the index data will be drawn
        // with; here both bits are set because the array holds both kinds.
        vbo.UploadIndices({m_Indices.data(), int(m_Indices.size()), 1u << kPrimitiveTriangles | 1u << kPrimitiveQuads});
    }

    std::vector<ColorVertex> m_Vertices;
    std::vector<uint16_t> m_Indices;
};

TEST_F(GLES2VBOTest, DrawsSubmeshRangesOnEveryGPUKind)
{
    struct Case
    {
        const char* renderer; // null: the driver's own
        bool dynamic;
    };
    // The eight vertices take 128 bytes, so the dynamic PowerVR case draws from client memory,
    // while the static one on the same GPU shows that the renderer name alone does not change the
    // picture.
    const Case cases[] = {{nullptr, false}, {nullptr, true}, {"PowerVR SGX 543", true}, {"PowerVR SGX 543", false}};
    for (const Case& c : cases)
    {
        // The override has to be in place before RecreateDevice so that the new device sees the
        // name, and it lasts for one pass of the loop.
        GLOverrides overrides;
        if (c.renderer)
            overrides.SetString(GL_RENDERER, c.renderer);
        RecreateDevice();
        DisableCulling();
        const ChannelAssigns channels = MakePositionColorChannels();
        VBO* vbo = m_Device->CreateVBO();
        // The usage is set before the upload, because the upload decides from it how the data is
        // stored.
        if (c.dynamic)
            vbo->SetVertexStreamUsage(0, kStreamModeDynamic);
        UploadTwoSquares(*vbo);
        const char* what = c.renderer ? c.renderer : "driver";

        ClearTo(0, 0, 0, 1);
        // The start is in bytes and the count in indices: byte 12 is index 6, so 4, 5, 6, 4, 6, 7
        // are drawn. The last two arguments name the vertices they touch, four from vertex 4 on.
        vbo->Draw(channels, 6 * 2, 6, kPrimitiveTriangles, 4, 4);
        EXPECT_EQ(ReadAt(0.5f, 0.5f), kRed) << what;
        EXPECT_EQ(ReadAt(-0.5f, -0.5f), kBlack) << what << ": only the second submesh";

        ClearTo(0, 0, 0, 1);
        // Clears the counters after the first draw, so the numbers below belong to the quad draw
        // alone.
        m_Device->ResetFrameStats();
        // Byte 24 is index 12, the first quad index. Eight indices make two quads, which become
        // four triangles over the same eight vertices.
        vbo->Draw(channels, 12 * 2, 8, kPrimitiveQuads, 0, 8);
        EXPECT_EQ(ReadAt(-0.5f, -0.5f), kWhite) << what;
        EXPECT_EQ(ReadAt(0.5f, 0.5f), kRed) << what;
        EXPECT_EQ(ReadAt(0.0f, 0.0f), kBlack) << what;
        const GfxDeviceStats::Counters& stats = m_Device->GetFrameStats().counters;
        EXPECT_EQ(stats.drawCalls, 1) << what;
        EXPECT_EQ(stats.triangles, 4) << what << ": 8 quad indices are 12 triangle indices";
        EXPECT_EQ(stats.vertices, 8) << what;
        m_Device->DeleteVBO(vbo);
    }
}

TEST_F(GLES2VBOTest, TriangleStripsDrawAsStrips)
{
    // Four strip indices cover the whole square; drawn as a triangle list they would cover
    // only the lower-left half.
    const ChannelAssigns channels = MakePositionColorChannels();
    VBO* vbo = m_Device->CreateVBO();
    m_Vertices = MakeSquare(-0.9f, -0.9f, 0.9f, 0.9f, kOpaqueWhite);
    vbo->UploadVertices(MakeColorVertexData(m_Vertices));
    // Corners run around the square, so the strip order 0, 1, 3, 2 gives the triangles 0, 1, 3 and
    // 1, 3, 2. The two pixels read below lie one in each triangle.
    m_Indices = {0, 1, 3, 2};
    vbo->UploadIndices({m_Indices.data(), int(m_Indices.size()), 1u << kPrimitiveTriangleStrip});
    // Runs the strip once from the buffer's uploaded indices and once from an array passed with
    // the draw, since the two calls take separate paths to the same picture.
    for (bool ownIndices : {false, true})
    {
        ClearTo(0, 0, 0, 1);
        if (ownIndices)
            vbo->DrawWithIndices(channels, m_Indices.data(), 4, kPrimitiveTriangleStrip, 0, 4, 4);
        else
            vbo->Draw(channels, 0, 4, kPrimitiveTriangleStrip, 0, 4);
        EXPECT_EQ(ReadAt(-0.5f, -0.5f), kWhite) << "own indices " << ownIndices;
        EXPECT_EQ(ReadAt(0.5f, 0.5f), kWhite) << "own indices " << ownIndices;
    }
    m_Device->DeleteVBO(vbo);
}

TEST_F(GLES2VBOTest, RangesOutsideTheIndicesAreRefused)
{
    const ChannelAssigns channels = MakePositionColorChannels();
    VBO* vbo = m_Device->CreateVBO();
    UploadTwoSquares(*vbo);
    struct Case
    {
        uint32_t firstByte;
        int count;
        int topology;
    };
    // The buffer holds 20 indices, 40 bytes. Twelve indices from byte 24 would end at 48.
    // 0xFFFFFFF0 is -16 when read as a signed number, and -16 + 12 lies below 40, so a signed
    // comparison would let it through. Byte 3 is inside the range but splits a 16-bit index.
    const Case cases[] = {{12 * 2, 12, kPrimitiveTriangles}, // 4 indices past the end
                          {40, 4, kPrimitiveQuads},          // starts at the end
                          {0xFFFFFFF0u, 6, kPrimitiveTriangles},
                          {3, 3, kPrimitiveTriangles}};      // not on an index
    for (const Case& c : cases)
    {
        // A new log and recorder for each case keep an earlier refusal from satisfying a later
        // one.
        TestLogCapture log;
        GLCallRecorder gl;
        vbo->Draw(channels, c.firstByte, c.count, c.topology, 0, 8);
        EXPECT_EQ(gl.Count("glDrawElements"), 0) << c.firstByte;
        EXPECT_TRUE(log.Contains("Draw range is outside the vertex buffer's indices")) << c.firstByte;
    }
    m_Device->DeleteVBO(vbo);
}

TEST_F(GLES2VBOTest, VertexArraysAreReusedForTheSameChannels)
{
    if (!gGraphicsCaps.hasVertexArrayObject)
        GTEST_SKIP() << "the driver has no vertex array objects";
    const ChannelAssigns channels = MakePositionColorChannels();
    VBO* vbo = m_Device->CreateVBO();
    UploadTwoSquares(*vbo);
    {
        // The recorder covers just these two draws. The first one creates a vertex array and
        // records both attributes in it; the second binds it again. Without reuse the counts would
        // be 2 and 4.
        GLCallRecorder gl;
        vbo->Draw(channels, 0, 12, kPrimitiveTriangles, 0, 8);
        vbo->Draw(channels, 0, 12, kPrimitiveTriangles, 0, 8);
        EXPECT_EQ(gl.Count("glGenVertexArraysOES"), 1);
        EXPECT_EQ(gl.Count("glVertexAttribPointer"), 2) << "position and colour, recorded once";
    }
    // Draws once more and reads pixels, because matching call counts would not show that the
    // reused vertex array still points at the right data.
    ClearTo(0, 0, 0, 1);
    vbo->Draw(channels, 0, 12, kPrimitiveTriangles, 0, 8);
    EXPECT_EQ(ReadAt(-0.5f, -0.5f), kWhite);
    EXPECT_EQ(ReadAt(0.5f, 0.5f), kRed);
    m_Device->DeleteVBO(vbo);
}

// Fixture for the device's shared dynamic buffer, which lends memory instead of taking an upload.
class DynamicVBOTest : public GLES2VBOTest
{
protected:
    // Writes the squares into a chunk of the dynamic buffer.
    bool FillChunk(DynamicVBO& dynamicVBO, const std::vector<ColorVertex>& vertices, int renderMode,
                   const std::vector<uint16_t>& indices, int maxVertices, int maxIndices)
    {
        // Both pointers start as null; a chunk in a mode without indices may come back without
        // index memory, which the copy below checks for.
        void* vertexMemory = nullptr;
        void* indexMemory = nullptr;
        if (!dynamicVBO.GetChunk(kShaderChannelsVertex | kShaderChannelsColor, maxVertices, maxIndices, renderMode,
                                 &vertexMemory, &indexMemory))
            return false;
        // ColorVertex must match the layout the channel mask asks for, 16 bytes of position and
        // colour. The copy is as long as the vectors, so maxVertices and maxIndices must be at
        // least their sizes. On success the chunk is still lent out, and the caller has to release
        // it.
        std::memcpy(vertexMemory, vertices.data(), vertices.size() * sizeof(ColorVertex));
        if (indexMemory && !indices.empty())
            std::memcpy(indexMemory, indices.data(), indices.size() * sizeof(uint16_t));
        return true;
    }
};

TEST_F(DynamicVBOTest, ChunksDrawInEachRenderMode)
{
    std::vector<ColorVertex> squares = MakeSquare(-0.9f, -0.9f, -0.1f, -0.1f, kOpaqueWhite);
    const std::vector<ColorVertex> second = MakeSquare(0.1f, 0.1f, 0.9f, 0.9f, kOpaqueRed);
    squares.insert(squares.end(), second.begin(), second.end());
    // The strip case needs its corners in strip order, so vertices 3 and 2 are swapped here; the
    // indexed strip can then simply count 0, 1, 2, 3.
    const std::vector<ColorVertex> strip = {squares[0], squares[1], squares[3], squares[2]};
    struct Case
    {
        const char* renderer;
        int renderMode;
        std::vector<ColorVertex> vertices;
        std::vector<uint16_t> indices;
        bool secondSquare;
        int triangles;
    };
    // The second Mali case indexes just the red square, so the white one must stay out of the
    // picture. Strips of four vertices make two triangles.
    const Case cases[] = {
        {nullptr, kDrawQuads, squares, {}, true, 4},
        {"Mali-400 MP", kDrawQuads, squares, {}, true, 4},
        {nullptr, kDrawIndexedTriangles, squares, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, true, 4},
        {"Mali-400 MP", kDrawIndexedTriangles, squares, {4, 5, 6, 4, 6, 7}, true, 2},
        {nullptr, kDrawTriangleStrip, strip, {}, false, 2},
        {nullptr, kDrawIndexedTriangleStrip, strip, {0, 1, 2, 3}, false, 2},
    };
    for (const Case& c : cases)
    {
        GLOverrides overrides;
        if (c.renderer)
            overrides.SetString(GL_RENDERER, c.renderer);
        RecreateDevice();
        DisableCulling();
        // Fetched after RecreateDevice, because the dynamic buffer belongs to the device that made
        // it.
        DynamicVBO& dynamicVBO = *m_Device->GetDynamicVBO();
        ClearTo(0, 0, 0, 1);
        m_Device->ResetFrameStats();
        // Asks for room for 8 vertices and 12 indices in every case, though the strips fill four
        // vertices. ReleaseChunk then passes the real counts, and those decide what is drawn.
        ASSERT_TRUE(FillChunk(dynamicVBO, c.vertices, c.renderMode, c.indices, 8, 12));
        dynamicVBO.ReleaseChunk(int(c.vertices.size()), int(c.indices.size()));
        dynamicVBO.DrawChunk(MakePositionColorChannels());
        const std::string what = std::string(c.renderer ? c.renderer : "driver") + " mode " +
                                 std::to_string(c.renderMode) + " indices " + std::to_string(c.indices.size());
        // Six indices mark the one case that leaves out the white square, so its pixel keeps the
        // clear colour.
        EXPECT_EQ(ReadAt(-0.5f, -0.5f), c.indices.size() == 6 ? kBlack : kWhite) << what;
        EXPECT_EQ(ReadAt(0.5f, 0.5f), c.secondSquare ? kRed : kBlack) << what;
        EXPECT_EQ(m_Device->GetFrameStats().counters.triangles, c.triangles) << what;
    }
}

TEST_F(DynamicVBOTest, ReleasedCountsDecideWhatIsDrawn)
{
    DynamicVBO& dynamicVBO = *m_Device->GetDynamicVBO();
    const std::vector<ColorVertex> square = MakeSquare(-1, -1, 1, 1, kOpaqueWhite);
    struct Case
    {
        int renderMode;
        int vertices, indices;
        bool logged;
        const char* what;
    };
    // Every chunk is lent with room for 4 vertices and 6 indices and filled with a valid square,
    // so the released counts alone make the difference. Five vertices or seven indices exceed the
    // loan and are logged; the empty draws are skipped silently.
    const Case cases[] = {
        {kDrawQuads, 0, 0, false, "no vertices"},
        {kDrawIndexedTriangles, 4, 0, false, "indexed without indices"},
        {kDrawQuads, 5, 0, true, "more vertices than lent"},
        {kDrawIndexedTriangles, 4, 7, true, "more indices than lent"},
    };
    for (const Case& c : cases)
    {
        TestLogCapture log;
        // Getting a chunk again after the refused release of the previous case also shows that a
        // refusal does not leave the chunk lent out.
        ASSERT_TRUE(FillChunk(dynamicVBO, square, c.renderMode, {0, 1, 2, 0, 2, 3}, 4, 6));
        GLCallRecorder gl;
        dynamicVBO.ReleaseChunk(c.vertices, c.indices);
        dynamicVBO.DrawChunk(MakePositionColorChannels());
        EXPECT_EQ(gl.Count("glDrawElements") + gl.Count("glDrawArrays"), 0) << c.what;
        EXPECT_EQ(log.Contains("more vertices or indices than it lent"), c.logged) << c.what;
    }
}

TEST_F(DynamicVBOTest, PoolBuffersAreUsedInTurn)
{
    DynamicVBO& dynamicVBO = *m_Device->GetDynamicVBO();
    const std::vector<ColorVertex> square = MakeSquare(-1, -1, 1, 1, kOpaqueWhite);
    std::vector<double> filled;
    // Goes one draw past the ring: draws 0 to 31 use its 32 buffers and draw 32 returns to the
    // first.
    for (int draw = 0; draw < 33; ++draw)
    {
        ASSERT_TRUE(FillChunk(dynamicVBO, square, kDrawQuads, {}, 4, 0));
        // Recording starts after the chunk is filled, so the first glBindBuffer found comes from
        // the release. Its argument 1 is the buffer name.
        GLCallRecorder gl;
        dynamicVBO.ReleaseChunk(4, 0);
        filled.push_back(gl.Find("glBindBuffer").at(0).args.at(1));
    }
    for (int draw = 1; draw < 32; ++draw)
        EXPECT_NE(filled[draw], filled[draw - 1]);
    EXPECT_EQ(filled[32], filled[0]) << "a ring of 32 buffers wraps to the first";
}

TEST_F(GLES2VBOTest, LiveBuffersComeBackAfterALostContext)
{
    const ChannelAssigns channels = MakePositionColorChannels();
    VBO* staticVBO = m_Device->CreateVBO();
    UploadTwoSquares(*staticVBO);
    VBO* lockedVBO = m_Device->CreateVBO();
    lockedVBO->SetVertexStreamUsage(0, kStreamModeDynamic);
    UploadTwoSquares(*lockedVBO);
    VertexStreamData stream;
    // Where buffers can be mapped, the lock moves the vertices into GL and gives up the CPU copy;
    // that sets up the lost buffer checked further down.
    ASSERT_TRUE(lockedVBO->LockVertexStream(stream, 0));
    lockedVBO->UnlockVertexStream(0);
    VBO* deletedVBO = m_Device->CreateVBO();
    UploadTwoSquares(*deletedVBO);
    // A deleted buffer must have left the device's list by now; if it had not, its uploads would
    // raise the glBufferData count below.
    m_Device->DeleteVBO(deletedVBO);
    // Makes sure the dynamic buffer exists before the context goes, because its pools are part of
    // the expected uploads.
    m_Device->GetDynamicVBO();

    // The context is lost; the shell makes a new one and tells the device.
    glDeleteProgram(m_Program);
    // Buffer names belong to a context. After this the old names mean nothing, and deleting them
    // could hit objects of the new context that happen to have the same numbers.
    m_Context.Destroy();
    ASSERT_TRUE(m_Context.Create(kSize, kSize));
    m_Program = CreateColorProgram();
    {
        GLCallRecorder gl;
        m_Device->ReleaseAllResources();
        EXPECT_EQ(gl.Count("glDeleteBuffers"), 0) << "names of the lost context are forgotten, not deleted";
        EXPECT_EQ(gl.Count("glDeleteVertexArraysOES"), 0);
        // Mapping moved the locked buffer's only copy into GL; without mapping it keeps the copy
        // and uploads its three vertex buffers again.
        const int lockedUploads = gGraphicsCaps.hasMapBuffer ? 1 : 4;
        // The pools account for 112 uploads, so the total is 115 with mapping, where the locked
        // buffer restores just its indices, and 118 without it.
        EXPECT_EQ(gl.Count("glBufferData"),
                  2 /* static vertices and indices */ + lockedUploads + 32 + 16 + 32 + 32 /* the dynamic pools */);
    }
    // A new context starts with default state, so program, viewport and culling are set again
    // before drawing.
    m_Device->UseGLProgram(m_Program);
    m_Device->SetViewport(0, 0, kSize, kSize);
    DisableCulling();

    EXPECT_FALSE(staticVBO->IsVertexBufferLost());
    ClearTo(0, 0, 0, 1);
    staticVBO->Draw(channels, 0, 12, kPrimitiveTriangles, 0, 8);
    EXPECT_EQ(ReadAt(-0.5f, -0.5f), kWhite) << "uploaded again from the kept copy";
    EXPECT_EQ(ReadAt(0.5f, 0.5f), kRed);

    EXPECT_EQ(lockedVBO->IsVertexBufferLost(), gGraphicsCaps.hasMapBuffer) << "its only copy was in the lost buffer";
    // A lost buffer becomes usable again through a new upload, which brings the vertices back and
    // clears the lost state.
    lockedVBO->UploadVertices(MakeColorVertexData(m_Vertices));
    EXPECT_FALSE(lockedVBO->IsVertexBufferLost());

    DynamicVBO& dynamicVBO = *m_Device->GetDynamicVBO();
    const std::vector<ColorVertex> square = MakeSquare(-1, -1, 1, 1, kOpaqueRed);
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    ASSERT_TRUE(dynamicVBO.GetChunk(kShaderChannelsVertex | kShaderChannelsColor, 4, 0, kDrawQuads, &vertexMemory,
                                    &indexMemory));
    std::memcpy(vertexMemory, square.data(), sizeof(ColorVertex) * 4);
    dynamicVBO.ReleaseChunk(4, 0);
    dynamicVBO.DrawChunk(channels);
    // The centre was black until now, in the gap between the two squares, so red here comes from
    // this chunk.
    EXPECT_EQ(ReadAt(0.0f, 0.0f), kRed) << "the dynamic buffer's pools and quad indices were made again";

    m_Device->DeleteVBO(staticVBO);
    m_Device->DeleteVBO(lockedVBO);
}

namespace
{
// Notes the order in which the device recreates its buffers.
class RecreateRecordingVBO : public PackingVBO
{
public:
    // Keeps a reference to the list, so the vector must outlive the buffer; the test declares it
    // first for that reason.
    RecreateRecordingVBO(std::vector<int>& order, int id) : m_Order(order), m_ID(id) {}
    void Recreate() override { m_Order.push_back(m_ID); }

private:
    std::vector<int>& m_Order;
    int m_ID;
};
}

TEST_F(GLES2VBOTest, TheListKeepsEveryLiveBufferUntilTheDeviceGoes)
{
    std::vector<int> order;
    RecreateRecordingVBO first(order, 1), second(order, 2), third(order, 3);
    // Linking puts a buffer at the front, so 1, 2, 3 are visited as 3, 2, 1; with the second
    // unlinked, 3 and 1 remain.
    m_Device->LinkVBO(first);
    m_Device->LinkVBO(second);
    m_Device->LinkVBO(third);
    m_Device->UnlinkVBO(second);
    m_Device->ReleaseAllResources();
    EXPECT_EQ(order, (std::vector<int>{3, 1})) << "newest first; an unlinked buffer is left alone";
    {
        // Goes out of scope while still linked, so its destructor has to take it off the list.
        // Otherwise the next walk would reach a dead object.
        RecreateRecordingVBO shortLived(order, 4);
        m_Device->LinkVBO(shortLived);
    }
    order.clear();
    m_Device->RecreateAllVBOs();
    EXPECT_EQ(order, (std::vector<int>{3, 1})) << "a destroyed buffer leaves the list";

    // The device goes first while two linked buffers are still alive on the stack. It has to
    // unlink them, or their destructors would later work on a list that no longer exists.
    m_Device.reset();
    EXPECT_FALSE(first.IsInList()) << "the device unlinks the buffers it leaves behind";
    EXPECT_FALSE(third.IsInList());
}

TEST_F(GLES2VBOTest, SmallDynamicDataStaysInClientMemoryOnTileBasedGPUs)
{
    GLOverrides overrides;
    overrides.SetString(GL_RENDERER, "PowerVR SGX 543");
    RecreateDevice();
    struct Case
    {
        int vertexCount; // 16 bytes each
        bool inBuffers;
    };
    // The limit is inclusive: 64 * 16 = 1024 bytes stay in client memory, and one more vertex
    // moves the data into three buffers.
    const Case cases[] = {{64, false}, {65, true}}; // 1024 bytes stay, 1040 go into buffers
    for (const Case& c : cases)
    {
        const std::vector<ColorVertex> vertices(size_t(c.vertexCount), ColorVertex{0, 0, 0, kOpaqueWhite});
        VBO* vbo = m_Device->CreateVBO();
        vbo->SetVertexStreamUsage(0, kStreamModeDynamic);
        GLCallRecorder gl;
        vbo->UploadVertices(MakeColorVertexData(vertices));
        EXPECT_EQ(gl.Count("glGenBuffers"), c.inBuffers ? 3 : 0) << c.vertexCount;
        EXPECT_EQ(vbo->IsUsingSourceVertices(), !c.inBuffers) << c.vertexCount;
        if (c.inBuffers)
        {
            std::vector<double> locked;
            for (int lock = 0; lock < 4; ++lock)
            {
                // Drops the earlier calls, so the first glBindBuffer found belongs to this lock
                // and names the buffer it chose.
                gl.Clear();
                VertexStreamData stream;
                ASSERT_TRUE(vbo->LockVertexStream(stream, 0));
                locked.push_back(gl.Find("glBindBuffer").at(0).args.at(1));
                vbo->UnlockVertexStream(0);
            }
            EXPECT_NE(locked[0], locked[1]);
            EXPECT_NE(locked[1], locked[2]);
            EXPECT_NE(locked[0], locked[2]);
            EXPECT_EQ(locked[3], locked[0]) << "each lock moves to the next of three buffers";
        }
        m_Device->DeleteVBO(vbo);
    }
}
