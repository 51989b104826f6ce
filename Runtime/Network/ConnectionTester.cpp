/*
 * Runs one test at a time against the tester server and turns the outcome into a result number.
 * RunTest picks the NAT or public address test, opens the connection and returns at once; the rest
 * happens in Update, which the caller must go on calling. An accepted connection makes Update send
 * the request through RequestTest, and a verdict, a refusal or a lost connection ends the test
 * through Finish. m_State says which test runs, m_Result holds the last outcome, and
 * m_StartSeconds serves both the timeout and the wait after an error.
 */
#include "Runtime/Network/ConnectionTester.h"

#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkPing.h"

using namespace TransportKit;

namespace
{
// A failed test is not repeated within this time, and a running one gives up after it.
const uint64_t kRetestSeconds = 60;
const int kNatTypeResults[5] = {2, 7, 8, 5, 6};
}  // namespace

ConnectionTester::ConnectionTester(const SystemAddress& testerAddress)
    : m_Peer(std::make_unique<TransportPeer>()), m_Address(testerAddress)
{
}

// A result belongs to the tester that gave it, so a new address drops the result, the running test
// and the connection. Dropping an error also spares the new tester the wait that RunTest imposes
// after a failure.
void ConnectionTester::SetAddress(const SystemAddress& testerAddress)
{
    m_Address = testerAddress;
    m_Result = kTesterUndetermined;
    m_State = kIdle;
    m_Peer->Shutdown(200);
}

// Setting kIdle also ends the receive loop in Update, so packets queued behind a verdict are not
// handled. The peer goes down with the test, and RunTest starts it again when needed.
void ConnectionTester::Finish(int result)
{
    m_Result = result;
    m_State = kIdle;
    m_Peer->Shutdown(200);
}

int ConnectionTester::RunTest(NetworkManager& manager, bool forceNatTest)
{
    if (m_Result == kTesterError)
    {
        // If a test begun at second 100 failed, calls up to second 159 repeat the error and a call
        // at second 160 tries again.
        if (NowSeconds() < m_StartSeconds + kRetestSeconds)
            return kTesterError;
        m_StartSeconds = NowSeconds();
        m_Result = kTesterUndetermined;
    }
    else if (m_Result < kTesterUndetermined)
        return m_Result;
    // A call during a test must not restart it; Update ends the running one or lets it time out.
    if (m_State != kIdle)
        return kTesterUndetermined;
    if (!m_Peer->IsActive() && !m_Peer->Startup(2, 0))
    {
        manager.NetLog(0, "Failed to initialize network connection before NAT test.");
        m_StartSeconds = NowSeconds();
        m_Result = kTesterError;
        return kTesterError;
    }
    m_StartSeconds = NowSeconds();
    const std::string testerText = m_Address.ToString();
    if (!HavePublicAddress() || forceNatTest)
    {
        const bool connected = m_Peer->IsConnected(m_Address, false);
        if (!connected)
        {
            manager.NetLog(1, "Connecting to connection tester at %s", testerText.c_str());
            if (!m_Peer->Connect(m_Address.ToString(false), m_Address.port, std::string()))
            {
                manager.NetLog(0, "Failed to connect to connection tester during NAT test.");
                m_Result = kTesterError;
                return kTesterError;
            }
        }
        m_Result = kTesterUndetermined;
        m_State = kNatTest;
        // An existing connection sends no acceptance that would start the test.
        if (connected)
            RequestTest(manager);
        return kTesterUndetermined;
    }
    manager.NetLog(1, "Starting public address connection test.");
    // The tester has to reach a running server, so without one the test ends here with a result of
    // its own and no connection is made.
    if (!manager.IsServer())
    {
        Finish(kTesterPublicAddressNoServer);
        return m_Result;
    }
    if (!m_Peer->Connect(m_Address.ToString(false), m_Address.port, std::string()))
    {
        manager.NetLog(0, "Failed to connect the connection tester.");
        m_Result = kTesterError;
        return kTesterError;
    }
    m_Result = kTesterUndetermined;
    m_State = kPublicAddressTest;
    return kTesterUndetermined;
}

