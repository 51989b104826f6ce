#pragma once
// The emulated mouse of a device without one: held touches press mouse buttons 0 to 2, the
// average of the frame's touches moves the pointer, and the GUI receives mouse events.

enum EmulatedMouseEventType
{
    kEmulatedMouseDown = 0,
    kEmulatedMouseUp = 1,
    kEmulatedMouseMove = 2,
    kEmulatedMouseDrag = 3,
};

// What the GUI's event queue receives; the position has its origin at the top-left corner.
struct EmulatedMouseEvent
{
    int type;
    float position[2];
    float delta[2];
    int button;
    float pressure;
    int clickCount;
};

// The immediate-mode GUI installs its queue here; without one the events are dropped.
using EmulatedMouseEventSink = void (*)(const EmulatedMouseEvent& event);
void SetEmulatedMouseEventSink(EmulatedMouseEventSink sink);

// Forgets the buttons and pointer of an earlier run (the engine's start); the sink stays.
void ResetMouseEmulation();

// Once per frame, right after the touch slots were updated. Needs the input manager in its slot.
void EmulateMouseFromTouches();
