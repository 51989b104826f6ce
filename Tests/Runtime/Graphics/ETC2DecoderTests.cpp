#include <gtest/gtest.h>

#include <GLES3/gl3.h>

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
    std::mt19937 random(30);
    std::vector<std::vector<uint8_t>> blocks;
    for (int i = 0; i < 48; ++i)
    {
        std::vector<uint8_t> block(static_cast<size_t>(blockBytes), 0);
        for (uint8_t& byte : block)
            byte = uint8_t(random());
        uint8_t* colour = block.data() + (blockBytes - 8);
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
            ASSERT_EQ(std::vector<uint8_t>(&texels[0][0], &texels[0][0] + 64), mesa)
                << "kind " << k.kind << " block " << testing::PrintToString(block);
        }
    }
}

TEST_F(ETC2DecoderTest, ImagesSkipTexelsBeyondTheirSize)
{
    std::vector<uint8_t> blocks(2 * 8, 0x55);
    std::vector<uint8_t> image(6 * 3 * 4, 0xEE);
    DecodeETC2RGBImage(image.data(), blocks.data(), 6, 3);
    uint8_t texels[16][4];
    DecodeETC2Block(blocks.data(), kETC2BlockRGB, texels);
    EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 4), std::vector<uint8_t>(texels[0], texels[0] + 4));
    EXPECT_EQ(image.size(), size_t(72)) << "the 6 x 3 image is written within its own rows";
}
