/*
 * Holds the CPU frame of a video texture and copies it to the device. A subclass calls
 * InitVideoMemory for a new frame size, writes its texels into the image buffer and then calls
 * UploadTextureData, which pads and sends them. Construction enters the object in a shared list
 * and destruction takes it out, and the static functions walk that list to update, pause or stop
 * the textures.
 */
#include "Runtime/Graphics/VideoTexture.h"

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The list is made on first use, so it exists for whichever texture is constructed first. It does
// not own the textures.
std::vector<BaseVideoTexture*>& GetVideoTextures()
{
    static std::vector<BaseVideoTexture*> textures;
    return textures;
}

int VideoColorSpace(const BaseVideoTexture& texture)
{
    return GetActiveColorSpace() == kLinearColorSpace ? texture.GetStoredColorSpace() : 0;
}

// Where other sizes are not allowed, the side is rounded up: 640 becomes 1024 and 480 becomes 512.
int DeviceSize(int size)
{
    return IsNPOTTextureAllowed(false) ? size : int(NextPowerOfTwo(uint32_t(size)));
}
}

BaseVideoTexture::BaseVideoTexture(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode)
{
    GetVideoTextures().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture()
{
    ReleaseVideoMemory();
    std::vector<BaseVideoTexture*>& textures = GetVideoTextures();
    const auto found = std::find(textures.begin(), textures.end(), this);
    if (found != textures.end())
        textures.erase(found);
    GetGfxDevice().DeleteTexture(m_TexID);
}

void BaseVideoTexture::InitVideoMemory(int width, int height, bool withBuffer)
{
    m_VideoWidth = width;
    m_VideoHeight = height;
    m_TextureWidth = DeviceSize(width);
    m_TextureHeight = DeviceSize(height);
    // One spare texel per axis, if the device texture has room for it. A 640 x 480 video in a 1024
    // x 512 texture gets a 641 x 481 buffer; in a 640 x 480 texture the buffer has no spare row or
    // column.
    m_BufferWidth = std::min(width + 1, m_TextureWidth);
    m_BufferHeight = std::min(height + 1, m_TextureHeight);
    GfxDevice& device = GetGfxDevice();
    if (withBuffer)
    {
        // Counts the extra row in front of the frame as well: 641 * 482 = 308962 texels. The bound
        // of 2^30 below keeps the byte count, four times this, under 2^32.
        const uint64_t texels = uint64_t(m_BufferWidth) * uint64_t(m_BufferHeight + 1);
        // The old frame's buffer goes in any case: the sizes above no longer describe it.
        ReleaseVideoMemory();
        if (m_BufferWidth <= 0 || m_BufferHeight <= 0 || texels >= (uint64_t(1) << 30))
        {
            ErrorStringObject("integer overflow in multiplication", GetInstanceID());
            return;
        }
        m_ImageBlock = static_cast<uint32_t*>(
            MallocWithLabel(size_t(texels) * 4, 16, GetMemoryLabel(), kAllocateOptionNone, __FILE__, __LINE__));
        if (m_ImageBlock == nullptr)
            return;  // reported by the memory manager; the texture has no frame buffer
        m_ImageBuffer = m_ImageBlock + m_BufferWidth;
        std::fill(m_ImageBuffer, m_ImageBuffer + size_t(m_BufferWidth) * m_BufferHeight, 255u);
        // Fills the whole device texture once, because later uploads replace just the buffer's
        // part of it and would leave the rest without defined texels.
        const std::vector<uint32_t> initial(size_t(m_TextureWidth) * m_TextureHeight, 255u);
        device.UploadTexture2D(m_TexID, kTexDim2D, reinterpret_cast<const uint8_t*>(initial.data()),
                               int(initial.size() * 4), m_TextureWidth, m_TextureHeight, GetBufferTextureFormat(), 1, 1,
                               0, 0, VideoColorSpace(*this));
        m_DidUpdateThisFrame = true;
    }
    device.SetTextureParams(m_TexID, kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false, VideoColorSpace(*this));
    // Scales the coordinates to the part that holds the picture: 640 / 1024 = 0.625 and 480 / 512
    // = 0.9375.
    SetUVScale(float(width) / float(m_TextureWidth), float(height) / float(m_TextureHeight));
    NotifyUVScaleChanged();
}

void BaseVideoTexture::UploadTextureData()
{
    if (m_ImageBuffer == nullptr)
    {
        // Without a buffer there is nothing to send. A texture that is not readable still counts
        // as updated; a readable one does not.
        m_DidUpdateThisFrame = !m_IsReadable;
        return;
    }
    // The spare row and column repeat the picture's edge, so bilinear sampling at the border of a
    // larger device texture sees the border's own colour.
    if (m_VideoHeight < m_BufferHeight && m_BufferHeight > 1)
        std::copy(m_ImageBuffer + size_t(m_VideoHeight - 1) * m_BufferWidth,
                  m_ImageBuffer + size_t(m_VideoHeight) * m_BufferWidth,
                  m_ImageBuffer + size_t(m_VideoHeight) * m_BufferWidth);
    // Runs after the row copy and covers the spare row too, so the corner texel receives the
    // picture's last texel.
    if (m_VideoWidth < m_BufferWidth && m_BufferWidth > 1 && m_BufferHeight > 0)
        for (int row = 0; row < m_BufferHeight; ++row)
            m_ImageBuffer[size_t(row) * m_BufferWidth + m_VideoWidth] =
                m_ImageBuffer[size_t(row) * m_BufferWidth + m_VideoWidth - 1];
    GetGfxDevice().UploadTextureSubData2D(m_TexID, reinterpret_cast<const uint8_t*>(m_ImageBuffer),
                                          m_BufferWidth * m_BufferHeight * 4, 0, 0, 0, m_BufferWidth, m_BufferHeight,
                                          GetBufferTextureFormat(), VideoColorSpace(*this));
    m_DidUpdateThisFrame = true;
}

void BaseVideoTexture::ReleaseVideoMemory()
{
    // The block is what was allocated; m_ImageBuffer points one row into it and must not be freed
    // itself.
    FreeWithLabel(m_ImageBlock, GetMemoryLabel());
    m_ImageBlock = nullptr;
    m_ImageBuffer = nullptr;
}

// Allocates and frees nothing; the two-argument InitVideoMemory reads the flag. The default
// CanSetReadable accepts true and refuses false.
void BaseVideoTexture::SetReadable(bool readable)
{
    if (CanSetReadable(readable))
        m_IsReadable = readable;
}

bool BaseVideoTexture::ExtractImage(ImageReference& image, int) const
{
    if (m_ImageBuffer == nullptr)
        return false;
    // The stride is the buffer's width, not the picture's, so the spare column is skipped: 641 * 4
    // = 2564 bytes per row for 640 texels.
    const ImageReference frame(GetBufferTextureFormat(), m_VideoWidth, m_VideoHeight, m_BufferWidth * 4,
                               reinterpret_cast<uint8_t*>(m_ImageBuffer));
    BlitImage(image, frame, 0);
    return true;
}

void BaseVideoTexture::UpdateVideoTextures()
{
    // The loop iterates over the shared vector itself, so UpdateVideoFrame must not create or
    // destroy a video texture.
    for (BaseVideoTexture* texture : GetVideoTextures())
    {
        // Cleared before the update, so afterwards the flag tells whether this pass brought a new
        // frame; a texture that is not playing stays at false.
        texture->m_DidUpdateThisFrame = false;
        if (texture->IsPlaying())
            texture->UpdateVideoFrame();
    }
}

void BaseVideoTexture::PauseVideoTextures()
{
    for (BaseVideoTexture* texture : GetVideoTextures())
        texture->Pause();
}

void BaseVideoTexture::StopVideoTextures()
{
    for (BaseVideoTexture* texture : GetVideoTextures())
    {
        texture->Stop();
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
}
