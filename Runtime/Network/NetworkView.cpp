/*
 * Synchronizes the state of one observed component between peers and carries script calls by name.
 * For state, Send picks the recipients and Pack writes a header and then the values through
 * SerializeObserved; Unpack runs that same function with a reading packer, so both directions
 * share one field order. For calls, the two RPCCall methods check the arguments against the
 * managed signature and pack them, and RPCHandler relays an arriving message where needed and
 * passes it to InvokeRPC, which decodes and runs it. The network manager holds the player records,
 * whose indices address the scope and initial-state flags kept here. In delta mode an initial
 * state must arrive before updates are accepted.
 */
#include "Runtime/Network/NetworkView.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <cmath>

#include "Platform/TransportKit/StringCoder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectDestructionWatch.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Network/BitStreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingMethodRegistry.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(NetworkView, false)
IMPLEMENT_OBJECT_SERIALIZE(NetworkView)

using namespace TransportKit;

namespace
{
// The result may be null. Construction, loading and list handling test for that, whereas Pack,
// Send, Unpack and the call methods dereference it, so they may run only while a manager exists.
NetworkManager* Manager()
{
    return GetNetworkManagerIfExists();
}

void ViewError(const NetworkView& view, const std::string& text)
{
    LogMessage(text.c_str(), 0, "", 0, kLogError, view.GetInstanceID(), 0);
}

// A peer's state reaches the transform hierarchy and the physics only when every value is a number.
void RefuseNonFiniteState(const NetworkView& view)
{
    if (NetworkManager* manager = Manager())
        manager->NetLog(0, "Malformed state update for view ID %s ignored: a value is not finite.", view.GetViewID().ToString().c_str());
}

MonoClass* EngineClass(const char* name)
{
    return GetScriptingManager().FindClass("KorvaEngine", name);
}

// Passed to both EncodeString and DecodeString, so peers must agree on it.
const int kMaxRPCString = 4096;
}  // namespace

NetworkView::NetworkView(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

NetworkView::~NetworkView()
{
    // The view leaves both of the manager's lists, or the manager would keep pointers to a
    // destroyed object. The manager itself may already be gone.
    if (NetworkManager* manager = Manager())
    {
        manager->RemoveView(*this);
        manager->RemoveFromAllViews(*this);
    }
}

void NetworkView::InitializeClass()
{
    // Script method names reach RegisterRPCName through this hook, so it has to be set before the
    // scripts whose methods are to be callable are scanned.
    SetScriptRPCMethodHook(&NetworkView::RegisterRPCName);
}

void NetworkView::RegisterRPCName(const char* name)
{
    // Every name is registered with the same handler, which tells the calls apart by the function
    // name in its parameters.
    if (NetworkManager* manager = Manager())
        manager->RegisterRPC(name, &NetworkView::RPCHandler);
}

void NetworkView::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    NetworkManager* manager = Manager();
    if (manager == nullptr)
        return;
    manager->AddToAllViews(*this);
    m_InAllViews = true;
    // The manager's current level prefix is taken over only when the lowest bit of the mode is set
    // and the ID is of type 1. Other IDs keep the prefix they have.
    if ((awakeMode & 1) != 0 && m_ViewID.m_Type == 1)
        m_ViewID.levelPrefix = static_cast<UInt32>(manager->GetLevelPrefix());
}

void NetworkView::ResetToDefaults()
{
    // An observed component that is already set and still exists is kept; the fallback is the
    // transform of the same game object.
    if (m_Observed.Get() == nullptr)
    {
        if (GameObject* gameObject = GetGameObjectPtr())
            m_Observed = PPtr<Component>(gameObject->GetTransformPtr());
    }
}

void NetworkView::JoinManager()
{
    if (NetworkManager* manager = Manager())
    {
        // The second argument tells the manager whether this view synchronizes state at all: mode
        // 0 joins with false.
        manager->AddView(*this, m_StateSynchronization != 0);
        m_InManager = true;
    }
}

void NetworkView::LeaveManager()
{
    if (NetworkManager* manager = Manager())
        manager->RemoveView(*this);
    m_InManager = false;
}

void NetworkView::SetViewID(const NetworkViewID& viewID)
{
    NetworkManager* manager = Manager();
    if (manager == nullptr)
    {
        // Without a manager there are no players from which to work out an owner or a scope, so
        // the ID alone is stored.
        m_ViewID = viewID;
        return;
    }
    manager->NetLog(2, "Assigning a view ID: old view ID '%s', new view ID '%s'\n", m_ViewID.ToString().c_str(), viewID.ToString().c_str());
    // The owner's address is known in two cases: the owner is this peer, or this peer is the
    // server and looks the player up. A client that sees another player's view stores the empty
    // address.
    const int owner = manager->GetViewIDOwner(viewID);
    if (owner == manager->GetPlayerID())
        m_OwnerAddress = manager->GetOwnAddress();
    else if (manager->IsServer())
        m_OwnerAddress = manager->GetPlayerAddress(owner);
    else
        m_OwnerAddress = SystemAddress{0, 0};
    // A lookup may yield an unassigned address; it is brought to the one form {0, 0} that
    // ClearOwner also uses.
    if (m_OwnerAddress.IsUnassigned())
        m_OwnerAddress = SystemAddress{0, 0};
    const size_t count = static_cast<size_t>(manager->GetPlayerIndexCount());
    // Player indices without an entry start in scope. Entries that exist keep their setting, so a
    // new view ID does not undo earlier SetScope calls.
    if (m_Scope.size() < count)
        m_Scope.resize(count, true);
    m_ViewID = viewID;
}

Component* NetworkView::GetObserved() const
{
    return m_Observed.Get();
}

void NetworkView::SetObserved(Component* component)
{
    m_Observed = PPtr<Component>(component);
}

void NetworkView::SetGroup(unsigned group)
{
    // Send tests the group with 1u << m_Group against a 32-bit mask, and a shift by 32 or more
    // would be undefined. A refused value leaves the old group in place.
    if (group >= 32)
    {
        ErrorString("Groups must be between 0 and 31.");
        return;
    }
    m_Group = group;
}

