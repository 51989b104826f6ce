// A punch-through facilitator on the transport kit, listening on 127.0.0.1 only. Servers and
// clients stay connected to it; a client's open request (64, the target's GUID) is answered by
// 69 with that GUID when no connected system has it, else both sides get 65 with the other's GUID
// and address as seen here (the asking side with the initiator bit), after which they punch
// (Platform/TransportKit/NatPunchthroughClient.h).
//   legacy-nat-facilitator        prints "PORT n", then "punch GUID ADDRESS -> GUID ADDRESS",
//                                 "not connected GUID", "connected ADDRESS" and "left ADDRESS" lines
#include <cstdio>
#include <map>
#include <string>

#include "Platform/TransportKit/TransportPeer.h"
#include "tools/LegacyPeerLoop/PeerLoop.h"

using namespace TransportKit;

namespace
{

class Facilitator
{
public:
    bool Start()
    {
        if (!m_Peer.Startup(256, 0, "127.0.0.1"))
            return false;
        m_Peer.SetMaximumIncomingConnections(250);
        return true;
    }
    uint16_t Port() const { return m_Peer.GetInternalAddress().port; }

    void Step()
    {
        while (std::unique_ptr<Packet> packet = m_Peer.Receive())
            Handle(*packet);
    }

private:
    void Handle(Packet& packet)
    {
        if (packet.data.empty())
            return;
        switch (packet.data[0])
        {
            case ID_NEW_INCOMING_CONNECTION:
                m_Systems[packet.guid.value] = packet.systemAddress;
                std::printf("connected %s\n", packet.systemAddress.ToString().c_str());
                std::fflush(stdout);
                return;
            case ID_DISCONNECTION_NOTIFICATION:
            case ID_CONNECTION_LOST:
                std::printf("left %s\n", packet.systemAddress.ToString().c_str());
                std::fflush(stdout);
                for (auto it = m_Systems.begin(); it != m_Systems.end(); ++it)
                {
                    if (it->second == packet.systemAddress)
                    {
                        m_Systems.erase(it);
                        break;
                    }
                }
                return;
            case ID_NAT_PUNCHTHROUGH_REQUEST:
            {
                BitStream stream(packet.data.data(), packet.data.size());
                stream.IgnoreBits(8);
                Guid target;
                if (!stream.ReadUInt64(target.value))
                    return;
                auto found = m_Systems.find(target.value);
                if (found == m_Systems.end() || found->second == packet.systemAddress)
                {
                    BitStream reply;
                    reply.WriteUInt8(ID_NAT_TARGET_NOT_CONNECTED);
                    reply.WriteUInt64(target.value);
                    m_Peer.Send(reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
                    std::printf("not connected %s\n", target.ToString().c_str());
                    std::fflush(stdout);
                    return;
                }
                SendConnectAt(packet.systemAddress, target, found->second, true);
                SendConnectAt(found->second, packet.guid, packet.systemAddress, false);
                std::printf("punch %s %s -> %s %s\n", packet.guid.ToString().c_str(), packet.systemAddress.ToString().c_str(),
                            target.ToString().c_str(), found->second.ToString().c_str());
                std::fflush(stdout);
                return;
            }
            default:
                return;
        }
    }

    void SendConnectAt(const SystemAddress& to, const Guid& other, const SystemAddress& otherAddress, bool initiator)
    {
        BitStream message;
        message.WriteUInt8(ID_NAT_CONNECT_AT);
        message.WriteUInt64(other.value);
        otherAddress.Write(message);
        message.WriteBit(initiator);
        m_Peer.Send(message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false);
    }

    TransportPeer m_Peer;
    std::map<uint64_t, SystemAddress> m_Systems;  // connected systems by GUID
};
}  // namespace

int main(int argc, char**)
{
    if (argc > 1)
    {
        std::fprintf(stderr, "usage: legacy-nat-facilitator\n");
        return 2;
    }
    Facilitator facilitator;
    if (!facilitator.Start())
    {
        std::fprintf(stderr, "legacy-nat-facilitator: cannot listen on 127.0.0.1\n");
        return 1;
    }
    return LegacyPeerLoop::Run(facilitator);
}
