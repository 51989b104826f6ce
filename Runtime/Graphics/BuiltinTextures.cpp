/*
 * Makes small textures from per-texel fill functions, remembers them by instance ID and binds them
 * to the device's named texture environments. CreateBuiltinTextures runs each size, format and
 * fill through the Create functions, sets filter or wrap modes and stores the resulting IDs in
 * gTextures. It then copies the device IDs of the neutral textures into gBuiltinTextureIDs and
 * calls RegisterBuiltinTextures, which walks kTexEnvSlots. The getters resolve an instance ID on
 * request and give null or 0 until creation has run.
 */
#include "Runtime/Graphics/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"

namespace
{
const int kHideAndDontSave = 13;

// Indexed by dimension kind. Entries 0 and 1 are never written and stay 0. These are copies taken
// once at creation, unlike the instance IDs in gTextures.
TextureID gBuiltinTextureIDs[6] = {};
bool gBuiltinTexturesCreated = false;

// Instance IDs of the made textures, resolved on each request.
struct BuiltinTextureIDs
{
    // 0 means that no texture was made, for example because the device lacks the kind; Resolve
    // turns it into null.
    int bump = 0, white = 0, black = 0, randomRotation = 0, red = 0, gray = 0, grayscaleRamp = 0, haloFalloff = 0,
        attenuation = 0, neutral2D = 0, neutralVolume = 0, neutralCube = 0, ditherMask = 0;
};
BuiltinTextureIDs gTextures;

// Ties an environment name to a field of gTextures. The member pointer lets the table be constant
// although the IDs are filled in later, and lets several names share one texture.
struct TexEnvSlot
{
    const char* name;
    int BuiltinTextureIDs::*texture;
    // Stored per slot because it can't be computed from the slot number: slots 0 to 11 follow 85 +
    // slot, but slot 12 has 99, not 97.
    int vectorIndex;
};
const TexEnvSlot kTexEnvSlots[kBuiltinTexEnvCount] = {
    {"white", &BuiltinTextureIDs::white, 85},
    {"black", &BuiltinTextureIDs::black, 86},
    {"red", &BuiltinTextureIDs::red, 87},
    {"gray", &BuiltinTextureIDs::gray, 88},
    {"grey", &BuiltinTextureIDs::gray, 89},
    {"grayscaleRamp", &BuiltinTextureIDs::grayscaleRamp, 90},
    {"greyscaleRamp", &BuiltinTextureIDs::grayscaleRamp, 91},
    {"bump", &BuiltinTextureIDs::bump, 92},
    {"lightmap", &BuiltinTextureIDs::black, 93},
    {"korva_Lightmap", &BuiltinTextureIDs::black, 94},
    {"korva_LightmapInd", &BuiltinTextureIDs::black, 95},
    {"korva_LightmapThird", &BuiltinTextureIDs::black, 96},
    {"_DitherMaskLOD", &BuiltinTextureIDs::ditherMask, 99},
    {"korva_RandomRotation16", &BuiltinTextureIDs::randomRotation, 100},
};

// The dynamic_cast also gives null when the ID belongs to an object of another type, so callers
// have to check the result.
template <class T>
T* Resolve(int instanceID)
{
    return instanceID != 0 ? dynamic_cast<T*>(Object::IDToPointer(instanceID)) : nullptr;
}

void SetRGBA(uint8_t* texel, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    texel[0] = r;
    texel[1] = g;
    texel[2] = b;
    texel[3] = a;
}

// The colour is in the template arguments because a TexelFill is a plain function pointer and
// can't carry any state.
template <int R, int G, int B, int A>
void FillConstant(Texture2D&, uint8_t* texel, int, int, int, int)
{
    SetRGBA(texel, R, G, B, A);
}

// The column number is the value, so the ramp must be at most 256 texels wide; column 256 would
// wrap to 0.
void FillRamp(Texture2D&, uint8_t* texel, int x, int, int, int)
{
    SetRGBA(texel, uint8_t(x), uint8_t(x), uint8_t(x), uint8_t(x));
}

// A generator of its own so that the texture is the same on every run and device.
struct RotationRandom
{
    uint32_t x = 0, y = 1, z = 0x6C078966u, w = 0x714ACB3Fu;
    // A xorshift step over four words of state. The state must not be all zero, or each result
    // would be 0.
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};
RotationRandom gRotationRandom;

// Maps -1..1 to a byte, rounded to nearest: -1 gives 0, 0 gives 128 and 1 gives 255. The clamp
// keeps values slightly outside the range from wrapping in the cast.
uint8_t EncodeSigned(float value)
{
    return uint8_t(std::min(std::max(value * 0.5f + 0.5f, 0.0f), 1.0f) * 255.0f + 0.5f);
}

// Stores a 2x2 rotation matrix as (cos, -sin, sin, cos). The low 23 random bits are scaled by
// 2^-23 to a fraction of a full turn; angle 0 gives the texel 255, 128, 128, 255. Each texel takes
// the next number of the sequence, so the order of filling decides the picture.
void FillRandomRotation(Texture2D&, uint8_t* texel, int, int, int, int)
{
    const float angle = float(gRotationRandom.Next() & 0x7FFFFF) * 1.1920930e-07f * 6.2831855f;
    const float c = std::cos(angle), s = std::sin(angle);
    SetRGBA(texel, EncodeSigned(c), EncodeSigned(-s), EncodeSigned(s), EncodeSigned(c));
}

// One minus the squared distance from the centre. In the 64 x 64 texture, texel (32, 32) gives
// 255, (48, 32) has dx = 0.5 and gives 191, and column 0 gives 0. The min keeps the corners at 0
// instead of going negative. Width and height must be at least 2, since half of each is a divisor.
void FillHaloFalloff(Texture2D&, uint8_t* texel, int x, int y, int width, int height)
{
    const float dx = float(x - width / 2) / float(width / 2);
    const float dy = float(y - height / 2) / float(height / 2);
    texel[0] = uint8_t(std::floor((1.0f - std::min(dx * dx + dy * dy, 1.0f)) * 255.0f + 0.5f));
}

// The divisor 1024 is the width the texture is created with; both must change together. Column 256
// is t = 0.25, so 1 / 7.25 is stored as 35.
void FillAttenuation8(Texture2D&, uint8_t* texel, int x, int, int, int)
{
    texel[0] = uint8_t(std::floor(LightAttenuationFunction(float(x) / 1024.0f) * 255.0f + 0.5f));
}

void FillAttenuation16(Texture2D&, uint8_t* texel, int x, int, int, int)
{
    const uint16_t value = uint16_t(std::floor(LightAttenuationFunction(float(x) / 1024.0f) * 65535.0f + 0.5f));
    // Copied bytewise because texel is a byte pointer; the value lands in the machine's own byte
    // order.
    std::memcpy(texel, &value, 2);
}

void FillNeutralVoxel(uint8_t* texel, int, int, int, int, int, int)
{
    SetRGBA(texel, 128, 128, 128, 128);
}

void FillNeutralCube(uint8_t* texel, float, float, float)
{
    SetRGBA(texel, 128, 128, 128, 128);
}

// Slice index at which each texel of the 4 x 4 pattern is passed. The index compared with it stops
// at 7, so texels with 7 or 9 are never lit in the first eight slices.
const int kDitherThresholds[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};

// Slices 0 to 7 light as many texels as their number, and slices 8 to 15 are the inverse of slices
// 7 to 0. Slice 3 lights the thresholds 0, 1 and 2, so 3 of 16 texels; slice 12 inverts that and
// lights 13. Slice 0 is empty and slice 15 full.
void FillDitherMask(uint8_t* texel, int x, int y, int z, int width, int, int)
{
    const int j = y * width + x;
    const int i = z < 8 ? z : 15 - z;
    const bool lit = kDitherThresholds[j] < i;
    texel[0] = (z < 8 ? lit : !lit) ? 255 : 0;
}

int IDOf(Texture* texture)
{
    return texture != nullptr ? texture->GetInstanceID() : 0;
}
}

