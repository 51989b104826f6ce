// Movies on the launched shell: a short movie made by the ffmpeg program (half a second each of
// red, green and blue at 10 frames a second, 32 x 32), decoded with FFmpeg's libraries. The
// video player hands out textures of its frames, the full-screen movie draws them over the
// paused engine; both are checked by the pixels Mesa reads back. The media clock is driven by
// hand, so the player's time is exact.
#include <GLES2/gl2.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/Korva/MoviePlayerContext.h"
#include "Classes/Korva/VideoPlayer.h"
#include "Platform/Shell/MoviePlayer.h"
#include "PlatformDependent/iPhonePlayer/MovieEntryPoints.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Platform/MovieKit/MovieReader.h"
#include "Tests/Platform/Shell/ShellTestFixture.h"
#include "Tests/Support/LocalDownloadServer.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
using Pixel = std::array<int, 3>;
// Channels are ints so that Near can subtract them without wrapping and CentrePixel can answer -1
// for a pixel that is not there.
const Pixel kRed{255, 0, 0};
const Pixel kGreen{0, 255, 0};
const Pixel kBlue{0, 0, 255};

// Lossy video moves a solid colour by a few levels.
::testing::AssertionResult Near(const Pixel& actual, const Pixel& expected)
{
    // Each channel may be off by 16. Against red, (240, 10, 0) passes with differences of 15, 10
    // and 0, while (238, 0, 0) fails with 17.
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > 16)
            return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                                 << ") is not (" << expected[0] << ", " << expected[1] << ", "
                                                 << expected[2] << ")";
    return ::testing::AssertionSuccess();
}

Pixel ReadFramebufferPixel(int x, int y)
{
    unsigned char rgba[4] = {};
    // Reads from whichever framebuffer is bound, and y counts from the bottom row. Alpha is read
    // but dropped, because GL_RGBA with bytes is the pair OpenGL ES 2 always accepts.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Pixel{rgba[0], rgba[1], rgba[2]};
}

// The texture's pixel through a framebuffer it is attached to.
Pixel ReadTexturePixel(unsigned texture, int x, int y)
{
    // The shell's own framebuffer may be bound here, so its name is kept for putting back.
    int previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    unsigned framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Reading from an incomplete framebuffer is a GL error that would leave the pixel black, so
    // this check tells a bad attachment from a wrong colour.
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<unsigned>(GL_FRAMEBUFFER_COMPLETE));
    const Pixel pixel = ReadFramebufferPixel(x, y);
    // Bound back before the temporary framebuffer is deleted. Deleting the bound one would drop
    // the binding to 0, not to the one the caller had. The texture itself outlives the deletion.
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    glDeleteFramebuffers(1, &framebuffer);
    return pixel;
}

// A time (or a step of the clock) and the colour shown there.
struct Step
{
    double time;
    Pixel colour;
};

// Counts the callbacks instead of setting flags, so a test can tell an event told once from one
// told twice.
class Delegate : public VideoPlayerDelegate
{
public:
    void onPlayerReady() override { ++ready; }
    void onPlayerDidFinishPlayingVideo() override { ++finished; }
    int ready = 0;
    int finished = 0;
};

class MoviePlaybackTest : public ShellTest
{
protected:
    static void SetUpTestSuite()
    {
        // mkdtemp fills in the pattern in place, so s_Folder takes the name only after the call
        // has succeeded.
        std::string folder = TemporaryPattern("korva-movie");
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        s_Folder = folder;
        // The application bundle's movie folder.
        ASSERT_TRUE(CreateDirectoryRecursive(s_Folder + "/Data/Raw"));
        s_Movie = s_Folder + "/Data/Raw/colours.mp4";
        // Three sources of 0.5 s at 10 frames a second give 15 frames: red from 0, green from 0.5,
        // blue from 1.0, and the end at 1.5 s. Green is written as a number because ffmpeg's
        // colour named green is a darker one. Zero quantisation and full chroma keep the solid
        // colours close to their source.
        const ProcessRun run = RunProcess(
            "ffmpeg -v error -y -f lavfi -i color=c=red:s=32x32:r=10:d=0.5 -f lavfi -i color=c=0x00FF00:s=32x32:r=10:d=0.5 "
            "-f lavfi -i color=c=blue:s=32x32:r=10:d=0.5 -filter_complex '[0:v][1:v][2:v]concat=n=3:v=1:a=0[v]' "
            "-map '[v]' -c:v libx264 -qp 0 -pix_fmt yuv444p '" +
            s_Movie + "'");
        ASSERT_EQ(run.status, 0) << run.output;
    }

