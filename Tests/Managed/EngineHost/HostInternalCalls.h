#pragma once
// Internal calls that only the managed test host has:
// - KorvaEngine.Tests.NativeLayout::SizeOf / OffsetOf: the native size of a shared record and the
//   offset of one of its fields, by the managed names; -1 for names not in the table.
// - KorvaEngine.Tests.PreferencesStore::UseFile: points the preferences store at a file (""
//   for the default) and reloads it, as a restart of the player would.
// - KorvaEngine.Tests.CrashReportFolder::Use: the folder the crash reports are read from.
// - KorvaEngine.Tests.GraphicsHost: a headless Mesa device of a 960 x 640 screen (Start, made once
//   and kept), one pass of the player loop (RunFrame), the device's non-power-of-two render
//   texture support switched off and on, GL's own read of the current target, the orientation the
//   shell reports, a mesh's script access, a shader listed in the script mapper, a property
//   block's values and names, the global sheet's texture of a name, a font's glyph-table start, glGetIntegerv, fresh render and quality
//   settings, the pending resolution request, the device's fog, projection and viewport, the scene's
//   queued draws dropped, an empty compute shader.
// - KorvaEngine.Tests.ConsoleCapture::Begin / End: what reached the console in between.
// - KorvaEngine.Tests.CursorState::Current: the cursor manager's current texture and hotspot.
// - KorvaEngine.Tests.InternalCalls::Unresolved: the engine assembly's internal calls that have no
//   native function.
void RegisterTestHostInternalCalls();
