#pragma once
// PNG files as 8-bit RGBA rows, top row first, read with libpng's simplified API.
#include <string>
#include <vector>

struct PngImage
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    const unsigned char* Pixel(int column, int row) const { return &rgba[(size_t(row) * size_t(width) + size_t(column)) * 4]; }
};

// False when the file cannot be read as a PNG.
bool ReadPngFile(const std::string& path, PngImage& image);
