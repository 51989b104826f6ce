// Internal calls of KorvaEngine.LocalNotification, RemoteNotification and NotificationServices.
// Each managed object keeps its native record's address in its field m_Ptr (0 for none).
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Platform/Services/NotificationCentre.h"
#include "PlatformDependent/iPhonePlayer/NotificationServices.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
constexpr char kInvalidKeyValue[] = "Invalid key/value type.";

template <typename Record>
Record* GetRecord(MonoObject* self)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(self), "m_Ptr");
    Record* record = nullptr;
    if (field != nullptr)
        mono_field_get_value(self, field, &record);
    return record;
}

template <typename Record>
void SetRecord(MonoObject* self, Record* record)
{
    if (MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(self), "m_Ptr"))
        mono_field_set_value(self, field, &record);
}

// A new managed object of the engine's class without its constructor, holding the record.
template <typename Record>
MonoObject* WrapRecord(const char* className, Record* record)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    MonoClass* klass = manager != nullptr ? manager->FindClass("KorvaEngine", className) : nullptr;
    if (klass == nullptr)
    {
        delete record;
        return nullptr;
    }
    MonoObject* wrapper = mono_object_new(mono_domain_get(), klass);
    SetRecord(wrapper, record);
    return wrapper;
}

MonoString* OptionalString(const std::optional<std::string>& text)
{
    return text ? CreateManagedStringFromStd(*text) : nullptr;
}

std::optional<std::string> FromManaged(MonoString* text)
{
    if (text == nullptr)
        return std::nullopt;
    return ManagedStringToUtf8(text);
}

using Local = PlatformLocalNotification;

void LocalNotification_CUSTOM_InitWrapper(MonoObject* self) { SetRecord(self, new Local()); }

void LocalNotification_CUSTOM_Destroy(MonoObject* self)
{
    delete GetRecord<Local>(self);
    SetRecord<Local>(self, nullptr);
}

double LocalNotification_CUSTOM_GetFireDate(MonoObject* self)
{
    const Local* local = GetRecord<Local>(self);
    return local != nullptr && local->hasFireDate ? local->fireDate : 0.0;
}

void LocalNotification_CUSTOM_SetFireDate(MonoObject* self, double seconds)
{
    if (Local* local = GetRecord<Local>(self))
    {
        local->hasFireDate = true;
        local->fireDate = seconds;
    }
}

MonoString* LocalNotification_Get_Custom_PropTimeZone(MonoObject* self)
{
    const Local* local = GetRecord<Local>(self);
    return local != nullptr && !local->timeZone.empty() ? CreateManagedStringFromStd(local->timeZone) : nullptr;
}

// A zone the system does not know clears it.
void LocalNotification_Set_Custom_PropTimeZone(MonoObject* self, MonoString* name)
{
    Local* local = GetRecord<Local>(self);
    if (local == nullptr)
        return;
    const std::string zone = name != nullptr ? ManagedStringToUtf8(name) : "";
    local->timeZone = NotificationCentre::IsKnownTimeZone(zone) ? zone : "";
}

int LocalNotification_Get_Custom_PropRepeatInterval(MonoObject* self)
{
    const Local* local = GetRecord<Local>(self);
    return local != nullptr ? local->repeatInterval : 0;
}

void LocalNotification_Set_Custom_PropRepeatInterval(MonoObject* self, int interval)
{
    if (Local* local = GetRecord<Local>(self))
        local->repeatInterval = interval;
}

// The current calendar (Gregorian) when the notification has none.
int LocalNotification_Get_Custom_PropRepeatCalendar(MonoObject* self)
{
    const Local* local = GetRecord<Local>(self);
    if (local == nullptr || local->repeatCalendar.empty())
        return 0;
    const int code = CalendarCodeForIdentifier(local->repeatCalendar);
    return code >= 0 ? code : 0;
}

void LocalNotification_Set_Custom_PropRepeatCalendar(MonoObject* self, int code)
{
    Local* local = GetRecord<Local>(self);
    const std::string identifier = CalendarIdentifierForCode(code);
    if (local != nullptr && !identifier.empty())
        local->repeatCalendar = identifier;
}

#define KORVA_LOCAL_STRING(Name, member)                                                  \
    MonoString* LocalNotification_Get_Custom_Prop##Name(MonoObject* self)                \
    {                                                                                     \
        const Local* local = GetRecord<Local>(self);                                      \
        return local != nullptr ? OptionalString(local->member) : nullptr;                \
    }                                                                                     \
    void LocalNotification_Set_Custom_Prop##Name(MonoObject* self, MonoString* value)    \
    {                                                                                     \
        if (Local* local = GetRecord<Local>(self))                                        \
            local->member = FromManaged(value);                                           \
    }
