#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "Platform/URLLoading/URLConnection.h"
#include "PlatformDependent/CommonWebPlugin/KorvaWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"
#include "Runtime/Utilities/File.h"
#include "Tests/PlatformDependent/CommonWebPlugin/WebStreamTestSupport.h"
#include "Tests/Support/LocalDownloadServer.h"
#include "Tests/Support/TestLogCapture.h"
#include "tools/WebStreamWriter/WebStreamWriter.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
class WWWTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string folder = TemporaryPattern("korva-www");
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        root = folder;
        served = PythonFixtureMember(1, 300000);
        WriteWholeFile(root + "/file.bin", served);
        ASSERT_TRUE(server.Start(root, {"--auth", "korva:secret", "--log", root + "/requests.log"}));
    }

    void TearDown() override
    {
        URLConnection::SetLimits(URLLimits());
        server.Stop();
        for (WWW* request : requests)
            request->Release();
        // Connections of released requests end with the next servicing.
        URLConnection::ServicePendingConnections();
        DeleteRecursive(root);
        EXPECT_EQ(WWW::GetLiveRequestCount(), 0);
    }

    WWW* Get(const std::string& url, const uint8_t* body = nullptr, int length = -1,
             const WWW::HeaderMap& headers = WWW::HeaderMap())
    {
        WWW* request = WWW::Create(url.c_str(), body, length, headers, false, 0, 0);
        requests.push_back(request);
        return request;
    }

    static bool Finish(WWW* request)
    {
        return WaitUntil([&] { return request->IsFinished(); }, [] {
            URLConnection::ServicePendingConnections();
            KorvaWebStream::UpdateAllMainThread();
        });
    }

    static std::vector<uint8_t> Bytes(WWW* request)
    {
        return std::vector<uint8_t>(request->GetData(), request->GetData() + request->GetSize());
    }

    std::string root;
    std::vector<uint8_t> served;
    LocalDownloadServer server;
    std::vector<WWW*> requests;
};
}

