#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/PersistentManager.h"

TEST(PlayerCleanup, WithoutEngineCleanUpEverythingStaysAlive)
{
    Object* settings = Object::CreateInstanceOfClass(PlayerSettings::kClassID, 0, kMemManager, kCreateObjectDefault);
    InputManager* input = static_cast<InputManager*>(
        Object::CreateInstanceOfClass(InputManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    SetManagerByIndex(kPlayerSettingsSlot, settings);
    SetManagerByIndex(kInputManagerSlot, input);
    Object* gameObject = Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    const int gameObjectID = gameObject->GetInstanceID();

    EXPECT_TRUE(PlayerCleanup(false, true));
    EXPECT_TRUE(input->ShouldQuit());
    EXPECT_EQ(GetPlayerPauseState(), kPlayerPaused);
    EXPECT_EQ(Object::IDToPointer(gameObjectID), gameObject);
    EXPECT_EQ(GetManagerByIndexIfExists(kPlayerSettingsSlot), settings);
    // The persistent manager is still there for the objects that stay.
    EXPECT_FALSE(GetPersistentManager().IsStreamLoaded("mainData"));

    SetPlayerPauseState(kPlayerRunning);
    DeleteObject(gameObject);
    DeleteObject(input);
    DeleteObject(settings);
}
