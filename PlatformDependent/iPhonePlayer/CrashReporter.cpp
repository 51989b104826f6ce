/*
 * Reads the crash reports kept in one folder and turns them into text for the scripts. A request
 * by name passes the file-name test, then a size test, then ParseReport, which walks the bytes
 * with a bounds-checked reader, and last FormatReport. Outputs are assigned after every step has
 * succeeded, so a refused report leaves the caller's values alone. The one piece of shared state
 * is the folder override.
 */
#include "PlatformDependent/iPhonePlayer/CrashReporter.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// Empty stands for "no override". As a function-local static it is built on first use, so it can
// be set from another file's static initializer.
std::string& FolderOverride()
{
    static std::string folder;
    return folder;
}

// A name the scripts pass in must stay inside the folder.
bool IsPlainFileName(const std::string& id)
{
    // A zero byte is refused too, because the system calls would end the path there and act on a
    // different name than the one tested.
    return !id.empty() && id != "." && id != ".." && id.find('/') == std::string::npos && id.find('\0') == std::string::npos;
}

// Keeps a reference to the bytes, so the vector must outlive the reader and stay unchanged.
// m_Position never passes the vector's size, and the subtractions below rely on that.
class ByteReader
{
public:
    explicit ByteReader(const std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}

    bool Read(void* out, size_t count)
    {
        // Comparing with the bytes left cannot wrap, whereas m_Position + count could for a huge
        // count.
        if (count > m_Bytes.size() - m_Position)
            return false;
        std::memcpy(out, m_Bytes.data() + m_Position, count);
        m_Position += count;
        return true;
    }
    bool ReadUInt32(uint32_t& value)
    {
        uint8_t b[4];
        if (!Read(b, 4))
            return false;
        // Built byte by byte, so the result does not depend on the host's byte order: 01 02 00 00
        // gives 0x0201, or 513.
        value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool ReadInt64(int64_t& value)
    {
        uint32_t low, high;
        if (!ReadUInt32(low) || !ReadUInt32(high))
            return false;
        value = static_cast<int64_t>(uint64_t(low) | uint64_t(high) << 32);
        return true;
    }
    bool ReadText(std::string& text)
    {
        uint32_t length;
        // Both tests must come before the assign, which would otherwise read past the buffer on a
        // damaged length. After a failure the position may already be past the length field, so
        // the caller has to give up on the report.
        if (!ReadUInt32(length) || length > CrashReporter::kMaxTextBytes || length > m_Bytes.size() - m_Position)
            return false;
        text.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_Position), length);
        m_Position += length;
        return true;
    }
    bool AtEnd() const { return m_Position == m_Bytes.size(); }

private:
    const std::vector<uint8_t>& m_Bytes;
    size_t m_Position = 0;
};
}

namespace CrashReporter
{
std::string GetReportsFolder()
{
    return FolderOverride().empty() ? JoinPath(GetCachesPath(), "CrashReports") : FolderOverride();
}

void SetReportsFolder(const std::string& path)
{
    FolderOverride() = path;
}

std::vector<std::string> GetReports()
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overload a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(GetReportsFolder(), error))
    {
        if (entry.is_regular_file(error))
            names.push_back(entry.path().filename().string());
    }
    return names;
}

bool ParseReport(const std::vector<uint8_t>& bytes, CrashReportContents& report)
{
    ByteReader reader(bytes);
    char magic[4];
    uint32_t version = 0;
    uint32_t frameCount = 0;
    CrashReportContents parsed;
    // The order of the operands is the file's field order, since each read moves the reader on.
    // The frame limit has to hold before the resize below, or a damaged count could ask for
    // billions of strings.
    if (!reader.Read(magic, 4) || std::memcmp(magic, "KCRR", 4) != 0 || !reader.ReadUInt32(version) || version != 1 ||
        !reader.ReadInt64(parsed.secondsSinceEpoch) || !reader.ReadText(parsed.reason) || !reader.ReadUInt32(frameCount) ||
        frameCount > kMaxFrames)
        return false;
    parsed.frames.resize(frameCount);
    for (std::string& frame : parsed.frames)
    {
        if (!reader.ReadText(frame))
            return false;
    }
    // Bytes left over after the last frame make the whole report invalid.
    if (!reader.AtEnd())
        return false;
    report = std::move(parsed);
    return true;
}

std::string FormatReport(const CrashReportContents& report)
{
    std::string text = report.reason + "\n";
    for (const std::string& frame : report.frames)
        text += "  " + frame + "\n";
    return text;
}

bool GetReportData(const std::string& id, int64_t& secondsSinceEpoch, std::string& text)
{
    if (!IsPlainFileName(id))
        return false;
    const std::string path = JoinPath(GetReportsFolder(), id);
    std::error_code error;
    // The limit below is 1048576 × 4098 = 4297064448 bytes, just over what 32 bits hold, hence the
    // 64-bit product.
    const auto size = std::filesystem::file_size(path, error);
    // A report larger than every field at its limit is no report.
    if (error || size > uint64_t(kMaxTextBytes) * (kMaxFrames + 2))
    {
        ConsolePrintf("CrashReporter: failed to init crash report\n");
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CrashReportContents report;
    // A file that could not be opened has its fail bit set without end-of-file, so it is refused
    // here before parsing.
    if ((!file.good() && !file.eof()) || !ParseReport(bytes, report))
    {
        ConsolePrintf("CrashReporter: failed to init crash report\n");
        return false;
    }
    secondsSinceEpoch = report.secondsSinceEpoch;
    text = FormatReport(report);
    return true;
}

bool RemoveReport(const std::string& id)
{
    if (!IsPlainFileName(id))
        return false;
    std::error_code error;
    return std::filesystem::remove(JoinPath(GetReportsFolder(), id), error);
}
}
