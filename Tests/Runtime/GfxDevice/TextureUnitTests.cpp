#include <gtest/gtest.h>

#include <vector>

#include "External/facetry/Library/ShaderPass.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

class TextureUnitTest : public GLES20DeviceTest
{
protected:
    // A 2 x 2 RGBA texture on the device.
    TextureID Upload()
    {
        const TextureID texture = m_Device->CreateTextureID();
        const std::vector<uint8_t> pixels(16, 200);
        m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), int(pixels.size()), 2, 2, kTexFormatRGBA32, 1, 0,
                                  0, 0, 0);
        return texture;
    }

    // The filters and wrap GL holds for the texture, read on a unit of its own.
    struct Sampling
    {
        GLint minify, magnify, wrapS;
    };
    Sampling SamplingOf(TextureID texture)
    {
        const GLuint name = GLuint(m_Device->GetNativeTexturePointer(texture));
        gGL.glActiveTexture(GL_TEXTURE7);
        gGL.glBindTexture(GL_TEXTURE_2D, name);
        Sampling sampling = {};
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &sampling.minify);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &sampling.magnify);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &sampling.wrapS);
        gGL.glBindTexture(GL_TEXTURE_2D, 0);
        gGL.glActiveTexture(GL_TEXTURE0);
        return sampling;
    }
};

// A texture already bound on unit 0 while a later draw left another unit active: its new
// sampling must reach it, not the texture on the active unit.
TEST_F(TextureUnitTest, SamplingReachesItsOwnTextureWhicheverUnitIsActive)
{
    const TextureID first = Upload(), second = Upload();
    m_Device->SetTextureParams(first, kTexDim2D, 1, 0, 1, false, 0);
    m_Device->SetTextureParams(second, kTexDim2D, 1, 0, 1, false, 0);
    m_Device->SetTexture(0, 0, 0, first, kTexDim2D, 0.0f);
    m_Device->SetTexture(0, 1, 1, second, kTexDim2D, 0.0f);

    m_Device->SetTextureParams(first, kTexDim2D, 0, 1, 1, false, 0);
    const Sampling changed = SamplingOf(first), untouched = SamplingOf(second);
    EXPECT_EQ(changed.minify, GL_NEAREST);
    EXPECT_EQ(changed.magnify, GL_NEAREST);
    EXPECT_EQ(changed.wrapS, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(untouched.minify, GL_LINEAR);
    EXPECT_EQ(untouched.wrapS, GL_REPEAT);

    // Trilinear without mipmaps samples bilinearly both ways.
    m_Device->SetTextureParams(second, kTexDim2D, 2, 0, 1, false, 0);
    EXPECT_EQ(SamplingOf(second).minify, GL_LINEAR);
    EXPECT_EQ(SamplingOf(second).magnify, GL_LINEAR);
}

TEST_F(TextureUnitTest, UnitsBindOnceAndCountUpToTheHighestBound)
{
    const TextureID texture = Upload();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Object-linear coordinates read positions, once the unit counts as in use.
    m_Device->SetTextureTransform(3, kTexDim2D, kTexGenObject, true, identity);
    GLCallRecorder gl;
    m_Device->SetTexture(0, 3, 3, m_Device->CreateTextureID(), kTexDim2D, 0.0f);
    EXPECT_EQ(gl.Count("glBindTexture"), 0) << "an identifier without a GL texture binds nothing";
    EXPECT_FALSE(m_Device->IsPositionRequiredForTexGen(3));

    m_Device->SetTexture(0, 1, 1, texture, kTexDim2D, 0.0f);
    m_Device->SetTexture(0, 1, 1, texture, kTexDim2D, 0.0f);
    EXPECT_EQ(gl.Count("glBindTexture"), 1);
    m_Device->SetTexture(0, 3, 3, texture, kTexDim2D, 0.0f);
    EXPECT_TRUE(m_Device->IsPositionRequiredForTexGen(3));

    // A deleted texture leaves its units: a texture that gets the same GL name (as a driver may
    // hand it out again) binds again.
    const GLuint name = GLuint(m_Device->GetNativeTexturePointer(texture));
    m_Device->DeleteTexture(texture);
    const TextureID next = m_Device->CreateTextureID();
    m_Device->UpdateExternalTextureFromNative(next, intptr_t(name));
    gl.Clear();
    m_Device->SetTexture(0, 1, 1, next, kTexDim2D, 0.0f);
    EXPECT_EQ(gl.Count("glBindTexture"), 1);
}

TEST_F(TextureUnitTest, CombinersLeaveTheAttributesOfPositionColourAndNormal)
{
    const int attributes = gGraphicsCaps.maxVertexAttribs;
    const std::vector<TextureStage> stages(static_cast<size_t>(attributes));
    TextureCombiners* fits = m_Device->CreateTextureCombiners(attributes - 4, stages.data(), nullptr, false, false);
    EXPECT_NE(fits, nullptr);
    EXPECT_EQ(m_Device->CreateTextureCombiners(attributes - 3, stages.data(), nullptr, false, false), nullptr);
    m_Device->DeleteTextureCombiners(fits);
    EXPECT_EQ(fits, nullptr);
}
