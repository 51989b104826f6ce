#pragma once
// Shared pieces of the OpenGL ES 1.x device tests: a fixture with a 64 x 64 headless ES 1.1
// context and the device, and overrides of the GL answers the device reads.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

using Pixel11 = std::array<int, 4>;

// Replaces strings and integers the 1.x device reads through its table while it lives; names not
// set pass through to the driver. The table must be loaded (EnsureGLES11Table).
class GLES11Overrides
{
public:
    GLES11Overrides();
    ~GLES11Overrides();
    void SetString(GLenum name, const std::string& value);
    void SetInteger(GLenum name, GLint value);
};

// Loads the 1.1 entry points once per process; false when the driver has none.
bool EnsureGLES11Table();

class GLES11DeviceTest : public ::testing::Test
{
protected:
    static constexpr int kSize = 64;

    // Without a 1.1 context the test is skipped naming the reason; KORVA_REQUIRE_GLES1=1 (set by
    // scripts/test.sh) makes that a failure.
    void SetUp() override;
    void TearDown() override;
    void RecreateDevice();
    Pixel11 ReadPixel(int x, int y);
    void ClearTo(float r, float g, float b, float a);
    // A full-screen quad at eye depth z in immediate mode, with the normal (0, 0, 1).
    void DrawScreenQuad(float z);

    EGLTestContext m_Context;
    std::unique_ptr<GfxDeviceGLES> m_Device;
};

// Whether two pixels differ by at most tolerance per channel.
::testing::AssertionResult PixelNear(const Pixel11& actual, const Pixel11& expected, int tolerance);

// Runs a Python script with numpy and answers the numbers it prints (defined with the 2.0 device's
// test support).
std::vector<double> RunNumpy(const std::string& script);
// Reads level 0 of the texture through a framebuffer object of its own.
std::vector<uint8_t> ReadGLES11Texture(GfxDeviceGLES& device, TextureID texture, int width, int height);
Matrix4x4f Translation11(float x, float y, float z);

// GL queries the tests read state back with (the device's table has only what it calls).
struct GLES11Queries
{
    decltype(&::glGetBooleanv) glGetBooleanv = nullptr;
    decltype(&::glGetMaterialfv) glGetMaterialfv = nullptr;
    decltype(&::glGetLightfv) glGetLightfv = nullptr;
    decltype(&::glGetTexEnviv) glGetTexEnviv = nullptr;
};
const GLES11Queries& GLES11Query();
