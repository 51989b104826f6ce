#include "Runtime/Utilities/InitializeAndCleanup.h"

#include "Runtime/Utilities/Log.h"

namespace
{
// Constant-initialized, so registrations from any static initializer find it ready.
constinit InitializeAndCleanupCallbacks g_Callbacks;
}

void InitializeAndCleanupCallbacks::Register(InitializeFunction initialize, CleanupFunction cleanup)
{
    if (m_Count >= kMaxCallbacks)
    {
        ErrorString("Too many start-up and shutdown callbacks registered");
        return;
    }
    m_Initialize[m_Count] = initialize;
    m_Cleanup[m_Count] = cleanup;
    ++m_Count;
}

void InitializeAndCleanupCallbacks::RunInitializers()
{
    for (int i = 0; i < m_Count; ++i)
        if (m_Initialize[i] != nullptr)
            m_Initialize[i]();
}

void InitializeAndCleanupCallbacks::RunCleanups()
{
    for (int i = m_Count - 1; i >= 0; --i)
        if (m_Cleanup[i] != nullptr)
            m_Cleanup[i]();
}

void RegisterInitializeAndCleanupCallbacks(InitializeFunction initialize, CleanupFunction cleanup)
{
    g_Callbacks.Register(initialize, cleanup);
}

void RunRegisteredInitializers()
{
    g_Callbacks.RunInitializers();
}

void RunRegisteredCleanups()
{
    g_Callbacks.RunCleanups();
}
