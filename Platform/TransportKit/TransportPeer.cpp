/*
 * Runs message connections over one non-blocking UDP socket, driven by polling: Receive calls
 * Update, which sends what is queued, reads waiting datagrams and then serves each connection's
 * timers. Incoming bytes pass from HandleDatagram, which unseals them, to HandleFrame and, for
 * messages, on to HandleData and Deliver, ending in the m_Incoming queue that Receive empties.
 * Outgoing messages are cut and numbered in SendTo, and SendDatagram seals them where the
 * connection is secure. Startup must succeed before anything is sent, and InitializeSecurity must
 * come before Startup. Nothing here takes a lock or starts a thread, so calls on one peer must not
 * overlap.
 */
#include "Platform/TransportKit/TransportPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <random>

#include "Platform/TransportKit/StringCoder.h"

namespace TransportKit
{
namespace
{
// The first byte of a datagram, so both sides must agree on the values. 12 is taken by
// SealedChannel::kFrame, and IsConnectionFrame needs kData to kDisconnect to stay in one run.
enum FrameKind : uint8_t
{
    kOpenRequest = 1,
    kOpenReply = 2,
    kPing = 3,
    kPong = 4,
    kData = 5,
    kAck = 6,
    kConnectedPing = 7,
    kConnectedPong = 8,
    kDisconnect = 9,
    kSessionKey = 10,
    kKeyAccepted = 11,
};

// The frames of an established connection: sealed on a secure one.
bool IsConnectionFrame(uint8_t kind)
{
    // kSessionKey is left out because it travels before the other side has a channel to open it
    // with. Open requests, replies and the connectionless pings stay plain as well.
    return (kind >= kData && kind <= kDisconnect) || kind == kKeyAccepted;
}
// How often the connecting side repeats its session key until kKeyAccepted arrives.
const uint64_t kKeyResendMs = 500;

// A full fragment with its 19 header bytes and 29 bytes of sealing is 1248 bytes, which fits an
// Ethernet packet without IP fragmentation. A 3000-byte message goes out as 1200, 1200 and 600.
const size_t kFragmentBytes = 1200;
const size_t kMaxFragments = 8192;        // about 9.8 MB in one message
const size_t kMaxReassemblies = 8;        // messages being put together per connection
const uint32_t kReceiveWindow = 8192;     // reliable datagrams accepted ahead of the first gap
const size_t kMaxHeldPerChannel = 8192;   // ordered messages waiting for an earlier one
const uint64_t kResendMs = 200;
// The pings also keep an idle connection alive, since each answer renews lastHeard.
const uint64_t kPingIntervalMs = 1000;
// Bounds one Update, so that a steady stream of datagrams cannot keep it from reaching the timers.
const int kDatagramsPerUpdate = 4096;

// SystemAddress holds address and port in host byte order; sockaddr_in wants network order.
sockaddr_in ToSockaddr(const SystemAddress& address)
{
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_addr.s_addr = htonl(address.binaryAddress);
    result.sin_port = htons(address.port);
    return result;
}
}  // namespace

// Not the time of day, so setting the system clock disturbs no timer. 5 s and 250000000 ns give
// 5250.
uint64_t MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

TransportPeer::TransportPeer()
{
    std::random_device device;
    m_Guid.value = (static_cast<uint64_t>(device()) << 32) ^ device();
    // The unassigned value is what lookups return for no connection, so a peer must not carry it
    // itself.
    if (m_Guid == kUnassignedGuid)
        m_Guid.value = 1;
}

TransportPeer::~TransportPeer()
{
    Shutdown(0);
}

// The timers subtract unsigned times, so the clock must not run backwards: a smaller value would
// wrap to a huge interval and end connections. An empty clock brings back the monotonic one.
void TransportPeer::SetClock(Clock clock)
{
    m_Clock = std::move(clock);
}

uint64_t TransportPeer::GetTime() const
{
    return m_Clock ? m_Clock() : MonotonicMilliseconds();
}

// False when already active, when bindHost does not parse, or when the socket cannot be made or
// bound. The members change only after the bind succeeded, so a failed call can simply be
// repeated.
bool TransportPeer::Startup(int maxConnections, uint16_t port, const std::string& bindHost)
{
    if (IsActive())
        return false;
    SystemAddress bind;
    bind.binaryAddress = INADDR_ANY;
    bind.port = port;
    if (!bindHost.empty() && !bind.FromString(bindHost))
        return false;
    // Set again so that the port argument holds, whatever FromString left in the address.
    bind.port = port;
    // Non-blocking, because Update reads until recvfrom has nothing more to give.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address = ToSockaddr(bind);
    if (bind.binaryAddress == 0)
        address.sin_addr.s_addr = htonl(INADDR_ANY);
    int size = 1 << 20;
    // A wish only: the system may grant less, and the result does not matter for going on.
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        close(fd);
        return false;
    }
    // With port 0 the system picks one, so the real port is read back from the socket.
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    m_Bound.binaryAddress = ntohl(address.sin_addr.s_addr);
    // The wildcard address is no destination, so the loopback address is reported in its place.
    if (m_Bound.binaryAddress == INADDR_ANY)
        m_Bound.binaryAddress = INADDR_LOOPBACK;
    m_Bound.port = ntohs(address.sin_port);
    m_External = kUnassignedSystemAddress;
    m_Socket = fd;
    m_MaxConnections = std::max(0, maxConnections);
    return true;
}

