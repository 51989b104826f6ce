#pragma once
// The platform's URL loading on libcurl: an asynchronous HTTP(S) connection that reports to a
// delegate (response, data, upload progress, finish, failure) on the thread that services the
// connections, which is the main thread. Transfers run on libcurl's multi interface, so
// servicing never blocks. A GET of a file:// address reads the local file (status 200 when it
// was read); redirects never lead to one. Peer and host verification stay on, with the system's certificates;
// redirects are followed; credentials answer the request host's challenges only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct URLRequest
{
    std::string url;
    bool post = false;  // POST with body; else GET
    std::vector<uint8_t> body;
    // Sent in this order; a header named like one libcurl sets replaces it.
    std::vector<std::pair<std::string, std::string>> headers;
    // Used only to answer an authentication challenge of the URL's own host.
    std::string user;
    std::string password;
};

struct URLResponse
{
    int statusCode = 0;
    // The final response's header fields, names as sent; repeated names are joined by ", ".
    std::vector<std::pair<std::string, std::string>> headerFields;
    int64_t expectedContentLength = -1;  // -1 when unknown
};

// Bounds every connection keeps to: a reply that never ends, or never stops coming, fails with a
// clear error instead of holding the request queue or the memory for ever. 0: no bound.
struct URLLimits
{
    double timeLimitSeconds = 300.0;           // from the start of the request to its end
    uint64_t bodyLimitBytes = 64ull << 20;     // response body bytes, announced or received
};

class URLConnection;

class URLConnectionDelegate
{
public:
    virtual ~URLConnectionDelegate() = default;
    virtual void connectionDidReceiveResponse(URLConnection& connection, const URLResponse& response) = 0;
    virtual void connectionDidReceiveData(URLConnection& connection, const uint8_t* bytes, size_t count) = 0;
    virtual void connectionDidSendBodyData(URLConnection& connection, int64_t totalBytesWritten,
                                           int64_t totalBytesExpectedToWrite) = 0;
    virtual void connectionDidFinishLoading(URLConnection& connection) = 0;
    virtual void connectionDidFailWithError(URLConnection& connection, const std::string& description) = 0;
};

class URLConnection
{
public:
    // Starts the request; the connection keeps the delegate until it ends. Nothing is reported
    // before the next ServicePendingConnections.
    static std::shared_ptr<URLConnection> Start(const URLRequest& request,
                                                std::shared_ptr<URLConnectionDelegate> delegate);
    // No callback follows; a finished connection ignores it.
    void cancel();
    bool isFinished() const { return m_Finished; }

    // Advances every transfer and delivers what happened since the last call. Main thread.
    static void ServicePendingConnections();
    // Connections not yet ended.
    static int ActiveConnectionCount();
    // The bounds of connections started from now on.
    static void SetLimits(const URLLimits& limits);
    static URLLimits GetLimits();
    // The standard reason phrase of an HTTP status ("Not Found"); "Unknown" for others.
    static const char* ReasonPhrase(int statusCode);

    ~URLConnection();
    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

private:
    friend class URLLoader;
    URLConnection() = default;

    void* m_Handle = nullptr;   // the libcurl easy handle
    void* m_Headers = nullptr;  // curl_slist
    std::shared_ptr<URLConnectionDelegate> m_Delegate;
    URLResponse m_Response;
    bool m_InHeaderBlock = false;
    bool m_ResponseDelivered = false;
    bool m_Cancelled = false;
    bool m_Finished = false;
    bool m_LocalFile = false;  // a file:// address: no HTTP status
    int64_t m_LastUploaded = -1;
    uint64_t m_BodyLimit = 0;       // 0: none
    uint64_t m_BodyReceived = 0;
    std::string m_LimitError;       // set when a bound ended the transfer
    char m_ErrorBuffer[256] = {};
};
