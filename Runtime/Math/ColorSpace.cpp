/*
 * Keeps one process-wide colour space value and converts single channels along the sRGB curve. The
 * conversions never consult that value, so the caller decides when to apply them.
 */
#include "Runtime/Math/ColorSpace.h"

#include <cmath>

namespace
{
int s_ActiveColorSpace = kUninitializedColorSpace;
}

int GetActiveColorSpace()
{
    return s_ActiveColorSpace;
}

void SetActiveColorSpace(int colorSpace)
{
    s_ActiveColorSpace = colorSpace;
}

float GammaToLinearSpace(float value)
{
    // Negative values take this branch too and are scaled linearly, keeping their sign.
    if (!(value > 0.04045f))
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}

float LinearToGammaSpace(float value)
{
    // The single nearest 0.41666, slightly below 1 / 2.4.
    const float exponent = 0.41666f;
    if (!(value > 0.0f))
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value <= 1.0f)
        return 1.055f * std::pow(value, exponent) - 0.055f;
    return std::pow(value, exponent);
}
