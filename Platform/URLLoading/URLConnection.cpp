/*
 * Runs HTTP, HTTPS and local file requests over one shared libcurl multi handle and reports them
 * to a delegate. Starting a request just builds an easy handle and queues it; data moves while
 * pending connections are serviced, so that call has to be repeated until the transfers end.
 * During a pass libcurl calls static callbacks that hand on upload progress, the response and then
 * the body, after which the pass reports success or failure. Cancelling sets a flag that the
 * callbacks and the pass read. No lock guards this state, so starting, cancelling and servicing
 * belong on one thread.
 */
#include "Platform/URLLoading/URLConnection.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <curl/curl.h>

// Owns libcurl's multi handle and the connections in flight.
class URLLoader
{
public:
    static URLLoader& Get()
    {
        // Allocated once and not deleted, so the loader stays usable while other static objects
        // are destroyed at exit.
        static URLLoader* loader = new URLLoader;
        return *loader;
    }

    void Add(const std::shared_ptr<URLConnection>& connection) { m_Pending.push_back(connection); }
    void Service();
    // Counts queued requests too, so a request shows up right after it starts. A cancelled one
    // still counts until the next Service.
    int ActiveCount() const { return static_cast<int>(m_Active.size() + m_Pending.size()); }
    URLLimits limits;

    static size_t OnHeader(char* data, size_t size, size_t count, void* user);
    static size_t OnData(char* data, size_t size, size_t count, void* user);
    static bool BodyWithinLimit(URLConnection& connection, size_t arriving);
    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded);

private:
    URLLoader()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_Multi = curl_multi_init();
    }
    void Finish(URLConnection& connection, CURLcode result);
    static void DeliverResponse(URLConnection& connection);

    CURLM* m_Multi = nullptr;
    // Started but not yet handed to libcurl. A delegate that starts a request from a callback adds
    // it here, which leaves m_Active untouched while Service works on it.
    std::vector<std::shared_ptr<URLConnection>> m_Pending;
    // These references keep a connection alive during its transfer, even if the caller drops its
    // own; libcurl holds raw pointers to it.
    std::vector<std::shared_ptr<URLConnection>> m_Active;
};

namespace
{
std::string Trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    // The cast matters: isspace is undefined for a negative char, which bytes above 127 can be.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}

// Called by libcurl with one complete header line at a time, not null-terminated. Returning a
// number other than the length given, such as the 0 used after a cancel, makes libcurl end the
// transfer.
size_t URLLoader::OnHeader(char* data, size_t size, size_t count, void* user)
{
    URLConnection& connection = *static_cast<URLConnection*>(user);
    const size_t length = size * count;
    if (connection.m_Cancelled)
        return 0;
    std::string line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0)
    {
        // A new status line: a redirect or an interim response came before; start again.
        connection.m_Response.headerFields.clear();
        connection.m_InHeaderBlock = true;
        return length;
    }
    if (line.empty())
    {
        // The blank line closes the block, so trailer lines after a chunked body fail the check
        // below and are ignored.
        connection.m_InHeaderBlock = false;
        return length;
    }
    // The first colon splits the line, so a value may contain more: "Date: Mon 10:20:30" gives
    // "Date" and "Mon 10:20:30".
    const size_t colon = line.find(':');
    if (!connection.m_InHeaderBlock || colon == std::string::npos)
        return length;
    const std::string name = Trim(line.substr(0, colon));
    const std::string value = Trim(line.substr(colon + 1));
    auto& fields = connection.m_Response.headerFields;
    // Repeated fields are joined under the spelling seen first: "Vary: A" followed by "vary: B"
    // leaves one field, "Vary" with the value "A, B".
    auto existing = std::find_if(fields.begin(), fields.end(), [&](const auto& field) { return SameName(field.first, name); });
    if (existing != fields.end())
        existing->second += ", " + value;
    else
        fields.emplace_back(name, value);
    return length;
}

// Reports the response at most once. OnData calls it ahead of the first body bytes, and Finish
// calls it for a response that had no body.
void URLLoader::DeliverResponse(URLConnection& connection)
{
    if (connection.m_ResponseDelivered || connection.m_Cancelled)
        return;
    connection.m_ResponseDelivered = true;
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(connection.m_Handle), CURLINFO_RESPONSE_CODE, &status);
    // libcurl leaves or sets -1 here when the server announced no length; BodyWithinLimit relies
    // on negative meaning unknown.
    curl_off_t length = -1;
    curl_easy_getinfo(static_cast<CURL*>(connection.m_Handle), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // A file transfer has no HTTP status, so a file that could be read is reported as 200.
    if (connection.m_LocalFile && status == 0)
        status = 200;
    connection.m_Response.statusCode = static_cast<int>(status);
    connection.m_Response.expectedContentLength = length;
    connection.m_Delegate->connectionDidReceiveResponse(connection, connection.m_Response);
}

