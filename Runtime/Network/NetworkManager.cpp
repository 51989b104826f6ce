/*
 * Runs a network session over one transport peer, as a server (peer type 1) or a client (2), with
 * 0 for neither. NetworkUpdate drains the received packets and ProcessPacket picks a handler by
 * identifier; handlers read the packet through m_Packet, which is set just while one is handled. A
 * client becomes a player in steps: transport connection, hello, AcceptClient on the server,
 * ReceiveClientSetup on the client. The handlers share the player list, the view lists, the
 * identifier allocator and the RPC buffer. Proxied traffic reuses the same handlers:
 * ReceiveRelayed unwraps what arrives and EnvelopeFor decides how outgoing messages are wrapped.
 */
#include "Runtime/Network/NetworkManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "Platform/TransportKit/StringCoder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectDestructionWatch.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/GameObjectMessages.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Network/BitStreamPacker.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingObjectLifetime.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(NetworkManager, false)
IMPLEMENT_OBJECT_SERIALIZE(NetworkManager)

using namespace TransportKit;

namespace
{
// Travels in the client hello, directly or by way of the proxy, and in the server's setup answer,
// so it is part of the layout both ends read.
const int kProtocolVersion = 1;
// View identifiers are handed out in batches of this size. The server gives the size to its
// allocator and a client learns it from the setup message, so a client does not rely on its own
// copy of the constant.
const int kBatchSize = 50;
// A player may hold this many batches (50 000 identifiers): requests beyond it are refused, so a
// client cannot exhaust the identifier space or the server's memory.
const int kMaxBatchesPerPlayer = 1000;
// A group mask holds one bit for each of the 32 groups; this value has them all on.
const UInt32 kAllGroups = ~0u;
const int kInternalConnectTimeoutSeconds = 6;
const uint16_t kDefaultTesterPort = 10737;
const uint16_t kDefaultProxyPort = 10746;
const uint16_t kDefaultFacilitatorPort = 50005;
// Pseudo player ID that stands for the proxy. OnServerInitialized passes it to scripts when a
// relay port was granted, and the address, port and GUID getters accept it. It differs from -1,
// which means no player.
const int kProxyPlayerID = -2;

// No endpoint has a built-in host: a script sets the tester's address before the first test.
SystemAddress UnsetEndpoint(uint16_t port)
{
    SystemAddress address;
    address.port = port;
    return address;
}

// Compares the binary address and leaves the port out, because an unset endpoint already carries
// its default port.
bool IsEndpointSet(const SystemAddress& address)
{
    return address.binaryAddress != kUnassignedSystemAddress.binaryAddress;
}

// The range test comes before the shift, since shifting a 32-bit value by a negative amount or by
// 32 and more is undefined, and a group can come straight from a peer's message. A group out of
// range counts as off. With mask 5 (binary 101), groups 0 and 2 are on and group 1 is off.
bool GroupBit(UInt32 mask, int group)
{
    return group >= 0 && group < 32 && (mask & (1u << group)) != 0;
}

// With withArgument false the value is ignored and the message goes out with empty data, as
// OnConnectedToServer needs.
void SendToAll(const ::MessageIdentifier& message, int value, bool withArgument = true)
{
    MessageData data = withArgument ? MessageData::FromInt(value) : MessageData();
    SendMessageToAllActiveGameObjects(message, data);
}

NetworkManager* gNetworkManager = nullptr;
}  // namespace

NetworkManager* GetNetworkManagerIfExists()
{
    return static_cast<NetworkManager*>(GetManagerByIndexIfExists(kNetworkManagerSlot));
}

// The peer is made in the initializer list because RegisterRPC and Disconnect both use it. The
// four names must match the strings the sending methods pass to SendRPCToAddress, as a call is
// found on the other end by its name.
NetworkManager::NetworkManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Peer(std::make_unique<TransportPeer>())
{
    RegisterRPC("__RPCNetworkInstantiate", &RPCNetworkInstantiate);
    RegisterRPC("__RPCReceiveViewIDBatch", &RPCReceiveViewIDBatch);
    RegisterRPC("__RPCRequestViewIDBatch", &RPCRequestViewIDBatch);
    RegisterRPC("__RPCNetworkDestroy", &RPCNetworkDestroy);
    m_TesterAddress = UnsetEndpoint(kDefaultTesterPort);
    m_ProxyAddress = UnsetEndpoint(kDefaultProxyPort);
    m_FacilitatorAddress = UnsetEndpoint(kDefaultFacilitatorPort);
    // Disconnect also serves as the initializer of the session fields: it sets the peer type to 0,
    // the player ID to -1 and the server address to unassigned.
    Disconnect(0, true);
}

NetworkManager::~NetworkManager()
{
    if (gNetworkManager == this)
        gNetworkManager = nullptr;
}

// Prints when the debug level is at least the message's level, and level 0 goes out as an error.
// With debug level 1, messages of levels 0 and 1 appear and those of level 2 return early; a
// negative debug level silences everything.
void NetworkManager::NetLog(int level, const char* format, ...) const
{
    if (level == 0 ? m_DebugLevel < 0 : m_DebugLevel < level)
        return;
    // vsnprintf cuts longer text to 2047 characters plus the terminator, so a long name in a
    // message cannot run past the buffer.
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    LogMessage(text, 0, "", 0, level == 0 ? kLogError : kLogPlain, 0, 0);
}

// Rebuilds the reverse map from the saved one. The clear drops prefabs that are no longer listed;
// if two GUIDs name the same prefab, the last one in iteration order stays in the reverse map.
void NetworkManager::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    m_PrefabToAsset.clear();
    for (const auto& [guid, prefab] : m_AssetToPrefab)
        m_PrefabToAsset[prefab] = guid;
}

// Goes through AwakeFromLoad so that both directions stay in step: Instantiate looks up a GUID by
// prefab, and InstantiateFromStream looks up a prefab by GUID.
void NetworkManager::SetAssetToPrefab(const AssetToPrefab& map)
{
    m_AssetToPrefab = map;
    AwakeFromLoad(0);
}

// The peer's clock counts milliseconds and this returns seconds, so 1500 becomes 1.5. Time stamps
// in state updates and instantiations are converted in the same way, which keeps them comparable
// with this value.
double NetworkManager::GetTime() const
{
    return static_cast<double>(m_Peer->GetTime()) / 1000.0;
}

// The count is kept here as well as in the allocator, because InitializeServer and
// ReceiveClientSetup clear the allocator and pass the count in again. On a server it also decides
// how many batches AcceptClient grants to a new player.
void NetworkManager::SetMinimumAllocatableViewIDs(int count)
{
    m_MinimumViewIDs = count;
    m_Allocator.SetMinimumFree(count);
}

// Ends the session and puts its state back to idle; InitializeServer, Connect and ConnectToGuid
// call it before they start the peer again. The master-server steps come first, while the peer and
// the player list still describe the running session. A negative timeout is taken as 0.
void NetworkManager::Disconnect(int timeoutMs, bool resetSecurity)
{
    if (MasterServerInterface* masterServer = GetMasterServerInterfaceIfExists())
    {
        masterServer->UnregisterHost();
        masterServer->ResetQueryPeer();
    }
    m_Peer->Shutdown(static_cast<unsigned>(std::max(0, timeoutMs)));
    // Sent before the fields below are reset, so a script that handles it still finds the old peer
    // type and player list, although the transport has been shut down by now.
    if (m_PeerType == 1 || m_PeerType == 2)
        SendToAll(kOnDisconnectedFromServer, ID_DISCONNECTION_NOTIFICATION);
    // InitializeServer passes false here, so keys and an incoming password that were set
    // beforehand survive into the new server. Connect and ConnectToGuid pass true and drop them.
    if (resetSecurity)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(std::string());
    }
    m_Players.clear();
    m_PeerType = 0;
    // Without this, a queue that a script paused in the old session would keep NetworkUpdate from
    // receiving in the next one.
    m_MessageQueueRunning = true;
    m_SendingGroups = 0;
    m_LevelPrefix = 0;
    m_RPCBuffer.clear();
    m_ServerAddress = kUnassignedSystemAddress;
    m_ServerPassword.clear();
    m_PlayerID = -1;
    m_LastPlayerID = 0;
    // A start value below zero lets the first state round go out at once: at a send rate of 10 the
    // round is due after -1 + 0.1 = -0.9 seconds, which a clock reading of 0 or more has passed.
    m_LastSendTime = -1.0;
    m_ConnectPending = false;
    m_ConnectCandidates.clear();
    m_SetupReceived = false;
    m_PlayerIndexBits.clear();
    m_RelayPort = 0;
    for (NetworkView* view : m_AllViews)
        view->ClearOwner();
}

// An unset endpoint matches nobody: without the first test, a packet address equal to the unset
// value would count as the facilitator. IsFromProxy follows the same rule.
bool NetworkManager::IsFromFacilitator(const SystemAddress& address) const
{
    return IsEndpointSet(m_FacilitatorAddress) && address == m_FacilitatorAddress;
}

// The punch-through client exists while NAT use is on. Enabling twice keeps the one already there
// with whatever it has under way, and disabling destroys it.
void NetworkManager::SetUseNat(bool enabled)
{
    if (enabled && m_Punch == nullptr)
    {
        m_Punch = std::make_unique<NatPunchthroughClient>(*m_Peer);
        m_Punch->SetFacilitator(m_FacilitatorAddress);
    }
    else if (!enabled)
        m_Punch.reset();
}

// SetUseNat gives a punch client the address just once, when it creates it, so a later change has
// to be passed on here.
void NetworkManager::SetFacilitatorAddress(const SystemAddress& address)
{
    m_FacilitatorAddress = address;
    if (m_Punch != nullptr)
        m_Punch->SetFacilitator(address);
}

void NetworkManager::ChangeFacilitatorAddress(const SystemAddress& address)
{
    // A peer connected to the old facilitator connects to the new one.
    const bool wasConnected = m_Peer->IsConnected(m_FacilitatorAddress, false);
    // The connection state was read above, before this close, because afterwards the old
    // facilitator would no longer count as connected and the reconnect below would be skipped.
    m_Peer->CloseConnection(m_FacilitatorAddress, true);
    // Remembered so that ProcessPacket can ignore the notice of the old connection's end on a
    // server, where it would otherwise go on to ClientDisconnected.
    m_PreviousFacilitatorAddress = m_FacilitatorAddress;
    SetFacilitatorAddress(address);
    if (wasConnected && !m_Peer->Connect(address.ToString(false), address.port, std::string()))
        NetLog(0, "Internal problem connecting to new facilitator address");
}

// True means that the request was started, not that it was accepted. The answer arrives later as
// ID_CONNECTION_REQUEST_ACCEPTED from the facilitator's address, and ProcessPacket continues from
// there.
bool NetworkManager::ConnectToFacilitator()
{
    if (!IsEndpointSet(m_FacilitatorAddress))
    {
        LogString("Cannot resolve facilitator address, make sure you are connected to the internet before connecting to a server "
                  "with NAT punchthrough enabled");
        return false;
    }
    return m_Peer->Connect(m_FacilitatorAddress.ToString(false), m_FacilitatorAddress.port, std::string());
}

// Starts a connection that ends several updates later. The facilitator accepts, ProcessPacket asks
// it to open a path to m_NatTarget, the punch client reports the result, and
// ProcessPunchthroughResult calls ConnectPrepared with the punched address and the stored
// password.
int NetworkManager::ConnectToGuid(const Guid& guid, int localPort, const std::string& password)
{
    SetUseNat(true);
    Disconnect(200, true);
    // The range is tested before the cast, because a 16-bit port would wrap: 65536 would become 0.
    // A port out of range ends the test before Startup is called.
    if (localPort < 0 || localPort > 65535 || !m_Peer->Startup(2, static_cast<uint16_t>(localPort)))
    {
        LogString("Failed to initialize network connection before connecting.");
        return kNetworkStartupFailed;
    }
    if (!ConnectToFacilitator())
    {
        LogString("Failed to connect to NAT facilitator at " + m_FacilitatorAddress.ToString() + "\n");
        return kNetworkStartupFailed;
    }
    NetLog(1, "Sent connect request to facilitator at %s\n", m_FacilitatorAddress.ToString().c_str());
    // Stored after Disconnect, which clears m_ServerPassword. An empty argument therefore leaves
    // the password empty, not that of an earlier session.
    if (!password.empty())
        m_ServerPassword = password;
    m_NatTarget = guid;
    return kNetworkNoError;
}