bool NetworkView::SetScope(int playerID, bool relevant)
{
    NetworkManager* manager = Manager();
    const NetworkPlayerRecord* player = manager != nullptr ? manager->FindPlayer(playerID) : nullptr;
    // An index of -1 marks a player without a slot in the scope table, which is treated like an
    // unknown player.
    if (player == nullptr || player->playerIndex == -1)
    {
        ErrorString("Player index " + std::to_string(playerID) + " not found when setting scope in network view " + m_ViewID.ToString());
        return false;
    }
    SetScopeByIndex(player->playerIndex, relevant);
    return true;
}

void NetworkView::SetScopeByIndex(int index, bool relevant)
{
    if (index < 0)
        return;
    // Indices skipped by the growth start out of scope. With two entries, setting index 5 grows
    // the table to six: 2, 3 and 4 become false and 5 takes the given value.
    const bool grew = static_cast<size_t>(index) >= m_Scope.size();
    if (grew)
        m_Scope.resize(static_cast<size_t>(index) + 1, false);
    m_Scope[index] = relevant;
    if (NetworkManager* manager = Manager())
        manager->NetLog(1, grew ? "New scope index %d is now %s scope for %s" : "Scope index %d is now %s scope for %s", index,
                        relevant ? "in" : "out of", m_ViewID.ToString().c_str());
}

// More than a query: an index past the end of the table is brought into scope and stored. With two
// entries, CheckScope(2) grows the table to three and returns true.
bool NetworkView::CheckScope(int index)
{
    if (index < 0)
        return false;
    if (static_cast<size_t>(index) >= m_Scope.size())
    {
        SetScopeByIndex(index, true);
        return true;
    }
    return m_Scope[index];
}

void NetworkView::SetInitState(int index, bool sent)
{
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= m_InitialStateSent.size())
    {
        // A missing entry already counts as not sent in Send, so there is no need to grow the
        // table just to store false.
        if (!sent)
            return;
        m_InitialStateSent.resize(static_cast<size_t>(index) + 1, false);
    }
    else if (NetworkManager* manager = Manager())
        manager->NetLog(1, "Initial state being sent to index %d", index);
    m_InitialStateSent[index] = sent;
}

void NetworkView::ClearOwner()
{
    // With the flags gone, Send treats every player as new and starts again with a full initial
    // state.
    m_InitialStateSent.clear();
    m_OwnerAddress = SystemAddress{0, 0};
}

// Works in both directions: the locals start with the component's current values, a writing packer
// sends them, and a reading packer replaces them before they are applied. False means there was
// nothing that could be synchronized. A state that was read but refused still returns true,
// because the component itself is supported.
bool NetworkView::SerializeObserved(BitStreamPacker& packer, const NetworkMessageInfo& info)
{
    Component* observed = GetObserved();
    if (observed == nullptr)
    {
        if (packer.IsReading())
            ViewError(*this, "Receiving state for an object whose network view exists but the observed object no longer exists");
        return false;
    }
    if (observed->IsDerivedFrom<Transform>())
    {
        Transform& transform = static_cast<Transform&>(*observed);
        Vector3f position = transform.GetLocalPosition();
        Quaternionf rotation = transform.GetLocalRotation();
        Vector3f scale = transform.GetLocalScale();
        // The order of these calls is the message layout. Changing it, or adding a value, breaks
        // the exchange with peers that use the old order.
        packer.Serialize(position, 0.00001f);
        packer.Serialize(rotation, 0.0001f);
        packer.Serialize(scale, 0.00001f);
        // When the packer writes, the transform is left alone. When it reads, a state cut short is
        // dropped here and reported by ReportShortState once this function returns.
        if (packer.IsReading() && packer.IsOk())
        {
            if (!IsFinite(position) || !IsFinite(rotation) || !IsFinite(scale))
            {
                RefuseNonFiniteState(*this);
                return true;
            }
            transform.SetLocalTRS(position, rotation, scale);
        }
        return true;
    }
    if (observed->IsDerivedFrom<Rigidbody>())
    {
        // World space, from the physics body.
        Rigidbody& body = static_cast<Rigidbody&>(*observed);
        Vector3f position = body.GetPosition();
        Quaternionf rotation = body.GetRotation();
        Vector3f velocity = body.GetVelocity();
        Vector3f angularVelocity = body.GetAngularVelocity();
        packer.Serialize(position, 0.00001f);
        packer.Serialize(rotation, 0.0001f);
        packer.Serialize(velocity, 0.00001f);
        packer.Serialize(angularVelocity, 0.00001f);
        if (packer.IsReading() && packer.IsOk())
        {
            // All four values are tested before the first setter runs, so a bad velocity cannot
            // leave the body with a new position and its old motion.
            if (!IsFinite(position) || !IsFinite(rotation) || !IsFinite(velocity) || !IsFinite(angularVelocity))
            {
                RefuseNonFiniteState(*this);
                return true;
            }
            body.SetPosition(position);
            body.SetRotation(rotation);
            body.SetVelocity(velocity);
            body.SetAngularVelocity(angularVelocity);
        }
        return true;
    }
    if (observed->IsDerivedFrom<Animation>())
    {
        Animation& animation = static_cast<Animation&>(*observed);
        animation.BuildStates();
        // Every state is read before any is applied: one cut short or not finite leaves them all
        // as they were, while the delta copy still holds an entry for each.
        struct Values
        {
            bool enabled;
            float weight;
            float time;
        };
        std::vector<Values> values;
        // Neither names nor a count of the states are sent: values are matched by position alone,
        // so both peers need the same animation states in the same order.
        for (AnimationState* state : animation.GetStates())
        {
            Values v{state->IsEnabled(), state->GetWeight(), static_cast<float>(state->GetTime())};
            packer.Serialize(v.enabled);
            packer.Serialize(v.weight, 0.01f);
            packer.Serialize(v.time, 0.01f);
            values.push_back(v);
        }
        if (!packer.IsReading() || !packer.IsOk())
            return true;
        for (const Values& v : values)
        {
            if (!std::isfinite(v.weight) || !std::isfinite(v.time))
            {
                RefuseNonFiniteState(*this);
                return true;
            }
        }
        Animation::States& states = animation.GetStates();
        // The loop above added one entry per state in list order, so index i pairs a state with
        // its own values.
        for (size_t i = 0; i < values.size(); ++i)
        {
            states[i]->SetEnabled(values[i].enabled);
            states[i]->SetWeight(values[i].weight);
            states[i]->SetTime(values[i].time);
        }
        return true;
    }
    if (observed->IsDerivedFrom<MonoBehaviour>())
    {
        MonoBehaviour& script = static_cast<MonoBehaviour&>(*observed);
        ScriptingMethod* method = script.GetInstance() != nullptr ? script.FindMethod("OnSerializeNetworkView") : nullptr;
        // A script that is inactive, or lacks a callback with exactly two parameters, puts nothing
        // into the message and reads nothing from it. This is no error, so the result is still
        // true.
        if (!script.IsActive() || method == nullptr || method->GetParameterCount() != 2)
            return true;
        MonoClass* streamClass = EngineClass("BitStream");
        if (streamClass == nullptr)
            return false;
        // The managed stream wraps this exchange's packer only while the script runs.
        MonoObject* stream = mono_object_new(mono_domain_get(), streamClass);
        MonoClassField* field = mono_class_get_field_from_name(streamClass, "nativePacker");
        // The managed field holds a native pointer, and mono_field_set_value copies from the
        // address it is given. That is why the address of this local is passed and not the
        // packer's own address.
        BitStreamPacker* handle = &packer;
        mono_field_set_value(stream, field, &handle);
        // mono_runtime_invoke takes value types by address through untyped pointers, which the
        // const info cannot supply, so the script is given a local copy.
        NetworkMessageInfo copy = info;
        void* arguments[2] = {stream, &copy};
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method->monoMethod, script.GetInstance(), arguments, &exception);
        // The script may keep the stream object after the call, while the packer lives on the
        // caller's stack. Clearing the field keeps that object from pointing at a packer that has
        // ended.
        handle = nullptr;
        mono_field_set_value(stream, field, &handle);
        // An exception is logged and does not discard the exchange: values the script wrote before
        // throwing remain in the message.
        if (exception != nullptr)
            LogManagedException(exception, script.GetInstanceID(), nullptr);
        return true;
    }
    if (packer.IsReading())
        ViewError(*this, "Network View synchronization error. Received packet but the observed class is not supported as a synchronization type");
    else
        ViewError(*this, std::string("The network view observes a ") + observed->GetClassName() +
                             ", which is not supported as a synchronization type.");
    return false;
}

