// Recording from a configured stand-in device, only once the user granted the microphone.
#include "Platform/AudioKit/KitSystem.h"
#include "Platform/Services/AuthorizationPrompt.h"
#include "Platform/Services/ServiceSettings.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
void Prompt(const char* settingsText)
{
    ServiceSettings settings;
    ASSERT_TRUE(settings.Parse(settingsText));
    AuthorizationPrompt::Get().Configure(settings);
}

// Asks for the microphone and lets the prompt answer as the settings say.
bool AskForTheMicrophone()
{
    UserAuthorizationManager& authorization = GetUserAuthorizationManager();
    AsyncOperation* operation = authorization.RequestUserAuthorization(UserAuthorizationManager::kMicrophone);
    for (int frame = 0; frame < 4 && !operation->IsDone(); ++frame)
        authorization.GetDialog();
    const bool done = operation->IsDone();
    operation->Release();
    return done;
}
}  // namespace

TEST_F(AudioTest, TheMicrophoneRecordsOnlyOnceTheUserAllowedIt)
{
    DeleteObject(manager);
    audiokit::OutputConfiguration configuration;
    audiokit::RecordDeviceConfiguration device;
    device.name = "Stand-in microphone";
    configuration.recordDevices.push_back(device);
    audiokit::SetOutputConfiguration(configuration);
    manager = InstallNewManager<AudioManager>(kAudioManagerSlot);
    manager->AwakeFromLoad(0);
    GetUserAuthorizationManager().Reset();

    // Refused: no devices and no recording.
    Prompt("userAuthorization = deny\n");
    ASSERT_TRUE(AskForTheMicrophone());
    EXPECT_TRUE(manager->GetMicrophoneDevices().empty());
    EXPECT_EQ(manager->StartRecord(0, false, 1, 8000), 0);
    EXPECT_FALSE(manager->IsRecording(0));

    // Allowed: the device is listed, and the recording fills the clip as the frames go by.
    Prompt("userAuthorization = allow\n");
    ASSERT_TRUE(AskForTheMicrophone());
    ASSERT_TRUE(GetUserAuthorizationManager().HasUserAuthorization(UserAuthorizationManager::kMicrophone));
    const std::vector<std::string> names = manager->GetMicrophoneDevices();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "Stand-in microphone");
    const int clipID = manager->StartRecord(0, false, 1, 8000);
    ASSERT_NE(clipID, 0);
    EXPECT_TRUE(manager->IsRecording(0));
    for (int frame = 0; frame < 10; ++frame)
        Frame(1.0 / 20.0);
    EXPECT_GT(manager->GetRecordPosition(0), 0u);
    EXPECT_TRUE(manager->EndRecord(0));
    EXPECT_FALSE(manager->IsRecording(0));
    DestroyObjectImmediate(Object::IDToPointer(clipID));

    GetUserAuthorizationManager().Reset();
    Prompt("");
}

// Devices of one name take " 1", " 2" after the device's own name, each mapped to its own index;
// a name nobody has is the first device. A start names a zero length or frequency, and a sound's
// size follows the device's sample format.
TEST_F(AudioTest, DevicesOfOneNameAreNumberedAndAStartIsSizedByTheDevicesFormat)
{
    DeleteObject(manager);
    audiokit::OutputConfiguration configuration;
    for (unsigned caps : {0x10u, 0x08u, 0x80u})
    {
        audiokit::RecordDeviceConfiguration device;
        device.name = "Mic";
        device.caps = caps;
        configuration.recordDevices.push_back(device);
    }
    audiokit::SetOutputConfiguration(configuration);
    manager = InstallNewManager<AudioManager>(kAudioManagerSlot);
    manager->AwakeFromLoad(0);
    GetUserAuthorizationManager().Reset();
    Prompt("userAuthorization = allow\n");
    ASSERT_TRUE(AskForTheMicrophone());

    EXPECT_EQ(manager->GetMicrophoneDevices(), (std::vector<std::string>{"Mic", "Mic 1", "Mic 2"}));
    EXPECT_EQ(manager->GetMicrophoneDeviceID("Mic 2"), 2);
    EXPECT_EQ(manager->GetMicrophoneDeviceID("Mic 1"), 1);
    EXPECT_EQ(manager->GetMicrophoneDeviceID("Nobody's"), 0);

    {
        TestLogCapture log;
        EXPECT_EQ(manager->StartRecord(0, false, 0, 44100), 0);
        EXPECT_EQ(manager->StartRecord(0, false, 10, 0), 0);
        EXPECT_EQ(log.Count("Length of the recording must be greater than zero (0)"), 1);
        EXPECT_EQ(log.Count("Frequency must be greater than zero (0)"), 1);
    }
    // 16-bit, 8-bit and float devices: 2, 1 and 4 bytes a sample.
    const unsigned bytesPerSample[] = {2, 1, 4};
    for (int device = 0; device < 3; ++device)
    {
        const int clipID = manager->StartRecord(device, false, 10, 44100);
        ASSERT_NE(clipID, 0) << device;
        AudioClip* clip = static_cast<AudioClip*>(Object::IDToPointer(clipID));
        ASSERT_NE(clip->GetSound(), nullptr);
        unsigned bytes = 0;
        clip->GetSound()->getLength(&bytes, audiokit::kTimeUnitPCMBytes);
        EXPECT_EQ(bytes, 10u * 44100u * bytesPerSample[device]) << device;
        EXPECT_EQ(clip->GetSampleCount(), 441000u) << device;
        EXPECT_EQ(std::string(clip->GetName()), "Microphone");
        manager->EndRecord(device);
        DestroyObjectImmediate(clip);
    }

    GetUserAuthorizationManager().Reset();
    Prompt("");
}
