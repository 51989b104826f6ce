// Internal calls of KorvaEngine.Network, NetworkView, NetworkPlayer, NetworkViewID,
// NetworkMessageInfo, BitStream, MasterServer and Ping.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Network/BitStreamPacker.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkPing.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The manager exists whenever the global managers are loaded; scripts run only after that.
NetworkManager& Manager()
{
    // The manager is fetched anew on each call, so no binding holds on to an old pointer.
    return *GetNetworkManagerIfExists();
}

NetworkView& View(MonoObject* self)
{
    // A raise leaves before any use of the view, so the view calls below need no null test.
    return *ManagedWrapperToNativeOrThrow<NetworkView>(self);
}

// NetworkPlayer.
MonoString* Player_GetIPAddress(int index) { return CreateManagedStringFromStd(Manager().GetPlayerIPAddress(index)); }
// The player is given by index; a NetworkPlayer crosses this boundary as a bare int throughout.
int Player_GetPort(int index) { return Manager().GetPlayerPort(index); }
MonoString* Player_GetExternalIP() { return CreateManagedStringFromStd(Manager().GetExternalIP()); }
int Player_GetExternalPort() { return Manager().GetExternalPort(); }
// The local address comes from a free function and not from the manager, unlike the port and the
// GUID next to it.
MonoString* Player_GetLocalIP() { return CreateManagedStringFromStd(GetLocalIP()); }
int Player_GetLocalPort() { return Manager().GetLocalPort(); }
// Takes no argument because it answers for this machine; Network_GetPlayer below returns the same
// number.
int Player_GetPlayerIndex() { return Manager().GetPlayerID(); }
MonoString* Player_GetGUID(int index) { return CreateManagedStringFromStd(Manager().GetPlayerGUID(index)); }
MonoString* Player_GetLocalGUID() { return CreateManagedStringFromStd(Manager().GetLocalGUID()); }

// NetworkViewID.
NetworkViewID ViewID_get_unassigned() { return NetworkViewID(); }
// View ids are structures and arrive by address, so the pointer refers to the script's own
// variable for the length of the call.
mono_bool ViewID_IsMine(NetworkViewID* id) { return Manager().IsViewIDMine(*id); }
// Writes the owner as one int, the form in which a NetworkPlayer is handed over everywhere here.
void ViewID_GetOwner(NetworkViewID* id, int* player) { *player = Manager().GetViewIDOwner(*id); }
MonoString* ViewID_GetString(NetworkViewID* id) { return CreateManagedStringFromStd(id->ToString()); }
mono_bool ViewID_Compare(NetworkViewID* lhs, NetworkViewID* rhs) { return *lhs == *rhs; }

// NetworkView.
void View_RPC(MonoObject* view, MonoString* name, int mode, MonoArray* args) { View(view).RPCCall(ManagedStringArgToStdString(name), mode, args); }
// Here the int names a receiving player, whereas in View_RPC it is a mode. Both are plain ints, so
// mixing up the two calls would still compile.
void View_RPC_Target(MonoObject* view, MonoString* name, int target, MonoArray* args)
{
    View(view).RPCCallSpecificTarget(ManagedStringArgToStdString(name), target, args);
}
MonoObject* View_get_observed(MonoObject* self) { return GetManagedWrapper(View(self).GetObserved()); }
// Only the view is converted by the raising helper. The component uses the plain conversion, so a
// missing one is not refused at this point.
void View_set_observed(MonoObject* self, MonoObject* component) { View(self).SetObserved(ManagedWrapperToNative<Component>(component)); }
int View_get_stateSynchronization(MonoObject* self) { return View(self).GetStateSynchronization(); }
void View_set_stateSynchronization(MonoObject* self, int value) { View(self).SetStateSynchronization(value); }
void View_GetViewID(MonoObject* self, NetworkViewID* out) { *out = View(self).GetViewID(); }
// The id is read through the pointer and the view is resolved by View; the managed wrapper adds
// INTERNAL_CALL_ to the name of this setter but not to its getter.
void View_SetViewID(MonoObject* self, NetworkViewID* id) { View(self).SetViewID(*id); }
int View_get_group(MonoObject* self) { return static_cast<int>(View(self).GetGroup()); }
// The group is signed in scripts and unsigned in the engine: -1 arrives as 4294967295, so a
// negative group cannot pass for a low one.
void View_set_group(MonoObject* self, int group) { View(self).SetGroup(static_cast<unsigned>(group)); }
mono_bool View_SetScope(MonoObject* self, int player, mono_bool relevant) { return View(self).SetScope(player, relevant != 0); }
MonoObject* View_Find(NetworkViewID* id) { return GetManagedWrapper(Manager().ViewIDToNetworkView(*id)); }

