#pragma once
// The run of a local legacy-networking peer: prints "PORT n" for the test that started it, then
// steps the peer every 2 ms until SIGTERM or SIGINT.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace LegacyPeerLoop
{
inline volatile std::sig_atomic_t gStop = 0;

// Peer: Port() and Step().
template <class Peer>
int Run(Peer& peer)
{
    std::signal(SIGTERM, [](int) { gStop = 1; });
    std::signal(SIGINT, [](int) { gStop = 1; });
    std::printf("PORT %u\n", static_cast<unsigned>(peer.Port()));
    std::fflush(stdout);
    while (!gStop)
    {
        peer.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}
}  // namespace LegacyPeerLoop
