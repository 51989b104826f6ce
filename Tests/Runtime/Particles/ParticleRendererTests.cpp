// The particle quads (corners, sheet frames), the chunks a system and a batch of renderers are
// drawn in, and the hierarchy a renderer draws.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/VBO.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"
#include "Tests/Runtime/Particles/ParticleTestSupport.h"

namespace
{
ParticleQuadContext IdentityContext(int mode)
{
    ParticleQuadContext context;
    context.view.SetIdentity();
    context.viewInverse.SetIdentity();
    context.modelView.SetIdentity();
    context.mode = mode;
    context.PrepareAxes(1.0f);
    return context;
}

ParticleSystemParticles OneParticle(const Vector3f& position, float size)
{
    ParticleSystemParticles ps;
    ps.Resize(1);
    ps.position[0] = position;
    ps.size[0] = size;
    ps.color[0] = ColorRGBA32(10, 20, 30, 40);
    ps.lifetime[0] = ps.startLifetime[0] = 1.0f;
    return ps;
}

ParticleRenderArrays ArraysOf(const ParticleSystemParticles& ps)
{
    ParticleRenderArrays arrays;
    arrays.color = ps.color;
    arrays.size = ps.size;
    return arrays;
}

// Lends chunks from plain memory and records the vertices of each drawn chunk.
class RecordingDynamicVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t, int maxVertices, int, int renderMode, void** outVertices, void** outIndices) override
    {
        vertices.assign(size_t(maxVertices) * sizeof(ParticleQuadVertex), 0);
        modes.push_back(renderMode);
        *outVertices = vertices.data();
        if (outIndices != nullptr)
            *outIndices = nullptr;
        return true;
    }
    void ReleaseChunk(int verticesWritten, int) override { released = verticesWritten; }
    void DrawChunk(const ChannelAssigns&) override { drawn.push_back(released); }

    std::vector<uint8_t> vertices;
    std::vector<int> drawn, modes;
    int released = 0;
};

class RecordingChunkDevice : public GfxDeviceGLES20
{
public:
    DynamicVBO* GetDynamicVBO() override { return &recorder; }
    RecordingDynamicVBO recorder;
};

class ParticleRenderTest : public ParticleTest
{
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        ASSERT_TRUE(context.Create(64, 64));
        device = std::make_unique<RecordingChunkDevice>();
        SetGfxDevice(device.get());
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        device.reset();
        context.Destroy();
        ParticleTest::TearDown();
    }

    ParticleSystem& Filled(const std::string& name, int count)
    {
        ParticleSystem& system = MakeSystem(name, [](ParticleSystem& s) {
            QuietSystem(s);
            s.initial.maxNumParticles = 20000;
            s.GetSettings().playOnAwake = false;
        });
        system.Emit(count);
        EXPECT_EQ(system.GetParticleCount(), count);
        return system;
    }
    static ParticleSystemRenderer& RendererOf(ParticleSystem& system)
    {
        return *system.GetGameObject().QueryComponent<ParticleSystemRenderer>();
    }

    EGLTestContext context;
    std::unique_ptr<RecordingChunkDevice> device;
    ChannelAssigns channels;
};
}

TEST(ParticleQuadTest, BillboardCornersAndSheetFrames)
{
    const ParticleSystemParticles ps = OneParticle(Vector3f(0, 0, -5), 1.0f);
    ParticleRenderArrays arrays = ArraysOf(ps);
    ParticleQuadVertex quad[4];
    GenerateParticleQuads(IdentityContext(kParticleBillboard), ps, arrays, quad, 0, 1);
    const Vector3f corners[4] = {{-0.5f, 0.5f, -5}, {0.5f, 0.5f, -5}, {0.5f, -0.5f, -5}, {-0.5f, -0.5f, -5}};
    const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k)
    {
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(quad[k].position[a], corners[k][a], 1e-6f) << k;
        EXPECT_EQ(quad[k].u, uvs[k][0]);
        EXPECT_EQ(quad[k].v, uvs[k][1]);
        EXPECT_EQ(quad[k].color, ps.color[0].GetUInt32());
        // Normal direction 1: every normal is the direction toward the camera.
        EXPECT_NEAR(quad[k].normal.z, 1.0f, 1e-6f);
        EXPECT_NEAR(quad[k].normal.x, 0.0f, 1e-6f);
    }

    // Frame 0.6 of a 2 x 2 sheet: tile 2 (row 1, column 0), the next tile 3, blend 0.4.
    ParticleQuadContext sheet = IdentityContext(kParticleBillboard);
    sheet.tilesX = sheet.tilesY = 2;
    sheet.hasFrames = true;
    arrays.frame = {0.6f};
    GenerateParticleQuads(sheet, ps, arrays, quad, 0, 1);
    EXPECT_FLOAT_EQ(quad[0].u, 0.0f);
    EXPECT_FLOAT_EQ(quad[0].v, 0.5f);
    EXPECT_FLOAT_EQ(quad[2].u, 0.5f);
    EXPECT_FLOAT_EQ(quad[2].v, 0.0f);
    EXPECT_FLOAT_EQ(quad[0].tangent[0], 0.5f);
    EXPECT_FLOAT_EQ(quad[0].tangent[1], 0.5f);
    EXPECT_NEAR(quad[0].tangent[2], 0.4f, 1e-6f);

    // A size limit of 1 x depth: size 3 at depth 2 is drawn 2 wide.
    ParticleQuadContext limited = IdentityContext(kParticleBillboard);
    limited.sizeFactor = -1.0f;
    limited.sizeOffset = 0.0f;
    const ParticleSystemParticles near = OneParticle(Vector3f(0, 0, -2), 3.0f);
    GenerateParticleQuads(limited, near, ArraysOf(near), quad, 0, 1);
    EXPECT_FLOAT_EQ(quad[1].position.x - quad[0].position.x, 2.0f);

    // Stretched without velocity: head and tail coincide, a line along x.
    GenerateParticleQuads(IdentityContext(kParticleStretch), ps, ArraysOf(ps), quad, 0, 1);
    EXPECT_FLOAT_EQ(quad[0].position.x, 0.5f);
    EXPECT_FLOAT_EQ(quad[1].position.x, 0.5f);
    EXPECT_FLOAT_EQ(quad[3].position.x, -0.5f);
    EXPECT_FLOAT_EQ(quad[0].position.y, 0.0f);
}