// Has no state to look at: the argument is ignored and the script always gets null.
MonoObject* MessageInfo_NullNetworkView(void*) { return nullptr; }

// Network.
int Network_InitializeServer(int connections, int port, mono_bool useNat) { return Manager().InitializeServer(connections, port, useNat != 0); }
// The older two-argument form is the same call with NAT fixed to off.
int Network_InitializeServerDeprecated(int connections, int port) { return Manager().InitializeServer(connections, port, false); }
void Network_InitializeSecurity() { Manager().InitializeSecurity(); }
int Network_ConnectToSingleIP(MonoString* ip, int remotePort, int localPort, MonoString* password)
{
    // Both strings are converted into temporaries that last until Connect returns. C++ leaves open
    // which is converted first, and neither depends on the other.
    return Manager().Connect(ManagedStringArgToStdString(ip), remotePort, localPort, ManagedStringArgToStdString(password));
}
int Network_ConnectToIPs(MonoArray* ips, int remotePort, int localPort, MonoString* password)
{
    std::vector<std::string> list;
    // A null array counts as one with no entries, so the manager gets an empty list and decides
    // the outcome itself.
    const size_t count = ips != nullptr ? mono_array_length(ips) : 0;
    for (size_t i = 0; i < count; ++i)
        list.push_back(ManagedStringArgToStdString(mono_array_get(ips, MonoString*, i)));
    // The order of the addresses is kept from the script's array. One port pair and one password
    // apply to the entire list.
    return Manager().ConnectToIPs(list, remotePort, localPort, ManagedStringArgToStdString(password));
}
// The script supplies only the timeout; the second argument is fixed to true for every caller.
void Network_Disconnect(int timeout) { Manager().Disconnect(timeout, true); }
void Network_CloseConnection(int player, mono_bool notify) { Manager().CloseConnection(player, notify != 0); }
MonoArray* Network_get_connections()
{
    // A local snapshot: the array length and the loop below both come from it, so they agree even
    // if the manager's list changes later.
    const std::vector<int> ids = Manager().GetConnections();
    // The elements are NetworkPlayer structures stored inside the array and not references to
    // objects.
    MonoArray* array = mono_array_new(mono_domain_get(), GetScriptingManager().FindClass("KorvaEngine", "NetworkPlayer"), ids.size());
    // Each id is stored as an int, so the array is stepped through in units of 4 bytes: the
    // element at index 3 starts 12 bytes into the data. This holds only while NetworkPlayer
    // consists of a single int field.
    for (size_t i = 0; i < ids.size(); ++i)
        mono_array_set(array, int, i, ids[i]);
    return array;
}
int Network_GetPlayer() { return Manager().GetPlayerID(); }
// The new id is written into the script's structure through the pointer, as in View_GetViewID.
void Network_AllocateViewID(NetworkViewID* out) { *out = Manager().AllocateViewID(); }
MonoObject* Network_Instantiate(MonoObject* prefab, Vector3f* position, Quaternionf* rotation, int group)
{
    // Resolved first, so a null prefab raises before the manager creates anything on the network.
    Object* source = ManagedWrapperToNativeOrThrow<Object>(prefab);
    return GetManagedWrapper(Manager().Instantiate(*source, *position, *rotation, group));
}
void Network_Destroy(NetworkViewID* id) { Manager().DestroyViewID(*id); }
void Network_DestroyPlayerObjects(int player) { Manager().DestroyPlayerObjects(player); }
// The player and the view id narrow the removal together with the mask, which is taken as unsigned
// bits and passed on unchanged.
void Network_RemoveRPCs(int player, NetworkViewID* id, unsigned mask) { Manager().RemoveRPCs(player, *id, mask); }
mono_bool Network_get_isClient() { return Manager().IsClient(); }
mono_bool Network_get_isServer() { return Manager().IsServer(); }
int Network_get_peerType() { return Manager().GetPeerType(); }
void Network_SetLevelPrefix(int prefix) { Manager().SetLevelPrefix(prefix); }
int Network_GetLastPing(int player) { return Manager().GetLastPing(player); }
void Network_SetReceivingEnabled(int player, int group, mono_bool enabled) { Manager().SetReceivingEnabled(player, group, enabled != 0); }
void Network_SetSendingGlobal(int group, mono_bool enabled) { Manager().SetSendingGlobal(group, enabled != 0); }
void Network_SetSendingSpecific(int player, int group, mono_bool enabled) { Manager().SetSendingSpecific(player, group, enabled != 0); }
void Network_GetTime(double* out) { *out = Manager().GetTime(); }
MonoString* Network_get_incomingPassword() { return CreateManagedStringFromStd(Manager().GetIncomingPassword()); }
void Network_set_incomingPassword(MonoString* text) { Manager().SetIncomingPassword(ManagedStringArgToStdString(text)); }
int Network_get_logLevel() { return Manager().GetDebugLevel(); }
void Network_set_logLevel(int level) { Manager().SetDebugLevel(level); }
float Network_get_sendRate() { return Manager().GetSendRate(); }
void Network_set_sendRate(float rate) { Manager().SetSendRate(rate); }
mono_bool Network_get_isMessageQueueRunning() { return Manager().GetMessageQueueRunning(); }
// Pausing is a stored setting of the manager; the binding itself neither drops nor delivers
// messages.
void Network_set_isMessageQueueRunning(mono_bool run) { Manager().SetMessageQueueRunning(run != 0); }
int Network_get_minimumAllocatableViewIDs() { return Manager().GetMinimumAllocatableViewIDs(); }
void Network_set_minimumAllocatableViewIDs(int count) { Manager().SetMinimumAllocatableViewIDs(count); }
int Network_get_maxConnections() { return Manager().GetMaxConnections(); }
void Network_set_maxConnections(int count) { Manager().SetMaxConnections(count); }

