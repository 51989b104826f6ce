#include "Runtime/Utilities/ApplicationFolders.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
const char* kVendorFolder = "Korva";

std::string ExecutablePath()
{
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    return std::string(buffer, length);
}

std::string ApplicationName()
{
    static const std::string name = GetLastPathComponent(ExecutablePath());
    return name;
}

std::string EnvironmentFolder(const char* variable)
{
    const char* value = getenv(variable);
    if (value == nullptr || !IsAbsolutePath(value))
        return std::string();
    return value;
}

// base: the XDG variable's folder, else $HOME joined with homeRelative; bundleFallback when
// there is no home.
std::string UserFolder(const char* xdgVariable, const char* homeRelative, const char* bundleFallback)
{
    std::string base = EnvironmentFolder(xdgVariable);
    if (base.empty())
    {
        const std::string home = EnvironmentFolder("HOME");
        if (home.empty())
            return JoinPath(GetBundlePath(), bundleFallback);
        base = JoinPath(home, homeRelative);
    }
    return JoinPath(JoinPath(base, kVendorFolder), ApplicationName());
}

std::string CreatedFolder(const std::string& folder)
{
    if (folder.empty())
        return std::string();
    const std::string path = JoinPath(folder, std::string());
    return CreateDirectoryRecursive(path) ? path : std::string();
}
}

std::string GetBundlePath()
{
    static const std::string bundlePath = RemoveLastPathComponent(ExecutablePath());
    return bundlePath;
}

std::string GetDocumentsPath()
{
    return UserFolder("XDG_DATA_HOME", ".local/share", "Documents");
}

std::string GetCachesPath()
{
    return UserFolder("XDG_CACHE_HOME", ".cache", "Caches");
}

namespace
{
std::string& DataFolderOverride()
{
    static std::string path;
    return path;
}
}

std::string GetDataFolder()
{
    const std::string& path = DataFolderOverride();
    return path.empty() ? JoinPath(GetBundlePath(), "Data") : path;
}

void SetDataFolder(const std::string& path)
{
    DataFolderOverride() = path;
}

std::string GetStreamingAssetsFolder()
{
    return JoinPath(GetDataFolder(), "Raw");
}

std::string GetDocumentsFolder()
{
    return CreatedFolder(GetDocumentsPath());
}

namespace
{
// Why a folder cannot be made: what stands in the way of its first missing or unusable part.
std::string FolderProblem(const std::string& folder)
{
    for (std::string part = folder; !part.empty() && part != "/"; part = RemoveLastPathComponent(part))
    {
        struct stat status;
        if (lstat(part.c_str(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode))
            return access(part.c_str(), W_OK | X_OK) == 0 ? std::string("it cannot be created")
                                                          : part + " is not writable";
        return part + " is no folder";
    }
    return "it cannot be created";
}

// A user folder and, when it cannot be made, a private folder for the run: made fresh under the
// system's temporary folder (owner only, a name no one else can take) on first need, reported and
// removed by the engine's cleanup when the run ends, so that what the run writes there never
// lands in the working folder (where a name joined to an empty folder would put it, and a later
// start would trust it). Once the run uses its own folder it stays there, so that what it wrote
// is found.
class FolderWithFallback
{
public:
    // what names the folder in the report, use says what the run does in its own folder, nothing
    // what it does without one.
    FolderWithFallback(std::string (*user)(), const char* what, const char* prefix, const char* use, const char* nothing)
        : m_User(user), m_What(what), m_Prefix(prefix), m_Use(use), m_Nothing(nothing)
    {
    }

    std::string Get()
    {
        if (!m_FallingBack)
        {
            const std::string folder = CreatedFolder(m_User());
            if (!folder.empty())
                return folder;
            m_FallingBack = true;
        }
        std::call_once(m_Made, [this] { MakeRunFolder(); });
        return m_RunFolder;
    }

    void Remove()
    {
        if (m_FallingBack && !m_RunFolder.empty())
            DeleteRecursive(m_RunFolder);
    }

private:
    void MakeRunFolder()
    {
        const std::string temporary = EnvironmentFolder("TMPDIR");
        std::string pattern = JoinPath(temporary.empty() ? std::string("/tmp") : temporary, std::string(m_Prefix) + "-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr)
            m_RunFolder = JoinPath(pattern, std::string());
        const int error = errno;
        const std::string folder = m_User();
        const std::string start = std::string("The ") + m_What + " folder " + folder + " cannot be used (" + FolderProblem(folder) + ")";
        if (m_RunFolder.empty())
            ErrorString(start + " and no folder of the run's own could be made (" + std::strerror(error) + "); " + m_Nothing);
        else
            ErrorString(start + "; this run " + m_Use + " in " + m_RunFolder + ", removed when it ends");
    }

    std::string (*m_User)();
    const char* m_What;
    const char* m_Prefix;
    const char* m_Use;
    const char* m_Nothing;
    std::atomic<bool> m_FallingBack{false};
    std::once_flag m_Made;
    std::string m_RunFolder;
};

FolderWithFallback& UserFolderOf(bool caches)
{
    static FolderWithFallback cachesFolder(&GetCachesPath, "caches", "korva-caches", "caches", "nothing is cached");
    static FolderWithFallback dataFolder(&GetDocumentsPath, "data", "korva-data", "keeps its data", "nothing is kept");
    return caches ? cachesFolder : dataFolder;
}

void RemoveRunFolders()
{
    UserFolderOf(true).Remove();
    UserFolderOf(false).Remove();
}

const bool kRunFolderCleanup = (RegisterInitializeAndCleanupCallbacks(nullptr, &RemoveRunFolders), true);
}

std::string GetPersistentDataFolder()
{
    return UserFolderOf(false).Get();
}

std::string GetTemporaryCacheFolder()
{
    return UserFolderOf(true).Get();
}
