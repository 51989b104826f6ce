#include "Runtime/Utilities/ApplicationFolders.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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

std::string GetPersistentDataFolder()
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

// A private folder for the run's caches when the user's caches folder cannot be made: made fresh
// under the system's temporary folder (owner only, a name no one else can take) and removed by
// the engine's cleanup when the run ends, so a cache that cannot be kept never lands in the
// working folder.
class RunCacheFolder
{
public:
    RunCacheFolder()
    {
        const std::string temporary = EnvironmentFolder("TMPDIR");
        std::string pattern = JoinPath(temporary.empty() ? std::string("/tmp") : temporary, "korva-caches-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr)
            m_Path = JoinPath(pattern, std::string());
        const int error = errno;
        const std::string caches = GetCachesPath();
        const std::string why = FolderProblem(caches);
        if (m_Path.empty())
            ErrorString("The caches folder " + caches + " cannot be used (" + why +
                        ") and no folder of the run's own could be made (" + std::strerror(error) + "); nothing is cached");
        else
            ErrorString("The caches folder " + caches + " cannot be used (" + why + "); this run caches in " + m_Path +
                        ", removed when it ends");
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// Once the run caches in its own folder it stays there, so that what it cached is found.
std::atomic<bool>& FallingBack()
{
    static std::atomic<bool> fallingBack{false};
    return fallingBack;
}

const RunCacheFolder& Fallback()
{
    static const RunCacheFolder fallback;
    return fallback;
}

void RemoveRunCacheFolder()
{
    if (FallingBack() && !Fallback().Path().empty())
        DeleteRecursive(Fallback().Path());
}

const bool kRunCacheFolderCleanup = (RegisterInitializeAndCleanupCallbacks(nullptr, &RemoveRunCacheFolder), true);
}

std::string GetTemporaryCacheFolder()
{
    if (!FallingBack())
    {
        const std::string folder = CreatedFolder(GetCachesPath());
        if (!folder.empty())
            return folder;
        FallingBack() = true;
    }
    return Fallback().Path();
}
