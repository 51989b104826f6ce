// Internal calls of KorvaEngine.Texture, Texture2D, Cubemap and Texture3D.
#include <algorithm>
#include <cstring>
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/PackTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The size of a mip level's side: shifted (the shift capped at 31) and at least 1.
int LevelSize(int size, int level)
{
    // Shifting a 32-bit int by a negative count or by 32 and more is undefined, hence the clamp.
    // It also means that a bad level still gives a plausible size (level -1 counts as 0), so
    // callers that must refuse bad levels test the range themselves.
    const int shift = std::clamp(level, 0, 31);
    // Odd sizes round down: 5 at level 1 gives 2. A side of 4 at level 5 shifts to 0 and is raised
    // to 1, so the short side of a long texture stays at 1 while the other keeps shrinking.
    return std::max(1, size >> shift);
}

Texture& Tex(MonoObject* self)
{
    // Serves the calls that apply to any kind of texture. The conversion raises when there is no
    // native texture, so the reference can be used directly; whether the pixels are readable is
    // not tested.
    return *ManagedWrapperToNativeOrThrow<Texture>(self);
}

// The texture of a call that reads or writes pixels: one without a memory copy raises.
template <class T>
T& Readable(MonoObject* self)
{
    // The wrapper has to be resolved first, because the readable flag and the name used in the
    // message both live in the native texture.
    T& texture = *ManagedWrapperToNativeOrThrow<T>(self);
    if (!texture.GetIsReadable())
        RaiseKorvaException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can "
                            "make the texture readable in the Texture Import Settings.",
                            texture.GetName());
    return texture;
}

MonoClass* ColorClass()
{
    // Arrays made with this class are filled through ManagedArrayElements<ColorRGBAf>. The class
    // and that element type must change together, or the native code would step through the array
    // with the wrong element size.
    return GetScriptingManager().GetCommonClasses().color;
}

MonoClass* Color32Class()
{
    // The counterpart for arrays accessed as ColorRGBA32. It is not interchangeable with
    // ColorClass, whose elements are accessed as ColorRGBAf.
    return GetScriptingManager().GetCommonClasses().color32;
}

// A block read of a 2D or cube face image: the array is made only once the block lies inside
// the level, so a wrong size from a script cannot size an allocation.
MonoArray* GetPixelBlock(Texture2D& texture, int x, int y, int blockWidth, int blockHeight, int mipLevel, int image)
{
    // The level needs its own test because LevelSize clamps: level -1 would otherwise be measured
    // as level 0 and pass the size checks below.
    const bool levelValid = mipLevel >= 0 && mipLevel < texture.CountDataMipmaps();
    const int levelWidth = LevelSize(texture.GetDataWidth(), mipLevel);
    const int levelHeight = LevelSize(texture.GetDataHeight(), mipLevel);
    // The sums are made in 64 bits so that a huge x cannot wrap: x = 2147483647 with blockWidth 1
    // gives 2147483648 and is refused. With a level 32 wide, x = 16 and blockWidth = 16 reach
    // exactly 32 and pass, while blockWidth = 17 fails.
    const bool inside = levelValid && blockWidth > 0 && blockHeight > 0 && x >= 0 && y >= 0 &&
                        int64_t(x) + blockWidth <= levelWidth && int64_t(y) + blockHeight <= levelHeight;
    if (!inside)
    {
        // The texture reports what is wrong and writes nothing.
        ColorRGBAf unused;
        // Only one colour stands behind this pointer, so the test above must not refuse a block
        // that the texture itself would accept and write.
        texture.GetPixels(x, y, blockWidth, blockHeight, mipLevel, &unused, image);
        // A refused block gives the script an empty array, not null and not an exception.
        return NewManagedArray(ColorClass(), 0);
    }
    // Both factors are known to be positive here, so converting them to size_t cannot turn a
    // negative size into a huge one.
    MonoArray* colors = NewManagedArray(ColorClass(), size_t(blockWidth) * size_t(blockHeight));
    texture.GetPixels(x, y, blockWidth, blockHeight, mipLevel, ManagedArrayElements<ColorRGBAf>(colors), image);
    return colors;
}

// --- Texture ---
int Texture_get_masterTextureLimit()
{
    return Texture::GetMasterTextureLimit();
}