    static void TearDownTestSuite() { DeleteRecursive(s_Folder); }

    void SetUp() override
    {
        ShellTest::SetUp();
        // Switched before the shell starts, so no wall-clock time gets into a player's time.
        ShellMediaClock::shared().setManual(true);
        ShellOptions options = ShellTestOptions();
        options.bundlePath = s_Folder;
        Start(options);
        // Drops the calls made while starting, so a test sees only those it caused.
        GetFakeEngine().calls.clear();
    }

    void TearDown() override
    {
        // The movie is stopped while the shell still runs, and the turn after it lets the deferred
        // removal of the context happen before the fixture closes down.
        MoviePlayerContext::StopCurrent();
        Turn();
        // The clock is shared, so left in manual mode it would stand still for later tests too.
        ShellMediaClock::shared().setManual(false);
        ShellTest::TearDown();
    }

    // One run-loop turn of deferred work.
    void Turn() { m_Application->mainRunLoop().runInMode(kShellRunLoopDefaultMode, 0.001, false); }

    // The engine's calls of one display-link frame that concern pausing.
    std::vector<std::string> PauseCalls()
    {
        std::vector<std::string> pauses;
        // rfind with position 0 matches only at the start of the string, so it serves as a "begins
        // with" test.
        for (const std::string& call : GetFakeEngine().calls)
            if (call.rfind("PlatformSetPaused", 0) == 0)
                pauses.push_back(call);
        // Clears the whole list, not just the pausing calls. A test that also wants other calls
        // has to copy the list before it comes here.
        GetFakeEngine().calls.clear();
        return pauses;
    }

    // The playing full-screen movie's frames at 0, 0.55 and 1.05 s on the 640 x 960 surface: the
    // square movie fits as 640 x 640 in the middle, the background above and below it.
    void DrawsTheColoursFullScreen(const Pixel& background)
    {
        // The times are steps of the clock, not positions: 0, then 0.55, then 0.5 more makes 1.05.
        // The clock is left at 1.05, so a caller that advances another 0.5 passes the movie's end
        // at 1.5.
        for (const Step& step : {Step{0.0, kRed}, Step{0.55, kGreen}, Step{0.5, kBlue}})
        {
            ShellMediaClock::shared().advance(step.time);
            m_Controller->repaintDisplayLink();
            // The 640-pixel square is centred in 960 rows and so covers rows 160 to 799. Rows 480
            // and 700 fall inside it; 940 and 20 fall in the bands above and below.
            EXPECT_TRUE(Near(ReadFramebufferPixel(320, 480), step.colour));
            EXPECT_TRUE(Near(ReadFramebufferPixel(320, 700), step.colour));
            EXPECT_TRUE(Near(ReadFramebufferPixel(320, 940), background)) << "the background above it";
            EXPECT_TRUE(Near(ReadFramebufferPixel(5, 20), background)) << "and below";
        }
    }

    static std::string s_Folder;
    static std::string s_Movie;
};

std::string MoviePlaybackTest::s_Folder;
std::string MoviePlaybackTest::s_Movie;

namespace
{
// The console hook is a plain function with no argument for a test's own data, so its text is
// gathered in a global.
std::string gConsole;

void RecordConsole(int, const char* format, va_list arguments)
{
    // A message longer than 1023 characters is cut; vsnprintf still ends it with a null.
    char buffer[1024];
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    gConsole += buffer;
}
}