// Goodbyes go through SendDatagram and are sealed where needed, so the socket and the connections
// must outlive the loop. Packets not yet received are discarded. The key pair and the registered
// calls stay for a later Startup.
void TransportPeer::Shutdown(unsigned blockDurationMs)
{
    if (!IsActive())
        return;
    // What was queued leaves ahead of the goodbye.
    FlushQueued();
    const uint8_t goodbye = kDisconnect;
    // Three copies, so that one lost datagram does not leave the other side waiting for a time-out.
    for (int copy = 0; copy < 3; ++copy)
    {
        for (const auto& connection : m_Connections)
        {
            if (connection->connected)
                SendDatagram(connection->address, &goodbye, 1);
        }
    }
    close(m_Socket);
    m_Socket = -1;
    m_Connections.clear();
    m_Incoming.clear();
}

// The connections sit behind unique_ptr, so the pointer survives additions to the list, but not a
// Drop of this address.
TransportPeer::Connection* TransportPeer::Find(const SystemAddress& address)
{
    for (const auto& connection : m_Connections)
    {
        if (connection->address == address)
            return connection.get();
    }
    return nullptr;
}

const TransportPeer::Connection* TransportPeer::Find(const SystemAddress& address) const
{
    return const_cast<TransportPeer*>(this)->Find(address);
}

// True means only that the attempt has begun; its outcome arrives later as a packet from Receive.
// With 3 attempts and 500 ms, requests leave at 0, 500 and 1000 ms, and the failure is reported at
// about 1500 ms.
bool TransportPeer::Connect(const std::string& host, uint16_t port, const std::string& password, int attempts, unsigned intervalMs)
{
    SystemAddress target;
    if (!IsActive() || !target.FromString(host))
        return false;
    target.port = port;
    if (Find(target) != nullptr || static_cast<int>(m_Connections.size()) >= m_MaxConnections)
        return false;
    auto connection = std::make_unique<Connection>();
    connection->address = target;
    connection->outgoing = true;
    // The request carries the password's length in one byte.
    connection->password = password.substr(0, 255);
    connection->attemptsLeft = std::max(1, attempts);
    connection->intervalMs = intervalMs;
    connection->lastHeard = GetTime();
    // Taken before the move; the object itself stays where it is when the list takes over the
    // pointer.
    Connection& added = *connection;
    m_Connections.push_back(std::move(connection));
    SendOpenRequest(added);
    return true;
}

// The guid lets the other side tell a repeated request from a new peer at the same address. Update
// sends the repeats, relying on the time and the count set here.
void TransportPeer::SendOpenRequest(Connection& connection)
{
    BitStream request;
    request.WriteUInt8(kOpenRequest);
    request.WriteUInt64(m_Guid.value);
    request.WriteUInt8(static_cast<uint8_t>(connection.password.size()));
    request.WriteAlignedBytes(reinterpret_cast<const uint8_t*>(connection.password.data()), connection.password.size());
    SendDatagram(connection.address, request);
    connection.lastAttempt = GetTime();
    --connection.attemptsLeft;
}

// Queues no packet on this side, as the caller knows already. Without the notification the other
// side learns of it only by its time-out.
void TransportPeer::CloseConnection(const SystemAddress& target, bool sendNotification)
{
    Connection* connection = Find(target);
    if (connection == nullptr)
        return;
    if (sendNotification && connection->connected)
    {
        // Queued messages must leave first, since the other side drops the connection at the first
        // goodbye.
        FlushQueued(connection);
        const uint8_t goodbye = kDisconnect;
        for (int copy = 0; copy < 3; ++copy)
            SendDatagram(target, &goodbye, 1);
    }
    Drop(target);
}

// Destroys the connection with its queued, unacknowledged and half-assembled data. Pointers and
// references to it end here, so callers copy the guid first if they still need it.
void TransportPeer::Drop(const SystemAddress& address)
{
    m_Connections.erase(std::remove_if(m_Connections.begin(), m_Connections.end(),
                                       [&](const std::unique_ptr<Connection>& c) { return c->address == address; }),
                        m_Connections.end());
}

// A secure connection counts as connected while its key is still being exchanged, so this can be
// true before Receive reports the connection.
bool TransportPeer::IsConnected(const SystemAddress& target, bool includeInProgress) const
{
    const Connection* connection = Find(target);
    return connection != nullptr && (connection->connected || includeInProgress);
}

int TransportPeer::NumberOfConnections() const
{
    return static_cast<int>(std::count_if(m_Connections.begin(), m_Connections.end(),
                                          [](const std::unique_ptr<Connection>& c) { return c->connected; }));
}

// Needs no connection on either side. The other peer echoes the time, so the ID_PONG packet
// carries our own clock and the round trip is the time now minus that value.
bool TransportPeer::Ping(const std::string& host, uint16_t port)
{
    SystemAddress target;
    if (!IsActive() || !target.FromString(host))
        return false;
    target.port = port;
    BitStream ping;
    ping.WriteUInt8(kPing);
    ping.WriteUInt64(GetTime());
    ping.WriteUInt64(m_Guid.value);
    SendDatagram(target, ping);
    return true;
}

// Minus 1 when there is no established connection.
int TransportPeer::GetLastPing(const SystemAddress& target) const
{
    const Connection* connection = Find(target);
    return connection != nullptr && connection->connected ? connection->lastPing : -1;
}

Guid TransportPeer::GetGuidFromSystemAddress(const SystemAddress& target) const
{
    const Connection* connection = Find(target);
    return connection != nullptr && connection->connected ? connection->guid : kUnassignedGuid;
}

SystemAddress TransportPeer::GetInternalAddress() const
{
    return IsActive() ? m_Bound : kUnassignedSystemAddress;
}

SystemAddress TransportPeer::GetExternalAddress() const
{
    // The address an accepting peer saw us under, learned from the first accepted reply; until
    // then the bound address stands in.
    return m_External.IsUnassigned() ? GetInternalAddress() : m_External;
}

