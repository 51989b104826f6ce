#pragma once
// The bundle cache on disk: its folders and the information files of the cache and its entries.
//
//   <caches folder>/KorvaCache/            the cache root
//     Temp/<uuid>/                          a download in progress, with its "__lock" file
//     Shared/                               the cache in use, with its "__info"
//       <entry folder>/                     one bundle version: its files and its "__info"
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The largest expiration delay, 150 days in seconds.
constexpr int kMaxCacheExpirationDelay = 12960000;

// Seconds since 1970: the clock of every time stamp of the cache.
int64_t GetCacheCurrentTime();
// The caches folder joined with "KorvaCache"; empty when there is no caches folder.
std::string GetCacheRootPath();
// The path below the root; with create the folder and its parents are made, and the result is
// empty when that fails (or there is no root).
std::string GetCachePath(const std::string& pathBelowRoot, bool create);
// SHA-1 (40 hex digits) of the URL's last path component cut at its first "?", followed by
// "@<version>" unless the version is 0.
std::string GetEntryFolderName(const std::string& url, int version);
// A new folder in the root's "Temp"; empty when it cannot be made.
std::string GetTempDownloadFolder();
bool RenameFile(const std::string& from, const std::string& to);
// The lengths of every file below the folder, recursively, in 64 bits.
int64_t GetDirectorySize(const std::string& folder);

// An entry's information: lines -1, last-use time, file count, the file names; then, written by
// this engine, "url:" and the full URL the entry holds (readers that do not know it ignore it).
struct EntryInfo
{
    int64_t lastUsed = 0;
    std::vector<std::string> fileNames;
    std::string url;  // empty for entries written without it
};
// False when the file is missing or malformed; with names wanted at least one name line and as
// many as the count says must follow the count.
bool ReadEntryInfo(const std::string& folder, EntryInfo& info, bool wantNames);
// The number of bytes written; 0 on failure.
size_t WriteEntryInfo(const std::string& folder, const std::vector<std::string>& fileNames, int64_t time,
                      const std::string& url);
// Whether an entry's recorded URL allows serving url: entries written without one serve any URL
// of their folder name.
bool EntryServesURL(const EntryInfo& info, const std::string& url);
// Names an entry's directory may hold: a plain file name, not "__info" or "__lock".
bool IsValidCachedFileName(const std::string& name);
// Names of caches below the root: not empty, no "/", not "." or "..".
bool IsValidCacheName(const std::string& name);
// CRC-32 of the files' bytes in the order given, read in 64 KiB pieces; a file that cannot be
// opened is skipped, and one that ends before its measured length ends there.
uint32_t Crc32OfFiles(const std::string& folder, const std::vector<std::string>& fileNames);
