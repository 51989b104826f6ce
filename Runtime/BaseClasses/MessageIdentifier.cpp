/*
 * Packs message parameters into one word and keeps a shared list of message identifiers, which the
 * macro expansion at the end fills as its objects are constructed.
 */
#include "Runtime/BaseClasses/MessageIdentifier.h"

#include <cstring>

#include "Runtime/BaseClasses/LabelledNew.h"

namespace
{
MessageIdentifier::RegisteredMessages* gRegisteredMessages = nullptr;
}

MessageData MessageData::FromFloat(float value)
{
    MessageData messageData(kFloatMessageParameter, 0);
    // Copies the bits instead of converting, so 1.5f keeps its fraction; GetFloat reads back the
    // same leading bytes.
    std::memcpy(&messageData.data, &value, sizeof(value));
    return messageData;
}

float MessageData::GetFloat() const
{
    float value;
    std::memcpy(&value, &data, sizeof(value));
    return value;
}

MessageIdentifier::MessageIdentifier(const char* name, int messageOptions, int parameterClass, const char* scriptParameter)
    : messageName(name)
    , scriptParameterName(scriptParameter)
    , messageID(-1)
    , parameterClassID(parameterClass)
    , options(messageOptions)
{
    // The list keeps this address, so the identifier must outlive it. The implicit copy
    // constructor skips this step, so copies are not listed.
    GetRegisteredMessages().push_back(this);
}

MessageIdentifier::RegisteredMessages& MessageIdentifier::GetRegisteredMessages()
{
    // Created on first use, because identifiers are constructed during static initialization,
    // before any explicit setup could run.
    if (gRegisteredMessages == nullptr)
        gRegisteredMessages = NewObjectWithLabel<RegisteredMessages>(kMemPermanent);
    return *gRegisteredMessages;
}

void MessageIdentifier::ClearRegisteredMessages()
{
    DeleteObjectWithLabel(gRegisteredMessages, kMemPermanent);
}

// Defined in registration order: construction order is the order of this list.
#define KORVA_DEFINE_MESSAGE(name, options, parameterClassID, typeName) \
    MessageIdentifier k##name(#name, options, parameterClassID, typeName);
KORVA_ENGINE_MESSAGES(KORVA_DEFINE_MESSAGE)
#undef KORVA_DEFINE_MESSAGE
