#pragma once
// A volume texture: width x height x depth texels of one uncompressed format with an optional
// mip chain, kept as one block (level after level, each its slices, each its rows).
#include "Runtime/Graphics/Texture.h"

class Texture3D : public Texture
{
    REGISTER_DERIVED_CLASS(Texture3D, Texture, 117)
    DECLARE_OBJECT_SERIALIZE()

public:
    Texture3D(MemLabelId label, ObjectCreationMode mode);
    ~Texture3D() override;

    bool ReleaseResources() override;
    void AwakeFromLoad(int awakeMode) override;
    void ResetToDefaults() override;
    int GetExtraMemoryUsage() const override { return int(std::min<size_t>(m_DataSize, INT32_MAX)); }

    int GetDimension() const override { return kTexDim3D; }
    bool ExtractImage(ImageReference& image, int imageIndex = 0) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void UnloadFromGfxDevice(bool) override { UnloadTexture(); }
    void UploadToGfxDevice() override { UploadTexture(true); }

    // Power-of-two sides up to 1024, an uncompressed format up to 9; false with a message, and
    // false when the size does not fit in memory.
    bool InitTexture(int width, int height, int depth, int format, bool mipMap);
    void SetPixels(int colorCount, const ColorRGBAf* colors, int mipLevel);
    bool GetPixels(ColorRGBAf* colors, int mipLevel) const;
    void Apply(bool updateMipmaps);
    void RebuildMipMaps();
    void UploadTexture(bool force);
    void UnloadTexture();

    int GetDepth() const { return m_Depth; }
    int GetFormat() const { return int(m_Format); }
    uint8_t* GetImageData() { return m_Data; }
    size_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_TextureUploaded; }
    // Bytes of the levels before the given one.
    size_t GetLevelOffset(int mipLevel) const;

private:
    void FreeData();

    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 0;
    uint32_t m_Format = kTexFormatARGB32;
    uint8_t* m_Data = nullptr;
    size_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_TextureUploaded = false;
};
