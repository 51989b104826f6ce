// The default social platform over the game-service stand-in, driven by ServiceSettings.txt and
// by a script, as a game uses it.
#include <unistd.h>

#include <string>

#include "PlatformDependent/iPhonePlayer/GameCenter.h"
#include "Platform/Services/GameService.h"
#include "Platform/Services/ServiceScheduler.h"
#include "Platform/Services/ServiceSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"
#include "Tests/Runtime/Scripting/DelayedScriptCallFixture.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TestConsoleCapture.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
constexpr double kFrame = 0.01;

const char kSettings[] =
    "localPlayer = G:1 Bowler\n"
    "player = G:2 Ana\n"
    "player = G:3 Bruno\n"
    "player = G:4 Carla\n"
    "friend = G:2\n"
    "friend = G:3\n"
    "achievementDescription = strike 10 no First strike|Bowled a strike|Bowl a strike\n"
    "achievementDescription = secret 5 yes Hidden one|Found it|Find it\n"
    "achievement = strike 50 no no 978307200\n"
    "leaderboard = lane Best games\n"
    "score = lane G:2 2147483648 86400\n"
    "score = lane G:3 4294967296 0 4,294,967,296 pins\n"
    "score = lane G:4 12 1000000000\n";

class GameCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Profiles and photos are textures: the player always has a device to make them on.
        if (!m_Context.Create(16, 16))
            GTEST_SKIP() << "no headless OpenGL ES context";
        GfxDevicePlatform& platform = GetGfxDevicePlatform();
        m_ShellContext = platform.describeContext;
        platform.describeContext = [](int& apiVersion, int& width, int& height) {
            apiVersion = 2;
            width = height = 16;
            return true;
        };
        ASSERT_TRUE(InitializeGfxDevice());
        m_DeviceMade = true;
        std::string folder = TemporaryPattern("korva-gamecenter");
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        m_Folder = folder;
        Configure(kSettings);
        CallTestScript("SocialProbe", "UseDefaultPlatform", nullptr);
        TakeCalls();
    }

    void TearDown() override
    {
        // Nothing of this test may answer in the next one.
        for (int i = 0; i < 20 && (GetQueuedGameCenterResultCount() > 0 || ServiceScheduler::Get().PendingCount() > 0); ++i)
            Frame();
        if (!m_Folder.empty())
        {
            Configure("");
            TakeCalls();
            DeleteRecursive(m_Folder);
        }
        if (m_DeviceMade)
        {
            DestroyGfxDevice();
            GetGfxDevicePlatform().describeContext = m_ShellContext;
        }
    }

    // The settings file in a data folder, read as the player reads it at launch.
    void Configure(const std::string& text)
    {
        ASSERT_TRUE(WriteBytesToFile(text.data(), static_cast<int>(text.size()), m_Folder + "/ServiceSettings.txt"));
        ServiceSettings settings;
        ASSERT_TRUE(settings.Load(m_Folder));
        GameService::Get().Configure(settings);
        ResetGameCenterState();
    }

    // One display-link frame: the services' step, then the engine's.
    static std::string Frame()
    {
        ServiceScheduler::Get().FrameStep();
        RunFrame(kFrame);
        return TakeCalls();
    }

    // Frames until something was recorded (at most maxFrames); what was recorded.
    static std::string FramesUntilAnswer(int maxFrames = 10)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            std::string calls = Frame();
            if (!calls.empty())
                return calls;
        }
        return std::string();
    }

    static void Call(const char* method, std::initializer_list<const char*> strings = {})
    {
        void* arguments[4] = {};
        int index = 0;
        for (const char* text : strings)
            arguments[index++] = CreateManagedString(text);
        CallTestScript("SocialProbe", method, arguments);
    }

    static void ReportScore(const char* tag, long long value)
    {
        void* arguments[] = {CreateManagedString(tag), &value};
        CallTestScript("SocialProbe", "ReportScore", arguments);
    }

    void SignIn()
    {
        Call("Authenticate", {"signin"});
        ASSERT_NE(FramesUntilAnswer().find("signin:True"), std::string::npos);
    }

    // Ticks of 1970-01-01 plus the seconds, from Python's datetime.
    static std::string TicksFromPython(long long seconds)
    {
        const ProcessRun run = RunProcess(
            "python3 -c \"import datetime; d = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=" +
            std::to_string(seconds) + "); print((d - datetime.datetime(1, 1, 1)) // datetime.timedelta(microseconds=1) * 10)\"");
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output.substr(0, run.output.find('\n'));
    }

    std::string m_Folder;
    EGLTestContext m_Context;
    decltype(GfxDevicePlatform::describeContext) m_ShellContext;
    bool m_DeviceMade = false;
};
}

