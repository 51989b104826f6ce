/*
 * Registers the engine's classes once for the whole test process, then gives each texture test a
 * device of its own on a small headless context. The remaining helpers bring texels back out of GL
 * so that tests can compare them: ReadTexture attaches a texture to a framebuffer, while
 * DrawTexture samples it through a shader and reads the target. The two block decoders upload
 * compressed data straight to GL and go through the same quad drawing. They issue raw GL calls
 * behind the device's back, which is why the quad drawing ends by invalidating the device's cached
 * state.
 */
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

#include <GLES3/gl3.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Runtime/GfxDevice/GLProgramTestSupport.h"

namespace
{
// GoogleTest runs a global environment's SetUp once, before the first test, and takes ownership of
// the object, so nothing here deletes it.
class GraphicsClassEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterGraphicsClasses();
        // The tests' classes have to claim their IDs before the class table is filled and the
        // classes are initialised.
        RegisterGraphicsTestClasses();
        RegisterAllClasses();
        Object::InitializeAllClasses();
    }
};
::testing::Environment* const gGraphicsClassEnvironment =
    ::testing::AddGlobalTestEnvironment(new GraphicsClassEnvironment);

bool DescribeContext(int& apiVersion, int& width, int& height)
{
    // These values agree with the context that GraphicsTest::SetUp creates at kSize x kSize.
    apiVersion = 2;
    width = height = GraphicsTest::kSize;
    return true;
}

GLuint CompileTexturedProgram()
{
    // The uv runs from 0 to 1 as the position runs from -1 to 1, so texture row 0 lands on row 0
    // of the target and nothing is flipped.
    const char* vertexSource = "attribute vec2 position;\n"
                               "varying vec2 uv;\n"
                               "void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position, 0.0, 1.0); }\n";
    const char* fragmentSource = "precision mediump float;\n"
                                 "uniform sampler2D tex;\n"
                                 "varying vec2 uv;\n"
                                 "void main() { gl_FragColor = texture2D(tex, uv); }\n";
    return LinkTestProgram(vertexSource, fragmentSource, {"position"});
}

// The GL texture drawn over a side x side viewport of the bound framebuffer, nearest texels as
// the texture's filter gives them.
void DrawTexturedQuad(GLuint texture, int side)
{
    const GLuint program = CompileTexturedProgram();
    glUseProgram(program);
    glViewport(0, 0, side, side);
    // With blending, depth testing and culling off, the sampled colour reaches the target
    // unchanged whatever state the previous draw left.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, "tex"), 0);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // With no array buffer bound, GL reads the quad pointer as client memory; otherwise it would
    // be taken as an offset into the buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glEnableVertexAttribArray(0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glUseProgram(0);
    glDeleteProgram(program);
    // The device's cached bindings no longer match GL.
    GetGfxDevice().InvalidateState();
}
}

void GraphicsTest::SetUp()
{
    ASSERT_TRUE(m_Context.Create(kSize, kSize)) << "no headless EGL context";
    m_SavedPlatform = GetGfxDevicePlatform();
    // The callback has to be in place before InitializeGfxDevice, and the old platform is saved
    // first so that TearDown can put it back.
    GetGfxDevicePlatform().describeContext = DescribeContext;
    ASSERT_TRUE(InitializeGfxDevice());
    // Taken once the device is up, so a test may change gGraphicsCaps freely and TearDown undoes
    // it.
    m_SavedCaps = gGraphicsCaps;
}

void GraphicsTest::TearDown()
{
    gGraphicsCaps = m_SavedCaps;
    // The device goes while the context still exists; the context is destroyed last.
    DestroyGfxDevice();
    GetGfxDevicePlatform() = m_SavedPlatform;
    m_Context.Destroy();
}

std::vector<uint8_t> GraphicsTest::ReadTexture(TextureID texture, int width, int height)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, TextureIDMap::QueryNativeTexture(texture),
                           0);
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

// Reads whichever framebuffer is bound at the time, so the caller draws first and leaves its
// target bound.
std::vector<uint8_t> GraphicsTest::ReadTarget(int x, int y, int width, int height)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<uint8_t> GraphicsTest::DrawTexture(TextureID texture)
{
    DrawTexturedQuad(TextureIDMap::QueryNativeTexture(texture), kSize);
    return ReadTarget(0, 0, kSize, kSize);
}

std::vector<uint8_t> GraphicsTest::DecodeBlockOnMesa(const std::vector<uint8_t>& block, GLenum internalFormat)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 4, 4, 0, GLsizei(block.size()), block.data());
    // The default minifying filter wants mip levels. With level 0 alone the texture would be
    // incomplete and would not give its texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // A temporary device ID stands for the raw GL name so that DrawTexture can look it up; the
    // mapping is removed before the name is deleted.
    const TextureID texture = GetGfxDevice().CreateTextureID();
    TextureIDMap::Update(texture, name);
    const std::vector<uint8_t> target = DrawTexture(texture);
    TextureIDMap::Erase(texture);
    glDeleteTextures(1, &name);
    std::vector<uint8_t> texels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Each texel covers 16 x 16 pixels of the 64 x 64 target, and 8 is the middle of that
            // square. Texel (1, 2) is read at pixel (24, 40), byte (40 * 64 + 24) * 4 = 10336.
            const size_t at = (size_t(y * 16 + 8) * kSize + x * 16 + 8) * 4;
            texels.insert(texels.end(), target.begin() + at, target.begin() + at + 4);
        }
    return texels;
}

std::vector<float> GraphicsTest::DecodeBlockOnMesaAsFloats(const std::vector<uint8_t>& block, GLenum internalFormat)
{
    GLuint source = 0, target = 0, framebuffer = 0;
    glGenTextures(1, &source);
    glBindTexture(GL_TEXTURE_2D, source);
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 4, 4, 0, GLsizei(block.size()), block.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A float target keeps the sampled values as they are: neither clamped nor rounded to bytes.
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 4, 4, 0, GL_RGBA, GL_FLOAT, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    // GLES 3.0 alone does not make RGBA32F renderable, so this check tells a missing capability
    // apart from wrongly decoded texels.
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    // A 4 x 4 viewport gives one pixel per texel, each sampled at its centre, so the result needs
    // no picking out.
    DrawTexturedQuad(source, 4);
    std::vector<float> texels(16 * 4);
    glReadPixels(0, 0, 4, 4, GL_RGBA, GL_FLOAT, texels.data());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    glDeleteTextures(1, &source);
    return texels;
}
