#pragma once
// The master-server client (slot 15): registers the running server as a row of its game type's
// table, refreshes the row, and fetches the table into a host list, over a small table protocol:
//   75 query        2 0 0, table (text 32), 0 bit, 8 bits 0 (columns), 8 bits 0 (filters), 8 bits 0 (rows)
//   76 row update   2 0 0, table, 0 bit, 8 bits mode 1, has-row bit [row 32], 8 bits cell count, cells
//   77 row removal  table, 0 bit, row 32
//   78 query reply  column count 32, columns (name text 64, type 8), row count 32,
//                   rows (row 32, then per column a present bit and its value)
//   200 row identifier (32)  201 redirect (two addresses)  202 message (length 32, bytes)
// A cell is its column name (text 64), its type (0 numeric, 1 text, 2 byte block) and its value:
// a numeric is a 64-bit IEEE double, a text the string coder's form (4096), a byte block a 32-bit
// length and the bytes, byte aligned. Integers are big-endian.
#include <memory>
#include <string>
#include <vector>

#include "Platform/TransportKit/TransportPeer.h"
#include "Runtime/BaseClasses/GameManager.h"

struct HostData
{
    int useNat = 0;
    std::string gameType;
    std::string gameName;
    int connectedPlayers = 0;
    int playerLimit = 0;
    std::vector<std::string> ip;
    int port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

// One cell of the table protocol.
struct MasterServerCell
{
    std::string column;
    int type = 0;  // 0 numeric, 1 text, 2 byte block
    double number = 0.0;
    std::string bytes;  // text or byte block
    bool operator==(const MasterServerCell& other) const
    {
        return column == other.column && type == other.type && number == other.number && bytes == other.bytes;
    }
    void Write(TransportKit::BitStream& stream) const;
    bool ReadValue(TransportKit::BitStream& stream);
};

class MasterServerInterface : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(MasterServerInterface, GlobalGameManager, 155)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kDefaultPort = 23466;

    MasterServerInterface(MemLabelId label, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    void NetworkUpdate() override;
    void NetworkReset() override;

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void UnregisterHost();
    void QueryHostList(const std::string& gameType);
    std::vector<HostData> PollHostList() const { return m_HostList; }
    void ClearHostList() { m_HostList.clear(); }
    // A packet from the master server (through the network manager's peer or the query peer).
    void ProcessPacket(TransportKit::Packet& packet, bool fromQueryPeer);
    void ResetQueryPeer();

    std::string GetAddressText() const;
    void SetAddressText(const std::string& text);
    int GetPort() const { return m_Address.port; }
    void SetPort(int port) { m_Address.port = static_cast<uint16_t>(port); }
    int GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    const TransportKit::SystemAddress& GetAddress() const { return m_Address; }
    // True when the address (of a packet the network manager received) is the master server's.
    bool IsMasterServerAddress(const TransportKit::SystemAddress& address) const;

private:
    bool ResolveAddress();
    void ConnectToMasterServer();
    void SendHostUpdate();
    bool UpdateHostCells();
    void SendRowUpdate(bool withRowID);
    void SendQuery();
    void ReadQueryReply(TransportKit::BitStream& stream);
    // False when the table breaks off; the rows read before stay in the list for the caller to drop.
    bool ReadHostTable(TransportKit::BitStream& stream);
    static double Now();

    std::unique_ptr<TransportKit::TransportPeer> m_QueryPeer;
    bool m_Connecting = false;
    bool m_QueryPending = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    int m_RowID = -1;
    bool m_Registered = false;
    double m_LastUpdate = 0.0;
    TransportKit::SystemAddress m_Address{0, kDefaultPort};
    int m_UpdateRate = 10;
    std::vector<MasterServerCell> m_Cells;
    bool m_DedicatedServer = false;
    double m_LastQuery = 0.0;
};

// No fields of its own are saved.
template <class TransferFunction>
void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

// Null before the global managers are loaded.
MasterServerInterface* GetMasterServerInterfaceIfExists();
// The dotted IPv4 texts of the interfaces that are up, 127.0.0.1 left out, at most ten.
std::vector<std::string> GetInterfaceAddresses();