size_t URLLoader::OnData(char* data, size_t size, size_t count, void* user)
{
    URLConnection& connection = *static_cast<URLConnection*>(user);
    const size_t length = size * count;
    // Must come before the limit check, which reads the expected length stored by this call. The
    // delegate may also cancel in it, hence the test that follows.
    DeliverResponse(connection);
    if (connection.m_Cancelled)
        return 0;  // ends the transfer
    if (connection.m_BodyLimit != 0 && !BodyWithinLimit(connection, length))
        return 0;
    if (length > 0)
        connection.m_Delegate->connectionDidReceiveData(connection, reinterpret_cast<const uint8_t*>(data), length);
    // The delegate may have cancelled while taking the data; returning 0 then stops the transfer
    // at once.
    return connection.m_Cancelled ? 0 : length;
}

// Refuses a body that is announced, or has grown, past the limit: the transfer ends with an error
// at once rather than after the memory is gone.
bool URLLoader::BodyWithinLimit(URLConnection& connection, size_t arriving)
{
    // With a limit of 1000, an announced length of 5000 is refused at the first chunk, whatever
    // its size. With no announced length, the chunk that brings the total to 1001 is refused;
    // exactly 1000 passes.
    const int64_t announced = connection.m_Response.expectedContentLength;
    connection.m_BodyReceived += arriving;
    if (connection.m_BodyReceived <= connection.m_BodyLimit &&
        (announced < 0 || static_cast<uint64_t>(announced) <= connection.m_BodyLimit))
        return true;
    // Finish prefers this text to libcurl's own, which would just speak of a failed write.
    connection.m_LimitError =
        "The response body is larger than the limit of " + std::to_string(connection.m_BodyLimit) + " bytes.";
    return false;
}

// libcurl calls this often, also when nothing has moved, so the last reported count filters out
// repeats. A nonzero return aborts the transfer, which lets a cancel take effect even while no
// data arrives.
int URLLoader::OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
{
    URLConnection& connection = *static_cast<URLConnection*>(user);
    if (connection.m_Cancelled)
        return 1;
    if (uploadTotal > 0 && uploaded != connection.m_LastUploaded && !connection.m_ResponseDelivered)
    {
        connection.m_LastUploaded = uploaded;
        connection.m_Delegate->connectionDidSendBodyData(connection, uploaded, uploadTotal);
    }
    return connection.m_Cancelled ? 1 : 0;
}

void URLLoader::Finish(URLConnection& connection, CURLcode result)
{
    // Set before any delegate call, so a cancel made from the final callbacks has no effect.
    connection.m_Finished = true;
    if (connection.m_Cancelled)
        return;
    if (result == CURLE_OK)
    {
        DeliverResponse(connection);
        // The delegate may cancel while receiving the response just above; it then gets no finish
        // call.
        if (!connection.m_Cancelled)
            connection.m_Delegate->connectionDidFinishLoading(connection);
        return;
    }
    std::string description = connection.m_LimitError;
    if (description.empty())
        description = connection.m_ErrorBuffer[0] != '\0' ? std::string(connection.m_ErrorBuffer)
                                                           : std::string(curl_easy_strerror(result));
    connection.m_Delegate->connectionDidFailWithError(connection, description);
}

// One pass: hand queued requests to libcurl, let it do the work that is ready, report the finished
// transfers, then remove the cancelled ones. Delegate calls happen inside this pass, on the
// caller's thread.
void URLLoader::Service()
{
    for (const std::shared_ptr<URLConnection>& connection : m_Pending)
    {
        if (connection->m_Cancelled)
        {
            // This handle was never added to the multi handle, so there is nothing to remove.
            connection->m_Finished = true;
            continue;
        }
        curl_multi_add_handle(m_Multi, static_cast<CURL*>(connection->m_Handle));
        m_Active.push_back(connection);
    }
    m_Pending.clear();
    if (m_Active.empty())
        return;
    int running = 0;
    curl_multi_perform(m_Multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_Multi, &queued))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        auto it = std::find_if(m_Active.begin(), m_Active.end(),
                               [&](const auto& connection) { return connection->m_Handle == message->easy_handle; });
        if (it == m_Active.end())
            continue;
        // Keeps the connection alive past the erase below, as the list may hold the last
        // reference.
        std::shared_ptr<URLConnection> connection = *it;
        // Copied first because libcurl's message is no longer valid once its handle is removed.
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(m_Multi, message->easy_handle);
        m_Active.erase(it);
        Finish(*connection, result);
        // Releases the delegate after its last call, which also breaks a cycle if the delegate
        // holds the connection.
        connection->m_Delegate.reset();
    }
    // Cancelled transfers that libcurl has not ended yet are taken out here.
    for (auto it = m_Active.begin(); it != m_Active.end();)
    {
        if ((*it)->m_Cancelled)
        {
            // The handle has to leave the multi handle before the erase, which may destroy the
            // connection and clean the handle up.
            curl_multi_remove_handle(m_Multi, static_cast<CURL*>((*it)->m_Handle));
            (*it)->m_Finished = true;
            (*it)->m_Delegate.reset();
            it = m_Active.erase(it);
        }
        else
            ++it;
    }
}

