/*
 * Fills one ShellOptions from the command line and then from the settings file in the data folder.
 * The command line has to be parsed first, because it sets the data path from which
 * LoadShellSettings builds the file's path. ApplyShellSettings cuts the text into lines and hands
 * each key and value to ApplySetting, which checks a value before storing it. A wrong option ends
 * the parse with an error text, while a refused setting is logged and the remaining lines still
 * apply. The language left in the options can then be turned into the process's locale.
 */
#include "Platform/Shell/ShellOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>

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
    // from_chars skips no leading blanks and takes no plus sign, so " 5" and "+5" are refused as
    // well.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Relative paths on the command line mean the current folder, whatever folder the engine works in later.
std::string AbsolutePath(const std::string& path)
{
    std::error_code failure;
    // The error-code form does not throw; on failure the path is used as given. Normalising works
    // on the text alone: in /home, "a/../b.png" becomes "/home/b.png" whether or not "a" exists.
    const std::filesystem::path absolute = std::filesystem::absolute(path, failure);
    return failure ? path : absolute.lexically_normal().string();
}

std::string_view Trim(std::string_view text)
{
    // The carriage return is in the set so that lines ending in CR LF read like the others.
    const size_t first = text.find_first_not_of(" \t\r");
    // A blank text has to leave here, since substr with npos as its start would throw.
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Eight, four, four, four and twelve hexadecimal digits with dashes between.
bool IsUuid(std::string_view text)
{
    // 32 digits and 4 dashes make 36, so each index the loop tests below exists.
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters where char is signed: isxdigit is undefined for negative values other
        // than EOF.
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// Returns false for a refused value and leaves the options untouched. An unknown key gives a
// warning and returns true, so it does not count as a failed setting.
bool ApplySetting(std::string_view key, std::string_view value, ShellOptions& options)
{
    if (key == "screenWidth" || key == "screenHeight")
    {
        int points = 0;
        // Parsed into a local first, so "4097" or "12x" leaves the stored size alone.
        if (!ParseNumber(value, points) || points < 1 || points > 4096)
            return false;
        (key == "screenWidth" ? options.screenWidth : options.screenHeight) = points;
        return true;
    }
    if (key == "screenScale")
    {
        float scale = 0.0f;
        // The range test is negated as a whole because from_chars accepts "nan": NaN fails both
        // comparisons and is refused, while a test for below 1 or above 4 would let it through.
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
    if (key == "advertisingIdentifier")
    {
        if (!IsUuid(value))
            return false;
        options.advertisingIdentifier = std::string(value);
        return true;
    }
    if (key == "advertisingTracking")
    {
        if (value != "on" && value != "off")
            return false;
        options.advertisingTracking = value == "on";
        return true;
    }
    if (key == "frameRate")
    {
        int rate = 0;
        if (!ParseNumber(value, rate) || rate < 1 || rate > 1000)
            return false;
        options.frameRate = rate;
        return true;
    }
    if (key == "webTimeLimit")
    {
        int seconds = 0;
        if (!ParseNumber(value, seconds) || seconds < 1 || seconds > 86400)
            return false;
        options.webLimits.timeLimitSeconds = seconds;
        return true;
    }
    if (key == "webBodyLimit")
    {
        int mebibytes = 0;
        if (!ParseNumber(value, mebibytes) || mebibytes < 1 || mebibytes > 1024)
            return false;
        // Mebibytes to bytes: 1 gives 1048576, and the largest value, 1024, gives 1073741824.
        options.webLimits.bodyLimitBytes = static_cast<uint64_t>(mebibytes) << 20;
        return true;
    }
    if (key == "UISupportedInterfaceOrientations")
    {
        static const char* const kNames[] = {"UIInterfaceOrientationPortrait", "UIInterfaceOrientationPortraitUpsideDown",
                                             "UIInterfaceOrientationLandscapeRight",
                                             "UIInterfaceOrientationLandscapeLeft"};
        std::vector<std::string> names;
        for (size_t start = 0; start < value.size();)
        {
            // For "A, B" the first name ends at index 1, the blank at index 2 gives an empty name
            // that is skipped, and B starts at index 3. With no separator left, the minimum ends
            // the name at the end of the value.
            const size_t end = std::min(value.find_first_of(" \t,", start), value.size());
            const std::string_view name = value.substr(start, end - start);
            start = end + 1;
            if (name.empty())
                continue;
            // One unknown name refuses the whole list. The names are gathered aside, so the stored
            // list is then still the earlier one.
            if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames))
                return false;
            names.emplace_back(name);
        }
        // A value made of separators alone gets this far without a name; refusing it keeps an
        // empty list from replacing the stored one.
        if (names.empty())
            return false;
        options.supportedOrientations = std::move(names);
        return true;
    }
    if (key == "Korva_LoadingActivityIndicatorStyle")
    {
        if (value.empty())
            return false;
        options.loadingActivityIndicatorStyle = std::string(value);
        return true;
    }
    // The key is a view into the line with no terminator of its own, so its length is passed with
    // it.
    WarningString(FormatString("%s: unknown key '%.*s' ignored", kShellSettingsFileName, int(key.size()),
                               key.data()));
    return true;
}
}

