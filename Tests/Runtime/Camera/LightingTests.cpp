/*
 * Checks the lighting code from a single light's setters up to the data that shaders read. The
 * tests share a fixture that creates lights through NewLight, destroys them after the test and
 * puts the active colour space back, because the light manager and the colour space are global to
 * the process. Light values flow from the setters into the main light election, the per-object
 * forward light block and the spherical harmonics. Two tests go further and open a device to read
 * back the built-in shader vectors, and the lightmap tests cover the 254-entry limit and the
 * global keywords chosen for an index.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapKeywords.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/Camera/SphericalHarmonics.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
class LightingTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureRenderingRuntime(); }
    void TearDown() override
    {
        // A light left alive could still compete in a later test's main light election, which
        // expects to see just its own two.
        for (GameObject* object : m_Objects)
            DestroyGameObject(object);
        SetActiveColorSpace(m_SavedColorSpace);
    }
    // Returns a light owned by the fixture. The reference is good until TearDown destroys the
    // object, so a test must not delete it. Apart from the type, the light keeps its default
    // values, which the tests rely on, for example intensity 1 in the election.
    Light& NewLight(int type)
    {
        GameObject* object = NewGameObject("light", {Light::kClassID});
        m_Objects.push_back(object);
        Light& light = *object->QueryComponent<Light>();
        light.SetType(type);
        return light;
    }
    std::vector<GameObject*> m_Objects;
    // Read when the fixture is constructed, so before SetUp and before a test body can switch the
    // colour space.
    int m_SavedColorSpace = GetActiveColorSpace();
};

// Views the bytes at offset as a block without copying them. The vector must outlive the reference
// and must not grow or be rebuilt while it is in use.
const ForwardLightsBlock& BlockAt(const std::vector<UInt8>& blocks, size_t offset)
{
    return *reinterpret_cast<const ForwardLightsBlock*>(blocks.data() + offset);
}
}

TEST_F(LightingTest, NewLightIsAWhitePointLight)
{
    Light& light = NewLight(kLightPoint);
    EXPECT_EQ(light.GetType(), kLightPoint);
    EXPECT_FLOAT_EQ(light.GetRange(), 10.0f);
    EXPECT_FLOAT_EQ(light.GetIntensity(), 1.0f);
    EXPECT_EQ(light.GetLightKeyword(), kLightKeywordPoint);
}

TEST_F(LightingTest, SettersClampAndRepair)
{
    Light& light = NewLight(kLightSpot);
    light.SetIntensity(9.0f);
    EXPECT_FLOAT_EQ(light.GetIntensity(), 8.0f);
    light.SetIntensity(-1.0f);
    EXPECT_FLOAT_EQ(light.GetIntensity(), 0.0f);
    light.SetSpotAngle(0.0f);
    EXPECT_FLOAT_EQ(light.GetSpotAngle(), 1.0f);
    light.SetSpotAngle(200.0f);
    EXPECT_FLOAT_EQ(light.GetSpotAngle(), 179.0f);
    // Unlike the intensity and the angle, this is checked through the light's validity: 0.0005
    // lies under the 0.001 that a spot light needs.
    light.SetRange(0.0005f);
    EXPECT_FALSE(light.IsValidToRender()) << "a spot light needs range 0.001";

    // A NaN from a script or a file takes the lower bound instead of passing every clamp.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    light.SetIntensity(nan);
    EXPECT_FLOAT_EQ(light.GetIntensity(), 0.0f);
    light.SetSpotAngle(nan);
    EXPECT_FLOAT_EQ(light.GetSpotAngle(), 1.0f);
    light.SetShadowBias(nan);
    light.SetShadowSoftness(nan);
    light.SetShadowSoftnessFade(nan);
    // The three shadow values are read back only after this call, so the test holds whether the
    // setters or the consistency check repair them. Their fallbacks differ: 0 for the bias, 1 for
    // the softness and 0.1 for the fade.
    light.CheckConsistency();
    EXPECT_FLOAT_EQ(light.GetShadowSettings().m_Bias, 0.0f);
    EXPECT_FLOAT_EQ(light.GetShadowSettings().m_Softness, 1.0f);
    EXPECT_FLOAT_EQ(light.GetShadowSettings().m_SoftnessFade, 0.1f);
    // No range is set after 0.0005, yet the light counts as valid once it is a point light.
    light.SetType(kLightPoint);
    EXPECT_TRUE(light.IsValidToRender());
}

TEST_F(LightingTest, LinearColourSpaceDecodesTheFinalColour)
{
    SetActiveColorSpace(kLinearColorSpace);
    Light& light = NewLight(kLightPoint);
    light.SetColor(ColorRGBAf(0.5f, 2.0f, 0.0f, 0.5f));
    EXPECT_NEAR(light.GetFinalColor().r, 0.214f, 1e-3f);
    // Channels above 1 are decoded rather than clamped: 5.278 is 2 to the power 2.4, while 0.5
    // follows the sRGB curve to 0.214.
    EXPECT_NEAR(light.GetFinalColor().g, 5.278f, 1e-3f);
    EXPECT_FLOAT_EQ(light.GetFinalColor().a, 0.5f) << "alpha is never decoded";
}

TEST_F(LightingTest, AttenuationCurve)
{
    EXPECT_FLOAT_EQ(LightAttenuateNormalized(0.0f), 1.0f);
    EXPECT_NEAR(LightAttenuateNormalized(1.0f), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(LightAttenuateNormalized(1.5f), 0.0f);
    // Here the curve is still the plain 1 / (1 + 25 x), with x = 0.5 giving 1 / 13.5. At x = 1
    // that formula alone would leave 1 / 26, so the zero expected above depends on a fade at the
    // end of the range.
    EXPECT_NEAR(LightAttenuateNormalized(0.5f), 1.0f / 13.5f, 1e-6f);
    EXPECT_EQ(LightAttenuateNormalized(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST_F(LightingTest, DirectionalVertexLightPointsAlongItsAxis)
{
    Light& light = NewLight(kLightDirectional);
    const GfxVertexLight& record = light.GetVertexLight();
    EXPECT_FLOAT_EQ(record.position[2], 1.0f);
    // A zero fourth component marks a direction instead of a position, so there is no distance to
    // attenuate by.
    EXPECT_FLOAT_EQ(record.position[3], 0.0f);
    EXPECT_FLOAT_EQ(record.quadAtten, 0.0f);
}

TEST_F(LightingTest, MainLightElection)
{
    LightManager& manager = GetLightManager();
    Light& first = NewLight(kLightDirectional);
    Light& second = NewLight(kLightDirectional);
    EXPECT_EQ(manager.GetMainLight(), &first) << "a tie keeps the earlier light";
    second.SetIntensity(2.0f);
    EXPECT_EQ(manager.GetMainLight(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(manager.GetMainLight(), &first);
    first.SetRenderMode(kLightRenderModeNotImportant);
    // The election is requested explicitly after the render mode change, whereas the intensity and
    // enabled changes above must show without it.
    manager.RecalculateMainLight();
    EXPECT_EQ(manager.GetMainLight(), nullptr) << "a per-vertex light is never the main light";
}

// Pixel light count 2 and five point lights scored 10, 8, 6, 4, 2.
TEST_F(LightingTest, ForwardLightsCrossFadeTheLastAdditiveLight)
{
    Light* lights[5];
    ObjectLight sorted[5];
    const float scores[5] = {10, 8, 6, 4, 2};
    for (int i = 0; i < 5; ++i)
    {
        lights[i] = &NewLight(kLightPoint);
        sorted[i] = ObjectLight{lights[i], scores[i], true};
    }
    VisibleNode node;
    std::vector<UInt8> blocks;
    BuildForwardLightsBlock(node, sorted, 5, nullptr, false, false, 2, false, ColorRGBAf(0, 0, 0, 0), blocks);
    const ForwardLightsBlock& block = BlockAt(blocks, 0);
    EXPECT_EQ(block.mainLight, nullptr);
    ASSERT_EQ(block.addLightCount, 2);
    ASSERT_EQ(block.vertexLightCount, 4);
    // The second light, with score 8, lies halfway between the first at 10 and the first one left
    // out at 6, so its blend is just under (8 - 6) / (10 - 6) = 0.5.
    EXPECT_NEAR(block.lastAddLightBlend, 0.49988f, 1e-5f);
    // Lights 1 to 4 fill the four vertex slots and none is left over, so the last one needs no
    // fade.
    EXPECT_FLOAT_EQ(block.lastVertexLightBlend, 1.0f);
    const Light* const* chosen = block.GetLights();
    // Additive lights come first, then vertex lights. Light 1 appears in both groups: the share it
    // loses as a pixel light is made up per vertex, which avoids a jump when the order changes.
    const Light* expected[6] = {lights[0], lights[1], lights[1], lights[2], lights[3], lights[4]};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(chosen[i], expected[i]) << i;
    EXPECT_EQ(blocks.size(), block.GetSize());
}

TEST_F(LightingTest, ShaderWithoutAdditivePassGetsVertexLightsAndSH)
{
    Light* lights[6];
    ObjectLight sorted[6];
    for (int i = 0; i < 6; ++i)
    {
        lights[i] = &NewLight(kLightPoint);
        sorted[i] = ObjectLight{lights[i], float(10 - i), true};
    }
    VisibleNode node;
    std::vector<UInt8> blocks;
    // The pixel light count is again 2, but the true flag stands for a shader without an additive
    // pass, so no additive lights may come out. The ambient is black, so a non-zero harmonic can
    // only come from lights.
    BuildForwardLightsBlock(node, sorted, 6, nullptr, false, false, 2, true, ColorRGBAf(0, 0, 0, 0), blocks);
    const ForwardLightsBlock& block = BlockAt(blocks, 0);
    EXPECT_EQ(block.addLightCount, 0);
    EXPECT_EQ(block.vertexLightCount, 4);
    EXPECT_NE(block.sh[0], 0.0f) << "the lights past four went into the harmonics";
}

TEST_F(LightingTest, WhiteDirectionalLightUpInSphericalHarmonics)
{
    Light& light = NewLight(kLightDirectional);
    // Local -Z pointing up: the light shines down.
    light.GetGameObject().GetTransformPtr()->SetRotation(Quaternionf(0.70710678f, 0.0f, 0.0f, 0.70710678f));
    VisibleNode node;
    float sh[kSHCoefficientCount] = {};
    // The coefficients are stored as three channels per basis function, so 3, 18 and 24 start
    // functions 1, 6 and 8. The direction towards the light is +y and the scale is 2 * 16 pi / 17
    // = 5.9136: function 0 gives 0.282095 * 5.9136 = 1.66819, and function 1 gives -0.488603 *
    // 5.9136 = -2.8894.
    AddLightToSH(node, light, sh, 1.0f);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(sh[0 + c], 1.66819f, 1e-4f);
        EXPECT_NEAR(sh[3 + c], -2.8894f, 1e-4f);
        EXPECT_NEAR(sh[18 + c], -1.8651f, 1e-4f);
        EXPECT_NEAR(sh[24 + c], -3.23044f, 1e-4f);
    }
}

// The vectors shaders read, read back from the device: (0, 16/17, 0, 10.5/17) and
// (0, 0, -7.5/17, 0) per channel for the light above; an ambient colour alone gives the constant.
TEST_F(LightingTest, HarmonicsLoadIntoTheShaderVectors)
{
    MesaDevice device(4, 4);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    Light& light = NewLight(kLightDirectional);
    light.GetGameObject().GetTransformPtr()->SetRotation(Quaternionf(0.70710678f, 0.0f, 0.0f, 0.70710678f));
    VisibleNode node;
    float sh[kSHCoefficientCount] = {};
    AddLightToSH(node, light, sh, 1.0f);
    // Evaluated for a normal along +y, the expected vectors add up to 16/17 + 10.5/17 + 7.5/17 =
    // 2, twice the white light's colour. The last term comes from korva_SHC, whose x is multiplied
    // by x * x - y * y = -1.
    SetSHConstants(sh);
    const float tolerance = 1e-4f;
    for (const char* name : {"korva_SHAr", "korva_SHAg", "korva_SHAb"})
    {
        const Vector4f a = GetBuiltinVector(name);
        EXPECT_NEAR(a.x, 0.0f, tolerance) << name;
        EXPECT_NEAR(a.y, 16.0f / 17.0f, tolerance) << name;
        EXPECT_NEAR(a.z, 0.0f, tolerance) << name;
        EXPECT_NEAR(a.w, 10.5f / 17.0f, tolerance) << name;
    }
    for (const char* name : {"korva_SHBr", "korva_SHBg", "korva_SHBb"})
    {
        const Vector4f b = GetBuiltinVector(name);
        EXPECT_NEAR(b.x, 0.0f, tolerance) << name;
        EXPECT_NEAR(b.y, 0.0f, tolerance) << name;
        EXPECT_NEAR(b.z, -7.5f / 17.0f, tolerance) << name;
        EXPECT_NEAR(b.w, 0.0f, tolerance) << name;
    }
    const Vector4f shc = GetBuiltinVector("korva_SHC");
    EXPECT_NEAR(shc.x, -7.5f / 17.0f, tolerance);
    EXPECT_NEAR(shc.w, 1.0f, tolerance);

    // Ambient (0.2, 0.4, 0.6) as coefficient 0 times 2 sqrt(pi).
    float ambient[kSHCoefficientCount] = {};
    const float colour[3] = {0.2f, 0.4f, 0.6f};
    for (int c = 0; c < 3; ++c)
        ambient[c] = colour[c] * 3.5449078f;
    // Replaces the light's vectors from above. With coefficients past the first three at zero, the
    // direction-dependent parts must be exactly zero, hence the exact comparisons, while w returns
    // the ambient colour itself.
    SetSHConstants(ambient);
    const char* const names[3] = {"korva_SHAr", "korva_SHAg", "korva_SHAb"};
    for (int c = 0; c < 3; ++c)
    {
        const Vector4f a = GetBuiltinVector(names[c]);
        EXPECT_NEAR(a.w, colour[c], tolerance) << names[c];
        EXPECT_EQ(Vector3f(a.x, a.y, a.z), Vector3f(0, 0, 0)) << names[c];
    }
    for (const char* name : {"korva_SHBr", "korva_SHBg", "korva_SHBb"})
        EXPECT_EQ(GetBuiltinVector(name), Vector4f(0, 0, 0, 0)) << name;
    EXPECT_EQ(GetBuiltinVector("korva_SHC"), Vector4f(0, 0, 0, 1));
}

TEST_F(LightingTest, AppendingLightmapsStopsAtTheLimit)
{
    LightmapSettings* settings =
        static_cast<LightmapSettings*>(Object::CreateInstanceOfClass(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(settings->GetLightmapsMode(), kDualLightmapsMode);
    settings->SetLightmaps(std::vector<LightmapData>(250));
    {
        TestLogCapture log;
        // 250 entries are present, so only 254 - 250 = 4 of the 10 fit.
        settings->AppendLightmaps(std::vector<LightmapData>(10));
        EXPECT_TRUE(log.Contains("Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 lightmaps."));
    }
    EXPECT_EQ(settings->GetLightmaps().size(), 254u);
    // The entries hold no textures, yet they count.
    EXPECT_EQ(settings->GetLightmapTextureCount(), 254);
    {
        // A fresh capture in its own scope, so the count covers only this call and not the
        // append's message.
        TestLogCapture log;
        settings->SetLightmaps(std::vector<LightmapData>(256));
        EXPECT_EQ(log.ErrorCount(), 1);
    }
    EXPECT_EQ(settings->GetLightmaps().size(), 254u) << "indices 254 and 255 never name a lightmap";
    EXPECT_FALSE(settings->UseDualLightmapsInForward());
    DeleteObject(settings);
}

// Object lightmaps: an index below the list's length binds the keywords and the scale-and-offset;
// 254 and 255 (and a full list of 254) never name a lightmap.
TEST_F(LightingTest, LightmapIndicesSetTheKeywordsAndScaleOffset)
{
    MesaDevice device(4, 4);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL context";
    Texture2D* texture = static_cast<Texture2D*>(Object::CreateInstanceOfClass(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->ResetToDefaults();
    LightmapSettings* settings =
        static_cast<LightmapSettings*>(Object::CreateInstanceOfClass(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    LightmapData entry;
    entry.m_Lightmap = PPtr<Object>(texture);
    {
        TestLogCapture log;
        // The list is cut to 254 entries, as in the test above, which makes 253 the last index
        // that names one.
        settings->SetLightmaps(std::vector<LightmapData>(256, entry));
    }
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    // A copy, while keywords refers to the global set itself. Writing the copy back at the end
    // keeps this test's lightmap keywords from reaching later tests.
    const ShaderKeywordSet saved = keywords;
    const Vector4f st(0.5f, 0.25f, 0.125f, 0.75f);
    struct Case
    {
        int index;
        bool lightmapped;
    };
    for (const Case& c : {Case{0, true}, Case{253, true}, Case{254, false}, Case{255, false}, Case{-1, false}})
    {
        // Cleared on each round because index 253 loads st just before 254 is tried. A vector
        // still at zero then shows that an index without a lightmap leaves it untouched.
        SetBuiltinVector("korva_LightmapST", Vector4f(0, 0, 0, 0));
        EXPECT_EQ(SetupObjectLightmaps(settings, c.index, st, false), c.lightmapped) << c.index;
        EXPECT_EQ(keywords.IsEnabled(kKeywordLightmapOn), c.lightmapped) << c.index;
        EXPECT_EQ(keywords.IsEnabled(kKeywordLightmapOff), !c.lightmapped) << c.index;
        EXPECT_TRUE(keywords.IsEnabled(kKeywordDirLightmapOff)) << "dual lightmaps are not directional";
        EXPECT_FALSE(keywords.IsEnabled(kKeywordDirLightmapOn));
        EXPECT_EQ(GetBuiltinVector("korva_LightmapST"), c.lightmapped ? st : Vector4f(0, 0, 0, 0)) << c.index;
    }
    keywords = saved;
    // The entries refer to the texture, so the settings go first.
    DeleteObject(settings);
    DeleteObject(texture);
}
