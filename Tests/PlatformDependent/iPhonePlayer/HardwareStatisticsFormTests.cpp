#include <gtest/gtest.h>

#include "PlatformDependent/iPhonePlayer/HardwareStatistics.h"
#include "Tests/Support/ProcessRun.h"

TEST(HardwareStatisticsForm, ValuesAreFormEncodedByteByByte)
{
    struct Case
    {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"640 x 960", "640+x+960"},
        {"com.korva.bowling", "com.korva.bowling"},
        {"com/korva", "com%2fkorva"},
        {"a@b&c;d:e<f>g=h?i\"j'k\\l!m#n%o+p", "a%40b%26c%3bd%3ae%3cf%3eg%3dh%3fi%22j%27k%5cl%21m%23n%25o%2bp"},
        {"tab\there\x7f\xc3\xa9", "tab%09here%7f%c3%a9"},
        {"~_-.()*", "~_-.()*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HardwareStatisticsFormEncode(c.text), c.encoded) << c.text;
}

TEST(HardwareStatisticsForm, TheDriverTextLeavesTheVersionOnlyFromPositionTwo)
{
    struct Case
    {
        const char* version;
        const char* driver;
        const char* cut;
    };
    const Case cases[] = {
        {"OpenGL ES 2.0 Mesa 22.3.6", "Mesa 22.3.6", "OpenGL ES 2.0"},
        {"OpenGL ES 2.0 ", "", "OpenGL ES 2.0 "},
        {"Mesa 22 OpenGL", "Mesa 22", "Mesa 22 OpenGL"},
        {" Mesa", "Mesa", " Mesa"},
        {"X Mesa", "Mesa", "X"},
        {"OpenGL ES 2.0 Mesa 22 (git)", "Mesa 22", "OpenGL ES 2.0 (git)"},
        {"OpenGL ES 2.0", "Apple", "OpenGL ES 2.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutDriverFromVersion(c.version, c.driver), c.cut) << c.version;
}

TEST(HardwareStatisticsForm, TheFormDecodesWithPythonAndCarriesTheSaltedDigest)
{
    HardwareStatisticsValues values;
    values.operatingSystem = "iPhone OS 6.1";
    values.processor = "armv7";
    values.rendererName = "PowerVR SGX 543";
    values.vendorName = "Imagination Technologies";
    values.versionText = "OpenGL ES 2.0";
    values.driverText = "IMGSGX543-73.16";
    values.processorCount = 2;
    values.memoryMB = 512;
    values.videoMemoryMB = 64;
    values.screenWidth = 640;
    values.screenHeight = 960;
    values.applicationIdentifier = "com.korva/bowling";
    values.deviceIdentifier = "0123456789abcdef";
    values.model = "iPhone4,1";
    values.engineVersion = "4.2.1f4";
    values.buildVersion = "1.6.0";
    const std::string form = BuildHardwareStatisticsForm(values, "KorvaHardwareStatisticsSalt-");
    const std::string script =
        "import hashlib, sys, urllib.parse\n"
        "pairs = urllib.parse.parse_qsl(sys.argv[1], keep_blank_values=True, strict_parsing=True)\n"
        "v = dict(pairs)\n"
        "covered = 'KorvaHardwareStatisticsSalt-' + v['uuid'] + v['os'] + v['cpu'] + v['gfxname'] + v['gfxvendor'] + v['gfxversion']\n"
        "print(','.join(k for k, _ in pairs))\n"
        "print(v['screen'] + '|' + v['appId'] + '|' + v['gfxvendor'])\n"
        "print(v['hash'] == hashlib.md5(covered.encode()).hexdigest())\n";
    const ProcessRun run = RunProcess("python3 -c \"" + script + "\" '" + form + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
              "os,cpu,gfxname,gfxvendor,gfxversion,gfxdriver,cpucount,ram,vram,screen,platform,flags,hash,appId,uuid,model,"
              "korva,build\n640 x 960|com.korva/bowling|Imagination Technologies\nTrue\n");
    EXPECT_NE(form.find("&screen=640+x+960&platform=8&flags=0&hash="), std::string::npos) << form;
    EXPECT_NE(form.find("&appId=com.korva%2fbowling&uuid=0123456789abcdef&model=iPhone4,1&korva=4.2.1f4&build=1.6.0"),
              std::string::npos)
        << form;
}
