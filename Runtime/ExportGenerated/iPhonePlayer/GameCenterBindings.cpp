// Internal calls of KorvaEngine.SocialPlatforms.GameCenter.GameCenterPlatform and GcLeaderboard,
// over the engine's game-service layer.
#include <mono/metadata/object.h>

#include "PlatformDependent/iPhonePlayer/GameCenter.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// The strings of a managed string array in order; null elements become "".
std::vector<std::string> StringArrayToVector(MonoArray* array)
{
    // A null array gives the same empty vector as an array of length zero, so the callers pass
    // their argument on without a null test of their own.
    std::vector<std::string> strings;
    // The null test has to come before the length is read, since this length helper is the
    // unchecked one. A null array counts as 0 and the loop is skipped.
    const int length = array != nullptr ? GetManagedArrayLengthUnchecked(array) : 0;
    for (int i = 0; i < length; ++i)
        strings.push_back(ManagedStringToUtf8(mono_array_get(array, MonoString*, i)));
    return strings;
}

// This function and the ones below convert arguments and results and forward to the engine layer;
// no state is kept here. A script reaches them through the table at the end of the namespace.
void GameCenterPlatform_CUSTOM_Internal_Authenticate() { GameCenterAuthenticate(); }
mono_bool GameCenterPlatform_CUSTOM_Internal_Authenticated() { return GameCenterAuthenticated(); }
MonoString* GameCenterPlatform_CUSTOM_Internal_UserName() { return CreateManagedStringFromStd(GameCenterUserName()); }
MonoString* GameCenterPlatform_CUSTOM_Internal_UserID() { return CreateManagedStringFromStd(GameCenterUserID()); }
mono_bool GameCenterPlatform_CUSTOM_Internal_Underage() { return GameCenterUnderage(); }
MonoObject* GameCenterPlatform_CUSTOM_Internal_UserImage() { return GameCenterUserImage(); }
void GameCenterPlatform_CUSTOM_Internal_LoadFriends() { GameCenterLoadFriends(); }
// The IDs are copied into native strings before the call, so the layer receives no reference to
// the managed array.
void GameCenterPlatform_CUSTOM_Internal_LoadUsers(MonoArray* userIDs) { GameCenterLoadUsers(StringArrayToVector(userIDs)); }
void GameCenterPlatform_CUSTOM_Internal_LoadAchievementDescriptions() { GameCenterLoadAchievementDescriptions(); }
void GameCenterPlatform_CUSTOM_Internal_LoadAchievements() { GameCenterLoadAchievements(); }

void GameCenterPlatform_CUSTOM_Internal_ReportProgress(MonoString* identifier, double progress)
{
    // The progress goes through as given. No range is checked or clamped at this point.
    GameCenterReportProgress(ManagedStringToUtf8(identifier), progress);
}

void GameCenterPlatform_CUSTOM_Internal_ResetAllAchievements() { GameCenterResetAllAchievements(); }
void GameCenterPlatform_CUSTOM_Internal_ShowDefaultAchievementBanner(mono_bool show) { GameCenterShowDefaultAchievementBanner(show); }

void GameCenterPlatform_CUSTOM_Internal_ReportScore(int64_t score, MonoString* category)
{
    // The score stays 64 bits wide all the way, so large values are not cut on their way to the
    // layer.
    GameCenterReportScore(score, ManagedStringToUtf8(category));
}

void GameCenterPlatform_CUSTOM_Internal_LoadScores(MonoString* category) { GameCenterLoadScores(ManagedStringToUtf8(category)); }
void GameCenterPlatform_CUSTOM_Internal_ShowAchievementsUI() { GameCenterShowAchievementsUI(); }
// Shares its layer call with Internal_ShowSpecificLeaderboardUI below. Here the leaderboard and
// the time scope are fixed constants instead of arguments from the script.
void GameCenterPlatform_CUSTOM_Internal_ShowLeaderboardUI() { GameCenterShowLeaderboardUI("", 2); }

void GameCenterPlatform_CUSTOM_Internal_ShowSpecificLeaderboardUI(MonoString* leaderboardID, int timeScope)
{
    GameCenterShowLeaderboardUI(ManagedStringToUtf8(leaderboardID), timeScope);
}