// Lays out a message as timestamp marker, 64-bit time, message identifier, view ID and then the
// state. A null newState means no record is kept for later deltas. The result is false when the
// view ID cannot be written, the observed component cannot be synchronized, or the packer found no
// change.
bool NetworkView::Pack(BitStream& stream, std::vector<UInt8>* newState, const UInt8* previousState, int previousSize, int identifier)
{
    NetworkManager& manager = *Manager();
    stream.Reset();
    stream.WriteUInt8(ID_TIMESTAMP);
    stream.WriteUInt64(manager.GetTimeMs());
    stream.WriteUInt8(static_cast<uint8_t>(identifier));
    if (!m_ViewID.Write(stream))
        return false;
    BitStreamPacker packer(stream, newState, previousState, previousSize, false);
    NetworkMessageInfo info;
    info.viewID = m_ViewID;
    if (!SerializeObserved(packer, info))
        return false;
    return packer.HasChanged();
}

void NetworkView::Send(const SystemAddress& address, bool broadcast)
{
    NetworkManager& manager = *Manager();
    // This is a local copy of the records. The two pointer lists below refer into it, so it must
    // outlive them and must not be altered while they are in use.
    const std::vector<NetworkPlayerRecord> players = manager.GetPlayerRecords();
    std::vector<const NetworkPlayerRecord*> updates, initials;
    for (const NetworkPlayerRecord& player : players)
    {
        // A client selects every record it has. A server selects all but the given address when
        // broadcasting, or that address alone otherwise, and needs the view's group bit in the
        // player's mask: group 3 tests bit value 8. CheckScope comes after this test, so a player
        // who is not selected gains no scope entry from the call.
        bool selected = manager.IsClient() ||
                        ((broadcast ? player.address != address : player.address == address) &&
                         (player.sendingGroups & (1u << m_Group)) != 0);
        if (!selected || !CheckScope(player.playerIndex))
            continue;
        // The flag table may be shorter than the player index; a missing entry counts as not sent
        // and leads to an initial state.
        const bool sent = static_cast<size_t>(player.playerIndex) < m_InitialStateSent.size() && m_InitialStateSent[player.playerIndex];
        if (sent)
            updates.push_back(&player);
        else
        {
            initials.push_back(&player);
            // Marked at once, so the next Send puts this player among the updates.
            SetInitState(player.playerIndex, true);
        }
    }
    BitStream stream;
    if (!updates.empty())
    {
        std::vector<UInt8> newState;
        // In mode 1 the message holds differences from the last sent state and goes out reliable
        // and ordered, because each delta builds on the one before. In other modes every message
        // carries the full values, so a lost one is made up for by the next and sequenced
        // unreliable delivery is enough.
        const bool delta = m_StateSynchronization == 1;
        const bool changed = Pack(stream, delta ? &newState : nullptr, delta ? m_LastSentState.data() : nullptr,
                                  static_cast<int>(m_LastSentState.size()), kMsgStateUpdate);
        // Without a change nothing is sent, and the stored state stays as it is for the next
        // comparison.
        if (changed)
        {
            for (const NetworkPlayerRecord* player : updates)
            {
                if (!manager.SendToPlayerAddress(stream, player->address, delta ? RELIABLE_ORDERED : UNRELIABLE_SEQUENCED))
                    ErrorString(player->proxied ? "Failed to send relayed state update" : "Failed to send state update");
            }
            manager.NetLog(2, "Sending generic state update, broadcast %s, view ID '%s'\n", broadcast ? "on" : "off",
                           m_ViewID.ToString().c_str());
            // Moved only after packing has finished: Pack was reading the old contents through a
            // raw pointer.
            if (delta)
                m_LastSentState = std::move(newState);
        }
    }
    if (!initials.empty())
    {
        std::vector<UInt8> newState;
        const bool delta = m_StateSynchronization == 1;
        // No previous state is passed, so there is nothing to leave out and the values go in full.
        // The stream is shared with the updates above; Pack resets it before writing.
        Pack(stream, delta ? &newState : nullptr, nullptr, 0, kMsgStateInitial);
        for (const NetworkPlayerRecord* player : initials)
        {
            if (!manager.SendToPlayerAddress(stream, player->address, RELIABLE_ORDERED))
                ErrorString(player->proxied ? "Failed to send relayed initial update" : "Failed to send initial update");
        }
        manager.NetLog(2, "Sending generic initial state update, broadcast %s, view ID '%s'\n", broadcast ? "on" : "off",
                       m_ViewID.ToString().c_str());
        // The initial state becomes the base for the next delta, as its receivers will hold
        // exactly these values.
        if (delta)
            m_LastSentState = std::move(newState);
    }
}

