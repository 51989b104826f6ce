/*
 * Answers the scripts' questions about the device from two sources: a process-wide profile filled
 * by the Configure functions and setters, and the host's own system calls and files. Language,
 * model, generation, memory, names and identifiers are computed on first use and then kept in
 * function-local statics, so the profile has to be set before the first query. Screen scale,
 * clipboard and advertising settings are read from the profile at each call. The decisions
 * themselves sit in functions that take their inputs as arguments, which the cached queries call
 * with the real values.
 */
#include "PlatformDependent/iPhonePlayer/DeviceInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <atomic>
#include <cerrno>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "PlatformDependent/iPhonePlayer/MD5.h"
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The defaults hold until something is configured: scale 1, no model, tracking off. The vibration
// count is atomic; the other fields are plain, so they must not be written while another thread
// reads them.
struct DeviceProfile
{
    std::string hardwareModel;
    std::string preferredLanguage;
    float screenScale = 1.0f;
    bool screenCanDarken = true;
    std::string copyBuffer;
    std::string advertisingIdentifier;
    bool advertisingTracking = false;
    std::atomic<int> vibrations{0};
};

const char kNoBackupAttribute[] = "user.com.apple.MobileBackup";

DeviceProfile& Profile()
{
    static DeviceProfile profile;
    return profile;
}

struct LanguagePrefix
{
    const char* prefix;
    int code;
};

// Matched on two letters, first hit wins; no prefix occurs twice, so the order is free. "iw" and
// "in" are the older codes of "he" and "id" and share their numbers, and "hr" and "sr" both give
// 31.
const LanguagePrefix kLanguages[] = {
    {"af", 0}, {"ar", 1}, {"eu", 2}, {"be", 3}, {"bg", 4}, {"ca", 5}, {"zh", 6}, {"hr", 31}, {"cs", 7},
    {"da", 8}, {"nl", 9}, {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15},
    {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21},
    {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29},
    {"ru", 30}, {"sr", 31}, {"sk", 32}, {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37},
    {"uk", 38}, {"vi", 39},
};

bool StartsWith(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix compares unequal, so no length check is needed.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The number after the comma of "iPad2,5".
int ModelMinorNumber(const std::string& model)
{
    const size_t comma = model.find(',');
    return comma == std::string::npos ? 0 : std::atoi(model.c_str() + comma + 1);
}

const utsname& HostSystem()
{
    // If uname fails, every field is an empty string: the system name and version become "", and
    // GetProcessorType answers "UNKNOWN".
    static utsname system = [] {
        utsname result{};
        if (uname(&result) != 0)
            std::memset(&result, 0, sizeof(result));
        return result;
    }();
    return system;
}
}

void ConfigureDeviceInfo(const std::string& hardwareModel, const std::string& preferredLanguage, float screenScale)
{
    DeviceProfile& profile = Profile();
    profile.hardwareModel = hardwareModel;
    profile.preferredLanguage = preferredLanguage;
    // Zero, negative and NaN scales all fail the comparison and become 1, so the computed DPI is
    // never zero or negative.
    profile.screenScale = screenScale > 0.0f ? screenScale : 1.0f;
}

int LanguageCodeFromPreferredLanguage(const std::string& language)
{
    // Guards the two index reads below. It also covers the host locale "C", which gives 40.
    if (language.size() < 2)
        return 40;
    // The cast matters: std::tolower is undefined for a negative char, which a non-ASCII byte can
    // be.
    const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(language[0])));
    const char second = static_cast<char>(std::tolower(static_cast<unsigned char>(language[1])));
    // Whatever follows the second letter is ignored, so "de", "DE-at" and "de_DE.UTF-8" all give
    // 15.
    for (const LanguagePrefix& entry : kLanguages)
        if (entry.prefix[0] == first && entry.prefix[1] == second)
            return entry.code;
    return 40;
}

