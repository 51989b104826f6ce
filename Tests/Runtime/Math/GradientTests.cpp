/*
 * Tests a gradient with up to eight colour keys and eight alpha keys, which share the RGBA slots
 * but have separate times and counts. Keys are quantised to bytes and 16-bit times when set, so
 * the expected numbers are exact integers. OptimizedGradient is built from a gradient and checked
 * against its Evaluate. For serialisation, two small transfer classes write a gradient to bytes
 * and read it back, which lets a test alter single bytes in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Math/Gradient.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Stand-ins for the transfer passes: one writes fields to a little-endian byte stream and
// records their names and meta flags, the other reads them back.
class TestWriteTransfer
{
public:
    struct Field { std::string name; int metaFlags; };
    std::vector<Field> fields;
    std::vector<unsigned char> bytes;

    bool IsReading() const { return false; }
    // Plain numbers are appended byte by byte; any other type is asked to transfer its own
    // members. The name is recorded before that, so a parent precedes its children: key0, then
    // rgba.
    template<class T>
    void Transfer(T& value, const char* name, int metaFlags = 0)
    {
        fields.push_back({name, metaFlags});
        if constexpr (std::is_arithmetic_v<T>)
        {
            const unsigned char* raw = reinterpret_cast<const unsigned char*>(&value);
            bytes.insert(bytes.end(), raw, raw + sizeof(T));
        }
        else
            value.Transfer(*this);
    }
    void SetVersion(int) {}
    // The type string is ignored here, so such a field is recorded like any other.
    template<class T>
    void TransferWithTypeString(T& value, const char* name, const char*, int metaFlags = 0) { Transfer(value, name, metaFlags); }
    // Recorded as a field of its own, so that a test can see where the alignment happens. It pads
    // with zeros to a multiple of four, here from 66 to 68 bytes.
    void Align()
    {
        fields.push_back({"<align>", 0});
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
};

class TestReadTransfer
{
public:
    explicit TestReadTransfer(std::vector<unsigned char> stream) : bytes(std::move(stream)) {}
    std::vector<unsigned char> bytes;
    size_t position = 0;

    bool IsReading() const { return true; }
    template<class T>
    void Transfer(T& value, const char* name, int metaFlags = 0)
    {
        if constexpr (std::is_arithmetic_v<T>)
        {
            // Copied rather than read through a pointer, since the position need not be aligned
            // for T.
            std::memcpy(&value, bytes.data() + position, sizeof(T));
            position += sizeof(T);
        }
        else
            value.Transfer(*this);
    }
    void SetVersion(int) {}
    template<class T>
    void TransferWithTypeString(T& value, const char* name, const char*, int metaFlags = 0) { Transfer(value, name, metaFlags); }
    // Rounds up to a multiple of four, matching the padding of the writer: (66 + 3) & ~3 = 68.
    void Align() { position = (position + 3) & ~size_t(3); }
};

// Offsets of the count bytes in the stream.
const size_t kNumColorKeysOffset = 64;
// Eight colours of 4 bytes and sixteen times of 2 bytes take 32 + 32 = 64 bytes, so the two counts
// follow at 64 and 65.
const size_t kNumAlphaKeysOffset = 65;

// Takes a non-const reference because one Transfer method serves both reading and writing.
std::vector<unsigned char> Write(GradientNEW& gradient)
{
    TestWriteTransfer writer;
    gradient.Transfer(writer);
    return writer.bytes;
}

GradientNEW Read(const std::vector<unsigned char>& stream)
{
    TestReadTransfer reader(stream);
    GradientNEW gradient;
    gradient.Transfer(reader);
    // The reader must end exactly at the end of the stream, padding included; otherwise the two
    // directions disagree about the layout.
    EXPECT_EQ(stream.size(), reader.position);
    return gradient;
}

std::vector<std::string> g_LoggedErrors;
void RecordErrors(const char* message, const char* stackTrace, int logType)
{
    // Keeps errors alone, so that other log output cannot change the number a test expects.
    if (logType == kLogTypeError)
        g_LoggedErrors.push_back(message);
}

GradientNEW RedToBlueFadingOut()
{
    GradientNEW gradient;
    const GradientColorKey colors[2] = {{ColorRGBAf(1, 0, 0, 1), 0.0f}, {ColorRGBAf(0, 0, 1, 1), 1.0f}};
    const GradientAlphaKey alphas[2] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    gradient.SetKeys(colors, 2, alphas, 2);
    return gradient;
}
}

TEST(Gradient, DefaultsAreTwoOpaqueWhiteKeys)
{
    const GradientNEW gradient;
    EXPECT_EQ(2, gradient.GetNumColorKeys());
    EXPECT_EQ(2, gradient.GetNumAlphaKeys());
    EXPECT_EQ(0xFFFFFFFFu, gradient.GetKey(0).GetUInt32());
    EXPECT_EQ(0xFFFFFFFFu, gradient.GetKey(1).GetUInt32());
    // Slots beyond the count are zero, not white.
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(0u, gradient.GetKey(i).GetUInt32());
    EXPECT_EQ(65535, gradient.GetColorTime(1));
    EXPECT_EQ(65535, gradient.GetAlphaTime(1));
    EXPECT_EQ(0xFFFFFFFFu, gradient.Evaluate(0.3f).GetUInt32());
}

TEST(Gradient, SetColorKeysSortsStablyAndSpreadsASingleKey)
{
    GradientNEW gradient;
    const GradientColorKey red = {ColorRGBAf(1, 0, 0, 1), 0.5f};
    // A single key becomes two equal ones at 0 and 65535; its own time of 0.5 is lost.
    gradient.SetColorKeys(&red, 1);
    ASSERT_EQ(2, gradient.GetNumColorKeys());
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(255, gradient.GetKey(i).r);
        EXPECT_EQ(0, gradient.GetKey(i).g);
        EXPECT_EQ(0, gradient.GetKey(i).b);
    }
    EXPECT_EQ(0, gradient.GetColorTime(0));
    EXPECT_EQ(65535, gradient.GetColorTime(1));

    // Given out of order and with two equal times. 0.25 * 65535 = 16383.75 is rounded to 16384.
    const GradientColorKey keys[3] = {
        {ColorRGBAf(1, 0, 0, 1), 1.0f}, {ColorRGBAf(0, 1, 0, 1), 0.25f}, {ColorRGBAf(0, 0, 1, 1), 0.25f}};
    gradient.SetColorKeys(keys, 3);
    ASSERT_EQ(3, gradient.GetNumColorKeys());
    EXPECT_EQ(16384, gradient.GetColorTime(0));
    EXPECT_EQ(16384, gradient.GetColorTime(1));
    EXPECT_EQ(65535, gradient.GetColorTime(2));
    EXPECT_EQ(255, gradient.GetKey(0).g) << "the first 0.25 key stays first";
    EXPECT_EQ(255, gradient.GetKey(1).b);
    EXPECT_EQ(255, gradient.GetKey(2).r);
}

TEST(Gradient, QuantisationClampsAndRounds)
{
    GradientNEW gradient;
    // Channels clamp to 0..1, with NaN read as 0, and then round: 0.5 * 255 = 127.5 gives 128 and
    // 0.25 * 255 = 63.75 gives 64. Times are treated alike, so the key with the NaN time sorts
    // first and the one at 1.5 last.
    const GradientColorKey keys[3] = {{ColorRGBAf(-3.0f, 0.5f, NAN, 1), NAN},
                                      {ColorRGBAf(2.0f, 0.25f, 1.0f, 1), 1.5f},
                                      {ColorRGBAf(0.0f, 0.0f, 0.0f, 1), 0.25f}};
    gradient.SetColorKeys(keys, 3);
    EXPECT_EQ(0, gradient.GetColorTime(0)) << "a NaN time is 0";
    EXPECT_EQ(16384, gradient.GetColorTime(1));
    EXPECT_EQ(65535, gradient.GetColorTime(2)) << "1.5 clamps to 1";
    const ColorRGBA32 first = gradient.GetKey(0);
    EXPECT_EQ(0, first.r);
    EXPECT_EQ(128, first.g);
    EXPECT_EQ(0, first.b);
    const ColorRGBA32 last = gradient.GetKey(2);
    EXPECT_EQ(255, last.r);
    EXPECT_EQ(64, last.g);
    EXPECT_EQ(255, last.b);
}

TEST(Gradient, ColourAndAlphaSettersLeaveEachOtherAlone)
{
    GradientNEW gradient;
    const GradientAlphaKey alphas[3] = {{0.2f, 0.9f}, {0.6f, 0.1f}, {1.0f, 0.5f}};
    gradient.SetAlphaKeys(alphas, 3);
    // In order of time, not as given: 0.1, 0.5 and 0.9 times 65535 end in .5 and round up. The
    // alphas move with their times, so 0.6, 1.0 and 0.2 become 153, 255 and 51.
    const std::uint16_t alphaTimes[3] = {6554, 32768, 58982};
    const std::uint8_t alphaBytes[3] = {153, 255, 51};
    auto expectAlphas = [&]() {
        ASSERT_EQ(3, gradient.GetNumAlphaKeys());
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(alphaTimes[i], gradient.GetAlphaTime(i));
            EXPECT_EQ(alphaBytes[i], gradient.GetKey(i).a);
        }
    };
    expectAlphas();
    EXPECT_EQ(255, gradient.GetKey(0).r) << "colour bytes untouched by SetAlphaKeys";

    // These colours carry alpha 0 and are out of order. The check after them would fail if
    // SetColorKeys wrote the alpha byte or moved whole slots while sorting.
    const GradientColorKey colors[2] = {{ColorRGBAf(0.5f, 0.5f, 0.5f, 0.0f), 0.7f}, {ColorRGBAf(0, 0, 0, 0.0f), 0.2f}};
    gradient.SetColorKeys(colors, 2);
    expectAlphas();
}

TEST(Gradient, OnlyTheFirstEightKeysAreUsed)
{
    // Times fall from 0.9 to 0.1, so the surplus ninth key would come first if it were sorted in
    // before the cut.
    GradientColorKey keys[9];
    for (int i = 0; i < 9; ++i)
        keys[i] = {ColorRGBAf(i / 8.0f, 0, 0, 1), 0.9f - i * 0.1f};
    GradientNEW gradient;
    gradient.SetColorKeys(keys, 9);
    ASSERT_EQ(8, gradient.GetNumColorKeys());
    // The ninth key (time 0.1) was cut before sorting, so the earliest is the eighth (0.2).
    EXPECT_EQ(13107, gradient.GetColorTime(0));
    // The eighth key has red 7 / 8, and 0.875 * 255 = 223.125 gives 223.
    EXPECT_EQ(223, gradient.GetKey(0).r);
    EXPECT_EQ(58982, gradient.GetColorTime(7));
}

TEST(Gradient, EvaluatesTheWorkedValues)
{
    const GradientNEW gradient = RedToBlueFadingOut();
    struct Case { float t; std::uint8_t red, blue, alpha; };
    // The values are exact to the byte. At 0.25 red is 191 and blue 63, which add up to 254, so
    // one channel cannot be derived from the other. Times outside 0..1 act as the nearest end, and
    // NaN acts as 0.
    const Case cases[] = {
        {0.0f, 255, 0, 255}, {0.25f, 191, 63, 191}, {0.5f, 127, 127, 127}, {0.75f, 64, 190, 64}, {1.0f, 0, 255, 0},
        {-1.0f, 255, 0, 255}, {7.0f, 0, 255, 0}, {NAN, 255, 0, 255},
    };
    for (const Case& c : cases)
    {
        const ColorRGBA32 color = gradient.Evaluate(c.t);
        EXPECT_EQ(c.red, color.r) << c.t;
        EXPECT_EQ(0, color.g) << c.t;
        EXPECT_EQ(c.blue, color.b) << c.t;
        EXPECT_EQ(c.alpha, color.a) << c.t;
    }
}

TEST(OptimizedGradient, KeepsTheDistinctKeyTimes)
{
    OptimizedGradient optimized;
    // The default colour and alpha keys lie at the same two times, so four keys collapse into two
    // entries.
    OptimizedGradient::Build(GradientNEW(), optimized);
    ASSERT_EQ(2, optimized.count);
    EXPECT_EQ(0u, optimized.times[0]);
    EXPECT_EQ(65535u, optimized.times[1]);
    EXPECT_EQ(0xFFFFFFFFu, optimized.colors[0]);
    EXPECT_EQ(0xFFFFFFFFu, optimized.colors[1]);
    // The reciprocal at index i belongs to the span that ends there: 16777216 / 65535 = 256 in
    // whole numbers, plus 1 gives 257.
    EXPECT_EQ(257u, optimized.reciprocals[1]);

    GradientNEW gradient = RedToBlueFadingOut();
    const GradientColorKey colors[3] = {
        {ColorRGBAf(1, 0, 0, 1), 0.0f}, {ColorRGBAf(0, 1, 0, 1), 0.5f}, {ColorRGBAf(0, 0, 1, 1), 1.0f}};
    gradient.SetColorKeys(colors, 3);
    OptimizedGradient::Build(gradient, optimized);
    ASSERT_EQ(3, optimized.count);
    // The colour times 0, 0.5 and 1 merged with the alpha times 0 and 1. Each stored colour has to
    // match what Evaluate gives at that time.
    const std::uint32_t times[3] = {0, 32768, 65535};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(times[i], optimized.times[i]);
        EXPECT_EQ(gradient.Evaluate(times[i] / 65535.0f).GetUInt32(), optimized.colors[i]);
    }
    EXPECT_EQ(16777216u / 32768 + 1, optimized.reciprocals[1]);
    // The second span is 65535 - 32768 = 32767 long.
    EXPECT_EQ(16777216u / 32767 + 1, optimized.reciprocals[2]);
}

TEST(GradientTransfer, WritesSixtyEightBytesAndReadsThemBack)
{
    GradientNEW gradient = RedToBlueFadingOut();
    const GradientAlphaKey alphas[3] = {{0.2f, 0.0f}, {0.6f, 0.5f}, {1.0f, 1.0f}};
    gradient.SetAlphaKeys(alphas, 3);

    TestWriteTransfer writer;
    gradient.Transfer(writer);
    ASSERT_EQ(68u, writer.bytes.size());
    // Eight keys with one nested rgba each make 16 fields. Sixteen times, two counts and the
    // alignment bring the total to 35.
    ASSERT_EQ(35u, writer.fields.size());
    const char* expectedNames[] = {"key0", "rgba", "key1", "rgba"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expectedNames[i], writer.fields[i].name);
    EXPECT_EQ(1, writer.fields[0].metaFlags);
    // Colour times occupy fields 16 to 23 and alpha times 24 to 31.
    EXPECT_EQ("ctime0", writer.fields[16].name);
    EXPECT_EQ("atime7", writer.fields[31].name);
    EXPECT_EQ("m_NumColorKeys", writer.fields[32].name);
    EXPECT_EQ("m_NumAlphaKeys", writer.fields[33].name);
    EXPECT_EQ(1, writer.fields[33].metaFlags);
    EXPECT_EQ("<align>", writer.fields[34].name);
    // key0 is red with alpha 0.2, in memory order.
    const unsigned char key0[4] = {255, 0, 0, 51};
    EXPECT_EQ(0, std::memcmp(key0, writer.bytes.data(), 4));
    EXPECT_EQ(2, writer.bytes[kNumColorKeysOffset]);
    EXPECT_EQ(3, writer.bytes[kNumAlphaKeysOffset]);

    const GradientNEW read = Read(writer.bytes);
    ASSERT_EQ(2, read.GetNumColorKeys());
    ASSERT_EQ(3, read.GetNumAlphaKeys());
    // Runs over all eight slots, so the ones beyond the counts have to survive the round trip too.
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(gradient.GetKey(i), read.GetKey(i));
        EXPECT_EQ(gradient.GetColorTime(i), read.GetColorTime(i));
        EXPECT_EQ(gradient.GetAlphaTime(i), read.GetAlphaTime(i));
    }
}

TEST(GradientTransfer, ReadingRepairsCountsBelowTwo)
{
    GradientNEW gradient = RedToBlueFadingOut();
    std::vector<unsigned char> stream = Write(gradient);
    // A count of 0 is treated like a single key. The alpha of key 0, 255, is spread to times 0 and
    // 65535 and replaces the 0 that key 1 held. The colour count is valid and stays.
    stream[kNumAlphaKeysOffset] = 0;
    const GradientNEW read = Read(stream);
    ASSERT_EQ(2, read.GetNumAlphaKeys());
    EXPECT_EQ(0, read.GetAlphaTime(0));
    EXPECT_EQ(65535, read.GetAlphaTime(1));
    EXPECT_EQ(255, read.GetKey(1).a) << "the alpha of key 0 spreads";
    EXPECT_EQ(2, read.GetNumColorKeys());
}

TEST(GradientTransfer, ReadingClampsCountsAboveEightAndReportsThem)
{
    GradientNEW gradient = RedToBlueFadingOut();
    std::vector<unsigned char> stream = Write(gradient);
    // A corrupt stream: counts that would index past the eight keys.
    stream[kNumColorKeysOffset] = 200;
    stream[kNumAlphaKeysOffset] = 9;

    g_LoggedErrors.clear();
    SetScriptingLogCallback(RecordErrors, true);
    // The callback is installed just around this read, so the list holds what reading reports and
    // nothing from the setup.
    const GradientNEW read = Read(stream);
    SetScriptingLogCallback(nullptr, false);

    EXPECT_EQ(8, read.GetNumColorKeys());
    EXPECT_EQ(8, read.GetNumAlphaKeys());
    // One error for each count, the colours first, naming the value found in the stream and not
    // the clamped one.
    ASSERT_EQ(2u, g_LoggedErrors.size());
    EXPECT_NE(std::string::npos, g_LoggedErrors[0].find("200 color keys"));
    EXPECT_NE(std::string::npos, g_LoggedErrors[1].find("9 alpha keys"));

    // Slots 2..7 hold zeros: times 65535, 0, 0, ... are not ascending, yet evaluation and the
    // precomputation stay within the keys.
    read.Evaluate(0.5f);
    OptimizedGradient optimized;
    OptimizedGradient::Build(read, optimized);
    // The duplicate zeros collapse, and the two distinct times come out in ascending order.
    EXPECT_EQ(2, optimized.count);
    EXPECT_EQ(0u, optimized.times[0]);
    EXPECT_EQ(65535u, optimized.times[1]);
}
