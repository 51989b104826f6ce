/*
 * Packs a list of files into one stream: a header followed by a payload of directory and file
 * data, stored raw or LZMA-compressed. WriteWebStream builds the payload first, because the
 * header's level table needs the files' end positions and the stored size. The header is then
 * written with placeholders for its own size and the complete size, which are patched once known.
 * Integers outside the LZMA data are big-endian. WebStreamFilesCrc is separate and its result is
 * not written into the stream.
 */
#include "tools/WebStreamWriter/WebStreamWriter.h"

#include <lzma.h>
#include <zlib.h>

namespace
{
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value >> 24));
    out.push_back(uint8_t(value >> 16));
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void PutString(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// Encodes the input in one go into the .lzma format. On success output is trimmed to the encoded
// bytes; on failure error is set.
bool CompressLzmaAlone(const std::vector<uint8_t>& input, std::vector<uint8_t>& output, std::string& error)
{
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, 6))
    {
        error = "lzma preset failed";
        return false;
    }
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
    {
        error = "lzma encoder failed to start";
        return false;
    }
    // A first guess with room to spare; the loop below enlarges it when it does not suffice.
    output.resize(input.size() + input.size() / 2 + 1024);
    stream.next_in = input.data();
    stream.avail_in = input.size();
    stream.next_out = output.data();
    stream.avail_out = output.size();
    lzma_ret result;
    // All the input is supplied up front with LZMA_FINISH, so LZMA_OK means the encoder needs more
    // room. Resizing may move the buffer, so next_out is set again behind the bytes already
    // written.
    while ((result = lzma_code(&stream, LZMA_FINISH)) == LZMA_OK)
    {
        const size_t used = output.size() - stream.avail_out;
        output.resize(output.size() * 2);
        stream.next_out = output.data() + used;
        stream.avail_out = output.size() - used;
    }
    const size_t used = output.size() - stream.avail_out;
    // Runs before the result is tested, so the encoder's memory is released on failure too.
    lzma_end(&stream);
    if (result != LZMA_STREAM_END)
    {
        error = "lzma encoding failed";
        return false;
    }
    output.resize(used);
    // The stand-alone encoder writes an unknown size (all ones): readers take the low four
    // bytes, so the real size goes there.
    const uint64_t size = input.size();
    // The size field follows one properties byte and four dictionary size bytes, hence offset 5,
    // and is little-endian: 300 is stored as 0x2C, 0x01 and six zeros.
    for (int i = 0; i < 8; ++i)
        output[5 + i] = uint8_t(size >> (8 * i));
    return true;
}
}

// Runs one CRC-32 over the file contents in list order; names and the directory are not included.
// An empty list gives 0.
uint32_t WebStreamFilesCrc(const std::vector<WebStreamFile>& files)
{
    uLong crc = crc32(0, nullptr, 0);
    for (const WebStreamFile& file : files)
        crc = crc32(crc, file.data.data(), static_cast<uInt>(file.data.size()));
    return static_cast<uint32_t>(crc);
}

bool WriteWebStream(const std::vector<WebStreamFile>& files, const WebStreamWriteOptions& options,
                    std::vector<uint8_t>& out, std::string& error)
{
    // The payload: directory, then the files in order.
    size_t directorySize = 4;
    // An entry is the name, its zero byte and two 32-bit words, so a single file with a one-letter
    // name makes a directory of 4 + 1 + 1 + 8 = 14 bytes.
    for (const WebStreamFile& file : files)
        directorySize += file.name.size() + 1 + 8;
    std::vector<uint8_t> payload;
    PutU32(payload, static_cast<uint32_t>(files.size()));
    std::vector<uint32_t> fileEnds;
    // Offsets count from the start of the payload, so the first file begins right after the
    // directory. The 64-bit sum lets the check below notice a total that the 32-bit fields cannot
    // hold.
    uint64_t offset = directorySize;
    for (const WebStreamFile& file : files)
    {
        PutString(payload, file.name);
        PutU32(payload, static_cast<uint32_t>(offset));
        PutU32(payload, static_cast<uint32_t>(file.data.size()));
        offset += file.data.size();
        fileEnds.push_back(static_cast<uint32_t>(offset));
    }
    if (offset > UINT32_MAX)
    {
        error = "the files are too large for a web stream";
        return false;
    }
    for (const WebStreamFile& file : files)
        payload.insert(payload.end(), file.data.begin(), file.data.end());

    std::vector<uint8_t> stored;
    if (options.compressed)
    {
        if (!CompressLzmaAlone(payload, stored, error))
            return false;
    }
    else
        stored = payload;

    std::vector<size_t> lastFiles = options.levelLastFiles;
    // Without given levels, one level covers everything.
    if (lastFiles.empty())
        lastFiles.push_back(files.empty() ? 0 : files.size() - 1);
    if (options.levelsBeforeStreaming > lastFiles.size())
    {
        error = "more levels before streaming than levels";
        return false;
    }
    std::vector<std::pair<uint32_t, uint32_t>> levels;
    for (size_t last : lastFiles)
    {
        if (!files.empty() && last >= files.size())
        {
            error = "a level ends after the last file";
            return false;
        }
        const uint32_t decompressedEnd = files.empty() ? static_cast<uint32_t>(directorySize) : fileEnds[last];
        // The compressed payload is a single LZMA stream, so each level needs all of it. With file
        // ends 130 and 180, a level ending at the first file gives (130, 130) raw, but (90, 130)
        // if the payload compresses to 90 bytes.
        const uint32_t payloadEnd = options.compressed ? static_cast<uint32_t>(stored.size()) : decompressedEnd;
        levels.emplace_back(payloadEnd, decompressedEnd);
    }

    std::vector<uint8_t> header;
    PutString(header, options.compressed ? "KorvaWeb" : "KorvaRaw");
    PutU32(header, options.fileVersion);
    PutString(header, options.firstVersionText);
    PutString(header, options.secondVersionText);
    PutU32(header, 0);
    // Remembers where the placeholder goes, as the header's length depends on the strings, levels
    // and version that follow.
    const size_t headerSizeOffset = header.size();
    PutU32(header, 0);
    PutU32(header, options.levelsBeforeStreaming);
    PutU32(header, static_cast<uint32_t>(levels.size()));
    for (const auto& [payloadEnd, decompressedEnd] : levels)
    {
        PutU32(header, payloadEnd);
        PutU32(header, decompressedEnd);
    }
    const size_t completeSizeOffset = header.size();
    if (options.fileVersion >= 2)
        PutU32(header, 0);
    // Version 3 ends with the directory's size, which opening a raw bundle file in place reads.
    if (options.fileVersion >= 3)
        PutU32(header, static_cast<uint32_t>(directorySize));
    const uint32_t headerSize = static_cast<uint32_t>(header.size());
    const uint32_t completeSize = headerSize + static_cast<uint32_t>(stored.size());
    for (int i = 0; i < 4; ++i)
        header[headerSizeOffset + i] = uint8_t(headerSize >> (24 - 8 * i));
    // Must match the condition that reserved the field: below version 2 the offset is the end of
    // the header, and patching there would write out of bounds.
    if (options.fileVersion >= 2)
    {
        for (int i = 0; i < 4; ++i)
            header[completeSizeOffset + i] = uint8_t(completeSize >> (24 - 8 * i));
    }
    // out is replaced only here, so a failed call leaves it unchanged.
    out = header;
    out.insert(out.end(), stored.begin(), stored.end());
    return true;
}
