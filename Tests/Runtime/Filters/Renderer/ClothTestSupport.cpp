#include "Tests/Runtime/Filters/Renderer/ClothTestSupport.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        CreatePersistentManager();
        InitializeEngine();
        InitializeEngineGraphics();
    }

    // As the player does at exit: the engine's worker threads end before the runtime's exit
    // handlers take the memory manager down under them.
    void TearDown() override { CleanupEngine(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
}

ScopedClothScene::ScopedClothScene(int width, int height) : m_Frame(width, height)
{
    GetTime().ResetTime();
    m_Physics = static_cast<PhysicsManager*>(Object::CreateInstanceOfClass(PhysicsManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    m_Physics->ResetToDefaults();
    SetManagerByIndex(kPhysicsManagerSlot, m_Physics);
    m_Physics->AwakeFromLoad(0);
}

ScopedClothScene::~ScopedClothScene()
{
    SetManagerByIndex(kPhysicsManagerSlot, nullptr);
    DeleteObject(m_Physics);
}
