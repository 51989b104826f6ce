/*
 * Simulates cameras that deliver moving colour bars. CaptureDevices keeps the configured camera
 * list, and a CaptureSession made from one entry runs a thread that draws a frame, hands it to the
 * handler and sleeps until the next is due. The session mutex guards size, rate, handler and the
 * stop flag; it is held during the handler call, so a handler must not call back into methods that
 * take it.
 */
#include "Platform/Services/CaptureSession.h"

#include <pthread.h>

#include <chrono>
#include <thread>
#include <cstdlib>

#include "Platform/Services/ServiceSettings.h"

namespace
{
constexpr uint32_t kBars[8] = {0xFFFFFFFFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFF00FF00u,
                               0xFFFF00FFu, 0xFFFF0000u, 0xFF0000FFu, 0xFF000000u};  // 0xAARRGGBB: B, G, R, A in memory
constexpr int kLargestWidth = 1280;
}

CaptureDevices& CaptureDevices::Get()
{
    static CaptureDevices* devices = new CaptureDevices();
    return *devices;
}

void CaptureDevices::Configure(const ServiceSettings& settings)
{
    std::vector<CaptureDeviceInfo> devices;
    std::vector<std::string> words;
    for (const ServiceSetting& setting : settings.Entries())
    {
        if (setting.key != "camera")
            continue;
        char* end = nullptr;
        long width = 0;
        if (SplitServiceWords(setting.value, 3, words) && (words[0] == "front" || words[0] == "back"))
            width = std::strtol(words[1].c_str(), &end, 10);
        // A malformed line or an unknown position leaves width at 0, so the range test rejects it
        // before the null end pointer could be read.
        if (width < 192 || width > kLargestWidth || end == nullptr || *end != '\0')
        {
            ServiceSettings::Reject(setting, "camera is \"<front | back> <largest preset width 192 .. 1280> <name>\"");
            continue;
        }
        devices.push_back(CaptureDeviceInfo{words[2], words[0] == "front", static_cast<int>(width)});
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Devices = std::move(devices);
}

std::vector<CaptureDeviceInfo> CaptureDevices::Devices()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Devices;
}

// The pattern moves one pixel left per frame and wraps at the width. At width 192, x 100 gives bar
// 100 * 8 / 192 = 4 in frame 0; in frame 100 it wraps to 8 and gives bar 0. The remainder stays
// below width, so the index stays below 8.
uint32_t ColourBarAt(int x, int width, uint64_t frameIndex)
{
    if (width <= 0)
        return kBars[0];
    const uint64_t shifted = (uint64_t(x) + frameIndex) % uint64_t(width);
    return kBars[shifted * 8 / uint64_t(width)];
}

void FillColourBars(uint8_t* bgra, int width, int height, int rowBytes, uint64_t frameIndex)
{
    for (int x = 0; x < width; ++x)
    {
        const uint32_t colour = ColourBarAt(x, width, frameIndex);
        uint8_t* texel = bgra + size_t(x) * 4;
        texel[0] = uint8_t(colour);
        texel[1] = uint8_t(colour >> 8);
        texel[2] = uint8_t(colour >> 16);
        texel[3] = uint8_t(colour >> 24);
    }
    // The bars are vertical, so the finished first row is copied to the others; bytes between
    // width * 4 and rowBytes are left untouched.
    for (int y = 1; y < height; ++y)
        std::copy(bgra, bgra + size_t(width) * 4, bgra + size_t(y) * rowBytes);
}

CaptureSession::CaptureSession(const CaptureDeviceInfo& device) : m_Device(device)
{
    // Without a preset the session runs at the camera's largest.
    m_Width = kCapturePresets[0].width;
    m_Height = kCapturePresets[0].height;
    // The last entry in table order that fits the camera wins; if none fits, the first entry
    // stays.
    for (const CapturePreset& preset : kCapturePresets)
        if (preset.width <= device.largestPresetWidth)
        {
            m_Width = preset.width;
            m_Height = preset.height;
        }
}

CaptureSession::~CaptureSession()
{
    stopRunning();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Set under the lock so the waiting thread cannot miss it between its check and its wait.
        // The join must follow, as that thread uses this object's members.
        m_Stop = true;
    }
    m_Wake.notify_all();
    if (m_Queue.joinable())
        m_Queue.join();
}

bool CaptureSession::canSetPreset(int width, int) const
{
    return width <= m_Device.largestPresetWidth;
}

void CaptureSession::setPreset(int width, int height)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Width = width;
    m_Height = height;
}

void CaptureSession::setFrameRate(int framesPerSecond)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Zero or less means 30, and the cap of 240 keeps the frame interval at 4166 microseconds or
    // more.
    m_FrameRate = framesPerSecond > 0 ? std::min(framesPerSecond, 240) : 30;
}

void CaptureSession::setFrameHandler(FrameHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Handler = std::move(handler);
}

void CaptureSession::startRunning()
{
    m_Running.store(true);
    m_Wake.notify_all();
    if (!m_Queue.joinable())
        m_Queue = std::thread([this] { Deliver(); });
}

void CaptureSession::stopRunning()
{
    m_Running.store(false);
    // The handler is not called after this returns: the queue checks under the lock.
    std::lock_guard<std::mutex> lock(m_Mutex);
}

void CaptureSession::Deliver()
{
    pthread_setname_np(pthread_self(), "cameraQueue");
    std::vector<uint8_t> frame;
    auto next = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Stop)
    {
        if (!m_Running.load())
        {
            m_Wake.wait(lock, [this] { return m_Stop || m_Running.load(); });
            // Restarts the schedule after a pause; otherwise the paused time would be made up in a
            // burst of frames without sleeps.
            next = std::chrono::steady_clock::now();
            continue;
        }
        // Advances from the previous due time, not from now, so a slow frame shortens the next
        // sleep instead of shifting all later frames. At 30 frames a second the step is 33333
        // microseconds.
        next += std::chrono::microseconds(1000000 / m_FrameRate);
        const int width = m_Width;
        const int height = m_Height;
        frame.resize(size_t(width) * height * 4);
        FillColourBars(frame.data(), width, height, width * 4, m_Frames.load());
        if (m_Handler)
            m_Handler(frame.data(), width, height, width * 4);
        m_Frames.fetch_add(1);
        // Paced by a relative sleep: a timed wait on the condition would never time out where
        // the steady clock is moved (a faked clock moves it too). A stop waits at most a frame.
        const auto now = std::chrono::steady_clock::now();
        if (next > now && !m_Stop)
        {
            // Unlocked while sleeping so the setters and stopRunning can get in; a new size or
            // rate takes effect with the next frame.
            lock.unlock();
            std::this_thread::sleep_for(next - now);
            lock.lock();
        }
    }
}