// Goes from the narrowest match to the widest: whole names, then families, then the bare product
// name. The order matters: "iPhone3,1" gives 8, but would give 10001 if the bare "iPhone" test ran
// first. A newer or unlisted model such as "iPhone6,1" falls through to its product's catch-all
// code.
int DeviceGenerationFromModel(const std::string& model)
{
    struct Exact { const char* model; int code; };
    const Exact exact[] = {{"iPhone1,1", 1}, {"iPhone1,2", 2}, {"iPhone2,1", 3}, {"iPod1,1", 4},
                           {"iPod2,1", 5},   {"iPod3,1", 6},   {"iPod4,1", 9},   {"iPad1,1", 7}};
    for (const Exact& entry : exact)
        if (model == entry.model)
            return entry.code;
    struct Family { const char* prefix; int code; };
    // The comma belongs to the prefix, so that "iPhone3," does not also take in a two-digit family
    // such as "iPhone30,1".
    const Family families[] = {{"iPhone3,", 8}, {"iPhone4,", 11}, {"iPhone5,", 13}, {"iPod5,", 14}};
    for (const Family& entry : families)
        if (StartsWith(model, entry.prefix))
            return entry.code;
    // One family number spans two generations here, split by the number after the comma: "iPad2,4"
    // gives 10 and "iPad2,5" gives 15.
    if (StartsWith(model, "iPad2,"))
        return ModelMinorNumber(model) < 5 ? 10 : 15;
    // The split lies one lower than for iPad2: "iPad3,3" gives 12 and "iPad3,4" gives 16.
    if (StartsWith(model, "iPad3,"))
        return ModelMinorNumber(model) < 4 ? 12 : 16;
    if (StartsWith(model, "iPhone"))
        return 10001;
    if (StartsWith(model, "iPad"))
        return 10002;
    if (StartsWith(model, "iPod"))
        return 10003;
    return 0;
}

// The generation counts for iPad models alone and must be the one computed from the same model.
// With a scale of 2, "iPad4,1" gives 130 × 2 = 260 and an iPhone gives 160 × 2 = 320.
float ScreenDPIForModel(const std::string& model, int generation, float screenScale)
{
    float dpi = 160.0f;
    if (StartsWith(model, "iPad"))
        dpi = generation == 15 ? 167.0f : 130.0f;
    return dpi * screenScale;
}

int GetSystemLanguage()
{
    // The first call fixes the answer for the process; a language configured later is not seen.
    // $LANG is consulted just when the profile has no language.
    static const int code = [] {
        std::string language = Profile().preferredLanguage;
        if (language.empty())
            if (const char* host = std::getenv("LANG"))
                language = host;
        return LanguageCodeFromPreferredLanguage(language);
    }();
    return code;
}

const std::string& GetHardwareModel()
{
    // A copy, not a reference into the profile, so the returned reference keeps its value if the
    // settings change later. The generation derives from this copy and stays in step with it.
    static const std::string model = Profile().hardwareModel;
    return model;
}

bool IsIPhoneModel()
{
    return StartsWith(GetHardwareModel(), "iPhone");
}

int GetDeviceGeneration()
{
    static const int generation = DeviceGenerationFromModel(GetHardwareModel());
    return generation;
}

float ComputeScreenDPI()
{
    return ScreenDPIForModel(GetHardwareModel(), GetDeviceGeneration(), Profile().screenScale);
}

int PhysicalMemoryMBFromSources(long pages, long pageSize, const std::string& meminfo)
{
    // The factors are widened before multiplying, as the byte count can exceed a 32-bit long. For
    // example 2000000 pages of 4096 bytes are 8192000000 bytes, which gives 7812 MB, rounded down.
    if (pages > 0 && pageSize > 0)
        return static_cast<int>(static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize) /
                                1048576ull);
    // The counterparts of the free, active, inactive and wired page counts.
    const char* const kCounted[] = {"MemFree", "Active", "Inactive", "Unevictable"};
    unsigned long long kilobytes = 0;
    size_t lineStart = 0;
    while (lineStart < meminfo.size())
    {
        size_t lineEnd = meminfo.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = meminfo.size();
        const std::string line = meminfo.substr(lineStart, lineEnd - lineStart);
        // Moved on before the continues below, so that a skipped line still advances the loop. For
        // a last line without a newline this lands past the end and stops it.
        lineStart = lineEnd + 1;
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = line.substr(0, colon);
        // The whole name has to match. "Active(anon)" and "Active(file)" are parts of "Active",
        // and a prefix match would count them twice.
        if (std::find(std::begin(kCounted), std::end(kCounted), name) == std::end(kCounted))
            continue;
        // strtoull skips the padding before the number and stops at the " kB" after it. Sums are
        // divided once at the end: 1000 kB and 1100 kB give 2 MB, where dividing each would give
        // 0.
        kilobytes += std::strtoull(line.c_str() + colon + 1, nullptr, 10);
    }
    return static_cast<int>(kilobytes / 1024ull);
}