// Handles what the punch client's Update delivers, not packets from the main loop. Byte 1 tells
// which side asked: on success a non-zero value, on failure its top bit. Just the asking side goes
// on to connect or tells scripts of the failure; the other side logs the outcome.
void NetworkManager::ProcessPunchthroughResult(int identifier)
{
    Packet& packet = *m_Packet;
    const std::string fromText = packet.systemAddress.ToString();
    if (identifier == ID_NAT_PUNCHTHROUGH_SUCCEEDED)
    {
        if (packet.data.size() >= 2 && packet.data[1] != 0)
        {
            NetLog(1, "Successfully performed NAT punchthrough to %s\n", fromText.c_str());
            // From here the punched address is connected like a plain one. ConnectPrepared turns
            // NAT use off and so destroys the punch client, which is why NetworkUpdate must not
            // touch that client again while it walks the results.
            ConnectPrepared(packet.systemAddress.ToString(false), packet.systemAddress.port, m_ServerPassword);
        }
        else
            NetLog(1, "Successfully accepted NAT punchthrough connection from %s\n", fromText.c_str());
        return;
    }
    const bool asked = packet.data.size() >= 2 && (packet.data[1] & 0x80) != 0;
    if (asked)
    {
        NetLog(0, "Initiating NAT punchthrough attempt to target %s failed\n", packet.guid.ToString().c_str());
        SendToAll(kOnFailedToConnect, identifier);
    }
    else
        NetLog(0, "Receiving NAT punchthrough attempt from target %s failed\n", packet.guid.ToString().c_str());
}

bool NetworkManager::IsFromProxy(const SystemAddress& address) const
{
    return IsEndpointSet(m_ProxyAddress) && address == m_ProxyAddress;
}

// Starts listening and makes this peer player 0. The result covers the start of the listener:
// trouble with the facilitator or the proxy is logged and the server still runs.
int NetworkManager::InitializeServer(int connections, int listenPort, bool useNat)
{
    Disconnect(200, false);
    m_MaxConnections = connections;
    SetUseNat(useNat);
    // Startup is given two connections more than the incoming limit set below. This leaves room
    // for those the server opens itself, to the facilitator and the proxy, without taking places
    // from players.
    if (listenPort < 0 || listenPort > 65535 || connections < 0 ||
        !m_Peer->Startup(connections + 2, static_cast<uint16_t>(listenPort)))
    {
        LogString("Failed to initialize network interface. Is the listen port already in use?");
        return kNetworkStartupFailed;
    }
    m_Peer->SetMaximumIncomingConnections(connections);
    m_PlayerID = 0;
    m_LastPlayerID = 0;
    m_SendingGroups = kAllGroups;
    // The allocator is cleared before a batch is drawn, so numbering starts afresh with the
    // session. The first batch goes to player 0, the server itself, and clients get theirs in
    // AcceptClient.
    m_Allocator.Clear(kBatchSize, m_MinimumViewIDs, 0, -1);
    m_Allocator.AddAvailableBatch(m_Allocator.AllocateBatch(0));
    m_PeerType = 1;
    NetLog(1, "Running as server. Player ID is 0.");
    if (useNat && !m_Peer->IsConnected(m_FacilitatorAddress, false) && !ConnectToFacilitator())
        LogString("Failed to connect to NAT facilitator\n");
    // Without a proxy the server is ready now. With one, scripts hear of it in
    // ReceiveProxyServerHello, once it is known whether the proxy has a port for them.
    if (!m_UseProxy)
    {
        SendToAll(kOnServerInitialized, 0);
        return kNetworkNoError;
    }
    // "OnServerInitialized" waits for the proxy's answer.
    if (!IsEndpointSet(m_ProxyAddress))
        LogString("Cannot resolve proxy address, make sure you are connected to the internet before connecting to a server.");
    else if (!m_Peer->Connect(m_ProxyAddress.ToString(false), m_ProxyAddress.port, m_ProxyPassword))
        LogString("Failed to connect to proxy server at " + m_ProxyAddress.ToString() + ".");
    return kNetworkNoError;
}

// Opens the local port and leaves the rest to ConnectPrepared. A result of no error means that the
// request went out; success is reported later through OnConnectedToServer, after the server's
// setup message has arrived.
int NetworkManager::Connect(const std::string& ip, int remotePort, int localPort, const std::string& password)
{
    Disconnect(200, true);
    if (localPort < 0 || localPort > 65535 || !m_Peer->Startup(2, static_cast<uint16_t>(localPort)))
    {
        LogString("Failed to initialize network connection before connecting.");
        return kNetworkStartupFailed;
    }
    return ConnectPrepared(ip, remotePort, password);
}

// Needs a peer that has been started. Connect, a successful punch-through and the first pong of
// ConnectToIPs all end up here. The peer type stays 0 until ReceiveClientSetup, so a failure
// before that leaves this peer neither server nor client.
int NetworkManager::ConnectPrepared(const std::string& ip, int port, const std::string& password)
{
    SetUseNat(false);
    if (m_UseProxy)
    {
        // The proxy is connected now; the server it relays to is named in the hello once the
        // proxy accepts.
        SystemAddress server;
        if (port < 0 || port > 65535 || !server.FromString(ip))
        {
            LogString("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing connections.");
            return kNetworkConnectCallFailed;
        }
        server.port = static_cast<uint16_t>(port);
        if (!IsEndpointSet(m_ProxyAddress))
        {
            LogString("Cannot resolve proxy address, make sure you are connected to the internet before connecting to a server.");
            return kNetworkStartupFailed;
        }
        if (!m_Peer->Connect(m_ProxyAddress.ToString(false), m_ProxyAddress.port, m_ProxyPassword))
        {
            LogString("Failed to connect to proxy server at " + m_ProxyAddress.ToString() + "\n");
            return kNetworkStartupFailed;
        }
        NetLog(1, "Sent connect request to proxy at %s\n", m_ProxyAddress.ToString().c_str());
        m_ServerAddress = server;
        // Keeps the real server's address for the proxy hello and for checking who a relayed
        // message comes from. m_ServerAddress cannot serve for that, because ReceiveClientSetup
        // replaces it with the proxy's address.
        m_ProxiedServerAddress = server;
        m_ServerPassword = password;
        m_SetupReceived = false;
        NetLog(1, "Running as client. No player ID set yet.");
        return kNetworkNoError;
    }
    SystemAddress target;
    if (port < 0 || port > 65535 || !target.FromString(ip) || !m_Peer->Connect(ip, static_cast<uint16_t>(port), password))
    {
        LogString("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing connections.");
        return kNetworkConnectCallFailed;
    }
    // The text gave just the IP, so the port is filled in separately; addresses are compared with
    // those of incoming packets to recognise the server.
    target.port = static_cast<uint16_t>(port);
    m_ServerAddress = target;
    m_SetupReceived = false;
    NetLog(1, "Running as client. No player ID set yet.");
    return kNetworkNoError;
}

// Used when a host lists several addresses and it is not known which one can be reached. Each
// usable address is pinged, and the first listed one to answer is connected to when its pong
// reaches ProcessPacket. A single address skips the pings and connects directly.
int NetworkManager::ConnectToIPs(const std::vector<std::string>& ips, int remotePort, int localPort, const std::string& password)
{
    if (ips.empty())
    {
        LogString("Empty host IP list given in Connect\n");
        return kNetworkEmptyHostList;
    }
    if (ips.size() == 1)
        return Connect(ips[0], remotePort, localPort, password);
    if (!password.empty())
        m_ServerPassword = password;
    m_ConnectCandidates.clear();
    for (const std::string& ip : ips)
    {
        if (ip.empty())
            continue;
        // The peer is started at the first address that is not empty; later rounds find it active
        // and skip the start.
        if (!m_Peer->IsActive() && (localPort < 0 || localPort > 65535 || !m_Peer->Startup(2, static_cast<uint16_t>(localPort))))
        {
            LogString("Failed to initialize network connection before connecting.");
            return kNetworkStartupFailed;
        }
        SystemAddress candidate;
        if (remotePort < 0 || remotePort > 65535 || !candidate.FromString(ip))
            continue;
        candidate.port = static_cast<uint16_t>(remotePort);
        m_ConnectCandidates.push_back(candidate);
        m_Peer->Ping(ip, static_cast<uint16_t>(remotePort));
        // Set inside the loop, so a list without a usable address starts no pending connect and no
        // timeout. The start time moves with each ping, which makes the wait count from the last
        // one.
        m_ConnectPending = true;
        m_ConnectStartSeconds = m_Peer->GetTime() / 1000;
    }
    return kNetworkNoError;
}

void NetworkManager::CloseConnection(int playerID, bool sendNotification)
{
    NetworkPlayerRecord* player = FindPlayer(playerID);
    if (player == nullptr)
    {
        LogString("Couldn't close connection because the player is not connected.");
        return;
    }
    // Copied because ClientDisconnected erases the record that player points to.
    const SystemAddress address = player->address;
    // A proxied client has no transport connection of its own to this server, so there is nothing
    // to close here. The notice goes through the proxy instead.
    if (IsServer() && player->proxied)
    {
        // The proxy forwards the notice and forgets the client.
        BitStream notice;
        notice.WriteUInt8(ID_DISCONNECTION_NOTIFICATION);
        if (!SendToPlayerAddress(notice, address, RELIABLE_ORDERED))
            NetLog(0, "Failed to tell the proxy server to close the connection of %s", address.ToString().c_str());
    }
    else
        m_Peer->CloseConnection(address, sendNotification);
    // The local side cleans up at once through the same handlers that a received notice would
    // reach.
    if (IsServer())
        ClientDisconnected(address);
    else if (IsClient())
        DisconnectedFromServer(ID_DISCONNECTION_NOTIFICATION);
}

// Has to run before InitializeServer, while the peer is still inactive. The keys survive the
// Disconnect in InitializeServer, but those in Connect and ConnectToGuid discard them.
void NetworkManager::InitializeSecurity()
{
    if (m_Peer->IsActive())
    {
        LogString("You may not be connected when initializing security layer.");
        return;
    }
    if (m_Peer->InitializeSecurity())
        NetLog(1, "Security initialized: the connections this server accepts are encrypted.");
    else
        NetLog(0, "Failed to make the security layer's keys; connections stay unencrypted.");
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    m_Peer->SetIncomingPassword(password);
}

std::string NetworkManager::GetIncomingPassword() const
{
    return m_Peer->GetIncomingPassword();
}

// A count of -1 closes the server to newcomers while it keeps those it has: with 3 players
// connected the limit becomes 3. Other values are passed on as they are.
void NetworkManager::SetMaxConnections(int count)
{
    if (count == -1)
        count = static_cast<int>(m_Players.size());
    m_Peer->SetMaximumIncomingConnections(count);
    m_MaxConnections = count;
}

std::vector<int> NetworkManager::GetConnections() const
{
    std::vector<int> ids;
    for (const NetworkPlayerRecord& player : m_Players)
        ids.push_back(player.playerID);
    return ids;
}

// Works on one bit of the player's mask: for group 3 the bit is 8, which is set with an or and
// cleared with an and of its complement. A group outside 0 to 31 is ignored, since it has no bit.
// MayReceiveGroupFrom reads this mask when state updates and instantiations come in.
void NetworkManager::SetReceivingEnabled(int playerID, int group, bool enabled)
{
    NetworkPlayerRecord* player = FindPlayer(playerID);
    if (player == nullptr)
    {
        NetLog(0, "SetReceivingEnabled failed because the player is not connected.");
        return;
    }
    if (group < 0 || group >= 32)
        return;
    if (enabled)
        player->receivingGroups |= 1u << group;
    else
        player->receivingGroups &= ~(1u << group);
}

// This mask belongs to the session as a whole and the state round tests it for each view. The
// per-player mask set by SetSendingSpecific is tested when a call or state is addressed to one
// player, so a group must be on in both for state to reach that player through MaySendGroupTo.
void NetworkManager::SetSendingGlobal(int group, bool enabled)
{
    if (group < 0 || group >= 32)
        return;
    if (enabled)
        m_SendingGroups |= 1u << group;
    else
        m_SendingGroups &= ~(1u << group);
}

void NetworkManager::SetSendingSpecific(int playerID, int group, bool enabled)
{
    NetworkPlayerRecord* player = FindPlayer(playerID);
    if (player == nullptr)
    {
        NetLog(0, "SetSendingEnabled failed because the player is not connected.");
        return;
    }
    if (group < 0 || group >= 32)
        return;
    NetLog(1, enabled ? "Enabling sending group %d for player %d" : "Disabling sending group %d for player %d", group, playerID);
    if (enabled)
        player->sendingGroups |= 1u << group;
    else
        player->sendingGroups &= ~(1u << group);
}

