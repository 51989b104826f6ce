// The audio scripting API driven from scripts on the real runtime and kit.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Splits a probe's answer at the newlines, which are dropped. Empty text gives no lines, and a
// newline at the very end adds no empty one.
std::vector<std::string> AudioLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// Returns what follows the key on the first line that starts with the key and a space. The space
// is part of the comparison, so "clip" does not match a line starting with "clipped": from "clip
// 44100 1" the result is "44100 1". A key that is not found gives "(missing)", which then shows up
// in the failed expectation.
std::string Line(const std::vector<std::string>& lines, const std::string& key)
{
    for (const std::string& line : lines)
        if (line.compare(0, key.size() + 1, key + " ") == 0)
            return line.substr(key.size() + 1);
    return "(missing)";
}

class AudioScripts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets its own manager, reset to defaults and placed in the global slot before
        // it is awakened, so settings changed by one test do not carry over through it.
        manager = static_cast<AudioManager*>(Object::CreateInstanceOfClass(AudioManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        manager->ResetToDefaults();
        SetManagerByIndex(kAudioManagerSlot, manager);
        manager->AwakeFromLoad(0);
    }
    void TearDown() override
    {
        // The probe clears up while the manager still exists; the manager goes last because the
        // audio objects depend on it.
        CallProbe("AudioProbe", "Clear");
        DeleteObject(manager);
    }
    // Owned by the fixture: created in SetUp and deleted in TearDown, while the global slot merely
    // points at it.
    AudioManager* manager = nullptr;
};
}  // namespace

TEST_F(AudioScripts, UserClipSourceAndListener)
{
    ConsoleCapture console;
    const std::vector<std::string> lines = AudioLines(CallProbeString("AudioProbe", "UserClipAndSource"));
    EXPECT_EQ(Line(lines, "clip"), "44100 1 44100 1 True");
    // The reader filled the clip while it was made: sample 100 of the sine, and sample 1099.
    std::istringstream data(Line(lines, "data"));
    float first = 0.0f, last = 0.0f, expected = 0.0f;
    // The line holds two samples the script read back, then the value it expects for the first.
    // That one is compared with a tolerance because the numbers have passed through text.
    data >> first >> last >> expected;
    EXPECT_NEAR(first, expected, 1e-6f);
    EXPECT_NE(last, 0.0f);
    // Written at the last frame, the second value wraps to the start; reading wraps the same way.
    EXPECT_EQ(Line(lines, "wrap").substr(0, 9), "0.25 -0.5");
    EXPECT_EQ(Line(lines, "props"), "1 2 360 1 255");
    EXPECT_EQ(Line(lines, "before"), "False");
    EXPECT_EQ(Line(lines, "after"), "True True");
    EXPECT_EQ(Line(lines, "paused"), "False");
    EXPECT_EQ(Line(lines, "resumed"), "True");
    EXPECT_EQ(Line(lines, "deprecated"), "0");
    EXPECT_EQ(Line(lines, "listener"), "0.5 False");
    EXPECT_EQ(Line(lines, "rate"), "44100 Stereo");
    EXPECT_EQ(Line(lines, "buffer"), "1024 4");
    EXPECT_EQ(Line(lines, "devices"), "0");
    EXPECT_EQ(Line(lines, "spectrum100"), "0");
    const std::string text = console.Text();
    EXPECT_NE(text.find("Attempt to set pitch to infinite value from script ignored!"), std::string::npos);
    EXPECT_NE(text.find("minVolume is not supported anymore. Use min-, maxDistance and rolloffMode instead."), std::string::npos);

    // Paused and resumed before the manager's next update: the resume holds.
    for (int i = 0; i < 10; ++i)
        RunScriptApiFrame(1.0 / 30.0);
    // Ten frames of 1/30 s have run by now, about a third of a second, so the peaks are taken from
    // sound that has really been mixed.
    const std::vector<std::string> after = AudioLines(CallProbeString("AudioProbe", "AfterFrames"));
    std::istringstream output(Line(after, "output"));
    float sourcePeak = 0.0f, mixPeak = 0.0f;
    std::string playing, clock;
    output >> sourcePeak >> mixPeak >> playing >> clock;
    // Sampled values need not land exactly on the crest of the wave, hence the margin around 0.5.
    EXPECT_NEAR(sourcePeak, 0.5f, 0.02f);
    EXPECT_GT(mixPeak, 0.4f);
    EXPECT_EQ(playing, "True");
    EXPECT_EQ(clock, "True");
    EXPECT_EQ(Line(after, "clipped"), "False");
}

