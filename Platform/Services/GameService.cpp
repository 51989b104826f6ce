/*
 * Answers game service requests from state held in memory, which Configure builds from the
 * settings and later reports change. A request copies its arguments into a task, and Answer hands
 * that task to the service scheduler with the delay configured for its operation. When the task
 * runs, it locks m_Mutex, asks ErrorFor whether the operation fails (sign-in makes its own
 * choice), copies its results out or changes the state, unlocks, and then calls the completion.
 * Errors and sign-in state are therefore judged at the time of the answer, while the delay is read
 * at the time of the request. A load from these lists sees the reports whose tasks ran before its
 * own.
 */
#include "Platform/Services/GameService.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "Platform/Services/ServiceScheduler.h"
#include "Platform/Services/ServiceSettings.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// 2012-06-01 00:00:00 UTC: the stand-in's clock starts here.
constexpr double kClockStart = 1338508800.0;
// Photos are small; a file beyond this is no photo.
constexpr size_t kMaxPhotoLength = 4 << 20;

// Indexed by GameService::Operation, so the order here must match the enum. A new operation needs
// its name at the same position: a shorter list still compiles but leaves a null pointer for
// OperationByName to compare with.
const char* const kOperationNames[GameService::kOperationCount] = {
    "signIn", "friends", "players", "photo", "achievementDescriptions", "achievements",
    "reportAchievement", "resetAchievements", "reportScore", "scores", "achievementImage"};

// Turns the operation name of a "fail" or "delay" line into its index in m_Failures and m_Delays.
// The match is exact and case-sensitive, and -1 means there is no such operation, so callers test
// for it before indexing.
int OperationByName(const std::string& name)
{
    for (int i = 0; i < GameService::kOperationCount; ++i)
    {
        if (name == kOperationNames[i])
            return i;
    }
    return -1;
}

// Accepts a word only if strtod consumes it to the end: "12.5" passes, "12x" stops at the x and
// fails. An empty word needs its own test, because there the end pointer also rests on the
// terminator. The value is written even when the result is false.
bool ParseDouble(const std::string& word, double& value)
{
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && end != nullptr && *end == '\0';
}

// Same whole-word rule as ParseDouble, for decimal integers.
bool ParseInt64(const std::string& word, int64_t& value)
{
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an older error
    // would otherwise reject a good number. A word beyond the 64-bit range comes back clamped with
    // errno set, and is refused.
    errno = 0;
    value = std::strtoll(word.c_str(), &end, 10);
    return !word.empty() && end != nullptr && *end == '\0' && errno == 0;
}

// The description must not be empty, since IsError() judges by it alone: a code without a text
// would count as success.
GameServiceError ServiceError(int code, const std::string& description)
{
    return GameServiceError{"GKErrorDomain", code, description};
}
}

// The instance is created on first use and not deleted, so the `this` and the map references
// captured by scheduled tasks stay valid for as long as the process runs.
GameService& GameService::Get()
{
    static GameService* service = new GameService();
    return *service;
}

// Applies empty settings, so the service has its defaults before anyone calls Configure.
GameService::GameService()
{
    Configure(ServiceSettings());
}

void GameService::Configure(const ServiceSettings& settings)
{
    // Pending answers belong to the old state and are dropped first. This happens before m_Mutex
    // is taken, because the answers lock that mutex themselves.
    ServiceScheduler::Get().Reset();
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Everything is put back to its default before the entries are applied, so a key that is
    // absent from the new settings does not keep its earlier value. A new state member needs its
    // reset here too.
    m_Available = true;
    m_Authenticated = false;
    m_SignInError = GameServiceError();
    m_LocalPlayer = GameServicePlayer{"G:0", "Player", false, false};
    m_Players.clear();
    m_FriendIDs.clear();
    m_PhotoFiles.clear();
    m_AchievementImageFiles.clear();
    m_Descriptions.clear();
    m_Achievements.clear();
    m_LeaderboardTitles.clear();
    m_Scores.clear();
    for (int i = 0; i < kOperationCount; ++i)
    {
        m_Failures[i] = GameServiceError();
        m_Delays[i] = 0;
    }
    // Dates restart with each configuration: after two successful reports Now() gives 1338508802.
    m_Clock = kClockStart;
    m_ShownScreens = 0;
    m_DataFolder = settings.Folder();
    for (const ServiceSetting& setting : settings.Entries())
        ApplySetting(setting);
    // Checked after the last entry, because a friend line may come before the player line it
    // refers to. An unknown friend is only logged and stays in the list: LoadFriendIDs still
    // returns it, while LoadPlayers leaves it out.
    for (const std::string& friendID : m_FriendIDs)
    {
        const bool known = std::any_of(m_Players.begin(), m_Players.end(),
                                       [&](const GameServicePlayer& player) { return player.playerID == friendID; });
        if (!known)
            ErrorString(FormatString("%s: the friend %s is no known player.", kServiceSettingsFileName, friendID.c_str()));
    }
}

