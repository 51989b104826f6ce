#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "Runtime/Utilities/File.h"

namespace
{
class PlayerPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = std::filesystem::temp_directory_path() / ("korva-prefs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        m_Path = (m_Folder / "PlayerPrefs.txt").string();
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
    PlayerPrefs::SetString("name with spaces", "a\\b c\nd");
    PlayerPrefs::SetString("empty", "");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("unsaved", 1);
    PlayerPrefs::SetStorePath(m_Path);  // a new run reads the file
    EXPECT_EQ(PlayerPrefs::GetInt("level"), -42);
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
    EXPECT_EQ(PlayerPrefs::GetFloat("count", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("ratio", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("count", "none"), "none");
    PlayerPrefs::SetString("user@host", "x");
    EXPECT_EQ(PlayerPrefs::GetString("user_host"), "x");
    EXPECT_TRUE(PlayerPrefs::HasKey("user_host"));
    PlayerPrefs::DeleteKey("user_host");
    EXPECT_FALSE(PlayerPrefs::HasKey("user@host"));

    struct Case { const char* stored; bool fallback; bool expected; };
    const Case cases[] = {{nullptr, true, true}, {"yes", false, true}, {"no", true, false}, {"maybe", true, true}};
    for (const Case& c : cases)
    {
        PlayerPrefs::DeleteKey("flag");
        if (c.stored != nullptr)
            PlayerPrefs::SetString("flag", c.stored);
        EXPECT_EQ(GetPlayerPrefBool("flag", c.fallback), c.expected) << (c.stored ? c.stored : "missing");
    }
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("count"));
}

TEST_F(PlayerPrefsTest, DamagedFileIsSetAsideNotSilentlyEmptied)
{
    const std::string damaged = "KorvaPlayerPrefs 1\ni level 12\ni broken notanumber\n";
    ASSERT_TRUE(WriteBytesToFile(damaged.data(), static_cast<int>(damaged.size()), m_Path));
    PlayerPrefs::SetStorePath(m_Path);
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    std::string asideText;
    ASSERT_TRUE(ReadStringFromFile(&asideText, m_Path + ".damaged"));
    EXPECT_EQ(asideText, damaged);
    EXPECT_FALSE(FileExists(m_Path));
}