int GetPhysicalMemoryMB()
{
    static const int megabytes = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        std::string meminfo;
        // sysconf answers -1 for a value it cannot give, and the file is read in that case alone.
        // If it cannot be opened, the text stays empty and the result is 0.
        if (pages <= 0 || pageSize <= 0)
        {
            std::ifstream file("/proc/meminfo");
            meminfo.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        return PhysicalMemoryMBFromSources(pages, pageSize, meminfo);
    }();
    return megabytes;
}

const std::string& GetDeviceName()
{
    static const std::string name = [] {
        // Zero-filled and passed one byte short, so the text is terminated even if the call does
        // not write a terminator itself.
        char host[256] = {};
        return gethostname(host, sizeof(host) - 1) == 0 ? std::string(host) : std::string();
    }();
    return name;
}

const std::string& GetSystemName()
{
    static const std::string name = HostSystem().sysname;
    return name;
}

const std::string& GetSystemVersion()
{
    static const std::string version = HostSystem().release;
    return version;
}

std::string GetOperatingSystem()
{
    return GetSystemName() + " " + GetSystemVersion();
}

std::string GetProcessorType()
{
    const char* machine = HostSystem().machine;
    return machine[0] != '\0' ? std::string(machine) : std::string("UNKNOWN");
}

namespace
{
std::string HexDigest(const void* bytes, size_t length)
{
    uint8_t digest[16];
    ComputeMD5(bytes, length, digest);
    std::string text;
    // Two digits and the terminator. "%02x" keeps the leading zero, so 0x0a becomes "0a" and the
    // digest is always 32 characters long.
    char pair[3];
    for (uint8_t byte : digest)
    {
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        text += pair;
    }
    return text;
}

// The first non-loopback interface with a hardware address that is not all zero.
bool FirstHardwareAddress(unsigned char address[6])
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next)
    {
        // An interface may be listed without an address. AF_PACKET entries are the ones that carry
        // the hardware address; the same interface's IP entries are passed over.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const sockaddr_ll* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        // Other link types have addresses of other lengths, and the caller's buffer holds exactly
        // six bytes.
        if (link->sll_halen != 6)
            continue;
        // Copied before it is judged, so after a false return the buffer may hold zeros or nothing
        // at all; callers must go by the return value.
        std::memcpy(address, link->sll_addr, 6);
        found = std::any_of(address, address + 6, [](unsigned char byte) { return byte != 0; });
    }
    freeifaddrs(list);
    return found;
}
}

std::string DeviceIdentifierFromHardwareAddress(const unsigned char address[6])
{
    // Six pairs, five colons and the terminator make 18. The digest covers the 17 visible
    // characters, so a change of case or separator here would change the identifier of every
    // device that uses it.
    char text[18];
    std::snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", address[0], address[1], address[2], address[3],
                  address[4], address[5]);
    return HexDigest(text, std::strlen(text));
}

// Versions compare by number, so "10.0" counts as later than "7.0", although it sorts before it as
// text. The result is empty when there is no usable address and both identifiers are empty.
std::string ChooseDeviceUniqueIdentifier(const std::string& systemVersion, const unsigned char* hardwareAddress,
                                         const std::string& vendorIdentifier, const std::string& advertisingIdentifier)
{
    // From 7.0 on the system hands out no hardware address, so the identifier is the vendor's.
    if (hardwareAddress != nullptr && CompareNumericVersions(systemVersion, "7.0") < 0)
        return DeviceIdentifierFromHardwareAddress(hardwareAddress);
    return !vendorIdentifier.empty() ? vendorIdentifier : advertisingIdentifier;
}

const std::string& GetDeviceUniqueIdentifier()
{
    // Kept for the life of the process, so ConfigureAdvertising has to run before the first call
    // to have any effect on it.
    static const std::string identifier = [] {
        unsigned char address[6];
        const bool hasAddress = FirstHardwareAddress(address);
        // The advertising identifier stands in only where the user allows tracking.
        return ChooseDeviceUniqueIdentifier(GetSystemVersion(), hasAddress ? address : nullptr, GetVendorIdentifier(),
                                            GetAdvertisingIdentifier());
    }();
    return identifier;
}

