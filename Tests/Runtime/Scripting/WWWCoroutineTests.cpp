/*
 * Checks how script coroutines wait on web requests, against a local server that hands out files
 * from a temporary folder. A test sets the probe script's address, starts one of its coroutines by
 * name and runs frames until the coroutine's record turns up or a frame limit is reached. The
 * records are plain text, so the expectations search them for whole phrases. Connections are
 * serviced before each frame, which lets a reply reach the waiting coroutine. A second fixture
 * adds a graphics device and an audio manager for downloads that become textures and clips.
 */
#include <unistd.h>

#include "Platform/AudioKit/AudioKit.h"
#include "Platform/URLLoading/URLConnection.h"
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Scripting/DelayedScriptCallFixture.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"
#include "Tests/Runtime/Misc/AssetBundleTestFiles.h"
#include "Tests/Support/LocalDownloadServer.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// Game seconds per frame. The loop sleeps one real millisecond for each, so 2000 frames make 20
// game seconds but may take little more than 2 real ones.
constexpr double kFrame = 0.01;

class WWWCoroutineTest : public DelayedScriptCallTest
{
protected:
    void SetUp() override
    {
        StartProbe("WWWProbe");
        std::string folder = TemporaryPattern("korva-wwwcoroutine");
        // mkdtemp writes the final name into this string's own buffer, so root can be set only
        // afterwards.
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        root = folder;
        ASSERT_TRUE(server.Start(root));
    }

    void TearDown() override
    {
        DelayedScriptCallTest::TearDown();
        server.Stop();
        URLConnection::ServicePendingConnections();
        // The folder goes last, since the server hands out files from it until it is stopped.
        DeleteRecursive(root);
    }

    void SetUrl(const std::string& url)
    {
        // The address is a static of the script class, so it has to be set before the coroutine
        // that reads it is started.
        SetScriptStatic("WWWProbe", "Url", CreateManagedStringFromStd(url));
    }

    // Frames (serving the connections before each, as the shell does) until a record that
    // starts with the prefix arrives; everything recorded meanwhile.
    std::string FramesUntil(const std::string& prefix, int maxFrames = 2000)
    {
        std::string calls;
        // The prefix is looked for anywhere in the collected text, and reaching the limit is no
        // failure here, so the caller must check the result. Tests that expect silence pass a
        // small limit, 20 or 30, and use all of it.
        for (int i = 0; i < maxFrames && calls.find(prefix) == std::string::npos; ++i)
        {
            URLConnection::ServicePendingConnections();
            calls += Frame(kFrame);
            // Real time for the server to answer; without it the frames could run out before a
            // reply arrives.
            usleep(1000);
        }
        return calls;
    }

    std::string root;
    LocalDownloadServer server;
};
}

TEST_F(WWWCoroutineTest, ACoroutineResumesWhenItsRequestIsDone)
{
    SetUrl(server.Url("/headers"));
    behaviour->StartCoroutineManaged("YieldRequest", nullptr);
    // The coroutine runs up to its first yield inside the start call, so this record exists before
    // any frame has run.
    EXPECT_EQ(TakeCalls(), "www:0");
    const std::string calls = FramesUntil("www:1");
    // The text is decoded by the charset of the Content-Type; repeated header fields are joined.
    EXPECT_NE(calls.find("www:1 done=True error=none text=caf\xc3\xa9 repeated=one, two"), std::string::npos) << calls;
}

TEST_F(WWWCoroutineTest, AFailedRequestResumesWithItsError)
{
    SetUrl(server.Url("/status/404"));
    behaviour->StartCoroutineManaged("YieldFailingRequest", nullptr);
    const std::string calls = FramesUntil("failed:");
    // A failed request still resumes its coroutine: the status is the error text, and there are no
    // bytes.
    EXPECT_NE(calls.find("failed:404 Not Found bytes=0"), std::string::npos) << calls;
}

