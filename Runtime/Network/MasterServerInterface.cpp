/*
 * Lists a running game server as a row in a master server's table and fetches the rows of other
 * hosts for scripts. Host rows travel over the network manager's peer, while list queries use
 * m_QueryPeer, so a client can query without hosting. Both kinds of request connect first if
 * necessary and are completed in ProcessPacket once the connection is accepted. NetworkUpdate
 * repeats changed host rows at the update rate and drains the query peer. m_Address and m_GameType
 * are shared by both paths, and m_RowID stays -1 until the master server has assigned a row.
 */
#include "Runtime/Network/MasterServerInterface.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/time.h>

#include <cstring>

#include "Platform/TransportKit/StringCoder.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/GameObjectMessages.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(MasterServerInterface, false)
IMPLEMENT_OBJECT_SERIALIZE(MasterServerInterface)

using namespace TransportKit;

namespace
{
// Sent right after the message identifier in queries and row updates; a row removal goes without
// it.
const uint8_t kProtocol[3] = {2, 0, 0};
const int kTableNameChars = 32;
const int kColumnNameChars = 64;
const int kCellTextChars = 4096;
// Bounds the column count a reply may claim before memory is reserved for it.
const int kMaxColumns = 64;

// These values share the first message byte with the transport's own identifiers, and
// ProcessPacket tells both apart in one switch, so a value handled there must not equal a
// transport identifier handled there.
enum MasterServerMessage : uint8_t
{
    kQuery = 75,
    kRowUpdate = 76,
    kRowRemoval = 77,
    kQueryReply = 78,
    kNoSuchTable = 79,
    kWrongPassword = 80,
    kRowIdentifier = 200,
    kRedirect = 201,
    kServerMessage = 202,
};

void SendToAll(const ::MessageIdentifier& message, int value)
{
    MessageData data = MessageData::FromInt(value);
    SendMessageToAllActiveGameObjects(message, data);
}

// Without a network manager the level is 0, which keeps messages of level 1 and above silent.
int DebugLevel()
{
    NetworkManager* manager = GetNetworkManagerIfExists();
    return manager != nullptr ? manager->GetDebugLevel() : 0;
}

void Info(int level, const std::string& text)
{
    if (DebugLevel() >= level)
        LogString(text);
}

// Cell types decide how the value travels: 0 is a number, 1 a coded text and 2 raw bytes behind
// their length.
MasterServerCell Numeric(const char* column, double value)
{
    MasterServerCell cell;
    cell.column = column;
    cell.type = 0;
    cell.number = value;
    return cell;
}

MasterServerCell Bytes(const char* column, int type, const std::string& bytes)
{
    MasterServerCell cell;
    cell.column = column;
    cell.type = type;
    cell.bytes = bytes;
    return cell;
}
}  // namespace

// Writes name, type and value together, because a row update has no column headings. Replies name
// their columns once in front of the rows, so ReadValue reads the value alone. The value formats
// of the two must stay in step.
void MasterServerCell::Write(BitStream& stream) const
{
    EncodeString(column, kColumnNameChars, stream);
    stream.WriteUInt8(static_cast<uint8_t>(type));
    if (type == 0)
    {
        uint64_t bits;
        // The bit pattern of the double is sent as an integer; memcpy carries it over without
        // breaking the aliasing rules.
        std::memcpy(&bits, &number, sizeof(bits));
        stream.WriteUInt64(bits);
    }
    else if (type == 1)
        EncodeString(bytes, kCellTextChars, stream);
    else
    {
        stream.WriteUInt32(static_cast<uint32_t>(bytes.size()));
        stream.WriteAlignedBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
}

// The caller sets type from the column heading before calling, since it selects the format read
// here. False means that the stream can no longer be followed, so the rest of the table has to be
// given up.
bool MasterServerCell::ReadValue(BitStream& stream)
{
    if (type == 0)
    {
        uint64_t bits = 0;
        if (!stream.ReadUInt64(bits))
            return false;
        std::memcpy(&number, &bits, sizeof(number));
        return true;
    }
    if (type == 1)
        return DecodeString(bytes, kCellTextChars, stream);
    if (type != 2)
        return false;
    uint32_t length = 0;
    // The length is the sender's word: it may not exceed what the message still holds.
    if (!stream.ReadUInt32(length) || length > stream.GetNumberOfUnreadBits() / 8)
        return false;
    bytes.resize(length);
    return stream.ReadAlignedBytes(reinterpret_cast<uint8_t*>(bytes.data()), length);
}

MasterServerInterface* GetMasterServerInterfaceIfExists()
{
    return static_cast<MasterServerInterface*>(GetManagerByIndexIfExists(kMasterServerInterfaceSlot));
}

std::vector<std::string> GetInterfaceAddresses()
{
    std::vector<std::string> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return addresses;
    for (ifaddrs* entry = list; entry != nullptr && addresses.size() < 10; entry = entry->ifa_next)
    {
        // An interface without an address has a null ifa_addr, so this test has to come before the
        // family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof(text));
        if (std::strcmp(text, "127.0.0.1") != 0)
            addresses.push_back(text);
    }
    freeifaddrs(list);
    return addresses;
}

MasterServerInterface::MasterServerInterface(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_QueryPeer(std::make_unique<TransportPeer>()), m_LastQuery(Now())
{
}

MasterServerInterface::~MasterServerInterface() = default;

double MasterServerInterface::Now()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec) + now.tv_usec / 1e6;
}

