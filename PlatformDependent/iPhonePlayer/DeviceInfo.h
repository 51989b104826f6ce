#pragma once
// Device information: from the host where it has a counterpart (processors, memory, system
// name and version, device name, language from $LANG, the monotonic clock) and otherwise from
// the shell's settings (hardware model, preferred language, screen scale).
#include <string>
#include <vector>

// The processor count and the time since start-up.
#include "Runtime/Utilities/SystemInfo.h"

// The shell's settings; call before the first query. Empty strings keep the host's answer.
// A model is required for the generation; without one it is "" (generation 0).
void ConfigureDeviceInfo(const std::string& hardwareModel, const std::string& preferredLanguage, float screenScale);

// Language code of a preferred-language entry ("pt-BR" gives 28); 40 when none matches.
int LanguageCodeFromPreferredLanguage(const std::string& language);
// Generation code of a hardware model ("iPhone4,1" gives 11); 0 for an unknown family.
int DeviceGenerationFromModel(const std::string& model);
// 160, or 130 / 167 for iPad models, times the screen scale.
float ScreenDPIForModel(const std::string& model, int generation, float screenScale);

// Computed once per process.
int GetSystemLanguage();
const std::string& GetHardwareModel();
bool IsIPhoneModel();
int GetDeviceGeneration();
float ComputeScreenDPI();
// The host's page count times its page size; when those are not known, the free, active,
// inactive and unevictable (wired) amounts of /proc/meminfo. Cached; 0 when neither answers.
int GetPhysicalMemoryMB();
// The megabytes of pages × pageSize when both are above 0, else the sum of the "MemFree",
// "Active", "Inactive" and "Unevictable" lines (kB) of a /proc/meminfo text; 0 without them.
int PhysicalMemoryMBFromSources(long pages, long pageSize, const std::string& meminfo);
const std::string& GetDeviceName();
const std::string& GetSystemName();
const std::string& GetSystemVersion();
// "<system name> <system version>".
std::string GetOperatingSystem();
// The machine architecture, or "UNKNOWN".
std::string GetProcessorType();
// ChooseDeviceUniqueIdentifier for this system's version, the first non-loopback network
// interface's hardware address (in the host's interface list order) and the identifiers below.
// Computed once.
const std::string& GetDeviceUniqueIdentifier();
// Before system 7.0: the lower-case hex MD5 of the hardware address written as
// "%02X:%02X:%02X:%02X:%02X:%02X". From 7.0 on, or without an address (null): the vendor
// identifier, else the advertising identifier.
std::string ChooseDeviceUniqueIdentifier(const std::string& systemVersion, const unsigned char* hardwareAddress,
                                         const std::string& vendorIdentifier, const std::string& advertisingIdentifier);
// The host's machine identity as an upper-case UUID ("" without one), read once.
const std::string& GetVendorIdentifier();
// The advertising support the shell's settings describe: an identifier (empty: the device has
// no advertising support) and whether the user allows tracking. Before the first query.
void ConfigureAdvertising(const std::string& identifier, bool trackingEnabled);
// "" without advertising support, and while the user does not allow tracking.
std::string GetAdvertisingIdentifier();
bool IsAdvertisingTrackingEnabled();
// The digest text of one hardware address (six bytes).
std::string DeviceIdentifierFromHardwareAddress(const unsigned char address[6]);
// The version compares, number by number, at least minimum and below maximum ("4.3" < "4.10").
bool IsVersionInRange(const std::string& version, const std::string& minimum, const std::string& maximum);
bool IsSystemVersionInRange(const std::string& minimum, const std::string& maximum);

// The user folders (GetDocumentsPath, GetCachesPath).
std::string GetDocumentsDirectory();
std::string GetCachesDirectory();

bool GetScreenCanDarken();
void SetScreenCanDarken(bool canDarken);

// The engine's own clipboard.
std::string GetCopyBuffer();
void SetCopyBuffer(const std::string& text);

// The extended attribute that keeps a file out of the device's backup; on Linux it sits in the
// user namespace ("user.com.apple.MobileBackup"). False (logged) when the file system refuses.
bool SetNoBackupFlag(const std::string& path);
// Removing an attribute the file does not have succeeds.
bool ResetNoBackupFlag(const std::string& path);

enum InternetReachability
{
    kNotReachable = 0,
    kReachableViaCarrierDataNetwork = 1,
    kReachableViaLocalAreaNetwork = 2,
};
// One address of a host network interface, as the reachability answer reads it.
struct NetworkInterfaceAddress
{
    std::string name;
    bool up;        // up and running
    bool loopback;
};
// A non-loopback interface that is up gives a local network; one whose name starts with "wwan"
// (the kernel's mobile-broadband interfaces) the carrier's network, when it is the only kind.
int ReachabilityFromInterfaces(const std::vector<NetworkInterfaceAddress>& addresses);
// From the host's IPv4 and IPv6 interface addresses; 0 when they cannot be listed.
int GetInternetReachability();

// The host has no vibration motor: each call is counted instead, and the count is what a test
// or the shell can see.
void Vibrate();
int GetVibrationCount();
