/*
 * Checks the PVRTC decoder against a second decoder, written in Python and embedded as a string,
 * which runs on the same bytes. Hand-built blocks cover the opaque, punch-through and half-mix
 * cases with results that can be worked out on paper; random blocks cover the block order, the
 * blending between blocks and both bit rates. Comparisons are exact to the byte, so any change in
 * rounding shows up as a failure.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/GfxDeviceTestSupport.h"

namespace
{
// A reference decoder written from the format's public description, run with Python.
const char* const kReferenceDecoder = R"PY(
# PVRTC v1 reference decoder, written from the format's public description.
def pvrtc_decode(data, w, h, bpp):
    bw = 8 if bpp == 2 else 4
    nx, ny = max(w // bw, 2), max(h // 4, 2)
    small = min(nx, ny)
    def block_at(bx, by):
        bx %= nx; by %= ny
        index, bit = 0, 0
        while (1 << bit) < small:
            index |= ((by >> bit) & 1) << (2 * bit)
            index |= ((bx >> bit) & 1) << (2 * bit + 1)
            bit += 1
        index |= ((bx if nx > ny else by) >> bit) << (2 * bit)
        word = data[index * 8: index * 8 + 8]
        return int.from_bytes(word[0:4], 'little'), int.from_bytes(word[4:8], 'little')
    def widen4(v): return (v << 1) | (v >> 3)
    def colour(c, is_a):
        if c & 0x8000:
            r, g = (c >> 10) & 31, (c >> 5) & 31
            if is_a:
                b4 = (c >> 1) & 15
                b = (b4 << 1) | (b4 >> 3)
            else:
                b = c & 31
            return [r, g, b, 15]
        r, g = widen4((c >> 8) & 15), widen4((c >> 4) & 15)
        if is_a:
            b3 = (c >> 1) & 7
            b = (b3 << 2) | (b3 >> 1)
        else:
            b = widen4(c & 15)
        return [r, g, b, ((c >> 12) & 7) << 1]
    # modulation weight (eighths, or 'P' for punch-through) of a texel from its own block
    gw, gh = nx * bw, ny * 4
    def raw_mod(x, y):
        x %= gw; y %= gh
        mod, col = block_at(x // bw, y // 4)
        lx, ly = x % bw, y % 4
        mode = col & 1
        if bpp == 4:
            v = (mod >> (2 * (ly * 4 + lx))) & 3
            return ([0, 3, 5, 8] if mode == 0 else [0, 4, 'P', 8])[v], None
        if mode == 0:
            return (8 if (mod >> (ly * 8 + lx)) & 1 else 0), None
        # checkerboard samples; the sample's position in storage order
        samples = [(sx, sy) for sy in range(4) for sx in range(8) if (sx + sy) % 2 == 0]
        values = [(mod >> (2 * i)) & 3 for i in range(16)]
        kind = 'avg4'
        if values[0] & 1:
            kind = 'vert' if values[10] & 1 else 'horiz'
        values[0] = (values[0] & 2) | (values[0] >> 1)
        values[10] = (values[10] & 2) | (values[10] >> 1)
        if (lx + ly) % 2 == 0:
            return [0, 3, 5, 8][values[samples.index((lx, ly))]], None
        return None, kind
    def mod_weight(x, y):
        wgt, kind = raw_mod(x, y)
        if kind is None:
            return wgt
        n = lambda dx, dy: raw_mod(x + dx, y + dy)[0]
        if kind == 'avg4':
            return (n(-1, 0) + n(1, 0) + n(0, -1) + n(0, 1) + 2) // 4
        if kind == 'horiz':
            return (n(-1, 0) + n(1, 0) + 1) // 2
        return (n(0, -1) + n(0, 1) + 1) // 2
    out = []
    for y in range(h):
        for x in range(w):
            px, py = x - bw // 2, y - 2
            bx0, by0 = px // bw, py // 4
            u, v = px - bx0 * bw, py - by0 * 4
            corners = [block_at(bx0, by0), block_at(bx0 + 1, by0), block_at(bx0, by0 + 1), block_at(bx0 + 1, by0 + 1)]
            weights = [(bw - u) * (4 - v), u * (4 - v), (bw - u) * v, u * v]
            ends = []
            for half in (0, 1):
                acc = [0, 0, 0, 0]
                for (mod, col), k in zip(corners, weights):
                    c = colour(col & 0xFFFF, True) if half == 0 else colour(col >> 16, False)
                    acc = [a + ci * k for a, ci in zip(acc, c)]
                rgb_shift, a_shift = (1, 0) if bpp == 4 else (2, 1)
                e = [acc[i] >> rgb_shift for i in range(3)] + [acc[3] >> a_shift]
                ends.append([e[i] + (e[i] >> 5) for i in range(3)] + [e[3] + (e[3] >> 4)])
            wgt = mod_weight(x, y)
            punch = wgt == 'P'
            if punch: wgt = 4
            pixel = [(ends[0][i] * (8 - wgt) + ends[1][i] * wgt) // 8 for i in range(4)]
            if punch: pixel[3] = 0
            out.extend(pixel)
    return out
)PY";

// Returns four bytes per texel, row by row, like the decoder under test. If the script prints
// nothing the result is empty, so callers should check its size or compare it with a full image.
std::vector<uint8_t> DecodeWithReference(const std::vector<uint8_t>& data, int width, int height, int bitsPerPixel)
{
    std::string hex;
    // Two digits per byte, high half first, which is the order bytes.fromhex reads.
    for (uint8_t byte : data)
    {
        static const char kDigits[] = "0123456789abcdef";
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    // Appends one call to the decoder's definition and prints the values on one line separated by
    // spaces, for RunNumpy to read back as numbers.
    const std::string script = std::string(kReferenceDecoder) + "print(' '.join(str(v) for v in pvrtc_decode(bytes.fromhex('" +
                               hex + "'), " + std::to_string(width) + ", " + std::to_string(height) + ", " +
                               std::to_string(bitsPerPixel) + ")))\n";
    std::vector<uint8_t> pixels;
    for (double value : RunNumpy(script))
        pixels.push_back(uint8_t(value));
    return pixels;
}

std::vector<uint8_t> Decode(int format, const std::vector<uint8_t>& data, int width, int height)
{
    // The fill is neither 0 nor 255, the two alpha values expected in the hand-built cases, so
    // texels that were never written stand out.
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0xEE);
    // ASSERT_TRUE can't be used in a function that returns a value; after a failure here the
    // caller still gets the buffer and goes on.
    EXPECT_TRUE(DecompressNativeTextureFormat(format, width, height, data.size(), data.data(), width, height,
                                              pixels.data()));
    return pixels;
}

// One 4 bpp block: modulation word, then colour A (low half, bit 0 the mode) and colour B.
void PutBlock(std::vector<uint8_t>& data, int index, uint32_t modulation, uint16_t colorA, uint16_t colorB)
{
    const uint32_t colors = uint32_t(colorB) << 16 | colorA;
    for (int i = 0; i < 4; ++i)
    {
        // Both words are stored low byte first, as the reference reads them: block 2 has its
        // modulation in bytes 16 to 19 and its colours in 20 to 23. The data must already hold
        // (index + 1) * 8 bytes.
        data[size_t(index) * 8 + i] = uint8_t(modulation >> (8 * i));
        data[size_t(index) * 8 + 4 + i] = uint8_t(colors >> (8 * i));
    }
}
}

TEST(PVRTCDecompressionTest, HandBuiltFourBitBlocks)
{
    // A 4 x 4 level at 4 bpp is a 2 x 2 grid of blocks: 32 bytes.
    ASSERT_EQ(CalculateImageSize(4, 4, kTexFormatPVRTC_RGB4), 32u);
    // The grid is never smaller than 2 x 2 blocks, so even a single 4 x 4 block of texels needs
    // four blocks of data.
    std::vector<uint8_t> data(32);
    // Opaque colours everywhere (bit 15 set), random modulation, mode 0.
    for (int i = 0; i < 4; ++i)
        PutBlock(data, i, 0x9C3E71A5u * uint32_t(i + 1), uint16_t(0x8000 | (0x1234 * (i + 1) & 0x7FFE)),
                 uint16_t(0x8000 | (0x4321 * (i + 1) & 0x7FFF)));
    const std::vector<uint8_t> opaque = Decode(kTexFormatPVRTC_RGB4, data, 4, 4);
    // An opaque colour has alpha 15; the block weights add up to 16, giving 240, and adding 240 >>
    // 4 = 15 makes 255. Mode 0 has no punch-through, so the modulation can't change that. The
    // 0x7FFE mask on colour A is what keeps its mode bit clear.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(opaque[size_t(i) * 4 + 3], 255) << "texel " << i;
    EXPECT_EQ(opaque, DecodeWithReference(data, 4, 4, 4));

    // Mode bit 1 and every modulation value 2 (0b10 per texel): punch-through, alpha 0.
    for (int i = 0; i < 4; ++i)
        PutBlock(data, i, 0xAAAAAAAAu, 0x8001 | 0x7C00, 0x801F);
    // Decoded as the RGBA format, where the zero alpha of punch-through has to survive.
    const std::vector<uint8_t> punched = Decode(kTexFormatPVRTC_RGBA4, data, 4, 4);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(punched[size_t(i) * 4 + 3], 0) << "texel " << i;
    // Value 1 in mode 1 is the half mix and stays opaque.
    for (int i = 0; i < 4; ++i)
        PutBlock(data, i, 0x55555555u, 0x8001 | 0x7C00, 0x801F);
    const std::vector<uint8_t> half = Decode(kTexFormatPVRTC_RGBA4, data, 4, 4);
    // All four blocks are alike, so blending leaves pure red (0x7C00) and pure blue (0x1F) at 255.
    // Weight 4 of 8 gives 255 * 4 / 8 = 127 for each, while alpha is 255 at both ends and stays
    // so.
    EXPECT_EQ(std::vector<uint8_t>(half.begin(), half.begin() + 4), (std::vector<uint8_t>{127, 0, 127, 255}));
}

TEST(PVRTCDecompressionTest, RandomLevelsDecodeAsTheReferenceDecodes)
{
    struct Case { int format; int width; int height; int bitsPerPixel; };
    // Square, wide and tall grids, because blocks are stored with the bits of x and y interleaved
    // and the longer side's remaining bits on top. At 4 bpp, 32 x 8 is 8 x 2 blocks; at 2 bpp
    // blocks are 8 texels wide, so 16 x 32 is 2 x 8. The 2 x 2 level is smaller than one block yet
    // still uses the 2 x 2 grid.
    const Case cases[] = {
        {kTexFormatPVRTC_RGBA4, 16, 16, 4}, {kTexFormatPVRTC_RGB4, 32, 8, 4}, {kTexFormatPVRTC_RGBA4, 8, 32, 4},
        {kTexFormatPVRTC_RGBA2, 32, 16, 2}, {kTexFormatPVRTC_RGB2, 16, 32, 2}, {kTexFormatPVRTC_RGBA4, 2, 2, 4},
    };
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. Adding or
    // reordering cases changes the data of those that follow.
    std::mt19937 random(112);
    for (const Case& c : cases)
    {
        std::vector<uint8_t> data(CalculateImageSize(c.width, c.height, c.format));
        // Random bytes set the mode bit in some blocks and not in others, so blocks of different
        // modes end up side by side.
        for (uint8_t& byte : data)
            byte = uint8_t(random());
        const std::vector<uint8_t> reference = DecodeWithReference(data, c.width, c.height, c.bitsPerPixel);
        // Tells a script that didn't run apart from a real mismatch, and stops before the
        // comparison.
        ASSERT_EQ(reference.size(), size_t(c.width) * c.height * 4) << "the reference decoder failed";
        EXPECT_EQ(Decode(c.format, data, c.width, c.height), reference)
            << c.width << " x " << c.height << " at " << c.bitsPerPixel << " bpp";
    }
}

TEST(PVRTCDecompressionTest, NonPowerOfTwoGridsAreRefused)
{
    TestLogCapture log;
    // 24 texels make 6 blocks across, which the interleaved block order can't number. The 6 x 4
    // grid would need just 192 bytes, so the 1024 given rule out short data as the reason for the
    // refusal.
    std::vector<uint8_t> data(1024, 0), pixels(24 * 16 * 4, 0xEE);
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB4, 24, 16, data.size(), data.data(), 24, 16,
                                               pixels.data()));
    // The refusal must be reported exactly once, as an error.
    EXPECT_EQ(log.ErrorCount(), 1);
}
