/*
 * Holds the current kit in an unowned pointer that is never null; the built-in Load ignores its
 * bytes.
 */
#include "Platform/OcclusionKit/OcclusionKit.h"

namespace
{
OcclusionKit gDefaultKit;
OcclusionKit* gKit = &gDefaultKit;
}

OcclusionData* OcclusionKit::Load(const uint8_t* bytes, size_t size)
{
    return nullptr;
}

OcclusionKit& GetOcclusionKit()
{
    return *gKit;
}

void SetOcclusionKit(OcclusionKit* kit)
{
    gKit = kit != nullptr ? kit : &gDefaultKit;
}
