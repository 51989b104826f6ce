#pragma once
// The native GUI event behind KorvaEngine.Event: what the platform queues with the GUI manager
// and what every GUI pass hands to the scripts. The layout is the one the managed side reads
// through its internal calls; the command name is owned and deep-copied.
#include "Runtime/Math/Vector2.h"
#include "Runtime/BaseClasses/BaseTypes.h"

enum GUIEventType : UInt32
{
    kGUIMouseDown = 0,
    kGUIMouseUp = 1,
    kGUIMouseMove = 2,
    kGUIMouseDrag = 3,
    kGUIKeyDown = 4,
    kGUIKeyUp = 5,
    kGUIScrollWheel = 6,
    kGUIRepaint = 7,
    kGUILayout = 8,
    kGUIDragUpdated = 9,
    kGUIDragPerform = 10,
    kGUIIgnore = 11,
    kGUIUsed = 12,
};

struct EventRecord
{
    UInt32 type;
    Vector2f mousePosition;  // screen pixels from the top left while queued, clip space in a pass
    Vector2f delta;          // for ScrollWheel the scroll amount
    UInt32 button;
    SInt32 modifiers;        // bit 0 reverses tab navigation
    float pressure;
    UInt32 clickCount;
    UInt16 character;        // UTF-16 code unit
    UInt16 keyCode;
    char* commandName;       // owned, may be null

    EventRecord() { Init(); }
    EventRecord(const EventRecord& other);
    EventRecord& operator=(const EventRecord& other);
    ~EventRecord();

    // Ignore, every other field 0, no command name (an owned name is not freed: use on fresh memory
    // or after the name was released).
    void Init();
    // Replaces the command name with a copy; null stores none.
    void SetCommandName(const char* name);
};