// A state that ends before its values do is reported; a Transform, Rigidbody or Animation keeps
// its last good state.
void NetworkView::ReportShortState(const BitStreamPacker& packer) const
{
    if (!packer.IsOk())
        Manager()->NetLog(0, "Malformed state update for view ID %s ignored: it ends too soon.", m_ViewID.ToString().c_str());
}

void NetworkView::Unpack(BitStream& stream, const NetworkMessageInfo& info, int identifier)
{
    if (identifier == kMsgStateInitial)
    {
        // An initial state starts the sequence afresh: dropping the old base makes the read below
        // work from an empty one, as the sender did.
        m_InitialStateReceived = true;
        m_LastReceivedState.clear();
    }
    else if (!m_InitialStateReceived && m_StateSynchronization == 1)
    {
        // In delta mode an update holds differences alone, which mean nothing without a base. The
        // other modes send full values and are accepted without an initial state.
        ErrorString("Received state update for view ID " + m_ViewID.ToString() + " but no initial state has ever been sent. Ignoring message.\n");
        return;
    }
    std::vector<UInt8> newState;
    if (m_StateSynchronization == 1)
    {
        // The new state is built in its own buffer because the packer reads the old one at the
        // same time.
        newState.assign(m_LastReceivedState.size(), 0);
        BitStreamPacker packer(stream, &newState, m_LastReceivedState.data(), static_cast<int>(m_LastReceivedState.size()), true);
        SerializeObserved(packer, info);
        ReportShortState(packer);
    }
    else
    {
        BitStreamPacker packer(stream, true);
        SerializeObserved(packer, info);
        ReportShortState(packer);
    }
    Manager()->NetLog(2, "Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    // The swap waits until the packer is gone, since the packer was given a pointer into the old
    // buffer.
    if (m_StateSynchronization == 1)
        m_LastReceivedState = std::move(newState);
}

// Calls by name.
namespace
{
// The parameter types a call can have. Player and int share one wire form, a 32-bit number. The
// message info does not travel: the receiver fills it in. Supporting a further type takes a case
// in KindOf, in PackRPCParameters and in UnpackAndInvokeRPCMethod.
enum class ArgKind
{
    kUnsupported,
    kBool,
    kInt,
    kFloat,
    kString,
    kPlayer,
    kViewID,
    kVector3,
    kQuaternion,
    kBytes,
    kMessageInfo,
};

ArgKind KindOf(MonoType* type)
{
    // The runtime reports a ref or out parameter by the type it refers to; the call would hand
    // the value where the method expects its address.
    if (mono_type_is_byref(type))
        return ArgKind::kUnsupported;
    const int element = mono_type_get_type(type);
    switch (element)
    {
        case MONO_TYPE_BOOLEAN:
            return ArgKind::kBool;
        case MONO_TYPE_I4:
            return ArgKind::kInt;
        case MONO_TYPE_R4:
            return ArgKind::kFloat;
        case MONO_TYPE_STRING:
            return ArgKind::kString;
        case MONO_TYPE_SZARRAY:
        {
            // Of the one-dimensional arrays, those with byte elements are supported; an int[]
            // parameter, for example, makes the call fail.
            MonoClass* arrayClass = mono_class_from_mono_type(type);
            return mono_class_get_element_class(arrayClass) == mono_get_byte_class() ? ArgKind::kBytes : ArgKind::kUnsupported;
        }
        case MONO_TYPE_VALUETYPE:
        {
            // Value types are recognized by class identity, not by name or layout, so a script's
            // own struct with three floats does not pass for a Vector3.
            MonoClass* klass = mono_class_from_mono_type(type);
            if (klass == EngineClass("NetworkPlayer"))
                return ArgKind::kPlayer;
            if (klass == EngineClass("NetworkViewID"))
                return ArgKind::kViewID;
            if (klass == EngineClass("Vector3"))
                return ArgKind::kVector3;
            if (klass == EngineClass("Quaternion"))
                return ArgKind::kQuaternion;
            if (klass == EngineClass("NetworkMessageInfo"))
                return ArgKind::kMessageInfo;
            return ArgKind::kUnsupported;
        }
        default:
            return ArgKind::kUnsupported;
    }
}

std::vector<MonoType*> ParameterTypes(ScriptingMethod& method)
{
    std::vector<MonoType*> types;
    MonoMethodSignature* signature = mono_method_signature(method.monoMethod);
    // Mono keeps its place in this pointer: it must start as null, and a null type ends the walk.
    // Types come out in declaration order, which the index-based packing relies on.
    void* iterator = nullptr;
    while (MonoType* type = mono_signature_get_params(signature, &iterator))
        types.push_back(type);
    return types;
}

std::string TypeName(MonoType* type)
{
    char* name = mono_type_get_name(type);
    std::string text = name != nullptr ? name : "";
    // The name is allocated by Mono and belongs to the caller, so it is copied into the string and
    // then freed with Mono's own function.
    mono_free(name);
    return text;
}

// 0 absent, 1 found, -1 error.
int FindRPCMethod(Component& component, const std::string& name, ScriptingMethod*& method, NetworkView& view)
{
    if (!component.IsDerivedFrom<MonoBehaviour>())
    {
        ViewError(view, "RPC call failed because the observed object is not a script.");
        return -1;
    }
    MonoBehaviour& script = static_cast<MonoBehaviour&>(component);
    if (script.GetInstance() == nullptr)
    {
        ViewError(view, "RPC call failed because the script couldn't be loaded. The function was '" + name + "'.");
        return -1;
    }
    method = script.FindMethod(name.c_str());
    // A missing method is no error here, because the callers go through several scripts and
    // another one may declare it.
    if (method == nullptr)
        return 0;
    MonoClass* rpcClass = EngineClass("RPC");
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(method->monoMethod);
    // Having the right name is not enough: the method must carry the RPC attribute. The test runs
    // both when a call is packed and when one arrives. A method without any attributes yields null
    // and counts as unmarked.
    const bool marked = attributes != nullptr && rpcClass != nullptr && mono_custom_attrs_has_attr(attributes, rpcClass);
    if (attributes != nullptr)
        mono_custom_attrs_free(attributes);
    if (!marked)
    {
        ViewError(view, "RPC call failed because the function '" + name + "' in '" + script.GetScriptClassName() +
                            "' does not have the RPC attribute. You need to add the RPC attribute in front of the function declaration");
        return -1;
    }
    return 1;
}

// Checks the arguments against the method's signature and, when write is set, appends them to the
// stream. Without write it is a pure check, used for further scripts that declare the same name. A
// failure may leave earlier arguments in the stream, so the caller must then drop the whole
// message.
bool PackRPCParameters(ScriptingMethod& method, BitStream& stream, MonoArray* arguments, NetworkView& view, bool write)
{
    const std::vector<MonoType*> types = ParameterTypes(method);
    const int supplied = arguments != nullptr ? static_cast<int>(mono_array_length(arguments)) : 0;
    const int declared = static_cast<int>(types.size());
    const std::string methodName = method.GetName();
    // One parameter more than supplied is let through for a trailing NetworkMessageInfo. With
    // three declared and two supplied, the loop reaches index 2, accepts it if it is the message
    // info and writes nothing for it; otherwise the count is reported as wrong.
    if (declared != supplied && declared != supplied + 1)
    {
        ViewError(view, "Sending RPC '" + methodName + "' failed because the number of supplied parameters doesn't match the rpc declaration. Expected " +
                            std::to_string(declared) + " but got " + std::to_string(supplied) + " parameters.");
        return false;
    }
    BitStreamPacker packer(stream, false);
    for (int i = 0; i < declared; ++i)
    {
        const ArgKind kind = KindOf(types[i]);
        if (i == supplied)
        {
            if (kind == ArgKind::kMessageInfo)
                return true;
            ViewError(view, "Sending RPC '" + methodName + "' failed because the number of supplied parameters doesn't match the RPC declaration. Expected " +
                                std::to_string(declared) + " but got " + std::to_string(supplied) + " parameters.");
            return false;
        }
        MonoObject* argument = mono_array_get(arguments, MonoObject*, i);
        if (argument == nullptr)
        {
            ViewError(view, "Sending RPC failed because '" + methodName + "' parameter " + std::to_string(i) + " was null");
            return false;
        }
        // An argument of another type than declared is a mismatch, whether or not the declared
        // type could travel.
        MonoClass* argumentClass = mono_object_get_class(argument);
        // The classes must be identical and nothing is converted: a boxed int is refused for a
        // float parameter.
        if (argumentClass != mono_class_from_mono_type(types[i]))
        {
            ViewError(view, "Sending RPC failed because '" + methodName + "' parameter " + std::to_string(i) +
                                " didn't match the RPC declaration. Expected '" + TypeName(types[i]) + "' but got '" +
                                TypeName(mono_class_get_type(argumentClass)) + "'");
            return false;
        }
        if (kind == ArgKind::kUnsupported || kind == ArgKind::kMessageInfo)
        {
            ViewError(view, "Sending RPC failed because '" + methodName + "' parameter " + std::to_string(i) + " (" + TypeName(types[i]) +
                                ") is not supported.");
            return false;
        }
        if (!write)
            continue;
        // Value types arrive boxed and are read through the unboxed address. Strings and arrays
        // are references with no boxed value, so their cases use the object itself.
        void* value = kind == ArgKind::kString || kind == ArgKind::kBytes ? nullptr : mono_object_unbox(argument);
        switch (kind)
        {
            case ArgKind::kBool:
            {
                bool flag = *static_cast<MonoBoolean*>(value) != 0;
                packer.Serialize(flag);
                break;
            }
            case ArgKind::kInt:
            case ArgKind::kPlayer:
                // A NetworkPlayer is treated as its leading 32-bit integer, which lets it share
                // the int case.
                packer.Serialize(*static_cast<SInt32*>(value));
                break;
            case ArgKind::kFloat:
                packer.Serialize(*static_cast<float*>(value), 0.0f);
                break;
            case ArgKind::kString:
            {
                std::string text = ManagedStringToUtf8(reinterpret_cast<MonoString*>(argument));
                // The length counts UTF-8 bytes, so 2048 two-byte letters already reach the limit.
                // The error is logged, and encoding goes on under that same limit.
                if (text.size() >= static_cast<size_t>(kMaxRPCString))
                    ViewError(view, "Strings sent via RPC calls may not be larger than 4096 UTF8 characters");
                EncodeString(text, kMaxRPCString, stream);
                break;
            }
            case ArgKind::kViewID:
                packer.Serialize(*static_cast<NetworkViewID*>(value));
                break;
            case ArgKind::kVector3:
                packer.Serialize(*static_cast<Vector3f*>(value), 0.0f);
                break;
            case ArgKind::kQuaternion:
                packer.Serialize(*static_cast<Quaternionf*>(value), 0.0f);
                break;
            case ArgKind::kBytes:
            {
                MonoArray* bytes = reinterpret_cast<MonoArray*>(argument);
                SInt32 count = static_cast<SInt32>(mono_array_length(bytes));
                // The count goes ahead of the bytes, since the receiver has to create the array
                // before it can read into it.
                packer.Serialize(count);
                packer.Serialize(reinterpret_cast<UInt8*>(mono_array_addr(bytes, char, 0)), static_cast<size_t>(count));
                break;
            }
            default:
                break;
        }
    }
    return true;
}

// Goes through all scripts on the object, as several may declare the name. The first match writes
// the arguments and later ones are only checked, so the stream holds one set that fits every
// signature. One unsuitable match refuses the whole call.
bool PackRPCArguments(GameObject& gameObject, const std::string& name, BitStream& stream, MonoArray* arguments, NetworkView& view)
{
    bool found = false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component& component = gameObject.GetComponentAtIndex(i);
        if (!component.IsDerivedFrom<MonoBehaviour>())
            continue;
        ScriptingMethod* method = nullptr;
        const int result = FindRPCMethod(component, name, method, view);
        if (result == -1)
            return false;
        if (result == 0)
            continue;
        if (!PackRPCParameters(*method, stream, arguments, view, !found))
            return false;
        found = true;
    }
    if (!found)
        ViewError(view, "RPC call failed because the function '" + name + "' does not exist in the any script attached to'" +
                            gameObject.GetName() + "'");
    return found;
}

// The strings and byte arrays made for one call. Their addresses wait for the call in heap memory,
// where the collector does not look, so a collection while a later argument is made would free
// them: each is held by a handle until the call has returned.
class HeldArguments
{
public:
    HeldArguments() = default;
    // A copy would free the same handles a second time.
    HeldArguments(const HeldArguments&) = delete;
    HeldArguments& operator=(const HeldArguments&) = delete;
    ~HeldArguments()
    {
        for (uint32_t handle : m_Handles)
            FreeGCHandle(handle);
    }
    void* Hold(MonoObject* object)
    {
        // A null object gets no handle and is passed on as null.
        if (object != nullptr)
            m_Handles.push_back(CreatePinnedGCHandle(object));
        return object;
    }

private:
    std::vector<uint32_t> m_Handles;
};

bool UnpackAndInvokeRPCMethod(MonoBehaviour& script, ScriptingMethod& method, BitStream& stream, const NetworkMessageInfo& info,
                              NetworkView* view)
{
    // The runtime may neither make the call's strings and arrays nor run the method on a thread it
    // does not know: that is refused before the arguments are read.
    if (!IsThreadAttachedToScriptingRuntime())
    {
        ErrorString("Thread is not attached to scripting runtime");
        return false;
    }
    const std::vector<MonoType*> types = ParameterTypes(method);
    BitStreamPacker packer(stream, true);
    // One entry per parameter, in the form mono_runtime_invoke expects: the address of a slot for
    // value types, the object itself for strings and arrays.
    std::vector<void*> arguments(types.size(), nullptr);
    HeldArguments held;
    // Value slots for the call.
    std::vector<std::vector<UInt8>> slots(types.size(), std::vector<UInt8>(32, 0));
    bool supported = true;
    // Parameters are read in declaration order, the order in which PackRPCParameters wrote them.
    // The first unsupported one ends the loop, because the position of whatever follows it is
    // unknown.
    for (size_t i = 0; i < types.size() && supported; ++i)
    {
        // Slots are 32 zeroed bytes, so each value type handled below, the message info included,
        // must fit in that size. A larger type needs larger slots.
        void* slot = slots[i].data();
        switch (KindOf(types[i]))
        {
            case ArgKind::kBool:
            {
                bool flag = false;
                packer.Serialize(flag);
                *static_cast<MonoBoolean*>(slot) = flag ? 1 : 0;
                arguments[i] = slot;
                break;
            }
            case ArgKind::kInt:
            case ArgKind::kPlayer:
                packer.Serialize(*static_cast<SInt32*>(slot));
                arguments[i] = slot;
                break;
            case ArgKind::kFloat:
                packer.Serialize(*static_cast<float*>(slot), 0.0f);
                arguments[i] = slot;
                break;
            case ArgKind::kString:
            {
                std::string text;
                // A string that cannot be decoded reaches the method as null.
                if (DecodeString(text, kMaxRPCString, stream))
                    arguments[i] = held.Hold(reinterpret_cast<MonoObject*>(CreateManagedStringFromStd(text)));
                else
                    arguments[i] = nullptr;
                break;
            }
            case ArgKind::kViewID:
                packer.Serialize(*static_cast<NetworkViewID*>(slot));
                arguments[i] = slot;
                break;
            case ArgKind::kVector3:
                packer.Serialize(*static_cast<Vector3f*>(slot), 0.0f);
                arguments[i] = slot;
                break;
            case ArgKind::kQuaternion:
                packer.Serialize(*static_cast<Quaternionf*>(slot), 0.0f);
                arguments[i] = slot;
                break;
            case ArgKind::kBytes:
            {
                SInt32 count = 0;
                packer.Serialize(count);
                // The count is the sender's word: it may not exceed what the stream still holds.
                if (!packer.IsOk() || count < 0 || static_cast<size_t>(count) > stream.GetNumberOfUnreadBits() / 8)
                {
                    // With 24 unread bits at most 3 bytes can follow, so a count of 4 is refused
                    // before any array is made. The break leaves just the switch; the cleared flag
                    // is what ends the loop.
                    supported = false;
                    break;
                }
                MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), static_cast<uintptr_t>(count));
                // Pinned before it is filled and before the next argument is created, either of
                // which comes ahead of the call.
                arguments[i] = held.Hold(reinterpret_cast<MonoObject*>(bytes));
                packer.Serialize(reinterpret_cast<UInt8*>(mono_array_addr(bytes, char, 0)), static_cast<size_t>(count));
                break;
            }
            case ArgKind::kMessageInfo:
                // Takes no bits from the stream: the contents come from the receiving side, so the
                // timestamp and sender are not part of the packed arguments.
                std::memcpy(slot, &info, sizeof(info));
                arguments[i] = slot;
                break;
            default:
                supported = false;
                break;
        }
    }
    // Nothing is invoked after an unsupported parameter or a failed read. The view is null when
    // the call comes from InvokeWithMessageInfo, and the error is then logged without an object.
    if (!supported || !packer.IsOk())
    {
        const std::string text = std::string("Failed to invoke arriving RPC method because the parameters didn't match the function declaration. '") +
                                 method.GetName() + "' of '" + script.GetScriptClassName() + "'.";
        if (view != nullptr)
            ViewError(*view, text);
        else
            ErrorString(text);
        return false;
    }
    // The method may destroy its own script at once: nothing of the script is read after that.
    const int scriptID = script.GetInstanceID();
    const ObjectDestructionWatch watch(&script);
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method.monoMethod, script.GetInstance(), arguments.data(), &exception);
    if (exception != nullptr)
    {
        LogManagedException(exception, scriptID, nullptr);
        // An exception counts as failure even though the method ran, so InvokeRPC goes on to the
        // next script that declares the name.
        return false;
    }
    // A returned object may be an enumerator, which the script then runs as a coroutine. A script
    // destroyed during the call can no longer start one.
    if (result != nullptr && !watch.Destroyed())
        script.StartCoroutineIfEnumerator(&method, result);
    return true;
}
}  // namespace

