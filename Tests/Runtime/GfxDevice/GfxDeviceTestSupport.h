#pragma once
// Shared pieces of the device tests: a fixture with a 64 x 64 headless context, a device and a
// pass-through colour program; overrides of GL answers (renderer, extensions, limits) so the
// paths of phone GPUs are exercised; and a capture of the engine's log.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Shaders/VBO.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

using Pixel = std::array<int, 4>;

// Replaces GL answers for the lifetime of the object. Strings and integers not set pass
// through to the driver. Extension entry points named in SetEntryPoint come from the given
// function (null means "not found"); other names are asked of EGL.
class GLOverrides
{
public:
    GLOverrides();
    ~GLOverrides();
    void SetString(GLenum name, const std::string& value);
    void SetInteger(GLenum name, GLint value);
    void SetEntryPoint(const std::string& name, void* function);
};

// Compiles the tests' program: position from attribute 0 as clip coordinates, colour from
// attribute 1.
GLuint CreateColorProgram();

// A vertex of the tests' meshes: clip-space position and a colour (r in the lowest byte).
struct ColorVertex
{
    float x, y, z;
    uint32_t color;
};
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kOpaqueRed = 0xFF0000FF;

// One stream of ColorVertex: position at 0, colour at 12, stride 16.
VertexBufferData MakeColorVertexData(const std::vector<ColorVertex>& vertices);
// Position feeds the position input and colour the colour input (the default wiring).
ChannelAssigns MakePositionColorChannels();
Matrix4x4f Translation(float x, float y, float z);
// The four corners of an axis-aligned square, in quad order (counter-clockwise).
std::vector<ColorVertex> MakeSquare(float minX, float minY, float maxX, float maxY, uint32_t color);

// Runs glslangValidator on one stage ("vert" or "frag") of a text as GL gets it (GLSL ES 1.00).
bool ValidatesAsGLSLES100(const std::string& source, const char* stage);

// Runs a Python script with Debian's numpy and answers the numbers it prints (whitespace
// separated); empty when it fails.
std::vector<double> RunNumpy(const std::string& script);

class GLES20DeviceTest : public ::testing::Test
{
protected:
    static constexpr int kSize = 64;

    void SetUp() override;
    void TearDown() override;
    // Makes the device again, e.g. after GL answers were overridden.
    void RecreateDevice();
    Pixel ReadPixel(int x, int y);
    // The pixel under a clip-space position of the 64 x 64 target.
    Pixel ReadAt(float x, float y) { return ReadPixel(int((x + 1) * 0.5f * kSize), int((y + 1) * 0.5f * kSize)); }
    void ClearTo(float r, float g, float b, float a);

    EGLTestContext m_Context;
    std::unique_ptr<GfxDeviceGLES20> m_Device;
    GLuint m_Program = 0;
};

// The device test with the device installed as the process's device and the shader runtime's
// globals made.
class GlobalDeviceTest : public GLES20DeviceTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};
