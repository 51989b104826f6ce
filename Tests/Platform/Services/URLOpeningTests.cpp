#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "Platform/Services/URLOpening.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// A folder with a stand-in xdg-open that writes its arguments, one per line, to a file. The URL is
// opened in a fresh start of the program (a death test's "threadsafe" style) whose PATH is set
// there before any thread of it starts: PATH set here would be set beside the engine's threads
// (an earlier test's, such as an opener's reaper), a setenv beside their getenv being undefined.
class URLOpeningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string folder = TemporaryPattern("korva-urlopening");
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        m_Folder = folder;
    }

    void TearDown() override { DeleteRecursive(m_Folder); }

    void InstallOpener()
    {
        const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + m_Folder + "/opened.tmp'\n"
                                   "mv '" + m_Folder + "/opened.tmp' '" + m_Folder + "/opened'\n";
        const std::string opener = m_Folder + "/xdg-open";
        ASSERT_TRUE(WriteBytesToFile(script.data(), static_cast<int>(script.size()), opener));
        ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    }

    // What the opener was given; empty when it did not run within a few seconds.
    std::string Opened()
    {
        std::string text;
        for (int i = 0; i < 500 && !ReadStringFromFile(&text, m_Folder + "/opened"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return text;
    }

    // Runs checks in a fresh child whose PATH is path, set while the child has no thread besides
    // its own (checked). checks returns what went wrong, one line each; the child writes that to
    // its standard error, shown here when it is not empty.
    void InChildWithPath(const std::string& path, const std::function<std::string()>& checks)
    {
        const TemporaryFolderForChildren children;
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                std::error_code listing;
                const auto threads = std::distance(std::filesystem::directory_iterator("/proc/self/task", listing),
                                                   std::filesystem::directory_iterator());
                if (listing || threads != 1)
                {
                    std::fprintf(stderr, "the child runs %ld threads where PATH is set\n", long(threads));
                    std::_Exit(2);
                }
                setenv("PATH", path.c_str(), 1);
                const std::string problems = checks();
                std::fputs(problems.c_str(), stderr);
                std::_Exit(problems.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }

    std::string m_Folder;
};

std::string Expect(bool holds, const std::string& what)
{
    return holds ? std::string() : what + "\n";
}
}

TEST_F(URLOpeningTest, TheURLReachesTheOpenerAsOneArgumentUntouchedByAShell)
{
    InstallOpener();
    InChildWithPath(m_Folder + ":/usr/bin:/bin", [this] {
        const std::string url = "https://example.com/a?b=1&c=$(touch%20x);d='e'#f";
        std::string problems = Expect(OpenURL(url), "OpenURL failed");
        const std::string opened = Opened();
        problems += Expect(opened == url + "\n", "the opener was given: " + opened);
        return problems + Expect(!FileExists(m_Folder + "/x"), "a shell ran the URL's command");
    });
}

TEST_F(URLOpeningTest, TextsThatAreNoURLOpenNothing)
{
    InstallOpener();
    InChildWithPath(m_Folder + ":/usr/bin:/bin", [] {
        const char* const texts[] = {"", "no scheme", "-h", "http://a b", "1http://x", ":nothing", "http://x/%4", "http://x/%zz",
                                     "http://x/\xc3\xa9"};
        std::string problems;
        TestLogCapture log;
        for (const char* text : texts)
        {
            problems += Expect(!IsValidURL(text), std::string("valid: ") + text);
            problems += Expect(!OpenURL(text), std::string("opened: ") + text);
        }
        problems += Expect(log.Count("is not a URL; nothing is opened.") == int(std::size(texts)),
                           std::to_string(log.Count("is not a URL; nothing is opened.")) + " texts reported");
        for (const char* url : {"mailto:bowler@example.com", "itms-apps://itunes.example/app/id1", "http://x/%41%2f"})
            problems += Expect(IsValidURL(url), std::string("not valid: ") + url);
        return problems;
    });
}

TEST_F(URLOpeningTest, WithoutAnOpenerTheURLIsLogged)
{
    InChildWithPath(m_Folder, [] {
        TestLogCapture log;
        std::string problems = Expect(!OpenURL("https://example.com/"), "OpenURL succeeded");
        return problems + Expect(log.Count("OpenURL: https://example.com/ (no xdg-open on this machine to open it)") == 1,
                                 "the missing opener was not logged once");
    });
}
