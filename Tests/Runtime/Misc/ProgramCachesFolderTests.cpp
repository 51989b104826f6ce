// The test program's own caches folder: named by its main before any thread starts, so that no
// test sets XDG_CACHE_HOME beside the engine's threads, and emptied for each test that needs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Runtime/Misc/Caching/CacheFiles.h"
#include "Tests/Support/TemporaryFolder.h"

namespace fs = std::filesystem;

TEST(ProgramCachesFolder, TheCacheRootLiesInTheProgramsOwnFolderWhichEmptyingClearsAndAFreshChildShares)
{
    const std::string folder = EmptiedProgramCachesFolder();
    ASSERT_FALSE(folder.empty()) << "the test program's main gave it no caches folder";
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(fs::weakly_canonical(folder).parent_path(), fs::weakly_canonical(fs::temp_directory_path()));
    EXPECT_EQ(GetCacheRootPath().rfind(folder + "/Korva/", 0), 0u) << GetCacheRootPath();

    fs::create_directories(folder + "/Korva/left");
    std::ofstream(folder + "/Korva/left/file") << "left by a test";
    EXPECT_EQ(EmptiedProgramCachesFolder(), folder);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const char* cacheHome = std::getenv("XDG_CACHE_HOME");
            std::_Exit(cacheHome != nullptr && folder == cacheHome ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
