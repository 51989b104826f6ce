// A master server on the transport kit, listening on 127.0.0.1 only: hosts register a row of
// eight cells in their game type's table (messages 76, 77; answered by 200 with the row), clients
// fetch a table (75; answered by 78 or 79). A row belongs to the address that made it: only that
// address may update or remove it, and it goes when that host disconnects.
//   legacy-master-server [port] [--redirect MASTER_PORT FACILITATOR_PORT] [--malformed-rows] [--cut-lists]
//       port 0 (the default): the system picks; prints "PORT n", then one line per registration:
//       "row ID TABLE" and the cells as column=value. With --redirect it keeps no table: every
//       query and registration is answered by a redirect (201) to the master server and the
//       facilitator at those ports of 127.0.0.1 ("redirected ADDRESS"). --malformed-rows appends
//       two made-up rows to every reply that lists a table: "Broken", without its port cell, and
//       "Odd", port 1, whose address cell is 20 bytes long. --cut-lists answers every query with a
//       table, of a game type it does not know too, that announces one row more than it holds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Platform/TransportKit/StringCoder.h"
#include "Platform/TransportKit/TransportPeer.h"
#include "tools/LegacyPeerLoop/PeerLoop.h"

using namespace TransportKit;

namespace
{
// One typed value of a row. The type decides which member carries it: number for type 0, bytes for
// 1 (coded text) and 2 (raw bytes, which may contain NULs). The other member is left at its
// default.
struct Cell
{
    std::string column;
    int type = 0;
    double number = 0;
    std::string bytes;
};

// A registered row. The owner is the address the registration came from, which Handle and Update
// compare before they change or remove anything. The cells are kept in the order of kHostColumns,
// since WriteRow sends them by position.
struct Row
{
    uint32_t id = 0;
    SystemAddress owner;
    Guid guid;
    std::vector<Cell> cells;
};

// Column 0 to 3 are the server's own; 4 to 11 the host's eight cells; 12 the host's GUID.
const char* const kOwnColumns[4] = {"__ROW_ID", "__SYSTEM_ADDRESS", "__SEC_ADDR", "__LAST_UPDATE"};
const char* const kHostColumns[8] = {"NAT", "Game name", "Connected players", "Player limit", "Password protected", "IP address",
                                     "Port", "Comment"};
// Parallel to kHostColumns: entry i is the type of column i. A cell a host sends under a known
// name but with another type is ignored by Update.
const int kHostTypes[8] = {0, 1, 0, 0, 0, 2, 0, 1};


// Reads the value for the type already set in the cell. Returns false when the stream ends early
// or the type is not 0, 1 or 2, and the caller then drops the whole message.
bool ReadCellValue(BitStream& stream, Cell& cell)
{
    if (cell.type == 0)
    {
        uint64_t bits = 0;
        if (!stream.ReadUInt64(bits))
            return false;
        // The number travels as the 64 bits of a double, so it is copied bit for bit, not
        // converted from an integer.
        std::memcpy(&cell.number, &bits, sizeof(bits));
        return true;
    }
    if (cell.type == 1)
        return DecodeString(cell.bytes, 4096, stream);
    uint32_t length = 0;
    // The announced length is checked against what is left before anything is allocated: with 152
    // unread bits at most 19 bytes can follow, so a length of 20 is refused before the resize.
    if (cell.type != 2 || !stream.ReadUInt32(length) || length > stream.GetNumberOfUnreadBits() / 8)
        return false;
    cell.bytes.resize(length);
    return stream.ReadAlignedBytes(reinterpret_cast<uint8_t*>(cell.bytes.data()), length);
}

// The counterpart of ReadCellValue, with the same layout per type. The type itself is not written;
// a reader has to know it from the column list that Query sends first.
void WriteCellValue(BitStream& stream, const Cell& cell)
{
    if (cell.type == 0)
    {
        uint64_t bits;
        std::memcpy(&bits, &cell.number, sizeof(bits));
        stream.WriteUInt64(bits);
    }
    else if (cell.type == 1)
        EncodeString(cell.bytes, 4096, stream);
    else
    {
        stream.WriteUInt32(static_cast<uint32_t>(cell.bytes.size()));
        stream.WriteAlignedBytes(reinterpret_cast<const uint8_t*>(cell.bytes.data()), cell.bytes.size());
    }
}

// Text for the "row" line. Numbers go through %g, so they keep six significant digits: 1234567
// prints as 1.23457e+06.
std::string Describe(const Cell& cell)
{
    if (cell.type == 0)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%g", cell.number);
        return text;
    }
    if (cell.type == 1)
        return cell.bytes;
    std::string slots;
    // Raw bytes are taken as 16-byte slots of NUL-padded text, joined by commas. 32 bytes give two
    // slots; a tail shorter than 16 is left out, so 20 bytes give one. strnlen bounds a slot that
    // has no NUL.
    for (size_t at = 0; at + 16 <= cell.bytes.size(); at += 16)
    {
        if (!slots.empty())
            slots += ',';
        slots.append(cell.bytes.c_str() + at, strnlen(cell.bytes.c_str() + at, 16));
    }
    return slots;
}