TEST_F(GameCenterTest, SignInSucceedsThroughTheResultQueueAndFillsTheLocalUser)
{
    TestConsoleCapture console;
    Call("Authenticate", {"auth"});
    EXPECT_EQ(TakeCalls(), "");
    // The player's photo is loaded before the script hears of the sign-in.
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(Frame(), "auth:True id=G:1 name=Bowler underage=False authenticated=True");
    EXPECT_EQ(console.Count("User authenticated"), 1);
    // Signed in already: answered at once.
    Call("Authenticate", {"again"});
    EXPECT_EQ(TakeCalls(), "again:True id=G:1 name=Bowler underage=False authenticated=True");
}

TEST_F(GameCenterTest, SignInFailsOrIsRefusedAsConfigured)
{
    struct Case
    {
        const char* settings;
        bool answeredAtOnce;
        const char* console;
    };
    const Case cases[] = {
        {"signIn = fail The player cancelled\n", false, "Failed to authenticate local user The player cancelled\n"},
        {"fail = signIn\n", false, "Failed to authenticate local user The operation failed.\n"},
        {"gameService = unavailable\n", true, "Warning, GameCenter is not supported on this device\n"},
    };
    for (const Case& c : cases)
    {
        Configure(c.settings);
        TestConsoleCapture console;
        Call("Authenticate", {"auth"});
        const std::string answer = c.answeredAtOnce ? TakeCalls() : FramesUntilAnswer();
        EXPECT_EQ(answer, "auth:False id= name= underage=False authenticated=False") << c.settings;
        EXPECT_EQ(console.Count(c.console), 1) << c.settings;
    }
}

TEST_F(GameCenterTest, AnswersWaitForTheConfiguredDelayAndComeOnePerFrameInOrder)
{
    Configure(std::string(kSettings) + "delay = signIn 3\n");
    Call("Authenticate", {"auth"});
    // Three frames of delay, then one for the player's photo.
    for (int frame = 0; frame < 4; ++frame)
        EXPECT_EQ(Frame(), "") << frame;
    EXPECT_EQ(Frame().find("auth:True"), 0u);
    // Two reports answered in the same service step reach the script in two frames, each its own
    // callback once.
    ReportScore("first", 300);
    ReportScore("second", 300);
    EXPECT_EQ(Frame(), "first:True");
    EXPECT_EQ(Frame(), "second:True");
    EXPECT_EQ(Frame(), "");
}

TEST_F(GameCenterTest, FriendsAndUsersArriveWithTheirFlags)
{
    Call("LoadFriends");
    EXPECT_EQ(TakeCalls(), "friends:False:0");
    SignIn();
    Call("LoadFriends");
    EXPECT_EQ(FramesUntilAnswer(), "friends:True:2,G:2/Ana/True,G:3/Bruno/True");
    Call("LoadUsers", {"G:4,G:2,G:9"});
    EXPECT_EQ(FramesUntilAnswer(), "users:2,G:4/Carla/False,G:2/Ana/True");
    Configure("localPlayer = G:1 Bowler\n");
    SignIn();
    Call("LoadFriends");
    EXPECT_EQ(FramesUntilAnswer(), "friends:True:0");
    // A list the service fails to give is a failure, not an empty list.
    const char* failures[] = {"fail = friends\n", "fail = players\n"};
    for (const char* failure : failures)
    {
        Configure(std::string(kSettings) + failure);
        SignIn();
        TestConsoleCapture console;
        Call("LoadFriends");
        EXPECT_EQ(FramesUntilAnswer(), "friends:False:0") << failure;
        EXPECT_EQ(console.Count("Failed to load friends The operation failed.\n") +
                      console.Count("Error while loading user list\n"),
                  1)
            << failure;
    }
}