// A start time or delay that is not a finite number is refused with an error and nothing plays;
// a negative one starts at once.
TEST_F(AudioScripts, StartTimesThatAreNotFiniteAreRefused)
{
    TestLogCapture log;
    const std::vector<std::string> lines = AudioLines(CallProbeString("AudioProbe", "StartTimes"));
    const std::vector<std::string> expected = {
        "scheduled NaN False", "scheduled Infinity False", "scheduled -Infinity False", "scheduled -5 True",
        "delayed NaN False",   "delayed Infinity False",   "delayed -1 True",
    };
    EXPECT_EQ(lines, expected);
    // Three scheduled and two delayed starts are refused, which makes the five errors counted
    // below; the negative times -5 and -1 therefore start without logging any.
    EXPECT_EQ(log.Count("AudioSource.PlayScheduled: the time"), 3);
    EXPECT_EQ(log.Count("AudioSource.PlayDelayed: the time"), 2);
    EXPECT_EQ(log.ErrorCount(), 5);
}

// The buffer length is clamped to 64..4096 before the kit sees it; a request the kit refuses is
// named and leaves the kit as it was.
TEST_F(AudioScripts, MixingBufferAndOutputRateSetFromAScript)
{
    TestLogCapture log;
    const std::vector<std::string> lines = AudioLines(CallProbeString("AudioProbe", "Settings"));
    // Each line shows the request before the colon and the setting in force after it. A length of
    // 16 is raised to 64 and 10000 is cut to 4096. The refused 1024 x 1 still reads 4096 2, the
    // result of the request before it, and the refused rate of 7000 likewise leaves 22050.
    const std::vector<std::string> expected = {
        "buffer 16 4: 64 4", "buffer 10000 2: 4096 2", "buffer 1024 1: 4096 2",
        "rate 44100: 44100", "rate 22050: 22050",      "rate 7000: 22050",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(log.Count("DSP ringbuffer of 1024 samples (x 1) is invalid for this platform"), 1);
    EXPECT_EQ(log.Count("7000Hz is an invalid output samplerate for this platform"), 1);
    // Only the two refusals count as errors, so clamping a length is silent.
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(AudioScripts, UserClipWithoutANameIsRefused)
{
    EXPECT_EQ(CallProbeString("AudioProbe", "NullClipName"), "thrown");
}

TEST_F(AudioScripts, ASourceWithoutAClipPlaysItsScriptFilterAndStopGivesItBack)
{
    GameObject* object = CreateProbeObject("AudioFilterProbe");
    ASSERT_NE(object, nullptr);
    AudioSource* source = static_cast<AudioSource*>(AddComponentUnchecked(*object, AudioSource::kClassID, nullptr));
    ASSERT_NE(source, nullptr);
    AudioCustomFilter* filter = nullptr;
    for (int i = 0; i < object->GetComponentCount() && filter == nullptr; ++i)
    {
        // The class check must come before the static_cast, which verifies nothing at run time. A
        // behaviour without a filter yields null and the search goes on to the next component.
        Component& component = object->GetComponentAtIndex(i);
        if (Object::IsDerivedFromClassID(component.GetClassID(), MonoBehaviour::kClassID))
            filter = static_cast<MonoBehaviour&>(component).GetAudioCustomFilter();
    }
    ASSERT_NE(filter, nullptr);
    // Twice: the stop must leave the filter free to be played again.
    for (int round = 0; round < 2; ++round)
    {
        source->Play(0.0);
        EXPECT_TRUE(source->GetChannel()) << round;
        // While playing, the filter points back at its source. Stop has to clear this link as well
        // as the channel, or the second round would begin with a filter that still counts as in
        // use.
        EXPECT_EQ(filter->GetPlayingSource(), source) << round;
        RunScriptApiFrame(1.0 / 30.0);
        source->Stop(true);
        EXPECT_FALSE(source->GetChannel()) << round;
        EXPECT_EQ(filter->GetPlayingSource(), nullptr) << round;
    }
    // The test made this object itself and removes it here, before TearDown deletes the manager.
    DestroyObjectImmediate(object);
}

TEST_F(AudioScripts, ScriptFilterGetsEachBlockAndItsOutputIsMixed)
{
    GameObject* object = CreateProbeObject("AudioFilterProbe");
    ASSERT_NE(object, nullptr);
    void* arguments[] = {GetManagedWrapper(object)};
    CallProbe("AudioFilterProbe", "PlayOn", arguments);
    for (int i = 0; i < 10; ++i)
        RunScriptApiFrame(1.0 / 30.0);
    // Blocks of the kit's 1024 frames in stereo; the halved constant reaches the mix.
    std::istringstream seen(CallProbeString("AudioFilterProbe", "Seen"));
    int length = 0, channels = 0;
    std::string called;
    float peak = 0.0f;
    seen >> length >> channels >> called >> peak;
    // The length counts samples over all channels: 1024 frames x 2 channels = 2048.
    EXPECT_EQ(length, 2048);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(called, "True");
    EXPECT_NEAR(peak, 0.4f, 0.001f);
    // The probe lets go of what it holds before the object it was playing on is destroyed.
    CallProbe("AudioFilterProbe", "Clear");
    DestroyObjectImmediate(object);
}
