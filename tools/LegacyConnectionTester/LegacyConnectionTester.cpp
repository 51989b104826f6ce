// A connection tester on the transport kit, listening on 127.0.0.1 only.
//   107 NAT type request (the requester's bound address, 48 bits): answered by 108 and a code.
//       0 when the requester is seen from the address it bound (no translation). Otherwise an
//       unconnected ping goes to the seen address from a second socket on another port: a pong
//       within a second gives 2 (the mapping takes other ports of a host it talked to), none 3
//       (only the port it talked to). One host address cannot tell a full cone (1) from 2, nor a
//       symmetric mapping (4) from 3, so those codes are never answered.
//   253 reachability request (int32 port): the tester connects to the requester's address at that
//       port; accepted, it closes the connection again; refused or unanswered, it sends 254.
//   legacy-connection-tester [--reply-nat-type N]   (N is answered to every 107, whatever the
//                                                    test would find: for clients' tests)
// Prints "PORT n", then one line per answer ("nat CODE for ADDRESS", "reachable ADDRESS",
// "unreachable ADDRESS").
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Platform/TransportKit/TransportPeer.h"
#include "tools/LegacyPeerLoop/PeerLoop.h"

using namespace TransportKit;

namespace
{
const uint64_t kProbeWaitMs = 1000;
const uint8_t kPingFrame = 3;
const uint8_t kPongFrame = 4;

class ConnectionTester
{
public:
    explicit ConnectionTester(int forcedNatType) : m_ForcedNatType(forcedNatType) {}
    ~ConnectionTester()
    {
        if (m_Probe >= 0)
            close(m_Probe);
    }

    bool Start(uint16_t port)
    {
        if (!m_Peer.Startup(256, port, "127.0.0.1"))
            return false;
        m_Peer.SetMaximumIncomingConnections(250);
        m_Probe = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in bound{};
        bound.sin_family = AF_INET;
        bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_Probe < 0 || bind(m_Probe, reinterpret_cast<sockaddr*>(&bound), sizeof(bound)) != 0 ||
            fcntl(m_Probe, F_SETFL, O_NONBLOCK) != 0)
            return false;
        return true;
    }
    uint16_t Port() const { return m_Peer.GetInternalAddress().port; }

    void Step()
    {
        while (std::unique_ptr<Packet> packet = m_Peer.Receive())
            Handle(*packet);
        ReadProbeReplies();
        const uint64_t now = m_Peer.GetTime();
        for (auto it = m_Probes.begin(); it != m_Probes.end();)
        {
            if (now - it->second.sentAt < kProbeWaitMs)
            {
                ++it;
                continue;
            }
            Answer(it->second.requester, 3);
            it = m_Probes.erase(it);
        }
    }

private:
    struct Probe
    {
        SystemAddress requester;  // the connection the answer goes to
        uint64_t sentAt = 0;
    };

