/*
 * Numbers the messages, collects the callbacks that classes register for them, and builds the
 * tables that tell which class handles which message. The order is fixed: CreateAndNumberMessages,
 * then the classes' registrations, then InheritAndBuild, which passes callbacks down to derived
 * classes and hands the records to the handler. After that, sending a message tests one bit per
 * class and message before the callback runs. Two bit tables exist: one holds what the
 * registrations decided, the other what is switched on at the moment.
 */
#include "Runtime/BaseClasses/MessageHandler.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
MessageHandler* gMessageHandler = nullptr;
// Records collected during class initialization, taken over when the handler is completed.
std::vector<ClassMessageCallbacks>* gCollectedCallbacks = nullptr;
// -1 until the first registration asks for it; it is then kept, so the class tree is searched once
// per build.
int gLargestComponentClassID = -1;

const int kComponentClassID = 2;

// Takes the last ID found as the largest, which relies on FindAllDerivedClasses listing the IDs in
// ascending order. -1 when it finds none.
int LargestRegisteredClassID(int baseClassID)
{
    std::vector<int> classIDs;
    Object::FindAllDerivedClasses(baseClassID, classIDs, false);
    return classIDs.empty() ? -1 : classIDs.back();
}

// The record of classID in the collected vector, grown to cover every component class.
ClassMessageCallbacks* CollectedRecord(int classID)
{
    if (gCollectedCallbacks == nullptr || classID < 0)
        return nullptr;
    if (gLargestComponentClassID < 0)
        gLargestComponentClassID = LargestRegisteredClassID(kComponentClassID);
    // Sizing for the largest component class at once avoids a growth for each registering class; a
    // larger ID that is no component still gets its place. A growth moves the records, so a
    // returned pointer holds only until the next call.
    const size_t needed = static_cast<size_t>(std::max(gLargestComponentClassID, classID)) + 1;
    if (gCollectedCallbacks->size() < needed)
        gCollectedCallbacks->resize(needed);
    return &(*gCollectedCallbacks)[classID];
}

// Grows both vectors of a record to hold index.
void GrowRecord(ClassMessageCallbacks& record, size_t count)
{
    // Both vectors keep the same length, so an index valid for one is valid for the other. A
    // record never shrinks here.
    if (record.callbacks.size() < count)
    {
        record.callbacks.resize(count, nullptr);
        record.parameterClasses.resize(count, 0);
    }
}
}

