/*
 * Bridges the managed GameCenterPlatform and GcLeaderboard classes to the GameService interface. A
 * request goes out with a completion that does no managed work itself: it copies the answer into a
 * queue entry through QueueGameCenterResult. InvokeGameCenterDeferredCallback later takes one
 * entry per call, runs its payload, which builds the managed strings, arrays and textures, and
 * then calls the named callback, so scripts hear of a result after its data is in place. Requests
 * and completions share one GameCenterService, whose mutex covers the availability answer, the
 * achievement cache, the banner flag and the local player's image. That mutex is not recursive, so
 * functions that take it must not call one another while holding it.
 */
#include "PlatformDependent/iPhonePlayer/GameCenter.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>

#include "Platform/Services/GameService.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
constexpr char kGameCenterNamespace[] = "KorvaEngine.SocialPlatforms.GameCenter";

// The managed records, field for field (GcUserProfileData and the rest).
struct GcUserProfileData
{
    MonoString* userName;
    MonoString* userID;
    int32_t isFriend;
    // Null when the record is sent. The photo follows in a separate SetFriendImage or SetUserImage
    // call with the same index.
    MonoObject* image;
};

struct GcAchievementDescriptionData
{
    MonoString* identifier;
    MonoString* title;
    // Sent as null; an image that loaded is set afterwards through SetAchievementDescriptionImage.
    MonoObject* image;
    MonoString* achievedDescription;
    MonoString* unachievedDescription;
    int32_t hidden;
    int32_t points;
};

struct GcAchievementData
{
    MonoString* identifier;
    double percentCompleted;
    int32_t completed;
    int32_t hidden;
    int32_t lastReportedDate;
};

struct GcScoreData
{
    MonoString* category;
    // The 64-bit score travels as two 32-bit halves, split in ToScoreData.
    int32_t valueLow;
    int32_t valueHigh;
    int32_t date;
    MonoString* formattedValue;
    MonoString* playerID;
    int32_t rank;
};

// One answer waiting for the main thread. Either part may be absent: without a payload only the
// method is called, and with a null methodName the payload makes the managed call itself. A method
// with the argument kGameCenterNoArgument is called with no parameters.
struct QueuedResult
{
    // Only the pointer is kept, so the text must outlive the entry; the callers here pass string
    // literals.
    const char* methodName;
    int argument;
    std::function<void()> payload;
};

class ResultQueue
{
public:
    Mutex mutex;
    std::deque<QueuedResult> entries;
};

// Created at the first use and never deleted, so a completion that arrives while static objects
// are being destroyed still finds a live queue.
ResultQueue& GetResultQueue()
{
    static ResultQueue* queue = new ResultQueue();
    return *queue;
}

// What the engine keeps of the service between calls, shared with the completions.
struct GameCenterService
{
    std::mutex mutex;
    bool availabilityKnown = false;
    bool available = false;
    // Tells a cache that was loaded and is empty from one that was never loaded; only the latter
    // makes a progress report fetch the achievements first.
    bool hasAchievementCache = false;
    std::map<std::string, GameServiceAchievement> achievementCache;
    bool showsCompletionBanner = false;
    uint32_t localPlayerImage = 0;  // a handle on the managed texture, 0 while none is cached
};

// Like the result queue, one instance that is never deleted, because completions may reach it at
// any later time.
GameCenterService& GetService()
{
    static GameCenterService* service = new GameCenterService();
    return *service;
}

// Fixed at the first call that needs it, as the device's answer does not change.
bool ServiceAvailable()
{
    GameCenterService& service = GetService();
    std::lock_guard<std::mutex> lock(service.mutex);
    // The answer is asked for and logged once; ResetGameCenterState clears availabilityKnown,
    // after which the next call asks again. The mutex is held throughout, so callers must not hold
    // it already.
    if (!service.availabilityKnown)
    {
        service.availabilityKnown = true;
        service.available = GameService::Get().IsAvailable();
        if (!service.available)
            ConsolePrintf("Warning, GameCenter is not supported on this device\n");
    }
    return service.available;
}

// Gives null, with an error logged, both when there is no scripting manager and when the class is
// not found. Callers have to check for null.
MonoClass* GameCenterClass(const char* name)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    MonoClass* klass = manager != nullptr ? manager->FindClass(kGameCenterNamespace, name) : nullptr;
    if (klass == nullptr)
        ErrorString(FormatString("The managed class %s.%s is missing.", kGameCenterNamespace, name));
    return klass;
}

// A static method of GameCenterPlatform with the given arguments (main thread).
void CallGameCenterStatic(const char* methodName, void** arguments)
{
    if (MonoClass* platform = GameCenterClass("GameCenterPlatform"))
        CallStaticMethodInClass(platform, methodName, arguments);
}

