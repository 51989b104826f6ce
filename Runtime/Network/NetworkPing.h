#pragma once
// ICMP echo measurements on a worker thread, one at a time, and the address tests of the
// networking layer.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// Shared by a script's Ping object and the ping thread; every field is guarded by the lock.
class PingRecord
{
public:
    explicit PingRecord(const std::string& ip) : m_IP(ip) {}

    std::string GetIP();
    int GetTime();
    bool IsDone();
    void Retain();
    // Frees the record when the last reference goes.
    void Release();
    void Finish(int timeMs);

private:
    ~PingRecord() = default;

    std::mutex m_Lock;
    std::string m_IP;
    int m_Time = -1;
    bool m_Done = false;
    int m_References = 1;
};

// Queues records and measures them in order on one thread.
class PingService
{
public:
    PingService() = default;
    ~PingService();
    // Takes a reference to the record.
    void Queue(PingRecord& record);
    // Asks the thread to stop after the current measurement and waits for it.
    void Stop();

private:
    void Run();

    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::deque<PingRecord*> m_Queue;
    std::thread m_Thread;
    bool m_Quit = false;
};

// One echo to the address: the round trip in milliseconds, or -1 with the reason logged when no
// matching reply came within a second (or the address or the socket failed).
int MeasurePing(const std::string& ip);

// False for the private and loopback networks 10/8, 172.16/12, 192.168/16, 169.254/16, 127/8 and
// the shared address space 100.64/10 (address in host order).
bool IsPublicIPv4(uint32_t address);
// IsPublicIPv4 of the last interface address; false when there is none.
bool HavePublicAddress();
// This device's IPv4 address on the interface its outgoing traffic takes, as dotted text: the
// first interface address when there is no route out, "0.0.0.0" when there is none either.
std::string GetLocalIP();
