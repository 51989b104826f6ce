#pragma once
// The base of textures whose pixels come from a moving picture: a CPU frame buffer of 32-bit
// texels padded by one row and one column, uploaded as a sub-image whenever a new frame arrives,
// and the list of all video textures that the player loop updates, pauses and stops.
#include "Runtime/Graphics/Texture.h"

class BaseVideoTexture : public Texture
{
public:
    BaseVideoTexture(MemLabelId label, ObjectCreationMode mode);
    ~BaseVideoTexture() override;

    int GetExtraMemoryUsage() const override { return m_TextureWidth * m_TextureHeight * 4; }
    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference& image, int imageIndex = 0) const override;
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    virtual void UpdateVideoFrame() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    // The TextureFormat of the frame buffer.
    virtual int GetBufferTextureFormat() const { return kTexFormatARGB32; }
    virtual bool CanSetReadable(bool readable) const { return readable; }

    // For a first frame (or a frame of a new size): sizes, frame buffer and device texture. The
    // frame buffer is made for a readable texture, or wherever frames are copied (withBuffer).
    void InitVideoMemory(int width, int height) { InitVideoMemory(width, height, m_IsReadable); }
    void InitVideoMemory(int width, int height, bool withBuffer);
    // After the subclass wrote a frame into the buffer: pads it and uploads it.
    void UploadTextureData();
    void ReleaseVideoMemory();
    void SetReadable(bool readable);
    bool IsReadable() const { return m_IsReadable; }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }

    // The frame buffer: buffer width x buffer height texels, row after row.
    uint32_t* GetImageBuffer() const { return m_ImageBuffer; }
    int GetTextureWidth() const { return m_TextureWidth; }
    int GetTextureHeight() const { return m_TextureHeight; }
    int GetBufferWidth() const { return m_BufferWidth; }
    int GetBufferHeight() const { return m_BufferHeight; }

    // The player loop's video step; level loading pauses, quitting stops every video texture.
    static void UpdateVideoTextures();
    static void PauseVideoTextures();
    static void StopVideoTextures();

private:
    uint32_t* m_ImageBlock = nullptr;  // the allocation: one spare row, then the frame buffer
    uint32_t* m_ImageBuffer = nullptr;
    int m_VideoWidth = 16;
    int m_VideoHeight = 16;
    int m_TextureWidth = 16;
    int m_TextureHeight = 16;
    int m_BufferWidth = 0;
    int m_BufferHeight = 0;
    bool m_IsPlaying = false;
    bool m_DidUpdateThisFrame = false;
    bool m_IsReadable = true;
};
