// Sources mixed through the manager's group tree into the WAV capture: level, pitch, start frame,
// scheduling, roll-off, 3D pan, Doppler, listener volume and pause.
#include <cmath>

#include "Platform/AudioKit/KitSystem.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

using namespace audiotest;

namespace
{
// Plays generated sine tones through sources, runs frames, and measures the finished capture by
// level, strongest frequency and first audible frame for each output channel. FinishCapture comes
// before every AnalyzeWav, whose numbers after the path are the first frame and the count of
// frames to look at. Clock values noted during a test serve as frame positions in the capture,
// which is how a measurement finds the part before, during or after a pause or a mute. Other tests
// need no sound and check the setters, the roll-off or the kit channel's values directly.
constexpr int kRate = 44100;
// The RMS of a sine is its amplitude over the square root of 2, here about 0.566 for tones made
// with amplitude 0.8.
const double kSineRms = 0.8 / std::sqrt(2.0);
}  // namespace

TEST_F(AudioTest, TwoDimensionalSourceIsMixedAtItsVolumeAndPitchFromThePlayFrame)
{
    AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "tone.wav", 440.0f, kRate, 3.0f, 0.8f));
    GameObject& object = Make("source", {"AudioSource"});
    AudioSource& source = Get<AudioSource>(object);
    source.SetAudioClip(&clip);
    source.SetVolume(0.5f);
    // These frames move the clock off 0, so that the start found in the capture can be told from
    // the capture's own beginning.
    for (int i = 0; i < 10; ++i)
        Frame();
    const uint64_t playClock = DSPClock();
    ASSERT_GT(playClock, 0u);
    source.Play(0.0);
    EXPECT_TRUE(source.IsPlaying());
    for (int i = 0; i < 60; ++i)
        Frame();
    FinishCapture();
    // The window opens 1024 frames after Play, which keeps the silence before the tone out of the
    // level.
    const Analysis analysis = AnalyzeWav(CapturePath(), long(playClock) + 1024, 20000);
    ASSERT_EQ(analysis.rms.size(), 2u);
    // Half of 0.566 is about 0.283, the same on both sides since the source is not panned.
    EXPECT_NEAR(analysis.rms[0], kSineRms * 0.5, 0.005);
    EXPECT_NEAR(analysis.rms[1], kSineRms * 0.5, 0.005);
    EXPECT_NEAR(analysis.peakHz[0], 440.0, analysis.binHz);
    // The sine starts with 0: the first audible frame is the one after the clock of Play, as
    // late in the capture as the master stage holds the mix back.
    EXPECT_EQ(AnalyzeWav(CapturePath()).firstFrame[0], long(playClock) + 1 + OutputLatency());
}

TEST_F(AudioTest, PitchScalesTheClipsFrequency)
{
    // The file has a rate of 22050 Hz, half the output's, so that the pitch of 2 below brings the
    // channel to exactly 44100 Hz.
    AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "tone.wav", 440.0f, 22050, 3.0f, 0.8f));
    AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}));
    source.SetAudioClip(&clip);
    source.Play(0.0);
    // Set after Play, so the new pitch has to reach a channel that is already playing.
    source.SetPitch(2.0f);
    float frequency = 0.0f;
    source.GetChannel().getFrequency(&frequency);
    EXPECT_EQ(frequency, 44100.0f);
    for (int i = 0; i < 30; ++i)
        Frame();
    FinishCapture();
    const Analysis analysis = AnalyzeWav(CapturePath(), 2048, 16384);
    // Twice the 440 Hz of the file, to within one bin of the analysis.
    EXPECT_NEAR(analysis.peakHz[0], 880.0, analysis.binHz);
    // An infinite or NaN pitch is ignored, not clamped: the 2 set earlier stays.
    source.SetPitch(INFINITY);
    source.SetPitch(NAN);
    EXPECT_EQ(source.GetPitch(), 2.0f);
}