bool NetworkManager::IsSendingGroupEnabled(int group) const
{
    return GroupBit(m_SendingGroups, group);
}

// An address that is not in the player list may send in no group, which keeps out connections that
// have not completed the hello.
bool NetworkManager::MayReceiveGroupFrom(const SystemAddress& address, int group) const
{
    const NetworkPlayerRecord* player = const_cast<NetworkManager*>(this)->FindPlayerByAddress(address);
    return player != nullptr && GroupBit(player->receivingGroups, group);
}

bool NetworkManager::MaySendGroupTo(const SystemAddress& address, int group) const
{
    const NetworkPlayerRecord* player = const_cast<NetworkManager*>(this)->FindPlayerByAddress(address);
    if (player == nullptr)
    {
        NetLog(1, "NetworkPlayer instance not found for address %s, probably not connected", address.ToString().c_str());
        return false;
    }
    return GroupBit(player->sendingGroups, group);
}

// The pointer leads into m_Players. Adding or erasing a player can leave it dangling, so it must
// not be held across a message to scripts, which may change the list.
NetworkPlayerRecord* NetworkManager::FindPlayer(int playerID)
{
    for (NetworkPlayerRecord& player : m_Players)
    {
        if (player.playerID == playerID)
            return &player;
    }
    return nullptr;
}

NetworkPlayerRecord* NetworkManager::FindPlayerByAddress(const SystemAddress& address)
{
    for (NetworkPlayerRecord& player : m_Players)
    {
        if (player.address == address)
            return &player;
    }
    return nullptr;
}

// Returns -1 for an address without a player. That cannot be mistaken for an ID given out by a
// server here, which is 0 for itself and counts up from 1 for clients.
int NetworkManager::PlayerIDFromAddress(const SystemAddress& address) const
{
    const NetworkPlayerRecord* player = const_cast<NetworkManager*>(this)->FindPlayerByAddress(address);
    return player != nullptr ? player->playerID : -1;
}

SystemAddress NetworkManager::GetPlayerAddress(int playerID) const
{
    const NetworkPlayerRecord* player = const_cast<NetworkManager*>(this)->FindPlayer(playerID);
    return player != nullptr ? player->address : kUnassignedSystemAddress;
}

std::string NetworkManager::GetPlayerIPAddress(int playerID) const
{
    if (playerID == kProxyPlayerID && IsServer() && m_UseProxy)
        return m_ProxyAddress.ToString(false);
    const NetworkPlayerRecord* player = const_cast<NetworkManager*>(this)->FindPlayer(playerID);
    return player != nullptr ? player->address.ToString(false) : std::string();
}

// For the proxy this is the port it reserved for this server, taken from its hello, and not the
// port of the proxy's own endpoint. It is 0 until that hello arrives and again after the proxy is
// lost.
int NetworkManager::GetPlayerPort(int playerID) const
{
    if (playerID == kProxyPlayerID && IsServer() && m_UseProxy)
        return m_RelayPort;
    const NetworkPlayerRecord* player = const_cast<NetworkManager*>(this)->FindPlayer(playerID);
    return player != nullptr ? player->address.port : 0;
}

// An unknown player gives the text 0 and not an empty string, unlike GetPlayerIPAddress.
std::string NetworkManager::GetPlayerGUID(int playerID) const
{
    if (playerID == kProxyPlayerID && IsServer() && m_UseProxy)
        return m_Peer->GetGuidFromSystemAddress(m_ProxyAddress).ToString();
    const NetworkPlayerRecord* player = const_cast<NetworkManager*>(this)->FindPlayer(playerID);
    return player != nullptr ? player->guid : "0";
}

std::string NetworkManager::GetLocalGUID() const
{
    return m_Peer->GetMyGuid().ToString();
}

std::string NetworkManager::GetExternalIP() const
{
    return m_Peer->GetExternalAddress().ToString(false);
}

int NetworkManager::GetExternalPort() const
{
    const SystemAddress external = m_Peer->GetExternalAddress();
    return external.IsUnassigned() ? 0 : external.port;
}

int NetworkManager::GetLocalPort() const
{
    return m_Peer->IsActive() ? m_Peer->GetInternalAddress().port : 0;
}

int NetworkManager::GetLastPing(int playerID) const
{
    return m_Peer->GetLastPing(GetPlayerAddress(playerID));
}

bool NetworkManager::SendEngineMessage(const BitStream& stream, const SystemAddress& target)
{
    return SendToPlayerAddress(stream, target, RELIABLE_ORDERED);
}

// Returns the identifier that must wrap a message to this target, or 0 when it goes out directly.
// A server looks the target up in its player list, so a client has to be listed before a relayed
// message to it can be wrapped. A client compares with the proxy's address, because that is its
// server address once a relayed setup has arrived.
int NetworkManager::EnvelopeFor(const SystemAddress& target) const
{
    if (!m_UseProxy || !IsEndpointSet(m_ProxyAddress))
        return 0;
    if (IsServer())
    {
        for (const NetworkPlayerRecord& player : m_Players)
        {
            if (player.address == target)
                return player.proxied ? kMsgProxyToClient : 0;
        }
        return 0;
    }
    return IsClient() && target == m_ProxyAddress ? kMsgProxyToServer : 0;
}

bool NetworkManager::SendToPlayerAddress(const BitStream& message, const SystemAddress& target, PacketReliability reliability)
{
    const int envelope = EnvelopeFor(target);
    if (envelope == 0)
        return m_Peer->Send(message, HIGH_PRIORITY, reliability, 0, target, false);
    // The wrapper is one identifier byte, then the client's address if a server sends it so that
    // the proxy knows whom to deliver to, then the message on a byte boundary. The message is
    // counted in whole bytes: one of 13 bits takes 2.
    BitStream wrapped;
    wrapped.WriteUInt8(static_cast<uint8_t>(envelope));
    if (envelope == kMsgProxyToClient)
        target.Write(wrapped);
    wrapped.WriteAlignedBytes(message.GetData(), message.GetNumberOfBytesUsed());
    return m_Peer->Send(wrapped, HIGH_PRIORITY, reliability, 0, m_ProxyAddress, false);
}

// Chooses the same route as SendToPlayerAddress but leaves the wrapping to the transport, which
// gets the envelope and the real target as its last two arguments. The connection used is the
// proxy's whenever there is an envelope. A null timestamp sends the call without a time.
bool NetworkManager::SendRPCToAddress(const std::string& name, const BitStream& payload, const SystemAddress& target,
                                      const UInt64* timestamp)
{
    const int envelope = EnvelopeFor(target);
    if (envelope == kMsgProxyToClient)
        NetLog(2, "Server sending RPC '%s' to %s through the proxy", name.c_str(), target.ToString().c_str());
    return m_Peer->RPC(name, payload.GetData(), payload.GetNumberOfBitsUsed(), HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                       envelope == 0 ? target : m_ProxyAddress, false, timestamp, envelope, target);
}

// The packet loop.
void NetworkManager::NetworkUpdate()
{
    // While scripts have paused the queue nothing is taken from the peer, but the timeout,
    // punch-through, state round and connection test below still run.
    std::unique_ptr<Packet> packet;
    if (m_MessageQueueRunning)
        packet = m_Peer->Receive();
    // If no listed address has answered when the timeout is reached, for example from second 26 on
    // when the last ping went out in second 20, scripts are told and the candidates are dropped. A
    // pong that comes later then finds no pending connect.
    if (m_ConnectPending && m_Peer->GetTime() / 1000 >= m_ConnectStartSeconds + kInternalConnectTimeoutSeconds)
    {
        m_ConnectPending = false;
        m_ConnectCandidates.clear();
        NetLog(0, "Unable to connect internally to NAT target(s), no response.");
        SendToAll(kOnFailedToConnect, kNetworkInternalConnectFailed);
    }
    while (packet != nullptr)
    {
        int identifier = packet->data[0];
        // A time-stamped message starts with its marker in byte 0 and an 8-byte time in bytes 1 to
        // 8, so the real identifier is byte 9 and the packet needs at least 10 bytes.
        if (identifier == ID_TIMESTAMP && packet->data.size() >= 10)
            identifier = packet->data[9];
        // Borrowed, not owned: the handlers reach the packet through this pointer, and it is
        // cleared before the packet is freed.
        m_Packet = packet.get();
        MasterServerInterface* masterServer = GetMasterServerInterfaceIfExists();
        // The punch-through client takes its own messages and the pongs of a punch first.
        const bool punchPacket = m_Punch != nullptr && m_Punch->OnPacket(*packet);
        if (!punchPacket && masterServer != nullptr && masterServer->IsMasterServerAddress(packet->systemAddress))
            masterServer->ProcessPacket(*packet, false);
        else if (!punchPacket)
            ProcessPacket(identifier);
        m_Packet = nullptr;
        packet.reset();
        // A handler or the script it called may have paused the queue. Stopping before the next
        // Receive leaves the remaining packets with the peer, so none is taken out and lost.
        if (!m_MessageQueueRunning)
            break;
        packet = m_Peer->Receive();
    }
    if (m_Punch != nullptr && m_Peer->IsActive())
    {
        // The results are moved into a local list, because handling one can destroy m_Punch
        // through ConnectPrepared.
        std::vector<std::unique_ptr<Packet>> results;
        m_Punch->Update(results);
        for (std::unique_ptr<Packet>& result : results)
        {
            m_Packet = result.get();
            ProcessPunchthroughResult(result->data[0]);
            m_Packet = nullptr;
        }
    }
    if (m_Peer->IsActive())
        SendStateRound();
    // The test advances once per update, and its state is stored so that TestConnection can return
    // it without running anything.
    if (m_Tester != nullptr)
        m_LastTestResult = m_Tester->Update(*this);
}

// Sends the state of the synchronized views at most m_Sendrate times a second. A client sends just
// the views it owns, to the server; a server sends each view to everyone but its owner, which is
// how one client's state reaches the others.
void NetworkManager::SendStateRound()
{
    // The state round's clock is single precision.
    const double now = static_cast<float>(GetTimeManager().GetRealtimeSinceStartup());
    // The rate is tested before it is used as a divisor, so 0 or less turns the rounds off. At a
    // rate of 20 with the last round at 10.0, the next goes out once the clock is past 10.05.
    if (m_Sendrate <= 0.0f || now <= m_LastSendTime + 1.0 / m_Sendrate || m_Players.empty())
        return;
    const SystemAddress own = GetOwnAddress();
    // A copy: a send may not change the list, but a view's script may destroy objects.
    const std::vector<NetworkView*> views = m_SyncViews;
    for (NetworkView* view : views)
    {
        // The copied pointer is looked up in the live list before it is used, since a script
        // called for an earlier view may have destroyed this one. The lookup compares pointers and
        // does not read the view.
        if (std::find(m_SyncViews.begin(), m_SyncViews.end(), view) == m_SyncViews.end() ||
            !IsSendingGroupEnabled(static_cast<int>(view->GetGroup())))
            continue;
        if (IsClient())
        {
            if (view->GetOwnerAddress() == own)
                view->Send(m_ServerAddress, false);
        }
        else if (IsServer())
            view->SendToAllButOwner();
    }
    // Stamped with the time the round began, so a long pause is followed by one round and the
    // missed ones are not made up.
    m_LastSendTime = now;
}

// Acts just when the input manager reports a quit. Disconnect clears the session, and the lines
// after it restore the settings that outlive a session, such as the endpoints, the proxy and NAT
// choices and the connection test.
void NetworkManager::NetworkReset()
{
    InputManager* input = GetInputManagerIfExists();
    if (input == nullptr || !input->ShouldQuit())
        return;
    Disconnect(100, true);
    m_MinimumViewIDs = 100;
    m_MaxConnections = 0;
    m_TesterAddress = UnsetEndpoint(kDefaultTesterPort);
    m_ProxyAddress = UnsetEndpoint(kDefaultProxyPort);
    m_FacilitatorAddress = UnsetEndpoint(kDefaultFacilitatorPort);
    SetUseNat(false);
    m_UseProxy = false;
    m_ProxyPassword.clear();
    m_Tester.reset();
    m_LastTestResult = kTesterUndetermined;
    m_Pings.Stop();
}

// Meant to be called repeatedly. The first call starts the test, later calls return undetermined
// until NetworkUpdate has stored a result, and from then on that result is returned until forceNew
// asks for another run.
int NetworkManager::TestConnection(bool forceNatTest, bool forceNew)
{
    if (m_LastTestResult != kTesterUndetermined && !forceNew)
        return m_LastTestResult;
    if (m_Tester == nullptr)
    {
        if (!IsEndpointSet(m_TesterAddress))
        {
            LogString("Cannot resolve connection tester address, you must be connected to the internet before performing this or "
                      "set the address to something accessible to you.");
            return kTesterError;
        }
        m_Tester = std::make_unique<ConnectionTester>(m_TesterAddress);
    }
    m_LastTestResult = m_Tester->RunTest(*this, forceNatTest);
    return m_LastTestResult;
}

