/*
 * Pins down the bit layout of view identifiers, the way identifier numbers are handed out in
 * batches, and the change bits of the delta packer. Expected bytes are written out as literals, so
 * a mistake shared by writing and reading cannot cancel itself out in a round trip. The packer
 * cases are chained: the state one packer stores is the previous state of the next, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Network/BitStreamPacker.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"

using TransportKit::BitStream;

namespace
{
NetworkViewID Scene(UInt32 number, UInt32 prefix)
{
    NetworkViewID id;
    id.SetSceneID(number);
    id.levelPrefix = prefix;
    return id;
}

NetworkViewID Allocated(UInt32 number)
{
    NetworkViewID id;
    id.SetAllocatedID(number);
    return id;
}

// Whole bytes are returned, with a partly used last byte included: 34 bits give five bytes.
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
}  // namespace

TEST(NetworkViewIDEncoding, FormsAndSizes)
{
    // Bits worked out by hand from the form table: short scene 00 pppp nnnnnnnnnn, short
    // allocated 01 n(14), long scene 100 p(15) n(14), long allocated 101 n(29).
    struct Case
    {
        NetworkViewID id;
        size_t bits;
        std::vector<uint8_t> bytes;
    };
    // The cases sit on both sides of each limit. Scene(1023, 15) fills the short form, 00 1111
    // 1111111111, which is 3F FF. Number 1024 no longer fits in 10 bits and prefix 16 no longer
    // fits in 4, so either one alone forces the long form. Allocated numbers change form between
    // 16383 and 16384.
    const Case cases[] = {
        {Scene(1023, 15), 16, {0x3F, 0xFF}},
        {Scene(1024, 15), 32, {0x80, 0x03, 0xC4, 0x00}},
        {Scene(5, 16), 32, {0x80, 0x04, 0x00, 0x05}},
        {Allocated(16383), 16, {0x7F, 0xFF}},
        {Allocated(16384), 32, {0xA0, 0x00, 0x40, 0x00}},
        {Allocated(1), 16, {0x40, 0x01}},
    };
    for (const Case& c : cases)
    {
        BitStream stream;
        ASSERT_TRUE(c.id.Write(stream)) << c.id.ToString();
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits) << c.id.ToString();
        EXPECT_EQ(Bytes(stream), c.bytes) << c.id.ToString();
        NetworkViewID back;
        ASSERT_TRUE(back.Read(stream));
        EXPECT_EQ(back, c.id) << c.id.ToString();
    }
}

TEST(NetworkViewIDEncoding, RefusesWhatNoFormCarriesAndBadReads)
{
    // Each identifier is one past what its long form can hold: 29 bits for an allocated number, 14
    // for a scene number and 15 for a level prefix. A refused write must leave the stream empty,
    // so nothing half-written is sent.
    for (const NetworkViewID& id : {Allocated(1u << 29), Scene(16384, 0), Scene(1, 32768)})
    {
        BitStream stream;
        EXPECT_FALSE(id.Write(stream)) << id.ToString();
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
    }
    BitStream fifteen;
    // The leading 00 selects the short scene form, which needs 16 bits, so the read falls one bit
    // short. The identifier held 7 before, which shows that a failed read resets it rather than
    // leaving the old value.
    fifteen.WriteBits(0x1FFF, 15);
    NetworkViewID id = Allocated(7);
    EXPECT_FALSE(id.Read(fifteen));
    EXPECT_EQ(id, NetworkViewID());
    // The reserved 64-bit form (11...) would leave the rest of the stream misaligned: refused.
    BitStream wide;
    wide.WriteBits(0xC000000000000000ull, 64);
    EXPECT_FALSE(id.Read(wide));
    EXPECT_EQ(wide.GetReadOffset(), 0u);
    // A long form cut short.
    BitStream cut;
    // The leading bits 101 announce a 32-bit allocated form, but only 16 bits are there.
    cut.WriteBits(0xA000, 16);
    EXPECT_FALSE(id.Read(cut));
}

TEST(NetworkViewIDEncoding, TextForms)
{
    EXPECT_EQ(Scene(3, 2).ToString(), "SceneID: 3 Level Prefix: 2");
    EXPECT_EQ(Allocated(51).ToString(), "AllocatedID: 51");
    EXPECT_EQ(NetworkViewID().ToString(), "AllocatedID: 0");
    // The kind is part of the identity, so equal numbers of different kinds do not match.
    EXPECT_NE(Scene(4, 0), Allocated(4));
}

TEST(NetworkViewIDAllocatorTests, BatchesOwnersAndRequests)
{
    NetworkViewIDAllocator server;
    // Batches hold 50 numbers, so batch n covers 50n to 50n + 49. Number 0 is skipped because it
    // equals the default identifier, which is also what an allocator with no numbers left returns.
    server.Clear(50, 100, 0, -1);
    EXPECT_EQ(server.AllocateBatch(0), 0u);
    server.AddAvailableBatch(0);
    EXPECT_EQ(server.AllocateViewID(), Allocated(1));
    EXPECT_EQ(server.AllocateBatch(1), 1u);
    EXPECT_EQ(server.AllocateBatch(1), 2u);
    // Number 60 falls in batch 1, given to player 1, and 20 in batch 0, given to player 0. Number
    // 150 belongs to batch 3, which has not been allocated to anyone, so the answer is -1. Scene
    // identifiers belong to 0 whatever their number.
    EXPECT_EQ(server.FindOwner(Allocated(60)), 1);
    EXPECT_EQ(server.FindOwner(Allocated(20)), 0);
    EXPECT_EQ(server.FindOwner(Allocated(150)), -1);
    EXPECT_EQ(server.FindOwner(Scene(60, 0)), 0);
    // 48 left in the first range, then the next one.
    for (int i = 2; i < 50; ++i)
        EXPECT_EQ(server.AllocateViewID(), Allocated(i));
    server.AddAvailableBatch(3);
    EXPECT_EQ(server.AllocateViewID(), Allocated(150));
    NetworkViewIDAllocator empty;
    empty.Clear(50, 100, 0, -1);
    EXPECT_EQ(empty.AllocateViewID(), NetworkViewID());

    NetworkViewIDAllocator client;
    client.Clear(50, 100, 0, 2);
    // The request covers the shortfall below 100 free numbers, rounded up to whole batches: none
    // free asks for 2, 49 free lacks 51 and still asks for 2, and 99 free lacks 1 and asks for 1.
    // Pending batches count as if they had already arrived.
    EXPECT_EQ(client.ShouldRequestMoreBatches(), 2);
    client.FeedAvailableBatch(1);
    client.AllocateViewID();
    EXPECT_EQ(client.ShouldRequestMoreBatches(), 2);  // 49 free
    client.FeedAvailableBatch(2);
    EXPECT_EQ(client.ShouldRequestMoreBatches(), 1);  // 99 free
    client.SetPendingBatches(1);
    EXPECT_EQ(client.ShouldRequestMoreBatches(), 0);  // 99 + 50 pending
    client.SetPendingBatches(0);
    client.FeedAvailableBatch(4);
    EXPECT_EQ(client.FindOwner(Allocated(60)), 2);
    EXPECT_EQ(client.FindOwner(Allocated(160)), 0);  // another client's batch reads as the server's
}

TEST(BitStreamPackerTests, DeltaCases)
{
    // Initial state: 0.000001 is within 0.00001 of zero (bit 0, stored 0); 2.0 goes out whole.
    std::vector<UInt8> first;
    BitStream stream;
    {
        BitStreamPacker packer(stream, &first, nullptr, 0, false);
        float small = 0.000001f, two = 2.0f;
        packer.Serialize(small, 0.00001f);
        packer.Serialize(two, 0.00001f);
        EXPECT_TRUE(packer.HasChanged());
    }
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0x50, 0x00, 0x00, 0x00, 0x00}));  // 0, 1, 0x40000000
    // The stored state holds 0 for the small value, not 0.000001, so it matches what the receiver
    // was told.
    EXPECT_EQ(first, (std::vector<UInt8>{0, 0, 0, 0, 0, 0, 0, 0x40}));

    // Two small moves of 0.6 × delta: the first stays (previous stored), the second crosses.
    std::vector<UInt8> second, third;
    BitStream quiet, loud;
    // The stored value must stay 2.0 when 2.6 is held back. The next value, 3.2, is then 1.2 away
    // and is sent; measured from 2.6 it would be only 0.6 away, and slow movement would never go
    // out.
    float value = 2.0f + 0.6f;
    {
        BitStreamPacker packer(quiet, &second, first.data(), 8, false);
        float zero = 0.0f;
        packer.Serialize(zero, 1.0f);
        packer.Serialize(value, 1.0f);
        EXPECT_FALSE(packer.HasChanged());
    }
    EXPECT_EQ(quiet.GetNumberOfBitsUsed(), 2u);
    EXPECT_EQ(second, first);
    value = 2.0f + 1.2f;
    {
        BitStreamPacker packer(loud, &third, second.data(), 8, false);
        float zero = 0.0f;
        packer.Serialize(zero, 1.0f);
        packer.Serialize(value, 1.0f);
        EXPECT_TRUE(packer.HasChanged());
    }
    // Two change bits, plus the one float that moved.
    EXPECT_EQ(loud.GetNumberOfBitsUsed(), 2u + 32u);

    // An unchanged bool costs its bit and marks nothing.
    std::vector<UInt8> bools;
    const UInt8 previousTrue[] = {1};
    BitStream boolStream;
    {
        BitStreamPacker packer(boolStream, &bools, previousTrue, 1, false);
        bool flag = true;
        packer.Serialize(flag);
        EXPECT_FALSE(packer.HasChanged());
    }
    EXPECT_EQ(boolStream.GetNumberOfBitsUsed(), 1u);

    // Without buffers every write counts as a change.
    BitStream plain;
    {
        BitStreamPacker packer(plain, false);
        SInt32 same = 0;
        packer.Serialize(same);
        EXPECT_TRUE(packer.HasChanged());
    }
    // This form has no change bits either: the integer takes exactly its four bytes.
    EXPECT_EQ(Bytes(plain), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(BitStreamPackerTests, ReadingAShortDeltaStreamKeepsPreviousValues)
{
    const float previous[2] = {1.5f, 2.5f};
    BitStream stream;
    stream.WriteBit(true);
    stream.WriteFloat(9.0f);  // the second value's change bit is missing
    std::vector<UInt8> next;
    BitStreamPacker packer(stream, &next, reinterpret_cast<const UInt8*>(previous), 8, true);
    float a = 0, b = 0;
    // The first value has its change bit and its data, so it is read as 9.0. The second finds the
    // stream at its end, falls back to the previous 2.5 and marks the packer as failed.
    packer.Serialize(a, 0.1f);
    packer.Serialize(b, 0.1f);
    EXPECT_EQ(a, 9.0f);
    EXPECT_EQ(b, 2.5f);
    EXPECT_FALSE(packer.IsOk());

    // A text entry whose bytes run past the end of the previous state reads as empty.
    const UInt8 broken[] = {10, 0, 0, 0, 'a', 'b'};
    BitStream textStream;
    textStream.WriteBit(false);
    std::vector<UInt8> textNext;
    BitStreamPacker textPacker(textStream, &textNext, broken, sizeof(broken), true);
    std::string text = "x";
    textPacker.Serialize(text);
    EXPECT_EQ(text, "");
}
