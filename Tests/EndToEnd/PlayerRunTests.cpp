// Runs the real player program on data folders and checks what it printed, how it ended and
// what it rendered. Arguments: the player program and the sample bundle's data folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/KorvaAppController.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/PngFile.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TestFonts.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
std::string gPlayer;
std::string gSampleData;
std::string gSampleGLES1Data;
std::string gLandscapeData;  // a game fixed in landscape (Landscape/), its script ScreenProbe
std::string gLowerResData;   // a game drawn at 320 x 480 on a larger screen (LowerRes/)

struct RunResult
{
    bool exited = false;  // false: ended by a signal
    int status = -1;
    std::string output;   // standard output and error, interleaved
};

RunResult RunPlayer(const std::string& arguments)
{
    const ProcessRun run = RunProcess("'" + gPlayer + "' " + arguments);
    return RunResult{run.status != -1, run.status, run.output};
}

// Each line must appear, in this order.
void ExpectLinesInOrder(const std::string& output, const std::vector<std::string>& lines)
{
    size_t position = 0;
    for (const std::string& line : lines)
    {
        const size_t found = output.find(line, position);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << output;
        position = found + line.size();
    }
}

class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = TemporaryPattern("korva-e2e");
        path = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TempFolder() { DeleteRecursive(path); }
    std::string path;
};

// The sample block's faces that face the camera: where they show and the colour the Diffuse
// shader's formula gives them (its vertex-lit pass's when asked), from sample_faces.py (numpy).
struct FaceSample
{
    int column, row;
    int rgb[3];
};

std::vector<FaceSample> ExpectedFaces(int width, int height, bool vertexLit)
{
    std::vector<FaceSample> faces;
    FILE* pipe = popen(("/usr/bin/python3 '" + std::string(KORVA_END_TO_END_TOOLS) + "/sample_faces.py' " +
                        std::to_string(width) + " " + std::to_string(height) + (vertexLit ? " --vertex-lit" : ""))
                           .c_str(),
                       "r");
    if (pipe == nullptr)
        return faces;
    FaceSample face{};
    while (fscanf(pipe, "%d %d %d %d %d", &face.column, &face.row, &face.rgb[0], &face.rgb[1], &face.rgb[2]) == 5)
        faces.push_back(face);
    if (pclose(pipe) != 0)
        faces.clear();
    return faces;
}

// The sample level's frame: the skybox around the block and its lit faces as the built-in
// Diffuse shader's formula gives them, that of its vertex-lit pass on a device without programs.
void ExpectSampleFrame(const std::string& screenshot, const std::string& output, bool vertexLit = false)
{
    PngImage image;
    ASSERT_TRUE(ReadPngFile(screenshot, image)) << output;
    ASSERT_GT(image.width * image.height, 0);
    // Around the block the level's camera draws its six-pass skybox, not its background colour
    // (51, 102, 204): looking down +z it sees the front face, the first pass's (0.1, 0.3, 0.5).
    const unsigned char expected[4] = {26, 77, 128, 255};
    for (const auto& [column, row] : {std::pair{0, 0}, std::pair{0, image.height / 2}, std::pair{image.width / 2, 0},
                                      std::pair{image.width - 1, image.height - 1}, std::pair{image.width - 1, 0}})
    {
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(image.Pixel(column, row)[channel], expected[channel], 1) << column << ", " << row << " channel " << channel;
    }
    // The block's lit faces, within 2/255 of the shader's formula.
    const std::vector<FaceSample> faces = ExpectedFaces(image.width, image.height, vertexLit);
    ASSERT_EQ(faces.size(), 3u) << "python3 with numpy is needed for the reference";
    for (const FaceSample& face : faces)
    {
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(image.Pixel(face.column, face.row)[channel], face.rgb[channel], 2)
                << "face at " << face.column << ", " << face.row << " channel " << channel;
    }
}

// Every data folder carries its own built-in resources: a link to the sample's.
void LinkBuiltinResources(const std::string& folder)
{
    const std::string name = "korva default resources";
    ASSERT_EQ(symlink(JoinPath(gSampleData, name).c_str(), JoinPath(folder, name).c_str()), 0) << folder;
}
}

