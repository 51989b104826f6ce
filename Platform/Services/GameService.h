#pragma once
// The device's game service (sign-in, friends and other players, achievements and their
// descriptions, scores and leaderboards, photos) as a deterministic local stand-in. Requests
// return at once; each completion runs on the service scheduler's worker thread, the
// configured number of frames later (ServiceScheduler.h). Its state changes as a real service's
// would: reported progress and scores are there for the next load.
//
// Keys of ServiceSettings.txt (words split at blanks; the last field of a line keeps its blanks):
//   gameService = available | unavailable        whether the device has the service (available)
//   signIn = succeed | fail [description]        the sign-in's answer (succeed)
//   localPlayer = <id> <alias> [underage]        the player who signs in (G:0 "Player")
//   player = <id> <alias>                        another player the service knows
//   friend = <id>                                a friend of the local player (a known player)
//   photo = <id> <file>                          a player's photo, a PNG file of the data folder
//   achievementImage = <id> <file>               an achievement's image, a PNG file of the data folder
//   achievementDescription = <id> <points> <hidden yes|no> <title>|<achieved>|<unachieved>
//   achievement = <id> <percent> <completed yes|no> <hidden yes|no> <seconds since 1970>
//   leaderboard = <id> <title>
//   score = <leaderboard> <player id> <value> <seconds since 1970> [formatted value]
//   fail = <operation> [description]             the operation answers with an error
//   delay = <operation> <frames>                 the operation answers that many frames late (0)
// Operations: signIn, friends, players, photo, achievementDescriptions, achievements,
// reportAchievement, resetAchievements, reportScore, scores, achievementImage.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class ServiceSettings;

// An error as the service reports it: empty description means none.
struct GameServiceError
{
    std::string domain;  // "GKErrorDomain" for the service's own errors
    int code = 0;
    std::string description;
    bool IsError() const { return !description.empty(); }
};

struct GameServicePlayer
{
    std::string playerID;
    std::string alias;
    bool isFriend = false;
    bool underage = false;
};

struct GameServiceAchievementDescription
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int points = 0;
};

struct GameServiceAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
    bool completed = false;
    bool hidden = false;
    double lastReportedDate = 0.0;  // seconds since 1970-01-01 00:00:00 UTC
};

struct GameServiceScore
{
    std::string category;
    int64_t value = 0;
    double date = 0.0;  // seconds since 1970-01-01 00:00:00 UTC
    std::string formattedValue;
    std::string playerID;
    int rank = 0;
};

// Which scores of a leaderboard a load asks for.
struct GameServiceLeaderboardQuery
{
    std::string category;
    int timeScope = 2;    // kept, not applied: every score counts as recent
    int playerScope = 0;  // 0 everyone, 1 the local player's friends (and the player)
    int rangeStart = 1;   // 1-based rank of the first score
    int rangeLength = 10;
    std::vector<std::string> playerIDs;  // when not empty: only these players, whatever the range
};

struct GameServiceLeaderboardResult
{
    std::vector<GameServiceScore> scores;
    bool hasLocalPlayerScore = false;
    GameServiceScore localPlayerScore;
    uint32_t maxRange = 0;
    std::string title;
};

class GameService
{
public:
    enum Operation
    {
        kSignIn,
        kFriends,
        kPlayers,
        kPhoto,
        kAchievementDescriptions,
        kAchievements,
        kReportAchievement,
        kResetAchievements,
        kReportScore,
        kScores,
        kAchievementImage,
        kOperationCount
    };

    static GameService& Get();

    // Replaces the whole state from the settings (and forgets the pending answers); rejected
    // lines are reported. Without settings: available, sign-in succeeds, no data.
    void Configure(const ServiceSettings& settings);

    bool IsAvailable();
    bool IsAuthenticated();
    // The local player once signed in; empty before.
    GameServicePlayer LocalPlayer();

    void Authenticate(std::function<void(const GameServiceError&)> completion);
    void LoadFriendIDs(std::function<void(const std::vector<std::string>&, const GameServiceError&)> completion);
    // Unknown identifiers are left out of the answer.
    void LoadPlayers(const std::vector<std::string>& playerIDs,
                     std::function<void(const std::vector<GameServicePlayer>&, const GameServiceError&)> completion);
    // The PNG bytes of the player's photo; an error when the player has none.
    void LoadPhoto(const std::string& playerID,
                   std::function<void(const std::vector<uint8_t>&, const GameServiceError&)> completion);
    // The PNG bytes of the achievement's image; an error when it has none.
    void LoadAchievementImage(const std::string& identifier,
                              std::function<void(const std::vector<uint8_t>&, const GameServiceError&)> completion);
    void LoadAchievementDescriptions(
        std::function<void(const std::vector<GameServiceAchievementDescription>&, const GameServiceError&)> completion);
    void LoadAchievements(std::function<void(const std::vector<GameServiceAchievement>&, const GameServiceError&)> completion);
    // Completed at 100 percent or more; dated with the service's clock.
    void ReportAchievement(const std::string& identifier, double percentComplete, bool showsCompletionBanner,
                           std::function<void(const GameServiceError&)> completion);
    void ResetAchievements(std::function<void(const GameServiceError&)> completion);
    void ReportScore(const std::string& category, int64_t value, std::function<void(const GameServiceError&)> completion);
    // Scores ranked by value, highest first (rank 1).
    void LoadScores(const GameServiceLeaderboardQuery& query,
                    std::function<void(const GameServiceLeaderboardResult&, const GameServiceError&)> completion);

    // The service's own screens: nothing is drawn here; the screen is logged as shown and
    // counts as dismissed at once. kind is "achievements" or "leaderboard".
    void ShowScreen(const std::string& kind, const std::string& category, int timeScope);
    int ShownScreenCount();

    // The service's clock (seconds since 1970): a fixed start that each report moves on by one
    // second, so that dates are deterministic.
    double Now();

private:
    GameService();

    // The configured error of an operation, or a "not signed in" error while signed out.
    GameServiceError ErrorFor(Operation operation, bool needsSignIn);
    void Answer(Operation operation, std::function<void()> task);
    void ApplySetting(const struct ServiceSetting& setting);
    // The bytes of a configured image file (photo or achievement image) of the data folder.
    void LoadImageFile(Operation operation, const std::map<std::string, std::string>& files, const std::string& key,
                       const char* missing, std::function<void(const std::vector<uint8_t>&, const GameServiceError&)> completion);

    std::mutex m_Mutex;  // the state below; completions run on the scheduler's worker
    bool m_Available = true;
    bool m_Authenticated = false;
    GameServiceError m_SignInError;
    GameServicePlayer m_LocalPlayer;
    std::vector<GameServicePlayer> m_Players;
    std::vector<std::string> m_FriendIDs;
    std::map<std::string, std::string> m_PhotoFiles;
    std::map<std::string, std::string> m_AchievementImageFiles;
    std::vector<GameServiceAchievementDescription> m_Descriptions;
    std::vector<GameServiceAchievement> m_Achievements;
    std::map<std::string, std::string> m_LeaderboardTitles;
    std::vector<GameServiceScore> m_Scores;
    GameServiceError m_Failures[kOperationCount];
    int m_Delays[kOperationCount] = {};
    double m_Clock = 0.0;
    int m_ShownScreens = 0;
    std::string m_DataFolder;
};
