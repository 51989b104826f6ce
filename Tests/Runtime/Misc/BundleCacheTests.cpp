// The bundle cache on disk and the cached requests that fill it, against the local download
// server; every test starts on an empty cache root of the program's own.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <algorithm>
#include <string>
#include <vector>

#include "Platform/URLLoading/URLConnection.h"
#include "PlatformDependent/CommonWebPlugin/KorvaWebStream.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/Caching/CacheFiles.h"
#include "Runtime/Misc/Caching/CachingManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/WWWCached.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Tests/Runtime/Misc/AssetBundleTestFiles.h"
#include "Tests/Support/LocalDownloadServer.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TestLogCapture.h"
#include "tools/WebStreamWriter/WebStreamWriter.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// The 40 hex digits sha1sum prints for the text.
std::string Sha1sum(const std::string& text)
{
    // The text goes between single quotes in a shell command, so it must hold none itself. `printf
    // '%s'` adds no newline, which would change the hash, and the cut at 40 drops the file name
    // column that sha1sum prints after the digest.
    return RunProcessOutput("printf '%s' '" + text + "' | sha1sum").substr(0, 40);
}

// A file that is missing or can't be opened reads as an empty string, so a caller that compares
// the text fails on the comparison.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text)
{
    // The stream is a temporary, closed and flushed at the end of this statement, so the text is
    // on disk before the caller's next line reads it.
    std::ofstream(path) << text;
}

// Filled by RecordConsole and searched by Printed, both under ConsoleMutex. SetUp clears it, so a
// line printed in an earlier test can't satisfy a check in a later one.
std::vector<std::string> ConsoleLines;
std::mutex ConsoleMutex;

// Installed with SetConsoleHook for the length of a test. A message longer than 4095 characters is
// cut, and Printed would not find text past that point.
void RecordConsole(int, const char* format, va_list arguments)
{
    char text[4096];
    std::vsnprintf(text, sizeof(text), format, arguments);
    std::lock_guard<std::mutex> lock(ConsoleMutex);
    ConsoleLines.push_back(text);
}

// Gives each test a temporary folder, a download server that serves root/served, and a caching
// manager built anew over an empty cache folder. Tests create requests through Cached or add them
// to the list themselves, drive them with Finish, and leave the releasing to TearDown.
class BundleCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string folder = TemporaryPattern("korva-cache");
        // mkdtemp replaces the X's of the pattern in place, so the name of the created folder is
        // only known after this call, and root is set from it.
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        root = folder;
        // The program's own caches folder, emptied: main named it before any thread started.
        cacheHome = EmptiedProgramCachesFolder();
        ASSERT_FALSE(cacheHome.empty()) << "the test program's main gave it no caches folder";
        // A manager left from before would still hold an index of what the folder contained, so it
        // goes first and the next GetCachingManager builds one over the emptied folder.
        DestroyCachingManager();
        // A miss downloads into the cache only once its index is built.
        GetCachingManager().GetCurrentCache().WaitUntilReady();
        CreateDirectoryRecursive(root + "/served");
        {
            std::lock_guard<std::mutex> lock(ConsoleMutex);
            ConsoleLines.clear();
        }
        SetConsoleHook(&RecordConsole);
    }

    void TearDown() override
    {
        // Taken off first, so nothing that the clean-up prints is recorded.
        SetConsoleHook(nullptr);
        // Requests go before bundles: a request can unload a bundle that was never taken from it.
        // Bundles() is asked only afterwards, so its list holds just the ones still loaded.
        for (WWW* request : requests)
            request->Release();
        for (AssetBundle* bundle : Bundles())
            UnloadAssetBundleFile(bundle, true);
        server.Stop();
        URLConnection::ServicePendingConnections();
        DestroyPreloadManager();
        DestroyCachingManager();
        EXPECT_FALSE(EmptiedProgramCachesFolder().empty());
        // Last, because the server was serving from this folder and keeping its log in it.
        DeleteRecursive(root);
    }

    // Every bundle loaded now.
    static std::vector<AssetBundle*> Bundles()
    {
        // The search is by class ID, which is what makes the static_cast below valid.
        std::vector<Object*> objects;
        Object::FindObjectsOfType(AssetBundle::kClassID, &objects, false);
        std::vector<AssetBundle*> bundles;
        for (Object* object : objects)
            bundles.push_back(static_cast<AssetBundle*>(object));
        return bundles;
    }

    // A bundle of one text asset served at /<name>.
    std::string Serve(const std::string& name, const std::string& text, bool compressed, const std::string& fileName = "CAB-pins")
    {
        // Two layers: a bundle file holding the text asset, then a web stream that carries it
        // under fileName. A cached download stores the file in its entry under that name, and two
        // open bundles can't share it.
        const std::vector<uint8_t> web = WrapInWebStream(fileName, WriteBundleFile({{"Pin", text}}, true), compressed);
        // The name may hold a folder, as in "a/pins.korva3d". The stream creates no folders, so
        // the test has to make root/served/a first.
        std::ofstream(root + "/served/" + name, std::ios::binary).write(reinterpret_cast<const char*>(web.data()), web.size());
        return server.Url("/" + name);
    }

    void StartServer() { ASSERT_TRUE(server.Start(root + "/served", {"--log", root + "/requests.log"})); }

    // Counts the lines of the server's log. The log grows through the whole test, so a test that
    // serves several files compares against a count taken earlier.
    int RequestCount() const
    {
        const std::string log = ReadText(root + "/requests.log");
        return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
    }

    // The request is kept in the list and released in TearDown, so a test must not release it
    // itself. The default crc of 0 asks for no check.
    WWWCached* Cached(const std::string& url, int version, uint32_t crc = 0)
    {
        WWWCached* request = new WWWCached(url.c_str(), version, crc);
        requests.push_back(request);
        return request;
    }

    // Drives the request by hand from the test's thread until it finishes, for 4000 rounds of 5
    // ms, which is 20 seconds or a little more. False means it ran out of time. True says nothing
    // of success: a failed request is finished too, so callers look at the error or the bundle.
    static bool Finish(WWW* request)
    {
        for (int i = 0; i < 4000 && !request->IsFinished(); ++i)
        {
            URLConnection::ServicePendingConnections();
            KorvaWebStream::UpdateAllMainThread();
            GetPreloadManager().Update();
            Thread::Sleep(0.005);
        }
        return request->IsFinished();
    }

    // A null bundle or a missing asset gives "(none)", so a failed load shows up as a text
    // mismatch and not as a crash. The asset is served as "Pin" and asked for as "pin", so the
    // lookup has to ignore case.
    static std::string TextOf(AssetBundle* bundle)
    {
        Object* pin = bundle != nullptr ? bundle->LoadAsset("pin", TextAsset::kClassID) : nullptr;
        return pin != nullptr ? static_cast<TextAsset*>(pin)->GetScript() : "(none)";
    }

    // Matches any part of a line. Callers end the text with "\n" where a URL or path has to be the
    // last thing on the line.
    static bool Printed(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(ConsoleMutex);
        for (const std::string& line : ConsoleLines)
        {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // The folder of the current cache. Each entry is a folder directly below it, and the cache's
    // own __info file lies beside them.
    static std::string Shared() { return GetCacheRootPath() + "/Shared"; }

    std::string root;
    std::string cacheHome;  // $XDG_CACHE_HOME
    LocalDownloadServer server;
    // One reference is held for each request here until TearDown releases it.
    std::vector<WWW*> requests;
};
}