TEST(PlayerRun, WithoutMainDataStartUpFails)
{
    TempFolder data;
    const RunResult run = RunPlayer("--data '" + data.path + "' --frames 3");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.status, 1) << run.output;
    ExpectLinesInOrder(run.output, {"No mainData file was found, quitting player!\n", "   engine intialization failed\n"});
}

// The built-in resources come from the data folder given, not from a "Data" folder beside the
// program: a player alone in a folder renders the sample with its built-in shaders.
TEST(PlayerRun, TheBuiltinResourcesAreReadFromTheDataFolderGiven)
{
    TempFolder program;
    const std::string player = JoinPath(program.path, "korva-player");
    std::error_code error;
    std::filesystem::copy_file(gPlayer, player, error);
    ASSERT_FALSE(error) << error.message();
    chmod(player.c_str(), 0755);
    const std::string screenshot = JoinPath(program.path, "frame.png");
    const ProcessRun process =
        RunProcess("'" + player + "' --data '" + gSampleData + "' --frames 5 --screenshot '" + screenshot + "'");
    ASSERT_EQ(process.status, 0) << process.output;
    EXPECT_EQ(process.output.find("(Filename:"), std::string::npos) << process.output;
    ExpectSampleFrame(screenshot, process.output);
}

TEST(PlayerRun, WithoutTheBuiltinResourcesStartUpFailsNamingTheFile)
{
    TempFolder data;
    std::string bytes;
    ASSERT_TRUE(ReadStringFromFile(&bytes, JoinPath(gSampleData, "mainData")));
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), int(bytes.size()), JoinPath(data.path, "mainData")));
    ASSERT_EQ(symlink(JoinPath(gSampleData, "Managed").c_str(), JoinPath(data.path, "Managed").c_str()), 0);
    const RunResult run = RunPlayer("--data '" + data.path + "' --frames 3");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.status, 1) << run.output;
    ExpectLinesInOrder(run.output, {"The built-in resources file " + data.path +
                                        "/korva default resources was not found, quitting player!\n",
                                    "   engine intialization failed\n"});
}

TEST(PlayerRun, BrokenMainDataIsReportedNotCrashedOn)
{
    std::string sample;
    ASSERT_TRUE(ReadStringFromFile(&sample, JoinPath(gSampleData, "mainData")));
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated header", sample.substr(0, 12)},
        {"truncated objects", sample.substr(0, sample.size() / 2)},
        {"garbage", std::string(4096, '\x5a')},
        {"empty", std::string()},
    };
    for (const Case& c : cases)
    {
        TempFolder data;
        ASSERT_TRUE(WriteBytesToFile(c.bytes.data(), int(c.bytes.size()), JoinPath(data.path, "mainData")));
        LinkBuiltinResources(data.path);
        const RunResult run = RunPlayer("--data '" + data.path + "' --frames 3");
        ASSERT_TRUE(run.exited) << c.what << "\n" << run.output;
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find("PlayerInitEngineNoGraphics settings: Could not preload global game manager #"),
                  std::string::npos)
            << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find("   engine intialization failed"), std::string::npos) << c.what;
    }
}

// A run of the player on a data folder for some frames, its last frame written to screenshot.
RunResult RunForLastFrame(const std::string& data, int frames, const std::string& screenshot)
{
    return RunPlayer("--data '" + data + "' --frames " + std::to_string(frames) + " --screenshot '" + screenshot + "'");
}

TEST(PlayerRun, SampleBundleStartsLoadsTheLevelAndRendersItsCamera)
{
    TempFolder output;
    const std::string screenshot = JoinPath(output.path, "frame.png");
    const RunResult run = RunForLastFrame(gSampleData, 5, screenshot);
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectLinesInOrder(run.output, {
                                       "-> registered mono modules 0x",
                                       "-> applicationDidFinishLaunching()",
                                       "Mono path[0] = '" + gSampleData + "/Managed'",
                                       "Initialize engine version: 4.2.1f4 (5a1d0c0e2f41)",
                                       "Begin MonoManager ReloadAssembly",
                                       "Loading " + gSampleData + "/Managed/KorvaEngine.dll into Korva Child Domain",
                                       "- Completed reload",
                                       "-> applicationWillTerminate()",
                                   });
    // Nothing was logged as an error or a warning (each entry ends with its source line).
    EXPECT_EQ(run.output.find("(Filename:"), std::string::npos) << run.output;

    ExpectSampleFrame(screenshot, run.output);
}

