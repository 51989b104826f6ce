// The manager's settings, speaker modes, kit restart and error texts.
#include <cmath>

#include "Platform/AudioKit/KitSystem.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

using namespace audiotest;

// Checks the manager through its getters and, where it matters, through the kit objects behind it:
// the system, the channel groups and a source's channel. The scheduling tests play a source, run
// frames so that the update can set the channel's start delay, and read that delay back as the two
// 32-bit halves of a 64-bit count of samples. Pauses add their length to such starts, and the
// manager tells the sum of them as its pause ticks. The last test compares the manager's stored
// error with the one the kit gives when called directly.
TEST_F(AudioTest, ManagerStartsWithTheDefaultSettings)
{
    EXPECT_EQ(manager->GetVolume(), 1.0f);
    EXPECT_EQ(manager->GetRolloffScale(), 1.0f);
    EXPECT_EQ(manager->GetSpeedOfSound(), 347.0f);
    EXPECT_EQ(manager->GetDopplerFactor(), 1.0f);
    EXPECT_EQ(manager->GetSpeakerMode(), 2);
    EXPECT_EQ(manager->GetDSPBufferSize(), 0);
    EXPECT_FALSE(manager->IsAudioDisabled());
    ASSERT_NE(manager->GetFMODSystem(), nullptr);
    std::string name;
    manager->GetChannelGroup_FX_UseVolume()->getName(&name);
    EXPECT_EQ(name, "FX_UseVol");
    audiokit::ChannelGroup* parent = nullptr;
    manager->GetChannelGroup_FX_UseVolume()->getParentGroup(&parent);
    // The group FX_UseVol hangs below the FX group that ignores the volume, while the NoFX group
    // that ignores it hangs straight below the master.
    EXPECT_EQ(parent, manager->GetChannelGroup_FX_IgnoreVolume());
    manager->GetChannelGroup_NoFX_IgnoreVolume()->getParentGroup(&parent);
    EXPECT_EQ(parent, manager->GetMasterGroup());
}

TEST_F(AudioTest, RequestedSpeakerModeIsKeptWhenTheDriverHasLess)
{
    // The manager goes on naming the requested mode 6, while its caps and the kit's own system
    // tell the 2 that is really in use.
    manager->SetSpeakerMode(6);
    EXPECT_EQ(manager->GetSpeakerMode(), 6);
    EXPECT_EQ(manager->GetActiveSpeakerMode(), 6);
    EXPECT_EQ(manager->GetSpeakerModeCaps(), 2);
    int speakerMode = 0;
    manager->GetFMODSystem()->getSpeakerMode(&speakerMode);
    EXPECT_EQ(speakerMode, 2);
}

TEST_F(AudioTest, RestartRebuildsEveryClipsSound)
{
    // A stream clip keeps its bytes, so the restart can make its sound again.
    const std::string wav = MakeSineWav(folder.Path(), "tone.wav", 440.0f, 44100, 0.5f);
    // The encoding is done by the external oggenc command, so the test stops here if the command
    // fails.
    ASSERT_TRUE(RunCommand("oggenc -Q '" + wav + "' -o '" + folder.File("tone.ogg") + "'"));
    const std::vector<unsigned char> bytes = ReadFileBytes(folder.File("tone.ogg"));
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateInstanceOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
    clips.push_back(clip);
    ASSERT_TRUE(clip->InitFromMemory(bytes.data(), bytes.size(), false, false, 1, false, 14, 2));
    EXPECT_TRUE(clip->IsStreamedSound());
    EXPECT_TRUE(clip->HasAudioData());
    AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}));
    source.SetAudioClip(clip);
    // Half a second at 44100 Hz is 22050 samples; the count is kept to compare with the rebuilt
    // sound.
    const unsigned samples = clip->GetSampleCount();
    ASSERT_EQ(samples, 22050u);
    // The source already holds the clip at this point, so the Play below has to work with the
    // sound made by the restart.
    manager->ReloadFMOD();
    EXPECT_NE(clip->GetSound(), nullptr);
    EXPECT_EQ(clip->GetSampleCount(), samples);
    source.Play(0.0);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, ScheduledTimesMoveOnByTheLengthOfAPause)
{
    AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "tone.wav", 440.0f, 44100, 1.0f));
    AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}));
    source.SetAudioClip(&clip);
    source.Play(0.0);
    // The update after Play sets the channel's start delay, so it runs before the scheduled time
    // is given.
    Frame();
    source.SetScheduledStartTime(10.0);
    unsigned high = 0;
    unsigned low = 0;
    source.GetChannel().getDelay(audiokit::kDelayDSPClockStart, &high, &low);
    // 10 s at 44100 samples a second; the number fits the low half, so the high one isn't
    // compared.
    EXPECT_EQ(low, 441000u);
    manager->SetPause(true);
    for (int i = 0; i < 20; ++i)
        Frame();
    const uint64_t pausedFor = DSPClock();
    manager->SetPause(false);
    source.GetChannel().getDelay(audiokit::kDelayDSPClockStart, &high, &low);
    EXPECT_GT(manager->GetPauseTicks(), 0u);
    // If the pause lasted N samples, the start moves from 441000 to 441000 + N and so stays as far
    // off as it was when the pause began.
    EXPECT_EQ(low, 441000u + manager->GetPauseTicks());
    (void)pausedFor;
}