// MasterServer.
MasterServerInterface& MasterServerClient()
{
    // Like Manager, this expects the interface to exist already and is asked anew for each call.
    return *GetMasterServerInterfaceIfExists();
}

MonoString* Master_get_ipAddress() { return CreateManagedStringFromStd(MasterServerClient().GetAddressText()); }
void Master_set_ipAddress(MonoString* text) { MasterServerClient().SetAddressText(ManagedStringArgToStdString(text)); }
int Master_get_port() { return MasterServerClient().GetPort(); }
// Keeps the low 16 bits, the width of a port: 65616 becomes 80 and -1 becomes 65535. No error is
// reported for a value out of range.
void Master_set_port(int port) { MasterServerClient().SetPort(port & 0xFFFF); }
int Master_get_updateRate() { return MasterServerClient().GetUpdateRate(); }
void Master_set_updateRate(int seconds) { MasterServerClient().SetUpdateRate(seconds); }
mono_bool Master_get_dedicatedServer() { return MasterServerClient().GetDedicatedServer(); }
void Master_set_dedicatedServer(mono_bool dedicated) { MasterServerClient().SetDedicatedServer(dedicated != 0); }
void Master_RequestHostList(MonoString* type) { MasterServerClient().QueryHostList(ManagedStringArgToStdString(type)); }
void Master_ClearHostList() { MasterServerClient().ClearHostList(); }
void Master_UnregisterHost() { MasterServerClient().UnregisterHost(); }
void Master_RegisterHost(MonoString* type, MonoString* name, MonoString* comment)
{
    // The three temporaries last until RegisterHost returns. All are converted before the call
    // starts, so no registration begins with part of the text.
    MasterServerClient().RegisterHost(ManagedStringArgToStdString(type), ManagedStringArgToStdString(name), ManagedStringArgToStdString(comment));
}

// The value follows Mono's rule for mono_field_set_value: the address of the data for a number,
// but the object pointer itself for a string or an array. Passing the address of a reference would
// store a wrong object.
void SetField(MonoObject* object, MonoClass* klass, const char* name, void* value)
{
    // A field that is not found is skipped without notice. Renaming a field in the managed
    // HostData therefore breaks nothing visibly; the field simply keeps its default.
    if (MonoClassField* field = mono_class_get_field_from_name(klass, name))
        mono_field_set_value(object, field, value);
}