// The result of sendto is not looked at: a datagram that could not leave counts as lost, and
// reliable data is covered by its resend.
void TransportPeer::SendRaw(const SystemAddress& target, const uint8_t* data, size_t length)
{
    if (!IsActive())
        return;
    sockaddr_in address = ToSockaddr(target);
    sendto(m_Socket, data, length, 0, reinterpret_cast<sockaddr*>(&address), sizeof(address));
}

// Takes the frame in plain form and decides per connection: plain ones and handshake frames go out
// as they are, frames of a secure connection are sealed. The lookup is made only for connection
// frames, so the others need no connection.
void TransportPeer::SendDatagram(const SystemAddress& target, const uint8_t* data, size_t length)
{
    Connection* connection = length > 0 && IsConnectionFrame(data[0]) ? Find(target) : nullptr;
    if (connection == nullptr || (connection->channel == nullptr && !connection->awaitingKey))
    {
        SendRaw(target, data, length);
        return;
    }
    // Without the session key yet nothing goes out: reliable data waits for its resend.
    if (connection->channel == nullptr)
        return;
    std::vector<uint8_t> sealed;
    connection->channel->Seal(data, length, sealed);
    if (!sealed.empty())
        SendRaw(target, sealed.data(), sealed.size());
}

// Refused while active, because each connection is marked at its creation as waiting for a key or
// not. The connecting side needs no key pair: it follows what the reply brings.
bool TransportPeer::InitializeSecurity()
{
    if (IsActive())
        return false;
    m_Keys = RsaKeyPair::Generate();
    return m_Keys != nullptr;
}

// Priority is the outer loop, so the high-priority datagrams of all connections leave before any
// medium one. With only set, the other connections keep their queues.
void TransportPeer::FlushQueued(Connection* only)
{
    for (int priority = HIGH_PRIORITY; priority <= LOW_PRIORITY; ++priority)
    {
        for (const auto& connection : m_Connections)
        {
            if (only != nullptr && connection.get() != only)
                continue;
            std::vector<std::vector<uint8_t>> queued;
            // Emptied before sending, so that nothing goes out twice.
            queued.swap(connection->queued[priority]);
            for (const std::vector<uint8_t>& datagram : queued)
                SendDatagram(connection->address, datagram.data(), datagram.size());
        }
    }
}

// All refusals come before a number is taken: an order number used up without a datagram would
// leave the receiver's channel waiting for it.
bool TransportPeer::SendTo(Connection& connection, const uint8_t* data, size_t length, PacketReliability reliability, int channel,
                           PacketPriority priority)
{
    if (channel < 0 || channel >= kOrderingChannels)
        return false;
    const bool reliable = reliability == RELIABLE || reliability == RELIABLE_ORDERED || reliability == RELIABLE_SEQUENCED;
    // 1200 bytes make one fragment, 1201 make two.
    const size_t fragments = length <= kFragmentBytes ? 1 : (length + kFragmentBytes - 1) / kFragmentBytes;
    // An unreliable message must fit one datagram, since a lost fragment would not be sent again
    // and the rest could not be completed.
    if (fragments > kMaxFragments || (fragments > 1 && !reliable))
        return false;
    // The two reliable kinds share one counter because the receiver waits for every number in it.
    // UNRELIABLE_SEQUENCED has its own, as its losses leave gaps that would block the other.
    uint32_t order = 0;
    if (reliability == RELIABLE_ORDERED || reliability == RELIABLE_SEQUENCED)
        order = connection.nextOrderOut[channel]++;
    else if (reliability == UNRELIABLE_SEQUENCED)
        order = connection.nextSequencedOut[channel]++;
    // Ties the fragments of one message together; a message in one piece does not need it and
    // sends 0.
    const uint16_t fragmentId = fragments > 1 ? connection.nextFragmentId++ : 0;
    for (size_t index = 0; index < fragments; ++index)
    {
        const size_t begin = index * kFragmentBytes;
        const size_t count = std::min(kFragmentBytes, length - begin);
        BitStream datagram;
        datagram.WriteUInt8(kData);
        // Every fragment has its own sequence number, so a single lost one is resent without the
        // others. Unreliable datagrams carry 0, which the receiver ignores.
        const uint32_t sequence = reliable ? connection.nextSequence++ : 0;
        datagram.WriteUInt32(sequence);
        // RELIABLE_SEQUENCED travels as RELIABLE_ORDERED: it took a number from the ordered
        // counter, and only the ordered path of HandleData moves that counter on.
        datagram.WriteUInt8(static_cast<uint8_t>(reliable && reliability != RELIABLE ? RELIABLE_ORDERED : reliability));
        datagram.WriteUInt8(static_cast<uint8_t>(channel));
        datagram.WriteUInt32(order);
        datagram.WriteUInt16(static_cast<uint16_t>(fragments));
        datagram.WriteUInt16(static_cast<uint16_t>(index));
        datagram.WriteUInt16(fragmentId);
        datagram.WriteUInt16(static_cast<uint16_t>(count));
        datagram.WriteAlignedBytes(data + begin, count);
        // System sends leave at once; the others wait for the next update, higher priorities first.
        // Sequence and order numbers are taken now, so a channel's order does not change.
        if (priority <= SYSTEM_PRIORITY || priority > LOW_PRIORITY)
            SendDatagram(connection.address, datagram);
        else
            connection.queued[priority].push_back(datagram.GetBytes());
        // Kept in plain form, so each resend is sealed anew under a fresh counter; a repeated
        // counter would be refused by the receiver's window. The resend time runs from here, even
        // for a datagram still queued.
        if (reliable)
            connection.unacked[sequence] = Pending{datagram.GetBytes(), GetTime()};
    }
    return true;
}

