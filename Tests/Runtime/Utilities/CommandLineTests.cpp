/*
 * Feeds argument lists to the process-wide command line and checks that flags match without regard
 * to case, that values follow their flag, and that batch or automated mode turns interactivity
 * off.
 */
#include <gtest/gtest.h>

#include "Runtime/Utilities/CommandLine.h"

TEST(CommandLine, FlagsAndValues)
{
    const char* arguments[] = {"player", "-x", "1", "2", "-BatchMode", "-y", "3", "-x", "9"};
    SetCommandLineArguments(9, arguments);
    EXPECT_TRUE(HasCommandLineFlag("batchmode"));
    EXPECT_TRUE(HasCommandLineFlag("Y"));
    EXPECT_FALSE(HasCommandLineFlag("automated"));
    EXPECT_FALSE(HasCommandLineFlag("player"));
    // Values run up to the next dashed argument, and only the first -x counts, so 9 is left out.
    EXPECT_EQ(GetCommandLineValues("x"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(GetFirstCommandLineValue("y"), "3");
    EXPECT_EQ(GetFirstCommandLineValue("batchmode"), "");
    EXPECT_EQ(GetCommandLineValues("fmoddebuglevel"), std::vector<std::string>{});
    EXPECT_FALSE(IsInteractive());
}

TEST(CommandLine, InteractiveWithoutBatchModeOrAutomated)
{
    const char* interactive[] = {"player", "-fmoddebuglevel", "2"};
    SetCommandLineArguments(3, interactive);
    EXPECT_TRUE(IsInteractive());
    EXPECT_EQ(GetFirstCommandLineValue("FMODDEBUGLEVEL"), "2");

    const char* automated[] = {"player", "-AUTOMATED"};
    SetCommandLineArguments(2, automated);
    EXPECT_FALSE(IsInteractive());
    // Empties the shared list so that later tests don't see these arguments.
    SetCommandLineArguments(0, nullptr);
}