void NetworkManager::SetConnectionTesterAddress(const SystemAddress& address)
{
    m_TesterAddress = address;
    if (m_Tester == nullptr)
        m_Tester = std::make_unique<ConnectionTester>(address);
    else
        m_Tester->SetAddress(address);
    // The stored result came from the former tester address, and TestConnection would go on
    // returning it.
    m_LastTestResult = kTesterUndetermined;
}

// The identifier was already read past a time stamp, so it can differ from the packet's first
// byte. Cases that test the sender and find the wrong one break out of the switch and end in the
// log line for unhandled messages.
void NetworkManager::ProcessPacket(int identifier)
{
    Packet& packet = *m_Packet;
    const SystemAddress& from = packet.systemAddress;
    const std::string fromText = from.ToString();
    switch (identifier)
    {
        case ID_UNCONNECTED_PING:
            return;
        case ID_RPC:
        {
            // Finds the handler registered under the name in the packet and calls it; a non-empty
            // text means that the call failed.
            const std::string error = m_Peer->HandleRPCPacket(packet.data.data(), packet.data.size(), from);
            if (!error.empty())
                NetLog(0, "%s", error.c_str());
            return;
        }
        case ID_CONNECTION_REQUEST_ACCEPTED:
        {
            // The same notice comes from the facilitator, the proxy or the server, and the
            // sender's address decides. The facilitator is tested first: taken for the server, it
            // would be sent the client hello.
            if (IsFromFacilitator(from))
            {
                NetLog(1, "Connected to facilitator at %s\n", fromText.c_str());
                // A client goes on to ask for its target here. A server just stays connected, so
                // that the facilitator can reach it when a client wants a path.
                if (!IsServer() && m_Punch != nullptr)
                {
                    NetLog(1, "Doing NAT punch through to %s using %s\n", m_NatTarget.ToString().c_str(), fromText.c_str());
                    if (!m_Punch->OpenNAT(m_NatTarget, from))
                        NetLog(0, "Failed to ask the facilitator at %s for a punch-through", fromText.c_str());
                }
                return;
            }
            if (IsServer() && IsFromProxy(from))
            {
                if (!m_UseProxy)
                {
                    NetLog(0, "Connected to proxy server but proxy support not enabled.");
                    return;
                }
                BitStream hello;
                hello.WriteUInt8(kMsgProxyServerHello);
                hello.WriteInt32(1);
                NetLog(1, "Sending init req. to proxy server at %s", fromText.c_str());
                // Goes out without a wrapper although the proxy is in use, because the proxy is
                // not in the server's player list and EnvelopeFor returns 0 for it.
                if (!SendEngineMessage(hello, from))
                    NetLog(0, "Failed to send server init to proxy server.");
                return;
            }
            if (IsServer())
            {
                NetLog(0, "Connection accepted by %s, which this server did not ask for.", fromText.c_str());
                return;
            }
            if (m_UseProxy && IsFromProxy(from))
            {
                SendProxyClientHello();
                return;
            }
            // A client says hello to the server it connected to.
            m_ServerAddress = from;
            BitStream hello;
            hello.WriteUInt8(kMsgClientHello);
            hello.WriteInt32(kProtocolVersion);
            if (!SendEngineMessage(hello, from))
                NetLog(0, "Failed to send client init to server.");
            NetLog(1, "Connected to %s\n", fromText.c_str());
            return;
        }
        case ID_CONNECTION_ATTEMPT_FAILED:
            NetLog(0, "The connection request to %s failed. Are you sure the server can be connected to?", fromText.c_str());
            SendToAll(kOnFailedToConnect, identifier);
            return;
        case ID_ALREADY_CONNECTED:
            NetLog(0,
                   "Failed to connect to %s because this system is already connected. This can occur when the network connection is "
                   "disconnected too quickly for the remote system to receive the disconnect notification, for example when using "
                   "Network.Disconnect(0).",
                   fromText.c_str());
            SendToAll(kOnFailedToConnect, identifier);
            return;
        case ID_NEW_INCOMING_CONNECTION:
            if (m_Tester != nullptr && from == m_Tester->GetAddress())
            {
                // The tester reached this peer at its public address: that was the whole test.
                m_Tester->ReportConnected();
                m_Peer->CloseConnection(from, false);
                return;
            }
            // A new connection is not a player yet. The record is made in AcceptClient once the
            // hello arrives, and until then the address has no groups and no player ID.
            if (IsServer())
                NetLog(1, "New connection established (%s)", fromText.c_str());
            else
            {
                m_Peer->CloseConnection(from, true);
                NetLog(0, "New incoming connection but not a server.");
            }
            return;
        case ID_NO_FREE_INCOMING_CONNECTIONS:
            NetLog(0, "The system we attempted to connect to is not accepting new connections.");
            SendToAll(kOnFailedToConnect, identifier);
            return;
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            // The order of the tests below matters. The tester, replaced endpoints, the
            // facilitator and the proxy are filtered out first, so that on a server what is left
            // is treated as a client.
            if (m_Tester != nullptr && from == m_Tester->GetAddress())
                return;
            if (IsServer() && (from == m_PreviousMasterAddress || from == m_PreviousFacilitatorAddress))
                return;
            if (IsServer() && IsFromFacilitator(from))
            {
                LogString("Connection lost to NAT facilitator, reconnecting.\n");
                if (!ConnectToFacilitator())
                    LogString("Failed to reconnect to NAT facilitator at " + fromText + "\n");
                return;
            }
            if (IsFromProxy(from))
            {
                NetLog(2, "Lost connection to proxy server at %s", fromText.c_str());
                // The second condition covers a client that lost the proxy before its setup
                // arrived: its peer type is still 0, so IsClient does not hold yet.
                if (IsClient() || (m_UseProxy && !IsServer()))
                    DisconnectedFromServer(identifier);
                else if (IsServer())
                {
                    // The clients the proxy carried are gone with it.
                    m_RelayPort = 0;
                    // The addresses are collected first, because ClientDisconnected erases entries
                    // from m_Players and runs scripts, either of which would upset a loop over the
                    // list.
                    std::vector<SystemAddress> proxied;
                    for (const NetworkPlayerRecord& player : m_Players)
                    {
                        if (player.proxied)
                            proxied.push_back(player.address);
                    }
                    for (const SystemAddress& address : proxied)
                        ClientDisconnected(address);
                }
                return;
            }
            if (IsServer())
            {
                NetLog(1, "A client has disconnected from this server. Player ID %d, IP %s", PlayerIDFromAddress(from), fromText.c_str());
                ClientDisconnected(from);
            }
            else if (from == m_ServerAddress)
            {
                LogString("The server has disconnected from the client. Most likely the server has shut down.");
                DisconnectedFromServer(identifier);
            }
            return;
        case ID_RSA_PUBLIC_KEY_MISMATCH:
            NetLog(0, "We preset an RSA public key which does not match what the system we connected to is using.");
            SendToAll(kOnFailedToConnect, identifier);
            return;
        case ID_CONNECTION_BANNED:
            NetLog(0, "We are banned from the system we attempted to connect to.");
            SendToAll(kOnFailedToConnect, identifier);
            return;
        case ID_INVALID_PASSWORD:
            if (IsFromProxy(from))
            {
                NetLog(0, "The proxy server is using a password and has refused our connection because we did not set it correctly.");
                SendToAll(kOnFailedToConnect, identifier);
                return;
            }
            NetLog(0, "The remote system is using a password and has refused our connection because we did not set the correct password.");
            SendToAll(kOnFailedToConnect, identifier);
            return;
        case ID_MODIFIED_PACKET:
            NetLog(0, "A packet has been tampered with in transit.");
            return;
        case ID_PONG:
        {
            LogString("Received pong from " + fromText);
            // Only an address the pending connect pinged may receive the stored password.
            if (m_ConnectPending &&
                std::find(m_ConnectCandidates.begin(), m_ConnectCandidates.end(), from) != m_ConnectCandidates.end())
            {
                // Cleared before connecting, so that pongs from the other candidates do not start
                // a second connection.
                m_ConnectPending = false;
                m_ConnectCandidates.clear();
                ConnectPrepared(from.ToString(false), from.port, m_ServerPassword);
            }
            return;
        }
        case kMsgStateUpdate:
        case kMsgStateInitial:
            ReceiveStateUpdate(from);
            return;
        case kMsgClientSetup:
            ReceiveClientSetup();
            return;
        case kMsgRemoveRPCs:
            ReceiveRemoveRPCs();
            return;
        case kMsgClientHello:
            AcceptClient();
            return;
        case ID_NAT_TARGET_NOT_CONNECTED:
        case ID_NAT_CONNECTION_TO_TARGET_LOST:
        {
            // Just the facilitator can report on a target; the same message from elsewhere falls
            // through to the log line for unhandled messages. The target's GUID follows the
            // identifier byte as 64 bits.
            if (!IsFromFacilitator(from))
                break;
            BitStream stream(packet.data.data(), packet.data.size());
            stream.IgnoreBits(8);
            Guid target;
            stream.ReadUInt64(target.value);
            if (identifier == ID_NAT_TARGET_NOT_CONNECTED)
                NetLog(0, "NAT target %s not connected to NAT facilitator %s\n", target.ToString().c_str(), fromText.c_str());
            else
                NetLog(0, "Connection to target %s lost\n", target.ToString().c_str());
            SendToAll(kOnFailedToConnect, identifier);
            return;
        }
        case kMsgProxyServerHello:
            if (IsServer() && m_UseProxy && IsFromProxy(from))
            {
                ReceiveProxyServerHello();
                return;
            }
            break;
        case kMsgProxyRelayed:
            // Only the configured proxy relays.
            if (m_UseProxy && IsFromProxy(from))
            {
                ReceiveRelayed();
                return;
            }
            break;
        default:
            break;
    }
    NetLog(0, "Unhandled message %d from %s", packet.data.empty() ? -1 : packet.data[0], fromText.c_str());
}

// The answer is a version (32 bits) and a port (16 bits) after the identifier byte. Port 0 means
// that the proxy had none to give. Scripts get OnServerInitialized either way and tell the cases
// apart by the argument: -2 for a working relay, -1 for none.
void NetworkManager::ReceiveProxyServerHello()
{
    BitStream stream(m_Packet->data.data(), m_Packet->data.size());
    stream.IgnoreBits(8);
    int32_t version = 0;
    uint16_t port = 0;
    if (!stream.ReadInt32(version) || !stream.ReadUInt16(port))
    {
        NetLog(0, "Malformed answer from the proxy server at %s", m_Packet->systemAddress.ToString().c_str());
        return;
    }
    NetLog(2, "Proxy version %d", version);
    if (port != 0)
    {
        m_RelayPort = port;
        NetLog(2, "Successfully initialized relay service from proxy server. Using port %u.", port);
        SendToAll(kOnServerInitialized, kProxyPlayerID);
    }
    else
    {
        NetLog(2, "Failed to initialize relay service from proxy server. No available ports reported.");
        SendToAll(kOnServerInitialized, -1);
    }
}

// The order of the fields is what the proxy reads: its version, the server wanted, a bit and the
// password if there is one, the NAT bit and the protocol version. The password is written as a
// 32-bit length and plain bytes.
void NetworkManager::SendProxyClientHello()
{
    BitStream hello;
    hello.WriteUInt8(kMsgProxyClientHello);
    hello.WriteInt32(1);
    m_ProxiedServerAddress.Write(hello);
    hello.WriteBit(!m_ServerPassword.empty());
    if (!m_ServerPassword.empty())
    {
        hello.WriteInt32(static_cast<int32_t>(m_ServerPassword.size()));
        for (char c : m_ServerPassword)
            hello.WriteUInt8(static_cast<uint8_t>(c));
    }
    hello.WriteBit(GetUseNat());
    hello.WriteInt32(kProtocolVersion);
    NetLog(1, "Sending init req. to %s, relayed through proxy", m_ProxiedServerAddress.ToString().c_str());
    // The hello is the proxy's own message: no envelope.
    if (!m_Peer->Send(hello, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ProxyAddress, false))
        NetLog(0, "Failed to send client init to server.");
}