bool InvokeWithMessageInfo(Object& scriptObject, const char* methodName, const NetworkMessageInfo& info)
{
    if (!scriptObject.IsDerivedFrom<MonoBehaviour>())
        return false;
    MonoBehaviour& script = static_cast<MonoBehaviour&>(scriptObject);
    ScriptingMethod* method = script.GetInstance() != nullptr ? script.FindMethod(methodName) : nullptr;
    if (method == nullptr)
        return false;
    // With an empty stream, a NetworkMessageInfo is the one parameter that has a source. The
    // method needs no RPC attribute, since it is looked up directly and not through FindRPCMethod.
    BitStream empty;
    return UnpackAndInvokeRPCMethod(script, *method, empty, info, nullptr);
}

// Runs the call on the first script that declares the name and accepts it, then stops. The view
// must not be null here, as FindRPCMethod and the error below use it.
bool InvokeRPC(GameObject& gameObject, const std::string& name, BitStream& stream, const NetworkMessageInfo& info, NetworkView* view)
{
    const size_t start = stream.GetReadOffset();
    bool declared = false;
    // A call that fails may still have destroyed the game object or the view at once; the walk
    // ends there.
    const ObjectDestructionWatch objectWatch(&gameObject);
    const ObjectDestructionWatch viewWatch(view);
    // The watches are tested ahead of the component count, because asking a destroyed game object
    // for its count would already touch freed memory.
    for (int i = 0; !objectWatch.Destroyed() && !viewWatch.Destroyed() && i < gameObject.GetComponentCount(); ++i)
    {
        Component& component = gameObject.GetComponentAtIndex(i);
        if (!component.IsDerivedFrom<MonoBehaviour>())
            continue;
        ScriptingMethod* method = nullptr;
        const int result = FindRPCMethod(component, name, method, *view);
        // An unsuitable script ends the walk at once, even if a later one could have taken the
        // call; FindRPCMethod has already logged the reason.
        if (result == -1)
            return false;
        if (result == 0)
            continue;
        declared = true;
        // A script tried earlier may have read part of the arguments, so each attempt starts again
        // at the first one.
        stream.SetReadOffset(start);
        if (UnpackAndInvokeRPCMethod(static_cast<MonoBehaviour&>(component), *method, stream, info, view))
            return true;
    }
    // If no script declared the name, no method has run, so the view and the game object are still
    // there to be named in the message. A method that was found but failed has been reported
    // already.
    if (!declared)
        ViewError(*view, "RPC call failed because the function '" + name + "' does not exist in any script attached to'" +
                             gameObject.GetName() + "'");
    return false;
}

