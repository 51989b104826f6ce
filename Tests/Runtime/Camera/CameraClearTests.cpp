// A camera that sees no layer draws only its clear; where the next camera to render clears the
// whole screen over it first, that clear may be left out. What it leaves must look the same.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"

namespace
{
constexpr int kSize = 16;

struct ClearCase
{
    const char* name;
    bool overEnabled;
    int overClearFlags;
    float overWidth;     // of the upper camera's viewport, as a share of the screen
    float underWidth;    // of the empty camera's
    uint32_t left, right;  // the pictures at a quarter and three quarters across
};

const uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff;
}

TEST(CameraClearTest, AnEmptyCameraUnderAnotherShowsWhereThatOneDoesNotClear)
{
    MesaDevice device(kSize, kSize);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    ScopedRenderFrame frame(kSize, kSize);

    // The target starts blue, the empty camera clears red, the one above it green.
    const ClearCase cases[] = {
        {"above, a full solid colour", true, Camera::kClearSolidColor, 1.0f, 1.0f, kGreen, kGreen},
        {"above, a solid colour over the left half", true, Camera::kClearSolidColor, 0.5f, 1.0f, kGreen, kRed},
        {"above, only the depth cleared", true, Camera::kClearDepthOnly, 1.0f, 1.0f, kRed, kRed},
        {"above, nothing cleared", true, Camera::kClearNothing, 1.0f, 1.0f, kRed, kRed},
        {"above, a full skybox without a material", true, Camera::kClearSkybox, 1.0f, 1.0f, kGreen, kGreen},
        {"above, disabled", false, Camera::kClearSolidColor, 1.0f, 1.0f, kRed, kRed},
        {"the empty one over the left half", true, Camera::kClearSolidColor, 0.5f, 0.5f, kGreen, kBlue},
    };
    for (const ClearCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* underObject = NewGameObject("under", {Camera::kClassID});
        Camera& under = *underObject->QueryComponent<Camera>();
        under.SetCullingMask(0);
        under.SetClearFlags(Camera::kClearSolidColor);
        under.SetBackgroundColor(ColorRGBAf(1, 0, 0, 1));
        under.SetDepth(-1);
        under.SetNormalizedViewportRect(Rectf(0, 0, c.underWidth, 1));
        GameObject* overObject = NewGameObject("over", {Camera::kClassID});
        Camera& over = *overObject->QueryComponent<Camera>();
        over.SetCullingMask(0);
        over.SetClearFlags(c.overClearFlags);
        over.SetBackgroundColor(ColorRGBAf(0, 1, 0, 1));
        over.SetDepth(0);
        over.SetNormalizedViewportRect(Rectf(0, 0, c.overWidth, 1));
        over.SetEnabled(c.overEnabled);

        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        RenderCameras();
        const std::vector<uint8_t> picture = ReadTargetPixels(kSize, kSize);
        EXPECT_EQ(PixelRGB(picture, kSize, kSize / 4, kSize / 2), c.left);
        EXPECT_EQ(PixelRGB(picture, kSize, kSize * 3 / 4, kSize / 2), c.right);

        DestroyGameObject(overObject);
        DestroyGameObject(underObject);
    }
}

// The time a camera spends clearing goes into the device's frame statistics; a camera that
// clears nothing adds none.
TEST(CameraClearTest, ClearsAddTheirTimeToTheFrameStatistics)
{
    MesaDevice device(kSize, kSize);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    ScopedRenderFrame frame(kSize, kSize);
    GameObject* cameraObject = NewGameObject("camera", {Camera::kClassID});
    Camera& camera = *cameraObject->QueryComponent<Camera>();
    camera.SetCullingMask(0);
    GfxDeviceStats::Counters& counters = GetGfxDevice().GetFrameStats().counters;
    for (int flags : {Camera::kClearNothing, Camera::kClearSolidColor, Camera::kClearDepthOnly})
    {
        SCOPED_TRACE(flags);
        camera.SetClearFlags(flags);
        GetGfxDevice().ResetFrameStats();
        RenderCameras();
        if (flags == Camera::kClearNothing)
            EXPECT_EQ(counters.clearTicks, 0);
        else
            EXPECT_GT(counters.clearTicks, 0);
    }
    DestroyGameObject(cameraObject);
}