const std::string& GetVendorIdentifier()
{
    static const std::string identifier = [] {
        std::ifstream file("/etc/machine-id");
        std::string text;
        std::getline(file, text);
        // A missing file leaves the text empty, which fails the length test as well. Exactly 32
        // hex digits are needed for the fixed cuts below.
        if (text.size() != 32 || !std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            return std::string();
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Cut into groups of 8, 4, 4, 4 and 12: "0123456789abcdef0123456789abcdef" becomes
        // "01234567-89AB-CDEF-0123-456789ABCDEF".
        return text.substr(0, 8) + "-" + text.substr(8, 4) + "-" + text.substr(12, 4) + "-" + text.substr(16, 4) + "-" +
               text.substr(20);
    }();
    return identifier;
}

void ConfigureAdvertising(const std::string& identifier, bool trackingEnabled)
{
    Profile().advertisingIdentifier = identifier;
    // Tracking cannot be on without an identifier, so GetAdvertisingIdentifier returns a non-empty
    // text exactly when tracking is enabled.
    Profile().advertisingTracking = !identifier.empty() && trackingEnabled;
}

std::string GetAdvertisingIdentifier()
{
    return IsAdvertisingTrackingEnabled() ? Profile().advertisingIdentifier : std::string();
}

bool IsAdvertisingTrackingEnabled()
{
    return Profile().advertisingTracking;
}

bool IsVersionInRange(const std::string& version, const std::string& minimum, const std::string& maximum)
{
    // The upper bound is excluded: from "4.3" to "5.0" takes in "4.3" and "4.10" but not "5.0".
    // Equal bounds match nothing.
    return CompareNumericVersions(version, minimum) >= 0 && CompareNumericVersions(version, maximum) < 0;
}

bool IsSystemVersionInRange(const std::string& minimum, const std::string& maximum)
{
    return IsVersionInRange(GetSystemVersion(), minimum, maximum);
}

std::string GetDocumentsDirectory()
{
    return GetDocumentsPath();
}

std::string GetCachesDirectory()
{
    return GetCachesPath();
}

bool GetScreenCanDarken()
{
    return Profile().screenCanDarken;
}

void SetScreenCanDarken(bool canDarken)
{
    Profile().screenCanDarken = canDarken;
}

std::string GetCopyBuffer()
{
    return Profile().copyBuffer;
}

void SetCopyBuffer(const std::string& text)
{
    Profile().copyBuffer = text;
}

bool SetNoBackupFlag(const std::string& path)
{
    const unsigned char skipBackup = 1;
    // Flags of 0 create the attribute or replace it, so setting it a second time succeeds too.
    if (setxattr(path.c_str(), kNoBackupAttribute, &skipBackup, 1, 0) == 0)
        return true;
    ErrorString(FormatString("Could not set the no-backup attribute of %s: %s", path.c_str(), std::strerror(errno)));
    return false;
}

bool ResetNoBackupFlag(const std::string& path)
{
    // errno is looked at just after a failed call, where it is meaningful; ENODATA says that the
    // attribute was not there.
    if (removexattr(path.c_str(), kNoBackupAttribute) == 0 || errno == ENODATA)
        return true;
    ErrorString(FormatString("Could not remove the no-backup attribute of %s: %s", path.c_str(), std::strerror(errno)));
    return false;
}

// A local network wins over the carrier whatever the list order, so a "wwan" entry is just a
// provisional answer while the loop goes on. "wwan0" then "eth0", both up, gives 2; "wwan0" alone
// gives 1; loopback alone gives 0.
int ReachabilityFromInterfaces(const std::vector<NetworkInterfaceAddress>& addresses)
{
    int reachability = kNotReachable;
    for (const NetworkInterfaceAddress& address : addresses)
    {
        if (!address.up || address.loopback)
            continue;
        if (!StartsWith(address.name, "wwan"))
            return kReachableViaLocalAreaNetwork;
        reachability = kReachableViaCarrierDataNetwork;
    }
    return reachability;
}

int GetInternetReachability()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return kNotReachable;
    std::vector<NetworkInterfaceAddress> addresses;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        // Counting IP addresses alone leaves out an interface that has a link but no address. One
        // with both IPv4 and IPv6 is listed twice, which does not change the answer.
        if (entry->ifa_addr == nullptr || (entry->ifa_addr->sa_family != AF_INET && entry->ifa_addr->sa_family != AF_INET6))
            continue;
        const unsigned flags = entry->ifa_flags;
        // Up means enabled and running means that the link is operational; both are required. The
        // name is copied into a string here because the list is freed before the answer is worked
        // out.
        addresses.push_back({entry->ifa_name ? entry->ifa_name : "", (flags & IFF_UP) && (flags & IFF_RUNNING),
                             (flags & IFF_LOOPBACK) != 0});
    }
    freeifaddrs(list);
    return ReachabilityFromInterfaces(addresses);
}

void Vibrate()
{
    ++Profile().vibrations;
}

int GetVibrationCount()
{
    return Profile().vibrations;
}
