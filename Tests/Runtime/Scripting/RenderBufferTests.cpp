// Render buffers a script took from a render texture and hands back after the texture let go of
// its surfaces: their surface records are freed and must never be bound or read.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// The render target call and the camera call share this text; each case below puts its caller's
// prefix in front.
const char kStale[] = "RenderBuffer is not its RenderTexture's colour or depth buffer as given (the texture was released or "
                      "destroyed since the buffer was taken, or a depth buffer was given for colour or the reverse); take the "
                      "buffer again";

// Gives each test a graphics device of its own on a 64 by 64 offscreen context. The platform's
// describeContext hook is global, so it is replaced for the test and put back afterwards.
class RenderBufferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp here, but TearDown still runs; its two conditions cover a set-up
        // that stopped at this point or at the device.
        if (!m_Context.Create(64, 64))
            GTEST_SKIP() << "no headless OpenGL ES context";
        GfxDevicePlatform& platform = GetGfxDevicePlatform();
        m_ShellContext = platform.describeContext;
        // The device learns its context from this hook, so the hook must be in place before
        // InitializeGfxDevice and its size must agree with the context created above.
        platform.describeContext = [](int& apiVersion, int& width, int& height) {
            apiVersion = 2;
            width = height = 64;
            return true;
        };
        ASSERT_TRUE(InitializeGfxDevice());
        m_Device = true;
    }
    void TearDown() override
    {
        // The device goes first, while the context still exists: m_Context is destroyed only with
        // the fixture, after TearDown.
        if (m_Device)
            DestroyGfxDevice();
        // Without a context the hook was never saved, and m_ShellContext would overwrite the
        // platform's own with an empty value.
        if (m_Context.IsValid())
            GetGfxDevicePlatform().describeContext = m_ShellContext;
    }

private:
    EGLTestContext m_Context;
    decltype(GfxDevicePlatform::describeContext) m_ShellContext{};
    bool m_Device = false;
};
}

TEST_F(RenderBufferTest, BuffersOfAReleasedOrDestroyedTextureAreRefusedWithAnError)
{
    struct Case
    {
        const char* method;
        const char* target;
        const char* message;
    };
    // A refused render target leaves rendering on the screen, while a refused camera call leaves
    // the camera's target as it was, hence the two expected words.
    const Case cases[] = {
        {"ReleasedBuffersAsRenderTarget", "screen", "SetRenderTarget: "},
        {"ReleasedSecondColorBuffer", "screen", "SetRenderTarget: "},
        {"ReleasedBuffersAsCameraTarget", "unchanged", "Camera.SetTargetBuffers: "},
        {"DestroyedBuffersAsCameraTarget", "unchanged", "Camera.SetTargetBuffers: "},
        // A live texture's buffers in each other's places: the device would take the depth
        // surface's record for a colour surface's.
        {"SwappedBuffersAsRenderTarget", "screen", "SetRenderTarget: "},
        {"SwappedBuffersAsCameraTarget", "unchanged", "Camera.SetTargetBuffers: "},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps the counts at 1 rather than adding up over the loop.
        TestLogCapture log;
        EXPECT_EQ(CallTestScriptString("RenderBufferProbe", c.method), c.target) << c.method;
        EXPECT_EQ(log.Count(std::string(c.message) + kStale), 1) << c.method;
        // With the count above, this proves that the refusal is the only error, so no further one
        // follows from using the buffers.
        EXPECT_EQ(log.ErrorCount(), 1) << c.method;
    }
}

TEST_F(RenderBufferTest, AScreenBufferNoDisplayHasIsRefusedByTheCamera)
{
    TestLogCapture log;
    EXPECT_EQ(CallTestScriptString("RenderBufferProbe", "MadeUpScreenBuffersAsCameraTarget"), "unchanged");
    // Buffers of the screen are refused with a text that speaks of the display, not with kStale.
    EXPECT_EQ(log.Count("Camera.SetTargetBuffers: RenderBuffer is no buffer of a display now (its display's surface was "
                        "made again since it was taken); take the buffer again"),
              1);
    EXPECT_EQ(log.ErrorCount(), 1);
}

// The camera took the buffers while their texture had them; the texture lets go of them later.
TEST_F(RenderBufferTest, ACameraWhoseBuffersTextureLetGoOfThemRendersToTheScreen)
{
    const char kDropped[] = "The camera's target buffers no longer belong to their RenderTexture (released or destroyed "
                            "since Camera.SetTargetBuffers); the camera renders to the screen";
    for (const char* method : {"ReleasedAfterTheyWereSet", "DestroyedAfterTheyWereSet", "DepthsTextureReleasedAfterTheyWereSet"})
    {
        TestLogCapture log;
        // The probe reports the target three times: the texture first, then the screen twice. The
        // error is still logged once, so falling back is not reported again for the second screen
        // result.
        EXPECT_EQ(CallTestScriptString("RenderBufferProbe", method), "texture screen screen") << method;
        EXPECT_EQ(log.Count(kDropped), 1) << method;
        EXPECT_EQ(log.ErrorCount(), 1) << method;
    }
}

// The counterpart of the refusals: a release does not bar the texture for good, and buffers taken
// after it are accepted without an error.
TEST_F(RenderBufferTest, BuffersTakenAgainAfterAReleaseAreTheRecreatedTexturesOwn)
{
    TestLogCapture log;
    EXPECT_EQ(CallTestScriptString("RenderBufferProbe", "BuffersTakenAgainAfterRelease"), "texture");
    EXPECT_EQ(log.ErrorCount(), 0);
}
