#include "Runtime/Misc/Caching/Cache.h"

#include <cstdlib>
#include <limits>
#include <set>

#include "Runtime/Misc/Caching/CacheFiles.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
constexpr char kCacheInfoName[] = "__info";
}

Cache::Cache()
    : m_ExpirationTime(std::numeric_limits<int32_t>::max()),
      m_ExpirationDelay(kMaxCacheExpirationDelay),
      m_MaximumBytes(std::numeric_limits<int64_t>::max())
{
}

Cache::~Cache()
{
    StopIndexThread();
}

void Cache::StopIndexThread()
{
    m_IndexThread.WaitForExit(true);
}

std::string Cache::GetFolder() const
{
    return GetCachePath(m_Name, false);
}

std::string Cache::GetEntryPath(const std::string& entryName, bool create) const
{
    const std::string folder = GetFolder();
    if (folder.empty())
        return std::string();
    const std::string path = JoinPath(folder, entryName);
    if (create && !CreateDirectoryRecursive(path))
        return std::string();
    return path;
}

void Cache::Setup(const std::string& name, bool buildIndex)
{
    m_Name = name;
    m_ExpirationTime = GetCacheCurrentTime() + m_ExpirationDelay.load();
    std::string text;
    const std::string folder = GetFolder();
    if (!folder.empty() && ReadStringFromFile(&text, JoinPath(folder, kCacheInfoName), 4096))
    {
        char* end = nullptr;
        const long long stored = std::strtoll(text.c_str(), &end, 10);
        if (end != text.c_str())
            m_ExpirationTime = stored;
    }
    if (!buildIndex)
    {
        m_Ready = true;
        return;
    }
    StartIndexing();
}

void Cache::StartIndexing()
{
    // A thread that ended on its own is joined before the next one starts.
    m_IndexThread.WaitForExit(false);
    {
        Mutex::AutoLock lock(m_Mutex);
        m_Index.clear();
        m_BytesUsed = 0;
    }
    m_Ready = false;
    m_IndexThread.Run(&Cache::IndexThreadMain, this);
}

void* Cache::IndexThreadMain(void* cache)
{
    static_cast<Cache*>(cache)->BuildIndex();
    return nullptr;
}

void Cache::BuildIndex()
{
    std::set<std::string> folders;  // ordered by full path
    const std::string folder = GetFolder();
    if (!folder.empty())
        ListDirectory(folder, folders);
    for (const std::string& entry : folders)
    {
        if (IsReady() || m_IndexThread.IsQuitSignaled())
            break;
        if (DirectoryExists(entry))
            AddEntry(entry, GetDirectorySize(entry));
    }
    Mutex::AutoLock lock(m_Mutex);
    WriteInfo(false);
    m_Ready = true;
}

void Cache::WaitUntilReady()
{
    m_IndexThread.WaitForExit(false);
    m_Ready = true;
}

void Cache::AddEntry(const std::string& folder, int64_t size)
{
    EntryInfo info;
    const int64_t lastUsed = ReadEntryInfo(folder, info, false) ? info.lastUsed : 0;
    if (lastUsed > 0 && lastUsed < GetCacheCurrentTime() - m_ExpirationDelay.load())
    {
        Mutex::AutoLock lock(m_Mutex);
        if (!IsInUseLocked(folder))
            DeleteRecursive(folder);
        return;
    }
    Mutex::AutoLock lock(m_Mutex);
    // A folder added again (a download replaced it) is one entry.
    for (auto it = m_Index.begin(); it != m_Index.end(); ++it)
    {
        if (it->folder == folder)
        {
            m_BytesUsed -= it->size;
            m_Index.erase(it);
            break;
        }
    }
    m_BytesUsed += size;
    auto position = m_Index.end();
    while (position != m_Index.begin() && std::prev(position)->lastUsed > lastUsed)
        --position;
    m_Index.insert(position, IndexEntry{folder, size, lastUsed});
}

void Cache::TouchEntry(const std::string& folder, int64_t time)
{
    Mutex::AutoLock lock(m_Mutex);
    for (auto it = m_Index.begin(); it != m_Index.end(); ++it)
    {
        if (it->folder == folder)
        {
            IndexEntry entry = *it;
            entry.lastUsed = time;
            m_Index.erase(it);
            m_Index.push_back(entry);
            return;
        }
    }
}

