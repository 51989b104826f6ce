#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/TouchToMouse.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Log.h"

namespace
{
struct TouchSlot
{
    Touch record;                  // the script-visible part
    const void* platformTouch;     // null: free
    uint32_t lastFrame;
    float lastTimestamp;
    int32_t pendingPhase;          // an end that arrived while the slot still showed began
};

const int kTouchSlotCount = 16;
TouchSlot gSlots[kTouchSlotCount];
// Written by the main thread's input step; read from other threads too.
std::atomic<uint32_t> gTouchFrame{0};

bool IsFinished(int phase)
{
    return phase == kTouchEnded || phase == kTouchCanceled;
}

bool IsVisible(const TouchSlot& slot)
{
    return slot.platformTouch != nullptr && slot.lastFrame == gTouchFrame - 1;
}

bool IsActive(const TouchSlot& slot)
{
    return slot.platformTouch != nullptr && !IsFinished(slot.record.phase);
}

void ResetSlotMotion(TouchSlot& slot, int phase)
{
    slot.record.deltaPosition[0] = slot.record.deltaPosition[1] = 0.0f;
    slot.record.deltaTime = 0.0f;
    slot.record.tapCount = 0;
    slot.record.phase = phase;
    slot.pendingPhase = 0;
}

void ViewPointToScreenPixels(float x, float y, float viewWidth, float viewHeight, float out[2])
{
    const ScreenManagerIPhone& screen = GetScreenManager();
    // A view without an extent (not laid out yet) maps every point to the origin.
    out[0] = viewWidth > 0.0f ? x / viewWidth * static_cast<float>(screen.GetWidth()) : 0.0f;
    out[1] = viewHeight > 0.0f ? static_cast<float>(screen.GetHeight()) * (1.0f - y / viewHeight) : 0.0f;
}

TouchSlot* FindSlot(const void* identity)
{
    for (TouchSlot& slot : gSlots)
    {
        if (slot.platformTouch != identity)
            continue;
        const bool ended = IsFinished(slot.pendingPhase) || (slot.lastFrame >= gTouchFrame && IsFinished(slot.record.phase));
        if (!ended)
            return &slot;
    }
    for (TouchSlot& slot : gSlots)
        if (slot.platformTouch == nullptr)
        {
            slot.platformTouch = identity;
            return &slot;
        }
    return nullptr;
}

void TakeTouch(TouchSlot& slot, const PlatformTouch& touch)
{
    const uint32_t frame = gTouchFrame;
    const int phase = touch.phase;
    Touch& record = slot.record;
    if (phase == kTouchBegan)
    {
        slot.lastTimestamp = static_cast<float>(touch.timestamp);
        ResetSlotMotion(slot, kTouchBegan);
    }
    else if (slot.lastFrame < frame)
        ResetSlotMotion(slot, phase);
    else if (IsFinished(phase))
    {
        if (record.phase == kTouchBegan)
            slot.pendingPhase = phase;  // began stays visible for one frame
        else
            record.phase = phase;
    }
    else if (phase == kTouchMoved && record.phase == kTouchStationary)
        record.phase = kTouchMoved;

    float previous[2];
    ViewPointToScreenPixels(touch.locationX, touch.locationY, touch.viewWidth, touch.viewHeight, record.position);
    ViewPointToScreenPixels(touch.previousX, touch.previousY, touch.viewWidth, touch.viewHeight, previous);
    record.deltaPosition[0] += record.position[0] - previous[0];
    record.deltaPosition[1] += record.position[1] - previous[1];
    record.tapCount = touch.tapCount;

    record.deltaTime += static_cast<float>(std::max(0.0, touch.timestamp - static_cast<double>(slot.lastTimestamp)));
    slot.lastFrame = frame;
    slot.lastTimestamp = std::max(0.0f, static_cast<float>(touch.timestamp));
    record.deltaTime = std::max(0.0f, record.deltaTime);
}

void ResetSlots()
{
    for (int i = 0; i < kTouchSlotCount; ++i)
    {
        gSlots[i].record.fingerId = i;
        gSlots[i].platformTouch = nullptr;
        gSlots[i].lastFrame = 0;
        gSlots[i].record.phase = kTouchCanceled;
        gSlots[i].pendingPhase = 0;
    }
}

// Acceleration arrives on the motion thread; recursive because Push calls Clear.
struct AccelerationState
{
    Mutex mutex;
    std::vector<AccelerationEvent> events;
    float current[3] = {0, 0, 0};
    double lastTimestamp = 0.0;
    uint32_t lastFrame = 0;
};

AccelerationState& Acceleration()
{
    static AccelerationState state;
    return state;
}

DeviceInputHooks gDeviceHooks{};
}

void ReceiveTouches(const PlatformTouch* touches, int touchCount, const void* const* allTouches, int allCount)
{
    for (TouchSlot& slot : gSlots)
        if (slot.lastFrame < gTouchFrame && IsFinished(slot.record.phase))
            slot.platformTouch = nullptr;

    for (int i = 0; i < touchCount; ++i)
        if (TouchSlot* slot = FindSlot(touches[i].identity))
            TakeTouch(*slot, touches[i]);

    for (TouchSlot& slot : gSlots)
    {
        if (slot.platformTouch == nullptr || IsFinished(slot.record.phase) || IsFinished(slot.pendingPhase))
            continue;
        const bool present = std::find(allTouches, allTouches + allCount, slot.platformTouch) != allTouches + allCount;
        if (!present)
        {
            slot.record.phase = kTouchCanceled;
            LogMessage("Stale touch detected!", 0, "", 249, kLogError, 0, 0);
        }
    }
}

