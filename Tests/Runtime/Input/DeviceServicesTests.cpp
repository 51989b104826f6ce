#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include <sys/xattr.h>

#include "PlatformDependent/iPhonePlayer/DeviceInfo.h"
#include "PlatformDependent/iPhonePlayer/MD5.h"
#include "PlatformDependent/iPhonePlayer/MovieEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/MoviePlayback.h"
#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
std::string HexDigest(const std::string& text)
{
    uint8_t digest[16];
    EXPECT_TRUE(ComputeMD5(text.data(), text.size(), digest));
    std::string hex;
    for (uint8_t byte : digest)
    {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02x", byte);
        hex += pair;
    }
    return hex;
}
}

TEST(DeviceServicesTest, MD5OfTheStandardsTestSuite)
{
    struct Case { const char* text; const char* digest; };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexDigest(c.text), c.digest) << '"' << c.text << '"';
}

TEST(DeviceServicesTest, LanguageGenerationAndDensityTables)
{
    struct Language { const char* preferred; int code; };
    const Language languages[] = {{"pt-BR", 28}, {"PT", 28}, {"zh-Hans", 6}, {"hr", 31}, {"sr-Latn", 31},
                                  {"iw", 17},    {"en", 10}, {"x", 40},      {"", 40},   {"xx-YY", 40}};
    for (const Language& c : languages)
        EXPECT_EQ(LanguageCodeFromPreferredLanguage(c.preferred), c.code) << c.preferred;

    struct Model { const char* model; int generation; float dpiAtScale2; };
    const Model models[] = {
        {"iPhone1,1", 1, 320},  {"iPhone4,1", 11, 320}, {"iPhone9,1", 10001, 320}, {"iPod5,1", 14, 320},
        {"iPad2,1", 10, 260},   {"iPad2,5", 15, 334},   {"iPad3,3", 12, 260},      {"iPad3,4", 16, 260},
        {"iPad6,7", 10002, 260}, {"Pixel 7", 0, 320},
    };
    for (const Model& c : models)
    {
        EXPECT_EQ(DeviceGenerationFromModel(c.model), c.generation) << c.model;
        EXPECT_FLOAT_EQ(ScreenDPIForModel(c.model, c.generation, 2.0f), c.dpiAtScale2) << c.model;
    }
}

TEST(DeviceServicesTest, NoBackupAttribute)
{
    const TemporaryFolder folder("korva-no-backup");
    const std::filesystem::path path = folder.File("file");
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    const char attribute[] = "user.com.apple.MobileBackup";
    if (setxattr(path.c_str(), "user.korva.probe", "", 0, 0) != 0 && errno == ENOTSUP)
    {
        std::filesystem::remove(path);
        GTEST_SKIP() << "the temporary folder's file system keeps no user attributes";
    }

    ASSERT_TRUE(SetNoBackupFlag(path.string()));
    unsigned char value[4] = {};
    EXPECT_EQ(getxattr(path.c_str(), attribute, value, sizeof(value)), 1);
    EXPECT_EQ(value[0], 1);
    EXPECT_TRUE(ResetNoBackupFlag(path.string()));
    EXPECT_EQ(getxattr(path.c_str(), attribute, value, sizeof(value)), -1);
    EXPECT_TRUE(ResetNoBackupFlag(path.string())) << "already without the attribute";
    std::filesystem::remove(path);

    TestLogCapture log;
    EXPECT_FALSE(SetNoBackupFlag(path.string()));
    EXPECT_EQ(log.Count("Could not set the no-backup attribute"), 1);
}

