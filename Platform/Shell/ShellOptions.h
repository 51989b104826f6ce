#pragma once
// What the player is told at launch: its command line, and the shell settings file that stands
// in for the device's screen and application property list.
//
//   korva-player [--data DIR] [--frames N] [--window] [--screenshot FILE] [--touches FILE] [--wait-limit S] [--audio-wav FILE] [--frame-stats FILE] [--frame-log FILE] [--help | -h]
//
// A value follows its option as the next argument or after '=' ("--frames=2"). Relative paths are
// taken from the current folder.
// Every other argument (the engine's own flags, "-batchmode" and the like, with their values)
// is handed to the engine unchanged; an unknown "--" option is an error.
//
// Settings file: "ShellSettings.txt" in the data folder, optional. One "key = value" per line;
// blank lines and lines starting with '#' are skipped. Keys (unknown keys are reported and
// ignored, a bad value is reported and the default kept):
//   screenWidth   the main screen's width in points, 1 .. 4096     (default 320)
//   screenHeight  the main screen's height in points, 1 .. 4096    (default 480)
//                 (the screen is upright in portrait: 480 x 320 is the same screen as 320 x 480,
//                 turned by the orientation the game asks for)
//   screenScale   pixels per point, 1 .. 4                         (default 2)
//   deviceModel   the hardware model, as "iPhone4,1"                (default: none, generation 0)
//   language      the preferred language, as "pt-BR"; also the scripts' culture
//                 (default: the host's $LANG)
//   advertisingIdentifier  the advertising support's identifier, a UUID such as
//                 "6F9619FF-8B86-D011-B42D-00C04FC964FF"          (default: none, no advertising support)
//   advertisingTracking    whether the user allows tracking, on or off (default: off)
//   frameRate     frames per second of the player's own clock, 1 .. 1000: each frame is then
//                 exactly 1/N s of real and game time, however fast it runs (default: none, the
//                 wall clock)
//   webTimeLimit  seconds a web request may take from start to end, 1 .. 86400 (default 300)
//   webBodyLimit  the largest web response body in MiB, 1 .. 1024 (default 64): a larger one
//                 fails as soon as it is announced or passes the limit
//   UISupportedInterfaceOrientations  the orientations the application supports, as its property
//                 list names them, separated by spaces or commas: UIInterfaceOrientationPortrait,
//                 UIInterfaceOrientationPortraitUpsideDown, UIInterfaceOrientationLandscapeRight,
//                 UIInterfaceOrientationLandscapeLeft                (default: none listed)
//   Korva_LoadingActivityIndicatorStyle  the activity indicator's style while the engine starts,
//                 an integer (the controller reports other text); below 0 shows none
//                                                                   (default: none shown)
#include <optional>
#include <string>
#include <vector>

#include "Platform/URLLoading/URLConnection.h"

struct ShellOptions
{
    std::string bundlePath;        // the program's folder
    std::string dataPath;          // absolute; "Data" beside the program unless --data says otherwise
    int frames = 0;                // display-link frames before the run ends; 0 runs until told to stop
    bool window = false;           // an X11 window instead of the headless surface
    std::string screenshotPath;    // absolute; the last frame is written here as PNG at exit; empty: none
    std::string touchScriptPath;   // absolute; touches and accelerometer samples replayed from this file; empty: none
    std::string audioWavPath;      // absolute; the audio mix is captured to this WAV file; empty: none
    double waitLimit = 60.0;       // seconds a touch script's wait line may hold before the run fails
    std::string frameStatsPath;    // absolute; the frame totals summed over the run are written here at exit; empty: none
    std::string frameLogPath;      // absolute; each frame's record is written here as a line as it comes; empty: none
    std::vector<std::string> engineArguments; // the program name, then what the shell does not take

    int screenWidth = 320;
    int screenHeight = 480;
    float screenScale = 2.0f;
    std::string deviceModel;
    std::string language;
    std::string advertisingIdentifier;
    bool advertisingTracking = false;
    int frameRate = 0;             // 0: the wall clock
    URLLimits webLimits;
    std::vector<std::string> supportedOrientations; // the property list's orientation names
    std::optional<std::string> loadingActivityIndicatorStyle; // the property list's text, when given
};

enum class ShellCommandLineResult
{
    kRun,
    kHelp,  // --help or -h: print the usage, exit 0
    kError, // the error text is set: print it with the usage, exit 2
};

ShellCommandLineResult ParseShellCommandLine(int argc, const char* const* argv, const std::string& bundlePath,
                                             ShellOptions& options, std::string& error);
const char* GetShellUsage();

inline constexpr char kShellSettingsFileName[] = "ShellSettings.txt";
// Applies the settings text; each rejected line is reported through the log. False when any was.
bool ApplyShellSettings(const std::string& text, ShellOptions& options);
// Reads the settings file of the data folder; a missing file leaves the defaults.
bool LoadShellSettings(ShellOptions& options);

// The POSIX locale of a language tag ("pt-BR" is "pt_BR.UTF-8"); empty for a tag that is not
// letters (2 or 3) followed by "-" or "_" parts of letters and digits.
std::string PosixLocaleOfLanguage(const std::string& language);
// The managed runtime takes its culture from the environment (LC_ALL, else LANG): a configured
// language becomes LANG, and LC_ALL goes, before the runtime starts. Without one the host's stay.
void ApplyLanguageToEnvironment(const ShellOptions& options);