// For a broadcast, target names the one connection to leave out, and the result is true when there
// is nobody to send to. Otherwise target must be connected. An empty message is refused.
bool TransportPeer::Send(const uint8_t* data, size_t length, PacketPriority priority, PacketReliability reliability, int channel,
                         const SystemAddress& target, bool broadcast)
{
    if (!IsActive() || length == 0)
        return false;
    if (!broadcast)
    {
        Connection* connection = Find(target);
        return connection != nullptr && connection->connected && SendTo(*connection, data, length, reliability, channel, priority);
    }
    bool sent = true;
    for (const auto& connection : m_Connections)
    {
        // SendTo stands before the && so that one refusal does not keep the message from the
        // remaining connections.
        if (connection->connected && connection->address != target)
            sent = SendTo(*connection, data, length, reliability, channel, priority) && sent;
    }
    return sent;
}

void TransportPeer::Queue(const SystemAddress& from, const Guid& guid, std::vector<uint8_t> data)
{
    auto packet = std::make_unique<Packet>();
    packet->systemAddress = from;
    packet->guid = guid;
    packet->data = std::move(data);
    m_Incoming.push_back(std::move(packet));
}

// For events that are told by their identifier alone, such as a lost connection.
void TransportPeer::QueueId(const SystemAddress& from, const Guid& guid, uint8_t identifier)
{
    Queue(from, guid, std::vector<uint8_t>{identifier});
}

// Every call runs a full Update, so resends, pings and time-outs depend on regular calls even when
// no message is expected. Null means nothing is waiting now; the caller owns what it gets.
std::unique_ptr<Packet> TransportPeer::Receive()
{
    Update();
    if (m_Incoming.empty())
        return nullptr;
    std::unique_ptr<Packet> packet = std::move(m_Incoming.front());
    m_Incoming.pop_front();
    return packet;
}

// The order matters: queued sends first, then reading, then timers, so that answers already
// waiting in the socket stop needless resends and time-outs.
void TransportPeer::Update()
{
    if (!IsActive())
        return;
    FlushQueued();
    // Larger than the biggest UDP payload, so no datagram is cut short.
    uint8_t buffer[65536];
    for (int i = 0; i < kDatagramsPerUpdate; ++i)
    {
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        const ssize_t got = recvfrom(m_Socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got <= 0)
            break;
        SystemAddress sender;
        sender.binaryAddress = ntohl(from.sin_addr.s_addr);
        sender.port = ntohs(from.sin_port);
        HandleDatagram(sender, buffer, static_cast<size_t>(got));
    }
    // Read after the datagrams were handled, so that it is not behind a lastHeard they have just
    // set; the unsigned subtractions below would wrap.
    const uint64_t now = GetTime();
    // Collected here and dropped after the loop, because Drop erases from the list being walked.
    std::vector<SystemAddress> lost;
    for (const auto& connection : m_Connections)
    {
        // AcceptServerKey clears keyConfirmed. The stored frame is repeated byte for byte, as the
        // other side confirms a repeat only if it holds the same key.
        if (connection->connected && !connection->keyConfirmed && now - connection->lastKeySent >= kKeyResendMs)
        {
            SendRaw(connection->address, connection->keyFrame.data(), connection->keyFrame.size());
            connection->lastKeySent = now;
        }
        if (!connection->connected)
        {
            // The last request gets its full interval for an answer before the attempt is given
            // up.
            if (now - connection->lastAttempt >= connection->intervalMs)
            {
                if (connection->attemptsLeft > 0)
                    SendOpenRequest(*connection);
                else
                    lost.push_back(connection->address);
            }
            continue;
        }
        // Checked before the resends, so nothing more is sent to a peer that has fallen silent.
        if (now - connection->lastHeard >= m_TimeoutMs)
        {
            lost.push_back(connection->address);
            continue;
        }
        // Tries are not counted: an entry leaves by its acknowledgement or with the whole
        // connection at the time-out.
        for (auto& [sequence, pending] : connection->unacked)
        {
            if (now - pending.lastSent >= kResendMs)
            {
                SendDatagram(connection->address, pending.datagram.data(), pending.datagram.size());
                pending.lastSent = now;
            }
        }
        if (now - connection->lastPingSent >= kPingIntervalMs)
        {
            BitStream ping;
            ping.WriteUInt8(kConnectedPing);
            ping.WriteUInt64(now);
            SendDatagram(connection->address, ping);
            connection->lastPingSent = now;
        }
    }
    for (const SystemAddress& address : lost)
    {
        Connection* connection = Find(address);
        // A connection never reported (a secure one whose key did not arrive) ends as an attempt.
        const bool reported = connection->connected && connection->keyConfirmed && !connection->awaitingKey;
        // An accepted connection whose key never came was not announced to the caller, so its end
        // is not announced either.
        const bool silent = connection->awaitingKey;
        const Guid guid = connection->guid;
        Drop(address);
        if (!silent)
            QueueId(address, guid, reported ? ID_CONNECTION_LOST : ID_CONNECTION_ATTEMPT_FAILED);
    }
}