// The managed side takes results as bool or int: the argument goes in the form it declares.
void CallGameCenterStaticWithInt(const char* methodName, int argument)
{
    MonoClass* platform = GameCenterClass("GameCenterPlatform");
    if (platform == nullptr)
        return;
    // Looks for an overload with exactly one parameter.
    MonoMethod* method = mono_class_get_method_from_name(platform, methodName, 1);
    if (method == nullptr)
    {
        CallStaticMethodInClass(platform, methodName, nullptr);  // reports the missing method
        return;
    }
    // Mono's signature iterator starts from null, so this single call yields the first parameter's
    // type, which decides how the argument is passed.
    void* iterator = nullptr;
    MonoType* parameter = mono_signature_get_params(mono_method_signature(method), &iterator);
    // Reduced to 0 or 1 rather than passed as it is: a managed bool is one byte, so an argument
    // such as 256 would otherwise have a zero low byte and read as false.
    mono_bool flag = argument != 0;
    int32_t value = argument;
    // Value type arguments are passed to Mono by address, so flag and value must stay alive until
    // the invocation below has returned.
    void* arguments[] = {parameter != nullptr && mono_type_get_type(parameter) == MONO_TYPE_BOOLEAN
                             ? static_cast<void*>(&flag)
                             : static_cast<void*>(&value)};
    MonoObject* raised = nullptr;
    InvokeStaticMethod(method, arguments, &raised);
}

MonoString* ManagedString(const std::string& text)
{
    return CreateManagedStringFromStd(text);
}

// The picture used wherever a photo is missing (main thread).
MonoObject* PlaceholderImage()
{
    Texture2D* texture = CreateTexture2D(kMemTexture, 4);
    if (texture == nullptr || !texture->InitTexture(76, 76, kTexFormatARGB32, 0, 1, 0))
        return nullptr;
    // No picture: transparent rather than whatever the new storage held.
    if (uint8_t* pixels = texture->GetRawImageData())
    {
        // ARGB32 takes four bytes a pixel, so this clears 76 * 76 * 4 = 23104 bytes, the whole of
        // the one mip level. The alpha bytes become zero too, which is what makes it transparent.
        std::memset(pixels, 0, size_t(76) * 76 * 4);
        texture->UpdateImageDataDontTouchMipmap();
    }
    return GetManagedWrapper(texture);
}

// A texture of the PNG's size filled from it (main thread).
MonoObject* TextureFromPNG(const std::vector<uint8_t>& bytes)
{
    Texture2D* texture = CreateTexture2D(kMemTexture, 4);
    if (texture == nullptr)
        return nullptr;
    LoadImageIntoTexture(*texture, bytes.data(), bytes.size(), 0, false);
    return GetManagedWrapper(texture);
}

// What a finished photo load is kept as until the main thread makes its texture.
struct PhotoResult
{
    std::vector<uint8_t> bytes;
    // Can be set while bytes is not empty; ImageFromPhoto then uses the bytes as a cached picture.
    GameServiceError error;
};

// The texture a photo load gives the managed side (main thread).
MonoObject* ImageFromPhoto(const PhotoResult& photo)
{
    // Three outcomes: without an error the bytes are decoded; with an error but some bytes those
    // are used as the cached image; with an error and no bytes the placeholder stands in. The
    // check for code 3 only adds a log line and does not change which picture is chosen.
    if (!photo.error.IsError())
        return TextureFromPNG(photo.bytes);
    ConsolePrintf("Failed to download image: %s\n", photo.error.description.c_str());
    if (photo.error.domain == "GKErrorDomain" && photo.error.code == 3)
        ConsolePrintf("The user probably does not have a profile photo set up\n");
    if (photo.bytes.empty())
        return PlaceholderImage();
    ConsolePrintf("Using cached image\n");
    return TextureFromPNG(photo.bytes);
}

// Replaces the cached image, or drops it when given null. The old handle is freed first, so at
// most one texture is held by it, and the pinned handle is what keeps the managed texture alive
// while only this native code refers to it. Takes the service mutex, so the caller must not hold
// it.
void SetCachedLocalPlayerImage(MonoObject* image)
{
    GameCenterService& service = GetService();
    std::lock_guard<std::mutex> lock(service.mutex);
    if (service.localPlayerImage != 0)
        FreeGCHandle(service.localPlayerImage);
    service.localPlayerImage = image != nullptr ? CreatePinnedGCHandle(image) : 0;
}

// Finished image loads of one list, kept until the last has arrived: their order of arrival
// is the order in which the managed side hears of them.
struct ImageLoads
{
    // The expected count must be above zero. With nothing to load Add is never called and the list
    // would never complete, so both users of this type answer empty lists separately.
    explicit ImageLoads(size_t expected) : expected(expected) {}
    std::mutex mutex;
    const size_t expected;
    std::vector<std::pair<int32_t, PhotoResult>> finished;

    // True for the load that completes the list.
    bool Add(int32_t index, PhotoResult result)
    {
        // Completions may overlap. As the insertion and the comparison happen under one lock,
        // exactly one of them sees the full count, provided each load answers once. After that
        // nothing is added, which is why the payloads read finished without the lock.
        std::lock_guard<std::mutex> lock(mutex);
        finished.emplace_back(index, std::move(result));
        return finished.size() == expected;
    }
};

