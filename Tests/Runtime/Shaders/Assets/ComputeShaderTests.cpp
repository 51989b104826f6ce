/*
 * Exercises compute shaders and compute buffers without needing a GPU that supports them. A
 * recording device replaces the fixture's device for the length of each test and notes the compute
 * calls that reach it instead of carrying them out. The tests fill a shader's tables by hand or
 * read them from a stream, wake the shader so that it checks and lays them out, and then look at
 * its constant data, its dirty mask and the recorded calls. The dirty mask holds one bit per
 * constant buffer: a write that fits sets it, and a dispatch that hands the buffer over clears it.
 */
#include <cstring>
#include <memory>

#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Tests/Runtime/Shaders/Assets/ShaderAssetTestSupport.h"

namespace
{
// Records what reaches the compute operations of the device.
class ComputeRecordingDevice : public GfxDeviceGLES20
{
public:
    // Keeps the handle and byte count but not the data, since the tests are about how much is
    // moved.
    void SetComputeBufferData(int handle, const void*, size_t size) override { uploads.push_back({handle, size}); }
    // The caller's memory is left untouched, so a test cannot expect data to come back from a
    // download.
    void GetComputeBufferData(int handle, void*, size_t size) override { downloads.push_back({handle, size}); }
    void CopyComputeBufferCount(int source, int destination, int) override { copies.push_back({source, size_t(destination)}); }
    void SetComputeConstantBuffers(int count, const int*, uint32_t dirtyMask, int, const uint8_t*, const int*,
                                   const int*, const int*) override
    {
        constantBufferCalls.push_back({count, dirtyMask});
    }
    // Packs y and z into one number to fit the shared pair type: y = 2 and z = 1 give 201. This is
    // unambiguous as long as z stays below 100.
    void DispatchComputeProgram(int, int x, int y, int z) override { dispatches.push_back({x, size_t(y * 100 + z)}); }

    std::vector<std::pair<int, size_t>> uploads, downloads, copies, dispatches;
    std::vector<std::pair<int, uint32_t>> constantBufferCalls;
};

// Installs the recorder as the process's device and keeps a non-owning pointer to the device that
// was there before.
class ComputeTest : public ShaderDeviceTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, so that the device saved next is the one it leaves in place.
        ShaderDeviceTest::SetUp();
        m_Saved = &GetGfxDevice();
        m_Recorder = std::make_unique<ComputeRecordingDevice>();
        SetGfxDevice(m_Recorder.get());
    }
    void TearDown() override
    {
        // Objects go while the recording device is still the process's device.
        ShaderAssetTest::TearDown();
        // The global device is switched back before the recorder is destroyed, so it never points
        // at a dead object, and the base tear-down then runs with its own device.
        SetGfxDevice(m_Saved);
        m_Recorder.reset();
        ShaderDeviceTest::TearDown();
    }

    // Offsets count from the start of the buffer. Nothing is validated here, which lets the tests
    // describe parameters that do not fit.
    static ComputeShaderCB Buffer(const char* name, int byteSize, std::vector<std::pair<const char*, int>> params)
    {
        ComputeShaderCB buffer;
        buffer.name = FastPropertyName(name);
        buffer.byteSize = byteSize;
        for (const auto& [paramName, offset] : params)
        {
            ComputeShaderParam param;
            param.name = FastPropertyName(paramName);
            param.offset = offset;
            buffer.params.push_back(param);
        }
        return buffer;
    }
    // Bind points are numbered from 0 in the order of the list, independent of a buffer's index in
    // the shader's table. The name is what connects the two.
    static ComputeShaderKernel Kernel(const char* name, std::vector<const char*> buffers)
    {
        ComputeShaderKernel kernel;
        kernel.name = FastPropertyName(name);
        int bindPoint = 0;
        for (const char* buffer : buffers)
            kernel.cbs.push_back({FastPropertyName(buffer), bindPoint++});
        return kernel;
    }
    float ReadFloat(const ComputeShader& shader, int buffer, int offset)
    {
        float value = 0;
        // The address is the start of the data, plus the buffer's offset, plus the parameter's:
        // offset 12 in a buffer that begins at 16 is byte 28. Copying the bytes avoids any demand
        // on alignment.
        std::memcpy(&value, shader.GetConstantBufferData() + shader.GetConstantBufferOffset(buffer) + offset, 4);
        return value;
    }

    GfxDevice* m_Saved = nullptr;
    std::unique_ptr<ComputeRecordingDevice> m_Recorder;
};
}