// Decides by the first byte whether a datagram may reach HandleFrame. What does not fit the
// connection's state is dropped without an answer.
void TransportPeer::HandleDatagram(const SystemAddress& from, const uint8_t* data, size_t length)
{
    if (length == 0)
        return;
    Connection* connection = Find(from);
    const bool secure = connection != nullptr && (connection->channel != nullptr || connection->awaitingKey);
    if (data[0] == SealedChannel::kFrame)
    {
        std::vector<uint8_t> plain;
        // Open must come after the test for a channel and before plain is read. The inner frame
        // must be a connection frame, so handshake frames are not taken from inside a seal.
        if (connection == nullptr || connection->channel == nullptr || !connection->channel->Open(data, length, plain) || plain.empty() ||
            !IsConnectionFrame(plain[0]))
            return;
        // Handled here and not in HandleFrame, so a plain kKeyAccepted has no effect. Repeats can
        // arrive after repeated key frames, and only the first one reports the connection.
        if (plain[0] == kKeyAccepted)
        {
            connection->lastHeard = GetTime();
            if (!connection->keyConfirmed)
            {
                connection->keyConfirmed = true;
                QueueId(from, connection->guid, ID_CONNECTION_REQUEST_ACCEPTED);
            }
            return;
        }
        HandleFrame(from, plain.data(), plain.size());
        return;
    }
    // A secure connection takes its frames sealed only: a plain one may come from anyone.
    if (secure && IsConnectionFrame(data[0]))
        return;
    HandleFrame(from, data, length);
}

// Receives plain frames and the content of sealed ones alike; both callers pass at least one byte,
// so reading the kind succeeds. A frame too short for its fields is ignored.
void TransportPeer::HandleFrame(const SystemAddress& from, const uint8_t* data, size_t length)
{
    BitStream stream(data, length);
    uint8_t kind = 0;
    stream.ReadUInt8(kind);
    Connection* connection = Find(from);
    const uint64_t now = GetTime();
    // Any frame that gets this far from a connected peer is a sign of life, not just the answer to
    // a ping.
    if (connection != nullptr && connection->connected)
        connection->lastHeard = now;
    switch (kind)
    {
        case kOpenRequest:
        {
            uint64_t guid = 0;
            uint8_t passwordLength = 0;
            std::string password;
            if (!stream.ReadUInt64(guid) || !stream.ReadUInt8(passwordLength))
                return;
            password.resize(passwordLength);
            if (!stream.ReadAlignedBytes(reinterpret_cast<uint8_t*>(password.data()), passwordLength))
                return;
            uint8_t result = ID_CONNECTION_REQUEST_ACCEPTED;
            // The same guid again means that our reply was lost, so the request is accepted once
            // more without adding or reporting a connection. Another guid from that address is
            // turned away until the old connection ends.
            if (connection != nullptr && connection->connected)
                result = connection->guid.value == guid && !connection->outgoing ? ID_CONNECTION_REQUEST_ACCEPTED : ID_ALREADY_CONNECTED;
            else if (connection != nullptr)
                result = ID_ALREADY_CONNECTED;  // both sides connecting to each other at once
            else if (password != m_Password)
                result = ID_INVALID_PASSWORD;
            else
            {
                // Two limits apply: m_MaxIncoming counts the accepted connections only, while
                // m_MaxConnections also covers our own and those still being attempted.
                int incoming = 0;
                for (const auto& c : m_Connections)
                    incoming += c->connected && !c->outgoing ? 1 : 0;
                if (incoming >= m_MaxIncoming || static_cast<int>(m_Connections.size()) >= m_MaxConnections)
                    result = ID_NO_FREE_INCOMING_CONNECTIONS;
                else
                {
                    auto added = std::make_unique<Connection>();
                    added->address = from;
                    added->guid.value = guid;
                    added->connected = true;
                    added->lastHeard = now;
                    // With security the connection is reported once the client's key arrived.
                    added->awaitingKey = m_Keys != nullptr;
                    if (!added->awaitingKey)
                        QueueId(from, Guid{guid}, ID_NEW_INCOMING_CONNECTION);
                    m_Connections.push_back(std::move(added));
                }
            }
            BitStream reply;
            reply.WriteUInt8(kOpenReply);
            reply.WriteUInt8(result);
            reply.WriteUInt64(m_Guid.value);
            from.Write(reply);
            // Looked up again, since the connection may have been added just above.
            Connection* accepted = Find(from);
            if (result == ID_CONNECTION_REQUEST_ACCEPTED && m_Keys != nullptr && accepted != nullptr &&
                (accepted->awaitingKey || accepted->channel != nullptr))
            {
                // The key's mere presence tells the client that the connection is secure; an
                // accepted reply without it means a plain one. A repeated request gets the key
                // again.
                reply.WriteUInt16(static_cast<uint16_t>(m_Keys->PublicKey().size()));
                reply.WriteAlignedBytes(m_Keys->PublicKey().data(), m_Keys->PublicKey().size());
            }
            SendDatagram(from, reply);
            return;
        }
        case kSessionKey:
            // The accepting side alone takes a session key; HandleSessionKey relies on m_Keys
            // being set here.
            if (connection != nullptr && !connection->outgoing && m_Keys != nullptr)
                HandleSessionKey(*connection, stream);
            return;
        case kOpenReply:
        {
            uint8_t result = 0;
            uint64_t guid = 0;
            SystemAddress seenAs;
            // Repeated requests can bring several replies. The first accepted one marks the
            // attempt as connected, and the later ones stop here.
            if (connection == nullptr || connection->connected || !connection->outgoing || !stream.ReadUInt8(result) ||
                !stream.ReadUInt64(guid) || !seenAs.Read(stream))
                return;
            if (result != ID_CONNECTION_REQUEST_ACCEPTED)
            {
                // An unknown result does not end the attempt, which goes on with its remaining
                // requests.
                if (result != ID_ALREADY_CONNECTED && result != ID_NO_FREE_INCOMING_CONNECTIONS && result != ID_INVALID_PASSWORD)
                    return;
                Drop(from);
                QueueId(from, Guid{guid}, result);
                return;
            }
            // 16 bits are the length field ahead of the server's public key. The connection is
            // then reported only once the key is confirmed.
            if (stream.GetNumberOfUnreadBits() >= 16)
            {
                AcceptServerKey(*connection, stream, guid, seenAs);
                return;
            }
            connection->connected = true;
            connection->guid.value = guid;
            connection->lastHeard = now;
            // The first accepting peer decides; later ones do not change the address.
            if (m_External.IsUnassigned())
                m_External = seenAs;
            QueueId(from, connection->guid, ID_CONNECTION_REQUEST_ACCEPTED);
            return;
        }
        case kPing:
        {
            uint64_t time = 0;
            uint64_t guid = 0;
            if (!stream.ReadUInt64(time) || !stream.ReadUInt64(guid))
                return;
            // The time is the asker's own and goes back unchanged, so the two clocks need not
            // agree.
            BitStream pong;
            pong.WriteUInt8(kPong);
            pong.WriteUInt64(time);
            pong.WriteUInt64(m_Guid.value);
            SendDatagram(from, pong);
            return;
        }
        case kPong:
        {
            uint64_t time = 0;
            uint64_t guid = 0;
            if (!stream.ReadUInt64(time) || !stream.ReadUInt64(guid))
                return;
            // Nine bytes for the caller: the identifier and the time our ping was sent.
            BitStream packet;
            packet.WriteUInt8(ID_PONG);
            packet.WriteUInt64(time);
            Queue(from, Guid{guid}, packet.GetBytes());
            return;
        }
        case kConnectedPing:
        {
            uint64_t time = 0;
            if (connection == nullptr || !connection->connected || !stream.ReadUInt64(time))
                return;
            BitStream pong;
            pong.WriteUInt8(kConnectedPong);
            pong.WriteUInt64(time);
            // Our own clock goes along, so the asker can work out the offset between the two.
            pong.WriteUInt64(now);
            SendDatagram(from, pong);
            return;
        }
        case kConnectedPong:
        {
            uint64_t sent = 0;
            uint64_t remote = 0;
            // A sent time ahead of our clock would make the unsigned round trip wrap.
            if (connection == nullptr || !connection->connected || !stream.ReadUInt64(sent) || !stream.ReadUInt64(remote) ||
                sent > now)
                return;
            const uint64_t roundTrip = now - sent;
            // Capped at 1073741824 so that it fits an int.
            connection->lastPing = static_cast<int>(std::min<uint64_t>(roundTrip, 1u << 30));
            // Local minus remote clock, taking the answer to have been written halfway through the
            // round trip. Sent at 1000, back at 1100 with remote 5000: 1050 - 5000 = -3950.
            // Deliver adds this to incoming timestamps.
            connection->clockOffset = static_cast<int64_t>(sent + roundTrip / 2) - static_cast<int64_t>(remote);
            return;
        }
        case kAck:
        {
            uint32_t sequence = 0;
            // An acknowledgement that comes twice finds nothing to erase and does no harm.
            if (connection != nullptr && connection->connected && stream.ReadUInt32(sequence))
                connection->unacked.erase(sequence);
            return;
        }
        case kDisconnect:
            if (connection != nullptr && connection->connected)
            {
                // Copied because Drop destroys the connection. The other copies of the goodbye
                // then find no connection and are ignored.
                const Guid guid = connection->guid;
                Drop(from);
                QueueId(from, guid, ID_DISCONNECTION_NOTIFICATION);
            }
            return;
        case kData:
            if (connection != nullptr && connection->connected)
                HandleData(*connection, stream);
            return;
        default:
            return;
    }
}