    void Handle(Packet& packet)
    {
        if (packet.data.empty())
            return;
        BitStream stream(packet.data.data(), packet.data.size());
        uint8_t identifier = 0;
        stream.ReadUInt8(identifier);
        switch (identifier)
        {
            case ID_NAT_TYPE_DETECTION_REQUEST:
            {
                SystemAddress bound;
                if (!bound.Read(stream))
                    return;
                if (m_ForcedNatType >= 0)
                    Answer(packet.systemAddress, m_ForcedNatType);
                else if (bound == packet.systemAddress)
                    Answer(packet.systemAddress, 0);
                else
                    SendProbe(packet.systemAddress);
                return;
            }
            case 253:
            {
                int32_t port = 0;
                if (!stream.ReadInt32(port) || port <= 0 || port > 65535)
                    return;
                SystemAddress target = packet.systemAddress;
                target.port = static_cast<uint16_t>(port);
                if (!m_Peer.Connect(target.ToString(false), target.port, std::string()))
                {
                    Unreachable(packet.systemAddress, target);
                    return;
                }
                m_Reachability[target] = packet.systemAddress;
                return;
            }
            case ID_CONNECTION_REQUEST_ACCEPTED:
            case ID_ALREADY_CONNECTED:
            {
                auto it = m_Reachability.find(packet.systemAddress);
                if (it == m_Reachability.end())
                    return;
                std::printf("reachable %s\n", packet.systemAddress.ToString().c_str());
                std::fflush(stdout);
                m_Reachability.erase(it);
                m_Peer.CloseConnection(packet.systemAddress, true);
                return;
            }
            case ID_CONNECTION_ATTEMPT_FAILED:
            case ID_NO_FREE_INCOMING_CONNECTIONS:
            case ID_INVALID_PASSWORD:
            case ID_CONNECTION_BANNED:
            {
                auto it = m_Reachability.find(packet.systemAddress);
                if (it == m_Reachability.end())
                    return;
                Unreachable(it->second, packet.systemAddress);
                m_Reachability.erase(it);
                return;
            }
            case ID_DISCONNECTION_NOTIFICATION:
            case ID_CONNECTION_LOST:
                m_Probes.erase(packet.systemAddress);
                return;
            default:
                return;
        }
    }

    void Answer(const SystemAddress& requester, int code)
    {
        BitStream reply;
        reply.WriteUInt8(ID_NAT_TYPE_DETECTION_RESULT);
        reply.WriteUInt8(static_cast<uint8_t>(code));
        m_Peer.Send(reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, requester, false);
        std::printf("nat %d for %s\n", code, requester.ToString().c_str());
        std::fflush(stdout);
    }

    void Unreachable(const SystemAddress& requester, const SystemAddress& target)
    {
        BitStream reply;
        reply.WriteUInt8(254);
        m_Peer.Send(reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, requester, false);
        std::printf("unreachable %s\n", target.ToString().c_str());
        std::fflush(stdout);
    }

    void SendProbe(const SystemAddress& seen)
    {
        BitStream ping;
        ping.WriteUInt8(kPingFrame);
        ping.WriteUInt64(m_Peer.GetTime());
        ping.WriteUInt64(m_Peer.GetMyGuid().value);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(seen.binaryAddress);
        to.sin_port = htons(seen.port);
        if (sendto(m_Probe, ping.GetData(), ping.GetNumberOfBytesUsed(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to)) < 0)
        {
            Answer(seen, 3);
            return;
        }
        m_Probes[seen] = Probe{seen, m_Peer.GetTime()};
    }

    void ReadProbeReplies()
    {
        uint8_t buffer[64];
        sockaddr_in from{};
        socklen_t length = sizeof(from);
        ssize_t got;
        while ((got = recvfrom(m_Probe, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length)) > 0)
        {
            SystemAddress sender;
            sender.binaryAddress = ntohl(from.sin_addr.s_addr);
            sender.port = ntohs(from.sin_port);
            length = sizeof(from);
            auto it = m_Probes.find(sender);
            if (buffer[0] != kPongFrame || it == m_Probes.end())
                continue;
            Answer(it->second.requester, 2);
            m_Probes.erase(it);
        }
    }


    TransportPeer m_Peer;
    int m_ForcedNatType;
    int m_Probe = -1;
    std::map<SystemAddress, Probe, SystemAddressLess> m_Probes;                    // by the address probed
    std::map<SystemAddress, SystemAddress, SystemAddressLess> m_Reachability;      // target -> requester
};
}  // namespace

int main(int argc, char** argv)
{
    int forced = -1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--reply-nat-type") == 0 && i + 1 < argc)
            forced = std::atoi(argv[++i]) & 0xFF;
        else
        {
            std::fprintf(stderr, "usage: legacy-connection-tester [--reply-nat-type N]\n");
            return 2;
        }
    }
    ConnectionTester tester(forced);
    if (!tester.Start(0))
    {
        std::fprintf(stderr, "legacy-connection-tester: cannot listen on 127.0.0.1\n");
        return 1;
    }
    return LegacyPeerLoop::Run(tester);
}