void UpdateTouchSlots()
{
    const uint32_t frame = gTouchFrame;
    for (TouchSlot& slot : gSlots)
        if (slot.lastFrame < frame && IsActive(slot) && IsFinished(slot.pendingPhase))
        {
            slot.record.phase = slot.pendingPhase;
            slot.pendingPhase = 0;
            slot.record.deltaPosition[0] = slot.record.deltaPosition[1] = 0.0f;
            slot.lastFrame = frame;
        }
    for (TouchSlot& slot : gSlots)
        if (slot.lastFrame < frame && IsActive(slot))
        {
            slot.record.phase = kTouchStationary;
            slot.record.deltaPosition[0] = slot.record.deltaPosition[1] = 0.0f;
            slot.lastFrame = frame;
        }
    gTouchFrame = frame + 1;
    EmulateMouseFromTouches();
}

void ResetTouches()
{
    gTouchFrame = 1;
    ResetSlots();
    ResetMouseEmulation();
    AccelerationState& state = Acceleration();
    Mutex::AutoLock lock(state.mutex);
    state.events.clear();
    state.current[0] = state.current[1] = state.current[2] = 0.0f;
    // The first sample after a start has no time since the one before.
    state.lastTimestamp = 0.0;
    state.lastFrame = 0;
}

void ClearTouchSlots()
{
    ResetSlots();
}

void ShutdownInput()
{
    ResetSlots();
    ClearAccelerationEvents();
    if (gDeviceHooks.isGeneratingOrientationNotifications != nullptr &&
        gDeviceHooks.endGeneratingOrientationNotifications != nullptr &&
        gDeviceHooks.isGeneratingOrientationNotifications())
        gDeviceHooks.endGeneratingOrientationNotifications();
}

int CountVisibleTouches()
{
    return static_cast<int>(std::count_if(std::begin(gSlots), std::end(gSlots), IsVisible));
}

bool CopyVisibleTouch(int index, Touch& touch)
{
    int visible = 0;
    for (const TouchSlot& slot : gSlots)
    {
        if (!IsVisible(slot))
            continue;
        if (visible++ == index)
        {
            touch = slot.record;
            return true;
        }
    }
    return false;
}

int CountActiveTouches()
{
    return static_cast<int>(std::count_if(std::begin(gSlots), std::end(gSlots), IsActive));
}

uint32_t GetTouchFrame()
{
    return gTouchFrame;
}

void PushAccelerationEvent(float x, float y, float z, double timestamp)
{
    AccelerationState& state = Acceleration();
    Mutex::AutoLock lock(state.mutex);
    const uint32_t frame = gTouchFrame;
    if (frame != state.lastFrame)
        ClearAccelerationEvents();
    const float deltaTime = state.lastTimestamp > 0.0 ? static_cast<float>(timestamp - state.lastTimestamp) : 0.0f;
    state.events.push_back(AccelerationEvent{x, y, z, deltaTime});
    state.current[0] = x;
    state.current[1] = y;
    state.current[2] = z;
    state.lastTimestamp = timestamp;
    state.lastFrame = frame;
}

void ClearAccelerationEvents()
{
    AccelerationState& state = Acceleration();
    Mutex::AutoLock lock(state.mutex);
    state.events.clear();
    state.current[0] = state.current[1] = state.current[2] = 0.0f;
}

int CountAccelerationEvents()
{
    AccelerationState& state = Acceleration();
    Mutex::AutoLock lock(state.mutex);
    return static_cast<int>(state.events.size());
}

bool CopyAccelerationEvent(int index, AccelerationEvent& event)
{
    AccelerationState& state = Acceleration();
    Mutex::AutoLock lock(state.mutex);
    // Checked here as well: the motion thread may empty the list after the caller counted it.
    if (index < 0 || static_cast<size_t>(index) >= state.events.size())
        return false;
    event = state.events[index];
    return true;
}

void GetCurrentAcceleration(float& x, float& y, float& z)
{
    AccelerationState& state = Acceleration();
    Mutex::AutoLock lock(state.mutex);
    x = state.current[0];
    y = state.current[1];
    z = state.current[2];
}

void SetDeviceInputHooks(const DeviceInputHooks* hooks)
{
    gDeviceHooks = hooks != nullptr ? *hooks : DeviceInputHooks{};
}

int GetDeviceOrientation()
{
    if (gDeviceHooks.isGeneratingOrientationNotifications != nullptr &&
        gDeviceHooks.beginGeneratingOrientationNotifications != nullptr &&
        !gDeviceHooks.isGeneratingOrientationNotifications())
        gDeviceHooks.beginGeneratingOrientationNotifications();
    return gDeviceHooks.getDeviceOrientation != nullptr ? gDeviceHooks.getDeviceOrientation() : 0;
}

bool IsMultiTouchEnabled()
{
    return gDeviceHooks.isMultiTouchEnabled != nullptr && gDeviceHooks.isMultiTouchEnabled();
}

void SetMultiTouchEnabled(bool enabled)
{
    if (gDeviceHooks.setMultiTouchEnabled != nullptr)
        gDeviceHooks.setMultiTouchEnabled(enabled);
}
