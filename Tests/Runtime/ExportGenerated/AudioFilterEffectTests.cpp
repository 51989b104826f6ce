// The built-in filters added and set from scripts, their effect measured in the WAV capture
// against the cookbook biquad's response and textbook echo, distortion and chorus (numpy).
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Platform/AudioKit/KitSystem.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"
#include "Tests/Support/AudioReference.h"

namespace
{
// One second of the probe's Play (a looped tone) or PlayBurst (a burst once) with its filter of
// that kind, captured to path; the report of the filter's settings as the script read them back.
std::string Capture(const std::string& path, const char* play, void** arguments)
{
    audiokit::OutputConfiguration configuration;
    configuration.device = audiokit::OutputDevice::kWav;
    configuration.wavPath = path;
    audiokit::SetOutputConfiguration(configuration);
    AudioManager* manager =
        static_cast<AudioManager*>(Object::CreateInstanceOfClass(AudioManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    manager->ResetToDefaults();
    SetManagerByIndex(kAudioManagerSlot, manager);
    manager->AwakeFromLoad(0);
    MonoObject* report = CallProbe("AudioFilterEffectProbe", play, arguments);
    const std::string text = report == nullptr ? std::string() : ManagedStringToUtf8(reinterpret_cast<MonoString*>(report));
    for (int i = 0; i < 60; ++i)
        RunScriptApiFrame(1.0 / 60.0);
    CallProbe("AudioFilterEffectProbe", "Clear");
    RunScriptApiFrame(0.0);
    DeleteObject(manager);
    audiokit::SetOutputConfiguration(audiokit::OutputConfiguration());
    return text;
}

std::string CaptureTone(const std::string& path, float frequency, int kind)
{
    void* arguments[] = {&frequency, &kind};
    return Capture(path, "Play", arguments);
}

std::string CaptureBurst(const std::string& path, int kind)
{
    void* arguments[] = {&kind};
    return Capture(path, "PlayBurst", arguments);
}

double ToneRms(const std::string& path)
{
    const audiotest::Analysis analysis = audiotest::AnalyzeWav(path, 4096, 16384);
    return analysis.rms.empty() ? -1.0 : analysis.rms[0];
}
}  // namespace

TEST(AudioFilterScripts, LowAndHighPassFiltersSetByScriptShapeTheMixLikeTheirBiquads)
{
    audiotest::TemporaryFolder folder;
    struct Case
    {
        const char* type;
        int kind;
        float tone;
        double cutoff;
        const char* report;
    };
    const Case cases[] = {{"lowpass", 1, 5000.0f, 1000.0, "1000 1"}, {"highpass", 2, 1000.0f, 5000.0, "5000 1"}};
    for (const Case& c : cases)
    {
        const std::string dry = folder.File(std::string(c.type) + "-dry.wav");
        const std::string wet = folder.File(std::string(c.type) + "-wet.wav");
        EXPECT_EQ(CaptureTone(dry, c.tone, 0), "none");
        EXPECT_EQ(CaptureTone(wet, c.tone, c.kind), c.report);
        const double dryRms = ToneRms(dry);
        const double wetRms = ToneRms(wet);
        ASSERT_GT(dryRms, 0.3) << c.type;
        const double expected = audiotest::BiquadGain(c.type, c.cutoff, 1.0, c.tone, 44100.0);
        ASSERT_GT(expected, 0.0) << c.type;
        ASSERT_LT(expected, 0.5) << c.type;
        EXPECT_NEAR(wetRms / dryRms, expected, 0.05 * expected + 0.005) << c.type;
    }
}

TEST(AudioFilterScripts, EchoDistortionAndChorusSetByScriptShapeTheMixLikeTheirTextbookForms)
{
    audiotest::TemporaryFolder folder;
    const std::string dry = folder.File("burst-dry.wav");
    ASSERT_EQ(CaptureBurst(dry, 0), "none");
    struct Case
    {
        const char* type;
        int kind;
        const char* report;
        const char* values;  // the model's, as the script set them (distortion: level, burst amplitude)
    };
    const Case cases[] = {
        {"echo", 3, "200 0.5 1 0.6", "200,0.5,1,0.6"},
        {"distortion", 4, "0.5", "0.5,0.5"},
        {"chorus", 5, "1 0.3 0.2 0.1 40 0 0", "1,0.3,0.2,0.1,40"},
    };
    for (const Case& c : cases)
    {
        const std::string wet = folder.File(std::string(c.type) + "-wet.wav");
        EXPECT_EQ(CaptureBurst(wet, c.kind), c.report) << c.type;
        std::istringstream lines(
            audiotest::RunAudioReference("effect '" + dry + "' '" + wet + "' --type " + c.type + " --values " + c.values));
        std::map<std::string, double> measured;
        std::string key;
        double value = 0.0;
        while (lines >> key >> value)
            measured[key] = value;
        ASSERT_EQ(measured.count("error"), 1u) << c.type << ": python3 with numpy is needed for the reference";
        EXPECT_GT(measured["wet_rms"], 0.01) << c.type;
        // Within the capture's 16-bit rounding of the textbook form.
        EXPECT_LT(measured["error"], 0.01) << c.type << " wet " << measured["wet_rms"] << " model " << measured["model_rms"];
    }
}

// The reverb's decay time is the time its level takes to fall by 60 dB: the tail of a burst
// through a reverb of 0.8 s (no dry signal, no early reflections, no damping), measured by numpy.
TEST(AudioFilterScripts, AReverbSetByScriptDecaysSixtyDecibelsInItsDecayTime)
{
    audiotest::TemporaryFolder folder;
    const std::string wet = folder.File("reverb-wet.wav");
    EXPECT_EQ(CaptureBurst(wet, 6), "27 -10000 0.8 2");
    std::istringstream lines(audiotest::RunAudioReference("decay '" + wet + "' --from 100 --to 700"));
    std::string key;
    double slope = 0.0;
    ASSERT_TRUE(lines >> key >> slope) << "python3 with numpy is needed for the reference";
    EXPECT_NEAR(slope, -60.0 / 0.8, 0.05 * 60.0 / 0.8);
}