TEST_F(AudioTest, DelayedAndScheduledStartsFollowTheClockRule)
{
    struct Case
    {
        double time;  // the argument of Play
        bool relative;
        double seconds;
    };
    // A negative time is a delay counted from the clock at the next update, a positive one a point
    // on the clock itself. With the clock at C, -0.5 starts the tone at C + 22050, while 1.0
    // starts it at 44100 whatever C is.
    const Case cases[] = {{-0.5, true, 0.5}, {1.0, false, 1.0}};
    for (const Case& c : cases)
    {
        StartAudio();
        AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "tone.wav", 440.0f, kRate, 1.0f, 0.8f));
        AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}));
        source.SetAudioClip(&clip);
        // Moves the clock on before Play, without which the relative and the absolute start would
        // be counted from the same point.
        Frame();
        source.Play(c.time);
        // The start delay is set by the next update, from the clock as it stands then.
        const uint64_t clockAtUpdate = DSPClock();
        Frame();
        for (int i = 0; i < 120; ++i)
            Frame();
        FinishCapture();
        const uint64_t expected = (c.relative ? clockAtUpdate : 0) + uint64_t(c.seconds * kRate);
        EXPECT_EQ(AnalyzeWav(CapturePath()).firstFrame[0], long(expected) + 1 + OutputLatency()) << c.time;
        // The source is the last object made; it is removed so that the next round hears only its
        // own.
        DestroyObjectImmediate(objects.back());
        objects.pop_back();
    }
}

// The setters keep their ranges, a NaN taking the lower bound; a file's values are kept the same
// way by the consistency check, a NaN pitch taking its default.
TEST_F(AudioTest, SettersAndTheCheckKeepTheRangesAndANaNTakesTheLowerBound)
{
    AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}));
    const float nan = std::nanf("");
    struct Case
    {
        const char* name;
        void (AudioSource::*set)(float);
        float (AudioSource::*get)() const;
        float value;
        float expected;
    };
    // The rows run in order on one source and build on each other: the minimum distance of 4 is
    // what later raises a maximum of 2, or a NaN, to 4.
    const Case cases[] = {
        {"volume", &AudioSource::SetVolume, &AudioSource::GetVolume, 1.5f, 1.0f},
        {"volume", &AudioSource::SetVolume, &AudioSource::GetVolume, nan, 0.0f},
        {"pan", &AudioSource::SetPan, &AudioSource::GetPan, -2.0f, -1.0f},
        {"pan", &AudioSource::SetPan, &AudioSource::GetPan, nan, -1.0f},
        {"Doppler level", &AudioSource::SetDopplerLevel, &AudioSource::GetDopplerLevel, 9.0f, 5.0f},
        {"Doppler level", &AudioSource::SetDopplerLevel, &AudioSource::GetDopplerLevel, nan, 0.0f},
        {"pan level", &AudioSource::SetPanLevel, &AudioSource::GetPanLevel, nan, 0.0f},
        {"spread", &AudioSource::SetSpread, &AudioSource::GetSpread, 720.0f, 360.0f},
        {"spread", &AudioSource::SetSpread, &AudioSource::GetSpread, nan, 0.0f},
        {"min distance", &AudioSource::SetMinDistance, &AudioSource::GetMinDistance, nan, 0.0f},
        {"min distance", &AudioSource::SetMinDistance, &AudioSource::GetMinDistance, 4.0f, 4.0f},
        {"max distance", &AudioSource::SetMaxDistance, &AudioSource::GetMaxDistance, 2.0f, 4.0f},
        {"max distance", &AudioSource::SetMaxDistance, &AudioSource::GetMaxDistance, nan, 4.0f},
    };
    for (const Case& c : cases)
    {
        (source.*c.set)(c.value);
        EXPECT_EQ((source.*c.get)(), c.expected) << c.name << " " << c.value;
    }
    // Setting the spread leaves its curve with a single key, so it is constant over distance.
    EXPECT_EQ(source.GetSpreadCurve().GetKeyCount(), 1);
    // The priority is kept within 0 and 255.
    source.SetPriority(300);
    EXPECT_EQ(source.GetPriority(), 255);
    source.SetPriority(-5);
    EXPECT_EQ(source.GetPriority(), 0);

    // After the check the maximum lies past the minimum.
    source.CheckConsistency();
    // The setter lets the maximum equal the minimum, but the check puts it 0.000001 above. Floats
    // near 4 lie about 0.0000005 apart, so the sum is still a different number from 4.
    EXPECT_EQ(source.GetMaxDistance(), 4.0f + 0.000001f);
    source.SetMinDistance(nan);
    source.SetMaxDistance(nan);
    source.CheckConsistency();
    EXPECT_EQ(source.GetMinDistance(), 0.0f);
    EXPECT_EQ(source.GetMaxDistance(), 0.000001f);
    // The NaN is written into the curve's key, past SetPanLevel, so only the check can replace it.
    Keyframe key = source.GetPanLevelCurve().GetKey(0);
    key.value = nan;
    source.GetPanLevelCurve().MoveKey(0, key);
    source.CheckConsistency();
    EXPECT_EQ(source.GetPanLevel(), 0.0f);
}

