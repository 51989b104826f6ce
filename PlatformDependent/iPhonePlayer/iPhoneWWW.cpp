#include "PlatformDependent/iPhonePlayer/iPhoneWWW.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Platform/URLLoading/URLConnection.h"
#include "PlatformDependent/CommonWebPlugin/KorvaWebStream.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
double MonotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr size_t kMaxCredentialLength = 255;
}

// The connection's delegate; it may outlive its request, which clears `www` when it goes.
class ConnectionDelegate : public URLConnectionDelegate
{
public:
    ~ConnectionDelegate() override { std::free(data); }

    void connectionDidReceiveResponse(URLConnection& connection, const URLResponse& response) override
    {
        if (www == nullptr)
        {
            connection.cancel();
            return;
        }
        for (const auto& [name, value] : response.headerFields)
            header += name + ": " + value + "\n";
        if (response.statusCode < 200 || response.statusCode > 299)
        {
            error = FormatString("%d %s", response.statusCode, URLConnection::ReasonPhrase(response.statusCode));
            connection.cancel();
            finished = true;
        }
        if (response.expectedContentLength > 0)
            estimatedSize = static_cast<uint64_t>(response.expectedContentLength);
        uploadFinished = true;
    }

    void connectionDidReceiveData(URLConnection& connection, const uint8_t* bytes, size_t count) override
    {
        if (www == nullptr)
        {
            connection.cancel();
            return;
        }
        bool appended = false;
        {
            // A streamed clip reads the bytes on the audio kit's thread; growing may move them.
            Mutex::AutoLock lock(partialDataLock);
            if (allocSize >= size + count || Grow(count))
            {
                std::memcpy(data + size, bytes, count);
                size += count;
                appended = true;
            }
        }
        if (!appended)
        {
            ErrorString("WWW: out of memory");
            connection.cancel();
            error = "WWW: out of memory";
            finished = true;
            www->FailStream();
            return;
        }
        eta = WWW::EstimateTimeLeft(size, estimatedSize, startTime, MonotonicSeconds());
        www->FeedWebStream(false);
        if (aborted)
            connection.cancel();
    }

    void connectionDidSendBodyData(URLConnection&, int64_t written, int64_t expected) override
    {
        if (expected > 0)
            uploadProgress = static_cast<float>(static_cast<double>(written) / static_cast<double>(expected));
    }

    void connectionDidFinishLoading(URLConnection&) override
    {
        finished = true;
        if (www != nullptr)
            www->FeedWebStream(true);
    }

    void connectionDidFailWithError(URLConnection&, const std::string& description) override
    {
        error = description;
        finished = true;
        if (www != nullptr)
            www->FailStream();
    }