// Takes the wrapper off a message and gives the rest to the handlers that serve direct traffic.
// They read m_Packet, so it is pointed at the local inner packet for the call and set back to the
// outer one afterwards, as the inner packet ends with this method.
void NetworkManager::ReceiveRelayed()
{
    Packet& packet = *m_Packet;
    BitStream stream(packet.data.data(), packet.data.size());
    stream.IgnoreBits(8);
    SystemAddress relayedSender;
    // The relayed message starts at byte 7; after a time stamp its identifier is at byte 16.
    const size_t start = 7;
    const size_t identifierAt = packet.data.size() > start && packet.data[start] == ID_TIMESTAMP ? start + 9 : start;
    // Also guards the index in the next read: the packet must reach past the identifier's
    // position, which is 7 for a plain message and 16 for a time-stamped one.
    if (!relayedSender.Read(stream) || packet.data.size() <= identifierAt)
    {
        NetLog(0, "Malformed relayed message from %s ignored.", packet.systemAddress.ToString().c_str());
        return;
    }
    const int relayedID = packet.data[identifierAt];
    Packet inner;
    inner.guid = packet.guid;
    inner.data.assign(packet.data.begin() + static_cast<long>(start), packet.data.end());
    const std::string senderText = relayedSender.ToString();
    if (IsServer())
    {
        // Only a hello may come from a client the proxy has not introduced yet, and the proxy
        // speaks only for the clients it introduced.
        const NetworkPlayerRecord* player = FindPlayerByAddress(relayedSender);
        if (relayedID != kMsgClientHello && (player == nullptr || !player->proxied))
        {
            NetLog(0, "Relayed message %d from %s for %s, who is no proxied client, ignored.", relayedID,
                   packet.systemAddress.ToString().c_str(), senderText.c_str());
            return;
        }
        // On a server the inner packet carries the client's own address, so looking up the player,
        // its groups and its ownership works as for a direct client.
        inner.systemAddress = relayedSender;
        m_Packet = &inner;
        switch (relayedID)
        {
            case ID_RPC:
            {
                const std::string error = m_Peer->HandleRPCPacket(inner.data.data(), inner.data.size(), relayedSender);
                if (!error.empty())
                    NetLog(0, "Error receiving proxy RPC: %s", error.c_str());
                break;
            }
            case ID_DISCONNECTION_NOTIFICATION:
            case ID_CONNECTION_LOST:
                NetLog(1, "A proxied client has disconnected from this server. Player ID %d, IP %s", PlayerIDFromAddress(relayedSender),
                       senderText.c_str());
                ClientDisconnected(relayedSender);
                break;
            case kMsgStateUpdate:
            case kMsgStateInitial:
                NetLog(2, "State update from client %s, through proxy", senderText.c_str());
                ReceiveStateUpdate(relayedSender);
                break;
            case kMsgClientHello:
                AcceptClient(relayedSender);
                break;
            case kMsgRemoveRPCs:
                ReceiveRemoveRPCs();
                break;
            default:
                NetLog(0, "Unhandled relayed message %d from %s", relayedID, packet.systemAddress.ToString().c_str());
                break;
        }
        m_Packet = &packet;
        return;
    }
    // A client takes only what the proxy relays from the server it named.
    if (relayedSender != m_ProxiedServerAddress)
    {
        NetLog(0, "Relayed message %d from %s, which is not this client's server, ignored.", relayedID, senderText.c_str());
        return;
    }
    // A client keeps the proxy's address as the sender here, because that is what its
    // m_ServerAddress and its one player record hold, and the handlers compare with those.
    inner.systemAddress = packet.systemAddress;
    m_Packet = &inner;
    switch (relayedID)
    {
        case kMsgClientSetup:
            ReceiveClientSetup(true);
            break;
        case ID_RPC:
        {
            const std::string error = m_Peer->HandleRPCPacket(inner.data.data(), inner.data.size(), inner.systemAddress);
            if (!error.empty())
                NetLog(0, "Error receiving proxy RPC: %s", error.c_str());
            break;
        }
        case kMsgStateUpdate:
        case kMsgStateInitial:
            ReceiveStateUpdate(inner.systemAddress);
            break;
        // This is the refusal that AcceptClient sends when a relayed client's password does not
        // match.
        case ID_INVALID_PASSWORD:
            NetLog(0, "The remote system is using a password and has refused our connection because we did not set the correct password.");
            SendToAll(kOnFailedToConnect, relayedID);
            break;
        case ID_DISCONNECTION_NOTIFICATION:
        case ID_CONNECTION_LOST:
            LogString("The server has disconnected from the client. Most likely the server has shut down.");
            DisconnectedFromServer(relayedID);
            break;
        default:
            NetLog(0, "Unhandled relayed message %d from %s", relayedID, packet.systemAddress.ToString().c_str());
            break;
    }
    m_Packet = &packet;
}

// Returns the lowest free index and uses it again after a player has left, while player IDs keep
// counting up. With the bits 1, 0, 1 the result is 1; with 1, 1, 1 a fourth slot is added and the
// result is 3.
int NetworkManager::AllocatePlayerIndex()
{
    for (size_t index = 0; index < m_PlayerIndexBits.size(); ++index)
    {
        if (!m_PlayerIndexBits[index])
        {
            m_PlayerIndexBits[index] = true;
            // A reused index still carries the former player's marks in the views. The
            // initial-state mark is reset so that the newcomer is not taken for someone who
            // already has it, and the view is put back in scope.
            for (NetworkView* view : m_AllViews)
            {
                view->SetInitState(static_cast<int>(index), false);
                view->SetScopeByIndex(static_cast<int>(index), true);
            }
            return static_cast<int>(index);
        }
    }
    m_PlayerIndexBits.push_back(true);
    const int index = static_cast<int>(m_PlayerIndexBits.size() - 1);
    for (NetworkView* view : m_AllViews)
        view->SetScopeByIndex(index, true);
    return index;
}

// Turns a connection into a player: it checks the hello, makes the record, sends the setup message
// and then the buffered calls. An assigned relayedSender means that the hello came through the
// proxy, and that address, not the packet's, identifies the client.
void NetworkManager::AcceptClient(const SystemAddress& relayedSender)
{
    Packet& packet = *m_Packet;
    const bool relayed = !relayedSender.IsUnassigned();
    const SystemAddress address = relayed ? relayedSender : packet.systemAddress;
    // A hello is taken once per connection, and only by a server.
    if (!IsServer())
    {
        NetLog(0, "Client hello from %s ignored: this peer is not a server.", address.ToString().c_str());
        return;
    }
    if (FindPlayerByAddress(address) != nullptr)
    {
        NetLog(0, "Repeated client hello from %s ignored.", address.ToString().c_str());
        return;
    }
    // A direct client may be gone by the time its hello is handled. Without this test it would be
    // added after its disconnect notice was dealt with and would stay in the list.
    if (!relayed && !m_Peer->IsConnected(address, false))
        return;
    BitStream stream(packet.data.data(), packet.data.size());
    stream.IgnoreBits(8);
    int32_t proxyVersion = 0;
    int32_t version = 0;
    // A relayed hello has the proxy's version in front of the client's, so one more number is read
    // for it.
    if ((relayed && !stream.ReadInt32(proxyVersion)) || !stream.ReadInt32(version))
    {
        NetLog(0, "Malformed client hello from %s ignored.", address.ToString().c_str());
        return;
    }
    if (relayed)
    {
        NetLog(2, "Proxy version %d", proxyVersion);
        // The transport checks a direct client's password; a relayed one's comes from the
        // client's hello to the proxy, passed on after the protocol version.
        const std::string& expected = m_Peer->GetIncomingPassword();
        std::string given;
        bool hasPassword = false;
        int32_t length = 0;
        bool readable = stream.ReadBit(hasPassword);
        if (readable && hasPassword)
        {
            // The length comes from the peer and is bounded before the loop runs, by 255 and by
            // what the packet still holds: a length of 4 needs 32 unread bits. If it fails,
            // readable turns false and the client is refused when the server has a password.
            readable = stream.ReadInt32(length) && length >= 0 && length <= 255 &&
                       static_cast<size_t>(length) * 8 <= stream.GetNumberOfUnreadBits();
            for (int32_t i = 0; readable && i < length; ++i)
            {
                uint8_t c = 0;
                stream.ReadUInt8(c);
                given.push_back(static_cast<char>(c));
            }
        }
        if (!expected.empty() && (!readable || given != expected))
        {
            NetLog(0, "Proxied client %s refused: it did not give this server's password.", address.ToString().c_str());
            BitStream refusal;
            refusal.WriteUInt8(ID_INVALID_PASSWORD);
            // Wrapped by hand, because the client has no player record yet and EnvelopeFor would
            // return 0 for its address, which would send the refusal outside the proxy.
            BitStream wrapped;
            wrapped.WriteUInt8(kMsgProxyToClient);
            address.Write(wrapped);
            wrapped.WriteAlignedBytes(refusal.GetData(), refusal.GetNumberOfBytesUsed());
            m_Peer->Send(wrapped, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ProxyAddress, false);
            return;
        }
    }
    NetLog(2, "Network protocol version %d connected", version);
    NetworkPlayerRecord record;
    // Incremented before use, so clients start at 1 and 0 stays the server's. An ID is not given
    // out again within a session, so buffered calls and identifier batches of a departed player do
    // not pass to a new one.
    record.playerID = ++m_LastPlayerID;
    record.playerIndex = AllocatePlayerIndex();
    record.address = address;
    record.proxied = relayed;
    record.guid = packet.guid.ToString();
    if (relayed)
        NetLog(1, "Registering new proxied client %s", address.ToString().c_str());
    BitStream setup;
    setup.WriteUInt8(kMsgClientSetup);
    setup.WriteInt32(kProtocolVersion);
    setup.WriteInt32(m_PlayerID);
    setup.WriteInt32(record.playerID);
    setup.WriteInt32(m_Allocator.GetBatchSize());
    // Rounds up to whole batches: a minimum of 100 identifiers with a batch size of 50 gives 99 /
    // 50 + 1 = 2, and a minimum of 101 gives 3. A minimum of 0 still gives 1.
    const int batches = (m_MinimumViewIDs - 1) / m_Allocator.GetBatchSize() + 1;
    const int granted = std::clamp(batches, 0, kMaxBatchesPerPlayer);
    // The count has to match the batches written after it, since ReceiveClientSetup checks it
    // against the bits left in the message.
    setup.WriteInt32(granted);
    for (int i = 0; i < granted; ++i)
        setup.WriteUInt32(m_Allocator.AllocateBatch(record.playerID));
    // Counts towards kMaxBatchesPerPlayer, which RPCRequestViewIDBatch enforces for later
    // requests.
    record.grantedBatches = granted;
    NetLog(2, "Allocated %d batches of size %d for player %d", granted, m_Allocator.GetBatchSize(), record.playerID);
    // The record must be in the list before the setup is sent: EnvelopeFor finds out from it that
    // this client is behind the proxy, and without it a relayed client's setup would be sent
    // directly.
    m_Players.push_back(record);
    if (SendEngineMessage(setup, address))
        NetLog(1, "Sent initalization to player %d", record.playerID);
    else
        NetLog(0, "Failed to send initialization message to new client");
    // Sent after the setup on the same ordered channel, so the client has its server record when
    // the calls arrive; handlers such as RPCNetworkInstantiate drop calls from a sender without
    // one. Scripts are told last, so what they send follows the buffered calls.
    SendBufferedRPCs(record);
    SendToAll(kOnPlayerConnected, record.playerID);
}

// Completes a client's connection by reading what AcceptClient wrote: version, server ID, own ID,
// batch size, batch count and the batches. After this the peer counts as a client and scripts hear
// of the connection.
void NetworkManager::ReceiveClientSetup(bool relayed)
{
    Packet& packet = *m_Packet;
    // Setup is taken once, from the server this client connected to (relayed: the proxy checked
    // that the server it named sent it).
    if (m_PeerType == 1 || m_SetupReceived || (!relayed && (m_UseProxy || packet.systemAddress != m_ServerAddress)))
    {
        NetLog(0, "Client setup from %s ignored: it is not this client's server or setup was done.",
               packet.systemAddress.ToString().c_str());
        return;
    }
    BitStream stream(packet.data.data(), packet.data.size());
    stream.IgnoreBits(8);
    int32_t version = 0, serverID = 0, ownID = 0, batchSize = 0, count = 0;
    // Everything is checked before a field is changed, so a malformed message leaves the client as
    // it was. The count is held against the unread bits, 32 for each batch: a count of 2 needs at
    // least 64.
    if (!stream.ReadInt32(version) || !stream.ReadInt32(serverID) || !stream.ReadInt32(ownID) || !stream.ReadInt32(batchSize) ||
        !stream.ReadInt32(count) || batchSize <= 0 || count < 0 || static_cast<size_t>(count) * 32 > stream.GetNumberOfUnreadBits())
    {
        NetLog(0, "Malformed client setup from %s ignored.", packet.systemAddress.ToString().c_str());
        return;
    }
    m_PlayerID = ownID;
    // Clearing must come before the feeding loop, as it would otherwise throw the granted batches
    // away. It also sets the batch size the batches are counted in.
    m_Allocator.Clear(batchSize, m_MinimumViewIDs, serverID, ownID);
    for (int i = 0; i < count; ++i)
    {
        uint32_t batch = 0;
        stream.ReadUInt32(batch);
        m_Allocator.FeedAvailableBatch(batch);
    }
    // A client's player list holds this one record, the server. For a relayed setup its address is
    // the proxy's, so lookups by a packet's sender still find the server.
    NetworkPlayerRecord server;
    server.playerID = serverID;
    server.playerIndex = 0;
    server.address = packet.systemAddress;
    m_Players.push_back(server);
    m_PeerType = 2;
    m_SetupReceived = true;
    m_SendingGroups = kAllGroups;
    if (relayed)
        m_ServerAddress = packet.systemAddress;
    SendToAll(kOnConnectedToServer, 0, false);
    NetLog(1, "Set player ID to %d\n", ownID);
}