TEST_F(MoviePlaybackTest, AFrameShortOfItsSizeIsRefusedByTheTextureCacheWithItsErrorLogged)
{
    CMVideoSampling sampling;
    InitVideoSampling(sampling);
    ASSERT_NE(sampling.cvTextureCache, nullptr);
    MovieFrame frame;
    frame.width = 2;
    frame.height = 2;
    // 12 bytes, where 2 x 2 pixels of 4 bytes need 16.
    frame.bgra = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}; // a row and a half
    gConsole.clear();
    SetConsoleHook(&RecordConsole);
    EXPECT_EQ(UploadVideoSample(sampling, frame), 0u);
    // Removed right after the one upload under test, so later messages do not reach gConsole.
    SetConsoleHook(nullptr);
    EXPECT_NE(gConsole.find("Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6604"), std::string::npos)
        << gConsole;
    EXPECT_EQ(VideoSamplingTexture(sampling), 0u);

    // resize keeps the 12 bytes already there and adds 4 of 255, which brings the frame to the 16
    // bytes its size needs. In BGRA order the bytes 255, 0, 0, 255 are blue.
    frame.bgra.resize(16, 255); // the first pixel blue, the rest white
    const unsigned texture = UploadVideoSample(sampling, frame);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(VideoSamplingTexture(sampling), texture);
    EXPECT_TRUE(Near(ReadTexturePixel(texture, 0, 0), kBlue));
    // The sampling owns the texture it handed out, so releasing the sampling ends the texture as
    // well.
    ReleaseVideoSampling(sampling);
    EXPECT_FALSE(glIsTexture(texture)) << "released with the sampling";
}

TEST_F(MoviePlaybackTest, TheVideoPlayerHandsOutTheTextureOfTheFrameAfterThePlayersTime)
{
    EXPECT_TRUE(TextureCacheUsable()) << "an OpenGL ES 2 main context";
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture("file://" + s_Movie));
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture(s_Movie));
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture("http://127.0.0.1:9/colours.mp4"));

    VideoPlayer player;
    Delegate delegate;
    player.delegate = &delegate;
    ASSERT_TRUE(player.loadVideo("file://" + s_Movie));
    // loadVideo only begins the work. Until a run-loop turn delivers the preparation, playing,
    // setting the volume and asking for a texture are all refused.
    EXPECT_FALSE(player.readyToPlay()) << "preparation comes on the next turn";
    EXPECT_FALSE(player.playToTexture());
    EXPECT_FALSE(player.setAudioVolume(0.5f));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.curFrameTexture(), 0u);
    Turn();
    ASSERT_EQ(delegate.ready, 1);
    EXPECT_EQ(player.videoSize(), (ShellSize{32, 32}));
    EXPECT_NEAR(player.durationSeconds(), 1.5f, 0.01f);
    EXPECT_TRUE(player.setAudioVolume(0.5f));
    ASSERT_TRUE(player.playToTexture());
    EXPECT_TRUE(player.isPlaying());

    unsigned previous = 0;
    // Steps of the clock again: the player stands at 0.25, 0.75 and 1.2 s, inside the red, green
    // and blue thirds.
    for (const Step& step : {Step{0.25, kRed}, Step{0.5, kGreen}, Step{0.45, kBlue}})
    {
        ShellMediaClock::shared().advance(step.time);
        const unsigned texture = player.curFrameTexture();
        ASSERT_NE(texture, 0u);
        if (previous != 0)
        {
            EXPECT_EQ(texture, previous) << "the texture cache reuses its texture of the frame's size";
        }
        EXPECT_TRUE(Near(ReadTexturePixel(texture, 16, 16), step.colour));
        // Asked twice at one time, the player gives the same texture. This is checked before the
        // next advance, which would bring a new frame.
        EXPECT_EQ(player.curFrameTexture(), texture) << "the same time reads nothing new";
        previous = texture;
    }

    // Back to the start: the reader starts over, so the red frames come again, not the blue one.
    player.rewind();
    // The clock has not moved since the rewind, so the player is at 0 and red is expected.
    unsigned texture = player.curFrameTexture();
    ASSERT_NE(texture, 0u);
    EXPECT_TRUE(Near(ReadTexturePixel(texture, 16, 16), kRed));
    // 0.75 has an exact binary form, so it survives the float argument and can be compared as a
    // double. It lies in the green third, from 0.5 to 1.0.
    player.seekTo(0.75f);
    EXPECT_DOUBLE_EQ(player.platformPlayer()->currentTime(), 0.75) << "fractions of seconds are kept";
    texture = player.curFrameTexture();
    EXPECT_TRUE(Near(ReadTexturePixel(texture, 16, 16), kGreen));

    player.pause();
    EXPECT_FALSE(player.isPlaying());
    // The shared clock runs on during the pause, but the player's time must not take in these 0.5
    // s, nor catch up on them after resuming.
    ShellMediaClock::shared().advance(0.5);
    EXPECT_DOUBLE_EQ(player.platformPlayer()->currentTime(), 0.75);
    player.resume();
    // From 0.75 this reaches 1.75, past the end at 1.5. The delegate hears nothing yet, because
    // the end is noticed in update and not by the clock moving.
    ShellMediaClock::shared().advance(1.0);
    EXPECT_EQ(delegate.finished, 0);
    player.platformPlayer()->update();
    EXPECT_EQ(delegate.finished, 1) << "the end is told once";
    player.platformPlayer()->update();
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_FALSE(player.isPlaying()) << "the player stops at the end";

    // Unloading returns the player to its state before loading: not ready, no texture, and a size
    // of 0 x 0.
    player.unloadPlayer();
    EXPECT_FALSE(player.readyToPlay());
    EXPECT_EQ(player.curFrameTexture(), 0u);
    EXPECT_EQ(player.videoSize(), (ShellSize{0, 0}));
}