// The folder depends on the last path component without its query, and on the version. The second
// and third cases differ in host, path and query but both hash "pins.korva3d@3", so different URLs
// can land in one folder. Version 0 adds no suffix, while a negative one does.
TEST_F(BundleCacheTest, EntryFoldersAreTheSha1OfTheLastComponentAndVersion)
{
    struct Case
    {
        const char* url;
        int version;
        // The plain text whose SHA-1 should be the folder name. The expected digest comes from the
        // sha1sum tool, independent of the code under test.
        const char* hashed;
    };
    const Case cases[] = {
        {"http://example.org/bundles/pins.korva3d", 0, "pins.korva3d"},
        {"http://example.org/bundles/pins.korva3d", 3, "pins.korva3d@3"},
        {"http://other.example/x/pins.korva3d?session=42", 3, "pins.korva3d@3"},
        {"pins.korva3d", -2, "pins.korva3d@-2"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(GetEntryFolderName(test.url, test.version), Sha1sum(test.hashed)) << test.url;
}

TEST_F(BundleCacheTest, EntryInformationNeedsItsNamesAndRecordsTheURL)
{
    const std::string folder = root + "/entry";
    CreateDirectoryRecursive(folder);
    struct Case
    {
        const char* text;
        bool valid;
        // Checked for refused texts as well: a failed read must leave no names behind. With a
        // count of 3 and only "a" and "b" present, the result is 0 names, not 2.
        size_t names;
    };
    // The lines are a negative number, the time of last use, the number of names, then the names.
    // In the last case dropping the empty lines leaves -1, 100, 1, a, which is a valid entry with
    // one name.
    const Case cases[] = {
        {"-1\n100\n2\na\nb\n", true, 2},
        {"-1\n100\n3\na\nb\n", false, 0},   // fewer names than counted
        {"-1\n100\n1\na\nb\nc\n", true, 1}, // extra lines are ignored
        {"-1\n100\n0\n", false, 0},         // no names at all
        {"1\n100\n1\na\n", false, 0},       // the first line must be negative
        {"-1\n\n\n100\n1\n\na\n", true, 1}, // empty lines are dropped
    };
    for (const Case& test : cases)
    {
        WriteText(folder + "/__info", test.text);
        // Made anew for every case, so names from the case before can't be counted.
        EntryInfo info;
        EXPECT_EQ(ReadEntryInfo(folder, info, true), test.valid) << test.text;
        EXPECT_EQ(info.fileNames.size(), test.names) << test.text;
    }
    ASSERT_GT(WriteEntryInfo(folder, {"CAB-a", "CAB-b"}, 1234, "http://h/p/x.korva3d"), 0u);
    EXPECT_EQ(ReadText(folder + "/__info"), "-1\n1234\n2\nCAB-a\nCAB-b\nurl:http://h/p/x.korva3d\n");
    // Read back from the file just written: the url line after the names must come out as the URL
    // and not as a third name.
    EntryInfo info;
    ASSERT_TRUE(ReadEntryInfo(folder, info, true));
    EXPECT_EQ(info.fileNames, (std::vector<std::string>{"CAB-a", "CAB-b"}));
    // Both URLs end in x.korva3d, so only the full recorded URL can tell them apart.
    EXPECT_TRUE(EntryServesURL(info, "http://h/p/x.korva3d"));
    EXPECT_FALSE(EntryServesURL(info, "http://elsewhere/x.korva3d"));
}

// Follows one bundle through a miss, a refused second opening and a hit, once packed and once raw.
// The two kinds use different names, so the raw one has an entry of its own and misses as well.
TEST_F(BundleCacheTest, AMissDownloadsIntoTheCacheAndTheNextRequestLoadsFromDisk)
{
    StartServer();
    for (bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed ? "KorvaWeb" : "KorvaRaw");
        const std::string name = compressed ? "pins.korva3d" : "raw.korva3d";
        const std::string url = Serve(name, "ten pins", compressed);
        // The log still holds the requests of the round before, so the checks count from here.
        const int before = RequestCount();
        WWWCached* first = Cached(url, 1);
        ASSERT_TRUE(Finish(first));
        EXPECT_EQ(first->GetError(), nullptr);
        AssetBundle* bundle = first->GetAssetBundle();
        ASSERT_NE(bundle, nullptr);
        EXPECT_EQ(TextOf(bundle), "ten pins");
        EXPECT_FLOAT_EQ(first->GetProgress(), 1.0f);
        // A miss prints both messages: the data is downloaded into the entry first, and the bundle
        // is then loaded from there.
        EXPECT_TRUE(Printed("starting www download: " + url + "\n"));
        EXPECT_TRUE(Printed("loading from cache: " + url + "\n"));
        // The folder name is the hash of, for example, "pins.korva3d@1", as the version is 1.
        const std::string entry = Shared() + "/" + Sha1sum(name + "@1");
        EXPECT_TRUE(Printed(url + " cached to " + entry + "\n"));
        EXPECT_TRUE(FileExists(entry + "/CAB-pins"));
        EXPECT_TRUE(IsVersionCached(url, 1));
        EXPECT_FALSE(IsVersionCached(url, 2));
        EXPECT_EQ(RequestCount(), before + 1);

        // A second request while the bundle is open fails at once and downloads nothing.
        WWWCached* again = Cached(url, 1);
        ASSERT_TRUE(Finish(again));
        ASSERT_NE(again->GetError(), nullptr);
        EXPECT_STREQ(again->GetError(),
                     "Cannot load cached AssetBundle. A file of the same name is already loaded from another AssetBundle.");
        EXPECT_EQ(RequestCount(), before + 1);

        // Closes the file, which is what lets the next request open the same entry instead of
        // getting the error above.
        UnloadAssetBundleFile(bundle, true);
        WWWCached* second = Cached(url, 1);
        ASSERT_TRUE(Finish(second));
        EXPECT_EQ(TextOf(second->GetAssetBundle()), "ten pins");
        EXPECT_EQ(RequestCount(), before + 1) << "served from disk";
        // Both rounds carry a file named CAB-pins. Left open, this bundle would make the raw round
        // fail with the same-name error.
        UnloadAssetBundleFile(second->GetAssetBundle(), true);
    }
}

// Both URLs hash "pins.korva3d@1" and so share an entry folder. The URL recorded in the entry
// keeps them apart: the second one counts as not cached and is downloaded, giving two requests in
// all.
TEST_F(BundleCacheTest, AnotherURLEndingInTheSameNameNeverGetsTheCachedBundle)
{
    StartServer();
    CreateDirectoryRecursive(root + "/served/a");
    CreateDirectoryRecursive(root + "/served/b");
    const std::string first = Serve("a/pins.korva3d", "from a", true);
    // Another file name, because the bundle from a is still open when this one loads and two open
    // bundles can't share a name.
    const std::string second = Serve("b/pins.korva3d", "from b", true, "CAB-other");
    WWWCached* fromA = Cached(first, 1);
    ASSERT_TRUE(Finish(fromA));
    EXPECT_EQ(TextOf(fromA->GetAssetBundle()), "from a");
    EXPECT_FALSE(IsVersionCached(second, 1));
    WWWCached* fromB = Cached(second, 1);
    ASSERT_TRUE(Finish(fromB));
    EXPECT_EQ(TextOf(fromB->GetAssetBundle()), "from b");
    EXPECT_EQ(RequestCount(), 2);
}

// The right CRC goes first and fills the cache. The wrong one then fails on the stored entry,
// which is deleted, and fails again on the fresh download, so nothing is cached at the end.
TEST_F(BundleCacheTest, AWrongCrcDeletesTheEntryAndTheRightOneLoads)
{
    StartServer();
    const std::string url = Serve("pins.korva3d", "ten pins", true);
    const std::vector<uint8_t> file = WriteBundleFile({{"Pin", "ten pins"}}, true);
    // The CRC is taken over the file inside the web stream together with its name, not over the
    // compressed bytes on the server. It relies on WriteBundleFile giving the same bytes here as
    // it did within Serve.
    const uint32_t crc = WebStreamFilesCrc({{"CAB-pins", file}});
    WWWCached* right = Cached(url, 4, crc);
    ASSERT_TRUE(Finish(right));
    AssetBundle* bundle = right->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    // With the bundle still open, the next request would stop at the same-name error and never
    // reach the CRC check.
    UnloadAssetBundleFile(bundle, true);
    ASSERT_TRUE(IsVersionCached(url, 4));

    TestLogCapture log;
    // Flipping the lowest bit gives a value that is certain to differ from the right one.
    WWWCached* wrong = Cached(url, 4, crc ^ 1);
    ASSERT_TRUE(Finish(wrong));
    EXPECT_EQ(wrong->GetAssetBundle(), nullptr);
    EXPECT_FALSE(IsVersionCached(url, 4)) << "the mismatching entry is gone";
    EXPECT_TRUE(log.Contains("CRC Mismatch. Expected")) << "the download is checked too";
}

TEST_F(BundleCacheTest, WithCachingOffEveryRequestDownloadsAndNothingIsWritten)
{
    StartServer();
    const std::string url = Serve("pins.korva3d", "ten pins", true);
    GetCachingManager().SetEnabled(false);
    // Two rounds, because only the second could show a hit: had the first written an entry, the
    // count below would be 1.
    for (int i = 0; i < 2; ++i)
    {
        WWWCached* request = Cached(url, 1);
        ASSERT_TRUE(Finish(request));
        AssetBundle* bundle = request->GetAssetBundle();
        EXPECT_EQ(TextOf(bundle), "ten pins");
        // Needed between the rounds, as both open a file of the same name.
        UnloadAssetBundleFile(bundle, true);
    }
    EXPECT_EQ(RequestCount(), 2);
    EXPECT_FALSE(IsVersionCached(url, 1));
    EXPECT_FALSE(DirectoryExists(Shared() + "/" + Sha1sum("pins.korva3d@1")));
}

// The request opens the bundle by itself and owns it until someone asks for it. Nobody does here,
// so cancelling the request has to unload it.
TEST_F(BundleCacheTest, RawDataIsRefusedAndAnUnreadBundleIsUnloadedWithTheRequest)
{
    StartServer();
    const std::string url = Serve("pins.korva3d", "ten pins", true);
    WWWCached* request = Cached(url, 1);
    ASSERT_TRUE(Finish(request));
    {
        TestLogCapture log;
        EXPECT_EQ(request->GetData(), nullptr);
        EXPECT_EQ(request->GetSize(), 0);
        // One message from GetData and one from GetSize.
        EXPECT_EQ(log.Count("WWWCached data can only be accessed using the assetBundle property!"), 2);
    }
    EXPECT_EQ(Bundles().size(), 1u);
    request->Cancel();
    EXPECT_TRUE(Bundles().empty());
}

// File names in a stream's directory become paths inside the entry folder. "../escaped" would
// climb out of it, "__info" would replace the entry's own information, and "a/b" would reach into
// a subfolder.
TEST_F(BundleCacheTest, DirectoryNamesThatLeaveTheEntryAreRefused)
{
    StartServer();
    for (const char* name : {"../escaped", "__info", "a/b"})
    {
        SCOPED_TRACE(name);
        std::vector<uint8_t> web;
        std::string error;
        // The three bytes are no bundle: the name alone is under test.
        ASSERT_TRUE(WriteWebStream({{name, {1, 2, 3}}}, WebStreamWriteOptions(), web, error));
        std::ofstream(root + "/served/evil.korva3d", std::ios::binary).write(reinterpret_cast<const char*>(web.data()), web.size());
        WWW* download = WWW::Create(server.Url("/evil.korva3d").c_str(), nullptr, -1, WWW::HeaderMap(), true, 1, 0);
        requests.push_back(download);
        // A refused download still has to finish, rather than leave its caller waiting.
        ASSERT_TRUE(Finish(download));
        // Written from the download folder, "../escaped" would land in Temp itself.
        EXPECT_FALSE(FileExists(GetCacheRootPath() + "/Temp/escaped"));
        EXPECT_FALSE(FileExists(GetCacheRootPath() + "/escaped"));
        EXPECT_FALSE(IsVersionCached(server.Url("/evil.korva3d"), 1));
    }
}

TEST_F(BundleCacheTest, ExpirationDelayIsClampedAndCleaningRefusesNamesOutsideTheRoot)
{
    Cache& cache = GetCachingManager().GetCurrentCache();
    EXPECT_EQ(cache.GetExpirationDelay(), 12960000);
    {
        TestLogCapture log;
        // Above the limit: the value is brought down to 12960000 and the message is logged once.
        cache.SetExpirationDelay(20000000);
        EXPECT_EQ(log.Count("Cache expiration may not be higher then 12960000"), 1);
    }
    EXPECT_EQ(cache.GetExpirationDelay(), 12960000);
    const std::string outside = cacheHome + "/Korva/outside";
    CreateDirectoryRecursive(outside);
    // An empty name and "." would mean the root itself, ".." and "../.." a folder above it, and
    // "a/b" something deeper than one cache. Only a plain single name is accepted.
    for (const char* name : {"", "..", "../..", "a/b", "."})
        EXPECT_FALSE(GetCachingManager().CleanNamedCache(name)) << name;
    EXPECT_TRUE(DirectoryExists(outside));
    // This path resolves to Other directly below the cache root, next to Shared, so the plain name
    // "Other" reaches it.
    CreateDirectoryRecursive(Shared() + "/../Other/x");
    EXPECT_TRUE(GetCachingManager().CleanNamedCache("Other"));
    EXPECT_FALSE(DirectoryExists(Shared() + "/../Other"));
}

// Four entries of 5 GiB each are aged in the order of their names, and two of them are held in
// different ways: "locked" by a file lock, "open" by a mark in the cache itself. Eviction goes
// from the oldest to the newest and must pass over both.
TEST_F(BundleCacheTest, UsedSpaceCountsPast4GiBAndEvictionSkipsLockedAndOpenEntries)
{
    // Sparse files: sizes on the books, not on the disk.
    CreateDirectoryRecursive(Shared());
    // Widened before the shift, since 5 << 30 does not fit in an int.
    const int64_t fiveGiB = int64_t(5) << 30;
    const std::vector<std::string> names = {"old", "locked", "open", "new"};
    for (size_t i = 0; i < names.size(); ++i)
    {
        const std::string entry = Shared() + "/" + names[i];
        CreateDirectoryRecursive(entry);
        // Each entry is one second younger than the one before: "old" was used 100 seconds ago,
        // "new" 97.
        WriteEntryInfo(entry, {"data"}, GetCacheCurrentTime() - 100 + int64_t(i), "");
        // Creates the empty file that truncate then stretches to 5 GiB without writing any data.
        std::ofstream(entry + "/data").close();
        ASSERT_EQ(truncate((entry + "/data").c_str(), fiveGiB), 0);
    }
    // The entries were written behind the manager's back, so a new one has to build its index from
    // the disk.
    DestroyCachingManager();
    Cache& cache = GetCachingManager().GetCurrentCache();
    cache.WaitUntilReady();
    // 20 GiB of data plus four small info files, so slightly more than 4 * fiveGiB. A 32-bit count
    // would have wrapped.
    EXPECT_GT(cache.GetBytesUsed(), 4 * fiveGiB);
    EXPECT_LT(cache.GetBytesUsed(), 4 * fiveGiB + 4096);

    const int lock = open((Shared() + "/locked/data").c_str(), O_RDONLY);
    ASSERT_NE(lock, -1);
    // flock belongs to the open file description, so the lock also counts against another open of
    // the same file within this process.
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    cache.MarkInUse(Shared() + "/open");
    // The limit is 15 GiB and a little, with 20 GiB used, so about 5 GiB has to go. Removing "old"
    // alone is enough, which is why "new" is still there for the next step.
    cache.SetMaximumBytes(3 * fiveGiB + 4096);  // the info files take a few bytes each
    EXPECT_LT(cache.GetFreeBytes(), 0);
    // Back under the limit: the oldest goes first.
    EXPECT_TRUE(cache.FreeSpace(0));
    EXPECT_FALSE(DirectoryExists(Shared() + "/old"));
    // Room for another: the held ones are skipped and the newest goes.
    EXPECT_TRUE(cache.FreeSpace(fiveGiB));
    EXPECT_TRUE(DirectoryExists(Shared() + "/locked"));
    EXPECT_TRUE(DirectoryExists(Shared() + "/open"));
    EXPECT_FALSE(DirectoryExists(Shared() + "/new"));
    // 10 GiB are in use and 15 more are asked for, but both remaining entries are held, so there
    // is nothing left to delete.
    EXPECT_FALSE(cache.FreeSpace(3 * fiveGiB)) << "only held entries are left";
    // Both holds must end before Clean, which refuses while an entry is in use.
    cache.UnmarkInUse(Shared() + "/open");
    flock(lock, LOCK_UN);
    close(lock);
    EXPECT_TRUE(cache.Clean());
    EXPECT_EQ(cache.GetBytesUsed(), 0);
    EXPECT_FALSE(DirectoryExists(Shared()));
}

// The bundle is produced by a separate script, so the reader is not tested only against the
// project's own writer. The same bytes are opened from memory first and then through a plain
// download.
TEST_F(BundleCacheTest, ABundleWrittenByPythonOpensFromMemoryAndThroughARequest)
{
    StartServer();
    const std::string path = root + "/served/python.korva3d";
    // The script's path is a string literal from the build, joined to its neighbours when
    // compiled. The output lands straight in the served folder, with two assets, Pin and Ball.
    ASSERT_EQ(std::system(("python3 '" KORVA_BUNDLE_FIXTURE_SCRIPT "' '" + path + "' CAB-python Pin='from python' Ball=round").c_str()), 0);
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    AssetBundleCreateRequest* fromMemory = new AssetBundleCreateRequest(bytes.data(), bytes.size());
    // Only a request that reports itself queued is handed to the preload manager.
    if (fromMemory->Queued())
        GetPreloadManager().AddToQueue(fromMemory);
    // The same pumping as in Finish, which takes a WWW and can't be used here; it too gives up
    // after about 20 seconds.
    for (int i = 0; i < 4000 && !fromMemory->IsDone(); ++i)
    {
        GetPreloadManager().Update();
        Thread::Sleep(0.005);
    }
    AssetBundle* bundle = fromMemory->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(TextOf(bundle), "from python");
    EXPECT_TRUE(bundle->Contains("BALL"));
    EXPECT_EQ(bundle->LoadAllAssets(TextAsset::kClassID).size(), 2u);
    ASSERT_NE(bundle->GetMainAsset(), nullptr);
    // Pin is the first asset given to the script.
    EXPECT_STREQ(bundle->GetMainAsset()->GetName(), "Pin");
    UnloadAssetBundleFile(bundle, true);
    // Not in the requests list, so it is released here.
    fromMemory->Release();

    WWW* download = WWW::Create(server.Url("/python.korva3d").c_str(), nullptr, -1, WWW::HeaderMap(), false, 0, 0);
    requests.push_back(download);
    ASSERT_TRUE(Finish(download));
    AssetBundle* downloaded = GetAssetBundleFromWWW(download);
    ASSERT_NE(downloaded, nullptr);
    EXPECT_EQ(TextOf(downloaded), "from python");
    EXPECT_EQ(GetAssetBundleFromWWW(download), downloaded) << "asked again, the same bundle";
}

// Nothing is deleted at the moment of writing: both kinds of expiry take effect when the new
// manager looks through the folders.
TEST_F(BundleCacheTest, EntriesUnusedForLongerThanTheDelayAndExpiredCachesAreDeleted)
{
    CreateDirectoryRecursive(Shared() + "/stale");
    CreateDirectoryRecursive(Shared() + "/fresh");
    const int64_t now = GetCacheCurrentTime();
    // Ten seconds past the delay. The fresh entry below is 1000 seconds short of it, so a slow run
    // can't make it expire.
    WriteEntryInfo(Shared() + "/stale", {"data"}, now - 12960000 - 10, "");
    WriteEntryInfo(Shared() + "/fresh", {"data"}, now - 12960000 + 1000, "");
    // Another cache whose expiration time has passed.
    CreateDirectoryRecursive(GetCacheRootPath() + "/Old");
    // A cache's own information starts with its expiration time, where an entry's starts with a
    // negative number. Five seconds ago means expired.
    WriteText(GetCacheRootPath() + "/Old/__info", std::to_string(now - 5) + "\n1\n0\n");
    DestroyCachingManager();
    GetCachingManager().GetCurrentCache().WaitUntilReady();
    EXPECT_FALSE(DirectoryExists(Shared() + "/stale"));
    EXPECT_TRUE(DirectoryExists(Shared() + "/fresh"));
    const std::vector<CachingManager::CacheRecord> caches = GetCachingManager().GetCacheIndex();
    ASSERT_EQ(caches.size(), 1u);
    EXPECT_EQ(caches[0].name, "Shared");
    EXPECT_FALSE(DirectoryExists(GetCacheRootPath() + "/Old"));
    // The cache's own information: expiration time, 1, the oldest entry's last use.
    const std::string info = ReadText(Shared() + "/__info");
    // The oldest use is that of "fresh". The time of "stale" here would mean the information was
    // written from entries already deleted.
    EXPECT_NE(info.find("\n1\n" + std::to_string(now - 12960000 + 1000) + "\n"), std::string::npos) << info;
}

// Caching.MarkAsUsed, SetNoBackupFlag and ResetNoBackupFlag act on a cached entry only: the
// used one goes last in the eviction order, and the backup attribute reaches every file it names.
TEST_F(BundleCacheTest, MarkingUsedAndTheBackupFlagActOnEveryFileOfACachedEntry)
{
    const std::string kept = "http://peer/kept.korva3d", other = "http://peer/other.korva3d";
    const int64_t longAgo = GetCacheCurrentTime() - 1000;
    for (const std::string& url : {kept, other})
    {
        const std::string entry = Shared() + "/" + GetEntryFolderName(url, 3);
        CreateDirectoryRecursive(entry);
        // The kept entry is the older one: the first to go until it is marked.
        WriteEntryInfo(entry, {"CAB-a", "CAB-b"}, url == kept ? longAgo : longAgo + 10, url);
        WriteText(entry + "/CAB-a", std::string(1000, 'a'));
        WriteText(entry + "/CAB-b", std::string(1000, 'b'));
    }
    DestroyCachingManager();
    Cache& cache = GetCachingManager().GetCurrentCache();
    cache.WaitUntilReady();
    const std::string keptEntry = Shared() + "/" + GetEntryFolderName(kept, 3);

    EXPECT_FALSE(MarkAsUsed(kept, 4)) << "another version is not cached";
    // Together with the upper bound below this brackets the new time, since the clock may tick
    // between the calls.
    const int64_t before = GetCacheCurrentTime();
    ASSERT_TRUE(MarkAsUsed(kept, 3));
    EntryInfo info;
    ASSERT_TRUE(ReadEntryInfo(keptEntry, info, true));
    EXPECT_GE(info.lastUsed, before);
    EXPECT_LE(info.lastUsed, GetCacheCurrentTime());
    // Marking rewrites the information file, so names and URL must survive it.
    EXPECT_EQ(info.fileNames, (std::vector<std::string>{"CAB-a", "CAB-b"}));
    EXPECT_EQ(info.url, kept);
    // One byte too few, so exactly one entry has to go. "kept" was the older by 10 seconds, and
    // only the marking makes "other" the oldest now.
    cache.SetMaximumBytes(cache.GetBytesUsed() - 1);
    EXPECT_TRUE(cache.FreeSpace(0));
    EXPECT_TRUE(DirectoryExists(keptEntry)) << "the entry just used stays";
    EXPECT_FALSE(DirectoryExists(Shared() + "/" + GetEntryFolderName(other, 3)));

    const char attribute[] = "user.com.apple.MobileBackup";
    // A different attribute is used for the probe, so it can't influence the checks below. Only
    // ENOTSUP skips the rest; any other failure carries on and shows up there.
    if (setxattr((keptEntry + "/CAB-a").c_str(), "user.korva.probe", "", 0, 0) != 0 && errno == ENOTSUP)
        GTEST_SKIP() << "the temporary folder's file system keeps no user attributes";
    SetEntryNoBackupFlag(kept, 3, true);
    for (const char* name : {"CAB-a", "CAB-b"})
    {
        unsigned char value = 0;
        // The result is the length of the value: one byte, which must be 1.
        EXPECT_EQ(getxattr((keptEntry + "/" + name).c_str(), attribute, &value, 1), 1) << name;
        EXPECT_EQ(value, 1) << name;
    }
    SetEntryNoBackupFlag(kept, 3, false);
    // A null buffer of size 0 asks for the length only. -1 shows that the attribute is removed,
    // not just set to 0.
    for (const char* name : {"CAB-a", "CAB-b"})
        EXPECT_EQ(getxattr((keptEntry + "/" + name).c_str(), attribute, nullptr, 0), -1) << name;
}

// Caching.index is built once and kept: cleaning the current cache must let it go, or it goes on
// reporting the deleted cache with the bytes it held.
TEST_F(BundleCacheTest, CleaningTheCurrentCacheDropsItFromTheCacheList)
{
    CreateDirectoryRecursive(Shared() + "/entry");
    WriteEntryInfo(Shared() + "/entry", {"data"}, GetCacheCurrentTime(), "");
    WriteText(Shared() + "/entry/data", std::string(5000, 'x'));
    DestroyCachingManager();
    GetCachingManager().GetCurrentCache().WaitUntilReady();
    std::vector<CachingManager::CacheRecord> caches = GetCachingManager().GetCacheIndex();
    ASSERT_EQ(caches.size(), 1u);
    // The byte count may arrive later than the record itself, so this polls for up to about 20
    // seconds. Index 0 is valid because the list was just found to hold one record.
    for (int i = 0; i < 4000 && GetCachingManager().GetCacheIndex()[0].bytesUsed < 5000; ++i)
        Thread::Sleep(0.005);
    EXPECT_GE(GetCachingManager().GetCacheIndex()[0].bytesUsed, 5000);

    EXPECT_TRUE(GetCachingManager().CleanCurrentCache());
    EXPECT_FALSE(DirectoryExists(Shared()));
    EXPECT_EQ(GetCachingManager().GetCurrentCache().GetBytesUsed(), 0);
    caches = GetCachingManager().GetCacheIndex();
    // The message is evaluated only when the check fails, so caches[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(caches.empty()) << caches[0].name << " still listed with " << caches[0].bytesUsed << " bytes";
}

// Cleaning stops the index being built; refused (an entry a loaded bundle reads), it must not leave
// the cache ready with part of its entries counted: the index is built again, whole.
TEST_F(BundleCacheTest, ACleanRefusedWhileIndexingLeavesTheWholeCacheCounted)
{
    // Enough entries that the index is likely still being built when Clean is called below.
    constexpr int kEntries = 400;
    for (int i = 0; i < kEntries; ++i)
    {
        const std::string entry = Shared() + FormatString("/entry%03d", i);
        CreateDirectoryRecursive(entry);
        WriteEntryInfo(entry, {"data"}, GetCacheCurrentTime(), "");
        // Every size is different, from 1000 to 1399 bytes, so the data alone makes 479800 bytes
        // and a count that misses entries comes out short.
        WriteText(entry + "/data", std::string(1000 + i, 'x'));
    }
    // Sums the files inside the entries, their __info files included. Files directly in Shared are
    // left out, as the cache's own information does not count as used space.
    int64_t onDisk = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(Shared()))
        if (file.is_regular_file() && file.path().parent_path() != std::filesystem::path(Shared()))
            onDisk += int64_t(file.file_size());
    DestroyCachingManager();
    Cache& cache = GetCachingManager().GetCurrentCache();
    // There is deliberately no WaitUntilReady before this: the refusal has to come while the index
    // is being built.
    cache.MarkInUse(Shared() + "/entry000");
    EXPECT_FALSE(cache.Clean());
    // A refused clean must not have deleted the other entries on its way.
    EXPECT_TRUE(DirectoryExists(Shared() + "/entry399"));
    cache.WaitUntilReady();
    EXPECT_EQ(cache.GetBytesUsed(), onDisk);
    cache.UnmarkInUse(Shared() + "/entry000");
    EXPECT_TRUE(cache.Clean());
    EXPECT_EQ(cache.GetBytesUsed(), 0);
}

