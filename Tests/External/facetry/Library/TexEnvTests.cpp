/*
 * Checks how texture environments turn scale, offset, dimension and names into the data a texture
 * unit receives, and how built-in names resolve to slots in the device. PrepareData packs an
 * environment into a TexEnvData, and ApplyTexEnvData then sends that to a unit. Lookups without a
 * sheet go to the current device, so a test that replaces the device also has to make the new one
 * current. Capabilities and property globals are shared by all tests, and the tests here that
 * change them directly restore them at their end.
 */
#include <gtest/gtest.h>

#include "External/facetry/Library/FacetryGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

TEST(TexEnv, ScaleAndOffsetMirrorIntoTheMatrix)
{
    TexEnv texEnv;
    // As a float this is about 1.00000012, a value distinct from 1, so the exact comparison below
    // shows that it was snapped.
    texEnv.SetScale(1.0000001f, 1.0f);
    EXPECT_EQ(texEnv.GetScaleX(), 1.0f) << "within 1e-6 of 1 is stored as exactly 1";
    EXPECT_TRUE(texEnv.IsIdentityMatrix());
    texEnv.SetScale(2.0f, 2.0f);
    EXPECT_FALSE(texEnv.IsIdentityMatrix());
    texEnv.SetScale(1.0f, 1.0f);
    EXPECT_FALSE(texEnv.IsIdentityMatrix()) << "going back to 1 does not restore the identity hint";
    EXPECT_EQ(texEnv.GetMatrix()[0], 1.0f);
    texEnv.SetOffset(0.25f, 0.5f);
    // Elements 12 and 13 are the translation and 0 and 5 the scale, as in a column-major matrix.
    EXPECT_EQ(texEnv.GetMatrix()[12], 0.25f);
    EXPECT_EQ(texEnv.GetMatrix()[13], 0.5f);
    // Component 1 is the y scale, so it lands in element 5.
    texEnv.SetScaleOffsetComponent(1, 3.0f);
    EXPECT_EQ(texEnv.GetMatrix()[5], 3.0f);
    texEnv.ClearMatrix();
    EXPECT_TRUE(texEnv.IsIdentityMatrix());
    EXPECT_EQ(texEnv.GetMatrix()[12], 0.0f);
    EXPECT_EQ(texEnv.GetScaleY(), 1.0f);
}

TEST(TexEnv, DeclaredPropertiesStartWithTheirDimension)
{
    TexEnv plain("", "white", kTexDimCUBE, kTexGenCubeReflect);
    EXPECT_EQ(plain.GetCurrentDimension(), kTexDimCUBE);
    EXPECT_EQ(plain.GetDeclaredDimension(), kTexDimCUBE);
    EXPECT_EQ(plain.GetDefaultTextureName().index, int(0xC0000000u));
    EXPECT_FALSE(plain.GetMatrixName().IsValid());
    EXPECT_TRUE(plain.IsIdentityMatrix());
    TexEnv bound("_TexMatrix", "", kTexDim2D, kTexGenDisabled);
    EXPECT_TRUE(bound.GetMatrixName().IsValid());
    // Having a matrix name is enough to start without the identity hint, even though no matrix has
    // been set yet.
    EXPECT_FALSE(bound.IsIdentityMatrix());
    EXPECT_TRUE(bound.GetDefaultTextureName().IsValid()) << "an empty default name is converted too";
}

TEST(TexEnv, PrepareDataScalesTheMatrixRowsByTheUVScale)
{
    InitializeFacetryGlobals();
    TexEnv texEnv;
    float matrix[16];
    // Sixteen different values make an element that is scaled or moved by mistake show up.
    for (int i = 0; i < 16; ++i)
        matrix[i] = float(i + 1);
    texEnv.SetTexture(3, kTexDim2D, nullptr, nullptr);
    texEnv.SetMatrix(matrix);
    texEnv.SetUVScale(0.5f, 1.0f);
    TexEnvData data;
    texEnv.PrepareData(FastPropertyName("_UVScaled"), nullptr, data);
    // The u scale of 0.5 applies to row 0, which is every fourth element: 1, 5, 9, 13 become 0.5,
    // 2.5, 4.5, 6.5. The v scale of 1 leaves row 1 as it was.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(data.matrix[i], (i % 4 == 0) ? matrix[i] * 0.5f : matrix[i]) << i;
    EXPECT_EQ(data.textureID, 3);
    EXPECT_EQ(data.GetDimension(), kTexDim2D);
    EXPECT_FALSE(data.IsIdentityMatrix());

    // A bare identity environment keeps its identity flag.
    TexEnv plain;
    plain.SetTexture(4, kTexDimCUBE, nullptr, nullptr);
    plain.SetTexGen(kTexGenCubeNormal);
    plain.PrepareData(FastPropertyName("_Plain"), nullptr, data);
    EXPECT_TRUE(data.IsIdentityMatrix());
    EXPECT_EQ(data.GetTexGen(), kTexGenCubeNormal);
    // The dimension takes the low four bits, the generation mode starts at bit 4, and 0x100 is the
    // identity flag.
    EXPECT_EQ(data.flags, uint32_t(kTexDimCUBE) | (uint32_t(kTexGenCubeNormal) << 4) | 0x100u);
    // The checks above are EXPECTs, so a failed one still lets the test get here and undo the
    // initialisation.
    CleanupFacetryGlobals();
}