// Whole seconds, truncated, as the records carry them.
int32_t WholeSeconds(double seconds)
{
    // Written as a negated range test so that NaN, which fails every comparison, is caught here
    // too and becomes INT32_MIN. Converting an out of range double to an integer is undefined, so
    // large values are clamped: 3e9 gives INT32_MAX, -3e9 gives INT32_MIN, while 12.9 gives 12 and
    // -1.9 gives -1.
    if (!(seconds >= double(INT32_MIN) && seconds <= double(INT32_MAX)))
        return seconds > 0 ? INT32_MAX : INT32_MIN;
    return static_cast<int32_t>(seconds);
}

// The platform's date description ("2012-06-01 00:00:01 +0000") for the log lines.
std::string DescribeDate(double seconds)
{
    // Taken as seconds since 1970 with the fraction dropped; 0 prints as "1970-01-01 00:00:00
    // +0000".
    const time_t whole = static_cast<time_t>(seconds);
    tm parts;
    // Broken down in UTC, which the fixed "+0000" in the format relies on.
    gmtime_r(&whole, &parts);
    char text[64];
    strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S +0000", &parts);
    return text;
}

// Copies native records into a new managed array of the named value type, or gives null when the
// class is missing. An empty vector gives an array of length zero. Record must match the managed
// struct in size and field order, because the element address is worked out from sizeof(Record)
// while Mono copies by the layout of klass. The copy goes through the write barrier because the
// records hold managed references, which the collector has to hear about when they are stored in
// the array.
template <typename Record>
MonoArray* RecordArray(const char* className, const std::vector<Record>& records)
{
    MonoClass* klass = GameCenterClass(className);
    if (klass == nullptr)
        return nullptr;
    MonoArray* array = mono_array_new(mono_domain_get(), klass, records.size());
    for (size_t i = 0; i < records.size(); ++i)
        mono_gc_wbarrier_value_copy(mono_array_addr_with_size(array, sizeof(Record), i), const_cast<Record*>(&records[i]), 1, klass);
    return array;
}

GcScoreData ToScoreData(const GameServiceScore& score)
{
    // Made unsigned first so that the mask and shift work on the plain bit pattern. For example
    // 5000000000 is 0x12A05F200, giving low 705032704 and high 1; -1 gives -1 in both halves. The
    // low half can therefore be negative for a positive score, and must be read as unsigned when
    // the two are joined.
    const uint64_t value = static_cast<uint64_t>(score.value);
    return GcScoreData{ManagedString(score.category), static_cast<int32_t>(value & 0xffffffffu),
                       static_cast<int32_t>(value >> 32), WholeSeconds(score.date), ManagedString(score.formattedValue),
                       ManagedString(score.playerID), score.rank};
}

// Creates managed strings and an array, so it is called from queued payloads and not from the
// service's completions.
MonoArray* ScoreArray(const std::vector<GameServiceScore>& scores)
{
    std::vector<GcScoreData> records;
    for (const GameServiceScore& score : scores)
        records.push_back(ToScoreData(score));
    return RecordArray("GcScoreData", records);
}

// Selects which set of managed methods a list is delivered through: the friends methods, whose
// final callback takes a success value, or the users methods, whose final callback takes none.
enum class PlayerList
{
    kFriends,
    kUsers
};

// An empty list: the managed side's list is emptied too, so that no earlier players stay in it.
// A friends list the service failed to give is answered as a failure, not as no friends.
void PlayerListComplete(PlayerList list, bool succeeded = true)
{
    const bool friends = list == PlayerList::kFriends;
    // The payload runs before the named callback, so the list is already empty when the script is
    // told. For users the succeeded value is not passed on, as that callback has no parameter.
    QueueGameCenterResult(friends ? "TriggerFriendsCallbackWrapper" : "TriggerUsersCallbackWrapper",
                          friends ? (succeeded ? 1 : 0) : kGameCenterNoArgument, [friends] {
                              int32_t none = 0;
                              void* arguments[] = {&none};
                              CallGameCenterStatic(friends ? "ClearFriends" : "ClearUsers", arguments);
                          });
}

