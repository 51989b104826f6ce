// The real player on a data folder of four levels, a Resources table, two asset bundles, a
// bundle of one level and a script that loads resources, bundles and levels, takes a screenshot
// and quits. Arguments: the
// player program, the data folder and the PNG comparer (Loading/Tools/compare_png.py).
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "Tests/Support/LocalDownloadServer.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TestFonts.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
std::string gPlayer;
std::string gData;
std::string gComparePng;

std::vector<std::string> ScriptLines(const std::string& output)
{
    std::vector<std::string> lines;
    const std::string prefix = "LevelLoader: ";
    for (size_t start = 0; start < output.size();)
    {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
        start = end + 1;
    }
    return lines;
}

// What the script prints in every run; a bundle downloaded in the third level adds its line
// before "quit".
std::vector<std::string> ExpectedLines(const std::string& bundleLine)
{
    std::vector<std::string> lines = {
        "start level 0 First of 4, second loader gone",
        "resource Heavy Pin",
        "prefab component Pin SphereCollider",
        "folder 1 all 2",
        // A bundle file opens once at a time; the refusal leaves the first one usable.
        "file bundle Heavy Pin True False, again null, still Heavy Pin",
        "missing level null",
        // The level is replaced at the next frame's loading step.
        "after LoadLevel still 0",
        "start level 1 Second of 4, second loader here",
        "additive",
        // An additive load keeps the level and its index.
        "start level 1 Second of 4, second loader here",
        "async operation",
        "start level 2 Third of 4, second loader gone",
    };
    if (!bundleLine.empty())
        lines.push_back(bundleLine);
    // The builder's bundle of one level, opened from its file: no assets of its own to name; the
    // level is then loaded from it by name (index -1), with its own copies of the assets it uses
    // and the built-in mesh.
    lines.push_back("level bundle opened, main asset none");
    lines.push_back("start level -1 Bundled of 4, second loader gone");
    lines.push_back("bundled board Board RGBA(0.250, 0.500, 0.750, 1.000) Diffuse, mesh Cube.fbx, collider Heavy Pin, pin here");
    lines.push_back("screenshot found in the data folder");
    lines.push_back("quit");
    lines.push_back("OnApplicationQuit");
    return lines;
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}
}

// A folder of its own for the run's documents (the screenshot goes there).
class LoadingRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = TemporaryPattern("korva-loading");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { RunProcess("rm -rf '" + folder + "'"); }

    // Documents and caches in the test's folder; the player runs in its data folder, where the
    // script opens a bundle file by its relative path.
    std::string Environment() const
    {
        return "cd '" + gData + "' && XDG_DATA_HOME='" + folder + "' XDG_CACHE_HOME='" + folder + "/caches' ";
    }

    std::string folder;
};

