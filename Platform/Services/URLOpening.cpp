#include "Platform/Services/URLOpening.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "Platform/Services/ServiceSettings.h"

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

extern char** environ;

namespace
{
constexpr char kOpener[] = "xdg-open";

// The opener's path on the PATH, or empty.
std::string FindOpener()
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    size_t start = 0;
    while (start <= folders.size())
    {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty())
        {
            const std::string candidate = folder + "/" + kOpener;
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

std::string LowerScheme(const std::string& text)
{
    std::string scheme = text.substr(0, text.find(':'));
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

struct InstalledApplications
{
    std::mutex mutex;
    std::set<std::string> schemes;
};

InstalledApplications& GetInstalledApplications()
{
    static InstalledApplications* applications = new InstalledApplications();
    return *applications;
}
}

bool IsValidURL(const std::string& text)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 1; i < colon; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    static const char kAllowed[] = "-._~:/?#[]@!$&'()*+,;=";
    for (size_t i = colon + 1; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%')
        {
            if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
                return false;
            i += 2;
            continue;
        }
        if (!std::isalnum(c) && std::strchr(kAllowed, c) == nullptr)
            return false;
    }
    return true;
}

bool OpenURL(const std::string& url)
{
    if (!IsValidURL(url))
    {
        WarningString(FormatString("OpenURL: \"%s\" is not a URL; nothing is opened.", url.c_str()));
        return false;
    }
    const std::string opener = FindOpener();
    if (opener.empty())
    {
        LogString(FormatString("OpenURL: %s (no %s on this machine to open it)", url.c_str(), kOpener));
        return false;
    }
    char* const arguments[] = {const_cast<char*>(kOpener), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    const int failure = posix_spawn(&child, opener.c_str(), nullptr, nullptr, arguments, environ);
    if (failure != 0)
    {
        ErrorString(FormatString("OpenURL: %s could not be started (%s)", opener.c_str(), std::strerror(failure)));
        return false;
    }
    // The opener is not waited for; its exit is collected so it leaves no zombie.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

bool CanOpenURL(const std::string& url)
{
    if (!IsValidURL(url))
        return false;
    const std::string scheme = LowerScheme(url);
    if (scheme == "http" || scheme == "https")
        return true;
    InstalledApplications& applications = GetInstalledApplications();
    std::lock_guard<std::mutex> lock(applications.mutex);
    return applications.schemes.count(scheme) != 0;
}

void ConfigureInstalledApplications(const ServiceSettings& settings)
{
    std::set<std::string> schemes;
    for (const ServiceSetting& setting : settings.Entries())
    {
        if (setting.key != "installedApp")
            continue;
        if (!IsValidURL(setting.value + ":"))
        {
            ServiceSettings::Reject(setting, "installedApp is a URL scheme");
            continue;
        }
        schemes.insert(LowerScheme(setting.value));
    }
    InstalledApplications& applications = GetInstalledApplications();
    std::lock_guard<std::mutex> lock(applications.mutex);
    applications.schemes = std::move(schemes);
}
