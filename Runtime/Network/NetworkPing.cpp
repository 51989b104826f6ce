/*
 * Measures ICMP round trips on a worker thread and reports on the device's own IPv4 addresses.
 * Queue takes a reference to a record and starts the thread when none is running; Run pops records
 * in order, calls MeasurePing with the service lock released, stores the outcome with Finish and
 * drops the reference. The record has its own lock, so its readers do not wait for a measurement
 * in progress. The address functions use no thread and rest on socket calls and the interface
 * list.
 */
#include "Runtime/Network/NetworkPing.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "Platform/TransportKit/TransportPeer.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Utilities/Log.h"

std::string PingRecord::GetIP()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_IP;
}

int PingRecord::GetTime()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Time;
}

bool PingRecord::IsDone()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Done;
}

void PingRecord::Retain()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    ++m_References;
}

void PingRecord::Release()
{
    // The count changes under the lock, but the delete waits until the guard is gone: the mutex is
    // a member of the record and must not be destroyed while held.
    bool last = false;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        last = --m_References == 0;
    }
    if (last)
        delete this;
}

void PingRecord::Finish(int timeMs)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // Time and flag change under one lock, so a reader that has seen IsDone return true gets the
    // final time from GetTime.
    m_Time = timeMs;
    m_Done = true;
}

PingService::~PingService()
{
    // The thread must be joined first: the queue is then walked without the lock, giving back the
    // references Queue took for records not yet measured.
    Stop();
    for (PingRecord* record : m_Queue)
        record->Release();
}

void PingService::Queue(PingRecord& record)
{
    // The reference is taken before the worker can see the record, since it may measure and
    // release it at once.
    record.Retain();
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Queue.push_back(&record);
    // Not joinable means not yet started or already joined by Stop, so queueing after Stop starts
    // a new thread, which also takes up the records left behind.
    if (!m_Thread.joinable())
    {
        m_Quit = false;
        m_Thread = std::thread([this] { Run(); });
    }
    m_Wake.notify_one();
}

void PingService::Stop()
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // Set under the lock so that the change cannot slip between the worker's test of the
        // condition and its sleep.
        m_Quit = true;
    }
    m_Wake.notify_one();
    if (m_Thread.joinable())
        m_Thread.join();
}

void PingService::Run()
{
    for (;;)
    {
        PingRecord* record = nullptr;
        {
            std::unique_lock<std::mutex> hold(m_Lock);
            // The condition covers spurious wakeups and a notify sent before the wait began. Quit
            // is tested ahead of the queue, so a stop leaves the remaining records unmeasured.
            m_Wake.wait(hold, [this] { return m_Quit || !m_Queue.empty(); });
            if (m_Quit)
                return;
            record = m_Queue.front();
            m_Queue.pop_front();
        }
        // A ping that cannot be made still ends: done, with time -1.
        record->Finish(MeasurePing(record->GetIP()));
        record->Release();
    }
}