// The two branches meet at t = 0.64, where the fade factor is 1. At t = 0.82 the factor is 0.5,
// giving about 0.023. t should not be negative: the denominator reaches zero at -0.04.
float LightAttenuationFunction(float t)
{
    // Written so that a NaN (a light of NaN range) falls through to no light at all.
    const float attenuation = 1.0f / (1.0f + 25.0f * t);
    if (t < 0.64000005f)
        return attenuation;
    if (t <= 1.0f)
        return attenuation * ((t - 0.64000005f) / -0.35999995f + 1.0f);
    return 0.0f;
}

// Null means that the object could not be created. If only InitTexture fails, the caller gets the
// object without filled pixels, so a non-null result doesn't prove that fill ran.
Texture2D* CreateBuiltinTexture2D(int width, int height, int format, TexelFill fill, bool mipMap)
{
    Texture2D* texture = CreateTexture2D(kMemTexture, 4);
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kHideAndDontSave);
    if (!texture->InitTexture(width, height, format, mipMap ? kTextureCreateMipMap : 0, 1))
        return texture;
    texture->GetSettings().m_Aniso = 0;
    const int bytesPerPixel = GetBytesPerPixel(format);
    uint8_t* texel = texture->GetRawImageData();
    // Rows are taken as tightly packed and one texel as a whole number of bytes, so the format
    // must be uncompressed.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, texel += bytesPerPixel)
            fill(*texture, texel, x, y, width, height);
    if (mipMap)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataDontTouchMipmap();
    return texture;
}