TEST_F(ComputeTest, DispatchWithoutComputeReportsAndDoesNothing)
{
    ComputeShader* shader = Make<ComputeShader>();
    shader->m_ConstantBuffers = {Buffer("Globals", 16, {{"_Speed", 0}})};
    shader->m_Kernels = {Kernel("CSMain", {"Globals"})};
    // The tables must be complete before this call, because it checks them and works out the
    // layout.
    shader->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(shader->FindKernel(FastPropertyName("CSMain")), 0);
    EXPECT_EQ(shader->FindKernel(FastPropertyName("Missing")), -1);

    ASSERT_FALSE(gGraphicsCaps.hasComputeShaders);
    const float speed = 2.0f;
    // Setting a value works without compute support and marks buffer 0 dirty, which gives the
    // later checks a state to observe.
    shader->SetValueParam(FastPropertyName("_Speed"), &speed, 4);
    TestLogCapture log;
    shader->DispatchComputeShader(0, 1, 1, 1);
    EXPECT_EQ(log.Count("Platform does not support compute shaders"), 1);
    EXPECT_TRUE(m_Recorder->dispatches.empty());
    EXPECT_EQ(shader->GetDirtyMask(), 1u); // no state changed

    // With compute the kernel's buffers are handed over and their dirty bits cleared.
    gGraphicsCaps.hasComputeShaders = true;
    shader->DispatchComputeShader(0, 4, 2, 1);
    ASSERT_EQ(m_Recorder->dispatches.size(), 1u);
    EXPECT_EQ(m_Recorder->dispatches[0], (std::pair<int, size_t>{4, 201}));
    ASSERT_EQ(m_Recorder->constantBufferCalls.size(), 1u);
    // The second member is the dirty mask as the device received it, with bit 0 standing for
    // "Globals". The shader's own mask is cleared after that.
    EXPECT_EQ(m_Recorder->constantBufferCalls[0].second, 1u);
    EXPECT_EQ(shader->GetDirtyMask(), 0u);
}

TEST_F(ComputeTest, ValuesAreWrittenOnlyWhereTheyFit)
{
    ComputeShader* shader = Make<ComputeShader>();
    // A 4-byte value fits if its offset plus 4 does not pass the buffer's size. "_Fits" ends at 12
    // + 4 = 16 of 16, "_Overhangs" at 13 + 4 = 17 of 16, and "_Shared" in the third buffer at 8 +
    // 4 = 12 of 8.
    shader->m_ConstantBuffers = {Buffer("First", 16, {{"_Fits", 12}, {"_Shared", 0}}),
                                 Buffer("Second", 16, {{"_Overhangs", 13}, {"_Shared", 4}}),
                                 Buffer("Third", 8, {{"_Shared", 8}})};
    shader->m_Kernels = {Kernel("CSMain", {"Second"})};
    shader->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(shader->GetConstantBufferOffset(1), 16); // laid out back to back
    // The kernel does not use "First", hence -1. "Second" is entry 1 of the table but the first in
    // the kernel's list, hence bind point 0.
    EXPECT_EQ(shader->GetKernelConstantBufferBindPoint(0, 0), -1);
    EXPECT_EQ(shader->GetKernelConstantBufferBindPoint(0, 1), 0);

    const float value = 1.5f;
    shader->SetValueParam(FastPropertyName("_Fits"), &value, 4);
    EXPECT_EQ(ReadFloat(*shader, 0, 12), 1.5f);
    EXPECT_EQ(shader->GetDirtyMask(), 1u);

    shader->SetValueParam(FastPropertyName("_Overhangs"), &value, 4);
    // Reading at 12 covers bytes 12 to 15, where most of a value written at 13 would land, so a
    // partial write would show up too.
    EXPECT_EQ(ReadFloat(*shader, 1, 12), 0.0f);
    EXPECT_EQ(shader->GetDirtyMask(), 1u);

    // Written into every buffer in order until one does not fit (offset 8 of 8 stops).
    const float shared = 7.0f;
    shader->SetValueParam(FastPropertyName("_Shared"), &shared, 4);
    EXPECT_EQ(ReadFloat(*shader, 0, 0), 7.0f);
    EXPECT_EQ(ReadFloat(*shader, 1, 4), 7.0f);
    // Bits 0 and 1 give 3. Had the third buffer been marked as well, the mask would be 7.
    EXPECT_EQ(shader->GetDirtyMask(), 3u);
}

TEST_F(ComputeTest, TablesThatDoNotFitAreRefused)
{
    // Each case breaks one thing in an otherwise valid shader. The lambdas capture nothing, so
    // they convert to plain function pointers.
    struct Case
    {
        const char* what;
        void (*spoil)(ComputeShader&);
    };
    const Case cases[] = {
        {"17 constant buffers", [](ComputeShader& s) { s.m_ConstantBuffers.resize(17); }},
        {"negative size", [](ComputeShader& s) { s.m_ConstantBuffers[0].byteSize = -16; }},
        {"negative offset", [](ComputeShader& s) { s.m_ConstantBuffers[0].params[0].offset = -4; }},
        {"17 textures", [](ComputeShader& s) { s.m_Kernels[0].textures.resize(17); }},
        {"negative bind point", [](ComputeShader& s) { s.m_Kernels[0].cbs[0].bindPoint = -1; }},
        {"huge bind point", [](ComputeShader& s) { s.m_Kernels[0].outBuffers.push_back({FastPropertyName("_Out"), 1 << 20}); }},
        {"negative sampler", [](ComputeShader& s) { s.m_Kernels[0].builtinSamplers.push_back({-1, 0}); }},
    };
    for (const Case& c : cases)
    {
        ComputeShader* shader = Make<ComputeShader>();
        shader->SetName("Broken");
        shader->m_ConstantBuffers = {Buffer("Globals", 16, {{"_Value", 0}})};
        shader->m_Kernels = {Kernel("CSMain", {"Globals"})};
        // The damage is done before waking, since that is when the tables are checked.
        c.spoil(*shader);
        TestLogCapture log;
        shader->AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(log.Count("Compute shader 'Broken' cannot be used"), 1) << c.what;
        EXPECT_EQ(shader->FindKernel(FastPropertyName("CSMain")), -1) << c.what;
        const float value = 1.0f;
        // A refused shader must ignore setters. Where the buffer table itself is intact this value
        // would fit, so a dirty bit would reveal that the shader was still in use.
        shader->SetValueParam(FastPropertyName("_Value"), &value, 4);
        shader->SetTextureParam(0, FastPropertyName("_Out"), 5);
        EXPECT_EQ(shader->GetDirtyMask(), 0u) << c.what;
    }
}

