// Caching and WWW.LoadFromCacheOrDownload as scripts call them, on a cache root of the test's own.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Misc/Caching/CachingManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
class CachingBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program's own caches folder, emptied: main named it before any thread started.
        ASSERT_FALSE(EmptiedProgramCachesFolder().empty()) << "the test program's main gave it no caches folder";
        DestroyCachingManager();
    }
    void TearDown() override
    {
        DestroyPreloadManager();
        DestroyCachingManager();
        EXPECT_FALSE(EmptiedProgramCachesFolder().empty());
    }
};
}

TEST_F(CachingBindingsTest, LimitsAndQueriesAsTheApiGivesThem)
{
    TestLogCapture log;
    EXPECT_EQ(CallProbeString("CachingProbe", "Limits"), "12960000 False -1 True True False False False True 0");
    EXPECT_EQ(log.Count("Cache expiration may not be higher then 12960000"), 1);
}

TEST_F(CachingBindingsTest, ACachedRequestRefusesItsRawData)
{
    TestLogCapture log;
    EXPECT_EQ(CallProbeString("CachingProbe", "RawData"), "True 0 http://127.0.0.1:9/nothing.korva3d");
    EXPECT_EQ(log.Count("WWWCached data can only be accessed using the assetBundle property!"), 2);
}