// Photos and achievement images are PNG files of the data folder, written by Python apart from
// the engine; a missing one is the 76 x 76 placeholder for a player and nothing for an achievement.
TEST_F(GameCenterTest, PhotosAndAchievementImagesBecomeTextures)
{
    auto png = [this](const char* name, const char* size, const char* pixels) {
        const ProcessRun run = RunProcess(std::string("python3 '") + KORVA_MAKE_PNG + "' '" + m_Folder + "/" + name + "' " +
                                          size + " " + pixels);
        ASSERT_EQ(run.status, 0) << run.output;
    };
    png("me.png", "3 2", "255,0,0,255 0,0,0,255 0,0,0,255 0,0,0,255 0,0,0,255 0,0,0,255");
    png("ana.png", "1 1", "0,255,0,255");
    png("star.png", "2 2", "0,0,255,128 0,0,0,255 0,0,0,255 0,0,0,255");
    Configure(std::string(kSettings) + "photo = G:1 me.png\nphoto = G:2 ana.png\nachievementImage = strike star.png\n");

    // Before sign-in the local user is a new profile with its own 32 x 32 texture.
    EXPECT_EQ(CallTestScriptString("SocialProbe", "Images").rfind("local=32x32 ", 0), 0u);
    SignIn();
    EXPECT_EQ(CallTestScriptString("SocialProbe", "Images"), "local=3x2 255,0,0,255");

    TestConsoleCapture console;
    Call("LoadFriends");
    EXPECT_EQ(FramesUntilAnswer(), "friends:True:2,G:2/Ana/True,G:3/Bruno/True");
    EXPECT_EQ(CallTestScriptString("SocialProbe", "Images"), "local=3x2 255,0,0,255 G:2=1x1 0,255,0,255 G:3=76x76 0,0,0,0");
    EXPECT_EQ(console.Count("Failed to download image: The player has no photo.\n"), 1);
    EXPECT_EQ(console.Count("The user probably does not have a profile photo set up\n"), 1);

    Call("LoadUserImages", {"G:2,G:4"});
    EXPECT_EQ(FramesUntilAnswer(), "userImages:2 G:2=1x1 0,255,0,255 G:4=76x76 0,0,0,0");

    Call("LoadDescriptionImages");
    EXPECT_EQ(FramesUntilAnswer(), "images:2 strike=2x2 0,0,255,128 secret=null");
    EXPECT_EQ(console.Count("Failed to load achievement image nr 1\n"), 1);
}

TEST_F(GameCenterTest, RequestsBeforeSignInAreRefusedAtOnce)
{
    Call("LoadAchievements");
    ReportScore("score", 300);
    Call("LoadScores", {"lane"});
    EXPECT_EQ(TakeCalls(), "achievements:0 score:False scores:0");
    EXPECT_EQ(ServiceScheduler::Get().PendingCount(), 0u);
}

TEST_F(GameCenterTest, ScoresAreSixtyFourBitAndDatedFromNineteenSeventy)
{
    SignIn();
    Call("LoadScores", {"lane"});
    // The top score only; ranks by value.
    EXPECT_EQ(FramesUntilAnswer(), "scores:1,G:3/4294967296/" + TicksFromPython(0) + "/4,294,967,296 pins/1");
    ReportScore("big", 5000000000LL);
    EXPECT_EQ(FramesUntilAnswer(), "big:True");
    Call("LoadScores", {"lane"});
    const long long reported = static_cast<long long>(GameService::Get().Now());
    EXPECT_EQ(FramesUntilAnswer(), "scores:1,G:1/5000000000/" + TicksFromPython(reported) + "/5000000000/1");
}

