#pragma once

// Pairs of start-up and shutdown functions that units register during static initialization:
// the engine runs the initializers once its runtime has started and the cleanups, in reverse
// order, when it shuts down.
using InitializeFunction = void (*)();
using CleanupFunction = void (*)();

class InitializeAndCleanupCallbacks
{
public:
    static constexpr int kMaxCallbacks = 40;

    // Either may be null. Beyond the capacity the pair is refused with an error.
    void Register(InitializeFunction initialize, CleanupFunction cleanup);
    // In registration order; an initializer may register more, which run in turn.
    void RunInitializers();
    // In reverse registration order.
    void RunCleanups();
    int GetCount() const { return m_Count; }

private:
    InitializeFunction m_Initialize[kMaxCallbacks] = {};
    CleanupFunction m_Cleanup[kMaxCallbacks] = {};
    int m_Count = 0;
};

// The program's one table.
void RegisterInitializeAndCleanupCallbacks(InitializeFunction initialize, CleanupFunction cleanup);
void RunRegisteredInitializers();
void RunRegisteredCleanups();
