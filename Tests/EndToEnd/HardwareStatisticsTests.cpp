// The player's once-per-installation hardware report against the local download server, over
// two starts of the real player. Arguments: the player program and the sample data folder.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Utilities/File.h"
#include "Tests/Support/LocalDownloadServer.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TestFonts.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
std::string gPlayer;
std::string gSampleData;

constexpr char kSalt[] = "KorvaHardwareStatisticsSalt-";

class HardwareStatisticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string folder = TemporaryPattern("korva-hwstats");
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        m_Root = folder;
        ASSERT_EQ(RunProcess("cp -r '" + gSampleData + "' '" + m_Root + "/Data'").status, 0);
        ASSERT_TRUE(m_Server.Start(m_Root, {"--posts", Posts()}));
    }

    void TearDown() override
    {
        m_Server.Stop();
        DeleteRecursive(m_Root);
    }

    std::string Posts() const { return m_Root + "/posts.jsonl"; }

    void WriteServiceSettings(const std::string& text)
    {
        ASSERT_TRUE(WriteBytesToFile(text.data(), static_cast<int>(text.size()), m_Root + "/Data/ServiceSettings.txt"));
    }

    // One start of the player with its preferences in the test's folder. The post must reach
    // the server while the player still runs: 120 headless frames could end within milliseconds
    // of it on a loaded machine, 1,000 leave it a second or more.
    void RunPlayer()
    {
        const ProcessRun run = RunProcess("XDG_DATA_HOME='" + m_Root + "/home' '" + gPlayer + "' --data '" + m_Root +
                                          "/Data' --frames 1000");
        ASSERT_EQ(run.status, 0) << run.output;
    }

    std::string CheckPosts(int expected, const std::string& salt = kSalt)
    {
        const ProcessRun run = RunProcess("python3 '" KORVA_CHECK_HARDWARE_STATISTICS "' '" + Posts() + "' " +
                                          std::to_string(expected) + " '" + salt + "'");
        return run.output.substr(0, run.output.find('\n'));
    }

    std::string m_Root;
    LocalDownloadServer m_Server;
};
}

TEST_F(HardwareStatisticsTest, TheReportIsPostedOnceOnTheFirstRunAndNotOnTheSecond)
{
    WriteServiceSettings("hardwareStatisticsURL = " + m_Server.Url("") + "\n");
    RunPlayer();
    EXPECT_EQ(CheckPosts(1), "ok");
    RunPlayer();
    EXPECT_EQ(CheckPosts(1), "ok");
}

TEST_F(HardwareStatisticsTest, AFailedPostIsNotMadeAgainAtTheNextStart)
{
    // The service answers 404 at this path: the report was made once all the same.
    WriteServiceSettings("hardwareStatisticsURL = " + m_Server.Url("/status/404") + "\n");
    RunPlayer();
    EXPECT_EQ(CheckPosts(1), "ok");
    RunPlayer();
    EXPECT_EQ(CheckPosts(1), "ok");
}

TEST_F(HardwareStatisticsTest, TheReportIsOffWithoutItsSettingAndTheSaltIsASetting)
{
    RunPlayer();
    EXPECT_EQ(CheckPosts(0), "ok");
    WriteServiceSettings("hardwareStatisticsURL = " + m_Server.Url("") + "\nhardwareStatisticsSalt = AnotherSaltOfTwentyEightChr-\n");
    RunPlayer();
    EXPECT_EQ(CheckPosts(1, "AnotherSaltOfTwentyEightChr-"), "ok");
}

int main(int argc, char** argv)
{
    UseTestFonts();
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <player> <sample data folder>\n", argv[0]);
        return 2;
    }
    gPlayer = argv[1];
    gSampleData = argv[2];
    return RUN_ALL_TESTS();
}
