// The OpenGL ES 1.x device: creation, capabilities, render state, matrices, lighting and fog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GLES11TestSupport.h"
#include "Tests/Support/TestConsoleCapture.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
std::string Numbers(std::initializer_list<double> values)
{
    std::ostringstream text;
    text.precision(9);
    for (double value : values)
        text << value << ", ";
    return text.str();
}
}

using GLES11CreationTest = GLES11DeviceTest;

TEST_F(GLES11CreationTest, DeviceIsMadeForVersionOneWithMesasStrings)
{
    TestConsoleCapture console;
    std::unique_ptr<GfxDevice> device(CreateGfxDeviceForContext(1, kSize, kSize));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(console.Count("Creating OpenGLES1.x graphics device\n"), 1);
    EXPECT_EQ(device->GetRenderer(), kGfxRendererOpenGLES);
    EXPECT_TRUE(device->UsesOpenGLTextureCoords());
    const GraphicsCaps& caps = gGraphicsCaps;
    // Mesa answers "OpenGL ES-CM 1.1 Mesa 22.3.6": the driver version is the words after the third.
    ASSERT_EQ(caps.versionString.rfind("OpenGL ES-CM 1.1 ", 0), 0u) << caps.versionString;
    EXPECT_EQ(caps.driverVersionString, caps.versionString.substr(17));
    EXPECT_EQ(caps.driverVersionString.rfind("Mesa ", 0), 0u);
    EXPECT_EQ(caps.shaderCaps, 6);
    EXPECT_EQ(caps.maxTexImageUnits, 8) << "Mesa's 1.1 has 8 units";
    EXPECT_TRUE(caps.hasRenderToTexture);
    // Named in the extension string, but Mesa's 1.1 refuses to make vertex array objects.
    EXPECT_FALSE(caps.gles1HasVertexArrayObject);
    EXPECT_EQ(gGLES.glGetError(), GLenum(GL_NO_ERROR)) << "creation leaves no GL error behind";
    EXPECT_TRUE(caps.gles1HasDepth24);
    EXPECT_EQ(caps.npot, 2);
    EXPECT_TRUE(caps.supportsTextureFormat[kTexFormatDXT1]);
    EXPECT_FALSE(caps.supportsTextureFormat[kTexFormatDXT5]);
    EXPECT_TRUE(caps.supportsTextureFormat[kTexFormatETC_RGB4]);
    EXPECT_FALSE(caps.supportsTextureFormat[kTexFormatPVRTC_RGBA4]);
    EXPECT_FALSE(caps.gles1IsPowerVR || caps.gles1IsMali || caps.gles1IsAdreno);
    device.reset();
}

TEST_F(GLES11CreationTest, OnlyVersionsOneAndTwoMakeADevice)
{
    for (int version : {0, 3, -1})
        EXPECT_EQ(CreateGfxDeviceForContext(version, kSize, kSize), nullptr) << version;
    // The shell describing a context of another version: the engine gets no device.
    GfxDevicePlatform& platform = GetGfxDevicePlatform();
    const auto shellContext = platform.describeContext;
    platform.describeContext = [](int& apiVersion, int& width, int& height) {
        apiVersion = 3;
        width = height = 4;
        return true;
    };
    EXPECT_FALSE(InitializeGfxDevice());
    platform.describeContext = shellContext;
}