std::string MasterServerInterface::GetAddressText() const
{
    return m_Address.ToString(false);
}

// Parses into a copy, so a text that cannot be resolved leaves the current address in force.
void MasterServerInterface::SetAddressText(const std::string& text)
{
    SystemAddress parsed = m_Address;
    if (parsed.FromString(text))
        m_Address = parsed;
    else
        ErrorString("Cannot resolve the master server address " + text);
}

bool MasterServerInterface::IsMasterServerAddress(const SystemAddress& address) const
{
    // A zero address means that none is set; without this test a packet from a zero address could
    // pass for the master server's.
    return m_Address.binaryAddress != 0 && address == m_Address;
}

bool MasterServerInterface::ResolveAddress()
{
    // No default host is configured: a script sets MasterServer.ipAddress before using it.
    if (m_Address.binaryAddress != 0)
        return true;
    ErrorString("Cannot resolve master server address, you must be connected to the internet before using it or set the address "
                "to something accessible to you.");
    return false;
}

// Starts a connection on the manager's peer for host registration. Success here means no more than
// that the attempt began: m_Connecting stays set until ProcessPacket sees the outcome, and
// meanwhile it holds back RegisterHost and the periodic updates.
void MasterServerInterface::ConnectToMasterServer()
{
    NetworkManager* manager = GetNetworkManagerIfExists();
    if (manager == nullptr || !ResolveAddress())
        return;
    if (!manager->GetPeer().Connect(m_Address.ToString(false), m_Address.port, std::string()))
    {
        LogString("Internal error while attempting to connect to master server\n");
        SendToAll(kOnFailedToConnectToMasterServer, kNetworkInternalConnectFailed);
        return;
    }
    Info(1, "Attempting to connect to master server at " + m_Address.ToString());
    m_Connecting = true;
}

// May run twice for one registration. Without a connection the first run stores the names and
// starts connecting; when the connection is accepted, ProcessPacket calls again with the stored
// names and the row is sent. Rejected input is reported to scripts as event 0 for the type, 1 for
// the name and 2 for a server that is not running.
void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment)
{
    // Calls in quick succession are dropped without an event: after an update at second 100.0, a
    // call at 101.5 does nothing and one at 102.0 goes through.
    if (m_Connecting || Now() - m_LastUpdate < 2.0)
        return;
    NetworkManager* manager = GetNetworkManagerIfExists();
    if (gameType.empty())
    {
        ErrorString("Empty game type given during host registration, aborting");
        SendToAll(kOnMasterServerEvent, 0);
        return;
    }
    if (gameName.empty())
    {
        ErrorString("Empty game name given during host registration, aborting");
        SendToAll(kOnMasterServerEvent, 1);
        return;
    }
    if (manager == nullptr || !manager->IsServer() || manager->GetLocalPort() == 0)
    {
        ErrorString("It's not possible to register a host until it is running.");
        SendToAll(kOnMasterServerEvent, 2);
        return;
    }
    // Stored before the connection is checked, because the call that follows an accepted
    // connection takes its arguments from these members.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    if (!ResolveAddress())
        return;
    if (!manager->GetPeer().IsConnected(m_Address, false))
    {
        ConnectToMasterServer();
        return;
    }
    // The return value is ignored on purpose of the call: an explicit registration sends the row
    // even when no cell has changed.
    UpdateHostCells();
    m_LastUpdate = Now();
    SendRowUpdate(false);
    // The indexes follow the cell order built in UpdateHostCells, so a reordering there has to be
    // repeated here.
    if (DebugLevel() >= 2)
        LogString("Sent host registration to master server, registering a " + std::string(m_Cells[0].number != 0 ? "" : "non-") +
                  "NAT assisted game as\n \"" + m_GameName + "\", " + std::to_string(static_cast<int>(m_Cells[2].number)) + ", " +
                  std::to_string(static_cast<int>(m_Cells[3].number)) + ", " +
                  (m_Cells[4].number != 0 ? "password protected" : "not password protected") + ", \"" + m_Comment + "\"");
    m_Registered = true;
}