// Times from scripts that are negative, no number or past the clock's range: the scheduled time
// is the clock's start (or its end), the play position the clip's start.
TEST_F(AudioTest, ScheduledTimesAndPositionsOutOfRangeAreTheirBounds)
{
    AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "tone.wav", 440.0f, 44100, 1.0f));
    AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}));
    source.SetAudioClip(&clip);
    source.Play(0.0);
    Frame();
    struct Case
    {
        double start;
        uint64_t delay;
    };
    const Case cases[] = {{-5.0, 0}, {std::nan(""), 0}, {1e300, UINT64_MAX}};
    for (const Case& c : cases)
    {
        source.SetScheduledStartTime(c.start);
        unsigned high = 0;
        unsigned low = 0;
        source.GetChannel().getDelay(audiokit::kDelayDSPClockStart, &high, &low);
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined. This test must not pause the manager: with any pause ticks, the expected
        // UINT64_MAX + ticks would wrap.
        EXPECT_EQ(uint64_t(high) << 32 | low, c.delay + manager->GetPauseTicks()) << c.start;
    }
    for (float time : {-2.0f, std::nanf("")})
    {
        // Moving to 0.5 s first shows that the bad time sends the position to the start and isn't
        // just ignored.
        source.SetTime(0.5f);
        source.SetTime(time);
        EXPECT_EQ(source.GetTimeSamples(), 0u) << time;
    }
}

// A start past the clock's range, given after a pause or moved on by one, stays at the clock's
// end: a wrapped sum or conversion would start it at once.
TEST_F(AudioTest, StartsPastTheClocksRangeStayAtItsEnd)
{
    AudioClip& clip = MakeClip(MakeSineWav(folder.Path(), "tone.wav", 440.0f, 44100, 1.0f));
    AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}));
    source.SetAudioClip(&clip);
    const auto pause = [&] {
        manager->SetPause(true);
        for (int i = 0; i < 5; ++i)
            Frame();
        manager->SetPause(false);
    };
    pause();
    // Without pause ticks there would be nothing to add to the start, and the overflow would go
    // untested.
    ASSERT_GT(manager->GetPauseTicks(), 0u);
    const auto startDelay = [&] {
        unsigned high = 0;
        unsigned low = 0;
        source.GetChannel().getDelay(audiokit::kDelayDSPClockStart, &high, &low);
        return uint64_t(high) << 32 | low;
    };
    // A positive time is a point on the clock and a negative one a delay from now, so the two
    // signs take both ways to the clock's end.
    for (double time : {1e300, -1e300})
    {
        source.Stop(true);
        source.Play(time);
        Frame();
        EXPECT_EQ(startDelay(), UINT64_MAX) << time;
    }
    source.SetScheduledStartTime(1e300);
    EXPECT_EQ(startDelay(), UINT64_MAX);
    // One tick added to UINT64_MAX would wrap to 0, so the sum has to stop at the end.
    pause();
    EXPECT_EQ(startDelay(), UINT64_MAX);
}

TEST_F(AudioTest, AFailedSoundCreationKeepsTheKitsErrorAsTheLastError)
{
    const char bytes[] = "these bytes are no sound of any kind";
    audiokit::CreateSoundExInfo info;
    info.length = sizeof(bytes);
    audiokit::Sound* direct = nullptr;
    // Calling the kit directly finds out which code these bytes give, so that the test needn't
    // name one.
    const int expected = manager->GetFMODSystem()->createSound(bytes, audiokit::kModeOpenMemory, &info, &direct);
    ASSERT_NE(expected, audiokit::kOK);

    EXPECT_EQ(manager->CreateFMODSound(bytes, audiokit::kModeOpenMemory, info, false), nullptr);
    EXPECT_EQ(manager->GetLastErrorCode(), expected);
    EXPECT_EQ(manager->GetLastError(), GetFMODErrorString(expected));

    // Another code is stored first; otherwise the check after the stream creation could pass on
    // the error left by the creation before it.
    manager->CheckFMODResult(audiokit::kErrFormat + 1, "");
    EXPECT_EQ(manager->GetLastErrorCode(), audiokit::kErrFormat + 1);
    EXPECT_EQ(manager->CreateFMODSoundFromStream(const_cast<char*>(bytes), audiokit::kModeOpenMemory, info), nullptr);
    EXPECT_EQ(manager->GetLastErrorCode(), expected);
    EXPECT_EQ(manager->GetLastError(), GetFMODErrorString(expected));
}