KORVA_LOCAL_STRING(AlertBody, alertBody)
KORVA_LOCAL_STRING(AlertAction, alertAction)
KORVA_LOCAL_STRING(AlertLaunchImage, alertLaunchImage)
KORVA_LOCAL_STRING(SoundName, soundName)
#undef KORVA_LOCAL_STRING

mono_bool LocalNotification_Get_Custom_PropHasAction(MonoObject* self)
{
    const Local* local = GetRecord<Local>(self);
    return local != nullptr && local->hasAction;
}

void LocalNotification_Set_Custom_PropHasAction(MonoObject* self, mono_bool value)
{
    if (Local* local = GetRecord<Local>(self))
        local->hasAction = value;
}

int LocalNotification_Get_Custom_PropApplicationIconBadgeNumber(MonoObject* self)
{
    const Local* local = GetRecord<Local>(self);
    return local != nullptr ? local->applicationIconBadgeNumber : 0;
}

void LocalNotification_Set_Custom_PropApplicationIconBadgeNumber(MonoObject* self, int value)
{
    if (Local* local = GetRecord<Local>(self))
        local->applicationIconBadgeNumber = value;
}

MonoString* LocalNotification_Get_Custom_PropDefaultSoundName()
{
    return CreateManagedString(NotificationCentre::DefaultSoundName());
}

MonoObject* LocalNotification_Get_Custom_PropUserInfo(MonoObject* self)
{
    const Local* local = GetRecord<Local>(self);
    if (local == nullptr)
        return nullptr;
    return PlatformDictionaryToHashtable(local->userInfo ? *local->userInfo : PlatformValue::Dictionary());
}

void LocalNotification_Set_Custom_PropUserInfo(MonoObject* self, MonoObject* dictionary)
{
    Local* local = GetRecord<Local>(self);
    if (local == nullptr)
        return;
    if (dictionary == nullptr)
    {
        local->userInfo.reset();
        return;
    }
    bool valid = false;
    {
        PlatformValue converted;
        valid = ManagedDictionaryToPlatform(dictionary, converted);
        if (valid)
            local->userInfo = std::move(converted);
    }
    if (!valid)
        RaiseKorvaException("%s", kInvalidKeyValue);
}

RemoteNotificationRecord* RemoteRecord(MonoObject* self)
{
    return GetRecord<RemoteNotificationRecord>(self);
}

MonoString* RemoteNotification_Get_Custom_PropAlertBody(MonoObject* self)
{
    const RemoteNotificationRecord* record = RemoteRecord(self);
    return CreateManagedStringFromStd(record != nullptr ? record->alertBody : std::string());
}

mono_bool RemoteNotification_Get_Custom_PropHasAction(MonoObject* self)
{
    const RemoteNotificationRecord* record = RemoteRecord(self);
    return record != nullptr && record->hasAction;
}

int RemoteNotification_Get_Custom_PropApplicationIconBadgeNumber(MonoObject* self)
{
    const RemoteNotificationRecord* record = RemoteRecord(self);
    return record != nullptr ? record->applicationIconBadgeNumber : 0;
}

MonoString* RemoteNotification_Get_Custom_PropSoundName(MonoObject* self)
{
    const RemoteNotificationRecord* record = RemoteRecord(self);
    return CreateManagedStringFromStd(record != nullptr ? record->soundName : std::string());
}

MonoObject* RemoteNotification_Get_Custom_PropUserInfo(MonoObject* self)
{
    const RemoteNotificationRecord* record = RemoteRecord(self);
    return PlatformDictionaryToHashtable(record != nullptr && record->userInfo ? *record->userInfo
                                                                               : PlatformValue::Dictionary());
}

void RemoteNotification_CUSTOM_Destroy(MonoObject* self)
{
    delete RemoteRecord(self);
    SetRecord<RemoteNotificationRecord>(self, nullptr);
}

int NotificationServices_Get_Custom_PropLocalNotificationCount()
{
    return static_cast<int>(GetReceivedLocalNotifications().size());
}

MonoObject* NotificationServices_CUSTOM_GetLocalNotification(int index)
{
    const std::vector<Local>& received = GetReceivedLocalNotifications();
    if (index < 0 || index >= int(received.size()))
        RaiseKorvaException("Index out of bounds.");
    return WrapRecord("LocalNotification", new Local(received[index]));
}

