#pragma once
// A UDP peer: connections with a password and an incoming limit, reliable ordered delivery on 32
// ordering channels (acks, resends, fragments), sequenced unreliable sends, pings, GUIDs, calls by
// name. Poll driven: Receive does the socket work (reads, acks, resends, connect tries, time-outs)
// on the calling thread, so nothing runs behind the caller's back.
//
// Datagrams (first byte the frame kind; integers big-endian):
//   1 open request   GUID(64) password length(8) password bytes
//   2 open reply     result(8: 14 accepted, 16 already connected, 18 full, 23 bad password)
//                    GUID(64) the requester's address as seen (48, complemented octets)
//   3 ping           time(64) GUID(64)              4 pong     echoed time(64) GUID(64)
//   5 data           sequence(32) reliability(8) channel(8) order index(32)
//                    fragment count(16) fragment index(16) fragment id(16) length(16) bytes
//   6 ack            sequence(32)
//   7 connected ping time(64)                        8 connected pong  echoed time(64) own time(64)
//   9 disconnect
//  10 session key     key length(16) the session key under the server's public key
//  12 sealed          a datagram of kinds 5 to 9 or 11 (key accepted), sealed (SecureChannel.h)
// A server with security on appends its public key to an accepting open reply: key length(16)
// and the key (DER). The client then sends 10 until the server's sealed 11 arrives, and the
// connection is reported accepted only then; from then on both sides take sealed frames only.
// A message starting with the timestamp marker (27) has its 64-bit time moved into the
// receiver's clock on arrival. A send of SYSTEM_PRIORITY leaves at once; the others are queued
// and leave at the next Receive (or ahead of a disconnection), HIGH before MEDIUM before LOW.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/TransportKit/Address.h"
#include "Platform/TransportKit/BitStream.h"
#include "Platform/TransportKit/MessageIdentifiers.h"
#include "Platform/TransportKit/SecureChannel.h"

namespace TransportKit
{
struct Packet
{
    SystemAddress systemAddress;
    Guid guid;
    std::vector<uint8_t> data;
    size_t length() const { return data.size(); }
};

// What a registered call receives.
struct RPCParameters
{
    const uint8_t* input = nullptr;
    size_t numberOfBitsOfData = 0;
    SystemAddress sender;
    uint64_t remoteTimestamp = 0;  // 0 when the call carried none
    const char* functionName = "";
};
using RPCHandler = std::function<void(RPCParameters&)>;
using Clock = std::function<uint64_t()>;

// Milliseconds of the system's monotonic clock (shared by the processes of one machine).
uint64_t MonotonicMilliseconds();

class TransportPeer
{
public:
    TransportPeer();
    ~TransportPeer();
    TransportPeer(const TransportPeer&) = delete;
    TransportPeer& operator=(const TransportPeer&) = delete;

    // Replaces the millisecond clock (tests); null restores the monotonic one.
    void SetClock(Clock clock);
    uint64_t GetTime() const;

    // Binds a UDP socket on the host (empty: every interface) and port (0: the system picks).
    bool Startup(int maxConnections, uint16_t port, const std::string& bindHost = std::string());
    // Security for the connections this peer accepts from now on (a new RSA key pair); only
    // while inactive. False when inactive is not the case or the keys cannot be made.
    bool InitializeSecurity();
    void DisableSecurity() { m_Keys.reset(); }
    bool IsSecurityOn() const { return m_Keys != nullptr; }

    // Tells every connected system that this one leaves, then closes the socket.
    void Shutdown(unsigned blockDurationMs);
    bool IsActive() const { return m_Socket >= 0; }

    // Starts connecting; the outcome arrives as a packet (14, 15, 16, 18, 23). False for a host
    // that does not resolve, an inactive peer or a full connection table.
    bool Connect(const std::string& host, uint16_t port, const std::string& password, int attempts = 12,
                 unsigned intervalMs = 500);
    void CloseConnection(const SystemAddress& target, bool sendNotification);
    // includeInProgress: an outgoing attempt still running counts.
    bool IsConnected(const SystemAddress& target, bool includeInProgress) const;
    int NumberOfConnections() const;

    void SetMaximumIncomingConnections(int count) { m_MaxIncoming = count; }
    int GetMaximumIncomingConnections() const { return m_MaxIncoming; }
    void SetIncomingPassword(const std::string& password) { m_Password = password.substr(0, 255); }
    const std::string& GetIncomingPassword() const { return m_Password; }
    // A system silent for this long is lost (20).
    void SetTimeoutTime(unsigned ms) { m_TimeoutMs = ms; }

    // Unconnected ping; the pong (28) arrives as a packet: identifier, then the echoed time.
    bool Ping(const std::string& host, uint16_t port);
    // Round-trip time of the last connected ping, -1 when unknown.
    int GetLastPing(const SystemAddress& target) const;

    Guid GetMyGuid() const { return m_Guid; }
    Guid GetGuidFromSystemAddress(const SystemAddress& target) const;
    // The bound address (127.0.0.1 when bound to every interface).
    SystemAddress GetInternalAddress() const;
    // This peer as the first connected system saw it; the internal address before that.
    SystemAddress GetExternalAddress() const;