// The same level built for a player whose settings ask for OpenGL ES 1.x: the shell makes a 1.1
// context, the 1.x device draws, and the frame shows the camera's skybox as on 2.0 (its passes are
// fixed-function constant colours) and the block drawn by the vertex-lit path with the camera's
// view.
TEST(PlayerRun, SampleBundleBuiltForOpenGLES1RunsOnThe1xDevice)
{
    TempFolder output;
    const std::string screenshot = JoinPath(output.path, "frame.png");
    const RunResult run =
        RunPlayer("--data '" + gSampleGLES1Data + "' --frames 5 --screenshot '" + screenshot + "'");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectLinesInOrder(run.output, {"Version:  OpenGL ES-CM 1.1", "Creating OpenGLES1.x graphics device",
                                    "- Completed reload", "-> applicationWillTerminate()"});
    EXPECT_EQ(run.output.find("Creating OpenGLES2.0 graphics device"), std::string::npos);
    EXPECT_EQ(run.output.find("OpenGLES error"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("(Filename:"), std::string::npos) << run.output;
    ExpectSampleFrame(screenshot, run.output, true);
}

// A game whose player settings ask for a 320 x 480 drawing (target resolution 5) on the default
// 640 x 960 screen: the engine draws into the shell's smaller target, and the present step blits
// it over the whole screen. Its cameras clear the screen blue and the bottom-left quarter of the
// width and half of the height red, so each shows at twice its size.
TEST(PlayerRun, ALowerResolutionTargetIsDrawnOverTheWholeScreen)
{
    TempFolder output;
    const std::string screenshot = JoinPath(output.path, "frame.png");
    const RunResult run = RunForLastFrame(gLowerResData, 4, screenshot);
    ASSERT_TRUE(run.exited && run.status == 0) << run.output;
    EXPECT_EQ(run.output.find("(Filename:"), std::string::npos) << run.output;
    PngImage image;
    ASSERT_TRUE(ReadPngFile(screenshot, image)) << run.output;
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 960);
    struct Sample { int column, row; unsigned char rgb[3]; };
    const Sample samples[] = {
        {0, 959, {255, 0, 0}},   {150, 490, {255, 0, 0}}, {170, 490, {0, 0, 255}}, {150, 470, {0, 0, 255}},
        {639, 0, {0, 0, 255}},   {320, 480, {0, 0, 255}}, {0, 0, {0, 0, 255}},     {639, 959, {0, 0, 255}},
    };
    for (const Sample& sample : samples)
    {
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(image.Pixel(sample.column, sample.row)[channel], sample.rgb[channel], 1)
                << sample.column << ", " << sample.row << " channel " << channel;
    }
}

// The lines the sample level's scripts print, without their prefix, in output order.
std::vector<std::string> ScriptLines(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < output.size();)
    {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line.substr(prefix.size()));
        start = end + 1;
    }
    return lines;
}

