#pragma once
// The texture tests run with the engine's classes registered and the process's one device
// created on a headless 64 x 64 context.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"
#include "Tests/Support/TestLogCapture.h"

// Claims the IDs of the tests' own classes (defined with those tests); run before the table is filled.
void RegisterGraphicsTestClasses();
void RegisterTexEnvTestClasses();

class GraphicsTest : public ::testing::Test
{
public:
    static constexpr int kSize = 64;

protected:
    void SetUp() override;
    void TearDown() override;

    // The GL texture of a device texture ID, read back through a framebuffer (RGBA bytes, row 0
    // first).
    std::vector<uint8_t> ReadTexture(TextureID texture, int width, int height);
    // Draws the 2D texture over the whole target with a textured program and reads the target.
    std::vector<uint8_t> DrawTexture(TextureID texture);
    std::vector<uint8_t> ReadTarget(int x, int y, int width, int height);
    // Mesa's own decoding of one 4 x 4 compressed block: drawn with nearest filtering and read at
    // the texel centres (RGBA bytes, row 0 first).
    std::vector<uint8_t> DecodeBlockOnMesa(const std::vector<uint8_t>& block, GLenum internalFormat);
    // The same drawn into a float target: the values Mesa samples (RGBA floats, row 0 first).
    std::vector<float> DecodeBlockOnMesaAsFloats(const std::vector<uint8_t>& block, GLenum internalFormat);

    EGLTestContext m_Context;
    GfxDevicePlatform m_SavedPlatform;
    GraphicsCaps m_SavedCaps;
};