void ConnectionTester::RequestTest(NetworkManager& manager)
{
    BitStream request;
    if (m_State == kNatTest)
    {
        manager.NetLog(1, "Starting NAT connection test.");
        request.WriteUInt8(ID_NAT_TYPE_DETECTION_REQUEST);
        m_Peer->GetInternalAddress().Write(request);
    }
    else if (m_State == kPublicAddressTest)
    {
        // The tester is told the port of the manager's peer, not of m_Peer, since the game
        // server's port is the one that has to be reachable.
        request.WriteUInt8(253);
        request.WriteInt32(manager.GetLocalPort());
        manager.NetLog(1, "Connection Tester requesting test on external IP and port %d", manager.GetLocalPort());
    }
    else
        return;
    if (!m_Peer->Send(request, HIGH_PRIORITY, RELIABLE, 0, m_Address, false))
    {
        manager.NetLog(0, "Failed to send the test request to the connection tester.");
        Finish(kTesterError);
    }
}

void ConnectionTester::ReportConnected()
{
    // A connection reported when no public address test runs, for example after the timeout,
    // changes nothing.
    if (m_State == kPublicAddressTest)
        Finish(kTesterPublicAddressConnectable);
}

int ConnectionTester::Update(NetworkManager& manager)
{
    if (m_State != kIdle && NowSeconds() >= m_StartSeconds + kRetestSeconds)
    {
        // The error is this frame's answer only: the result goes on waiting, so the next call
        // starts the test again.
        manager.NetLog(0, "Timeout during connection test");
        // The peer stays up here, unlike in Finish, so RunTest may find the tester still connected
        // and send its request at once.
        m_State = kIdle;
        return kTesterError;
    }
    if (!m_Peer->IsActive() || m_State == kIdle)
        return m_Result;
    const std::string testerText = m_Address.ToString();
    while (m_State != kIdle)
    {
        std::unique_ptr<Packet> packet = m_Peer->Receive();
        if (packet == nullptr)
            break;
        // An empty packet gets -1, which matches no case and ends in the default branch.
        const int identifier = packet->data.empty() ? -1 : packet->data[0];
        switch (identifier)
        {
            case ID_CONNECTION_REQUEST_ACCEPTED:
                RequestTest(manager);
                break;
            case ID_ALREADY_CONNECTED:
                manager.NetLog(1, "Already connected to connection tester, attempting to trigger new test.");
                RequestTest(manager);
                break;
            case ID_CONNECTION_ATTEMPT_FAILED:
                manager.NetLog(1, "Failed to connect to connection tester at %s", testerText.c_str());
                Finish(kTesterError);
                break;
            case ID_NO_FREE_INCOMING_CONNECTIONS:
                manager.NetLog(0, "The connection tester is not accepting new connections, test finished.");
                Finish(kTesterError);
                break;
            case ID_DISCONNECTION_NOTIFICATION:
                manager.NetLog(1, "Disconnected from connection tester.");
                Finish(kTesterError);
                break;
            case ID_CONNECTION_LOST:
                manager.NetLog(0, "Lost connection to connection tester.");
                Finish(kTesterError);
                break;
            case ID_CONNECTION_BANNED:
                manager.NetLog(1, "The connection tester has banned this connection.");
                Finish(kTesterError);
                break;
            case ID_NAT_TYPE_DETECTION_RESULT:
            {
                // A message without a second byte gets -1 and is refused like code 5 or higher, so
                // the table is not read out of range.
                const int code = packet->data.size() >= 2 ? packet->data[1] : -1;
                if (code >= 0 && code < 5)
                    Finish(kNatTypeResults[code]);
                else
                {
                    manager.NetLog(0, "Connection Tester returned invalid NAT type.");
                    Finish(kTesterError);
                }
                break;
            }
            case 254:
                Finish(kTesterPublicAddressUnreachable);
                break;
            default:
                manager.NetLog(1, "Received invalid message type %d from connection tester at %s", identifier,
                               packet->systemAddress.ToString().c_str());
                break;
        }
    }
    return m_Result;
}
