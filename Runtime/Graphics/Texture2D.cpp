/*
 * Keeps a 2D texture's pixels in memory, prepares them for the device and uploads them, and gives
 * scripts access to single pixels and blocks. InitTexture or a reading Transfer fills m_Data; the
 * pixel functions change that copy, and UploadTexture sends it. When the device cannot take the
 * stored size, two versions go up: one stretched to the device size under m_TexID and one padded
 * to it under m_UnscaledTexID. A texture that is not readable loses its memory copy after the
 * upload. Loading threads queue textures in a list guarded by a mutex, which ProcessPendingUploads
 * drains.
 */
#include "Runtime/Graphics/Texture2D.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/ImagePixelAccess.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(Texture2D, false)
IMPLEMENT_OBJECT_SERIALIZE(Texture2D)

namespace
{
const int kMaxTextureSide = 10000;
// The type tree's meta flag of fields shown but not edited.
const UInt32 kNotEditableMask = 0x10;
// Uploads of more queued bytes than this keep the loading thread waiting until they are done.
const size_t kPendingUploadLockThreshold = 0x80000;

// Textures waiting for their first upload. Loading threads add to the list, ProcessPendingUploads
// empties it and the destructor removes from it, so each access to the list goes through the
// mutex.
struct PendingUploads
{
    Mutex mutex;
    std::vector<Texture2D*> textures;
};
PendingUploads& GetPendingUploads()
{
    static PendingUploads pending;
    return pending;
}

int ShiftedSize(int size, int level)
{
    // The shift is capped at 31 because shifting an int by its full width is undefined. A side
    // never drops below 1: a 16 x 4 image has 4 x 1 at level 2 and 2 x 1 at level 3.
    return std::max(size >> std::min(level, 31), 1);
}

size_t ImageSizeFor(int width, int height, int format, bool mipMap)
{
    return mipMap ? CalculateImageMipMapSize(width, height, format) : CalculateImageSize(width, height, format);
}
}

bool IsNPOTTextureAllowed(bool hasMipMap)
{
    // The capability has steps: 2 allows sides that are not powers of two with mipmaps, while 1
    // allows them just for textures without mipmaps.
    return hasMipMap ? gGraphicsCaps.npot == 2 : gGraphicsCaps.npot >= 1;
}

int GetGLTextureSize(int size, bool hasMipMap, int format)
{
    const int multiple = GetTextureSizeMultiple(format);
    // Rounds up to the format's size multiple. With a multiple of 4, 101 becomes (101 + 3) / 4 * 4
    // = 104; if the device then needs powers of two, the result is 128.
    const int rounded = (size + multiple - 1) / multiple * multiple;
    if (IsNPOTTextureAllowed(hasMipMap))
        return rounded;
    return int(NextPowerOfTwo(uint32_t(rounded)));
}