TEST_F(GameCenterTest, ALeaderboardLoadFillsTheBoardAndLeavesTheLoadingState)
{
    SignIn();
    auto loadBoard = [](int from, int count, const char* ids) {
        void* arguments[] = {CreateManagedString("lane"), &from, &count, CreateManagedString(ids)};
        CallTestScript("SocialProbe", "LoadBoard", arguments);
    };
    loadBoard(2, 5, "");
    EXPECT_EQ(CallTestScriptString("SocialProbe", "BoardLoading"), "True");
    TestConsoleCapture console;
    EXPECT_EQ(FramesUntilAnswer(), "board:True title=Best games max=3 local=0/0/-1 loading=False scores=2,G:2/2147483648/" +
                                       TicksFromPython(86400) + "/2147483648/2,G:4/12/" + TicksFromPython(1000000000) +
                                       "/12/3");
    EXPECT_EQ(console.Count("No local player score found\n"), 1);
    EXPECT_EQ(CallTestScriptString("SocialProbe", "BoardLoading"), "False");

    ReportScore("mine", 300);
    EXPECT_EQ(FramesUntilAnswer(), "mine:True");
    loadBoard(1, 10, "G:4,G:1");
    const std::string answer = FramesUntilAnswer();
    EXPECT_EQ(answer.find("board:True title=Best games max=2 local=G:1/300/1 loading=False scores=2,G:1/300/"), 0u) << answer;
}

TEST_F(GameCenterTest, ALeaderboardLoadingAfterItsDisposeAnswersFalse)
{
    SignIn();
    EXPECT_EQ(CallTestScriptString("SocialProbe", "LoadingAfterDispose"), "True False");
    Frame();
}

TEST_F(GameCenterTest, AchievementsAndDescriptionsLoadAsConfigured)
{
    SignIn();
    Call("LoadAchievementDescriptions");
    EXPECT_EQ(FramesUntilAnswer(),
              "descriptions:2,strike/First strike/Bowled a strike/Bowl a strike/False/10,secret/Hidden one/Found it/Find it/True/5");
    Call("LoadAchievements");
    EXPECT_EQ(FramesUntilAnswer(), "achievements:1,strike/50/False/False/" + TicksFromPython(978307200));
}

TEST_F(GameCenterTest, ProgressIsReportedOnlyWhenItGrows)
{
    SignIn();
    TestConsoleCapture console;
    auto report = [](const char* tag, const char* id, double percent) {
        void* arguments[] = {CreateManagedString(tag), CreateManagedString(id), &percent};
        CallTestScript("SocialProbe", "ReportProgress", arguments);
    };
    // The first report fills the cache from the service.
    report("same", "strike", 50.0);
    EXPECT_EQ(FramesUntilAnswer(), "same:False");
    EXPECT_EQ(console.Count("Adding to cache strike - 50.000000\n"), 1);
    EXPECT_EQ(console.Count("Already reported strike\n"), 1);
    report("more", "strike", 60.0);
    EXPECT_EQ(FramesUntilAnswer(), "more:True");
    report("new", "turkey", 100.0);
    EXPECT_EQ(FramesUntilAnswer(), "new:True");
    report("done", "turkey", 100.0);
    EXPECT_EQ(FramesUntilAnswer(), "done:False");
    Call("LoadAchievements");
    const std::string answer = FramesUntilAnswer();
    EXPECT_EQ(answer.find("achievements:2,strike/60/False/False/"), 0u) << answer;
    EXPECT_NE(answer.find(",turkey/100/True/False/"), std::string::npos) << answer;
    Call("ResetAchievements");
    EXPECT_EQ(FramesUntilAnswer(), "reset:True");
    Call("LoadAchievements");
    EXPECT_EQ(FramesUntilAnswer(), "achievements:0");
}

TEST_F(GameCenterTest, FailuresAnswerTheScriptAsWell)
{
    Configure(std::string(kSettings) + "fail = achievements\nfail = reportScore\nfail = scores\nfail = achievementDescriptions\n");
    SignIn();
    TestConsoleCapture console;
    double percent = 10.0;
    void* arguments[] = {CreateManagedString("progress"), CreateManagedString("strike"), &percent};
    CallTestScript("SocialProbe", "ReportProgress", arguments);
    // The cache cannot be filled: the report is not made, and the script hears so.
    EXPECT_EQ(FramesUntilAnswer(), "progress:False");
    EXPECT_EQ(console.Count("Failed to populate achievement cache\n"), 1);
    ReportScore("score", 300);
    EXPECT_EQ(FramesUntilAnswer(), "score:False");
    Call("LoadScores", {"lane"});
    EXPECT_EQ(FramesUntilAnswer(), "scores:0");
    Call("LoadAchievements");
    EXPECT_EQ(FramesUntilAnswer(), "achievements:0");
    Call("LoadAchievementDescriptions");
    EXPECT_EQ(FramesUntilAnswer(), "descriptions:0");
}