void Texture_set_masterTextureLimit(int limit)
{
    Texture::SetMasterTextureLimit(limit, true);
}

int Texture_get_anisotropicFiltering()
{
    // The script's filtering mode and the native aniso limit are the same integer. The getter and
    // setter pass it through without translation.
    return Texture::GetAnisoLimit();
}

void Texture_set_anisotropicFiltering(int mode)
{
    Texture::SetAnisoLimit(mode);
}

void Texture_SetGlobalAnisotropicFilteringLimits(int forcedMinimum, int maximum)
{
    Texture::SetGlobalAnisoLimits(forcedMinimum, maximum);
}

int Texture_Internal_GetWidth(MonoObject* texture)
{
    // This is the data width, the same measure that LevelSize is given for block reads, so a
    // script can derive valid block sizes from it.
    return Tex(texture).GetDataWidth();
}

int Texture_Internal_GetHeight(MonoObject* texture)
{
    return Tex(texture).GetDataHeight();
}

// From here to the mip map bias, the modes and levels cross as plain numbers. No range is checked
// at this layer.
int Texture_get_filterMode(MonoObject* self) { return Tex(self).GetFilterMode(); }
void Texture_set_filterMode(MonoObject* self, int mode) { Tex(self).SetFilterMode(mode); }
int Texture_get_anisoLevel(MonoObject* self) { return Tex(self).GetAnisoLevel(); }
void Texture_set_anisoLevel(MonoObject* self, int level) { Tex(self).SetAnisoLevel(level); }
int Texture_get_wrapMode(MonoObject* self) { return Tex(self).GetWrapMode(); }
void Texture_set_wrapMode(MonoObject* self, int mode) { Tex(self).SetWrapMode(mode); }
float Texture_get_mipMapBias(MonoObject* self) { return Tex(self).GetMipMapBias(); }
void Texture_set_mipMapBias(MonoObject* self, float bias) { Tex(self).SetMipMapBias(bias); }

void Texture_Internal_GetTexelSize(MonoObject* texture, Vector2f* size)
{
    const Texture& native = Tex(texture);
    *size = Vector2f(native.GetTexelSizeX(), native.GetTexelSizeY());
}

intptr_t Texture_GetNativeTexturePtr(MonoObject* self)
{
    return Tex(self).GetNativeTexturePtr();
}

int Texture_GetNativeTextureID(MonoObject* self)
{
    // The texture's own ID is looked up in the ID map, and the result is narrowed to int for the
    // script. GetNativeTexturePtr hands out a full pointer-sized value instead.
    return int(TextureIDMap::QueryNativeTexture(Tex(self).GetTextureID()));
}

// --- Texture2D ---
int Texture2D_get_mipmapCount(MonoObject* self)
{
    // Valid mip levels run from 0 to this count minus 1, which is the same bound that
    // GetPixelBlock applies.
    return ManagedWrapperToNativeOrThrow<Texture2D>(self)->CountDataMipmaps();
}

