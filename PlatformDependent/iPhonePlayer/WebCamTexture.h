#pragma once
// A texture whose pixels come from a device camera (the stand-in capture of
// Platform/Services/CaptureSession.h). The capture thread hands each frame to the texture's
// controller, which keeps it under a lock; the player loop's video step takes the newest frame
// into the frame buffer (sized again when the frame's size changed), bottom row first, and
// uploads it. Frames are 32-bit BGRA. Every texture here is readable: the platform has no
// texture cache to map frames without a copy.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Graphics/VideoTexture.h"

class CaptureSession;

struct WebCamDevice
{
    std::string name;
    bool frontFacing = false;
};

// The cameras, names made unique by " 1", " 2" ... in the platform's order.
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
    bool IsVideoVerticallyMirrored() const override { return false; }
    int GetBufferTextureFormat() const override { return kTexFormatBGRA32; }
    bool CanSetReadable(bool readable) const override;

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

    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    std::string m_DeviceName;
    bool m_CaptureCreated = false;
    std::shared_ptr<Controller> m_Controller;
};

void RegisterWebCamTextureClass();
