#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"

// File format: the line "KorvaPlayerPrefs 1", then one entry per line:
//   <kind> <escaped key> <escaped value>
// kind i (decimal int32), f (float in hexadecimal, exact), s (text). Backslash, space, tab,
// newline and return are escaped as \\, \s, \t, \n, \r; an empty text is \e.
namespace
{
const char kHeader[] = "KorvaPlayerPrefs 1";

using PrefValue = std::variant<int, float, std::string>;

struct PrefStore
{
    Mutex mutex;  // scripts and plugins may use the preferences from several threads
    std::string path;
    bool loaded = false;
    bool unreadable = false;  // the file exists but could not be read: Save leaves it alone
    // Saves go on failing alike (a read-only file, no folder): the game is told once, and goes on
    // with what it holds, until a save lands again.
    bool saveFailureReported = false;
    std::map<std::string, PrefValue> entries;
};

PrefStore& Store()
{
    static PrefStore store;
    return store;
}

std::string MapKey(const std::string& key)
{
    std::string mapped = key;
    for (char& c : mapped)
        if (c == '@')
            c = '_';
    return mapped;
}

std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '\\': out += "\\\\"; break;
        case ' ': out += "\\s"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out.empty() ? std::string("\\e") : out;
}

bool Unescape(const std::string& text, std::string& out)
{
    out.clear();
    if (text == "\\e")
        return true;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\')
        {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i])
        {
        case '\\': out += '\\'; break;
        case 's': out += ' '; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return false;
        }
    }
    return true;
}

bool ParseEntry(const std::string& line, std::string& key, PrefValue& value)
{
    if (line.size() < 3 || line[1] != ' ')
        return false;
    const size_t space = line.find(' ', 2);
    if (space == std::string::npos || line.find(' ', space + 1) != std::string::npos)
        return false;
    std::string text;
    if (!Unescape(line.substr(2, space - 2), key) || !Unescape(line.substr(space + 1), text))
        return false;
    char* end = nullptr;
    switch (line[0])
    {
    case 'i':
    {
        const long number = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || number < INT32_MIN || number > INT32_MAX)
            return false;
        value = static_cast<int>(number);
        return true;
    }
    case 'f':
    {
        const float number = std::strtof(text.c_str(), &end);
        if (text.empty() || *end != '\0')
            return false;
        value = number;
        return true;
    }
    case 's':
        value = text;
        return true;
    default:
        return false;
    }
}

std::string DefaultStorePath()
{
    // Not the run's own fallback folder: preferences it held would be gone at the next start, so
    // they are kept in memory and the failure said.
    const std::string folder = GetDocumentsFolder();
    return folder.empty() ? std::string() : JoinPath(folder, "PlayerPrefs.txt");
}

void ReportPrefsError(const std::string& message)
{
    LogMessage(("PlayerPrefs: " + message).c_str(), 0, __FILE__, __LINE__, kLogError, 0, 0);
}

void ReportSaveFailure(PrefStore& store, const std::string& message)
{
    if (store.saveFailureReported)
        return;
    store.saveFailureReported = true;
    ReportPrefsError(message + "; the preferences are kept in memory only and the game goes on");
}

