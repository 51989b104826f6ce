#include "Runtime/GfxDevice/RenderTexturePool.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const int kHideAndDontSave = 13;

bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

void DestroyTexture(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    texture->Release();
    DeleteObject(texture);
}
}

int DepthBitsToFormat(int bits)
{
    if (bits <= 0)
        return 0;
    return bits <= 16 ? 1 : 2;
}

RenderTexture* RenderTexturePool::GetTempBuffer(int width, int height, int depthFormat, int colorFormat, int options,
                                                int readWrite, int antiAliasing)
{
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;
    const bool cubemap = (options & kTempBufferCubemap) != 0;
    if (cubemap && (width != height || !IsPowerOfTwo(width)))
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    if (colorFormat == kRTFormatDefault)
        colorFormat = device.GetDefaultRTFormat();
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    bool sRGB = false;
    if (readWrite == 2 || (readWrite == 0 && linear))
        sRGB = colorFormat != device.GetDefaultHDRRTFormat();
    const int dimension = cubemap ? kTexDimCUBE : kTexDim2D;
    const bool randomWrite = (options & kTempBufferRandomWrite) != 0;

    for (Entry& entry : m_Entries)
    {
        RenderTexture* texture = entry.texture;
        if (entry.taken || texture == nullptr || texture->GetWidth() != width || texture->GetHeight() != height ||
            texture->GetDepthFormat() != depthFormat || texture->GetColorFormat() != colorFormat ||
            texture->GetDimension() != dimension || texture->GetAntiAliasing() != antiAliasing ||
            texture->GetSRGBReadWrite() != (sRGB && linear) || texture->GetEnableRandomWrite() != randomWrite)
            continue;
        entry.taken = true;
        if ((options & kTempBufferDiscardContents) != 0)
            texture->DiscardContents();
        return texture;
    }

    RenderTexture* texture = static_cast<RenderTexture*>(
        Object::CreateInstanceOfClass(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    texture->ResetToDefaults();
    texture->SetHideFlags(kHideAndDontSave);
    texture->SetName(FormatString("TempBuffer %d", ++m_NextNumber).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetDepthFormat(depthFormat);
    texture->SetColorFormat(colorFormat);
    texture->SetDimension(dimension);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetEnableRandomWrite(randomWrite);
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
    Entry entry;
    entry.texture = texture;
    entry.taken = true;
    m_Entries.push_back(entry);
    return texture;
}

void RenderTexturePool::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    for (Entry& entry : m_Entries)
    {
        if (entry.texture.GetInstanceID() == texture->GetInstanceID())
        {
            entry.taken = false;
            entry.releasedFrame = m_Frame;
            return;
        }
    }
    ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer", texture->GetInstanceID());
}

bool RenderTexturePool::IsTempBuffer(const RenderTexture* texture) const
{
    for (const Entry& entry : m_Entries)
        if (texture != nullptr && entry.texture.GetInstanceID() == texture->GetInstanceID())
            return true;
    return false;
}

void RenderTexturePool::Update()
{
    ++m_Frame;
    for (size_t i = m_Entries.size(); i-- > 0;)
    {
        Entry& entry = m_Entries[i];
        RenderTexture* texture = entry.texture;
        if (texture == nullptr || (!entry.taken && m_Frame - entry.releasedFrame > kUnusedFramesBeforeDestroy))
        {
            DestroyTexture(texture);
            m_Entries.erase(m_Entries.begin() + ptrdiff_t(i));
        }
    }
}

void RenderTexturePool::Clear()
{
    for (Entry& entry : m_Entries)
        DestroyTexture(entry.texture);
    m_Entries.clear();
}

RenderTexturePool& GetRenderTexturePool()
{
    static RenderTexturePool pool;
    return pool;
}