const char* GetShellUsage()
{
    return "usage: korva-player [--data DIR] [--frames N] [--window] [--screenshot FILE] [--touches FILE] [--wait-limit S] [--audio-wav FILE] [--frame-stats FILE] [--frame-log FILE] [--help | -h]\n"
           "Options take their value as the next argument or after '=' (--frames=2).\n"
           "  --data DIR         the data folder (default: \"Data\" beside the program)\n"
           "  --frames N         end the run after N frames\n"
           "  --window           draw into an X11 window instead of headless\n"
           "  --screenshot FILE  write the last frame as PNG at exit\n"
           "  --touches FILE     replay touches and accelerometer samples from a touch script\n"
           "  --wait-limit S     fail the run when a touch script's wait holds over S seconds of the player's\n"
           "                     clock (the stepped one under frameRate; default 60)\n"
           "  --audio-wav FILE   write the audio mix to a 16-bit WAV file as it is made\n"
           "  --frame-stats FILE write the engine's frame totals, summed over the run, at exit\n"
           "  --frame-log FILE   write each frame's record as a line as it comes\n"
           "  --help, -h         show this text\n"
           "Other arguments (the engine's flags, such as -batchmode) go to the engine.\n";
}

// The error text is set only with kError. After kHelp or kError the options may be partly filled,
// and the data path has not been assigned; only kRun means they are complete.
ShellCommandLineResult ParseShellCommandLine(int argc, const char* const* argv, const std::string& bundlePath,
                                             ShellOptions& options, std::string& error)
{
    options.bundlePath = bundlePath;
    // The engine's list starts with a program name even when argv is empty, so its real arguments
    // begin at index 1.
    options.engineArguments.assign(1, argc > 0 ? argv[0] : "korva-player");
    std::string dataPath = JoinPath(bundlePath, "Data");
    for (int i = 1; i < argc; ++i)
    {
        std::string_view argument = argv[i];
        if (argument == "-h")
            return ShellCommandLineResult::kHelp;
        // Bare words and single-dash flags go to the engine in their order. Arguments that start
        // with two dashes belong to the player, and an unknown one is an error.
        if (!BeginsWith(argument, "--"))
        {
            options.engineArguments.emplace_back(argument);
            continue;
        }
        // "--frames=2" is "--frames 2".
        std::optional<std::string_view> inlineValue;
        // Only the first '=' splits, so "--data=a=b" gives the value "a=b".
        if (const size_t equals = argument.find('='); equals != std::string_view::npos)
        {
            inlineValue = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
        }
        // An owned copy for the messages: after the cut at '=' the view has no terminator, and %s
        // would print the value too.
        const std::string name(argument);
        if (argument == "--help" || argument == "--window")
        {
            if (inlineValue)
            {
                error = FormatString("%s takes no value", name.c_str());
                return ShellCommandLineResult::kError;
            }
            if (argument == "--help")
                return ShellCommandLineResult::kHelp;
            options.window = true;
            continue;
        }
        const bool takesValue = argument == "--data" || argument == "--frames" || argument == "--screenshot" ||
                                argument == "--touches" || argument == "--audio-wav" || argument == "--frame-stats" ||
                                argument == "--frame-log" || argument == "--wait-limit";
        if (!takesValue)
        {
            error = FormatString("unknown option %s", name.c_str());
            return ShellCommandLineResult::kError;
        }
        if (!inlineValue && i + 1 < argc)
        {
            // "--data --frames 2" is a forgotten value, not a folder named "--frames"; a value
            // that starts with '-' is given after '=' ("--data=-odd").
            const std::string_view next = argv[i + 1];
            // A negative number is let through as a value, so "--frames -3" gets the message about
            // the allowed range instead of one about a missing value.
            double number = 0.0;
            if (BeginsWith(next, "-") && !ParseNumber(next, number))
            {
                error = FormatString("%s needs a value, not the option %s", name.c_str(), argv[i + 1]);
                return ShellCommandLineResult::kError;
            }
            inlineValue = next;
            // Steps over the value, which would otherwise be read as the next argument.
            ++i;
        }
        // Catches an option at the end of the line as well as an empty value, as in "--data=".
        if (!inlineValue || inlineValue->empty())
        {
            error = FormatString("%s needs a value", name.c_str());
            return ShellCommandLineResult::kError;
        }
        const std::string value(*inlineValue);
        if (argument == "--data")
            dataPath = value;
        else if (argument == "--screenshot")
            options.screenshotPath = AbsolutePath(value);
        else if (argument == "--touches")
            options.touchScriptPath = AbsolutePath(value);
        else if (argument == "--audio-wav")
            options.audioWavPath = AbsolutePath(value);
        else if (argument == "--frame-stats")
            options.frameStatsPath = AbsolutePath(value);
        else if (argument == "--frame-log")
            options.frameLogPath = AbsolutePath(value);
        else if (argument == "--wait-limit")
        {
            const char* end = value.data() + value.size();
            const auto parsed = std::from_chars(value.data(), end, options.waitLimit);
            // from_chars also reads "inf" and "nan", which are no usable limit, hence the finite
            // test. The number is parsed straight into the options, so "5s" may already have
            // changed the limit when the error is returned.
            if (parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(options.waitLimit) ||
                options.waitLimit <= 0.0)
            {
                error = FormatString("--wait-limit takes a number of seconds above 0, not '%s'", value.c_str());
                return ShellCommandLineResult::kError;
            }
        }
        else
        {
            const char* end = value.data() + value.size();
            const auto parsed = std::from_chars(value.data(), end, options.frames);
            // Out of range with the whole text consumed means digits only, but too many:
            // "99999999999" is told the maximum. A huge negative number, or one with letters after
            // it, falls to the general message below.
            if (parsed.ec == std::errc::result_out_of_range && parsed.ptr == end && value[0] != '-')
            {
                error = FormatString("--frames takes at most %d, not '%s'", std::numeric_limits<int>::max(),
                                     value.c_str());
                return ShellCommandLineResult::kError;
            }
            if (parsed.ec != std::errc() || parsed.ptr != end || options.frames < 1)
            {
                error = FormatString("--frames takes a whole number of at least 1, not '%s'", value.c_str());
                return ShellCommandLineResult::kError;
            }
        }
    }
    // Resolved after the loop, so the default folder and a given one take the same path, and the
    // last of several --data options wins.
    options.dataPath = AbsolutePath(dataPath);
    return ShellCommandLineResult::kRun;
}