TEST_F(GLES11CreationTest, InjectedAnswersGiveThePartsCapabilities)
{
    struct Case
    {
        const char* version;
        const char* renderer;
        const char* extensions;
        int units;
        const char* driverVersion;
        int expectedUnits;
        int npot;
        bool powerVR;
    };
    const Case cases[] = {
        {"OpenGL ES 1.1", "Mesa", "GL_OES_framebuffer_object", 4, "n/a", 4, 0, false},
        {"OpenGL ES 1.1 Driver 7", "PowerVR SGX 535", "GL_IMG_texture_npot GL_OES_texture_npot", 12, "Driver 7", 8, 2,
         true},
        {"OpenGL ES-CM 1.1 a b", "powervr sgx", "GL_IMG_texture_npot", 0, "a b", 1, 1, false},
        {"OpenGLES 1.1 x", "Adreno 200", "", 2, "n/a", 2, 0, false},
        {"OpenGL ES v1.1 x", "Mali-400", "", 2, "n/a", 2, 0, false},
    };
    for (const Case& c : cases)
    {
        {
            GLES11Overrides overrides;
            overrides.SetString(GL_VERSION, c.version);
            overrides.SetString(GL_RENDERER, c.renderer);
            overrides.SetString(GL_EXTENSIONS, c.extensions);
            overrides.SetInteger(GL_MAX_TEXTURE_UNITS, c.units);
            RecreateDevice();
        }
        const GraphicsCaps& caps = gGraphicsCaps;
        EXPECT_EQ(caps.driverVersionString, c.driverVersion) << c.version;
        EXPECT_EQ(caps.maxTexImageUnits, c.expectedUnits) << c.units;
        EXPECT_EQ(caps.npot, c.npot) << c.extensions;
        EXPECT_EQ(caps.gles1IsPowerVR, c.powerVR) << c.renderer;
        EXPECT_EQ(caps.gles1IsAdreno, std::string(c.renderer) == "Adreno 200");
        EXPECT_EQ(caps.gles1IsMali, std::string(c.renderer) == "Mali-400");
        EXPECT_FALSE(caps.supportsRenderTextureFormat[kRTFormatRGB565] && !caps.hasRenderToTexture);
    }
    // The probe only runs with framebuffer objects.
    EXPECT_FALSE(gGraphicsCaps.hasRenderToTexture);
    EXPECT_FALSE(gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRGB565]);
    EXPECT_FALSE(gGraphicsCaps.supportsRenderTextureFormat[kRTFormatARGB32]);
}

TEST_F(GLES11CreationTest, ProbeMarksRenderFormatsByFramebufferCompleteness)
{
    // Each candidate checked here with GL directly: an 8 x 8 texture and a 16-bit depth buffer.
    GLuint framebuffer = 0, depth = 0, texture = 0;
    gGLES.glGenFramebuffersOES(1, &framebuffer);
    gGLES.glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    gGLES.glGenRenderbuffersOES(1, &depth);
    gGLES.glBindRenderbufferOES(GL_RENDERBUFFER_OES, depth);
    gGLES.glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, 8, 8);
    gGLES.glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, depth);
    gGLES.glGenTextures(1, &texture);
    gGLES.glBindTexture(GL_TEXTURE_2D, texture);
    struct Candidate { int format; GLenum glFormat; GLenum type; };
    for (const Candidate& c : {Candidate{kRTFormatRGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
                               Candidate{kRTFormatARGB4444, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
                               Candidate{kRTFormatARGB1555, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}})
    {
        gGLES.glTexImage2D(GL_TEXTURE_2D, 0, c.glFormat, 8, 8, 0, c.glFormat, c.type, nullptr);
        gGLES.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
        const bool complete = gGLES.glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
        EXPECT_EQ(gGraphicsCaps.supportsRenderTextureFormat[c.format], complete) << c.format;
    }
    gGLES.glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    gGLES.glDeleteFramebuffersOES(1, &framebuffer);
    gGLES.glDeleteRenderbuffersOES(1, &depth);
    gGLES.glDeleteTextures(1, &texture);
    EXPECT_TRUE(gGraphicsCaps.supportsRenderTextureFormat[kRTFormatARGB32]);
    EXPECT_TRUE(gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRGB565]) << "llvmpipe renders into RGB565";
}

