// A relay proxy on the transport kit, listening on 127.0.0.1 only.
//   136 from a server (int32 1): the proxy binds a relay port for it on 127.0.0.1, kept while the
//       server stays connected, and answers 136 with its version (int32) and that port (uint16);
//       port 0 when all of its relay ports are taken. The relay port names the server to clients.
//   132 from a client: int32 1, the server (48 bits: 127.0.0.1 or the proxy's address with the
//       relay port, or the server's own address), has-password bit [int32 count, bytes], NAT bit,
//       int32 protocol version. The client is bound to that server, which gets the relayed hello
//       135, the client's address, 131, int32 proxy version, int32 protocol version, then the
//       has-password bit [int32 count, bytes]: the server checks its own password.
//   133 from a bound client: the rest goes to its server as 135, the client's address, the rest.
//   134 from a server: a client address, then the rest, for a client bound to that server only:
//       sent as 135, the server as the client named it, the rest. A rest of 19 (the server closed
//       the client) or 23 (it refused the password) also unbinds the client.
// A client that leaves reaches its server as a relayed 19; a server that leaves takes its relay
// port and closes its clients' connections. Every message is relayed reliable and ordered.
//   legacy-relay-proxy [--relay-ports N] [--password TEXT]   (N relay ports at most, default 8)
// Prints "PORT n", then "relay PORT for ADDRESS" (followed by "proxy guid GUID", the proxy's own
// GUID as decimal text), "no relay for ADDRESS", "released PORT",
// "client ADDRESS for SERVER", "no server SERVER for ADDRESS", "left ADDRESS", "relayed N to
// server ADDRESS" / "to client ADDRESS" (each relayed message's identifier) and "refused ID
// from ADDRESS" lines.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cerrno>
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
            case 132:
                ClientHello(packet, stream);
                return;
            case 133:
                FromClient(packet);
                return;
            case 134:
                FromServer(packet, stream);
                return;
            case 136:
            {
                int32_t request = 0;
                if (!stream.ReadInt32(request) || request != 1 || m_Clients.count(packet.systemAddress) != 0)
                {
                    Refuse(136, packet.systemAddress);
                    return;
                }
                const uint16_t port = Reserve(packet.systemAddress);
                BitStream reply;
                reply.WriteUInt8(136);
                reply.WriteInt32(kProxyVersion);
                reply.WriteUInt16(port);
                m_Peer.Send(reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
                if (port != 0)
                {
                    std::printf("relay %u for %s\n", port, packet.systemAddress.ToString().c_str());
                    std::printf("proxy guid %s\n", m_Peer.GetMyGuid().ToString().c_str());
                }
                else
                    std::printf("no relay for %s\n", packet.systemAddress.ToString().c_str());
                std::fflush(stdout);
                return;
            }
            case ID_DISCONNECTION_NOTIFICATION:
            case ID_CONNECTION_LOST:
                Left(packet.systemAddress);
                return;
            default:
                return;
        }
    }

    struct Client
    {
        SystemAddress server;  // the server's connection to this proxy
        SystemAddress named;   // the server as the client named it
    };

    static void Say(const char* format, const std::string& a, const std::string& b = std::string())
    {
        std::printf(format, a.c_str(), b.c_str());
        std::printf("\n");
        std::fflush(stdout);
    }

    void Refuse(uint8_t identifier, const SystemAddress& from)
    {
        std::printf("refused %u from %s\n", identifier, from.ToString().c_str());
        std::fflush(stdout);
    }

    // The relayed message's identifier (after a time stamp when one leads), -1 when absent.
    static int RelayedIdentifier(const std::vector<uint8_t>& data, size_t start)
    {
        if (start < data.size() && data[start] == ID_TIMESTAMP)
            start += 9;
        return start < data.size() ? data[start] : -1;
    }

    // 135, the address, then data from start on.
    void Forward(const SystemAddress& target, const SystemAddress& about, const std::vector<uint8_t>& data, size_t start)
    {
        BitStream out;
        out.WriteUInt8(135);
        about.Write(out);
        out.WriteAlignedBytes(data.data() + start, data.size() - start);
        m_Peer.Send(out, HIGH_PRIORITY, RELIABLE_ORDERED, 0, target, false);
    }

    const SystemAddress* FindServer(const SystemAddress& named) const
    {
        const SystemAddress own = m_Peer.GetInternalAddress();
        for (const auto& [server, relay] : m_Relays)
        {
            if (server == named ||
                (named.port == relay.port && (named.binaryAddress == own.binaryAddress || named.binaryAddress == 0x7F000001u)))
                return &server;
        }
        return nullptr;
    }

    void ClientHello(Packet& packet, BitStream& stream)
    {
        const SystemAddress& from = packet.systemAddress;
        int32_t first = 0, version = 0;
        SystemAddress named;
        bool hasPassword = false, nat = false;
        std::string password;
        bool readable = stream.ReadInt32(first) && named.Read(stream) && stream.ReadBit(hasPassword);
        if (readable && hasPassword)
        {
            int32_t length = 0;
            readable = stream.ReadInt32(length) && length >= 0 && length <= 255 &&
                       static_cast<size_t>(length) * 8 <= stream.GetNumberOfUnreadBits();
            for (int32_t i = 0; readable && i < length; ++i)
            {
                uint8_t c = 0;
                stream.ReadUInt8(c);
                password.push_back(static_cast<char>(c));
            }
        }
        readable = readable && stream.ReadBit(nat) && stream.ReadInt32(version);
        if (!readable || first != 1 || m_Relays.count(from) != 0 || m_Clients.count(from) != 0)
        {
            Refuse(132, from);
            return;
        }
        const SystemAddress* server = FindServer(named);
        if (server == nullptr)
        {
            // Nobody to relay to: the client hears the connection close.
            Say("no server %s for %s", named.ToString(), from.ToString());
            m_Peer.CloseConnection(from, true);
            return;
        }
        m_Clients[from] = Client{*server, named};
        Say("client %s for %s", from.ToString(), server->ToString());
        BitStream hello;
        hello.WriteUInt8(135);
        from.Write(hello);
        hello.WriteUInt8(131);
        hello.WriteInt32(kProxyVersion);
        hello.WriteInt32(version);
        hello.WriteBit(hasPassword);
        if (hasPassword)
        {
            hello.WriteInt32(static_cast<int32_t>(password.size()));
            for (char c : password)
                hello.WriteUInt8(static_cast<uint8_t>(c));
        }
        m_Peer.Send(hello, HIGH_PRIORITY, RELIABLE_ORDERED, 0, *server, false);
    }

    void FromClient(Packet& packet)
    {
        auto client = m_Clients.find(packet.systemAddress);
        if (client == m_Clients.end() || packet.data.size() < 2)
        {
            Refuse(133, packet.systemAddress);
            return;
        }
        std::printf("relayed %d to server %s\n", RelayedIdentifier(packet.data, 1), client->second.server.ToString().c_str());
        std::fflush(stdout);
        Forward(client->second.server, packet.systemAddress, packet.data, 1);
    }

    void FromServer(Packet& packet, BitStream& stream)
    {
        SystemAddress target;
        auto client = target.Read(stream) ? m_Clients.find(target) : m_Clients.end();
        // A server speaks only to its own clients.
        if (client == m_Clients.end() || client->second.server != packet.systemAddress || packet.data.size() < 8)
        {
            Refuse(134, packet.systemAddress);
            return;
        }
        const int relayed = RelayedIdentifier(packet.data, 7);
        std::printf("relayed %d to client %s\n", relayed, target.ToString().c_str());
        std::fflush(stdout);
        Forward(target, client->second.named, packet.data, 7);
        if (relayed == ID_DISCONNECTION_NOTIFICATION || relayed == ID_INVALID_PASSWORD)
        {
            m_Clients.erase(client);
            Say("left %s", target.ToString());
        }
    }

    void Left(const SystemAddress& who)
    {
        auto client = m_Clients.find(who);
        if (client != m_Clients.end())
        {
            const std::vector<uint8_t> notice{ID_DISCONNECTION_NOTIFICATION};
            Forward(client->second.server, who, notice, 0);
            m_Clients.erase(client);
            Say("left %s", who.ToString());
            return;
        }
        if (m_Relays.count(who) == 0)
            return;
        for (auto it = m_Clients.begin(); it != m_Clients.end();)
        {
            if (it->second.server == who)
            {
                m_Peer.CloseConnection(it->first, true);
                Say("left %s", it->first.ToString());
                it = m_Clients.erase(it);
            }
            else
                ++it;
        }
        Release(who);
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
    std::map<SystemAddress, Client, SystemAddressLess> m_Clients;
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
