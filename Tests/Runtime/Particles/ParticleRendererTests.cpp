// The particle quads (corners, sheet frames), the chunks a system and a batch of renderers are
// drawn in, the hierarchy a renderer draws, and legacy particles drawn by a camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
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
    arrays.color.assign(ps.color.begin(), ps.color.end());
    arrays.size.assign(ps.size.begin(), ps.size.end());
    return arrays;
}

// Lends chunks from plain memory and records the vertices of each drawn chunk.
class RecordingDynamicVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t, int maxVertices, int maxIndices, int renderMode, void** outVertices, void** outIndices) override
    {
        vertices.assign(size_t(maxVertices) * sizeof(ParticleQuadVertex), 0);
        indices.assign(size_t(maxIndices), 0);
        modes.push_back(renderMode);
        *outVertices = vertices.data();
        if (outIndices != nullptr)
            *outIndices = maxIndices > 0 ? indices.data() : nullptr;
        return true;
    }
    void ReleaseChunk(int verticesWritten, int indicesWritten) override
    {
        released = verticesWritten;
        indices.resize(size_t(indicesWritten));
    }
    void DrawChunk(const ChannelAssigns&) override
    {
        drawn.push_back(released);
        blocksAtDraw.push_back(blocksSet);
        blocksSet = 0;
    }

    std::vector<uint8_t> vertices;
    // Property blocks handed to the device since the last draw, and at each draw.
    int blocksSet = 0;
    std::vector<int> blocksAtDraw;
    MaterialPropertyBlock lastBlock;
    std::vector<uint16_t> indices;
    std::vector<int> drawn, modes;
    int released = 0;
};

class RecordingChunkDevice : public GfxDeviceGLES20
{
public:
    DynamicVBO* GetDynamicVBO() override { return &recorder; }
    void SetMaterialProperties(const MaterialPropertyBlock& block) override
    {
        ++recorder.blocksSet;
        recorder.lastBlock = block;
        GfxDeviceGLES20::SetMaterialProperties(block);
    }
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
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->SetCurrentCamera(nullptr);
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

