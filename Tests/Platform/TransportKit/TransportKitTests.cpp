#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Platform/TransportKit/Address.h"
#include "Platform/TransportKit/BitStream.h"
#include "Platform/TransportKit/SecureChannel.h"
#include "Platform/TransportKit/StringCoder.h"
#include "Platform/TransportKit/TransportPeer.h"

using namespace TransportKit;

namespace
{
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// Packets each peer received while the test waited for another peer's.
std::map<TransportPeer*, std::deque<std::unique_ptr<Packet>>> gStash;

std::unique_ptr<Packet> Next(TransportPeer& peer)
{
    auto& stash = gStash[&peer];
    if (!stash.empty())
    {
        std::unique_ptr<Packet> packet = std::move(stash.front());
        stash.pop_front();
        return packet;
    }
    return peer.Receive();
}

// Polls both peers until the one waited for receives the identifier or the poll budget runs out
// (no timing involved: loopback datagrams are there by the next poll or a few later). The other
// peer's packets are kept for later.
std::unique_ptr<Packet> WaitFor(TransportPeer& peer, TransportPeer& other, uint8_t identifier, int polls = 20000)
{
    for (int i = 0; i < polls; ++i)
    {
        while (std::unique_ptr<Packet> packet = Next(peer))
        {
            if (!packet->data.empty() && packet->data[0] == identifier)
                return packet;
        }
        while (std::unique_ptr<Packet> packet = other.Receive())
            gStash[&other].push_back(std::move(packet));
    }
    return nullptr;
}
}  // namespace

TEST(TransportBitStream, WritesMostSignificantBitFirstInNetworkOrder)
{
    BitStream stream;
    stream.WriteBit(true);
    stream.WriteBits(0x5, 3);  // 1 101 0000
    stream.WriteUInt16(0x1234);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xD1, 0x23, 0x40}));
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 20u);
    stream.WriteAlignedBytes(reinterpret_cast<const uint8_t*>("A"), 1);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xD1, 0x23, 0x40, 0x41}));

    bool bit = false;
    uint64_t three = 0;
    uint16_t word = 0;
    ASSERT_TRUE(stream.ReadBit(bit) && stream.ReadBits(three, 3) && stream.ReadUInt16(word));
    EXPECT_TRUE(bit);
    EXPECT_EQ(three, 5u);
    EXPECT_EQ(word, 0x1234);
    uint8_t letter = 0;
    ASSERT_TRUE(stream.ReadAlignedBytes(&letter, 1));
    EXPECT_EQ(letter, 'A');
    EXPECT_FALSE(stream.ReadBit(bit));

    BitStream floats;
    floats.WriteFloat(1.0f);
    EXPECT_EQ(Bytes(floats), (std::vector<uint8_t>{0x3F, 0x80, 0x00, 0x00}));
}

TEST(TransportBitStream, AddressIsComplementedOctetsThenPort)
{
    SystemAddress address;
    ASSERT_TRUE(address.FromString("127.0.0.1:25000"));
    BitStream stream;
    address.Write(stream);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0x80, 0xFF, 0xFF, 0xFE, 0x61, 0xA8}));
    SystemAddress back;
    ASSERT_TRUE(back.Read(stream));
    EXPECT_EQ(back, address);
    EXPECT_EQ(back.ToString(), "127.0.0.1:25000");
    EXPECT_EQ(kUnassignedSystemAddress.ToString(), "UNASSIGNED_SYSTEM_ADDRESS");
    BitStream shortStream;
    shortStream.WriteUInt32(1);
    EXPECT_FALSE(back.Read(shortStream));
    SystemAddress kept = address;
    EXPECT_FALSE(kept.FromString("127.0.0.1:70000"));
    EXPECT_EQ(kept, address);
}

TEST(TransportStringCoder, CountThenBytesAndBoundedReads)
{
    BitStream stream;
    stream.WriteBit(true);
    EncodeString("hi", 4096, stream);
    // 1, then 0x0002 and "hi" shifted by one bit.
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0x80, 0x01, 0x34, 0x34, 0x80}));
    bool bit;
    std::string text;
    ASSERT_TRUE(stream.ReadBit(bit));
    ASSERT_TRUE(DecodeString(text, 4096, stream));
    EXPECT_EQ(text, "hi");

    BitStream cut;
    EncodeString(std::string(10, 'x'), 5, cut);
    ASSERT_TRUE(DecodeString(text, 5, cut));
    EXPECT_EQ(text, "xxxx");

    // A count past the limit or past the data fails and leaves the position.
    const uint8_t lying[] = {0xFF, 0xFF, 'a'};
    BitStream hostile(lying, sizeof(lying));
    EXPECT_FALSE(DecodeString(text, 65536, hostile));
    EXPECT_EQ(hostile.GetReadOffset(), 0u);
    EXPECT_TRUE(text.empty());
}

