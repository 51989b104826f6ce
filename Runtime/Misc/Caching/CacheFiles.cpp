#include "Runtime/Misc/Caching/CacheFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "PlatformDependent/CommonWebPlugin/StreamHashes.h"
#include "PlatformDependent/iPhonePlayer/PlatformHelpers.h"
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
constexpr char kEntryInfoName[] = "__info";
constexpr char kURLPrefix[] = "url:";

std::vector<std::string> NonEmptyLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool ParseInteger(const std::string& text, long long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return end != text.c_str();
}
}

int64_t GetCacheCurrentTime()
{
    return static_cast<int64_t>(std::time(nullptr));
}

std::string GetCacheRootPath()
{
    const std::string caches = GetCachesPath();
    return caches.empty() ? std::string() : JoinPath(caches, "KorvaCache");
}

std::string GetCachePath(const std::string& pathBelowRoot, bool create)
{
    const std::string root = GetCacheRootPath();
    if (root.empty())
        return std::string();
    const std::string path = JoinPath(root, pathBelowRoot);
    if (create && !CreateDirectoryRecursive(path))
        return std::string();
    return path;
}

std::string GetEntryFolderName(const std::string& url, int version)
{
    const size_t slash = url.rfind('/');
    std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    const size_t query = name.find('?');
    if (query != std::string::npos)
        name.resize(query);
    if (version != 0)
        name += FormatString("@%d", version);
    return Sha1HexString(name.data(), name.size());
}

std::string GetTempDownloadFolder()
{
    const std::string temp = GetCachePath("Temp", true);
    if (temp.empty())
        return std::string();
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const std::string folder = JoinPath(temp, GUIDToString(CreateGUID()));
        if (!DirectoryExists(folder) && CreateDirectoryAtPath(folder))
            return folder;
    }
    return std::string();
}

bool RenameFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

int64_t GetDirectorySize(const std::string& folder)
{
    // A work list of folders: the depth is what the disk holds.
    int64_t total = 0;
    std::vector<std::string> pending{folder};
    while (!pending.empty())
    {
        const std::string current = pending.back();
        pending.pop_back();
        std::set<std::string> entries;
        ListDirectory(current, entries);
        for (const std::string& entry : entries)
        {
            struct stat status{};
            if (lstat(entry.c_str(), &status) != 0)
                continue;
            if (S_ISDIR(status.st_mode))
                pending.push_back(entry);
            else if (S_ISREG(status.st_mode))
                total += static_cast<int64_t>(status.st_size);
        }
    }
    return total;
}

bool ReadEntryInfo(const std::string& folder, EntryInfo& info, bool wantNames)
{
    std::string text;
    // An entry's info is a few lines per file; a huge one is no entry of ours.
    if (!ReadStringFromFile(&text, JoinPath(folder, kEntryInfoName), 1024 * 1024))
        return false;
    const std::vector<std::string> lines = NonEmptyLines(text);
    long long first = 0;
    long long lastUsed = 0;
    long long count = 0;
    if (lines.size() < 3 || !ParseInteger(lines[0], first) || first >= 0 || !ParseInteger(lines[1], lastUsed))
        return false;
    info = EntryInfo();
    info.lastUsed = lastUsed;
    if (wantNames)
    {
        if (!ParseInteger(lines[2], count) || count < 1 || static_cast<long long>(lines.size()) - 3 < count)
            return false;
        info.fileNames.assign(lines.begin() + 3, lines.begin() + 3 + count);
    }
    for (size_t i = 3; i < lines.size(); ++i)
    {
        if (lines[i].rfind(kURLPrefix, 0) == 0 && (!wantNames || static_cast<long long>(i) >= 3 + count))
            info.url = lines[i].substr(sizeof(kURLPrefix) - 1);
    }
    return true;
}

size_t WriteEntryInfo(const std::string& folder, const std::vector<std::string>& fileNames, int64_t time,
                      const std::string& url)
{
    std::string text = FormatString("-1\n%lld\n%d\n", static_cast<long long>(time), static_cast<int>(fileNames.size()));
    for (const std::string& name : fileNames)
        text += name + "\n";
    if (!url.empty() && url.find('\n') == std::string::npos)
        text += kURLPrefix + url + "\n";
    if (!WriteBytesToFile(text.data(), static_cast<int>(text.size()), JoinPath(folder, kEntryInfoName)))
        return 0;
    return text.size();
}

bool EntryServesURL(const EntryInfo& info, const std::string& url)
{
    return info.url.empty() || info.url == url;
}

bool IsValidCachedFileName(const std::string& name)
{
    return IsValidCacheName(name) && name != "__info" && name != "__lock";
}

bool IsValidCacheName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name.find('\n') == std::string::npos;
}

uint32_t Crc32OfFiles(const std::string& folder, const std::vector<std::string>& fileNames)
{
    std::vector<uint8_t> buffer(65536);
    uint32_t crc = 0xFFFFFFFFu;
    for (const std::string& name : fileNames)
    {
        FILE* file = std::fopen(JoinPath(folder, name).c_str(), "rb");
        if (file == nullptr)
            continue;
        struct stat status{};
        const int64_t length = fstat(fileno(file), &status) == 0 ? static_cast<int64_t>(status.st_size) : 0;
        for (int64_t read = 0; read < length;)
        {
            const size_t want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(buffer.size()), length - read));
            const size_t got = std::fread(buffer.data(), 1, want, file);
            if (got == 0)
                break;  // changed while read: the CRC will not match
            crc = Crc32Update(crc, buffer.data(), got);
            read += static_cast<int64_t>(got);
        }
        std::fclose(file);
    }
    return ~crc;
}