    // A camera at the origin turned by rotation, current and with its view on the device.
    Camera& Eye(const Quaternionf& rotation)
    {
        GameObject& gameObject = Make("Eye", {"Camera"});
        gameObject.GetTransformPtr()->SetRotation(rotation);
        Camera& camera = *gameObject.QueryComponent<Camera>();
        GetRenderManager().SetCurrentCamera(&camera);
        device->SetViewMatrix(camera.GetWorldToCameraMatrix().GetPtr());
        return camera;
    }
    // A legacy emitter holding one particle of size 1 at position (in its simulation space).
    ParticleRenderer& LegacyParticleAt(const char* name, const Vector3f& emitterPosition, const Quaternionf& rotation,
                                       bool worldSpace, const Vector3f& position)
    {
        GameObject& gameObject = Make(name, {"EllipsoidParticleEmitter", "ParticleRenderer"}, emitterPosition);
        gameObject.GetTransformPtr()->SetRotation(rotation);
        ParticleEmitter& emitter = *gameObject.QueryComponent<ParticleEmitter>();
        emitter.useWorldSpace = worldSpace;
        emitter.SetEmit(false);
        emitter.UpdateParticleSystem(0.02f);  // takes the space into its state
        emitter.Emit(position, Vector3f(0, 0, 0), 1, 1, ColorRGBA32(255, 255, 255, 255), 0, 0);
        ParticleRenderer& renderer = *gameObject.QueryComponent<ParticleRenderer>();
        renderer.m_MaxParticleSize = 100.0f;
        return renderer;
    }
    const LegacyParticleVertex* DrawnLegacyQuad(ParticleRenderer& renderer)
    {
        device->recorder.drawn.clear();
        renderer.Render(0, channels);
        EXPECT_EQ(device->recorder.drawn, (std::vector<int>{4}));
        return reinterpret_cast<const LegacyParticleVertex*>(device->recorder.vertices.data());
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

// The camera-facing quads of the whole texture, bit for bit as the corner formula gives them
// (p +- the rotated corner directions times half the size, the base normal +- the directions
// bent back into the world), into memory the quads can be streamed to and into memory they cannot.
TEST(ParticleQuadTest, WholeTextureBillboardsAreTheCornerFormulaToTheBit)
{
    const int count = 37;
    ParticleSystemParticles ps;
    ps.Resize(count);
    ParticleRenderArrays arrays;
    arrays.color.resize(count);
    arrays.size.resize(count);
    for (int i = 0; i < count; ++i)
    {
        ps.position[i] = Vector3f(float(i % 5) * 0.37f - 0.8f, i == 3 ? -0.0f : float(i) * 0.11f, 1.0f + float(i) * 0.7f);
        ps.rotation[i] = float(i) * 0.91f - 12.0f;
        arrays.size[i] = 0.2f + float(i) * 0.13f;
        arrays.color[i] = ColorRGBA32(UInt8(i * 7), UInt8(255 - i), UInt8(i * 3), UInt8(128 + i));
    }
    ParticleQuadContext context;
    context.view.SetTR(Vector3f(0.5f, -1.25f, 3.0f), EulerToQuaternion(Vector3f(0.3f, -1.1f, 0.2f)));
    InvertMatrix4x4Affine(context.view, context.viewInverse);
    Matrix4x4f local;
    local.SetTR(Vector3f(-2.0f, 0.25f, 1.5f), EulerToQuaternion(Vector3f(-0.4f, 0.7f, 1.3f)));
    MultiplyMatrices3x4(context.view, local, context.modelView);
    context.mode = kParticleBillboard;
    context.sizeFactor = 0.4f;  // the far particles' sizes are limited
    context.sizeOffset = 0.5f;
    context.PrepareAxes(0.3f);

    std::vector<ParticleQuadVertex> expected(size_t(count) * 4);
    for (int i = 0; i < count; ++i)
    {
        const Vector3f p = context.modelView.MultiplyPoint3(ps.position[i]);
        const float h = std::min(arrays.size[i], p.z * context.sizeFactor + context.sizeOffset) * 0.5f;
        const float s = std::sin(ps.rotation[i]), c = std::cos(ps.rotation[i]);
        const Vector3f d[2] = {Vector3f(s - c, s + c, 0), Vector3f(s + c, c - s, 0)};
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k)
        {
            const Vector3f direction = k < 2 ? d[k] : -d[k - 2];
            const Vector3f bend = context.viewInverse.MultiplyVector3(d[k % 2]) * context.normalBend;
            ParticleQuadVertex& vertex = expected[size_t(i) * 4 + size_t(k)];
            vertex.position = p + direction * h;
            vertex.normal = k < 2 ? context.baseNormal + bend : context.baseNormal - bend;
            vertex.color = arrays.color[i].GetUInt32();
            vertex.u = vertex.tangent[0] = uv[k][0];
            vertex.v = vertex.tangent[1] = uv[k][1];
            vertex.tangent[2] = vertex.tangent[3] = 0.0f;
        }
    }
    // One vertex more than the quads, so that the quads can also start 4 bytes past a 16-byte line.
    std::vector<ParticleQuadVertex> storage(size_t(count) * 4 + 1);
    for (const size_t offset : {size_t(0), sizeof(float)})
    {
        ParticleQuadVertex* out = reinterpret_cast<ParticleQuadVertex*>(
            (reinterpret_cast<uintptr_t>(storage.data()) + 15) / 16 * 16 + offset);
        GenerateParticleQuads(context, ps, arrays, out, 0, count);
        EXPECT_EQ(std::memcmp(out, expected.data(), expected.size() * sizeof(ParticleQuadVertex)), 0) << offset;
        // A range from the middle writes that range's quads.
        GenerateParticleQuads(context, ps, arrays, out, 5, 3);
        EXPECT_EQ(std::memcmp(out, &expected[20], 12 * sizeof(ParticleQuadVertex)), 0) << offset;
    }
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

// A renderer keeps its arrays from draw to draw: a draw after one with a texture sheet must be
// the draw it made before the sheet was on, alone and with a renderer-less child.
TEST_F(ParticleRenderTest, ADrawCarriesNothingOverFromTheDrawBefore)
{
    ParticleSystem& alone = Filled("Alone", 9);
    ParticleSystem& parent = Filled("Parent", 5);
    ParticleSystem& child = Filled("Child", 7);
    child.GetGameObject().GetTransformPtr()->SetParent(parent.GetGameObject().GetTransformPtr(), 0);
    DestroyObjectImmediate(&RendererOf(child));
    for (ParticleSystem* sheeted : {&alone, &child})
    {
        ParticleSystemRenderer& renderer = RendererOf(sheeted == &child ? parent : alone);
        const auto draw = [&]() {
            device->recorder.drawn.clear();
            renderer.Render(0, channels);
            EXPECT_EQ(device->recorder.drawn.size(), 1u);
            return device->recorder.vertices;
        };
        const std::vector<uint8_t> plain = draw();
        sheeted->uv.enabled = true;
        sheeted->uv.tilesX = 4;
        sheeted->uv.tilesY = 2;
        sheeted->uv.frameOverTime.SetScalar(0.5f);
        EXPECT_NE(draw(), plain);
        sheeted->uv.enabled = false;
        EXPECT_EQ(draw(), plain);
    }
}

TEST_F(ParticleRenderTest, LegacyParticlesOfALocalEmitterAreDrawnWhereItsTransformPutsThem)
{
    // The camera looks along world +x; both emitters are turned the same way, 5 ahead of it.
    const Quaternionf quarterTurn(0, 0.70710678f, 0, 0.70710678f);
    Eye(quarterTurn);
    // A local emitter's particle one unit along its own z (world +x) shows 6 ahead; a world
    // emitter's particle at the same numbers stays where they say, whatever its transform.
    const Vector3f inFront[2] = {Vector3f(0, 0, -6), Vector3f(0, 0, -5)};
    const bool spaces[2] = {false, true};
    const Vector3f positions[2] = {Vector3f(0, 0, 1), Vector3f(5, 0, 0)};
    for (int i = 0; i < 2; ++i)
    {
        ParticleRenderer& renderer =
            LegacyParticleAt(i == 0 ? "Local" : "World", Vector3f(5, 0, 0), quarterTurn, spaces[i], positions[i]);
        const LegacyParticleVertex* quad = DrawnLegacyQuad(renderer);
        const Vector3f centre = (quad[0].position + quad[2].position) * 0.5f;
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(centre[a], inFront[i][a], 1e-4f) << (i == 0 ? "local" : "world") << " axis " << a;
        EXPECT_NEAR(quad[1].position.x - quad[0].position.x, 1.0f, 1e-4f);
        // Its bounds, kept in the emitter's space, are moved into the world by the transform.
        renderer.BoundsChanged();
        EXPECT_NEAR(renderer.GetWorldAABB().GetCenter().x, i == 0 ? 6.0f : 5.0f, 1e-4f);
    }
}

TEST_F(ParticleRenderTest, LegacyVerticalBillboardsOfATurnedLocalEmitterFaceTheCamera)
{
    const Quaternionf quarterTurn(0, 0.70710678f, 0, 0.70710678f);
    Eye(quarterTurn);
    for (bool worldSpace : {false, true})
    {
        ParticleRenderer& renderer = LegacyParticleAt(worldSpace ? "UprightWorld" : "UprightLocal", Vector3f(5, 0, 0),
                                                      quarterTurn, worldSpace, worldSpace ? Vector3f(5, 0, 0) : Vector3f(0, 0, 0));
        renderer.m_StretchParticles = kLegacyVerticalBillboard;
        const LegacyParticleVertex* quad = DrawnLegacyQuad(renderer);
        // Across the view and upright: the camera's axes, not the emitter's, whatever its space.
        const Vector3f across = quad[1].position - quad[0].position, up = quad[0].position - quad[3].position;
        const Vector3f expectedAcross(1, 0, 0), expectedUp(0, 1, 0);
        for (int a = 0; a < 3; ++a)
        {
            EXPECT_NEAR(across[a], expectedAcross[a], 1e-4f) << (worldSpace ? "world" : "local") << " axis " << a;
            EXPECT_NEAR(up[a], expectedUp[a], 1e-4f) << (worldSpace ? "world" : "local") << " axis " << a;
        }
        EXPECT_NEAR((quad[0].position.z + quad[2].position.z) * 0.5f, -5.0f, 1e-4f);
    }
}

// The device spends a property block on the one draw after it is set, so a legacy renderer
// hands its own block over before each of its draws (one per pass of its material).
TEST_F(ParticleRenderTest, LegacyParticlesCarryTheirPropertyBlockIntoEveryDraw)
{
    Eye(Quaternionf(0, 0, 0, 1));
    ParticleRenderer& plain = LegacyParticleAt("Plain", Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), true, Vector3f(0, 0, -5));
    device->recorder.blocksAtDraw.clear();
    DrawnLegacyQuad(plain);
    EXPECT_EQ(device->recorder.blocksAtDraw, (std::vector<int>{0})) << "no block of its own, none set";

    ParticleRenderer& tinted = LegacyParticleAt("Tinted", Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), true, Vector3f(0, 0, -5));
    MaterialPropertyBlock block;
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    block.AddPropertyVector(FastPropertyName("_TintColor"), tint);
    tinted.SetPropertyBlock(&block);
    device->recorder.blocksAtDraw.clear();
    for (int pass = 0; pass < 2; ++pass)
        DrawnLegacyQuad(tinted);
    EXPECT_EQ(device->recorder.blocksAtDraw, (std::vector<int>{1, 1}));
    ASSERT_EQ(device->recorder.lastBlock.GetProperties().size(), 1u);
    const MaterialPropertyBlock::PropertyHeader& header = device->recorder.lastBlock.GetProperties()[0];
    EXPECT_EQ(header.name, FastPropertyName("_TintColor"));
    EXPECT_FLOAT_EQ(device->recorder.lastBlock.GetValue(header)[2], 0.75f);
}

