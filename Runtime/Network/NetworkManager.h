#pragma once
// The application's legacy multiplayer manager (slot 14): one transport peer acting as server,
// client or nothing; the player list, the per-frame packet loop, the handshake that turns a
// connection into a player, calls by name with their relay and buffer for late joiners, view
// identifier batches, and instantiation and destruction on every peer.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/TransportKit/NatPunchthroughClient.h"
#include "Platform/TransportKit/TransportPeer.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkPing.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"
#include "Runtime/Serialize/PPtr.h"

class GameObject;
class NetworkView;
class Transform;
using TransportKit::SystemAddress;

// Engine messages of the legacy layer (first byte of a packet, or after the timestamp prefix).
enum NetworkMessageID
{
    kMsgStateUpdate = 127,
    kMsgStateInitial = 128,
    kMsgClientSetup = 129,
    kMsgRemoveRPCs = 130,
    kMsgClientHello = 131,
    kMsgProxyClientHello = 132,
    kMsgProxyToServer = 133,
    kMsgProxyToClient = 134,
    kMsgProxyRelayed = 135,
    kMsgProxyServerHello = 136,
};

// Error numbers of the start and connect operations (also carried by "OnFailedToConnect").
enum NetworkConnectionErrorCode
{
    kNetworkNoError = 0,
    kNetworkStartupFailed = -2,
    kNetworkConnectCallFailed = -3,
    kNetworkEmptyHostList = -4,
    kNetworkInternalConnectFailed = -5,
};

struct NetworkPlayerRecord
{
    int playerID = -1;
    int playerIndex = -1;
    SystemAddress address;
    UInt32 receivingGroups = ~0u;
    UInt32 sendingGroups = ~0u;
    bool disconnecting = false;
    bool proxied = false;
    std::string guid;
    int grantedBatches = 0;  // batches this player received (bounded)
};

// The four-word asset GUID that names an instantiable prefab on every peer.
struct NetworkAssetGUID
{
    UInt32 data[4] = {0, 0, 0, 0};
    bool operator<(const NetworkAssetGUID& other) const
    {
        for (int i = 0; i < 4; ++i)
        {
            if (data[i] != other.data[i])
                return data[i] < other.data[i];
        }
        return false;
    }
    DECLARE_SERIALIZE_NO_PPTR(GUID)
};

template <class TransferFunction>
void NetworkAssetGUID::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(data[0], "data[0]");
    transfer.Transfer(data[1], "data[1]");
    transfer.Transfer(data[2], "data[2]");
    transfer.Transfer(data[3], "data[3]");
}

class NetworkManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(NetworkManager, GlobalGameManager, 149)
    DECLARE_OBJECT_SERIALIZE()

