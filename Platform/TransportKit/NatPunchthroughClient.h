#pragma once
// Opens a path between two peers behind address translation with the help of a facilitator both
// are connected to. Messages on the facilitator connection (reliable):
//   64 open request      (to the facilitator) the target's GUID(64)
//   65 connect at        (from the facilitator, to both sides) the other side's GUID(64), its
//                        address as the facilitator sees it (48), initiator bit (1 on the asking side)
//   69 target not connected, 71 connection to target lost   (from the facilitator) the GUID(64)
// Both sides then send unconnected pings to the other's address, every 100 ms, 20 at most; the
// first pong from that address means the way is open both ways. The result arrives among the
// peer's packets: 74 and one byte (1 on the asking side, 0 on the other), or 73 and one bit
// (1 on the asking side) when no pong came.
#include <memory>
#include <vector>

#include "Platform/TransportKit/TransportPeer.h"

namespace TransportKit
{
class NatPunchthroughClient
{
public:
    explicit NatPunchthroughClient(TransportPeer& peer) : m_Peer(peer) {}

    // Only this system's connect-at messages are taken.
    void SetFacilitator(const SystemAddress& facilitator) { m_Facilitator = facilitator; }
    // Asks the facilitator (connected) for a path to the target; false when the send fails.
    bool OpenNAT(const Guid& target, const SystemAddress& facilitator);
    // Takes the packets that belong to a punch: 65 from the facilitator, pongs from an address being punched. True when the packet was consumed.
    bool OnPacket(const Packet& packet);
    // Sends the pings that are due; finished punches append their result packets.
    void Update(std::vector<std::unique_ptr<Packet>>& results);

private:
    struct Punch
    {
        Guid guid;
        SystemAddress address;
        bool initiator = false;
        int pingsSent = 0;
        uint64_t lastPing = 0;
        bool answered = false;
    };
    TransportPeer& m_Peer;
    SystemAddress m_Facilitator;
    std::vector<Punch> m_Punches;
};
}  // namespace TransportKit
