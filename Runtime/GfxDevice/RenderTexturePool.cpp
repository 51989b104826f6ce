/*
 * Lends render textures by exact match of size, formats, dimension, sRGB state and anti-aliasing.
 * A texture moves between two containers: its instance ID is in m_InUse while lent, and
 * ReleaseTempBuffer moves it to m_Free stamped with the current frame. GetTempBuffer searches
 * m_Free before it creates anything, and UpdateFrame advances the frame counter and destroys
 * entries that have waited too long. Without regular UpdateFrame calls the free list does not
 * shrink except by reuse or ReleaseAll.
 */
#include "Runtime/GfxDevice/RenderTexturePool.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const int kDontSave = 4;

bool IsPositivePowerOfTwo(int value)
{
    return value > 0 && IsPowerOfTwo(static_cast<unsigned int>(value));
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
    GfxDevice& device = GetGfxDevice();
    // Default formats are resolved before the search, because textures are stored and compared
    // under the actual format; a default left in place would also reach the sRGB test below.
    if (colorFormat == kRTFormatDefault)
        colorFormat = device.GetDefaultRTFormat();
    if (colorFormat == kRTFormatDefaultHDR)
        colorFormat = device.GetDefaultHDRRTFormat();
    const bool cubemap = (options & kTempBufferCubemap) != 0;
    const int dimension = cubemap ? kTexDimCUBE : kTexDim2D;
    const bool discard = (options & kTempBufferDiscardContents) != 0;
    // As the texture's own setter stores it: sRGB exists only in linear colour space, so gamma-space
    // requests for sRGB share their textures with the linear ones.
    const bool sRGB = (readWrite == 2 || readWrite == 0) && GetActiveColorSpace() == kLinearColorSpace &&
                      colorFormat != device.GetDefaultHDRRTFormat();

    if (width < 1 || height < 1)
    {
        const Camera* camera = GetRenderManager().GetCurrentCamera();
        if (cubemap || camera == nullptr)
            return nullptr;
        const Rectf rect = camera->GetPixelRect(true);
        // Rounded to the nearest pixel: 639.6 becomes 640. Each side is replaced separately, so
        // one may be given and the other taken from the camera.
        if (width == -1)
            width = int(unsigned(rect.width + 0.5f));
        if (height == -1)
            height = int(unsigned(rect.height + 0.5f));
    }
    // Checked after the sizes are resolved.
    if (cubemap && (width != height || !IsPositivePowerOfTwo(width)))
        return nullptr;
    if (antiAliasing < 1 || antiAliasing > 8 || !IsPositivePowerOfTwo(antiAliasing))
        return nullptr;

    for (auto entry = m_Free.begin(); entry != m_Free.end(); ++entry)
    {
        RenderTexture* texture = entry->texture;
        // Every property that is fixed at creation has to match. A null entry is passed over here
        // and stays in the list until UpdateFrame or ReleaseAll removes it.
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat ||
            texture->GetColorFormat() != colorFormat || texture->GetDimension() != dimension ||
            texture->GetSRGBReadWrite() != sRGB || texture->GetAntiAliasing() != antiAliasing ||
            texture->GetWidth() != width || texture->GetHeight() != height)
            continue;
        m_InUse.insert(texture->GetInstanceID());
        // Invalidates the iterator, which is why the texture pointer was copied out first and the
        // function returns from inside the loop.
        m_Free.erase(entry);
        // The previous borrower may have changed these settings, and they are not part of the
        // match.
        texture->SetFilterMode(kTexFilterBilinear);
        texture->SetAnisoLevel(1);
        texture->SetMipMapBias(0.0f);
        texture->SetWrapMode(kTexWrapClamp);
        texture->SetCreatedFromScript(discard);
        if (discard)
            texture->DiscardContents();
        return texture;
    }

    RenderTexture* texture = static_cast<RenderTexture*>(
        Object::CreateInstanceOfClass(RenderTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    // All properties are set before AwakeFromLoad, so it sees the finished description.
    texture->ResetToDefaults();
    texture->SetHideFlags(kDontSave);
    texture->SetName(FormatString("TempBuffer %d", ++m_CreatedCount).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
    m_InUse.insert(texture->GetInstanceID());
    return texture;
}

void RenderTexturePool::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    // Erasing the ID is also the check: a second release of the same texture finds nothing and
    // stops here, so one texture cannot enter the free list twice and be lent to two borrowers.
    if (m_InUse.erase(texture->GetInstanceID()) == 0)
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer",
                          texture->GetInstanceID());
        return;
    }
    // Appending keeps the oldest release in front, where the search starts.
    m_Free.push_back(FreeEntry{m_Frame, PPtr<RenderTexture>(texture)});
}

bool RenderTexturePool::IsTempBuffer(const RenderTexture* texture) const
{
    return texture != nullptr && m_InUse.count(texture->GetInstanceID()) != 0;
}

void RenderTexturePool::UpdateFrame()
{
    ++m_Frame;
    for (auto entry = m_Free.begin(); entry != m_Free.end();)
    {
        // A texture released in frame 10 survives frame 25, a difference of 15, and is destroyed
        // in frame 26. An entry stamped later than the current frame is dropped too.
        if (m_Frame - entry->frame > kUnusedFramesBeforeDestroy || entry->frame > m_Frame)
        {
            DestroyTexture(entry->texture);
            entry = m_Free.erase(entry);
        }
        else
            ++entry;
    }
}

void RenderTexturePool::ReleaseAll()
{
    // Borrowers still holding one of these textures are left with a destroyed object, and a later
    // ReleaseTempBuffer for its ID would be refused.
    for (int instanceID : m_InUse)
        DestroyTexture(PPtr<RenderTexture>::FromInstanceID(instanceID));
    m_InUse.clear();
    for (FreeEntry& entry : m_Free)
        DestroyTexture(entry.texture);
    m_Free.clear();
}

RenderTexturePool& GetRenderTexturePool()
{
    static RenderTexturePool pool;
    return pool;
}

int RenderTexturePool::GetTakenCount() const
{
    return int(m_InUse.size());
}
