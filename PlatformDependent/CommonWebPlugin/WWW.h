#pragma once
// A web request: downloads a URL (optionally posting a body) in the background while frames run.
// The platform side (iPhoneWWW) drives the transfer; this base checks whether the body is a
// streamed web file and, when it is, feeds every new byte to a KorvaWebStream. Reference-counted;
// everything but the count runs on the main thread.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Scene/DelayedCallManager.h"

class AudioClip;
class KorvaWebStream;

class WWW
{
public:
    using HeaderMap = std::map<std::string, std::string>;

    enum Kind
    {
        kKindRequest = 1,
        kKindCached = 2,
    };

    // A running request with one reference. postLength -1 (or 0) sends a GET, which ignores
    // the headers.
    static WWW* Create(const char* url, const uint8_t* postData, int postLength, const HeaderMap& headers, bool cached,
                       int cacheVersion, uint32_t expectedCrc);

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual int GetSize() = 0;
    virtual int GetPartialSize() = 0;
    virtual double GetETA() = 0;
    // Bracket every read of the partial data (for a platform whose data arrives on another
    // thread; empty here).
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // Null for none.
    virtual const char* GetError() = 0;
    virtual const char* GetUrl() = 0;
    virtual std::string GetResponseHeaders() { return m_ResponseHeaderText; }
    // The transfer has ended (the data accessors' test).
    virtual bool IsDone() = 0;
    virtual void BlockUntilDone() = 0;
    virtual int GetKind() = 0;
    virtual KorvaWebStream* GetWebStream() { return m_WebStream; }
    virtual bool IsCached();
    virtual void SetThreadPriority(int priority);
    virtual bool IsDownloadDone() = 0;

    void Retain();
    // The last release deletes the request.
    void Release();
    // What scripts see as isDone: the web stream's completion when the body is one.
    bool IsFinished();
    // Called after every data arrival (final false) and at the successful end (final true).
    void FeedWebStream(bool final);
    // Why the body is no bundle, null for none: the error of a web stream that failed (cut
    // short, damaged; a request into the cache retries those in memory), or what the bundle
    // property found once a script asked for it. Part of the request's error.
    const char* GetBundleError();
    void SetBundleError(const std::string& error) { m_BundleError = error; }
    // The stream's complete file size once its header is parsed, else 0.
    uint32_t GetWebStreamFileSize();
    int GetThreadPriority() const { return m_ThreadPriority; }
    // The audio thread reads the clip while seeking its stream, as the main thread replaces it.
    void SetAudioClip(AudioClip* clip) { m_AudioClip.store(clip, std::memory_order_release); }
    AudioClip* GetAudioClip() const { return m_AudioClip.load(std::memory_order_acquire); }

    // Resumes a waiter once the request is finished: a delayed call on the behaviour polls the
    // request every frame, calls callback(behaviour, userData), then removes itself; its cleanup
    // releases the request and calls cleanup(userData).
    static void SetCoroutineCallback(WWW* request, DelayedCallback callback, Object* behaviour, void* userData,
                                     CleanupUserData cleanup);
    // The delayed call of those waits (cancelled with a behaviour's coroutines).
    static void CoroutinePollCallback(Object* object, void* userData);

    // Seconds left at the average rate so far (elapsed at least 0.1 s).
    static double EstimateTimeLeft(uint64_t received, uint64_t expected, double startTime, double now);

    // Requests alive (for leak checks in tests).
    static int GetLiveRequestCount();

protected:
    WWW(bool cached, int cacheVersion, uint32_t expectedCrc);
    virtual ~WWW();
    // The transfer failed after the body was recognised as a web stream: the stream ends too.
    void FailWebStream(const char* error);

    KorvaWebStream* m_WebStream = nullptr;
    bool m_WebStreamChecked = false;
    int m_FedBytes = 0;
    std::atomic<AudioClip*> m_AudioClip{nullptr};  // not owned
    bool m_Cached;
    int m_CacheVersion;
    uint32_t m_ExpectedCrc;
    int m_ThreadPriority = 2;
    std::string m_ResponseHeaderText;
    std::string m_BundleError;

private:
    std::atomic<int> m_RefCount{1};
};
