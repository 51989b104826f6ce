#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Graphics/VideoTexture.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/Misc/PlayerTestEnvironment.h"
#include "Tests/Runtime/Misc/ScopedGfxDevice.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// The managers the quit path reads (player settings, input, time) and one game object with a
// tracing behaviour; preferences go to a file of the test's own.
class PlayerQuitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings = Object::CreateInstanceOfClass(PlayerSettings::kClassID, 0, kMemManager, kCreateObjectDefault);
        input = static_cast<InputManager*>(
            Object::CreateInstanceOfClass(InputManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        time = ManualClockTimeManager::Create();
        SetManagerByIndex(kPlayerSettingsSlot, settings);
        SetManagerByIndex(kInputManagerSlot, input);
        SetManagerByIndex(kTimeManagerSlot, time);
        gameObject = static_cast<GameObject*>(
            Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->ResetToDefaults();
        AddComponentUnchecked(*gameObject, Transform::kClassID, nullptr);
        AddComponentUnchecked(*gameObject, TracingBehaviour::kClassID, nullptr);
        gameObject->Activate();
        std::string pattern = TemporaryPattern("korva-quit");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        prefsPath = JoinPath(pattern, "PlayerPrefs.txt");
        PlayerPrefs::SetStorePath(prefsPath);
        SetSavePreferencesFunction([] { PlayerPrefs::Save(); });
        // The reset frame and the one after it.
        PlayerLoop(nullptr, false, nullptr);
        PlayerLoop(nullptr, false, nullptr);
        TakeLoopTrace();
    }
    void TearDown() override
    {
        TracingBehaviour::updateHook = nullptr;
        TracingBehaviour::quitHook = nullptr;
        SetPlayerPauseState(kPlayerRunning);
        DestroyObjectImmediate(gameObject);
        for (int slot : {kPlayerSettingsSlot, kInputManagerSlot, kTimeManagerSlot})
            SetManagerByIndex(slot, nullptr);
        DeleteObject(time);
        DeleteObject(input);
        DeleteObject(settings);
        SetSavePreferencesFunction(nullptr);
        PlayerPrefs::SetStorePath("");
        DeleteRecursive(RemoveLastPathComponent(prefsPath));
        TakeLoopTrace();
    }

    Object* settings = nullptr;
    InputManager* input = nullptr;
    ManualClockTimeManager* time = nullptr;
    GameObject* gameObject = nullptr;
    std::string prefsPath;
};
}

// The quit cleans the engine up after the frame and returns to the shell, which ends its run
// (the process, in a child here, since the engine cannot start again); the steps, pausing and
// termination the shell calls on its way out find no engine and do nothing.
TEST_F(PlayerQuitTest, QuitFlagCleansUpAfterTheFrameAndTheShellsLaterCallsDoNothing)
{
    // The child, a fresh start with a set-up of its own, saves to a file of the children's folder,
    // read here after it: this process's environment is not changed beside the engine's threads.
    const TemporaryFolderForChildren children;
    ASSERT_FALSE(children.Path().empty());
    const std::string saved = JoinPath(children.Path(), "PlayerPrefs.txt");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PlayerPrefs::SetStorePath(saved);
            EchoLoopTraceToStandardError(true);
            PlayerPrefs::SetInt("best score", 279);
            input->QuitApplication();
            PlatformPlayerLoopStep();
            std::fprintf(stderr, "the step returned\n");
            PlatformInputStep();
            PlatformPlayerLoopStep();
            PlatformSetPaused(true);
            PlatformTerminate();
            std::fprintf(stderr, "nothing more\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "trace: U\ntrace: L\ntrace: Quit\n(.*\n)?trace: Left\n(.*\n)*the step returned\nnothing more\n");
    // The child's shutdown saved the preferences.
    PlayerPrefs::SetStorePath(saved);
    EXPECT_EQ(PlayerPrefs::GetInt("best score", -1), 279);
    PlayerPrefs::SetStorePath(prefsPath);
}

TEST_F(PlayerQuitTest, QuitFlagClearedOrPausedLeavesTheApplicationRunning)
{
    struct Case
    {
        const char* name;
        bool paused;
        void (*cancelInUpdate)();
        const char* expectedTrace;
    };
    const Case cases[] = {
        {"cancelled during the frame", false, [] { GetInputManagerIfExists()->CancelQuitApplication(); }, "U L"},
        {"paused: no loop pass", true, nullptr, ""},
    };
    for (const Case& c : cases)
    {
        input->QuitApplication();
        SetPlayerPauseState(c.paused ? kPlayerPaused : kPlayerRunning);
        TracingBehaviour::updateHook = c.cancelInUpdate;
        PlatformPlayerLoopStep();
        EXPECT_EQ(TakeLoopTrace(), c.expectedTrace) << c.name;
        input->CancelQuitApplication();
    }
}

TEST_F(PlayerQuitTest, OnlyAnUnforcedShutdownCanBeCancelledByAScript)
{
    TracingBehaviour::quitHook = [] { GetInputManagerIfExists()->CancelQuitApplication(); };
    EXPECT_FALSE(PlayerCleanup(false, false));
    EXPECT_EQ(GetPlayerPauseState(), kPlayerRunning);
    EXPECT_EQ(TakeLoopTrace(), "Quit");

    EXPECT_TRUE(PlayerCleanup(false, true));
    EXPECT_EQ(TakeLoopTrace(), "Quit");
}

namespace
{
// A video texture that only plays.
class PlayingVideoTexture : public BaseVideoTexture
{
public:
    PlayingVideoTexture() : BaseVideoTexture(kMemTexture, kCreateObjectDefault) {}
    void UpdateVideoFrame() override {}
};
}

// The quit stops every playing video texture; a cancelled one leaves them playing.
TEST_F(PlayerQuitTest, TheQuitStopsThePlayingVideoTextures)
{
    ScopedGfxDevice device;
    ASSERT_TRUE(device.Created()) << "no headless EGL context";
    PlayingVideoTexture video;
    video.Play();
    TracingBehaviour::quitHook = [] { GetInputManagerIfExists()->CancelQuitApplication(); };
    EXPECT_FALSE(NotifyPlayerQuit(false));
    EXPECT_TRUE(video.IsPlaying());
    TracingBehaviour::quitHook = nullptr;
    EXPECT_TRUE(NotifyPlayerQuit(false));
    EXPECT_FALSE(video.IsPlaying());
    input->CancelQuitApplication();
    TakeLoopTrace();
}

TEST_F(PlayerQuitTest, WithoutEngineCleanUpEverythingStaysAlive)
{
    const int gameObjectID = gameObject->GetInstanceID();
    PlayerPrefs::SetString("player", "Kim");

    EXPECT_TRUE(PlayerCleanup(false, true));
    EXPECT_TRUE(input->ShouldQuit());
    EXPECT_EQ(GetPlayerPauseState(), kPlayerPaused);
    EXPECT_EQ(Object::IDToPointer(gameObjectID), gameObject);
    EXPECT_EQ(GetManagerByIndexIfExists(kPlayerSettingsSlot), settings);
    // The persistent manager is still there for the objects that stay.
    EXPECT_FALSE(GetPersistentManager().IsStreamLoaded("mainData"));
    // The preferences were saved all the same.
    EXPECT_TRUE(FileExists(prefsPath));
}
