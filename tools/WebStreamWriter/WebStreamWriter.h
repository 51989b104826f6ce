#pragma once
// Writes streamed web files: "KorvaWeb" (LZMA stand-alone payload) or "KorvaRaw" (stored
// payload), with the file directory at the start of the payload and a level table.
#include <cstdint>
#include <string>
#include <vector>

struct WebStreamFile
{
    std::string name;
    std::vector<uint8_t> data;
};

struct WebStreamWriteOptions
{
    bool compressed = true;
    uint32_t fileVersion = 3;
    // Level k holds the files up to index levelLastFiles[k]; empty: one level with every file.
    std::vector<size_t> levelLastFiles;
    uint32_t levelsBeforeStreaming = 1;
    std::string firstVersionText = "3.x.x";
    std::string secondVersionText = "4.2.1f4";
};

// The whole file into `out`; false with the reason. A compressed file's levels all end at the
// payload's end (the compressed offset of a level inside one LZMA stream is not known).
bool WriteWebStream(const std::vector<WebStreamFile>& files, const WebStreamWriteOptions& options,
                    std::vector<uint8_t>& out, std::string& error);

// CRC-32 of the files' bytes in order, as a reader with an expected CRC computes it.
uint32_t WebStreamFilesCrc(const std::vector<WebStreamFile>& files);