// Applies one line of the settings; Configure calls it with m_Mutex held. A rejected line leaves
// the state as it was, since values are parsed into locals and stored after the checks. For a
// repeated key, single values and map entries take the last line, while the lists gain another
// element.
void GameService::ApplySetting(const ServiceSetting& setting)
{
    const std::string& key = setting.key;
    std::vector<std::string> words;
    auto reject = [&](const char* problem) { ServiceSettings::Reject(setting, problem); };
    if (key == "gameService")
    {
        if (setting.value != "available" && setting.value != "unavailable")
            return reject("gameService is \"available\" or \"unavailable\"");
        m_Available = setting.value == "available";
    }
    else if (key == "signIn")
    {
        if (setting.value == "succeed")
            m_SignInError = GameServiceError();
        else if (setting.value == "fail" || BeginsWith(setting.value, "fail "))
        {
            // Skips "fail" and its blank, five characters: "fail No network" gives "No network".
            // The blank in the prefix test keeps a word such as "failure" from being taken for a
            // failure.
            std::string description = setting.value.size() > 5 ? setting.value.substr(5) : "";
            // A bare "fail" gets a default text, as an error with an empty description would let
            // the sign-in succeed.
            m_SignInError = ServiceError(2, description.empty() ? "The requested operation has been cancelled." : description);
        }
        else
            reject("signIn is \"succeed\" or \"fail [description]\"");
    }
    else if (key == "localPlayer" || key == "player")
    {
        if (!SplitServiceWords(setting.value, 2, words))
            return reject("expected <id> <alias>");
        GameServicePlayer player{words[0], words[1], false, false};
        if (key == "localPlayer")
        {
            // The alias is the last field and may contain blanks, so the flag is cut from its end:
            // "Ann Lee underage" becomes the alias "Ann Lee" with underage set. The leading blank
            // and the strict size test leave a player whose whole alias is "underage" alone. On a
            // player line the word stays part of the alias.
            const std::string underage = " underage";
            if (player.alias.size() > underage.size() &&
                player.alias.compare(player.alias.size() - underage.size(), underage.size(), underage) == 0)
            {
                player.alias.erase(player.alias.size() - underage.size());
                player.underage = true;
            }
            m_LocalPlayer = player;
        }
        else
            m_Players.push_back(player);
    }
    else if (key == "friend")
    {
        if (setting.value.empty())
            return reject("expected <id>");
        m_FriendIDs.push_back(setting.value);
    }
    else if (key == "photo")
    {
        if (!SplitServiceWords(setting.value, 2, words))
            return reject("expected <id> <file>");
        m_PhotoFiles[words[0]] = words[1];
    }
    else if (key == "achievementImage")
    {
        if (!SplitServiceWords(setting.value, 2, words))
            return reject("expected <id> <file>");
        m_AchievementImageFiles[words[0]] = words[1];
    }
    else if (key == "achievementDescription")
    {
        GameServiceAchievementDescription description;
        if (!SplitServiceWords(setting.value, 4, words) || !ParseServiceFlag(words[2], description.hidden))
            return reject("expected <id> <points> <hidden yes|no> <title>|<achieved>|<unachieved>");
        int64_t points = 0;
        const std::string& texts = words[3];
        const size_t first = texts.find('|');
        // If the first bar is missing, second becomes npos as well, so the single test of second
        // below covers both bars.
        const size_t second = first == std::string::npos ? first : texts.find('|', first + 1);
        // The points are parsed as 64 bits and held to the 32-bit range here, so the cast to int
        // below cannot change the value.
        if (!ParseInt64(words[1], points) || points < INT32_MIN || points > INT32_MAX || second == std::string::npos)
            return reject("expected <id> <points> <hidden yes|no> <title>|<achieved>|<unachieved>");
        description.identifier = words[0];
        description.points = static_cast<int>(points);
        // For "First|Done|Try" the bars are at 5 and 10: the title is "First", the achieved text
        // is the 4 characters from 6, "Done", and the rest, "Try", is the unachieved text. Further
        // bars stay in that last text.
        description.title = texts.substr(0, first);
        description.achievedDescription = texts.substr(first + 1, second - first - 1);
        description.unachievedDescription = texts.substr(second + 1);
        m_Descriptions.push_back(description);
    }
    else if (key == "achievement")
    {
        GameServiceAchievement achievement;
        if (!SplitServiceWords(setting.value, 5, words) || !ParseDouble(words[1], achievement.percentComplete) ||
            !ParseServiceFlag(words[2], achievement.completed) || !ParseServiceFlag(words[3], achievement.hidden) ||
            !ParseDouble(words[4], achievement.lastReportedDate))
            return reject("expected <id> <percent> <completed yes|no> <hidden yes|no> <seconds since 1970>");
        achievement.identifier = words[0];
        m_Achievements.push_back(achievement);
    }
    else if (key == "leaderboard")
    {
        if (!SplitServiceWords(setting.value, 2, words))
            return reject("expected <id> <title>");
        m_LeaderboardTitles[words[0]] = words[1];
    }
    else if (key == "score")
    {
        GameServiceScore score;
        // The five-field form is tried first. With four fields the last one would take in the
        // formatted text too, and the date would then fail to parse. A line such as "board G:1
        // 1200 1338500000 1,200 points" keeps "1,200 points" as its text; without it the text is
        // "1200".
        const bool formatted = SplitServiceWords(setting.value, 5, words);
        if (!formatted && !SplitServiceWords(setting.value, 4, words))
            return reject("expected <leaderboard> <player id> <value> <seconds since 1970> [formatted value]");
        if (!ParseInt64(words[2], score.value) || !ParseDouble(words[3], score.date))
            return reject("expected <leaderboard> <player id> <value> <seconds since 1970> [formatted value]");
        score.category = words[0];
        score.playerID = words[1];
        score.formattedValue = formatted ? words[4] : std::to_string(score.value);
        m_Scores.push_back(score);
    }
    else if (key == "fail")
    {
        // Two fields are tried before one for the same reason as with scores: a single field would
        // swallow the description into the operation's name.
        const bool described = SplitServiceWords(setting.value, 2, words);
        if (!described && !SplitServiceWords(setting.value, 1, words))
            return reject("expected <operation> [description]");
        const int operation = OperationByName(words[0]);
        if (operation < 0)
            return reject("no such operation");
        // This error overrides the operation's normal answer until the next Configure.
        m_Failures[operation] = ServiceError(1, described ? words[1] : std::string("The operation failed."));
    }
    else if (key == "delay")
    {
        int64_t frames = 0;
        if (!SplitServiceWords(setting.value, 2, words) || !ParseInt64(words[1], frames) || frames < 0 || frames > 100000)
            return reject("expected <operation> <frames>, 0 .. 100000");
        const int operation = OperationByName(words[0]);
        if (operation < 0)
            return reject("no such operation");
        m_Delays[operation] = static_cast<int>(frames);
    }
    // Keys of the other services are theirs to check.
}

