// Internal calls of KorvaEngine.Application: levels, folders, platform facts, quitting, frame
// rate, background loading and the scripts' log handler.
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>

#include "PlatformDependent/iPhonePlayer/DeviceInfo.h"
#include "Runtime/ExportGenerated/iPhonePlayer/AsyncOperationBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/Screenshot.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
constexpr const char kEngineVersion[] = "4.2.1f4";
constexpr int kPlatformCode = 8;

void Application_CUSTOM_Quit()
{
    GetInputManager().QuitApplication();
}

void Application_CUSTOM_CancelQuit()
{
    GetInputManager().CancelQuitApplication();
}

void Application_CUSTOM_CommitSuicide(int mode)
{
    switch (mode)
    {
    case 0:
        // As a crash would: no clean-up at all.
        std::raise(SIGKILL);
        break;
    case 1:
        LogMessage("Intentionally caused fatal error", 0, "", __LINE__, kLogMemoryError, 0, 0);
        break;
    case 2:
        std::abort();
    default:
        break;
    }
}

int Application_Get_Custom_PropLoadedLevel()
{
    return GetLoadedLevel();
}

MonoString* Application_Get_Custom_PropLoadedLevelName()
{
    return CreateManagedStringFromStd(GetLoadedLevelName());
}

MonoObject* Application_CUSTOM_LoadLevelAsync(MonoString* monoLevelName, int index, mono_bool additive,
                                              mono_bool mustCompleteNextFrame)
{
    std::string name = monoLevelName != nullptr ? ManagedStringToUtf8(monoLevelName) : std::string();
    std::string dataFile;
    std::string sharedAssetsFile;
    int foundIndex = -1;
    if (!GetLevelFileNames(name, index, dataFile, sharedAssetsFile, foundIndex))
        return nullptr;
    PreloadLevelOperation* operation = QueueLevelLoadOperation(
        dataFile, sharedAssetsFile, foundIndex,
        additive ? PreloadLevelOperation::kLoadLevelAdditive : PreloadLevelOperation::kLoadLevel, mustCompleteNextFrame != 0);
    return CreateManagedAsyncOperation(operation);
}

mono_bool Application_Get_Custom_PropIsLoadingLevel()
{
    return IsLoadingLevel() ? 1 : 0;
}

int Application_Get_Custom_PropLevelCount()
{
    return GetLevelCount();
}

float Application_CUSTOM_GetStreamProgressForLevelByName(MonoString*)
{
    // Every level of this player is on the device.
    return 1.0f;
}

float Application_CUSTOM_GetStreamProgressForLevel(int levelIndex)
{
    return levelIndex >= 0 && levelIndex < GetLevelCount() ? 1.0f : 0.0f;
}

int Application_Get_Custom_PropStreamedBytes()
{
    return 0;
}

mono_bool Application_CUSTOM_CanStreamedLevelBeLoadedByName(MonoString* levelName)
{
    const std::string name = ManagedStringToUtf8(levelName);
    BuildSettings* buildSettings = GetBuildSettingsIfExists();
    if (buildSettings != nullptr && buildSettings->FindLevelIndexByName(name) != -1)
        return 1;
    return IsBundleLevelLoaded(name) ? 1 : 0;
}

mono_bool Application_CUSTOM_CanStreamedLevelBeLoaded(int levelIndex)
{
    return levelIndex >= 0 && levelIndex < GetLevelCount() ? 1 : 0;
}

mono_bool Application_Get_Custom_PropIsPlaying()
{
    return 1;
}

mono_bool Application_Get_Custom_PropFalse()
{
    return 0;
}

int Application_Get_Custom_PropPlatform()
{
    return kPlatformCode;
}

void Application_CUSTOM_CaptureScreenshot(MonoString* fileName, int superSize)
{
    RequestScreenshot(ManagedStringToUtf8(fileName), superSize);
}

mono_bool Application_Get_Custom_PropRunInBackground()
{
    return GetRunInBackground() ? 1 : 0;
}

void Application_Set_Custom_PropRunInBackground(mono_bool runInBackground)
{
    SetRunInBackground(runInBackground != 0);
}

void Application_CUSTOM_DontDestroyOnLoad(MonoObject* target)
{
    if (Object* object = ManagedWrapperToNative<Object>(target))
        MarkDontDestroyOnLoad(object);
}

MonoString* Application_Get_Custom_PropDataPath()
{
    return CreateManagedStringFromStd(GetDataFolder());
}

MonoString* Application_Get_Custom_PropStreamingAssetsPath()
{
    return CreateManagedStringFromStd(GetStreamingAssetsFolder());
}

MonoString* Application_Get_Custom_PropPersistentDataPath()
{
    return CreateManagedStringFromStd(GetPersistentDataFolder());
}

