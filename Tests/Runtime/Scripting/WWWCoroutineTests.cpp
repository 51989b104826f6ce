#include <unistd.h>

#include "Platform/URLLoading/URLConnection.h"
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Scripting/DelayedScriptCallFixture.h"
#include "Tests/Runtime/Misc/AssetBundleTestFiles.h"
#include "Tests/Support/LocalDownloadServer.h"

namespace
{
constexpr double kFrame = 0.01;

class WWWCoroutineTest : public DelayedScriptCallTest
{
protected:
    void SetUp() override
    {
        StartProbe("WWWProbe");
        char folder[] = "/tmp/korva-wwwcoroutine-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root = folder;
        ASSERT_TRUE(server.Start(root));
    }

    void TearDown() override
    {
        DelayedScriptCallTest::TearDown();
        server.Stop();
        URLConnection::ServicePendingConnections();
        DeleteRecursive(root);
    }

    void SetUrl(const std::string& url)
    {
        SetScriptStatic("WWWProbe", "Url", CreateManagedStringFromStd(url));
    }

    // Frames (serving the connections before each, as the shell does) until a record that
    // starts with the prefix arrives; everything recorded meanwhile.
    std::string FramesUntil(const std::string& prefix, int maxFrames = 2000)
    {
        std::string calls;
        for (int i = 0; i < maxFrames && calls.find(prefix) == std::string::npos; ++i)
        {
            URLConnection::ServicePendingConnections();
            calls += Frame(kFrame);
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
    EXPECT_NE(calls.find("failed:404 Not Found bytes=0"), std::string::npos) << calls;
}

TEST_F(WWWCoroutineTest, ADisposedRequestResumesNothing)
{
    SetUrl(server.Url("/headers"));
    behaviour->StartCoroutineManaged("YieldDisposedRequest", nullptr);
    EXPECT_EQ(TakeCalls(), "disposed:0");
    EXPECT_EQ(FramesUntil("disposed:1", 30).find("disposed:1"), std::string::npos);
}

TEST_F(WWWCoroutineTest, StoppingTheCoroutinesReleasesTheWaitAndItsRequest)
{
    {
        std::string bytes(10000, 'x');
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), static_cast<int>(bytes.size()), root + "/slow.bin"));
    }
    SetUrl(server.Url("/slow/slow.bin?chunk=100&delay=0.5"));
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
    EXPECT_NE(calls.find("bundle:hello lane main=hello lane same=True all=2 none=True"), std::string::npos) << calls;
    // Unloaded, the same files open again, now from the downloaded bytes.
    behaviour->StartCoroutineManaged("CreateFromMemory", nullptr);
    calls = FramesUntil("memory:");
    EXPECT_NE(calls.find("memory:True ten"), std::string::npos) << calls;
}
