#pragma once
// The engine's side of local and push notifications: the notifications that reached the
// application (filed from the platform's events on the main thread), the push registration's
// token and error, the records behind the managed LocalNotification and RemoteNotification,
// and the conversion of user information between the platform's values and managed objects.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <mono/metadata/object.h>

#include "Platform/Services/NotificationCentre.h"

// The record behind a managed RemoteNotification.
struct RemoteNotificationRecord
{
    std::string alertBody;
    bool hasAction = true;
    int32_t applicationIconBadgeNumber = 0;
    std::string soundName;
    std::optional<PlatformValue> userInfo;  // every payload entry but "aps"
};

// A push payload's record: "aps" gives the alert ("alert" a string, or a dictionary's "body" and
// "show-view"), "badge" and "sound"; every other entry goes to the user information.
RemoteNotificationRecord ParseRemoteNotification(const PlatformValue& payload);

// The application's side (main thread).
void AddReceivedLocalNotification(const PlatformLocalNotification& notification);
void AddReceivedRemoteNotification(const PlatformValue& payload);
void SetDeviceToken(const std::vector<uint8_t>& token);
// An empty description stands for "unknown error".
void SetRegistrationError(const std::string& description);
// Files what the platform delivered since the last frame.
void DeliverPlatformNotificationEvents();
// Empties the received lists, the token and the error (a fresh start, for tests).
void ResetNotificationServices();

const std::vector<PlatformLocalNotification>& GetReceivedLocalNotifications();
const std::vector<RemoteNotificationRecord>& GetReceivedRemoteNotifications();
void ClearReceivedLocalNotifications();
void ClearReceivedRemoteNotifications();
const std::optional<std::vector<uint8_t>>& GetDeviceToken();
// Empty while there is none.
const std::string& GetRegistrationError();
void ClearRemoteRegistration();

// Calendar codes 0 .. 10 and the platform's identifiers; "" and -1 for none.
const char* CalendarIdentifierForCode(int code);
int CalendarCodeForIdentifier(const std::string& identifier);

// A new Hashtable of the dictionary's entries (its values converted alike); null when the
// runtime lacks the class.
MonoObject* PlatformDictionaryToHashtable(const PlatformValue& dictionary);
// False when a key is not a string or a value is of no convertible type (or nests too deep).
bool ManagedDictionaryToPlatform(MonoObject* dictionary, PlatformValue& converted);
