// The tests' temporary folders: a fresh start of the test program makes its files in a folder of
// its own, emptied when it ends, and the test process's environment is never changed for it
// (engine threads read the environment; a setenv beside their getenv is undefined).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "Tests/Support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace
{
std::optional<std::string> Variable(const char* name)
{
    const char* value = getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}
}

TEST(TemporaryFolderForChildren, AFreshChildMakesItsFilesInAFolderOfItsOwnEmptiedAfterIt)
{
    const std::optional<std::string> before = Variable("TMPDIR");
    const std::string ownFolder = fs::temp_directory_path().string();
    std::string childrenFolder;
    {
        const TemporaryFolderForChildren children;
        childrenFolder = children.Path();
        ASSERT_FALSE(childrenFolder.empty()) << "the test program's main made no children's folder";
        EXPECT_EQ(Variable("TMPDIR"), before) << "this process's environment changed";
        EXPECT_NE(fs::weakly_canonical(childrenFolder), fs::weakly_canonical(ownFolder));
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                // What a child's set-up makes, never removed by the child.
                const std::string left = fs::temp_directory_path().string() + "/left-by-a-child";
                std::ofstream(left) << "made in the child";
                std::_Exit(fs::exists(left) ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_TRUE(fs::exists(childrenFolder + "/left-by-a-child")) << "the child's TMPDIR is not the children's folder";
        EXPECT_FALSE(fs::exists(ownFolder + "/left-by-a-child"));
        EXPECT_EQ(Variable("TMPDIR"), before);
    }
    EXPECT_TRUE(fs::is_directory(childrenFolder)) << "the folder lives as long as the program";
    EXPECT_TRUE(fs::is_empty(childrenFolder)) << "what the child left is removed with the holder";
}
