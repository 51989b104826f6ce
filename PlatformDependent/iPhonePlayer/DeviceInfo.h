#pragma once
// Device information: from the host where it has a counterpart (processors, memory, system
// name and version, device name, language from $LANG, the monotonic clock) and otherwise from
// the shell's settings (hardware model, preferred language, screen scale).
#include <string>

// The shell's settings; call before the first query. Empty strings keep the host's answer.
// A model is required for the generation; without one it is "" (generation 0).
void ConfigureDeviceInfo(const std::string& hardwareModel, const std::string& preferredLanguage, float screenScale);

// Language code of a preferred-language entry ("pt-BR" gives 28); 40 when none matches.
int LanguageCodeFromPreferredLanguage(const std::string& language);
// Generation code of a hardware model ("iPhone4,1" gives 11); 0 for an unknown family.
int DeviceGenerationFromModel(const std::string& model);
// 160, or 130 / 167 for iPad models, times the screen scale.
float ScreenDPIForModel(const std::string& model, int generation, float screenScale);

// Computed once per process.
int GetSystemLanguage();
const std::string& GetHardwareModel();
bool IsIPhoneModel();
int GetDeviceGeneration();
float ComputeScreenDPI();
int GetProcessorCount();
int GetPhysicalMemoryMB();
const std::string& GetDeviceName();
const std::string& GetSystemName();
const std::string& GetSystemVersion();
// "<system name> <system version>".
std::string GetOperatingSystem();
// The machine architecture, or "UNKNOWN".
std::string GetProcessorType();
// Seconds since the first call.
double GetTimeSinceStartup();

bool GetScreenCanDarken();
void SetScreenCanDarken(bool canDarken);

// The engine's own clipboard.
std::string GetCopyBuffer();
void SetCopyBuffer(const std::string& text);