TEST(DeviceServicesTest, ReachabilityFromTheHostsInterfaces)
{
    struct Case
    {
        std::vector<NetworkInterfaceAddress> addresses;
        int expected;
    };
    const Case cases[] = {
        {{}, kNotReachable},
        {{{"lo", true, true}}, kNotReachable},
        {{{"lo", true, true}, {"eth0", false, false}}, kNotReachable},
        {{{"lo", true, true}, {"eth0", true, false}}, kReachableViaLocalAreaNetwork},
        {{{"wwan0", true, false}}, kReachableViaCarrierDataNetwork},
        {{{"wwan0", true, false}, {"wlan0", true, false}}, kReachableViaLocalAreaNetwork},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ReachabilityFromInterfaces(cases[i].addresses), cases[i].expected) << "case " << i;
}

// The page counts first; without them the free, active, inactive and wired amounts, here the
// lines of a /proc/meminfo text (kB), others ignored.
TEST(DeviceServicesTest, PhysicalMemoryFromThePagesElseFromTheMemoryStatistics)
{
    const std::string meminfo = "MemTotal:       16384000 kB\n"
                                "MemFree:         1048576 kB\n"
                                "MemAvailable:    9999999 kB\n"
                                "Active:           524288 kB\n"
                                "Inactive:         262144 kB\n"
                                "Active(anon):     111111 kB\n"
                                "Unevictable:      262144 kB\n";
    struct Case { long pages; long pageSize; const char* meminfo; int megabytes; };
    const Case cases[] = {
        {4194304, 4096, "", 16384},             // 16 GiB of 4 KiB pages
        {4194304, 4096, meminfo.c_str(), 16384}, // the pages win
        {-1, 4096, meminfo.c_str(), 2048},       // (1048576 + 524288 + 262144 + 262144) / 1024
        {0, 0, meminfo.c_str(), 2048},
        {-1, -1, "", 0},
        {-1, -1, "MemFree: 2048 kB", 2},         // a last line without its newline
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhysicalMemoryMBFromSources(c.pages, c.pageSize, c.meminfo), c.megabytes) << c.pages << " " << c.meminfo;
    EXPECT_GT(GetPhysicalMemoryMB(), 0);
}

TEST(DeviceServicesTest, VibrationsAreCounted)
{
    const int before = GetVibrationCount();
    Vibrate();
    Vibrate();
    EXPECT_EQ(GetVibrationCount(), before + 2);
}

