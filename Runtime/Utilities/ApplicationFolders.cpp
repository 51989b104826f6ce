#include "Runtime/Utilities/ApplicationFolders.h"

#include <cstdlib>
#include <unistd.h>

#include "Runtime/Utilities/File.h"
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

std::string GetTemporaryCacheFolder()
{
    return CreatedFolder(GetCachesPath());
}