public:
    using AssetToPrefab = std::map<NetworkAssetGUID, PPtr<GameObject>>;

    NetworkManager(MemLabelId label, ObjectCreationMode mode);
    ~NetworkManager() override;

    void AwakeFromLoad(int awakeMode) override;
    void NetworkUpdate() override;
    void NetworkReset() override;

    int InitializeServer(int connections, int listenPort, bool useNat);
    int Connect(const std::string& ip, int remotePort, int localPort, const std::string& password);
    int ConnectToIPs(const std::vector<std::string>& ips, int remotePort, int localPort, const std::string& password);
    // Through the facilitator's punch-through to the server with that GUID.
    int ConnectToGuid(const TransportKit::Guid& guid, int localPort, const std::string& password);
    bool GetUseNat() const { return m_Punch != nullptr; }
    void SetUseNat(bool enabled);
    const SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    void SetFacilitatorAddress(const SystemAddress& address);
    // A master server's redirect: the new facilitator, connected at once when the old one was.
    void ChangeFacilitatorAddress(const SystemAddress& address);
    // The master server left behind by a redirect: its disconnection is no client's.
    void SetMasterServerAddress(const SystemAddress& address) { m_PreviousMasterAddress = address; }
    void Disconnect(int timeoutMs, bool resetSecurity);
    void CloseConnection(int playerID, bool sendNotification);
    void InitializeSecurity();

    void SetIncomingPassword(const std::string& password);
    std::string GetIncomingPassword() const;
    bool IsPasswordProtected() const { return !GetIncomingPassword().empty(); }
    void SetMaxConnections(int count);
    int GetMaxConnections() const { return m_MaxConnections; }
    std::vector<int> GetConnections() const;
    int GetConnectionCount() const { return static_cast<int>(m_Players.size()); }
    const std::vector<NetworkPlayerRecord>& GetPlayerRecords() const { return m_Players; }
    int GetPeerType() const { return m_PeerType; }
    bool IsServer() const { return m_PeerType == 1; }
    bool IsClient() const { return m_PeerType == 2; }
    int GetPlayerID() const { return m_PlayerID; }
    void SetLevelPrefix(int prefix) { m_LevelPrefix = prefix; }
    int GetLevelPrefix() const { return m_LevelPrefix; }
    int GetDebugLevel() const { return m_DebugLevel; }
    void SetDebugLevel(int level) { m_DebugLevel = level; }
    float GetSendRate() const { return m_Sendrate; }
    void SetSendRate(float rate) { m_Sendrate = rate; }
    bool GetMessageQueueRunning() const { return m_MessageQueueRunning; }
    void SetMessageQueueRunning(bool run) { m_MessageQueueRunning = run; }
    double GetTime() const;
    UInt64 GetTimeMs() const { return m_Peer->GetTime(); }
    int GetMinimumAllocatableViewIDs() const { return m_MinimumViewIDs; }
    void SetMinimumAllocatableViewIDs(int count);

    void SetReceivingEnabled(int playerID, int group, bool enabled);
    void SetSendingGlobal(int group, bool enabled);
    void SetSendingSpecific(int playerID, int group, bool enabled);
    bool IsSendingGroupEnabled(int group) const;
    bool MayReceiveGroupFrom(const SystemAddress& address, int group) const;
    bool MaySendGroupTo(const SystemAddress& address, int group) const;

    NetworkPlayerRecord* FindPlayer(int playerID);
    NetworkPlayerRecord* FindPlayerByAddress(const SystemAddress& address);
    int PlayerIDFromAddress(const SystemAddress& address) const;
    SystemAddress GetPlayerAddress(int playerID) const;
    std::string GetPlayerIPAddress(int playerID) const;
    int GetPlayerPort(int playerID) const;
    std::string GetPlayerGUID(int playerID) const;
    std::string GetLocalGUID() const;
    std::string GetExternalIP() const;
    int GetExternalPort() const;
    int GetLocalPort() const;
    int GetLastPing(int playerID) const;
    SystemAddress GetOwnAddress() const { return m_Peer->GetInternalAddress(); }
    const SystemAddress& GetServerAddress() const { return m_ServerAddress; }
    TransportKit::TransportPeer& GetPeer() { return *m_Peer; }

    // Connection tests (ConnectionTesterStatus values): the stored result unless forceNew or none.
    int TestConnection(bool forceNatTest, bool forceNew);
    // An address of all ones with its port is an endpoint not yet set.
    const SystemAddress& GetConnectionTesterAddress() const { return m_TesterAddress; }
    void SetConnectionTesterAddress(const SystemAddress& address);

    // The relay proxy: a server registers with it for a relay port; a client reaches its server
    // through it, every message wrapped in the proxy's envelopes.
    const SystemAddress& GetProxyAddress() const { return m_ProxyAddress; }
    void SetProxyAddress(const SystemAddress& address) { m_ProxyAddress = address; }
    bool GetUseProxy() const { return m_UseProxy; }
    void SetUseProxy(bool use) { m_UseProxy = use; }
    const std::string& GetProxyPassword() const { return m_ProxyPassword; }
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    int GetRelayPort() const { return m_RelayPort; }

    // A message or call to a player (on a client: to its server), inside the proxy's envelope
    // when the proxy carries that player's traffic.
    bool SendToPlayerAddress(const TransportKit::BitStream& message, const SystemAddress& target,
                             TransportKit::PacketReliability reliability);
    bool SendRPCToAddress(const std::string& name, const TransportKit::BitStream& payload, const SystemAddress& target,
                          const UInt64* timestamp);

    // Measures the record on the ping thread (the manager takes a reference).
    void QueuePing(PingRecord& record) { m_Pings.Queue(record); }

    // Calls by name.
    using RPCHandlerFunction = void (*)(TransportKit::RPCParameters& parameters);
    void RegisterRPC(const std::string& name, RPCHandlerFunction handler);
    void PerformRPC(const std::string& name, int mode, TransportKit::BitStream& payload, const NetworkViewID& viewID, int group);
    void BroadcastRPC(const std::string& name, const TransportKit::BitStream& payload, const SystemAddress& excluded,
                      const UInt64* timestamp, int group);
    void SendRPCToPlayer(const std::string& name, const NetworkPlayerRecord& player, const TransportKit::BitStream& payload, int group);
    void RelayReceivedRPC(const std::string& name, int mode, const NetworkViewID& viewID, int group, UInt64 timestamp,
                          const SystemAddress& sender, const TransportKit::BitStream& payload);
    void RelaySpecificRPC(const std::string& name, const TransportKit::BitStream& payload, int targetPlayerID);
    void AddRPCToBuffer(const std::string& name, int sender, const NetworkViewID& viewID, int group,
                        const TransportKit::BitStream& payload);
    void SendBufferedRPCs(const NetworkPlayerRecord& player);
    void RemoveRPCs(int playerID, const NetworkViewID& viewID, UInt32 groupMask);
    size_t GetBufferedRPCCount() const { return m_RPCBuffer.size(); }

    // View identifiers and instantiation.
    NetworkViewID AllocateViewID();
    Object* Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int group);
    Object* InstantiateFromStream(TransportKit::BitStream& record, const SystemAddress& sender, UInt64 timestampMs);
    void DestroyViewID(const NetworkViewID& viewID);
    void DestroyPlayerObjects(int playerID);
    bool IsViewIDMine(const NetworkViewID& viewID) const { return m_Allocator.FindOwner(viewID) == m_PlayerID; }
    int GetViewIDOwner(const NetworkViewID& viewID) const { return m_Allocator.FindOwner(viewID); }
    NetworkViewIDAllocator& GetAllocator() { return m_Allocator; }
    NetworkView* ViewIDToNetworkView(const NetworkViewID& viewID, bool logMissing = true);
    int GetPlayerIndexCount() const { return static_cast<int>(m_PlayerIndexBits.size()); }
    void SetAssetToPrefab(const AssetToPrefab& map);

    // Network views join and leave these lists (synchronized or not, and all views).
    void AddView(NetworkView& view, bool synchronized);
    void RemoveView(NetworkView& view);
    void AddToAllViews(NetworkView& view);
    void RemoveFromAllViews(NetworkView& view);

    // Logs at the manager's debug level: 0 errors (any level not negative), 1 informational, 2 full.
    void NetLog(int level, const char* format, ...) const __attribute__((format(printf, 3, 4)));

