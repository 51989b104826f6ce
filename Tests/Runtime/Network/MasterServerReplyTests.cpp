#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/TransportKit/BitStream.h"
#include "Platform/TransportKit/StringCoder.h"
#include "Platform/TransportKit/TransportPeer.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkClasses.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

using namespace TransportKit;

namespace
{
// A query reply (78) as the master server's lightweight database writes it: the columns (name,
// type: 0 number, 1 text, 2 bytes), the row count, then each row's identifier and, per column, a
// presence bit and the value. Columns 4 to 12 are the ones a host row is read by.
class HostTable
{
public:
    HostTable()
    {
        m_Stream.WriteUInt8(78);
        const std::vector<std::pair<const char*, int>> columns = {
            {"Row", 0},         {"Owner", 1},      {"Created", 0},    {"Updated", 0},
            {"NAT", 0},         {"Game name", 1},  {"Connected players", 0}, {"Player limit", 0},
            {"Password protected", 0}, {"IP address", 2}, {"Port", 0}, {"Comment", 1}, {"GUID", 1}};
        m_Stream.WriteUInt32(uint32_t(columns.size()));
        for (const auto& [name, type] : columns)
        {
            EncodeString(name, 64, m_Stream);
            m_Stream.WriteUInt8(uint8_t(type));
        }
    }
    void Rows(uint32_t count) { m_Stream.WriteUInt32(count); }
    void Host(uint32_t id, const std::string& name)
    {
        m_Stream.WriteUInt32(id);
        Number(id);
        Text("127.0.0.1");
        Number(0);
        Number(0);
        Number(1);  // NAT
        Text(name);
        Number(2);
        Number(8);
        Number(0);
        std::string slot = "10.1.2.3";
        slot.resize(16, '\0');
        m_Stream.WriteBit(true);
        m_Stream.WriteUInt32(uint32_t(slot.size()));
        m_Stream.WriteAlignedBytes(reinterpret_cast<const uint8_t*>(slot.data()), slot.size());
        Number(25000);
        Text("a comment");
        Text("12345");
    }
    TransportKit::Packet MakePacket() const
    {
        TransportKit::Packet packet;
        packet.data.assign(m_Stream.GetData(), m_Stream.GetData() + m_Stream.GetNumberOfBytesUsed());
        return packet;
    }

private:
    void Number(double value)
    {
        m_Stream.WriteBit(true);
        uint64_t bits;
        static_assert(sizeof(bits) == sizeof(value));
        std::memcpy(&bits, &value, sizeof(bits));
        m_Stream.WriteUInt64(bits);
    }
    void Text(const std::string& text)
    {
        m_Stream.WriteBit(true);
        EncodeString(text, 4096, m_Stream);
    }
    BitStream m_Stream;
};
}  // namespace

// A table that breaks off lists no host at all, not the rows read before the break.
TEST(MasterServerReply, ATableCutShortListsNoHost)
{
    RegisterNetworkTestClasses();
    MasterServerInterface* master = static_cast<MasterServerInterface*>(
        Object::CreateInstanceOfClass(MasterServerInterface::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(master, nullptr);
    master->ResetToDefaults();

    HostTable whole;
    whole.Rows(1);
    whole.Host(7, "Arena");
    Packet packet = whole.MakePacket();
    master->ProcessPacket(packet, true);
    const std::vector<HostData> listed = master->PollHostList();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].gameName, "Arena");
    EXPECT_EQ(listed[0].port, 25000);
    EXPECT_EQ(listed[0].ip, std::vector<std::string>{"10.1.2.3"});
    EXPECT_EQ(listed[0].guid, "12345");

    // Three rows announced, two sent: the table breaks off where the third should start.
    HostTable broken;
    broken.Rows(3);
    broken.Host(8, "First");
    broken.Host(9, "Second");
    packet = broken.MakePacket();
    TestLogCapture log;
    master->ProcessPacket(packet, true);
    EXPECT_TRUE(master->PollHostList().empty()) << "the rows before the break are not listed";
    EXPECT_EQ(log.Count("Received malformed data in the host list from the master server"), 1);
    DeleteObject(master);
}