// The connecting side's half of the key exchange. Each early return leaves the connection
// unconnected, so the open requests go on and another reply can still succeed.
void TransportPeer::AcceptServerKey(Connection& connection, BitStream& stream, uint64_t guid, const SystemAddress& seenAs)
{
    uint16_t length = 0;
    std::vector<uint8_t> publicKey;
    SessionKey key;
    std::vector<uint8_t> encrypted;
    // The length is checked against what is there before any memory is sized by it.
    if (!stream.ReadUInt16(length) || length > stream.GetNumberOfUnreadBits() / 8)
        return;
    publicKey.resize(length);
    if (!stream.ReadAlignedBytes(publicKey.data(), length) || !MakeSessionKey(publicKey.data(), length, key, encrypted) ||
        encrypted.size() > 0xFFFF)
        return;
    BitStream frame;
    frame.WriteUInt8(kSessionKey);
    frame.WriteUInt16(static_cast<uint16_t>(encrypted.size()));
    frame.WriteAlignedBytes(encrypted.data(), encrypted.size());
    // Kept for the repeats in Update: encrypting again would give other bytes, and a new key would
    // be refused.
    connection.keyFrame = frame.GetBytes();
    connection.keyFrame.resize(frame.GetNumberOfBytesUsed());
    connection.channel = std::make_unique<SealedChannel>(key, true);
    // Connected but unconfirmed: the time-out already applies and frames are sealed, yet the
    // caller hears of the connection only when kKeyAccepted arrives.
    connection.keyConfirmed = false;
    connection.connected = true;
    connection.guid.value = guid;
    connection.lastHeard = GetTime();
    connection.lastKeySent = connection.lastHeard;
    if (m_External.IsUnassigned())
        m_External = seenAs;
    // Goes without a seal, since the other side can build its channel only from this frame.
    SendRaw(connection.address, connection.keyFrame.data(), connection.keyFrame.size());
}

