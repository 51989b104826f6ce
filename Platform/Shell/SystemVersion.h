#pragma once
// The system-version answers of the device build: whether the system's version is at least 5.0,
// 6.0 and 7.0. The program entry records them once, before anything reads them; until then
// (in tests that run no program entry) every version-dependent path takes its newest branch.
#include <string_view>

bool SystemVersionAtLeast5();
bool SystemVersionAtLeast6();
bool SystemVersionAtLeast7();
// Compares the system's version text with each literal by number ("10.0" counts as at least
// "7.0").
void RecordSystemVersion(std::string_view version);