TEST_F(WWWTest, DownloadsTheServedBytes)
{
    WWW* request = Get(server.Url("/file.bin"));
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_EQ(Bytes(request), served);
    EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
    EXPECT_FLOAT_EQ(request->GetUploadProgress(), 1.0f);
    EXPECT_EQ(request->GetETA(), 0.0);
    const std::string headers = request->GetResponseHeaders();
    EXPECT_NE(headers.find("Content-Length: 300000\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("Content-Type: application/octet-stream\n"), std::string::npos) << headers;
    EXPECT_EQ(request->GetKind(), 1);
}

TEST_F(WWWTest, AnErrorStatusIsDoneAtOnceWithItsReasonPhrase)
{
    for (const auto& [path, error] : {std::pair<const char*, const char*>{"/status/404", "404 Not Found"},
                                      {"/missing.bin", "404 Not Found"},
                                      {"/status/500", "500 Internal Server Error"}})
    {
        WWW* request = Get(server.Url(path));
        ASSERT_TRUE(Finish(request)) << path;
        ASSERT_NE(request->GetError(), nullptr) << path;
        EXPECT_STREQ(request->GetError(), error);
    }
}

TEST_F(WWWTest, ProgressStaysZeroWithoutALength)
{
    WWW* request = Get(server.Url("/nolength/file.bin"));
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(Bytes(request), served);
    EXPECT_EQ(request->GetProgress(), 0.0f);
}

TEST_F(WWWTest, RedirectsAreFollowed)
{
    WWW* request = Get(server.Url("/redirect?to=/file.bin"));
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(Bytes(request), served);
}

// A local file address reads the file; a missing file fails, and a server cannot redirect to one.
TEST_F(WWWTest, AFileAddressReadsTheLocalFile)
{
    WWW* local = Get("file://" + root + "/file.bin");
    ASSERT_TRUE(Finish(local));
    EXPECT_EQ(local->GetError(), nullptr);
    EXPECT_EQ(Bytes(local), served);
    WWW* missing = Get("file://" + root + "/missing.bin");
    ASSERT_TRUE(Finish(missing));
    EXPECT_NE(missing->GetError(), nullptr);
    WWW* redirected = Get(server.Url("/redirect?to=file://" + root + "/file.bin"));
    ASSERT_TRUE(Finish(redirected));
    EXPECT_NE(redirected->GetError(), nullptr);
    EXPECT_EQ(redirected->GetSize(), 0u);
}

TEST_F(WWWTest, APostSendsTheBodyAndHeaders)
{
    const std::string body = "a=1&b=two";
    WWW::HeaderMap headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    WWW* request = Get(server.Url("/echo"), reinterpret_cast<const uint8_t*>(body.data()),
                       static_cast<int>(body.size()), headers);
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request->GetData()), request->GetSize()), body);
    const std::string responseHeaders = request->GetResponseHeaders();
    EXPECT_NE(responseHeaders.find("X-Echo-Content-Type: application/x-www-form-urlencoded\n"), std::string::npos);
    EXPECT_NE(responseHeaders.find("X-Echo-Content-Length: 9\n"), std::string::npos);
    EXPECT_FLOAT_EQ(request->GetUploadProgress(), 1.0f);

    // A large body that the server reads slowly: the progress climbs through the upload.
    std::vector<uint8_t> large(16 << 20);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 7);
    WWW* upload = Get(server.Url("/echo?pace=0.01"), large.data(), static_cast<int>(large.size()), headers);
    std::vector<float> progress;
    ASSERT_TRUE(WaitUntil([&] { return upload->IsFinished(); }, [&] {
        URLConnection::ServicePendingConnections();
        progress.push_back(upload->GetUploadProgress());
    }));
    EXPECT_EQ(upload->GetError(), nullptr);
    EXPECT_EQ(upload->GetSize(), static_cast<int>(large.size()));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0.0f && p < 1.0f; }));
    EXPECT_FLOAT_EQ(upload->GetUploadProgress(), 1.0f);

    // An empty body is a GET, and its headers are not sent: /echo answers a GET with 404.
    WWW* empty = Get(server.Url("/echo"), reinterpret_cast<const uint8_t*>(""), 0, headers);
    ASSERT_TRUE(Finish(empty));
    EXPECT_STREQ(empty->GetError(), "404 Not Found");
}

TEST_F(WWWTest, CredentialsComeFromTheAuthorityOnly)
{
    struct Case
    {
        std::string url;
        std::string strippedUrl;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"http://korva:secret@host:8/p", "http://host:8/p", "korva", "secret"},
        {"http://host/?m=a@b", "http://host/?m=a@b", "", ""},
        {"http://host/path@x/y", "http://host/path@x/y", "", ""},
        {"http://u@host/#f@g", "http://host/#f@g", "u", ""},
        {"http://a:b:c@h", "http://h", "a", "b:c"},
    };
    for (const Case& c : cases)
    {
        std::string user;
        std::string password;
        EXPECT_EQ(SplitUserInformation(c.url, user, password), c.strippedUrl) << c.url;
        EXPECT_EQ(user, c.user) << c.url;
        EXPECT_EQ(password, c.password) << c.url;
    }
    // The credentials answer the server's challenge.
    const std::string authorized = "http://korva:secret@127.0.0.1:" + std::to_string(server.GetPort()) + "/auth/file.bin";
    WWW* request = Get(authorized);
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_EQ(Bytes(request), served);
    EXPECT_EQ(std::string(request->GetUrl()).find("secret"), std::string::npos);
    WWW* refused = Get(server.Url("/auth/file.bin?m=korva:secret@x"));
    ASSERT_TRUE(Finish(refused));
    EXPECT_STREQ(refused->GetError(), "401 Unauthorized");
}

TEST_F(WWWTest, ALyingOrCutBodyEndsWithAnError)
{
    for (const char* path : {"/cut/file.bin?after=1000", "/lie/file.bin?length=4000000000"})
    {
        WWW* request = Get(server.Url(path));
        ASSERT_TRUE(Finish(request)) << path;
        EXPECT_NE(request->GetError(), nullptr) << path;
    }
}

