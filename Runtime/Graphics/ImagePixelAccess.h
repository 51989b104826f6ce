#pragma once
// Format-aware reads and writes of single texels, rectangles and bilinear samples on raw pixel
// memory. Coordinates outside the image clamp (clamp true) or repeat. Reads of unsupported
// formats are white, writes to them do nothing; both are reported.
#include <cstdint>

#include "Runtime/Graphics/Image/Image.h"

void SetImagePixel(const ImageReference& image, int x, int y, bool clamp, const ColorRGBAf& color);
ColorRGBA32 GetImagePixel(const uint8_t* data, int width, int height, int format, bool clamp, int x, int y);
ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int width, int height, int format, bool clamp, float u, float v);
// blockWidth x blockHeight colours, row by row from (x, y).
bool GetImagePixelBlock(const uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBAf* colors);
bool SetImagePixelBlock(uint8_t* data, int width, int height, int format, int x, int y, int blockWidth,
                        int blockHeight, int colorCount, const ColorRGBAf* colors);

// Brings a coordinate into 0 .. size - 1 by clamping or repeating.
int WrapTexelCoordinate(int value, int size, bool clamp);
