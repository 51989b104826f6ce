#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

#include <EGL/egl.h>

#include <algorithm>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "External/facetry/Library/FacetryGlobals.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Runtime/GfxDevice/GLProgramTestSupport.h"

namespace
{
struct OverrideState
{
    std::map<GLenum, std::string> strings;
    std::map<GLenum, GLint> integers;
    std::map<std::string, void*> entryPoints;
    PFNGLGETSTRINGPROC realGetString = nullptr;
    PFNGLGETINTEGERVPROC realGetIntegerv = nullptr;
};
OverrideState* gOverrides = nullptr;

const GLubyte* GL_APIENTRY OverriddenGetString(GLenum name)
{
    auto it = gOverrides->strings.find(name);
    if (it != gOverrides->strings.end())
        return reinterpret_cast<const GLubyte*>(it->second.c_str());
    return gOverrides->realGetString(name);
}

void GL_APIENTRY OverriddenGetIntegerv(GLenum name, GLint* value)
{
    auto it = gOverrides->integers.find(name);
    if (it != gOverrides->integers.end())
        *value = it->second;
    else
        gOverrides->realGetIntegerv(name, value);
}

void* OverriddenLookup(const char* name)
{
    auto it = gOverrides->entryPoints.find(name);
    if (it != gOverrides->entryPoints.end())
        return it->second;
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}
}

GLOverrides::GLOverrides()
{
    gOverrides = new OverrideState();
    gOverrides->realGetString = gGL.glGetString;
    gOverrides->realGetIntegerv = gGL.glGetIntegerv;
    gGL.glGetString = OverriddenGetString;
    gGL.glGetIntegerv = OverriddenGetIntegerv;
    SetGLFunctionLookup(OverriddenLookup);
}

GLOverrides::~GLOverrides()
{
    gGL.glGetString = gOverrides->realGetString;
    gGL.glGetIntegerv = gOverrides->realGetIntegerv;
    SetGLFunctionLookup(nullptr);
    delete gOverrides;
    gOverrides = nullptr;
}

void GLOverrides::SetString(GLenum name, const std::string& value)
{
    gOverrides->strings[name] = value;
}

void GLOverrides::SetInteger(GLenum name, GLint value)
{
    gOverrides->integers[name] = value;
}

void GLOverrides::SetEntryPoint(const std::string& name, void* function)
{
    gOverrides->entryPoints[name] = function;
}

GLuint CreateColorProgram()
{
    const char* vertexSource = "attribute vec4 position;\n"
                               "attribute vec4 color;\n"
                               "varying lowp vec4 vColor;\n"
                               "void main() { gl_Position = position; vColor = color; }\n";
    const char* fragmentSource = "varying lowp vec4 vColor;\n"
                                 "void main() { gl_FragColor = vColor; }\n";
    return LinkTestProgram(vertexSource, fragmentSource, {"position", "color"});
}

void GLES20DeviceTest::SetUp()
{
    ASSERT_TRUE(m_Context.Create(kSize, kSize)) << "no headless EGL context";
    m_Program = CreateColorProgram();
    RecreateDevice();
}

void GLES20DeviceTest::RecreateDevice()
{
    m_Device.reset();
    m_Device.reset(static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20()));
    m_Device->UseGLProgram(m_Program);
    m_Device->SetViewport(0, 0, kSize, kSize);
    // Identity transforms: a draw without a program of its own then gets a generated one that
    // passes clip-space positions and vertex colours through.
    Matrix4x4f identity;
    identity.SetIdentity();
    m_Device->SetProjectionMatrix(identity);
    m_Device->SetViewMatrix(identity.GetPtr());
}

void GLES20DeviceTest::TearDown()
{
    m_Device.reset();
    if (m_Program)
        glDeleteProgram(m_Program);
    m_Context.Destroy();
}

Pixel GLES20DeviceTest::ReadPixel(int x, int y)
{
    uint8_t rgba[4] = {};
    EXPECT_TRUE(m_Device->CaptureScreenshot(x, y, 1, 1, rgba, sizeof(rgba)));
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void GLES20DeviceTest::ClearTo(float r, float g, float b, float a)
{
    const float color[4] = {r, g, b, a};
    m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
}

VertexBufferData MakeColorVertexData(const std::vector<ColorVertex>& vertices)
{
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 1};
    data.streams[0].channelMask = kShaderChannelsVertex | kShaderChannelsColor;
    data.streams[0].stride = sizeof(ColorVertex);
    data.buffer = reinterpret_cast<const uint8_t*>(vertices.data());
    data.bufferSize = vertices.size() * sizeof(ColorVertex);
    data.vertexCount = int(vertices.size());
    return data;
}

ChannelAssigns MakePositionColorChannels()
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexInputPosition);
    channels.Bind(kShaderChannelColor, kVertexInputColor);
    return channels;
}

std::vector<ColorVertex> MakeSquare(float minX, float minY, float maxX, float maxY, uint32_t color)
{
    return {{minX, minY, 0, color}, {maxX, minY, 0, color}, {maxX, maxY, 0, color}, {minX, maxY, 0, color}};
}

Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

std::vector<double> RunNumpy(const std::string& script)
{
    const std::string path =
        std::string(::testing::TempDir()) + "/korva_numpy_reference_" + std::to_string(getpid()) + ".py";
    std::ofstream(path) << "import numpy as np\n" << script;
    std::vector<double> numbers;
    FILE* pipe = popen(("/usr/bin/python3 " + path).c_str(), "r");
    if (pipe != nullptr)
    {
        double value = 0.0;
        while (fscanf(pipe, "%lf", &value) == 1)
            numbers.push_back(value);
        if (pclose(pipe) != 0)
            numbers.clear();
    }
    std::remove(path.c_str());
    return numbers;
}

bool ValidatesAsGLSLES100(const std::string& source, const char* stage)
{
    // One file per process: ctest runs test cases side by side.
    const std::string path =
        std::string(::testing::TempDir()) + "/korva_glsl_check_" + std::to_string(getpid()) + "." + stage;
    std::ofstream(path) << "#version 100\n" << source;
    const std::string command = std::string("glslangValidator -S ") + stage + " " + path + " > /dev/null 2>&1";
    const bool valid = std::system(command.c_str()) == 0;
    std::remove(path.c_str());
    return valid;
}

void GlobalDeviceTest::SetUp()
{
    GLES20DeviceTest::SetUp();
    SetGfxDevice(m_Device.get());
    InitializeFacetryGlobals();
}

void GlobalDeviceTest::TearDown()
{
    CleanupFacetryGlobals();
    SetGfxDevice(nullptr);
    GLES20DeviceTest::TearDown();
}