class TransportPeers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gStash.clear();
        ASSERT_TRUE(server.Startup(4, 0, "127.0.0.1"));
        server.SetMaximumIncomingConnections(2);
        ASSERT_TRUE(client.Startup(2, 0, "127.0.0.1"));
    }

    void ConnectClient(TransportPeer& who, const std::string& password = std::string())
    {
        ASSERT_TRUE(who.Connect("127.0.0.1", server.GetInternalAddress().port, password));
        ASSERT_NE(WaitFor(who, server, ID_CONNECTION_REQUEST_ACCEPTED), nullptr);
        ASSERT_NE(WaitFor(server, who, ID_NEW_INCOMING_CONNECTION), nullptr);
    }

    TransportPeer server;
    TransportPeer client;
};

TEST_F(TransportPeers, ConnectsAndDeliversInOrderIncludingFragments)
{
    ConnectClient(client);
    EXPECT_EQ(server.GetGuidFromSystemAddress(client.GetInternalAddress()), client.GetMyGuid());
    EXPECT_EQ(client.GetExternalAddress(), client.GetInternalAddress());
    std::vector<uint8_t> big(10000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(200 + i % 50);
    big[0] = 200;
    for (uint8_t i = 0; i < 50; ++i)
    {
        const uint8_t message[] = {static_cast<uint8_t>(128 + i % 2), i};
        ASSERT_TRUE(client.Send(message, 2, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.GetInternalAddress(), false));
    }
    ASSERT_TRUE(client.Send(big.data(), big.size(), HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.GetInternalAddress(), false));
    std::vector<std::vector<uint8_t>> got;
    for (int i = 0; i < 20000 && got.size() < 51; ++i)
    {
        while (std::unique_ptr<Packet> packet = Next(server))
            got.push_back(packet->data);
        client.Receive();
    }
    ASSERT_EQ(got.size(), 51u);
    for (uint8_t i = 0; i < 50; ++i)
        EXPECT_EQ(got[i], (std::vector<uint8_t>{static_cast<uint8_t>(128 + i % 2), i}));
    EXPECT_EQ(got[50], big);
    // Unreliable messages may not be split.
    EXPECT_FALSE(client.Send(big.data(), big.size(), HIGH_PRIORITY, UNRELIABLE, 0, server.GetInternalAddress(), false));
}

// What the server received over a number of polls, the client not polled (its queue stays put).
std::vector<uint8_t> FirstBytes(TransportPeer& peer, int polls = 2000)
{
    std::vector<uint8_t> got;
    for (int i = 0; i < polls; ++i)
    {
        while (std::unique_ptr<Packet> packet = Next(peer))
        {
            if (!packet->data.empty())
                got.push_back(packet->data[0]);
        }
    }
    return got;
}

TEST_F(TransportPeers, SystemSendsLeaveAtOnceOthersByPriorityAndChannelsKeepTheirOrder)
{
    ConnectClient(client);
    const SystemAddress to = server.GetInternalAddress();
    const uint8_t low[] = {200}, medium[] = {201}, high[] = {202}, system[] = {203};
    // Unordered, each on its own channel: the arrival order is the order they left in.
    ASSERT_TRUE(client.Send(low, 1, LOW_PRIORITY, RELIABLE, 1, to, false));
    ASSERT_TRUE(client.Send(medium, 1, MEDIUM_PRIORITY, UNRELIABLE, 2, to, false));
    ASSERT_TRUE(client.Send(high, 1, HIGH_PRIORITY, RELIABLE, 3, to, false));
    ASSERT_TRUE(client.Send(system, 1, SYSTEM_PRIORITY, RELIABLE, 4, to, false));
    EXPECT_EQ(FirstBytes(server), (std::vector<uint8_t>{203}));
    client.Receive();
    EXPECT_EQ(FirstBytes(server), (std::vector<uint8_t>{202, 201, 200}));
    // On one ordered channel a later high send still arrives after an earlier low one.
    const uint8_t first[] = {210}, second[] = {211};
    ASSERT_TRUE(client.Send(first, 1, LOW_PRIORITY, RELIABLE_ORDERED, 0, to, false));
    ASSERT_TRUE(client.Send(second, 1, HIGH_PRIORITY, RELIABLE_ORDERED, 0, to, false));
    client.Receive();
    EXPECT_EQ(FirstBytes(server), (std::vector<uint8_t>{210, 211}));
    // Closing sends what waits ahead of the goodbye.
    const uint8_t last[] = {220};
    ASSERT_TRUE(client.Send(last, 1, LOW_PRIORITY, RELIABLE, 5, to, false));
    client.CloseConnection(to, true);
    EXPECT_EQ(FirstBytes(server), (std::vector<uint8_t>{220, ID_DISCONNECTION_NOTIFICATION}));
}

TEST_F(TransportPeers, RefusesWrongPasswordAndFullServer)
{
    server.SetIncomingPassword("secret");
    ASSERT_TRUE(client.Connect("127.0.0.1", server.GetInternalAddress().port, "wrong"));
    EXPECT_NE(WaitFor(client, server, ID_INVALID_PASSWORD), nullptr);
    ConnectClient(client, "secret");

    TransportPeer second, third;
    ASSERT_TRUE(second.Startup(2, 0, "127.0.0.1"));
    ASSERT_TRUE(third.Startup(2, 0, "127.0.0.1"));
    ConnectClient(second, "secret");
    ASSERT_TRUE(third.Connect("127.0.0.1", server.GetInternalAddress().port, "secret"));
    EXPECT_NE(WaitFor(third, server, ID_NO_FREE_INCOMING_CONNECTIONS), nullptr);
    EXPECT_EQ(server.NumberOfConnections(), 2);
}

TEST_F(TransportPeers, DisconnectionIsReported)
{
    ConnectClient(client);
    client.CloseConnection(server.GetInternalAddress(), true);
    std::unique_ptr<Packet> notice = WaitFor(server, client, ID_DISCONNECTION_NOTIFICATION);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->systemAddress, client.GetInternalAddress());
    EXPECT_EQ(server.NumberOfConnections(), 0);
}