// Works in stages: the player records, then one photo request for each player, then a single queue
// entry with everything. The photos share one ImageLoads, and the completion that fills it queues
// the entry; the others return after storing their result. A photo that fails still counts, so one
// missing picture does not hold back the list.
void LoadPlayers(const std::vector<std::string>& playerIDs, PlayerList list)
{
    if (playerIDs.empty())
        return PlayerListComplete(list);
    GameService::Get().LoadPlayers(playerIDs, [list](const std::vector<GameServicePlayer>& players,
                                                     const GameServiceError& error) {
        // An empty answer without an error also ends here, because no photo load would ever
        // complete it. It is logged the same way, but a friends list then reports success with no
        // players.
        if (error.IsError() || players.empty())
        {
            ConsolePrintf("Error while loading user list\n");
            return PlayerListComplete(list, !error.IsError());
        }
        // Each player's photo is loaded; the list's records and photos reach the managed side
        // in the pass that completes it, once the last photo has arrived.
        auto photos = std::make_shared<ImageLoads>(players.size());
        for (size_t i = 0; i < players.size(); ++i)
        {
            // The players are captured by value, since the reference given to the outer completion
            // need not be valid by the time a photo arrives.
            GameService::Get().LoadPhoto(players[i].playerID, [list, players, photos, i](const std::vector<uint8_t>& bytes,
                                                                                      const GameServiceError& error) {
                if (!photos->Add(static_cast<int32_t>(i), PhotoResult{bytes, error}))
                    return;
                const bool friends = list == PlayerList::kFriends;
                QueueGameCenterResult(friends ? "TriggerFriendsCallbackWrapper" : "TriggerUsersCallbackWrapper",
                                      friends ? 1 : kGameCenterNoArgument, [players, photos, friends] {
                                          // The clear call receives the new number of players, and
                                          // comes before the records, which are set by index. The
                                          // photos come last, each with the index of its player's
                                          // record.
                                          int32_t count = static_cast<int32_t>(players.size());
                                          void* clearArguments[] = {&count};
                                          CallGameCenterStatic(friends ? "ClearFriends" : "ClearUsers", clearArguments);
                                          for (int32_t i = 0; i < count; ++i)
                                          {
                                              const GameServicePlayer& player = players[i];
                                              GcUserProfileData record{ManagedString(player.alias),
                                                                       ManagedString(player.playerID),
                                                                       player.isFriend ? 1 : 0, nullptr};
                                              void* setArguments[] = {&record, &i};
                                              CallGameCenterStatic(friends ? "SetFriends" : "SetUser", setArguments);
                                          }
                                          for (auto& [index, photo] : photos->finished)
                                          {
                                              // The photos lie in order of arrival, so the stored
                                              // index, not the position in the vector, names the
                                              // player. With arrivals 2, 0, 1 the first image set
                                              // is that of player 2.
                                              int32_t number = index;
                                              void* imageArguments[] = {ImageFromPhoto(photo), &number};
                                              CallGameCenterStatic(friends ? "SetFriendImage" : "SetUserImage",
                                                                   imageArguments);
                                          }
                                      });
            });
        }
    });
}

// Sends the report without looking at the cache; the script gets 1 or 0 once the service has
// answered.
void ReportAchievement(const std::string& identifier, double percent, bool banner)
{
    ConsolePrintf("Reporting achievement %s, with %f\n", identifier.c_str(), percent);
    GameService::Get().ReportAchievement(identifier, percent, banner, [](const GameServiceError& error) {
        QueueGameCenterResult("ProgressCallbackWrapper", error.IsError() ? 0 : 1);
    });
}

// Steps 2 to 5 of a progress report, on a filled cache.
void ReportProgressWithCache(const std::string& identifier, double percent)
{
    GameCenterService& service = GetService();
    bool banner = false;
    {
        // This scope ends before ReportAchievement, so the service is called without the lock; the
        // banner flag is copied out for that reason.
        std::lock_guard<std::mutex> lock(service.mutex);
        ConsolePrintf("Looking for %s, cache count is %d\n", identifier.c_str(), int(service.achievementCache.size()));
        auto found = service.achievementCache.find(identifier);
        if (found != service.achievementCache.end())
        {
            // Progress may only rise. With 50 cached, a report of 50 or 40 is answered with 0 and
            // not sent, while 75 is stored and sent. Once 100 is cached nothing more is sent for
            // that identifier. The comparison is negated so that a NaN percent is refused as well.
            if (found->second.percentComplete >= 100.0 || !(percent > found->second.percentComplete))
            {
                ConsolePrintf("Already reported %s\n", identifier.c_str());
                QueueGameCenterResult("ProgressCallbackWrapper", 0);
                return;
            }
            found->second.percentComplete = percent;
        }
        else
            service.achievementCache[identifier] = GameServiceAchievement{identifier, percent, false, false, 0.0};
        banner = service.showsCompletionBanner;
    }
    ReportAchievement(identifier, percent, banner);
}

// The shared state of one GcLeaderboard load, kept by the managed object's record and by the
// load's completion (which may outlive the record: Dispose while loading).
struct LeaderboardLoad
{
    // True from construction until the answer is delivered on the main thread, not merely until
    // the service has replied. Atomic, so it can be read without a lock.
    std::atomic<bool> loading{true};
    uint32_t leaderboardHandle = 0;  // keeps the managed GcLeaderboard until the answer
};

// What the managed GcLeaderboard's first field points at.
struct GcLeaderboardRecord
{
    // Shared with the load's completion, so deleting the record does not take the state away from
    // a load still under way. The record itself belongs to the managed object's field and is
    // deleted by a new load or by Dispose.
    std::shared_ptr<LeaderboardLoad> load;
};

MonoClassField* LeaderboardRecordField(MonoObject* leaderboard)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(leaderboard), "m_InternalLeaderboard");
    if (field == nullptr)
        ErrorString("GcLeaderboard has no field m_InternalLeaderboard.");
    return field;
}

// Null for a null object, for a class without the field, and for an object on which no load was
// started or which has been disposed.
GcLeaderboardRecord* GetLeaderboardRecord(MonoObject* leaderboard)
{
    MonoClassField* field = leaderboard != nullptr ? LeaderboardRecordField(leaderboard) : nullptr;
    if (field == nullptr)
        return nullptr;
    GcLeaderboardRecord* record = nullptr;
    // The field holds a plain pointer, which Mono copies out by value into record.
    mono_field_get_value(leaderboard, field, &record);
    return record;
}