// Without a clip only a script filter first on the game object plays: a built-in filter there is
// named in a warning, and no filter at all plays nothing without a word.
TEST_F(AudioTest, ASourceWithoutAClipPlaysNothingButAScriptFilter)
{
    AudioSource& bare = Get<AudioSource>(Make("bare", {"AudioSource"}));
    AudioSource& filtered = Get<AudioSource>(Make("filtered", {"AudioSource", "AudioLowPassFilter"}));
    // Capturing starts after the objects are made, so the counts below cover the calls of Play
    // alone.
    TestLogCapture log;
    bare.Play(0.0);
    EXPECT_FALSE(bare.GetChannel());
    EXPECT_EQ(log.Size(), 0u);
    filtered.Play(0.0);
    // The filter on the object doesn't help: no channel is made, and the warning names the game
    // object.
    EXPECT_FALSE(filtered.GetChannel());
    EXPECT_EQ(log.Count("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (filtered)."), 1);
    EXPECT_EQ(log.Size(), 1u);
}

TEST_F(AudioTest, RolloffFollowsItsModesFormula)
{
    AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}));
    struct Case
    {
        int mode;
        float minimum;
        float maximum;
        float scale;
        float distance;
        float expected;
    };
    // Mode 0 is minimum / (minimum + scale x (distance - minimum)): at 10 units 1 / (1 + 9) = 0.1,
    // and with scale 2 it is 1 / (1 + 18) = 1/19. Mode 1 falls in a straight line, (11 - 6) / (11
    // - 1) = 0.5, and mode 2 gives 0.5 at 250 of 500. Equal distances in mode 1, two zero
    // distances in mode 2 and the unknown mode 7 all give full level.
    const Case cases[] = {
        {0, 1.0f, 500.0f, 1.0f, 0.5f, 1.0f},    {0, 1.0f, 500.0f, 1.0f, 10.0f, 0.1f},   {0, 1.0f, 500.0f, 2.0f, 10.0f, 1.0f / 19.0f},
        {1, 1.0f, 11.0f, 1.0f, 6.0f, 0.5f},     {1, 1.0f, 11.0f, 1.0f, 20.0f, 0.0f},   {1, 5.0f, 5.0f, 1.0f, 3.0f, 1.0f},
        {2, 1.0f, 500.0f, 1.0f, 0.0f, 1.0f},    {2, 1.0f, 500.0f, 1.0f, 500.0f, 0.0f}, {2, 1.0f, 500.0f, 1.0f, 250.0f, 0.5f},
        {2, 0.0f, 0.0f, 1.0f, 3.0f, 1.0f},      {7, 1.0f, 500.0f, 1.0f, 100.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        manager->SetRolloffScaleForTesting(c.scale);
        source.SetRolloffMode(c.mode);
        // The minimum goes first because SetMaxDistance won't go below the minimum in force; the
        // other way round, a minimum left by the row before could raise this row's maximum.
        source.SetMinDistance(c.minimum);
        source.SetMaxDistance(c.maximum);
        EXPECT_NEAR(source.EvaluateRolloff(c.distance), c.expected, 1e-5) << c.mode << " " << c.distance << " " << c.scale;
    }
}

