// A relay proxy's server registration on the transport kit, listening on 127.0.0.1 only.
//   136 from a server (int32 1): the proxy binds a relay port for it on 127.0.0.1, kept while the
//       server stays connected, and answers 136 with its version (int32) and that port (uint16);
//       port 0 when all of its relay ports are taken.
// Relaying clients' traffic (132 to 135) is not part of this peer: such messages are logged.
//   legacy-relay-proxy [--relay-ports N] [--password TEXT]   (N relay ports at most, default 8)
// Prints "PORT n", then "relay PORT for ADDRESS", "no relay for ADDRESS", "released PORT" and
// "unsupported ID from ADDRESS" lines.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "Platform/TransportKit/TransportPeer.h"
#include "tools/LegacyPeerLoop/PeerLoop.h"

using namespace TransportKit;

namespace
{
const int32_t kProxyVersion = 1;


class RelayProxy
{
public:
    explicit RelayProxy(int maxRelays) : m_MaxRelays(maxRelays) {}
    ~RelayProxy()
    {
        for (const auto& [server, relay] : m_Relays)
            close(relay.socket);
    }

    bool Start(uint16_t port, const std::string& password)
    {
        if (!m_Peer.Startup(256, port, "127.0.0.1"))
            return false;
        m_Peer.SetMaximumIncomingConnections(250);
        m_Peer.SetIncomingPassword(password);
        return true;
    }
    uint16_t Port() const { return m_Peer.GetInternalAddress().port; }

    void Step()
    {
        while (std::unique_ptr<Packet> packet = m_Peer.Receive())
            Handle(*packet);
    }

private:
    struct Relay
    {
        int socket = -1;
        uint16_t port = 0;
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
            case 136:
            {
                int32_t request = 0;
                if (!stream.ReadInt32(request) || request != 1)
                    return;
                const uint16_t port = Reserve(packet.systemAddress);
                BitStream reply;
                reply.WriteUInt8(136);
                reply.WriteInt32(kProxyVersion);
                reply.WriteUInt16(port);
                m_Peer.Send(reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
                if (port != 0)
                    std::printf("relay %u for %s\n", port, packet.systemAddress.ToString().c_str());
                else
                    std::printf("no relay for %s\n", packet.systemAddress.ToString().c_str());
                std::fflush(stdout);
                return;
            }
            case 132:
            case 133:
            case 134:
            case 135:
                std::printf("unsupported %u from %s\n", identifier, packet.systemAddress.ToString().c_str());
                std::fflush(stdout);
                return;
            case ID_DISCONNECTION_NOTIFICATION:
            case ID_CONNECTION_LOST:
                Release(packet.systemAddress);
                return;
            default:
                return;
        }
    }

    // The server's relay port (the same one when it asks again), 0 when none is free.
    uint16_t Reserve(const SystemAddress& server)
    {
        auto existing = m_Relays.find(server);
        if (existing != m_Relays.end())
            return existing->second.port;
        if (static_cast<int>(m_Relays.size()) >= m_MaxRelays)
            return 0;
        Relay relay;
        relay.socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in bound{};
        bound.sin_family = AF_INET;
        bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(bound);
        if (relay.socket < 0 || bind(relay.socket, reinterpret_cast<sockaddr*>(&bound), sizeof(bound)) != 0 ||
            getsockname(relay.socket, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        {
            std::fprintf(stderr, "legacy-relay-proxy: cannot bind a relay port: %s\n", std::strerror(errno));
            if (relay.socket >= 0)
                close(relay.socket);
            return 0;
        }
        relay.port = ntohs(bound.sin_port);
        m_Relays[server] = relay;
        return relay.port;
    }

    void Release(const SystemAddress& server)
    {
        auto it = m_Relays.find(server);
        if (it == m_Relays.end())
            return;
        std::printf("released %u\n", it->second.port);
        std::fflush(stdout);
        close(it->second.socket);
        m_Relays.erase(it);
    }

    TransportPeer m_Peer;
    int m_MaxRelays;
    std::map<SystemAddress, Relay, SystemAddressLess> m_Relays;
};
}  // namespace

int main(int argc, char** argv)
{
    int relays = 8;
    std::string password;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--relay-ports") == 0 && i + 1 < argc)
            relays = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--password") == 0 && i + 1 < argc)
            password = argv[++i];
        else
        {
            std::fprintf(stderr, "usage: legacy-relay-proxy [--relay-ports N] [--password TEXT]\n");
            return 2;
        }
    }
    RelayProxy proxy(relays < 0 ? 0 : relays);
    if (!proxy.Start(0, password))
    {
        std::fprintf(stderr, "legacy-relay-proxy: cannot listen on 127.0.0.1\n");
        return 1;
    }
    return LegacyPeerLoop::Run(proxy);
}
