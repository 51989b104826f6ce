#pragma once
// Crash reports kept on the device: one file per report in the "CrashReports" folder of the
// caches directory, in the engine's own format (little-endian):
//   "KCRR", uint32 version 1, int64 seconds since 1970-01-01 (0: unknown),
//   uint32 length + UTF-8 reason, uint32 frame count, then per frame uint32 length + UTF-8 text.
// Every length is checked against the bytes left and the limits below before it is used.
#include <cstdint>
#include <string>
#include <vector>

struct CrashReportContents
{
    int64_t secondsSinceEpoch = 0;
    std::string reason;
    std::vector<std::string> frames;
};

namespace CrashReporter
{
constexpr uint32_t kMaxTextBytes = 1u << 20;
constexpr uint32_t kMaxFrames = 4096;

// The reports folder; an empty path returns to the default (tests point it elsewhere).
std::string GetReportsFolder();
void SetReportsFolder(const std::string& path);
// The names of the folder's files, in the order the file system lists them.
std::vector<std::string> GetReports();
// False (nothing written to the outputs) when the report is missing, is not a plain file name
// or cannot be parsed. The text is the report's standard text form.
bool GetReportData(const std::string& id, int64_t& secondsSinceEpoch, std::string& text);
// Deletes the report's file; false when it is gone or the name is not a plain file name.
bool RemoveReport(const std::string& id);

// Parses a report file's bytes.
bool ParseReport(const std::vector<uint8_t>& bytes, CrashReportContents& report);
// The text form: the reason, then one indented line per frame.
std::string FormatReport(const CrashReportContents& report);
}
