#pragma once
// The engine started as the player starts it, a time manager that moves only when told and an
// audio manager per test whose mix goes to a WAV capture in a temporary folder.
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scene/TimeManager.h"
#include "Tests/Support/AudioReference.h"

class AudioTestTimeManager : public TimeManager
{
public:
    AudioTestTimeManager(MemLabelId label, ObjectCreationMode mode) : TimeManager(label, mode) {}
    double realTime = 0.0;

protected:
    double GetRealTime() const override { return realTime; }
};

class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Restarts the audio manager writing to the capture (or to nothing).
    void StartAudio(bool capture = true);
    // Closes the kit so that the capture file is complete.
    void FinishCapture();
    std::string CapturePath() const { return folder.File("capture.wav"); }

    GameObject& Make(const std::string& name, std::initializer_list<const char*> components, const Vector3f& position = Vector3f(0, 0, 0));
    template <class T>
    T& Get(GameObject& gameObject)
    {
        return *gameObject.QueryComponent<T>();
    }
    // A clip loaded from WAV bytes (decoded on load).
    AudioClip& MakeClip(const std::string& wavPath, bool is3D = false, int loadMode = 0);
    // One frame: the clock moves `seconds`, then the audio manager's frame update.
    void Frame(double seconds = 1.0 / 60.0);
    uint64_t DSPClock() const;
    // How many frames later than its clock a sample reaches the capture.
    long OutputLatency() const;

    audiotest::TemporaryFolder folder;
    AudioTestTimeManager* time = nullptr;
    AudioManager* manager = nullptr;
    std::vector<GameObject*> objects;
    std::vector<AudioClip*> clips;
};