// The accepting side's half of the key exchange. A key that does not decrypt changes nothing, and
// the connection goes on waiting.
void TransportPeer::HandleSessionKey(Connection& connection, BitStream& stream)
{
    uint16_t length = 0;
    std::vector<uint8_t> encrypted;
    SessionKey key;
    if (!stream.ReadUInt16(length) || length > stream.GetNumberOfUnreadBits() / 8)
        return;
    encrypted.resize(length);
    if (!stream.ReadAlignedBytes(encrypted.data(), length) || !m_Keys->DecryptSessionKey(encrypted.data(), length, key))
        return;
    const uint8_t accepted = kKeyAccepted;
    if (connection.channel != nullptr)
    {
        // The client's repeat, its first confirmation lost; another key is not taken.
        if (connection.channel->Key() == key)
            SendDatagram(connection.address, &accepted, 1);
        return;
    }
    // Must be in place before the answer: kKeyAccepted then goes out sealed, and by opening it the
    // client knows that both sides hold the same key.
    connection.channel = std::make_unique<SealedChannel>(key, false);
    connection.awaitingKey = false;
    SendDatagram(connection.address, &accepted, 1);
    // Reached once per connection, because a repeated key returns above.
    QueueId(connection.address, connection.guid, ID_NEW_INCOMING_CONNECTION);
}

// Works in stages: check the header, acknowledge and drop repeats, join fragments, then apply the
// channel's order. Every field is tested before it is used as an index or a size.
void TransportPeer::HandleData(Connection& connection, BitStream& stream)
{
    uint32_t sequence = 0;
    uint8_t reliability = 0;
    uint8_t channel = 0;
    uint32_t order = 0;
    uint16_t fragmentCount = 0;
    uint16_t fragmentIndex = 0;
    uint16_t fragmentId = 0;
    uint16_t count = 0;
    if (!stream.ReadUInt32(sequence) || !stream.ReadUInt8(reliability) || !stream.ReadUInt8(channel) || !stream.ReadUInt32(order) ||
        !stream.ReadUInt16(fragmentCount) || !stream.ReadUInt16(fragmentIndex) || !stream.ReadUInt16(fragmentId) ||
        !stream.ReadUInt16(count) || channel >= kOrderingChannels || reliability > RELIABLE_SEQUENCED || fragmentCount == 0 ||
        fragmentCount > kMaxFragments || fragmentIndex >= fragmentCount || count > kFragmentBytes)
        return;
    std::vector<uint8_t> bytes(count);
    if (!stream.ReadAlignedBytes(bytes.data(), count))
        return;
    const bool reliable = reliability == RELIABLE || reliability == RELIABLE_ORDERED || reliability == RELIABLE_SEQUENCED;
    if (!reliable && fragmentCount != 1)
        return;
    // contiguousReceived is the lowest number still missing. At 10, numbers 10 to 8201 are
    // accepted, lower ones are repeats, and higher ones get no acknowledgement.
    if (reliable)
    {
        // Only what fits the window is acknowledged: the rest is sent again later.
        if (sequence - connection.contiguousReceived >= kReceiveWindow && sequence >= connection.contiguousReceived)
            return;
        // Sent before the test for repeats: a repeat often means that the first acknowledgement
        // was lost, and without a new one the sender would go on resending.
        BitStream ack;
        ack.WriteUInt8(kAck);
        ack.WriteUInt32(sequence);
        SendDatagram(connection.address, ack);
        const bool seen = sequence < connection.contiguousReceived || connection.receivedAhead.count(sequence) != 0;
        if (seen)
            return;
        connection.receivedAhead.insert(sequence);
        // Moves past the numbers that arrived early. With 10 missing and 11 and 12 held, the
        // arrival of 10 removes all three and leaves 13 as the next one.
        while (!connection.receivedAhead.empty() && *connection.receivedAhead.begin() == connection.contiguousReceived)
        {
            connection.receivedAhead.erase(connection.receivedAhead.begin());
            ++connection.contiguousReceived;
        }
    }
    std::vector<uint8_t> message;
    if (fragmentCount == 1)
        message = std::move(bytes);
    else
    {
        auto found = connection.fragments.find(fragmentId);
        if (found == connection.fragments.end())
        {
            if (connection.fragments.size() >= kMaxReassemblies)
                return;
            Fragments fresh;
            fresh.count = fragmentCount;
            fresh.parts.resize(fragmentCount);
            fresh.have.resize(fragmentCount, false);
            found = connection.fragments.emplace(fragmentId, std::move(fresh)).first;
        }
        Fragments& parts = found->second;
        // The first fragment to arrive fixes the count; one that disagrees, or a part already
        // present, is ignored.
        if (parts.count != fragmentCount || parts.have[fragmentIndex])
            return;
        parts.have[fragmentIndex] = true;
        parts.bytes += bytes.size();
        parts.parts[fragmentIndex] = std::move(bytes);
        // Fragments may come in any order. The last to arrive completes the message, which is then
        // joined by index.
        if (++parts.received < parts.count)
            return;
        message.reserve(parts.bytes);
        for (const auto& part : parts.parts)
            message.insert(message.end(), part.begin(), part.end());
        // Frees the id as well, since the sender's 16-bit ids come round again.
        connection.fragments.erase(found);
    }
    // Deliver reads the first byte without a test.
    if (message.empty())
        return;
    if (reliability == UNRELIABLE_SEQUENCED)
    {
        // The signed difference keeps working when the counter wraps: after 4294967295, order 0
        // gives 1 and is taken. After 10, order 9 gives -1 and order 10 gives 0, and both are
        // dropped.
        if (connection.anySequencedIn[channel] && static_cast<int32_t>(order - connection.lastSequencedIn[channel]) <= 0)
            return;
        connection.anySequencedIn[channel] = true;
        connection.lastSequencedIn[channel] = order;
        Deliver(connection, std::move(message));
        return;
    }
    // Unordered kinds go to the caller as they arrive, without touching the ordered counter.
    if (reliability != RELIABLE_ORDERED)
    {
        Deliver(connection, std::move(message));
        return;
    }
    // The references into the connection stay valid throughout, because Deliver only queues a
    // packet and drops nothing.
    uint32_t& expected = connection.nextOrderIn[channel];
    if (order != expected)
    {
        // An order already passed wraps to a huge distance and is dropped: expected 5, got 4,
        // gives 4294967295. Order 7 is 2 ahead and held until 5 and 6 have come.
        if (order - expected < kReceiveWindow * 8 && connection.heldOrdered[channel].size() < kMaxHeldPerChannel)
            connection.heldOrdered[channel].emplace(order, std::move(message));
        return;
    }
    const SystemAddress address = connection.address;
    Deliver(connection, std::move(message));
    ++expected;
    // Delivers what the gap held back. If 5 arrives while 6, 7 and 9 wait, then 5, 6 and 7 go out
    // and 9 stays until 8 arrives.
    auto& held = connection.heldOrdered[channel];
    while (!held.empty() && held.begin()->first == expected)
    {
        std::vector<uint8_t> next = std::move(held.begin()->second);
        held.erase(held.begin());
        Deliver(connection, std::move(next));
        ++expected;
    }
    (void)address;
}