TEST_F(MoviePlaybackTest, APreparationThatFailsIsReportedAndLeavesThePlayerNotReady)
{
    VideoPlayer player;
    Delegate delegate;
    player.delegate = &delegate;
    // An empty path is refused at once, while a missing file is accepted and fails only when its
    // preparation runs on the next turn.
    EXPECT_FALSE(player.loadVideo(""));
    // Capturing starts before the load and ends after the turn, so the error is caught whichever
    // of the two prints it.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(player.loadVideo("file://" + s_Folder + "/missing.mp4"));
    Turn();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("[prepareAsset]Error: cannot open "), std::string::npos) << printed;
    // No ready callback comes for a failed preparation; the printed error is the sign of it that
    // this test looks for.
    EXPECT_EQ(delegate.ready, 0);
    EXPECT_FALSE(player.playToTexture());
}

// A movie of sound alone prepares and plays, keeps the size (0, 0) and gives no frame texture: its
// reader has no video track output to add.
TEST_F(MoviePlaybackTest, AMovieWithoutAVideoTrackPlaysButGivesNoTexture)
{
    const std::string sound = s_Folder + "/Data/Raw/tone.m4a";
    const ProcessRun run =
        RunProcess("ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=0.5 -c:a aac '" + sound + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    VideoPlayer player;
    Delegate delegate;
    player.delegate = &delegate;
    ASSERT_TRUE(player.loadVideo("file://" + sound));
    Turn();
    ASSERT_EQ(delegate.ready, 1);
    EXPECT_EQ(player.videoSize(), (ShellSize{0, 0}));
    testing::internal::CaptureStdout();
    // Playing succeeds even though the reader could not be set up. The missing video shows only in
    // the printed error and in a texture of 0.
    EXPECT_TRUE(player.playToTexture());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("[prepareReader]Error: canAddOutput returned false\n"), std::string::npos) << printed;
    EXPECT_TRUE(player.isPlaying());
    // Still within the 0.5 s tone, so the 0 below does not come from the movie having ended.
    ShellMediaClock::shared().advance(0.25);
    EXPECT_EQ(player.curFrameTexture(), 0u);
    player.unloadPlayer();
}

// The centre pixel of a decoded frame (BGRA).
Pixel CentrePixel(const MovieFrame& frame)
{
    // For a 32 x 32 frame this is (16 x 32 + 16) x 4 = 2112, the first byte of column 16 in row
    // 16. The cast makes the product a size_t before it can overflow an int.
    const size_t at = (static_cast<size_t>(frame.height / 2) * frame.width + frame.width / 2) * 4;
    // A short or empty frame gives -1 in each channel, which Near refuses for red, green and blue
    // alike, since each of them has a channel of 255.
    if (frame.bgra.size() < at + 4)
        return Pixel{-1, -1, -1};
    // Blue is stored first, so the channels are taken in reverse to give red, green, blue.
    return Pixel{frame.bgra[at + 2], frame.bgra[at + 1], frame.bgra[at]};
}