void NetworkView::RPCCall(const std::string& name, int mode, MonoArray* arguments)
{
    NetworkManager& manager = *Manager();
    if (manager.GetPeerType() == 0)
    {
        ViewError(*this, "Can't send RPC function since no connection was started.");
        return;
    }
    if (!manager.IsSendingGroupEnabled(static_cast<int>(m_Group)))
    {
        manager.NetLog(1, "RPC %s is ignored since the group of its network view is disabled.", name.c_str());
        return;
    }
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    BitStream stream;
    if (!m_ViewID.Write(stream))
    {
        ViewError(*this, "Can't send RPC function because the view ID " + m_ViewID.ToString() + " has no wire form.");
        return;
    }
    // The header is the view ID followed by three mode bits. The lower two select the targets, and
    // the third is passed on without being interpreted here.
    stream.WriteBits(static_cast<unsigned>(mode) & 7u, 3);
    const size_t argumentsStart = stream.GetNumberOfBitsUsed();
    // Packing has logged the reason when it fails, and the call is then neither run locally nor
    // sent.
    if (!PackRPCArguments(*gameObject, name, stream, arguments, *this))
        return;
    // The call run here may destroy this view at once: what is sent is read before it.
    const NetworkViewID viewID = m_ViewID;
    const int group = static_cast<int>(m_Group);
    // Mode 6 is binary 110: its lower two bits are 2, so the call also runs here, and PerformRPC
    // still receives the full 6.
    if ((mode & 3) == 2)
    {
        // The local call decodes the packed arguments just as a remote peer does, so it works on
        // copies. Reading starts after the header, which InvokeRPC does not expect.
        stream.SetReadOffset(argumentsStart);
        NetworkMessageInfo info;
        info.timestamp = manager.GetTime();
        info.sender = manager.GetPlayerID();
        info.viewID = viewID;
        InvokeRPC(*gameObject, name, stream, info, this);
    }
    manager.PerformRPC(name, mode & 7, stream, viewID, group);
}

