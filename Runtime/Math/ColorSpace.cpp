#include "Runtime/Math/ColorSpace.h"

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