Texture3D* CreateBuiltinVolumeTexture(int width, int height, int depth, int format, VoxelFill fill)
{
    Texture3D* texture =
        static_cast<Texture3D*>(Object::CreateInstanceOfClass(Texture3D::kClassID, 0, kMemTexture, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    // The object comes straight from the class factory, so it is given its defaults and awakened
    // before the storage is set up.
    texture->ResetToDefaults();
    texture->AwakeFromLoad(4);
    texture->SetHideFlags(kHideAndDontSave);
    if (!texture->InitTexture(width, height, depth, format, false))
        return texture;
    const int bytesPerPixel = GetBytesPerPixel(format);
    uint8_t* texel = texture->GetImageData();
    // Depth is the outermost loop because the slices lie one after another in the pixel data.
    for (int z = 0; z < depth; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, texel += bytesPerPixel)
                fill(texel, x, y, z, width, height, depth);
    texture->Apply(false);
    return texture;
}

// Writes mip level 0 only. It stops at the first face that can't be written, leaving that face and
// the later ones as they were.
void FillCubemapFaces(Cubemap& cubemap, CubeTexelFill fill)
{
    const int width = cubemap.GetDataWidth(), height = cubemap.GetDataHeight();
    const int bytesPerPixel = GetBytesPerPixel(cubemap.GetTextureFormat());
    for (int face = 0; face < 6; ++face)
    {
        ImageReference image;
        if (!cubemap.GetWriteImageReference(&image, face, 0))
            return;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
            {
                // With width 4, u takes the values -1, -0.5, 0 and 0.5. The direction isn't
                // normalised: the component of the face's own axis is 1 or -1.
                const float u = 2.0f * float(i) / float(width) - 1.0f;
                const float v = 2.0f * float(j) / float(height) - 1.0f;
                float direction[3] = {};
                switch (face)
                {
                    case 0: direction[0] = 1; direction[2] = -u; direction[1] = -v; break;
                    case 1: direction[0] = -1; direction[2] = u; direction[1] = -v; break;
                    case 2: direction[1] = 1; direction[0] = u; direction[2] = v; break;
                    case 3: direction[1] = -1; direction[0] = u; direction[2] = -v; break;
                    case 4: direction[2] = 1; direction[0] = u; direction[1] = -v; break;
                    default: direction[2] = -1; direction[0] = -u; direction[1] = -v; break;
                }
                fill(image.GetRowPtr(j) + i * bytesPerPixel, direction[0], direction[1], direction[2]);
            }
    }
}

Cubemap* CreateBuiltinCubemap(int size, int format, CubeTexelFill fill)
{
    Cubemap* cubemap =
        static_cast<Cubemap*>(Object::CreateInstanceOfClass(Cubemap::kClassID, 0, kMemTexture, kCreateObjectDefault));
    if (cubemap == nullptr)
        return nullptr;
    cubemap->ResetToDefaults();
    cubemap->AwakeFromLoad(4);
    cubemap->SetHideFlags(kHideAndDontSave);
    if (!cubemap->InitCubemapTexture(size, size, format, 0))
        return cubemap;
    FillCubemapFaces(*cubemap, fill);
    cubemap->UpdateImageDataDontTouchMipmap();
    cubemap->GetSettings().m_WrapMode = kTexWrapClamp;
    cubemap->ApplySettings();
    return cubemap;
}

// Without a device the flag stays unset, so a later call can still do the work. Once it is set,
// further calls return at once and don't rebind either; RegisterBuiltinTextures does that on its
// own.
void CreateBuiltinTextures()
{
    if (gBuiltinTexturesCreated || !IsGfxDeviceCreated())
        return;
    gBuiltinTexturesCreated = true;
    // A texture of one colour samples the same with any filter; a point sample reads one texel where
    // a bilinear one reads four, which a software rasteriser pays for in every pixel of every
    // material that leaves its texture at the default (the sample bundle's cube: most of its frame).
    auto pointSampled = [](Texture* texture) {
        if (texture != nullptr)
        {
            texture->GetSettings().m_FilterMode = kTexFilterNearest;
            texture->ApplySettings();
        }
        return texture;
    };
    gTextures.bump =
        IDOf(pointSampled(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, &FillConstant<127, 127, 255, 127>, false)));
    gTextures.white =
        IDOf(pointSampled(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, &FillConstant<255, 255, 255, 255>, false)));
    gTextures.black = IDOf(pointSampled(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, &FillConstant<0, 0, 0, 0>, false)));
    // Restarts the sequence so that the texture doesn't depend on numbers drawn earlier.
    gRotationRandom = RotationRandom();
    gTextures.randomRotation = IDOf(CreateBuiltinTexture2D(16, 16, kTexFormatRGBA32, &FillRandomRotation, false));
    gTextures.red = IDOf(pointSampled(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, &FillConstant<255, 0, 0, 0>, true)));
    gTextures.gray =
        IDOf(pointSampled(CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, &FillConstant<127, 127, 127, 127>, false)));
    // Lookup textures sample their edges, not the opposite side.
    auto clamped = [](Texture2D* texture) {
        if (texture != nullptr)
        {
            texture->GetSettings().m_WrapMode = kTexWrapClamp;
            texture->ApplySettings();
        }
        return IDOf(texture);
    };
    gTextures.grayscaleRamp = clamped(CreateBuiltinTexture2D(256, 2, kTexFormatRGBA32, &FillRamp, false));
    gTextures.haloFalloff = clamped(CreateBuiltinTexture2D(64, 64, kTexFormatAlpha8, &FillHaloFalloff, false));
    // The 16-bit format keeps the faint end of the curve: the last column is stored as 7 of 65535,
    // where 8 bits round it to 0.
    gTextures.attenuation = clamped(gGraphicsCaps.supportsTextureFormat[kTexFormatAlpha16]
                                        ? CreateBuiltinTexture2D(1024, 1, kTexFormatAlpha16, &FillAttenuation16, false)
                                        : CreateBuiltinTexture2D(1024, 1, kTexFormatAlpha8, &FillAttenuation8, false));
    Texture* neutral =
        pointSampled(CreateBuiltinTexture2D(16, 16, kTexFormatRGBA32, &FillConstant<128, 128, 128, 128>, false));
    gTextures.neutral2D = IDOf(neutral);
    if (gGraphicsCaps.has3DTexture)
        gTextures.neutralVolume = IDOf(pointSampled(CreateBuiltinVolumeTexture(1, 1, 1, kTexFormatRGBA32, &FillNeutralVoxel)));
    if (gGraphicsCaps.hasCubeMaps)
        gTextures.neutralCube = IDOf(pointSampled(CreateBuiltinCubemap(1, kTexFormatRGBA32, &FillNeutralCube)));
    if (gGraphicsCaps.has3DTexture)
    {
        Texture3D* dither = CreateBuiltinVolumeTexture(4, 4, 16, kTexFormatAlpha8, &FillDitherMask);
        if (dither != nullptr)
        {
            // Nearest filtering keeps a sample within one slice and one texel, so the mask reads
            // as exactly 0 or 255.
            dither->GetSettings().m_FilterMode = kTexFilterNearest;
            dither->GetSettings().m_Aniso = 0;
            dither->ApplySettings();
        }
        gTextures.ditherMask = IDOf(dither);
    }

    auto textureIDOf = [](int instanceID) {
        Texture* texture = Resolve<Texture>(instanceID);
        return texture != nullptr ? texture->GetTextureID() : 0;
    };
    // Has to come after the textures are made. A kind the device doesn't support has instance ID 0
    // and so gets texture ID 0.
    gBuiltinTextureIDs[2] = gBuiltinTextureIDs[5] = textureIDOf(gTextures.neutral2D);
    gBuiltinTextureIDs[3] = textureIDOf(gTextures.neutralVolume);
    gBuiltinTextureIDs[4] = textureIDOf(gTextures.neutralCube);
    RegisterBuiltinTextures();
}