MonoString* Application_Get_Custom_PropTemporaryCachePath()
{
    return CreateManagedStringFromStd(GetTemporaryCacheFolder());
}

// The web player's page values, the host URL of web security: empty on the device.
MonoString* Application_Get_Custom_PropEmptyString()
{
    return CreateManagedString("");
}

void Application_CUSTOM_Internal_ExternalCall(MonoString* script)
{
    LogString(FormatString("External Call: %s", ManagedStringToUtf8(script).c_str()));
}

MonoString* Application_Get_Custom_PropKorvaVersion()
{
    return CreateManagedString(kEngineVersion);
}

int Application_CUSTOM_GetBuildKorvaVersion()
{
    BuildSettings* buildSettings = GetBuildSettingsIfExists();
    return buildSettings != nullptr ? static_cast<int>(buildSettings->GetVersionNumber()) : 0;
}

int Application_CUSTOM_GetNumericKorvaVersion(MonoString* version)
{
    return static_cast<int>(VersionStringToNumber(ManagedStringToUtf8(version)));
}

int Application_Get_Custom_PropTargetFrameRate()
{
    return GetTargetFrameRate();
}

void Application_Set_Custom_PropTargetFrameRate(int frameRate)
{
    SetTargetFrameRate(frameRate);
}

int Application_Get_Custom_PropSystemLanguage()
{
    return GetSystemLanguage();
}

int Application_Get_Custom_PropBackgroundLoadingPriority()
{
    return GetPreloadManager().GetThreadPriority();
}

void Application_Set_Custom_PropBackgroundLoadingPriority(int priority)
{
    GetPreloadManager().SetThreadPriority(priority);
}

int Application_Get_Custom_PropInternetReachability()
{
    return GetInternetReachability();
}

// KorvaEngine.Application.CallLogCallback, found when a handler is registered.
std::atomic<MonoMethod*> gCallLogCallback{nullptr};
// A handler that throws is reported once: its exception cannot go through the log, which is
// still writing the entry the handler was called for.
std::atomic<bool> gHandlerExceptionReported{false};

void LogCallbackDispatch(const char* message, const char* stackTrace, int logType)
{
    MonoMethod* method = gCallLogCallback.load(std::memory_order_acquire);
    if (method == nullptr || GetScriptingManagerIfExists() == nullptr || mono_domain_get() == nullptr ||
        mono_thread_current() == nullptr)
        return;
    MonoString* text = CreateManagedString(message);
    // Handlers get a stack trace with exceptions only.
    MonoString* trace = CreateManagedString(logType == kLogTypeException ? stackTrace : "");
    void* arguments[] = {text, trace, &logType};
    MonoObject* raised = nullptr;
    mono_runtime_invoke(method, nullptr, arguments, &raised);
    if (raised == nullptr || gHandlerExceptionReported.exchange(true))
        return;
    MonoObject* nested = nullptr;
    MonoString* description = mono_object_to_string(raised, &nested);
    const std::string described = description != nullptr && nested == nullptr ? ManagedStringToUtf8(description)
                                                                               : std::string("(no description)");
    ConsolePrintf("The log handler threw an exception (later ones are not reported):\n%s\n", described.c_str());
}

void Application_CUSTOM_SetLogCallbackDefined(mono_bool defined, mono_bool threaded)
{
    if (defined == 0)
    {
        SetScriptingLogCallback(nullptr, false);
        return;
    }
    MonoMethod* method = FindMethodInEngineNamespaces("Application", "CallLogCallback");
    if (method == nullptr)
    {
        ErrorString("The scripting runtime has no KorvaEngine.Application.CallLogCallback method");
        return;
    }
    gCallLogCallback.store(method, std::memory_order_release);
    gHandlerExceptionReported.store(false);
    SetScriptingLogCallback(&LogCallbackDispatch, threaded != 0);
}
}