TEST_F(WWWCoroutineTest, ADisposedRequestResumesNothing)
{
    SetUrl(server.Url("/headers"));
    TestLogCapture log;
    behaviour->StartCoroutineManaged("YieldDisposedRequest", nullptr);
    EXPECT_EQ(TakeCalls(), "disposed:0");
    EXPECT_EQ(FramesUntil("disposed:1", 30).find("disposed:1"), std::string::npos);
    // The coroutine ends, but not without a word.
    EXPECT_EQ(log.Count("A coroutine yielded a WWW that has already been disposed"), 1);
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(WWWCoroutineTest, StoppingTheCoroutinesReleasesTheWaitAndItsRequest)
{
    {
        std::string bytes(10000, 'x');
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), root + "/slow.bin"));
    }
    // The query asks for a 10000-byte file in 100-byte chunks with a delay, so the request should
    // still be under way when the coroutines are stopped.
    SetUrl(server.Url("/slow/slow.bin?chunk=100&delay=0.5"));
    // Compared with a count taken beforehand, because requests of earlier tests may still await
    // their finalizers. Those can run at any moment, hence "at most one more" below instead of an
    // exact number.
    const int before = WWW::GetLiveRequestCount();
    behaviour->StartCoroutineManaged("YieldRequest", nullptr);
    TakeCalls();
    behaviour->StopAllCoroutines();
    // Only the managed object's reference is left; it goes with the object's finalizer.
    EXPECT_LE(WWW::GetLiveRequestCount(), before + 1);
    EXPECT_EQ(FramesUntil("www:1", 20).find("www:1"), std::string::npos);
}

TEST_F(WWWCoroutineTest, AStreamedBundleOpensFromTheRequestAndFromMemory)
{
    const std::vector<uint8_t> web =
        WrapInWebStream("CAB-lane", WriteBundleFile({{"Greeting", "hello lane"}, {"Pins", "ten"}}, true), true);
    ASSERT_TRUE(WriteBytesToFile(web.data(), static_cast<int>(web.size()), root + "/lane.korva"));
    SetUrl(server.Url("/lane.korva"));
    behaviour->StartCoroutineManaged("YieldBundle", nullptr);
    std::string calls = FramesUntil("bundle:");
    // Two assets went into the bundle, hence all=2; the main one is the first listed, Greeting.
    EXPECT_NE(calls.find("bundle:hello lane main=hello lane same=True all=2 none=True"), std::string::npos) << calls;
    // Unloaded, the same files open again, now from the downloaded bytes.
    behaviour->StartCoroutineManaged("CreateFromMemory", nullptr);
    calls = FramesUntil("memory:");
    EXPECT_NE(calls.find("memory:True ten"), std::string::npos) << calls;
}

