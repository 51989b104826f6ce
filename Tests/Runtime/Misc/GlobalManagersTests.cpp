/*
 * Writes small main data files with a chosen set of managers and checks what the two loading calls
 * make of them. PreloadGlobalManagers has to report a missing early manager by number, while
 * PlayerLoadGlobalManagers has to create the later ones that the file lacks. A test writes the
 * file, loads it and compares the error text or the manager table. The table and the persistent
 * manager outlive a single test, so the fixture unloads the file, deletes the managers and empties
 * the slots after each use.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GlobalManagers.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// A main data file holding the managers of the given slots, each at local identifier slot + 1.
class MainDataFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(root.Path().empty());
        folder = root.Path();
    }
    void TearDown() override { DeleteLoadedManagers(); }
    // Every manager read or created, and the file.
    void DeleteLoadedManagers()
    {
        GetPersistentManager().UnloadStream(path);
        std::vector<Object*> managers;
        // Managers are looked up by their common base class and not through the slots, so the
        // search does not depend on what a load put into the table.
        Object::FindObjectsOfType(GameManager::kClassID, &managers, false);
        for (Object* manager : managers)
            DeleteObject(manager);
        // Emptied whatever the load had filled, so that no later lookup by slot can return a
        // manager deleted above.
        for (int slot = 0; slot < kManagerSlotCount; ++slot)
            SetManagerByIndex(slot, nullptr);
    }

    void WriteMainData(std::initializer_list<int> slots)
    {
        path = JoinPath(folder, "mainData");
        SerializedFileWriter writer;
        std::vector<Object*> managers;
        for (int slot : slots)
        {
            Object* manager = Object::CreateInstanceOfClass(GetManagerTable().m_ManagerClassIDs[slot], 0, kMemManager,
                                                            kCreateObjectDefault);
            ASSERT_NE(manager, nullptr) << slot;
            manager->ResetToDefaults();
            writer.AddObject(*manager, slot + 1);
            managers.push_back(manager);
        }
        // The writer was given references to the managers, so they are deleted only after the file
        // is written. Deleting them also ensures that what a test finds later comes from the
        // loading call and not from this helper.
        ASSERT_TRUE(writer.WriteToFile(path));
        for (Object* manager : managers)
            DeleteObject(manager);
    }

    // Removed with every case's folder below it when the test ends.
    const TemporaryFolder root{"korva-managers"};
    // Where WriteMainData writes: the root, or a case's folder below it.
    std::string folder;
    // DeleteLoadedManagers unloads by this path, so it must keep naming the loaded file until that
    // call.
    std::string path;
};
}

TEST_F(MainDataFixture, EveryEarlyManagerMustBeInTheFile)
{
    struct Case
    {
        std::initializer_list<int> slots;
        const char* expectedError;
    };
    // The number in the message is that of the missing manager: leaving out the input manager
    // gives #1, leaving out the quality settings gives #12. The empty file lacks all five, yet the
    // error names #0 alone.
    const Case cases[] = {
        {{kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot, kGraphicsSettingsSlot, kQualitySettingsSlot}, ""},
        {{kPlayerSettingsSlot, kBuildSettingsSlot, kGraphicsSettingsSlot, kQualitySettingsSlot},
         "Could not preload global game manager #1"},
        {{kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot, kGraphicsSettingsSlot},
         "Could not preload global game manager #12"},
        {{}, "Could not preload global game manager #0"},
    };
    int fileNumber = 0;
    for (const Case& c : cases)
    {
        // The folder is extended each time, so the cases nest: root/1, then root/1/2, root/1/2/3
        // and so on. Each file thus has a path of its own.
        folder = JoinPath(folder, std::to_string(++fileNumber));
        ASSERT_TRUE(CreateDirectoryAtPath(folder));
        WriteMainData(c.slots);
        std::string error;
        PreloadGlobalManagers(error, path);
        EXPECT_EQ(error, c.expectedError);
        // Has to come before the next WriteMainData, which overwrites the path this call unloads
        // by.
        DeleteLoadedManagers();
    }
}

TEST_F(MainDataFixture, ManagersTheFileLacksAreCreatedWithTheirDefaults)
{
    // These are the five managers that the full case above needs for an empty error; time, audio
    // and network are left out on purpose.
    WriteMainData({kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot, kGraphicsSettingsSlot,
                   kQualitySettingsSlot});
    std::string error;
    PlayerLoadGlobalManagers(error, path);
    EXPECT_EQ(error, "");
    EXPECT_NE(GetPlayerSettingsIfExists(), nullptr);
    Object* time = GetManagerByIndexIfExists(kTimeManagerSlot);
    ASSERT_NE(time, nullptr);
    EXPECT_STREQ(time->GetName(), "TimeManager");
    // Not being persistent tells a manager created by the load from one read out of the file.
    EXPECT_FALSE(time->IsPersistent());
    Object* audio = GetManagerByIndexIfExists(kAudioManagerSlot);
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->GetName(), "AudioManager");
    Object* network = GetManagerByIndexIfExists(kNetworkManagerSlot);
    ASSERT_NE(network, nullptr);
    EXPECT_STREQ(network->GetName(), "NetworkManager");
}