void SetLeaderboardRecord(MonoObject* leaderboard, GcLeaderboardRecord* record)
{
    // The field is a value type, so Mono wants the address of the value: &record is passed even
    // when record is null, which stores a null pointer in the field.
    if (MonoClassField* field = LeaderboardRecordField(leaderboard))
        mono_field_set_value(leaderboard, field, &record);
}

// A GcLeaderboard instance method with at most one argument.
void CallLeaderboard(MonoObject* leaderboard, const char* methodName, void* argument)
{
    ScriptingInvocation invocation(mono_object_get_class(leaderboard), methodName);
    if (invocation.method == nullptr)
    {
        ErrorString(FormatString("Couldn't call method %s in class GcLeaderboard because it wasn't found.", methodName));
        return;
    }
    invocation.target = leaderboard;
    // References such as the score array and the title are passed as the object itself, values
    // such as the local score and the maximum range by their address. A null argument means the
    // method is called with none.
    invocation.arguments.pointers[0] = argument;
    invocation.arguments.count = argument != nullptr ? 1 : 0;
    invocation.Invoke();
}

// Loads the scores and answers the managed leaderboard (load given) or ScoreLoaderCallbackWrapper.
void LoadScores(const GameServiceLeaderboardQuery& query, std::shared_ptr<LeaderboardLoad> load)
{
    GameService::Get().LoadScores(query, [load](const GameServiceLeaderboardResult& result, const GameServiceError& error) {
        if (error.IsError())
            LogString(FormatString("Failed to load scores %s\n", error.description.c_str()));
        else
        {
            for (size_t i = 0; i < result.scores.size(); ++i)
            {
                const GameServiceScore& score = result.scores[i];
                LogString(FormatString("Nr %d: %s - %s - %s\n", int(i), score.playerID.c_str(), score.formattedValue.c_str(),
                                       DescribeDate(score.date).c_str()));
            }
        }
        const bool failed = error.IsError();
        // Without a leaderboard the scores go straight to the static callback, which also gets an
        // array after a failure, of length zero.
        if (load == nullptr)
        {
            QueueGameCenterResult(nullptr, kGameCenterNoArgument, [result, failed] {
                MonoArray* scores = ScoreArray(failed ? std::vector<GameServiceScore>() : result.scores);
                void* arguments[] = {scores};
                CallGameCenterStatic("ScoreLoaderCallbackWrapper", arguments);
            });
            return;
        }
        QueueGameCenterResult("LeaderboardCallbackWrapper", failed ? 0 : 1, [load, result, failed] {
            // Cleared before the managed object is filled and before LeaderboardCallbackWrapper is
            // called, so a script asking from that callback no longer sees the load as running.
            load->loading.store(false);
            // The target has to be read before the handle is freed, as a freed handle no longer
            // leads to the object. Freeing happens on the failure path too, otherwise the managed
            // leaderboard would stay pinned.
            MonoObject* leaderboard = GetGCHandleTarget(load->leaderboardHandle);
            FreeGCHandle(load->leaderboardHandle);
            load->leaderboardHandle = 0;
            if (failed || leaderboard == nullptr)
                return;
            CallLeaderboard(leaderboard, "SetScores", ScoreArray(result.scores));
            if (result.hasLocalPlayerScore)
            {
                GcScoreData local = ToScoreData(result.localPlayerScore);
                CallLeaderboard(leaderboard, "SetLocalScore", &local);
            }
            else
                ConsolePrintf("No local player score found\n");
            uint32_t maxRange = result.maxRange;
            CallLeaderboard(leaderboard, "SetMaxRange", &maxRange);
            CallLeaderboard(leaderboard, "SetTitle", ManagedString(result.title));
        });
    });
}

// Common start of both kinds of leaderboard load. The object is pinned and its record stored
// before the request is made, so the handle and the record are in place even if the service
// answers at once.
void StartLeaderboardLoad(MonoObject* leaderboard, const GameServiceLeaderboardQuery& query)
{
    if (leaderboard == nullptr)
        return;
    // A second load on the same object replaces the first's record; that load still answers.
    delete GetLeaderboardRecord(leaderboard);
    GcLeaderboardRecord* record = new GcLeaderboardRecord{std::make_shared<LeaderboardLoad>()};
    // Keeps the managed object alive until the answer, even if the script drops its last reference
    // meanwhile. The payload in LoadScores frees it.
    record->load->leaderboardHandle = CreatePinnedGCHandle(leaderboard);
    SetLeaderboardRecord(leaderboard, record);
    // Loading is reported from the newest record. If an earlier load on the same object answers
    // now, it clears the flag of its own LeaderboardLoad and leaves this one's untouched.
    LoadScores(query, record->load);
}
}

// Appends at the end, so answers are delivered in the order in which they were queued. The payload
// should own copies of what it needs, since it runs after the completion has returned.
void QueueGameCenterResult(const char* methodName, int argument, std::function<void()> payload)
{
    ResultQueue& queue = GetResultQueue();
    Mutex::AutoLock lock(queue.mutex);
    queue.entries.push_back(QueuedResult{methodName, argument, std::move(payload)});
}