const char* GetBuiltinTexEnvName(int slot)
{
    return slot >= 0 && slot < kBuiltinTexEnvCount ? kTexEnvSlots[slot].name : "";
}

Texture* GetBuiltinTexEnvTexture(int slot)
{
    if (slot < 0 || slot >= kBuiltinTexEnvCount)
        return nullptr;
    return Resolve<Texture>(gTextures.*kTexEnvSlots[slot].texture);
}

// Can be called again, as it only rewrites the device's values from the table. Names that
// GetBuiltinTexEnvParamIndex doesn't know are skipped, and a slot without a texture is passed on
// as null.
void RegisterBuiltinTextures()
{
    if (!IsGfxDeviceCreated())
        return;
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    for (int slot = 0; slot < kBuiltinTexEnvCount; ++slot)
    {
        int index = -1;
        if (GetBuiltinTexEnvParamIndex(kTexEnvSlots[slot].name, index))
            values.GetWritableTexEnvParam(index).SetBuiltinTexture(GetBuiltinTexEnvTexture(slot), nullptr,
                                                                   kTexEnvSlots[slot].vectorIndex);
    }
}

Texture2D* GetWhiteTexture()
{
    return Resolve<Texture2D>(gTextures.white);
}

Texture2D* GetBlackTexture()
{
    return Resolve<Texture2D>(gTextures.black);
}

Texture2D* GetAttenuationTexture()
{
    return Resolve<Texture2D>(gTextures.attenuation);
}

Texture2D* GetHaloFalloffTexture()
{
    return Resolve<Texture2D>(gTextures.haloFalloff);
}

TextureID GetBlackTextureID()
{
    Texture2D* black = GetBlackTexture();
    return black != nullptr ? black->GetTextureID() : 0;
}

TextureID GetBuiltinTextureID(int dimension)
{
    return dimension >= 0 && dimension < 6 ? gBuiltinTextureIDs[dimension] : 0;
}