MonoArray* Master_PollHostList()
{
    // A local copy, so the records built below do not depend on the interface's list while managed
    // memory is being allocated.
    const std::vector<HostData> hosts = MasterServerClient().PollHostList();
    MonoClass* hostClass = GetScriptingManager().FindClass("KorvaEngine", "HostData");
    MonoDomain* domain = mono_domain_get();
    // Elements start as null and are filled one by one. With no hosts the script gets an array of
    // length 0.
    MonoArray* array = mono_array_new(domain, hostClass, hosts.size());
    for (size_t i = 0; i < hosts.size(); ++i)
    {
        const HostData& host = hosts[i];
        // Allocates without running a managed constructor, so fields not set below keep zero or
        // null.
        MonoObject* record = mono_object_new(domain, hostClass);
        // Copied into int locals because SetField needs an address of the right width, and the
        // members of host may have other types.
        int useNat = host.useNat, players = host.connectedPlayers, limit = host.playerLimit, port = host.port;
        // Turned into 1 or 0 in an int. Mono copies as many bytes as the managed field has; on
        // this little-endian platform the low byte comes first, so a one-byte bool reads the right
        // value.
        int password = host.passwordProtected ? 1 : 0;
        SetField(record, hostClass, "m_Nat", &useNat);
        // A reference field: the string object goes in directly, without the address sign used for
        // the numbers around it.
        SetField(record, hostClass, "m_GameType", CreateManagedStringFromStd(host.gameType));
        SetField(record, hostClass, "m_GameName", CreateManagedStringFromStd(host.gameName));
        SetField(record, hostClass, "m_ConnectedPlayers", &players);
        SetField(record, hostClass, "m_PlayerLimit", &limit);
        // A host can have several addresses, so the field is a string array sized to the list; no
        // addresses give an array of length 0 and not null.
        MonoArray* ips = mono_array_new(domain, mono_get_string_class(), host.ip.size());
        for (size_t j = 0; j < host.ip.size(); ++j)
            mono_array_setref(ips, j, CreateManagedStringFromStd(host.ip[j]));
        // Stored after its elements are filled, and passed as the object itself like the strings.
        SetField(record, hostClass, "m_IP", ips);
        SetField(record, hostClass, "m_Port", &port);
        SetField(record, hostClass, "m_PasswordProtected", &password);
        SetField(record, hostClass, "m_Comment", CreateManagedStringFromStd(host.comment));
        SetField(record, hostClass, "m_GUID", CreateManagedStringFromStd(host.guid));
        // Uses the setref form because the element is a reference and the collector has to learn
        // of the store. The record is complete by then.
        mono_array_setref(array, i, record);
    }
    return array;
}

// BitStream: the packer of the running state exchange lives in the managed object's first field.
struct ManagedBitStream
{
    // Stands for the object header that Mono puts before the fields. It has to come first, or the
    // pointer below would be read from the wrong place.
    MonoObject object;
    // Must match the first field of the managed class in position and size. Adding a managed field
    // ahead of it would make Packer read something else.
    BitStreamPacker* nativePacker;
};

BitStreamPacker& Packer(MonoObject* self)
{
    BitStreamPacker* packer = reinterpret_cast<ManagedBitStream*>(self)->nativePacker;
    // Null means no state exchange is running, for example when a script kept the stream and uses
    // it later. The raise does not return, so callers always get a usable packer.
    if (packer == nullptr)
        RaiseBareNullReferenceException();
    return *packer;
}

// Reading and writing are asked of the packer itself; the managed object stores no direction of
// its own.
mono_bool Stream_get_isReading(MonoObject* self) { return Packer(self).IsReading(); }
mono_bool Stream_get_isWriting(MonoObject* self) { return Packer(self).IsWriting(); }
void Stream_Serializeb(MonoObject* self, int* value)
{
    BitStreamPacker& packer = Packer(self);
    // The script's value is an int while the packer takes a bool. Any nonzero number becomes true,
    // and the result is stored back as 1 or 0 in both directions, so a 5 that stays true comes
    // back as 1.
    bool flag = *value != 0;
    packer.Serialize(flag);
    *value = flag ? 1 : 0;
}
// The type of the pointer selects the Serialize overload and with it the format on the wire, so
// char, SInt16 and SInt32 must not be exchanged. Both ends have to make the same calls in the same
// order.
void Stream_Serializec(MonoObject* self, char* value) { Packer(self).Serialize(*value); }
void Stream_Serializes(MonoObject* self, SInt16* value) { Packer(self).Serialize(*value); }
void Stream_Serializei(MonoObject* self, SInt32* value) { Packer(self).Serialize(*value); }
// The same variable serves as source when writing and as target when reading; maxDelta is passed
// along for floats, quaternions and vectors only.
void Stream_Serializef(MonoObject* self, float* value, float maxDelta) { Packer(self).Serialize(*value, maxDelta); }
void Stream_Serializeq(MonoObject* self, Quaternionf* value, float maxDelta) { Packer(self).Serialize(*value, maxDelta); }
void Stream_Serializev(MonoObject* self, Vector3f* value, float maxDelta) { Packer(self).Serialize(*value, maxDelta); }
void Stream_Serializen(MonoObject* self, NetworkViewID* value) { Packer(self).Serialize(*value); }
void Stream_SerializeString(MonoObject* self, MonoString** value)
{
    // Fetched first, so a stream outside an exchange raises before the std::string below exists.
    BitStreamPacker& packer = Packer(self);
    std::string text;
    // The script's string is looked at only when writing. When reading, its old content plays no
    // part and text starts empty.
    if (packer.IsWriting())
        text = ManagedStringArgToStdString(*value);
    packer.Serialize(text);
    // A new managed string replaces the script's reference only when reading; when writing, the
    // variable keeps its object. The store goes through the write barrier because the address may
    // lie inside a managed object, where the collector must see the change.
    if (packer.IsReading())
        mono_gc_wbarrier_generic_store(value, reinterpret_cast<MonoObject*>(CreateManagedStringFromStd(text)));
}

