#pragma once
// A texture whose pixels come from a device camera (the stand-in capture of
// Platform/Services/CaptureSession.h). The capture thread hands each frame to the texture's
// controller, which keeps it under a lock; the player loop's video step takes the newest frame
// into the frame buffer (sized again when the frame's size changed), bottom row first, and
// uploads it. Frames are 32-bit BGRA. A texture made non-readable keeps no frame buffer: its
// frames go through the shell's video texture cache (GfxDevicePlatform::videoTextureCache), one
// cache texture per frame size, and the engine's texture identifier names the current one. Where
// that cache cannot be made, frames are copied as for a readable texture.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Graphics/VideoTexture.h"

class CaptureSession;
class VideoTexture;
class VideoTextureCache;

struct WebCamDevice
{
    std::string name;
    bool frontFacing = false;
};

// The cameras in the platform's order, a name already listed made unique by the first free
// " 1", " 2" ... after it.
std::vector<WebCamDevice> GetWebCamDevices();
// The index of the named camera (the first for an empty name), or -1 with the error logged.
int FindWebCamDevice(const std::string& name);

class WebCamTexture : public BaseVideoTexture
{
    REGISTER_DERIVED_CLASS(WebCamTexture, BaseVideoTexture, 158)

public:
    WebCamTexture(MemLabelId label, ObjectCreationMode mode);
    ~WebCamTexture() override;

    void Play() override;
    void Pause() override;
    void Stop() override;
    void UpdateVideoFrame() override;
    int GetVideoRotationAngle() const override;
    // A cache texture holds the frame's rows top first, upside down to GL's texture rows.
    bool IsVideoVerticallyMirrored() const override { return m_CacheTexture != nullptr; }
    int GetBufferTextureFormat() const override { return kTexFormatBGRA32; }
    bool CanSetReadable(bool readable) const override;
    // The device's textures (the cache's too) belong to the context being left: the next frame
    // makes a new cache, or a copied frame the whole device texture again.
    void UnloadFromGfxDevice(bool forceUnloadAll) override;

    const std::string& GetDevice() const { return m_DeviceName; }
    void SetDevice(const std::string& name) { m_DeviceName = name; }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    float GetRequestedFPS() const { return m_RequestedFPS; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }
    // The capture's frame size; 0 x 0 without one.
    int GetCaptureWidth() const;
    int GetCaptureHeight() const;

    // What the camera's delivery thread hands over: the newest frame, kept under the lock.
    struct Controller
    {
        std::mutex mutex;
        std::vector<uint8_t> frame;  // rows top first, width * 4 bytes each
        int width = 0;
        int height = 0;
        bool updated = false;
        bool frontFacing = false;
        std::unique_ptr<CaptureSession> session;
    };

private:
    void CreateCapture();
    // The frame into the texture's buffer, bottom row first, and up to the device.
    void CopyFrame(const Controller& controller);
    // The frame into a cache texture of its size, named by the engine's identifier; false when
    // there is no cache (the frame is to be copied).
    bool DrawFrameThroughCache(const Controller& controller);
    // The engine's identifier names no cache texture any more; the cache goes too when asked.
    void ForgetCacheTexture(bool dropCache);

    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    std::string m_DeviceName;
    bool m_CaptureCreated = false;
    std::shared_ptr<Controller> m_Controller;
    // Main thread only: the non-readable texture's cache, the current frame's cache texture, and
    // the GL name the engine's identifier maps to (0: the device's own texture).
    std::unique_ptr<VideoTextureCache> m_TextureCache;
    std::unique_ptr<VideoTexture> m_CacheTexture;
    unsigned m_MappedName = 0;
    bool m_CacheFailed = false;  // this capture copies its frames: the cache could not be made
    bool m_DeviceTextureLost = false;  // a copied frame must specify the device texture anew
};

void RegisterWebCamTextureClass();
