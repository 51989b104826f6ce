#include "PlatformDependent/iPhonePlayer/WebCamTexture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Platform/Services/CaptureSession.h"
#include "Platform/VideoTextureCache/VideoTextureCache.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(WebCamTexture, false)

namespace
{
constexpr unsigned kGLBGRA = 0x80E1;
constexpr unsigned kGLRGBA = 0x1908;
constexpr unsigned kGLUnsignedByte = 0x1401;

const VideoTextureCacheEntries& CacheEntries()
{
    return GetGfxDevicePlatform().videoTextureCache;
}

bool TextureCacheAvailable()
{
    const VideoTextureCacheEntries& entries = CacheEntries();
    return entries.usable != nullptr && entries.usable();
}
}

void RegisterWebCamTextureClass()
{
    RegisterClassCallbacks(WebCamTexture::kClassID, &WebCamTexture::RegisterClass);
}

std::vector<WebCamDevice> GetWebCamDevices()
{
    std::vector<WebCamDevice> devices;
    for (const CaptureDeviceInfo& device : CaptureDevices::Get().Devices())
    {
        const auto taken = [&devices](const std::string& candidate) {
            return std::any_of(devices.begin(), devices.end(),
                               [&candidate](const WebCamDevice& listed) { return listed.name == candidate; });
        };
        // Each try numbers the localized name afresh: appending to the name tried before made a
        // third camera of one name "Camera 1 2".
        std::string name = device.localizedName;
        for (int counter = 1; taken(name); ++counter)
            name = device.localizedName + FormatString(" %d", counter);
        devices.push_back(WebCamDevice{name, device.frontFacing});
    }
    return devices;
}

int FindWebCamDevice(const std::string& name)
{
    const std::vector<WebCamDevice> devices = GetWebCamDevices();
    if (name.empty())
    {
        if (!devices.empty())
            return 0;
        ErrorString("No available webcams are found. Either there is no webcam connected, or they are all in use by "
                    "other applications (such as a video-call program).");
        return -1;
    }
    for (size_t i = 0; i < devices.size(); ++i)
        if (devices[i].name == name)
            return static_cast<int>(i);
    ErrorString("Cannot find webcam device " + name + ".");
    return -1;
}

WebCamTexture::WebCamTexture(MemLabelId label, ObjectCreationMode mode) : BaseVideoTexture(label, mode) {}

WebCamTexture::~WebCamTexture()
{
    Stop();
    // The device's deletion of the identifier must not reach a cache texture.
    ForgetCacheTexture(true);
}

void WebCamTexture::CreateCapture()
{
    const int index = FindWebCamDevice(m_DeviceName);
    if (index < 0)
        return;
    const std::vector<CaptureDeviceInfo> devices = CaptureDevices::Get().Devices();
    if (index >= static_cast<int>(devices.size()))
        return;
    auto controller = std::make_shared<Controller>();
    controller->frontFacing = devices[index].frontFacing;
    controller->session = std::make_unique<CaptureSession>(devices[index]);
    CaptureSession& session = *controller->session;
    // The first preset strictly closer to the requested width than the one chosen so far, among
    // those the session takes; the requested height is not used.
    const CapturePreset* chosen = nullptr;
    for (const CapturePreset& preset : kCapturePresets)
    {
        const bool candidate = chosen == nullptr ||
                               std::abs(preset.width - m_RequestedWidth) < std::abs(chosen->width - m_RequestedWidth);
        if (candidate && session.canSetPreset(preset.width, preset.height))
            chosen = &preset;
    }
    if (chosen != nullptr)
        session.setPreset(chosen->width, chosen->height);
    session.setFrameRate(static_cast<int>(m_RequestedFPS));
    std::weak_ptr<Controller> weak = controller;
    session.setFrameHandler([weak](const uint8_t* bgra, int width, int height, int rowBytes) {
        std::shared_ptr<Controller> target = weak.lock();
        if (!target || width <= 0 || height <= 0)
            return;
        std::lock_guard<std::mutex> lock(target->mutex);
        // A frame of another size takes a buffer of its size: the main thread sizes the texture.
        target->frame.resize(size_t(width) * height * 4);
        for (int row = 0; row < height; ++row)
            std::memcpy(target->frame.data() + size_t(row) * width * 4, bgra + size_t(row) * rowBytes, size_t(width) * 4);
        target->width = width;
        target->height = height;
        target->updated = true;
    });
    m_Controller = std::move(controller);
    m_CaptureCreated = true;
}

void WebCamTexture::Play()
{
    if (!m_CaptureCreated)
        CreateCapture();
    if (m_Controller)
        m_Controller->session->startRunning();
    BaseVideoTexture::Play();
}

void WebCamTexture::Pause()
{
    if (m_Controller)
        m_Controller->session->stopRunning();
    BaseVideoTexture::Pause();
}

