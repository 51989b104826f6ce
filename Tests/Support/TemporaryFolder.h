#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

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

// A fresh folder that TMPDIR names while this lives, for a fresh start of the test program (a
// death test's "threadsafe" style): the child runs the program's set-ups again and ends with
// _Exit, past their tear-downs, so the folders they make go here and are removed with this.
class TemporaryFolderForChildren
{
public:
    TemporaryFolderForChildren() : m_Folder("korva-child")
    {
        if (const char* previous = getenv("TMPDIR"))
            m_Previous = previous;
        m_HadPrevious = getenv("TMPDIR") != nullptr;
        if (!m_Folder.Path().empty())
            setenv("TMPDIR", m_Folder.Path().c_str(), 1);
    }
    ~TemporaryFolderForChildren()
    {
        if (m_HadPrevious)
            setenv("TMPDIR", m_Previous.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    TemporaryFolderForChildren(const TemporaryFolderForChildren&) = delete;
    TemporaryFolderForChildren& operator=(const TemporaryFolderForChildren&) = delete;

private:
    TemporaryFolder m_Folder;
    std::string m_Previous;
    bool m_HadPrevious = false;
};
