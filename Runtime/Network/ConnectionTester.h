#pragma once
// Asks a connection tester server, on a transport peer of its own, which kind of NAT this device
// is behind, or whether the tester can connect to this server's public address. Results are the
// values of ConnectionTesterStatus.
#include <cstdint>
#include <memory>

#include "Platform/TransportKit/TransportPeer.h"

class NetworkManager;

enum ConnectionTesterResult
{
    kTesterError = -2,
    kTesterUndetermined = -1,
    kTesterPublicAddressConnectable = 2,
    kTesterPublicAddressUnreachable = 3,
    kTesterPublicAddressNoServer = 4,
};

class ConnectionTester
{
public:
    explicit ConnectionTester(const TransportKit::SystemAddress& testerAddress);

    void SetAddress(const TransportKit::SystemAddress& testerAddress);
    const TransportKit::SystemAddress& GetAddress() const { return m_Address; }
    // Starts a test unless one runs or an error is younger than a minute; the current result.
    int RunTest(NetworkManager& manager, bool forceNatTest);
    // Takes the tester's answers; the current result.
    int Update(NetworkManager& manager);
    // The tester connected to the manager's own peer: its public address accepts connections.
    void ReportConnected();
    TransportKit::TransportPeer& GetPeer() { return *m_Peer; }

private:
    enum State
    {
        kIdle = 0,
        kNatTest = 1,
        kPublicAddressTest = 2,
    };
    void RequestTest(NetworkManager& manager);
    void Finish(int result);
    uint64_t NowSeconds() const { return m_Peer->GetTime() / 1000; }

    int m_Result = kTesterUndetermined;
    int m_State = kIdle;
    std::unique_ptr<TransportKit::TransportPeer> m_Peer;
    TransportKit::SystemAddress m_Address;
    uint64_t m_StartSeconds = 0;
};
