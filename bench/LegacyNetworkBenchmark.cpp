// The legacy networking layer on loopback: a call by name's round trip between two transport
// peers (the server's handler answers with a call back) against a raw UDP echo of the same bytes;
// and one state round of 200 synchronized Transforms at send rate 15 (each moved a little, a few
// components changed) in delta-compressed wire bytes against the raw bytes of the changed values.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "Platform/TransportKit/TransportPeer.h"
#include "Runtime/Network/BitStreamPacker.h"
#include "bench/BestSeconds.h"

using namespace TransportKit;

namespace
{
constexpr int kRoundTrips = 2000;
constexpr int kTransforms = 200;

double CallRoundTrips()
{
    TransportPeer server, client;
    server.Startup(2, 0, "127.0.0.1");
    server.SetMaximumIncomingConnections(1);
    client.Startup(1, 0, "127.0.0.1");
    client.Connect("127.0.0.1", server.GetInternalAddress().port, "");
    bool connected = false;
    while (!connected)
    {
        server.Receive();
        while (std::unique_ptr<Packet> packet = client.Receive())
            connected = connected || packet->data[0] == ID_CONNECTION_REQUEST_ACCEPTED;
    }
    const uint8_t body[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    int answers = 0;
    server.RegisterAsRemoteProcedureCall("Ping", [&](RPCParameters& p) {
        server.RPC("Pong", p.input, p.numberOfBitsOfData, HIGH_PRIORITY, RELIABLE_ORDERED, 0, p.sender, false, nullptr);
    });
    client.RegisterAsRemoteProcedureCall("Pong", [&](RPCParameters&) { ++answers; });
    return BestSeconds(3, [&] {
        for (int i = 0; i < kRoundTrips; ++i)
        {
            const int before = answers;
            client.RPC("Ping", body, 64, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.GetInternalAddress(), false, nullptr);
            while (answers == before)
            {
                while (std::unique_ptr<Packet> packet = server.Receive())
                    server.HandleRPCPacket(packet->data.data(), packet->data.size(), packet->systemAddress);
                while (std::unique_ptr<Packet> packet = client.Receive())
                    client.HandleRPCPacket(packet->data.data(), packet->data.size(), packet->systemAddress);
            }
        }
    }) / kRoundTrips;
}

double RawEchoRoundTrips()
{
    const int echo = socket(AF_INET, SOCK_DGRAM, 0);
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(echo, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(echo, reinterpret_cast<sockaddr*>(&address), &length);
    uint8_t datagram[32] = {};
    const double seconds = BestSeconds(3, [&] {
        for (int i = 0; i < kRoundTrips; ++i)
        {
            sendto(sender, datagram, sizeof(datagram), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address));
            sockaddr_in from{};
            socklen_t fromLength = sizeof(from);
            const ssize_t got = recvfrom(echo, datagram, sizeof(datagram), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            sendto(echo, datagram, static_cast<size_t>(got), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
            recv(sender, datagram, sizeof(datagram), 0);
        }
    }) / kRoundTrips;
    close(echo);
    close(sender);
    return seconds;
}

struct Pose
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

// Packs every Transform against its last state the way a view's state round does; returns the
// wire bytes (state message header included) and the raw bytes of the values that changed.
void StateRound(std::vector<Pose>& poses, std::vector<std::vector<UInt8>>& states, size_t& wire, size_t& raw)
{
    wire = raw = 0;
    for (size_t i = 0; i < poses.size(); ++i)
    {
        Pose& pose = poses[i];
        pose.position.x += 0.05f;
        if (i % 4 == 0)
            pose.position.z -= 0.02f;
        raw += (i % 4 == 0 ? 2 : 1) * sizeof(float);
        BitStream stream;
        stream.WriteUInt8(ID_TIMESTAMP);
        stream.WriteUInt64(0);
        stream.WriteUInt8(127);
        NetworkViewID id;
        id.SetAllocatedID(static_cast<UInt32>(i + 1));
        id.Write(stream);
        std::vector<UInt8> next;
        BitStreamPacker packer(stream, &next, states[i].data(), static_cast<int>(states[i].size()), false);
        packer.Serialize(pose.position, 0.00001f);
        packer.Serialize(pose.rotation, 0.0001f);
        packer.Serialize(pose.scale, 0.00001f);
        if (packer.HasChanged())
            wire += stream.GetNumberOfBytesUsed();
        states[i] = std::move(next);
    }
}
}  // namespace

int main()
{
    const double call = CallRoundTrips();
    const double echo = RawEchoRoundTrips();
    std::printf("call round trip %.2f us, raw UDP echo %.2f us, ratio %.2f\n", call * 1e6, echo * 1e6, call / echo);

    std::vector<Pose> poses(kTransforms, Pose{Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1)});
    std::vector<std::vector<UInt8>> states(kTransforms);
    size_t wire = 0, raw = 0;
    StateRound(poses, states, wire, raw);  // the initial states
    StateRound(poses, states, wire, raw);
    std::printf("state round of %d Transforms at rate 15: %zu wire bytes (%zu bytes/s), %zu raw bytes of changed values, ratio %.2f\n",
                kTransforms, wire, wire * 15, raw, static_cast<double>(wire) / raw);
    return 0;
}