TEST_F(TransportPeers, CallsByNameWithTimestamp)
{
    ConnectClient(client);
    std::string seenName;
    std::vector<uint8_t> seenBits;
    size_t seenCount = 0;
    uint64_t seenTime = 0;
    server.RegisterAsRemoteProcedureCall("Hello", [&](RPCParameters& p) {
        seenName = p.functionName;
        seenCount = p.numberOfBitsOfData;
        seenBits.assign(p.input, p.input + (p.numberOfBitsOfData + 7) / 8);
        seenTime = p.remoteTimestamp;
    });
    const uint8_t bits[] = {0xA5, 0xC0};  // ten bits: 1010010111
    const uint64_t when = client.GetTime();
    ASSERT_TRUE(client.RPC("Hello", bits, 10, HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.GetInternalAddress(), false, &when));
    std::unique_ptr<Packet> call = WaitFor(server, client, ID_TIMESTAMP);
    ASSERT_NE(call, nullptr);
    ASSERT_GE(call->data.size(), 10u);
    EXPECT_EQ(call->data[9], ID_RPC);
    EXPECT_EQ(server.HandleRPCPacket(call->data.data(), call->data.size(), call->systemAddress), "");
    EXPECT_EQ(seenName, "Hello");
    EXPECT_EQ(seenCount, 10u);
    EXPECT_EQ(seenBits, (std::vector<uint8_t>{0xA5, 0xC0}));
    // One clock on one machine: the shifted time is the sent one within the ping's half round trip.
    EXPECT_LE(seenTime > when ? seenTime - when : when - seenTime, 1000u);
    EXPECT_NE(server.HandleRPCPacket(call->data.data(), 12, call->systemAddress), "");
    const uint8_t unknown[] = {ID_RPC, 0, 1, 'X', 0, 0, 0, 0};
    EXPECT_EQ(server.HandleRPCPacket(unknown, sizeof(unknown), call->systemAddress), "Remote procedure call 'X' is not registered");
}

TEST_F(TransportPeers, UnconnectedPingAnswersWithTheEchoedTime)
{
    ASSERT_TRUE(client.Ping("127.0.0.1", server.GetInternalAddress().port));
    std::unique_ptr<Packet> pong = WaitFor(client, server, ID_PONG);
    ASSERT_NE(pong, nullptr);
    EXPECT_EQ(pong->data.size(), 9u);
    EXPECT_EQ(pong->systemAddress, server.GetInternalAddress());
}

TEST(TransportTimeouts, SilentTargetFailsAfterTwelveTriesOnTheInjectedClock)
{
    TransportPeer silent, client;
    ASSERT_TRUE(silent.Startup(1, 0, "127.0.0.1"));  // never polled: answers nothing
    ASSERT_TRUE(client.Startup(1, 0, "127.0.0.1"));
    uint64_t now = 1000;
    client.SetClock([&] { return now; });
    ASSERT_TRUE(client.Connect("127.0.0.1", silent.GetInternalAddress().port, ""));
    for (; now < 1000 + 5999; now += 100)
        ASSERT_EQ(client.Receive(), nullptr) << now;
    now = 1000 + 6000;
    std::unique_ptr<Packet> failed = client.Receive();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->data[0], ID_CONNECTION_ATTEMPT_FAILED);
}

