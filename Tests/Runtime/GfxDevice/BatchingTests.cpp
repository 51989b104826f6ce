/*
 * Tests batching from the vertex transform up to pixels on the screen. Dynamic batching merges
 * index ranges of one vertex buffer and draws them with a shared world matrix; static batching
 * transforms the vertices of separate meshes into a chunk and rebases their indices. Both follow
 * the order begin, add meshes, end, and the draw comes at the end. Recording buffers stand in for
 * the real ones where exact indices, ranges and counts matter, while the remaining tests read
 * pixels back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/TransformBatchVertices.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
constexpr Pixel kBlack = {0, 0, 0, 255};
constexpr Pixel kWhite = {255, 255, 255, 255};
constexpr Pixel kRed = {255, 0, 0, 255};

// Elements 12 to 14 are the translation column, so the offset is not scaled: with scale 2 and tx
// 10, x = 1 goes to 12.
Matrix4x4f ScaleThenTranslate(float sx, float sy, float sz, float tx, float ty, float tz)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(sx, sy, sz));
    m[12] = tx;
    m[13] = ty;
    m[14] = tz;
    return m;
}

// Appends the bytes of a value to a packed buffer.
template <typename T>
void Put(std::vector<uint8_t>& out, const T& value)
{
    // Copies the value as it lies in memory, so T must be trivially copyable and free of padding
    // for the result to be packed.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

void PutFloats(std::vector<uint8_t>& out, std::initializer_list<float> values)
{
    for (float value : values)
        Put(out, value);
}

// Compares packed vertex output float by float (colours compare as their bit patterns).
void ExpectSameVertices(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected, const char* what)
{
    // A size mismatch has to end the helper here, because the loop reads both buffers at the same
    // offsets.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t offset = 0; offset < actual.size(); offset += 4)
    {
        float a, e;
        std::memcpy(&a, &actual[offset], 4);
        std::memcpy(&e, &expected[offset], 4);
        uint32_t aBits, eBits;
        std::memcpy(&aBits, &actual[offset], 4);
        std::memcpy(&eBits, &expected[offset], 4);
        // Identical bits pass at once, even a pattern that is no number when read as a float.
        // Differing bits may still be equal enough, such as -0 against 0 after a rotation, and go
        // to the tolerance check.
        if (aBits != eBits)
        {
            EXPECT_NEAR(a, e, 1e-5f) << what << " at byte " << offset;
        }
    }
}

// A mesh of three vertices in the skinned layout's two streams: position, normal, tangent in
// stream 0 (stride 40); colour, TexCoord0, TexCoord1 in stream 1 (stride 20).
struct TwoStreamMesh
{
    VertexData data;

    TwoStreamMesh()
    {
        data.Resize(3, kShaderChannelsAll, kVertexStreamsSkinned, kVertexChannelsDefault);
        const float positionNormalTangent[3][10] = {
            {9, 9, 9, 0, 0, 1, 0, 1, 0, 1},    // vertex 0, never read
            {1, 2, 3, 0, 1, 0, 1, 0, 0, -1},   // vertex 1
            {-1, 0, 1, 1, 0, 0, 0, 0, 1, 1}};  // vertex 2
        const uint32_t colors[3] = {0, 0x11223344, 0x55667788};
        for (int vertex = 0; vertex < 3; ++vertex)
        {
            // One copy of 40 bytes through the position iterator fills position (12), normal (12)
            // and tangent (16), which lie side by side in stream 0. The iterator steps by the
            // stream's stride, so the index selects the vertex.
            std::memcpy(&data.MakeStrideIterator<float>(kShaderChannelVertex)[vertex], positionNormalTangent[vertex], 40);
            std::memcpy(&data.MakeStrideIterator<uint32_t>(kShaderChannelColor)[vertex], &colors[vertex], 4);
            // The first pair is TexCoord0 and the second TexCoord1, so vertex 1 has TexCoord1
            // (0.75, 1) and vertex 2 has (0.75, 2).
            const float uvs[4] = {0.25f * vertex, 0.5f, 0.75f, 1.0f * vertex};
            std::memcpy(&data.MakeStrideIterator<float>(kShaderChannelTexCoord0)[vertex], uvs, 16);
        }
    }
};
}

TEST(TransformBatchVerticesTest, ChannelsAreTransformedAndPackedInChannelOrder)
{
    Matrix4x4f rotateZ; // a quarter turn: x onto y, y onto -x
    rotateZ.SetIdentity();
    // Get takes row, then column. Vertex 1 at (1, 2, 3) therefore lands on (-2, 1, 3).
    rotateZ.Get(0, 0) = 0;
    rotateZ.Get(1, 0) = 1;
    rotateZ.Get(0, 1) = -1;
    rotateZ.Get(1, 1) = 0;
    struct Case
    {
        const char* what;
        Matrix4x4f matrix;
        uint32_t mask;
        std::vector<uint8_t> expected; // vertices 1 and 2
    };
    std::vector<Case> cases;
    {
        // A uniform scale keeps the normals' length; the translation moves only positions.
        std::vector<uint8_t> out;
        // Vertex 1: (1, 2, 3) doubled and moved by 10 in x is (12, 4, 6). Its normal is doubled by
        // the matrix and halved again by the division, so it stays (0, 1, 0).
        PutFloats(out, {12, 4, 6, 0, 1, 0});
        PutFloats(out, {8, 0, 2, 1, 0, 0});
        cases.push_back({"scale 2, move x by 10", ScaleThenTranslate(2, 2, 2, 10, 0, 0),
                         kShaderChannelsVertex | kShaderChannelsNormal, out});
    }
    {
        // Directions are divided by the x axis's length: (0, 1, 0) becomes (0, 0.5, 0).
        std::vector<uint8_t> out;
        PutFloats(out, {2, 2, 3, 0, 0.5f, 0, 1, 0, 0, -1});
        // The tangent (0, 0, 1) shrinks to (0, 0, 0.5), but its fourth component, the sign, is
        // carried over unchanged.
        PutFloats(out, {-2, 0, 1, 1, 0, 0, 0, 0, 0.5f, 1});
        cases.push_back({"scale (2, 1, 1)", ScaleThenTranslate(2, 1, 1, 0, 0, 0),
                         kShaderChannelsVertex | kShaderChannelsNormal | kShaderChannelsTangent, out});
    }
    {
        // Colour and TexCoord1 without TexCoord0: 24 bytes a vertex, copied as they are.
        std::vector<uint8_t> out;
        PutFloats(out, {-2, 1, 3});
        Put(out, uint32_t(0x11223344));
        PutFloats(out, {0.75f, 1});
        PutFloats(out, {0, -1, 1});
        Put(out, uint32_t(0x55667788));
        PutFloats(out, {0.75f, 2});
        cases.push_back({"quarter turn about z", rotateZ,
                         kShaderChannelsVertex | kShaderChannelsColor | kShaderChannelsTexCoord1, out});
    }
    for (const Case& c : cases)
    {
        TwoStreamMesh mesh;
        // The buffer is larger than the biggest case needs (2 vertices of 40 bytes), and its fill
        // value makes bytes that were skipped stand out.
        std::vector<uint8_t> output(256, 0xCD);
        // Starts at vertex 1 and takes two, so the nines of vertex 0 in the output would reveal a
        // wrong start. The returned pointer is one past the last byte written and gives the output
        // size.
        uint8_t* end = TransformBatchVertices(output.data(), c.matrix, mesh.data, 1, 2, c.mask);
        output.resize(size_t(end - output.data()));
        ExpectSameVertices(output, c.expected, c.what);
    }
}

namespace
{
// Records what the device asks of a mesh's vertex buffer.
class RecordingVBO : public VBO
{
public:
    explicit RecordingVBO(GfxDevice& device) : m_Device(device) {}
    void UploadVertices(const VertexBufferData&) override {}
    void UploadIndices(const IndexBufferData&) override {}
    void Draw(const ChannelAssigns&, uint32_t, int, int, int, int) override {}
    void DrawWithIndices(const ChannelAssigns& channels, const uint16_t* data, int count, int topology,
                         int firstVertex, int vertexEnd, int vertexCount) override
    {
        // Copied during the call, since the index array belongs to the caller and may be reused
        // after the draw.
        indices.assign(data, data + count);
        drawnTopology = topology;
        rangeBegin = firstVertex;
        rangeEnd = vertexEnd;
        drawnVertices = vertexCount;
        // The matrix is sampled inside the draw because the test needs the one in force at that
        // moment, not whatever the device holds after the batch has ended.
        std::memcpy(worldAtDraw, m_Device.GetWorldMatrix(), sizeof(worldAtDraw));
        ++draws;
    }
    bool LockVertexStream(VertexStreamData&, int) override { return false; }
    void UnlockVertexStream(int) override {}
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }

    std::vector<uint16_t> indices;
    // Starting at -1 keeps a value that was not recorded from passing as a valid 0.
    int drawnTopology = -1, rangeBegin = -1, rangeEnd = -1, drawnVertices = -1, draws = 0;
    float worldAtDraw[16] = {};

private:
    GfxDevice& m_Device;
};

// Lends chunks from plain memory and records what is released and drawn.
class RecordingDynamicVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int renderMode, void** outVertices,
                  void** outIndices) override
    {
        // A refusal leaves the output pointers, the buffers and the recorded mode untouched.
        if (refuse)
            return false;
        // Sized to exactly what was asked for, with the stride derived from the channel mask. The
        // lent pointers stay valid until the next GetChunk, as the vectors are not resized
        // elsewhere.
        vertices.assign(size_t(GetDefaultVertexStride(channelMask)) * maxVertices, 0);
        indices.assign(size_t(maxIndices), 0);
        mode = renderMode;
        *outVertices = vertices.data();
        *outIndices = indices.data();
        return true;
    }
    // Keeps the counts and leaves the buffers alone, so a test can still read what was written
    // after the batch has ended.
    void ReleaseChunk(int verticesWritten, int indicesWritten) override
    {
        releasedVertices = verticesWritten;
        releasedIndices = indicesWritten;
    }
    void DrawChunk(const ChannelAssigns&) override { ++draws; }

    bool refuse = false;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    int mode = -1, releasedVertices = -1, releasedIndices = -1, draws = 0;
};

// Routes the device's request for a dynamic buffer to the recorder, so static batches are written
// into plain memory. The recorder is a member and lives as long as the device.
class RecordingChunkDevice : public GfxDeviceGLES20
{
public:
    DynamicVBO* GetDynamicVBO() override { return &recorder; }
    RecordingDynamicVBO recorder;
};
}

class BatchingTest : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it provides the m_Device used below.
        GLES20DeviceTest::SetUp();
        // With culling off, the winding of a triangle cannot decide whether its pixels appear.
        RasterState noCulling;
        noCulling.cullMode = kCullOff;
        m_Device->SetRasterState(m_Device->CreateRasterState(noCulling));
        ClearTo(0, 0, 0, 1);
    }

    // A mesh of one triangle (pos and colour in one stream) given in local space.
    static std::vector<ColorVertex> Triangle(uint32_t color)
    {
        return {{0, 0, 0, color}, {1, 0, 0, color}, {0, 1, 0, color}};
    }

    // Position and colour in one stream, as ColorVertex lays them out.
    static void ToVertexData(const std::vector<ColorVertex>& vertices, VertexData& data)
    {
        data.Resize(int(vertices.size()), kShaderChannelsVertex | kShaderChannelsColor, kVertexStreamsDefault,
                    kVertexChannelsDefault);
        // The block copy below is valid only if the stream's stride equals the struct's size, so
        // this is checked before copying.
        ASSERT_EQ(data.GetStream(0).stride, sizeof(ColorVertex));
        std::memcpy(data.GetDataPtr(), vertices.data(), vertices.size() * sizeof(ColorVertex));
    }
};

TEST_F(BatchingTest, DynamicBatchJoinsIndexRanges)
{
    struct Mesh
    {
        uint32_t firstVertex, vertexCount;
        std::vector<uint16_t> indexData;
        // An offset in bytes, not in indices: 4 skips two 16-bit entries.
        uint32_t firstIndexByte;
    };
    struct Case
    {
        const char* what;
        int topology;
        std::vector<Mesh> meshes;
        std::vector<uint16_t> expectedIndices;
        int rangeBegin, rangeEnd, vertices, triangles;
    };
    // In the strip case 0 to 4 is padded with a second 4, joined by 4 and 5, and followed by 5 to
    // 8: 12 indices, which count as 12 - 2 = 10 triangles, degenerate ones included. Indices are
    // not rebased here, so the mesh from vertex 10 keeps 10, 11, 12, and its range 10 to 30
    // excludes the end.
    const Case cases[] = {
        {"strips of 5 and 4", kPrimitiveTriangleStrip,
         {{0, 5, {0, 1, 2, 3, 4}, 0}, {5, 4, {5, 6, 7, 8}, 0}},
         {0, 1, 2, 3, 4, 4, 4, 5, 5, 6, 7, 8}, 0, 9, 9, 10},
        {"one mesh from vertex 10", kPrimitiveTriangles, {{10, 20, {10, 11, 12}, 0}}, {10, 11, 12}, 10, 30, 20, 1},
        {"lists read from their byte offsets", kPrimitiveTriangles,
         {{0, 3, {99, 99, 0, 1, 2}, 4}, {3, 3, {7, 3, 4, 5}, 2}},
         {0, 1, 2, 3, 4, 5}, 0, 6, 6, 2},
    };
    const ChannelAssigns channels = MakePositionColorChannels();
    const Matrix4x4f world = Translation(0.5f, 0.25f, 0);
    for (const Case& c : cases)
    {
        RecordingVBO vbo(*m_Device);
        m_Device->ResetFrameStats();
        ASSERT_TRUE(m_Device->BeginDynamicBatching(channels, c.topology));
        int meshes = 0;
        // The call returns the number of meshes accepted so far. The index count is what remains
        // after the byte offset: 5 entries less 4 / 2 leaves 3.
        for (const Mesh& mesh : c.meshes)
            meshes = m_Device->DynamicBatchMesh(mesh.firstVertex, mesh.vertexCount, mesh.indexData.data(),
                                                mesh.firstIndexByte,
                                                int(mesh.indexData.size() - mesh.firstIndexByte / 2));
        EXPECT_EQ(meshes, int(c.meshes.size())) << c.what;
        m_Device->EndDynamicBatching(vbo, world.GetPtr(), 0);

        EXPECT_EQ(vbo.draws, 1) << c.what;
        EXPECT_EQ(vbo.indices, c.expectedIndices) << c.what;
        EXPECT_EQ(vbo.drawnTopology, c.topology) << c.what;
        EXPECT_EQ(vbo.rangeBegin, c.rangeBegin) << c.what;
        EXPECT_EQ(vbo.rangeEnd, c.rangeEnd) << c.what;
        EXPECT_EQ(vbo.drawnVertices, c.vertices) << c.what;
        EXPECT_EQ(vbo.worldAtDraw[12], 0.5f) << c.what << ": drawn with the batch's world matrix";
        const GfxDeviceStats::Counters& stats = m_Device->GetFrameStats().counters;
        EXPECT_EQ(stats.batches, 1) << c.what;
        // Counts the meshes merged into the batch, whereas batches counts the single draw that
        // came of them.
        EXPECT_EQ(stats.batchedDrawCalls, int(c.meshes.size())) << c.what;
        EXPECT_EQ(stats.batchedTriangles, c.triangles) << c.what;
        EXPECT_EQ(stats.batchedVertices, c.vertices) << c.what;
    }
}

TEST_F(BatchingTest, DynamicBatchLeavesOutWhatDoesNotFit)
{
    // 16384 triangles give 49152 indices, the whole capacity of the batch list, as the last check
    // of this test confirms.
    std::vector<uint16_t> indices(16384 * 3);
    // The pattern 0, 1, 2 repeats so that every index stays within the three vertices passed
    // along.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint16_t(i % 3);
    const ChannelAssigns channels = MakePositionColorChannels();
    RecordingVBO vbo(*m_Device);
    TestLogCapture log;
    m_Device->BeginDynamicBatching(channels, kPrimitiveTriangles);
    EXPECT_EQ(m_Device->DynamicBatchMesh(0, 3, indices.data(), 0, int(indices.size())), 1) << "49152 fit exactly";
    // One more triangle is refused, but the earlier mesh stays in the batch: the count remains 1
    // and the batch can still be ended and drawn.
    EXPECT_EQ(m_Device->DynamicBatchMesh(0, 3, indices.data(), 0, 3), 1);
    EXPECT_TRUE(log.Contains("Batch index list is full"));
    EXPECT_EQ(m_Device->DynamicBatchMesh(0, 3, nullptr, 0, 3), 1) << "no index data";
    m_Device->EndDynamicBatching(vbo, Translation(0, 0, 0).GetPtr(), 0);
    EXPECT_EQ(vbo.indices.size(), size_t(GfxDevice::GetDynamicBatchIndexLimit()));
}

TEST_F(BatchingTest, DynamicBatchDrawsTwoSquaresInOneCall)
{
    // All three squares go into one vertex buffer: vertices 0 to 3, 4 to 7 and 8 to 11. The middle
    // one is uploaded but left out of the batch, which shows that skipped ranges are not drawn.
    std::vector<ColorVertex> vertices = MakeSquare(-0.9f, -0.9f, -0.1f, -0.1f, kOpaqueWhite);
    const std::vector<ColorVertex> middle = MakeSquare(-0.05f, -0.05f, 0.05f, 0.05f, kOpaqueWhite);
    const std::vector<ColorVertex> second = MakeSquare(0.1f, 0.1f, 0.9f, 0.9f, kOpaqueRed);
    vertices.insert(vertices.end(), middle.begin(), middle.end());
    vertices.insert(vertices.end(), second.begin(), second.end());
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11};
    VBO* vbo = m_Device->CreateVBO();
    vbo->UploadVertices(MakeColorVertexData(vertices));
    vbo->UploadIndices({indices.data(), int(indices.size()), 1u << kPrimitiveTriangles});

    const ChannelAssigns channels = MakePositionColorChannels();
    m_Device->ResetFrameStats();
    m_Device->BeginDynamicBatching(channels, kPrimitiveTriangles);
    m_Device->DynamicBatchMesh(0, 4, indices.data(), 0, 6);
    // The offset of 24 bytes skips the 12 indices of the first two squares. The indices 8 to 11
    // already refer to the shared buffer, matching first vertex 8.
    m_Device->DynamicBatchMesh(8, 4, indices.data(), 12 * 2, 6);
    m_Device->EndDynamicBatching(*vbo, Translation(0, 0, 0).GetPtr(), 0);

    // The points read are the centres of the squares.
    EXPECT_EQ(ReadAt(-0.5f, -0.5f), kWhite);
    EXPECT_EQ(ReadAt(0.5f, 0.5f), kRed);
    EXPECT_EQ(ReadAt(0.0f, 0.0f), kBlack) << "the middle square was not batched";
    EXPECT_EQ(m_Device->GetFrameStats().counters.drawCalls, 1);
    m_Device->DeleteVBO(vbo);
}

TEST_F(BatchingTest, StaticBatchWritesWorldSpaceVerticesAndRebasedIndices)
{
    struct Case
    {
        const char* what;
        int topology;
        std::vector<uint16_t> first, second;
        std::vector<uint16_t> expectedIndices;
        int renderMode, triangles;
    };
    // The second mesh starts after three vertices, so 2, 1, 0 becomes 5, 4, 3. For strips, 0 1 2
    // is padded with 2, joined by 2 and 3, and followed by 3 4 5 4: 10 indices, hence 8 triangles.
    const Case cases[] = {
        {"triangle lists", kPrimitiveTriangles, {0, 1, 2}, {2, 1, 0}, {0, 1, 2, 5, 4, 3}, kDrawIndexedTriangles, 2},
        {"strips joined", kPrimitiveTriangleStrip, {0, 1, 2}, {0, 1, 2, 1}, {0, 1, 2, 2, 2, 3, 3, 4, 5, 4},
         kDrawIndexedTriangleStrip, 8},
    };
    // The fixture's device is destroyed before the recording one is built, so the two do not exist
    // at the same time.
    m_Device.reset();
    auto device = std::make_unique<RecordingChunkDevice>();
    RecordingDynamicVBO& chunk = device->recorder;
    const ChannelAssigns channels = MakePositionColorChannels();
    for (const Case& c : cases)
    {
        std::vector<ColorVertex> white = Triangle(kOpaqueWhite), red = Triangle(kOpaqueRed);
        VertexData whiteData, redData;
        ToVertexData(white, whiteData);
        ToVertexData(red, redData);
        // Device and recorder are shared by the cases, so the counters start again for each one;
        // the recorder's draw count is cleared at the end of the loop.
        device->ResetFrameStats();
        // Room for 6 vertices is filled exactly by two triangles; the 12 indices leave spare room
        // in both cases.
        ASSERT_TRUE(device->BeginStaticBatching(channels, kShaderChannelsVertex | kShaderChannelsColor, 6, 12,
                                                c.topology));
        EXPECT_EQ(chunk.mode, c.renderMode) << c.what;
        EXPECT_EQ(device->StaticBatchMesh(Translation(1, 0, 0), whiteData, 0, 3, c.first.data(), 0,
                                          int(c.first.size())),
                  1);
        EXPECT_EQ(device->StaticBatchMesh(ScaleThenTranslate(2, 2, 2, 0, 0, -1), redData, 0, 3, c.second.data(), 0,
                                          int(c.second.size())),
                  2);
        device->EndStaticBatching(0);

        std::vector<uint8_t> expected;
        // White is moved by 1 in x, so (1, 0, 0) becomes (2, 0, 0). Red is doubled and moved by -1
        // in z, so (0, 1, 0) becomes (0, 2, -1). Colours pass through unchanged.
        for (const ColorVertex& v : std::vector<ColorVertex>{{1, 0, 0, kOpaqueWhite}, {2, 0, 0, kOpaqueWhite},
                                                            {1, 1, 0, kOpaqueWhite}, {0, 0, -1, kOpaqueRed},
                                                            {2, 0, -1, kOpaqueRed}, {0, 2, -1, kOpaqueRed}})
            Put(expected, v);
        std::vector<uint8_t> written(chunk.vertices.begin(), chunk.vertices.begin() + 6 * sizeof(ColorVertex));
        ExpectSameVertices(written, expected, c.what);
        EXPECT_EQ(chunk.releasedVertices, 6) << c.what;
        EXPECT_EQ(chunk.releasedIndices, int(c.expectedIndices.size())) << c.what;
        // The chunk's index buffer has the requested 12 entries, so just the part reported as
        // written is compared.
        EXPECT_EQ(std::vector<uint16_t>(chunk.indices.begin(), chunk.indices.begin() + chunk.releasedIndices),
                  c.expectedIndices)
            << c.what;
        EXPECT_EQ(chunk.draws, 1) << c.what;
        Matrix4x4f identity;
        identity.SetIdentity();
        EXPECT_EQ(std::memcmp(device->GetWorldMatrix(), identity.GetPtr(), sizeof(float) * 16), 0)
            << c.what << ": batched vertices are drawn in world space";
        const GfxDeviceStats::Counters& stats = device->GetFrameStats().counters;
        EXPECT_EQ(stats.batches, 1) << c.what;
        EXPECT_EQ(stats.batchedDrawCalls, 2) << c.what;
        EXPECT_EQ(stats.batchedTriangles, c.triangles) << c.what;
        EXPECT_EQ(stats.batchedVertices, 6) << c.what;
        chunk.draws = 0;
    }
}

TEST_F(BatchingTest, StaticBatchLeavesOutMeshesItCannotTake)
{
    m_Device.reset();
    auto device = std::make_unique<RecordingChunkDevice>();
    RecordingDynamicVBO& chunk = device->recorder;
    const ChannelAssigns channels = MakePositionColorChannels();
    std::vector<ColorVertex> mesh = Triangle(kOpaqueWhite);
    VertexData data;
    ToVertexData(mesh, data);
    const uint16_t indices[3] = {0, 1, 2};
    const Matrix4x4f identity = Translation(0, 0, 0);
    struct Case
    {
        const char* what;
        bool refuseChunk;
        uint32_t mask;
        int maxVertices, maxIndices, firstVertex, vertexCount;
        // Null where no message is expected to be checked.
        const char* logged;
    };
    const uint32_t positionColor = kShaderChannelsVertex | kShaderChannelsColor;
    // Each case breaks one condition: 3 vertices do not fit in 2, 3 indices do not fit in 2, and a
    // range from vertex 1 with 3 vertices ends at 4 in a mesh of 3. That last one reports the same
    // message as a full chunk.
    const Case cases[] = {
        {"no chunk", true, positionColor, 6, 6, 0, 3, nullptr},
        {"too many vertices", false, positionColor, 2, 6, 0, 3, "Static batch chunk is full"},
        {"too many indices", false, positionColor, 6, 2, 0, 3, "Batch index list is full"},
        {"range past the mesh", false, positionColor, 6, 6, 1, 3, "Static batch chunk is full"},
        {"a channel the mesh lacks", false, positionColor | kShaderChannelsNormal, 6, 6, 0, 3,
         "The mesh lacks channels of the static batch"},
    };
    for (const Case& c : cases)
    {
        chunk.refuse = c.refuseChunk;
        // A new capture for each case keeps a message logged by an earlier one from satisfying
        // this check.
        TestLogCapture log;
        EXPECT_EQ(device->BeginStaticBatching(channels, c.mask, c.maxVertices, c.maxIndices, kPrimitiveTriangles),
                  !c.refuseChunk)
            << c.what;
        // Called even when the batch was refused at the start: adding a mesh must then return 0,
        // and ending the batch must be harmless.
        EXPECT_EQ(device->StaticBatchMesh(identity, data, c.firstVertex, c.vertexCount, indices, 0, 3), 0) << c.what;
        device->EndStaticBatching(0);
        if (c.logged)
        {
            EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        }
        // A chunk that was granted has to be given back even if no mesh went in, with zero
        // vertices written. Without a chunk there is no such count to check.
        if (!c.refuseChunk)
        {
            EXPECT_EQ(chunk.releasedVertices, 0) << c.what;
        }
    }
}

TEST_F(BatchingTest, StaticBatchDrawsMeshesWhereTheirMatricesPutThem)
{
    std::vector<ColorVertex> square = MakeSquare(-0.25f, -0.25f, 0.25f, 0.25f, kOpaqueWhite);
    std::vector<ColorVertex> redSquare = MakeSquare(-0.25f, -0.25f, 0.25f, 0.25f, kOpaqueRed);
    VertexData white, red;
    ToVertexData(square, white);
    ToVertexData(redSquare, red);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    const ChannelAssigns channels = MakePositionColorChannels();
    // Two squares of 4 vertices and 6 indices fill the chunk exactly. Both use the same index
    // array, so the second one depends on being rebased by 4.
    ASSERT_TRUE(m_Device->BeginStaticBatching(channels, kShaderChannelsVertex | kShaderChannelsColor, 8, 12,
                                              kPrimitiveTriangles));
    // White to [-0.75, -0.25]; red halved to [0.375, 0.625].
    m_Device->StaticBatchMesh(Translation(-0.5f, -0.5f, 0), white, 0, 4, indices, 0, 6);
    m_Device->StaticBatchMesh(ScaleThenTranslate(0.5f, 0.5f, 1, 0.5f, 0.5f, 0), red, 0, 4, indices, 0, 6);
    m_Device->EndStaticBatching(0);

    EXPECT_EQ(ReadAt(-0.5f, -0.5f), kWhite);
    // Just right of the white square, whose edge is at -0.25.
    EXPECT_EQ(ReadAt(-0.15f, -0.5f), kBlack);
    EXPECT_EQ(ReadAt(0.5f, 0.5f), kRed);
    // Unscaled, the red square would reach 0.75 and cover this point; halved, it ends at 0.625.
    EXPECT_EQ(ReadAt(0.7f, 0.5f), kBlack) << "the red square is half its size";
    // Both source squares are centred on the origin, so a batch that ignored the matrices would
    // colour this point.
    EXPECT_EQ(ReadAt(0.0f, 0.0f), kBlack);
}
