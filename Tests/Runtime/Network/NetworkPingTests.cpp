/*
 * Checks address classification, ping timing and the local address lookup against answers from
 * outside the engine: Python's ipaddress module, the loopback interface and the operating system's
 * routing. Python's answers arrive as one line of text through popen, and an empty answer fails
 * the test instead of passing as agreement. Tests that depend on the machine skip themselves when
 * it grants no raw socket or has no route out.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Network/NetworkPing.h"

namespace
{
uint32_t Address(const char* text)
{
    in_addr parsed{};
    inet_pton(AF_INET, text, &parsed);
    return ntohl(parsed.s_addr);
}

// Whether Python's ipaddress puts the address in one of the non-public networks.
std::vector<bool> PythonPrivate(const std::vector<std::string>& addresses)
{
    // Each address is followed by a comma, so Python sees a tuple even when there is only one.
    std::string list;
    for (const std::string& address : addresses)
        list += "'" + address + "',";
    const std::string command =
        "python3 -c \"import ipaddress as i; nets=[i.ip_network(n) for n in "
        "('10.0.0.0/8','172.16.0.0/12','192.168.0.0/16','169.254.0.0/16','127.0.0.0/8','100.64.0.0/10')]; "
        "print(''.join('1' if any(i.ip_address(a) in n for n in nets) else '0' for a in (" + list + ")))\"";
    std::vector<bool> result;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[256] = {};
        if (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
        {
            // The answer is one digit per address, and reading stops at the newline. If Python
            // fails, the result stays empty and the caller's size check catches it.
            for (const char* c = buffer; *c == '0' || *c == '1'; ++c)
                result.push_back(*c == '1');
        }
        pclose(pipe);
    }
    return result;
}

// ICMP pings go out on a raw socket, which only root (or CAP_NET_RAW) may open.
bool CanOpenRawSocket()
{
    const int fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// Polls for at least five seconds, 500 waits of 10 ms. The final call to IsDone also counts a ping
// that finishes during the last wait.
bool WaitDone(PingRecord& record)
{
    for (int i = 0; i < 500 && !record.IsDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return record.IsDone();
}
}  // namespace

TEST(NetworkAddressTests, PublicAddressesAgreeWithPythonsNetworks)
{
    // The ends of each network and their neighbours outside.
    const std::vector<std::string> addresses = {
        "10.0.0.0",      "10.255.255.255", "9.255.255.255",  "11.0.0.0",       "172.16.0.0",    "172.31.255.255",
        "172.15.255.255", "172.32.0.0",    "192.168.0.0",    "192.168.255.255", "192.169.0.0",  "169.254.0.0",
        "169.254.255.255", "169.253.255.255", "127.0.0.1",   "127.1.2.3",      "127.255.255.255", "128.0.0.0",
        "100.64.0.0",    "100.127.255.255", "100.63.255.255", "100.128.0.0",   "8.8.8.8",       "203.0.113.5"};
    const std::vector<bool> expected = PythonPrivate(addresses);
    ASSERT_EQ(expected.size(), addresses.size()) << "python3 did not answer";
    for (size_t i = 0; i < addresses.size(); ++i)
        EXPECT_EQ(IsPublicIPv4(Address(addresses[i].c_str())), !expected[i]) << addresses[i];
}

TEST(NetworkPingTests, LoopbackAnswersAndSilenceEndsDone)
{
    if (!CanOpenRawSocket())
        GTEST_SKIP() << "ICMP pings need root (a raw socket), which this user is not";
    EXPECT_GE(MeasurePing("127.0.0.1"), 0);
    EXPECT_EQ(MeasurePing(""), -1);

    PingService service;
    PingRecord* loopback = new PingRecord("127.0.0.1");
    PingRecord* empty = new PingRecord("");
    service.Queue(*loopback);
    service.Queue(*empty);
    ASSERT_TRUE(WaitDone(*loopback));
    EXPECT_GE(loopback->GetTime(), 0);
    EXPECT_EQ(loopback->GetIP(), "127.0.0.1");
    // A ping that cannot be made still ends, without a time.
    ASSERT_TRUE(WaitDone(*empty));
    EXPECT_EQ(empty->GetTime(), -1);
    // The records are released only after both have reported done.
    loopback->Release();
    empty->Release();
}

TEST(NetworkAddressTests, TheLocalAddressIsTheOutgoingInterfacesAsTheRoutingTableSays)
{
    // Python asks the routing table the same way: a connected datagram socket's own address.
    std::string expected;
    // Connecting a datagram socket sends nothing; it only makes the system choose a route and a
    // source address. Python prints "none" when there is no route, which keeps that case (skipped)
    // apart from Python not running at all (failed).
    if (FILE* pipe = popen("python3 -c \"import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                           "try:\n s.connect(('203.0.113.9', 80)); print(s.getsockname()[0])\n"
                           "except OSError: print('none')\"",
                           "r"))
    {
        char buffer[64] = {};
        if (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
            expected = std::string(buffer, std::strcspn(buffer, "\n"));
        pclose(pipe);
    }
    ASSERT_FALSE(expected.empty()) << "python3 did not answer";
    if (expected == "none")
        GTEST_SKIP() << "this machine has no route out";
    EXPECT_EQ(GetLocalIP(), expected);
    EXPECT_NE(GetLocalIP(), "127.0.0.1");
}
