/*
 * Brings the engine up once for the whole test binary through a global test environment, then
 * gives each scene object a fresh clock and its own physics manager.
 */
#include "Tests/Runtime/Filters/Renderer/ClothTestSupport.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Runtime/Misc/EngineTestSupport.h"

namespace
{
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new EngineTestEnvironment(true));
}

ScopedClothScene::ScopedClothScene(int width, int height) : m_Frame(width, height)
{
    GetTime().ResetTime();
    m_Physics = InstallNewManager<PhysicsManager>(kPhysicsManagerSlot);
    m_Physics->AwakeFromLoad(0);
}

ScopedClothScene::~ScopedClothScene()
{
    // The slot is cleared first so that a lookup by index cannot return the deleted manager.
    SetManagerByIndex(kPhysicsManagerSlot, nullptr);
    DeleteObject(m_Physics);
}