// A downloaded bundle that is empty, cut short (served whole, with its shorter length) or damaged
// has no bundle, and the request's error says why.
TEST_F(WWWCoroutineTest, ABrokenBundleSaysWhyInTheRequestsError)
{
    const std::vector<uint8_t> web =
        WrapInWebStream("CAB-lane", WriteBundleFile({{"Greeting", "hello lane"}, {"Pins", "ten"}}, true), true);
    std::vector<uint8_t> damaged = web;
    // Flips bits in every byte of the second half but keeps the length, so the length check passes
    // and the decompression is what fails.
    for (size_t i = damaged.size() / 2; i < damaged.size(); ++i)
        damaged[i] ^= 0x5A;
    // Keeps the first three quarters: 1000 bytes would become 750. The server then reports the
    // shorter length, so the download itself completes.
    const std::vector<uint8_t> cut(web.begin(), web.begin() + web.size() * 3 / 4);
    struct Case
    {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    // For the empty file the record's first field stays "none" and only the last gives the reason;
    // for the other two both fields carry the same message.
    const Case cases[] = {
        {"empty.korva", {}, "broken:none | True | The downloaded data is not an asset bundle (no Korva web file header)."},
        {"cut.korva", cut, "broken:Bad file length. | True | Bad file length."},
        {"damaged.korva", damaged,
         "broken:Invalid Korva Web File (Decompression Failure). | True | Invalid Korva Web File (Decompression Failure)."},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(WriteBytesToFile(c.bytes.data(), static_cast<int>(c.bytes.size()), root + "/" + c.file));
        SetUrl(server.Url(std::string("/") + c.file));
        TestLogCapture log;
        behaviour->StartCoroutineManaged("YieldBrokenBundle", nullptr);
        const std::string calls = FramesUntil("broken:");
        EXPECT_NE(calls.find(c.line), std::string::npos) << c.file << "\n" << calls;
    }
}

namespace
{
// Textures need a graphics device, audio clips an audio manager: both for one test.
class WWWMediaTest : public WWWCoroutineTest
{
protected:
    void SetUp() override
    {
        WWWCoroutineTest::SetUp();
        // A skip leaves SetUp here, but TearDown still runs; audio is then null and deviceMade
        // false, so it undoes nothing that was not done.
        if (!context.Create(16, 16))
            GTEST_SKIP() << "no headless OpenGL ES context";
        GfxDevicePlatform& platform = GetGfxDevicePlatform();
        shellContext = platform.describeContext;
        // Describes the context made above to the device: version 2 and the same 16 x 16 size. The
        // hook is shared by the whole process, so the old one is kept for TearDown to put back.
        platform.describeContext = [](int& apiVersion, int& width, int& height) {
            apiVersion = 2;
            width = height = 16;
            return true;
        };
        ASSERT_TRUE(InitializeGfxDevice());
        deviceMade = true;
        audiokit::SetOutputConfiguration(audiokit::OutputConfiguration{});
        audio = static_cast<AudioManager*>(
            Object::CreateInstanceOfClass(AudioManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        audio->ResetToDefaults();
        // The manager takes its slot before it awakes, so code that looks it up meanwhile finds
        // it.
        SetManagerByIndex(kAudioManagerSlot, audio);
        audio->AwakeFromLoad(0);
    }

    void TearDown() override
    {
        WWWCoroutineTest::TearDown();
        if (audio != nullptr)
        {
            // The slot is emptied first so that it never points at a deleted manager.
            SetManagerByIndex(kAudioManagerSlot, nullptr);
            DeleteObject(audio);
        }
        if (deviceMade)
        {
            // The context is a member and outlives TearDown, so the device is destroyed while its
            // context still exists.
            DestroyGfxDevice();
            GetGfxDevicePlatform().describeContext = shellContext;
        }
    }

    EGLTestContext context;
    decltype(GfxDevicePlatform::describeContext) shellContext;
    bool deviceMade = false;
    AudioManager* audio = nullptr;
};

std::string Command(const std::string& command)
{
    const ProcessRun run = RunProcess(command);
    EXPECT_EQ(run.status, 0) << command << "\n" << run.output;
    std::string output = run.output;
    // Tools end their output with a newline; "5512\n" must become "5512" to fit inside an expected
    // record.
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}
}

TEST_F(WWWMediaTest, ADownloadedImageBecomesATextureOrFillsOne)
{
    // 3 x 2 by Pillow: top row red, green, blue; bottom row white, black, translucent grey.
    Command("/usr/bin/python3 -c \"from PIL import Image; image = Image.new('RGBA', (3, 2)); "
            "image.putdata([(255,0,0,255),(0,255,0,255),(0,0,255,255),(255,255,255,255),(0,0,0,255),(128,128,128,64)]); "
            "image.save('" + root + "/picture.png')\"");
    SetUrl(server.Url("/picture.png"));
    behaviour->StartCoroutineManaged("YieldTexture", nullptr);
    const std::string calls = FramesUntil("texture:");
    // The texture's row 0 is the image's bottom row.
    const std::string pixels = "3x2 ffffffff 000000ff 80808040 ff0000ff 00ff00ff 0000ffff";
    // Each group is one pixel's red, green, blue and alpha in hex: the grey 128, 128, 128, 64
    // reads 80808040.
    EXPECT_NE(calls.find("texture:" + pixels + " loaded:" + pixels + " distinct=True"), std::string::npos) << calls;

    // Bytes that are no image give the 8 x 8 error picture.
    WriteBytesToFile("not a picture", 13, root + "/junk.png");
    SetUrl(server.Url("/junk.png"));
    behaviour->StartCoroutineManaged("YieldTexture", nullptr);
    const std::string junk = FramesUntil("texture:");
    EXPECT_NE(junk.find("texture:8x8 "), std::string::npos) << junk;
    EXPECT_NE(junk.find(" loaded:8x8 "), std::string::npos) << junk;
}

TEST_F(WWWMediaTest, DownloadedSoundsBecomeClipsOfTheirFilesShape)
{
    const std::string wav = root + "/tone.wav";
    Command("sox -n -r 22050 -c 1 -b 16 '" + wav + "' synth 0.25 sine 440");
    Command("oggenc -Q '" + wav + "' -o '" + root + "/tone.ogg'");
    // A quarter second at 22050 Hz is 5512.5 samples, not a whole number, so the expected counts
    // are read from the files.
    const std::string oggSamples = Command("soxi -s '" + root + "/tone.ogg'");
    const std::string wavSamples = Command("soxi -s '" + wav + "'");
    SetUrl(server.Url(""));
    behaviour->StartCoroutineManaged("YieldAudio", nullptr);
    const std::string calls = FramesUntil("ogg:");
    // A decoded clip is named after the URL's last component; a clip fed by a request has no
    // name. Ogg Vorbis does not stream on this platform. The type only hints at the decoder, so
    // WAV bytes still decode.
    EXPECT_NE(calls.find("ogg:tone.ogg 1 22050 " + oggSamples + " wav: 1 22050 " + wavSamples +
                         " oggstream:null wavogg:tone.wav 1 22050 " + wavSamples),
              std::string::npos)
        << calls;
}
