/*
 * Builds and takes down the surroundings of each audio test: a clock moved by hand, an audio
 * manager that writes to a capture file, and the game objects and clips the test asks for. SetUp
 * puts the clock in its slot before StartAudio brings up the manager. Frame then moves both on
 * together, and TearDown destroys what Make and MakeClip recorded.
 */
#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include "Platform/AudioKit/KitSystem.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Runtime/Misc/EngineTestSupport.h"

namespace
{
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new EngineTestEnvironment(false));
}  // namespace

void AudioTest::SetUp()
{
    ASSERT_FALSE(folder.Path().empty());
    time = NewObjectWithLabel<AudioTestTimeManager>(kMemBaseObject, kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceID(time);
    time->ResetTime();
    SetManagerByIndex(kTimeManagerSlot, time);
    StartAudio();
}

void AudioTest::StartAudio(bool capture)
{
    // On a restart the old manager goes before the output configuration changes and the next one
    // is made; in SetUp there is none yet.
    if (manager != nullptr)
        DeleteObject(manager);
    audiokit::OutputConfiguration configuration;
    if (capture)
    {
        configuration.device = audiokit::OutputDevice::kWav;
        configuration.wavPath = CapturePath();
    }
    audiokit::SetOutputConfiguration(configuration);
    manager = InstallNewManager<AudioManager>(kAudioManagerSlot);
    manager->AwakeFromLoad(0);
}

void AudioTest::TearDown()
{
    // Newest first, then the clips, which sources among the objects may still refer to, and the
    // managers last.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        DestroyObjectImmediate(*it);
    objects.clear();
    for (AudioClip* clip : clips)
        DestroyObjectImmediate(clip);
    clips.clear();
    DeleteObject(manager);
    DeleteObject(time);
    audiokit::SetOutputConfiguration(audiokit::OutputConfiguration());
}

void AudioTest::FinishCapture()
{
    manager->CloseFMOD();
}

GameObject& AudioTest::Make(const std::string& name, std::initializer_list<const char*> components, const Vector3f& position)
{
    GameObject& gameObject = CreateGameObject(name, {"Transform"});
    gameObject.GetTransformPtr()->SetPosition(position);
    for (const char* component : components)
        AddComponentsByName(gameObject, {component});
    objects.push_back(&gameObject);
    return gameObject;
}

AudioClip& AudioTest::MakeClip(const std::string& wavPath, bool is3D, int loadMode)
{
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateInstanceOfClass(AudioClip::kClassID, 0, kMemAudio, kCreateObjectDefault));
    const std::vector<unsigned char> bytes = audiotest::ReadFileBytes(wavPath);
    clip->InitFromMemory(bytes.data(), bytes.size(), is3D, false, loadMode, false, 20, 0);
    clips.push_back(clip);
    return *clip;
}

void AudioTest::Frame(double seconds)
{
    // Update reads this through GetRealTime, so it has to move first; 60 default calls add about
    // one second.
    time->realTime += seconds;
    time->Update();
    manager->Update();
}

uint64_t AudioTest::DSPClock() const
{
    unsigned high = 0;
    unsigned low = 0;
    manager->GetFMODSystem()->getDSPClock(&high, &low);
    // Widened before the shift, as a 32-bit value cannot be shifted by 32: high 1 and low 5 give
    // 4294967301.
    return uint64_t(high) << 32 | low;
}

long AudioTest::OutputLatency() const
{
    return long(manager->GetFMODSystem()->OutputLatencyFrames());
}
