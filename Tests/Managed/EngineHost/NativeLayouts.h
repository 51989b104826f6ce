#pragma once
// Registers KorvaEngine.Tests.NativeLayout's internal calls: the native size of a shared record
// and the offset of one of its fields by the managed names, -1 for names not in the table.
void RegisterNativeLayoutInternalCalls();
