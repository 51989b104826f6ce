// Arbitrary datagrams sent to a transport peer over loopback, and every message it delivers read
// as the legacy layer reads them: call packets, view identifiers, delta state and texts. The input
// is a sequence of datagrams, each behind a 16-bit big-endian length.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Platform/TransportKit/StringCoder.h"
#include "Platform/TransportKit/TransportPeer.h"
#include "Runtime/Network/BitStreamPacker.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Utilities/EngineRuntime.h"

using namespace TransportKit;

namespace
{
// Reads a call's payload in a fixed order: view identifier, 3-bit mode, then the values through
// the packer. A payload too short for the first two ends here; the mode's value is not used.
void ReadBody(const uint8_t* data, size_t bitCount)
{
    // The byte count rounds up so a partial last byte is kept: 13 bits need 2 bytes. The write
    // offset then marks 13 bits, not 16, as the stream's content.
    BitStream stream(data, (bitCount + 7) / 8);
    stream.SetWriteOffset(bitCount);
    NetworkViewID id;
    uint64_t mode = 0;
    if (!id.Read(stream) || !stream.ReadBits(mode, 3))
        return;
    // The earlier state the packer gets as its delta base is 40 bytes of 7; the new state gathers
    // in the second vector, whose size is checked at the end.
    std::vector<UInt8> previous(40, 7), next;
    BitStreamPacker packer(stream, &next, previous.data(), static_cast<int>(previous.size()), true);
    Vector3f position;
    Quaternionf rotation;
    std::string text;
    NetworkViewID other;
    bool flag = false;
    packer.Serialize(position, 0.00001f);
    packer.Serialize(rotation, 0.0001f);
    packer.Serialize(text);
    packer.Serialize(other);
    packer.Serialize(flag);
    if (next.size() > 4096)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = (InitializeEngineRuntime(), true);
    (void)initialized;
    // Peer and socket outlive the single input, so what one input leaves in the peer is still
    // there for the next.
    static TransportPeer* server = [] {
        TransportPeer* peer = new TransportPeer();
        if (!peer->Startup(8, 0, "127.0.0.1"))
            std::abort();
        peer->SetMaximumIncomingConnections(4);
        peer->RegisterAsRemoteProcedureCall("Call", [](RPCParameters& p) { ReadBody(p.input, p.numberOfBitsOfData); });
        return peer;
    }();
    static int client = [] {
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local));
        return fd;
    }();
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The peer was started with port 0, so the port it really got has to be asked for.
    target.sin_port = htons(server->GetInternalAddress().port);
    size_t at = 0;
    while (at + 2 <= size)
    {
        // Bytes 01 02 give 258. If only 10 bytes remain, the count below is cut to 10; a length of
        // 0 sends an empty datagram.
        const size_t length = static_cast<size_t>(data[at] << 8 | data[at + 1]);
        at += 2;
        const size_t count = length < size - at ? length : size - at;
        sendto(client, data + at, count, 0, reinterpret_cast<sockaddr*>(&target), sizeof(target));
        at += count;
        // Drained after each datagram, until no packet is returned.
        while (std::unique_ptr<Packet> packet = server->Receive())
        {
            server->HandleRPCPacket(packet->data.data(), packet->data.size(), packet->systemAddress);
            // A second pass over the same bytes, past the first one; a failed read does not stop
            // the later ones.
            BitStream stream(packet->data.data(), packet->data.size());
            stream.IgnoreBits(8);
            NetworkViewID id;
            id.Read(stream);
            std::string text;
            DecodeString(text, 4096, stream);
            SystemAddress address;
            address.Read(stream);
        }
    }
    return 0;
}