// The size cap is the far plane's width times the maximum size, that width measured through the
// camera's projection: a script's narrower or orthographic projection caps particles by it. A
// perspective x scale of 4 makes the far plane (1000 away) 2 x 1000 / 4 = 500 wide, so a
// particle 10 ahead (the camera looks along +z) is capped at 10 x 500 x 0.1 / 1000 = 0.5; an orthographic -2..2 projection
// is 4 wide at any depth, a cap of 0.4. The camera's own field of view would cap neither below 1.
TEST_F(ParticleRenderTest, SizeCapFollowsTheCamerasOwnProjection)
{
    struct Case
    {
        const char* name;
        bool orthographic;
        float expectedWidth;
    };
    const Case cases[] = {{"Narrow", false, 0.5f}, {"Ortho", true, 0.4f}};
    for (const Case& c : cases)
    {
        Camera& camera = Eye(Quaternionf(0, 0, 0, 1));
        camera.SetFar(1000.0f);
        Matrix4x4f projection;
        if (c.orthographic)
        {
            camera.SetOrthographic(true);
            projection.SetOrtho(-2.0f, 2.0f, -2.0f, 2.0f, 0.3f, 1000.0f);
        }
        else
            projection.SetPerspectiveCotan(4.0f, 0.3f, 1000.0f);
        camera.SetProjectionMatrix(projection);

        ParticleRenderer& legacy = LegacyParticleAt(c.name, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), true,
                                                    Vector3f(0, 0, 10));
        legacy.m_MaxParticleSize = 0.1f;
        const LegacyParticleVertex* legacyQuad = DrawnLegacyQuad(legacy);
        EXPECT_NEAR(legacyQuad[1].position.x - legacyQuad[0].position.x, c.expectedWidth, 1e-4f) << c.name << " legacy";

        ParticleSystem& system = MakeSystem(std::string(c.name) + "System", [](ParticleSystem& s) {
            QuietSystem(s);
            s.initial.startSize.SetScalar(1.0f);
            s.initial.startRotation.SetScalar(0.0f);
            s.GetSettings().playOnAwake = false;
        }, Vector3f(0, 0, 10));
        system.Emit(1);
        ParticleSystemRenderer& renderer = RendererOf(system);
        renderer.SetMaxParticleSize(0.1f);
        device->recorder.drawn.clear();
        renderer.Render(0, channels);
        ASSERT_EQ(device->recorder.drawn, (std::vector<int>{4})) << c.name;
        const ParticleQuadVertex* quad = reinterpret_cast<const ParticleQuadVertex*>(device->recorder.vertices.data());
        EXPECT_NEAR(quad[1].position.x - quad[0].position.x, c.expectedWidth, 1e-4f) << c.name << " system";
    }
}