TEST_F(MoviePlaybackTest, AMovieServedOverHttpPlaysFullScreenAndSeeksButGivesNoTexture)
{
    LocalDownloadServer server;
    ASSERT_TRUE(server.Start(s_Folder + "/Data/Raw"));
    const std::string url = server.Url("/colours.mp4");

    // The full-screen movie, as from a file.
    const MovieHooks* hooks = GetFakeEngine().movieHooks;
    ASSERT_NE(hooks, nullptr);
    const float black[4] = {0, 0, 0, 1};
    ASSERT_TRUE(hooks->play(url.c_str(), true, black, 2, 1, false));
    EXPECT_EQ(PauseCalls(), std::vector<std::string>{"PlatformSetPaused true"});
    Turn();
    // The controller is there only after a turn, so it cannot be looked at straight after play.
    ASSERT_NE(MoviePlayerContext::Current()->movieController(), nullptr);
    DrawsTheColoursFullScreen(Pixel{0, 0, 0});
    // From 1.05 to 1.55 s, past the end; the repaint that follows is what ends the movie.
    ShellMediaClock::shared().advance(0.5);
    m_Controller->repaintDisplayLink();
    EXPECT_FALSE(hooks->isPlaying());
    // Lets the finished movie's deferred removal run before the same URL is opened again below.
    Turn();

    // A network item's reader seeks forward and back.
    std::string error;
    std::shared_ptr<ShellMovieItem> item = ShellMovieItem::create(url, error);
    ASSERT_NE(item, nullptr) << error;
    EXPECT_NEAR(item->duration(), 1.5, 0.01);
    std::unique_ptr<MovieReader> reader = item->makeReader(error);
    ASSERT_NE(reader, nullptr) << error;
    MovieFrame frame;
    // These are positions, unlike the clock steps above. The last goes back to 0 after 1.2, so a
    // reader that could only move forward would fail.
    for (const Step& step : {Step{0.75, kGreen}, Step{1.2, kBlue}, Step{0.0, kRed}})
    {
        ASSERT_TRUE(reader->Seek(step.time, error)) << error;
        ASSERT_TRUE(reader->ReadFrame(frame, error)) << error;
        // Frames are 0.1 s apart, so 0.75 lies halfway between those at 0.7 and 0.8. Either is
        // 0.05 away, and the extra 0.001 is for rounding.
        EXPECT_NEAR(frame.time, step.time, 0.051);
        EXPECT_TRUE(Near(CentrePixel(frame), step.colour)) << "at " << step.time;
    }

    // The video player plays it but reads no frames into textures.
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture(url));
    VideoPlayer player;
    Delegate delegate;
    player.delegate = &delegate;
    ASSERT_TRUE(player.loadVideo(url));
    Turn();
    ASSERT_EQ(delegate.ready, 1);
    EXPECT_EQ(player.videoSize(), (ShellSize{32, 32}));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(player.playToTexture());
    // The whole output is compared, so a second message would fail here too.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[prepareReader]Error: non-file url. no video to texture.\n");
    EXPECT_TRUE(player.isPlaying());
    ShellMediaClock::shared().advance(0.25);
    EXPECT_EQ(player.curFrameTexture(), 0u);
}

