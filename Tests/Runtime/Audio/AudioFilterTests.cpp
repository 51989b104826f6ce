// The built-in filters' and the reverb zone's consistency checks: values outside a range take its
// nearer bound, and a NaN (from a file) takes the lower one instead of passing through.
#include <cmath>
#include <tuple>

#include "Runtime/Audio/AudioBuiltinFilters.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

// Puts an out-of-range number or a NaN into a component's field, runs that component's
// CheckConsistency and compares the result exactly with the expected bound. Most rows write
// straight to public float fields, past the setters, as loaded data would. The low-pass filter
// goes through its setters before the check, the echo's delay has a case of its own because it is
// an integer, and the zone's distances are bounded by their setters with no check at all. All
// cases share one set of components, so a value left by one row stays in place for the rows after
// it.
TEST_F(AudioTest, FilterFieldsAreKeptInTheirRangesAndANaNTakesTheLowerBound)
{
    GameObject& filtered = Make("filters", {"AudioSource", "AudioLowPassFilter", "AudioHighPassFilter", "AudioEchoFilter",
                                            "AudioDistortionFilter", "AudioChorusFilter", "AudioReverbFilter"});
    AudioLowPassFilter& lowPass = Get<AudioLowPassFilter>(filtered);
    AudioHighPassFilter& highPass = Get<AudioHighPassFilter>(filtered);
    AudioEchoFilter& echo = Get<AudioEchoFilter>(filtered);
    AudioDistortionFilter& distortion = Get<AudioDistortionFilter>(filtered);
    AudioChorusFilter& chorus = Get<AudioChorusFilter>(filtered);
    AudioReverbFilter& reverb = Get<AudioReverbFilter>(filtered);
    AudioReverbZone& zone = Get<AudioReverbZone>(Make("zone", {"AudioReverbZone"}));
    // Preset 27 is the user preset, under which the zone's own fields count; a new zone starts on
    // preset 1, whose values come from a table.
    zone.SetReverbPreset(27);
    const float nan = std::nanf("");
    // The component is held as its Behaviour base, which is enough to call CheckConsistency, while
    // the field is a separate pointer for the raw write and the read back. The two must belong to
    // the same object, or the row would check a field that nobody corrects.
    struct Case
    {
        const char* name;
        Behaviour& component;
        float* field;
        float value;
        float expected;
    };
    // The lower bound differs from field to field, so a NaN doesn't simply become 0: it is 10 for
    // the cutoff, 1 for the resonance, 0.1 for the decay time and -10000 for the room level. The
    // same quantity can differ by component too: the HF reference starts at 20 in the filter and
    // at 1000 in the zone.
    const Case cases[] = {
        {"high-pass cutoff", highPass, &highPass.m_CutoffFrequency, nan, 10.0f},
        {"high-pass cutoff", highPass, &highPass.m_CutoffFrequency, 30000.0f, 22000.0f},
        {"high-pass resonance", highPass, &highPass.m_HighpassResonanceQ, nan, 1.0f},
        {"echo decay", echo, &echo.m_DecayRatio, nan, 0.0f},
        {"echo wet", echo, &echo.m_WetMix, nan, 0.0f},
        {"echo dry", echo, &echo.m_DryMix, nan, 0.0f},
        {"echo dry", echo, &echo.m_DryMix, 2.0f, 1.0f},
        {"distortion", distortion, &distortion.m_DistortionLevel, nan, 0.0f},
        {"chorus dry", chorus, &chorus.m_DryMix, nan, 0.0f},
        {"chorus tap 1", chorus, &chorus.m_WetMix1, nan, 0.0f},
        {"chorus tap 2", chorus, &chorus.m_WetMix2, nan, 0.0f},
        {"chorus tap 3", chorus, &chorus.m_WetMix3, nan, 0.0f},
        {"chorus delay", chorus, &chorus.m_Delay, nan, 0.1f},
        {"chorus rate", chorus, &chorus.m_Rate, nan, 0.0f},
        {"chorus rate", chorus, &chorus.m_Rate, 50.0f, 20.0f},
        {"chorus depth", chorus, &chorus.m_Depth, nan, 0.0f},
        {"reverb dry", reverb, &reverb.m_DryLevel, nan, -10000.0f},
        {"reverb room", reverb, &reverb.m_Room, nan, -10000.0f},
        {"reverb room HF", reverb, &reverb.m_RoomHF, nan, -10000.0f},
        {"reverb room roll-off", reverb, &reverb.m_RoomRolloff, nan, 0.0f},
        {"reverb room roll-off", reverb, &reverb.m_RoomRolloff, 20.0f, 10.0f},
        {"reverb decay", reverb, &reverb.m_DecayTime, nan, 0.1f},
        {"reverb decay HF", reverb, &reverb.m_DecayHFRatio, nan, 0.1f},
        {"reverb reflections", reverb, &reverb.m_ReflectionsLevel, nan, -10000.0f},
        {"reverb level", reverb, &reverb.m_ReverbLevel, nan, -10000.0f},
        {"reverb delay", reverb, &reverb.m_ReverbDelay, nan, 0.0f},
        {"reverb diffusion", reverb, &reverb.m_Diffusion, nan, 0.0f},
        {"reverb density", reverb, &reverb.m_Density, nan, 0.0f},
        {"reverb HF reference", reverb, &reverb.m_HFReference, nan, 20.0f},
        {"reverb room LF", reverb, &reverb.m_RoomLF, nan, -10000.0f},
        {"reverb LF reference", reverb, &reverb.m_LFReference, nan, 20.0f},
        {"zone decay", zone, &zone.m_DecayTime, nan, 0.1f},
        {"zone decay HF", zone, &zone.m_DecayHFRatio, nan, 0.1f},
        {"zone reflections delay", zone, &zone.m_ReflectionsDelay, nan, 0.0f},
        {"zone reverb delay", zone, &zone.m_ReverbDelay, nan, 0.0f},
        {"zone HF reference", zone, &zone.m_HFReference, nan, 1000.0f},
        {"zone room roll-off", zone, &zone.m_RoomRolloffFactor, nan, 0.0f},
        {"zone diffusion", zone, &zone.m_Diffusion, nan, 0.0f},
        {"zone density", zone, &zone.m_Density, nan, 0.0f},
        {"zone LF reference", zone, &zone.m_LFReference, nan, 20.0f},
    };
    for (const Case& c : cases)
    {
        *c.field = c.value;
        c.component.CheckConsistency();
        // A NaN equals nothing, not even itself, so one that got through the check would fail
        // here.
        EXPECT_EQ(*c.field, c.expected) << c.name << " " << c.value;
    }

    // value, cutoff and resonance after the check.
    const std::tuple<float, float, float> lowPassCases[] = {{nan, 10.0f, 1.0f}, {30000.0f, 22000.0f, 10.0f}, {5.0f, 10.0f, 5.0f}};
    // One value feeds both setters, so each row tries two ranges. 30000 lies above both and gives
    // 22000 and 10; 5 is below the cutoff's bound of 10 but inside the resonance's range, so it
    // gives 10 and 5.
    for (const auto& [value, cutoff, resonance] : lowPassCases)
    {
        lowPass.SetCutoffFrequency(value);
        lowPass.SetLowpassResonanceQ(value);
        lowPass.CheckConsistency();
        EXPECT_EQ(lowPass.GetCutoffFrequency(), cutoff) << value;
        EXPECT_EQ(lowPass.GetLowpassResonanceQ(), resonance) << value;
    }

    // The echo's delay is an unsigned field: 7 stays 7 until the check, which makes it 10.
    echo.m_Delay = 7;
    EXPECT_EQ(echo.m_Delay, 7u);
    echo.CheckConsistency();
    EXPECT_EQ(echo.m_Delay, 10u);

    // The zone's distances, a NaN taking the lower bound: 0, then the minimum.
    for (const auto& [minimum, maximum, expectedMinimum, expectedMaximum] :
         {std::tuple{nan, 5.0f, 0.0f, 5.0f}, std::tuple{4.0f, nan, 4.0f, 4.0f}, std::tuple{-5.0f, 3.0f, 0.0f, 3.0f}})
    {
        zone.SetMinDistance(minimum);
        // The minimum is set first because it is the maximum's lower bound: after a minimum of 4,
        // a NaN maximum becomes 4, not 0.
        zone.SetMaxDistance(maximum);
        EXPECT_EQ(zone.GetMinDistance(), expectedMinimum) << minimum;
        EXPECT_EQ(zone.GetMaxDistance(), expectedMaximum) << maximum;
    }
}