namespace
{
// Adds big-endian 16-bit words, folds the carries back in and inverts. Words 0xFFFF and 0x0002 add
// up to 0x10001, fold to 0x0002 and give 0xFFFD.
uint16_t InternetChecksum(const uint8_t* data, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
        sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (length % 2 != 0)
        sum += static_cast<uint32_t>(data[length - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

std::atomic<uint16_t> gNextIdentifier{static_cast<uint16_t>(getpid())};
}  // namespace

int MeasurePing(const std::string& ip)
{
    if (ip.empty())
    {
        LogString("No IP present in PingTime structure.");
        return -1;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (inet_pton(AF_INET, ip.c_str(), &target.sin_addr) != 1)
    {
        TransportKit::SystemAddress resolved;
        if (!resolved.FromString(ip))
        {
            ErrorString("Ping: Error during connect");
            return -1;
        }
        target.sin_addr.s_addr = htonl(resolved.binaryAddress);
    }
    // ICMP datagram sockets are refused on this system: a raw socket, matching replies by identifier.
    const int fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0)
    {
        ErrorString("Ping: Error creating socket");
        return -1;
    }
    timeval timeout{1, 0};
    if (setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
    {
        ErrorString("Ping: Error setting socket options");
        close(fd);
        return -1;
    }
    const uint16_t identifier = gNextIdentifier.fetch_add(1);
    // Eight header bytes, 55 of filler and a final zero. The checksum bytes 2 and 3 must still be
    // zero while the sum is taken and are filled in afterwards.
    uint8_t request[64] = {};
    request[0] = ICMP_ECHO;
    request[4] = static_cast<uint8_t>(identifier >> 8);
    request[5] = static_cast<uint8_t>(identifier);
    std::memset(request + 8, 'X', 55);
    const uint16_t checksum = InternetChecksum(request, sizeof(request));
    request[2] = static_cast<uint8_t>(checksum >> 8);
    request[3] = static_cast<uint8_t>(checksum);
    const uint64_t sent = TransportKit::MonotonicMilliseconds();
    if (sendto(fd, request, sizeof(request), 0, reinterpret_cast<sockaddr*>(&target), sizeof(target)) != static_cast<ssize_t>(sizeof(request)))
    {
        ErrorString("Ping: Error sending ICMP packet");
        close(fd);
        return -1;
    }
    int result = -1;
    for (;;)
    {
        const uint64_t waited = TransportKit::MonotonicMilliseconds() - sent;
        if (waited >= 1000)
        {
            ErrorString("Ping: Error receiving ICMP packet response. Possibly a timeout.");
            break;
        }
        // The timeout shrinks to what is left of the second, or unrelated ICMP traffic could
        // prolong the wait: after 300 ms it is 700000 microseconds.
        timeval left{0, static_cast<suseconds_t>((1000 - waited) * 1000)};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &left, sizeof(left));
        uint8_t reply[1500];
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        const ssize_t got = recvfrom(fd, reply, sizeof(reply), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got <= 0)
        {
            ErrorString("Ping: Error receiving ICMP packet response. Possibly a timeout.");
            break;
        }
        // A raw socket sees every ICMP message with its IP header: only our echo's reply counts.
        const size_t header = static_cast<size_t>(reply[0] & 0x0F) * 4;
        // The header length counts 32-bit words: 5 means 20 bytes, so a reply needs at least 28.
        // That length test must come before the ICMP bytes are indexed.
        if (from.sin_addr.s_addr != target.sin_addr.s_addr || static_cast<size_t>(got) < header + 8 || reply[header] != ICMP_ECHOREPLY ||
            reply[header + 4] != request[4] || reply[header + 5] != request[5])
            continue;
        result = static_cast<int>(TransportKit::MonotonicMilliseconds() - sent);
        break;
    }
    if (close(fd) != 0)
        ErrorString("Ping: Error closing socket");
    return result;
}

bool IsPublicIPv4(uint32_t address)
{
    struct Network
    {
        uint32_t base;
        int bits;
    };
    const Network privateNetworks[] = {
        {0x0A000000u, 8}, {0xAC100000u, 12}, {0xC0A80000u, 16}, {0xA9FE0000u, 16}, {0x7F000000u, 8}, {0x64400000u, 10},
    };
    for (const Network& network : privateNetworks)
    {
        const uint32_t mask = ~0u << (32 - network.bits);
        if ((address & mask) == network.base)
            return false;
    }
    return true;
}

namespace
{
// Any routable address will do: connecting a datagram socket only asks the routing table which
// interface would carry the traffic, and sends nothing. This one is reserved for documentation.
const char* const kRouteProbeAddress = "198.51.100.1";

std::string FirstInterfaceAddress()
{
    const std::vector<std::string> addresses = GetInterfaceAddresses();
    return addresses.empty() ? std::string("0.0.0.0") : addresses.front();
}
}  // namespace

std::string GetLocalIP()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        ErrorString(std::string("GetLocalIP: Error setting socket: ") + std::strerror(errno));
        return "0.0.0.0";
    }
    sockaddr_in probe{};
    probe.sin_family = AF_INET;
    probe.sin_port = htons(80);
    inet_pton(AF_INET, kRouteProbeAddress, &probe.sin_addr);
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    std::string result;
    // Connecting makes the kernel choose a source address, which getsockname then reads. A failure
    // is logged and leaves the result empty, which selects the interface list below.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&probe), sizeof(probe)) != 0)
        LogString(std::string("GetLocalIP: Error during connect: ") + std::strerror(errno));
    else if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        LogString(std::string("GetLocalIP: Error using getsockname: ") + std::strerror(errno));
    else
    {
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &local.sin_addr, text, sizeof(text)) != nullptr)
            result = text;
    }
    close(fd);
    return result.empty() ? FirstInterfaceAddress() : result;
}

bool HavePublicAddress()
{
    const std::vector<std::string> addresses = GetInterfaceAddresses();
    TransportKit::SystemAddress last;
    // The emptiness test must come first, as back() needs an element. An address that does not
    // parse counts as not public.
    return !addresses.empty() && last.FromString(addresses.back()) && IsPublicIPv4(last.binaryAddress);
}