TEST(TransportSecurity, SealedDatagramsOpenOnceFromTheOtherSideOnly)
{
    // Sealed by Python's cryptography package (AES-256-GCM, key bytes 0 to 31, nonce direction 2
    // and counter 5, the first 13 bytes as associated data) around the datagram 5 "sealed by python".
    const uint8_t sealed[] = {0x0c, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x03, 0xc9, 0x01,
                              0xe4, 0xd7, 0x1e, 0x4d, 0x7f, 0xba, 0x89, 0x6a, 0x0f, 0x7d, 0x74, 0x44, 0x22, 0x32, 0x96, 0x9f,
                              0x13, 0xb8, 0xa3, 0xc2, 0xb5, 0xbb, 0x50, 0x65, 0xde, 0x7d, 0x23, 0x35, 0x35, 0x72};
    SessionKey key;
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> plain;
    SealedChannel connecting(key, true);
    ASSERT_TRUE(connecting.Open(sealed, sizeof(sealed), plain));
    EXPECT_EQ(plain[0], 5);
    EXPECT_EQ(std::string(plain.begin() + 1, plain.end()), "sealed by python");
    EXPECT_FALSE(connecting.Open(sealed, sizeof(sealed), plain)) << "a replay";

    std::vector<uint8_t> tampered(sealed, sealed + sizeof(sealed));
    tampered[20] ^= 1;
    SealedChannel fresh(key, true);
    EXPECT_FALSE(fresh.Open(tampered.data(), tampered.size(), plain));
    SealedChannel accepting(key, false);
    EXPECT_FALSE(accepting.Open(sealed, sizeof(sealed), plain)) << "its own direction sent back";

    // Out of order within the window, each once.
    const uint8_t first[] = {5, 1};
    const uint8_t second[] = {5, 2};
    std::vector<uint8_t> a, b;
    accepting.Seal(first, sizeof(first), a);
    accepting.Seal(second, sizeof(second), b);
    SealedChannel receiver(key, true);
    ASSERT_TRUE(receiver.Open(b.data(), b.size(), plain));
    EXPECT_EQ(plain, (std::vector<uint8_t>{5, 2}));
    ASSERT_TRUE(receiver.Open(a.data(), a.size(), plain));
    EXPECT_EQ(plain, (std::vector<uint8_t>{5, 1}));
    EXPECT_FALSE(receiver.Open(a.data(), a.size(), plain));
}

TEST(TransportSecurity, ASecureServerConnectsAndDelivers)
{
    gStash.clear();
    TransportPeer server;
    TransportPeer client;
    ASSERT_TRUE(server.InitializeSecurity());
    ASSERT_TRUE(server.Startup(4, 0, "127.0.0.1"));
    EXPECT_FALSE(server.InitializeSecurity()) << "not while active";
    server.SetMaximumIncomingConnections(2);
    ASSERT_TRUE(client.Startup(2, 0, "127.0.0.1"));
    ASSERT_TRUE(client.Connect("127.0.0.1", server.GetInternalAddress().port, std::string()));
    ASSERT_NE(WaitFor(client, server, ID_CONNECTION_REQUEST_ACCEPTED), nullptr);
    ASSERT_NE(WaitFor(server, client, ID_NEW_INCOMING_CONNECTION), nullptr);
    std::vector<uint8_t> big(5000, 201);
    const uint8_t small[] = {130, 7};
    ASSERT_TRUE(client.Send(small, sizeof(small), HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.GetInternalAddress(), false));
    ASSERT_TRUE(client.Send(big.data(), big.size(), HIGH_PRIORITY, RELIABLE_ORDERED, 0, server.GetInternalAddress(), false));
    std::vector<std::vector<uint8_t>> got;
    for (int i = 0; i < 20000 && got.size() < 2; ++i)
    {
        while (std::unique_ptr<Packet> packet = Next(server))
            got.push_back(packet->data);
        client.Receive();
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::vector<uint8_t>{130, 7}));
    EXPECT_EQ(got[1], big);
    const uint8_t back[] = {131, 9};
    ASSERT_TRUE(server.Send(back, sizeof(back), HIGH_PRIORITY, RELIABLE_ORDERED, 0, client.GetInternalAddress(), false));
    std::unique_ptr<Packet> reply = WaitFor(client, server, 131);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->data, (std::vector<uint8_t>{131, 9}));
}