TEST_F(AudioTest, ThreeDimensionalSourceIsAttenuatedAndPannedFromTheListener)
{
    AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "tone.wav", 440.0f, kRate, 3.0f, 0.8f), true);
    Make("listener", {"AudioListener"});
    // Ten units to the listener's right: logarithmic roll-off with minimum 1 gives 0.1.
    AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}, Vector3f(10.0f, 0.0f, 0.0f)));
    source.SetAudioClip(&clip);
    // The Doppler level is 0, leaving distance and direction as the things under test.
    source.SetDopplerLevel(0.0f);
    source.Play(0.0);
    for (int i = 0; i < 60; ++i)
        Frame();
    FinishCapture();
    const Analysis analysis = AnalyzeWav(CapturePath(), 8192, 16384);
    EXPECT_NEAR(analysis.rms[0], 0.0, 0.001);
    // All of the sound is on the right, at 0.566 x 0.1, or about 0.057.
    EXPECT_NEAR(analysis.rms[1], kSineRms * 0.1, 0.003);
}

TEST_F(AudioTest, ListenerOrientationDecidesThePanSide)
{
    AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "tone.wav", 440.0f, kRate, 3.0f, 0.8f), true);
    GameObject& listener = Make("listener", {"AudioListener"});
    // Turned to face -z, the listener has the source at +x on its left.
    listener.GetTransformPtr()->SetRotation(EulerToQuaternion(Vector3f(0.0f, float(M_PI), 0.0f)));
    AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}, Vector3f(1.0f, 0.0f, 0.0f)));
    source.SetAudioClip(&clip);
    source.Play(0.0);
    for (int i = 0; i < 60; ++i)
        Frame();
    FinishCapture();
    const Analysis analysis = AnalyzeWav(CapturePath(), 8192, 16384);
    // One unit away the roll-off takes nothing off, so the left side has the full 0.566.
    EXPECT_NEAR(analysis.rms[0], kSineRms, 0.01);
    EXPECT_NEAR(analysis.rms[1], 0.0, 0.01);
}

TEST_F(AudioTest, ApproachingSourceIsRaisedByDoppler)
{
    AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "tone.wav", 440.0f, kRate, 4.0f, 0.8f), true);
    Make("listener", {"AudioListener"});
    GameObject& object = Make("source", {"AudioSource"}, Vector3f(0.0f, 0.0f, 100.0f));
    AudioSource& source = Get<AudioSource>(object);
    source.SetAudioClip(&clip);
    // With a minimum of 1000 the source, never more than 100 units away, stays at full level, and
    // its approach changes the frequency but not the loudness.
    source.SetMinDistance(1000.0f);
    source.SetMaxDistance(2000.0f);
    source.Play(0.0);
    // 34 units a second toward the listener: 440 x 340 / (340 - 34) Hz.
    const double speed = 34.0;
    for (int i = 0; i < 90; ++i)
    {
        // Each frame brings the source 34 / 60, about 0.57 units, nearer: from 100 down to 49
        // after 90 frames.
        object.GetTransformPtr()->SetPosition(Vector3f(0.0f, 0.0f, float(100.0 - speed * (i + 1) / 60.0)));
        Frame();
    }
    FinishCapture();
    const Analysis analysis = AnalyzeWav(CapturePath(), 22050, 32768);
    // The formula gives about 488.9 Hz against the 440 of the file; the measured peak may be two
    // bins off.
    EXPECT_NEAR(analysis.peakHz[0], 440.0 * 340.0 / (340.0 - speed), 2.0 * analysis.binHz);
}

