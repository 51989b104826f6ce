#pragma once
// The settings file of the local service stand-ins: "ServiceSettings.txt" in the data folder,
// optional. One "key = value" per line; blank lines and lines starting with '#' are skipped;
// keys may repeat (each line adds an entry). Each service reads its own keys and reports the
// lines it rejects; the keys are listed with the services (GameService.h, NotificationCentre.h).
#include <string>
#include <vector>

struct ServiceSetting
{
    std::string key;
    std::string value;
    int line = 0;
};

class ServiceSettings
{
public:
    // Lines without '=' or with a key no service reads are reported and skipped; false when any
    // was.
    bool Parse(const std::string& text);
    // Reads the file of the data folder; a missing file gives no settings (true).
    bool Load(const std::string& dataFolder);

    const std::vector<ServiceSetting>& Entries() const { return m_Entries; }
    // The folder the file was read from; files the settings name are found there.
    const std::string& Folder() const { return m_Folder; }
    // Logs "ServiceSettings.txt line N: <problem>".
    static void Reject(const ServiceSetting& setting, const std::string& problem);

private:
    std::vector<ServiceSetting> m_Entries;
    std::string m_Folder;
};

inline constexpr char kServiceSettingsFileName[] = "ServiceSettings.txt";

// The value's words: the first `count - 1` split at blanks, the last the rest of the text (its
// inner blanks kept). False when there are fewer words than count.
bool SplitServiceWords(const std::string& value, size_t count, std::vector<std::string>& words);
// "yes" or "no".
bool ParseServiceFlag(const std::string& word, bool& flag);
