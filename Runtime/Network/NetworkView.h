#pragma once
// The component that puts a game object into a networked game: its view identifier, the observed
// component whose state the peers share (sent reliably as deltas, unreliably, or not at all), a
// group of 0..31 and per-connection scope and initial-state marks.
#include <string>
#include <vector>

#include <mono/metadata/object.h>

#include "Platform/TransportKit/TransportPeer.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class BitStreamPacker;

// What a script's state callback and RPC method receive (the managed layout).
struct NetworkMessageInfo
{
    double timestamp = -1.0;
    SInt32 sender = -1;
    NetworkViewID viewID;
};

class NetworkView : public Behaviour
{
    REGISTER_DERIVED_CLASS(NetworkView, Behaviour, 148)
    DECLARE_OBJECT_SERIALIZE()

public:
    NetworkView(MemLabelId label, ObjectCreationMode mode);
    ~NetworkView() override;

    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void ResetToDefaults() override;
    void JoinManager() override;
    void LeaveManager() override;

    const NetworkViewID& GetViewID() const { return m_ViewID; }
    void SetViewID(const NetworkViewID& viewID);
    Component* GetObserved() const;
    void SetObserved(Component* component);
    int GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int value) { m_StateSynchronization = value; }
    unsigned GetGroup() const { return m_Group; }
    void SetGroup(unsigned group);
    bool SetScope(int playerID, bool relevant);
    void SetScopeByIndex(int index, bool relevant);
    bool CheckScope(int index);
    void SetInitState(int index, bool sent);
    const TransportKit::SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    void ClearOwner();

    void Send(const TransportKit::SystemAddress& address, bool broadcast);
    void SendToAllButOwner() { Send(m_OwnerAddress, true); }
    bool Pack(TransportKit::BitStream& stream, std::vector<UInt8>* newState, const UInt8* previousState, int previousSize,
              int identifier);
    void Unpack(TransportKit::BitStream& stream, const NetworkMessageInfo& info, int identifier);

    // Calls by name through this view (the scripting API's entry points).
    void RPCCall(const std::string& name, int mode, MonoArray* arguments);
    void RPCCallSpecificTarget(const std::string& name, int targetPlayerID, MonoArray* arguments);
    // The transport's handler of every script call name.
    static void RPCHandler(TransportKit::RPCParameters& parameters);
    static void RegisterRPCName(const char* name);

private:
    // Serializes the observed component through the packer; false when its class is unsupported.
    bool SerializeObserved(BitStreamPacker& packer, const NetworkMessageInfo& info);
    void ReportShortState(const BitStreamPacker& packer) const;

    NetworkViewID m_ViewID;
    PPtr<Component> m_Observed;
    TransportKit::SystemAddress m_OwnerAddress{0, 0};
    unsigned m_Group = 0;
    SInt32 m_StateSynchronization = 1;
    std::vector<UInt8> m_LastSentState;
    std::vector<UInt8> m_LastReceivedState;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
    bool m_InitialStateReceived = false;
    bool m_InManager = false;
    bool m_InAllViews = false;
};

// Finds, checks and invokes calls on a game object's scripts (shared with instantiation).
bool InvokeRPC(GameObject& gameObject, const std::string& name, TransportKit::BitStream& stream, const NetworkMessageInfo& info,
               NetworkView* view);
// Runs the script's OnNetworkInstantiate (or another method) with the message information only.
bool InvokeWithMessageInfo(Object& script, const char* methodName, const NetworkMessageInfo& info);

template <class TransferFunction>
void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Align();
    transfer.Transfer(m_Observed, "m_Observed");
    transfer.Transfer(m_ViewID, "m_ViewID", 16);
}
