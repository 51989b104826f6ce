#pragma once
// The scripting host of a whole test program: started once with the engine assembly and the
// program's scripts, its data folder removed at the end, and every test started at the host's
// start-up time, whatever the tests before it ran.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"

class HostTimeResetListener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { ResetHostTime(); }
};

class ScriptingHostEnvironment : public ::testing::Environment
{
public:
    // The built assemblies, and the scripts assembly's file name in "Managed".
    ScriptingHostEnvironment(std::string engineAssembly, std::string scriptsAssembly, std::string scriptsFileName)
        : m_EngineAssembly(std::move(engineAssembly)), m_ScriptsAssembly(std::move(scriptsAssembly)),
          m_ScriptsFileName(std::move(scriptsFileName))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(StartScriptingTestHost({{m_EngineAssembly, "KorvaEngine.dll"}, {m_ScriptsAssembly, m_ScriptsFileName}},
                                           m_DataFolder));
    }
    void TearDown() override { DeleteRecursive(m_DataFolder); }

    // Registers the environment and the time reset; true, for a namespace-scope constant.
    static bool Add(const char* engineAssembly, const char* scriptsAssembly, const char* scriptsFileName)
    {
        ::testing::AddGlobalTestEnvironment(new ScriptingHostEnvironment(engineAssembly, scriptsAssembly, scriptsFileName));
        ::testing::UnitTest::GetInstance()->listeners().Append(new HostTimeResetListener);
        return true;
    }

private:
    std::string m_EngineAssembly;
    std::string m_ScriptsAssembly;
    std::string m_ScriptsFileName;
    std::string m_DataFolder;
};