// Ping: the record's handle lives in the managed object's first field.
struct ManagedPing
{
    // The object header again, as in ManagedBitStream; the field after it must stay the first one
    // of the managed Ping.
    MonoObject object;
    // Null before the constructor has stored a record and again after DestroyPing. The readers
    // below test for it and answer with a default.
    PingRecord* nativePing;
};

PingRecord* PingOf(MonoObject* self)
{
    // May return null and raises nothing, in contrast to Packer; a finished Ping can still be
    // asked.
    return reinterpret_cast<ManagedPing*>(self)->nativePing;
}

void Ping_ctor(MonoObject* self, MonoString* address)
{
    // The address is converted and the record built before anything is stored, so the managed
    // object never points at a partly made record.
    PingRecord* record = new PingRecord(ManagedStringArgToStdString(address));
    reinterpret_cast<ManagedPing*>(self)->nativePing = record;
    // Stored in the object first, queued second: by the time the manager knows the record,
    // DestroyPing can already find it.
    Manager().QueuePing(*record);
}
void Ping_DestroyPing(MonoObject* self)
{
    // A second call, or one on an object whose constructor did not get as far as the store, finds
    // null and does nothing.
    if (PingRecord* record = PingOf(self))
    {
        // Cleared before the release, so the managed object no longer refers to a record that may
        // go away in the next line.
        reinterpret_cast<ManagedPing*>(self)->nativePing = nullptr;
        // Release and not delete, because the record was also handed to the manager's queue; this
        // gives up only the managed object's hold.
        record->Release();
    }
}
// No record reads as not done, so a loop waiting on a destroyed Ping would not end by itself.
mono_bool Ping_get_isDone(MonoObject* self) { return PingOf(self) != nullptr && PingOf(self)->IsDone(); }
// -1 when there is no record; 0 would look like a real, very fast reply.
int Ping_get_time(MonoObject* self) { return PingOf(self) != nullptr ? PingOf(self)->GetTime() : -1; }
MonoString* Ping_get_ip(MonoObject* self) { return CreateManagedStringFromStd(PingOf(self) != nullptr ? PingOf(self)->GetIP() : std::string()); }
mono_bool Network_HavePublicAddress() { return HavePublicAddress(); }
// The first argument separates the two tests: false here, true in the NAT version below. The
// managed flag only forces a new run.
int Network_TestConnection(mono_bool force) { return Manager().TestConnection(false, force != 0); }
int Network_TestConnectionNAT(mono_bool force) { return Manager().TestConnection(true, force != 0); }
// An endpoint not set yet reads as 0.0.0.0.
std::string EndpointText(const TransportKit::SystemAddress& address)
{
    // Only the binary address is compared, so an endpoint whose port alone has been set still
    // reads as 0.0.0.0.
    return address.binaryAddress == TransportKit::kUnassignedSystemAddress.binaryAddress ? std::string("0.0.0.0") : address.ToString(false);
}
MonoString* Network_get_connectionTesterIP() { return CreateManagedStringFromStd(EndpointText(Manager().GetConnectionTesterAddress())); }
void Network_set_connectionTesterIP(MonoString* text)
{
    // Works on a copy of the current endpoint, so anything the parser leaves alone keeps its
    // present value and the stored address changes only through the setter at the end.
    TransportKit::SystemAddress address = Manager().GetConnectionTesterAddress();
    const std::string value = ManagedStringArgToStdString(text);
    // Text that does not parse is logged and dropped. The script gets no exception, and the former
    // address stays in force.
    if (!address.FromString(value))
    {
        LogString("Invalid connection tester address: " + value);
        return;
    }
    Manager().SetConnectionTesterAddress(address);
}
int Network_ConnectToGuid(MonoString* text, MonoString* password)
{
    // The digits up to the first other character; none reads as 0.
    const std::string digits = ManagedStringArgToStdString(text);
    // The value is set to 0 explicitly, since the loop builds on it and may end without taking a
    // digit.
    TransportKit::Guid guid;
    guid.value = 0;
    for (char c : digits)
    {
        // Stops at the first character that is not a digit, a leading space or minus sign
        // included, so such text gives 0.
        if (c < '0' || c > '9')
            break;
        // Shifts the earlier digits one decimal place and adds the new one: "42x7" gives 4, then
        // 42, and the x ends the loop before the 7.
        guid.value = guid.value * 10 + static_cast<uint64_t>(c - '0');
    }
    // The local port is not offered to scripts in this form and is passed as 0.
    return Manager().ConnectToGuid(guid, 0, ManagedStringArgToStdString(password));
}
mono_bool Network_get_useNat() { return Manager().GetUseNat(); }
void Network_set_useNat(mono_bool enabled) { Manager().SetUseNat(enabled != 0); }
MonoString* Network_get_natFacilitatorIP()
{
    // Bound by reference, so the text and the port below are read from the same endpoint without a
    // copy.
    const TransportKit::SystemAddress& address = Manager().GetFacilitatorAddress();
    return CreateManagedStringFromStd(EndpointText(address) + ":" + std::to_string(address.port));
}
void Network_set_natFacilitatorIP(MonoString* text)
{
    TransportKit::SystemAddress address = Manager().GetFacilitatorAddress();
    const std::string value = ManagedStringArgToStdString(text);
    // Same handling as for the tester: a failed parse logs the text and returns before the setter,
    // so the facilitator stays as it was.
    if (!address.FromString(value))
    {
        LogString("Invalid facilitator address: " + value);
        return;
    }
    Manager().SetFacilitatorAddress(address);
}
int Network_get_natFacilitatorPort() { return Manager().GetFacilitatorAddress().port; }
void Network_set_natFacilitatorPort(int port)
{
    // Read, change, write back: only the port is replaced, and the address part goes back as it
    // was. The same holds for the proxy and tester ports.
    TransportKit::SystemAddress address = Manager().GetFacilitatorAddress();
    // Low 16 bits only, as for the master server port: 70000 is stored as 4464.
    address.port = static_cast<uint16_t>(port & 0xFFFF);
    Manager().SetFacilitatorAddress(address);
}
MonoString* Network_get_proxyIP() { return CreateManagedStringFromStd(EndpointText(Manager().GetProxyAddress())); }
void Network_set_proxyIP(MonoString* text)
{
    // The proxy setter follows the same steps as the tester's: copy, parse, and store only on
    // success.
    TransportKit::SystemAddress address = Manager().GetProxyAddress();
    const std::string value = ManagedStringArgToStdString(text);
    if (!address.FromString(value))
    {
        LogString("Invalid proxy address: " + value);
        return;
    }
    Manager().SetProxyAddress(address);
}
int Network_get_proxyPort() { return Manager().GetProxyAddress().port; }
void Network_set_proxyPort(int port)
{
    TransportKit::SystemAddress address = Manager().GetProxyAddress();
    address.port = static_cast<uint16_t>(port & 0xFFFF);
    Manager().SetProxyAddress(address);
}
mono_bool Network_get_useProxy() { return Manager().GetUseProxy(); }
// A switch of its own: setting the proxy address or port does not turn the proxy on.
void Network_set_useProxy(mono_bool use) { Manager().SetUseProxy(use != 0); }
MonoString* Network_get_proxyPassword() { return CreateManagedStringFromStd(Manager().GetProxyPassword()); }
void Network_set_proxyPassword(MonoString* text) { Manager().SetProxyPassword(ManagedStringArgToStdString(text)); }
int Network_get_connectionTesterPort() { return Manager().GetConnectionTesterAddress().port; }
void Network_set_connectionTesterPort(int port)
{
    TransportKit::SystemAddress address = Manager().GetConnectionTesterAddress();
    // Can be set before any address is; the getter for the address then still answers 0.0.0.0.
    address.port = static_cast<uint16_t>(port & 0xFFFF);
    Manager().SetConnectionTesterAddress(address);
}