TEST_F(AudioTest, MovementBecomesAVelocityByTheFramesInverseStep)
{
    // A frame of 1/50 s gives 50 times the movement; at the minimum step (10 microseconds, whatever
    // shorter time passed) the inverse step is 1, not 100,000.
    struct Case
    {
        double seconds;
        float expectedZ;
    };
    // Each round moves both objects by 0.5 along z. At 1/50 s that is a velocity of 25; at 0.00001
    // s, and at the shorter 0.000001 s, it stays 0.5.
    const Case cases[] = {{1.0 / 50.0, 0.5f * 50.0f}, {0.000001, 0.5f}, {0.00001, 0.5f}};
    AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "tone.wav", 440.0f, kRate, 3.0f, 0.8f), true);
    GameObject& listenerObject = Make("listener", {"AudioListener"});
    GameObject& sourceObject = Make("source", {"AudioSource"}, Vector3f(0.0f, 0.0f, 5.0f));
    AudioSource& source = Get<AudioSource>(sourceObject);
    source.SetAudioClip(&clip);
    // Looping keeps the channel alive through all the rounds, since its velocity is read in each.
    source.SetLoop(true);
    source.Play(0.0);
    // One frame passes before anything moves, so that the first round measures its own 0.5 units
    // from a settled position.
    Frame();
    for (const Case& c : cases)
    {
        Transform& listenerTransform = *listenerObject.GetTransformPtr();
        listenerTransform.SetPosition(listenerTransform.GetPosition() + Vector3f(0.0f, 0.0f, 0.5f));
        Transform& sourceTransform = *sourceObject.GetTransformPtr();
        sourceTransform.SetPosition(sourceTransform.GetPosition() + Vector3f(0.0f, 0.0f, 0.5f));
        Frame(c.seconds);
        audiokit::Vector listenerVelocity{};
        ASSERT_EQ(manager->GetFMODSystem()->get3DListenerAttributes(0, nullptr, &listenerVelocity, nullptr, nullptr), 0);
        // The tolerance is a thousandth of the expected value: 0.025 for 25 and 0.0005 for 0.5.
        EXPECT_NEAR(listenerVelocity.z, c.expectedZ, 1e-3f * c.expectedZ) << c.seconds;
        EXPECT_EQ(listenerVelocity.x, 0.0f);
        audiokit::Vector sourceVelocity{};
        ASSERT_EQ(source.GetChannel().get3DAttributes(nullptr, &sourceVelocity), 0);
        EXPECT_NEAR(sourceVelocity.z, c.expectedZ, 1e-3f * c.expectedZ) << c.seconds;
    }
}

TEST_F(AudioTest, ListenerVolumeAndPauseApplyToTheMix)
{
    AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "tone.wav", 440.0f, kRate, 4.0f, 0.8f));
    AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}));
    source.SetAudioClip(&clip);
    source.SetLoop(true);
    manager->SetVolume(0.5f);
    EXPECT_EQ(manager->GetVolume(), 0.5f);
    source.Play(0.0);
    for (int i = 0; i < 30; ++i)
        Frame();
    // The clock is noted at both ends of the pause; it gives the pause's length and also its place
    // in the capture.
    const uint64_t pausedAt = DSPClock();
    manager->SetPause(true);
    EXPECT_FALSE(source.IsPlaying());
    const double pausedTime = manager->GetDSPTime();
    for (int i = 0; i < 30; ++i)
        Frame();
    // The manager's time stands still during the pause although frames go by and the kit's clock
    // runs on.
    EXPECT_EQ(manager->GetDSPTime(), pausedTime);
    const uint64_t resumedAt = DSPClock();
    manager->SetPause(false);
    // The ticks are the clock's advance between the two calls of SetPause; taking them off is what
    // lets the time go on from where it stopped.
    EXPECT_EQ(manager->GetPauseTicks(), resumedAt - pausedAt);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(manager->GetDSPTime(), pausedTime, 1e-9);
    for (int i = 0; i < 30; ++i)
        Frame();
    FinishCapture();
    EXPECT_NEAR(AnalyzeWav(CapturePath(), 4096, 8192).rms[0], kSineRms * 0.5, 0.005);
    // The window starts 1024 frames into the pause and is 2048 shorter than it, which leaves 1024
    // frames free at each end for the change to reach the capture.
    EXPECT_NEAR(AnalyzeWav(CapturePath(), long(pausedAt) + 1024, long(resumedAt - pausedAt) - 2048).rms[0], 0.0, 1e-6);
    EXPECT_NEAR(AnalyzeWav(CapturePath(), long(resumedAt) + 1024, 8192).rms[0], kSineRms * 0.5, 0.005);
}

