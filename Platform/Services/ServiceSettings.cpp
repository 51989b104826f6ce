#include "Platform/Services/ServiceSettings.h"

#include <sstream>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// A settings file is a few hundred lines; anything far larger is not one.
constexpr size_t kMaxSettingsLength = 1 << 20;

// Every key a service reads (GameService.h, AuthorizationPrompt.h, NotificationCentre.h,
// HardwareStatistics.h, AdNetwork.h, URLOpening.h, CaptureSession.h, AdFramework.h,
// Plugins/PluginStandIn.h).
const char* const kKnownKeys[] = {
    "gameService", "signIn", "localPlayer", "player", "friend", "photo", "achievementImage", "achievementDescription",
    "achievement", "leaderboard", "score", "fail", "delay", "userAuthorization", "userAuthorizationDelay", "hardwareStatisticsURL",
    "hardwareStatisticsSalt", "pushToken", "pushRegistration", "push", "pushRegistrationDelay",
    "adNetworkBanner", "adNetworkInterstitial", "installedApp", "camera", "adFramework", "adBanner", "adInterstitial",
    "offerlyPlugin", "plazaPlugin", "trackletPlugin", "reelImpactPlugin", "promoBoardPlugin", "clipcastPlugin", "sharingPlugin",
    "murmurPlugin", "storeKitPlugin", "pluginCallLog"};

bool IsKnownKey(const std::string& key)
{
    for (const char* known : kKnownKeys)
    {
        if (key == known)
            return true;
    }
    return false;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}
}

bool ServiceSettings::Parse(const std::string& text)
{
    m_Entries.clear();
    bool clean = true;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        const size_t equals = trimmed.find('=');
        if (equals == std::string::npos)
        {
            Reject(ServiceSetting{"", "", number}, "expected \"key = value\"");
            clean = false;
            continue;
        }
        ServiceSetting setting{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1)), number};
        if (!IsKnownKey(setting.key))
        {
            Reject(setting, "unknown key \"" + setting.key + "\"");
            clean = false;
            continue;
        }
        m_Entries.push_back(setting);
    }
    return clean;
}

bool ServiceSettings::Load(const std::string& dataFolder)
{
    m_Folder = dataFolder;
    const std::string path = JoinPath(dataFolder, kServiceSettingsFileName);
    if (!FileExists(path))
    {
        m_Entries.clear();
        return true;
    }
    std::string text;
    if (!ReadStringFromFile(&text, path, kMaxSettingsLength))
    {
        ErrorString(FormatString("%s could not be read; the services keep their defaults.", path.c_str()));
        m_Entries.clear();
        return false;
    }
    return Parse(text);
}

void ServiceSettings::Reject(const ServiceSetting& setting, const std::string& problem)
{
    ErrorString(FormatString("%s line %d: %s", kServiceSettingsFileName, setting.line, problem.c_str()));
}

bool SplitServiceWords(const std::string& value, size_t count, std::vector<std::string>& words)
{
    words.clear();
    size_t position = 0;
    while (words.size() + 1 < count)
    {
        const size_t start = value.find_first_not_of(" \t", position);
        if (start == std::string::npos)
            return false;
        const size_t end = value.find_first_of(" \t", start);
        words.push_back(value.substr(start, end == std::string::npos ? std::string::npos : end - start));
        position = end == std::string::npos ? value.size() : end;
    }
    const size_t rest = value.find_first_not_of(" \t", position);
    if (rest == std::string::npos)
        return false;
    words.push_back(value.substr(rest));
    return true;
}

bool ParseServiceFlag(const std::string& word, bool& flag)
{
    if (word != "yes" && word != "no")
        return false;
    flag = word == "yes";
    return true;
}
