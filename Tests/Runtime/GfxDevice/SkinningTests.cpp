/*
 * Checks skinning at two levels. DeformSkinnedMesh() is run directly on single vertices against
 * results worked out by hand, and the device's BeginSkinning(), SkinMesh() and EndSkinning()
 * sequence is run with jobs that write into locked vertex buffers. SkinSetup describes the input
 * and MakeInfo() turns it into a SkinMeshInfo that mostly points into the caller's vectors. Those
 * vectors and the buffers must therefore outlive EndSkinning(), and results are read only after
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Skinning.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
// A quarter turn about z: x onto y.
Matrix4x4f QuarterTurnZ()
{
    Matrix4x4f m;
    m.SetIdentity();
    // The first column becomes (0, 1, 0), which sends x to y, and the second (-1, 0, 0), which
    // sends y to -x.
    m.Get(0, 0) = 0;
    m.Get(1, 0) = 1;
    m.Get(0, 1) = -1;
    m.Get(1, 1) = 0;
    return m;
}

// Filled by position in brace lists, so changing the order of the fields means changing every such
// list. Stride, offsets and copy size are in bytes.
struct SkinSetup
{
    int bonesPerVertex;
    std::vector<Matrix4x4f> bones;
    // The record type depends on bonesPerVertex: an int32_t index for 1, BoneInfluence2 for 2 and
    // BoneInfluence for 4. Raw bytes let one field hold all three.
    std::vector<uint8_t> influences; // the raw records for one vertex each
    int stride;
    bool normals, tangents;
    int normalOffset, tangentOffset, copyOffset, copySize;
};

// Copies the memory of the elements as it stands, so T must be a plain type without pointers to
// own.
template <typename T>
std::vector<uint8_t> Bytes(const std::vector<T>& values)
{
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(values.data());
    return std::vector<uint8_t>(begin, begin + values.size() * sizeof(T));
}

// The result points into setup, source and destination, which must stay alive and must not be
// resized while it is in use. Only the bone matrices are copied, into an allocation of their own.
SkinMeshInfo MakeInfo(const SkinSetup& setup, const std::vector<float>& source, std::vector<float>& destination,
                      int vertexCount)
{
    SkinMeshInfo info;
    info.Init();
    info.bonesPerVertex = setup.bonesPerVertex;
    info.influences = setup.influences.data();
    info.boneCount = int(setup.bones.size());
    info.source = source.data();
    info.destination = destination.data();
    // Source and destination share one layout, so the same offsets serve for reading and writing.
    info.sourceStride = info.destinationStride = setup.stride;
    info.normalOffset = setup.normalOffset;
    info.tangentOffset = setup.tangentOffset;
    info.copyOffset = setup.copyOffset;
    info.copySize = setup.copySize;
    info.hasNormals = setup.normals;
    info.hasTangents = setup.tangents;
    info.vertexCount = vertexCount;
    // Without bones nothing is allocated, which is the input for the plain copy case.
    if (!setup.bones.empty())
    {
        // An ASSERT macro returns without a value and so cannot be used in a function that returns
        // one.
        EXPECT_TRUE(AllocateBoneMatrices(info, info.boneCount));
        std::copy(setup.bones.begin(), setup.bones.end(), info.boneMatrices);
    }
    return info;
}

void ExpectFloats(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    // Stops this helper on a size mismatch, so that the loop below never reads past the end of
    // expected.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " at float " << i;
}
}

TEST(DeformSkinnedMeshTest, VerticesFollowTheirBlendedBones)
{
    const std::vector<int32_t> bone0 = {0};
    // Weights come first, then bone indices. With translations of 4 along x and 4 along y, the
    // origin moves by 0.25 * 4 = 1 and 0.75 * 4 = 3.
    const std::vector<BoneInfluence2> quarterAndThreeQuarters = {{{0.25f, 0.75f}, {0, 1}}};
    const std::vector<BoneInfluence2> halfAndHalf = {{{0.5f, 0.5f}, {0, 1}}};
    // The three translations of 10 contribute 1, 2 and 3. The turn has weight 0.4, and the other
    // three bones add up to 0.6 of the identity.
    const std::vector<BoneInfluence> fourBones = {{{0.1f, 0.2f, 0.3f, 0.4f}, {0, 1, 2, 3}}};
    struct Case
    {
        const char* what;
        SkinSetup setup;
        std::vector<float> source, expected;
    };
    // Marks floats that must not be written; it cannot be mistaken for a computed result.
    const float kNaN = std::nanf("");
    // In the four-bone case (1, 0, 0) is rotated to (0.6, 0.4, 0) and then moved by (1, 2, 3) to
    // (1.6, 2.4, 3). The tangent gets the rotation only. In the two-turn case the normal becomes
    // (0.5, 0.5, 0), about 0.71 long: blended normals are not normalised again.
    const Case cases[] = {
        {"no bones: a plain copy",
         {1, {}, Bytes(bone0), 16, false, false, 0, 0, 0, 0},
         {1, 2, 3, 4},
         {1, 2, 3, 4}},
        {"two translations weighted 0.25 and 0.75 move the origin to (1, 3, 0)",
         {2, {Translation(4, 0, 0), Translation(0, 4, 0)}, Bytes(quarterAndThreeQuarters), 12, false, false, 0, 0, 0, 0},
         {0, 0, 0},
         {1, 3, 0}},
        {"one bone turns position and normal",
         {1, {QuarterTurnZ()}, Bytes(bone0), 24, true, false, 12, 0, 0, 0},
         {1, 0, 0, 1, 0, 0},
         {0, 1, 0, 0, 1, 0}},
        {"a blend of two turns shortens the normal",
         {2, {Translation(0, 0, 0), QuarterTurnZ()}, Bytes(halfAndHalf), 24, true, false, 12, 0, 0, 0},
         {0, 0, 0, 1, 0, 0},
         {0, 0, 0, 0.5f, 0.5f, 0}},
        {"four bones; the tangent's w is kept",
         {4, {Translation(10, 0, 0), Translation(0, 10, 0), Translation(0, 0, 10), QuarterTurnZ()},
          Bytes(fourBones), 40, true, true, 12, 24, 0, 0},
         {1, 0, 0, 0, 0, 1, 1, 0, 0, -1},
         // the blend's 3x3 is 0.6 identity + 0.4 turn, its translation (1, 2, 3)
         {1.6f, 2.4f, 3.0f, 0, 0, 1, 0.6f, 0.4f, 0, -1}},
        {"any stride: the copy block is carried",
         {1, {Translation(1, 2, 3)}, Bytes(bone0), 32, true, false, 12, 0, 24, 8},
         {0, 0, 0, 0, 0, 1, 0.25f, 0.75f},
         {1, 2, 3, 0, 0, 1, 0.25f, 0.75f}},
        {"tangents without normals: only the position moves",
         {1, {Translation(1, 2, 3)}, Bytes(bone0), 28, false, true, 0, 12, 0, 0},
         {0, 0, 0, 1, 0, 0, 1},
         {1, 2, 3, kNaN, kNaN, kNaN, kNaN}},
    };
    for (const Case& c : cases)
    {
        // Starting from NaN exposes any float the function leaves out, even where the expected
        // value is 0.
        std::vector<float> destination(c.source.size(), kNaN);
        SkinMeshInfo info = MakeInfo(c.setup, c.source, destination, 1);
        DeformSkinnedMesh(info);
        for (size_t i = 0; i < destination.size(); ++i)
        {
            // NaN never compares equal or near to anything, itself included, so untouched floats
            // need a check of their own.
            if (std::isnan(c.expected[i]))
            {
                EXPECT_TRUE(std::isnan(destination[i])) << c.what << ": float " << i << " is not written";
            }
            else
            {
                EXPECT_NEAR(destination[i], c.expected[i], 1e-5f) << c.what << " at float " << i;
            }
        }
        FreeBoneMatrices(info);
    }
}

namespace
{
// A skinning target whose stream 0 is plain memory.
class LockableVBO : public VBO
{
public:
    // The size is in floats: 4 vertices of 12 bytes give 48 / 4 = 12. The -1 fill lets tests
    // recognise memory that nobody wrote.
    LockableVBO(int vertexCount, int stride, bool lockable)
        : memory(size_t(vertexCount) * stride / sizeof(float), -1.0f), m_VertexCount(vertexCount), m_Stride(stride),
          m_Lockable(lockable)
    {
    }
    // The tests using this class only lock and unlock, so uploads and draws do nothing.
    void UploadVertices(const VertexBufferData&) override {}
    void UploadIndices(const IndexBufferData&) override {}
    void Draw(const ChannelAssigns&, uint32_t, int, int, int, int) override {}
    void DrawWithIndices(const ChannelAssigns&, const uint16_t*, int, int, int, int, int) override {}
    // A refused lock leaves both the caller's data and the locked flag untouched. A successful one
    // hands out the vector's own memory, which is never resized afterwards, so the pointer stays
    // good while jobs write.
    bool LockVertexStream(VertexStreamData& data, int stream) override
    {
        if (!m_Lockable)
            return false;
        data.buffer = reinterpret_cast<uint8_t*>(memory.data());
        data.stride = m_Stride;
        data.vertexCount = m_VertexCount;
        m_StreamLocked[stream] = true;
        ++locks;
        return true;
    }
    void UnlockVertexStream(int stream) override { m_StreamLocked[stream] = false; }
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }

    std::vector<float> memory;
    int locks = 0;

private:
    int m_VertexCount, m_Stride;
    bool m_Lockable;
};
}

class DeviceSkinningTest : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        // The device tests hand their skinning to jobs, so a scheduler must exist before the first
        // BeginSkinning().
        CreateJobScheduler();
    }
    void TearDown() override
    {
        // The reverse of SetUp(): the scheduler goes while the device still exists.
        DestroyJobScheduler();
        GLES20DeviceTest::TearDown();
    }

    // Positions only, each vertex moved by its own bone translation (bone i moves by i + 1 in x).
    SkinMeshInfo Translate(const std::vector<float>& positions, std::vector<float>& destination,
                           const std::vector<int32_t>& bones)
    {
        SkinSetup setup{1, {}, {}, 12, false, false, 0, 0, 0, 0};
        // Four bones are always made, so the indices passed in must lie between 0 and 3.
        for (int bone = 0; bone < 4; ++bone)
            setup.bones.push_back(Translation(float(bone + 1), 0, 0));
        SkinMeshInfo info = MakeInfo(setup, positions, destination, int(positions.size() / 3));
        // setup is destroyed on return, so the influences must point to the caller's vector
        // instead. The matrices survive because MakeInfo() copied them.
        info.influences = bones.data();
        return info;
    }
};

TEST_F(DeviceSkinningTest, JobsSkinIntoLockedBuffersUntilEndSkinning)
{
    const int kMeshes = 6;
    const std::vector<float> positions = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    const std::vector<int32_t> bones = {0, 1, 2, 3};
    // Held by pointer, so that the buffers keep their addresses when the vector grows while jobs
    // may still be writing into them.
    std::vector<std::unique_ptr<LockableVBO>> buffers;
    std::vector<float> unused(12);
    std::vector<float> cpuDestination(12, -1.0f);

    // One more than the buffers, for the mesh that is skinned without one.
    m_Device->BeginSkinning(kMeshes + 1);
    for (int mesh = 0; mesh < kMeshes; ++mesh)
    {
        buffers.push_back(std::make_unique<LockableVBO>(4, 12, true));
        EXPECT_TRUE(m_Device->SkinMesh(Translate(positions, unused, bones), buffers.back().get()));
        EXPECT_TRUE(buffers.back()->IsVertexStreamLocked(0)) << "locked while the jobs may write";
    }
    EXPECT_TRUE(m_Device->SkinMesh(Translate(positions, cpuDestination, bones), nullptr));
    // Waits for the jobs and unlocks the streams; until it returns, the destinations may be only
    // partly written.
    m_Device->EndSkinning();

    // Vertex i uses bone i and moves by i + 1 in x: (1, 1, 1) becomes (3, 1, 1), and (3, 3, 3)
    // becomes (7, 3, 3).
    const std::vector<float> expected = {1, 0, 0, 3, 1, 1, 5, 2, 2, 7, 3, 3};
    for (const auto& buffer : buffers)
    {
        ExpectFloats(buffer->memory, expected, "skinned into the buffer");
        EXPECT_FALSE(buffer->IsVertexStreamLocked(0));
    }
    ExpectFloats(cpuDestination, expected, "without a buffer: into the record's destination");
    EXPECT_EQ(unused, std::vector<float>(12, 0.0f)) << "the record's own destination is replaced by the stream";
}

TEST_F(DeviceSkinningTest, BuffersThatCannotTakeTheVerticesAreRefused)
{
    const std::vector<float> positions = {0, 0, 0, 1, 1, 1};
    const std::vector<int32_t> bones = {0, 0};
    std::vector<float> unused(6);
    struct Case
    {
        const char* what;
        int vertexCount, stride;
        bool lockable;
        // Null where no message is checked.
        const char* logged;
    };
    // The mesh has two vertices of 12 bytes, and each buffer fails in exactly one respect.
    const Case cases[] = {
        {"the stream cannot be locked", 2, 12, false, nullptr},
        {"the stream has another stride", 2, 16, true, "Skinned vertices do not fit the vertex buffer"},
        {"the stream has fewer vertices", 1, 12, true, "Skinned vertices do not fit the vertex buffer"},
    };
    for (const Case& c : cases)
    {
        TestLogCapture log;
        LockableVBO buffer(c.vertexCount, c.stride, c.lockable);
        m_Device->BeginSkinning(1);
        EXPECT_FALSE(m_Device->SkinMesh(Translate(positions, unused, bones), &buffer)) << c.what;
        // For the two misfits the lock itself succeeds, so the refusal has to release it again.
        EXPECT_FALSE(buffer.IsVertexStreamLocked(0)) << c.what;
        // A refused mesh does not end the batch; Begin and End still come in pairs.
        m_Device->EndSkinning();
        EXPECT_EQ(buffer.memory, std::vector<float>(buffer.memory.size(), -1.0f)) << c.what << ": nothing written";
        if (c.logged)
        {
            EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        }
    }

    TestLogCapture log;
    SkinMeshInfo noDestination = Translate(positions, unused, bones);
    // With neither a buffer nor a destination in the record, there is nowhere to write.
    noDestination.destination = nullptr;
    m_Device->BeginSkinning(1);
    EXPECT_FALSE(m_Device->SkinMesh(noDestination, nullptr));
    m_Device->EndSkinning();
    EXPECT_TRUE(log.Contains("Skinning has no destination"));
}

TEST_F(DeviceSkinningTest, MoreMeshesThanAnnouncedAreStillSkinned)
{
    const std::vector<float> positions = {0, 0, 0};
    const std::vector<int32_t> bones = {1};
    LockableVBO first(1, 12, true), second(1, 12, true), third(1, 12, true);
    std::vector<float> unused(3);
    // The announced number is not a limit: two meshes beyond it must still be skinned, and their
    // streams unlocked.
    m_Device->BeginSkinning(1);
    EXPECT_TRUE(m_Device->SkinMesh(Translate(positions, unused, bones), &first));
    EXPECT_TRUE(m_Device->SkinMesh(Translate(positions, unused, bones), &second));
    EXPECT_TRUE(m_Device->SkinMesh(Translate(positions, unused, bones), &third));
    m_Device->EndSkinning();
    for (LockableVBO* buffer : {&first, &second, &third})
    {
        // Each vertex uses bone 1, which moves the origin by 2 in x.
        ExpectFloats(buffer->memory, {2, 0, 0}, "skinned");
        EXPECT_FALSE(buffer->IsVertexStreamLocked(0));
    }
}

TEST_F(DeviceSkinningTest, SkinnedMeshDrawsWhereItsBoneMovedIt)
{
    RasterState noCulling;
    // The quad must show whichever way its triangles wind.
    noCulling.cullMode = kCullOff;
    m_Device->SetRasterState(m_Device->CreateRasterState(noCulling));

    // Stream 0: positions, rewritten by skinning; stream 1: colours.
    const std::vector<float> positions = {-0.9f, -0.9f, 0, -0.1f, -0.9f, 0, -0.1f, -0.1f, 0, -0.9f, -0.1f, 0};
    std::vector<uint8_t> vertexBytes = Bytes(positions);
    // Four colours of 4 bytes follow the 48 bytes of positions (4 vertices of 12 bytes), hence the
    // offset of 48 for stream 1 below.
    vertexBytes.resize(vertexBytes.size() + 16, 0xFF); // four opaque white colours
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = {1, 0, kChannelFormatColor, 1};
    data.streams[0] = {kShaderChannelsVertex, 0, 0, 12, 0};
    data.streams[1] = {kShaderChannelsColor, 48, 0, 4, 0};
    data.buffer = vertexBytes.data();
    data.bufferSize = vertexBytes.size();
    data.vertexCount = 4;
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
    VBO* vbo = m_Device->CreateVBO();
    // Set before the upload, because skinning will rewrite this stream. The colours in stream 1
    // are uploaded once and stay.
    vbo->SetVertexStreamUsage(0, kStreamModeDynamic);
    vbo->UploadVertices(data);
    vbo->UploadIndices({indices.data(), 6, 1u << kPrimitiveTriangles});

    // Kept in a variable because the SkinMeshInfo points to its influences until EndSkinning().
    // All four vertices follow bone 0.
    SkinSetup setup{1, {Translation(1, 1, 0)}, Bytes(std::vector<int32_t>{0, 0, 0, 0}), 12, false, false, 0, 0, 0, 0};
    std::vector<float> unused(12);
    m_Device->BeginSkinning(1);
    ASSERT_TRUE(m_Device->SkinMesh(MakeInfo(setup, positions, unused, 4), vbo));
    m_Device->EndSkinning();

    ClearTo(0, 0, 0, 1);
    vbo->Draw(MakePositionColorChannels(), 0, 6, kPrimitiveTriangles, 0, 4);
    // The quad spanned -0.9 to -0.1 on both axes and now spans 0.1 to 0.9, so this point is its
    // middle. The next check reads the old middle, which would be white if the uploaded positions
    // were still drawn.
    EXPECT_EQ(ReadAt(0.5f, 0.5f), (Pixel{255, 255, 255, 255})) << "moved by (1, 1)";
    EXPECT_EQ(ReadAt(-0.5f, -0.5f), (Pixel{0, 0, 0, 255}));
    m_Device->DeleteVBO(vbo);
}
