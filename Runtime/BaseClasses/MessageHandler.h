#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/DynamicBitset.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

class Object;

using MessageCallback = void (*)(Object* receiver, int messageIndex, MessageData& data);
// Whether this particular receiver handles the message (script behaviours ask their script).
using CanHandleMessageCallback = bool (*)(Object* receiver, int messageIndex, MessageData& data);

// The callbacks one class registered, indexed by message index.
struct ClassMessageCallbacks
{
    std::vector<MessageCallback> callbacks;
    std::vector<int> parameterClasses;           // the declared parameter class, 0 when none
    MessageCallback classWideCallback = nullptr;  // for messages with kSendToScripts the class has no own callback for
    CanHandleMessageCallback canHandle = nullptr;
};

// One message's bits for a set of classes, gathered word by word at its first switch: switching
// them is then one write a word (the physics switches every collider class's transform message
// twice a step). Gathered again once the handler is built or its messages numbered anew.
class MessageClassSwitch
{
public:
    MessageClassSwitch() = default;
    MessageClassSwitch(std::vector<int> classIDs, const MessageIdentifier& message) : m_ClassIDs(std::move(classIDs)), m_Message(&message) {}

private:
    friend class MessageHandler;
    struct Word
    {
        size_t index;
        uint32_t mask;
    };
    std::vector<int> m_ClassIDs;
    const MessageIdentifier* m_Message = nullptr;
    std::vector<Word> m_Words;
    uint64_t m_Build = 0;  // the handler's build the words were gathered for
    int m_MessageID = -1;
};

// One bit per (class, message): sending costs one bit test per component, and only handlers run.
class MessageHandler
{
public:
    // Numbers the registered messages by name (byte order); conflicting definitions are reported
    // and the first one stays.
    void InitializeMessageIdentifiers();
    // Takes over the per-class records and builds the matrix.
    void Initialize(std::vector<ClassMessageCallbacks>& classes);

    bool HasMessageCallback(int classID, const MessageIdentifier& message) const
    {
        return HasMessageCallback(classID, message.messageID);
    }
    bool HasMessageCallback(int classID, int messageIndex) const
    {
        if (classID < 0 || classID >= m_ClassCount || messageIndex < 0 || messageIndex >= m_MessageCount)
            return false;
        return m_SupportedMessages.Test(static_cast<size_t>(classID) + static_cast<size_t>(m_ClassCount) * messageIndex);
    }
    // Where a message's bits start, or -1 for an unnumbered message or one the table has no row
    // for: an object's components are then each one bit test against it (HasMessageCallbackInRow),
    // the bits read as they stand.
    ptrdiff_t MessageRow(int messageIndex) const
    {
        if (messageIndex < 0 || messageIndex >= m_MessageCount)
            return -1;
        const size_t row = static_cast<size_t>(m_ClassCount) * messageIndex;
        return row + m_ClassCount <= m_SupportedMessages.Size() ? static_cast<ptrdiff_t>(row) : -1;
    }
    // The row came from MessageRow, so a class in range is a bit in range: one compare and one
    // bit a component (every component of every moved body, each step).
    bool HasMessageCallbackInRow(int classID, ptrdiff_t row) const
    {
        return static_cast<unsigned>(classID) < static_cast<unsigned>(m_ClassCount) &&
               m_SupportedMessages.TestInRange(static_cast<size_t>(row) + static_cast<size_t>(classID));
    }
    // The class's own callback for the message, else its class-wide one. Inline: every
    // component a message reaches goes through it (the bodies' pose write-back, each step).
    void HandleMessage(Object* receiver, int messageIndex, int classID, MessageData& data)
    {
        if (classID < 0 || classID >= m_ClassCount)
            return;
        const ClassMessageCallbacks& record = m_Forwarder[classID];
        if (messageIndex >= 0 && static_cast<size_t>(messageIndex) < record.callbacks.size() && record.callbacks[messageIndex] != nullptr)
            record.callbacks[messageIndex](receiver, messageIndex, data);
        else if (record.classWideCallback != nullptr)
            record.classWideCallback(receiver, messageIndex, data);
    }
    // Own callback: true; class-wide callback and kSendToScripts: the receiver's can-handle answer.
    bool WillHandleMessage(Object* receiver, int classID, int messageIndex);

    // Switches the delivery of the message to the class off, and on again as the registry built
    // it (the physics silences OnTransformChanged while it writes poses).
    void SetMessageCallbackEnabled(int classID, const MessageIdentifier& message, bool enabled);
    // The same for each of the classes.
    void SetMessageCallbacksEnabled(std::span<const int> classIDs, const MessageIdentifier& message, bool enabled);
    // The same for a set gathered once (the classes out of the table passed over): every
    // collider class, twice a step.
    void SetMessageCallbacksEnabled(MessageClassSwitch& classes, bool enabled);
    int GetMessageCount() const { return m_MessageCount; }
    // -1 for an unknown name.
    int MessageNameToIndex(const std::string& name) const;
    const char* MessageIDToName(int messageIndex) const { return m_Messages[messageIndex].messageName; }
    int MessageIDToParameter(int messageIndex) const { return m_Messages[messageIndex].parameterClassID; }
    MessageIdentifier MessageIDToMessageIdentifier(int messageIndex) const { return m_Messages[messageIndex]; }

private:
    // Whether the class's callbacks take the message: its own callback with a matching (or no)
    // declared parameter, else a class-wide callback for a message sent to scripts.
    bool RegistryHandles(int classID, int messageIndex, bool reportMismatch) const;
    void GatherSwitch(MessageClassSwitch& classes) const;
    void NoteNewBuild();

    DynamicBitset m_SupportedMessages{kMemNewDelete};  // bit classID + classCount * messageIndex
    // The registry's answers as Initialize found them: switching a message on again reads one
    // bit, not the class's callback records (the physics does it for each collider class twice
    // a step, where those records were cold).
    DynamicBitset m_RegistryMessages{kMemNewDelete};
    std::vector<ClassMessageCallbacks> m_Forwarder;
    int m_ClassCount = 0;
    int m_MessageCount = 0;
    // Every build and numbering of any handler a number of its own, so a switch gathered for an
    // earlier table, or another handler's, is gathered again.
    uint64_t m_Build = 0;
    std::vector<MessageIdentifier> m_Messages;
    std::map<std::string, int> m_MessageNameToIndex;
};

// The handler exists from GameObject::InitializeMessageIdentifiers on; null before.
MessageHandler* GetMessageHandlerPtr();
MessageHandler& GetMessageHandler();

// Called by class initialize callbacks, after the messages are numbered. An unnumbered message
// (kNotDispatched, or before numbering) is ignored.
void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback callback, int parameterClassID);
void RegisterAllMessagesCallback(int classID, MessageCallback classWideCallback, CanHandleMessageCallback canHandle);

// Delivers to the one object when its class handles the message.
void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data);

namespace MessageHandlerBuild
{
// The steps run by GameObject::InitializeMessageIdentifiers / InitializeMessageHandler and its
// class cleanup.
void CreateAndNumberMessages();
void InheritAndBuild();
void Destroy();
}