void NetworkView::RPCCallSpecificTarget(const std::string& name, int targetPlayerID, MonoArray* arguments)
{
    NetworkManager& manager = *Manager();
    if (manager.GetPeerType() == 0)
    {
        ViewError(*this, "Can't send RPC function since no connection was started.");
        return;
    }
    if (!manager.IsSendingGroupEnabled(static_cast<int>(m_Group)))
    {
        manager.NetLog(1, "RPC %s is ignored since the group of its network view is disabled.", name.c_str());
        return;
    }
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    BitStream stream;
    if (!m_ViewID.Write(stream))
        return;
    // Mode 3 marks a call for a single player and tells RPCHandler to expect a relay bit next,
    // which the other modes do not have.
    stream.WriteBits(3, 3);
    const NetworkPlayerRecord* target = manager.FindPlayer(targetPlayerID);
    if (target != nullptr)
        stream.WriteBit(false);
    else if (manager.IsClient())
    {
        // A client that has no record of the target sets the relay bit, adds the player number and
        // sends the message to player 0. RPCHandler there passes it on if that peer is the server.
        stream.WriteBit(true);
        stream.WriteInt32(targetPlayerID);
        target = manager.FindPlayer(0);
    }
    else
    {
        ViewError(*this, "Can't send RPC function because the target is not connected to the server.");
        return;
    }
    // The arguments are packed last because they follow the relay bit and, when present, the
    // target number.
    if (target == nullptr || !PackRPCArguments(*gameObject, name, stream, arguments, *this))
        return;
    manager.SendRPCToPlayer(name, *target, stream, static_cast<int>(m_Group));
}