void RegisterApplicationInternalCalls()
{
    static const InternalCall calls[] = {
        KORVA_ICALL("KorvaEngine.Application::Quit", Application_CUSTOM_Quit),
        KORVA_ICALL("KorvaEngine.Application::CancelQuit", Application_CUSTOM_CancelQuit),
        KORVA_ICALL("KorvaEngine.Application::CommitSuicide", Application_CUSTOM_CommitSuicide),
        KORVA_ICALL("KorvaEngine.Application::get_loadedLevel", Application_Get_Custom_PropLoadedLevel),
        KORVA_ICALL("KorvaEngine.Application::get_loadedLevelName", Application_Get_Custom_PropLoadedLevelName),
        KORVA_ICALL("KorvaEngine.Application::LoadLevelAsync", Application_CUSTOM_LoadLevelAsync),
        KORVA_ICALL("KorvaEngine.Application::get_isLoadingLevel", Application_Get_Custom_PropIsLoadingLevel),
        KORVA_ICALL("KorvaEngine.Application::get_levelCount", Application_Get_Custom_PropLevelCount),
        KORVA_ICALL("KorvaEngine.Application::GetStreamProgressForLevelByName",
                    Application_CUSTOM_GetStreamProgressForLevelByName),
        KORVA_ICALL("KorvaEngine.Application::GetStreamProgressForLevel", Application_CUSTOM_GetStreamProgressForLevel),
        KORVA_ICALL("KorvaEngine.Application::get_streamedBytes", Application_Get_Custom_PropStreamedBytes),
        KORVA_ICALL("KorvaEngine.Application::CanStreamedLevelBeLoadedByName",
                    Application_CUSTOM_CanStreamedLevelBeLoadedByName),
        KORVA_ICALL("KorvaEngine.Application::CanStreamedLevelBeLoaded", Application_CUSTOM_CanStreamedLevelBeLoaded),
        KORVA_ICALL("KorvaEngine.Application::get_isPlaying", Application_Get_Custom_PropIsPlaying),
        KORVA_ICALL("KorvaEngine.Application::get_isEditor", Application_Get_Custom_PropFalse),
        KORVA_ICALL("KorvaEngine.Application::get_isWebPlayer", Application_Get_Custom_PropFalse),
        KORVA_ICALL("KorvaEngine.Application::get_webSecurityEnabled", Application_Get_Custom_PropFalse),
        KORVA_ICALL("KorvaEngine.Application::get_platform", Application_Get_Custom_PropPlatform),
        KORVA_ICALL("KorvaEngine.Application::CaptureScreenshot", Application_CUSTOM_CaptureScreenshot),
        KORVA_ICALL("KorvaEngine.Application::get_runInBackground", Application_Get_Custom_PropRunInBackground),
        KORVA_ICALL("KorvaEngine.Application::set_runInBackground", Application_Set_Custom_PropRunInBackground),
        KORVA_ICALL("KorvaEngine.Application::DontDestroyOnLoad", Application_CUSTOM_DontDestroyOnLoad),
        KORVA_ICALL("KorvaEngine.Application::get_dataPath", Application_Get_Custom_PropDataPath),
        KORVA_ICALL("KorvaEngine.Application::get_streamingAssetsPath", Application_Get_Custom_PropStreamingAssetsPath),
        KORVA_ICALL("KorvaEngine.Application::get_persistentDataPath", Application_Get_Custom_PropPersistentDataPath),
        KORVA_ICALL("KorvaEngine.Application::get_temporaryCachePath", Application_Get_Custom_PropTemporaryCachePath),
        KORVA_ICALL("KorvaEngine.Application::get_srcValue", Application_Get_Custom_PropEmptyString),
        KORVA_ICALL("KorvaEngine.Application::get_absoluteURL", Application_Get_Custom_PropEmptyString),
        KORVA_ICALL("KorvaEngine.Application::get_webSecurityHostUrl", Application_Get_Custom_PropEmptyString),
        KORVA_ICALL("KorvaEngine.Application::Internal_ExternalCall", Application_CUSTOM_Internal_ExternalCall),
        KORVA_ICALL("KorvaEngine.Application::get_korvaVersion", Application_Get_Custom_PropKorvaVersion),
        KORVA_ICALL("KorvaEngine.Application::GetBuildKorvaVersion", Application_CUSTOM_GetBuildKorvaVersion),
        KORVA_ICALL("KorvaEngine.Application::GetNumericKorvaVersion", Application_CUSTOM_GetNumericKorvaVersion),
        KORVA_ICALL("KorvaEngine.Application::get_targetFrameRate", Application_Get_Custom_PropTargetFrameRate),
        KORVA_ICALL("KorvaEngine.Application::set_targetFrameRate", Application_Set_Custom_PropTargetFrameRate),
        KORVA_ICALL("KorvaEngine.Application::get_systemLanguage", Application_Get_Custom_PropSystemLanguage),
        KORVA_ICALL("KorvaEngine.Application::get_backgroundLoadingPriority",
                    Application_Get_Custom_PropBackgroundLoadingPriority),
        KORVA_ICALL("KorvaEngine.Application::set_backgroundLoadingPriority",
                    Application_Set_Custom_PropBackgroundLoadingPriority),
        KORVA_ICALL("KorvaEngine.Application::get_internetReachability", Application_Get_Custom_PropInternetReachability),
        KORVA_ICALL("KorvaEngine.Application::SetLogCallbackDefined", Application_CUSTOM_SetLogCallbackDefined),
    };
    RegisterInternalCalls(calls);
}
