// A camera's image filters with native callbacks standing in for scripts: the chain's sources and
// destinations compared by identity, their order, the pool's textures, the blits, and the pixels
// read back from Mesa.
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/GUI/GUITestFixture.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Runs a camera's image filters with a callback that notes what it was given and then passes the
// picture on. A test registers filters, sets in gLog how they should behave, renders, and reads
// the recorded calls, the centre pixel and the number of textures the pool has lent out. That
// number has to be the same before and after a render, which shows that the chain returned what it
// took. The last tests call the blit and the preparation step directly, or switch off a device
// capability.
struct Call
{
    Component* behaviour;
    RenderTexture* source;
    RenderTexture* destination;
    int taken;  // pool textures lent out during the call
    // Noted during the call, as the texture may be back in the pool when the test looks; -1 when
    // there is no source.
    int sourceFormat;
};

// What the filters of a test record and do.
struct FilterLog
{
    std::vector<Call> calls;
    Material* material = nullptr;  // null: copy
    // The callback switches this camera off after its blit; null leaves cameras alone.
    Camera* disableDuringCall = nullptr;
};
// Global because the callback receives only the component and two textures, with no place for test
// data. The fixture resets it before and after each test.
FilterLog gLog;

// Records first and draws afterwards, so the pool count is that of the chain itself. Each call
// must write its destination, or the next filter would read a texture without the picture.
void RecordingFilter(Component& behaviour, RenderTexture* source, RenderTexture* destination)
{
    gLog.calls.push_back({&behaviour, source, destination, GetRenderTexturePool().GetTakenCount(),
                          source != nullptr ? source->GetColorFormat() : -1});
    // Pass -1 draws every pass of the material.
    if (gLog.material != nullptr)
        ImageFilters::Blit(source, destination, *gLog.material, -1, true);
    else
        ImageFilters::BlitCopy(source, destination);
    if (gLog.disableDuringCall != nullptr)
        gLog.disableDuringCall->SetEnabled(false);
}

// Turns each channel into one minus itself: the fixture's background of 255, 128, 64 becomes 0,
// 127, 191.
const char kInvertShader[] = R"(Shader "Test/Invert" {
Properties { _MainTex ("Source", 2D) = "white" {} }
SubShader {
    ZTest Always Cull Off ZWrite Off Fog { Mode Off }
    Pass { SetTexture [_MainTex] { combine one - texture } }
}
})";

// Two passes that add a quarter of red and a quarter of green.
const char kTwoPassShader[] = R"(Shader "Test/Two Passes" {
SubShader {
    ZTest Always Cull Off ZWrite Off Fog { Mode Off }
    Blend One One
    Pass { SetTexture [_MainTex] { constantColor (0.25, 0, 0, 0) combine constant } }
    Pass { SetTexture [_MainTex] { constantColor (0, 0.25, 0, 0) combine constant } }
}
})";
}

class ImageFilterTest : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        gLog = FilterLog();
        // Three different channel values, stored as 255, 128 and 64, so that swapped or lost
        // channels show in the centre pixel.
        m_Camera->SetBackgroundColor(ColorRGBAf(1, 0.5f, 0.25f, 1));
    }
    void TearDown() override
    {
        // Drops the raw pointers to the material, camera and components before the base fixture is
        // torn down.
        gLog = FilterLog();
        GUITest::TearDown();
    }

    // A filter owned by a new component of the camera's game object.
    Component* AddFilter(bool afterOpaque = false, bool toLDR = false)
    {
        // Each filter gets a component of its own, because removal names the owner and the chain
        // is ordered by the owners' places on the game object.
        Component* owner = AddComponentUnchecked(*m_CameraObject, Skybox::kClassID, nullptr);
        // Mind the order: the filter takes toLDR before afterOpaque, the reverse of this helper's
        // parameters.
        m_Camera->AddImageFilter({owner, &RecordingFilter, toLDR, afterOpaque});
        return owner;
    }
    Material* NewMaterial(const char* text)
    {
        Shader* shader = Keep(static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        shader->ResetToDefaults();
        // EXPECT and not ASSERT, since a function that returns a value cannot use the fatal form.
        EXPECT_TRUE(shader->SetScript(text));
        return Keep(Material::CreateMaterial(*shader, 0));
    }
    ImageFilters& Filters() { return m_Camera->GetRenderLoop().GetImageFilters(); }
    ColorRGBA32 Centre() { return PixelAt(ReadPixels(kWidth, kHeight), kWidth / 2, kHeight / 2); }
};