TEST_F(ParticleRenderTest, MeshModeDrawsTheCompactedCacheOfUsableOneSubmeshMeshes)
{
    const Vector3f corners[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    std::vector<Mesh*> meshes;
    const auto makeMesh = [&](int submeshes, int topology, std::vector<UInt32> indices) {
        Mesh& mesh = *static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh.ResetToDefaults();
        mesh.AwakeFromLoad(kDefaultAwakeFromLoad);
        mesh.SetVertices(corners, 4);
        mesh.SetSubMeshCount(submeshes);
        for (int k = 0; k < submeshes; ++k)
            EXPECT_TRUE(mesh.SetTriangles(indices.data(), int(indices.size()), k, topology, 0));
        meshes.push_back(&mesh);
        return PPtr<Mesh>(&mesh);
    };
    // Slot 0 empty, slot 1 two submeshes, slot 2 a strip, slot 3 a list.
    ParticleSystem& system = Filled("Meshes", 1);
    ParticleSystemRenderer& renderer = RendererOf(system);
    renderer.SetRenderMode(kParticleMesh);
    renderer.SetMesh(1, makeMesh(2, kPrimitiveTriangles, {0, 1, 2}));
    renderer.SetMesh(2, makeMesh(1, kPrimitiveTriangleStrip, {0, 1, 2, 3}));
    renderer.SetMesh(3, makeMesh(1, kPrimitiveTriangles, {3, 2, 1}));
    EXPECT_EQ(renderer.GetCachedMesh(0), meshes[1]);
    EXPECT_EQ(renderer.GetCachedMesh(1), meshes[2]);
    EXPECT_EQ(renderer.GetCachedMesh(2), nullptr);
    EXPECT_EQ(renderer.GetCachedMesh(3), nullptr);
    // The strip's second triangle is wound (s1, s0, s2) from its second index.
    EXPECT_EQ(renderer.GetCachedIndices(0), (std::vector<UInt16>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(renderer.GetCachedIndices(1), (std::vector<UInt16>{3, 2, 1}));

    // With the strip mesh alone usable the particle draws it from the cache: its triangles
    // changed since are not read again.
    renderer.SetMesh(3, PPtr<Mesh>());
    const UInt32 changed[3] = {1, 2, 3};
    ASSERT_TRUE(meshes[1]->SetTriangles(changed, 3, 0, kPrimitiveTriangles, 0));
    renderer.Render(0, channels);
    ASSERT_EQ(device->recorder.drawn, (std::vector<int>{4}));
    EXPECT_EQ(device->recorder.indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    for (Mesh* mesh : meshes)
        DestroyObjectImmediate(mesh);
}

// Mesh particles of a renderer-less child turn about the child's own axes, drawn with the parent.
TEST_F(ParticleRenderTest, MeshModeChildParticlesKeepTheirAxesOfRotation)
{
    const Vector3f corners[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    Mesh& mesh = *static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh.ResetToDefaults();
    mesh.AwakeFromLoad(kDefaultAwakeFromLoad);
    mesh.SetVertices(corners, 4);
    const UInt32 triangles[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(mesh.SetTriangles(triangles, 6, 0, kPrimitiveTriangles, 0));
    ParticleSystem& parent = Filled("Parent", 1);
    ParticleSystem& child = Filled("Child", 1);
    child.GetGameObject().GetTransformPtr()->SetParent(parent.GetGameObject().GetTransformPtr(), 0);
    DestroyObjectImmediate(&RendererOf(child));
    ParticleSystemRenderer& renderer = RendererOf(parent);
    renderer.SetRenderMode(kParticleMesh);
    renderer.SetMesh(0, PPtr<Mesh>(&mesh));
    ParticleSystemRenderer::KeepAxesOfRotation(parent);
    ParticleSystemParticles& ps = child.GetParticlesForEditing();
    ps.position[0] = Vector3f(0, 0, 0);
    ps.size[0] = 1.0f;
    ps.axisOfRotation[0] = Vector3f(1, 0, 0);
    ps.rotation[0] = 1.57079633f;
    renderer.Render(0, channels);
    ASSERT_EQ(device->recorder.drawn.size(), 1u);
    const size_t stride = 24; // position, colour, uv: the mesh has no normals
    ASSERT_GE(stride, 12u);
    // A quarter turn about x carries the corner (0, 1, 0) to (0, 0, 1).
    Vector3f corner;
    std::memcpy(&corner, device->recorder.vertices.data() + stride * 6, 12);
    EXPECT_NEAR(corner.x, 0.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 0.0f, 1e-5f);
    EXPECT_NEAR(corner.z, 1.0f, 1e-5f);
    DestroyObjectImmediate(&mesh);
}