TEST(GLES11VideoMemory, QuarterOfPhysicalMemoryRaisedToAPowerOfTwo)
{
    const int cases[][2] = {{700, 256}, {1024, 256}, {1025, 512}, {1, 0}, {0, 0}, {3000, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(EstimateVideoMemoryMB(c[0]), float(c[1])) << c[0];
}

TEST_F(GLES11CreationTest, VideoMemoryComesFromThePlatformsPhysicalMemory)
{
    GfxDevicePlatform& platform = GetGfxDevicePlatform();
    auto saved = platform.getPhysicalMemoryMB;
    platform.getPhysicalMemoryMB = [] { return 1025; };
    RecreateDevice();
    platform.getPhysicalMemoryMB = saved;
    EXPECT_EQ(gGraphicsCaps.videoMemoryMB, 512.0f);
}

TEST_F(GLES11CreationTest, UnsupportedOperationsAreRefusedInTheirWords)
{
    TestLogCapture log;
    m_Device->UploadTextureCube(1, nullptr, 0, 0, 4, kTexFormatRGBA32, 1, 0, 0);
    m_Device->UploadTexture3D(1, nullptr, 0, 4, 4, 4, kTexFormatRGBA32, 1, 0);
    m_Device->UploadTexture2D(1, kTexDimCUBE, nullptr, 0, 4, 4, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    EXPECT_TRUE(log.Contains("Cube textures are not supported by OpenGLES!"));
    EXPECT_TRUE(log.Contains("3D textures are not supported by OpenGLES!"));
    EXPECT_TRUE(log.Contains("Incorrect texture dimension! (dimension = 4)"));
    EXPECT_FALSE(m_Device->IsShaderActive());
    EXPECT_FALSE(m_Device->GetWireframe());
}

// Render state ---------------------------------------------------------------------------------------

using GLES11RenderStateTest = GLES11DeviceTest;

TEST_F(GLES11RenderStateTest, EqualDescriptorsShareOneObject)
{
    BlendState a;
    BlendState b = a;
    EXPECT_EQ(m_Device->CreateBlendState(a), m_Device->CreateBlendState(b));
    b.alphaToMask = 1; // never read by this device, still a different descriptor
    EXPECT_NE(m_Device->CreateBlendState(a), m_Device->CreateBlendState(b));
}

TEST_F(GLES11RenderStateTest, BlendFactorsOneOneCannotTakeSwitchBlendingOff)
{
    BlendState state;
    state.srcBlend = kBlendSrcColor;
    state.dstBlend = kBlendDstColor;
    {
        TestLogCapture log;
        GLCallRecorder gl;
        m_Device->SetBlendState(m_Device->CreateBlendState(state), 0.0f);
        EXPECT_EQ(log.Count("Check destination factor"), 1);
        EXPECT_EQ(log.Count("Check source factor"), 0);
        EXPECT_EQ(gl.Count("glBlendFunc"), 0);
        bool blendDisabled = false;
        for (const auto& call : gl.Find("glDisable"))
            blendDisabled |= call.args[0] == GL_BLEND;
        EXPECT_TRUE(blendDisabled);
    }
    state.srcBlend = kBlendOne;
    state.dstBlend = kBlendZero;
    state.srcBlendAlpha = kBlendSrcAlpha;
    state.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    GLCallRecorder gl;
    m_Device->SetBlendState(m_Device->CreateBlendState(state), 0.0f);
    EXPECT_EQ(gl.Find("glBlendFunc").size(), 1u);
    const std::vector<std::string> calls = gl.Describe();
    EXPECT_NE(std::find(calls.begin(), calls.end(), GLCallRecorder::Format("glBlendFunc", {GL_ONE, GL_ZERO})),
              calls.end());
    EXPECT_EQ(gl.Count("glEnable"), 1);
    EXPECT_EQ(gl.Find("glEnable")[0].args[0], GL_BLEND);
}

TEST_F(GLES11RenderStateTest, PowerVRSkipsNearlyZeroGreaterAlphaTests)
{
    BlendState state;
    state.alphaTest = kFuncGreater;
    struct Case { bool powerVR; float reference; bool tested; };
    for (const Case& c : {Case{true, 0.01f, false}, Case{true, 0.011f, true}, Case{false, 0.01f, true}})
    {
        gGraphicsCaps.gles1IsPowerVR = c.powerVR;
        m_Device->InvalidateState();
        m_Device->SetBlendState(nullptr, 0.0f);
        GLCallRecorder gl;
        m_Device->SetBlendState(m_Device->CreateBlendState(state), c.reference);
        EXPECT_EQ(gl.Count("glAlphaFunc"), c.tested ? 1 : 0) << c.powerVR << " " << c.reference;
        GLboolean enabled = GL_FALSE;
        GLES11Query().glGetBooleanv(GL_ALPHA_TEST, &enabled);
        EXPECT_EQ(enabled == GL_TRUE, c.tested);
    }
    gGraphicsCaps.gles1IsPowerVR = false;
}

TEST_F(GLES11RenderStateTest, NewStencilReferenceReissuesAllFourCalls)
{
    StencilState state;
    state.stencilEnable = 1;
    state.stencilFuncFront = kFuncEqual;
    state.stencilPassOpFront = kStencilOpIncrWrap;
    const DeviceStencilState* object = m_Device->CreateStencilState(state);
    m_Device->SetStencilState(object, 1);
    GLCallRecorder gl;
    m_Device->SetStencilState(object, 1);
    EXPECT_TRUE(gl.GetCalls().empty());
    m_Device->SetStencilState(object, 2);
    EXPECT_EQ(gl.Describe(), (std::vector<std::string>{
                                 GLCallRecorder::Format("glEnable", {GL_STENCIL_TEST}),
                                 GLCallRecorder::Format("glStencilFunc", {GL_EQUAL, 2, 255}),
                                 GLCallRecorder::Format("glStencilOp", {GL_KEEP, GL_KEEP, GL_INCR}),
                                 GLCallRecorder::Format("glStencilMask", {255}),
                             }));
}

TEST_F(GLES11RenderStateTest, ClearAndFrontFaceFollowTheirFlags)
{
    GLCallRecorder gl;
    m_Device->SetUserBackfaceMode(true);
    m_Device->SetNormalizationBackface(0, true);
    const std::vector<GLCallRecorder::Call> faces = gl.Find("glFrontFace");
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[0].args[0], GL_CCW);
    EXPECT_EQ(faces[1].args[0], GL_CW);
    gl.Clear();
    const float color[4] = {0, 0, 0, 0};
    m_Device->Clear(kGfxClearStencil, color, 1.0f, 3);
    EXPECT_EQ(gl.Find("glClear").back().args[0], GL_STENCIL_BUFFER_BIT);
}

// Matrices, lighting, material and fog ------------------------------------------------------------

using GLES11LightingTest = GLES11DeviceTest;

TEST_F(GLES11LightingTest, LitQuadMatchesTheFixedFunctionEquation)
{
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1}, diffuse[4] = {1, 0.5f, 0.25f, 1}, black[4] = {0, 0, 0, 1};
    const float emission[4] = {0.05f, 0, 0, 1}, sceneAmbient[4] = {0.1f, 0.2f, 0.3f, 1};
    GfxVertexLight light;
    // Direction of travel (1, 1, -2): from the viewer's side onto the quad facing +z.
    light.position[0] = 1;
    light.position[1] = 1;
    light.position[2] = -2;
    light.position[3] = 0;
    light.color[0] = 0.8f;
    light.color[1] = 0.6f;
    light.color[2] = 0.4f;
    light.color[3] = 1;
    ClearTo(0, 0, 0, 1);
    m_Device->SetFFLighting(true, false, 0);
    m_Device->SetMaterial(ambient, diffuse, black, emission, 0.5f);
    m_Device->SetAmbient(sceneAmbient);
    m_Device->SetLight(0, light);
    m_Device->DisableLights(1);
    DrawScreenQuad(0);
    const std::vector<double> expected = RunNumpy(
        "n = np.array([0, 0, 1.0]); l = -np.array([1, 1, -2.0]); l /= np.linalg.norm(l)\n"
        "ambient = np.array([" + Numbers({0.2, 0.2, 0.2}) + "]); diffuse = np.array([" + Numbers({1, 0.5, 0.25}) +
        "]); emission = np.array([" + Numbers({0.05, 0, 0}) + "]); scene = np.array([" + Numbers({0.1, 0.2, 0.3}) +
        "]); color = np.array([" + Numbers({0.8, 0.6, 0.4}) +
        "])\n"
        "c = emission + scene * ambient + max(n @ l, 0) * color * diffuse\n"
        "print(*np.round(np.clip(c, 0, 1) * 255).astype(int))\n");
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_TRUE(PixelNear(ReadPixel(32, 32), {int(expected[0]), int(expected[1]), int(expected[2]), 255}, 2));
}

TEST_F(GLES11LightingTest, LinearFogMatchesItsEquation)
{
    ClearTo(0, 0, 0, 1);
    const float red[4] = {1, 0, 0, 1};
    m_Device->SetFFLighting(false, false, 0);
    m_Device->SetColor(red);
    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.start = 0;
    fog.end = 2;
    fog.color[2] = 1;
    fog.color[3] = 1;
    m_Device->EnableFog(fog);
    DrawScreenQuad(-0.5f);
    const std::vector<double> expected =
        RunNumpy("z = 0.5; f = np.clip((2 - z) / (2 - 0), 0, 1)\n"
                 "c = f * np.array([1, 0, 0.0]) + (1 - f) * np.array([0, 0, 1.0])\n"
                 "print(*np.round(c * 255).astype(int))\n");
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_TRUE(PixelNear(ReadPixel(32, 32), {int(expected[0]), int(expected[1]), int(expected[2]), 255}, 2));
    m_Device->DisableFog();
    GLboolean on = GL_TRUE;
    GLES11Query().glGetBooleanv(GL_FOG, &on);
    EXPECT_EQ(on, GL_FALSE);
}

TEST_F(GLES11LightingTest, MaterialAndLightValuesReachGLAsThePartSays)
{
    const float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    m_Device->SetFFLighting(true, false, 0);
    GLCallRecorder gl;
    m_Device->SetMaterial(half, half, half, half, 2.0f);
    float shininess = 0, ambient[4] = {}, diffuse[4] = {};
    GLES11Query().glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    GLES11Query().glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    GLES11Query().glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    EXPECT_EQ(shininess, 128.0f);
    // A NaN, from a script's float, is sent as the lowest shininess.
    m_Device->SetMaterial(half, half, half, half, std::nanf(""));
    GLES11Query().glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 0.0f);
    EXPECT_EQ(ambient[3], 1.0f) << "ambient alpha is sent as 1";
    EXPECT_EQ(diffuse[3], 0.5f);

    GfxVertexLight spot;
    spot.position[3] = 1;
    spot.spotAngle = 60;
    spot.spotDirection[2] = -1;
    m_Device->SetLight(1, spot);
    float cutoff = 0, exponent = 0;
    GLES11Query().glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
    GLES11Query().glGetLightfv(GL_LIGHT1, GL_SPOT_EXPONENT, &exponent);
    EXPECT_EQ(cutoff, 30.0f);
    EXPECT_FLOAT_EQ(exponent, 12.0f);
    spot.spotAngle = -1;
    m_Device->SetLight(1, spot);
    GLES11Query().glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
    GLES11Query().glGetLightfv(GL_LIGHT1, GL_SPOT_EXPONENT, &exponent);
    EXPECT_EQ(cutoff, 180.0f);
    EXPECT_FLOAT_EQ(exponent, 12.0f) << "a point light leaves the exponent";

    GfxVertexLight directional;
    directional.position[1] = -1;
    m_Device->SetLight(2, directional);
    float position[4] = {};
    GLES11Query().glGetLightfv(GL_LIGHT2, GL_POSITION, position);
    EXPECT_EQ(std::vector<float>(position, position + 4), (std::vector<float>{0, 1, 0, 0}));

    // Lights 3 to 7 were never set: their state is unknown, so they are switched off too.
    gl.Clear();
    m_Device->DisableLights(2);
    EXPECT_EQ(gl.Count("glDisable"), 6);
    gl.Clear();
    m_Device->SetLight(4, directional);
    m_Device->DisableLights(2);
    EXPECT_EQ(gl.Count("glDisable"), 1) << "only light 4 is on from 2 to 7";
}

TEST_F(GLES11LightingTest, ViewMatrixResetsTheWorldMatrix)
{
    const Matrix4x4f world = Translation11(1, 2, 3);
    m_Device->SetWorldMatrix(world.GetPtr());
    const Matrix4x4f view = Translation11(0, 0, -5);
    m_Device->SetViewMatrix(view.GetPtr());
    float modelView[16];
    m_Device->GetMatrix(modelView);
    EXPECT_EQ(modelView[14], -5.0f);
    EXPECT_EQ(modelView[12], 0.0f);
    m_Device->SetWorldMatrix(world.GetPtr());
    m_Device->GetMatrix(modelView);
    EXPECT_EQ(modelView[12], 1.0f);
    EXPECT_EQ(modelView[14], -2.0f);
}