// Checks a state message in steps and hands the rest of the stream to the view: the view must
// exist, the sender must be a player whose group is enabled, and the direction must be right. A
// client takes state from its server, and a server takes it from the view's owner.
void NetworkManager::ReceiveStateUpdate(const SystemAddress& sender)
{
    Packet& packet = *m_Packet;
    BitStream stream(packet.data.data(), packet.data.size());
    uint8_t identifier = 0;
    double timestamp = -1.0;
    stream.ReadUInt8(identifier);
    // With a time stamp the identifier follows the 8-byte time and is read a second time; it tells
    // Unpack whether this is an update or initial state. Without one the timestamp stays -1.
    if (identifier == ID_TIMESTAMP)
    {
        uint64_t time = 0;
        if (!stream.ReadUInt64(time) || !stream.ReadUInt8(identifier))
            return;
        timestamp = static_cast<double>(time) / 1000.0;
    }
    NetworkViewID viewID;
    if (!viewID.Read(stream))
    {
        NetLog(0, "Malformed state update from %s ignored.", sender.ToString().c_str());
        return;
    }
    const int senderID = PlayerIDFromAddress(sender);
    NetworkView* view = ViewIDToNetworkView(viewID, false);
    if (view == nullptr)
    {
        NetLog(0, "Received state update for view id' %s' but the NetworkView doesn't exist", viewID.ToString().c_str());
        return;
    }
    const int group = static_cast<int>(view->GetGroup());
    if (senderID == -1 || !MayReceiveGroupFrom(sender, group))
    {
        NetLog(1, "Received state update for view '%s' and ignored it because the channel %d is disabled.\n", viewID.ToString().c_str(),
               group);
        return;
    }
    if (IsClient())
    {
        // The owner's copy is the source of the state, so an echo from the server must not
        // overwrite it. An owner address of 0 means that no owner is set, and such a view is not
        // taken for one's own.
        if (view->GetOwnerAddress().binaryAddress != 0 && view->GetOwnerAddress() == GetOwnAddress())
        {
            NetLog(0, "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        if (sender != m_ServerAddress)
        {
            NetLog(0, "State update was received from someone else than the server. Packet was ignored. Sender was %s",
                   sender.ToString().c_str());
            return;
        }
    }
    else if (IsServer() && m_Allocator.FindOwner(viewID) != senderID)
    {
        // A client may only send the state of the views it owns.
        NetLog(0, "State update for view '%s' from player %d, who does not own it, was ignored.", viewID.ToString().c_str(), senderID);
        return;
    }
    NetworkMessageInfo info;
    info.timestamp = timestamp;
    info.sender = senderID;
    info.viewID = viewID;
    view->Unpack(stream, info, identifier);
}

// Scripts run between marking the record and erasing it, so they can still ask for the player's
// address and GUID. The mark keeps BroadcastRPC from sending to a connection that has ended.
// Buffered calls and objects of the player are left in place; RemoveRPCs and DestroyPlayerObjects
// are separate calls.
void NetworkManager::ClientDisconnected(const SystemAddress& sender)
{
    NetworkPlayerRecord* player = FindPlayerByAddress(sender);
    if (player == nullptr)
    {
        NetLog(0, "A client which was not in the connected player list disconnected. ???");
        return;
    }
    player->disconnecting = true;
    const int playerID = player->playerID;
    SendToAll(kOnPlayerDisconnected, playerID);
    // The scripts may have changed the list: find the record again.
    for (size_t i = 0; i < m_Players.size(); ++i)
    {
        if (m_Players[i].playerID != playerID)
            continue;
        // The index is checked against the bits' present size because a script may have called
        // Disconnect, which empties them. Clearing the bit lets AllocatePlayerIndex give the index
        // to the next client.
        const int index = m_Players[i].playerIndex;
        if (index >= 0 && static_cast<size_t>(index) < m_PlayerIndexBits.size())
            m_PlayerIndexBits[index] = false;
        m_Players.erase(m_Players.begin() + static_cast<long>(i));
        break;
    }
}

// Serves a client and also a peer that has not finished connecting (type 0); a server returns at
// once. The peer itself is not shut down here.
void NetworkManager::DisconnectedFromServer(int identifier)
{
    if (!IsClient() && m_PeerType != 0)
        return;
    // Read before the type is reset, since the choice to tell scripts depends on it: a former
    // client always gets the message, and an unfinished connection gets it when there is an
    // identifier to report.
    const bool wasClient = IsClient();
    m_PeerType = 0;
    m_Players.clear();
    m_SetupReceived = false;
    if (wasClient || identifier != 0)
        SendToAll(kOnDisconnectedFromServer, identifier);
}

// Calls by name.
void NetworkManager::RegisterRPC(const std::string& name, RPCHandlerFunction handler)
{
    m_Peer->RegisterAsRemoteProcedureCall(name, handler);
}

void NetworkManager::PerformRPC(const std::string& name, int mode, BitStream& payload, const NetworkViewID& viewID, int group)
{
    // In mode the two low bits name the targets and the bit of value 4 asks for buffering, so 6 is
    // target 2 plus buffering. A server sends to its clients directly. A client sends to the
    // server alone, and the server passes the call on through RelayReceivedRPC.
    const UInt64 timestamp = m_Peer->GetTime();
    if (IsServer())
    {
        BroadcastRPC(name, payload, kUnassignedSystemAddress, &timestamp, group);
        NetLog(1, "Sent RPC call '%s' to all connected clients\n", name.c_str());
        if ((mode & 4) != 0)
            AddRPCToBuffer(name, m_PlayerID, viewID, group, payload);
    }
    else if (IsClient())
    {
        const bool proxied = EnvelopeFor(m_ServerAddress) != 0;
        if (proxied)
            NetLog(2, "Performing proxied RPC '%s' to server %s", name.c_str(), m_ProxiedServerAddress.ToString().c_str());
        if (!SendRPCToAddress(name, payload, m_ServerAddress, &timestamp))
            NetLog(0, proxied ? "Couldn't send proxied RPC function '%s' to proxy server\n" : "Couldn't send RPC function '%s' to server\n",
                   name.c_str());
    }
}

// The excluded address is the call's origin when a server relays; the unassigned address excludes
// nobody. Players with the group turned off and those in the middle of disconnecting are skipped,
// and a failed send does not stop the rest.
void NetworkManager::BroadcastRPC(const std::string& name, const BitStream& payload, const SystemAddress& excluded,
                                  const UInt64* timestamp, int group)
{
    for (const NetworkPlayerRecord& player : m_Players)
    {
        if (player.address == excluded || !GroupBit(player.sendingGroups, group) || player.disconnecting)
            continue;
        if (!SendRPCToAddress(name, payload, player.address, timestamp))
            NetLog(0, player.proxied ? "Couldn't send RPC function '%s' through proxy\n" : "Couldn't send RPC function '%s'\n", name.c_str());
    }
}

// Sends to one player under the same group test as a broadcast; if the group is off for that
// player, the call is dropped without a log line.
void NetworkManager::SendRPCToPlayer(const std::string& name, const NetworkPlayerRecord& player, const BitStream& payload, int group)
{
    const UInt64 timestamp = m_Peer->GetTime();
    if (!GroupBit(player.sendingGroups, group))
        return;
    if (EnvelopeFor(player.address) != 0)
        NetLog(2, IsServer() ? "Server sending specific target RPC '%s' to %s" : "Client sending specific target RPC '%s' to %s",
               name.c_str(), player.address.ToString().c_str());
    if (!SendRPCToAddress(name, payload, player.address, &timestamp))
        NetLog(0, "Couldn't send RPC function '%s'\n", name.c_str());
}

void NetworkManager::RelayReceivedRPC(const std::string& name, int mode, const NetworkViewID& viewID, int group, UInt64 timestamp,
                                      const SystemAddress& sender, const BitStream& payload)
{
    NetLog(2, "Relay RPC - name: %s - mode %d - sender %s", name.c_str(), mode & 3, sender.ToString().c_str());
    if (!IsServer())
        return;
    // For targets 1 and 2 the call goes on to the other clients, but not back to its sender. It
    // keeps the time stamp it came with, so receivers see when it was made and not when it was
    // relayed.
    const int target = mode & 3;
    if (target == 1 || target == 2)
        BroadcastRPC(name, payload, sender, &timestamp, group);
    // Buffered under the original caller's player ID, which is what RemoveRPCs compares and what
    // the per-player limit counts.
    if ((mode & 4) != 0)
        AddRPCToBuffer(name, PlayerIDFromAddress(sender), viewID, group, payload);
}

// Goes to the one named player without a group test, and with a fresh time stamp in contrast to
// RelayReceivedRPC.
void NetworkManager::RelaySpecificRPC(const std::string& name, const BitStream& payload, int targetPlayerID)
{
    NetworkPlayerRecord* target = FindPlayer(targetPlayerID);
    if (target == nullptr)
    {
        NetLog(0, "Couldn't relay RPC call '%s' because the player %d is not connected", name.c_str(), targetPlayerID);
        return;
    }
    const UInt64 timestamp = m_Peer->GetTime();
    if (EnvelopeFor(target->address) != 0)
        NetLog(2, "Server sending proxied relay specific target RPC '%s' to %s", name.c_str(), target->address.ToString().c_str());
    if (!SendRPCToAddress(name, payload, target->address, &timestamp))
        NetLog(0, "Couldn't relay RPC call '%s'", name.c_str());
}

// Keeps a call for players who join later; AcceptClient replays the list. A call refused by a
// limit is not stored, which does not affect those already connected.
void NetworkManager::AddRPCToBuffer(const std::string& name, int sender, const NetworkViewID& viewID, int group,
                                    const BitStream& payload)
{
    const size_t fromSender = size_t(std::count_if(m_RPCBuffer.begin(), m_RPCBuffer.end(),
                                                   [sender](const BufferedRPC& buffered) { return buffered.sender == sender; }));
    // A negative limit is raised to 0 before the conversion, as it would otherwise become a huge
    // unsigned number. A limit of 0 buffers nothing.
    if (fromSender >= size_t(std::max(m_MaxBufferedRPCsPerPlayer, 0)) || m_RPCBuffer.size() >= size_t(std::max(m_MaxBufferedRPCs, 0)))
    {
        NetLog(0, "RPC '%s' from player %d not buffered: the buffer holds %zu calls of this player and %zu in all (limits %d and %d).",
               name.c_str(), sender, fromSender, m_RPCBuffer.size(), m_MaxBufferedRPCsPerPlayer, m_MaxBufferedRPCs);
        return;
    }
    BufferedRPC record;
    record.name = name;
    record.viewID = viewID;
    record.sender = sender;
    record.group = group;
    // The bytes include padding in the last one, so the exact bit length is restored afterwards: a
    // payload of 13 bits is copied as 2 bytes and then cut back from 16 bits to 13.
    record.payload.SetData(payload.GetData(), payload.GetNumberOfBytesUsed());
    record.payload.SetWriteOffset(payload.GetNumberOfBitsUsed());
    m_RPCBuffer.push_back(std::move(record));
    NetLog(1, "Added RPC '%s' to buffer.", name.c_str());
}

// Replays the calls in the order they were added, so an object is instantiated before later calls
// that refer to it. The stamp is the time of sending, not that of the original call.
void NetworkManager::SendBufferedRPCs(const NetworkPlayerRecord& player)
{
    const UInt64 timestamp = m_Peer->GetTime();
    for (const BufferedRPC& record : m_RPCBuffer)
    {
        if (!SendRPCToAddress(record.name, record.payload, player.address, &timestamp))
            NetLog(0, player.proxied ? "Couldn't send buffered RPCs to proxied client" : "Couldn't send buffered RPCs to client");
    }
}

// A client only passes the request to the server, which holds the buffer. There a call is removed
// when three tests agree: its group is in the mask, its view matches or a default identifier was
// given, and its sender matches or playerID is -1.
void NetworkManager::RemoveRPCs(int playerID, const NetworkViewID& viewID, UInt32 groupMask)
{
    if (IsClient())
    {
        BitStream message;
        message.WriteUInt8(kMsgRemoveRPCs);
        message.WriteInt32(playerID);
        viewID.Write(message);
        message.WriteUInt32(groupMask);
        if (SendEngineMessage(message, m_ServerAddress))
            NetLog(1, "Sent remove RPCs player command to server");
        else
            NetLog(0, "Failed to send remove RPCs command to network");
        return;
    }
    const bool anyView = viewID == NetworkViewID();
    int removed = 0;
    for (auto it = m_RPCBuffer.begin(); it != m_RPCBuffer.end();)
    {
        if (GroupBit(groupMask, it->group) && (anyView || it->viewID == viewID) && (playerID == -1 || it->sender == playerID))
        {
            NetLog(1, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", it->name.c_str(),
                   it->viewID.ToString().c_str(), it->sender, it->group);
            // erase returns the entry after the removed one, so the iterator moves forward just in
            // the other branch.
            it = m_RPCBuffer.erase(it);
            ++removed;
        }
        else
            ++it;
    }
    NetLog(1, "%d RPC function were removed with RemoveRPC", removed);
}

void NetworkManager::ReceiveRemoveRPCs()
{
    Packet& packet = *m_Packet;
    const int senderID = PlayerIDFromAddress(packet.systemAddress);
    // ID 0 is the server and -1 is an unknown address, so a result of 0 or less is no client that
    // could ask for this.
    if (!IsServer() || senderID <= 0)
    {
        NetLog(0, "Remove RPCs command from %s ignored.", packet.systemAddress.ToString().c_str());
        return;
    }
    BitStream stream(packet.data.data(), packet.data.size());
    stream.IgnoreBits(8);
    int32_t playerID = 0;
    NetworkViewID viewID;
    uint32_t mask = 0;
    if (!stream.ReadInt32(playerID) || !viewID.Read(stream) || !stream.ReadUInt32(mask))
    {
        NetLog(0, "Malformed remove RPCs command from %s ignored.", packet.systemAddress.ToString().c_str());
        return;
    }
    // A client removes only the calls it made itself.
    if (playerID != senderID)
        NetLog(0, "Remove RPCs command of player %d for player %d narrowed to its own calls.", senderID, playerID);
    // The sender's own ID is passed whatever the message named. This also covers -1, which
    // RemoveRPCs would read as the calls of every player.
    RemoveRPCs(senderID, viewID, mask);
}

// Views.
void NetworkManager::AddView(NetworkView& view, bool synchronized)
{
    // Taking the view out first lets a call switch it from one list to the other, or repeat an
    // earlier call, and still leave a single entry.
    RemoveView(view);
    (synchronized ? m_SyncViews : m_NonSyncViews).push_back(&view);
}

// Clears both lists, so the caller need not know which one holds the view; a view in neither is no
// error.
void NetworkManager::RemoveView(NetworkView& view)
{
    m_SyncViews.erase(std::remove(m_SyncViews.begin(), m_SyncViews.end(), &view), m_SyncViews.end());
    m_NonSyncViews.erase(std::remove(m_NonSyncViews.begin(), m_NonSyncViews.end(), &view), m_NonSyncViews.end());
}

// This list is separate from the two that AddView fills. It is walked when a player index is given
// out and when a session ends, while lookups by identifier and state rounds use the other two.
void NetworkManager::AddToAllViews(NetworkView& view)
{
    RemoveFromAllViews(view);
    m_AllViews.push_back(&view);
}

void NetworkManager::RemoveFromAllViews(NetworkView& view)
{
    m_AllViews.erase(std::remove(m_AllViews.begin(), m_AllViews.end(), &view), m_AllViews.end());
}

// Searches the synchronized and the other views, so a view that RemoveView took out is not found
// even if it is still in m_AllViews. Callers that handle a missing view themselves pass false for
// logMissing.
NetworkView* NetworkManager::ViewIDToNetworkView(const NetworkViewID& viewID, bool logMissing)
{
    // Every view that has not been given its identifier holds the unassigned one: it names none
    // of them, whatever a peer's message or a script says.
    if (viewID != NetworkViewID::GetUnassigned())
    {
        for (const std::vector<NetworkView*>* list : {&m_SyncViews, &m_NonSyncViews})
        {
            for (NetworkView* view : *list)
            {
                if (view->GetViewID() == viewID)
                    return view;
            }
        }
    }
    if (logMissing)
        LogString("View ID " + viewID.ToString() + " not found during lookup. Strange behaviour may occur");
    return nullptr;
}

// View identifiers.
NetworkViewID NetworkManager::AllocateViewID()
{
    // Tops up the supply before drawing from it. A server adds batches on the spot. A client sends
    // requests whose answers arrive in a later update, so the identifier drawn below still comes
    // from what it already holds.
    const int needed = m_Allocator.ShouldRequestMoreBatches();
    if (needed > 0)
    {
        if (IsClient())
        {
            // Records how many answers are expected. RPCReceiveViewIDBatch accepts a batch while
            // this number is above 0 and lowers it by one each time.
            m_Allocator.SetPendingBatches(m_Allocator.GetPendingBatches() + needed);
            for (int i = 0; i < needed; ++i)
            {
                if (!SendRPCToAddress("__RPCRequestViewIDBatch", BitStream(), m_ServerAddress, nullptr))
                    NetLog(0, "Failed to request view id batch");
            }
        }
        else
        {
            for (int i = 0; i < needed; ++i)
                m_Allocator.AddAvailableBatch(m_Allocator.AllocateBatch(m_PlayerID));
        }
    }
    const NetworkViewID id = m_Allocator.AllocateViewID();
    // A default identifier means that the supply has run out; it is returned as it is, after the
    // log line.
    if (id == NetworkViewID())
        NetLog(0, "Failed to allocate view id because no NetworkView's were available to allocate from. You should increase the "
                  "minimum client NetworkViewID count.");
    else
        NetLog(1, "Allocating view ID %s.\n", id.ToString().c_str());
    return id;
}

void NetworkManager::RPCRequestViewIDBatch(RPCParameters& parameters)
{
    NetworkManager& manager = *GetNetworkManagerIfExists();
    NetworkPlayerRecord* player = manager.FindPlayerByAddress(parameters.sender);
    if (!manager.IsServer() || player == nullptr)
    {
        manager.NetLog(0, "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    // Two limits apply: the batches this player already holds, and whether the numbers after the
    // next batch can still be encoded. With 3 batches of 50 given out, the value tested is (3 + 1)
    // * 50 = 200.
    if (player->grantedBatches >= kMaxBatchesPerPlayer || !NetworkViewID{0, static_cast<UInt32>((manager.m_Allocator.GetBatchCount() + 1) *
                                                                                                  manager.m_Allocator.GetBatchSize()),
                                                                           0}
                                                                 .IsEncodable())
    {
        manager.NetLog(0, "View id batch request of player %d refused: it holds %d batches.", player->playerID, player->grantedBatches);
        return;
    }
    const UInt32 batch = manager.m_Allocator.AllocateBatch(player->playerID);
    ++player->grantedBatches;
    BitStream payload;
    payload.WriteUInt32(batch);
    if (manager.SendRPCToAddress("__RPCReceiveViewIDBatch", payload, parameters.sender, nullptr))
        manager.NetLog(2, "Sent batch %d of size %d to %d\n", batch, manager.m_Allocator.GetBatchSize(), player->playerID);
    else
        manager.NetLog(0, "Failed to send RPC batch to client!");
}

void NetworkManager::RPCReceiveViewIDBatch(RPCParameters& parameters)
{
    NetworkManager& manager = *GetNetworkManagerIfExists();
    // The transport gives a length in bits, so the byte count is rounded up: 32 bits give 4 bytes
    // and 33 give 5. The write offset then takes the padding bits off again. The other RPC
    // handlers open their input in the same way.
    BitStream payload(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    payload.SetWriteOffset(parameters.numberOfBitsOfData);
    uint32_t batch = 0;
    // A batch is taken only from the server, only by a client, and only while a request is
    // outstanding, so an unrequested one cannot enter the allocator.
    if (!payload.ReadUInt32(batch) || parameters.sender != manager.m_ServerAddress || !manager.IsClient() ||
        manager.m_Allocator.GetPendingBatches() <= 0)
    {
        manager.NetLog(0, "Failed receiving RPC batch index");
        return;
    }
    manager.m_Allocator.FeedAvailableBatch(batch);
    manager.m_Allocator.SetPendingBatches(manager.m_Allocator.GetPendingBatches() - 1);
}

// Instantiation.
void NetworkManager::CollectNetworkViews(Transform& root, std::vector<NetworkViewID>* ids, int& counter, bool assign)
{
    // Depth first, components before children, without native recursion.
    std::vector<Transform*> pending{&root};
    // The method counts views when assign is false and gives out identifiers when it is true. Both
    // passes walk in the same order, so the n-th identifier lands on the n-th view on each machine
    // that has the same prefab.
    size_t next = 0;
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        GameObject& gameObject = transform->GetGameObject();
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component& component = gameObject.GetComponentAtIndex(i);
            if (!component.IsDerivedFrom<NetworkView>())
                continue;
            if (!assign)
                ++counter;
            else
            {
                // More views than identifiers ends the walk with -1. Too few views leaves a
                // positive rest: 3 identifiers for 2 views leave 1. The caller takes 0 as a match.
                if (counter == 0)
                {
                    counter = -1;
                    return;
                }
                static_cast<NetworkView&>(component).SetViewID((*ids)[next++]);
                --counter;
            }
        }
        // Pushed from last to first, because the list is popped from its end and the first child
        // should be visited first.
        for (int child = transform->GetChildCount() - 1; child >= 0; --child)
            pending.push_back(&transform->GetChild(child));
    }
}

void NetworkManager::CallOnNetworkInstantiate(Transform& root, UInt64 timestampMs, const SystemAddress& sender)
{
    NetworkMessageInfo info;
    info.timestamp = static_cast<double>(timestampMs) / 1000.0;
    info.sender = PlayerIDFromAddress(sender);
    // This peer is not in its own player list, so the lookup gave -1 for a local instantiation;
    // its own player ID is put in instead.
    if (sender == GetOwnAddress())
        info.sender = m_PlayerID;
    // A script may destroy objects of the hierarchy at once: the transforms still to visit are
    // held by reference, and a game object's walk ends when it is gone.
    std::vector<PPtr<Transform>> pending{PPtr<Transform>(&root)};
    while (!pending.empty())
    {
        Transform* transform = pending.back().Get();
        pending.pop_back();
        if (transform == nullptr)
            continue;
        GameObject& gameObject = transform->GetGameObject();
        const ObjectDestructionWatch watch(&gameObject);
        // The watch is asked before the component count is read, since the script called in the
        // round before may have destroyed this game object.
        for (int i = 0; !watch.Destroyed() && i < gameObject.GetComponentCount(); ++i)
        {
            Component& component = gameObject.GetComponentAtIndex(i);
            if (!component.IsDerivedFrom<MonoBehaviour>())
                continue;
            MonoBehaviour& script = static_cast<MonoBehaviour&>(component);
            if (script.GetInstance() == nullptr)
            {
                NetLog(0, "Network instantiated object, %s, has a missing script component attached", gameObject.GetName());
                continue;
            }
            InvokeWithMessageInfo(script, "OnNetworkInstantiate", info);
        }
        if (watch.Destroyed())
            continue;
        for (int child = transform->GetChildCount() - 1; child >= 0; --child)
            pending.push_back(PPtr<Transform>(&transform->GetChild(child)));
    }
}

namespace
{
// The layout is fixed: group 32 bits, GUID 128, component index 8, position 96, rotation 128, then
// the count and the identifiers. RPCNetworkInstantiate skips 392 bits to reach the count, so a
// change here has to be made there and in InstantiateFromStream too.
void WriteInstantiateRecord(BitStream& stream, int group, const NetworkAssetGUID& guid, int componentIndex, Vector3f position,
                            Quaternionf rotation, std::vector<NetworkViewID>& ids)
{
    BitStreamPacker packer(stream, false);
    SInt32 groupValue = group;
    packer.Serialize(groupValue);
    for (UInt32 word : guid.data)
    {
        SInt32 value = static_cast<SInt32>(word);
        packer.Serialize(value);
    }
    char index = static_cast<char>(componentIndex);
    packer.Serialize(index);
    packer.Serialize(position, 0.0f);
    packer.Serialize(rotation, 0.0f);
    SInt32 count = static_cast<SInt32>(ids.size());
    packer.Serialize(count);
    for (NetworkViewID& id : ids)
        packer.Serialize(id);
}
}  // namespace

// Builds a record of the instantiation, sends it to the others, then reads the same record back to
// make the local object. Local and remote copies thus go through the same code with the same
// identifiers. Null means that nothing was made or that a script destroyed the object at once.
Object* NetworkManager::Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int group)
{
    if (m_PeerType == 0)
    {
        NetLog(0, "Failed Network.Instantiate because we are not connected.");
        return nullptr;
    }
    GameObject* gameObject = nullptr;
    // 255 stands for the game object itself. If the prefab was given as a component, its position
    // in the component list is sent, and the receiver returns the same component of its own copy.
    int componentIndex = 255;
    if (prefab.IsDerivedFrom<GameObject>())
        gameObject = static_cast<GameObject*>(&prefab);
    else if (prefab.IsDerivedFrom<Component>())
    {
        gameObject = static_cast<Component&>(prefab).GetGameObjectPtr();
        if (gameObject != nullptr)
        {
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                if (&gameObject->GetComponentAtIndex(i) == &prefab)
                    componentIndex = i;
            }
        }
    }
    if (gameObject == nullptr)
    {
        NetLog(0, "The prefab '%s' reference must be a component or game object.", prefab.GetName());
        return nullptr;
    }
    auto found = m_PrefabToAsset.find(PPtr<GameObject>(gameObject));
    if (found == m_PrefabToAsset.end())
    {
        NetLog(0, "The object %s must be a prefab in the project view.", gameObject->GetName());
        return nullptr;
    }
    // Counts the views in the prefab first, so that each gets an identifier before a clone exists
    // and the record can be sent complete.
    int count = 0;
    CollectNetworkViews(*gameObject->GetTransformPtr(), nullptr, count, false);
    std::vector<NetworkViewID> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(AllocateViewID());
    BitStream record;
    WriteInstantiateRecord(record, group, found->second, componentIndex, position, rotation, ids);
    // Mode 6 sends the call to the others and buffers it, so players who join later get the object
    // as well. The buffered entry is filed under the first view's identifier, which lets
    // RemoveRPCs find it by view.
    PerformRPC("__RPCNetworkInstantiate", 6, record, ids.empty() ? NetworkViewID() : ids[0], group);
    record.SetReadOffset(0);
    return InstantiateFromStream(record, GetOwnAddress(), m_Peer->GetTime());
}

// Reads the record in the order WriteInstantiateRecord wrote it and returns null on a bad record,
// an unknown asset or a failed clone. It does not check whether the sender may do this;
// RPCNetworkInstantiate does that before calling.
Object* NetworkManager::InstantiateFromStream(BitStream& record, const SystemAddress& sender, UInt64 timestampMs)
{
    BitStreamPacker packer(record, true);
    SInt32 group = 0;
    NetworkAssetGUID guid;
    char componentIndex = 0;
    Vector3f position;
    Quaternionf rotation;
    SInt32 count = 0;
    packer.Serialize(group);
    for (UInt32& word : guid.data)
    {
        SInt32 value = 0;
        packer.Serialize(value);
        word = static_cast<UInt32>(value);
    }
    packer.Serialize(componentIndex);
    packer.Serialize(position, 0.0f);
    packer.Serialize(rotation, 0.0f);
    packer.Serialize(count);
    // Each identifier takes at least 16 bits: a count beyond that is a lie.
    if (!packer.IsOk() || count < 0 || static_cast<size_t>(count) > record.GetNumberOfUnreadBits() / 16)
    {
        NetLog(0, "Network.Instantiate received a malformed instantiation record.");
        return nullptr;
    }
    std::vector<NetworkViewID> ids(static_cast<size_t>(count));
    for (NetworkViewID& id : ids)
        packer.Serialize(id);
    if (!packer.IsOk())
    {
        NetLog(0, "Network.Instantiate received a malformed instantiation record.");
        return nullptr;
    }
    auto found = m_AssetToPrefab.find(guid);
    if (found == m_AssetToPrefab.end())
    {
        NetLog(0, "Network.Instantiate on the receiving client failed because the asset couldn't be found in the project");
        return nullptr;
    }
    GameObject* prefab = found->second;
    if (prefab == nullptr)
    {
        NetLog(0, "Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    // Read back through unsigned char, because 255 does not fit in a signed char and would come
    // out as -1, which the test against 255 would miss.
    const int index = static_cast<unsigned char>(componentIndex);
    Object* source = prefab;
    if (index != 255)
    {
        if (index >= prefab->GetComponentCount())
        {
            NetLog(0, "Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = &prefab->GetComponentAtIndex(index);
    }
    TempRemapTable table;
    Object* clone = CloneObjectWithPose(*source, position, rotation, table);
    if (clone == nullptr)
        return nullptr;
    GameObject* cloneObject = clone->IsDerivedFrom<GameObject>() ? static_cast<GameObject*>(clone)
                                                                  : static_cast<Component*>(clone)->GetGameObjectPtr();
    int remaining = count;
    // The identifiers are set between cloning and waking, so the views already have them when the
    // objects awake and when scripts get OnNetworkInstantiate. A mismatch in number is logged and
    // the object is kept.
    CollectNetworkViews(*cloneObject->GetTransformPtr(), &ids, remaining, true);
    if (remaining != 0)
        NetLog(0, "Network.Instantiate received non-matching number of view id's as contained in prefab");
    AwakeClonedObjects(table);
    // A script may destroy the new object in its OnNetworkInstantiate. The watch notices, and the
    // caller gets null in place of a dangling pointer.
    const ObjectDestructionWatch watch(clone);
    CallOnNetworkInstantiate(*cloneObject->GetTransformPtr(), timestampMs, sender);
    return watch.Destroyed() ? nullptr : clone;
}

// Receives an instantiation from another peer. A client makes the object; a server first checks
// the identifiers, then makes the object, relays the call to the other clients and buffers it.
void NetworkManager::RPCNetworkInstantiate(RPCParameters& parameters)
{
    NetworkManager& manager = *GetNetworkManagerIfExists();
    BitStream record(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    record.SetWriteOffset(parameters.numberOfBitsOfData);
    int32_t group = 0;
    if (!record.ReadInt32(group))
        return;
    const int senderID = manager.PlayerIDFromAddress(parameters.sender);
    if (senderID == -1 || !manager.MayReceiveGroupFrom(parameters.sender, group))
    {
        manager.NetLog(1, "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    if (manager.IsServer())
    {
        // A client instantiates only with identifiers from its own batches.
        BitStream check(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
        check.SetWriteOffset(parameters.numberOfBitsOfData);
        // Skips group, GUID, component index, position and rotation, 32 + 128 + 8 + 96 + 128 = 392
        // bits, to reach the count. A second stream is used, so the position in record is not
        // disturbed.
        check.IgnoreBits(32 + 128 + 8 + 96 + 128);
        int32_t count = 0;
        bool owned = check.ReadInt32(count) && count >= 0 && static_cast<size_t>(count) <= check.GetNumberOfUnreadBits() / 16;
        for (int32_t i = 0; owned && i < count; ++i)
        {
            NetworkViewID id;
            // Each identifier must be of type 0, come from a batch granted to the sender and not
            // be in use by a view here. The first one that fails ends the loop and refuses the
            // whole call.
            owned = id.Read(check) && id.m_Type == 0 && manager.m_Allocator.FindOwner(id) == senderID &&
                    manager.ViewIDToNetworkView(id, false) == nullptr;
        }
        if (!owned)
        {
            manager.NetLog(0, "Network.Instantiate from player %d refused: its view identifiers are not its own.", senderID);
            return;
        }
    }
    // The group was read from this stream above, so it goes back to the start for the full read,
    // and once more before it is relayed.
    record.SetReadOffset(0);
    manager.InstantiateFromStream(record, parameters.sender, parameters.remoteTimestamp);
    record.SetReadOffset(0);
    manager.RelayReceivedRPC("__RPCNetworkInstantiate", 6, NetworkViewID(), group, parameters.remoteTimestamp, parameters.sender, record);
}

// Returns the view's group through the pointer because the caller needs it for sending, and it
// must be read before the view is gone. The view leaves the manager before its game object is
// destroyed, so lookups stop finding it.
bool NetworkManager::DestroyViewLocally(const NetworkViewID& viewID, int* group)
{
    NetworkView* view = ViewIDToNetworkView(viewID, false);
    if (view == nullptr)
        return false;
    if (group != nullptr)
        *group = static_cast<int>(view->GetGroup());
    GameObject* gameObject = view->GetGameObjectPtr();
    view->LeaveManager();
    if (gameObject != nullptr)
        DestroyObjectFromScript(gameObject->GetInstanceID(), -1.0f);
    return true;
}

// Destroys the local object first and then tells the others, as the view supplies the group for
// the send. If the view is unknown here, nobody is told.
void NetworkManager::DestroyViewID(const NetworkViewID& viewID)
{
    NetLog(1, "Destroying object with view ID '%s'", viewID.ToString().c_str());
    int group = 0;
    if (!DestroyViewLocally(viewID, &group))
    {
        NetLog(0, "Couldn't destroy object because the associate network view was not found");
        return;
    }
    BitStream payload;
    viewID.Write(payload);
    if (IsClient())
    {
        // A client's first and only player record is the server, which checks the request and
        // forwards it to the other clients.
        if (!m_Players.empty())
            SendRPCToPlayer("__RPCNetworkDestroy", m_Players[0], payload, group);
    }
    else
        BroadcastRPC("__RPCNetworkDestroy", payload, kUnassignedSystemAddress, nullptr, group);
}

void NetworkManager::RPCNetworkDestroy(RPCParameters& parameters)
{
    NetworkManager& manager = *GetNetworkManagerIfExists();
    BitStream payload(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    payload.SetWriteOffset(parameters.numberOfBitsOfData);
    NetworkViewID viewID;
    if (!viewID.Read(payload))
        return;
    manager.NetLog(2, "Network destroying view ID '%s'", viewID.ToString().c_str());
    const int senderID = manager.PlayerIDFromAddress(parameters.sender);
    // A sender without a player record is ignored, and a client obeys only its server.
    if (senderID == -1 || (manager.IsClient() && parameters.sender != manager.m_ServerAddress))
        return;
    // A client destroys only the objects of its own views.
    if (manager.IsServer() && manager.m_Allocator.FindOwner(viewID) != senderID)
    {
        manager.NetLog(0, "Network.Destroy of view '%s' from player %d, who does not own it, was refused.", viewID.ToString().c_str(),
                       senderID);
        return;
    }
    // Stays 0 when the view is not found here; the server still forwards the call under that
    // group. The sender is left out of the broadcast because it destroyed its own copy before it
    // called.
    int group = 0;
    if (!manager.DestroyViewLocally(viewID, &group))
        manager.NetLog(0, "Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                       viewID.ToString().c_str());
    if (manager.IsServer())
    {
        BitStream forward;
        viewID.Write(forward);
        manager.BroadcastRPC("__RPCNetworkDestroy", forward, parameters.sender, nullptr, group);
    }
}

// Finds the player's views through the allocator, which knows whose batch an identifier came from.
// A server may do this for any player, for instance after one has left; a client only for itself.
void NetworkManager::DestroyPlayerObjects(int playerID)
{
    if (IsClient() && playerID != m_PlayerID)
    {
        NetLog(0, "A client can only destroy his own player objects, %d is a remote player", playerID);
        return;
    }
    NetLog(1, "Destroying objects belonging to player %d", playerID);
    // Identifiers are collected first because DestroyViewID changes the lists being walked. They
    // are kept as identifiers and not pointers, since destroying one object can take other listed
    // views with it; DestroyViewID then logs that the view was not found.
    std::vector<NetworkViewID> doomed;
    for (const std::vector<NetworkView*>* list : {&m_SyncViews, &m_NonSyncViews})
    {
        for (NetworkView* view : *list)
        {
            if (m_Allocator.FindOwner(view->GetViewID()) == playerID)
                doomed.push_back(view->GetViewID());
        }
    }
    for (const NetworkViewID& id : doomed)
        DestroyViewID(id);
    if (doomed.empty())
        LogString("No objects for the given player ID were deleted " + std::to_string(playerID));
}
