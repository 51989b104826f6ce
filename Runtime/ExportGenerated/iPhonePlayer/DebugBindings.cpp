// Internal calls of KorvaEngine.Debug and KorvaEngine.KorvaLogWriter, and the stack traces of
// script log entries.
#include <string>

#include <mono/metadata/loader.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Marks the entries scripts write through Debug; they get the script's stack trace.
constexpr int kScriptLogEntry = 0x4000;
// Every script log entry names this file and line, not the script's location.
constexpr char kDebugBindingsFile[] = "Runtime/ExportGenerated/iPhonePlayer-armv7/KorvaEngineDebug";
constexpr int kDebugBindingsLine = 54;

// Adds the script marker to a bit chosen by level, so that ScriptLogPreprocess recognises the
// entry. Level 0 gives 0x4000 | 0x400 = 0x4400.
int ScriptLogMode(int level)
{
    switch (level)
    {
        case 0: return kScriptLogEntry | 0x400;
        case 1: return kScriptLogEntry | kLogWarning;
        // Every level other than 0 and 1, negative ones included, ends here and gives 0x4100.
        default: return kScriptLogEntry | 0x100;
    }
}

// Fills in the two stack traces of an entry by asking managed code for the current one. On each
// early return both strings stay as the caller passed them.
void ScriptLogPreprocess(const std::string&, std::string& scriptStackTrace, std::string& consoleStackTrace, int,
                         std::string&, int&, int mode, int)
{
    // The marker is tested first, so other entries cost only a bit test. The thread must be
    // attached because managed code is invoked below, which Mono does not allow on an unattached
    // thread.
    if ((mode & kScriptLogEntry) == 0 || !IsThreadAttachedToScriptingRuntime())
        return;
    // An entry may be logged while no scripting manager exists, so a missing manager or method
    // just means no trace.
    ScriptingManager* manager = GetScriptingManagerIfExists();
    ScriptingMethod* extract = manager != nullptr ? manager->GetCommonClasses().extractStackTrace : nullptr;
    if (extract == nullptr)
        return;
    MonoObject* raised = nullptr;
    // The null instance and null arguments suit a static method without parameters. Passing raised
    // makes Mono hand back an exception there instead of letting it escape into the logging code.
    MonoObject* trace = mono_runtime_invoke(extract->monoMethod, nullptr, nullptr, &raised);
    if (raised != nullptr)
        return;
    scriptStackTrace = ManagedStringToUtf8(reinterpret_cast<MonoString*>(trace));
    consoleStackTrace = scriptStackTrace;
}

// Does nothing, but stays in the table because Mono raises a missing-method exception when a
// script calls an internal call that it cannot resolve. The other empty functions are registered
// for the same reason.
void Debug_CUSTOM_INTERNAL_CALL_DrawLine(const Vector3f*, const Vector3f*, const ColorRGBAf*, float, mono_bool)
{
}

void Debug_CUSTOM_Break()
{
}

void Debug_CUSTOM_DebugBreak()
{
}

void Debug_CUSTOM_Internal_Log(int level, MonoString* message, MonoObject* context)
{
    // The named string keeps the pointer from c_str() valid for the whole LogMessage call.
    const std::string text = ManagedStringArgToStdString(message);
    LogMessage(text.c_str(), 0, kDebugBindingsFile, kDebugBindingsLine, ScriptLogMode(level),
               GetManagedObjectInstanceID(context), 0);
}

void Debug_CUSTOM_Internal_LogException(MonoObject* exception, MonoObject* context)
{
    // No mode from ScriptLogMode is passed here, unlike in the plain log call.
    LogManagedException(exception, GetManagedObjectInstanceID(context), "");
}

void Debug_CUSTOM_ClearDeveloperConsole()
{
}

mono_bool Debug_Get_Custom_PropDeveloperConsoleVisible()
{
    // Stays false even after a script sets the property, since the setter discards its value.
    return 0;
}

void Debug_Set_Custom_PropDeveloperConsoleVisible(mono_bool)
{
}

mono_bool Debug_Get_Custom_PropIsDebugBuild()
{
    // While the build settings do not exist, the answer is false, as for a release build.
    const BuildSettings* settings = GetBuildSettingsIfExists();
    return settings != nullptr && settings->isDebugBuild ? 1 : 0;
}

void Debug_CUSTOM_OpenConsoleFile()
{
    ErrorString("Opening Console File is not supported on this platform.");
}

void KorvaLogWriter_CUSTOM_WriteStringToKorvaLog(MonoString* text)
{
    // A null string writes nothing and is never converted.
    if (text == nullptr)
        return;
    // The text is an argument and not the format, so a percent sign in it, as in "50%d", prints
    // literally. No line break is added here.
    ConsolePrintf("%s", ManagedStringToUtf8(text).c_str());
}


// The unnamed namespace keeps this table private, so another bindings source can use the same name
// for its own.
const InternalCall kInternalCalls[] = {
    KORVA_ICALL("KorvaEngine.Debug::INTERNAL_CALL_DrawLine", Debug_CUSTOM_INTERNAL_CALL_DrawLine),
    KORVA_ICALL("KorvaEngine.Debug::Break", Debug_CUSTOM_Break),
    KORVA_ICALL("KorvaEngine.Debug::DebugBreak", Debug_CUSTOM_DebugBreak),
    KORVA_ICALL("KorvaEngine.Debug::Internal_Log", Debug_CUSTOM_Internal_Log),
    KORVA_ICALL("KorvaEngine.Debug::Internal_LogException", Debug_CUSTOM_Internal_LogException),
    KORVA_ICALL("KorvaEngine.Debug::ClearDeveloperConsole", Debug_CUSTOM_ClearDeveloperConsole),
    KORVA_ICALL("KorvaEngine.Debug::get_developerConsoleVisible", Debug_Get_Custom_PropDeveloperConsoleVisible),
    KORVA_ICALL("KorvaEngine.Debug::set_developerConsoleVisible", Debug_Set_Custom_PropDeveloperConsoleVisible),
    KORVA_ICALL("KorvaEngine.Debug::get_isDebugBuild", Debug_Get_Custom_PropIsDebugBuild),
    KORVA_ICALL("KorvaEngine.Debug::OpenConsoleFile", Debug_CUSTOM_OpenConsoleFile),
    KORVA_ICALL("KorvaEngine.KorvaLogWriter::WriteStringToKorvaLog", KorvaLogWriter_CUSTOM_WriteStringToKorvaLog),
};
}

void RegisterDebugInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
    // Registration runs when the scripting runtime starts: from then on script log entries
    // carry the script's stack trace.
    SetLogPreprocessHook(&ScriptLogPreprocess);
}