// Delivers at most one entry per call, oldest first, so three waiting answers need three calls. It
// must run on the main thread, where managed calls and texture creation belong.
void InvokeGameCenterDeferredCallback()
{
    ResultQueue& queue = GetResultQueue();
    Mutex::AutoLock lock(queue.mutex);
    if (queue.entries.empty())
        return;
    // Moved out and removed before anything runs. If there is no Mono domain the entry is
    // therefore dropped, not kept for a later call.
    QueuedResult result = std::move(queue.entries.front());
    queue.entries.pop_front();
    if (mono_domain_get() == nullptr)
        return;
    // The order matters: payloads fill the managed lists, or the cached player image, that the
    // callback named below tells the script about.
    if (result.payload)
        result.payload();
    if (result.methodName == nullptr)
        return;
    if (result.argument == kGameCenterNoArgument)
        CallGameCenterStatic(result.methodName, nullptr);
    else
        CallGameCenterStaticWithInt(result.methodName, result.argument);
}

size_t GetQueuedGameCenterResultCount()
{
    ResultQueue& queue = GetResultQueue();
    Mutex::AutoLock lock(queue.mutex);
    return queue.entries.size();
}

// Forgets waiting answers and cached state between runs. The queue's lock is released before the
// service's is taken. The available flag needs no reset of its own, as it is not read until
// availabilityKnown has been set again.
void ResetGameCenterState()
{
    {
        ResultQueue& queue = GetResultQueue();
        Mutex::AutoLock lock(queue.mutex);
        queue.entries.clear();
    }
    GameCenterService& service = GetService();
    std::lock_guard<std::mutex> lock(service.mutex);
    service.availabilityKnown = false;
    service.hasAchievementCache = false;
    service.achievementCache.clear();
    service.showsCompletionBanner = false;
    if (service.localPlayerImage != 0)
        FreeGCHandle(service.localPlayerImage);
    service.localPlayerImage = 0;
}

// The two early answers call the managed side directly, within this call, so it has to be made on
// the main thread. A real sign-in is answered later through the queue, after two steps in a row:
// authentication, then the photo load.
void GameCenterAuthenticate()
{
    if (!ServiceAvailable())
        return CallGameCenterStaticWithInt("AuthenticateCallbackWrapper", 0);
    if (GameService::Get().IsAuthenticated())
        return CallGameCenterStaticWithInt("AuthenticateCallbackWrapper", 1);
    GameService::Get().Authenticate([](const GameServiceError& error) {
        if (error.IsError())
        {
            ConsolePrintf("Failed to authenticate local user %s\n", error.description.c_str());
            QueueGameCenterResult("AuthenticateCallbackWrapper", 0);
            return;
        }
        ConsolePrintf("User authenticated (>iOS5)\n");
        // The player's photo becomes the cached image before the script hears of the sign-in.
        GameService::Get().LoadPhoto(GameService::Get().LocalPlayer().playerID,
                                     [](const std::vector<uint8_t>& bytes, const GameServiceError& photoError) {
                                         PhotoResult photo{bytes, photoError};
                                         // The result is 1 even when the photo failed to load: the
                                         // user is signed in, and ImageFromPhoto supplies the
                                         // cached picture or the placeholder.
                                         QueueGameCenterResult("AuthenticateCallbackWrapper", 1, [photo] {
                                             SetCachedLocalPlayerImage(ImageFromPhoto(photo));
                                         });
                                     });
    });
}

// Asks for availability first, so the service is not questioned about a sign-in on a device
// without it.
bool GameCenterAuthenticated()
{
    return ServiceAvailable() && GameService::Get().IsAuthenticated();
}

// Empty when the service is unavailable; the sign-in itself is not checked here.
std::string GameCenterUserName()
{
    return ServiceAvailable() ? GameService::Get().LocalPlayer().alias : std::string();
}

std::string GameCenterUserID()
{
    return ServiceAvailable() ? GameService::Get().LocalPlayer().playerID : std::string();
}

bool GameCenterUnderage()
{
    return ServiceAvailable() && GameService::Get().LocalPlayer().underage;
}

MonoObject* GameCenterUserImage()
{
    // Checked before the lock is taken, because ServiceAvailable locks the same mutex. The lock
    // below ends with this block for a like reason: SetCachedLocalPlayerImage takes it again, and
    // holding it here would deadlock.
    if (GameCenterAuthenticated())
    {
        GameCenterService& service = GetService();
        std::lock_guard<std::mutex> lock(service.mutex);
        if (service.localPlayerImage != 0)
            return GetGCHandleTarget(service.localPlayerImage);
    }
    // Reached when nobody is signed in or no image is cached. The placeholder becomes the cached
    // image, so signed-in callers get the same texture next time; without a sign-in each call
    // makes a new one and frees the previous handle.
    MonoObject* placeholder = PlaceholderImage();
    SetCachedLocalPlayerImage(placeholder);
    return placeholder;
}

