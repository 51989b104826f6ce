#pragma once
// Internal calls that only the managed test host has:
// - KorvaEngine.Tests.NativeLayout::SizeOf / OffsetOf: the native size of a shared record and the
//   offset of one of its fields, by the managed names; -1 for names not in the table.
// - KorvaEngine.Tests.PreferencesStore::UseFile: points the preferences store at a file (""
//   for the default) and reloads it, as a restart of the player would.
// - KorvaEngine.Tests.CrashReportFolder::Use: the folder the crash reports are read from.
void RegisterTestHostInternalCalls();