TEST(TexEnv, NothingBoundDrawsTheDefaultOfTheDeclaredDimension)
{
    TexEnv texEnv;
    texEnv.SetDeclaredDimension(kTexDimAny);
    texEnv.SetCurrentDimension(kTexDimAny);
    TexEnvData data;
    texEnv.PrepareData(FastPropertyName("_Unbound"), nullptr, data);
    // The texture is the default for any, while the dimension reported with it is already narrowed
    // to 2D.
    EXPECT_EQ(data.textureID, GetDefaultTextureForDimension(kTexDimAny));
    EXPECT_EQ(data.GetDimension(), kTexDim2D) << "none or any draws as 2D";
}

TEST(TexEnv, DimensionSupportFollowsTheCapabilities)
{
    // The capabilities are global, so the whole structure is copied and put back at the end for
    // the tests that follow.
    const GraphicsCaps saved = gGraphicsCaps;
    TexEnvData data = {};
    gGraphicsCaps.hasCubeMaps = false;
    gGraphicsCaps.has3DTexture = false;
    EXPECT_FALSE(IsTexEnvDimensionSupported(data, kTexDimCUBE));
    EXPECT_FALSE(IsTexEnvDimensionSupported(data, kTexDim3D));
    EXPECT_TRUE(IsTexEnvDimensionSupported(data, kTexDim2D));
    gGraphicsCaps.hasCubeMaps = true;
    EXPECT_TRUE(IsTexEnvDimensionSupported(data, kTexDimCUBE));
    gGraphicsCaps = saved;
}

// The device's built-in values and what environments send to the device.
using TexEnvDeviceTest = GlobalDeviceTest;

TEST_F(TexEnvDeviceTest, BuiltinValuesStartAtZeroWithLightsOnX)
{
    // A device nothing has set transforms on (the fixture's has identity ones).
    m_Device.reset(static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20()));
    // The reset destroyed the device that was current, and the lookups below go through the
    // current one.
    SetGfxDevice(m_Device.get());
    const BuiltinShaderParamValues& values = m_Device->GetBuiltinParamValues();
    for (int i = 0; i < kShaderVecCount; ++i)
    {
        const bool lightPosition = i >= kShaderVecLight0Position && i < kShaderVecLight0Position + 4;
        EXPECT_EQ(values.GetVectorParam(i), Vector4f(lightPosition ? 1.0f : 0.0f, 0, 0, 0)) << i;
    }
    // A zero matrix is off by 1 on the diagonal, so even a tolerance of 0.5 does not take it for
    // identity.
    for (int i = 0; i < kShaderMatCount; ++i)
        EXPECT_FALSE(values.GetMatrixParam(i).IsIdentity(0.5f)) << i;
    EXPECT_EQ(values.GetMatrixParam(kShaderMatViewProj)[0], 0.0f);
    EXPECT_EQ(values.GetScale(), Vector4f());
    m_Device->SetInverseScale(0.5f);
    // values is a reference into the device, so it shows the change at once. Only w is written.
    EXPECT_EQ(values.GetScale(), Vector4f(0, 0, 0, 0.5f));

    int location = -1;
    const float* lightPosition = FindVectorProperty(nullptr, FastPropertyName("glstate_light1_position"), &location);
    EXPECT_EQ(location, kPropertyBuiltin);
    // Comparing addresses shows that the lookup returns the device's own storage and not a copy.
    EXPECT_EQ(lightPosition, values.GetVectorParam(kShaderVecLight0Position + 1).GetPtr());
    // Looking up a vector as a float yields its first component, here the x of 1 that light
    // positions start with.
    EXPECT_FLOAT_EQ(*FindFloatProperty(nullptr, FastPropertyName("korva_LightPosition0"), &location), 1.0f);
    EXPECT_EQ(location, kPropertyBuiltin);
    int usable = 0;
    EXPECT_EQ(FindMatrixProperty(nullptr, FastPropertyName("korva_MatrixVP"), 64, &usable, &location),
              values.GetMatrixParam(kShaderMatViewProj).GetPtr());
    // 64 is passed in, but one matrix has only 16 floats to offer.
    EXPECT_EQ(usable, 16);
    EXPECT_EQ(location, kPropertyBuiltin);
}

