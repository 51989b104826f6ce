#pragma once
// The process's bundle caches: the current one ("Shared"), whether cached requests use it, and
// the list of every cache below the root that scripts read as Caching.index.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Misc/Caching/Cache.h"

class CachingManager
{
public:
    // Opens "Shared" (building its index in the background) and clears abandoned downloads.
    CachingManager();
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    Cache& GetCurrentCache() { return *m_Current; }
    // Replaces the current cache.
    void OpenCache(const std::string& name, int64_t maximumBytes);
    void CloseCaches();
    bool GetEnabled() const { return m_Enabled.load(); }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    struct CacheRecord
    {
        std::string name;
        int64_t bytesUsed;
        int64_t expirationTime;
    };
    // Built once: every cache folder of the root except "Temp"; expired ones are deleted instead.
    std::vector<CacheRecord> GetCacheIndex();
    // Cleans the current cache (Caching.CleanCache); once it is gone the cache list is built
    // again, so that it no longer reports the deleted cache.
    bool CleanCurrentCache();
    // Deletes the named cache's folder unless a file below it is locked; names with "/", ".."
    // or nothing are refused.
    bool CleanNamedCache(const std::string& name);

private:
    std::unique_ptr<Cache> m_Current;
    std::vector<std::unique_ptr<Cache>> m_CacheList;
    bool m_CacheListBuilt = false;
    std::atomic<bool> m_Enabled{true};
};

CachingManager& GetCachingManager();
CachingManager* GetCachingManagerIfExists();
// Engine shutdown, and tests that start from a new cache root.
void DestroyCachingManager();

// Deletes every download folder of "Temp" that no stream holds.
void CleanTempFolder();
// The current cache's entry folder for (URL, version); "" without a cache folder.
std::string GetCachedEntryFolder(const std::string& url, int version);
// Whether the entry's information is valid with its file names (the files are not looked at).
bool IsVersionCached(const std::string& url, int version);
// Records the current time as the entry's last use; false when it is not cached.
bool MarkAsUsed(const std::string& url, int version);
// The device backup attribute on every file of a cached entry.
void SetEntryNoBackupFlag(const std::string& url, int version, bool noBackup);
