/*
 * Runs punches from a connect-at message to a result packet. OnPacket starts a punch or marks it
 * answered, and Update, which must be called repeatedly, sends the pings and turns finished
 * punches into results. The two share only the list of running punches.
 */
#include "Platform/TransportKit/NatPunchthroughClient.h"

namespace TransportKit
{
namespace
{
const int kPunchPings = 20;
const uint64_t kPunchIntervalMs = 100;
// A punch at most this many at a time: a facilitator cannot make a peer ping without end.
const size_t kMaxPunches = 16;
}  // namespace

// The facilitator given here is used just for sending. OnPacket accepts replies from the one
// passed to SetFacilitator, so the two must match.
bool NatPunchthroughClient::OpenNAT(const Guid& target, const SystemAddress& facilitator)
{
    BitStream request;
    request.WriteUInt8(ID_NAT_PUNCHTHROUGH_REQUEST);
    request.WriteUInt64(target.value);
    return m_Peer.Send(request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, facilitator, false);
}

bool NatPunchthroughClient::OnPacket(const Packet& packet)
{
    if (packet.data.empty())
        return false;
    if (packet.data[0] == ID_PONG)
    {
        for (Punch& punch : m_Punches)
        {
            // A further pong for an answered punch is not consumed and stays available to the
            // caller.
            if (punch.address == packet.systemAddress && !punch.answered)
            {
                punch.answered = true;
                return true;
            }
        }
        return false;
    }
    if (packet.data[0] != ID_NAT_CONNECT_AT || packet.systemAddress != m_Facilitator)
        return false;
    BitStream stream(packet.data.data(), packet.data.size());
    stream.IgnoreBits(8);
    Punch punch;
    // A message that is too short is dropped but still counts as consumed.
    if (!stream.ReadUInt64(punch.guid.value) || !punch.address.Read(stream) || !stream.ReadBit(punch.initiator))
        return true;
    for (const Punch& running : m_Punches)
    {
        // A repeated message for the same address keeps the running punch and its ping count.
        if (running.address == punch.address)
            return true;
    }
    if (m_Punches.size() < kMaxPunches)
        m_Punches.push_back(punch);
    return true;
}

void NatPunchthroughClient::Update(std::vector<std::unique_ptr<Packet>>& results)
{
    const uint64_t now = m_Peer.GetTime();
    for (size_t i = 0; i < m_Punches.size();)
    {
        Punch& punch = m_Punches[i];
        // The last ping also gets a full interval to be answered: with pings at 0 to 1900 ms,
        // failure comes at 2000 ms at the earliest.
        const bool exhausted = punch.pingsSent >= kPunchPings && now >= punch.lastPing + kPunchIntervalMs;
        if (punch.answered || exhausted)
        {
            auto result = std::make_unique<Packet>();
            result->systemAddress = punch.address;
            result->guid = punch.guid;
            // An answer wins over exhaustion. The failure flag is 0x80 because a BitStream reads
            // the top bit first.
            if (punch.answered)
                result->data = {ID_NAT_PUNCHTHROUGH_SUCCEEDED, static_cast<uint8_t>(punch.initiator ? 1 : 0)};
            else
                result->data = {ID_NAT_PUNCHTHROUGH_FAILED, static_cast<uint8_t>(punch.initiator ? 0x80 : 0)};
            results.push_back(std::move(result));
            // The next punch moves into slot i, so the index is not advanced.
            m_Punches.erase(m_Punches.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The first ping goes out at once; a late call sends one ping, not all those missed.
        if (punch.pingsSent < kPunchPings && (punch.pingsSent == 0 || now >= punch.lastPing + kPunchIntervalMs))
        {
            m_Peer.Ping(punch.address.ToString(false), punch.address.port);
            ++punch.pingsSent;
            punch.lastPing = now;
        }
        ++i;
    }
}
}  // namespace TransportKit