TEST_F(TexEnvDeviceTest, BuiltinCompanionNamesWriteTheDeviceSlot)
{
    // "_GUIClipTexture_TexelSize" is a built-in vector: the companion lives in the device.
    PropertySheet sheet;
    const FastPropertyName clip("_GUIClipTexture");
    BuiltinShaderParamValues& values = m_Device->GetBuiltinParamValues();
    // The filler makes the write visible: the ones checked below can only come from SetTexture.
    values.SetVectorParam(98, Vector4f(9, 9, 9, 9));
    sheet.SetTexture(clip, nullptr);
    // The entry points straight into the device, so the pointer is good only as long as that
    // device lives.
    EXPECT_EQ(sheet.GetTexEnvEntry(clip)->texelVector, values.GetWritableVectorParam(98).GetPtr());
    EXPECT_EQ(values.GetVectorParam(98), Vector4f(1, 1, 1, 1));
    EXPECT_EQ(sheet.GetVector(FastPropertyName("_GUIClipTexture_TexelSize")), nullptr);
    // The _ST companion is not a built-in name, so unlike the texel size it stays in the sheet.
    EXPECT_NE(sheet.GetVector(FastPropertyName("_GUIClipTexture_ST")), nullptr);
}

TEST_F(TexEnvDeviceTest, BuiltinTexturesAreFoundThroughTheDevice)
{
    TexEnv& white = m_Device->GetBuiltinParamValues().GetWritableTexEnvParam(kShaderTexEnvWhite);
    white.SetTexture(11, kTexDim2D, nullptr, nullptr);
    int location = -1;
    EXPECT_EQ(FindTexEnvProperty(nullptr, FastPropertyName("white"), kTexDim2D, &location), &white);
    EXPECT_EQ(location, kPropertyBuiltin);

    // A material property with a built-in default name falls back to the device's environment.
    PropertySheet sheet;
    TexEnv& own = *sheet.GetOrCreateTexEnv(FastPropertyName("_WithWhite")).texEnv;
    own.SetDefaultTextureName(FastPropertyName("white"));
    own.SetTexture(0, kTexDim2D, nullptr, nullptr);
    // Texture 0 means the environment has none of its own, so the default name leads to white and
    // its texture 11.
    EXPECT_EQ(own.GetEffectiveTextureID(), 11);
    // The result is the device's environment, not the sheet's, and the location says so too.
    EXPECT_EQ(FindTexEnvProperty(&sheet, FastPropertyName("_WithWhite"), kTexDim2D, &location), &white);
    EXPECT_EQ(location, kPropertyBuiltin);
}

namespace
{
// Records which units the environments bind and transform.
class UnitRecordingDevice : public GfxDeviceGLES20
{
public:
    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, TextureDimension dim,
                    float bias) override
    {
        // Recorded before forwarding, so a binding the device goes on to refuse is listed as well.
        boundUnits.push_back(unit);
        GfxDeviceGLES20::SetTexture(shaderType, unit, samplerUnit, texture, dim, bias);
    }
    void SetTextureTransform(int unit, TextureDimension dim, int texGen, bool identity, const float matrix[16]) override
    {
        transformedUnits.push_back(unit);
        GfxDeviceGLES20::SetTextureTransform(unit, dim, texGen, identity, matrix);
    }
    std::vector<int> boundUnits;
    std::vector<int> transformedUnits;
};
}

TEST_F(TexEnvDeviceTest, UnitsBeyondSevenGetABindingWithoutTransform)
{
    UnitRecordingDevice* device = new UnitRecordingDevice();
    m_Device.reset(device);
    SetGfxDevice(device);
    const TextureID texture = device->CreateTextureID();
    // Creating the GL texture now keeps those calls out of the recording, which starts further
    // down.
    const GLuint name = device->GetOrCreateGLTexture(texture);

    TexEnv texEnv;
    texEnv.SetTexture(texture, kTexDim2D, nullptr, nullptr);
    TexEnvData data;
    texEnv.PrepareData(FastPropertyName("_Unit8"), nullptr, data);
    GLCallRecorder recorder;
    TestLogCapture log;
    ApplyTexEnvData(1, 1, data);
    ApplyTexEnvData(8, 8, data);
    // Unit 8 was handed to the device as well; the refusal happens inside the device, not in
    // ApplyTexEnvData.
    EXPECT_EQ(device->boundUnits, (std::vector<int>{1, 8}));
    EXPECT_EQ(device->transformedUnits, std::vector<int>{1});
    // This device drives eight units: the ninth binding is refused and said so.
    EXPECT_EQ(recorder.Describe(), (std::vector<std::string>{
                                       GLCallRecorder::Format("glActiveTexture", {double(GL_TEXTURE0 + 1)}),
                                       GLCallRecorder::Format("glBindTexture", {double(GL_TEXTURE_2D), double(name)}),
                                   }));
    EXPECT_TRUE(log.Contains("Texture unit 8 is out of range"));
}