// A network read may end inside the directory that leads the data: however the bytes arrive, the
// download is cached. The payload is laid out by hand: a big-endian file count, then each file's
// name, offset and size, then the files' bytes.
TEST_F(BundleCacheTest, ADirectoryArrivingInPiecesIsCachedAllTheSame)
{
    std::vector<uint8_t> payload = {0, 0, 0, 1};
    const std::string name = "CAB-pins", text = "ten pins";
    payload.insert(payload.end(), name.begin(), name.end());
    payload.push_back(0);
    // 4 bytes of file count, 9 for "CAB-pins" with its closing zero, and 4 each for offset and
    // size: the data starts at byte 21 and the payload is 29 bytes long.
    const uint32_t offset = 4 + 9 + 8;
    for (uint32_t value : {offset, static_cast<uint32_t>(text.size())})
        for (int shift : {24, 16, 8, 0})
            payload.push_back(static_cast<uint8_t>(value >> shift));
    payload.insert(payload.end(), text.begin(), text.end());
    ASSERT_EQ(payload.size(), offset + text.size());

    // Byte by byte, in threes, with a first piece of 20 bytes that stops one short of the
    // directory's end, and all 29 at once.
    for (size_t piece : {size_t(1), size_t(3), size_t(offset - 1), payload.size()})
    {
        SCOPED_TRACE(piece);
        // Each piece size gets its own name and so its own entry; a file left by an earlier round
        // can't pass for this one.
        const std::string file = "pieces" + std::to_string(piece) + ".korva3d";
        // No server takes part: the stream is fed directly, and the URL only decides the entry.
        UncompressedFileStreamDiskCache stream("http://127.0.0.1/" + file, 1);
        stream.SetExpectedSize(static_cast<uint32_t>(payload.size()));
        // The last piece may be shorter: 29 bytes in threes end with one of 2.
        for (size_t at = 0; at < payload.size(); at += piece)
            stream.Write(payload.data() + at, std::min(piece, payload.size() - at));
        stream.Finish();
        EXPECT_EQ(stream.GetError(), "");
        EXPECT_EQ(ReadText(Shared() + "/" + Sha1sum(file + "@1") + "/CAB-pins"), text);
    }

    // A directory that names more than the data holds still fails, once all of it is there.
    payload[offset - 1] = 200;
    UncompressedFileStreamDiskCache broken("http://127.0.0.1/broken.korva3d", 1);
    broken.SetExpectedSize(static_cast<uint32_t>(payload.size()));
    for (size_t at = 0; at < payload.size(); ++at)
        broken.Write(payload.data() + at, 1);
    broken.Finish();
    EXPECT_NE(broken.GetError(), "");
}
