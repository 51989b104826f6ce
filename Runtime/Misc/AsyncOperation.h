#pragma once
// Reference-counted background jobs that scripts can hold, poll and wait on.
#include <atomic>

class Object;

class AsyncOperation
{
public:
    using CoroutineCallback = void (*)(Object* object, void* userData);
    using CoroutineCleanup = void (*)(void* userData);

    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() = 0;
    // 0..1.
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int priority) {}
    virtual bool GetAllowSceneActivation() { return true; }
    virtual void SetAllowSceneActivation(bool allow) {}

    void Retain();
    // Deletes the operation when the last reference goes.
    void Release();
    int GetRetainCount() const { return m_RefCount.load(); }

    // The waiting coroutine's completion callback; object may be null.
    void SetCoroutineCallback(CoroutineCallback callback, Object* object, void* userData, CoroutineCleanup cleanup);
    bool HasCoroutineCallback() const { return m_Callback != nullptr; }
    // Calls the callback when its object still exists, then always the cleanup; clears both.
    void InvokeCoroutine();
    // Only the cleanup; clears both.
    void CleanCoroutine();

protected:
    virtual ~AsyncOperation() = default;

private:
    std::atomic<int> m_RefCount{1};
    CoroutineCallback m_Callback = nullptr;
    CoroutineCleanup m_Cleanup = nullptr;
    void* m_UserData = nullptr;
    int m_CallbackObjectInstanceID = 0;
};

// An operation of the preload manager. Perform runs on the loading thread; everything else on
// the main thread, except the priority, which the loading thread reads when it chooses.
class PreloadManagerOperation : public AsyncOperation
{
public:
    bool IsDone() override { return m_Done.load(std::memory_order_acquire); }
    float GetProgress() override { return m_Progress.load(std::memory_order_relaxed); }
    int GetPriority() override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    // The loading work.
    virtual void Perform() = 0;
    // The main thread's share, after Perform.
    virtual void IntegrateMainThread() = 0;
    virtual bool HasIntegrateMainThread() = 0;
    // When true, the next player-loop step waits for everything queued.
    virtual bool MustCompleteNextFrame() { return false; }
    // Done without its work: nothing could perform it.
    void GiveUp()
    {
        SetProgress(1.0f);
        SetDone();
    }

protected:
    void SetDone() { m_Done.store(true, std::memory_order_release); }
    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_relaxed); }

private:
    std::atomic<float> m_Progress{0.0f};
    std::atomic<int> m_Priority{0};
    std::atomic<bool> m_Done{false};
};