void NetworkView::RPCHandler(RPCParameters& parameters)
{
    NetworkManager& manager = *Manager();
    // The bit count is rounded up to whole bytes: 13 bits occupy 2 bytes. The write offset is then
    // set back to 13, so the 3 padding bits are not taken for data.
    BitStream stream(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    stream.SetWriteOffset(parameters.numberOfBitsOfData);
    NetworkViewID viewID;
    uint64_t mode = 0;
    // These reads mirror the header written by RPCCall. A message too short for them is logged and
    // dropped before any view is looked up.
    if (!viewID.Read(stream) || !stream.ReadBits(mode, 3))
    {
        manager.NetLog(0, "Malformed RPC '%s' from %s ignored.", parameters.functionName, parameters.sender.ToString().c_str());
        return;
    }
    manager.NetLog(2, "Received RPC '%s'- mode %d - sender %s", parameters.functionName, static_cast<int>(mode & 3),
                   parameters.sender.ToString().c_str());
    if ((mode & 3) == 3)
    {
        bool relay = false;
        if (!stream.ReadBit(relay))
            return;
        if (relay)
        {
            int32_t target = 0;
            // The number must be read before the server test matters: a peer that is not the
            // server drops the message without passing it on.
            if (!stream.ReadInt32(target) || !manager.IsServer())
                return;
            // The forwarded message gets a new header with the relay bit cleared and the target
            // number left out, so its receiver runs the call and does not relay it again. The
            // remaining bits are copied unchanged from the current read offset.
            BitStream forward;
            viewID.Write(forward);
            forward.WriteBits(mode, 3);
            forward.WriteBit(false);
            forward.WriteBitsFrom(stream.GetData(), stream.GetReadOffset(), stream.GetNumberOfUnreadBits());
            manager.NetLog(2, "Relaying RPC '%s' to player %d", parameters.functionName, target);
            manager.RelaySpecificRPC(parameters.functionName, forward, target);
            return;
        }
    }
    // Looked up after the relay branch, so a server can pass on a call for a view it does not have
    // itself.
    NetworkView* view = manager.ViewIDToNetworkView(viewID, false);
    if (view == nullptr)
    {
        manager.NetLog(0, "Could't invoke RPC function '%s' because the networkView '%s' doesn't exist", parameters.functionName,
                       viewID.ToString().c_str());
        return;
    }
    // This test stands ahead of both the relay and the local call, so a group closed to this
    // sender blocks the two together.
    if (!manager.MayReceiveGroupFrom(parameters.sender, static_cast<int>(view->GetGroup())))
    {
        manager.NetLog(1, "RPC %s is ignored since the group of the network view is disabled.", parameters.functionName);
        return;
    }
    const size_t argumentsStart = stream.GetReadOffset();
    // A second stream over the same input, starting at its first bit: the relay takes the message
    // with its header, while the other stream has already moved past it.
    BitStream whole(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    whole.SetWriteOffset(parameters.numberOfBitsOfData);
    manager.RelayReceivedRPC(parameters.functionName, static_cast<int>(mode), viewID, static_cast<int>(view->GetGroup()),
                             parameters.remoteTimestamp, parameters.sender, whole);
    GameObject* gameObject = view->GetGameObjectPtr();
    // The message has been relayed by now, so a view without a game object does not keep other
    // peers from getting the call.
    if (gameObject == nullptr)
        return;
    stream.SetReadOffset(argumentsStart);
    NetworkMessageInfo info;
    // The remote time is in milliseconds and scripts get seconds: 2500 becomes 2.5.
    info.timestamp = static_cast<double>(parameters.remoteTimestamp) / 1000.0;
    // The sender is derived from the address the message came from, not from anything in its
    // contents.
    info.sender = manager.PlayerIDFromAddress(parameters.sender);
    info.viewID = viewID;
    InvokeRPC(*gameObject, parameters.functionName, stream, info, view);
}
