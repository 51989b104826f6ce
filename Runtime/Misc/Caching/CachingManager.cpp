#include "Runtime/Misc/Caching/CachingManager.h"

#include <limits>
#include <set>

#include "PlatformDependent/iPhonePlayer/DeviceInfo.h"
#include "Runtime/Misc/Caching/CacheFiles.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
CachingManager* gCachingManager = nullptr;

const bool kCachingManagerCleanup = (RegisterInitializeAndCleanupCallbacks(nullptr, &DestroyCachingManager), true);

std::string LastPathComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The entry folder of a valid entry that serves the URL; "" otherwise.
std::string ServingEntryFolder(const std::string& url, int version, EntryInfo& info, bool wantNames)
{
    const std::string folder = GetCachedEntryFolder(url, version);
    if (folder.empty() || !ReadEntryInfo(folder, info, wantNames) || !EntryServesURL(info, url))
        return std::string();
    return folder;
}
}

CachingManager::CachingManager()
{
    CloseCaches();
    OpenCache("Shared", std::numeric_limits<int64_t>::max());
    CleanTempFolder();
}

CachingManager::~CachingManager()
{
    CloseCaches();
    m_Current.reset();
}

void CachingManager::OpenCache(const std::string& name, int64_t maximumBytes)
{
    m_Current.reset();
    std::unique_ptr<Cache> cache = std::make_unique<Cache>();
    cache->Setup(name, false);
    const std::string folder = cache->GetFolder();
    if (!folder.empty() && DirectoryExists(folder))
        cache->WriteInfo(true);
    cache->SetMaximumBytes(maximumBytes);
    cache->Setup(name, true);
    m_Current = std::move(cache);
}

void CachingManager::CloseCaches()
{
    m_CacheList.clear();
    m_CacheListBuilt = false;
}

std::vector<CachingManager::CacheRecord> CachingManager::GetCacheIndex()
{
    if (!m_CacheListBuilt)
    {
        m_CacheListBuilt = true;
        std::set<std::string> folders;
        const std::string root = GetCacheRootPath();
        if (!root.empty())
            ListDirectory(root, folders);
        for (const std::string& folder : folders)
        {
            const std::string name = LastPathComponent(folder);
            if (name == "Temp" || !DirectoryExists(folder))
                continue;
            std::unique_ptr<Cache> cache = std::make_unique<Cache>();
            cache->Setup(name, true);
            if (cache->GetExpirationTime() < GetCacheCurrentTime())
            {
                cache->WaitUntilReady();
                DeleteRecursive(folder);
                continue;
            }
            m_CacheList.push_back(std::move(cache));
        }
    }
    std::vector<CacheRecord> records;
    for (const std::unique_ptr<Cache>& cache : m_CacheList)
        records.push_back({cache->GetName(), cache->GetBytesUsed(), cache->GetExpirationTime()});
    return records;
}

bool CachingManager::CleanCurrentCache()
{
    if (!m_Current->Clean())
        return false;
    CloseCaches();
    return true;
}

bool CachingManager::CleanNamedCache(const std::string& name)
{
    // The name comes from scripts: it must stay one folder below the root.
    if (!IsValidCacheName(name))
        return false;
    const std::string folder = GetCachePath(name, false);
    if (folder.empty() || IsPathLocked(folder))
        return false;
    CloseCaches();
    return DeleteRecursive(folder) == 0;
}

CachingManager& GetCachingManager()
{
    if (gCachingManager == nullptr)
        gCachingManager = new CachingManager();
    return *gCachingManager;
}

CachingManager* GetCachingManagerIfExists()
{
    return gCachingManager;
}

void DestroyCachingManager()
{
    delete gCachingManager;
    gCachingManager = nullptr;
}

void CleanTempFolder()
{
    const std::string temp = GetCachePath("Temp", false);
    if (temp.empty())
        return;
    std::set<std::string> folders;
    ListDirectory(temp, folders);
    for (const std::string& folder : folders)
    {
        if (!FileExists(JoinPath(folder, "__lock")) || !IsPathLocked(folder))
            DeleteRecursive(folder);
    }
}

std::string GetCachedEntryFolder(const std::string& url, int version)
{
    return GetCachingManager().GetCurrentCache().GetEntryPath(GetEntryFolderName(url, version), false);
}

bool IsVersionCached(const std::string& url, int version)
{
    EntryInfo info;
    return !ServingEntryFolder(url, version, info, true).empty();
}

bool MarkAsUsed(const std::string& url, int version)
{
    EntryInfo info;
    const std::string folder = ServingEntryFolder(url, version, info, true);
    if (folder.empty())
        return false;
    const int64_t now = GetCacheCurrentTime();
    WriteEntryInfo(folder, info.fileNames, now, info.url);
    GetCachingManager().GetCurrentCache().TouchEntry(folder, now);
    return true;
}

void SetEntryNoBackupFlag(const std::string& url, int version, bool noBackup)
{
    EntryInfo info;
    const std::string folder = ServingEntryFolder(url, version, info, true);
    if (folder.empty())
        return;
    for (const std::string& name : info.fileNames)
    {
        if (!IsValidCachedFileName(name))
            continue;
        const std::string path = JoinPath(folder, name);
        if (noBackup)
            SetNoBackupFlag(path);
        else
            ResetNoBackupFlag(path);
    }
}