bool IsTemporaryNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A save killed between its write and its rename leaves "<file>.XXXXXX" behind; nothing else
// ever reads them, so the start removes them.
void RemoveStaleTemporaries(const std::string& path)
{
    const std::string folder = RemoveLastPathComponent(path);
    const std::string prefix = GetLastPathComponent(path) + ".";
    std::set<std::string> entries;
    if (folder.empty() || !ListDirectory(folder, entries))
        return;
    for (const std::string& entry : entries)
    {
        const std::string name = GetLastPathComponent(entry);
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool temporary = true;
        for (size_t i = prefix.size(); i < name.size(); ++i)
            temporary = temporary && IsTemporaryNameCharacter(name[i]);
        struct stat status;
        if (!temporary || lstat(entry.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (std::remove(entry.c_str()) == 0)
            LogMessage(("PlayerPrefs: removed " + entry + ", left by an interrupted save").c_str(), 0, __FILE__, __LINE__, kLogPlain, 0, 0);
        else
            ReportPrefsError("cannot remove " + entry + ", left by an interrupted save: " + std::strerror(errno));
    }
}

// Keeps a copy of a file that cannot be read as a whole, so that nothing of it is lost.
void CopyAsideDamagedFile(const PrefStore& store, const std::string& text, const std::string& reason, bool moved)
{
    const std::string aside = store.path + ".damaged";
    if (moved)
    {
        // rename replaces an older file but not a folder left by an earlier one.
        struct stat older;
        if (lstat(aside.c_str(), &older) == 0 && S_ISDIR(older.st_mode))
            DeleteRecursive(aside);
        std::rename(store.path.c_str(), aside.c_str());
    }
    else
        WriteBytesToFile(text.data(), static_cast<int>(text.size()), aside);
    ReportPrefsError(store.path + " is damaged (" + reason + "); " + (moved ? "moved" : "copied") + " to " + aside);
}

void Load(PrefStore& store)
{
    store.loaded = true;
    store.unreadable = false;
    store.saveFailureReported = false;
    store.entries.clear();
    if (store.path.empty())
        store.path = DefaultStorePath();
    if (store.path.empty())
        return;
    RemoveStaleTemporaries(store.path);
    // A folder, or a link that leads nowhere readable, in the file's place would keep every save
    // from landing: it is moved aside like a damaged file, and the preferences start empty.
    struct stat entry;
    if (lstat(store.path.c_str(), &entry) == 0)
    {
        struct stat target;
        std::string reason;
        if (S_ISDIR(entry.st_mode))
            reason = "a folder stands in its place";
        else if (S_ISLNK(entry.st_mode) && stat(store.path.c_str(), &target) != 0)
            reason = std::string("a link that cannot be followed: ") + std::strerror(errno);
        if (!reason.empty())
        {
            CopyAsideDamagedFile(store, std::string(), reason, true);
            return;
        }
    }
    if (access(store.path.c_str(), F_OK) != 0)
        return;
    std::string text;
    std::string failure;
    if (!ReadStringFromFile(&text, store.path, kMaxReadFileLength, &failure))
    {
        store.unreadable = true;
        // This line is the one report: the saves that follow fail for the same reason.
        store.saveFailureReported = true;
        ReportPrefsError("cannot read " + store.path + " (" + failure + "); it is left as it is and not saved over; "
                         "the preferences are kept in memory only and the game goes on");
        return;
    }
    if (text.empty())
    {
        CopyAsideDamagedFile(store, text, "empty", true);
        return;
    }
    const size_t headerEnd = text.find('\n');
    if (text.compare(0, headerEnd, kHeader) != 0)
    {
        CopyAsideDamagedFile(store, text, "unknown header", true);
        return;
    }
    // A bad entry costs only its own line.
    std::string badLines;
    int lineNumber = 1;
    for (size_t lineStart = headerEnd == std::string::npos ? text.size() : headerEnd + 1; lineStart < text.size();)
    {
        ++lineNumber;
        size_t lineEnd = text.find('\n', lineStart);
        const bool complete = lineEnd != std::string::npos;
        if (!complete)
            lineEnd = text.size();
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        std::string key;
        PrefValue value;
        if (complete && ParseEntry(line, key, value))
            store.entries[key] = value;
        else
            badLines += (badLines.empty() ? "" : ", ") + std::to_string(lineNumber);
    }
    if (!badLines.empty())
        CopyAsideDamagedFile(store, text, "bad entries on lines " + badLines + " were skipped", false);
}

PrefStore& LoadedStore()
{
    PrefStore& store = Store();
    if (!store.loaded)
        Load(store);
    return store;
}

template <class T>
T FindOr(const std::string& key, const T& defaultValue)
{
    PrefStore& store = Store();
    Mutex::AutoLock lock(store.mutex);
    LoadedStore();
    auto found = store.entries.find(MapKey(key));
    const T* value = found != store.entries.end() ? std::get_if<T>(&found->second) : nullptr;
    return value != nullptr ? *value : defaultValue;
}

void Set(const std::string& key, const PrefValue& value)
{
    PrefStore& store = Store();
    Mutex::AutoLock lock(store.mutex);
    LoadedStore().entries[MapKey(key)] = value;
}
}

namespace PlayerPrefs
{
bool SetInt(const std::string& key, int value)
{
    Set(key, value);
    return true;
}

bool SetFloat(const std::string& key, float value)
{
    Set(key, value);
    return true;
}

bool SetString(const std::string& key, const std::string& value)
{
    Set(key, value);
    return true;
}

int GetInt(const std::string& key, int defaultValue)
{
    return FindOr<int>(key, defaultValue);
}

float GetFloat(const std::string& key, float defaultValue)
{
    return FindOr<float>(key, defaultValue);
}

std::string GetString(const std::string& key, const std::string& defaultValue)
{
    return FindOr<std::string>(key, defaultValue);
}

bool HasKey(const std::string& key)
{
    PrefStore& store = Store();
    Mutex::AutoLock lock(store.mutex);
    return LoadedStore().entries.count(MapKey(key)) != 0;
}

void DeleteKey(const std::string& key)
{
    PrefStore& store = Store();
    Mutex::AutoLock lock(store.mutex);
    LoadedStore().entries.erase(MapKey(key));
}

void DeleteAll()
{
    PrefStore& store = Store();
    Mutex::AutoLock lock(store.mutex);
    LoadedStore().entries.clear();
}

bool Save()
{
    PrefStore& store = Store();
    Mutex::AutoLock lock(store.mutex);
    LoadedStore();
    if (store.path.empty())
    {
        ReportSaveFailure(store, "no folder to save the preferences in (" + GetDocumentsPath() + " cannot be made)");
        return false;
    }
    if (store.unreadable)
    {
        ReportSaveFailure(store, "not saved: " + store.path + " could not be read and is left as it is");
        return false;
    }
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, value] : store.entries)
    {
        char number[64];
        std::string line;
        if (const int* integer = std::get_if<int>(&value))
            std::snprintf(number, sizeof(number), "%d", *integer), line = "i " + Escape(key) + " " + number;
        else if (const float* real = std::get_if<float>(&value))
            std::snprintf(number, sizeof(number), "%a", *real), line = "f " + Escape(key) + " " + number;
        else
            line = "s " + Escape(key) + " " + Escape(std::get<std::string>(value));
        text += line + "\n";
    }
    std::string failure;
    if (!WriteFileAtomically(text, store.path, &failure))
    {
        ReportSaveFailure(store, "cannot write " + store.path + " (" + failure + ")");
        return false;
    }
    store.saveFailureReported = false;
    return true;
}

void SetStorePath(const std::string& path)
{
    PrefStore& store = Store();
    Mutex::AutoLock lock(store.mutex);
    store.path = path;
    Load(store);
}
}