Texture2D* CreateTexture2D(MemLabelId label, int awakeMode)
{
    Texture2D* texture =
        static_cast<Texture2D*>(Object::CreateInstanceOfClass(Texture2D::kClassID, 0, label, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    // Defaults go in before the awake call, because that call may already send the sampler
    // settings to the device.
    texture->ResetToDefaults();
    texture->AwakeFromLoad(awakeMode);
    return texture;
}

Texture2D::Texture2D(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode)
{
    // The second ID is for the padded copy. It is reserved here even though a texture that fits
    // the device never uploads one.
    m_UnscaledTexID = GetGfxDevice().CreateTextureID();
}

Texture2D::~Texture2D()
{
    FreePixelStorage();
    DestroyDeviceTextures();
    Texture2D::ReleaseResources();
    // A texture that dies while still queued must leave the list, or ProcessPendingUploads would
    // later follow a dangling pointer.
    Mutex::AutoLock lock(GetPendingUploads().mutex);
    std::vector<Texture2D*>& pending = GetPendingUploads().textures;
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

bool Texture2D::ReleaseResources()
{
    // The device textures go first, since deleting them needs the IDs that are freed below.
    DestroyDeviceTextures();
    if (m_UnscaledTexID != 0)
    {
        GetGfxDevice().FreeTextureID(m_UnscaledTexID);
        m_UnscaledTexID = 0;
    }
    return Texture::ReleaseResources();
}

void Texture2D::ResetToDefaults()
{
    Texture::ResetToDefaults();
    m_TextureSettings.Reset();
}

uint8_t* Texture2D::AllocatePixelStorage(size_t bytes, int format) const
{
    // Reserves one pixel more than the image needs. Callers must handle null, which is what this
    // allocation option asks for when memory runs out.
    return static_cast<uint8_t*>(MallocWithLabel(bytes + GetBytesPerPixel(format), 32, kMemTexture,
                                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
}

void Texture2D::FreePixelStorage()
{
    FreeWithLabel(m_Data, kMemTexture);
    m_Data = nullptr;
}

void Texture2D::UpdatePowerOfTwo()
{
    m_IsPowerOfTwo = IsPowerOfTwo(uint32_t(m_Width)) && IsPowerOfTwo(uint32_t(m_Height));
    // With the limited support level, a texture with odd sides and no mipmaps is forced to clamp.
    // This overwrites the stored wrap mode but sends nothing; the device sees it at the next
    // upload or ApplySettings.
    if (!m_IsPowerOfTwo && !m_MipMap && gGraphicsCaps.npot == 1)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount, intptr_t nativeTexture)
{
    // The casts turn a negative size into a huge unsigned one, so a single comparison rejects both
    // negative sizes and sizes above 10000. A size of 0 passes.
    if (unsigned(width) > unsigned(kMaxTextureSide) || unsigned(height) > unsigned(kMaxTextureSide))
    {
        ErrorStringObject("Texture has out of range widht / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    const bool mipMap = (flags & kTextureCreateMipMap) != 0;
    const size_t size = ImageSizeFor(width, height, format, mipMap);
    if (imageCount < 0)
        return false;
    // Computed in 64 bits because the product can exceed 32. The limit leaves room for the extra
    // pixel that AllocatePixelStorage adds. The checks up to the allocation come before any member
    // is changed, so a failed call leaves the texture as it was.
    const uint64_t total = uint64_t(size) * uint64_t(imageCount);
    if (total > uint64_t(INT32_MAX) - uint64_t(GetBytesPerPixel(format)))
        return false;

    uint8_t* data = nullptr;
    intptr_t nativeName = 0;
    if (nativeTexture != 0)
    {
        // A handle from a script: it must name a texture of the device; the engine never
        // deletes it, it only forgets the mapping.
        nativeName = nativeTexture > 0 && nativeTexture <= intptr_t(UINT32_MAX)
                         ? GetGfxDevice().RegisterNativeTexture(nativeTexture)
                         : 0;
        if (nativeName == 0)
        {
            ErrorStringObject("The native texture handle is not a texture of the graphics device", GetInstanceID());
            return false;
        }
    }
    else
    {
        // The new block is taken while the old one still exists; the old pixels are freed in
        // InitTextureInternal, once nothing more can fail.
        data = AllocatePixelStorage(size_t(total), format);
        if (data == nullptr)
        {
            ErrorStringObject("Texture memory could not be allocated", GetInstanceID());
            return false;
        }
    }
    InitTextureInternal(width, height, format, size, data, flags, imageCount);
    if (nativeName != 0)
    {
        // Must follow InitTextureInternal, which normally calls DestroyDeviceTextures and would
        // erase a mapping made earlier. The flag makes later cleanup drop the mapping instead of
        // deleting the texture.
        TextureIDMap::Update(m_TexID, unsigned(nativeName));
        m_NativeTexture = true;
    }
    return true;
}

void Texture2D::InitTextureInternal(int width, int height, int format, size_t imageSize, uint8_t* data, int flags,
                                    int imageCount)
{
    // The old pixels are freed in both branches; what the flag preserves is the device textures.
    // m_TextureUploaded then stays set, so the next unforced upload is sent without the replace
    // flag.
    if ((flags & kTextureCreateKeepStorage) == 0)
    {
        FreePixelStorage();
        DestroyDeviceTextures();
    }
    else
        FreeWithLabel(m_Data, kMemTexture);
    m_TextureDimension = kTexDim2D;
    m_TextureFormat = format;
    // The size of one image with its whole mip chain, not of all images. Image n therefore starts
    // n times this many bytes into m_Data.
    m_CompleteImageSize = int(imageSize);
    m_Data = data;
    m_Width = width;
    m_Height = height;
    m_MipMap = (flags & kTextureCreateMipMap) != 0;
    m_CreationFlags = flags;
    m_ImageCount = imageCount;
    // Reads the sides and the mipmap flag, so those must be set before this call.
    UpdatePowerOfTwo();
    m_GLWidth = GetGLTextureSize(width, m_MipMap, format);
    m_GLHeight = GetGLTextureSize(height, m_MipMap, format);
    // The texel size follows the device size, so 100 texels stored in a 128 wide device texture
    // give 1/128. PrepareDeviceImages replaces it when the image goes up unchanged. A side of 0
    // falls back to 1 to avoid dividing by zero.
    SetTexelSize(m_GLWidth != 0 ? 1.0f / float(m_GLWidth) : 1.0f, m_GLHeight != 0 ? 1.0f / float(m_GLHeight) : 1.0f);
}

bool Texture2D::Resize(int width, int height, int format, bool mipMap)
{
    if (!m_IsReadable)
    {
        ErrorStringObject("Texture is not readable.", GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    // The old contents are not carried over: InitTexture allocates a new block for a single image
    // and drops the device textures, so new pixels must be written and uploaded.
    return InitTexture(width, height, format, mipMap ? kTextureCreateMipMap : 0, 1, 0);
}

bool Texture2D::GetImageReference(ImageReference* image, int imageIndex, int mipLevel) const
{
    // Refuses compressed formats, which have no addressable single pixels. Callers use this
    // failure to choose their decoding path or their error message.
    if (m_Data == nullptr || IsCompressedTextureFormat(m_TextureFormat) || imageIndex < 0 ||
        imageIndex >= m_ImageCount || mipLevel < 0 || mipLevel >= CountDataMipmaps())
        return false;
    // Skips the earlier mip levels, then whole images. If the levels of a 4 x 4 RGBA32 image take
    // 64, 16 and 4 bytes, one image is 84 bytes, and level 1 of image 1 starts at 64 + 84 = 148.
    // The view points into m_Data and must not be used after the pixels are freed.
    const size_t offset = CalculateMipChainSize(m_Width, m_Height, m_TextureFormat, mipLevel) +
                          size_t(imageIndex) * size_t(m_CompleteImageSize);
    const int width = ShiftedSize(m_Width, mipLevel);
    const int height = ShiftedSize(m_Height, mipLevel);
    *image = ImageReference(m_TextureFormat, width, height, GetRowBytesFromWidthAndFormat(width, m_TextureFormat),
                            m_Data + offset);
    return !image->IsEmpty();
}

int Texture2D::CountDataMipmaps() const
{
    // Counts the levels held in memory, from the stored size. CountMipmaps counts those of the
    // device texture, which can be more: 100 x 100 halves down to 1 in 7 levels, its 128 x 128
    // device version in 8. Indexing m_Data needs this count.
    return m_MipMap ? CalculateMipLevelCount(m_Width, m_Height, 1) : 1;
}

int Texture2D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipLevelCount(m_GLWidth, m_GLHeight, 1) : 1;
}

TextureID Texture2D::GetTextureID() const
{
    // The padded copy takes over as soon as one has been uploaded. Materials still bind m_TexID
    // through GetUnscaledTextureID.
    return m_UnscaledTextureUploaded ? m_UnscaledTexID : m_TexID;
}

void Texture2D::ApplySettings()
{
    const int colorSpace = GetActiveTextureColorSpace();
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
    // Both device textures must sample alike. GetTextureID gives the padded copy's ID here,
    // because its flag was just tested.
    if (m_UnscaledTextureUploaded)
        m_TextureSettings.Apply(GetTextureID(), GetDimension(), HasMipMap(), colorSpace);
    NotifyMipBiasChanged();
}

void Texture2D::DestroyDeviceTextures()
{
    if (m_TextureUploaded)
    {
        // A registered native texture belongs to whoever supplied the handle, so the mapping is
        // erased and the texture itself is left alone.
        if (m_NativeTexture)
            TextureIDMap::Erase(m_TexID);
        else
            GetGfxDevice().DeleteTexture(m_TexID);
        m_TextureUploaded = false;
    }
    else if (m_NativeTexture)
        TextureIDMap::Erase(m_TexID);
    m_NativeTexture = false;
    if (m_UnscaledTextureUploaded)
    {
        GetGfxDevice().DeleteTexture(m_UnscaledTexID);
        m_UnscaledTextureUploaded = false;
    }
}

void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    // Such a texture gave up its memory copy in Apply and UploadToGfxDevice will not restore it,
    // so the device copy is kept unless the caller insists.
    if (m_IsUnreloadable && !forceUnloadAll)
        return;
    DestroyDeviceTextures();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_IsUnreloadable)
        return;
    // Pixels in memory can be sent again directly. The forced upload replaces the device texture
    // instead of updating it.
    if (m_Data != nullptr || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // Reading the object back also reads the stored sampler settings. Saving them here keeps
    // changes made at run time, which are then put back and applied.
    const GLTextureSettings settings = m_TextureSettings;
    if (IsPersistentManagerCreated())
        GetPersistentManager().ReloadFromDisk(this);
    m_TextureSettings = settings;
    ApplySettings();
}

void Texture2D::UploadRecordTo(TextureID texture, const UploadRecord& record, bool replace)
{
    const int mipCount = CountMipmaps();
    // The master limit drops the largest levels, but at least one level must remain: a limit of 3
    // on a texture with 2 levels skips 1, and a texture without mipmaps skips none.
    const int skip = std::min(Texture::GetMasterTextureLimit(), mipCount - 1);
    int uploadFlags = replace ? 1 : 0;
    if (m_CreationFlags & kTextureCreateUploadFlag)
        uploadFlags |= 2;
    GetGfxDevice().UploadTexture2D(texture, TextureDimension(GetDimension()), record.data,
                                   int(std::min<size_t>(record.size, INT32_MAX)), record.width, record.height,
                                   record.format, mipCount, uploadFlags, skip, m_LightmapFormat,
                                   GetActiveTextureColorSpace());
    // The settings are applied to the ID passed in, so the scaled and the padded texture each
    // receive them after their own upload.
    m_TextureSettings.Apply(texture, GetDimension(), HasMipMap(), GetActiveTextureColorSpace());
}

void Texture2D::UploadTexture(bool force)
{
    if (m_Data == nullptr)
    {
        ErrorStringObject("No Texture memory available to upload", GetInstanceID());
        return;
    }
    // Nothing to send for an empty texture. This also keeps PrepareDeviceImages from dividing by a
    // zero side.
    if (m_Width == 0 || m_Height == 0)
        return;
    UploadRecord scaled{m_Data, m_Width, m_Height, m_TextureFormat, size_t(m_CompleteImageSize)};
    // Both records start out pointing at m_Data. PrepareDeviceImages gives them buffers of their
    // own when the image has to be converted.
    UploadRecord padded = scaled;
    PrepareDeviceImages(scaled, padded);

    UploadRecordTo(m_TexID, scaled, force || !m_TextureUploaded);
    m_TextureUploaded = true;
    // The padded version is needed just when the device size differs from the stored one. Each of
    // the two textures has its own uploaded flag, so the first upload of either one replaces.
    if (m_Width != m_GLWidth || m_Height != m_GLHeight)
    {
        const bool replace = force || !m_UnscaledTextureUploaded;
        m_UnscaledTextureUploaded = true;
        UploadRecordTo(m_UnscaledTexID, padded, replace);
    }
    // A record that still points at m_Data does not own its bytes; freeing it here would release
    // the texture's own pixels.
    if (scaled.data != m_Data)
        FreeWithLabel(scaled.data, kMemTextureTemp);
    if (padded.data != m_Data)
        FreeWithLabel(padded.data, kMemTextureTemp);
    // The device now holds the image, so the memory copy goes. The size is zeroed with it, and
    // from here on CheckReadable fails and UploadTexture reports missing memory.
    if (!m_IsReadable)
    {
        FreePixelStorage();
        m_CompleteImageSize = 0;
    }
}

void Texture2D::PrepareDeviceImages(UploadRecord& scaled, UploadRecord& padded)
{
    if (m_TextureDimension == 1)
        m_TextureDimension = kTexDim2D;
    const int multiple = GetTextureSizeMultiple(m_TextureFormat);
    // The image can go up as it is when both sides fit the format's multiple and are either powers
    // of two or allowed not to be. The records then keep pointing at m_Data.
    if (m_Width % multiple == 0 && m_Height % multiple == 0 && (m_IsPowerOfTwo || IsNPOTTextureAllowed(m_MipMap)))
    {
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
        return;
    }
    const bool compressed = IsCompressedTextureFormat(m_TextureFormat);
    // Stretching needs single pixels, so a compressed image is decoded and its scaled version is
    // sent as RGBA32. The padded version keeps the compressed format, as it can be extended
    // without decoding to pixels.
    scaled.format = compressed ? kTexFormatRGBA32 : m_TextureFormat;
    padded.format = m_TextureFormat;
    for (UploadRecord* record : {&scaled, &padded})
    {
        // Worked out for each record because the size multiple depends on the format, and the two
        // formats can differ.
        record->width = GetGLTextureSize(m_Width, m_MipMap, record->format);
        record->height = GetGLTextureSize(m_Height, m_MipMap, record->format);
        record->size = ImageSizeFor(record->width, record->height, record->format, m_MipMap);
        record->data = static_cast<uint8_t*>(MallocWithLabel(record->size * size_t(m_ImageCount) + 16, 32,
                                                             kMemTextureTemp, kAllocateOptionNone, __FILE__, __LINE__));
        // Levels that cannot be filled are left as they are by FillDeviceImageLevel, so the buffer
        // must not hold leftover memory.
        std::memset(record->data, 0, record->size * size_t(m_ImageCount));
    }
    for (int image = 0; image < m_ImageCount; ++image)
    {
        // Loops over the device's levels, not the stored ones; the fill step picks a stored level
        // for each.
        for (int level = 0; level < CountMipmaps(); ++level)
        {
            FillDeviceImageLevel(scaled, image, level, false);
            FillDeviceImageLevel(padded, image, level, true);
        }
    }
}

void Texture2D::FillDeviceImageLevel(const UploadRecord& record, int imageIndex, int level, bool padded)
{
    const int width = ShiftedSize(record.width, level), height = ShiftedSize(record.height, level);
    uint8_t* target = record.data + CalculateMipChainSize(record.width, record.height, record.format, level) +
                      size_t(imageIndex) * record.size;
    if (padded && IsCompressedTextureFormat(record.format))
    {
        if (m_Data == nullptr)
        {
            ErrorStringObject("Texture data can not be accessed", GetInstanceID());
            return;
        }
        // The device chain can be longer than the stored one, so the chosen level is capped at the
        // last one in memory.
        const int stored = std::min(CountDataMipmaps() - 1, FindMipLevelForSize(m_Width, m_Height, width, height));
        const uint8_t* source = m_Data + CalculateMipChainSize(m_Width, m_Height, m_TextureFormat, stored) +
                                size_t(imageIndex) * size_t(m_CompleteImageSize);
        PadCompressedImage(m_TextureFormat, source, ShiftedSize(m_Width, stored), ShiftedSize(m_Height, stored), target,
                           width, height, 1);
        return;
    }
    // The view lies directly over the target buffer, so extracting into it fills the level without
    // another copy. The scaled version is filtered, the padded one is not.
    ImageReference view(record.format, width, height, GetRowBytesFromWidthAndFormat(width, record.format), target);
    ExtractImageInternal(view, !padded, imageIndex);
}

bool Texture2D::ExtractImage(ImageReference& image, int imageIndex) const
{
    return ExtractImageInternal(image, true, imageIndex);
}

bool Texture2D::ExtractImageInternal(ImageReference& image, bool bilinear, int imageIndex) const
{
    if (m_Data == nullptr)
    {
        ErrorStringObject("Texture is not accessible.", GetInstanceID());
        return false;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
        return false;
    // Starts from the stored mip level that suits the requested size, capped at the last one,
    // rather than from the full image.
    const int level =
        std::min(CountDataMipmaps() - 1, FindMipLevelForSize(m_Width, m_Height, image.width, image.height));
    const int width = ShiftedSize(m_Width, level), height = ShiftedSize(m_Height, level);
    auto copyInto = [&](const ImageReference& source) {
        if (bilinear)
            BlitImage(image, source, kBlitScaleBilinear);
        else
        {
            // Copies without scaling and then repeats the last row and column over the rest of the
            // view. Without this, filtering near the image's edge would mix in the empty area.
            BlitImage(image, source, kBlitScaleNone);
            ReplicateImageEdges(image, width, height);
        }
    };
    if (!IsCompressedTextureFormat(m_TextureFormat))
    {
        ImageReference source;
        if (!GetImageReference(&source, imageIndex, level))
            return false;
        copyInto(source);
        return true;
    }
    // Decoding works on whole 4 x 4 blocks, so a 5 x 3 level is decoded into 8 x 4 and clipped
    // back to 5 x 3 before it is copied.
    Image decoded((width + 3) / 4 * 4, (height + 3) / 4 * 4, kTexFormatRGBA32);
    const size_t levelOffset = CalculateMipChainSize(m_Width, m_Height, m_TextureFormat, level);
    const uint8_t* source = m_Data + levelOffset + size_t(imageIndex) * size_t(m_CompleteImageSize);
    // The bytes left from this level to the end of the image. The min keeps the unsigned
    // subtraction from wrapping when the offset lies beyond the stored size.
    const size_t sourceSize = size_t(m_CompleteImageSize) - std::min(levelOffset, size_t(m_CompleteImageSize));
    if (decoded.IsEmpty() || !DecompressNativeTextureFormat(m_TextureFormat, width, height, sourceSize, source,
                                                            decoded.width, decoded.height, decoded.data))
        return false;
    copyInto(decoded.ClipImage(0, 0, width, height));
    return true;
}

void Texture2D::UpdateImageData()
{
    // The levels are rebuilt before the upload, so that the device receives ones that match the
    // changed pixels.
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap()
{
    UploadTexture(false);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        // Must be cleared before the upload below, because UploadTexture frees the pixels when it
        // finds the flag off. With that copy gone, the texture is also marked as not reloadable.
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    if (updateMipmaps && !IsCompressedTextureFormat(m_TextureFormat))
        UpdateImageData();
    else
        UpdateImageDataDontTouchMipmap();
}

void Texture2D::RebuildMipMap()
{
    if (m_Data == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // Each image carries its own mip chain, so the levels are built image by image from its start
    // in m_Data.
    for (int image = 0; image < m_ImageCount; ++image)
        CreateMipMap(m_Data + size_t(image) * size_t(m_CompleteImageSize), m_Width, m_Height, 1, m_TextureFormat);
}

// Hands the texture to ProcessPendingUploads instead of uploading from this thread. The inner
// scope releases the mutex before the sleep, so the uploading side can take it meanwhile.
void Texture2D::AwakeOnLoadingThread()
{
    {
        Mutex::AutoLock lock(GetPendingUploads().mutex);
        GetPendingUploads().textures.push_back(this);
    }
    Thread::Sleep(0.001);
}

void Texture2D::ProcessPendingUploads()
{
    PendingUploads& pending = GetPendingUploads();
    // Locked by hand rather than with AutoLock, because the release comes at one of two places.
    pending.mutex.Lock();
    std::vector<Texture2D*> textures;
    // Takes the whole batch at once and leaves an empty list, so that textures queued during the
    // uploads wait for the next call.
    textures.swap(pending.textures);
    size_t total = 0;
    for (Texture2D* texture : textures)
        total += size_t(std::max(texture->m_CompleteImageSize, 0));
    bool locked = true;
    // The limit is 524288 bytes. One 256 x 256 RGBA32 texture without mipmaps is 262144, so the
    // mutex is released before uploading; a 1024 x 1024 one is 4194304, so it is held and a
    // loading thread blocks when it tries to queue more.
    if (textures.empty() || total <= kPendingUploadLockThreshold)
    {
        pending.mutex.Unlock();
        locked = false;
    }
    for (Texture2D* texture : textures)
    {
        // A queued texture may have no pixels, for example when an earlier upload has already
        // dropped them. Skipping it avoids UploadTexture's error.
        if (texture->m_Data != nullptr)
            texture->UploadTexture(false);
    }
    if (locked)
        pending.mutex.Unlock();
}

void Texture2D::AwakeFromLoad(int awakeMode)
{
    Texture::AwakeFromLoad(awakeMode);
    // In these two modes a texture without pixels is a normal case, such as a new one from
    // CreateTexture2D, and ends quietly. In other modes it reaches UploadTexture, which reports it
    // unless the next test returns first.
    if ((awakeMode == 0 || awakeMode == 4) && m_Data == nullptr)
        return;
    // Keeps a texture that was already sent, for instance from the queue, from being uploaded a
    // second time.
    if ((awakeMode & 2) != 0 && m_TextureUploaded)
        return;
    UploadTexture(false);
}

// Pixel access -------------------------------------------------------------------------------------

bool Texture2D::CheckReadable() const
{
    // The test is for pixels in memory, not for the flag: a texture marked unreadable still passes
    // until its upload frees them. The flag just selects the message.
    if (m_Data != nullptr)
        return true;
    if (m_IsReadable)
        ErrorStringObject(FormatString("Texture '%s' has no data", GetName()), GetInstanceID());
    else
        ErrorStringObject(FormatString("Texture '%s' is not readable, the texture memory can not be accessed from "
                                       "scripts. You can make the texture readable in the Texture Import Settings.",
                                       GetName()),
                          GetInstanceID());
    return false;
}

void Texture2D::SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color)
{
    if (!CheckReadable())
        return;
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject(FormatString("SetPixel called on an undefined image (valid values are 0 - %d", m_ImageCount - 1),
                          GetInstanceID());
        return;
    }
    ImageReference image;
    if (!GetImageReference(&image, imageIndex, 0))
    {
        if (IsCompressedTextureFormat(m_TextureFormat))
            ErrorStringObject("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8", GetInstanceID());
        else
            ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    // Changes level 0 in memory. The device and the smaller mip levels keep the old colour until
    // Apply or one of the update functions runs.
    SetImagePixel(image, x, y, m_TextureSettings.m_WrapMode == kTexWrapClamp, color);
}

ColorRGBAf Texture2D::GetPixel(int imageIndex, int x, int y) const
{
    if (!CheckReadable())
        return ColorRGBAf(1, 1, 1, 1);
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject(FormatString("GetPixel called on an undefined image (valid values are 0 - %d", m_ImageCount - 1),
                          GetInstanceID());
        return ColorRGBAf(1, 1, 1, 1);
    }
    // Addresses the image directly instead of through GetImageReference, which would refuse
    // compressed formats. Failures in this function return opaque white.
    const uint8_t* data = m_Data + size_t(imageIndex) * size_t(m_CompleteImageSize);
    const ColorRGBA32 c = GetImagePixel(data, m_Width, m_Height, m_TextureFormat,
                                        m_TextureSettings.m_WrapMode == kTexWrapClamp, x, y);
    // Maps bytes to the 0 to 1 range: 255 gives 1 and 51 gives 0.2.
    return ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

ColorRGBAf Texture2D::GetPixelBilinear(int imageIndex, float u, float v) const
{
    if (!CheckReadable())
        return ColorRGBAf(1, 1, 1, 1);
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject(FormatString("GetPixelBilinear called on an undefined image (valid values are 0 - %d",
                                       m_ImageCount - 1),
                          GetInstanceID());
        return ColorRGBAf(1, 1, 1, 1);
    }
    const uint8_t* data = m_Data + size_t(imageIndex) * size_t(m_CompleteImageSize);
    return GetImagePixelBilinear(data, m_Width, m_Height, m_TextureFormat, m_TextureSettings.m_WrapMode == kTexWrapClamp,
                                 u, v);
}

bool Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight, int mipLevel, ColorRGBAf* colors,
                          int imageIndex) const
{
    // An empty block succeeds before anything else is tested, even on a texture without pixels.
    if (blockWidth == 0 || blockHeight == 0)
        return true;
    if (!CheckReadable())
        return false;
    if (mipLevel < 0 || mipLevel >= CountDataMipmaps())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
        return false;
    // Finds the level inside its image and then adds whole images. The block coordinates that
    // follow are in that level's own pixels, so level 1 of a 64 x 64 image spans 32 x 32.
    const uint8_t* data = m_Data + CalculateMipChainSize(m_Width, m_Height, m_TextureFormat, mipLevel) +
                          size_t(imageIndex) * size_t(m_CompleteImageSize);
    return GetImagePixelBlock(data, ShiftedSize(m_Width, mipLevel), ShiftedSize(m_Height, mipLevel), m_TextureFormat, x,
                              y, blockWidth, blockHeight, colors);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, int colorCount, const ColorRGBAf* colors,
                          int mipLevel, int imageIndex)
{
    // An empty block returns before CheckReadable, so it raises no message.
    if (blockWidth == 0 || blockHeight == 0 || !CheckReadable())
        return;
    if (mipLevel < 0 || mipLevel >= CountDataMipmaps())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
        return;
    uint8_t* data = m_Data + CalculateMipChainSize(m_Width, m_Height, m_TextureFormat, mipLevel) +
                    size_t(imageIndex) * size_t(m_CompleteImageSize);
    // Writes to this one level in memory. Applying with mipmap updates rebuilds the smaller levels
    // from level 0 and so replaces what was set in them.
    SetImagePixelBlock(data, ShiftedSize(m_Width, mipLevel), ShiftedSize(m_Height, mipLevel), m_TextureFormat, x, y,
                       blockWidth, blockHeight, colorCount, colors);
}

bool Texture2D::GetPixels32(int mipLevel, ColorRGBA32* colors) const
{
    if (!CheckReadable())
        return false;
    if (mipLevel < 0 || mipLevel >= CountDataMipmaps())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    ImageReference level;
    const int width = ShiftedSize(m_Width, mipLevel), height = ShiftedSize(m_Height, mipLevel);
    // Wraps the caller's array as an RGBA32 image. The array must have room for the width times
    // height of the level, as no count is passed to check.
    const ImageReference destination(kTexFormatRGBA32, width, height, width * 4, reinterpret_cast<uint8_t*>(colors));
    // An uncompressed level is converted by the blit itself. Failure here leads on to the decoding
    // path for compressed formats.
    if (GetImageReference(&level, 0, mipLevel))
    {
        BlitImage(destination, level, kBlitScaleNone);
        return true;
    }
    if (m_Data == nullptr || !IsCompressedTextureFormat(m_TextureFormat))
        return false;
    const int minimum = GetMinimumDecodeSize(m_TextureFormat);
    // Small levels are still decoded at the format's minimum size. With a minimum of 4, level 3 of
    // a 16 x 16 texture is 2 x 2 but is decoded as 4 x 4; the destination keeps the level's size
    // of 2 x 2.
    const int decodeWidth = std::max(m_Width >> mipLevel, minimum), decodeHeight = std::max(m_Height >> mipLevel, minimum);
    Image decoded((decodeWidth + minimum - 1) / minimum * minimum, (decodeHeight + minimum - 1) / minimum * minimum,
                  kTexFormatRGBA32);
    const size_t levelOffset = CalculateMipChainSize(m_Width, m_Height, m_TextureFormat, mipLevel);
    const size_t sourceSize = size_t(m_CompleteImageSize) - std::min(levelOffset, size_t(m_CompleteImageSize));
    if (decoded.IsEmpty() || !DecompressNativeTextureFormat(m_TextureFormat, decodeWidth, decodeHeight, sourceSize,
                                                            m_Data + levelOffset, decoded.width, decoded.height,
                                                            decoded.data))
        return false;
    BlitImage(destination, decoded, kBlitScaleNone);
    return true;
}

void Texture2D::SetPixels32(int mipLevel, const ColorRGBA32* colors, int count)
{
    if (!CheckReadable())
        return;
    if (mipLevel < 0 || mipLevel >= CountDataMipmaps())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return;
    }
    ImageReference level;
    // The count must match the level exactly, otherwise nothing is written. The product is taken
    // in 64 bits. Compressed textures end here too, since they yield no image reference.
    if (!GetImageReference(&level, 0, mipLevel) || int64_t(count) != int64_t(level.width) * level.height)
        return;
    // The view takes a mutable pointer, hence the const_cast; the colours serve just as the source
    // of the blit.
    const ImageReference source(kTexFormatRGBA32, level.width, level.height, level.width * 4,
                                reinterpret_cast<uint8_t*>(const_cast<ColorRGBA32*>(colors)));
    BlitImage(level, source, kBlitScaleNone);
}

void Texture2D::ReadPixels(int imageIndex, int x, int y, int width, int height, int destinationX, int destinationY,
                           bool flip, bool recalculateMipMaps)
{
    GfxDevice& device = GetGfxDevice();
    // Reports the problem but does not return; the read still goes ahead.
    if (!device.IsInsideFrame() && device.GetActiveRenderTexture() == nullptr)
        ErrorStringObject("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.",
                          GetInstanceID());
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject(FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d", imageIndex,
                                       m_ImageCount - 1),
                          GetInstanceID());
        return;
    }
    if (m_TextureFormat != kTexFormatRGB24 && m_TextureFormat != kTexFormatARGB32 && m_TextureFormat != kTexFormatAlpha8)
    {
        ErrorStringObject("Unsupported image format - the texture needs to be ARGB32 or RGB24", GetInstanceID());
        return;
    }
    ImageReference image;
    if (!GetImageReference(&image, imageIndex, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    if (x < 0)
    {
        // Cuts off the part left of the source: x = -10 with width 50 becomes x = 0 with width 40.
        // The width can turn negative here, which the test before the readback catches.
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    if (destinationX < 0 || destinationY < 0 || destinationX >= m_Width || destinationY >= m_Height)
        return;
    // Trims the block to the destination: writing 64 columns at 100 into a texture 128 wide leaves
    // 28. The destination has been checked to lie inside the image, so the limit is at least 1.
    width = std::min(width, m_Width - destinationX);
    height = std::min(height, m_Height - destinationY);
    if (width <= 0 || height <= 0)
        return;
    device.ReadbackImage(image, x, y, width, height, destinationX, destinationY);
    // Flips just the rectangle that was read, leaving the rest of the image as it is.
    if (flip)
        FlipImageY(image.ClipImage(destinationX, destinationY, width, height));
    // Updates the levels in memory; sending the result to the device takes a separate upload.
    if (recalculateMipMaps && m_MipMap)
        RebuildMipMap();
}

bool Texture2D::EncodeToPNG(std::vector<uint8_t>& output)
{
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringObject("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8", GetInstanceID());
        return false;
    }
    ImageReference image;
    // Encodes level 0 of the first image from memory, so a texture whose pixels were freed fails
    // here.
    if (!GetImageReference(&image, 0, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    if (!EncodeImageToPNG(image, output))
    {
        ErrorStringObject("Failed to encode to PNG", GetInstanceID());
        return false;
    }
    return true;
}

void Texture2D::Compress(bool)
{
    if (!m_IsReadable)
        ErrorStringObject(FormatString("Texture '%s' is not readable, Compress will not work. You can make the texture "
                                       "readable in the Texture Import Settings.",
                                       GetName()),
                          GetInstanceID());
}

// Serialization ------------------------------------------------------------------------------------

template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The remapping pass deals with object references, and the fields below are plain values.
    if constexpr (std::is_same_v<TransferFunction, PPtrRemapTransfer>)
        return;
    else
    {
        transfer.Transfer(m_Width, "m_Width", kNotEditableMask);
        transfer.Transfer(m_Height, "m_Height", kNotEditableMask);
        transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", kNotEditableMask);
        transfer.Transfer(m_TextureFormat, "m_TextureFormat", kHideInEditorMask);
        transfer.Transfer(m_MipMap, "m_MipMap", kNotEditableMask);
        transfer.Transfer(m_IsReadable, "m_IsReadable");
        transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kNotEditableMask);
        // Pads after the run of bools. The order of the fields and this alignment define the
        // stored layout, so reading and writing must keep them the same.
        transfer.Align();
        transfer.Transfer(m_ImageCount, "m_ImageCount", kNotEditableMask);
        transfer.Transfer(m_TextureDimension, "m_TextureDimension", kHideInEditorMask);
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
        transfer.Transfer(m_ColorSpace, "m_ColorSpace");

        unsigned byteCount = 0;
        // A texture without pixels in memory is written with a byte count of 0.
        if constexpr (TransferFunction::IsWriting())
            byteCount = m_Data != nullptr ? unsigned(m_CompleteImageSize) * unsigned(m_ImageCount) : 0;
        transfer.TransferTypeless(&byteCount, "image data", kHideInEditorMask);
        if constexpr (TransferFunction::IsReading())
        {
            // The old pixels and device textures belong to the previous contents and are released
            // before m_Data is set again.
            FreePixelStorage();
            DestroyDeviceTextures();
            // Files and bundles come from outside: the stored sizes must describe the bytes.
            const bool validSize = unsigned(m_Width) <= unsigned(kMaxTextureSide) &&
                                   unsigned(m_Height) <= unsigned(kMaxTextureSide) &&
                                   IsValidTextureFormat(m_TextureFormat) && m_ImageCount >= 0 &&
                                   m_CompleteImageSize >= 0;
            const size_t expected = validSize ? ImageSizeFor(m_Width, m_Height, m_TextureFormat, m_MipMap) : 0;
            // For these formats the stored image size is taken as it is, and just the byte count
            // is compared with it.
            const bool opaqueFormat = m_TextureFormat >= kTexFormatOpaque38 && m_TextureFormat <= kTexFormatOpaque40;
            // The size must match what the dimensions and format give, and the byte count must be
            // that size times the number of images. The product is formed in 64 bits so that it
            // cannot wrap into a false match.
            const bool consistent =
                validSize && (opaqueFormat || size_t(m_CompleteImageSize) == expected) &&
                uint64_t(byteCount) == uint64_t(m_CompleteImageSize) * uint64_t(m_ImageCount);
            if (!consistent)
            {
                if (validSize || byteCount != 0)
                    ErrorStringObject(FormatString("Texture '%s' has image data of %u bytes that does not match its "
                                                   "size and format; its pixels are not loaded",
                                                   GetName(), byteCount),
                                      GetInstanceID());
                // The bytes have no destination but are still passed over, which keeps the reader
                // in step for data that follows, such as a derived class's fields.
                transfer.TransferTypelessData(byteCount, nullptr);
                m_CompleteImageSize = 0;
                // With valid dimensions the texture keeps its size and image count but has no
                // pixels. With invalid ones it becomes 0 x 0 with no images, so the code below
                // gets no bad side.
                m_ImageCount = validSize ? m_ImageCount : 0;
                if (!validSize)
                    m_Width = m_Height = 0;
            }
            else if (byteCount != 0)
            {
                m_Data = AllocatePixelStorage(byteCount, m_TextureFormat);
                transfer.TransferTypelessData(byteCount, m_Data);
            }
            // The device sizes, texel size and power-of-two flag are not stored, so they are
            // derived again here. This follows the sampler settings, because UpdatePowerOfTwo may
            // override the wrap mode that was read.
            m_GLWidth = GetGLTextureSize(m_Width, m_MipMap, m_TextureFormat);
            m_GLHeight = GetGLTextureSize(m_Height, m_MipMap, m_TextureFormat);
            SetTexelSize(m_GLWidth != 0 ? 1.0f / float(m_GLWidth) : 1.0f,
                         m_GLHeight != 0 ? 1.0f / float(m_GLHeight) : 1.0f);
            UpdatePowerOfTwo();
        }
        else
            transfer.TransferTypelessData(byteCount, m_Data);
    }
}

// Cubemap's transfer extends this one from its own unit.
template void Texture2D::Transfer(BinaryWriteTransfer&);
template void Texture2D::Transfer(BinaryReadTransfer&);
template void Texture2D::Transfer(PPtrRemapTransfer&);
template void Texture2D::Transfer(TypeTreeTransfer&);
