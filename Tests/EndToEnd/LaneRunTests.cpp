// The bowling lane level run headless by the real player: one frame of bowling, a straight
// throw at the head pin and then a throw into the gutter, scored by the level's script.
// Arguments: the player program and the lane's data folder.
#include <cmath>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Tests/Support/PngFile.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TestFonts.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
std::string gPlayer;
std::string gLaneData;

struct LaneRun
{
    ProcessRun process;
    std::vector<int> pinsDown;        // per throw
    std::vector<std::string> report;  // the script's lines, positions included
};

LaneRun RunLane(int frames)
{
    LaneRun run;
    run.process = RunProcess("'" + gPlayer + "' --data '" + gLaneData + "' --frames " + std::to_string(frames));
    const std::string& output = run.process.output;
    for (size_t start = 0; start < output.size();)
    {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        if (line.rfind("pins down: ", 0) == 0)
            run.pinsDown.push_back(std::stoi(line.substr(11)));
        if (line.rfind("pins down: ", 0) == 0 || line.rfind("LaneBowler: ", 0) == 0)
            run.report.push_back(line);
        start = end + 1;
    }
    return run;
}

// Both throws and their counts fit: 30 frames before the first, at most 10 s (600 frames) per
// throw and 30 frames between them.
const int kFrames = 1320;
}

TEST(LaneRun, AStraightThrowKnocksDownMostPinsTheGutterBallNoneAndRunsRepeat)
{
    const LaneRun first = RunLane(kFrames);
    ASSERT_EQ(first.process.status, 0) << first.process.output;
    ASSERT_EQ(first.pinsDown.size(), 2u) << first.process.output;
    EXPECT_GE(first.pinsDown[0], 7) << first.process.output;
    EXPECT_EQ(first.pinsDown[1], 0) << first.process.output;
    EXPECT_NE(first.process.output.find("LaneBowler: frame over"), std::string::npos) << first.process.output;
    // Nothing was logged as an error or a warning (each entry ends with its source line).
    EXPECT_EQ(first.process.output.find("(Filename:"), std::string::npos) << first.process.output;

    // The same counts, at the same frames, with every pin at the same place.
    const LaneRun second = RunLane(kFrames);
    ASSERT_EQ(second.process.status, 0) << second.process.output;
    EXPECT_EQ(second.report, first.report);
}

// The frame before the throw, against the golden image committed beside this test (made by the
// player with "--frames 20 --screenshot"): each channel may differ by a few levels (the
// rasterizer's rounding), and only a few pixels by more.
TEST(LaneRun, TheFrameBeforeTheThrowMatchesTheGoldenScreenshot)
{
    const TemporaryFolder folder("korva-lane");
    ASSERT_FALSE(folder.Path().empty());
    const std::string screenshot = folder.File("frame.png");
    const ProcessRun run = RunProcess("'" + gPlayer + "' --data '" + gLaneData + "' --frames 20 --screenshot '" + screenshot + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    PngImage actual, golden;
    const bool read = ReadPngFile(screenshot, actual);
    ASSERT_TRUE(read) << run.output;
    ASSERT_TRUE(ReadPngFile(std::string(KORVA_END_TO_END_TOOLS) + "/Golden/lane-frame20.png", golden));
    ASSERT_EQ(actual.width, golden.width);
    ASSERT_EQ(actual.height, golden.height);

    const int kChannelTolerance = 6;
    const size_t kMaxDifferingPixels = size_t(golden.width) * size_t(golden.height) / 500;
    size_t differing = 0;
    int largest = 0;
    for (int row = 0; row < golden.height; ++row)
    {
        for (int column = 0; column < golden.width; ++column)
        {
            int difference = 0;
            for (int channel = 0; channel < 4; ++channel)
                difference = std::max(difference, std::abs(int(actual.Pixel(column, row)[channel]) - int(golden.Pixel(column, row)[channel])));
            largest = std::max(largest, difference);
            differing += difference > kChannelTolerance ? 1 : 0;
        }
    }
    EXPECT_LE(differing, kMaxDifferingPixels) << "the largest channel difference is " << largest;
}

// The sound captured from a run: 16-bit frames as the WAV file holds them.
struct Capture
{
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

bool ReadCapture(const std::string& path, Capture& capture)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    std::fclose(file);
    auto word = [&](size_t at, int size) {
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | bytes[at + size_t(i)];
        return value;
    };
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        return false;
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        const std::string id(bytes.begin() + long(at), bytes.begin() + long(at) + 4);
        const size_t size = std::min<size_t>(word(at + 4, 4), bytes.size() - at - 8);
        if (id == "fmt " && size >= 16)
        {
            capture.channels = int(word(at + 10, 2));
            capture.rate = int(word(at + 12, 4));
            if (word(at + 22, 2) != 16)
                return false;
        }
        else if (id == "data")
        {
            for (size_t i = 0; i + 1 < size; i += 2)
                capture.samples.push_back(int16_t(word(at + 8 + i, 2)));
        }
        at += 8 + size + (size & 1);
    }
    return capture.rate > 0 && capture.channels > 0;
}

