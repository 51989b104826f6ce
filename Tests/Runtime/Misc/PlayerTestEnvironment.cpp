/*
 * Registers the engine start-up with gtest and keeps the trace that tests compare. Entries go
 * through AddLoopTrace, or straight into LoopTrace, to one shared list; TakeLoopTrace joins them
 * into a string and empties the list, so a test takes it once before it begins and again when it
 * checks. TracingBehaviour feeds the list from its updates, its quit message and its leaving of
 * the update lists.
 */
#include "Tests/Runtime/Misc/PlayerTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Runtime/Misc/EngineTestSupport.h"

IMPLEMENT_CLASS(TracingBehaviour, false)

namespace
{
// Runs during static initialization, before main, so the environment is registered when gtest
// starts its tests. Gtest owns the pointer and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new EngineTestEnvironment(true, &EngineTestEnvironment::RegisterTestClass<TracingBehaviour>));

bool gEchoLoopTrace = false;
}

void EchoLoopTraceToStandardError(bool echo)
{
    gEchoLoopTrace = echo;
}

void AddLoopTrace(const std::string& entry)
{
    LoopTrace().push_back(entry);
    if (gEchoLoopTrace)
    {
        std::fprintf(stderr, "trace: %s\n", entry.c_str());
        // Flushed at once, so the entry is out even if the process ends right after it.
        std::fflush(stderr);
    }
}

std::vector<std::string>& LoopTrace()
{
    static std::vector<std::string> trace;
    return trace;
}

std::string TakeLoopTrace()
{
    std::string joined;
    // "U", "F", "L" become "U F L"; an empty trace gives "".
    for (const std::string& entry : LoopTrace())
        joined += (joined.empty() ? "" : " ") + entry;
    LoopTrace().clear();
    return joined;
}

void TracingBehaviour::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnApplicationQuit, [](Object*, int, MessageData&) {
        AddLoopTrace("Quit");
        // The entry comes first, so whatever the hook traces follows "Quit".
        if (quitHook != nullptr)
            quitHook();
    }, 0);
    RegisterMessageCallback(kClassID, kOnDidAddComponent, [](Object*, int, MessageData& data) {
        if (addHook != nullptr)
            if (Component* added = data.GetPointer<Component>())
                addHook(*added);
    }, Component::kClassID);
}

void TracingBehaviour::Update()
{
    AddLoopTrace("U");
    if (updateHook != nullptr)
        updateHook();
}

void TracingBehaviour::JoinManager()
{
    GetBehaviourManager().AddBehaviour(m_UpdateNode, 0);
    GetFixedBehaviourManager().AddBehaviour(m_FixedNode, 0);
    GetLateBehaviourManager().AddBehaviour(m_LateNode, 0);
}

void TracingBehaviour::LeaveManager()
{
    AddLoopTrace("Left");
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