TEST(PlayerRun, TheSampleLevelsScriptGetsItsMessagesInLoopOrderAndUsesTheScriptingApi)
{
    // Fixed steps follow the real time: enough frames that three steps pass however quick an
    // idle frame is (the script reports no more than three).
    const RunResult run = RunPlayer("--data '" + gSampleData + "' --frames 3000");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectLinesInOrder(run.output, {
                                       "SampleLaneBehaviour: Awake\n",
                                       "SampleLaneBehaviour: OnEnable\n",
                                       "SampleLaneBehaviour: Start\n",
                                       // GameObject.Find by path, then a new game object with a
                                       // script below the found one, reached by BroadcastMessage
                                       "SampleLaneBehaviour: found Ball below Lane\n",
                                       "SampleLaneReceiver: hello on Pin\n",
                                       // FindObjectsOfType and GetComponentInChildren, then again
                                       // once the new object is inactive
                                       "SampleLaneBehaviour: receivers 1 True\n",
                                       "SampleLaneBehaviour: active receivers 0\n",
                                       // Destroy waits for the next delayed-call point
                                       "SampleLaneReceiver: OnDestroy\n",
                                       "-> applicationWillTerminate()",
                                       "SampleLaneBehaviour: OnDisable\n",
                                       "SampleLaneBehaviour: OnDestroy\n",
                                   });
    EXPECT_EQ(run.output.find("(Filename:"), std::string::npos) << run.output;

    // After Start, every frame it reports is: its fixed steps, then Update, then LateUpdate. It
    // reports the frames up to its third fixed step.
    std::vector<std::string> calls = ScriptLines(run.output, "SampleLaneBehaviour: ");
    const auto start = std::find(calls.begin(), calls.end(), "Start");
    ASSERT_NE(start, calls.end()) << run.output;
    int fixedSteps = 0;
    int frames = 0;
    std::string expected = "FixedUpdate or Update";
    for (auto call = start + 1; call != calls.end() && *call != "OnDisable"; ++call)
    {
        if (*call == "FixedUpdate" && expected != "LateUpdate")
            ++fixedSteps;
        else if (*call == "Update" && expected != "LateUpdate")
            expected = "LateUpdate";
        else if (*call == "LateUpdate" && expected == "LateUpdate")
        {
            expected = "FixedUpdate or Update";
            ++frames;
        }
        else if (call->find("receivers") == std::string::npos && call->find("found") == std::string::npos)
            ADD_FAILURE() << "expected " << expected << ", got " << *call << "\n" << run.output;
    }
    EXPECT_EQ(fixedSteps, 3) << run.output;
    EXPECT_GE(frames, 1) << run.output;
}

TEST(DisplayLink, StartUpIntervalFollowsTheTargetFrameRate)
{
    struct Case
    {
        int targetFrameRate;
        int expectedRate;
        int expectedInterval;
    };
    const Case cases[] = {{45, 45, 1}, {20, 20, 3}, {60, 60, 1}, {0, 30, 2}, {-1, 30, 2}, {120, 60, 1}};
    for (const Case& c : cases)
    {
        SetTargetFrameRate(c.targetFrameRate);
        EXPECT_EQ(GetDisplayLinkFrameRate(), c.expectedRate) << c.targetFrameRate;
        EXPECT_EQ(DisplayLinkIntervalAtStart(GetDisplayLinkFrameRate()), c.expectedInterval) << c.targetFrameRate;
    }
    SetTargetFrameRate(-1);
}

// A scripted run whose touch script or audio capture is mistyped would pass without it: the run
// ends at once with status 1 and the reason, before the engine starts.
TEST(PlayerRun, ATouchScriptThatCannotBeReadOrACaptureThatCannotBeWrittenFailsTheRun)
{
    TempFolder folder;
    const std::string fifo = JoinPath(folder.path, "touches.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case
    {
        std::string arguments;
        std::string line;
    };
    const Case cases[] = {
        {"--touches '" + folder.path + "'", "Cannot read the touch script " + folder.path + ": not a regular file"},
        {"--touches '" + fifo + "'", "Cannot read the touch script " + fifo + ": not a regular file"},
        {"--touches /nonexistent-folder/touches.txt", "Cannot read the touch script /nonexistent-folder/touches.txt: "},
        {"--audio-wav /nonexistent-folder/mix.wav",
         "Cannot write the audio capture /nonexistent-folder/mix.wav: "},
        {"--audio-wav '" + folder.path + "'", "Cannot write the audio capture " + folder.path + ": "},
    };
    for (const Case& c : cases)
    {
        const RunResult run = RunPlayer("--data '" + gSampleData + "' --frames 3 " + c.arguments);
        ASSERT_TRUE(run.exited) << c.arguments << "\n" << run.output;
        EXPECT_EQ(run.status, 1) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.line), std::string::npos) << c.arguments << "\n" << run.output;
        EXPECT_EQ(run.output.find("-> applicationDidFinishLaunching"), std::string::npos) << run.output;
    }
}