std::shared_ptr<URLConnection> URLConnection::Start(const URLRequest& request,
                                                    std::shared_ptr<URLConnectionDelegate> delegate)
{
    URLLoader& loader = URLLoader::Get();
    std::shared_ptr<URLConnection> connection(new URLConnection);
    connection->m_Delegate = std::move(delegate);
    CURL* handle = curl_easy_init();
    connection->m_Handle = handle;
    URLConnection* raw = connection.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    // The scheme is matched in any letter case and needs something after it. A POST does not count
    // as a local file, so it is limited to http and https below.
    raw->m_LocalFile = !request.post && request.url.size() > 7 && strncasecmp(request.url.c_str(), "file://", 7) == 0;
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, raw->m_LocalFile ? "file" : "http,https");
    // Redirects stay on the web protocols, so a server cannot send a request on to a local file.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 16L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 60L);
    // The platform gives up on a connection that is silent for a minute.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, 60L);
    // A reply that keeps trickling passes the silence check; this bounds the request as a whole.
    if (loader.limits.timeLimitSeconds > 0.0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(loader.limits.timeLimitSeconds * 1000.0));
    // Limits are copied when a request starts; later changes to them leave it as it is. A body
    // limit of 0 means none.
    raw->m_BodyLimit = loader.limits.bodyLimitBytes;
    // libcurl keeps this pointer rather than a copy, so the buffer must live as long as the
    // handle; both belong to the connection.
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, raw->m_ErrorBuffer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &URLLoader::OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, raw);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &URLLoader::OnData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, raw);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &URLLoader::OnProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, raw);
    // Progress calls are off by default; without this line OnProgress would not run.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    if (!request.user.empty() || !request.password.empty())
    {
        curl_easy_setopt(handle, CURLOPT_USERNAME, request.user.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, request.password.c_str());
        // Sent only after a challenge, and never to a host a redirect leads to.
        curl_easy_setopt(handle, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
        curl_easy_setopt(handle, CURLOPT_UNRESTRICTED_AUTH, 0L);
    }
    curl_slist* headers = nullptr;
    // No interim 100 response: the body goes with the request.
    headers = curl_slist_append(headers, "Expect:");
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // libcurl does not copy the list, so the connection owns it until its destructor.
    connection->m_Headers = headers;
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    if (request.post)
    {
        // The size must be set before the body: COPYPOSTFIELDS copies that many bytes, and without
        // it would stop at the first zero byte.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // An empty body still needs a non-null pointer, as null would make libcurl ask its read
        // callback for the body.
        curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, request.body.empty() ? "" : reinterpret_cast<const char*>(request.body.data()));
    }
    loader.Add(connection);
    return connection;
}

URLConnection::~URLConnection()
{
    // The handle goes first because it still refers to the header list.
    if (m_Handle != nullptr)
        curl_easy_cleanup(static_cast<CURL*>(m_Handle));
    if (m_Headers != nullptr)
        curl_slist_free_all(static_cast<curl_slist*>(m_Headers));
}

// Takes effect later: a running transfer ends at its next callback or at the end of the service
// pass, and a queued one is dropped by the next pass. The delegate gets no finish or failure call.
void URLConnection::cancel()
{
    if (m_Finished)
        return;
    m_Cancelled = true;
}

void URLConnection::ServicePendingConnections() { URLLoader::Get().Service(); }

int URLConnection::ActiveConnectionCount() { return URLLoader::Get().ActiveCount(); }

void URLConnection::SetLimits(const URLLimits& limits) { URLLoader::Get().limits = limits; }

URLLimits URLConnection::GetLimits() { return URLLoader::Get().limits; }

// The text is static, so callers need not free or copy it. A code outside the table, such as 299,
// gives "Unknown" rather than null.
const char* URLConnection::ReasonPhrase(int statusCode)
{
    struct Phrase
    {
        int code;
        const char* text;
    };
    static const Phrase kPhrases[] = {
        {100, "Continue"}, {101, "Switching Protocols"}, {200, "OK"}, {201, "Created"}, {202, "Accepted"},
        {203, "Non-Authoritative Information"}, {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"},
        {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"},
        {304, "Not Modified"}, {305, "Use Proxy"}, {307, "Temporary Redirect"}, {308, "Permanent Redirect"},
        {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"},
        {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"},
        {411, "Length Required"}, {412, "Precondition Failed"}, {413, "Content Too Large"}, {414, "URI Too Long"},
        {415, "Unsupported Media Type"}, {416, "Range Not Satisfiable"}, {417, "Expectation Failed"},
        {421, "Misdirected Request"}, {422, "Unprocessable Content"}, {426, "Upgrade Required"},
        {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"}, {503, "Service Unavailable"},
        {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"},
    };
    for (const Phrase& phrase : kPhrases)
    {
        if (phrase.code == statusCode)
            return phrase.text;
    }
    return "Unknown";
}