TEST_F(AudioTest, DisabledSourcesAndDisabledAudioDoNotPlay)
{
    AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "tone.wav", 440.0f, kRate, 1.0f));
    AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}));
    source.SetAudioClip(&clip);
    source.SetEnabled(false);
    {
        TestLogCapture log;
        source.Play(0.0);
        source.PlayOneShot(clip, 1.0f);
        // Play and PlayOneShot each give the warning, hence 2.
        EXPECT_EQ(log.Count("Can not play a disabled audio source"), 2);
    }
    EXPECT_FALSE(source.GetChannel());
    EXPECT_TRUE(source.GetOneShots().empty());
    // Enabling plays on awake.
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    // The source is stopped first, so that a channel found below could only come from the new
    // Play.
    source.Stop(true);
    manager->SetDisableAudio(true);
    TestLogCapture log;
    source.Play(0.0);
    source.PlayOneShot(clip, 1.0f);
    EXPECT_FALSE(source.GetChannel());
    EXPECT_TRUE(source.GetOneShots().empty());
    EXPECT_EQ(log.Size(), 0u) << "audio switched off is no fault of the source";
}

TEST_F(AudioTest, OneShotsPlayBesideTheMainChannelAndEndedOnesAreDropped)
{
    AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "short.wav", 440.0f, kRate, 0.1f));
    AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}));
    // The source has no clip of its own: a one-shot plays the clip it is handed.
    source.PlayOneShot(clip, 0.5f);
    source.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(source.GetOneShots().size(), 2u);
    // The clip lasts 0.1 s, so both one-shots end during these frames, and the updates take them
    // off the list.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_TRUE(source.GetOneShots().empty());
}

TEST_F(AudioTest, PanAndMuteReachTheMainChannelAndEveryOneShot)
{
    AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "tone.wav", 440.0f, kRate, 3.0f, 0.4f));
    AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}));
    source.SetAudioClip(&clip);
    source.Play(0.0);
    source.PlayOneShot(clip, 1.0f);
    source.PlayOneShot(clip, 1.0f);
    ASSERT_EQ(source.GetOneShots().size(), 2u);
    // The pan is set once all three channels play, so it has to reach each of them and not just
    // later ones.
    source.SetPan(-1.0f);
    for (int i = 0; i < 30; ++i)
        Frame();
    // Marks where in the capture the muted part begins.
    const uint64_t muteClock = DSPClock();
    source.SetMute(true);
    for (int i = 0; i < 30; ++i)
        Frame();
    FinishCapture();
    const Analysis panned = AnalyzeWav(CapturePath(), 4096, 8192);
    ASSERT_EQ(panned.rms.size(), 2u);
    EXPECT_GT(panned.rms[0], 0.1);
    EXPECT_LT(panned.rms[1], 0.001) << "all three channels hard left";
    // Starts 4096 frames after the mute, past any sound that was still on its way to the capture.
    const Analysis muted = AnalyzeWav(CapturePath(), long(muteClock) + 4096, 8192);
    EXPECT_LT(muted.rms[0], 0.001);
    EXPECT_LT(muted.rms[1], 0.001);
}