// Merges all definitions of a message into one entry by name, numbers the entries, and writes the
// numbers back into the registered identifiers. Callbacks are stored by these numbers, so this has
// to run before any class registers one.
void MessageHandler::InitializeMessageIdentifiers()
{
    struct CStringLess
    {
        // Compares the text, not the pointers: two definitions of one message may hold the same
        // name at different addresses.
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    std::map<const char*, MessageIdentifier, CStringLess> byName;
    for (MessageIdentifier* identifier : MessageIdentifier::GetRegisteredMessages())
    {
        if (identifier->options & MessageIdentifier::kNotDispatched)
            continue;
        // The first definition of a name is the one kept. Later ones are only compared with it,
        // and a conflict is reported without stopping the numbering.
        auto [found, inserted] = byName.emplace(identifier->messageName, *identifier);
        if (inserted)
            continue;
        const MessageIdentifier& first = found->second;
        const char* firstType = first.scriptParameterName != nullptr ? first.scriptParameterName : "";
        const char* type = identifier->scriptParameterName != nullptr ? identifier->scriptParameterName : "";
        if (first.parameterClassID != identifier->parameterClassID || std::strcmp(firstType, type) != 0)
            ErrorString(std::string("There are conflicting definitions of the message: ") + identifier->messageName +
                        ". The parameter of one message has to be the same across all definitions of that message.");
        if (first.options != identifier->options)
            ErrorString(std::string("There are conflicting options of the message: ") + identifier->messageName);
    }

    m_Messages.clear();
    m_MessageNameToIndex.clear();
    for (auto& [name, identifier] : byName)
    {
        // Numbers follow the sorted names, not the order of registration. Definitions named
        // "Fade", "Apply" and "Fade" give Apply 0 and Fade 1, and the loop below gives both Fade
        // identifiers the 1.
        identifier.messageID = static_cast<int>(m_Messages.size());
        m_MessageNameToIndex.emplace(name, identifier.messageID);
        m_Messages.push_back(identifier);
    }
    m_MessageCount = static_cast<int>(m_Messages.size());
    NoteNewBuild();

    for (MessageIdentifier* identifier : MessageIdentifier::GetRegisteredMessages())
    {
        if (identifier->options & MessageIdentifier::kNotDispatched)
            continue;
        identifier->messageID = MessageNameToIndex(identifier->messageName);
    }
}

// Decides from the records alone whether a class takes a message. A callback of its own comes
// first and must declare no parameter class (0) or the message's own. Otherwise a class-wide
// callback takes the message if it is one that goes to scripts. A refused callback does not fall
// back to the class-wide one.
bool MessageHandler::RegistryHandles(int classID, int messageIndex, bool reportMismatch) const
{
    const ClassMessageCallbacks& record = m_Forwarder[classID];
    const MessageIdentifier& message = m_Messages[messageIndex];
    // A record reaches only as far as the highest message registered for it, so the length is
    // tested before the entry is read.
    const bool ownCallback =
        static_cast<size_t>(messageIndex) < record.callbacks.size() && record.callbacks[messageIndex] != nullptr;
    if (!ownCallback)
        return record.classWideCallback != nullptr && (message.options & MessageIdentifier::kSendToScripts);
    const int declared = record.parameterClasses[messageIndex];
    if (declared == 0 || declared == message.parameterClassID)
        return true;
    if (reportMismatch)
        ErrorString(FormatString("The message: %s in the class with classID: %d uses a parameter type that is different "
                                 "from the message's parameter type: %d != %d.",
                                 message.messageName, classID, declared, message.parameterClassID));
    return false;
}

void MessageHandler::Initialize(std::vector<ClassMessageCallbacks>& classes)
{
    // The swap takes the records over without copying them; the caller's vector is left empty.
    m_Forwarder.swap(classes);
    classes.clear();
    m_ClassCount = static_cast<int>(m_Forwarder.size());
    NoteNewBuild();
    const size_t bits = static_cast<size_t>(m_ClassCount) * m_MessageCount;
    m_SupportedMessages.Resize(0, false);
    m_SupportedMessages.Resize(bits, false);
    m_RegistryMessages.Resize(0, false);
    m_RegistryMessages.Resize(bits, false);
    for (int classID = 0; classID < m_ClassCount; ++classID)
    {
        for (int messageIndex = 0; messageIndex < m_MessageCount; ++messageIndex)
        {
            // One row of classes per message. With 200 classes, class 10 and message 3 give bit 10
            // + 200 * 3 = 610. The switching functions compute the same position, so the layout
            // must change in all of them together.
            const size_t bit = static_cast<size_t>(classID) + static_cast<size_t>(m_ClassCount) * messageIndex;
            const bool handles = RegistryHandles(classID, messageIndex, true);
            m_SupportedMessages.SetBit(bit, handles);
            m_RegistryMessages.SetBit(bit, handles);
        }
    }
}

void MessageHandler::SetMessageCallbackEnabled(int classID, const MessageIdentifier& message, bool enabled)
{
    SetMessageCallbacksEnabled(std::span<const int>(&classID, 1), message, enabled);
}

void MessageHandler::SetMessageCallbacksEnabled(std::span<const int> classIDs, const MessageIdentifier& message, bool enabled)
{
    // An unnumbered message has -1 and is ignored, as are class IDs outside the table.
    const int messageIndex = message.messageID;
    if (messageIndex < 0 || messageIndex >= m_MessageCount)
        return;
    // Switching on gives back what the registry decided: a callback refused for its parameter
    // type stays refused (it would read the data as another type).
    const size_t row = static_cast<size_t>(m_ClassCount) * messageIndex;
    for (int classID : classIDs)
    {
        if (classID < 0 || classID >= m_ClassCount)
            continue;
        const size_t bit = static_cast<size_t>(classID) + row;
        m_SupportedMessages.SetBit(bit, enabled && m_RegistryMessages.Test(bit));
    }
}

void MessageHandler::SetMessageCallbacksEnabled(MessageClassSwitch& classes, bool enabled)
{
    // The gathered words stay valid only while the table layout and the message's number are
    // unchanged. A new build or a renumbered message gathers them again; otherwise a switch costs
    // one write per word, however many classes share it.
    if (classes.m_Build != m_Build || classes.m_Message == nullptr || classes.m_MessageID != classes.m_Message->messageID)
        GatherSwitch(classes);
    // Switching on gives back what the registry decided, as for a single class.
    for (const MessageClassSwitch::Word& word : classes.m_Words)
        m_SupportedMessages.SetWordBits(word.index, word.mask, enabled ? m_RegistryMessages.Word(word.index) : 0u);
}

// Turns the class list into word indices and masks. Build and message number are noted even when
// nothing can be gathered, so an unusable message leaves an empty list that switches nothing.
void MessageHandler::GatherSwitch(MessageClassSwitch& classes) const
{
    classes.m_Words.clear();
    classes.m_Build = m_Build;
    classes.m_MessageID = classes.m_Message != nullptr ? classes.m_Message->messageID : -1;
    const int messageIndex = classes.m_MessageID;
    if (messageIndex < 0 || messageIndex >= m_MessageCount)
        return;
    const size_t row = static_cast<size_t>(m_ClassCount) * messageIndex;
    for (int classID : classes.m_ClassIDs)
    {
        if (classID < 0 || classID >= m_ClassCount)
            continue;
        const size_t bit = static_cast<size_t>(classID) + row;
        const size_t index = bit / 32;
        const uint32_t mask = 1u << (bit % 32);
        // Classes whose bits share a word are merged. With 200 classes and message 3, classes 10
        // and 11 have bits 610 and 611, both in word 19, with the masks 4 and 8 merged to 12.
        auto word = std::find_if(classes.m_Words.begin(), classes.m_Words.end(),
                                 [index](const MessageClassSwitch::Word& gathered) { return gathered.index == index; });
        if (word != classes.m_Words.end())
            word->mask |= mask;
        else
            classes.m_Words.push_back(MessageClassSwitch::Word{index, mask});
    }
}

void MessageHandler::NoteNewBuild()
{
    // The main thread builds every handler.
    static uint64_t builds = 0;
    // The counter is shared by all handlers, so a handler created after another was destroyed does
    // not repeat its numbers, and a switch gathered for the old one is recognized as stale.
    m_Build = ++builds;
}

// Goes by the callback records and, for a class-wide callback, asks the receiver itself through
// canHandle: two objects of one class may answer differently, which a bit per class cannot
// express. No message is being sent, so the test gets empty data.
bool MessageHandler::WillHandleMessage(Object* receiver, int classID, int messageIndex)
{
    if (classID < 0 || classID >= m_ClassCount || messageIndex < 0 || messageIndex >= m_MessageCount)
        return false;
    const ClassMessageCallbacks& record = m_Forwarder[classID];
    if (static_cast<size_t>(messageIndex) < record.callbacks.size() && record.callbacks[messageIndex] != nullptr)
        return true;
    if (record.classWideCallback == nullptr || !(m_Messages[messageIndex].options & MessageIdentifier::kSendToScripts))
        return false;
    // Without a test of its own the class-wide callback takes every such message.
    if (record.canHandle == nullptr)
        return true;
    MessageData empty;
    return record.canHandle(receiver, messageIndex, empty);
}

int MessageHandler::MessageNameToIndex(const std::string& name) const
{
    auto found = m_MessageNameToIndex.find(name);
    return found != m_MessageNameToIndex.end() ? found->second : -1;
}

MessageHandler* GetMessageHandlerPtr()
{
    return gMessageHandler;
}

// Only for use between CreateAndNumberMessages and Destroy. Code that may run outside that span
// has to take the pointer and test it for null.
MessageHandler& GetMessageHandler()
{
    return *gMessageHandler;
}

// Counts only between the numbering and InheritAndBuild: an unnumbered message is dropped, and
// after the build the handler no longer reads the collected records. A second registration for the
// same class and message replaces the first.
void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback callback, int parameterClassID)
{
    if (message.messageID < 0)
        return;
    ClassMessageCallbacks* record = CollectedRecord(classID);
    if (record == nullptr)
        return;
    GrowRecord(*record, static_cast<size_t>(message.messageID) + 1);
    record->callbacks[message.messageID] = callback;
    record->parameterClasses[message.messageID] = parameterClassID;
}

