#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "PlatformDependent/iPhonePlayer/CrashReporter.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// "KCRR", version 1, 1700000000 s, reason "SIGSEGV", two frames "main" and "Run", written out
// by hand.
const std::vector<uint8_t> kReport = {
    'K', 'C', 'R', 'R', 0x01, 0x00, 0x00, 0x00, 0x00, 0xF1, 0x53, 0x65, 0x00, 0x00, 0x00, 0x00,
    0x07, 0x00, 0x00, 0x00, 'S', 'I', 'G', 'S', 'E', 'G', 'V', 0x02, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 'm', 'a', 'i', 'n', 0x03, 0x00, 0x00, 0x00, 'R', 'u', 'n'};
}

TEST(CrashReporter, AReportWrittenByHandParsesAndFormats)
{
    CrashReportContents report;
    ASSERT_TRUE(CrashReporter::ParseReport(kReport, report));
    EXPECT_EQ(report.secondsSinceEpoch, 1700000000);
    EXPECT_EQ(report.reason, "SIGSEGV");
    EXPECT_EQ(CrashReporter::FormatReport(report), "SIGSEGV\n  main\n  Run\n");
}

TEST(CrashReporter, EveryCutAndEveryOversizedLengthIsRefused)
{
    CrashReportContents report;
    for (size_t size = 0; size < kReport.size(); ++size)
        EXPECT_FALSE(CrashReporter::ParseReport(std::vector<uint8_t>(kReport.begin(), kReport.begin() + size), report)) << size;
    std::vector<uint8_t> trailing = kReport;
    trailing.push_back(0);
    EXPECT_FALSE(CrashReporter::ParseReport(trailing, report));
    struct Case { size_t offset; uint8_t byte; };
    const Case cases[] = {{0, 'X'}, {4, 2}, {19, 0x80}, {30, 0x40}, {34, 0xFF}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> damaged = kReport;
        damaged[c.offset] = c.byte;
        EXPECT_FALSE(CrashReporter::ParseReport(damaged, report)) << c.offset;
    }
}

TEST(CrashReporter, NamesOutsideTheFolderAreRefused)
{
    const TemporaryFolder temporary("korva-crash-names");
    const std::filesystem::path folder = temporary.Path();
    std::filesystem::create_directories(folder / "inner");
    std::ofstream(folder / "outside").put('x');
    CrashReporter::SetReportsFolder((folder / "inner").string());
    int64_t seconds = -1;
    std::string text = "unchanged";
    EXPECT_FALSE(CrashReporter::GetReportData("../outside", seconds, text));
    EXPECT_FALSE(CrashReporter::RemoveReport("../outside"));
    EXPECT_FALSE(CrashReporter::RemoveReport(".."));
    EXPECT_TRUE(std::filesystem::exists(folder / "outside"));
    EXPECT_EQ(seconds, -1);
    EXPECT_EQ(text, "unchanged");
    std::ofstream(folder / "inner" / "report", std::ios::binary).write(reinterpret_cast<const char*>(kReport.data()), kReport.size());
    EXPECT_EQ(CrashReporter::GetReports(), std::vector<std::string>{"report"});
    EXPECT_TRUE(CrashReporter::GetReportData("report", seconds, text));
    EXPECT_EQ(seconds, 1700000000);
    EXPECT_TRUE(CrashReporter::RemoveReport("report"));
    EXPECT_FALSE(CrashReporter::RemoveReport("report"));
    CrashReporter::SetReportsFolder("");
}