// One byte every 0.2 s passes the silence check for ever; the request's own time limit ends it
// (well inside the 20 s the wait allows), and the reply that arrives next is whole.
TEST_F(WWWTest, ATricklingReplyFailsAtTheTimeLimit)
{
    URLLimits limits;
    limits.timeLimitSeconds = 2.0;
    URLConnection::SetLimits(limits);
    WWW* trickle = Get(server.Url("/trickle?gap=0.2"));
    ASSERT_TRUE(Finish(trickle));
    ASSERT_NE(trickle->GetError(), nullptr);
    EXPECT_NE(std::string(trickle->GetError()).find("timed out"), std::string::npos) << trickle->GetError();
    EXPECT_GT(trickle->GetSize(), 0);
    WWW* next = Get(server.Url("/file.bin"));
    ASSERT_TRUE(Finish(next));
    EXPECT_EQ(next->GetError(), nullptr);
    EXPECT_EQ(Bytes(next), served);
}

// A body past the limit, announced or only as it comes, fails with the limit's own error as soon
// as it passes; one of exactly the limit arrives whole.
TEST_F(WWWTest, ABodyPastItsLimitIsRefused)
{
    URLLimits limits;
    limits.bodyLimitBytes = served.size();
    URLConnection::SetLimits(limits);
    const std::string expected = "The response body is larger than the limit of 300000 bytes.";
    struct Case
    {
        const char* path;
        int mostKept;  // bytes the request may hold when it is refused
    };
    const Case cases[] = {{"/endless", 300000}, {"/endless?length=2147483648", 0}, {"/lie/file.bin?length=300001", 0}};
    for (const Case& refusedCase : cases)
    {
        WWW* refused = Get(server.Url(refusedCase.path));
        ASSERT_TRUE(Finish(refused)) << refusedCase.path;
        ASSERT_NE(refused->GetError(), nullptr) << refusedCase.path;
        EXPECT_EQ(std::string(refused->GetError()), expected) << refusedCase.path;
        EXPECT_LE(refused->GetSize(), refusedCase.mostKept) << refusedCase.path;
    }
    for (const char* path : {"/file.bin", "/nolength/file.bin"})
    {
        WWW* whole = Get(server.Url(path));
        ASSERT_TRUE(Finish(whole)) << path;
        EXPECT_EQ(whole->GetError(), nullptr) << path;
        EXPECT_EQ(Bytes(whole), served) << path;
    }
}

TEST_F(WWWTest, CancelEndsTheRequestWithAnError)
{
    WWW* request = Get(server.Url("/slow/file.bin?chunk=1000&delay=0.05"));
    ASSERT_TRUE(WaitUntil([&] { return request->GetPartialSize() > 0; }, [] { URLConnection::ServicePendingConnections(); }));
    request->Cancel();
    EXPECT_TRUE(request->IsDone());
    EXPECT_NE(request->GetError(), nullptr);
}