TEST_F(ComputeTest, BuffersMoveWholeElements)
{
    // Four elements of 4 bytes make 16 bytes. Sizes are rounded down to whole elements and capped
    // there: 10 becomes 8, 32 becomes 16 and a read of 7 becomes 4. A size of 0 never reaches the
    // device, so three calls leave two uploads.
    ComputeBuffer buffer(4, 4, 0);
    ComputeBuffer other(4, 4, 0);
    EXPECT_GT(other.GetHandle(), buffer.GetHandle());
    uint8_t bytes[32] = {};
    buffer.SetData(bytes, 10);
    buffer.SetData(bytes, 32);
    buffer.SetData(bytes, 0);
    buffer.GetData(bytes, 7);
    ASSERT_EQ(m_Recorder->uploads.size(), 2u);
    EXPECT_EQ(m_Recorder->uploads[0].second, 8u);
    EXPECT_EQ(m_Recorder->uploads[1].second, 16u);
    ASSERT_EQ(m_Recorder->downloads.size(), 1u);
    EXPECT_EQ(m_Recorder->downloads[0].second, 4u);

    // A stride of 0 must not lead to a division by zero; the call still reaches the device, with 0
    // bytes.
    ComputeBuffer zeroStride(4, 0, 0);
    zeroStride.SetData(bytes, 8);
    EXPECT_EQ(m_Recorder->uploads.back().second, 0u);

    // Only append and counter buffers have a count to copy.
    ComputeBuffer append(4, 4, 2);
    // Of these three calls just the second is recorded: the first has a plain buffer as its source
    // and the third has no destination.
    ComputeBuffer::CopyCount(&buffer, &other, 0);
    ComputeBuffer::CopyCount(&append, &other, 0);
    ComputeBuffer::CopyCount(&append, nullptr, 0);
    ASSERT_EQ(m_Recorder->copies.size(), 1u);
    EXPECT_EQ(m_Recorder->copies[0].first, append.GetHandle());
}

TEST_F(ComputeTest, ReadsTheStoredForm)
{
    const std::vector<uint8_t> bytes = RunFixtureScript("computeshader");
    ASSERT_FALSE(bytes.empty()) << "python3 is needed for the fixture";
    ComputeShader* shader = Make<ComputeShader>();
    DynamicArray<UInt8> stream;
    stream.assign(bytes.begin(), bytes.end());
    ReadObjectFromVector(*shader, stream, 0);
    shader->AwakeFromLoad(kDidLoadFromDisk);

    EXPECT_STREQ(shader->GetName(), "Blur");
    ASSERT_EQ(shader->FindKernel(FastPropertyName("CSMain")), 0);
    const ComputeShaderKernel& kernel = shader->m_Kernels[0];
    EXPECT_EQ(kernel.code, (std::vector<UInt8>{1, 2, 3, 4, 5}));
    ASSERT_EQ(kernel.builtinSamplers.size(), 1u);
    EXPECT_EQ(kernel.builtinSamplers[0].sampler, 2);
    EXPECT_EQ(kernel.outBuffers[0].name, FastPropertyName("_Result"));
    ASSERT_EQ(shader->m_ConstantBuffers.size(), 2u);
    EXPECT_EQ(shader->m_ConstantBuffers[1].params[0].offset, 12);
    // The kernel binds the second buffer by name, laid out after the first.
    EXPECT_EQ(shader->GetKernelConstantBufferBindPoint(0, 0), -1);
    EXPECT_EQ(shader->GetKernelConstantBufferBindPoint(0, 1), 0);
    // The first buffer is 8 bytes long, so the second begins at 8.
    EXPECT_EQ(shader->GetConstantBufferOffset(1), 8);

    // What our writer makes of it is the same stream.
    DynamicArray<UInt8> written;
    WriteObjectToVector(*shader, written, 0);
    // The shader has been woken since it was read, so this also shows that waking leaves the
    // stored fields as they were.
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), bytes);
}
