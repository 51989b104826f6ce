/*
 * Gives each event record its own heap copy of the command name, so that records can be copied and
 * destroyed independently. Names are made with malloc and released with free, and the two must
 * stay paired.
 */
#include "Runtime/IMGUI/EventRecord.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Null for no name, and for a copy that could not be made (logged: the event goes on without it).
char* CopyName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const size_t length = std::strlen(name);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy == nullptr)
    {
        ErrorString(FormatString("Out of memory copying an event's command name of %zu bytes", length));
        return nullptr;
    }
    std::memcpy(copy, name, length + 1);
    return copy;
}
}

EventRecord::EventRecord(const EventRecord& other)
{
    // The assignment below frees commandName, which holds garbage until Init has set it to null.
    Init();
    *this = other;
}

EventRecord& EventRecord::operator=(const EventRecord& other)
{
    if (this == &other)
        return *this;
    char* name = CopyName(other.commandName);
    std::free(commandName);
    // Copies all fields at once, including the other record's name pointer; the next line replaces
    // that pointer, or two records would free the same name.
    std::memcpy(static_cast<void*>(this), &other, sizeof(EventRecord));
    commandName = name;
    return *this;
}

EventRecord::~EventRecord()
{
    std::free(commandName);
}

void EventRecord::Init()
{
    type = kGUIIgnore;
    mousePosition = Vector2f(0.0f, 0.0f);
    delta = Vector2f(0.0f, 0.0f);
    button = 0;
    modifiers = 0;
    pressure = 0.0f;
    clickCount = 0;
    character = 0;
    keyCode = 0;
    commandName = nullptr;
}

void EventRecord::SetCommandName(const char* name)
{
    std::free(commandName);
    commandName = CopyName(name);
}
