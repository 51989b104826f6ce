// Internal calls of KorvaEngine.LineRenderer and KorvaEngine.TrailRenderer (main thread only: no
// particle jobs touch them).
#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Particles/LineRenderer.h"
#include "Runtime/Particles/TrailRenderer.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// Two resolvers serve two component classes in one namespace. Each binding must use the one for
// its own class, since the template argument decides what the wrapper is taken to hold.
LineRenderer& Line(MonoObject* self) { return *ManagedWrapperToNativeOrThrow<LineRenderer>(self); }
TrailRenderer& Trail(MonoObject* self) { return *ManagedWrapperToNativeOrThrow<TrailRenderer>(self); }

void INTERNAL_CALL_SetWidth(MonoObject* self, float start, float end) { Line(self).SetWidth(start, end); }
void INTERNAL_CALL_SetColors(MonoObject* self, const ColorRGBAf* start, const ColorRGBAf* end)
{
    // Both colors arrive as pointers to the caller's values and are dereferenced here, so neither
    // may be null.
    Line(self).SetColors(*start, *end);
}
void INTERNAL_CALL_SetVertexCount(MonoObject* self, int count) { Line(self).SetVertexCount(count); }
void INTERNAL_CALL_SetPosition(MonoObject* self, int index, const Vector3f* position)
{
    Line(self).SetPosition(index, *position);
}
mono_bool get_useWorldSpace(MonoObject* self) { return Line(self).GetUseWorldSpace(); }
void set_useWorldSpace(MonoObject* self, mono_bool value) { Line(self).SetUseWorldSpace(value != 0); }

// Trail members carry bare names, as the line members above do. A line member with the same name
// and parameters would clash, and would need a prefix added by its macro.
float get_time(MonoObject* self) { return Trail(self).GetTime(); }
void set_time(MonoObject* self, float value) { Trail(self).SetTime(value); }
float get_startWidth(MonoObject* self) { return Trail(self).GetStartWidth(); }
void set_startWidth(MonoObject* self, float value) { Trail(self).SetStartWidth(value); }
float get_endWidth(MonoObject* self) { return Trail(self).GetEndWidth(); }
void set_endWidth(MonoObject* self, float value) { Trail(self).SetEndWidth(value); }
mono_bool get_autodestruct(MonoObject* self) { return Trail(self).GetAutodestruct(); }
void set_autodestruct(MonoObject* self, mono_bool value) { Trail(self).SetAutodestruct(value != 0); }
}

void RegisterLineTrailInternalCalls()
{
// The two macros differ in the class part of the managed name. An entry under the wrong one would
// still compile, but bind the function to the other class.
#define LINE_CALL(name) KORVA_ICALL("KorvaEngine.LineRenderer::" #name, name)
#define TRAIL_CALL(name) KORVA_ICALL("KorvaEngine.TrailRenderer::" #name, name)
    // The table is a local array, so registration has to be finished with its entries when it
    // returns; nothing may keep a pointer into it.
    const InternalCall calls[] = {
        LINE_CALL(INTERNAL_CALL_SetWidth), LINE_CALL(INTERNAL_CALL_SetColors), LINE_CALL(INTERNAL_CALL_SetVertexCount),
        LINE_CALL(INTERNAL_CALL_SetPosition), LINE_CALL(get_useWorldSpace), LINE_CALL(set_useWorldSpace),
        TRAIL_CALL(get_time), TRAIL_CALL(set_time), TRAIL_CALL(get_startWidth), TRAIL_CALL(set_startWidth),
        TRAIL_CALL(get_endWidth), TRAIL_CALL(set_endWidth), TRAIL_CALL(get_autodestruct), TRAIL_CALL(set_autodestruct),
    };
#undef LINE_CALL
#undef TRAIL_CALL
    RegisterInternalCalls(calls);
}
