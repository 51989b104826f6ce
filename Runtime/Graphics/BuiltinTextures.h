#pragma once
// The textures the engine makes once at graphics start-up and binds to the device's built-in
// texture environments ("white", "black", "bump", ...), and the neutral texture per dimension
// kind that a shader texture environment without a texture falls back to.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The device texture ID of the neutral texture of a dimension kind (0..5): 2 and 5 the neutral
// 2D texture, 3 the volume texture, 4 the cube map; 0 before the built-ins exist or without one.
TextureID GetBuiltinTextureID(int dimension);
inline TextureID GetDefaultTextureForDimension(int dimension)
{
    return GetBuiltinTextureID(dimension);
}
