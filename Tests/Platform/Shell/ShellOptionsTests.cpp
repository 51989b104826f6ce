/*
 * Checks how ShellOptions gets its values: from the command line through ParseShellCommandLine,
 * and from settings text that is either handed to ApplyShellSettings or read from the data folder
 * by LoadShellSettings. Accepted input is compared field by field, while tables of bad input check
 * that it is refused and, for settings, that the defaults survive. The last test covers the
 * conversion of a language tag into a POSIX locale name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Shell/ShellOptions.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
struct Parsed
{
    ShellCommandLineResult result;
    ShellOptions options;
    std::string error;
};

// Takes the list by value so that the program name can go in front as argv[0]; the cases give just
// what follows it. The folder passed to the parser is the program's, which is why the default data
// path becomes /opt/korva/Data.
Parsed Parse(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "korva-player");
    Parsed parsed;
    parsed.result = ParseShellCommandLine(int(arguments.size()), arguments.data(), "/opt/korva", parsed.options,
                                          parsed.error);
    return parsed;
}
}

TEST(ShellCommandLineTests, OptionsAndEngineArguments)
{
    const Parsed defaults = Parse({});
    ASSERT_EQ(defaults.result, ShellCommandLineResult::kRun);
    EXPECT_EQ(defaults.options.dataPath, "/opt/korva/Data") << "\"Data\" beside the program";
    EXPECT_EQ(defaults.options.frames, 0);
    EXPECT_FALSE(defaults.options.window);
    EXPECT_TRUE(defaults.options.screenshotPath.empty());
    EXPECT_EQ(defaults.options.waitLimit, 60.0);
    // The limit takes fractions, unlike the frame count.
    EXPECT_EQ(Parse({"--wait-limit=0.5"}).options.waitLimit, 0.5);

    // Engine flags are mixed in between shell options on purpose: the parser has to take out its
    // own options with their values and leave the rest in order, including the 3 that belongs to
    // the engine flag before it.
    const Parsed full = Parse({"-batchmode", "--frames", "12", "--window", "-fmoddebuglevel", "3", "--screenshot",
                               "last.png", "--data", "/srv/bundle/Data", "--touches", "taps.txt", "--frame-stats", "totals.txt",
                               "--frame-log=frames.txt"});
    ASSERT_EQ(full.result, ShellCommandLineResult::kRun) << full.error;
    EXPECT_EQ(full.options.frames, 12);
    EXPECT_TRUE(full.options.window);
    EXPECT_EQ(full.options.dataPath, "/srv/bundle/Data");
    // The files are the current folder's, whatever folder the engine works in later.
    EXPECT_EQ(full.options.screenshotPath, (std::filesystem::current_path() / "last.png").string());
    EXPECT_EQ(full.options.touchScriptPath, (std::filesystem::current_path() / "taps.txt").string());
    EXPECT_EQ(full.options.frameStatsPath, (std::filesystem::current_path() / "totals.txt").string());
    EXPECT_EQ(full.options.frameLogPath, (std::filesystem::current_path() / "frames.txt").string());
    const std::vector<std::string> engine = {"korva-player", "-batchmode", "-fmoddebuglevel", "3"};
    EXPECT_EQ(full.options.engineArguments, engine) << "engine flags keep their values, shell options go";

    // A relative data path is resolved against the current folder, not against the program's
    // folder that the default uses.
    const Parsed relative = Parse({"--data", "bundle/Data"});
    EXPECT_EQ(relative.options.dataPath, (std::filesystem::current_path() / "bundle/Data").string());

    // An engine flag in front does not hide the request for help.
    EXPECT_EQ(Parse({"-batchmode", "--help"}).result, ShellCommandLineResult::kHelp);
    EXPECT_EQ(Parse({"-h"}).result, ShellCommandLineResult::kHelp);

    // A next word that looks like an option is not swallowed as the value. Otherwise the data path
    // would become "--frames" and the 2 would be left over. The form with '=' is the way to pass a
    // value that starts with a dash.
    const Parsed forgotten = Parse({"--data", "--frames", "2"});
    ASSERT_EQ(forgotten.result, ShellCommandLineResult::kError);
    EXPECT_EQ(forgotten.error, "--data needs a value, not the option --frames");
    EXPECT_EQ(Parse({"--data=-odd"}).options.dataPath, (std::filesystem::current_path() / "-odd").string())
        << "a value after '=' is taken as it stands";

    const Parsed joined = Parse({"--frames=2", "--screenshot=/tmp/a=b.png", "--data=/srv/Data"});
    ASSERT_EQ(joined.result, ShellCommandLineResult::kRun) << joined.error;
    EXPECT_EQ(joined.options.frames, 2);
    EXPECT_EQ(joined.options.screenshotPath, "/tmp/a=b.png") << "only the first '=' splits";
    EXPECT_EQ(joined.options.dataPath, "/srv/Data");
}

TEST(ShellCommandLineTests, FrameCountTooLargeSaysSo)
{
    // The number does not fit an int. It must be refused with the largest accepted count in the
    // message, not wrapped round to some other count.
    const Parsed parsed = Parse({"--frames", "99999999999"});
    ASSERT_EQ(parsed.result, ShellCommandLineResult::kError);
    EXPECT_NE(parsed.error.find("at most 2147483647"), std::string::npos) << parsed.error;
}

TEST(ShellCommandLineTests, RefusedCommandLines)
{
    // Rows cover a missing value, zero, negative numbers, trailing text as in "3x", and "nan" and
    // "inf" for the wait limit. Options that take no value, such as --window and --help, are
    // refused when one is joined with '='. In the last row -h stands where a value belongs, so the
    // result is an error and not the help text.
    const std::vector<std::vector<const char*>> refused = {
        {"--bogus"},        {"--frames"},        {"--frames", "0"},    {"--frames", "-2"},
        {"--frames", "3x"}, {"--frames", ""},    {"--data"},           {"--screenshot"},
        {"--window=yes"},   {"--touches"},       {"--frames="},        {"--help=1"},
        {"--frames=-99999999999"}, {"--frame-stats"}, {"--frame-log"},
        {"--wait-limit"}, {"--wait-limit", "0"}, {"--wait-limit", "-1"}, {"--wait-limit", "nan"},
        {"--wait-limit", "inf"}, {"--wait-limit", "2s"},
        {"--data", "--frames", "2"}, {"--screenshot", "-batchmode"}, {"--touches", "--window"},
        {"--audio-wav", "-h"},
    };
    for (const auto& arguments : refused)
    {
        const Parsed parsed = Parse(arguments);
        EXPECT_EQ(parsed.result, ShellCommandLineResult::kError) << arguments[0];
        EXPECT_FALSE(parsed.error.empty()) << arguments[0];
    }
}

TEST(ShellSettingsTests, ValuesDefaultsAndRejectedLines)
{
    ShellOptions options;
    // The text mixes a comment, a blank line, indented keys, missing spaces round '=' and a line
    // that ends in a carriage return. A true result means that each of these was taken without
    // complaint.
    EXPECT_TRUE(ApplyShellSettings("# the phone's screen\n\nscreenWidth = 480\n  screenHeight=800  \r\nscreenScale = 1.5\n"
                                   "deviceModel = iPad3,4\nlanguage = pt-BR\n"
                                   "advertisingIdentifier = 6f9619ff-8B86-D011-B42D-00C04FC964FF\nadvertisingTracking = on\n"
                                   "frameRate = 60\nwebTimeLimit = 20\nwebBodyLimit = 8\n"
                                   "UISupportedInterfaceOrientations = UIInterfaceOrientationLandscapeRight,"
                                   "UIInterfaceOrientationLandscapeLeft UIInterfaceOrientationPortrait\n",
                                   options));
    EXPECT_EQ(options.webLimits.timeLimitSeconds, 20.0);
    // The body limit is written in units of 1 << 20 bytes, so 8 becomes 8388608; the time limit
    // stays in seconds.
    EXPECT_EQ(options.webLimits.bodyLimitBytes, 8u << 20);
    EXPECT_EQ(options.screenWidth, 480);
    EXPECT_EQ(options.screenHeight, 800);
    EXPECT_FLOAT_EQ(options.screenScale, 1.5f);
    EXPECT_EQ(options.deviceModel, "iPad3,4");
    EXPECT_EQ(options.language, "pt-BR");
    // The identifier keeps the mixed case in which it was written.
    EXPECT_EQ(options.advertisingIdentifier, "6f9619ff-8B86-D011-B42D-00C04FC964FF");
    EXPECT_TRUE(options.advertisingTracking);
    EXPECT_EQ(options.frameRate, 60);
    // Names may be separated by commas, spaces or both, and the list keeps their order.
    EXPECT_EQ(options.supportedOrientations,
              (std::vector<std::string>{"UIInterfaceOrientationLandscapeRight", "UIInterfaceOrientationLandscapeLeft",
                                        "UIInterfaceOrientationPortrait"}));

    struct Case
    {
        const char* text;
        bool accepted;
    };
    // Several rows lie just outside a range, such as 4097 for the width, 1001 for the frame rate,
    // 86401 for the time limit and 1025 for the body limit. Whole-number settings refuse fractions
    // and units, so "29.97" and "64MB" fail. An unknown key like colourDepth is accepted and
    // changes nothing, while a line without '=' is refused. In the identifiers, missing dashes or
    // a G among the hexadecimal digits are enough to fail.
    const Case cases[] = {
        {"screenWidth = 0", false},     {"screenWidth = 4097", false}, {"screenHeight = 12.5", false},
        {"screenScale = 0.5", false},   {"screenScale = 2x", false},   {"screenScale = nan", false},
        {"screenWidth", false},         {"screenWidth =", false},      {"colourDepth = 16", true},
        {"deviceModel =", false},       {"language = pt BR", false},
        {"advertisingIdentifier = 6F9619FF8B86D011B42D00C04FC964FF", false},
        {"advertisingIdentifier = 6F9619FF-8B86-D011-B42D-00C04FC964FG", false},
        {"advertisingTracking = yes", false},
        {"frameRate = 0", false},       {"frameRate = 1001", false},   {"frameRate = 29.97", false},
        {"webTimeLimit = 0", false},    {"webTimeLimit = 86401", false}, {"webTimeLimit = 2.5", false},
        {"webBodyLimit = 0", false},    {"webBodyLimit = 1025", false}, {"webBodyLimit = 64MB", false},
        {"UISupportedInterfaceOrientations = UIInterfaceOrientationPortrait Sideways", false},
        {"UISupportedInterfaceOrientations = , ,", false},
        {"Korva_LoadingActivityIndicatorStyle =", false},
    };
    for (const Case& c : cases)
    {
        // Each case starts from new options, and all the fields below are checked whichever key
        // the case names. A refused value therefore may not leak into its own field or into
        // another one.
        ShellOptions fresh;
        EXPECT_EQ(ApplyShellSettings(c.text, fresh), c.accepted) << c.text;
        EXPECT_EQ(fresh.screenWidth, 320) << c.text;
        EXPECT_EQ(fresh.screenHeight, 480) << c.text;
        EXPECT_FLOAT_EQ(fresh.screenScale, 2.0f) << c.text;
        EXPECT_TRUE(fresh.deviceModel.empty() && fresh.language.empty()) << c.text;
        EXPECT_TRUE(fresh.advertisingIdentifier.empty() && !fresh.advertisingTracking) << c.text;
        EXPECT_EQ(fresh.frameRate, 0) << c.text;
        EXPECT_EQ(fresh.webLimits.timeLimitSeconds, 300.0) << c.text;
        // The default is 64 of the units used in the file, which is 67108864 bytes.
        EXPECT_EQ(fresh.webLimits.bodyLimitBytes, 64u << 20) << c.text;
        EXPECT_TRUE(fresh.supportedOrientations.empty()) << c.text;
        // The style is optional, so a refused line leaves it unset instead of holding some number.
        EXPECT_FALSE(fresh.loadingActivityIndicatorStyle.has_value()) << c.text;
    }

    ShellOptions mixed;
    // A false result says that some line was refused, not that nothing changed: the height from
    // the second line is already stored.
    EXPECT_FALSE(ApplyShellSettings("screenWidth = -5\nscreenHeight = 600\n", mixed));
    EXPECT_EQ(mixed.screenWidth, 320) << "a bad line keeps its default";
    EXPECT_EQ(mixed.screenHeight, 600) << "and does not stop the lines after it";
}

TEST(ShellSettingsTests, FileInTheDataFolder)
{
    const TemporaryFolder temporary("korva-shell-settings");
    const std::filesystem::path folder = temporary.Path();
    ShellOptions options;
    // LoadShellSettings looks for the file in dataPath, so this must be set first.
    options.dataPath = folder.string();
    EXPECT_TRUE(LoadShellSettings(options)) << "no file: the defaults";
    EXPECT_EQ(options.screenWidth, 320);

    FILE* file = fopen((folder / kShellSettingsFileName).c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("screenWidth = 1024\n", file);
    fclose(file);
    // The same object is loaded again, so the file's 1024 replaces the 320 it held.
    EXPECT_TRUE(LoadShellSettings(options));
    EXPECT_EQ(options.screenWidth, 1024);
}

TEST(ShellSettingsTests, LanguageTagsBecomePosixLocales)
{
    // Hyphens become underscores and ".UTF-8" is added, so "zh-Hant-TW" gives "zh_Hant_TW.UTF-8";
    // an underscore already there is kept. Two or three letters pass as the language, but one or
    // seven do not. A later part may not be missing or run to nine letters, and characters such as
    // ';', '$' or '.' refuse the whole tag, so none of them reaches a locale name.
    const std::pair<const char*, const char*> cases[] = {
        {"pt-BR", "pt_BR.UTF-8"}, {"de", "de.UTF-8"},     {"zh-Hant-TW", "zh_Hant_TW.UTF-8"},
        {"en_GB", "en_GB.UTF-8"}, {"fil-PH", "fil_PH.UTF-8"}, {"e", ""},
        {"english", ""},          {"de-", ""},            {"de-DE.UTF-8", ""},
        {"de;rm", ""},            {"de-$(x)", ""},        {"", ""},
        {"de-abcdefghi", ""},
    };
    for (const auto& [tag, locale] : cases)
        EXPECT_EQ(PosixLocaleOfLanguage(tag), locale) << tag;
}