bool GameService::IsAvailable()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Available;
}

bool GameService::IsAuthenticated()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Authenticated;
}

// Hands out a copy, so the caller can keep it while a later sign-in or Configure changes the
// state.
GameServicePlayer GameService::LocalPlayer()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Authenticated ? m_LocalPlayer : GameServicePlayer();
}

// The lock covers only the counter; the message is built from the arguments and logged after it is
// released.
void GameService::ShowScreen(const std::string& kind, const std::string& category, int timeScope)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++m_ShownScreens;
    }
    if (category.empty())
        LogString(FormatString("Game service: the %s screen was shown and dismissed (nothing is drawn).", kind.c_str()));
    else
        LogString(FormatString("Game service: the %s screen of %s (time scope %d) was shown and dismissed (nothing is drawn).",
                               kind.c_str(), category.c_str(), timeScope));
}

int GameService::ShownScreenCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ShownScreens;
}

double GameService::Now()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Clock;
}

// The caller must hold m_Mutex, which is not recursive, so this method does not lock. A configured
// failure comes before the sign-in check: with "fail = scores" a signed-out caller gets that error
// and not code 6. The result is an empty error when the operation may go on.
GameServiceError GameService::ErrorFor(Operation operation, bool needsSignIn)
{
    if (m_Failures[operation].IsError())
        return m_Failures[operation];
    if (needsSignIn && !m_Authenticated)
        return ServiceError(6, "The requested operation could not be completed because local player has not been authenticated.");
    return GameServiceError();
}