// A copy of the data folder with the settings' screen at scale 2 and a touch script pressing view
// point (1, 2) in frame 3 and releasing it in frame 5, run with -logtouches; the run's last frame
// is read into image.
static RunResult RunTouchAtOneTwo(const std::string& data, const TempFolder& folder, const std::string& screen,
                           const std::string& arguments, PngImage& image)
{
    std::filesystem::copy(data, folder.path, std::filesystem::copy_options::recursive);
    const std::string settings = screen + "screenScale = 2\n";
    WriteBytesToFile(settings.data(), int(settings.size()), JoinPath(folder.path, "ShellSettings.txt"));
    const std::string script = JoinPath(folder.path, "touches.txt");
    const std::string touches = "3 0 began 1 2\n5 0 ended 1 2\n";
    WriteBytesToFile(touches.data(), int(touches.size()), script);
    const std::string screenshot = JoinPath(folder.path, "frame.png");
    const RunResult run = RunPlayer("--data '" + folder.path + "' " + arguments + " --touches '" + script +
                                    "' --screenshot '" + screenshot + "' -logtouches");
    EXPECT_TRUE(ReadPngFile(screenshot, image)) << run.output;
    return run;
}

// The settings' screen is a phone's, upright in portrait; the sample asks for portrait, so a
// 480 x 320 screen renders 640 x 960 pixels and a touch at view point (1, 2) lands at
// (1 * 2, 960 - 2 * 2) in screen pixels, origin at the bottom-left.
TEST(PlayerRun, AWideSettingsScreenIsTurnedUprightForAPortraitGameAndTouchesFollow)
{
    TempFolder folder;
    PngImage image;
    const RunResult run = RunTouchAtOneTwo(gSampleData, folder, "screenWidth = 480\nscreenHeight = 320\n", "--frames 8", image);
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectLinesInOrder(run.output, {"finger 0 phase 0 at 2 956", "finger 0 phase 3 at 2 956"});
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 960);
}