// Without a sign-in the script is answered at once through FriendsCallbackWrapper. Otherwise the
// identifiers are fetched first and then handed to LoadPlayers, which queues the final answer.
void GameCenterLoadFriends()
{
    if (!GameService::Get().IsAuthenticated())
    {
        ConsolePrintf("Must authenticate first\n");
        return CallGameCenterStaticWithInt("FriendsCallbackWrapper", 0);
    }
    GameService::Get().LoadFriendIDs([](const std::vector<std::string>& friendIDs, const GameServiceError& error) {
        if (error.IsError())
        {
            ConsolePrintf("Failed to load friends %s\n", error.description.c_str());
            return PlayerListComplete(PlayerList::kFriends, false);
        }
        // No identifiers complete the list at once.
        LoadPlayers(friendIDs, PlayerList::kFriends);
    });
}

void GameCenterLoadUsers(const std::vector<std::string>& playerIDs)
{
    LoadPlayers(playerIDs, PlayerList::kUsers);
}

void GameCenterLoadAchievementDescriptions()
{
    GameService::Get().LoadAchievementDescriptions([](const std::vector<GameServiceAchievementDescription>& descriptions,
                                                      const GameServiceError& error) {
        if (error.IsError())
        {
            LogString(FormatString("Failed to load achievement descriptions %s\n", error.description.c_str()));
            // Two entries, delivered by two separate calls of InvokeGameCenterDeferredCallback:
            // the first empties the managed list with a count of 0, the next tells the script.
            QueueGameCenterResult("ClearAchievementDescriptions", 0);
            QueueGameCenterResult("TriggerAchievementDescriptionCallback", kGameCenterNoArgument);
            return;
        }
        auto images = std::make_shared<ImageLoads>(descriptions.size());
        // The descriptions and their images reach the managed side in the pass that completes them.
        auto deliver = [descriptions, images] {
            int32_t count = static_cast<int32_t>(descriptions.size());
            void* clearArguments[] = {&count};
            CallGameCenterStatic("ClearAchievementDescriptions", clearArguments);
            for (int32_t i = 0; i < count; ++i)
            {
                const GameServiceAchievementDescription& description = descriptions[i];
                GcAchievementDescriptionData record{ManagedString(description.identifier), ManagedString(description.title),
                                                    nullptr, ManagedString(description.achievedDescription),
                                                    ManagedString(description.unachievedDescription),
                                                    description.hidden ? 1 : 0, description.points};
                void* setArguments[] = {&record, &i};
                CallGameCenterStatic("SetAchievementDescription", setArguments);
            }
            for (auto& [index, image] : images->finished)
            {
                int32_t number = index;
                if (image.error.IsError())
                {
                    ConsolePrintf("Failed to load achievement image nr %d\n", int(number));
                    // A failed image is skipped without a placeholder; the description stays in
                    // the list with its image unset.
                    continue;
                }
                void* imageArguments[] = {TextureFromPNG(image.bytes), &number};
                CallGameCenterStatic("SetAchievementDescriptionImage", imageArguments);
            }
        };
        // No image load would ever complete an empty list, so deliver is queued directly. It
        // clears the managed list with a count of 0 before the callback.
        if (descriptions.empty())
        {
            ConsolePrintf("Achievement description loading was successful but none were returned\n");
            QueueGameCenterResult("TriggerAchievementDescriptionCallback", kGameCenterNoArgument, deliver);
            return;
        }
        for (size_t i = 0; i < descriptions.size(); ++i)
        {
            GameService::Get().LoadAchievementImage(descriptions[i].identifier, [images, deliver, i](
                                                                                   const std::vector<uint8_t>& bytes,
                                                                                   const GameServiceError& imageError) {
                // Failed loads are added too, otherwise the count would never be reached and the
                // script would wait forever.
                if (images->Add(static_cast<int32_t>(i), PhotoResult{bytes, imageError}))
                    QueueGameCenterResult("TriggerAchievementDescriptionCallback", kGameCenterNoArgument, deliver);
            });
        }
    });
}

void GameCenterLoadAchievements()
{
    GameService::Get().LoadAchievements([](const std::vector<GameServiceAchievement>& achievements,
                                           const GameServiceError& error) {
        if (error.IsError())
            LogString(FormatString("Failed to load achievements %s\n", error.description.c_str()));
        else
        {
            ConsolePrintf("Achievements loaded %d\n", int(achievements.size()));
            GameCenterService& service = GetService();
            // The cache is replaced as a whole under the lock, so a progress report never sees it
            // half filled. After a failed load it is left as it was.
            std::lock_guard<std::mutex> lock(service.mutex);
            service.achievementCache.clear();
            service.hasAchievementCache = true;
            for (size_t i = 0; i < achievements.size(); ++i)
            {
                const GameServiceAchievement& achievement = achievements[i];
                LogString(FormatString("Nr %d: %s - %d - %s\n", int(i), achievement.identifier.c_str(),
                                       achievement.completed ? 1 : 0, DescribeDate(achievement.lastReportedDate).c_str()));
                service.achievementCache[achievement.identifier] = achievement;
            }
        }
        // Copied for the payload, which runs later; after an error the script receives an empty
        // array through the same callback.
        const std::vector<GameServiceAchievement> answered = error.IsError() ? std::vector<GameServiceAchievement>() : achievements;
        QueueGameCenterResult(nullptr, kGameCenterNoArgument, [answered] {
            std::vector<GcAchievementData> records;
            for (const GameServiceAchievement& achievement : answered)
                records.push_back(GcAchievementData{ManagedString(achievement.identifier), achievement.percentComplete,
                                                    achievement.completed ? 1 : 0, achievement.hidden ? 1 : 0,
                                                    WholeSeconds(achievement.lastReportedDate)});
            void* arguments[] = {RecordArray("GcAchievementData", records)};
            CallGameCenterStatic("AchievementCallbackWrapper", arguments);
        });
    });
}