TEST_F(MoviePlaybackTest, OnlyFilesAndHttpUrlsOpenAndAFilePathReachesNoOtherProtocol)
{
    // Schemes other than file, http and https are refused before anything is opened.
    const std::vector<std::string> refused = {"ftp://127.0.0.1/colours.mp4", "rtmp://127.0.0.1/live/colours",
                                              "tcp://127.0.0.1:9", "concat:" + s_Movie + "|" + s_Movie, "pipe:0"};
    for (const std::string& url : refused)
    {
        std::string error;
        EXPECT_EQ(ShellMovieItem::create(url, error), nullptr) << url;
        // This text tells a refusal by scheme from a failed open, which the reader reports as
        // "cannot open" further down.
        EXPECT_NE(error.find("neither a file nor an http or https URL"), std::string::npos) << error;
    }
    const MovieHooks* hooks = GetFakeEngine().movieHooks;
    const float black[4] = {0, 0, 0, 1};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(hooks->play("ftp://127.0.0.1/colours.mp4", true, black, 2, 1, false));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Cannot play the movie"), std::string::npos);
    // The refused movie must not have paused the player, since no movie's end would come to resume
    // it.
    EXPECT_EQ(PauseCalls(), std::vector<std::string>{});

    // A path handed to the reader opens through the file protocol only, and a network URL only
    // through http, https and what they run on; each of these would open the movie otherwise.
    struct Case
    {
        std::string path;
        MovieSource source;
    };
    // concat and subfile are FFmpeg protocols that wrap another file. The last case is a plain
    // file URL, refused only because the source is said to be the network.
    for (const Case& c : std::vector<Case>{Case{"concat:" + s_Movie + "|" + s_Movie, MovieSource::kFile},
                          Case{"subfile,,start,0,end,0,,:" + s_Movie, MovieSource::kFile},
                          Case{"concat:" + s_Movie + "|" + s_Movie, MovieSource::kNetwork},
                          Case{"file:" + s_Movie, MovieSource::kNetwork}})
    {
        std::string error;
        EXPECT_EQ(MovieReader::Open(c.path, error, c.source), nullptr) << c.path;
        EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    }
    std::string error;
    // The same movie opens by its bare path, so the failures above come from the protocols and not
    // from the file.
    EXPECT_NE(MovieReader::Open(s_Movie, error, MovieSource::kFile), nullptr) << error;
}

