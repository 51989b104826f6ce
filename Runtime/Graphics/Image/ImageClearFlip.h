#pragma once
// In-place operations on a surface of any integer layout: fill selected channels with one
// colour, and reverse the order of the rows.
#include <cstdint>

#include "Runtime/Graphics/Image/PixelFormatDescriptor.h"

// color is ARGB8888 (blue in bits 0..7, alpha in 24..31); flags are kClearColor / kClearAlpha.
void ClearSurface(const BlitSurface& surface, uint32_t color, uint32_t clearFlags);
void FlipSurfaceVertically(const BlitSurface& surface);
