#pragma once
// A texture whose pixels live in engine memory: imageCount images of one size and format, each
// with an optional mip chain (row 0 of every level is its bottom row). It decides the device size
// (power-of-two rounding, block multiples), uploads a scaled and a padded copy when the device
// cannot take the texture's own size, drops its pixels after the upload unless readable, and
// queues uploads that come from the loading thread.
#include <vector>

#include "Runtime/Graphics/Texture.h"

// Whether a non-power-of-two texture may keep its size: full support with a mip chain,
// restricted or full without.
bool IsNPOTTextureAllowed(bool hasMipMap);
// The device size of one side: rounded up to the format's block multiple, then to a power of
// two unless non-power-of-two textures are allowed.
int GetGLTextureSize(int size, bool hasMipMap, int format);

enum TextureCreationFlags
{
    kTextureCreateMipMap = 1,
    kTextureCreateKeepStorage = 4, // the current storage and device textures are not dropped first
    kTextureCreateUploadFlag = 8,  // adds 2 to the device upload flags
};

class Texture2D : public Texture
{
    REGISTER_DERIVED_CLASS(Texture2D, Texture, 28)
    DECLARE_OBJECT_SERIALIZE()

public:
    Texture2D(MemLabelId label, ObjectCreationMode mode);
    ~Texture2D() override;

    bool ReleaseResources() override;
    void AwakeFromLoad(int awakeMode) override;
    void AwakeOnLoadingThread() override;
    void ResetToDefaults() override;
    int GetExtraMemoryUsage() const override { return 140; }

    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractImage(ImageReference& image, int imageIndex = 0) const override;
    TextureID GetTextureID() const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;

    virtual void UploadTexture(bool force);
    // flags: TextureCreationFlags. Width and height above 10000 or an invalid format fail with
    // a message; an overflowing size fails silently. The old storage stays on failure.
    virtual bool InitTexture(int width, int height, int format, int flags = 0, int imageCount = 1,
                             intptr_t nativeTexture = 0);
    // Rebuilds the mip chain, then uploads.
    virtual void UpdateImageData();
    virtual void UpdateImageDataDontTouchMipmap();
    virtual void RebuildMipMap();

    bool Resize(int width, int height, int format, bool mipMap);
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    // The view of one level of one image; false without pixels or for a compressed format.
    bool GetImageReference(ImageReference* image, int imageIndex = 0, int mipLevel = 0) const;
    bool GetWriteImageReference(ImageReference* image, int imageIndex = 0, int mipLevel = 0)
    {
        return GetImageReference(image, imageIndex, mipLevel);
    }
    int CountDataMipmaps() const;

    // Pixel access; each first requires pixel data (CheckReadable).
    bool CheckReadable() const;
    void SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color);
    ColorRGBAf GetPixel(int imageIndex, int x, int y) const;
    ColorRGBAf GetPixelBilinear(int imageIndex, float u, float v) const;
    bool GetPixels(int x, int y, int blockWidth, int blockHeight, int mipLevel, ColorRGBAf* colors,
                   int imageIndex = 0) const;
    void SetPixels(int x, int y, int blockWidth, int blockHeight, int colorCount, const ColorRGBAf* colors,
                   int mipLevel, int imageIndex = 0);
    bool GetPixels32(int mipLevel, ColorRGBA32* colors) const;
    void SetPixels32(int mipLevel, const ColorRGBA32* colors, int count);
    // Copies a rectangle of the current render target into the image at the destination.
    void ReadPixels(int imageIndex, int x, int y, int width, int height, int destinationX, int destinationY, bool flip,
                    bool recalculateMipMaps);
    bool EncodeToPNG(std::vector<uint8_t>& output);
    void Compress(bool highQuality);

    // The pixel storage: imageCount images of completeImageSize bytes.
    uint8_t* GetRawImageData() { return m_Data; }
    const uint8_t* GetRawImageData() const { return m_Data; }
    int GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetIsUnreloadable() const { return m_IsUnreloadable; }
    void SetIsUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }
    bool IsUploaded() const { return m_TextureUploaded; }
    bool IsAlternateUploaded() const { return m_UnscaledTextureUploaded; }
    TextureID GetAlternateTextureID() const { return m_UnscaledTexID; }

    // Uploads the textures the loading thread queued (main thread).
    static void ProcessPendingUploads();

protected:
    void DestroyDeviceTextures();
    void InitTextureInternal(int width, int height, int format, size_t imageSize, uint8_t* data, int flags,
                             int imageCount);
    bool ExtractImageInternal(ImageReference& image, bool bilinear, int imageIndex) const;
    void FreePixelStorage();
    uint8_t* AllocatePixelStorage(size_t bytes, int format) const;
    void UpdatePowerOfTwo();

    uint8_t* m_Data = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_TextureFormat = kTexFormatARGB32;
    int m_CompleteImageSize = 0;
    TextureID m_UnscaledTexID = 0; // the alternate device texture
    int m_ImageCount = 0;
    int m_TextureDimension = kTexDimNone;
    int m_GLWidth = 0;
    int m_GLHeight = 0;
    int m_CreationFlags = 0;
    bool m_MipMap = false;
    bool m_IsPowerOfTwo = true;
    bool m_TextureUploaded = false;
    bool m_UnscaledTextureUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
    bool m_NativeTexture = false; // the main ID maps to a device texture the engine did not create

private:
    struct UploadRecord
    {
        uint8_t* data;
        int width;
        int height;
        int format;
        size_t size;
    };
    void PrepareDeviceImages(UploadRecord& scaled, UploadRecord& padded);
    void FillDeviceImageLevel(const UploadRecord& record, int imageIndex, int level, bool padded);
    void UploadRecordTo(TextureID texture, const UploadRecord& record, bool replace);
};

// A new Texture2D, allocated under the label, given an instance ID, reset and awoken.
Texture2D* CreateTexture2D(MemLabelId label, int awakeMode);
