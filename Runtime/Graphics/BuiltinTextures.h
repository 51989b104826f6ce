#pragma once
// The textures the engine makes once at graphics start-up and binds to the device's built-in
// texture environments ("white", "black", "bump", ...), and the neutral texture per dimension
// kind that a shader texture environment without a texture falls back to.
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class Texture;
class Texture2D;
class Texture3D;
class Cubemap;

// Makes the built-in textures (once per process; nothing without a device) and binds them.
void CreateBuiltinTextures();
// Binds the fourteen built-in texture environments of the device ("white", "black", ...) to
// their textures; each binding writes (1 / width, 1 / height, width, height) into its vector.
void RegisterBuiltinTextures();

constexpr int kBuiltinTexEnvCount = 14;
const char* GetBuiltinTexEnvName(int slot);
// The texture bound to a slot, or null.
Texture* GetBuiltinTexEnvTexture(int slot);

Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloFalloffTexture();
TextureID GetBlackTextureID();

// The device texture ID of the neutral texture of a dimension kind (0..5): 2 and 5 the neutral
// 2D texture, 3 the volume texture, 4 the cube map; 0 before the built-ins exist or without one.
TextureID GetBuiltinTextureID(int dimension);
inline TextureID GetDefaultTextureForDimension(int dimension)
{
    return GetBuiltinTextureID(dimension);
}

// Fill functions get each texel's address and coordinates.
using TexelFill = void (*)(Texture2D& texture, uint8_t* texel, int x, int y, int width, int height);
using VoxelFill = void (*)(uint8_t* texel, int x, int y, int z, int width, int height, int depth);
using CubeTexelFill = void (*)(uint8_t* texel, float x, float y, float z);

// A hidden 2D texture filled texel by texel and uploaded (mip chain rebuilt with mipMap).
Texture2D* CreateBuiltinTexture2D(int width, int height, int format, TexelFill fill, bool mipMap);
Texture3D* CreateBuiltinVolumeTexture(int width, int height, int depth, int format, VoxelFill fill);
Cubemap* CreateBuiltinCubemap(int size, int format, CubeTexelFill fill);
// Calls fill for every texel of the six faces with the texel's direction.
void FillCubemapFaces(Cubemap& cubemap, CubeTexelFill fill);

// 1 / (1 + 25 t) below t = 0.64, faded linearly to 0 at t = 1, 0 above and for NaN.
float LightAttenuationFunction(float t);