TEST_F(ImageFilterTest, OneFilterReadsTheCameraPictureAndWritesTheScreen)
{
    Component* filter = AddFilter();
    const int takenBefore = GetRenderTexturePool().GetTakenCount();
    RenderCameras();
    ASSERT_EQ(gLog.calls.size(), 1u);
    EXPECT_EQ(gLog.calls[0].behaviour, filter);
    ASSERT_NE(gLog.calls[0].source, nullptr);
    // A null destination is the screen, which only the last filter of the chain writes to.
    EXPECT_EQ(gLog.calls[0].destination, nullptr);
    EXPECT_EQ(gLog.calls[0].source->GetWidth(), kWidth);
    EXPECT_EQ(gLog.calls[0].source->GetHeight(), kHeight);
    // The picture went through the stage texture and the copy onto the screen.
    EXPECT_EQ(Centre(), ColorRGBA32(255, 128, 64, 255));
    EXPECT_EQ(GetRenderTexturePool().GetTakenCount(), takenBefore);
}

TEST_F(ImageFilterTest, ThreeFiltersPingPongAndRunInComponentOrder)
{
    Component* first = AddFilter();
    Component* second = AddFilter();
    Component* third = AddFilter();
    // Registered out of order: the chain follows the components.
    m_Camera->RemoveImageFilter(first, &RecordingFilter);
    m_Camera->RemoveImageFilter(second, &RecordingFilter);
    // Only the third is registered at this point, so the order of registration ends as third,
    // second, first, the exact reverse of the components.
    m_Camera->AddImageFilter({second, &RecordingFilter, false, false});
    m_Camera->AddImageFilter({first, &RecordingFilter, false, false});
    ASSERT_EQ(Filters().GetFinalFilters().size(), 3u);
    const int takenBefore = GetRenderTexturePool().GetTakenCount();
    RenderCameras();
    ASSERT_EQ(gLog.calls.size(), 3u);
    EXPECT_EQ(gLog.calls[0].behaviour, first);
    EXPECT_EQ(gLog.calls[1].behaviour, second);
    EXPECT_EQ(gLog.calls[2].behaviour, third);
    // Two textures serve the whole chain: the first filter goes from the stage texture to the
    // temporary, the second back again, the third from the stage texture to the screen.
    RenderTexture* stageSource = gLog.calls[0].source;
    RenderTexture* temporary = gLog.calls[0].destination;
    ASSERT_NE(stageSource, nullptr);
    ASSERT_NE(temporary, nullptr);
    EXPECT_NE(temporary, stageSource);
    EXPECT_EQ(gLog.calls[1].source, temporary);
    EXPECT_EQ(gLog.calls[1].destination, stageSource);
    EXPECT_EQ(gLog.calls[2].source, stageSource);
    EXPECT_EQ(gLog.calls[2].destination, nullptr);
    EXPECT_EQ(Centre(), ColorRGBA32(255, 128, 64, 255));
    EXPECT_EQ(GetRenderTexturePool().GetTakenCount(), takenBefore);
}

TEST_F(ImageFilterTest, AnInvertingFilterInvertsThePixels)
{
    AddFilter();
    gLog.material = NewMaterial(kInvertShader);
    RenderCameras();
    const ColorRGBA32 pixel = Centre();
    EXPECT_EQ(pixel.r, 0);
    EXPECT_NEAR(pixel.g, 255 - 128, 1);
    EXPECT_NEAR(pixel.b, 255 - 64, 1);
}

TEST_F(ImageFilterTest, HDRSourceGoesBackRightAfterTheLDRFilter)
{
    m_Camera->SetHDR(true);
    // SetHDR is only a request; the device decides whether the camera really renders into an HDR
    // texture.
    if (!m_Camera->GetUsesHDR())
        GTEST_SKIP() << "the device renders into no HDR texture";
    // The arguments are afterOpaque = false and toLDR = true. Once this filter has converted the
    // picture, the last one reads the result and writes the screen, so the HDR source is no longer
    // needed.
    AddFilter(false, true);
    AddFilter(false, true);  // on the last filter the flag changes nothing
    const int takenBefore = GetRenderTexturePool().GetTakenCount();
    RenderCameras();
    ASSERT_EQ(gLog.calls.size(), 2u);
    EXPECT_EQ(gLog.calls[0].sourceFormat, GetGfxDevice().GetDefaultHDRRTFormat());
    // The HDR stage texture left the pool's lent textures between the two filters.
    EXPECT_EQ(gLog.calls[1].taken, gLog.calls[0].taken - 1);
    EXPECT_EQ(GetRenderTexturePool().GetTakenCount(), takenBefore);
}