TEST(DeviceServicesTest, VersionRangesCompareNumberByNumber)
{
    struct Case
    {
        const char* version;
        const char* minimum;
        const char* maximum;
        bool inRange;
    };
    const Case cases[] = {
        {"4.3", "4.0", "5.0", true},   {"4.10", "4.9", "5.0", true},  {"5.0", "4.0", "5.0", false},
        {"5", "5.0", "6.0", true},     {"4.2.1", "4.3", "9.0", false}, {"6.1.0-18-amd64", "5.0", "7.0", true},
        {"7.0.1", "7.0", "7.0.1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVersionInRange(c.version, c.minimum, c.maximum), c.inRange)
            << c.version << " in [" << c.minimum << ", " << c.maximum << ")";
}

namespace
{
// The first non-loopback interface with a hardware address, in interface-index order (the
// order of the host's interface list), from the kernel's own folder.
std::string FirstInterfaceAddressFromSysfs()
{
    std::vector<std::pair<int, std::string>> interfaces;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", error))
    {
        std::ifstream indexFile(entry.path() / "ifindex"), typeFile(entry.path() / "type"),
            addressFile(entry.path() / "address");
        int index = 0, type = 0;
        std::string address;
        // Type 772 is the loopback device.
        if (indexFile >> index && typeFile >> type && std::getline(addressFile, address) && type != 772 &&
            address.size() == 17 && address != "00:00:00:00:00:00")
            interfaces.emplace_back(index, address);
    }
    std::sort(interfaces.begin(), interfaces.end());
    if (interfaces.empty())
        return "";
    std::string text = interfaces.front().second;
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Md5sumOf(const std::string& text)
{
    return RunProcessOutput("printf '%s' '" + text + "' | md5sum").substr(0, 32);
}
}

TEST(DeviceServicesTest, TheDeviceIdentifierIsTheMd5OfTheFirstInterfacesAddressBeforeSystemSeven)
{
    // The host kernel's release stands for the system version here.
    std::ifstream releaseFile("/proc/sys/kernel/osrelease");
    std::string release;
    std::getline(releaseFile, release);
    const int major = std::atoi(release.c_str());
    const std::string address = FirstInterfaceAddressFromSysfs();
    const std::string fallback = !GetVendorIdentifier().empty() ? GetVendorIdentifier() : GetAdvertisingIdentifier();
    if (address.empty() || major >= 7)
        EXPECT_EQ(GetDeviceUniqueIdentifier(), fallback) << release << " " << address;
    else
        EXPECT_EQ(GetDeviceUniqueIdentifier(), Md5sumOf(address)) << address;
    const unsigned char known[6] = {0x02, 0x42, 0xac, 0x11, 0x00, 0x02};
    EXPECT_EQ(DeviceIdentifierFromHardwareAddress(known), Md5sumOf("02:42:AC:11:00:02"));
}

TEST(DeviceServicesTest, FromSystemSevenOnTheIdentifierIsTheVendorsThenTheAdvertisingOne)
{
    const unsigned char address[6] = {0x02, 0x42, 0xac, 0x11, 0x00, 0x02};
    const std::string digest = Md5sumOf("02:42:AC:11:00:02");
    const std::string vendor = "0F5C7B0E-1D2A-4C3B-9E8F-7A6B5C4D3E2F";
    const std::string advertising = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
    struct Case
    {
        const char* version;
        bool hasAddress;
        const char* vendor;
        const std::string& expected;
    };
    const Case cases[] = {
        {"6.1", true, vendor.c_str(), digest},
        {"6.9.9", true, "", digest},
        {"7.0", true, vendor.c_str(), vendor},
        {"10.2", true, vendor.c_str(), vendor},
        {"7.3.0-generic", true, "", advertising},
        {"6.1", false, vendor.c_str(), vendor},
        {"6.1", false, "", advertising},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDeviceUniqueIdentifier(c.version, c.hasAddress ? address : nullptr, c.vendor, advertising), c.expected)
            << c.version << " " << c.hasAddress << " " << c.vendor;
}

TEST(DeviceServicesTest, TheVendorIdentifierIsTheMachineIdentityAsAUuid)
{
    std::ifstream file("/etc/machine-id");
    std::string machine;
    if (!std::getline(file, machine) || machine.size() != 32)
    {
        EXPECT_EQ(GetVendorIdentifier(), "");
        return;
    }
    std::string expected = machine.substr(0, 8) + "-" + machine.substr(8, 4) + "-" + machine.substr(12, 4) + "-" +
                           machine.substr(16, 4) + "-" + machine.substr(20);
    for (char& c : expected)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(GetVendorIdentifier(), expected);
}

TEST(DeviceServicesTest, TheAdvertisingIdentifierFollowsTheTrackingFlag)
{
    const char identifier[] = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    EXPECT_EQ(GetAdvertisingIdentifier(), "") << "no advertising support";
    EXPECT_FALSE(IsAdvertisingTrackingEnabled());
    ConfigureAdvertising(identifier, false);
    EXPECT_EQ(GetAdvertisingIdentifier(), "") << "the user limits tracking";
    EXPECT_FALSE(IsAdvertisingTrackingEnabled());
    ConfigureAdvertising(identifier, true);
    EXPECT_EQ(GetAdvertisingIdentifier(), identifier);
    EXPECT_TRUE(IsAdvertisingTrackingEnabled());
    ConfigureAdvertising("", true);
    EXPECT_EQ(GetAdvertisingIdentifier(), "");
    EXPECT_FALSE(IsAdvertisingTrackingEnabled()) << "no tracking without advertising support";
    ConfigureAdvertising("", false);
}

TEST(DeviceServicesTest, MovieBackgroundBytes)
{
    const ColorRGBA32 bytes = MovieBackgroundColor(ColorRGBAf(1.5f, -0.2f, 0.5f, 1.0f));
    EXPECT_EQ(bytes.r, 255);
    EXPECT_EQ(bytes.g, 0);
    EXPECT_EQ(bytes.b, 128);
    EXPECT_EQ(bytes.a, 255);
    EXPECT_EQ(MovieBackgroundColor(ColorRGBAf(NAN, 0.25f, 1.0f, 0.0f)).r, 0);
    EXPECT_EQ(MovieBackgroundColor(ColorRGBAf(NAN, 0.25f, 1.0f, 0.0f)).g, 64);
    EXPECT_FALSE(PlayFullScreenMovie("", bytes, 0, 1));
    EXPECT_FALSE(PlayFullScreenMovie("intro.mp4", bytes, 0, 1)) << "no shell has installed movie playback";
}

namespace
{
// What the shell is asked to play, through a table standing in for the shell's.
struct MovieRequest
{
    std::string location;
    bool isURL;
    float color[4];
    int controlStyle, scalingMode;
    bool cancelOnTouch;
};
std::vector<MovieRequest> gMovieRequests;
bool gMovieIsPlaying = false;
bool gMovieStarts = true;
}

TEST(DeviceServicesTest, MoviesGoToTheShellWithTheirURLControlStyleAndAnswerWhetherTheyStarted)
{
    static const MovieHooks hooks{
        [](const char* location, bool isURL, const float* color, int controlStyle, int scalingMode, bool cancelOnTouch) {
            gMovieRequests.push_back(MovieRequest{location, isURL, {color[0], color[1], color[2], color[3]}, controlStyle,
                                                  scalingMode, cancelOnTouch});
            return gMovieStarts;
        },
        [] {}, [] { return gMovieIsPlaying; }};
    SetMovieHooks(&hooks);
    gMovieRequests.clear();
    struct Case
    {
        const char* path;
        int controlMode;
        const char* location;
        bool isURL;
        int style;
    } cases[] = {
        {"intro.mp4", 0, "Data/Raw/intro.mp4", false, 2},
        {"/movies/intro.mp4", 1, "/movies/intro.mp4", false, 1},
        {"http://127.0.0.1:8/intro.mp4", 2, "http://127.0.0.1:8/intro.mp4", true, 0},
        {"Clips/a b.mov", 3, "Data/Raw/Clips/a b.mov", false, 0},
    };
    const ColorRGBA32 background = MovieBackgroundColor(ColorRGBAf(1.0f, 0.0f, 0.2f, 1.0f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        gMovieRequests.clear();
        EXPECT_TRUE(PlayFullScreenMovie(c.path, background, c.controlMode, 3));
        ASSERT_EQ(gMovieRequests.size(), 1u);
        EXPECT_EQ(gMovieRequests[0].location, c.location);
        EXPECT_EQ(gMovieRequests[0].isURL, c.isURL);
        EXPECT_EQ(gMovieRequests[0].controlStyle, c.style);
        EXPECT_EQ(gMovieRequests[0].scalingMode, 3);
        EXPECT_EQ(gMovieRequests[0].cancelOnTouch, c.controlMode == 2);
        EXPECT_FLOAT_EQ(gMovieRequests[0].color[0], 1.0f);
        EXPECT_FLOAT_EQ(gMovieRequests[0].color[2], 51.0f / 255.0f);
    }
    gMovieRequests.clear();
    gMovieIsPlaying = true;
    EXPECT_FALSE(PlayFullScreenMovie("intro.mp4", background, 0, 1)) << "dropped while a movie plays";
    gMovieIsPlaying = false;
    gMovieStarts = false;
    EXPECT_FALSE(PlayFullScreenMovie("missing.mp4", background, 0, 1)) << "the shell's answer is the truth";
    EXPECT_EQ(gMovieRequests.size(), 1u);
    gMovieStarts = true;
    SetMovieHooks(nullptr);
}
