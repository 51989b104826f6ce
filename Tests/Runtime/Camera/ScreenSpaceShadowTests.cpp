#include <gtest/gtest.h>

#include "Runtime/Camera/ScreenSpaceShadows.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"

TEST(ScreenSpaceShadows, BlurResolutionFactor)
{
    struct Case
    {
        int width, height;
        float factor;
    };
    const Case cases[] = {{320, 480, 1.0f}, {640, 480, 1.0f}, {960, 640, 2.0f}, {800, 600, 1.5625f}, {1280, 960, 2.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(ShadowBlurResolutionFactor(c.width, c.height), c.factor, 1e-5f) << c.width << " x " << c.height;
}

// Cascades 1 to 3's matrices, the split distances as near and far vectors and the spheres with
// their squared radii land in the device's parameters.
TEST(ScreenSpaceShadows, CascadeParametersReachTheDevice)
{
    MesaDevice device(16, 16);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    Matrix4x4f matrices[4];
    for (int i = 0; i < 4; ++i)
    {
        matrices[i].SetIdentity();
        matrices[i].Get(0, 3) = float(i);
    }
    const float splits[5] = {0.3f, 2.0f, 6.0f, 14.0f, 30.0f};
    const Vector4f spheres[4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    SetCascadedShadowParams(matrices, splits, spheres);
    EXPECT_EQ(GetBuiltinVector("_LightSplitsNear").w, 14.0f);
    EXPECT_EQ(GetBuiltinVector("_LightSplitsFar").x, 2.0f);
    EXPECT_EQ(GetBuiltinVector("_LightSplitsFar").w, 30.0f);
    EXPECT_EQ(GetBuiltinVector("korva_ShadowSplitSpheres2").y, 10.0f);
    const Vector4f radii = GetBuiltinVector("korva_ShadowSplitSqRadii");
    EXPECT_EQ(radii.x, 4.0f);
    EXPECT_EQ(radii.w, 16.0f);
}

// Without either blur shader (no script mapper lists them) the collected shadows come back as
// they are, still the caller's.
TEST(ScreenSpaceShadows, WithoutBlurShadersTheCollectedTextureComesBack)
{
    MesaDevice device(16, 16);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    EnsureRenderingRuntime();
    RenderTexturePool& pool = GetRenderTexturePool();
    RenderTexture* collected = pool.GetTempBuffer(16, 16, 0, 0, 0, 1, 1);
    ASSERT_NE(collected, nullptr);
    EXPECT_EQ(BlurScreenShadowMap(collected, 100.0f, 4.0f, 1.0f), collected);
    EXPECT_TRUE(pool.IsTempBuffer(collected));
    pool.ReleaseTempBuffer(collected);
}
