#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <unistd.h>
#include <variant>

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
    std::string path;
    bool loaded = false;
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
    const std::string folder = GetPersistentDataFolder();
    return folder.empty() ? std::string() : JoinPath(folder, "PlayerPrefs.txt");
}

void SetAsideDamagedFile(PrefStore& store, const std::string& reason)
{
    const std::string aside = store.path + ".damaged";
    std::rename(store.path.c_str(), aside.c_str());
    const std::string message = "PlayerPrefs: " + store.path + " is damaged (" + reason + "); moved to " + aside;
    LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogError, 0, 0);
}

void Load(PrefStore& store)
{
    store.loaded = true;
    store.entries.clear();
    if (store.path.empty())
        store.path = DefaultStorePath();
    if (store.path.empty() || !FileExists(store.path))
        return;
    std::string text;
    if (!ReadStringFromFile(&text, store.path))
    {
        LogMessage(("PlayerPrefs: cannot read " + store.path).c_str(), 0, __FILE__, __LINE__, kLogError, 0, 0);
        return;
    }
    std::map<std::string, PrefValue> entries;
    size_t lineStart = 0;
    int lineNumber = 0;
    while (lineStart < text.size())
    {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
        {
            SetAsideDamagedFile(store, "last line incomplete");
            return;
        }
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        std::string key;
        PrefValue value;
        if (lineNumber++ == 0)
        {
            if (line != kHeader)
            {
                SetAsideDamagedFile(store, "unknown header");
                return;
            }
        }
        else if (ParseEntry(line, key, value))
            entries[key] = value;
        else
        {
            SetAsideDamagedFile(store, "bad entry on line " + std::to_string(lineNumber));
            return;
        }
    }
    if (lineNumber == 0)
    {
        SetAsideDamagedFile(store, "empty");
        return;
    }
    store.entries = std::move(entries);
}

PrefStore& LoadedStore()
{
    PrefStore& store = Store();
    if (!store.loaded)
        Load(store);
    return store;
}

template <class T>
const T* Find(const std::string& key)
{
    PrefStore& store = LoadedStore();
    auto found = store.entries.find(MapKey(key));
    return found != store.entries.end() ? std::get_if<T>(&found->second) : nullptr;
}
}

namespace PlayerPrefs
{
bool SetInt(const std::string& key, int value)
{
    LoadedStore().entries[MapKey(key)] = value;
    return true;
}

bool SetFloat(const std::string& key, float value)
{
    LoadedStore().entries[MapKey(key)] = value;
    return true;
}

bool SetString(const std::string& key, const std::string& value)
{
    LoadedStore().entries[MapKey(key)] = value;
    return true;
}

int GetInt(const std::string& key, int defaultValue)
{
    const int* value = Find<int>(key);
    return value != nullptr ? *value : defaultValue;
}

float GetFloat(const std::string& key, float defaultValue)
{
    const float* value = Find<float>(key);
    return value != nullptr ? *value : defaultValue;
}

std::string GetString(const std::string& key, const std::string& defaultValue)
{
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : defaultValue;
}

bool HasKey(const std::string& key)
{
    return LoadedStore().entries.count(MapKey(key)) != 0;
}

void DeleteKey(const std::string& key)
{
    LoadedStore().entries.erase(MapKey(key));
}

void DeleteAll()
{
    LoadedStore().entries.clear();
}

bool Save()
{
    PrefStore& store = LoadedStore();
    if (store.path.empty())
    {
        LogMessage("PlayerPrefs: no folder to save the preferences in", 0, __FILE__, __LINE__, kLogError, 0, 0);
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
    // Write beside the file, flush to disk, then rename over it: a crash leaves the old or the new file.
    const std::string temporary = store.path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                   std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    if (file != nullptr)
        written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), store.path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        LogMessage(("PlayerPrefs: cannot write " + store.path).c_str(), 0, __FILE__, __LINE__, kLogError, 0, 0);
        return false;
    }
    return true;
}

void SetStorePath(const std::string& path)
{
    PrefStore& store = Store();
    store.path = path;
    Load(store);
}
}

bool GetPlayerPrefBool(const std::string& key, bool defaultValue)
{
    const std::string text = PlayerPrefs::GetString(key, std::string());
    if (text == "yes")
        return true;
    if (text == "no")
        return false;
    return defaultValue;
}

void SetPlayerPrefBool(const std::string& key, bool value)
{
    PlayerPrefs::SetString(key, value ? "yes" : "no");
}
