#pragma once
// The device's cameras as a local stand-in: the cameras the settings file lists, each taking the
// capture presets up to its largest width, and a capture session that, while running, delivers
// frames of moving colour bars at the preset's size and the frame rate asked for, on a serial
// thread of its own ("cameraQueue").
//
// Keys of ServiceSettings.txt:
//   camera = <front | back> <largest preset width> <name>    a camera, in the platform's order
//       (none configured: the device has no camera). The presets are 192 x 144, 480 x 360,
//       640 x 480 and 1280 x 720.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ServiceSettings;

struct CaptureDeviceInfo
{
    std::string localizedName;
    bool frontFacing = false;
    int largestPresetWidth = 1280;
};

struct CapturePreset
{
    int width;
    int height;
};
inline constexpr CapturePreset kCapturePresets[] = {{192, 144}, {480, 360}, {640, 480}, {1280, 720}};

class CaptureDevices
{
public:
    static CaptureDevices& Get();
    void Configure(const ServiceSettings& settings);
    std::vector<CaptureDeviceInfo> Devices();

private:
    std::mutex m_Mutex;
    std::vector<CaptureDeviceInfo> m_Devices;
};

// The frame pattern: eight vertical bars (white, yellow, cyan, green, magenta, red, blue,
// black) across the width, moved left by one pixel per frame. Rows are top first.
void FillColourBars(uint8_t* bgra, int width, int height, int rowBytes, uint64_t frameIndex);
// The BGRA of the bar at column x of frame frameIndex.
uint32_t ColourBarAt(int x, int width, uint64_t frameIndex);

class CaptureSession
{
public:
    // rowBytes: the frame's pitch. Called on the session's own thread.
    using FrameHandler = std::function<void(const uint8_t* bgra, int width, int height, int rowBytes)>;

    explicit CaptureSession(const CaptureDeviceInfo& device);
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    bool canSetPreset(int width, int height) const;
    void setPreset(int width, int height);
    int frameWidth() const { return m_Width; }
    int frameHeight() const { return m_Height; }
    // Frames per second; 0 or less: 30.
    void setFrameRate(int framesPerSecond);
    void setFrameHandler(FrameHandler handler);
    void startRunning();
    void stopRunning();
    bool isRunning() const { return m_Running.load(); }
    uint64_t framesDelivered() const { return m_Frames.load(); }

private:
    void Deliver();

    CaptureDeviceInfo m_Device;
    int m_Width;
    int m_Height;
    int m_FrameRate = 30;
    FrameHandler m_Handler;
    std::atomic<bool> m_Running{false};
    std::atomic<uint64_t> m_Frames{0};
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stop = false;
    std::thread m_Queue;
};