void Texture2D_Internal_Create(MonoObject* self, int width, int height, int format, mono_bool mipMap, mono_bool linear,
                               intptr_t nativeTexture)
{
    Texture2D* texture =
        static_cast<Texture2D*>(Object::CreateInstanceOfClass(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
    // Defaults are set before InitTexture and the colour space, so they cannot overwrite the
    // values the script asked for.
    texture->ResetToDefaults();
    if (!texture->InitTexture(width, height, format, mipMap ? kTextureCreateMipMap : 0, 1, nativeTexture))
    {
        // The raise does not come back here, so the half-made texture has to be deleted first. No
        // wrapper is attached yet, so the managed object is not left pointing at it.
        DeleteObject(texture);
        RaiseKorvaException("Failed to create texture because of invalid parameters.");
    }
    // A linear texture is stored as colour space 0, any other as 1. The setter runs only when the
    // stored value differs.
    const int colorSpace = linear ? 0 : 1;
    if (texture->GetStoredColorSpace() != colorSpace)
        texture->SetStoredColorSpace(colorSpace);
    // The managed object gets its native texture only after every step that can fail here has
    // passed.
    AttachManagedWrapper(self, texture);
    // Waking comes last, when the size, format and colour space are final and the wrapper is in
    // place.
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
}

void Texture2D_UpdateExternalTexture(MonoObject* self, intptr_t nativeTexture)
{
    Texture2D& texture = *ManagedWrapperToNativeOrThrow<Texture2D>(self);
    // Only a texture name of the device may be mapped: anything else would bind a foreign object.
    if (GetGfxDevice().RegisterNativeTexture(nativeTexture) == 0)
    {
        ErrorStringObject("The native texture handle is not a texture of the graphics device", texture.GetInstanceID());
        // A refused handle is logged, not raised: the script carries on and the texture keeps the
        // mapping it had.
        return;
    }
    // The texture keeps its own ID and only the native object behind that ID is replaced, so the
    // script object stays the same.
    GetGfxDevice().UpdateExternalTextureFromNative(texture.GetTextureID(), nativeTexture);
}

int Texture2D_get_format(MonoObject* self)
{
    return ManagedWrapperToNativeOrThrow<Texture2D>(self)->GetTextureFormat();
}

void Texture2D_INTERNAL_CALL_SetPixel(MonoObject* self, int x, int y, const ColorRGBAf* color)
{
    // The leading 0 is the image index. The cube map calls pass the face in this place; a 2D
    // texture uses image 0.
    Readable<Texture2D>(self).SetPixel(0, x, y, *color);
}

ColorRGBAf Texture2D_GetPixel(MonoObject* self, int x, int y)
{
    return Readable<Texture2D>(self).GetPixel(0, x, y);
}

ColorRGBAf Texture2D_GetPixelBilinear(MonoObject* self, float u, float v)
{
    return Readable<Texture2D>(self).GetPixelBilinear(0, u, v);
}

void Texture2D_SetPixels(MonoObject* self, int x, int y, int blockWidth, int blockHeight, MonoArray* colors, int mipLevel)
{
    Texture2D& texture = Readable<Texture2D>(self);
    // The block is not checked here as it is for reads. The array length travels with the pointer
    // so that the texture can compare it with the block.
    texture.SetPixels(x, y, blockWidth, blockHeight, GetManagedArrayLength(colors), ManagedArrayElements<ColorRGBAf>(colors), mipLevel);
}

void Texture2D_SetPixels32(MonoObject* self, MonoArray* colors, int mipLevel)
{
    Texture2D& texture = Readable<Texture2D>(self);
    // The argument order differs from SetPixels: the level comes first and the length last. Level
    // and length are both integers, so swapping them would still compile.
    texture.SetPixels32(mipLevel, ManagedArrayElements<ColorRGBA32>(colors), GetManagedArrayLength(colors));
}

mono_bool Texture2D_LoadImage(MonoObject* self, MonoArray* data)
{
    Texture2D& texture = *ManagedWrapperToNativeOrThrow<Texture2D>(self);
    const int format = texture.GetTextureFormat();
    // Formats 10 to 12 ask the loader for compression mode 2 and the rest for 0: format 11 gives
    // 2, format 13 gives 0. The format is read before loading, while it still describes the
    // texture the script set up.
    const int compress = format >= 10 && format <= 12 ? 2 : 0;
    return LoadImageIntoTexture(texture, ManagedArrayElements<uint8_t>(data), size_t(GetManagedArrayLength(data)), compress, false);
}

MonoArray* Texture2D_GetPixels(MonoObject* self, int x, int y, int blockWidth, int blockHeight, int mipLevel)
{
    // Image 0 is the only image of a 2D texture. Cubemap_GetPixels shares the same helper and
    // passes a face instead.
    return GetPixelBlock(Readable<Texture2D>(self), x, y, blockWidth, blockHeight, mipLevel, 0);
}

MonoArray* Texture2D_GetPixels32(MonoObject* self, int mipLevel)
{
    Texture2D& texture = Readable<Texture2D>(self);
    const int width = LevelSize(texture.GetDataWidth(), mipLevel);
    const int height = LevelSize(texture.GetDataHeight(), mipLevel);
    // The array covers the whole level: a 128 by 64 texture at level 2 gives 32 by 16, or 512
    // elements.
    MonoArray* colors = NewManagedArray(Color32Class(), size_t(width) * size_t(height));
    texture.GetPixels32(mipLevel, ManagedArrayElements<ColorRGBA32>(colors));
    return colors;
}

void Texture2D_Apply(MonoObject* self, mono_bool updateMipmaps, mono_bool makeNoLongerReadable)
{
    // The readable test runs first, so a texture that has already given up its memory copy raises
    // here and Apply is not reached.
    Readable<Texture2D>(self).Apply(updateMipmaps, makeNoLongerReadable);
}

mono_bool Texture2D_Resize(MonoObject* self, int width, int height, int format, mono_bool mipMap)
{
    return ManagedWrapperToNativeOrThrow<Texture2D>(self)->Resize(width, height, format, mipMap);
}

mono_bool Texture2D_Internal_ResizeWH(MonoObject* self, int width, int height)
{
    Texture2D& texture = Readable<Texture2D>(self);
    // The current format and mip map setting are read as arguments, before Resize changes
    // anything, so only the size differs afterwards. Texture2D_Resize takes both from the script
    // instead.
    return texture.Resize(width, height, texture.GetTextureFormat(), texture.HasMipMap());
}

void Texture2D_INTERNAL_CALL_Compress(MonoObject* self, mono_bool highQuality)
{
    ManagedWrapperToNativeOrThrow<Texture2D>(self)->Compress(highQuality);
}

// Unreadable sources are reported and packed as if absent.
MonoArray* Texture2D_PackTextures(MonoObject* self, MonoArray* textures, int padding, int maximumAtlasSize,
                                  mono_bool makeNoLongerReadable)
{
    Texture2D& atlas = *ManagedWrapperToNativeOrThrow<Texture2D>(self);
    // One slot for each script entry, all starting as null.
    std::vector<Texture2D*> sources(size_t(GetManagedArrayLength(textures)));
    for (size_t i = 0; i < sources.size(); ++i)
    {
        // This conversion may give null for an empty entry, which is kept as null. That is why the
        // flag is tested only after the null check.
        Texture2D* source = ManagedWrapperToNative<Texture2D>(mono_array_get(textures, MonoObject*, i));
        if (source != nullptr && !source->GetIsReadable())
        {
            ErrorStringObject("Texture atlas needs textures to have Readable flag set!", source->GetInstanceID());
            // The slot is set to null rather than removed, so sources[i] keeps matching entry i of
            // the script's array.
            source = nullptr;
        }
        sources[i] = source;
    }
    std::vector<Rectf> rects;
    // Failed packing returns null, which a script can tell apart from an array of rectangles.
    if (!PackTextures(atlas, maximumAtlasSize, sources, rects, padding, true, makeNoLongerReadable))
        return nullptr;
    // The rectangles sit in a local vector that is gone after the return, so the script needs its
    // own copy.
    return NewManagedArrayCopy(GetScriptingManager().GetCommonClasses().rect, rects.data(), rects.size());
}

void Texture2D_INTERNAL_CALL_ReadPixels(MonoObject* self, const Rectf* source, int destinationX, int destinationY,
                                        mono_bool recalculateMipMaps)
{
    Texture2D& texture = Readable<Texture2D>(self);
    // Each field is cut toward zero on its own: x = 0.6 and width = 9.6 become 0 and 9, so the
    // area read ends at 9 and not at 10. The first argument is image 0.
    texture.ReadPixels(0, int(source->x), int(source->y), int(source->width), int(source->height), destinationX,
                       destinationY, GetGfxDevice().GetInvertProjectionMatrix(), recalculateMipMaps);
}

MonoArray* Texture2D_EncodeToPNG(MonoObject* self)
{
    Texture2D& texture = Readable<Texture2D>(self);
    // The encoded size is known only after encoding, so the bytes are collected here before the
    // managed array is made.
    std::vector<uint8_t> bytes;
    if (!texture.EncodeToPNG(bytes))
        return nullptr;
    MonoArray* array = NewManagedArray(mono_get_byte_class(), bytes.size());
    // The data pointer of an empty vector may be null, and memcpy must not be given a null pointer
    // even for zero bytes.
    if (!bytes.empty())
        std::memcpy(ManagedArrayElements<uint8_t>(array), bytes.data(), bytes.size());
    return array;
}

// --- Cubemap ---
void Cubemap_INTERNAL_CALL_SetPixel(MonoObject* self, int face, int x, int y, const ColorRGBAf* color)
{
    // The face goes where the 2D calls pass image 0.
    Readable<Cubemap>(self).SetPixel(face, x, y, *color);
}

ColorRGBAf Cubemap_GetPixel(MonoObject* self, int face, int x, int y)
{
    return Readable<Cubemap>(self).GetPixel(face, x, y);
}

MonoArray* Cubemap_GetPixels(MonoObject* self, int face, int mipLevel)
{
    Cubemap& cubemap = Readable<Cubemap>(self);
    // Cube faces are square, as Cubemap_Internal_Create passes one size for both sides, so the
    // width serves for the height too.
    const int size = LevelSize(cubemap.GetDataWidth(), mipLevel);
    // A bad level is not caught by LevelSize. GetPixelBlock refuses it, and the script gets an
    // empty array.
    return GetPixelBlock(cubemap, 0, 0, size, size, mipLevel, face);
}

void Cubemap_SetPixels(MonoObject* self, MonoArray* colors, int face, int mipLevel)
{
    Cubemap& cubemap = Readable<Cubemap>(self);
    const int size = LevelSize(cubemap.GetDataWidth(), mipLevel);
    // The block is always a whole face at the given level. The array length is passed along so
    // that a short array can be told from a full one.
    cubemap.SetPixels(0, 0, size, size, GetManagedArrayLength(colors), ManagedArrayElements<ColorRGBAf>(colors), mipLevel, face);
}

void Cubemap_Apply(MonoObject* self, mono_bool updateMipmaps, mono_bool makeNoLongerReadable)
{
    // The test comes before the flag is cleared below, so the Apply that gives up the memory copy
    // still passes, while a later one raises.
    Cubemap& cubemap = Readable<Cubemap>(self);
    if (makeNoLongerReadable)
    {
        // Both flags are set before the upload, so the update call already sees the cube map as no
        // longer readable.
        cubemap.SetIsReadable(false);
        cubemap.SetIsUnreloadable(true);
    }
    // Only updateMipmaps picks the kind of upload; the readable flags play no part in the choice.
    if (updateMipmaps)
        cubemap.UpdateImageData();
    else
        cubemap.UpdateImageDataDontTouchMipmap();
}

int Cubemap_get_format(MonoObject* self)
{
    return ManagedWrapperToNativeOrThrow<Cubemap>(self)->GetTextureFormat();
}

void Cubemap_Internal_Create(MonoObject* self, int size, int format, mono_bool mipMap)
{
    Cubemap* cubemap =
        static_cast<Cubemap*>(Object::CreateInstanceOfClass(Cubemap::kClassID, 0, kMemTexture, kCreateObjectDefault));
    cubemap->ResetToDefaults();
    // The size is given twice because faces are square. The steps follow
    // Texture2D_Internal_Create, without a colour space choice.
    if (!cubemap->InitCubemapTexture(size, size, format, mipMap ? kTextureCreateMipMap : 0))
    {
        // As for 2D textures, the object is deleted before the raise, which does not return.
        DeleteObject(cubemap);
        RaiseKorvaException("Failed to create texture because of invalid parameters.");
    }
    AttachManagedWrapper(self, cubemap);
    cubemap->AwakeFromLoad(kDefaultAwakeFromLoad);
}

void Cubemap_SmoothEdges(MonoObject* self, int width)
{
    ManagedWrapperToNativeOrThrow<Cubemap>(self)->SmoothEdges(width);
}

// --- Texture3D ---
Texture3D& Volume(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<Texture3D>(self);
}

int Texture3D_get_depth(MonoObject* self)
{
    return Volume(self).GetDepth();
}

MonoArray* Texture3D_GetPixels(MonoObject* self, int mipLevel)
{
    Texture3D& texture = Volume(self);
    // The level is tested before any size is worked out, because LevelSize would clamp a bad level
    // and still give an array size.
    if (mipLevel < 0 || mipLevel >= texture.CountMipmaps())
    {
        ErrorStringObject("Invalid mip level", texture.GetInstanceID());
        return NewManagedArray(ColorClass(), 0);
    }
    // Depth shrinks with the level as width and height do: 64 by 64 by 16 at level 2 is 16 by 16
    // by 4, or 1024 colours. At level 5 it is 2 by 2 by 1, with the depth held at 1.
    const size_t count = size_t(LevelSize(texture.GetDataWidth(), mipLevel)) *
                         size_t(LevelSize(texture.GetDataHeight(), mipLevel)) *
                         size_t(LevelSize(texture.GetDepth(), mipLevel));
    MonoArray* colors = NewManagedArray(ColorClass(), count);
    // The texture is given no length, so the count above must match what it writes for this level.
    texture.GetPixels(ManagedArrayElements<ColorRGBAf>(colors), mipLevel);
    return colors;
}

void Texture3D_SetPixels(MonoObject* self, MonoArray* colors, int mipLevel)
{
    Volume(self).SetPixels(GetManagedArrayLength(colors), ManagedArrayElements<ColorRGBAf>(colors), mipLevel);
}

void Texture3D_Apply(MonoObject* self, mono_bool updateMipmaps)
{
    Volume(self).Apply(updateMipmaps);
}

int Texture3D_get_format(MonoObject* self)
{
    return Volume(self).GetFormat();
}

void Texture3D_Internal_Create(MonoObject* self, int width, int height, int depth, int format, mono_bool mipMap)
{
    Texture3D* texture =
        static_cast<Texture3D*>(Object::CreateInstanceOfClass(Texture3D::kClassID, 0, kMemTexture, kCreateObjectDefault));
    texture->ResetToDefaults();
    // The mip map choice is passed as it is, while the 2D and cube versions turn it into
    // kTextureCreateMipMap.
    if (!texture->InitTexture(width, height, depth, format, mipMap))
    {
        DeleteObject(texture);
        RaiseKorvaException("Failed to create texture because of invalid parameters.");
    }
    // As in the other two create calls, attaching follows a successful init and comes before
    // waking.
    AttachManagedWrapper(self, texture);
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
}

// Each entry ties a full script method name to a native function. Mono calls such functions by
// address without checking parameters, so a signature here must match its managed declaration
// exactly. The masterTextureLimit and anisotropic filtering entries belong to static members and
// take no self.
const InternalCall kTextureCalls[] = {
    KORVA_ICALL("KorvaEngine.Texture::get_masterTextureLimit", Texture_get_masterTextureLimit),
    KORVA_ICALL("KorvaEngine.Texture::set_masterTextureLimit", Texture_set_masterTextureLimit),
    KORVA_ICALL("KorvaEngine.Texture::get_anisotropicFiltering", Texture_get_anisotropicFiltering),
    KORVA_ICALL("KorvaEngine.Texture::set_anisotropicFiltering", Texture_set_anisotropicFiltering),
    KORVA_ICALL("KorvaEngine.Texture::SetGlobalAnisotropicFilteringLimits", Texture_SetGlobalAnisotropicFilteringLimits),
    KORVA_ICALL("KorvaEngine.Texture::Internal_GetWidth", Texture_Internal_GetWidth),
    KORVA_ICALL("KorvaEngine.Texture::Internal_GetHeight", Texture_Internal_GetHeight),
    KORVA_ICALL("KorvaEngine.Texture::get_filterMode", Texture_get_filterMode),
    KORVA_ICALL("KorvaEngine.Texture::set_filterMode", Texture_set_filterMode),
    KORVA_ICALL("KorvaEngine.Texture::get_anisoLevel", Texture_get_anisoLevel),
    KORVA_ICALL("KorvaEngine.Texture::set_anisoLevel", Texture_set_anisoLevel),
    KORVA_ICALL("KorvaEngine.Texture::get_wrapMode", Texture_get_wrapMode),
    KORVA_ICALL("KorvaEngine.Texture::set_wrapMode", Texture_set_wrapMode),
    KORVA_ICALL("KorvaEngine.Texture::get_mipMapBias", Texture_get_mipMapBias),
    KORVA_ICALL("KorvaEngine.Texture::set_mipMapBias", Texture_set_mipMapBias),
    KORVA_ICALL("KorvaEngine.Texture::Internal_GetTexelSize", Texture_Internal_GetTexelSize),
    KORVA_ICALL("KorvaEngine.Texture::GetNativeTexturePtr", Texture_GetNativeTexturePtr),
    KORVA_ICALL("KorvaEngine.Texture::GetNativeTextureID", Texture_GetNativeTextureID),

    KORVA_ICALL("KorvaEngine.Texture2D::get_mipmapCount", Texture2D_get_mipmapCount),
    KORVA_ICALL("KorvaEngine.Texture2D::Internal_Create", Texture2D_Internal_Create),
    KORVA_ICALL("KorvaEngine.Texture2D::UpdateExternalTexture", Texture2D_UpdateExternalTexture),
    KORVA_ICALL("KorvaEngine.Texture2D::get_format", Texture2D_get_format),
    KORVA_ICALL("KorvaEngine.Texture2D::INTERNAL_CALL_SetPixel", Texture2D_INTERNAL_CALL_SetPixel),
    KORVA_ICALL("KorvaEngine.Texture2D::GetPixel", Texture2D_GetPixel),
    KORVA_ICALL("KorvaEngine.Texture2D::GetPixelBilinear", Texture2D_GetPixelBilinear),
    KORVA_ICALL("KorvaEngine.Texture2D::SetPixels", Texture2D_SetPixels),
    KORVA_ICALL("KorvaEngine.Texture2D::SetPixels32", Texture2D_SetPixels32),
    KORVA_ICALL("KorvaEngine.Texture2D::LoadImage", Texture2D_LoadImage),
    KORVA_ICALL("KorvaEngine.Texture2D::GetPixels", Texture2D_GetPixels),
    KORVA_ICALL("KorvaEngine.Texture2D::GetPixels32", Texture2D_GetPixels32),
    KORVA_ICALL("KorvaEngine.Texture2D::Apply", Texture2D_Apply),
    KORVA_ICALL("KorvaEngine.Texture2D::Resize", Texture2D_Resize),
    KORVA_ICALL("KorvaEngine.Texture2D::Internal_ResizeWH", Texture2D_Internal_ResizeWH),
    KORVA_ICALL("KorvaEngine.Texture2D::INTERNAL_CALL_Compress", Texture2D_INTERNAL_CALL_Compress),
    KORVA_ICALL("KorvaEngine.Texture2D::PackTextures", Texture2D_PackTextures),
    KORVA_ICALL("KorvaEngine.Texture2D::INTERNAL_CALL_ReadPixels", Texture2D_INTERNAL_CALL_ReadPixels),
    KORVA_ICALL("KorvaEngine.Texture2D::EncodeToPNG", Texture2D_EncodeToPNG),

    KORVA_ICALL("KorvaEngine.Cubemap::INTERNAL_CALL_SetPixel", Cubemap_INTERNAL_CALL_SetPixel),
    KORVA_ICALL("KorvaEngine.Cubemap::GetPixel", Cubemap_GetPixel),
    KORVA_ICALL("KorvaEngine.Cubemap::GetPixels", Cubemap_GetPixels),
    KORVA_ICALL("KorvaEngine.Cubemap::SetPixels", Cubemap_SetPixels),
    KORVA_ICALL("KorvaEngine.Cubemap::Apply", Cubemap_Apply),
    KORVA_ICALL("KorvaEngine.Cubemap::get_format", Cubemap_get_format),
    KORVA_ICALL("KorvaEngine.Cubemap::Internal_Create", Cubemap_Internal_Create),
    KORVA_ICALL("KorvaEngine.Cubemap::SmoothEdges", Cubemap_SmoothEdges),

    KORVA_ICALL("KorvaEngine.Texture3D::get_depth", Texture3D_get_depth),
    KORVA_ICALL("KorvaEngine.Texture3D::GetPixels", Texture3D_GetPixels),
    KORVA_ICALL("KorvaEngine.Texture3D::SetPixels", Texture3D_SetPixels),
    KORVA_ICALL("KorvaEngine.Texture3D::Apply", Texture3D_Apply),
    KORVA_ICALL("KorvaEngine.Texture3D::get_format", Texture3D_get_format),
    KORVA_ICALL("KorvaEngine.Texture3D::Internal_Create", Texture3D_Internal_Create),
};
}  // namespace

// The bindings above have internal linkage, so this function is how the rest of the program gets
// at them. It has to run before a script calls one of these methods.
void RegisterTextureInternalCalls()
{
    RegisterInternalCalls(kTextureCalls);
}
