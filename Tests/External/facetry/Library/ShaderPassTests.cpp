/*
 * Checks shader passes and their state against a GLES20 device: the light mode, capabilities and
 * vertex channels a pass ends up with, what it sends when applied and what it draws. The fixture
 * replaces the inherited device with a recording one, makes it current and then sets up the
 * globals. A test fills the state, tags or stages of a pass first, then queries it or calls Apply,
 * with a property sheet supplying the values of bound names. Some tests also change the global
 * capabilities or the render hooks, and teardown puts both back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/Program.h"
#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/TexEnv.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Runtime/GfxDevice/ColorProgramText.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
// Counts what the pass state hands to the device beyond what GL shows.
class PassRecordingDevice : public GfxDeviceGLES20
{
public:
    // Records first, then forwards, so the device still does its normal work and the GL results
    // stay meaningful.
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override
    {
        ++materialCalls;
        lastDiffuse = Vector4f(diffuse);
        GfxDeviceGLES20::SetMaterial(ambient, diffuse, specular, emissive, shininess);
    }
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override
    {
        stencilRefs.push_back(stencilRef);
        GfxDeviceGLES20::SetStencilState(state, stencilRef);
    }
    int materialCalls = 0;
    Vector4f lastDiffuse;
    std::vector<int> stencilRefs;
};

// Adds nothing to GpuProgram. A variant that holds one counts as usable without any shader text
// being compiled.
class AcceptedProgram : public GpuProgram
{
};

// A program of one variant: always usable, or (accepted false) refused by the device.
Program* MakeProgram(bool accepted)
{
    Program* program = new Program(1);
    SubProgram* variant = new SubProgram();
    if (accepted)
        variant->SetGpuProgram(new AcceptedProgram());
    // This binding is where the kShaderChannelsVertex mask comes from that SetProgram returns for
    // an accepted program.
    variant->GetChannels().Bind(kShaderChannelVertex, kVertexInputPosition);
    program->AddSubProgram(variant, ShaderKeywordSet());
    // The caller gets one reference and has to release it. SetProgram takes a second, so the count
    // goes 1, 2 and back to 1 once the caller lets go.
    return program;
}

// Makes a value that refers to a property by index instead of holding a number, so the number is
// read from the sheet handed to Apply.
Facetry::ParserValue Bound(const char* name)
{
    Facetry::ParserValue value;
    SetValueProperty(value, FastPropertyName(name).index);
    return value;
}
}

class ShaderPassTest : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        // The inherited device is destroyed before its replacement is made, so the two never exist
        // side by side. The program and viewport are then given to the new device, since whatever
        // the old one held went with it.
        m_Device.reset();
        m_Recording = new PassRecordingDevice();
        // m_Device owns the device from here on. m_Recording is a second, non-owning pointer to it
        // that reaches the recorded fields.
        m_Device.reset(m_Recording);
        m_Device->UseGLProgram(m_Program);
        m_Device->SetViewport(0, 0, kSize, kSize);
        // Taken before the test body runs, so tests may overwrite single capabilities freely.
        m_SavedCaps = gGraphicsCaps;
        SetGfxDevice(m_Device.get());
        InitializeFacetryGlobals();
    }
    void TearDown() override
    {
        // Passes go first, while the globals and the device they were used with still exist. The
        // steps after that undo SetUp in reverse order.
        for (ShaderPass* pass : m_Passes)
            pass->Release();
        m_Passes.clear();
        // Hooks are global too; a lambda installed by one test would otherwise still answer in the
        // next.
        GetShaderStateRenderHooks() = ShaderStateRenderHooks();
        CleanupFacetryGlobals();
        SetGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
        GLES20DeviceTest::TearDown();
    }
    // The fixture keeps the reference the pass was created with and releases it in TearDown. The
    // vector stores pointers, so a returned reference stays valid when later calls make it grow.
    ShaderPass& NewPass(int type = kPassNormal)
    {
        m_Passes.push_back(new ShaderPass(type));
        return *m_Passes.back();
    }

    PassRecordingDevice* m_Recording = nullptr;
    GraphicsCaps m_SavedCaps;
    std::vector<ShaderPass*> m_Passes;
};

// Without a tag the lighting flag picks between vertex and always. A known tag wins over the flag,
// and an unknown one logs an error and falls back to always, even with lighting on.
TEST_F(ShaderPassTest, LightModeComesFromTheTagIgnoringCase)
{
    struct Case
    {
        bool lighting;
        const char* lightMode; // null: no tag
        int expected;
        bool reportsError;
    };
    const Case cases[] = {
        {true, nullptr, kLightModeVertex, false},  {false, nullptr, kLightModeAlways, false},
        {false, "forwardbase", 4, false},          {true, "VertexLM", 2, false},
        {false, "SHADOWCOLLECTOR", 9, false},      {true, "Shadow", kLightModeAlways, true},
    };
    for (const Case& c : cases)
    {
        ShaderPass& pass = NewPass();
        pass.GetState().lighting = c.lighting;
        if (c.lightMode != nullptr)
            pass.GetTags()[GetShaderTagID("LightMode")] = GetShaderTagID(c.lightMode);
        TestLogCapture log;
        EXPECT_EQ(pass.ComputeLightMode(), c.expected) << (c.lightMode ? c.lightMode : "no tag");
        // The light mode sits in the bits from 16 up: forwardbase is 4 and gives 0x40000.
        EXPECT_EQ(pass.GetRequirements(), uint32_t(c.expected) << 16);
        EXPECT_EQ(log.Contains("Invalid lightMode: Shadow"), c.reportsError);
    }

    ShaderPass& vegetation = NewPass();
    vegetation.GetTags()[GetShaderTagID("RequireOptions")] = GetShaderTagID("softvegetation");
    vegetation.GetTags()[GetShaderTagID("LightMode")] = GetShaderTagID("ForwardAdd");
    EXPECT_EQ(vegetation.ComputeLightMode(), 5);
    // The low bits hold the required options next to the mode, so mode 5 with soft vegetation
    // gives 0x50001.
    EXPECT_EQ(vegetation.GetRequirements(), (5u << 16) | 1u);
}

TEST_F(ShaderPassTest, BlendStatesNeedTheCapabilitiesTheyUse)
{
    struct Case
    {
        int src, dst, srcAlpha, dstAlpha, op;
        bool colorFactors, separateAlpha, sub, minMax;
        bool supported;
    };
    // Rows with equal factors and operation differ in one capability, which alone turns the
    // result. In the last two rows the alpha factors differ from the colour factors, and that is
    // what calls for separate alpha blending.
    const Case cases[] = {
        {kBlendSrcColor, kBlendZero, kBlendSrcColor, kBlendZero, kBlendOpAdd, false, true, true, true, false},
        {kBlendSrcColor, kBlendZero, kBlendSrcColor, kBlendZero, kBlendOpAdd, true, true, true, true, true},
        {kBlendOne, kBlendOneMinusDstColor, kBlendOne, kBlendOneMinusDstColor, kBlendOpAdd, false, true, true, true, false},
        {kBlendOne, kBlendOne, kBlendOne, kBlendOne, kBlendOpMax, true, true, true, false, false},
        {kBlendOne, kBlendOne, kBlendOne, kBlendOne, kBlendOpMax, true, true, true, true, true},
        {kBlendOne, kBlendOne, kBlendOne, kBlendOne, kBlendOpRevSub, true, true, false, true, false},
        {kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendOne, kBlendZero, kBlendOpAdd, true, false, true, true, false},
        {kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendOne, kBlendZero, kBlendOpAdd, true, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        gGraphicsCaps.hasBlendColorFactors = c.colorFactors;
        gGraphicsCaps.hasSeparateAlphaBlend = c.separateAlpha;
        gGraphicsCaps.hasBlendSub = c.sub;
        gGraphicsCaps.hasBlendMinMax = c.minMax;
        DeviceBlendState blend;
        blend.sourceState.srcBlend = c.src;
        blend.sourceState.dstBlend = c.dst;
        blend.sourceState.srcBlendAlpha = c.srcAlpha;
        blend.sourceState.dstBlendAlpha = c.dstAlpha;
        // Colour and alpha share the operation, so the separate alpha rows depend on the factors
        // only.
        blend.sourceState.blendOp = blend.sourceState.blendOpAlpha = c.op;
        ShaderState state;
        // The state only points at the blend block. blend is declared first and therefore outlives
        // it.
        state.blendState = &blend;
        EXPECT_EQ(state.IsSupported(), c.supported) << c.src << " " << c.dst << " op " << c.op;
    }
}

TEST_F(ShaderPassTest, AProgramThatCannotRunLeavesItsSlotEmpty)
{
    ShaderState state;
    Program* refused = MakeProgram(false);
    // The variant does bind a vertex channel, but a refused program contributes no channels, hence
    // 0.
    EXPECT_EQ(state.SetProgram(kShaderSlotVertex, refused), 0u);
    EXPECT_EQ(state.GetProgram(kShaderSlotVertex), nullptr);
    // A slot emptied by a refusal is not the same as one never set: the blend test above has
    // states without any program that are supported.
    EXPECT_FALSE(state.IsSupported());
    refused->Release();

    ShaderState usable;
    Program* program = MakeProgram(true);
    EXPECT_EQ(usable.SetProgram(kShaderSlotFragment, program), uint32_t(kShaderChannelsVertex));
    EXPECT_EQ(program->GetRefCount(), 2) << "the state holds its own reference";
    EXPECT_TRUE(usable.IsSupported());
    program->Release();
    // The caller's reference is gone and the state's is the one left, so the program lives on in
    // its slot.
    EXPECT_EQ(usable.GetProgram(kShaderSlotFragment)->GetRefCount(), 1);
}

TEST_F(ShaderPassTest, ApplyFollowsTheGlobalFogAndSendsTheMaterialOnlyWhenUsed)
{
    PropertySheet sheet;
    sheet.SetFloat(FastPropertyName("_Density"), 0.25f);
    sheet.SetFloat(FastPropertyName("_StencilRef"), 3.7f);
    sheet.SetVector(FastPropertyName("_Diffuse"), 0.5f, 0.25f, 1, 1);
    ShaderPass& pass = NewPass();
    ShaderState& state = pass.GetState();
    // kFogUnknown makes the pass follow the global fog mode instead of choosing its own.
    state.fogMode = kFogUnknown;
    state.fogDensity = Bound("_Density");
    state.stencilRef = Bound("_StencilRef");
    state.diffuse.vectorPropertyId = FastPropertyName("_Diffuse").index;
    StencilState stencil;
    stencil.stencilEnable = 1;
    state.stencilState = m_Device->CreateStencilState(stencil);
    ASSERT_TRUE(pass.IsSupported(&sheet));

    GfxFogParams fog;
    // The device starts out with linear fog, so finding it disabled afterwards proves that Apply
    // changed it.
    fog.mode = kFogLinear;
    m_Device->EnableFog(fog);
    pass.Apply(&sheet);
    EXPECT_EQ(m_Device->GetFogParams().mode, kFogDisabled) << "no render settings: global fog is off";
    EXPECT_EQ(m_Recording->materialCalls, 0) << "neither lighting nor a vertex program";
    ASSERT_EQ(m_Recording->stencilRefs.size(), 1u);
    EXPECT_EQ(m_Recording->stencilRefs[0], 3) << "a bound reference of 3.7 sends 3";
    // A script may set the reference to anything: NaN sends 0, values past int its ends.
    const struct
    {
        float value;
        int sent;
    } references[] = {{std::numeric_limits<float>::quiet_NaN(), 0}, {1e30f, INT_MAX}, {-1e30f, INT_MIN}, {-2.5f, -2}};
    // -2.5 gives -2, so the fraction is cut off toward zero; rounding down would give -3.
    for (const auto& reference : references)
    {
        sheet.SetFloat(FastPropertyName("_StencilRef"), reference.value);
        pass.Apply(&sheet);
        EXPECT_EQ(m_Recording->stencilRefs.back(), reference.sent) << reference.value;
    }
    sheet.SetFloat(FastPropertyName("_StencilRef"), 3.7f);
    // The loop added four entries to the first one. Cutting back to one lets the size check
    // further down show whether the next Apply sends another.
    m_Recording->stencilRefs.resize(1);

    GetShaderStateRenderHooks().globalFogMode = [] { return int(kFogExp2); };
    GetShaderStateRenderHooks().isStencilAllowed = [] { return false; };
    state.lighting = true;
    GLCallRecorder recorder;
    pass.Apply(&sheet);
    EXPECT_EQ(m_Device->GetFogParams().mode, kFogExp2);
    EXPECT_FLOAT_EQ(m_Device->GetFogParams().density, 0.25f);
    // Lighting was off in all the earlier calls, which sent no material, so this one comes from
    // the Apply just made.
    EXPECT_EQ(m_Recording->materialCalls, 1);
    EXPECT_EQ(m_Recording->lastDiffuse, Vector4f(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(m_Recording->stencilRefs.size(), 1u) << "the render loop holds the stencil buffer";

    state.lighting = false;
    Program* program = MakeProgram(true);
    state.SetProgram(kShaderSlotVertex, program);
    program->Release();
    pass.Apply(&sheet);
    // Lighting is off again, so the step from 1 to 2 is due to the program in the vertex slot.
    EXPECT_EQ(m_Recording->materialCalls, 2) << "a vertex program reads the material even without lighting";
}

TEST_F(ShaderPassTest, CombinersNeedAnAttributePerStageBesidesPositionColourAndNormal)
{
    gGraphicsCaps.maxVertexAttribs = 16;
    // The two counts sit on either side of the limit: with 16 attributes 12 stages still fit and
    // the 13th does not.
    for (int stages : {12, 13})
    {
        ShaderPass& pass = NewPass();
        pass.SetTextureStages(std::vector<TextureStage>(size_t(stages)));
        EXPECT_EQ(pass.IsSupported(nullptr), stages == 12) << stages << " stages";
        // Read after IsSupported. A refused pass has no combiners, so callers must expect null
        // here.
        EXPECT_EQ(pass.GetTextureCombiners() != nullptr, stages == 12);
    }

    gGraphicsCaps.hasFixedFunction = false;
    ShaderPass& fragmentOnly = NewPass();
    Program* program = MakeProgram(true);
    fragmentOnly.GetState().SetProgram(kShaderSlotFragment, program);
    program->Release();
    // With no fixed function to fall back on, a fragment program alone is not enough, because
    // nothing supplies the vertex stage.
    EXPECT_FALSE(fragmentOnly.IsSupported(nullptr));
    EXPECT_FALSE(NewPass(kPassUse).IsSupported(nullptr));
}

TEST_F(ShaderPassTest, FixedFunctionChannelsFollowLightingColourMaterialAndStages)
{
    PropertySheet sheet;
    const FastPropertyName plain("_MainTex"), reflected("_Reflection");
    sheet.GetOrCreateTexEnv(plain);
    // Cube reflection computes its coordinates from the normal, so a stage with this texture needs
    // normals and no mesh coordinates.
    sheet.GetOrCreateTexEnv(reflected).texEnv->SetTexGen(kTexGenCubeReflect);
    std::vector<TextureStage> stages(2);
    stages[0].textureName = reflected;
    stages[1].textureName = plain;

    ShaderPass& pass = NewPass();
    // This is what brings the colour channel into the mask; the second pass below leaves it unset
    // and gets none.
    pass.GetState().colorMaterial = 2;
    pass.SetTextureStages(stages);
    const uint32_t sources = pass.GetChannels(&sheet);
    EXPECT_EQ(sources, uint32_t(kShaderChannelsVertex | kShaderChannelsColor | kShaderChannelsNormal |
                                kShaderChannelsTexCoord0));
    const ChannelAssigns& channels = pass.GetChannelAssigns();
    EXPECT_EQ(channels.GetSourceForTarget(kVertexInputNormal), kShaderChannelNormal) << "the reflection reads normals";
    EXPECT_EQ(channels.GetSourceForTarget(kVertexInputTexCoord0), -1);
    // Targets are numbered by stage, sources by mesh channel: stage 1 reads the mesh's first
    // coordinate set because stage 0 generates its own.
    EXPECT_EQ(channels.GetSourceForTarget(kVertexInputTexCoord0 + 1), kShaderChannelTexCoord0);

    // A binding to the generic coordinate feeds the stages whose texture has no generation mode.
    ShaderPass& bound = NewPass();
    bound.SetTextureStages(stages);
    bound.GetChannelAssigns().Bind(kShaderChannelTexCoord1, kVertexInputTexCoord);
    // Channels a program reads join the mask directly, without an entry in the channel
    // assignments.
    bound.AddProgramChannels(kShaderChannelsTangent);
    // Position is in the mask although nothing here bound it; the pass adds it itself.
    EXPECT_EQ(bound.GetChannels(&sheet),
              uint32_t(kShaderChannelsTexCoord1 | kShaderChannelsVertex | kShaderChannelsTangent));
    EXPECT_EQ(bound.GetChannelAssigns().GetSourceForTarget(kVertexInputTexCoord0), -1);
    EXPECT_EQ(bound.GetChannelAssigns().GetSourceForTarget(kVertexInputTexCoord0 + 1), kShaderChannelTexCoord1);
    EXPECT_EQ(bound.GetChannelAssigns().GetSourceForTarget(kVertexInputTexCoord), -1) << "spread once, then gone";
    EXPECT_EQ(bound.GetChannelAssigns().GetSourceForTarget(kVertexInputPosition), kShaderChannelVertex);
}

TEST_F(ShaderPassTest, TheStateHashFollowsKeywordsAndProgramValues)
{
    ShaderErrors errors;
    PropertyNamesSet names;
    Program* program = new Program(1);
    // The real program text is used here, because its _Color value has to take part in the hash.
    program->AddSubProgram(new SubProgram(kColorProgramText, errors, &names), ShaderKeywordSet());
    ShaderPass& pass = NewPass();
    pass.GetState().SetProgram(kShaderSlotVertex, program);
    program->Release();

    PropertySheet sheet;
    sheet.SetVector(FastPropertyName("_Color"), 1, 0, 0, 1);
    ShaderKeywordSet keywords;
    const uint32_t first = pass.ComputeStateHash(keywords, &sheet);
    EXPECT_EQ(pass.ComputeStateHash(keywords, &sheet), first);
    sheet.SetVector(FastPropertyName("_Color"), 0, 1, 0, 1);
    const uint32_t recoloured = pass.ComputeStateHash(keywords, &sheet);
    EXPECT_NE(recoloured, first);
    // The program has a single variant, so the new hash comes from the keyword itself and not from
    // another variant being picked.
    keywords.Enable(33);
    EXPECT_NE(pass.ComputeStateHash(keywords, &sheet), recoloured);
    // Both passes are set up alike and stay alive in m_Passes, so only their identity tells them
    // apart.
    EXPECT_NE(NewPass().ComputeStateHash(ShaderKeywordSet(), &sheet), NewPass().ComputeStateHash(ShaderKeywordSet(), &sheet))
        << "the pass itself is part of the hash";
}

TEST_F(ShaderPassTest, AnAppliedPassDrawsTheMeshWhereNumpyProjectsIt)
{
    ShaderErrors errors;
    PropertyNamesSet names;
    Program* program = new Program(1);
    program->AddSubProgram(new SubProgram(kColorProgramText, errors, &names), ShaderKeywordSet());
    ShaderPass& pass = NewPass();
    // SetProgram returns the channels the program reads, and the pass only learns of them through
    // AddProgramChannels.
    pass.AddProgramChannels(pass.GetState().SetProgram(kShaderSlotVertex, program));
    program->Release();
    PropertySheet sheet;
    sheet.SetVector(FastPropertyName("_Color"), 1, 0.5f, 0, 1);
    ASSERT_TRUE(pass.IsSupported(&sheet));

    // World: a quarter turn's third about z, scale 0.8, moved by (0.4, -0.3); the camera 5 back;
    // a 60 degree perspective.
    const float angle = 30.0f * 3.14159265f / 180.0f, scale = 0.8f;
    Matrix4x4f world;
    world.SetIdentity();
    // Elements run column by column: world[4] is row 0, column 1, the -s*sin(a) of W in the
    // script, and world[12] and world[13] hold the translation.
    world[0] = scale * std::cos(angle);
    world[1] = scale * std::sin(angle);
    world[4] = -scale * std::sin(angle);
    world[5] = scale * std::cos(angle);
    world[10] = scale;
    world[12] = 0.4f;
    world[13] = -0.3f;
    Matrix4x4f view, projection;
    view.SetTranslate(Vector3f(0, 0, -5));
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    // The script builds the same matrices on its own and divides by w, so a mistake in the
    // engine's matrix code cannot hide in the expected values. It prints x and y for four corners,
    // eight numbers in all.
    const std::vector<double> corners = RunNumpy(R"(
a = np.radians(30.0); s = 0.8
W = np.array([[s*np.cos(a), -s*np.sin(a), 0, 0.4], [s*np.sin(a), s*np.cos(a), 0, -0.3], [0, 0, s, 0], [0, 0, 0, 1]])
V = np.eye(4); V[2, 3] = -5
f = 1 / np.tan(np.radians(60.0) / 2); n, fa = 0.3, 100.0
P = np.array([[f, 0, 0, 0], [0, f, 0, 0], [0, 0, (fa + n) / (n - fa), 2 * fa * n / (n - fa)], [0, 0, -1, 0]])
for x, y in [(-1, -1), (1, -1), (1, 1), (-1, 1)]:
    c = P @ V @ W @ np.array([x, y, 0, 1])
    print(c[0] / c[3], c[1] / c[3])
)");
    ASSERT_EQ(corners.size(), 8u) << "numpy reference failed";

    VBO* vbo = m_Device->CreateVBO();
    const std::vector<ColorVertex> square = MakeSquare(-1, -1, 1, 1, kOpaqueWhite);
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    vbo->UploadVertices(MakeColorVertexData(square));
    vbo->UploadIndices({indices, 6, 1u << kPrimitiveTriangles});
    ClearTo(0, 0, 0, 1);
    // Draw needs the channel assignments that Apply returns, so the pass is applied first.
    const ChannelAssigns* channels = pass.Apply(&sheet);
    ASSERT_NE(channels, nullptr);
    m_Device->SetProjectionMatrix(projection);
    m_Device->SetViewMatrix(view.GetPtr());
    m_Device->SetWorldMatrix(world.GetPtr());
    vbo->Draw(*channels, 0, 6, kPrimitiveTriangles, 0, 4);

    // The square turns about z only, so its corners all have w = 5 and their mean is the projected
    // centre: f / 5 is about 0.346, which puts it near (0.139, -0.104).
    double centerX = 0, centerY = 0;
    for (int i = 0; i < 4; ++i)
    {
        centerX += corners[2 * i] / 4;
        centerY += corners[2 * i + 1] / 4;
    }
    // The vertices are white, so the pixel shows _Color itself: 0.5 * 255 is 127.5 and is stored
    // as 128.
    const Pixel orange{255, 128, 0, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(ReadAt(float(centerX), float(centerY)), orange);
    // The corners lie about 0.39 from the centre. Probing at 0.85 and 1.2 of that distance stays
    // some 0.06 inside and 0.08 outside, clear of the edge pixels where rounding decides.
    for (int i = 0; i < 4; ++i)
    {
        const double dx = corners[2 * i] - centerX, dy = corners[2 * i + 1] - centerY;
        EXPECT_EQ(ReadAt(float(centerX + 0.85 * dx), float(centerY + 0.85 * dy)), orange) << "inside corner " << i;
        EXPECT_EQ(ReadAt(float(centerX + 1.2 * dx), float(centerY + 1.2 * dy)), black) << "beyond corner " << i;
    }
    // The buffer goes back through the device that made it, which TearDown has yet to destroy.
    m_Device->DeleteVBO(vbo);
}
