// The real player on a level with a baked navigation mesh (a U-shaped walkway of two tiles) and
// two agents: a touch sends them towards each other's start, a script logs their positions every
// frame and quits once both have arrived; a third script queries the mesh and an agent placed off
// it. check_navigation.py judges the log against the walkway.
// Arguments: the player program, the data folder, the content folder, the baker and the checker.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
std::string gPlayer;
std::string gData;
std::string gContent;
std::string gBaker;
std::string gChecker;

class NavigationRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = TemporaryPattern("korva-navigation-run");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { RunProcess("rm -rf '" + folder + "'"); }

    std::string folder;
};

// The committed set file is what the baker makes of its JSON source.
TEST_F(NavigationRun, TheCommittedMeshIsTheBakersOutput)
{
    const std::string baked = folder + "/plaza.navmesh";
    const ProcessRun bake = RunProcess("/usr/bin/python3 '" + gBaker + "' '" + gContent + "/NavMesh/plaza.json' '" + baked + "'");
    ASSERT_EQ(bake.status, 0) << bake.output;
    const ProcessRun compare = RunProcess("cmp '" + baked + "' '" + gContent + "/NavMesh/plaza.navmesh'");
    EXPECT_EQ(compare.status, 0) << compare.output;
}

TEST_F(NavigationRun, TwoAgentsWalkTheWalkwayPastEachOtherToTheirTargets)
{
    const std::string log = folder + "/run.log";
    const ProcessRun run = RunProcess("cd '" + gData + "' && XDG_DATA_HOME='" + folder + "' '" + gPlayer + "' --data '" + gData +
                                      "' --frames 3000 --touches '" + gContent + "/touch-to-walk.txt' > '" + log + "' 2>&1");
    const ProcessRun output = RunProcess("cat '" + log + "'");
    ASSERT_EQ(run.status, 0) << output.output;
    // The slower walker arrives last and quits.
    EXPECT_NE(output.output.find("Walker: East quit"), std::string::npos) << output.output;
    // Only the probe's agent, placed off the mesh, fails to join the crowd, and its remaining
    // distance is asked outside the crowd once.
    const size_t failed = output.output.find("Failed to create agent because it is not close enough to the NavMesh");
    EXPECT_NE(failed, std::string::npos) << output.output;
    EXPECT_EQ(output.output.find("Failed to create agent", failed + 1), std::string::npos) << output.output;
    EXPECT_NE(output.output.find("\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh."),
              std::string::npos) << output.output;
    const ProcessRun check = RunProcess("/usr/bin/python3 '" + gChecker + "' '" + gContent + "/NavMesh/plaza.json' '" + log + "'");
    EXPECT_EQ(check.status, 0) << check.output;
    std::printf("%s", check.output.c_str());
}
}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 6)
    {
        std::fprintf(stderr, "usage: %s PLAYER DATA_FOLDER CONTENT_FOLDER BAKER CHECKER\n", argv[0]);
        return 2;
    }
    gPlayer = argv[1];
    gData = argv[2];
    gContent = argv[3];
    gBaker = argv[4];
    gChecker = argv[5];
    return RUN_ALL_TESTS();
}