void NotificationServices_CUSTOM_ClearLocalNotifications() { ClearReceivedLocalNotifications(); }

int NotificationServices_Get_Custom_PropRemoteNotificationCount()
{
    return static_cast<int>(GetReceivedRemoteNotifications().size());
}

MonoObject* NotificationServices_CUSTOM_GetRemoteNotification(int index)
{
    const std::vector<RemoteNotificationRecord>& received = GetReceivedRemoteNotifications();
    if (index < 0 || index >= int(received.size()))
        RaiseKorvaException("Index out of bounds.");
    return WrapRecord("RemoteNotification", new RemoteNotificationRecord(received[index]));
}

void NotificationServices_CUSTOM_ClearRemoteNotifications() { ClearReceivedRemoteNotifications(); }

// The wrapped notification; a null argument raises, a wrapper without a record gives null.
const Local* ArgumentRecord(MonoObject* notification)
{
    if (notification == nullptr)
        RaiseNullReferenceException("(null)");
    return GetRecord<Local>(notification);
}

void NotificationServices_CUSTOM_ScheduleLocalNotification(MonoObject* notification)
{
    if (const Local* local = ArgumentRecord(notification))
        NotificationCentre::Get().ScheduleLocalNotification(*local);
}

void NotificationServices_CUSTOM_PresentLocalNotificationNow(MonoObject* notification)
{
    if (const Local* local = ArgumentRecord(notification))
        NotificationCentre::Get().PresentLocalNotificationNow(*local);
}

void NotificationServices_CUSTOM_CancelLocalNotification(MonoObject* notification)
{
    if (const Local* local = ArgumentRecord(notification))
        NotificationCentre::Get().CancelLocalNotification(*local);
}

void NotificationServices_CUSTOM_CancelAllLocalNotifications() { NotificationCentre::Get().CancelAllLocalNotifications(); }

MonoArray* NotificationServices_Get_Custom_PropScheduledLocalNotifications()
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    MonoClass* klass = manager != nullptr ? manager->FindClass("KorvaEngine", "LocalNotification") : nullptr;
    if (klass == nullptr)
        return nullptr;
    const std::vector<Local> scheduled = NotificationCentre::Get().ScheduledLocalNotifications();
    MonoArray* array = mono_array_new(mono_domain_get(), klass, scheduled.size());
    for (size_t i = 0; i < scheduled.size(); ++i)
        mono_array_setref(array, i, WrapRecord("LocalNotification", new Local(scheduled[i])));
    return array;
}

void NotificationServices_CUSTOM_RegisterForRemoteNotificationTypes(int types)
{
    ClearRemoteRegistration();
    NotificationCentre::Get().RegisterForRemoteNotificationTypes(types);
}

void NotificationServices_CUSTOM_UnregisterForRemoteNotifications()
{
    ClearRemoteRegistration();
    NotificationCentre::Get().UnregisterForRemoteNotifications();
}

int NotificationServices_Get_Custom_PropEnabledRemoteNotificationTypes()
{
    return NotificationCentre::Get().EnabledRemoteNotificationTypes();
}

MonoArray* NotificationServices_Get_Custom_PropDeviceToken()
{
    const std::optional<std::vector<uint8_t>>& token = GetDeviceToken();
    if (!token)
        return nullptr;
    MonoArray* bytes = mono_array_new(mono_domain_get(), mono_get_byte_class(), token->size());
    for (size_t i = 0; i < token->size(); ++i)
        mono_array_set(bytes, uint8_t, i, (*token)[i]);
    return bytes;
}

MonoString* NotificationServices_Get_Custom_PropRegistrationError()
{
    const std::string& error = GetRegistrationError();
    return error.empty() ? nullptr : CreateManagedStringFromStd(error);
}

#define KORVA_NOTIFICATION_ICALL(klass, name, function) KORVA_ICALL("KorvaEngine." #klass "::" name, function)