    bool Send(const uint8_t* data, size_t length, PacketPriority priority, PacketReliability reliability, int channel,
              const SystemAddress& target, bool broadcast);
    bool Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, int channel,
              const SystemAddress& target, bool broadcast)
    {
        return Send(stream.GetData(), stream.GetNumberOfBytesUsed(), priority, reliability, channel, target, broadcast);
    }
    // The next received packet, or null; does the pending socket work first.
    std::unique_ptr<Packet> Receive();

    // Calls by name. The call packet: [27 time(64)] 11, name (string coder, 256), bit count(32),
    // the bits byte aligned; an envelope (133, or 134 and an address) may precede it.
    void RegisterAsRemoteProcedureCall(const std::string& name, RPCHandler handler);
    void UnregisterAsRemoteProcedureCall(const std::string& name);
    static void WriteRPCPacket(BitStream& out, const std::string& name, const uint8_t* bits, size_t bitCount,
                               const uint64_t* timestamp);
    bool RPC(const std::string& name, const uint8_t* bits, size_t bitCount, PacketPriority priority, PacketReliability reliability,
             int channel, const SystemAddress& target, bool broadcast, const uint64_t* timestamp, int envelopeType = 0,
             const SystemAddress& envelopeAddress = kUnassignedSystemAddress);
    // Runs the registered handler of a received call packet; an empty result or the error's text.
    std::string HandleRPCPacket(const uint8_t* data, size_t length, const SystemAddress& sender);

private:
    struct Pending
    {
        std::vector<uint8_t> datagram;
        uint64_t lastSent = 0;
    };
    struct Fragments
    {
        uint16_t count = 0;
        size_t received = 0;
        size_t bytes = 0;
        std::vector<std::vector<uint8_t>> parts;
        std::vector<bool> have;
    };
    struct Connection
    {
        SystemAddress address;
        Guid guid;
        bool connected = false;  // false while an outgoing attempt runs
        bool outgoing = false;
        std::string password;
        int attemptsLeft = 0;
        unsigned intervalMs = 500;
        uint64_t lastAttempt = 0;
        uint64_t lastHeard = 0;
        uint64_t lastPingSent = 0;
        int lastPing = -1;
        int64_t clockOffset = 0;
        uint32_t nextSequence = 0;
        std::map<uint32_t, Pending> unacked;
        uint32_t contiguousReceived = 0;  // every sequence below this one arrived
        std::set<uint32_t> receivedAhead;
        uint32_t nextOrderOut[kOrderingChannels] = {};
        uint32_t nextOrderIn[kOrderingChannels] = {};
        std::map<uint32_t, std::vector<uint8_t>> heldOrdered[kOrderingChannels];
        uint32_t nextSequencedOut[kOrderingChannels] = {};
        uint32_t lastSequencedIn[kOrderingChannels] = {};
        bool anySequencedIn[kOrderingChannels] = {};
        uint16_t nextFragmentId = 0;
        std::map<uint16_t, Fragments> fragments;
        // Security: the sealed channel once the session key is known; a server's connection
        // waits for it, a client's resends its key frame until the server confirms.
        std::unique_ptr<SealedChannel> channel;
        bool awaitingKey = false;
        bool keyConfirmed = true;
        std::vector<uint8_t> keyFrame;
        uint64_t lastKeySent = 0;
        std::vector<std::vector<uint8_t>> queued[LOW_PRIORITY + 1];  // data datagrams by priority
    };

    Connection* Find(const SystemAddress& address);
    const Connection* Find(const SystemAddress& address) const;
    void SendDatagram(const SystemAddress& target, const uint8_t* data, size_t length);
    void SendDatagram(const SystemAddress& target, const BitStream& stream)
    {
        SendDatagram(target, stream.GetData(), stream.GetNumberOfBytesUsed());
    }
    bool SendTo(Connection& connection, const uint8_t* data, size_t length, PacketReliability reliability, int channel,
                PacketPriority priority);
    // Sends the queued datagrams (of one connection, or of all), higher priorities first.
    void FlushQueued(Connection* only = nullptr);
    void SendOpenRequest(Connection& connection);
    void HandleDatagram(const SystemAddress& from, const uint8_t* data, size_t length);
    void HandleFrame(const SystemAddress& from, const uint8_t* data, size_t length);
    void SendRaw(const SystemAddress& target, const uint8_t* data, size_t length);
    void HandleSessionKey(Connection& connection, BitStream& stream);
    void AcceptServerKey(Connection& connection, BitStream& stream, uint64_t guid, const SystemAddress& seenAs);
    void HandleData(Connection& connection, BitStream& stream);
    void Deliver(Connection& connection, std::vector<uint8_t> message);
    void Queue(const SystemAddress& from, const Guid& guid, std::vector<uint8_t> data);
    void QueueId(const SystemAddress& from, const Guid& guid, uint8_t identifier);
    void Drop(const SystemAddress& address);
    void Update();

    int m_Socket = -1;
    SystemAddress m_Bound;
    SystemAddress m_External;
    Guid m_Guid;
    Clock m_Clock;
    int m_MaxConnections = 0;
    int m_MaxIncoming = 0;
    std::string m_Password;
    unsigned m_TimeoutMs = 10000;
    std::vector<std::unique_ptr<Connection>> m_Connections;
    std::deque<std::unique_ptr<Packet>> m_Incoming;
    std::map<std::string, RPCHandler> m_Calls;
    std::unique_ptr<RsaKeyPair> m_Keys;
};
}  // namespace TransportKit
