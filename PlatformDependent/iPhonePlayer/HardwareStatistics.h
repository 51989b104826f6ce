#pragma once
// The once-per-installation hardware report: one form post of the device's hardware to a
// statistics service. It is off unless the data folder's ServiceSettings.txt names the service:
//   hardwareStatisticsURL = <URL>     where the report goes (path "/HWStats.cgi" is added)
//   hardwareStatisticsSalt = <text>   the digest's salt (28 characters; a built-in default)
// The marker "StatsDone" is set as the report starts, so it is made once per installation: a post
// that fails or does not finish is not made again.
#include <string>

struct HardwareStatisticsValues
{
    std::string operatingSystem;
    std::string processor;
    std::string rendererName;
    std::string vendorName;
    std::string versionText;  // with the driver text cut out (CutDriverFromVersion)
    std::string driverText;
    int processorCount = 0;
    int memoryMB = 0;
    int videoMemoryMB = 0;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
    int flags = 0;
    std::string applicationIdentifier;
    std::string deviceIdentifier;
    std::string model;
    std::string engineVersion;
    std::string buildVersion;
};

// The report's form text, fields in the service's order, with the digest of the values.
std::string BuildHardwareStatisticsForm(const HardwareStatisticsValues& values, const std::string& salt);
// Each byte: space '+', a byte outside 0x20..0x7E or one of @&;:<>=?"'/\!#%+ as "%xx".
std::string HardwareStatisticsFormEncode(const std::string& text);
// The driver text and the character before it leave the version text when it occurs there at
// position 2 or later.
std::string CutDriverFromVersion(const std::string& version, const std::string& driver);

// Engine graphics start-up: starts the post when the run is interactive, the player settings
// allow it, the service is configured and the marker is not set yet.
void SendHardwareStatistics();
// Engine shutdown: sets the marker when the post succeeded, then releases the request.
void ReleaseHardwareStatisticsRequest();