// Rebuilds the row from the manager's present state and returns true if it differs from the last
// one. Clearing m_Cells therefore forces the next SendHostUpdate on a live connection to send.
bool MasterServerInterface::UpdateHostCells()
{
    NetworkManager* manager = GetNetworkManagerIfExists();
    if (manager == nullptr)
        return false;
    const std::vector<std::string> addresses = GetInterfaceAddresses();
    std::string slots;
    if (addresses.empty())
        ErrorString("Could not retrieve internal IP address. Host registration failed.");
    for (const std::string& address : addresses)
    {
        std::string slot = address.substr(0, 15);
        slot.resize(16, '\0');
        slots += slot;
    }
    // A server that is not dedicated counts its own player too: 3 connections with a maximum of 7
    // are listed as 4 players of 8.
    const int extra = m_DedicatedServer ? 0 : 1;
    std::vector<MasterServerCell> cells = {
        Numeric("NAT", manager->GetUseNat() ? 1 : 0),
        Bytes("Game name", 1, m_GameName),
        Numeric("Connected players", manager->GetConnectionCount() + extra),
        Numeric("Player limit", manager->GetMaxConnections() + extra),
        Numeric("Password protected", manager->IsPasswordProtected() ? 1 : 0),
        Bytes("IP address", 2, slots),
        Numeric("Port", manager->GetLocalPort()),
        Bytes("Comment", 1, m_Comment),
    };
    if (!m_Cells.empty() && cells == m_Cells)
        return false;
    m_Cells = cells;
    return true;
}

// Sends m_Cells as they stand, so UpdateHostCells has to run first. With withRowID the message
// names the row it replaces, which requires a valid m_RowID; without it a single zero bit stands
// in that place.
void MasterServerInterface::SendRowUpdate(bool withRowID)
{
    NetworkManager* manager = GetNetworkManagerIfExists();
    if (manager == nullptr)
        return;
    BitStream stream;
    stream.WriteUInt8(kRowUpdate);
    for (uint8_t byte : kProtocol)
        stream.WriteUInt8(byte);
    EncodeString(m_GameType, kTableNameChars, stream);
    stream.WriteBit(false);
    stream.WriteUInt8(1);
    stream.WriteBit(withRowID);
    if (withRowID)
        stream.WriteUInt32(static_cast<uint32_t>(m_RowID));
    stream.WriteUInt8(static_cast<uint8_t>(m_Cells.size()));
    for (const MasterServerCell& cell : m_Cells)
        cell.Write(stream);
    manager->GetPeer().Send(stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_Address, false);
}

// The periodic counterpart of RegisterHost, sending nothing while the row is unchanged. Without a
// connection it merely starts one, and the row then goes out through RegisterHost on acceptance.
void MasterServerInterface::SendHostUpdate()
{
    NetworkManager* manager = GetNetworkManagerIfExists();
    if (manager == nullptr)
        return;
    if (!manager->GetPeer().IsConnected(m_Address, false))
    {
        if (!m_Connecting)
            ConnectToMasterServer();
        return;
    }
    // m_LastUpdate is left alone here, so the next NetworkUpdate compares again and a later change
    // goes out without waiting another full interval.
    if (!UpdateHostCells())
        return;
    m_LastUpdate = Now();
    SendRowUpdate(m_RowID != -1);
    Info(1, m_RowID == -1 ? std::string("Sent new host update to master server")
                          : "Sent host update to master server with identifier " + std::to_string(m_RowID));
    m_Registered = true;
}

