/*
 * Keeps the texels of a volume texture in one CPU block and mirrors that block to the graphics
 * device. The block comes from InitTexture or from Transfer when reading; SetPixels changes single
 * levels of it, and nothing reaches the device until Apply, AwakeFromLoad or a direct upload.
 * Level offsets and the mip count are recomputed from the sizes, the format and m_MipMap, so those
 * members must describe m_Data whenever it is not null. m_TextureUploaded records whether a device
 * texture exists and decides both how the next upload is made and whether there is anything to
 * delete.
 */
#include "Runtime/Graphics/Texture3D.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/ImagePixelAccess.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(Texture3D, false)
IMPLEMENT_OBJECT_SERIALIZE(Texture3D)

namespace
{
// Halves the side once per level and stops at 1, so a flat volume keeps valid sides down its
// chain: a side of 4 gives 4, 2, 1 and then 1 again.
int LevelSide(int size, int level)
{
    return std::max(size >> level, 1);
}

bool IsPowerOfTwoSide(int value)
{
    // The sign is tested before the cast, because the most negative int would turn into 2^31,
    // which is a power of two.
    return value > 0 && IsPowerOfTwo(uint32_t(value));
}

// Bytes of the first levelCount levels, or SIZE_MAX when they would not fit in 32 bits (the
// stored count is 32 bits).
size_t VolumeDataSize(int width, int height, int depth, int format, int levelCount)
{
    // Summed in 64 bits, so that the total can be compared with the 32-bit limit before it is
    // narrowed. A 4 x 4 x 4 volume with 4 bytes per texel and three levels takes 256 + 32 + 4 =
    // 292 bytes.
    uint64_t total = 0;
    for (int level = 0; level < levelCount; ++level)
        total += uint64_t(GetBytesPerPixel(format)) * uint64_t(LevelSide(width, level)) *
                 uint64_t(LevelSide(height, level)) * uint64_t(LevelSide(depth, level));
    // A 1024 x 1024 x 1024 volume with 4 bytes per texel needs 4294967296 bytes, one more than
    // UINT32_MAX, and so yields SIZE_MAX although each side is allowed.
    return total > UINT32_MAX ? SIZE_MAX : size_t(total);
}
}

Texture3D::Texture3D(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode)
{
}

Texture3D::~Texture3D()
{
    FreeData();
    UnloadTexture();
}

// Drops the device texture but keeps m_Data, so a later UploadTexture can make the device texture
// again.
bool Texture3D::ReleaseResources()
{
    UnloadTexture();
    return Texture::ReleaseResources();
}

void Texture3D::ResetToDefaults()
{
    Texture::ResetToDefaults();
    m_TextureSettings.Reset();
}

// Leaves m_DataSize as it was; a caller that goes on using the object has to set it, as
// InitTexture and Transfer do.
void Texture3D::FreeData()
{
    FreeWithLabel(m_Data, kMemTexture);
    m_Data = nullptr;
}

int Texture3D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipLevelCount(m_Width, m_Height, m_Depth) : 1;
}

// The sum over the first mipLevel levels is the start of the next one: 0 for level 0, and for 4 x
// 4 x 4 texels of 4 bytes 256 for level 1 and 288 for level 2.
size_t Texture3D::GetLevelOffset(int mipLevel) const
{
    return VolumeDataSize(m_Width, m_Height, m_Depth, int(m_Format), mipLevel);
}