private:
    struct BufferedRPC
    {
        std::string name;
        NetworkViewID viewID;
        int sender = -1;
        int group = 0;
        TransportKit::BitStream payload;
    };

    void ProcessPacket(int identifier);
    // relayedSender: the client's address for a hello relayed by the proxy, unassigned otherwise.
    void AcceptClient(const SystemAddress& relayedSender = TransportKit::kUnassignedSystemAddress);
    void ReceiveClientSetup(bool relayed = false);
    void ReceiveStateUpdate(const SystemAddress& sender);
    void ReceiveRemoveRPCs();
    void ReceiveProxyServerHello();
    void ReceiveRelayed();
    void SendProxyClientHello();
    int EnvelopeFor(const SystemAddress& target) const;
    bool IsFromFacilitator(const SystemAddress& address) const;
    bool ConnectToFacilitator();
    void ProcessPunchthroughResult(int identifier);
    bool IsFromProxy(const SystemAddress& address) const;
    void ClientDisconnected(const SystemAddress& sender);
    void DisconnectedFromServer(int identifier);
    int AllocatePlayerIndex();
    int ConnectPrepared(const std::string& ip, int port, const std::string& password);
    bool SendEngineMessage(const TransportKit::BitStream& stream, const SystemAddress& target);
    void SendStateRound();
    void CollectNetworkViews(Transform& root, std::vector<NetworkViewID>* ids, int& counter, bool assign);
    void CallOnNetworkInstantiate(Transform& root, UInt64 timestampMs, const SystemAddress& sender);
    bool DestroyViewLocally(const NetworkViewID& viewID, int* group);

    static void RPCRequestViewIDBatch(TransportKit::RPCParameters& parameters);
    static void RPCReceiveViewIDBatch(TransportKit::RPCParameters& parameters);
    static void RPCNetworkInstantiate(TransportKit::RPCParameters& parameters);
    static void RPCNetworkDestroy(TransportKit::RPCParameters& parameters);

    bool m_MessageQueueRunning = true;
    float m_Sendrate = 15.0f;
    double m_LastSendTime = -1.0;
    int m_PeerType = 0;
    int m_PlayerID = -1;
    int m_LastPlayerID = 0;
    int m_MinimumViewIDs = 100;
    std::unique_ptr<TransportKit::TransportPeer> m_Peer;
    TransportKit::Packet* m_Packet = nullptr;
    int m_LevelPrefix = 0;
    SystemAddress m_ServerAddress;
    std::string m_ServerPassword;
    std::vector<BufferedRPC> m_RPCBuffer;
    // Any connected player can add to the buffer that every late joiner is sent: calls past
    // either limit are relayed but not kept.
    int m_MaxBufferedRPCsPerPlayer = 1024;
    int m_MaxBufferedRPCs = 4096;
    std::vector<NetworkView*> m_SyncViews;
    std::vector<NetworkView*> m_NonSyncViews;
    std::vector<NetworkView*> m_AllViews;
    std::vector<NetworkPlayerRecord> m_Players;
    int m_DebugLevel = 0;
    NetworkViewIDAllocator m_Allocator;
    UInt32 m_SendingGroups = 0;
    bool m_ConnectPending = false;
    UInt64 m_ConnectStartSeconds = 0;
    std::vector<SystemAddress> m_ConnectCandidates;  // the addresses a pending ConnectToIPs pinged
    bool m_SetupReceived = false;
    std::vector<bool> m_PlayerIndexBits;
    int m_MaxConnections = 0;
    AssetToPrefab m_AssetToPrefab;
    std::map<PPtr<GameObject>, NetworkAssetGUID> m_PrefabToAsset;
    PingService m_Pings;
    SystemAddress m_TesterAddress;
    std::unique_ptr<ConnectionTester> m_Tester;
    int m_LastTestResult = kTesterUndetermined;
    SystemAddress m_ProxyAddress;
    bool m_UseProxy = false;
    std::string m_ProxyPassword;
    SystemAddress m_ProxiedServerAddress;  // the server a client named to the proxy
    int m_RelayPort = 0;
    std::unique_ptr<TransportKit::NatPunchthroughClient> m_Punch;  // attached while NAT is on
    SystemAddress m_FacilitatorAddress;
    SystemAddress m_PreviousFacilitatorAddress;
    SystemAddress m_PreviousMasterAddress;
    TransportKit::Guid m_NatTarget;
};

// Null before the global managers are loaded.
NetworkManager* GetNetworkManagerIfExists();

template <class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Align();
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    transfer.Align();
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
    transfer.Transfer(m_MaxBufferedRPCsPerPlayer, "m_MaxBufferedRPCsPerPlayer");
    transfer.Transfer(m_MaxBufferedRPCs, "m_MaxBufferedRPCs");
}
