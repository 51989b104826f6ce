/*
 * Exercises the file layer against the real file system, with a fresh temporary folder for each
 * test that is deleted afterwards. It covers whole-file helpers, positioned access, error
 * messages, folder creation and listing, lock detection and the application folders. Results are
 * often cross-checked by a second route, such as reading back a written file or calling the system
 * directly. The current directory, the data folder and the environment belong to the whole
 * process, so the tests that change them also have to put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string folder = TemporaryPattern("korva-file");
        // mkdtemp writes the chosen name over the pattern in place, so it needs the string's
        // writable buffer.
        root = mkdtemp(folder.data());
    }
    void TearDown() override { DeleteRecursive(root); }

    std::string Path(const char* name) const { return JoinPath(root, name); }
    static std::string Captured(const std::function<void()>& action)
    {
        testing::internal::CaptureStdout();
        action();
        // Text still in the stdio buffer would otherwise be missing from the captured output.
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    std::string root;
};
}

TEST_F(FileTest, WholeFileHelpers)
{
    const std::string path = Path("data.bin");
    ASSERT_TRUE(WriteBytesToFile("korva", 5, path));
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(DirectoryExists(path));
    EXPECT_EQ(GetFileLength(path), 5);
    // A missing file also has length 0, so the length alone does not show whether a file exists.
    EXPECT_EQ(GetFileLength(Path("missing")), 0);

    std::string text;
    ASSERT_TRUE(ReadStringFromFile(&text, path));
    EXPECT_EQ(text, "korva");
    EXPECT_FALSE(ReadStringFromFile(&text, Path("missing")));

    char buffer[8] = {};
    EXPECT_TRUE(ReadFileIntoBuffer(path, buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "korv");
    // Asking for 6 of the 5 bytes fails instead of giving a short read.
    EXPECT_FALSE(ReadFileIntoBuffer(path, buffer, 6));
}

TEST_F(FileTest, PositionedReadsAndWrites)
{
    const std::string path = Path("positions.bin");
    ASSERT_TRUE(WriteBytesToFile("0123456789", 10, path));
    File file;
    ASSERT_TRUE(file.Open(path, kReadWritePermission));
    char buffer[4] = {};
    EXPECT_EQ(file.ReadAt(6, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "678");
    // Positioned calls move the file position too: 6 plus the 3 bytes read gives 9.
    EXPECT_EQ(file.GetPosition(), 9);
    EXPECT_TRUE(file.WriteAt(2, "ab", 2));
    // The write at 2 left the position at 4, so this reads "45".
    EXPECT_EQ(file.Read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "45");
    EXPECT_EQ(file.ReadAt(-4, buffer, 1), 0);
    // After the failed seek the position is reported as -1, yet the file still closes normally.
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_TRUE(file.Close());

    std::string text;
    ReadStringFromFile(&text, path);
    EXPECT_EQ(text, "01ab456789");

    ASSERT_TRUE(file.Open(path, kAppendPermission));
    // Append mode starts at the end, after the 10 existing bytes.
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_TRUE(file.Write("!", 1));
    file.Close();
    EXPECT_EQ(GetFileLength(path), 11);
}

TEST_F(FileTest, FailuresAreReportedOnceOrSilenced)
{
    File file;
    const std::string missing = Path("missing/file");
    EXPECT_EQ(Captured([&] { EXPECT_FALSE(file.Open(missing, kReadPermission, kSilentReturnOnOpenFail)); }), "");
    const std::string reported = Captured([&] { EXPECT_FALSE(file.Open(missing, kReadPermission, kRetryOnOpenFail)); });
    EXPECT_NE(reported.find("Failed to open file at path: " + missing), std::string::npos);
    // Searches again from just past the first match. Finding nothing proves that the message was
    // printed only once, even with the retry option.
    EXPECT_EQ(reported.find("Failed to open file", reported.find("Failed to open file") + 1), std::string::npos);
    EXPECT_FALSE(file.Open(Path("x"), 7, kSilentReturnOnOpenFail));

    char byte;
    // Every open above failed, so this uses a File that was never opened.
    const std::string notOpen = Captured([&] {
        EXPECT_EQ(file.Read(&byte, 1), 0);
        EXPECT_FALSE(file.Write(&byte, 1));
    });
    EXPECT_NE(notOpen.find("Reading failed because the file was not opened"), std::string::npos);
    EXPECT_NE(notOpen.find("Writing failed because the file was not opened"), std::string::npos);
}

TEST_F(FileTest, DirectoriesAreCreatedListedAndDeleted)
{
    const std::string nested = Path("a/b/c");
    // This call makes only the last folder, and its parents don't exist yet.
    EXPECT_FALSE(CreateDirectoryAtPath(nested));
    ASSERT_TRUE(CreateDirectoryRecursive(nested));
    EXPECT_TRUE(DirectoryExists(Path("a/b")));
    // A folder that already exists counts as success for both functions.
    EXPECT_TRUE(CreateDirectoryRecursive(nested));
    EXPECT_TRUE(CreateDirectoryAtPath(nested));

    // Listing leaves out version control folders, names ending in a tilde and the tmp extension in
    // any case. The last name stays because its extension only begins with tmp.
    const char* names[] = {"level0", ".svn", "CVS", "notes~", "a.TMP", ".tmp", "x.tmpl"};
    for (const char* name : names)
        WriteBytesToFile("", 0, JoinPath(nested, name));
    // A plain file in the way is a failure, unlike an existing folder.
    EXPECT_FALSE(CreateDirectoryAtPath(JoinPath(nested, "level0")));
    EXPECT_FALSE(CreateDirectoryRecursive(JoinPath(nested, "level0")));
    std::set<std::string> entries;
    ASSERT_TRUE(ListDirectory(nested, entries));
    EXPECT_EQ(entries, (std::set<std::string>{JoinPath(nested, "level0"), JoinPath(nested, "x.tmpl")}));
    EXPECT_FALSE(ListDirectory(Path("none"), entries));

    EXPECT_EQ(DeleteRecursive(Path("a")), 0);
    EXPECT_FALSE(DirectoryExists(Path("a")));
    // Deleting something that is already gone reports an error.
    EXPECT_NE(DeleteRecursive(Path("a")), 0);
}

TEST_F(FileTest, RelativePathsUseTheCurrentDirectory)
{
    SetCurrentDirectoryString(root);
    EXPECT_TRUE(WriteBytesToFile("x", 1, "relative.txt"));
    EXPECT_TRUE(FileExists(Path("relative.txt")));
    EXPECT_TRUE(DeletePath("relative.txt"));
    EXPECT_FALSE(FileExists(Path("relative.txt")));
    // Otherwise later relative paths would resolve against a folder that TearDown deletes.
    ClearCurrentDirectory();
}

TEST_F(FileTest, LockedFilesAreDetectedInFolders)
{
    CreateDirectoryRecursive(Path("cache/entry"));
    const std::string lockFile = Path("cache/entry/__lock");
    WriteBytesToFile("", 0, lockFile);
    // The lock file exists but nobody holds it, so its presence alone does not mean locked.
    EXPECT_FALSE(IsPathLocked(Path("cache")));
    const int descriptor = open(lockFile.c_str(), O_RDONLY);
    // flock ties the lock to this one open of the file, so another open conflicts with it even in
    // the same process.
    ASSERT_EQ(flock(descriptor, LOCK_EX), 0);
    EXPECT_TRUE(IsPathLocked(lockFile));
    EXPECT_TRUE(IsPathLocked(Path("cache")));
    // Closing the only descriptor drops the lock.
    close(descriptor);
    EXPECT_FALSE(IsPathLocked(Path("cache")));
    EXPECT_FALSE(IsPathLocked(Path("nothing")));
}

// Runs action on a thread whose stack is far smaller than a walk of a deep tree by native
// recursion needs, so that such a walk crashes here rather than only on a deeper tree.
static void RunOnSmallStack(const std::function<void()>& action)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 128 * 1024), 0);
    pthread_t thread;
    // The thread gets the address of this copy, which stays alive because the join below comes
    // before the function returns.
    std::function<void()> body = action;
    ASSERT_EQ(pthread_create(&thread, &attributes, [](void* argument) -> void* {
                  (*static_cast<std::function<void()>*>(argument))();
                  return nullptr;
              }, &body), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST_F(FileTest, DeepFolderTreesAreWalkedWithoutRecursion)
{
    // 1900 levels of one-letter folders: within the path length limit, far beyond the stack.
    const std::string top = Path("d");
    std::string folder = top;
    std::string middleFile;
    for (int depth = 0; depth < 1900; ++depth)
    {
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0) << "depth " << depth;
        // A file halfway down makes the walk deal with a folder that holds both a file and a
        // subfolder.
        if (depth == 950)
        {
            middleFile = JoinPath(folder, "m");
            ASSERT_TRUE(WriteBytesToFile("x", 1, middleFile));
        }
        // Each level adds two characters, so 1900 levels take about 3800.
        folder += "/d";
    }
    // The loop's last step appended a folder that was never created, so that component is dropped
    // to reach the real bottom.
    const std::string bottomFile = JoinPath(RemoveLastPathComponent(folder), "f");
    ASSERT_TRUE(WriteBytesToFile("x", 1, bottomFile));

    // All three start with failing answers, so a walk that did not run cannot pass.
    bool lockedBefore = true, lockedWhileHeld = false;
    int deleted = -1;
    // Opened before the first check, which shows that a file being open without a lock does not
    // count as locked.
    const int descriptor = open(bottomFile.c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    RunOnSmallStack([&] { lockedBefore = IsPathLocked(top); });
    ASSERT_EQ(flock(descriptor, LOCK_EX), 0);
    RunOnSmallStack([&] { lockedWhileHeld = IsPathLocked(top); });
    close(descriptor);
    RunOnSmallStack([&] { deleted = DeleteRecursive(top); });
    EXPECT_FALSE(lockedBefore);
    EXPECT_TRUE(lockedWhileHeld) << "the locked file is at the bottom of the tree";
    EXPECT_EQ(deleted, 0);
    struct stat status;
    // lstat asks the system directly, without following links or relying on the helpers under
    // test.
    EXPECT_NE(lstat(top.c_str(), &status), 0) << "the whole tree is gone";
    EXPECT_TRUE(DirectoryExists(root));
}

TEST_F(FileTest, TheDataFolderIsThePlayersOwnWhenSet)
{
    SetDataFolder("/elsewhere/Data");
    EXPECT_EQ(GetDataFolder(), "/elsewhere/Data");
    // The raw folder is derived from the current data folder, so it follows the override.
    EXPECT_EQ(GetStreamingAssetsFolder(), "/elsewhere/Data/Raw");
    SetDataFolder("");
    EXPECT_EQ(GetDataFolder(), JoinPath(GetBundlePath(), "Data"));
}

TEST_F(FileTest, ApplicationFoldersFollowTheUserFolders)
{
    EXPECT_EQ(GetDataFolder(), JoinPath(GetBundlePath(), "Data"));
    EXPECT_EQ(GetStreamingAssetsFolder(), JoinPath(GetBundlePath(), "Data/Raw"));
    EXPECT_TRUE(IsAbsolutePath(GetBundlePath()));

    const char* savedHome = getenv("HOME");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string home = savedHome != nullptr ? savedHome : "";
    setenv("HOME", root.c_str(), 1);
    // One folder is tested through the fallback under HOME and the other through its own variable,
    // so both routes are covered.
    unsetenv("XDG_DATA_HOME");
    setenv("XDG_CACHE_HOME", Path("xdg-cache").c_str(), 1);
    const std::string documents = GetPersistentDataFolder();
    const std::string caches = GetTemporaryCacheFolder();
    // Only the parent is compared; the last component just has to be non-empty, as checked below.
    EXPECT_EQ(RemoveLastPathComponent(documents), Path(".local/share/Korva"));
    EXPECT_EQ(RemoveLastPathComponent(caches), Path("xdg-cache/Korva"));
    // The temporary home started out empty, so asking for the folders must have created them.
    EXPECT_TRUE(DirectoryExists(documents));
    EXPECT_TRUE(DirectoryExists(caches));
    EXPECT_FALSE(GetLastPathComponent(documents).empty());
    unsetenv("XDG_CACHE_HOME");
    if (savedHome != nullptr)
        setenv("HOME", home.c_str(), 1);
}
