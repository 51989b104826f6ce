#include "Tests/Runtime/Misc/PlayerTestEnvironment.h"

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Serialize/PersistentManager.h"

IMPLEMENT_CLASS(TracingBehaviour, false)

namespace
{
class PlayerTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        CreatePersistentManager();
        InitializeEngine();
        TracingBehaviour::RegisterClass();
        // Again, so that the derived-from table knows the test class.
        Object::InitializeAllClasses();
        InitializeEngineGraphics();
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PlayerTestEnvironment);
}

std::vector<std::string>& LoopTrace()
{
    static std::vector<std::string> trace;
    return trace;
}

std::string TakeLoopTrace()
{
    std::string joined;
    for (const std::string& entry : LoopTrace())
        joined += (joined.empty() ? "" : " ") + entry;
    LoopTrace().clear();
    return joined;
}

void TracingBehaviour::JoinManager()
{
    GetBehaviourManager().AddBehaviour(m_UpdateNode, 0);
    GetFixedBehaviourManager().AddBehaviour(m_FixedNode, 0);
    GetLateBehaviourManager().AddBehaviour(m_LateNode, 0);
}

void TracingBehaviour::LeaveManager()
{
    GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedNode);
    GetLateBehaviourManager().RemoveBehaviour(m_LateNode);
}

ManualClockTimeManager* ManualClockTimeManager::Create()
{
    ManualClockTimeManager* time =
        NewObjectWithLabel<ManualClockTimeManager>(kMemBaseObject, kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceID(time);
    time->ResetTime();
    return time;
}
