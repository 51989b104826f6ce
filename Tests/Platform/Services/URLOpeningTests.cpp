#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "Platform/Services/URLOpening.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// A folder with a stand-in xdg-open that writes its arguments, one per line, to a file; the
// PATH holds only that folder while the test runs.
class URLOpeningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string folder = TemporaryPattern("korva-urlopening");
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        m_Folder = folder;
        const char* path = std::getenv("PATH");
        m_SavedPath = path != nullptr ? path : "";
    }

    void TearDown() override
    {
        setenv("PATH", m_SavedPath.c_str(), 1);
        DeleteRecursive(m_Folder);
    }

    void InstallOpener()
    {
        const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + m_Folder + "/opened.tmp'\n"
                                   "mv '" + m_Folder + "/opened.tmp' '" + m_Folder + "/opened'\n";
        const std::string opener = m_Folder + "/xdg-open";
        ASSERT_TRUE(WriteBytesToFile(script.data(), static_cast<int>(script.size()), opener));
        ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
        setenv("PATH", (m_Folder + ":/usr/bin:/bin").c_str(), 1);
    }

    // What the opener was given; empty when it did not run within a few seconds.
    std::string Opened()
    {
        std::string text;
        for (int i = 0; i < 500 && !ReadStringFromFile(&text, m_Folder + "/opened"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return text;
    }

    std::string m_Folder;
    std::string m_SavedPath;
};
}

TEST_F(URLOpeningTest, TheURLReachesTheOpenerAsOneArgumentUntouchedByAShell)
{
    InstallOpener();
    const std::string url = "https://example.com/a?b=1&c=$(touch%20x);d='e'#f";
    EXPECT_TRUE(OpenURL(url));
    EXPECT_EQ(Opened(), url + "\n");
    EXPECT_FALSE(FileExists(m_Folder + "/x"));
}

TEST_F(URLOpeningTest, TextsThatAreNoURLOpenNothing)
{
    InstallOpener();
    const char* const texts[] = {"", "no scheme", "-h", "http://a b", "1http://x", ":nothing", "http://x/%4", "http://x/%zz",
                                 "http://x/\xc3\xa9"};
    TestLogCapture log;
    for (const char* text : texts)
    {
        EXPECT_FALSE(IsValidURL(text)) << text;
        EXPECT_FALSE(OpenURL(text)) << text;
    }
    EXPECT_EQ(log.Count("is not a URL; nothing is opened."), int(std::size(texts)));
    for (const char* url : {"mailto:bowler@example.com", "itms-apps://itunes.example/app/id1", "http://x/%41%2f"})
        EXPECT_TRUE(IsValidURL(url)) << url;
}

TEST_F(URLOpeningTest, WithoutAnOpenerTheURLIsLogged)
{
    setenv("PATH", m_Folder.c_str(), 1);
    TestLogCapture log;
    EXPECT_FALSE(OpenURL("https://example.com/"));
    EXPECT_EQ(log.Count("OpenURL: https://example.com/ (no xdg-open on this machine to open it)"), 1);
}
