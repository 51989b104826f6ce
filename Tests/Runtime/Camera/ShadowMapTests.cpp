/*
 * Checks the arithmetic that sizes shadow maps, picks their format, fits them to memory, splits
 * cascades, sets shadow keywords and builds sort keys; no map is rendered here. The size, format
 * and budget tests share a fixture that overwrites the global capabilities and the device's byte
 * counters, because the tested functions take those as hidden inputs besides their arguments. Each
 * test sets the capabilities it depends on, calls the function and compares the result with
 * hand-computed values. The last two tests run without the fixture, so the one that changes the
 * capabilities restores them itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/ForwardShadows.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"

namespace
{
// The device's capabilities as a test sets them, restored afterwards.
class ShadowMapSizeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Device.IsReady()) << "no headless EGL context";
        m_SavedCaps = gGraphicsCaps;
        // Above the largest size expected below, 4096, so the device limit does not decide a
        // result.
        gGraphicsCaps.maxRenderTextureSize = 8192;
        gGraphicsCaps.maxCubeMapSize = 8192;
        gGraphicsCaps.hasRenderToCubemap = true;
        m_SavedScreenBytes = GetGfxDevice().GetFrameStats().screenBytes;
        m_SavedTextureBytes = GetGfxDevice().GetFrameStats().renderTextureBytes;
        // Used memory counts against the budget, so bytes left over from earlier work would shrink
        // the maps the budget test expects.
        GetGfxDevice().GetFrameStats().screenBytes = 0;
        GetGfxDevice().GetFrameStats().renderTextureBytes = 0;
    }
    void TearDown() override
    {
        gGraphicsCaps = m_SavedCaps;
        GetGfxDevice().GetFrameStats().screenBytes = m_SavedScreenBytes;
        GetGfxDevice().GetFrameStats().renderTextureBytes = m_SavedTextureBytes;
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it outlives both
    // the saving and the restoring of the counters.
    MesaDevice m_Device{16, 16};
    GraphicsCaps m_SavedCaps;
    int m_SavedScreenBytes = 0;
    int m_SavedTextureBytes = 0;
};
}

TEST_F(ShadowMapSizeTest, SizeFollowsCoverageResolutionAndVideoMemory)
{
    struct Case
    {
        const char* name;
        int lightType;
        // Each step halves the map: the half-view spot light goes from 1024 to 1024 >> 3 = 128.
        int shift;
        // Two cascades make the map twice as wide as high: 4096 >> 1 = 2048 wide, 1024 high.
        int cascades;
        float videoMB;
        // The light's coverage as fractions of the 960 x 640 view; the longer side counts, so 0.5
        // gives 480 pixels.
        Rectf rect;
        int width;
        int height;
    };
    // The tiny spot light covers 9.6 pixels: int(2 x 9.6) = 19, rounded up to 32, and 32 >> 3 = 4
    // is raised to the minimum of 16. At 0.9 the spot light gives int(1728), rounded up to 2048,
    // which stays only above 480 MB.
    const Case cases[] = {
        // nextPow2(int(2 x 480)) = 1024, the cap below 480 MB.
        {"spot, half the view", kLightSpot, 0, 1, 256.0f, Rectf(0, 0, 0.5f, 0.5f), 1024, 1024},
        {"spot, above 480 MB", kLightSpot, 0, 1, 512.0f, Rectf(0, 0, 0.9f, 0.9f), 2048, 2048},
        {"spot, capped below 480 MB", kLightSpot, 0, 1, 256.0f, Rectf(0, 0, 0.9f, 0.9f), 1024, 1024},
        {"spot, low resolution", kLightSpot, 3, 1, 256.0f, Rectf(0, 0, 0.5f, 0.5f), 128, 128},
        {"spot, tiny: the minimum", kLightSpot, 3, 1, 256.0f, Rectf(0, 0, 0.01f, 0.01f), 16, 16},
        // nextPow2(int(480)) = 512 for a point light.
        {"point", kLightPoint, 0, 1, 256.0f, Rectf(0, 0, 0.5f, 0.5f), 512, 512},
        {"point, capped", kLightPoint, 0, 1, 256.0f, Rectf(0, 0, 1, 1), 512, 512},
        // nextPow2(int(960 x 3.8)) = 4096, capped to 2048 below 480 MB.
        {"directional", kLightDirectional, 0, 1, 256.0f, Rectf(0, 0, 1, 1), 2048, 2048},
        {"directional, above 480 MB", kLightDirectional, 0, 1, 512.0f, Rectf(0, 0, 1, 1), 4096, 4096},
        {"directional, two cascades", kLightDirectional, 1, 2, 512.0f, Rectf(0, 0, 1, 1), 2048, 1024},
    };
    for (const Case& c : cases)
    {
        gGraphicsCaps.videoMemoryMB = c.videoMB;
        ShadowMapSize size;
        ASSERT_TRUE(CalculateShadowMapSize(c.lightType, c.shift, c.cascades, 960.0f, 640.0f, c.rect, size)) << c.name;
        EXPECT_EQ(size.width, c.width) << c.name;
        EXPECT_EQ(size.height, c.height) << c.name;
        EXPECT_EQ(size.cube, c.lightType == kLightPoint) << c.name;
    }

    // The same point light got a 512 map in the table, so the missing capability alone makes this
    // call fail.
    gGraphicsCaps.hasRenderToCubemap = false;
    ShadowMapSize size;
    EXPECT_FALSE(CalculateShadowMapSize(kLightPoint, 0, 1, 960.0f, 640.0f, Rectf(0, 0, 1, 1), size))
        << "no cube targets, no point light shadows";
}

TEST_F(ShadowMapSizeTest, FormatFollowsNativeShadowMaps)
{
    ShadowMapSize size;
    gGraphicsCaps.hasNativeShadowMap = true;
    CalculateShadowMapSize(kLightDirectional, 0, 1, 64, 64, Rectf(0, 0, 1, 1), size);
    EXPECT_EQ(size.format, kRTFormatShadowMap);
    // Native shadow maps stay on, so this flag alone moves the spot light to the plain depth
    // format.
    gGraphicsCaps.spotNativeShadowMapsUnusable = true;
    CalculateShadowMapSize(kLightSpot, 0, 1, 64, 64, Rectf(0, 0, 1, 1), size);
    EXPECT_EQ(size.format, kRTFormatDepth);
    gGraphicsCaps.hasNativeShadowMap = false;
    CalculateShadowMapSize(kLightDirectional, 0, 1, 64, 64, Rectf(0, 0, 1, 1), size);
    EXPECT_EQ(size.format, kRTFormatDepth);
    // A point light gets a colour format, as its map holds a distance packed into four channels
    // rather than a depth.
    CalculateShadowMapSize(kLightPoint, 0, 1, 64, 64, Rectf(0, 0, 1, 1), size);
    EXPECT_EQ(size.format, kRTFormatARGB32);
}

// The budget is 30% of the free video memory: a 1024 x 1024 point map (6 x 4 bytes colour plus
// a 2-byte depth buffer per texel: 26 MB) fits in 128 MB, halves in 64 MB, and in 1 KB no
// map of 5 pixels or more fits.
TEST_F(ShadowMapSizeTest, MemoryBudgetHalvesTheMap)
{
    struct Case
    {
        float videoMB;
        int expectedWidth;   // 0: no map
    };
    // At 16 MB the budget is 4.8 MB: 1024 needs 26 MB and 512 needs 6.5 MB, but 256 needs about
    // 1.6 MB, so the map halves twice.
    const Case cases[] = {{128.0f, 1024}, {64.0f, 512}, {16.0f, 256}, {0.001f, 0}};
    for (const Case& c : cases)
    {
        gGraphicsCaps.videoMemoryMB = c.videoMB;
        // Filled anew for each row, because the function shrinks the size in place.
        ShadowMapSize size;
        size.width = size.height = 1024;
        size.format = kRTFormatARGB32;
        size.cube = true;
        const bool fits = FitShadowMapToMemoryBudget(size);
        EXPECT_EQ(fits, c.expectedWidth != 0) << c.videoMB;
        if (c.expectedWidth != 0)
        {
            EXPECT_EQ(size.width, c.expectedWidth) << c.videoMB;
        }
    }
    // Used memory counts against the budget.
    gGraphicsCaps.videoMemoryMB = 128.0f;
    // 64 of 128 MB remain free and 30% of that is 19.2 MB, too little for 26 MB, so the map halves
    // once.
    GetGfxDevice().GetFrameStats().renderTextureBytes = 64 * 1024 * 1024;
    ShadowMapSize size;
    size.width = size.height = 1024;
    size.format = kRTFormatARGB32;
    size.cube = true;
    EXPECT_TRUE(FitShadowMapToMemoryBudget(size));
    EXPECT_EQ(size.width, 512);
}

TEST(ShadowMapSplits, CascadeSplitsAndKeywords)
{
    // One element more than the cascades: element i + 1 is the far end of cascade i.
    float distances[5] = {}, fractions[5] = {};
    // Each cascade is twice as deep as the one before: 2, 4, 8 and 16 units fill the range of 30,
    // ending at 3, 7, 15 and 31.
    CalculateCascadeSplits(1.0f, 31.0f, 4, distances, fractions);
    EXPECT_FLOAT_EQ(fractions[1], 1.0f / 15.0f);
    EXPECT_FLOAT_EQ(fractions[2], 0.2f);
    EXPECT_FLOAT_EQ(fractions[3], 7.0f / 15.0f);
    EXPECT_FLOAT_EQ(fractions[4], 1.0f);
    EXPECT_FLOAT_EQ(distances[1], 3.0f);
    EXPECT_FLOAT_EQ(distances[3], 15.0f);
    EXPECT_FLOAT_EQ(distances[4], 31.0f);
    // Depths of 10 and 20 units, so the first cascade ends at a third of the range.
    CalculateCascadeSplits(1.0f, 31.0f, 2, distances, fractions);
    EXPECT_FLOAT_EQ(fractions[1], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(distances[2], 31.0f);

    EnsureRenderingRuntime();
    // Only non-fatal EXPECTs follow, so the restore at the end is reached; a failing ASSERT would
    // return early and leak the changed capabilities into later tests.
    const GraphicsCaps saved = gGraphicsCaps;
    gGraphicsCaps.hasNativeShadowMap = true;
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    SetShadowKeywords(kLightPoint, 1, false, false);
    EXPECT_TRUE(keywords.IsEnabled(kKeywordShadowsCube));
    EXPECT_FALSE(keywords.IsEnabled(kKeywordShadowsNative));
    EXPECT_FALSE(keywords.IsEnabled(kKeywordShadowsOff));
    // Follows the point light without a reset in between: the call must also clear the cube
    // keyword the previous one set.
    SetShadowKeywords(kLightSpot, 2, false, true);
    EXPECT_TRUE(keywords.IsEnabled(kKeywordShadowsDepth));
    EXPECT_TRUE(keywords.IsEnabled(kKeywordShadowsNative));
    EXPECT_TRUE(keywords.IsEnabled(kKeywordShadowsSoft));
    EXPECT_FALSE(keywords.IsEnabled(kKeywordShadowsCube));
    SetNoShadowKeywords();
    EXPECT_TRUE(keywords.IsEnabled(kKeywordShadowsOff));
    for (int keyword : {kKeywordShadowsDepth, kKeywordShadowsScreen, kKeywordShadowsCube, kKeywordShadowsSoft,
                        kKeywordShadowsSplitSpheres, kKeywordShadowsNative})
        EXPECT_FALSE(keywords.IsEnabled(keyword)) << keyword;
    // The keyword set is global, and SetNoShadowKeywords leaves this one enabled.
    keywords.Disable(kKeywordShadowsOff);
    gGraphicsCaps = saved;
}

// Casters and collected receivers sort by mesh key, transform type and the centre's depth in 14
// bits; depths outside [0, 1], and a NaN one (a script's NaN matrix), stay inside the depth bits.
TEST(ShadowSortKeys, DepthIsClampedIntoItsBitsAndNaNSortsNearest)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f nanMatrix = identity;
    // Makes both clip z and w NaN, so a finite centre still yields a NaN depth.
    nanMatrix.Get(2, 2) = nan;
    nanMatrix.Get(3, 3) = nan;
    struct Case
    {
        const Matrix4x4f* worldToClip;
        float z;
        UInt32 depth;
    } cases[] = {
        {&identity, 0.5f, 8191},  // floor(0.5 * 16383)
        {&identity, 1.0f, 0x3FFF}, {&identity, 2.0f, 0x3FFF}, {&identity, 1e30f, 0x3FFF},
        {&identity, -1.0f, 0},     {&identity, -1e30f, 0},    {&identity, nan, 0},
        {&nanMatrix, 0.5f, 0},
    };
    for (const Case& c : cases)
    {
        // The whole key is compared, so a depth spilling over 14 bits into the transform type
        // would show. For z = 0.5 the key is 0xABCD5FFF: 0xABCD on top, 1 << 14, then 8191.
        const UInt32 key = ShadowCollectorKey(0xABCDu, 1, *c.worldToClip, Vector3f(0.0f, 0.0f, c.z));
        EXPECT_EQ(key, (0xABCDu << 16) | (1u << 14) | c.depth) << "z " << c.z;
    }
}
