#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "PlatformDependent/CommonWebPlugin/KorvaWebStream.h"
#include "PlatformDependent/CommonWebPlugin/StreamHashes.h"
#include "Runtime/Utilities/File.h"
#include "Tests/PlatformDependent/CommonWebPlugin/WebStreamTestSupport.h"
#include "Tests/Support/TestLogCapture.h"
#include "tools/WebStreamWriter/WebStreamWriter.h"

namespace
{
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void PutString(std::vector<uint8_t>& out, const char* text)
{
    out.insert(out.end(), text, text + std::strlen(text) + 1);
}

// A header laid out by hand: signature, version, two texts, unused, size, levels, table, sizes.
struct HandHeader
{
    std::vector<uint8_t> bytes;
    std::vector<size_t> fieldEnds;  // offset after each field
};

HandHeader MakeHeader(const char* signature, uint32_t version, uint32_t levelsBefore,
                      const std::vector<std::pair<uint32_t, uint32_t>>& levels)
{
    HandHeader header;
    auto mark = [&] { header.fieldEnds.push_back(header.bytes.size()); };
    PutString(header.bytes, signature);
    mark();
    PutU32(header.bytes, version);
    mark();
    PutString(header.bytes, "3.x.x");
    mark();
    PutString(header.bytes, "4.2.1f4");
    mark();
    PutU32(header.bytes, 0);
    mark();
    const size_t sizeOffset = header.bytes.size();
    PutU32(header.bytes, 0);
    mark();
    PutU32(header.bytes, levelsBefore);
    mark();
    PutU32(header.bytes, static_cast<uint32_t>(levels.size()));
    mark();
    for (const auto& [payloadEnd, decompressedEnd] : levels)
    {
        PutU32(header.bytes, payloadEnd);
        mark();
        PutU32(header.bytes, decompressedEnd);
        mark();
    }
    if (version >= 2)
    {
        PutU32(header.bytes, 1000);
        mark();
    }
    if (version >= 3)
    {
        PutU32(header.bytes, 0);
        mark();
    }
    const uint32_t size = static_cast<uint32_t>(header.bytes.size());
    for (int i = 0; i < 4; ++i)
        header.bytes[sizeOffset + i] = uint8_t(size >> (24 - 8 * i));
    return header;
}

WebStreamHeaderResult Parse(const std::vector<uint8_t>& bytes, size_t count, WebStreamHeader& header)
{
    return ParseWebStreamHeader(header, bytes.data(), bytes.data() + count);
}

// A stream fed with all bytes at once, run until done.
struct StreamRun
{
    KorvaWebStream* stream = nullptr;
    bool done = false;
    ~StreamRun()
    {
        if (stream != nullptr)
            stream->Release();
    }
};

void RunStream(StreamRun& run, const std::vector<uint8_t>& bytes, uint32_t crc, size_t pieceSize = 0)
{
    run.stream = new KorvaWebStream("", 0, crc);
    run.stream->Retain();
    if (pieceSize == 0)
        pieceSize = bytes.size();
    for (size_t offset = 0; offset < bytes.size(); offset += pieceSize)
    {
        const size_t count = std::min(pieceSize, bytes.size() - offset);
        run.stream->FeedDownloadedData(bytes.data() + offset, count, offset + count == bytes.size());
    }
    if (bytes.empty())
        run.stream->FeedDownloadedData(nullptr, 0, true);
    run.done = WaitUntil([&] { return run.stream->IsDone(); }, [&] { run.stream->UpdateMainThread(); });
}

void ExpectPythonMembers(KorvaWebStream& stream)
{
    ASSERT_NE(stream.GetFileStream(), nullptr);
    for (int k = 0; k < 3; ++k)
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(stream.GetFileStream()->ReadFile(kPythonFixtureNames[k], bytes)) << kPythonFixtureNames[k];
        EXPECT_EQ(bytes, PythonFixtureMember(k, kPythonFixtureSizes[k])) << kPythonFixtureNames[k];
    }
}

