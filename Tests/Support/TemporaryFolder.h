#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// prefix-XXXXXX in the system's temporary folder ($TMPDIR, else /tmp), for mkdtemp or mkstemp:
// a run given a folder of its own in TMPDIR finds there whatever its tests left behind.
inline std::string TemporaryPattern(const std::string& prefix)
{
    std::error_code unusable;
    std::filesystem::path folder = std::filesystem::temp_directory_path(unusable);
    if (unusable)
        folder = "/tmp";
    return (folder / (prefix + "-XXXXXX")).string();
}

// A fresh folder under the system's temporary folder, removed with everything in it by the
// destructor. A fixed name would be shared by the plain and the shuffled run of a program, which
// CTest starts side by side.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::string& prefix = "korva-test")
    {
        std::string pattern = TemporaryPattern(prefix);
        if (mkdtemp(pattern.data()) != nullptr)
            m_Path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string File(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

// A fresh start of the test program by one of its own tests: its command line holds gtest's
// internal death-test flag.
inline bool IsFreshChild(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with("--gtest_internal_run_death_test"))
            return true;
    return false;
}

// The environment variable that names the folder a test program's fresh children (a death test's
// "threadsafe" style, which runs the program again) take as their TMPDIR.
inline constexpr char kChildTemporaryVariable[] = "KORVA_TEST_CHILD_TMPDIR";

// The children's folder of a test program, made by its main before any thread starts and removed
// with everything in it when main ends: the environment is set only then, as a setenv beside an
// engine thread's getenv is undefined. A fresh child (its command line holds gtest's internal
// death-test flag) makes none: its TMPDIR becomes its parent's children folder, so what its
// set-ups make there is removed by the parent, as the child ends with _Exit, past its tear-downs.
class ChildTemporaryFolders
{
public:
    ChildTemporaryFolders(int argc, char** argv)
    {
        if (IsFreshChild(argc, argv))
        {
            const char* inherited = getenv(kChildTemporaryVariable);
            if (inherited != nullptr && inherited[0] != '\0')
                setenv("TMPDIR", inherited, 1);
            return;
        }
        m_Folder.emplace("korva-children");
        if (!m_Folder->Path().empty())
            setenv(kChildTemporaryVariable, m_Folder->Path().c_str(), 1);
    }
    ChildTemporaryFolders(const ChildTemporaryFolders&) = delete;
    ChildTemporaryFolders& operator=(const ChildTemporaryFolders&) = delete;

private:
    std::optional<TemporaryFolder> m_Folder;  // none in a fresh child
};

// Around a fresh start of the test program: what the child leaves in its TMPDIR (the children's
// folder, above) is removed when this ends. This process's own environment is left alone.
class TemporaryFolderForChildren
{
public:
    TemporaryFolderForChildren()
    {
        if (const char* folder = getenv(kChildTemporaryVariable))
            m_Path = folder;
    }
    ~TemporaryFolderForChildren()
    {
        std::error_code listing;
        std::vector<std::filesystem::path> left;
        if (!m_Path.empty())
            for (std::filesystem::directory_iterator entry(m_Path, listing), end; !listing && entry != end;
                 entry.increment(listing))
                left.push_back(entry->path());
        for (const std::filesystem::path& path : left)
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    TemporaryFolderForChildren(const TemporaryFolderForChildren&) = delete;
    TemporaryFolderForChildren& operator=(const TemporaryFolderForChildren&) = delete;

    // Empty when the program's main made no children's folder.
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// The variable that names the caches folder a test program's main gave it, as XDG_CACHE_HOME.
inline constexpr char kProgramCachesVariable[] = "KORVA_TEST_CACHES_HOME";

// The caches folder ($XDG_CACHE_HOME) of a test program whose tests each start on an empty one,
// made and named by its main before any thread starts and removed with everything in it when main
// ends: a test setting XDG_CACHE_HOME itself would do so beside the engine's threads, which read
// it. A fresh child keeps its parent's.
class ProgramCachesFolder
{
public:
    ProgramCachesFolder(int argc, char** argv)
    {
        if (IsFreshChild(argc, argv))
            return;
        m_Folder.emplace("korva-caches-home");
        if (m_Folder->Path().empty())
            return;
        setenv("XDG_CACHE_HOME", m_Folder->Path().c_str(), 1);
        setenv(kProgramCachesVariable, m_Folder->Path().c_str(), 1);
    }
    ProgramCachesFolder(const ProgramCachesFolder&) = delete;
    ProgramCachesFolder& operator=(const ProgramCachesFolder&) = delete;

private:
    std::optional<TemporaryFolder> m_Folder;  // none in a fresh child
};

// The program's caches folder (above) emptied, for a test that starts or ends on an empty cache;
// empty when main made none or XDG_CACHE_HOME names another folder, whose contents are left alone.
inline std::string EmptiedProgramCachesFolder()
{
    const char* folder = getenv(kProgramCachesVariable);
    const char* cacheHome = getenv("XDG_CACHE_HOME");
    if (folder == nullptr || folder[0] == '\0' || cacheHome == nullptr || std::string_view(folder) != cacheHome)
        return std::string();
    std::error_code listing;
    std::vector<std::filesystem::path> contents;
    for (std::filesystem::directory_iterator entry(folder, listing), end; !listing && entry != end; entry.increment(listing))
        contents.push_back(entry->path());
    for (const std::filesystem::path& path : contents)
    {
        std::error_code failed;
        std::filesystem::remove_all(path, failed);
        if (failed)
            return std::string();
    }
    return listing ? std::string() : std::string(folder);
}
