// korva-player: the program entry. Takes the shell's options, hands the rest of the command line
// to the engine, and runs the application with KorvaAppController as its delegate.
#include <syslog.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/KorvaAppController.h"
#include "Classes/MotionSensors.h"
#include "Classes/Plugins/PluginEntryPoints.h"
#include "Platform/Shell/Application.h"
#include "Platform/Shell/FrameCapture.h"
#include "Platform/Shell/FrameStatistics.h"
#include "Platform/Shell/ShellOptions.h"
#include "Platform/Shell/SystemVersion.h"
#include "Platform/Shell/TouchScript.h"
#include "PlatformDependent/iPhonePlayer/DeviceInfo.h"
#include "PlatformDependent/iPhonePlayer/PlatformEntryPoints.h"
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Its address is what the registration line shows.
const char kManagedModulesMarker[] = "Managed";

// With nothing behind standard output the console lines would be lost: they go to the system
// log as well.
void SystemLogConsoleHook(int level, const char* format, va_list arguments)
{
    vsyslog(LOG_INFO, format, arguments);
}

// The managed code is compiled just in time and its assemblies are loaded at engine start, and
// plugins bind to the symbols the player exports: only the switches are left to set. The
// plugins' entry points are the player's own: their table keeps them in the program.
void RegisterManagedModules()
{
    SetGyroscopeSwitch(false);
    ReportMissingPluginEntryPoints();
    PlatformRegisterManagedModules();
}

// A scripted run whose input or output file is mistyped would pass without it: it ends here with
// an error status, as an unwritable screenshot ends it.
bool RunFilesUsable(const ShellOptions& options)
{
    std::string failure;
    if (!options.touchScriptPath.empty())
    {
        std::string text;
        if (!ReadStringFromFile(&text, options.touchScriptPath, kMaxTouchScriptLength, &failure))
        {
            ErrorString("Cannot read the touch script " + options.touchScriptPath + ": " + failure);
            return false;
        }
    }
    if (!options.audioWavPath.empty())
    {
        FILE* wav = std::fopen(options.audioWavPath.c_str(), "wb");
        if (wav == nullptr)
        {
            ErrorString("Cannot write the audio capture " + options.audioWavPath + ": " + std::strerror(errno));
            return false;
        }
        std::fclose(wav);
    }
    return true;
}

// The run's status once its last files (the frame, the frame statistics) are written.
int FinishRun(int status, const KorvaAppController& controller)
{
    if (status == 0 && controller.scriptFailed())
        return 1;
    ShellFrameCapture& capture = ShellFrameCapture::instance();
    if (status == 0 && capture.shotFailed())
        return 1;
    if (status == 0 && capture.isEnabled() && !capture.writeFile())
        return 1;
    ShellFrameStatistics& statistics = ShellFrameStatistics::instance();
    if (status == 0 && statistics.isEnabled() && !statistics.writeFile())
        return 1;
    if (!statistics.closeLog() && status == 0)
        return 1;
    return status;
}

// After the run everything it writes is written: the files above, and the engine's cleanup has
// closed the WAV and saved the preferences. What the way out through main's return has left is
// freeing: the shell's views and GL context (whose destruction waits for llvmpipe to draw the
// frames still queued), the driver's and LLVM's unloading and the static destructors, tens of
// milliseconds nothing needs. The engine runtime's own cleanups still run; the sanitized builds
// take the whole way out, so that the leak checks still see every object freed and the thread
// checker's exit status still reports the races it found.
void EndProcessAfterRun(int status)
{
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    ShutdownEngineRuntime();
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}
}

int main(int argc, char** argv)
{
    RecordSystemVersion(GetSystemVersion());
    ShellOptions options;
    std::string error;
    switch (ParseShellCommandLine(argc, argv, GetBundlePath(), options, error))
    {
    case ShellCommandLineResult::kHelp:
        fputs(GetShellUsage(), stdout);
        return 0;
    case ShellCommandLineResult::kError:
        fprintf(stderr, "korva-player: %s\n%s", error.c_str(), GetShellUsage());
        return 2;
    case ShellCommandLineResult::kRun:
        break;
    }

    putchar('\n');
    if (ftell(stdout) < 0)
        SetConsoleHook(SystemLogConsoleHook);

    std::vector<char*> engineArguments;
    for (std::string& argument : options.engineArguments)
        engineArguments.push_back(argument.data());
    engineArguments.push_back(nullptr);
    if (PlatformProcessCommandLine(int(engineArguments.size()) - 1, engineArguments.data()) != 1)
        return -1;

    RegisterManagedModules();
    ShellLog("-> registered mono modules %p\n", static_cast<const void*>(kManagedModulesMarker));

    // Bad lines are reported and leave their defaults.
    LoadShellSettings(options);
    ApplyLanguageToEnvironment(options);
    if (!RunFilesUsable(options))
        return 1;
    if (!options.screenshotPath.empty())
        ShellFrameCapture::instance().enable(options.screenshotPath);
    if (!options.frameStatsPath.empty())
        ShellFrameStatistics::instance().enable(options.frameStatsPath);
    if (!options.frameLogPath.empty() && !ShellFrameStatistics::instance().enableLog(options.frameLogPath))
        return 1;
    ShellApplication application(options);
    if (!application.isReady())
        return 1;
    KorvaAppController controller;
    const int status = FinishRun(application.run(controller), controller);
    EndProcessAfterRun(status);
    return status;
}