// Withdraws the row if the master server has assigned one and is still connected; the local state
// is cleared in either case. The message needs m_GameType and m_RowID, so it has to be built
// before they are reset.
void MasterServerInterface::UnregisterHost()
{
    NetworkManager* manager = GetNetworkManagerIfExists();
    if (manager != nullptr && m_RowID != -1 && manager->GetPeer().IsConnected(m_Address, false))
    {
        BitStream stream;
        stream.WriteUInt8(kRowRemoval);
        EncodeString(m_GameType, kTableNameChars, stream);
        stream.WriteBit(false);
        stream.WriteUInt32(static_cast<uint32_t>(m_RowID));
        manager->GetPeer().Send(stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_Address, false);
    }
    m_RowID = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
    m_Cells.clear();
}

// Asks for the table named by m_GameType, which QueryHostList sets before it sends or connects.
void MasterServerInterface::SendQuery()
{
    BitStream stream;
    stream.WriteUInt8(kQuery);
    for (uint8_t byte : kProtocol)
        stream.WriteUInt8(byte);
    EncodeString(m_GameType, kTableNameChars, stream);
    stream.WriteBit(false);
    stream.WriteUInt8(0);
    stream.WriteUInt8(0);
    stream.WriteUInt8(0);
    m_QueryPeer->Send(stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_Address, false);
}

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Refreshed even when the call is dropped below, which postpones the idle shutdown in
    // NetworkUpdate.
    m_LastQuery = Now();
    // While a connection is being opened for an earlier query, a new one is dropped together with
    // its game type.
    if (m_QueryPending)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    if (!ResolveAddress())
        return;
    if (m_QueryPeer->IsActive() && m_QueryPeer->IsConnected(m_Address, false))
    {
        SendQuery();
        return;
    }
    // One connection is enough, as this peer talks to the master server alone. A redirect
    // therefore has to shut it down before it can connect elsewhere.
    if (!m_QueryPeer->IsActive() && !m_QueryPeer->Startup(1, 0))
    {
        SendToAll(kOnFailedToConnectToMasterServer, kNetworkStartupFailed);
        return;
    }
    if (!m_QueryPeer->Connect(m_Address.ToString(false), m_Address.port, std::string()))
    {
        if (m_QueryPeer->NumberOfConnections() < 1)
        {
            ErrorString("Internal error while attempting to connect to master server.");
            SendToAll(kOnFailedToConnectToMasterServer, kNetworkConnectCallFailed);
        }
        else
            ErrorString("Internal error while connecting to master server. Too many connected peers.");
        return;
    }
    // ProcessPacket sends the query when the connection is accepted and clears this flag.
    m_QueryPending = true;
}

void MasterServerInterface::ResetQueryPeer()
{
    m_QueryPeer->Shutdown(200);
    m_QueryPending = false;
}

// Replaces the host list and raises event 4.
void MasterServerInterface::ReadQueryReply(BitStream& stream)
{
    Info(1, "Incoming host list query response from master server.");
    m_HostList.clear();
    // A table that cannot be read whole lists no host, not the rows read before it broke off; the
    // query is still answered, so a script waiting for the list hears of it.
    if (!ReadHostTable(stream))
    {
        m_HostList.clear();
        ErrorString("Received malformed data in the host list from the master server\n");
    }
    SendToAll(kOnMasterServerEvent, 4);
}

