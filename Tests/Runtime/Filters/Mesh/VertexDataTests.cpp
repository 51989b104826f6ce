/*
 * Checks vertex storage from single numbers up to whole layouts. Half floats are decoded for all
 * 65536 patterns and compared by hash, then by a few readable values. The VertexData tests resize
 * to given channels and streams and check offsets, strides, padding and that old vertices survive.
 * The last test calls ConvertChannels on hand-laid bytes, with marker values around the output to
 * catch writes that go too far.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Filters/Mesh/VertexData.h"
#include "Tests/Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// half_table.py: FNV-1a 64 of the float bits of every half pattern, 256 patterns per block.
const uint64_t kHalfBlockHashes[256] = {
0xf52f18d904188a7cull,
0xd3e8e9c167f8b025ull,
0x6c413739cd2eee25ull,
0x5a6ce23f7f046d25ull,
0xae995e8341439b25ull,
0x7a784dd345c81a25ull,
0x46f9c299ceab6925ull,
0xaa46e1bb446a7a25ull,
0xcbca6ec023f80ea5ull,
0x67af67738adecea5ull,
0xab5ca74cf9d170a5ull,
0x78df016d196feaa5ull,
0x61983159e0546ea5ull,
0x5fef3424a128b2a5ull,
0xed8e9cef1d6712a5ull,
0x7832057d46eb7aa5ull,
0x12d30fb98528d125ull,
0xfc2c4f6614617925ull,
0xc330126675a8f925ull,
0xc89825f7034de325ull,
0x4c2b8ffe54683325ull,
0x3626fabec76f9925ull,
0x54dc448fd2355125ull,
0x99ff48a27b077125ull,
0xe07f01e9f2089525ull,
0x4d1a2a721eac8b25ull,
0x59372f370579c825ull,
0xcdd6f5fabba02125ull,
0x15aec15f12548d25ull,
0x91eb1b04727bd025ull,
0xd1bed144ada87625ull,
0x541aa92cd01daa25ull,
0x016c4565a40602a5ull,
0x9b14731f1a5541a5ull,
0x087283e959d00ca5ull,
0xae49eeb6cb4f23a5ull,
0x280608433b139ea5ull,
0xd93ebeeb9b4619a5ull,
0x75108a0527d4b6a5ull,
0x06f1b03f380145a5ull,
0xbd8d9e7cb9e1d125ull,
0x52b05c1007d7a325ull,
0x3b7d40cd72636625ull,
0x1d9a26f0c5989c25ull,
0x816ccd14d078b925ull,
0xe4180d540f085f25ull,
0x9d5497f626048025ull,
0xc1709b5490c22425ull,
0x1647ff147a8049a5ull,
0x9f1495786ddf92a5ull,
0x7cf94e5a28a307a5ull,
0xea0042a9834b8ea5ull,
0x888805dad363c4a5ull,
0x434e0eff8e2911a5ull,
0x3c79db32b98faea5ull,
0xe6191ae4641a91a5ull,
0x2169b97f57bd0a25ull,
0x4052a960234db225ull,
0x8d8d9ebca3af9c25ull,
0x8fcd1310ffeaee25ull,
0x18a5ce704fff4e25ull,
0x919756b69e78a425ull,
0x1547ad9d81d35c25ull,
0xc3def27eeb792c25ull,
0x9892816d943dfba5ull,
0xa7d52861092bfda5ull,
0x0667bbd4348b3ba5ull,
0xc3ee7cd3d581cda5ull,
0xcc8c79fb004e20a5ull,
0xc3214e38a1db82a5ull,
0x163a9916c36be2a5ull,
0x97dad1e5049860a5ull,
0x6590720f17b244a5ull,
0x3d5b12fdba7666a5ull,
0xa5ed026868c01aa5ull,
0xc4428323502f3ca5ull,
0x8819a0b74810d3a5ull,
0xa611f3c1c1fce9a5ull,
0xcab7607c22e967a5ull,
0x5e575166b815dba5ull,
0xc80b179442eb26a5ull,
0xb82cc130322069a5ull,
0xfcd6c3d8fd69cba5ull,
0xd1c6c269023e2fa5ull,
0x7c1053316db966a5ull,
0x39c47741e85bd8a5ull,
0x5003a69aab35d7a5ull,
0x89fd69ed4eadc4a5ull,
0x6c4d6a1769aac9a5ull,
0x583b905e590ee4a5ull,
0xd3cbfff1542bf2a5ull,
0x71dca3a77f5bcba5ull,
0xcd42f976be3d06a5ull,
0x11eb0df9d7998fa5ull,
0x45bd39ce549df7a5ull,
0xa80289386dc4e6a5ull,
0xd90b2459be396325ull,
0x731c2662b4dfa825ull,
0xfefe5f4a3e3ea825ull,
0x922994d585270525ull,
0x29ac43ad84f87525ull,
0x368e8119e0f02e25ull,
0x3995f605f190e225ull,
0x8279eb18f4b79b25ull,
0xbfb9d92780e12225ull,
0x92221e5eed697225ull,
0xc883bd6e2bca4f25ull,
0x3d79091bbccc6f25ull,
0xf1602364dbb06e25ull,
0x00566da8556c1825ull,
0x919def4b6d02d525ull,
0x9503e7f44908fd25ull,
0xcfed67090f606125ull,
0xfc4485f74f6c3125ull,
0x5a63e510c984e625ull,
0xa737c2fa72a44625ull,
0x9b5d4a8603185b25ull,
0x214f7edd12ef4f25ull,
0x51d5616f6874e425ull,
0xe203b242a032a425ull,
0xfcbee7a6c23423a5ull,
0xff0e614dc135d5a5ull,
0x0ce7aa0d06982fa5ull,
0xa77bda731692d2a5ull,
0x82f9c945d2b904e5ull,
0x583acb2cf6d74b25ull,
0x583acb2cf6d74b25ull,
0x583acb2cf6d74b25ull,
0xea33df40a9d8517cull,
0x82019b2f22a8f325ull,
0xa555509a4e999025ull,
0xae518b53b329c125ull,
0x7749f1e1eb4a1f25ull,
0xa916be128c213025ull,
0x3b8fcd8aa529b525ull,
0xcdcddb83385d6225ull,
0x9d1bb6914407aaa5ull,
0x0f881fd4cc396ea5ull,
0x480632210e1732a5ull,
0x2ff18ff20d76dca5ull,
0xe302c67406c32ea5ull,
0xd7c7bd6d86c2c8a5ull,
0x902a7edc97fd58a5ull,
0x4ce539a716bc8ea5ull,
0x55e0aa2ba4a34525ull,
0x54f5dc57ca7b2225ull,
0x58eb5868dddbc325ull,
0x4e1867a6be3b3825ull,
0x9d7e1d2e9295bb25ull,
0x0e1fce4ce9605025ull,
0x56b3b685fe2ccb25ull,
0xc38bbd9be4b00c25ull,
0x51feef94e09f3a25ull,
0x16c39845a35c8225ull,
0x55de4f1fc03aa425ull,
0xfe5476e984ba4525ull,
0xd713c9fbf8aed625ull,
0xc0efc9e696648325ull,
0xb315efe4ead7fc25ull,
0x67de7c2ed8139c25ull,
0xdf98ff20d87db9a5ull,
0x59cd72770e91c3a5ull,
0x1e7bc557ff9841a5ull,
0x863bbdf1a53949a5ull,
0x5c44e2ac76da9fa5ull,
0x1eeb2ba1e096e7a5ull,
0x9172c96a89dc3da5ull,
0x0477238defd8aba5ull,
0x9855aedcec9a3425ull,
0x31dd98bab4451f25ull,
0x45537c0470620f25ull,
0x539fc44c47bb0a25ull,
0x7f21f5b02655f225ull,
0x7957f00af0f93f25ull,
0x75b337f59f005b25ull,
0x91c1d2ff87ba6225ull,
0xd8e52f50c25054a5ull,
0x43866f6efa0fd1a5ull,
0xf983847fe8b1caa5ull,
0xd606093646a229a5ull,
0x1b3048a34b8b45a5ull,
0x8a78c8e79f5e82a5ull,
0x5a74692090773ba5ull,
0xfaa449b05d98fea5ull,
0xbbfad40ae70bdd25ull,
0x85da072ba4105725ull,
0xf676ec6577c40425ull,
0x8d12b889545f4c25ull,
0x26a31e0016fc5725ull,
0xece3c00a856cef25ull,
0xc222a91debaa5825ull,
0xbb709ca5abf97225ull,
0x2d8d353d01d337a5ull,
0x99ea1f10736ab1a5ull,
0xb01fe0b0b00fd3a5ull,
0x59079133cc1847a5ull,
0xc6e00a909a979aa5ull,
0x3afddfd742d754a5ull,
0xf763784fb2a474a5ull,
0x7fbc1fa356a370a5ull,
0x07b7ca8298acb1a5ull,
0x744139963de91aa5ull,
0x1207512855814ea5ull,
0x095eb4e7132697a5ull,
0x439270be7640f8a5ull,
0xd30e21b96f1401a5ull,
0xd6b0ba104e7639a5ull,
0x79e687d3e3dd8ca5ull,
0xeaee66faaa97e7a5ull,
0x2c0b8026961c61a5ull,
0x8cbad1dac79991a5ull,
0xee51e67144ea56a5ull,
0xda6d1d3c6d1f53a5ull,
0x9d1ff882ffc222a5ull,
0x208a25f63ebf9ba5ull,
0x1af156347f8d9ba5ull,
0x3750965f11ff67a5ull,
0x06ba991a5ec4d4a5ull,
0xe7dfdf54f16360a5ull,
0x53eb2220816801a5ull,
0x64a9d1e64ac2dca5ull,
0xf47a2a57ea28a7a5ull,
0x3b699ad81cd699a5ull,
0xc72475d8c2bf7ca5ull,
0x0d4f8d76ff8b6625ull,
0x163c641115846725ull,
0x6a59108143128b25ull,
0x266b3d6ae0b49e25ull,
0x093c50f672f80a25ull,
0xfcc1df4a21f3c725ull,
0xe28b9bc892b77325ull,
0x36badf2c512d1625ull,
0x87a33a9c8e6a9725ull,
0x7ee2a66d5a3aae25ull,
0xba65de3675f9dd25ull,
0x3d9b5417bed3f625ull,
0xea59c5a8ee07b725ull,
0xfe07f306490ffe25ull,
0x789490b518c8a525ull,
0x754a382ba0eb5025ull,
0x3a9cc22e4e179625ull,
0xd423d6efc1ab4925ull,
0x86da2f8d3a737925ull,
0x60d79e3a591b6225ull,
0xff1767c46140d025ull,
0x43d3ae2e015cdb25ull,
0xb7df68f461b20325ull,
0x4231226d69345825ull,
0x6eb5833991dac8a5ull,
0x51426df381d662a5ull,
0xb704fb078695c7a5ull,
0xadf1ca705a651ca5ull,
0x8960dda6cab904e5ull,
0x1a82a679fbb74b25ull,
0x1a82a679fbb74b25ull,
0x1a82a679fbb74b25ull,
};

// Copies the representation so that floats can be compared bit for bit; == would call -0.0f and
// 0.0f equal.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}
}

// Each block holds the 256 patterns that share a high byte, so a failing hash narrows the error to
// that range. Block 60, for instance, starts at 0x3C00, which is 1.0.
TEST(VertexData, HalfToFloatMatchesPythonForEveryPattern)
{
    for (int block = 0; block < 256; ++block)
    {
        // The FNV-1a offset basis; the hash starts afresh for each block, so one wrong block does
        // not spoil the next.
        uint64_t hash = 0xcbf29ce484222325ull;
        for (int h = block * 256; h < block * 256 + 256; ++h)
        {
            const float value = HalfToFloat(uint16_t(h));
            // NaNs are reduced to one quiet pattern plus the sign, because their payload bits are
            // not part of the comparison: 0x7E00 hashes as 0x7FC00000 and 0xFE00 as 0xFFC00000.
            const uint32_t bits = std::isnan(value) ? (0x7FC00000u | (h & 0x8000 ? 0x80000000u : 0u)) : Bits(value);
            // Bytes are taken lowest first by shifting, so the hash does not depend on the
            // machine's byte order.
            for (int k = 0; k < 4; ++k)
            {
                // FNV-1a mixes the byte in before multiplying; the other order is a different hash
                // and would match no table entry.
                hash ^= (bits >> (8 * k)) & 0xFFu;
                hash *= 0x100000001b3ull;
            }
        }
        EXPECT_EQ(hash, kHalfBlockHashes[block]) << "patterns from " << block * 256;
    }
    EXPECT_EQ(Bits(HalfToFloat(0x3C00)), Bits(1.0f));
    // Compared as bits because the sign of zero is the point here.
    EXPECT_EQ(Bits(HalfToFloat(0x8000)), Bits(-0.0f));
    // The smallest subnormal half, 2 to the power -24, is an ordinary normal number as a float and
    // so can be compared exactly.
    EXPECT_EQ(HalfToFloat(0x0001), std::ldexp(1.0f, -24));
}

TEST(VertexData, LayoutsPlaceChannelsAndStreams)
{
    VertexData data;
    data.Resize(2, kShaderChannelsAll, kVertexStreamsDefault, kVertexChannelsDefault);
    // Running sums of the channel sizes in one stream: 12 for the position, 12 for the normal, 4
    // for the colour, 8 for each of two UVs and 16 for the tangent, which ends at 60, the stride.
    const int offsets[6] = {0, 12, 24, 28, 36, 44};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(data.GetChannel(c).offset, offsets[c]) << c;
    EXPECT_EQ(data.GetStream(0).stride, 60);
    EXPECT_EQ(data.GetDataSize(), 120u);
    // The buffer itself has to start on a 32 byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data.GetDataPtr()) % 32, 0u);

    VertexData skinned;
    skinned.Resize(3, kShaderChannelsAll, kVertexStreamsSkinned, kVertexChannelsDefault);
    // Stream 0 keeps what skinning changes, position, normal and tangent, 12 + 12 + 16 = 40 bytes.
    // Colour and both UVs go to stream 1, 4 + 8 + 8 = 20.
    EXPECT_EQ(skinned.GetStream(0).stride, 40);
    EXPECT_EQ(skinned.GetStream(1).stride, 20);
    // Three vertices of 40 bytes take 120, which is padded to 128 before the next stream begins.
    // The last stream is not padded: 128 + 3 * 20 = 188.
    EXPECT_EQ(skinned.GetStream(1).offset, 128u);
    EXPECT_EQ(skinned.GetDataSize(), 188u);
    EXPECT_EQ(skinned.GetChannel(kShaderChannelTangent).stream, 0);
    // The tangent follows the normal directly here, whereas the one-stream layout above has it at
    // 44.
    EXPECT_EQ(skinned.GetChannel(kShaderChannelTangent).offset, 24);

    VertexData empty;
    // Without channels five vertices need no bytes, yet the data pointer must still not be null.
    empty.Resize(5, 0, kVertexStreamsDefault, kVertexChannelsDefault);
    EXPECT_EQ(empty.GetChannelMask(), 0u);
    EXPECT_EQ(empty.GetDataSize(), 0u);
    EXPECT_NE(empty.GetDataPtr(), nullptr);
}

TEST(VertexData, ResizeKeepsVerticesAcrossLayouts)
{
    VertexData data;
    data.Resize(2, kShaderChannelsVertex | kShaderChannelsTexCoord0, kVertexStreamsDefault, kVertexChannelsDefault);
    // Each row is one vertex, three position floats and two UV floats. That is exactly the 20 byte
    // stride of this layout, so the array can be copied in as it is.
    const float values[2][5] = {{1, 2, 3, 0.5f, 0.25f}, {4, 5, 6, 0.75f, 1}};
    std::memcpy(data.GetDataPtr(), values, sizeof(values));
    // Three things change at once: a vertex is added, normals appear and the UVs move to the
    // second stream. Old values therefore have to be carried over channel by channel; a plain
    // block copy would put them in the wrong places.
    data.Resize(3, kShaderChannelsVertex | kShaderChannelsNormal | kShaderChannelsTexCoord0, kVertexStreamsSkinned,
                kVertexChannelsDefault);
    // Iterators are made only after the resize, since the offsets and strides they step by belong
    // to the new layout.
    StrideIterator<Vector3f> positions = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<Vector2f> uvs = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    EXPECT_EQ(positions[1].y, 5);
    EXPECT_EQ(uvs[0].x, 0.5f);
    EXPECT_EQ(uvs[1].y, 1.0f);
    EXPECT_EQ(data.GetVertexCount(), 3);
}

// Runs one vertex through four kinds of conversion at once: halves to fewer floats, bytes to
// floats, halves to more floats, and floats to fewer floats.
TEST(VertexData, ConversionsWidenAndKeepNeighbours)
{
    // One source vertex: a half normal of 4, a byte tangent of 4, a half UV of 2, in one stream.
    ChannelInfo source[6] = {};
    // Each entry reads stream, offset, format, number of components.
    source[kShaderChannelNormal] = {0, 0, kChannelFormatFloat16, 4};
    source[kShaderChannelTangent] = {0, 8, kChannelFormatByte, 4};
    source[kShaderChannelTexCoord0] = {0, 12, kChannelFormatFloat16, 2};
    source[kShaderChannelColor] = {0, 16, kChannelFormatFloat, 4}; // same format, wider than the target
    StreamInfo sourceStreams[4] = {};
    // The mask has four bits set, one for each channel described above, and 32 is the stride.
    sourceStreams[0] = {0x2E, 0, 0, 32, 0};
    uint8_t bytes[32] = {};
    // These are 1, -2, 0.5 and infinity. The destination normal has three components, so the
    // infinity must be dropped.
    const uint16_t halves[4] = {0x3C00, 0xC000, 0x3800, 0x7C00};
    std::memcpy(bytes, halves, 8);
    const uint8_t tangentBytes[4] = {0xFF, 0x00, 0x7F, 0x80};
    std::memcpy(bytes + 8, tangentBytes, 4);
    // 0.25 and the smallest subnormal, 2 to the power -24.
    const uint16_t uv[2] = {0x3400, 0x0001};
    std::memcpy(bytes + 12, uv, 4);
    // Four floats from offset 16 fill the source vertex to its 32 byte stride.
    const float wide[4] = {7, 8, 9, 10};
    std::memcpy(bytes + 16, wide, 16);

    ChannelInfo destination[6] = {};
    destination[kShaderChannelNormal] = {0, 0, kChannelFormatFloat, 3};
    destination[kShaderChannelTangent] = {0, 12, kChannelFormatFloat, 4};
    // One component more than the source has; the extra one is expected to become 0.
    destination[kShaderChannelTexCoord0] = {0, 28, kChannelFormatFloat, 3};
    destination[kShaderChannelColor] = {0, 40, kChannelFormatFloat, 2};
    StreamInfo destinationStreams[4] = {};
    // The channels end at byte 48, so a stride of 52 leaves float 12 unused inside the vertex.
    destinationStreams[0] = {0x2E, 0, 0, 52, 0};
    float out[14];
    // Filled with a value no conversion here produces, so that floats 12 and 13 show whether
    // anything wrote beyond the colour's two components.
    std::fill(out, out + 14, 99.0f);
    ConvertChannels(1, 0x2E, sourceStreams, source, bytes, destinationStreams, destination, reinterpret_cast<uint8_t*>(out));
    const float expected[13] = {1, -2, 0.5f,
                                // bytes are unsigned: 255 -> 1, 0 -> -1, 127 -> 127/255*2-1, 128
                                1, -1, 127.0f / 255.0f * 2.0f - 1.0f, 128.0f / 255.0f * 2.0f - 1.0f,
                                0.25f, std::ldexp(1.0f, -24), 0, 7, 8};
    // Floats 0..2 are the normal, 3..6 the tangent, 7..9 the UV and 10..11 the colour.
    for (int i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
    EXPECT_EQ(out[12], 99.0f) << "a wider source of the same format writes only the destination's components";
    EXPECT_EQ(out[13], 99.0f);

    TestLogCapture log;
    // Now the other way, from float to half, which is not supported. The mask names only the
    // normal, hence a single message.
    ChannelInfo toHalf[6] = {};
    toHalf[kShaderChannelNormal] = {0, 0, kChannelFormatFloat16, 4};
    ConvertChannels(1, kShaderChannelsNormal, destinationStreams, destination, reinterpret_cast<uint8_t*>(out),
                    sourceStreams, toHalf, bytes);
    EXPECT_EQ(log.Count("Unsupported conversion of vertex formats"), 1);
}
