/*
 * Holds the part of a web request that platforms share: reference counting, recognising a streamed
 * body, and resuming waiting coroutines. As data arrives, FeedWebStream tests the start of the
 * body until the question is settled, then passes new bytes to the KorvaWebStream it created. From
 * then on the stream, not the transfer, decides when the request is finished and whether it counts
 * as cached. Coroutine waits poll that same finished state and hold a reference, so the request
 * stays alive while they wait.
 */
#include "PlatformDependent/CommonWebPlugin/WWW.h"

#include <algorithm>
#include <cmath>

#include "PlatformDependent/CommonWebPlugin/KorvaWebStream.h"

namespace
{
std::atomic<int> gLiveRequests{0};

struct CoroutineWait
{
    WWW* request;
    DelayedCallback callback;
    Object* behaviour;
    void* userData;
    CleanupUserData cleanup;
};

// The one place where a wait gives back its request reference and user data; a null request or
// cleanup is skipped.
void CleanupCoroutineWait(void* userData)
{
    CoroutineWait* wait = static_cast<CoroutineWait*>(userData);
    if (wait->request != nullptr)
        wait->request->Release();
    if (wait->cleanup != nullptr)
        wait->cleanup(wait->userData);
    delete wait;
}

int IsThisWait(void* userData, void* argument) { return userData == argument ? 1 : 0; }
}

WWW::WWW(bool cached, int cacheVersion, uint32_t expectedCrc)
    : m_Cached(cached), m_CacheVersion(cacheVersion), m_ExpectedCrc(expectedCrc)
{
    ++gLiveRequests;
}

WWW::~WWW()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    --gLiveRequests;
}

int WWW::GetLiveRequestCount() { return gLiveRequests.load(); }

void WWW::Retain() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }

void WWW::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

bool WWW::IsCached()
{
    if (m_WebStream != nullptr)
        return !m_WebStream->GetCacheName().empty();
    return m_Cached;
}

void WWW::SetThreadPriority(int priority)
{
    // Kept even without a stream, since FeedWebStream applies it to one created later.
    m_ThreadPriority = priority;
    if (m_WebStream != nullptr)
        m_WebStream->SetThreadPriority(static_cast<Thread::ThreadPriority>(priority));
}

bool WWW::IsFinished()
{
    if (m_WebStream != nullptr)
        return m_WebStream->IsDone();
    return IsDownloadDone();
}

uint32_t WWW::GetWebStreamFileSize()
{
    // The reader thread fills the header, so it is read only after the parsed flag is set.
    if (m_WebStream != nullptr && m_WebStream->IsHeaderParsed())
        return m_WebStream->GetHeader().completeFileSize;
    return 0;
}

void WWW::FeedWebStream(bool final)
{
    if (!m_WebStreamChecked)
    {
        LockPartialData();
        const uint8_t* data = GetPartialData();
        const int size = GetPartialSize();
        WebStreamHeader header;
        // A body without a zero byte would otherwise be scanned whole again at every arrival.
        WebStreamHeaderResult result = kWebStreamHeaderNeedsMoreBytes;
        if (data != nullptr && !CanBeginWebStreamSignature(data, data + size))
            result = kWebStreamHeaderInvalid;
        else if (data != nullptr)
            result = ParseWebStreamHeader(header, data, data + size);
        UnlockPartialData();
        if (result == kWebStreamHeaderInvalid)
            m_WebStreamChecked = true;
        else if (result == kWebStreamHeaderParsed)
        {
            m_WebStream = new KorvaWebStream(m_Cached ? GetUrl() : std::string(), m_Cached ? m_CacheVersion : 0,
                                             m_ExpectedCrc);
            m_WebStream->SetThreadPriority(static_cast<Thread::ThreadPriority>(m_ThreadPriority));
            m_WebStream->Retain();
            m_WebStreamChecked = true;
        }
        else if (final)
            m_WebStreamChecked = true;  // never a complete header: a plain body
    }
    if (m_WebStream == nullptr)
        return;
    // The first pass has m_FedBytes at 0 and hands over the header too, since the stream parses it
    // again. If 1000 bytes were fed and 1500 are present, 500 go now; a final call with nothing
    // new still reports the end.
    LockPartialData();
    const int size = GetPartialSize();
    m_WebStream->FeedDownloadedData(GetPartialData() + m_FedBytes, static_cast<size_t>(size - m_FedBytes), final);
    m_FedBytes = size;
    UnlockPartialData();
}

const char* WWW::GetBundleError()
{
    // The text is copied once and kept, so the returned pointer stays valid until SetBundleError
    // replaces it.
    if (m_BundleError.empty() && m_WebStream != nullptr && m_WebStream->HasFailed() && !IsCached())
        m_BundleError = m_WebStream->GetError();
    return m_BundleError.empty() ? nullptr : m_BundleError.c_str();
}

void WWW::FailWebStream(const char* error)
{
    if (m_WebStream != nullptr)
        m_WebStream->FailDownload(error != nullptr ? error : "The download failed.");
}

void WWW::SetCoroutineCallback(WWW* request, DelayedCallback callback, Object* behaviour, void* userData,
                               CleanupUserData cleanup)
{
    CoroutineWait* wait = new CoroutineWait{request, callback, behaviour, userData, cleanup};
    if (request != nullptr)
        request->Retain();
    ScheduleDelayedCall(&CoroutinePollCallback, PPtr<Object>(behaviour), 0.0f, wait, -1.0f, &CleanupCoroutineWait,
                        kRunDynamicFrameRate | kWaitForNextFrame);
}

void WWW::CoroutinePollCallback(Object* object, void* userData)
{
    CoroutineWait* wait = static_cast<CoroutineWait*>(userData);
    if (wait->request != nullptr && !wait->request->IsFinished())
        return;
    // The callback runs script code, which may destroy the object: take its identity first.
    const PPtr<Object> target(object);
    wait->callback(object, wait->userData);
    // Matching on the wait itself leaves other waits of the same behaviour polling. Cancelling
    // runs the cleanup that deletes the wait, so nothing may use it afterwards.
    GetDelayedCallManager().CancelCalls(target, &CoroutinePollCallback, &IsThisWait, wait);
}

double WWW::EstimateTimeLeft(uint64_t received, uint64_t expected, double startTime, double now)
{
    const double elapsed = std::max(now - startTime, 0.1);
    const double rate = static_cast<double>(received) / elapsed;
    // The unsigned difference wraps when more arrived than expected; the signed cast makes it
    // negative, and it clamps to 0. With 500 of 1500 bytes after 2 s, the rate is 250 and 4 s
    // remain.
    const double remaining = std::max(static_cast<double>(static_cast<int64_t>(expected - received)), 0.0);
    if (rate <= 0.0)
        return remaining > 0.0 ? INFINITY : 0.0;
    return remaining / rate;
}