// Returns false if at least one line was refused. When a key is repeated, the last accepted value
// stays.
bool ApplyShellSettings(const std::string& text, ShellOptions& options)
{
    bool allApplied = true;
    int lineNumber = 0;
    for (size_t lineStart = 0; lineStart < text.size();)
    {
        // A last line without a newline ends at the text's size; the next start is then past the
        // end and the loop stops.
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line = Trim(std::string_view(text).substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        // Counted before blank lines and comments are skipped, so the number in a message matches
        // the file.
        ++lineNumber;
        // '#' starts a comment only at the front of a line. In "frameRate=60 # fast" it belongs to
        // the value, which is then refused.
        if (line.empty() || line[0] == '#')
            continue;
        const size_t equals = line.find('=');
        const std::string_view key = equals == std::string_view::npos ? line : Trim(line.substr(0, equals));
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : Trim(line.substr(equals + 1));
        // A line without '=' is refused before ApplySetting is reached, so it is reported as
        // invalid and not as an unknown key.
        if (equals == std::string_view::npos || !ApplySetting(key, value, options))
        {
            ErrorString(FormatString("%s:%d: '%.*s' is not a valid setting; the default is kept",
                                     kShellSettingsFileName, lineNumber, int(line.size()), line.data()));
            allApplied = false;
        }
    }
    return allApplied;
}

// Turns a language tag into a locale name, keeping the case of the letters: "pt-BR" gives
// "pt_BR.UTF-8" and "en" gives "en.UTF-8". Text of another shape gives an empty string, which the
// caller takes as a refusal.
std::string PosixLocaleOfLanguage(const std::string& language)
{
    size_t letters = 0;
    while (letters < language.size() && std::isalpha(static_cast<unsigned char>(language[letters])))
        ++letters;
    // The leading run of letters must be 2 or 3 long, so "english" and "e" are refused.
    if (letters < 2 || letters > 3)
        return std::string();
    std::string locale = language.substr(0, letters);
    for (size_t i = letters; i < language.size();)
    {
        if (language[i] != '-' && language[i] != '_')
            return std::string();
        // Steps over the separator, then finds the end of the part. In "en-US" i goes from 2 to 3
        // and end reaches 5, so "_US" is added.
        size_t end = ++i;
        while (end < language.size() && std::isalnum(static_cast<unsigned char>(language[end])))
            ++end;
        // An empty part, as in "en-" or "en--US", leaves end equal to i and is refused, as is a
        // part of more than 8 characters.
        if (end == i || end - i > 8)
            return std::string();
        locale += '_' + language.substr(i, end - i);
        i = end;
    }
    return locale + ".UTF-8";
}

void ApplyLanguageToEnvironment(const ShellOptions& options)
{
    if (options.language.empty())
        return;
    const std::string locale = PosixLocaleOfLanguage(options.language);
    if (locale.empty())
    {
        ErrorString(FormatString("The language '%s' is not a language tag; the scripts keep the host's culture",
                                 options.language.c_str()));
        return;
    }
    setenv("LANG", locale.c_str(), 1);
    // LC_ALL takes precedence over LANG, so a value inherited from the host would hide the
    // language just set.
    unsetenv("LC_ALL");
}

bool LoadShellSettings(ShellOptions& options)
{
    const std::string path = JoinPath(options.dataPath, kShellSettingsFileName);
    // The settings file is optional: without it the options stay as they are and the call
    // succeeds. A file that exists but cannot be read is a failure.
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