// The common path of the requests. The delay is copied out under the lock, and the task is
// scheduled after its release, since the task takes the same mutex.
void GameService::Answer(Operation operation, std::function<void()> task)
{
    int delay = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        delay = m_Delays[operation];
    }
    ServiceScheduler::Get().Schedule(delay, std::move(task));
}

void GameService::Authenticate(std::function<void(const GameServiceError&)> completion)
{
    Answer(kSignIn, [this, completion = std::move(completion)] {
        GameServiceError error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // A "fail = signIn" line wins over the "signIn" line. ErrorFor is not used here
            // because the sign-in has this second source of errors.
            error = m_Failures[kSignIn].IsError() ? m_Failures[kSignIn] : m_SignInError;
            // A failed attempt also signs out a player who was signed in before.
            m_Authenticated = !error.IsError();
        }
        // Completions are called outside the lock, here and in the other requests, so that they
        // may call the service again, for example LocalPlayer(), without deadlocking on m_Mutex.
        completion(error);
    });
}

void GameService::LoadFriendIDs(std::function<void(const std::vector<std::string>&, const GameServiceError&)> completion)
{
    Answer(kFriends, [this, completion = std::move(completion)] {
        std::vector<std::string> friendIDs;
        GameServiceError error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Evaluated when the answer runs: a load requested while signed out succeeds if the
            // sign-in has completed by then.
            error = ErrorFor(kFriends, true);
            if (!error.IsError())
                friendIDs = m_FriendIDs;
        }
        completion(friendIDs, error);
    });
}

// The answer follows the order of playerIDs, and an identifier given twice appears twice. The
// search covers the configured player lines, so the local player is found only if such a line
// lists the same id. On an error the list stays empty.
void GameService::LoadPlayers(const std::vector<std::string>& playerIDs,
                              std::function<void(const std::vector<GameServicePlayer>&, const GameServiceError&)> completion)
{
    Answer(kPlayers, [this, playerIDs, completion = std::move(completion)] {
        std::vector<GameServicePlayer> players;
        GameServiceError error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = ErrorFor(kPlayers, true);
            for (const std::string& playerID : playerIDs)
            {
                if (error.IsError())
                    break;
                auto found = std::find_if(m_Players.begin(), m_Players.end(),
                                          [&](const GameServicePlayer& player) { return player.playerID == playerID; });
                if (found == m_Players.end())
                    continue;
                GameServicePlayer player = *found;
                // Friendship is worked out on the copy at each load; the stored player keeps its
                // default false.
                player.isFriend = std::find(m_FriendIDs.begin(), m_FriendIDs.end(), playerID) != m_FriendIDs.end();
                players.push_back(player);
            }
        }
        completion(players, error);
    });
}

void GameService::LoadPhoto(const std::string& playerID,
                            std::function<void(const std::vector<uint8_t>&, const GameServiceError&)> completion)
{
    LoadImageFile(kPhoto, m_PhotoFiles, playerID, "The player has no photo.", std::move(completion));
}