class MasterServer
{
public:
    MasterServer(uint16_t redirectMaster, uint16_t redirectFacilitator, bool malformedRows, bool cutLists)
        : m_RedirectMaster(redirectMaster), m_RedirectFacilitator(redirectFacilitator), m_MalformedRows(malformedRows),
          m_CutLists(cutLists)
    {
    }
    bool Start(uint16_t port)
    {
        if (!m_Peer.Startup(256, port, "127.0.0.1"))
            return false;
        m_Peer.SetMaximumIncomingConnections(254);
        return true;
    }
    // Meaningful only after Start has succeeded, as the system may have picked the port.
    uint16_t Port() const { return m_Peer.GetInternalAddress().port; }

    // Handles every packet that is waiting, then returns; LegacyPeerLoop::Run calls it again after
    // its pause.
    void Step()
    {
        while (std::unique_ptr<Packet> packet = m_Peer.Receive())
            Handle(*packet);
    }

private:
    void Handle(Packet& packet)
    {
        BitStream stream(packet.data.data(), packet.data.size());
        uint8_t identifier = 0;
        stream.ReadUInt8(identifier);
        if (identifier == ID_DISCONNECTION_NOTIFICATION || identifier == ID_CONNECTION_LOST)
        {
            // The host may have rows in several tables, so all are searched. erase returns the
            // next iterator, which keeps the loop valid. A table emptied here stays in the map, so
            // a later query gets 78 with no rows, not 79.
            for (auto& [table, rows] : m_Tables)
            {
                for (auto it = rows.begin(); it != rows.end();)
                    it = it->second.owner == packet.systemAddress ? rows.erase(it) : std::next(it);
            }
            return;
        }
        if (identifier == 75 || identifier == 76)
        {
            // Messages 75 and 76 carry three bytes ahead of the table name and 77 does not. Their
            // values are not checked, but they must be consumed or the name would be decoded from
            // the wrong place.
            uint8_t protocol[3] = {};
            for (uint8_t& byte : protocol)
            {
                if (!stream.ReadUInt8(byte))
                    return;
            }
        }
        std::string table;
        // Starts as true so that only a bit actually read as clear lets the message through. A
        // message with the password bit set is dropped without a reply.
        bool hasPassword = true;
        if ((identifier != 75 && identifier != 76 && identifier != 77) || !DecodeString(table, 32, stream) ||
            !stream.ReadBit(hasPassword) || hasPassword)
            return;
        // A removal (77) is not redirected. It falls through to the last branch, which finds no
        // table, because in this mode Update never runs.
        if (m_RedirectMaster != 0 && (identifier == 75 || identifier == 76))
        {
            BitStream reply;
            reply.WriteUInt8(201);
            SystemAddress master;
            master.FromString("127.0.0.1");
            master.port = m_RedirectMaster;
            SystemAddress facilitator = master;
            facilitator.port = m_RedirectFacilitator;
            master.Write(reply);
            facilitator.Write(reply);
            m_Peer.Send(reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
            std::printf("redirected %s\n", packet.systemAddress.ToString().c_str());
            std::fflush(stdout);
        }
        else if (identifier == 75)
            Query(packet, table);
        else if (identifier == 76)
            Update(packet, table, stream);
        else
        {
            // Removal gets no reply, whether the row was erased, unknown or owned by another
            // address.
            uint32_t id = 0;
            auto rows = m_Tables.find(table);
            if (stream.ReadUInt32(id) && rows != m_Tables.end())
            {
                auto row = rows->second.find(id);
                if (row != rows->second.end() && row->second.owner == packet.systemAddress)
                    rows->second.erase(row);
            }
        }
    }

    // Registers a new row or replaces an existing one. The message is parsed completely before
    // m_Tables is touched, so one that breaks off halfway changes nothing.
    void Update(Packet& packet, const std::string& table, BitStream& stream)
    {
        uint8_t mode = 0;
        bool hasRow = false;
        uint32_t id = 0;
        uint8_t count = 0;
        // The id is in the stream only when the hasRow bit is set, so the short-circuit order here
        // follows the message layout.
        if (!stream.ReadUInt8(mode) || !stream.ReadBit(hasRow) || (hasRow && !stream.ReadUInt32(id)) || !stream.ReadUInt8(count) ||
            count > 8)
            return;
        // Every row starts from eight default cells in fixed order, so the host may send its cells
        // in any order or leave some out. This holds for updates too: a cell missing from an
        // update goes back to 0 or empty instead of keeping its old value.
        std::vector<Cell> cells(8);
        for (int i = 0; i < 8; ++i)
        {
            cells[i].column = kHostColumns[i];
            cells[i].type = kHostTypes[i];
        }
        for (int i = 0; i < count; ++i)
        {
            Cell cell;
            uint8_t type = 0;
            if (!DecodeString(cell.column, 64, stream) || !stream.ReadUInt8(type))
                return;
            cell.type = type;
            // The value is read even when the column turns out to be unknown, because the next
            // cell starts right after it. If a column comes twice, the last one wins.
            if (!ReadCellValue(stream, cell))
                return;
            for (Cell& known : cells)
            {
                if (known.column == cell.column && known.type == cell.type)
                    known = cell;
            }
        }
        // A host that found no interface address is listed at the address it came from.
        if (cells[5].bytes.empty())
        {
            std::string slot = packet.systemAddress.ToString(false);
            // Pads the address to one 16-byte slot, the form Describe splits on: nine characters
            // are followed by seven NULs.
            slot.resize(16, '\0');
            cells[5].bytes = slot;
        }
        auto& rows = m_Tables[table];
        if (hasRow)
        {
            // An update must name a row that exists in this table and belongs to the sender, so a
            // host cannot choose the id of a new row.
            auto found = rows.find(id);
            if (found == rows.end() || found->second.owner != packet.systemAddress)
                return;
        }
        else
            id = ++m_LastRow;
        Row& row = rows[id];
        row.id = id;
        row.owner = packet.systemAddress;
        row.guid = packet.guid;
        row.cells = cells;
        std::printf("row %u %s", id, table.c_str());
        for (const Cell& cell : cells)
            std::printf(" %s=%s", cell.column.c_str(), Describe(cell).c_str());
        std::printf("\n");
        std::fflush(stdout);
        // Only a new row is answered, since the host needs its id for later updates and removal;
        // an update is accepted silently.
        if (!hasRow)
        {
            BitStream reply;
            reply.WriteUInt8(200);
            reply.WriteUInt32(id);
            m_Peer.Send(reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
        }
    }

    void Query(Packet& packet, const std::string& table)
    {
        // Creates the table if it is missing, before the lookup below, so that an unknown game
        // type gets a list instead of 79. That list announces one row and holds none.
        if (m_CutLists)
            m_Tables[table];
        auto rows = m_Tables.find(table);
        BitStream reply;
        if (rows == m_Tables.end())
        {
            reply.WriteUInt8(79);
            m_Peer.Send(reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
            return;
        }
        reply.WriteUInt8(78);
        // Thirteen columns: four of the server's own, eight of the host's and the GUID. WriteRow
        // has to write its cells in this order and with these types.
        reply.WriteUInt32(13);
        for (const char* column : kOwnColumns)
        {
            EncodeString(column, 64, reply);
            // Compares pointers, not text: column is a copy of the array's own entry. Only the
            // address column is text (1); the others are numbers (0), as in WriteRow.
            reply.WriteUInt8(column == kOwnColumns[1] ? 1 : 0);
        }
        for (int i = 0; i < 8; ++i)
        {
            EncodeString(kHostColumns[i], 64, reply);
            reply.WriteUInt8(static_cast<uint8_t>(kHostTypes[i]));
        }
        EncodeString("GUID", 64, reply);
        reply.WriteUInt8(1);
        std::vector<Row> made = m_MalformedRows ? MalformedRows() : std::vector<Row>();
        // The row count precedes the rows. With three stored rows and both switches on it
        // announces 3 + 2 + 1 = 6, while five are written.
        reply.WriteUInt32(static_cast<uint32_t>(rows->second.size() + made.size() + (m_CutLists ? 1 : 0)));
        for (const auto& [id, row] : rows->second)
            WriteRow(reply, row);
        for (const Row& row : made)
            WriteRow(reply, row);
        m_Peer.Send(reply, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
    }

    // A row of the reply: the server's four cells, the host's eight (a cell without column name
    // is left out), the GUID.
    static void WriteRow(BitStream& reply, const Row& row)
    {
        reply.WriteUInt32(row.id);
        // In the order of kOwnColumns. The id is sent a second time as a number cell, and the last
        // two columns are sent as 0.
        Cell own[4] = {{"", 0, static_cast<double>(row.id), ""}, {"", 1, 0, row.owner.ToString()}, {"", 0, 0, ""}, {"", 0, 0, ""}};
        for (const Cell& cell : own)
        {
            reply.WriteBit(true);
            WriteCellValue(reply, cell);
        }
        for (const Cell& cell : row.cells)
        {
            // Each cell is led by a presence bit; when it is clear, no value follows and the next
            // cell's bit comes directly after it.
            reply.WriteBit(!cell.column.empty());
            if (!cell.column.empty())
                WriteCellValue(reply, cell);
        }
        reply.WriteBit(true);
        WriteCellValue(reply, Cell{"", 1, 0, row.guid.ToString()});
    }

    // Builds the two extra rows anew for each query. They are never stored in m_Tables, so no host
    // can update or remove them.
    std::vector<Row> MalformedRows() const
    {
        std::vector<Row> rows(2);
        const char* names[2] = {"Broken", "Odd"};
        for (int r = 0; r < 2; ++r)
        {
            Row& row = rows[r];
            // Ids lie beyond those handed out so far: with m_LastRow at 5 they are 1005 and 1006.
            row.id = m_LastRow + 1000 + r;
            row.owner.FromString("127.0.0.1");
            row.cells.resize(8);
            for (int i = 0; i < 8; ++i)
            {
                row.cells[i].column = kHostColumns[i];
                row.cells[i].type = kHostTypes[i];
            }
            row.cells[1].bytes = names[r];
            row.cells[2].number = 1;
            row.cells[3].number = 2;
            row.cells[5].bytes = std::string("127.0.0.1", 9) + std::string(7, '\0');
            row.cells[6].number = 1;
        }
        // An empty column name makes WriteRow send a clear presence bit, which is how "Broken"
        // loses its port.
        rows[0].cells[6].column.clear();
        rows[1].cells[5].bytes.resize(20, '\0');
        return rows;
    }

    TransportPeer m_Peer;
    uint16_t m_RedirectMaster;  // 0: no redirect
    uint16_t m_RedirectFacilitator;
    bool m_MalformedRows;
    bool m_CutLists;
    // Table name to row id to row. Being ordered maps, they make Query list the rows by ascending
    // id.
    std::map<std::string, std::map<uint32_t, Row>> m_Tables;
    // The last id given out, shared by all tables. It is raised before use, so the first row is 1,
    // and removing a row does not free its id.
    uint32_t m_LastRow = 0;
};
}  // namespace

int main(int argc, char** argv)
{
    int port = 0;
    int redirectMaster = 0;
    int redirectFacilitator = 0;
    bool usage = false;
    bool malformedRows = false;
    bool cutLists = false;
    // The port counts only as the first argument. --redirect needs two values after it; with fewer
    // it falls through to the usage error.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--redirect") == 0 && i + 2 < argc)
        {
            redirectMaster = std::atoi(argv[++i]);
            redirectFacilitator = std::atoi(argv[++i]);
            // Zero is refused because MasterServer takes a master port of 0 as "no redirect"; atoi
            // also gives 0 for text that is not a number. An earlier usage error is kept.
            usage = usage || redirectMaster <= 0 || redirectMaster > 65535 || redirectFacilitator <= 0 || redirectFacilitator > 65535;
        }
        else if (std::strcmp(argv[i], "--malformed-rows") == 0)
            malformedRows = true;
        else if (std::strcmp(argv[i], "--cut-lists") == 0)
            cutLists = true;
        else if (i == 1 && argv[i][0] != '-')
            port = std::atoi(argv[i]);
        else
            usage = true;
    }
    // The range is checked before the casts to uint16_t below, which would turn 70000 into 4464.
    if (usage || port < 0 || port > 65535)
    {
        std::fprintf(stderr, "usage: legacy-master-server [port] [--redirect MASTER_PORT FACILITATOR_PORT] [--malformed-rows] [--cut-lists]\n");
        return 2;
    }
    MasterServer server(static_cast<uint16_t>(redirectMaster), static_cast<uint16_t>(redirectFacilitator), malformedRows, cutLists);
    if (!server.Start(static_cast<uint16_t>(port)))
    {
        std::fprintf(stderr, "legacy-master-server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    return LegacyPeerLoop::Run(server);
}