TEST(ParticleQuadTest, TextureSheetModuleFrames)
{
    // 4 x 2 tiles, whole sheet, constant 0.5, one cycle: tile 4 (second row, first column).
    UVModule uv;
    uv.enabled = true;
    uv.tilesX = 4;
    uv.tilesY = 2;
    uv.frameOverTime.SetScalar(0.5f);
    const ParticleSystemParticles ps = OneParticle(Vector3f(0, 0, -5), 1.0f);
    ParticleRenderArrays arrays = ArraysOf(ps);
    arrays.frame.resize(1);
    uv.Update(ps, arrays.frame.data(), 0, 1);
    ParticleQuadContext sheet = IdentityContext(kParticleBillboard);
    sheet.tilesX = 4;
    sheet.tilesY = 2;
    sheet.hasFrames = true;
    ParticleQuadVertex quad[4];
    GenerateParticleQuads(sheet, ps, arrays, quad, 0, 1);
    EXPECT_FLOAT_EQ(quad[0].u, 0.0f);
    EXPECT_FLOAT_EQ(quad[0].v, 0.5f);
    EXPECT_FLOAT_EQ(quad[0].tangent[2], 0.0f);
    // Constant 1 shows the first tile (the fractional part).
    uv.frameOverTime.SetScalar(1.0f);
    uv.Update(ps, arrays.frame.data(), 0, 1);
    EXPECT_EQ(arrays.frame[0], 0.0f);
}

TEST_F(ParticleRenderTest, LargeSystemsAreDrawnInChunksAndSmallOnesShareOne)
{
    ParticleSystem& big = Filled("Big", 12000);
    RendererOf(big).Render(0, channels);
    EXPECT_EQ(device->recorder.drawn, (std::vector<int>{5333 * 4, 5333 * 4, 1334 * 4}));
    EXPECT_EQ(device->recorder.modes, (std::vector<int>{kDrawQuads, kDrawQuads, kDrawQuads}));

    device->recorder.drawn.clear();
    ParticleSystem& a = Filled("A", 3000);
    ParticleSystem& b = Filled("B", 2000);
    ParticleSystem& c = Filled("C", 1000);
    BatchInstance instances[3];
    ParticleSystem* systems[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
    {
        instances[i].xform.SetIdentity();
        instances[i].renderer = &RendererOf(*systems[i]);
        instances[i].subsetIndex = 0;
        instances[i].xformType = 0;
    }
    RendererOf(a).RenderMultiple(instances, 3, channels);
    EXPECT_EQ(device->recorder.drawn, (std::vector<int>{5000 * 4, 1000 * 4}));
    EXPECT_EQ(device->GetFrameStats().counters.batchedDrawCalls, 2);
}

TEST_F(ParticleRenderTest, RendererDrawsItsRendererLessChildren)
{
    ParticleSystem& parent = Filled("Parent", 5);
    ParticleSystem& child = Filled("Child", 7);
    ParticleSystem& own = Filled("Own", 11);
    ParticleSystem& grandchild = Filled("Grandchild", 13);
    child.GetGameObject().GetTransformPtr()->SetParent(parent.GetGameObject().GetTransformPtr(), 0);
    own.GetGameObject().GetTransformPtr()->SetParent(parent.GetGameObject().GetTransformPtr(), 0);
    grandchild.GetGameObject().GetTransformPtr()->SetParent(child.GetGameObject().GetTransformPtr(), 0);
    DestroyObjectImmediate(&RendererOf(child));
    DestroyObjectImmediate(&RendererOf(grandchild));
    EXPECT_EQ(ParticleSystemRenderer::CountParticlesRecursive(parent), 5 + 7 + 13);
    RendererOf(parent).Render(0, channels);
    EXPECT_EQ(device->recorder.drawn, (std::vector<int>{25 * 4}));
}