void WebCamTexture::Stop()
{
    if (m_CaptureCreated)
    {
        // The session's thread ends before the controller goes.
        m_Controller->session.reset();
        m_Controller.reset();
        m_CaptureCreated = false;
        ReleaseVideoMemory();
        // The last frame's cache texture goes back to the cache; the identifier still shows it
        // until the next capture's first frame.
        m_CacheTexture.reset();
        m_CacheFailed = false;
    }
    BaseVideoTexture::Stop();
}

int WebCamTexture::GetCaptureWidth() const
{
    return m_Controller ? m_Controller->session->frameWidth() : 0;
}

int WebCamTexture::GetCaptureHeight() const
{
    return m_Controller ? m_Controller->session->frameHeight() : 0;
}

void WebCamTexture::UpdateVideoFrame()
{
    if (!m_Controller)
        return;
    std::lock_guard<std::mutex> lock(m_Controller->mutex);
    if (!m_Controller->updated)
        return;
    if (IsReadable() || !DrawFrameThroughCache(*m_Controller))
        CopyFrame(*m_Controller);
    m_Controller->updated = false;
}

void WebCamTexture::CopyFrame(const Controller& controller)
{
    ForgetCacheTexture(false);
    const int width = controller.width;
    const int height = controller.height;
    if (GetImageBuffer() == nullptr || width != GetDataWidth() || height != GetDataHeight() || m_DeviceTextureLost)
        InitVideoMemory(width, height, true);
    m_DeviceTextureLost = false;
    uint32_t* buffer = GetImageBuffer();
    if (buffer == nullptr)
        return;
    // The frame's last row becomes the buffer's first.
    for (int row = 0; row < height; ++row)
        std::memcpy(buffer + size_t(row) * GetBufferWidth(), controller.frame.data() + size_t(height - 1 - row) * width * 4,
                    size_t(width) * 4);
    UploadTextureData();
}

bool WebCamTexture::DrawFrameThroughCache(const Controller& controller)
{
    if (m_CacheFailed)
        return false;
    const VideoTextureCacheEntries& entries = CacheEntries();
    if (!m_TextureCache)
    {
        // Made once, for the context current now; a failure is logged by the shell and this
        // capture copies its frames instead.
        if (entries.createCache != nullptr)
            m_TextureCache = entries.createCache();
        if (!m_TextureCache)
        {
            m_CacheFailed = true;
            return false;
        }
    }
    // The previous frame's texture goes back, and the flush drops the textures of a size the
    // frames left.
    m_CacheTexture.reset();
    entries.flush(m_TextureCache.get());
    const VideoImageBuffer image{controller.frame.data(), controller.width, controller.height, controller.width * 4};
    m_CacheTexture = entries.createTexture(m_TextureCache.get(), &image, controller.width, controller.height, kGLBGRA,
                                           kGLRGBA, kGLUnsignedByte);
    const unsigned name = entries.textureName(m_CacheTexture.get());
    if (name == 0)
        return true;  // refused, with the error logged: the frame is skipped
    if (name != m_MappedName)
    {
        // The device's own texture of the identifier, if it made one, is replaced for good.
        if (m_MappedName == 0)
            GetGfxDevice().DeleteTexture(GetTextureID());
        TextureIDMap::Update(GetTextureID(), name);
        m_MappedName = name;
        // The name may be one a flush deleted while the device still counted it as bound.
        GetGfxDevice().InvalidateState();
        // Sizes and sampler state of the new texture, which is exactly the frame's size.
        InitVideoMemory(controller.width, controller.height, false);
        SetUVScale(1.0f, 1.0f);
        NotifyUVScaleChanged();
    }
    UploadTextureData();
    return true;
}

void WebCamTexture::ForgetCacheTexture(bool dropCache)
{
    if (m_MappedName != 0)
    {
        TextureIDMap::Erase(GetTextureID());
        m_MappedName = 0;
    }
    m_CacheTexture.reset();
    if (dropCache)
        m_TextureCache.reset();
}

void WebCamTexture::UnloadFromGfxDevice(bool)
{
    ForgetCacheTexture(true);
    m_DeviceTextureLost = true;
}

int WebCamTexture::GetVideoRotationAngle() const
{
    const bool front = m_Controller && m_Controller->frontFacing;
    switch (GetScreenManager().GetScreenOrientation())
    {
        case 1: return 90;
        case 2: return 270;
        case 3: return front ? 180 : 0;
        case 4: return front ? 0 : 180;
        default: return 0;
    }
}

bool WebCamTexture::CanSetReadable(bool readable) const
{
    if (IsPlaying())
    {
        ErrorString("Can't change readable state while already playing.");
        return false;
    }
    if (readable || TextureCacheAvailable())
        return true;
    WarningString("Can't change readable state because CVOpenGLESTextureCache is not supported.");
    return false;
}