// The first report has to load the achievements, since ReportProgressWithCache compares against
// what the service already holds. Later reports go straight to the comparison.
void GameCenterReportProgress(const std::string& identifier, double percent)
{
    bool hasCache = false;
    {
        GameCenterService& service = GetService();
        // Only the flag is read under this lock. It must be released before
        // ReportProgressWithCache, which takes the same mutex.
        std::lock_guard<std::mutex> lock(service.mutex);
        hasCache = service.hasAchievementCache;
    }
    if (hasCache)
        return ReportProgressWithCache(identifier, percent);
    GameService::Get().LoadAchievements([identifier, percent](const std::vector<GameServiceAchievement>& achievements,
                                                              const GameServiceError& error) {
        if (error.IsError())
        {
            // The report is not made; the script still hears that it failed.
            ConsolePrintf("Failed to populate achievement cache\n");
            // hasAchievementCache stays as it was, so after a failed first load the next report
            // tries to fill the cache again.
            QueueGameCenterResult("ProgressCallbackWrapper", 0);
            return;
        }
        {
            GameCenterService& service = GetService();
            // Confined to this scope for the same reason: the report after it locks the mutex
            // itself.
            std::lock_guard<std::mutex> lock(service.mutex);
            service.achievementCache.clear();
            service.hasAchievementCache = true;
            for (const GameServiceAchievement& achievement : achievements)
            {
                ConsolePrintf("Adding to cache %s - %f\n", achievement.identifier.c_str(), achievement.percentComplete);
                service.achievementCache[achievement.identifier] = achievement;
            }
        }
        ReportProgressWithCache(identifier, percent);
    });
}

void GameCenterResetAllAchievements()
{
    GameService::Get().ResetAchievements([](const GameServiceError& error) {
        QueueGameCenterResult("TriggerResetAchievementCallback", error.IsError() ? 0 : 1);
    });
}

// Read at the time of each report, so a change affects later reports and not those already sent.
void GameCenterShowDefaultAchievementBanner(bool show)
{
    GameCenterService& service = GetService();
    std::lock_guard<std::mutex> lock(service.mutex);
    service.showsCompletionBanner = show;
}

void GameCenterReportScore(int64_t score, const std::string& category)
{
    GameService::Get().ReportScore(category, score, [](const GameServiceError& error) {
        QueueGameCenterResult("ScoreCallbackWrapper", error.IsError() ? 0 : 1);
    });
}

// Asks for a range of one entry starting at 1. The null load makes LoadScores answer through
// ScoreLoaderCallbackWrapper and not through a GcLeaderboard object.
void GameCenterLoadScores(const std::string& category)
{
    GameServiceLeaderboardQuery query;
    query.category = category;
    query.timeScope = 2;
    query.rangeStart = 1;
    query.rangeLength = 1;
    LoadScores(query, nullptr);
}

void GameCenterShowAchievementsUI()
{
    GameService::Get().ShowScreen("achievements", "", 0);
}

void GameCenterShowLeaderboardUI(const std::string& category, int timeScope)
{
    GameService::Get().ShowScreen("leaderboard", category, timeScope);
}

void GcLeaderboardLoadScores(MonoObject* leaderboard, const std::string& category, int from, int count, int userScope,
                             int timeScope)
{
    GameServiceLeaderboardQuery query;
    query.category = category;
    query.rangeStart = from;
    query.rangeLength = count;
    query.playerScope = userScope;
    query.timeScope = timeScope;
    StartLeaderboardLoad(leaderboard, query);
}

// The range and player scope keep the query's own defaults here, because the players are named by
// their identifiers.
void GcLeaderboardLoadScoresWithUsers(MonoObject* leaderboard, const std::string& category, int timeScope,
                                      const std::vector<std::string>& playerIDs)
{
    GameServiceLeaderboardQuery query;
    query.category = category;
    query.timeScope = timeScope;
    query.playerIDs = playerIDs;
    StartLeaderboardLoad(leaderboard, query);
}

// False both before the first load and after Dispose, even if the disposed load has yet to answer.
bool GcLeaderboardLoading(MonoObject* leaderboard)
{
    GcLeaderboardRecord* record = GetLeaderboardRecord(leaderboard);
    return record != nullptr && record->load->loading.load();
}

// Frees the native record only. A load still under way keeps its shared state and its handle on
// the managed object, and its answer is delivered as usual.
void GcLeaderboardDispose(MonoObject* leaderboard)
{
    GcLeaderboardRecord* record = GetLeaderboardRecord(leaderboard);
    if (record == nullptr)
        return;
    delete record;
    // Clears the field so that a second Dispose, or a later load, finds no record and does not
    // delete the same one twice.
    SetLeaderboardRecord(leaderboard, nullptr);
}
