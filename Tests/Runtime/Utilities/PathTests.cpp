/*
 * Checks the path helpers, mostly through tables of inputs and expected strings, with the failing
 * input added to the message. Most of them work on the text alone. The exception is the conversion
 * to absolute paths, which depends on a current directory held globally, so that test has to set
 * and clear it in order.
 */
#include <gtest/gtest.h>

#include "Runtime/Utilities/PathNameUtility.h"

TEST(PathNameUtility, JoinPath)
{
    struct Case { const char* a; const char* b; const char* joined; };
    // Exactly one slash ends up between the parts, whether neither, one or both bring their own.
    // An empty part adds no slash.
    const Case cases[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"}, {"", "b", "b"}, {"a", "", "a"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

TEST(PathNameUtility, ExtensionsAndComponents)
{
    struct Case { const char* path; const char* extension; const char* withoutExtension; const char* last; const char* parent; };
    // Just a dot in the last component starts an extension, so "dir.x/file" has none, and the last
    // dot decides in "file.tar.gz". A trailing slash means an empty last component with "dir" as
    // its parent.
    const Case cases[] = {
        {"dir.x/file", "", "dir.x/file", "file", "dir.x"},
        {"file.tar.gz", "gz", "file.tar", "file.tar.gz", ""},
        {"Data/level0", "", "Data/level0", "level0", "Data"},
        {"/abs/dir/sharedassets0.assets", "assets", "/abs/dir/sharedassets0", "sharedassets0.assets", "/abs/dir"},
        {"dir/", "", "dir/", "", "dir"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetPathExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(RemovePathExtension(c.path), c.withoutExtension) << c.path;
        EXPECT_EQ(GetLastPathComponent(c.path), c.last) << c.path;
        EXPECT_EQ(RemoveLastPathComponent(c.path), c.parent) << c.path;
    }
    EXPECT_EQ(AppendPathExtension("mainData", ""), "mainData");
    EXPECT_EQ(AppendPathExtension("level0", "resS"), "level0.resS");
}

TEST(PathNameUtility, PathStartsWithFolder)
{
    struct Case { const char* path; const char* folder; bool starts; };
    // Case is ignored, but the folder name must end at a separator or at the end of the path:
    // "AssetsFoo" is not inside "Assets".
    const Case cases[] = {
        {"Assets/Foo", "assets", true}, {"AssetsFoo", "Assets", false}, {"Assets", "ASSETS", true},
        {"Assets/Foo", "", true}, {"Assets/Foo", "Assets/", true}, {"As", "Assets", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathStartsWithFolder(c.path, c.folder), c.starts) << c.path << " in " << c.folder;
}

TEST(PathNameUtility, RelativePathsFollowTheCurrentDirectory)
{
    EXPECT_TRUE(IsAbsolutePath("/x"));
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_FALSE(IsAbsolutePath("x/y"));
    // With no current directory set, a relative path comes back unchanged. This relies on no
    // earlier test leaving one behind.
    EXPECT_EQ(PathToAbsolutePath("Data/x"), "Data/x");
    SetCurrentDirectoryString("/games/korva");
    EXPECT_EQ(PathToAbsolutePath("Data/x"), "/games/korva/Data/x");
    EXPECT_EQ(PathToAbsolutePath("/etc/x"), "/etc/x");
    // The directory is shared by the whole process, so it is cleared for the tests that follow.
    ClearCurrentDirectory();
    EXPECT_EQ(GetCurrentDirectoryString(), "");
}

TEST(PathNameUtility, SplitStringKeepsNonEmptyPieces)
{
    const char text[] = "/a//bc/d/";
    // The length leaves out the terminating zero, which would otherwise become part of the last
    // piece.
    EXPECT_EQ(SplitString(text, sizeof(text) - 1, '/'), (std::vector<std::string>{"a", "bc", "d"}));
    EXPECT_EQ(SplitString(text, 0, '/'), std::vector<std::string>{});
    EXPECT_EQ(ToFileSystemPath("Data/Managed"), "Data/Managed");
}