// The leaderboard calls hand over self as the managed object itself. No native pointer is taken
// from it here, unlike in bindings that unwrap self first.
void GcLeaderboard_CUSTOM_Internal_LoadScores(MonoObject* self, MonoString* category, int from, int count, int userScope,
                                              int timeScope)
{
    GcLeaderboardLoadScores(self, ManagedStringToUtf8(category), from, count, userScope, timeScope);
}

void GcLeaderboard_CUSTOM_Internal_LoadScoresWithUsers(MonoObject* self, MonoString* category, int timeScope, MonoArray* userIDs)
{
    GcLeaderboardLoadScoresWithUsers(self, ManagedStringToUtf8(category), timeScope, StringArrayToVector(userIDs));
}

mono_bool GcLeaderboard_CUSTOM_Loading(MonoObject* self) { return GcLeaderboardLoading(self); }
void GcLeaderboard_CUSTOM_Dispose(MonoObject* self) { GcLeaderboardDispose(self); }

// The name is used twice: as text for the managed method and pasted into the C++ function's name.
// Internal_UserID, for example, binds "...GameCenterPlatform::Internal_UserID" to
// GameCenterPlatform_CUSTOM_Internal_UserID, so renaming one side means renaming the other.
#define KORVA_GAMECENTER_ICALL(name) \
    KORVA_ICALL("KorvaEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" #name, GameCenterPlatform_CUSTOM_##name)
// Works the same way for the leaderboard class: Loading binds "...GcLeaderboard::Loading" to
// GcLeaderboard_CUSTOM_Loading.
#define KORVA_LEADERBOARD_ICALL(name) \
    KORVA_ICALL("KorvaEngine.SocialPlatforms.GameCenter.GcLeaderboard::" #name, GcLeaderboard_CUSTOM_##name)

// A new binding needs both its function and an entry here. The functions are local to this
// namespace, so nothing outside can name them directly.
const InternalCall kInternalCalls[] = {
    KORVA_GAMECENTER_ICALL(Internal_Authenticate),
    KORVA_GAMECENTER_ICALL(Internal_Authenticated),
    KORVA_GAMECENTER_ICALL(Internal_UserName),
    KORVA_GAMECENTER_ICALL(Internal_UserID),
    KORVA_GAMECENTER_ICALL(Internal_Underage),
    KORVA_GAMECENTER_ICALL(Internal_UserImage),
    KORVA_GAMECENTER_ICALL(Internal_LoadFriends),
    KORVA_GAMECENTER_ICALL(Internal_LoadUsers),
    KORVA_GAMECENTER_ICALL(Internal_LoadAchievementDescriptions),
    KORVA_GAMECENTER_ICALL(Internal_LoadAchievements),
    KORVA_GAMECENTER_ICALL(Internal_ReportProgress),
    KORVA_GAMECENTER_ICALL(Internal_ResetAllAchievements),
    KORVA_GAMECENTER_ICALL(Internal_ShowDefaultAchievementBanner),
    KORVA_GAMECENTER_ICALL(Internal_ReportScore),
    KORVA_GAMECENTER_ICALL(Internal_LoadScores),
    KORVA_GAMECENTER_ICALL(Internal_ShowAchievementsUI),
    KORVA_GAMECENTER_ICALL(Internal_ShowLeaderboardUI),
    KORVA_GAMECENTER_ICALL(Internal_ShowSpecificLeaderboardUI),
    KORVA_LEADERBOARD_ICALL(Internal_LoadScores),
    KORVA_LEADERBOARD_ICALL(Internal_LoadScoresWithUsers),
    KORVA_LEADERBOARD_ICALL(Loading),
    KORVA_LEADERBOARD_ICALL(Dispose),
};

#undef KORVA_GAMECENTER_ICALL
#undef KORVA_LEADERBOARD_ICALL
}

// Stands outside the unnamed namespace so that other code can call it. The table keeps internal
// linkage, which lets other bindings use the name kInternalCalls too.
void RegisterGameCenterInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
}
