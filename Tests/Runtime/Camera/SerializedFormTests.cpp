/*
 * Checks the binary form of rendering components by reading bytes packed by a separate Python
 * script, comparing the fields through getters, and writing the object back to the same bytes.
 * Because the expected bytes do not come from the C++ writer, an error made alike in reading and
 * writing still shows. Renamed fields are checked apart from this, by looking up their registered
 * older names, without reading older data.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Runtime/Camera/RenderingTestSupport.h"
#include "Tests/Support/ProcessRun.h"

namespace
{
// The bytes make_fixtures.py packs with Python's struct for one class; empty when it fails.
DynamicArray<UInt8> Fixture(const char* kind)
{
    // The script prints two hex digits per byte, so "0aff" becomes 10 and 255. The kind goes into
    // the command line unquoted and must be a plain word.
    const ProcessRun run = RunProcess(std::string("/usr/bin/python3 ") + KORVA_CAMERA_FIXTURES + "/make_fixtures.py " + kind);
    DynamicArray<UInt8> bytes(kMemDefault);
    if (run.status != 0)
        return bytes;
    // The bound i + 1 < size needs a full pair, so a single newline after the digits is left out:
    // for "0aff" and a newline the size is 5, and the loop stops at i = 4.
    for (size_t i = 0; i + 1 < run.output.size(); i += 2)
        bytes.push_back(UInt8(std::stoi(run.output.substr(i, 2), nullptr, 16)));
    return bytes;
}

template <class T>
T* NewObject()
{
    // The runtime has to be up before an object of one of its classes is made.
    EnsureRenderingRuntime();
    return NewResetObject<T>();
}

// Reads the fixture into a fresh object, lets the test look at it, and writes it back.
template <class T, class Check>
void ExpectRoundTrip(const char* kind, Check check)
{
    const DynamicArray<UInt8> bytes = Fixture(kind);
    // A fatal failure returns from this helper alone and the calling test goes on. It stands
    // before the object is made, so nothing is left to delete.
    ASSERT_FALSE(bytes.empty()) << "python3 is needed for the fixture";
    T* object = NewObject<T>();
    ReadObjectFromVector(*object, bytes, 0);
    // The check must leave the object as it was read, since the same object is written out next. A
    // failed expectation inside it does not stop the write or the delete below.
    check(*object);
    DynamicArray<UInt8> written(kMemDefault);
    WriteObjectToVector(*object, written, 0);
    // Comparing the whole buffer also covers fields the check does not look at: one that is
    // dropped, added, reordered or written with another width changes the bytes. Both sides are
    // copied to std::vector for the comparison.
    EXPECT_EQ(std::vector<UInt8>(written.begin(), written.end()), std::vector<UInt8>(bytes.begin(), bytes.end())) << kind;
    DeleteObject(object);
}

// Compares exactly, with no tolerance, so each channel must be the very float given.
void ExpectColor(const ColorRGBAf& actual, float r, float g, float b, float a)
{
    EXPECT_EQ(actual.r, r);
    EXPECT_EQ(actual.g, g);
    EXPECT_EQ(actual.b, b);
    EXPECT_EQ(actual.a, a);
}

// The lookup gives null when it has no old names for the field, which counts as not having the
// name.
bool HasOldName(const char* className, const char* fieldName, const char* oldName)
{
    const TransferNameConversions::OldNames* names = GetOldFieldNames(className, fieldName);
    return names != nullptr && names->count(oldName) != 0;
}
}

TEST(RenderingSerializedForm, CameraReadsAndWritesBackItsBytes)
{
    ExpectRoundTrip<Camera>("camera", [](Camera& camera) {
        EXPECT_EQ(camera.GetClearFlags(), 2);
        ExpectColor(camera.GetBackgroundColor(), 0.25f, 0.5f, 0.75f, 1.0f);
        EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0.5f, 0.0f, 0.5f, 1.0f));
        EXPECT_EQ(camera.GetNear(), 0.5f);
        EXPECT_EQ(camera.GetFar(), 250.0f);
        EXPECT_EQ(camera.GetFov(), 45.0f);
        EXPECT_TRUE(camera.GetOrthographic());
        EXPECT_EQ(camera.GetOrthographicSize(), 7.5f);
        EXPECT_EQ(camera.GetDepth(), -5.0f);
        // The byte pattern is uneven on purpose of the comparison: read in reverse byte order it
        // would be 0xFF00FF00, and cut to 16 bits it would be 0x00FF.
        EXPECT_EQ(camera.GetCullingMask(), 0x00FF00FFu);
        EXPECT_EQ(camera.GetRenderingPathSetting(), 1);
        EXPECT_TRUE(camera.GetHDR());
    });
    EXPECT_TRUE(HasOldName("Camera", "orthographic", "is ortho graphic"));
}

TEST(RenderingSerializedForm, MeshRendererReadsAndWritesBackItsBytes)
{
    ExpectRoundTrip<MeshRenderer>("meshrenderer", [](MeshRenderer& renderer) {
        EXPECT_TRUE(renderer.GetEnabled());
        // Casting is off and receiving is on, so swapping the two neighbouring flags would fail
        // here.
        EXPECT_FALSE(renderer.GetCastShadows());
        EXPECT_TRUE(renderer.GetReceiveShadows());
        EXPECT_EQ(renderer.GetLightmapIndex(), 3);
        EXPECT_EQ(renderer.GetLightmapST(), Vector4f(0.5f, 0.25f, 0.125f, 0.0625f));
        EXPECT_EQ(renderer.GetMaterialCount(), 2);
        // The subset indices run against the slot order, so returning the slot number itself would
        // not pass.
        EXPECT_EQ(renderer.GetSubsetIndex(0), 1);
        EXPECT_EQ(renderer.GetSubsetIndex(1), 0);
        EXPECT_TRUE(renderer.GetUseLightProbes());
    });
}

TEST(RenderingSerializedForm, MeshComponentsKnowTheirOlderFieldNames)
{
    // No object is created in this test, so it starts the runtime itself before asking for names
    // and conversions.
    EnsureRenderingRuntime();
    EXPECT_TRUE(HasOldName("MeshFilter", "m_Mesh", "m_LodMesh"));
    // Renaming the field is not enough when the type it points to was renamed too: the type name
    // in older data must also be accepted. The old type comes first and the current one second.
    EXPECT_TRUE(IsAllowedTypeNameConversion("PPtr<LodMesh>", "PPtr<Mesh>"));
    EXPECT_TRUE(HasOldName("SkinnedMeshRenderer", "m_Mesh", "m_LodMesh"));
    EXPECT_TRUE(HasOldName("SkinnedMeshRenderer", "m_DisableAnimationWhenOffscreen", "m_Animation"));
    EXPECT_FALSE(HasOldName("MeshRenderer", "m_Mesh", "m_LodMesh")) << "the renames are the two classes' own";
}

TEST(RenderingSerializedForm, LightReadsAndWritesBackItsBytes)
{
    ExpectRoundTrip<Light>("light", [](Light& light) {
        EXPECT_EQ(light.GetType(), kLightSpot);
        ExpectColor(light.GetColor(), 1.0f, 0.5f, 0.25f, 1.0f);
        EXPECT_EQ(light.GetIntensity(), 2.0f);
        EXPECT_EQ(light.GetRange(), 15.0f);
        EXPECT_EQ(light.GetSpotAngle(), 40.0f);
        EXPECT_EQ(light.GetCookieSize(), 12.0f);
        EXPECT_EQ(light.GetShadowSettings().m_Type, 2);
        EXPECT_EQ(light.GetShadowSettings().m_Resolution, 512);
        EXPECT_EQ(light.GetShadowSettings().m_SoftnessFade, 0.5f);
        EXPECT_TRUE(light.GetDrawHalo());
        EXPECT_EQ(light.GetRenderMode(), 1);
        // Every layer but layer 0 is set, which tells this mask apart from one with all bits set.
        EXPECT_EQ(light.GetCullingMask(), 0xFFFFFFFEu);
        EXPECT_EQ(light.GetLightmappingForBake(), 2);
    });
}

TEST(RenderingSerializedForm, RenderSettingsReadAndWriteBackTheirBytes)
{
    ExpectRoundTrip<RenderSettings>("rendersettings", [](RenderSettings& settings) {
        EXPECT_TRUE(settings.GetUseFog());
        EXPECT_EQ(settings.GetFogMode(), 1);
        EXPECT_EQ(settings.GetFogDensity(), 0.02f);
        EXPECT_EQ(settings.GetLinearFogStart(), 10.0f);
        EXPECT_EQ(settings.GetLinearFogEnd(), 200.0f);
        ExpectColor(settings.GetAmbientLight(), 0.2f, 0.3f, 0.4f, 1.0f);
        EXPECT_EQ(settings.GetHaloStrength(), 0.5f);
        EXPECT_EQ(settings.GetFlareStrength(), 0.75f);
    });
    // The round trip above uses the current field name, so the older one is looked up separately.
    EXPECT_TRUE(HasOldName("RenderSettings", "m_AmbientLight", "m_Ambient"));
}