void GameService::LoadAchievementImage(const std::string& identifier,
                                       std::function<void(const std::vector<uint8_t>&, const GameServiceError&)> completion)
{
    LoadImageFile(kAchievementImage, m_AchievementImageFiles, identifier, "The achievement has no image.",
                  std::move(completion));
}

// Shared by photos and achievement images, which differ in their map, operation and message. The
// map is captured by reference and searched when the answer runs, so it must be a member of this
// object, guarded by m_Mutex. The message is captured as a bare pointer and must outlive the task,
// as the string literals passed here do.
void GameService::LoadImageFile(Operation operation, const std::map<std::string, std::string>& files, const std::string& key,
                                const char* missing,
                                std::function<void(const std::vector<uint8_t>&, const GameServiceError&)> completion)
{
    Answer(operation, [this, operation, &files, key, missing, completion = std::move(completion)] {
        std::string file;
        GameServiceError error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Images need no sign-in, unlike the other loads; only a configured failure stops them
            // here.
            error = ErrorFor(operation, false);
            auto found = files.find(key);
            if (found != files.end())
                file = JoinPath(m_DataFolder, found->second);
        }
        // The path was copied under the lock, so the file is read without holding up other
        // callers. An empty path means that the map has no entry for the key. The two cases share
        // code 3 and differ in their description.
        std::string bytes;
        if (!error.IsError() && file.empty())
            error = ServiceError(3, missing);
        else if (!error.IsError() && !ReadStringFromFile(&bytes, file, kMaxPhotoLength))
            error = ServiceError(3, "The file " + file + " could not be read.");
        completion(std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
    });
}

void GameService::LoadAchievementDescriptions(
    std::function<void(const std::vector<GameServiceAchievementDescription>&, const GameServiceError&)> completion)
{
    Answer(kAchievementDescriptions, [this, completion = std::move(completion)] {
        std::vector<GameServiceAchievementDescription> descriptions;
        GameServiceError error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = ErrorFor(kAchievementDescriptions, true);
            if (!error.IsError())
                descriptions = m_Descriptions;
        }
        completion(descriptions, error);
    });
}

void GameService::LoadAchievements(
    std::function<void(const std::vector<GameServiceAchievement>&, const GameServiceError&)> completion)
{
    Answer(kAchievements, [this, completion = std::move(completion)] {
        std::vector<GameServiceAchievement> achievements;
        GameServiceError error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = ErrorFor(kAchievements, true);
            if (!error.IsError())
                achievements = m_Achievements;
        }
        completion(achievements, error);
    });
}

void GameService::ReportAchievement(const std::string& identifier, double percentComplete, bool,
                                    std::function<void(const GameServiceError&)> completion)
{
    Answer(kReportAchievement, [this, identifier, percentComplete, completion = std::move(completion)] {
        GameServiceError error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = ErrorFor(kReportAchievement, true);
            if (!error.IsError())
            {
                auto found = std::find_if(m_Achievements.begin(), m_Achievements.end(),
                                          [&](const GameServiceAchievement& a) { return a.identifier == identifier; });
                // An unknown identifier creates an achievement, whether or not a description
                // exists for it. The iterator is taken from insert because growing the vector may
                // invalidate the old one.
                if (found == m_Achievements.end())
                    found = m_Achievements.insert(m_Achievements.end(), GameServiceAchievement{identifier, 0.0, false, false, 0.0});
                // Progress does not go down: a report of 25 after 40 leaves 40. Such a report
                // still moves the clock on and renews the date.
                found->percentComplete = std::max(found->percentComplete, percentComplete);
                found->completed = found->percentComplete >= 100.0;
                m_Clock += 1.0;
                found->lastReportedDate = m_Clock;
            }
        }
        completion(error);
    });
}

// Removes the configured achievements as well as the reported ones. The descriptions and the clock
// are left as they are.
void GameService::ResetAchievements(std::function<void(const GameServiceError&)> completion)
{
    Answer(kResetAchievements, [this, completion = std::move(completion)] {
        GameServiceError error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = ErrorFor(kResetAchievements, true);
            if (!error.IsError())
                m_Achievements.clear();
        }
        completion(error);
    });
}