// The script's Application.Quit ends each run; the frame limit only bounds a run that hangs.
TEST_F(LoadingRun, ResourcesAndLevelsLoadByNameAndQuitEndsThePlayerAfterTheFrame)
{
    const ProcessRun run = RunProcess(Environment() + "'" + gPlayer + "' --data '" + gData + "' --frames 200000 --screenshot '" +
                                      folder + "/frame.png'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ScriptLines(run.output), ExpectedLines("")) << run.output;
    // The level load unloads what nothing uses any more: the material, the prefab's game object,
    // transform and collider the first level's script loaded, and both levels' preload lists.
    const size_t unloading = run.output.find("\nUnloading 6 unused Assets to reduce memory usage. Loaded Objects now: ");
    EXPECT_NE(unloading, std::string::npos) << run.output;
    EXPECT_LT(run.output.find("LevelLoader: after LoadLevel still 0"), unloading) << run.output;
    EXPECT_GT(run.output.find("LevelLoader: start level 1"), unloading) << run.output;
    EXPECT_NE(run.output.find("Level 'Missing' (-1) couldn't be loaded because it has not been added to the build "
                              "settings.\nTo add a level to the build settings use the menu File->Build Settings..."),
              std::string::npos)
        << run.output;

    // The second level's screenshot at twice the size: RGB, 8 bits, the frame's pixels.
    EXPECT_NE(run.output.find("Screenshot file name '../escaped.png' is not a plain file name"), std::string::npos)
        << run.output;
    const ProcessRun compared = RunProcess("python3 '" + gComparePng + "' '" + folder + "/Korva/korva-player/shot.png' '" +
                                           folder + "/frame.png' 2");
    ASSERT_EQ(compared.status, 0) << compared.output;
    int width = 0, height = 0, depth = 0, colourType = 0, frameWidth = 0, frameHeight = 0;
    char verdict[64] = {};
    ASSERT_EQ(std::sscanf(compared.output.c_str(), "%d %d %d %d frame %d %d %63s", &width, &height, &depth, &colourType,
                          &frameWidth, &frameHeight, verdict),
              7)
        << compared.output;
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(colourType, 2) << "no alpha channel";
    EXPECT_EQ(width, 2 * frameWidth);
    EXPECT_EQ(height, 2 * frameHeight);
    EXPECT_STREQ(verdict, "match") << compared.output;

    // The scripts' main display is the platform's one display, of the frame's size, with the
    // surface's colour buffer.
    const size_t display = run.output.find("\nLevelDisplay: ");
    ASSERT_NE(display, std::string::npos) << run.output;
    int displays = 0, systemWidth = 0, systemHeight = 0, renderingWidth = 0, renderingHeight = 0;
    char buffer[16] = {};
    ASSERT_EQ(std::sscanf(run.output.c_str() + display + 1, "LevelDisplay: %d %d %d %d %d %15s", &displays, &systemWidth,
                          &systemHeight, &renderingWidth, &renderingHeight, buffer),
              6)
        << run.output.substr(display, 80);
    EXPECT_EQ(displays, 1);
    EXPECT_EQ(systemWidth, frameWidth);
    EXPECT_EQ(systemHeight, frameHeight);
    EXPECT_EQ(renderingWidth, frameWidth);
    EXPECT_EQ(renderingHeight, frameHeight);
    EXPECT_STREQ(buffer, "buffer");
}

// A data home that is a plain file: the run keeps its data in a folder of its own under TMPDIR,
// and the screenshot is stored there, where the script's data folder points.
TEST_F(LoadingRun, AScreenshotLandsInTheRunsOwnDataFolderWhenTheDataHomeIsUnusable)
{
    ASSERT_EQ(RunProcess("mkdir '" + folder + "/tmp' && touch '" + folder + "/home'").status, 0);
    const ProcessRun run = RunProcess("cd '" + gData + "' && TMPDIR='" + folder + "/tmp' XDG_DATA_HOME='" + folder +
                                      "/home' XDG_CACHE_HOME='" + folder + "/caches' '" + gPlayer + "' --data '" + gData +
                                      "' --frames 200000");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ScriptLines(run.output), ExpectedLines("")) << run.output;
    EXPECT_EQ(Occurrences(run.output, "Failed to store screen shot"), 0u) << run.output;
    EXPECT_EQ(Occurrences(run.output, "this run keeps its data in " + folder + "/tmp/korva-data-"), 1u) << run.output;
    EXPECT_EQ(RunProcess("test -z \"$(ls -A '" + folder + "/tmp')\"").status, 0) << "the run's own folder is removed";
}

// The builder's compressed bundle, served by the local download server, through the cache: the
// first run downloads it into the entry folder named by the SHA-1 of "pins.korva3d@1", the second
// run loads it from disk without a request.
TEST_F(LoadingRun, ABundleDownloadedOnceIsLoadedFromTheCacheInTheNextRun)
{
    LocalDownloadServer server;
    ASSERT_TRUE(server.Start(gData + "/Bundles", {"--log", folder + "/requests.log"}));
    const std::string url = server.Url("/pins.korva3d");
    const std::string command = Environment() + "KORVA_LOADING_BUNDLE_URL='" + url + "' '" + gPlayer + "' --data '" + gData +
                                "' --frames 200000";
    const std::vector<std::string> expected =
        ExpectedLines("bundle main Pin, async Heavy Pin, component SphereCollider, cached True");
    const ProcessRun sha1 = RunProcess("printf '%s' 'pins.korva3d@1' | sha1sum");
    const std::string entry = folder + "/caches/Korva/korva-player/KorvaCache/Shared/" + sha1.output.substr(0, 40);

    const ProcessRun first = RunProcess(command);
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(ScriptLines(first.output), expected) << first.output;
    EXPECT_EQ(Occurrences(first.output, "starting www download: " + url + "\n"), 1u) << first.output;
    EXPECT_EQ(Occurrences(first.output, url + " cached to " + entry + "\n"), 1u) << first.output;
    // After the download the bundle is read back from its entry.
    EXPECT_EQ(Occurrences(first.output, "loading from cache: " + url + "\n"), 1u) << first.output;
    EXPECT_EQ(RunProcess("test -f '" + entry + "/CAB-pins'").status, 0) << entry;

    const ProcessRun second = RunProcess(command);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(ScriptLines(second.output), expected) << second.output;
    EXPECT_EQ(Occurrences(second.output, "starting www download"), 0u) << second.output;
    EXPECT_EQ(Occurrences(second.output, " cached to "), 0u) << second.output;
    server.Stop();
    EXPECT_EQ(Occurrences(RunProcess("cat '" + folder + "/requests.log'").output, "\n"), 1u) << "one request in two runs";
}

int main(int argc, char** argv)
{
    UseTestFonts();
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s <player> <data folder> <compare_png.py>\n", argv[0]);
        return 2;
    }
    gPlayer = argv[1];
    gData = argv[2];
    gComparePng = argv[3];
    return RUN_ALL_TESTS();
}