void RegisterAllMessagesCallback(int classID, MessageCallback classWideCallback, CanHandleMessageCallback canHandle)
{
    ClassMessageCallbacks* record = CollectedRecord(classID);
    if (record == nullptr)
        return;
    record->classWideCallback = classWideCallback;
    record->canHandle = canHandle;
}

void SendMessageToObject(Object& object, const MessageIdentifier& message, MessageData& data)
{
    if (gMessageHandler == nullptr || message.messageID < 0)
        return;
    const int classID = object.GetCachedClassID();
    if (gMessageHandler->HasMessageCallback(classID, message))
        gMessageHandler->HandleMessage(&object, message.messageID, classID, data);
}

// Starts afresh, discarding an earlier handler and its records. The largest component ID is
// forgotten too, since the set of registered classes may have changed.
void MessageHandlerBuild::CreateAndNumberMessages()
{
    Destroy();
    gMessageHandler = NewObjectWithLabel<MessageHandler>(kMemNewDelete);
    gCollectedCallbacks = NewObjectWithLabel<std::vector<ClassMessageCallbacks>>(kMemNewDelete);
    gLargestComponentClassID = -1;
    if (gMessageHandler != nullptr)
        gMessageHandler->InitializeMessageIdentifiers();
}

void MessageHandlerBuild::InheritAndBuild()
{
    if (gMessageHandler == nullptr || gCollectedCallbacks == nullptr)
        return;
    std::vector<ClassMessageCallbacks>& classes = *gCollectedCallbacks;
    // Reaches the final size before the loop, which holds references into the vector that a later
    // growth would break. With no class found, the -1 is raised to 0 and one record remains.
    classes.resize(static_cast<size_t>(std::max(LargestRegisteredClassID(0), 0)) + 1);
    for (int classID = 0; classID < static_cast<int>(classes.size()); ++classID)
    {
        // Class IDs have gaps. An unused ID keeps an empty record, so all its bits come out false.
        if (Object::ClassIDToClassInfo(classID) == nullptr)
            continue;
        ClassMessageCallbacks& record = classes[classID];
        // Walks from the direct base upward and fills only empty entries, so the nearest class's
        // callback wins. If a class has none for message 5 but its base and that one's base do, it
        // gets the direct base's. The walk stops at class 0, whose own record is not passed on.
        for (int baseID = Object::GetSuperClassID(classID); baseID != 0; baseID = Object::GetSuperClassID(baseID))
        {
            if (static_cast<size_t>(baseID) >= classes.size())
                continue;
            const ClassMessageCallbacks& base = classes[baseID];
            GrowRecord(record, base.callbacks.size());
            for (size_t i = 0; i < base.callbacks.size(); ++i)
            {
                if (record.callbacks[i] == nullptr)
                {
                    record.callbacks[i] = base.callbacks[i];
                    // The parameter class moves along with its callback, because RegistryHandles
                    // checks the two together.
                    record.parameterClasses[i] = base.parameterClasses[i];
                }
            }
            // The delivery and its test come as a pair: the base's callback without the base's
            // test would take messages its receivers have no method for.
            if (record.classWideCallback == nullptr)
            {
                record.classWideCallback = base.classWideCallback;
                record.canHandle = base.canHandle;
            }
        }
    }
    gMessageHandler->Initialize(classes);
}

void MessageHandlerBuild::Destroy()
{
    DeleteObjectWithLabel(gMessageHandler, kMemNewDelete);
    DeleteObjectWithLabel(gCollectedCallbacks, kMemNewDelete);
}
