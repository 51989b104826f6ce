#pragma once
// The engine's side of the platform's game service behind the managed GameCenterPlatform and
// GcLeaderboard: the internal calls' work and the result queue. The service's completions
// arrive on its own threads; everything they hand to scripts is queued here and runs on the
// main thread, one queued result per player-loop pass.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <mono/metadata/object.h>

// A queued result without an argument.
inline constexpr int kGameCenterNoArgument = -1000;

// Appends (method name, argument) under the queue's lock, from any thread. The payload, when
// given, runs on the main thread first, in the same pass: the calls that build the managed side's
// lists before the result that completes them. A null name runs only the payload.
void QueueGameCenterResult(const char* methodName, int argument, std::function<void()> payload = {});
// The player loop's step: takes at most one queued result and delivers it.
void InvokeGameCenterDeferredCallback();
size_t GetQueuedGameCenterResultCount();
// Forgets the queued results and the achievement cache (the service was configured anew).
void ResetGameCenterState();

// GameCenterPlatform's internal calls (main thread).
void GameCenterAuthenticate();
bool GameCenterAuthenticated();
std::string GameCenterUserName();
std::string GameCenterUserID();
bool GameCenterUnderage();
// The cached local-player image when signed in and cached; otherwise a new placeholder, cached.
MonoObject* GameCenterUserImage();
void GameCenterLoadFriends();
void GameCenterLoadUsers(const std::vector<std::string>& playerIDs);
void GameCenterLoadAchievementDescriptions();
void GameCenterLoadAchievements();
void GameCenterReportProgress(const std::string& identifier, double percent);
void GameCenterResetAllAchievements();
void GameCenterShowDefaultAchievementBanner(bool show);
void GameCenterReportScore(int64_t score, const std::string& category);
void GameCenterLoadScores(const std::string& category);
void GameCenterShowAchievementsUI();
void GameCenterShowLeaderboardUI(const std::string& category, int timeScope);

// GcLeaderboard's internal calls; leaderboard is the managed object.
void GcLeaderboardLoadScores(MonoObject* leaderboard, const std::string& category, int from, int count, int userScope,
                             int timeScope);
void GcLeaderboardLoadScoresWithUsers(MonoObject* leaderboard, const std::string& category, int timeScope,
                                      const std::vector<std::string>& playerIDs);
bool GcLeaderboardLoading(MonoObject* leaderboard);
void GcLeaderboardDispose(MonoObject* leaderboard);
