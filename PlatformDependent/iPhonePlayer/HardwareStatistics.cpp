#include "PlatformDependent/iPhonePlayer/HardwareStatistics.h"

#include <cstring>

#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "PlatformDependent/iPhonePlayer/DeviceInfo.h"
#include "PlatformDependent/iPhonePlayer/MD5.h"
#include "PlatformDependent/iPhonePlayer/PlatformHelpers.h"
#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Platform/Services/ServiceSettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/SystemInfo.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
constexpr char kStatsDoneKey[] = "StatsDone";
constexpr char kStatisticsPath[] = "/HWStats.cgi";
// The service must use the same salt; a setting may replace it.
constexpr char kDefaultSalt[] = "KorvaHardwareStatisticsSalt-";
constexpr char kEngineVersion[] = "4.2.1f4";
constexpr int kPlatformCode = 8;

WWW* gStatisticsRequest = nullptr;

std::string LowerHex(const uint8_t* bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i)
    {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xf];
    }
    return text;
}

// The service's URL and salt from the settings; an empty URL leaves the report off.
void ReadStatisticsSettings(std::string& url, std::string& salt)
{
    salt = kDefaultSalt;
    ServiceSettings settings;
    // The engine's start-up made the data folder the current one.
    settings.Load(GetCurrentDirectoryString());
    for (const ServiceSetting& setting : settings.Entries())
    {
        if (setting.key == "hardwareStatisticsURL")
            url = setting.value;
        else if (setting.key == "hardwareStatisticsSalt")
            salt = setting.value;
    }
    if (!url.empty() && !BeginsWith(url, "https://") && !BeginsWith(url, "http://"))
    {
        ErrorString(FormatString("hardwareStatisticsURL must be an http or https URL: %s", url.c_str()));
        url.clear();
    }
    while (!url.empty() && url.back() == '/')
        url.pop_back();
}
}

std::string HardwareStatisticsFormEncode(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string encoded;
    for (unsigned char byte : text)
    {
        if (byte == ' ')
            encoded += '+';
        else if (byte < 0x20 || byte > 0x7e || std::strchr("@&;:<>=?\"'/\\!#%+", byte) != nullptr)
        {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 0xf];
        }
        else
            encoded += static_cast<char>(byte);
    }
    return encoded;
}

std::string CutDriverFromVersion(const std::string& version, const std::string& driver)
{
    if (driver.empty())
        return version;
    const size_t found = version.find(driver);
    if (found == std::string::npos || found < 2)
        return version;
    std::string cut = version;
    cut.erase(found - 1, driver.size() + 1);
    return cut;
}

std::string BuildHardwareStatisticsForm(const HardwareStatisticsValues& values, const std::string& salt)
{
    const std::string digestInput = salt + values.deviceIdentifier + values.operatingSystem + values.processor +
                                    values.rendererName + values.vendorName + values.versionText;
    uint8_t digest[16];
    ComputeMD5(digestInput.data(), digestInput.size(), digest);
    const auto encoded = &HardwareStatisticsFormEncode;
    std::string form;
    form += "os=" + encoded(values.operatingSystem);
    form += "&cpu=" + encoded(values.processor);
    form += "&gfxname=" + encoded(values.rendererName);
    form += "&gfxvendor=" + encoded(values.vendorName);
    form += "&gfxversion=" + encoded(values.versionText);
    form += "&gfxdriver=" + encoded(values.driverText);
    form += "&cpucount=" + std::to_string(values.processorCount);
    form += "&ram=" + std::to_string(values.memoryMB);
    form += "&vram=" + std::to_string(values.videoMemoryMB);
    form += "&screen=" + encoded(FormatString("%u x %u", values.screenWidth, values.screenHeight));
    form += "&platform=" + std::to_string(kPlatformCode);
    form += "&flags=" + std::to_string(values.flags);
    form += "&hash=" + LowerHex(digest, sizeof(digest));
    form += "&appId=" + encoded(values.applicationIdentifier);
    form += "&uuid=" + values.deviceIdentifier;
    form += "&model=" + values.model;
    form += "&korva=" + values.engineVersion;
    form += "&build=" + values.buildVersion;
    return form;
}

void SendHardwareStatistics()
{
    PlayerSettings* playerSettings = GetPlayerSettingsIfExists();
    if (gStatisticsRequest != nullptr || !IsInteractive() || playerSettings == nullptr || !playerSettings->enableHWStatistics)
        return;
    std::string url;
    std::string salt;
    ReadStatisticsSettings(url, salt);
    if (url.empty() || GetBoolPref(kStatsDoneKey, false))
        return;
    // Marked before anything is collected or sent: the report is made once, never retried, also
    // when this post fails or the run ends before its answer.
    SetBoolPref(kStatsDoneKey, true);

    HardwareStatisticsValues values;
    values.operatingSystem = GetOperatingSystem();
    values.processor = GetProcessorType();
    values.rendererName = gGraphicsCaps.rendererString;
    values.vendorName = gGraphicsCaps.vendorString;
    values.driverText = gGraphicsCaps.driverVersionString;
    values.versionText = CutDriverFromVersion(gGraphicsCaps.versionString, values.driverText);
    values.processorCount = GetProcessorCount();
    values.memoryMB = GetPhysicalMemoryMB();
    values.videoMemoryMB = static_cast<int>(gGraphicsCaps.videoMemoryMB);
    values.screenWidth = static_cast<unsigned>(GetScreenManager().GetWidth());
    values.screenHeight = static_cast<unsigned>(GetScreenManager().GetHeight());
    BuildSettings* buildSettings = GetBuildSettingsIfExists();
    values.flags = 0;  // no build flags are reported
    values.applicationIdentifier = playerSettings->iPhoneBundleIdentifier;
    values.deviceIdentifier = GetDeviceUniqueIdentifier();
    values.model = GetHardwareModel();
    values.engineVersion = kEngineVersion;
    values.buildVersion = buildSettings != nullptr ? buildSettings->m_Version : "0.0.0";

    const std::string form = BuildHardwareStatisticsForm(values, salt);
    WWW::HeaderMap headers;
    headers["Content-Type"] = "application/x-www-form-urlencoded";
    const std::string target = url + kStatisticsPath;
    gStatisticsRequest = WWW::Create(target.c_str(), reinterpret_cast<const uint8_t*>(form.data()),
                                     static_cast<int>(form.size()), headers, false, 0, 0);
}

void ReleaseHardwareStatisticsRequest()
{
    if (gStatisticsRequest == nullptr)
        return;
    gStatisticsRequest->Release();
    gStatisticsRequest = nullptr;
}