bool Cache::FreeSpace(int64_t bytesNeeded)
{
    Mutex::AutoLock lock(m_Mutex);
    for (auto it = m_Index.begin(); m_MaximumBytes - m_BytesUsed < bytesNeeded && it != m_Index.end();)
    {
        // An entry a loaded bundle reads from, or one another download holds, stays.
        const bool gone = !DirectoryExists(it->folder);
        if (!gone && (IsInUseLocked(it->folder) || IsPathLocked(it->folder) || DeleteRecursive(it->folder) != 0))
        {
            ++it;
            continue;
        }
        m_BytesUsed -= it->size;
        it = m_Index.erase(it);
    }
    return m_MaximumBytes - m_BytesUsed >= bytesNeeded;
}

bool Cache::Clean()
{
    // The index thread stops at the next entry and marks the cache ready with what it has.
    const bool interrupted = !IsReady();
    if (interrupted)
        m_IndexThread.WaitForExit(true);
    bool partlyDeleted = false;
    {
        Mutex::AutoLock lock(m_Mutex);
        const std::string folder = GetFolder();
        if (m_InUse.empty() && !folder.empty() && !IsPathLocked(folder))
        {
            if (DeleteRecursive(folder) == 0)
            {
                m_Index.clear();
                m_BytesUsed = 0;
                return true;
            }
            partlyDeleted = true;
        }
    }
    // Refused: an index cut short, or one listing folders the failed deletion took, would count
    // the bytes used wrongly for good; it is built again from what is on the disk.
    if (interrupted || partlyDeleted)
        StartIndexing();
    return false;
}

void Cache::WriteInfo(bool update)
{
    const std::string folder = GetFolder();
    if (folder.empty() || !DirectoryExists(folder))
        return;
    if (update)
        m_ExpirationTime = GetCacheCurrentTime() + m_ExpirationDelay.load();
    const long long oldest = m_Index.empty() ? 0 : static_cast<long long>(m_Index.front().lastUsed);
    const std::string text = FormatString("%llu\n%d\n%llu\n", static_cast<unsigned long long>(m_ExpirationTime.load()), 1,
                                          static_cast<unsigned long long>(oldest));
    // Written beside the old file and renamed over it: another cache object indexing the same
    // folder reads or writes it at the same time, and must never see it half written.
    const std::string temporary =
        JoinPath(folder, FormatString("%s.%p", kCacheInfoName, static_cast<const void*>(this)));
    File file;
    if (!file.Open(temporary, kWritePermission, kRetryOnOpenFail | kSilentReturnOnOpenFail))
        return;
    const bool written = file.Write(text.data(), static_cast<int>(text.size()));
    file.Close();
    if (!written || !RenameFile(temporary, JoinPath(folder, kCacheInfoName)))
        DeletePath(temporary);
}

int64_t Cache::GetBytesUsed() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_BytesUsed;
}

int64_t Cache::GetMaximumBytes() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_MaximumBytes;
}

void Cache::SetMaximumBytes(int64_t bytes)
{
    Mutex::AutoLock lock(m_Mutex);
    m_MaximumBytes = bytes;
}

void Cache::SetExpirationDelay(int seconds)
{
    if (seconds > kMaxCacheExpirationDelay)
    {
        ErrorString(FormatString("Cache expiration may not be higher then %d", kMaxCacheExpirationDelay));
        seconds = kMaxCacheExpirationDelay;
    }
    m_ExpirationDelay = seconds;
    Mutex::AutoLock lock(m_Mutex);
    WriteInfo(true);
}

void Cache::MarkInUse(const std::string& folder)
{
    Mutex::AutoLock lock(m_Mutex);
    ++m_InUse[folder];
}

void Cache::UnmarkInUse(const std::string& folder)
{
    Mutex::AutoLock lock(m_Mutex);
    auto found = m_InUse.find(folder);
    if (found != m_InUse.end() && --found->second == 0)
        m_InUse.erase(found);
}

bool Cache::IsInUseLocked(const std::string& folder) const
{
    return m_InUse.count(folder) != 0;
}