uint32_t ExpectedFixtureCrc(const std::string& folder)
{
    const std::vector<uint8_t> text = ReadWholeFile(folder + "/expected_crc.txt");
    return static_cast<uint32_t>(std::stoul(std::string(text.begin(), text.end()), nullptr, 16));
}

class PythonFixtureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = MakePythonFixtures();
        ASSERT_FALSE(folder.empty()) << "the Python fixture writer failed";
    }
    void TearDown() override
    {
        if (!folder.empty())
            DeleteRecursive(folder);
    }
    std::string folder;
};
}

TEST(StreamHashes, StandardVectors)
{
    const char* check = "123456789";
    EXPECT_EQ(~Crc32Update(0xFFFFFFFFu, check, 9), 0xCBF43926u);
    // Split updates give the same result.
    EXPECT_EQ(~Crc32Update(Crc32Update(0xFFFFFFFFu, check, 4), check + 4, 5), 0xCBF43926u);
    EXPECT_EQ(Sha1HexString("abc", 3), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1HexString("", 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(WebStreamHeader, CompleteHeadersParse)
{
    for (uint32_t version : {1u, 2u, 3u})
    {
        const HandHeader hand = MakeHeader("KorvaWeb", version, 1, {{10, 20}, {30, 40}});
        WebStreamHeader header;
        ASSERT_EQ(Parse(hand.bytes, hand.bytes.size(), header), kWebStreamHeaderParsed) << version;
        EXPECT_TRUE(header.valid);
        EXPECT_TRUE(header.compressed);
        EXPECT_EQ(header.fileVersion, version);
        EXPECT_EQ(header.secondVersionText, "4.2.1f4");
        EXPECT_EQ(header.headerSize, hand.bytes.size());
        EXPECT_EQ(header.levelsBeforeStreaming, 1u);
        ASSERT_EQ(header.levels.size(), 2u);
        EXPECT_EQ(header.levels[1], std::make_pair(30u, 40u));
        EXPECT_EQ(header.completeFileSize, version >= 2 ? 1000u : 0u);
    }
    // Version 3 carries four bytes more than version 2.
    EXPECT_EQ(MakeHeader("KorvaRaw", 3, 0, {{1, 1}}).bytes.size(), MakeHeader("KorvaRaw", 2, 0, {{1, 1}}).bytes.size() + 4);
    WebStreamHeader raw;
    const HandHeader rawHeader = MakeHeader("KorvaRaw", 2, 0, {{1, 1}});
    ASSERT_EQ(Parse(rawHeader.bytes, rawHeader.bytes.size(), raw), kWebStreamHeaderParsed);
    EXPECT_FALSE(raw.compressed);
}

TEST(WebStreamHeader, CutAtEveryFieldNeedsMoreBytes)
{
    const HandHeader hand = MakeHeader("KorvaWeb", 3, 1, {{10, 20}, {30, 40}});
    WebStreamHeader header;
    // Inside the signature (no zero byte yet) and at every field boundary but the last.
    EXPECT_EQ(Parse(hand.bytes, 0, header), kWebStreamHeaderNeedsMoreBytes);
    EXPECT_EQ(Parse(hand.bytes, 4, header), kWebStreamHeaderNeedsMoreBytes);
    for (size_t i = 0; i + 1 < hand.fieldEnds.size(); ++i)
        EXPECT_EQ(Parse(hand.bytes, hand.fieldEnds[i], header), kWebStreamHeaderNeedsMoreBytes) << "cut at " << hand.fieldEnds[i];
    // One byte short of the header size, though the level table is already there.
    EXPECT_EQ(Parse(hand.bytes, hand.bytes.size() - 1, header), kWebStreamHeaderNeedsMoreBytes);
}

TEST(WebStreamHeader, InvalidHeaders)
{
    WebStreamHeader header;
    const std::vector<uint8_t> other = {'K', 'o', 'r', 'v', 'a', 'Z', 'i', 'p', 0};
    EXPECT_EQ(Parse(other, other.size(), header), kWebStreamHeaderInvalid);
    const std::vector<uint8_t> text = {'<', 'h', 't', 'm', 'l', '>', 0, 1};
    EXPECT_EQ(Parse(text, text.size(), header), kWebStreamHeaderInvalid);
    const HandHeader tooMany = MakeHeader("KorvaWeb", 3, 3, {{10, 20}, {30, 40}});
    EXPECT_EQ(Parse(tooMany.bytes, tooMany.bytes.size(), header), kWebStreamHeaderInvalid);
}

TEST(WebStreamHeader, PrefixesThatCanStillBeginASignature)
{
    const struct
    {
        std::string bytes;
        bool canBegin;
    } cases[] = {
        {"", true},
        {"Kor", true},
        {"KorvaWeb", true},
        {std::string("KorvaWeb\0\0\0", 11), true},
        {std::string("KorvaRaw\0", 9), true},
        {"KorvaWebX", false},
        {std::string("KorvaWe\0", 8), false},
        {"Korvb", false},
        {"{\"id\":1}", false},
    };
    for (const auto& c : cases)
    {
        const uint8_t* begin = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(CanBeginWebStreamSignature(begin, begin + c.bytes.size()), c.canBegin) << c.bytes;
    }
}

TEST_F(PythonFixtureTest, IndependentlyWrittenFilesLoad)
{
    const uint32_t crc = ExpectedFixtureCrc(folder);
    for (const char* file : {"python_korvaweb.bin", "python_korvaraw.bin"})
    {
        const std::vector<uint8_t> bytes = ReadWholeFile(folder + "/" + file);
        for (size_t piece : {size_t(0), size_t(4096), size_t(131072)})
        {
            StreamRun run;
            RunStream(run, bytes, crc, piece);
            ASSERT_TRUE(run.done) << file;
            EXPECT_FALSE(run.stream->HasFailed()) << file << ": " << run.stream->GetError();
            EXPECT_TRUE(run.stream->AllLevelsReady()) << file;
            // Done means the levels before streaming are ready; the rest follow on later updates.
            const int levels = static_cast<int>(run.stream->GetHeader().levels.size());
            EXPECT_TRUE(WaitUntil([&] { return run.stream->GetLevelsComplete() == levels || run.stream->HasFailed(); },
                                  [&] { run.stream->UpdateMainThread(); }))
                << file;
            EXPECT_EQ(run.stream->GetLevelsComplete(), levels) << file;
            EXPECT_FLOAT_EQ(run.stream->GetProgress(), 1.0f);
            for (int level = 0; level < run.stream->GetLevelsComplete(); ++level)
                EXPECT_FLOAT_EQ(run.stream->GetProgressForLevel(level), 1.0f);
            ExpectPythonMembers(*run.stream);
        }
    }
}

TEST_F(PythonFixtureTest, WrongCrcFails)
{
    const uint32_t crc = ExpectedFixtureCrc(folder);
    for (const char* file : {"python_korvaweb.bin", "python_korvaraw.bin"})
    {
        StreamRun run;
        RunStream(run, ReadWholeFile(folder + "/" + file), crc ^ 1);
        ASSERT_TRUE(run.done);
        EXPECT_TRUE(run.stream->HasFailed());
        char expected[128];
        std::snprintf(expected, sizeof expected, "CRC Mismatch. Expected %lx, got %lx. Will not load AssetBundle",
                      static_cast<unsigned long>(crc ^ 1), static_cast<unsigned long>(crc));
        EXPECT_EQ(run.stream->GetError(), expected) << file;
    }
}

TEST_F(PythonFixtureTest, ALevelGetsReadyBeforeTheRest)
{
    // The raw fixture's first level ends after the first member; feed only that far.
    const std::vector<uint8_t> bytes = ReadWholeFile(folder + "/python_korvaraw.bin");
    KorvaWebStream* stream = new KorvaWebStream("", 0, 0);
    stream->Retain();
    WebStreamHeader header;
    ASSERT_EQ(ParseWebStreamHeader(header, bytes.data(), bytes.data() + bytes.size()), kWebStreamHeaderParsed);
    // Only whole blocks reach the reader before the end: one block holds the first level only.
    ASSERT_LT(header.levels[0].second + header.headerSize, KorvaWebStream::kBlockSize);
    ASSERT_GT(header.levels[1].second + header.headerSize, KorvaWebStream::kBlockSize);
    stream->FeedDownloadedData(bytes.data(), KorvaWebStream::kBlockSize, false);
    EXPECT_TRUE(WaitUntil([&] { return stream->GetLevelsComplete() >= 1; }, [&] { stream->UpdateMainThread(); }));
    EXPECT_TRUE(stream->AllLevelsReady());
    EXPECT_TRUE(stream->IsDone());  // no CRC expected: the streaming level is enough
    EXPECT_FLOAT_EQ(stream->GetProgressForLevel(0), 1.0f);
    const float secondLevel = stream->GetProgressForLevel(1);
    EXPECT_GT(secondLevel, 0.0f);
    EXPECT_LT(secondLevel, 1.0f);
    {
        TestLogCapture log;
        EXPECT_EQ(stream->GetProgressForLevel(7), 0.0f);
        EXPECT_TRUE(log.Contains("GetProgressForLevel level index is out of range"));
    }
    // Releasing while data is missing stops the reader.
    stream->Release();
}

TEST(WebStream, OurWriterRoundTripsAndBothKindsLoad)
{
    std::vector<WebStreamFile> files = {{"first", std::vector<uint8_t>(200000, 7)}, {"second", {1, 2, 3}}, {"empty", {}}};
    for (bool compressed : {true, false})
    {
        WebStreamWriteOptions options;
        options.compressed = compressed;
        options.levelLastFiles = {0, 2};
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(WriteWebStream(files, options, bytes, error)) << error;
        StreamRun run;
        RunStream(run, bytes, WebStreamFilesCrc(files), 50000);
        ASSERT_TRUE(run.done);
        EXPECT_FALSE(run.stream->HasFailed()) << run.stream->GetError();
        for (const WebStreamFile& file : files)
        {
            std::vector<uint8_t> read;
            EXPECT_TRUE(run.stream->GetFileStream()->ReadFile(file.name, read)) << file.name;
            EXPECT_EQ(read, file.data) << file.name;
        }
    }
}

TEST(WebStream, BrokenFilesFailWithTheirErrors)
{
    std::vector<WebStreamFile> files = {{"a", std::vector<uint8_t>(1000, 1)}};
    WebStreamWriteOptions options;
    std::vector<uint8_t> web;
    std::string error;
    ASSERT_TRUE(WriteWebStream(files, options, web, error));
    WebStreamHeader header;
    ASSERT_EQ(ParseWebStreamHeader(header, web.data(), web.data() + web.size()), kWebStreamHeaderParsed);
    const size_t payload = header.headerSize;

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    std::vector<Case> cases;
    cases.push_back({"not a web file", {'x', 'y', 0, 1, 2, 3}, "Invalid Korva Web File (Can't parse header)."});
    {
        std::vector<uint8_t> shortLzma(web.begin(), web.begin() + payload + 12);
        cases.push_back({"twelve LZMA header bytes", shortLzma,
                         "Invalid Korva Web File (LZMA header to short, got 12, needed 13)."});
    }
    {
        std::vector<uint8_t> badProperties = web;
        badProperties[payload] = 0xFF;  // lc/lp/pb above 224
        char text[160];
        std::snprintf(text, sizeof text,
                      "Invalid Korva Web File (Couldn't Decode LZMA Header, Error 4, props: ff%02x%02x%02x%02x)",
                      web[payload + 1], web[payload + 2], web[payload + 3], web[payload + 4]);
        cases.push_back({"bad LZMA properties", badProperties, text});
    }
    {
        std::vector<uint8_t> hugeSize = web;
        hugeSize[payload + 5] = 0xFF;
        hugeSize[payload + 6] = 0xFF;
        hugeSize[payload + 7] = 0xFF;
        hugeSize[payload + 8] = 0xFF;
        cases.push_back({"declared size over the limit", hugeSize,
                         "Invalid Korva Web File (uncompressed size of 4294967295 bytes is over the limit of 1073741824)."});
    }
    {
        std::vector<uint8_t> hugeDictionary = web;
        hugeDictionary[payload + 1] = 0;
        hugeDictionary[payload + 2] = 0;
        hugeDictionary[payload + 3] = 0;
        hugeDictionary[payload + 4] = 0xF0;  // 4026531840 bytes
        cases.push_back({"dictionary over the limit", hugeDictionary,
                         "Invalid Korva Web File (LZMA dictionary of 4026531840 bytes is over the limit of 268435456)."});
    }
    {
        std::vector<uint8_t> cut(web.begin(), web.end() - 20);
        cases.push_back({"payload cut short", cut, "Bad file length."});
    }
    for (const Case& c : cases)
    {
        StreamRun run;
        RunStream(run, c.bytes, 0);
        ASSERT_TRUE(run.done) << c.name;
        EXPECT_TRUE(run.stream->HasFailed()) << c.name;
        EXPECT_EQ(run.stream->GetError(), c.error) << c.name;
    }
}

TEST(WebStream, DirectoriesWithEntriesOutsideTheDataOrANameTwiceAreRefused)
{
    struct Entry
    {
        const char* name;
        uint32_t offset;
        uint32_t size;
    };
    struct Case
    {
        const char* what;
        std::vector<Entry> entries;
    };
    const uint32_t data = 4 + 2 + 8 + 2 + 8;  // past a two-entry directory of one-letter names
    const Case cases[] = {
        {"offset + size wraps in 32 bits", {{"f", data, 0xFFFFFFF0u}, {"g", data, 1}}},
        {"one name twice, at other sizes", {{"f", data, 4}, {"f", data + 4, 8}}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> payload;
        PutU32(payload, uint32_t(c.entries.size()));
        for (const Entry& entry : c.entries)
        {
            PutString(payload, entry.name);
            PutU32(payload, entry.offset);
            PutU32(payload, entry.size);
        }
        payload.insert(payload.end(), 16, 9);
        HandHeader hand =
            MakeHeader("KorvaRaw", 2, 1, {{static_cast<uint32_t>(payload.size()), static_cast<uint32_t>(payload.size())}});
        const uint32_t complete = static_cast<uint32_t>(hand.bytes.size() + payload.size());
        const size_t completeOffset = hand.bytes.size() - 4;
        for (int i = 0; i < 4; ++i)
            hand.bytes[completeOffset + i] = uint8_t(complete >> (24 - 8 * i));
        std::vector<uint8_t> bytes = hand.bytes;
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        StreamRun run;
        RunStream(run, bytes, 0);
        ASSERT_TRUE(run.done) << c.what;
        EXPECT_TRUE(run.stream->HasFailed()) << c.what;
        EXPECT_EQ(run.stream->GetError(), "Invalid Korva Web File (Can't read Directory).") << c.what;
    }
}

TEST(WebStream, AFailedTransferEndsTheStream)
{
    std::vector<WebStreamFile> files = {{"a", std::vector<uint8_t>(300000, 1)}};
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(WriteWebStream(files, WebStreamWriteOptions(), bytes, error));
    StreamRun run;
    run.stream = new KorvaWebStream("", 0, 0);
    run.stream->Retain();
    run.stream->FeedDownloadedData(bytes.data(), bytes.size() / 2, false);
    EXPECT_FALSE(run.stream->IsDone());
    run.stream->FailDownload("connection reset");
    EXPECT_TRUE(run.stream->IsDone());
    EXPECT_EQ(run.stream->GetError(), "connection reset");
}