const InternalCall kInternalCalls[] = {
    KORVA_NOTIFICATION_ICALL(LocalNotification, "InitWrapper", LocalNotification_CUSTOM_InitWrapper),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "Destroy", LocalNotification_CUSTOM_Destroy),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "GetFireDate", LocalNotification_CUSTOM_GetFireDate),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "SetFireDate", LocalNotification_CUSTOM_SetFireDate),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "get_timeZone", LocalNotification_Get_Custom_PropTimeZone),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "set_timeZone", LocalNotification_Set_Custom_PropTimeZone),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "get_repeatInterval", LocalNotification_Get_Custom_PropRepeatInterval),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "set_repeatInterval", LocalNotification_Set_Custom_PropRepeatInterval),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "get_repeatCalendar", LocalNotification_Get_Custom_PropRepeatCalendar),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "set_repeatCalendar", LocalNotification_Set_Custom_PropRepeatCalendar),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "get_alertBody", LocalNotification_Get_Custom_PropAlertBody),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "set_alertBody", LocalNotification_Set_Custom_PropAlertBody),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "get_alertAction", LocalNotification_Get_Custom_PropAlertAction),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "set_alertAction", LocalNotification_Set_Custom_PropAlertAction),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "get_alertLaunchImage", LocalNotification_Get_Custom_PropAlertLaunchImage),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "set_alertLaunchImage", LocalNotification_Set_Custom_PropAlertLaunchImage),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "get_soundName", LocalNotification_Get_Custom_PropSoundName),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "set_soundName", LocalNotification_Set_Custom_PropSoundName),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "get_hasAction", LocalNotification_Get_Custom_PropHasAction),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "set_hasAction", LocalNotification_Set_Custom_PropHasAction),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "get_applicationIconBadgeNumber",
                             LocalNotification_Get_Custom_PropApplicationIconBadgeNumber),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "set_applicationIconBadgeNumber",
                             LocalNotification_Set_Custom_PropApplicationIconBadgeNumber),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "get_defaultSoundName", LocalNotification_Get_Custom_PropDefaultSoundName),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "get_userInfo", LocalNotification_Get_Custom_PropUserInfo),
    KORVA_NOTIFICATION_ICALL(LocalNotification, "set_userInfo", LocalNotification_Set_Custom_PropUserInfo),
    KORVA_NOTIFICATION_ICALL(RemoteNotification, "get_alertBody", RemoteNotification_Get_Custom_PropAlertBody),
    KORVA_NOTIFICATION_ICALL(RemoteNotification, "get_hasAction", RemoteNotification_Get_Custom_PropHasAction),
    KORVA_NOTIFICATION_ICALL(RemoteNotification, "get_applicationIconBadgeNumber",
                             RemoteNotification_Get_Custom_PropApplicationIconBadgeNumber),
    KORVA_NOTIFICATION_ICALL(RemoteNotification, "get_soundName", RemoteNotification_Get_Custom_PropSoundName),
    KORVA_NOTIFICATION_ICALL(RemoteNotification, "get_userInfo", RemoteNotification_Get_Custom_PropUserInfo),
    KORVA_NOTIFICATION_ICALL(RemoteNotification, "Destroy", RemoteNotification_CUSTOM_Destroy),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "get_localNotificationCount",
                             NotificationServices_Get_Custom_PropLocalNotificationCount),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "GetLocalNotification", NotificationServices_CUSTOM_GetLocalNotification),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "ClearLocalNotifications",
                             NotificationServices_CUSTOM_ClearLocalNotifications),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "get_remoteNotificationCount",
                             NotificationServices_Get_Custom_PropRemoteNotificationCount),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "GetRemoteNotification",
                             NotificationServices_CUSTOM_GetRemoteNotification),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "ClearRemoteNotifications",
                             NotificationServices_CUSTOM_ClearRemoteNotifications),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "ScheduleLocalNotification",
                             NotificationServices_CUSTOM_ScheduleLocalNotification),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "PresentLocalNotificationNow",
                             NotificationServices_CUSTOM_PresentLocalNotificationNow),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "CancelLocalNotification",
                             NotificationServices_CUSTOM_CancelLocalNotification),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "CancelAllLocalNotifications",
                             NotificationServices_CUSTOM_CancelAllLocalNotifications),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "get_scheduledLocalNotifications",
                             NotificationServices_Get_Custom_PropScheduledLocalNotifications),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "RegisterForRemoteNotificationTypes",
                             NotificationServices_CUSTOM_RegisterForRemoteNotificationTypes),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "UnregisterForRemoteNotifications",
                             NotificationServices_CUSTOM_UnregisterForRemoteNotifications),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "get_enabledRemoteNotificationTypes",
                             NotificationServices_Get_Custom_PropEnabledRemoteNotificationTypes),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "get_deviceToken", NotificationServices_Get_Custom_PropDeviceToken),
    KORVA_NOTIFICATION_ICALL(NotificationServices, "get_registrationError",
                             NotificationServices_Get_Custom_PropRegistrationError),
};

#undef KORVA_NOTIFICATION_ICALL
}

void RegisterNotificationInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
}
