#pragma once
// Terrain data for the content builder: heights from a 16-bit grayscale PNG, detail layers from
// 8-bit grayscale PNGs, the size and detail grid from the import's numbers. Splats, alphamaps and
// prototypes are set by fields.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class TerrainData;

struct TerrainImportFiles
{
    std::string heightmapFile, heightmapBytes;
    std::vector<std::string> detailFiles, detailBytes;  // layer i from file i
};

// import holds "size" ([x, y, z]), "detailResolution" and "detailResolutionPerPatch" besides the
// files' names. False with the reason (naming the file) for a PNG of the wrong kind or size, or
// numbers out of range.
bool ImportTerrainData(TerrainData& data, const nlohmann::json& import, const TerrainImportFiles& files, std::string& error);

// The samples of a grayscale PNG of the bit depth (8 or 16), rows top first. False with the
// reason otherwise.
bool DecodeGrayPNG(const std::string& bytes, int bitDepth, int& width, int& height, std::vector<int>& samples,
                   std::string& error);