// Neighbouring string literals are joined, so MASTER("get_port", Master_get_port) registers
// "KorvaEngine.MasterServer::get_port". The member must be a literal for this to work.
#define MASTER(member, function) KORVA_ICALL("KorvaEngine.MasterServer::" member, function)
#define PLAYER(member, function) KORVA_ICALL("KorvaEngine.NetworkPlayer::" member, function)
#define VIEWID(member, function) KORVA_ICALL("KorvaEngine.NetworkViewID::" member, function)
#define VIEW(member, function) KORVA_ICALL("KorvaEngine.NetworkView::" member, function)
#define NET(member, function) KORVA_ICALL("KorvaEngine.Network::" member, function)
// Here each entry gives the managed name and the function separately, since many differ:
// "Internal_GetTime" leads to Network_GetTime. Parameters are not compared by the compiler, so
// both sides have to be changed together.
const InternalCall kNetworkCalls[] = {
    PLAYER("Internal_GetIPAddress", Player_GetIPAddress),
    PLAYER("Internal_GetPort", Player_GetPort),
    PLAYER("Internal_GetExternalIP", Player_GetExternalIP),
    PLAYER("Internal_GetExternalPort", Player_GetExternalPort),
    PLAYER("Internal_GetLocalIP", Player_GetLocalIP),
    PLAYER("Internal_GetLocalPort", Player_GetLocalPort),
    PLAYER("Internal_GetPlayerIndex", Player_GetPlayerIndex),
    PLAYER("Internal_GetGUID", Player_GetGUID),
    PLAYER("Internal_GetLocalGUID", Player_GetLocalGUID),
    VIEWID("get_unassigned", ViewID_get_unassigned),
    VIEWID("INTERNAL_CALL_Internal_IsMine", ViewID_IsMine),
    VIEWID("INTERNAL_CALL_Internal_GetOwner", ViewID_GetOwner),
    VIEWID("INTERNAL_CALL_Internal_GetString", ViewID_GetString),
    VIEWID("INTERNAL_CALL_Internal_Compare", ViewID_Compare),
    VIEW("Internal_RPC", View_RPC),
    VIEW("Internal_RPC_Target", View_RPC_Target),
    VIEW("get_observed", View_get_observed),
    VIEW("set_observed", View_set_observed),
    VIEW("get_stateSynchronization", View_get_stateSynchronization),
    VIEW("set_stateSynchronization", View_set_stateSynchronization),
    VIEW("Internal_GetViewID", View_GetViewID),
    VIEW("INTERNAL_CALL_Internal_SetViewID", View_SetViewID),
    VIEW("get_group", View_get_group),
    VIEW("set_group", View_set_group),
    VIEW("SetScope", View_SetScope),
    VIEW("INTERNAL_CALL_Find", View_Find),
    KORVA_ICALL("KorvaEngine.NetworkMessageInfo::NullNetworkView", MessageInfo_NullNetworkView),
    NET("InitializeServer", Network_InitializeServer),
    NET("Internal_InitializeServerDeprecated", Network_InitializeServerDeprecated),
    NET("InitializeSecurity", Network_InitializeSecurity),
    NET("Internal_ConnectToSingleIP", Network_ConnectToSingleIP),
    NET("Internal_ConnectToIPs", Network_ConnectToIPs),
    NET("Disconnect", Network_Disconnect),
    NET("CloseConnection", Network_CloseConnection),
    NET("get_connections", Network_get_connections),
    NET("Internal_GetPlayer", Network_GetPlayer),
    NET("Internal_AllocateViewID", Network_AllocateViewID),
    NET("INTERNAL_CALL_Instantiate", Network_Instantiate),
    NET("INTERNAL_CALL_Destroy", Network_Destroy),
    NET("DestroyPlayerObjects", Network_DestroyPlayerObjects),
    NET("INTERNAL_CALL_Internal_RemoveRPCs", Network_RemoveRPCs),
    NET("get_isClient", Network_get_isClient),
    NET("get_isServer", Network_get_isServer),
    NET("get_peerType", Network_get_peerType),
    NET("SetLevelPrefix", Network_SetLevelPrefix),
    NET("GetLastPing", Network_GetLastPing),
    NET("GetAveragePing", Network_GetLastPing),
    NET("SetReceivingEnabled", Network_SetReceivingEnabled),
    NET("Internal_SetSendingGlobal", Network_SetSendingGlobal),
    NET("Internal_SetSendingSpecific", Network_SetSendingSpecific),
    NET("Internal_GetTime", Network_GetTime),
    NET("get_incomingPassword", Network_get_incomingPassword),
    NET("set_incomingPassword", Network_set_incomingPassword),
    NET("get_logLevel", Network_get_logLevel),
    NET("set_logLevel", Network_set_logLevel),
    NET("get_sendRate", Network_get_sendRate),
    NET("set_sendRate", Network_set_sendRate),
    NET("get_isMessageQueueRunning", Network_get_isMessageQueueRunning),
    NET("set_isMessageQueueRunning", Network_set_isMessageQueueRunning),
    NET("get_minimumAllocatableViewIDs", Network_get_minimumAllocatableViewIDs),
    NET("set_minimumAllocatableViewIDs", Network_set_minimumAllocatableViewIDs),
    NET("get_maxConnections", Network_get_maxConnections),
    NET("set_maxConnections", Network_set_maxConnections),
    NET("HavePublicAddress", Network_HavePublicAddress),
    NET("TestConnection", Network_TestConnection),
    NET("TestConnectionNAT", Network_TestConnectionNAT),
    NET("get_connectionTesterIP", Network_get_connectionTesterIP),
    NET("set_connectionTesterIP", Network_set_connectionTesterIP),
    NET("get_connectionTesterPort", Network_get_connectionTesterPort),
    NET("set_connectionTesterPort", Network_set_connectionTesterPort),
    NET("Internal_ConnectToGuid", Network_ConnectToGuid),
    NET("get_useNat", Network_get_useNat),
    NET("set_useNat", Network_set_useNat),
    NET("get_natFacilitatorIP", Network_get_natFacilitatorIP),
    NET("set_natFacilitatorIP", Network_set_natFacilitatorIP),
    NET("get_natFacilitatorPort", Network_get_natFacilitatorPort),
    NET("set_natFacilitatorPort", Network_set_natFacilitatorPort),
    NET("get_proxyIP", Network_get_proxyIP),
    NET("set_proxyIP", Network_set_proxyIP),
    NET("get_proxyPort", Network_get_proxyPort),
    NET("set_proxyPort", Network_set_proxyPort),
    NET("get_useProxy", Network_get_useProxy),
    NET("set_useProxy", Network_set_useProxy),
    NET("get_proxyPassword", Network_get_proxyPassword),
    NET("set_proxyPassword", Network_set_proxyPassword),
    KORVA_ICALL("KorvaEngine.BitStream::get_isReading", Stream_get_isReading),
    KORVA_ICALL("KorvaEngine.BitStream::get_isWriting", Stream_get_isWriting),
    KORVA_ICALL("KorvaEngine.BitStream::Serializeb", Stream_Serializeb),
    KORVA_ICALL("KorvaEngine.BitStream::Serializec", Stream_Serializec),
    KORVA_ICALL("KorvaEngine.BitStream::Serializes", Stream_Serializes),
    KORVA_ICALL("KorvaEngine.BitStream::Serializei", Stream_Serializei),
    KORVA_ICALL("KorvaEngine.BitStream::Serializef", Stream_Serializef),
    KORVA_ICALL("KorvaEngine.BitStream::INTERNAL_CALL_Serializeq", Stream_Serializeq),
    KORVA_ICALL("KorvaEngine.BitStream::INTERNAL_CALL_Serializev", Stream_Serializev),
    KORVA_ICALL("KorvaEngine.BitStream::INTERNAL_CALL_Serializen", Stream_Serializen),
    KORVA_ICALL("KorvaEngine.BitStream::Serialize", Stream_SerializeString),
    KORVA_ICALL("KorvaEngine.Ping::.ctor", Ping_ctor),
    KORVA_ICALL("KorvaEngine.Ping::DestroyPing", Ping_DestroyPing),
    KORVA_ICALL("KorvaEngine.Ping::get_isDone", Ping_get_isDone),
    KORVA_ICALL("KorvaEngine.Ping::get_time", Ping_get_time),
    KORVA_ICALL("KorvaEngine.Ping::get_ip", Ping_get_ip),
    MASTER("get_ipAddress", Master_get_ipAddress),
    MASTER("set_ipAddress", Master_set_ipAddress),
    MASTER("get_port", Master_get_port),
    MASTER("set_port", Master_set_port),
    MASTER("get_updateRate", Master_get_updateRate),
    MASTER("set_updateRate", Master_set_updateRate),
    MASTER("get_dedicatedServer", Master_get_dedicatedServer),
    MASTER("set_dedicatedServer", Master_set_dedicatedServer),
    MASTER("RequestHostList", Master_RequestHostList),
    MASTER("PollHostList", Master_PollHostList),
    MASTER("ClearHostList", Master_ClearHostList),
    MASTER("RegisterHost", Master_RegisterHost),
    MASTER("UnregisterHost", Master_UnregisterHost),
};
#undef PLAYER
#undef VIEWID
#undef VIEW
#undef NET
#undef MASTER
}  // namespace

void RegisterNetworkInternalCalls()
{
    // Has to run before scripts make their first network call, as the names are bound nowhere else
    // in this code.
    RegisterInternalCalls(kNetworkCalls);
}
