/*
 * Tests the ETC2 and EAC block decoder in two ways: against Mesa, which decodes the same blocks
 * through GL, and against values worked out by hand. The 8-bit formats must match Mesa byte for
 * byte, while the 11-bit ones may differ by less than one code because Mesa scales them in its own
 * way. Further tests send a block through the device's texture upload and decode an image whose
 * size is not a multiple of the block size.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Graphics/Image/ETC2Decoder.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
using ETC2DecoderTest = GraphicsTest;

// Blocks that reach every mode: random words, plus words whose red, green or blue difference
// overflows (T, H, planar) and individual-mode words.
std::vector<std::vector<uint8_t>> MakeBlocks(int blockBytes)
{
    // The fixed seed gives the same blocks in every run, so a failure can be repeated.
    std::mt19937 random(30);
    std::vector<std::vector<uint8_t>> blocks;
    for (int i = 0; i < 48; ++i)
    {
        std::vector<uint8_t> block(static_cast<size_t>(blockBytes), 0);
        for (uint8_t& byte : block)
            byte = uint8_t(random());
        // The colour half is the last 8 bytes: the whole block for 8-byte formats, and the part
        // behind the alpha half for 16-byte ones.
        uint8_t* colour = block.data() + (blockBytes - 8);
        // Each group of six blocks covers the modes once, with two for the default, so 48 blocks
        // give eight rounds. Bit 2 of byte 3 switches from individual to differential mode. In a
        // colour byte the upper five bits are the base and the lower three a signed difference:
        // 0xFB is 31 + 3 = 34, above the limit of 31, while 0x10 is 2 + 0 and fits. The harmless
        // 0x10 in red, and then in green, keeps an earlier overflow from choosing another mode.
        switch (i % 6)
        {
            case 0: colour[3] &= ~2; break;                          // individual (or translucent)
            case 1: colour[0] = 0xF8 | 0x03; colour[3] |= 2; break;  // red 31 + 3: T
            case 2: colour[0] = 0x10; colour[1] = 0xFB; colour[3] |= 2; break; // green 31 + 3: H
            case 3: colour[0] = 0x10; colour[1] = 0x10; colour[2] = 0xFB; colour[3] |= 2; break; // planar
            default: colour[3] |= 2; break;                          // differential (or opaque)
        }
        blocks.push_back(block);
    }
    return blocks;
}
}

TEST_F(ETC2DecoderTest, BlocksDecodeAsMesaDecodesThem)
{
    struct Kind { ETC2BlockKind kind; GLenum internalFormat; int blockBytes; };
    const Kind kinds[] = {{kETC2BlockRGB, GL_COMPRESSED_RGB8_ETC2, 8},
                          {kETC2BlockRGBA1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 8},
                          {kETC2BlockRGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC, 16}};
    for (const Kind& k : kinds)
    {
        for (const std::vector<uint8_t>& block : MakeBlocks(k.blockBytes))
        {
            uint8_t texels[16][4];
            DecodeETC2Block(block.data(), k.kind, texels);
            const std::vector<uint8_t> mesa = DecodeBlockOnMesa(block, k.internalFormat);
            // Sixty-four bytes are 16 texels of four channels. The block is printed on failure so
            // that it can be decoded again by itself.
            ASSERT_EQ(std::vector<uint8_t>(&texels[0][0], &texels[0][0] + 64), mesa)
                << "kind " << k.kind << " block " << testing::PrintToString(block);
        }
    }
}

TEST_F(ETC2DecoderTest, ElevenBitBlocksDecodeAsMesaDecodesThem)
{
    // Mesa's sampled values, read from a float target. Mesa keeps the 11 bits in 16 with its own
    // scale (0.7509765625 for 1538 of 2047), so a value must lie within one code of the decoder's.
    struct Kind { GLenum internalFormat; int blockBytes; bool isSigned; };
    const Kind kinds[] = {{GL_COMPRESSED_R11_EAC, 8, false},
                          {GL_COMPRESSED_SIGNED_R11_EAC, 8, true},
                          {GL_COMPRESSED_RG11_EAC, 16, false},
                          {GL_COMPRESSED_SIGNED_RG11_EAC, 16, true}};
    std::mt19937 random(41);
    // The generator is not restarted between formats, so each format gets its own blocks.
    for (const Kind& k : kinds)
    {
        for (int b = 0; b < 64; ++b)
        {
            std::vector<uint8_t> block(size_t(k.blockBytes));
            for (uint8_t& byte : block)
                byte = uint8_t(random());
            // Every fourth block with multiplier 0 (a step of 1/8), and the extreme bases.
            if (b % 4 == 0)
                block[1] &= 0x0F;
            // Remainders 1 and 2 never meet the multiplier change above, which takes multiples of
            // 4. In two-channel formats these edits touch just the first channel's half; the
            // second stays random.
            if (b % 16 == 1)
                block[0] = 0x80; // signed: -128 reads as -127
            if (b % 16 == 2)
                block[0] = 0xFF;
            const std::vector<float> mesa = DecodeBlockOnMesaAsFloats(block, k.internalFormat);
            // Each channel has its own 8 bytes, so a 16-byte block is two independent blocks, red
            // first and then green.
            for (int channel = 0; channel < k.blockBytes / 8; ++channel)
            {
                int values[16];
                DecodeEAC11Block(block.data() + channel * 8, k.isSigned, values);
                for (int i = 0; i < 16; ++i)
                {
                    // Brings Mesa's float back to the decoder's integer range, up to 1023 signed
                    // or 2047 unsigned. For 1538, Mesa's 0.7509765625 * 2047 is about 1537.25, a
                    // difference of 0.75 and within the limit.
                    const float sampled = mesa[size_t(i) * 4 + channel] * (k.isSigned ? 1023.0f : 2047.0f);
                    ASSERT_LT(std::fabs(sampled - float(values[i])), 1.0f)
                        << "format " << std::hex << k.internalFormat << std::dec << " texel " << i << " channel "
                        << channel << " block " << testing::PrintToString(block);
                }
            }
        }
    }
}

TEST(EACBlocks, ChannelsRoundToBytes)
{
    // Base 255, multiplier 0, table 13 ({-1, -2, -3, -10, 0, 1, 2, 9}), every index 3: 2040 + 4 - 10.
    const std::vector<uint8_t> unsignedBlock = {0xFF, 0x0D, 0x6D, 0xB6, 0xDB, 0x6D, 0xB6, 0xDB};
    int values[16];
    DecodeEAC11Block(unsignedBlock.data(), false, values);
    EXPECT_EQ(values[0], 2034);
    uint8_t texels[16][4];
    // As 8-bit texels the value is scaled and cut off: 518670 / 2047 is about 253.4, so 253.
    // Channels the format lacks read as 0 and alpha as 255. Every index is 3, so all 16 texels are
    // equal and it does not matter which one is checked.
    DecodeETC2Block(unsignedBlock.data(), kEACBlockR11, texels);
    EXPECT_EQ(std::vector<uint8_t>(texels[9], texels[9] + 4), (std::vector<uint8_t>{253, 0, 0, 255})) << "2034 * 255 / 2047";
    // Signed base -128 (read as -127), multiplier 1, table 13, index 3: -1016 - 80 clamps to -1023.
    const std::vector<uint8_t> signedBlock = {0x80, 0x1D, 0x6D, 0xB6, 0xDB, 0x6D, 0xB6, 0xDB};
    DecodeEAC11Block(signedBlock.data(), true, values);
    EXPECT_EQ(values[15], -1023);
    // The same bytes that were unsigned before are now read as signed: base 0xFF turns from 255
    // into -1, and the signed formula has no + 4.
    std::vector<uint8_t> rg(signedBlock);
    rg.insert(rg.end(), unsignedBlock.begin(), unsignedBlock.end()); // green base -1 (0xFF)
    // Signed values are shifted by 1023 before scaling, so red's -1023 becomes 0. For green the
    // division gives about 125.8, which is cut to 125.
    DecodeETC2Block(rg.data(), kEACBlockSignedRG11, texels);
    // Green: -8 - 10 = -18, biased (1005 * 255 + 1023) / 2046 = 125.
    EXPECT_EQ(std::vector<uint8_t>(texels[3], texels[3] + 4), (std::vector<uint8_t>{0, 125, 0, 255}));
}

TEST_F(ETC2DecoderTest, ElevenBitTexturesUploadDecodedWhereTheGPULacksThem)
{
    // One EAC_R block of base 255, multiplier 0 and table 0: every texel 255 * 8 + 4 - 3 = 2041,
    // 254 of 255; sent as RGBA32 since this device takes no EAC format.
    const std::vector<uint8_t> block = {0xFF, 0x00, 0, 0, 0, 0, 0, 0};
    uint8_t texels[16][4];
    // Decodes the block directly first, which fixes the expected colour before the same block
    // takes the longer way through upload and read back.
    DecodeETC2Block(block.data(), kEACBlockR11, texels);
    EXPECT_EQ(std::vector<uint8_t>(texels[5], texels[5] + 4), (std::vector<uint8_t>{254, 0, 0, 255}));
    const TextureID texture = GetGfxDevice().CreateTextureID();
    GetGfxDevice().UploadTexture2D(texture, kTexDim2D, block.data(), int(block.size()), 4, 4, kTexFormatEAC_R, 1, 1, 0,
                                   0, 0);
    const std::vector<uint8_t> pixels = ReadTexture(texture, 4, 4);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + i * 4, pixels.begin() + i * 4 + 4),
                  (std::vector<uint8_t>{254, 0, 0, 255})) << i;
    GetGfxDevice().DeleteTexture(texture);
}

TEST_F(ETC2DecoderTest, ImagesSkipTexelsBeyondTheirSize)
{
    // An image of 6 x 3 texels needs two blocks side by side, 16 bytes. The second covers columns
    // 4 to 7, of which the image has 4 and 5, and the fourth row of both blocks falls outside.
    std::vector<uint8_t> blocks(2 * 8, 0x55);
    std::vector<uint8_t> image(6 * 3 * 4, 0xEE);
    DecodeTextureFormat45(image.data(), blocks.data(), 6, 3);
    uint8_t texels[16][4];
    // Decodes the first block alone; its first texel must equal the image's first, which ties the
    // image decoder to the block decoder.
    DecodeETC2Block(blocks.data(), kETC2BlockRGB, texels);
    EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 4), std::vector<uint8_t>(texels[0], texels[0] + 4));
    EXPECT_EQ(image.size(), size_t(72)) << "the 6 x 3 image is written within its own rows";
}

