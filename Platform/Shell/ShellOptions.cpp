#include "Platform/Shell/ShellOptions.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The whole text must be the number: "12x" and "" are refused.
template <typename T>
bool ParseNumber(std::string_view text, T& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool ApplySetting(std::string_view key, std::string_view value, ShellOptions& options)
{
    if (key == "screenWidth" || key == "screenHeight")
    {
        int points = 0;
        if (!ParseNumber(value, points) || points < 1 || points > 4096)
            return false;
        (key == "screenWidth" ? options.screenWidth : options.screenHeight) = points;
        return true;
    }
    if (key == "screenScale")
    {
        float scale = 0.0f;
        if (!ParseNumber(value, scale) || !(scale >= 1.0f && scale <= 4.0f))
            return false;
        options.screenScale = scale;
        return true;
    }
    if (key == "deviceModel" || key == "language")
    {
        // One word: the engine matches these by prefix.
        if (value.empty() || value.find_first_of(" \t") != std::string_view::npos)
            return false;
        (key == "deviceModel" ? options.deviceModel : options.language) = std::string(value);
        return true;
    }
    WarningString(FormatString("%s: unknown key '%.*s' ignored", kShellSettingsFileName, int(key.size()),
                               key.data()));
    return true;
}
}

const char* GetShellUsage()
{
    return "usage: korva-player [--data DIR] [--frames N] [--window] [--screenshot FILE] [--touches FILE] [--help]\n"
           "  --data DIR         the data folder (default: \"Data\" beside the program)\n"
           "  --frames N         end the run after N frames\n"
           "  --window           draw into an X11 window instead of headless\n"
           "  --screenshot FILE  write the last frame as PNG at exit\n"
           "  --touches FILE     replay touches and accelerometer samples from a touch script\n"
           "  --help             show this text\n"
           "Other arguments (the engine's flags, such as -batchmode) go to the engine.\n";
}

ShellCommandLineResult ParseShellCommandLine(int argc, const char* const* argv, const std::string& bundlePath,
                                             ShellOptions& options, std::string& error)
{
    options.bundlePath = bundlePath;
    options.engineArguments.assign(1, argc > 0 ? argv[0] : "korva-player");
    std::string dataPath = JoinPath(bundlePath, "Data");
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view argument = argv[i];
        if (!BeginsWith(argument, "--"))
        {
            options.engineArguments.emplace_back(argument);
            continue;
        }
        if (argument == "--help")
            return ShellCommandLineResult::kHelp;
        if (argument == "--window")
        {
            options.window = true;
            continue;
        }
        const bool takesValue = argument == "--data" || argument == "--frames" || argument == "--screenshot" ||
                                argument == "--touches";
        if (!takesValue)
        {
            error = FormatString("unknown option %s", argv[i]);
            return ShellCommandLineResult::kError;
        }
        if (i + 1 >= argc || argv[i + 1][0] == '\0')
        {
            error = FormatString("%s needs a value", argv[i]);
            return ShellCommandLineResult::kError;
        }
        const char* value = argv[++i];
        if (argument == "--data")
            dataPath = value;
        else if (argument == "--screenshot")
            options.screenshotPath = value;
        else if (argument == "--touches")
            options.touchScriptPath = value;
        else if (!ParseNumber(std::string_view(value), options.frames) || options.frames < 1)
        {
            error = FormatString("--frames takes a whole number of at least 1, not '%s'", value);
            return ShellCommandLineResult::kError;
        }
    }
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(dataPath, failure);
    options.dataPath = failure ? dataPath : absolute.lexically_normal().string();
    return ShellCommandLineResult::kRun;
}

bool ApplyShellSettings(const std::string& text, ShellOptions& options)
{
    bool allApplied = true;
    int lineNumber = 0;
    for (size_t lineStart = 0; lineStart < text.size();)
    {
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line = Trim(std::string_view(text).substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        const size_t equals = line.find('=');
        const std::string_view key = equals == std::string_view::npos ? line : Trim(line.substr(0, equals));
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : Trim(line.substr(equals + 1));
        if (equals == std::string_view::npos || !ApplySetting(key, value, options))
        {
            ErrorString(FormatString("%s:%d: '%.*s' is not a valid setting; the default is kept",
                                     kShellSettingsFileName, lineNumber, int(line.size()), line.data()));
            allApplied = false;
        }
    }
    return allApplied;
}

bool LoadShellSettings(ShellOptions& options)
{
    const std::string path = JoinPath(options.dataPath, kShellSettingsFileName);
    if (!FileExists(path))
        return true;
    std::string text;
    if (!ReadStringFromFile(&text, path))
    {
        ErrorString(FormatString("Could not read %s", path.c_str()));
        return false;
    }
    return ApplyShellSettings(text, options);
}