TEST_F(ImageFilterTest, StageTexturesGoBackEvenWhenTheCameraIsDisabledDuringItsRender)
{
    AddFilter(true);   // after the opaque geometry: disables the camera
    AddFilter(false);  // the final stage, skipped by a disabled camera
    gLog.disableDuringCall = m_Camera;
    const int takenBefore = GetRenderTexturePool().GetTakenCount();
    RenderCameras();
    EXPECT_EQ(gLog.calls.size(), 1u);
    EXPECT_EQ(GetRenderTexturePool().GetTakenCount(), takenBefore);
    // The callback left the camera disabled; it is switched on again before the fixture is torn
    // down.
    m_Camera->SetEnabled(true);
}

TEST_F(ImageFilterTest, BlitDrawsEveryPassOrOneAndRejectsOthers)
{
    Material* twoPasses = NewMaterial(kTwoPassShader);
    // Makes the screen the target, so that the clear, the blit and the read-back all work on the
    // same surface.
    RenderTexture::SetActive(nullptr);
    // A quarter of 255 is 64 after rounding. Pass -1 adds both quarters, 0 and 1 one each. With
    // two passes, 2 is past the end and -2 is below the value for all passes; both must log once
    // and leave the screen black.
    struct Case
    {
        int pass;
        UInt8 r, g;
        bool error;
    } cases[] = {{-1, 64, 64, false}, {0, 64, 0, false}, {1, 0, 64, false}, {2, 0, 0, true}, {-2, 0, 0, true}};
    for (const Case& c : cases)
    {
        // The passes add to what is there, so each case needs a fresh black screen: pass 0
        // straight after pass -1 would otherwise give a red of 128.
        const float black[4] = {0, 0, 0, 1};
        GetGfxDevice().Clear(kGfxClearAll, black, 1.0f, 0);
        TestLogCapture log;
        // No source is needed, as both passes output only their constant colour.
        ImageFilters::Blit(nullptr, nullptr, *twoPasses, c.pass, true);
        const ColorRGBA32 pixel = Centre();
        EXPECT_NEAR(pixel.r, c.r, 1) << "pass " << c.pass;
        EXPECT_NEAR(pixel.g, c.g, 1) << "pass " << c.pass;
        EXPECT_EQ(log.Count("Invalid pass number for Graphics.Blit"), c.error ? 1 : 0) << "pass " << c.pass;
    }
}

TEST_F(ImageFilterTest, WithoutNonPowerOfTwoRenderTexturesFiltersDoNothing)
{
    AddFilter();
    // The capabilities are shared by the whole process, so the value is put back right after the
    // renders, before the checks.
    const int saved = gGraphicsCaps.npotRT;
    gGraphicsCaps.npotRT = 0;
    TestLogCapture log;
    const int takenBefore = GetRenderTexturePool().GetTakenCount();
    RenderCameras();
    // The second render would repeat the message if it were logged per frame. An earlier render in
    // the same process may have logged it already, which is why zero is accepted below.
    RenderCameras();
    gGraphicsCaps.npotRT = saved;
    EXPECT_TRUE(gLog.calls.empty());
    EXPECT_EQ(GetRenderTexturePool().GetTakenCount(), takenBefore);
    // Once per process.
    EXPECT_LE(log.Count("can't use image filters (npot-RT are not supported or RT are disabled completely)"), 1);
    // The picture stays unfiltered on the screen.
    EXPECT_EQ(Centre(), ColorRGBA32(255, 128, 64, 255));
}

TEST_F(ImageFilterTest, ARefusedTemporaryIsReportedNotSilent)
{
    AddFilter();
    TestLogCapture log;
    // The pool lends no texture with three samples.
    Filters().Prepare(true, false, 3);
    EXPECT_EQ(Filters().GetOpaqueStageTexture(), nullptr);
    EXPECT_GE(log.Count("no temporary render texture could be had"), 1);
    // Preparation was called outside a render, so the test itself has to release whatever stage
    // textures it did get.
    Filters().ReleaseStageTextures();
}