// A clip streamed from the request is read on the audio kit's mixing thread while the main thread
// appends what arrives (and may move the bytes to grow them): while that reader holds the partial
// data, nothing arrives into it.
TEST_F(WWWTest, PartialDataHeldByAnotherThreadStaysAsItWasUntilReleased)
{
    WWW* request = Get(server.Url("/slow/file.bin?chunk=10000&delay=0.01"));
    const auto service = [] { URLConnection::ServicePendingConnections(); };
    ASSERT_TRUE(WaitUntil([&] { return request->GetPartialSize() > 0; }, service));
    std::atomic<bool> held{false};
    std::atomic<bool> arrived{false};
    int sizeWhenLocked = 0;
    int sizeBeforeUnlock = 0;
    const uint8_t* dataWhenLocked = nullptr;
    const uint8_t* dataBeforeUnlock = nullptr;
    std::thread reader([&] {
        request->LockPartialData();
        sizeWhenLocked = request->GetPartialSize();
        dataWhenLocked = request->GetPartialData();
        held = true;
        // Ample time for chunks to arrive, were they not held back.
        for (int wait = 0; wait < 100 && !arrived; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sizeBeforeUnlock = request->GetPartialSize();
        dataBeforeUnlock = request->GetPartialData();
        request->UnlockPartialData();
    });
    while (!held)
        std::this_thread::yield();
    const bool grew = WaitUntil([&] { return request->GetPartialSize() > sizeWhenLocked || request->IsFinished(); }, service);
    arrived = true;
    reader.join();
    EXPECT_TRUE(grew);
    EXPECT_EQ(sizeBeforeUnlock, sizeWhenLocked);
    EXPECT_EQ(dataBeforeUnlock, dataWhenLocked);
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(Bytes(request), served);
}

TEST_F(WWWTest, AStreamedBodyIsDoneWhenItsStreamIsReady)
{
    std::vector<WebStreamFile> files = {{"CAB-a", PythonFixtureMember(0, 400000)}, {"CAB-b", {5, 6, 7}}};
    std::vector<uint8_t> web;
    std::string error;
    ASSERT_TRUE(WriteWebStream(files, WebStreamWriteOptions(), web, error)) << error;
    WriteWholeFile(root + "/bundle.korva", web);
    WWW* request = Get(server.Url("/bundle.korva"));
    // Whenever the request reads done, its stream is ready, even if the transfer ended earlier.
    bool doneBeforeTheStream = false;
    ASSERT_TRUE(WaitUntil([&] { return request->IsFinished(); }, [&] {
        URLConnection::ServicePendingConnections();
        KorvaWebStream::UpdateAllMainThread();
        KorvaWebStream* stream = request->GetWebStream();
        doneBeforeTheStream |= request->IsFinished() && (stream == nullptr || !stream->AllLevelsReady());
    }));
    EXPECT_FALSE(doneBeforeTheStream);
    EXPECT_TRUE(request->IsDownloadDone());
    ASSERT_NE(request->GetWebStream(), nullptr);
    EXPECT_TRUE(request->GetWebStream()->AllLevelsReady());
    EXPECT_FALSE(request->GetWebStream()->HasFailed()) << request->GetWebStream()->GetError();
    std::vector<uint8_t> read;
    ASSERT_TRUE(request->GetWebStream()->GetFileStream()->ReadFile("CAB-a", read));
    EXPECT_EQ(read, files[0].data);
    EXPECT_EQ(request->GetWebStreamFileSize(), web.size());

    // A text body that starts like a signature but has no zero byte stays a plain body.
    std::string text(300000, 'x');
    text.replace(0, 5, "Korva");
    WriteWholeFile(root + "/korva.txt", std::vector<uint8_t>(text.begin(), text.end()));
    WWW* plain = Get(server.Url("/korva.txt"));
    ASSERT_TRUE(Finish(plain));
    EXPECT_EQ(plain->GetWebStream(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain->GetData()), plain->GetSize()), text);

    // Cut off in the middle: the stream ends with the transfer's error instead of waiting.
    WWW* cut = Get(server.Url("/cut/bundle.korva?after=" + std::to_string(web.size() / 2)));
    ASSERT_TRUE(Finish(cut));
    ASSERT_NE(cut->GetWebStream(), nullptr);
    EXPECT_TRUE(cut->GetWebStream()->HasFailed());
    EXPECT_NE(cut->GetError(), nullptr);
}

TEST(EstimateTimeLeft, AverageRateSinceTheStart)
{
    EXPECT_DOUBLE_EQ(WWW::EstimateTimeLeft(500, 1500, 10.0, 12.0), 4.0);
    // At least 0.1 s elapsed; more than expected gives 0.
    EXPECT_DOUBLE_EQ(WWW::EstimateTimeLeft(100, 200, 10.0, 10.0), 0.1);
    EXPECT_DOUBLE_EQ(WWW::EstimateTimeLeft(300, 200, 0.0, 1.0), 0.0);
}