// Reads the column count, a name and type per column, the row count and then the rows. Columns are
// recognised by position, and their names are read just to move past them. False means that the
// data broke off or cannot be followed; a readable row that lacks a required cell is skipped and
// the others are kept.
bool MasterServerInterface::ReadHostTable(BitStream& stream)
{
    uint32_t columnCount = 0;
    if (!stream.ReadUInt32(columnCount) || columnCount > static_cast<uint32_t>(kMaxColumns))
        return false;
    std::vector<int> types(columnCount);
    for (uint32_t i = 0; i < columnCount; ++i)
    {
        std::string name;
        uint8_t type = 0;
        if (!DecodeString(name, kColumnNameChars, stream) || !stream.ReadUInt8(type) || type > 2)
            return false;
        types[i] = type;
    }
    uint32_t rowCount = 0;
    // Each row takes at least its identifier and one bit per column.
    if (!stream.ReadUInt32(rowCount) || rowCount > stream.GetNumberOfUnreadBits() / (32 + columnCount))
        return false;
    for (uint32_t row = 0; row < rowCount; ++row)
    {
        // The identifier is not kept, but it has to be read to reach the cells.
        uint32_t rowID = 0;
        if (!stream.ReadUInt32(rowID))
            return false;
        std::vector<MasterServerCell> cells(columnCount);
        std::vector<bool> present(columnCount, false);
        for (uint32_t i = 0; i < columnCount; ++i)
        {
            // A bit in front of each cell tells whether a value follows; an absent cell takes no
            // further space.
            bool has = false;
            if (!stream.ReadBit(has))
                return false;
            cells[i].type = types[i];
            if (has && !cells[i].ReadValue(stream))
                return false;
            present[i] = has;
        }
        // Positions 4 to 11 hold the eight cells of UpdateHostCells in the same order, and 12
        // holds the guid. Testing the column count first keeps a table with fewer columns from
        // being indexed past its end.
        auto have = [&](uint32_t column) { return column < columnCount && present[column]; };
        if (!have(5) || !have(9) || cells[9].bytes.empty() || !have(10) || cells[10].number == 0 || !have(12))
        {
            ErrorString("Received malformed data in the host list from the master server\n");
            // The whole row has been read by now, so the stream already stands at the next one.
            continue;
        }
        HostData host;
        // Taken from the last request, not from the reply.
        host.gameType = m_GameType;
        host.useNat = have(4) ? static_cast<int>(cells[4].number) : 0;
        host.gameName = cells[5].bytes;
        host.connectedPlayers = have(6) ? static_cast<int>(cells[6].number) : 0;
        host.playerLimit = have(7) ? static_cast<int>(cells[7].number) : 0;
        host.passwordProtected = have(8) && cells[8].number != 0;
        const std::string& slots = cells[9].bytes;
        // A size that is not a whole number of slots leaves the host listed without addresses.
        if (slots.size() % 16 != 0)
        {
            char text[128];
            std::snprintf(text, sizeof(text), "Malformed data inside IP information packet. Size was %f", static_cast<double>(slots.size()));
            ErrorString(text);
        }
        else
        {
            // The first empty slot ends the list. strnlen stays within a slot even if its text has
            // no terminating zero.
            for (size_t at = 0; at < slots.size() && slots[at] != '\0'; at += 16)
                host.ip.push_back(std::string(slots.c_str() + at, strnlen(slots.c_str() + at, 16)));
        }
        host.port = static_cast<int>(cells[10].number);
        host.comment = have(11) ? cells[11].bytes : std::string();
        host.guid = cells[12].bytes;
        m_HostList.push_back(host);
    }
    return true;
}