// A game fixed in landscape (orientation 3) turns the same phone screen, given upright or wide:
// the view is laid out 480 x 320 points and the screen manager is 960 x 640 pixels, so view point
// (1, 2) from the top-left is screen pixel (1 / 480 * 960, 640 * (1 - 2 / 320)) = (2, 636) from
// the bottom-left. The script's Application.Quit on the touch's end ends the run after its
// OnApplicationQuit and OnDestroy, with status 0 and the last frame written.
TEST(PlayerRun, ALandscapeGameTurnsTheScreenAndItsTouchesAndQuitsOnTheScriptsRequest)
{
    const char* const settingsScreens[] = {"screenWidth = 480\nscreenHeight = 320\n", "screenWidth = 320\nscreenHeight = 480\n"};
    for (const char* screen : settingsScreens)
    {
        SCOPED_TRACE(screen);
        TempFolder folder;
        PngImage image;
        const RunResult run = RunTouchAtOneTwo(gLandscapeData, folder, screen, "--frames 100 -logframetime", image);
        ASSERT_TRUE(run.exited) << run.output;
        EXPECT_EQ(run.status, 0) << run.output;
        ExpectLinesInOrder(run.output, {"finger 0 phase 0 at 2 636", "ScreenProbe: touch 0 Began at 2 636",
                                        "finger 0 phase 3 at 2 636", "ScreenProbe: touch 0 Ended at 2 636",
                                        "ScreenProbe: quit", "ScreenProbe: OnApplicationQuit", "ScreenProbe: OnDestroy",
                                        "-> applicationWillTerminate()"});
        // The quit is no pause, and the engine is not cleaned up twice.
        EXPECT_EQ(run.output.find("ScreenProbe: OnApplicationPause"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("OnApplicationQuit"), run.output.rfind("OnApplicationQuit")) << run.output;
        // Ended by the quit a few frames in, not by the frame limit.
        const size_t frameTime = run.output.find("Frame time: ");
        ASSERT_NE(frameTime, std::string::npos) << run.output;
        int frames = 0;
        ASSERT_EQ(std::sscanf(run.output.c_str() + run.output.find(" over ", frameTime), " over %d frames", &frames), 1);
        EXPECT_LT(frames, 20) << run.output;
        EXPECT_EQ(image.width, 960);
        EXPECT_EQ(image.height, 640);
    }
}

// A last frame that cannot be written fails the run with the reason, whether the frame limit or
// the game's own quit ended it.
TEST(PlayerRun, AScreenshotThatCannotBeWrittenFailsTheRunHoweverItEnds)
{
    struct Case
    {
        const char* name;
        const std::string* data;
        const char* arguments;
        const char* endLine;  // printed on the way out
    };
    const Case cases[] = {
        {"frame limit", &gSampleData, "--frames 3", "-> applicationWillTerminate()"},
        {"script's quit", &gLandscapeData, "--frames 100 --touches '" KORVA_END_TO_END_TOOLS "/Landscape/touch-and-quit.txt'",
         "ScreenProbe: OnApplicationQuit"},
    };
    for (const Case& c : cases)
    {
        const RunResult run = RunPlayer("--data '" + *c.data + "' " + c.arguments + " --screenshot /nonexistent-folder/frame.png");
        ASSERT_TRUE(run.exited) << c.name << "\n" << run.output;
        EXPECT_EQ(run.status, 1) << c.name << "\n" << run.output;
        ExpectLinesInOrder(run.output, {c.endLine, "Cannot open /nonexistent-folder/frame.png for writing"});
    }
}

// A data folder with the sample's mainData and only some of its assemblies.
std::string CopySampleWithAssemblies(const std::string& folder, std::initializer_list<const char*> assemblies)
{
    std::string bytes;
    ReadStringFromFile(&bytes, JoinPath(gSampleData, "mainData"));
    WriteBytesToFile(bytes.data(), int(bytes.size()), JoinPath(folder, "mainData"));
    CreateDirectoryAtPath(JoinPath(folder, "Managed"));
    LinkBuiltinResources(folder);
    for (const char* assembly : assemblies)
    {
        ReadStringFromFile(&bytes, JoinPath(gSampleData, std::string("Managed/") + assembly));
        WriteBytesToFile(bytes.data(), int(bytes.size()), JoinPath(folder, std::string("Managed/") + assembly));
    }
    return folder;
}

TEST(PlayerRun, WithoutTheEngineModuleTheManagedStartUpFails)
{
    TempFolder data;
    CopySampleWithAssemblies(data.path, {"SampleLaneScripts.dll"});
    const RunResult run = RunPlayer("--data '" + data.path + "' --frames 3");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.status, 1) << run.output;
    ExpectLinesInOrder(run.output, {"The engine module " + data.path + "/Managed/KorvaEngine.dll was not found\n",
                                    "   mono intialization failed\n"});
}

TEST(PlayerRun, AMissingScriptAssemblyIsNamed)
{
    TempFolder data;
    CopySampleWithAssemblies(data.path, {"KorvaEngine.dll"});
    const RunResult run = RunPlayer("--data '" + data.path + "' --frames 3");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_NE(run.output.find("The script assembly \"Managed/SampleLaneScripts.dll\" was not found"), std::string::npos)
        << run.output;
}

TEST(PlayerRun, TheRunEndsAfterTheEnginesCleanUpWithoutAThreadTimeout)
{
    const RunResult run = RunPlayer("--data '" + gSampleData + "' --frames 2");
    ASSERT_TRUE(run.exited) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectLinesInOrder(run.output, {"-> applicationWillTerminate()", "SampleLaneBehaviour: OnDestroy\n"});
    EXPECT_EQ(run.output.find("timed out"), std::string::npos) << run.output;
}

int main(int argc, char** argv)
{
    UseTestFonts();
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 6)
    {
        fprintf(stderr,
                "usage: %s <korva-player> <sample data folder> <sample data folder for OpenGL ES 1.x> "
                "<landscape game's data folder> <lower-resolution game's data folder>\n",
                argv[0]);
        return 2;
    }
    gPlayer = argv[1];
    gSampleData = argv[2];
    gSampleGLES1Data = argv[3];
    gLandscapeData = argv[4];
    gLowerResData = argv[5];
    return RUN_ALL_TESTS();
}