// Both throws are heard: nothing before the first, the ball rolling from the throw, the pins'
// knocks louder than the roll right after the first contact, and the second throw, a gutter ball
// on the right that touches no pin, rolling louder on the right than on the left.
TEST(LaneRun, TheCapturedSoundHasBothThrowsRollsAndKnocksPlacedInStereo)
{
    const TemporaryFolder folder("korva-lane");
    ASSERT_FALSE(folder.Path().empty());
    const std::string wav = folder.File("sound.wav");
    const ProcessRun run = RunProcess("'" + gPlayer + "' --data '" + gLaneData + "' --frames 900 --audio-wav '" + wav + "'");
    Capture capture;
    const bool read = ReadCapture(wav, capture);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(read) << run.output;
    ASSERT_EQ(capture.channels, 2);
    const size_t knockLine = run.output.find("PinSound: first knock at ");
    ASSERT_NE(knockLine, std::string::npos) << run.output;
    const double knockTime = std::atof(run.output.c_str() + knockLine + 25);
    const size_t secondLine = run.output.find("LaneBowler: throw 2 at frame ");
    ASSERT_NE(secondLine, std::string::npos) << run.output;
    // The level's clock: 60 frames a second.
    const double secondTime = std::atof(run.output.c_str() + secondLine + 29) / 60.0;

    // Frame index of a time in the capture, from the start of the run.
    auto frameAt = [&](double seconds) { return std::min(size_t(seconds * capture.rate), capture.samples.size() / size_t(capture.channels)); };
    auto peak = [&](double from, double to) {
        int largest = 0;
        for (size_t i = frameAt(from) * 2; i < frameAt(to) * 2; ++i)
            largest = std::max(largest, std::abs(int(capture.samples[i])));
        return largest;
    };
    auto rms = [&](double from, double to, int channel) {
        double sum = 0.0;
        size_t count = 0;
        for (size_t f = frameAt(from); f < frameAt(to); ++f, ++count)
            sum += double(capture.samples[f * 2 + size_t(channel)]) * double(capture.samples[f * 2 + size_t(channel)]);
        return count > 0 ? std::sqrt(sum / double(count)) : 0.0;
    };
    ASSERT_GT(knockTime, 1.0) << "the ball is thrown at frame 30";
    ASSERT_GT(secondTime, knockTime + 2.0);
    EXPECT_EQ(peak(0.0, 0.45), 0) << "sound before the throw";
    const int rolling = peak(0.7, knockTime - 0.05);
    EXPECT_GT(rolling, 1000) << "the ball does not roll audibly before the first contact at " << knockTime << " s";
    EXPECT_GT(peak(knockTime, knockTime + 0.2), 3 * rolling) << "no knock after the first contact at " << knockTime << " s";
    EXPECT_EQ(peak(secondTime - 1.0, secondTime - 0.05), 0) << "sound left over before the second throw";
    const double left = rms(secondTime + 0.1, secondTime + 1.0, 0);
    const double right = rms(secondTime + 0.1, secondTime + 1.0, 1);
    EXPECT_GT(right, 300.0) << "the second throw is not heard";
    EXPECT_GT(right, 1.05 * left) << "the gutter ball on the right is not placed to the right";
    for (int sample : capture.samples)
        ASSERT_LT(std::abs(sample), 32767) << "a sample at full scale";
}

// The engine's present step hands each frame's totals to the shell, which sums them for
// --frame-stats: every frame presented, the fixed steps of the lane's clock (LaneBowler's 60
// frames a second, the project's 0.01 s step), and time in physics, scripts, animation and rendering.
TEST(LaneRun, TheFrameTotalsOfEveryPresentReachTheShell)
{
    const TemporaryFolder folder("korva-lane");
    ASSERT_FALSE(folder.Path().empty());
    const std::string statsPath = folder.File("stats.txt");
    const int kRunFrames = 120;
    const ProcessRun run = RunProcess("'" + gPlayer + "' --data '" + gLaneData + "' --frames " + std::to_string(kRunFrames) +
                                      " --frame-stats '" + statsPath + "'");
    std::map<std::string, double> totals;
    {
        std::ifstream file(statsPath);
        std::string name;
        double value = 0;
        while (file >> name >> value)
            totals[name] = value;
    }
    ASSERT_EQ(run.status, 0) << run.output;
    // The display link's frames, and the start-up's loop pass and first present.
    EXPECT_GE(totals["frames"], kRunFrames);
    EXPECT_LE(totals["frames"], kRunFrames + 2);
    EXPECT_NEAR(totals["fixedUpdates"], totals["frames"] * 100.0 / 60.0, 3.0);
    for (const char* spent : {"physicsFixedStep", "fixedBehaviourUpdate", "behaviourUpdate", "animation", "rendering"})
        EXPECT_GT(totals[spent], 0.0) << spent;
    EXPECT_EQ(totals["skinning"], 0.0) << "the lane has no skinned meshes";
    // The lane, its gutters and walls, the ball and the ten pins, all in view in every frame. A
    // batch draws two or more of them in one call, so draw calls plus batches is the least
    // number of objects drawn.
    EXPECT_GE(totals["drawCalls"] + totals["batches"], 16.0 * kRunFrames);
    EXPECT_GT(totals["triangles"], totals["drawCalls"]);
}

int main(int argc, char** argv)
{
    UseTestFonts();
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3)
    {
        fprintf(stderr, "usage: %s <player> <lane data folder>\n", argv[0]);
        return 2;
    }
    gPlayer = argv[1];
    gLaneData = argv[2];
    return RUN_ALL_TESTS();
}
