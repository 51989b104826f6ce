#pragma once
// Every test of a scripting host starts at the host's start-up time, whatever the tests before it
// ran. The programs that start a host for all their tests register this once.
#include <gtest/gtest.h>

#include "Tests/Runtime/Scripting/ScriptingTestHost.h"

class HostTimeResetListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { ResetHostTime(); }
};

inline bool AppendHostTimeResetListener()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new HostTimeResetListener);
    return true;
}
