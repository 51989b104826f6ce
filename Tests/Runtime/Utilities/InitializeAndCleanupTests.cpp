/*
 * Checks a callback table's running order, its handling of missing halves and its capacity by
 * having each callback append a short tag to one shared string. A test registers pairs, runs the
 * initializers, and compares the string; two tests then clear it and do the same for the cleanups.
 * SetUp empties the string and points the global pointer at the fixture's own table, which lets a
 * plain function register another pair in the middle of a run.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
std::string g_Calls;
InitializeAndCleanupCallbacks* g_Table = nullptr;

void InitializeA() { g_Calls += "iA "; }
void InitializeB() { g_Calls += "iB "; }
void InitializeLate() { g_Calls += "iLate "; }
void CleanupA() { g_Calls += "cA "; }
void CleanupC() { g_Calls += "cC "; }
void CleanupLate() { g_Calls += "cLate "; }
// An initializer that registers one more pair while the initializers run.
void InitializeAndRegister()
{
    g_Calls += "iRegister ";
    g_Table->Register(InitializeLate, CleanupLate);
}

class InitializeAndCleanupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_Calls.clear();
        g_Table = &m_Table;
    }
    InitializeAndCleanupCallbacks m_Table;
};
}

TEST_F(InitializeAndCleanupTest, InitializersRunInOrderAndCleanupsInReverse)
{
    m_Table.Register(InitializeA, CleanupA);
    // Either half of a pair may be null and is skipped, so this pair adds nothing to the cleanups
    // and the next one nothing to the initializers.
    m_Table.Register(InitializeB, nullptr);
    m_Table.Register(nullptr, CleanupC);
    m_Table.RunInitializers();
    EXPECT_EQ(g_Calls, "iA iB ");
    g_Calls.clear();
    m_Table.RunCleanups();
    EXPECT_EQ(g_Calls, "cC cA ");
}

TEST_F(InitializeAndCleanupTest, PairsRegisteredByAnInitializerRunInTheSamePass)
{
    m_Table.Register(InitializeAndRegister, CleanupA);
    m_Table.Register(InitializeB, nullptr);
    m_Table.RunInitializers();
    EXPECT_EQ(g_Calls, "iRegister iB iLate ");
    g_Calls.clear();
    m_Table.RunCleanups();
    EXPECT_EQ(g_Calls, "cLate cA ");
}

TEST_F(InitializeAndCleanupTest, RegistrationsBeyondTheCapacityAreRefused)
{
    // Null pairs take up slots too: the table is full while the string stays empty, so a wrongly
    // accepted InitializeA would show up as "iA ".
    for (int i = 0; i < InitializeAndCleanupCallbacks::kMaxCallbacks; ++i)
        m_Table.Register(nullptr, nullptr);
    testing::internal::CaptureStdout();
    m_Table.Register(InitializeA, CleanupA);
    std::fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_Table.GetCount(), InitializeAndCleanupCallbacks::kMaxCallbacks);
    EXPECT_NE(output.find("Too many start-up and shutdown callbacks registered"), std::string::npos) << output;
    m_Table.RunInitializers();
    EXPECT_EQ(g_Calls, "");
}