// Takes messages from both peers; fromQueryPeer tells whether an answer concerns the host list or
// the registration, as the same connection events arrive for either.
void MasterServerInterface::ProcessPacket(Packet& packet, bool fromQueryPeer)
{
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t identifier = 0;
    stream.ReadUInt8(identifier);
    NetworkManager* manager = GetNetworkManagerIfExists();
    const std::string from = packet.systemAddress.ToString();
    switch (identifier)
    {
        case ID_CONNECTION_REQUEST_ACCEPTED:
            Info(1, "Connected to master server at " + from);
            if (fromQueryPeer)
            {
                if (m_QueryPending)
                {
                    m_QueryPending = false;
                    SendQuery();
                }
            }
            else if (m_Connecting)
            {
                m_Connecting = false;
                // RegisterHost would drop this call if m_Connecting were still set or an update
                // had gone out within two seconds, so both are reset first.
                m_LastUpdate = 0.0;
                RegisterHost(m_GameType, m_GameName, m_Comment);
            }
            return;
        case ID_CONNECTION_ATTEMPT_FAILED:
            ErrorString("Failed to connect to master server at " + from);
            SendToAll(kOnFailedToConnectToMasterServer, identifier);
            m_Connecting = false;
            m_Registered = false;
            if (fromQueryPeer)
                m_QueryPending = false;
            return;
        case ID_ALREADY_CONNECTED:
            ErrorString("Already connected to the master server, the server probably hasn't cleaned up because of an abrupt disconnection.");
            SendToAll(kOnFailedToConnectToMasterServer, identifier);
            m_QueryPending = false;
            return;
        case ID_DISCONNECTION_NOTIFICATION:
            Info(1, "Disconnected from master server");
            SendToAll(kOnDisconnectedFromMasterServer, identifier);
            m_QueryPending = false;
            return;
        case ID_CONNECTION_LOST:
            if (manager != nullptr && manager->IsServer() && !fromQueryPeer)
            {
                Info(1, "Lost connection to master server, reconnecting and resending host info");
                // SendHostUpdate connects again only if m_Connecting is clear. The emptied cells
                // make sure that the row counts as changed if the peer still reports a connection.
                m_Connecting = false;
                m_Registered = false;
                m_Cells.clear();
                SendHostUpdate();
            }
            else
            {
                ErrorString("Connection with master server lost");
                SendToAll(kOnDisconnectedFromMasterServer, identifier);
                m_QueryPending = false;
            }
            return;
        case ID_CONNECTION_BANNED:
            ErrorString("Temporarily banned from the master server");
            SendToAll(kOnFailedToConnectToMasterServer, identifier);
            return;
        case kQueryReply:
            ReadQueryReply(stream);
            return;
        case kNoSuchTable:
            ErrorString("Unkown game type");
            return;
        case kWrongPassword:
            ErrorString("Incorrect master server password");
            return;
        case kRowIdentifier:
        {
            uint32_t rowID = 0;
            if (!stream.ReadUInt32(rowID))
                return;
            Info(1, "Received identifier " + std::to_string(rowID) + " from master server");
            // Later updates and the removal refer to the row by this number.
            m_RowID = static_cast<int>(rowID);
            SendToAll(kOnMasterServerEvent, 3);
            return;
        }
        case kRedirect:
        {
            SystemAddress master;
            SystemAddress facilitator;
            // Both addresses are read before anything changes, so a message that is cut short
            // leaves the current master server in use.
            if (!master.Read(stream) || !facilitator.Read(stream))
            {
                ErrorString("Malformed redirect from master server " + from);
                return;
            }
            // Kept because m_Address is overwritten before the old connection is closed.
            const SystemAddress previous = m_Address;
            if (manager != nullptr)
            {
                manager->ChangeFacilitatorAddress(facilitator);
                manager->SetMasterServerAddress(previous);
            }
            m_Address = master;
            m_Connecting = false;
            m_Registered = false;
            if (manager != nullptr && manager->IsServer() && !fromQueryPeer)
            {
                manager->GetPeer().CloseConnection(previous, true);
                Info(1, "Redirecting master server host updates to " + master.ToString());
                Info(1, "Changing facilitator location to " + facilitator.ToString());
                // The new master server has no row of this host: register anew there.
                m_RowID = -1;
                m_Cells.clear();
                SendHostUpdate();
            }
            else
            {
                Info(1, "Redirecting master server host list queries to " + master.ToString());
                Info(1, "Changing facilitator location to " + facilitator.ToString());
                // The reset clears m_QueryPending, without which QueryHostList would return early,
                // and frees the peer's single connection for the new address.
                ResetQueryPeer();
                QueryHostList(m_GameType);
            }
            return;
        }
        case kServerMessage:
        {
            int32_t length = 0;
            // The length is bounded by what the message holds.
            if (!stream.ReadInt32(length) || length < 0 || static_cast<size_t>(length) > stream.GetNumberOfUnreadBits() / 8)
                return;
            std::string text(static_cast<size_t>(length), '\0');
            stream.ReadAlignedBytes(reinterpret_cast<uint8_t*>(text.data()), text.size());
            if (length > 0)
                LogString("Message from master server: " + text);
            return;
        }
        default:
            ErrorString("Unknown message from master server (" + from + ") " + std::to_string(identifier));
            return;
    }
}

void MasterServerInterface::NetworkUpdate()
{
    // A rate of 0 or less turns the periodic updates off. With a rate of 10, an update sent at
    // second 100 is followed by the next check after second 110.
    if (m_UpdateRate > 0 && m_Registered && Now() - m_LastUpdate > m_UpdateRate && m_GameName.size() >= 2 && !m_Connecting)
        SendHostUpdate();
    if (!m_QueryPeer->IsActive())
        return;
    // The query connection is closed 20 seconds after the last query, unless a host is registered
    // or connecting.
    if (!m_Registered && !m_Connecting && Now() - m_LastQuery > 20.0)
    {
        m_QueryPeer->Shutdown(50);
        m_QueryPending = false;
        return;
    }
    while (std::unique_ptr<Packet> packet = m_QueryPeer->Receive())
        ProcessPacket(*packet, true);
}

// Returns to the defaults, including the address, which a script has to set again before the next
// use. No row removal is sent from here, so UnregisterHost has to run earlier, while the address
// and m_RowID are still known.
void MasterServerInterface::NetworkReset()
{
    m_QueryPeer->Shutdown(100);
    m_HostList.clear();
    m_Address = SystemAddress{0, kDefaultPort};
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Connecting = false;
    m_QueryPending = false;
    m_Registered = false;
    m_RowID = -1;
    m_UpdateRate = 10;
    m_DedicatedServer = false;
    m_Cells.clear();
}