// The checks and the allocation come before the first member is changed, so a failed call leaves
// the previous sizes, texels and device texture as they were.
bool Texture3D::InitTexture(int width, int height, int depth, int format, bool mipMap)
{
    if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height) || !IsPowerOfTwoSide(depth))
    {
        ErrorStringObject("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (format > 9 || !IsValidTextureFormat(format))
    {
        ErrorStringObject("Invalid texture foramt for Texture3D", GetInstanceID());
        return false;
    }
    if (width >= 1025 || height >= 1025 || depth >= 1025)
    {
        ErrorStringObject("Texture3D has out of range widht / height / depth", GetInstanceID());
        return false;
    }
    const int levels = mipMap ? CalculateMipLevelCount(width, height, depth) : 1;
    const size_t dataSize = VolumeDataSize(width, height, depth, format, levels);
    // Null stands for both a size over the 32-bit limit and a failed allocation, so one message
    // serves both. The block is one texel longer than dataSize, and that extra texel is not
    // counted in m_DataSize.
    uint8_t* data = dataSize == SIZE_MAX ? nullptr
                                         : static_cast<uint8_t*>(MallocWithLabel(
                                               dataSize + GetBytesPerPixel(format), 32, kMemTexture,
                                               kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (data == nullptr)
    {
        ErrorStringObject(FormatString("Texture3D of %d x %d x %d does not fit in memory", width, height, depth),
                          GetInstanceID());
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = uint32_t(format);
    m_MipMap = mipMap;
    // The old block and device texture belong to the old size. With the device texture gone,
    // m_TextureUploaded is false and the next upload passes 1 as its last argument. The new block
    // is neither filled nor uploaded here.
    FreeData();
    UnloadTexture();
    m_Data = data;
    m_DataSize = dataSize;
    SetTexelSize(1.0f / float(width), 1.0f / float(height));
    return true;
}

void Texture3D::SetPixels(int colorCount, const ColorRGBAf* colors, int mipLevel)
{
    if (colorCount == 0 || colors == nullptr)
        return;
    if (m_Data == nullptr)
    {
        ErrorStringObject("Texture has no data", GetInstanceID());
        return;
    }
    if (mipLevel < 0 || mipLevel >= CountMipmaps())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return;
    }
    const int width = LevelSide(m_Width, mipLevel);
    // The slices lie one after another, so a level is handled as a single 2D image of height x
    // depth rows: level 1 of an 8 x 4 x 4 volume is 4 texels wide and 2 * 2 = 4 rows high.
    const int rows = LevelSide(m_Height, mipLevel) * LevelSide(m_Depth, mipLevel);
    SetImagePixelBlock(m_Data + GetLevelOffset(mipLevel), width, rows, int(m_Format), 0, 0, width, rows, colorCount,
                       colors);
}

// No colour count is passed, so the array must have room for the whole level: 8 * 8 * 8 = 512
// colours for level 1 of a 16 x 16 x 16 volume. A null array counts as success, even without
// texels.
bool Texture3D::GetPixels(ColorRGBAf* colors, int mipLevel) const
{
    if (colors == nullptr)
        return true;
    if (m_Data == nullptr)
    {
        ErrorStringObject("Texture has no data", GetInstanceID());
        return false;
    }
    if (mipLevel < 0 || mipLevel >= CountMipmaps())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    const int width = LevelSide(m_Width, mipLevel);
    const int rows = LevelSide(m_Height, mipLevel) * LevelSide(m_Depth, mipLevel);
    return GetImagePixelBlock(m_Data + GetLevelOffset(mipLevel), width, rows, int(m_Format), 0, 0, width, rows, colors);
}

// With updateMipmaps false, levels written through SetPixels are uploaded as they stand; with
// true, they are first regenerated in m_Data.
void Texture3D::Apply(bool updateMipmaps)
{
    if (updateMipmaps)
        RebuildMipMaps();
    UploadTexture(false);
}

void Texture3D::RebuildMipMaps()
{
    if (!m_MipMap || m_Data == nullptr)
        return;
    if (IsCompressedTextureFormat(int(m_Format)))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    CreateMipMap(m_Data, m_Width, m_Height, m_Depth, int(m_Format));
}

void Texture3D::UploadTexture(bool force)
{
    if (!gGraphicsCaps.has3DTexture || m_Data == nullptr)
        return;
    // The last argument is 1 for a forced upload or when no device texture exists yet, else 0. It
    // reads m_TextureUploaded, so the flag may be set only after this call.
    GetGfxDevice().UploadTexture3D(m_TexID, m_Data, int(m_DataSize), m_Width, m_Height, m_Depth, int(m_Format),
                                   CountMipmaps(), force || !m_TextureUploaded ? 1 : 0);
    ApplySettings();
    m_TextureUploaded = true;
}

// The flag makes a repeated call do nothing, so the destructor may run after ReleaseResources
// without deleting the texture twice.
void Texture3D::UnloadTexture()
{
    if (!m_TextureUploaded)
        return;
    GetGfxDevice().DeleteTexture(m_TexID);
    m_TextureUploaded = false;
}

void Texture3D::AwakeFromLoad(int awakeMode)
{
    Texture::AwakeFromLoad(awakeMode);
    if ((awakeMode & ~4) == 0 && m_Data == nullptr)
        return;
    // Reading in Transfer has already unloaded the device texture, so an unforced upload is enough
    // to make a new one from the loaded texels.
    UploadTexture(false);
}

bool Texture3D::ExtractImage(ImageReference& image, int) const
{
    if (m_Data == nullptr)
        return false;
    // Describes just the first m_Height rows of the block, which are the first slice of level 0;
    // the image index is ignored.
    const ImageReference slice(int(m_Format), m_Width, m_Height, GetRowBytesFromWidthAndFormat(m_Width, int(m_Format)),
                               m_Data);
    BlitImage(image, slice, 2);
    return true;
}

template <class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, so reading and writing share it; a moved or
    // added field changes the format of existing data.
    Super::Transfer(transfer);
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_Depth, "m_Depth");
        transfer.Transfer(m_Format, "m_Format");
        transfer.Transfer(m_MipMap, "m_MipMap");
        transfer.Align();
        unsigned dataSize = unsigned(m_DataSize);
        transfer.Transfer(dataSize, "m_DataSize");
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        // Starts as the size to write; when reading, TransferTypeless replaces it with the stored
        // count, which is then compared with the size that the shape demands.
        unsigned byteCount = unsigned(m_DataSize);
        transfer.TransferTypeless(&byteCount, "image data", kHideInEditorMask);
        if constexpr (TransferFunction::IsReading())
        {
            // The size members already hold the values just read, so the old block no longer fits
            // them and has to go before anything uses the two together.
            FreeData();
            UnloadTexture();
            m_DataSize = 0;
            // Bundles come from outside: the stored sizes must describe the bytes.
            const bool validShape = IsPowerOfTwoSide(m_Width) && IsPowerOfTwoSide(m_Height) &&
                                    IsPowerOfTwoSide(m_Depth) && m_Width <= 1024 && m_Height <= 1024 &&
                                    m_Depth <= 1024 && m_Format <= 9 && IsValidTextureFormat(int(m_Format));
            const size_t expected = validShape ? VolumeDataSize(m_Width, m_Height, m_Depth, int(m_Format), CountMipmaps())
                                               : SIZE_MAX;
            // Both stored counts must equal the computed size: 292 for a 4 x 4 x 4 mip-mapped
            // volume with 4 bytes per texel. A refused shape arrives here as SIZE_MAX.
            if (expected == SIZE_MAX || expected != byteCount || dataSize != byteCount)
            {
                ErrorStringObject(FormatString("Texture3D '%s' has image data of %u bytes that does not match its size "
                                               "and format; its pixels are not loaded",
                                               GetName(), byteCount),
                                  GetInstanceID());
                transfer.TransferTypelessData(byteCount, nullptr);
            }
            else
            {
                m_Data = static_cast<uint8_t*>(MallocWithLabel(size_t(byteCount) + GetBytesPerPixel(int(m_Format)), 32,
                                                               kMemTexture, kAllocateOptionReturnNullIfOutOfMemory,
                                                               __FILE__, __LINE__));
                transfer.TransferTypelessData(m_Data != nullptr ? byteCount : 0, m_Data);
                // Without a block, m_DataSize stays 0, and the bytes are still passed over with a
                // null target.
                if (m_Data == nullptr)
                    transfer.TransferTypelessData(byteCount, nullptr);
                else
                    m_DataSize = byteCount;
            }
            // A refused shape keeps the sides it was read with, which may be zero or negative,
            // hence the fallback to 1.
            SetTexelSize(m_Width > 0 ? 1.0f / float(m_Width) : 1.0f, m_Height > 0 ? 1.0f / float(m_Height) : 1.0f);
        }
        else
            transfer.TransferTypelessData(byteCount, m_Data);
    }
}