TEST_F(MoviePlaybackTest, AFullScreenMoviePausesThePlayerAndDrawsItsFramesOverTheWholeSurface)
{
    const MovieHooks* hooks = GetFakeEngine().movieHooks;
    ASSERT_NE(hooks, nullptr);
    const float background[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(hooks->play("Data/Raw/missing.mp4", false, background, 2, 1, false));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Cannot play the movie"), std::string::npos);
    EXPECT_EQ(PauseCalls(), std::vector<std::string>{}) << "a movie that does not play pauses nothing";

    // A relative path is looked up in the bundle, which SetUp placed at s_Folder; that is why
    // Data/Raw was made there.
    ASSERT_TRUE(hooks->play("Data/Raw/colours.mp4", false, background, 2, 1, false));
    EXPECT_TRUE(hooks->isPlaying());
    EXPECT_EQ(PauseCalls(), std::vector<std::string>{"PlatformSetPaused true"});
    // The absolute URL names the same playable movie, so the refusal can only come from the one
    // already playing.
    EXPECT_FALSE(hooks->play(("file://" + s_Movie).c_str(), true, background, 2, 1, false)) << "one at a time";
    Turn();
    ASSERT_NE(MoviePlayerContext::Current()->movieController(), nullptr);
    EXPECT_EQ(MoviePlayerContext::Current()->cancelView(), nullptr);

    // The background given to play as fractions of 255: 0.2, 0.4 and 0.6 become 51, 102 and 153.
    DrawsTheColoursFullScreen(Pixel{51, 102, 153});
    EXPECT_EQ(PauseCalls(), std::vector<std::string>{});
    ShellMediaClock::shared().advance(0.5);
    m_Controller->repaintDisplayLink();
    EXPECT_FALSE(hooks->isPlaying()) << "the movie ended";
    EXPECT_EQ(PauseCalls(), std::vector<std::string>{"PlatformSetPaused false"});
    Turn();
    // The movie stops counting as playing in the repaint above, but its context goes only in the
    // following turn.
    EXPECT_EQ(MoviePlayerContext::Current(), nullptr);
}

// An application that resigns active stops its movie; the player stays paused until the
// application is active again.
TEST_F(MoviePlaybackTest, ResigningActiveStopsTheMovieAndLeavesThePlayerPaused)
{
    const MovieHooks* hooks = GetFakeEngine().movieHooks;
    ASSERT_NE(hooks, nullptr);
    const float black[4] = {0, 0, 0, 1};
    ASSERT_TRUE(hooks->play("Data/Raw/colours.mp4", false, black, 2, 1, false));
    Turn();
    ASSERT_NE(MoviePlayerContext::Current(), nullptr);
    // Called for its clearing: it drops the pause that play itself caused, so the list below
    // starts with the resignation.
    PauseCalls();

    m_Controller->applicationWillResignActive(*m_Application);
    EXPECT_FALSE(hooks->isPlaying());
    // The order matters. With the two calls swapped, the player would be left running in an
    // inactive application.
    const std::vector<std::string> expected = {"PlatformSetPaused false", "PlatformSetPaused true"};
    EXPECT_EQ(PauseCalls(), expected) << "the movie's end resumes the player, then the inactive application pauses it";
    GetFakeEngine().calls.clear();
    m_Controller->repaintDisplayLink();
    const std::vector<std::string> calls = GetFakeEngine().calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PlatformPlayerLoopStep"), 0) << "no frame while inactive";
    Turn();
    EXPECT_EQ(MoviePlayerContext::Current(), nullptr);

    m_Controller->applicationDidBecomeActive(*m_Application);
    // A single resume, and only now: the movie's own end did not leave the player running.
    EXPECT_EQ(PauseCalls(), std::vector<std::string>{"PlatformSetPaused false"});
}

TEST_F(MoviePlaybackTest, CancelOnInputEndsTheMovieOnAScriptedTouchThatTheEngineNeverSees)
{
    // The player's own touch script: a touch that begins, and one frame later ends.
    const std::string script = s_Folder + "/touches.txt";
    const std::string lines = "6 0 began 100 100\n7 0 ended 100 100\n";
    ASSERT_TRUE(WriteBytesToFile(lines.data(), int(lines.size()), script));
    // SetUp has already started a shell without a script, so it is closed and a new one is started
    // with the script in its options.
    Close();
    ShellOptions options = ShellTestOptions();
    options.bundlePath = s_Folder;
    options.touchScriptPath = script;
    Start(options);
    const MovieHooks* hooks = GetFakeEngine().movieHooks;
    const float black[4] = {0, 0, 0, 1};
    ASSERT_TRUE(hooks->play("/Data/Raw/colours.mp4", false, black, 0, 3, true));
    Turn();
    ASSERT_NE(MoviePlayerContext::Current()->cancelView(), nullptr);
    // While the movie plays, the window's touch catcher is the cancel view, so touches go there
    // and not on to the engine.
    EXPECT_EQ(ShellWindow::keyWindow()->touchCatcher(), MoviePlayerContext::Current()->cancelView());
    GetFakeEngine().calls.clear();
    int frames = 0;
    // The manual clock is not advanced here, so the movie cannot reach its end by itself and only
    // the touch can stop it. The limit of 20 frames turns a missed touch into a failure below
    // instead of an endless loop.
    while (hooks->isPlaying() && frames < 20)
    {
        m_Controller->repaintDisplayLink();
        if (frames++ == 0)
        {
            // With the whole clip fitted in the middle, this corner would show the black
            // background; red shows the frame stretched over it. The clock is still at the start,
            // so the frame is a red one.
            EXPECT_TRUE(Near(ReadFramebufferPixel(5, 5), kRed)) << "scaling mode 3 fills the surface";
        }
    }
    EXPECT_FALSE(hooks->isPlaying()) << "the scripted touch ended the movie";
    // Copied before PauseCalls below, which empties the engine's list.
    const std::vector<std::string> calls = GetFakeEngine().calls;
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.rfind("PlatformReceiveTouches", 0) == 0; }),
              0)
        << "the cancel view took the touches";
    EXPECT_EQ(PauseCalls(), std::vector<std::string>{"PlatformSetPaused false"});
    EXPECT_EQ(ShellWindow::keyWindow()->touchCatcher(), nullptr);

    // Without a movie the same script's touches reach the engine.
    Close();
    // Forgets the calls of the run with the movie, so that only the second run's touches are
    // counted.
    ResetFakeEngine();
    Start(options);
    // Ten frames take in the script's frames 6 and 7. Each touch event is listed as one line, so
    // the beginning and the end make the 2 expected below.
    for (int i = 0; i < 10; ++i)
        m_Controller->repaintDisplayLink();
    const std::vector<std::string> after = GetFakeEngine().calls;
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [](const std::string& call) { return call.rfind("PlatformReceiveTouches", 0) == 0; }),
              2);
}
}