void GameService::ReportScore(const std::string& category, int64_t value,
                              std::function<void(const GameServiceError&)> completion)
{
    Answer(kReportScore, [this, category, value, completion = std::move(completion)] {
        GameServiceError error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = ErrorFor(kReportScore, true);
            if (!error.IsError())
            {
                m_Clock += 1.0;
                // The score goes to whoever is the local player when the answer runs. Rank 0 is a
                // placeholder: LoadScores numbers its own copies, since a rank depends on the
                // query.
                m_Scores.push_back(GameServiceScore{category, value, m_Clock, std::to_string(value), m_LocalPlayer.playerID, 0});
            }
        }
        completion(error);
    });
}

// Filters the scores by leaderboard and players, ranks what is left, notes the local player's best
// entry, and then cuts out the range asked for. Ranks therefore count within the filtered set and
// not within the whole leaderboard.
void GameService::LoadScores(const GameServiceLeaderboardQuery& query,
                             std::function<void(const GameServiceLeaderboardResult&, const GameServiceError&)> completion)
{
    Answer(kScores, [this, query, completion = std::move(completion)] {
        GameServiceLeaderboardResult result;
        GameServiceError error;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            error = ErrorFor(kScores, true);
            if (!error.IsError())
            {
                // A list of player identifiers takes precedence over playerScope, which is then
                // ignored.
                auto counts = [&](const GameServiceScore& score) {
                    if (!query.playerIDs.empty())
                        return std::find(query.playerIDs.begin(), query.playerIDs.end(), score.playerID) != query.playerIDs.end();
                    if (query.playerScope == 1)
                        return score.playerID == m_LocalPlayer.playerID ||
                               std::find(m_FriendIDs.begin(), m_FriendIDs.end(), score.playerID) != m_FriendIDs.end();
                    return true;
                };
                std::vector<GameServiceScore> ranked;
                for (const GameServiceScore& score : m_Scores)
                {
                    if (score.category == query.category && counts(score))
                        ranked.push_back(score);
                }
                // Stable, so equal values keep the order in which they were configured or
                // reported, and answers are repeatable. Ties still get different ranks: 50, 50, 30
                // become 1, 2, 3.
                std::stable_sort(ranked.begin(), ranked.end(),
                                 [](const GameServiceScore& a, const GameServiceScore& b) { return a.value > b.value; });
                for (size_t i = 0; i < ranked.size(); ++i)
                {
                    ranked[i].rank = static_cast<int>(i + 1);
                    // The list is sorted from the highest value down, so the first hit is the
                    // local player's best score. It is recorded even if it lies outside the
                    // requested range.
                    if (!result.hasLocalPlayerScore && ranked[i].playerID == m_LocalPlayer.playerID)
                    {
                        result.hasLocalPlayerScore = true;
                        result.localPlayerScore = ranked[i];
                    }
                }
                // Counts the scores that passed the filter, not those returned, so a caller can
                // tell how far it may page.
                result.maxRange = static_cast<uint32_t>(ranked.size());
                // Turns the 1-based rank into an index: start 11 and length 10 give the indexes 10
                // to 19, ranks 11 to 20. A start below 1 counts as 1 and a negative length as 0,
                // which keeps the conversion to size_t from wrapping.
                const size_t first = query.playerIDs.empty() ? size_t(std::max(query.rangeStart, 1) - 1) : 0;
                const size_t length = query.playerIDs.empty() ? size_t(std::max(query.rangeLength, 0)) : ranked.size();
                // Comparing i - first with the length avoids the sum first + length. A start
                // beyond the last score returns no scores.
                for (size_t i = first; i < ranked.size() && i - first < length; ++i)
                    result.scores.push_back(ranked[i]);
                // A leaderboard without a configured title leaves the title empty, and this is not
                // an error.
                auto title = m_LeaderboardTitles.find(query.category);
                if (title != m_LeaderboardTitles.end())
                    result.title = title->second;
            }
        }
        completion(result, error);
    });
}
