#include "Tests/Runtime/GfxDevice/GLES11TestSupport.h"

#include <EGL/egl.h>

#include <cstdlib>
#include <map>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"

namespace
{
struct Overrides11
{
    std::map<GLenum, std::string> strings;
    std::map<GLenum, GLint> integers;
    decltype(GLES11Functions::glGetString) realGetString = nullptr;
    decltype(GLES11Functions::glGetIntegerv) realGetIntegerv = nullptr;
};
Overrides11* gOverrides11 = nullptr;

const GLubyte* GL_APIENTRY OverriddenGetString(GLenum name)
{
    auto it = gOverrides11->strings.find(name);
    if (it != gOverrides11->strings.end())
        return reinterpret_cast<const GLubyte*>(it->second.c_str());
    return gOverrides11->realGetString(name);
}

void GL_APIENTRY OverriddenGetIntegerv(GLenum name, GLint* value)
{
    auto it = gOverrides11->integers.find(name);
    if (it != gOverrides11->integers.end())
        *value = it->second;
    else
        gOverrides11->realGetIntegerv(name, value);
}
}

GLES11Overrides::GLES11Overrides()
{
    gOverrides11 = new Overrides11();
    gOverrides11->realGetString = gGLES.glGetString;
    gOverrides11->realGetIntegerv = gGLES.glGetIntegerv;
    gGLES.glGetString = OverriddenGetString;
    gGLES.glGetIntegerv = OverriddenGetIntegerv;
}

GLES11Overrides::~GLES11Overrides()
{
    gGLES.glGetString = gOverrides11->realGetString;
    gGLES.glGetIntegerv = gOverrides11->realGetIntegerv;
    delete gOverrides11;
    gOverrides11 = nullptr;
}

void GLES11Overrides::SetString(GLenum name, const std::string& value)
{
    gOverrides11->strings[name] = value;
}

void GLES11Overrides::SetInteger(GLenum name, GLint value)
{
    gOverrides11->integers[name] = value;
}

bool EnsureGLES11Table()
{
    return gGLES.glClear != nullptr || LoadGLES11Functions(gGLES);
}

void GLES11DeviceTest::SetUp()
{
    const bool required = std::getenv("KORVA_REQUIRE_GLES1") && std::string(std::getenv("KORVA_REQUIRE_GLES1")) == "1";
    if (!m_Context.Create(kSize, kSize, 24, 1))
    {
        if (required)
            FAIL() << "no OpenGL ES 1.1 context through surfaceless EGL, and this machine must have one";
        GTEST_SKIP() << "no OpenGL ES 1.1 context: EGL on this machine cannot make a surfaceless ES 1.1 "
                        "context (a Mesa built without OpenGL ES 1)";
    }
    ASSERT_TRUE(EnsureGLES11Table()) << "the OpenGL ES 1.1 entry points are missing";
    RecreateDevice();
}

void GLES11DeviceTest::RecreateDevice()
{
    m_Device.reset();
    // Names of an earlier context mean nothing in this one.
    m_Device.reset(static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES()));
    ASSERT_NE(m_Device, nullptr);
    m_Device->SetViewport(0, 0, kSize, kSize);
    Matrix4x4f identity;
    identity.SetIdentity();
    m_Device->SetProjectionMatrix(identity);
    m_Device->SetViewMatrix(identity.GetPtr());
}

void GLES11DeviceTest::TearDown()
{
    m_Device.reset();
    m_Context.Destroy();
    // The GL one was the default; the 2.0 device's tests read through their own table.
    SetGLStringQuery(nullptr);
}

Pixel11 GLES11DeviceTest::ReadPixel(int x, int y)
{
    uint8_t rgba[4] = {};
    EXPECT_TRUE(m_Device->CaptureScreenshot(x, y, 1, 1, rgba, sizeof(rgba)));
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void GLES11DeviceTest::ClearTo(float r, float g, float b, float a)
{
    const float color[4] = {r, g, b, a};
    m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
}

void GLES11DeviceTest::DrawScreenQuad(float z)
{
    m_Device->ImmediateBegin(kPrimitiveQuads);
    m_Device->ImmediateNormal(0, 0, 1);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& corner : corners)
    {
        m_Device->ImmediateTexCoordAll((corner[0] + 1) * 0.5f, (corner[1] + 1) * 0.5f, 0);
        m_Device->ImmediateVertex(corner[0], corner[1], z);
    }
    m_Device->ImmediateEnd();
}

::testing::AssertionResult PixelNear(const Pixel11& actual, const Pixel11& expected, int tolerance)
{
    for (int channel = 0; channel < 4; ++channel)
    {
        if (std::abs(actual[channel] - expected[channel]) > tolerance)
            return ::testing::AssertionFailure()
                   << "pixel (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", " << actual[3]
                   << ") is not within " << tolerance << " of (" << expected[0] << ", " << expected[1] << ", "
                   << expected[2] << ", " << expected[3] << ")";
    }
    return ::testing::AssertionSuccess();
}

std::vector<uint8_t> ReadGLES11Texture(GfxDeviceGLES& device, TextureID texture, int width, int height)
{
    GLint saved = 0;
    gGLES.glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &saved);
    GLuint framebuffer = 0;
    gGLES.glGenFramebuffersOES(1, &framebuffer);
    gGLES.glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    gGLES.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                                    GLuint(device.GetNativeTexturePointer(texture)), 0);
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    gGLES.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gGLES.glBindFramebufferOES(GL_FRAMEBUFFER_OES, GLuint(saved));
    gGLES.glDeleteFramebuffersOES(1, &framebuffer);
    return pixels;
}

Matrix4x4f Translation11(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

const GLES11Queries& GLES11Query()
{
    static const GLES11Queries queries = [] {
        GLES11Queries q;
        q.glGetBooleanv = reinterpret_cast<decltype(q.glGetBooleanv)>(eglGetProcAddress("glGetBooleanv"));
        q.glGetMaterialfv = reinterpret_cast<decltype(q.glGetMaterialfv)>(eglGetProcAddress("glGetMaterialfv"));
        q.glGetLightfv = reinterpret_cast<decltype(q.glGetLightfv)>(eglGetProcAddress("glGetLightfv"));
        q.glGetTexEnviv = reinterpret_cast<decltype(q.glGetTexEnviv)>(eglGetProcAddress("glGetTexEnviv"));
        return q;
    }();
    return queries;
}
