/*
 * Moves one state forward from not started to running to shut down, so start and shutdown each
 * take effect once and a start after shutdown does nothing.
 */
#include "Runtime/Utilities/EngineRuntime.h"

#include <cstdlib>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
enum class RuntimeState
{
    kNotStarted,
    kRunning,
    kShutDown,
};
RuntimeState g_RuntimeState = RuntimeState::kNotStarted;
}

void InitializeEngineRuntime()
{
    if (g_RuntimeState != RuntimeState::kNotStarted)
        return;
    g_RuntimeState = RuntimeState::kRunning;
    SetCurrentThreadAsMainThread();
    GetMemoryManager().InitializeThread();
    RunRegisteredInitializers();
    std::atexit(ShutdownEngineRuntime);
}

void ShutdownEngineRuntime()
{
    // After an explicit shutdown, the call registered with atexit ends here.
    if (g_RuntimeState != RuntimeState::kRunning)
        return;
    g_RuntimeState = RuntimeState::kShutDown;
    // Cleanups run before the memory manager's thread cleanup.
    RunRegisteredCleanups();
    ClearCurrentDirectory();
    GetMemoryManager().ReleasePendingFreeQueue();
    GetMemoryManager().CleanupThread();
}
