/*
 * Checks when BatchRenderer draws renderers together and when it ends a run and draws what it
 * holds. Fake renderers write each draw to a log shared by the test case, which is compared once
 * after the adds and again after Flush. The fixture sets up a real context and the process-wide
 * device, because the fakes read the world matrix from that device.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
// Writes each draw to a shared log: "name" for one renderer drawn alone (with the world x
// position it was drawn at), "name+name" for a run drawn together.
class LoggingRenderer : public BaseRenderer
{
public:
    LoggingRenderer(RendererType type, std::string name, std::vector<std::string>& log, int particleMode = 0)
        : BaseRenderer(type), m_Name(std::move(name)), m_Log(log), m_ParticleMode(particleMode)
    {
    }
    void Render(int subsetIndex, const ChannelAssigns&) override
    {
        // Element 12 is the x translation, so the entry shows which matrix was set for this draw.
        m_Log.push_back(m_Name + "@" + std::to_string(int(GetGfxDevice().GetWorldMatrix()[12])));
    }
    void RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns&) override
    {
        std::string entry;
        // The cast holds because the tests add no other kind of renderer to a batch.
        for (int i = 0; i < count; ++i)
            entry += (i ? "+" : "") + static_cast<LoggingRenderer*>(instances[i].renderer)->m_Name;
        m_Log.push_back(entry);
    }
    int GetParticleRenderMode() const override { return m_ParticleMode; }

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
    int m_ParticleMode;
};

// Reports the same 64 by 64 size with which the fixture creates its context.
bool DescribeContext(int& apiVersion, int& width, int& height)
{
    apiVersion = 2;
    width = height = 64;
    return true;
}
}

// Batch collection reaches the one device of the process.
class BatchRendererTest : public ::testing::Test
{
protected:
    // The order matters: the context exists first, then the platform callback is replaced, and the
    // device is initialized last so that it finds both.
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.Create(64, 64));
        m_SavedPlatform = GetGfxDevicePlatform();
        GetGfxDevicePlatform().describeContext = DescribeContext;
        ASSERT_TRUE(InitializeGfxDevice());
    }
    // Undoes SetUp backwards, so the device is destroyed while its context still exists.
    void TearDown() override
    {
        DestroyGfxDevice();
        GetGfxDevicePlatform() = m_SavedPlatform;
        m_Context.Destroy();
    }

    EGLTestContext m_Context;
    GfxDevicePlatform m_SavedPlatform;
};

TEST_F(BatchRendererTest, RunsEndWhenBindingsOrKindsChange)
{
    const ChannelAssigns bindings = MakePositionColorChannels();
    // Same content at another address: the batch must end its run here, so what counts is the
    // record and not its content.
    const ChannelAssigns sameContent = MakePositionColorChannels();
    ChannelAssigns noPosition;
    noPosition.Bind(kShaderChannelColor, kVertexInputColor);

    struct Add
    {
        RendererType type;
        const ChannelAssigns* channels;
        int particleMode;
    };
    struct Case
    {
        const char* what;
        std::vector<Add> adds;
        // The first list holds what the adds alone caused to be drawn, the second the whole log
        // once Flush has drawn the rest. A run of one goes through Render and so carries a
        // position.
        std::vector<std::string> beforeFlush, afterFlush;
    };
    const Case cases[] = {
        {"two meshes, one bindings record",
         {{kRendererMesh, &bindings, 0}, {kRendererMesh, &bindings, 0}}, {}, {"r0+r1"}},
        {"equal bindings in two records",
         {{kRendererMesh, &bindings, 0}, {kRendererMesh, &sameContent, 0}}, {"r0@0"}, {"r0@0", "r1@1"}},
        {"a mesh, then a particle system",
         {{kRendererMesh, &bindings, 0}, {kRendererParticleSystem, &bindings, 0}}, {"r0@0"}, {"r0@0", "r1@1"}},
        {"two particle systems",
         {{kRendererParticleSystem, &bindings, 0}, {kRendererParticleSystem, &bindings, 0}}, {}, {"r0+r1"}},
        {"particle render mode 4 is drawn at once",
         {{kRendererParticleSystem, &bindings, 4}, {kRendererParticleSystem, &bindings, 4}}, {"r0@0", "r1@1"},
         {"r0@0", "r1@1"}},
        {"no position input", {{kRendererMesh, &noPosition, 0}}, {"r0@0"}, {"r0@0"}},
        {"skinned meshes do not batch",
         {{kRendererSkinnedMesh, &bindings, 0}, {kRendererSkinnedMesh, &bindings, 0}}, {"r0@0", "r1@1"},
         {"r0@0", "r1@1"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> log;
        // The batch keeps plain pointers, so the renderers are held by unique_ptr, which keeps
        // their addresses stable as the vector grows, and are declared before the batch to outlive
        // it.
        std::vector<std::unique_ptr<LoggingRenderer>> renderers;
        BatchRenderer batch;
        for (size_t i = 0; i < c.adds.size(); ++i)
        {
            const Add& add = c.adds[i];
            renderers.push_back(
                std::make_unique<LoggingRenderer>(add.type, std::string(1, 'r').append(std::to_string(i)), log, add.particleMode));
            // Renderer i is placed at x = i, so "r1@1" proves that it was drawn with its own
            // matrix.
            batch.Add(renderers.back().get(), 0, add.channels, Translation(float(i), 0, 0), 0);
        }
        EXPECT_EQ(log, c.beforeFlush) << c.what;
        batch.Flush();
        EXPECT_EQ(log, c.afterFlush) << c.what;
        EXPECT_EQ(batch.GetInstanceCount(), 0) << c.what;
    }
}
