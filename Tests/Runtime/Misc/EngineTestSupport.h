#pragma once
// The engine started as the player starts it, once for a whole test program.
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/PersistentManager.h"

// Starts the engine (with a persistent manager first when asked: built-in files need one) and its
// graphics, registering the program's own classes in between when given a registration. Cleans
// the engine up at the end as the player does at exit: the engine's worker threads end before the
// runtime's exit handlers take the memory manager down under them.
class EngineTestEnvironment : public ::testing::Environment
{
public:
    explicit EngineTestEnvironment(bool persistentManager, void (*registerTestClasses)() = nullptr)
        : m_PersistentManager(persistentManager), m_RegisterTestClasses(registerTestClasses)
    {
    }

    void SetUp() override
    {
        if (m_PersistentManager)
            CreatePersistentManager();
        InitializeEngine();
        if (m_RegisterTestClasses != nullptr)
            m_RegisterTestClasses();
        InitializeEngineGraphics();
    }

    void TearDown() override { CleanupEngine(); }

    // The registration of one test class: registered, the class table filled again so that the
    // derived-from table knows it, then its own initialisation.
    template <class T>
    static void RegisterTestClass()
    {
        T::RegisterClass();
        Object::InitializeAllClasses();
        T::InitializeClass();
    }

private:
    bool m_PersistentManager;
    void (*m_RegisterTestClasses)();
};