// Turns a leading timestamp from the sender's clock into ours; the rest of the message is
// untouched. The message must not be empty.
void TransportPeer::Deliver(Connection& connection, std::vector<uint8_t> message)
{
    if (message[0] == ID_TIMESTAMP && message.size() >= 9)
    {
        uint64_t remote = 0;
        for (int i = 1; i <= 8; ++i)
            remote = (remote << 8) | message[i];
        const uint64_t local = static_cast<uint64_t>(static_cast<int64_t>(remote) + connection.clockOffset);
        // Written back in the same big-endian form: byte 8 takes the lowest eight bits, byte 1 the
        // highest.
        for (int i = 8; i >= 1; --i)
            message[i] = static_cast<uint8_t>(local >> ((8 - i) * 8));
    }
    Queue(connection.address, connection.guid, std::move(message));
}

// A name registered twice keeps the later handler.
void TransportPeer::RegisterAsRemoteProcedureCall(const std::string& name, RPCHandler handler)
{
    m_Calls[name] = std::move(handler);
}

void TransportPeer::UnregisterAsRemoteProcedureCall(const std::string& name)
{
    m_Calls.erase(name);
}

// The timestamp comes first because Deliver converts it only at the very start of a message;
// behind an envelope it stays in the sender's clock.
void TransportPeer::WriteRPCPacket(BitStream& out, const std::string& name, const uint8_t* bits, size_t bitCount,
                                   const uint64_t* timestamp)
{
    if (timestamp != nullptr)
    {
        out.WriteUInt8(ID_TIMESTAMP);
        out.WriteUInt64(*timestamp);
    }
    out.WriteUInt8(ID_RPC);
    // Names are cut to 255 bytes, so a longer one would be looked up in its cut form.
    // HandleRPCPacket must use the same 256.
    EncodeString(name, 256, out);
    out.WriteUInt32(static_cast<uint32_t>(bitCount));
    // Lets the handler read its bits from the start of a byte.
    out.AlignWriteToByte();
    out.WriteBitsFrom(bits, 0, bitCount);
}

bool TransportPeer::RPC(const std::string& name, const uint8_t* bits, size_t bitCount, PacketPriority priority,
                        PacketReliability reliability, int channel, const SystemAddress& target, bool broadcast,
                        const uint64_t* timestamp, int envelopeType, const SystemAddress& envelopeAddress)
{
    BitStream out;
    // Type 0 means no envelope, and type 134 alone is followed by an address. HandleRPCPacket does
    // not read envelopes, so the receiver has to take them off first.
    if (envelopeType != 0)
    {
        out.WriteUInt8(static_cast<uint8_t>(envelopeType));
        if (envelopeType == 134)
            envelopeAddress.Write(out);
    }
    WriteRPCPacket(out, name, bits, bitCount, timestamp);
    return Send(out, priority, reliability, channel, target, broadcast);
}

// Not called from Update: the caller passes in the call packets it got from Receive. An empty
// result means that the handler ran, otherwise the text says what was wrong.
std::string TransportPeer::HandleRPCPacket(const uint8_t* data, size_t length, const SystemAddress& sender)
{
    BitStream stream(data, length);
    uint8_t identifier = 0;
    uint64_t timestamp = 0;
    if (!stream.ReadUInt8(identifier))
        return "Empty remote procedure call packet";
    if (identifier == ID_TIMESTAMP)
    {
        if (!stream.ReadUInt64(timestamp) || !stream.ReadUInt8(identifier))
            return "Truncated remote procedure call packet";
    }
    std::string name;
    uint32_t bitCount = 0;
    if (identifier != ID_RPC || !DecodeString(name, 256, stream) || !stream.ReadUInt32(bitCount))
        return "Malformed remote procedure call packet";
    stream.AlignReadToByte();
    // The handler is given only a pointer and the sender's bit count, so the count must be covered
    // by the data before it is passed on.
    if (stream.GetNumberOfUnreadBits() < bitCount)
        return "Remote procedure call '" + name + "' is shorter than its bit count";
    auto handler = m_Calls.find(name);
    if (handler == m_Calls.end())
        return "Remote procedure call '" + name + "' is not registered";
    RPCParameters parameters;
    // Points into the local stream, so a handler that needs the data after it returns must copy
    // it.
    parameters.input = stream.GetData() + stream.GetReadOffset() / 8;
    parameters.numberOfBitsOfData = bitCount;
    parameters.sender = sender;
    // Stays 0 when the packet carried no timestamp.
    parameters.remoteTimestamp = timestamp;
    parameters.functionName = handler->first.c_str();
    handler->second(parameters);
    return std::string();
}
}  // namespace TransportKit
