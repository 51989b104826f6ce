// Reverb zones and the reverb filter: presets, validation, what reaches the kit, and the zones'
// blend at the listener heard in the capture.
#include "Platform/AudioKit/KitSystem.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

using namespace audiotest;

// Follows reverb settings from the components' fields to the kit and on to the sound. Fields are
// written directly, then validated and sent by an update, and the kit's record or the DSP's
// parameter is read back to see what arrived. Table presets win over hand-set fields, while preset
// 27 lets them through. The last test plays a click near a zone and far from it and measures what
// remains in the capture after the click.
TEST_F(AudioTest, NewZoneTakesPresetOneAndValidatesItsFields)
{
    AudioReverbZone& zone = Get<AudioReverbZone>(Make("zone", {"AudioReverbZone"}));
    EXPECT_EQ(zone.GetMinDistance(), 10.0f);
    EXPECT_EQ(zone.GetMaxDistance(), 15.0f);
    EXPECT_EQ(zone.GetReverbPreset(), 1);
    EXPECT_EQ(zone.m_Room, -1000);
    EXPECT_EQ(zone.m_RoomHF, -100);
    EXPECT_FLOAT_EQ(zone.m_DecayTime, 1.49f);
    EXPECT_EQ(zone.m_RoomRolloffFactor, 0.0f);
    zone.SetMinDistance(-5.0f);
    EXPECT_EQ(zone.GetMinDistance(), 0.0f);
    zone.SetMinDistance(10.0f);
    // A maximum below the minimum is raised to it: 5 becomes 10.
    zone.SetMaxDistance(5.0f);
    EXPECT_EQ(zone.GetMaxDistance(), 10.0f);

    // Under a table preset the kit keeps the preset's record; under the user preset it gets the
    // zone's own (clamped) fields.
    ASSERT_NE(zone.GetKitReverb(), nullptr);
    zone.m_Room = -20000;
    zone.ValidateProperties();
    zone.UpdateFMODReverb();
    audiokit::ReverbProperties record;
    zone.GetKitReverb()->getProperties(&record);
    EXPECT_EQ(zone.m_Room, -10000);
    // The field was clamped from -20000 to -10000, yet the kit still has the -1000 of preset 1.
    EXPECT_EQ(record.room, -1000);
    zone.SetReverbPreset(27);
    zone.m_Room = -20000;
    zone.ValidateProperties();
    zone.UpdateFMODReverb();
    zone.GetKitReverb()->getProperties(&record);
    EXPECT_EQ(record.room, -10000);
    EXPECT_EQ(record.flags, 0x33fu);
}

TEST_F(AudioTest, ReverbFilterPresetsOverwriteTheirFieldsAtEveryUpdate)
{
    AudioReverbFilter& filter = Get<AudioReverbFilter>(Make("filter", {"AudioSource", "AudioReverbFilter"}));
    EXPECT_EQ(filter.GetReverbPreset(), 27);
    filter.m_DryLevel = -300.0f;
    filter.m_ReflectionsDelay = 0.05f;
    // Preset 3 writes the fields checked below but leaves the dry level and the reflections delay
    // alone, so -300 and 0.05 survive it.
    filter.SetReverbPreset(3);
    EXPECT_EQ(filter.m_Room, -1000.0f);
    EXPECT_EQ(filter.m_RoomHF, -454.0f);
    EXPECT_FLOAT_EQ(filter.m_DecayTime, 0.4f);
    EXPECT_FLOAT_EQ(filter.m_DecayHFRatio, 0.83f);
    EXPECT_EQ(filter.m_ReflectionsLevel, -1646.0f);
    EXPECT_EQ(filter.m_ReverbLevel, 53.0f);
    EXPECT_FLOAT_EQ(filter.m_ReverbDelay, 0.003f);
    EXPECT_EQ(filter.m_DryLevel, -300.0f);
    EXPECT_EQ(filter.m_ReflectionsDelay, 0.05f);
    filter.m_Room = -500.0f;
    // While a table preset is chosen, each update writes its values again, so the -500 set by hand
    // goes back to -1000.
    filter.Update();
    EXPECT_EQ(filter.m_Room, -1000.0f);
    filter.SetReverbPreset(27);
    filter.m_Room = -500.0f;
    filter.Update();
    float room = 0.0f;
    ASSERT_NE(filter.GetDSPIfExists(), nullptr);
    // Parameter 1 of the DSP carries the room level; under preset 27 the update passes on the -500
    // unchanged.
    filter.GetDSPIfExists()->getParameter(1, &room);
    EXPECT_EQ(room, -500.0f);
    filter.m_RoomRolloff = 20.0f;
    filter.CheckConsistency();
    EXPECT_EQ(filter.m_RoomRolloff, 10.0f);
}

TEST_F(AudioTest, ZoneReverbIsHeardInsideAndFadesWithDistance)
{
    // A short click; what follows it in the capture is the reverb's tail.
    const std::string click = folder.File("click.wav");
    // The click lasts 0.01 s, or 441 frames, and is over long before the measured part begins.
    ASSERT_TRUE(RunCommand("sox -n -r 44100 -c 1 -b 16 '" + click + "' synth 0.01 sine 1000 vol 0.8"));
    struct Case
    {
        float listenerToZone;
        bool tail;
    };
    // The zone keeps its default distances of 10 and 15: at 5 units the listener is inside the
    // minimum, at 100 far beyond the maximum.
    const Case cases[] = {{5.0f, true}, {100.0f, false}};
    for (const Case& c : cases)
    {
        StartAudio();
        AudioClip& clip = MakeClip(click);
        Make("listener", {"AudioListener"});
        GameObject& zoneObject = Make("zone", {"AudioReverbZone"}, Vector3f(c.listenerToZone, 0.0f, 0.0f));
        AudioReverbZone& zone = Get<AudioReverbZone>(zoneObject);
        zone.SetReverbPreset(8);  // a concert hall: a long tail
        zone.UpdateFMODReverb();
        AudioSource& source = Get<AudioSource>(Make("source", {"AudioSource"}));
        source.SetAudioClip(&clip);
        source.Play(0.0);
        for (int i = 0; i < 40; ++i)
            Frame();
        FinishCapture();
        // Starts at frame 4410 and takes 8820 frames, so it hears 0.1 s to 0.3 s, where only a
        // reverb could still sound.
        const Analysis tail = AnalyzeWav(CapturePath(), 44100 / 10, 44100 / 5);
        if (c.tail)
            EXPECT_GT(tail.rms[0], 0.001) << c.listenerToZone;
        else
            EXPECT_LT(tail.rms[0], 1e-6) << c.listenerToZone;
        for (GameObject* object : objects)
            DestroyObjectImmediate(object);
        // The objects are destroyed by now, so their pointers must go before the next round adds
        // its own.
        objects.clear();
    }
}
