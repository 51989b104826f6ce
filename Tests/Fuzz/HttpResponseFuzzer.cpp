// Fuzzed bytes as what a web server answers: a listener on 127.0.0.1 (a port the system picks)
// sends the input as the whole response to every connection and closes it, and a web request
// (WWW, on the platform's URL loading) fetches from it to its end: the status line, headers,
// chunked or sized bodies, interim answers and redirects (back to the listener) as the URL
// loader sees them, and a body that is a web stream as the stream reads it. A request must end,
// with its data or its error. Any other host is sent to a proxy that is not there, so a
// redirect elsewhere fails instead of leaving the machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/URLLoading/URLConnection.h"
#include "PlatformDependent/CommonWebPlugin/KorvaWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/Utilities/EngineRuntime.h"

namespace
{
int gListener = -1;
int gPort = 0;
std::mutex gResponseMutex;
std::string gResponse;

[[noreturn]] void Fail(const char* what)
{
    fprintf(stderr, "HTTP response fuzzer: %s\n", what);
    std::abort();
}

void Serve()
{
    for (;;)
    {
        const int connection = accept(gListener, nullptr, nullptr);
        if (connection < 0)
            continue;
        timeval timeout{1, 0};
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        // The request's head, up to its blank line.
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536)
        {
            const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0)
                break;
            request.append(buffer, size_t(got));
        }
        std::string response;
        {
            std::lock_guard<std::mutex> lock(gResponseMutex);
            response = gResponse;
        }
        size_t sent = 0;
        while (sent < response.size())
        {
            const ssize_t wrote = send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0)
                break;
            sent += size_t(wrote);
        }
        shutdown(connection, SHUT_RDWR);
        close(connection);
    }
}

void StartOnce()
{
    InitializeEngineRuntime();
    signal(SIGPIPE, SIG_IGN);
    setenv("ALL_PROXY", "http://127.0.0.1:1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
    gListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (gListener < 0 || bind(gListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(gListener, 16) != 0 || getsockname(gListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        Fail("no listener on 127.0.0.1");
    gPort = ntohs(address.sin_port);
    std::thread(Serve).detach();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (StartOnce(), true);
    (void)started;
    {
        std::lock_guard<std::mutex> lock(gResponseMutex);
        gResponse.assign(reinterpret_cast<const char*>(data), size);
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(gPort) + "/file.bin";
    WWW* request = WWW::Create(url.c_str(), nullptr, -1, WWW::HeaderMap(), false, 0, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request->IsFinished())
    {
        if (std::chrono::steady_clock::now() > deadline)
            Fail("a request that never ends");
        URLConnection::ServicePendingConnections();
        KorvaWebStream::UpdateAllMainThread();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Everything a script may read of it.
    const uint8_t* bytes = request->GetData();
    const int length = request->GetSize();
    if (length < 0 || (length > 0 && bytes == nullptr))
        Fail("a body of a negative length or without its bytes");
    unsigned sum = 0;
    for (int i = 0; i < length; ++i)
        sum += bytes[i];
    (void)sum;
    // The first seed is a good answer: when it fetches nothing, the cases test nothing.
    static bool first = true;
    if (first && (request->GetError() != nullptr || length == 0))
        Fail("the first seed's answer was not fetched");
    first = false;
    (void)request->GetResponseHeaders();
    (void)request->GetProgress();
    request->Release();
    URLConnection::ServicePendingConnections();
    return 0;
}
