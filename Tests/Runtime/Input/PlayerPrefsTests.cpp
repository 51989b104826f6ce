/*
 * Tests the preference store against real files in a temporary folder. Calling SetStorePath with
 * the same path stands for a restart: the values in memory are dropped and the file is read again,
 * so whatever was not saved is gone. Several tests first put a damaged, foreign, unreadable or
 * leftover file in place, then load and check the values, the log and what lies on disk. A log
 * capture is created before the call whose messages it has to see.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "PlatformDependent/iPhonePlayer/PlatformHelpers.h"
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
class PlayerPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test runs going on at the same time apart; a folder left under the
        // same name is cleared first.
        m_Folder = std::filesystem::temp_directory_path() / ("korva-prefs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        m_Path = (m_Folder / "PlayerPrefs.txt").string();
        // Must come after the folder has been emptied. The store is static, and loading from a
        // path without a file is what clears the values of the test before.
        PlayerPrefs::SetStorePath(m_Path);
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    std::filesystem::path m_Folder;
    std::string m_Path;
};
}

TEST_F(PlayerPrefsTest, TypedValuesSurviveARestart)
{
    PlayerPrefs::SetInt("level", -42);
    PlayerPrefs::SetFloat("volume", 0.1f);
    // Entries are stored one to a line with spaces between the fields, so a space in the key and a
    // backslash and a newline in the value only survive if they are escaped when written and
    // restored when read.
    PlayerPrefs::SetString("name with spaces", "a\\b c\nd");
    PlayerPrefs::SetString("empty", "");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("unsaved", 1);
    PlayerPrefs::SetStorePath(m_Path);  // a new run reads the file
    EXPECT_EQ(PlayerPrefs::GetInt("level"), -42);
    // An exact comparison: the file has to hold enough digits for 0.1f to come back as the very
    // same float.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("name with spaces"), "a\\b c\nd");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_FALSE(FileExists(m_Path + ".tmp"));
}

TEST_F(PlayerPrefsTest, KeyRulesAndTypedReads)
{
    PlayerPrefs::SetInt("count", 3);
    PlayerPrefs::SetFloat("ratio", 2.5f);
    // A read of the wrong type does not convert. The int 3 read as a float gives the caller's 1.5,
    // not 3.0.
    EXPECT_EQ(PlayerPrefs::GetFloat("count", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("ratio", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("count", "none"), "none");
    // The @ is replaced by an underscore on writing, reading and deleting alike, so both spellings
    // name one entry.
    PlayerPrefs::SetString("user@host", "x");
    EXPECT_EQ(PlayerPrefs::GetString("user_host"), "x");
    EXPECT_TRUE(PlayerPrefs::HasKey("user_host"));
    PlayerPrefs::DeleteKey("user_host");
    EXPECT_FALSE(PlayerPrefs::HasKey("user@host"));

    struct Case { const char* stored; bool fallback; bool expected; };
    // Only the exact texts yes and no decide; a missing key, an empty text or any other text gives
    // the fallback. The row with YES has the fallback false, so it would fail if case were
    // ignored.
    const Case cases[] = {{nullptr, true, true}, {"yes", false, true}, {"no", true, false}, {"maybe", true, true},
                          {"YES", false, false}, {"", true, true}};
    for (const Case& c : cases)
    {
        // Without this a row with a null text would find the value stored by an earlier row.
        PlayerPrefs::DeleteKey("flag");
        if (c.stored != nullptr)
            PlayerPrefs::SetString("flag", c.stored);
        EXPECT_EQ(GetBoolPref("flag", c.fallback), c.expected) << (c.stored ? c.stored : "missing");
    }
    SetBoolPref("flag", false);
    EXPECT_EQ(PlayerPrefs::GetString("flag"), "no");
    EXPECT_FALSE(GetBoolPref("flag", true));
    SetBoolPref("flag", true);
    EXPECT_EQ(GetStringPref("flag"), "yes");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("count"));
}

TEST_F(PlayerPrefsTest, BadLinesAreReportedAndSkippedAndTheGoodOnesKept)
{
    // The file as a user's editor might leave it: one bad number, one unknown kind, no last newline.
    const std::string damaged = "KorvaPlayerPrefs 1\ni level 12\ni broken notanumber\nx odd 1\ns name Kim\ni last 3";
    ASSERT_TRUE(WriteBytesToFile(damaged.data(), static_cast<int>(damaged.size()), m_Path));
    TestLogCapture log;
    PlayerPrefs::SetStorePath(m_Path);
    EXPECT_TRUE(log.Contains("bad entries on lines 3, 4, 6 were skipped"));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Kim");
    EXPECT_FALSE(PlayerPrefs::HasKey("broken"));
    // Nothing of the file is lost: it stays until the next save, and a copy is kept beside it.
    std::string text;
    ASSERT_TRUE(ReadStringFromFile(&text, m_Path));
    EXPECT_EQ(text, damaged);
    ASSERT_TRUE(ReadStringFromFile(&text, m_Path + ".damaged"));
    EXPECT_EQ(text, damaged);
}

TEST_F(PlayerPrefsTest, AnUnknownHeaderSetsTheFileAside)
{
    // The second line would be valid under the right header, so a missing "level" afterwards shows
    // that the header is judged before any entry.
    const std::string foreign = "SomethingElse 7\ni level 12\n";
    ASSERT_TRUE(WriteBytesToFile(foreign.data(), static_cast<int>(foreign.size()), m_Path));
    TestLogCapture log;
    PlayerPrefs::SetStorePath(m_Path);
    EXPECT_TRUE(log.Contains("unknown header"));
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    std::string asideText;
    ASSERT_TRUE(ReadStringFromFile(&asideText, m_Path + ".damaged"));
    EXPECT_EQ(asideText, foreign);
    // The foreign file is moved, not copied as the damaged one is, which leaves the store's path
    // free.
    EXPECT_FALSE(FileExists(m_Path));
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsNeverSavedOver)
{
    // A FIFO exists but is no file to read: opening it must not wait for a writer either.
    ASSERT_EQ(mkfifo(m_Path.c_str(), 0644), 0);
    TestLogCapture log;
    PlayerPrefs::SetStorePath(m_Path);
    EXPECT_TRUE(log.Contains("cannot read"));
    PlayerPrefs::SetInt("level", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    // The line at the read is the one report; the saves that follow say nothing more.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 1);
    struct stat status = {};
    // A save that renamed a new file over the path would succeed and leave a regular file, so the
    // test checks that the FIFO is still there. lstat looks at the path itself and follows no
    // link.
    ASSERT_EQ(lstat(m_Path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(PlayerPrefsTest, SavesThatCannotLandAreReportedOnceAndTheValuesKept)
{
    // A store whose folder is gone: every save fails alike; the game hears of it once.
    const std::string lost = (m_Folder / "gone" / "PlayerPrefs.txt").string();
    PlayerPrefs::SetStorePath(lost);
    PlayerPrefs::SetInt("level", 3);
    TestLogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::Save());
    // A changed value does not make the same failure worth a second report.
    PlayerPrefs::SetInt("level", 4);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count("cannot write " + lost + " (No such file or directory)"), 1);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    // Once a save lands again, a later failure is news again.
    std::filesystem::create_directory(m_Folder / "gone");
    EXPECT_TRUE(PlayerPrefs::Save());
    std::filesystem::remove_all(m_Folder / "gone");
    EXPECT_FALSE(PlayerPrefs::Save());
    // The save that landed in between ends the silence, so the count goes from 1 to 2.
    EXPECT_EQ(log.Count("cannot write " + lost), 2);
}

TEST_F(PlayerPrefsTest, TemporariesOfAnInterruptedSaveAreRemovedAtTheNextStart)
{
    // Saved first, so that the 5 read at the end proves the real store was loaded and left alone.
    PlayerPrefs::SetInt("level", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Each a save killed before its rename would leave, beside names that are not such a temporary.
    const std::string stale[] = {m_Path + ".a1B2c3", m_Path + ".ZZZZZZ"};
    // A temporary is the store's name, a dot and exactly six letters or digits. These miss that by
    // one character too few, one too many, a hyphen, or a word of seven or three letters.
    const std::string kept[] = {m_Path + ".a1B2c", m_Path + ".a1B2c34", m_Path + ".a-B2c3", m_Path + ".damaged", m_Path + ".tmp"};
    // 19 is the length of the header line with its newline.
    for (const std::string& path : stale)
        ASSERT_TRUE(WriteBytesToFile("KorvaPlayerPrefs 1\n", 19, path));
    for (const std::string& path : kept)
        ASSERT_TRUE(WriteBytesToFile("x", 1, path));
    // "Folder" has six letters, so the name alone would match.
    std::filesystem::create_directory(m_Path + ".Folder");  // not a file: not the save's
    TestLogCapture log;
    PlayerPrefs::SetStorePath(m_Path);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);
    for (const std::string& path : stale)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const std::string& path : kept)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::is_directory(m_Path + ".Folder"));
    // One message for each file removed, and none of them counted as an error.
    EXPECT_EQ(log.Count("left by an interrupted save"), 2);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PlayerPrefsTest, SavesUseATemporaryNameOfTheirOwn)
{
    // What another player's save in progress leaves for a moment under the old fixed name.
    std::filesystem::create_directory(m_Path + ".tmp");
    PlayerPrefs::SetInt("level", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetStorePath(m_Path);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);
    // Only the store, the obstacle and no temporary file are left.
    int entries = 0;
    // An expected name adds 1 and any other name 100, so 2 means exactly these two entries, while
    // a stray temporary would give 102.
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder))
        entries += entry.path().filename() == "PlayerPrefs.txt" || entry.path().filename() == "PlayerPrefs.txt.tmp" ? 1 : 100;
    EXPECT_EQ(entries, 2);
}

TEST_F(PlayerPrefsTest, TheStoreCanBeUsedFromSeveralThreadsAtOnce)
{
    std::vector<std::thread> threads;
    // The lambda takes t by value because the loop changes it while the threads are already
    // running.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 2000; ++i)
            {
                // Each thread has fifty keys of its own, such as k0_0 to k0_49, so no thread
                // changes another's entries, but all of them work on the same store.
                const std::string key = std::string(1, 'k').append(std::to_string(t)) + "_" + std::to_string(i % 50);
                PlayerPrefs::SetInt(key, i);
                PlayerPrefs::GetInt(key);
                // Deleting on every seventh pass makes entries come and go while the other threads
                // read and write.
                if (i % 7 == 0)
                    PlayerPrefs::DeleteKey(key);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    // Done after all threads have joined: the store must still take, return and save a value.
    PlayerPrefs::SetInt("k0_49", 7);
    EXPECT_EQ(PlayerPrefs::GetInt("k0_49"), 7);
    EXPECT_TRUE(PlayerPrefs::Save());
}
