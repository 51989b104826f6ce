/*
 * Checks the engine's built-in textures after one creation: their names and shader bindings,
 * selected texels, formats, fallbacks for what the device lacks, and that a second creation
 * changes nothing. One long function holds these checks and runs in a start of its own, because it
 * first needs a state in which nothing has been created. Texels are read from the textures' CPU
 * data and compared with fixed rules or with tables from BuiltinCases.inc. The light attenuation
 * curve is tested separately as a plain function.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"
#include "Tests/Support/FreshStart.h"

namespace
{
// The two row types stand before the include of BuiltinCases.inc so that its tables can use them.
struct HaloCase
{
    int x, y, value;
};
struct AttenuationCase
{
    int x, value;
};
#include "Tests/Runtime/Graphics/BuiltinCases.inc"

// The texture the device's built-in environment of that name shows.
Texture* BoundTexture(const char* name)
{
    // Stays -1 when the name is unknown, which gives null instead of a lookup with a bad index.
    // Null can also mean that nothing is bound, as for _DitherMaskLOD; the expectation on the next
    // line tells the two apart.
    int index = -1;
    EXPECT_TRUE(GetBuiltinTexEnvParamIndex(name, index)) << name;
    return index >= 0 ? GetGfxDevice().GetBuiltinParamValues().GetTexEnvParam(index).GetUserOf() : nullptr;
}

class BuiltinTexturesTest : public GraphicsTest
{
};

// Address of a texel in the CPU copy, counted row by row. In the 256 wide ramp with 4 bytes per
// texel, (200, 1) is at (256 + 200) * 4 = 1824. Nothing checks the range, so x and y must lie
// inside the texture.
const uint8_t* Texel(Texture2D* texture, int x, int y)
{
    return texture->GetRawImageData() + (size_t(y) * texture->GetDataWidth() + x) * GetBytesPerPixel(texture->GetTextureFormat());
}

void ExpectTheBuiltinsFromTheirCreation()
{
    EXPECT_EQ(GetWhiteTexture(), nullptr) << "nothing before creation";
    CreateBuiltinTextures();

    // The order matters: the position in this list is the slot number, and the calls below use 2
    // for red, 5 for the ramp and 13 for the rotation.
    const char* names[kBuiltinTexEnvCount] = {"white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp",
                                              "bump", "lightmap", "korva_Lightmap", "korva_LightmapInd",
                                              "korva_LightmapThird", "_DitherMaskLOD", "korva_RandomRotation16"};
    for (int slot = 0; slot < kBuiltinTexEnvCount; ++slot)
        EXPECT_STREQ(GetBuiltinTexEnvName(slot), names[slot]);
    EXPECT_EQ(BoundTexture("white"), GetWhiteTexture());
    EXPECT_EQ(BoundTexture("korva_Lightmap"), GetBlackTexture()) << "lightmaps default to black";
    EXPECT_EQ(BoundTexture("_DitherMaskLOD"), nullptr) << "no volume textures: no dither mask";
    EXPECT_EQ(BoundTexture("gray"), BoundTexture("grey"));
    // Vector 85 holds the white texture's (1 / width, 1 / height, width, height); 100 the rotation's.
    const Vector4f white4 = GetGfxDevice().GetBuiltinParamValues().GetVectorParam(85);
    // The white texture is 4 x 4, so x is 1 / 4 and w is 4.
    EXPECT_EQ(white4.x, 0.25f);
    EXPECT_EQ(white4.w, 4.0f);
    EXPECT_EQ(GetGfxDevice().GetBuiltinParamValues().GetVectorParam(100).z, 16.0f);

    Texture2D* white = GetWhiteTexture();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetHideFlags(), 13);
    EXPECT_EQ(std::vector<uint8_t>(Texel(white, 3, 3), Texel(white, 3, 3) + 4), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_TRUE(white->IsUploaded());
    EXPECT_EQ(GetBlackTextureID(), GetBlackTexture()->GetTextureID());

    Texture2D* rotation = static_cast<Texture2D*>(GetBuiltinTexEnvTexture(13));
    ASSERT_NE(rotation, nullptr);
    // Walks the 16 x 16 texels row by row: i = 35 is column 3 of row 2. The assertion stops at the
    // first wrong texel instead of reporting up to 256.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(std::vector<uint8_t>(Texel(rotation, i % 16, i / 16), Texel(rotation, i % 16, i / 16) + 4),
                  std::vector<uint8_t>(kRotationTexels[i], kRotationTexels[i] + 4))
            << "texel " << i;

    Texture2D* ramp = static_cast<Texture2D*>(GetBuiltinTexEnvTexture(5));
    EXPECT_EQ(Texel(ramp, 200, 1)[0], 200);
    EXPECT_EQ(std::memcmp(Texel(ramp, 0, 0), Texel(ramp, 0, 1), 256 * 4), 0) << "the two rows are equal";
    EXPECT_EQ(ramp->GetWrapMode(), kTexWrapClamp);

    Texture2D* halo = GetHaloFalloffTexture();
    // The format is asserted before any value is read, because the comparison below takes one byte
    // per texel.
    ASSERT_EQ(halo->GetTextureFormat(), kTexFormatAlpha8);
    for (const HaloCase& c : kHaloCases)
        EXPECT_EQ(*Texel(halo, c.x, c.y), c.value) << c.x << ", " << c.y;

    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_EQ(attenuation->GetTextureFormat(), kTexFormatAlpha8) << "the device has no Alpha16";
    for (const AttenuationCase& c : kAttenuationCases)
        EXPECT_EQ(*Texel(attenuation, c.x, 0), c.value) << c.x;

    Texture2D* red = static_cast<Texture2D*>(GetBuiltinTexEnvTexture(2));
    EXPECT_TRUE(red->HasMipMap());
    // The argument is a kind of texture here, not a slot as in the calls above: 3 is the volume
    // texture and 4 the cube map, and 2 and 5 share one texture.
    EXPECT_EQ(GetBuiltinTextureID(2), GetBuiltinTextureID(5));
    EXPECT_NE(GetBuiltinTextureID(2), 0);
    EXPECT_EQ(GetBuiltinTextureID(3), 0) << "no volume textures on this device";
    EXPECT_EQ(GetBuiltinTextureID(4) != 0, gGraphicsCaps.hasCubeMaps);
    EXPECT_EQ(GetDefaultTextureForDimension(0), 0);

    Texture2D* const firstWhite = GetWhiteTexture();
    CreateBuiltinTextures();
    EXPECT_EQ(GetWhiteTexture(), firstWhite) << "made once";
}
}  // namespace

// The built-ins are made once per process: one test looks at all of them, in a start of its own.
TEST_F(BuiltinTexturesTest, FillsBindingsAndDefaultsAsSpecified)
{
    ExpectPassesInAFreshStart(&ExpectTheBuiltinsFromTheirCreation);
}

TEST(LightAttenuationTest, FadesOutAfterTheKnee)
{
    EXPECT_FLOAT_EQ(LightAttenuationFunction(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(LightAttenuationFunction(0.5f), 1.0f / 13.5f);
    // At the end of the range a tiny remainder is accepted, while beyond it the result must be
    // exactly 0.
    EXPECT_NEAR(LightAttenuationFunction(1.0f), 0.0f, 1e-6);
    EXPECT_EQ(LightAttenuationFunction(1.5f), 0.0f);
    // Comparisons with NaN are false, so a check such as "greater than 1" would let it pass; the
    // function still has to return 0.
    EXPECT_EQ(LightAttenuationFunction(std::numeric_limits<float>::quiet_NaN()), 0.0f) << "a NaN range lights nothing";
}