    // Grows by what arrives: to the announced length only while that stays within twice the
    // bytes there, so a lying Content-Length cannot size the allocation.
    bool Grow(size_t count)
    {
        const uint64_t expected = www->GetExpectedSize();
        uint64_t capacity;
        if (allocSize + count <= expected)
            capacity = std::min<uint64_t>(expected, std::max<uint64_t>(2 * (size + count), allocSize + count));
        else
            capacity = static_cast<uint64_t>(static_cast<double>(allocSize) * 1.5 + static_cast<double>(count));
        if (capacity > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return false;
        void* grown = std::realloc(data, capacity);
        if (grown == nullptr)
            return false;
        data = static_cast<uint8_t*>(grown);
        allocSize = capacity;
        return true;
    }

    // Held while the bytes or their count change, and by readers on other threads.
    Mutex partialDataLock;
    bool finished = false;
    bool uploadFinished = false;
    bool aborted = false;
    uint8_t* data = static_cast<uint8_t*>(std::calloc(2, 1));
    std::string error;  // empty: none
    std::string user;
    std::string passwd;
    double eta = std::numeric_limits<double>::infinity();
    uint64_t estimatedSize = 0;
    uint64_t allocSize = 2;
    uint64_t size = 0;
    float uploadProgress = 0.0f;
    double startTime = MonotonicSeconds();
    std::string header;
    iPhoneWWW* www = nullptr;
};

std::string SplitUserInformation(const std::string& url, std::string& user, std::string& password)
{
    user.clear();
    password.clear();
    const size_t scheme = url.find("://");
    const size_t authorityBegin = scheme == std::string::npos ? 0 : scheme + 3;
    size_t authorityEnd = url.find_first_of("/?#", authorityBegin);
    if (authorityEnd == std::string::npos)
        authorityEnd = url.size();
    const size_t at = url.rfind('@', authorityEnd == 0 ? 0 : authorityEnd - 1);
    if (at == std::string::npos || at < authorityBegin || at >= authorityEnd)
        return url;
    const std::string information = url.substr(authorityBegin, at - authorityBegin);
    const size_t colon = information.find(':');
    user = information.substr(0, std::min(colon, kMaxCredentialLength));
    if (colon != std::string::npos)
        password = information.substr(colon + 1, kMaxCredentialLength);
    return url.substr(0, authorityBegin) + url.substr(at + 1);
}

WWW* WWW::Create(const char* url, const uint8_t* postData, int postLength, const HeaderMap& headers, bool cached,
                 int cacheVersion, uint32_t expectedCrc)
{
    return new iPhoneWWW(url, postData, postLength, headers, cached, cacheVersion, expectedCrc);
}

iPhoneWWW::iPhoneWWW(const char* url, const uint8_t* postData, int postLength, const HeaderMap& headers, bool cached,
                     int cacheVersion, uint32_t expectedCrc)
    : WWW(cached, cacheVersion, expectedCrc), m_Delegate(std::make_shared<ConnectionDelegate>())
{
    m_Delegate->www = this;
    URLRequest request;
    m_Url = SplitUserInformation(url != nullptr ? url : "", m_Delegate->user, m_Delegate->passwd);
    request.url = m_Url;
    request.user = m_Delegate->user;
    request.password = m_Delegate->passwd;
    if (postData != nullptr && postLength > 0)
    {
        request.post = true;
        request.body.assign(postData, postData + postLength);
        HeaderMap sent = headers;
        if (sent.find("Content-Length") == sent.end())
            request.headers.emplace_back("Content-Length", FormatString("%d", postLength));
        for (const auto& [name, value] : sent)
            request.headers.emplace_back(name, value);
    }
    m_Connection = URLConnection::Start(request, m_Delegate);
}

iPhoneWWW::~iPhoneWWW()
{
    m_Delegate->www = nullptr;
    if (m_Connection)
        m_Connection->cancel();
}

void iPhoneWWW::FailStream() { FailWebStream(m_Delegate->error.empty() ? nullptr : m_Delegate->error.c_str()); }

const uint8_t* iPhoneWWW::GetData() { return m_Delegate->data; }
const uint8_t* iPhoneWWW::GetPartialData() { return m_Delegate->data; }
int iPhoneWWW::GetSize() { return static_cast<int>(m_Delegate->size); }
int iPhoneWWW::GetPartialSize() { return static_cast<int>(m_Delegate->size); }
void iPhoneWWW::LockPartialData() { m_Delegate->partialDataLock.Lock(); }
void iPhoneWWW::UnlockPartialData() { m_Delegate->partialDataLock.Unlock(); }
double iPhoneWWW::GetETA() { return m_Delegate->finished ? 0.0 : m_Delegate->eta; }

void iPhoneWWW::Cancel()
{
    if (m_Delegate->finished)
        return;
    m_Delegate->aborted = true;
    // A cancelled request ends now, with an error, rather than waiting for more data.
    if (m_Connection)
        m_Connection->cancel();
    m_Delegate->error = "The request was cancelled.";
    m_Delegate->finished = true;
    FailStream();
}

float iPhoneWWW::GetProgress()
{
    if (m_Delegate->estimatedSize == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(m_Delegate->size) / static_cast<double>(m_Delegate->estimatedSize));
}

float iPhoneWWW::GetUploadProgress() { return m_Delegate->uploadFinished ? 1.0f : m_Delegate->uploadProgress; }

const char* iPhoneWWW::GetError()
{
    if (!m_Delegate->error.empty())
        return m_Delegate->error.c_str();
    return m_Delegate->finished ? GetBundleError() : nullptr;
}

std::string iPhoneWWW::GetResponseHeaders() { return m_Delegate->header; }

bool iPhoneWWW::IsDone() { return m_Delegate->finished; }

bool iPhoneWWW::IsDownloadDone() { return m_Delegate->finished; }

void iPhoneWWW::BlockUntilDone()
{
    if (KorvaWebStream* stream = GetWebStream())
        stream->WaitForCompletion();
}

uint32_t iPhoneWWW::GetExpectedSize()
{
    if (m_Delegate->estimatedSize != 0)
        return static_cast<uint32_t>(std::min<uint64_t>(m_Delegate->estimatedSize, UINT32_MAX));
    return GetWebStreamFileSize();
}

const std::string& iPhoneWWW::GetUser() const { return m_Delegate->user; }
const std::string& iPhoneWWW::GetPassword() const { return m_Delegate->passwd; }
