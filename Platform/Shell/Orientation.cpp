#include "Platform/Shell/Orientation.h"

#include <numbers>

namespace
{
int gCurrentOrientation = 1;

bool IsValid(int orientation)
{
    return orientation >= 1 && orientation <= 4;
}
}

int EngineToPlatformOrientation(int engineOrientation)
{
    return IsValid(engineOrientation) ? engineOrientation : 1;
}

int PlatformToEngineOrientation(int platformOrientation, unsigned* allowedRotationBit)
{
    const int engineOrientation = IsValid(platformOrientation) ? platformOrientation : 1;
    if (allowedRotationBit != nullptr)
        *allowedRotationBit = AllowedRotationBit(engineOrientation);
    return engineOrientation;
}

unsigned AllowedRotationBit(int engineOrientation)
{
    return 1u << (EngineToPlatformOrientation(engineOrientation) - 1);
}

unsigned PlatformOrientationMask(int engineOrientation)
{
    return AllowedRotationBit(engineOrientation) << 1;
}

unsigned PlatformMaskFromAllowedBits(unsigned allowedBits)
{
    return (allowedBits & 0xFu) << 1;
}

float RootViewRotation(int engineOrientation)
{
    switch (engineOrientation)
    {
    case 2: return std::numbers::pi_v<float>;
    case 3: return std::numbers::pi_v<float> / 2.0f;
    case 4: return -std::numbers::pi_v<float> / 2.0f;
    default: return 0.0f;
    }
}

int GetCurrentOrientation()
{
    return gCurrentOrientation;
}

void SetCurrentOrientation(int engineOrientation)
{
    gCurrentOrientation = engineOrientation;
}

void CompensateForOrientation(int engineOrientation, float& x, float& y, float& z)
{
    const float inX = x, inY = y;
    switch (engineOrientation)
    {
    case 2: x = -inX, y = -inY; break;
    case 3: x = -inY, y = inX; break;
    case 4: x = inY, y = -inX; break;
    default: break;
    }
}
