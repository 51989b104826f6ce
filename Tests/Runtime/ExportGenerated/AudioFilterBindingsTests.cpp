// The filter components' and the reverb zone's properties set from scripts: what a setter stores,
// what the zone clamps, and a NaN refused before it reaches the field or the effect unit.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Platform/AudioKit/KitDSP.h"
#include "Runtime/Audio/AudioBuiltinFilters.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Puts an audio manager in place around the probe fixture, then keeps the native side of the
// object whose filters the scripts change.
class AudioFilterSetters : public ProbeScriptsTest
{
protected:
    AudioFilterSetters() : ProbeScriptsTest("AudioFilterSetterProbe") {}
    void SetUp() override
    {
        manager = static_cast<AudioManager*>(Object::CreateInstanceOfClass(AudioManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        manager->ResetToDefaults();
        SetManagerByIndex(kAudioManagerSlot, manager);
        manager->AwakeFromLoad(0);
        // The manager has to be in its slot before the base set-up and Make run, because Make
        // creates audio components. TearDown goes the other way round and deletes the manager
        // last.
        ProbeScriptsTest::SetUp();
        filtered = ManagedWrapperToNative<GameObject>(CallProbe("AudioFilterSetterProbe", "Make"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(filtered, nullptr);
    }
    void TearDown() override
    {
        ProbeScriptsTest::TearDown();
        DeleteObject(manager);
    }
    // Dereferences the lookup directly, so T must be a component that Make put on the object.
    template <class T>
    T& Filter() const
    {
        return *filtered->QueryComponent<T>();
    }
    AudioManager* manager = nullptr;
    // Not deleted by this class; it is valid from the end of SetUp until the base TearDown.
    GameObject* filtered = nullptr;
};
}  // namespace

TEST_F(AudioFilterSetters, FiltersStoreWhatTheyAreGivenAndTheZoneClamps)
{
    // A row gives the property, the value set, the value expected back and the expected message,
    // if any. Echo delay loses its fraction (123.9 reads 123), and a negative value or NaN reads
    // 0. The zone limits 0.5 to 0.3. Row order matters for the reverb filter: under preset 1 a
    // room of -500 still reads -1000, and only after preset 27 is the -500 kept.
    ExpectFloatSetters({
        {"AudioLowPassFilter.cutoffFrequency", 30000.0f, 30000.0f, nullptr},
        {"AudioEchoFilter.delay", 123.9f, 123.0f, nullptr},
        {"AudioEchoFilter.delay", -5.0f, 0.0f, nullptr},
        {"AudioEchoFilter.delay", std::nanf(""), 0.0f, nullptr},
        {"AudioChorusFilter.feedback", 0.7f, 0.0f, nullptr},
        {"AudioReverbZone.reverbPreset", 27.0f, 27.0f, nullptr},
        {"AudioReverbZone.room", 500.0f, 0.0f, nullptr},
        {"AudioReverbZone.reflectionsDelay", 0.05f, 0.05f, nullptr},
        {"AudioReverbZone.reflectionsDelay", 0.5f, 0.3f, nullptr},
        {"AudioReverbFilter.reverbPreset", 1.0f, 1.0f, nullptr},
        {"AudioReverbFilter.room", -500.0f, -1000.0f, nullptr},
        {"AudioReverbFilter.reverbPreset", 27.0f, 27.0f, nullptr},
        {"AudioReverbFilter.room", -500.0f, -500.0f, nullptr},
    });
    float room = 0.0f;
    ASSERT_NE(Filter<AudioReverbFilter>().GetDSPIfExists(), nullptr);
    // Parameter 1 is the room level, as in the table of the next test. Reading it from the unit
    // shows that the last row's -500 got past the component's own field.
    Filter<AudioReverbFilter>().GetDSPIfExists()->getParameter(1, &room);
    EXPECT_EQ(room, -500.0f);
    EXPECT_EQ(CallProbeString("AudioFilterSetterProbe", "FeedbackOfADestroyedChorus"), "0");
}

// The value each property holds before the NaN, and the unit's parameter it reaches (-1: none).
TEST_F(AudioFilterSetters, ANaNFromAScriptIsRefusedAndNeverReachesTheUnit)
{
    struct Case
    {
        // Used twice: as the first half of the property's name and to look up the component by
        // class.
        const char* className;
        const char* property;
        // The values in the table are exactly representable as floats, which allows the
        // comparisons below to be exact.
        float value;
        int parameter;
    };
    // Echo delay has no row here, because a NaN reads back as 0 there instead of leaving the old
    // value in place.
    const Case cases[] = {
        {"AudioLowPassFilter", "cutoffFrequency", 1000.0f, 0},
        {"AudioLowPassFilter", "lowpassResonaceQ", 2.0f, 1},
        {"AudioHighPassFilter", "cutoffFrequency", 3000.0f, 0},
        {"AudioHighPassFilter", "highpassResonaceQ", 3.0f, 1},
        {"AudioDistortionFilter", "distortionLevel", 0.25f, 0},
        {"AudioEchoFilter", "decayRatio", 0.25f, 1},
        {"AudioEchoFilter", "dryMix", 0.75f, 3},
        {"AudioEchoFilter", "wetMix", 0.5f, 4},
        {"AudioChorusFilter", "dryMix", 0.25f, 0},
        {"AudioChorusFilter", "wetMix1", 0.375f, 1},
        {"AudioChorusFilter", "wetMix2", 0.125f, 2},
        {"AudioChorusFilter", "wetMix3", 0.0625f, 3},
        {"AudioChorusFilter", "delay", 20.0f, 4},
        {"AudioChorusFilter", "rate", 2.0f, 5},
        {"AudioChorusFilter", "depth", 0.5f, 6},
        {"AudioReverbFilter", "dryLevel", -500.0f, 0},
        {"AudioReverbFilter", "room", -1000.0f, 1},
        {"AudioReverbFilter", "roomHF", -200.0f, 2},
        {"AudioReverbFilter", "roomRolloff", 5.0f, -1},
        {"AudioReverbFilter", "decayTime", 2.0f, 3},
        {"AudioReverbFilter", "decayHFRatio", 1.0f, 4},
        {"AudioReverbFilter", "reflectionsLevel", -300.0f, 5},
        {"AudioReverbFilter", "reflectionsDelay", 0.125f, 6},
        {"AudioReverbFilter", "reverbLevel", 100.0f, 7},
        {"AudioReverbFilter", "reverbDelay", 0.0625f, 8},
        {"AudioReverbFilter", "diffusion", 50.0f, 9},
        {"AudioReverbFilter", "density", 60.0f, 10},
        {"AudioReverbFilter", "hfReference", 4000.0f, 11},
        {"AudioReverbFilter", "roomLF", -100.0f, 12},
        {"AudioReverbFilter", "lFReference", 300.0f, 13},
        {"AudioReverbZone", "minDistance", 3.0f, -1},
        {"AudioReverbZone", "maxDistance", 20.0f, -1},
        {"AudioReverbZone", "decayTime", 2.0f, -1},
        {"AudioReverbZone", "decayHFRatio", 1.0f, -1},
        {"AudioReverbZone", "reflectionsDelay", 0.125f, -1},
        {"AudioReverbZone", "reverbDelay", 0.0625f, -1},
        {"AudioReverbZone", "HFReference", 4000.0f, -1},
        {"AudioReverbZone", "LFReference", 300.0f, -1},
        {"AudioReverbZone", "roomRolloffFactor", 5.0f, -1},
        {"AudioReverbZone", "diffusion", 50.0f, -1},
        {"AudioReverbZone", "density", 60.0f, -1},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.className) + "." + c.property;
        // The known value goes in first, so that a refused NaN can be told from a property that
        // merely shows its default. If this step fails, the later checks would mean nothing, hence
        // the ASSERT.
        ASSERT_EQ(SetFloat(name.c_str(), c.value), c.value) << name;
        const std::string message = "Attempt to set " + name + " to NaN value from script ignored!";
        // The row holds bare pointers into name and message, so both strings must outlive this
        // call.
        ExpectFloatSetters({{name.c_str(), std::nanf(""), c.value, message.c_str()}});
        if (c.parameter < 0)
            continue;
        // The component type changes from row to row, so it is found by class ID rather than
        // through Filter<T>, then cast to the common filter type that gives access to the unit.
        AudioFilter* filter = DynamicCastToAudioFilter(filtered->QueryComponentByClassID(Object::StringToClassID(c.className)));
        ASSERT_NE(filter, nullptr) << name;
        ASSERT_NE(filter->GetDSPIfExists(), nullptr) << name;
        float parameter = 0.0f;
        // Read after the NaN attempt, so it must still show the earlier value. A NaN that had
        // slipped through would fail the check below, since NaN equals nothing, not even itself.
        filter->GetDSPIfExists()->getParameter(c.parameter, &parameter);
        EXPECT_EQ(parameter, c.value) << name;
    }
}
